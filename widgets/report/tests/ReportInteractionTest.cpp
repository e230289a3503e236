// The report grid under the mouse: hit zones, header-click sorting, column
// resizing and moving, row drags, the wheel and the keyboard moves.

#include "platform/gfx/RecordingCanvas.h"
#include "widgets/report/UGPReport.h"
#include "widgets/report/tests/ReportTestKit.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// Drives the report grid by calling its mouse, wheel and key-move handlers directly, then checks
// row order, selection, column widths, events, drag state and drawn pixels. Most tests fill three
// 60-pixel columns and some rows, then press and release at fixed points. Those points follow from
// the layout: the header lies above y 21, and row r starts at 21 + 25 r while the grid is
// unscrolled. HitTest leaves its result in the grid, where RowHit and ColHit read it. The frame
// and test window in fx hold what a drag shares: the drag record, mouse capture, update lock and
// surface.
struct Interaction : ::testing::Test {
    // Declared first because members are initialised in this order, and the grid and the bar are
    // both built with fx.owner. The 316 pixels are 300 for the grid and 16 for the bar.
    OwnerFixture fx{316, 200, true};
    TGPReportControl* grid = new TGPReportControl(fx.owner);
    TGPVertScrollBar* vbar = new TGPVertScrollBar(fx.owner);
    // Column numbers in the order their click events came, so a test can check which header fired
    // and also that none did.
    std::vector<int> clickedCols;

    void SetUp() override {
        grid->SetRect({0, 0, 300, 200});
        vbar->SetRect({300, 0, 316, 200});
        // The wheel and key tests read the grid's scroll position from vbar->Pos(), which depends
        // on this binding.
        grid->AssociateVScroll(vbar);
        grid->OnClickedColEvent = [this](int nCol, PGridColumn) { clickedCols.push_back(nCol); };
        fx.PaintAll();
    }
    // Columns of 60 pixels: "name" (local, sortable), "value" (sortable by
    // the owner), "note" (not sortable).
    void fill(const std::vector<std::string>& names) {
        // The eighth argument makes a header sortable, and the last one lets the grid order the
        // rows itself. "value" has true and false there, so a click on it changes the sort state
        // and leaves the rows alone.
        grid->InsertColumn(0, 0, "name", 1, 60, 0, "", true, nullptr, false, false, true);
        grid->InsertColumn(1, 1, "value", 1, 60, 0, "", true, nullptr, false, false, false);
        grid->InsertColumn(2, 2, "note", 1, 60, 0, "", false, nullptr, false, false, true);
        for (const std::string& n : names) {
            grid->AppendItem();
            grid->GetItem(grid->Count() - 1, 0)->strText = n;
        }
    }
    // Joins the texts of column 0 from top to bottom, so that one-letter names show the row order
    // as one word.
    std::string order() {
        std::string s;
        for (int r = 0; r < grid->Count(); ++r)
            s += grid->GetItem(r, 0)->strText;
        return s;
    }
    // Press and release at the same point, which is what the grid takes as a click. The release
    // passes 0 because the button is no longer down by then.
    void click(gfx::Point p) {
        grid->OnLButtonDown(MK_LBUTTON, p);
        grid->OnLButtonUp(0, p);
    }
};

TEST_F(Interaction, HeaderClicksSortDescendingAscendingThenNoneWithThreeStates) {
    fill({"b", "d", "a", "c"});
    grid->IsThreeStateSort = true;
    // The start state is set by hand so the first click does not depend on a default. From none,
    // three states run descending, ascending, none.
    grid->SetColSortType(TColSortType::CsNone);
    click({30, 10});
    EXPECT_EQ(order(), "dcba");
    EXPECT_EQ(grid->LastSortCol(), 0);
    EXPECT_EQ(grid->ColSortType(), TColSortType::CsDesc);
    click({30, 10});
    EXPECT_EQ(order(), "abcd");
    EXPECT_EQ(grid->ColSortType(), TColSortType::CsAsc);
    click({30, 10});
    EXPECT_EQ(order(), "abcd");  // the rows stay where they are
    EXPECT_EQ(grid->ColSortType(), TColSortType::CsNone);
    // The third click raises its event too, although it leaves the rows unmoved.
    EXPECT_EQ(clickedCols, (std::vector<int>{0, 0, 0}));

    // Two states: none goes to ascending.
    grid->IsThreeStateSort = false;
    click({30, 10});
    EXPECT_EQ(grid->ColSortType(), TColSortType::CsAsc);
}

