#include "platform/thread/ThreadAffinity.h"

#include <gtest/gtest.h>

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

#ifndef NDEBUG
TEST(ThreadAffinityDeathTest, DebugBuildsStopAtACallFromAnotherThread) {
    platform::ThreadAffinity affinity;
    EXPECT_DEATH(std::thread([&] { affinity.check(); }).join(), "owns this object");
}
#endif

}  // namespace
