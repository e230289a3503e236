#pragma once

// Modal steps that survive their owner. A dialog parented to a page, panel
// or chat is freed with it, and a page can be freed while the dialog runs
// its loop (a posted close, a log-off, a reload): a dialog on the stack is
// then freed twice, and code after the loop touches a freed window. So a
// dialog is made with new, and either opened with open() and answered in a
// slot, or run here, watched through its loop. After any modal step the
// caller checks through a QPointer that its own window still exists.

#include <functional>
#include <optional>

class QColor;
class QDialog;
class QFont;
class QString;
class QWidget;

namespace core::ui {

// ADialog was made with new. Runs its modal loop and answers its result, or
// nothing when the dialog went during the loop (its owner was freed, and the
// dialog with it). A dialog still there is freed afterwards unless AKeep.
std::optional<int> ExecWatched(QDialog* ADialog, bool AKeep = false);
// ADialog was made with new. Runs it watched; when it ends accepted and is
// still there, ARead reads what was chosen from it. Then it is freed.
// Answers whether it was accepted (not when it went during its loop).
bool ExecAccepted(QDialog* ADialog, const std::function<void()>& ARead = {});

enum class BoxKind { Information, Warning, Error, Question };

// A message box over AOwner, its text shown as plain text. AButtons and the
// answer are QMessageBox::StandardButton values (0 for the kind's default:
// Yes|No for a question, Ok otherwise).
//
// Waits for the answer: 0 (no button) when the box or its owner went first.
int AskBox(QWidget* AOwner, BoxKind AKind, const QString& ACaption, const QString& AText, int AButtons = 0,
           int ADefault = 0);
// Yes pressed; No, Escape and an owner that went meanwhile answer false.
bool AskYesNo(QWidget* AOwner, const QString& ACaption, const QString& AText);
// Shows a box and waits; false when the owner went meanwhile, so the caller
// knows it must not touch its window.
bool ShowBox(QWidget* AOwner, BoxKind AKind, const QString& ACaption, const QString& AText);

// Opens the box without a nested loop; AAnswer runs with the button pressed
// when the user answers, and never once AOwner is gone.
void OpenBox(QWidget* AOwner, BoxKind AKind, const QString& ACaption, const QString& AText, int AButtons,
             std::function<void(int)> AAnswer);

// The questions Qt asks through its static functions (a file to open or
// save, a folder, a line of text, a colour, a font), asked the same way on a
// dialog made with new and watched through its loop. Each answers what the
// static would; an owner that went meanwhile answers as a cancel would
// (nothing chosen, *AOk false), and the caller checks its window before it
// touches it. AOptions are QFileDialog::Option values.
QString AskOpenFileName(QWidget* AOwner, const QString& ACaption, const QString& ADir, const QString& AFilter,
                        QString* ASelectedFilter = nullptr, int AOptions = 0);
QString AskSaveFileName(QWidget* AOwner, const QString& ACaption, const QString& ADir, const QString& AFilter,
                        QString* ASelectedFilter = nullptr, int AOptions = 0);
// Folders only unless AOptions says otherwise (QFileDialog::ShowDirsOnly).
QString AskExistingDirectory(QWidget* AOwner, const QString& ACaption, const QString& ADir, int AOptions = 1);
// AEchoMode is a QLineEdit::EchoMode value (0: normal).
QString AskText(QWidget* AOwner, const QString& ATitle, const QString& ALabel, const QString& AText,
                bool* AOk = nullptr, int AEchoMode = 0);
// An invalid colour when cancelled.
QColor AskColor(QWidget* AOwner, const QColor& AInitial);
QFont AskFont(QWidget* AOwner, const QFont& AInitial, bool* AOk);

}  // namespace core::ui
