#include "testkit/TcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace testkit {

namespace detail {

// A pipe that becomes readable once, when the server stops, so every poll of
// the server and of its connections wakes up.
struct StopSignal {
    int readFd = -1;
    int writeFd = -1;
    std::atomic<bool> triggered{false};

    StopSignal() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        readFd = fds[0];
        writeFd = fds[1];
    }
    ~StopSignal() {
        ::close(readFd);
        ::close(writeFd);
    }
    void trigger() {
        if (!triggered.exchange(true)) {
            char c = 's';
            [[maybe_unused]] auto n = ::write(writeFd, &c, 1);
        }
    }
};

}  // namespace detail

namespace {

using Clock = std::chrono::steady_clock;

int msUntil(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 24LL * 3600 * 1000));
}

[[noreturn]] void throwErrno(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

void tune(int fd) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

uint16_t portOf(int fd, bool peer) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    int r = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len)
                 : ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return r == 0 ? ntohs(a.sin_port) : 0;
}

sockaddr_in loopback(uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

}  // namespace

// --- TcpConnection -----------------------------------------------------------

TcpConnection::TcpConnection(int fd, std::shared_ptr<detail::StopSignal> stop) : fd_(fd), stop_(std::move(stop)) {
    tune(fd_);
    localPort_ = portOf(fd_, false);
    peerPort_ = portOf(fd_, true);
}

TcpConnection::~TcpConnection() {
    std::lock_guard lock(fdMutex_);
    if (fd_ >= 0)
        ::close(fd_);
}

std::shared_ptr<TcpConnection> TcpConnection::connect(uint16_t port, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        throwErrno("socket");
    sockaddr_in a = loopback(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
        int e = errno;
        ::close(fd);
        errno = e;
        throwErrno("connect to 127.0.0.1:" + std::to_string(port));
    }
    pollfd p{fd, POLLOUT, 0};
    int r;
    while ((r = ::poll(&p, 1, msUntil(deadline))) < 0 && errno == EINTR) {}
    int err = 0;
    socklen_t len = sizeof err;
    if (r <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
        ::close(fd);
        if (r == 0)
            throw std::runtime_error("connect to 127.0.0.1:" + std::to_string(port) + " timed out");
        errno = err;
        throwErrno("connect to 127.0.0.1:" + std::to_string(port));
    }
    return std::shared_ptr<TcpConnection>(new TcpConnection(fd, nullptr));
}

int TcpConnection::fd() const {
    std::lock_guard lock(fdMutex_);
    return fd_;
}

bool TcpConnection::isOpen() const { return fd() >= 0; }

TcpConnection::Fill TcpConnection::fillOnce(Clock::time_point deadline) {
    int sock = fd();
    if (sock < 0 || eof_)
        return Fill::Closed;
    for (;;) {
        pollfd p[2] = {{sock, POLLIN, 0}, {stop_ ? stop_->readFd : -1, POLLIN, 0}};
        int r = ::poll(p, stop_ ? 2 : 1, msUntil(deadline));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("poll");
        }
        if (r == 0)
            return Fill::Timeout;
        if (p[0].revents) {
            char chunk[65536];
            ssize_t n = ::recv(sock, chunk, sizeof chunk, 0);
            if (n > 0) {
                buffer_.append(chunk, static_cast<std::size_t>(n));
                received_ += static_cast<std::size_t>(n);
                return Fill::Data;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
                continue;
            eof_ = true;
            return Fill::Closed;
        }
        return Fill::Stopped;
    }
}

std::string TcpConnection::take(std::size_t n) {
    std::string out = buffer_.substr(0, n);
    buffer_.erase(0, n);
    return out;
}

void TcpConnection::fail(const char* what, Fill why, std::size_t wanted) const {
    const char* reason = why == Fill::Timeout  ? "timed out"
                         : why == Fill::Closed ? "connection closed"
                                               : "server stopping";
    std::string msg = std::string(what) + ": " + reason + " with " + std::to_string(buffer_.size()) + " bytes buffered";
    if (wanted)
        msg += " of " + std::to_string(wanted) + " wanted";
    throw std::runtime_error(msg);
}

std::string TcpConnection::readExactly(std::size_t n, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (buffer_.size() < n) {
        Fill f = fillOnce(deadline);
        if (f != Fill::Data)
            fail("readExactly", f, n);
    }
    return take(n);
}

std::string TcpConnection::readUntil(std::string_view delimiter, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    std::size_t from = 0;
    for (;;) {
        auto at = buffer_.find(delimiter, from);
        if (at != std::string::npos)
            return take(at + delimiter.size());
        from = buffer_.size() >= delimiter.size() ? buffer_.size() - delimiter.size() + 1 : 0;
        Fill f = fillOnce(deadline);
        if (f != Fill::Data)
            fail("readUntil", f, 0);
    }
}

bool TcpConnection::waitForBytes(std::size_t n, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (buffer_.size() < n) {
        if (fillOnce(deadline) != Fill::Data)
            return false;
    }
    return true;
}

std::string TcpConnection::readAvailable() {
    while (fillOnce(Clock::now()) == Fill::Data) {}
    return take(buffer_.size());
}

bool TcpConnection::waitForPeerClose(std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        Fill f = fillOnce(deadline);
        if (f == Fill::Closed)
            return true;
        if (f != Fill::Data)
            return false;
    }
}

bool TcpConnection::stall(std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    int sock = fd();
    if (sock < 0 || eof_)
        return true;
    for (;;) {
        // POLLRDHUP reports the peer's close even while its data lies unread.
        pollfd p[2] = {{sock, POLLRDHUP, 0}, {stop_ ? stop_->readFd : -1, POLLIN, 0}};
        int r = ::poll(p, stop_ ? 2 : 1, msUntil(deadline));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        return p[0].revents != 0;
    }
}

