// The chart control on screen (offscreen Qt): the work space's sizes, the
// series bar and the frequency box, the tools driven by QTest events, the
// real text editor, the hint, the menus and the window paint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <fstream>

#include "core/format/UILanguage.h"
#include "kovra/chart/tests/ChartControlFixture.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "platform/ini/IniFile.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

using namespace kovra;

namespace {

// Runs the Qt event loop between the polls. Timers and popups need it, so a plain wait would not
// see their effect.
bool waitEvents(const std::function<bool()>& ACondition) {
    return testkit::waitFor([&] {
        QApplication::processEvents();
        return ACondition();
    });
}

// A work space over a state of its own, without a profile. The space is held by pointer so that
// TearDown can destroy it before the language changes again, and before the state it points to.
class ChartWidget : public ::testing::Test {
protected:
    void SetUp() override {
        core::format::SwitchUILanguage(core::format::kLanguageEnglish);
        SeriesColorIndex = 0;
        space = std::make_unique<TZrKovraChartWorkSpace>(&state, nullptr, nullptr);
        // A fixed screen size: the chart takes the screen's aspect, so its pixel sizes would
        // otherwise depend on the machine.
        space->ScreenSize = [] { return gfx::Size{1280, 1024}; };
    }
    void TearDown() override {
        space.reset();
        core::format::SwitchUILanguage(core::format::kLanguageChinese);
    }
    TZrKovraChartControl& model() { return space->ChartControl()->Control(); }
    // Two sub-charts of two series each, shown in a 1000 x 600 space.
    void showChart() {
        FixtureAddSeries(*model().Chart, 0, FixtureMonthly({1, 3, 2, 5, 4, 6}), "GDP", TZrKovraSeriesType::stBar);
        FixtureAddSeries(*model().Chart, 0, FixtureMonthly({2, 1, 4, 3, 5, 4}), "M2");
        FixtureAddSeries(*model().Chart, 1, FixtureMonthly({2, 2.5, 2.1, 2.8, 3, 2.7}), "CPI");
        FixtureAddSeries(*model().Chart, 1, FixtureMonthly({1, 1.5, 1.1, 1.8, 2, 1.7}), "PPI");
        // The series are prepared before the space is shown, and the explicit repaint at the end
        // leaves the points and the pixels that tests read right after this call.
        model().Chart->PrepareSeries();
        space->resize(1000, 600);
        space->show();
        space->ChartControl()->RepaintChart();
    }
    // Reads the chart's own drawing surface, not the window.
    gfx::Color px(int x, int y) const { return space->ChartControl()->Surface().bitmap().pixel(x, y); }

