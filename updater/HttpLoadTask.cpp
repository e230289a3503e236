// The runs of a download task: the size probe, the resumable path (part
// threads with byte ranges) and the plain path (one whole-file request),
// the requests themselves and the joining of the part files.

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "platform/http/Http.h"
#include "platform/ini/IniFile.h"
#include "updater/HttpLoadTask.h"
#include "updater/LevelLog.h"
#include "updater/UpgradeIni.h"

namespace fs = std::filesystem;
namespace http = platform::http;

namespace updater {
namespace {

// The most bytes read or written in one piece of a merge.
constexpr std::size_t kMergeBuffer = 10485760;

// A part file: no link is followed, so a path cannot send the bytes elsewhere.
int openPart(const fs::path& p, int flags) { return ::open(p.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0644); }

// "bytes A-B/T" (T may be "*"): the first and last byte.
std::optional<std::pair<std::int64_t, std::int64_t>> parseContentRange(std::string_view v) {
    // Works on a view that is cut from the front step by step: "bytes 100-199/1000" yields 100 and
    // 199.
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    if (v.size() < 6 || (v.substr(0, 5) != "bytes" && v.substr(0, 5) != "BYTES"))
        return std::nullopt;
    v.remove_prefix(5);
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    // Reads a decimal number at the front of v and removes it; false when there is no digit.
    auto number = [&](std::int64_t& out) {
        std::size_t i = 0;
        out = 0;
        // Eighteen digits always fit in 64 bits. A longer number leaves a digit at the front, so
        // the check for '-' or '/' after it fails and the header is refused.
        while (i < v.size() && v[i] >= '0' && v[i] <= '9' && i < 18)
            out = out * 10 + (v[i++] - '0');
        v.remove_prefix(i);
        return i > 0;
    };
    std::int64_t first = 0, last = 0;
    if (!number(first) || v.empty() || v.front() != '-')
        return std::nullopt;
    v.remove_prefix(1);
    // What follows the slash is not read, so an unknown total does not matter.
    if (!number(last) || v.empty() || v.front() != '/' || last < first)
        return std::nullopt;
    return std::make_pair(first, last);
}

// A system error number for a transfer that failed without an answer.
int errorCodeOf(http::Failure f) {
    // These values go through SetErrorCode, the same call that takes HTTP status codes when the
    // server did answer.
    switch (f) {
        case http::Failure::Resolve:
            return EHOSTUNREACH;
        case http::Failure::Connect:
        case http::Failure::Proxy:
            return ECONNREFUSED;
        case http::Failure::Timeout:
            return ETIMEDOUT;
        case http::Failure::Tls:
            return EPROTO;
        case http::Failure::Send:
        case http::Failure::Receive:
            return ECONNRESET;
        case http::Failure::TooLarge:
            return EFBIG;
        case http::Failure::Aborted:
            return ECANCELED;
        default:
            return EIO;
    }
}

// Server, object and port of a URL, for the log.
void splitUrl(const std::string& url, std::string& server, std::string& object, int& port) {
    // A URL that yields no origin gives an empty server and port 80, which is good enough for a
    // log line.
    const auto origin = http::originOfUrl(url);
    server = origin ? origin->host : std::string();
    port = origin ? origin->port : 80;
    const auto scheme = url.find("://");
    const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    object = slash == std::string::npos ? "/" : url.substr(slash);
}

}  // namespace

// --- the task thread -----------------------------------------------------------

void CTask::TaskThreadStart() {
    // Set before either path runs, because the id becomes part of the names of new part files.
    taskThreadId = static_cast<std::uint64_t>(::syscall(SYS_gettid));
    int isResumeBroken = 1;
    try {
        platform::IniFile sw(owner.savePath / ("HttpLoad_" + owner.ownerName + ".config"));
        isResumeBroken = ProfileInt(sw.readString("HttpLoadConfig", "isResumeBroken"), 1);
    } catch (const std::exception&) {
        isResumeBroken = 1;  // an unreadable switch file leaves the default
    }
    std::int64_t size = 0;
    // The probe is sent only when the switch is 1 and this is no reload. If it is skipped or
    // fails, size is still 0 and the plain path takes over, so a failed probe does not by itself
    // fail the task.
    const bool probed = isResumeBroken == 1 && !isReload && Probe(size);
    bool ok;
    if (!probed) {
        logLine(LOG_WARN, "downLoadTotalSize=%lld, download with no resume broken", static_cast<long long>(size));
        ok = PerformTaskWithNoResumeBroken();
    } else if (size > maxFileSize) {
        // The plain path has no size at this point; there RequestWhole applies the same limit
        // through maxBodyBytes.
        logLine(LOG_ERROR, "downLoadTotalSize=%lld is too large", static_cast<long long>(size));
        ok = false;
    } else {
        ok = PerformTaskWithResumeBroken(size);
    }
    // Both paths only return a result; the end of the run is reported here, 3 for success and 2
    // for failure.
    OnCallBack(ok ? 3 : 2, 0);
    taskThreadId = 0;
}

bool CTask::PerformTaskWithResumeBroken(std::int64_t size) {
    logLine(LOG_INFO, "The file's true size is %lld", static_cast<long long>(size));
    SetFileSize(size);
    // With fewer bytes than parts, size / count would be 0 and the leading ranges empty: 3 bytes
    // for 5 threads are fetched as one part.
    if (size < threadCount && threadCount != 1)
        threadCount = 1;
    // Sized once, before any thread exists: the threads keep references to the elements, so the
    // vector must not grow or be moved while they run.
    std::vector<CHttpInfo> parts(static_cast<std::size_t>(threadCount.load()));
    std::vector<std::thread> threads;
    const bool started = SetThreadDownLoadInfo(size, parts, threads);
    {
        // The flags change under the lock that the waiting threads test them with; otherwise a
        // thread could check, miss the notification and sleep on.
        std::lock_guard w(waitLock_);
        if (started)
            startSignalled_ = true;
        else
            partsCancelled_ = true;  // threads already started end without a request
        wake_.notify_all();
    }
    // Joined on success and on failure alike: destroying a joinable std::thread terminates the
    // process, and the sizes in parts may be read only after the threads have ended.
    for (auto& t : threads)
        t.join();
    if (!started) {
        logLine(LOG_ERROR, "Set thread downLoad info fails");
        return false;
    }
    if (isStop) {
        logLine(LOG_INFO, "Stop PerformTaskWithResumeBroken!");
        return false;
    }
    // The threads' return values are not collected, so this sum is what shows whether a part gave
    // up early. Parts that were already complete count too.
    std::int64_t total = 0;
    for (const auto& p : parts)
        total += p.completedSize;
    if (total != size) {
        logLine(LOG_ERROR, "downLoadTotalSize(%lld) != completedTotalSize(%lld)", static_cast<long long>(size),
                static_cast<long long>(total));
        return false;
    }
    if (!CombineTempFiles(parts)) {
        logLine(LOG_ERROR, "Combine temp files error");
        return false;
    }
    // Only after the target has been written. On every earlier return the entry and its part files
    // stay, and a later run can go on from them.
    owner.config->RemoveUrl(URL);
    return true;
}

bool CTask::SetThreadDownLoadInfo(std::int64_t size, std::vector<CHttpInfo>& parts, std::vector<std::thread>& threads) {
    CConfig& config = *owner.config;
    const auto count = static_cast<std::int64_t>(parts.size());
    // Rounded down, with the rest going to the last part: 10 bytes in 3 parts give 0-2, 3-5 and
    // 6-9.
    const std::int64_t per = size / count;
    // An entry of another part count (a run that failed while starting its
    // parts, or fewer parts than asked for a small file) cannot be continued.
    const int records = config.GetTempFileCount(URL);
    if (records >= 0 && records != count) {
        logLine(LOG_WARN, "The url(%s) has %d temp files for %lld parts; they are fetched again", URL.c_str(), records,
                static_cast<long long>(count));
        config.RemoveUrl(URL);
    }
    // Asked once, before the loop: the first AddTempFile creates the entry, and asking again for
    // part 1 would then look for a record that is not there yet.
    const bool known = config.HasUrl(URL) == 1;
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        CHttpInfo& part = parts[static_cast<std::size_t>(i)];
        // start stays fixed while begin moves on with the data, so for a part being fetched begin
        // equals start + completedSize. RequestRange relies on this.
        part.start = part.begin = i * per;
        part.end = i == count - 1 ? size - 1 : (i + 1) * per - 1;
        if (!known) {
            part.completedSize = 0;
            part.tempFileName =
                owner.savePath / config.PartFileName(fileName, taskThreadId.load(), config.TakeFileNumber());
            config.AddTempFile(URL, static_cast<std::int32_t>(i), part.tempFileName);
        } else {
            const auto record = config.GetTempFile(URL, static_cast<std::size_t>(i));
            if (!record) {
                logLine(LOG_ERROR, "Can't find temp file struct");
                return false;
            }
            part.tempFileName = record->path;
            // The size comes from the config's last look at the disk; it is not measured again
            // here.
            part.completedSize = record->size;
            if (part.completedSize > part.end - part.start + 1) {
                // More bytes than the range holds: not this range's file any more.
                logLine(LOG_WARN, "The temp file %s is longer than its range; it is fetched again",
                        part.tempFileName.c_str());
                // The file itself is left alone for now; RequestRange cuts it to this count before
                // it writes.
                part.completedSize = 0;
            }
            sum += part.completedSize;
            // For the range 6-9 with 4 bytes on disk, 6 + 4 equals 9 + 1, so the part is done.
            if (part.start + part.completedSize == part.end + 1)
                continue;  // complete: no thread, nothing to wait for
            part.begin = part.start + part.completedSize;
        }
        logLine(LOG_INFO, "begin=%lld, end=%lld, tempFileName=%s, completedSize=%lld",
                static_cast<long long>(part.begin), static_cast<long long>(part.end), part.tempFileName.c_str(),
                static_cast<long long>(part.completedSize));
        try {
            // Each thread waits for the caller's signal before its first request, so if a later
            // thread can't be created, those already started leave without having sent anything.
            threads.push_back(startThread([this, &part] {
                {
                    std::unique_lock w(waitLock_);
                    wake_.wait(w, [&] { return startSignalled_ || partsCancelled_ || isStop; });
                    if (partsCancelled_ || isStop)
                        return;
                }
                StartWithResumeBroken(part);
            }));
        } catch (const std::system_error& e) {
            logLine(LOG_ERROR, "_beginthreadex: DownLoadThreadStart failed!");
            SetErrorCode(e.code().value());
            return false;
        }
    }
    // The threads are still waiting at this point, so setting the total can't wipe out progress
    // that one of them has added.
    if (sum > 0)
        SetCompleted(sum);
    return true;
}

