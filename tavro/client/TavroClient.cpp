#include "tavro/client/TavroClient.h"

#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "tavro/DataArray.h"
#include "tavro/DecodedPacket.h"
#include "tavro/MessageDecoder.h"
#include "tavro/RequestBuilders.h"
#include "tavro/ServiceRecords.h"
#include "tavro/data/DataGlobals.h"
#include "tavro/data/LocalStore.h"
#include "tavro/transport/ProxyTunnel.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <set>
#include <system_error>

namespace tavro {
namespace {

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Answers of these types carry data tables a synchronous waiter can keep.
bool isHistoryAnswer(int32_t type) {
    switch (type) {
        case 3:
        case 5:
        case 6:
        case 17:
        case 18:
        case 21:
            return true;
        default:
            return false;
    }
}

// Types the local store keeps (the decoded object is a CDecodedPacket).
bool isStoredType(int32_t type) {
    switch (type) {
        case 3:
        case 5:
        case 6:
        case 17:
        case 18:
        case 21:
        case 24:
        case 25:
        case 32:
        case 33:
        case 64:
            return true;
        default:
            return false;
    }
}

std::string fieldText(const char* field, size_t capacity) {
    return platform::text::cp936ToUtf8(platform::text::untilNul(std::string_view(field, capacity)));
}

std::vector<std::string> memberCodes(int32_t count, const char* const* members) {
    std::vector<std::string> out;
    if (!members)
        return out;
    for (int32_t i = 0; i < count; ++i)
        if (members[i])
            out.push_back(platform::text::cp936ToUtf8(members[i]));
    return out;
}

bool isProxyFailure(int r) { return r == kProxyFailed || r == kProxyAuthFailed; }

struct WatchChangePayload {
    intptr_t observer = 0;
    int32_t mode = 0;
    std::vector<SubscriptionPair> items;
};

struct HistoryPayload {
    HisDataInfo info{};
    PacketPtr request;
};

}  // namespace

bool IsSafePushFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

CTavroClient::CTavroClient(ClientOptions options) : options_(std::move(options)), serverText_("Not Connected") {
    timers_ = std::make_unique<CClientTimerQueue>(options_.intervals, [this](ClientTimer t) { onTimer(t); });
}

CTavroClient::~CTavroClient() {
    if (thread_.joinable()) {
        post({kMsgEnd, 0, 0, nullptr});
        thread_.join();
    }
    timers_.reset();
    socket_.reset();  // closes the link and joins the receive thread
}

// ---- the dispatch thread -------------------------------------------------

bool CTavroClient::post(Message m) {
    {
        std::lock_guard lock(queueMutex_);
        if (!queueOpen_)
            return false;
        (m.id < 4074 ? control_ : work_).push_back(std::move(m));
    }
    queued_.notify_one();
    return true;
}

void CTavroClient::run() {
    for (;;) {
        Message m;
        {
            std::unique_lock lock(queueMutex_);
            if (control_.empty() && work_.empty()) {
                lock.unlock();
                if (auto* store = GetLocalStoreManager())
                    store->Trim();
                lock.lock();
                queued_.wait(lock, [&] { return !control_.empty() || !work_.empty(); });
            }
            std::deque<Message>& q = control_.empty() ? work_ : control_;
            m = std::move(q.front());
            q.pop_front();
            if (m.id == kMsgEnd) {
                queueOpen_ = false;
                control_.clear();
                work_.clear();
            }
        }
        if (m.id == kMsgEnd)
            break;
        try {
            handle(m);
        } catch (...) {
            // one bad message never ends the thread
        }
    }
    disconnectNow();
    raise(519, nullptr, nullptr);
    threadRunning_ = false;
}

void CTavroClient::raise(int32_t code, void* p1, void* p2) {
    if (TavroEventCallback cb = callback_.load())
        cb(code, p1, p2);
}

void CTavroClient::handle(Message& m) {
    switch (m.id) {
        case kMsgConnect: {
            auto settings = std::static_pointer_cast<CHQConnectSettings>(m.payload);
            int r = connectNow(settings.get());
            raise(r == 0 ? 501 : isProxyFailure(r) ? 506 : 503, nullptr, nullptr);
            break;
        }
        case kMsgReconnect: {
            int r = reconnectNow();
            raise(r == 0 ? 504 : isProxyFailure(r) ? 506 : 503, nullptr, nullptr);
            break;
        }
        case kMsgHeartbeat:
            gatedRearm();
            break;
        case kMsgLinkLost:
            disconnectNow();
            raise(505, nullptr, nullptr);
            break;
        case kMsgRegister:
            subscriptions_.Register(static_cast<intptr_t>(m.w), static_cast<intptr_t>(m.l));
            break;
        case kMsgUnregister: {
            const intptr_t observer = static_cast<intptr_t>(m.w);
            if (subscriptions_.IsRegistered(observer))
                applyChange(observer, subscriptions_.Unregister(observer));
            break;
        }
        case kMsgWatchChange: {
            auto c = std::static_pointer_cast<WatchChangePayload>(m.payload);
            applyChange(c->observer, subscriptions_.Change(c->observer, c->items, c->mode));
            break;
        }
        case kMsgHistory: {
            auto h = std::static_pointer_cast<HistoryPayload>(m.payload);
            const std::string code = UpperCode(fieldText(h->info.code, sizeof h->info.code));
            history_.Enter(code, h->info.hisKind, h->info.hisKind == 7 ? h->info.start : h->info.period);
            if (connected())
                send(h->request.get());
            break;
        }
        case kMsgRankList:
            if (connected())
                send(static_cast<CPacketBuffer*>(m.payload.get()));
            break;
        case kMsgFrame:
            handleFrame(static_cast<int>(m.w), m.l);
            break;
        case kMsgKnown:
            raise(720, m.payload.get(), reinterpret_cast<void*>(static_cast<intptr_t>(m.w)));
            break;
        default:
            break;  // 4024 and unknown numbers
    }
}

// ---- connection ----------------------------------------------------------

int CTavroClient::connectNow(const CHQConnectSettings* settings) {
    if (!initialised_)
        return -4;
    if (!socket_)
        return -3;
    if (socket_->connected() && !settings)
        return 0;
    if (settings) {
        disconnectNow();
        socket_->Configure(*settings, false);
    }
    socket_->RunLineTest();
    const size_t attempts = socket_->settings().servers.size();
    int r = kConnectFailed;
    for (size_t i = 0; i < attempts; ++i) {
        r = socket_->Open();
        if (r == 0) {
            gate_ = false;
            timers_->StartTimers();
            break;
        }
        if (isProxyFailure(r))
            break;
    }
    return r;
}

int CTavroClient::reconnectNow() {
    if (!socket_)
        return -3;
    disconnectNow();
    int r = socket_->Reconnect();
    if (r == 0) {
        Resubscribe();
        gate_ = false;
        timers_->StartTimers();
    }
    return r;
}

void CTavroClient::disconnectNow() {
    if (!initialised_ || !socket_)
        return;
    timers_->DeleteTimers();
    socket_->Close();
}

int CTavroClient::send(const CPacketBuffer* packet) {
    if (!packet || !socket_)
        return -2;
    return socket_->SendData(packet->GetData(), packet->GetLength());
}

void CTavroClient::onTimer(ClientTimer t) {
    switch (t) {
        case kHeartbeatTimer:
            if (socket_)
                socket_->SendHeartbeat();
            break;
        case kWatchdogTimer:
            post({kMsgReconnect, 0, 0, nullptr});
            break;
        case kGateTimer:
            gate_ = false;
            break;
        default:
            break;
    }
}

void CTavroClient::gatedRearm() {
    if (gate_)
        return;
    timers_->RearmWatchdog();
    gate_ = true;
}

// ---- subscriptions ---------------------------------------------------------

void CTavroClient::applyChange(intptr_t observer, const SubscriptionChange& change) {
    if (!change.known.empty()) {
        std::shared_ptr<CSymbolArray> known = GroupByCode(change.known);
        post({kMsgKnown, static_cast<int64_t>(observer), 0, known});
    }
    if (change.added.empty() && change.removed.empty())
        return;
    mergedStale_ = true;
    auto added = GroupByCode(change.added);
    auto removed = GroupByCode(change.removed);

    for (int32_t i = 0; i < removed->count; ++i) {
        const SymbolRecord& r = removed->records[i];
        const auto* entries = history_.Find(r.code);
        if (!entries)
            continue;
        CIntArray ids;
        ids.SetSize(r.idCount);
        for (int32_t k = 0; k < r.idCount; ++k)
            ids.items[k] = r.ids[k];
        CPairList pairs, picked;
        std::vector<KindValuePair> all;
        for (const auto& [kind, value] : *entries)
            all.push_back({kind, value});
        pairs.items = all.data();
        pairs.count = static_cast<int32_t>(all.size());
        FilterItemPairs(ids, pairs, picked, true, false);
        pairs.items = nullptr;
        std::set<std::pair<int32_t, int32_t>> chosen;
        for (int32_t k = 0; k < picked.count; ++k) {
            chosen.insert({picked.items[k].kind, picked.items[k].value});
            if (picked.items[k].kind == 3 || picked.items[k].kind == 10)
                if (auto* store = GetLocalStoreManager())
                    store->RemoveSeries(UpperCode(r.code), picked.items[k].kind, picked.items[k].value);
        }
        picked.Free();
        ids.Clear();
        history_.Remove(r.code, chosen);
    }
    for (int32_t i = 0; i < added->count; ++i) {
        const SymbolRecord& r = added->records[i];
        if (std::find(r.ids, r.ids + r.idCount, uint16_t{150}) != r.ids + r.idCount)
            history_.Enter(r.code, 8, 0);
    }
    if (auto msg = BuildSubscribeMessage(added->records, added->count, removed->records, removed->count))
        send(msg.get());
}

int CTavroClient::Resubscribe() {
    if (!connected())
        return -4;
    auto all = GroupByCode(subscriptions_.AllPairs());
    if (all->count == 0)
        return 0;
    if (auto msg = BuildResubscribeMessage(all->records, all->count))
        send(msg.get());
    std::set<std::string> codes;
    for (int32_t i = 0; i < all->count; ++i)
        codes.insert(UpperCode(all->records[i].code));
    if (auto* store = GetLocalStoreManager())
        store->MarkSubscribed(codes);
    return 0;
}

CSymbolArray* CTavroClient::buildMergedList() {
    std::lock_guard lock(listMutex_);
    if (mergedStale_.exchange(false) || !mergedList_)
        mergedList_ = GroupByCode(subscriptions_.AllPairs());
    return mergedList_.get();
}

void CTavroClient::feedHistory(void* summary, int32_t type) {
    auto* symbols = static_cast<CSymbolArray*>(summary);
    if (!symbols)
        return;
    for (int32_t i = 0; i < symbols->count; ++i) {
        const SymbolRecord& r = symbols->records[i];
        const auto* entries = history_.Find(r.code);
        if (!entries || entries->empty())
            continue;
        const bool volume = std::any_of(r.ids, r.ids + r.idCount, [](uint16_t id) { return id == 8 || id == 9; });
        CIntArray ids;
        ids.SetSize(r.idCount);
        for (int32_t k = 0; k < r.idCount; ++k)
            ids.items[k] = r.ids[k];
        std::vector<KindValuePair> all;
        for (const auto& [kind, value] : *entries)
            all.push_back({kind, value});
        CPairList pairs, picked;
        pairs.items = all.data();
        pairs.count = static_cast<int32_t>(all.size());
        FilterItemPairs(ids, pairs, picked, false, type == 64);
        pairs.items = nullptr;
        if (picked.count > 0)
            if (auto* store = GetLocalStoreManager())
                store->MergeRealTime(UpperCode(r.code), picked, type == 64 && volume);
        picked.Free();
        ids.Clear();
    }
}

// ---- received frames -------------------------------------------------------

void CTavroClient::handleFrame(int slot, int64_t length) {
    if (length <= 0 || slot < 0 || slot >= FrameRing::kSlots)
        return;
    // Taken even without a callback, so the receive thread never waits on
    // a slot nobody frees.
    std::vector<uint8_t> frame = ring_.take(slot);
    if (frame.empty())
        return;
    int32_t type = -1;
    uint32_t requestId = 0;
    DecodeStatus status = DecodeStatus::bad;
    void* object = DecodeFrame(frame.data(), frame.size(), &type, &requestId, &status);
    handleDecoded(object, type, requestId, status, false);
}

void CTavroClient::handleDecoded(void* object, int32_t type, uint32_t requestId, DecodeStatus status,
                                 bool callerThread) {
    if (type == 58 || type == 63) {
        FreeDecoded(object, type);
        if (!callerThread)
            post({kMsgHeartbeat, 0, 0, nullptr});
        return;
    }
    if (type == 57) {
        if (object)
            writeFilePush(object);
        FreeDecoded(object, type);
        return;
    }
    if (requestId != 0 && status == DecodeStatus::ok && !callerThread) {
        // A waiter that takes the object owns it; it is not touched here again.
        if (timers_->Offer(requestId, object, type, object && isHistoryAnswer(type)))
            object = nullptr;
    }
    if (object) {
        if (type == 61) {
            auto* notice = static_cast<CCodeNotice*>(object);
            struct {
                int32_t code;
                void* record;
            } response{notice->b, notice};
            raise(513, &response, &notice->a);
        } else if (type == 59) {
            auto* reply = static_cast<CPingReply*>(object);
            pingTime_.exchange(
                static_cast<int32_t>(static_cast<uint32_t>(steadyMs()) - static_cast<uint32_t>(reply->sendTime)));
            {
                std::lock_guard lock(pingMutex_);
                ++pingCount_;
            }
            pinged_.notify_all();
        } else {
            if (isStoredType(type))
                if (auto* store = GetLocalStoreManager())
                    store->StoreMessage(static_cast<const CDecodedPacket*>(object), type);
            void* summary = BuildHostSummary(object, type, requestId);
            if (type == 24 || type == 64)
                feedHistory(summary, type);
            uint32_t id = requestId;
            raise(511, nullptr, &id);
            raise(type, summary, object);
            FreeHostSummary(summary, type);
        }
        FreeDecoded(object, type);
    }
    if (!callerThread)
        gatedRearm();
}

void CTavroClient::writeFilePush(const void* object) {
    const auto* file = static_cast<const CFileMessage*>(object);
    if (file->mode != 1 || file->count < 1 || !file->records)
        return;
    const std::string name(
        platform::text::untilNul(std::string_view(file->records[0].fileName, sizeof file->records[0].fileName)));
    // The installation may be read-only and shared: the user's copy of etc
    // takes the file, and only a bare name inside it.
    if (!IsSafePushFileName(name))
        return;
    std::error_code ec;
    const std::filesystem::path dir = platform::paths::userEtcDir();
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path target = dir / name;
    const std::filesystem::path temp = dir / (name + ".part");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return;
        if (file->content && file->contentLength > 0)
            out.write(reinterpret_cast<const char*>(file->content), file->contentLength);
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec)
        std::filesystem::remove(temp, ec);
}

