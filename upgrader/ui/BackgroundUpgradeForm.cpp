#include "upgrader/ui/BackgroundUpgradeForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>

#include "core/ui/ModalSteps.h"
#include "upgrader/UpgradeLog.h"
#include "upgrader/ui/MessageBoxForm.h"

namespace upgrader::ui {
namespace {

QString backgroundUpgradeFormU8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The tray pictures: an arrow turning a quarter each frame.
std::vector<QIcon> trayFrames() {
    std::vector<QIcon> frames;
    for (int i = 0; i < 4; ++i) {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setBrush(QColor(0x1E, 0x6F, 0xC8));
        g.setPen(Qt::NoPen);
        g.drawEllipse(0, 0, 16, 16);
        g.translate(8, 8);
        g.rotate(90.0 * i);
        g.setBrush(Qt::white);
        const QPoint arrow[] = {{0, -6}, {4, 0}, {1, 0}, {1, 5}, {-1, 5}, {-1, 0}, {-4, 0}};
        g.drawPolygon(arrow, 7);
        frames.emplace_back(p);
    }
    return frames;
}

}  // namespace

// The manager's window side: each call runs on the main thread while the
// worker waits for it.
class TfrmBackgroundUpgrade::QtUpgradeUi : public IUpgradeUi {
public:
    explicit QtUpgradeUi(TfrmBackgroundUpgrade& form) : form_(&form) {}

    void Progress(int percent) override {
        onMain([this, percent] { form_->progUpgrade->setValue(percent); });
    }
    void ShowWindow() override {
        onMain([this] { form_->RestoreFromTray(); });
    }
    int ShowMessageBox(const std::string& text, TButtonSet buttons, const TZrAgentInfo* agent) override {
        int result = mrCancel;
        onMain([&] {
            // A form that went meanwhile answers Cancel.
            result =
                core::ui::ExecWatched(new TfrmMessageBox(text, buttons, agent, TZrZelmInfoHelper::GetInfoFile(), form_))
                    .value_or(mrCancel);
        });
        return result;
    }

private:
    template <typename F>
    void onMain(F f) {
        auto guarded = [&f] {
            try {
                f();
            } catch (const std::exception& e) {
                TLogHelper::WriteLog(e.what());
            }
        };
        if (QThread::currentThread() == form_->thread())
            guarded();
        else
            QMetaObject::invokeMethod(form_, guarded, Qt::BlockingQueuedConnection);
    }

    TfrmBackgroundUpgrade* form_;
};

TfrmBackgroundUpgrade::TfrmBackgroundUpgrade(UpgradeFolders folders, UpgraderSettings settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint),
      ui_(std::make_unique<QtUpgradeUi>(*this)) {
    manager_ = std::make_unique<TZrUpgradeManager>(std::move(folders), std::move(settings), *ui_);
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    setFixedSize(320, 96);
    lblInfo = new QLabel(QString::fromUtf8("正在升级"), this);
    lblInfo->setGeometry(16, 14, 288, 20);
    progUpgrade = new QProgressBar(this);
    progUpgrade->setRange(0, 100);
    progUpgrade->setValue(0);
    progUpgrade->setGeometry(16, 44, 288, 22);

    popBackground = new QMenu(this);
    mnuStopUpgrade = popBackground->addAction(QString::fromUtf8("停止升级"));
    connect(mnuStopUpgrade, &QAction::triggered, this, [this] { mnuStopUpgradeClick(); });
    frames_ = trayFrames();
    trayBackground = new QSystemTrayIcon(frames_.front(), this);
    trayBackground->setContextMenu(popBackground);
    connect(trayBackground, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger)
            RestoreFromTray();
    });
    trayTimer_ = new QTimer(this);
    trayTimer_->setInterval(800);
    connect(trayTimer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % frames_.size();
        trayBackground->setIcon(frames_[frame_]);
    });
    setWindowIcon(frames_.front());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmBackgroundUpgrade::~TfrmBackgroundUpgrade() {
    if (worker_.joinable()) {
        stopping_ = true;
        manager_->StopDownload();
        // The worker may wait for an answer of this thread: keep answering.
        while (!finished_)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        worker_.join();
    }
}

void TfrmBackgroundUpgrade::Start() {
    QTimer::singleShot(0, this, [this] { OnStartUpgrade(); });
}

void TfrmBackgroundUpgrade::OnStartUpgrade() {
    const std::string company = TZrZelmInfoHelper::GetInfoFile().Read("ZelmInfo", "CompanyName");
    if (!company.empty())
        setWindowTitle(backgroundUpgradeFormU8(company + "在线升级程序"));
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        trayBackground->show();
        trayTimer_->start();
        hide();
    } else {
        showMinimized();
    }
    QPointer<TfrmBackgroundUpgrade> self(this);
    worker_ = std::thread([this, self] {
        try {
            manager_->LoadSettings();
            manager_->RunUpgrade();
        } catch (const std::exception& e) {
            TLogHelper::WriteLog(e.what());
        }
        finished_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, self] {
                if (self)
                    OnRunEnded();
            },
            Qt::QueuedConnection);
    });
}

void TfrmBackgroundUpgrade::OnRunEnded() {
    if (worker_.joinable())
        worker_.join();
    trayTimer_->stop();
    trayBackground->hide();
    if (onFinished_)
        onFinished_();
}

void TfrmBackgroundUpgrade::RestoreFromTray() {
    showNormal();
    raise();
    activateWindow();
}

void TfrmBackgroundUpgrade::mnuStopUpgradeClick() { close(); }

void TfrmBackgroundUpgrade::ShowError(const std::string& text) { ui_->ShowMessageBox(text, kButtonsError, nullptr); }

void TfrmBackgroundUpgrade::closeEvent(QCloseEvent* event) {
    if (finished_ || stopping_) {
        event->accept();
        return;
    }
    event->ignore();
    if (asking_)
        return;
    asking_ = true;
    RestoreFromTray();
    const QPointer<QWidget> self(this);
    const std::optional<int> answer =
        core::ui::ExecWatched(new TfrmMessageBox(TZrZelmInfoHelper::GetInfoFile().Message("UpdateQuitWarning"),
                                                 kButtonsQuestion, nullptr, TZrZelmInfoHelper::GetInfoFile(), this));
    if (!self)
        return;
    asking_ = false;
    if (answer == mrOk && !finished_) {
        stopping_ = true;
        manager_->StopDownload();
    }
}

}  // namespace upgrader::ui
