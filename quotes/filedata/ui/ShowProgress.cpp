/*
 * Runs a download job under a modal dialog. The constructor ties the job's callbacks to the two
 * bars and to closing, the first show queues the start, and the destructor unties the callbacks.
 * The dialog holds the job by reference, so the job must outlive it. A finished job closes through
 * done, which bypasses reject, so a normal end does not abort.
 */
#include "quotes/filedata/ui/ShowProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/ui/ModalSteps.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/msgwin/MsgTarget.h"
#include "quotes/filedata/ProgressJob.h"

namespace quotes::filedata {

TfrmShowProgress::TfrmShowProgress(TProgressJob& AJob, QWidget* AParent) : QDialog(AParent), m_job(AJob) {
    setWindowTitle(QString::fromUtf8("正在下载"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblItem = new QLabel(QString::fromUtf8("个体进度"), this);
    rzprgrsbrItem = new QProgressBar(this);
    lblTotal = new QLabel(QString::fromUtf8("总进度"), this);
    rzprgrsbrTotal = new QProgressBar(this);
    for (QProgressBar* bar : {rzprgrsbrItem, rzprgrsbrTotal}) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    layout->addWidget(lblItem);
    layout->addWidget(rzprgrsbrItem);
    layout->addWidget(lblTotal);
    layout->addWidget(rzprgrsbrTotal);
    resize(360, 130);
    m_job.OnProgress = [this] { Process(); };
    m_job.OnFinished = [this] { done(QDialog::Accepted); };
    if (QCoreApplication::instance())
        m_job.Window().setHostExecutor(&core::QtLoopHostPost, nullptr);
}

TfrmShowProgress::~TfrmShowProgress() {
    // The callbacks capture this and the job can outlive the dialog, so they are cleared before
    // the dialog is gone.
    m_job.OnProgress = nullptr;
    m_job.OnFinished = nullptr;
    m_job.Window().setHostExecutor(nullptr, nullptr);
}

void TfrmShowProgress::Process() {
    FThread.check();
    rzprgrsbrItem->setValue(m_job.ItemPercent());
    rzprgrsbrTotal->setValue(m_job.TotalPercent());
}

void TfrmShowProgress::FormShow() {
    // Qt sends a show event at each showing; the flag keeps a hidden and reshown window from
    // starting the job again.
    if (m_bStarted)
        return;
    m_bStarted = true;
    m_job.Start();
}

void TfrmShowProgress::showEvent(QShowEvent* AEvent) {
    // The queued call below has the dialog as its context, so Qt drops it if the dialog is
    // destroyed first.
    QDialog::showEvent(AEvent);
    // Started from the loop, so a job that ends at once still closes the window.
    QMetaObject::invokeMethod(
        this, [this] { core::Guarded(this, [this] { FormShow(); }); }, Qt::QueuedConnection);
}

void TfrmShowProgress::reject() {
    // Closed before the last entry: the rest is abandoned.
    m_job.Abort();
    QDialog::reject();
}

TJobRunner ShowProgressRunner() {
    return [](TProgressJob& job) { core::ui::ExecWatched(new TfrmShowProgress(job)); };
}

}  // namespace quotes::filedata