void TcpConnection::write(std::string_view bytes, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    int sock = fd();
    if (sock < 0)
        throw std::runtime_error("write: connection closed");
    while (!bytes.empty()) {
        ssize_t n = ::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throwErrno("write");
        pollfd p[2] = {{sock, POLLOUT, 0}, {stop_ ? stop_->readFd : -1, POLLIN, 0}};
        int r = ::poll(p, stop_ ? 2 : 1, msUntil(deadline));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throwErrno("poll");
        if (r == 0)
            throw std::runtime_error("write: timed out, the peer is not reading");
        if (!p[0].revents)
            throw std::runtime_error("write: server stopping");
    }
}

void TcpConnection::shutdownWrite() {
    std::lock_guard lock(fdMutex_);
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_WR);
}

void TcpConnection::shutdownBoth() {
    std::lock_guard lock(fdMutex_);
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
}

void TcpConnection::close() {
    std::lock_guard lock(fdMutex_);
    if (fd_ < 0)
        return;
    // Closing a socket with unread input sends a reset; read it away first
    // so the peer sees an orderly end of stream.
    ::shutdown(fd_, SHUT_WR);
    char sink[4096];
    while (::recv(fd_, sink, sizeof sink, MSG_DONTWAIT) > 0) {}
    ::close(fd_);
    fd_ = -1;
}

void TcpConnection::reset() {
    std::lock_guard lock(fdMutex_);
    if (fd_ < 0)
        return;
    linger l{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd_);
    fd_ = -1;
}

void relay(TcpConnection& a, TcpConnection& b) {
    TcpConnection* side[2] = {&a, &b};
    try {
        for (int i = 0; i < 2; ++i) {
            if (!side[i]->buffer_.empty())
                side[1 - i]->write(side[i]->take(side[i]->buffer_.size()));
        }
        const auto& stop = a.stop_ ? a.stop_ : b.stop_;
        for (;;) {
            int fa = a.fd(), fb = b.fd();
            if (fa < 0 || fb < 0)
                break;
            pollfd p[3] = {{fa, POLLIN, 0}, {fb, POLLIN, 0}, {stop ? stop->readFd : -1, POLLIN, 0}};
            int r = ::poll(p, stop ? 3 : 2, -1);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0 || (stop && p[2].revents))
                break;
            bool closed = false;
            for (int i = 0; i < 2; ++i) {
                if (!p[i].revents)
                    continue;
                char chunk[65536];
                ssize_t n = ::recv(p[i].fd, chunk, sizeof chunk, 0);
                if (n > 0)
                    side[1 - i]->write(std::string_view(chunk, static_cast<std::size_t>(n)));
                else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                    closed = true;
            }
            if (closed)
                break;
        }
    } catch (const std::exception&) {
        // One side broke: the relay ends as if it had closed.
    }
    a.close();
    b.close();
}

// --- TcpServer ---------------------------------------------------------------

TcpServer::TcpServer() : TcpServer(Handler{}) {}

TcpServer::TcpServer(Handler handler) : handler_(std::move(handler)), stop_(std::make_shared<detail::StopSignal>()) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throwErrno("socket");
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = loopback(0);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 64) != 0) {
        int e = errno;
        ::close(listenFd_);
        errno = e;
        throwErrno("listen on 127.0.0.1");
    }
    port_ = portOf(listenFd_, false);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

TcpServer::~TcpServer() { stop(); }

void TcpServer::acceptLoop() {
    for (;;) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {stop_->readFd, POLLIN, 0}};
        int r = ::poll(p, 2, -1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 || p[1].revents)
            return;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        auto conn = std::shared_ptr<TcpConnection>(new TcpConnection(fd, stop_));
        std::lock_guard lock(mutex_);
        ++accepted_;
        reapFinished();
        all_.push_back(conn);
        if (!handler_) {
            pending_.push_back(std::move(conn));
        } else {
            auto done = std::make_shared<std::atomic<bool>>(false);
            std::thread t([this, conn, done] {
                try {
                    handler_(*conn);
                } catch (const std::exception& e) {
                    if (!stopping()) {
                        std::lock_guard lock(mutex_);
                        errors_.push_back(e.what());
                    }
                }
                conn->close();
                *done = true;
            });
            workers_.push_back({std::move(t), std::move(done)});
        }
        cv_.notify_all();
    }
}

void TcpServer::reapFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (*it->done) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    all_.erase(std::remove_if(all_.begin(), all_.end(), [](const auto& w) { return w.expired(); }), all_.end());
}

std::size_t TcpServer::connectionCount() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

bool TcpServer::waitForConnections(std::size_t n, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return accepted_ >= n; });
}

std::shared_ptr<TcpConnection> TcpServer::nextConnection(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, timeout, [&] { return !pending_.empty(); }))
        throw std::runtime_error("nextConnection: no connection on port " + std::to_string(port_) + " in time");
    auto conn = std::move(pending_.front());
    pending_.pop_front();
    return conn;
}

void TcpServer::closeAll() {
    std::lock_guard lock(mutex_);
    for (auto& w : all_) {
        if (auto c = w.lock())
            c->shutdownBoth();
    }
}

bool TcpServer::stopping() const { return stop_->triggered; }

void TcpServer::stop() {
    stop_->trigger();
    if (acceptThread_.joinable())
        acceptThread_.join();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
    closeAll();
    std::vector<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
        pending_.clear();
    }
    for (auto& w : workers)
        w.thread.join();
}

std::vector<std::string> TcpServer::handlerErrors() const {
    std::lock_guard lock(mutex_);
    return errors_;
}

}  // namespace testkit