int CTask::StartWithResumeBroken(CHttpInfo& part) {
    std::int32_t failures = 0;
    while (part.begin <= part.end) {
        if (isStop) {
            logLine(LOG_INFO, "Stop StartWithResumeBroken!");
            return -1;
        }
        std::int64_t got = 0;
        // The return value is not used: got alone decides, so a transfer that broke off after some
        // bytes counts as progress.
        RequestRange(part, got);
        logLine(LOG_INFO, "downLoadSize = %lld", static_cast<long long>(got));
        if (isStop) {
            logLine(LOG_INFO, "Stop StartWithResumeBroken!");
            return -1;
        }
        // Asks again at once, without a pause, from the new begin.
        if (got > 0)
            continue;
        // The count is never reset: it bounds the fruitless requests of the whole run.
        if (++failures > failedRetryCount) {
            logLine(LOG_ERROR, "The failed retry count is larger than %d", failedRetryCount);
            return -1;
        }
        // The pause grows with each failure: an interval of 1000 gives 1000, 2000, then 3000 ms.
        // Widening first keeps the product from overflowing an int.
        const std::int64_t ms = static_cast<std::int64_t>(failures) * failedRetryInterval;
        logLine(LOG_WARN, "Sleep %lld milliseconds", static_cast<long long>(ms));
        Wait(ms);
    }
    return 1;
}

