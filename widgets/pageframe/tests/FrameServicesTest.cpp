// The page frame's services around its pages over real layouts: short keys,
// data objects shared by related widgets, toolbars, the K-line page rule of
// the chart commands, the layout reload of message 2084, the plug-in view,
// the published properties and the application's commands.

#include "core/commands/ZrCommand.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/rtti/PublishedClass.h"
#include "core/sector/tests/SectorFakes.h"
#include "outside/Quarnix/QuarnixIntf.h"
#include "outside/Skrivo/Skrivo.h"
#include "outside/cache/ZrCache.h"
#include "platform/text/Text.h"
#include "quotedata/IReferenceData.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/QuoteDataHost.h"
#include "testkit/TempDir.h"
#include "widgets/commands/HQChartIntf.h"
#include "widgets/commands/HQCommandHosts.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/layout/LayoutLoader.h"
#include "widgets/pageframe/FrameContextServices.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/pageframe/QuoteWidgetIntf.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace widgets::test {
namespace {

// The layout creates the widgets through the registry, so the tests hold no pointers to them. The
// widgets record their calls here by widget ID, and SetUp clears the records because they outlive
// a single test.
std::map<std::uint32_t, int> g_shortKeys;
std::map<std::uint32_t, int> g_toolbarUpdates;
std::vector<std::string> g_chartLog;

class KeyWidget : public CodeProbe {
public:
    // The widget starts visible with ID 0. The layout's attributes then give it its real ID and
    // may hide it, as with ID="82" and Visible="False".
    KeyWidget() : CodeProbe(0) { SetVisible(true); }
    void OnShortKey() override { ++g_shortKeys[ID()]; }
};

class ToolBarDouble : public CodeProbe, public IToolBar {
public:
    ToolBarDouble() : CodeProbe(0) { SetVisible(true); }
    int GetWidgetType() const override { return kWidgetToolBar; }
    void UpdateAllToolBarStatus() override { ++g_toolbarUpdates[ID()]; }
};

class ChartWidget : public CodeProbe, public IKLineChart {
public:
    ChartWidget() : CodeProbe(0) {
        SetVisible(true);
        // This name has to match the class registered as SvcChart in registerTags, so that the
        // property KLineCoord is found for this widget by name.
        className = "SvcChart";
    }
    int GetWidgetType() const override { return kWidgetKLineChart; }
    core::rtti::TPublished& Published() override { return *this; }
    void SetCycleType(std::int32_t c) override { note("cycle:" + std::to_string(c)); }
    // The two ways to set a cycle leave different notes, so a test can tell a change that requests
    // data from one that does not.
    void SetCycleTypeNoRequest(std::int32_t c) override { note("cycle-norequest:" + std::to_string(c)); }
    std::int32_t CycleType() override { return 0; }
    void SwitchCycleType() override { note("next-cycle"); }
    void ShowMA(bool, bool) override {}
    void SetMAGroup(std::int32_t) override {}
    std::int32_t IndexGlyphCount() override { return 0; }
    void Refresh() override { note("refresh"); }
    void SimpleRefresh() override {}
    // The coordinate type is reached through the published property KLineCoord and not through
    // IKLineChart. It starts at 0, so a chart that no command has touched still reads 0.
    std::int64_t coord = 0;

private:
    // A note is the widget's ID, a colon and the call, so chart 91 moving to its next cycle leaves
    // "91:next-cycle".
    void note(const std::string& s) { g_chartLog.push_back(std::to_string(ID()) + ":" + s); }
};

class Pane : public IIndicatorPane {
public:
    // The start value 5 differs from the 1 that the switch to VOL sets, so the test can see that
    // the pane was really changed.
    std::int32_t type = 5;
    std::int32_t IndexType() override { return type; }
    void SetIndexType(std::int32_t t) override { type = t; }
    void OnModifyParam() override {}
    bool PaneVisible() override { return true; }
};

class KLineContainerWidget : public CodeProbe, public IKLineContainer {
public:
    KLineContainerWidget() : CodeProbe(0) { SetVisible(true); }
    int GetWidgetType() const override { return kWidgetKLineContainer; }
    IKLineChart* KLineChart() override { return nullptr; }
    // The focused pane and the single entry of the pane list are the same object. It is a member
    // of the container, so the pointers last as long as the container does.
    IIndicatorPane* FocusedIndexPane() override { return &pane; }
    std::vector<IIndicatorPane*> IndexPanes() override { return {&pane}; }
    Pane pane;
};

void registerTags() {
    // The registries are shared by the whole process while this function is called from every
    // SetUp. The static variable makes the registration run once, at the first call.
    static const bool once = [] {
        registerStartupWidgets();
        auto& reg = core::rtti::PublishedClasses();
        reg.Register("CodeProbe", "THQBaseWidget");
        // The builder ties the name KLineCoord to the chart's coord member, so a value set by
        // property name on a SvcChart arrives in the test double.
        core::rtti::TClassBuilder<ChartWidget>(reg.Register("SvcChart", "THQBaseWidget"))
            .Integer(
                "KLineCoord", [](const ChartWidget& c) { return c.coord; },
                [](ChartWidget& c, std::int64_t v) { c.coord = v; });
        WidgetRegistry().RegisterWidgetClass("SVCKEY", [] { return new KeyWidget; });
        WidgetRegistry().RegisterWidgetClass("SVCTOOLBAR", [] { return new ToolBarDouble; });
        WidgetRegistry().RegisterWidgetClass("SVCCHART", [] { return new ChartWidget; });
        WidgetRegistry().RegisterWidgetClass("SVCKCONT", [] { return new KLineContainerWidget; });
        return true;
    }();
    (void)once;
}

// Group A.SH has the minute page 1, its default, and the K-line page 2. Group A.SZ has the minute
// page 11 and no K-line page, which the F5 test relies on. Short keys are written in hex, so
// ShortKeyHex="70" is key code 0x70, and widgets 81 and 82 share it. Changing IDs or keys here
// changes the numbers expected in many tests below.
const char* kLayout = R"(<Root><Layout name="Std">
  <Group name="A.SH" defaultpage="1">
    <PAGE ID="1" type="ptMinute"><SVCKEY ID="81" ShortKeyHex="70"/><SVCKEY ID="82" ShortKeyHex="70" Visible="False"/>
      <SVCKEY ID="83" ShortKeyHex="71"/><SVCTOOLBAR ID="92"/><SVCCHART ID="93"/></PAGE>
    <PAGE ID="2" type="ptKLine"><SVCTOOLBAR ID="90"/><SVCTOOLBAR ID="94" Visible="False"/><SVCCHART ID="91"/>
      <SVCKCONT ID="95"/></PAGE></Group>
  <Group name="A.SZ" defaultpage="11"><PAGE ID="11" type="ptMinute"/></Group>
</Layout></Root>)";

