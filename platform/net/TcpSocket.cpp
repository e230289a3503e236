/*
 * Implements a blocking TCP client over POSIX sockets and an eventfd, translating failures into
 * Winsock codes. A connect resolves the host, then tries the addresses in turn under one shared
 * deadline, each on a non-blocking socket polled together with the eventfd, and switches the
 * winner back to blocking mode. An abort sets a lasting flag, signals the eventfd and shuts an
 * open socket down, so it reaches a connect at any stage. abortLock_ orders changes of the
 * descriptor against aborts, while sendLock_ keeps whole messages apart.
 */
#include "platform/net/TcpSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

namespace platform::net {
namespace {

using Clock = std::chrono::steady_clock;

int pollOne(int fd, short events, std::chrono::milliseconds timeout, short& revents) {
    // The deadline is fixed once, so a signal does not restart the wait: with 500 ms allowed and
    // an interruption after 200, the next poll gets about 300.
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, events, 0};
        // Time left is clamped at 0, because poll() takes a negative timeout as waiting forever.
        int r = ::poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (r > 0) {
            revents = p.revents;
            return 0;
        }
        if (r == 0)
            return WSAETIMEDOUT;
        if (errno != EINTR)
            return wsaErrorFromErrno(errno);
    }
}

bool setBlocking(int fd, bool blocking) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return false;
    // Only O_NONBLOCK changes; the other status flags are written back as read.
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, flags) == 0;
}

// Waits for `fd` to become writable within `timeout`, or for `wake` to be
// signalled (WSAEINTR).
int pollConnect(int fd, int wake, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p[2] = {{fd, POLLOUT, 0}, {wake, POLLIN, 0}};
        int r = ::poll(p, 2, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        // The wake descriptor is looked at first, so an abort wins even when the connection
        // completes at the same moment.
        if (r > 0)
            return p[1].revents ? WSAEINTR : 0;
        if (r == 0)
            return WSAETIMEDOUT;
        if (errno != EINTR)
            return wsaErrorFromErrno(errno);
    }
}

// Connects one address within `timeout`: the connected descriptor, or -1
// with `error` set. A signal on `wake` cuts the wait.
int connectOne(const addrinfo& ai, std::chrono::milliseconds timeout, int wake, int& error) {
    // Non-blocking from the start, so that connect() returns EINPROGRESS and the wait is bounded
    // by `timeout` and can be cut short by `wake`.
    int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai.ai_protocol);
    if (fd < 0) {
        error = wsaErrorFromErrno(errno);
        return -1;
    }
    int r = ::connect(fd, ai.ai_addr, ai.ai_addrlen);
    if (r != 0 && errno == EINPROGRESS) {
        error = pollConnect(fd, wake, timeout);
        if (error == 0) {
            // Becoming writable only means that the attempt has ended; SO_ERROR tells whether it
            // succeeded or, for example, was refused.
            int soError = 0;
            socklen_t len = sizeof soError;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0)
                soError = errno;
            error = soError ? wsaErrorFromErrno(soError) : 0;
        }
    } else {
        error = r == 0 ? 0 : wsaErrorFromErrno(errno);
    }
    // The send and receive loops rely on blocking calls; on a socket left non-blocking they would
    // report WSAEWOULDBLOCK whenever they had to wait.
    if (error == 0 && !setBlocking(fd, true))
        error = wsaErrorFromErrno(errno);
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int wsaErrorFromErrno(int err) {
    switch (err) {
        case 0:
            return 0;
        case EINTR:
            return WSAEINTR;
        // A bad descriptor is reported as WSAENOTSOCK, the same code the methods below return when
        // no socket is open.
        case EBADF:
            return WSAENOTSOCK;
        case EACCES:
        case EPERM:
            return WSAEACCES;
        case EFAULT:
            return WSAEFAULT;
        case EINVAL:
            return WSAEINVAL;
        case EMFILE:
        case ENFILE:
            return WSAEMFILE;
        case EAGAIN:
            return WSAEWOULDBLOCK;
#if EWOULDBLOCK != EAGAIN
        // Compiled only where the two values differ, since equal case labels are an error.
        case EWOULDBLOCK:
            return WSAEWOULDBLOCK;
#endif
        case EINPROGRESS:
            return WSAEINPROGRESS;
        case EALREADY:
            return WSAEALREADY;
        case ENOTSOCK:
            return WSAENOTSOCK;
        case EMSGSIZE:
            return WSAEMSGSIZE;
        case EAFNOSUPPORT:
            return WSAEAFNOSUPPORT;
        case EADDRINUSE:
            return WSAEADDRINUSE;
        case EADDRNOTAVAIL:
            return WSAEADDRNOTAVAIL;
        case ENETDOWN:
            return WSAENETDOWN;
        case ENETUNREACH:
            return WSAENETUNREACH;
        case ENETRESET:
            return WSAENETRESET;
        case ECONNABORTED:
            return WSAECONNABORTED;
        // A write to a connection the peer has closed can give EPIPE or ECONNRESET; callers see
        // one code for both.
        case ECONNRESET:
        case EPIPE:
            return WSAECONNRESET;
        case ENOBUFS:
        case ENOMEM:
            return WSAENOBUFS;
        case EISCONN:
            return WSAEISCONN;
        case ENOTCONN:
            return WSAENOTCONN;
        case ESHUTDOWN:
            return WSAESHUTDOWN;
        case ETIMEDOUT:
            return WSAETIMEDOUT;
        case ECONNREFUSED:
            return WSAECONNREFUSED;
        case EHOSTDOWN:
            return WSAEHOSTDOWN;
        case EHOSTUNREACH:
            return WSAEHOSTUNREACH;
        default:
            return WSASYSCALLFAILURE;
    }
}

