/*
 * Runs TQEScriptExecutor from a prepared plan to the filled result grid. The fixture builds a
 * catalogue and one element in memory, and Prepare turns conditions into the script the executor
 * runs over four securities. Callbacks append each notice to a shared log while hits gather in the
 * browser. Tests call Run, then WaitFor, and only then read the log and the grid.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEDataBrowser.h"
#include "screener/SecQuery/QEDataManager.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/SecQuery/QEScriptExecutor.h"
#include "screener/SecQuery/tests/ElementFileWriter.h"
#include "screener/libraries/EquityLibrary.h"
#include "testkit/TempDir.h"

using namespace screener::secquery;
using namespace screener::secquery::testing;

namespace {

// ELEM reads the element "E.A" for the current security (A 1.5, B 0, D 3; C has no block);
// ELEM2 and ELEMK read it too, shown in their catalogue's display formats.
const char* const kExecutorCatalogue = R"(<?xml version="1.0" encoding="gb2312"?>
<functionGroup name="root"><functionGroup name="Zelm函数库">
  <function name="ELEM" resultType="Float" displayName="元素"><params/><body>result := DATA('E.A').Value;</body></function>
  <function name="ELEM2" resultType="Float" displayName="元素2" displayFormat="0.00"><params/><body>result := DATA('E.A').Value;</body></function>
  <function name="ELEMK" resultType="Float" displayName="元素K" displayFormat="#,##0.0"><params/><body>result := DATA('E.A').Value * 1000;</body></function>
</functionGroup></functionGroup>
)";

// Members are destroyed in reverse order, so events and lock go before executor. TearDown
// therefore waits for the worker first, as a late callback would write to a destroyed log. The
// catalogue is declared before the browser, which holds a plain pointer to it, and so outlives it.
class Executor : public ::testing::Test {
public:
    static void SetUpTestSuite() { registerStartupEquityLibrary(); }

protected:
    void SetUp() override {
        // The stop flag lives outside the fixture, so a test that stops a run would keep the next
        // one from starting. It is cleared here and again in TearDown.
        ScreeningStopped = false;
        dir.write("etc/EquityQuery/LookUpTables.xml", "<lookupTables/>");
        platform::paths::setInstallRoot(dir.path());
        // The text is converted to code page 936 because its XML header declares gb2312. The cache
        // and user file paths stay empty, leaving the XML as the source.
        catalogue = std::make_unique<TQEFunctionManager>(
            TQECatalogueFiles{{}, dir.write("f.xml", platform::text::utf8ToCp936(kExecutorCatalogue)), {}});
        const auto value = [](double v) { return std::string(1, char(40)) + LE(v); };
        // The scripts find the element by this name through DATA('E.A'). The manager is shared by
        // the whole process and keeps a name once loaded, so TearDown clears it; otherwise a later
        // test would get the earlier element back.
        TQEDataManager::CreateInstance()->LoadElementData(
            "E.A",
            dir.write("e.dat", ElementFile(11, 5, {{u"A", {value(1.5)}}, {u"B", {value(0)}}, {u"D", {value(3)}}})));
        browser.SetFunctionManager(catalogue.get());
        // Log entries read "Q number hit finished". Without the hit flag the number is the index
        // of the security about to be evaluated; with it, the number of hits so far.
        executor.QueryEvent = [this](int n, bool r, bool f) { log("Q " + std::to_string(n) + tf(r) + tf(f)); };
        executor.DownProgress = [this](int k, int n) { log("D " + std::to_string(k) + " " + std::to_string(n)); };
        executor.BeforeDownData = [this] { log("Before"); };
        executor.AfterDownData = [this] { log("After"); };
        executor.Securites = {"A", "B", "C", "D"};
    }
    void TearDown() override {
        executor.WaitFor();
        TQEDataManager::CreateInstance()->ClearData();
        platform::paths::setInstallRoot({});
        ScreeningStopped = false;
    }
    static std::string tf(bool b) { return b ? " T" : " F"; }
    void log(const std::string& s) {
        // Callbacks may arrive on the worker's thread, so appending takes the lock. Tests read
        // events unlocked once WaitFor has returned.
        std::lock_guard<std::mutex> g(lock);
        events.push_back(s);
    }
    // The plan as the page prepares it: the browser's copy, its columns and script.
    void Prepare(const char* AExpression, std::vector<TQEOperator> AOperators,
                 std::vector<std::string> AFunctions = {}) {
        TQEPlan& plan = browser.Plan();
        plan.ClearConditions();
        for (std::size_t k = 0; k < AOperators.size(); ++k) {
            const TQEOperator op = AOperators[k];
            TQECondition& c = plan.AddCondition();
            // The number of operators sets the number of conditions; conditions without a named
            // function use ELEM.
            c.FunctionName = k < AFunctions.size() ? AFunctions[k] : "ELEM";
            c.Operator = op;
            c.CompareValue = "0";
        }
        plan.Expression = AExpression;
        browser.Clear();
        browser.Init_Compile();
        // The script and the function count must come from the same plan, so both are taken here,
        // after the browser has been cleared and initialised.
        executor.Script = plan.Script();
        executor.ScriptFunctionNumber = plan.ConditionCount();
    }

    testkit::TempDir dir;
    std::unique_ptr<TQEFunctionManager> catalogue;
    TQEDataBrowser browser;
    TQEScriptExecutor executor{&browser};
    std::mutex lock;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(Executor, AFullRunSendsEveryEventAndCollectsTheHits) {
    Prepare("#1", {opA});
    executor.Run();
    executor.WaitFor();
    // After the download notices come an opening pair, then the securities. A is announced as 0
    // and gives hit 1, B (value 0) and C (no data) give none, D is announced as 3 and gives hit 2.
    // The closing notice carries 4, the number of securities.
    EXPECT_EQ(events,
              (std::vector<std::string>{"Before", "D 0 0", "D 1 1", "D 1 1", "After", "Q 0 F F", "Q 0 T F", "Q 0 F F",
                                        "Q 1 T F", "Q 1 F F", "Q 2 F F", "Q 3 F F", "Q 2 T F", "Q 4 F T"}));
    ASSERT_EQ(browser.Cols(), 3);
    EXPECT_EQ(browser.Columns(0).Name, "代码");
    EXPECT_EQ(browser.Columns(1).Name, "名称");
    EXPECT_EQ(browser.Columns(2).FunctionCallName, "_f1");
    EXPECT_EQ(browser.Columns(2).Name, "元素");
    ASSERT_EQ(browser.Rows(), 2);
    EXPECT_EQ(browser.Securities(0), "A");
    EXPECT_EQ(browser.Securities(1), "D");
    EXPECT_EQ(browser.GetCellText(0, 0), "A");
    EXPECT_EQ(browser.GetCellText(1, 2), "3.0000");
    EXPECT_EQ(browser.ExportRows().front(), (std::vector<std::string>{"代码", "名称", "元素"}));
    // The code is exported with a leading apostrophe, which spreadsheets take as a mark for text,
    // so a numeric code is not turned into a number.
    EXPECT_EQ(browser.ExportRows().back().front(), "'D");
    // The browser's own export hands the same rows to the writer, under the
    // result sheet's name; the writer's failure reaches the caller.
    std::string sheet;
    std::vector<std::vector<std::string>> written;
    browser.ExportToExcel([&](const std::string& AName, const std::vector<std::vector<std::string>>& ARows) {
        sheet = AName;
        written = ARows;
    });
    EXPECT_EQ(sheet, "选股结果");
    EXPECT_EQ(written, browser.ExportRows());
    EXPECT_THROW(browser.ExportToExcel([](const std::string&, const std::vector<std::vector<std::string>>&) {
        throw std::runtime_error("no spreadsheet");
    }),
                 std::runtime_error);
}

TEST_F(Executor, AResultCellReadsInItsIndicatorsDisplayFormat) {
    Prepare("#1 and #2 and #3", {opA, opA, opA}, {"ELEM", "ELEM2", "ELEMK"});
    executor.Run();
    executor.WaitFor();
    ASSERT_EQ(browser.Rows(), 2);
    // Without a format four decimals with separators; with one, the format's.
    EXPECT_EQ(browser.GetCellText(0, 2), "1.5000");
    EXPECT_EQ(browser.GetCellText(0, 3), "1.50");
    // ELEMK multiplies by 1000, so 1.5 becomes 1500 and shows both the separator and the single
    // decimal.
    EXPECT_EQ(browser.GetCellText(0, 4), "1,500.0");
    EXPECT_EQ(browser.GetCellText(1, 3), "3.00");
    EXPECT_EQ(browser.ExportRows().back(), (std::vector<std::string>{"'D", "", "3.0000", "3.00", "3,000.0"}));
}

TEST_F(Executor, AnArithmeticExpressionKeepsItsValue) {
    Prepare("#1 + #2", {opNone, opNone});
    executor.Run();
    executor.WaitFor();
    ASSERT_EQ(browser.Cols(), 5);
    EXPECT_EQ(browser.Columns(4).Name, "表达式运算结果");
    // A sums to 1.5 + 1.5 = 3 and D to 3 + 3 = 6. B's sum of 0 gives no row, and neither does C
    // without data.
    ASSERT_EQ(browser.Rows(), 2);
    EXPECT_DOUBLE_EQ(screener::engine::ToDouble(browser.GetCellValue(0, 4)), 3.0);
    EXPECT_DOUBLE_EQ(screener::engine::ToDouble(browser.GetCellValue(1, 4)), 6.0);

    // "#1" alone is not a test either: its value lands in the last column.
    Prepare("#1", {opNone, opNone});
    // Prepare does not empty the log, so the first run's events are dropped here, before the
    // second run starts adding its own.
    events.clear();
    executor.Run();
    executor.WaitFor();
    EXPECT_EQ(events.front(), "Q 0 F T");  // the released worker's notice
    ASSERT_EQ(browser.Cols(), 4);
    EXPECT_DOUBLE_EQ(screener::engine::ToDouble(browser.GetCellValue(1, 3)), 3.0);
}

TEST_F(Executor, StopMidRunAndRunWhileStopped) {
    Prepare("#1", {opA});
    // This replaces the fixture's handler, so it has to log for itself. Stop is called from inside
    // the callback, in the middle of the run.
    executor.QueryEvent = [this](int n, bool r, bool f) {
        log("Q " + std::to_string(n) + tf(r) + tf(f));
        if (n == 1 && !r && !f)
            executor.Stop();  // while B is about to be evaluated
    };
    executor.Run();
    executor.WaitFor();
    const std::vector<std::string> tail(events.end() - 5, events.end());
    // A's hit stays, and neither C nor D is announced after the stop. Three finished notices
    // follow, so a listener must cope with more than one.
    EXPECT_EQ(tail, (std::vector<std::string>{"Q 1 T F", "Q 1 F F", "Q 0 F T", "Q 2 F T", "Q 4 F T"}));
    EXPECT_EQ(browser.Rows(), 1);

    events.clear();
    executor.Run();  // still stopped: nothing starts
    executor.WaitFor();
    EXPECT_TRUE(events.empty());
}

TEST_F(Executor, AScriptThatDoesNotCompileFindsNothing) {
    // The script is set directly, without Prepare, and has no expression after the assignment.
    // With no securities either, the opening pair is followed at once by the finished notice.
    executor.Script = "function _main; begin result := ; end;";
    executor.ScriptFunctionNumber = 1;
    executor.Securites = {};
    executor.Run();
    executor.WaitFor();
    EXPECT_EQ(events, (std::vector<std::string>{"Q 0 F F", "Q 0 T F", "Q 0 F T"}));
}
