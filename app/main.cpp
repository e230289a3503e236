// Tarsk: the terminal's main program.
#include <QString>
#include <QtGlobal>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/ProgramLimits.h"
#include "app/ScreenDump.h"
#include "app/StartupList.h"
#include "app/TarskApplication.h"
#include "export/ui/QtExportHost.h"
#include "pagrhost/include/Pagrhost.h"
#include "platform/memory/Memory.h"
#include "platform/paths/Paths.h"
#include "platform/thread/AffinityHandOver.h"
#include "platform/thread/ThreadAffinity.h"
#include "session/include/Q1101.h"
#include "shell/uMainControl.h"
#include "shell/ui/uEventManager.h"
#include "tavroint/include/TavroInt.h"

namespace {

// Qt's own notices go to the application log, not the terminal. Those that
// come before the log has its folder (while the GUI application starts) wait.
std::mutex gEarlyQtLinesLock;
std::optional<std::vector<std::string>> gEarlyQtLines;

void QtMessageToLog(QtMsgType, const QMessageLogContext&, const QString& AText) {
    const std::string line = "Qt: " + AText.toStdString();
    {
        const std::lock_guard lock(gEarlyQtLinesLock);
        if (gEarlyQtLines) {
            gEarlyQtLines->push_back(line);
            return;
        }
    }
    shell::WriteAppLogLine(line);
}

// A call from a thread that does not own its object goes to the log, in
// every build, instead of passing unseen.
void AffinityToLog(const char* AWhat) { shell::WriteAppLogLine(std::string("ThreadAffinity: ") + AWhat); }

}  // namespace

int main(int argc, char** argv) {
    // Before the first large allocation: indicator lines recomputed on every
    // update reuse freed storage instead of faulting it in again.
    platform::memory::keepFreedMemory();
    // The program and the libraries it links are bound by now (the add-ins
    // are released again once they are loaded).
    platform::memory::releaseLoadTimeTables();
    gEarlyQtLines.emplace();
    qInstallMessageHandler(&QtMessageToLog);
    platform::setAffinityReport(&AffinityToLog);
    // The libraries the program links keep their checks' state of their own:
    // they report here too (those it loads are handed this at load).
    const platform::AffinityReport here = platform::affinityReportOfThisImage();
    Q1101SetAffinityReport(here);
    TavroIntSetAffinityReport(here);
    PagrhostSetAffinityReport(here);
    // The browser library's engine shares its GL contexts; Qt wants that
    // before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    app::TTarskApplication application(argc, argv);
    registerStartupTarsk();
    // Exports ask and open through the desktop, and size columns by this screen.
    exportwriters::InstallQtExportHost();
    app::InstallScreenDumpFromEnvironment();
    std::vector<std::string> earlyQtLines;
    {
        const std::lock_guard lock(gEarlyQtLinesLock);
        earlyQtLines = std::move(*gEarlyQtLines);
        gEarlyQtLines.reset();
    }
    for (const std::string& line : earlyQtLines)
        shell::WriteAppLogLine(line);
    // Before any page asks a server for something.
    for (const std::string& line : app::LoadProgramLimits())
        shell::WriteAppLogLine(line);

    shell::TZrMainControlOptions options;
    // Qt has taken its own options out of the command line by now.
    for (int i = 1; i < argc; ++i)
        options.Arguments.emplace_back(argv[i]);
    // The session library is linked: the same libQ1101.so the add-in list names.
    options.Session.Init = &Init;
    options.Session.Login = &Login;
    options.Session.GetUser = &GetUser;
    options.Session.GetPrincipal = &GetPrincipal;
    options.Session.GetSession = &GetSession;
    options.Session.UnInit = &UnInit;
    options.CreateTavroData = [] {
        ZrPtr<ITavro> tavro;
        CreateTavroData(tavro.put());
        return tavro;
    };
    options.SetTavroHostExecutor = &TavroIntSetHostExecutor;
    options.BinFolder = platform::paths::binDir();
    options.MultiMonitor = shell::DefaultMultiMonitorSettings();
    return shell::RunMainBlock(std::move(options));
}
