// The world clock line and the global clock on a test frame, with the
// real world-clock service.

#include "hqcalc/QuoteValues.h"
#include "platform/gfx/RecordingCanvas.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "quotes/content/ClockWidgets.h"
#include "quotes/content/ContentStartup.h"
#include "testkit/TempDir.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quotes::content {
namespace {

// Server time stands still at noon, eight hours ahead of GMT, so each expected time below is a
// plain offset sum.
struct FixedClock : quotedata::IQuoteClock {
    TDateTime Now() override { return hqcalc::EncodeDateTimeParts(2025, 1, 15, 12, 0, 0); }
    std::int32_t StandardOffsetHours() override { return 8; }
};

// The real service on a map file written to a temporary directory. The file has to exist before
// LoadStockTypeMap reads it, and it knows just these four cities.
struct Service {
    testkit::TempDir dir;
    ZrPtr<quotedata::TZrHQStockTypeManagerImpl> clock{
        new quotedata::TZrHQStockTypeManagerImpl(std::make_shared<FixedClock>(), nullptr)};
    Service() {
        std::ofstream(dir.path() / "StockTypeMap.xml") << R"(<map><worldclock><city city="北京" gmt="8"/>
               <city city="东京" gmt="9"/><city city="纽约" gmt="-5"/><city city="伦敦" gmt="0"/></worldclock></map>)";
        clock->LoadStockTypeMap(dir.path() / "StockTypeMap.xml");
    }
};

// Replaces a clock widget's service and time source through its virtual getters, so the tests run
// the widget's own code on a fixed noon. The service starts as null and is not owned here.
template <class Base>
struct Fixed : Base {
    quotedata::IZrWorldClock* service = nullptr;
    quotedata::IZrWorldClock* WorldClock() const override { return service; }
    TDateTime Now() const override { return hqcalc::EncodeDateTimeParts(2025, 1, 15, 12, 0, 0); }
};

struct Clocks : ::testing::Test {
    widgets::test::TestHost host{300, 200, true};
    widgets::test::TestFrame frame;
    Service service;
    void SetUp() override {
        registerStartupWidgets();
        registerStartupQuoteContent();
        frame.AttachHost(&host);
    }
    template <class W>
    W* place(W* w, const gfx::Rect& rc) {
        // The service is set before the widget joins the frame, so a call from the frame already
        // finds it.
        w->service = service.clock.get();
        w->SetID(1);
        w->SetVisible(true);
        frame.AddGraphics(w);
        w->SetControlRect(rc, false);
        return w;
    }
    // Paints the widget on a recording canvas and returns the texts of one kind of operation in
    // drawing order. The canvas reaches to the rectangle's right and bottom edges, and the invalid
    // area is a separate copy of it.
    static std::vector<std::string> Texts(widgets::THQBaseWidget& w, gfx::Rect rc, gfx::OpKind kind) {
        gfx::RecordingCanvas dc(rc.right, rc.bottom);
        gfx::Rect inv = rc;
        w.PaintBkgnd(dc, rc, inv);
        std::vector<std::string> out;
        for (const gfx::RecordedOp& op : dc.ops())
            if (op.kind == kind)
                out.push_back(op.text);
        return out;
    }
};

TEST_F(Clocks, TheWorldClockShowsItsCityEachSecond) {
    auto* c = place(new Fixed<TGPWorldClock>, {0, 0, 200, 20});
    c->SetCityName("东京");
    c->SetCaption("东京");
    c->OnInitialize();
    // The base city defaults to "Beijing", here known only as "北京".
    EXPECT_EQ(c->TimeText(), "13:00:00");
    ASSERT_EQ(host.timers.size(), 1u);
    // The timer map holds the interval in milliseconds under the timer's id.
    EXPECT_EQ(host.timers.begin()->second, 1000u);
    c->SetCityName("纽约");
    // The new city shows up through the timer step. New York is 13 hours behind the server, so
    // noon becomes 23:00 of the day before, and the text carries no date.
    frame.WMTimer(host.timers.begin()->first);
    EXPECT_EQ(c->TimeText(), "23:00:00");
    EXPECT_EQ(Texts(*c, {0, 0, 200, 20}, gfx::OpKind::TextOut), (std::vector<std::string>{"东京", " 23:00:00"}));
    // Its own city: the server time unchanged; an unknown one counts as GMT.
    c->SetCityName("北京");
    c->OnDataUpdate(true);
    EXPECT_EQ(c->TimeText(), "12:00:00");
    c->SetCityName("火星");
    c->OnDataUpdate(true);
    // Noon at offset 8 less eight hours is 04:00.
    EXPECT_EQ(c->TimeText(), "04:00:00");
    c->service = nullptr;  // no service: no time
    c->OnDataUpdate(true);
    EXPECT_EQ(c->TimeText(), "");
}

TEST_F(Clocks, TheGlobalClockClampsItsDigitsAndRunsWhileVisible) {
    auto* g = place(new Fixed<TGPGlobalClock>, {0, 0, 200, 60});
    // The height is set before OnInitialize, which must build its font from the clamped 12 and not
    // from 5.
    g->SetFontHeight(5);
    EXPECT_EQ(g->FontHeight(), 12);
    g->OnInitialize();
    // The weight follows the digit height: bold at 12, normal at 500 further down.
    EXPECT_EQ(g->TextFont().weight, 700);
    ASSERT_EQ(host.timers.size(), 1u);
    // This clock ticks every 100 ms, ten times as often as the clock line.
    EXPECT_EQ(host.timers.begin()->second, 100u);
    g->SetShowCityName("东京");
    // Setting the city refreshes the time at once, without a timer step.
    EXPECT_EQ(g->ShowTime(), "13:00:00");
    g->SetFontHeight(1000);
    EXPECT_EQ(g->FontHeight(), 500);
    EXPECT_EQ(g->TextFont().weight, 400);
    EXPECT_EQ(Texts(*g, {0, 0, 200, 60}, gfx::OpKind::DrawText), (std::vector<std::string>{"13:00:00"}));
    g->SetVisible(false);
    // Hiding has to release the timer, otherwise an invisible clock would go on ticking.
    g->OnChangeVisible(true);
    EXPECT_TRUE(host.timers.empty());

    // The test owns the widgets the registry creates. The cast gives null if the tag leads to
    // another class, while the line clock is checked by its type number.
    std::unique_ptr<widgets::THQBaseWidget> byTag(widgets::WidgetRegistry().CreateWidgetByTag("GLOBALCLOCK"));
    EXPECT_NE(dynamic_cast<TGPGlobalClock*>(byTag.get()), nullptr);
    std::unique_ptr<widgets::THQBaseWidget> line(widgets::WidgetRegistry().CreateWidgetByTag("WORLDCLOCK"));
    EXPECT_EQ(line->GetWidgetType(), 10111);
}

}  // namespace
}  // namespace quotes::content
