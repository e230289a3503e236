// The content table: reading tables, splitting rows and cells, scaling
// fonts, the bars and the data texts.

#include "platform/gfx/RecordingCanvas.h"
#include "quotes/content/ContentTable.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>

namespace quotes::content {
namespace {

struct Values : IContentValues {
    std::map<std::string, double> numbers;
    std::string StockCode() const override { return "600000.SH"; }
    std::string StockName() const override { return "浦发银行"; }
    bool HasItem() const override { return true; }
    bool HasIntraday() const override { return true; }
    double Number(const std::string& name) const override {
        const auto it = numbers.find(name);
        return it == numbers.end() ? 0.0 : it->second;
    }
    std::optional<std::string> ColumnFormat(const std::string& name, double v) const override {
        if (name != "NewPrice")
            return std::nullopt;
        return core_format(v);
    }
    std::optional<gfx::Color> ColumnColor(const std::string& name, double v) const override {
        if (name != "NewPrice")
            return std::nullopt;
        return v > 10 ? 0x0000FF : 0x00FF00;
    }
    std::string FundCompany(int) const override { return {}; }
    int CurrentYear() const override { return 2025; }
    static std::string core_format(double v) { return "P" + std::to_string(static_cast<int>(v)); }
};

TEST(ContentTable, AlignAndBorderWords) {
    const struct {
        const char* words;
        int align;
    } aligns[] = {
        {"alCenter,alBottom", 1 + 8},
        {"alLeft alRight", 2},
        {"alcenter alvcenter", 5},
        {"alright altop albottom", 2},
        {"", 0},
    };
    for (const auto& c : aligns)
        EXPECT_EQ(ParseAlign(c.words), c.align) << c.words;
    EXPECT_EQ(ParseBorderType("left,all"), 15);
    EXPECT_EQ(ParseBorderType("top bottom"), 12);
    EXPECT_EQ(ParseBorderType("none"), 0);
}

TEST(ContentTable, SpansSplitByWeightWithTheRemainderCarried) {
    const std::vector<SpanPart> equal{{20, false}, {20, false}, {20, false}};
    EXPECT_EQ(SplitSpan(0, 100, equal, true, false), (std::vector<int>{33, 66, 100}));
    EXPECT_EQ(SplitSpan(0, 100, equal, true, true), (std::vector<int>{33, 66, 100}));
    EXPECT_EQ(SplitSpan(0, 100, equal, false, false), (std::vector<int>{33, 66, 99}));
    // A fixed part keeps its size; the weights 1 and 3 share 80 - 20 = 60.
    EXPECT_EQ(SplitSpan(10, 80, {{20, true}, {1, false}, {3, false}}, false, false), (std::vector<int>{30, 45, 90}));
    // Only fixed parts: the span's end is not forced.
    EXPECT_EQ(SplitSpan(0, 100, {{30, true}}, true, false), (std::vector<int>{30}));
    // The row carry adds a pixel at 1, the cell carry only above 1:
    // 4 parts of 2.5 px: row 2,3(1.0),2,3; cells 2,2,3(1.5),3 (last forced).
    const std::vector<SpanPart> four(4, {5, false});
    EXPECT_EQ(SplitSpan(0, 10, four, true, false), (std::vector<int>{2, 5, 7, 10}));
    EXPECT_EQ(SplitSpan(0, 10, four, true, true), (std::vector<int>{2, 4, 7, 10}));
}

TEST(ContentTable, BarsOnlyForValuesAboveZeroUpToOne) {
    const gfx::Rect r{0, 0, 100, 30};
    for (double x : {1.5, 0.0, -0.2})
        EXPECT_FALSE(BlockBar(r, x, 10, 0)) << x;
    // 0.25 of 100: 100 - trunc(75) = 25 wide, centred: round(10) = 10.
    EXPECT_EQ(*BlockBar(r, 0.25, 10, 4), (gfx::Rect{0, 10, 25, 20}));
    EXPECT_EQ(*BlockBar(r, 0.25, 10, 2 + 8), (gfx::Rect{75, 20, 100, 30}));
    // A rectangle no taller than the font: the bar fills its height.
    EXPECT_EQ(*BlockBar({0, 0, 100, 8}, 1.0, 10, 0), (gfx::Rect{0, 0, 100, 8}));
    EXPECT_EQ(*VBlockBar({0, 0, 30, 100}, 0.5, 10, 0), (gfx::Rect{10, 50, 20, 100}));
    EXPECT_EQ(*VBlockBar({0, 0, 30, 100}, 0.5, 10, 2 + 4), (gfx::Rect{20, 25, 30, 75}));
}

TEST(ContentTable, KeysCycleBothWays) {
    const std::vector<std::string> keys{"A", "B", "C"};
    EXPECT_EQ(NextKey(keys, "C", true), "A");
    EXPECT_EQ(NextKey(keys, "A", false), "C");
    EXPECT_EQ(NextKey(keys, "X", false), "A");
    EXPECT_EQ(NextKey({}, "X", true), "X");
}

const char* kFonts = R"(<fonts><f key="big" height="16" bold="1" family="Arial"/><f key=" "/></fonts>)";
const char* kTable = R"(<tables><t key="Quote" celltype="ctRows" bgcolor="BACKGD" disremain="true">
  <PA height="10" fontname="big"><pa celltype="ctText" width="1" align="alRight alBottom">价格</pa>
      <pa celltype="ctGuid" width="1" fontcolor="up">{$NewPrice} {$StockName} {$NewPrice}</pa></PA>
  <PA height="10" isfix="true"><pa celltype="ctBlock" width="2" isfix="0"><hint celltype="ctGuid" caption="hint">see {$High}</hint>{$Ratio}</pa>
      <pa celltype="ctBogus"/></PA>
  <PA height="10"><pa celltype="ctGradient" showzero="false">{$Low}</pa></PA>
</t></tables>)";

struct Table : ::testing::Test {
    widgets::TColorMgrEx cm;
    TZrFontStyles fonts;
    pugi::xml_document fontDoc, tableDoc;
    std::unique_ptr<TZrContentTable> table;
    void SetUp() override {
        ASSERT_TRUE(fontDoc.load_string(kFonts));
        ASSERT_TRUE(tableDoc.load_string(kTable));
        fonts.Load(fontDoc.document_element(), &cm);
        table = TZrContentTable::Build(tableDoc.document_element().first_child(), fonts, &cm);
    }
};

TEST_F(Table, ReadsRowsCellsAndParameterCells) {
    EXPECT_EQ(fonts.styles.size(), 1u);  // a blank key is skipped
    EXPECT_EQ(table->FKey, "Quote");
    ASSERT_EQ(table->m_liRowList.size(), 3u);
    const TZrContentRow& first = table->m_liRowList[0];
    ASSERT_EQ(first.m_liCellList.size(), 2u);
    const TZrContentCell& label = first.m_liCellList[0];
    EXPECT_EQ(label.FCellType, ctText);
    EXPECT_EQ(label.FText, "价格");
    EXPECT_EQ(label.FAlign, 2 + 8);
    // Cells take their row's settings: the named font style and the height.
    EXPECT_EQ(label.FFontStyle.FHeight, 16);
    EXPECT_TRUE(label.FFontStyle.FBold);
    EXPECT_EQ(label.FHeight, 10);
    EXPECT_EQ(first.m_liCellList[1].FFontStyle.FColor, cm.GetColor("up"));
    EXPECT_EQ(first.m_liCellList[1].FGuidList, (std::vector<std::string>{"NewPrice", "StockName", "NewPrice"}));
    const TZrContentCell& block = table->m_liRowList[1].m_liCellList[0];
    ASSERT_EQ(block.FParamCellList.size(), 1u);
    EXPECT_EQ(block.FParamCellList[0].FCaption, "hint");
    // The parameter's text stands before the cell's own.
    EXPECT_EQ(block.FValue, "{$Ratio}");
    EXPECT_EQ(table->m_liRowList[1].m_liCellList[1].FCellType, ctOther);
    // guid, hint parameter, block, the unknown kind, gradient
    EXPECT_EQ(table->DataCells().size(), 5u);
}

TEST_F(Table, DataTextsAndLayout) {
    Values sec;
    sec.numbers = {{"NewPrice", 12}, {"Ratio", 0.5}, {"High", 3}};
    table->OnDataUpdate(&sec);
    const TZrContentCell& guid = table->m_liRowList[0].m_liCellList[1];
    EXPECT_EQ(guid.FText, "P12 浦发银行 P12");
    EXPECT_EQ(guid.FFontStyle.FColor, 0x0000FFu);
    EXPECT_EQ(table->m_liRowList[2].m_liCellList[0].FText, "");  // zero hidden

    // 100 px: the fixed row takes 10, the other two share 90 as 45 and 45.
    table->SetRect({0, 0, 200, 100}, true, true, 1.0);
    EXPECT_EQ(table->m_liRowList[0].m_rcElement, (gfx::Rect{0, 0, 200, 45}));
    EXPECT_EQ(table->m_liRowList[1].m_rcElement, (gfx::Rect{0, 45, 200, 55}));
    EXPECT_EQ(table->m_liRowList[2].m_rcElement.bottom, 100);
    // Auto rate min(45 / 10, 100 / 1) = 4.5; font 16 * 4.5 = 72.
    const TZrContentCell& label = table->m_liRowList[0].m_liCellList[0];
    EXPECT_EQ(label.m_nFontHeight, 72);
    table->SetManualFontSizeRate(0.5, true);
    EXPECT_EQ(table->m_liRowList[0].m_liCellList[0].m_nFontHeight, 36);
    table->SetRect({0, 0, 200, 100}, false, false, 3.0);
    EXPECT_EQ(table->m_liRowList[0].m_liCellList[0].m_nFontHeight, 16);

    // Cells take the fixed flag of their row: the unknown kind keeps 20 px
    // and, carrying the remainder, ends at the row's end.
    EXPECT_EQ(table->m_liRowList[1].m_liCellList[0].m_rcElement, (gfx::Rect{0, 45, 180, 55}));
    EXPECT_EQ(table->m_liRowList[1].m_liCellList[1].m_rcElement, (gfx::Rect{180, 45, 200, 55}));
    EXPECT_EQ(table->GetParamText({1, 50}, "HINT"), "see 3");
    EXPECT_EQ(table->GetParamText({10, 20}, "hint"), "");

    gfx::RecordingCanvas dc(200, 100);
    table->Paint(dc, &cm);
    // The block inside its paddings {2, 47, 178, 53}: half of 176 wide, cut
    // from the left (the default alignment is right and vertical centre),
    // as tall as the rectangle (lower than the font).
    bool barDrawn = false;
    for (const gfx::RecordedOp& op : dc.ops())
        if (op.kind == gfx::OpKind::FillRect && op.rect == gfx::Rect{90, 47, 178, 53})
            barDrawn = true;
    EXPECT_TRUE(barDrawn);
}

}  // namespace
}  // namespace quotes::content
