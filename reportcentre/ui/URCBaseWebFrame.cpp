/*
 * Fills the frame with a panel that hosts a browser page, made when the frame is shown rather than
 * in the constructor and refitted at each resize.
 */
#include "reportcentre/ui/URCBaseWebFrame.h"

#include "core/ui/ZrQtBoundary.h"
#include "reportcentre/ui/URCAddIn.h"

#include <QVBoxLayout>

namespace reportcentre::ui {

TZrBaseWebFrame::TZrBaseWebFrame(QWidget* AParent) : QWidget(AParent) {
    setObjectName("TZrBaseWebFrame");
    resize(320, 240);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FPanel = new QWidget(this);
    FPanel->setObjectName("wbsMain");
    layout->addWidget(FPanel);
    FBrowser = std::make_unique<widgets::TEmbeddedPagrPage>(*FPanel);
}

// Released while the panel still exists; QWidget's destructor deletes the panel later.
TZrBaseWebFrame::~TZrBaseWebFrame() { FBrowser->Release(); }

ZrPtr<IZrContext> TZrBaseWebFrame::FrameContext() {
    TZrURCAddIn* addIn = GetURCAddIn();
    return addIn ? addIn->GetContext() : nullptr;
}

void TZrBaseWebFrame::showEvent(QShowEvent* AEvent) {
    FThread.check();
    QWidget::showEvent(AEvent);
    // Tested at each showing, so if Make left no page the next showing tries again.
    if (!FBrowser->Page())
        core::Guarded(this, [this] { FBrowser->Make(FrameContext().get()); });
}

void TZrBaseWebFrame::resizeEvent(QResizeEvent* AEvent) {
    FThread.check();
    QWidget::resizeEvent(AEvent);
    FBrowser->Fit();
}

}  // namespace reportcentre::ui
