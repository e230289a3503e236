#pragma once

// An embedded browser page inside a panel of the Hong Kong news page, the
// RSS reader and their item windows: made when the panel is first shown,
// kept at the panel's size, showing an address or a page of markup (written
// to a file of its own and opened from there). What it shows is a server's:
// its scripts do not run. Main thread only.

#include <QObject>

#include <filesystem>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/EmbeddedPagrPage.h"

class IZrPagrPage;
class QWidget;

namespace news::ui {

class TZrFeedBrowser : public QObject {
public:
    // APageFile: where the markup pages go.
    TZrFeedBrowser(QWidget* APanel, std::filesystem::path APageFile);
    ~TZrFeedBrowser() override;

    void Navigate(const std::string& AURL);
    void ShowHtml(const std::string& AHtml);
    // What it showed last: an address, or the page file's address.
    const std::string& Shown() const { return FShown; }
    const std::string& Html() const { return FHtml; }
    IZrPagrPage* PagrPage() const { return FPage.Page(); }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void Ensure();

    QWidget* FPanel;
    std::filesystem::path FPageFile;
    widgets::TEmbeddedPagrPage FPage;
    std::string FShown;
    std::string FHtml;
    platform::ThreadAffinity FThread;
};

}  // namespace news::ui
