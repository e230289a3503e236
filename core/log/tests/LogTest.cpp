/*
 * Exercises the frame log, the module logger, the log manager, the application log and the time
 * and deletion helpers against real files. The LogTest fixture points the tool paths at a
 * temporary installation and user folder and puts the old paths back afterwards. Fixed clocks make
 * names and stamps predictable, and expected texts are converted to code page 936 before
 * comparison. Directories placed where a log file belongs force the open failures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/log/AppLogs.h"
#include "core/log/LogFiles.h"
#include "core/log/uZrBaseLogger.h"
#include "core/log/uZrFrameLog.h"
#include "core/log/uZrlog.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// A fixed wall clock, given as the servers' (UTC+8) date and time.
core::log::WallClock at(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms) {
    // Server time less eight hours is UTC, so 9:05:02 is stored as 1:05:02; the logs add the hours
    // again.
    auto t = sys_days{year{y} / month{mo} / day{d}} + hours(h - 8) + minutes(mi) + seconds(s) + milliseconds(ms);
    return [t] { return system_clock::time_point(t); };
}

// A temporary installation (read-only in spirit) and user folder.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The paths are shared by the whole process, so the earlier ones are kept for TearDown.
        // Without that, later tests would use a folder that is already gone.
        saved_ = tools::CurrentPaths();
        tools::Configure({tmp_ / "inst", tmp_ / "user"});
        fs::create_directories(tmp_ / "inst/bin");
    }
    void TearDown() override { tools::Configure(saved_); }
    fs::path logDir() const { return tmp_ / "user/log"; }

    testkit::TempDir tmp_;
    tools::Paths saved_;
};

TEST_F(LogTest, FrameLogWritesOnlyWithItsSwitchFile) {
    {
        TZrHQLog log(at(2010, 3, 7, 9, 5, 2, 40));
        EXPECT_FALSE(log.SendCodeSite());
        // The last argument asks for the line to be written, yet without the switch file nothing
        // is created.
        log.AddLog("step", "", true);
        EXPECT_FALSE(fs::exists(logDir() / "Frame/Frame20100307.log"));
    }
    tmp_.write("inst/bin/Frame.DEBUG", "");
    // A new log is built after the switch file exists, so the test does not depend on when the log
    // looks for it.
    TZrHQLog log(at(2010, 3, 7, 9, 5, 2, 40));
    // With the switch file there, false as the last argument still suppresses the line.
    log.AddLog("hidden", "Mod", false);
    EXPECT_FALSE(fs::exists(logDir() / "Frame/Frame20100307.log"));
    log.AddLog("加载插件", "Mod", true);
    log.AddLog("second", "Mod", true);
    // The frame line has no milliseconds, has three spaces after the time, and does not show the
    // module name "Mod".
    EXPECT_EQ(tmp_.read("user/log/Frame/Frame20100307.log"),
              platform::text::utf8ToCp936("2010-03-07 09:05:02   加载插件\r\n2010-03-07 09:05:02   second\r\n"));
}

TEST_F(LogTest, FrameLogFallsBackToItsCompanionThenReportsFailure) {
    tmp_.write("inst/bin/Frame.DEBUG", "");
    fs::create_directories(logDir() / "Frame/Frame20100307.log");  // the main file cannot be opened
    TZrHQLog log(at(2010, 3, 7, 23, 59, 59, 0));
    log.AddLog("x", "", true);
    EXPECT_EQ(tmp_.read("user/log/Frame/Frame20100307_2.log"), "2010-03-07 23:59:59   x\r\n");
    fs::remove(logDir() / "Frame/Frame20100307_2.log");
    fs::create_directories(logDir() / "Frame/Frame20100307_2.log");
    // When the companion is blocked as well, the frame log throws, unlike the day log, which
    // returns false.
    EXPECT_THROW(log.AddLog("y", "", true), EWriteError);
}

TEST_F(LogTest, FrameLogDeletesOldFilesOnTheThirdOfAMonth) {
    for (const char* f : {"Frame20100228.log", "Frame20100301.log", "Frame20100302.log", "Frame20100302_2.log",
                          "notes.log", "Frame20100201.LOG", "readme.txt"})
        tmp_.write(std::string("user/log/Frame/") + f, "x");
    // The clock stands at 3 March, the day of the month on which this log cleans up. Of the seven
    // files only "notes.log" must go: it has the right extension but names no day.
    TZrHQLog log(at(2010, 3, 3, 8, 0, 0, 0));
    std::set<std::string> left;
    for (auto& e : fs::directory_iterator(logDir() / "Frame"))
        left.insert(e.path().filename().string());
    // A week of calendar days back reaches 24 February; the companion stays
    // with its day, a name that is no day goes.
    EXPECT_EQ(left, (std::set<std::string>{"Frame20100228.log", "Frame20100301.log", "Frame20100302.log",
                                           "Frame20100302_2.log", "Frame20100201.LOG", "readme.txt"}));
}

class ModuleLogger : public TZrBaseLogger {
public:
    ModuleLogger(fs::path folder, core::log::WallClock c) : TZrBaseLogger(std::move(c)), folder_(std::move(folder)) {}
    void AfterConstruction() override {
        // The base step runs first, and the module name is set after it. The name appears in front
        // of the text in the expected line.
        TZrBaseLogger::AfterConstruction();
        ModuleName = "II";
    }
    fs::path GetLogFolder() const override { return folder_; }

private:
    fs::path folder_;
};

TEST_F(LogTest, ModuleLoggerWritesDailyFilesAndDeletesOldOnes) {
    // Seven days before 7 March is 28 February, so only the file of 25 February is too old. The
    // two files of 1 March differ in the case of their extension and need a case-sensitive file
    // system to exist side by side.
    for (const char* f : {"l20100225.Log", "l20100301.Log", "l20100301.log", "l20100306_2.Log"})
        tmp_.write(std::string("user/log/II/") + f, "x");
    auto log = TZrBaseLogger::Make<ModuleLogger>(logDir() / "II", at(2010, 3, 7, 16, 0, 1, 0));
    std::set<std::string> left;
    for (auto& e : fs::directory_iterator(logDir() / "II"))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"l20100301.Log", "l20100301.log", "l20100306_2.Log"}));
    log->AddLog("资讯 ready");
    EXPECT_EQ(tmp_.read("user/log/II/l20100307.Log"),
              platform::text::utf8ToCp936("2010-03-07 16:00:01   II 资讯 ready\r\n"));
}

TEST_F(LogTest, ManagerResumesTheCounterAndSwitchesLogs) {
    tmp_.write("user/log/2010-03-07/Quote.Log", "@#16 a\r\n@#17 2010-03-07 9:0:0:000 last\r\n");
    // The counter must resume from the highest number in the day's logs: 42 here, not the 17 of
    // Quote. The lower-case ".log" is counted, while the 99 in the text file is not.
    tmp_.write("user/log/2010-03-07/Sector.log", "@#41 x\r\n@#42 y\r\n");
    tmp_.write("user/log/2010-03-07/other.txt", "@#99 not a log\r\n");
    // The sample mixes cases the reader must accept: spaces around a name, a comment between
    // elements, an element not called Group, and a switch value other than 0 or 1.
    tmp_.write("inst/etc/HQ/LogConfig.xml",
               "<?xml version=\"1.0\"?><Groups IsOpen=\"1\"><!-- c --><Group FileName=\" Quote \" IsOpen=\"1\"/>"
               "<Group FileName=\"Cloud\" IsOpen=\"0\"/><Other FileName=\"Odd\" IsOpen=\"2\"/></Groups>");
    auto mgr = zrMake<TZrLogMgr>(at(2010, 3, 7, 9, 5, 2, 40));
    EXPECT_EQ(mgr->GetFilePath(), logDir() / "2010-03-07");
    EXPECT_EQ(mgr->LineCounter(), 42);

    ZrPtr<ILogger> quote = mgr->GetLogInterface("Quote");
    ASSERT_TRUE(quote);
    EXPECT_TRUE(quote->GetIsOpen());
    // Takes number 43, one above the resumed counter, and is added after the lines already in the
    // file.
    EXPECT_TRUE(quote->AppLine("price %d of %s", {5, "600000.SH"}));
    EXPECT_EQ(tmp_.read("user/log/2010-03-07/Quote.Log"),
              "@#16 a\r\n@#17 2010-03-07 9:0:0:000 last\r\n@#43 2010-03-07 9:5:2:040 price 5 of 600000.SH\r\n");
    // Asking again for the same name returns the same logger object.
    EXPECT_EQ(mgr->GetLogInterface("Quote").get(), quote.get());

    // Not named by the configuration: off until switched on.
    ZrPtr<ILogger> fresh = mgr->GetLogInterface("Fresh");
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->GetIsOpen());
    EXPECT_FALSE(fresh->AppLine("dropped"));
    // The logger fetched before the change must follow it, without being fetched again.
    mgr->ChangeList("Fresh", true, false);
    EXPECT_TRUE(fresh->GetIsOpen());
    // Without arguments the text is written as it is, so the percent sign is not read as a format.
    EXPECT_TRUE(fresh->AppLine("100% kept"));
    // The number is 44, directly after Quote's 43: the counter is common to the logs, and the
    // dropped line used none.
    EXPECT_EQ(tmp_.read("user/log/2010-03-07/Fresh.Log"), "@#44 2010-03-07 9:5:2:040 100% kept\r\n");
    // The change is saved under the user folder, although the configuration was first read from
    // the installation.
    std::string saved = tmp_.read("user/etc/HQ/LogConfig.xml");
    EXPECT_NE(saved.find("<Group FileName=\"Fresh\" IsOpen=\"1\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Groups IsOpen=\"1\""), std::string::npos);
    EXPECT_NE(saved.find("encoding=\"UTF-8\""), std::string::npos);

    // The master switch turns every logger off at once.
    mgr->SetOpen(false);
    EXPECT_FALSE(quote->GetIsOpen());
    EXPECT_FALSE(quote->AppLine("off"));
    auto states = mgr->GetLogState();
    ASSERT_EQ(states.size(), 5u);  // the file, then Quote, Cloud, Odd, Fresh
    EXPECT_EQ(states[0].m_strName, (tmp_.path() / "user/etc/HQ/LogConfig.xml").string());
    EXPECT_FALSE(states[0].m_bState);
    EXPECT_EQ(states[1].m_strName, "Quote");
    EXPECT_EQ(states[3].m_strName, "Odd");
    // The value "2" reads as off. A state holds the log's own switch and not the effective one:
    // further down, Fresh is on while the master is off.
    EXPECT_FALSE(states[3].m_bState);

    // A reload of the saved file restores what was saved.
    mgr->ChangeList("Cloud", false, true);
    // A second manager has only the saved file to go by. With Cloud deleted, four states remain:
    // the file, Quote, Odd and Fresh, so Fresh moves from index 4 to 3.
    auto again = zrMake<TZrLogMgr>(at(2010, 3, 7, 10, 0, 0, 0));
    auto s2 = again->GetLogState();
    ASSERT_EQ(s2.size(), 4u);
    EXPECT_FALSE(s2[0].m_bState);
    EXPECT_EQ(s2[3].m_strName, "Fresh");
    EXPECT_TRUE(s2[3].m_bState);
}

TEST_F(LogTest, ManagerWithoutConfigurationKeepsMasterOnAndLogsOff) {
    tmp_.write("inst/etc/HQ/LogConfig.xml", "<Groups IsOpen=");  // not readable XML
    auto mgr = zrMake<TZrLogMgr>(at(2010, 3, 7, 9, 0, 0, 0));
    EXPECT_FALSE(mgr->LoadAttribute());
    // A failed load leaves the master on; the first state is present even without a usable
    // configuration.
    EXPECT_TRUE(mgr->GetLogState()[0].m_bState);
    EXPECT_EQ(mgr->LineCounter(), 0);
    EXPECT_TRUE(fs::is_directory(logDir() / "2010-03-07"));
    // A name cannot leave the day folder.
    ZrPtr<ILogger> l = mgr->GetLogInterface("../escape");
    ASSERT_TRUE(l);
    // The slash becomes an underscore, so "../escape" stays a plain file name. The file exists as
    // soon as the logger is handed out, before any line is written.
    EXPECT_TRUE(fs::exists(logDir() / "2010-03-07/.._escape.Log"));
}

// An installed configuration may be declared GB2312; its log names are read
// as the texts they are.
TEST_F(LogTest, ManagerReadsAConfigurationDeclaredGb2312) {
    // Code page 936 contains the GB2312 characters with the same bytes, so the converted text
    // matches its declaration.
    tmp_.write("inst/etc/HQ/LogConfig.xml",
               platform::text::utf8ToCp936("<?xml version=\"1.0\" encoding=\"gb2312\"?><Groups IsOpen=\"1\">"
                                           "<Group FileName=\"行情\" IsOpen=\"1\"/></Groups>"));
    auto mgr = zrMake<TZrLogMgr>(at(2010, 3, 7, 9, 0, 0, 0));
    ZrPtr<ILogger> quotes = mgr->GetLogInterface("行情");
    ASSERT_TRUE(quotes);
    EXPECT_TRUE(quotes->GetIsOpen());
}

TEST_F(LogTest, LineNumbersAreUniqueAcrossThreadsAndLogs) {
    auto mgr = zrMake<TZrLogMgr>(core::log::systemWallClock());
    mgr->ChangeList("A", true, false);
    mgr->ChangeList("B", true, false);
    ZrPtr<ILogger> logs[2] = {mgr->GetLogInterface("A"), mgr->GetLogInterface("B")};
    constexpr int kThreads = 8, kLines = 300;
    std::vector<std::thread> ts;
    for (int t = 0; t < kThreads; ++t)
        ts.emplace_back([&, t] {
            // Each thread alternates between the two logs, and threads with even and odd numbers
            // start on different ones. Both files are therefore written by all eight threads,
            // mixed together.
            for (int i = 0; i < kLines; ++i)
                ASSERT_TRUE(logs[(t + i) % 2]->AppLine("t%d i%d", {t, i}));
        });
    for (auto& t : ts)
        t.join();
    std::vector<long> numbers;
    for (const char* f : {"A.Log", "B.Log"}) {
        std::string all;
        for (auto& e : fs::directory_iterator(mgr->GetFilePath()))
            if (e.path().filename() == f) {
                std::ifstream in(e.path(), std::ios::binary);
                all.assign(std::istreambuf_iterator<char>(in), {});
            }
        long last = 0;
        // Stepping by 2 moves past the marker just found. stol stops at the space after the
        // number, so the rest of the line does not matter.
        for (std::size_t p = 0; (p = all.find("@#", p)) != std::string::npos; p += 2) {
            long n = std::stol(all.substr(p + 2));
            // Increasing numbers within a file mean that taking a number and writing its line are
            // not interleaved with another thread's line.
            EXPECT_GT(n, last);  // in order within one file
            last = n;
            numbers.push_back(n);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kThreads * kLines));
    // Eight threads of 300 lines give 2400 numbers. Once sorted they must be exactly 1 to 2400,
    // which rules out both gaps and duplicates.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], static_cast<long>(i + 1));
}

TEST_F(LogTest, FailedWriteIsReportedAndUnopenableFileGivesNoLogger) {
    auto mgr = zrMake<TZrLogMgr>(at(2010, 3, 7, 9, 0, 0, 0));
    // On Linux this device can be opened, but writes to it fail as if the disk were full. That
    // separates a failed write from a failed open.
    fs::create_symlink("/dev/full", mgr->GetFilePath() / "Full.Log");
    mgr->ChangeList("Full", true, false);
    ZrPtr<ILogger> full = mgr->GetLogInterface("Full");
    ASSERT_TRUE(full);
    // A failed write comes back as false and does not throw.
    EXPECT_FALSE(full->AppLine("lost"));
    fs::create_directories(mgr->GetFilePath() / "Dir.Log");
    // A file that cannot be opened gives an empty pointer, so callers have to test what they get.
    EXPECT_FALSE(mgr->GetLogInterface("Dir"));
}

TEST_F(LogTest, AppLogWritesStampedAndBareText) {
    AppLog::Init();
    // The empty last part adds a trailing separator. Path comparison counts it, so the folder is
    // expected to end in one.
    EXPECT_EQ(AppLog::Folder(), logDir() / "");
    AppLog::SetClock(at(2010, 3, 7, 9, 5, 2, 40));
    AppLog::AppLine("");
    EXPECT_FALSE(fs::exists(logDir() / "2010-03-07.log"));
    AppLog::AppLine("启动");
    AppLog::Append("bare");
    // The bare text follows the CR LF of the stamped line and gets neither stamp nor line end of
    // its own.
    EXPECT_EQ(tmp_.read("user/log/2010-03-07.log"),
              platform::text::utf8ToCp936("2010-03-07 09:05:02 040  启动\r\nbare"));
    fs::remove(logDir() / "2010-03-07.log");
    // One directory is enough to block this log, because it passes the same file as main and
    // companion.
    fs::create_directories(logDir() / "2010-03-07.log");
    EXPECT_THROW(AppLog::AppLine("x"), EWriteError);
    // The application log's state is static and outlives the test. A null clock brings back the
    // system clock, and an empty folder makes the next write ask for the log path again.
    AppLog::SetClock(nullptr);
    AppLog::SetFolder({});
}

TEST(LogTime, TimestampTextIsInTheServersZone) {
    auto t = sys_days{year{2010} / 3 / 7} + hours(20) + minutes(30);  // 20:30 UTC
    // 20:30 plus eight hours is 4:30 on the next day, so the date must move as well. The hour has
    // no leading zero, while the milliseconds have three digits.
    EXPECT_EQ(core::log::utc8TimestampText(system_clock::time_point(t)), "2010-3-8 4:30:00 000");
    auto u = sys_days{year{2010} / 3 / 7} + hours(1) + minutes(5) + seconds(2) + milliseconds(40);
    EXPECT_EQ(core::log::utc8TimestampText(system_clock::time_point(u)), "2010-3-7 9:05:02 040");
}

// A week of calendar days, whatever the month: the day files and their
// companions of the last seven days stay, older ones and names that are no
// day go. Today, the files, and which of them are left.
TEST(DeleteOldLogs, KeepsAWeekOfCalendarDays) {
    // In the first case 10 March less seven days is 3 March. That day itself still stays; 2 March
    // and its companion go.
    const struct {
        std::int32_t today;
        std::vector<std::string> files;
        std::set<std::string> left;
    } cases[] = {
        {20240310,
         {"l20240302.log", "l20240303.log", "l20240302_2.log", "l20240303_2.log"},
         {"l20240303.log", "l20240303_2.log"}},
        // Across February's end: 1 March - 7 days is 23 February.
        {20240301,
         {"l20240222.log", "l20240223.log", "l20240225.log", "l20240225_2.log", "l20240301.log"},
         {"l20240223.log", "l20240225.log", "l20240225_2.log", "l20240301.log"}},
        // Not days: a 30 February, a stray name, a double suffix.
        {20240301, {"l20240230.log", "lnotes.log", "l20240301_2_2.log", "l20240301.txt"}, {"l20240301.txt"}},
    };
    for (const auto& c : cases) {
        testkit::TempDir tmp;
        for (const std::string& f : c.files)
            tmp.write(f, "x");
        core::log::deleteOldLogs(
            tmp.path(), ".log",
            [](std::string stem) {
                // Leaves what the deletion expects: "l20240302_2" becomes "20240302_2", while
                // "lnotes" becomes "notes" and counts as no day.
                std::erase(stem, 'l');
                return stem;
            },
            c.today);
        std::set<std::string> left;
        for (auto& e : fs::directory_iterator(tmp.path()))
            left.insert(e.path().filename().string());
        // The day is printed on failure to tell which case broke, though two cases share 20240301.
        EXPECT_EQ(left, c.left) << c.today;
    }
}

}  // namespace
