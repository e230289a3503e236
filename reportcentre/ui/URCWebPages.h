#pragma once

// The report centre's web pages: the frame a web report shows in, and the
// form a report cell's link opens (ratings, forecasts, research reports,
// filings, custom links). Only web addresses (http, https) are shown.
// Main thread only.

#include <QDialog>
#include <string>

#include "platform/thread/ThreadAffinity.h"
#include "reportcentre/ui/URCBaseWebFrame.h"

namespace reportcentre::layout {
struct TURCWebAction;
}

namespace reportcentre::ui {

class TfrmURCWebFrame : public TZrBaseWebFrame {
public:
    explicit TfrmURCWebFrame(QWidget* AParent = nullptr);
    // Navigates once the browser page is made (the last address waits).
    void NavigateUrl(const std::string& AUrl) override;
    void Navigate(const std::string& AUrl) { NavigateUrl(AUrl); }
    const std::string& Url() const { return FUrl; }

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    std::string FUrl;
};

TfrmURCWebFrame* CreateURCWebFrame();

class TfrmURCGlobalWebPage : public QDialog {
public:
    explicit TfrmURCGlobalWebPage(QWidget* AParent = nullptr);
    // Caption, size and address of a link's page; shows it.
    void ShowAction(const layout::TURCWebAction& AAction);
    TfrmURCWebFrame* WebFrame() const { return FFrame; }

private:
    TfrmURCWebFrame* FFrame;
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre::ui
