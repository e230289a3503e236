/*
 * Tests the thread pool from outside, through its handlers, thread count and refusals. Items carry
 * an integer key, a global counter shows whether each item was freed, and a gate holds a handler
 * so that a test can act while a worker is known to be busy. Tests that depend on elapsed time use
 * a clock moved by hand. Others wait for a condition with a time limit, since the workers run on
 * threads of their own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/threadpool/uZrThreadPool.h"
#include "platform/time/Clock.h"
#include "testkit/WaitFor.h"

namespace {

// Atomic because items are created on the producers' threads and usually destroyed on a worker's.
// After a pool is gone the count must be back at 0.
std::atomic<int> gLiveItems{0};

struct Item : TZrWorkItem {
    explicit Item(int k) : key(k) { ++gLiveItems; }
    ~Item() override { --gLiveItems; }
    bool IsTheSame(const TZrWorkItem& o) const override {
        // An item of another type gives null here and counts as different.
        auto* other = dynamic_cast<const Item*>(&o);
        return other && other->key == key;
    }
    int key;
};

std::unique_ptr<TZrWorkItem> item(int k) { return std::make_unique<Item>(k); }
// The cast is unchecked, so it holds just for pools that are fed through item().
int keyOf(TZrWorkItem* w) { return static_cast<Item*>(w)->key; }

// Holds handlers until opened.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    int waiting = 0;
    // Counts itself under the mutex before waiting, so waiters() == 1 proves that a handler has
    // got this far. The gate stays open once released, and later handlers pass straight through.
    void pass() {
        std::unique_lock<std::mutex> l(m);
        ++waiting;
        cv.wait(l, [&] { return open; });
        --waiting;
    }
    void release() {
        {
            std::lock_guard<std::mutex> g(m);
            open = true;
        }
        cv.notify_all();
    }
    int waiters() {
        std::lock_guard<std::mutex> g(m);
        return waiting;
    }
};

TEST(ThreadPool, DefaultsRunOneWorkerInQueueOrderAndSignalEmpty) {
    Gate gate;
    std::mutex m;
    std::vector<int> order;
    std::vector<TZrEmptyKind> empties;
    {
        // The pool has its own scope so that its destructor has joined the workers and freed the
        // items before the live count is checked.
        TZrThreadsPool pool;
        pool.OnProcessRequest = [&](TZrThreadsPool*, TZrWorkItem* w, TZrProcessorThread*) {
            if (keyOf(w) == 1)
                gate.pass();
            std::lock_guard<std::mutex> g(m);
            order.push_back(keyOf(w));
        };
        pool.OnQueueEmpty = [&](TZrThreadsPool*, TZrEmptyKind k) {
            std::lock_guard<std::mutex> g(m);
            empties.push_back(k);
        };
        EXPECT_EQ(pool.ThreadCount(), 0);
        // The first request starts the worker; until then the pool has none.
        ASSERT_TRUE(pool.AddRequest(item(1)));
        EXPECT_EQ(pool.ThreadCount(), 1);
        ASSERT_TRUE(testkit::waitFor([&] { return gate.waiters() == 1; }));
        for (int k = 2; k <= 10; ++k)
            ASSERT_TRUE(pool.AddRequest(item(k)));
        // After one quick wait the worker's waiting average is about 666 ms. That is above the 100
        // ms limit for growth, so nine queued items add no second worker.
        EXPECT_EQ(pool.ThreadCount(), 1);
        gate.release();
        // While items 2 to 10 are queued, finishing an item reports nothing. ekProcessingFinished
        // therefore comes once, after item 10, and marks the end of the run.
        ASSERT_TRUE(testkit::waitFor([&] {
            std::lock_guard<std::mutex> g(m);
            return !empties.empty() && empties.back() == ekProcessingFinished;
        }));
        std::lock_guard<std::mutex> g(m);
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        // Item 1 and item 10 were each the last queued one when taken.
        EXPECT_EQ(empties, (std::vector<TZrEmptyKind>{ekQueueEmpty, ekQueueEmpty, ekProcessingFinished}));
    }
    EXPECT_EQ(gLiveItems, 0);
}

TEST(ThreadPool, RefusesDoublesQueuedOrInWorkAndStaysUsable) {
    Gate gate;
    std::atomic<int> processed{0};
    TZrThreadsPool pool;
    pool.OnProcessRequest = [&](TZrThreadsPool*, TZrWorkItem* w, TZrProcessorThread*) {
        if (keyOf(w) == 1)
            gate.pass();
        ++processed;
    };
    ASSERT_TRUE(pool.AddRequest(item(1), true));
    ASSERT_TRUE(testkit::waitFor([&] { return gate.waiters() == 1; }));
    ASSERT_TRUE(pool.AddRequest(item(2), true));

    // Item 1 has left the queue and is held by the worker, so this refusal comes from the check of
    // the items in work. The refusal of item 2 below comes from the queue.
    auto inWork = item(1);
    EXPECT_FALSE(pool.AddRequest(std::move(inWork), true));
    ASSERT_NE(inWork, nullptr);  // the caller keeps a refused item
    auto queued = item(2);
    // std::move is just a cast here. The pool takes the pointer over when it queues the item, so
    // after a refusal it still owns its object.
    EXPECT_FALSE(pool.AddRequest(std::move(queued), true));
    ASSERT_NE(queued, nullptr);
    // Without the check the same key is queued.
    EXPECT_TRUE(pool.AddRequest(std::move(queued), false));
    EXPECT_EQ(queued, nullptr);

    // A refusal leaves no lock held: another thread can still queue.
    std::thread other([&] { EXPECT_TRUE(pool.AddRequest(item(3), true)); });
    other.join();
    gate.release();
    // The four are item 1, item 2 twice and item 3.
    EXPECT_TRUE(testkit::waitFor([&] { return processed == 4; }));
}

TEST(ThreadPool, ManyProducersLoseAndDoubleNothing) {
    constexpr int kProducers = 8, kPerProducer = 4000;
    // Each key is its own index: producer 3 with i = 5 uses 3 * 4000 + 5 = 12005. The vector gets
    // its full size at once because atomics cannot be moved.
    std::vector<std::atomic<int>> seen(kProducers * kPerProducer);
    std::atomic<int> done{0};
    {
        TZrThreadsPool pool;
        pool.ThreadsMin = 2;
        pool.ThreadsMax = 8;
        pool.OnProcessRequest = [&](TZrThreadsPool*, TZrWorkItem* w, TZrProcessorThread*) {
            ++seen[static_cast<std::size_t>(keyOf(w))];
            ++done;
        };
        std::vector<std::thread> producers;
        for (int p = 0; p < kProducers; ++p)
            producers.emplace_back([&, p] {
                for (int i = 0; i < kPerProducer; ++i)
                    ASSERT_TRUE(pool.AddRequest(item(p * kPerProducer + i)));
            });
        for (auto& t : producers)
            t.join();
        // Waits for all 32000 items before the pool is destroyed, since the destructor would free
        // queued items unprocessed.
        ASSERT_TRUE(testkit::waitFor([&] { return done == kProducers * kPerProducer; }, std::chrono::seconds(60)));
        EXPECT_GE(pool.ThreadCount(), 2);
        EXPECT_LE(pool.ThreadCount(), 8);
    }
    // A 0 would be a lost item and a 2 an item handed out twice.
    for (std::size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], 1) << "item " << i;
    EXPECT_EQ(gLiveItems, 0);
}

TEST(ThreadPool, ConcurrentDuplicateChecksNeitherLoseNorDeadlock) {
    constexpr int kProducers = 4, kKeys = 500;
    std::vector<std::atomic<int>> seen(kKeys);
    std::atomic<int> accepted{0}, done{0};
    {
        TZrThreadsPool pool;
        pool.ThreadsMin = 2;
        pool.ThreadsMax = 4;
        pool.OnProcessRequest = [&](TZrThreadsPool*, TZrWorkItem* w, TZrProcessorThread*) {
            ++seen[static_cast<std::size_t>(keyOf(w))];
            ++done;
        };
        std::vector<std::thread> producers;
        for (int p = 0; p < kProducers; ++p)
            producers.emplace_back([&] {
                for (int k = 0; k < kKeys; ++k) {
                    // All producers offer the same 500 keys, so most checks meet an equal item
                    // that may be queued, in work or already done.
                    auto it = item(k);
                    if (pool.AddRequest(std::move(it), true))
                        ++accepted;
                    else
                        EXPECT_NE(it, nullptr);
                }
            });
        for (auto& t : producers)
            t.join();
        // The producers have been joined, so accepted no longer changes and done can catch up with
        // it.
        ASSERT_TRUE(testkit::waitFor([&] { return done == accepted; }));
    }
    // A key may be accepted again once its earlier item is done, so a count above 1 is right. A
    // count of 0 would mean that a key was refused although no equal item ever ran.
    for (int k = 0; k < kKeys; ++k)
        EXPECT_GE(seen[static_cast<std::size_t>(k)], 1) << k;
    EXPECT_LE(accepted, kProducers * kKeys);
    EXPECT_EQ(gLiveItems, 0);
}

TEST(ThreadPool, GrowsOneAtATimeOnceWaitsAreShort) {
    platform::ManualClock clock;  // never moves: every wait lasts 0 ms
    std::atomic<int> processed{0};
    TZrThreadsPool pool(clock);
    pool.ThreadsMin = 5;
    pool.ThreadsMax = 50;
    pool.OnProcessRequest = [&](TZrThreadsPool*, TZrWorkItem*, TZrProcessorThread*) { ++processed; };
    // With no workers yet, the first check fills the pool up to the minimum of 5 in one go.
    ASSERT_TRUE(pool.AddRequest(item(0)));
    EXPECT_EQ(pool.ThreadCount(), 5);
    ASSERT_TRUE(testkit::waitFor([&] { return processed == 1; }));
    // Averages start at 1000 ms and fall by a third per 0-ms wait: a handful
    // of items is not enough to grow.
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(pool.AddRequest(item(i)));
        ASSERT_TRUE(testkit::waitFor([&] { return processed == i + 1; }));
    }
    EXPECT_EQ(pool.ThreadCount(), 5);
    // One worker's average goes 1000, 666, 444, 296, 197, 131, 87, so it needs six quick waits to
    // fall below 100. The mean over all workers decides, and each new worker raises it again with
    // its own 1000. The limit of 20000 items ends the loop should growth stop.
    int last = pool.ThreadCount(), n = 5;
    while (pool.ThreadCount() < 50 && n < 20000) {
        ASSERT_TRUE(pool.AddRequest(item(n)));
        ++n;
        ASSERT_TRUE(testkit::waitFor([&] { return processed == n; }));
        // Each growth check adds at most one worker; one item runs two checks
        // (the request's and the worker's after its quick wait).
        int now = pool.ThreadCount();
        ASSERT_GE(now, last);
        ASSERT_LE(now - last, 2);
        last = now;
    }
    EXPECT_EQ(pool.ThreadCount(), 50);
    // A burst at the maximum must be processed without a further worker.
    for (int i = 0; i < 200; ++i)
        pool.AddRequest(item(n + i));
    EXPECT_TRUE(testkit::waitFor([&] { return processed == n + 200; }));
    EXPECT_EQ(pool.ThreadCount(), 50);
}

TEST(ThreadPool, ReplacesAHungWorkerAfterTheDeadTimeout) {
    platform::ManualClock clock;
    Gate gate;
    std::atomic<int> processed{0};
    TZrThreadsPool pool(clock);
    pool.ThreadDeadTimeout = 2000;
    pool.OnProcessRequest = [&](TZrThreadsPool*, TZrWorkItem* w, TZrProcessorThread*) {
        if (keyOf(w) == 1)
            gate.pass();
        ++processed;
    };
    ASSERT_TRUE(pool.AddRequest(item(1)));
    ASSERT_TRUE(testkit::waitFor([&] { return gate.waiters() == 1; }));
    // 1500 ms is within the limit of 2000. The next step makes it 2100, and the check made by the
    // third request then finds the worker dead.
    clock.advance(1500);
    ASSERT_TRUE(pool.AddRequest(item(2)));  // not dead yet: item 2 waits
    clock.advance(600);
    ASSERT_TRUE(pool.AddRequest(item(3)));  // now past 2000 ms: replaced
    // The replacement processes items 2 and 3 while item 1 is still held.
    EXPECT_TRUE(testkit::waitFor([&] { return processed == 2; }));
    // The abandoned worker still runs but is no longer counted.
    EXPECT_EQ(pool.ThreadCount(), 1);
    // Lets the abandoned handler return. The pool's destructor joins that worker too and would
    // otherwise wait for ever.
    gate.release();
    EXPECT_TRUE(testkit::waitFor([&] { return processed == 3; }));
}

TEST(ThreadPool, CheckDownRetiresIdleWorkersAboveTheMinimum) {
    for (int min : {0, 1}) {
        SCOPED_TRACE(min);
        platform::ManualClock clock;
        std::atomic<int> processed{0}, finalized{0};
        TZrThreadsPool pool(clock, 1000);
        pool.ThreadsMin = min;
        pool.OnProcessRequest = [&](TZrThreadsPool*, TZrWorkItem*, TZrProcessorThread*) { ++processed; };
        pool.OnThreadFinalizing = [&](TZrThreadsPool*, TZrProcessorThread*) { ++finalized; };
        std::atomic<TZrProcessorThread*> worker{nullptr};
        pool.OnThreadInitializing = [&](TZrThreadsPool*, TZrProcessorThread* t) { worker = t; };
        ASSERT_TRUE(pool.AddRequest(item(1)));
        // Waiting for tcsWaiting as well makes sure that both averages are updated and the new
        // wait has begun before the clock moves.
        ASSERT_TRUE(testkit::waitFor([&] { return processed == 1 && worker.load()->CurState() == tcsWaiting; }));
        // After one item in 0 ms the averages are 666 (waiting) and 2000
        // (processing); 5 s idle makes the waiting one (2*666+5000)/3 = 2110:
        // above 100, and the processing one is below twice it.
        clock.advance(5000);
        if (min == 0) {
            EXPECT_TRUE(testkit::waitFor([&] { return pool.ThreadCount() == 0 && finalized == 1; }));
            // With no workers there is no average to go by, and the growth check starts one even
            // though the minimum is 0.
            ASSERT_TRUE(pool.AddRequest(item(2)));  // a new worker starts on demand
            EXPECT_EQ(pool.ThreadCount(), 1);
            EXPECT_TRUE(testkit::waitFor([&] { return processed == 2; }));
        } else {
            // Further check-downs with ever longer idle times must still leave the one worker of
            // the minimum.
            clock.advance(5000);
            clock.advance(5000);
            // Shows that something does not happen, so it costs its full 200 ms on each good run.
            EXPECT_FALSE(testkit::waitFor([&] { return finalized > 0; }, std::chrono::milliseconds(200)));
            EXPECT_EQ(pool.ThreadCount(), 1);
        }
    }
}

TEST(ThreadPool, FailedWorkerStartIsSkippedAndSwallowsHandlerErrors) {
    std::atomic<int> attempts{0}, processed{0};
    TZrThreadsPool pool;
    pool.OnThreadInitializing = [&](TZrThreadsPool*, TZrProcessorThread*) {
        // The counter is raised on each start, so just the first one fails.
        if (attempts++ == 0)
            throw Exception("no resources");
    };
    pool.OnProcessRequest = [&](TZrThreadsPool*, TZrWorkItem* w, TZrProcessorThread*) {
        ++processed;
        if (keyOf(w) == 2)
            throw Exception("bad request");
    };
    ASSERT_TRUE(pool.AddRequest(item(1)));  // the first start fails: queued, no worker
    EXPECT_EQ(pool.ThreadCount(), 0);
    ASSERT_TRUE(pool.AddRequest(item(2)));  // the next check starts one
    EXPECT_EQ(pool.ThreadCount(), 1);
    ASSERT_TRUE(pool.AddRequest(item(3)));
    // The handler counts before it throws, so item 2 is among the three. Item 3 shows that the
    // worker outlived the error.
    EXPECT_TRUE(testkit::waitFor([&] { return processed == 3; }));
}

TEST(ThreadPool, DestroyFreesQueuedItemsUnprocessed) {
    Gate gate;
    std::atomic<int> processed{0};
    {
        TZrThreadsPool pool;
        pool.OnProcessRequest = [&](TZrThreadsPool*, TZrWorkItem*, TZrProcessorThread*) {
            gate.pass();
            ++processed;
        };
        for (int k = 0; k < 5; ++k)
            ASSERT_TRUE(pool.AddRequest(item(k)));
        ASSERT_TRUE(testkit::waitFor([&] { return gate.waiters() == 1; }));
        // The gate has to open before Shutdown, which joins the worker and would hang on a handler
        // still held there.
        std::thread opener([&] { gate.release(); });
        opener.join();
        // Workers end after their current item; the rest is freed unprocessed.
        pool.Shutdown();
        // A pool that is shut down refuses requests, and the refused item is freed with the
        // temporary that holds it.
        EXPECT_FALSE(pool.AddRequest(item(9)));
    }
    EXPECT_GE(processed, 1);
    // How many items run depends on how soon the worker sees its end flag: at least the one at the
    // gate, at most all five.
    EXPECT_LT(processed, 5 + 1);
    EXPECT_EQ(gLiveItems, 0);
}

}  // namespace