TEST_F(Interaction, OtherHeadersOnlyReportTheClickOrDoNothing) {
    fill({"b", "a"});
    click({150, 10});  // not sortable: the state stays, the event comes
    EXPECT_EQ(grid->LastSortCol(), -1);
    EXPECT_EQ(clickedCols, (std::vector<int>{2}));
    click({90, 10});  // the owner sorts: state only
    EXPECT_EQ(grid->LastSortCol(), 1);
    EXPECT_EQ(order(), "ba");
    // A release over another header cell is no click.
    gfx::Point down{30, 10}, up{90, 10};
    // The press is in column 0 and the release in column 1, so the count stays at the two clicks
    // made above.
    grid->OnLButtonDown(MK_LBUTTON, down);
    grid->OnLButtonUp(0, up);
    EXPECT_EQ(clickedCols.size(), 2u);
    // Without header sorting, or without rows, nothing at all.
    grid->SortHeader = false;
    click({30, 10});
    // Switched on again before Clear, so that the lack of rows alone is what stops the last click.
    grid->SortHeader = true;
    grid->Clear();
    click({30, 10});
    EXPECT_EQ(clickedCols.size(), 2u);
}

TEST_F(Interaction, SortingSurvivesAComparisonThatIsNotAnOrder) {
    // A comparison that returns -1 for both (a, b) and (b, a) breaks the ordering that std::sort
    // demands, where the behaviour would be undefined. The grid's own sort has to end and keep its
    // 50 rows in both directions.
    grid->InsertColumn(
        0, 0, "x", 1, 60, 0, "", true, [](const tagGridRow&, const tagGridRow&, std::uint32_t) { return -1; }, false,
        false, true);
    for (int i = 0; i < 50; ++i)
        grid->AppendItem()->lParam = i;
    grid->SortCol(0, true);
    grid->SortCol(0, false);
    EXPECT_EQ(grid->Count(), 50);
}

TEST_F(Interaction, DraggingARightBorderResizesDownToFivePixels) {
    fill({"a"});
    std::vector<int> before, after;
    // The old width handed over is the one at the press, not the one left by the previous move.
    // That is why three moves report 60 each time, against new widths of 40, 10 and 5.
    grid->OnTrackedHeader = [&](int id, PGridColumn, int b, int a) {
        EXPECT_EQ(id, 0);
        before.push_back(b);
        after.push_back(a);
    };
    gfx::Point border{60, 10};
    EXPECT_EQ(grid->HitTest(border, 5), eHitTrackInfo::htTrack);
    grid->OnLButtonDown(MK_LBUTTON, border);
    EXPECT_TRUE(grid->TrackingHeader());
    EXPECT_EQ(fx.host.cursor, TCursor::crSizeWE);
    for (int x : {40, 10}) {
        gfx::Point p{x, 10};
        grid->OnMouseMove(MK_LBUTTON, p);
    }
    // The column starts at 0, so this point asks for a width of 1, which is raised to the minimum
    // of 5.
    gfx::Point far{1, 10};  // 100 pixels left of the border would leave the control
    grid->OnMouseMove(MK_LBUTTON, far);
    grid->OnLButtonUp(0, far);
    EXPECT_FALSE(grid->TrackingHeader());
    EXPECT_EQ(grid->GetColByID(0)->nWidth, 5);
    EXPECT_EQ(before, (std::vector<int>{60, 60, 60}));
    EXPECT_EQ(after, (std::vector<int>{40, 10, 5}));
    // The next column follows the resize: its left edge goes from 60 to 5. Its right border is
    // then at 5 + 60 = 65, the point pressed below.
    EXPECT_EQ(grid->GetColByID(1)->nLeft, 5);

    // Without AllowTrackSize a press starts nothing, but a double-click
    // still reports the border.
    int tracks = 0;
    grid->OnClickedHeaderTrackEvent = [&] { ++tracks; };
    grid->AllowTrackSize = false;
    gfx::Point b2{65, 10};
    grid->OnLButtonDown(MK_LBUTTON, b2);
    EXPECT_FALSE(grid->TrackingHeader());
    grid->OnLButtonUp(0, b2);
    grid->OnLButtonDblClk(MK_LBUTTON, b2);
    EXPECT_EQ(tracks, 1);
}

