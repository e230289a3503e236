// The style pickers, the previews and the axes dialog: rows and previews on
// the recording canvas, the dialog offscreen over a real chart control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "core/format/UILanguage.h"
#include "kovra/chart/tests/ChartControlFixture.h"
#include "kovra/ui/ZrKovraGraphAxes.h"
#include "platform/gfx/RecordingCanvas.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

using namespace kovra;

namespace {

// The lines drawn (moveTo + lineTo): their two end points.
std::vector<std::pair<gfx::Point, gfx::Point>> axesLines(const gfx::RecordingCanvas& ACanvas) {
    // A stroke is recorded as a polyline, so paths of any other length than two points are
    // skipped; the pairs keep the drawing order, which some tests compare.
    std::vector<std::pair<gfx::Point, gfx::Point>> out;
    for (const gfx::RecordedOp& op : ACanvas.opsOf(gfx::OpKind::Polyline))
        if (op.points.size() == 2)
            out.push_back({op.points[0], op.points[1]});
    return out;
}

// The y of the horizontal strokes that start on the axis at x = AX.
std::vector<int> ticksAt(const gfx::RecordingCanvas& ACanvas, int AX) {
    // Only strokes whose first point lies on the axis count, to either side and at most 5 pixels
    // long; that keeps out the zero line, which starts on the same x but crosses the plot.
    std::vector<int> ys;
    for (const auto& [a, b] : axesLines(ACanvas))
        if (a.y == b.y && a.x == AX && std::abs(b.x - a.x) <= 5)
            ys.push_back(a.y);
    return ys;
}

// Each picker first takes a valid value and then one outside its rows. The order matters: without
// the valid one, keeping the selection could not be told from falling back to a start value.
TEST(Pickers, SelectionsOutsideTheirRowsLeaveTheSelection) {
    TZrKovraLineWeightComboBox weight;
    weight.SetSelectWidth(4);
    weight.SetSelectWidth(7);
    EXPECT_EQ(weight.SelectWidth(), 4);
    TZrKovraArrowLineWeightComboBox arrow;
    arrow.SetSelectWidth(2);
    arrow.SetSelectWidth(3);
    EXPECT_EQ(arrow.SelectWidth(), 2);
    TZrKovraPatternComboBox pattern;
    pattern.SetPatternStyle(5);
    pattern.SetPatternStyle(7);
    EXPECT_EQ(pattern.PatternStyle(), TZrKovraPatternStyle::psDiagCross);
    TZrKovraMarkerStyleComboxBox marker;
    marker.SetMarkerStyle(9);
    marker.SetMarkerStyle(10);
    EXPECT_EQ(marker.MarkerStyle(), TZrKovraMarkerStyle::ptsCross);
    TZrKovraLineStyleComboBox style;
    EXPECT_EQ(style.count(), 5);
    EXPECT_EQ(style.SelectStyle(), TPenStyle::psSolid);

    // The list holds the fonts of the machine, so the test takes its first row instead of a fixed
    // name.
    TZrKovraFontListBox fonts;
    ASSERT_GT(fonts.count(), 0);
    // With no row selected the name is the empty string.
    EXPECT_EQ(fonts.FontName(), "");
    const std::string first = fonts.item(0)->text().toStdString();
    fonts.SetFontName(first);
    EXPECT_EQ(fonts.FontName(), first);
    std::string other = first;
    // Flips the case of each letter by its 0x20 bit, as 'A' (0x41) to 'a' (0x61). The unsigned
    // char parameter matters: isalpha is undefined for negative values, which bytes of a UTF-8
    // name can have.
    std::transform(other.begin(), other.end(), other.begin(),
                   [](unsigned char c) { return static_cast<char>(std::isalpha(c) ? c ^ 0x20 : c); });
    // Skipped when the name has no letter to flip, or when the list really has a font of the
    // flipped name, which would then be rightly selected.
    if (other != first && !fonts.findItems(QString::fromStdString(other), Qt::MatchExactly).size()) {
        fonts.SetFontName(other);
        EXPECT_EQ(fonts.FontName(), first);
    }
    TZrKovraColorComboBox colour;
    // A new box has no colour, which is a value of its own and not black.
    EXPECT_EQ(colour.SelectColor(), kKovraColorNone);
    colour.SetSelectColor(0x123456);
    EXPECT_EQ(colour.SelectColor(), 0x123456);
}

// Draws straight to a canvas that records its operations, so positions are checked to the pixel
// without a window.
TEST(Pickers, RowsAndPreviewsOnTheRecordingCanvas) {
    gfx::RecordingCanvas c(200, 100);
    TZrKovraPatternComboBox pattern;
    pattern.DrawItem(c, 3, {0, 0, 120, 18}, false);
    // The sample: left of the text edge, which sits 24 pixels in.
    bool sample = false;
    // A filled or an outlined rectangle will do: the check is on the sample's left and right
    // edges, 2 and 20, not on the way it is drawn.
    for (const gfx::RecordedOp& op : c.ops())
        if ((op.kind == gfx::OpKind::FillRect || op.kind == gfx::OpKind::Rectangle) && op.rect.left == 2 &&
            op.rect.right == 20)
            sample = true;
    EXPECT_TRUE(sample);
    EXPECT_EQ(c.texts(), (std::vector<std::string>{"DiagDown"}));

    // A pen of 3 shows as three lines one below the other, at y 10, 11 and 12 in a preview 21
    // high, each 5 pixels short of both sides (5 to 75 of 80).
    TZrKovraLinesPreview lines;
    lines.resize(80, 21);
    lines.PenWidth = 3;
    c.clear();
    lines.Paint(c);
    const auto drawn = axesLines(c);
    // Fatal on a wrong count, since the loop below indexes the three entries.
    ASSERT_EQ(drawn.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i].first, (gfx::Point{5, 10 + i}));
        EXPECT_EQ(drawn[i].second, (gfx::Point{75, 10 + i}));
    }

    TZrKovraBoxPreview box;
    box.resize(80, 60);
    box.IsFilled = false;
    // A pattern is set although filling is off, to show that IsFilled alone suppresses the hatch.
    box.PatternStyle = TZrKovraPatternStyle::psGrid;
    c.clear();
    box.Paint(c);
    // The white ground and its frame, then the box's four border lines at
    // (20, 10)-(60, 58); no fill, no hatch.
    const auto fillsOf = [](const gfx::RecordingCanvas& ACanvas) {
        // Fills and blits are counted together, so a hatch shows in the number whichever of the
        // two paints it.
        return ACanvas.opsOf(gfx::OpKind::FillRect).size() + ACanvas.opsOf(gfx::OpKind::Blit).size();
    };
    const std::size_t fills = fillsOf(c);
    // A second canvas gets the same box without its border, which leaves just the ground. Equal
    // fill counts then mean that the unfilled box added none.
    gfx::RecordingCanvas ground(200, 100);
    box.IsBorder = false;
    box.Paint(ground);
    box.IsBorder = true;
    EXPECT_EQ(fills, fillsOf(ground));
    // The ground's frame does not show up as two-point lines, so the lines compared next are the
    // border alone.
    EXPECT_TRUE(axesLines(ground).empty());
    // The vectors compare in order as well: top, bottom, left, right.
    EXPECT_EQ(axesLines(c),
              (std::vector<std::pair<gfx::Point, gfx::Point>>{
                  {{20, 10}, {60, 10}}, {{20, 58}, {60, 58}}, {{20, 10}, {20, 58}}, {{60, 10}, {60, 58}}}));
    box.IsFilled = true;
    c.clear();
    box.Paint(c);
    EXPECT_GT(fillsOf(c), fills);
}

