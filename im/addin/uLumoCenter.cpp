#include "im/addin/uLumoCenter.h"

#include <vector>

#include "core/http/SessionHeader.h"
#include "core/url/ServerAddress.h"
#include "im/common/IMGlobals.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"

namespace im {

using platform::text::asciiLower;

namespace {

std::unique_ptr<TLumoCenterObj>& centre() {
    static std::unique_ptr<TLumoCenterObj> instance;
    return instance;
}

constexpr std::string_view kRedirectMarker = "!izelmredirect";
constexpr std::string_view kTargetOpener = "[url:";
constexpr std::string_view kLeft = "direction:left";
constexpr std::string_view kRight = "direction:right";
constexpr std::string_view kHttp = "http://";
constexpr std::string_view kBlank = "about:blank";

bool Contains(std::string_view AText, std::string_view APart) { return AText.find(APart) != std::string_view::npos; }

}  // namespace

// --- TLumoCenterObj ----------------------------------------------------------

TLumoCenterObj& TLumoCenterObj::InitInstance() {
    auto& c = centre();
    if (!c)
        c = std::make_unique<TLumoCenterObj>();
    return *c;
}

void TLumoCenterObj::FreeInstance() { centre().reset(); }

void TLumoCenterObj::SetSessionID(const std::string& AValue) {
    FThread.check();
    FSessionID = AValue;
}

std::string TLumoCenterObj::GetSessionID() {
    FThread.check();
    return FSessionID;
}

void TLumoCenterObj::SetFuncCatalog(TiZelmFuncType AValue) {
    FThread.check();
    FFuncCatalog = AValue;
}

TiZelmFuncType TLumoCenterObj::GetFuncCatalog() {
    FThread.check();
    return FFuncCatalog;
}

void TLumoCenterObj::SwitchFunc(TiZelmFuncType AFunc) {
    FThread.check();
    if (FOnSwichFuncEvent)
        FOnSwichFuncEvent(AFunc);
}

void TLumoCenterObj::NavigateBack() {
    FThread.check();
    if (FOnNavigateBack)
        FOnNavigateBack();
}

void TLumoCenterObj::NavigateForward() {
    FThread.check();
    if (FOnNavigateForward)
        FOnNavigateForward();
}

void TLumoCenterObj::NavigateRefresh() {
    FThread.check();
    if (FOnNavigateRefresh)
        FOnNavigateRefresh();
}

// --- addresses ---------------------------------------------------------------

std::string LumoBaseAddress() {
    std::string base = std::string(platform::text::trim(IMiZelmServerAddress()));
    if (base.empty())
        return base;
    // A bare address is http's; one that kept "https://" stays secured.
    base = core::url::UrlOnAddress(core::url::StripHttpPrefix(base), "");
    if (base.back() != '/')
        base += '/';
    return base;
}

bool IsAtLumoBase(std::string_view AURL, std::string_view ABase) {
    const auto base = platform::http::originOfUrl(ABase);
    if (!base)
        return false;
    // Only an absolute address has an origin; "evil/?u=<base>" has none.
    const std::string lower = asciiLower(AURL);
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0)
        return false;
    const auto url = platform::http::originOfUrl(AURL);
    return url && *url == *base;
}

std::string MakeLumoUrl(std::string_view AText, std::string_view ABase) {
    if (ABase.empty() || IsAtLumoBase(AText, ABase))
        return std::string(AText);
    // Only a leading "http://" gives way to the base: one further inside
    // ("https://x/?u=http://y") is part of the address, which goes behind
    // the base whole, so a second rewrite of the result finds it at the base.
    std::string_view rest = AText;
    if (asciiLower(AText.substr(0, kHttp.size())) == kHttp)
        rest.remove_prefix(kHttp.size());
    // "/iZelm/…" under "https://h/" is "https://h/iZelm/…", not "https://h//iZelm/…".
    if (ABase.back() == '/' && !rest.empty() && rest.front() == '/')
        rest.remove_prefix(1);
    return std::string(ABase) + std::string(rest);
}

