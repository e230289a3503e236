// ZelmUpdate: the updater program. It opens no main window: it runs one step
// of the update and ends.
#include <QApplication>

#include <cstdlib>

#include "updater/LevelLog.h"
#include "updater/ZelmUpdateApp.h"
#include "updater/ui/QtUpdaterUi.h"

int main(int argc, char** argv) {
    // Started at log-on or by hand without a display, it must still run (and
    // never wait for a click): Qt then draws offscreen.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    updater::LevelLog log;
    updater::ui::QtUpdaterUi ui(log);
    updater::CZelmUpdateApp app(updater::ReadProgramPaths(), log, ui);
    app.InitInstance();
    return 0;
}
