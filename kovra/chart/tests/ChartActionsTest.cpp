// The chart control's 48 actions: captions, enabled state, toggles, axes
// split by value range, multiple charts, z-order and the chart menu.
#include <gtest/gtest.h>

#include "kovra/chart/ZrKovraGraphDate.h"
#include "kovra/chart/tests/ChartControlFixture.h"

using namespace kovra;

namespace {

// The tests act on the control, state and host shared through the fixture, mostly by running
// actions by index and then reading the chart back.
class ChartActions : public ChartControlFixture {
protected:
    // A series whose values run from 0 to ARange.
    TZrKovraSeries& ranged(int APane, double ARange, const std::string& ACaption) {
        // The minimum is 0 and the maximum ARange, so the argument is exactly the value range that
        // axis and pane splitting work with.
        return FixtureAddSeries(*control.Chart, APane, FixtureMonthly({0, ARange / 2, ARange}), ACaption);
    }
};

// Captions come in two steps: UpdateUILanguage fills them from the language's table, and
// UpdateActions then swaps those that depend on the chart's state.
TEST_F(ChartActions, BothCaptionTablesAndTheTogglingCaptions) {
    control.UILanguage = 1033;
    control.UpdateUILanguage();
    // A reference, so later checks see the captions as they are after each update.
    const auto& a = control.Actions();
    EXPECT_EQ(a[7].Caption, "A&xes...");
    EXPECT_EQ(a[30].Caption, "Logithmic Coordinate");
    EXPECT_EQ(a[47].Caption, "system->defaults");
    EXPECT_EQ(a[33].ImageIndex, 67);
    EXPECT_EQ(a[0].ImageIndex, -1);
    ranged(0, 10, "a");
    // Both flags are set directly on the chart, so it takes the next UpdateActions to bring them
    // into the captions.
    control.Chart->TopChart()->LeftAxis->AxisProps.IsLogarithmic = 1;
    control.Chart->IsMonochrome = true;
    control.UpdateActions();
    EXPECT_EQ(a[30].Caption, "Normal Coordinate");
    EXPECT_EQ(a[33].Caption, "Chromatic");
    EXPECT_EQ(a[30].Hint, "Normal Coordinate");
    control.UILanguage = 2052;
    control.UpdateUILanguage();
    // The language change puts back the table's caption even though the axis is still logarithmic.
    // The update after it restores the toggled one.
    EXPECT_EQ(a[30].Caption, "对数坐标");
    control.UpdateActions();
    EXPECT_EQ(a[30].Caption, "普通坐标");
    EXPECT_EQ(a[35].Caption, "多图");
    EXPECT_EQ(control.GraphSchemeCaption(), "图形方案");
}

TEST_F(ChartActions, WithoutVisibleSeriesOnlyTheHostActionsAndTheCopyStayEnabled) {
    std::vector<std::string> order;
    control.BeforeAction = [&](void*) { order.push_back("before"); };
    control.AfterAction = [&](void*) { order.push_back("after"); };
    control.UpdateActions();
    // One update calls each hook once, with the enabled states worked out between them.
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
    const auto& a = control.Actions();
    for (int i = 0; i <= 46; ++i)
        EXPECT_FALSE(a[i].Enabled) << i;
    EXPECT_TRUE(a[47].Enabled);
    // Action 36 becomes enabled once its handler is set. Action 37 stays disabled because its own
    // handler is still missing.
    control.OnClosePage = [](void*) {};
    control.UpdateActions();
    EXPECT_TRUE(a[36].Enabled);
    EXPECT_FALSE(a[37].Enabled);
    // Fresh Graph needs an attachment and no refresh running.
    ranged(0, 10, "a");
    control.UpdateActions();
    EXPECT_TRUE(a[10].Enabled);
    EXPECT_FALSE(a[40].Enabled);
    control.AttachmentStream = "x";
    control.UpdateActions();
    EXPECT_TRUE(a[40].Enabled);
    control.IsFreshingGraph = true;
    control.UpdateActions();
    EXPECT_FALSE(a[40].Enabled);
}

// Each case lists value ranges and the axis expected for each series afterwards. Equal ranges are
// still divided, with the first going right and the second left.
TEST_F(ChartActions, SplitAxesPutsTheLargeRangesLeft) {
    struct TCase {
        std::vector<double> Ranges;
        std::vector<TZrKovraAxisType> Axes;
    };
    using A = TZrKovraAxisType;
    const TCase cases[] = {{{1, 10, 100}, {A::atRight, A::atLeft, A::atLeft}},
                           {{5, 5}, {A::atRight, A::atLeft}},
                           {{0, 4, 40}, {A::atRight, A::atRight, A::atLeft}}};
    for (const TCase& c : cases) {
        // A new control per case keeps the series of one case out of the next, while state is
        // shared by all of them.
        TZrKovraChartControl ctl(&state);
        std::vector<TZrKovraSeries*> list;
        for (double r : c.Ranges)
            list.push_back(&FixtureAddSeries(*ctl.Chart, 0, FixtureMonthly({0, r}), "s"));
        // The right axis is set by hand so that the third case can tell a kept axis from an
        // assigned one.
        list[0]->AxType = A::atRight;  // a range of 0 keeps its axis
        ctl.SplitAxes();
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i]->AxType, c.Axes[i]) << c.Ranges[i];
        EXPECT_EQ(state.SplitAxisSettingState, TSplitAxisSettingState::sssSplit);
    }
}

