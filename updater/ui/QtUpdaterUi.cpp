#include "updater/ui/QtUpdaterUi.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "updater/LevelLog.h"
#include "updater/ui/UpdaterDialogs.h"

namespace updater::ui {
namespace {

QString u8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The progress dialog behind the thread-safe interface: every call is queued
// to the dialog, whose pointer goes null should it be gone first.
class QtProgressDlg : public IProgressDlg {
public:
    explicit QtProgressDlg(const std::string& caption) : dialog_(new CProgressDlg) {
        dialog_->SetDialogCaption(u8(caption));
    }
    ~QtProgressDlg() override { delete dialog_.data(); }

    void SetRange(int low, int high) override {
        post([low, high](CProgressDlg& d) { d.SetProgressRange(low, high); });
    }
    void SetStatusText(const std::string& text) override {
        post([t = u8(text)](CProgressDlg& d) { d.SetStatusText(t); });
    }
    void PostProgress(int wParam) override {
        post([wParam](CProgressDlg& d) { d.OnProgressMessage(wParam); });
    }
    void DoModal() override {
        if (dialog_)
            core::ui::ExecWatched(dialog_.data(), true);
    }

private:
    template <typename F>
    void post(F f) {
        QPointer<CProgressDlg> target = dialog_;
        if (!target)
            return;
        QMetaObject::invokeMethod(
            target.data(),
            [target, f] {
                if (target)
                    f(*target);
            },
            Qt::QueuedConnection);
    }

    QPointer<CProgressDlg> dialog_;
};

}  // namespace

QtUpdaterUi::QtUpdaterUi(LevelLog& log) : logging_(log) {}

bool QtUpdaterUi::Headless() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

void QtUpdaterUi::OnGuiThread(const std::function<void()>& f) {
    auto guarded = [&f] {
        try {
            f();
        } catch (...) {
            // A window that cannot be shown leaves the run going.
        }
    };
    if (QThread::currentThread() == qApp->thread())
        guarded();
    else
        QMetaObject::invokeMethod(qApp, guarded, Qt::BlockingQueuedConnection);
}

std::unique_ptr<IProgressDlg> QtUpdaterUi::CreateProgressDlg(const std::string& caption) {
    return std::make_unique<QtProgressDlg>(caption);
}

void QtUpdaterUi::MessageBox(const std::string& caption, const std::string& text, bool errorIcon) {
    if (Headless())
        return logging_.MessageBox(caption, text, errorIcon);
    OnGuiThread([&] {
        auto* box = new QMessageBox(errorIcon ? QMessageBox::Critical : QMessageBox::NoIcon, u8(caption), QString(),
                                    QMessageBox::Ok);
        core::ui::SetOutsideText(box, u8(text));
        core::ui::ExecWatched(box);
    });
}

void QtUpdaterUi::ShowUpdateInfo(const std::string& caption) {
    if (Headless())
        return logging_.ShowUpdateInfo(caption);
    OnGuiThread([&] {
        auto* dialog = new CUpdateInfoDlg;
        dialog->SetDialogCaption(u8(caption));
        core::ui::ExecWatched(dialog);
    });
}

void QtUpdaterUi::ShowProductOld(bool chinese, const std::string& addressLine) {
    if (Headless())
        return logging_.ShowProductOld(chinese, addressLine);
    OnGuiThread([&] {
        CProductOldDlg* dialog = nullptr;
        if (chinese)
            dialog = new CCnProductOldDlg;
        else
            dialog = new CEnProductOldDlg;
        dialog->SetAddress(u8(addressLine));
        core::ui::ExecWatched(dialog);
    });
}

}  // namespace updater::ui