    TZrKovraState state;
    std::unique_ptr<TZrKovraChartWorkSpace> space;
};

// 97 percent of 1000 x 600 is 970 x 582. On a 5:4 screen the height is the tighter bound: 582 *
// 1.25 gives 727 and the height follows as 581. On a 16:9 screen the width binds, at 968, and in
// the tall narrow space it binds at 387 of 388.
TEST(ChartWorkSpaceSize, TheScreensAspectWithinNinetySevenPercent) {
    struct TCase {
        int W, H;
        gfx::Size Screen, Chart;
    };
    for (const TCase& c : {TCase{1000, 600, {1280, 1024}, {727, 581}}, TCase{1000, 600, {1920, 1080}, {968, 544}},
                           TCase{400, 2000, {1920, 1080}, {387, 217}}}) {
        const gfx::Size s = KovraChartSizeForScreen(c.W, c.H, c.Screen);
        EXPECT_EQ(s.cx, c.Chart.cx) << c.W << "x" << c.H << " on " << c.Screen.cx;
        EXPECT_EQ(s.cy, c.Chart.cy) << c.W << "x" << c.H << " on " << c.Screen.cx;
    }
}

TEST_F(ChartWidget, TheWorkSpaceSizesCentresAndMakesRoomForTheSeriesBar) {
    space->show();
    space->resize(1000, 600);
    TZrKovraChartControlWidget& chart = *space->ChartControl();
    EXPECT_EQ(chart.size(), QSize(727, 581));
    // Centred in whole pixels, which gives (136, 9).
    EXPECT_EQ(chart.pos(), QPoint((1000 - 727) / 2, (600 - 581) / 2));
    // The chart moves to the left edge to make room, and the bar gets what is left: 1000 - 727 -
    // 14 = 259.
    space->SetIsShowSeriesBar(true);
    EXPECT_EQ(chart.x(), 7);
    EXPECT_EQ(space->SeriesBar()->width(), 1000 - 727 - 14);
    space->SetIsShowSeriesBar(false);
    EXPECT_EQ(chart.x(), 14);  // moved right until the next resize
    EXPECT_FALSE(space->SeriesBar()->isVisible());

    // A full chart keeps its own size, 800 x 400 without an ini file, however small the space is.
    // In a width of 500 nothing remains for the bar, and its width stops at 0 instead of going
    // negative.
    space->IsFullChart = true;
    space->SetIsShowSeriesBar(true);
    space->resize(500, 300);
    EXPECT_EQ(chart.size(), QSize(800, 400));
    EXPECT_EQ(space->SeriesBar()->width(), 0);
    testkit::TempDir dir;
    { std::ofstream(dir.path() / "FullChart.ini") << "[Layout]\nWidth=640\nHeight=320\n"; }
    // The stream above is a temporary in a closed block, so the file is complete on disk before it
    // is read.
    platform::IniFile ini(dir.path() / "FullChart.ini");
    space->FullChartIni = &ini;
    // One pixel wider, because Qt sends no resize event for an unchanged size, and it is the
    // resize that applies the ini's values.
    space->resize(501, 300);
    EXPECT_EQ(chart.size(), QSize(640, 320));
}

// The user's FullChart.ini reaches the work space and its chart through
// the user's profile: the full-chart size, and a background picture that
// leaves off the chart's frame.
TEST_F(ChartWidget, TheUsersFullChartIniSizesTheFullChartAndItsPictureDropsTheFrame) {
    testkit::TempDir dir;
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(QString::fromStdString((dir.path() / "bk.bmp").string())));
    {
        std::ofstream(dir.path() / "FullChart.ini")
            << "[Layout]\nWidth=640\nHeight=320\n[Background]\nFilename=" << (dir.path() / "bk.bmp").string() << "\n";
    }
    TZrKovraProfile profile(dir.path() / "kovra.ini", dir.path() / "FullChart.ini", TProfileContext{});
    // A second work space, since the fixture's has no profile. It is declared after the profile it
    // points to and so is destroyed first.
    TZrKovraChartWorkSpace own(&state, &profile, nullptr);
    own.ScreenSize = [] { return gfx::Size{1280, 1024}; };
    own.IsFullChart = true;
    own.show();
    own.resize(500, 300);
    // No ini was assigned by hand here, so the size can only have come through the profile.
    EXPECT_EQ(own.ChartControl()->size(), QSize(640, 320));
    ASSERT_TRUE(own.ChartControl()->Control().FullChartIni);
    // Checks that the chart control reads the same file. What a background file does to the frame
    // is checked on the pixels in a later test.
    EXPECT_EQ(own.ChartControl()->Control().FullChartIni->readString("Background", "Filename"),
              (dir.path() / "bk.bmp").string());
}