bool CTask::CombineTempFiles(const std::vector<CHttpInfo>& parts) {
    const fs::path target = path / fileName;
    // O_TRUNC empties an existing target at once, so a merge that fails later leaves an incomplete
    // file under the final name.
    UniqueFd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!out.ok()) {
        SetErrorCode(errno);
        logLine(LOG_ERROR, "errorCode is %d, Can't open the file: %s/%s", errno, path.c_str(), fileName.c_str());
        return false;
    }
    const std::int64_t size = parts.back().end + 1;
    // About one part's length, at most kMergeBuffer and at least 1 byte; an empty buffer would
    // make each read return 0 and look like a short part.
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::int64_t>(
        std::max<std::int64_t>(size / static_cast<std::int64_t>(parts.size()), 1), kMergeBuffer)));
    std::int64_t outAt = 0;
    for (const auto& part : parts) {
        UniqueFd in(openPart(part.tempFileName, O_RDONLY));
        if (!in.ok()) {
            SetErrorCode(errno);
            logLine(LOG_ERROR, "Can't open the file: %s, errorCode is %d", part.tempFileName.c_str(), errno);
            return false;
        }
        // Exactly the range's bytes, never more.
        std::int64_t left = part.end - part.start + 1;
        std::int64_t inAt = 0;
        while (left > 0) {
            const auto want = static_cast<std::size_t>(std::min<std::int64_t>(left, buffer.size()));
            // pread and WriteAllAt take explicit offsets: inAt restarts with each part, while
            // outAt runs on through the whole target.
            const ssize_t n = ::pread(in.get(), buffer.data(), want, inAt);
            if (n < 0 && errno == EINTR)
                continue;
            // A read of 0 bytes means the part file is shorter than its range. That fails the
            // merge, as going on would shift the later parts.
            if (n <= 0 || !WriteAllAt(out.get(), buffer.data(), static_cast<std::size_t>(n), outAt)) {
                SetErrorCode(n < 0 ? errno : EIO);
                logLine(LOG_ERROR, "Can't read the file: %s", part.tempFileName.c_str());
                return false;
            }
            inAt += n;
            outAt += n;
            left -= n;
            // Merging adds a tenth of the bytes copied, rounded down: a piece of 1005 bytes adds
            // 100.
            AddProgress(n * 10 / 100);
        }
    }
    // Rounded steps need not end on the exact size, so the count is set to it at the end.
    // Comparing, setting and reporting happen under one lock; a stop only holds back this last
    // report.
    std::lock_guard guard(lock);
    if (isStop) {
        logLine(LOG_INFO, "Stop OnCallBack!");
    } else if (completedSize != fileSize) {
        completedSize = fileSize;
        report();
    }
    return true;
}