int wsaErrorFromResolver(int gaiError) {
    switch (gaiError) {
        case 0:
            return 0;
        case EAI_NONAME:
            return WSAHOST_NOT_FOUND;
#ifdef EAI_NODATA
        case EAI_NODATA:
            return WSANO_DATA;
#endif
#ifdef EAI_ADDRFAMILY
        case EAI_ADDRFAMILY:
            return WSANO_DATA;
#endif
        case EAI_AGAIN:
            return WSATRY_AGAIN;
        // The real cause is in errno here, so call this straight after getaddrinfo(), before
        // anything else can overwrite it.
        case EAI_SYSTEM:
            return wsaErrorFromErrno(errno);
        case EAI_MEMORY:
            return WSAENOBUFS;
        default:
            return WSANO_RECOVERY;
    }
}

TcpSocket::~TcpSocket() {
    // wake_ outlives close() so that a socket can be connected again with the same eventfd; it is
    // released only here.
    close();
    if (wake_ >= 0)
        ::close(wake_);
}

int TcpSocket::connect(std::string_view host, uint16_t port, std::chrono::milliseconds timeout) {
    close();
    int wake = -1;
    {
        // The flag check and the creation of wake_ share one lock with abort(). An abort therefore
        // either comes first and is seen here, or comes later and finds a descriptor to signal.
        std::lock_guard lock(abortLock_);
        if (aborted_)
            return WSAEINTR;
        if (wake_ < 0)
            wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake_ < 0)
            return wsaErrorFromErrno(errno);
        wake = wake_;
    }
    std::string name(host);
    // getaddrinfo() expects a bare address, so "[::1]" becomes "::1".
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    int gai = ::getaddrinfo(name.c_str(), service.c_str(), &hints, &list);
    if (gai != 0)
        return wsaErrorFromResolver(gai);
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> owner(list, ::freeaddrinfo);

    // The clock starts after name resolution. All addresses share this deadline: with 1000 ms in
    // total and 700 spent on the first, the second gets about 300.
    const auto deadline = Clock::now() + timeout;
    int error = WSAETIMEDOUT;
    for (const addrinfo* ai = list; ai; ai = ai->ai_next) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            // Running out of time replaces the previous address's error; otherwise the caller gets
            // the error of the last address tried.
            error = WSAETIMEDOUT;
            break;
        }
        int fd = connectOne(*ai, left, wake, error);
        if (fd >= 0) {
            std::lock_guard lock(abortLock_);
            // An abort may arrive after the connection is made but while fd_ is still -1, when it
            // has no socket to shut down. Checking again under the lock, before fd_ is set,
            // catches that case.
            if (aborted_) {
                ::close(fd);
                return WSAEINTR;
            }
            fd_ = fd;
            sendShutdown_ = false;
            return 0;
        }
        // This code means the attempt was interrupted, so the remaining addresses are not tried.
        if (error == WSAEINTR)
            break;
    }
    return error;
}