// A vertical preview of 140 by 126 on a canvas of the same size. The tests rely on the layout this
// gives: the axis at x 20, the plot up to x 120, and ticks from y 13 over a height of 126 - 26 =
// 100.
class AxesPreview : public ::testing::Test {
protected:
    void SetUp() override {
        preview.resize(140, 126);
        preview.PreviewDirection = TZrKovraAxesPreview::TPreviewDirection::ptVertical;
    }
    TZrKovraAxesPreview preview;
    gfx::RecordingCanvas canvas{140, 126};
};

// The fractions add up to 1, so the last tick falls on the plot's end. With a span of 100 the
// ticks are at 13, 18, 30, 50, 80 and 113, and reversed at 13, 46, 76, 96, 108 and 113. Comparing
// the whole list also rules out extra minor ticks.
TEST_F(AxesPreview, ALogarithmicAxisTicksAtTheFixedFractionsWithoutMinorTicksOrZeroLine) {
    preview.IsLogarithmic = true;
    preview.ShowZeroLine = true;
    const int span = 126 - 26;
    for (const bool reversed : {false, true}) {
        preview.IsReversed = reversed;
        canvas.clear();
        preview.Paint(canvas);
        std::vector<double> fractions{0.05, 0.12, 0.2, 0.3, 0.33};
        if (reversed)
            std::reverse(fractions.begin(), fractions.end());
        std::vector<int> expected{13};
        // The sum stays a double and is cut to whole pixels only for each tick; cutting the sum
        // itself could let errors add up.
        double p = 13;
        for (double f : fractions)
            expected.push_back(static_cast<int>(p += span * f));
        EXPECT_EQ(ticksAt(canvas, 20), expected) << reversed;
        // No line across the plot: no zero line.
        for (const auto& [a, b] : axesLines(canvas))
            EXPECT_FALSE(a.x == 20 && b.x == 120 && a.y == b.y);
    }
}

