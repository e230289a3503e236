/*
 * Passes the messaging client's events on to registered callbacks, starts that client on a thread
 * of its own and keeps the figures for its status window. The settings are gathered from the
 * context on the calling thread, then the start thread applies them and connects. From then on the
 * client's handlers go through the shared state to each callback, and the status model posts what
 * it gets to the main thread before changing anything. To end, call Detach on the broadcaster
 * first and FreeNimraClient after it, because Detach still calls the client.
 */
#include "shell/uZrNimraHelper.h"

#include <charconv>

#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "core/format/ZrFormat.h"

// --- TZrNimraEventsBroadCastImpl --------------------------------------------------

TZrNimraEventsBroadCastImpl::TZrNimraEventsBroadCastImpl(ZrPtr<IBaseNimraClient> ANimraClient)
    : FNimraClient(std::move(ANimraClient)) {
    // Without a client the object still registers callbacks, and Broadcast can be called by hand.
    if (!FNimraClient)
        return;
    // The handlers capture this local copy of the pointer. Naming FState in a lambda would capture
    // the broadcaster itself, which may be gone when a handler runs.
    std::shared_ptr<State> st = FState;
    FNimraClient->SetOnConnect([st](IBaseNimraClient*) { st->Broadcast(sefOnConnect, nullptr); });
    FNimraClient->SetOnDisConnect([st](IBaseNimraClient*) { st->Broadcast(sefOnDisConnect, nullptr); });
    // The callbacks run in the order of their ids on one shared cell, so each sees what the one
    // before it left. If the client reports 5 and the first callback writes 0, the second reads 0,
    // and 0 goes back to the client.
    FNimraClient->SetOnSocketError([st](IBaseNimraClient*, std::int32_t& code) {
        std::int32_t cell = code;
        st->Broadcast(sefOnSocketError, &cell);
        code = cell;
    });
    FNimraClient->SetOnAutoReConnected(
        [st](IBaseNimraClient*, bool&) { st->Broadcast(sefOnAutoReConnected, nullptr); });
    FNimraClient->SetOnAutoReConnectFailed(
        [st](IBaseNimraClient*, bool&) { st->Broadcast(sefOnAutoReConnectFailed, nullptr); });
    // info lives on this stack frame and Content is the client's own stream, so a callback that
    // needs the data later has to copy it before it returns.
    FNimraClient->SetOnSubInfoAvailable([st](IBaseNimraClient*, msgframe::TMemoryStream& content, std::uint16_t no) {
        TZrNimraSubInfo info{&content, no};
        st->Broadcast(sefOnSubInfoAvailable, &info);
    });
}

TZrNimraEventsBroadCastImpl::~TZrNimraEventsBroadCastImpl() { Detach(); }

// May be called again: the first call moves the client out under its lock, so a later one, such as
// the destructor's, finds null and stops after clearing the list. The handlers are removed with
// neither lock held, so one that is just running can still take the state's lock and finish.
void TZrNimraEventsBroadCastImpl::Detach() {
    ZrPtr<IBaseNimraClient> client;
    {
        std::lock_guard lock(FClientLock);
        client = std::move(FNimraClient);
    }
    {
        std::lock_guard lock(FState->Lock);
        FState->CallBackList.clear();
    }
    if (!client)
        return;
    client->SetOnConnect(nullptr);
    client->SetOnDisConnect(nullptr);
    client->SetOnSocketError(nullptr);
    client->SetOnAutoReConnected(nullptr);
    client->SetOnAutoReConnectFailed(nullptr);
    client->SetOnSubInfoAvailable(nullptr);
}

std::int32_t TZrNimraEventsBroadCastImpl::RegisterNimraEvent(TZrNimraEventCallBack ACallBack) {
    if (!ACallBack)
        return -1;
    std::lock_guard lock(FState->Lock);
    // Ids count up from 0 and are not given out twice, not even after Detach has emptied the list,
    // so a late unregister cannot hit another module's callback.
    const std::int32_t id = FState->LastID++;
    FState->CallBackList.emplace(id, std::make_shared<TZrNimraEventCallBack>(std::move(ACallBack)));
    return id;
}

