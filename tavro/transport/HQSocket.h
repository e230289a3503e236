#pragma once

#include "tavro/transport/ConnectSettings.h"
#include "tavro/transport/ProxyTunnel.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform::net {
class TcpSocket;
}

// The TCP transport of the market-data client: connects to one server after
// another of its list, directly or through a proxy tunnel, runs the receive
// thread that cuts the byte stream into frames for the frame ring, and
// sends without ever waiting on the peer: what the socket does not take at
// once goes out from a send thread of its own, within a bound.
namespace tavro {

class FrameRing;
class FrameAssembler;

// What the transport reports to the dispatch side, from its receive and
// send threads.
enum class TransportEvent : uint8_t {
    Reconnect,  // the link is lost and auto-reconnect is on
    Heartbeat,  // a heartbeat frame arrived
    LinkLost,   // the link is lost and auto-reconnect is off
    Frame,      // a frame waits in ring slot `slot`, `length` bytes long
    Drained,    // what waited for a slow peer has all gone out
};

// Result codes of the transport.
enum TransportResult : int {
    kTransportOk = 0,
    kNoServer = -4,
    kSendNotWritable = -5,  // the link is lost for sending, or too much waits to go out
    kSocketFailed = -10,
    kHostNotResolved = -12,
    kConnectFailed = -20,
    // -21, -30, -31: ProxyTunnel.h
};

// Intervals and hooks; tests shorten the intervals and replace the hooks.
struct TransportOptions {
    int64_t connectTimeoutMs = 21000;  // the system's usual connect time-out
    // A send the peer has not taken this long after it was made marks the
    // link lost, as a broken connection does.
    int64_t sendBoundMs = 1000;
    // Bytes that may wait for a slow peer; a send beyond them is refused.
    size_t sendQueueLimit = 16u << 20;
    int64_t proxyReadTimeoutMs = 30000;  // wait for a proxy's answer
    // Looks a host name up; the IPv4 address in host order, or nothing.
    std::function<std::optional<uint32_t>(const std::string& name)> resolve;
    // The current UTC time in 100-ns units since 1601 (line-test cache).
    std::function<int64_t()> utcFileTime;
    // The configuration file "..\etc\Tavro.ini" is looked up from here
    // (the library's folder); empty: platform::paths::binDir().
    std::filesystem::path libraryDir;
};

std::optional<uint32_t> ResolveIPv4(const std::string& name);
int64_t CurrentUtcFileTime();

// Reports to the dispatch side; called on the transport's threads.
using PostFn = std::function<void(TransportEvent event, int slot, int64_t length)>;

class CHQSocket {
public:
    explicit CHQSocket(TransportOptions options = {});
    // Closes the link, joins the receive thread and frees the frames it fed.
    ~CHQSocket();
    CHQSocket(const CHQSocket&) = delete;
    CHQSocket& operator=(const CHQSocket&) = delete;

    // Set before Open; the dispatch side.
    void SetDispatchTarget(PostFn post);
    void SetFrameRing(FrameRing* ring);

    // Takes the settings into use; unless keepServers, [Connection] Address
    // of Tavro.ini replaces the server list. 0 or -10.
    int Configure(const CHQConnectSettings& settings, bool keepServers);
    void ReadAddressOverride();
    int CreateSocket();
    // Connects to the server at the cursor and moves the cursor on.
    int ConnectNext();
    // 0 when connected; else ConnectNext, receive thread, login.
    int Open();
    // Close, then Open on each server once from the cursor.
    int Reconnect();
    int Close();
    // count <= 0: 0; else count (written, or queued behind earlier bytes),
    // -5, or a positive Winsock code. Never waits for the peer: what the
    // socket does not take at once is written by the send thread, and bytes
    // still unsent options().sendBoundMs after their send mark the link lost
    // (reported like a broken connection). Sends never interleave, whichever
    // threads call.
    int SendData(const void* bytes, int32_t count);
    int SendHeartbeat();
    // Bytes sent but not yet taken by the socket (they wait for the send
    // thread); Drained is reported when they have all gone out.
    size_t QueuedBytes();
    // Ranks the servers by the line-quality test when it is due.
    void RunLineTest();

    bool connected() const { return connected_; }
    // Counts the links made: a new number for each successful Open.
    uint64_t linkNumber() const { return linkNumber_; }
    std::string targetText() const;
    int32_t serverCount() const { return settings_.serverCount; }
    uint64_t bytesSent() const { return bytesSent_; }
    uint64_t bytesReceived() const { return bytesReceived_; }
    int64_t connectTime() const { return connectTime_; }
    int32_t cursor() const { return cursor_; }
    // The settings in force; the dispatch thread's.
    const CHQConnectSettings& settings() const { return settings_; }
    const TransportOptions& options() const { return options_; }

    // Paths of the configuration file: where it is read (the user's copy
    // first) and where the client writes it (the user's copy).
    std::optional<std::filesystem::path> iniReadPath() const;
    std::filesystem::path iniWritePath() const;

private:
    friend int LineTestServer(CHQSocket& transport, int64_t deadlineMs, int32_t loadThreshold,
                              int32_t responseThreshold);
    void receiveLoop(std::shared_ptr<platform::net::TcpSocket> socket, PostFn post, FrameRing* ring);
    void sendLoop(std::shared_ptr<platform::net::TcpSocket> socket);
    // Reports the link's loss once, whichever of its threads sees it first.
    void reportLoss();
    std::shared_ptr<platform::net::TcpSocket> currentSocket() const;
    void stopThreads();
    void sendLogin();

    TransportOptions options_;
    PostFn post_;
    FrameRing* ring_ = nullptr;
    CHQConnectSettings settings_;
    int32_t cursor_ = 0;
    std::optional<uint32_t> proxyAddress_;
    uint16_t proxyPort_ = 0;
    ProxyAuthState proxyState_;
    int32_t proxyExchanges_ = 0;

    mutable std::mutex socketMutex_;  // guards socket_ and target_
    std::shared_ptr<platform::net::TcpSocket> socket_;
    std::string target_;

    // What the peer has not taken yet, oldest first. sendMutex_ guards it and
    // is never held across a wait.
    struct Outgoing {
        std::string bytes;
        size_t sent = 0;
        std::chrono::steady_clock::time_point deadline;
    };
    std::mutex sendMutex_;
    std::condition_variable sendQueued_;
    std::deque<Outgoing> outbox_;
    size_t outboxBytes_ = 0;
    bool sendFailed_ = false;  // the link is lost for sending
    bool senderStop_ = false;
    std::thread sendThread_;  // started when bytes first wait

    // The link's reports: set by Open before its threads start.
    PostFn linkPost_;
    TransportEvent lostEvent_ = TransportEvent::Reconnect;
    std::atomic<bool> lossReported_{false};

    std::atomic<bool> connected_{false};
    std::atomic<uint64_t> linkNumber_{0};
    std::atomic<uint64_t> bytesSent_{0};
    std::atomic<uint64_t> bytesReceived_{0};
    std::atomic<int64_t> connectTime_{0};

    // Private to this transport: Close wakes only its own receive thread.
    std::atomic<bool> stop_{false};
    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    std::unique_ptr<FrameAssembler> framing_;  // the receive thread's; its ring cursor runs on
    std::thread receiveThread_;
};

// Stable order by group ascending, then grade descending.
void SortServersByGrade(std::vector<ServerEntry>& servers);

}  // namespace tavro
