/*
 * Four pictures are painted by hand on blank 16 x 16 pixmaps, and the others come from the
 * application style's standard icons. The constructor fills one list in the order of TZrIIImage,
 * and Icon hands out entries from it by that index. TopicIcon stands apart: it paints a new badge
 * on each call and uses nothing of the instance. The QApplication must exist before the first
 * CreateInstance, because the constructor asks it for its style.
 */
#include "news/ii/ui/dmIIMain.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace news::ii {

namespace {

QPixmap IIBlankPicture() {
    QPixmap p(16, 16);
    // A new QPixmap has undefined pixels, so without this fill the corners around the shapes would
    // show noise.
    p.fill(Qt::transparent);
    return p;
}

// A window lifted off another: the sheet goes into a window of its own.
QIcon IIFloatingPicture() {
    QPixmap p = IIBlankPicture();
    QPainter painter(&p);
    painter.setPen(QColor(0x50, 0x50, 0x50));
    painter.setBrush(QColor(0xE0, 0xE0, 0xE0));
    // With a one-pixel pen an outline covers one pixel more than its size: here columns 1 to 10
    // and rows 5 to 14. The white window comes second so that it overlaps this one.
    painter.drawRect(1, 5, 9, 9);
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
    painter.drawRect(5, 1, 9, 9);
    // fillRect has no outline, so the title bar takes exactly columns 6 to 13 and rows 2 to 3,
    // inside the front window's frame.
    painter.fillRect(6, 2, 8, 2, QColor(0x30, 0x60, 0xC0));
    return QIcon(p);
}

// A window struck out: the sheet closes.
QIcon IICloseSheetPicture() {
    QPixmap p = IIBlankPicture();
    QPainter painter(&p);
    painter.setPen(QColor(0x50, 0x50, 0x50));
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
    painter.drawRect(1, 1, 13, 13);
    // Switched on only after the frame is drawn: the straight edges stay sharp and just the
    // diagonals are smoothed.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2));
    painter.drawLine(4, 4, 11, 11);
    painter.drawLine(11, 4, 4, 11);
    return QIcon(p);
}

// A gold star: the item goes into the favourites.
QIcon IIFavoritePicture() {
    QPixmap p = IIBlankPicture();
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    star.moveTo(8, 1);
    star.lineTo(10, 6);
    star.lineTo(15, 6);
    star.lineTo(11, 9.5);
    star.lineTo(12.5, 15);
    star.lineTo(8, 11.5);
    star.lineTo(3.5, 15);
    star.lineTo(5, 9.5);
    star.lineTo(1, 6);
    star.lineTo(6, 6);
    star.closeSubpath();
    painter.setPen(QColor(0xB0, 0x80, 0x00));
    painter.setBrush(QColor(0xF8, 0xC8, 0x20));
    painter.drawPath(star);
    return QIcon(p);
}

}  // namespace

TdmIIMain& TdmIIMain::CreateInstance() {
    // Never deleted, so no icon is destroyed during static destruction, when the QApplication may
    // already be gone.
    static TdmIIMain* dm = new TdmIIMain;  // kept to the program's end
    return *dm;
}

TdmIIMain::TdmIIMain() {
    QStyle* style = QApplication::style();
    const auto standard = [style](QStyle::StandardPixmap APixmap) { return style->standardIcon(APixmap); };
    // Sized by the enumeration's last entry: a picture added before iiImageCount gets a slot by
    // itself, but stays a null icon until it is assigned below.
    ilMain.resize(iiImageCount);
    ilMain[iiFloating] = IIFloatingPicture();
    ilMain[iiCloseSheet] = IICloseSheetPicture();
    ilMain[iiHomePage] = standard(QStyle::SP_MediaSkipBackward);
    ilMain[iiPerPage] = standard(QStyle::SP_ArrowUp);
    ilMain[iiNextPage] = standard(QStyle::SP_ArrowDown);
    ilMain[iiSearch] = standard(QStyle::SP_FileDialogContentsView);
    ilMain[iiFullSearch] = standard(QStyle::SP_FileDialogDetailedView);
    ilMain[iiRefresh] = standard(QStyle::SP_BrowserReload);
    ilMain[iiFavorite] = IIFavoritePicture();
    ilMain[iiAdvSearch] = standard(QStyle::SP_FileDialogListView);
    ilMain[iiCompanySearch] = standard(QStyle::SP_FileDialogInfoView);
    ilMain[iiTopicManage] = standard(QStyle::SP_FileDialogStart);
    ilMain[iiTopicTree] = standard(QStyle::SP_DirOpenIcon);
    ilMain[iiBookmark] = standard(QStyle::SP_DirLinkIcon);
    ilMain[iiNewFolder] = standard(QStyle::SP_FileDialogNewFolder);
    ilMain[iiDelete] = standard(QStyle::SP_TrashIcon);
    ilMain[iiMoveUp] = standard(QStyle::SP_ArrowUp);
    ilMain[iiMoveDown] = standard(QStyle::SP_ArrowDown);
    ilMain[iiRename] = standard(QStyle::SP_FileIcon);
    ilMain[iiClear] = standard(QStyle::SP_DialogResetButton);
    ilMain[iiFolder] = standard(QStyle::SP_DirIcon);
}

QIcon TdmIIMain::Icon(int AIndex) const {
    FThread.check();
    return AIndex >= 0 && AIndex < static_cast<int>(ilMain.size()) ? ilMain[static_cast<std::size_t>(AIndex)] : QIcon();
}

QIcon TdmIIMain::TopicIcon(const std::string& ACaption) {
    // Trimmed first, so a caption with leading blanks still shows its first visible character.
    const QString caption = QString::fromUtf8(ACaption.data(), static_cast<int>(ACaption.size())).trimmed();
    QPixmap p = IIBlankPicture();
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QRgb(0xFF000000u | kIITopicBadgeColour)));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    // An empty or all-blank caption keeps the plain badge; at(0) below needs at least one
    // character.
    if (!caption.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(12);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The first character whole, a surrogate pair included.
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, caption.left(caption.at(0).isHighSurrogate() ? 2 : 1));
    }
    return QIcon(p);
}

}  // namespace news::ii
