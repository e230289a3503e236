/*
 * Exercises message targets and weak handles across real threads: ordering, waiting sends,
 * timeouts, targets and receivers that go away, host-driven draining and exceptions. A target is
 * either created on the test thread and pumped by hand, which makes the moment of delivery exact,
 * or lives in an Owner thread that pumps continuously. FakeHost stands in for a main loop by
 * storing scheduled drains until the test runs them. Its queue length also tells a test that a
 * send from another thread has been queued.
 */
#include "platform/msgwin/MsgTarget.h"

#include "testkit/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using platform::Message;
using platform::MsgTarget;
using platform::WeakFactory;
using platform::WeakRef;
using namespace std::chrono_literals;

namespace {

// A thread that owns a target and pumps it until told to stop.
class Owner {
public:
    // The target is created inside the new thread because the creating thread is the one that may
    // pump it. Waiting on the future keeps `ready` alive while the thread uses it by reference,
    // and means handle_ is filled before anyone can ask for it.
    Owner() {
        std::promise<MsgTarget::Handle> ready;
        auto handle = ready.get_future();
        thread_ = std::thread([this, &ready] {
            MsgTarget target;
            ready.set_value(target.handle());
            while (!stop_)
                target.pumpFor(5ms);
        });
        handle_ = handle.get();
    }
    // The flag must be set before the join, or the pump loop would not end. The loop looks at it
    // between pumps, so an idle owner notices after roughly one 5 ms wait.
    ~Owner() {
        stop_ = true;
        thread_.join();
    }
    const MsgTarget::Handle& handle() const { return handle_; }
    std::thread::id id() const { return thread_.get_id(); }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
    MsgTarget::Handle handle_;
};

TEST(MsgTarget, PostsRunInOrderOnTheOwningThread) {
    MsgTarget target;
    std::vector<int> seen;
    bool onOwner = true;
    const auto me = std::this_thread::get_id();
    std::vector<std::thread> posters;
    constexpr int kThreads = 4, kEach = 250;
    // Each poster numbers its messages from t * kEach, so a value names its sender: 613 / 250 is
    // 2, the third thread. `seen` and `onOwner` need no lock because the handlers that touch them
    // run in pump() on this thread, after the joins.
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t, h = target.handle()] {
            for (int i = 0; i < kEach; ++i)
                EXPECT_TRUE(h.post([&, v = t * kEach + i] {
                    onOwner = onOwner && std::this_thread::get_id() == me;
                    seen.push_back(v);
                }));
        });
    for (auto& p : posters)
        p.join();
    // All 4 * 250 = 1000 messages were posted before this call, so a single pump must run them
    // all; the second pump below finds nothing left.
    EXPECT_EQ(target.pump(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_TRUE(onOwner);
    // FIFO per poster: each thread's values arrive in increasing order.
    std::vector<int> last(kThreads, -1);
    for (int v : seen) {
        EXPECT_GT(v, last[v / kEach]);
        last[v / kEach] = v;
    }
    EXPECT_EQ(target.pump(), 0u);
}

TEST(MsgTarget, PayloadsAreMoveOnly) {
    MsgTarget target;
    auto owned = std::make_unique<std::string>("result");
    std::string got;
    // The lambda owns a unique_ptr and so cannot be copied; this would not compile if Message were
    // a std::function.
    target.post([&got, p = std::move(owned)] { got = *p; });
    target.pump();
    EXPECT_EQ(got, "result");
}

TEST(MsgTarget, SendWaitsForTheOwnerToRunIt) {
    Owner owner;
    std::thread::id ranOn;
    int answer = 0;
    EXPECT_TRUE(owner.handle().send([&] {
        ranOn = std::this_thread::get_id();
        answer = 42;
    }));
    // Plain locals are enough here: send() returns only after the handler has finished on the
    // other thread, so its writes are visible.
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(ranOn, owner.id());
}

TEST(MsgTarget, AWaitingSenderHandlesSentMessagesButNotPostedOnes) {
    MsgTarget mine;
    Owner other;
    std::vector<std::string> order;
    auto me = mine.handle();
    // The handler runs on the other thread while this one waits. It posts first and sends second,
    // yet "sent" comes out first, because the wait serves sends and leaves the post queued until
    // the explicit pump() below.
    ASSERT_TRUE(other.handle().send([&] {
        me.post([&] { order.push_back("posted"); });
        // Runs on this test thread while it waits in its own send.
        EXPECT_TRUE(me.send([&] { order.push_back("sent"); }));
        order.push_back("reply");
    }));
    order.push_back("send returned");
    mine.pump();
    EXPECT_EQ(order, (std::vector<std::string>{"sent", "reply", "send returned", "posted"}));
}

TEST(MsgTarget, TwoThreadsSendingToEachOtherDoNotDeadlock) {
    Owner a, b;
    std::atomic<int> done{0};
    // Each round occupies the `from` thread with a handler that itself waits on `to`. With both
    // directions running, a and b can be waiting on each other at once, and they get through only
    // because a waiting sender still runs messages sent to it. Two threads of 200 rounds give 400.
    auto bounce = [&](const MsgTarget::Handle& from, const MsgTarget::Handle& to) {
        for (int i = 0; i < 200; ++i)
            EXPECT_TRUE(from.send([&] { EXPECT_TRUE(to.send([&] { ++done; })); }));
    };
    std::thread t1(bounce, a.handle(), b.handle());
    std::thread t2(bounce, b.handle(), a.handle());
    t1.join();
    t2.join();
    EXPECT_EQ(done, 400);
}

TEST(MsgTarget, GoneTargetsFailSendsAtOnce) {
    MsgTarget::Handle handle;
    {
        MsgTarget target;
        handle = target.handle();
        EXPECT_TRUE(handle.alive());
    }
    EXPECT_FALSE(handle.alive());
    EXPECT_FALSE(handle.post([] {}));
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(handle.send([] { ADD_FAILURE() << "ran on a gone target"; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // A default-constructed handle refers to no target and fails in the same way as one whose
    // target has gone.
    EXPECT_FALSE(MsgTarget::Handle().send([] {}));
}

TEST(MsgTarget, ATimedOutSendIsDroppedUnrun) {
    MsgTarget target;
    auto handle = target.handle();
    bool ran = false;
    auto start = std::chrono::steady_clock::now();
    // The send must come from another thread, since one from the owner would run at once. This
    // thread blocks in get() without pumping, so nobody takes the message and the 50 ms limit
    // expires.
    bool ok = std::async(std::launch::async, [&] { return handle.send([&] { ran = true; }, 50ms); }).get();
    EXPECT_FALSE(ok);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    // Pumping after the timeout shows that the message was withdrawn and not merely late; its
    // reference to `ran` would otherwise be used after send() had returned.
    target.pump();
    EXPECT_FALSE(ran);
}

TEST(MsgTarget, SendFromTheOwningThreadRunsAtOnce) {
    MsgTarget target;
    int n = 0;
    // Even a limit of 0 ms does not fail here, as the owning thread has nothing to wait for.
    EXPECT_TRUE(target.send([&] { ++n; }, 0ms));
    EXPECT_EQ(n, 1);
}

struct Receiver {
    std::vector<int> got;
    WeakFactory<Receiver> weak{this};  // last member: invalidated first
};

TEST(MsgTarget, MessagesToAGoneReceiverAreDropped) {
    MsgTarget target;
    auto receiver = std::make_unique<Receiver>();
    WeakRef<Receiver> ref = receiver->weak.ref();
    auto h = target.handle();
    // The payload is move-only too, which checks that the receiver overload of post() moves the
    // callable all the way into the message.
    std::thread worker([&] { h.post(ref, [v = std::make_unique<int>(1)](Receiver& r) { r.got.push_back(*v); }); });
    worker.join();
    target.pump();
    EXPECT_EQ(receiver->got, std::vector<int>{1});

    h.post(ref, [](Receiver& r) { r.got.push_back(2); });
    // The receiver goes while its message is still queued, so the check for null happens at
    // delivery and not when posting.
    receiver.reset();
    EXPECT_EQ(target.pump(), 1u);  // ran, found no receiver, did nothing
    EXPECT_EQ(ref.get(), nullptr);
}

// A host loop: posted callables run when the test says so.
struct FakeHost {
    std::mutex m;
    std::vector<std::pair<void (*)(void*), void*>> queue;
    // Static, so that its address fits HostPostFn; the host object travels in `context`.
    static void post(void* context, void (*run)(void*), void* arg) {
        auto* host = static_cast<FakeHost*>(context);
        std::lock_guard l(host->m);
        host->queue.emplace_back(run, arg);
    }
    std::size_t size() {
        std::lock_guard l(m);
        return queue.size();
    }
    // The queue is swapped out under the lock and run outside it. A callback may therefore call
    // post() without deadlocking on `m`, and what it adds waits for the next runAll().
    void runAll() {
        decltype(queue) q;
        {
            std::lock_guard l(m);
            q.swap(queue);
        }
        for (auto& [run, arg] : q)
            run(arg);
    }
};

TEST(MsgTarget, AHostExecutorDrainsOnceMessagesArrive) {
    MsgTarget target;
    FakeHost host;
    std::vector<int> got;
    target.post([&] { got.push_back(1); });
    target.post([&] { got.push_back(2); });
    // Queued until an executor is set; then one drain is scheduled.
    target.setHostExecutor(&FakeHost::post, &host);
    EXPECT_EQ(host.size(), 1u);
    target.post([&] { got.push_back(3); });
    // The drain already scheduled covers the third message as well, so no second one is requested.
    EXPECT_EQ(host.size(), 1u);
    host.runAll();
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));

    // A send from a worker is drained by the host loop too.
    auto sent =
        std::async(std::launch::async, [h = target.handle(), &got] { return h.send([&] { got.push_back(4); }); });
    // Wait until the worker's send has scheduled its drain, since runAll() on an empty queue would
    // leave the send waiting and sent.get() would hang.
    ASSERT_TRUE(testkit::waitFor([&] { return host.size() == 1; }));
    host.runAll();
    EXPECT_TRUE(sent.get());
    EXPECT_EQ(got.back(), 4);

    // A drain scheduled for a target that is gone by then does nothing.
    auto gone = std::make_unique<MsgTarget>();
    gone->setHostExecutor(&FakeHost::post, &host);
    gone->post([] { ADD_FAILURE() << "ran"; });
    // The host still holds the drain's `arg` after the target is destroyed, so running it must
    // cope with a target that no longer exists.
    gone.reset();
    host.runAll();
}

TEST(MsgTarget, ASendWaitingOnATargetThatGoesFails) {
    auto target = std::make_unique<MsgTarget>();
    FakeHost host;  // only to see when the send is queued
    target->setHostExecutor(&FakeHost::post, &host);
    auto handle = target->handle();
    auto result = std::async(std::launch::async, [&] { return handle.send([] { ADD_FAILURE() << "ran"; }); });
    ASSERT_TRUE(testkit::waitFor([&] { return host.size() == 1; }));
    // Destroying the target on its owning thread, with the send known to be queued, must release
    // the waiting worker with false.
    target.reset();
    EXPECT_FALSE(result.get());
    host.runAll();
}

TEST(MsgTarget, ExceptionsGoToTheHandler) {
    MsgTarget target;
    std::vector<std::string> caught;
    target.setExceptionHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            caught.push_back(ex.what());
        }
    });
    int after = 0;
    target.post([] { throw std::runtime_error("bad"); });
    target.post([&] { ++after; });
    // The throwing message counts as run, and the one behind it still runs in the same pump.
    EXPECT_EQ(target.pump(), 2u);
    EXPECT_EQ(caught, std::vector<std::string>{"bad"});
    EXPECT_EQ(after, 1);
}

}  // namespace