void TZrNimraEventsBroadCastImpl::UnRegisterNimraEvent(std::int32_t AID) {
    std::lock_guard lock(FState->Lock);
    // Erasing an unknown id, -1 included, does nothing. A broadcast that has already copied the
    // list may still call the callback once after this returns.
    FState->CallBackList.erase(AID);
}

void TZrNimraEventsBroadCastImpl::Broadcast(TZrNimraEventFlag AFlag, void* AParams) {
    FState->Broadcast(AFlag, AParams);
}

void TZrNimraEventsBroadCastImpl::State::Broadcast(TZrNimraEventFlag AFlag, void* AParams) {
    std::vector<std::shared_ptr<TZrNimraEventCallBack>> callbacks;
    {
        // The lock covers the copying only. std::mutex is not recursive, so a callback that
        // registers or unregisters from inside its call would block if the lock were still held.
        // The copied shared pointers keep each function alive until its call is over.
        std::lock_guard lock(Lock);
        for (const auto& [id, cb] : CallBackList)
            callbacks.push_back(cb);
    }
    for (const auto& cb : callbacks)
        (*cb)(AFlag, AParams);
}

// --- configuration ------------------------------------------------------------------

std::string shell::NimraProxyVersion(TZrProxyType AType) {
    switch (AType) {
        case ptDirect:
            return "Direct";
        case ptSockIV:
            return "Socks4";
        case ptSockV:
            return "Socks5";
        case ptHttp:
            return "Http";
    }
    // Reached for a value outside the four cases, which is then treated as a direct connection.
    return "Direct";
}

// Each missing part ends the reading early and leaves the defaults. The proxy and the user id are
// read before the session is tested, so they are filled in even when there is no session.
shell::TZrNimraSettings shell::NimraSettingsFromContext(IZrContext* AContext) {
    TZrNimraSettings s;
    if (!AContext)
        return s;
    if (ZrPtr<IZrConfiguration> cfg = AContext->GetConfiguration())
        s.Proxy = cfg->GetProxySetting();
    s.UserID = AContext->GetUserID();
    ZrPtr<IZrSession> session = AContext->GetSession();
    if (!session)
        return s;
    s.SessionID = session->GetSessionID();
    const TZrServerItem* server = session->GetServerByAlias("NimraServer");
    if (!server)
        return s;
    s.HasServer = true;
    const std::string& text = server->FServerAddress;
    // The text is split at the first colon. "srv:8443" gives srv and 8443, and "srv" alone gives
    // 443. A port that is empty, has other characters after the digits ("80x") or exceeds 65535
    // ("70000") gives 0.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        s.Address = text;
        s.Port = 443;
    } else {
        s.Address = text.substr(0, colon);
        const std::string port = text.substr(colon + 1);
        std::uint16_t v = 0;
        auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), v);
        s.Port = (ec == std::errc() && p == port.data() + port.size()) ? v : 0;
    }
    return s;
}

bool shell::InitNimraClient(IBaseNimraClient* AClient, const TZrNimraSettings& ASettings) {
    if (!AClient)
        return false;
    // The old connection ends before any setting changes. The proxy part is applied even when no
    // server is known and the function then returns false.
    AClient->Disconnect();
    AClient->SetProxyEnabled(ASettings.Proxy.FEnabled);
    // Asks the client rather than the settings, so the proxy details are set only if the client
    // has taken the switch.
    if (AClient->GetProxyEnabled()) {
        AClient->SetProxyVersion(NimraProxyVersion(ASettings.Proxy.FProxyType));
        AClient->SetProxyServer(ASettings.Proxy.FProxyServerAddress);
        AClient->SetProxyPort(static_cast<std::uint16_t>(ASettings.Proxy.FProxyServerPort));
        AClient->SetAuthDomain(ASettings.Proxy.FDomain);
        AClient->SetAuthUserName(ASettings.Proxy.FUserName);
        AClient->SetAuthPassword(ASettings.Proxy.FPassword);
    }
    if (!ASettings.HasServer)
        return false;
    AClient->SetNimraAddress(ASettings.Address);
    AClient->SetNimraPort(ASettings.Port);
    AClient->SetUserID(ASettings.UserID);
    AClient->SetSessionId(ASettings.SessionID);
    AClient->SetReconnectInterval(kNimraReconnectIntervalSeconds);
    return AClient->Connect(false);
}