// --- the plain path --------------------------------------------------------------

bool CTask::PerformTaskWithNoResumeBroken() {
    // This path fetches from byte 0, so progress left by an earlier attempt must not count.
    SetCompleted(0);
    CHttpInfo part;
    CConfig& config = *owner.config;
    if (config.HasUrl(URL) != 1) {
        part.tempFileName =
            owner.savePath / config.PartFileName(fileName, taskThreadId.load(), config.TakeFileNumber());
        config.AddTempFile(URL, 0, part.tempFileName);
    } else if (const auto record = config.GetTempFile(URL, 0)) {
        // Any entry will do, even one with several parts: its first file is emptied and reused,
        // and RemoveUrl deletes the others with it at the end.
        part.tempFileName = record->path;
    } else {
        logLine(LOG_ERROR, "Can't find temp file struct");
        return false;
    }
    logLine(LOG_INFO, "begin=%lld, end=%lld, tempFileName=%s, completedSize=%lld", 0LL, 0LL, part.tempFileName.c_str(),
            0LL);
    if (StartWithNoResumeBroken(part) < 0)
        return false;
    if (isStop) {
        logLine(LOG_INFO, "Stop PerformTaskWithNoResumeBroken!");
        return false;
    }
    // plainLength_ is the length announced by the answer that RequestWhole accepted, so a body of
    // another length is not copied.
    if (part.completedSize != plainLength_) {
        logLine(LOG_ERROR, "downLoadSize=%lld [*100/100] and fileSize=%lld", static_cast<long long>(part.completedSize),
                static_cast<long long>(State().fileSize));
        return false;
    }
    // RemoveUrl runs only if the copy worked; otherwise the part file stays.
    return CopyTempFile(part) > 0 && owner.config->RemoveUrl(URL) > 0;
}

