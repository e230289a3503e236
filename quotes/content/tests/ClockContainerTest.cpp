// The global clock container: its clocks and cities, the count keys and
// the zoom.

#include "quotes/content/ClockContainer.h"
#include "quotes/content/ClockWidgets.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/report/UGPComboBox.h"

#include <gtest/gtest.h>

namespace quotes::content {
namespace {

// Puts one visible container of 500 x 120 on a test frame. The startup widgets are registered
// before it is created, and OnFirstShow comes last, after the size is set.
struct Container : ::testing::Test {
    widgets::test::TestHost host{500, 120, true};
    widgets::test::TestFrame frame;
    TGPGlobalClockContainer* c = nullptr;
    void SetUp() override {
        registerStartupWidgets();
        frame.AttachHost(&host);
        c = new TGPGlobalClockContainer;
        c->SetID(1);
        c->SetVisible(true);
        frame.AddGraphics(c);
        c->SetControlRect({0, 0, 500, 120}, false);
        c->OnFirstShow();
    }
};

TEST_F(Container, NineClocksFiveShownOnTheirCities) {
    ASSERT_EQ(c->ClockContainers().size(), 9u);
    // There are seven default cities for nine clocks, so clocks 7 and 8 fall back to the first
    // city.
    EXPECT_EQ(c->ShowCitys(), "北京,东京,芝加哥,纽约,伦敦,法兰克福,孟买,北京,北京");
    EXPECT_EQ(c->ClockAt(2)->ShowCityName(), "芝加哥");
    EXPECT_EQ(c->ClockAt(0)->Caption(), "世界时钟0");
    const auto shown = [&] {
        int n = 0;
        for (auto* box : c->ClockContainers())
            n += box->SelfVisible() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 5);
    c->OnKeyDown(40, 0);
    EXPECT_EQ(shown(), 6);
    EXPECT_EQ(c->ClockAt(5)->ShowCityName(), "法兰克福");
    // Five more presses from 6 would give 11; the count stops at 9.
    for (int i = 0; i < 5; ++i)
        c->OnKeyDown(40, 0);
    EXPECT_EQ(c->CurClockCount(), 9);
    c->SetCurClockCount(1);
    // At one clock the Up key changes nothing and returns false.
    EXPECT_FALSE(c->OnKeyDown(38, 0));
    EXPECT_EQ(c->CurClockCount(), 1);

    // Choosing a city in a box sets its clock.
    widgets::TGPComBoBox* box = c->BoxAt(1);
    box->Box()->OnSelItem(box->Box()->Items()[4]);
    EXPECT_EQ(c->ClockAt(1)->ShowCityName(), "伦敦");
    EXPECT_EQ(box->OutText(), "伦敦");
}

TEST_F(Container, TheZoomKeepsTheDigitsWithinBounds) {
    EXPECT_EQ(c->ChangeRateString(), "1");
    // The first size change fixes the base width at 500 / 5 = 100, so the scale is 1 and the
    // digits are 24 high.
    c->OnSizeChange();
    EXPECT_EQ(c->ClockAt(0)->FontHeight(), 24);
    EXPECT_FALSE(c->OnMouseWheel(true));  // without Ctrl
    c->CtrlKeyState = [] { return true; };
    // From 24, steps of 1.1 reach 500 after 32 turns, so 60 turns prove the upper bound holds.
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(c->OnMouseWheel(true));
    EXPECT_EQ(c->ClockAt(0)->FontHeight(), 500);
    // Going down from 500, steps of 0.9 reach 12 after 36 turns; the rest must leave it there.
    for (int i = 0; i < 80; ++i)
        c->OnMouseWheel(false);
    EXPECT_EQ(c->ClockAt(0)->FontHeight(), 12);
}

}  // namespace
}  // namespace quotes::content