// Handles copied, moved, assigned and dropped on several threads while the
// receiver goes: each reads its receiver or null, and the last one out frees
// the shared cell (checked under the sanitizers).
TEST(WeakRef, CopiesMovesAndDropsFromManyThreads) {
    struct Receiver {
        platform::WeakFactory<Receiver> weak{this};
    };
    auto receiver = std::make_unique<Receiver>();
    // Kept only for comparing addresses; the threads do not dereference it, as the receiver may be
    // gone by then.
    Receiver* raw = receiver.get();
    platform::WeakRef<Receiver> first = receiver->weak.ref();
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([first, raw, &wrong] {
            for (int i = 0; i < 2000; ++i) {
                platform::WeakRef<Receiver> copy = first;
                platform::WeakRef<Receiver> moved = std::move(copy);
                platform::WeakRef<Receiver> assigned;
                assigned = moved;
                assigned = std::move(moved);
                Receiver* seen = assigned.get();
                if (seen != nullptr && seen != raw)
                    ++wrong;
                if (copy.get() != nullptr || moved.get() != nullptr)
                    ++wrong;  // moved from: empty
            }
        });
    // Destroyed while the threads may still be looping, so a handle may yield either `raw` or
    // null; anything else counts as wrong.
    receiver.reset();
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    // `first` still holds a count on the cell, so reading it after the receiver and its factory
    // are gone is valid and gives null.
    EXPECT_EQ(first.get(), nullptr);
    platform::WeakRef<Receiver> none;
    none = first;
    EXPECT_FALSE(none);
}
