// The page frame over a real layout document: choosing and loading pages by
// market and type, the K-line cycle before the request, history steps,
// paging through the sector and the frame's messages.

#include "core/contracts/ZrExceptions.h"
#include "core/rtti/PublishedClass.h"
#include "core/sector/tests/SectorFakes.h"
#include "widgets/commands/HQChartIntf.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/layout/LayoutLoader.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <gtest/gtest.h>

#include <map>

namespace widgets::test {
namespace {

// Borrowed pointer to the running test's log. The widget factories below capture nothing, so this
// global is how the widgets they create reach the fixture. It is null between tests.
std::vector<std::string>* g_log = nullptr;

// The two cycle setters write different texts, so a test can tell which one the frame called.
// CycleType answers 0 whatever was set, so the log is the sole record of a cycle change.
class ChartDouble : public CodeProbe, public IKLineChart {
public:
    ChartDouble() : CodeProbe(0) { SetVisible(true); }
    int GetWidgetType() const override { return kWidgetKLineChart; }
    core::rtti::TPublished& Published() override { return *this; }
    void SetCycleType(std::int32_t c) override { note("cycle:" + std::to_string(c)); }
    void SetCycleTypeNoRequest(std::int32_t c) override { note("cycle-norequest:" + std::to_string(c)); }
    std::int32_t CycleType() override { return 0; }
    void SwitchCycleType() override {}
    void ShowMA(bool, bool) override {}
    void SetMAGroup(std::int32_t) override {}
    std::int32_t IndexGlyphCount() override { return 0; }
    void Refresh() override { note("refresh"); }
    void SimpleRefresh() override { note("simple-refresh"); }

private:
    static void note(const std::string& s) {
        if (g_log)
            g_log->push_back(s);
    }
};

// Writes "fire" into the same log as the chart, after the base double has done its own work.
// Sharing one list makes the order of a cycle change and a request comparable.
class LoggingAdapter : public NetAdapterDouble {
public:
    void FireRequests(bool force, bool subscribeOnly) override {
        NetAdapterDouble::FireRequests(force, subscribeOnly);
        if (g_log)
            g_log->push_back("fire");
    }
};

// A quote widget of a given widget type.
template <int Type>
class Typed : public CodeProbe {
public:
    Typed() : CodeProbe(0) { SetVisible(true); }
    int GetWidgetType() const override { return Type; }
};

// The lambda initialises a function-local static, so it runs on the first call and later fixtures
// skip it. The registered factories therefore outlive a single test and must not capture fixture
// state.
void graphicsFrameExRegisterTags() {
    static const bool once = [] {
        registerStartupWidgets();
        core::rtti::PublishedClasses().Register("CodeProbe", "THQBaseWidget");
        WidgetRegistry().RegisterWidgetClass("KCHART", [] { return new ChartDouble; });
        WidgetRegistry().RegisterWidgetClass("SECTORTREE", [] { return new Typed<10024>; });
        WidgetRegistry().RegisterWidgetClass("DEALMIN", [] { return new Typed<10051>; });
        WidgetRegistry().RegisterWidgetClass("DEALREPORT", [] { return new Typed<10116>; });
        WidgetRegistry().RegisterWidgetClass("ALERTTOTAL", [] { return new Typed<10118>; });
        return true;
    }();
    (void)once;
}

// No page ID occurs twice, so an ID alone tells which group and page were loaded. "HK" names
// default page 99, which it does not contain; "A.SH" and "A.SZ" each pair a minute page with a
// K-line page; container 60 starts hidden.
const char* kGraphicsFrameExLayout = R"(<Root><Layout name="Std">
  <Group name="A.SH" defaultpage="1"><PAGE ID="1" type="ptMinute">
    <DEALMIN ID="61"/><AUTOTABCONTAINEREXT ID="60" Visible="False"><DEALREPORT ID="62"/></AUTOTABCONTAINEREXT>
    <ALERTTOTAL ID="70"/></PAGE><PAGE ID="2" type="ptKLine"><KCHART ID="20"/></PAGE></Group>
  <Group name="A.SZ" defaultpage="11"><PAGE ID="11" type="ptMinute"/><PAGE ID="12" type="ptKLine"><KCHART ID="120"/></PAGE></Group>
  <Group name="HK" defaultpage="99"><PAGE ID="21"/></Group>
  <Group name="JKP3" defaultpage="30"><PAGE ID="30"/></Group>
  <Group name="default" defaultpage="50"><PAGE ID="50"><SECTORTREE ID="51"/></PAGE></Group>
</Layout></Root>)";

// The frame holds pointers to host and loader and callbacks into other members, so those must live
// as long as it does. log, contextCodes and securities are declared after frame and would be
// destroyed before it, which is why TearDown resets the frame by hand.
struct FrameEx : ::testing::Test {
    TestHost host{400, 300, true};
    TzrLayoutLoaderNewArt loader;
    std::unique_ptr<TGraphicsFrameEx> frame;
    LoggingAdapter* net = nullptr;
    std::vector<std::string> log, contextCodes;
    // The first text is the layout group for the code and the third the name of its sector, as
    // SectorElements takes it. "X.BAD" is a known security whose group is not in the layout,
    // unlike "NOPE", which is not known at all.
    std::map<std::string, TFrameSecurityInfo> securities{{"600000.SH", {"A.SH", "A", "SHA"}},
                                                         {"600001.SH", {"A.SH", "A", "SHA"}},
                                                         {"000001.SZ", {"A.SZ", "A", "SZA"}},
                                                         {"00700.HK", {"HK", "H", "HKALL"}},
                                                         {"X.BAD", {"NOWHERE", "", ""}}};