// ---- exports -----------------------------------------------------------------

int CTavroClient::Initialize(TavroEventCallback callback, const ConnectInfo* info) {
    std::lock_guard lock(initMutex_);
    if (!callback) {
        post({kMsgEnd, 0, 0, nullptr});
        return 0;
    }
    if (initialised_)
        return -1;
    try {
        if (!socket_) {
            socket_ = std::make_unique<CHQSocket>(options_.transport);
            socket_->SetFrameRing(&ring_);
            socket_->SetDispatchTarget([this](uint32_t m, int64_t w, int64_t l) { post({m, w, l, nullptr}); });
        } else {
            socket_->Close();
        }
    } catch (...) {
        return -3;
    }
    if (info)
        socket_->Configure(CHQConnectSettings::InitFromConnectInfo(*info), false);
    {
        std::lock_guard q(queueMutex_);
        queueOpen_ = true;
    }
    try {
        threadRunning_ = true;
        thread_ = std::thread(&CTavroClient::run, this);
    } catch (...) {
        threadRunning_ = false;
        std::lock_guard q(queueMutex_);
        queueOpen_ = false;
        return -1;
    }
    if (!post({kMsgProbe, 0, 0, nullptr}))
        return -1;
    callback_ = callback;
    initialised_ = true;
    return 0;
}

