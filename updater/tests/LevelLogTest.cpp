#include "updater/LevelLog.h"

#include "platform/ini/IniFile.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace updater;
namespace fs = std::filesystem;

namespace {

LocalClock fixedClock(LocalTime t) {
    return [t] { return std::optional<LocalTime>(t); };
}

constexpr LocalTime kWhen{2011, 8, 12, 10, 15, 2};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(text.substr(at));
            break;
        }
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

TEST(LevelLog, LinesCarryLocalTimeLevelProcessAndThread) {
    testkit::TempDir tmp("log");
    LevelLog log(fixedClock(kWhen));
    const int id = log.LogOpen(tmp.path() / "d/", false, LOG_INFO, "HttpLoad_cZelmUpdate.log");
    ASSERT_EQ(id, 0);
    EXPECT_EQ(log.FilePath(id), tmp.path() / "d/HttpLoad_cZelmUpdate.log");
    log.LogWrite(LOG_INFO, id, "The owner(%d) gets ready to add one task", 0);
    log.LogWrite(LOG_WARN, id, "ends with a line feed\n");
    log.LogWrite(LOG_ERROR, id, "two\nlines");
    log.LogWrite(LOG_TRACE, id, "below the level");
    log.LogWrite(LOG_INFO, id, "%s", "");  // empty: nothing
    const std::string text = tmp.read("d/HttpLoad_cZelmUpdate.log");
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    const auto got = lines(text.substr(3));
    ASSERT_EQ(got.size(), 4u);
    const std::string head = "08/12 10:15:02 ";
    EXPECT_TRUE(std::regex_match(
        got[0], std::regex(head + "INFO  \\[\\d+/\\d+\\] The owner\\(0\\) gets ready to add one task")))
        << got[0];
    EXPECT_TRUE(std::regex_match(got[1], std::regex(head + "WARN  \\[\\d+/\\d+\\] ends with a line feed"))) << got[1];
    EXPECT_TRUE(std::regex_match(got[2], std::regex(head + "ERROR \\[\\d+/\\d+\\] two"))) << got[2];
    EXPECT_EQ(got[3], "lines");
    // The level file was made beside the log with the default level.
    platform::IniFile level(tmp.path() / "d/HttpLoad_cZelmUpdate_logConfig.ini");
    EXPECT_EQ(level.readInt("LogConfig", "LogLevel", -1), LOG_INFO);
}

TEST(LevelLog, TheLevelFileDecides) {
    testkit::TempDir tmp("log");
    tmp.write("three_logConfig.ini", "[LogConfig]\r\nLogLevel=3\r\n");
    tmp.write("zero_logConfig.ini", "[LogConfig]\r\nLogLevel=0\r\n");
    LevelLog log(fixedClock(kWhen));
    const int three = log.LogOpen(tmp.path(), false, LOG_INFO, "three.log");
    const int zero = log.LogOpen(tmp.path(), false, LOG_INFO, "zero.log");
    struct Case {
        int id;
        int level;
        bool written;
    };
    for (const Case& c : std::vector<Case>{{three, LOG_TRACE, false},
                                           {three, LOG_INFO, false},
                                           {three, LOG_WARN, false},
                                           {three, LOG_ERROR, true},
                                           {three, LOG_FATAL, true},
                                           {three, 5, false},
                                           {three, -1, false},
                                           {zero, LOG_TRACE, true},
                                           {zero + 1, LOG_FATAL, false}}) {
        SCOPED_TRACE(std::to_string(c.id) + "/" + std::to_string(c.level));
        EXPECT_EQ(log.LevelName(c.id, c.level).has_value(), c.written);
    }
    log.LogWrite(LOG_WARN, three, "dropped");
    log.LogWrite(LOG_ERROR, three, "kept");
    log.LogWrite(LOG_TRACE, zero, "traced");
    EXPECT_EQ(lines(tmp.read("three.log").substr(3)).size(), 1u);
    EXPECT_NE(tmp.read("three.log").find("ERROR"), std::string::npos);
    EXPECT_NE(tmp.read("zero.log").find("TRACE ["), std::string::npos);
}

