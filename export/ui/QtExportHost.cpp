#include "export/ui/QtExportHost.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <cmath>

#include "core/ui/ModalSteps.h"
#include "export/xls/XlsStyles.h"

namespace exportwriters {

TMsgResult TQtExportHost::MessageBox(const std::string& AText, const std::string& ACaption, TMsgIcon AIcon,
                                     TMsgButtons AButtons) {
    FThread.check();
    // Over the active window, which may go while the box is up (the box
    // goes with it, and the answer is then No).
    const core::ui::BoxKind kind = AIcon == TMsgIcon::Error      ? core::ui::BoxKind::Error
                                   : AIcon == TMsgIcon::Question ? core::ui::BoxKind::Question
                                                                 : core::ui::BoxKind::Information;
    const QString caption = ACaption.empty() ? QApplication::applicationDisplayName() : QString::fromUtf8(ACaption);
    if (AButtons == TMsgButtons::YesNo)
        return core::ui::AskBox(QApplication::activeWindow(), kind, caption, QString::fromUtf8(AText),
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                   ? TMsgResult::Yes
                   : TMsgResult::No;
    core::ui::AskBox(QApplication::activeWindow(), kind, caption, QString::fromUtf8(AText), QMessageBox::Ok);
    return TMsgResult::Ok;
}

void TQtExportHost::OpenDocument(const std::filesystem::path& AFile) {
    FThread.check();
    // Only a local file, never a program or an address: the desktop picks the application.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(AFile.string())));
}

void InstallQtExportHost() {
    xls::TXlsScreenInfo info;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        info.DotsPerInch = static_cast<int>(std::lround(screen->logicalDotsPerInch()));
    info.SongTiInstalled = QFontDatabase::families().contains(QString::fromUtf8("宋体"));
    xls::SetXlsScreenInfo(info);
    static TQtExportHost host;
    SetExportHost(&host);
}

}  // namespace exportwriters
