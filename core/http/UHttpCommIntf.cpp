#include "core/http/UHttpCommIntf.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "core/contracts/ICache.h"
#include "core/contracts/ZrExceptions.h"
#include "core/des/uZrEncrypt.h"
#include "outside/tools/ZipReader.h"
#include "platform/text/Text.h"

namespace core {
namespace {

// One id series for the whole process; ids are never 0.
std::atomic<std::uint32_t> gRequestCounter{0};

std::uint32_t nextRequestId() {
    std::uint32_t id = ++gRequestCounter;
    while (id == 0)
        id = ++gRequestCounter;
    return id;
}

// One blocking request: on success osErrInfo gets the answer's content info,
// on an exception its text.
template <class Call>
bool RunBlocking(std::string& osErrInfo, Call&& ACall) {
    std::string contentInfo;
    try {
        const bool ok = ACall(contentInfo);
        if (ok)
            osErrInfo = contentInfo;
        return ok;
    } catch (const std::exception& e) {
        osErrInfo = e.what();
        return false;
    }
}

// A queued request of either kind (0 GET, 1 POST) with its completion.
std::unique_ptr<RequestStruct> NewRequest(std::int32_t AType, const std::string& AHostName, std::int32_t APort,
                                          const std::string& AScript, std::int32_t ATimeout, void* AUserData,
                                          TCBDownloadComplete ACallback, CommNotifyHandle AProgressNotify,
                                          CommNotifyHandle ACompleteNotify, bool ASecure) {
    auto r = std::make_unique<RequestStruct>();
    r->isHostName = AHostName;
    r->iiPort = APort;
    r->isScript = AScript;
    r->iiTimeout = ATimeout;
    r->pUserData = AUserData;
    r->callback = ACallback;
    r->hNotify = std::move(AProgressNotify);
    r->hEndNotify = std::move(ACompleteNotify);
    r->bSecure = ASecure;
    r->nRequestType = AType;
    return r;
}

}  // namespace

// --- The communication object ----------------------------------------------

TGlobeCommIntfC::TGlobeCommIntfC() : m_lstRequests(std::make_unique<std::deque<std::unique_ptr<RequestStruct>>>()) {
    for (int i = 0; i < kWorkerCount; ++i)
        m_aThreadPool.emplace_back([this, i] { WorkerLoop(i); });
}

TGlobeCommIntfC::~TGlobeCommIntfC() { CleanUp(); }

std::uint32_t TGlobeCommIntfC::ExecuteByGetAsync(const std::string& isHostName, std::int32_t iiPort,
                                                 const std::string& isScript, std::int32_t iiTimeout, void* pUserData,
                                                 TCBDownloadComplete callback, CommNotifyHandle hProgressNotify,
                                                 CommNotifyHandle hCompleteNotify, bool ASecure) {
    return Submit(NewRequest(0, isHostName, iiPort, isScript, iiTimeout, pUserData, callback,
                             std::move(hProgressNotify), std::move(hCompleteNotify), ASecure));
}

std::uint32_t TGlobeCommIntfC::ExecuteByPostAsync(const std::string& isHostName, std::int32_t iiPort,
                                                  const std::string& isScript, std::int32_t iiTimeout, void* pUserData,
                                                  std::string APostStream, TCBDownloadComplete callback,
                                                  CommNotifyHandle hProgressNotify, CommNotifyHandle hCompleteNotify,
                                                  bool ASecure) {
    auto r = NewRequest(1, isHostName, iiPort, isScript, iiTimeout, pUserData, callback, std::move(hProgressNotify),
                        std::move(hCompleteNotify), ASecure);
    r->sPostStream = std::move(APostStream);
    return Submit(std::move(r));
}

std::uint32_t TGlobeCommIntfC::Submit(std::unique_ptr<RequestStruct> request) {
    std::lock_guard lock(m_lock);
    // After CleanUp nothing runs any more: the request is dropped, id 0.
    if (!m_lstRequests || m_bBreakThead)
        return 0;
    request->strHttpHeader = m_strFixHttpHeader;
    request->iUUID = nextRequestId();
    const std::uint32_t id = request->iUUID;
    m_lstRequests->push_back(std::move(request));
    m_hEvent.notify_one();
    return id;
}

void TGlobeCommIntfC::WorkerLoop(int slot) {
    for (;;) {
        std::unique_ptr<RequestStruct> request;
        {
            std::unique_lock lock(m_lock);
            // Idle workers also wake every 3 s to look at the queue.
            m_hEvent.wait_for(lock, std::chrono::milliseconds(3000),
                              [this] { return m_bBreakThead || !m_lstRequests || !m_lstRequests->empty(); });
            if (!m_lstRequests || m_bBreakThead)
                return;
            if (m_lstRequests->empty())
                continue;
            request = std::move(m_lstRequests->front());
            m_lstRequests->pop_front();
        }
        RunRequest(slot, std::move(request));
    }
}

void TGlobeCommIntfC::RunRequest(int slot, std::unique_ptr<RequestStruct> request) {
    auto comm = std::make_unique<THttpComm>();
    THttpSettings settings;
    TProxyInfo proxy;
    {
        std::lock_guard lock(m_lock);
        m_aThreadJob[slot] = {request.get(), comm.get()};
        settings = m_settings;
        proxy = m_infoProxy;
    }
    comm->ServerName = request->isHostName;
    comm->ServerPort = request->iiPort;
    comm->SetNotify(request->hNotify, request->pUserData);
    comm->HttpHeader = request->strHttpHeader;
    comm->ProxyInfo = proxy;
    comm->SetSettings(settings);

    auto stream = std::make_unique<std::string>();
    std::string errInfo;
    std::string contentInfo;
    bool ok = false;
    try {
        if (request->nRequestType == 0)
            ok = comm->HttpGet(request->isScript, request->iiTimeout, *stream, errInfo, contentInfo, request->bSecure);
        else
            ok = comm->HttpPost(request->isScript, request->sPostStream, request->iiTimeout, *stream, errInfo,
                                contentInfo, request->bSecure);
        if (ok)
            errInfo = contentInfo;
    } catch (const std::exception& e) {
        errInfo = e.what();
        ok = false;
    }
    if (comm->Abort())
        ok = false;
    // A request that ran is answered even when CleanUp stopped it: the
    // callback owns its user data and frees it there. It runs here, on the
    // worker, so it reaches its receiver only through a handle that may be
    // gone.
    Complete(*request, ok, std::move(stream), errInfo, contentInfo, true);

    std::lock_guard lock(m_lock);
    m_aThreadJob[slot] = {};
    comm.reset();
}

void TGlobeCommIntfC::Complete(RequestStruct& request, bool ok, std::unique_ptr<std::string> stream,
                               const std::string& errInfo, const std::string& contentInfo, bool notifyCallback) {
    bool releaseStream = true;
    const auto target = request.hEndNotify.lock();
    // The notice carries its own copy: the receiver never sees memory the
    // worker frees, however late it reads it.
    std::shared_ptr<const std::string> copy;
    if (target && stream)
        copy = std::make_shared<const std::string>(*stream);
    if (request.callback && notifyCallback)
        request.callback(ok, request.pUserData, stream, releaseStream, errInfo, contentInfo);
    if (target) {
        RequestNotify notice;
        notice.bRet = ok;
        notice.pUserData = request.pUserData;
        notice.ocStream = std::move(copy);
        notice.bReleaseStream = releaseStream;
        notice.osErrInfo = errInfo;
        notice.ovContentInfo = contentInfo;
        target->PostComplete(std::move(notice));
    }
    // Whatever the callback did not take is freed with `stream`.
}

bool TGlobeCommIntfC::Abort(std::uint32_t dwID) {
    std::unique_ptr<RequestStruct> cancelled;
    {
        std::lock_guard lock(m_lock);
        if (!m_lstRequests)
            return false;
        for (auto it = m_lstRequests->begin(); it != m_lstRequests->end(); ++it) {
            if ((*it)->iUUID == dwID) {
                cancelled = std::move(*it);
                m_lstRequests->erase(it);
                break;
            }
        }
        if (!cancelled) {
            for (Slot& s : m_aThreadJob) {
                if (s.job && s.comm && s.job->iUUID == dwID) {
                    s.comm->Term();
                    return true;
                }
            }
            return false;
        }
    }
    // Outside the lock, so a receiver may use this object.
    Complete(*cancelled, false, nullptr, "Canceled", "", !m_bBreakNotify.load());
    return false;
}

bool TGlobeCommIntfC::IsJobBlocked(std::uint32_t dwID) {
    std::lock_guard lock(m_lock);
    if (!m_lstRequests)
        return false;
    for (const auto& r : *m_lstRequests)
        if (r->iUUID == dwID)
            return true;
    for (const Slot& s : m_aThreadJob)
        if (s.job && s.comm && s.job->iUUID == dwID)
            return true;
    return false;
}

int TGlobeCommIntfC::RunningCount() {
    std::lock_guard lock(m_lock);
    int n = 0;
    for (const Slot& s : m_aThreadJob)
        n += s.job != nullptr;
    return n;
}

bool TGlobeCommIntfC::ExecuteByGet(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                                   std::int32_t iiTimeout, std::string& ocResultStream, std::string& osErrInfo,
                                   bool ASecure) {
    return BlockingGet(isHostName, iiPort, isScript, iiTimeout, ocResultStream, osErrInfo, ASecure, nullptr);
}

bool TGlobeCommIntfC::ExecuteByPost(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                                    std::string APostStream, std::int32_t iiTimeout, std::string& ocResultStream,
                                    std::string& osErrInfo, bool ASecure) {
    return BlockingPost(isHostName, iiPort, isScript, std::move(APostStream), iiTimeout, ocResultStream, osErrInfo,
                        ASecure, nullptr);
}

bool TGlobeCommIntfC::ExecuteByGetStoppable(const std::string& isHostName, std::int32_t iiPort,
                                            const std::string& isScript, std::int32_t iiTimeout,
                                            std::string& ocResultStream, std::string& osErrInfo, bool ASecure,
                                            const std::atomic<bool>& AStop) {
    return BlockingGet(isHostName, iiPort, isScript, iiTimeout, ocResultStream, osErrInfo, ASecure, &AStop);
}

bool TGlobeCommIntfC::ExecuteByPostStoppable(const std::string& isHostName, std::int32_t iiPort,
                                             const std::string& isScript, std::string APostStream,
                                             std::int32_t iiTimeout, std::string& ocResultStream,
                                             std::string& osErrInfo, bool ASecure, const std::atomic<bool>& AStop) {
    return BlockingPost(isHostName, iiPort, isScript, std::move(APostStream), iiTimeout, ocResultStream, osErrInfo,
                        ASecure, &AStop);
}

bool TGlobeCommIntfC::BlockingGet(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                                  std::int32_t iiTimeout, std::string& ocResultStream, std::string& osErrInfo,
                                  bool ASecure, const std::atomic<bool>* AStop) {
    THttpComm comm;
    {
        std::lock_guard lock(m_lock);
        comm.ProxyInfo = m_infoProxy;
        comm.HttpHeader = m_strFixHttpHeader;
        comm.SetSettings(m_settings);
    }
    comm.ServerName = isHostName;
    comm.ServerPort = iiPort;
    comm.SetStop(AStop);
    const bool ok = RunBlocking(osErrInfo, [&](std::string& contentInfo) {
        return comm.HttpGet(isScript, iiTimeout, ocResultStream, osErrInfo, contentInfo, ASecure);
    });
    if (!ok && AStop && AStop->load())
        osErrInfo = "Canceled";
    return ok;
}

bool TGlobeCommIntfC::BlockingPost(const std::string& isHostName, std::int32_t iiPort, const std::string& isScript,
                                   std::string APostStream, std::int32_t iiTimeout, std::string& ocResultStream,
                                   std::string& osErrInfo, bool ASecure, const std::atomic<bool>* AStop) {
    THttpComm comm;
    {
        std::lock_guard lock(m_lock);
        comm.HttpHeader = m_strFixHttpHeader;
        comm.SetSettings(m_settings);
    }
    comm.ServerName = isHostName;
    comm.ServerPort = iiPort;
    comm.SetStop(AStop);
    const bool ok = RunBlocking(osErrInfo, [&](std::string& contentInfo) {
        return comm.HttpPost(isScript, APostStream, iiTimeout, ocResultStream, osErrInfo, contentInfo, ASecure);
    });
    if (!ok && AStop && AStop->load())
        osErrInfo = "Canceled";
    return ok;
}

void TGlobeCommIntfC::CleanUp() {
    std::unique_ptr<std::deque<std::unique_ptr<RequestStruct>>> dropped;
    {
        std::lock_guard lock(m_lock);
        if (!m_lstRequests)
            return;
        m_bBreakNotify = true;
        dropped = std::move(m_lstRequests);
        for (Slot& s : m_aThreadJob)
            if (s.comm)
                s.comm->Term();
        m_bBreakThead = true;
    }
    m_hEvent.notify_all();
    // A queued request is answered as an aborted one is, once, in its
    // order: its callback owns the user data and frees it there. Outside the
    // lock, so a callback may call this object (a new request gets id 0).
    for (const auto& request : *dropped)
        Complete(*request, false, nullptr, "Canceled", "", true);
    for (auto& t : m_aThreadPool)
        if (t.joinable())
            t.join();
    m_aThreadPool.clear();
}

void TGlobeCommIntfC::SetProxyInfo(const TProxyInfo& proxy) {
    std::lock_guard lock(m_lock);
    m_infoProxy = proxy;
}

TProxyInfo TGlobeCommIntfC::GetProxyInfo() {
    std::lock_guard lock(m_lock);
    return m_infoProxy;
}

void TGlobeCommIntfC::SetFixedHttpHeader(const std::string& strHttpHeader) {
    std::lock_guard lock(m_lock);
    m_strFixHttpHeader = strHttpHeader;
}

std::string TGlobeCommIntfC::GetFixedHttpHeader() {
    std::lock_guard lock(m_lock);
    return m_strFixHttpHeader;
}

void TGlobeCommIntfC::SetHttpSettings(THttpSettings settings) {
    std::lock_guard lock(m_lock);
    m_settings = std::move(settings);
}

THttpSettings TGlobeCommIntfC::GetHttpSettings() {
    std::lock_guard lock(m_lock);
    return m_settings;
}

THttpSettings SharedHttpSettings(IZrCache* cache) {
    ZrPtr<IHttpSettingsSource> source = zrCacheGet<IHttpSettingsSource>(cache, "vasko");
    return source ? source->GetHttpSettings() : THttpSettings{};
}

// --- Decoders --------------------------------------------------------------

std::int32_t FindAnswerMarker(std::string_view data) {
    if (data.size() < 6)
        return 0;
    const auto at = data.find("888888");
    return at == std::string_view::npos ? 0 : static_cast<std::int32_t>(at + 6);
}

std::int32_t DecompressZipStream(std::string_view source, std::string& dest, std::size_t maxSize) {
    dest.clear();
    std::size_t pos = 0;
    while (pos < source.size()) {
        if (source.size() - pos < 2 || static_cast<unsigned char>(source[pos]) != 0x1F ||
            static_cast<unsigned char>(source[pos + 1]) != 0x8B) {
            if (source.size() - pos > maxSize - std::min(maxSize, dest.size()))
                return 1;
            dest.append(source.substr(pos));  // not a member: kept as it is
            return 0;
        }
        z_stream z{};
        // 16 + window bits: one gzip member, header and trailer checked.
        if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
            return 1;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(source.data() + pos));
        z.avail_in = static_cast<uInt>(source.size() - pos);
        char out[16384];
        int rc;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            rc = inflate(&z, Z_NO_FLUSH);
            const std::size_t produced = sizeof out - z.avail_out;
            if (produced > maxSize - std::min(maxSize, dest.size())) {
                inflateEnd(&z);
                return 1;
            }
            dest.append(out, produced);
        } while (rc == Z_OK);
        const std::size_t consumed = (source.size() - pos) - z.avail_in;
        inflateEnd(&z);
        if (rc != Z_STREAM_END)
            return 1;  // damaged, truncated, or a CRC or length mismatch
        pos += consumed;
    }
    return 0;
}

