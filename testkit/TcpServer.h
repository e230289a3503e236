#pragma once

#include "testkit/WaitFor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testkit {

namespace detail {
struct StopSignal;
}

// One TCP connection on 127.0.0.1 as the test sees it: one that a TcpServer
// accepted, or a client connection made with TcpConnection::connect.
//
// Nothing is read behind the test's back: bytes arrive only when a read call
// asks for them, so a connection nobody reads from stalls the peer once the
// socket buffers fill. Every wait has a deadline; waits also end when the
// owning server stops.
// One thread uses a connection at a time (the test, or a handler); the server
// may shut it down from its own thread when it stops.
class TcpConnection {
public:
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // A client connection to 127.0.0.1:port; throws std::runtime_error when
    // the connection is refused or does not open in time.
    static std::shared_ptr<TcpConnection> connect(uint16_t port, std::chrono::milliseconds timeout = kDefaultTimeout);

    // Exactly n bytes. Throws std::runtime_error when they do not arrive in
    // time, the peer closes first or the server stops; bytes already read stay
    // buffered for the next call.
    std::string readExactly(std::size_t n, std::chrono::milliseconds timeout = kDefaultTimeout);
    // Everything up to and including the first `delimiter`; throws as readExactly.
    std::string readUntil(std::string_view delimiter, std::chrono::milliseconds timeout = kDefaultTimeout);
    // Waits until at least n bytes are buffered, without taking them.
    bool waitForBytes(std::size_t n, std::chrono::milliseconds timeout = kDefaultTimeout);
    // Takes what is buffered plus what can be read right now, without waiting.
    std::string readAvailable();
    // Reads until the peer closes its side; true when it did in time. What was
    // read stays buffered (readAvailable takes it).
    bool waitForPeerClose(std::chrono::milliseconds timeout = kDefaultTimeout);
    // Holds the connection without reading or answering until the peer
    // closes (true), or the timeout passes or the server stops (false).
    bool stall(std::chrono::milliseconds timeout = kDefaultTimeout);

    // Sends all bytes; throws std::runtime_error when the connection broke or
    // the peer stopped reading for longer than the timeout.
    void write(std::string_view bytes, std::chrono::milliseconds timeout = kDefaultTimeout);
    // Half close: the peer reads end of stream; reading stays possible.
    void shutdownWrite();
    // Orderly close (the peer reads end of stream).
    void close();
    // Abortive close: the peer sees a connection reset.
    void reset();

    bool isOpen() const;
    // Bytes read from the socket so far (taken or still buffered).
    std::size_t bytesReceived() const { return received_; }
    uint16_t localPort() const { return localPort_; }
    uint16_t peerPort() const { return peerPort_; }

private:
    friend class TcpServer;
    friend void relay(TcpConnection& a, TcpConnection& b);
    enum class Fill { Data, Timeout, Closed, Stopped };

    TcpConnection(int fd, std::shared_ptr<detail::StopSignal> stop);
    int fd() const;
    Fill fillOnce(std::chrono::steady_clock::time_point deadline);
    std::string take(std::size_t n);
    void shutdownBoth();
    [[noreturn]] void fail(const char* what, Fill why, std::size_t wanted) const;

    mutable std::mutex fdMutex_;
    int fd_ = -1;
    bool eof_ = false;
    std::string buffer_;
    std::size_t received_ = 0;
    uint16_t localPort_ = 0;
    uint16_t peerPort_ = 0;
    std::shared_ptr<detail::StopSignal> stop_;
};

// Copies bytes both ways between a and b (what either has buffered first)
// until one side closes or the server stops; then closes both. For proxies.
void relay(TcpConnection& a, TcpConnection& b);

// A TCP server on 127.0.0.1 with a port the system picks, accepting on a
// thread of its own. Two modes:
//  - scripted (default constructor): the test takes each accepted connection
//    with nextConnection() and reads, writes, stalls and closes it itself;
//  - handler: each accepted connection runs `handler` on a thread of its own
//    and is closed when the handler returns. Protocol servers for tests are
//    written this way. An exception leaving a handler is recorded (see
//    handlerErrors()) unless the server is stopping.
// The destructor stops accepting, shuts every connection down and joins all
// threads.
class TcpServer {
public:
    using Handler = std::function<void(TcpConnection&)>;

    TcpServer();
    explicit TcpServer(Handler handler);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    uint16_t port() const { return port_; }
    static const char* host() { return "127.0.0.1"; }

    // Connections accepted so far.
    std::size_t connectionCount() const;
    bool waitForConnections(std::size_t n, std::chrono::milliseconds timeout = kDefaultTimeout);
    // Scripted mode: the next accepted connection not yet handed out; throws
    // std::runtime_error when none comes in time.
    std::shared_ptr<TcpConnection> nextConnection(std::chrono::milliseconds timeout = kDefaultTimeout);
    // Shuts down every open connection (a server dropping its clients); the
    // server keeps accepting.
    void closeAll();
    // Stops accepting, shuts every connection down and joins the threads.
    void stop();
    bool stopping() const;
    // What handlers threw ("what()" texts), in order.
    std::vector<std::string> handlerErrors() const;

private:
    void acceptLoop();
    void reapFinished();

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    Handler handler_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::shared_ptr<detail::StopSignal> stop_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::size_t accepted_ = 0;
    std::deque<std::shared_ptr<TcpConnection>> pending_;
    std::vector<std::weak_ptr<TcpConnection>> all_;
    std::vector<Worker> workers_;
    std::vector<std::string> errors_;
    std::thread acceptThread_;
};

}  // namespace testkit