// Repeats the whole request until it succeeds, is stopped, is refused for its size or runs out of
// retries. Unlike the part threads, it keeps nothing from a failed attempt.
int CTask::StartWithNoResumeBroken(CHttpInfo& part) {
    std::int32_t failures = 0;
    for (;;) {
        if (isStop) {
            logLine(LOG_INFO, "Stop StartWithNoResumeBroken!");
            return -1;
        }
        std::int64_t got = 0;
        const int r = RequestWhole(part, got);
        logLine(LOG_INFO, "downLoadSize = %lld", static_cast<long long>(got));
        if (isStop) {
            logLine(LOG_INFO, "Stop StartWithNoResumeBroken!");
            return -1;
        }
        if (r >= 0)
            return r;
        if (r == -2)
            return r;  // too large: asking again changes nothing
        // With a retry count of 3, the fourth failure ends the loop.
        if (++failures > failedRetryCount) {
            logLine(LOG_ERROR, "The failed retry count is larger than %d", failedRetryCount);
            return r;
        }
        const std::int64_t ms = static_cast<std::int64_t>(failures) * failedRetryInterval;
        logLine(LOG_INFO, "Sleep %lld milliseconds", static_cast<long long>(ms));
        // RequestWhole empties the file when it opens it, so the bytes counted for the failed
        // attempt have to go as well.
        SetCompleted(0);
        Wait(ms);
    }
}

int CTask::CopyTempFile(const CHttpInfo& part) {
    const fs::path target = path / fileName;
    UniqueFd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!out.ok()) {
        SetErrorCode(errno);
        logLine(LOG_ERROR, "errorCode is %d, Can't open the file: %s/%s", errno, path.c_str(), fileName.c_str());
        return 0;
    }
    UniqueFd in(openPart(part.tempFileName, O_RDONLY));
    if (!in.ok()) {
        SetErrorCode(errno);
        logLine(LOG_ERROR, "Can't open the file: %s, errorCode is %d", part.tempFileName.c_str(), errno);
        return 0;
    }
    // The lower bound of 1 keeps the buffer from being empty; the upper one limits memory for
    // large files.
    std::vector<char> buffer(
        static_cast<std::size_t>(std::min<std::int64_t>(std::max<std::int64_t>(part.completedSize, 1), kMergeBuffer)));
    std::int64_t left = part.completedSize;
    std::int64_t at = 0;
    while (left > 0) {
        // One offset serves both files, since the target is a plain copy.
        const ssize_t n =
            ::pread(in.get(), buffer.data(), static_cast<std::size_t>(std::min<std::int64_t>(left, buffer.size())), at);
        if (n < 0 && errno == EINTR)
            continue;
        // Reaching the end of the file before completedSize bytes were copied is an error,
        // reported as EIO.
        if (n <= 0 || !WriteAllAt(out.get(), buffer.data(), static_cast<std::size_t>(n), at)) {
            SetErrorCode(n < 0 ? errno : EIO);
            logLine(LOG_ERROR, "Can't read the file: %s", part.tempFileName.c_str());
            return 0;
        }
        at += n;
        left -= n;
        AddProgress(n * 10 / 100);
    }
    // The rounded steps above can miss the exact size; the difference is handed on in one last
    // call.
    const TaskState s = State();
    if (s.completedSize != s.fileSize)
        OnCallBack(1, s.fileSize - s.completedSize);
    return 1;
}

// --- requests ----------------------------------------------------------------

namespace {

// The request every mode shares: agent, time-outs, trust, proxy.
http::Request baseRequest(const COwner& owner, const std::string& url, const std::atomic<bool>* abort,
                          const std::function<void(int, const char*, const std::string&)>& log) {
    http::Request r;
    r.url = url;
    r.userAgent = kHttpLoadUserAgent;
    r.connectTimeout = owner.settings.connectTimeout;
    r.idleTimeout = owner.settings.idleTimeout;
    r.totalTimeout = std::chrono::milliseconds(0);  // a large file takes what it takes while bytes move
    r.caFile = owner.settings.caFile;
    r.decodeContent = false;  // byte ranges of the file as stored
    // Only the pointer is passed on, so the flag must outlive the request; the callers pass a
    // member of the task.
    r.abort = abort;
    r.proxy.kind = http::ProxyKind::Direct;
    std::string user, shownProxy;
    if (owner.isUseProxy) {
        const ProxySettings& p = owner.proxy;
        // Type 0 is an HTTP proxy; any other value is treated as SOCKS4.
        r.proxy.kind = p.proxyType == 0 ? http::ProxyKind::Http : http::ProxyKind::Socks4;
        r.proxy.host = p.proxyHost;
        r.proxy.port = p.proxyPort;
        user = p.proxyDomain.empty() ? p.proxyUserName : p.proxyDomain + "\\" + p.proxyUserName;
        r.proxy.user = user;
        r.proxy.password = p.proxyPassword;
        shownProxy = (p.proxyType == 0 ? "HTTP=HTTP://" : "socks=") + p.proxyHost + ":" + std::to_string(p.proxyPort);
        log(LOG_INFO, "proxyServer = %s", shownProxy);
    }
    std::string server, object;
    int port = 80;
    splitUrl(url, server, object, port);
    // The pieces are joined into the argument, not into the format, so a "%20" in the URL is
    // printed as it stands instead of being read as a conversion.
    log(LOG_INFO, "strServer = %s", server + ", strObject = " + object + ", port = " + std::to_string(port));
    // No password in any log.
    log(LOG_INFO, "userName = %s", user + ", password = " + (owner.isUseProxy ? "***" : ""));
    log(LOG_INFO, "head = %s", std::string("User-Agent: ") + kHttpLoadUserAgent);
    return r;
}

}  // namespace

