#pragma once

// TProgressJob: the work behind the progress window. It runs its entries
// one after the other on the communication object, in the order of their
// keys (the decimal count at adding: "0", "1", "10", "2" ...), and keeps the
// percentage of the running entry and of all entries. Answers reach the
// job's message target as owned copies and are written into the entry's
// stream there, on the owning thread; once the job is aborted or gone, a
// late answer is dropped and nothing is written. Owning thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/contracts/ZrInterface.h"

namespace core {
class IComm;
}
namespace platform {
class MsgTarget;
}

namespace quotes::filedata {

struct ProgressItem {
    std::string strHost;
    std::int32_t iPort = 80;
    std::string strURL;  // escaped path and query
    // Receives the answer; shared with whoever added the entry.
    std::shared_ptr<std::string> Stream;
    bool bSuccess = false;
};

class TProgressJob {
public:
    // The time-out of each entry, in the communication object's seconds.
    static constexpr std::int32_t kItemTimeout = 6;

    explicit TProgressJob(ZrPtr<core::IComm> AComm);
    ~TProgressJob();
    TProgressJob(const TProgressJob&) = delete;
    TProgressJob& operator=(const TProgressJob&) = delete;

    bool AddItem(ProgressItem AItem);
    int GetCount() const { return static_cast<int>(m_lstRequest.size()); }
    // False when nId is not below the count.
    bool GetItemByOrder(int nId, ProgressItem& AItem) const;
    void Clear();

    // FormShow: starts entry 0 (or finishes at once without entries).
    void Start();
    // The window closed early: the running request is abandoned, the rest
    // never start, and nothing is written after.
    void Abort();
    bool Finished() const { return m_bFinished; }
    bool Aborted() const { return m_bAborted; }
    int ItemPercent() const { return m_nItemPercent; }
    int TotalPercent() const { return m_nTotalPercent; }
    int CompleteCount() const { return m_nCompleteCount; }

    // The bars changed; the last entry ended (the window closes with OK).
    std::function<void()> OnProgress;
    std::function<void()> OnFinished;

    std::int32_t Timeout = kItemTimeout;
    // The job's message target: its owner pumps it or hands it a host loop.
    platform::MsgTarget& Window() { return *m_window; }

private:
    struct Notify;
    struct Context;
    static void CopyCallback(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool& bReleaseStream,
                             const std::string& osErrInfo, const std::string& ovContentInfo);
    ProgressItem* ItemAt(int n);
    void StartItem(int n);
    void Process(std::uint64_t ASerial, std::int32_t APercent);
    void RequestEnd(std::uint64_t ASerial, bool ASuccess, std::string ABody);
    void Finish();

    ZrPtr<core::IComm> m_icomm;
    std::map<std::string, ProgressItem> m_lstRequest;
    int m_nAdded = 0;
    int m_nCompleteCount = 0;
    int m_nItemPercent = 0;
    int m_nTotalPercent = 0;
    bool m_bStarted = false;
    bool m_bFinished = false;
    bool m_bAborted = false;
    std::uint32_t m_dwRunning = 0;
    std::uint64_t m_serial = 0;
    std::shared_ptr<Notify> m_notify;
    std::unique_ptr<platform::MsgTarget> m_window;
};

// Runs a job to its end on the calling thread, pumping its target, for at
// most ATimeoutMs; aborts it when the time runs out. The headless runner.
void RunJobPumping(TProgressJob& AJob, int ATimeoutMs = 120000);

}  // namespace quotes::filedata
