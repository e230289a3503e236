#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Named mutexes and named events shared between processes of one user.
namespace platform::ipc {

class IpcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user's runtime folder: $XDG_RUNTIME_DIR, or else /tmp/tarsk-<uid>
// (created with mode 0700). Throws IpcError unless it is a real folder (not
// a link) owned by this user that no one else may enter (mode 0700 or
// narrower).
std::filesystem::path runtimeDir();
// Tests use a folder of their own; an empty path restores the default. The
// folder is checked as above when used.
void setRuntimeDir(const std::filesystem::path& dir);

// A name made safe as one file name: letters, digits, '-', '_' and '.' stay,
// every other byte becomes %XX, and a leading '.' becomes %2E (so no
// separators, no "." or ".."); long names are shortened with a hash of the
// whole. Different names give different results (up to the hash).
std::string safeName(std::string_view name);

// A mutex named across processes: an flock()ed file in the runtime folder.
// The lock goes with the object (or the process). For single-instance checks
// use tryLock(). One object is used by one thread at a time.
class NamedMutex {
public:
    explicit NamedMutex(std::string_view name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // True when this object now holds the lock. Throws IpcError when the
    // lock file cannot be opened.
    bool tryLock();
    void lock();
    void unlock();
    bool locked() const { return fd_ >= 0; }

private:
    bool acquire(bool wait);
    std::filesystem::path path_;
    int fd_ = -1;
};

// The listening side of a named event: each listener has a socket in the
// event's folder of the runtime folder (where a socket's address there would
// pass the system's limit, in a folder of this user's /tmp/tarsk-<uid> named
// for that path, checked the same way), and signalEvent() reaches every
// listener that exists at that moment. Only peers of the same user are
// heard. Each signal is received once; signals wait in the socket's queue
// until received. One object is used by one thread at a time.
class NamedEvent {
public:
    // Throws IpcError.
    explicit NamedEvent(std::string_view name);
    ~NamedEvent();
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    // True when a signal arrived within `timeout`.
    bool wait(std::chrono::milliseconds timeout) { return receive(timeout).has_value(); }
    // The payload of the next signal, or nullopt when none came in time.
    std::optional<std::string> receive(std::chrono::milliseconds timeout);
    // Readable when a signal may be waiting, for callers that poll.
    int fd() const { return fd_; }
    // Called with the reason whenever receive() skips a signal (another
    // user's, or one too long or not made by signalEvent).
    void setDropReport(std::function<void(const std::string&)> AReport) { dropReport_ = std::move(AReport); }

private:
    void dropped(const std::string& reason) const;
    std::filesystem::path path_;
    int fd_ = -1;
    std::function<void(const std::string&)> dropReport_;
};

// Signals every listener of `name` with `payload` (at most 64 KiB; longer
// throws IpcError); returns how many were reached. Removes sockets whose
// listener is gone.
int signalEvent(std::string_view name, std::string_view payload = {});

}  // namespace platform::ipc