// Asks for the file from byte 0 and reads only the head of the answer. size is written on success
// only, so the caller's 0 survives a failure.
bool CTask::Probe(std::int64_t& size) {
    auto log = [this](int level, const char* f, const std::string& s) { logLine(level, f, s.c_str()); };
    http::Request r = baseRequest(owner, URL, &abort_, log);
    // The -1 leaves the end open, matching the "bytes=0-" in the log line.
    r.range = std::make_pair<std::int64_t, std::int64_t>(0, -1);
    log(LOG_INFO, "head = %s", "Range: bytes=0-");
    r.maxBodyBytes = 0;
    // Refusing the first piece breaks the transfer off on purpose, which is why completed() is not
    // tested below.
    r.onData = [](std::string_view) { return false; };  // the size is all the probe wants
    const http::Response resp = http::perform(r);
    // A plain 200 is accepted too, as its length is that of the whole file; whether ranges are
    // honoured shows only in RequestRange. Status 0 means that no answer came.
    if (resp.status != 200 && resp.status != 206) {
        if (resp.status)
            SetErrorCode(resp.status);
        else
            SetErrorCode(errorCodeOf(resp.failure));
        logLine(LOG_ERROR, "http error code is %d", resp.status);
        return false;
    }
    // The length of a partial answer equals the file's size only if the range begins at 0; one
    // beginning at 100 would be 100 bytes short.
    if (resp.status == 206) {
        const auto range = parseContentRange(resp.header("Content-Range"));
        if (!range || range->first != 0) {
            logLine(LOG_ERROR, "Content-Range(%s) doesn't start at 0", resp.header("Content-Range").c_str());
            return false;
        }
    }
    if (resp.contentLength <= 0) {
        logLine(LOG_ERROR, "Can't convert (%s) to int64", resp.header("Content-Length").c_str());
        return false;
    }
    size = resp.contentLength;
    return true;
}

