// The intraday chart widget in a frame over a window surface: the code
// change with its switches and scale list, a data update over several days,
// the keys, the layout attributes and a paint.

#include "quotes/charts/minute/MinuteDialogs.h"
#include "quotes/charts/minute/MinuteStartup.h"
#include "quotes/charts/minute/UGPMinute.h"
#include "quotes/charts/minute/UGPMinuteFix.h"
#include "quotes/charts/minute/UGPMinuteIndex.h"
#include "quotes/charts/minute/UGPMinuteMain.h"
#include "quotes/charts/minute/tests/MinuteScene.h"
#include "quotes/charts/minute/tests/MinuteWidgetKit.h"

#include "core/rtti/PublishedClass.h"
#include "quotedata/indicators/UIndexCfgMgr.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotedata/uZrHQUtils.h"
#include "testkit/TempDir.h"
#include "widgets/frame/GPButton.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"

#include "platform/gfx/RecordingCanvas.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

namespace quotes::charts {
namespace {

using kit::VectorMinuteSource;

// The id of 1 turns up again as the first argument of the range notice script, so changing it here
// changes what that test expects.
class TestMinute : public TGPMinute {
public:
    explicit TestMinute(widgets::TColorMgrEx* scheme) {
        SetScheme(scheme);
        SetID(1);
        SetAlign(widgets::TAlign::alClient);
        SetVisible(true);
    }
};

// A chart of 800 by 500 with a configured list and a source, but no data read yet. Tests call
// Load, or ChangeCode alone, when they want it read. The scheme is declared ahead of the chart
// because the chart's initialiser takes its address.
struct Widget : ::testing::Test {
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{800, 500, false};
    widgets::test::TestFrame frame;
    TestMinute* chart = new TestMinute(&scheme);
    VectorMinuteSource src;
    scene::MinuteScene data{10, 10, 10};

