// The quote ticker on a test frame: the click that offers the default
// groups, the timer steps, the mouse pause and the user file.

#include "quotes/content/ContentStartup.h"
#include "quotes/content/NameStripWidget.h"
#include "quotes/content/ScrollTextWidget.h"
#include "testkit/TempDir.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace quotes::content {
namespace {

// Leaves out the type and colour methods, for which the interface's own defaults serve.
struct ScrollTextWidgetQuote : IContentValues {
    std::string code;
    std::string StockCode() const override { return code; }
    std::string StockName() const override { return code == "601988.SH" ? "中国银行" : "中国石化"; }
    bool HasItem() const override { return true; }
    bool HasIntraday() const override { return true; }
    // Every name but NewPrice reads as -0.2, the percent included, and the format adds no percent
    // sign. That is why the last item of a group is expected as "(-0.20)".
    double Number(const std::string& n) const override { return n == "NewPrice" ? 3.5 : -0.2; }
    std::optional<std::string> ColumnFormat(const std::string& n, double v) const override {
        return n == "NewPrice" ? "3.50" : v < 0 ? "-0.20" : "0.20";
    }
    std::string FundCompany(int) const override { return {}; }
    int CurrentYear() const override { return 2025; }
};

// Two hosts are kept because most tests need only the timers, while one compares the pixels of a
// surface. A widget's timer is registered with the host attached when place() runs.
struct Ticker : ::testing::Test {
    widgets::test::TestHost host{400, 100, true};
    widgets::test::TestHost pixels{400, 30, false};
    widgets::test::TestFrame frame;
    testkit::TempDir dir;
    void SetUp() override {
        registerStartupWidgets();
        registerStartupQuoteContent();
        frame.AttachHost(&host);
        ContentHost().ValuesOf = [](const std::string& code) {
            auto q = std::make_unique<ScrollTextWidgetQuote>();
            q->code = code;
            return q;
        };
    }
    void TearDown() override { ContentHost() = {}; }
    TGPScrollText* place() {
        auto* t = new TGPScrollText;
        t->SetID(1);
        t->SetVisible(true);
        // Neither file exists, so the ticker starts without groups and the first click can offer
        // the defaults. The second path is where the user's groups are saved.
        t->SetFiles(dir.path() / "none.xml", dir.path() / "user" / "ScrollText.xml");
        frame.AddGraphics(t);
        t->SetControlRect({0, 0, 400, 30}, false);
        t->OnInitialize();
        t->OnFirstShow();
        return t;
    }
};

TEST_F(Ticker, AClickOffersTheDefaultGroupsOnceAndTheLineScrolls) {
    TGPScrollText* t = place();
    ASSERT_EQ(host.timers.size(), 1u);
    EXPECT_EQ(host.timers.begin()->second, 30u);
    EXPECT_TRUE(t->Model().m_lstUserItems.empty());
    gfx::Point in{10, 10};
    t->OnLButtonDown(0, in);
    // The order list is asserted first, since the at() below throws if the group is missing.
    ASSERT_EQ(t->Model().m_lstOrders, (std::vector<std::string>{"601988.SH", "601989.SH"}));
    const auto& items = t->Model().m_lstUserItems.at("601988.SH").Items;
    EXPECT_EQ(items[0].DisValue, "中国银行");
    EXPECT_EQ(items[1].DisValue, "3.50");
    EXPECT_EQ(items[2].DisValue, "-0.20");
    EXPECT_EQ(items[3].DisValue, "(-0.20)");
    t->OnLButtonDown(0, in);
    EXPECT_EQ(t->Model().m_lstUserItems.size(), 2u);

    // Still inside the 30 pixel high widget but under the text line, so the line keeps running.
    gfx::Point below{10, 25};
    t->OnMouseMove(0, below);
    // Taken after the second click, which added nothing, so the reference to the items still
    // holds.
    const int left = items[0].Rect.left;
    frame.WMTimer(host.timers.begin()->first);
    EXPECT_EQ(items[0].Rect.left, left - 1);
    gfx::Point onLine{10, 10};
    t->OnMouseMove(0, onLine);
    // The timer goes on firing during the pause; the step itself leaves the items where they are.
    frame.WMTimer(host.timers.begin()->first);
    EXPECT_EQ(items[0].Rect.left, left - 1);
}

// The line is painted into the widget's cached picture: each timer step
// must reach the screen, not only the first paint.
TEST_F(Ticker, EveryStepReachesTheScreen) {
    // Swaps the host before place(), so that the timer is found in pixels.timers and the paint
    // lands on a surface that can be read.
    frame.AttachHost(&pixels);
    TGPScrollText* t = place();
    gfx::Point in{10, 10}, below{10, 25};
    t->OnLButtonDown(0, in);
    t->OnMouseMove(0, below);
    frame.UpdateWindow();
    const auto shot = [&] {
        // Copies the pixels, because the next paint changes the same surface and a mere pointer
        // would compare it with itself.
        return std::vector<std::uint32_t>(pixels.Surface()->bits(), pixels.Surface()->bits() + 400 * 30);
    };
    for (int step = 0; step < 2; ++step) {
        const auto before = shot();
        frame.WMTimer(pixels.timers.begin()->first);
        frame.UpdateWindow();
        EXPECT_NE(shot(), before) << "step " << step;
    }
}

// A long line draws only what lies on it: every item of the line, in order,
// and none of those scrolled off or still to come.
TEST_F(Ticker, APaintDrawsOnlyTheItemsOnTheLine) {
    TGPScrollText* t = place();
    gfx::Point below{10, 25};
    t->OnMouseMove(0, below);
    // Added one at a time while the line runs, each measured at its step.
    for (int g = 0; g < 30; ++g) {
        // Gives the codes 600010.SH to 600039.SH, enough groups to run well past the 400 pixel
        // width.
        t->AddAGroup("6000" + std::to_string(10 + g) + ".SH");
        frame.WMTimer(host.timers.begin()->first);
    }
    for (int i = 0; i < 50; ++i)
        frame.WMTimer(host.timers.begin()->first);
    std::vector<std::string> onLine;
    std::size_t all = 0;
    for (const std::string& code : t->Model().m_lstOrders)
        for (const TScrollTextItem& item : t->Model().Shown().at(code).Items) {
            all += item.DisValue.empty() ? 0 : 1;
            // An item counts as soon as one of its pixels lies within 0 to 400; one that ends at 0
            // or starts at 400 is off the line.
            if (!item.DisValue.empty() && item.Rect.right > 0 && item.Rect.left < 400)
                onLine.push_back(item.DisValue);
        }
    ASSERT_FALSE(onLine.empty());
    // Without items both on and off the line the final comparison would prove nothing.
    ASSERT_LT(onLine.size(), all);
    gfx::RecordingCanvas dc(400, 30);
    gfx::Rect rc{0, 0, 400, 30}, inv = rc;
    t->PaintBkgnd(dc, rc, inv);
    EXPECT_EQ(dc.texts(), onLine);
}

TEST_F(Ticker, TheUserGroupsAreSavedWhenTheTickerGoes) {
    TGPScrollText* t = place();
    gfx::Point in{10, 10};
    t->OnLButtonDown(0, in);
    // Changes the model directly and calls no save, so the constant can reach the file only
    // through the widget's end.
    t->Model().m_lstUserItems.at("601989.SH").Items.push_back({ST_CONST, "石化", {}, {}});
    // The file is written during this call, so it is read only afterwards, and t must not be used
    // any more.
    frame.RemoveGraphics(t->ID());  // frees it
    ScrollGroups read;
    std::vector<std::string> orders;
    ASSERT_TRUE(LoadScrollGroups(dir.path() / "user" / "ScrollText.xml", read, &orders));
    EXPECT_EQ(orders.size(), 2u);
    EXPECT_EQ(read.at("601989.SH").Items.back().ItemType, ST_CONST);
    EXPECT_EQ(read.at("601989.SH").Items.back().ItemValue, "石化");
}

}  // namespace
}  // namespace quotes::content