    void SetUp() override {
        graphicsFrameExRegisterTags();
        g_log = &log;
        loader.LoadConfigText(kGraphicsFrameExLayout);
        frame = std::make_unique<TGraphicsFrameEx>();
        frame->AttachHost(&host);
        frame->FInfo = {"Std", "V", "P", "F", "g1"};
        frame->m_LayoutLoader = &loader;
        frame->SecurityInfo = [this](const std::string& c) -> std::optional<TFrameSecurityInfo> {
            auto it = securities.find(c);
            return it == securities.end() ? std::nullopt : std::optional(it->second);
        };
        frame->SectorElements = [](const std::string& s) -> std::optional<std::vector<std::string>> {
            if (s == "SHA" || s == kAllASharesSector)
                return std::vector<std::string>{"600000.SH", "600001.SH"};
            return std::nullopt;
        };
        frame->OnContextCurrentCode = [this](const std::string& c) { contextCodes.push_back(c); };
        // The raw pointer is taken before ownership passes to the frame. The factory has to be set
        // before CreateHQNetAdapter below, or net would stay null for the tests that read it.
        frame->NetAdapterFactory = [this] {
            auto a = std::make_unique<LoggingAdapter>();
            net = a.get();
            return a;
        };
        frame->CreateHQNetAdapter();
    }
    void TearDown() override {
        frame.reset();
        // Cleared after the frame is gone, so a widget that logs while being destroyed still
        // writes to a live vector.
        g_log = nullptr;
    }
    std::uint32_t curID() const { return frame->CurPage() ? frame->CurPage()->ID() : 0; }
};

TEST_F(FrameEx, SetCodeLoadsTheMarketsPageAndKeepsItWithinTheMarket) {
    frame->SetCode("600000.SH");
    EXPECT_EQ(curID(), 1u);
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "600000.SH");
    EXPECT_EQ(frame->FAssocMarkets, (std::vector<std::string>{"A.SH"}));
    const auto entries = frame->History().Entries().size();
    frame->SetCode("600000.SH");  // the same code: the page stays, nothing recorded
    EXPECT_EQ(curID(), 1u);
    EXPECT_EQ(frame->History().Entries().size(), entries);
    frame->SetCode("600001.SH");  // a new code of the same market: recorded first
    EXPECT_EQ(curID(), 1u);
    EXPECT_EQ(frame->History().Entries().size(), entries + 1);
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "600001.SH");
    // An unknown code changes nothing.
    frame->SetCode("NOPE");
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "600001.SH");
}

TEST_F(FrameEx, SetCodeOfAnotherMarketOnAKLinePageShowsThatGroupsKLinePage) {
    ASSERT_TRUE(frame->GotoTechAnalyzePage("600000.SH", "KLine", ""));
    EXPECT_EQ(curID(), 2u);
    frame->SetCode("000001.SZ");
    // Group "A.SZ" has default page 11, so 12 shows that the kind of the page being left, K-line,
    // decided the choice and not the default.
    EXPECT_EQ(curID(), 12u);
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "000001.SZ");
    // The other group's pages went with the load.
    EXPECT_EQ(frame->GetGraphicsByID(1), nullptr);
}

