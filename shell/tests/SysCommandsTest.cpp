#include <gtest/gtest.h>

#include "shell/tests/ShellFakes.h"
#include "shell/uCommandManager.h"
#include "shell/uConfiguration.h"
#include "shell/uZrSysCommands.h"

namespace {

using namespace shelltest;

class RecordingHost : public shell::IZrSysCommandHost {
public:
    void ShowAbout() override { calls.push_back("about"); }
    void ShowServersInfo(IZrSession*) override { calls.push_back("servers"); }
    void ShowUserFunctions(IZrPrincipal*) override { calls.push_back("functions"); }
    void SwitchFullScreen() override { calls.push_back("fullscreen"); }
    void ShowNimraStatus() override { calls.push_back("nimra"); }
    void ShowLayoutDesigner(IZrMasterPage*, const std::string& user) override { calls.push_back("layout " + user); }
    void PostSwitchLanguage(const std::string& locale) override { calls.push_back("lang " + locale); }
    void RunTool(const std::string& p) override { calls.push_back(p); }
    std::vector<std::string> calls;
};

class NullCommandHost : public shell::IZrCommandManagerHost {
public:
    IBaseLog* GetAuditLog() override { return nullptr; }
    void SetMasterPageCommandState(TZrCommand*) override {}
    void ShowErrorMessage(const std::string&) override {}
    void ChangeIndex(TZrIndexAction, TZrCommand*) override {}
};

// Counts SetupConfig calls by type set.
class SetupCountingConfiguration : public TZrConfiguration {
public:
    SetupCountingConfiguration() : TZrConfiguration(nullptr) {}
    void SetupConfig(TZrConfigTypeSet s) override { sets.push_back(s); }
    std::vector<TZrConfigTypeSet> sets;
};

class SysCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        cfg.SetLocale("chs");
        ctx->configuration = ZrPtr<IZrConfiguration>(&cfg);
        ctx->commands = ZrPtr<IZrCommand>(&mgr);
        ctx->user = zrMake<FakeUser>("S7");
    }
    void TearDown() override { sys.UnRegisterCommands(ctx.get()); }

    NullCommandHost cmdHost;
    TZrCommandManager mgr{&cmdHost, {}};
    SetupCountingConfiguration cfg;
    ZrPtr<FakeContext> ctx = zrMake<FakeContext>();
    RecordingHost host;
    TZrSysCommandManager sys{&host};
};

TEST_F(SysCommandsTest, RegistersTheTableAndRunsEachThroughTheHost) {
    sys.RegisterCommands(ctx.get());
    ASSERT_EQ(mgr.GetCount(), 15);
    const char* names[] = {"EXIT",        "ABOUT",        "SERVERSINFO",    "FUNCTIONSINFO", "FULLSCREEN",
                           "NIMRASTATUS", "PROXYSETTING", "UPGRADESETTING", "STYLESETTING",  "LAYOUTSETTING",
                           "SWITCHLANG",  "EX",           "RUNWORD",        "RUNCALC",       "RUNNOTEPAD"};
    for (int i = 0; i < 15; ++i) {
        TZrCommand* c = mgr.GetCommand(i);
        EXPECT_EQ(c->CommandName(), names[i]);
        EXPECT_FALSE(c->IsCanPlayback());
    }
    EXPECT_FALSE(mgr.GetCommandByName("FUNCTIONSINFO")->IsShowInSmartInput());
    EXPECT_TRUE(mgr.GetCommandByName("NIMRASTATUS")->IsShowInSmartInput());
    EXPECT_EQ(mgr.GetCommandByID(121)->CommandAliases(), (TStringList{"RUNEXCEL", "EXCEL"}));
    EXPECT_EQ(mgr.GetCommandByID(101)->CommandDesc(), "退出应用程序");
    EXPECT_EQ(mgr.GetCommandByID(106)->FunctionID(), "F_BASE");
    EXPECT_EQ(mgr.GetCommandByID(115)->Caption(), "Switch To English");

    std::vector<int> closed;
    ctx->masterPages = {zrMake<FakeMasterPage>(&closed, 1), zrMake<FakeMasterPage>(&closed, 2)};
    mgr.AddHistory(1);
    mgr.AdjustCurrentHistory(1);
    for (std::uint32_t id : {101u, 102u, 500u, 501u, 106u, 512u, 111u, 112u, 113u, 114u, 115u, 121u, 122u, 123u, 124u})
        mgr.DoCommand(id, nullptr);
    EXPECT_EQ(closed, (std::vector<int>{2, 1}));
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"about", "servers", "functions", "fullscreen", "nimra", "layout u1", "lang ENU",
                                        "excel.exe", "winword.exe", "calc.exe", "notepad.exe"}));
    EXPECT_EQ(cfg.sets, (std::vector<TZrConfigTypeSet>{1, 2, 8}));
    EXPECT_EQ(mgr.CurrentHistory()->Count(), 0);  // no system command enters the history

    sys.UnRegisterCommands(ctx.get());
    EXPECT_EQ(mgr.GetCount(), 0);
    EXPECT_EQ(sys.Count(), 0u);
}

TEST_F(SysCommandsTest, PlovanUsersHaveNoAboutAndEnglishShowsTheChineseSwitch) {
    ctx->user = zrMake<FakeUser>("plovan");
    cfg.SetLocale("ENU");
    sys.RegisterCommands(ctx.get());
    EXPECT_EQ(mgr.GetCommandByName("ABOUT"), nullptr);
    EXPECT_EQ(mgr.GetCount(), 14);
    EXPECT_EQ(mgr.GetCommandByID(115)->Caption(), "切换到中文");
    mgr.DoCommand(115, nullptr);
    EXPECT_EQ(host.calls, std::vector<std::string>{"lang CHS"});
}

}  // namespace