// The script engine with the layout documents read as plain files.
class FrameServicesEngine : public quotedata::IQuoteScriptLibrary {
public:
    skrivo::TEngine engine;
    std::string HQEvalStr(const std::string& s) override { return engine.Eval(s).text; }
    // The returned text belongs to this object and stays valid until the next successful read
    // replaces it, which is why FreeSpt has nothing to release. A file that cannot be opened gives
    // nullptr, which differs from an empty file's empty string.
    const char* DeSpt(const std::string& file) override {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return nullptr;
        std::ostringstream text;
        text << in.rdbuf();
        held = text.str();
        return held.c_str();
    }
    void FreeSpt(const char*) override {}
    std::string held;
};

struct FrameServices : ::testing::Test {
    TestHost host{400, 300, true};
    TzrLayoutLoaderNewArt loader;
    // The frame is declared after the host and the loader because it keeps pointers to both.
    // TearDown destroys it first, while they are still alive.
    std::unique_ptr<TGraphicsFrameEx> frame;
    NetAdapterDouble* net = nullptr;

    void SetUp() override {
        // The tags have to be known before a page is built from the layout, since the registry
        // creates the widgets by tag name.
        registerTags();
        g_shortKeys.clear();
        g_toolbarUpdates.clear();
        g_chartLog.clear();
        loader.LoadConfigText(kLayout);
        frame = std::make_unique<TGraphicsFrameEx>();
        frame->AttachHost(&host);
        // The first field, "Std", is the name of the Layout element in kLayout. The fourth, "F",
        // is also the base name of the F.hqc document in the reload test.
        frame->FInfo = {"Std", "V", "P", "F", "g1"};
        frame->m_LayoutLoader = &loader;
        // The code's suffix picks the layout group: "600000.SH" gives "A.SH" and so its default
        // page 1, while "000001.SZ" gives "A.SZ" and page 11. A code with another suffix is
        // unknown.
        frame->SecurityInfo = [](const std::string& c) -> std::optional<TFrameSecurityInfo> {
            if (c.ends_with(".SH"))
                return TFrameSecurityInfo{"A.SH", "A", ""};
            if (c.ends_with(".SZ"))
                return TFrameSecurityInfo{"A.SZ", "A", ""};
            return std::nullopt;
        };
        // The factory has to be in place before CreateHQNetAdapter is called just below, so that
        // the frame gets the double as its adapter.
        frame->NetAdapterFactory = [this] {
            auto a = std::make_unique<NetAdapterDouble>();
            net = a.get();
            return a;
        };
        frame->CreateHQNetAdapter();
    }
    void TearDown() override { frame.reset(); }
    // An ID of 0 stands for "no current page", so a failed check prints a number and does not
    // follow a null pointer.
    std::uint32_t curID() const { return frame->CurPage() ? frame->CurPage()->ID() : 0; }
    // This works for the IDs of SVCCHART tags, 91 and 93 in kLayout, because the cast expects a
    // ChartWidget.
    std::int64_t coordOf(std::uint32_t id) { return dynamic_cast<ChartWidget*>(frame->FindWidget(id))->coord; }
};

TEST_F(FrameServices, ShortKeysReachTheVisibleWidgetsRegisteredUnderThem) {
    frame->SetCode("600000.SH");
    ASSERT_EQ(curID(), 1u);
    // The hidden widget 82 is registered under its key like any other. Visibility counts when the
    // key is pressed, so hiding a widget does not take its key away.
    EXPECT_EQ(frame->ShortKeyWidgets(0x70), (std::vector<std::uint32_t>{81, 82}));
    frame->OnKeyDown(0x70, 0);
    frame->OnKeyDown(0x71, 0);
    // No widget is registered under 0x72, so this press must leave no entry. The comparison of the
    // whole map below would show one.
    frame->OnKeyDown(0x72, 0);
    EXPECT_EQ(g_shortKeys, (std::map<std::uint32_t, int>{{81, 1}, {83, 1}}));  // 82 is hidden
    frame->RemoveGraphics(83);  // a plain widget that goes takes its key along
    EXPECT_TRUE(frame->ShortKeyWidgets(0x71).empty());
    // The page goes with a load of another group, and its keys with it.
    frame->SetCode("000001.SZ");
    ASSERT_EQ(curID(), 11u);
    EXPECT_TRUE(frame->ShortKeyWidgets(0x70).empty());
    frame->OnKeyDown(0x70, 0);
    // The count is still the 1 from the first press, so the second press of 0x70 reached no widget
    // of the page that went.
    EXPECT_EQ(g_shortKeys[81], 1);
}

