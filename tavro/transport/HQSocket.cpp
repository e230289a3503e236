/*
 * Keeps one TCP link to a quote server, direct or through a proxy, and moves bytes both ways. Open
 * takes the next server of the list, starts a receive thread and sends the login; that thread cuts
 * the stream into frames, stores them in the ring and posts an event for each. SendData writes on
 * the caller's thread and leaves what the peer does not take to a send thread. The target and ring
 * must be set before Open, which copies them for the link. socketMutex_ guards the socket pointer
 * and target text, sendMutex_ the send queue.
 */
#include "tavro/transport/HQSocket.h"

#include "platform/ini/IniFile.h"
#include "platform/net/TcpSocket.h"
#include "platform/paths/Paths.h"
#include "platform/time/Clock.h"
#include "tavro/RequestBuilders.h"
#include "tavro/transport/FrameRing.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

namespace tavro {

namespace {

using platform::net::TcpSocket;
namespace net = platform::net;

// The address is in host byte order, as dotted() expects it back. Names and empty text give
// nullopt.
std::optional<uint32_t> parseDotted(const std::string& host) {
    in_addr a{};
    if (inet_pton(AF_INET, host.c_str(), &a) != 1)
        return std::nullopt;
    return ntohl(a.s_addr);
}

std::string dotted(uint32_t address) {
    in_addr a{};
    a.s_addr = htonl(address);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

// Returns 0 for text that gives no usable port: "" and "70000" both do. Digits are read up to the
// first other character.
uint16_t parsePort(std::string_view text) {
    unsigned v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || v > 65535)
        return 0;
    (void)end;
    return static_cast<uint16_t>(v);
}

bool beginsWithLetter(const std::string& s) { return !s.empty() && std::isalpha(static_cast<unsigned char>(s[0])); }

}  // namespace

std::optional<uint32_t> ResolveIPv4(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0 || !list)
        return std::nullopt;
    // The AF_INET hint makes this cast valid. The first address is copied out before the list is
    // freed.
    uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(list);
    return address;
}

int64_t CurrentUtcFileTime() {
    // 100-ns units between 1601-01-01 and 1970-01-01.
    constexpr int64_t kEpochDelta = 116444736000000000LL;
    auto since1970 =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    // One unit is 100 ns, hence the division: one second past 1970 adds 10,000,000 units to the
    // delta.
    return kEpochDelta + since1970.count() / 100;
}

CHQSocket::CHQSocket(TransportOptions options)
    : options_(std::move(options)), framing_(std::make_unique<FrameAssembler>()) {
    // Filling in the defaults here lets the other methods call these functions without testing
    // them.
    if (!options_.resolve)
        options_.resolve = ResolveIPv4;
    if (!options_.utcFileTime)
        options_.utcFileTime = CurrentUtcFileTime;
}

CHQSocket::~CHQSocket() {
    // Close returns early when no link is up, so the threads are stopped once more here:
    // destroying a joinable std::thread ends the process. The ring is cleared last, when the
    // receive thread can no longer store into it.
    Close();
    stopThreads();
    if (ring_)
        ring_->clear();
}

// Open copies the target into the link, so a change takes effect at the next Open. It is called on
// the receive and send threads and must not call Open, Close or Configure from there, since those
// join the calling thread.
void CHQSocket::SetDispatchTarget(PostFn post) { post_ = std::move(post); }

// The ring is not owned. The destructor still uses it, so it must outlive this object or be
// replaced by null first.
void CHQSocket::SetFrameRing(FrameRing* ring) { ring_ = ring; }

std::string CHQSocket::targetText() const {
    std::lock_guard lock(socketMutex_);
    return target_;
}

// The returned pointer keeps the socket object alive for its user even if Close or CreateSocket
// drops the member meanwhile.
std::shared_ptr<TcpSocket> CHQSocket::currentSocket() const {
    std::lock_guard lock(socketMutex_);
    return socket_;
}

std::optional<std::filesystem::path> CHQSocket::iniReadPath() const {
    // Its [Connection] Address decides where the quote login goes, so it is
    // read from the user's copy or the installation only, never from the
    // files the quote server pushes (which nothing authenticates).
    return platform::paths::resolveConfigPath("..\\etc\\Tavro.ini", options_.libraryDir);
}

