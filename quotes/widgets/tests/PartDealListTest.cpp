// The partial trade lists on a frame of a test window: the layout, merging
// the per-order trades, and marking the run a summary row consists of.

#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/UGPPartDealList.h"
#include "quotes/widgets/tests/DealWidgetTestKit.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReport.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace quotes::widgets {
namespace {

// Level-2 times arrive in hundredths of a second (HHMMSSxx), in both lists.
struct PartDealListFakeSeries : dealkit::VectorSeries {
    void Push(double time, double volume, bool summary = false, int hundredths = 0) {
        const std::int32_t base = summary ? kPartSummaryTime : kPartTime;
        data[base].push_back(time * 100 + hundredths);
        data[base + 1].push_back(static_cast<double>(data[base + 1].size() + 1));
        data[base + 2].push_back(10.0);
        data[base + 3].push_back(1);
        data[base + 4].push_back(volume);
        data[base + 5].push_back(0);
    }
};

using dealkit::PlaceOnFrame;
using dealkit::SchemeFrame;

template <class W>
struct Fixture {
    explicit Fixture(int w = 300, bool head = true) : host(w, 300, true) {
        view->SetHeadVisible(head);
        PlaceOnFrame(frame, host, view, series);
    }
    std::vector<int> Selected() {
        std::vector<int> rows;
        for (int i = 0; i < view->SelectedCount(); ++i)
            rows.push_back(view->SelectedRow() + i);
        return rows;
    }

    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host;
    SchemeFrame frame{&scheme};
    PartDealListFakeSeries series;
    W* view = new W();
};

TEST(PartDealList, LayoutWithAndWithoutTitle) {
    Fixture<TGPPartDealList> fx(300);
    auto& g = *fx.view->Report();
    EXPECT_EQ(g.ControlRect().top, 22);
    // W = 287: 58, (287-78)/2 = 104, 10, the rest 105, 10.
    const int widths[5] = {58, 104, 10, 105, 10};
    for (int id = 0; id < 5; ++id)
        EXPECT_EQ(g.GetColByID(id)->nWidth, widths[id]) << id;
    Fixture<TGPPartDealList> bare(300, false);
    EXPECT_EQ(bare.view->Report()->ControlRect().top, 2);
    // The summary list has no visible bar: its grid reaches the right edge.
    Fixture<TGPPartDeal> summary(300);
    EXPECT_EQ(summary.view->ScrollBar()->ControlRect().width(), 0);
    EXPECT_EQ(summary.view->Report()->ControlRect().right, 299);
}

TEST(PartDealList, MergesAndWaitsForTimes) {
    Fixture<TGPPartDealList> fx;
    fx.series.Push(93000, 5);
    fx.series.Push(93001, 3);
    fx.view->OnDataUpdate(false);
    EXPECT_EQ(fx.view->Report()->Count(), 2);
    // A first new record with time 0 waits.
    fx.series.Push(0, 4);
    fx.view->OnDataUpdate(false);
    EXPECT_EQ(fx.view->Report()->Count(), 2);
    // Its time arrives; an earlier time later refills the list.
    fx.series.data[kPartTime][2] = 9300200;
    fx.view->OnDataUpdate(false);
    EXPECT_EQ(fx.view->Report()->Count(), 3);
    // A new record earlier than the last shown one: the list refills.
    fx.series.Push(92959, 1);
    fx.view->OnDataUpdate(false);
    ASSERT_EQ(fx.view->Report()->Count(), 4);
    EXPECT_EQ(fx.view->Report()->GetItem(3, 0)->strText, "09:29:59");
}

TEST(PartDealList, SelectsRunsIncludingRowZero) {
    Fixture<TGPPartDealList> fx;
    const double volumes[] = {5, 3, 2, 7, 1};
    for (int i = 0; i < 5; ++i)
        fx.series.Push(93000 + i, volumes[i]);
    fx.view->OnDataUpdate(false);

    fx.view->SelectPartDeal(93010, 8, 2, 0);
    EXPECT_EQ(fx.Selected(), (std::vector<int>{3, 4}));
    // The previous selection is unmarked first.
    fx.view->SelectPartDeal(93010, 5, 2, 0);
    EXPECT_EQ(fx.Selected(), (std::vector<int>{1, 2}));
    // Only rows 0 and 1 at or before the time: the run at row 0 is found.
    fx.view->SelectPartDeal(93001, 8, 2, 0);
    EXPECT_EQ(fx.Selected(), (std::vector<int>{0, 1}));
    // And a selection at row 0 is cleared by a time before the first trade.
    fx.view->SelectPartDeal(92959, 8, 2, 0);
    EXPECT_TRUE(fx.Selected().empty());
    EXPECT_EQ(fx.view->SelectedRow(), -1);
}

// Both lists show the second of a time given in hundredths; the list's
// sequence numbers are truncated, the summary's rounded.
TEST(PartDealList, TimesInHundredthsShowTheirSecond) {
    Fixture<TGPPartDealList> list;
    Fixture<TGPPartDeal> summary;
    for (bool isSummary : {false, true}) {
        PartDealListFakeSeries& series = isSummary ? summary.series : list.series;
        series.Push(93005, 5, isSummary, 12);
        series.Push(143500, 3, isSummary, 99);
        series.data[(isSummary ? kPartSummaryTime : kPartTime) + 1][1] = 7.6;
    }
    list.view->OnDataUpdate(false);
    summary.view->OnDataUpdate(false);
    for (auto* g : {list.view->Report(), summary.view->Report()}) {
        ASSERT_EQ(g->Count(), 2);
        EXPECT_EQ(g->GetItem(0, 0)->strText, "09:30:05");
        EXPECT_EQ(g->GetItem(1, 0)->strText, "14:35:00");
    }
    EXPECT_EQ(list.view->Report()->GetItem(1, 0)->lParam, 7u);
    EXPECT_EQ(summary.view->Report()->GetItem(1, 0)->lParam, 8u);
}

TEST(PartDealList, SummaryRefillsWhenItsTradesChange) {
    Fixture<TGPPartDeal> fx;
    fx.series.Push(93000, 5, true);
    fx.series.Push(93001, 3, true);
    fx.view->OnDataUpdate(false);
    ASSERT_EQ(fx.view->Report()->Count(), 2);
    EXPECT_EQ(fx.view->Report()->GetItem(1, 0)->strText, "09:30:01");
    // Another summary's trades: the last shown time differs, all refill.
    fx.series.data.clear();
    fx.series.Push(94000, 1, true);
    fx.series.Push(94001, 1, true);
    fx.series.Push(94002, 1, true);
    fx.view->OnDataUpdate(false);
    ASSERT_EQ(fx.view->Report()->Count(), 3);
    EXPECT_EQ(fx.view->Report()->GetItem(0, 0)->strText, "09:40:00");
}

}  // namespace
}  // namespace quotes::widgets
