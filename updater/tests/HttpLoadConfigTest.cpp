#include "updater/HttpLoadConfig.h"
#include "updater/LevelLog.h"

#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace updater;
namespace fs = std::filesystem;

namespace {

class StateFile : public ::testing::Test {
protected:
    void SetUp() override {
        logId = log.LogOpen(tmp.path() / "log", false, LOG_INFO, "state.log");
        ASSERT_GE(logId, 0);
    }
    std::unique_ptr<CConfig> load(const std::string& xml) {
        tmp.write("HttpLoadConfig_cZelmUpdate.xml", xml);
        auto c = std::make_unique<CConfig>(tmp.path(), "cZelmUpdate");
        c->SetLog(&log, logId);
        result = c->LoadConfig();
        return c;
    }
    std::string part(const std::string& name) const { return (tmp.path() / name).string(); }
    std::string logText() const { return tmp.read("log/state.log"); }

    testkit::TempDir tmp{"state"};
    LevelLog log{[] { return std::optional<LocalTime>(LocalTime{2011, 8, 12, 10, 0, 0}); }};
    int logId = -1;
    int result = 0;
};

TEST_F(StateFile, CounterIsReadBackAndWrittenTenAhead) {
    struct Case {
        const char* num;
        std::int32_t counter;
    };
    for (const Case& c : std::vector<Case>{{"37", 37}, {"10000", 10000}, {"10005", 0}, {"-4", 0}, {"x", 0}}) {
        SCOPED_TRACE(c.num);
        auto state = load(std::string("<httpDownLoad><incrementalFileBeginNum num=\"") + c.num + "\"/></httpDownLoad>");
        EXPECT_EQ(result, 1);
        EXPECT_EQ(state->Counter(), c.counter);
    }
    auto state = load("<httpDownLoad><incrementalFileBeginNum num=\"37\"/></httpDownLoad>");
    EXPECT_EQ(state->SaveConfig(), 1);
    EXPECT_EQ(tmp.read("HttpLoadConfig_cZelmUpdate.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<httpDownLoad>\r\n"
              "<incrementalFileBeginNum num=\"47\"/>\r\n</httpDownLoad>\r\n");
    // A number taken for a part file moves what is written.
    EXPECT_EQ(state->TakeFileNumber(), 37);
    state->SaveConfig();
    EXPECT_NE(tmp.read("HttpLoadConfig_cZelmUpdate.xml").find("num=\"48\""), std::string::npos);
}

TEST_F(StateFile, EntriesLoadInFileOrderTheLastOfAUrlWinning) {
    const std::string a0 = part("a_1_0_cZelmUpdate"), a1 = part("a_1_1_cZelmUpdate"), b0 = part("b_2_2_cZelmUpdate");
    tmp.write("a_1_0_cZelmUpdate", "12345");
    auto state = load(
        "<httpDownLoad><incrementalFileBeginNum num=\"3\"/>"
        "<url urlName=\"http://h/a\"><file>" +
        b0 +
        "</file></url>"
        "<url urlName=\"http://h/a\"><file>" +
        a0 + "</file><file>" + a1 +
        "</file></url>"
        "<url urlName=\"http://h/empty\"/></httpDownLoad>");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(state->GetTempFileCount("http://h/a"), 2);
    EXPECT_EQ(state->GetTempFileCount("http://h/empty"), 0);
    EXPECT_EQ(state->GetTempFileCount("http://h/none"), -1);
    EXPECT_EQ(state->HasUrl("http://h/empty"), 1);
    const auto first = state->GetTempFile("http://h/a", 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(first->path, a0);
    EXPECT_TRUE(first->exists);
    EXPECT_EQ(first->size, 5);
    const auto second = state->GetTempFile("http://h/a", 1);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->exists);
    EXPECT_EQ(second->size, 0);
    EXPECT_FALSE(state->GetTempFile("http://h/a", 2));

    // Without the counter element every url still loads.
    auto bare = load("<httpDownLoad><url urlName=\"u\"><file>" + a0 + "</file></url></httpDownLoad>");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(bare->Counter(), 0);
    EXPECT_EQ(bare->GetTempFileCount("u"), 1);
    EXPECT_NE(logText().find("WARN  ["), std::string::npos);
    EXPECT_NE(logText().find("Can't find the incrementalFileBeginNum label!"), std::string::npos);
}

TEST_F(StateFile, PathsOutsideTheRulesAreDroppedAndLeftAlone) {
    tmp.write("x", "not ours");
    tmp.write("elsewhere/a_1_0_cZelmUpdate", "not ours either");
    fs::create_symlink(tmp.path() / "x", tmp.path() / "l_1_0_cZelmUpdate");
    const std::string good = part("a_1_0_cZelmUpdate");
    const std::vector<std::string> bad = {part("../x"),
                                          (tmp.path() / "elsewhere/a_1_0_cZelmUpdate").string(),
                                          part("x"),
                                          part("a_1_x_cZelmUpdate"),
                                          part("_1_0_cZelmUpdate"),
                                          part("a_1_0_Other"),
                                          part("l_1_0_cZelmUpdate"),
                                          "a_1_0_cZelmUpdate"};
    for (const auto& b : bad) {
        SCOPED_TRACE(b);
        auto state = load("<httpDownLoad><url urlName=\"bad\"><file>" + good + "</file><file>" + b +
                          "</file></url><url urlName=\"good\"><file>" + good + "</file></url></httpDownLoad>");
        EXPECT_EQ(result, 1);
        EXPECT_EQ(state->HasUrl("bad"), -1);
        EXPECT_EQ(state->HasUrl("good"), 1);
        EXPECT_EQ(state->RemoveUrl("bad"), -1);
    }
    EXPECT_EQ(tmp.read("x"), "not ours");
    EXPECT_TRUE(fs::exists(tmp.path() / "elsewhere/a_1_0_cZelmUpdate"));
    EXPECT_TRUE(fs::is_symlink(tmp.path() / "l_1_0_cZelmUpdate"));
    EXPECT_NE(logText().find("names a file that is no part file of this folder"), std::string::npos);

    // Part files of another file name are not this task's.
    auto state = load("<httpDownLoad><url urlName=\"u\"><file>" + good + "</file></url></httpDownLoad>");
    EXPECT_TRUE(state->KeepOnlyIfNamedFor("u", "a"));
    EXPECT_EQ(state->HasUrl("u"), 1);
    EXPECT_FALSE(state->KeepOnlyIfNamedFor("u", "b"));
    EXPECT_EQ(state->HasUrl("u"), -1);
}

TEST_F(StateFile, RemovingAUrlDeletesItsFilesAndSaves) {
    auto state = std::make_unique<CConfig>(tmp.path(), "cZelmUpdate");
    state->SetLog(&log, logId);
    const std::string p0 = part("f_7_0_cZelmUpdate"), p1 = part("f_7_1_cZelmUpdate");
    tmp.write("f_7_0_cZelmUpdate", "x");
    state->AddTempFile("http://h/\xE4\xB8\xAD", 0, p0);
    state->AddTempFile("http://h/f", 0, p0);
    state->AddTempFile("http://h/f", 1, p1);
    // Keys in UTF-16 order; text entity-encoded.
    CConfig again(tmp.path(), "cZelmUpdate");
    ASSERT_EQ(again.LoadConfig(), 1);
    EXPECT_EQ(again.GetTempFileCount("http://h/f"), 2);
    EXPECT_EQ(again.GetTempFileCount("http://h/\xE4\xB8\xAD"), 1);
    const std::string saved = tmp.read("HttpLoadConfig_cZelmUpdate.xml");
    EXPECT_LT(saved.find("http://h/f"), saved.find("http://h/\xE4\xB8\xAD"));

    EXPECT_EQ(state->RemoveUrl("http://h/f"), 1);
    EXPECT_FALSE(fs::exists(p0));
    // p1 never existed: one error for it, and the entry still goes.
    const std::string text = logText();
    EXPECT_NE(text.find("Can't delete the file " + p1 + ", errorCode=2"), std::string::npos);
    EXPECT_EQ(text.find("Can't delete the file " + p0), std::string::npos);
    CConfig after(tmp.path(), "cZelmUpdate");
    ASSERT_EQ(after.LoadConfig(), 1);
    EXPECT_EQ(after.HasUrl("http://h/f"), -1);
    EXPECT_EQ(after.HasUrl("http://h/\xE4\xB8\xAD"), 1);

    // ClearConfig forgets in memory only.
    EXPECT_EQ(state->ClearConfig(), 1);
    EXPECT_EQ(state->HasUrl("http://h/\xE4\xB8\xAD"), -1);
    CConfig still(tmp.path(), "cZelmUpdate");
    still.LoadConfig();
    EXPECT_EQ(still.HasUrl("http://h/\xE4\xB8\xAD"), 1);
}

TEST_F(StateFile, RefreshTakesSizesFromTheDisk) {
    CConfig state(tmp.path(), "cZelmUpdate");
    const std::string p0 = part("f_1_0_cZelmUpdate");
    state.AddTempFile("u", 0, p0);
    EXPECT_EQ(state.GetTempFile("u", 0)->size, 0);
    tmp.write("f_1_0_cZelmUpdate", "abc");
    EXPECT_EQ(state.RefreshTempFileSizes("u"), 1);
    EXPECT_EQ(state.GetTempFile("u", 0)->size, 3);
    EXPECT_TRUE(state.GetTempFile("u", 0)->exists);
    EXPECT_EQ(state.RefreshTempFileSizes("none"), -1);
}

TEST_F(StateFile, UnusableFilesGiveAnEmptyState) {
    CConfig missing(tmp.path(), "cZelmUpdate");
    EXPECT_EQ(missing.LoadConfig(), -1);
    EXPECT_EQ(logText().find("faied"), std::string::npos);  // a missing file is not logged
    for (const char* text : {"<httpDownLoad><url urlName=\"u\">", "", "<a/><b/>"}) {
        SCOPED_TRACE(text);
        auto state = load(text);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(state->HasUrl("u"), -1);
    }
    EXPECT_NE(logText().find("ERROR ["), std::string::npos);
    EXPECT_NE(
        logText().find("Load the config file: " + (tmp.path() / "HttpLoadConfig_cZelmUpdate.xml").string() + " faied!"),
        std::string::npos);
}

}  // namespace
