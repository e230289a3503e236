// The bond add-in's commands and its page manager.
#include <gtest/gtest.h>

#include <memory>

#include <QWidget>

#include "bond/base/ui/tests/B1UiKit.h"
#include "bond/base/ui/uZrB1GlobalManager.h"
#include "bond/base/ui/uZrQ1108AddInBase.h"
#include "shell/uCommandManager.h"
#include "shell/uZrLoadStaticAddIns.h"
#include "testkit/Paths.h"
#include "widgets/commands/UHQCommands.h"

namespace {

using namespace bond::base::ui;
using bond::test::RecordingPage;

// The least a command manager needs from its host: no audit log, and state changes, errors and
// index changes are dropped, so the tests look at the manager and the pages instead.
class Host : public shell::IZrCommandManagerHost {
public:
    IBaseLog* GetAuditLog() override { return nullptr; }
    void SetMasterPageCommandState(TZrCommand*) override {}
    void ShowErrorMessage(const std::string&) override {}
    void ChangeIndex(TZrIndexAction, TZrCommand*) override {}
};

// Members are destroyed in reverse order: the master widget, the context reference and the command
// manager go before the host whose address the manager was given.
struct AddIn : ::testing::Test {
    testkit::TempDir dir{"bondaddin"};
    Host host;
    // Its owner frees the command manager; interface references do not count.
    std::unique_ptr<TZrCommandManager> commands;
    ZrPtr<bond::test::UiContext> context{new bond::test::UiContext};
    // Serves as the parent for pages once a test puts its address into the context's master
    // handle.
    QWidget masterPage;

    void SetUp() override {
        tools::Configure({dir / "inst", dir / "user"});
        commands = std::make_unique<TZrCommandManager>(&host, dir / "inst/etc/CommandCatalogs.xml");
        context->commandManager = ZrPtr<IZrCommand>(commands.get());
        // "F_BONDSITICO" is the function ID that command 3003 carries. The principal is given to
        // both the context and the manager before any command is registered.
        context->principal = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_BASE", "F_BONDSITICO"});
        commands->SetPrincipal(context->principal);
        CreateB1AddIn();
        // The add-in gets its context here, ahead of the tests that call RegisterCommands.
        GetB1AddIn()->SetContext(context.get());
    }
    void TearDown() override {
        // The fake page list lets go of the active page before it is freed.
        context->pages->active = nullptr;
        // Commands leave the manager while both it and the add-in still exist. The test for null
        // covers a test that has already freed the add-in.
        if (GetB1AddIn())
            GetB1AddIn()->UnRegisterCommands();
        FreeB1AddIn();
        // Page factories are registered outside the fixture and some capture a test's locals by
        // reference, so they must not survive into the next test.
        UnregisterB1Pages();
        tools::Configure({});
    }
};

TEST_F(AddIn, ThirtyThreeCommandsInOrderOnlyTwoInSmartInput) {
    GetB1AddIn()->RegisterCommands();
    const std::vector<TZrCommand*>& list = GetB1AddIn()->Commands();
    // A fatal check, because the loop below indexes ids by the list's positions.
    ASSERT_EQ(list.size(), 33u);
    // Registration order, not numeric order: 3351 comes first and 3310 last.
    const std::vector<std::uint32_t> ids = {3351, 3002, 3003, 3004, 3006, 3806, 3701, 3751, 3752, 3753, 3001,
                                            3005, 3007, 3010, 3008, 3009, 3801, 3804, 3803, 3807, 3304, 3305,
                                            3306, 3307, 3308, 3309, 3311, 3312, 3313, 3314, 3315, 3316, 3310};
    std::vector<std::uint32_t> smart;
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->CommandID(), ids[i]);
        EXPECT_EQ(list[i]->SourceAddinDescription(), "B1");
        // The sole alias is the description itself, so commands that share a description share an
        // alias too.
        EXPECT_EQ(list[i]->CommandAliases().size(), 1u);
        EXPECT_EQ(list[i]->CommandAliases()[0], list[i]->CommandDesc());
        if (list[i]->IsShowInSmartInput())
            smart.push_back(list[i]->CommandID());
        EXPECT_EQ(commands->GetCommandByID(ids[i]), list[i]);
    }
    // The collected IDs follow the registration order, hence 3351 before 3003.
    EXPECT_EQ(smart, (std::vector<std::uint32_t>{3351, 3003}));
    EXPECT_EQ(commands->GetCommandByName("marketinterestbrief")->CommandDesc(), "基准利率速览");
    EXPECT_EQ(commands->GetCommandByID(3003)->FunctionID(), "F_BONDSITICO");
    EXPECT_EQ(commands->GetCommandByID(3003)->CommandName(), "SITICO");
    // 3306 and 3313 have the same description, so only the ID tells these two apart.
    EXPECT_EQ(commands->GetCommandByID(3306)->CommandDesc(), "质押式回购分析");
    EXPECT_EQ(commands->GetCommandByID(3313)->CommandDesc(), "质押式回购分析");
    EXPECT_EQ(commands->GetCommandByID(3307)->CommandDesc(), "买断式回购分析-单券");
}

