#pragma once

// Text that came from outside (a server, a peer, a file a server pushed) is
// shown as the characters it holds: Qt guesses markup in labels, tool tips,
// tray tips and message boxes, so such text goes through these setters,
// never straight into the widget. The house-rules guard looks for them.

#include <string>

class QLabel;
class QMessageBox;
class QString;
class QSystemTrayIcon;
class QTabBar;
class QTabWidget;
class QWidget;

namespace core::ui {

void SetOutsideText(QLabel* ALabel, const QString& AText);
void SetOutsideText(QLabel* ALabel, const std::string& AUtf8);
void SetOutsideText(QMessageBox* ABox, const QString& AText);

// Tool tips (widgets and the tray icon) have no format switch: a text Qt
// would take for markup is handed over already escaped.
void SetOutsideToolTip(QWidget* AWidget, const QString& AText);
void SetOutsideToolTip(QSystemTrayIcon* AIcon, const QString& AText);

// A tab caption keeps its ampersands (Qt reads a single "&" as a mnemonic).
void SetOutsideTabText(QTabBar* ABar, int AIndex, const QString& AText);
void SetOutsideTabText(QTabWidget* ATabs, int AIndex, const QString& AText);

// The text as a tool tip shows it literally.
QString PlainToolTip(const QString& AText);
// The text with each "&" doubled, for captions that read mnemonics.
QString WithoutMnemonics(const QString& AText);

}  // namespace core::ui