TEST(LevelLog, OpeningResults) {
    testkit::TempDir tmp("log");
    LevelLog log(fixedClock(kWhen));
    tmp.write("old.log", "kept\r\n");
    tmp.write("fresh.log", "gone\r\n");
    tmp.write("blocker", "a file");
    fs::create_directories(tmp.path() / "dir.log");
    EXPECT_EQ(log.LogOpen("", false, 1, "x.log"), -1);
    EXPECT_EQ(log.LogOpen(tmp.path() / "blocker/below", false, 1, "x.log"), -3);
    EXPECT_EQ(log.LogOpen(tmp.path(), false, 1, "dir.log"), -4);
    EXPECT_EQ(log.LogOpen(tmp.path(), true, 1, "old.log"), 0);
    EXPECT_EQ(tmp.read("old.log"), "kept\r\n");  // no mark added
    EXPECT_EQ(log.LogOpen(tmp.path(), false, 1, "fresh.log"), 1);
    EXPECT_EQ(tmp.read("fresh.log"), "\xEF\xBB\xBF");
    // Without a name: the program's file name.
    EXPECT_EQ(log.LogOpen(tmp.path(), false, 1), 2);
    EXPECT_TRUE(fs::exists(tmp.path() / "updater_tests.log"));
    EXPECT_TRUE(fs::exists(tmp.path() / "updater_tests_logConfig.ini"));
    for (int i = 3; i < LevelLog::kSlots; ++i)
        ASSERT_EQ(log.LogOpen(tmp.path(), false, 1, std::to_string(i).append(".log")), i);
    EXPECT_EQ(log.LogOpen(tmp.path(), false, 1, "one-too-many.log"), -2);
}

TEST(LevelLog, RunLogMessagesAndCleanUp) {
    testkit::TempDir tmp("log");
    LevelLog log(fixedClock(kWhen));
    log.LogMessage(LOG_ERROR, kRunLogTag, "before the run log: %d", 1);
    EXPECT_EQ(log.CleanOldRunLogs(), -1);
    const fs::path folder = tmp.path() / "log/ZelmUpdate";
    for (const char* name : {"ZelmUpdate.20110101", "ZelmUpdate.20110713", "ZelmUpdate.20110714", "ZelmUpdate.20110720",
                             "Other.20110101", "ZelmUpdate", "ZelmUpdate.old", "ZelmUpdate_logConfig.ini"})
        tmp.write("log/ZelmUpdate/" + std::string(name), "x");
    fs::permissions(folder / "ZelmUpdate.20110101", fs::perms::owner_read);
    fs::create_directories(folder / "ZelmUpdate.20000101");
    const int id = log.LogOpen(folder, true, LOG_INFO, "ZelmUpdate." + std::to_string(log.TodayNumber()));
    ASSERT_GE(id, 0);
    log.SetRunLogId(id);
    log.LogMessage(LOG_INFO, kRunLogTag, "Command line parameter is %s, status=%d", "/STARTFROMRUNKEY", 1);
    log.LogMessage(LOG_WARN, nullptr, "untagged");
    log.LogMessage(LOG_TRACE, kRunLogTag, "below the level");
    const auto got = lines(tmp.read("log/ZelmUpdate/ZelmUpdate.20110812").substr(3));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].ends_with("] [ZelmUpdate] Command line parameter is /STARTFROMRUNKEY, status=1")) << got[0];
    EXPECT_TRUE(got[1].ends_with("] untagged")) << got[1];

    EXPECT_EQ(log.DateNumberDaysAgo(), 20110714);
    EXPECT_EQ(log.CleanOldRunLogs(), 1);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Other.20110101", "ZelmUpdate", "ZelmUpdate.20000101",
                                              "ZelmUpdate.20110714", "ZelmUpdate.20110720", "ZelmUpdate.20110812",
                                              "ZelmUpdate.old", "ZelmUpdate_logConfig.ini"}));
}

TEST(LevelLog, ConcurrentWritersKeepLinesWhole) {
    testkit::TempDir tmp("log");
    LevelLog log(fixedClock(kWhen));
    const int id = log.LogOpen(tmp.path(), false, LOG_INFO, "shared.log");
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLines; ++i)
                log.LogWrite(LOG_INFO, id, "thread %d line %d %s", t, i, std::string(100, 'x').c_str());
        });
    for (auto& t : threads)
        t.join();
    const auto got = lines(tmp.read("shared.log").substr(3));
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kThreads * kLines));
    const std::regex whole("08/12 10:15:02 INFO  \\[\\d+/\\d+\\] thread \\d line \\d+ x{100}");
    for (const auto& l : got)
        ASSERT_TRUE(std::regex_match(l, whole)) << l;
}

}  // namespace