// The HQ command table the installation ships and the bond commands share
// the command manager: each command keeps its own id.
TEST_F(AddIn, TheShippedHQTableAndTheBondCommandsEachHoldTheirIds) {
    // Owns the table's commands, while the manager gets plain pointers to them.
    std::vector<std::unique_ptr<widgets::TZrHQConfigCommand>> hq;
    widgets::LoadHQCommandTable(
        testkit::sourceDir() / "etc/HQ/COMMANDS.xml",
        [&](widgets::TZrHQConfigCommand* ACommand, IZrAddIn*) {
            hq.emplace_back(ACommand);
            commands->RegisterCommand(ACommand);
        },
        GetB1AddIn());
    // Guards against a table that loads empty or nearly so, which would let the loops below pass
    // without checking much.
    ASSERT_GT(hq.size(), 30u);
    GetB1AddIn()->RegisterCommands();
    // Checked after both sets are registered, so a bond command that took over an HQ command's ID
    // shows up here; the next loop checks the other direction.
    for (const auto& c : hq)
        EXPECT_EQ(commands->GetCommandByID(c->CommandID()), c.get()) << c->CommandID() << " " << c->CommandName();
    for (TZrCommand* c : GetB1AddIn()->Commands())
        EXPECT_EQ(commands->GetCommandByID(c->CommandID()), c) << c->CommandID() << " " << c->CommandName();
    // The function keys moved to 3170 and on.
    EXPECT_EQ(commands->GetCommandByID(3173)->CommandName(), "F5");
    // The vector frees these commands when the test body ends, before TearDown runs, so the
    // manager must drop its pointers first.
    for (const auto& c : hq)
        commands->RemoveCommand(c.get());
}

TEST_F(AddIn, APageIsMadeOnceAndShownAgain) {
    int made = 0;
    // The factory counts its calls, which lets the test tell a reused page from a second one.
    RegisterB1Page(3001, [&](QWidget* AHost, IZrContext*, std::uint32_t) {
        ++made;
        return new RecordingPage(AHost);
    });
    GetB1AddIn()->RegisterCommands();
    // Set before the first command, since the page's parent is taken when the page is made.
    context->masterHandle = reinterpret_cast<ZrHandle>(&masterPage);
    commands->DoCommand("IBQ", nullptr);
    // The test never creates the manager itself; running the command has to bring it into being.
    TZrB1GlobalManager* manager = TZrB1GlobalManager::Instance();
    ASSERT_TRUE(manager);
    // The static cast relies on the factory above having made this page.
    auto* page = static_cast<RecordingPage*>(manager->Page(3001));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->parentWidget(), &masterPage);
    EXPECT_TRUE(page->commands.empty());  // a new page gets no DoCommand
    commands->DoCommand("IBQ", nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(manager->Page(3001), page);
    // One entry after two runs: the first run made the page, the second passed it the command.
    EXPECT_EQ(page->commands, (std::vector<std::uint32_t>{3001}));
    EXPECT_EQ(context->pages->activated.size(), 1u);  // already active the second time
    // An ID no module registered shows nothing.
    EXPECT_EQ(manager->ShowModuleForm(3002, nullptr), nullptr);
}

