// The date picker's delayed script call, the menu button and the configured
// report over a small stand-in for the dynamic report.

#include "quotes/controls/ConfigDynamicReport.h"
#include "quotes/controls/DatePicker.h"
#include "quotes/controls/GPMenuButton.h"
#include "quotes/controls/GPToolBar.h"
#include "quotes/controls/TimeControlBar.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/framewin/FrameWindow.h"
#include "widgets/report/UGPComboBox.h"
#include "widgets/reporttabs/ReportTabContainers.h"
#include "widgets/tabs/GPPage.h"

#include <QDateTimeEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace quotes::controls {
namespace {

using widgets::test::PageFrame;
using widgets::test::TestHost;

// Records each script text in order and runs none of it, so a test can count the calls and search
// their text.
class ControlsScriptFrame : public PageFrame {
public:
    std::string EvalScriptText(const std::string& text) override {
        calls.push_back(text);
        return {};
    }
    std::vector<std::string> calls;
};

// A picker with id 3 on a frame with a test host, its handler named and its first show done. The
// host is declared before the frame, so it is destroyed after the frame attached to it.
struct DatePickers : ::testing::Test {
    TestHost host{200, 60, true};
    ControlsScriptFrame frame;
    TDatePicker* picker = nullptr;

    void SetUp() override {
        frame.AttachHost(&host);
        picker = new TDatePicker();
        picker->SetID(3);
        picker->SetVisible(true);
        frame.AddGraphics(picker);
        picker->SetControlRect({10, 10, 110, 40}, false);
        picker->Sets_OnNotifyTime("OnTime");
        picker->OnFirstShow();
    }
    // One tick of every running timer (each 30 ms).
    void tick() {
        // The loop runs over a copy of the timer map, so a callback that starts or stops a timer
        // cannot invalidate the iteration.
        for (const auto& [id, ms] : std::map<std::uint32_t, std::uint32_t>(host.timers))
            frame.WMTimer(id);
    }
    // Goes through the editor widget, as a user's edit would, so the change reaches the picker by
    // the editor's own notification.
    void change(int minute) { picker->Picker()->Editor()->setTime(QTime(9, minute)); }
};

// Each change restarts the count. With 30 ms ticks the changes fall at 0, 30 and 90 ms, four more
// ticks stay silent, and the fifth, at 240 ms, makes the single call.
TEST_F(DatePickers, ThreeQuickChangesCallOnceFiveTicksAfterTheLast) {
    change(31);
    tick();
    change(32);
    tick();
    tick();
    change(33);  // within 100 ms of the first
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_TRUE(frame.calls.empty());
    tick();  // 150 ms after the third change
    ASSERT_EQ(frame.calls.size(), 1u);
    EXPECT_NE(frame.calls[0].find("OnTime"), std::string::npos);
    // The widget goes as its handle; the time as the fraction of a day.
    EXPECT_NE(frame.calls[0].find(std::to_string(picker->Handle())), std::string::npos);
    // 9:33 is 573 minutes, and 573 / 1440 is about 0.398 of a day. This confirms that the last of
    // the three edits is the one kept.
    EXPECT_NEAR(picker->Picker()->Time(), (9 * 60 + 33) / 1440.0, 1e-9);
    EXPECT_FALSE(picker->TimerRunning());
    // One more tick after the call shows that the timer stopped and does not fire again.
    tick();
    EXPECT_EQ(frame.calls.size(), 1u);
}

// The notify interval counts ticks, not milliseconds, so 1 means the next tick.
TEST_F(DatePickers, IntervalOneCallsAtTheFirstTickAndNoScriptStillStops) {
    picker->SetNotifyInterval(1);
    change(10);
    tick();
    EXPECT_EQ(frame.calls.size(), 1u);

    // With an empty handler name the count still runs out and the timer still stops. The call
    // count therefore stays at the 1 left by the first half.
    picker->Sets_OnNotifyTime("");
    change(11);
    tick();
    EXPECT_EQ(frame.calls.size(), 1u);
    EXPECT_FALSE(picker->TimerRunning());
}

TEST_F(DatePickers, PlacedOverItsRectangleAndEditedWithTheKeyboard) {
    // The inner control lies 3 pixels in from the picker's top-left corner and measures 60 by 20:
    // left 3, top 3, right 63, bottom 23.
    EXPECT_EQ(picker->Picker()->ControlRect(), (gfx::Rect{3, 3, 63, 23}));
    EXPECT_EQ(picker->Picker()->Format(), "HH:mm");
    // Without a parent window the colour is not taken.
    picker->Picker()->SetBackColor(0x0000FF);
    EXPECT_EQ(picker->Picker()->BackColor(), 0u);

    QDateTimeEdit* edit = picker->Picker()->Editor();
    edit->setTime(QTime(10, 0));
    // QDateTimeEdit steps whichever section is current, so the minutes must be selected before the
    // Up key can turn 10:00 into 10:01.
    edit->setCurrentSection(QDateTimeEdit::MinuteSection);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->time(), QTime(10, 1));
    EXPECT_TRUE(picker->TimerRunning());
}

