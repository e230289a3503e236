#pragma once

// TfrmShowProgress ("正在下载"): the modal window over a download job, with
// a bar for the running request ("个体进度") and one for all ("总进度").
// It closes with OK after the last entry; closed early, it aborts the job,
// so nothing is written afterwards. Main thread only.

#include <QDialog>

#include "platform/thread/ThreadAffinity.h"
#include "quotes/filedata/ZrDownLoader.h"

class QLabel;
class QProgressBar;

namespace quotes::filedata {

class TProgressJob;

class TfrmShowProgress : public QDialog {
public:
    explicit TfrmShowProgress(TProgressJob& AJob, QWidget* AParent = nullptr);
    ~TfrmShowProgress() override;

    // Starts the job when shown (FormShow).
    void FormShow();
    // Closed before the last entry: the job is aborted.
    void reject() override;
    QProgressBar* rzprgrsbrItem;
    QProgressBar* rzprgrsbrTotal;
    QLabel* lblItem;
    QLabel* lblTotal;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void Process();
    TProgressJob& m_job;
    bool m_bStarted = false;
    platform::ThreadAffinity FThread;
};

// The program's runner: the window shown modally over each job.
TJobRunner ShowProgressRunner();

}  // namespace quotes::filedata