TEST_F(AddIn, NotActivePageKeepsTheActivePageInFront) {
    RegisterB1Page(3804, [](QWidget* AHost, IZrContext*, std::uint32_t) { return new RecordingPage(AHost); });
    // The manager is driven directly here, without registering commands, so the parameters reach
    // ShowModuleForm just as written.
    TZrB1GlobalManager& manager = TZrB1GlobalManager::InitInstance(context.get());
    TZrParamInfo params;
    // What counts is that the value is not empty; the last step repeats the call with an empty
    // one.
    params.SetParam("NotActivePage", "BL");
    auto* page = static_cast<RecordingPage*>(manager.ShowModuleForm(3804, &params));
    ASSERT_TRUE(page);
    EXPECT_TRUE(context->pages->activated.empty());
    // An existing page still gets the command.
    manager.ShowModuleForm(3804, &params);
    EXPECT_TRUE(context->pages->activated.empty());
    EXPECT_EQ(page->commands, (std::vector<std::uint32_t>{3804}));
    // An empty value activates.
    params.SetParam("NotActivePage", "");
    manager.ShowModuleForm(3804, &params);
    ASSERT_EQ(context->pages->activated.size(), 1u);
}

// Two IDs lead to one object, so freeing the pages ID by ID would delete it twice. The counter
// given to the page and the QPointer, which turns null when its object is deleted, together show a
// single deletion.
TEST_F(AddIn, OnePageUnderSeveralCommandsIsFreedOnce) {
    int freed = 0;
    QPointer<RecordingPage> shared;
    // The calculators' page: one object, handed every command it serves.
    const TZrB1PageFactory calculators = [&](QWidget* AHost, IZrContext*, std::uint32_t AID) {
        // The second ID finds the page already made and returns the same pointer.
        if (!shared)
            shared = new RecordingPage(AHost, &freed);
        // The factory passes the ID on itself, because the manager sends no command to a page it
        // has just obtained. That gives one entry per command: 3304, then 3305.
        shared->DoCommand(AID);
        return shared.data();
    };
    RegisterB1Page(3304, calculators);
    RegisterB1Page(3305, calculators);
    GetB1AddIn()->RegisterCommands();
    commands->DoCommand("BC1", nullptr);
    commands->DoCommand("BC2", nullptr);
    TZrB1GlobalManager* manager = TZrB1GlobalManager::Instance();
    ASSERT_EQ(manager->Page(3304), manager->Page(3305));
    EXPECT_EQ(shared->commands, (std::vector<std::uint32_t>{3304, 3305}));
    // The page list must let go of the page before the manager frees it, as in TearDown, which
    // comes too late for this explicit call.
    context->pages->active = nullptr;
    TZrB1GlobalManager::FreeInstance();
    EXPECT_EQ(freed, 1);
    EXPECT_FALSE(shared);
}

// Runs without the fixture: the add-in is created and freed through the registered procedures
// alone.
TEST(AddInStartup, TheAddInJoinsTheCompiledInAddIns) {
    registerStartupBond();
    const shell::TZrCompiledInProcs* procs = shell::CompiledInAddIns().Find("Q1108.DLL");
    ASSERT_TRUE(procs);
    procs->Create();
    // Creating twice must be harmless: one Finalize below is enough to leave no add-in.
    procs->Create();
    ASSERT_TRUE(procs->GetAddIn());
    EXPECT_EQ(procs->GetAddIn()->GetDescription(), "B1");
    // Both routes must lead to the same object, not merely to add-ins with equal descriptions.
    EXPECT_EQ(procs->GetAddIn().get(), GetB1AddInIntf().get());
    procs->Finalize();
    EXPECT_FALSE(GetB1AddIn());
    // The registry is shared beyond this test, so its entries are removed for whatever runs next.
    shell::CompiledInAddIns().Clear();
}

}  // namespace