int CTavroClient::Connect(const ConnectInfo* info) {
    std::shared_ptr<CHQConnectSettings> settings;
    if (info)
        settings = std::make_shared<CHQConnectSettings>(CHQConnectSettings::InitFromConnectInfo(*info));
    return post({kMsgConnect, 0, 0, settings}) ? 0 : -1;
}

int CTavroClient::Disconnect() {
    if (initialised_ && socket_) {
        timers_->DeleteTimers();
        socket_->Close();
    }
    return 0;
}

int CTavroClient::Register(intptr_t observer, intptr_t parameter) {
    return post({kMsgRegister, static_cast<int64_t>(observer), static_cast<int64_t>(parameter), nullptr}) ? 0 : -1;
}

int CTavroClient::UnRegister(intptr_t observer) {
    return post({kMsgUnregister, static_cast<int64_t>(observer), 0, nullptr}) ? 0 : -1;
}

int CTavroClient::SetWatchList(intptr_t observer, const WatchItem* items, int32_t count, int32_t mode) {
    auto change = std::make_shared<WatchChangePayload>();
    change->observer = observer;
    change->mode = mode;
    if (items)
        for (int32_t i = 0; i < count; ++i)
            change->items.emplace_back(fieldText(items[i].code, sizeof items[i].code), items[i].itemId);
    return post({kMsgWatchChange, 0, 0, change}) ? 0 : -1;
}

