// The HQ command interpreter against a recording frame, and the K-line rules
// against chart doubles whose properties go through the published registry.

#include <gtest/gtest.h>

#include <map>

#include "core/rtti/PublishedClass.h"
#include "widgets/commands/HQChartIntf.h"
#include "widgets/commands/HQCommandDispatch.h"
#include "widgets/commands/HQKLineCommands.h"

namespace widgets::test {
namespace {

// Each command goes through DoHQCommand on a Recorder, which turns the handler calls into lines of
// text; the test then compares the returned answer and the ordered log, so a changed order of
// calls fails just as a changed argument does. The K-line tests call the rule functions directly
// on Chart, Pane and Container. Property writes land in Chart::props through accessors that
// KLineRules registers for the suite, while direct chart calls are noted in Chart::calls or
// Chart::maGroup. Pane keeps its history of type changes, which shows whether a rule stopped at
// the first type of a name or went on to the last.
std::string Q(const std::string& s) { return "'" + s + "'"; }

// Logs every call as "Name(args)"; answers what `answer` says (true by default).
class Recorder : public IHQCommandHandlers {
public:
    std::vector<std::string> log;
    // Keyed by the short name used in the log, not by the method name: "AddElement" steers
    // AddToUserSectorElement. A key that matches no logged name has no effect.
    std::map<std::string, bool> answer;
    std::string code;

