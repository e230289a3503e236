#include "core/httpclient/ZrHTTPClientWrapper.h"

#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/http/SessionHeader.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"

namespace core {
namespace {

std::string httpTrimmed(const std::string& s) { return std::string(platform::text::trim(s, " \t")); }

}  // namespace

// The settings in force when the client was made.
struct TZrHTTPClientWrapper::Client {
    std::vector<std::string> sessionHeaders;
    platform::http::ProxySettings proxy;
    TWorkEvent onWork;
    THttpSettings settings;
};

TZrHTTPClientWrapper::TZrHTTPClientWrapper() = default;
TZrHTTPClientWrapper::~TZrHTTPClientWrapper() = default;

void TZrHTTPClientWrapper::EnsureClient() {
    std::lock_guard lock(mutex_);
    if (client_)
        return;
    auto c = std::make_unique<Client>();
    // Ids that would break their header line are not sent.
    if (UserId.find_first_of("\r\n") == std::string::npos)
        c->sessionHeaders.push_back("UserName:" + UserId);
    if (std::string session = SessionHeaderLine(SessionID); !session.empty())
        c->sessionHeaders.push_back(std::move(session));
    c->onWork = OnWork;
    c->settings = HttpSettings;
    if (ProxyEnable) {
        AuthUserName = httpTrimmed(AuthUserName);
        AuthDomain = httpTrimmed(AuthDomain);
        using platform::http::ProxyKind;
        c->proxy.kind = SocksVersion == svSocks4    ? ProxyKind::Socks4
                        : SocksVersion == svSocks4A ? ProxyKind::Socks4a
                        : SocksVersion == svSocks5  ? ProxyKind::Socks5
                                                    : ProxyKind::Http;
        c->proxy.host = ProxyHost;
        c->proxy.port = ProxyPort;
        if (!AuthUserName.empty()) {
            c->proxy.user = AuthDomain.empty() ? AuthUserName : AuthDomain + "\\" + AuthUserName;
            c->proxy.password = AuthPassword;
        }
    } else {
        c->proxy.kind = platform::http::ProxyKind::Direct;
    }
    client_ = std::move(c);
}

void TZrHTTPClientWrapper::SetContentType(const std::string& value) {
    EnsureClient();
    std::lock_guard lock(mutex_);
    contentType_ = value;
}

std::string TZrHTTPClientWrapper::GetContentType() const {
    std::lock_guard lock(mutex_);
    return contentType_;
}

void TZrHTTPClientWrapper::Get(const std::string& AUrl, std::string& AStream) { Run("GET", AUrl, nullptr, AStream); }

void TZrHTTPClientWrapper::Post(const std::string& AUrl, const std::string& Source, std::string& AResponseContent) {
    Run("POST", AUrl, &Source, AResponseContent);
}

void TZrHTTPClientWrapper::Stop() {
    EnsureClient();
    stop_ = true;
}

void TZrHTTPClientWrapper::Close() {
    // In this order: a transfer that clears stop_ after this sees closed_.
    closed_ = true;
    stop_ = true;
}

void TZrHTTPClientWrapper::Run(const std::string& method, const std::string& url, const std::string* body,
                               std::string& out) {
    EnsureClient();
    stop_ = false;
    if (closed_)
        throw EZrHttpError("Disconnected.", 0);
    platform::http::Request req;
    std::string contentType;
    {
        std::lock_guard lock(mutex_);
        req.ownHostHeaderLines = client_->sessionHeaders;
        req.proxy = client_->proxy;
        ApplyHttpSettings(client_->settings, req);
        contentType = contentType_;
        if (client_->onWork) {
            auto onWork = client_->onWork;
            req.onProgress = [onWork, last = std::make_shared<std::int64_t>(-1),
                              up = body != nullptr](const platform::http::Progress& p) {
                const std::int64_t count = up && p.uploadNow < p.uploadTotal ? p.uploadNow : p.downloadNow;
                if (count != *last) {
                    *last = count;
                    onWork(up && p.uploadNow < p.uploadTotal ? wmWrite : wmRead, count);
                }
            };
        }
    }
    req.method = method;
    req.url = url;
    if (!contentType.empty())
        req.headerLines.push_back("Content-Type: " + contentType);
    if (body)
        req.body = *body;
    req.maxRedirects = 15;
    req.connectTimeout = ConnectTimeout;
    req.idleTimeout = IdleTimeout;
    req.totalTimeout = TotalTimeout;
    req.abort = &stop_;

    const platform::http::Response resp = platform::http::perform(req);
    if (!resp.completed())
        throw EZrHttpError(resp.failure == platform::http::Failure::Aborted ? "Disconnected." : resp.errorText, 0);
    if (resp.status < 200 || resp.status >= 300) {
        std::string reason = "HTTP/1.1 " + std::to_string(resp.status);
        throw EZrHttpError(reason, resp.status);
    }
    out += resp.body;
}

std::unique_ptr<TZrHTTPClientWrapper> NewContextHTTPClient(IZrContext& AContext) {
    auto client = std::make_unique<TZrHTTPClientWrapper>();
    // The program's own hosts (which alone get the ids) and authorities.
    client->HttpSettings = SharedHttpSettings(AContext.GetCache().get());
    client->UserId = AContext.GetUserID();
    if (const ZrPtr<IZrSession> session = AContext.GetSession())
        client->SessionID = session->GetSessionID();
    const ZrPtr<IZrConfiguration> configuration = AContext.GetConfiguration();
    if (!configuration)
        return client;
    const TZrProxySetting proxy = configuration->GetProxySetting();
    client->ProxyEnable = proxy.FEnabled;
    if (!proxy.FEnabled)
        return client;
    switch (proxy.FProxyType) {
        case ptSockIV:
            client->SocksVersion = svSocks4;
            break;
        case ptSockV:
            client->SocksVersion = svSocks5;
            break;
        case ptDirect:
        case ptHttp:
            client->SocksVersion = svNoSocks;
            break;
    }
    client->AuthUserName = proxy.FUserName;
    client->AuthPassword = proxy.FPassword;
    client->AuthDomain = proxy.FDomain;
    client->ProxyHost = proxy.FProxyServerAddress;
    client->ProxyPort = proxy.FProxyServerPort;
    return client;
}

}  // namespace core
