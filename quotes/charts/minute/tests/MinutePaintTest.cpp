// Painting the intraday plot: the side texts per day, the information row's
// pieces, and a paint of two days on the recording canvas.

#include "quotes/charts/minute/MinutePaint.h"

#include "platform/gfx/RecordingCanvas.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace quotes::charts {
namespace {

TEST(MinutePaintFlags, SideTextsFollowTheDayThePreviousCloseAndOpenInterest) {
    TMinuteDaySlot only;
    only.DrawLeftText = only.DrawRightText = true;
    TMinuteTextFlags f = MinuteDayTextFlags(only, 10, false, false);
    EXPECT_TRUE(f.PriceLeft && f.PriceRight && f.VolumeLeft && f.VolumeRight);
    EXPECT_FALSE(f.PositionLeft || f.PositionRight);
    // Without day 0's previous close: no side texts at all.
    f = MinuteDayTextFlags(only, 0, true, false);
    EXPECT_FALSE(f.PriceLeft || f.PriceRight || f.VolumeLeft || f.VolumeRight || f.PositionLeft || f.PositionRight ||
                 f.VolumeAsPositionLeft || f.VolumeAsPositionRight);
    // Open interest takes the lower area's right side.
    f = MinuteDayTextFlags(only, 10, true, false);
    EXPECT_FALSE(f.VolumeRight);
    EXPECT_TRUE(f.PositionRight);
    EXPECT_FALSE(f.PositionLeft);
    EXPECT_TRUE(f.VolumeAsPositionLeft);
    EXPECT_FALSE(f.VolumeAsPositionRight);
    // Without data: no price texts, no left texts below.
    f = MinuteDayTextFlags(only, 10, false, true);
    EXPECT_FALSE(f.PriceLeft || f.PriceRight || f.VolumeLeft);
    EXPECT_TRUE(f.VolumeRight);
}

std::vector<std::string> Labels(const std::vector<TMinuteInfoPiece>& row) {
    std::vector<std::string> out;
    for (const TMinuteInfoPiece& p : row)
        out.push_back(p.Text.empty() ? "=" + p.FormatName : p.Text);
    return out;
}

TEST(MinuteInfoRow, PiecesByCodeAndSwitches) {
    TMinuteInfoValues v;
    v.Price = 10;
    v.LeadIndex = 0;
    TMinuteInfoSwitches s;
    s.ShowLeadIndexLine = true;
    EXPECT_EQ(Labels(BuildMinuteInfoRow("600000.SH", "浦发银行", true, "10:00", v, s)),
              (std::vector<std::string>{"600000.SH[浦发银行]", "10:00", " 价格 ", "=NewPrice", " 涨跌 ", "=Change", "(",
                                        "=MinuteChangeRange", " 均价 ", "=AveragePrice", " 成交量 ", "=MinuteVolume"}));
    // A lead index above 0 shows; a futures code: no name, short labels.
    v.LeadIndex = 3000;
    s.ShowVolume = false;
    s.ShowPosition = true;
    v.Settle = 3500;
    EXPECT_EQ(Labels(BuildMinuteInfoRow("IF2506.CFE", "沪深300", true, "10:00", v, s)),
              (std::vector<std::string>{"10:00", " 价 ", "=NewPrice", " 涨跌 ", "=Change", "(", "=MinuteChangeRange",
                                        " 均 ", "=AveragePrice", "  金 ", "=Amount", " 领先指标 ", "=LeadIndex", " 持 ",
                                        "=Position", " 增 ", "0", " 估结算 ", "=EstimateSettle"}));
    EXPECT_FALSE(MinuteShowsTradeDate("IF2506.cfe"));
    EXPECT_TRUE(MinuteShowsTradeDate("600000.SH"));
    // The change ratio is a fraction: without the market's format it shows
    // multiplied by 100 (0.0198 as 1.98%), everything else as it is.
    for (const TMinuteInfoPiece& p : BuildMinuteInfoRow("600000.SH", "X", true, "10:00", v, s))
        EXPECT_EQ(p.FallbackScale, p.FormatName == "MinuteChangeRange" ? 100 : 1) << p.FormatName;
    // Without data only the name.
    EXPECT_EQ(BuildMinuteInfoRow("600000.SH", "X", false, "", v, s).size(), 1u);
    // The point shown: the last one before or past the data.
    EXPECT_EQ(MinuteInfoPoint(-1, 241), 240);
    EXPECT_EQ(MinuteInfoPoint(300, 241), 240);
    EXPECT_EQ(MinuteInfoPoint(10, 241), 10);
    EXPECT_EQ(MinuteInfoPoint(10, 0), -1);
}

struct TwoDays : ::testing::Test {
    widgets::TColorMgrEx scheme;
    TMinuteDays days;
    TMinuteScaleResult scale;
    std::deque<TMinuteDayLines> store;
    std::vector<TMinuteDayLines*> lines;
    const TScaleInfoList list = {{1, "09:30", "09:30", 120, MinuteScaleType::StartScale},
                                 {2, "13:00", "13:01", 120, MinuteScaleType::MiddleScale},
                                 {3, "15:00", "15:00", 0, MinuteScaleType::EndScale}};
    gfx::RecordingCanvas dc{800, 400};

