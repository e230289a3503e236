#include "tavroint/TavroIntObject.h"

#include "platform/text/Text.h"
#include "tavro/DecodedPacket.h"
#include "tavro/ServiceRecords.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>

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

std::atomic<TTavroIntLog> gLog{nullptr};
std::atomic<std::int64_t> gPollMs{kRankingPollInterval.count()};

void OnTavroEvent(std::int32_t code, void* p1, void* p2) {
    std::lock_guard lock(gEventLock);
    if (gLive)
        gLive->HandleEvent(code, p1, p2);
}

std::string fieldText(const char* field, std::size_t size) {
    return std::string(platform::text::untilNul(std::string_view(field, size)));
}

hqcalc::TZrItemValue itemValue(const tavro::CFieldValue& v) {
    switch (v.type) {
        case tavro::fvInt32a:
        case tavro::fvInt32: return static_cast<std::int64_t>(v.value.i32);
        case tavro::fvDouble: return v.value.d;
        case tavro::fvInt64: return v.value.i64;
        case tavro::fvText: return v.value.text ? std::string(v.value.text) : std::string();
        default: return std::monostate{};
    }
}

hqcalc::TTavroQuoteData quoteOf(const tavro::CValueList& l) {
    hqcalc::TTavroQuoteData quote;
    quote.FZelmCode = fieldText(l.code, sizeof l.code);
    for (std::int32_t k = 0; l.values && k < l.count; ++k) {
        quote.FItemArray.push_back(l.values[k].id);
        quote.FValueArray.push_back(itemValue(l.values[k]));
    }
    return quote;
}

template <std::size_t N>
void copyField(char (&field)[N], const std::string& cp936) {
    const std::string bytes = platform::text::truncateCp936(cp936, N - 1);
    std::memcpy(field, bytes.data(), bytes.size());
    field[bytes.size()] = '\0';
}

