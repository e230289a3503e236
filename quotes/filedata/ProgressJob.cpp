/*
 * Downloads a list of entries by HTTP GET, one at a time. Start launches the first; its progress
 * and end reach the job as messages posted to its window, so the job's state changes only where
 * that window's messages run. RequestEnd stores the result and starts the next entry until Finish.
 * A serial number per request lets late messages be recognised and dropped, and RunJobPumping
 * drives the whole sequence without a visible window.
 */
#include "quotes/filedata/ProgressJob.h"

#include <chrono>
#include <cmath>

#include "core/http/UHttpCommIntf.h"
#include "platform/msgwin/MsgTarget.h"

namespace quotes::filedata {

// What one started request carries to the worker; freed by the callback.
struct TProgressJob::Context {
    platform::MsgTarget::Handle window;
    TProgressJob* owner;  // touched only by messages run on `window`
    std::uint64_t serial;
};

// Progress of the running request, posted to the job's target.
struct TProgressJob::Notify : core::ICommNotifyTarget {
    void PostProgress(void* pUserData, std::int32_t percent) override {
        auto* ctx = static_cast<Context*>(pUserData);
        // Captures the owner and serial by value, because the context may already be freed when
        // the message runs.
        ctx->window.post(
            platform::Message([o = ctx->owner, serial = ctx->serial, percent] { o->Process(serial, percent); }));
    }
    void PostComplete(core::RequestNotify) override {}  // the copy callback reports the end
};

TProgressJob::TProgressJob(ZrPtr<core::IComm> AComm)
    : m_icomm(std::move(AComm)),
      m_notify(std::make_shared<Notify>()),
      m_window(std::make_unique<platform::MsgTarget>()) {}

TProgressJob::~TProgressJob() {
    // The target goes first: an answer still on its way finds it gone.
    m_window.reset();
    m_notify.reset();
    if (m_dwRunning != 0 && m_icomm && m_icomm->IsJobBlocked(m_dwRunning))
        m_icomm->Abort(m_dwRunning);
}

bool TProgressJob::AddItem(ProgressItem AItem) {
    m_lstRequest.emplace(std::to_string(m_nAdded++), std::move(AItem));
    return true;
}

bool TProgressJob::GetItemByOrder(int nId, ProgressItem& AItem) const {
    if (nId < 0 || nId >= GetCount())
        return false;
    AItem = std::next(m_lstRequest.begin(), nId)->second;
    return true;
}

void TProgressJob::Clear() {
    m_lstRequest.clear();
    m_nAdded = 0;
}

ProgressItem* TProgressJob::ItemAt(int n) {
    if (n < 0 || n >= GetCount())
        return nullptr;
    return &std::next(m_lstRequest.begin(), n)->second;
}

void TProgressJob::Start() {
    m_bStarted = true;
    m_nCompleteCount = 0;
    m_nItemPercent = 0;
    m_nTotalPercent = 0;
    // An empty job finishes inside this call, so OnFinished must be set before Start.
    if (GetCount() == 0) {
        Finish();
        return;
    }
    StartItem(0);
}

void TProgressJob::StartItem(int n) {
    ProgressItem* item = ItemAt(n);
    if (!item || m_bAborted)
        return;
    if (!m_icomm) {
        // Without a communication object every entry fails, and the window still closes.
        m_window->post(platform::Message([this, s = ++m_serial] { RequestEnd(s, false, {}); }));
        return;
    }
    // The new serial makes messages still queued from the previous request stale.
    auto* ctx = new Context{m_window->handle(), this, ++m_serial};
    core::CommNotifyHandle target = m_notify;
    m_nItemPercent = 0;
    m_dwRunning = m_icomm->ExecuteByGetAsync(item->strHost, item->iPort, item->strURL, Timeout, ctx, CopyCallback,
                                             target, target, false);
    // Zero means no request is running, so the context is freed here instead of in CopyCallback.
    if (m_dwRunning == 0) {
        // The communication object runs no more requests: the entry fails.
        delete ctx;
        m_window->post(platform::Message([this, s = m_serial] { RequestEnd(s, false, {}); }));
    }
}

void TProgressJob::CopyCallback(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool&,
                                const std::string&, const std::string&) {
    std::unique_ptr<Context> ctx(static_cast<Context*>(pUserData));
    // The text is copied so that the message owns it after this callback returns.
    std::string copy = bRet && ocStream ? *ocStream : std::string();
    ctx->window.post(platform::Message([o = ctx->owner, serial = ctx->serial, bRet, copy = std::move(copy)]() mutable {
        o->RequestEnd(serial, bRet, std::move(copy));
    }));
}

void TProgressJob::Process(std::uint64_t ASerial, std::int32_t APercent) {
    if (ASerial != m_serial || m_bAborted || APercent < 0 || APercent > 100)
        return;
    m_nItemPercent = APercent;
    if (OnProgress)
        OnProgress();
}

void TProgressJob::RequestEnd(std::uint64_t ASerial, bool ASuccess, std::string ABody) {
    if (ASerial != m_serial || m_bAborted || m_bFinished)
        return;
    m_dwRunning = 0;
    if (ProgressItem* item = ItemAt(m_nCompleteCount)) {
        // A failed entry is only marked: its Stream keeps what it held, and the job goes on to the
        // next one.
        item->bSuccess = ASuccess;
        if (ASuccess && item->Stream)
            *item->Stream = std::move(ABody);
    }
    ++m_nCompleteCount;
    // Counts ended entries, failed ones included: with three entries the total goes 33, 67, 100.
    m_nTotalPercent = static_cast<int>(std::lround(100.0 * m_nCompleteCount / GetCount()));
    if (OnProgress)
        OnProgress();
    if (m_nCompleteCount >= GetCount())
        Finish();
    else
        StartItem(m_nCompleteCount);
}

void TProgressJob::Abort() {
    if (m_bFinished || m_bAborted)
        return;
    // Set before the request is stopped, so messages already queued are ignored. OnFinished is not
    // called from here; a caller waiting for the end must test Aborted() too.
    m_bAborted = true;
    if (m_dwRunning != 0 && m_icomm && m_icomm->IsJobBlocked(m_dwRunning))
        m_icomm->Abort(m_dwRunning);
    // Cleared so that the destructor does not abort the same request again.
    m_dwRunning = 0;
}

void TProgressJob::Finish() {
    // Set first, so that a handler asking Finished() gets true.
    m_bFinished = true;
    if (OnFinished)
        OnFinished();
}

void RunJobPumping(TProgressJob& AJob, int ATimeoutMs) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(ATimeoutMs);
    AJob.Start();
    // A job that finished within Start skips the loop. The deadline is tested between pumps of 20
    // ms, so a timeout is noticed only after the current pump returns.
    while (!AJob.Finished() && !AJob.Aborted()) {
        if (clock::now() >= deadline) {
            AJob.Abort();
            break;
        }
        AJob.Window().pumpFor(std::chrono::milliseconds(20));
    }
}

}  // namespace quotes::filedata