    void SetUp() override {
        days.SetMultiDays(2);
        std::vector<TMinuteDayData> data(2);
        for (TMinuteDayData& d : data) {
            d.PrevClose = 10;
            d.TodayHigh = 10.3;
            d.TodayLow = 9.8;
            for (int i = 0; i < 241; ++i) {
                d.Price.push_back(10 + 0.002 * (i % 100));
                d.Volume.push_back(100 + i);
                d.Average.push_back(10.05);
            }
        }
        TMinuteScaleOptions o;
        o.ScaleCount = 240;
        ScaleMinuteDays(o, std::nullopt, data, {55, 22, 745, 380}, scale);
        for (int d = 0; d < 2; ++d) {
            lines.push_back(&store.emplace_back(&scheme));
            lines.back()->Fill(scale.Days[std::size_t(d)], {}, gfx::Pen::solid(0xFFFFFF));
        }
    }
    std::vector<TMinuteDaySlot> Slots() const { return {days.Slot(0), days.Slot(1)}; }
};

TEST_F(TwoDays, ScaleTextsNeedDayZerosPreviousClose) {
    TMinutePaintState st;
    st.PrevClose0 = 10;
    PaintMinuteDays(dc, &scheme, &list, scale, lines, Slots(), st, {});
    const std::vector<std::string> texts = dc.texts();
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "10.00") != texts.end());
    // Both days' price lines: one polyline of 241 points each.
    int priceLines = 0;
    for (const gfx::RecordedOp& op : dc.opsOf(gfx::OpKind::Polyline))
        priceLines += op.points.size() == 241 && op.state.pen.color == 0xFFFFFF;
    EXPECT_EQ(priceLines, 2);

    dc.clear();
    st.PrevClose0 = 0;
    PaintMinuteDays(dc, &scheme, &list, scale, lines, Slots(), st, {});
    EXPECT_TRUE(dc.texts().empty());
    // Without data no lines either.
    dc.clear();
    st.CleanData = true;
    PaintMinuteDays(dc, &scheme, &list, scale, lines, Slots(), st, {});
    for (const gfx::RecordedOp& op : dc.opsOf(gfx::OpKind::Polyline))
        EXPECT_LE(op.points.size(), 2u);
}

TEST_F(TwoDays, TheSuspensionMarkSaysSo) {
    scale.Suspension = 30;
    scale.rcSuspension = {56, 23, 100, 200};
    TMinutePaintState st;
    PaintMinuteDays(dc, &scheme, &list, scale, lines, Slots(), st, {});
    const std::vector<std::string> texts = dc.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "停"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "牌"), 1);
}

}  // namespace
}  // namespace quotes::charts
