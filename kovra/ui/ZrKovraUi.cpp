/*
 * Collects helpers the forms share and paints the program's small pictures in code. The pictures
 * are made once, when CreateKovraImageDM is first called, and kept in two lists: 16 by 16 images
 * by shape and colour, and 14 by 14 row glyphs; KovraImageIcon turns one of the first into a Qt
 * icon. InstallKovraMessageBoxes registers the notifier that shows messages as Qt boxes and
 * translates the answers. Help pages go through OpenHelpPage to OpenOnDesktop, where a replaceable
 * opener may take the place of the desktop's.
 */
#include "kovra/ui/ZrKovraUi.h"

#include <array>

#include <QApplication>
#include <QBitmap>
#include <QComboBox>
#include <QDesktopServices>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/TypedNumber.h"
#include "kovra/calc/ZrKovraWorkFileTransforms.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/ImageList.h"

namespace kovra {

namespace {

void setFontByLanguage(QWidget* AWidget) {
    if (!AWidget)
        return;
    // Starts from the widget's own font, so its weight and style are kept. The families are tried
    // in order, and the later ones serve systems without the first.
    QFont font = AWidget->font();
    if (IsChineseUI()) {
        font.setFamilies({QString::fromUtf8("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC")});
        font.setPointSize(9);
    } else {
        font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
        font.setPointSize(8);
    }
    AWidget->setFont(font);
}

}  // namespace

void SetFormFontByLanguage(QWidget* AForm) { setFontByLanguage(AForm); }
void SetFrameFontByLanguage(QWidget* AFrame) { setFontByLanguage(AFrame); }

void AddComboBoxHistory(QComboBox* ABox) {
    if (!ABox)
        return;
    // Taken before the list changes, because removing the current item changes the box's text. In
    // a list of A, B, C, entering B gives B, A, C; an empty or blank entry leaves the list alone.
    const QString text = ABox->currentText().trimmed();
    if (text.isEmpty())
        return;
    // From the end down, so a removal does not shift the items still to be looked at.
    for (int i = ABox->count() - 1; i >= 0; --i)
        if (ABox->itemText(i) == text)
            ABox->removeItem(i);
    ABox->insertItem(0, text);
    ABox->setCurrentIndex(0);
    ABox->setEditText(text);
    if (QLineEdit* edit = ABox->lineEdit())
        edit->setCursorPosition(static_cast<int>(text.size()));
}

namespace {

// Created on first use, so it is ready even if called while other statics are being set up.
// Returned by reference for SetDesktopOpener to replace; an empty function brings back
// QDesktopServices.
std::function<void(const QUrl&)>& DesktopOpener() {
    static std::function<void(const QUrl&)> opener;
    return opener;
}

}  // namespace

void OpenOnDesktop(const QUrl& AUrl) {
    if (DesktopOpener())
        DesktopOpener()(AUrl);
    else
        QDesktopServices::openUrl(AUrl);
}

void SetDesktopOpener(std::function<void(const QUrl&)> AOpener) { DesktopOpener() = std::move(AOpener); }

void OpenHelpPage(IZrContext& AContext, const std::string& APage) {
    // QUrl gives the scheme in lower case, so HTTP passes too. Any other scheme, or an invalid
    // address, opens nothing and shows no message.
    const QUrl url(QString::fromStdString(KovraHelpPageUrl(AContext, APage)));
    // Only a web page is opened, never a program or a file.
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        OpenOnDesktop(url);
}

// The caller must tell two empty-looking results apart: an empty string means the field was left
// blank, nullopt means the text was refused and the user has been told.
std::optional<std::string> KovraTypedNumberText(const QString& AText, QWidget* AOwner) {
    const QString typed = AText.trimmed();
    if (typed.isEmpty())
        return std::string();
    // The test is on the optional, not on the number, so 0 is accepted.
    if (const std::optional<double> v = core::ui::ReadTypedNumber(typed))
        return KovraShortestNumberText(*v);
    core::ui::OpenBox(
        AOwner, core::ui::BoxKind::Warning, QString::fromUtf8(SelectTextByLanguage("数据", "Data")),
        core::ui::TypedNumberRefusal(QString::fromUtf8(SelectTextByLanguage("数值", "Value")), typed, false), 0, {});
    return std::nullopt;
}

void InstallKovraMessageBoxes() {
    SetMessageNotifier([](const std::string& AText, const std::string& ACaption, int AFlags) {
        // One integer carries both choices: bits 4 to 7 pick the icon and bits 0 to 3 the buttons,
        // so 0x24 splits into 0x20 and 0x04. An icon value not listed here shows as information.
        const int icon = AFlags & 0xF0;
        const QMessageBox::Icon shown = icon == miError      ? QMessageBox::Critical
                                        : icon == miWarning  ? QMessageBox::Warning
                                        : icon == miQuestion ? QMessageBox::Question
                                        : icon == miNone     ? QMessageBox::NoIcon
                                                             : QMessageBox::Information;
        const int kind = AFlags & 0x0F;
        const bool yesNo = kind == kMsgYesNo, yesNoCancel = kind == kMsgYesNoCancel;
        // Watched: the window it is over may go while it waits (the answer
        // is then Cancel), and its text may hold a server's words.
        auto* box = new QMessageBox(shown, QString::fromUtf8(ACaption), QString(),
                                    yesNoCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                    : yesNo     ? QMessageBox::Yes | QMessageBox::No
                                                : QMessageBox::Ok,
                                    QApplication::activeWindow());
        core::ui::SetOutsideText(box, QString::fromUtf8(AText));
        const int answer = core::ui::ExecWatched(box).value_or(QMessageBox::Cancel);
        // A box with one button gives kMsgOk however it was closed. With Yes and No only,
        // kMsgCancel is still possible, when the box ends without an answer, so callers must
        // handle it.
        if (!yesNo && !yesNoCancel)
            return kMsgOk;
        return answer == QMessageBox::Yes ? kMsgYes : answer == QMessageBox::No ? kMsgNo : kMsgCancel;
    });
}

// Pictures of our own: eight shapes (closed and open folder, indicator,
// line chart, bar chart, table, arrow, page) in fifteen colours; the first
// three are the catalogue's folder and indicator images.
struct TZrKovraImageDM::Images {
    // The third number is the see-through colour; it reads the same in red-green-blue and
    // blue-green-red order.
    gfx::ImageList list{16, 16, 0xFF00FF};
    gfx::ImageList glyphs{14, 14, 0xFF00FF};
};

namespace {

constexpr gfx::Color kColours[] = {0x0080C0, 0x00A0E0, 0x808000, 0x008000, 0x800000, 0x000080, 0x808080, 0x008080,
                                   0x800080, 0x404040, 0x0060FF, 0xC08000, 0x00C000, 0x4000C0, 0x606000};

// Shapes 0 to 6 have their own case and 7 falls to the default. Each case starts from a grey frame
// pen and a brush of the given colour and changes them only where it needs to, so the order of the
// calls decides what is filled: the open folder's back is coloured, its flap white.
void drawImage(gfx::Canvas& c, int AShape, gfx::Color AColour) {
    c.setPen(gfx::Pen::solid(0x404040));
    c.setBrush(gfx::Brush::solid(AColour));
    switch (AShape) {
        case 0:  // closed folder
            c.rectangle({1, 4, 15, 14});
            c.rectangle({1, 2, 7, 5});
            break;
        case 1: {  // open folder
            c.rectangle({1, 3, 13, 14});
            const gfx::Point flap[] = {{3, 7}, {15, 7}, {13, 14}, {1, 14}};
            c.setBrush(gfx::Brush::solid(0xFFFFFF));
            c.polygon(flap);
            break;
        }
        case 2:  // indicator: a page with a line
            c.setBrush(gfx::Brush::solid(0xFFFFFF));
            c.rectangle({3, 1, 13, 15});
            c.setPen(gfx::Pen::solid(AColour));
            c.moveTo({4, 11});
            c.lineTo({7, 7});
            c.lineTo({9, 9});
            c.lineTo({12, 4});
            break;
        case 3: {  // line chart
            c.setPen(gfx::Pen::solid(AColour, 2));
            const gfx::Point line[] = {{1, 13}, {5, 8}, {9, 10}, {14, 3}};
            c.polyline(line);
            break;
        }
        case 4:  // bar chart
            c.rectangle({2, 8, 5, 15});
            c.rectangle({6, 4, 9, 15});
            c.rectangle({10, 10, 13, 15});
            break;
        case 5:  // table
            c.setBrush(gfx::Brush::solid(0xFFFFFF));
            c.rectangle({1, 2, 15, 14});
            c.setPen(gfx::Pen::solid(AColour));
            // Row lines at y 5, 8 and 11.
            for (int y = 5; y < 14; y += 3) {
                c.moveTo({1, y});
                c.lineTo({15, y});
            }
            c.moveTo({6, 2});
            c.lineTo({6, 14});
            break;
        case 6: {  // arrow
            const gfx::Point arrow[] = {{2, 6}, {9, 6}, {9, 2}, {15, 8}, {9, 14}, {9, 10}, {2, 10}};
            c.polygon(arrow);
            break;
        }
        default:  // page with a folded corner
            c.setBrush(gfx::Brush::solid(0xFFFFFF));
            c.rectangle({3, 1, 13, 15});
            c.setBrush(gfx::Brush::solid(AColour));
            c.rectangle({9, 1, 13, 5});
            break;
    }
}

// The row glyphs, a character a pixel: '.' is see-through, 'k' the frame,
// 'g' grey, 'w' white, 'b' blue, 'y' yellow, 'o' the folded corner's shade.
using TKovraGlyphPicture = std::array<const char*, 14>;
// The order sets each picture's index in the glyph list. Every string must have 14 characters, as
// kovraGlyphBitmap reads 14 from each without checking.
constexpr TKovraGlyphPicture kKovraGlyphPictures[] = {
    // an open folder: a box with a minus
    {"..............", "..............", "..ggggggggg...", "..gwwwwwwwg...", "..gwwwwwwwg...", "..gwwwwwwwg...",
     "..gwkkkkkwg...", "..gwwwwwwwg...", "..gwwwwwwwg...", "..gwwwwwwwg...", "..ggggggggg...", "..............",
     "..............", ".............."},
    // a closed folder: a box with a plus
    {"..............", "..............", "..ggggggggg...", "..gwwwwwwwg...", "..gwwwkwwwg...", "..gwwwkwwwg...",
     "..gwkkkkkwg...", "..gwwwkwwwg...", "..gwwwkwwwg...", "..gwwwwwwwg...", "..ggggggggg...", "..............",
     "..............", ".............."},
    // the indicator's note: a white question mark on a blue ball
    {"....bbbbbb....", "..bbbbbbbbbb..", ".bbbbwwwwbbbb.", ".bbbwwbbwwbbb.", "bbbbwwbbwwbbbb", "bbbbbbbbwwbbbb",
     "bbbbbbbwwbbbbb", "bbbbbbwwbbbbbb", "bbbbbbwwbbbbbb", "bbbbbbbbbbbbbb", ".bbbbbwwbbbbb.", ".bbbbbwwbbbbb.",
     "..bbbbbbbbbb..", "....bbbbbb...."},
    // the user's note: a yellow sheet with written lines and a folded corner
    {"kkkkkkkkkk....", "kyyyyyyyyok...", "kyyyyyyyyook..", "kyggggggyoook.", "kyyyyyyyykkkkk", "kygggggggggyyk",
     "kyyyyyyyyyyyyk", "kygggggggggyyk", "kyyyyyyyyyyyyk", "kygggggggggyyk", "kyyyyyyyyyyyyk", "kyggggggyyyyyk",
     "kyyyyyyyyyyyyk", "kkkkkkkkkkkkkk"},
};

gfx::Bitmap kovraGlyphBitmap(const TKovraGlyphPicture& APicture, gfx::Color AKey) {
    // Filled with the key colour first: a '.' or an unknown letter writes nothing and stays
    // see-through.
    gfx::Bitmap glyph(14, 14, AKey);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) {
            // Colours in blue-green-red order.
            switch (APicture[static_cast<std::size_t>(y)][x]) {
                case 'k':
                    glyph.setPixel(x, y, 0x404040);
                    break;
                case 'g':
                    glyph.setPixel(x, y, 0x808080);
                    break;
                case 'w':
                    glyph.setPixel(x, y, 0xFFFFFF);
                    break;
                case 'b':
                    glyph.setPixel(x, y, 0xC06000);
                    break;
                case 'y':
                    glyph.setPixel(x, y, 0x80FFFF);
                    break;
                case 'o':
                    glyph.setPixel(x, y, 0x00C0E0);
                    break;
                default:
                    break;
            }
        }
    return glyph;
}

}  // namespace

