/*
 * Turns the host's calls, transport events and watchdog expiries into messages for one dispatch
 * thread, which decodes frames, changes subscriptions and connects. Two targets feed that thread:
 * control messages (connect, reconnect, heartbeat, lost link, end) overtake work (frames,
 * subscription changes, requests). Results go to the host through raise, mostly on that thread.
 * Initialize comes first, since it starts the thread that publishes both targets. SyncGetHisData,
 * ping and several status codes send from the caller's thread instead, and the first two sleep
 * there until the dispatch thread has decoded the answer.
 */
#include "tavro/client/TavroClient.h"

#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "tavro/DataArray.h"
#include "tavro/DecodedPacket.h"
#include "tavro/MessageDecoder.h"
#include "tavro/RequestBuilders.h"
#include "tavro/ServiceRecords.h"
#include "tavro/TavroLog.h"
#include "tavro/data/DataGlobals.h"
#include "tavro/data/LocalStore.h"
#include "tavro/transport/ProxyTunnel.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <system_error>

namespace tavro {
namespace {

// Monotonic, so a change of the wall clock does not disturb a measured round trip.
int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How long the dispatch thread sleeps when idle before it looks again (any
// message wakes it at once).
constexpr auto kIdleWait = std::chrono::hours(1);
// How long Initialize waits for the dispatch thread's targets.
constexpr auto kStartWait = std::chrono::seconds(25);

// The text ends at the first NUL or at the field's end, so a completely filled field needs no
// terminator.
std::string fieldText(const char* field, size_t capacity) {
    return platform::text::cp936ToUtf8(platform::text::untilNul(std::string_view(field, capacity)));
}

std::vector<std::string> memberCodes(int32_t count, const char* const* members) {
    std::vector<std::string> out;
    if (!members)
        return out;
    // Null members are skipped, so the result may be shorter than count; a count of 0 or less
    // gives an empty list.
    for (int32_t i = 0; i < count; ++i)
        if (members[i])
            out.push_back(platform::text::cp936ToUtf8(members[i]));
    return out;
}

// These two results get an event of their own, and connectNow stops trying on them.
bool isProxyFailure(int r) { return r == kProxyFailed || r == kProxyAuthFailed; }

}  // namespace

// Expects UTF-8 and accepts a bare name: "rates.ini" passes, while "..", "a/b" and "c:x" do not.
bool IsSafePushFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // Control characters (escape included) would reach logs and listings;
        // C1 controls arrive in UTF-8 as C2 80..9F.
        if (c < 0x20 || c == 0x7F || (c == 0xC2 && i + 1 < name.size() && (name[i + 1] & 0xE0) == 0x80))
            return false;
    }
    return name.find_first_of("/\\:") == std::string::npos;
}

CTavroClient::CTavroClient(ClientOptions options)
    : options_(std::move(options)), emptyList_(std::make_unique<CSymbolArray>()), serverText_("Not Connected") {
    // The timer thread runs from here on, but no timer is armed until a link has opened, and by
    // then socket_ exists.
    timers_ = std::make_unique<CClientTimerQueue>(options_.intervals, [this](ClientTimer t) { onTimer(t); });
}

CTavroClient::~CTavroClient() {
    // The library is unloading, and its host (whose code the callback is) may
    // be unloaded already: nothing is reported from here on.
    callback_ = nullptr;
    // The order of the three steps matters: the dispatch thread uses both timers_ and socket_
    // while it ends, and the heartbeat timer uses socket_, so each goes after its users.
    if (thread_.joinable()) {
        // Set by a message, which also wakes the loop from its idle wait. If the post fails, the
        // targets are gone already and the join just sees the thread out.
        postControl([this] { ending_ = true; });
        thread_.join();
    }
    timers_.reset();
    socket_.reset();  // closes the link and joins its threads
}

// ---- the dispatch thread -------------------------------------------------

template <class F>
bool CTavroClient::postControl(F handler) {
    platform::MsgTarget::Handle control;
    {
        // The handle is copied under the lock and used outside it, so post never runs with
        // handleMutex_ held.
        std::lock_guard lock(handleMutex_);
        control = controlTarget_;
    }
    // Counted before the post, because the message may run and count itself down before post
    // returns. A refused post takes the count back, and the handler then never runs.
    ++controlWaiting_;
    if (!control.post([this, handler = std::move(handler)]() mutable {
            --controlWaiting_;
            handler();
        })) {
        --controlWaiting_;
        return false;
    }
    wakeForControl();
    return true;
}

// Wakes the loop: waiting control messages run before the next work.
void CTavroClient::wakeForControl() {
    platform::MsgTarget::Handle work;
    {
        std::lock_guard lock(handleMutex_);
        work = workTarget_;
    }
    // Posted to the work target because the idle loop sleeps in work.pumpFor; a message on the
    // control target alone would not end that sleep.
    work.post([this] { runControlFirst(); });
}

