// The series dialog, its format dialog and the drawing objects' format
// dialog, offscreen over a real chart control with fixture series.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "core/format/UILanguage.h"
#include "kovra/chart/tests/ChartControlFixture.h"
#include "kovra/ui/ZrKovraChartUOOption.h"
#include "kovra/ui/ZrKovraGraphSeries.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

using namespace kovra;

namespace {

// Holds a chart control, a profile in a temporary folder and the series dialog. A test adds its
// series and sets the dialog's hooks first, then calls prepare(), which shows the dialog over
// them; selectRows() and the buttons play the user, and ok() carries the choices into the chart.
class SeriesDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        core::format::SwitchUILanguage(core::format::kLanguageEnglish);
        // A counter outside the fixture: started at zero so that a series' colour does not depend
        // on the tests that ran before.
        SeriesColorIndex = 0;
        control.Canvas = &canvas;
        control.SetBounds(0, 0, 800, 600);
        control.Chart->Canvas = &canvas;
    }
    // The language is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override { core::format::SwitchUILanguage(core::format::kLanguageChinese); }
    // Gives back the chart's own series, so a test can still hide it, widen its line or move its
    // axis before prepare().
    TZrKovraSeries& add(int APane, const char* ACaption, TZrKovraSeriesType AType = TZrKovraSeriesType::stLine) {
        return FixtureAddSeries(*control.Chart, APane, FixtureMonthly({1.5, 3, 2, 5.25, 4, 6}), ACaption, AType);
    }
    // The series are prepared and painted once before the dialog gets the control, and the control
    // and profile are set before show(), so the dialog opens on a finished chart. A series added
    // after this call would not have gone through these steps.
    void prepare() {
        control.Chart->PrepareSeries();
        control.RepaintAll(canvas, 0, 0, 800, 600);
        dialog.ChartControl = &control;
        dialog.UserProfile = &profile;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QApplication::processEvents();
    }
    void selectRows(std::initializer_list<int> ARows) {
        dialog.LBSeries->clearSelection();
        for (int r : ARows) {
            // The Select flag adds the row to the selection; the plain call would replace it and
            // leave just the last row. The last row given ends up as the current one.
            dialog.LBSeries->setCurrentRow(r, QItemSelectionModel::Select);
        }
    }
    // A void helper, as ASSERT needs. A failure leaves this helper but not the calling test, which
    // goes on to its next line.
    void ok() {
        dialog.BtnOK->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }

    gfx::RecordingCanvas canvas{800, 600};
    TZrKovraState state;
    TZrKovraChartControl control{&state};
    testkit::TempDir dir{"kseries"};
    TZrKovraProfile profile{dir / "kovra.ini", dir / "fullchart.ini", {}};
    // Declared last and therefore destroyed first, while the control and the profile it points to
    // are still alive. In the same way the state comes before the control and the folder before
    // the profile, which are built from them.
    TfrmKovraGraphSeries dialog;
};

TEST_F(SeriesDialogs, AllHiddenOpensEmptyAndAddShowsThem) {
    add(0, "GDP").Visible = false;
    add(0, "CPI").Visible = false;
    // Takes the place of running the sub-dialog modally, which would wait for a user. The cast
    // relies on BtnAdd being the one button pressed here that opens a sub-dialog.
    dialog.ExecSub = [](QDialog& ADialog) {
        auto& d = static_cast<TfrmKovraAddGraphSeries&>(ADialog);
        EXPECT_EQ(d.LBSeries->count(), 2);
        d.LBSeries->selectAll();
        return int(QDialog::Accepted);
    };
    prepare();
    EXPECT_EQ(dialog.LBSeries->count(), 0);
    // With no row to edit, one control of each group stands for the whole group being off.
    for (QWidget* w : std::initializer_list<QWidget*>{dialog.RBLeftAxis, dialog.RBTopChart, dialog.RBLine,
                                                      dialog.RBLines, dialog.EdLegend, dialog.SPEd_Plot})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    dialog.BtnAdd->click();
    EXPECT_EQ(dialog.LBSeries->count(), 2);
    EXPECT_TRUE(dialog.RBLine->isEnabled());
    // After the add, neither series is left among the deleted options.
    EXPECT_TRUE(dialog.DeletedOptions().empty());
    ok();
    for (auto& s : control.Chart->TopChart()->Datas)
        EXPECT_TRUE(s->Visible);
}

