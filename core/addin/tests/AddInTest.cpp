/*
 * Exercises the add-in lifecycle in two ways: through a real shared library reached by its
 * exports, and in process with small subclasses. Commands and events flow from the add-in into the
 * shell double, whose counts, codes and error texts are then checked. The message box and the
 * global add-in are process-wide state, so the tests that set them clear them again before they
 * end. Probe commands write their id to a vector when destroyed, which makes the order of freeing
 * visible.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/addin/ZrAddInBase.h"
#include "core/addin/tests/ShellDouble.h"
#include "core/contracts/IAddIn.h"
#include "platform/dynlib/DynLib.h"

namespace {

// Takes the folder of the running executable from /proc, so the library is looked for beside the
// test whatever the working directory is.
std::filesystem::path testsFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

using shelldouble::Context;

// The host's side of loading an add-in library, as the shell's add-in
// manager does it.
TEST(AddInLibrary, HostLoadsRegistersRunsAndFinalizes) {
    Context ctx;
    ctx.principal->rights = {"F_SETCODE"};
    auto lib = std::make_unique<platform::DynLib>("libcore_test_addin.so", testsFolder());
    auto getAddIn = reinterpret_cast<TZrGetAddInProc>(lib->symbol(kGetAddInExport));

    // Before the library made its add-in object, GetAddIn gives null.
    ZrPtr<IZrAddIn> addin;
    getAddIn(addin.put());
    EXPECT_FALSE(addin);

    reinterpret_cast<void (*)()>(lib->symbol("TestAddInCreate"))();
    getAddIn(addin.put());
    ASSERT_TRUE(addin);
    EXPECT_EQ(addin->GetDescription(), "TestAddIn");

    addin->SetContext(&ctx);
    addin->RegisterCommands();
    addin->RegisterAutoEvents();
    EXPECT_EQ(addin->GetContext().get(), static_cast<IZrContext*>(&ctx));

    ASSERT_EQ(ctx.commands.GetCount(), 2);
    TZrCommand* cmd = ctx.commands.GetCommandByName("SetCode");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->SourceAddinDescription(), "TestAddIn");
    // The library passes "f_setcode"; the command gives it back in upper case, the form in which
    // the principal's right is listed above.
    EXPECT_EQ(cmd->FunctionID(), "F_SETCODE");
    // The manager prepared the alias's pinyin at registration.
    ASSERT_EQ(cmd->CommandAliasesPY().size(), 1u);
    // The alias 设置代码 reads she zhi dai ma, and the first letters make szdm.
    EXPECT_EQ(cmd->CommandAliasesPY()[0], "szdm");
    EXPECT_EQ(ctx.events.GetCount(), 1);

    TZrParamInfo params;
    params.SetParam("CODE", "600000.SH");
    // SetCode hands CODE on to the context, so a changed ctx.code shows that Execute ran.
    ctx.commands.DoCommand(2001u, &params);
    EXPECT_EQ(ctx.code, "600000.SH");

    // A command's own exception of the family reaches the error box.
    ctx.commands.DoCommand(std::string("FAIL"), nullptr);
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_EQ(ctx.errors[0], "no data");

    // Without the right the command is refused with the system's text.
    ctx.principal->rights.clear();
    // Emptied first, so that a run despite the refusal would show as a code set again.
    ctx.code.clear();
    ctx.commands.DoCommand(2001u, &params);
    EXPECT_EQ(ctx.code, "");
    ASSERT_EQ(ctx.errors.size(), 2u);
    EXPECT_EQ(ctx.errors[1], "对不起，您没有访问此模块的权限！");

    // Exit: events, then commands, then the finalization export.
    addin->UnRegisterAutoEvents();
    addin->UnRegisterCommands();
    EXPECT_EQ(ctx.events.GetCount(), 0);
    EXPECT_EQ(ctx.commands.GetCount(), 0);
    auto fin = reinterpret_cast<TZrAddinFinalizationProc>(lib->findSymbol(kAddinFinalizationExport));
    ASSERT_NE(fin, nullptr);
    // Finalization clears the library's global reference; the object lives on through the one held
    // in addin.
    fin();
    EXPECT_EQ(reinterpret_cast<int (*)()>(lib->symbol("TestAddInFinalizedCount"))(), 1);
    // The object's destructor is code inside the library, so the last reference must go before the
    // library is unloaded.
    addin = nullptr;
    lib.reset();
}

TEST(AddInLibrary, ALibraryWithoutGetAddInIsRefused) {
    // The shell unloads a library that lacks the export; its error names it.
    platform::DynLib lib("libcore_test_addin.so", testsFolder());
    // findSymbol answers a missing name with null, while symbol throws an error that carries the
    // name.
    EXPECT_EQ(lib.findSymbol("GetAddInX"), nullptr);
    try {
        lib.symbol("GetAddInX");
        FAIL();
    } catch (const platform::DynLibError& e) {
        EXPECT_STREQ(e.what(), "cant find func address: \"GetAddInX\"");
    }
}

// --- the add-in base in-process --------------------------------------------

struct Probe : TZrCommand {
    Probe(std::uint32_t id, std::vector<int>& freed) : TZrCommand(id, "P" + std::to_string(id), ""), freed(freed) {}
    ~Probe() override { freed.push_back(static_cast<int>(CommandID())); }
    void Execute(TZrParamInfo*) override {}
    // Refers to the test's own vector, which must outlive the probe because the destructor writes
    // to it.
    std::vector<int>& freed;
};

// A command manager whose removal of one command raises.
struct ThrowingRemove : shelldouble::Commands {
    using Commands::Commands;
    // Zero matches none of the probes' ids, so it switches the failure off.
    std::uint32_t failId = 0;
    void RemoveCommand(TZrCommand* c) override {
        // Throws before the base removal, so the command also stays registered with the manager.
        if (c->CommandID() == failId)
            throw std::runtime_error("locked");
        Commands::RemoveCommand(c);
    }
};

struct ProbeAddIn : TZrUserAddInBase {
    ProbeAddIn() : TZrUserAddInBase("Probe") {}
    void RegisterCommands() override {}
    void RegisterAutoEvents() override {}
};

struct ContextWithThrowing : Context {
    ThrowingRemove throwing{*this};
    // Replaces the manager the add-in sees; the inherited one stays empty.
    ZrPtr<IZrCommand> GetCommands() override { return &throwing; }
};

TEST(AddInBase, UnRegisterCommandsLastFirstAndSurvivesAFaultyOne) {
    ContextWithThrowing ctx;
    std::vector<int> freed;
    auto addin = zrMake<ProbeAddIn>();
    addin->SetContext(&ctx);
    addin->AddCommand(new Probe(1, freed));
    addin->AddCommand(new Probe(2, freed));
    addin->AddCommand(new Probe(3, freed));
    addin->AddCommand(nullptr);
    EXPECT_EQ(addin->Commands().size(), 3u);

    // Removal runs 3, 2, 1: 3 and 1 are freed while 2 throws and stays, so the second call finds
    // only 2.
    ctx.throwing.failId = 2;
    addin->UnRegisterCommands();
    EXPECT_EQ(freed, (std::vector<int>{3, 1}));
    ASSERT_EQ(addin->Commands().size(), 1u);
    EXPECT_EQ(addin->Commands()[0]->CommandID(), 2u);

    ctx.throwing.failId = 0;
    addin->UnRegisterCommands();
    EXPECT_EQ(freed, (std::vector<int>{3, 1, 2}));
}

TEST(AddInBase, KeepsACommandTheManagerRefusedAndFreesItLater) {
    Context ctx;
    std::vector<int> freed;
    auto addin = zrMake<ProbeAddIn>();
    addin->SetContext(&ctx);
    addin->AddCommand(new Probe(7, freed));
    addin->AddCommand(new Probe(7, freed));  // an id already held
    EXPECT_EQ(ctx.commands.GetCount(), 1);
    EXPECT_EQ(addin->Commands().size(), 2u);
    // The manager removes by pointer, so taking back the refused duplicate leaves the first probe
    // registered until its own turn, and the add-in frees both.
    addin->UnRegisterCommands();
    EXPECT_EQ(freed.size(), 2u);
}

TEST(AddInBase, ContextAndExceptionRouting) {
    auto addin = zrMake<ProbeAddIn>();
    std::vector<std::string> shown;
    ZrModuleApplication::SetPlainMessageBox([&](const std::string& s) { shown.push_back(s); });
    // Set beforehand to show that a null context leaves the handle as it was.
    ZrModuleApplication::SetHandle(17);
    addin->SetContext(nullptr);
    EXPECT_FALSE(addin->GetContext());
    EXPECT_EQ(ZrModuleApplication::Handle(), 17);

    // Without a context: the plain message box.
    ZrModuleApplication::HandleException(nullptr, std::runtime_error("boom"));
    EXPECT_EQ(shown, (std::vector<std::string>{"boom"}));

    Context ctx;
    addin->SetContext(&ctx);
    EXPECT_EQ(ZrModuleApplication::Handle(), ctx.appHandle);
    ZrModuleApplication::HandleException(nullptr, std::runtime_error("bang"));
    EXPECT_EQ(ctx.errors, (std::vector<std::string>{"bang"}));
    // ctx is declared after addin and is destroyed first, so the add-in has to let go of it here.
    addin->SetContext(nullptr);
    // The function set above refers to the local vector, so it must be gone before the test
    // returns.
    ZrModuleApplication::SetPlainMessageBox(nullptr);
}

TEST(AddInBase, GetAddInHandsOutACountedReferenceOrNull) {
    GlobalAddIn() = nullptr;
    // A non-null start value proves that the call writes null instead of leaving the argument
    // untouched.
    IZrAddIn* out = reinterpret_cast<IZrAddIn*>(1);
    ZrGetAddIn(&out);
    EXPECT_EQ(out, nullptr);

    GlobalAddIn() = zrMake<ProbeAddIn>();
    EXPECT_EQ(GlobalAddIn()->RefCount(), 1);
    ZrPtr<IZrAddIn> held;
    ZrGetAddIn(held.put());
    ASSERT_TRUE(held);
    // One reference belongs to the global and one to held; clearing the global therefore leaves
    // the object usable.
    EXPECT_EQ(GlobalAddIn()->RefCount(), 2);
    GlobalAddIn() = nullptr;
    EXPECT_EQ(held->GetDescription(), "Probe");
}

}  // namespace
