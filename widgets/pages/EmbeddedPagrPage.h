#pragma once

// One browser page embedded in a panel: made once through the context's
// browser factory, at the panel's corner and of its size, and kept the
// panel's size afterwards. GUI thread only (checked in debug builds).

#include "core/contracts/IContext.h"
#include "core/contracts/IPagr.h"
#include "platform/thread/ThreadAffinity.h"

class QWidget;

namespace widgets {

class TEmbeddedPagrPage {
public:
    explicit TEmbeddedPagrPage(QWidget& APanel) : FPanel(APanel) {}
    ~TEmbeddedPagrPage() { Release(); }
    TEmbeddedPagrPage(const TEmbeddedPagrPage&) = delete;
    TEmbeddedPagrPage& operator=(const TEmbeddedPagrPage&) = delete;

    // The page, made on the first call that finds a browser factory in the
    // context (null before, or without one); shown and brought to the front.
    IZrPagrPage* Make(IZrContext* AContext);
    IZrPagrPage* Page() const { return FPage.get(); }
    // The page follows the panel's size (its corner stays at 0, 0).
    void Fit();
    void Release() { FPage = nullptr; }

private:
    QWidget& FPanel;
    ZrPtr<IZrPagrPage> FPage;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
