/*
 * Turns a filled-in request record into one blocking platform::http exchange and writes the
 * outcome back into that same record. THttpComm fills the record from its public fields and the
 * proxy record, then Run hands it to Execute. Execute builds URL, proxy, headers and body,
 * performs the transfer and sorts the result into abort, transport failure, refused status or
 * success. Run then either appends the answer or derives an error text from status, cause and
 * code. Response, content type and failure detail live in the connection until its next Execute,
 * which clears them first.
 */
#include "core/http/WininetConnection.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/http/HostPolicy.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"

namespace core {
namespace {

using platform::http::Failure;

// Splits "name:port"; a port that is not a number leaves `port` alone.
void splitHostPort(std::string& name, std::int32_t& port) {
    const auto colon = name.find(':');
    if (colon == std::string::npos)
        return;
    const std::string after = name.substr(colon + 1);
    name.resize(colon);
    for (char c : after)
        if (c < '0' || c > '9')
            return;
    if (const auto n = platform::text::parseInteger(after, 0, 65535))
        port = static_cast<std::int32_t>(*n);
}

// Yields the non-blank lines without their line ends: "zelm.sessionid: S1\r\n" gives the single
// entry "zelm.sessionid: S1", and an empty text gives none.
std::vector<std::string> headerLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A text ending in a line feed reaches start == size once more and gives an empty line, which
    // is dropped. The step after it moves start past the size and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Keeps the low 32 bits of the millisecond count, so the value wraps after about 49.7 days. It
// only seeds the multipart boundary and is not used to measure time.
std::uint32_t tickCount() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

}  // namespace

// Out-of-range values are not clamped to the nearer bound: -5 gives 30, not 1.
std::int32_t EffectiveTimeoutSeconds(std::int32_t t) { return (t < 1 || t > 30) ? 30 : t; }

void ApplyHttpSettings(const THttpSettings& settings, platform::http::Request& request) {
    request.caFile = settings.caFile;
    request.maxBodyBytes = settings.maxAnswerBytes;
    // The callback captures its own shared pointer, so the policy outlives a later change of the
    // settings for as long as the request exists.
    if (auto policy = settings.hostPolicy)
        request.isOwnUrl = [policy](std::string_view url) { return policy->IsOwnUrl(url); };
    else
        request.isOwnUrl = nullptr;
}

TCustomWininetConnection::TCustomWininetConnection() = default;

TCustomWininetConnection::~TCustomWininetConnection() { CleanUp(true); }

// The flag is ignored, so every call clears the same fields. FAbort, Stop, the callbacks and
// Settings stay as they are: an abort set earlier still counts in the next Execute until
// SetAbort(false).
void TCustomWininetConnection::CleanUp(bool) {
    FResponse.clear();
    FSize = 0;
    FTotal = 0;
    FAttBound.clear();
    FContent.clear();
    FFailureDetail.clear();
    FProxy.clear();
    FUpReqHead.clear();
    FInfo = TWininetInfo{};
    lastPercent_ = -1;
}

// An empty result means "no system text", which ErrorText takes as the sign to use the failure
// detail instead.
std::string TCustomWininetConnection::FixWinINetError(std::int32_t AError) {
    switch (AError) {
        case kErrTimeout:
            return "The operation timed out";
        case kErrBadUrl:
            return "The URL is invalid";
        case kErrNameNotResolved:
            return "The server name or address could not be resolved";
        case kErrCannotConnect:
            return "A connection with the server could not be established";
        case kErrConnectionAborted:
            return "The connection with the server was terminated abnormally";
        case kErrInvalidCa:
            return "The certificate authority is invalid or incorrect";
        case kErrInvalidServerResponse:
            return "The server returned an invalid or unrecognized response";
        default:
            return {};
    }
}

// A system code of 0 means there is none, and the negated cause takes its place: wwecStatus, the
// enumerator with value 9, is recorded as -9. The sign keeps these apart from the positive system
// codes.
void TCustomWininetConnection::RecordFailure(TWinInetErrorCauses cause, std::int32_t systemCode) {
    FInfo.wwiError = systemCode != 0 ? systemCode : -static_cast<std::int32_t>(cause);
    FInfo.wwiCause = cause;
}

void TCustomWininetConnection::NotifyProgress() {
    // Integer division truncates: 50000 of 200000 bytes gives 25. An unknown size of 0 would
    // divide by zero, so it reports 0 percent.
    const std::int32_t percent = FSize > 0 ? static_cast<std::int32_t>(FTotal * 100 / FSize) : 0;
    if (OnDataReadSized)
        OnDataReadSized(FSize, FTotal);
    // The handle does not keep the receiver alive. Locking it skips one that has gone and holds a
    // living one for the length of the call.
    if (auto target = hNotify.lock())
        target->PostProgress(pUserData, percent);
    lastPercent_ = percent;
}

// The second half is the tick plus its magnitude modulo 200: for 1199 that is 1199 + 199 = 1398,
// giving "---000004af-00000576".
std::string TShortInetConnection::Boundary(std::uint32_t tick) {
    // Ticks from 2^31 up are read as negative, and the 64-bit type leaves room to negate the
    // lowest one. 0xffffffff is -1, so the second half becomes -1 + 1 = 0.
    const std::int64_t t = static_cast<std::int32_t>(tick);
    const std::int64_t second = t + (t < 0 ? -t : t) % 200;
    // The text has 3 + 8 + 1 + 8 = 20 characters and a terminator, so it fits.
    char text[32];
    std::snprintf(text, sizeof text, "---%08x-%08x", static_cast<unsigned>(tick),
                  static_cast<unsigned>(static_cast<std::uint32_t>(second)));
    return text;
}

// Returns true only for status 200 without an abort. AInfo is changed even on failure: names lose
// their port suffix, and status, error and cause are replaced.
bool TShortInetConnection::Execute(TWininetInfo& AInfo) {
    CleanUp(true);
    if (!AInfo.UseCustomAgent)
        AInfo.wwiAgent = kDefaultAgent;
    // A port inside the name wins over the port field. The "socks=" prefix survives this step, so
    // "socks=host:1080" becomes "socks=host" with port 1080.
    splitHostPort(AInfo.wwiServerName, AInfo.wwiServerPort);
    splitHostPort(AInfo.wwiProxyServerName, AInfo.wwiProxyServerPort);
    FPort = AInfo.wwiServerPort;
    FInfo = AInfo;
    FInfo.wwiError = 0;
    FInfo.wwiCause = wwecNil;
    FInfo.wwiStatus = 0;
    FSize = 0;
    FTotal = 0;

    platform::http::Request req;
    std::string url = FInfo.wwiSecure ? "https://" : "http://";
    url += FInfo.wwiServerName;
    // Port 0 leaves the port out of the URL, so the default of the scheme applies.
    if (FPort != 0)
        url += ":" + std::to_string(FPort);
    if (FInfo.wwiScript.empty() || FInfo.wwiScript.front() != '/')
        url += "/";
    url += FInfo.wwiScript;
    req.url = url;
    req.userAgent = FInfo.wwiAgent;
    req.maxRedirects = 10;
    req.decodeContent = true;
    // The transfer watches one flag only. With Stop set, FAbort is not watched during the
    // transfer, yet Abort() still tests both afterwards.
    req.abort = Stop ? Stop : &FAbort;

    // The fixed header carries the session: only the system's own hosts get it.
    req.ownHostHeaderLines = headerLines(FInfo.wwiHttpHeader);
    ApplyHttpSettings(Settings, req);

    // A server that trickles never goes idle: the same time-out bounds the
    // whole exchange, so no answer holds the caller longer.
    const auto seconds = std::chrono::seconds(EffectiveTimeoutSeconds(FInfo.wwiTimeOut));
    req.connectTimeout = seconds;
    req.idleTimeout = seconds;
    req.totalTimeout = seconds;

    switch (FInfo.wwiProxyServerTypes) {
        case pstProxy: {
            FProxy = FInfo.wwiProxyServerName + ":" + std::to_string(FInfo.wwiProxyServerPort);
            std::string name = FInfo.wwiProxyServerName;
            platform::http::ProxyKind kind = platform::http::ProxyKind::Http;
            // substr accepts names shorter than six characters, and lowering the case lets
            // "SOCKS=" match too.
            if (platform::text::asciiLower(name.substr(0, 6)) == "socks=") {
                // A "socks=" setting names no version: SOCKS version 4.
                kind = platform::http::ProxyKind::Socks4;
                name = name.substr(6);
            }
            req.proxy = {kind, name, FInfo.wwiProxyServerPort, FInfo.wwiUPD[2], FInfo.wwiUPD[3]};
            break;
        }
        case pstDirect:
            req.proxy.kind = platform::http::ProxyKind::Direct;
            break;
        // pstPreConfig and pstGateway both land here and use the system's proxy setting, with the
        // proxy credentials if there are any.
        default:
            req.proxy.kind = platform::http::ProxyKind::System;
            req.proxy.user = FInfo.wwiUPD[2];
            req.proxy.password = FInfo.wwiUPD[3];
            break;
    }
    req.serverUser = FInfo.wwiUPD[0];
    req.serverPassword = FInfo.wwiUPD[1];

    switch (FInfo.wwiVerb) {
        case wwvGET:
            req.method = "GET";
            if (!FInfo.wwiSecure)
                req.headerLines.push_back(kFormContentTypeLine);
            break;
        case wwvPOST:
            req.method = "POST";
            req.headerLines.push_back(kFormContentTypeLine);
            req.body = FInfo.wwiPostStream;
            break;
        case wwvMPOST: {
            const std::string boundary = Boundary(tickCount());
            FUpReqHead = "Content-Type:multipart/form-data;boundary=" + boundary;
            // The header announces the bare boundary, while inside the body each delimiter needs
            // two more dashes in front.
            FAttBound = "--" + boundary;
            std::string body = FAttBound + "\r\n";
            body += "Content-Disposition:form-data;name=\"" + platform::text::utf8ToCp936(FInfo.wwiAttTarget) +
                    "\";filename=\"" + platform::text::utf8ToCp936(FInfo.wwiAttFile) + "\"\r\n";
            body += "Content-Type:application/octet-stream\r\n\r\n";
            body += FInfo.wwiAttMem;
            // The line break before the delimiter belongs to the delimiter, not to the attachment,
            // and the two trailing dashes end the multipart body.
            body += "\r\n" + FAttBound + "--\r\n";
            req.method = "POST";
            req.headerLines.push_back(FUpReqHead);
            req.body = std::move(body);
            // The size is taken from req.body because the local string has been moved from.
            // Setting it here lets the first notification report 0 of the full upload.
            FSize = static_cast<std::int64_t>(req.body.size());
            NotifyProgress();
            break;
        }
    }

    const bool upload = FInfo.wwiVerb == wwvMPOST;
    // Capturing this is enough because the request is local and perform returns before Execute
    // does.
    req.onProgress = [this, upload](const platform::http::Progress& p) {
        const std::int64_t size = upload ? p.uploadTotal : p.downloadTotal;
        const std::int64_t total = upload ? p.uploadNow : p.downloadNow;
        // An upload total of 0 would overwrite the body size set above, so such reports are
        // skipped.
        if (upload && p.uploadTotal == 0)
            return;
        if (size == FSize && total == FTotal)
            return;
        FSize = size;
        FTotal = total;
        NotifyProgress();
    };

    const platform::http::Response resp = platform::http::perform(req);
    bool ok = false;
    // Abort() is tested as well because a stop may arrive after the transfer has finished; the
    // answer is then discarded.
    if (resp.failure == Failure::Aborted || Abort()) {
        // An abort records no cause and leaves the record reset.
        FInfo.wwiError = 0;
        FInfo.wwiCause = wwecNil;
        FInfo.wwiStatus = 0;
        FResponse.clear();
    } else if (!resp.completed()) {
        // A status above 0 shows that the server had begun to answer, so a time-out counts as a
        // read failure instead of a request failure.
        const bool answered = resp.status > 0;
        switch (resp.failure) {
            case Failure::BadUrl:
                RecordFailure(wwecOpenRequest, kErrBadUrl);
                break;
            case Failure::Resolve:
                RecordFailure(wwecExecRequest, kErrNameNotResolved);
                break;
            case Failure::Connect:
            case Failure::Proxy:
                RecordFailure(wwecExecRequest, kErrCannotConnect);
                break;
            case Failure::Tls:
                RecordFailure(wwecExecRequest, kErrInvalidCa);
                break;
            case Failure::Timeout:
                RecordFailure(answered ? wwecReadFile : wwecExecRequest, kErrTimeout);
                break;
            case Failure::Send:
                RecordFailure(upload ? wwecWriteFile : wwecExecRequest, kErrConnectionAborted);
                break;
            // Our own refusals: no system code, the detail says why.
            case Failure::RedirectRefused:
            case Failure::TooManyRedirects:
                RecordFailure(wwecExecRequest, 0);
                FFailureDetail = resp.errorText;
                break;
            case Failure::TooLarge:
                RecordFailure(wwecReadFile, 0);
                FFailureDetail = resp.errorText;
                break;
            default:
                RecordFailure(answered ? wwecReadFile : wwecExecRequest,
                              answered ? kErrConnectionAborted : kErrInvalidServerResponse);
                break;
        }
        // The status is kept on failure too, because ErrorText looks for 407 before it looks at
        // the cause.
        FInfo.wwiStatus = resp.status;
    } else {
        FInfo.wwiStatus = resp.status;
        // Without a positive length FSize keeps its last value, which leaves the percentage of an
        // unannounced download at 0.
        FSize = resp.contentLength > 0 ? resp.contentLength : FSize;
        FContent = resp.contentType;
        // Every verb checks the status: an error page is never a success.
        if (resp.status != 200) {
            RecordFailure(wwecStatus, 0);
        } else {
            FResponse = resp.body;
            FTotal = static_cast<std::int64_t>(resp.body.size());
            ok = true;
        }
    }

    AInfo = FInfo;
    if (OnDataReadSized)
        OnDataReadSized(FSize, FTotal);
    NotifyProgress();
    // A stop set during the closing notifications still turns a success into false. The cause is
    // then wwecNil, so the error text is empty.
    return ok && !Abort();
}

THttpComm::THttpComm() : FHttpCon(std::make_unique<TShortInetConnection>()) {}
THttpComm::~THttpComm() = default;

// The order decides the text: 407 comes before the general status text, and a wwecNil cause, as
// after an abort, gives an empty one. An answer past its cap has code -11 and no system text, so
// the recorded detail is returned.
std::string THttpComm::ErrorText(const TWininetInfo& info) const {
    if (info.wwiStatus == 407)
        return "代理身份验证失败，请检查代理用户名与密码。";
    if (info.wwiCause == wwecNil)
        return {};
    if (info.wwiCause == wwecStatus)
        return "HTTP Error:" + std::to_string(info.wwiStatus);
    if (info.wwiError == -1 || info.wwiError == 2)
        return "没有Internet连接，检查IE是否脱机或者网路连接情况";
    const std::string text = TCustomWininetConnection::FixWinINetError(info.wwiError);
    return text.empty() ? FHttpCon->FailureDetail() : text;
}

// On failure ocStream and ovContentInfo stay untouched, and on success osErrInfo does. The record
// is kept in both cases.
bool THttpComm::Run(TWininetInfo& info, std::string& ocStream, std::string& osErrInfo, std::string& ovContentInfo) {
    const bool ok = FHttpCon->Execute(info);
    lastInfo_ = info;
    if (ok) {
        ocStream += FHttpCon->Response();
        ovContentInfo = FHttpCon->Content();
        return true;
    }
    osErrInfo = ErrorText(info);
    return false;
}

bool THttpComm::HttpGet(const std::string& isUrl, std::int32_t iiTimeout, std::string& ocStream, std::string& osErrInfo,
                        std::string& ovContentInfo, bool ASecure) {
    TWininetInfo info;
    info.wwiServerName = ServerName;
    info.wwiServerPort = ServerPort;
    // Only the low eight bits survive: 0x101 gives 1 second, while 256 gives 0, which Execute
    // turns into 30.
    info.wwiTimeOut = static_cast<std::uint8_t>(iiTimeout & 0xFF);
    info.wwiVerb = wwvGET;
    info.wwiHttpHeader = HttpHeader;
    info.wwiSecure = ASecure;
    info.wwiScript = isUrl;
    // A user name made of spaces only counts as no credentials.
    const bool credentials = ProxyInfo.FProxyUserName.find_first_not_of(' ') != std::string::npos;
    switch (ProxyInfo.FProxyType) {
        case 3:
            info.wwiProxyServerTypes = pstProxy;
            info.wwiProxyServerName = ProxyInfo.FProxyServer;
            info.wwiProxyServerPort = ProxyInfo.FProxyPort;
            break;
        case 1:
            info.wwiProxyServerTypes = pstDirect;
            break;
        case 2:
            info.wwiProxyServerTypes = pstProxy;
            // This prefix is how the SOCKS choice reaches Execute, which strips it again.
            info.wwiProxyServerName = "socks=" + ProxyInfo.FProxyServer;
            info.wwiProxyServerPort = ProxyInfo.FProxyPort;
            break;
        default:
            info.wwiProxyServerTypes = pstPreConfig;
            break;
    }
    // Types 0, 2 and 3 pass the credentials on. A type outside 0 to 3 uses the system's proxy
    // without them.
    if (credentials && ProxyInfo.FProxyType >= 0 && ProxyInfo.FProxyType <= 3 && ProxyInfo.FProxyType != 1) {
        info.wwiUPD[2] = ProxyInfo.FProxyUserName;
        info.wwiUPD[3] = ProxyInfo.FProxyUserPass;
    }
    FHttpCon->OnDataReadSized = OnDataReadSized;
    return Run(info, ocStream, osErrInfo, ovContentInfo);
}

bool THttpComm::HttpPost(const std::string& isUrl, const std::string& AStream, std::int32_t iiTimeout,
                         std::string& ocStream, std::string& osErrInfo, std::string& ovContentInfo, bool ASecure) {
    TWininetInfo info;
    info.wwiServerName = ServerName;
    info.wwiServerPort = ServerPort;
    info.wwiTimeOut = static_cast<std::uint8_t>(iiTimeout & 0xFF);
    info.wwiVerb = wwvPOST;
    info.wwiPostStream = AStream;
    info.wwiHttpHeader = HttpHeader;
    info.wwiSecure = ASecure;
    info.wwiScript = isUrl;
    // A POST goes out through the system's proxy setting, as it always has.
    info.wwiProxyServerTypes = pstPreConfig;
    // The connection is shared with HttpGet, so a callback left from an earlier GET would
    // otherwise report this POST.
    FHttpCon->OnDataReadSized = nullptr;
    return Run(info, ocStream, osErrInfo, ovContentInfo);
}

}  // namespace core