    void SetUp() override {
        frame.AttachHost(&host);
        frame.AddGraphics(chart);
        frame.WMSize();
        ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
        // Two spans of 120 minutes about the midday break make an axis of 240. The end mark adds
        // none.
        analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH">
            <M name="09:30" value="09:30" span="120" type="StartScale"/>
            <M name="13:00" value="13:01" span="120" type="MiddleScale"/>
            <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
        chart->SetAnalyzer(analyzer);
        // The days are copied, so a test may change the source without touching the scene.
        src.days = data.data;
        chart->SetSource(&src);
    }
    // The code change must come first: it picks the scale list and the switches the data update
    // then works with.
    void Load() {
        chart->ChangeCode();
        chart->OnDataUpdate(true);
    }
    // Marks the whole client area as dirty and has it painted at once, so the host's surface can
    // be read right after the call.
    void Paint() {
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
    }
};

TEST_F(Widget, ACodeChangeTakesTheTypesScaleAndSwitches) {
    EXPECT_EQ(chart->ChangeCode(), "");
    EXPECT_EQ(chart->ScaleCount(), 240);
    // The lead index line depends on the code: it is off for 600000.SH and on for 000001.SH, under
    // the same type and list.
    EXPECT_FALSE(chart->ShowLeadIndexLine());
    src.code = "000001.SH";
    src.vars["ShowVolume"] = "false";
    chart->ChangeCode();
    EXPECT_TRUE(chart->ShowLeadIndexLine());
    EXPECT_FALSE(chart->ShowVolume());
    // A type without a configured list: the message, and no time axis.
    src.type = "X.YY";
    // The message is the return value of ChangeCode. OnChangeCode below is the call that also
    // shows it in a box on the frame.
    EXPECT_EQ(chart->ChangeCode(), "分时刻度配置 MinuteConfig.xml 没有对应的X.YY类型");
    EXPECT_EQ(chart->ScaleList(), nullptr);
    // Said on the frame by the code change.
    chart->OnChangeCode();
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes.back(), "提示|分时刻度配置 MinuteConfig.xml 没有对应的X.YY类型");
    // Own sessions generate their list.
    src.own = true;
    // The type is still the unknown X.YY, so this also shows that own sessions are enough without
    // a configured list. The source's sessions run from 9.5 to 11.5 hours, which makes 120
    // minutes.
    chart->ChangeCode();
    EXPECT_EQ(chart->ScaleCount(), 120);
}

TEST_F(Widget, DaysScaleAboutTheOldestPreviousCloseAndPaint) {
    Load();
    chart->SetMultiDays(3);
    ASSERT_EQ(chart->Scale().Days.size(), 3u);
    // Day 0 is the latest, so with three days shown the oldest is index 2. Its previous close is
    // the common reference for all of them.
    EXPECT_DOUBLE_EQ(chart->Scale().Ref, src.days[2].PrevClose);
    EXPECT_EQ(chart->GlyphRect(), (gfx::Rect{55, 22, 744, 500}));
    chart->SetShowGraduation(true);
    // Turning the time labels on does not by itself move the plot in this test; the layout is made
    // again here, and 500 - 17 gives 483.
    chart->OnSizeChange();
    EXPECT_EQ(chart->GlyphRect().bottom, 483);  // 17 rows of time labels
    Paint();
    int price = 0;
    const gfx::Color white = *scheme.colorSlot("HQC_MINUTEPRICE");
    const gfx::Rect plot = chart->GlyphRect();
    for (int y = plot.top; y < plot.bottom; ++y)
        for (int x = plot.left; x < plot.right; ++x)
            price += host.Surface()->pixel(x, y) == white;
    // The plot is 689 pixels wide, so the threshold asks for a line across a good part of it,
    // without fixing its exact shape.
    EXPECT_GT(price, 300);
}

TEST_F(Widget, KeysChangeDaysAndWalkTheCrossHair) {
    Load();
    // The keys are Windows virtual key codes. False means the key was not used, here because one
    // day is already the fewest.
    EXPECT_FALSE(chart->OnKeyDown(38, 0));  // Up at one day
    // Nine steps lead from one day to ten, and the tenth press is refused.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(chart->OnKeyDown(40, 0));
    EXPECT_FALSE(chart->OnKeyDown(40, 0));  // Down at ten
    EXPECT_EQ(chart->DayCount(), 10);
    EXPECT_EQ(chart->MultiDays(), 10);
    // Left without a cross-hair: day 0's last point.
    EXPECT_TRUE(chart->OnKeyDown(37, 0));
    EXPECT_EQ(chart->TrackPoint().Day, 0);
    // The 241 points are numbered 0 to 240, so 240 is the closing minute, 15:00.
    EXPECT_EQ(chart->TrackPoint().Cycle, 240);
    EXPECT_EQ(chart->BottomInfoContent(), "15:00");
    EXPECT_TRUE(chart->OnKeyDown(37, 0));
    EXPECT_EQ(chart->TrackPoint().Cycle, 239);
    // Escape is used up by hiding the cross-hair. With nothing left to hide, the second press is
    // not taken.
    EXPECT_TRUE(chart->OnKeyDown(27, 0));
    EXPECT_FALSE(chart->TrackPoint().Shown);
    EXPECT_FALSE(chart->OnKeyDown(27, 0));
}

TEST_F(Widget, MultiDaysAttributeAndRequests) {
    Load();
    // The number of days is held within 1 to 10: 0 becomes 1 and 25 becomes 10.
    chart->SetMultiDays(0);
    EXPECT_EQ(chart->DayCount(), 1);
    chart->SetMultiDays(25);
    EXPECT_EQ(chart->DayCount(), 10);
    // The code change makes the chart forget which days it had asked for, so all five are wanted
    // again although ten were shown before.
    chart->ChangeCode();
    chart->SetMultiDays(5);
    EXPECT_EQ(chart->TakeDaysToRequest(), (std::vector<int>{0, 1, 2, 3, 4}));
    chart->SetMultiDays(2);
    chart->SetMultiDays(5);
    // Days 1 to 4 were already asked for since the code change, so going down to 2 and back to 5
    // does not ask again. Day 0 still comes back, and once rather than twice.
    EXPECT_EQ(chart->TakeDaysToRequest(), (std::vector<int>{0}));
}

TEST_F(Widget, TheInformationRowShowsThePointsValues) {
    Load();
    const std::vector<TMinuteInfoPiece> row = chart->InfoRow(0, 500);  // past the data: the last point
    ASSERT_GE(row.size(), 4u);
    // The assertion on the size comes first because the pieces are then read by position: code and
    // name, time, and the price at index 3.
    EXPECT_EQ(row[0].Text, "600000.SH[浦发银行]");
    EXPECT_EQ(row[1].Text, "15:00");
    EXPECT_DOUBLE_EQ(row[3].Value, src.days[0].Price.back());
}

TEST_F(Widget, LayoutAttributesByName) {
    core::rtti::TPublishedRegistry reg;
    // The frame's classes are registered ahead of the chart classes, which derive from them.
    widgets::RegisterFrameClasses(reg);
    RegisterMinutePublishedClasses(reg);
    Load();
    using V = core::rtti::TPropValue;
    // The name is written in lower case on purpose, since layouts are matched without regard to
    // case. The value passes through the same limits as SetMultiDays, so 0 gives 1 and 12 gives
    // 10.
    EXPECT_TRUE(reg.SetProp(*chart, "multidays", V(std::int64_t(0))));
    EXPECT_EQ(chart->DayCount(), 1);
    EXPECT_TRUE(reg.SetProp(*chart, "MultiDays", V(std::int64_t(12))));
    EXPECT_EQ(chart->DayCount(), 10);
    const int bottom = chart->GlyphRect().bottom;
    EXPECT_TRUE(reg.SetProp(*chart, "ShowGraduation", V(std::int64_t(1))));
    chart->OnSizeChange();
    EXPECT_EQ(chart->GlyphRect().bottom, bottom - 17);
    EXPECT_TRUE(reg.SetProp(*chart, "OnDbClickSwitchPage", V(std::string("minute"))));
    EXPECT_EQ(chart->OnDbClickSwitchPage(), "minute");
    EXPECT_TRUE(reg.SetProp(*chart, "ShowPosition", V(std::int64_t(1))));
    EXPECT_TRUE(chart->ShowPosition());
    // A layout's ShowPosition gives way to the stock type's at a code change.
    chart->ChangeCode();
    // The source has no ShowPosition variable and answers with an empty string, which counts as
    // off and overrides the value from the layout.
    EXPECT_FALSE(chart->ShowPosition());

    // The test operations answer their fixed results.
    const core::rtti::TMethodInfo* m = reg.ClassOf(*chart)->FindMethod("TestString");
    ASSERT_NE(m, nullptr);
    const V args[] = {V(std::string("x")), V(1.5), V(std::int64_t(3))};
    // The three arguments go through the registry as a string, a double and an integer, yet the
    // result does not depend on them.
    EXPECT_EQ(std::get<std::string>(m->Invoke(*chart, args)), "Hello World");
    EXPECT_EQ(chart->TestDword(1, 2), 10);
    EXPECT_DOUBLE_EQ(chart->TestDouble(1, 2, 3), 11.2);
    EXPECT_EQ(std::get<std::string>(*reg.GetProp(*chart, "StringProp")), "TestProp中文支持");

    widgets::TWidgetRegistry widgets;
    RegisterMinuteWidgetClasses(widgets);
    // A false result is the proof here: each tag is already taken by the registration above, so
    // the null factory offered now is turned down.
    for (const char* tag : {"MINUTE", "MINUTEMAIN", "MINUTEFIX", "MINUTEFIXHIS", "MINUTEINDEX", "MINUTEINDEXCONTAINER"})
        EXPECT_FALSE(widgets.RegisterWidgetClass(tag, [] { return nullptr; })) << tag;

    // The strip's attributes: "all" stands for every indicator.
    TGPMinuteIndexContainer strip;
    EXPECT_TRUE(reg.SetProp(strip, "ShowIndexsConfig", V(std::string("All"))));
    EXPECT_EQ(strip.ShowIndexsConfig(), "MF,MBET,BIG,BR,VOLUMEDIV,INTRADAY");
}

TEST_F(Widget, RangeStatisticsAndTheirScriptNotice) {
    Load();
    chart->SetMultiDays(2);
    // The four numbers are start day, start minute, end day, end minute. A refused range leaves no
    // statistics behind when there were none.
    EXPECT_FALSE(chart->SelectArea({0, 100, 0, 50}));  // end before start
    EXPECT_FALSE(chart->AreaStatistics().has_value());
    chart->Set_s_OnNotifyAreaTime("s_area");
    // Minute 30 after 9:30 is 10:00 and minute 60 is 10:30. Both ends count, which makes 31 points
    // and not 30.
    ASSERT_TRUE(chart->SelectArea({0, 30, 0, 60}));
    EXPECT_EQ(chart->AreaStatistics()->StartDate, "10:00");
    EXPECT_EQ(chart->AreaStatistics()->EndDate, "10:30");
    EXPECT_EQ(chart->AreaStatistics()->DayCount, 31);
    EXPECT_DOUBLE_EQ(chart->AreaStatistics()->Open, src.days[0].Price[30]);
    EXPECT_DOUBLE_EQ(chart->AreaStatistics()->ChangeHand, 0);  // no capital stock known
    TMinuteGlobalQuote g;
    // The turnover needs the capital stock, so the range is selected again once it is known. A
    // volume of 500 would give 500 * 100 / 1e6 * 100 = 5 percent.
    g.CapitalStock = 1e6;
    src.global = g;
    ASSERT_TRUE(chart->SelectArea({0, 30, 0, 60}));
    EXPECT_DOUBLE_EQ(chart->AreaStatistics()->ChangeHand, chart->AreaStatistics()->Volume * 100 / 1e6 * 100);
    src.global.reset();
    ASSERT_FALSE(frame.scripts.empty());
    // The widget's id and the range's date-times, as script literals.
    const std::string& call = frame.scripts.back();
    // The expected call is built with the same helpers as the chart's literals. The two times are
    // packed with the day's date, 10:00:00 as 100000 and 10:30:00 as 103000.
    EXPECT_EQ(call, quotedata::ScriptCall("s_area",
                                          {quotedata::ScriptInteger(1),
                                           quotedata::ScriptFloat(quotedata::EncodeQuoteDateTime(100000, 20260105)),
                                           quotedata::ScriptFloat(quotedata::EncodeQuoteDateTime(103000, 20260105))},
                                          "(context 'F)", ""));
    // The test source dates day n as 20260105 - n, so day 1 is 26/01/04. Times on an earlier day
    // carry their date, while those on day 0 show the time alone.
    ASSERT_TRUE(chart->SelectArea({1, 30, 1, 60}));
    EXPECT_EQ(chart->AreaStatistics()->StartDate, "26/01/04 10:00");
    // Across days: refused, the last statistics kept.
    EXPECT_FALSE(chart->SelectArea({1, 30, 0, 60}));
    EXPECT_EQ(chart->AreaStatistics()->StartDate, "26/01/04 10:00");
}

TEST_F(Widget, TheIndexOverlaySharesThePercentRange) {
    VectorMinuteSource index;
    index.code = "000001.SH";
    // The index has a single day whose high is 3 percent above its previous close and whose low is
    // a third of a percent below it, so the high decides how wide its range must be.
    index.days.resize(1);
    index.days[0].PrevClose = 3000;
    index.days[0].TodayHigh = 3090;  // 3 %
    index.days[0].TodayLow = 2990;
    index.days[0].Price = {3000, 3050, 3090};
    Load();
    chart->SetIndexSource(&index);
    chart->SetIsJoinIndex(true);
    const widgets::TVirtualCoordinate& vc = chart->Scale().Days[0].vcMinute;
    // Prices and index points can't be compared directly, so each axis is measured as half its
    // height over its middle. Equal ratios mean that one height on the plot is the same percentage
    // for both lines.
    const double cs = (vc.LogicYMax() + vc.LogicYMin()) / 2;
    const double ci = (chart->IndexMap().LogicYMax() + chart->IndexMap().LogicYMin()) / 2;
    EXPECT_NEAR((vc.LogicYMax() - cs) / cs, (chart->IndexMap().LogicYMax() - ci) / ci, 1e-12);
    // The shared range ends exactly at the index's high, so it was the index and not the stock
    // that needed the wider one.
    EXPECT_NEAR(chart->IndexMap().LogicYMax(), 3090, 1e-9);
}

TEST_F(Widget, AnIOPVFurtherOffWidensDayZero) {
    Load();
    const double pc = src.days[0].PrevClose;
    VectorMinuteSource iopv;
    iopv.days.resize(1);
    // The last value lies 5 percent above the previous close. The price axis stays symmetric about
    // that close, so it opens to 5 percent below as well.
    iopv.days[0].Price = {pc, pc * 1.05};
    chart->SetIOPVSource(&iopv);
    chart->SetHasIOPV(true);
    const widgets::TVirtualCoordinate& vc = chart->Scale().Days[0].vcMinute;
    EXPECT_NEAR(vc.LogicYMax(), pc * 1.05, 1e-9);
    EXPECT_NEAR(vc.LogicYMin(), pc * 0.95, 1e-9);
    EXPECT_NEAR(chart->IOPVMap().LogicYMax(), pc * 1.05, 1e-9);
    chart->SetHasIOPV(false);
    // Read afresh through Scale() instead of through the reference above, since switching the line
    // off scales the days anew.
    EXPECT_LT(chart->Scale().Days[0].vcMinute.LogicYMax(), pc * 1.05);
}

TEST_F(Widget, TheControlListLockIsCounted) {
    // If a stray release were counted, the two holds below would not balance with their two
    // releases.
    chart->SetLockVirtualControlList(false);  // a release without a hold: ignored
    EXPECT_FALSE(chart->ControlsLocked());
    chart->SetLockVirtualControlList(true);
    chart->SetLockVirtualControlList(true);
    frame.InvalidateRect(frame.ClientRect(), true);
    frame.UpdateWindow();  // the controls' paint waits
    chart->SetLockVirtualControlList(false);
    // One of the two holds is still there, so the controls stay locked and the repaint that was
    // held back has not run.
    EXPECT_TRUE(chart->ControlsLocked());
    EXPECT_EQ(chart->DeferredControlRepaints(), 0);
    chart->SetLockVirtualControlList(false);
    EXPECT_FALSE(chart->ControlsLocked());
    // The last release makes up for the paint that came during the lock, with one repaint.
    EXPECT_EQ(chart->DeferredControlRepaints(), 1);
}

// A page frame that records the commands and page switches it is asked for.
class RecordingPageFrame : public widgets::TGraphicsFrameEx {
public:
    // Writes a command as its name followed by its string parameters. Parameters of other kinds
    // are left out of the line, so a test can't see them here.
    bool DoHQCommand(const std::string& AName, const std::vector<ZrVariant>& AParams) override {
        std::string line = AName;
        for (const ZrVariant& v : AParams)
            if (const auto* s = std::get_if<std::string>(&v))
                line += " " + *s;
        commands.push_back(line);
        return true;
    }
    // Records the request without changing the chart's code, which the wheel checks below depend
    // on.
    bool GotoTechAnalyzePage(const std::string& ACode, const std::string& APageType, const std::string&) override {
        pages.push_back(ACode + " " + APageType);
        return true;
    }
    std::vector<std::string> commands;
    std::vector<std::string> pages;
};

TEST(MinuteOnPage, DoubleClickWheelAndInsert) {
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{800, 500, true};
    RecordingPageFrame frame;
    frame.m_colorMgr = &scheme;
    auto* chart = new TestMinute(&scheme);
    frame.AttachHost(&host);
    frame.AddGraphics(chart);
    frame.WMSize();
    scene::MinuteScene data{10, 10, 1};
    VectorMinuteSource src;
    src.days = data.data;
    ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
    analyzer->LoadFromText(
        R"(<r><SCALECONFIG><G name="A.SH"><M name="09:30" value="09:30" span="240" type="StartScale"/>
        <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
    chart->SetAnalyzer(analyzer);
    chart->SetSource(&src);
    chart->ChangeCode();
    chart->OnDataUpdate(true);

    gfx::Point inPlot{300, 200};
    chart->SetOnDbClickSwitchPage("minute");
    // The return value is false even though the command was sent, so the command list is what
    // tells whether the double-click did anything.
    EXPECT_FALSE(chart->OnLButtonDblClk(0, inPlot));
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0], "HQCMD_TECHANALYZE 600000.SH Minute");
    chart->SetOnDbClickSwitchPage("kline");
    chart->OnLButtonDblClk(0, inPlot);
    // The page "kline" sends nothing from this chart: the count still stands at the one command
    // from before.
    EXPECT_EQ(frame.commands.size(), 1u);
    EXPECT_TRUE(chart->OnKeyDown(45, 0));  // Insert
    EXPECT_EQ(frame.commands.back(), "ADDTOUSERSECTOR 我的自选股");

