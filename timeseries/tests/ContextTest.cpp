/*
 * Exercises the query context: its default periods, the template it saves and loads as bytes, its
 * indicator and analysis rows, its securities, and the command text built from them. Most command
 * tests fill a context by hand and compare the whole text, so a change in order or separators
 * shows up. The fixture sends the log to a temporary folder. Where the date matters, a context is
 * given a fixed clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>

#include "outside/tools/Tools.h"
#include "platform/file/tests/FileSizeLimit.h"
#include "testkit/Packed.h"
#include "testkit/TempDir.h"
#include "timeseries/core/ZrTimeSeriesContext.h"

namespace fs = std::filesystem;
using namespace std::chrono;
using namespace timeseries;

namespace {

// Four hours past midnight in UTC is noon in UTC+8, so the day is the same on both clocks.
core::log::WallClock clockAt(int y, unsigned m, unsigned d) {
    const auto t = system_clock::time_point(sys_days{year{y} / month{m} / day{d}} + hours(4));
    return [t] { return t; };
}

// The record is cleared first, so that fields a test doesn't set are zero. strncpy adds no
// terminator when the text fills the field, so AFunc must be shorter than Func.
TTimeSeriesNodeProps propsWith(const char* AFunc) {
    TTimeSeriesNodeProps p;
    std::memset(&p, 0, sizeof p);
    std::strncpy(p.Func, AFunc, sizeof p.Func);
    return p;
}

// The user's folder in a temporary one, for the log the context writes.
class ContextTest : public ::testing::Test {
protected:
    void SetUp() override { tools::Configure({tmp / "inst", tmp / "user"}); }
    void TearDown() override { tools::Configure(saved); }
    // Returns the first file found in the log folder. That is enough because each test has its own
    // folder and writes on one day; the folder must exist, or the iterator throws.
    std::string todaysLog() const {
        for (const auto& e : fs::directory_iterator(tmp / "user/log/TimeSeries"))
            return tmp.read(fs::relative(e.path(), tmp.path()).string());
        return {};
    }
    testkit::TempDir tmp;
    // Initialised before SetUp redirects the tools, so it holds the paths to go back to.
    tools::Paths saved = tools::CurrentPaths();
};

}  // namespace

TEST_F(ContextTest, ANewContextHoldsFiveAnnualPeriodsByTheFirstOfMay) {
    struct Case {
        unsigned month;
        int first;
    };
    // In April 2010 the newest annual report is taken to be 2008's, from May 2009's.
    for (const Case c : {Case{4, 2008}, Case{5, 2009}}) {
        auto context = CreateQueryContext(clockAt(2010, c.month, 15));
        // An ASSERT, since the loop below indexes five entries.
        ASSERT_EQ(context->YQTypes().size(), 5u);
        for (int i = 0; i < 5; ++i) {
            // The periods run from newest to oldest, 2009 down to 2005 for May. byCopy passes a
            // copy because the fields are packed and EXPECT_EQ would bind a reference to them.
            EXPECT_EQ(testkit::byCopy(context->YQTypes()[i]->Year), c.first - i);
            EXPECT_EQ(testkit::byCopy(context->YQTypes()[i]->Quarter), 4);
        }
        // The periods a new context is given don't count as a change by the user.
        EXPECT_FALSE(context->isChanged);
        EXPECT_EQ(context->EndYear(), c.first);
        EXPECT_EQ(context->BeginYear(), c.first - 4);
    }
}

TEST_F(ContextTest, TemplateBytesAndRoundTrip) {
    auto context = CreateQueryContext(clockAt(2010, 5, 1));
    // Version, two counts, five periods and the options: 1 + 2 + 2 + 20 + 18.
    EXPECT_EQ(context->SaveToBytes().size(), 43u);

    context->DisplayInfo.ShowYOY = true;
    context->DisplayInfo.SortMode = TSortMode::stDescend;
    context->DisplayInfo.BaseYear = 2007;
    context->DisplayInfo.BaseQuarter = 4;
    for (int i = 0; i < 3; ++i) {
        const TTimeSeriesNodeProps p = propsWith(("F" + std::to_string(i)).c_str());
        context->AddSeriesItem("指标" + std::to_string(i), 100 + i, &p);
        // The index is that of the indicator just added. With ShowYOY on, each one gets a row
        // behind it, so the list runs indicator, YOY, indicator, YOY and so on, six rows in all.
        context->AddAnalysisItems(static_cast<int>(context->IndicationList().size()) - 1);
    }
    context->SetMultiSec(true);
    ASSERT_EQ(context->IndicationList().size(), 6u);
    const fs::path file = tmp / "a.qdt";
    context->SaveToFile(file);
    EXPECT_FALSE(context->isChanged);
    // With six rows of 652 bytes and five periods of 4, the file has 3955 bytes. A change in a
    // record's size would break templates already saved, and shows here.
    EXPECT_EQ(fs::file_size(file), 1u + 2 + 6 * 652 + 2 + 5 * 4 + 18);

    TQueryContext loaded(clockAt(2010, 5, 1));
    // Set on purpose before loading: the check for false at the end then proves that LoadFromFile
    // turns it off, though the saved context had it on too.
    loaded.SetMultiSec(true);
    loaded.LoadFromFile(file);
    ASSERT_EQ(loaded.IndicationList().size(), 6u);
    EXPECT_EQ(FieldText(loaded.IndicationList()[2]->Name), "指标1");
    // An analysis row carries the function text and node id of the indicator above it: row 3
    // belongs to the second indicator, row 5 to the third.
    EXPECT_EQ(loaded.IndicationList()[3]->SeriesType, TZrSeriesType::stYOY);
    EXPECT_EQ(FieldText(loaded.IndicationList()[3]->FProps.Func), "F1");
    EXPECT_EQ(testkit::byCopy(loaded.IndicationList()[5]->NodeId), 102u);
    EXPECT_EQ(loaded.YQTypes().size(), 5u);
    EXPECT_TRUE(loaded.DisplayInfo.ShowYOY);
    EXPECT_EQ(loaded.DisplayInfo.SortMode, TSortMode::stDescend);
    EXPECT_EQ(testkit::byCopy(loaded.DisplayInfo.BaseYear), 2007);
    EXPECT_FALSE(loaded.MultiSec());
    EXPECT_FALSE(loaded.isChanged);
}

TEST_F(ContextTest, ADamagedTemplateKeepsTheRowsReadAndReports) {
    auto context = CreateQueryContext(clockAt(2010, 5, 1));
    context->AddSeriesItem("营业收入", 1);
    context->AddSeriesItem("净利润", 2);
    std::string bytes = context->SaveToBytes();
    // Leaves the version, the row count, one whole row and 100 bytes of the next, 755 bytes in
    // all.
    bytes.resize(1 + 2 + 652 + 100);  // cut inside the second row
    TQueryContext loaded;
    // Raised beforehand, so that the check for false below shows the load cleared it even though
    // it threw.
    loaded.isChanged = true;
    EXPECT_THROW(loaded.LoadFromBytes(bytes), EReadError);
    ASSERT_EQ(loaded.IndicationList().size(), 1u);
    EXPECT_EQ(FieldText(loaded.IndicationList()[0]->Name), "营业收入");
    EXPECT_FALSE(loaded.isChanged);
    // A missing file changes nothing.
    loaded.LoadFromFile(tmp / "none.qdt");
    // LoadFromFile returns without an exception here, and the row from the damaged template is
    // still in place.
    EXPECT_EQ(loaded.IndicationList().size(), 1u);
}

TEST_F(ContextTest, AFailedSaveKeepsTheChangeFlagAndTheOldFile) {
    auto context = CreateQueryContext(clockAt(2010, 5, 1));
    context->AddSeriesItem("营业收入", 1);
    EXPECT_TRUE(context->isChanged);
    EXPECT_THROW(context->SaveToFile(tmp / "no-such-folder" / "a.qdt"), EWriteError);
    // The flag may drop only after a successful write; otherwise the user's unsaved changes would
    // pass for saved.
    EXPECT_TRUE(context->isChanged);

    const fs::path file = tmp / "b.qdt";
    context->SaveToFile(file);
    const auto size = fs::file_size(file);
    // Adds one row, which makes the next save 652 bytes longer than the file on disk and so
    // carries it past the limit set below.
    context->AddSeriesItem("净利润", 2);
    {
        // The new, longer file fails once it passes the old one's length.
        platform::file::test::FileSizeLimit limit(size);
        EXPECT_THROW(context->SaveToFile(file), EWriteError);
    }
    EXPECT_TRUE(context->isChanged);
    EXPECT_EQ(fs::file_size(file), size);
}

TEST_F(ContextTest, QuarterTextsAndTheLogOfABadQuarter) {
    // A quarter is written as its last day, 0630 for the second. A quarter outside the range gives
    // the bare year and leaves a line in the log.
    EXPECT_EQ(TQueryContext::GetQuarterText(2009, 2), "20090630");
    EXPECT_EQ(TQueryContext::GetQuarterText(2009, 4), "20091231");
    EXPECT_EQ(TQueryContext::GetQuarterText(2009, 5), "2009");
    EXPECT_NE(todaysLog().find("Invalid parameter for quarter:5"), std::string::npos);
}

TEST_F(ContextTest, AnalysisRowsFollowTheirIndicatorInKindOrder) {
    TQueryContext context;
    context.DisplayInfo.ShowYOY = true;
    context.DisplayInfo.ShowFBRGU = true;
    TTimeSeriesNodeProps p = propsWith("F1");
    std::strcpy(p.cnUnit, "元");
    // AddSeriesItem returns the new row, so its unit can be set before AddAnalysisItems copies it
    // into the rows that follow.
    context.AddSeriesItem("营业收入", 7, &p).CoEfficient = 2;
    context.AddAnalysisItems(0);
    ASSERT_EQ(context.IndicationList().size(), 3u);
    // Both rows come from one call and stand behind their indicator, YOY ahead of FBRGU.
    EXPECT_EQ(context.IndicationList()[1]->SeriesType, TZrSeriesType::stYOY);
    EXPECT_EQ(context.IndicationList()[2]->SeriesType, TZrSeriesType::stFBRGU);
    // A rate row has no unit; the others keep the indicator's.
    EXPECT_EQ(context.IndicationList()[1]->CoEfficient, 2);
    EXPECT_EQ(context.IndicationList()[2]->CoEfficient, 0);
    EXPECT_EQ(testkit::byCopy(context.IndicationList()[2]->NodeId), 7u);
    EXPECT_EQ(context.AnalysisMethodCount(), 2);
}

TEST_F(ContextTest, CommandTexts) {
    TQueryContext context(clockAt(2010, 5, 1));
    context.ZelmCode = "600000.SH";
    // The $rt in a function text gives way to the number of the report type: F2$rt becomes F21 at
    // first and F22 once rtParent is chosen.
    TTimeSeriesNodeProps f1 = propsWith("F1"), f2 = propsWith("F2$rt");
    context.AddSeriesItem("A", 1, &f1);
    context.AddSeriesItem("B", 2, &f2);
    // Added newest first; the command sorts them itself, ascending by default and descending with
    // stDescend.
    context.AddYQType(2009, 4);
    context.AddYQType(2008, 4);
    context.DisplayInfo.ShowYOY = true;
    // From the last indicator to the first: rows go in behind their indicator, so starting with 0
    // would move B from index 1 to 2.
    context.AddAnalysisItems(1);
    context.AddAnalysisItems(0);
    // Analysis rows add nothing to f=; the method shown appears as t=, here 0 for YOY.
    EXPECT_EQ(context.GetCommandText(), "timeseries f=F1;F21 rpt=20081231,20091231 w=600000.SH t=0");

    context.DisplayInfo.ShowYOY = false;
    context.DisplayInfo.RptType = TRptType::rtParent;
    context.DisplayInfo.SortMode = TSortMode::stDescend;
    // Without a method switched on, t= is gone altogether, though the analysis rows are still in
    // the list.
    EXPECT_EQ(context.GetCommandText(), "timeseries f=F1;F22 rpt=20091231,20081231 w=600000.SH");

    context.DisplayInfo.ShowFBR = true;
    context.DisplayInfo.BaseYear = 2008;
    context.DisplayInfo.BaseQuarter = 4;
    // A fixed base adds frpt=, the base period written as a date like those in rpt=.
    EXPECT_EQ(context.GetCommandText(), "timeseries f=F1;F22 rpt=20091231,20081231 w=600000.SH t=4 frpt=20081231");

    context.SetMultiSec(true);
    context.AddSecurityItem("600000.SH[浦发银行]");
    context.AddSecurityItem("000001.SZ[平安银行]");
    // With several securities w= takes the codes from the security list, joined by commas and
    // without the bracketed names.
    EXPECT_EQ(context.GetCommandText(),
              "timeseries f=F1;F22 rpt=20091231,20081231 w=600000.SH,000001.SZ t=4 frpt=20081231");
}

// An indicator without a function text keeps its slot, so that the answer's
// rows stay under their indicators; empty slots at the end go.
TEST_F(ContextTest, AnEmptyFunctionTextKeepsItsSlot) {
    TQueryContext context(clockAt(2010, 5, 1));
    context.ZelmCode = "600000.SH";
    TTimeSeriesNodeProps none = propsWith(""), f1 = propsWith("F1"), f2 = propsWith("F2");
    context.AddSeriesItem("A", 1, &none);
    context.AddSeriesItem("B", 2, &f1);
    context.AddSeriesItem("C", 3, &none);
    context.AddSeriesItem("D", 4, &f2);
    context.AddSeriesItem("E", 5, &none);
    context.AddYQType(2009, 4);
    context.DisplayInfo.SortMode = TSortMode::stDescend;
    // A leaves an empty slot before F1 and C one between F1 and F2, while E, with nothing after
    // it, leaves no separator.
    EXPECT_EQ(context.GetCommandText(), "timeseries f=;F1;;F2 rpt=20091231 w=600000.SH");
}

TEST_F(ContextTest, AFunctionTextThatWouldChangeTheCommandStopsTheQuery) {
    // A space or an equals sign could start a parameter of its own, as w=x would here; a control
    // character or a tab is refused as well.
    for (const char* func : {"F1 w=x", "F1=2", "F1\x01", "F1\tx"}) {
        TQueryContext context;
        context.ZelmCode = "600000.SH";
        TTimeSeriesNodeProps ok = propsWith("F0"), bad = propsWith(func);
        context.AddSeriesItem("A", 1, &ok);
        context.AddSeriesItem("B", 2, &bad);
        context.AddYQType(2009, 4);
        try {
            context.GetCommandText();
            // Reached when no exception came, and so fails the test for that text.
            ADD_FAILURE() << func;
        } catch (const ETimeSeriesCommandError& e) {
            // The message counts rows from 1, so the bad indicator at index 1 is row 2.
            EXPECT_NE(std::string(e.what()).find("row 2"), std::string::npos) << e.what();
        }
    }
}

TEST_F(ContextTest, SecuritiesNamesAndCaptions) {
    TQueryContext context;
    context.AddSecurityItem("600000.SH[浦发银行]");
    // Without a bracket there is no code, and the last character is dropped as the closing bracket
    // would be, so the X goes.
    context.AddSecurityItem("没有括号X");
    EXPECT_EQ(FieldText(context.SecurityItems()[0]->SecID), "600000.SH");
    EXPECT_EQ(FieldText(context.SecurityItems()[0]->ShortName), "浦发银行");
    EXPECT_EQ(FieldText(context.SecurityItems()[1]->SecID), "");
    EXPECT_EQ(FieldText(context.SecurityItems()[1]->ShortName), "没有括号");
    EXPECT_EQ(context.GetSecurityName("600000.SH"), "浦发银行");
    // The whole code with its market suffix must match; the digits alone find nothing.
    EXPECT_EQ(context.GetSecurityName("600000"), "");

    EXPECT_EQ(context.GetDefaultFileName(), "MyTemplate");
    // One byte more than the field keeps; the rest is cut off without an error.
    const std::string caption(501, 'a');
    context.AddSeriesItem(caption, 1);
    EXPECT_EQ(FieldText(context.IndicationList()[0]->Name), std::string(500, 'a'));
    context.DisplayInfo.BaseYear = 2009;
    context.DisplayInfo.BaseQuarter = 4;
    EXPECT_EQ(context.GetIndicationCaptionByType("x", TZrSeriesType::stFBR), "相对增长(基期=2009年报)");
}