std::string MakeLumoUrl(std::string_view AText) { return MakeLumoUrl(AText, LumoBaseAddress()); }

// --- rewriting ---------------------------------------------------------------

TLumoNavDecision RewriteLumoNavigation(const TLumoNavigation& ANavigation, std::string_view ABase,
                                       bool AHasMainWindow) {
    TLumoNavDecision d;
    const std::string url(platform::text::trim(ANavigation.URL));
    if (url == kBlank) {
        d.Action = TLumoNavAction::Cancel;
        return d;
    }
    if (url.empty())
        return d;

    // A redirect marker names the page to open and where:
    // "!izelmredirect[url:<address>;<field>;...]" closing the URL, the
    // direction one whole field.
    std::string target = url;
    enum { None, Left, Right } direction = None;
    const std::string lower = asciiLower(url);
    const auto marker = lower.find(kRedirectMarker);
    const std::size_t from = marker == std::string::npos ? 0 : marker + kRedirectMarker.size() + kTargetOpener.size();
    const bool redirect =
        marker != std::string::npos &&
        std::string_view(lower).substr(marker + kRedirectMarker.size(), kTargetOpener.size()) == kTargetOpener &&
        from < url.size() && url.back() == ']';
    if (redirect) {
        const std::string inner = url.substr(from, url.size() - from - 1);
        std::vector<std::string_view> fields;
        for (std::size_t at = 0;;) {
            const std::size_t semi = inner.find(';', at);
            fields.push_back(std::string_view(inner).substr(at, semi == std::string::npos ? semi : semi - at));
            if (semi == std::string::npos)
                break;
            at = semi + 1;
        }
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const std::string field = asciiLower(fields[i]);
            if (field == kLeft)
                direction = Left;
            else if (field == kRight && direction == None)
                direction = Right;
        }
        target = fields.size() > 1 ? std::string(kHttp) + std::string(fields[0]) : inner;
    }

    // Already where it should be: the navigation goes on untouched (a
    // navigation issued again comes back here, and passes). The session
    // header passes too, but only at the base: elsewhere it is no proof.
    if (!redirect && IsAtLumoBase(target, ABase))
        return d;
    if (Contains(asciiLower(ANavigation.Headers), core::kSessionHeaderName) && IsAtLumoBase(target, ABase))
        return d;

    auto data = std::make_unique<TResendNavigationData>();
    data->FURL = MakeLumoUrl(target, ABase);
    data->FFlags = ANavigation.Flags;
    data->FTargetFrameName = ANavigation.TargetFrameName;
    data->FHeaders = ANavigation.Headers;
    const std::string post(platform::text::trim(ANavigation.PostData));
    if (!post.empty())
        data->FPostData = post;

    if (direction != None && !AHasMainWindow) {
        // The log-in window has no panel to send it to.
        d.Action = TLumoNavAction::Cancel;
        return d;
    }
    d.Action = direction == Left    ? TLumoNavAction::PostLeft
               : direction == Right ? TLumoNavAction::PostRight
                                    : TLumoNavAction::NavigateNow;
    d.Data = std::move(data);
    return d;
}

std::string LumoSessionHeaders(std::string_view AURL, std::string_view AAsker, std::string_view ABase,
                               std::string_view ASessionId, bool AConnected) {
    if (AConnected || asciiLower(ABase).rfind("https://", 0) != 0 || !IsAtLumoBase(AURL, ABase))
        return {};
    // A sub-resource asked by a document of another origin (or of none,
    // "null") gets nothing: a redirect would carry it on unseen.
    if (!AAsker.empty() && !IsAtLumoBase(std::string(AAsker) + "/", ABase))
        return {};
    const std::string line = core::SessionHeaderLine(ASessionId);
    return line.empty() ? std::string() : line + "\r\n";
}

}  // namespace im
