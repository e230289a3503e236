#include "reportcentre/layout/URCRequest.h"

#include <algorithm>
#include <cstdint>

#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/http/SessionHeader.h"
#include "core/http/UHttpCommIntf.h"
#include "core/url/ServerAddress.h"
#include "platform/text/Text.h"

namespace reportcentre::layout {

namespace {

platform::http::Request URCBaseRequest(const TURCRequestSettings& ASettings, const std::string& AUrl,
                                       std::size_t AMaxBytes) {
    platform::http::Request r;
    r.url = AUrl;
    r.ownHostHeaderLines = ASettings.SessionHeaders;
    const auto own = platform::http::originOfUrl(URCServerUrl(ASettings, "/"));
    r.isOwnUrl = [own](std::string_view url) { return own && platform::http::originOfUrl(url) == own; };
    r.caFile = ASettings.CaFile;
    r.proxy = ASettings.Proxy;
    r.connectTimeout = ASettings.Timeout;
    r.idleTimeout = ASettings.Timeout;
    r.totalTimeout = ASettings.Timeout * 4;
    r.maxBodyBytes = AMaxBytes;
    r.abort = ASettings.Abort;
    r.maxRedirects = 0;  // hops are followed below, on the server's own origin only
    return r;
}

std::string URCPerform(const TURCRequestSettings& ASettings, platform::http::Request ARequest) {
    const auto own = platform::http::originOfUrl(URCServerUrl(ASettings, "/"));
    for (int hop = 0;; ++hop) {
        const platform::http::Response answer = platform::http::perform(ARequest);
        if (!answer.completed())
            throw Exception(ARequest.url + ": " + answer.errorText);
        if (answer.status >= 300 && answer.status < 400) {
            std::string location = answer.header("Location");
            if (location.starts_with('/'))
                location = URCServerUrl(ASettings, location);
            const auto target = platform::http::originOfUrl(location);
            if (!target || !own || *target != *own)
                throw Exception(ARequest.url + ": a redirect to another server refused (" + location + ")");
            if (hop >= ASettings.MaxRedirects)
                throw Exception(ARequest.url + ": too many redirects");
            ARequest.url = location;
            continue;
        }
        if (answer.status != 200) {
            // The error page's first line carries the server's sub-status
            // ("403.100": the data right refused).
            std::string detail = answer.body.substr(0, std::min<std::size_t>(answer.body.size(), 120));
            detail = detail.substr(0, detail.find_first_of("\r\n"));
            throw Exception(ARequest.url + ": HTTP status " + std::to_string(answer.status) +
                            (detail.empty() ? std::string() : " " + platform::text::cp936ToUtf8(detail)));
        }
        return answer.body;
    }
}

}  // namespace

TURCRequestSettings URCRequestSettingsOf(IZrContext* AContext, bool AWithUserName) {
    TURCRequestSettings settings;
    if (!AContext)
        return settings;
    if (const ZrPtr<IZrSession> session = AContext->GetSession()) {
        settings.ServerAddress = session->GetQualifiedServerByAlias(kURCServerAlias);
        if (std::string line = core::SessionHeaderLine(session->GetSessionID()); !line.empty())
            settings.SessionHeaders.push_back(std::move(line));
    }
    if (AWithUserName) {
        const std::string user = AContext->GetUserID();
        if (user.find_first_of("\r\n") == std::string::npos)
            settings.SessionHeaders.push_back("UserName:" + user);
    }
    settings.CaFile = core::SharedHttpSettings(AContext->GetCache().get()).caFile;
    return settings;
}

std::string URCServerUrl(const TURCRequestSettings& ASettings, std::string_view APath) {
    std::string address = ASettings.ServerAddress;
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return core::url::UrlOnAddress(address, APath);
}

std::string URCHttpGet(const TURCRequestSettings& ASettings, const std::string& AUrl, std::size_t AMaxBytes) {
    return URCPerform(ASettings, URCBaseRequest(ASettings, AUrl, AMaxBytes));
}

std::string URCHttpPost(const TURCRequestSettings& ASettings, const std::string& AUrl, std::string ABody,
                        std::size_t AMaxBytes) {
    platform::http::Request r = URCBaseRequest(ASettings, AUrl, AMaxBytes);
    r.method = "POST";
    r.body = std::move(ABody);
    r.headerLines.assign(1, std::string("Content-Type: application/octet-stream"));
    return URCPerform(ASettings, std::move(r));
}

std::string URCUnzipFirstEntry(std::string_view AArchive, std::size_t AMaxBytes) {
    std::string text;
    core::UnzipFirstEntry(AArchive, text, AMaxBytes);
    return text;
}

std::string URCLayoutLanguageFolder(int ALanguage) {
    if (ALanguage == core::format::kLanguageChinese)
        return "chinese";
    if (ALanguage == core::format::kLanguageEnglish)
        return "english";
    return {};
}

std::string URCLayoutUrl(const TURCRequestSettings& ASettings, int ALanguage, std::string_view AName) {
    return URCServerUrl(ASettings, std::string(kURCLayoutFolder) + URCLayoutLanguageFolder(ALanguage) + "/" +
                                       std::string(AName) + ".dfm.zip");
}

}  // namespace reportcentre::layout