TEST_F(FrameEx, KLineCycleIsSetBeforeTheRequestAndTheContextFollows) {
    ASSERT_TRUE(frame->GotoTechAnalyzePage("600000.SH", "KLine", "WEEK"));
    const auto cycle = std::find(log.begin(), log.end(), "cycle-norequest:1121");
    ASSERT_NE(cycle, log.end());
    // The search for "fire" starts at the cycle entry, so a request made only before the cycle was
    // set would fail here.
    EXPECT_NE(std::find(cycle, log.end(), "fire"), log.end());
    EXPECT_EQ(contextCodes.back(), "600000.SH");
    log.clear();
    ASSERT_TRUE(frame->GotoTechAnalyzePage("600000.SH", "KLine", "SOMETIME"));
    // "SOMETIME" is not a known cycle text and yields 1120, the value the F5 test expects for the
    // day cycle. front() also demands that nothing, such as a request, is logged before it.
    EXPECT_EQ(log.front(), "cycle-norequest:1120");
    // An empty page type keeps the page's kind; an empty code does nothing.
    frame->GotoTechAnalyzePage("600000.SH", "Minute", "");
    ASSERT_TRUE(frame->GotoTechAnalyzePage("600001.SH", "", ""));
    EXPECT_EQ(curID(), 1u);
    EXPECT_FALSE(frame->GotoTechAnalyzePage("", "KLine", ""));
}

TEST_F(FrameEx, SwitchingMinuteAndKLineOfOneGroupRunsWithTheAdapterOff) {
    frame->GotoTechAnalyzePage("600000.SH", "Minute", "");
    net->log.clear();
    bool disabledDuringSwitch = false;
    // UnSerializeProc is called while the switch is still under way, which makes it a probe for
    // the adapter's state at that moment. The check after the call covers the other half: the
    // adapter is on again.
    frame->UnSerializeProc = [&](TGraphicsFrameEx&, TGPPage*) { disabledDuringSwitch = net->Disable(); };
    frame->GotoTechAnalyzePage("600000.SH", "KLine", "");
    EXPECT_TRUE(disabledDuringSwitch);
    EXPECT_FALSE(net->Disable());
}

TEST_F(FrameEx, SerialisationProceduresReplaceTheFramesOwnStore) {
    std::vector<std::string> calls;
    TGraphicsFrameEx* self = frame.get();
    frame->SerializeProc = [&calls, self](TGraphicsFrameEx& f, TGPPage* p) {
        EXPECT_EQ(&f, self);
        calls.push_back("save:" + std::to_string(p->ID()));
    };
    frame->UnSerializeProc = [&](TGraphicsFrameEx&, TGPPage* p) { calls.push_back("load:" + std::to_string(p->ID())); };
    frame->GotoTechAnalyzePage("600000.SH", "Minute", "");
    frame->GotoTechAnalyzePage("600000.SH", "KLine", "");
    // Nothing is saved before "load:1" because no page was shown yet. Leaving page 1 saves it
    // before page 2 is loaded.
    EXPECT_EQ(calls, (std::vector<std::string>{"load:1", "save:1", "load:2"}));
    // calls belongs to the test body and is gone by the time TearDown resets the frame, so a
    // procedure left in place would write to a dead vector.
    frame->SerializeProc = nullptr;  // the frame's end serialises its pages again
    frame->UnSerializeProc = nullptr;
}

TEST_F(FrameEx, BackAtTheEndRecordsTheCurrentPageSoForwardReturns) {
    frame->GotoTechAnalyzePage("600000.SH", "Minute", "");
    frame->GotoTechAnalyzePage("000001.SZ", "Minute", "");
    EXPECT_EQ(curID(), 11u);
    ASSERT_TRUE(frame->DoHQCommand("HQCMD_UNDOPAGEBYID", {}));
    EXPECT_EQ(curID(), 1u);
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "600000.SH");
    ASSERT_TRUE(frame->DoHQCommand("HQCMD_REDOPAGE", {}));
    EXPECT_EQ(curID(), 11u);
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "000001.SZ");
}

