#pragma once

// What the bond pages ask of the person at the screen, in one place so that
// tests answer instead: message boxes (caption "提示" unless given), the
// file to save to and the help pages the desktop's browser opens. The defaults are Qt's dialogs, made on the heap and
// watched through their loops; a box shows its text as plain text. Both are
// modal: after either, a caller checks that its window is still there.
// Main thread only.

#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace bond::base::ui {

enum class TZrB1BoxKind { Information, Question, Error };

struct TZrB1SaveDialog {
    std::string DefaultExt;  // ".xls"
    std::string Filter;      // "Excel|*.xls"
    std::string FileName;
};

struct TZrB1UiHooks {
    // A message; for a question, true for Yes.
    std::function<bool(QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrB1BoxKind AKind)>
        MessageBox;
    // The chosen file; empty when cancelled.
    std::function<std::filesystem::path(QWidget* AOwner, const TZrB1SaveDialog& ADialog)> SaveFile;
    // A web page (the help documents) in the desktop's browser.
    std::function<void(const std::string& AUrl)> OpenUrl;
};

TZrB1UiHooks& B1UiHooks();
// Puts the Qt dialogs back.
void ResetB1UiHooks();

// Shows a message (not a question) through the hook; false when AOwner went
// while it was up, so that the caller leaves its window alone.
bool ShowB1Message(QWidget* AOwner, const std::string& AText, const std::string& ACaption = "提示",
                   TZrB1BoxKind AKind = TZrB1BoxKind::Information);

}  // namespace bond::base::ui