TEST_F(ChartWidget, AFullChartLargerThanTheSpaceScrollsAndASmallerOneHasNoBars) {
    space->show();
    // The mode is set before the resize, as the resize is what lays out the chart and its bars.
    space->IsFullChart = true;
    space->resize(500, 600);
    TZrKovraChartControlWidget& chart = *space->ChartControl();
    QScrollBar& horz = *space->HorzScrollBar();
    QScrollBar& vert = *space->VertScrollBar();
    // 800 x 400 in 500 x 600: too wide, high enough even under the bar.
    EXPECT_TRUE(horz.isVisible());
    EXPECT_FALSE(vert.isVisible());
    EXPECT_EQ(horz.maximum(), 800 - 500);
    EXPECT_EQ(chart.x(), 0);
    // Centred in the full 600 pixels of height, giving 100; the horizontal bar is not taken off.
    EXPECT_EQ(chart.y(), (600 - 400) / 2);
    horz.setValue(120);
    EXPECT_EQ(chart.x(), -120);
    // At its maximum of 300 the chart stands at x -300, so its right edge is at 500, the space's
    // own.
    horz.setValue(horz.maximum());
    EXPECT_EQ(chart.x() + chart.width(), 500);  // its right edge shows at the end
    // Too wide and too high: both bars, each range less the other's room.
    space->resize(500, 300);
    ASSERT_TRUE(vert.isVisible());
    // The bar's thickness depends on the style, so it is read and not assumed.
    const int bar = vert.width();
    // Each bar takes room from the other's direction. With bars of 16 pixels, for example, the
    // ranges would be 800 - 484 = 316 and 400 - 284 = 116.
    EXPECT_EQ(horz.maximum(), 800 - (500 - bar));
    EXPECT_EQ(vert.maximum(), 400 - (300 - horz.height()));
    vert.setValue(50);
    EXPECT_EQ(chart.y(), -50);
    // The wheel scrolls up and down.
    QWheelEvent wheel(QPointF(10, 10), space->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(space.get(), &wheel);
    // One notch towards the user scrolls down; only the direction is checked, not the length of
    // the step.
    EXPECT_GT(vert.value(), 50);
    // Large enough again: no bars, the chart centred.
    space->resize(1000, 700);
    EXPECT_FALSE(horz.isVisible());
    EXPECT_FALSE(vert.isVisible());
    EXPECT_EQ(chart.pos(), QPoint(100, 150));
    // Out of full-chart mode the chart always fits.
    space->IsFullChart = false;
    space->resize(400, 200);
    EXPECT_FALSE(horz.isVisible());
    EXPECT_FALSE(vert.isVisible());
}

// Several frequency types share an item: two months show as monthly, ten years as yearly, two days
// as daily. An undated chart selects the blank text that a new box also shows.
TEST_F(ChartWidget, TheFrequencyBoxShowsTheStepsItem) {
    TZrKovraChartFrequencyComboBox box;
    EXPECT_EQ(box.count(), 7);
    EXPECT_EQ(box.currentText(), "");
    using F = TZrKovraChartFreqType;
    for (auto [type, text] : {std::pair{F::cfTwoMonths, "Monthly"}, std::pair{F::cfTenYears, "Yearly"},
                              std::pair{F::cfTwoDays, "Daily"}, std::pair{F::cfUndated, ""}}) {
        box.SetSelectType(type);
        EXPECT_EQ(box.currentText().toStdString(), text);
    }
}

TEST_F(ChartWidget, TheSeriesBarListsTheSeriesTopFirstAndChecksShowThem) {
    showChart();
    space->SetIsShowSeriesBar(true);
    QListWidget& list = *space->SeriesBar()->SeriesListBox();
    // Fatal on a wrong count, since item() returns null past the end and the lines below use its
    // result.
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(0)->text(), "GDP");
    // The series of the top sub-chart come first, so the third row is the first series of the
    // second one.
    EXPECT_EQ(list.item(2)->text(), "CPI");
    int changed = 0;
    // Counts the notifications: one for each of the two buttons, not one for each series, and one
    // for the single check, three in all.
    space->SeriesBar()->OnListBoxCheckChanged = [&] { ++changed; };
    QTest::mouseClick(space->SeriesBar()->UnSelAllBtn(), Qt::LeftButton);
    EXPECT_EQ(model().Chart->GetSeriesCount(true), 0);
    QTest::mouseClick(space->SeriesBar()->SelAllBtn(), Qt::LeftButton);
    EXPECT_EQ(model().Chart->GetSeriesCount(true), 4);
    // Hiding and showing all series by the buttons does not mark the graph as changed; unticking a
    // single series does.
    EXPECT_FALSE(model().IsGraphDirty());
    list.item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(model().Chart->TopChart()->Datas[1]->Visible);
    EXPECT_TRUE(model().IsGraphDirty());
    EXPECT_EQ(changed, 3);
}