    // Logs before it looks up the answer, so a refused call still appears in the log. The lookup
    // uses find because operator[] would insert a false entry for a name nobody configured.
    bool ans(const std::string& name, std::string args) {
        log.push_back(name + "(" + args + ")");
        auto it = answer.find(name);
        return it == answer.end() ? true : it->second;
    }
    // The comma depends on whether text has been collected so far, not on the position. Empty
    // strings therefore go through Q first: Q("") is two quote marks, which keeps the place of an
    // empty argument, as in Goto('600000.SH','','').
    static std::string J(std::initializer_list<std::string> a) {
        std::string s;
        for (const auto& x : a)
            s += (s.empty() ? "" : ",") + x;
        return s;
    }
    bool GotoTechAnalyzePage(const std::string& c, const std::string& p, const std::string& y) override {
        return ans("Goto", J({Q(c), Q(p), Q(y)}));
    }
    // A void handler drops the result of ans, so an entry in `answer` cannot change what the
    // interpreter sees here.
    void LoadLayout(const std::string& g, const std::string& i, const std::string& t) override {
        ans("LoadLayout", J({Q(g), Q(i), Q(t)}));
    }
    // std::to_string promotes a bool to int, so true and false read as 1 and 0 in the expected
    // logs.
    void FireRequests(bool a, bool b) override { ans("FireRequests", J({std::to_string(a), std::to_string(b)})); }
    void CleanUndoHis() override { ans("CleanUndoHis", ""); }
    bool UndoPageByID() override { return ans("Undo", ""); }
    bool RedoPage() override { return ans("Redo", ""); }
    // Only the number of codes is logged; their values and order are not compared.
    void SetCodeOrder(const std::vector<ZrVariant>& c) override { ans("SetCodeOrder", std::to_string(c.size())); }
    bool DoF5Action() override { return ans("F5", ""); }
    bool DoF2Action() override { return ans("F2", ""); }
    bool NavToUrl(const std::string& v) override { return ans("NavToUrl", Q(v)); }
    void ActiveMainApp() override { ans("ActiveMainApp", ""); }
    bool ShowStockList(const std::string& n, const std::string& p, std::int32_t t, const std::string& c) override {
        return ans("ShowStockList", J({Q(n), Q(p), std::to_string(t), Q(c)}));
    }
    bool AddToUserSector(const std::string& n) override { return ans("AddToUserSector", Q(n)); }
    bool AddToUserSectorElement(const std::string& c, const std::string& s) override {
        return ans("AddElement", J({Q(c), Q(s)}));
    }
    bool DelFromUserSectorElement(const std::string& c, const std::string& s) override {
        return ans("DelElement", J({Q(c), Q(s)}));
    }
    void AddToLocateUserSectorMember(const std::string& s, const std::string& c) override {
        ans("AddLocate", J({Q(s), Q(c)}));
    }
    void DelFromLocateUserSectorMember(const std::string& s, const std::string& c) override {
        ans("DelLocate", J({Q(s), Q(c)}));
    }
    void SwitchKLineCycle() override { ans("SwitchKLineCycle", ""); }
    bool SwitchCycle(const std::string& c) override { return ans("SwitchCycle", Q(c)); }
    bool SwitchKLineType(const std::string& c) override { return ans("KLineType", Q(c)); }
    bool SwitchKLineCoordType(const std::string& c) override { return ans("Coord", Q(c)); }
    bool SwitchKLineMAType(const std::string& c) override { return ans("MAType", Q(c)); }
    bool ShowMA(const std::string& c) override { return ans("ShowMA", Q(c)); }
    bool ShowVolume(const std::string& c) override { return ans("ShowVolume", Q(c)); }
    bool CfgMA() override { return ans("CfgMA", ""); }
    bool CfgIndica() override { return ans("CfgIndica", ""); }
    bool ChangeKLineIndex(bool i) override { return ans("ChangeKLineIndex", std::to_string(i)); }
    bool AddAndSwitchIndex(const std::string& c) override { return ans("AddAndSwitchIndex", Q(c)); }
    bool SwitchIndexTemplate(std::int32_t n) override { return ans("Template", std::to_string(n)); }
    bool SwitchMinuteIndex(const std::string& c) override { return ans("MinuteIndex", Q(c)); }
    bool ShowCurYBHLD(std::int32_t n) override { return ans("YBHLD", std::to_string(n)); }
    bool ShowCurTargetPrice(std::int32_t n) override { return ans("Target", std::to_string(n)); }
    bool SwitchAlert(const std::string& c) override { return ans("SwitchAlert", Q(c)); }
    bool ShortSmartOption() override { return ans("ShortSmartOption", ""); }
    bool ShowShortSmart() override { return ans("ShowShortSmart", ""); }
    void OnFrameHide() override { ans("OnFrameHide", ""); }
    void OnFrameShow() override { ans("OnFrameShow", ""); }
    // Leaves no log line, so a command may ask for the page code without changing the expected
    // log.
    std::string CurrentPageCode() override { return code; }
    void SetContextCurrentCode(const std::string& c) override { ans("SetCurrent", Q(c)); }
    void RunAppCommand(std::uint32_t id) override { ans("RunApp", std::to_string(id)); }
    void ApplyFocusRule(THQFocusRule r) override { ans("Focus", r == THQFocusRule::A ? "A" : "B"); }
};

using V = std::vector<ZrVariant>;
// Makes the std::string explicitly, so the variant is built from text and not from a pointer.
ZrVariant S(const char* s) { return ZrVariant(std::string(s)); }

// One row of the table: the command, its parameters, the handler calls expected in this exact
// order, and the value DoHQCommand must return.
struct Case {
    const char* name;
    V params;
    std::vector<std::string> log;
    bool answer;
};

// The returned value is separate from whether a handler ran. HQCMD_F2 logs F2() and Focus(A) and
// still answers false although the handler said true, while HQCMD_LOADLAYOUT without parameters
// skips LoadLayout and answers true.
TEST(HQCommandDispatch, TableOfCommands) {
    // Parameters are converted on the way: the integer 3 of HQCMD_LOADLAYOUT arrives as '3', and
    // the text "0" of HQCMD_STOCKLIST as the number 0. HQCMD_DELFROMUSERSECTOR receives sector
    // then code, but DelElement takes the code first and DelLocate the sector first. Command names
    // are case-sensitive, so "hqcmd_f5" reaches no handler.
    const Case cases[] = {
        {"HQCMD_TECHANALYZE", {S("600000.SH")}, {"Goto('600000.SH','','')", "Focus(A)"}, true},
        {"HQCMD_TECHANALYZE",
         {S("600000.SH"), S("KLine"), S("WEEK")},
         {"Goto('600000.SH','KLine','WEEK')", "Focus(A)"},
         true},
        // Four parameters: nothing runs, the focus is still taken.
        {"HQCMD_TECHANALYZE", {S("a"), S("b"), S("c"), S("d")}, {"Focus(A)"}, false},
        {"HQCMD_CLEANUNDOHIS", {}, {"CleanUndoHis()"}, true},
        {"HQCMD_DELFROMUSERSECTOR",
         {S("自选"), S("1.SH")},
         {"DelElement('1.SH','自选')", "DelLocate('自选','1.SH')", "Focus(A)"},
         true},
        {"HQCMD_LOADLAYOUT",
         {S("SH"), ZrVariant(std::int64_t{3})},
         {"LoadLayout('SH','3','')", "FireRequests(1,0)", "Focus(B)"},
         true},
        {"HQCMD_LOADLAYOUT", {}, {"FireRequests(1,0)", "Focus(B)"}, true},
        {"HQCMD_LOADTABPAGE",
         {S("SH"), S("tab")},
         {"LoadLayout('SH','','tab')", "FireRequests(1,0)", "Focus(B)"},
         true},
        {"HQCMD_SWITCHCYCLE", {}, {"SwitchKLineCycle()", "Focus(A)"}, true},
        {"HQCMD_SWITCHCYCLE", {S("WEEK")}, {"SwitchCycle('WEEK')", "Focus(A)"}, true},
        {"HQCMD_STOCKLIST", {S("[CURRENTSECTOR]")}, {"ShowStockList('[CURRENTSECTOR]','',2,'')", "Focus(B)"}, true},
        {"HQCMD_STOCKLIST", {S("s"), S("p"), S("0")}, {"ShowStockList('s','p',0,'')", "Focus(B)"}, true},
        // Four: p2 and p3 unused, the tree switch stays 2.
        {"HQCMD_STOCKLIST",
         {S("s"), S("p"), S("0"), S("[CURRENTCODE]")},
         {"ShowStockList('s','',2,'[CURRENTCODE]')", "Focus(B)"},
         true},
        {"HQCMD_STOCKLIST", {}, {"Focus(B)"}, false},
        {"HQCMD_F2", {}, {"F2()", "Focus(A)"}, false},
        {"HQCMD_SHOWCURYBHLD", {S("1")}, {"YBHLD(1)", "Focus(A)"}, false},
        {"HQCMD_SHOWCURTARGETPRICE", {}, {"Target(0)", "Focus(A)"}, false},
        {"HQCMD_F10", {}, {"NavToUrl('')"}, true},
        {"ADDTOUSERSECTOR", {S("自选")}, {"AddToUserSector('自选')"}, false},
        {"HQCMD_SETCODEORDER", {S("a"), S("b"), S("c")}, {"SetCodeOrder(3)"}, true},
        {"HQCMD_SWITCHINDEXTEMPLATE", {S("2")}, {"Template(2)", "Focus(A)"}, true},
        {"HQCMD_SWITCHALERT", {S("Stat")}, {"SwitchAlert('Stat')"}, false},
        {"HQCMD_SHORTSMART", {}, {"ShowShortSmart()"}, true},
        {"HQCMD_ONFRAMESHOW", {}, {"OnFrameShow()"}, false},
        {"HQCMD_SWITCHKLINEINDEX", {S("VOL")}, {"AddAndSwitchIndex('VOL')", "Focus(A)"}, true},
        {"HQCMD_COORDTYPE", {S("log")}, {"Coord('log')", "Focus(A)"}, true},
        {"hqcmd_f5", {}, {}, false},
        {"HQCMD_UNKNOWN", {}, {}, false},
    };
    for (const Case& c : cases) {
        // A new Recorder for each row keeps the calls of earlier rows out of the compared log.
        Recorder r;
        // The command name is streamed into the failure message because the loop gives rows no
        // other label; EXPECT lets the remaining rows run after a mismatch.
        EXPECT_EQ(DoHQCommand(r, c.name, c.params), c.answer) << c.name;
        EXPECT_EQ(r.log, c.log) << c.name;
    }
}

// Adding and deleting treat a refusal differently. A refused add stops at once, with no AddLocate
// and no focus change; a refused delete still carries out the later steps and only the answer
// turns false.
TEST(HQCommandDispatch, UserSectorAndAnswersFromHandlers) {
    Recorder r;
    r.answer["AddElement"] = false;
    EXPECT_FALSE(DoHQCommand(r, "HQCMD_ADDTOUSERSECTOR", {S("自选"), S("1.SH")}));
    EXPECT_EQ(r.log, (std::vector<std::string>{"AddElement('1.SH','自选')"}));

    Recorder ok;
    EXPECT_TRUE(DoHQCommand(ok, "HQCMD_ADDTOUSERSECTOR", {S("自选"), S("1.SH")}));
    EXPECT_EQ(ok.log, (std::vector<std::string>{"AddElement('1.SH','自选')", "AddLocate('自选','1.SH')", "Focus(A)"}));

    Recorder del;
    del.answer["DelElement"] = false;
    EXPECT_FALSE(DoHQCommand(del, "HQCMD_DELFROMUSERSECTOR", {S("x"), S("y")}));
    // The three entries match the number of calls in the table's successful delete, so the refusal
    // cut nothing short.
    EXPECT_EQ(del.log.size(), 3u);

    Recorder f5;
    f5.answer["F5"] = false;
    EXPECT_FALSE(DoHQCommand(f5, "HQCMD_F5", {}));
}

// Two conditions are covered. The current code is set before command 1400 runs, and only when the
// page has a code; the main application is activated only for the exact text "activate".
TEST(HQCommandDispatch, F9SetsTheCurrentCodeAndActivatesOnlyOnRequest) {
    Recorder r;
    r.code = "600000.SH";
    EXPECT_FALSE(DoHQCommand(r, "HQCMD_F9", {S("activate")}));
    EXPECT_EQ(r.log, (std::vector<std::string>{"SetCurrent('600000.SH')", "RunApp(1400)", "ActiveMainApp()"}));
    // This recorder's code is empty, so no SetCurrent line is expected, and the capital A in
    // "Activate" leaves out ActiveMainApp.
    Recorder other;
    DoHQCommand(other, "HQCMD_F9", {S("Activate")});
    EXPECT_EQ(other.log, (std::vector<std::string>{"RunApp(1400)"}));
}

// The monitor number is appended to a fixed prefix, so 3 loads 'JKP3', followed by the same
// request and focus calls as HQCMD_LOADLAYOUT.
TEST(HQCommandDispatch, MonitorLayoutsAndStockListSectors) {
    Recorder r;
    WMDoLoadLayoutMonitor(r, 3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"LoadLayout('JKP3','','')", "FireRequests(1,0)", "Focus(B)"}));
    // The placeholder takes the current sector and falls back to the default list when that is
    // empty. An empty name gives the default even if a current sector exists, and another name
    // passes through unchanged.
    EXPECT_EQ(StockListSectorName("[CURRENTSECTOR]", ""), "我的自选股");
    EXPECT_EQ(StockListSectorName("[CURRENTSECTOR]", "银行"), "银行");
    EXPECT_EQ(StockListSectorName("", "银行"), "我的自选股");
    EXPECT_EQ(StockListSectorName("沪深300", ""), "沪深300");
}