void callerName(const char* what, const char* detail) {
    Log(std::string("TavroInt: ") + what + ": " + detail);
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

void SetRankingPollInterval(std::chrono::milliseconds AInterval) { gPollMs = AInterval.count(); }

void SetLog(TTavroIntLog ALog) { gLog = ALog; }

void Log(const std::string& AText) {
    if (TTavroIntLog log = gLog.load()) {
        log(AText);
        return;
    }
    std::fprintf(stderr, "%s\n", AText.c_str());
}

bool BuildPackage(std::int32_t AType, const void* APacket, TZrTavroData& APackage, TZrTavroDesc& ADesc) {
    if (!APacket)
        return false;
    const auto* packet = static_cast<const tavro::CDecodedPacket*>(APacket);
    APackage = TZrTavroData{};
    ADesc = TZrTavroDesc{};
    APackage.FPacketType = AType;
    switch (AType) {
        case 24:
        case 25:
        case 33:
        case 64: {
            for (const tavro::CValueList* l = packet->valueLists.first; l; l = l->next) {
                hqcalc::TTavroQuoteData quote = quoteOf(*l);
                hqcalc::TZrSymbolData symbol;
                symbol.FZelmCode = quote.FZelmCode;
                symbol.FItemArray = quote.FItemArray;
                APackage.FQuoteData.push_back(std::move(quote));
                ADesc.FQuoteDesc.push_back(std::move(symbol));
            }
            return true;
        }
        // History answers: the host is told which answer came; the tables
        // stay with the data items.
        case 3:
        case 5:
        case 6:
        case 17:
        case 18:
        case 21: return true;
        default: return false;
    }
}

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

TTavroInt::TTavroInt(TTavroMode AMode) : FMode(AMode) {
    FPoller = std::thread([this, interval = std::chrono::milliseconds(gPollMs.load())] { PollLoop(interval); });
}

TTavroInt::~TTavroInt() {
    {
        std::lock_guard lock(FPollLock);
        FPollStop = true;
    }
    FPollWake.notify_all();
    FPoller.join();
    {
        std::lock_guard lock(gEventLock);
        if (gLive == this)
            gLive = nullptr;
    }
    ::DisConnect();
}

void TTavroInt::HandleEvent(std::int32_t ACode, void* AP1, void* AP2) {
    switch (ACode) {
        case TAVRO_EV_DATA:
            FLastPacketId = AP2 ? *static_cast<const std::uint32_t*>(AP2) : 0;
            break;
        case TAVRO_EV_RESPONSE: {
            if (!AP1 || !AP2)
                break;
            const std::int32_t err = *static_cast<const std::int32_t*>(AP1);
            const auto id = static_cast<std::uint32_t>(*static_cast<const std::int32_t*>(AP2));
            FTarget.post([this, err, id] { DoReqResponse(err, id); });
            break;
        }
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
        case 9:
        case 34:
        case 46: {
            if (!AP2)
                break;
            auto answer = std::make_shared<TAnswer>();
            answer->Type = ACode;
            if (ACode == 9) {
                const auto* top8 = static_cast<const tavro::CSectorTop8*>(AP2);
                const std::int32_t groups = std::clamp(top8->groupCount, 0, tavro::kTop8Groups);
                for (std::int32_t g = 0; g < groups; ++g) {
                    const tavro::CTop8Group& group = top8->groups[g];
                    hqcalc::TSectorChartItem item;
                    item.indIndex = group.fieldId;
                    for (std::int32_t r = 0; group.rows && r < group.rowCount; ++r)
                        item.Items.push_back({platform::text::cp936ToUtf8(fieldText(group.rows[r].code, sizeof group.rows[r].code)),
                                              group.rows[r].price, group.rows[r].second, group.rows[r].groupValue});
                    answer->Chart.push_back(std::move(item));
                }
            } else if (ACode == 34) {
                const auto* list = static_cast<const tavro::CRankList*>(AP2);
                for (std::int32_t i = 0; list->codes && i < list->count; ++i)
                    answer->Codes.push_back(
                        platform::text::cp936ToUtf8(fieldText(list->codes[i].text, sizeof list->codes[i].text)));
            } else {
                const auto* ranked = static_cast<const tavro::CRangedRankList*>(AP2);
                for (const tavro::CValueList* l = ranked->rows; l; l = l->next)
                    answer->Quotes.push_back(quoteOf(*l));
            }
            const std::uint32_t id = FLastPacketId;
            FLastPacketId = 0;
            FTarget.post([this, answer, id] { DoAnswer(id, *answer); });
            break;
        }
        default: {
            auto package = std::make_shared<TZrTavroData>();
            auto desc = std::make_shared<TZrTavroDesc>();
            if (!BuildPackage(ACode, AP2, *package, *desc))
                break;
            const std::uint32_t id = FLastPacketId;
            FLastPacketId = 0;
            FTarget.post([this, package, desc, id] { DoDeliverPackage(*package, *desc, id); });
            break;
        }
    }
}

std::vector<ZrPtr<IZrObserver>> TTavroInt::ObserverSnapshot() {
    std::lock_guard lock(FLock);
    return FObservers;
}

void TTavroInt::DoDeliverPackage(const TZrTavroData& APackage, const TZrTavroDesc& ADesc, std::uint32_t ARequestId) {
    ZrPtr<ICallBack> callback;
    {
        std::lock_guard lock(FLock);
        callback = FCallBack;
    }
    // A host callback that throws loses this package only.
    try {
        if (callback)
            callback->SaveTavroData(APackage);
    } catch (const std::exception& e) {
        callerName("SaveTavroData", e.what());
    } catch (...) {
        callerName("SaveTavroData", "unknown exception");
    }
    for (const ZrPtr<IZrObserver>& observer : ObserverSnapshot()) {
        try {
            if (observer->IsNeedUpdate(ADesc))
                observer->Update();
        } catch (const std::exception& e) {
            callerName("Update", e.what());
        } catch (...) {
            callerName("Update", "unknown exception");
        }
    }
    // The answer to a request the host numbered.
    if (ARequestId != 0)
        DoReqResponse(0, ARequestId);
}

void TTavroInt::DoReqResponse(std::int32_t AErrCode, std::uint32_t AReqID) {
    ZrPtr<ICallBack> callback;
    {
        std::lock_guard lock(FLock);
        callback = FCallBack;
    }
    try {
        if (callback)
            callback->NotifyReqResponse(AErrCode, AReqID);
    } catch (const std::exception& e) {
        callerName("NotifyReqResponse", e.what());
    } catch (...) {
        callerName("NotifyReqResponse", "unknown exception");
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

void TTavroInt::AttachObserver(IZrObserver* AObserver) {
    if (!AObserver)
        return;
    {
        std::lock_guard lock(FLock);
        if (std::find_if(FObservers.begin(), FObservers.end(),
                               [&](const ZrPtr<IZrObserver>& o) { return o.get() == AObserver; }) == FObservers.end())
            FObservers.emplace_back(AObserver);
    }
    std::vector<WatchItem> items;
    const std::int32_t count = AObserver->GetSymbolCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const TZrSymbolData symbol = AObserver->GetSymbol(i);
        WatchItem item{};
        const std::string code = platform::text::truncateCp936(
            platform::text::utf8ToCp936(symbol.FZelmCode), sizeof item.code - 1);
        std::memcpy(item.code, code.data(), code.size());
        for (const std::int32_t id : symbol.FItemArray) {
            if (id < 0 || id > 0xFFFF)
                continue;  // not a field id the wire can carry
            item.itemId = static_cast<std::uint16_t>(id);
            items.push_back(item);
        }
    }
    const auto key = reinterpret_cast<intptr_t>(AObserver);
    ::Register(key, 0);
    // Replaces what the observer watched before.
    ::SetWatchList(key, items.data(), static_cast<std::int32_t>(items.size()), 0);
}

void TTavroInt::DetachObserver(IZrObserver* AObserver) {
    if (!AObserver)
        return;
    ZrPtr<IZrObserver> held;  // released outside the lock
    {
        std::lock_guard lock(FLock);
        auto it = std::find_if(FObservers.begin(), FObservers.end(),
                               [&](const ZrPtr<IZrObserver>& o) { return o.get() == AObserver; });
        if (it == FObservers.end())
            return;
        held = std::move(*it);
        FObservers.erase(it);
        // Its late answers are dropped.
        std::erase_if(FPending, [&](const auto& p) { return p.second.Observer.get() == AObserver; });
    }
    ::UnRegister(reinterpret_cast<intptr_t>(AObserver));
}

TZrSymbolDataDynArray TTavroInt::GetWatchList() {
    TZrSymbolDataDynArray result;
    std::vector<ZrPtr<IZrObserver>> observers = ObserverSnapshot();
    for (const ZrPtr<IZrObserver>& observer : observers) {
        tavro::CSymbolArray* list = ::GetWatchList(reinterpret_cast<intptr_t>(observer.get()));
        for (std::int32_t i = 0; list && list->records && i < list->count; ++i) {
            const tavro::SymbolRecord& r = list->records[i];
            TZrSymbolData symbol;
            symbol.FZelmCode = platform::text::cp936ToUtf8(fieldText(r.code, sizeof r.code));
            for (std::int32_t k = 0; r.ids && k < r.idCount; ++k)
                symbol.FItemArray.push_back(r.ids[k]);
            auto same = std::find_if(result.begin(), result.end(),
                                     [&](const TZrSymbolData& s) { return s.FZelmCode == symbol.FZelmCode; });
            if (same == result.end()) {
                result.push_back(std::move(symbol));
                continue;
            }
            for (const std::int32_t id : symbol.FItemArray)
                if (std::find(same->FItemArray.begin(), same->FItemArray.end(), id) == same->FItemArray.end())
                    same->FItemArray.push_back(id);
        }
    }
    return result;
}

std::int32_t TTavroInt::RequestHisData(IZrObserver* AObserver) {
    if (!AObserver)
        return 0;
    const TZrQERequest request = AObserver->GetQERequests();
    static_assert(sizeof(TZrQERequest) == sizeof(HisDataInfo));
    HisDataInfo info;
    std::memcpy(&info, &request, sizeof info);
    info.code[sizeof info.code - 1] = '\0';
    std::int32_t id = 0;
    if (::AsyncGetHisData(&info, &id) != TAVRO_OK)
        return 0;
    return id;
}

void TTavroInt::RequestInitCondition(IZrObserver* AObserver) {
    if (!AObserver)
        return;
    for (const hqcalc::TZrSymbolInitCondition& symbol : AObserver->GetInitCondition()) {
        for (const hqcalc::TZrInitCondition& condition : symbol.FInitCondition) {
            HisDataInfo info{};
            copyField(info.code, platform::text::utf8ToCp936(symbol.FZelmCode));
            info.hisKind = condition.FDataType;
            info.period = condition.FPeriod;
            info.start = condition.FFrom;
            info.end = condition.FTo;
            std::int32_t id = 0;
            ::AsyncGetHisData(&info, &id);
        }
    }
}

TTavroInt::TMembers TTavroInt::MembersOf(const std::string& ASectorName) {
    TMembers members;
    ZrPtr<ICallBack> callback;
    {
        std::lock_guard lock(FLock);
        callback = FCallBack;
    }
    if (!callback)
        return members;
    members.UserId = platform::text::utf8ToCp936(callback->GetTavroUserID());
    members.BondPriceType = callback->GetBondPriceType();
    const bool readOnly = callback->IsReadOnly(ASectorName);
    if (readOnly) {
        members.Mode = 1;
    } else if (callback->IsModified(ASectorName)) {
        members.Mode = 2;
        const std::int32_t total = callback->GetMemberTotal(ASectorName);
        for (std::int32_t i = 0; i < total; ++i)
            members.Codes.push_back(platform::text::truncateCp936(
                platform::text::utf8ToCp936(callback->GetMember(ASectorName, i)), hqcalc::kZelmCodeSize));
    }
    for (const std::string& code : members.Codes)
        members.Pointers.push_back(code.c_str());
    return members;
}

void TTavroInt::RequestRangedRankList(IZrObserver* AObserver, const std::string& ASectorName,
                                      std::int32_t ASortItemID, std::int32_t AStartTime, std::int32_t AEndTime) {
    if (!AObserver)
        return;
    RangedRankStatusRecord record{};
    copyField(record.sectorName, platform::text::utf8ToCp936(ASectorName));
    record.sortIndex = ASortItemID;
    record.startTime = AStartTime;
    record.endTime = AEndTime;
    const std::int32_t id = ::GetTavroStatus(46, &record);
    if (id <= 0)
        return;
    std::lock_guard lock(FLock);
    FPending[static_cast<std::uint32_t>(id)] = {46, ZrPtr<IZrObserver>(AObserver), nullptr};
}

void TTavroInt::RequestTop8Data(IZrTop8* ATop8) {
    if (!ATop8)
        return;
    const std::string sector = ATop8->GetSectorName();
    TMembers members = MembersOf(sector);
    Top8StatusRecord record{};
    copyField(record.sectorName, platform::text::utf8ToCp936(sector));
    copyField(record.userId, members.UserId);
    record.memberMode = members.Mode;
    record.memberCount = static_cast<std::int32_t>(members.Pointers.size());
    record.members = members.Pointers.empty() ? nullptr : members.Pointers.data();
    const std::int32_t id = ::GetTavroStatus(9, &record);
    if (id <= 0)
        return;
    std::lock_guard lock(FLock);
    FPending[static_cast<std::uint32_t>(id)] = {9, nullptr, ZrPtr<IZrTop8>(ATop8)};
}

void TTavroInt::DoAnswer(std::uint32_t APacketId, const TAnswer& AAnswer) {
    TPending pending;
    {
        std::lock_guard lock(FLock);
        auto it = FPending.find(APacketId);
        // An answer nobody asked for (or one whose asker is gone) is dropped.
        if (it == FPending.end() || it->second.Type != AAnswer.Type)
            return;
        pending = std::move(it->second);
        FPending.erase(it);
    }
    try {
        if (AAnswer.Type == 9 && pending.Top8)
            pending.Top8->FillData(AAnswer.Chart);
        else if (AAnswer.Type == 34 && pending.Observer)
            pending.Observer->SetRankingList(AAnswer.Codes);
        else if (AAnswer.Type == 46 && pending.Observer)
            pending.Observer->SetStrongStocks(AAnswer.Quotes);
    } catch (const std::exception& e) {
        callerName("answer", e.what());
    } catch (...) {
        callerName("answer", "unknown exception");
    }
}

void TTavroInt::PollLoop(std::chrono::milliseconds AInterval) {
    std::unique_lock lock(FPollLock);
    while (!FPollWake.wait_for(lock, AInterval, [this] { return FPollStop; })) {
        if (FPollQueued)
            continue;  // the last poll has not run yet
        FPollQueued = true;
        lock.unlock();
        FTarget.post([this] { DoRankingPoll(); });
        lock.lock();
    }
}

void TTavroInt::DoRankingPoll() {
    {
        std::lock_guard lock(FPollLock);
        FPollQueued = false;
    }
    if (!IsConnected())
        return;
    for (const ZrPtr<IZrObserver>& observer : ObserverSnapshot()) {
        try {
            if (!observer->IsNeedRefreshRankingList())
                continue;
            const TZrObserverRankingCondition condition = observer->GetRankingCondition();
            const std::string sector(platform::text::untilNul(
                std::string_view(condition.FSectorName, sizeof condition.FSectorName)));
            if (sector.empty())
                continue;
            TMembers members = MembersOf(platform::text::cp936ToUtf8(sector));
            RankListInfo info{};
            copyField(info.text, sector);
            copyField(info.userId, members.UserId);
            info.memberMode = members.Mode;
            info.kind = 0;
            info.bondPriceType = members.BondPriceType;
            info.sortItemId = condition.FSortItemID;
            info.sortDirection = condition.FSortDirection;
            info.memberCount = static_cast<std::int32_t>(members.Pointers.size());
            info.members = members.Pointers.empty() ? nullptr : members.Pointers.data();
            std::int32_t id = 0;
            if (::AsyncGetRankList(&info, &id) != TAVRO_OK || id <= 0)
                continue;
            std::lock_guard lock(FLock);
            FPending[static_cast<std::uint32_t>(id)] = {34, observer, nullptr};
        } catch (const std::exception& e) {
            callerName("ranking poll", e.what());
        } catch (...) {
            callerName("ranking poll", "unknown exception");
        }
    }
}

}  // namespace tavroint