    // The wheel walks the current sector; up from the first is the last.
    frame.SectorElements = [](const std::string&) {
        return std::optional<std::vector<std::string>>({"600000.SH", "600004.SH", "600006.SH"});
    };
    EXPECT_FALSE(chart->OnMouseWheel(true));  // not focused
    // The wheel is ignored until the frame's focus is on the chart, so the same call is made
    // before and after this line.
    frame.SetFocusedControlID(chart->ID());
    ASSERT_TRUE(chart->Focused());
    EXPECT_TRUE(chart->OnMouseWheel(true));
    ASSERT_FALSE(frame.pages.empty());
    EXPECT_EQ(frame.pages.back(), "600006.SH Minute");
    EXPECT_TRUE(chart->OnMouseWheel(false));
    // The chart still shows 600000.SH, because the frame only notes the switch. Down from the
    // first is therefore 600004.SH, not a step on from the last page asked for.
    EXPECT_EQ(frame.pages.back(), "600004.SH Minute");
    chart->SetSupportMouseWheel(false);
    const std::size_t before = frame.pages.size();
    // With the wheel switched off the message is still taken, but no page is asked for.
    EXPECT_TRUE(chart->OnMouseWheel(true));
    EXPECT_EQ(frame.pages.size(), before);
    frame.RemoveAllGraphics();
}