TEST_F(Interaction, ZonesAndTheLineBetweenHeaderAndRows) {
    fill({"a", "b"});
    // The third row covers y 71 to 95. Being a subtitle, it is hit as a zone of its own and yields
    // no row number.
    auto* sub = grid->AppendItem();
    sub->bSubTitle = true;
    struct Case {
        gfx::Point p;
        eHitTrackInfo h;
        int row, col;
    };
    // Rows are found from y: 50 lies in 46 to 70, which is row 1. At x 250 that row is still hit,
    // but the columns end at 180, so the column is -1. At y 150 the point is below the three rows,
    // which end at 96.
    for (const Case& c :
         {Case{{30, 10}, eHitTrackInfo::htHeader, -1, 0}, Case{{30, 21}, eHitTrackInfo::htOut, -1, -1},
          Case{{30, 30}, eHitTrackInfo::htItem, 0, 0}, Case{{90, 50}, eHitTrackInfo::htItem, 1, 1},
          Case{{250, 50}, eHitTrackInfo::htItem, 1, -1}, Case{{30, 75}, eHitTrackInfo::htSubTitle, -1, 0},
          Case{{30, 150}, eHitTrackInfo::htOut, -1, 0}, Case{{0, 50}, eHitTrackInfo::htOut, -1, -1}}) {
        EXPECT_EQ(grid->HitTest(c.p, 5), c.h) << c.p.x << "," << c.p.y;
        EXPECT_EQ(grid->RowHit(), c.row) << c.p.x << "," << c.p.y;
        // The column is compared for cells and headers alone; the col written in the other cases
        // is not checked.
        if (c.h == eHitTrackInfo::htItem || c.h == eHitTrackInfo::htHeader) {
            EXPECT_EQ(grid->ColHit(), c.col) << c.p.x << "," << c.p.y;
        }
    }
    // Neither the dividing line nor a subtitle can be selected, so both clicks leave the selection
    // empty.
    click({30, 21});
    EXPECT_EQ(grid->CurSel(), -1);
    click({30, 75});
    EXPECT_EQ(grid->CurSel(), -1);
}

TEST_F(Interaction, DropsLandBeforeOrAfterTheRowUnderTheMouse) {
    std::vector<std::string> names;
    for (char c = 'a'; c <= 'l'; ++c)
        names.push_back(std::string(1, c));
    fill(names);
    const gfx::Rect row7 = grid->GetRowRect(7);  // 196 .. 221: below the control, still a place
    int to = 0;
    // The answer is the row that the dropped one will follow. The upper half of row 7 therefore
    // gives 6, the lower half gives 7, and a point far below is held to the last row, 11.
    grid->HitItemInsPos({30, row7.top + 5}, to);
    EXPECT_EQ(to, 6);
    grid->HitItemInsPos({30, row7.bottom - 5}, to);
    EXPECT_EQ(to, 7);
    grid->HitItemInsPos({30, 5000}, to);
    EXPECT_EQ(to, 11);

    // DragItem reads its target the same way: "a" leaves row 0 and lands behind the former row 6,
    // "g".
    grid->DragItem(0, 6);
    EXPECT_EQ(order(), "bcdefgahijkl");
    grid->DragItem(7, -5);  // above the first: to the top
    EXPECT_EQ(order(), "hbcdefgaijkl");
    grid->DragItem(3, 2);  // onto the row just above: no change
    EXPECT_EQ(order(), "hbcdefgaijkl");
    // Twelve rows have the numbers 0 to 11, so 12 and -1 name no source row and 12 is no target.
    // The calls change nothing.
    grid->DragItem(12, 0);
    grid->DragItem(-1, 0);
    grid->DragItem(0, 12);
    EXPECT_EQ(order(), "hbcdefgaijkl");

    // The column ids 0, 1, 2 become 1, 2, 0.
    grid->DragColumn(0, 2);
    EXPECT_EQ(grid->ColumnIDAt(2), 0);
    EXPECT_EQ(grid->ColumnIDAt(0), 1);
    // Positions from outside are checked.
    grid->DragColumn(3, 0);
    grid->DragColumn(0, 3);
    grid->DragColumn(-1, 0);
    grid->DragColumn(0, -2);
    EXPECT_EQ(grid->ColumnIDAt(0), 1);
    EXPECT_EQ(grid->ColumnCount(), 3);
}

