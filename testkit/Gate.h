#pragma once

#include <condition_variable>
#include <mutex>

namespace testkit {

// Where a server's or a fake's thread waits while the test holds it: the
// test closes the gate, starts the work, checks what shows meanwhile, and
// opens it. Open when made; opened when it goes, so that no thread is left
// waiting on a gate the test forgot.
class Gate {
public:
    Gate() = default;
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    ~Gate() { open(); }

    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            closed_ = false;
        }
        opened_.notify_all();
    }
    // Returns once the gate is open.
    void pass() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return !closed_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool closed_ = false;
};

}  // namespace testkit
