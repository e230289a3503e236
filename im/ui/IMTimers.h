#pragma once

#include <QObject>
#include <QTimer>

#include "im/ui/IMControl.h"
#include "im/ui/uIMHook.h"
#include "im/ui/uTabGroup.h"

// The Qt timers of the owner-drawn controls and of idle detection. Main
// thread only.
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
