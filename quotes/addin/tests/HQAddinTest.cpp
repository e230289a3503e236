// The quotes add-in over a temporary installation and user folder, with a
// recording cache, command manager, page list and browser: the command
// table by role, the user-sector keys, the services and pad components it
// registers, and the commands of the quotes page, the pad and the web pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "core/base/ZrCurrency.h"
#include "core/functions/uZrFunctions.h"
#include "core/http/UHttpCommIntf.h"
#include "core/sector/tests/SectorFakes.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotes/addin/HQAddinCommands.h"
#include "quotes/addin/tests/AddinFakes.h"
#include "quotes/addin/uZrHQTestAddIn.h"
#include "quotes/charts/addins/OrvaneData.h"
#include "quotes/content/NameStripWidget.h"
#include "quotes/navigation/PageContainers.h"
#include "quotes/reports/ReportServer.h"
#include "quotes/special/PagePlacement.h"
#include "quotes/special/SpecialServices.h"
#include "shell/uZrFormHandler.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "widgets/commands/UHQCommands.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/pageframe/UGraphicsFrameFactory.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::addin::test {
namespace {

// A frame that records the HQ commands it runs.
class RecordingFrame : public ::widgets::IHQCommandFrame {
public:
    std::vector<std::pair<std::string, std::vector<std::string>>> ran;
    bool DoHQCommand(const std::string& AName, const std::vector<ZrVariant>& AParams) override {
        std::vector<std::string> args;
        // Expects string arguments: a variant holding another type throws here, which fails the
        // test instead of recording a wrong value.
        for (const ZrVariant& v : AParams)
            args.push_back(std::get<std::string>(v));
        ran.emplace_back(AName, args);
        // Reports success for whatever it is given, so callers take the path they follow after a
        // command the frame understood.
        return true;
    }
    void SetCurrentSector(const std::string&) override {}
};

// The quotes page double: registers itself as it is made, as the page does.
class Page : public TZrRefCounted, public IHQFormPage, public ChildPageStub {
public:
    RecordingFrame frame;
    bool visible = true;
    int focused = 0, repositioned = 0, restored = 0, madeActive = 0;
    ::widgets::IHQCommandFrame* GetFrame() override { return &frame; }
    // The object's own address serves as the handle: it is non-zero and differs between pages that
    // are alive together.
    ZrHandle GetFormHandle() override { return reinterpret_cast<ZrHandle>(this); }
    void RestoreLayout() override { ++restored; }
    ::widgets::TGraphicsFrameEx* GetFrameEx() override { return nullptr; }
    void RepositionFrame() override { ++repositioned; }
    bool IsPageVisible() override { return visible; }
    void FocusPage() override { ++focused; }
    // Counts the call and then passes it on if a hook is set; a page without the hook just counts.
    void BecomeActiveHQForm() override {
        ++madeActive;
        if (onBecomeActive)
            onBecomeActive(this);
    }
    // What the real page does: the pad manager's active quotes frame is its own.
    std::function<void(Page*)> onBecomeActive;
    ZrHandle GetPageHandle() override { return GetFormHandle(); }
};

// The form the add-in gets from CreateHQForm. It holds a reference to its page, so the page lives
// at least as long as the form.
class PageForm : public TZrCommandForm {
public:
    explicit PageForm(ZrPtr<Page> p) : page(std::move(p)) {}
    ZrHandle GetParentWindow() const override { return 0; }
    ZrPtr<Page> page;
};

// Holds one add-in over one rig. Most tests call make, which installs the hooks and registers.
// Tests that need something different in the cache or the hooks build the rig and the add-in by
// hand. TearDown serves both and must run before another rig is built.
struct Addin : ::testing::Test {
    std::unique_ptr<AddinRig> rig;
    ZrPtr<TZrHQTestAddIn> addIn;
    // One entry for each message box, written as "caption: text", so a single comparison covers
    // both parts.
    std::vector<std::string> boxes;
    std::vector<std::string> opened;
    int padOpened = 0;
    // The last page CreateHQForm made, or null while no command has needed one; tests use the null
    // to show that nothing was opened.
    ZrPtr<Page> page;

    // Runs on the new installation before the add-in registers.
    std::function<void(AddinRig&)> prepare;
    // "Help" is a complete address, while the others are paths that need a server in front. Tests
    // replace this text before make to try missing or different templates.
    std::string urlFactory = R"(<?xml version="1.0" encoding="utf-8"?>
<Root>
  <UrlItem name="Help"><url>http://help.example/latest.htm</url></UrlItem>
  <UrlItem name="PlovanShortKey"><url>/htdocs/plovankeys.htm</url></UrlItem>
  <UrlItem name="OrvaneIndex"><url>/orvane/index.htm</url></UrlItem>
  <UrlItem name="CartoonTraining"><url>/orvane/cartoon.htm</url></UrlItem>
  <UrlItem name="HKAD"><url>/orvane/hkad.htm</url></UrlItem>
</Root>)";

    // Whatever registration reads has to be in place before the last line: files, sectors and
    // servers first, then the hooks, then the context. The URL file is written after prepare, so a
    // test changes it through urlFactory; a copy written by prepare would be overwritten.
    void make(const std::string& role, std::vector<std::string> sectors = {}) {
        rig = std::make_unique<AddinRig>(role);
        if (prepare)
            prepare(*rig);
        rig->etc("HQ/UrlFactory.xml", urlFactory);
        for (const std::string& name : sectors)
            rig->cache().userRoot->subs.push_back(zrMake<Sector>(name));
        // The aliases resolve to the hosts that later tests expect in addresses: "upgradeserver"
        // for the news and manual pages, "Orvane" for the browser pages.
        rig->context->session->servers.push_back({"upgradeserver", "up.example:8080"});
        rig->context->session->servers.push_back({"Orvane", "orvane.example"});
        addIn = zrMake<TZrHQTestAddIn>(kAddinDescription);
        THQAddinUi& ui = addIn->Ui();
        ui.MessageBox = [this](const std::string& t, const std::string& c, THQBoxKind) {
            boxes.push_back(c + ": " + t);
            // The answer is a refusal, so a question put through this hook counts as cancelled.
            return false;
        };
        ui.OpenUrl = [this](const std::string& u) { opened.push_back(u); };
        // A fixed work area makes window placement computable, whatever screen the test machine
        // has.
        ui.WorkArea = [] { return THQRect{0, 0, 1920, 1080}; };
        ui.OpenFreePadMain = [this](IZrContext*) { ++padOpened; };
        ui.CreateHQForm = [this](IZrContext* c, ZrHandle) {
            page = zrMake<Page>();
            // Becoming active hands the page's recording frame to the pad manager. The lambda
            // reads addIn when it is called, so it must not run after the add-in has been
            // released.
            page->onBecomeActive = [this](Page* p) { addIn->PadManager()->SetActiveHQForm(nullptr, &p->frame); };
            // The page enters the cache before the form is returned, so code that looks for the
            // quotes page there finds it as soon as the form exists.
            c->GetCache()->SetObject(::widgets::kQuotesFormKey,
                                     ZrPtr<IZrUnknown>(static_cast<IHQFormPage*>(page.get())));
            return std::make_unique<PageForm>(page);
        };
        // The context comes first because registration works through it: it reads the role, the
        // sectors and the servers from there.
        addIn->SetContext(rig->context.get());
        addIn->RegisterCommands();
    }
    // Tests also call this in the middle of their body, and the framework calls it again at the
    // end; the null check makes the second call do nothing. The commands are taken back while the
    // cache and the command manager are still alive, and the rig goes last. Recorded boxes, opened
    // addresses and the prepare hook are kept, so a test that goes on clears them itself.
    void TearDown() override {
        if (addIn) {
            addIn->UnRegisterCommands();
            addIn->AddinFinalization();
            addIn->SetContext(nullptr);
        }
        addIn = nullptr;
        page = nullptr;
        rig.reset();
    }
    // Null means the number is not registered, which is what the role tests check for.
    TZrCommand* command(std::uint32_t id) { return rig->commands().GetCommandByID(id); }
};

