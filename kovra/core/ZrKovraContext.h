#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/contracts/ZrInterface.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "kovra/core/ZrKovraCommon.h"

class IBaseNimraClient;
class IZrCache;
class IZrContext;

// What the economic database takes from its host: server addresses, the
// HTTP client of its web requests, its folders and the help page's address.
namespace kovra {

// The context every economic-database module reaches: the messaging client
// and the kind of host it runs in.
class ZR_INTERFACE IZrKovraContext : public virtual IZrUnknown {
public:
    // The client, reconnected first when its link is down (null when none was set).
    virtual ZrPtr<IBaseNimraClient> GetNimraClient() = 0;
    virtual TZrKovraTerminalType GetTerminalType() = 0;
    // The logged-in user's id from the client; throws when it cannot be had
    // even after a reconnect.
    virtual std::int64_t GetUserId() = 0;
};

// One per application, owned by the shared cache (key kKovraContextKey), so
// that every library of the process finds the same one. Its operations may
// be called from request threads; a reconnect blocks the caller for the
// reconnect wait.
class TZrKovraContext : public TZrRefCounted, public IZrKovraContext {
public:
    static constexpr const char* kKovraContextKey = "TZrKovraContext";
    // What the client gets after a reconnect before it is used again.
    static constexpr std::chrono::milliseconds kDefaultReconnectWait{1000};

    // The cache's context, made (no client, ettNone) when it has none.
    static ZrPtr<TZrKovraContext> Instance(IZrCache& ACache);
    // Takes the context out of the cache; the next Instance makes a new one.
    static void DisposeInstance(IZrCache& ACache);

    ZrPtr<IBaseNimraClient> GetNimraClient() override;
    TZrKovraTerminalType GetTerminalType() override;
    std::int64_t GetUserId() override;

    void SetNimraClient(ZrPtr<IBaseNimraClient> AClient);
    void SetKovraTerminalType(TZrKovraTerminalType AType);
    // The wait after a reconnect, and what waits (tests shorten or record it).
    std::chrono::milliseconds ReconnectWait = kDefaultReconnectWait;
    std::function<void(std::chrono::milliseconds)> Sleep;

private:
    ZrPtr<IBaseNimraClient> client();
    void reconnect(IBaseNimraClient& AClient);

    std::mutex FLock;  // guards the two fields below
    ZrPtr<IBaseNimraClient> FNimraClient;
    TZrKovraTerminalType FKovraTerminalType = TZrKovraTerminalType::ettNone;
};

// The cache's context as its interface.
ZrPtr<IZrKovraContext> GetKovraContext(IZrCache& ACache);
// True when the economic database runs in a host other than the terminal.
bool IsOutsideTerminal(IZrCache& ACache);

// Addresses under the session's aliases without a leading "http://" (a
// secured "https://" address keeps its scheme).
std::string GetKovraServerAddress(IZrContext& AContext);
std::string GetKovraPageServerAddress(IZrContext& AContext);
std::string GetKovraNetServerAddress(IZrContext& AContext);

// A client with the user id, the session id and the configured proxy.
std::unique_ptr<core::TZrHTTPClientWrapper> CreateKovraHTTPClient(IZrContext& AContext,
                                                                  core::TZrHTTPClientWrapper::TWorkEvent AOnWork = {});

// Folders, created with their parents: the user's <ASub>, "export" and
// "kovra", and the user's copy of etc/kovra where tree files are cached.
std::filesystem::path GetKovraUserSubFolder(std::string_view AUserId, std::string_view ASub);
std::filesystem::path GetKovraExportFolder(std::string_view AUserId);
std::filesystem::path GetKovraUserFolder(std::string_view AUserId);
std::filesystem::path GetKovraEtcFolder();
// The shipped etc/kovra, read when the user's copy lacks a file.
std::filesystem::path GetKovraInstalledEtcFolder();

// The help page's address (opened by the UI).
std::string KovraHelpPageUrl(IZrContext& AContext, std::string_view APage);

}  // namespace kovra
