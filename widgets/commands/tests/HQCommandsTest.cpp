// The HQ command table: entries read from a COMMANDS.xml in a temporary
// installation, function keys bound through the context, and commands run on
// the quotes page's or the active pad's frame.

#include "widgets/commands/UHQCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "core/contracts/IAddIn.h"
#include "core/contracts/ZrExceptions.h"
#include "core/contracts/tests/ContractFakes.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"
#include "widgets/commands/HQCommandHosts.h"

namespace widgets::test {
namespace {

// The loading tests write an XML text to a temporary directory and let LoadHQCommandTable hand
// each new command to a callback that takes ownership, while key bindings are noted separately in
// Context::keys. The running tests build one command by hand and call Execute, which finds its
// frame through objects stored in the context's cache. Frame notes the sector at the moment of
// each call, so a test can tell whether it was cleared before the command ran. The cache, the
// active page and the command runner are shared through one Context, and a test sets them up
// before Execute.
struct Call {
    std::string name;
    std::vector<ZrVariant> params;
    std::string sectorAtCall;
};

class Frame : public IHQCommandFrame {
public:
    std::vector<Call> calls;
    // Starts non-empty so that clearing it is visible in sectorAtCall.
    std::string sector = "板块";
    bool DoHQCommand(const std::string& n, const std::vector<ZrVariant>& p) override {
        calls.push_back({n, p, sector});
        return true;
    }
    void SetCurrentSector(const std::string& s) override { sector = s; }
};

class Cache : public TZrRefCounted, public IZrCache {
public:
    std::map<std::string, ZrPtr<IZrUnknown>> objects;
    // A missing key gives null, which is how a test stands for a quotes page or pad that has not
    // been opened.
    ZrPtr<IZrUnknown> GetObject(const std::string& k) override {
        auto it = objects.find(k);
        return it == objects.end() ? nullptr : it->second;
    }
    void SetObject(const std::string& k, ZrPtr<IZrUnknown> v) override { objects[k] = std::move(v); }
    ZrPtr<IZrSecurity> GetSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSecurity> FindSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetSector(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetUserSectorRoot() override { return nullptr; }
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override { return nullptr; }
};

using ChildPage = zrfakes::ChildPage;

// An active page that does not implement IQuotesForm, so it cannot be taken for the quotes page.
class OtherPage : public TZrRefCounted, public ChildPage {};

class QuotesForm : public TZrRefCounted, public ChildPage, public IQuotesForm {
public:
    Frame frame;
    // Counts layout restores, which lets a test see that a later command does not restore again.
    int restored = 0;
    QuotesForm() { handle = 77; }
    // The frame is a member of the form, so the pointer is valid only while the form lives.
    IHQCommandFrame* GetFrame() override { return &frame; }
    ZrHandle GetFormHandle() override { return handle; }
    void RestoreLayout() override { ++restored; }
};

class PadWorkspace : public TZrRefCounted, public IPadWorkspace {
public:
    // Borrowed from the test; null means the pad has no active frame to run on.
    Frame* active = nullptr;
    IHQCommandFrame* GetActiveHQFrame() override { return active; }
};

using Pages = zrfakes::Pages;

// Runs command ids through `run`; the rest is not used here.
class Commands : public TZrRefCounted, public IZrCommand {
public:
    // A test puts its own reaction here, for example opening the quotes page when the command asks
    // for it.
    std::function<void(std::uint32_t)> run;
    TStringList prohibit;
    std::int32_t GetCount() override { return 0; }
    TZrCommand* GetCommand(std::int32_t) override { return nullptr; }
    TZrCommand* GetCommandByID(std::uint32_t) override { return nullptr; }
    TZrCommand* GetCommandByName(const std::string&) override { return nullptr; }
    void RegisterCommand(TZrCommand*) override {}
    void RemoveCommand(TZrCommand*) override {}
    void DoCommand(std::uint32_t id, TZrParamInfo*) override {
        // Calling an empty std::function throws, so a test that sets no reaction gets a command
        // that does nothing.
        if (run)
            run(id);
    }
    void DoCommand(const std::string&, TZrParamInfo*) override {}
    void DoNextCommand() override {}
    void DoPriorCommand() override {}
    void DoFirstCommand() override {}
    void DoLastCommand() override {}
    void DoHomeCommand() override {}
    TStringList& GetProhibitList() override { return prohibit; }
};

struct Key {
    std::uint8_t key;
    std::uint32_t id;
    TShiftState shift;
    // Lets whole vectors of bindings be compared, which checks their order and number too.
    bool operator==(const Key&) const = default;
};

class Context : public zrfakes::BasicContext<Cache, IZrSession, IZrUser, IZrConfiguration, Commands> {
public:
    std::vector<Key> keys;
    ZrPtr<Pages> pages = zrMake<Pages>();
    void SetSystemKeyCommand(std::uint8_t k, std::uint32_t id, TShiftState s) override { keys.push_back({k, id, s}); }
    ZrPtr<IZrPage> GetPages() override { return pages; }
};

class AddIn : public TZrRefCounted, public IZrAddIn {
public:
    ZrPtr<IZrContext> context;
    std::string GetDescription() override { return "HQ"; }
    ZrPtr<IZrContext> GetContext() override { return context; }
    void SetContext(IZrContext* v) override { context = v; }
    void RegisterCommands() override {}
    void UnRegisterCommands() override {}
    void RegisterAutoEvents() override {}
    void UnRegisterAutoEvents() override {}
};

struct HQCommandTable : ::testing::Test {
    using TZrParams = std::vector<std::string>;
    testkit::TempDir dir{"hqcmd"};
    ZrPtr<Context> ctx = zrMake<Context>();
    ZrPtr<AddIn> addIn = zrMake<AddIn>();
    // Owns the loaded commands; the loader hands them over as raw pointers.
    std::vector<std::unique_ptr<TZrHQConfigCommand>> loaded;