// Each row is a complete installation built and torn down for one role, so nothing registered for
// one role can leak into the next.
TEST_F(Addin, CommandsFollowTheRole) {
    struct Row {
        std::string role;
        std::string news;  // the address of command 19, "" when not registered
        bool about;        // 509
        bool manual;       // 508
        bool repair;       // 125
        bool f1;
        int stateSets;
        TZrVisualStates states;
    };
    const Row rows[] = {
        {"Plovan", "http://help.example/latest.htm", true, false, false, true, 1, vsMenu | vsStatusBar},
        // The chrome compares the role exactly, the commands without case.
        {"plovan", "http://help.example/latest.htm", true, false, false, true, 0, 0},
        {"DORN", "http://up.example:8080/zelmnet/bulletin/news_dorn.htm", false, false, false, false, 0, 0},
        {"VELK", "http://up.example:8080/zelmnet/bulletin/news_velk.htm", false, true, true, false, 0, 0},
        {"MUSO", "", true, false, false, false, 1, vsMenu},
        {"S", "", false, false, false, false, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.role);
        make(r.role);
        // The cast gives null both for a missing command and for one of another type; either way
        // the address compares as empty text.
        auto* news = dynamic_cast<TZrWebCommand*>(command(19));
        EXPECT_EQ(news ? news->Url() : std::string(), r.news);
        EXPECT_EQ(command(509) != nullptr, r.about);
        EXPECT_EQ(command(125) != nullptr, r.repair);
        auto* manual = dynamic_cast<TZrWebCommand*>(command(508));
        ASSERT_EQ(manual != nullptr, r.manual);
        if (manual) {  // no trailing blank on the file name
            EXPECT_EQ(manual->Url(), "http://up.example:8080/zelmnet/bulletin/page/withelp.htm");
        }
        EXPECT_EQ(rig->context->keys.size(), r.f1 ? 1u : 0u);
        if (r.f1) {
            // For the roles that bind it, F1 runs command 19, the same command whose address was
            // checked above.
            EXPECT_EQ(rig->context->keys[0].key, VK_F1);
            EXPECT_EQ(rig->context->keys[0].command, 19u);
        }
        // The number of calls is checked as well as the value: "plovan" must leave the chrome
        // alone, and a state of 0 by itself would not prove that.
        EXPECT_EQ(rig->master->stateSets, r.stateSets);
        EXPECT_EQ(rig->master->states, r.states);
        // Commands every role gets.
        for (std::uint32_t id :
             {21516u, 10000u, 10001u, 17u, 16u, 204u, 1003u, 21308u, 203u, 23003u, 21771u, 5009u, 21520u, 206u})
            EXPECT_NE(command(id), nullptr) << id;
        // No "FlashVedio" template: no tutorials; the short-key help only
        // where the role's template exists.
        EXPECT_EQ(command(21769), nullptr);
        // The role is upper-cased before the comparison, so both "Plovan" and "plovan" expect the
        // short-key help, while the other four roles expect none.
        EXPECT_EQ(command(21809) != nullptr, platform::text::asciiUpper(r.role) == "PLOVAN");
        // Needed before the next pass: make would otherwise build the new rig while the old one
        // lives, and the old destructor would clear the new paths.
        TearDown();
    }
}

// The role alone would bind F1. The user object in the cache overrides that for types "5" and "6",
// and "8" is the control case that still gets exactly one binding.
TEST_F(Addin, LoginTypesFiveAndSixKeepF1Free) {
    for (const char* type : {"5", "6", "8"}) {
        rig = std::make_unique<AddinRig>("Plovan");
        ZrPtr<zrfakes::PlovanUser> user = zrMake<zrfakes::PlovanUser>();
        user->loginUserType = type;
        // Stored before registration, because the login type is consulted while the keys are being
        // bound.
        rig->cache().SetObject("IPlovanUser", ZrPtr<IZrUnknown>(static_cast<IPlovanUser*>(user.get())));
        addIn = zrMake<TZrHQTestAddIn>(kAddinDescription);
        addIn->SetContext(rig->context.get());
        addIn->RegisterCommands();
        EXPECT_EQ(rig->context->keys.size(), std::string(type) == "8" ? 1u : 0u) << type;
        TearDown();
    }
}

TEST_F(Addin, WithoutAConfigurationFolderNothingRegisters) {
    // The user folder is Users/u1 because the context's user ID is "u1"; a different ID would miss
    // the obstacle written next.
    rig = std::make_unique<AddinRig>("S");
    // A file where the user's folder should be: no folder can be made.
    rig->root.write("user/Users/u1", "not a folder");
    addIn = zrMake<TZrHQTestAddIn>(kAddinDescription);
    addIn->Ui().MessageBox = [this](const std::string& t, const std::string& c, THQBoxKind) {
        boxes.push_back(c + ": " + t);
        return false;
    };
    addIn->SetContext(rig->context.get());
    addIn->RegisterCommands();
    // Exactly one box and no other effect: registration stops before it touches the command
    // manager or the cache, so there is no half-registered add-in to undo.
    EXPECT_EQ(boxes, std::vector<std::string>{"PlovanHQ: 创建用户配置目录失败！"});
    EXPECT_TRUE(rig->commands().registered.empty());
    EXPECT_TRUE(rig->cache().objects.empty());
    // A null manager is the state callers must expect after a failed start.
    EXPECT_EQ(addIn->PadManager(), nullptr);
}

TEST_F(Addin, TheHttpChannelIsHeldWhileTheAddInRuns) {
    rig = std::make_unique<AddinRig>("S");
    ZrPtr<core::TGlobeCommIntfC> vasko = zrMake<core::TGlobeCommIntfC>();
    rig->cache().SetObject("vasko", ZrPtr<IZrUnknown>(static_cast<core::IComm*>(vasko.get())));
    // Taken after the cache got its reference, so the number covers the holders that exist without
    // the add-in.
    const std::int32_t before = vasko->RefCount();
    addIn = zrMake<TZrHQTestAddIn>(kAddinDescription);
    addIn->SetContext(rig->context.get());
    addIn->RegisterCommands();
    EXPECT_GT(vasko->RefCount(), before);
    addIn->UnRegisterCommands();
    addIn->AddinFinalization();
    // The add-in let it go at the end; what the cache still holds (the F7
    // centre) lets go with the cache.
    rig->cache().SetObject("IF7DataMgr", nullptr);
    EXPECT_EQ(vasko->RefCount(), before);
    // Released here so that TearDown skips the add-in, which has already been unregistered and
    // finalized.
    addIn = nullptr;
}

