#pragma once

// The calculator grid on screen: the data grid's view over a TZrBCGrid
// with the cells' own editors (text, combo, date, spin, memo), the bond
// hint box for values the user has no rights to, Enter opening the
// current cell's editor again, and the open editor reloaded when an answer
// arrives unless the user changed it. Main thread only: its entry points
// are Qt's events, and the grid checks its thread.

#include <memory>

#include "bond/calc/ui/uZrBCGrid.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/grid/F9DataGridView.h"

namespace bond::base::ui {
class TZrB1HintWindow;
}

namespace bond::calc::ui {

// The scroll bars a calculator grid has.
enum class TBCScrollBars { None, Horizontal, Vertical, Both };

class TZrBCGridView : public widgets::TZrF9DataGridView {
public:
    explicit TZrBCGridView(QWidget* AParent = nullptr);
    ~TZrBCGridView() override;

    TZrBCGrid& bcGrid() { return *FGrid; }
    base::ui::TZrB1HintWindow& HintBox() { return *FHint; }
    // None unless the frame gives the grid some; it scrolls only in a
    // direction that has one.
    void SetScrollBars(TBCScrollBars AValue);
    TBCScrollBars ScrollBars() const { return FScrollBars; }
    // After the top row or the left column moved (a wheel, a key, a bar):
    // back to the first scrolling one in a direction without a scroll bar.
    void TopLeftChanged();

protected:
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    TZrBCGridView(QWidget* AParent, std::unique_ptr<TZrBCGrid> AGrid);
    bool ReloadEditor(const widgets::TInplaceEditorRequest& ARequest);

    TZrBCGrid* FGrid;
    base::ui::TZrB1HintWindow* FHint;
    TBCScrollBars FScrollBars = TBCScrollBars::None;
    bool FResettingTopLeft = false;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::calc::ui
