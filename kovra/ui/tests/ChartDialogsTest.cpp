// The chart's small dialogs offscreen, driven through their controls over a
// real chart control with fixture series.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "core/format/UILanguage.h"
#include "kovra/chart/tests/ChartControlFixture.h"
#include "kovra/ui/ZrKovraChartDialogs.h"
#include "kovra/ui/ZrKovraGraphDialogs.h"
#include "testkit/TempDir.h"

using namespace kovra;

namespace {

// A painted chart control with a bar series and a line series in its first pane, and a profile on
// files in a temporary folder. Each test makes its own dialogs, so they are gone before the
// control and the profile they point to.
class ChartDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        core::format::SwitchUILanguage(core::format::kLanguageEnglish);
        SeriesColorIndex = 0;
        control.Canvas = &canvas;
        control.SetBounds(0, 0, 800, 600);
        control.Chart->Canvas = &canvas;
        FixtureAddSeries(*control.Chart, 0, FixtureMonthly({1, 3, 2, 5, 4, 6}), "GDP", TZrKovraSeriesType::stBar);
        FixtureAddSeries(*control.Chart, 0, FixtureMonthly({2, 1, 4, 3, 5, 4}), "M2", TZrKovraSeriesType::stLine);
        control.Chart->PrepareSeries();
        control.RepaintAll(canvas, 0, 0, 800, 600);
    }
    void TearDown() override { core::format::SwitchUILanguage(core::format::kLanguageChinese); }

    // Shows the dialog, lets ADrive work its controls, then presses OK or
    // Cancel; the dialog's result.
    static int drive(QDialog& ADialog, const std::function<void()>& ADrive, bool AOk = true) {
        // Uses show() and not exec(), which would block in its own event loop before ADrive could
        // run.
        ADialog.show();
        // The function returns a value, so gtest's fatal ASSERT macros cannot be used here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ADialog));
        QApplication::processEvents();
        ADrive();
        // The buttons are found by object name, so any dialog with a BtnOK and a BtnCancel can be
        // driven.
        auto* button = ADialog.findChild<QPushButton*>(AOk ? "BtnOK" : "BtnCancel");
        EXPECT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // The click is handled before mouseClick returns, so the result is already set.
        return ADialog.result();
    }

    gfx::RecordingCanvas canvas{800, 600};
    TZrKovraState state;
    TZrKovraChartControl control{&state};
    testkit::TempDir dir{"kdialogs"};
    TZrKovraProfile profile{dir / "kovra.ini", dir / "fullchart.ini", {}};
};

// The first dialog picks another type and is cancelled: the pane keeps its type. It has a scope of
// its own so that it is gone before the second one opens on the same control.
TEST_F(ChartDialogs, StackedBarChangesThePanesTypeNotTheSeriesAndCancelNothing) {
    {
        TfrmKovraSelGraphType dialog;
        dialog.ChartControl = &control;
        dialog.UserProfile = &profile;
        drive(
            dialog, [&] { QTest::mouseClick(dialog.Items[1], Qt::LeftButton); }, false);
        EXPECT_EQ(control.Chart->TopChart()->ChartType, TZrKovraChartType::ctLine);
    }
    TfrmKovraSelGraphType dialog;
    dialog.ChartControl = &control;
    dialog.UserProfile = &profile;
    // Two marks to watch through the change: the width must survive, while the right axis must
    // give way to the left.
    control.Chart->TopChart()->Datas[1]->LineWidth = 5;
    control.Chart->TopChart()->Datas[1]->AxType = TZrKovraAxisType::atRight;
    EXPECT_EQ(drive(dialog,
                    [&] {
                        // The first item is checked because the pane still has the line type.
                        EXPECT_TRUE(dialog.Items[0]->isChecked());
                        EXPECT_EQ(dialog.Items[2]->text(), "&Stacked Bar");
                        QTest::mouseClick(dialog.Items[2], Qt::LeftButton);
                        // With this box on, OK also stores the type in the profile.
                        dialog.CBApplyToNewGraph->click();
                    }),
              QDialog::Accepted);
    // The type goes to every pane of the chart, not just to the top one.
    for (auto& pane : control.Chart->SubCharts)
        EXPECT_EQ(pane->ChartType, TZrKovraChartType::ctStackedBar);
    // The panes stack their bars on one axis; no series type was applied
    // over them (a line type would reset the line's width).
    for (const auto& s : control.Chart->TopChart()->Datas) {
        EXPECT_EQ(s->SeriesType, TZrKovraSeriesType::stStackedBar);
        EXPECT_EQ(s->AxType, TZrKovraAxisType::atLeft);
    }
    EXPECT_EQ(control.Chart->TopChart()->Datas[1]->LineWidth, 5);
    EXPECT_EQ(profile.GraphType, TZrKovraChartType::ctStackedBar);
}