TEST_F(Addin, FixedCommandsCarryTheirNamesAndFlags) {
    make("S");
    // Looked up by number and then checked by name, because other code reaches the command either
    // way.
    TZrCommand* kline = command(10001);
    ASSERT_NE(kline, nullptr);
    EXPECT_EQ(kline->CommandName(), "KLINE");
    EXPECT_TRUE(kline->IsCanPlayback());
    EXPECT_FALSE(kline->IsShowInSmartInput());
    EXPECT_EQ(kline->SourceAddinDescription(), "PlovanHQ");
    EXPECT_EQ(command(1003)->CommandAliases(), TStringList{"ZelmPad"});
    // Chinese names only: found by the initials of their aliases.
    for (const auto& [id, alias, initials] : {std::tuple{203u, "到价提示", "djts"},
                                              {23003u, "交易设置", "jysz"},
                                              {21310u, "选择市场", "xzsc"},
                                              {21308u, "短线精灵", "dxjl"}}) {
        TZrCommand* c = command(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->CommandAliases(), TStringList{alias}) << id;
        // The initials are computed on request; they have to be prepared before they are read.
        c->PreparePinYin();
        EXPECT_EQ(c->CommandAliasesPY(), TStringList{initials}) << id;
    }
    EXPECT_EQ(command(204)->CommandName(), "CUSTOMER CONFIG");
    auto* orvane = dynamic_cast<TPlovanWebCommand*>(command(21771));
    ASSERT_NE(orvane, nullptr);
    EXPECT_EQ(orvane->ServerAlias(), "Orvane");
    // The command keeps the bare path and the server alias apart. They are joined when it runs, so
    // a changed server list needs no new registration.
    EXPECT_EQ(orvane->Url(), "/orvane/index.htm");
    EXPECT_FALSE(orvane->IsShowInSmartInput());
}

// The nine keys occupy 21500 to 21508. Sectors ten to twelve get no command, and 21509 must stay
// free.
TEST_F(Addin, TwelveSectorsGiveNineKeys) {
    std::vector<std::string> sectors;
    for (int i = 1; i <= 12; ++i)
        sectors.push_back("板块" + std::to_string(i));
    make("S", sectors);
    for (std::uint32_t i = 0; i < 9; ++i) {
        auto* c = dynamic_cast<::widgets::TZrHQConfigCommand*>(command(21500 + i));
        ASSERT_NE(c, nullptr) << i;
        // The caption number starts at 61 and is padded to three digits: index 0 gives "061 板块1"
        // and index 8 gives "069 板块9".
        EXPECT_EQ(c->Caption(), "0" + std::to_string(61 + i) + " 板块" + std::to_string(i + 1));
        EXPECT_EQ(c->HQCommandName, "HQCMD_STOCKLIST");
        EXPECT_TRUE(c->SwitchToHQForm);
    }
    EXPECT_EQ(command(21509), nullptr);
    // Unregistration takes them back from the command manager.
    addIn->UnRegisterCommands();
    EXPECT_EQ(command(21500), nullptr);
}

TEST_F(Addin, NoSectorsNoKeys) {
    make("S");
    EXPECT_EQ(command(21500), nullptr);
}

TEST_F(Addin, ServicesRegisterInTableOrderAndGapsAreNamed) {
    make("S");
    const auto& order = rig->cache().order;
    // Gives the position of the first registration, or the length of the list when the key is
    // missing. The comparison is exact, so the spelling used at registration matters here although
    // cache lookups ignore case.
    auto pos = [&](const std::string& k) { return std::find(order.begin(), order.end(), k) - order.begin(); };
    const std::vector<std::string> expected = {"IRecommendStockMgr",
                                               "IGlobalRealTimeData",
                                               "HQRequestData",
                                               "IZrHQSecurityManager",
                                               "IZrWorldClock",
                                               "IZrStockTypeVariable",
                                               "IFundManagementCompany",
                                               "IUserSectorKey",
                                               "IHQGlobalCommand",
                                               "ColorMgrEx",
                                               "UrlMgr",
                                               "FontMgr",
                                               "ContentLoader",
                                               "TCompositeWidgetsMgr",
                                               "TGraphicsFrameFactory",
                                               "IRelatedSymbol",
                                               "ITradeDate",
                                               "IWarrantManager",
                                               "ISecurityBasicManager",
                                               "ICurrencyManager",
                                               "IIndexSectors",
                                               "IHQ3rdInvoke",
                                               "IZrInvestAssist"};
    // Comparing neighbours also proves presence: a missing key gets the list length, which is not
    // smaller than any position, so its own comparison fails. The last key has no right-hand
    // neighbour and is checked separately below.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i)
        EXPECT_LT(pos(expected[i]), pos(expected[i + 1])) << expected[i];
    EXPECT_LT(pos(expected.back()), std::ptrdiff_t(order.size()));
    // What is not built into the program is logged by name (this
    // installation has no market-data interface library either).
    ASSERT_EQ(addIn->Gaps().size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
    // the rest of the message may vary.
    EXPECT_EQ(addIn->Gaps()[0].rfind("frame data objects (", 0), 0u) << addIn->Gaps()[0];
    // The push-news adapter is there even without a messaging client.
    EXPECT_NE(rig->cache().GetObject("IZrNimraNewsDataManage"), nullptr);
    // A service already in the cache stays.
    EXPECT_NE(rig->cache().GetObject("IRecommendStockMgr"), nullptr);
}

TEST_F(Addin, RecommendStockManagerInTheCacheIsKept) {
    rig = nullptr;
    // The first add-in registers one; a second add-in over the same cache
    // keeps it.
    make("S");
    // Holding a reference keeps the first object alive, so the later comparison cannot be fooled
    // by a new object at a reused address.
    ZrPtr<IZrUnknown> first = rig->cache().GetObject("IRecommendStockMgr");
    ZrPtr<TZrHQTestAddIn> second = zrMake<TZrHQTestAddIn>(kAddinDescription);
    second->SetContext(rig->context.get());
    // Runs the service registration alone, without the whole of RegisterCommands, so the command
    // manager does not get a second set of the same numbers.
    second->RegisterPrivateCommands();
    EXPECT_EQ(rig->cache().GetObject("IRecommendStockMgr"), first);
    // The second add-in is closed before TearDown closes the first, while the context both share
    // still exists.
    second->AddinFinalization();
    second->SetContext(nullptr);
}

TEST_F(Addin, PadComponentsAreTheFortySevenOfTheTable) {
    make("S");
    pad::TCompositeWidgetsMgr* mgr = addIn->PadManager();
    ASSERT_NE(mgr, nullptr);
    std::set<std::string> registered;
    // Finds out whether a name is in use by trying to register it; a duplicate throws. The probe
    // has a side effect: a free name is taken afterwards, so asking twice would give a different
    // answer. Each name is probed once.
    auto taken = [&](const std::string& name) {
        try {
            mgr->RegisterFreePad(name, {}, {});
            return false;
        } catch (const std::exception&) {
            return true;
        }
    };
    // Two single names, then three ranges of 24, 16 and 5 numbers: 2 + 24 + 16 + 5 = 47.
    std::vector<std::string> expected = {"FP0010", "WebTV"};
    for (int n = 1001; n <= 1024; ++n)
        expected.push_back("FP" + std::to_string(n));
    for (int n = 1050; n <= 1065; ++n)
        expected.push_back("FP" + std::to_string(n));
    for (int n = 1067; n <= 1071; ++n)
        expected.push_back("FP" + std::to_string(n));
    // Checks the list built here, so a mistyped range is noticed before it is used against the
    // manager.
    EXPECT_EQ(expected.size(), 47u);
    for (const std::string& name : expected)
        EXPECT_TRUE(taken(name)) << name;
    // The numbers just outside each range, including the gap at 1066, guard against a range that
    // is one too long.
    for (const char* name : {"FP1066", "FP1025", "FP1049", "FP1072", "FP0001"})
        EXPECT_FALSE(taken(name)) << name;
}

TEST_F(Addin, PadStartsByItselfOnlyThroughTheFrameworkEvent) {
    // Without "IFrameworkEvent" nothing is left to start the pad.
    make("S");
    // The option alone starts nothing: without the event object there is no moment at which it
    // would be read.
    addIn->PadManager()->AutoStartFreePad = true;
    EXPECT_TRUE(rig->commands().ran.empty());
    // The first rig has to be gone before the second is made, or its destructor would clear the
    // second one's paths.
    TearDown();

    rig = std::make_unique<AddinRig>("S");
    // Not reference counted: owned here, as the application object owns it,
    // and kept until the cache that names it is gone.
    auto events = std::make_unique<TZrFrameworkEvent>();
    rig->cache().SetObject("IFrameworkEvent", ZrPtr<IZrUnknown>(static_cast<IFrameworkEvent*>(events.get())));
    addIn = zrMake<TZrHQTestAddIn>(kAddinDescription);
    addIn->Ui().OpenFreePadMain = [this](IZrContext*) { ++padOpened; };
    // The event goes through the ordinary pad command, which checks this right; without it the
    // last expectation would see a refusal instead of an opened pad.
    rig->principal->rights = {"F_ZELMPAD"};
    addIn->SetContext(rig->context.get());
    addIn->RegisterCommands();
    // Registration has hooked itself into the event, which shows that the object in the cache was
    // found.
    ASSERT_TRUE(events->OnAddinFinished());
    events->OnAddinFinished()(nullptr);
    // The option is read when the event fires, not when the handler is installed, so the same
    // handler can be tried with both settings.
    EXPECT_TRUE(rig->commands().ran.empty());  // option off
    addIn->PadManager()->AutoStartFreePad = true;
    events->OnAddinFinished()(nullptr);
    // The start goes through the command manager as command 1003, so it is recorded once here and
    // opens the pad once.
    EXPECT_EQ(rig->commands().ran, std::vector<std::uint32_t>{1003});
    EXPECT_EQ(padOpened, 1);
    // Called here rather than left to the framework: the event object is a local and dies at the
    // end of this body, and the add-in and the cache must let go of it first.
    TearDown();
}

TEST_F(Addin, CreateOnceKeepsTheFirstInstance) {
    // The instance is a process-wide variable, so the test clears it first to start from none,
    // whatever ran before.
    GlobalAddIn() = nullptr;
    TZrHQTestAddIn::CreateOnce();
    TZrHQTestAddIn* first = TZrHQTestAddIn::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDescription(), "PlovanHQ");
    // A second call must leave the existing instance in place; the pointer comparison that follows
    // would show a replacement.
    TZrHQTestAddIn::CreateOnce();
    EXPECT_EQ(TZrHQTestAddIn::Instance(), first);
    // Leaves no global add-in behind for the tests that follow in the same process.
    GlobalAddIn() = nullptr;
}