// A series' caption and id come with the server's data: shown as written.
TEST_F(SeriesDialogs, TheSelectedSeriesCaptionShowsAsItsCharacters) {
    add(0, "<img src=\"x.png\">GDP");
    prepare();
    selectRows({0});
    // Selecting rows from code is no mouse click, so the handler is called directly.
    dialog.LBSeriesClick();
    // Plain text is asked for explicitly, because a QLabel by default guesses the format and would
    // render the tag in this caption as markup.
    EXPECT_EQ(dialog.lblDescContent->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.lbIdContent->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.lblDescContent->text(), "<img src=\"x.png\">GDP");
}

TEST_F(SeriesDialogs, TwoSelectedTakeNoLegendAndTheRightAxisFillsTheCaption) {
    add(0, "GDP");
    add(0, "CPI");
    prepare();
    selectRows({0, 1});
    QTest::keyClicks(dialog.EdLegend, "both");
    // Typing goes behind the existing text, so "GDPboth" is what the first series would get if the
    // edit were applied to a double selection.
    EXPECT_NE(dialog.ItemOption(0)->LegendCaption, "GDPboth");
    EXPECT_EQ(dialog.ItemOption(0)->LegendCaption, "GDP");
    EXPECT_EQ(dialog.ItemOption(1)->LegendCaption, "CPI");
    selectRows({1});
    dialog.RBRightAxis->click();
    // With one series selected, the switch to the right axis puts the suffix into the legend box
    // itself, and OK then stores it as the legend caption.
    EXPECT_EQ(dialog.EdLegend->text(), "CPI(RHS)");
    ok();
    const TZrKovraSeries& cpi = *control.Chart->TopChart()->Datas[1];
    EXPECT_EQ(cpi.AxType, TZrKovraAxisType::atRight);
    EXPECT_EQ(cpi.GetLegendCaption(), "CPI(RHS)");
}

TEST_F(SeriesDialogs, OneStackedBarMakesThePanesBarsStackedOnOneAxis) {
    add(2, "GDP", TZrKovraSeriesType::stBar);
    // Starts on the right axis on purpose: stacked bars of a pane share one axis, so OK has to
    // bring it over to the left.
    add(2, "M2", TZrKovraSeriesType::stBar).AxType = TZrKovraAxisType::atRight;
    add(2, "CPI");
    prepare();
    ASSERT_EQ(dialog.LBSeries->count(), 3);
    selectRows({0});
    // Pane 2 of the fixture is the bottom chart.
    EXPECT_TRUE(dialog.RBBottomChart->isChecked());
    dialog.rbStackedBar->click();
    EXPECT_FALSE(dialog.RBLines->isEnabled());
    ok();
    const auto& pane = control.Chart->BottomChart()->Datas;
    EXPECT_EQ(pane[0]->SeriesType, TZrKovraSeriesType::stStackedBar);
    EXPECT_EQ(pane[1]->SeriesType, TZrKovraSeriesType::stStackedBar);
    EXPECT_EQ(pane[1]->AxType, TZrKovraAxisType::atLeft);
    // The line in the same pane is no bar and keeps its type.
    EXPECT_EQ(pane[2]->SeriesType, TZrKovraSeriesType::stLine);
}

TEST_F(SeriesDialogs, DeletingTheOnlySeriesIsRefused) {
    add(0, "GDP");
    QString told;
    // Replaces the message box and keeps its text, so the refusal does not wait for an answer.
    dialog.Inform = [&](const QString& AText, const QString&) { told = AText; };
    prepare();
    selectRows({0});
    dialog.BtnDelete->click();
    EXPECT_EQ(told, "At least one series needed!");
    EXPECT_EQ(dialog.LBSeries->count(), 1);
    // The text is looked up when the button is pressed, so a dialog that is already open answers
    // in the new language.
    core::format::SwitchUILanguage(core::format::kLanguageChinese);
    dialog.BtnDelete->click();
    EXPECT_EQ(told, "图形至少需要一个指标！");
}