// Lets waiting control messages run before the handler, so a connect or an end is not held up
// behind a burst of frames. Once ending_ is set, work still queued is passed over; true therefore
// means queued, not done.
template <class F>
bool CTavroClient::postWork(F handler) {
    platform::MsgTarget::Handle work;
    {
        std::lock_guard lock(handleMutex_);
        work = workTarget_;
    }
    return work.post([this, handler = std::move(handler)]() mutable {
        if (runControlFirst())
            handler();
    });
}

// False tells the caller that the thread is to end and that its work must not run. control_ is
// null outside the loop of run.
bool CTavroClient::runControlFirst() {
    if (control_ && controlWaiting_.load() > 0)
        control_->pump();
    return !ending_;
}

void CTavroClient::run(std::promise<void> ready) {
    {
        platform::MsgTarget control, work;
        // A handler that throws loses its message, never the thread.
        control.setExceptionHandler([](std::exception_ptr e) { LogException("dispatch thread", e); });
        work.setExceptionHandler([](std::exception_ptr e) { LogException("dispatch thread", e); });
        control_ = &control;
        {
            std::lock_guard lock(handleMutex_);
            controlTarget_ = control.handle();
            workTarget_ = work.handle();
        }
        // Initialize waits for this: the handles are in place, so posts made from now on find the
        // loop.
        ready.set_value();
        while (!ending_) {
            // The control target is pumped directly only when no work was found; otherwise the
            // wrapper made by postWork sees to it. The loop goes on to trim and sleep only when
            // both are empty.
            if (work.pump() > 0 || control.pump() > 0)
                continue;
            try {
                if (auto* store = GetLocalStoreManager())
                    store->Trim();
            } catch (...) {
                LogException("dispatch thread, trimming the local store", std::current_exception());
            }
            work.pumpFor(kIdleWait);
        }
        control_ = nullptr;
        // The targets go here, before the end is reported: a post after
        // event 519 fails.
    }
    // Called directly, as nothing can be posted any more. The raise after it does nothing when the
    // destructor has cleared callback_.
    disconnectNow();
    raise(TAVRO_EV_ENDED, nullptr, nullptr);
    threadRunning_ = false;
}

void CTavroClient::onTransport(TransportEvent event, int slot, int64_t length) {
    // May run on a thread other than the dispatch thread, so it touches no dispatch state itself
    // and only posts. Frames and drains are work and keep their order among subscription changes;
    // the other events are control messages and overtake them.
    switch (event) {
        case TransportEvent::Frame:
            postWork([this, slot, length] { handleFrame(slot, length); });
            break;
        case TransportEvent::Heartbeat:
            postControl([this] { gatedRearm(); });
            break;
        case TransportEvent::Reconnect:
            postControl([this] {
                const int r = reconnectNow();
                raise(r == 0              ? TAVRO_EV_RECONNECTED
                      : isProxyFailure(r) ? TAVRO_EV_PROXY_FAILED
                                          : TAVRO_EV_CONNECT_FAILED,
                      nullptr, nullptr);
            });
            break;
        case TransportEvent::LinkLost:
            postControl([this] {
                disconnectNow();
                raise(TAVRO_EV_LINK_LOST, nullptr, nullptr);
            });
            break;
        case TransportEvent::Drained:
            postWork([this] {
                // A continuation already posted carries the re-subscription on by itself; a second
                // one would send beside it.
                if (!resubscription_.scheduled)
                    continueResubscribe();
            });
            break;
    }
}

void CTavroClient::raise(int32_t code, void* p1, void* p2) {
    // Read once, so the test and the call see the same pointer even if the destructor clears it in
    // between. What p1 and p2 point to is the raiser's and is often freed right after the call.
    if (TavroEventCallback cb = callback_.load())
        cb(code, p1, p2);
}

// ---- connection ----------------------------------------------------------