std::filesystem::path CHQSocket::iniWritePath() const {
    std::filesystem::path lib = options_.libraryDir.empty() ? platform::paths::binDir() : options_.libraryDir;
    std::filesystem::path installed = (lib / ".." / "etc" / "Tavro.ini").lexically_normal();
    std::filesystem::path user =
        platform::paths::userCopyOf(installed).value_or(platform::paths::userEtcDir() / "Tavro.ini");
    return platform::paths::findNoCase(user).value_or(user);
}

int CHQSocket::Configure(const CHQConnectSettings& settings, bool keepServers) {
    // Assign leaves the old array in place when the source array is empty, so the settings start
    // from a fresh object.
    settings_ = CHQConnectSettings();
    settings_.Assign(settings);
    if (!keepServers)
        ReadAddressOverride();
    proxyAddress_.reset();
    proxyPort_ = 0;
    if (settings_.proxyKind != kProxyNone) {
        // The proxy is looked up once per Configure, not per connection. If that fails the address
        // stays empty and ConnectNext returns kProxyFailed.
        proxyAddress_ = parseDotted(settings_.proxyHost);
        if (!proxyAddress_ && beginsWithLetter(settings_.proxyHost))
            proxyAddress_ = options_.resolve(settings_.proxyHost);
        proxyPort_ = parsePort(settings_.proxyPort);
    }
    cursor_ = 0;
    return CreateSocket();
}

void CHQSocket::ReadAddressOverride() {
    auto path = iniReadPath();
    if (!path)
        return;
    try {
        platform::IniFile ini(*path);
        std::string address = ini.readString("Connection", "Address");
        // 999 characters is what the server field of the host's record holds besides its
        // terminator.
        if (address.size() > 999)
            address.resize(999);
        if (!address.empty()) {
            settings_.serverText = address;
            // The servers must be rebuilt from the new text, because ConnectNext reads only the
            // parsed list. An empty Address leaves the host's list as it was.
            settings_.ParseServerList();
        }
    } catch (const std::exception&) {
        // An unreadable file leaves the host's list in force.
    }
}

int CHQSocket::CreateSocket() {
    if (connected_)
        Close();
    std::lock_guard lock(socketMutex_);
    socket_ = std::make_shared<TcpSocket>();
    return kTransportOk;
}

int CHQSocket::ConnectNext() {
    if (settings_.servers.empty())
        return kNoServer;
    const ServerEntry entry = settings_.servers[static_cast<size_t>(cursor_) % settings_.servers.size()];
    // The cursor moves on before the attempt, so a server that fails is not the next one tried
    // unless it is the only one. With three servers, cursor 2 picks the last and wraps to 0.
    cursor_ = (cursor_ + 1) % static_cast<int32_t>(settings_.servers.size());

    const std::string host(entry.host, strnlen(entry.host, sizeof entry.host));
    const std::string portText(entry.port, strnlen(entry.port, sizeof entry.port));
    const uint16_t port = parsePort(portText);
    std::optional<uint32_t> address = parseDotted(host);
    std::string target = host + ":" + portText;
    if (!address && beginsWithLetter(host)) {
        address = options_.resolve(host);
        if (!address)
            return kHostNotResolved;
        // A name is replaced by its resolved address in the target text, which is also what the
        // tunnel receives.
        target = dotted(*address) + ":" + portText;
    }

    // Every attempt gets a new socket, so nothing of a failed connection or half-built tunnel
    // carries over.
    CreateSocket();
    auto socket = currentSocket();
    {
        std::lock_guard lock(socketMutex_);
        target_ = target;
    }
    proxyExchanges_ = 0;

    int result;
    switch (settings_.proxyKind) {
        case kProxyNone:
            if (!address || port == 0)
                return kConnectFailed;
            result = socket->connect(dotted(*address), port, std::chrono::milliseconds(options_.connectTimeoutMs)) == 0
                         ? kTransportOk
                         : kConnectFailed;
            break;
        case kProxyHttp:
        case kProxySocks4:
        case kProxySocks4A:
        case kProxySocks5: {
            // The server's address must be known here even behind a proxy, since the tunnel is
            // given the number.
            if (!proxyAddress_ || !address)
                return kProxyFailed;
            TunnelParams p;
            p.kind = settings_.proxyKind;
            p.proxyAddress = dotted(*proxyAddress_);
            p.proxyPort = proxyPort_;
            p.serverAddress = *address;
            p.serverPort = port;
            p.target = target;
            p.user = settings_.proxyUser;
            p.password = settings_.proxyPassword;
            p.domain = settings_.proxyDomain;
            p.connectTimeoutMs = options_.connectTimeoutMs;
            p.readTimeoutMs = options_.proxyReadTimeoutMs;
            result = BuildTunnel(*socket, p, proxyState_, proxyExchanges_);
            break;
        }
        default:
            return kProxyFailed;
    }
    // A user waits on the answers to small requests (a re-sort's rank list
    // among them): none waits for the server's acknowledgement of the last.
    if (result == kTransportOk)
        socket->setNoDelay(true);
    return result;
}

