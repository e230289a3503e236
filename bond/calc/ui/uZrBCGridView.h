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

class TZrBCGridView : public widgets::TZrF9DataGridView {
public:
    explicit TZrBCGridView(QWidget* AParent = nullptr);
    ~TZrBCGridView() override;

    TZrBCGrid& bcGrid() { return *FGrid; }
    base::ui::TZrB1HintWindow& HintBox() { return *FHint; }

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    TZrBCGridView(QWidget* AParent, std::unique_ptr<TZrBCGrid> AGrid);
    bool ReloadEditor(const widgets::TInplaceEditorRequest& ARequest);

    TZrBCGrid* FGrid;
    base::ui::TZrB1HintWindow* FHint;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::calc::ui
