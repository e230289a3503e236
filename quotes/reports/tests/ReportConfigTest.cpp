// The column chooser's lists and the widget timer.

#include "quotes/reports/ReportConfigModel.h"
#include "quotes/reports/ZrTimer.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include <gtest/gtest.h>

namespace quotes::reports {
namespace {

using quotedata::reports::stDefShow;
using quotedata::reports::stNoShow;
using quotedata::reports::stShow;
using quotedata::reports::TzrReportShowType;

// The "c" in front of the caption keeps caption checks apart from GetShowColumns, which returns
// names.
std::shared_ptr<quotedata::reports::TZrReportFieldInfo> Col(const char* name, TzrReportShowType state) {
    auto f = std::make_shared<quotedata::reports::TZrReportFieldInfo>();
    f->Name = name;
    f->Caption = std::string("c") + name;
    f->ShowState = state;
    return f;
}

struct Chooser : ::testing::Test {
    void SetUp() override {
        // The default: fixed Code, shown A and B, optional C and D. The user
        // shows B, D and A in that order.
        def = {Col("Code", stDefShow), Col("A", stShow), Col("B", stShow), Col("C", stNoShow), Col("D", stNoShow)};
        // The indices give Code, B, D, A. D is listed although its state is stNoShow, so the
        // current list and not the state decides which side a column is on.
        cur = {def[0], def[2], def[4], def[1]};
        model.SetIndexItems(&def, &cur);
    }
    // Old marks are cleared first, so the given rows are the whole selection. Each row must exist
    // in Right().
    void Select(std::initializer_list<int> rows) {
        for (auto& e : model.Right())
            e.Selected = false;
        for (int r : rows)
            model.Right()[r].Selected = true;
    }
    // The model is given the addresses of these lists. They are declared before it and so are
    // destroyed after it.
    TFieldList def, cur;
    TReportConfigModel model;
};

TEST_F(Chooser, FixedColumnsNeverShowAndAlwaysLead) {
    EXPECT_EQ(model.RightCaptions(), (std::vector<std::string>{"cB", "cD", "cA"}));
    EXPECT_EQ(model.LeftCaptions(), (std::vector<std::string>{"cC"}));
    EXPECT_EQ(model.GetShowColumns(), "Code,B,D,A");
    model.DelAll();
    EXPECT_EQ(model.GetShowColumns(), "Code");
    model.SelAll();
    // DelAll put B, D and A behind C on the left, and SelAll moves that order across unchanged. C
    // therefore leads, where it was missing before.
    EXPECT_EQ(model.RightCaptions(), (std::vector<std::string>{"cC", "cB", "cD", "cA"}));
    model.ResumeDefIndex();
    // Resuming goes by the default list: A and B are marked stShow there and return in its order,
    // while C and D go left.
    EXPECT_EQ(model.RightCaptions(), (std::vector<std::string>{"cA", "cB"}));
    EXPECT_EQ(model.LeftCaptions(), (std::vector<std::string>{"cC", "cD"}));
}

TEST_F(Chooser, MovesUpAndDownStopAtTheEnds) {
    struct Case {
        bool up;
        std::initializer_list<int> selected;
        std::vector<std::string> after;
    } cases[] = {
        {true, {0}, {"cB", "cD", "cA"}},                                       // "^" on the first changes nothing
        {true, {2}, {"cB", "cA", "cD"}},  {true, {0, 2}, {"cB", "cD", "cA"}},  // stops at the first already at the top
        {false, {2}, {"cB", "cD", "cA"}}, {false, {0}, {"cD", "cB", "cA"}},
    };
    for (const Case& c : cases) {
        // Each case starts again from cB, cD, cA with nothing selected. Without this, a case would
        // work on the order the one before it left.
        SetUp();
        Select(c.selected);
        c.up ? model.Up() : model.Down();
        EXPECT_EQ(model.RightCaptions(), c.after);
    }
    // Two selected entries apart both move up by one.
    cur = {def[1], def[2], def[3], def[4]};
    // All four optional columns are now shown, as cA, cB, cC, cD, and the left side is empty. Rows
    // 1 and 3 are cB and cD, so cB passes cA and cD passes cC.
    model.SetIndexItems(&def, &cur);
    Select({1, 3});
    model.Up();
    EXPECT_EQ(model.RightCaptions(), (std::vector<std::string>{"cB", "cA", "cD", "cC"}));
    // With none selected "^" selects the last, "V" the first.
    Select({});
    model.Up();
    EXPECT_TRUE(model.Right().back().Selected);
    Select({});
    model.Down();
    EXPECT_TRUE(model.Right().front().Selected);
    // Moving selected entries across.
    Select({1, 2});
    // Up and Down without a selection moved nothing, so the order is still cB, cA, cD, cC and rows
    // 1 and 2 are cA and cD.
    model.Del();
    EXPECT_EQ(model.RightCaptions(), (std::vector<std::string>{"cB", "cC"}));
    EXPECT_EQ(model.LeftCaptions(), (std::vector<std::string>{"cA", "cD"}));
}

TEST(ZrTimer, RunsOnTheOwnersFrameAndOnlyWithAnIntervalAndAHandler) {
    ::widgets::test::TestHost host(100, 100, true);
    ::widgets::test::TestFrame frame;
    // The timer reaches the host through its owner's frame, so the host is attached and the owner
    // added before the timer is made.
    frame.AttachHost(&host);
    auto* owner = new ::widgets::test::Probe(1);
    frame.AddGraphics(owner);
    int ticks = 0;
    {
        // The inner block ends the timer's life before the last check, which looks at what its
        // destructor leaves in the host.
        TZrTimer timer(owner);
        EXPECT_FALSE(timer.Running());  // no handler yet
        timer.SetOnTimer([&] { ++ticks; });
        // These two must hold before going on, because the lines below read the first entry of the
        // host's map.
        ASSERT_TRUE(timer.Running());
        ASSERT_EQ(host.timers.size(), 1u);
        // No interval was set, so 1000 is the timer's default.
        EXPECT_EQ(host.timers.begin()->second, 1000u);
        const std::uint32_t id = host.timers.begin()->first;
        frame.WMTimer(id);
        EXPECT_EQ(ticks, 1);
        timer.SetInterval(1000);  // the same value: nothing changes
        EXPECT_EQ(host.timers.begin()->first, id);
        // An interval of zero stops the timer and removes it from the host, but leaves it enabled
        // with its handler, so the 50 below is enough to start it again.
        timer.SetInterval(0);
        EXPECT_FALSE(timer.Running());
        EXPECT_TRUE(host.timers.empty());
        timer.SetInterval(50);
        timer.SetEnabled(false);
        EXPECT_TRUE(host.timers.empty());
        // Disabling kept the interval, so the timer comes back with 50.
        timer.SetEnabled(true);
        EXPECT_EQ(host.timers.begin()->second, 50u);
        timer.SetOnTimer([] { throw std::runtime_error("handler fails"); });
        // The id is read afresh, since the timer was stopped and started since the first one was
        // taken. An exception that got out of WMTimer would fail the test.
        frame.WMTimer(host.timers.begin()->first);  // logged, not thrown
    }
    // The timer was still running when the block ended, so its destructor has to remove it.
    // Otherwise the host could later fire a timer whose object is gone.
    EXPECT_TRUE(host.timers.empty());
}

}  // namespace
}  // namespace quotes::reports