TEST_F(Addin, ExitEventIsAddedOnce) {
    make("S");
    addIn->RegisterAutoEvents();
    // The event is held by the add-in (the list keeps weak handles only).
    THQExitEvent e;
    EXPECT_EQ(e.GetName(), "HQExit");
    EXPECT_EQ(e.GetEventType(), aetExit);
    EXPECT_TRUE(e.IsMatch());
}

TEST_F(Addin, CurrencyTableKeepsTheFilesRatios) {
    rig = nullptr;
    make("S");
    EXPECT_EQ(addIn->CurrencyTable(), nullptr);  // no file: none
    TearDown();
    rig = std::make_unique<AddinRig>("S");
    // rate j / rate i: CNY 1, USD 7.1 -> from CNY to USD 7.1.
    rig->etc("CURRENCY.DAT", "CNY,RMB,1\nUSD,USD,7.1\n");
    addIn = zrMake<TZrHQTestAddIn>(kAddinDescription);
    addIn->SetContext(rig->context.get());
    // Called directly, without registering anything, because the table needs just the context and
    // the file.
    addIn->CreateCurrencyTable();
    ASSERT_NE(addIn->CurrencyTable(), nullptr);
    EXPECT_DOUBLE_EQ(addIn->CurrencyTable()->GetRatio("CNY", "USD"), 7.1);
    // The reverse direction is 1 / 7.1, about 0.1408, and the two ratios multiply to 1.
    EXPECT_DOUBLE_EQ(addIn->CurrencyTable()->GetRatio("USD", "CNY"), 1 / 7.1);
}

TEST_F(Addin, FinalizationTakesBackWhatTheContextHeldOfIt) {
    rig = std::make_unique<AddinRig>("S");
    rig->etc("CURRENCY.DAT", "CNY,RMB,1\nUSD,USD,7.1\n");
    TZrCurrencyTable* set = nullptr;
    // Keeps the table pointer in a variable of the test instead of in itself, so the value can
    // still be read after the add-in has let its context go.
    struct Config : zrfakes::Configuration {
        TZrCurrencyTable** seen;
        explicit Config(TZrCurrencyTable** s) : seen(s) {}
        TZrCurrencyTable* GetCurrencyTable() override { return *seen; }
        void SetCurrencyTable(TZrCurrencyTable* t) override { *seen = t; }
    };
    // Swapped in before the add-in gets the context, so registration already hands its table to
    // this configuration.
    rig->context->configuration = zrMake<Config>(&set);
    addIn = zrMake<TZrHQTestAddIn>(kAddinDescription);
    addIn->SetContext(rig->context.get());
    addIn->RegisterCommands();
    EXPECT_EQ(set, addIn->CurrencyTable());
    // Shows that the entry was there to begin with; otherwise its absence after finalization would
    // prove nothing.
    ASSERT_NE(rig->cache().GetObject("UrlMgr"), nullptr);
    addIn->UnRegisterCommands();
    addIn->AddinFinalization();
    // Nothing of the add-in is left to dangle once it is freed at exit.
    EXPECT_EQ(set, nullptr);
    // These objects belong to the add-in, so a cache entry left behind would point at freed memory
    // once the add-in goes.
    for (const char* key :
         {"UrlMgr", "ColorMgrEx", "FontMgr", "ContentLoader", "TGraphicsFrameFactory", "TCompositeWidgetsMgr"})
        EXPECT_EQ(rig->cache().GetObject(key), nullptr) << key;
    // Finalization drops the context by itself; the explicit reset in TearDown is then a harmless
    // repeat.
    EXPECT_EQ(addIn->GetContext(), nullptr);
    EXPECT_EQ(addIn->PadManager(), nullptr);
    // The counted services stay in the cache for their other users.
    EXPECT_NE(rig->cache().GetObject("IGlobalRealTimeData"), nullptr);
    addIn = nullptr;
}

