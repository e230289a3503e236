// The price-volume distribution on a frame of a test window: rows by price,
// outer and inner volume, the bar cells, the layout and numeric sorting.

#include "quotes/widgets/DealSeriesSource.h"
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

// One Push adds an entry to each of the four series, so the same index reads one tick in all of
// them.
struct FakeTicks : dealkit::VectorSeries {
    void Push(int time, double price, double volume, int side) {
        data[kTickTime].push_back(time);
        data[kTickPrice].push_back(price);
        data[kTickVolume].push_back(volume);
        data[kTickSide].push_back(side);
    }
};

using dealkit::PlaceOnFrame;
using dealkit::SchemeFrame;

struct F2DealReportFixture {
    // The body runs after every member is built, so the view already exists and is fed,
    // initialised and sized before a test pushes its first tick.
    F2DealReportFixture(int w, int h) : host(w, h, true) { PlaceOnFrame(frame, host, view, ticks); }
    ::widgets::TGPHighlightReportControl& grid() { return *view->Report(); }
    // Reads the cells in row order from the top, so comparing the result checks the sort order as
    // well as the texts.
    std::vector<std::string> Column(int id) {
        std::vector<std::string> out;
        for (int r = 0; r < grid().Count(); ++r)
            out.push_back(grid().GetItem(r, id)->strText);
        return out;
    }

    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host;
    SchemeFrame frame{&scheme};
    FakeTicks ticks;
    TUGPF2DealReaport* view = new TUGPF2DealReaport();
};

TEST(F2DealReport, RowsByPriceWithOuterInnerAndRatio) {
    F2DealReportFixture fx(413, 300);
    // 9.80: outer 100, inner 50. 10.20: outer 30, flag 2 counts in the total
    // only (20), and 10.201 shows as 10.20 and shares its row (inner 10).
    fx.ticks.Push(93000, 9.80, 100, 0);
    fx.ticks.Push(93001, 10.20, 30, 0);
    fx.ticks.Push(93002, 9.80, 50, 1);
    fx.ticks.Push(93003, 10.20, 20, 2);
    fx.ticks.Push(93004, 10.201, 10, 1);
    fx.view->OnDataUpdate(false);
    EXPECT_EQ(fx.Column(0), (std::vector<std::string>{"10.20", "9.80"}));
    EXPECT_EQ(fx.Column(1), (std::vector<std::string>{"60", "150"}));
    EXPECT_EQ(fx.Column(2), (std::vector<std::string>{"30", "100"}));
    EXPECT_EQ(fx.Column(4), (std::vector<std::string>{"10", "50"}));
    // The ratio is outer volume over total volume, flag 2 included: 30 / 60 = 50.00 and 100 / 150
    // = 66.67. Over outer plus inner alone, 10.20 would show 75.00.
    EXPECT_EQ(fx.Column(5), (std::vector<std::string>{"50.00", "66.67"}));
    EXPECT_EQ(fx.grid().GetItem(0, 2)->crText, 0x0000FFu);
    EXPECT_EQ(fx.grid().GetItem(0, 4)->crText, 0x00FF00u);
    EXPECT_EQ(fx.grid().LastSortCol(), 0);

    // New ticks fold in; a zero-volume price shows a ratio of 0.
    fx.ticks.Push(93005, 11.00, 0, 0);
    fx.view->OnDataUpdate(false);
    // The new price lands on top without a sort call here, so an update keeps the price column
    // descending.
    EXPECT_EQ(fx.Column(0), (std::vector<std::string>{"11.00", "10.20", "9.80"}));
    EXPECT_EQ(fx.grid().GetItem(0, 5)->strText, "0.00");
}

TEST(F2DealReport, LayoutAndNumericSortByHeader) {
    F2DealReportFixture fx(413, 300);
    auto& g = fx.grid();
    ASSERT_EQ(g.ControlRect().width(), 400);
    // Five columns of 40 and one of 200 fill the grid's 400 pixels exactly.
    const int widths[6] = {40, 40, 40, 200, 40, 40};
    for (int id = 0; id < 6; ++id)
        EXPECT_EQ(g.GetColByID(id)->nWidth, widths[id]) << id;
    fx.ticks.Push(93000, 9.80, 5, 0);
    fx.ticks.Push(93001, 10.20, 300, 0);
    fx.ticks.Push(93002, 9.90, 40, 1);
    fx.view->OnDataUpdate(false);
    g.SortCol(1, true);
    // True sorts ascending. Compared as texts, "300" would come before "40" and "5".
    EXPECT_EQ(fx.Column(1), (std::vector<std::string>{"5", "40", "300"}));
    g.SortCol(0, false);
    // Descending by value; as texts, "9.90" and "9.80" would stand above "10.20".
    EXPECT_EQ(fx.Column(0), (std::vector<std::string>{"10.20", "9.90", "9.80"}));
}

TEST(F2DealReport, ACodeChangeStartsANewDayAndScale) {
    F2DealReportFixture fx(413, 300);
    fx.ticks.Push(93000, 9.80, 500, 0);
    fx.view->OnDataUpdate(false);
    // With a single price traded, the scale equals that row's volume of 500.
    EXPECT_DOUBLE_EQ(fx.view->Distribution().DrawBase(), 500);
    // The ticks are emptied before the code change, so whatever it reads again finds no trades,
    // and both the rows and the scale must drop to nothing.
    fx.ticks.data.clear();
    fx.view->OnChangeCode();
    EXPECT_EQ(fx.grid().Count(), 0);
    EXPECT_DOUBLE_EQ(fx.view->Distribution().DrawBase(), 0);
}

}  // namespace
}  // namespace quotes::widgets