template <class W>
class Scheme : public W {
public:
    explicit Scheme(widgets::TColorMgrEx* scheme) {
        // The calls go through this-> because the base is a template parameter, and its members
        // are not looked up otherwise.
        this->SetScheme(scheme);
        this->SetID(2);
        this->SetAlign(widgets::TAlign::alClient);
        this->SetVisible(true);
    }
};

// Unlike the large chart's fixture, this one has the code change and the data update done in
// SetUp, so tests start with a loaded chart.
struct FixWidget : ::testing::Test {
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{320, 240, false};
    widgets::test::TestFrame frame;
    Scheme<TGPMinuteFix>* fix = new Scheme<TGPMinuteFix>(&scheme);
    VectorMinuteSource src;
    scene::MinuteScene data{10, 10, 3};

    void SetUp() override {
        frame.AttachHost(&host);
        frame.AddGraphics(fix);
        frame.WMSize();
        ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
        analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH">
            <M name="09:30" value="09:30" span="120" type="StartScale"/>
            <M name="13:00" value="13:01" span="120" type="MiddleScale"/>
            <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
        fix->SetAnalyzer(analyzer);
        src.days = data.data;
        fix->SetSource(&src);
        fix->ChangeCode();
        fix->OnDataUpdate(true);
    }
};

TEST_F(FixWidget, LaysOutPaintsAndTitles) {
    EXPECT_FALSE(fix->CleanData());
    EXPECT_EQ(fix->Layout().rcGlyph, (gfx::Rect{50, 18, 302, 222}));
    EXPECT_NE(fix->TitleText().find('%'), std::string::npos);
    frame.InvalidateRect(frame.ClientRect(), true);
    frame.UpdateWindow();
    int price = 0;
    const gfx::Color white = *scheme.colorSlot("HQC_MINUTEPRICE");
    for (int y = 18; y < 222; ++y)
        for (int x = 50; x < 302; ++x)
            price += host.Surface()->pixel(x, y) == white;
    // A full day has about one minute for each of the 252 columns, so the threshold is higher than
    // for a half-filled plot.
    EXPECT_GT(price, 200);
    // The plot starts at x = 50, so the first point lies in it and the second falls in the label
    // column at its left.
    EXPECT_TRUE(fix->DblClickOpensMinutePage({100, 100}));
    EXPECT_FALSE(fix->DblClickOpensMinutePage({10, 100}));
    fix->OnDbClickSwitchPage = "kline";
    EXPECT_FALSE(fix->DblClickOpensMinutePage({100, 100}));
}