int TcpSocket::sendAll(std::string_view bytes) {
    // Held for the whole loop, since one message may take several send() calls and another
    // thread's bytes must not land between them.
    std::lock_guard lock(sendLock_);
    if (fd_ < 0)
        return WSAENOTSOCK;
    if (sendShutdown_)
        return WSAESHUTDOWN;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Sending resumes where the last call stopped: if 4096 of 10000 bytes went out, the next
        // call offers the remaining 5904. MSG_NOSIGNAL turns SIGPIPE into an EPIPE error.
        ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        // After a local shutdown the system error would look like a reset by the peer, so the flag
        // decides which code is reported.
        int error = sendShutdown_ ? WSAESHUTDOWN : wsaErrorFromErrno(errno);
        // With nothing sent yet the stream is still at a message boundary, so the connection is
        // left open.
        if (done > 0) {
            ::shutdown(fd_, SHUT_RDWR);
            sendShutdown_ = true;
        }
        return error;
    }
    return 0;
}

Received TcpSocket::receive(void* buffer, std::size_t capacity) {
    if (fd_ < 0)
        return {0, WSAENOTSOCK};
    for (;;) {
        ssize_t n = ::recv(fd_, buffer, capacity, 0);
        if (n >= 0)
            return {static_cast<std::size_t>(n), 0};
        if (errno != EINTR)
            return {0, wsaErrorFromErrno(errno)};
    }
}

int TcpSocket::waitReadable(std::chrono::milliseconds timeout) {
    if (fd_ < 0)
        return WSAENOTSOCK;
    short revents = 0;
    int r = pollOne(fd_, POLLIN, timeout, revents);
    // poll() reports a descriptor that is not open as an event and not as a failure. Hang-ups and
    // errors still return 0, leaving the next receive to report them.
    if (r == 0 && (revents & POLLNVAL))
        return WSAENOTSOCK;
    return r;
}

int TcpSocket::setNoDelay(bool on) {
    const int value = on ? 1 : 0;
    if (fd_ < 0)
        return WSAENOTSOCK;
    return ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) == 0 ? 0 : wsaErrorFromErrno(errno);
}

int TcpSocket::shutdown(Shutdown how) {
    if (fd_ < 0)
        return WSAENOTSOCK;
    int h = how == Shutdown::Receive ? SHUT_RD : how == Shutdown::Send ? SHUT_WR : SHUT_RDWR;
    // Set before the system call, so that a send woken by it already finds the flag and reports
    // WSAESHUTDOWN.
    if (how != Shutdown::Receive)
        sendShutdown_ = true;
    return ::shutdown(fd_, h) == 0 ? 0 : wsaErrorFromErrno(errno);
}

void TcpSocket::abort() {
    std::lock_guard lock(abortLock_);
    // Nothing clears this flag, so an aborted object cannot be connected again.
    aborted_ = true;
    if (wake_ >= 0) {
        // The eventfd is not read anywhere here, so it stays readable after this write and a poll
        // that starts later returns at once as well.
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
    }
    if (fd_ >= 0) {
        // The socket is shut down but not closed: a thread blocked on it wakes up, and the
        // descriptor number cannot be reused under it until close().
        sendShutdown_ = true;
        ::shutdown(fd_, SHUT_RDWR);
    }
}

bool TcpSocket::aborted() const {
    std::lock_guard lock(abortLock_);
    return aborted_;
}

void TcpSocket::close() {
    // Without the lock, abort() could shut down a descriptor number that had just been closed and
    // given to something else.
    std::lock_guard lock(abortLock_);
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace platform::net
