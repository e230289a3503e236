#pragma once

#include "testkit/TcpServer.h"
#include "testkit/WaitFor.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// A loopback quote server for the market-data client's tests. It speaks the
// quote-server frame (packed length prefix, body, checksum byte) with an
// encoder of its own and never links the client.
namespace testkit {

// The server's minimal encoder.
namespace quote {
std::string packedUInt(uint32_t v);        // 7-bit groups, high first, last byte marked
std::string packedInt64(int64_t v);        // two's complement, fewest groups (1..7)
std::string text(std::string_view bytes);  // packed length + raw bytes
// Length prefix + body + checksum ((sum of prefix and body) | 0x80).
std::string frame(std::string_view body);
// The heartbeat, both directions.
inline constexpr std::string_view kHeartbeat{"\x81\xBA\xBA", 3};
// Type byte of a message type below 128.
inline std::string type(uint32_t t) { return packedUInt(t); }
// Reads a packed unsigned number at `pos` of `bytes`; false past the end.
bool readPackedUInt(std::string_view bytes, size_t& pos, uint32_t& value);
bool readPackedInt64(std::string_view bytes, size_t& pos, int64_t& value);
// The message type of a whole frame (-1 when it has none).
int frameType(std::string_view frame);
// The body of a whole frame (without prefix and checksum).
std::string_view frameBody(std::string_view frame);
// The request id of a client request (the 4 bytes before the checksum).
uint32_t requestId(std::string_view frame);
}  // namespace quote

// A received frame as the server saw it.
struct QuoteFrame {
    size_t connection = 0;  // 1 for the first accepted connection ...
    int type = -1;          // 58 for the heartbeat
    std::string bytes;      // the whole frame
};

// Handler-mode server on 127.0.0.1. Connections are numbered from 1 in the
// order they are taken up. Per connection it answers:
//  - the login (type 80) with a type-80 reply (empty texts, zero values),
//  - the heartbeat with a heartbeat (unless heartbeats are switched off),
//  - a ping (type 59) with a type-59 reply carrying the load, the echoed
//    send time and `size` padding bytes,
// and records every frame. Other requests (subscriptions 24 and 25, history
// ...) are recorded and not answered unless a reply is scripted for the type.
// The test pushes frames, stalls the server (it neither reads nor answers),
// stops it reading while it still pushes, or drops every connection. A
// responder answers requests as a whole quote server would.
class QuoteServer {
public:
    QuoteServer();
    ~QuoteServer();
    QuoteServer(const QuoteServer&) = delete;
    QuoteServer& operator=(const QuoteServer&) = delete;

    uint16_t port() const { return server_->port(); }
    std::string address() const;  // "127.0.0.1:<port>"

    void setLoad(int32_t load) { load_ = load; }
    void setEchoHeartbeat(bool on) { echoHeartbeat_ = on; }
    void setAnswerLogin(bool on) { answerLogin_ = on; }
    // Ping answers wait this long first (a slow server).
    void setPingDelay(std::chrono::milliseconds d) { pingDelayMs_ = d.count(); }
    // Frames sent back whenever a request of this type arrives.
    void scriptReply(int type, std::vector<std::string> frames);
    // Asked for every received frame after the built-in answers, on the
    // connection's thread; what it returns goes back on that connection.
    // Set before the first connection.
    using Responder = std::function<std::vector<std::string>(const QuoteFrame&)>;
    void setResponder(Responder responder) { responder_ = std::move(responder); }
    // Told the number of each connection that ends. Set before the first connection.
    void setOnClosed(std::function<void(size_t connection)> onClosed) { onClosed_ = std::move(onClosed); }
    // Off: received frames are no longer kept (a long-running server).
    void setRecording(bool on) { recording_ = on; }

    // Queues a whole frame (or any bytes) to every connection the server has
    // taken up (see openConnections(); a client that just connected may not
    // be among them yet).
    void push(std::string_view bytes);
    // Queues bytes to one connection; false when it is not open.
    bool push(size_t connection, std::string_view bytes);
    // While stalled the server neither reads nor answers nor pushes.
    void setStalled(bool stalled) { stalled_ = stalled; }
    // The connections open now stop reading (and so answering) for good,
    // while pushes still go out on them: a peer that sends but no longer
    // takes what it is sent. Later connections read as usual.
    void stopReading();
    // Resets every open connection (the client sees a connection reset).
    void dropAll();
    // Closes every open connection in order (the client reads end of stream).
    void closeAll();

    std::vector<QuoteFrame> frames() const;
    std::vector<QuoteFrame> framesOfType(int type) const;
    size_t countOfType(int type) const;
    bool waitForType(int type, size_t count, std::chrono::milliseconds timeout = kDefaultTimeout) const;
    size_t connectionCount() const { return server_->connectionCount(); }
    size_t openConnections() const { return open_; }
    bool waitForConnections(size_t n, std::chrono::milliseconds timeout = kDefaultTimeout) {
        return server_->waitForConnections(n, timeout);
    }
    std::vector<std::string> handlerErrors() const { return server_->handlerErrors(); }

private:
    struct Link;
    void handle(TcpConnection& conn);
    void answer(Link& link, TcpConnection& conn, const QuoteFrame& f);

    std::atomic<int32_t> load_{0};
    std::atomic<bool> echoHeartbeat_{true};
    std::atomic<bool> answerLogin_{true};
    std::atomic<int64_t> pingDelayMs_{0};
    std::atomic<bool> stalled_{false};
    std::atomic<bool> recording_{true};
    std::atomic<bool> stopping_{false};
    Responder responder_;
    std::function<void(size_t)> onClosed_;
    std::atomic<size_t> open_{0};
    std::atomic<size_t> nextConnection_{1};

    mutable std::mutex mutex_;
    std::vector<QuoteFrame> frames_;
    std::map<int, std::vector<std::string>> scripted_;
    std::vector<std::shared_ptr<Link>> links_;
    std::unique_ptr<TcpServer> server_;  // last: joins its handlers first
};

}  // namespace testkit