TEST_F(AxesPreview, TicksZeroLineTitleAndTheOppositeSide) {
    preview.TickMinor = TTickMinor::tmnNone;
    preview.Paint(canvas);
    // Six major ticks bound five equal steps of 100 / 5 = 20 pixels.
    EXPECT_EQ(ticksAt(canvas, 20).size(), 6u);
    EXPECT_TRUE(canvas.texts().empty());

    preview.TickMinor = TTickMinor::tmnOutside;
    preview.ShowZeroLine = true;
    preview.Title = "利率";
    canvas.clear();
    preview.Paint(canvas);
    // The six major ticks and ten minor ones, which makes two for each of the five steps.
    EXPECT_EQ(ticksAt(canvas, 20).size(), 16u);
    // The preview writes a fixed word where the title goes, not the title's own text.
    EXPECT_EQ(canvas.texts(), (std::vector<std::string>{"title"}));
    // The zero line lies on the fourth major tick from the top: 3 * 20 + 13 = 73.
    const int zeroY = 3 * ((126 - 26) / 5) + 13;
    EXPECT_NE(std::find(axesLines(canvas).begin(), axesLines(canvas).end(),
                        std::pair<gfx::Point, gfx::Point>{{20, zeroY}, {120, zeroY}}),
              axesLines(canvas).end());

    // Taken before the canvas is cleared: the axis line and its ticks, the part that the opposite
    // side repeats. The zero line is left out because it is not doubled.
    const std::size_t single = axesLines(canvas).size() - 1;  // without the zero line
    preview.IsDuplicateOpposite = true;
    preview.ShowZeroLine = false;
    canvas.clear();
    preview.Paint(canvas);
    EXPECT_EQ(axesLines(canvas).size(), 2 * single);
    // The title's word is repeated on the opposite side too.
    EXPECT_EQ(canvas.texts().size(), 2u);

    // In the horizontal direction the axis lies 20 pixels above the lower edge, at y 106.
    // ShowZeroLine is on again, yet no other horizontal line may appear.
    preview.PreviewDirection = TZrKovraAxesPreview::TPreviewDirection::ptHorizontal;
    preview.IsDuplicateOpposite = false;
    preview.ShowZeroLine = true;
    canvas.clear();
    preview.Paint(canvas);
    for (const auto& [a, b] : axesLines(canvas))
        EXPECT_FALSE(a.y == b.y && a.y != 126 - 20) << "a horizontal line besides the axis at " << a.y;
}

