#include "platform/thread/ThreadAffinity.h"
#include "testkit/Hex.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"
#include "testkit/TimeScale.h"
#include "testkit/WaitFor.h"

#include <gtest/gtest-spi.h>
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

// A condition that holds after 400 ms (times the process's slowdown, which
// every wait has): missed by a 50 ms wait, seen by the same wait stretched
// twenty times; the factor before comes back.
TEST(WaitFor, AStretchedWaitWaitsThatManyTimesLonger) {
    const auto holdsAfter = [](std::chrono::milliseconds AAfter) {
        const auto at = std::chrono::steady_clock::now() + AAfter * testkit::slowdown();
        return [at] { return std::chrono::steady_clock::now() >= at; };
    };
    EXPECT_FALSE(testkit::waitFor(holdsAfter(std::chrono::milliseconds(400)), std::chrono::milliseconds(50)));
    const long before = testkit::stretchWaits(20);
    EXPECT_TRUE(testkit::waitFor(holdsAfter(std::chrono::milliseconds(400)), std::chrono::milliseconds(50)));
    EXPECT_EQ(testkit::stretchWaits(before), 20);
    EXPECT_EQ(testkit::waitStretch(), before);
}

// A version 4 report of one text and one integer column, two rows, with the
// rights part: version, rows, the header part (total 2, rights flag, 16
// reserved bytes), 2 column rights, 2 row rights, then the columns and rows
// as version 3 writes them.
TEST(PelmoWire, ARightsReportByTheByte) {
    namespace pelmo = testkit::pelmo;
    const std::string report = pelmo::encodeRightsReport(
        {{"code", pelmo::String}, {"n", pelmo::Integer}},
        {{"A", pelmo::raw<std::int32_t>(7)}, {"BC", pelmo::raw<std::int32_t>(-1)}}, {1, 0}, {1, 1});
    EXPECT_EQ(testkit::toHex(report),
              "04 00 00 00 02 00 00 00 "
              "02 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "02 00 00 00 01 00 02 00 00 00 01 01 "
              "02 00 00 00 04 00 00 00 63 6F 64 65 01 01 00 00 00 6E 05 0F "
              "01 00 00 00 41 07 00 00 00 "
              "02 00 00 00 42 43 FF FF FF FF");
    // Without rights the flag is 0 and no lists follow.
    EXPECT_EQ(testkit::toHex(pelmo::encodeRightsReport({{"n", pelmo::Byte}}, {{"\x05"}}, {}, {})),
              "04 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "01 00 00 00 01 00 00 00 6E 02 0F 05");
}

// The plain test main, like the Qt one, fails a test that calls an object
// off its thread; a test that means to reaches it through AffinityProbe.
TEST(TestMain, ACallOffItsObjectsThreadFailsTheTest) {
    platform::ThreadAffinity affinity;
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([&] { affinity.check(); }).join(), "ThreadAffinity");
}
