#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/thread/ThreadAffinity.h"

class IZrContext;
class QComboBox;
class QIcon;
class QUrl;
class QString;
class QWidget;

namespace gfx {
class ImageList;
}

// The economic database's Qt-side helpers: fonts by interface language,
// the history of a search box, the message boxes of the Qt-free code, the
// shared image list, and the tree binder's view. Main thread only.
namespace kovra {

// Chinese: "宋体" 9 points; English: "MS Sans Serif" 8 points (the nearest
// installed face stands in where these are missing).
void SetFormFontByLanguage(QWidget* AForm);
void SetFrameFontByLanguage(QWidget* AFrame);

// Trims the box's text; a non-empty text moves to the top of its items
// (equal items removed), becomes the text, with the caret after it.
void AddComboBoxHistory(QComboBox* ABox);

// Opens the help page APage of the help server in the user's browser.
void OpenHelpPage(IZrContext& AContext, const std::string& APage);

// Hands a web page or a folder of the user's to the desktop (its browser or
// file manager); tests put a recorder in place (null: the desktop again).
void OpenOnDesktop(const QUrl& AUrl);
void SetDesktopOpener(std::function<void(const QUrl&)> AOpener);

// A number the user typed into a grid cell or a dialog, read by the one rule
// of typed numbers (the user's decimal mark), as the decimal-point text the
// models read; an empty text stays empty. When it cannot be read, a message
// over AOwner says so and nothing comes back: the cell or field keeps what
// it had.
std::optional<std::string> KovraTypedNumberText(const QString& AText, QWidget* AOwner);

// Lets kovra's message boxes (ShowLanguageMessageBox) reach the user
// through application-modal boxes.
void InstallKovraMessageBoxes();

// The one image list of the economic database's controls: 117 pictures of
// 16 by 16, and the four glyphs of the tree rows, made on first use and kept
// to the end of the program.
class TZrKovraImageDM {
public:
    static constexpr int kImageCount = 117;
    // Images the controls name (indexes into ImageList1).
    static constexpr int kFolderClosed = 0;
    static constexpr int kFolderOpen = 1;
    static constexpr int kIndicator = 2;
    // The 14 by 14 glyphs of the tree rows (indexes into Glyphs): an open
    // and a closed folder, an indicator with a note, a series with a note of
    // the user's own.
    static constexpr int kGlyphMinus = 0;
    static constexpr int kGlyphPlus = 1;
    static constexpr int kGlyphHelp = 2;
    static constexpr int kGlyphUserHelp = 3;

    static TZrKovraImageDM& CreateKovraImageDM();
    const gfx::ImageList& ImageList1() const;
    const gfx::ImageList& Glyphs() const;
    ~TZrKovraImageDM();
    TZrKovraImageDM(const TZrKovraImageDM&) = delete;
    TZrKovraImageDM& operator=(const TZrKovraImageDM&) = delete;

private:
    TZrKovraImageDM();
    struct Images;
    Images* FImages;
    platform::ThreadAffinity FThread;
};

// An image of the shared list as an icon, its key colour transparent; none
// for an index the list does not hold.
QIcon KovraImageIcon(int AIndex);

}  // namespace kovra
