#include <gtest/gtest.h>

#include <fstream>

#include "bond/quotes/uZrBQFilter.h"
#include "bond/quotes/uZrBQGlobal.h"
#include "core/base/ZrTrace.h"
#include "platform/file/AtomicFile.h"
#include "testkit/TempDir.h"

namespace bond::quotes {
namespace {

TEST(BQGlobal, DaysAsYears) {
    for (const auto& [days, years] : std::vector<std::pair<std::string, std::string>>{
             {"730", "2.0000"}, {"365", "1.0000"}, {"30", "0.0822"}, {"0", ""}, {"", ""}, {"x", ""}, {"12a", ""}})
        EXPECT_EQ(DaysToYearsText(days), years) << days;
}

TEST(BQGlobal, BondTypesAndIds) {
    ASSERT_EQ(GetBQBondTypes().size(), 12u);
    EXPECT_EQ(GetBQBondTypes().front(), "全部债券");
    EXPECT_EQ(GetBQBondTypes().back(), "地方政府债");
    TBQGlobal global;
    EXPECT_EQ(global.GetID(), 0);
    EXPECT_EQ(global.GetID(), 1);
}

TEST(BQGlobal, UserFilesLiveInTheModuleFolder) {
    testkit::TempDir dir{"bq"};
    const std::filesystem::path ini = GetBQIniFile(dir.path());
    EXPECT_EQ(ini, dir.path() / "B1" / "BQ" / "BQ.ini");
    EXPECT_TRUE(std::filesystem::is_directory(ini.parent_path()));
    EXPECT_EQ(GetBQGridXMLFile(dir.path()).filename(), "BQGrid.xml");
}

TEST(BQGlobal, TheDeveloperSwitchMirrorsLogLines) {
    testkit::TempDir dir{"bqlog"};
    std::vector<std::string> traced;
    core::SetZrTraceSink([&](const std::string& ALine) { traced.push_back(ALine); });
    auto log = std::make_shared<base::TZrB1Log>(dir.path() / "log");
    // 2026-12-29 09:05:07.040 UTC.
    const auto moment = std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} + std::chrono::hours(9) +
                        std::chrono::minutes(5) + std::chrono::seconds(7) + std::chrono::milliseconds(40);
    SendBQDebugMessage(log, "Close Hint: ID7", dir.path(), moment);
    EXPECT_TRUE(traced.empty()) << "no switch, no trace";
    std::ofstream(dir.path() / "vevuzido.debug");
    SendBQDebugMessage(log, "Show Hint: ID7", dir.path(), moment);
    core::SetZrTraceSink({});
    EXPECT_EQ(traced, (std::vector<std::string>{"BQ 2026-12-29 17:05:07 040 :: Show Hint: ID7"}));
    std::string written;
    for (const auto& file : std::filesystem::directory_iterator(dir.path() / "log"))
        written += platform::file::readFile(file.path(), 1 << 16).value_or("");
    EXPECT_NE(written.find("Close Hint: ID7"), std::string::npos) << "logged either way";
    EXPECT_NE(written.find("Show Hint: ID7"), std::string::npos);
}

TEST(BQFilter, TextOfACondition) {
    TBQFilterCondition c;
    ResetFilterCondition(c, "20261229");
    EXPECT_EQ(GetFilterText(c), "") << "an unapplied condition sends nothing";

    c.ApplyFilter = true;
    c.MinRemainYearTerm = "1";
    c.MaxRemainYearTerm = "5";
    c.TradeDayCount = 3;
    EXPECT_EQ(GetFilterText(c), " remainTerm=1-5  issueTerm=-  issueDate=20050101-20261229 duration=- tradeDays=3");
    c.HasTrade = false;
    EXPECT_NE(GetFilterText(c).find(" tradeDays=-3"), std::string::npos);

    // Days are sent as years; the year fields are not read then.
    c.RemainTermUnit = tuDay;
    c.MinRemainDayTerm = "30";
    c.MaxRemainDayTerm = "365";
    c.TradeDayCount = 0;
    EXPECT_EQ(GetFilterText(c).substr(0, 26), " remainTerm=0.0822-1.0000 ");
    EXPECT_EQ(GetFilterText(c).find("tradeDays"), std::string::npos);

    // A bound that is no plain number (however it reached the condition)
    // is no bound: nothing of it reaches the request.
    c.RemainTermUnit = tuYear;
    c.IssueTermUnit = tuDay;
    for (const std::string bad : {"1 x=2", "1=2", "1]", "1.2.3", "1\n", "\"1\"", "一"}) {
        c.MinRemainYearTerm = bad;
        c.MaxIssueDayTerm = bad;
        c.MaxDuration = bad;
        c.MinIssueDate = bad;
        EXPECT_EQ(GetFilterText(c), " remainTerm=-5  issueTerm=-  issueDate=-20261229 duration=-") << bad;
    }
}

TEST(BQFilter, KeysOfTheNumberEdits) {
    struct Case {
        std::string text;
        char key;
        bool kept;
    };
    for (const Case& c : std::vector<Case>{{"", '5', true},
                                           {"1", '.', true},
                                           {"1.", '.', false},
                                           {"1", 'a', false},
                                           {"1", '\b', true},
                                           {"", '-', false}}) {
        char key = c.key;
        EXPECT_EQ(CheckInputFloat(c.text, key), c.kept) << c.text << c.key;
        EXPECT_EQ(key, c.kept ? c.key : '\0');
    }
}

}  // namespace
}  // namespace bond::quotes