TEST_F(Interaction, ARowDraggedWithinTheGridMovesWhereItIsDropped) {
    fill({"a", "b", "c", "d", "e", "f"});
    // A row drag needs all three settings: self-drag mode, three-state sorting and a current state
    // of none.
    grid->SelfDragItemMode = true;
    grid->IsThreeStateSort = true;
    grid->SetColSortType(TColSortType::CsNone);
    int dragged = 0;
    grid->OnItemDraggedEvent = [&] { ++dragged; };
    gfx::Point press{30, 30};  // row 0
    grid->OnLButtonDown(MK_LBUTTON, press);
    gfx::Point move{30, 40};
    grid->OnMouseMove(MK_LBUTTON, move);
    EXPECT_TRUE(grid->EnterDragItemMode());
    EXPECT_EQ(fx.frame.m_varDragData.sender, grid);
    EXPECT_EQ(grid->DragImage().width(), 300);
    // This is y 116. Row 3 covers 96 to 120, so the point is below its middle and "a" is placed
    // after "d".
    gfx::Point drop{30, 21 + 3 * 25 + 20};  // lower half of row 3
    grid->OnMouseMove(MK_LBUTTON, drop);
    grid->OnLButtonUp(0, drop);
    EXPECT_FALSE(grid->EnterDragItemMode());
    EXPECT_EQ(order(), "bcdaef");
    EXPECT_EQ(dragged, 1);
    EXPECT_FALSE(fx.frame.LockUpdate());
}

TEST_F(Interaction, TheDragImageIsDrawnUnderTheMouseAndWhatItCoveredComesBack) {
    fill({"a", "b", "c", "d", "e", "f"});
    grid->SelfDragItemMode = true;
    grid->IsThreeStateSort = true;
    grid->SetColSortType(TColSortType::CsNone);
    // A window surface whose every line has its own colour; one magenta
    // pixel in row 0's band (y 21 to 45) is the image's transparent colour.
    gfx::Bitmap& surface = *fx.host.Surface();
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            surface.setPixel(x, y, gfx::rgb(0, std::uint8_t(y), 0));
    surface.setPixel(5, 25, gfx::rgb(255, 0, 255));
    gfx::Point press{30, 30};  // row 0, 9 below its band's top
    grid->OnLButtonDown(MK_LBUTTON, press);
    gfx::Point move{30, 40};
    grid->OnMouseMove(MK_LBUTTON, move);
    ASSERT_TRUE(grid->EnterDragItemMode());
    // The band shows from y 31: line 36 carries line 26 of the band.
    EXPECT_EQ(surface.pixel(100, 36), gfx::rgb(0, 26, 0));
    EXPECT_EQ(surface.pixel(5, 35), gfx::rgb(0, 35, 0));  // transparent there
    gfx::Point further{30, 100};
    grid->OnMouseMove(MK_LBUTTON, further);
    EXPECT_EQ(surface.pixel(100, 36), gfx::rgb(0, 36, 0));  // put back
    EXPECT_EQ(surface.pixel(100, 96), gfx::rgb(0, 26, 0));
    grid->OnLButtonUp(0, further);
    EXPECT_FALSE(grid->EnterDragItemMode());
    EXPECT_EQ(surface.pixel(100, 96), gfx::rgb(0, 96, 0));
}

TEST_F(Interaction, ATextWiderThanItsCellIsDrawnCondensedNotIntoTheNextCell) {
    fill({"a"});
    const std::string wide = "600000.SH-600000.SH";  // far wider than 60 pixels
    grid->GetItem(0, 0)->strText = wide;
    grid->GetItem(0, 1)->strText = "7";
    gfx::RecordingCanvas dc(316, 200);
    gfx::Rect rc = grid->ControlRect(), inv = rc;
    grid->Draw(dc, rc, inv);
    int seen = 0;
    for (const auto& op : dc.opsOf(gfx::OpKind::TextOut)) {
        if (op.text == wide) {
            ++seen;
            EXPECT_GT(op.state.font.width, 0);  // a narrower copy of the font
        } else if (op.text == "7") {
            EXPECT_EQ(op.state.font.width, 0);  // what fits keeps its font
        }
    }
    // Without this count the test would pass even if the wide text were not drawn at all.
    EXPECT_GT(seen, 0);
}

TEST_F(Interaction, AGridFreedDuringADragLeavesNoDragNamingIt) {
    fill({"a", "b", "c"});
    grid->SelfDragItemMode = true;
    grid->IsThreeStateSort = true;
    grid->SetColSortType(TColSortType::CsNone);
    gfx::Point press{30, 30}, move{30, 60};
    grid->OnLButtonDown(MK_LBUTTON, press);
    grid->OnMouseMove(MK_LBUTTON, move);
    ASSERT_EQ(fx.frame.m_varDragData.sender, grid);
    // Deleted between press and release, while the frame's drag record still points to the grid.
    // Its destruction has to clear that record, give up the capture and release the update lock,
    // since no release of the button will reach it.
    delete grid;
    grid = nullptr;
    EXPECT_EQ(fx.frame.m_varDragData.sender, nullptr);
    EXPECT_FALSE(fx.host.capture);
    EXPECT_FALSE(fx.frame.LockUpdate());
    // The bar it was bound to no longer calls it.
    vbar->LineMove(1);
}