CSymbolArray* CTavroClient::GetWatchList(intptr_t observer) {
    auto list = subscriptions_.ObserverList(observer);
    std::lock_guard lock(listMutex_);
    observerList_ = std::move(list);
    return observerList_.get();
}

int CTavroClient::AsyncGetWatchList(int32_t kind, int32_t* outId) {
    if (!callback_.load())
        return -4;
    if (kind == 1) {
        CSymbolArray* merged = buildMergedList();
        if (outId)
            *outId = 0;
        raise(820, nullptr, merged);
        return 0;
    }
    if (!connected())
        return -4;
    auto msg = BuildWatchListRequest();
    if (outId)
        *outId = msg ? static_cast<int32_t>(msg->GetRequestId()) : 0;
    if (msg)
        send(msg.get());
    return 0;
}

int CTavroClient::AsyncGetRankList(const RankListInfo* info, int32_t* outId) {
    if (!info)
        return -51;
    RankListRequest req;
    req.observer = info->observer;
    req.text = fieldText(info->text, sizeof info->text);
    req.memberMode = info->memberMode;
    req.userId = fieldText(info->userId, sizeof info->userId);
    req.firstRange = info->firstRange;
    req.secondRange = info->secondRange;
    req.bondPriceType = info->bondPriceType;
    req.sortItemId = info->sortItemId;
    req.sortDirection = info->sortDirection;
    req.members = memberCodes(info->memberCount, info->members);
    PacketPtr msg;
    if (info->kind == 0)
        msg = BuildRankListRequest(req);
    else if (info->kind == 1)
        msg = BuildRankListTextRequest(req);
    if (!msg)
        return -2;
    if (outId)
        *outId = static_cast<int32_t>(msg->GetRequestId());
    std::shared_ptr<CPacketBuffer> packet(std::move(msg));
    return post({kMsgRankList, 0, 0, packet}) ? 0 : -2;
}

