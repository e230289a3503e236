#include "im/ui/IMTimers.h"

namespace im::ui {

TZTabPanelGroupView::TZTabPanelGroupView(TZTabPanelGroup& ATabs, QWidget* AParent)
    : TIMControlHost(ATabs, AParent), FTabs(ATabs) {
    FFlash.setInterval(500);
    QObject::connect(&FFlash, &QTimer::timeout, this, [this] {
        if (!FTabs.FlashStep())
            FFlash.stop();
    });
    FTabs.OnFlashTimer = [this](bool ARun) { ARun ? FFlash.start() : FFlash.stop(); };
    if (FTabs.FlashRunning())
        FFlash.start();
}

TIMIdleWatch::TIMIdleWatch(TIMHooker& AHooker, QObject* AParent) : QObject(AParent), FHooker(AHooker) {
    FThread.check();
    FHooker.InitHook();
    FAway.setInterval(TIMHooker::kAwayInterval);
    FInput.setInterval(TIMHooker::kInputInterval);
    QObject::connect(&FAway, &QTimer::timeout, this, [this] { FHooker.AwayCheck(); });
    QObject::connect(&FInput, &QTimer::timeout, this, [this] { FHooker.InputCheck(); });
    FAway.start();
    FInput.start();
}

}  // namespace im::ui
