#include "platform/thread/ThreadAffinity.h"
#include "testkit/AffinityProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(ThreadAffinityTest, BelongsToItsCreatorUntilRebound) {
    platform::ThreadAffinity affinity;
    EXPECT_TRUE(affinity.onOwnerThread());
    bool elsewhere = true;
    std::thread([&] { elsewhere = affinity.onOwnerThread(); }).join();
    EXPECT_FALSE(elsewhere);

    std::thread([&] {
        affinity.rebind();
        elsewhere = affinity.onOwnerThread();
    }).join();
    EXPECT_TRUE(elsewhere);
    EXPECT_FALSE(affinity.onOwnerThread());
}

// The check is on in every build: a call from another thread is counted
// and handed to the report the program installed (its log).
TEST(ThreadAffinityTest, ACallFromAnotherThreadIsReportedInEveryBuild) {
    static std::atomic<int> reported{0};
    static const char* text = nullptr;
    const platform::AffinityReport before = platform::setAffinityReport([](const char* AWhat) {
        text = AWhat;
        ++reported;
    });
    const std::uint64_t seen = platform::affinityViolations();
    platform::ThreadAffinity affinity;
    affinity.check();
    EXPECT_EQ(reported, 0);
    std::thread([&] { affinity.check(); }).join();
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(platform::affinityViolations(), seen + 1);
    EXPECT_STREQ(text, "called off the thread that owns this object");
    platform::setAffinityReport(before);
}

#ifndef NDEBUG
TEST(ThreadAffinityDeathTest, DebugBuildsWithoutAReportStopAtACallFromAnotherThread) {
    platform::ThreadAffinity affinity;
    // The test main installs a report; this is the build without one.
    const testkit::WithoutAffinityReport bare;
    EXPECT_DEATH(std::thread([&] { affinity.check(); }).join(), "owns this object");
}
#endif

}  // namespace
