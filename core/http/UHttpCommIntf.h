#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/http/CommNotify.h"
#include "core/http/WininetConnection.h"

class IZrCache;

// The program's HTTP communication object (registered in the shared cache
// as "vasko") and the decoders of the web services' answer formats.
namespace core {

// Completion callback, run once for every request that got an id: on a
// worker thread, or on the thread of Abort or CleanUp for a request
// cancelled while queued (bRet false, osErrInfo "Canceled"). ocStream is the
// answer body (null for a cancelled request); to keep it, move it out and
// set bReleaseStream to false. Whatever ocStream still holds afterwards is
// freed by the worker.
using TCBDownloadComplete = void (*)(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream,
                                     bool& bReleaseStream, const std::string& osErrInfo,
                                     const std::string& ovContentInfo);

class ZR_INTERFACE IComm : public virtual IZrUnknown {
public:
    virtual std::uint32_t ExecuteByGetAsync(const std::string& isHostName, std::int32_t iiPort,
                                            const std::string& isScript, std::int32_t iiTimeout, void* pUserData,
                                            TCBDownloadComplete callback, CommNotifyHandle hProgressNotify,
                                            CommNotifyHandle hCompleteNotify, bool ASecure) = 0;
    // The request owns APostStream from here on.
    virtual std::uint32_t ExecuteByPostAsync(const std::string& isHostName, std::int32_t iiPort,
                                             const std::string& isScript, std::int32_t iiTimeout, void* pUserData,
                                             std::string APostStream, TCBDownloadComplete callback,
                                             CommNotifyHandle hProgressNotify, CommNotifyHandle hCompleteNotify,
                                             bool ASecure) = 0;
    virtual bool Abort(std::uint32_t dwID) = 0;
    virtual bool IsJobBlocked(std::uint32_t dwID) = 0;
    // Appends the answer body to ocResultStream; osErrInfo gets the content
    // type on success and the reason on failure.
    virtual bool ExecuteByGet(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                              std::int32_t iiTimeout, std::string& ocResultStream, std::string& osErrInfo,
                              bool ASecure) = 0;
    virtual bool ExecuteByPost(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                               std::string APostStream, std::int32_t iiTimeout, std::string& ocResultStream,
                               std::string& osErrInfo, bool ASecure) = 0;
    virtual void CleanUp() = 0;
    virtual void SetProxyInfo(const TProxyInfo& proxy) = 0;
    virtual TProxyInfo GetProxyInfo() = 0;
    virtual void SetFixedHttpHeader(const std::string& strHttpHeader) = 0;
    virtual std::string GetFixedHttpHeader() = 0;
};

// The blocking transfers of a communication object that the caller can stop
// from another thread: AStop is read while the transfer runs, and a stopped
// transfer fails with "Canceled".
class ZR_INTERFACE IStoppableComm : public virtual IZrUnknown {
public:
    virtual bool ExecuteByGetStoppable(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                                       std::int32_t iiTimeout, std::string& ocResultStream, std::string& osErrInfo,
                                       bool ASecure, const std::atomic<bool>& AStop) = 0;
    virtual bool ExecuteByPostStoppable(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                                        std::string APostStream, std::int32_t iiTimeout, std::string& ocResultStream,
                                        std::string& osErrInfo, bool ASecure, const std::atomic<bool>& AStop) = 0;
};

// Where every HTTP client of the program finds the own-host policy and the
// CA file: the communication object implements it.
class ZR_INTERFACE IHttpSettingsSource : public virtual IZrUnknown {
public:
    virtual THttpSettings GetHttpSettings() = 0;
};

struct RequestStruct {
    std::string isHostName;
    std::int32_t iiPort = 0;
    std::string isScript;
    std::int32_t iiTimeout = 0;
    void* pUserData = nullptr;
    TCBDownloadComplete callback = nullptr;
    CommNotifyHandle hNotify;
    CommNotifyHandle hEndNotify;
    std::string strHttpHeader;
    bool bSecure = false;
    std::uint32_t iUUID = 0;
    std::int32_t nRequestType = 0;  // 0 GET, 1 POST
    std::string sPostStream;
};

// Six workers over one first-in-first-out queue. Submission, Abort,
// IsJobBlocked and CleanUp come from any thread; callbacks run on workers.
class TGlobeCommIntfC : public TZrRefCounted, public IComm, public IStoppableComm, public IHttpSettingsSource {
public:
    static constexpr int kWorkerCount = 6;

    TGlobeCommIntfC();
    ~TGlobeCommIntfC() override;  // runs CleanUp: workers never outlive the object