// ---- K-line rules ----

class Chart : public core::rtti::TPublished, public IKLineChart {
public:
    // Filled by the registered setters. A missing key means the property was never written, which
    // count can tell from a written 0; reading through operator[] adds the key with 0.
    std::map<std::string, std::int64_t> props;
    std::vector<std::string> calls;
    // The number of panes the chart claims to show. AddAndSwitchIndex adds a pane at 2 and changes
    // the focused pane at 5.
    std::int32_t glyphs = 2;
    // Starts at a value no test expects, so a later 0 or 2 proves that SetMAGroup was called.
    std::int32_t maGroup = -9;
    // Must stay equal to the name registered in SetUpTestSuite, since the property accessors are
    // registered under it.
    std::string_view ClassName() const override { return "THQCmdTestChart"; }
    core::rtti::TPublished& Published() override { return *this; }
    void SetCycleType(std::int32_t c) override { calls.push_back("SetCycleType " + std::to_string(c)); }
    void SetCycleTypeNoRequest(std::int32_t) override {}
    std::int32_t CycleType() override { return 1120; }
    void SwitchCycleType() override {}
    void ShowMA(bool s, bool) override { calls.push_back(s ? "ShowMA on" : "ShowMA off"); }
    void SetMAGroup(std::int32_t g) override { maGroup = g; }
    std::int32_t IndexGlyphCount() override { return glyphs; }
    void Refresh() override { calls.push_back("Refresh"); }
    void SimpleRefresh() override {}
};