int CTavroClient::connectNow(const CHQConnectSettings* settings) {
    if (!initialised_)
        return TAVRO_NOT_READY;
    if (!socket_)
        return TAVRO_NO_TRANSPORT;
    // Without new settings an open link is kept and counts as success; with settings the old link
    // is closed first, even if it works.
    if (socket_->connected() && !settings)
        return 0;
    if (settings) {
        disconnectNow();
        socket_->Configure(*settings, false);
    }
    socket_->RunLineTest();
    const size_t attempts = socket_->settings().servers.size();
    int r = kConnectFailed;
    // As many tries as there are configured servers: three servers allow up to three calls of
    // Open. An empty list makes no try and returns kConnectFailed.
    for (size_t i = 0; i < attempts; ++i) {
        r = socket_->Open();
        if (r == 0) {
            // Opened before the timers start, so the first message on the new link re-arms the
            // watchdog.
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
        return TAVRO_NO_TRANSPORT;
    // Also deletes the timers, so the watchdog cannot ask for another reconnect during this one.
    // They start again only after success.
    disconnectNow();
    int r = socket_->Reconnect();
    if (r == 0) {
        // The new link knows none of the subscriptions, so the registry's whole set is sent again.
        // connectNow does not do this.
        Resubscribe();
        gate_ = false;
        timers_->StartTimers();
    }
    return r;
}

void CTavroClient::disconnectNow() {
    if (!initialised_ || !socket_)
        return;
    // Deleted before the close, or the watchdog would take the closed link for a silent one and
    // reconnect it.
    timers_->DeleteTimers();
    socket_->Close();
}

int CTavroClient::send(const CPacketBuffer* packet) {
    // The result is -2 without a packet or a socket, else what SendData returns.
    // continueResubscribe takes anything but the packet's length as a lost link.
    if (!packet || !socket_)
        return -2;
    return socket_->SendData(packet->GetData(), packet->GetLength());
}

void CTavroClient::onTimer(ClientTimer t) {
    // Runs on the timer thread. The watchdog goes through onTransport because reconnecting belongs
    // to the dispatch thread; the heartbeat and the gate are handled on the spot.
    switch (t) {
        case kHeartbeatTimer:
            if (socket_)
                socket_->SendHeartbeat();
            break;
        case kWatchdogTimer:
            onTransport(TransportEvent::Reconnect, 0, 0);  // silence counts as a lost link
            break;
        case kGateTimer:
            gate_ = false;
            break;
        default:
            break;
    }
}

void CTavroClient::gatedRearm() {
    // Limits how often traffic re-arms the watchdog. With the default 2000 ms gate and 30000 ms
    // watchdog, the first message re-arms both and shuts the gate, and those of the next 2 seconds
    // return here until the gate timer opens it. The watchdog therefore expires 28 to 30 seconds
    // after the last message.
    if (gate_)
        return;
    timers_->RearmWatchdog();
    gate_ = true;
}

// ---- subscriptions ---------------------------------------------------------

void CTavroClient::applyChange(intptr_t observer, const SubscriptionChange& change) {
    if (!change.known.empty()) {
        // Posted, not raised here, so the host hears of these pairs after the subscribe message
        // below has gone out. The closure owns the array, which lasts until the callback returns.
        postWork([this, observer, known = GroupByCode(change.known)] {
            raise(TAVRO_EV_ALREADY_FLOWING, known.get(), reinterpret_cast<void*>(observer));
        });
    }
    if (change.added.empty() && change.removed.empty())
        return;
    // Reached only when pairs started or ended. A change that only finds known pairs alters who
    // holds them, not the merged list.
    mergedStale_ = true;
    auto added = GroupByCode(change.added);
    auto removed = GroupByCode(change.removed);

    // For each code that lost ids, the series the filter picks for those ids leave the history
    // registry. Codes without series are passed over.
    for (int32_t i = 0; i < removed->count; ++i) {
        const SymbolRecord& r = removed->records[i];
        const auto* entries = history_.Find(r.code);
        if (!entries)
            continue;
        CIntArray ids;
        ids.SetSize(r.idCount);
        for (int32_t k = 0; k < r.idCount; ++k)
            ids.items[k] = r.ids[k];
        // pairs only borrows the vector's storage, so its pointer is cleared after the filter has
        // run; picked is filled by the filter and freed by hand below.
        CPairList pairs, picked;
        std::vector<KindValuePair> all;
        for (const auto& [kind, value] : *entries)
            all.push_back({kind, value});
        pairs.items = all.data();
        pairs.count = static_cast<int32_t>(all.size());
        FilterItemPairs(ids, pairs, picked, true, false);
        pairs.items = nullptr;
        // A copy, because history_.Remove erases while it walks this set, and entries itself may
        // be gone afterwards.
        std::set<std::pair<int32_t, int32_t>> chosen;
        for (int32_t k = 0; k < picked.count; ++k) {
            chosen.insert({picked.items[k].kind, picked.items[k].value});
            // Kinds 3 and 10 leave the local store as well; the other kinds leave just the
            // registry.
            if (picked.items[k].kind == 3 || picked.items[k].kind == 10)
                if (auto* store = GetLocalStoreManager())
                    store->RemoveSeries(r.code, picked.items[k].kind, picked.items[k].value);
        }
        picked.Free();
        ids.Clear();
        history_.Remove(r.code, chosen);
    }
    // Comes after the removals, which could otherwise take out the series entered here when one
    // change both drops and adds ids of a code.
    for (int32_t i = 0; i < added->count; ++i) {
        const SymbolRecord& r = added->records[i];
        if (std::find(r.ids, r.ids + r.idCount, uint16_t{150}) != r.ids + r.idCount)
            history_.Enter(r.code, 8, 0);
    }
    // The result is not looked at: the registry already holds the change, so if the link is lost,
    // the re-subscription after the reconnect brings it to the server.
    if (auto msg = BuildSubscribeMessage(added->records, added->count, removed->records, removed->count))
        send(msg.get());
}

int CTavroClient::Resubscribe() {
    // Must run on the dispatch thread, which owns resubscription_. A result of 0 means nothing to
    // send or the sending begun, not that all pieces are out.
    if (!connected())
        return TAVRO_NOT_READY;
    if (subscriptions_.Empty())
        return 0;
    // The local store keeps exactly the stores of the subscribed codes.
    if (auto* store = GetLocalStoreManager())
        store->MarkSubscribed([this](std::string_view code) { return subscriptions_.IsSubscribed(code); });
    // From the start again: one under way (on this link or a lost one) is
    // replaced, its continuation serving this one.
    Resubscription& r = resubscription_;
    // scheduled is left as it is: if a continuation is still queued, it clears the flag itself
    // when it runs.
    r.active = true;
    r.opened = false;
    // Lets a continuation that runs after the link has changed see that it belongs to the old one.
    r.link = socket_->linkNumber();
    r.after.reset();
    continueResubscribe();
    return 0;
}

void CTavroClient::continueResubscribe() {
    Resubscription& r = resubscription_;
    if (!r.active)
        return;
    if (!connected() || socket_->linkNumber() != r.link) {
        r.active = false;  // a new link re-subscribes from the start
        return;
    }
    if (socket_->QueuedBytes() > 0)
        return;  // the socket holds bytes back: its drain resumes here
    // The clamp turns an option of 0 into 1, since a chunk without codes would read as the end of
    // the set.
    const auto chunk =
        subscriptions_.NextChunk(r.after, std::clamp(options_.resubscribeChunk, 1, kMaxSubscriptionRecords));
    // Nothing follows the last pair sent, so the re-subscription is complete.
    if (chunk->count == 0) {
        r.active = false;
        return;
    }
    // Message 25 tells the server to drop what it had; the rest are added.
    PacketPtr msg = r.opened ? BuildSubscribeMessage(chunk->records, chunk->count, nullptr, 0)
                             : BuildResubscribeMessage(chunk->records, chunk->count);
    if (!msg) {
        // Memory ran out: these codes wait for the next re-subscription.
        LogLine("re-subscription: a message of " + std::to_string(chunk->count) + " codes could not be built");
    } else if (send(msg.get()) != msg->GetLength()) {
        r.active = false;  // the link is lost: its reconnect re-subscribes
        return;
    } else {
        // Set only when the message went out whole. If the first one could not be built, the next
        // is again a message 25, so the server still drops its old set before pieces are added.
        r.opened = true;
    }
    // Other work runs between chunks; a socket that holds bytes back
    // reports its drain instead.
    if (!r.scheduled && socket_->QueuedBytes() == 0)
        r.scheduled = postWork([this] {
            // Cleared before going on, so that the call below may post the next continuation.
            resubscription_.scheduled = false;
            continueResubscribe();
        });
}

CSymbolArray* CTavroClient::buildMergedList() {
    // The flag is cleared before the registry is read, so a change arriving meanwhile sets it
    // again and the next call rebuilds. The returned pointer is good until such a rebuild; the
    // client keeps the ownership.
    std::lock_guard lock(listMutex_);
    if (mergedStale_.exchange(false) || !mergedList_)
        mergedList_ = subscriptions_.MergedList();
    return mergedList_.get();
}

void CTavroClient::feedHistory(void* summary, int32_t type) {
    auto* symbols = static_cast<CSymbolArray*>(summary);
    if (!symbols)
        return;
    // Feeds real-time records into stored history: for each code with entered series, the filter
    // picks those that the record's ids bear on, and the local store merges them.
    for (int32_t i = 0; i < symbols->count; ++i) {
        const SymbolRecord& r = symbols->records[i];
        const auto* entries = history_.Find(r.code);
        if (!entries || entries->empty())
            continue;
        // Counts only for kTypeQuotePush, as the call of MergeRealTime shows: ids 5 and 8 pass
        // true in a push and false in kTypeSubscribedQuotes.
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
        FilterItemPairs(ids, pairs, picked, false, type == kTypeQuotePush);
        pairs.items = nullptr;
        if (picked.count > 0)
            if (auto* store = GetLocalStoreManager())
                store->MergeRealTime(UpperCode(r.code), picked, type == kTypeQuotePush && volume);
        picked.Free();
        ids.Clear();
    }
}

// ---- received frames -------------------------------------------------------

void CTavroClient::handleFrame(int slot, int64_t length) {
    // The slot and length come with the event, so they are checked before they reach the ring.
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
    // A frame that gives no object is still passed on, since its arrival alone re-arms the
    // watchdog.
    void* object = DecodeFrame(frame.data(), frame.size(), &type, &requestId, &status);
    handleDecoded(object, type, requestId, status, false);
}

void CTavroClient::handleDecoded(void* object, int32_t type, uint32_t requestId, DecodeStatus status,
                                 bool callerThread) {
    // Freed however the handling ends (a host callback may throw).
    struct Freed {
        // A reference to the parameter, so the destructor sees the null that is set once a waiter
        // has taken the object.
        void*& object;
        int32_t type;
        ~Freed() { FreeDecoded(object, type); }
    } freed{object, type};
    if (type == kTypeHeartbeatReply || type == kTypeKeepAlive) {
        if (!callerThread)
            gatedRearm();
        return;
    }
    if (type == kTypeFilePush) {
        if (object)
            writeFilePush(object);
        return;
    }
    // Id 0 or a failed decode wakes no waiter. A table answer that is taken goes to the waiter
    // alone, while another kind of answer wakes its waiter empty and still goes to the host below.
    if (requestId != 0 && status == DecodeStatus::ok && !callerThread) {
        // A waiter that takes the object owns it; it is not touched here again.
        // Answers with data tables may be kept by a synchronous waiter.
        if (timers_->Offer(requestId, object, type, object && IsTableType(type)))
            object = nullptr;
    }
    if (object) {
        if (type == kTypeResponse) {
            auto* notice = static_cast<CCodeNotice*>(object);
            // On the stack, so the host can read it only during the callback.
            struct {
                int32_t code;
                void* record;
            } response{notice->b, notice};
            raise(TAVRO_EV_RESPONSE, &response, &notice->a);
        } else if (type == kTypePing) {
            auto* reply = static_cast<CPingReply*>(object);
            // Subtracted in 32 unsigned bits, which stays right when the counter wraps: sent at
            // 4294967290 and answered at 10 gives 16 ms. The time is stored before the count goes
            // up, because ping reads it as soon as the count has changed.
            pingTime_.exchange(
                static_cast<int32_t>(static_cast<uint32_t>(steadyMs()) - static_cast<uint32_t>(reply->sendTime)));
            {
                std::lock_guard lock(pingMutex_);
                ++pingCount_;
            }
            pinged_.notify_all();
        } else {
            // Stored before the host hears of the message, so the callback finds the local store
            // up to date.
            if (IsPacketType(type))  // what the local store keeps
                if (auto* store = GetLocalStoreManager())
                    store->StoreMessage(static_cast<const CDecodedPacket*>(object), type);
            // Destroyed before freed, so the summary goes while the object it was built from still
            // exists.
            const struct Summary {
                void* p;
                int32_t type;
                ~Summary() { FreeHostSummary(p, type); }
            } summary{BuildHostSummary(object, type, requestId), type};
            if (type == kTypeSubscribedQuotes || type == kTypeQuotePush)
                feedHistory(summary.p, type);
            uint32_t id = requestId;
            // The request id is announced first and the message follows under its own type number,
            // so a host can match an answer to its request.
            raise(TAVRO_EV_DATA, nullptr, &id);
            raise(type, summary.p, object);
        }
    }
    if (!callerThread)
        gatedRearm();
}

void CTavroClient::writeFilePush(const void* object) {
    const auto* file = static_cast<const CFileMessage*>(object);
    // Mode 1 with at least one record is written, under the first record's name; anything else is
    // ignored without a log line.
    if (file->mode != 1 || file->count < 1 || !file->records)
        return;
    const std::string name = fieldText(file->records[0].fileName, sizeof file->records[0].fileName);
    if (!IsSafePushFileName(name)) {
        LogLine("file push refused: a name that is no bare file name");
        return;
    }
    // Nothing authenticates the sender, so a pushed file never lands where
    // the program looks for what it trusts: it goes to a folder of its own,
    // which only the ordinary settings look-up consults (trust anchors and
    // the servers the logins go to are read past it).
    const std::filesystem::path dir = platform::paths::pushedDir();
    std::error_code ec;
    // The error code is not looked at: if the folder is missing, the open below fails and is
    // logged.
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path target = dir / name;
    // The content goes to the ".part" name first and takes its real name when complete, so a
    // reader never finds half a file under the target name.
    const std::filesystem::path temp = dir / (name + ".part");
    // Made afresh, never through a link planted there: a stale one is
    // removed (unlink never follows it) and the create tried once more.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST) {
        ::unlink(temp.c_str());
        fd = ::open(temp.c_str(), flags, 0600);
    }
    if (fd < 0) {
        LogLine("file push of " + name + " failed: " + std::strerror(errno));
        return;
    }
    bool written = true;
    const auto* bytes = static_cast<const uint8_t*>(file->content);
    // A null content or a length of 0 or less gives an empty file, not an error.
    size_t left = file->content && file->contentLength > 0 ? static_cast<size_t>(file->contentLength) : 0;
    while (left > 0) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd, bytes, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            written = false;
            break;
        }
        bytes += n;
        left -= static_cast<size_t>(n);
    }
    // close stands first so that it runs even after a failed write; an error it reports counts as
    // a failed write too.
    written = ::close(fd) == 0 && written;
    // rename replaces the name itself, a link there included, never its target.
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
        LogLine("file push of " + name + " failed: " + std::strerror(errno));
        ::unlink(temp.c_str());
    }
}