// Fetches what is left of one part. Bytes are written behind the old ones as they arrive and
// judged afterwards: got, begin and completedSize move only if the answer turns out to fit.
int CTask::RequestRange(CHttpInfo& part, std::int64_t& got) {
    got = 0;
    auto log = [this](int level, const char* f, const std::string& s) { logLine(level, f, s.c_str()); };
    // Opened for reading as well, because a whole-file answer may have to be moved within the
    // file.
    UniqueFd file(openPart(part.tempFileName, O_RDWR | O_CREAT));
    if (!file.ok()) {
        SetErrorCode(errno);
        logLine(LOG_ERROR, "Can't open the file %s, error=%d", part.tempFileName.c_str(), errno);
        return -1;
    }
    // The part file holds exactly the bytes counted so far.
    const std::int64_t before = part.completedSize;
    // Cuts off bytes that were never counted, for instance the whole content of a file that
    // SetThreadDownLoadInfo found too long.
    if (::ftruncate(file.get(), before) != 0) {
        SetErrorCode(errno);
        logLine(LOG_ERROR, "Can't open the file %s, error=%d", part.tempFileName.c_str(), errno);
        return -1;
    }
    http::Request r = baseRequest(owner, URL, &abort_, log);
    r.range = std::make_pair(part.begin, part.end);
    log(LOG_INFO, "head = %s", "Range: bytes=" + std::to_string(part.begin) + "-" + std::to_string(part.end));
    r.maxBodyBytes = 0;  // the sink below stops at the part's end
    // For begin 4 and end 9 there is room for 6 bytes.
    const std::int64_t room = part.end - part.begin + 1;
    std::int64_t written = 0;
    bool writeFailed = false;
    r.onData = [&](std::string_view piece) {
        // No write passes the end of the part.
        const std::int64_t take = std::min<std::int64_t>(static_cast<std::int64_t>(piece.size()), room - written);
        // threadFlow is used as KiB per write, at least 1. Smaller blocks mean more frequent
        // progress calls, and so more chances to stop.
        const auto block = static_cast<std::int64_t>(std::max(threadFlow.load(), 1)) * 1024;
        for (std::int64_t done = 0; done < take;) {
            const std::int64_t n = std::min(block, take - done);
            if (!WriteAllAt(file.get(), piece.data() + done, static_cast<std::size_t>(n), before + written)) {
                writeFailed = true;
                SetErrorCode(errno);
                return false;
            }
            done += n;
            written += n;
            // written already includes this block, so after a stop the bytes on disk and the count
            // agree.
            if (!AddProgress(n)) {
                logLine(LOG_INFO, "Stop ReadDatasWithResumeBroken!");
                return false;
            }
        }
        // If the server sends more than fits, the part is full by now and the transfer is ended.
        return take == static_cast<std::int64_t>(piece.size());
    };
    const http::Response resp = http::perform(r);

    // What came in counts only when the answer is the range asked for.
    bool valid = false;
    bool fromZero = false;
    if (resp.status == 206) {
        const auto range = parseContentRange(resp.header("Content-Range"));
        // A range starting anywhere else would put the bytes at the wrong place in the joined
        // file.
        valid = range && range->first == part.begin;
        if (!valid)
            logLine(LOG_ERROR, "Content-Range(%s) doesn't start at %lld", resp.header("Content-Range").c_str(),
                    static_cast<long long>(part.begin));
    } else if (resp.status == 200) {
        // The whole file from byte 0: of use only to a single part, which it replaces.
        valid = threadCount == 1 && part.start == 0;
        fromZero = valid;
        if (!valid)
            logLine(LOG_ERROR, "http error code is %d for a range request", resp.status);
    } else {
        SetErrorCode(resp.status ? resp.status : errorCodeOf(resp.failure));
        if (resp.status)
            logLine(LOG_ERROR, "http error code is %d", resp.status);
    }
    if (!resp.completed() && resp.failure != http::Failure::Aborted) {
        // For other statuses the code was set above and must not be replaced by that of the broken
        // transfer.
        if (resp.status == 200 || resp.status == 206)
            SetErrorCode(errorCodeOf(resp.failure));
        logLine(LOG_ERROR, "errorCode=%d, CInternetException: %s", errorCodeOf(resp.failure), resp.errorText.c_str());
    }
    if (!valid || writeFailed) {
        // Undoes the request: the file goes back to its old length and the progress already
        // reported is taken back, so the next try starts from the same state.
        if (::ftruncate(file.get(), before) != 0)
            logLine(LOG_ERROR, "Can't cut the file %s back, error=%d", part.tempFileName.c_str(), errno);
        AddProgress(-written);
        return -1;
    }
    if (fromZero && before > 0) {
        // The body went after the old bytes; it belongs at the start.
        std::vector<char> buffer(static_cast<std::size_t>(std::min<std::int64_t>(written, 1 << 20)));
        // Moving forward in rising order is safe although the areas may overlap: each write ends
        // before the bytes still to be read.
        for (std::int64_t at = 0; at < written;) {
            const ssize_t n =
                ::pread(file.get(), buffer.data(),
                        static_cast<std::size_t>(std::min<std::int64_t>(written - at, buffer.size())), before + at);
            if (n <= 0 || !WriteAllAt(file.get(), buffer.data(), static_cast<std::size_t>(n), at))
                return -1;
            at += n;
        }
        if (::ftruncate(file.get(), written) != 0)
            return -1;
        // Example: 100 old bytes, a 300-byte file and therefore room for 200. The first 200 bytes
        // land at 100-299, move to 0-199, and progress becomes 100 + 200 - 100 = 200; the next
        // request starts at 200.
        AddProgress(-before);
        part.completedSize = written;
        part.begin = part.start + written;
        // Only the net gain counts, here 100. An answer that brought no more than was there before
        // gives 0, which StartWithResumeBroken counts as a failure.
        got = std::max<std::int64_t>(written - before, 0);
    } else {
        // Done even if the connection broke, so the next request continues behind the last byte
        // written.
        part.completedSize += written;
        part.begin += written;
        got = written;
    }
    return resp.completed() || resp.failure == http::Failure::Aborted ? 1 : -1;
}