    std::uint32_t ExecuteByGetAsync(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                                    std::int32_t iiTimeout, void* pUserData, TCBDownloadComplete callback,
                                    CommNotifyHandle hProgressNotify, CommNotifyHandle hCompleteNotify,
                                    bool ASecure) override;
    std::uint32_t ExecuteByPostAsync(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                                     std::int32_t iiTimeout, void* pUserData, std::string APostStream,
                                     TCBDownloadComplete callback, CommNotifyHandle hProgressNotify,
                                     CommNotifyHandle hCompleteNotify, bool ASecure) override;
    bool Abort(std::uint32_t dwID) override;
    bool IsJobBlocked(std::uint32_t dwID) override;
    bool ExecuteByGet(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                      std::int32_t iiTimeout, std::string& ocResultStream, std::string& osErrInfo,
                      bool ASecure) override;
    bool ExecuteByPost(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                       std::string APostStream, std::int32_t iiTimeout, std::string& ocResultStream,
                       std::string& osErrInfo, bool ASecure) override;
    bool ExecuteByGetStoppable(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                               std::int32_t iiTimeout, std::string& ocResultStream, std::string& osErrInfo,
                               bool ASecure, const std::atomic<bool>& AStop) override;
    bool ExecuteByPostStoppable(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                                std::string APostStream, std::int32_t iiTimeout, std::string& ocResultStream,
                                std::string& osErrInfo, bool ASecure, const std::atomic<bool>& AStop) override;
    void CleanUp() override;
    void SetProxyInfo(const TProxyInfo& proxy) override;
    TProxyInfo GetProxyInfo() override;
    void SetFixedHttpHeader(const std::string& strHttpHeader) override;
    std::string GetFixedHttpHeader() override;

    // The own-host policy and the CA file every request uses.
    void SetHttpSettings(THttpSettings settings);
    THttpSettings GetHttpSettings() override;
    // Requests running on workers right now.
    int RunningCount();

private:
    struct Slot {
        RequestStruct* job = nullptr;
        THttpComm* comm = nullptr;
    };
    // The blocking transfers, stopped by *AStop when it is given.
    bool BlockingGet(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                     std::int32_t iiTimeout, std::string& ocResultStream, std::string& osErrInfo, bool ASecure,
                     const std::atomic<bool>* AStop);
    bool BlockingPost(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                      std::string APostStream, std::int32_t iiTimeout, std::string& ocResultStream,
                      std::string& osErrInfo, bool ASecure, const std::atomic<bool>* AStop);
    std::uint32_t Submit(std::unique_ptr<RequestStruct> request);
    void WorkerLoop(int slot);
    void RunRequest(int slot, std::unique_ptr<RequestStruct> request);
    static void Complete(RequestStruct& request, bool ok, std::unique_ptr<std::string> stream,
                         const std::string& errInfo, const std::string& contentInfo, bool notifyCallback);

    std::mutex m_lock;
    std::condition_variable m_hEvent;
    std::vector<std::thread> m_aThreadPool;
    Slot m_aThreadJob[kWorkerCount];
    std::unique_ptr<std::deque<std::unique_ptr<RequestStruct>>> m_lstRequests;
    bool m_bBreakThead = false;
    std::atomic<bool> m_bBreakNotify{false};
    TProxyInfo m_infoProxy;
    std::string m_strFixHttpHeader;
    THttpSettings m_settings;
};

// The own-host policy and CA file of the communication object registered in
// the cache as "vasko": the one policy every HTTP client of the program uses.
// Empty settings when there is none.
THttpSettings SharedHttpSettings(IZrCache* cache);

// --- Answer decoders -------------------------------------------------------

// Position just behind the first "888888", or 0 (also for data shorter than 6).
std::int32_t FindAnswerMarker(std::string_view data);

// Text of a marked answer whose payload is a gzip stream, or a zip archive
// (its first entry, under the unzip caps), of DES-enciphered bytes (key as
// UTF-8, used in code page 936; text returned as UTF-8). False, text empty,
// when there is no marker. A length that is negative or runs past the data,
// or gzip or zip data that is damaged, throws EReadError.
bool ExtractZippedDESData(std::string_view data, std::string_view key, std::string& text);

// Unpacks gzip members (RFC 1952) into dest; bytes that do not start a
// member are copied unchanged. 0 on success, 1 on any error (dest then holds
// what was produced before it), unpacking to more than maxSize bytes among
// them (a bomb stops there).
std::int32_t DecompressZipStream(std::string_view source, std::string& dest,
                                 std::size_t maxSize = kDefaultMaxAnswerBytes);

// The part of a name=value answer that its flag and type select. False when
// the answer is malformed (an item without "=", or no flag); result is then
// still what the rules give.
bool ExtractResponseText(std::string_view text, std::string& result);

// The first entry of a zip archive that may be XOR-scrambled with the
// repeating key. False, dest untouched, when the data is neither; a damaged
// archive throws EReadError.
bool UnpackScrambledZip(std::string_view source, std::string& dest, std::string_view key);
// The first entry of a zip archive; a damaged archive, or an entry of more
// than maxSize bytes, throws EReadError.
bool UnzipFirstEntry(std::string_view source, std::string& dest, std::size_t maxSize = kDefaultMaxAnswerBytes);

// "yyyymmdd" <-> "yyyy-mm-dd"; texts of the wrong length give an empty text.
std::string FormatDateDash(std::string_view text);
std::string UnformatDateDash(std::string_view text);

}  // namespace core
