#pragma once

// One browser page embedded in a panel: made once through the context's
// browser factory, at the panel's corner and of its size, and kept the
// panel's size afterwards. Main thread only (checked).

#include "core/contracts/IContext.h"
#include "core/contracts/IPagr.h"
#include "platform/thread/ThreadAffinity.h"

class QWidget;

namespace widgets {

// Whose pages a view shows: the terminal's own, or what a server sent,
// which shows with its scripts off (IZrPagrServerContent).
enum class TPagrContent { Own, FromServer };

class TEmbeddedPagrPage {
public:
    explicit TEmbeddedPagrPage(QWidget& APanel, TPagrContent AContent = TPagrContent::Own)
        : FPanel(APanel), FContent(AContent) {}
    ~TEmbeddedPagrPage() { Release(); }
    TEmbeddedPagrPage(const TEmbeddedPagrPage&) = delete;
    TEmbeddedPagrPage& operator=(const TEmbeddedPagrPage&) = delete;

    // The page, made on the first call that finds a browser factory in the
    // context (null before, or without one); shown and brought to the front.
    // A page for server content that cannot turn its scripts off is not made.
    IZrPagrPage* Make(IZrContext* AContext);
    IZrPagrPage* Page() const { return FPage.get(); }
    // The page follows the panel's size (its corner stays at 0, 0).
    void Fit();
    void Release() { FPage = nullptr; }

private:
    QWidget& FPanel;
    TPagrContent FContent;
    ZrPtr<IZrPagrPage> FPage;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