TEST_F(FixWidget, TheHistoryDateOfTodayIsKeptAsZero) {
    // Today's date is stored as 0, which is already the value held, so nothing changed and the
    // result is false.
    EXPECT_FALSE(fix->SetMinuteHisDate(20260105, 20260105));
    EXPECT_EQ(fix->MinuteHisDate(), 0);
    EXPECT_TRUE(fix->SetMinuteHisDate(20260103, 20260105));
    EXPECT_EQ(fix->MinuteHisDate(), 20260103);
    // The day is held (day 2): it lays out from that day's minutes.
    fix->OnDataUpdate(true);
    // The source dates its days downwards from 20260105, so 20260103 is found as day 2, the oldest
    // of the days it holds.
    EXPECT_FALSE(fix->CleanData());

    Scheme<TGPMinuteFixHis> his(&scheme);
    his.SetSource(&src);
    his.SetMinuteHisDate(20260104, 20260105);
    // 20260104 is day 1 of the source. The date tried next matches none of its days, so nothing
    // counts as loaded.
    EXPECT_TRUE(his.HadLoadedData());
    his.SetMinuteHisDate(20250101, 20260105);
    EXPECT_FALSE(his.HadLoadedData());
}

TEST(FixHisWidget, ADayFromTheKLineAsksForItsDataOnlyWhenItChangedWhileShown) {
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{320, 240, false};
    widgets::test::PageFrame frame;
    auto* his = new Scheme<TGPMinuteFixHis>(&scheme);
    frame.AttachHost(&host);
    frame.AddGraphics(his);
    frame.WMSize();
    // The call goes through the interface, the way a chart that knows just IMinuteHisDateTarget
    // would make it.
    IMinuteHisDateTarget& target = *his;
    target.ShowMinuteHisDate(20260103, 20260105);
    EXPECT_EQ(his->MinuteHisDate(), 20260103);
    // The number in the log entry is the widget's id, which the Scheme constructor sets to 2.
    EXPECT_EQ(frame.net.log, std::vector<std::string>{"req:2"});
    target.ShowMinuteHisDate(20260103, 20260105);  // unchanged
    EXPECT_EQ(frame.net.log.size(), 1u);
    target.ShowMinuteHisDate(20260105, 20260105);  // today is the live day
    EXPECT_EQ(his->MinuteHisDate(), 0);
    // Going from 20260103 to 0 is a change of day like any other, so the live day is requested as
    // well.
    EXPECT_EQ(frame.net.log.size(), 2u);
    his->SetVisible(false);
    target.ShowMinuteHisDate(20260102, 20260105);
    EXPECT_EQ(his->MinuteHisDate(), 20260102);
    // While hidden the widget takes over the date but sends no request, so the log does not grow.
    EXPECT_EQ(frame.net.log.size(), 2u);
}

struct InContainer : ::testing::Test {
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{800, 600, true};
    widgets::test::TestFrame frame;
    TGPMinuteMain* box = new TGPMinuteMain();
    TestMinute* chart = new TestMinute(&scheme);
    widgets::test::Probe* pane = new widgets::test::Probe(3, nullptr, widgets::TAlign::alClient);
    VectorMinuteSource src;
    scene::MinuteScene data{10, 10, 2};

    void SetUp() override {
        box->SetID(100);
        box->SetAlign(widgets::TAlign::alClient);
        box->SetVisible(true);
        // The heights of 300 and 100 are proportions rather than pixels: the container is 600 high
        // and shares it out three to one.
        chart->SetInitHeight(300);
        pane->SetInitHeight(100);
        box->AddChild(chart, false);
        box->AddChild(pane, false);
        frame.AttachHost(&host);
        frame.AddGraphics(box);
        // The children are in the box and the box is in the frame by now, so the container and the
        // chart can find each other before the first layout.
        box->OnGlyphChange();
        chart->OnGlyphChange();
        frame.WMSize();
        ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
        analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH">
            <M name="09:30" value="09:30" span="120" type="StartScale"/>
            <M name="13:00" value="13:01" span="120" type="MiddleScale"/>
            <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
        chart->SetAnalyzer(analyzer);
        src.days = data.data;
        chart->SetSource(&src);
        chart->ChangeCode();
        chart->OnDataUpdate(true);
    }
};

TEST_F(InContainer, TheChartAndPaneShareTheClientAndTheBoxesFollowTheMouse) {
    ASSERT_EQ(box->Chart(), chart);
    EXPECT_EQ(chart->Container(), box);
    EXPECT_EQ(chart->GetControlRect().height(), 3 * pane->GetControlRect().height());

    const TMinuteDayGlyph& day0 = chart->Scale().Days[0];
    // x is counted in minutes from the open, and 60.5 is the middle of minute 60, which is 10:30.
    // Taking the middle keeps rounding to pixels from landing in a neighbouring minute.
    const gfx::Point at = day0.vcMinute.Logic2Window({60.5, src.days[0].PrevClose * 1.01});
    gfx::Point p = at;
    chart->OnMouseMove(0, p);
    EXPECT_EQ(chart->TrackPoint().Day, 0);
    EXPECT_EQ(chart->BottomInfoContent(), "10:30");
    EXPECT_EQ(box->OnGetBottomInfoBoxContent(), "10:30");
    EXPECT_FALSE(box->LeftInfoBoxContent().empty());
    EXPECT_NE(box->RightInfoBoxContent().find('%'), std::string::npos);
    // Outside the plot both boxes empty.
    gfx::Point out{2, 2};
    chart->OnMouseMove(0, out);
    EXPECT_TRUE(box->LeftInfoBoxContent().empty());
    EXPECT_TRUE(chart->BottomInfoContent().empty());

    // Over two days the container's top edge carries their dates.
    chart->SetMultiDays(2);
    // The recording canvas keeps the texts drawn, so the dates can be checked without reading
    // pixels.
    gfx::RecordingCanvas dc(800, 600);
    gfx::Rect rc = box->GetControlRect(), inv = rc;
    box->PaintBkgnd(dc, rc, inv);
    const std::vector<std::string> texts = dc.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "26-01-04"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "26-01-05"), texts.end());
}

