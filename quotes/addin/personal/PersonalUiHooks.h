#pragma once

#include <functional>
#include <string>

class QWidget;

// What the personal dialogs hand to the desktop: message boxes, opening an
// address in the user's browser or mail program, choosing a file, starting a
// trading program. One seam for all of them, so that tests record instead
// of blocking on a modal box or launching a browser. Main thread only.
namespace quotes::addin::personal {

enum class TZrBoxKind { Information, Warning, Error, Question };

struct TZrPersonalUiHooks {
    // True for OK / Yes.
    std::function<bool(QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrBoxKind AKind)>
        MessageBox;
    // Opens an address (PersonalOpenUrl lets only http(s) and mailto through);
    // false when nothing opened it.
    std::function<bool(const std::string& AUrl)> OpenUrl;
    // A program file chosen by the user; empty when cancelled.
    std::function<std::string(QWidget* AOwner, const std::string& AStart)> ChooseProgram;
};

// The process's hooks, set to the desktop's (QMessageBox, QDesktopServices,
// QFileDialog) until a test replaces them.
TZrPersonalUiHooks& PersonalUiHooks();
// Back to the desktop's.
void ResetPersonalUiHooks();

// Shorthands over the hooks.
bool PersonalMessage(QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrBoxKind AKind);
// False, nothing opened, for an address that is not http(s) or mailto.
bool PersonalOpenUrl(const std::string& AUrl);

}  // namespace quotes::addin::personal