// --- TZrNimraHookup -------------------------------------------------------------------

shell::TZrNimraHookup::~TZrNimraHookup() { WaitForStart(); }

void shell::TZrNimraHookup::CreateNimraHookup(ZrPtr<IBaseNimraClient>& AClient, IZrContext* AContext,
                                              const std::filesystem::path& ABinFolder) {
    platform::DynLib lib("NimraClient.dll", ABinFolder);
    using CreateFn = void (*)(std::int32_t, std::int32_t, IBaseNimraClient**);
    // Throws if the function is not found. FLibrary and AClient are still untouched then, as both
    // are assigned only after this line.
    auto create = lib.function<CreateFn>("CreateBaseNimraClient");
    FLibrary = std::move(lib);
    CreateNimraHookup(AClient, AContext, [create] {
        IBaseNimraClient* raw = nullptr;
        create(1, 1, &raw);
        return ZrPtr<IBaseNimraClient>::adopt(raw);
    });
}

void shell::TZrNimraHookup::CreateNimraHookup(ZrPtr<IBaseNimraClient>& AClient, IZrContext* AContext,
                                              const TCreateBaseNimraClient& ACreate) {
    AClient = ACreate ? ACreate() : nullptr;
    // Only the first client gets a start thread. The flag also protects FStartThread, since
    // assigning to a std::thread that has not been joined ends the program.
    if (!AClient || FStarted)
        return;
    FStarted = true;
    // The captures are evaluated here, on the calling thread, so the context is not used by the
    // new one. The thread holds a ZrPtr of its own, and an exception leaving it would end the
    // program, hence the catch.
    FStartThread = std::thread([client = AClient, settings = NimraSettingsFromContext(AContext)] {
        try {
            InitNimraClient(client.get(), settings);
        } catch (...) {
            // A client that cannot be set up stays unconnected.
        }
    });
}

void shell::TZrNimraHookup::WaitForStart() {
    // After a join the thread is no longer joinable, so FreeNimraClient and the destructor may
    // both wait.
    if (FStartThread.joinable())
        FStartThread.join();
}

void shell::TZrNimraHookup::FreeNimraClient(ZrPtr<IBaseNimraClient>& AClient) {
    if (!AClient)
        return;
    // Free ends a connect that is still running, which lets the start thread end.
    AClient->Free();
    WaitForStart();
    AClient = nullptr;
}

// --- TZrNimraStatusModel ---------------------------------------------------------------

TZrNimraStatusModel::TZrNimraStatusModel(platform::MsgTarget::Handle AMainThread)
    : FMainThread(std::move(AMainThread)) {}

TZrNimraStatusModel::~TZrNimraStatusModel() {
    // Invalidated first, so that events already posted or arriving during Detach no longer reach
    // the model.
    FWeak.invalidate();
    Detach();
}

// Without a broadcaster in the cache the model stays unattached. Call Detach before attaching
// again: FCallBackID holds one id, and a second registration would overwrite the first.
void TZrNimraStatusModel::Attach(IZrCache* ACache) {
    FBroadcast = zrCacheGet<IZrNimraEventsBroadcast>(ACache, "IZrNimraEventsBroadcast");
    if (!FBroadcast)
        return;
    // The callback holds only a weak handle: an event that comes after the
    // model is gone is dropped.
    FCallBackID = FBroadcast->RegisterNimraEvent([main = FMainThread, weak = FWeak.ref()](TZrNimraEventFlag f, void*) {
        // Only the flag travels to the main thread. The parameter pointer is dropped because it is
        // valid during the call only.
        main.post(weak, [f](TZrNimraStatusModel& m) { m.Apply(f); });
    });
}