// The inner block destroys the window while the frame and the picker live on. Qt deletes child
// widgets with their parent, so the editor obtained inside the block must not be used after it.
TEST(DatePickerOnWindow, EditorSitsOnTheFrameWindowOverItsRectangleAndOutlivesIt) {
    PageFrame frame;
    auto* picker = new TDatePicker();
    {
        widgets::TFrameWindow window(frame);
        window.resize(300, 100);
        picker->SetID(3);
        picker->SetVisible(true);
        frame.AddGraphics(picker);
        picker->SetControlRect({40, 20, 140, 50}, false);
        picker->OnFirstShow();
        QDateTimeEdit* edit = picker->Picker()->Editor();
        EXPECT_EQ(edit->parentWidget(), &window);
        // The picker starts at 40,20 and the 3 pixel inset gives 43,23. QRect takes a width and a
        // height, unlike gfx::Rect, which takes the right and bottom edges.
        EXPECT_EQ(edit->geometry(), QRect(43, 23, 60, 20));
        // With a parent the colour is taken.
        picker->Picker()->SetBackColor(0x0000FF);
        EXPECT_EQ(picker->Picker()->BackColor(), 0x0000FFu);
    }
    // The window freed the editor with itself; the picker goes on without
    // touching the freed one.
    picker->Picker()->SetDateTime(1.5);
    // The picker hands out an editor again after the window is gone, this time without a parent,
    // and the date and time set meanwhile are kept: 1.5 is noon of day 1.
    EXPECT_EQ(picker->Picker()->Editor()->parentWidget(), nullptr);
    EXPECT_DOUBLE_EQ(picker->Picker()->DateTime(), 1.5);
}

// ---- menu button ------------------------------------------------------------------------

class ControlsMenuHost : public TestHost {
public:
    // Notes when the menu opens and answers 0, as if nothing had been chosen from it.
    ControlsMenuHost() : TestHost(200, 60, true) {}
    int PopupMenu(const std::vector<widgets::TMenuItem>&, gfx::Point) override {
        log.push_back("menu");
        return 0;
    }
    std::vector<std::string> log;
};

// The host and the Clicked handler write to the same log, so its contents prove the order: first
// the menu, then the click. Choosing nothing does not suppress the click.
TEST(MenuButton, EmptyMenuStillRunsTheClickAfterItAndDrawsItsText) {
    ControlsMenuHost host;
    PageFrame frame;
    frame.AttachHost(&host);
    auto* owner = new widgets::test::Probe(1);
    frame.AddGraphics(owner);
    auto* b = new TGPMenuButton(owner);
    b->SetRect({0, 0, 60, 20});
    b->SetCaption("base");
    b->Clicked = [&](widgets::TGPVirtualControl*, gfx::Point) { host.log.push_back("click"); };
    gfx::Point p{5, 5};
    b->OnLButtonDown(0, p);
    b->OnLButtonUp(0, p);
    EXPECT_EQ(host.log, (std::vector<std::string>{"menu", "click"}));

    // The recording canvas keeps the texts in drawing order, which makes it possible to check
    // which caption ends up on top.
    gfx::RecordingCanvas dc(60, 20);
    gfx::Rect r{0, 0, 60, 20};
    b->Draw(dc, r, r);
    // "Menu +" is drawn after (on top of) the base's own caption.
    EXPECT_EQ(dc.texts(), (std::vector<std::string>{"base", "Menu +"}));
}

// ---- configured report ---------------------------------------------------------------

