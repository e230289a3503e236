#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "im/addin/uIMLogging.h"
#include "platform/msgwin/WeakRef.h"

class IBaseNimraClient;

// How far instant messaging has come in this process: not initialised,
// initialised over a messaging client, logging on to the mail and social
// service, logged on with the event panel's main window. The library's
// exports forward to the one object. Main thread.
namespace im {

enum TIMSysStateValue { tsNone, tsInit, tsLoging, tsLogOn };

class ILumoMainForm;

// The display of the logged-on state's main window.
class IMainFormDisplayer {
public:
    virtual ~IMainFormDisplayer() = default;
    virtual void InitUI() = 0;
    virtual void ShowFront() = 0;
    virtual void Hide() = 0;
    virtual void Exit() = 0;
    virtual void SetFormExitNotifyEvent(std::function<void()> AEvent) = 0;
};

// The event and notice panel's main window as that display; shows nothing
// while the user interface registered no such window.
class TLumoDisplayer : public IMainFormDisplayer {
public:
    ~TLumoDisplayer() override;
    void InitUI() override;
    void ShowFront() override;
    void Hide() override;
    void Exit() override;
    void SetFormExitNotifyEvent(std::function<void()> AEvent) override { FExitEvent = std::move(AEvent); }

private:
    std::unique_ptr<ILumoMainForm> FMainForm;
    std::function<void()> FExitEvent;
};

struct TIMSysStateSettings {
    TIMLoggingSettings Logging;
    // Where an own messaging client library is loaded from; the program's
    // folder when empty.
    std::filesystem::path NimraLibraryFolder;
};

class TIMSysState {
public:
    // The one object, made on first call.
    static TIMSysState& CreateSysState();
    // Whether it exists (tests).
    static bool Exists();

    explicit TIMSysState(TIMSysStateSettings ASettings = {});
    ~TIMSysState();
    TIMSysState(const TIMSysState&) = delete;
    TIMSysState& operator=(const TIMSysState&) = delete;

    bool InitNimra_Dependent(std::uint32_t AHandle, ZrPtr<IBaseNimraClient> ANimraClient, const char* PUserName);
    bool InitNimra_Independent(std::uint32_t AHandle, std::uint16_t ANimraPort, const char* AUserName,
                               const char* ANimraAddress, const char* ASessionId, bool AProxyEnable,
                               std::uint16_t AProxyPort, const char* AProxyVersion, const char* AProxyServer,
                               const char* AAuthDomain, const char* AAuthUserName, const char* AAuthPassword);
    // AUserAsked: the user asked for it, so the log-in window takes the
    // activation when it comes up.
    bool Start(bool AUserAsked = false);
    // Ends everything and frees the library's singletons and this object;
    // always false.
    static bool Quit();

    TIMSysStateValue State() const { return FState; }
    // What the log-on does while the messaging client is still connecting.
    void SetConnectWaiter(TIMLogging::TConnectWaiter AWaiter) { FConnectWaiter = std::move(AWaiter); }
    void SetSettings(TIMSysStateSettings ASettings) { FSettings = ASettings; }

private:
    void DoLogEvent(int AValue);
    void ShowMainForm();
    void DoMainFormExit();

    TIMSysStateSettings FSettings;
    TIMSysStateValue FState = tsNone;
    std::unique_ptr<IMainFormDisplayer> FMainFormIntf;
    std::unique_ptr<TIMLogging> FIMLogger;
    TIMLogging::TConnectWaiter FConnectWaiter;
    platform::WeakFactory<TIMSysState> FWeak{this};
};

// The messaging client library's handle for the life of the process.
bool IMNimraLibraryLoaded();

}  // namespace im
