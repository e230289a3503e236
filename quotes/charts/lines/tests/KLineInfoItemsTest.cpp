/*
 * Checks how TKLineInfoItems turns a bar's series values into named, formatted and coloured
 * pieces, and how PaintKLineInfo lays those pieces out. Each test picks items with
 * SetShowItemConfig, then calls UpdateInfoText with a cycle type and a bar, and reads Pieces. The
 * in-memory source and the formatter stub make each expected text and colour computable by hand.
 * The item object is reused within a test, so pieces left by one update are the starting state of
 * the next.
 */
#include "quotes/charts/lines/KLineInfoItems.h"

#include "core/format/ZrFormat.h"
#include "platform/gfx/RecordingCanvas.h"
#include "quotes/charts/KLineDataSource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace quotes::charts;
using namespace quotes::charts::lines;

namespace {

// Two bars of a futures contract; every item holds a value on both unless a test trims it.
class Source : public IKLineDataSource {
public:
    // Keyed by item number, with the vector index as the bar. The values agree with each other: on
    // bar 1 item 2 is 11.5 and item 4 is 10.5, so item 102 is 1.0 and item 133 is 1.0 / 10.5, or
    // 9.52 percent.
    std::map<int, std::vector<double>> s = {
        {0, {1, 2}},         {1, {10, 11}},       {2, {10.5, 11.5}}, {3, {10.2, 11.2}}, {4, {9.9, 10.5}},
        {5, {10.8, 12}},     {6, {9.8, 10.9}},    {7, {1e6, 2e6}},   {8, {100, 200}},   {102, {0.6, 1.0}},
        {103, {10, 9}},      {104, {1.1, 1.2}},   {105, {500, 600}}, {106, {5, -3}},    {107, {10.4, 11.4}},
        {108, {10.0, 11.3}}, {133, {6.06, 9.52}},
    };
    std::string SecurityID() override { return "IF2401.CF"; }
    std::string SecurityName() override { return "IF"; }
    void SetCycleType(std::int32_t) override {}
    void Prepare(std::int32_t, const std::vector<double>&) override {}
    // The span points into the map's vector, so a test that edits a series must fetch it again. An
    // unknown item gives an empty span.
    std::span<const double> Series(std::int32_t item) override {
        auto it = s.find(item);
        return it == s.end() ? std::span<const double>{} : std::span<const double>(it->second);
    }
    std::int32_t DataStartCycle(std::int32_t) override { return 0; }
    std::int32_t BarDate(std::int32_t bar) override { return 20240104 + bar; }
    std::int32_t BarTime(std::int32_t) override { return 103000; }
    std::int32_t CycleByDate(std::int32_t, bool) override { return -1; }
    std::string HistoryDataStartDate() override { return {}; }
    std::string HistoryDataEndDate() override { return {}; }
    bool HisLocalDataNew() override { return true; }
    bool HisLocalDataOld() override { return true; }
};

// Formats with two decimals; the colour carries the reference it was given.
class Formats : public IKLineInfoFormats {
public:
    bool settle = true;
    std::string Format(std::string_view, double v) override { return core::format::Format("%.2f", {v}); }
    // Adding 0.5 rounds instead of truncating, so a reference of 11.3 gives exactly 1130 despite
    // binary fractions.
    gfx::Color ValueColor(std::string_view, double, double reference) override {
        return static_cast<gfx::Color>(reference * 100 + 0.5);
    }
    bool NewPriceComparesWithPrevSettle() override { return settle; }
};

std::vector<std::string> Names(const TKLineInfoItems& m) {
    std::vector<std::string> out;
    for (const TInfoPiece& p : m.Pieces())
        out.push_back(p.Name);
    return out;
}

}  // namespace