// ---- exports -----------------------------------------------------------------

int CTavroClient::Initialize(TavroEventCallback callback, const ConnectInfo* info) {
    std::lock_guard lock(initMutex_);
    // A null callback asks for the end. The thread is told to stop but not waited for; event
    // TAVRO_EV_ENDED reports when it has. The result is TAVRO_OK even if no thread runs.
    if (!callback) {
        postControl([this] { ending_ = true; });
        return TAVRO_OK;
    }
    // initialised_ is never cleared, so a client starts once: a second Initialize fails, also
    // after the thread has ended.
    if (initialised_)
        return TAVRO_POST_FAILED;
    try {
        if (!socket_) {
            socket_ = std::make_unique<CHQSocket>(options_.transport);
            socket_->SetFrameRing(&ring_);
            socket_->SetDispatchTarget(
                [this](TransportEvent event, int slot, int64_t length) { onTransport(event, slot, length); });
        } else {
            // An earlier Initialize failed after making the socket; it is closed and used again.
            socket_->Close();
        }
    } catch (...) {
        LogException("Initialize", std::current_exception());
        return TAVRO_NO_TRANSPORT;
    }
    if (info)
        socket_->Configure(CHQConnectSettings::InitFromConnectInfo(*info), false);
    std::promise<void> ready;
    // Taken before the promise moves into the thread.
    std::future<void> started = ready.get_future();
    try {
        // Set before the thread starts, because run clears it at its end; the other order could
        // leave it true for a thread already finished.
        threadRunning_ = true;
        thread_ = std::thread(&CTavroClient::run, this, std::move(ready));
    } catch (...) {
        threadRunning_ = false;
        LogException("Initialize", std::current_exception());
        return TAVRO_POST_FAILED;
    }
    if (started.wait_for(kStartWait) != std::future_status::ready) {
        initialised_ = true;  // the thread exists: never a second one
        return TAVRO_POST_FAILED;
    }
    // Set only once the thread is known to run. After a start that timed out it stays null and
    // raise does nothing.
    callback_ = callback;
    initialised_ = true;
    return TAVRO_OK;
}