int CTavroClient::AsyncGetHisData(const HisDataInfo* info, int32_t* outId) {
    if (!info)
        return -51;
    auto h = std::make_shared<HistoryPayload>();
    h->info = *info;
    h->request = BuildHistoryRequest(*info);
    if (!h->request)
        return -2;
    if (outId)
        *outId = static_cast<int32_t>(h->request->GetRequestId());
    return post({kMsgHistory, 0, 0, h}) ? 0 : -2;
}

CDataTable* CTavroClient::SyncGetHisData(const HisDataInfo* info, int32_t timeoutMs) {
    if (!info || !connected())
        return nullptr;
    PacketPtr msg = BuildHistoryRequest(*info);
    if (!msg)
        return nullptr;
    const int64_t wait = timeoutMs <= 0 ? 8000 : std::min<int64_t>(timeoutMs, 60000);
    const uint32_t id = msg->GetRequestId();
    // Entered before the send, so an early answer cannot pass it by.
    if (!timers_->Enter(id))
        return nullptr;
    const int sent = send(msg.get());
    WaiterAnswer answer = timers_->Wait(id, sent > 0 ? wait : 0);
    if (!answer.object)
        return nullptr;
    auto* packet = static_cast<CDecodedPacket*>(answer.object);
    CDataTable* first = packet->tables.first;
    packet->tables = {};
    FreeDecoded(answer.object, answer.type);
    return first;
}

int CTavroClient::SendRawData(const void* data, int32_t length, uint8_t asIs) {
    if (!connected())
        return -4;
    if (asIs)
        return socket_->SendData(data, length);
    if (!data || length <= 0)
        return -1;
    auto msg = BuildRawDataMessage(data, length);
    if (!msg)
        return -1;
    return socket_->SendData(msg->GetData(), msg->GetLength());
}