TEST(KLineInfoItems, ConfigurationTexts) {
    Source src;
    Formats fmt;
    TKLineInfoItems m;
    m.SetShowItemConfig("all");
    ASSERT_TRUE(m.UpdateInfoText(src, fmt, 1120, -1));
    EXPECT_EQ(Names(m),
              (std::vector<std::string>{
                  "日期",       "收盘价标题",   "收盘价值",   "涨跌和涨跌幅标题", "涨跌和涨跌幅的值", "开盘价的标题",
                  "开盘价的值", "最高价的标题", "最高价的值", "最低价的标题",     "最低价的值",       "均价的标题",
                  "均价的值",   "成交量的标题", "成交量的值", "换手率的标题",     "换手率的值",       "振幅的标题",
                  "振幅的值",   "成交额的标题", "成交额的值"}));
    // Bar -1 selects the newest bar, here bar 1, whose date is 20240104 + 1.
    EXPECT_EQ(m.Pieces()[0].Value, "20240105");
    EXPECT_EQ(m.Pieces()[4].Value, "9.52%(1.00)");
    EXPECT_EQ(m.Pieces()[16].Value, "1.20%");

    for (const char* none : {"null", "ALL"}) {
        m.SetShowItemConfig(none);
        // An empty selection still counts as a successful update, and it clears the 21 pieces
        // built above.
        ASSERT_TRUE(m.UpdateInfoText(src, fmt, 1120, 0));
        EXPECT_TRUE(m.Pieces().empty()) << none;
    }
    // Keys match as substrings, as stored layouts rely on.
    m.SetShowItemConfig("changehand,positioninc");
    ASSERT_TRUE(m.UpdateInfoText(src, fmt, 1120, 0));
    // "changehand" also contains "change", and "positioninc" also contains "position", so two keys
    // select four items of two pieces each.
    EXPECT_EQ(Names(m), (std::vector<std::string>{"涨跌和涨跌幅标题", "涨跌和涨跌幅的值", "持仓量", "持仓量", "增仓",
                                                  "增仓量", "换手率的标题", "换手率的值"}));
    m.SetShowItemConfig("ZelmCode,date");
    ASSERT_TRUE(m.UpdateInfoText(src, fmt, 1125, 0));
    EXPECT_EQ(m.Pieces()[0].Value, "IF2401.CF[IF] ");
    // The bar time 103000 is shown as hours and minutes, because 1125 is a minute cycle.
    EXPECT_EQ(m.Pieces()[2].Value, "10:30");
}

TEST(KLineInfoItems, ReferencePriceAndMissingItems) {
    Source src;
    Formats fmt;
    TKLineInfoItems m;
    m.SetShowItemConfig("close");
    // Days compare with the previous settlement (item 108), minutes with the previous close (item 4).
    ASSERT_TRUE(m.UpdateInfoText(src, fmt, 1120, 1));
    EXPECT_EQ(m.Pieces()[1].Color, 1130u);
    ASSERT_TRUE(m.UpdateInfoText(src, fmt, 1124, 1));
    EXPECT_EQ(m.Pieces()[1].Color, 1050u);
    fmt.settle = false;
    ASSERT_TRUE(m.UpdateInfoText(src, fmt, 1120, 1));
    // With the settlement comparison off, a day bar also takes item 4 as its reference: 10.5 gives
    // 1050.
    EXPECT_EQ(m.Pieces()[1].Color, 1050u);

    // Bar 1 without a turnover value yet: the old pieces stay.
    src.s[104].pop_back();
    m.SetShowItemConfig("all");
    EXPECT_FALSE(m.UpdateInfoText(src, fmt, 1120, 1));
    // The two pieces come from the earlier "close" setting: neither the new setting nor the failed
    // update replaces them.
    EXPECT_EQ(m.Pieces().size(), 2u);
    // Bar 0 still has its turnover value, so the shortened series does not block it.
    EXPECT_TRUE(m.UpdateInfoText(src, fmt, 1120, 0));
}

TEST(KLineInfoItems, StripPicture) {
    Source src;
    Formats fmt;
    TKLineInfoItems m;
    m.SetShowItemConfig("close");
    ASSERT_TRUE(m.UpdateInfoText(src, fmt, 1120, 0));
    gfx::RecordingCanvas dc(400, 30);
    PaintKLineInfo(dc, {0, 0, 400, 20}, m.Pieces(), [](const char*) -> gfx::Color { return 0xFFFFFF; });
    const auto texts = dc.opsOf(gfx::OpKind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].points[0], (gfx::Point{3, 4}));
    // The value starts after the left margin of 3, the label's measured width and a gap of 3.
    EXPECT_EQ(texts[1].points[0].x, 3 + dc.textExtent("收").cx + 3);
    // The value keeps the colour stored in its piece, from bar 0's settlement of 10.0, and not the
    // white that the key lookup returns.
    EXPECT_EQ(texts[1].state.textColor, 1000u);
}