class Pane : public IIndicatorPane {
public:
    std::int32_t type;
    bool visible;
    // Every type written, in order. `type` alone would show just the last one and hide an
    // intermediate change.
    std::vector<std::int32_t> set;
    Pane(std::int32_t t, bool v) : type(t), visible(v) {}
    std::int32_t IndexType() override { return type; }
    void SetIndexType(std::int32_t t) override {
        set.push_back(t);
        type = t;
    }
    void OnModifyParam() override {}
    bool PaneVisible() override { return visible; }
};

class Container : public IKLineContainer {
public:
    // The chart and panes are borrowed pointers to locals of the test, which must outlive their
    // use through the container.
    Chart* chart = nullptr;
    IIndicatorPane* focused = nullptr;
    std::vector<IIndicatorPane*> panes;
    IKLineChart* KLineChart() override { return chart; }
    IIndicatorPane* FocusedIndexPane() override { return focused; }
    std::vector<IIndicatorPane*> IndexPanes() override { return panes; }
};

struct KLineRules : ::testing::Test {
    // Runs once before the first KLineRules test, while each test gets its own Chart. The
    // accessors take the chart as an argument, so one registration serves all of those objects.
    static void SetUpTestSuite() {
        auto& cls = core::rtti::PublishedClasses().Register("THQCmdTestChart");
        core::rtti::TClassBuilder<Chart> b(cls);
        for (const char* n : {"KLineType", "KLineCoord", "MAType", "ShowVolume", "MaConfigDlg", "IncIndexGlyph",
                              "DecIndexGlyph", "ShowYBHLD", "ShowTargetPrice"}) {
            const std::string name = n;
            // Each lambda captures its own copy of the property name and so reaches its own entry
            // in props. The getter sees a const chart, where operator[] is not available, and
            // reports -1 for a property that was not written.
            b.Integer(
                n, [name](const Chart& c) { return c.props.count(name) ? c.props.at(name) : -1; },
                [name](Chart& c, std::int64_t v) { c.props[name] = v; });
        }
    }
    Chart chart;
};

