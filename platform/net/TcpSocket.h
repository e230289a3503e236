#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>

namespace platform::net {

// Winsock error codes that callers switch on. Every error below is reported
// with one of these values, mapped from errno or the resolver's codes.
enum WsaError : int {
    WSA_OK = 0,
    WSAEINTR = 10004,
    WSAEBADF = 10009,
    WSAEACCES = 10013,
    WSAEFAULT = 10014,
    WSAEINVAL = 10022,
    WSAEMFILE = 10024,
    WSAEWOULDBLOCK = 10035,
    WSAEINPROGRESS = 10036,
    WSAEALREADY = 10037,
    WSAENOTSOCK = 10038,
    WSAEMSGSIZE = 10040,
    WSAEAFNOSUPPORT = 10047,
    WSAEADDRINUSE = 10048,
    WSAEADDRNOTAVAIL = 10049,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAENETRESET = 10052,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSAENOBUFS = 10055,
    WSAEISCONN = 10056,
    WSAENOTCONN = 10057,
    WSAESHUTDOWN = 10058,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAEHOSTDOWN = 10064,
    WSAEHOSTUNREACH = 10065,
    WSASYSCALLFAILURE = 10107,
    WSAHOST_NOT_FOUND = 11001,
    WSATRY_AGAIN = 11002,
    WSANO_RECOVERY = 11003,
    WSANO_DATA = 11004,
};

// The Winsock code for an errno value (WSASYSCALLFAILURE when none fits).
int wsaErrorFromErrno(int err);
// The Winsock code for a getaddrinfo() result.
int wsaErrorFromResolver(int gaiError);

// A received byte count, or the error that stopped the receive.
struct Received {
    std::size_t bytes = 0;  // 0 with error 0: the peer closed the connection
    int error = 0;
};

// A TCP client connection. Sends are serialised under a lock, so each
// sendAll() completes or fails as a whole whichever thread calls it; one
// other thread may receive at the same time. shutdown() may be called from
// any thread to wake a blocked receive, abort() from any thread at any time
// (a connect under way included); close() only when no other thread is
// using the socket. Writing to a closed peer never raises SIGPIPE.
class TcpSocket {
public:
    enum class Shutdown { Receive, Send, Both };

    TcpSocket() = default;
    // Takes ownership of a connected socket descriptor.
    explicit TcpSocket(int fd) : fd_(fd) {}
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Connects to a host name or an IPv4/IPv6 address ("[::1]" allowed),
    // trying each resolved address until one answers within what is left of
    // `timeout`. 0 or a Winsock code (WSAETIMEDOUT, WSAECONNREFUSED,
    // WSAHOST_NOT_FOUND ...). Name resolution itself is not bounded by the
    // timeout.
    int connect(std::string_view host, uint16_t port, std::chrono::milliseconds timeout);
    // Sends each write at once instead of holding a small one back until the
    // peer acknowledges the last (which a peer may delay by some 40 ms): for
    // links of small requests that a user waits on. 0 or a Winsock code.
    int setNoDelay(bool on);

    // Sends every byte: 0 or a Winsock code. A failure after part of the
    // bytes went out shuts the connection down, so a peer never sees half a
    // message followed by another one.
    int sendAll(std::string_view bytes);
    int sendAll(const void* data, std::size_t size) {
        return sendAll(std::string_view(static_cast<const char*>(data), size));
    }

    // Blocks until some bytes arrive (at most `capacity`), the peer closes
    // (bytes 0, error 0) or an error occurs.
    Received receive(void* buffer, std::size_t capacity);

    // 0 when a receive would not block (data, end of stream or an error is
    // pending), WSAETIMEDOUT when `timeout` passed first, else a Winsock code.
    int waitReadable(std::chrono::milliseconds timeout);

    int shutdown(Shutdown how = Shutdown::Both);
    // Any thread: a connect under way fails at once with WSAEINTR, as does
    // every later one, and an open connection is shut down, so a blocked
    // receive or send returns. What stops a worker before its owner goes.
    void abort();
    bool aborted() const;
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    std::atomic<bool> sendShutdown_{false};
    std::mutex sendLock_;
    // abort() against connect() and close(): fd_ changes under it, and a
    // connect waits on wake_ beside its socket.
    mutable std::mutex abortLock_;
    bool aborted_ = false;
    int wake_ = -1;
};

}  // namespace platform::net
