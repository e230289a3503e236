/*
 * Provides locks and signals between processes of one user through files in a private folder. A
 * mutex is an flock() on a lock file. An event is a folder with one socket file per listener:
 * signalEvent() walks the folder, connects to the sockets and sends one packet to each, and
 * receive() accepts one connection per signal. Both sides derive the folder from the event's name
 * through eventDir() and check the peer's user id on the connection. No thread runs in the
 * background; a signal waits in the socket's queue until receive() is called.
 */
#include "platform/ipc/Ipc.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace platform::ipc {
namespace {

constexpr std::size_t kMaxPayload = 64 * 1024;
constexpr char kMarker = 'E';  // leads every message, so an empty payload is still a message
constexpr std::size_t kMaxSafeName = 64;

std::mutex g_mutex;
fs::path g_runtimeDir;

std::string errnoText(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// Creates `dir` (mode 0700) if missing and checks that only this user can
// use it.
void ensurePrivateDir(const fs::path& dir) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw IpcError(errnoText("cannot create " + dir.string(), errno));
    struct stat st {};
    // lstat() looks at a link itself, so a link to a folder fails the S_ISDIR test below.
    if (::lstat(dir.c_str(), &st) != 0)
        throw IpcError(errnoText("cannot inspect " + dir.string(), errno));
    if (!S_ISDIR(st.st_mode))
        throw IpcError(dir.string() + " is not a folder");
    if (st.st_uid != ::geteuid())
        throw IpcError(dir.string() + " belongs to another user");
    // A right of any kind for group or others is refused: 0750 & 077 is 050.
    if (st.st_mode & 077)
        throw IpcError(dir.string() + " is open to other users");
}

sockaddr_un socketAddress(const fs::path& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string& s = path.native();
    if (s.size() >= sizeof addr.sun_path)
        throw IpcError("socket path too long: " + s);
    std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
    return addr;
}

bool samePeerUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    // The kernel supplies these ids, taken when the peer called connect() or listen(), so the peer
    // does not state them itself. A failed query counts as another user.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

// The longest name a listener's socket takes in an event folder: "." (while
// it starts), the process id, "-" and a counter.
constexpr std::size_t kMaxSocketName = 1 + 10 + 1 + 10;

std::string hexHash(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    std::string out;
    for (int shift = 60; shift >= 0; shift -= 4)
        out += hex[(h >> shift) & 15];
    return out;
}

// An event's folder: in the runtime folder, or, where a socket's address
// there would not fit (a long $XDG_RUNTIME_DIR), in this user's short folder
// under /tmp, named for the long folder's path, so every process of the same
// runtime folder still finds the same one and other runtime folders stay apart.
fs::path eventDir(std::string_view name) {
    fs::path dir = runtimeDir() / (safeName(name) + ".event");
    // Where sun_path has 108 bytes, a folder path of up to 84 stays as it is: 84 + 1 + 22 = 107
    // leaves one byte for the closing zero. From 85 on, the short folder is used.
    if (dir.native().size() + 1 + kMaxSocketName >= sizeof(sockaddr_un::sun_path)) {
        const fs::path shortRoot = "/tmp/tarsk-" + std::to_string(::geteuid());
        ensurePrivateDir(shortRoot);
        dir = shortRoot / (hexHash(dir.native()) + ".event");
    }
    ensurePrivateDir(dir);
    return dir;
}

// Waits until `fd` is readable; false on timeout.
bool waitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Worked out anew in each round, so an interrupted poll() does not lengthen the wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

class Fd {
public:
    // Takes ownership of the descriptor. A negative one is allowed, so the result of a failed call
    // can be wrapped and then tested with get().
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

fs::path runtimeDir() {
    fs::path dir;
    {
        std::lock_guard lock(g_mutex);
        dir = g_runtimeDir;
    }
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_RUNTIME_DIR");
        // A relative value is ignored, since each process would resolve it against its own working
        // folder.
        if (xdg && *xdg == '/')
            dir = xdg;
        else
            dir = "/tmp/tarsk-" + std::to_string(::geteuid());
    }
    ensurePrivateDir(dir);
    return dir;
}

void setRuntimeDir(const fs::path& dir) {
    std::lock_guard lock(g_mutex);
    g_runtimeDir = dir;
}

std::string safeName(std::string_view name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || (c == '.' && i > 0);
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (out.empty())
        out = "%00";
    if (out.size() > kMaxSafeName) {
        // The tail has 17 characters, so 47 of the escaped name are kept and the result has
        // exactly 64. The hash tells apart long names that begin alike.
        const std::string tail = "-" + hexHash(name);  // over the whole name
        out = out.substr(0, kMaxSafeName - tail.size()) + tail;
    }
    return out;
}

NamedMutex::NamedMutex(std::string_view name) : path_(runtimeDir() / (safeName(name) + ".lock")) {}

NamedMutex::~NamedMutex() { unlock(); }

bool NamedMutex::acquire(bool wait) {
    // Locks are not counted: locking a held object again changes nothing, and a single unlock()
    // releases it.
    if (fd_ >= 0)
        return true;
    // flock() belongs to this opening of the file, so two objects of the same name shut each other
    // out even within one process. O_CLOEXEC keeps a program started by exec from inheriting the
    // descriptor, and the lock with it.
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw IpcError(errnoText("cannot open " + path_.string(), errno));
    int r;
    do
        r = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return false;
        throw IpcError(errnoText("cannot lock " + path_.string(), err));
    }
    fd_ = fd;
    return true;
}

