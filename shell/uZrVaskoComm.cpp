/*
 * Fetches requests over the HTTP object found in the cache, or hands them to a fallback pool when
 * there is none. Execute takes a request through the channel lookup, the alias resolution, the
 * blocking transfer and the decoding of the answer, and turns a failure's error text into a
 * status. FLock guards the session and the cached channel, which callers on several threads share;
 * transfers run outside it. TZrCommPoolImpl owns the pool and passes it the context's session and
 * configuration.
 */
#include "shell/uZrVaskoComm.h"

#include <charconv>
#include <fstream>
#include <memory>
#include <system_error>

#include "core/contracts/ICache.h"
#include "core/contracts/IConfiguration.h"
#include "core/http/HostPolicy.h"
#include "core/http/SessionHeader.h"
#include "core/http/UHttpCommIntf.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace {

// The switch has no default, so a compiler can warn about an enumerator without a case. A value
// outside the enumeration ends at the last return and counts as ptDirect.
std::int32_t proxyTypeCode(TZrProxyType t) {
    switch (t) {
        case ptHttp:
            return 3;
        case ptSockIV:
            return 2;
        case ptDirect:
            return 1;
        case ptSockV:
            return 0;
    }
    return 1;
}

}  // namespace

void ApplySessionToChannel(core::TGlobeCommIntfC& AComm, IZrSession* ASession) {
    auto policy = std::make_shared<core::THostPolicy>();
    policy->SetHostsFromSession(ASession);
    // The settings are read, changed and written back, so that only the host policy differs. The
    // policy goes in before the header, so the new session's header is never set under the
    // previous session's hosts.
    core::THttpSettings settings = AComm.GetHttpSettings();
    settings.hostPolicy = std::move(policy);
    AComm.SetHttpSettings(std::move(settings));
    // The fixed header is header text: the line with its line end.
    const std::string line = ASession ? core::SessionHeaderLine(ASession->GetSessionID()) : std::string();
    // No header line means no text at all: a lone line end would close the HTTP header block
    // early.
    AComm.SetFixedHttpHeader(line.empty() ? line : line + "\r\n");
}

// Tests run from the exact "Canceled" to the looser patterns, and what matches none is rsFailed.
// The code is whatever follows the prefix, untrimmed: "HTTP Error:404" gives "404" and rsNotFound,
// "HTTP Error:503" gives rsServerError by its first digit, and "HTTP Error:400" stays rsFailed.
TZrResponseStatus StatusOfFailure(const std::string& AErrorText) {
    if (AErrorText == "Canceled")
        return rsCancel;
    if (AErrorText.find("timed out") != std::string::npos)
        return rsTimeout;
    const std::string http = "HTTP Error:";
    if (AErrorText.rfind(http, 0) == 0) {
        const std::string code = AErrorText.substr(http.size());
        if (code == "403" || code == "401")
            return rsForbidden;
        if (code == "404")
            return rsNotFound;
        if (!code.empty() && code[0] == '5')
            return rsServerError;
    }
    return rsFailed;
}

TZrVaskoComm::TZrVaskoComm(IZrContext* AContext, ZrPtr<IZrCommPool> AFallback)
    : FContext(AContext), FCommPool(std::move(AFallback)) {}

ZrPtr<IZrSession> TZrVaskoComm::GetSession() {
    std::lock_guard lock(FLock);
    return FSession;
}

// The lock is released before the fallback pool is called, so its code never runs under FLock.
// FCommPool itself is set only in the constructor and needs no lock.
void TZrVaskoComm::SetSession(IZrSession* ASession) {
    {
        std::lock_guard lock(FLock);
        FSession = ASession;
    }
    if (FCommPool)
        FCommPool->SetSession(ASession);
}

ZrPtr<IZrConfiguration> TZrVaskoComm::GetConfiguration() { return FContext ? FContext->GetConfiguration() : nullptr; }

// Only the fallback pool is given the value; this class reads its configuration from the context
// whenever it needs it.
void TZrVaskoComm::SetConfiguration(IZrConfiguration* AValue) {
    if (FCommPool)
        FCommPool->SetConfiguration(AValue);
}

