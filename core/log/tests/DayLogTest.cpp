/*
 * Checks the shared day log on real temporary folders with a fixed clock, so that file names and
 * stamps are known exactly. FolderLog supplies the folder and cleans up at construction, as a
 * derived log is meant to; the tests then compare file contents or the names left behind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "core/log/DayLog.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// A fixed wall clock, given as the servers' (UTC+8) date and time.
core::log::WallClock at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    // The eight hours are taken off to get UTC: 9:05:07 becomes 1:05:07. An hour below 8 goes
    // negative and falls on the previous UTC day, which the log shifts back.
    auto t = sys_days{year{y} / month{mo} / day{d}} + hours(h - 8) + minutes(mi) + seconds(s);
    return [t] { return system_clock::time_point(t); };
}

class FolderLog : public core::log::TZrBaseLog {
public:
    FolderLog(fs::path folder, core::log::WallClock c) : TZrBaseLog(std::move(c)), folder_(std::move(folder)) {
        // Called in the body, once folder_ is set, because the cleaning asks GetLogPath for it. In
        // the base constructor this override would not be reachable yet.
        CleanOldDays();
    }
    fs::path GetLogPath() const override { return folder_; }

private:
    fs::path folder_;
};

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

}  // namespace

TEST(DayLogTest, AppendsStampedLinesCreatingTheFolder) {
    testkit::TempDir tmp;
    FolderLog log(tmp / "log/kovra", at(2024, 3, 15, 9, 5, 7));
    EXPECT_TRUE(log.AddOneLog("abc"));
    EXPECT_TRUE(log.AddOneLog("数据"));
    // The second line shows that the file is appended to, not replaced, and that the text is
    // converted to code page 936.
    EXPECT_EQ(tmp.read("log/kovra/l20240315.log"),
              "20240315 09:05:07  abc\r\n" + platform::text::utf8ToCp936("20240315 09:05:07  数据\r\n"));
}

TEST(DayLogTest, FallsBackToTheCompanionAndSurvivesWhenBothFail) {
    testkit::TempDir tmp;
    fs::create_directories(tmp / "log/l20240315.log");  // the main file cannot be opened
    FolderLog log(tmp / "log", at(2024, 3, 15, 23, 59, 59));
    EXPECT_TRUE(log.AddOneLog("abc"));
    EXPECT_EQ(tmp.read("log/l20240315_2.log"), "20240315 23:59:59  abc\r\n");
    fs::remove(tmp / "log/l20240315_2.log");
    fs::create_directories(tmp / "log/l20240315_2.log");
    EXPECT_FALSE(log.AddOneLog("lost"));  // reported to the caller, never thrown
}

TEST(DayLogTest, StartKeepsOnlyTodaysMainFileAndOtherKinds) {
    testkit::TempDir tmp;
    // Only the first, third and last names go: another day, today's companion, and a name that is
    // no day. "l20240301.LOG" stays because the extension is compared with its case.
    for (const char* f : {"l20240314.log", "l20240315.log", "l20240315_2.log", "readme.txt", "l20240301.LOG", "x.log"})
        tmp.write(std::string("log/") + f, "x");
    FolderLog log(tmp / "log", at(2024, 3, 15, 8, 0, 0));
    EXPECT_EQ(filesIn(tmp / "log"), (std::set<std::string>{"l20240315.log", "readme.txt", "l20240301.LOG"}));
}

TEST(DayLogTest, StartOnAMissingFolderDoesNothing) {
    testkit::TempDir tmp;
    FolderLog log(tmp / "none", at(2024, 3, 15, 8, 0, 0));
    // Cleaning creates no folder; that is left to the first line written.
    EXPECT_FALSE(fs::exists(tmp / "none"));
}