bool NamedMutex::tryLock() { return acquire(false); }

void NamedMutex::lock() { acquire(true); }

void NamedMutex::unlock() {
    // The file stays: removing it could let two processes lock different files
    // of the same name.
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

NamedEvent::NamedEvent(std::string_view name) {
    // Shared by all events of the process, so two listeners of one event get different files, such
    // as 4711-0 and 4711-1.
    static std::atomic<unsigned> counter{0};
    fs::path dir = eventDir(name);
    std::string id = std::to_string(::getpid()) + "-" + std::to_string(counter++);
    path_ = dir / id;
    // Bound under a hidden name and renamed once listening, so a signaller
    // never takes a listener that is still starting for a stale one.
    fs::path temp = dir / ("." + id);
    sockaddr_un addr = socketAddress(temp);
    socketAddress(path_);
    fd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0)
        throw IpcError(errnoText("cannot create socket", errno));
    ::unlink(temp.c_str());  // left by a dead process that had our pid
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 64) != 0 ||
        ::rename(temp.c_str(), path_.c_str()) != 0) {
        // The destructor does not run when a constructor throws, so the socket and its file are
        // cleared here. errno is saved first because the clean-up calls may change it.
        int err = errno;
        ::close(fd_);
        ::unlink(temp.c_str());
        throw IpcError(errnoText("cannot listen on " + path_.string(), err));
    }
}

NamedEvent::~NamedEvent() {
    ::unlink(path_.c_str());
    ::close(fd_);
}

void NamedEvent::dropped(const std::string& reason) const {
    if (dropReport_)
        dropReport_(reason);
}

std::optional<std::string> NamedEvent::receive(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // accept4() comes before the wait, so a signal already queued is taken even with a timeout
        // of zero.
        Fd peer(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (peer.get() < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
                return std::nullopt;
            if (!waitReadable(fd_, deadline))
                return std::nullopt;
            continue;
        }
        if (!samePeerUser(peer.get())) {
            dropped("a signal from another user");
            continue;
        }
        // The signaller sends right after connecting; give it a moment.
        if (!waitReadable(peer.get(), std::chrono::steady_clock::now() + std::chrono::seconds(1)))
            continue;
        std::string buf(kMaxPayload + 2, '\0');
        // MSG_TRUNC makes recv() return the packet's full length even when it exceeds the buffer,
        // so an oversized signal is recognised and not passed on cut short. A result of 0 means
        // the peer closed without sending; an empty payload gives 1, for its marker.
        ssize_t n = ::recv(peer.get(), buf.data(), buf.size(), MSG_TRUNC);
        if (n < 1 || static_cast<std::size_t>(n) > kMaxPayload + 1 || buf[0] != kMarker) {
            dropped(n > static_cast<ssize_t>(kMaxPayload + 1) ? "an oversized signal" : "a malformed signal");
            continue;
        }
        return buf.substr(1, static_cast<std::size_t>(n) - 1);
    }
}

int signalEvent(std::string_view name, std::string_view payload) {
    if (payload.size() > kMaxPayload)
        throw IpcError("event payload too long");
    std::string message = kMarker + std::string(payload);
    fs::path dir = eventDir(name);
    int reached = 0;
    std::error_code ec;
    // Listeners may come and go during the walk. An error goes to ec and ends it, and the count so
    // far is returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.filename().native().front() == '.')
            continue;
        sockaddr_un addr;
        try {
            addr = socketAddress(path);
        } catch (const IpcError&) {
            continue;
        }
        Fd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (fd.get() < 0)
            break;
        // A listener with a full queue fails here too, as the socket does not block. It is still
        // alive, so its file stays and it just misses this signal.
        if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            if (errno == ECONNREFUSED)  // its listener is gone
                ::unlink(path.c_str());
            continue;
        }
        if (!samePeerUser(fd.get()))
            continue;
        // A listener counts as reached once the packet is queued, which may be before it is read.
        // MSG_NOSIGNAL gives an error instead of SIGPIPE if the listener closes in between.
        if (::send(fd.get(), message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size()))
            ++reached;
    }
    return reached;
}

}  // namespace platform::ipc