void CHQSocket::sendLogin() {
    if (settings_.idCount <= 0 || settings_.ids.empty())
        return;
    // The smaller of the two counts keeps the builder from reading past the end of ids.
    const int32_t n = std::min<int32_t>(settings_.idCount, static_cast<int32_t>(settings_.ids.size()));
    PacketPtr login = BuildLoginMessage(kProtocolVersion, static_cast<uint32_t>(settings_.clientType),
                                        settings_.ids.data(), n, settings_.userName.c_str());
    if (login)
        SendData(login->GetData(), login->GetLength());
}

int CHQSocket::Open() {
    if (connected_)
        return kTransportOk;
    // The threads of an earlier link have ended or are parked: end them
    // before its socket is replaced.
    stopThreads();
    int r = ConnectNext();
    if (r != kTransportOk)
        return r;
    // stopThreads left the flag set; a receive thread started now would end at once.
    stop_ = false;
    // A new stream: bytes left from the last one can never complete a frame.
    framing_->dropPending();
    {
        std::lock_guard lock(sendMutex_);
        // reportLoss reads these under the same lock. They are set before the threads of the new
        // link can run, and clearing lossReported_ allows this link its one report.
        linkPost_ = post_;
        lostEvent_ = settings_.autoReconnect ? TransportEvent::Reconnect : TransportEvent::LinkLost;
        lossReported_ = false;
    }
    // What the thread needs is copied once, before it starts.
    receiveThread_ = std::thread(&CHQSocket::receiveLoop, this, currentSocket(), post_, ring_);
    // SendData asks only for an open socket, so the login can go out before connected_ is set.
    sendLogin();
    connectTime_ = platform::systemClock().nowMs();
    ++linkNumber_;
    connected_ = true;
    return kTransportOk;
}

int CHQSocket::Reconnect() {
    Close();
    if (settings_.servers.empty())
        return kNoServer;
    // Each Open advances the cursor by one, so the loop ends after one round: with three servers
    // and cursor 1 it tries 1, 2 and 0. The result is that of the last attempt.
    const int32_t start = cursor_;
    int r;
    do {
        r = Open();
        // A proxy failure ends the round early, as the remaining servers would go through the same
        // proxy.
        if (r == kTransportOk || r == kProxyFailed || r == kProxyAuthFailed)
            return r;
    } while (cursor_ != start);
    return r;
}

void CHQSocket::stopThreads() {
    {
        // Setting the flag under the mutex keeps the receive thread from testing it, missing the
        // notify and then sleeping on.
        std::lock_guard lock(stopMutex_);
        stop_ = true;
    }
    stopSignal_.notify_all();
    std::thread sender;
    {
        std::lock_guard lock(sendMutex_);
        // From here SendData refuses new messages, so no second send thread can start. The thread
        // is moved out and joined without the lock, because sendLoop needs the lock to see the
        // flag and leave.
        senderStop_ = true;
        sender = std::move(sendThread_);
    }
    sendQueued_.notify_all();
    // Needs stop_ set beforehand: a store() waiting on a full ring rechecks it when woken.
    if (ring_)
        ring_->wakeWaiters();
    // Wakes a blocked receive and a send thread waiting for writability.
    if (auto s = currentSocket())
        s->shutdown(TcpSocket::Shutdown::Both);
    if (receiveThread_.joinable())
        receiveThread_.join();
    if (sender.joinable())
        sender.join();
    // Only after both joins is the send state reset for the next link. Messages still queued are
    // discarded.
    std::lock_guard lock(sendMutex_);
    outbox_.clear();
    outboxBytes_ = 0;
    sendFailed_ = false;
    senderStop_ = false;
}