// Picks the tool, drags from (300, 120) to (340, 220), types into the editor that opens, and
// checks the saved bytes. The order is needed, as the editor appears only once the drag has made
// the object.
TEST_F(ChartWidget, ATextArrowDrawnWithTheMouseTakesTypedText) {
    showChart();
    TZrKovraChartControlWidget& chart = *space->ChartControl();
    int after = 0;
    model().AfterEdit = [&](void*) { ++after; };
    chart.Action(11)->trigger();
    EXPECT_EQ(model().ToolBoxType(), TZrKovraToolBoxType::osTextArrow);
    QTest::mouseMove(&chart, QPoint(300, 120));
    QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(300, 120));
    // The drag goes by way of a middle point, so the tool sees moves with the button down and not
    // just a press and a release.
    QTest::mouseMove(&chart, QPoint(320, 170));
    QTest::mouseMove(&chart, QPoint(340, 220));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(340, 220));
    ASSERT_EQ(model().ChartObjects.size(), 1u);
    // The cast relies on the tool chosen above, the text arrow.
    auto& a = static_cast<TZrKovraChartArrowBox&>(*model().ChartObjects[0]);
    // The text box is 40 pixels high, while the arrow's end follows the mouse to where the button
    // was released.
    EXPECT_EQ(a.EndY - a.StartY, 40);
    EXPECT_EQ(a.ArrowEndX, 340);
    EXPECT_EQ(a.ArrowEndY, 220);
    auto* edit = space->findChild<QPlainTextEdit*>("kovraTextObjectEditor");
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isVisible());
    QTest::keyClicks(edit, "Peak");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "2021");
    // Two lines may make the box higher but must not make it lower than its 40 pixels.
    EXPECT_GT(a.EndY - a.StartY, 40 - 1);
    model().FinishEditting();
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(edit->isVisible());
    std::string bytes;
    model().SaveToStream(bytes);
    // Each line is saved with a CR LF after it, the last one too, although only one Return was
    // typed.
    EXPECT_NE(bytes.find("Peak\r\n2021\r\n"), std::string::npos);
}

TEST_F(ChartWidget, TheHintFollowsTheDataPointsAndGoesAfterItsTimeout) {
    showChart();
    TZrKovraChartControlWidget& chart = *space->ChartControl();
    // A short time, so that the wait at the end of the test stays short.
    chart.SetHintTimeout(50);
    const TZrKovraSeries& m2 = *model().Chart->TopChart()->Datas[1];
    ASSERT_GE(m2.LinePointList.size(), 3u);
    // The third point of M2, whose value is 4; the hint shows it with two decimals. The points
    // exist because showChart() has painted the chart.
    const gfx::Point p = m2.LinePointList[2].P;
    QTest::mouseMove(&chart, QPoint(p.x, p.y));
    // Gives null both when no hint is open and when it is not a label.
    auto* hint = qobject_cast<QLabel*>(chart.HintWindow());
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->text().startsWith("M2 4.00("));
    // The hint is placed in screen coordinates, 20 pixels below the data point.
    EXPECT_EQ(hint->pos(), chart.mapToGlobal(QPoint(p.x, p.y + 20)));
    const QFontMetrics m(hint->font());
    EXPECT_EQ(hint->width(), m.horizontalAdvance(hint->text()) + 10);
    EXPECT_TRUE(waitEvents([&] { return chart.HintWindow() == nullptr; }));
}