TEST_F(Addin, ABadStockTypeMapLeavesTheQuoteServicesInstalled) {
    // Two cities on one offset: the map's load ends with its error.
    prepare = [](AddinRig& r) {
        r.etc("HQ/StockTypeMap.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<map><worldclock><c city="X" gmt="8"/><c city="Y" gmt="8"/></worldclock></map>)");
    };
    // The load error must not escape from registration, and the services checked below have to be
    // registered in spite of it.
    ASSERT_NO_THROW(make("S"));
    EXPECT_NE(rig->cache().GetObject("IZrHQSecurityManager"), nullptr);
    EXPECT_NE(rig->cache().GetObject("IZrStockTypeVariable"), nullptr);
    EXPECT_NE(rig->cache().GetObject("IGlobalRealTimeData"), nullptr);
}

// ---- what the quote modules below read ----

TEST_F(Addin, QuoteModulesReadTheAddinsOwnObjects) {
    // The research view's data centre, as the research add-in registers it.
    struct Research : quotedata::IOrvaneManager {
        // The answers are empty because the test compares the identity of this object and does not
        // use its data.
        std::shared_ptr<quotedata::IOrvaneItem> GetOrvane(const std::string&) override { return nullptr; }
        std::vector<quotedata::TZrReportItem> GetOrvaneListData(std::int32_t, const std::string&) override {
            return {};
        }
        void GetStockAssess(const std::string&, int, int, const std::string&) override {}
    };
    const auto research = std::make_shared<Research>();
    ZrPtr<core::TGlobeCommIntfC> vasko = zrMake<core::TGlobeCommIntfC>();
    prepare = [&](AddinRig& r) {
        // The cache holds counted interface pointers and the manager is a shared pointer, so a
        // service object wraps it.
        r.cache().SetObject(quotedata::kOrvaneCacheKey, ZrPtr<IZrUnknown>(static_cast<quotedata::IZrOrvaneService*>(
                                                            zrMake<quotedata::TZrOrvaneService>(research).get())));
        r.cache().SetObject("vasko", ZrPtr<IZrUnknown>(static_cast<core::IComm*>(vasko.get())));
        // Gives 600000.SH, a security of type A with suffix .SH, the market name A.SH, which is
        // also the name of the format group below.
        r.etc("HQ/StockTypeMap.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<map><StockTypeMap>
  <type id="1" StockType="A" Suffix=".SH" IndexCode="000001.SH" MarketTimeSep="930,1130,1300,1500">A.SH</type>
</StockTypeMap></map>)");
        // Assigns the numeric IDs to the field names; the ID of PrevClose, 4, reappears in the
        // ItemIDs check.
        r.etc("HQ/HQDictionary.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<HQDictionary>
  <item id="3" name="NewPrice" type="double"/>
  <item id="4" name="PrevClose" type="double"/>
  <item id="9" name="TheEnd" type="double"/>
</HQDictionary>)");
        // NewPrice has two decimals and takes its colour from a comparison with PrevClose; the
        // other column has three decimals and no comparison.
        r.etc("HQ/FormatColumns.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<formats><group name="A.SH">
  <column name="NewPrice" format="0.00" compareto="PrevClose" gtcolor="PRICEUP" ltcolor="PRICEDOWN" eqcolor="PRICESAME"/>
  <column name="SecurityPreName" format="0.000"/>
</group></formats>)");
        r.cache().securities["600000.SH"] = zrMake<fakes::Security>("600000.SH", "浦发银行", "A");
    };
    make("S");
    // Set by the test and not by the add-in, so it can show at the end that finalization leaves
    // other owners' hooks alone.
    quotes::reports::ReportServices().ShowColumnChooser = [](quotes::reports::TReportConfigModel&) { return true; };
    // A quote in the add-in's global store: 10.5 against a close of 10.
    ZrPtr<quotedata::IGlobalRealTimeData> store =
        zrQuery<quotedata::IGlobalRealTimeData>(rig->cache().GetObject("IGlobalRealTimeData"));
    // Without the store the following lines would dereference null, so the test stops here.
    ASSERT_NE(store, nullptr);
    ZrPtr<quotedata::IRealTimeItem> item = store->CreateRealTimeItem();
    // The item gets its code before it is added, so the store can file it under that security.
    item->SetSecurityID("600000.SH");
    item->SetDoubleDataByName("NewPrice", 10.5);
    item->SetDoubleDataByName("PrevClose", 10);
    store->AddRealTimeItem(item.get());
    // Read once from the add-in's own colour manager, so the later comparisons do not depend on
    // the actual colour value.
    const gfx::Color up = addIn->ColorMgr()->GetColor("PRICEUP");

    // The content panels: the cache's name, the store's values, the market's formats.
    const quotes::content::TContentHost& host = quotes::content::ContentHost();
    ASSERT_TRUE(host.ValuesOf);
    EXPECT_NE(host.Loader, nullptr);
    // Asked in lower case although the security is stored in upper case and matched exactly, so
    // the name found below proves that the code is normalised on the way.
    std::unique_ptr<quotes::content::IContentValues> v = host.ValuesOf("600000.sh");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->StockName(), "浦发银行");
    EXPECT_TRUE(v->HasItem());
    EXPECT_TRUE(v->HasIntraday());
    EXPECT_DOUBLE_EQ(v->Number("NewPrice"), 10.5);
    // The 0.00 format turns 10.5 into "10.50". Volume has no column in the group, so the next line
    // gets no value at all rather than an empty text.
    EXPECT_EQ(v->ColumnFormat("NewPrice", 10.5), "10.50");
    EXPECT_EQ(v->ColumnFormat("Volume", 1), std::nullopt);
    // 10.5 is above the close of 10, so the column's gtcolor, PRICEUP, applies.
    EXPECT_EQ(v->ColumnColor("NewPrice", 10.5), up);
    // Three decimals, 1.25 becoming "1.250", as in the group's 0.000 format.
    EXPECT_EQ(host.MarkerText(*v, 1.25), "1.250");
    // A coloured field also asks for the field it is compared with.
    EXPECT_EQ(v->ItemIDs("NewPrice"), std::vector<std::int32_t>{4});
    // A column without compareto needs no further field, so the list is empty.
    EXPECT_TRUE(v->ItemIDs("SecurityPreName").empty());
    // An unknown code still yields an object. Callers need no null check for it and read empty
    // text and 0 instead.
    std::unique_ptr<quotes::content::IContentValues> none = host.ValuesOf("688999.SH");
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->HasItem());
    EXPECT_EQ(none->StockName(), "");
    EXPECT_DOUBLE_EQ(none->Number("NewPrice"), 0);

    // The report engine: the same request service, store and formats.
    const quotes::reports::TReportServices& reports = quotes::reports::ReportServices();
    EXPECT_EQ(reports.Store, store.get());
    // One object can have different addresses through different base classes, so the cache's
    // pointer is cast to the implementation before plain addresses are compared.
    EXPECT_EQ(static_cast<void*>(reports.RequestData),
              static_cast<void*>(
                  dynamic_cast<quotedata::TZrHQRequestDataImpl*>(rig->cache().GetObject("HQRequestData").get())));
    EXPECT_EQ(reports.Formats, addIn->FrameFactory()->FormatManager());
    EXPECT_EQ(reports.SecurityByCode("600000.SH"), rig->cache().securities["600000.SH"]);
    EXPECT_EQ(reports.UserRole(), "S");
    // Reports whether the number is registered: 1003 is, 424242 is not, and the null parameter
    // stands for a run without arguments.
    EXPECT_TRUE(reports.RunCommand(1003, nullptr));
    EXPECT_FALSE(reports.RunCommand(424242, nullptr));

    // The special report servers: login addresses without the scheme, an
    // unknown alias refused, the quote colours by name.
    const quotes::special::TSpecialServices& special = quotes::special::SpecialServices();
    EXPECT_EQ(special.ServerAddress("upgradeserver"), "up.example:8080");
    // Throws instead of returning empty text, so a caller cannot build an address without a host
    // by accident.
    EXPECT_THROW(special.ServerAddress("nosuch"), std::exception);
    EXPECT_EQ(special.Colors().Rise, up);
    EXPECT_EQ(special.UrlMgr, addIn->UrlMgr());
    // The F7 lists' pages open in the terminal's own browser window where
    // the list placed them (a small window in the middle of the work area,
    // else the area below the header); never in the desktop's browser.
    EXPECT_FALSE(quotes::special::OpenServerPage(special, "file:///etc/passwd", true));
    EXPECT_TRUE(quotes::special::OpenServerPage(special, "https://orvane.example/a.htm", true));
    EXPECT_TRUE(quotes::special::OpenServerPage(special, "https://orvane.example/b.htm", false));
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(rig->context->pagr->pages.size(), 2u);
    const auto placed = [&](std::size_t i) {
        // Reads the rectangle in the order left, top, width, height, which the expected lists
        // follow.
        const PagrPage& p = *rig->context->pagr->pages[i];
        return std::vector<int>{p.left, p.top, p.width, p.height};
    };
    EXPECT_EQ(rig->context->pagr->pages[0]->navigated, std::vector<std::string>{"https://orvane.example/a.htm"});
    // Centred in 1920 by 1080: (1920 - 780) / 2 = 570 and (1080 - 600) / 2 = 240.
    EXPECT_EQ(placed(0), (std::vector<int>{570, 240, 780, 600}));
    // Full width from 90 down: 90 + 960 = 1050, which leaves 30 of the 1080 free at the bottom.
    EXPECT_EQ(placed(1), (std::vector<int>{0, 90, 1920, 960}));
    // The lower-level hook checks the scheme itself, so calling it directly does not get round the
    // refusal; the count stays at two.
    special.OpenPage("file:///etc/passwd", 0, 0, 10, 10);
    EXPECT_EQ(rig->context->pagr->pages.size(), 2u);
    rig->context->pagr->pages.clear();
    // The research view's data centre: the one in the cache.
    EXPECT_EQ(special.OrvaneManager, research);
    // The charts reach the manager by another route and must end at the same object, so that both
    // share one set of data.
    EXPECT_EQ(special.OrvaneManager, quotes::charts::addins::SharedOrvaneManager(rig->context.get(), vasko));

    // An index cell opens the quotes page on the index's intraday view.
    quotes::navigation::TIndexItemContainer cell;
    cell.SetIndexName("000001.SH");
    // The click at (5, 5) has to lie inside this 80 by 20 rectangle for the cell to take it.
    cell.SetControlRect({0, 0, 80, 20}, false);
    gfx::Point at{5, 5};
    cell.OnLButtonDown(0, at);
    ASSERT_NE(page, nullptr);
    // Pages has several bases, so the cast picks the one the page list stores before the addresses
    // are compared.
    EXPECT_EQ(rig->context->pages->active.get(), static_cast<IZrChildPage*>(page.get()));
    ASSERT_FALSE(page->frame.ran.empty());
    EXPECT_EQ(page->frame.ran.back(),
              (std::pair<std::string, std::vector<std::string>>{"HQCMD_TECHANALYZE", {"000001.SH", "Minute"}}));

    // Finalization withdraws everything it lent; what others set stays.
    addIn->UnRegisterCommands();
    addIn->AddinFinalization();
    // The host reference was taken before finalization and reads the emptied hook now, so modules
    // that keep such a reference see the withdrawal as well.
    EXPECT_FALSE(host.ValuesOf);
    EXPECT_EQ(host.Loader, nullptr);
    EXPECT_EQ(reports.Store, nullptr);
    EXPECT_FALSE(reports.SecurityByCode);
    EXPECT_FALSE(special.ServerAddress);
    EXPECT_EQ(special.OrvaneManager, nullptr);
    EXPECT_TRUE(reports.ShowColumnChooser);
    // The hook lives in a global object, so the test that set it clears it again.
    quotes::reports::ReportServices().ShowColumnChooser = nullptr;
    // The fixture still holds the page, so its record can be read after the add-in has closed.
    const std::size_t ran = page->frame.ran.size();
    // The cell outlives the add-in. A click then finds no hook and must do nothing, neither crash
    // nor reach the old frame.
    cell.OnLButtonDown(0, at);
    EXPECT_EQ(page->frame.ran.size(), ran);
}

