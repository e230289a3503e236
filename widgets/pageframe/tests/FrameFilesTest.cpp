// The component folder's name checks and the script data saved and loaded
// through the real script engine.

#include "widgets/pageframe/FrameFiles.h"

#include <gtest/gtest.h>

#include "core/log/AppLogs.h"
#include "outside/Skrivo/Skrivo.h"
#include "quotedata/QuoteDataHost.h"
#include "testkit/TempDir.h"

namespace widgets::test {
namespace {

// One engine per library, so a test can load into a fresh one.
class Engine : public quotedata::IQuoteScriptLibrary {
public:
    skrivo::TEngine engine;
    std::string HQEvalStr(const std::string& s) override { return engine.Eval(s).text; }
    const char* DeSpt(const std::string&) override { return nullptr; }
    void FreeSpt(const char*) override {}
};

struct FrameFiles : ::testing::Test {
    testkit::TempDir dir{"framefiles"};
    // The log goes into a subfolder of the test's own temp folder, so a test can read back what
    // was logged during its run.
    void SetUp() override { AppLog::SetFolder(dir / "log"); }
    // The log folder is unset while the temp folder still exists, because the fixture's members
    // are destroyed after TearDown.
    void TearDown() override { AppLog::SetFolder({}); }
};

TEST(FrameFolder, PartsMustBePlainFolderNames) {
    // The first field, the layout style, does not show up in the path. The other four become
    // View1/Page1/HQFrame_{8F2A-01}/ below the configuration folder.
    const TFreePadInfo ok{"style", "View1", "Page1", "HQFrame", "{8F2A-01}"};
    EXPECT_EQ(MakeFrameConfigPath("/u/Config/", ok), "/u/Config/Views/View1/Page1/HQFrame_{8F2A-01}/");
    const char* bad[] = {"", "..", "a/b", "a\\b", "C:", "x..y", "a\nb", "a\x7f"};
    for (const char* b : bad) {
        for (int part = 0; part < 4; ++part) {
            // Each pass starts from the good record again, so exactly one part is bad and a
            // refusal can be blamed on it. With 8 values and 4 parts this makes 32 cases.
            TFreePadInfo info = ok;
            std::string* fields[] = {&info.ViewName, &info.PageName, &info.FrameName, &info.GUID};
            *fields[part] = b;
            EXPECT_EQ(MakeFrameConfigPath("/u/Config/", info), std::nullopt) << b << " in part " << part;
        }
    }
}

TEST(FrameScriptText, PathIsAScriptStringAndContextAPlainSymbol) {
    EXPECT_EQ(LoadScriptDataText("C:\\a\"b\\ScriptData.dat"), "(load \"C:/a\\x22b/ScriptData.dat\")");
    TFreePadInfo info{"", "V", "P", "HQ", "G1"};
    // The symbol is FrameName, an underscore and GUID, here HQ_G1. The text enters that context,
    // returns to MAIN and saves the context if it holds at least one symbol.
    EXPECT_EQ(SaveScriptDataText(info, "/d/S.dat"),
              "(context 'HQ_G1) (context MAIN) (if (> (length (symbols 'HQ_G1)) 0) (save \"/d/S.dat\" 'HQ_G1))");
    info.FrameName = "";
    EXPECT_EQ(SaveScriptDataText(info, "/d/S.dat"), std::nullopt);
    // Each of these GUIDs holds a character that would end or break the symbol HQ_..., so no
    // script text is made.
    for (const char* guid : {"a b", "x)(save", "q'", "s\"", "n;", "t\t"}) {
        info.FrameName = "HQ";
        info.GUID = guid;
        EXPECT_EQ(SaveScriptDataText(info, "/d/S.dat"), std::nullopt) << guid;
    }
    // With a valid GUID the name 1HQ_g is still refused, since it starts with a digit.
    info.FrameName = "1HQ";
    info.GUID = "g";
    EXPECT_EQ(SaveScriptDataText(info, "/d/S.dat"), std::nullopt);
}

TEST_F(FrameFiles, SavedVariablesLoadBackIntoAFreshEngine) {
    // A quote in the folder name stays inside the script string.
    const std::string folder = (dir / "it's \"here\"").generic_string() + "/";
    std::filesystem::create_directories(folder);
    const TFreePadInfo info{"", "V", "P", "HQ", "G1"};
    {
        // This engine is gone before the second one loads, so the 42 found there can come from the
        // file alone.
        Engine a;
        SaveScriptData(a, info, folder);  // a context without variables writes no file
        EXPECT_FALSE(std::filesystem::exists(folder + kScriptDataFile));
        a.HQEvalStr("(context 'HQ_G1) (define n 42) (context MAIN)");
        EXPECT_TRUE(SaveScriptData(a, info, folder));
    }
    ASSERT_TRUE(std::filesystem::exists(folder + kScriptDataFile));
    Engine b;
    EXPECT_TRUE(LoadScriptData(b, folder));
    EXPECT_EQ(b.HQEvalStr("(context 'HQ_G1) n"), "42");
}

TEST_F(FrameFiles, MissingOrCorruptScriptDataIsLoggedAndSkipped) {
    Engine e;
    const std::string folder = dir.path().generic_string() + "/";
    EXPECT_FALSE(LoadScriptData(e, folder));
    // The lists are left open, so this time the file exists but cannot be evaluated.
    dir.write(kScriptDataFile, "(define x (");
    EXPECT_FALSE(LoadScriptData(e, folder));
    std::string log;
    for (const auto& f : std::filesystem::directory_iterator(dir / "log"))
        log += dir.read(std::filesystem::relative(f.path(), dir.path()).string());
    EXPECT_NE(log.find("Script data not loaded"), std::string::npos);
    EXPECT_EQ(e.HQEvalStr("(+ 1 2)"), "3");
}

}  // namespace
}  // namespace widgets::test