// Fetches the whole file in one request without a range. Returns 1 on success, -1 if another try
// may help and -2 if the file is too large.
int CTask::RequestWhole(CHttpInfo& part, std::int64_t& got) {
    got = 0;
    auto log = [this](int level, const char* f, const std::string& s) { logLine(level, f, s.c_str()); };
    // O_TRUNC drops whatever an earlier attempt left, since this request can't continue it.
    UniqueFd file(openPart(part.tempFileName, O_RDWR | O_CREAT | O_TRUNC));
    if (!file.ok()) {
        SetErrorCode(errno);
        logLine(LOG_ERROR, "Can't open the file %s, error=%d", part.tempFileName.c_str(), errno);
        return -1;
    }
    http::Request r = baseRequest(owner, URL, &abort_, log);
    // A file above the largest size fails on its announced length, before any body.
    r.maxBodyBytes = static_cast<std::size_t>(maxFileSize);
    // Sets the total as soon as it is announced, so progress has something to relate to during the
    // transfer; once a size is set, later calls leave it alone.
    r.onProgress = [this](const http::Progress& p) {
        if (p.downloadTotal > 0 && State().fileSize == 0)
            SetFileSize(p.downloadTotal);
    };
    std::int64_t written = 0;
    bool writeFailed = false;
    r.onData = [&](std::string_view piece) {
        // The result of AddProgress is not used below, so a stop takes effect here, with the next
        // piece.
        if (isStop) {
            logLine(LOG_INFO, "Stop ReadDatasWithNoResumeBroken!");
            return false;
        }
        const auto block = static_cast<std::int64_t>(std::max(threadFlow.load(), 1)) * 1024;
        for (std::int64_t done = 0; done < static_cast<std::int64_t>(piece.size());) {
            const std::int64_t n = std::min(block, static_cast<std::int64_t>(piece.size()) - done);
            if (!WriteAllAt(file.get(), piece.data() + done, static_cast<std::size_t>(n), written)) {
                writeFailed = true;
                SetErrorCode(errno);
                return false;
            }
            done += n;
            written += n;
            AddProgress(n);
        }
        return true;
    };
    const http::Response resp = http::perform(r);
    if (resp.failure == http::Failure::TooLarge) {
        SetErrorCode(EFBIG);
        logLine(LOG_ERROR, "downLoadTotalSize=%lld is too large", static_cast<long long>(resp.contentLength));
        return -2;
    }
    bool valid = resp.status == 200;
    // A partial answer is accepted if it starts at byte 0; whether it ended properly is checked
    // further down.
    if (resp.status == 206) {
        const auto range = parseContentRange(resp.header("Content-Range"));
        valid = range && range->first == 0;
    }
    if (!valid) {
        SetErrorCode(resp.status ? resp.status : errorCodeOf(resp.failure));
        logLine(LOG_ERROR, "http error code is %d", resp.status);
    } else if (resp.contentLength <= 0) {
        // Without a length the caller could not tell a complete file from a cut one, so the
        // attempt counts as failed.
        valid = false;
        logLine(LOG_ERROR, "File length is [%s], can't convert to int64", resp.header("Content-Length").c_str());
    } else {
        SetFileSize(resp.contentLength);
        // Kept apart from fileSize for the caller's check of the received length.
        plainLength_ = resp.contentLength;
    }
    if (!resp.completed() && valid) {
        SetErrorCode(errorCodeOf(resp.failure));
        logLine(LOG_ERROR, "errorCode=%d, CInternetException: %s", errorCodeOf(resp.failure), resp.errorText.c_str());
    }
    // Set after a failed attempt too; a retry overwrites it, and the caller compares it only after
    // success.
    part.completedSize = written;
    got = written;
    return valid && !writeFailed && resp.completed() ? 1 : -1;
}

}  // namespace updater