int CTavroClient::Connect(const ConnectInfo* info) {
    std::unique_ptr<CHQConnectSettings> settings;
    // Read here, on the caller's thread, so the host's record need not outlive the call.
    if (info)
        settings = std::make_unique<CHQConnectSettings>(CHQConnectSettings::InitFromConnectInfo(*info));
    // TAVRO_OK means queued: whether the connection came about is told by the event raised here.
    return postControl([this, settings = std::move(settings)] {
        const int r = connectNow(settings.get());
        raise(r == 0              ? TAVRO_EV_CONNECTED
              : isProxyFailure(r) ? TAVRO_EV_PROXY_FAILED
                                  : TAVRO_EV_CONNECT_FAILED,
              nullptr, nullptr);
    })
               ? TAVRO_OK
               : TAVRO_POST_FAILED;
}

int CTavroClient::Disconnect() {
    // Done on the caller's thread and not posted, so Close has returned when the host goes on,
    // ahead of messages still waiting. This path raises no event.
    if (initialised_ && socket_) {
        timers_->DeleteTimers();
        socket_->Close();
    }
    return TAVRO_OK;
}

int CTavroClient::Register(intptr_t observer, intptr_t parameter) {
    // Work like SetWatchList and UnRegister, so the three run in the order the host posted them.
    return postWork([this, observer, parameter] { subscriptions_.Register(observer, parameter); }) ? TAVRO_OK
                                                                                                   : TAVRO_POST_FAILED;
}

