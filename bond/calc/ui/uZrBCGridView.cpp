/*
 * Joins a TZrBCGrid to its Qt view. The constructor hangs handlers on the grid, through which the
 * grid shows its rights hint, places its editors and asks for an open editor to be reloaded. The
 * event overrides let the base view act first and then adjust the result. Wheel, key and bar
 * movement all end in TopLeftChanged, which undoes scrolling in a direction that has no bar.
 */
#include "bond/calc/ui/uZrBCGridView.h"

#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSpinBox>

#include "bond/base/ui/uZrB1Hint.h"
#include "bond/base/ui/ufrmB1DM.h"
#include "core/ui/QtKeys.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::calc::ui {

TZrBCGridView::TZrBCGridView(QWidget* AParent) : TZrBCGridView(AParent, std::make_unique<TZrBCGrid>()) {}

// The static_cast holds because the public constructor, which delegates here, passes a TZrBCGrid.
// The base owns the grid from then on, and FGrid is a plain pointer to it.
TZrBCGridView::TZrBCGridView(QWidget* AParent, std::unique_ptr<TZrBCGrid> AGrid)
    : widgets::TZrF9DataGridView(AParent, std::move(AGrid)),
      FGrid(static_cast<TZrBCGrid*>(&grid())),
      FHint(new base::ui::TZrB1HintWindow(this)) {
    setObjectName(QStringLiteral("BCGrid"));
    FHint->SetTarget(this);
    FGrid->Images = &base::ui::B1GridImages();
    FGrid->onRightsHint = [this](bool AShow, int x, int y, const std::string& AHint) {
        if (!AShow) {
            FHint->Close();
            return;
        }
        // The box opens 18 pixels below the point the grid reports: y 40 in the viewport becomes
        // 58, then screen coordinates.
        const QPoint at = viewport()->mapToGlobal(QPoint(x, y + 18));
        FHint->move(at);
        FHint->DoShowHint(AHint);
    };
    FGrid->onEditorReload = [this](const widgets::TInplaceEditorRequest& ARequest) { return ReloadEditor(ARequest); };
    SetScrollBars(TBCScrollBars::None);
    // A memo that would reach past the screen's right edge moves left, to end
    // 4 pixels before it.
    FGrid->onEditorRequest = [this, show = FGrid->onEditorRequest](const widgets::TInplaceEditorRequest& ARequest) {
        widgets::TInplaceEditorRequest req = ARequest;
        if (req.perCell && req.kind == widgets::gctMemo)
            if (const QScreen* s = screen()) {
                // With a screen whose right edge is 1919 the limit is 1915. A memo ending at 1950
                // gives 35, and both its edges move by 35, so its width stays.
                const int over = viewport()->mapToGlobal(QPoint(req.rect.right, 0)).x() - (s->geometry().right() - 4);
                if (over > 0) {
                    req.rect.left -= over;
                    req.rect.right -= over;
                }
            }
        // This is the handler that was set before, captured before the assignment replaced it; it
        // still does the opening.
        if (show)
            show(req);
    };
}

// The grid belongs to the base and outlives this body, so handlers that reach into this object are
// taken off first.
TZrBCGridView::~TZrBCGridView() {
    FGrid->onRightsHint = nullptr;
    FGrid->onEditorReload = nullptr;
}

// True only when the open editor took over the request's value. The editor's present content goes
// to EditorChanged as text first, and a changed one is left alone, so an arriving answer does not
// overwrite what the user typed.
bool TZrBCGridView::ReloadEditor(const widgets::TInplaceEditorRequest& ARequest) {
    FThread.check();
    QWidget* editor = currentEditor();
    if (!editor)
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (FGrid->EditorChanged(edit->text().toStdString()))
            return false;
        edit->setText(QString::fromStdString(ARequest.text));
        edit->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (FGrid->EditorChanged(combo->currentText().toStdString()))
            return false;
        combo->setCurrentIndex(ARequest.itemIndex);
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        // Dates travel as days since 30 December 1899, so 1 January 1900 is 2. Reading and writing
        // must use the same base day.
        if (FGrid->EditorChanged(std::to_string(QDate(1899, 12, 30).daysTo(date->date()))))
            return false;
        date->setDate(QDate(1899, 12, 30).addDays(static_cast<qint64>(ARequest.date)));
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        if (FGrid->EditorChanged(std::to_string(spin->value())))
            return false;
        spin->setValue(widgets::TZrF9DataGrid::SpinEditValue(ARequest.text, ARequest.spinMin));
    } else {
        return false;
    }
    return true;
}

