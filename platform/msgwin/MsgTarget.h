#pragma once

#include "platform/msgwin/UniqueFunction.h"
#include "platform/msgwin/WeakRef.h"

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

// A message is a move-only callable run on the target's owning thread.
using Message = UniqueFunction<void()>;

// What a host hands a Qt-free library so that it can get work run on the
// host's main loop: `post` must arrange for run(arg) to be called once, later,
// on that loop's thread. C-compatible, as <Library>SetHostExecutor takes it.
using HostPostFn = void (*)(void* context, void (*run)(void* arg), void* arg);

namespace msgwin_detail {
struct Core;
}

// A message target, standing in for a (message-only) window. It belongs to
// the thread that creates it, which alone pumps it and destroys it.
//  - post() is thread-safe and FIFO; the message runs on the owning thread.
//  - send() runs the message on the owning thread and waits for it. While a
//    thread waits in send() it handles messages sent to its own targets, never
//    posted ones, so no posted handler runs in the middle of the sender's
//    method. A send from the owning thread itself runs at once. With a time
//    limit, a message the owner has not taken by then is dropped and never
//    runs (one it has started is waited for), so a sent message may capture
//    the sender's locals by reference.
//  - A send to a target that is gone fails at once; a send waiting on a
//    target that goes fails then. Posts to a gone target are dropped.
//  - Messages are drained by pump()/pumpFor() on the owning thread, or, once
//    setHostExecutor() is called, by drains the target schedules on the host's
//    loop. Until then they queue.
//  - An exception from a message goes to the exception handler (dropped when
//    there is none), never further.
class MsgTarget {
public:
    using ExceptionHandler = std::function<void(std::exception_ptr)>;

    // A weak, copyable, thread-safe address of a target.
    class Handle {
    public:
        Handle() = default;
        // False when the target is gone (the message is dropped).
        bool post(Message message) const;
        // True when the message ran; false when the target is gone or the
        // owner did not take it within `timeout`.
        bool send(Message message, std::optional<std::chrono::milliseconds> timeout = std::nullopt) const;
        // Posts `f(receiver)` to run only if the receiver still exists then.
        template <class T, class F>
        bool post(WeakRef<T> receiver, F f) const {
            return post(Message([r = std::move(receiver), f = std::move(f)]() mutable {
                if (T* p = r.get())
                    f(*p);
            }));
        }
        bool alive() const;

    private:
        friend class MsgTarget;
        std::weak_ptr<msgwin_detail::Core> core_;
    };

    MsgTarget();
    // On the owning thread: drops what is queued and fails waiting senders.
    ~MsgTarget();
    MsgTarget(const MsgTarget&) = delete;
    MsgTarget& operator=(const MsgTarget&) = delete;

    Handle handle() const;
    bool post(Message message) { return handle().post(std::move(message)); }
    bool send(Message message, std::optional<std::chrono::milliseconds> timeout = std::nullopt) {
        return handle().send(std::move(message), timeout);
    }

    // Owning thread only. Handles messages sent to this thread's targets and
    // the messages posted to this target before the call; returns how many
    // ran.
    std::size_t pump();
    // Waits up to `timeout` for a message, then pumps.
    std::size_t pumpFor(std::chrono::milliseconds timeout);

    // Drains from now on are scheduled through `post` on the host's loop
    // (which must run on the owning thread); a drain is scheduled at once if
    // messages are waiting. A null `post` goes back to queueing.
    void setHostExecutor(HostPostFn post, void* context);
    // Owning thread only.
    void setExceptionHandler(ExceptionHandler handler);

    bool isOwningThread() const;

private:
    std::shared_ptr<msgwin_detail::Core> core_;
};

}  // namespace platform