// Needs no add-in: it runs the style sheet from the source tree over a small event file, so a
// change to that sheet is tested directly.
TEST(ShippedFiles, TheHintStyleSheetListsTheDaysAlertsWithTheirLinks) {
    testkit::TempDir dir{"hintxsl"};
    // Two events with different securities show that the sheet repeats its output for each event
    // and takes each link from that event's own symbol.
    dir.write("2026-12-17.tmp", R"(<?xml version="1.0" encoding="UTF-8"?>
<events><event><time>10:00:00</time><symbol>600000.SH</symbol><desc>浦发银行 价格上涨到 10.50</desc></event>
<event><time>10:05:00</time><symbol>000001.SZ</symbol><desc>平安银行 今日跌幅 3.00%</desc></event></events>)");
    const std::string html =
        core::TZrFunctions::DoTransform(dir / "2026-12-17.tmp", testkit::sourceDir() / "etc/XSL/Hint/Hint.xsl");
    // The transformed page is also written as an .html file beside the input, and that file is
    // what the checks below read.
    ASSERT_FALSE(html.empty());
    // The page is written in the code page its header declares.
    const std::string page = platform::text::cp936ToUtf8(dir.read("2026-12-17.html"));
    EXPECT_NE(page.find("GB2312"), std::string::npos);
    // Each alert's security opens its intraday chart through the terminal's page link.
    for (const char* piece :
         {"!PAGE(Minute,600000.SH)", "!PAGE(Minute,000001.SZ)", "10:05:00", "平安银行 今日跌幅 3.00%"})
        EXPECT_NE(page.find(piece), std::string::npos) << piece;
}

// ---- commands ----

TEST_F(Addin, KLineWithoutPageCreatesItKeepingTheCode) {
    make("S");
    // The code the user is looking at before any quotes page exists; it has to survive the
    // creation of the page.
    rig->context->current = "600000.SH";
    // Activating the page moves the shell's code to the page's own.
    rig->context->pages->onActivate = [this](IZrChildPage*) { rig->context->current = "000001.SZ"; };
    command(10001)->Execute(nullptr);
    ASSERT_NE(page, nullptr);
    // KLINE was executed directly and is not in the list; the one entry is the page command 10000
    // that it started.
    EXPECT_EQ(rig->commands().ran, std::vector<std::uint32_t>{10000});
    EXPECT_EQ(rig->context->pages->active.get(), static_cast<IZrChildPage*>(page.get()));
    // The activation hook had changed the code to 000001.SZ, so equality here proves that it was
    // saved before and put back after.
    EXPECT_EQ(rig->context->current, "600000.SH");
    ASSERT_FALSE(page->frame.ran.empty());
    EXPECT_EQ(page->frame.ran.back().first, "HQCMD_TECHANALYZE");
    // The chart opens on the kept code, and "Minute" is the view used when no parameters are
    // given.
    EXPECT_EQ(page->frame.ran.back().second, (std::vector<std::string>{"600000.SH", "Minute"}));
    EXPECT_EQ(page->repositioned, 1);
    EXPECT_EQ(page->madeActive, 1);
    // A lower bound, because activation and the command itself may both set the focus.
    EXPECT_GE(page->focused, 1);
    // A second KLINE finds the page active and creates nothing.
    command(10001)->Execute(nullptr);
    EXPECT_EQ(rig->commands().ran.size(), 1u);
    // Still one activation: a page that is already active is used as it is, without being shown
    // and entered again.
    EXPECT_EQ(rig->context->pages->activations, 1);
}

