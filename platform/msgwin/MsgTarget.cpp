#include "platform/msgwin/MsgTarget.h"

#include <pthread.h>

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {
namespace msgwin_detail {

struct SentMessage;

// What each thread that owns targets (or sends) has: the messages sent to
// its targets, and the condition its waits use. Sends are queued per thread,
// not per target, so a thread waiting in send() can handle them all.
struct ThreadQueue {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::thread::id id = std::this_thread::get_id();
};

struct Core {
    std::shared_ptr<ThreadQueue> owner;
    // Guarded by owner->m.
    std::deque<Message> posted;
    bool alive = true;
    HostPostFn hostPost = nullptr;
    void* hostContext = nullptr;
    bool drainScheduled = false;
    // Owning thread only.
    MsgTarget::ExceptionHandler onException;
};

struct SentMessage {
    enum class State { Pending, Running, Done, Failed, Abandoned };
    std::shared_ptr<Core> target;
    Message message;
    std::shared_ptr<ThreadQueue> sender;
    State state = State::Pending;  // guarded by sender->m
};

namespace {

// The thread's queue is released at thread exit through a pthread key, not
// by a thread_local object: a thread_local with a destructor keeps the
// shared library that defines it mapped for as long as the thread lives, so
// a library whose own threads pump targets could never be unloaded (its
// destructors, which stop those threads, would never run). The plain
// pointer below only caches the key's value.
thread_local std::shared_ptr<ThreadQueue>* tlsQueue = nullptr;

void releaseQueue(void* queue) {
    tlsQueue = nullptr;
    delete static_cast<std::shared_ptr<ThreadQueue>*>(queue);
}

pthread_key_t queueKey;
pthread_once_t queueKeyOnce = PTHREAD_ONCE_INIT;
std::atomic<bool> queueKeyGone{false};

void makeQueueKey() { pthread_key_create(&queueKey, &releaseQueue); }

// Made at load, before any function-local static of the library, so the key
// is deleted only after those (and the threads they own) are gone. Threads
// still running then keep their queue until the process ends.
struct QueueKeyDeleter {
    ~QueueKeyDeleter() {
        pthread_once(&queueKeyOnce, makeQueueKey);
        queueKeyGone = true;
        pthread_key_delete(queueKey);
    }
} queueKeyDeleter;

std::shared_ptr<ThreadQueue> currentQueue() {
    if (tlsQueue)
        return *tlsQueue;
    if (queueKeyGone)  // process teardown: a queue of its own
        return std::make_shared<ThreadQueue>();
    pthread_once(&queueKeyOnce, makeQueueKey);
    auto* queue = new std::shared_ptr<ThreadQueue>(std::make_shared<ThreadQueue>());
    pthread_setspecific(queueKey, queue);
    tlsQueue = queue;
    return *queue;
}

void runGuarded(Core& core, Message& message) {
    try {
        message();
    } catch (...) {
        if (core.onException) {
            try {
                core.onException(std::current_exception());
            } catch (...) {
                // The exception handler failed as well: the queue must go on.
            }
        }
    }
}

void pumpCore(const std::shared_ptr<Core>& core, std::size_t& count);

// The drains handed to hosts, by number: the number is all that travels, so
// a drain a host drops unrun (its loop ended first) loses nothing. The list
// holds each target weakly and goes with the library (or the process); a
// drain scheduled or run after that finds nothing to do.
std::atomic<bool> drainsGone{false};
struct PendingDrains {
    std::mutex m;
    std::uintptr_t last = 0;
    std::unordered_map<std::uintptr_t, std::weak_ptr<Core>> cores;
    ~PendingDrains() { drainsGone = true; }
} pendingDrains;

void* addPendingDrain(const std::shared_ptr<Core>& core) {
    if (drainsGone)
        return nullptr;
    std::lock_guard lock(pendingDrains.m);
    const std::uintptr_t id = ++pendingDrains.last;
    pendingDrains.cores.emplace(id, core);
    return reinterpret_cast<void*>(id);
}

void drainThunk(void* arg) {
    std::shared_ptr<Core> core;
    if (drainsGone)
        return;
    {
        std::lock_guard lock(pendingDrains.m);
        const auto it = pendingDrains.cores.find(reinterpret_cast<std::uintptr_t>(arg));
        if (it == pendingDrains.cores.end())
            return;
        core = it->second.lock();
        pendingDrains.cores.erase(it);
    }
    if (core) {
        std::size_t count = 0;
        pumpCore(core, count);
    }
}

// Marks a drain as scheduled if one is needed: the function to call after
// the lock is released, or null. Called under core.owner->m.
HostPostFn needDrainLocked(Core& core) {
    if (!core.hostPost || core.drainScheduled)
        return nullptr;
    core.drainScheduled = true;
    return core.hostPost;
}

void scheduleDrain(HostPostFn post, void* context, const std::shared_ptr<Core>& core) {
    if (post)
        post(context, &drainThunk, addPendingDrain(core));
}

void finish(SentMessage& sm, SentMessage::State state) {
    {
        std::lock_guard lock(sm.sender->m);
        sm.state = state;
    }
    sm.sender->cv.notify_all();
}

// Runs a message sent to the current thread, unless its sender gave up.
void handleSent(const std::shared_ptr<SentMessage>& sm) {
    {
        std::lock_guard lock(sm->sender->m);
        if (sm->state != SentMessage::State::Pending)
            return;
        sm->state = SentMessage::State::Running;
    }
    bool alive;
    {
        std::lock_guard lock(sm->target->owner->m);
        alive = sm->target->alive;
    }
    if (!alive) {
        finish(*sm, SentMessage::State::Failed);
        return;
    }
    Message message = std::move(sm->message);
    runGuarded(*sm->target, message);
    message = nullptr;  // captures go on this thread, before the sender resumes
    finish(*sm, SentMessage::State::Done);
}

// Handles what was sent to the current thread; returns how many.
std::size_t drainSent(ThreadQueue& q) {
    std::size_t count = 0;
    for (;;) {
        std::shared_ptr<SentMessage> sm;
        {
            std::lock_guard lock(q.m);
            if (q.sent.empty())
                return count;
            sm = std::move(q.sent.front());
            q.sent.pop_front();
        }
        handleSent(sm);
        ++count;
    }
}

void pumpCore(const std::shared_ptr<Core>& core, std::size_t& count) {
    ThreadQueue& q = *core->owner;
    assert(q.id == std::this_thread::get_id() && "a message target is pumped on its owning thread");
    std::size_t pending;
    {
        std::lock_guard lock(q.m);
        core->drainScheduled = false;
        pending = core->posted.size();
    }
    count += drainSent(q);
    for (; pending > 0; --pending) {
        Message message;
        {
            std::lock_guard lock(q.m);
            if (!core->alive || core->posted.empty())
                break;
            message = std::move(core->posted.front());
            core->posted.pop_front();
        }
        runGuarded(*core, message);
        ++count;
        count += drainSent(q);
    }
}

}  // namespace
}  // namespace msgwin_detail

using namespace msgwin_detail;

bool MsgTarget::Handle::post(Message message) const {
    auto core = core_.lock();
    if (!core)
        return false;
    HostPostFn post;
    void* context;
    {
        std::lock_guard lock(core->owner->m);
        if (!core->alive)
            return false;
        core->posted.push_back(std::move(message));
        post = needDrainLocked(*core);
        context = core->hostContext;
    }
    core->owner->cv.notify_all();
    scheduleDrain(post, context, core);
    return true;
}

bool MsgTarget::Handle::send(Message message, std::optional<std::chrono::milliseconds> timeout) const {
    auto core = core_.lock();
    if (!core)
        return false;
    const auto& me = currentQueue();
    if (core->owner == me) {
        {
            std::lock_guard lock(me->m);
            if (!core->alive)
                return false;
        }
        runGuarded(*core, message);
        return true;
    }

    auto sm = std::make_shared<SentMessage>();
    sm->target = core;
    sm->message = std::move(message);
    sm->sender = me;
    HostPostFn post;
    void* context;
    {
        std::lock_guard lock(core->owner->m);
        if (!core->alive)
            return false;
        core->owner->sent.push_back(sm);
        post = needDrainLocked(*core);
        context = core->hostContext;
    }
    core->owner->cv.notify_all();
    scheduleDrain(post, context, core);

    const auto deadline = std::chrono::steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
    std::unique_lock lock(me->m);
    for (;;) {
        if (sm->state == SentMessage::State::Done)
            return true;
        if (sm->state == SentMessage::State::Failed)
            return false;
        if (!me->sent.empty()) {
            // Someone sent to this thread while it waits: handle it now, or
            // two threads sending to each other would wait forever.
            auto incoming = std::move(me->sent.front());
            me->sent.pop_front();
            lock.unlock();
            handleSent(incoming);
            lock.lock();
            continue;
        }
        if (timeout && sm->state == SentMessage::State::Pending) {
            if (std::chrono::steady_clock::now() >= deadline) {
                sm->state = SentMessage::State::Abandoned;
                return false;
            }
            me->cv.wait_until(lock, deadline);
        } else {
            me->cv.wait(lock);
        }
    }
}

bool MsgTarget::Handle::alive() const {
    auto core = core_.lock();
    if (!core)
        return false;
    std::lock_guard lock(core->owner->m);
    return core->alive;
}

MsgTarget::MsgTarget() : core_(std::make_shared<Core>()) { core_->owner = currentQueue(); }

MsgTarget::~MsgTarget() {
    ThreadQueue& q = *core_->owner;
    assert(q.id == std::this_thread::get_id() && "a message target is destroyed on its owning thread");
    std::deque<Message> dropped;
    std::vector<std::shared_ptr<SentMessage>> failed;
    {
        std::lock_guard lock(q.m);
        core_->alive = false;
        dropped.swap(core_->posted);
        for (auto it = q.sent.begin(); it != q.sent.end();) {
            if ((*it)->target == core_) {
                failed.push_back(std::move(*it));
                it = q.sent.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& sm : failed) {
        {
            std::lock_guard lock(sm->sender->m);
            if (sm->state == SentMessage::State::Pending)
                sm->state = SentMessage::State::Failed;
        }
        sm->sender->cv.notify_all();
    }
}

MsgTarget::Handle MsgTarget::handle() const {
    Handle h;
    h.core_ = core_;
    return h;
}

std::size_t MsgTarget::pump() {
    std::size_t count = 0;
    pumpCore(core_, count);
    return count;
}

std::size_t MsgTarget::pumpFor(std::chrono::milliseconds timeout) {
    ThreadQueue& q = *core_->owner;
    {
        std::unique_lock lock(q.m);
        q.cv.wait_for(lock, timeout, [&] { return !core_->posted.empty() || !q.sent.empty(); });
    }
    return pump();
}

void MsgTarget::setHostExecutor(HostPostFn post, void* context) {
    HostPostFn schedule = nullptr;
    {
        std::lock_guard lock(core_->owner->m);
        core_->hostPost = post;
        core_->hostContext = context;
        core_->drainScheduled = false;
        if (!core_->posted.empty() || !core_->owner->sent.empty())
            schedule = needDrainLocked(*core_);
    }
    scheduleDrain(schedule, context, core_);
}

void MsgTarget::setExceptionHandler(ExceptionHandler handler) { core_->onException = std::move(handler); }

bool MsgTarget::isOwningThread() const { return core_->owner->id == std::this_thread::get_id(); }

}  // namespace platform
