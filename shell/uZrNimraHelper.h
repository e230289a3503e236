#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "nimraclient/include/NimraClient.h"
#include "platform/dynlib/DynLib.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"

// --- event fan-out ------------------------------------------------------------

enum TZrNimraEventFlag : std::uint8_t {
    sefOnConnect,
    sefOnDisConnect,
    sefOnSocketError,
    sefOnAutoReConnected,
    sefOnAutoReConnectFailed,
    sefOnSubInfoAvailable,
};
// AParams (valid during the call only): null, or for sefOnSocketError a
// std::int32_t* error code a callback may change, or for
// sefOnSubInfoAvailable a TZrNimraSubInfo*.
using TZrNimraEventCallBack = std::function<void(TZrNimraEventFlag AFlag, void* AParams)>;

struct TZrNimraSubInfo {
    msgframe::TMemoryStream* Content = nullptr;
    std::uint16_t SubscriptionNo = 0;
};

// Cache key "IZrNimraEventsBroadcast": where modules register for the
// messaging client's connection events.
class ZR_INTERFACE IZrNimraEventsBroadcast : public virtual IZrUnknown {
public:
    // The callback's id; -1 (and no id used up) for an empty callback.
    virtual std::int32_t RegisterNimraEvent(TZrNimraEventCallBack ACallBack) = 0;
    virtual void UnRegisterNimraEvent(std::int32_t AID) = 0;
};

// Takes over the client's six events and calls every registered callback on
// the client's thread. Callbacks are called on a copy of the list taken
// under its lock, so registering and unregistering may happen meanwhile.
class TZrNimraEventsBroadCastImpl : public TZrRefCounted, public IZrNimraEventsBroadcast {
public:
    explicit TZrNimraEventsBroadCastImpl(ZrPtr<IBaseNimraClient> ANimraClient);
    ~TZrNimraEventsBroadCastImpl() override;

    std::int32_t RegisterNimraEvent(TZrNimraEventCallBack ACallBack) override;
    void UnRegisterNimraEvent(std::int32_t AID) override;
    // Removes the client's handlers (before the client is freed).
    void Detach();
    // Raises one event to every callback (what the client's handlers do).
    void Broadcast(TZrNimraEventFlag AFlag, void* AParams);

private:
    // Shared with the client's handlers: a handler still running on the
    // client's thread when the broadcaster goes finds the state alive.
    struct State {
        std::mutex Lock;
        std::map<std::int32_t, std::shared_ptr<TZrNimraEventCallBack>> CallBackList;
        std::int32_t LastID = 0;
        void Broadcast(TZrNimraEventFlag AFlag, void* AParams);
    };
    std::shared_ptr<State> FState = std::make_shared<State>();
    std::mutex FClientLock;
    ZrPtr<IBaseNimraClient> FNimraClient;
};

// --- configuration and start -------------------------------------------------

namespace shell {

// What the start thread hands the client; taken on the main thread so that
// the thread touches nothing but the client.
struct TZrNimraSettings {
    TZrProxySetting Proxy;
    bool HasServer = false;
    std::string Address;
    std::uint16_t Port = 443;
    std::string UserID;
    std::string SessionID;
};
inline constexpr std::int32_t kNimraReconnectIntervalSeconds = 15;

// The proxy kind as the messaging client names it.
std::string NimraProxyVersion(TZrProxyType AType);
// Reads the proxy, the "NimraServer" entry of the session and the user.
TZrNimraSettings NimraSettingsFromContext(IZrContext* AContext);
// Configures and connects the client (what the start thread runs).
bool InitNimraClient(IBaseNimraClient* AClient, const TZrNimraSettings& ASettings);

using TCreateBaseNimraClient = std::function<ZrPtr<IBaseNimraClient>()>;

// Loads the messaging client library, creates the client and configures
// and connects it on a thread of its own. The application object owns it;
// FreeNimraClient (or the destructor) waits for the start thread before the
// client is freed, so the thread never outlives the client.
class TZrNimraHookup {
public:
    TZrNimraHookup() = default;
    ~TZrNimraHookup();
    TZrNimraHookup(const TZrNimraHookup&) = delete;
    TZrNimraHookup& operator=(const TZrNimraHookup&) = delete;

    // Loads libNimraClient.so from the program's folder by full path.
    // Throws platform::DynLibError ("cant load DLL: \"NimraClient.dll\"",
    // "cant find func address: \"CreateBaseNimraClient\"").
    void CreateNimraHookup(ZrPtr<IBaseNimraClient>& AClient, IZrContext* AContext,
                           const std::filesystem::path& ABinFolder);
    // The same with a client from elsewhere (tests).
    void CreateNimraHookup(ZrPtr<IBaseNimraClient>& AClient, IZrContext* AContext,
                           const TCreateBaseNimraClient& ACreate);
    void FreeNimraClient(ZrPtr<IBaseNimraClient>& AClient);
    // Waits for the start thread (tests).
    void WaitForStart();

private:
    platform::DynLib FLibrary;  // stays loaded while the client lives
    std::thread FStartThread;
    bool FStarted = false;
};

}  // namespace shell

// --- status ---------------------------------------------------------------------

// The counters and connection flag of the messaging status window. Events
// arrive on the client's threads; the changes are applied on the main
// thread (the owner of the message target), where the window reads them.
class TZrNimraStatusModel {
public:
    explicit TZrNimraStatusModel(platform::MsgTarget::Handle AMainThread);
    ~TZrNimraStatusModel();

    // Registers with the broadcaster in the cache; Detach unregisters.
    void Attach(IZrCache* ACache);
    void Detach();
    // What the broadcaster calls (any thread).
    void OnNimraEvent(TZrNimraEventFlag AFlag);

    // Main thread.
    bool Connected() const { return FConnected; }
    std::int64_t Count(TZrNimraEventFlag AFlag) const { return FCounts[AFlag]; }
    // "Connected: True" / "Connected: False".
    std::string ConnectInfoText() const;
    // Called on the main thread after each change (the window repaints).
    void SetOnChanged(std::function<void()> AValue) { FOnChanged = std::move(AValue); }

private:
    void Apply(TZrNimraEventFlag AFlag);

    platform::MsgTarget::Handle FMainThread;
    ZrPtr<IZrNimraEventsBroadcast> FBroadcast;
    std::int32_t FCallBackID = -1;
    bool FConnected = true;
    std::int64_t FCounts[6] = {};
    std::function<void()> FOnChanged;
    platform::WeakFactory<TZrNimraStatusModel> FWeak{this};
};

// The lines of the status window's connection page; none without a client.
std::vector<std::string> NimraConnectionLines(IBaseNimraClient* AClient);
// The lines of its subscription page: subscribers 0 to 100, topic indexes
// up to 10000.
std::vector<std::string> NimraSubscriptionLines(IBaseNimraClient* AClient);
