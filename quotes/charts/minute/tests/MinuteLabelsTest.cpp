// Time labels of one and several days, and the fixed minute chart's layout,
// title and history date.

#include "quotes/charts/minute/MinuteDays.h"
#include "quotes/charts/minute/MinuteFixLogic.h"
#include "quotes/charts/minute/MinuteTimeLabels.h"

#include <gtest/gtest.h>

namespace quotes::charts {
namespace {

using widgets::TVirtualCoordinate;

constexpr auto MinuteLabelsS = MinuteScaleType::StartScale;
constexpr auto MinuteLabelsM = MinuteScaleType::MiddleScale;
constexpr auto MinuteLabelsN = MinuteScaleType::NormalScale;
constexpr auto MinuteLabelsE = MinuteScaleType::EndScale;

const TScaleInfoList kShares = {
    {1, "09:30", "09:30", 30, MinuteLabelsS}, {2, "10:00", "10:00", 30, MinuteLabelsN},
    {3, "10:30", "10:30", 30, MinuteLabelsN}, {4, "11:00", "11:00", 30, MinuteLabelsN},
    {5, "13:00", "13:01", 30, MinuteLabelsM}, {6, "13:30", "13:30", 30, MinuteLabelsN},
    {7, "14:00", "14:00", 30, MinuteLabelsN}, {8, "14:30", "14:30", 30, MinuteLabelsN},
    {9, "15:00", "15:00", 0, MinuteLabelsE},
};

// Every text is 20 pixels wide.
int Width20(std::string_view) { return 20; }

std::vector<std::string> Texts(const std::vector<TTimeLabel>& labels) {
    std::vector<std::string> out;
    for (const TTimeLabel& l : labels)
        out.push_back(l.Text);
    return out;
}

TEST(MinuteTimeLabels, ALabelTooCloseToTheLastIsSkipped) {
    // 30 minutes are 30 pixels: a 20-pixel label leaves a gap of 10 (drawn).
    TVirtualCoordinate vc;
    vc.SetMapOfWindow(100, 200, 240, 100);
    vc.SetAxisInfo(240, 1, 0, 0);
    std::vector<TTimeLabel> labels = LayoutDayTimeLabels(kShares, vc, Width20);
    EXPECT_EQ(labels.size(), 9u);
    EXPECT_EQ(labels[0].X, 90);
    EXPECT_EQ(labels[1].X, 120);
    // At 29 pixels the gap is 9: every other label goes.
    vc.SetMapOfWindow(100, 200, 232, 100);
    labels = LayoutDayTimeLabels(kShares, vc, Width20);
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{"09:30", "10:30", "13:00", "14:00", "15:00"}));
    // Crowded: the first is always drawn.
    vc.SetMapOfWindow(100, 200, 24, 100);
    EXPECT_EQ(Texts(LayoutDayTimeLabels(kShares, vc, Width20)), (std::vector<std::string>{"09:30"}));
}

TEST(MinuteTimeLabels, SeveralDaysShowDatesAndDayZerosSessions) {
    for (int n : {2, 5}) {
        TMinuteDays days;
        days.SetMultiDays(n);
        std::vector<TVirtualCoordinate> maps(static_cast<std::size_t>(n));
        std::vector<TTimeLabelDay> order;
        for (int d = n - 1; d >= 0; --d) {
            TVirtualCoordinate& vc = maps[static_cast<std::size_t>(d)];
            vc.SetMapOfWindow(1000 - (d + 1) * 240, 200, 240, 100);
            vc.SetAxisInfo(240, 1, 0, 0);
            order.push_back({&vc, 20260100 + 10 - d, days.Slot(d).DrawMiddleLine, d == 0});
        }
        const std::vector<TTimeLabel> labels = LayoutMultiDayTimeLabels(kShares, order, Width20);
        std::vector<std::string> want;
        for (int d = n - 1; d >= 0; --d) {
            want.push_back(ShortDateText(20260100 + 10 - d));
            // From five days on only day 0 labels its session break.
            if (n < 5 || d == 0)
                want.push_back("13:00");
        }
        want.push_back("15:00");
        EXPECT_EQ(Texts(labels), want) << n;
        EXPECT_TRUE(labels.front().DateBox);
    }
    EXPECT_EQ(ShortDateText(20260105), "26-01-05");
}

