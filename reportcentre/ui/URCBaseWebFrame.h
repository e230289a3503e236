#pragma once

// TZrBaseWebFrame: the base frame of the report centre's web pages, a
// browser page over the whole frame (made at the frame's first showing
// through the report-centre add-in's context). Each derived frame says how
// it navigates. Main thread only.

#include "core/contracts/IContext.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/EmbeddedPagrPage.h"

#include <QWidget>

#include <memory>
#include <string>

namespace reportcentre::ui {

class TZrBaseWebFrame : public QWidget {
public:
    explicit TZrBaseWebFrame(QWidget* AParent = nullptr);
    ~TZrBaseWebFrame() override;

    virtual void NavigateUrl(const std::string& AUrl) = 0;

    // The frame's browser page (null before the first showing, or without
    // a browser factory).
    IZrPagrPage* wbsMain() const { return FBrowser->Page(); }

protected:
    // The context that makes the browser page: the add-in's by default.
    virtual ZrPtr<IZrContext> FrameContext();
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    platform::ThreadAffinity FThread;

private:
    QWidget* FPanel;
    std::unique_ptr<widgets::TEmbeddedPagrPage> FBrowser;
};

}  // namespace reportcentre::ui