bool ExtractZippedDESData(std::string_view data, std::string_view key, std::string& text) {
    text.clear();
    const std::int32_t at = FindAnswerMarker(data);
    if (at == 0)
        return false;
    if (data.size() - static_cast<std::size_t>(at) < 4)
        throw EReadError("marked answer ends before its length");
    std::int32_t n;
    std::memcpy(&n, data.data() + at, 4);  // little-endian on every target we build
    std::string_view payload;
    if (n == 0)
        payload = data;
    else if (n < 0 || static_cast<std::size_t>(n) > data.size() - at - 4)
        throw EReadError("marked answer shorter than its length");
    else
        payload = data.substr(at + 4, static_cast<std::size_t>(n));
    std::string unpacked;
    // The research service packs its replies as a zip archive (the first
    // entry is the text), the other services as gzip.
    if (payload.size() >= 2 && payload[0] == 'P' && payload[1] == 'K')
        UnzipFirstEntry(payload, unpacked);
    else if (DecompressZipStream(payload, unpacked) != 0)
        throw EReadError("gzip data of the answer is damaged");
    const TEncryedBuffer bytes(unpacked.begin(), unpacked.end());
    text = platform::text::cp936ToUtf8(TZrEncrypt::InfoDecodeArray(bytes, platform::text::utf8ToCp936(key)));
    return true;
}

