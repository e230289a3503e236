#pragma once

// What the bond pages ask of the person at the screen, in one place so that
// tests answer instead: message boxes (caption "提示" unless given) and the
// file to save to. The defaults are Qt's dialogs. Main thread only.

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
};

TZrB1UiHooks& B1UiHooks();
// Puts the Qt dialogs back.
void ResetB1UiHooks();

}  // namespace bond::base::ui