// A chart control with one pane of two series, painted once, and the axes dialog open over it. The
// member order matters: the dialog holds pointers to the control and the profile, and the control
// to the state, so each is declared after what it points to and is destroyed before it.
class AxesDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests compare captions, so the language is fixed; TearDown sets Chinese again for
        // the tests that follow in the same process.
        core::format::SwitchUILanguage(core::format::kLanguageEnglish);
        // This counter lives outside the fixture and would otherwise carry over from one test to
        // the next.
        SeriesColorIndex = 0;
        control.Canvas = &canvas;
        control.SetBounds(0, 0, 800, 600);
        control.Chart->Canvas = &canvas;
        FixtureAddSeries(*control.Chart, 0, FixtureMonthly({1.5, 3, 2, 5.25, 4, 6}), "GDP");
        FixtureAddSeries(*control.Chart, 0, FixtureMonthly({2, 1, 4, 3, 5, 4}), "CPI", TZrKovraSeriesType::stBar);
        control.Chart->PrepareSeries();
        control.RepaintAll(canvas, 0, 0, 800, 600);
        dialog.ChartControl = &control;
        dialog.UserProfile = &profile;
        dialog.show();
        // A fatal failure in SetUp makes gtest skip the test's body, so no test sends clicks to a
        // dialog that is not on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    void TearDown() override { core::format::SwitchUILanguage(core::format::kLanguageChinese); }
    // Clicks the row with the mouse instead of setting the current row, so the dialog reacts as it
    // does to a user. The event goes to the viewport, whose coordinates visualItemRect uses.
    void select(int ARow) {
        const QRect r = dialog.LBDirection->visualItemRect(dialog.LBDirection->item(ARow));
        QTest::mouseClick(dialog.LBDirection->viewport(), Qt::LeftButton, {}, r.center());
    }

    gfx::RecordingCanvas canvas{800, 600};
    TZrKovraState state;
    TZrKovraChartControl control{&state};
    testkit::TempDir dir{"kdialogs"};
    TZrKovraProfile profile{dir / "kovra.ini", dir / "fullchart.ini", {}};
    TfrmKovraGraphAxes dialog;
};

TEST_F(AxesDialog, OnePaneWithItsLeftAxisListsTwoItemsAndTheDateAxisHidesTwoPages) {
    // One row for the pane's left axis and one for the date axis.
    ASSERT_EQ(dialog.LBDirection->count(), 2);
    EXPECT_EQ(dialog.LBDirection->item(1)->text(), "Horizontal");
    EXPECT_TRUE(dialog.Pages->isTabVisible(dialog.Pages->indexOf(dialog.TBScale)));
    // A click toggles whatever the box showed, so the new state is read back instead of assumed.
    dialog.CBGrid->click();
    const bool grid = dialog.CBGrid->isChecked();
    // The scale page is made current first, because selecting the date axis hides it and the
    // dialog must then move to a page that is still there.
    dialog.Pages->setCurrentWidget(dialog.TBScale);
    select(1);
    EXPECT_FALSE(dialog.Pages->isTabVisible(dialog.Pages->indexOf(dialog.TBScale)));
    EXPECT_FALSE(dialog.Pages->isTabVisible(dialog.Pages->indexOf(dialog.TBZeroLine)));
    EXPECT_EQ(dialog.Pages->currentWidget(), dialog.TBTicks);
    EXPECT_FALSE(dialog.CBLog->isEnabled());
    // Leaving the row has stored the controls in the vertical axis's binder; going back below
    // fills them from it.
    EXPECT_EQ(dialog.VerAxisBinders()[0]->Props.ShowGrid, grid);
    select(0);
    EXPECT_EQ(dialog.CBGrid->isChecked(), grid);
}

