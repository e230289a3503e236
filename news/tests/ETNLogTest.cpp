// The Hong Kong feed's debug trace in a temporary folder, on a fixed clock.
#include <gtest/gtest.h>

#include <fstream>

#include "news/uZrETNLog.h"
#include "testkit/TempDir.h"

namespace news {
namespace {

// 2024-03-01 10:00 in the servers' time.
std::chrono::system_clock::time_point March1() {
    // The clock is in UTC: 02:00 there is 10:00 eight hours ahead, the time the log lines carry.
    return std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + std::chrono::hours{2};
}

TEST(ETNLog, WritesNothingWithoutTheMarker) {
    testkit::TempDir dir("etn");
    // No file is put into bin, so the marker is missing and neither the log nor a dump path is
    // given.
    TZrETNLog log([] { return March1(); }, dir / "log", dir / "bin");
    log.AddLog("Post :x", "ETN", true);
    EXPECT_FALSE(std::filesystem::exists(dir / "log/l20240301.Log"));
    EXPECT_FALSE(log.DecodeDumpFile());
}

TEST(ETNLog, WithTheMarkerLinesGoToTheDayFileAndOldFilesGo) {
    testkit::TempDir dir("etn");
    // The marker has to exist before the log object is made, as the constructor already clears old
    // files.
    dir.write("bin/Quolt.Debug", "");
    dir.write("log/l20240222.Log", "x");  // eight days before 1 March: goes
    dir.write("log/l20240223.Log", "x");  // seven days: kept
    dir.write("log/l20240296.Log", "x");  // no day: goes
    // A numbered file of the current day stays, and so does a name that is not a log's.
    dir.write("log/l20240301_2.Log", "x");
    dir.write("log/other.txt", "x");
    TZrETNLog log([] { return March1(); }, dir / "log", dir / "bin");
    // No line has been added yet, so the clearing is the constructor's work.
    EXPECT_FALSE(std::filesystem::exists(dir / "log/l20240222.Log"));
    EXPECT_TRUE(std::filesystem::exists(dir / "log/l20240223.Log"));
    EXPECT_FALSE(std::filesystem::exists(dir / "log/l20240296.Log"));
    EXPECT_TRUE(std::filesystem::exists(dir / "log/l20240301_2.Log"));
    EXPECT_TRUE(std::filesystem::exists(dir / "log/other.txt"));
    log.AddLog("Post :x", "ETN", true);
    log.AddLog("not to file", "ETN", false);
    std::ifstream in(dir / "log/l20240301.Log");
    std::string line;
    std::getline(in, line);
    // getline takes the line feed away and leaves the carriage return, so lines end in both.
    EXPECT_EQ(line, "2024-03-01 10:00:00   ETN Post :x\r");
    EXPECT_FALSE(std::getline(in, line));
    EXPECT_EQ(log.DecodeDumpFile(), dir / "log" / "ETNDecode.xml");
}

}  // namespace
}  // namespace news