int CHQSocket::Close() {
    if (!connected_)
        return kTransportOk;
    // The link's threads are woken by the shutdown and by their stop flags,
    // and always joined: they never outlive the transport.
    stopThreads();
    {
        std::lock_guard lock(socketMutex_);
        socket_.reset();  // the last sender holding it closes it
    }
    stop_ = false;
    bytesSent_ = 0;
    bytesReceived_ = 0;
    connectTime_ = 0;
    connected_ = false;
    return kTransportOk;
}

// Returns count once the message is sent or queued, so success does not mean the peer has it.
// Otherwise it returns 0 for an empty message or an error code.
int CHQSocket::SendData(const void* bytes, int32_t count) {
    if (count <= 0)
        return 0;
    auto socket = currentSocket();
    if (!socket || !socket->isOpen())
        return net::WSAENOTSOCK;
    const auto* data = static_cast<const char*>(bytes);
    size_t done = 0;
    // Held across the direct send too, so messages from several threads cannot mix on the stream.
    std::lock_guard lock(sendMutex_);
    if (sendFailed_ || senderStop_)
        return kSendNotWritable;
    // Sending directly is allowed only with an empty queue; otherwise these bytes would overtake,
    // or land inside, a message still waiting.
    if (outbox_.empty()) {
        // The peer usually takes a message at once: it goes out here, on the
        // caller's thread, without waiting.
        ssize_t n = ::send(socket->fd(), data, static_cast<size_t>(count), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return net::wsaErrorFromErrno(errno);
            // A full socket buffer counts as zero bytes taken, and the whole message is queued.
            n = 0;
        }
        done = static_cast<size_t>(n);
        bytesSent_ += done;
        if (done == static_cast<size_t>(count))
            return count;
    } else if (outboxBytes_ + static_cast<size_t>(count) > options_.sendQueueLimit) {
        // Refused as a whole, so the stream never carries part of a message that was turned down.
        return kSendNotWritable;
    }
    // The rest waits behind what the peer has not taken yet, for the send
    // thread; the bound runs from now.
    outbox_.push_back({std::string(data + done, static_cast<size_t>(count) - done), 0,
                       std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.sendBoundMs)});
    // If the peer took 300 of 1000 bytes, 700 are added here, matching the copied tail.
    outboxBytes_ += static_cast<size_t>(count) - done;
    if (!sendThread_.joinable())
        sendThread_ = std::thread(&CHQSocket::sendLoop, this, socket);
    sendQueued_.notify_all();
    return count;
}

