#pragma once

#include <functional>
#include <memory>
#include <string>

#include "updater/UpdaterUi.h"

// The updater's windows in Qt. Dialogs and boxes are made on the GUI thread:
// a call from another thread (the compulsory update's worker) waits there
// until the window is closed. The progress dialog's calls are queued to it
// in order. Without a display (the offscreen platform) every box and dialog
// except the progress dialog is written to the run log and taken as
// confirmed, so nothing waits for a click nobody can give; the progress
// dialog still runs, as the update closes it itself.
namespace updater::ui {

class QtUpdaterUi : public IUpdaterUi {
public:
    explicit QtUpdaterUi(LevelLog& log);
    std::unique_ptr<IProgressDlg> CreateProgressDlg(const std::string& caption) override;
    void MessageBox(const std::string& caption, const std::string& text, bool errorIcon) override;
    void ShowUpdateInfo(const std::string& caption) override;
    void ShowProductOld(bool chinese, const std::string& addressLine) override;

    // No display to show a window on.
    static bool Headless();

private:
    // Runs `f` on the GUI thread and returns when it has run.
    static void OnGuiThread(const std::function<void()>& f);

    LoggingUi logging_;
};

}  // namespace updater::ui