TEST_F(FrameServices, RelatedWidgetsShareOneDataObjectAndForgetWidgetsThatWent) {
    int made = 0;
    // The counter tells a new data object from a shared one, which the pointers alone would not
    // show once objects have been released.
    frame->DataObjectFactory = [&] {
        ++made;
        return std::make_shared<DataObjectDouble>();
    };
    auto* lead = new CodeProbe(31);
    // The code is stored before the widget joins the frame, because joining is what gives it a
    // data object, and that object takes the code over.
    lead->StoreCode(codeOf("600000.SH"));
    frame->AddGraphics(lead);
    ASSERT_NE(lead->DataObject(), nullptr);
    EXPECT_EQ(lead->DataObject()->GetSecurityID(), "600000.SH");  // a new object takes the widget's code
    auto* a = new CodeProbe(32);
    auto* b = new CodeProbe(33);
    frame->AddGraphics(a);
    frame->AddGraphics(b);
    EXPECT_NE(a->DataObject(), lead->DataObject());  // unrelated: each its own
    // The leading widget names its related widgets by ID and holds no pointers to them. Once
    // FireOnGlyphChange has run, both use the leading widget's object.
    lead->AddRelateCodeWidget(32);
    lead->AddRelateCodeWidget(33);
    frame->FireOnGlyphChange();
    EXPECT_EQ(a->DataObject(), lead->DataObject());
    EXPECT_EQ(b->DataObject(), lead->DataObject());
    EXPECT_EQ(frame->DataObjectCount(), 1u);  // the two left unused were released
    // A related widget that left the frame is forgotten; the one after it
    // is still examined.
    b->SetDataObject(nullptr);
    frame->RemoveGraphics(32);
    frame->FireOnGlyphChange();
    EXPECT_EQ(lead->RelatedKeyIDs(), (std::vector<std::uint32_t>{33}));
    EXPECT_EQ(b->DataObject(), lead->DataObject());
    // Three objects were made, one for each widget added. The later passes handed out the leading
    // widget's object again and made no fourth.
    EXPECT_EQ(made, 3);
    // A widget its holder keeps after it leaves the frame keeps no data
    // object of the frame's.
    auto kept = std::make_unique<CodeProbe>(35);
    // Without this the frame would destroy the widget when it is removed, and the unique_ptr would
    // then delete it a second time.
    kept->SetAutoDestroy(false);
    frame->AddGraphics(kept.get());
    ASSERT_NE(kept->DataObject(), nullptr);
    frame->RemoveGraphics(35);
    EXPECT_EQ(kept->DataObject(), nullptr);
    frame->FireOnGlyphChange();
    EXPECT_EQ(frame->DataObjectCount(), 1u);
}

TEST_F(FrameServices, ToolbarsFollowThePageAndChartCommandsActOnlyOnTheKLinePage) {
    // The page kind decides here: "KLine" opens page 2 although the group's default page is 1.
    frame->GotoTechAnalyzePage("600000.SH", "KLine", "");
    ASSERT_EQ(curID(), 2u);
    EXPECT_EQ(frame->ToolBars(), (std::vector<std::uint32_t>{90}));  // 94 is hidden
    // Opening the page has already updated the toolbar, at least once but not a fixed number of
    // times. The check after the command therefore counts from this value.
    const int before = g_toolbarUpdates[90];
    EXPECT_GE(before, 1);
    EXPECT_TRUE(frame->DoHQCommand("HQCMD_COORDTYPE", {ZrVariant(std::string("LOG"))}));
    EXPECT_EQ(coordOf(91), 3);
    EXPECT_EQ(g_toolbarUpdates[90], before + 1);
    frame->DoHQCommand("HQCMD_COORDTYPE", {ZrVariant(std::string("PERCENT"))});
    // The lower-case word does not repeat the earlier result: LOG took the chart from 0 to 3,
    // while after PERCENT and then log it stands at 1.
    frame->DoHQCommand("HQCMD_COORDTYPE", {ZrVariant(std::string("log"))});
    EXPECT_EQ(coordOf(91), 1);
    EXPECT_TRUE(frame->SwitchIndex("VOL"));
    EXPECT_EQ(dynamic_cast<KLineContainerWidget*>(frame->FindWidget(95))->pane.type, 1);
    // On the minute page the chart commands leave its chart alone.
    frame->GotoTechAnalyzePage("600000.SH", "Minute", "");
    ASSERT_EQ(curID(), 1u);
    EXPECT_EQ(frame->ToolBars(), (std::vector<std::uint32_t>{92}));
    // The command still answers true on the minute page, so the return value does not tell whether
    // a chart changed. The coordinate type of chart 93, still 0, does. SwitchIndex in contrast
    // answers false here.
    EXPECT_TRUE(frame->DoHQCommand("HQCMD_COORDTYPE", {ZrVariant(std::string("LOG"))}));
    EXPECT_EQ(coordOf(93), 0);
    EXPECT_FALSE(frame->SwitchIndex("VOL"));
    // The cycle key on the minute page opens the K-line page at one minute.
    g_chartLog.clear();
    EXPECT_TRUE(frame->DoHQCommand("HQCMD_SWITCHCYCLE", {}));
    EXPECT_EQ(curID(), 2u);
    // Opening the page may leave other notes as well, so the test searches the log and does not
    // insist on a position. The cycle has to be set in the form that makes no request.
    EXPECT_NE(std::find(g_chartLog.begin(), g_chartLog.end(), "91:cycle-norequest:1124"), g_chartLog.end());
    // On the K-line page every chart moves to its next cycle.
    frame->DoHQCommand("HQCMD_SWITCHCYCLE", {});
    EXPECT_EQ(g_chartLog.back(), "91:next-cycle");
}