int CTavroClient::UnRegister(intptr_t observer) {
    return postWork([this, observer] {
        SubscriptionChange change;
        {
            // The observer's watch-list answer goes with it.
            std::lock_guard lock(listMutex_);
            // listMutex_ covers the test and both erasures, as GetWatchList holds it from its own
            // test to its store. Otherwise that call could put back an answer for an observer just
            // removed.
            if (!subscriptions_.IsRegistered(observer))
                return;
            change = subscriptions_.Unregister(observer);
            observerLists_.erase(observer);
        }
        // Outside the lock, since it builds and sends messages.
        applyChange(observer, change);
    })
               ? TAVRO_OK
               : TAVRO_POST_FAILED;
}

int CTavroClient::SetWatchList(intptr_t observer, const WatchItem* items, int32_t count, int32_t mode) {
    std::vector<SubscriptionPair> pairs;
    // No items leave the list empty, which in the replacing mode clears the observer's
    // subscriptions.
    if (items && count > 0) {
        pairs.reserve(static_cast<std::size_t>(count));
        // Each code's fields come one after another: its text is read once.
        for (int32_t i = 0; i < count; ++i) {
            // Compares the whole field, bytes after the NUL included; a difference there only
            // means the text is converted again. Rows (A,1) (A,2) (B,1) convert two texts.
            const bool sameCode = i > 0 && std::memcmp(items[i].code, items[i - 1].code, sizeof items[i].code) == 0;
            pairs.emplace_back(sameCode ? pairs.back().first : fieldText(items[i].code, sizeof items[i].code),
                               items[i].itemId);
        }
    }
    return postWork([this, observer, mode, pairs = std::move(pairs)] {
        applyChange(observer, subscriptions_.Change(observer, pairs, mode));
    })
               ? TAVRO_OK
               : TAVRO_POST_FAILED;
}

CSymbolArray* CTavroClient::GetWatchList(intptr_t observer) {
    std::lock_guard lock(listMutex_);
    // Only registered observers keep an answer, so unknown ids cannot pile
    // answers up.
    if (!subscriptions_.IsRegistered(observer))
        return emptyList_.get();
    auto& answer = observerLists_[observer];
    // Frees the previous answer, so the host's pointer is good until its next call for this
    // observer or until UnRegister takes effect.
    answer = subscriptions_.ObserverList(observer);
    return answer.get();
}