struct Panes : InContainer {
    Scheme<TGPMinuteIndex>* mf = new Scheme<TGPMinuteIndex>(&scheme);
    Scheme<TGPMinuteIndex>* second = new Scheme<TGPMinuteIndex>(&scheme);
    TGPMinuteIndexContainer strip;

    void SetUp() override {
        InContainer::SetUp();
        src.extra[250] = {5, 3, 8};
        // The second series is the running total of the first: 5, 5 + 3 = 8, 8 + 8 = 16.
        src.extra[251] = {5, 8, 16};
        src.extra[258] = {0.9, 1.1};
        for (auto* p : {mf, second}) {
            // The pane takes its horizontal placing from the chart, so its columns stand under the
            // chart's minutes.
            p->SetChart(chart);
            p->SetSource(&src);
            ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
            analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH"><M span="240" type="StartScale"/>
                <M span="0" type="EndScale"/></G></SCALECONFIG></r>)");
            p->SetAnalyzer(analyzer);
            p->SetControlRect({0, 450, 800, 600}, false);
        }
        mf->SetDefIndexType(51);
        mf->SetIsSelected(true);
        second->SetDefIndexType(52);
        // The code change comes after the series, list, rectangle and default type are set,
        // because it reads the pane's data on that basis.
        mf->ChangeCode();
        second->ChangeCode();
        strip.SetPanes({mf, second});
    }
    void TearDown() override {
        // The two panes were never added to the container or the frame, so the fixture has to
        // delete them itself.
        delete mf;
        delete second;
    }
};

TEST_F(Panes, TheFundFlowPaneKeepsZeroInItsRangeAndTitlesTheLastMinute) {
    ASSERT_NE(mf->CurItem(), nullptr);
    EXPECT_EQ(mf->CurIndexType(), 51u);
    EXPECT_TRUE(mf->HaveData());
    // The smallest value in the two series is 3, so a minimum of 0 shows that the zero line is
    // kept in the range.
    EXPECT_DOUBLE_EQ(mf->Range().Min, 0);
    EXPECT_DOUBLE_EQ(mf->Range().Max, 16);
    EXPECT_EQ(mf->GlyphRect().left, chart->GlyphRect().left);
    mf->UpdateInfoText(0, 99);
    // Position 99 is past the three minutes held, so the title falls back to the last one: 8 for
    // the minute and 16 for the day.
    EXPECT_EQ(mf->TitleText(), "资金流向 1分钟 8.00 全天累计 16.00");
    // An unknown type leaves the pane as it is.
    mf->SetCurIndexType(99);
    EXPECT_EQ(mf->CurIndexType(), 51u);
    // No series: 0 .. 100.
    EXPECT_FALSE(second->HaveData());
    // The second pane's item has no series in the source, and its range falls back to 0 to 100.
    EXPECT_DOUBLE_EQ(second->Range().Max, 100);
}

// The axis labels and the title's values take the item's format, which the
// frame hands out by the item's format name.
TEST_F(Panes, TheAxisLabelsAndTitleTakeTheItemsFormat) {
    const quotedata::TZrHQFormatItem units("MinuteIndex_MF", "[ROUNDUNITS:2]", "", "", "", "", "", nullptr);
    std::vector<std::string> asked;
    // Notes every name asked for and knows a single one. The others get null, so the pane must
    // cope with a missing format.
    mf->SetFormats([&](std::string_view AName) -> const quotedata::TZrHQFormatItem* {
        asked.emplace_back(AName);
        return AName == "MinuteIndex_MF" ? &units : nullptr;
    });
    src.extra[250] = {-3.2e7, 1.5e8, 4.1e8};
    src.extra[251] = {-3.2e7, -1.7e7, 2.4e8};
    mf->SetInitHeight(150);  // the pane's height outside a laid-out page
    // The series were replaced behind the pane's back, so they are read again and the layout made
    // anew before painting.
    mf->LoadData();
    mf->Layout();
    gfx::RecordingCanvas dc(800, 600);
    gfx::Rect rc{0, 0, 800, 150}, inv = rc;
    mf->PaintBkgnd(dc, rc, inv);
    std::vector<std::string> labels;
    // The canvas holds the title's text too. The axis labels are told apart by their right edge, 3
    // pixels left of the plot.
    for (const gfx::RecordedOp& op : dc.opsOf(gfx::OpKind::DrawText))
        if (op.rect.right == mf->GlyphRect().left - 3)
            labels.push_back(op.text);
    ASSERT_GE(labels.size(), 3u);
    for (const std::string& l : labels)
        EXPECT_TRUE(l.ends_with("亿") || l.ends_with("万") || l.find('.') == std::string::npos) << l;
    EXPECT_NE(std::find(asked.begin(), asked.end(), "MinuteIndex_MF"), asked.end());
    mf->UpdateInfoText(0, 99);
    // The unit 亿 is 1e8, so 4.1e8 becomes 4.10亿 and 2.4e8 becomes 2.40亿.
    EXPECT_EQ(mf->TitleText(), "资金流向 1分钟 4.10亿 全天累计 2.40亿");
}

TEST_F(Panes, TheStripSwitchesTheSelectedPane) {
    strip.SetShowIndexsConfig("MF");
    strip.InitTabs();
    EXPECT_EQ(strip.Count(), 1);
    strip.SetShowIndexsConfig("all");
    EXPECT_EQ(strip.ShowIndexsConfig(), "MF,MBET,BIG,BR,VOLUMEDIV,INTRADAY");
    strip.InitTabs();
    // The six indicators and the custom tab, whose id is 0. With "MF" alone there was a single
    // tab.
    EXPECT_EQ(strip.Count(), 7);
    ASSERT_NE(strip.GetPageByID(0), nullptr);
    // The two blanks stand where the arrow appears once the custom tab is selected.
    EXPECT_EQ(strip.GetPageByID(0)->strName, "指标  ");

    EXPECT_TRUE(strip.SwitchIndex("量比"));
    // The tab acts on the selected pane, mf, and hides the other one. Tab ids are the indicator
    // types, so tab 55 is current.
    EXPECT_EQ(mf->CurIndexType(), 55u);
    EXPECT_TRUE(mf->SelfVisible());
    EXPECT_FALSE(second->SelfVisible());
    EXPECT_EQ(strip.CurTabID(), 55);
    // The strip looks for the caption, 量比, and not for the name used in the configuration, so this
    // is refused and the pane stays as it is.
    EXPECT_FALSE(strip.SwitchIndex("VOLUMEDIV"));
    EXPECT_EQ(mf->CurIndexType(), 55u);
}