TEST_F(SeriesDialogs, OkWithTheDefaultBoxWritesTheProfileAndCancelChangesNothing) {
    add(0, "GDP").LineWidth = 3;
    add(1, "CPI").LineWidth = 3;
    add(1, "M2").Visible = false;
    prepare();
    selectRows({0});
    dialog.RBMarks->click();
    dialog.RBMiddleChart->click();
    // This box is what carries the choices of the selected series to the profile as well.
    dialog.CBApplyToNewGraph->click();
    ok();
    EXPECT_EQ(profile.SeriesType, TZrKovraSeriesType::stLine);
    // Markers without a line are stored as line type 1; the width of 3 comes from the series, not
    // from a control touched here.
    EXPECT_EQ(profile.LineType, 1);
    EXPECT_EQ(profile.LineWidth, 3);
    EXPECT_TRUE(control.Chart->TopChart()->Datas.empty());
    // GDP left the top pane and joined CPI and the hidden M2, which makes three. A hidden series
    // keeps its place in the chart.
    ASSERT_EQ(control.Chart->MiddleChart()->Datas.size(), 3u);
    // Looked up by caption, as the order in the pane after a move is not part of this test.
    for (const auto& s : control.Chart->MiddleChart()->Datas)
        if (s->Caption == "GDP") {
            EXPECT_TRUE(s->ShowMarker);
            EXPECT_FALSE(s->ShowLine);
        } else if (s->Caption == "M2") {
            EXPECT_FALSE(s->Visible);
        }

    std::string before;
    // The saved stream is compared as a whole, so a change to anything it records shows up, not
    // just the type that RBBar picks.
    control.SaveToStream(before);
    TfrmKovraGraphSeries again;
    again.ChartControl = &control;
    again.show();
    again.RBBar->click();
    again.BtnCancel->click();
    std::string after;
    control.SaveToStream(after);
    EXPECT_EQ(after, before);
}

TEST_F(SeriesDialogs, TheFormatDialogsPagesByTheSeriesAndItsFlagRule) {
    add(0, "GDP");
    prepare();
    // Works on a copy, so the format dialog edits neither the series dialog's option nor the next
    // part of this test.
    TZrKovraGraphSeriesOption markers = *dialog.ItemOption(0);
    markers.DetailOption = TZrKovraGraphSeriesDetailOption::sdoMarkers;
    TfrmKovraGraphSeriesFormat format;
    // The option has to be set before show(), which picks the visible pages and the first one from
    // it.
    format.POption = &markers;
    format.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&format));
    const auto visible = [&](QWidget* APage) { return format.Pages->isTabVisible(format.Pages->indexOf(APage)); };
    EXPECT_FALSE(visible(format.TBLines));
    EXPECT_TRUE(visible(format.TBMarkers));
    EXPECT_TRUE(visible(format.TBLinesFlag));
    EXPECT_FALSE(visible(format.TBBars));
    EXPECT_EQ(format.Pages->currentWidget(), format.TBMarkers);

    TZrKovraGraphSeriesOption stacked = *dialog.ItemOption(0);
    stacked.TypeOption = TZrKovraGraphSeriesTypeOption::stoStackedBar;
    // Both flags start off, so the first check sees every flag control disabled except CBFlag, the
    // switch for the others.
    stacked.IsUseFlag = false;
    stacked.IsFlagFilled = false;
    TfrmKovraGraphSeriesFormat bars;
    bars.POption = &stacked;
    bars.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bars));
    EXPECT_EQ(bars.Pages->currentWidget(), bars.TBBars);
    EXPECT_FALSE(bars.Pages->isTabVisible(bars.Pages->indexOf(bars.TBLines)));
    for (QWidget* w : std::initializer_list<QWidget*>{bars.BtnBarFlagFont, bars.BtnBarFlagFormat,
                                                      bars.CBBarsFilledEmpty, bars.CBBarsBorderEmpty,
                                                      bars.FBarsFilledColorComboBox, bars.FBarsBorderColorComboBox})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(bars.CBFlag->isEnabled());
    bars.CBFlag->click();
    // Turning the flag on does not turn its fill on: IsFlagFilled is false, so the empty box is
    // ticked and the fill colour stays disabled, while the border colour becomes available.
    EXPECT_TRUE(bars.CBBarsFilledEmpty->isChecked());
    EXPECT_FALSE(bars.FBarsFilledColorComboBox->isEnabled());
    EXPECT_TRUE(bars.FBarsBorderColorComboBox->isEnabled());
    EXPECT_TRUE(bars.BtnBarFlagFont->isEnabled());
}

TEST_F(SeriesDialogs, PicturesOfTheSeriesAndFormatDialogs) {
    add(0, "国内生产总值", TZrKovraSeriesType::stBar);
    add(0, "居民消费价格指数");
    add(1, "货币供应量M2");
    prepare();
    // The pictures are written next to the binary folder for a person to look at. Nothing compares
    // them; the test itself fails only when a window is not exposed.
    dialog.grab().save(QString::fromStdString((testkit::binDir().parent_path() / "kovra-series-dialog.png").string()));
    TZrKovraGraphSeriesOption option = *dialog.ItemOption(0);
    option.IsUseFlag = true;
    TfrmKovraGraphSeriesFormat format;
    format.POption = &option;
    format.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&format));
    format.Pages->setCurrentWidget(format.TBBarsFlag);
    // Lets the page that was just switched to lay itself out and paint before it is grabbed.
    QApplication::processEvents();
    format.grab().save(
        QString::fromStdString((testkit::binDir().parent_path() / "kovra-series-format-dialog.png").string()));
}

