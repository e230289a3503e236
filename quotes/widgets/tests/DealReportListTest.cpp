// The compact trade list: column groups by width, the merge's wait for a
// complete record and its refill on a new day, the kind of trade.

#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/UGPDealReportList.h"
#include "quotes/widgets/UGPF2DealReaport.h"
#include "quotes/widgets/tests/DealWidgetTestKit.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/report/UGPReportFlash.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace quotes::widgets {
namespace {

struct DealReportListFakeTicks : dealkit::VectorSeries {
    void Push(int time, double price, double volume, int side, double position = 0) {
        data[kTickTime].push_back(time);
        data[kTickPrice].push_back(price);
        data[kTickVolume].push_back(volume);
        data[kTickSide].push_back(side);
        data[kTickPositionChange].push_back(position);
    }
};

using dealkit::PlaceOnFrame;
using dealkit::SchemeFrame;

struct DealReportListFixture {
    DealReportListFixture(int w, int h) : host(w, h, true) { PlaceOnFrame(frame, host, list, ticks); }
    ::widgets::TGPMultiColReportControl& grid() { return *list->Report(); }

    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host;
    SchemeFrame frame{&scheme};
    DealReportListFakeTicks ticks;
    TGPDealReportList* list = new TGPDealReportList();
};

TEST(DealReportList, ColumnGroupsFollowTheWidth) {
    DealReportListFixture fx(620, 200);
    EXPECT_EQ(fx.grid().ColCount(), 3);
    EXPECT_EQ(fx.grid().PerColWidth(), 197);
    // 197 - 68 = 129: price 64, volume 65.
    EXPECT_EQ(fx.grid().GetColByID(0)->nWidth, 58);
    EXPECT_EQ(fx.grid().GetColByID(3)->nWidth, 10);
    EXPECT_EQ(fx.grid().GetColByID(1)->nWidth, 64);
    EXPECT_EQ(fx.grid().GetColByID(2)->nWidth, 65);
    EXPECT_TRUE(fx.grid().GetColByID(4)->bHide);
}

TEST(DealReportList, WaitsForACompleteRecordAndRefillsOnAnEarlierTime) {
    DealReportListFixture fx(620, 200);
    fx.ticks.Push(93000, 10, 1, 0);
    fx.ticks.Push(93000, 10, 2, 1);
    fx.list->OnDataUpdate(false);
    ASSERT_EQ(fx.grid().Count(), 2);
    EXPECT_EQ(fx.grid().GetItem(1, 0)->lParam, 2u);

    // A first new record with time 0 is not complete: nothing is appended.
    fx.ticks.Push(0, 10, 3, 0);
    fx.list->OnDataUpdate(false);
    EXPECT_EQ(fx.grid().Count(), 2);
    fx.ticks.data[kTickTime].back() = 93001;
    fx.list->OnDataUpdate(false);
    EXPECT_EQ(fx.grid().Count(), 3);
    EXPECT_NE(fx.grid().GetItem(2, 1)->wParam, 0u);  // merged into a shown list: flashes

    // A new day: the first new record is earlier than the last shown one.
    fx.ticks.data.clear();
    for (int i = 0; i < 4; ++i)
        fx.ticks.Push(91500 + i, 11, 1, 0);
    fx.list->OnDataUpdate(false);  // shorter than shown: cleared
    fx.ticks.Push(91505, 11, 1, 0);
    fx.list->OnDataUpdate(false);
    ASSERT_EQ(fx.grid().Count(), 5);
    EXPECT_EQ(fx.grid().GetItem(0, 0)->strText, "09:15:00");
}

TEST(DealReportList, KindOfTradeWithoutLeadingBlank) {
    DealReportListFixture fx(620, 200);
    fx.list->SetShowPositionChange(true);
    fx.list->OnSizeChange();
    fx.ticks.Push(93000, 3500, 10, 0, 4);
    fx.ticks.Push(93001, 3500, 12000, 0, 0);
    fx.list->OnDataUpdate(false);
    EXPECT_EQ(fx.grid().GetItem(0, 5)->strText, "多开");
    EXPECT_EQ(fx.grid().GetItem(0, 4)->strText, "+4");
    EXPECT_EQ(fx.grid().GetItem(1, 5)->strText, "多换");
}

}  // namespace
}  // namespace quotes::widgets