bool ExtractResponseText(std::string_view text, std::string& result) {
    result.clear();
    bool malformed = false;
    bool hasFlag = false;
    std::string flag, type, list, w, error;
    bool seenType = false, seenList = false, seenW = false, seenError = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view item = text.substr(start, end - start);
        start = end + 1;
        if (item.empty())
            continue;
        const auto eq = item.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            malformed = true;
            continue;
        }
        const std::string name = platform::text::asciiLower(item.substr(0, eq));
        const std::string value(item.substr(eq + 1));
        // A name's value is that of its first item.
        if (name == "flag" && !hasFlag) {
            flag = value;
            hasFlag = true;
        } else if (name == "type" && !seenType) {
            type = value;
            seenType = true;
        } else if (name == "list" && !seenList) {
            list = value;
            seenList = true;
        } else if (name == "w" && !seenW) {
            w = value;
            seenW = true;
        } else if (name == "error" && !seenError) {
            error = value;
            seenError = true;
        }
    }
    static const char* const listTypes[] = {"11", "13", "14", "24", "25", "26", "28", "29", "30", "31"};
    static const char* const wholeTypes[] = {"6", "7", "8", "12", "20", "27"};
    auto in = [&](const auto& set) {
        for (const char* t : set)
            if (type == t)
                return true;
        return false;
    };
    if (flag == "1") {
        if (in(listTypes))
            result = list;
        else if (in(wholeTypes))
            result = std::string(text);
        else
            result = w;
    } else if (type == "18" || type == "19") {
        result = error;
    } else if (type == "14") {
        result = std::string(text);
    }
    return hasFlag && !malformed;
}

