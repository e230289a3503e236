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
    // Both dates are date values; the labels and inputs texts.
    EXPECT_EQ(CellAt(sheets[0], 2, 4)->DateFormat, "yyyy-m-d");
    EXPECT_EQ(CellAt(sheets[1], 1, 2)->DateFormat, "yyyy-m-d");
    EXPECT_EQ(CellAt(sheets[0], 2, 2)->DateFormat, "");
    EXPECT_EQ(CellAt(sheets[0], 7, 4)->DateFormat, "");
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
    // No grdChart: nothing at its place, and no bar chart.
    EXPECT_FALSE(CellAt(sheets[3], 2, 5));
    EXPECT_TRUE(sheets[3].Charts.empty());
    // The tracking error's line with markers: the second column of its two
    // rows on sheet 3, no legend.
    ASSERT_EQ(sheets[2].Charts.size(), 1u);
    const xls::TChart& line = sheets[2].Charts[0];
    EXPECT_EQ(line.Type, xls::xlChartLineMarkers);
    const xls::TChartRange values = line.Series.Values;
    EXPECT_EQ((std::vector<int>{values.Sheet, values.RowFrom, values.RowTo, values.ColumnFrom, values.ColumnTo}),
              (std::vector<int>{2, 1, 2, 1, 1}));
    EXPECT_EQ(line.Legend, xls::xlLegendNone);
    EXPECT_EQ((std::vector<double>{line.Left, line.Top, line.Width, line.Height}),
              (std::vector<double>{200, 100, 500, 400}));
    EXPECT_EQ(line.FontSize, 9);
    EXPECT_TRUE(sheets[0].Charts.empty() && sheets[1].Charts.empty());
}

TEST(URCSifaExport, TheBasketsBarChartCoversTheGridFromRowTwoColumnFive) {
    const auto range = [](const xls::TChartRange& R) {
        return std::vector<int>{R.Sheet, R.RowFrom, R.RowTo, R.ColumnFrom, R.ColumnTo};
    };
    TSifaSnapshot snap;
    snap.Order = {"grdError", "grdChart"};
    snap.Grids["grdError"] = Basket(0);
    TSifaGrid industries;
    industries.Captions = {"行业", "权重(%)"};
    for (const char* name : {"银行", "券商", "保险", "地产"})
        industries.Rows.push_back({true, {name, "25"}});
    snap.Grids["grdChart"] = industries;
    std::vector<TSifaSheet> sheets = SifaWorkbook(snap);
    EXPECT_TRUE(sheets[2].Charts.empty());  // a tracking error without rows
    ASSERT_EQ(sheets[3].Charts.size(), 1u);
    const xls::TChart& bars = sheets[3].Charts[0];
    EXPECT_EQ(bars.Type, xls::xlChartBarClustered);
    EXPECT_EQ(bars.Legend, xls::xlLegendBottom);
    // Captions in sheet row 2, the four rows below, from column 5: named by
    // the second caption, the first column labels the bars.
    EXPECT_EQ(range(bars.Series.Name), (std::vector<int>{3, 1, 1, 5, 5}));
    EXPECT_EQ(range(bars.Series.Values), (std::vector<int>{3, 2, 5, 5, 5}));
    EXPECT_EQ(range(bars.Series.Categories), (std::vector<int>{3, 2, 5, 4, 4}));
    EXPECT_EQ((std::vector<double>{bars.Left, bars.Top, bars.Width, bars.Height}),
              (std::vector<double>{186, 216, 400, 300}));

    // A grid of one column is its own series.
    industries.Captions.resize(1);
    snap.Grids["grdChart"] = industries;
    sheets = SifaWorkbook(snap);
    ASSERT_EQ(sheets[3].Charts.size(), 1u);
    EXPECT_EQ(range(sheets[3].Charts[0].Series.Values), (std::vector<int>{3, 2, 5, 4, 4}));
    EXPECT_TRUE(sheets[3].Charts[0].Series.Categories.Empty());
}

TEST(URCSifaExport, AnEmptyBasketHasTheLabelAlone) {
    TSifaSnapshot snap;
    snap.Order = {"grdResult"};
    snap.Grids["grdResult"] = Basket(0);
    EXPECT_EQ(CellAt(SifaWorkbook(snap)[3], 1, 1)->Text, "现货组合数量：");
}

}  // namespace
}  // namespace reportcentre::calc::tests