struct GridDouble {
    // Carries just the one grid setting that the configured report changes.
    bool AllowDrag = true;
};

// What the configured report needs of the dynamic report.
class ReportBase : public widgets::THQBaseWidget {
public:
    // Null until a test assigns a grid, which lets a test exercise the report before its grid
    // exists.
    GridDouble* Grid() const { return grid; }
    virtual void SetSectorAndReport(const std::string& s, const std::string& c) { log.push_back("set:" + s + "/" + c); }
    virtual void RefreshReport(const std::string& name) { log.push_back("refresh:" + name); }
    GridDouble* grid = nullptr;
    std::vector<std::string> log;
};

// Covers a sector set before the grid exists, one that differs by case alone, one that really
// differs, and the first show.
TEST(ConfigReport, SectorChangesReloadOnlyWhenTheNameDiffers) {
    TGPConfigDynamicReport<ReportBase> r;
    // With no grid the sector and config pair is not applied. A refresh still runs, with the
    // report name still empty, hence "refresh:" with nothing after it.
    r.SetSectorName("Sector A");  // before the grid: stored, refreshed
    EXPECT_EQ(r.log, (std::vector<std::string>{"refresh:"}));
    GridDouble grid;
    r.grid = &grid;
    r.SetConfigName("cfg");
    r.SetReportName("rep");
    // The log is cleared because the setters above may have written to it, and the next check
    // needs it empty.
    r.log.clear();
    // The stored name is "Sector A". "SECTOR a" equals it when case is ignored, so nothing
    // reloads.
    r.SetSectorName("SECTOR a");
    EXPECT_TRUE(r.log.empty());
    r.SetSectorName("Sector B");
    EXPECT_EQ(r.log, (std::vector<std::string>{"set:Sector B/cfg", "refresh:rep"}));

    r.log.clear();
    // The first show applies the pair and refreshes even though the name has not changed since the
    // last call. It also switches off dragging in the grid.
    r.OnFirstShow();
    EXPECT_FALSE(grid.AllowDrag);
    EXPECT_EQ(r.log, (std::vector<std::string>{"set:Sector B/cfg", "refresh:rep"}));
}

// ---- time control bar ------------------------------------------------------------------

// A configured report as the bar sees it: its names by property, the
// report interface for the sector.
class ReportProbe : public widgets::THQBaseWidget, public widgets::IReportWidget {
public:
    // Must equal both the class name registered in SetUp and the entry in the bar's associated
    // widget list, because the bar finds the report and its properties by that name.
    std::string_view ClassName() const override { return "TGPConfigDynamicReport"; }
    void ClearReport() override {}
    void SetReportSelCode(const quotedata::CodeData*) override {}
    void SetSectorAndReport(const std::string& s, const std::string& c) override { log.push_back(s + "/" + c); }
    void RefreshReport(const std::string& r) override { log.push_back("refresh:" + r); }
    std::string reportName, configName;
    std::vector<std::string> log;
};

// A page holding the bar, a chart and two reports, with ids 2 to 5 in that order. One report has a
// report name and a config name, the other has neither.
struct TimeBar : ::testing::Test {
    TestHost host{600, 300, true};
    widgets::test::PageFrame frame;
    widgets::TGPPage* page = new widgets::TGPPage;
    TGPTimeControlBar* bar = new TGPTimeControlBar;
    widgets::test::CodeProbe* chart = new widgets::test::CodeProbe(3);
    ReportProbe* named = new ReportProbe;
    ReportProbe* unnamed = new ReportProbe;

    void SetUp() override {
        ::registerStartupWidgets();
        // Publishes the two names as string properties. The bar can then read them from the probe
        // without knowing its C++ type.
        core::rtti::TClassBuilder<ReportProbe>(
            core::rtti::PublishedClasses().Register("TGPConfigDynamicReport", "THQBaseWidget"))
            .String("ReportName", &ReportProbe::reportName)
            .String("ConfigName", &ReportProbe::configName);
        frame.AttachHost(&host);
        page->SetID(1);
        // The probe poses as the intraday chart, so that the first entry of the associated widget
        // list matches it.
        chart->className = "TGPMinute";
        int id = 2;
        for (widgets::THQBaseWidget* w :
             {static_cast<widgets::THQBaseWidget*>(bar), static_cast<widgets::THQBaseWidget*>(chart),
              static_cast<widgets::THQBaseWidget*>(named), static_cast<widgets::THQBaseWidget*>(unnamed)}) {
            w->SetID(id++);
            page->AddChild(w, false);
        }
        frame.AddGraphics(page);
        named->reportName = "rep";
        named->configName = "cfg";
        // The list is set and the widgets are on the page before OnInitialize runs, so the bar has
        // both the names and the candidates at hand by then.
        bar->SetAssocWidgetList("TGPMinute,TGPConfigDynamicReport");
        bar->SetControlRect({0, 0, 600, 24}, false);
        bar->OnInitialize();
    }
};

