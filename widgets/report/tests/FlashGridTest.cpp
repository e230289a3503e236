// The flashing grids: the flash steps on the frame's timer, and the row flow
// of the multi-column grids.

#include "widgets/report/UGPReportFlash.h"
#include "widgets/report/tests/ReportTestKit.h"

#include <gtest/gtest.h>

#include <map>

namespace widgets::test {
namespace {

// A cell's mark n shows entry n - 1, so 3 gives 0xC80000 and 1 gives 0x600000.
const std::vector<gfx::Color> kLevels{0x600000, 0x800000, 0xC80000};

// Gives an empty grid its columns, with IDs running from 0 as InsertColumn demands, then appends
// the rows under the update lock.
template <class G>
void fillGrid(G* grid, int rows, int cols = 2) {
    for (int c = 0; c < cols; ++c)
        grid->InsertColumn(c, c, "c", 1, 40, 0, "", false, nullptr, false, false, false);
    grid->LockUpdate();
    for (int r = 0; r < rows; ++r)
        grid->AppendItem()->lParam = r;
    grid->UnlockUpdate(true);
}

TEST(FlashGrid, AMarkedCellStepsDownTheColoursThenBackEveryTick) {
    OwnerFixture fx(300, 200, true);
    auto* grid = new TGPHighlightReportControl(fx.owner);
    grid->SetRect({0, 0, 300, 200});
    grid->m_aHighlight = kLevels;
    fillGrid(grid, 3);
    ASSERT_NE(grid->FlashTimerID(), 0u);
    EXPECT_EQ(fx.host.timers[grid->FlashTimerID()], kFlashIntervalMs);
    grid->GetItem(1, 0)->wParam = 3;
    grid->GetItem(2, 1)->crBkgnd = 0x123456;  // the owner's own colour: gone at the next tick
    std::vector<gfx::Color> seen;
    // Three ticks use up the mark 3, one colour each, and the fourth puts the background back to
    // 0.
    for (int tick = 0; tick < 4; ++tick) {
        fx.frame.WMTimer(grid->FlashTimerID());
        seen.push_back(grid->GetItem(1, 0)->crBkgnd);
        EXPECT_EQ(grid->GetItem(2, 1)->crBkgnd, 0u);
    }
    EXPECT_EQ(seen, (std::vector<gfx::Color>{0xC80000, 0x800000, 0x600000, 0}));

    // A mark beyond the colours shows the row's background, never a stray read.
    grid->GetItem(0, 0)->wParam = 9;
    fx.frame.WMTimer(grid->FlashTimerID());
    EXPECT_EQ(grid->GetItem(0, 0)->crBkgnd, 0u);

    // Frozen while the frame's update lock is set.
    grid->GetItem(1, 0)->wParam = 2;
    // The mark is checked here and not the colour: it must still be 2, which shows that the step
    // was held back and not merely left unpainted.
    fx.frame.SetLockUpdate(true);
    fx.frame.WMTimer(grid->FlashTimerID());
    EXPECT_EQ(grid->GetItem(1, 0)->wParam, 2u);
}

TEST(FlashGrid, MultiColumnGridsKeepSteppingUnderTheLockAndCoverEveryRowBelowTheFirstShown) {
    OwnerFixture fx(300, 100, true);
    auto* grid = new TGPMultiColReportControl(fx.owner);
    grid->SetShowHeader(false);
    grid->SetRect({0, 0, 300, 100});
    grid->m_aHighlight = kLevels;
    fillGrid(grid, 20);
    // At 25 a row, four rows fit the height of 100. Even four groups would show just rows 0 to 15,
    // so rows 18 and 19 step while out of view.
    grid->GetItem(19, 1)->wParam = 1;
    grid->GetRow(18)->bSubTitle = true;
    grid->GetItem(18, 0)->wParam = 1;
    // The same lock that freezes the plain highlight grid in the test before.
    fx.frame.SetLockUpdate(true);
    fx.frame.WMTimer(grid->FlashTimerID());
    EXPECT_EQ(grid->GetItem(19, 1)->crBkgnd, 0x600000u);
    EXPECT_EQ(grid->GetItem(18, 0)->crBkgnd, 0x600000u);
}

TEST(FlashGrid, GroupCountsAndStepsFollowTheWidth) {
    struct Case {
        bool ex;
        // A divider of -1 marks a single group, where there is no second one to measure.
        int width, groups, step, divider;
    };
    // The plain grid's step is width / groups - 5, as in 500 / 2 - 5 = 245, with the divider 3
    // further on. The Ex grid's is (width + 11) / groups, as in 560 / 2 = 280, with the divider at
    // the step itself. 549 and 548 lie on either side of its change to one group.
    for (const Case& c : {Case{false, 500, 2, 245, 248}, Case{false, 700, 4, 170, 173}, Case{false, 90, 1, 85, -1},
                          Case{true, 549, 2, 280, 280}, Case{true, 548, 1, 559, -1}}) {
        OwnerFixture fx(800, 100, true);
        TGPMultiColReportControl* grid =
            c.ex ? new TGPMultiColReportControlEx(fx.owner) : new TGPMultiColReportControl(fx.owner);
        grid->SetRect({0, 0, c.width, 100});
        EXPECT_EQ(grid->ColCount(), c.groups) << c.width;
        EXPECT_EQ(grid->PerColWidth(), c.step) << c.width;
        if (c.divider >= 0) {
            EXPECT_EQ(grid->DividerX(1), c.divider) << c.width;
        }
    }
}

// Logs where each row's cells of column 0 were drawn.
class FlowGrid : public TGPMultiColReportControl {
public:
    using TGPMultiColReportControl::TGPMultiColReportControl;
    // Notes the corner before the base class gets rc, which it could change. A row drawn again
    // overwrites its entry, so the last place counts.
    void DrawItem(gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int row, int order, PGridColumn col) override {
        if (col->dwID == 0)
            at[row] = rc.topLeft();
        TGPMultiColReportControl::DrawItem(dc, rc, item, row, order, col);
    }
    // Reading a missing row with [] adds it, so check the size before looking up single rows.
    std::map<int, gfx::Point> at;
};

struct Flow : ::testing::Test {
    OwnerFixture fx{616, 250, true};
    FlowGrid* grid = new FlowGrid(fx.owner);
    TGPVertScrollBar* vbar = new TGPVertScrollBar(fx.owner);
    void SetUp() override {
        grid->SetShowHeader(false);
        grid->SetRect({0, 0, 600, 250});  // 3 groups of 10 rows
        vbar->SetRect({600, 0, 616, 250});
        grid->AssociateVScroll(vbar);
    }
};

TEST_F(Flow, RowsFlowThroughTheGroupsAndOneStepShiftsEveryGroup) {
    fillGrid(grid, 45);
    // The other two groups already show 20 rows, so the bar covers 45 - 20 = 25. With a page of 10
    // its last position is 15, which shows rows 15 to 44.
    EXPECT_EQ(vbar->Range(), 25);
    EXPECT_EQ(vbar->Page(), 10);
    vbar->SetPos(15);
    vbar->RecalcScroll(false);
    fx.PaintAll();
    EXPECT_EQ(grid->at.size(), 30u);
    EXPECT_EQ(grid->at.begin()->first, 15);
    EXPECT_EQ(grid->at[15], (gfx::Point{0, 0}));
    EXPECT_EQ(grid->at[24], (gfx::Point{0, 225}));
    EXPECT_EQ(grid->at[25], (gfx::Point{200, 0}));
    EXPECT_EQ(grid->at[35], (gfx::Point{400, 0}));
    EXPECT_EQ(grid->at[44], (gfx::Point{400, 225}));

    // A click in the second group maps to the first group's row at that height.
    gfx::Point p{250, 60};
    grid->OnLButtonDown(MK_LBUTTON, p);
    grid->OnLButtonUp(0, p);
    // 60 / 25 is 2, so the selection is 15 + 2 = 17, although row 27 is the one drawn at that
    // point.
    EXPECT_EQ(grid->CurSel(), 17);
}

TEST_F(Flow, FewRowsDoNotScrollAndLockedColumnsAreNotShown) {
    grid->FLockedCol = 1;
    fillGrid(grid, 25);
    // 25 - 20 would give 5, but the range doesn't fall below the page of 10, so there is nothing
    // to scroll.
    EXPECT_EQ(vbar->Range(), 10);
    fx.PaintAll();
    EXPECT_TRUE(grid->at.empty());  // column 0 is locked away
    grid->FLockedCol = 0;
    // Setting FLockedCol alone doesn't move the columns; their places are worked out again before
    // the repaint.
    grid->RecalcColumnsLeft();
    grid->Refresh();
    EXPECT_EQ(grid->at.size(), 25u);
    // Row 24 is the fifth of the third group: 4 * 25 = 100 down.
    EXPECT_EQ(grid->at[24], (gfx::Point{400, 100}));
}

TEST_F(Flow, ATinyControlDrawsOnlyItsBackground) {
    fillGrid(grid, 5);
    // Lower than one row of 25, so no whole row fits a group. The log is never cleared, so the
    // fill before it must not have drawn any row either.
    grid->SetRect({0, 0, 600, 10});
    fx.PaintAll();
    EXPECT_TRUE(grid->at.empty());
}

}  // namespace
}  // namespace widgets::test