int CTavroClient::ping() {
    if (!connected())
        return -5;
    const int64_t sendTime = static_cast<uint32_t>(steadyMs());
    auto msg = BuildPingMessage(sendTime, 32);
    if (!msg)
        return -10;
    uint64_t before;
    {
        std::lock_guard lock(pingMutex_);
        before = pingCount_;
    }
    send(msg.get());
    std::unique_lock lock(pingMutex_);
    if (!pinged_.wait_for(lock, std::chrono::milliseconds(options_.intervals.pingTimeoutMs),
                          [&] { return pingCount_ != before; }))
        return -1;
    return pingTime_.load();
}

int CTavroClient::GetStatus(int32_t code, void* inout) {
    switch (code) {
        case 9: {
            if (!connected() || !inout)
                return 0;
            const auto* r = static_cast<const Top8StatusRecord*>(inout);
            Top8Request req;
            req.hostObject = r->hostObject;
            req.sectorName = fieldText(r->sectorName, sizeof r->sectorName);
            req.userId = fieldText(r->userId, sizeof r->userId);
            req.memberMode = r->memberMode;
            req.members = memberCodes(r->memberCount, r->members);
            auto msg = BuildTop8Request(req);
            if (!msg)
                return 0;
            send(msg.get());
            return static_cast<int32_t>(msg->GetRequestId());
        }
        case 25:
            Resubscribe();
            return 0;
        case 26: {
            if (!connected())
                return 0;
            auto msg = BuildWatchListRequest();
            if (!msg)
                return 0;
            send(msg.get());
            return static_cast<int32_t>(msg->GetRequestId());
        }
        case 33: {
            if (!connected() || !inout)
                return 0;
            const auto* r = static_cast<const QuoteStatusRecord*>(inout);
            auto msg = BuildQuoteRequest(static_cast<const SymbolRecord*>(r->records), r->count);
            if (!msg)
                return 0;
            send(msg.get());
            return static_cast<int32_t>(msg->GetRequestId());
        }
        case 46: {
            if (!connected() || !inout)
                return 0;
            const auto* r = static_cast<const RangedRankStatusRecord*>(inout);
            RangedRankListRequest req;
            req.observer = r->observer;
            req.sectorName = fieldText(r->sectorName, sizeof r->sectorName);
            req.sortIndex = r->sortIndex;
            req.startTime = r->startTime;
            req.endTime = r->endTime;
            auto msg = BuildRangedRankListRequest(req);
            if (!msg)
                return 0;
            send(msg.get());
            return static_cast<int32_t>(msg->GetRequestId());
        }
        case 710: {
            if (!inout)
                return 0;
            // The frame's size comes from its packed length prefix.
            const auto* bytes = static_cast<const uint8_t*>(inout);
            uint64_t length = 0;
            size_t prefix = 0;
            for (; prefix < 5; ++prefix) {
                length = (length << 7) | (bytes[prefix] & 0x7F);
                if (bytes[prefix] & 0x80)
                    break;
            }
            if (prefix == 5 || length > static_cast<uint64_t>(kMaxMessageSize))
                return 0;
            const size_t size = prefix + 1 + static_cast<size_t>(length) + 1;
            int32_t type = -1;
            uint32_t requestId = 0;
            DecodeStatus status = DecodeStatus::bad;
            void* object = DecodeFrame(bytes, size, &type, &requestId, &status);
            if (!object)
                return 0;
            if (!callback_.load()) {
                FreeDecoded(object, type);
                return 0;
            }
            void* summary = BuildHostSummary(object, type, requestId);
            raise(type, summary, object);
            FreeHostSummary(summary, type);
            FreeDecoded(object, type);
            return 0;
        }
        case 720:
            return ping();
        case 801:
            if (inout)
                *static_cast<const char**>(inout) = kTavroVersionText;
            return 0;
        case 820:
            if (inout)
                *static_cast<CSymbolArray**>(inout) = buildMergedList();
            return 0;
        case 900:
            return connected() ? 1 : 0;
        case 901: {
            std::lock_guard lock(statusMutex_);
            serverText_ = connected() ? socket_->targetText() : std::string("Not Connected");
            if (inout)
                *static_cast<const char**>(inout) = serverText_.c_str();
            return 0;
        }
        case 902: {
            if (!connected())
                return 0;
            return static_cast<int32_t>((platform::systemClock().nowMs() - socket_->connectTime()) / 1000);
        }
        case 910:
        case 911:
            if (!connected())
                return 0;
            if (inout) {
                const uint64_t n = code == 910 ? socket_->bytesSent() : socket_->bytesReceived();
                std::memcpy(inout, &n, sizeof n);
            }
            return 1;
        default:
            return 0;
    }
}

}  // namespace tavro