// Looks the channel up on first use and keeps it; while none is registered, each request looks
// again. The proxy is applied once, when the channel is found, so later proxy changes do not reach
// it. FLock is held throughout and is not recursive: calling GetSession or SetSession from here
// would deadlock.
ZrPtr<core::IComm> TZrVaskoComm::Channel() {
    std::lock_guard lock(FLock);
    if (FVasko || !FContext)
        return FVasko;
    ZrPtr<IZrCache> cache = FContext->GetCache();
    FVasko = zrCacheGet<core::IComm>(cache.get(), "vasko");
    if (!FVasko)
        return nullptr;
    ZrPtr<IZrConfiguration> cfg = FContext->GetConfiguration();
    if (!cfg)
        return FVasko;
    const TZrProxySetting p = cfg->GetProxySetting();
    if (!p.FEnabled)
        return FVasko;
    core::TProxyInfo info;
    info.FProxyType = proxyTypeCode(p.FProxyType);
    info.FProxyServer = p.FProxyServerAddress;
    info.FProxyPort = p.FProxyServerPort;
    info.FProxyUserPass = p.FPassword;
    info.FProxyUserName = p.FDomain.empty() ? p.FUserName : p.FDomain + "\\" + p.FUserName;
    FVasko->SetProxyInfo(info);
    return FVasko;
}

namespace {

// A port from 1 to 65535, or 80.
std::int32_t portOr80(std::string_view text) {
    std::int32_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number in range: "8080" gives 8080, while "8080x", "0", "70000" and
    // an empty text give 80.
    return (ec == std::errc() && p == text.data() + text.size() && v > 0 && v < 65536) ? v : 80;
}

}  // namespace

TZrServerAddress TZrVaskoComm::ResolveServer(const std::string& AAlias) {
    TZrServerAddress r;
    ZrPtr<IZrSession> session = GetSession();
    if (!session)
        return r;
    if (const TZrServerItem* item = session->GetServerByAlias(AAlias)) {
        r.Host = item->FServerAddress;
        // The login answer gives many servers their port apart from the address.
        if (item->FServerPort > 0 && item->FServerPort < 65536)
            r.Port = item->FServerPort;
    }
    if (r.Host.empty())
        r.Host = AAlias;
    if (r.Host.size() > 7 && platform::text::asciiEqualNoCase(r.Host.substr(0, 7), "http://"))
        r.Host.erase(0, 7);
    if (std::size_t slash = r.Host.find('/'); slash != std::string::npos)
        r.Host.erase(slash);
    if (std::size_t colon = r.Host.find(':'); colon != std::string::npos) {
        r.Port = portOr80(std::string_view(r.Host).substr(colon + 1));
        r.Host.erase(colon);
    }
    return r;
}

bool TZrVaskoComm::AfterProcessResponseData(const TZrDataReq& ADataReq, const std::string& AStream,
                                            std::string& ADataStream) {
    ADataStream.clear();
    ZrPtr<IZrSession> session = FContext ? FContext->GetSession() : nullptr;
    // Deciphering comes before unzipping, and a deciphered answer is unzipped whatever FCompressed
    // says. The key comes from the context's session, not from FSession, which ResolveServer uses.
    if (ADataReq.FEncrypted && session) {
        const TKey128 key = session->GetKey();
        std::string plain;
        if (!tools::RijndaelDecodeStreamWithKey(AStream, plain, std::span<const std::uint8_t, 16>(key.Bytes)))
            return false;
        if (!tools::UnZipToStream(plain, ADataStream))
            return false;
    } else if (ADataReq.FCompressed && !AStream.empty()) {
        if (!tools::UnZipToStream(AStream, ADataStream))
            return false;
    } else {
        ADataStream = AStream;
    }
    if (!ADataReq.FLocalFile.empty()) {
        std::filesystem::path file(ADataReq.FLocalFile);
        // The error is not looked at here: without the folder the file cannot be opened, and the
        // stream's state reports that below.
        std::error_code ec;
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(ADataStream.data(), static_cast<std::streamsize>(ADataStream.size()));
        // Closing flushes the buffer, so a write that fails only now, as on a full disk, still
        // shows in the test of the stream.
        out.close();
        ADataStream.clear();
        if (!out)
            return false;
    }
    return true;
}