    // The cache, the command runner and the add-in's context are in place before a test body loads
    // or executes a command.
    void SetUp() override {
        ctx->cache = zrMake<Cache>();
        ctx->commands = zrMake<Commands>();
        addIn->context = ctx;
    }
    void load(std::string_view xml) {
        const auto path = dir.write("etc/HQ/COMMANDS.xml", xml);
        LoadHQCommandTable(
            path,
            [&](TZrHQConfigCommand* c, IZrAddIn* a) {
                EXPECT_EQ(a, addIn.get());
                // Takes ownership at once, so the commands are freed even when a later assertion
                // ends the test.
                loaded.emplace_back(c);
            },
            addIn.get());
    }
    // Searches by id, so the checks do not depend on the order of loading. An absent id throws and
    // fails the test instead of giving a reference to nothing.
    TZrHQConfigCommand& byId(std::uint32_t id) {
        for (auto& c : loaded)
            if (c->CommandID() == id)
                return *c;
        throw std::runtime_error("no command " + std::to_string(id));
    }
    // Sets the same fields the loader fills from XML, so Execute can be tested without a file. The
    // id, function and name are fixed because these tests look only at the HQ name, the switch and
    // the arguments.
    std::unique_ptr<TZrHQConfigCommand> command(const std::string& hq, bool switchToForm, TZrParams args = {}) {
        auto c = std::make_unique<TZrHQConfigCommand>(1, "F_BASE", "X", ctx);
        c->HQCommandName = hq;
        c->SwitchToHQForm = switchToForm;
        for (auto& a : args)
            c->Args.emplace_back(a);
        return c;
    }
};

TEST_F(HQCommandTable, ReadsEntriesOfEveryGroup) {
    load(R"(<?xml version="1.0" encoding="utf-8"?>
<commands>
  <group>
    <cmd id="3001" code="kline" displayname="K线图" name="HQCMD_TECHANALYZE" params="600000.SH, Minute,, x "
         description="图" aliases="kx,&quot;a b&quot;" iscanplayback="True" showinsmartinput="no"
         switchtohqform="TRUE"/>
    <!-- a comment is no entry -->
    <cmd code="noid"/>
    <cmd id="-1" code="skipped"/>
  </group>
  <group><cmd id="3002" code="F10" permission="f_info" name="HQCMD_F10"/></group>
  <group/>
</commands>)");
    // Two of four entries remain: the one without an id and the one with -1 are skipped without an
    // error. ASSERT stops here because byId needs both.
    ASSERT_EQ(loaded.size(), 2u);
    TZrHQConfigCommand& k = byId(3001);
    EXPECT_EQ(k.CommandName(), "KLINE");
    EXPECT_EQ(k.Caption(), "kline K线图");
    EXPECT_EQ(k.FunctionID(), "F_BASE");
    EXPECT_EQ(k.DispName, "K线图");
    EXPECT_EQ(k.CommandDesc(), "K线图");
    EXPECT_EQ(k.Desc, "图");
    EXPECT_EQ(k.HQCommandName, "HQCMD_TECHANALYZE");
    // Leading blanks are trimmed, trailing ones are kept and empty parts are dropped: "600000.SH,
    // Minute,, x " gives "600000.SH", "Minute" and "x ".
    EXPECT_EQ(k.Args, (std::vector<ZrVariant>{std::string("600000.SH"), std::string("Minute"), std::string("x ")}));
    // The quoted alias stays one item despite its blank. The code, as written and not upper-cased,
    // and the display name are appended after the listed aliases.
    EXPECT_EQ(k.CommandAliases(), (TStringList{"kx", "a b", "kline", "K线图"}));
    // The flags ignore case: "True" and "TRUE" both count as true. The second entry shows the
    // values when they are absent: no playback, shown in smart input, no switch.
    EXPECT_TRUE(k.IsCanPlayback());
    EXPECT_FALSE(k.IsShowInSmartInput());
    EXPECT_TRUE(k.SwitchToHQForm);

    TZrHQConfigCommand& f = byId(3002);
    EXPECT_EQ(f.FunctionID(), "F_INFO");
    EXPECT_TRUE(f.Args.empty());
    EXPECT_FALSE(f.IsCanPlayback());
    EXPECT_TRUE(f.IsShowInSmartInput());
    EXPECT_FALSE(f.SwitchToHQForm);
    // Without a display name an empty alias is still appended after the code.
    EXPECT_EQ(f.CommandAliases(), (TStringList{"F10", ""}));
    EXPECT_TRUE(ctx->keys.empty());
}

TEST_F(HQCommandTable, BindsFunctionKeysAsWritten) {
    load(R"(<c><g>
  <e id="1" shortkey="F5" shiftstate="ctrl,shift"/>
  <e id="2" shortkey="f5" shiftstate="ctrl"/>
  <e id="3" shortkey="F5" shiftstate="Ctrl"/>
  <e id="4" shortkey="F12"/>
  <e id="5" shortkey="F13"/>
  <e id="6" shortkey="F1" shiftstate="alt"/>
</g></c>)");
    EXPECT_EQ(loaded.size(), 6u);
    // Six commands load but only four bind a key, since "f5" and "F13" are not recognised. The
    // codes run on from 112 for F1, so F5 is 116 and F12 is 123. "ctrl,shift" combines to 5, while
    // "Ctrl" is not recognised and leaves 0, yet the key itself is still bound.
    EXPECT_EQ(ctx->keys, (std::vector<Key>{{116, 1, 5}, {116, 3, 0}, {123, 4, 0}, {112, 6, ssAlt}}));
}

// A table declared GB2312 and written in it (as a pushed or user-edited copy
// may be) reads its Chinese texts right.
TEST_F(HQCommandTable, ATableInGb2312ReadsItsChineseTexts) {
    // The literal is UTF-8 in the source, so it is converted to make the bytes agree with the
    // declared encoding.
    load(platform::text::utf8ToCp936(R"(<?xml version="1.0" encoding="GB2312"?>
<c><g><e id="3101" code="60" displayname="沪深A股" name="HQCMD_STOCKLIST" params="全部A股,报价"/></g></c>)"));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->HQCommandName, "HQCMD_STOCKLIST");
    ASSERT_EQ(loaded[0]->Args.size(), 2u);
    EXPECT_EQ(loaded[0]->Args[0], ZrVariant(std::string("全部A股")));
}

TEST_F(HQCommandTable, MissingOrMalformedFileMakesNothing) {
    LoadHQCommandTable(
        dir / "none.xml", [&](TZrHQConfigCommand* c, IZrAddIn*) { loaded.emplace_back(c); }, addIn.get());
    // The entry with id 1 comes before the mismatched tag, yet it is not made either: a file that
    // does not parse yields no commands at all.
    load("<c><g><e id=\"1\"></g>");
    EXPECT_TRUE(loaded.empty());
}

// The bad id comes second, after a valid entry with a key. Since neither a command nor a key may
// be left behind, all ids have to be converted before the first registration.
TEST_F(HQCommandTable, NonNumericIdIsAnErrorAndRegistersNothing) {
    EXPECT_THROW(load(R"(<c><g><e id="1" shortkey="F2"/><e id="12a"/></g></c>)"), EConvertError);
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(ctx->keys.empty());
}

TEST(HQCommandParts, SplitsParamsAndReadsKeys) {
    EXPECT_EQ(SplitHQCommandParams("600000.SH, Minute"), (std::vector<std::string>{"600000.SH", "Minute"}));
    // A part of blanks only trims to empty and is dropped, so the leading " ," and the doubled
    // comma add nothing, while "b c " keeps its inner and trailing blanks.
    EXPECT_EQ(SplitHQCommandParams(" ,a,,  b c ,"), (std::vector<std::string>{"a", "b c "}));
    EXPECT_TRUE(SplitHQCommandParams("").empty());
    EXPECT_EQ(HQShortKeyCode("F1"), 112);
    EXPECT_EQ(HQShortKeyCode("F9"), 120);
    EXPECT_EQ(HQShortKeyCode(" F9"), 0);
    EXPECT_EQ(HQShiftState("shift,alt,ctrl"), ssShift | ssAlt | ssCtrl);
    // Parts are not trimmed here: " ctrl" with its blank is not recognised, so only shift remains.
    EXPECT_EQ(HQShiftState("shift, ctrl"), ssShift);
}

TEST_F(HQCommandTable, PadRunClearsTheSectorBeforeTechAnalyze) {
    Frame padFrame;
    auto pad = zrMake<PadWorkspace>();
    pad->active = &padFrame;
    // Execute finds the pad through this cache key, so the workspace has to be stored before the
    // command runs.
    ctx->cache->SetObject(kPadWorkspaceKey, pad);
    TZrParamInfo pad_;
    pad_.SetParam("type", "FreePad");

    auto tech = command("HQCMD_TECHANALYZE", false, {"600000.SH"});
    tech->Execute(&pad_);
    ASSERT_EQ(padFrame.calls.size(), 1u);
    // The frame started with a sector, so the empty text shows that it was cleared before the call
    // and not after it.
    EXPECT_EQ(padFrame.calls[0].sectorAtCall, "");
    EXPECT_EQ(padFrame.calls[0].params, (std::vector<ZrVariant>{std::string("600000.SH")}));

    padFrame.sector = "S";
    command("HQCMD_F5", false)->Execute(&pad_);
    // HQCMD_F5 leaves the sector alone; the clearing belongs to HQCMD_TECHANALYZE.
    EXPECT_EQ(padFrame.calls.back().sectorAtCall, "S");

    TZrParamInfo other;
    // The type is compared with case. "freepad" is not a pad run, and with no quotes page and no
    // switch the command has nowhere to run.
    other.SetParam("type", "freepad");
    command("HQCMD_F5", false)->Execute(&other);
    pad->active = nullptr;
    command("HQCMD_F5", false)->Execute(&pad_);
    // Neither the lower-case type nor the pad without an active frame added a call to the two made
    // before.
    EXPECT_EQ(padFrame.calls.size(), 2u);
}

TEST_F(HQCommandTable, QuotesPageRuns) {
    // No quotes page and no switch: nothing runs.
    int opened = 0;
    ctx->commands->run = [&](std::uint32_t id) { opened += id == kOpenQuotesPageCommandID; };
    command("HQCMD_SWITCHCYCLE", false)->Execute(nullptr);
    EXPECT_EQ(opened, 0);

    // The switch opens the page through command 10000; once active it lays out.
    auto form = zrMake<QuotesForm>();
    // Plays the part of the open command: it stores the form in the cache and makes it active
    // before returning, so Execute can find the page as soon as the call ends.
    ctx->commands->run = [&](std::uint32_t id) {
        ++opened;
        ctx->cache->SetObject(kQuotesFormKey, form);
        ctx->pages->active = form;
        EXPECT_EQ(id, kOpenQuotesPageCommandID);
    };
    command("HQCMD_SWITCHCYCLE", true, {"WEEK"})->Execute(nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(form->restored, 1);
    ASSERT_EQ(form->frame.calls.size(), 1u);
    EXPECT_EQ(form->frame.calls[0].name, "HQCMD_SWITCHCYCLE");

    // Another page active, no switch: runs in the background.
    auto other = zrMake<OtherPage>();
    ctx->pages->active = other;
    command("HQCMD_TECHANALYZE", false, {"1"})->Execute(nullptr);
    // Both sides are compared as IZrChildPage pointers because, with several base classes, the
    // address of that base can differ from the address of the object.
    EXPECT_EQ(ctx->pages->active.get(), static_cast<IZrChildPage*>(other.get()));
    EXPECT_EQ(form->frame.calls.back().sectorAtCall, "");
    // A background run restores no layout, so the count stays at the one restore made when the
    // page was opened.
    EXPECT_EQ(form->restored, 1);

    // With the switch, the quotes page comes forward.
    command("HQCMD_SHOWMA", true, {"2"})->Execute(nullptr);
    EXPECT_EQ(ctx->pages->active.get(), static_cast<IZrChildPage*>(form.get()));
    EXPECT_EQ(form->frame.calls.back().name, "HQCMD_SHOWMA");
    // The form was already in the cache, so it is brought forward without running the open command
    // a second time.
    EXPECT_EQ(opened, 1);
}

// F5 is replaced here: coming from another page with the switch set, the frame receives
// HQCMD_TECHANALYZE with the context's current security and "Minute" instead of HQCMD_F5.
TEST_F(HQCommandTable, F5FromAnotherPageShowsTheMinuteChartOfTheCurrentSecurity) {
    auto form = zrMake<QuotesForm>();
    ctx->cache->SetObject(kQuotesFormKey, form);
    ctx->pages->active = zrMake<OtherPage>();
    ctx->current = "000001.SZ";
    command("HQCMD_F5", true)->Execute(nullptr);
    EXPECT_EQ(ctx->pages->active.get(), static_cast<IZrChildPage*>(form.get()));
    ASSERT_EQ(form->frame.calls.size(), 1u);
    EXPECT_EQ(form->frame.calls[0].name, "HQCMD_TECHANALYZE");
    EXPECT_EQ(form->frame.calls[0].params, (std::vector<ZrVariant>{std::string("000001.SZ"), std::string("Minute")}));
    // The current security is only read; bringing the quotes page forward must not change it.
    EXPECT_EQ(ctx->current, "000001.SZ");
}

}  // namespace
}  // namespace widgets::test