TEST_F(AxesDialog, LimitsRoundingAndOkChangeTheChartNotTheProfile) {
    dialog.Pages->setCurrentWidget(dialog.TBScale);
    TZrKovraVerticalAxis& axis = *control.Chart->TopChart()->LeftAxis;
    // Brings the box to a known state, as a click only toggles it.
    if (!dialog.chkMaxAuto->isChecked())
        dialog.chkMaxAuto->click();
    // Going to the other row and back reloads the fields, after which the limit shows the axis's
    // own maximum, 6, the highest value of the GDP series.
    select(1);
    select(0);
    EXPECT_EQ(dialog.EdMax->text().toDouble(), axis.MaxValue);
    EXPECT_EQ(axis.MaxValue, 6);
    dialog.chkMaxAuto->click();
    EXPECT_TRUE(dialog.EdMax->isEnabled());
    EXPECT_TRUE(dialog.EdMax->hasFocus());
    // The old number is selected so that typing replaces it; Tab then leaves the field, which must
    // end up empty and not hold text that is no number.
    dialog.EdMax->selectAll();
    QTest::keyClicks(dialog.EdMax, "abc");
    QTest::keyClick(dialog.EdMax, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(dialog.EdMax->text(), "");
    if (!dialog.CBRound->isChecked())
        dialog.CBRound->click();
    // The box is on at this point, so this click turns rounding off. That also ends the automatic
    // major interval and opens its field with 8.
    dialog.CBRound->click();
    EXPECT_FALSE(dialog.chkIntervalMajorAuto->isChecked());
    EXPECT_EQ(dialog.EdMajor->value(), 8);
    EXPECT_TRUE(dialog.EdMajor->isEnabled());
    dialog.Pages->setCurrentWidget(dialog.TBLayout);
    dialog.CBDup->click();
    const bool duplicated = dialog.CBDup->isChecked();
    QTest::mouseClick(dialog.BtnOK, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // An empty limit is stored as NaN, with the automatic limit still off. NaN is unequal even to
    // itself, hence isnan and not a comparison.
    EXPECT_TRUE(std::isnan(axis.AxisProps.LimitsMaximum));
    EXPECT_FALSE(axis.AxisProps.IsLimitsMaxAuto);
    EXPECT_EQ(axis.AxisProps.NumberOfMajor, 8);
    EXPECT_EQ(axis.AxisProps.IsDuplicateOpposite != 0, duplicated);
    // The box for new graphs was not clicked, so OK leaves both profile records unset.
    EXPECT_FALSE(profile.TopChartLeftAxisProps);
    EXPECT_FALSE(profile.BottomAxisProps);
}

TEST_F(AxesDialog, TheDefaultBoxWritesThePanesRecordsAndATitleKeepsSixtyBytes) {
    dialog.Pages->setCurrentWidget(dialog.TBtitles);
    // 29 letters and 18 Chinese characters, more than the title's field can hold.
    dialog.EdTitle->setText(
        QString::fromUtf8(std::string(29, 'a') + std::string("国内生产总值国内生产总值国内生产总值")));
    dialog.CBUFNG->click();
    QTest::mouseClick(dialog.BtnOK, Qt::LeftButton);
    ASSERT_TRUE(profile.TopChartLeftAxisProps);
    // The date axis's record is written as well, although only the vertical axis was edited.
    ASSERT_TRUE(profile.BottomAxisProps);
    // The cut respects whole characters: fifteen of them at two bytes bring the title to 59 bytes,
    // and the one byte left cannot take half of the next.
    const std::string title = FieldText(profile.TopChartLeftAxisProps->Title, 61);
    // 29 + 2 * 15 bytes: the 16th character would pass 60.
    EXPECT_EQ(title, std::string(29, 'a') + "国内生产总值国内生产总值国内生");
    EXPECT_EQ(FieldText(control.Chart->TopChart()->LeftAxis->AxisProps.Title, 61), title);
}

// Saves a picture for looking at; the one thing checked is that the dialog could be grabbed, and
// the result of the save is not.
TEST_F(AxesDialog, APictureOfTheOpenDialog) {
    dialog.Pages->setCurrentWidget(dialog.TBLayout);
    if (!dialog.CBGrid->isChecked())
        dialog.CBGrid->click();
    dialog.EdTitle->setText("%");
    dialog.UpdatePreview();
    // Lets pending layout and paint events run before the grab.
    QApplication::processEvents();
    const QImage picture = dialog.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    picture.save(QString::fromStdString((testkit::binDir().parent_path() / "kovra-axes-dialog.png").string()));
}

}  // namespace
