#include "export/ui/QtExportHost.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <cmath>

#include "export/xls/XlsStyles.h"

namespace exportwriters {

TMsgResult TQtExportHost::MessageBox(const std::string& AText, const std::string& ACaption, TMsgIcon AIcon,
                                     TMsgButtons AButtons) {
    FThread.check();
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ExportMessageBox"));
    box.setText(QString::fromUtf8(AText));
    box.setWindowTitle(ACaption.empty() ? QApplication::applicationDisplayName() : QString::fromUtf8(ACaption));
    box.setIcon(AIcon == TMsgIcon::Error      ? QMessageBox::Critical
                : AIcon == TMsgIcon::Question ? QMessageBox::Question
                                              : QMessageBox::Information);
    if (AButtons == TMsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? TMsgResult::Yes : TMsgResult::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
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