int CTavroClient::AsyncGetWatchList(int32_t kind, int32_t* outId) {
    if (!callback_.load())
        return TAVRO_NOT_READY;
    // Kind 1 is answered from the registry, on the caller's thread and before the call returns,
    // with id 0. Other kinds ask the server and need a link.
    if (kind == 1) {
        CSymbolArray* merged = buildMergedList();
        if (outId)
            *outId = 0;
        raise(TAVRO_EV_MERGED_LIST, nullptr, merged);
        return TAVRO_OK;
    }
    if (!connected())
        return TAVRO_NOT_READY;
    auto msg = BuildWatchListRequest();
    // Written before the send, so the id is in place when the answer arrives. It is 0 when no
    // message could be built, although the call still returns TAVRO_OK.
    if (outId)
        *outId = msg ? static_cast<int32_t>(msg->GetRequestId()) : 0;
    if (msg)
        send(msg.get());
    return TAVRO_OK;
}

int CTavroClient::AsyncGetRankList(const RankListInfo* info, int32_t* outId) {
    if (!info)
        return TAVRO_NIL_RECORD;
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
    // A kind other than 0 or 1 leaves msg null and ends as TAVRO_BUILD_FAILED.
    if (info->kind == 0)
        msg = BuildRankListRequest(req);
    else if (info->kind == 1)
        msg = BuildRankListTextRequest(req);
    if (!msg)
        return TAVRO_BUILD_FAILED;
    if (outId)
        *outId = static_cast<int32_t>(msg->GetRequestId());
    return postWork([this, packet = std::move(msg)] {
        // Tested when the message runs, not when it is asked for: without a link the request is
        // dropped, though the host already has its id.
        if (connected())
            send(packet.get());
    })
               ? TAVRO_OK
               : TAVRO_BUILD_FAILED;
}

int CTavroClient::AsyncGetHisData(const HisDataInfo* info, int32_t* outId) {
    if (!info)
        return TAVRO_NIL_RECORD;
    PacketPtr request = BuildHistoryRequest(*info);
    if (!request)
        return TAVRO_BUILD_FAILED;
    if (outId)
        *outId = static_cast<int32_t>(request->GetRequestId());
    // The record is copied into the closure, because the host's own may be gone by the time it
    // runs.
    return postWork([this, info = *info, request = std::move(request)] {
        const std::string code = UpperCode(fieldText(info.code, sizeof info.code));
        // The series is keyed by start for kind 7 and by period otherwise: kind 7 with start 20
        // enters (7, 20), kind 3 with period 5 enters (3, 5). It is entered before the request
        // goes out, and without a link as well.
        history_.Enter(code, info.hisKind, info.hisKind == 7 ? info.start : info.period);
        if (connected())
            send(request.get());
    })
               ? TAVRO_OK
               : TAVRO_BUILD_FAILED;
}

CDataTable* CTavroClient::SyncGetHisData(const HisDataInfo* info, int32_t timeoutMs) {
    // Must not be called on the dispatch thread, for instance from the host's callback: that
    // thread delivers the answer, so the wait would run out.
    if (!info || !connected())
        return nullptr;
    PacketPtr msg = BuildHistoryRequest(*info);
    if (!msg)
        return nullptr;
    // 0 or less means 8000 ms, 500 stays 500, and 90000 is cut to 60000.
    const int64_t wait = timeoutMs <= 0 ? 8000 : std::min<int64_t>(timeoutMs, 60000);
    const uint32_t id = msg->GetRequestId();
    // Entered before the send, so an early answer cannot pass it by.
    if (!timers_->Enter(id))
        return nullptr;
    const int sent = send(msg.get());
    // Called even after a failed send, with no waiting time, because Wait is what removes the
    // entry made above.
    WaiterAnswer answer = timers_->Wait(id, sent > 0 ? wait : 0);
    if (!answer.object)
        return nullptr;
    // The cast holds because handleDecoded lets waiters keep nothing but table types.
    auto* packet = static_cast<CDecodedPacket*>(answer.object);
    CDataTable* first = packet->tables.first;
    // Cleared so that FreeDecoded does not free the table that now belongs to the caller.
    packet->tables = {};
    FreeDecoded(answer.object, answer.type);
    return first;
}

int CTavroClient::SendRawData(const void* data, int32_t length, uint8_t asIs) {
    if (!connected())
        return TAVRO_NOT_READY;
    // With asIs the bytes go to the socket as they stand; otherwise they are checked and wrapped
    // in a message. Either way the result of a send is SendData's own, not TAVRO_OK.
    if (asIs)
        return socket_->SendData(data, length);
    if (!data || length <= 0)
        return TAVRO_POST_FAILED;
    auto msg = BuildRawDataMessage(data, length);
    if (!msg)
        return TAVRO_POST_FAILED;
    return socket_->SendData(msg->GetData(), msg->GetLength());
}