TEST_F(FrameServices, F5WithoutAKLinePageFallsBackToTheMinutePageOfTheCodesMarket) {
    // The context's code and the page's code come from different markets on purpose. Page 1
    // showing 600000.SH proves that F5 took the context's code, since the page was showing
    // 000001.SZ.
    frame->ContextCurrentCode = [] { return std::string("600000.SH"); };
    frame->GotoTechAnalyzePage("000001.SZ", "Minute", "");
    ASSERT_EQ(curID(), 11u);  // the A.SZ group has no K-line page
    EXPECT_TRUE(frame->DoHQCommand("HQCMD_F5", {}));
    EXPECT_EQ(curID(), 1u);
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "600000.SH");
}

TEST_F(FrameServices, TheInformationPageOpensOnlyWhereThereIsABrowserPage) {
    // The ampersand is there to test the encoding. The code still counts as known because the
    // lookup checks nothing but its suffix.
    frame->SetCode("A&B.SH");
    EXPECT_FALSE(frame->DoHQCommand("HQCMD_F10", {}));  // no browser page: said, not pretended
    std::vector<std::string> opened;
    frame->OpenInfoPage = [&](const std::string& url) { opened.push_back(url); };
    frame->StockTypeVariable = [](const std::string&, const std::string& name) {
        // [CODE] stands for the whole code and [CODENOEXT] for the part before the dot, both
        // percent-encoded. For A&B.SH they become A%26B.SH and A%26B.
        return name == "F10_URL" ? std::string("https://f10.example/[CODE]?s=[CODENOEXT]") : std::string();
    };
    EXPECT_TRUE(frame->DoHQCommand("HQCMD_F10", {}));
    frame->StockTypeVariable = nullptr;
    // An empty address falls back to the frame's DefaultInfoUrl, which is the second entry
    // expected below.
    EXPECT_TRUE(frame->NavToUrl(""));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://f10.example/A%26B.SH?s=A%26B", frame->DefaultInfoUrl}));
}

TEST_F(FrameServices, ThePlugInViewForwardsToTheFrame) {
    frame->SetCode("600000.SH");
    frame->FSysConfigPath = "/etc/tarsk/HQ/";
    frame->FUserConfigPath = "/home/u/Config/";
    quarnix::IGraphicsFrame* intf = frame->GetFrameIntf();
    ASSERT_NE(intf, nullptr);
    // The frame hands out the same interface at each call, so a plug-in may compare or keep the
    // pointer while the frame lives.
    EXPECT_EQ(intf, frame->GetFrameIntf());
    // Looked up by ID, a widget comes back as its own parent interface. An ID the frame does not
    // know gives nullptr, so the caller has to check.
    EXPECT_EQ(intf->c_GetGraphicsIntfByID(81), frame->FindWidget(81)->GetParentIntf());
    EXPECT_EQ(intf->c_GetGraphicsIntfByID(4711), nullptr);
    intf->c_SetFocusedControlID(83);
    EXPECT_EQ(frame->FocusedControlID(), 83u);
    // Strings cross this interface as UTF-16, while the frame keeps them as UTF-8, so they are
    // converted before the comparison.
    EXPECT_EQ(platform::text::utf16ToUtf8(intf->c_GetSysConfigPath()), "/etc/tarsk/HQ/");
    EXPECT_EQ(platform::text::utf16ToUtf8(intf->c_UserConfigPath()), "/home/u/Config/");
    EXPECT_EQ(platform::text::utf16ToUtf8(intf->c_GetFreePadInfo().LayoutStyle), "Std");
    EXPECT_FALSE(intf->c_IsFreePad());
    std::string signalled;
    frame->OnFireSignalProc = [&](TGraphicsFrameEx&, const quotedata::CodeData& c) { signalled = c.GetZelmCode(); };
    quarnix::TCodeData code{};
    code.t = 1;
    // Every unit of the field is filled, so a reader looking for a terminator would run past it.
    // The signal has to carry exactly the field's 50 characters.
    for (std::size_t i = 0; i < std::size(code.FZelmCode); ++i)
        code.FZelmCode[i] = u'9';  // no terminator: the record's end ends it
    intf->c_FireSignal(code);
    EXPECT_EQ(signalled, std::string(50, '9'));
    // Removing the current page by its ID through the interface also clears the frame's current
    // page, so CurPage does not point to a page that is gone.
    intf->c_RemoveGraphics(1);
    EXPECT_EQ(frame->CurPage(), nullptr);
}

TEST_F(FrameServices, PublishedPropertiesReachTheFrameByName) {
    auto& reg = core::rtti::PublishedClasses();
    TColorMgrEx colors;
    frame->m_colorMgr = &colors;
    frame->SetCode("600000.SH");
    reg.SetProp(*frame, "CurrentSector", core::rtti::TPropValue(std::string("我的自选股")));
    EXPECT_EQ(frame->CurrentSector(), "我的自选股");
    reg.SetProp(*frame, "ColorStyle", core::rtti::TPropValue(std::string("ZelmWhite")));
    EXPECT_EQ(colors.CurStyleName(), "ZelmWhite");
    // The value is not set by the test. It follows from the code: 600000.SH belongs to the group
    // "A.SH".
    EXPECT_EQ(std::get<std::string>(*reg.GetProp(*frame, "AssocMarkets")), "A.SH");
    // A boolean property takes an integer here, with 1 meaning true.
    reg.SetProp(*frame, "DisableSavePageUndoData", core::rtti::TPropValue(std::int64_t(1)));
    EXPECT_TRUE(frame->DisableSavePageUndoData());
    // CurPage takes only a page of this frame: anything else is refused.
    TGPPage stranger;
    reg.SetProp(*frame, "CurPage", core::rtti::TPropValue(static_cast<void*>(&stranger)));
    EXPECT_EQ(curID(), 1u);
    // Page 2 can be fetched while page 1 is current, because loading the group put both of its
    // pages into the frame.
    reg.SetProp(*frame, "CurPage", core::rtti::TPropValue(static_cast<void*>(frame->GetGraphicsByID(2))));
    EXPECT_EQ(curID(), 2u);
    // The connection dialog, when the frame has one.
    EXPECT_FALSE(frame->SetTavroStatus());
    int dialogs = 0;
    frame->ShowTavroStatus = [&] { ++dialogs; };
    reg.SetProp(*frame, "TavroStatus", core::rtti::TPropValue(std::int64_t(1)));
    EXPECT_EQ(dialogs, 1);
    // The frame takes the scheme's background, border and text.
    frame->ReloaderAllFrameColor();
    EXPECT_EQ(frame->m_brushBkgnd, colors.brush("HQC_BACKGD"));
    EXPECT_EQ(frame->m_penBorder, colors.pen("HQC_BORDER"));
    EXPECT_EQ(frame->m_crNormalText, colors.GetColor("HQC_TEXT"));
}