TEST(MinuteFixLayout, ThePriceAxisIsSymmetricOnWholeTicks) {
    TMinuteFixInput in;
    in.Client = {0, 0, 400, 336};  // plot 50..382 x 18..318: price 200 rows
    in.ScaleCount = 240;
    in.PrevClose = 10;
    in.TodayHigh = 10.2;
    in.TodayLow = 9.9;
    const std::vector<double> price{10.0, 10.1, 9.95};
    const std::vector<double> volume{100, 300, 200};
    in.Price = price;
    in.Volume = volume;
    TMinuteFixLayout l = LayoutMinuteFix(in);
    EXPECT_EQ(l.rcGlyph, (gfx::Rect{50, 18, 382, 318}));
    EXPECT_EQ(l.rcPrice, (gfx::Rect{50, 18, 382, 218}));
    EXPECT_EQ(l.rcVolume, (gfx::Rect{50, 218, 382, 318}));
    EXPECT_NEAR(l.vcMinute.LogicYMin(), 9.8, 1e-9);
    EXPECT_NEAR(l.vcMinute.LogicYMax(), 10.2, 1e-9);
    EXPECT_DOUBLE_EQ(l.vcVolume.YAxisLen(), 300);
    // Right labels widen the right margin.
    in.ShowRightText = true;
    EXPECT_EQ(LayoutMinuteFix(in).rcGlyph.right, 350);

    // Flat at the previous close: ten per cent either side.
    const std::vector<double> flat{10, 10};
    in.Price = flat;
    in.TodayHigh = in.TodayLow = 10;
    l = LayoutMinuteFix(in);
    EXPECT_NEAR(l.vcMinute.LogicYMin(), 9, 1e-9);
    EXPECT_NEAR(l.vcMinute.LogicYMax(), 11, 1e-9);
    // A step of 20 rows under one tick: whole ticks about the close.
    const std::vector<double> tiny{10, 10.01};
    in.Price = tiny;
    in.TodayHigh = 10.01;
    l = LayoutMinuteFix(in);
    EXPECT_NEAR(l.vcMinute.LogicYMin(), 9.95, 1e-9);
    EXPECT_NEAR(l.vcMinute.LogicYMax(), 10.05, 1e-9);
    // No day record: 0 .. 10; no volumes: 0 .. 1.
    in.PrevClose = 0;
    in.Volume = {};
    l = LayoutMinuteFix(in);
    EXPECT_DOUBLE_EQ(l.PrevClose, 0);
    EXPECT_DOUBLE_EQ(l.vcMinute.LogicYMin(), 0);
    EXPECT_DOUBLE_EQ(l.vcMinute.LogicYMax(), 10);
    EXPECT_DOUBLE_EQ(l.vcVolume.YAxisLen(), 1);
}

TEST(MinuteFixTitle, WidthChangeAndHistoryDate) {
    EXPECT_FALSE(MinuteFixShowsFullTitle(155));
    EXPECT_TRUE(MinuteFixShowsFullTitle(156));
    EXPECT_DOUBLE_EQ(MinuteFixChange(11, 10), 0.1);
    EXPECT_DOUBLE_EQ(MinuteFixChange(11, 0), 0);
    EXPECT_DOUBLE_EQ(MinuteFixChange(0, 10), 0);

    bool changed = true;
    // Today is kept as 0: a chart already on today requests nothing.
    EXPECT_EQ(MinuteFixHisDate(20260105, 20260105, 0, changed), 0);
    EXPECT_FALSE(changed);
    EXPECT_EQ(MinuteFixHisDate(20260102, 20260105, 0, changed), 20260102);
    EXPECT_TRUE(changed);
    EXPECT_EQ(MinuteFixHisDate(20260105, 20260105, 20260102, changed), 0);
    EXPECT_TRUE(changed);
}

}  // namespace
}  // namespace quotes::charts
