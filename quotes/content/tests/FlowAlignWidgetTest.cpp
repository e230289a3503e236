// The flow-align widget on a test frame with item and style files: the
// shown groups, the date text, the proportion and the user file.

#include "quotes/content/ContentStartup.h"
#include "quotes/content/FlowAlignWidget.h"
#include "quotes/content/NameStripWidget.h"
#include "testkit/TempDir.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace quotes::content {
namespace {

// Every number is 10.5, so the texts tell which path was taken. NewPrice has a column format and
// shows "10.50"; a name without one, such as High, falls back to the plain number "10.5".
struct FlowAlignWidgetQuote : IContentValues {
    std::string StockCode() const override { return "600000"; }
    std::string StockName() const override { return "浦发银行"; }
    bool HasItem() const override { return true; }
    bool HasIntraday() const override { return true; }
    double Number(const std::string&) const override { return 10.5; }
    std::optional<std::string> ColumnFormat(const std::string& n, double) const override {
        // The date arrives in its long form; the widget shortens it to "24/01/05".
        if (n == "TradeDate")
            return "2024-01-05";
        return n == "NewPrice" ? std::optional<std::string>("10.50") : std::nullopt;
    }
    std::string FundCompany(int) const override { return {}; }
    int CurrentYear() const override { return 2025; }
};

// Keeps the supplied files and the user's own in separate folders. The user folder starts empty,
// so the widget shows the groups of the system folder until a test adds some.
struct Flow : ::testing::Test {
    widgets::test::TestHost host{400, 100, true};
    widgets::test::TestFrame frame;
    testkit::TempDir sys, user;
    void SetUp() override {
        registerStartupWidgets();
        registerStartupQuoteContent();
        frame.AttachHost(&host);
        ContentHost().ValuesOf = [](const std::string&) { return std::make_unique<FlowAlignWidgetQuote>(); };
        // The mixed case of "VARIABLE" and the empty last group are deliberate: the first must be
        // read like "variable", the second must not appear among the shown groups.
        std::ofstream(sys.path() / "FlowAlignItem.xml") << R"(<Groups>
            <group><i type="variable" style="StockNameStyle">StockName</i></group>
            <group><i type="const" style="NormalFont">现价</i><i type="VARIABLE" style="BoldFont">NewPrice</i></group>
            <group><i type="variable" style="NormalFont">TradeDate</i></group><group/></Groups>)";
        std::ofstream(sys.path() / "FlowAlignStyle.xml") << R"(<s>
            <Style name="StockNameStyle" fontheight="20" fontfamily="Arial" fontparams="fs_bold"/>
            <Style name="NormalFont" fontheight="12" fontfamily="Arial"/>
            <Style name="BoldFont" fontheight="14" fontfamily="Arial" fontparams="FS_BOLD,fs_ansi_charset"/></s>)";
    }
    void TearDown() override { ContentHost() = {}; }
    // Takes a widget through its start: folders first, as OnInitialize and the calls after it
    // depend on the files, then the first show, then a code. The files are read in here, so a test
    // that wants other groups must write them before calling this. The frame owns the widget.
    TGPFlowAlign* place() {
        auto* w = new TGPFlowAlign;
        w->SetID(1);
        w->SetVisible(true);
        w->SetFolders(sys.path(), user.path());
        frame.AddGraphics(w);
        w->SetControlRect({0, 0, 400, 60}, false);
        w->OnInitialize();
        w->OnFirstShow();
        quotedata::CodeData code{};
        code.t = 1;
        code.SetZelmCode("600000.SH");
        w->SetCode(code, false);
        w->OnChangeCode();
        return w;
    }
};

