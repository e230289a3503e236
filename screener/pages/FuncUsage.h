#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include <pugixml.hpp>

#include "platform/thread/ThreadAffinity.h"

class QPlainTextEdit;
class QTabWidget;

namespace screener::secquery {
class TQEFunctionDefine;
class TQEPlan;
}  // namespace screener::secquery

// The dialog that shows an indicator's usage text, fetched once from the
// topic server into the user's help folder, or a plan's description.
// Main thread only; the download runs on a worker while the dialog waits.
namespace screener::pages {

struct TFuncUsageSettings {
    std::chrono::milliseconds ConnectTimeout{10000};
    std::chrono::milliseconds TotalTimeout{30000};
    // The zipped answer and the document inside it are refused past these.
    std::size_t MaxDownloadBytes = std::size_t{4} << 20;
    std::size_t MaxUnzippedBytes = std::size_t{16} << 20;
    // Empty: the help folder of the tools library.
    std::filesystem::path HelpPath;
};

class TfrmFuncUsage : public QDialog {
public:
    explicit TfrmFuncUsage(QWidget* AOwner = nullptr);

    void SetTabCaption(const std::string& ACaption);
    void SetLines(const std::vector<std::string>& ALines);
    QPlainTextEdit* Usage() const { return memUsage; }
    QTabWidget* Pages() const { return pcUsage; }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    QTabWidget* pcUsage = nullptr;
    QPlainTextEdit* memUsage = nullptr;
    platform::ThreadAffinity FThread;
};

// The topic server's query for the indicator (its name percent-encoded).
std::string FuncUsageQuery(const secquery::TQEFunctionDefine& ADefine);
// The usage file of a name: the name made a plain file name inside the help folder.
std::filesystem::path FuncUsageFile(const std::filesystem::path& AHelpPath, const std::string& AName);
// The text lines of an entry (a null entry gives none).
std::vector<std::string> FuncUsageLines(pugi::xml_node AEntry, const secquery::TQEFunctionDefine& ADefine);

// Called with the dialog once it shows, in place of the user (tests); it closes the dialog itself.
using TFuncUsageInspect = std::function<void(TfrmFuncUsage&)>;

// False when nothing could be shown (no file, no server, a bad answer or document).
bool ShowFunctionUsage(const secquery::TQEFunctionDefine& ADefine, const TFuncUsageSettings& ASettings = {},
                       const TFuncUsageInspect& AInspect = {});
bool ShowPlanDescription(const secquery::TQEPlan& APlan, const TFuncUsageInspect& AInspect = {});

}  // namespace screener::pages
