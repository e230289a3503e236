#pragma once

// TfrmBQBaseFrame: the lighter base of the bond-quote frames (the pages'
// tabs that are not work forms). It gives their grids the module's look,
// sort order and pop-up menu, makes the focused row's bond the terminal's
// current security, starts or re-aims a grid's request, and switches the
// frame's timers: one named timer on (with an immediate first query), the
// others off. Its grids' threads are told to exit before the frame goes.
// Main thread only (checked).

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"
#include "platform/thread/ThreadAffinity.h"

class QMenu;
class QAction;

namespace bond::quotes::ui {

class TfrmBQBaseFrame : public QWidget {
public:
    using TNotify = std::function<void(QObject* ASender)>;
    using TDblClick = std::function<void(widgets::TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode*)>;

    TfrmBQBaseFrame(TBQFormEnv AEnv, QWidget* AParent);
    ~TfrmBQBaseFrame() override;

    virtual void UpdateUILanguage() {}
    virtual void SetSmartInputEvent(TNotify AValue) { SmartInputEvent = std::move(AValue); }
    virtual void SetSmartInputCloseEvent(TNotify AValue) { SmartInputCloseEvent = std::move(AValue); }
    virtual void SetEnterEvent(TNotify AValue) { EnterEvent = std::move(AValue); }
    virtual void SetLeaveEvent(TNotify AValue) { LeaveEvent = std::move(AValue); }
    // Every timer the frame owns off / on.
    virtual void TurnOffTimer();
    virtual void TurnOnTimer();
    virtual void SetDblClick(TDblClick AValue) { GridDblClick = std::move(AValue); }
    // The tabs' change handling: the active tab refreshes at once and alone
    // runs its timer. Pages run it on entering.
    virtual void RzPageControl1Change() {}

    // A new grid view in AParent (filling it), prepared by InitFrameGrid.
    TZrBQGridView* CreateGridView(QWidget* AParent, const std::string& AName);
    // Clears the grid, gives it the module's look, sort order, the frame's
    // menu (or APopupMenu) and the current-security rule.
    void InitFrameGrid(TZrBQGridView& AView, QMenu* APopupMenu = nullptr);
    // Starts or re-aims the request of a grid that has its columns (more
    // than one), whoever started it; the grid's double-click then runs
    // GridDblClick.
    void QueryGrid(TZrBQGridView& AView, const std::string& ACMD, std::uint8_t ADataSource, bool AHasRowTime,
                   bool IsLastAlwaysBottom);
    // The frame's timer of that name (case aside) on, then AOnActivate for
    // an immediate query; every other timer off. "-" switches all off.
    void ActivateTimer(const std::string& ATimerName, const std::function<void()>& AOnActivate);
    // The frame's events for a control's focus: a code edit takes the
    // bonds' smart input (SmartInputEvent / SmartInputCloseEvent), any other
    // control (a date picker) switches the terminal's off while it has the
    // focus (EnterEvent / LeaveEvent). The events in force when the focus
    // moves are used, so they may be set later.
    void WatchCodeEdit(QWidget* AEdit);
    void WatchDateEdit(QWidget* AControl);
    // Shows that page of the frame's first tab widget, its change handling
    // run even when it already showed.
    void GotoPage(int APageIndex);

    TNotify SmartInputEvent, SmartInputCloseEvent, EnterEvent, LeaveEvent;
    TDblClick GridDblClick;
    QMenu* pmMain;
    QAction* Excel1;
    QAction* Y1;
    QAction* Y2;
    const TBQFormEnv& Env() const { return FEnv; }
    // The grid the pop-up menu was last opened on, while it lives.
    widgets::TZrF9DataGrid* MenuGrid() const;

protected:
    // Exports the grid the menu was opened on.
    void Excel1Click();
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    std::vector<TZrBQGridView*> FGrids;
    platform::ThreadAffinity FThread;

private:
    void GridFocusedNodeChange(TZrBQGridView& AView, TZrF9DataGridNode* ANode);

    TBQFormEnv FEnv;
    QPointer<TZrBQGridView> FMenuGrid;
    // Last: gone first; what a worker hands over tests it.
    std::shared_ptr<const int> FAlive = std::make_shared<const int>(0);
};

}  // namespace bond::quotes::ui