int CTavroClient::ping() {
    if (!connected())
        return TAVRO_PING_NOT_CONNECTED;
    // Cut to 32 bits, matching the 32-bit subtraction made when the reply arrives.
    const int64_t sendTime = static_cast<uint32_t>(steadyMs());
    auto msg = BuildPingMessage(sendTime, 32);
    if (!msg)
        return TAVRO_PING_BUILD_FAILED;
    uint64_t before;
    {
        std::lock_guard lock(pingMutex_);
        // Read before the send: a reply that comes before the wait begins has already changed the
        // count, so the wait ends at once.
        before = pingCount_;
    }
    send(msg.get());
    std::unique_lock lock(pingMutex_);
    // Woken by the dispatch thread, so a ping from the host's callback would time out.
    if (!pinged_.wait_for(lock, std::chrono::milliseconds(options_.intervals.pingTimeoutMs),
                          [&] { return pingCount_ != before; }))
        return -1;  // no answer in time
    return pingTime_.load();
}

int CTavroClient::GetStatus(int32_t code, void* inout) {
    // What the result and inout mean depends on the code: a request id, a flag, a time or just 0.
    // An unknown code gives 0.
    switch (code) {
        case TAVRO_STATUS_TOP8: {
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
            // The id that comes back with the answer in TAVRO_EV_DATA; 0 stands for nothing sent.
            return static_cast<int32_t>(msg->GetRequestId());
        }
        case TAVRO_STATUS_RESUBSCRIBE:
            // On the dispatch thread, which owns the re-subscription, after
            // the changes asked before.
            postWork([this] { Resubscribe(); });
            return 0;
        case TAVRO_STATUS_WATCH_LIST: {
            if (!connected())
                return 0;
            auto msg = BuildWatchListRequest();
            if (!msg)
                return 0;
            send(msg.get());
            return static_cast<int32_t>(msg->GetRequestId());
        }
        case TAVRO_STATUS_QUOTE: {
            if (!connected() || !inout)
                return 0;
            const auto* r = static_cast<const QuoteStatusRecord*>(inout);
            // records is untyped in the host's structure and must point to count SymbolRecord
            // entries.
            auto msg = BuildQuoteRequest(static_cast<const SymbolRecord*>(r->records), r->count);
            if (!msg)
                return 0;
            send(msg.get());
            return static_cast<int32_t>(msg->GetRequestId());
        }
        case TAVRO_STATUS_RANGED_RANK: {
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
        case TAVRO_STATUS_DECODE: {
            if (!inout)
                return 0;
            // The frame's size comes from its packed length prefix.
            const auto* bytes = static_cast<const uint8_t*>(inout);
            uint64_t length = 0;
            size_t prefix = 0;
            // Seven bits a byte, high part first, and the high bit marks the last byte. Bytes 01
            // 85 give 1 * 128 + 5 = 133 with prefix 1, so the size is 2 + 133 + 1 = 136. The host
            // must pass the whole frame, as its buffer's size is not known here.
            for (; prefix < 5; ++prefix) {
                length = (length << 7) | (bytes[prefix] & 0x7F);
                if (bytes[prefix] & 0x80)
                    break;
            }
            // Five bytes without an end mark, or too large a length, are turned away before the
            // size is worked out.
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
            // Decoded and raised on the caller's thread: this path feeds no local store, wakes no
            // waiter and leaves the watchdog alone.
            void* summary = BuildHostSummary(object, type, requestId);
            raise(type, summary, object);
            FreeHostSummary(summary, type);
            FreeDecoded(object, type);
            return 0;
        }
        case TAVRO_STATUS_PING:
            return ping();
        case TAVRO_STATUS_VERSION:
            if (inout)
                *static_cast<const char**>(inout) = kTavroVersionText;
            return 0;
        case TAVRO_STATUS_MERGED_LIST:
            if (inout)
                *static_cast<CSymbolArray**>(inout) = buildMergedList();
            return 0;
        case TAVRO_STATUS_CONNECTED:
            return connected() ? 1 : 0;
        case TAVRO_STATUS_SERVER: {
            std::lock_guard lock(statusMutex_);
            // Kept in a member so that the pointer handed out outlives the call; the next query of
            // this code may change the text behind it.
            serverText_ = connected() ? socket_->targetText() : std::string("Not Connected");
            if (inout)
                *static_cast<const char**>(inout) = serverText_.c_str();
            return 0;
        }
        case TAVRO_STATUS_CONNECTED_SECONDS: {
            if (!connected())
                return 0;
            // Whole seconds, cut and not rounded: 12999 ms gives 12.
            return static_cast<int32_t>((platform::systemClock().nowMs() - socket_->connectTime()) / 1000);
        }
        case TAVRO_STATUS_BYTES_SENT:
        case TAVRO_STATUS_BYTES_RECEIVED:
            if (!connected())
                return 0;
            if (inout) {
                const uint64_t n = code == TAVRO_STATUS_BYTES_SENT ? socket_->bytesSent() : socket_->bytesReceived();
                // Copied bytewise, so the host's buffer needs eight bytes but no particular
                // alignment. The result 1 says it was a connected reading, even when inout is
                // null.
                std::memcpy(inout, &n, sizeof n);
            }
            return 1;
        default:
            return 0;
    }
}

}  // namespace tavro