TEST_F(Flow, ShowsTheDefaultGroupsOnOneJustifiedLine) {
    TGPFlowAlign* w = place();
    const auto& groups = w->Shown();
    ASSERT_EQ(groups.size(), 3u);  // an empty group is skipped
    EXPECT_EQ(groups[0].AGroup[0].DisValue, "浦发银行");
    EXPECT_EQ(groups[1].AGroup[1].DisValue, "10.50");
    EXPECT_EQ(groups[2].AGroup[0].DisValue, "24/01/05");
    // One line: every group after the first moved right by the same gap per step.
    const int gap = groups[1].AGroup[0].Rect.left - groups[0].AGroup[0].Rect.right;
    EXPECT_GT(gap, 0);
    EXPECT_EQ(groups[2].AGroup[0].Rect.left - groups[1].AGroup[1].Rect.right, gap);
    EXPECT_EQ(w->Styles().at("BoldFont").FontHeight, 14);  // the name fits at 1.0
}

// The figures shown are asked for: a turnover the chart beside it does not
// ask for would read 0.
TEST_F(Flow, AsksForTheFiguresItShows) {
    // StockName gets 0 here and must not be asked for.
    widgets::FrameGlobals().FieldIDByName = [](std::string_view name) {
        return name == "NewPrice" ? 3 : name == "TradeDate" ? 1 : name == "TurnoverRate" ? 82 : 0;
    };
    // Overwrites the groups written by SetUp, which works only because no widget has been placed
    // yet.
    std::ofstream(sys.path() / "FlowAlignItem.xml") << R"(<Groups>
        <group><i type="variable" style="StockNameStyle">StockName</i></group>
        <group><i type="const" style="NormalFont">换手</i><i type="variable" style="BoldFont">TurnoverRate</i></group>
        <group><i type="variable" style="BoldFont">NewPrice</i><i type="variable" style="BoldFont">TradeDate</i></group>
        </Groups>)";
    TGPFlowAlign* w = place();
    // The names were already turned into numbers inside place(), so the hook can go before the
    // list is read. This fixture's TearDown does not clear it, so it has to be done here.
    widgets::FrameGlobals().FieldIDByName = nullptr;
    std::vector<std::int32_t> ids = w->DataIDs();
    // Sorted because the order of the request is of no concern here, only its content.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 3, 82}));
}

TEST_F(Flow, CtrlWheelScalesTheStylesAndTheUserGroupsAreSaved) {
    TGPFlowAlign* w = place();
    bool ctrl = false;
    w->CtrlKeyState = [&] { return ctrl; };
    // The result is false with and without Ctrl, so only the proportion tells whether the wheel
    // had an effect.
    EXPECT_FALSE(w->OnMouseWheel(true));
    EXPECT_DOUBLE_EQ(w->Portion(), 1.0);
    ctrl = true;
    EXPECT_FALSE(w->OnMouseWheel(true));  // never reported as handled
    EXPECT_DOUBLE_EQ(w->Portion(), 1.2);
    // The style file gives 20, and 20 * 1.2 = 24.
    EXPECT_EQ(w->Styles().at("StockNameStyle").FontHeight, 24);

    EXPECT_TRUE(w->AddIndex("最高", "High"));
    // The same index in another case is refused, so the user groups stay at one.
    EXPECT_FALSE(w->AddIndex("最高", "HIGH"));
    w->SetDisPlayItem("UserConfig");
    w->OnDataUpdate(true);  // the next push fills the groups now shown
    ASSERT_EQ(w->Shown().size(), 1u);
    // Item 0 is the caption, item 1 the value. High has no column format, hence "10.5" and not
    // "10.50".
    EXPECT_EQ(w->Shown()[0].AGroup[1].DisValue, "10.5");
    // The saved file is checked only after the widget is gone, and w must not be used from here
    // on.
    frame.RemoveGraphics(w->ID());  // frees it
    // The same file name exists in the system folder; finding the one added group here shows that
    // the user's copy was written.
    const auto saved = LoadFlowGroups(user.path() / "FlowAlignItem.xml");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].AGroup[1].ItemValue, "High");
}

}  // namespace
}  // namespace quotes::content