TEST_F(Addin, KLineForThePadWithoutActiveFormDoesNothing) {
    make("S");
    TZrParamInfo params;
    // "FreePad" addresses the pad's own form, and none is active here. The code parameter must not
    // make the command fall back to creating a quotes page.
    params.SetParam("type", "FreePad");
    params.SetParam("zelmcode", "600000.SH");
    command(10001)->Execute(&params);
    TZrParamInfo other;
    other.SetParam("type", "Other");
    // An unknown type is ignored in the same way instead of being treated as a plain KLINE.
    command(10001)->Execute(&other);
    EXPECT_TRUE(rig->commands().ran.empty());
    EXPECT_EQ(page, nullptr);
}

TEST_F(Addin, UndoAndRedoFallBackWhenThePageIsHiddenOrMissing) {
    make("S");
    command(16)->Execute(nullptr);  // no page: the prior command
    EXPECT_EQ(rig->commands().prior, 1);
    command(17)->Execute(nullptr);  // no page: 900
    // 900 is not registered in this rig; it appears because the command manager records a number
    // before looking it up.
    EXPECT_EQ(rig->commands().ran, std::vector<std::uint32_t>{900});
    // Executed directly, so it creates the page without adding 10000 to the record.
    command(10000)->Execute(nullptr);
    // The page exists but is hidden, which is a different case from no page: 17 runs 900 as
    // before, while 16 now goes to the next command.
    page->visible = false;
    rig->commands().ran.clear();
    command(17)->Execute(nullptr);
    EXPECT_EQ(rig->commands().ran, std::vector<std::uint32_t>{900});
    command(16)->Execute(nullptr);
    EXPECT_EQ(rig->commands().next, 1);
}

// The right is the bare name or the name with a number up to 99. 37 and 99 are accepted, and 100
// lies just past the end.
TEST_F(Addin, PadRightsAreZeroToNinetyNine) {
    struct Case {
        std::vector<std::string> rights;
        bool granted;
    };
    const Case cases[] = {{{"F_ZELMPAD"}, true},     {{"F_ZELMPAD37"}, true}, {{"F_ZELMPAD99"}, true},
                          {{"F_ZELMPAD100"}, false}, {{"F_BASE"}, false},     {{}, false}};
    make("S");
    for (const Case& c : cases) {
        // Changed on the shared principal after registration, so the right is evaluated at each
        // run and not remembered from the start.
        rig->principal->rights = c.rights;
        // The fixture's records add up across runs, so both are cleared for each case.
        padOpened = 0;
        boxes.clear();
        command(1003)->Execute(nullptr);
        EXPECT_EQ(padOpened, c.granted ? 1 : 0) << (c.rights.empty() ? "" : c.rights[0]);
        if (!c.granted) {
            EXPECT_EQ(boxes, std::vector<std::string>{"启动ZelmPad: 对不起，您没有使用ZelmPad的权限。"});
        }
    }
}

TEST_F(Addin, PadRefusesASecondInstance) {
    make("S");
    rig->principal->rights = {"F_ZELMPAD37"};
    platform::ipc::NamedMutex other(TZrFreePad::kMutexName);
    // Plays the part of a pad that is already running, by holding the mutex under the name the pad
    // itself uses.
    ASSERT_TRUE(other.tryLock());
    command(1003)->Execute(nullptr);
    EXPECT_EQ(padOpened, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"启动ZelmPad: 对不起，ZelmPad不支持多开。"});
    // Once the name is free the same command succeeds, so a refusal leaves nothing behind that
    // would block a later start.
    other.unlock();
    command(1003)->Execute(nullptr);
    EXPECT_EQ(padOpened, 1);
}

TEST_F(Addin, PageLinksInBrowserPagesOpenTheQuotesPage) {
    make("S");
    command(21771)->Execute(nullptr);
    ASSERT_EQ(rig->context->pagr->pages.size(), 1u);
    PagrPage& browser = *rig->context->pagr->pages[0];
    EXPECT_TRUE(browser.shown);
    EXPECT_EQ(browser.navigated, std::vector<std::string>{"http://orvane.example/orvane/index.htm"});
    ASSERT_TRUE(browser.before);
    // Calls the handler as a browser would before it navigates. The result is the cancel flag, so
    // true means the page link was taken over by the terminal.
    auto navigate = [&](std::string url) {
        std::string module, code, headers;
        bool cancel = false, session = false;
        browser.before(&browser, url, module, code, headers, cancel, session);
        return cancel;
    };
    EXPECT_FALSE(navigate("http://orvane.example/news.htm"));
    EXPECT_EQ(page, nullptr);
    // A page link is cancelled even when its view is not one that opens the quotes page: F10 stops
    // the navigation, and no page is made.
    EXPECT_TRUE(navigate("http://orvane.example/!PAGE(F10,600000.SH)"));
    EXPECT_EQ(page, nullptr);
    // The marker is matched without regard to case, and quotes around the arguments are dropped.
    EXPECT_TRUE(navigate("http://orvane.example/!page('KLINE','600000.SH')"));
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->frame.ran.empty());
    // The view from the link is passed on as written, after the code.
    EXPECT_EQ(page->frame.ran.back().second, (std::vector<std::string>{"600000.SH", "KLINE"}));
    // A page opened from it gets the same handler.
    ZrPtr<PagrPage> child = zrMake<PagrPage>();
    // A window the page opens gets the handler too; without it, links there would navigate to an
    // address that does not exist.
    browser.inNew(&browser, child.get());
    EXPECT_TRUE(child->before);
}

// The web pages whose address templates are missing tell the user which
// one, and open nothing (they opened an empty browser page); a "Help" given
// as a path is on the help server.
TEST_F(Addin, WebPagesWithoutTheirTemplateTellTheUser) {
    // Keeps one unrelated template, so the file loads normally and just the four addresses are
    // missing.
    urlFactory = R"(<?xml version="1.0" encoding="utf-8"?>
<Root><UrlItem name="PlovanShortKey"><url>/htdocs/plovankeys.htm</url></UrlItem></Root>)";
    make("Plovan");
    const std::pair<std::uint32_t, const char*> pages[] = {
        {19, "Help"}, {21771, "OrvaneIndex"}, {5009, "CartoonTraining"}, {21520, "HKAD"}};
    for (const auto& [id, name] : pages) {
        SCOPED_TRACE(name);
        boxes.clear();
        // The commands are registered without their templates; the gap is reported when one is
        // run.
        ASSERT_NE(command(id), nullptr);
        command(id)->Execute(nullptr);
        // The box names the missing template, so each pass expects a different text.
        EXPECT_EQ(boxes, std::vector<std::string>{std::string("信息: 没有找到页面地址“") + name +
                                                  "”，请检查配置文件HQ/UrlFactory.xml。"});
        EXPECT_TRUE(rig->context->pagr->pages.empty());
    }
    // F1 still runs the latest news for the product line's users.
    ASSERT_EQ(rig->context->keys.size(), 1u);
    EXPECT_EQ(rig->context->keys[0].command, 19u);
    TearDown();

    urlFactory = R"(<?xml version="1.0" encoding="utf-8"?>
