/*
 * Tests the global command entry, which passes named commands to the active quotes frame, and the
 * interface through which outside callers create, drive and free frames of their own.
 * THQGlobalCommand looks up the pad and the quotes page in the context's cache, so the tests place
 * doubles there under the keys it reads. THQ3rdInvoke gets its factory from a lambda and reports
 * to a logging window double. Records can outlive their frames, and much of the checking concerns
 * calls made with such records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/addin/tests/ShellDouble.h"
#include "quotes/addin/adapter/UHQGlobalCommand.h"
#include "quotes/addin/adapter/UHQNetAdapter.h"
#include "quotes/addin/adapter/uHQ3rdInvoke.h"
#include "testkit/TempDir.h"
#include "widgets/commands/HQCommandHosts.h"
#include "widgets/pageframe/UGraphicsFrameFactory.h"

namespace quotes::addin::test {
namespace {

// Logs each command as its name and parameter count, so one code passed along reads
// "HQCMD_TECHANALYZE/1". The parameter values are not kept.
class CommandFrame final : public widgets::IHQCommandFrame {
public:
    bool DoHQCommand(const std::string& AName, const std::vector<ZrVariant>& AParams) override {
        ran.push_back(AName + "/" + std::to_string(AParams.size()));
        return true;
    }
    void SetCurrentSector(const std::string&) override {}
    std::vector<std::string> ran;
};

class Pad final : public TZrRefCounted, public widgets::IPadWorkspace {
public:
    widgets::IHQCommandFrame* GetActiveHQFrame() override { return frame; }
    // Not owned. Null stands for a pad without an active form, which the tests tell apart from
    // having no pad in the cache.
    widgets::IHQCommandFrame* frame = nullptr;
};

class QuotesForm final : public TZrRefCounted, public widgets::IQuotesForm {
public:
    widgets::IHQCommandFrame* GetFrame() override { return frame; }
    ZrHandle GetFormHandle() override { return 0; }
    void RestoreLayout() override {}
    widgets::IHQCommandFrame* frame = nullptr;
};

// Counts its runs and makes no form. IsHQFormCreated therefore turns true in the test when a form
// is put in the cache, not because this command ran.
class OpensQuotesPage final : public TZrCommand {
public:
    explicit OpensQuotesPage(int& ARuns) : TZrCommand(kCreateHQFormCommand, "HQCommand", "F_BASE"), runs(ARuns) {}
    void Execute(TZrParamInfo*) override { ++runs; }
    int& runs;
};

class GlobalCommandTest : public ::testing::Test {
protected:
    shelldouble::Context context;
    ZrPtr<THQGlobalCommand> command = zrMake<THQGlobalCommand>(ZrPtr<IZrContext>(&context));
    // Bound to the object in command, so it must stay declared after it: members are initialised
    // in the order of declaration.
    IHQGlobalCommand& intf = *command;
};

TEST_F(GlobalCommandTest, CommandsGoToTheActiveFormsFrameAndNowhereWithoutOne) {
    CommandFrame frame;
    ZrPtr<Pad> pad = zrMake<Pad>();
    intf.DoHQCommand("HQCMD_TECHANALYZE", {std::string("600000.SH")});  // no pad at all
    // The cast picks the IPadWorkspace base of Pad, so the IZrUnknown pointer stored in the cache
    // is the one reached through that interface.
    context.cache->SetObject(widgets::kPadWorkspaceKey,
                             ZrPtr<IZrUnknown>(static_cast<widgets::IPadWorkspace*>(pad.get())));
    intf.DoHQCommand("HQCMD_TECHANALYZE", {std::string("600000.SH")});  // no active form
    EXPECT_TRUE(frame.ran.empty());
    pad->frame = &frame;
    intf.DoHQCommand("HQCMD_TECHANALYZE", {std::string("600000.SH")});
    EXPECT_EQ(frame.ran, std::vector<std::string>{"HQCMD_TECHANALYZE/1"});
}

TEST_F(GlobalCommandTest, TheQuotesPageIsMadeByItsCommandAndFoundInTheCache) {
    int runs = 0;
    // Matches the right named in the command's constructor and is granted before CreateHQForm is
    // called.
    context.principal->rights = {"F_BASE"};
    OpensQuotesPage open(runs);
    context.commands.RegisterCommand(&open);
    EXPECT_FALSE(intf.IsHQFormCreated());
    EXPECT_TRUE(intf.CreateHQForm());
    EXPECT_EQ(runs, 1);
    ZrPtr<QuotesForm> form = zrMake<QuotesForm>();
    context.cache->SetObject(widgets::kQuotesFormKey,
                             ZrPtr<IZrUnknown>(static_cast<widgets::IQuotesForm*>(form.get())));
    EXPECT_TRUE(intf.IsHQFormCreated());
    // The command is a local, while the context belongs to the fixture and lives longer. Left
    // registered, it would leave a dangling pointer behind.
    context.commands.RemoveCommand(&open);
}

TEST_F(GlobalCommandTest, CurrentCodeFallsBackToTheContextsAndOtherNamesGiveNothing) {
    context.code = "000001.SZ";
    EXPECT_EQ(intf.GetHQInfo(kHQInfoCurrentCode, {}), ZrVariant(std::string("000001.SZ")));
    // A quotes page whose frame shows no page yet.
    ZrPtr<QuotesForm> form = zrMake<QuotesForm>();
    widgets::TGraphicsFrameEx frame;
    form->frame = &frame;
    context.cache->SetObject(widgets::kQuotesFormKey,
                             ZrPtr<IZrUnknown>(static_cast<widgets::IQuotesForm*>(form.get())));
    EXPECT_EQ(intf.GetHQInfo(kHQInfoCurrentCode, {}), ZrVariant(std::string("000001.SZ")));
    // An unknown name yields an empty variant, not the current code, even though the context has
    // one.
    EXPECT_EQ(intf.GetHQInfo("HQINFO_OTHER", {}), ZrVariant());
}

// The windows of the frames handed out, as a log.
class Windows final : public IHQFrameWindows {
public:
    void Attach(widgets::TGraphicsFrameEx&, void* AParent) override {
        // Notes just whether a parent was passed and never reads through the pointer, so a test
        // may pass the address of any object.
        log.push_back(std::string("attach:") + (AParent ? "parent" : "none"));
    }
    void Detach(widgets::TGraphicsFrameEx&) override { log.push_back("detach"); }
    void SetProp(widgets::TGraphicsFrameEx&, HQFrameProp AProp, const ZrVariant&) override {
        log.push_back("set:" + std::to_string(static_cast<int>(AProp)));
    }
    ZrVariant GetProp(widgets::TGraphicsFrameEx&, HQFrameProp AProp) override {
        // Answers ten times the property's number, which ties the answer to the property asked
        // for: poHeight is 6 and gives 60.
        return std::int64_t{static_cast<int>(AProp) * 10};
    }
    std::vector<std::string> log;
};

class ThirdInvokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("etc/HQ/placeholder.txt", "");
        factory = std::make_unique<widgets::TGraphicsFrameFactory>(dir.path() / "etc", dir.path() / "user");
        // The lambda asks the member at each call. After factory.reset() it returns null, where a
        // stored pointer would still hold the old address.
        invoke = zrMake<THQ3rdInvoke>(
            ZrPtr<IZrContext>(&context), [this] { return factory.get(); }, windows);
    }
    void TearDown() override {
        invoke = nullptr;
        factory.reset();
    }
    TCFreePadInfo Info() const { return {u"ZelmDefault", u"ViewMain", u"PageMain", u"FP0001", u"7"}; }

    testkit::TempDir dir;
    shelldouble::Context context;
    std::unique_ptr<widgets::TGraphicsFrameFactory> factory;
    std::shared_ptr<Windows> windows = std::make_shared<Windows>();
    ZrPtr<THQ3rdInvoke> invoke;
};

TEST_F(ThirdInvokeTest, AFrameIsMadeDrivenAndFreedOnce) {
    int parent = 0;
    THQFrameData data = invoke->CreateFrame(&parent, Info());
    ASSERT_NE(data.pData, nullptr);
    ASSERT_TRUE(data.pDataIntf);
    EXPECT_EQ(factory->Frames().size(), 1u);
    EXPECT_EQ(windows->log, std::vector<std::string>{"attach:parent"});
    EXPECT_EQ(data.pData->FInfo.FrameName, "FP0001");
    EXPECT_EQ(data.pData->FInfo.GUID, "7");

    // Its own command entry: bound to the frame, no quotes page made.
    ZrPtr<IHQGlobalCommand> cmd;
    invoke->GetCommandIntf(data, cmd);
    ASSERT_EQ(cmd.get(), data.pDataIntf.get());
    EXPECT_TRUE(cmd->IsHQFormCreated());
    EXPECT_FALSE(cmd->CreateHQForm());
    EXPECT_EQ(cmd->GetHQInfo(kHQInfoCurrentCode, {}), ZrVariant(std::string()));

    // This write must stop before it reaches the windows. The log checked further down holds one
    // set entry, "set:5", and that comes from the width.
    invoke->SetProp(data, HQFrameProp::poHandle, std::int64_t{5});  // the handle is the window's own
    invoke->SetProp(data, HQFrameProp::poWidth, std::int64_t{300});
    EXPECT_EQ(invoke->GetProp(data, HQFrameProp::poHeight), ZrVariant(std::int64_t{60}));

    // FreeFrame clears the record it is given, while this copy keeps the old frame address and a
    // reference to the command. That makes it the stale record used below.
    const THQFrameData copy = data;
    invoke->FreeFrame(data);
    EXPECT_EQ(data.pData, nullptr);
    EXPECT_FALSE(data.pDataIntf);
    EXPECT_TRUE(factory->Frames().empty());
    invoke->FreeFrame(data);  // nothing left to free
    THQFrameData stale = copy;
    invoke->FreeFrame(stale);  // a copy of the freed record frees nothing
    EXPECT_EQ(windows->log, (std::vector<std::string>{"attach:parent", "set:5", "detach"}));
    // The caller's command outlives the frame and forgets it.
    EXPECT_FALSE(cmd->IsHQFormCreated());
    // The command has lost its frame by now, so this call must return without reaching for it.
    cmd->DoHQCommand("HQCMD_TECHANALYZE", {});

    // A record without a frame: nothing is done, nothing answered.
    THQFrameData none;
    invoke->SetProp(none, HQFrameProp::poWidth, std::int64_t{1});
    EXPECT_EQ(invoke->GetProp(none, HQFrameProp::poWidth), ZrVariant());
    // cmd still holds the first frame's command here, so the call has to reset it and not merely
    // leave it alone.
    invoke->GetCommandIntf(none, cmd);
    EXPECT_FALSE(cmd);
}

// The quotes add-in may free its frames at its own end before a caller
// frees the record it was handed (the bond pages at the program's exit).
TEST_F(ThirdInvokeTest, ARecordWhoseFrameItsFactoryFreedTouchesNothing) {
    THQFrameData data = invoke->CreateFrame(nullptr, Info());
    ASSERT_NE(data.pData, nullptr);
    // Frees the frame behind the record's back: data.pData keeps its old address. The calls below
    // must find out from the factory that the frame is gone before they touch it, and the log
    // shows neither a set nor a detach.
    factory->FreeFrame(data.pData);
    ASSERT_TRUE(factory->Frames().empty());
    invoke->SetProp(data, HQFrameProp::poWidth, std::int64_t{300});
    EXPECT_EQ(invoke->GetProp(data, HQFrameProp::poWidth), ZrVariant());
    invoke->FreeFrame(data);
    EXPECT_EQ(data.pData, nullptr);
    EXPECT_EQ(windows->log, std::vector<std::string>{"attach:none"});

    // Nor once the factory itself has gone.
    THQFrameData other = invoke->CreateFrame(nullptr, Info());
    ASSERT_NE(other.pData, nullptr);
    // Destroys the factory with a frame still recorded in other. FreeFrame now gets a null factory
    // and must leave the frame address alone.
    factory.reset();
    invoke->FreeFrame(other);
    EXPECT_EQ(windows->log, (std::vector<std::string>{"attach:none", "attach:none"}));
}

TEST_F(ThirdInvokeTest, ABadDescriptionMakesNoFrame) {
    TCFreePadInfo info = Info();
    // A view name of ".." is refused before a window is attached, as the empty log shows, and the
    // caller gets an empty record.
    info.ViewName = u"..";
    const THQFrameData data = invoke->CreateFrame(nullptr, info);
    EXPECT_EQ(data.pData, nullptr);
    EXPECT_FALSE(data.pDataIntf);
    EXPECT_TRUE(windows->log.empty());
}

// Frames the factory makes get the request adapter; a hook set before
// still runs.
TEST_F(ThirdInvokeTest, FactoryFramesMakeTheRealAdapter) {
    int earlier = 0;
    // Set before InstallNetAdapterFactory, which has to chain to this hook rather than replace it.
    // The count of 1 shows that it ran once for the new frame.
    factory->OnFrameCreated = [&](::widgets::TGraphicsFrameEx&) { ++earlier; };
    InstallNetAdapterFactory(*factory, TNetAdapterServices{});
    THQFrameData data = invoke->CreateFrame(nullptr, Info());
    ASSERT_NE(data.pData, nullptr);
    EXPECT_EQ(earlier, 1);
    // The cast yields null for any other adapter type, so the check below proves that the
    // installed factory made a THQNetAdapter.
    auto* adapter = dynamic_cast<THQNetAdapter*>(data.pData->CreateHQNetAdapter());
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(data.pData->GetNetAdapter(), adapter);
    EXPECT_NE(adapter->HttpTimerID(), 0u);
    invoke->FreeFrame(data);
}

}  // namespace
}  // namespace quotes::addin::test
