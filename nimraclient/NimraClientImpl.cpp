/*
 * Keeps one enciphered connection to a server and moves messages over it on the client's own
 * threads. A request is numbered, enciphered and queued by its caller, and the send thread writes
 * it out. A receive thread per link opens incoming frames and either wakes the caller waiting for
 * that serial or passes the message to a worker, which calls the listeners. Socket failures go to
 * the supervisor thread, which closes the link, raises the events and reconnects. Links are opened
 * and closed under a ConnectTurn, and connection events are collected there and raised after it
 * ends. Where locks nest, post_ is taken before link_, waits_ or sendQueue_.
 */
#include "nimraclient/NimraClientImpl.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "nimraclient/NimraCipher.h"
#include "nimraclient/NimraProtocol.h"
#include "nimraclient/NimraProxy.h"
#include "nimraclient/NimraSubscriber.h"
#include "outside/NimraAlgorithm/NimraAlgorithm.h"
#include "platform/net/TcpSocket.h"
#include "platform/paths/Paths.h"

namespace nimra {
namespace {

using msgframe::TBaseNimraMessage;

// Wall-clock time, for the moments that are shown to the host as dates.
int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Monotonic time for measuring intervals: setting the system clock does not disturb heartbeats or
// the NetTest result.
int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Days since 1899-12-30 in the servers' zone (UTC+8); 0 for never.
double toDateTime(int64_t ms) {
    if (ms == 0)
        return 0;
    // 25569 is the day number of 1970-01-01. For ms = 57600000 (16:00 UTC) the sum is 25569 +
    // (57600000 + 28800000) / 86400000 = 25570, midnight of the next day in UTC+8.
    return 25569.0 + (static_cast<double>(ms) + 8.0 * 3600000.0) / 86400000.0;
}

// Splits at commas and semicolons, trims blanks and tabs and drops empty entries: "a, b;;c" gives
// a, b and c. The comma added to the list flushes the last entry.
std::vector<std::string> splitAddresses(const std::string& list) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : list + ",") {
        if (c == ',' || c == ';') {
            const auto b = cur.find_first_not_of(" \t");
            if (b != std::string::npos)
                out.push_back(cur.substr(b, cur.find_last_not_of(" \t") - b + 1));
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    return out;
}

// The comparison is exact, so an empty or differently written version means a direct connection
// even with the proxy enabled.
bool isDirect(const std::string& version) {
    return version != "Socks4" && version != "Socks4A" && version != "Socks5" && version != "Http";
}

// A received message as the host gets it: its body is already open, so it
// carries the stateless expander but never the link's cipher or key, whose
// counters belong to the client's own threads.
void handOver(TBaseNimraMessage& msg) {
    msg.SetCompressFunc(msg.CompressorId() == 1 ? ZlibCompressFunction() : msgframe::TCompressFunction());
    msg.SetEncodeFunc({});
    msg.SetEncoderKey({});
}

}  // namespace

// One connection attempt and its state. Each attempt makes a new Link, so the counters restart at
// zero together with a new key. The client, the receive thread and the queued frames share
// ownership, which keeps the socket alive until the last of them lets go.
struct TNimraClient::Link {
    platform::net::TcpSocket socket;  // sends under its own lock
    std::string address;
    mutable platform::Guarded<std::string> key;  // set once, after the key agreement
    std::string Key() const { return *key.lock(); }
    std::shared_ptr<TLinkCipherState> cipher = std::make_shared<TLinkCipherState>();
    // closeLink must join or detach this before the Link goes, since destroying a joinable
    // std::thread ends the process.
    std::thread receiver;
    // Goes from false to true once and is not reset; a repaired connection is a new Link.
    std::atomic<bool> broken{false};
};

// A processing thread and its queue of received messages.
struct TNimraClient::Worker {
    struct Item {
        std::unique_ptr<TBaseNimraMessage> msg;
        // Chooses the delivery: true for deliverSubInfo, false for deliverToListeners.
        bool subInfo = false;
    };
    platform::Guarded<std::deque<Item>> queue;
    std::thread thread;
};

TNimraClient::TNimraClient(int32_t ACount, TNimraClientSettings settings)
    : settings_(std::move(settings)),
      reconnectIntervalMs_(settings_.reconnectIntervalMs),
      reconnectRounds_(settings_.reconnectRounds) {
    {
        auto o = options_.lock();
        o->compressorEnabled[1] = true;
        o->encoderEnabled[1] = true;
    }
    // A count outside 1 to 256 is replaced by 8, so 0 and 300 both give eight workers. dispatch
    // divides by the number of workers, which therefore must not be zero.
    const int32_t count = ACount >= 1 && ACount <= 256 ? ACount : 8;
    for (int32_t i = 0; i < count; ++i)
        workers_.push_back(std::make_unique<Worker>());
    // The list is complete before a thread starts and does not change afterwards, so dispatch
    // reads it without a lock.
    for (auto& w : workers_) {
        Worker* p = w.get();
        p->thread = std::thread([this, p] { workerLoop(*p); });
    }
    sendThread_ = std::thread([this] { sendLoop(); });
    supervisorThread_ = std::thread([this] { supervisorLoop(); });
    subscriptionThread_ = std::thread([this] { subscriptionLoop(); });
}

TNimraClient::~TNimraClient() { Free(); }

// --- settings ---------------------------------------------------------------

#define NIMRA_GETSET(Type, Name, field)                               \
    Type TNimraClient::Get##Name() { return options_.lock()->field; } \
    void TNimraClient::Set##Name(Type Value) { options_.lock()->field = Value; }
// The getters return a copy, because a reference would outlive the lock that guards the field.
#define NIMRA_GETSET_TEXT(Name, field)                                       \
    std::string TNimraClient::Get##Name() { return options_.lock()->field; } \
    void TNimraClient::Set##Name(const std::string& Value) { options_.lock()->field = Value; }

// A new value does not touch the open link: connectLocked and openLink copy the options when they
// start.
NIMRA_GETSET_TEXT(NimraAddress, address)
NIMRA_GETSET(std::uint16_t, NimraPort, port)
NIMRA_GETSET(bool, SingleLink, singleLink)
NIMRA_GETSET(std::int32_t, Reserved, reserved)
NIMRA_GETSET(bool, ProxyEnabled, proxyEnabled)
NIMRA_GETSET_TEXT(ProxyVersion, proxyVersion)
NIMRA_GETSET_TEXT(ProxyServer, proxyServer)
NIMRA_GETSET(std::uint16_t, ProxyPort, proxyPort)

std::string TNimraClient::GetConnectedAddress() { return options_.lock()->connectedAddress; }

void TNimraClient::SetSessionId(const std::string& Value) { options_.lock()->sessionId = Value; }

// After a login this is the server's number as text, for example "1042"; before the first one it
// is the name that was set. The number stays after a disconnect.
std::string TNimraClient::GetUserID() {
    const auto o = options_.lock();
    return o->userId ? std::to_string(o->userId) : o->userName;
}

void TNimraClient::SetUserID(const std::string& Value) { options_.lock()->userName = Value; }

// True from an accepted login until closeLink, so a link still in its key agreement does not count
// as connected.
bool TNimraClient::GetConnected() { return loggedIn_; }

void TNimraClient::SetAuthDomain(const std::string& Value) { options_.lock()->authDomain = Value; }

void TNimraClient::SetAuthUserName(const std::string& Value) { options_.lock()->authUser = Value; }

void TNimraClient::SetAuthPassword(const std::string& Value) { options_.lock()->authPassword = Value; }

bool TNimraClient::GetAutoReConnect() { return autoReconnect_; }

void TNimraClient::SetAutoReConnect(bool Value) { autoReconnect_ = Value; }

// Kept in milliseconds and reported in whole seconds, so a setting of 1500 ms reads as 1.
std::int32_t TNimraClient::GetReconnectInterval() { return reconnectIntervalMs_ / 1000; }

void TNimraClient::SetReconnectInterval(std::int32_t Seconds) { reconnectIntervalMs_ = std::max(Seconds, 0) * 1000; }

std::int32_t TNimraClient::GetReconnectRounds() { return reconnectRounds_; }

// At least one round, so that the reconnect loop makes an attempt before it reports failure.
void TNimraClient::SetReconnectRounds(std::int32_t Value) { reconnectRounds_ = std::max(Value, 1); }

double TNimraClient::GetConnectTime() { return toDateTime(connectTimeMs_); }

double TNimraClient::GetLastReceiveTime() { return toDateTime(lastReceiveMs_); }

double TNimraClient::GetLastSendTime() { return toDateTime(lastSendMs_); }

// The range test comes first and keeps a bad index away from the array; index 0, which stands for
// no compressor, reports false.
bool TNimraClient::GetCompressorEnabled(std::int32_t Index) {
    return Index >= 1 && Index <= 15 && options_.lock()->compressorEnabled[Index];
}

void TNimraClient::SetCompressorEnabled(std::int32_t Index, bool Value) {
    if (Index == 1)  // the only compressor there is
        options_.lock()->compressorEnabled[Index] = Value;
}

bool TNimraClient::GetEncoderEnabled(std::int32_t Index) {
    return Index >= 1 && Index <= 15 && options_.lock()->encoderEnabled[Index];
}

void TNimraClient::SetEncoderEnabled(std::int32_t, bool) {
    // Encoder 1 carries every frame after the key agreement; it cannot be
    // switched off, and there is no other.
}

// Returns the raw key bytes; empty for another index, without a link, or before the key agreement
// has finished.
std::string TNimraClient::GetNegotiatedKey(std::int32_t Index) {
    if (Index != 1)
        return {};
    const std::shared_ptr<Link> link = currentLink();
    return link ? link->Key() : std::string();
}

// The returned copy keeps the Link alive even if closeLink takes it out of link_ right afterwards.
std::shared_ptr<TNimraClient::Link> TNimraClient::currentLink() { return *link_.lock(); }

// --- events -----------------------------------------------------------------

#define NIMRA_EVENT(Type, Name, field)                               \
    Type TNimraClient::Get##Name() { return events_.lock()->field; } \
    void TNimraClient::Set##Name(Type Value) { events_.lock()->field = std::move(Value); }

// A getter hands out a copy of the handler, so it is called without the events lock and may itself
// replace handlers.
NIMRA_EVENT(TNimraNotifyEvent, OnConnect, onConnect)
NIMRA_EVENT(TNimraNotifyEvent, OnDisConnect, onDisConnect)
NIMRA_EVENT(TNimraSocketErrorEvent, OnSocketError, onSocketError)
NIMRA_EVENT(TNimraAutoReConnectedEvent, OnAutoReConnected, onAutoReConnected)
NIMRA_EVENT(TNimraAutoReConnectFailedEvent, OnAutoReConnectFailed, onAutoReConnectFailed)
NIMRA_EVENT(TNimraSubInfoAvailableEvent, OnSubInfoAvailable, onSubInfoAvailable)

void TNimraClient::fire(std::vector<std::function<void()>>& events) {
    // Callers run this after giving up their ConnectTurn, so a handler can call Connect or
    // Disconnect without waiting on its own thread's turn.
    for (auto& e : events) {
        try {
            e();
        } catch (...) {
            // A handler's failure must not stop the client's thread.
        }
    }
    // Leaves the list empty so the caller can reuse it, as reconnectLoop does after the host
    // rejects a link.
    events.clear();
}

// --- connecting -------------------------------------------------------------

std::string TNimraClient::serverPublicKey() {
    // An absolute path is taken as it stands, a relative one is looked up among the trusted
    // configuration files. If no key results, connectLocked fails each address with
    // neServerNotAuthenticated.
    std::filesystem::path path(settings_.serverKeyFile);
    if (!path.is_absolute()) {
        auto found = platform::paths::findTrustedEtcFile(settings_.serverKeyFile);
        if (!found)
            return {};
        path = *found;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream pem;
    pem << in.rdbuf();
    std::string key;
    NimraAlgorithm::ed25519PublicKeyFromPem(pem.str(), key);
    return key;
}

bool TNimraClient::openLink(const std::string& address, int32_t& error) {
    uint16_t port, proxyPort;
    bool proxy;
    std::string version, proxyServer, user, password;
    {
        // Copied out so that the options lock is not held while the connection is made, which can
        // last as long as the timeout.
        const auto o = options_.lock();
        port = o->port;
        proxy = o->proxyEnabled && !isDirect(o->proxyVersion);
        version = o->proxyVersion;
        proxyServer = o->proxyServer;
        proxyPort = o->proxyPort;
        user = o->authUser;
        password = o->authPassword;
    }
    auto link = std::make_shared<Link>();
    link->address = address;
    const auto timeout = std::chrono::milliseconds(settings_.connectTimeoutMs);
    error =
        proxy ? link->socket.connect(proxyServer, proxyPort, timeout) : link->socket.connect(address, port, timeout);
    // With a proxy the socket has reached only the proxy so far; the tunnel request names the real
    // address and port.
    if (error == 0 && proxy)
        error = OpenProxyTunnel(link->socket, version, address, port, user, password, settings_.connectTimeoutMs);
    if (error != 0)
        return false;
    *link_.lock() = link;
    // Starts the silence measurement afresh; the time left from an earlier link could make the
    // supervisor give up the new one at once.
    lastReceiveMs_ = nowMs();
    // The thread must run before the key agreement, because it delivers the server's answer. Its
    // copy of the pointer keeps the Link alive while it reads.
    link->receiver = std::thread([this, link] { receiveLoop(link); });
    return true;
}

// Tries the addresses in order until one completes connection, key agreement and login. The turn
// parameter makes the caller hold connectMutex_; the events are filled here and raised by the
// caller after releasing it.
bool TNimraClient::connectLocked(const ConnectTurn& turn, std::vector<std::function<void()>>& events) {
    closeLink(turn, events, 0);
    std::string addresses, userName, sessionId;
    bool singleLink;
    {
        const auto o = options_.lock();
        addresses = o->address;
        userName = o->userName;
        sessionId = o->sessionId;
        singleLink = o->singleLink;
    }
    const std::string pinned = serverPublicKey();
    int32_t error = 0;
    for (const std::string& address : splitAddresses(addresses)) {
        // Lets Free end a long address list early.
        if (stopping_)
            break;
        if (!openLink(address, error)) {
            if (error) {
                const int32_t code = error;
                events.push_back([this, code] {
                    int32_t c = code;
                    if (auto h = GetOnSocketError())
                        h(this, c);
                });
            }
            continue;
        }
        // Key agreement: fresh ephemeral keys, the server's answer signed by
        // its pinned long-term key.
        TKeyAgreementRequest ka;
        ka.MakeEmptyRequest();
        std::string priv;
        std::unique_ptr<TBaseNimraMessage> answer;
        // The failure reported if a step up to the key derivation goes wrong; it changes to
        // neLoginRefused once the server has proved itself.
        int32_t fault = neServerNotAuthenticated;
        // The last argument marks the request as internal, which lets it pass enqueue although
        // nobody is logged in yet.
        bool ok = NimraAlgorithm::x25519Generate(priv, ka.ClientPublic) &&
                  NimraAlgorithm::randomBytes(ka.ClientNonce, 32) &&
                  exchange(ka, settings_.answerTimeoutMs, answer, true) == 0;
        std::string key;
        if (ok) {
            TKeyAgreementAnswer a;
            // The order matters: the signature over both sides' keys and nonces is verified with
            // the pinned key before a link key is derived. A pinned key that is not 32 bytes long
            // fails here.
            ok = a.Parse(answer->MessageBody()) && a.RetCode == 0 && a.Suite == kSuite && pinned.size() == 32 &&
                 NimraAlgorithm::ed25519Verify(
                     pinned, KeyTranscript(ka.ClientPublic, ka.ClientNonce, a.ServerPublic, a.ServerNonce),
                     a.Signature) &&
                 DeriveLinkKey(priv, ka.ClientPublic, ka.ClientNonce, a.ServerPublic, a.ServerNonce, key);
        }
        uint32_t userId = 0;
        if (ok) {
            {
                // Holding the post lock means no frame is being built while the key appears.
                // Frames built before it are plain, those built after it are enciphered.
                const auto post = post_.lock();
                const auto link = link_.lock();
                if (*link)
                    *(*link)->key.lock() = key;
            }
            fault = neLoginRefused;
            // Sent after the key is set, so the user name and session id travel enciphered.
            TLoginRequest login(singleLink);
            login.MakeEmptyRequest();
            login.UserName = userName;
            login.SessionId = sessionId;
            ok = exchange(login, settings_.answerTimeoutMs, answer, true) == 0;
            TLoginAnswer a;
            ok = ok && a.Parse(answer->MessageBody()) && a.RetCode == 0;
            userId = a.UserId;
        }
        if (!ok) {
            events.push_back([this, fault] {
                int32_t c = fault;
                if (auto h = GetOnSocketError())
                    h(this, c);
            });
            // A throwaway list is enough: nobody is logged in and the code is 0, so this close
            // adds no event beyond the fault above.
            std::vector<std::function<void()>> none;
            closeLink(turn, none, 0);
            error = fault;
            continue;
        }
        {
            const auto o = options_.lock();
            o->connectedAddress = address;
            o->userId = userId;
        }
        connectTimeMs_ = nowMs();
        // Set after the address and user id, so a thread that sees the client connected can read
        // both. It also opens enqueue to the host's own requests.
        loggedIn_ = true;
        // Raised later by the caller, so the subscription task queued below may already be running
        // when OnConnect arrives.
        events.push_back([this] {
            if (auto h = GetOnConnect())
                h(this);
        });
        // A new link knows none of the client's subscriptions.
        QueueSubscriptionTask([this] { CombinedSubscribe(); });
        return true;
    }
    // An empty address list also ends here, without a socket error event.
    return false;
}

// Ends the current link, if there is one, and fails what depended on it. A code of 0 closes
// without a socket error event. The steps go from refusing new frames, through stopping the
// receiver, to waking the waiting callers.
void TNimraClient::closeLink(const ConnectTurn&, std::vector<std::function<void()>>& events, int32_t errorCode) {
    std::shared_ptr<Link> old;
    // The exchange lets one close see the login, so OnDisConnect is raised once per login.
    const bool wasLoggedIn = loggedIn_.exchange(false);
    {
        // Waits for a frame being built; afterwards enqueue finds no link and refuses.
        const auto post = post_.lock();
        old = std::move(*link_.lock());
    }
    if (!old)
        return;
    // Set before the shutdown so that the receive error it causes counts as an intended close and
    // is not reported.
    old->broken = true;
    // Wakes a receive that is blocked on the socket; without it the join below could wait for the
    // peer.
    old->socket.shutdown();
    if (old->receiver.joinable()) {
        // A thread cannot join itself, so a close made on the receive thread detaches it.
        if (old->receiver.get_id() == std::this_thread::get_id())
            old->receiver.detach();
        else
            old->receiver.join();
    }
    sendQueue_.lock()->clear();  // enciphered for the old link's key
    {
        // Callers blocked in exchange return at once instead of sitting out their timeout. They
        // remove their own slots, so the slots are only marked here.
        const auto waits = waits_.lock();
        for (auto& [serial, slot] : *waits)
            slot.failed = true;
        waits.notifyAll();
    }
    if (errorCode)
        events.push_back([this, errorCode] {
            int32_t c = errorCode;
            if (auto h = GetOnSocketError())
                h(this, c);
        });
    // Comes after the socket error, so the host learns the cause before the loss.
    if (wasLoggedIn)
        events.push_back([this] {
            if (auto h = GetOnDisConnect())
                h(this);
        });
}

bool TNimraClient::Connect(bool MarkBrokenOnFail) {
    if (freed_)
        return false;
    // Set before the attempt, because the supervisor reconnects only while this is true.
    wantConnected_ = true;
    std::vector<std::function<void()>> events;
    bool ok;
    {
        // Keeps this attempt apart from one the supervisor may be making.
        const ConnectTurn turn(connectMutex_);
        ok = connectLocked(turn, events);
    }
    fire(events);
    // The supervisor takes over the retries; the caller still gets false for this first attempt.
    if (!ok && MarkBrokenOnFail && autoReconnect_) {
        const auto super = supervisor_.lock();
        super->reconnectRequested = true;
        super.notifyAll();
    }
    return ok;
}

void TNimraClient::Disconnect() {
    // Must come before waiting for the turn: it ends the supervisor's pause between attempts and
    // stops it from reconnecting after this close.
    wantConnected_ = false;
    {
        const auto super = supervisor_.lock();
        super->reconnectRequested = false;
        super.notifyAll();
    }
    std::vector<std::function<void()>> events;
    {
        // An attempt in progress finishes first, and the link it may have opened is closed here.
        const ConnectTurn turn(connectMutex_);
        closeLink(turn, events, 0);
    }
    if (!freed_)
        fire(events);
}

// --- sending ----------------------------------------------------------------

void TNimraClient::assignFunctions(TBaseNimraMessage& msg, const std::shared_ptr<Link>& link) {
    bool compressor, encoder;
    {
        const auto o = options_.lock();
        compressor = o->compressorEnabled[1];
        encoder = o->encoderEnabled[1];
    }
    // A message marked for compressor 1 gets no function when the option is off or the id differs;
    // one left from earlier use is removed.
    msg.SetCompressFunc(msg.CompressorId() == 1 && compressor ? ZlibCompressFunction() : msgframe::TCompressFunction());
    const std::string key = link ? link->Key() : std::string();
    // Before the key agreement there is no key, so the key agreement request itself goes out
    // plain.
    if (msg.EncoderId() == 1 && encoder && !key.empty()) {
        // The function keeps the message's address and the link's counters, so it is meant for the
        // Serialize that follows and is taken off again in enqueue.
        msg.SetEncodeFunc(GcmEncodeFunction(link->cipher, &msg, kDirClientToServer));
        msg.SetEncoderKey(key);
    } else {
        msg.SetEncodeFunc({});
        msg.SetEncoderKey({});
    }
}

bool TNimraClient::enqueue(msgframe::TBaseNimraRequestMessage& request, uint16_t serial, bool internal) {
    std::shared_ptr<Link> link;
    std::string frame;
    {
        // Held from numbering to queueing. If two callers sealed frames 7 and 8 but queued 8
        // first, a receiver that accepts only rising counters would refuse 7.
        const auto post = post_.lock();
        link = currentLink();
        if (!link || link->broken || stopping_)
            return false;
        // Until login the host can send only the commands that AllowedBeforeLogin names; the
        // client's own steps pass as internal.
        if (!internal && !loggedIn_ && !AllowedBeforeLogin(request.CommandTag()))
            return false;
        // Once a key is agreed every frame is enciphered.
        if (!link->Key().empty() && request.EncoderId() == 0)
            request.SetEncoderId(1);
        // Must precede Serialize, because the cipher authenticates the header as it stands at that
        // moment.
        request.SetNimraSerialNum(serial);
        assignFunctions(request, link);
        const bool serialized = request.Serialize();
        // The link's counters and key stay with the client: the caller keeps
        // its message, which must not encipher on its own later.
        request.SetEncodeFunc({});
        request.SetEncoderKey({});
        if (!serialized)
            return false;
        frame.assign(request.MessageBuffer().Bytes());
        // The frame travels with the link it was enciphered for, so the send thread cannot write
        // it to a later one.
        sendQueue_.lock()->emplace_back(link, std::move(frame));
    }
    sendQueue_.notifyOne();
    return true;
}

bool TNimraClient::PostMessage(msgframe::TBaseNimraRequestMessage& Request) {
    if (freed_)
        return false;
    uint16_t serial;
    {
        const auto post = post_.lock();
        // Posted messages use 4096 to 65535, and after 65535 the next is 4096. dispatch relies on
        // this split: an answer to such a serial goes to the listeners.
        post->asyncSerial = post->asyncSerial >= 65535 ? 4096 : static_cast<uint16_t>(post->asyncSerial + 1);
        serial = post->asyncSerial;
    }
    return enqueue(Request, serial, false);
}

uint16_t TNimraClient::nextSyncSerial() {
    // Skips serials that still have a waiter.
    const auto post = post_.lock();
    const auto waits = waits_.lock();
    uint16_t& serial = post->syncSerial;
    // Serials 0 to 4095 belong to callers that wait; 4095 is followed by 0. One pass over the
    // range is the limit, so the search ends.
    for (int i = 0; i < 4096; ++i) {
        serial = serial >= 4095 ? 0 : static_cast<uint16_t>(serial + 1);
        if (!waits->count(serial))
            break;
    }
    return serial;
}

// Sends a request and blocks for its answer. Returns 0 for a response, the server's code for an
// error message, and -1 when sending fails, time runs out, the link closes or the answer belongs
// to another command.
int32_t TNimraClient::exchange(msgframe::TBaseNimraRequestMessage& request, int32_t timeoutMs,
                               std::unique_ptr<TBaseNimraMessage>& answer, bool internal) {
    answer.reset();
    if (freed_)
        return -1;
    const uint16_t serial = nextSyncSerial();
    // Registered before the frame is queued; a quick answer would otherwise find no slot and be
    // dropped.
    waits_.lock()->emplace(serial, WaitSlot{});
    bool got = false;
    if (enqueue(request, serial, internal)) {
        auto waits = waits_.lock();
        // The lock is released while waiting. A negative timeout counts as zero, which still
        // accepts an answer that is already there.
        got = waits.waitFor(std::chrono::milliseconds(std::max(timeoutMs, 0)), [serial](auto& AWaits) {
            const WaitSlot& slot = AWaits.at(serial);
            return slot.answer || slot.failed;
        });
        got = got && waits->at(serial).answer != nullptr;
    }
    {
        // Runs on failure too, so the serial becomes free. An answer arriving later finds no slot
        // and dispatch drops it.
        const auto waits = waits_.lock();
        const auto it = waits->find(serial);
        answer = std::move(it->second.answer);
        waits->erase(it);
    }
    if (!got || !answer || answer->CommandTag() != request.CommandTag()) {
        answer.reset();
        return -1;
    }
    if (answer->MessageProp() == msgframe::mpResponse)
        return 0;
    // The answer is kept here, so the caller can read the error message as well as its code.
    if (answer->MessageProp() == msgframe::mpError) {
        msgframe::TCommonResponseMessage common;
        common.Clone(*answer);
        return common.ExtractRetCodeAndMsg() ? common.RetCode() : -1;
    }
    return -1;
}

// Response is filled for a server error as well as for success, and stays untouched if no usable
// answer came. Answers are matched on the receive thread, so a listener running on a worker can
// wait here.
std::int32_t TNimraClient::SendMessage(msgframe::TBaseNimraRequestMessage& Request, std::int32_t TimeoutMs,
                                       msgframe::TBaseNimraMessage& Response) {
    std::unique_ptr<TBaseNimraMessage> answer;
    const int32_t rc = exchange(Request, TimeoutMs, answer, false);
    if (answer) {
        Response.Clone(*answer);
        handOver(Response);
    }
    return rc;
}

void TNimraClient::sendLoop() {
    for (;;) {
        std::pair<std::shared_ptr<Link>, std::string> item;
        {
            auto queue = sendQueue_.lock();
            queue.wait([this](auto& AQueue) { return stopping_ || !AQueue.empty(); });
            // Ending takes precedence over sending: frames still queued are discarded.
            if (stopping_)
                return;
            item = std::move(queue->front());
            queue->pop_front();
        }
        const auto& link = item.first;
        if (link->broken)
            continue;
        // Called without the queue lock, so a slow socket does not hold up callers that queue more
        // frames.
        const int rc = link->socket.sendAll(item.second);
        if (rc != 0)
            markBroken(link, rc);
        else
            lastSendMs_ = nowMs();
    }
}

// --- receiving ----------------------------------------------------------------

void TNimraClient::markBroken(const std::shared_ptr<Link>& link, int32_t code) {
    // Sender, receiver and supervisor may notice the same failure; the first report wins and
    // supplies the code.
    if (link->broken.exchange(true))
        return;
    // The closing is left to the supervisor, because closeLink joins the receive thread that may
    // be running this.
    const auto super = supervisor_.lock();
    super->brokenLink = link;
    super->brokenCode = code;
    super.notifyAll();
}

// Hands the code to the supervisor, so a host handler does not hold up the thread that noticed the
// error.
void TNimraClient::reportError(int32_t code) {
    const auto super = supervisor_.lock();
    super->pendingErrors.push_back(code);
    super.notifyAll();
}

void TNimraClient::receiveLoop(std::shared_ptr<Link> link) {
    // Makes this thread the owner of the receive counter, which the cipher checks whenever it
    // opens a frame.
    link->cipher->receiver.rebind();
    std::string buffer;
    // Reads until the buffer holds n bytes in all, and asks for no more than are lacking, so the
    // next frame stays in the socket. With 40 bytes present and n = 300 it asks for at most 260.
    auto fill = [&](size_t n, int32_t& error) {
        char chunk[65536];
        while (buffer.size() < n) {
            const auto r = link->socket.receive(chunk, std::min(sizeof chunk, n - buffer.size()));
            // Zero bytes mean the peer closed the connection. The error is then 0, which leads to
            // OnDisConnect without a socket error.
            if (r.error || r.bytes == 0) {
                error = r.error;
                return false;
            }
            buffer.append(chunk, r.bytes);
        }
        return true;
    };
    for (;;) {
        int32_t error = 0;
        buffer.clear();
        if (!fill(msgframe::kBaseHeaderLength, error)) {
            markBroken(link, link->broken ? 0 : error);
            return;
        }
        auto msg = std::make_unique<TBaseNimraMessage>();
        uint32_t total = 0;
        if (!CheckFrameHeader(*msg, buffer, total, error)) {
            // The length cannot be trusted: the stream is lost.
            reportError(error);
            markBroken(link, 0);
            return;
        }
        // The total includes the header already in the buffer, because fill counts from the
        // buffer's start.
        if (!fill(total, error)) {
            markBroken(link, link->broken ? 0 : error);
            return;
        }
        lastReceiveMs_ = nowMs();
        // The whole frame has been read by now, so the stream is still aligned and one bad frame
        // does not cost the link.
        if (!ReadFrameRest(*msg, buffer, error)) {
            reportError(error);
            continue;
        }
        // Before the key agreement only plain frames; after it only frames
        // enciphered with it. The body is checked and opened here, once.
        const std::string key = link->Key();
        const bool keyed = !key.empty();
        // The first test refuses an enciphered frame before the key exists and a plain one after
        // it; the second refuses encoders other than 1.
        if ((msg->EncoderId() != 0) != keyed || (keyed && msg->EncoderId() != 1)) {
            reportError(neBodyRejected);
            continue;
        }
        msg->SetCompressFunc(msg->CompressorId() == 1 ? ZlibCompressFunction() : msgframe::TCompressFunction());
        if (keyed) {
            // The direction is the one this side sends in; for opening, the function uses the
            // opposite one.
            msg->SetEncodeFunc(GcmEncodeFunction(link->cipher, msg.get(), kDirClientToServer));
            msg->SetEncoderKey(key);
        }
        if ((msg->CompressorId() != 0 && msg->CompressorId() != 1) || !msg->Deserialize()) {
            reportError(neBodyRejected);
            continue;
        }
        handOver(*msg);
        dispatch(std::move(msg), link);
    }
}

void TNimraClient::dispatch(std::unique_ptr<TBaseNimraMessage> msg, const std::shared_ptr<Link>&) {
    const uint16_t serial = msg->NimraSerialNum();
    const uint32_t cmd = msg->CommandTag();
    // Published data goes to the first worker, so it is delivered in the order it arrived.
    if (cmd == kCmdSubInfo) {
        Worker& w = *workers_[0];
        const auto queue = w.queue.lock();
        queue->push_back({std::move(msg), true});
        queue.notifyOne();
        return;
    }
    if (msg->MessageProp() != msgframe::mpRequest && serial <= 4095) {
        const auto waits = waits_.lock();
        auto it = waits->find(serial);
        // A second answer to the same serial does not replace the first.
        if (it != waits->end() && !it->second.answer) {
            it->second.answer = std::move(msg);
            waits.notifyAll();
        }
        return;  // nobody waits: dropped
    }
    // The server may not send requests from the client's own command range; they are reported and
    // go no further.
    if (msg->MessageProp() == msgframe::mpRequest && cmd >= NIMRA && cmd < NIMRA + 256) {
        reportError(neUnknownCommand);
        return;
    }
    // Messages of one sender stay in order on one processing thread.
    Worker& w = *workers_[msg->SourceUserId() % workers_.size()];
    // With eight workers, sender 1042 is served by worker 2, as 1042 = 130 * 8 + 2.
    const auto queue = w.queue.lock();
    queue->push_back({std::move(msg), false});
    queue.notifyOne();
}

void TNimraClient::workerLoop(Worker& w) {
    for (;;) {
        Worker::Item item;
        {
            auto queue = w.queue.lock();
            queue.wait([this](auto& AQueue) { return stopping_ || !AQueue.empty(); });
            if (stopping_)
                return;
            item = std::move(queue->front());
            queue->pop_front();
        }
        // The queue lock is free by now, so the receive thread can add messages while a handler
        // works.
        try {
            if (item.subInfo)
                deliverSubInfo(*item.msg);
            else
                deliverToListeners(*item.msg);
        } catch (...) {
            // A listener's failure must not end the processing thread.
        }
    }
}

void TNimraClient::deliverToListeners(TBaseNimraMessage& received) {
    TBaseNimraMessage* msg = &received;
    msgframe::TCommonResponseMessage common;
    // Listeners get an error message in a form with its code and text already extracted. The
    // converted copy lives until the last handler has returned.
    if (received.MessageProp() == msgframe::mpError) {
        common.Clone(received);
        common.ExtractRetCodeAndMsg();
        msg = &common;
    }
    handOver(*msg);
    // Held while the handlers run, so a RemoveMessageListener from another thread returns after
    // the handler in progress has finished, and its key can be released then.
    const auto listeners = listeners_.lock();
    // The ids are fixed before the first call, so a listener added by a handler first sees the
    // next message.
    std::vector<uint64_t> ids;
    for (const Listener& l : listeners->items)
        ids.push_back(l.id);
    for (uint64_t id : ids) {
        // A listener may remove itself or others while we walk.
        std::vector<Listener>& items = listeners->items;
        // Looked up anew for each id, because a handler may have changed the list and moved its
        // elements.
        auto it = std::find_if(items.begin(), items.end(), [&](const Listener& l) { return l.id == id; });
        if (it == items.end())
            continue;
        // A copy, since a listener that removes itself would otherwise destroy the function while
        // it is running.
        TNimraMessageHandler handler = it->handler;
        void* key = it->key;
        try {
            handler(key, *msg);
        } catch (...) {
            // A listener's failure is its own: the dispatch thread serves the others.
        }
    }
}

void TNimraClient::deliverSubInfo(TBaseNimraMessage& msg) {
    uint16_t subNo = 0;
    msgframe::TMemoryStream content;
    if (!ParseSubInfo(msg.MessageBody(), subNo, content)) {
        reportError(neBodyRejected);
        return;
    }
    // The event sees every parsed publication, before the subscriber's own callback and whatever
    // its number.
    if (auto h = GetOnSubInfoAvailable()) {
        content.SetPosition(0);
        h(this, content, subNo);
    }
    if (subNo > kMaxClientSubscriptionNo)
        return;  // persistent subscriptions go to the event only
    TNimraSubscribeCallback code;
    void* data = nullptr;
    {
        // The callback is copied out under the lock and called after it, so it may create
        // subscribers or subscribe again.
        const auto subscribers = subscribers_.lock();
        for (auto& s : subscribers->items)
            if (s->FindCallback(subNo, code, data))
                break;
    }
    if (code) {
        // The event handler may have read the content, so the callback starts from the beginning
        // again.
        content.SetPosition(0);
        code(data, content);
    }
}

void TNimraClient::AddMessageListener(TNimraMessageHandler Handler, void* Key) {
    if (!Handler)
        return;
    const auto listeners = listeners_.lock();
    // The id identifies this registration; the same key may be registered several times.
    listeners->items.push_back({listeners->nextId++, Key, std::move(Handler)});
}

void TNimraClient::RemoveMessageListener(void* Key) {
    const auto listeners = listeners_.lock();
    std::vector<Listener>& items = listeners->items;
    // Removes every registration made with this key.
    items.erase(std::remove_if(items.begin(), items.end(), [&](const Listener& l) { return l.key == Key; }),
                items.end());
}

// --- supervisor ---------------------------------------------------------------

bool TNimraClient::sleepFor(int64_t ms) {
    // Waits on the supervisor's own signal, so Free and Disconnect cut the pause short. False
    // tells the caller to give up.
    supervisor_.lock().waitFor(std::chrono::milliseconds(std::max<int64_t>(ms, 0)),
                               [this](const SupervisorState&) { return stopping_.load() || !wantConnected_; });
    return !stopping_ && wantConnected_;
}

void TNimraClient::supervisorLoop() {
    int64_t lastHeartbeat = steadyMs();
    // A quarter of the heartbeat interval, kept within 5 to 250 ms: an interval of 100 gives 25,
    // one of 30000 gives 250.
    const int64_t tick = std::clamp<int64_t>(settings_.heartbeatIntervalMs / 4, 5, 250);
    for (;;) {
        std::deque<int32_t> errors;
        std::shared_ptr<Link> broken;
        int32_t code = 0;
        bool reconnect = false;
        {
            auto super = supervisor_.lock();
            super.waitFor(std::chrono::milliseconds(tick), [this](const SupervisorState& AState) {
                return stopping_ || !AState.pendingErrors.empty() || AState.brokenLink || AState.reconnectRequested;
            });
            if (stopping_)
                return;
            // Everything is taken out under the lock and handled after it, so other threads can
            // report while host handlers run.
            errors.swap(super->pendingErrors);
            broken = std::move(super->brokenLink);
            code = super->brokenCode;
            super->brokenCode = 0;
            reconnect = super->reconnectRequested;
            super->reconnectRequested = false;
        }
        for (int32_t e : errors)
            if (auto h = GetOnSocketError()) {
                int32_t c = e;
                try {
                    h(this, c);
                } catch (...) {
                    // The host's handler failed; the socket thread must go on.
                }
            }
        if (broken) {
            std::vector<std::function<void()>> events;
            bool current;
            {
                const ConnectTurn turn(connectMutex_);
                // The host may have replaced the link since it was reported; a newer one must not
                // be closed for the old one's failure.
                current = currentLink() == broken;
                if (current)
                    closeLink(turn, events, code);
            }
            fire(events);
            if (current && wantConnected_ && autoReconnect_)
                reconnect = true;
        }
        if (reconnect && wantConnected_ && autoReconnect_ && !loggedIn_) {
            reconnectLoop();
            // The time spent reconnecting does not count, so the new link gets its first heartbeat
            // after a full interval.
            lastHeartbeat = steadyMs();
            continue;
        }
        // Heartbeat and silence on a logged-in link.
        if (loggedIn_) {
            const std::shared_ptr<Link> link = currentLink();
            const int64_t interval = settings_.heartbeatIntervalMs;
            // With an interval of 30000 ms and 3 silent intervals, more than 90000 ms without a
            // received frame breaks the link.
            if (link && nowMs() - lastReceiveMs_ > interval * settings_.silentIntervals) {
                // Marks it only; the next pass of this loop closes it and starts the reconnecting.
                markBroken(link, platform::net::WSAETIMEDOUT);
            } else if (link && steadyMs() - lastHeartbeat >= interval) {
                lastHeartbeat = steadyMs();
                THeartbeatRequest hb;
                hb.MakeEmptyRequest();
                enqueue(hb, nextSyncSerial(), true);  // the answer has no waiter and is dropped
            }
        }
    }
}

void TNimraClient::reconnectLoop() {
    for (;;) {
        const int32_t rounds = std::max<int32_t>(reconnectRounds_, 1);
        for (int32_t attempt = 0; attempt < rounds; ++attempt) {
            // The pause comes before each attempt, the first one included.
            if (!sleepFor(reconnectIntervalMs_))
                return;
            std::vector<std::function<void()>> events;
            bool ok;
            {
                const ConnectTurn turn(connectMutex_);
                // Checked again under the turn, because the host may have connected or
                // disconnected while this thread waited for it.
                if (stopping_ || !wantConnected_ || loggedIn_)
                    return;  // ended, or the host connected meanwhile
                ok = connectLocked(turn, events);
            }
            fire(events);
            if (!ok)
                continue;
            // Left false, the new link stays and the loop ends.
            bool flag = false;
            if (auto h = GetOnAutoReConnected()) {
                try {
                    h(this, flag);
                } catch (...) {
                    // The host's handler failed; the reconnect loop must go on.
                }
            }
            if (!flag)
                return;
            // The host takes the new link as broken again.
            {
                const ConnectTurn turn(connectMutex_);
                closeLink(turn, events, 0);
            }
            fire(events);
            // The loop's increment turns this into 0, so a rejected link starts a full set of
            // rounds again.
            attempt = -1;
        }
        // Unless the host sets this, another set of rounds follows, and the event comes once per
        // failed set.
        bool stop = false;
        if (auto h = GetOnAutoReConnectFailed()) {
            try {
                h(this, stop);
            } catch (...) {
                // The host's handler failed; the reconnect loop must go on.
            }
        }
        if (stop || stopping_)
            return;
    }
}

// --- subscriptions ------------------------------------------------------------

uint16_t TNimraClient::NextSubscriptionNo() {
    const auto subscribers = subscribers_.lock();
    uint16_t& no = subscribers->nextSubNo;
    // Runs from 1 to kMaxClientSubscriptionNo and then returns to 1, so this method does not hand
    // out 0.
    no = no >= kMaxClientSubscriptionNo ? 1 : static_cast<uint16_t>(no + 1);
    return no;
}

void TNimraClient::QueueSubscriptionTask(std::function<void()> task) {
    {
        const auto tasks = subTasks_.lock();
        // Tested under the tasks lock: Free sets the flag before it clears the list under the same
        // lock, so no task slips in afterwards.
        if (stopping_)
            return;
        tasks->push_back(std::move(task));
    }
    subTasks_.notifyOne();
}

void TNimraClient::subscriptionLoop() {
    for (;;) {
        std::function<void()> task;
        {
            auto tasks = subTasks_.lock();
            tasks.wait([this](auto& ATasks) { return stopping_ || !ATasks.empty(); });
            if (stopping_)
                return;
            task = std::move(tasks->front());
            tasks->pop_front();
        }
        try {
            // Tasks may wait for a server answer, which is why they have a thread of their own and
            // run without the lock.
            task();
        } catch (...) {
            // A failed subscription task must not end the task thread.
        }
    }
}

bool TNimraClient::SubscribeInfo(std::uint16_t SubscriptionNo, std::uint8_t Kind, ISubscribeTopic* Topic,
                                 ISubscribeContent* Content) {
    TSubscribeRequest req;
    req.MakeEmptyRequest();
    req.Items.push_back(MakeRecord(SubscriptionNo, Kind, Topic, Content));
    std::unique_ptr<TBaseNimraMessage> answer;
    // Blocks for up to the answer timeout. False covers a refusal by the server as well as a lost
    // link or no answer.
    return exchange(req, settings_.answerTimeoutMs, answer, false) == 0;
}

bool TNimraClient::CancelSubscribeInfo(std::uint16_t SubscriptionNo, std::uint8_t What) {
    TCancelSubscribeRequest req;
    req.MakeEmptyRequest();
    req.SubscriptionNo = SubscriptionNo;
    req.What = What;
    std::unique_ptr<TBaseNimraMessage> answer;
    return exchange(req, settings_.answerTimeoutMs, answer, false) == 0;
}

bool TNimraClient::CombinedSubscribe() {
    TSubscribeRequest req;
    req.MakeEmptyRequest();
    {
        // The lock covers only the collecting. Waiting for the server under it would stop
        // deliverSubInfo from finding callbacks.
        const auto subscribers = subscribers_.lock();
        for (auto& s : subscribers->items)
            s->CollectSubscribed(req.Items);
    }
    // Nothing to subscribe counts as success and sends no frame.
    if (req.Items.empty())
        return true;
    std::unique_ptr<TBaseNimraMessage> answer;
    return exchange(req, settings_.answerTimeoutMs, answer, false) == 0;
}

std::int32_t TNimraClient::NetTest(std::int32_t TimeoutMs) {
    TNetTestRequest req;
    req.MakeEmptyRequest();
    const int64_t start = steadyMs();
    // The request carries the low 32 bits; the result is computed from the full local start time
    // and does not depend on the echo.
    req.Millis = static_cast<uint32_t>(start);
    std::unique_ptr<TBaseNimraMessage> answer;
    if (exchange(req, TimeoutMs, answer, false) != 0)
        return -1;
    return static_cast<int32_t>(steadyMs() - start);
}

ISubscriber* TNimraClient::GetSubscriber(std::int32_t Index) {
    const auto subscribers = subscribers_.lock();
    const auto& items = subscribers->items;
    // The client keeps ownership; an index outside the list gives null.
    return Index >= 0 && Index < static_cast<std::int32_t>(items.size()) ? items[Index].get() : nullptr;
}

std::int32_t TNimraClient::CreateSubscriber(std::uint8_t Kind) {
    if (freed_)
        return -1;
    const auto subscribers = subscribers_.lock();
    subscribers->items.push_back(std::make_unique<TNimraSubscriber>(*this, Kind));
    // Computed under the same lock as the insertion, so two callers get different indexes. The
    // first subscriber has index 0, which GetSubscriber accepts.
    return static_cast<std::int32_t>(subscribers->items.size()) - 1;
}

IPublisher* TNimraClient::CreatePublisher() {
    auto* p = new TNimraPublisher();
    // The reference taken here belongs to the caller.
    p->AddRef();
    return p;
}

// --- ending -------------------------------------------------------------------

void TNimraClient::Free() {
    // The first call does the work; later ones, including the destructor's, return at once.
    if (freed_.exchange(true))
        return;
    wantConnected_ = false;
    {
        // Stop the supervisor first, so it neither reconnects nor raises.
        const auto super = supervisor_.lock();
        // Set under the lock the supervisor waits with, so the change cannot fall between its test
        // and its sleep.
        stopping_ = true;
        super.notifyAll();
    }
    auto joinThread = [](std::thread& t) {
        if (!t.joinable())
            return;
        // Free may be called from a handler on one of these threads, which cannot join itself.
        if (t.get_id() == std::this_thread::get_id())
            t.detach();
        else
            t.join();
    };
    joinThread(supervisorThread_);
    {
        std::vector<std::function<void()>> events;  // not raised while ending
        // The close fails pending exchanges, so a worker or subscription task waiting for an
        // answer can finish before its thread is joined.
        const ConnectTurn turn(connectMutex_);
        closeLink(turn, events, 0);
    }
    // Taking the lock after the flag was set makes sure the send thread is either asleep and
    // woken, or still about to test the flag.
    sendQueue_.lock().notifyAll();
    {
        const auto tasks = subTasks_.lock();
        tasks->clear();
        tasks.notifyAll();
    }
    for (auto& w : workers_)
        w->queue.lock().notifyAll();
    joinThread(sendThread_);
    joinThread(subscriptionThread_);
    for (auto& w : workers_)
        joinThread(w->thread);
    // Cleared after the joins, which drops the host's handlers and whatever they captured.
    listeners_.lock()->items.clear();
    *events_.lock() = Events{};
}

}  // namespace nimra