void CHQSocket::sendLoop(std::shared_ptr<TcpSocket> socket) {
    std::unique_lock lock(sendMutex_);
    for (;;) {
        // After a failure the thread sleeps here until stopThreads sets senderStop_.
        sendQueued_.wait(lock, [&] { return senderStop_ || (!outbox_.empty() && !sendFailed_); });
        if (senderStop_)
            return;
        bool broken = false;
        while (!outbox_.empty()) {
            Outgoing& m = outbox_.front();
            ssize_t n =
                ::send(socket->fd(), m.bytes.data() + m.sent, m.bytes.size() - m.sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0) {
                broken = errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
                break;
            }
            // A partly sent message stays at the front and resumes at this offset.
            m.sent += static_cast<size_t>(n);
            outboxBytes_ -= static_cast<size_t>(n);
            bytesSent_ += static_cast<uint64_t>(n);
            if (m.sent == m.bytes.size())
                outbox_.pop_front();
        }
        if (outbox_.empty()) {
            PostFn post = linkPost_;
            // The target may answer Drained by calling SendData or QueuedBytes, which take this
            // same mutex.
            lock.unlock();
            if (post)
                post(TransportEvent::Drained, 0, 0);
            lock.lock();
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        // The deadline was fixed when the message was queued; partial progress does not extend it.
        const auto deadline = outbox_.front().deadline;
        if (broken || now >= deadline) {
            // A peer that does not take what is sent within the bound counts
            // as gone, however much it still sends: the link is lost.
            sendFailed_ = true;
            // Nothing more can go out on this link: sendFailed_ makes SendData refuse until
            // stopThreads resets it.
            outbox_.clear();
            outboxBytes_ = 0;
            // reportLoss locks sendMutex_ itself, so calling it with the lock held would deadlock.
            lock.unlock();
            reportLoss();
            lock.lock();
            continue;
        }
        // Rounded up, so 0.4 ms left becomes a wait of 1 ms; rounding down would poll with 0 and
        // spin until the deadline.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        lock.unlock();
        // Woken early by the shutdown that stops this thread.
        pollfd p{socket->fd(), POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(std::max<int64_t>(1, wait.count())));
        lock.lock();
    }
}

void CHQSocket::reportLoss() {
    // Both threads may notice the same loss. The exchange lets the first one through, so a link
    // posts a single loss event.
    if (lossReported_.exchange(true))
        return;
    PostFn post;
    TransportEvent event;
    {
        std::lock_guard lock(sendMutex_);
        post = linkPost_;
        event = lostEvent_;
    }
    if (post)
        post(event, 0, 0);
}

// Going through SendData keeps a heartbeat from cutting into a message still queued.
int CHQSocket::SendHeartbeat() { return SendData(kHeartbeat, sizeof kHeartbeat); }

size_t CHQSocket::QueuedBytes() {
    std::lock_guard lock(sendMutex_);
    return outboxBytes_;
}

void CHQSocket::receiveLoop(std::shared_ptr<TcpSocket> socket, PostFn post, FrameRing* ring) {
    // Only this thread feeds the assembler while it runs. Open drops its pending bytes but not its
    // slot cursor, so a new link continues in the ring where the last one stopped.
    FrameAssembler& framing = *framing_;
    const FrameAssembler::Sink sink{[&] {
                                        if (post)
                                            post(TransportEvent::Heartbeat, 0, 0);
                                    },
                                    [&](int slot, const uint8_t* bytes, size_t size) {
                                        // Without a ring the frames are discarded, and reading
                                        // goes on.
                                        if (!ring)
                                            return true;
                                        // Blocks while the slot is still occupied, which also
                                        // halts reading from the socket, until the dispatch side
                                        // frees it or stop_ is set.
                                        if (!ring->store(slot, bytes, size, stop_))
                                            return false;
                                        // Posted after the store, so the frame is already in its
                                        // slot when the event arrives.
                                        if (post)
                                            post(TransportEvent::Frame, slot, static_cast<int64_t>(size));
                                        return true;
                                    }};
    uint8_t buffer[4096];
    for (;;) {
        if (stop_)
            return;
        auto r = socket->receive(buffer, sizeof buffer);
        // The shutdown in stopThreads also ends the receive; without this second test a deliberate
        // close would be reported as a loss.
        if (stop_)
            return;
        // Zero bytes without an error means the peer closed its side.
        if (r.error == 0 && r.bytes == 0) {
            reportLoss();
            return;
        }
        if (r.error != 0) {
            if (r.error == net::WSAEINPROGRESS || r.error == net::WSAEALREADY || r.error == net::WSAEINTR) {
                std::unique_lock lock(stopMutex_);
                // A pause before retrying a passing condition; stopThreads cuts it short.
                stopSignal_.wait_for(lock, std::chrono::milliseconds(50), [&] { return stop_.load(); });
                continue;
            }
            // Any other error is a lost link; retrying it at once would spin.
            reportLoss();
            std::unique_lock lock(stopMutex_);
            stopSignal_.wait(lock, [&] { return stop_.load(); });
            return;
        }
        bytesReceived_ += r.bytes;
        // Feeding stops when the ring refuses a frame, which here happens only once stop_ is set.
        if (!framing.feed(buffer, r.bytes, sink))
            return;
    }
}

}  // namespace tavro
