// Snapping, link groups, keys, menus and the title-bar flash of pad windows.

#include "pad/ui/FreePadBase.h"
#include "pad/ui/SkinControls.h"
#include "pad/ui/Snapping.h"
#include "pad/ui/tests/PadFakes.h"

#include "testkit/Paths.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace pad::ui {
namespace {

using test::FakePanel;
using test::FakeSite;

TEST(Snapping, MovingCatchesEdgesWithinSevenPixels) {
    const gfx::Rect other{100, 100, 300, 300};
    const struct {
        gfx::Rect in;
        gfx::Rect want;
        bool hit;
    } cases[] = {
        // Left edge 7 right of the other's right edge: snaps, size kept.
        {{307, 500, 407, 600}, {300, 500, 400, 600}, true},
        {{308, 500, 408, 600}, {308, 500, 408, 600}, false},
        // Right edge 3 left of the other's left edge.
        {{0, 500, 97, 600}, {3, 500, 100, 600}, true},
        // Both axes at once.
        {{302, 295, 402, 395}, {300, 300, 400, 400}, true},
        // Exactly on an edge counts as a hit (distance 0).
        {{300, 500, 400, 600}, {300, 500, 400, 600}, true},
    };
    for (const auto& c : cases) {
        gfx::Rect r = c.in;
        const gfx::Rect targets[] = {other};
        EXPECT_EQ(SnapMoving(r, targets), c.hit) << c.in.left;
        EXPECT_EQ(r, c.want) << c.in.left;
    }
}

TEST(Snapping, ALaterTargetWinsAgainstTheSnappedRectangle) {
    // The first target pulls the left edge from 305 to 300; the second
    // target's right edge at 296 then catches the snapped left edge.
    const gfx::Rect targets[] = {{100, 0, 300, 50}, {200, 0, 296, 50}};
    gfx::Rect r{305, 500, 405, 600};
    EXPECT_TRUE(SnapMoving(r, targets));
    EXPECT_EQ(r, (gfx::Rect{296, 500, 396, 600}));
}

TEST(Snapping, SizingMovesEdgesOneToSevenPixelsAway) {
    const gfx::Rect targets[] = {{100, 100, 300, 300}};
    const struct {
        gfx::Rect in;
        gfx::Rect want;
        bool hit;
    } cases[] = {
        {{0, 500, 300, 600}, {0, 500, 300, 600}, false},  // on the edge: not moved
        {{0, 500, 299, 600}, {0, 500, 300, 600}, true},   // 1 away: moved
        {{0, 500, 293, 600}, {0, 500, 300, 600}, true},   // 7 away
        {{0, 500, 292, 600}, {0, 500, 292, 600}, false},  // 8 away
        {{0, 500, 293, 600}, {0, 500, 300, 600}, true},
    };
    for (const auto& c : cases) {
        gfx::Rect r = c.in;
        EXPECT_EQ(SnapSizing(r, targets), c.hit) << c.in.right;
        EXPECT_EQ(r, c.want) << c.in.right;
    }
}

class TestPadWindow : public TfrmFreePadBase {
public:
    std::vector<int> ctrlKeys;
    std::vector<std::pair<int, int>> groupChanges;
    std::vector<int> commands;

    using TfrmFreePadBase::CtrlKeyDown;

protected:
    void CtrlKeyDown(int key) override {
        ctrlKeys.push_back(key);
        TfrmFreePadBase::CtrlKeyDown(key);
    }
    void GroupChanged(int oldGroup, int newGroup) override { groupChanges.emplace_back(oldGroup, newGroup); }
    void MenuCommandClick(int tag) override { commands.push_back(tag); }
};

class PadWindows : public ::testing::Test {
protected:
    void SetUp() override {
        TfrmSkinMgr::SetInstance(std::make_unique<TfrmSkinMgr>(testkit::sourceDir() / "etc/HQ/skinstyle.xml"));
    }
    void TearDown() override { TfrmSkinMgr::SetInstance(nullptr); }

    std::unique_ptr<TestPadWindow> window(gfx::Rect r) {
        std::unique_ptr<TestPadWindow> w(TfrmSkinBaseForm::Make<TestPadWindow>());
        w->Site = &site;
        w->FreePadMainHandle = &panel;
        w->Info.FrameName = "FP0003";
        w->GUID = "2";
        w->SetWindowRect(r);
        w->show();
        return w;
    }

