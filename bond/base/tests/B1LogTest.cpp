// The module logs: their folders, lines and the week of files they keep.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "bond/base/uZrB1Log.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace {

using namespace bond::base;
using namespace std::chrono;
namespace fs = std::filesystem;

// The servers' wall clock (UTC+8) at a date and time.
core::log::WallClock at(int y, unsigned m, unsigned d, int h, int mi, int s) {
    // Taking off 8 hours turns the wall clock into UTC: 9:00 becomes 1:00. Before 8:00 the hours
    // are negative and the sum falls on the previous UTC day, as it should.
    const auto t = sys_days{year{y} / month{m} / day{d}} + hours(h - 8) + minutes(mi) + seconds(s);
    return [t] { return system_clock::time_point(t); };
}

// A set makes the comparison independent of the order in which the directory is listed.
std::set<std::string> filesIn(const fs::path& AFolder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(AFolder))
        names.insert(e.path().filename().string());
    return names;
}

TEST(B1Log, ANewLogKeepsAWeekOfCalendarDays) {
    testkit::TempDir tmp;
    // 10 March: a week back is 3 March; 1 March: 23 February.
    for (const char* f : {"l20240302.log", "l20240303.log", "l20240309_2.log", "notes.txt"})
        tmp.write(std::string("a/") + f, "x");
    // Constructing the log is what clears old files; nothing is written here. The file exactly
    // seven days old stays, "_2" companions go by the same date, and other names are left alone.
    TZrB1Log march10(tmp / "a", at(2024, 3, 10, 9, 0, 0));
    EXPECT_EQ(filesIn(tmp / "a"), (std::set<std::string>{"l20240303.log", "l20240309_2.log", "notes.txt"}));
    for (const char* f : {"l20240222.log", "l20240225.log", "l20240229_2.log"})
        tmp.write(std::string("b/") + f, "x");
    TZrB1Log march1(tmp / "b", at(2024, 3, 1, 9, 0, 0));
    EXPECT_EQ(filesIn(tmp / "b"), (std::set<std::string>{"l20240225.log", "l20240229_2.log"}));
}

TEST(B1Log, LinesGoToTodaysFileInAFolderMadeAtTheFirstWrite) {
    testkit::TempDir tmp;
    // The constructor must not create the folder; only the first line written does.
    TZrB1Log log(tmp / "log/B1/CBA", at(2024, 3, 10, 23, 59, 59));
    EXPECT_FALSE(fs::exists(tmp / "log/B1/CBA"));
    log.SendDebugMessage("TID:1001 Data Post Begin : report name=CBA.Progress", "CBA", false);
    log.AddOneLog("可转债");
    // Text is passed in as UTF-8 but stored in code page 936, with two spaces after the time and
    // CRLF at the end.
    EXPECT_EQ(tmp.read("log/B1/CBA/l20240310.log"),
              platform::text::utf8ToCp936("20240310 23:59:59  TID:1001 Data Post Begin : report name=CBA.Progress\r\n"
                                          "20240310 23:59:59  可转债\r\n"));
    // A main file that cannot be opened: the companion; neither: no throw.
    fs::remove(tmp / "log/B1/CBA/l20240310.log");
    // A folder bearing the file's name makes opening it fail whatever the user's rights are.
    fs::create_directories(tmp / "log/B1/CBA/l20240310.log");
    log.SendDebugMessage("x", "CBA", true);
    EXPECT_EQ(tmp.read("log/B1/CBA/l20240310_2.log"), "20240310 23:59:59  x\r\n");
    // The companion now exists as a file and must go before a folder can take its name.
    fs::remove(tmp / "log/B1/CBA/l20240310_2.log");
    fs::create_directories(tmp / "log/B1/CBA/l20240310_2.log");
    EXPECT_NO_THROW(log.SendDebugMessage("lost", "CBA", true));
}

TEST(B1Log, ModuleFoldersLieUnderTheUsersLogFolder) {
    testkit::TempDir tmp;
    tools::Configure({tmp / "inst", tmp / "user"});
    EXPECT_EQ(B1ModuleLogFolder("CBA"), tmp / "user/log/B1/CBA");
    EXPECT_EQ(B1CurveLogFolder(), tmp / "user/log/YC");
    // The configured paths outlive this test, so they are reset before the temporary folder goes.
    tools::Configure({});
}

}  // namespace
