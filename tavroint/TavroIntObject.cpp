#include "tavroint/TavroIntObject.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <cstring>

namespace tavroint {

namespace {

// The live object, reached by the client's event callback on its dispatch
// thread. Cleared first when the object goes.
std::mutex gEventLock;
TTavroInt* gLive = nullptr;
// The mode the library was first opened in, and the host's loop.
bool gOpened = false;
TTavroMode gMode = TTavroMode::Data;
platform::HostPostFn gHostPost = nullptr;
void* gHostContext = nullptr;

void OnTavroEvent(std::int32_t code, void*, void*) {
    std::lock_guard lock(gEventLock);
    if (gLive)
        gLive->HandleEvent(code);
}

void setField(char* field, std::size_t size, const std::string& utf8) {
    const std::string bytes = platform::text::truncateCp936(utf8, size - 1);
    std::memcpy(field, bytes.data(), bytes.size());
    field[bytes.size()] = '\0';
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::int32_t ProxyKind(bool AUseProxy, const std::string& AProxyType) {
    if (!AUseProxy)
        return 0;
    if (AProxyType == "Socks4")
        return 3;
    if (AProxyType == "Socks4A")
        return 4;
    if (AProxyType == "Socks5")
        return 5;
    return 1;  // "NoSocks": HTTP CONNECT
}

ConnectInfo MakeConnectInfo(const TTavroSettings& ASettings) {
    ConnectInfo info{};
    std::string servers;
    std::int32_t count = 0;
    std::size_t start = 0;
    const std::string port = trimmed(ASettings.ServerPort);
    while (start <= ASettings.ServerAddress.size()) {
        std::size_t end = ASettings.ServerAddress.find(',', start);
        if (end == std::string::npos)
            end = ASettings.ServerAddress.size();
        std::string host = trimmed(ASettings.ServerAddress.substr(start, end - start));
        if (!host.empty()) {
            if (!port.empty() && host.find(':') == std::string::npos)
                host += ':' + port;
            // A host that no longer fits is left out whole, never cut.
            const std::size_t needed = servers.size() + (servers.empty() ? 0 : 1) + host.size();
            if (needed < sizeof info.servers) {
                servers += (servers.empty() ? "" : ",") + host;
                ++count;
            }
        }
        start = end + 1;
    }
    info.serverCount = count;
    setField(info.servers, sizeof info.servers, servers);
    info.clientType = ASettings.ClientType;
    const std::size_t ids = std::min(ASettings.MarketRights.size(), std::size(info.ids));
    info.idCount = static_cast<std::int32_t>(ids);
    std::copy_n(ASettings.MarketRights.begin(), ids, info.ids);
    setField(info.user, sizeof info.user, ASettings.UserName);
    info.proxyKind = ProxyKind(ASettings.UseProxy, ASettings.ProxyType);
    setField(info.proxyHost, sizeof info.proxyHost, ASettings.ProxyServer);
    setField(info.proxyPort, sizeof info.proxyPort, ASettings.ProxyPort);
    setField(info.proxyUser, sizeof info.proxyUser, ASettings.ProxyUserName);
    setField(info.proxyPassword, sizeof info.proxyPassword, ASettings.ProxyPassword);
    setField(info.proxyDomain, sizeof info.proxyDomain, ASettings.ProxyDomain);
    info.autoReconnect = ASettings.AutoReconnect ? 1 : 0;
    return info;
}

ZrPtr<ITavro> OpenTavro(TTavroMode AMode) {
    std::unique_lock lock(gEventLock);
    if (gOpened && gMode != AMode)
        return nullptr;
    gOpened = true;
    gMode = AMode;
    if (gLive)
        return ZrPtr<ITavro>(gLive);
    auto* object = new TTavroInt(AMode);
    ZrPtr<ITavro> created(object);
    gLive = object;
    gLive->Target().setHostExecutor(gHostPost, gHostContext);
    lock.unlock();
    // The client is initialised once per process; a second call answers -1
    // and keeps the callback, which reaches whichever object is live.
    ::Initialize(&OnTavroEvent, nullptr);
    return created;
}

void SetHostExecutor(platform::HostPostFn APost, void* AContext) {
    std::lock_guard lock(gEventLock);
    gHostPost = APost;
    gHostContext = AContext;
    if (gLive)
        gLive->Target().setHostExecutor(APost, AContext);
}

TTavroInt::TTavroInt(TTavroMode AMode) : FMode(AMode) {}

TTavroInt::~TTavroInt() {
    {
        std::lock_guard lock(gEventLock);
        if (gLive == this)
            gLive = nullptr;
    }
    ::DisConnect();
}

void TTavroInt::HandleEvent(std::int32_t ACode) {
    switch (ACode) {
        case TAVRO_EV_CONNECTED:
        case TAVRO_EV_RECONNECTED: {
            TTavroLoginEvent login;
            {
                std::lock_guard lock(FLock);
                login = FOnLogin;
            }
            if (login)
                login(this);
            FTarget.post([this] { DoLEDChanged(1); });
            break;
        }
        case TAVRO_EV_LINK_LOST:
            FTarget.post([this] {
                DoLEDChanged(1);
                DoDisconnected();
            });
            break;
        // A failed attempt gets a status of its own, so that the host can
        // choose other servers.
        case TAVRO_EV_CONNECT_FAILED:
        case TAVRO_EV_PROXY_FAILED:
            FTarget.post([this] { DoLEDChanged(-1); });
            break;
        default: break;
    }
}

void TTavroInt::DoLEDChanged(std::int32_t AStatus) {
    TTavroLEDChanged cb;
    void* data;
    {
        std::lock_guard lock(FLock);
        cb = FOnLEDChanged;
        data = FLEDData;
    }
    if (cb)
        cb(data, this, AStatus);
}

void TTavroInt::DoDisconnected() {
    TTavroNotifyEvent handler;
    {
        std::lock_guard lock(FLock);
        handler = FOnDisconnected;
    }
    if (handler)
        handler(this);
}

#define TAVRO_SETTER(Name, Type, Field)            \
    void TTavroInt::Name(Type AValue) {            \
        std::lock_guard lock(FLock);               \
        FSettings.Field = AValue;                  \
    }
TAVRO_SETTER(SetServerAddress, const std::string&, ServerAddress)
TAVRO_SETTER(SetServerPort, const std::string&, ServerPort)
TAVRO_SETTER(SetUserName, const std::string&, UserName)
TAVRO_SETTER(SetMarketRights, const std::vector<std::int32_t>&, MarketRights)
TAVRO_SETTER(SetUseProxy, bool, UseProxy)
TAVRO_SETTER(SetProxyServer, const std::string&, ProxyServer)
TAVRO_SETTER(SetProxyPort, const std::string&, ProxyPort)
TAVRO_SETTER(SetProxyPassword, const std::string&, ProxyPassword)
TAVRO_SETTER(SetProxyDomain, const std::string&, ProxyDomain)
TAVRO_SETTER(SetProxyUserName, const std::string&, ProxyUserName)
TAVRO_SETTER(SetProxyType, const std::string&, ProxyType)
TAVRO_SETTER(SetClientType, std::int32_t, ClientType)
TAVRO_SETTER(SetAutoReconnect, bool, AutoReconnect)
#undef TAVRO_SETTER

std::string TTavroInt::GetServerAddress() {
    std::lock_guard lock(FLock);
    return FSettings.ServerAddress;
}

std::string TTavroInt::GetServerPort() {
    std::lock_guard lock(FLock);
    return FSettings.ServerPort;
}

void TTavroInt::Connect() {
    ConnectInfo info;
    {
        std::lock_guard lock(FLock);
        info = MakeConnectInfo(FSettings);
    }
    ::Connect(&info);
}

void TTavroInt::Disconnect() { ::DisConnect(); }

bool TTavroInt::IsConnected() { return ::GetTavroStatus(900, nullptr) == 1; }

void TTavroInt::SetOnDisconnected(TTavroNotifyEvent AHandler) {
    std::lock_guard lock(FLock);
    FOnDisconnected = std::move(AHandler);
}

void TTavroInt::SetOnLogin(TTavroLoginEvent AHandler) {
    std::lock_guard lock(FLock);
    FOnLogin = std::move(AHandler);
}

TTavroLoginEvent TTavroInt::GetOnLogin() {
    std::lock_guard lock(FLock);
    return FOnLogin;
}

void TTavroInt::SetOnLEDChanged(TTavroLEDChanged ACallback, void* AData) {
    std::lock_guard lock(FLock);
    FOnLEDChanged = ACallback;
    FLEDData = AData;
}

void TTavroInt::SetCallBack(ICallBack* ACallBack) {
    std::lock_guard lock(FLock);
    FCallBack = ACallBack;
}

ICallBack* TTavroInt::GetCallBack() {
    std::lock_guard lock(FLock);
    return FCallBack.get();
}

// Observers and requests follow in the next steps of this library; until
// then they do nothing and answer empty.
void TTavroInt::AttachObserver(IZrObserver*) {}
void TTavroInt::DetachObserver(IZrObserver*) {}
TZrSymbolDataDynArray TTavroInt::GetWatchList() { return {}; }
std::int32_t TTavroInt::RequestHisData(IZrObserver*) { return 0; }
void TTavroInt::RequestInitCondition(IZrObserver*) {}
void TTavroInt::RequestRangedRankList(IZrObserver*, const std::string&, std::int32_t, std::int32_t, std::int32_t) {}
void TTavroInt::RequestTop8Data(IZrTop8*) {}

}  // namespace tavroint