TEST_F(ChartDialogs, TitlesGoToTheChartAndToTheProfileOnlyWithItsBox) {
    TfrmKovraChartTitle dialog;
    dialog.ChartControl = &control;
    dialog.UserProfile = &profile;
    // A second profile on an ini file that does not exist in the new folder. It holds the starting
    // values, against which the first is compared to show that it did not change.
    const TZrKovraProfile before{dir / "fresh.ini", dir / "fullchart.ini", {}};
    drive(dialog, [&] {
        EXPECT_EQ(dialog.CBSourcePosition->count(), 4);
        dialog.EdTitle->setText("国内生产总值");
        // The blanks around the note are there on purpose: the chart keeps them, while the profile
        // later gets the note trimmed.
        dialog.EdFootNote->setText("  note  ");
        QTest::mouseClick(dialog.RBLeft, Qt::LeftButton);
        // Index 1 is the top right position, as the check on the watermark below shows.
        dialog.CBSourcePosition->setCurrentIndex(1);
    });
    EXPECT_EQ(control.Chart->TitleInfo->Title, "国内生产总值");
    EXPECT_EQ(control.Chart->FootNote->Caption, "  note  ");
    EXPECT_EQ(control.Chart->TitleInfo->Align, TAlignment::taLeftJustify);
    EXPECT_EQ(control.Chart->Watermark->Position, TZrKovraSourcePosition::srcRightTop);
    // The box for new graphs stayed off, so the profile still equals the fresh one.
    EXPECT_EQ(profile.TitleFootNote, before.TitleFootNote);
    EXPECT_EQ(profile.TitleAlignment, before.TitleAlignment);
    EXPECT_EQ(profile.SourcePosition, before.SourcePosition);

    // A new dialog must show what the first one wrote to the chart. Nothing but the box is touched
    // this time, so what reaches the profile comes from the loaded fields.
    TfrmKovraChartTitle again;
    again.ChartControl = &control;
    again.UserProfile = &profile;
    drive(again, [&] {
        EXPECT_EQ(again.EdTitle->text(), "国内生产总值");
        EXPECT_TRUE(again.RBLeft->isChecked());
        again.CBApplyToNewGraph->click();
    });
    // Without its blanks, unlike the chart's own copy.
    EXPECT_EQ(profile.TitleFootNote, "note");
    EXPECT_EQ(profile.TitleAlignment, TAlignment::taLeftJustify);
}

