#pragma once

#include "tavro/transport/ConnectSettings.h"
#include "tavro/transport/ProxyTunnel.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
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
// sends on the calling thread.
namespace tavro {

class FrameRing;
class FrameAssembler;

// Thread messages the transport posts to the dispatch thread.
enum TransportMessage : uint32_t {
    kMsgReconnect = 4027,  // link lost, auto-reconnect on (also the watchdog's)
    kMsgHeartbeat = 4044,  // a heartbeat frame arrived
    kMsgLinkLost = 4055,   // link lost, auto-reconnect off
    kMsgFrame = 4094,      // wParam ring slot, lParam frame length
};

// Result codes of the transport.
enum TransportResult : int {
    kTransportOk = 0,
    kNoServer = -4,
    kSendNotWritable = -5,
    kSocketFailed = -10,
    kHostNotResolved = -12,
    kConnectFailed = -20,
    // -21, -30, -31: ProxyTunnel.h
};

// Intervals and hooks; tests shorten the intervals and replace the hooks.
struct TransportOptions {
    int64_t connectTimeoutMs = 21000;    // the system's usual connect time-out
    int64_t sendWaitMs = 1000;           // wait for writability, and for a send to make progress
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

// Messages to the dispatch thread; called on the receive thread.
using PostFn = std::function<void(uint32_t message, int64_t wParam, int64_t lParam)>;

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
    // count <= 0: 0; else count, -5, or a positive Winsock code. Every send
    // goes out whole or not at all, whichever thread calls.
    int SendData(const void* bytes, int32_t count);
    int SendHeartbeat();
    // Ranks the servers by the line-quality test when it is due.
    void RunLineTest();

    bool connected() const { return connected_; }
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
    void receiveLoop(std::shared_ptr<platform::net::TcpSocket> socket, PostFn post, uint32_t lostMessage,
                     FrameRing* ring);
    std::shared_ptr<platform::net::TcpSocket> currentSocket() const;
    void stopReceiveThread();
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
    std::mutex sendMutex_;

    std::atomic<bool> connected_{false};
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
