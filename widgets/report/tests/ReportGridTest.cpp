// The report grid: columns and rows, geometry and the bars, painting, and
// the partial repaints after selections and scrolls.

#include "widgets/report/UGPReport.h"
#include "widgets/report/tests/ReportTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace widgets::test {
namespace {

// Logs which rows each paint drew.
class LoggingGrid : public TGPReportControl {
public:
    using TGPReportControl::TGPReportControl;
    void DrawItem(gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int row, int order, PGridColumn col) override {
        if (std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
        TGPReportControl::DrawItem(dc, rc, item, row, order, col);
    }
    std::vector<int> rows;
};

struct Grid : ::testing::Test {
    explicit Grid(bool recording = true) : fx(316, 200, recording) {}
    OwnerFixture fx;
    LoggingGrid* grid = new LoggingGrid(fx.owner);
    TGPVertScrollBar* vbar = new TGPVertScrollBar(fx.owner);

    void SetUp() override {
        grid->SetRect({0, 0, 300, 200});
        vbar->SetRect({300, 0, 316, 200});
        grid->AssociateVScroll(vbar);
    }
    void columns(int n, int width = 50) {
        for (int c = 0; c < n; ++c)
            ASSERT_TRUE(
                grid->InsertColumn(c, c, "C" + std::to_string(c), 0, width, 0, "", true, nullptr, false, false, true));
    }
    void rows(int n) {
        grid->LockUpdate();
        for (int r = 0; r < n; ++r) {
            grid->AppendItem();
            for (int c = 0; c < grid->ColumnCount(); ++c)
                grid->GetItem(r, c)->strText = "r" + std::to_string(r) + "c" + std::to_string(c);
        }
        grid->UnlockUpdate(true);
    }
};

TEST_F(Grid, SevenWholeRowsFitAndTheEighthIsTheCutOffOne) {
    int first = 0, last = 0;
    grid->GetVisibleRows(first, last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    columns(2);
    rows(20);
    EXPECT_EQ(grid->GetPageItemCount(), 7);
    grid->GetVisibleRows(first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(vbar->Range(), 20);
    EXPECT_EQ(vbar->Page(), 7);
    EXPECT_EQ(grid->GetRowRect(2), (gfx::Rect{0, 71, 300, 96}));
}

TEST_F(Grid, CaptionsKeep48Utf16UnitsAndNeverHalfACharacter) {
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += "字";
    ASSERT_TRUE(grid->InsertColumn(0, 0, sixty, 0, 50, 0, "", false, nullptr, false, false, false));
    EXPECT_EQ(grid->GetColByID(0)->szText, sixty.substr(0, 48 * std::strlen("字")));
    // 47 units, then a character of two units that would pass the limit.
    const std::string pair = "\xF0\x9F\x98\x80";
    ASSERT_TRUE(
        grid->InsertColumn(1, 1, std::string(47, 'a') + pair, 0, 50, 0, "", false, nullptr, false, false, false));
    EXPECT_EQ(grid->GetColByID(1)->szText, std::string(47, 'a'));
}

TEST_F(Grid, ColumnsJoinExistingRowsAndIdsMustComeInOrder) {
    std::vector<std::uint32_t> inserted;
    grid->OnInsertCol = [&](std::uint32_t id) { inserted.push_back(id); };
    columns(3);
    rows(3);
    grid->GetItem(0, 0)->dwTextAlign = 0;
    ASSERT_TRUE(grid->InsertColumn(3, 0, "D", 2, 40, 0, "", false, nullptr, false, false, false));
    for (int r = 0; r < 3; ++r) {
        ASSERT_NE(grid->GetItem(r, 3), nullptr);
        EXPECT_EQ(grid->GetItem(r, 3)->dwTextAlign, 37u);
        EXPECT_EQ(grid->GetItem(r, 3)->crText, grid->m_crDefItemFg);
    }
    EXPECT_EQ(inserted, (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(grid->GetColByOrder(2)->dwID, 2u);
    // A column whose ID is not the next position would break the cells' indexes.
    EXPECT_FALSE(grid->InsertColumn(7, 0, "X", 0, 40, 0, "", false, nullptr, false, false, false));
    EXPECT_EQ(grid->ColumnCount(), 4);
    // Indexes from outside are checked.
    EXPECT_EQ(grid->GetItem(3, 0), nullptr);
    EXPECT_EQ(grid->GetItem(0, 4), nullptr);
    EXPECT_EQ(grid->GetItem(-1, 0), nullptr);
    EXPECT_EQ(grid->GetRow(3), nullptr);
    EXPECT_EQ(grid->GetColByID(4), nullptr);
    EXPECT_EQ(grid->GetColByOrder(-1), nullptr);
}

TEST_F(Grid, ARowHoldsExactlyOneCellPerColumnUntilAColumnJoins) {
    // Long lists append rows by the tens of thousands: no spare cells.
    columns(7);
    rows(2);
    EXPECT_EQ(grid->GetRow(1)->vctItem.Count(), 7);
    EXPECT_EQ(grid->GetRow(1)->vctItem.Length(), 7);
    grid->GetItem(1, 6)->strText = "kept";
    ASSERT_TRUE(grid->InsertColumn(7, 0, "H", 2, 40, 0, "", false, nullptr, false, false, false));
    EXPECT_EQ(grid->GetRow(1)->vctItem.Count(), 8);
    EXPECT_EQ(grid->GetItem(1, 6)->strText, "kept");
}

TEST_F(Grid, ReorderingMovesEachRowWithItsCellsAndRefusesWhatIsNoOrderOfTheRows) {
    columns(2);
    rows(7);
    const auto firstCells = [&] {
        std::vector<std::string> texts;
        for (int r = 0; r < grid->Count(); ++r)
            texts.push_back(grid->GetItem(r, 0)->strText);
        return texts;
    };
    // Two cycles of three and a row that stays.
    ASSERT_TRUE(grid->ReorderRows({2, 0, 1, 3, 6, 4, 5}));
    EXPECT_EQ(firstCells(), (std::vector<std::string>{"r2c0", "r0c0", "r1c0", "r3c0", "r6c0", "r4c0", "r5c0"}));
    EXPECT_EQ(grid->GetItem(0, 1)->strText, "r2c1");
    const std::vector<std::string> before = firstCells();
    for (const std::vector<int>& bad : {std::vector<int>{0, 0, 1, 2, 3, 4, 5}, std::vector<int>{0, 1, 2, 3, 4, 5},
                                        std::vector<int>{0, 1, 2, 3, 4, 5, 7}}) {
        EXPECT_FALSE(grid->ReorderRows(bad));
        EXPECT_EQ(firstCells(), before);
    }
}

TEST_F(Grid, ClearAndResetReportEachRowAndColumnInOrderAndKeepTheSortState) {
    columns(3);
    rows(3);
    grid->SetCurSelNoRefresh(1);
    grid->SortCol(1, true);
    std::vector<int> deleted, deletedCols;
    grid->OnDeleteItem = [&](int i) { deleted.push_back(i); };
    grid->OnDeleteColumn = [&](int i) { deletedCols.push_back(i); };
    grid->Reset();
    EXPECT_EQ(deleted, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(deletedCols, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(grid->CurSel(), -1);
    EXPECT_EQ(grid->Count(), 0);
    EXPECT_EQ(grid->ColumnCount(), 0);
    EXPECT_EQ(grid->LastSortCol(), 1);
    EXPECT_EQ(grid->ColSortType(), TColSortType::CsAsc);
}

TEST_F(Grid, LockedColumnsStayWhileTheOthersScrollSideways) {
    auto* hbar = new TGPHorzScrollBar(fx.owner);
    hbar->SetRect({0, 184, 300, 200});
    grid->AssociateHScroll(hbar);
    grid->FLockedCol = 1;
    columns(10);
    rows(3);
    grid->RecalcScrollBar();
    EXPECT_EQ(hbar->Page(), 6);
    EXPECT_EQ(hbar->Range(), 14);
    hbar->SetPos(2);
    grid->RecalcColumnsLeft();
    EXPECT_EQ(grid->GetColByOrder(0)->nLeft, 0);
    EXPECT_EQ(grid->GetColByOrder(3)->nLeft, 50);
    EXPECT_EQ(grid->GetHeaderRect(1), (gfx::Rect{}));  // scrolled away
    EXPECT_EQ(grid->GetHeaderRect(3), (gfx::Rect{50, 0, 100, 21}));
}

TEST_F(Grid, CellsShowTheirBackgroundTheRowsOrTheSelectionAndTheirTextWhereAligned) {
    columns(2, 100);
    rows(3);
    grid->m_crDefItemBkgnd = 0x111111;
    grid->m_crDefHightItemBkgnd = 0x222222;
    grid->m_crSelColor = 0x333333;
    grid->GetItem(0, 0)->crBkgnd = 0x444444;
    grid->GetItem(0, 0)->dwTextAlign = 0;
    grid->GetItem(1, 1)->dwTextAlign = 2;
    grid->SetCurSelNoRefresh(2);
    gfx::RecordingCanvas dc(316, 200);
    gfx::Rect rc = grid->ControlRect(), inv = rc;
    grid->Draw(dc, rc, inv);
    std::vector<std::pair<gfx::Rect, gfx::Color>> fills;
    for (const gfx::RecordedOp& op : dc.opsOf(gfx::OpKind::FillRect))
        fills.push_back({op.rect, op.brush.color});
    auto filled = [&](gfx::Rect r, gfx::Color c) {
        return std::find(fills.begin(), fills.end(), std::make_pair(r, c)) != fills.end();
    };
    EXPECT_TRUE(filled({0, 21, 100, 46}, 0x444444));
    EXPECT_TRUE(filled({100, 21, 200, 46}, 0x111111));
    EXPECT_TRUE(filled({0, 46, 100, 71}, 0x222222));
    EXPECT_TRUE(filled({0, 71, 100, 96}, 0x333333));
    // Alignment 0: at the cell's top-left (left + 2, top + ItemTopFix).
    bool atCorner = false;
    for (const gfx::RecordedOp& op : dc.opsOf(gfx::OpKind::TextOut))
        atCorner |= op.text == "r0c0" && op.points.size() && op.points[0] == gfx::Point{2, 25};
    EXPECT_TRUE(atCorner);
}

// A report filled under the lock (its columns still at the left edge) and
// painted before the lock ends shows its header again, at the columns'
// places, with the next rows it paints.
TEST_F(Grid, TheHeaderPaintedUnderTheLockIsPaintedAgainWithTheNextRows) {
    grid->LockUpdate();
    columns(3, 100);
    {
        gfx::RecordingCanvas dc(316, 200);
        gfx::Rect rc = grid->ControlRect(), inv = rc;
        grid->Draw(dc, rc, inv);
    }
    grid->UnlockUpdate(false);
    rows(10);
    grid->SetCurSelNoRefresh(1);
    grid->MoveNext();
    ASSERT_EQ(grid->DrawAction(), eDrawAction::daRowsOnly);
    gfx::RecordingCanvas dc(316, 200);
    gfx::Rect update;
    grid->DrawMini(dc, grid->ControlRect(), update);
    std::vector<int> lefts;
    for (const gfx::RecordedOp& op : dc.opsOf(gfx::OpKind::FillRect))
        if (op.rect.top == 0 && op.rect.height() == grid->GetColumnHeight())
            lefts.push_back(op.rect.left);
    EXPECT_EQ(lefts, (std::vector<int>{0, 100, 200}));
}

TEST_F(Grid, ASelectionChangeRepaintsOnlyTheTwoRows) {
    columns(2);
    rows(20);
    fx.PaintAll();
    gfx::Point p{20, 30};
    grid->OnLButtonDown(MK_LBUTTON, p);
    grid->OnLButtonUp(0, p);
    ASSERT_EQ(grid->CurSel(), 0);
    grid->rows.clear();
    grid->MoveNext();
    EXPECT_EQ(grid->CurSel(), 1);
    EXPECT_EQ(grid->DrawAction(), eDrawAction::daRowsOnly);
    EXPECT_EQ(grid->rows, (std::vector<int>{1, 0}));
    EXPECT_EQ(fx.host.repaints.back(), (gfx::Rect{0, 21, 300, 71}));
}

TEST_F(Grid, ABeforeScrollHandlerThatAnswersTrueTakesOverTheScroll) {
    columns(2);
    rows(20);
    fx.PaintAll();
    int ends = 0;
    grid->OnEndVScroll = [&](TGPVirtualControl*) { ++ends; };
    grid->OnBeforeVScroll = [](TGPVirtualControl*, eScrollEventType, int) { return true; };
    grid->rows.clear();
    vbar->LineMove(1);
    EXPECT_TRUE(grid->rows.empty());
    EXPECT_EQ(ends, 0);

    grid->OnBeforeVScroll = nullptr;
    vbar->LineMove(9);  // more than a page: everything, and no end event
    EXPECT_EQ(grid->rows.size(), 8u);
    EXPECT_EQ(ends, 0);
    grid->rows.clear();
    vbar->LineMove(-2);
    EXPECT_EQ(grid->rows, (std::vector<int>{8, 9}));
    EXPECT_EQ(ends, 1);
}

TEST_F(Grid, ScrollingTheSelectionIntoViewEndsAScroll) {
    // A list that follows its visible rows (a quote board subscribes them)
    // must hear that other rows came into view, as after the user's scroll.
    columns(2);
    rows(40);
    fx.PaintAll();
    int ends = 0;
    grid->OnEndVScroll = [&](TGPVirtualControl*) { ++ends; };
    grid->SetCurSel(3);
    grid->ScrollToView();  // already in view: nothing scrolled
    EXPECT_EQ(ends, 0);
    grid->SetCurSel(30);
    grid->ScrollToView();
    EXPECT_EQ(ends, 1);
    EXPECT_LE(vbar->Pos(), 30);
    EXPECT_GE(vbar->Pos() + vbar->Page(), 30);
}

struct GridPixels : Grid {
    GridPixels() : Grid(false) {}
    gfx::Bitmap surface() { return *fx.host.Surface(); }
};

bool SamePixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    return std::equal(a.bits(), a.bits() + a.width() * a.height(), b.bits());
}

TEST_F(GridPixels, AOneLineScrollMovesThePixelsAndPaintsOnlyTheUncoveredRows) {
    columns(3, 90);
    rows(30);
    for (int r = 0; r < 30; r += 3)
        grid->GetItem(r, 1)->crBkgnd = 0x0000C0 + r;
    grid->SetCurSelNoRefresh(4);
    fx.PaintAll();
    grid->rows.clear();
    vbar->LineMove(1);
    // The row cut off before and the one that scrolled in (rows 1 .. 8 shown).
    EXPECT_EQ(grid->rows, (std::vector<int>{7, 8}));
    const gfx::Bitmap scrolled = surface();
    grid->rows.clear();
    fx.PaintAll();
    EXPECT_EQ(grid->rows.size(), 8u);
    EXPECT_TRUE(SamePixels(scrolled, surface()));

    // Two rows up by a step of 2.
    vbar->LineMove(-2);
    const gfx::Bitmap back = surface();
    fx.PaintAll();
    EXPECT_TRUE(SamePixels(back, surface()));
}

TEST_F(GridPixels, WithoutRowsTheBodyIsTheBackground) {
    columns(2);
    fx.PaintAll();
    const gfx::Color bg = *fx.scheme.colorSlot("HQC_BACKGD");
    const gfx::Bitmap s = surface();
    EXPECT_EQ(s.pixel(50, 100), bg);
    EXPECT_EQ(s.pixel(250, 150), bg);
}

// Scrolls move the window's pixels and leave the widget's buffer behind; the
// paints after them (selection steps and jumps, the header with the rows,
// a part of the window shown again) must still show what a fresh grid at the
// same place paints whole.
TEST(GridScrolled, EveryStepAfterScrollsShowsWhatAFreshPaintShows) {
    struct Painted {
        // A grid of `count` rows showing `top` first with `sel` selected,
        // painted.
        Painted(int height, int count, int top, int sel) : fx(316, height, false) {
            grid->SetRect({0, 0, 300, height});
            vbar->SetRect({300, 0, 316, height});
            grid->AssociateVScroll(vbar);
            for (int c = 0; c < 3; ++c)
                grid->InsertColumn(c, c, "C" + std::to_string(c), 0, 90, 0, "", true, nullptr, false, false, true);
            grid->LockUpdate();
            for (int r = 0; r < count; ++r) {
                grid->AppendItem();
                for (int c = 0; c < 3; ++c)
                    grid->GetItem(r, c)->strText = "r" + std::to_string(r) + "c" + std::to_string(c);
                if (r % 3 == 0)
                    grid->GetItem(r, 1)->crBkgnd = 0x0000C0 + r;
            }
            grid->UnlockUpdate(true);
            vbar->SetPos(top);
            vbar->RecalcScroll(false);
            grid->SetCurSelNoRefresh(sel);
            fx.PaintAll();
        }
        OwnerFixture fx;
        TGPReportControl* grid = new TGPReportControl(fx.owner);
        TGPVertScrollBar* vbar = new TGPVertScrollBar(fx.owner);
    };
    using Step = std::function<void(Painted&)>;
    const auto line = [](int n) { return Step([n](Painted& p) { p.vbar->LineMove(n); }); };
    // A click on the k-th row shown.
    const auto click = [](int k) {
        return Step([k](Painted& p) {
            gfx::Point at{20, 21 + k * 25 + 5};
            p.grid->OnClicked(p.grid, at);
            ASSERT_EQ(p.grid->CurSel(), p.vbar->Pos() + k);
        });
    };
    const Step next = [](Painted& p) { p.grid->MoveNext(); };
    const Step previous = [](Painted& p) { p.grid->MovePrevious(); };
    const Step expose = [](Painted& p) {
        p.fx.frame.InvalidateRect({40, 60, 200, 120}, true);
        p.fx.frame.UpdateWindow();
    };
    // The bar hidden over a whole paint, then shown again and brought up to
    // date (a sector map showing its rows again).
    const Step hideBar = [](Painted& p) {
        p.vbar->SetVisible(false);
        p.fx.owner->SetHasPaintedBkgnd(false);
        p.fx.PaintAll();
        p.vbar->SetVisible(true);
        p.vbar->RecalcScroll(true);
    };
    // A body with a row cut off (200 = 21 + 7 * 25 + 4) and one of exactly
    // eight rows (221 = 21 + 8 * 25); in a list of 3,000 rows a line moves
    // the bar's thumb by less than a pixel.
    const std::pair<int, int> shapes[] = {{200, 60}, {221, 60}, {200, 3000}};
    for (const auto& [height, count] : shapes) {
        Painted p(height, count, 0, 4);
        const std::vector<std::pair<const char*, Step>> steps = {
            {"down 1", line(1)}, {"down 1", line(1)}, {"next", next},         {"down 2", line(2)},
            {"click", click(6)}, {"up 1", line(-1)},  {"previous", previous}, {"expose", expose},
            {"down 3", line(3)}, {"click", click(1)}, {"up 3", line(-3)},     {"down 1", line(1)},
            {"next", next},      {"up 1", line(-1)},  {"click", click(5)},    {"hide the bar", hideBar},
        };
        for (const auto& [what, step] : steps) {
            SCOPED_TRACE(::testing::Message() << "height " << height << ", " << count << " rows, after " << what);
            step(p);
            Painted fresh(height, count, p.vbar->Pos(), p.grid->CurSel());
            ASSERT_EQ(fresh.vbar->Pos(), p.vbar->Pos());
            EXPECT_TRUE(SamePixels(*p.fx.host.Surface(), *fresh.fx.host.Surface()));
        }
    }
}

// Rows appended at the end are shown by moving the painted rows up and
// drawing only the new ones; the picture must equal a full repaint wherever
// the widget sits on its frame and the grid in its widget.
TEST(GridAppend, FollowingAppendedRowsMatchesAFullRepaintAtAnyPlace) {
    struct Case {
        gfx::Point owner;  // the widget's corner on the frame
        gfx::Point grid;   // the grid's corner in the widget
        int appended;
        bool scrolledFirst = false;  // a line up and down before: the buffer lags
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 1},   {{0, 0}, {0, 0}, 3},       {{0, 100}, {0, 0}, 1},
        {{0, 100}, {0, 0}, 3}, {{30, 100}, {0, 0}, 3},    {{0, 100}, {10, 24}, 1},
        {{0, 0}, {10, 24}, 3}, {{0, 0}, {0, 0}, 1, true}, {{0, 100}, {10, 24}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "widget at " << c.owner.x << "," << c.owner.y << ", grid at " << c.grid.x << "," << c.grid.y
                     << ", " << c.appended << " appended" << (c.scrolledFirst ? ", scrolled first" : ""));
        TColorMgrEx scheme;
        TestHost host(360, 320, false);
        TestFrame frame;
        frame.AttachHost(&host);
        auto* owner = new GridOwner(&scheme);
        owner->SetAlign(TAlign::alNone);
        frame.AddGraphics(owner);
        frame.WMSize();
        owner->SetControlRect({c.owner.x, c.owner.y, c.owner.x + 326, c.owner.y + 200}, false);
        auto* grid = new TGPReportControl(owner);
        auto* bar = new TGPVertScrollBar(owner);
        const int left = c.grid.x, top = c.grid.y;
        grid->SetRect({left, top, left + 300, top + 160});
        bar->SetRect({left + 300, top, left + 316, top + 160});
        grid->AssociateVScroll(bar);
        for (int col = 0; col < 3; ++col)
            ASSERT_TRUE(grid->InsertColumn(col, col, "C" + std::to_string(col), 0, 90, 0, "", true, nullptr, false,
                                           false, true));
        auto append = [&](int n) {
            grid->LockUpdate();
            for (int k = 0; k < n; ++k) {
                const int r = grid->Count();
                grid->AppendItem();
                for (int col = 0; col < 3; ++col)
                    grid->GetItem(r, col)->strText = "r" + std::to_string(r) + "c" + std::to_string(col);
                grid->GetItem(r, 1)->crBkgnd = 0x0000C0 + r;
            }
            grid->UnlockUpdate(false);
        };
        append(20);
        bar->GoEnd();
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
        if (c.scrolledFirst) {
            bar->LineMove(-1);
            bar->LineMove(1);
        }

        append(c.appended);
        // The new top row is painted too: the rows between it and the new
        // ones come from the moved pixels of the widget's buffer.
        const int newTop = bar->Range() - bar->Page();
        grid->FollowAppendedRows(c.appended, -1, {newTop});
        frame.UpdateWindow();
        const gfx::Bitmap followed = *host.Surface();
        EXPECT_EQ(bar->Pos(), bar->Range() - bar->Page());
        grid->Refresh();
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
        EXPECT_TRUE(SamePixels(followed, *host.Surface()));
    }
}

}  // namespace
}  // namespace widgets::test
