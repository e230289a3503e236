// ZelmUpgrade: the background upgrade program. It runs one upgrade of the
// installation it belongs to from its tray icon, and ends.
#include <QApplication>

#include <cstdlib>

#include "platform/paths/Paths.h"
#include "updater/UpdaterUtils.h"
#include "upgrader/UpgradeHelpers.h"
#include "upgrader/UpgradeLog.h"
#include "upgrader/ui/BackgroundUpgradeForm.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    upgrader::SetLocaleOverride();
    const QString title =
        argc > 1 && argv[1][0] ? QString::fromLocal8Bit(argv[1]) : QString::fromUtf8("Zelm资讯在线升级程序");
    QGuiApplication::setApplicationDisplayName(title);

    const updater::ProgramPaths paths = updater::ReadProgramPaths();
    const auto root = upgrader::RootOfProgramFolder(paths.folder);
    platform::paths::setInstallRoot(root);
    upgrader::ui::TfrmBackgroundUpgrade window({root}, upgrader::ReadUpgraderSettings(root / "etc"));
    window.SetOnFinished([] { QCoreApplication::quit(); });
    upgrader::TLogHelper::SetOnFailure([&window](const std::string& text) { window.ShowError(text); });
    window.show();
    window.Start();
    const int code = application.exec();
    upgrader::TLogHelper::SetOnFailure({});
    return code;
}