    FakeSite site;
    FakePanel panel;
};

TEST_F(PadWindows, DraggingSnapsToOtherWindowsAndWorkAreasOnlyWhenLinked) {
    auto other = window({500, 200, 700, 400});
    auto w = window({900, 600, 1100, 700});
    site.windows = {other.get(), w.get()};
    // Grab the title and drag so the left edge lands 6 right of the other
    // window's right edge (706): it snaps to 700 and keeps its size.
    w->NcLButtonDown(HTCAPTION, {950, 610});
    w->DragTo({950 - 194, 610});
    EXPECT_EQ(w->WindowRect(), (gfx::Rect{700, 600, 900, 700}));
    EXPECT_EQ(w->VirtualRect(), w->WindowRect());
    // The primary monitor's work area ends at 1040: the bottom snaps there.
    w->DragTo({950 - 194, 610 + 336});
    EXPECT_EQ(w->WindowRect(), (gfx::Rect{700, 940, 900, 1040}));
    w->EndDrag();
    site.link = false;
    w->NcLButtonDown(HTCAPTION, {750, 950});
    w->DragTo({756, 950});
    EXPECT_EQ(w->WindowRect(), (gfx::Rect{706, 940, 906, 1040}));
    w->EndDrag();
}

TEST_F(PadWindows, AMaximisedWindowIsNotDraggedByItsTitle) {
    auto w = window({100, 100, 300, 200});
    w->showMaximized();
    w->NcLButtonDown(HTCAPTION, {150, 110});
    EXPECT_FALSE(w->Dragging());
}

TEST_F(PadWindows, GroupChangesMoveTheEntryBetweenGroups) {
    auto w = window({100, 100, 300, 200});
    w->GroupMenuClick(3);
    EXPECT_EQ(site.groups[2], (std::vector<std::string>{"FP0003_2"}));
    EXPECT_EQ(w->GroupID(), 3);
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"1044"}));
    // The same group again: nothing, no message.
    w->GroupMenuClick(3);
    EXPECT_EQ(panel.calls.size(), 1u);
    w->GroupMenuClick(0);
    EXPECT_TRUE(site.groups[2].empty());
    EXPECT_EQ(w->GroupID(), 0);
    EXPECT_EQ(w->groupChanges, (std::vector<std::pair<int, int>>{{0, 3}, {3, 0}}));
    // Without a current page nothing happens.
    site.page = false;
    w->GroupMenuClick(5);
    EXPECT_EQ(w->GroupID(), 0);
}

TEST_F(PadWindows, GroupMenuTicksTheCurrentGroup) {
    auto w = window({100, 100, 300, 200});
    w->SetGroupID(4);
    TSkinPopupMenu* menu = w->BuildGroupMenu();
    EXPECT_TRUE(menu->GroupMenu);
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 11);
    EXPECT_EQ(actions[0]->text(), QString::fromUtf8("设置为 1 组"));
    EXPECT_TRUE(actions[3]->isChecked());
    EXPECT_FALSE(actions[2]->isChecked());
    EXPECT_TRUE(actions[9]->isSeparator());
    EXPECT_EQ(actions[10]->text(), QString::fromUtf8("取消编组"));
    actions[10]->trigger();
    EXPECT_EQ(w->GroupID(), 0);
}

TEST_F(PadWindows, FileMenuDisablesOpenWithoutOtherViews) {
    auto w = window({100, 100, 300, 200});
    site.menu.canSave = false;
    QMenu* file = w->BuildFileMenu();
    const auto actions = file->actions();
    EXPECT_EQ(actions[0]->data().toInt(), 21);
    EXPECT_FALSE(actions[2]->isEnabled());  // "保存" on a clean view
    EXPECT_FALSE(actions[4]->isEnabled());  // "打开": nothing to open
    EXPECT_FALSE(actions[5]->isEnabled());  // "删除"
    site.menu.userViews = {"Mine"};
    site.menu.systemViews = {"Sys"};
    site.menu.recentViews = {"Mine"};
    const auto again = w->BuildFileMenu()->actions();
    EXPECT_TRUE(again[4]->isEnabled());
    EXPECT_EQ(again[4]->menu()->actions().size(), 3);  // user, separator, system
    EXPECT_EQ(again.back()->text(), QString::fromUtf8("Mine"));
    again[0]->trigger();
    EXPECT_EQ(w->commands, (std::vector<int>{21}));
}

