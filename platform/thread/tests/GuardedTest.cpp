#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/thread/Guarded.h"

namespace {

using platform::Guarded;

// The value is the guard's: a handle is the only way to it, and a handle
// holds the lock (it can be moved, never copied).
static_assert(!std::is_copy_constructible_v<Guarded<int>::Locked>);
static_assert(std::is_move_constructible_v<Guarded<int>::Locked>);
static_assert(!std::is_copy_constructible_v<Guarded<int>>);

TEST(Guarded, ChangesUnderTheLockAreNeverLost) {
    Guarded<long> counter(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i)
                counter.with([](long& n) { ++n; });
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(*counter.lock(), 40000);
}

TEST(Guarded, AWaiterWakesForTheChangeItWaitsFor) {
    Guarded<std::deque<int>> queue;
    std::thread producer([&] {
        for (int i = 1; i <= 3; ++i) {
            auto q = queue.lock();
            q->push_back(i);
            q.notifyAll();
        }
    });
    std::vector<int> got;
    {
        auto q = queue.lock();
        while (got.size() < 3) {
            q.wait([](const std::deque<int>& d) { return !d.empty(); });
            got.push_back(q->front());
            q->pop_front();
        }
    }
    producer.join();
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
    // Nothing comes: the wait ends at its time with what the condition says.
    EXPECT_FALSE(
        queue.lock().waitFor(std::chrono::milliseconds(5), [](const std::deque<int>& d) { return !d.empty(); }));
}

TEST(Guarded, ARecursiveGuardIsTakenAgainByItsHolder) {
    Guarded<std::vector<int>, std::recursive_mutex> list;
    {
        auto outer = list.lock();
        outer->push_back(1);
        list.with([](std::vector<int>& v) { v.push_back(2); });
    }
    EXPECT_EQ(*list.lock(), (std::vector<int>{1, 2}));
}

}  // namespace
