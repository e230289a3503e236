#pragma once

// The bond grid on screen: the data grid's view over a TZrB1Grid, which
// adds what the grid does after the base's handling of a release (check
// boxes, the rows picked with Ctrl and Shift), the header heights measured
// with the view's font, the grid's own hint box that closes when the mouse
// leaves a cell, the mouse moves that frames watch for cell hints, and
// the grid's pop-up menu. Its only entry points are Qt's events; the grid
// they drive checks its thread.

#include <QMenu>
#include <QPointer>
#include <functional>

#include "bond/base/ui/uZrB1Grid.h"
#include "widgets/grid/F9DataGridView.h"

namespace bond::base::ui {

class TZrB1HintWindow;
class TZrB1GridView;

// A pop-up menu of bond grids, which knows the grid it was opened on last
// (null once that grid went), so that one menu serves several grids.
class TZrB1GridMenu : public QMenu {
public:
    explicit TZrB1GridMenu(QWidget* AParent) : QMenu(AParent) {}
    TZrB1GridView* PopupGrid() const { return FPopupGrid; }
    // Opens at a point of the screen for AGrid.
    void PopupOn(TZrB1GridView& AGrid, const QPoint& AGlobal);

private:
    QPointer<TZrB1GridView> FPopupGrid;
};

class TZrB1GridView : public widgets::TZrF9DataGridView {
public:
    explicit TZrB1GridView(QWidget* AParent = nullptr);
    ~TZrB1GridView() override;

    TZrB1Grid& b1Grid() { return *FGrid; }
    TZrB1HintWindow& HintBox() { return *FHint; }
    // The mouse moved over the grid (client coordinates); frames set it.
    std::function<void(TZrB1GridView& AView, int x, int y)> OnGridMouseMove;
    // The menu a right click opens (not owned; none by default).
    void SetPopupMenu(TZrB1GridMenu* AMenu) { FPopupMenu = AMenu; }
    TZrB1GridMenu* PopupMenu() const { return FPopupMenu; }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    explicit TZrB1GridView(QWidget* AParent, std::unique_ptr<TZrB1Grid> AGrid);

    TZrB1Grid* FGrid;
    TZrB1HintWindow* FHint;
    QPointer<TZrB1GridMenu> FPopupMenu;
    gfx::Point FHovered{-1, -1};
};

// A grid view named AName for the report layout AConfig, added to AParent's
// layout.
TZrB1GridView* AddB1GridView(QWidget* AParent, const char* AName, const char* AConfig);

}  // namespace bond::base::ui
