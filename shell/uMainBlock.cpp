#include <QApplication>
#include <QBackingStore>
#include <QIcon>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ZrExceptions.h"
#include "shell/uMainControl.h"
#include "shell/ui/uEventManager.h"
#include "shell/ui/uMasterForm.h"

namespace fs = std::filesystem;

namespace shell {
namespace {

// What a top-level window shows, painted afresh: the image its backing
// store keeps where the platform keeps one (a grab would paint the whole
// window again into a second picture of its size), else a grab.
QImage PictureOf(QWidget& AWindow) {
    AWindow.repaint();
    if (QBackingStore* store = AWindow.backingStore())
        if (const auto* image = dynamic_cast<const QImage*>(store->paintDevice()); image && !image->isNull())
            return *image;
    return AWindow.grab().toImage();
}

// Writes a picture of the first master form to APath (through a temporary
// file renamed into place), prints the path and shuts the terminal down: how
// the run command shows the terminal where there is no display.
void TakeScreenshotAndQuit(TZrMainControl& AMainControl, const std::string& APath) {
    std::vector<TMasterForm*> forms = AMainControl.MasterPageObjs();
    if (!forms.empty()) {
        const QImage image = PictureOf(*forms.front());
        const std::string tmp = APath + ".tmp";
        std::error_code ec;
        if (image.save(QString::fromStdString(tmp), "PNG")) {
            fs::rename(tmp, APath, ec);
            if (!ec) {
                std::printf("%s\n", APath.c_str());
                std::fflush(stdout);
            }
        }
        if (ec || !fs::exists(APath, ec))
            std::fprintf(stderr, "Tarsk: the screenshot %s could not be written\n", APath.c_str());
    }
    AMainControl.Shutdown();
}

// The wait before the picture from $TARSK_SCREENSHOT_DELAY_MS: 0 when
// unset or no count of milliseconds.
int ScreenshotDelayMs(const char* AText) {
    // Long enough for the first answers of the quote server to be painted,
    // bounded so that a run without a display always ends.
    constexpr int kMaxDelayMs = 60000;
    if (!AText || !*AText)
        return 0;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(AText, &end, 10);
    if (errno != 0 || !end || *end || v < 0)
        return 0;
    return static_cast<int>(std::min<long>(v, kMaxDelayMs));
}

// The end of a start-up that threw: the other instances are told, the
// reason is logged and printed; the exit code.
int StartupFailed(TZrMainControl* AMainControl, const std::string& AWhat) {
    if (AMainControl && AMainControl->Guard())
        AMainControl->Guard()->SendExitNotice();
    WriteAppLogLine("Start-up failed: " + AWhat);
    std::fprintf(stderr, "Tarsk: start-up failed: %s\n", AWhat.c_str());
    return 2;
}

}  // namespace

int RunMainBlock(TZrMainControlOptions AOptions) {
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8("Zelm资讯"));
    std::error_code ec;
    const fs::path icon = (AOptions.BinFolder.empty() ? fs::path() : AOptions.BinFolder) / "main.ico";
    if (!AOptions.BinFolder.empty() && fs::exists(icon, ec))
        QApplication::setWindowIcon(QIcon(QString::fromStdString(icon.string())));
    if (const char* shot = std::getenv("TARSK_SCREENSHOT"); shot && *shot) {
        const std::string path = shot;
        const int delay = ScreenshotDelayMs(std::getenv("TARSK_SCREENSHOT_DELAY_MS"));
        AOptions.OnRunning = [path, delay](TZrMainControl& AMainControl) {
            QTimer::singleShot(delay, [&AMainControl, path] { TakeScreenshotAndQuit(AMainControl, path); });
        };
    }

    std::unique_ptr<TZrMainControl> mainControl;
    int code = 0;
    try {
        mainControl = std::make_unique<TZrMainControl>(std::move(AOptions));
        // Exceptions that no add-in of this program takes reach the error box.
        ZrModuleApplication::SetPlainMessageBox([](const std::string& AText) {
            if (TZrMainControl* m = TZrMainControl::Instance())
                m->DoException(nullptr, Exception(AText));
        });
        if (mainControl->Login()) {
            mainControl->InitEnvironment();
            mainControl->InitMasterPages();
            code = QApplication::exec();
        }
    } catch (const std::exception& e) {
        code = StartupFailed(mainControl.get(), e.what());
    } catch (...) {
        // Nothing of ours throws anything else, but an add-in may: the
        // program still ends in order.
        code = StartupFailed(mainControl.get(), "unknown exception");
    }
    ZrModuleApplication::SetPlainMessageBox({});
    mainControl.reset();
    return code;
}

}  // namespace shell