TEST_F(Panes, TheCustomTabStatusReadsBack) {
    strip.SetShowIndexsConfig("all");
    strip.InitTabs();
    // One entry for each pane, in pane order: -1 or 0 for shown or hidden, then the indicator
    // type.
    strip.SetCustomTabStatus("-1,51;0,52;");
    strip.FirstShow();
    EXPECT_EQ(strip.CustomTabStatus(), "-1,51;0,52;");
    strip.SetCustomTabStatus("x,1;-1,53;");  // the malformed entry is skipped
    strip.FirstShow();
    // The skipped entry still uses up its place: the first pane keeps type 51 and the second entry
    // goes to the second pane.
    EXPECT_EQ(strip.CustomTabStatus(), "-1,51;-1,53;");
    // Back on the custom tab each pane gets its saved type and visibility.
    strip.OnSelPage(0);
    EXPECT_TRUE(strip.IsCustomTabSelected());
    EXPECT_EQ(strip.GetPageByID(0)->strName, "指标▲");
    EXPECT_EQ(second->CurIndexType(), 53u);
}

// As a layout builds them: the strip and the panes side by side in the
// chart's container; the strip's first show finds the panes there, selects
// the first shown one and opens on its tab. A pane subscribes its item's
// data items.
TEST(MinutePanes, TheStripsFirstShowTakesThePanesBesideIt) {
    TGPMinuteMain box;
    box.SetVisible(true);
    auto* strip = new TGPMinuteIndexContainer();
    auto* hidden = new TGPMinuteIndex();
    auto* shown = new TGPMinuteIndex();
    strip->SetID(1);
    hidden->SetID(2);
    shown->SetID(3);
    hidden->SetVisible(false);
    shown->SetVisible(true);
    box.AddChild(strip, false);
    box.AddChild(hidden, false);
    box.AddChild(shown, false);
    // The subscription follows the type at once, with no data or frame needed.
    shown->SetCurIndexType(52);
    EXPECT_EQ(shown->DataIDs(), (std::vector<std::int32_t>{359, 360, 361, 362, 99, 379, 380, 381, 382}));
    strip->SetShowIndexsConfig("ALL");
    strip->OnFirstShow();
    EXPECT_EQ(strip->Panes(), (std::vector<TGPMinuteIndex*>{hidden, shown}));
    // The hidden pane comes first among the children, so the choice goes by visibility and not by
    // position alone.
    EXPECT_TRUE(shown->IsSelected());
    EXPECT_FALSE(hidden->IsSelected());
    EXPECT_EQ(strip->Count(), 7);
    // The strip opens on the type of the pane it selected, 52.
    EXPECT_EQ(strip->CurTabID(), 52);
    // A tab switches the selected pane and its subscription.
    EXPECT_TRUE(strip->SwitchIndex("买卖力道"));
    EXPECT_EQ(shown->CurIndexType(), 56u);
    EXPECT_EQ(shown->DataIDs(), (std::vector<std::int32_t>{214, 215, 99}));
}

TEST(MinutePanes, AnAddedIndicatorIsDealtOutOrTakesTheSelectedPane) {
    using P = TMinutePaneState;
    // Each state is written as visible, type, selected.
    struct Case {
        const char* name;
        std::vector<P> before;
        std::uint32_t type;
        std::vector<P> after;
    };
    // In the second case the visible types are 52 and then the new 54. They are dealt out from the
    // first pane on, so 52 moves up from the second pane and 54 takes its place, selected.
    const Case cases[] = {
        {"a free pane takes it and is selected",
         {{true, 51, true}, {false, 52, false}, {false, 0, false}},
         55,
         {{true, 51, false}, {true, 55, true}, {false, 0, false}}},
        {"visible types close up in pane order",
         {{false, 51, false}, {true, 52, true}, {false, 53, false}},
         54,
         {{true, 52, false}, {true, 54, true}, {false, 53, false}}},
        {"every pane taken: the selected one switches",
         {{true, 51, false}, {true, 52, true}},
         56,
         {{true, 51, false}, {true, 56, true}}},
        {"type 0 on full panes changes nothing",
         {{true, 51, true}, {true, 52, false}},
         0,
         {{true, 51, true}, {true, 52, false}}},
        {"type 0 shows a pane keeping its type",
         {{true, 51, true}, {false, 52, false}},
         0,
         {{true, 51, false}, {true, 52, true}}},
    };
    for (const Case& c : cases) {
        // Works on a copy, so the table stays as written.
        std::vector<P> panes = c.before;
        AddIndexToPanes(panes, c.type);
        ASSERT_EQ(panes.size(), c.after.size()) << c.name;
        for (std::size_t i = 0; i < panes.size(); ++i) {
            EXPECT_EQ(panes[i].Visible, c.after[i].Visible) << c.name << " " << i;
            EXPECT_EQ(panes[i].Type, c.after[i].Type) << c.name << " " << i;
            EXPECT_EQ(panes[i].Selected, c.after[i].Selected) << c.name << " " << i;
        }
    }
}

