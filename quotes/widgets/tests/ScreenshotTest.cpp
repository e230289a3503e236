// A picture of the tick list, the price-volume distribution and the bid/ask
// queue over one fixture day, painted offscreen through the frames and
// written to the build folder for a look by eye.

#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/OrderQueueSource.h"
#include "quotes/widgets/UGPBABQueueReport.h"
#include "quotes/widgets/UGPDealReport.h"
#include "quotes/widgets/UGPF2DealReaport.h"
#include "quotes/widgets/tests/DealWidgetTestKit.h"
#include "testkit/Paths.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/report/UGPReportFlash.h"
#include "widgets/uColorMgrEx.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

namespace quotes::widgets {
namespace {

using Series = dealkit::VectorSeries;

// Ten levels around 10.00 and the first levels' queues.
struct Levels : IOrderQueueSource {
    // Stands in for a live quote whose values are computed from the id, so the picture is the same
    // on every run.
    bool HasRealTimeItem() override { return true; }
    double ItemValue(std::int32_t id) override {
        // Ids 11-20 bid prices, 21-30 ask prices, 31-50 volumes.
        const int i = (id - 1) % 10;
        // The index restarts every ten ids: 11 gives 9.99 and 20 gives 9.90, 21 gives 10.00 and 30
        // gives 10.09. The volumes run from 1000 to 3700 and repeat for 31-40 and 41-50.
        if (id <= 20)
            return 9.99 - 0.01 * i;
        if (id <= 30)
            return 10.00 + 0.01 * i;
        return 1000 + 300 * i;
    }
    std::int32_t ConsignCountLength(std::int32_t, double) override { return 23; }
    std::int32_t ConsignTotalCount(std::int32_t, double) override { return 23; }
    // The flags cycle every five orders, so all five kinds appear among the 23. Sizes stay below
    // 400 except for order 4, which gets 150000 on top and has flag -1.
    TQueueOrder ConsignCountData(std::int32_t side, std::int32_t k, double) override {
        static const std::int32_t kFlags[] = {0, 1, 3, 2, -1};
        return {(k * 97 + side * 13) % 400 + (k == 4 ? 150000 : 0), kFlags[k % 5], 20};
    }
};

using dealkit::SchemeFrame;

// Builds one widget on its own frame and host and paints it at once, so that after construction
// the host's surface holds the finished picture.
template <class W>
struct Pane {
    template <class Source>
    Pane(int w, int h, Source* s) : host(w, h, false) {
        dealkit::AddToFrame(frame, host, widget);
        // The widgets take their data through differently named setters; the one that compiles for
        // this widget and source is chosen at compile time.
        if constexpr (requires { widget->SetSeries(s); })
            widget->SetSeries(s);
        else
            widget->SetSource(s);
        // The source is set by now; the widget is initialised and sized before it takes in the
        // data, and painted last, so the picture shows the filled state.
        widget->OnInitialize();
        widget->OnSizeChange();
        widget->OnDataUpdate(false);
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
    }
    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host;
    SchemeFrame frame{&scheme};
    W* widget = new W();
};

TEST(Screenshot, TickListAndDistributionOfTheFixtureDay) {
    // The fixture day: 40 trades around 10.00, sides alternating in runs,
    // three in some seconds.
    Series s;
    for (int i = 0; i < 40; ++i) {
        const int sec = i / 2;
        // (i * 7) % 9 runs through all of 0 to 8, so the prices are the nine steps from 9.96 to
        // 10.04. For i = 1 it is 7, which gives 10.03.
        const double price = 10.0 + ((i * 7) % 9 - 4) * 0.01;
        const double volume = 100 + (i * 37) % 500;
        const int side = (i / 3) % 2;
        // Each value is stored under the day's id and the tick id alike, so both widgets can share
        // this one series.
        for (std::int32_t id : {std::int32_t{kSeriesTime}, std::int32_t{kTickTime}})
            s.data[id].push_back(93000 + sec);
        for (std::int32_t id : {std::int32_t{kSeriesPrice}, std::int32_t{kTickPrice}})
            s.data[id].push_back(price);
        for (std::int32_t id : {std::int32_t{kSeriesVolume}, std::int32_t{kTickVolume}})
            s.data[id].push_back(volume);
        for (std::int32_t id : {std::int32_t{kSeriesSide}, std::int32_t{kTickSide}})
            s.data[id].push_back(side);
        s.data[kSeriesAmount].push_back(price * volume);
        s.data[kSeriesPositionChange].push_back(0);
    }
    Pane<TGPDealReport> ticks(300, 400, &s);
    Pane<TUGPF2DealReaport> dist(500, 400, &s);
    Levels levels;
    Pane<TGPBABQueueReport> queue(600, 400, &levels);
    ASSERT_EQ(queue.widget->BuyReport()->Count(), 100);
    // The tick list has a row for each trade, the distribution below one for each of the nine
    // prices.
    ASSERT_EQ(ticks.widget->Report()->Count(), 40);
    ASSERT_EQ(dist.widget->Report()->Count(), 9);

    // The width is the sum of the three panes, 300 + 500 + 600, and each is copied to where the
    // one before it ends: 0, 300 and 800.
    QImage out(1400, 400, QImage::Format_RGB32);
    auto copy = [&out](const gfx::Bitmap& b, int x0) {
        // The bitmap's pixels lie row by row, so y * width + x finds one; x0 shifts only the
        // target column.
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                out.setPixel(x0 + x, y, b.bits()[y * b.width() + x]);
    };
    copy(*ticks.host.Surface(), 0);
    copy(*dist.host.Surface(), 300);
    copy(*queue.host.Surface(), 800);
    const std::filesystem::path file = testkit::binDir().parent_path() / "quotes_widgets_fixture_day.png";
    ASSERT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

}  // namespace
}  // namespace quotes::widgets