// The match is exact: "week", "2MIN" and the empty text all fall back to 1120, the same code as
// "DAY".
TEST(HQKLine, TransCycleType) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"1MIN", 1124}, {"5MIN", 1125},  {"15MIN", 1126}, {"30MIN", 1127}, {"60MIN", 1128}, {"DAY", 1120},
        {"WEEK", 1121}, {"MONTH", 1122}, {"YEAR", 1123},  {"week", 1120},  {"", 1120},      {"2MIN", 1120},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(TransCycleType(text), code) << text;
}

// Conversion to a number does not fail on bad input: "x" gives 0, and so does 1 << 40, which is
// beyond the 32-bit range. A fraction is rounded, so 2.6 becomes 3.
TEST(HQKLine, VariantConversions) {
    EXPECT_EQ(VariantText(ZrVariant()), "");
    EXPECT_EQ(VariantText(ZrVariant(std::int64_t{-7})), "-7");
    EXPECT_EQ(VariantText(ZrVariant(true)), "True");
    EXPECT_EQ(VariantText(ZrVariant(2.5)), "2.5");
    EXPECT_EQ(VariantInt(S("12")), 12);
    EXPECT_EQ(VariantInt(S("x")), 0);
    EXPECT_EQ(VariantInt(ZrVariant(2.6)), 3);
    EXPECT_EQ(VariantInt(ZrVariant(std::int64_t{1} << 40)), 0);
}