TEST_F(FrameEx, PageDownAndUpWrapThroughTheSectorsCodes) {
    frame->GotoTechAnalyzePage("600001.SH", "Minute", "");
    // "UNKNOWN" is in neither securities nor the sector lists and is left out, so paging cannot
    // land on it. The remaining codes keep their order, which puts the current code last.
    frame->SetCodeOrder(
        {ZrVariant(std::string("600000.SH")), ZrVariant(std::string("UNKNOWN")), ZrVariant(std::string("600001.SH"))});
    EXPECT_EQ(frame->m_lsCurSectorElement, (std::vector<std::string>{"600000.SH", "600001.SH"}));
    frame->OnKeyUp(0x22, 0);  // Page Down on the last code: the first
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "600000.SH");
    frame->OnKeyUp(0x21, 0);  // Page Up on the first: the last
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "600001.SH");
    EXPECT_EQ(curID(), 1u);
}

TEST_F(FrameEx, MessagesLoadTheMonitorGroupAndMoveBetweenPages) {
    frame->WndProc(2104, 3, 0);
    EXPECT_EQ(curID(), 30u);
    frame->GotoTechAnalyzePage("600000.SH", "Minute", "");
    frame->WndProc(2045, 0, 0);
    EXPECT_EQ(curID(), 2u);
    log.clear();
    frame->WndProc(2048, 0, 0);
    // 20 is the ID of the chart on page 2. With it, 0 asks for the simple refresh, while 7 adds
    // nothing to the log: three messages leave two entries.
    frame->WndProc(2074, 0, 20);
    frame->WndProc(2074, 7, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"refresh", "simple-refresh"}));
    frame->WndProc(2044, 0, 0);
    EXPECT_EQ(curID(), 1u);
}

TEST_F(FrameEx, ABurstOfKLineRefreshesCostsOne) {
    frame->GotoTechAnalyzePage("600000.SH", "KLine", "");
    log.clear();
    // The five posts carry the same message number and parameters and leave one "refresh" after
    // the pump. The 1 selects the full refresh, where 0 in the later post selects the simple one.
    for (int i = 0; i < 5; ++i)
        frame->PostFrameMessage(2074, 1, 20);
    frame->Messages().pump();
    EXPECT_EQ(log, (std::vector<std::string>{"refresh"}));
    frame->PostFrameMessage(2074, 0, 20);
    frame->Messages().pump();
    EXPECT_EQ(log, (std::vector<std::string>{"refresh", "simple-refresh"}));
}

TEST_F(FrameEx, BadPagesAndGroupsLoadNothingAndSayWhy) {
    // A page ID that is not a whole number reaches the caller; nothing loads.
    EXPECT_THROW(frame->LoadLayout("JKP3", "3x", ""), EConvertError);
    EXPECT_TRUE(frame->RootObjects().empty());
    // An unknown market falls back to "A.SH".
    frame->SetCode("X.BAD");
    EXPECT_EQ(curID(), 1u);
    // A group whose default page names nothing: a message and no switch.
    frame->SetCode("00700.HK");
    // boxes holds the messages since the fixture began, so this also shows that neither the bad
    // page ID nor the unknown market raised one. The cause here is default page 99, while group
    // "HK" holds page 21 alone.
    EXPECT_EQ(host.boxes, (std::vector<std::string>{"提示|出错，没有默认页面"}));
    EXPECT_EQ(frame->CurPage(), nullptr);
    // A style other than the frame's removes every page.
    EXPECT_FALSE(frame->LoadConfigLayOut("Other", "A.SH", nullptr, LoadLayoutShowTypes::stDefault));
    EXPECT_TRUE(frame->RootObjects().empty());
}