void TZrVaskoComm::HTTPGet(TZrDataReq* ADataReq, const TStringList& AHeaderList, TZrResponseStatus& AStatusCode,
                           std::string& DataStream, TZrDownloadProgressEvent AProgressCallback) {
    Execute(false, ADataReq, AHeaderList, AStatusCode, DataStream, std::move(AProgressCallback));
}

void TZrVaskoComm::HTTPPost(TZrDataReq* ADataReq, const TStringList& AHeaderList, TZrResponseStatus& AStatusCode,
                            std::string& DataStream, TZrDownloadProgressEvent AProgressCallback) {
    Execute(true, ADataReq, AHeaderList, AStatusCode, DataStream, std::move(AProgressCallback));
}

void TZrVaskoComm::Execute(bool APost, TZrDataReq* ADataReq, const TStringList& AHeaderList,
                           TZrResponseStatus& AStatusCode, std::string& DataStream,
                           TZrDownloadProgressEvent AProgressCallback) {
    ZrPtr<core::IComm> vasko = Channel();
    if (!vasko) {
        if (!FCommPool)
            AStatusCode = rsFailed;
        else if (APost)
            FCommPool->HTTPPost(ADataReq, AHeaderList, AStatusCode, DataStream, std::move(AProgressCallback));
        else
            FCommPool->HTTPGet(ADataReq, AHeaderList, AStatusCode, DataStream, std::move(AProgressCallback));
        return;
    }
    DataStream.clear();
    // Set beforehand, so that the early returns for a missing request or an unresolved host report
    // a failure.
    AStatusCode = rsFailed;
    if (!ADataReq)
        return;
    const TZrServerAddress server = ResolveServer(ADataReq->FServerAlias);
    if (server.Host.empty())
        return;
    std::string answer, error;
    bool ok;
    // A request its caller can stop goes through a channel that can stop it.
    auto* stoppable = ADataReq->FAbort ? dynamic_cast<core::IStoppableComm*>(vasko.get()) : nullptr;
    if (APost) {
        // A filled FPostStream is sent byte for byte and wins over FPostData, which is text and is
        // converted from UTF-8 to code page 936.
        std::string body =
            !ADataReq->FPostStream.empty() ? ADataReq->FPostStream : platform::text::utf8ToCp936(ADataReq->FPostData);
        ok = stoppable ? stoppable->ExecuteByPostStoppable(server.Host, server.Port, ADataReq->FAction, std::move(body),
                                                           FTimeout, answer, error, false, *ADataReq->FAbort)
                       : vasko->ExecuteByPost(server.Host, server.Port, ADataReq->FAction, std::move(body), FTimeout,
                                              answer, error, false);
    } else {
        ok = stoppable
                 ? stoppable->ExecuteByGetStoppable(server.Host, server.Port, ADataReq->FAction, FTimeout, answer,
                                                    error, false, *ADataReq->FAbort)
                 : vasko->ExecuteByGet(server.Host, server.Port, ADataReq->FAction, FTimeout, answer, error, false);
    }
    if (!ok) {
        AStatusCode = StatusOfFailure(error);
        return;
    }
    AStatusCode = AfterProcessResponseData(*ADataReq, answer, DataStream) ? rsSuccess : rsFailed;
}

TZrCommPoolImpl::TZrCommPoolImpl(IZrContext* AContext, ZrPtr<IZrCommPool> AFallback)
    : FContext(AContext), FCommPool(zrMake<TZrVaskoComm>(AContext, std::move(AFallback))) {
    InitCommProperty();
}

TZrCommPoolImpl::~TZrCommPoolImpl() { UnInitCommProperty(); }

void TZrCommPoolImpl::InitCommProperty() {
    if (!FCommPool || !FContext)
        return;
    ZrPtr<IZrSession> session = FContext->GetSession();
    FCommPool->SetSession(session.get());
    ZrPtr<IZrConfiguration> cfg = FContext->GetConfiguration();
    FCommPool->SetConfiguration(cfg.get());
}

// CommPool hands out counted pointers, so the pool can outlive this object. Clearing the session
// keeps the pool from holding on to it; a channel request made afterwards resolves to no host and
// ends as rsFailed.
void TZrCommPoolImpl::UnInitCommProperty() {
    if (!FCommPool)
        return;
    FCommPool->SetOnLineStateChange(nullptr);
    FCommPool->SetSession(nullptr);
    FCommPool->SetConfiguration(nullptr);
}
