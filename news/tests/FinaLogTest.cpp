/*
 * Checks the daily log file against a fixed clock and a temporary folder. Construction deletes
 * another day's file and an old companion file. AddOneLog writes its line with or without the
 * marker, while AddLog writes once the file Finance.Debug is in the bin folder. The second test
 * puts folders in the way of the file names to force the fallback.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "news/uZrFinaLog.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace news {
namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

// 2024-03-15 09:05:07 on the servers' clock (UTC+8).
core::log::WallClock march15() {
    // 01:05:07 UTC plus eight hours is the 09:05:07 that the log lines show.
    const auto t = sys_days{year{2024} / 3 / 15} + hours(1) + minutes(5) + seconds(7);
    return [t] { return system_clock::time_point(t); };
}

TEST(FinaLog, StartDeletesOtherDaysAndTracesOnlyWithTheMarker) {
    testkit::TempDir tmp;
    tmp.write("log/l20240314.log", "old");
    tmp.write("log/l20240315_2.log", "old companion");
    tmp.write("bin/readme", "");
    TZrFinaLog quiet(march15(), tmp / "log", tmp / "bin");
    EXPECT_FALSE(fs::exists(tmp / "log/l20240314.log"));
    EXPECT_FALSE(fs::exists(tmp / "log/l20240315_2.log"));
    quiet.AddLog("trace");
    EXPECT_FALSE(fs::exists(tmp / "log/l20240315.log"));
    EXPECT_TRUE(quiet.AddOneLog("配置文件缺失"));
    // The file holds CP936 bytes, so it is decoded before the comparison with UTF-8 text.
    EXPECT_EQ(platform::text::cp936ToUtf8(tmp.read("log/l20240315.log")), "20240315 09:05:07  配置文件缺失\r\n");

    tmp.write("bin/Finance.Debug", "");
    TZrFinaLog traced(march15(), tmp / "log", tmp / "bin");
    traced.AddLog("trace");
    EXPECT_NE(tmp.read("log/l20240315.log").find("09:05:07  trace\r\n"), std::string::npos);
}

TEST(FinaLog, AnUnwritableDayFileGoesToTheCompanionAndNeitherRaises) {
    testkit::TempDir tmp;
    fs::create_directories(tmp / "log/l20240315.log");  // a folder where the day's file should be
    TZrFinaLog log(march15(), tmp / "log", tmp / "bin");
    EXPECT_TRUE(log.AddOneLog("line"));
    EXPECT_EQ(tmp.read("log/l20240315_2.log"), "20240315 09:05:07  line\r\n");
    fs::remove(tmp / "log/l20240315_2.log");
    // With both names taken by folders there is nowhere left to write, and the result is false
    // rather than an exception.
    fs::create_directories(tmp / "log/l20240315_2.log");
    EXPECT_NO_THROW(EXPECT_FALSE(log.AddOneLog("lost")));
}

}  // namespace
}  // namespace news