void TZrNimraStatusModel::Detach() {
    if (FBroadcast && FCallBackID >= 0)
        FBroadcast->UnRegisterNimraEvent(FCallBackID);
    FCallBackID = -1;
    FBroadcast = nullptr;
}

void TZrNimraStatusModel::OnNimraEvent(TZrNimraEventFlag AFlag) {
    FMainThread.post(FWeak.ref(), [AFlag](TZrNimraStatusModel& m) { m.Apply(AFlag); });
}

void TZrNimraStatusModel::Apply(TZrNimraEventFlag AFlag) {
    // Keeps the index inside FCounts, whose six entries match the flags 0 to 5. Socket errors and
    // failed reconnects are counted but leave the connection flag as it is.
    if (AFlag > sefOnSubInfoAvailable)
        return;
    ++FCounts[AFlag];
    if (AFlag == sefOnConnect || AFlag == sefOnAutoReConnected)
        FConnected = true;
    if (AFlag == sefOnDisConnect)
        FConnected = false;
    if (FOnChanged)
        FOnChanged();
}

std::string TZrNimraStatusModel::ConnectInfoText() const { return FConnected ? "Connected: True" : "Connected: False"; }

std::vector<std::string> NimraConnectionLines(IBaseNimraClient* AClient) {
    std::vector<std::string> lines;
    if (!AClient)
        return lines;
    // In this pattern nn stands for the minutes, because mm is the month.
    auto when = [](double t) { return core::format::FormatDateTime("yyyy-mm-dd hh:nn:ss", t); };
    lines.push_back("NimraAddr:         " + AClient->GetNimraAddress());
    lines.push_back("Port:            " + std::to_string(AClient->GetNimraPort()));
    lines.push_back("ConnectedAddr:   " + AClient->GetConnectedAddress());
    if (AClient->GetProxyEnabled()) {
        lines.push_back("ProxyEnabled:    True");
        lines.push_back("ProxyVersion:    " + AClient->GetProxyVersion());
        lines.push_back("ProxyServer:     " + AClient->GetProxyServer());
        lines.push_back("ProxyPort:       " + std::to_string(AClient->GetProxyPort()));
    } else {
        lines.push_back("ProxyEnabled:    False");
    }
    lines.push_back("ConnectTime:     " + when(AClient->GetConnectTime()));
    lines.push_back("LastReceiveTime: " + when(AClient->GetLastReceiveTime()));
    lines.push_back("LastSendTime:    " + when(AClient->GetLastSendTime()));
    return lines;
}

std::vector<std::string> NimraSubscriptionLines(IBaseNimraClient* AClient) {
    std::vector<std::string> lines;
    if (!AClient)
        return lines;
    for (std::int32_t i = 0; i <= 100; ++i) {
        ISubscriber* sub = AClient->GetSubscriber(i);
        // Subscriber indexes may have gaps, so an empty slot is passed over and does not end the
        // search.
        if (!sub)
            continue;
        lines.push_back("-------------------------------------");
        lines.push_back("Subscriber Index:" + std::to_string(i));
        std::int32_t found = 0;
        // found counts the topics that exist, k the slots tried. With a count of 2 and topics in
        // slots 0 and 7, the loop ends after slot 7. The upper limit ends it when fewer topics
        // turn up than the count promises.
        for (std::int32_t k = 0; found < sub->GetCount() && k <= 10000; ++k) {
            ISubscribeTopic* topic = sub->GetTopic(k);
            if (!topic)
                continue;
            ++found;
            lines.push_back("Topic Index:" + std::to_string(k));
            for (std::int32_t j = 0; j < topic->GetCount(); ++j) {
                lines.push_back("    IndicatorId:" + std::to_string(topic->GetIndicatorId(j)));
                std::string values;
                // Each value brings its own line break, so this one entry of the result can span
                // several lines of text.
                for (const std::string& v : topic->GetIndicatorValueList(j))
                    values += v + "\r\n";
                lines.push_back("    IndicatorValueList:" + values);
            }
        }
    }
    return lines;
}
