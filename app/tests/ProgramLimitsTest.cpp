/*
 * Checks how limits travel from an ini file into the running program. A read fills a
 * TProgramLimits and collects a problem line for a value it turns down; applying that struct
 * changes process-wide settings, which the unzip, server tree, F9, bond and script code then
 * reports or obeys. Because those settings outlive a test, the fixture puts them back before the
 * next one starts.
 */
#include "app/ProgramLimits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/tools/ZipWriter.h"
#include "platform/paths/Paths.h"
#include "testkit/TempDir.h"

namespace {

// Puts the program's limits back to the compiled defaults when a test ends.
struct ProgramLimits : ::testing::Test {
    // Runs even when an ASSERT has left the test early. The body finishes before the member dir is
    // destroyed, so the user folder is already unset when the temporary folder goes.
    ~ProgramLimits() override {
        app::ApplyProgramLimits({});
        platform::paths::setUserDir({});
    }
    testkit::TempDir dir{"limits"};
};

TEST_F(ProgramLimits, TheShippedFileHoldsTheCompiledDefaults) {
    const auto shipped = platform::paths::findNoCase(platform::paths::etcDir() / "Limits.ini");
    ASSERT_TRUE(shipped) << "etc/Limits.ini is not in the installation";
    std::vector<std::string> problems;
    const app::TProgramLimits read = app::ReadProgramLimits(*shipped, problems);
    const app::TProgramLimits defaults;
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(read.Unzip.MaxSize, defaults.Unzip.MaxSize);
    EXPECT_EQ(read.Unzip.MaxRatio, defaults.Unzip.MaxRatio);
    EXPECT_EQ(read.Unzip.RatioFloor, defaults.Unzip.RatioFloor);
    EXPECT_EQ(read.Unzip.MaxEntries, defaults.Unzip.MaxEntries);
    EXPECT_EQ(read.ServerTreeDepth, defaults.ServerTreeDepth);
    EXPECT_EQ(read.F9Answers.MaxBytes, defaults.F9Answers.MaxBytes);
    EXPECT_EQ(read.F9Answers.MaxTables, defaults.F9Answers.MaxTables);
    EXPECT_EQ(read.F9Answers.MaxColumns, defaults.F9Answers.MaxColumns);
    EXPECT_EQ(read.F9Answers.MaxCells, defaults.F9Answers.MaxCells);
    EXPECT_EQ(read.BondListRows, defaults.BondListRows);
    EXPECT_EQ(read.Scripts.TimeBudgetMs, defaults.Scripts.TimeBudgetMs);
    EXPECT_EQ(read.Scripts.InstructionBudget, defaults.Scripts.InstructionBudget);
    EXPECT_EQ(read.Scripts.MaxDepth, defaults.Scripts.MaxDepth);
}

TEST_F(ProgramLimits, ValuesOutsideTheirRangeKeepTheDefaultWithOneLineEach) {
    // Five values are refused: MaxSize=0, MaxRatio=lots, the tree depth 100000, MaxCells=0 and the
    // script depth -3. Good values stand beside them in the same sections, which shows that a bad
    // line costs only itself: MaxEntries=20 is still taken.
    const auto file = dir.write("Limits.ini",
                                "[Unzip]\nMaxSize=0\nMaxRatio=lots\nMaxEntries=20\n"
                                "[ServerTrees]\nMaxDepth=100000\n[F9Answers]\nMaxCells=0\nMaxColumns=64\n"
                                "[BondAnswers]\nMaxListRows=500\n"
                                "[LayoutScripts]\nTimeBudgetMs=500\nInstructionBudget=0\nMaxDepth=-3\n");
    std::vector<std::string> problems;
    const app::TProgramLimits read = app::ReadProgramLimits(file, problems);
    const app::TProgramLimits defaults;
    EXPECT_EQ(read.Unzip.MaxSize, defaults.Unzip.MaxSize);
    EXPECT_EQ(read.Unzip.MaxRatio, defaults.Unzip.MaxRatio);
    EXPECT_EQ(read.Unzip.MaxEntries, 20u);
    EXPECT_EQ(read.ServerTreeDepth, defaults.ServerTreeDepth);
    EXPECT_EQ(read.F9Answers.MaxCells, defaults.F9Answers.MaxCells);
    EXPECT_EQ(read.F9Answers.MaxColumns, 64u);
    EXPECT_EQ(read.BondListRows, 500);
    EXPECT_EQ(read.Scripts.TimeBudgetMs, 500);
    EXPECT_EQ(read.Scripts.InstructionBudget, 0);  // no count, as documented
    EXPECT_EQ(read.Scripts.MaxDepth, defaults.Scripts.MaxDepth);
    // Has to be an ASSERT, since the next lines index into the list.
    ASSERT_EQ(problems.size(), 5u);
    EXPECT_NE(problems[0].find("[Unzip] MaxSize=0"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("MaxRatio=lots"), std::string::npos) << problems[1];
}

TEST_F(ProgramLimits, AppliedLimitsGovernTheNextUnzipTreeWalkAndScript) {
    app::TProgramLimits limits;
    limits.Unzip.MaxSize = 1024;
    limits.ServerTreeDepth = 8;
    limits.F9Answers.MaxCells = 300;
    limits.BondListRows = 12;
    limits.Scripts.MaxDepth = 50;
    app::ApplyProgramLimits(limits);
    EXPECT_EQ(deepinfo::data::F9ReadLimits().MaxCells, 300u);
    EXPECT_EQ(bond::base::B1AnswerListRows(), 12);

    // 4096 bytes unpacked against the applied limit of 1024, so the refusal must leave out empty
    // and give a reason.
    const std::string archive = tools::ZipOneEntry(std::string(4096, 'x'), "a.txt");
    std::string out, error;
    EXPECT_FALSE(tools::UnzipFirstEntry(archive, out, &error));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(core::ServerTreeDepth(), 8);
    // Applying changes what DefaultScriptLimits() hands out, not the struct's own initialisers: a
    // plain TURCScriptLimits{} still says 200.
    EXPECT_EQ(reportcentre::ui::TURCScriptLimits{}.MaxDepth, 200);
    EXPECT_EQ(reportcentre::ui::DefaultScriptLimits().MaxDepth, 50);

    // The same archive now unpacks, so it was the limit that refused it and not the data.
    app::ApplyProgramLimits({});
    EXPECT_EQ(deepinfo::data::F9ReadLimits().MaxCells, deepinfo::data::TZrF9ReadLimits{}.MaxCells);
    EXPECT_TRUE(tools::UnzipFirstEntry(archive, out, &error)) << error;
    EXPECT_EQ(out.size(), 4096u);
}

TEST_F(ProgramLimits, AUsersOwnCopyCountsAndAPushedFileNever) {
    platform::paths::setUserDir(dir.path());
    // Lies beside etc in the user folder, not in it, so loading reports nothing and the depth
    // stays at its default.
    dir.write("pushed/Limits.ini", "[ServerTrees]\nMaxDepth=1000\n");
    EXPECT_TRUE(app::LoadProgramLimits().empty());
    EXPECT_EQ(core::ServerTreeDepth(), core::kDefaultServerTreeDepth);

    dir.write("etc/Limits.ini", "[ServerTrees]\nMaxDepth=32\n");
    EXPECT_TRUE(app::LoadProgramLimits().empty());
    EXPECT_EQ(core::ServerTreeDepth(), 32);
}

}  // namespace
