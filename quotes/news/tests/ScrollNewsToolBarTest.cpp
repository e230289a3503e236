/*
 * Checks that a tab bar built from a comma-separated list follows and switches the sector of the
 * news widget whose ID it is given. The fixture puts both widgets in one frame before initialising
 * the bar; the tests then step through the tabs and compare the bar's name with the widget's
 * sector.
 */
#include <gtest/gtest.h>

#include "quotes/news/UGPNimraScrollNews.h"
#include "quotes/news/uGPScrollNewsToolBar.h"
#include "widgets/frame/tests/FrameTestKit.h"

using namespace quotes::news;

namespace {

struct Fixture {
    explicit Fixture(const std::string& pairedId) {
        // No adapter in this process's context: the widget only records its sector.
        news = new TGPNimraScrollNews();
        news->SetID(5);
        news->SetNewsSector("B");
        bar = new TGPScrollNewsToolBar();
        bar->SetID(6);
        bar->SetItemsText("A,B,C,B");
        bar->SetNimraWidgetID(pairedId);
        frame.AttachHost(&host);
        frame.AddGraphics(news);
        frame.AddGraphics(bar);
        bar->OnInitialize();
        bar->OnInitializeShow();
    }
    // The widgets are removed while the host and frame still exist; members are destroyed only
    // after this body has run.
    ~Fixture() { frame.RemoveAllGraphics(); }
    ::widgets::test::TestHost host{400, 300, true};
    ::widgets::test::TestFrame frame;
    TGPNimraScrollNews* news;
    TGPScrollNewsToolBar* bar;
};

}  // namespace

TEST(ScrollNewsToolBar, ShowsAndSwitchesThePairedWidgetsSector) {
    Fixture f("5");
    EXPECT_EQ(f.bar->Count(), 3);  // the second "B" gives no tab
    EXPECT_EQ(f.bar->CurrentName(), "B");
    EXPECT_EQ(f.bar->BarLeftInterval(), 1);
    f.bar->ShowNext();
    EXPECT_EQ(f.bar->CurrentName(), "C");
    EXPECT_EQ(f.news->NewsSector(), "C");
    f.bar->ShowNext();  // already the last
    EXPECT_EQ(f.bar->CurrentName(), "C");
    f.bar->ShowPrior();
    f.bar->ShowPrior();
    EXPECT_EQ(f.news->NewsSector(), "A");
    f.bar->ShowPrior();  // already the first
    EXPECT_EQ(f.news->NewsSector(), "A");
}

// Without a partner the bar starts with no current tab, yet its own stepping still works: A set by
// hand, then next, gives B.
TEST(ScrollNewsToolBar, AnIdNamingNoWidgetSwitchesNothing) {
    for (const char* id : {"x", "0", "99", ""}) {
        Fixture f(id);
        EXPECT_EQ(f.bar->CurrentName(), "") << id;
        f.bar->SetCurrentName("A");
        f.bar->ShowNext();
        EXPECT_EQ(f.bar->CurrentName(), "B") << id;
        EXPECT_EQ(f.news->NewsSector(), "B") << id;
    }
}
