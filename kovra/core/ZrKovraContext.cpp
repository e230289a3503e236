#include "kovra/core/ZrKovraContext.h"

#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/url/ServerAddress.h"
#include "platform/paths/Paths.h"

namespace fs = std::filesystem;

namespace kovra {

namespace {

std::string addressOf(IZrContext& AContext, const std::string& AAlias) {
    ZrPtr<IZrSession> session = AContext.GetSession();
    return session ? core::url::StripHttpPrefix(session->GetQualifiedServerByAlias(AAlias)) : std::string();
}

fs::path created(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

}  // namespace

std::string GetKovraServerAddress(IZrContext& AContext) { return addressOf(AContext, "KovraServer"); }
std::string GetKovraPageServerAddress(IZrContext& AContext) { return addressOf(AContext, "KovraServer"); }
std::string GetKovraNetServerAddress(IZrContext& AContext) { return addressOf(AContext, "netserver"); }

std::unique_ptr<core::TZrHTTPClientWrapper> CreateKovraHTTPClient(IZrContext& AContext,
                                                                  core::TZrHTTPClientWrapper::TWorkEvent AOnWork) {
    auto client = std::make_unique<core::TZrHTTPClientWrapper>();
    client->OnWork = std::move(AOnWork);
    client->UserId = AContext.GetUserID();
    if (ZrPtr<IZrSession> session = AContext.GetSession())
        client->SessionID = session->GetSessionID();
    ZrPtr<IZrConfiguration> configuration = AContext.GetConfiguration();
    if (!configuration)
        return client;
    const TZrProxySetting proxy = configuration->GetProxySetting();
    client->ProxyEnable = proxy.FEnabled;
    if (!proxy.FEnabled)
        return client;
    switch (proxy.FProxyType) {
        case ptSockIV:
            client->SocksVersion = core::svSocks4;
            break;
        case ptSockV:
            client->SocksVersion = core::svSocks5;
            break;
        case ptDirect:
        case ptHttp:
            client->SocksVersion = core::svNoSocks;
            break;
    }
    client->AuthUserName = proxy.FUserName;
    client->AuthPassword = proxy.FPassword;
    client->AuthDomain = proxy.FDomain;
    client->ProxyHost = proxy.FProxyServerAddress;
    client->ProxyPort = proxy.FProxyServerPort;
    return client;
}

fs::path GetKovraUserSubFolder(std::string_view AUserId, std::string_view ASub) {
    return created(platform::paths::userIdDir(AUserId) / ASub);
}

fs::path GetKovraExportFolder(std::string_view AUserId) { return GetKovraUserSubFolder(AUserId, "export"); }
fs::path GetKovraUserFolder(std::string_view AUserId) { return GetKovraUserSubFolder(AUserId, "kovra"); }
fs::path GetKovraEtcFolder() { return created(platform::paths::userEtcDir() / "kovra"); }
fs::path GetKovraInstalledEtcFolder() { return platform::paths::etcDir() / "kovra"; }

std::string KovraHelpPageUrl(IZrContext& AContext, std::string_view APage) {
    return core::url::UrlOnAddress(GetKovraNetServerAddress(AContext), "/zelmnet/Bulletin/help/" + std::string(APage));
}

}  // namespace kovra
