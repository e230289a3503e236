#include <gtest/gtest.h>

#include "reportcentre/calc/URCSifaExport.h"

namespace reportcentre::calc::tests {
namespace {

const TExportCell* CellAt(const TSifaSheet& ASheet, int ARow, int ACol) {
    for (const TExportCell& c : ASheet.Cells)
        if (c.Row == ARow && c.Col == ACol)
            return &c;
    return nullptr;
}

TSifaGrid Basket(int ARows) {
    TSifaGrid grid;
    grid.Captions = {"代码", "名称", "权重(%)"};
    for (int i = 0; i < ARows; ++i)
        grid.Rows.push_back({true, {"60000" + std::to_string(i % 10) + ".SH", "名称", "3.3"}});
    return grid;
}

TEST(URCSifaExport, TheFourSheetsFromTheLayoutsValues) {
    TSifaSnapshot snap;
    snap.Order = {"lblSwetchFrom", "dtpSwetchF", "cbbIndexSelect", "edtIterative",
                  "grdIndex",      "grdError",   "grdResult",      "cbbIndustry"};
    snap.Texts = {{"lblSwetchFrom", "样本期起始"},
                  {"cbbIndexSelect", "沪深300"},
                  {"edtIterative", "100"},
                  {"cbbIndustry", "申万行业"}};
    snap.Dates = {{"dtpSwetchF", "2025-1-2"}};
    snap.Grids["grdIndex"] = Basket(3);
    snap.Grids["grdError"] = Basket(2);
    TSifaGrid result = Basket(32);
    // The 32nd row's third cell holds the tracking error: two cells only.
    result.Rows[31].Cells = {"样本外", "", "TE=0.0123"};
    result.Rows[5].Visible = false;
    snap.Grids["grdResult"] = result;
    const std::vector<TSifaSheet> sheets = SifaWorkbook(snap);
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_EQ(sheets[0].Name, "参数设定");
    EXPECT_EQ(sheets[1].Name, "样本起始日指数成分权重");
    EXPECT_EQ(sheets[2].Name, "大市值组合样本内日追踪误差");
    EXPECT_EQ(sheets[3].Name, "现货组合成分及权重");
    EXPECT_EQ(CellAt(sheets[0], 1, 1)->Text, "时间设定");
    EXPECT_EQ(CellAt(sheets[0], 10, 1)->Text, "算法参数设定");
    EXPECT_EQ(CellAt(sheets[0], 2, 2)->Text, "样本期起始");
    EXPECT_EQ(CellAt(sheets[0], 2, 4)->Text, "2025-1-2");
    EXPECT_EQ(CellAt(sheets[1], 1, 2)->Text, "2025-1-2");
    EXPECT_EQ(CellAt(sheets[0], 7, 4)->Text, "沪深300");
    EXPECT_EQ(CellAt(sheets[0], 14, 4)->Text, "100");
    EXPECT_EQ(CellAt(sheets[1], 1, 1)->Text, "指数权重日期：");
    EXPECT_EQ(CellAt(sheets[1], 2, 3)->Text, "权重(%)");
    EXPECT_EQ(CellAt(sheets[1], 5, 1)->Text, "600002.SH");
    EXPECT_EQ(CellAt(sheets[2], 1, 1)->Text, "代码");
    EXPECT_EQ(CellAt(sheets[3], 1, 1)->Text, "现货组合数量：30");
    EXPECT_EQ(CellAt(sheets[3], 1, 5)->Text, "现货组合行业分类：申万行业");
    EXPECT_TRUE(CellAt(sheets[3], 34, 1));   // the last row's first two cells
    EXPECT_FALSE(CellAt(sheets[3], 34, 3));  // and not the "TE" one
    EXPECT_FALSE(CellAt(sheets[3], 8, 1));   // a hidden row stays empty
    // No grdChart: nothing at its place.
    EXPECT_FALSE(CellAt(sheets[3], 2, 5));
}

TEST(URCSifaExport, AnEmptyBasketHasTheLabelAlone) {
    TSifaSnapshot snap;
    snap.Order = {"grdResult"};
    snap.Grids["grdResult"] = Basket(0);
    EXPECT_EQ(CellAt(SifaWorkbook(snap)[3], 1, 1)->Text, "现货组合数量：");
}

}  // namespace
}  // namespace reportcentre::calc::tests
