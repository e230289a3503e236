#pragma once

// The research home page ("今日主力攻略", command 21762): a modal window
// around an embedded browser page that shows one trading day's main-force
// strategy, built here from the day's two XML files (fetched by the
// file-list downloader into data/orvane/<day>/) and the shipped transforms
// of etc/orvanehtml. A link holding "!PAGE['yyyymmdd',...]" shows that day.
// A day whose files are missing steps to the trading day before it, and a
// second miss of the same user action shows the error page. The download
// never holds the window: it goes out on the communication object's workers
// and its end comes as a notice; closing the window meanwhile returns at
// once and the notice finds nobody. Main thread only (checked).

#include "core/contracts/IContext.h"
#include "core/contracts/IPagr.h"
#include "core/download/UBaseFileDownLoader.h"
#include "platform/thread/ThreadAffinity.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class ITradeDate;

namespace widgets {
class TEmbeddedPagrPage;
}

namespace research::ui {

class TfrmOrvaneHome : public QDialog {
public:
    explicit TfrmOrvaneHome(IZrContext* AContext, QWidget* AParent = nullptr);
    ~TfrmOrvaneHome() override;

    // A day the user asked for ("yyyymmdd"); anything else does nothing.
    void OnRunAction(const std::string& ADay);
    // The day of a link's address holding "!PAGE["; nullopt for any other.
    static std::optional<std::string> PageAction(const std::string& AURL);
    // The day's folder under data/orvane.
    static std::filesystem::path DayFolder(const std::string& ADay);

    const std::string& CurrentDate() const { return FCurrentDate; }
    const std::string& MonthDate() const { return FMonthDate; }
    IZrPagrPage* Page() const;
    // The page file shown last; empty before.
    const std::filesystem::path& Shown() const { return FShown; }

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    struct TNotify;
    void RunDay(const std::string& ADay);
    // The day's files are there, or the download ended: the page, or a miss.
    void BuildPage();
    void ShowFile(const std::filesystem::path& AFile, const std::string& AHtml);
    // A transform's page text; a transform that fails says so in a box.
    std::string Transformed(const std::filesystem::path& AXml, const std::filesystem::path& AXslt);
    std::string DateScript() const;

    platform::ThreadAffinity FThread;
    IZrContext* FContext;  // the program's, outlives every window
    std::string FCurrentDate;
    std::string FMonthDate;
    int FMisses = 0;  // of the current user action
    bool FShownOnce = false;
    std::filesystem::path FShown;
    ZrPtr<ITradeDate> FTradeDate;
    core::TBaseFileDownLoader FDownloader;
    // The latest download's notice target, and its number.
    std::shared_ptr<TNotify> FNotify;
    std::uint64_t FRun = 0;
    QWidget* FPanel = nullptr;
    std::unique_ptr<widgets::TEmbeddedPagrPage> FWeb;
};

// Creates the home page, shows it modally and frees it.
void ShowOrvaneHome(IZrContext* AContext);

}  // namespace research::ui