TEST_F(ChartDialogs, MatchFaceChangesOnlyTheTypefaceAndCancelKeepsTheFonts) {
    // A size and weight unlike those chosen later, so it shows if matching the typeface touches
    // more than the name.
    control.Chart->LegendInfo->Font.Assign("Arial", 12, true);
    TfrmKovraGraphFont dialog;
    dialog.ChartControl = &control;
    // Confirm and ChooseFont stand in for the question and the font dialog, which would wait for a
    // user. The question must name the typeface just chosen for the selected element.
    dialog.Confirm = [](const QString& AText, const QString&) {
        EXPECT_EQ(AText, "Use \"Courier New\" typeface for all elements?");
        return true;
    };
    dialog.ChooseFont = [](const TZrKovraFont& AFont) {
        // Works on a copy of the font passed in, so what it does not change, such as the weight,
        // stays as it was.
        TZrKovraFont f = AFont;
        f.Name = "Courier New";
        f.Size = 9;
        return std::optional<TZrKovraFont>(f);
    };
    drive(dialog, [&] {
        // A failed ASSERT leaves only this lambda; drive() still presses OK afterwards.
        ASSERT_EQ(dialog.LBElements->count(), 10);
        // Row 0 is the title, whose font gets both the new name and size 9.
        dialog.LBElements->setCurrentRow(0);
        QTest::mouseClick(dialog.BtnDefine, Qt::LeftButton);
        EXPECT_EQ(dialog.LBDesc->text(), "Courier New 9");
        QTest::mouseClick(dialog.BtnMatch, Qt::LeftButton);
        // Row 6 is the legend: the matched name with its own size, 12 and not 9.
        dialog.LBElements->setCurrentRow(6);
        EXPECT_EQ(dialog.LBDesc->text(), "Courier New 12");
    });
    const TZrKovraFont& legend = control.Chart->LegendInfo->Font;
    EXPECT_EQ(legend.Name, "Courier New");
    EXPECT_EQ(legend.Size, 12);
    EXPECT_TRUE(legend.Bold);
    EXPECT_EQ(control.Chart->TitleInfo->Font.Size, 9);
    // This axis's row was not selected, yet its labels have the typeface too.
    EXPECT_EQ(control.Chart->TopAxis->LabelFont.Name, "Courier New");
}

// The general format shows 0 in a disabled field although Decimals was 4. Choosing the fixed
// format enables the field but does not bring the 4 back; from then on the field's value goes
// straight to Decimals.
TEST_F(ChartDialogs, DataFormatGeneralShowsNoDecimalsUntilFixed) {
    TfrmKovraDataFormat dialog;
    dialog.DataFormat = TZrKovraDataFormatType::dftGeneral;
    dialog.Decimals = 4;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.LBType->currentRow(), 0);
    EXPECT_EQ(dialog.SEDecimals->value(), 0);
    EXPECT_FALSE(dialog.SEDecimals->isEnabled());
    const QRect fixed = dialog.LBType->visualItemRect(dialog.LBType->item(1));
    // A real click on the row's centre, sent to the viewport, which is where a list receives its
    // mouse events.
    QTest::mouseClick(dialog.LBType->viewport(), Qt::LeftButton, {}, fixed.center());
    EXPECT_EQ(dialog.DataFormat, TZrKovraDataFormatType::dftFixed);
    EXPECT_TRUE(dialog.SEDecimals->isEnabled());
    EXPECT_EQ(dialog.SEDecimals->value(), 0);
    dialog.SEDecimals->setValue(3);
    EXPECT_EQ(dialog.Decimals, 3);
}

TEST_F(ChartDialogs, DateDialogListsEighteenStylesAndItemZeroRestoresAutomaticLabels) {
    // Both settings differ from what the dialog will choose, so each must really change.
    control.Chart->BottomAxis->DateFormatIndex = 10;
    control.Chart->BottomAxis->ScaleLabelType = TZrKovraScaleLabelType::sltVer;
    TKovraChartDialogs dialogs;
    dialogs.UserProfile = &profile;
    // Exec takes the place of the modal run: it gets the dialog that GraphDate made and returns
    // its result. The cast holds because GraphDate is the only call made on this object.
    dialogs.Exec = [&](QDialog& ADialog) {
        auto& d = static_cast<TfrmKovraGraphDate&>(ADialog);
        return drive(d, [&] {
            EXPECT_EQ(d.LBDFormats->count(), 18);
            EXPECT_EQ(d.LBDFormats->currentRow(), 10);
            EXPECT_EQ(d.EdFormat->text(), "dd-mm-yy");
            EXPECT_FALSE(d.CBHor->isChecked());
            EXPECT_FALSE(d.FrequencyComboBox->isEnabled());
            // Row 0 shows a placeholder instead of a date pattern and is stored as index 0.
            d.LBDFormats->setCurrentRow(0);
            EXPECT_EQ(d.EdFormat->text(), "<Default>");
            // The labels were vertical, so one click makes them horizontal.
            d.CBHor->click();
        });
    };
    ASSERT_TRUE(dialogs.GraphDate(control));
    // The top axis follows the bottom one, though only the bottom one was set up above.
    for (const TZrKovraHorizontalAxis* axis : {control.Chart->BottomAxis.get(), control.Chart->TopAxis.get()}) {
        EXPECT_EQ(axis->DateFormatIndex, 0);
        EXPECT_EQ(axis->ScaleLabelType, TZrKovraScaleLabelType::sltHor);
    }
    EXPECT_TRUE(control.IsGraphDirty());
    // The profile takes both values here without any box being ticked by the driver.
    EXPECT_EQ(profile.DateFormatIndex, 0);
    EXPECT_FALSE(profile.IsVerticalText);
}

