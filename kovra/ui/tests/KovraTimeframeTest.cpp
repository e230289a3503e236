// The time frame dialog: presets from the grid, the kinds shown and saved,
// the full-period caption, and the grid rebuilt with the frame on OK.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "core/format/UILanguage.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraSpinDP.h"
#include "kovra/ui/tests/KovraTestFrame.h"
#include "kovra/ui/uZrKovraTimeframe.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

// The dialog and the grid meet in Frame.Settings: the grid's model reads it as its state and each
// test hands the same object to the dialog, so what OK stores there is what the grid shows next.
// Language and today's date are process-wide and are pinned per test, because captions and picker
// dates depend on them.
class KovraTimeframeTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSaved = core::format::UILanguageID();
        core::format::SwitchUILanguage(1033);
        // A day in mid-month makes month-end rounding visible: a monthly picker that takes today
        // must show 30 June, not 15 June.
        SetKovraTodayForTesting([] { return D(2012, 6, 15); });
        Grid.Model().State = &Frame.Settings;
        Grid.MainFrame = &Frame;
    }
    // Both settings outlive the fixture, so leaving them set would change the tests that run after
    // this one.
    void TearDown() override {
        SetKovraTodayForTesting(nullptr);
        core::format::SwitchUILanguage(FSaved);
    }
    // Builds AYears of monthly ones that end in December 2010. With 6 the start is January 2011 -
    // 6 = 2005 and there are 12 * 6 = 72 values. The model gets a bare pointer, so Series keeps
    // the data alive.
    void monthly(int AYears) {
        Series = MakeSeries("CPI", F::ftMonthly, Months(2011 - AYears, 1, std::vector<double>(12 * AYears, 1)));
        Grid.Model().SeriesList = {Series.get()};
        Grid.Bind(true);
    }

    int FSaved = 0;
    TKovraTestFrame Frame;
    TZrKovraDataGrid Grid;
    std::unique_ptr<TZrKovraWorkfileSeries> Series;
};

}  // namespace

TEST_F(KovraTimeframeTest, TheGridPresetsTheDatesAndTheFrequency) {
    monthly(6);  // 2005 to 2010
    TfrmKovraTimeframe dialog;
    dialog.State = &Frame.Settings;
    BindTimeFrameValue(Grid, *dialog.Frame(), nullptr);
    EXPECT_EQ(dialog.Frame()->HighestFreqType, F::ftMonthly);
    // Both start pickers open on 30 November 2005, 61 months before the last point's month, and
    // not at the first point in January 2005.
    EXPECT_EQ(dialog.Frame()->ObsFrom()->Value(), D(2005, 11, 30));
    EXPECT_EQ(dialog.Frame()->ObsStart()->Value(), D(2005, 11, 30));
    EXPECT_EQ(dialog.Frame()->ObsEnd()->Value(), D(2010, 12, 31));
    dialog.show();
    EXPECT_EQ(dialog.Frame()->FullPeriod()->text().toStdString(), "Full &period(Jan-2005 to Dec-2010)");
    EXPECT_TRUE(dialog.Frame()->FullPeriod()->isChecked());
    // The inputs of a kind are enabled with its radio button, and here the full period is the one
    // checked.
    EXPECT_FALSE(dialog.Frame()->LastCount()->isEnabled());
}

TEST_F(KovraTimeframeTest, WithoutDataThePickersShowTodayAtTheWorkFilesFrequency) {
    Grid.Bind(true);
    TfrmKovraTimeframe dialog;
    dialog.State = &Frame.Settings;
    TZrKovraFreqType workFile = F::ftMonthly;
    // With no series the frequency comes from the work file's, passed by pointer. The null pointer
    // further down stands for no work file, and the result is then quarterly.
    BindTimeFrameValue(Grid, *dialog.Frame(), &workFile);
    dialog.show();
    EXPECT_EQ(dialog.Frame()->FullPeriod()->text().toStdString(), "Full &period");
    // Today, 15 June 2012, moved to the end of its month.
    EXPECT_EQ(dialog.Frame()->ObsFrom()->Value(), D(2012, 6, 30));
    TfrmKovraTimeframe none;
    none.State = &Frame.Settings;
    BindTimeFrameValue(Grid, *none.Frame(), nullptr);
    EXPECT_EQ(none.Frame()->HighestFreqType, F::ftQuarterly);
}

