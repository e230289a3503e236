// The hint box: its size, and how it goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "bond/base/ui/uZrB1Hint.h"
#include "testkit/WaitFor.h"

namespace {

using bond::base::ui::TZrB1HintWindow;

// Events are pumped before each look because the box's timers fire only from the event loop;
// without that a wait for hiding would not see them run.
bool eventually(const std::function<bool()>& ACondition) {
    return testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return ACondition();
    });
}

// The member under plays the control beneath the mouse: the box asks for it through
// ControlAtCursor, so a test moves the mouse by assigning under.
struct Hint : ::testing::Test {
    QWidget owner, target, other;
    TZrB1HintWindow* box = new TZrB1HintWindow(&owner);
    QWidget* under = &target;
    void SetUp() override {
        box->SetTarget(&target);
        box->ControlAtCursor = [this] { return under; };
    }
};

TEST_F(Hint, TheBoxTakesTheLongestLine) {
    const std::string hint = "0123456789\n0123456789012345678901234\n01234";
    const QSize size = box->HintSize(hint);
    const QFontMetrics m(box->font());
    // The second line, the longest of the three, alone sets the width, while all three count for
    // the height.
    EXPECT_EQ(size.width(), m.horizontalAdvance(QStringLiteral("0123456789012345678901234")) + 25);
    EXPECT_EQ(size.height(), (m.height() + 1) * 3 - 2);
    box->DoShowHint(hint);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->size(), size);
}

TEST_F(Hint, NoTextOrAnotherControlOnlyHides) {
    box->DoShowHint("x");
    ASSERT_TRUE(box->isVisible());
    box->DoShowHint("");
    EXPECT_FALSE(box->isVisible());
    under = &other;
    // The box is already hidden here, so this shows that a hint for another control does not bring
    // it back or leave a timer running.
    box->DoShowHint("x");
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->HintTimerActive());
}

TEST_F(Hint, ItGoesAfterItsTimeOrOnceTheMouseLeft) {
    box->SetIntervals(80, 20);
    box->DoShowHint("x");
    ASSERT_TRUE(box->isVisible());
    // The mouse is still over the target, so only the first interval, 80, can end the showing.
    EXPECT_TRUE(eventually([this] { return !box->isVisible(); }));
    // Over the target it stays until its time; off it, at the next check.
    box->SetIntervals(60000, 20);
    box->DoShowHint("y");
    QApplication::processEvents();
    EXPECT_TRUE(box->isVisible());
    // 60000 will not run out during the test, so the hiding awaited below can only come from the
    // check made every 20.
    under = nullptr;
    EXPECT_TRUE(eventually([this] { return !box->isVisible(); }));
    EXPECT_FALSE(box->HintTimerActive());
}

}  // namespace
