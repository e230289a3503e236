#include "im/ui/IMTimers.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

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

TIMTreeView::TIMTreeView(TIMBaseTreeView& ATree, QWidget* AParent)
    : QWidget(AParent), FTree(ATree), FHost(new TIMControlHost(ATree, this)), FBar(new QScrollBar(Qt::Vertical, this)) {
    FHost->OnPainted = [this] { Sync(); };
    QObject::connect(FBar, &QScrollBar::valueChanged, this, [this](int v) {
        FThread.check();
        if (v != FTree.TopY())
            FTree.ScrollTo(v);
    });
}

void TIMTreeView::resizeEvent(QResizeEvent*) {
    const int bar = FBar->sizeHint().width();
    FHost->setGeometry(0, 0, std::max(0, width() - bar), height());
    FBar->setGeometry(width() - bar, 0, bar, height());
    Sync();
}

void TIMTreeView::wheelEvent(QWheelEvent* AEvent) { FTree.Wheel(AEvent->angleDelta().y()); }

void TIMTreeView::Sync() {
    const int range = std::max(0, FTree.ContentHeight() - FTree.Height());
    const QSignalBlocker quiet(FBar);
    FBar->setRange(0, range);
    FBar->setPageStep(std::max(1, FTree.Height()));
    FBar->setSingleStep(std::max(1, FTree.HeadStruct().FItemHeight));
    FBar->setValue(FTree.TopY());
    FBar->setVisible(range > 0);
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