TEST_F(KovraTimeframeTest, EachKindIsShownAndSavedAndOtherFieldsStay) {
    using P = TZrKovraTimeFramePeriodType;
    TZrKovraState state;
    state.TFPeriodType = P::ptLastObs;
    state.LastObs = 3;
    state.LastType = TZrKovraTimeFrameLastType::ltWeeks;
    state.ObsFrom = 1234;
    TframeTimeFrame frame;
    frame.UpdateUI(state);
    EXPECT_TRUE(frame.LastObs()->isChecked());
    EXPECT_EQ(frame.LastCount()->value(), 3);
    // The combo box maps the type by position, so moving its entries would change which type is
    // shown and saved.
    EXPECT_EQ(frame.LastType()->currentIndex(), 4);
    EXPECT_TRUE(frame.LastCount()->isEnabled());
    TZrKovraState saved;
    // 99 is a marker: saving the last-observations kind must leave ObsFrom alone, although the
    // state shown before held 1234.
    saved.ObsFrom = 99;
    frame.SaveState(saved);
    EXPECT_EQ(saved.TFPeriodType, P::ptLastObs);
    EXPECT_EQ(saved.LastType, TZrKovraTimeFrameLastType::ltWeeks);
    EXPECT_EQ(saved.ObsFrom, 99);  // not the kind's field
    state.TFPeriodType = P::ptObsBetween;
    state.ObsFrom = D(2009, 3, 31);
    state.ObsTo = D(2010, 6, 30);
    // The frequency is set before the dates are shown. 31 March and 30 June are quarter ends, so
    // quarterly pickers give them back unchanged.
    frame.HighestFreqType = F::ftQuarterly;
    frame.UpdateUI(state);
    EXPECT_TRUE(frame.ObsStart()->isEnabled());
    EXPECT_FALSE(frame.ObsFrom()->isEnabled());
    frame.SaveState(saved);
    EXPECT_EQ(saved.ObsFrom, D(2009, 3, 31));
    EXPECT_EQ(saved.ObsTo, D(2010, 6, 30));
}

TEST_F(KovraTimeframeTest, OkSetsTheSessionOnlyAndTheGridShowsFromTheMonthEnd) {
    monthly(6);
    // The paths do not exist, so the profile reads no user settings and its period type can be
    // checked for staying at the full period.
    TZrKovraProfile profile("/nonexistent/kovra.ini", "/nonexistent/FullChart.ini", {});
    Frame.Profile = &profile;
    TfrmKovraTimeframe dialog;
    dialog.State = &Frame.Settings;
    dialog.UserProfile = &profile;
    BindTimeFrameValue(Grid, *dialog.Frame(), nullptr);
    dialog.show();
    dialog.Frame()->ObsFromButton()->click();
    dialog.Frame()->ObsFrom()->Editor()->setText(QStringLiteral("May-2005"));
    dialog.Frame()->ObsFrom()->SetValue(D(2005, 5, 15));
    // 15 May is stored as the month's last day, which is also the date the grid must start from.
    EXPECT_EQ(dialog.Frame()->ObsFrom()->Value(), D(2005, 5, 31));
    // The flag is already set here, before OK is clicked.
    EXPECT_TRUE(Frame.GraphDirty);
    dialog.btnOKClick();
    EXPECT_EQ(Frame.Settings.TFPeriodType, TZrKovraTimeFramePeriodType::ptObsFrom);
    EXPECT_EQ(Frame.Settings.ObsFrom, D(2005, 5, 31));
    EXPECT_EQ(profile.TFPeriodType, TZrKovraTimeFramePeriodType::ptFullPeriod);
    // The data begins in January 2005, so a first row of 31 May shows that the rebuild used the
    // new frame.
    Grid.TimeFrameChanged();
    ASSERT_FALSE(Grid.Model().DisplayDateList.empty());
    EXPECT_EQ(Grid.Model().DisplayDateList.front().Date, D(2005, 5, 31));
}