TEST_F(Interaction, ARowDragWaitsForAnUnsortedThreeStateGrid) {
    fill({"a", "b", "c"});
    grid->SelfDragItemMode = true;
    // Each round breaks one condition: first unsorted but with two states, then three states but
    // sorted ascending. The same press and move would otherwise start a drag.
    for (bool threeState : {false, true}) {
        grid->IsThreeStateSort = threeState;
        grid->SetColSortType(threeState ? TColSortType::CsAsc : TColSortType::CsNone);
        gfx::Point press{30, 30}, move{30, 60};
        grid->OnLButtonDown(MK_LBUTTON, press);
        grid->OnMouseMove(MK_LBUTTON, move);
        EXPECT_FALSE(grid->EnterDragItemMode());
        grid->OnLButtonUp(0, move);
    }
}

TEST_F(Interaction, TheWheelMovesThreeRowsOrWithShiftOneColumnOnlyWithFocus) {
    std::vector<std::string> names(30, "x");
    fill(names);
    auto* hbar = new TGPHorzScrollBar(fx.owner);
    hbar->SetRect({0, 184, 300, 200});
    // Ten columns of 60 make 600 pixels in a grid 300 wide, so there is room to scroll sideways.
    for (int c = 3; c < 10; ++c)
        grid->InsertColumn(c, c, "c", 1, 60, 0, "", false, nullptr, false, false, false);
    grid->AssociateHScroll(hbar);
    grid->RecalcScrollBar();
    // Without focus the wheel is refused: the call returns false and the bar stays put.
    EXPECT_FALSE(grid->OnMouseWheel(false));
    EXPECT_EQ(vbar->Pos(), 0);
    fx.owner->SetFocused(true);
    grid->OnMouseWheel(false);
    EXPECT_EQ(vbar->Pos(), 3);
    bool shift = true;
    // The lambda captures shift by reference, so changing the variable later acts as pressing or
    // letting go of the key.
    grid->ShiftKeyState = [&] { return shift; };
    grid->OnMouseWheel(false);
    EXPECT_EQ(vbar->Pos(), 3);
    EXPECT_EQ(hbar->Pos(), 1);
    shift = false;
    grid->OnMouseWheel(true);
    EXPECT_EQ(vbar->Pos(), 0);
}

TEST_F(Interaction, CurSelIsHeldInsideTheRowsAndKeyMovesStepOverSubtitles) {
    fill({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    grid->SetCurSel(100);
    EXPECT_EQ(grid->CurSel(), 9);
    grid->SetCurSel(-1);
    EXPECT_EQ(grid->CurSel(), -1);
    grid->SetCurSel(-7);
    EXPECT_EQ(grid->CurSel(), -1);

    // With rows 0 and 1 as subtitles, row 2 is the first that can be selected.
    grid->GetRow(1)->bSubTitle = true;
    grid->GetRow(0)->bSubTitle = true;
    grid->SetCurSel(2);
    grid->MovePrevious();
    EXPECT_EQ(grid->CurSel(), 2);  // nothing selectable above: the first selectable row
    grid->GetRow(3)->bSubTitle = true;
    grid->MoveNext();
    EXPECT_EQ(grid->CurSel(), 4);
    // Moving to the cut-off bottom row scrolls one row.
    grid->SetCurSel(6);
    // Row 7 covers y 196 to 220 but the grid ends at 200, so selecting it moves the view down by
    // one.
    grid->MoveNext();
    EXPECT_EQ(grid->CurSel(), 7);
    EXPECT_EQ(vbar->Pos(), 1);
}

TEST_F(Interaction, ADropFromAnotherControlIsHandedOverWhenItsTypeIsAccepted) {
    fill({"a"});
    recDragData got;
    // The record is copied because the frame's own one is emptied once the drop has been handed
    // over.
    grid->OnSetDragData = [&](TGPVirtualControl*, recDragData& d) { got = d; };
    grid->AcceptDragTypes = {"code"};
    int other = 0;
    fx.frame.m_varDragData = {&other, "news", 5};
    gfx::Point p{30, 30};
    // There is no press here, since the drag began in another control. The type "news" is not in
    // the accepted list, so the event does not come.
    grid->OnLButtonUp(0, p);
    EXPECT_FALSE(got.sender);
    fx.frame.m_varDragData = {&other, "code", 7};
    grid->OnLButtonUp(0, p);
    EXPECT_EQ(got.sender, &other);
    EXPECT_EQ(std::any_cast<int>(got.data), 7);
    EXPECT_EQ(fx.frame.m_varDragData.sender, nullptr);
}

}  // namespace
}  // namespace widgets::test