// Action 35 toggles. Comparing addresses proves that the series objects themselves move between
// panes, so references held elsewhere remain valid, and that Parent follows the move.
TEST_F(ChartActions, MultipleChartsSplitsByRangeAndSingleBringsThemBack) {
    TZrKovraSeries& zero = ranged(0, 0, "flat");
    TZrKovraSeries& nine = ranged(0, 9, "nine");
    control.ExecuteAction(35);
    ASSERT_EQ(control.Chart->TopChart()->Datas.size(), 1u);
    EXPECT_EQ(control.Chart->TopChart()->Datas[0].get(), &nine);
    ASSERT_EQ(control.Chart->MiddleChart()->Datas.size(), 1u);
    EXPECT_EQ(control.Chart->MiddleChart()->Datas[0].get(), &zero);
    EXPECT_EQ(zero.Parent, control.Chart->MiddleChart());
    EXPECT_TRUE(control.IsGraphDirty());
    // The caption has already flipped without a separate UpdateActions call in the test.
    EXPECT_EQ(control.Actions()[35].Caption, "单图");
    control.ExecuteAction(35);
    EXPECT_EQ(control.Chart->TopChart()->Datas.size(), 2u);
    EXPECT_TRUE(control.Chart->MiddleChart()->Datas.empty());
    EXPECT_EQ(state.MultiChartsSettingState, TMultiChartsSettingState::mcssSingle);
}

TEST_F(ChartActions, GreyThenColourLeavesEveryLineSolidAndTwoWide) {
    TZrKovraSeries& a = ranged(0, 5, "a");
    TZrKovraSeries& b = ranged(0, 7, "b");
    // An unusual width shows that returning to colour does not restore earlier values: it ends at
    // 2, not 5.
    b.LineWidth = 5;
    control.ExecuteAction(33);
    EXPECT_TRUE(control.Chart->IsMonochrome);
    // In grey the second line is told apart by its dash pattern, and the lines carry markers.
    EXPECT_EQ(b.LineStyle, TPenStyle::psDash);
    EXPECT_EQ(b.LineWidth, 1);
    EXPECT_TRUE(a.ShowMarker);
    control.ExecuteAction(33);
    for (TZrKovraSeries* s : {&a, &b}) {
        EXPECT_EQ(s->LineWidth, 2);
        EXPECT_EQ(s->LineStyle, TPenStyle::psSolid);
        EXPECT_FALSE(s->ShowMarker);
    }
}

TEST_F(ChartActions, TheLegendIsNotAChangeButTheGridAndTheScaleAre) {
    ranged(0, 5, "a");
    // The starting value is remembered, so the test checks the toggle whatever the default is.
    const bool legend = control.Chart->LegendInfo->Visible;
    control.ExecuteAction(31);
    EXPECT_NE(control.Chart->LegendInfo->Visible, legend);
    EXPECT_FALSE(control.IsGraphDirty());
    control.ExecuteAction(34);
    EXPECT_TRUE(control.IsGraphDirty());
    // The stored setting is compared with the chart's actual grid, so either direction of the
    // toggle passes.
    EXPECT_EQ(state.GridSettingState, control.Chart->IsFirstVerAxisShowGrid() ? TGridSettingState::gssShowGrid
                                                                              : TGridSettingState::gssHideGrid);
    // Cleared so that the last check can be satisfied by the scale action alone.
    control.SetIsGraphDirty(false);
    control.ExecuteAction(30);
    EXPECT_TRUE(control.Chart->IsFirstVerAxisLogithmic());
    EXPECT_EQ(state.CoordSettingState, TCoordSettingState::ssLog);
    EXPECT_TRUE(control.IsGraphDirty());
}