// The coordinate and line types accept only known upper-case words and return false otherwise. The
// MA type accepts other text too: "x" is written as 0.
TEST_F(KLineRules, PropertyCommands) {
    EXPECT_TRUE(SwitchKLineCoordType(chart, "LOG"));
    EXPECT_EQ(chart.props["KLineCoord"], 3);
    EXPECT_FALSE(SwitchKLineCoordType(chart, "log"));
    EXPECT_TRUE(SwitchKLineCoordType(chart, "ROUND"));
    EXPECT_EQ(chart.props["KLineCoord"], 4);
    EXPECT_TRUE(SwitchKLineType(chart, "KSINGLE"));
    EXPECT_EQ(chart.props["KLineType"], 2);
    EXPECT_FALSE(SwitchKLineType(chart, "kcandle"));
    SwitchKLineMAType(chart, "x");
    EXPECT_EQ(chart.props["MAType"], 0);
    SwitchKLineMAType(chart, "2");
    EXPECT_EQ(chart.props["MAType"], 2);
    EXPECT_FALSE(ShowVolume(chart, "2"));
    // Uses count because operator[] would create the entry. The refused "2" must leave the
    // property unwritten, unlike the accepted "0" below, which writes 0.
    EXPECT_EQ(chart.props.count("ShowVolume"), 0u);
    EXPECT_TRUE(ShowVolume(chart, "0"));
    EXPECT_EQ(chart.props["ShowVolume"], 0);
    // The argument is not copied through: 2 is written as 0, whereas the 1 passed to
    // ShowCurTargetPrice stays 1.
    ShowCurYBHLD(chart, 2);
    EXPECT_EQ(chart.props["ShowYBHLD"], 0);
    ShowCurTargetPrice(chart, 1);
    EXPECT_EQ(chart.props["ShowTargetPrice"], 1);
    CfgMA(chart);
    EXPECT_EQ(chart.props["MaConfigDlg"], 1);
}

TEST_F(KLineRules, ShowMAGroups) {
    // Groups count from 1 in the command and from 0 in the chart, so "3" selects group 2.
    EXPECT_TRUE(ShowMA(chart, "3"));
    EXPECT_EQ(chart.maGroup, 2);
    EXPECT_TRUE(ShowMA(chart, "0"));
    EXPECT_TRUE(ShowMA(chart, "x"));  // as "1"
    EXPECT_EQ(chart.maGroup, 0);
    EXPECT_EQ(chart.calls, (std::vector<std::string>{"ShowMA on", "ShowMA off", "ShowMA on"}));
    EXPECT_FALSE(ShowMA(chart, "-1"));
    // Still three calls: the negative number is refused before the chart is touched.
    EXPECT_EQ(chart.calls.size(), 3u);
}

