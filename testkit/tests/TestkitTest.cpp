#include "testkit/Hex.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(Hex, RoundTripsAndRejectsBadDigits) {
    EXPECT_EQ(testkit::fromHex("8c D0 83"), std::string("\x8C\xD0\x83"));
    EXPECT_EQ(testkit::toHex(std::string("\x00\x7F\xFF", 3)), "00 7F FF");
    EXPECT_THROW(testkit::fromHex("ABC"), std::invalid_argument);
    EXPECT_THROW(testkit::fromHex("ZZ"), std::invalid_argument);
}

TEST(TempDir, WritesReadsAndCleansUp) {
    std::filesystem::path kept;
    {
        testkit::TempDir dir;
        kept = dir.path();
        dir.write("a/b.txt", "hello");
        EXPECT_EQ(dir.read("a/b.txt"), "hello");
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(WaitFor, SeesAConditionSetByAnotherThreadAndTimesOut) {
    std::atomic<bool> flag{false};
    std::thread t([&] { flag = true; });
    EXPECT_TRUE(testkit::waitFor([&] { return flag.load(); }));
    t.join();
    EXPECT_FALSE(testkit::waitFor([] { return false; }, std::chrono::milliseconds(20)));
}