TEST_F(ChartDialogs, LegendOffDisablesItsPositionAndGreyModeRunsOnlyForAChange) {
    control.Chart->LegendInfo->Visible = true;
    control.Chart->LegendInfo->Position = TZrKovraLegendPosition::lpBottom;
    // The flag is set directly, so the grey action has not run and the line still has no markers.
    // That makes ShowMarker tell whether the dialog ran it.
    control.Chart->IsMonochrome = true;
    auto& line = *control.Chart->TopChart()->Datas[1];
    line.ShowMarker = false;
    TfrmKovraGraphOption dialog;
    dialog.ChartControl = &control;
    drive(dialog, [&] {
        EXPECT_TRUE(dialog.CBMonoDevice->isChecked());
        EXPECT_TRUE(dialog.CBLegendPosition->isEnabled());
        // The position is changed while its box is still enabled; OK must apply it even though the
        // legend is then switched off.
        dialog.CBLegendPosition->setCurrentIndex(0);
        dialog.CBShowLegend->click();
        EXPECT_FALSE(dialog.CBLegendPosition->isEnabled());
    });
    EXPECT_FALSE(control.Chart->LegendInfo->Visible);
    EXPECT_EQ(control.Chart->LegendInfo->Position, TZrKovraLegendPosition::lpTop);
    // Already grey: the grey action did not run (it would show markers).
    EXPECT_TRUE(control.Chart->IsMonochrome);
    EXPECT_FALSE(line.ShowMarker);

    // From a grey chart one click is a real change, so this time the colours must come back.
    TfrmKovraGraphOption colour;
    colour.ChartControl = &control;
    drive(colour, [&] { colour.CBMonoDevice->click(); });
    EXPECT_FALSE(control.Chart->IsMonochrome);
}

// Follows the whole path: the control's action asks its host, the host calls the dialogs object,
// and that runs the dialog through Exec. The OK result goes back the same way, and the control
// marks the graph as changed.
TEST_F(ChartDialogs, TheControlsActionOpensTheDialogAndMarksTheGraphOnOk) {
    struct THost : IZrKovraChartHost {
        TKovraChartDialogs* Dialogs = nullptr;
        TZrKovraChartControl* Control = nullptr;
        void SetCursor(TZrKovraCursor) override {}
        std::unique_ptr<IZrKovraTextEditor> CreateEditor() override { return nullptr; }
        gfx::Size HostClientSize() const override { return {800, 600}; }
        // For any action but 1 the && stops before a dialog is made, and the host answers that
        // none was accepted.
        bool ShowChartDialog(int AAction) override { return AAction == 1 && Dialogs->SelectGraphType(*Control); }
    } host;
    TKovraChartDialogs dialogs;
    int shown = 0;
    dialogs.Exec = [&](QDialog& ADialog) {
        ++shown;
        auto& d = static_cast<TfrmKovraSelGraphType&>(ADialog);
        return drive(d, [&] { QTest::mouseClick(d.Items[2], Qt::LeftButton); });
    };
    host.Dialogs = &dialogs;
    host.Control = &control;
    control.Host = &host;
    // Cleared first, so that the flag found below can only come from this action.
    control.SetIsGraphDirty(false);
    control.ExecuteAction(1);
    // The host is a local and dies before the fixture's control, which must not keep a pointer to
    // it.
    control.Host = nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(control.IsGraphDirty());
    EXPECT_EQ(control.Chart->TopChart()->ChartType, TZrKovraChartType::ctStackedBar);
}

}  // namespace