// A name can stand for several types. SwitchIndex applies the first, while AddAndSwitchIndex
// writes them one after another, so the last one stays: for "VOL", {1, 36} ends at 1 or at 36.
TEST_F(KLineRules, SwitchIndexTakesTheFirstNameAddAndSwitchTheLast) {
    EXPECT_EQ(IndicatorTypesOfName("VOL"), (std::vector<std::int32_t>{1, 36}));
    EXPECT_EQ(IndicatorTypesOfName("AMO"), (std::vector<std::int32_t>{34, 45}));
    EXPECT_TRUE(IndicatorTypesOfName("vol").empty());

    Pane focused(13, true);
    Container c;
    c.chart = &chart;
    c.focused = &focused;
    EXPECT_TRUE(SwitchIndex(c, "VOL"));
    EXPECT_EQ(focused.type, 1);
    EXPECT_EQ(chart.calls, (std::vector<std::string>{"Refresh"}));
    // An unknown name returns false and leaves the focused pane at the type set before.
    EXPECT_FALSE(SwitchIndex(c, "NOPE"));
    EXPECT_EQ(focused.type, 1);

    // At most four panes: the first hidden pane not volume or amount.
    Pane p1(1, true), p2(12, false), p3(13, false);
    c.panes = {&p1, &p2, &p3};
    AddAndSwitchIndex(c, "VOL");
    // Both writes reach the same pane, so the target is chosen once and not again after the first
    // type is set. p3 is hidden as well but comes later.
    EXPECT_EQ(p2.set, (std::vector<std::int32_t>{1, 36}));
    EXPECT_TRUE(p3.set.empty());
    EXPECT_EQ(chart.props["IncIndexGlyph"], 1);
}

TEST_F(KLineRules, AddAndSwitchIndexChoice) {
    Container c;
    c.chart = &chart;
    // No hidden candidate: the last pane only when it shows volume or amount.
    Pane a(12, true), vol(34, true);
    c.panes = {&a, &vol};
    AddAndSwitchIndex(c, "AMO");
    // Only the last pane counts here: its type 34 belongs to "AMO", so it receives 34 and then 45
    // and ends at 45.
    EXPECT_EQ(vol.type, 45);
    EXPECT_TRUE(a.set.empty());

    // The volume pane now comes first and the last one shows type 12, so neither qualifies for a
    // change.
    Pane b(1, true), visible(12, true);
    c.panes = {&b, &visible};
    // Clears the 1 left by the previous call; otherwise the check below would pass without a new
    // write.
    chart.props.clear();
    AddAndSwitchIndex(c, "MACD");
    EXPECT_TRUE(b.set.empty());
    EXPECT_TRUE(visible.set.empty());
    EXPECT_EQ(chart.props["IncIndexGlyph"], 1);  // one pane more all the same

    // Five panes shown: the focused pane changes instead.
    Pane focused(3, true), hidden(13, false);
    c.panes = {&hidden};
    c.focused = &focused;
    chart.glyphs = 5;
    chart.props.clear();
    AddAndSwitchIndex(c, "VOL");
    // Ends at 1 and not 36: with the panes full, the focused pane gets the first type of the name,
    // as in SwitchIndex.
    EXPECT_EQ(focused.type, 1);
    EXPECT_TRUE(hidden.set.empty());
    EXPECT_EQ(chart.props.count("IncIndexGlyph"), 0u);
}

// Every occurrence of a placeholder is replaced, and reserved characters are percent-encoded so
// that a code cannot add query fields or path parts: "&" becomes %26 and "/" becomes %2F.
TEST(HQKLine, F10UrlEncodesTheCode) {
    EXPECT_EQ(BuildF10Url("http://f10/[CODE]/[CODENOEXT]?c=[CODE]", "600000.SH", "http://d"),
              "http://f10/600000.SH/600000?c=600000.SH");
    // [CODENOEXT] ends before the first dot: "a&b=c/../x" is cut to "a&b=c/" and then reads
    // a%26b%3Dc%2F.
    EXPECT_EQ(BuildF10Url("http://f10/?c=[CODE]&n=[CODENOEXT]", "a&b=c/../x", "http://d"),
              "http://f10/?c=a%26b%3Dc%2F..%2Fx&n=a%26b%3Dc%2F");
    // A code without a dot gives an empty [CODENOEXT], not the whole code.
    EXPECT_EQ(BuildF10Url("u/[CODENOEXT]", "600000", "d"), "u/");
    EXPECT_EQ(BuildF10Url("", "600000.SH", "http://d"), "http://d");
}

}  // namespace
}  // namespace widgets::test