TEST_F(Panes, AddIndexAndTheCloseButtonMoveTheSelection) {
    strip.SetShowIndexsConfig("all");
    strip.InitTabs();
    // Hiding the second pane makes a free place; with both shown, the next call would switch the
    // selected pane instead.
    second->SetVisible(false);
    // Written by the layout by name.
    core::rtti::TPublishedRegistry reg;
    widgets::RegisterFrameClasses(reg);
    RegisterMinutePublishedClasses(reg);
    // Writing the property carries out the action: the indicator is added as if AddIndex had been
    // called.
    ASSERT_TRUE(reg.SetProp(strip, "AddIndex", core::rtti::TPropValue(std::int64_t(55))));
    EXPECT_TRUE(second->GetVisible());
    EXPECT_EQ(second->CurIndexType(), 55u);
    EXPECT_TRUE(second->IsSelected());
    EXPECT_FALSE(mf->IsSelected());
    // Both taken: the selected pane switches.
    strip.AddIndex(53);
    // Now both panes are visible, so type 53 replaces 55 in the selected one and the first pane
    // keeps its own.
    EXPECT_EQ(second->CurIndexType(), 53u);
    EXPECT_EQ(mf->CurIndexType(), 51u);

    // Closing the selected pane selects the first visible one.
    second->OnClickedCloseButton(nullptr, {});
    EXPECT_FALSE(second->GetVisible());
    EXPECT_TRUE(mf->IsSelected());
    // Sets a current tab beforehand, so the -1 expected below has to come from closing the last
    // pane.
    strip.SetCurTabIDQuiet(51);
    mf->OnClickedCloseButton(nullptr, {});
    EXPECT_EQ(strip.CurTabID(), -1);  // none visible: no tab current

    // The custom tab's menu lists the configured indicators by type.
    const std::vector<widgets::TMenuItem> menu = strip.IndexMenu();
    // The menu has the six indicators without the custom tab, and each entry's command is the
    // indicator's type.
    ASSERT_EQ(menu.size(), 6u);
    EXPECT_EQ(menu[0].Command, 51);
    EXPECT_EQ(menu[4].Caption, strip.Tabs()[4].Caption);
}

// The explanations the panes asked for: name, summary, function, rule.
struct RecordingMinuteDialogs : IMinuteDialogs {
    std::vector<std::vector<std::string>> shown;
    void ShowIndicaInfo(const std::string& n, const std::string& s, const std::string& f,
                        const std::string& r) override {
        shown.push_back({n, s, f, r});
    }
};

TEST(MinutePanes, TheInfoButtonExplainsTheCurrentIndicatorWithTheFramesTexts) {
    testkit::TempDir dir;
    // The id of 51 ties the three texts to the indicator of that type. There is no entry for 55,
    // which the second half of the test uses.
    dir.write("etc/IndexParams.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration><defaultParams><param id="51"><items/>
  <infos><infosummary>主力资金</infosummary><infofunction>逐笔累计</infofunction><inforule>红增绿减</inforule></infos>
</param></defaultParams></configuration>)");
    indicators::TIndexCfgMgr cfg("u");
    cfg.SetUserPath(dir / "user");
    cfg.SetUserFileName("IndexParams.xml");
    cfg.SetFileDef(dir / "etc/IndexParams.xml");
    cfg.LoadCfg();
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{800, 200, false};
    widgets::TGraphicsFrameEx frame;
    frame.m_colorMgr = &scheme;
    // The frame keeps a plain pointer to the configuration, which is declared earlier and so
    // outlives it.
    frame.m_oIndexCfgMgr = &cfg;
    frame.AttachHost(&host);
    auto* pane = new Scheme<TGPMinuteIndex>(&scheme);
    frame.AddGraphics(pane);
    frame.WMSize();
    pane->SetCurIndexType(51);
    pane->SetDefIndexType(51);
    RecordingMinuteDialogs rec;
    // The dialogs are a global pointer. The old one is kept and put back at the end, because rec
    // is a local of this test.
    IMinuteDialogs* const saved = std::exchange(MinuteDialogs(), &rec);

    // The button is made on the first show, so the pointer is checked before it is used.
    pane->OnFirstShow();
    ASSERT_NE(pane->InfoButton(), nullptr);
    const gfx::Rect r = pane->InfoButtonRect();
    EXPECT_EQ(r, (gfx::Rect{pane->Width() - 68, 2, pane->Width() - 58, 12}));
    EXPECT_EQ(pane->InfoButton()->ControlRect(), r);
    // The button is 10 by 10 pixels, so this is its middle. A press and a release at the same spot
    // make the click.
    gfx::Point at{r.left + 5, r.top + 5};
    pane->InfoButton()->OnLButtonDown(widgets::MK_LBUTTON, at);
    pane->InfoButton()->OnLButtonUp(0, at);
    ASSERT_EQ(rec.shown.size(), 1u);
    // The name comes from the pane's own item and the three texts from the configuration, which is
    // why the name alone remains for type 55.
    EXPECT_EQ(rec.shown[0], (std::vector<std::string>{"资金流向", "主力资金", "逐笔累计", "红增绿减"}));
    // Without the frame's texts the name still shows.
    pane->SetCurIndexType(55);
    pane->OnClickedIndicaInfoButton(nullptr, {});
    ASSERT_EQ(rec.shown.size(), 2u);
    EXPECT_EQ(rec.shown[1], (std::vector<std::string>{"量比", "", "", ""}));
    // A pane without its close button gets no info button.
    Scheme<TGPMinuteIndex> plain(&scheme);
    plain.SetShowCloseButton(false);
    plain.OnFirstShow();
    EXPECT_EQ(plain.InfoButton(), nullptr);
    MinuteDialogs() = saved;
    frame.RemoveAllGraphics();
}

// The strip's tab text routine, reachable from a test.
struct StripText : TGPMinuteIndexContainer {
    using TGPMinuteIndexContainer::DrawTabText;
    // Sets the colour manager directly, so the text routine can run without a frame.
    explicit StripText(widgets::TColorMgrEx* scheme) { m_ColorMgr = scheme; }
};

TEST(MinutePanes, AnArrowCaptionDrawsItsArrowApartInTheArrowColour) {
    widgets::TColorMgrEx scheme;
    StripText strip(&scheme);
    strip.SetTabLayout(widgets::TABLayout::layBottom);
    gfx::RecordingCanvas dc(200, 40);
    widgets::CustomTabData tab;
    tab.strName = "指标▲";
    strip.DrawTabText(dc, {0, 0, 100, 20}, &tab);
    const std::vector<std::string> texts = dc.texts();
    ASSERT_EQ(texts.size(), 2u);
    // The caption is split into two draws with the arrow last, which lets the arrow have a colour
    // of its own.
    EXPECT_EQ(texts[0], "指标");
    EXPECT_EQ(texts[1], "▲");
    tab.strName = "量比";
    // A fresh canvas, so the texts of the first caption are not counted again. A caption without
    // an arrow is drawn in one piece.
    gfx::RecordingCanvas plain(200, 40);
    strip.DrawTabText(plain, {0, 0, 100, 20}, &tab);
    EXPECT_EQ(plain.texts(), std::vector<std::string>{"量比"});
}

}  // namespace
}  // namespace quotes::charts