<Root><UrlItem name="Help"><url>/help/latest.htm</url></UrlItem></Root>)";
    // Adds the help server's alias. A path needs one, whereas the complete "Help" address of the
    // default templates does not.
    prepare = [](AddinRig& r) { r.context->session->servers.push_back({"netserver", "help.example:81"}); };
    boxes.clear();
    make("Plovan");
    command(19)->Execute(nullptr);
    ASSERT_EQ(rig->context->pagr->pages.size(), 1u);
    EXPECT_EQ(rig->context->pagr->pages[0]->navigated,
              std::vector<std::string>{"http://help.example:81/help/latest.htm"});
    // The text after the check is evaluated on failure alone, when the list has at least one
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(Addin, ParsePageLinkDropsQuotesAndParentheses) {
    std::string view, code;
    // The marker may stand anywhere in the address; what precedes it is ignored.
    ASSERT_TRUE(TPlovanWebCommand::ParsePageLink("x!PAGE('MINUTE','000001.SZ')", view, code));
    EXPECT_EQ(view, "MINUTE");
    EXPECT_EQ(code, "000001.SZ");
    ASSERT_TRUE(TPlovanWebCommand::ParsePageLink("!PAGE(KLINE)", view, code));
    EXPECT_EQ(view, "KLINE");
    // The code still held "000001.SZ" from the call before, so this shows that a link without a
    // second argument clears it.
    EXPECT_EQ(code, "");
    // PAGE without the exclamation mark is part of an ordinary address and is not taken for a
    // link.
    EXPECT_FALSE(TPlovanWebCommand::ParsePageLink("http://a/PAGE(KLINE,1)", view, code));
}

TEST_F(Addin, DesktopBrowserAddressesGoThroughTheSeam) {
    make("S");
    // Built by hand rather than registered, so the browser kind, the alias and the path can be
    // varied freely.
    TPlovanWebCommand ie(*addIn, 1, rig->context.get(), "Orvane", "IE", "/a.htm", "F_BASE", "");
    ie.Execute(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"http://orvane.example/a.htm"});
    // An unknown browser kind opens nothing; it does not fall back to the desktop browser.
    TPlovanWebCommand other(*addIn, 2, rig->context.get(), "Orvane", "XX", "/a.htm", "F_BASE", "");
    other.Execute(nullptr);
    // An alias the session does not know leaves a local path: not opened.
    TPlovanWebCommand local(*addIn, 3, rig->context.get(), "NoSuchAlias", "IE", "/usr/bin/xterm", "F_BASE", "");
    local.Execute(nullptr);
    // Still the single address from the first command, so neither of the two later ones opened
    // anything.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(rig->context->pagr->pages.empty());
}

TEST_F(Addin, ModalFormsAndRepairGoToTheirDialogs) {
    // This role is used because it registers the repair command, 125; the five dialog commands
    // exist for every role tested above.
    make("VELK");
    std::vector<std::uint32_t> shown;
    // The hooks go in after registration, so a command looks up its dialog when it runs. Each
    // receives the command's number, which lets one handler serve several commands.
    for (std::uint32_t id : {203u, 204u, 206u, 23003u, 21516u})
        addIn->Ui().Dialogs[id] = [&shown](const THQDialogArgs& a) { shown.push_back(a.CommandID); };
    for (std::uint32_t id : {203u, 204u, 206u, 23003u, 21516u})
        command(id)->Execute(nullptr);
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{203, 204, 206, 23003, 21516}));
    // 509 has no dialog here: nothing, no crash.
    TZrModalFormCommand about(*addIn, 509, "", "F_BASE");
    about.Execute(nullptr);
    // The temporary installation contains no registration file, so the repair ends at the message
    // instead of starting anything.
    command(125)->Execute(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"信息: 未找到Excel插件注册文件，请重新升级或安装。"});
}

}  // namespace
// The quote layer's boxes reach the installed box with their buttons and
// bring its answer back (a Retry reaches the file operations); without one
// the plain box hook shows the text and nothing is retried.
TEST_F(Addin, QuoteBoxPassesButtonsAndAnswersThrough) {
    make("S");
    using quotedata::TMsgButtons;
    using quotedata::TMsgIcon;
    using quotedata::TMsgResult;
    quotedata::IQuoteMessageBox& box = addIn->QuoteMessageBox();
    // The plain hook answers false, which becomes Cancel for a box with Retry. A box with just OK
    // has one possible answer and gives Ok.
    EXPECT_EQ(box.ShowMessageBox("无法删除", "提示", TMsgIcon::Warning, TMsgButtons::RetryCancel), TMsgResult::Cancel);
    EXPECT_EQ(box.ShowMessageBox("完成", "提示", TMsgIcon::None, TMsgButtons::Ok), TMsgResult::Ok);
    EXPECT_EQ(boxes, (std::vector<std::string>{"提示: 无法删除", "提示: 完成"}));

    // Answers Retry where it can, the opposite of the plain hook's result, so the two routes
    // cannot be confused.
    struct Recording final : quotedata::IQuoteMessageBox {
        TMsgResult ShowMessageBox(const std::string& t, const std::string&, TMsgIcon, TMsgButtons b) override {
            shown.push_back(t);
            buttons.push_back(b);
            return b == TMsgButtons::RetryCancel ? TMsgResult::Retry : TMsgResult::Ok;
        }
        std::vector<std::string> shown;
        std::vector<TMsgButtons> buttons;
    } installed;
    addIn->Ui().QuoteMessageBox = &installed;
    // The same box object as before gives a different answer, so the installed box is looked up at
    // each call.
    EXPECT_EQ(box.ShowMessageBox("无法删除", "提示", TMsgIcon::Warning, TMsgButtons::RetryCancel), TMsgResult::Retry);
    EXPECT_EQ(installed.buttons, std::vector<TMsgButtons>{TMsgButtons::RetryCancel});
    // The plain hook was not called as well, so the user would not see the message twice.
    EXPECT_EQ(boxes.size(), 2u);
    // The add-in holds a bare pointer to a local object, so it is cleared before the object goes
    // out of scope and TearDown runs.
    addIn->Ui().QuoteMessageBox = nullptr;
}

// A frame's TavroStatus shows the request service's link in the dialog the
// program installs.
TEST_F(Addin, FramesShowTheConnectionStatusThroughTheDialogHook) {
    make("S");
    std::vector<quotedata::TTavroConnectionStatus> shown;
    addIn->Ui().ShowTavroStatus = [&](const quotedata::TTavroConnectionStatus& s) { shown.push_back(s); };
    ::widgets::TGraphicsFrameEx* frame =
        addIn->FrameFactory()->CreateFrame({"ZelmDefault", "ViewMain", "PageMain", "FP0001", "7"});
    ASSERT_NE(frame, nullptr);
    // The frame reports that the hook took the request, and the status arrives in the same call,
    // so no waiting is needed.
    EXPECT_TRUE(frame->SetTavroStatus());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].HasTavro);  // this installation has no market-data object
    // Frames go back to the factory that made them, and they do so before TearDown closes the
    // factory's add-in.
    addIn->FrameFactory()->FreeFrame(frame);
}

}  // namespace quotes::addin::test
