#pragma once

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <QIcon>

#include "upgrader/UpgradeManager.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QSystemTrayIcon;
class QTimer;

// The window of the upgrade program: a progress bar that lives mostly as an
// animated tray icon while its manager runs one upgrade on a worker thread.
// The manager's questions come back here as blocking queued calls, so the
// worker waits for each answer and the main thread never nests a loop for
// it. Closing the window asks first; a confirmed stop aborts the running
// transfer.
namespace upgrader::ui {

class TfrmBackgroundUpgrade : public QWidget {
public:
    TfrmBackgroundUpgrade(UpgradeFolders folders, UpgraderSettings settings, QWidget* parent = nullptr);
    // Stops the run and waits for its worker.
    ~TfrmBackgroundUpgrade() override;

    // Starts the run once the event loop runs.
    void Start();
    // Called on the main thread when the run ended (the program then ends).
    void SetOnFinished(std::function<void()> onFinished) { onFinished_ = std::move(onFinished); }
    bool Finished() const { return finished_; }
    bool Stopping() const { return stopping_; }
    TZrUpgradeManager& Manager() { return *manager_; }

    void mnuStopUpgradeClick();
    // An error form with the abort button, from any thread.
    void ShowError(const std::string& text);

    QLabel* lblInfo = nullptr;
    QProgressBar* progUpgrade = nullptr;
    QSystemTrayIcon* trayBackground = nullptr;
    QMenu* popBackground = nullptr;
    QAction* mnuStopUpgrade = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class QtUpgradeUi;
    void OnStartUpgrade();
    void OnRunEnded();
    void RestoreFromTray();

    std::unique_ptr<QtUpgradeUi> ui_;
    std::unique_ptr<TZrUpgradeManager> manager_;
    std::thread worker_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> stopping_{false};
    bool asking_ = false;
    std::function<void()> onFinished_;
    QTimer* trayTimer_ = nullptr;
    std::vector<QIcon> frames_;
    std::size_t frame_ = 0;
};

}  // namespace upgrader::ui
