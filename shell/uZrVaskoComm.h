#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "core/contracts/ICommPool.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"

namespace core {
class IComm;
class TGlobeCommIntfC;
}  // namespace core

// Seconds the vasko channel waits for an answer.
inline constexpr std::int32_t kVaskoTimeoutSeconds = 30;

// Gives the channel the session: the session header (none for an id that
// would break it), and the session's servers as the hosts that may receive it.
void ApplySessionToChannel(core::TGlobeCommIntfC& AComm, IZrSession* ASession);

// Where a server alias leads.
struct TZrServerAddress {
    std::string Host;  // empty when nothing resolves
    std::int32_t Port = 80;
};

// The communication pool: resolves a request's server alias through the
// session and fetches it over the HTTP object registered in the cache as
// "vasko", then deciphers and unzips the answer as the request asks. Without
// that object the calls go to the fallback pool (the outside communication
// library's), or fail when there is none. Transfers block and run on the
// callers' threads.
class TZrVaskoComm : public TZrRefCounted, public IZrCommPool {
public:
    // The context (the application object) outlives the pool.
    explicit TZrVaskoComm(IZrContext* AContext, ZrPtr<IZrCommPool> AFallback = nullptr);

    std::int32_t GetPoolSize() override { return 0; }
    TZrLineState GetLineState(std::int32_t) override { return lsInit; }
    ZrPtr<IZrSession> GetSession() override;
    void SetSession(IZrSession* ASession) override;
    ZrPtr<IZrConfiguration> GetConfiguration() override;
    void SetConfiguration(IZrConfiguration* AValue) override;
    TZrLineStateChangeEvent GetOnLineStateChange() override { return {}; }
    void SetOnLineStateChange(TZrLineStateChangeEvent) override {}
    std::int64_t GetBytesReceivedByIndex(std::int32_t) override { return 0; }
    void HTTPGet(TZrDataReq* ADataReq, const TStringList& AHeaderList, TZrResponseStatus& AStatusCode,
                 std::string& DataStream, TZrDownloadProgressEvent AProgressCallback) override;
    void HTTPPost(TZrDataReq* ADataReq, const TStringList& AHeaderList, TZrResponseStatus& AStatusCode,
                  std::string& DataStream, TZrDownloadProgressEvent AProgressCallback) override;

    // Host and port of an alias: the address and port of the session's
    // server entry when it knows the alias (80 when the entry has no port),
    // else the alias itself at port 80; a port written in the address
    // ("host:port") wins (80 when it is not a number).
    TZrServerAddress ResolveServer(const std::string& AAlias);
    // Turns an answer into what the receiver gets: deciphered with the
    // session key and unzipped, or unzipped, or as it came; saved to the
    // request's local file (the receiver then gets nothing). False when the
    // answer cannot be deciphered, unzipped or saved.
    bool AfterProcessResponseData(const TZrDataReq& ADataReq, const std::string& AStream, std::string& ADataStream);
    // Tests shorten the wait.
    void SetTimeoutSeconds(std::int32_t AValue) { FTimeout = AValue; }

private:
    ZrPtr<core::IComm> Channel();
    // HTTPGet and HTTPPost: through the channel, or the fallback pool without one.
    void Execute(bool APost, TZrDataReq* ADataReq, const TStringList& AHeaderList, TZrResponseStatus& AStatusCode,
                 std::string& DataStream, TZrDownloadProgressEvent AProgressCallback);

    IZrContext* FContext;
    std::mutex FLock;
    ZrPtr<IZrSession> FSession;
    ZrPtr<core::IComm> FVasko;
    ZrPtr<IZrCommPool> FCommPool;
    std::int32_t FTimeout = kVaskoTimeoutSeconds;
};

// The application object's owner of the pool: gives it the session and the
// configuration after login and takes them back at the end.
class TZrCommPoolImpl {
public:
    explicit TZrCommPoolImpl(IZrContext* AContext, ZrPtr<IZrCommPool> AFallback = nullptr);
    ~TZrCommPoolImpl();
    TZrCommPoolImpl(const TZrCommPoolImpl&) = delete;
    TZrCommPoolImpl& operator=(const TZrCommPoolImpl&) = delete;

    ZrPtr<IZrCommPool> CommPool() const { return FCommPool; }
    void InitCommProperty();
    void UnInitCommProperty();

private:
    IZrContext* FContext;
    ZrPtr<IZrCommPool> FCommPool;
};

// Status of a failed transfer from the HTTP object's error text.
TZrResponseStatus StatusOfFailure(const std::string& AErrorText);