TEST_F(FrameEx, ADefaultPageThatIsNoWholeNumberNamesNoPage) {
    // Refused texts load the group as one without a default page does: a
    // message and no page, never the page their leading digits name.
    struct Case {
        const char* attribute;
        std::uint32_t page;
    };
    // The text goes straight into the Group tag, so the empty one gives a group without the
    // attribute. The accepted value comes last, so no refused case starts with a page left from
    // it.
    const Case cases[] = {
        {"", 0},
        {R"(defaultpage="2x")", 0},
        {R"(defaultpage="-2")", 0},
        {R"(defaultpage="2 2")", 0},
        {R"(defaultpage="2")", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        loader.LoadConfigText(std::string(R"(<Root><Layout name="Std"><Group name="A.SH" )") + c.attribute +
                              R"(><PAGE ID="1" type="ptMinute"/><PAGE ID="2"/></Group></Layout></Root>)");
        host.boxes.clear();
        // The call answers true even when no page is shown; the current page and the message tell
        // the cases apart. For "2x", a reader of leading digits would show page 2, which exists,
        // and the 0 expected below would fail.
        EXPECT_TRUE(frame->LoadConfigLayOut("Std", "A.SH", nullptr, LoadLayoutShowTypes::stDefault));
        EXPECT_EQ(curID(), c.page);
        EXPECT_EQ(host.boxes.size(), c.page == 0 ? 1u : 0u);
    }
}

TEST_F(FrameEx, F5SwitchesBetweenTheMinuteAndKLinePagesOfTheMarkets) {
    std::string context = "600000.SH";
    frame->ContextCurrentCode = [&] { return context; };
    ASSERT_TRUE(frame->DoF5Action());  // no page: the context's code on its minute page
    EXPECT_EQ(curID(), 1u);
    log.clear();
    ASSERT_TRUE(frame->DoHQCommand("HQCMD_F5", {}));
    EXPECT_EQ(curID(), 2u);
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "600000.SH");
    // The entry wanted is "cycle:1120" from the plain setter; the no-request setter would log
    // "cycle-norequest:1120" and not match.
    EXPECT_NE(std::find(log.begin(), log.end(), "cycle:1120"), log.end());  // back to the day cycle
    EXPECT_FALSE(net->Disable());
    frame->WndProc(2094, 0, 0);
    EXPECT_EQ(curID(), 1u);
}

TEST_F(FrameEx, StockListFallsBackToTheUsersOwnSectorOnTheDefaultPage) {
    std::vector<std::string> asked;
    frame->SectorByName = [&](const std::string& name) {
        asked.push_back(name);
        return name == kMyStocksSector ? ZrPtr<IZrSector>(new fakes::Sector(name)) : ZrPtr<IZrSector>();
    };
    frame->GotoTechAnalyzePage("600000.SH", "Minute", "");
    // With no current sector, the "[CURRENTSECTOR]" placeholder has nothing to stand for, so the
    // lookup ends at kMyStocksSector.
    frame->SetCurrentSector("");
    ASSERT_TRUE(frame->DoHQCommand("HQCMD_STOCKLIST", {ZrVariant(std::string("[CURRENTSECTOR]")),
                                                       ZrVariant(std::string()), ZrVariant(std::int64_t(0))}));
    EXPECT_EQ(asked.back(), kMyStocksSector);
    EXPECT_EQ(curID(), 50u);
    EXPECT_NE(frame->CurPage()->Code().t & 2, 0);  // a sector record
    EXPECT_EQ(frame->CurPage()->Code().GetSectorName(), kMyStocksSector);
    EXPECT_FALSE(frame->FindWidget(51)->Visible());  // the sector tree hidden
    // An unknown sector with the default page loaded: that page, answer False.
    frame->GotoTechAnalyzePage("600000.SH", "Minute", "");
    // False speaks of the sector and not of the page: page 50 is loaded all the same, so a caller
    // cannot take it to mean that nothing changed.
    EXPECT_FALSE(frame->ShowStockList("NoSuchSector", "", 2, ""));
    EXPECT_EQ(curID(), 50u);
}

TEST_F(FrameEx, F2TogglesTheDealListsAndAlertsToggleTheirTotals) {
    frame->GotoTechAnalyzePage("600000.SH", "Minute", "");
    THQBaseWidget* tabs = frame->FindWidget(60);
    ASSERT_FALSE(tabs->Visible());
    // The answer is false although the container is toggled, so the result does not tell whether
    // anything changed.
    EXPECT_FALSE(frame->DoF2Action());
    EXPECT_TRUE(tabs->Visible());
    frame->DoF2Action();
    EXPECT_FALSE(tabs->Visible());
    THQBaseWidget* total = frame->FindWidget(70);
    // Typed makes its widgets visible on creation, so the hidden total is the effect of "Stat";
    // "Alert" brings it back.
    frame->DoHQCommand("HQCMD_SWITCHALERT", {ZrVariant(std::string("Stat"))});
    EXPECT_FALSE(total->Visible());
    frame->DoHQCommand("HQCMD_SWITCHALERT", {ZrVariant(std::string("stat"))});  // exact texts only
    EXPECT_FALSE(total->Visible());
    frame->DoHQCommand("HQCMD_SWITCHALERT", {ZrVariant(std::string("Alert"))});
    EXPECT_TRUE(total->Visible());
}

}  // namespace
}  // namespace widgets::test