TEST_F(ChartActions, ChartTypesAndDialogsMarkTheGraphOnOk) {
    TZrKovraSeries& a = ranged(0, 5, "a");
    control.ExecuteAction(27);
    EXPECT_EQ(a.SeriesType, TZrKovraSeriesType::stBar);
    EXPECT_EQ(control.Chart->TopChart()->ChartType, TZrKovraChartType::ctBar);
    // Action 28 keeps the line type but hides the line and gives the markers the series colour,
    // leaving points.
    control.ExecuteAction(28);
    EXPECT_EQ(a.SeriesType, TZrKovraSeriesType::stLine);
    EXPECT_FALSE(a.ShowLine);
    EXPECT_EQ(a.MarkerColor, a.Color);
    control.SetIsGraphDirty(false);
    // A cancelled dialog must leave the graph unmarked, while an accepted one marks it.
    host.DialogAnswer = false;
    control.ExecuteAction(2);
    EXPECT_FALSE(control.IsGraphDirty());
    host.DialogAnswer = true;
    control.ExecuteAction(7);
    EXPECT_TRUE(control.IsGraphDirty());
    // Both dialogs were opened, the cancelled one included, and each is recorded by its action
    // number.
    EXPECT_EQ(host.Dialogs, (std::vector<int>{2, 7}));
}

TEST_F(ChartActions, BringToFrontOfAnEditedTextEndsTheEditAndRaisesIt) {
    addSeries();
    // The levels set what the z-order actions must beat: front gives 9 + 1 = 10 and back gives -2
    // - 1 = -3.
    for (int level : {5, -2, 9}) {
        auto b = std::make_unique<TZrKovraChartBox>();
        b->Chart = control.Chart.get(), b->Parent = &control, b->Level = level;
        // The boxes end at x 240 and y 150, so the drags below start on empty ground.
        b->StartX = 100 + level * 10, b->EndX = 150 + level * 10, b->StartY = 100, b->EndY = 150;
        control.ChartObjects.push_back(std::move(b));
    }
    // Action 10 starts a text object and the drag gives it its extent. Releasing the button opens
    // the editor.
    control.ExecuteAction(10);
    control.MouseMove(300, 300);
    control.MouseDown(TZrKovraMouseButton::mbLeft, 300, 300);
    control.MouseMove(400, 350);
    control.MouseUp(TZrKovraMouseButton::mbLeft, 400, 350);
    ASSERT_EQ(host.Editors.size(), 1u);
    TZrKovraChartUserObject* text = control.SelectObject;
    ASSERT_TRUE(text && text->IsEditting);
    // With some text in the editor, ending the edit keeps the object.
    host.Editors[0]->SetLines({"峰值"});
    control.ExecuteAction(20);
    EXPECT_FALSE(text->IsEditting);
    EXPECT_EQ(text->Level, 10);
    control.SelectObject = text;
    text->Selected = true;
    control.ExecuteAction(21);
    EXPECT_EQ(text->Level, -3);
    control.SelectObject = text;
    control.ExecuteAction(23);
    EXPECT_FALSE(text->IsInGraphFront);
    // An empty edited text is gone, and nothing else changes.
    control.ExecuteAction(10);
    control.MouseMove(500, 300);
    control.MouseDown(TZrKovraMouseButton::mbLeft, 500, 300);
    control.MouseMove(600, 350);
    control.MouseUp(TZrKovraMouseButton::mbLeft, 600, 350);
    // Three boxes, the first text and the new empty one.
    ASSERT_EQ(control.ChartObjects.size(), 5u);
    control.ExecuteAction(20);
    EXPECT_EQ(control.ChartObjects.size(), 4u);
    EXPECT_EQ(text->Level, -3);
}

TEST_F(ChartActions, TheChartMenuHasCloseFirstAndTheSchemeLast) {
    control.UILanguage = 1033;
    control.UpdateUILanguage();
    auto items = control.ChartMenuItems();
    // An assertion, because the indexed checks below need the entries to exist.
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items.front(), "Close Graph");
    EXPECT_EQ(items[1], "-");
    EXPECT_EQ(items[3], "Select Graph Type");
    EXPECT_EQ(items[9], "Graph Option");
    EXPECT_EQ(items.back(), "Graph Scheme");
    control.IsGraphSettingVisible = false;
    // Hiding the graph settings takes away exactly one entry.
    EXPECT_EQ(control.ChartMenuItems().size(), 10u);
}

