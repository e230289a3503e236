#pragma once

#include <QObject>
#include <QTimer>

#include "im/ui/IMControl.h"
#include "im/ui/uIMHook.h"
#include "im/ui/uIMTree.h"
#include "im/ui/uTabGroup.h"

class QScrollBar;

// The Qt hosts with timers and scroll bars of the owner-drawn controls, and
// the timers of idle detection. Main thread only.
namespace im::ui {

// Shows a tab strip and runs its flash steps every 500 ms while it asks.
class TZTabPanelGroupView : public TIMControlHost {
public:
    explicit TZTabPanelGroupView(TZTabPanelGroup& ATabs, QWidget* AParent = nullptr);
    bool Flashing() const { return FFlash.isActive(); }

private:
    TZTabPanelGroup& FTabs;
    QTimer FFlash;
};

// A contact tree with a vertical scroll bar that follows its rows.
class TIMTreeView : public QWidget {
public:
    explicit TIMTreeView(TIMBaseTreeView& ATree, QWidget* AParent = nullptr);
    TIMControlHost& Host() { return *FHost; }
    QScrollBar& ScrollBar() { return *FBar; }

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;

private:
    void Sync();

    TIMBaseTreeView& FTree;
    TIMControlHost* FHost;
    QScrollBar* FBar;
    platform::ThreadAffinity FThread;
};

// Runs the idle detector's checks: going away every 2 s, coming back every 500 ms.
class TIMIdleWatch : public QObject {
public:
    explicit TIMIdleWatch(TIMHooker& AHooker, QObject* AParent = nullptr);

private:
    TIMHooker& FHooker;
    QTimer FAway;
    QTimer FInput;
    platform::ThreadAffinity FThread;
};

}  // namespace im::ui