TEST_F(FrameServices, ReloadingTheLayoutReadsTheDocumentAndScriptsAndKeepsPageAndCode) {
    testkit::TempDir etc{"etc"};
    etc.write("HQ/Frame/F.hqc", kLayout);
    etc.write("HQ/Frame/script/init.hqs", "(define reload-init 11)");
    // This script uses the value defined by init.hqs, so it gives 11 + 1 = 12 only if init.hqs has
    // run before it in the same engine.
    etc.write("HQ/Frame/script/global.hqs", "(define reload-global (+ reload-init 1))");
    FrameServicesEngine engine;
    frame->ScriptLibrary = &engine;
    frame->FSysConfigPath = (etc / "HQ").string() + "/";
    loader.SetLayoutPath((etc / "HQ/Frame").string());
    frame->SetCode("600001.SH");
    ASSERT_EQ(curID(), 1u);
    std::string changed = kLayout;
    // The replaced text, from the opening bracket to the quote after 83, is 15 characters long, so
    // the widget's other attributes stay. After the reload 84 must exist and 83 must be gone,
    // which shows that the changed file was read.
    changed.replace(changed.find("<SVCKEY ID=\"83\""), 15, "<SVCKEY ID=\"84\"");
    etc.write("HQ/Frame/F.hqc", changed);
    // A posted message waits in the frame's queue, so the reload does not happen before pump runs
    // it. The call to WndProc further down handles the message at once.
    frame->PostFrameMessage(2084, 0, 0);
    frame->Messages().pump();
    EXPECT_EQ(curID(), 1u);
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "600001.SH");
    EXPECT_NE(frame->FindWidget(84), nullptr);
    EXPECT_EQ(frame->FindWidget(83), nullptr);
    EXPECT_EQ(engine.HQEvalStr("reload-global"), "12");
    // Without a page there is nothing to rebuild.
    frame->RemoveAllPages();
    frame->WndProc(2084, 0, 0);
    EXPECT_EQ(frame->CurPage(), nullptr);
}

// The application's commands: the frame runs what the command manager has
// and says so when it has not.
class Commands : public TZrRefCounted, public IZrCommand {
public:
    std::map<std::uint32_t, std::unique_ptr<TZrCommand>> known;
    std::vector<std::uint32_t> run;
    TStringList prohibit;
    std::int32_t GetCount() override { return 0; }
    TZrCommand* GetCommand(std::int32_t) override { return nullptr; }
    // An unknown ID gives nullptr, which is how the frame learns that the application does not
    // have a command.
    TZrCommand* GetCommandByID(std::uint32_t id) override {
        auto it = known.find(id);
        return it == known.end() ? nullptr : it->second.get();
    }
    TZrCommand* GetCommandByName(const std::string&) override { return nullptr; }
    void RegisterCommand(TZrCommand*) override {}
    void RemoveCommand(TZrCommand*) override {}
    // Any ID is recorded here, known or not. An empty list therefore proves that the frame looked
    // the command up first and did not run it.
    void DoCommand(std::uint32_t id, TZrParamInfo*) override { run.push_back(id); }
    void DoCommand(const std::string&, TZrParamInfo*) override {}
    void DoNextCommand() override {}
    void DoPriorCommand() override {}
    void DoFirstCommand() override {}
    void DoLastCommand() override {}
    void DoHomeCommand() override {}
    TStringList& GetProhibitList() override { return prohibit; }
};

// The stock-type manager: every ".SZ" code is an A share of "A.SZ".
class SecurityInfo : public TZrRefCounted, public quotedata::IZrHQSecurityInfo {
public:
    std::string GetZelmCode() override { return {}; }
    std::string GetStockCode() override { return {}; }
    std::string GetStockName() override { return {}; }
    std::string GetStockType() override { return "A"; }
    char16_t GetListStatus() override { return 0; }
    std::string GetExchange() override { return {}; }
    std::string GetHQType() override { return "A.SZ"; }
    std::int32_t GetHQTypeID() override { return 0; }
    std::string GetIndexCode() override { return {}; }
    std::string GetdefaultSector() override { return "SHA"; }
    std::int32_t GetMarketClean() override { return 0; }
    std::int32_t GetMarketOpen() override { return 0; }
    std::int32_t GetMarketClose() override { return 0; }
    std::string GetHisDir() override { return {}; }
    void SetHisDir(const std::string&) override {}
    std::string GetCity() override { return {}; }
    void SetCity(const std::string&) override {}
    hqcalc::TArrayMarketTimeSep GetMarketTimeSep() override { return {}; }
    void SetMarketTimeSep(const hqcalc::TArrayMarketTimeSep&) override {}
    bool GetUseOwnMarketTimeSep() override { return false; }
    void SetUseOwnMarketTimeSep(bool) override {}
    hqcalc::TArrayDateTime GetMarketTimeSepDateTime() override { return {}; }
    void SetKLineHisVolumeDiv(double) override {}
    double GetKLineHisVolumeDiv() override { return 1; }
    void SetKLineRealTimeVolumeDiv(double) override {}
    double GetKLineRealTimeVolumeDiv() override { return 1; }
};