// --- the drawing objects' format dialog ----------------------------------------------------

TEST(ObjectFormat, ANinePointFontKeepsItsSizeAndTypingScrollsTheFontList) {
    core::format::SwitchUILanguage(core::format::kLanguageEnglish);
    TZrKovraChartText text;
    // Nine is not in the size list, so no size is selected, and OK must then keep the 9 instead of
    // storing a size from the list.
    text.Font.Assign("DejaVu Sans", 9, false);
    TfrmKovraGraphUOOption dialog;
    dialog.UserObject = &text;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.Pages->currentWidget(), dialog.TBFont);
    EXPECT_FALSE(dialog.Pages->isTabVisible(dialog.Pages->indexOf(dialog.TBLine)));
    EXPECT_TRUE(dialog.LBFontSize->selectedItems().isEmpty());
    // The first family that starts with "ar" in any case (where no family
    // does, the first two letters of one a third down, in the other case).
    QListWidget& fonts = *dialog.FFontNameListBox;
    ASSERT_GT(fonts.count(), 1);
    QString prefix = "ar";
    // MatchStartsWith ignores case unless told otherwise, the same rule that the loop below uses.
    if (fonts.findItems(prefix, Qt::MatchStartsWith).isEmpty()) {
        prefix = fonts.item(fonts.count() / 3)->text().left(2);
        // Turns the case round, so that the prefix matches just when the search ignores case.
        prefix = prefix == prefix.toLower() ? prefix.toUpper() : prefix.toLower();
    }
    int expected = -1;
    for (int i = 0; i < fonts.count() && expected < 0; ++i)
        if (fonts.item(i)->text().startsWith(prefix, Qt::CaseInsensitive))
            expected = i;
    ASSERT_GE(expected, 0);
    dialog.EdFontName->setFocus();
    QTest::keyClicks(dialog.EdFontName, prefix);
    // Typing scrolls the list but selects nothing, which is why OK below leaves "DejaVu Sans" on
    // the object.
    EXPECT_TRUE(fonts.selectedItems().isEmpty());
    // The item at the top left corner of the view is the first visible row, so the match must have
    // been scrolled to the top.
    EXPECT_EQ(fonts.row(fonts.itemAt(2, 2)), expected) << prefix.toStdString();
    dialog.BtnOK->click();
    EXPECT_EQ(text.Font.Size, 9);
    EXPECT_EQ(text.Font.Name, "DejaVu Sans");
    // These tests have no fixture to restore the language.
    core::format::SwitchUILanguage(core::format::kLanguageChinese);
}

TEST(ObjectFormat, ABoxWithoutFillDisablesItsPickersAndStoresNoFill) {
    TZrKovraChartBox box;
    box.IsFilled = true;
    box.FilledColor = 0x00FF00;
    TfrmKovraGraphUOOption dialog;
    dialog.UserObject = &box;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.Pages->currentWidget(), dialog.TBBox);
    EXPECT_FALSE(dialog.Pages->isTabVisible(dialog.Pages->indexOf(dialog.TBFont)));
    dialog.CBFillNone->click();
    for (QWidget* w : std::initializer_list<QWidget*>{dialog.FBoxFilledColor, dialog.FBoxFilledPatternStyle,
                                                      dialog.FBoxFilledPatternColor})
        EXPECT_FALSE(w->isEnabled());
    // The preview follows the box at once, before OK; the object itself is checked after it.
    EXPECT_FALSE(dialog.FBoxPreview->IsFilled);
    dialog.BtnOK->click();
    EXPECT_FALSE(box.IsFilled);
    // Taking the fill away clears the flag alone. The colour stays on the object.
    EXPECT_EQ(box.FilledColor, 0x00FF00);

    // The same dialog picks its page by the type of the object: a box opens the box page, a line
    // the line page.
    TZrKovraChartLine line;
    line.LineWidth = 2;
    TfrmKovraGraphUOOption lines;
    lines.UserObject = &line;
    lines.show();
    EXPECT_EQ(lines.Pages->currentWidget(), lines.TBLine);
    EXPECT_EQ(lines.FLineWidth->SelectWidth(), 2);
    // Row 2 of the arrow list is the arrow from start to end.
    lines.FArrowHeadStyle->setCurrentIndex(2);
    lines.BtnOK->click();
    EXPECT_EQ(line.ArrowHeadStyle, TZrKovraArrowHeadStyle::ahsStartToEnd);
}

}  // namespace
