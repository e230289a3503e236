#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QDialog;
class QWidget;

// What the information centre hands to the desktop: message boxes, the save
// and folder dialogs, opening a downloaded or exported file. One seam, so
// that tests script the answers instead of blocking on a modal dialog or
// launching programs. Main thread only.
namespace news::ui {

enum class TZrBoxKind { Information, Warning, Error };

struct TZrFinaSaveDialog {
    std::string Title;
    std::string Filter;  // "Excel电子表格文件(.XLS)|*.xls"
    std::string DefaultExt;
    std::filesystem::path InitialDir;
    std::string FileName;
    // The dialog's close check: false keeps the dialog open on that name.
    std::function<bool(const std::filesystem::path&)> CanClose;
};

struct TZrFinaUiHooks {
    std::function<void(QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrBoxKind AKind)>
        MessageBox;
    // A question with OK and Cancel; true for OK.
    std::function<bool(QWidget* AOwner, const std::string& AText, const std::string& ACaption)> Question;
    // The chosen file; empty when cancelled.
    std::function<std::filesystem::path(QWidget* AOwner, const TZrFinaSaveDialog& ADialog)> SaveFile;
    // The chosen folder; empty when cancelled.
    std::function<std::filesystem::path(QWidget* AOwner, const std::filesystem::path& AStart)> ChooseFolder;
    // Hands a checked file to the desktop; false when nothing opened it.
    std::function<bool(const std::filesystem::path& AFile)> OpenFile;
    // Hands a checked http(s) address to the desktop's browser.
    std::function<bool(const std::string& AUrl)> OpenUrl;
    // A line of text asked for (the default shown); nullopt when cancelled.
    std::function<std::optional<std::string>(QWidget* AOwner, const std::string& ACaption, const std::string& APrompt,
                                             const std::string& ADefault)>
        InputBox;
    // A modal dialog run to its end; its result (QDialog::Accepted or Rejected).
    std::function<int(QDialog* ADialog)> ExecDialog;
};

// The process's hooks, the desktop's (QMessageBox, QFileDialog,
// QDesktopServices) until a test replaces them.
TZrFinaUiHooks& FinaUiHooks();
void ResetFinaUiHooks();

void FinaMessage(QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrBoxKind AKind);
bool FinaQuestion(QWidget* AOwner, const std::string& AText, const std::string& ACaption);
std::optional<std::string> FinaInputBox(QWidget* AOwner, const std::string& ACaption, const std::string& APrompt,
                                        const std::string& ADefault);
int FinaExecDialog(QDialog* ADialog);
// Opens the file only when its content is a document of an allowed kind;
// false (and nothing opened) otherwise.
bool FinaOpenDocument(const std::filesystem::path& AFile);
// Opens only http(s) addresses.
bool FinaOpenUrl(const std::string& AUrl);
// A content page's address as the browser takes it: a local file's path
// becomes its file address (the engine loads nothing for a bare path).
std::string FinaBrowserAddress(const std::string& AAddress);

}  // namespace news::ui