bool UnzipFirstEntry(std::string_view source, std::string& dest, std::size_t maxSize) {
    dest.clear();
    // The program's one reader of zip archives in memory: its entry count,
    // ratio and CRC checks, under the caller's size cap.
    tools::TUnzipLimits limits = tools::UnzipLimits();
    limits.MaxSize = std::min(limits.MaxSize, maxSize);
    std::string out, why;
    if (!tools::UnzipFirstEntry(source, out, &why, limits))
        throw EReadError("zip archive refused: " + why);
    dest = std::move(out);
    return true;
}

bool UnpackScrambledZip(std::string_view source, std::string& dest, std::string_view key) {
    if (source.size() < 2)
        return false;
    if (source[0] == 'P' && source[1] == 'K')
        return UnzipFirstEntry(source, dest);
    if (key.empty())
        return false;
    auto at = [&](std::size_t i) { return static_cast<char>(source[i] ^ key[i % key.size()]); };
    if (at(0) != 'P' || at(1) != 'K')
        return false;
    std::string plain(source.size(), '\0');
    for (std::size_t i = 0; i < source.size(); ++i)
        plain[i] = at(i);
    return UnzipFirstEntry(plain, dest);
}

std::string FormatDateDash(std::string_view text) {
    const std::u16string t = platform::text::utf8ToUtf16(text);
    if (t.size() <= 7)
        return {};
    return platform::text::utf16ToUtf8(t.substr(0, 4) + u"-" + t.substr(4, 2) + u"-" + t.substr(6, 2));
}

std::string UnformatDateDash(std::string_view text) {
    const std::u16string t = platform::text::utf8ToUtf16(text);
    if (t.size() != 10)
        return {};
    return platform::text::utf16ToUtf8(t.substr(0, 4) + t.substr(5, 2) + t.substr(8, 2));
}

}  // namespace core