class SecurityManager : public TZrRefCounted, public quotedata::IZrHQSecurityManager {
public:
    ZrPtr<quotedata::IZrHQSecurityInfo> GetSecurityInfo(const std::string& code) override {
        return code.ends_with(".SZ") ? ZrPtr<quotedata::IZrHQSecurityInfo>(zrMake<SecurityInfo>()) : nullptr;
    }
    std::string GetHQTypeByID(std::int32_t) override { return {}; }
    std::int32_t GetHQTypeIDByName(const std::string&) override { return 0; }
    std::int32_t GetHQMarketOpenByID(std::int32_t) override { return 0; }
    std::int32_t GetHQMarketCleanByID(std::int32_t) override { return 0; }
    std::int32_t GetHQMarketCloseByID(std::int32_t) override { return 0; }
};

using Context = zrfakes::BasicContext<cachelib::TZrCache, IZrSession, IZrUser, IZrConfiguration, Commands>;

TEST_F(FrameServices, TheContextGivesTheCurrentSecuritySectorsAndCommands) {
    frame->SetCode("600000.SH");
    frame->DoHQCommand("HQCMD_F9", {});  // no command manager: logged, nothing runs
    auto ctx = zrMake<Context>();
    ctx->commands = zrMake<Commands>();
    ctx->cache = zrMake<cachelib::TZrCache>();
    auto sector = zrMake<fakes::Sector>("SHA", TStringList{"600000.SH", "600001.SH"});
    ctx->cache->AddSector(sector);
    WireContextServices(*frame, ctx);
    EXPECT_EQ(frame->UserID, "u1");
    // F9 makes the page's code the current security and runs command 1400
    // only when the command manager has it.
    frame->DoHQCommand("HQCMD_F9", {});
    // The current security is set even though the command manager does not know command 1400 yet,
    // so the two effects of F9 are independent.
    EXPECT_EQ(ctx->current, "600000.SH");
    EXPECT_TRUE(ctx->commands->run.empty());
    ctx->commands->known[1400] = std::make_unique<TZrCommand>(1400, "F9", "F_BASE");
    frame->DoHQCommand("HQCMD_F9", {});
    EXPECT_EQ(ctx->commands->run, (std::vector<std::uint32_t>{1400}));
    ASSERT_TRUE(frame->SectorElements);
    EXPECT_EQ(frame->SectorElements("SHA"), (std::vector<std::string>{"600000.SH", "600001.SH"}));
    // An unknown sector gives no value at all, so a caller can tell it from a sector that exists
    // but is empty.
    EXPECT_FALSE(frame->SectorElements("NONE").has_value());
    EXPECT_EQ(frame->GetSectorByName("SHA").get(), static_cast<IZrSector*>(sector.get()));
    // No stock-type manager in the cache: codes are unknown, nothing changes.
    frame->SetCode("000001.SZ");
    EXPECT_EQ(curID(), 1u);
    // The manager the session registers later is found at the next use.
    ctx->cache->SetObject(
        "IZrHQSecurityManager",
        ZrPtr<IZrUnknown>(static_cast<quotedata::IZrHQSecurityManager*>(zrMake<SecurityManager>().get())));
    frame->SetCode("000001.SZ");
    EXPECT_EQ(curID(), 11u);
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "000001.SZ");
    EXPECT_EQ(frame->CurrentSector(), "全部A股");
    // The codes are those of the sector "SHA", which the security information names as the default
    // sector of the code. The frame reaches them through the context's cache.
    EXPECT_EQ(frame->m_lsCurSectorElement, (std::vector<std::string>{"600000.SH", "600001.SH"}));
}

// The stock-type variables: one F10 template for every code.
class Variables : public TZrRefCounted, public quotedata::IZrStockTypeVariable {
public:
    std::string GetVaiableByStockType(const std::string&, const std::string& name) override {
        return name == "F10_URL" ? f10 : "";
    }
    // The template can be changed, so a test can try several addresses with one object that stays
    // in the cache.
    std::string f10 = "https://f10.example/[CODE]";
    ZrPtr<quotedata::IZrHQSecurityManager> GetHQSecurityManager() override { return nullptr; }
    void SetHQSecurityManager(ZrPtr<quotedata::IZrHQSecurityManager>) override {}
};

// Two monitors side by side; the second holds every point right of 1920.
class Monitors : public TZrRefCounted, public IPadWorkspace {
public:
    IHQCommandFrame* GetActiveHQFrame() override { return nullptr; }
    int MonitorIndexAt(gfx::Point p) override {
        // The points are kept so that a test can check which position of the frame was used for
        // the choice and how often it was asked for.
        asked.push_back(p);
        // The border belongs to the second monitor: x = 1919 gives 0 and x = 1920 gives 1, in line
        // with the work areas below.
        return p.x >= 1920 ? 1 : 0;
    }
    std::optional<gfx::Rect> MonitorWorkArea(int i) override {
        if (i == 0)
            return gfx::Rect{0, 0, 1920, 1040};
        if (i == 1)
            return gfx::Rect{1920, 0, 3840, 1040};
        return std::nullopt;
    }
    std::vector<gfx::Point> asked;
};

