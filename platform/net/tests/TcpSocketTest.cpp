/*
 * Runs TcpSocket against plain system sockets on the loopback interface and checks both the bytes
 * that arrive and the Winsock codes that come back. A test usually opens a Listener, connects a
 * TcpSocket to its port and takes the other end from accept as a raw descriptor, which it reads,
 * writes and closes itself. The kernel completes a connection before accept is called, so one
 * thread can connect first and accept afterwards. The time limit and abort tests turn this round:
 * they fill the accept queue so that a connect gets no answer.
 */
#include "platform/net/TcpSocket.h"

#include "testkit/WaitFor.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace platform::net;
using namespace std::chrono_literals;

namespace {

// A bare listener on a loopback port chosen by the system; it shares no code
// with the socket class under test.
class Listener {
public:
    explicit Listener(int family = AF_INET, int backlog = 8) {
        fd_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // Zeroed, so the port stays 0 and bind lets the system pick a free one; getsockname below
        // writes the chosen port back into the same storage.
        sockaddr_storage ss{};
        socklen_t len;
        if (family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&ss);
            a->sin_family = AF_INET;
            a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            len = sizeof *a;
        } else {
            auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
            a->sin6_family = AF_INET6;
            a->sin6_addr = in6addr_loopback;
            len = sizeof *a;
        }
        // The calls depend on each other in this order, and the first failure stops the chain and
        // leaves ok_ false. A failed socket call ends here too, since bind refuses descriptor -1.
        ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&ss), len) == 0 && ::listen(fd_, backlog) == 0 &&
              ::getsockname(fd_, reinterpret_cast<sockaddr*>(&ss), &len) == 0;
        port_ = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&ss)->sin_port
                                        : reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port);
    }
    ~Listener() { closeListener(); }
    bool ok() const { return ok_; }
    uint16_t port() const { return port_; }
    // Blocks until a connection is queued. The caller owns the descriptor returned and has to
    // close it.
    int accept() { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }
    void closeListener() {
        if (fd_ >= 0)
            ::close(fd_);
        // Forgetting the number keeps a second call, such as the destructor's, from closing a
        // descriptor that the system has since given to something else.
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool ok_ = false;
    uint16_t port_ = 0;
};