TZrKovraImageDM::TZrKovraImageDM() : FImages(new Images) {
    for (int i = 0; i < kImageCount; ++i) {
        gfx::Bitmap image(16, 16, FImages->list.transparentColor());
        gfx::ImageCanvas canvas(image);
        // Eight shapes go through one colour before the next begins: image 19 is shape 19 % 8 = 3
        // in colour 19 / 8 = 2. Past 120 images the colours start again.
        drawImage(canvas, i % 8, kColours[(i / 8) % std::size(kColours)]);
        FImages->list.add(image);
    }
    for (const TKovraGlyphPicture& picture : kKovraGlyphPictures)
        FImages->glyphs.add(kovraGlyphBitmap(picture, FImages->glyphs.transparentColor()));
}

// Images is defined only in this file, so it has to be deleted here.
TZrKovraImageDM::~TZrKovraImageDM() { delete FImages; }

TZrKovraImageDM& TZrKovraImageDM::CreateKovraImageDM() {
    // Made on first use, on the main thread, and kept to the end.
    static TZrKovraImageDM dm;
    dm.FThread.check();
    return dm;
}

const gfx::ImageList& TZrKovraImageDM::ImageList1() const {
    FThread.check();
    return FImages->list;
}

const gfx::ImageList& TZrKovraImageDM::Glyphs() const {
    FThread.check();
    return FImages->glyphs;
}

QIcon KovraImageIcon(int AIndex) {
    const gfx::ImageList& list = TZrKovraImageDM::CreateKovraImageDM().ImageList1();
    const gfx::Bitmap* bitmap = list.image(AIndex);
    // No bitmap for the index gives an empty icon, not an error.
    if (!bitmap)
        return {};
    QImage image(reinterpret_cast<const uchar*>(bitmap->bits()), bitmap->width(), bitmap->height(), bitmap->width() * 4,
                 QImage::Format_RGB32);
    const gfx::Color key = list.transparentColor();  // 0x00BBGGRR
    // The low byte of a gfx colour is red, while qRgb takes red, green and blue in turn.
    const QRgb keyRgb = qRgb(key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF);
    // The image only borrows the list's pixels; the copy gives the pixmap pixels of its own.
    QPixmap pixmap = QPixmap::fromImage(image.copy());
    // Pixels of the key colour become see-through.
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(keyRgb, Qt::MaskInColor)));
    return QIcon(pixmap);
}

}  // namespace kovra
