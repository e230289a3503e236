/*
 * Checks the helpers the time-series code shares: unit captions and divisors, the default report
 * year, server addresses, empty cell values, the search history, the log and the folders. Moments
 * are built on a UTC+8 clock, so the results don't hang on the machine's zone or on today's date.
 * Tests that reach the user's folder save the current paths, point the tools at a temporary
 * folder, and put the saved paths back as their last step.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/contracts/tests/ContractFakes.h"
#include "core/format/UILanguage.h"
#include "outside/tools/Tools.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"
#include "timeseries/core/ZrTimeSeriesLog.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"

namespace fs = std::filesystem;
using namespace std::chrono;
using namespace timeseries;
using core::format::kLanguageChinese;
using core::format::kLanguageEnglish;
using core::format::SwitchUILanguage;

namespace {

// A moment given on the servers' clock (UTC+8).
system_clock::time_point utc8At(int y, unsigned m, unsigned d, int h, int mi, int s, int ms = 0) {
    // The shift may make the hours negative, and the sum then falls on the day before: 1 May 2012
    // 0:00 here is 30 April 16:00 in UTC.
    return system_clock::time_point(sys_days{year{y} / month{m} / day{d}} + hours(h - 8) + minutes(mi) + seconds(s) +
                                    milliseconds(ms));
}

// Sets Chinese again however the test ends, so a language switched in a loop doesn't leak into
// later tests. It doesn't remember the language that was set before.
struct LanguageGuard {
    ~LanguageGuard() { SwitchUILanguage(kLanguageChinese); }
};

}  // namespace

TEST(TimeSeriesCommonTest, UnitCaptionsByCodeAndLanguage) {
    LanguageGuard guard;
    struct Case {
        int language;
        std::uint8_t code;
        const char* caption;
    };
    // The expected caption is the scale followed by the base unit passed in, such as 10K and Yuan
    // for code 2. Code 0 gives the base unit alone, and a code without a scale gives an empty
    // text, not the base unit.
    const Case cases[] = {{kLanguageChinese, 2, "万元"}, {kLanguageEnglish, 2, "10KYuan"},
                          {kLanguageChinese, 0, "元"},   {kLanguageEnglish, 0, "Yuan"},
                          {kLanguageChinese, 5, "亿元"}, {kLanguageEnglish, 4, "MYuan"},
                          {kLanguageChinese, 6, ""},     {kLanguageEnglish, 200, ""}};
    for (const Case& c : cases) {
        SwitchUILanguage(c.language);
        // The cast makes a failure print the code as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(GetUnitCaption(c.code, "元", "Yuan"), c.caption) << int(c.code) << " in " << c.language;
    }
}

TEST(TimeSeriesCommonTest, UnitDivisorIgnoresBitSeven) {
    // 130 is 128 + 2, so without bit seven it is code 2, whose divisor is 10000.
    EXPECT_EQ(GetUnitDivisor(130), 10000);
    EXPECT_EQ(GetUnitDivisor(0), 1);
    EXPECT_EQ(GetUnitDivisor(5), 100000000);
    // A code without a scale divides by 1 and so leaves the value as it is.
    EXPECT_EQ(GetUnitDivisor(6), 1);
}

TEST(TimeSeriesCommonTest, DefaultReportYearTurnsOnTheFirstOfMayOnTheServersClock) {
    // Up to the end of April the year is two back, from 1 May one back. One second apart, 2012
    // gives 2010 and then 2011.
    EXPECT_EQ(GetDefaultReportYear(utc8At(2012, 4, 30, 23, 59, 59)), 2010);
    EXPECT_EQ(GetDefaultReportYear(utc8At(2012, 5, 1, 0, 0, 0)), 2011);
    // 30 April 17:00 in UTC is already 1 May in UTC+8.
    EXPECT_EQ(GetDefaultReportYear(system_clock::time_point(sys_days{year{2012} / 4 / 30} + hours(17))), 2011);
}

TEST(TimeSeriesCommonTest, StripHttpPrefixRemovesTheFirstOnly) {
    EXPECT_EQ(StripHttpPrefix("http://http://a.b"), "http://a.b");
    EXPECT_EQ(StripHttpPrefix("https://a.b"), "https://a.b");
    EXPECT_EQ(DataServerUrl("1.2.3.4:80", "/p"), "http://1.2.3.4:80/p");
    // A secured server is never reached in clear.
    EXPECT_EQ(DataServerUrl("https://a.b", "/p"), "https://a.b/p");
}

TEST(TimeSeriesCommonTest, TheDataServerComesFromTheSessionsAlias) {
    using Context = zrfakes::BasicContext<IZrCache, zrfakes::Session>;
    auto context = zrMake<Context>();
    // Without a session, and below with a session that lists no servers, the caller's fallback is
    // the answer.
    EXPECT_EQ(GetDataServerAddress(*context, "fallback:80"), "fallback:80");
    context->session = zrMake<zrfakes::Session>();
    EXPECT_EQ(GetDataServerAddress(*context, "fallback:80"), "fallback:80");
    context->session->servers = {TZrServerItem("PelmoDataServer", "10.0.0.5:8080")};
    EXPECT_EQ(GetDataServerAddress(*context), "10.0.0.5:8080");
    // The alias is matched without regard to case, and the address comes back with its scheme
    // still on.
    context->session->servers = {TZrServerItem("pelmodataserver", "https://data.example:443")};
    EXPECT_EQ(GetDataServerAddress(*context), "https://data.example:443");
}

TEST(TimeSeriesCommonTest, EmptyValues) {
    // Zero counts as empty just as the marker, a NaN and the lowest double do; an ordinary
    // negative number is a value.
    EXPECT_TRUE(IsEmptyValue(0));
    EXPECT_TRUE(IsEmptyValue(kEmptyCellValue));
    EXPECT_TRUE(IsEmptyValue(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(IsEmptyValue(-std::numeric_limits<double>::max()));
    EXPECT_FALSE(IsEmptyValue(-1.5));
}

TEST(TimeSeriesProfileTest, HistoryReadsSetEntriesAndWritesTenKeys) {
    testkit::TempDir tmp;
    const fs::path file = tmp / "TimeSeries.ini";
    // The file is code page 936 on disk.
    tmp.write("TimeSeries.ini", platform::text::utf8ToCp936("[Search]\r\nHisSearch3=营业收入\r\n"));
    {
        // No save is called: the profile writes its file as it goes out of scope, so the block
        // must end before the file is read again.
        TZrTimeSeriesProfile profile(file);
        EXPECT_EQ(profile.HisSearchText, "营业收入");
    }
    platform::IniFile ini(file);
    // The one entry stood under the third key and comes back under the first: gaps close up when
    // the history is written.
    EXPECT_EQ(ini.readString("Search", "HisSearch1"), "营业收入");
    for (int n = 2; n <= 10; ++n) {
        // Unused slots are written as empty keys, so the presence of the key is checked besides
        // its text.
        EXPECT_TRUE(ini.hasKey("Search", "HisSearch" + std::to_string(n)));
        EXPECT_EQ(ini.readString("Search", "HisSearch" + std::to_string(n)), "");
    }

    {
        TZrTimeSeriesProfile profile(file);
        std::string twelve;
        for (int i = 1; i <= 12; ++i)
            twelve += "w" + std::to_string(i) + "\r\n";
        profile.HisSearchText = twelve;
    }
    platform::IniFile again(file);
    EXPECT_EQ(again.readString("Search", "HisSearch10"), "w10");
    EXPECT_FALSE(again.hasKey("Search", "HisSearch11"));
    // Ten of the twelve entries survive, joined by line breaks with none after the last.
    EXPECT_EQ(TZrTimeSeriesProfile(file).HisSearchText, "w1\r\nw2\r\nw3\r\nw4\r\nw5\r\nw6\r\nw7\r\nw8\r\nw9\r\nw10");
}

TEST(TimeSeriesLogTest, ThreadLinesAndTheLogFolder) {
    // Month, day and hour are not padded, while minutes and seconds take two digits and
    // milliseconds three.
    EXPECT_EQ(ThreadLogLine(utc8At(2012, 5, 1, 9, 5, 7, 42), 17, "Request Props."),
              "2012-5-1 9:05:07 042 TID:17 Request Props.");
    testkit::TempDir tmp;
    tools::Paths saved = tools::CurrentPaths();
    tools::Configure({tmp / "inst", tmp / "user"});
    const auto t = utc8At(2012, 5, 1, 9, 5, 7);
    {
        // The fixed clock decides both the file's name and the stamp on the line. The block closes
        // the log before its file is read.
        TZrTimeSeriesLog log([t] { return t; });
        EXPECT_TRUE(log.AddOneLog("abc"));
    }
    EXPECT_EQ(tmp.read("user/log/TimeSeries/l20120501.log"), "20120501 09:05:07  abc\r\n");
    // The checks above are EXPECTs, which go on after a failure, so this line is still reached. An
    // ASSERT that failed would leave later tests on this test's paths.
    tools::Configure(saved);
}

TEST(TimeSeriesCommonTest, FoldersLiveInTheUsersFolder) {
    testkit::TempDir tmp;
    tools::Paths saved = tools::CurrentPaths();
    tools::Configure({tmp / "inst", tmp / "user"});
    // Asking for the folder also creates it, which is why it can be tested right away.
    EXPECT_TRUE(fs::is_directory(GetTimeSeriesUserFolder("u1")));
    EXPECT_EQ(GetTimeSeriesUserFolder("u1").filename(), "TimeSeries");
    EXPECT_EQ(GetTreeListDataFileName(), tmp / "user" / "databrowse" / "财务纵比" / "TreeListData.TLD");
    EXPECT_EQ(GetTimeSeriesTreeFileName(kLanguageEnglish), tmp / "user" / "etc" / "TimeSeries.enu");
    EXPECT_TRUE(fs::is_directory(GetDataBrowseFolder()));
    tools::Configure(saved);
}