void TZrBCGridView::mouseMoveEvent(QMouseEvent* e) {
    FThread.check();
    widgets::TZrF9DataGridView::mouseMoveEvent(e);
    core::Guarded(this, [&] {
        const QPoint p = e->position().toPoint();
        FGrid->HintMouseMove(p.x(), p.y());
    });
}

void TZrBCGridView::keyReleaseEvent(QKeyEvent* e) {
    widgets::TZrF9DataGridView::keyReleaseEvent(e);
    core::Guarded(this, [&] {
        // Enter in the grid opens the current cell's editor again.
        const std::uint16_t key = core::VirtualKeyFromQt(*e);
        // Without the test for an open editor, Enter released inside one would focus the cell a
        // second time.
        if ((key == core::vk::Return) && !currentEditor() && FGrid->Col() >= 0 && FGrid->Row() >= 0)
            FGrid->FocusCell(FGrid->Col(), FGrid->Row());
    });
}

void TZrBCGridView::SetScrollBars(TBCScrollBars AValue) {
    FThread.check();
    FScrollBars = AValue;
    const bool across = AValue == TBCScrollBars::Horizontal || AValue == TBCScrollBars::Both;
    const bool down = AValue == TBCScrollBars::Vertical || AValue == TBCScrollBars::Both;
    setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(down ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Taking a bar away also has to undo the scrolling done while it was there.
    TopLeftChanged();
}

// With only a vertical bar, one fixed column and LeftCol 3, the left column goes back to 1 while
// the top row stays where it is.
void TZrBCGridView::TopLeftChanged() {
    FThread.check();
    if (FResettingTopLeft)
        return;
    const bool across = FScrollBars == TBCScrollBars::Horizontal || FScrollBars == TBCScrollBars::Both;
    const bool down = FScrollBars == TBCScrollBars::Vertical || FScrollBars == TBCScrollBars::Both;
    const bool left = !across && FGrid->LeftCol() != FGrid->FixedCols();
    const bool top = !down && FGrid->TopRow() != FGrid->FixedRows();
    if (!left && !top)
        return;
    // Moving the column or row and refreshing can scroll the view and lead back here; the flag
    // ends that second call at once.
    FResettingTopLeft = true;
    if (left)
        FGrid->SetLeftCol(FGrid->FixedCols());
    if (top)
        FGrid->SetTopRow(FGrid->FixedRows());
    refresh();
    FResettingTopLeft = false;
}

void TZrBCGridView::scrollContentsBy(int dx, int dy) {
    widgets::TZrF9DataGridView::scrollContentsBy(dx, dy);
    core::Guarded(this, [this] { TopLeftChanged(); });
}

void TZrBCGridView::keyPressEvent(QKeyEvent* e) {
    widgets::TZrF9DataGridView::keyPressEvent(e);
    core::Guarded(this, [this] { TopLeftChanged(); });
}

void TZrBCGridView::leaveEvent(QEvent* e) {
    widgets::TZrF9DataGridView::leaveEvent(e);
    FHint->Close();
}

void TZrBCGridView::resizeEvent(QResizeEvent* e) {
    // The open editor does not stay over a cell that moved.
    if (currentEditor())
        setFocus();
    widgets::TZrF9DataGridView::resizeEvent(e);
}

}  // namespace bond::calc::ui