TEST_F(ChartWidget, TheHintGoesWithTheChartsPage) {
    showChart();
    TZrKovraChartControlWidget& chart = *space->ChartControl();
    const gfx::Point p = model().Chart->TopChart()->Datas[1]->LinePointList.at(2).P;
    QTest::mouseMove(&chart, QPoint(p.x, p.y));
    ASSERT_TRUE(chart.HintWindow());
    // The hint must be gone as soon as hide() returns: no events are run and its timeout is not
    // waited for.
    space->hide();
    EXPECT_EQ(chart.HintWindow(), nullptr);
}

TEST_F(ChartWidget, TheActionsAndMenus) {
    showChart();
    TZrKovraChartControlWidget& chart = *space->ChartControl();
    // The caption names the scale that the next trigger switches to, so it changes with each one.
    EXPECT_EQ(chart.Action(30)->text(), "Logithmic Coordinate");
    chart.Action(30)->trigger();
    EXPECT_EQ(chart.Action(30)->text(), "Normal Coordinate");
    chart.BuildChartMenu();
    const auto items = chart.ChartMenu()->actions();
    ASSERT_GE(items.size(), 11);
    EXPECT_EQ(items.front()->text(), "Close Graph");
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items.back()->text(), "Graph Scheme");
    EXPECT_TRUE(items.back()->isVisible());
    chart.SetGraphSettingVisible(false);
    // The list was taken before the setting changed, so this shows that the existing menu entry is
    // hidden and the menu is not built anew.
    EXPECT_FALSE(items.back()->isVisible());
    EXPECT_EQ(chart.ObjectMenu()->actions().size(), 2);
    // A right click with nothing selected opens the chart menu.
    QTest::mouseClick(&chart, Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_TRUE(waitEvents([&] { return chart.ChartMenu()->isVisible(); }));
    // Closes the popup, so that it is not still open when the work space is destroyed.
    chart.ChartMenu()->hide();
}

TEST_F(ChartWidget, ThePaintFramesTheChartUnlessABackgroundFileExists) {
    showChart();
    TZrKovraChartControlWidget& chart = *space->ChartControl();
    // The frame is black, which is colour 0: checked at the corner and halfway down the right
    // edge.
    EXPECT_EQ(px(0, 0), 0u);
    EXPECT_EQ(px(chart.width() - 1, chart.height() / 2), 0u);
    testkit::TempDir dir;
    const auto picture = dir.path() / "bk.bmp";
    { std::ofstream(picture) << "x"; }
    platform::IniFile ini(dir.path() / "FullChart.ini");
    ini.writeString("Background", "Filename", picture.string());
    model().FullChartIni = &ini;
    // The file holds a single letter and is no picture; that it exists is enough to leave the
    // frame off.
    chart.RepaintChart();
    EXPECT_NE(px(0, 0), 0u);
    // This repaint draws the frame even though the background file is still set.
    model().SmoothRepaint();
    EXPECT_EQ(px(0, 0), 0u);
}

// Samples every second pixel of the plot in both directions, a quarter of them, after the grey
// action has run.
TEST_F(ChartWidget, GreyModePaintsThePlotInGrey) {
    showChart();
    TZrKovraChartControlWidget& chart = *space->ChartControl();
    chart.Action(33)->trigger();
    EXPECT_EQ(chart.Action(33)->text(), "Chromatic");
    int coloured = 0, inked = 0;
    for (int y = model().GetPlotTop(); y < model().GetPlotBottom(); y += 2)
        for (int x = model().GetPlotLeft(); x < model().GetPlotRight(); x += 2) {
            const gfx::Color c = px(x, y);
            const int r = gfx::redOf(c), g = gfx::greenOf(c), b = gfx::blueOf(c);
            // Adds 1 for a pixel whose channels differ by more than 8, which leaves small rounding
            // differences in a grey out of the count.
            coloured += std::abs(r - g) > 8 || std::abs(g - b) > 8;
            inked += r < 200;
        }
    EXPECT_EQ(coloured, 0);
    // An empty plot would have no coloured pixels either, so enough dark ones must be there too.
    // Testing red alone will do, as the channels of a grey are about equal.
    EXPECT_GT(inked, 100);
}

}  // namespace