TEST_F(FrameServices, TheInformationPageOfTheContextOpensOnTheMonitorOfTheFrame) {
    auto ctx = zrMake<Context>();
    ctx->cache = zrMake<cachelib::TZrCache>();
    auto pagr = zrMake<zrfakes::Pagr>();
    ctx->pagr = pagr;
    ctx->caption = "Tarsk";
    frame->SetCode("600000.SH");
    // The services are wired before the variables and the workspace are in the cache. The second
    // F10 below finds both, so they have to be looked up at each use.
    WireContextServices(*frame, ctx);
    // Without the stock-type variables the default address opens, where the
    // browser factory put the page.
    EXPECT_TRUE(frame->DoHQCommand("HQCMD_F10", {}));
    ASSERT_EQ(pagr->pages.size(), 1u);
    EXPECT_EQ(pagr->pages[0]->navigated, (std::vector<std::string>{frame->DefaultInfoUrl}));
    // A width of 0 means that the page was not moved, since there is no workspace yet that could
    // name a monitor.
    EXPECT_EQ(pagr->pages[0]->width, 0);

    ctx->cache->SetObject("IZrStockTypeVariable",
                          ZrPtr<IZrUnknown>(static_cast<quotedata::IZrStockTypeVariable*>(zrMake<Variables>().get())));
    auto monitors = zrMake<Monitors>();
    ctx->cache->SetObject(kPadWorkspaceKey, ZrPtr<IZrUnknown>(static_cast<IPadWorkspace*>(monitors.get())));
    EXPECT_TRUE(frame->DoHQCommand("HQCMD_F10", {}));
    ASSERT_EQ(pagr->pages.size(), 2u);
    const zrfakes::PagrPage& page = *pagr->pages[1];
    EXPECT_TRUE(page.shown);
    EXPECT_EQ(page.caption, "Tarsk");
    EXPECT_EQ(page.navigated, (std::vector<std::string>{"https://f10.example/600000.SH"}));
    // The frame's top-left corner on the desktop picks the monitor.
    EXPECT_EQ(monitors->asked, (std::vector<gfx::Point>{{1000, 1000}}));
    EXPECT_EQ((std::vector<int>{page.left, page.top, page.width, page.height}), (std::vector<int>{0, 0, 1920, 1040}));
}

TEST_F(FrameServices, AnInformationAddressOfAServersAliasGoesToThatServer) {
    auto ctx = zrMake<Context>();
    ctx->cache = zrMake<cachelib::TZrCache>();
    auto pagr = zrMake<zrfakes::Pagr>();
    ctx->pagr = pagr;
    auto session = zrMake<zrfakes::Session>();
    session->servers.emplace_back("F10Server", "127.0.0.1:8080");
    ctx->session = session;
    auto variables = zrMake<Variables>();
    ctx->cache->SetObject("IZrStockTypeVariable",
                          ZrPtr<IZrUnknown>(static_cast<quotedata::IZrStockTypeVariable*>(variables.get())));
    frame->SetCode("600000.SH");
    WireContextServices(*frame, ctx);
    struct Case {
        const char* variable;
        const char* opened;
    } cases[] = {
        {"F10Server/f10.aspx?code=[CODE]", "http://127.0.0.1:8080/f10.aspx?code=600000.SH"},
        {"f10server?code=[CODE]", "http://127.0.0.1:8080?code=600000.SH"},
        {"Unknown/f10.aspx?code=[CODE]", "Unknown/f10.aspx?code=600000.SH"},  // left for the browser to refuse
        {"https://F10Server/[CODE]", "https://F10Server/600000.SH"},          // a full address stays
    };
    for (const Case& c : cases) {
        variables->f10 = c.variable;
        // The pages of the previous case are dropped, so each case is checked against the one page
        // that it opened itself.
        pagr->pages.clear();
        EXPECT_TRUE(frame->DoHQCommand("HQCMD_F10", {}));
        ASSERT_EQ(pagr->pages.size(), 1u);
        EXPECT_EQ(pagr->pages[0]->navigated, (std::vector<std::string>{c.opened})) << c.variable;
    }
}

// An intraday chart as the frame's settings keep it: its days per market.
class MinuteProbe : public CodeProbe {
public:
    // The class name has to match the registration in the test below, because the settings reach
    // MultiDays through the published class of that name.
    MinuteProbe() : CodeProbe(5) { className = "TGPMinute"; }
    std::int64_t days = 1;
};

// A copied pad window's frame starts with what its source shows now, not
// with what the source last stored; the source's page stays restored.
TEST(FrameLayoutCopy, ACopiedFrameStartsWithItsSourcesLiveSettings) {
    registerTags();
    core::rtti::TClassBuilder<MinuteProbe>(core::rtti::PublishedClasses().Register("TGPMinute", "THQBaseWidget"))
        .Integer(
            "MultiDays", [](const MinuteProbe& m) { return m.days; },
            [](MinuteProbe& m, std::int64_t v) { m.days = v; });
    // Both frames get a page built the same way, with the same IDs and market, so that settings
    // taken from the source fit the copy. The minute chart is returned as well, to be changed and
    // read directly.
    const auto makePage = [] {
        auto* page = new TGPPage;
        page->SetID(1);
        page->SetMarkets("SH");
        auto* minute = new MinuteProbe;
        page->AddChild(minute, false);
        return std::pair{page, minute};
    };
    TestHost sourceHost{400, 300, true}, copyHost{400, 300, true};
    TGraphicsFrameEx source, copy;
    source.AttachHost(&sourceHost);
    copy.AttachHost(&copyHost);
    const auto [sourcePage, sourceMinute] = makePage();
    source.AddGraphics(sourcePage);
    source.SetCurPage(sourcePage);
    ASSERT_TRUE(sourcePage->UnSerialized());
    // The value changes after the page was restored, so it exists only in the live widget. A copy
    // made from stored settings would miss it.
    sourceMinute->days = 4;

    // The copy has no page yet. It receives the settings first and applies them when its own page
    // is added and made current, so this order matters.
    source.CopyLiveLayoutTo(copy);
    EXPECT_TRUE(sourcePage->UnSerialized());
    const auto [copyPage, copyMinute] = makePage();
    copy.AddGraphics(copyPage);
    copy.SetCurPage(copyPage);
    // The copy's chart was created with 1 day, so the 4 can only have come from the source's live
    // value.
    EXPECT_EQ(copyMinute->days, 4);
}