// Handlers also record their sender: closing passes the control, while restoring the defaults
// passes null. A wrong sender would show up as a question mark.
TEST_F(ChartActions, HostActionsFireTheirEventsAndTheSettingsRestore) {
    std::vector<std::string> fired;
    control.OnClosePage = [&](void* s) { fired.push_back(s == &control ? "close" : "?"); };
    control.OnSetTimeframe = [&](void*) { fired.push_back("timeframe"); };
    control.OnRefreshGraph = [&](void*) { fired.push_back("refresh"); };
    control.OnRestoreDefaultSetting = [&](void* s) { fired.push_back(s ? "?" : "default"); };
    control.CopyDefaultProfileToUser = [&] { fired.push_back("copy"); };
    for (int i : {36, 37, 40, 45, 47})
        control.ExecuteAction(i);
    // The actions run in list order, so this checks that each index reaches its own handler
    // exactly once.
    EXPECT_EQ(fired, (std::vector<std::string>{"close", "timeframe", "refresh", "default", "copy"}));
    EXPECT_TRUE(control.IsGraphDirty());
}

}  // namespace

// The date dialog's data: what the bottom axis holds, and OK writing both axes.
TEST(GraphDateSettings, ComeFromTheBottomAxisAndGoToBothAxes) {
    TZrKovraChart chart;
    FixtureAddSeries(chart, 0, FixtureMonthly({1, 2, 3, 4, 5, 6, 7, 8}), "monthly").Frequency =
        TZrKovraFreqType::ftMonthly;
    std::vector<TZrKovraOneData> daily = FixtureMonthly({1, 2});
    // The second point is one day after the first, which makes the series daily. The sum is an int
    // and is cast back to the 16-bit date type.
    daily[1].VBeginDate = daily[1].VEndDate = std::uint16_t(daily[0].VEndDate + 1);
    chart.PrepareSeries();
    TZrKovraHorizontalAxis& bottom = *chart.BottomAxis;
    bottom.DateFormatIndex = 3;
    bottom.IsCenterTickMarks = true;
    bottom.IsTwoLines = true;
    bottom.ScaleLabelType = TZrKovraScaleLabelType::sltVer;
    // Reading prepares the axis itself, so the frequency reflects the series just added.
    TZrKovraGraphDateSettings s = GraphDateSettingsOfChart(chart);
    EXPECT_EQ(s.Frequency, TZrKovraChartFreqType::cfMonthly);
    EXPECT_EQ(s.DateFormatIndex, 3);
    EXPECT_TRUE(s.IsCenterTickMarks);
    EXPECT_FALSE(s.IsPadoutWholeYear);
    EXPECT_TRUE(s.IsTwoLines);
    EXPECT_FALSE(s.IsHorizontalLabels);
    // A finer series makes the finest frequency the axis shows.
    FixtureAddSeries(chart, 0, daily, "daily").Frequency = TZrKovraFreqType::ftEveryday;
    chart.PrepareSeries();
    EXPECT_EQ(GraphDateSettingsOfChart(chart).Frequency, TZrKovraChartFreqType::cfEveryday);

    // The fields follow the struct's order. The yearly frequency deliberately differs from the
    // series', to show that applying ignores it, and the flags are the reverse of those read
    // above.
    s = {TZrKovraChartFreqType::cfYearly, 5, false, true, false, true};
    ApplyGraphDateSettings(chart, s);
    for (const TZrKovraHorizontalAxis* axis : {chart.BottomAxis.get(), chart.TopAxis.get()}) {
        EXPECT_EQ(axis->DateFormatIndex, 5);
        EXPECT_FALSE(axis->IsCenterTickMarks);
        EXPECT_TRUE(axis->IsPadoutWholeYear);
        EXPECT_FALSE(axis->IsTwoLines);
        EXPECT_EQ(axis->ScaleLabelType, TZrKovraScaleLabelType::sltHor);
    }
    // The frequency is the series', not the dialog's.
    EXPECT_EQ(GraphDateSettingsOfChart(chart).Frequency, TZrKovraChartFreqType::cfEveryday);
    // A negative format index is the first format.
    s.DateFormatIndex = -2;
    // The index passes through the axis's setter, which turns -2 into 0. A direct assignment would
    // have kept the negative value.
    ApplyGraphDateSettings(chart, s);
    EXPECT_EQ(chart.TopAxis->DateFormatIndex, 0);
}
