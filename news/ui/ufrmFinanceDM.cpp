/*
 * Makes the icons that the information centre shares, once, on the first CreateDM call. The
 * constructor turns seventeen numbered entries into QIcons and 16-pixel bitmaps, taken from the
 * application's style except for one painted here. Icons for file extensions are made when first
 * asked for and then stay in a map. A QApplication must exist before the first call, because the
 * style and the pixmaps depend on it.
 */
#include "news/ui/ufrmFinanceDM.h"

#include <QApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "platform/gfx/IconImages.h"

namespace news::ui {

namespace {

// The mark of an important item: a red exclamation on a small disc.
QIcon ImportantMark() {
    QPixmap p(16, 16);
    // A new pixmap's contents are undefined; without this the area around the disc could show
    // garbage.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xD0, 0x20, 0x20));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, 12, 12);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(8, 4, 8, 9);
    painter.drawPoint(8, 12);
    return QIcon(p);
}

}  // namespace

TdmFinance& TdmFinance::CreateDM() {
    // As it is never deleted, no QIcon held here is destroyed after the QApplication has gone.
    static TdmFinance* dm = new TdmFinance;  // kept to the program's end
    return *dm;
}

TdmFinance::TdmFinance() {
    QStyle* style = QApplication::style();
    // By index: preview, refresh, columns, favourite, export, new, edit and
    // delete subscription, important, search, help, remove favourite, page
    // up, page down, advanced search, home page, full-text search.
    const QStyle::StandardPixmap pixmaps[17] = {QStyle::SP_FileDialogContentsView,
                                                QStyle::SP_BrowserReload,
                                                QStyle::SP_FileDialogDetailedView,
                                                QStyle::SP_DialogYesButton,
                                                QStyle::SP_DialogSaveButton,
                                                QStyle::SP_FileDialogNewFolder,
                                                QStyle::SP_FileDialogInfoView,
                                                QStyle::SP_TrashIcon,
                                                QStyle::SP_MessageBoxWarning,
                                                QStyle::SP_FileDialogContentsView,
                                                QStyle::SP_DialogHelpButton,
                                                QStyle::SP_DialogNoButton,
                                                QStyle::SP_ArrowUp,
                                                QStyle::SP_ArrowDown,
                                                QStyle::SP_FileDialogListView,
                                                QStyle::SP_ArrowBack,
                                                QStyle::SP_DirIcon};
    for (int i = 0; i < 17; ++i) {
        auto icon = std::make_unique<QIcon>(i == 8 ? ImportantMark() : style->standardIcon(pixmaps[i]));
        const gfx::ImageList one = gfx::iconImageList(*icon, 16);
        if (const gfx::Bitmap* b = one.image(0))
            FImages.add(*b);
        FIcons.push_back(std::move(icon));
    }
}

QIcon TdmFinance::Icon(int AIndex) const {
    FThread.check();
    // An index outside the list gives an empty QIcon: with 17 entries, 16 is the last that finds
    // one.
    return AIndex >= 0 && AIndex < static_cast<int>(FIcons.size()) ? *FIcons[static_cast<std::size_t>(AIndex)]
                                                                   : QIcon();
}

const gfx::ImageList* TdmFinance::ExtensionIcon(const std::string& AExtension) {
    FThread.check();
    auto it = FExtensionIcons.find(AExtension);
    if (it == FExtensionIcons.end()) {
        // The list is stored even when it has no image, so a failed lookup is not repeated. Keys
        // are compared as given: "pdf" and "PDF" become two entries.
        it = FExtensionIcons
                 .emplace(AExtension,
                          std::make_unique<gfx::ImageList>(gfx::iconImageList(ExtensionQIcon(AExtension), 16)))
                 .first;
    }
    // Entries are never erased and the map holds them by pointer, so the returned address stays
    // valid.
    return it->second->count() ? it->second.get() : nullptr;
}

QIcon TdmFinance::ExtensionQIcon(const std::string& AExtension) {
    // Only the name is matched, so no such file has to exist: "pdf" is looked up as "file.pdf".
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile("file." + QString::fromStdString(AExtension), QMimeDatabase::MatchExtension);
    // The desktop theme may have no icon of that name; the style's plain file icon then takes its
    // place.
    QIcon icon = QIcon::fromTheme(mime.iconName());
    return icon.isNull() ? QApplication::style()->standardIcon(QStyle::SP_FileIcon) : icon;
}

}  // namespace news::ui
