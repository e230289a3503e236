#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/thread/ThreadAffinity.h"

// What the event and notice panel and its web pages share: the centre object
// through which the panel's parts ask the main window to switch function,
// and the rewriting of the pages' navigations against the event web
// service's base address. Main thread only.
namespace im {

enum TiZelmFuncType : std::uint8_t { fcInfo, fcIM, fcEvent, fcMe, fc3C };

// Not reference counted: the one instance lives until the add-in unloads.
class ILumoCenter {
public:
    virtual void SetSessionID(const std::string& AValue) = 0;
    virtual std::string GetSessionID() = 0;
    virtual void SetFuncCatalog(TiZelmFuncType AValue) = 0;
    virtual TiZelmFuncType GetFuncCatalog() = 0;
    virtual void SwitchFunc(TiZelmFuncType AFunc) = 0;
    virtual void NavigateBack() = 0;
    virtual void NavigateForward() = 0;
    virtual void NavigateRefresh() = 0;

protected:
    ~ILumoCenter() = default;
};

class TLumoCenterObj final : public ILumoCenter {
public:
    using TSwichFuncEvent = std::function<void(TiZelmFuncType AFunc)>;
    using TNotifyEvent = std::function<void()>;

    // The single instance, made on first call.
    static TLumoCenterObj& InitInstance();
    // When the add-in unloads.
    static void FreeInstance();

    void SetSessionID(const std::string& AValue) override;
    std::string GetSessionID() override;
    void SetFuncCatalog(TiZelmFuncType AValue) override;
    TiZelmFuncType GetFuncCatalog() override;
    void SwitchFunc(TiZelmFuncType AFunc) override;
    void NavigateBack() override;
    void NavigateForward() override;
    void NavigateRefresh() override;

    void SetOnSwichFuncEvent(TSwichFuncEvent AEvent) { FOnSwichFuncEvent = std::move(AEvent); }
    void SetOnNavigateBack(TNotifyEvent AEvent) { FOnNavigateBack = std::move(AEvent); }
    void SetOnNavigateForward(TNotifyEvent AEvent) { FOnNavigateForward = std::move(AEvent); }
    void SetOnNavigateRefresh(TNotifyEvent AEvent) { FOnNavigateRefresh = std::move(AEvent); }

private:
    platform::ThreadAffinity FThread;
    std::string FSessionID;
    TiZelmFuncType FFuncCatalog = fcInfo;
    TSwichFuncEvent FOnSwichFuncEvent;
    TNotifyEvent FOnNavigateBack;
    TNotifyEvent FOnNavigateForward;
    TNotifyEvent FOnNavigateRefresh;
};

// --- navigation rewriting ----------------------------------------------------

// A navigation to be issued again.
struct TResendNavigationData {
    std::string FURL;
    std::int32_t FFlags = 0;
    std::string FTargetFrameName;
    // None for a navigation without a body.
    std::optional<std::string> FPostData;
    std::string FHeaders;
};

// What a page asks to navigate to, as before-navigate hands it.
struct TLumoNavigation {
    std::string URL;
    std::int32_t Flags = 0;
    std::string TargetFrameName;
    std::string PostData;
    std::string Headers;
};

enum class TLumoNavAction : std::uint8_t {
    Pass,         // the navigation goes on as requested
    Cancel,       // it is dropped
    NavigateNow,  // dropped, and the record issued in the same frame instead
    PostLeft,     // dropped; the calendar page takes the record (11068)
    PostRight,    // dropped; the detail frame takes the record (11067)
};

struct TLumoNavDecision {
    TLumoNavAction Action = TLumoNavAction::Pass;
    std::unique_ptr<TResendNavigationData> Data;  // for the last three
};

// The event service's base address ("https://host:port/"): the one
// InitiZelmServerInfo set, else etc/IM/IMServer.ini's, with its final "/".
std::string LumoBaseAddress();

// True when the URL has the base's scheme, host and port (parsed: a URL
// that merely mentions the base elsewhere is not at it).
bool IsAtLumoBase(std::string_view AURL, std::string_view ABase);

// The text made absolute: unchanged at the base (or without a base); else
// its first "http://" (ignoring case) replaced by the base, or the base put
// in front. Whatever is not at the base so goes behind it.
std::string MakeLumoUrl(std::string_view AText, std::string_view ABase);
std::string MakeLumoUrl(std::string_view AText);

// Decides one navigation of an event page (AHasMainWindow) or of the log-in
// window's page (none): "about:blank" is cancelled; a target at the base
// without a redirect marker passes, as does a navigation whose headers
// hold the session header; a redirect marker
// ("…!izelmredirect[url:host/a;direction:right]") sends its target to the
// panel's calendar page (left) or detail frame (right) through the main
// window, or (without a direction) into the same frame; anything else is
// issued again behind the base. The record keeps the page's own headers:
// the session header is added by the browser, request by request, where
// LumoSessionHeaders allows it.
TLumoNavDecision RewriteLumoNavigation(const TLumoNavigation& ANavigation, std::string_view ABase, bool AHasMainWindow);

// The header lines a request of an event page gets: "zelm.sessionid: <id>"
// and a line break for a request to the base's own origin over https, asked
// by nobody (a frame's navigation) or by a document of that origin, while
// the service does not hold the session cookie yet (AConnected); nothing
// otherwise.
std::string LumoSessionHeaders(std::string_view AURL, std::string_view AAsker, std::string_view ABase,
                               std::string_view ASessionId, bool AConnected);

}  // namespace im
