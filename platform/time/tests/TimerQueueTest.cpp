/*
 * Exercises the timer queue mostly on a manual clock, where advance() makes timers due and
 * settle() waits until their callbacks have returned, so results can be compared exactly without
 * sleeping. Promises hold a callback at a known point where a test needs overlap. The last tests
 * use the system clock, including its use during process exit.
 */
#include "platform/time/TimerQueue.h"

#include "testkit/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using platform::ManualClock;
using platform::TimerQueue;

namespace {

// Records what ran, in order; written only from the timer thread.
struct Log {
    std::mutex m;
    std::vector<std::string> entries;
    void add(std::string s) {
        std::lock_guard l(m);
        entries.push_back(std::move(s));
    }
    std::vector<std::string> take() {
        std::lock_guard l(m);
        // Leaves the log empty, so each check sees only what ran since the previous one.
        return std::exchange(entries, {});
    }
};

TEST(TimerQueue, RunsOneShotAndPeriodicTimersOnAManualClock) {
    ManualClock clock(1000);
    TimerQueue timers(clock);
    Log log;
    timers.scheduleOnce(150, [&] { log.add("once@" + std::to_string(clock.nowMs())); });
    timers.schedulePeriodic(100, [&] { log.add("tick@" + std::to_string(clock.nowMs())); });

    // Time is now 1099, one short of the first tick at 1100.
    clock.advance(99);
    timers.settle();
    EXPECT_TRUE(log.take().empty());
    clock.advance(1);
    timers.settle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"tick@1100"}));
    clock.advance(100);  // 1200: the one-shot (due 1150) first, then the tick
    timers.settle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"once@1200", "tick@1200"}));
    // The tick was due at 1300 but runs once at 1550; its next due time is 1550 + 100 = 1650,
    // which the last step confirms.
    clock.advance(350);  // missed periods are not caught up
    timers.settle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"tick@1550"}));
    clock.advance(100);
    timers.settle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"tick@1650"}));
}

TEST(TimerQueue, CancelStopsATimerAndWaitsForItsRunningCallback) {
    ManualClock clock;
    TimerQueue timers(clock);
    // entered tells the test that the callback has begun; release keeps it there until the test
    // lets go.
    std::promise<void> entered, release;
    std::atomic<bool> finished{false};
    auto id = timers.scheduleOnce(10, [&] {
        entered.set_value();
        release.get_future().wait();
        finished = true;
    });
    auto other = timers.scheduleOnce(10'000, [] { FAIL() << "cancelled timer ran"; });
    EXPECT_TRUE(timers.cancel(other));
    // The entry is already gone and its callback is not running, so there is nothing left to stop.
    EXPECT_FALSE(timers.cancel(other));

    clock.advance(10);
    entered.get_future().wait();
    // Cancelled from a second thread because the call blocks until the callback returns; still
    // being blocked after 50 ms shows that it waits.
    auto cancelled = std::async(std::launch::async, [&] { return timers.cancel(id); });
    EXPECT_EQ(cancelled.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    release.set_value();
    EXPECT_TRUE(cancelled.get());
    // Holds as soon as cancel() has returned, since the flag is set inside the callback it waited
    // for.
    EXPECT_TRUE(finished);
    // Passes the due time of the cancelled timer at 10000, which would fail the test if it still
    // ran.
    clock.advance(20'000);
    timers.settle();
}

TEST(TimerQueue, APeriodicCallbackMayCancelItself) {
    ManualClock clock;
    TimerQueue timers(clock);
    int runs = 0;
    TimerQueue::TimerId id = 0;
    std::promise<void> scheduled;
    // Keeps the callback from reading id before schedulePeriodic() has returned and the assignment
    // is done.
    auto ready = scheduled.get_future().share();
    id = timers.schedulePeriodic(5, [&] {
        ready.wait();
        if (++runs == 2) {
            EXPECT_TRUE(timers.cancel(id));
        }
    });
    scheduled.set_value();
    // Four intervals pass, yet the count stays at 2 because the second run cancels the timer.
    for (int i = 0; i < 4; ++i) {
        clock.advance(5);
        timers.settle();
    }
    EXPECT_EQ(runs, 2);
}

TEST(TimerQueue, ExceptionsGoToTheHandlerAndTheQueueGoesOn) {
    ManualClock clock;
    std::vector<std::string> caught;
    TimerQueue timers(clock, [&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            caught.push_back(ex.what());
        }
    });
    int after = 0;
    timers.scheduleOnce(1, [] { throw std::runtime_error("boom"); });
    timers.scheduleOnce(2, [&] { ++after; });
    // Makes both timers due at once; the throwing one is due at 1 and goes first, so the second
    // proves the thread survived.
    clock.advance(2);
    timers.settle();
    EXPECT_EQ(caught, (std::vector<std::string>{"boom"}));
    EXPECT_EQ(after, 1);
}

TEST(TimerQueue, RunsOnTheSystemClockAndStopsWithPendingTimers) {
    std::atomic<int> ticks{0};
    {
        // Declared inside the block so that the queue is joined before ticks, which its callback
        // writes, goes away.
        TimerQueue timers;
        // Owned captures are fine: callbacks are move-only.
        auto owned = std::make_unique<int>(1);
        timers.schedulePeriodic(1, [&ticks, p = std::move(owned)] { ticks += *p; });
        timers.scheduleOnce(3'600'000, [] {});
        EXPECT_TRUE(testkit::waitFor([&] { return ticks >= 3; }));
    }  // the destructor joins with an hour-long timer still pending
}

}  // namespace

// A timer queue that lives until the process ends runs on while the statics
// go: the system clock it reads is never destroyed. (The reader is made
// before the clock, so it would go after a clock that were a plain static.)
TEST(SystemClock, OutlivesTheStaticsForTimersThatRunIntoTheExit) {
    // This style runs the death test in a freshly started process, so the order in which the
    // statics are made there is the one written below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static struct ReadsAtExit {
                ~ReadsAtExit() { (void)platform::systemClock().nowMs(); }
            } reader;
            (void)platform::systemClock().nowMs();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
