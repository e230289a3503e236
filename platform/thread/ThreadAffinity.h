#pragma once

#include <cassert>
#include <thread>

namespace platform {

// The thread an object belongs to. A class whose header says "main thread
// only" (or names another thread) keeps one and calls check() at its entry
// points: debug builds then stop at the first call from elsewhere; release
// builds pay nothing.
class ThreadAffinity {
public:
    ThreadAffinity() = default;

    void check() const { assert(onOwnerThread() && "called off the thread that owns this object"); }
    bool onOwnerThread() const { return std::this_thread::get_id() == owner_; }
    // Hands the object to the calling thread (made on one thread, used on another).
    void rebind() { owner_ = std::this_thread::get_id(); }

private:
    std::thread::id owner_ = std::this_thread::get_id();
};

}  // namespace platform
