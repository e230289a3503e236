#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <memory>

#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "screener/engine/ZQLScripter.h"
#include "screener/libraries/EquityLibrary.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::tests {
namespace {

using ui::TURCLayoutScript;

struct ScriptFixture : ::testing::Test {
    QLabel Label;
    widgets::TZrF9DataGridView View{nullptr, std::make_unique<ui::TZrURCF9Grid>()};
    TURCLayoutScript Script;
    ui::TZrURCF9Grid& Grid() { return static_cast<ui::TZrURCF9Grid&>(View.grid()); }

    void SetUp() override {
        Script.AddComponent("lblState", "TLabel", &Label);
        Script.AddComponent("gridData", "TZrURCF9Grid", &View);
        Script.AddVariable("serClose", "serClose");
    }
    std::string Run(const std::string& ASource, bool* ACompile = nullptr) {
        std::string error;
        bool compile = false;
        Script.CompileAndRun(ASource, error, compile);
        if (ACompile)
            *ACompile = compile;
        return error;
    }
};

TEST_F(ScriptFixture, TheMainBlockReachesControlsRoutinesAndSeriesNames) {
    EXPECT_EQ(Run("begin\n"
                  "  lblState.Caption := ToPelmoStr(serClose) + ConvertChar8DateToString('20110519');\n"
                  "  gridData.Command := 'URC_DEMO ' + IntToStr(GetChartColors(12));\n"
                  "end."),
              "");
    EXPECT_EQ(Label.text(), "[serClose]2011-05-19");
    EXPECT_EQ(Run("begin lblState.Caption := HTTPEncode('a b&c'); end."), "");
    EXPECT_EQ(Label.text(), "a+b%26c");
    // A trade date: a weekday's day count (1899-12-30 + n days is no weekend).
    EXPECT_EQ(Run("begin lblState.Caption := IntToStr(Round(GetDefTradeDate - 0.5)); end."), "");
    const int days = Label.text().toInt();
    EXPECT_GT(days, 40000);
    // 1899-12-30 was a Saturday: (n + 5) % 7 is 0 on a Monday, 5 on a Saturday, 6 on a Sunday.
    EXPECT_LT((days + 5) % 7, 5);
    EXPECT_EQ(Grid().Command, "URC_DEMO 255");
}

TEST_F(ScriptFixture, EventsAreBoundByHandlerName) {
    bool asked = false;
    Grid().OnLoadData = [&](ui::TZrURCF9Grid&) { asked = true; };
    EXPECT_EQ(Run("procedure GridLoaded;\n"
                  "begin\n"
                  "  lblState.Caption := 'rows ' + IntToStr(gridData.VisibleNodeCount);\n"
                  "end;\n"
                  "begin\n"
                  "  gridData.OnLoaded := 'GridLoaded';\n"
                  "  gridData.LoadGridData;\n"
                  "end."),
              "");
    EXPECT_TRUE(asked);
    ASSERT_TRUE(Grid().OnLoaded);
    Grid().OnLoaded(Grid());
    EXPECT_EQ(Label.text(), "rows 0");
}

TEST_F(ScriptFixture, CompileAndRunTimeErrorsAndLoopsEndWithAnError) {
    bool compile = false;
    const std::string syntax = Run("begin lblState.Caption := ; end.", &compile);
    EXPECT_TRUE(compile);
    EXPECT_NE(syntax.find("Source position: "), std::string::npos) << syntax;
    EXPECT_NE(Run("begin lblState.Caption := FloatToStr(StrToFloat('x')); end.", &compile).find("not a valid"),
              std::string::npos);
    EXPECT_FALSE(compile);
    // No way out of the vocabulary: unknown routines do not compile.
    EXPECT_NE(Run("begin ShellExecute('rm'); end.", &compile), "");
    // A loop ends at the instruction budget, a runaway recursion at the
    // depth limit, a slow native loop at the time budget.
    Script.Limits.InstructionBudget = 100000;
    const std::string loop = Run("var i; begin i := 0; while true do i := i + 1; end.", &compile);
    EXPECT_NE(loop.find("budget of 100000 instructions"), std::string::npos) << loop;
    const std::string deep = Run("procedure Down(n); begin Down(n + 1); end;\nbegin Down(0); end.", &compile);
    EXPECT_FALSE(compile);
    EXPECT_NE(deep, "");
    // The budget counts each run afresh: a short script runs after a long one.
    EXPECT_EQ(Run("var i; begin for i := 1 to 1000 do lblState.Caption := IntToStr(i); end."), "");
    EXPECT_EQ(Label.text(), "1000");
    Script.Limits.InstructionBudget = 0;
    Script.Limits.TimeBudgetMs = 200;
    const std::string slow = Run("var i; begin i := 0; while true do i := i + 1; end.", &compile);
    EXPECT_NE(slow.find("time budget"), std::string::npos) << slow;
}

// The threads of the process, as the kernel lists them.
std::size_t ThreadCount() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

TEST_F(ScriptFixture, AHandlerRunsOnTheGuiThreadAloneWithItsLimitsKept) {
    // A handler the grid calls for each cell it draws: no thread watches it.
    std::size_t during = 0;
    Script.ServerAddressOf = [&](const std::string&) {
        during = ThreadCount();
        return std::string("h");
    };
    ASSERT_EQ(Run("procedure Cell; begin lblState.Caption := GetClientServerAddress('x'); end;\n"
                  "procedure Spin; var i; begin i := 0; while true do i := i + 1; end;\nbegin end."),
              "");
    std::string error;
    const std::size_t before = ThreadCount();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Script.RunRoutine("Cell", error)) << error;
        EXPECT_EQ(during, before);
    }
    EXPECT_EQ(Label.text(), "h");
    // The limits still hold, run by run.
    Script.Limits.InstructionBudget = 0;
    Script.Limits.TimeBudgetMs = 100;
    EXPECT_FALSE(Script.RunRoutine("Spin", error));
    EXPECT_NE(error.find("time budget of 100 ms"), std::string::npos) << error;
    EXPECT_TRUE(Script.RunRoutine("Cell", error)) << error;
}

TEST(LayoutScriptLibraries, AreTheLayoutsVocabularyNotTheScreenersDataFunctions) {
    // The program registers the screener's equity library at start.
    registerStartupEquityLibrary();
    // A screening script reaches it...
    screener::engine::TQEZQLScripter screening;
    screening.SetSourceText("SetZelmCode('600000.SH')");
    EXPECT_NO_THROW(screening.Compile());
    // ...a layout's does not, by any way in, and nothing of it runs.
    TURCLayoutScript script;
    for (const char* source : {"begin DATAVALUESYS('F001', 1); end.", "begin TWDATAVALUESYS('F001', 1); end.",
                               "begin DataValue('a', 'b', 'c', 'd', 'e'); end.", "begin SetZelmCode('600000.SH'); end.",
                               "begin EquityLibrary.SetZelmCode('600000.SH'); end.",
                               "uses EquityLibrary; begin SetZelmCode('600000.SH'); end."}) {
        std::string error;
        bool compile = false;
        EXPECT_FALSE(script.CompileAndRun(source, error, compile)) << source;
        EXPECT_TRUE(compile) << source;
        EXPECT_TRUE(error.find("nknown") != std::string::npos || error.find("not registered") != std::string::npos)
            << source << ": " << error;
    }
    // Its own vocabulary and the engine's standard libraries are there.
    std::string error;
    bool compile = false;
    EXPECT_TRUE(script.CompileAndRun("begin TraceLog(IntToStr(Round(Sqrt(16)))); end.", error, compile)) << error;
}

}  // namespace
}  // namespace reportcentre::tests