TEST_F(PadWindows, CtrlKeysMoveTheCursorAndAHeldKeyBlocksThem) {
    auto w = window({100, 100, 300, 200});
    // Ctrl+2 with the cursor on monitor 0: to 10 right and below monitor 1's corner.
    EXPECT_TRUE(w->FormKeyDown(Qt::Key_2, Qt::ControlModifier));
    EXPECT_EQ(site.cursor, (gfx::Point{1930, 10}));
    // Ctrl+2 again: the cursor is already there, it stays.
    site.cursor = {2500, 500};
    w->FormKeyDown(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(site.cursor, (gfx::Point{2500, 500}));
    // Ctrl+5 with two monitors does nothing.
    w->FormKeyDown(Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(site.cursor, (gfx::Point{2500, 500}));
    // Ctrl+0: the panel, cursor at its horizontal centre, 10 below its top.
    w->FormKeyDown(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(site.cursor, (gfx::Point{250, 60}));
    EXPECT_EQ(panel.calls.back(), "activate");
    // A key held without Ctrl blocks Ctrl+S until it is released.
    w->ctrlKeys.clear();
    w->FormKeyDown(Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(w->FormKeyDown(Qt::Key_S, Qt::ControlModifier));
    EXPECT_TRUE(w->ctrlKeys.empty());
    w->FormKeyUp();
    EXPECT_TRUE(w->FormKeyDown(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(w->ctrlKeys, (std::vector<int>{Qt::Key_S}));
}

TEST_F(PadWindows, CtrlFunctionKeysOpenThePageWithThatShortKey) {
    auto w = window({100, 100, 300, 200});
    site.pages = {{"A", ""}, {"B", "F3"}, {"C", "F3"}};
    EXPECT_TRUE(w->FormKeyDown(Qt::Key_F3, Qt::ControlModifier));
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"1125 B"}));
    EXPECT_FALSE(w->FormKeyDown(Qt::Key_F4, Qt::ControlModifier));
    EXPECT_EQ(panel.calls.size(), 1u);
    // Without the panel the Ctrl commands do nothing.
    w->FreePadMainHandle = nullptr;
    EXPECT_FALSE(w->FormKeyDown(Qt::Key_F3, Qt::ControlModifier));
}

TEST_F(PadWindows, TheFormPreviewsTheKeysOfItsChildrenOnce) {
    auto w = window({100, 100, 300, 200});
    auto* inner = new QWidget(w->ClientArea());
    auto* child = new QWidget(inner);
    child->setFocusPolicy(Qt::StrongFocus);
    inner->show();
    child->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    child->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), child);
    // A plain widget ignores the key, which then travels up to the form:
    // the command runs once all the same.
    QTest::keyClick(child, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w->ctrlKeys, (std::vector<int>{Qt::Key_S}));
    // With the focus on the form itself its own handler takes the key.
    w->setFocus();
    QTest::keyClick(w.get(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(w->ctrlKeys, (std::vector<int>{Qt::Key_S, Qt::Key_H}));
}

TEST_F(PadWindows, FlashStartsAt50MsThenStepsEvery500Ms) {
    auto w = window({100, 100, 300, 200});
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_TRUE(w->ActiveForm());
    w->StartFlash();
    EXPECT_EQ(w->FlashTimer()->interval(), 50);
    EXPECT_TRUE(w->FlashTimer()->isActive());
    std::vector<int> steps;
    for (int i = 0; i < 4; ++i) {
        w->OnActiveTimer();
        EXPECT_EQ(w->FlashTimer()->interval(), 500);
        steps.push_back(w->BorderFlashCount());
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, -1}));
    EXPECT_FALSE(w->FlashTimer()->isActive());
}

TEST_F(PadWindows, FlashStopsAtOnceOnAnInactiveWindow) {
    auto w = window({100, 100, 300, 200});
    auto other = window({400, 100, 600, 200});
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
    ASSERT_FALSE(w->ActiveForm());
    w->StartFlash();
    w->OnActiveTimer();
    EXPECT_EQ(w->BorderFlashCount(), -1);
    EXPECT_FALSE(w->FlashTimer()->isActive());
}

}  // namespace
}  // namespace pad::ui