// Follows one choice from the drop-down control to the chart, which takes a code, and to the
// reports, which take the sector name. It then repeats the choice through the grouped menu.
TEST_F(TimeBar, AnIndexGoesToTheChartsAndItsNameToTheReports) {
    // The controls sit where the bar's layout puts them.
    EXPECT_EQ(bar->SectorSel()->ControlRect(), (gfx::Rect{5, 2, 65, 22}));
    EXPECT_EQ(bar->TimePickerStart()->ControlRect(), (gfx::Rect{440, 2, 500, 22}));
    bar->OnFirstShow();
    EXPECT_EQ(chart->Code().GetZelmCode(), "000300.SH");
    EXPECT_EQ(frame.net.log, (std::vector<std::string>{"fire:10"}));

    // "上证180" from the drop-down control.
    ASSERT_EQ(bar->SectorSel()->Items().size(), 4u);
    // The index counts from 0, so 2 picks the third of the four entries.
    bar->SectorSel()->OnInnerSelItem(2);
    EXPECT_EQ(chart->Code().GetZelmCode(), "000016.SH");
    EXPECT_EQ(bar->SectorName(), "上证180");
    EXPECT_EQ(bar->SectorSel()->Caption(), "上证180");
    EXPECT_EQ(named->log, (std::vector<std::string>{"上证180/cfg", "refresh:rep"}));
    // A report without names takes the last ones the bar has seen.
    EXPECT_EQ(unnamed->log, (std::vector<std::string>{"上证180/cfg", "refresh:rep"}));

    // The grouped menu's leaves act as the drop-down entries of the same
    // name (numbered in menu order, "沪深300" gave "399005.SZ" and
    // "中小板100" nothing); its market groups choose nothing.
    const std::vector<widgets::TMenuItem>& grouped = bar->MenuButton()->PopupMenu();
    ASSERT_EQ(grouped.size(), 3u);
    // In this order each expected code differs from the one before it, starting from "000016.SH"
    // chosen above. A leaf that did nothing would leave the old code and fail.
    const struct {
        const widgets::TMenuItem& leaf;
        const char* code;
    } leaves[] = {{grouped[1], "000300.SH"},
                  {grouped[0].Items.at(0), "000010.SH"},
                  {grouped[0].Items.at(1), "000016.SH"},
                  {grouped[2].Items.at(0), "399005.SZ"}};
    for (const auto& l : leaves) {
        // Names the leaf in the failure message, since the checks in the loop share the same
        // lines.
        SCOPED_TRACE(l.leaf.Caption);
        bar->MenuButton()->OnMenuCommand(l.leaf.Command);
        EXPECT_EQ(chart->Code().GetZelmCode(), l.code);
        EXPECT_EQ(bar->SectorName(), l.leaf.Caption);
    }
    EXPECT_EQ(grouped[0].Command, 0);
    EXPECT_EQ(grouped[2].Command, 0);
}

TEST_F(TimeBar, TheTimesChangeOnlyThroughTheChart) {
    // As the intraday chart reaches it.
    widgets::ITimeControlBar& asChartSees = *bar;
    // As fractions of a day 9.5 / 24 is 09:30 and 15.0 / 24 is 15:00. The tolerance of 1e-6 of a
    // day is just under a tenth of a second.
    asChartSees.SetChangeTime(9.5 / 24, 15.0 / 24);
    EXPECT_NEAR(bar->TimePickerStart()->Time(), 9.5 / 24, 1e-6);
    EXPECT_NEAR(bar->TimePickerEnd()->Time(), 15.0 / 24, 1e-6);
    EXPECT_EQ(bar->TimePickerStart()->Format(), "HH:mm");
}

}  // namespace
}  // namespace quotes::controls
