#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ICommPool.h"
#include "core/contracts/ZrInterface.h"
#include "export/datacube/VantorE2Types.h"
#include "export/datacube/uZrPelmoDataServiceClient.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"

namespace exportwriters {
class IExportHost;
}

// The two workers of the quotation-sequence page that talk to the data
// broker: the size check of an export and the download of one security's
// rows. Each posts one command on a data-broker thread, whose answer comes
// back through the worker's own message target (to a weak handle, so a
// worker that is gone drops it). Their handlers and message boxes run on
// the main thread, where the workers live.
namespace datacube {

// (sender, percent, hint)
using TVantorProgressEvent = std::function<void(const void* ASender, int APercent, const std::string& AHint)>;
using TVantorNotifyEvent = std::function<void(const void* ASender)>;

class TZrVantorWorker {
public:
    TZrVantorWorker();
    virtual ~TZrVantorWorker();
    TZrVantorWorker(const TZrVantorWorker&) = delete;
    TZrVantorWorker& operator=(const TZrVantorWorker&) = delete;

    std::string Url;
    std::string ComandStr;
    TVantorProgressEvent OnProgress;
    TVantorNotifyEvent OnFinishedEvent;
    TVantorNotifyEvent OnCloseProgress;
    // The pool the posts go through; the data-cube add-in's when unset.
    std::function<ZrPtr<IZrCommPool>()> Pool;
    // Where message boxes go; the export writers' host when unset.
    exportwriters::IExportHost* Host = nullptr;

    TQueryStatus State() const { return FState; }
    void SetState(TQueryStatus AState) { FState = AState; }
    // Starts the thread for the command and reports progress 20.
    void DownLoad();
    // Forgets the thread (its answer is ignored), tells it to exit, and
    // waits as cancelled until the next DownLoad.
    void Stop();
    // Where the threads' answers arrive: the page hands it to its loop,
    // tests pump it.
    platform::MsgTarget& Window() { return FWindow; }
    // The thread whose answer is awaited; null when none.
    const std::shared_ptr<TZrPelmoDataServiceThread>& CurrentThread() const { return FCurThread; }

protected:
    virtual std::string Hint() const = 0;
    virtual void ReturnHandler(TZrPelmoDataServiceThread::TResult& AResult) = 0;
    // The failure handler: close the progress when still running, then stop.
    void FailureHandler();
    void Message(const std::string& AText);
    void Progress(int APercent, const std::string& AHint);
    void Finished();
    void CloseProgress();
    // Gives the message box of a failed post: 42 "导出数据超出限制。", others
    // "提取数据失败！".
    void FailedCode(int ACode);
    void Forget() { FCurThread.reset(); }

    TQueryStatus FState = qsStopped;
    platform::ThreadAffinity FThread;

private:
    void Arrived(const std::shared_ptr<TZrPelmoDataServiceThread>& AThread, TZrPelmoDataServiceThread::TResult AResult);

    std::shared_ptr<TZrPelmoDataServiceThread> FCurThread;
    platform::MsgTarget FWindow;
    // Last, so it is invalidated first.
    platform::WeakFactory<TZrVantorWorker> FWeak{this};
};

// The download of one quotation command: the answer's rows become records
// appended to the page's list.
class TZrVantorE2Download : public TZrVantorWorker {
public:
    // The page's records (not owned) and all commands of the export.
    std::vector<std::unique_ptr<TE2DataContext>>* ContextList = nullptr;
    const std::vector<std::string>* ComandList = nullptr;

    // The rows of an answer as records, appended to ContextList while the
    // download is running; false (with the message shown) for more rows
    // than a worksheet holds. Public for the benchmark and tests.
    bool DecodeRows(const screener::broker::TPelmoReport& AReport);

protected:
    std::string Hint() const override { return "正在数据下载中，请等待..."; }
    void ReturnHandler(TZrPelmoDataServiceThread::TResult& AResult) override;

private:
    bool FNotHaveExcept = false;
};

// The most rows one answer may hand to the export.
inline constexpr int kE2MaxAnswerRows = 65536;

}  // namespace datacube