// A sector of a tree with its own ID and parent, as the session's sectors are.
class TreeSector : public fakes::Sector {
public:
    TreeSector(std::string name, std::string id, IZrSector* parent)
        : fakes::Sector(std::move(name)), id_(std::move(id)), parent_(parent) {}
    std::string GetSectorID() override { return id_; }
    ZrPtr<IZrSector> GetParent() override { return parent_; }

private:
    std::string id_;
    // The parent is a plain pointer because a parent already holds its children. A counted pointer
    // back would make a cycle that is not released. The parent therefore has to outlive the child.
    IZrSector* parent_;
};

TEST_F(FrameServices, TheLookUpsReachTheApplicationCacheAndSession) {
    // Before the frame has a context nothing is known.
    EXPECT_EQ(frame->GetSysSector(), nullptr);
    EXPECT_EQ(frame->GetSectorByID("S11"), nullptr);
    EXPECT_EQ(frame->GetServerAddress("hq"), "");
    auto ctx = zrMake<Context>();
    ctx->cache = zrMake<cachelib::TZrCache>();
    auto session = zrMake<zrfakes::Session>();
    session->servers.emplace_back("hq", "10.0.0.1");
    ctx->session = session;
    // System: root > 股票 (S1) > 上证A股 (S11); the user's: root > 自选 (U1).
    auto sysRoot = zrMake<TreeSector>("", "S0", nullptr);
    auto stocks = zrMake<TreeSector>("股票", "S1", sysRoot.get());
    auto sha = zrMake<TreeSector>("上证A股", "S11", stocks.get());
    // Both directions have to be set: the constructor gives the child its parent, and add puts the
    // child into the parent's list.
    sysRoot->add(stocks);
    stocks->add(sha);
    ctx->cache->SetSystemSectorRoot(sysRoot);
    auto userRoot = zrMake<TreeSector>("", "U0", nullptr);
    auto mine = zrMake<TreeSector>("自选", "U1", userRoot.get());
    userRoot->add(mine);
    ctx->cache->SetUserSectorRoot(userRoot);
    ctx->cache->AddSecurity(zrMake<fakes::Security>("600000.SH", "浦发银行", "A"));
    WireContextServices(*frame, ctx);

    ASSERT_NE(frame->GetSecurityByCode("600000.SH"), nullptr);
    EXPECT_EQ(frame->GetSecurityByCode("600000.SH")->GetStockName(), "浦发银行");
    EXPECT_EQ(frame->GetSecurityByCode("NOPE"), nullptr);
    EXPECT_EQ(frame->GetSysSector().get(), static_cast<IZrSector*>(sysRoot.get()));
    EXPECT_EQ(frame->GetUserSector().get(), static_cast<IZrSector*>(userRoot.get()));
    // The search goes below the first level, as S11 lies under S1. It also covers both trees,
    // since U1 is in the user's tree. An unknown or empty ID gives nullptr.
    EXPECT_EQ(frame->GetSectorByID("S11").get(), static_cast<IZrSector*>(sha.get()));
    EXPECT_EQ(frame->GetSectorByID("U1").get(), static_cast<IZrSector*>(mine.get()));
    EXPECT_EQ(frame->GetSectorByID("S9"), nullptr);
    EXPECT_EQ(frame->GetSectorByID(""), nullptr);
    // The server is stored as "hq" and found as "HQ", so the case of the name does not count. An
    // unknown name gives an empty address.
    EXPECT_EQ(frame->GetServerAddress("HQ"), "10.0.0.1");
    EXPECT_EQ(frame->GetServerAddress("news"), "");
    // Asked at each use: a root the cache takes later is the frame's.
    ctx->cache->SetSystemSectorRoot(nullptr);
    EXPECT_EQ(frame->GetSysSector(), nullptr);
    EXPECT_EQ(frame->GetSectorByID("S11"), nullptr);
}

// A context whose master page lives in a window.
class WindowContext : public Context {
public:
    ZrHandle GetMasterPageHandle() override { return handle; }
    // The value 0 means that the master page has no window, and the first F9 below must then
    // activate nothing.
    ZrHandle handle = 0;
};

TEST_F(FrameServices, F9WithActivateBringsTheMasterPagesWindowForward) {
    std::vector<ZrHandle> activated;
    bool alive = true;
    // The activator is shared by the whole process and refers to two local variables of this test.
    // It has to be reset before the test ends.
    SetWindowActivator([&](ZrHandle h) {
        activated.push_back(h);
        return alive;
    });
    auto ctx = zrMake<WindowContext>();
    WireContextServices(*frame, ctx);
    frame->DoHQCommand("HQCMD_F9", {ZrVariant(std::string("activate"))});
    EXPECT_TRUE(activated.empty());  // no master page window: nothing to reach
    ctx->handle = 0x1234;
    frame->DoHQCommand("HQCMD_F9", {ZrVariant(std::string("activate"))});
    frame->DoHQCommand("HQCMD_F9", {});  // without "activate" the window stays
    EXPECT_EQ(activated, (std::vector<ZrHandle>{0x1234}));
    alive = false;  // a window gone is only logged
    frame->ActiveMainApp();
    // The activator was asked a second time and answered false. The call simply returns, and the
    // frame goes on working.
    EXPECT_EQ(activated.size(), 2u);
    SetWindowActivator(nullptr);
    // With no activator set the call does nothing, so the count stays at 2.
    frame->ActiveMainApp();
    EXPECT_EQ(activated.size(), 2u);
}

}  // namespace
}  // namespace widgets::test