// One recv may return only part of what was asked, so this loops: for n = 5 it may get 2 bytes and
// then 3. A closed connection or an error ends the loop early and gives a shorter string, so
// callers check the length or content.
std::string readExactly(int fd, std::size_t n) {
    std::string out(n, '\0');
    std::size_t got = 0;
    while (got < n) {
        ssize_t r = ::recv(fd, out.data() + got, n - got, 0);
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    out.resize(got);
    return out;
}

TEST(TcpSocket, ExchangesBytesAndSeesThePeerClose) {
    Listener server;
    ASSERT_TRUE(server.ok());
    // The second name goes through the resolver. Where it also yields an IPv6 address, connect has
    // to get past that one, as the listener is on IPv4 only.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        TcpSocket s;
        ASSERT_EQ(s.connect(host, server.port(), 5s), 0) << host;
        int peer = server.accept();
        ASSERT_GE(peer, 0);
        // Writes go out at once when asked.
        EXPECT_EQ(s.setNoDelay(true), 0);
        int noDelay = 0;
        socklen_t size = sizeof noDelay;
        ASSERT_EQ(::getsockopt(s.fd(), IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
        EXPECT_EQ(noDelay, 1);
        EXPECT_EQ(s.sendAll("hello"), 0);
        EXPECT_EQ(readExactly(peer, 5), "hello");

        // The peer has sent nothing yet, so the wait has to run out; the same call returns 0 once
        // "world" is there.
        EXPECT_EQ(s.waitReadable(20ms), WSAETIMEDOUT);
        ASSERT_EQ(::send(peer, "world", 5, 0), 5);
        EXPECT_EQ(s.waitReadable(5s), 0);
        char buf[16];
        Received r = s.receive(buf, sizeof buf);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(std::string(buf, r.bytes), "world");

        ::close(peer);
        // An orderly close by the peer is no failure: it shows as 0 bytes with error 0.
        r = s.receive(buf, sizeof buf);
        EXPECT_EQ(r.bytes, 0u);
        EXPECT_EQ(r.error, 0);
    }
    EXPECT_EQ(TcpSocket().setNoDelay(true), WSAENOTSOCK);
}

TEST(TcpSocket, ConnectsOverIpv6) {
    Listener server(AF_INET6);
    if (!server.ok())
        GTEST_SKIP() << "no IPv6 loopback here";
    // The bracketed form, as URLs write IPv6 addresses, has to work like the bare one.
    for (const char* host : {"::1", "[::1]"}) {
        TcpSocket s;
        EXPECT_EQ(s.connect(host, server.port(), 5s), 0) << host;
        int peer = server.accept();
        EXPECT_GE(peer, 0);
        ::close(peer);
    }
}

TEST(TcpSocket, ConnectFailuresCarryWinsockCodes) {
    uint16_t closedPort;
    {
        // Leaving this scope closes the listener, which gives a port number that was valid a
        // moment ago and now refuses connections.
        Listener gone;
        closedPort = gone.port();
    }
    TcpSocket s;
    EXPECT_EQ(s.connect("127.0.0.1", closedPort, 5s), WSAECONNREFUSED);
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(s.sendAll("x"), WSAENOTSOCK);

    // A listener that never accepts and whose queue is full drops the
    // handshake, so the connect runs into its time limit.
    Listener full(AF_INET, 0);
    TcpSocket filler;  // a backlog of 0 holds one connection
    ASSERT_EQ(filler.connect("127.0.0.1", full.port(), 5s), 0);
    auto start = std::chrono::steady_clock::now();
    // Uses the socket whose connect was refused above, so a failed connect must leave the object
    // fit for another try. The 5 s bound is loose on purpose, to allow for a slow machine.
    EXPECT_EQ(s.connect("127.0.0.1", full.port(), 200ms), WSAETIMEDOUT);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(TcpSocket, ConcurrentSendsNeverInterleave) {
    Listener server;
    TcpSocket s;
    ASSERT_EQ(s.connect("127.0.0.1", server.port(), 5s), 0);
    int peer = server.accept();
    // Blocks far larger than the socket buffers, so partial sends happen.
    constexpr std::size_t kBlock = 1 << 20;
    constexpr int kThreads = 4, kEach = 2;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([&, t] {
            std::string block(kBlock, static_cast<char>('a' + t));
            for (int i = 0; i < kEach; ++i)
                EXPECT_EQ(s.sendAll(block), 0);
        });
    std::map<char, int> blocks;
    // Reading has to go on while the senders run. They block once the socket buffers are full, so
    // joining them first would hang.
    for (int i = 0; i < kThreads * kEach; ++i) {
        std::string b = readExactly(peer, kBlock);
        ASSERT_EQ(b.size(), kBlock);
        // Each thread sends a single letter, so a block holding two letters means that another
        // send got in between the parts of one sendAll.
        EXPECT_EQ(b.find_first_not_of(b[0]), std::string::npos) << "block " << i << " is mixed";
        ++blocks[b[0]];
    }
    for (auto& t : senders)
        t.join();
    EXPECT_EQ(blocks.size(), static_cast<std::size_t>(kThreads));
    ::close(peer);
}

TEST(TcpSocket, SendingToAClosedPeerFailsWithoutSignal) {
    Listener server;
    TcpSocket s;
    ASSERT_EQ(s.connect("127.0.0.1", server.port(), 5s), 0);
    ::close(server.accept());
    // The first sends may still be accepted locally; once the reset arrives
    // every send fails, and SIGPIPE must not end the process.
    int error = 0;
    ASSERT_TRUE(testkit::waitFor([&] { return (error = s.sendAll(std::string(4096, 'x'))) != 0; }));
    // A send after the reset can fail with ECONNRESET or EPIPE; both map to this code.
    EXPECT_EQ(error, WSAECONNRESET);
}

TEST(TcpSocket, ShutdownWakesABlockedReceiveAndStopsSends) {
    Listener server;
    TcpSocket s;
    ASSERT_EQ(s.connect("127.0.0.1", server.port(), 5s), 0);
    int peer = server.accept();
    // Starts with values no clean end gives, so the zeros below prove that receive wrote its
    // result.
    Received r{99, 99};
    std::thread reader([&] {
        char buf[8];
        r = s.receive(buf, sizeof buf);
    });
    // This only makes it likely that the reader is already waiting. The checks hold in either
    // order, because a receive begun after the shutdown also ends with 0 bytes.
    std::this_thread::yield();
    EXPECT_EQ(s.shutdown(), 0);
    reader.join();
    EXPECT_EQ(r.bytes, 0u);
    EXPECT_EQ(r.error, 0);
    // After shutdown the socket is still open but refuses to send; only after close does it report
    // WSAENOTSOCK.
    EXPECT_EQ(s.sendAll("x"), WSAESHUTDOWN);
    s.close();
    EXPECT_EQ(s.waitReadable(1ms), WSAENOTSOCK);
    ::close(peer);
}

// A worker's socket is stopped from another thread wherever it waits: in a
// connect that gets no answer (a loopback port whose accept queue is full),
// in a receive, or before it connects at all.
TEST(TcpSocket, AbortCutsAConnectUnderWayAndWakesABlockedReceive) {
    Listener full(AF_INET, 0);
    ASSERT_TRUE(full.ok());
    std::vector<int> fill;
    // The first connection takes the only place in the queue and the others make sure it stays
    // full. They are non-blocking, so the loop itself can't get stuck, and their results don't
    // matter.
    for (int i = 0; i < 3; ++i) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(full.port());
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fill.push_back(fd);
    }
    {
        TcpSocket s;
        // Atomic because the test reads it while the thread may write it; -1 means that connect
        // has not returned.
        std::atomic<int> result{-1};
        std::thread connecting([&] { result = s.connect("127.0.0.1", full.port(), 60s); });
        // The connect is held: nothing comes back while the test looks.
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(result.load(), -1);
        const auto before = std::chrono::steady_clock::now();
        s.abort();
        connecting.join();
        EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);  // far below the connect's 60 s
        EXPECT_EQ(result.load(), WSAEINTR);
        EXPECT_FALSE(s.isOpen());
        EXPECT_EQ(s.connect("127.0.0.1", full.port(), 60s), WSAEINTR);  // and every later one
    }
    for (int fd : fill)
        ::close(fd);

    Listener server;
    TcpSocket s;
    ASSERT_EQ(s.connect("127.0.0.1", server.port(), 5s), 0);
    int peer = server.accept();
    Received r{99, 99};
    std::thread reader([&] {
        char buf[8];
        r = s.receive(buf, sizeof buf);
    });
    s.abort();
    reader.join();
    EXPECT_EQ(r.bytes, 0u);
    // To a later send, abort on a connected socket looks like shutdown, not like close.
    EXPECT_EQ(s.sendAll("x"), WSAESHUTDOWN);
    ::close(peer);
}

TEST(TcpSocket, ErrorsMapToWinsockCodes) {
    // The expected codes are plain numbers, so a wrong value behind a WSA name would show here.
    struct {
        int err, wsa;
    } cases[] = {
        {EWOULDBLOCK, 10035},
        {ENETUNREACH, 10051},
        {ECONNABORTED, 10053},
        {ECONNRESET, 10054},
        {EPIPE, 10054},
        {ENOTCONN, 10057},
        {ESHUTDOWN, 10058},
        {ETIMEDOUT, 10060},
        {ECONNREFUSED, 10061},
        {EHOSTUNREACH, 10065},
        {0, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(wsaErrorFromErrno(c.err), c.wsa) << c.err;
    // Resolver errors are numbered apart from errno, hence a mapping of their own.
    EXPECT_EQ(wsaErrorFromResolver(EAI_NONAME), 11001);
    EXPECT_EQ(wsaErrorFromResolver(EAI_AGAIN), 11002);
    EXPECT_EQ(wsaErrorFromResolver(EAI_FAIL), 11003);
}

}  // namespace
