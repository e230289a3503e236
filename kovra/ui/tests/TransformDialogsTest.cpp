/*
 * Drives the work-file transform dialogs as a user would and judges them mostly by the formula
 * that OK writes. A test selects nodes in a small tree, builds a dialog on that tree, sets its
 * controls and presses OK; derived() then finds the new series and formulaOf() reads their text. A
 * dialog built with an existing derived series edits that one instead. New series take over the
 * selection, so a test selects its reference again before the next dialog. Refused input lands in
 * FTold, and the language and message hook shared with other tests are restored at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

#include "core/format/UILanguage.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraFrequencyDialogs.h"
#include "kovra/ui/ZrKovraSpinDP.h"
#include "kovra/ui/ZrKovraTransformDialogs.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "kovra/ui/uZrKovraSeriesOptions.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

// A work-file tree of two monthly series, a folder and a blank row; the
// dialogs run on its selection.
class TransformDialogsTest : public ::testing::Test {
protected:
    // The notifier stands in for the message box: it keeps the text and answers OK, so refused
    // input does not block the test. The language is switched first, since node names aside, the
    // titles, hints and messages compared below are the English ones.
    void SetUp() override {
        FSaved = core::format::UILanguageID();
        core::format::SwitchUILanguage(1033);
        SetMessageNotifier([this](const std::string& AText, const std::string&, int) {
            FTold.push_back(AText);
            return kMsgOk;
        });
        cpi = add("CPI", F::ftMonthly);
        ppi = add("PPI", F::ftMonthly);
        folder = add("Prices", F::ftUndated);
        // Built like a series, with values and a unit, so the folder flag alone is what makes the
        // dialogs pass it over.
        folder->Data->SeriesInfo().IsFolder = 1;
        blank = FTree.Model().NewBlankSeries();
        FTree.Refresh();
    }
    void TearDown() override {
        // The hook captured this fixture and has to go before the fixture does.
        SetMessageNotifier(nullptr);
        core::format::SwitchUILanguage(FSaved);
    }
    // Makes a series with the values 1 to 12 for the months of 2001, whatever frequency is asked
    // for. The list takes the series over, so tests reach it afterwards through the node, as in
    // cpi->Data.
    TKovraWorkFileNode* add(const std::string& identity, F freq) {
        auto s = MakeSeries(identity, freq, Months(2001, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        s->SeriesInfo().Props.HasData = 1;
        // A unit that differs from empty, so a test can see when a transform drops it.
        SetFieldText(s->SeriesInfo().Props._Unit, "pts");
        s->GUID = NewKovraGUID();
        return FTree.Model().AppendNode(nullptr, FTree.Model().SeriesListData().Add(std::move(s)));
    }
    void selectAll() {
        FTree.Model().SelectAll();
        FTree.Refresh();
    }
    // The derived series in the work file, in list order.
    std::vector<TZrKovraWorkfileSeries*> derived() {
        std::vector<TZrKovraWorkfileSeries*> out;
        // New series come at the end of the list, which lets the tests take derived().back() as
        // the one just made.
        for (TZrKovraWorkfileSeries* s : FTree.Model().SeriesList())
            if (s->IsDerived)
                out.push_back(s);
        return out;
    }
    static std::string formulaOf(const TZrKovraWorkfileSeries* s) {
        return std::string(FieldText(s->POrigSeriesInfo->Formula));
    }

    int FSaved = 0;
    // The page's state and user profile, for the tests that give them.
    TZrKovraState FState, FProfile;
    // Declared after the two states, so it is destroyed first and the pointers that some tests put
    // into its model do not outlive what they point to.
    TWorkFileTreeView FTree;
    TKovraWorkFileNode *cpi = nullptr, *ppi = nullptr, *folder = nullptr, *blank = nullptr;
    std::vector<std::string> FTold;
};

// Runs AOpen, which shows a modal dialog, and acts on the first dialog of
// type D that comes up; AAct must close it. A dialog left open is closed
// after five seconds, and the test fails.
template <class D>
bool answerModal(const std::function<void(D&)>& AAct, const std::function<void()>& AOpen) {
    // AOpen does not return until its dialog closes, so the answer has to come from a timer that
    // keeps firing inside the dialog's own event loop. The result tells whether a dialog of type D
    // came up at all, which callers check.
    bool acted = false;
    // Counts only the ticks that find a dialog open and do not answer it: more than 500 at 10 ms
    // each make the five seconds.
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* d = dynamic_cast<D*>(modal); d && !acted) {
            // Set before AAct runs, because the timer can fire again while AAct is at work and
            // must not answer twice.
            acted = true;
            AAct(*d);
        } else if (auto* other = dynamic_cast<QDialog*>(modal); other && ++ticks > 500) {
            ADD_FAILURE() << "a dialog stayed open";
            other->reject();
        }
    });
    timer.start();
    AOpen();
    timer.stop();
    return acted;
}

}  // namespace

TEST_F(TransformDialogsTest, OkMakesOneSeriesPerUsableSelectedSeriesAndCancelNothing) {
    // Selects four rows, the two series, the folder and the blank one, so the count of two further
    // down shows which were skipped.
    selectAll();
    {
        // A null second argument starts an insert, one new series for each usable selected one.
        TfrmKovraTranFrequency dialog(FTree, nullptr);
        EXPECT_EQ(dialog.State(), TSeriesDlgEditState::esInsert);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Transform Frequency");
        dialog.SetNewFrequency(F::ftAnnual);
        // Monthly to annual aggregates: the disaggregation is off.
        EXPECT_TRUE(dialog.AggregationBox()->isEnabled());
        EXPECT_FALSE(dialog.DisaggregationBox()->isEnabled());
        // Entry 4 is the N'th observation, the one choice here that needs a number; entry 0 is the
        // total.
        dialog.AggregationBox()->setCurrentIndex(4);
        EXPECT_TRUE(dialog.ObsEdit()->isEnabled()) << "the N'th takes its n";
        dialog.AggregationBox()->setCurrentIndex(0);
        EXPECT_FALSE(dialog.ObsEdit()->isEnabled());
        EXPECT_EQ(dialog.InfoLabel()->text().toStdString(), "ANNUAL(series,methods(,obs))");
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.FilledCount(), 2) << "the folder and the blank row are skipped";
    }
    const std::vector<TZrKovraWorkfileSeries*> made = derived();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(formulaOf(made[0]), "ANNUAL(CPI,~TOTAL)");
    EXPECT_EQ(formulaOf(made[1]), "ANNUAL(PPI,~TOTAL)");
    EXPECT_EQ(made[0]->RefSeries, cpi->Data);
    EXPECT_EQ(made[0]->Props()->TimeFrequency, static_cast<int>(F::ftAnnual));
    // The derived series computes from its reference.
    made[0]->Calc(true);
    // One year of months gives one value: 1 + 2 + ... + 12 = 78.
    EXPECT_EQ(ValuesOf(made[0]->Values), (std::vector<double>{78}));

    // Cancel after changing the controls leaves everything as it was.
    const std::size_t count = FTree.Model().SeriesList().size();
    {
        TfrmKovraKConstant dialog(FTree, nullptr);
        // Both controls are changed first, so that a cancel that still applied its input would be
        // noticed.
        dialog.Operation(3)->setChecked(true);
        dialog.ConstantEdit()->setText(QStringLiteral("7"));
        dialog.reject();
    }
    EXPECT_EQ(FTree.Model().SeriesList().size(), count);
}

TEST_F(TransformDialogsTest, EditModeReloadsTheChoicesAndNamesTheReference) {
    FTree.Model().SelectOnly(cpi);
    {
        TfrmKovraTranFrequency dialog(FTree, nullptr);
        dialog.SetNewFrequency(F::ftQuarterly);
        // Entry 1 is not the default entry 0, so finding it again in edit mode shows that it was
        // read from the series.
        dialog.AggregationBox()->setCurrentIndex(1);
        dialog.OkButton()->click();
    }
    ASSERT_EQ(derived().size(), 1u);
    TZrKovraWorkfileSeries* edited = derived()[0];
    // The tree names the new series after the fill; the formula keeps the reference.
    SetFieldText(edited->SeriesInfo().Props.Identity, "s1");
    {
        // Passing the series makes this an edit: the controls load its stored choices and OK
        // rewrites its formula in place.
        TfrmKovraTranFrequency dialog(FTree, edited);
        EXPECT_EQ(dialog.State(), TSeriesDlgEditState::esEdit);
        EXPECT_EQ(dialog.NewFrequency(), F::ftQuarterly);
        EXPECT_EQ(dialog.AggregationBox()->currentIndex(), 1);
        dialog.SetNewFrequency(F::ftAnnual);
        dialog.AggregationBox()->setCurrentIndex(3);
        dialog.OkButton()->click();
    }
    EXPECT_EQ(derived().size(), 1u) << "an edit makes no series";
    // The edited series is called s1 by now, but the formula still names CPI, the series it refers
    // to.
    EXPECT_EQ(formulaOf(edited), "ANNUAL(CPI,~LAST)");
    // The new series is the selection now; back to the indicator.
    FTree.Model().SelectOnly(cpi);
    {
        TfrmKovraMathFuncs dialog(FTree, nullptr);
        EXPECT_TRUE(dialog.Function(0)->isChecked());
        // Function 5 is the reciprocal.
        dialog.Function(5)->setChecked(true);
        EXPECT_EQ(dialog.InfoLabel()->text().toStdString(), "1/series");
        dialog.OkButton()->click();
    }
    TZrKovraWorkfileSeries* reciprocal = derived().back();
    EXPECT_EQ(formulaOf(reciprocal), "1/CPI");
    // CPI has the unit "pts", which no longer fits its reciprocal, so the new series has none.
    EXPECT_TRUE(FieldText(reciprocal->SeriesInfo().Props._Unit).empty());
    TfrmKovraMathFuncs again(FTree, reciprocal);
    EXPECT_TRUE(again.Function(5)->isChecked());
}

TEST_F(TransformDialogsTest, AConstantThatIsNoNumberKeepsTheDialogOpen) {
    FTree.Model().SelectOnly(ppi);
    TfrmKovraKConstant dialog(FTree, nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "K_Constant");
    dialog.Operation(2)->setChecked(true);
    EXPECT_EQ(dialog.InfoLabel()->text().toStdString(), "series * k");
    // An empty box, a word and the text for a missing value are all refused. The told list is
    // cleared on each pass, so every input has to give exactly one message.
    for (const char* bad : {"", "abc", "n/a"}) {
        FTold.clear();
        dialog.ConstantEdit()->setText(QString::fromLatin1(bad));
        dialog.OkButton()->click();
        EXPECT_EQ(FTold, std::vector<std::string>{"Invalid constant value!"}) << bad;
        EXPECT_TRUE(derived().empty()) << bad;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << bad;
    }
    // The same dialog accepts a number after three refusals, and the blanks around it do not reach
    // the formula.
    dialog.ConstantEdit()->setText(QStringLiteral(" 1.05 "));
    dialog.OkButton()->click();
    ASSERT_EQ(derived().size(), 1u);
    EXPECT_EQ(formulaOf(derived()[0]), "PPI*1.05");
    // Reopened on it: the operation and the constant as stored.
    TfrmKovraKConstant edit(FTree, derived()[0]);
    EXPECT_TRUE(edit.Operation(2)->isChecked());
    EXPECT_EQ(edit.ConstantEdit()->text().toStdString(), "1.05");
}

TEST_F(TransformDialogsTest, TheTreesActionsOpenTheirDialogs) {
    FTree.Model().SelectOnly(cpi);
    // Every transform action yields a dialog. Loading data is no transform, so the call after the
    // loop gets a null pointer back.
    for (int a : {waTransformFrequency, waMathFunctions, waLag, waKConstant, waReference})
        EXPECT_TRUE(MakeKovraTransformDialog(a, FTree, nullptr, nullptr)) << a;
    EXPECT_FALSE(MakeKovraTransformDialog(waLoadData, FTree, nullptr, nullptr));
    {
        TfrmKovraSeriesLag lag(FTree, nullptr);
        // The sign is kept as typed: the formula below carries -2.
        lag.ValueEdit()->setValue(-2);
        lag.OkButton()->click();
    }
    EXPECT_EQ(formulaOf(derived().back()), "LAG(CPI,-2)");
    FTree.Model().SelectOnly(ppi);
    TfrmKovraRef ref(FTree, nullptr);
    EXPECT_EQ(ref.InfoLabel()->text().toStdString(), "=PPI");
    ref.OkButton()->click();
    // The hint shows "=PPI", while the stored formula is the bare name. Function index 47 marks it
    // as a reference.
    EXPECT_EQ(formulaOf(derived().back()), "PPI");
    EXPECT_EQ(derived().back()->FuncIndex, 47);
}

TEST_F(TransformDialogsTest, InvalidReplacementsAndBoundsAreToldBeforeAnySeriesIsMade) {
    FTree.Model().SelectOnly(cpi);
    {
        TfrmKovraSeriesRepObs dialog(FTree, nullptr);
        dialog.ValueEdit()->setText(QStringLiteral("n/a"));
        dialog.OkButton()->click();
        EXPECT_EQ(FTold, std::vector<std::string>{"Invalid input value!"});
        EXPECT_TRUE(derived().empty());
        // An empty value is allowed where "n/a" was not. It leaves its place in the formula empty,
        // hence the two commas in REPLACE(CPI,,0).
        dialog.ValueEdit()->clear();
        dialog.ReplaceEdit()->setText(QStringLiteral("0"));
        dialog.OkButton()->click();
        ASSERT_EQ(derived().size(), 1u);
        EXPECT_EQ(formulaOf(derived()[0]), "REPLACE(CPI,,0)");
    }
    // The series just made is the selection now, and without this line the next dialog would work
    // on it instead of on CPI.
    FTree.Model().SelectOnly(cpi);
    FTold.clear();
    {
        TfrmKovraSeriesNor dialog(FTree, nullptr);
        EXPECT_TRUE(dialog.MinEdit()->isEnabled());
        // One missing bound is enough to refuse the input. The count stays at the one series made
        // by the replacement above.
        dialog.MaxEdit()->clear();
        dialog.OkButton()->click();
        EXPECT_EQ(FTold, std::vector<std::string>{"Invalid input value!"});
        EXPECT_EQ(derived().size(), 1u);
        // Mean and standard deviation need no bounds.
        dialog.MeanStdButton()->setChecked(true);
        EXPECT_FALSE(dialog.MinEdit()->isEnabled());
        EXPECT_EQ(dialog.InfoLabel()->text().toStdString(), "(s-MEAN(s))/SDSMP(s)");
        // The upper bound is still empty here and no longer matters, as the method now chosen does
        // not use it.
        dialog.OkButton()->click();
        ASSERT_EQ(derived().size(), 2u);
        EXPECT_EQ(formulaOf(derived()[1]), "(CPI-MEAN(CPI))/SDSMPL(CPI)");
    }
    FTree.Model().SelectOnly(cpi);
    {
        TfrmKovraSeriesRound round(FTree, nullptr);
        round.DecimalsEdit()->setValue(2);
        round.OkButton()->click();
    }
    TZrKovraWorkfileSeries* rounded = derived().back();
    EXPECT_EQ(formulaOf(rounded), "ROUND(CPI,2)");
    // Reopened to see that the stored parameter is turned back into the places the user typed.
    TfrmKovraSeriesRound again(FTree, rounded);
    EXPECT_EQ(again.DecimalsEdit()->value(), 2) << "the places, not the stored power";
    FTree.Model().SelectOnly(cpi);
    {
        TfrmKovraSeriesFillGaps gaps(FTree, nullptr);
        // Method 3 is the ascending fill, and the reopened dialog below has to find the same
        // button again.
        gaps.Method(3)->setChecked(true);
        gaps.OkButton()->click();
    }
    EXPECT_EQ(formulaOf(derived().back()), "FILLGAPS(CPI,~Ascending,0)");
    TfrmKovraSeriesFillGaps reopened(FTree, derived().back());
    EXPECT_TRUE(reopened.Method(3)->isChecked());
}

TEST_F(TransformDialogsTest, SumsStartWithAYearOfPeriodsAndSmoothingChecksItsInput) {
    // Made without values, because the dialogs need just its frequency and its name and nothing is
    // calculated here.
    auto quarterly = MakeSeries("GDP", F::ftQuarterly);
    quarterly->SeriesInfo().Props.HasData = 1;
    TKovraWorkFileNode* gdp =
        FTree.Model().AppendNode(nullptr, FTree.Model().SeriesListData().Add(std::move(quarterly)));
    FTree.Model().SelectOnly(gdp);
    {
        TfrmKovraSums sums(FTree, nullptr);
        EXPECT_EQ(sums.PeriodsEdit()->value(), 4) << "a year of quarters";
        // The capitalization's numbers are checked only when it is chosen.
        sums.InitialEdit()->setText(QStringLiteral("abc"));
        // The box is off for the default kind, so the "abc" in it is neither checked nor used and
        // OK goes through with no message.
        EXPECT_FALSE(sums.InitialEdit()->isEnabled());
        sums.OkButton()->click();
        EXPECT_TRUE(FTold.empty());
        EXPECT_EQ(formulaOf(derived().back()), "MOVAVG(GDP,4)");
    }
    FTree.Model().SelectOnly(gdp);
    {
        TfrmKovraSums sums(FTree, nullptr);
        // Kind 3 is the capitalization. With it chosen, the very same "abc" is refused and the
        // dialog stays open.
        sums.Kind(3)->setChecked(true);
        EXPECT_EQ(sums.InfoLabel()->text().toStdString(), "CAPITALIZE(series,initial,rate)");
        sums.InitialEdit()->setText(QStringLiteral("abc"));
        sums.OkButton()->click();
        EXPECT_EQ(FTold, std::vector<std::string>{"Invalid input value!"});
        EXPECT_NE(sums.result(), QDialog::Accepted);
    }
    // A weekly series starts with twelve.
    FTree.Model().SelectOnly(add("WKL", F::ftWeekly));
    {
        TfrmKovraSums sums(FTree, nullptr);
        EXPECT_EQ(sums.PeriodsEdit()->value(), 12);
    }
    // The refusal above is still in the list and would otherwise show up in the comparison of the
    // two smoothing messages.
    FTold.clear();
    FTree.Model().SelectOnly(gdp);
    // Earlier dialogs of this test have made series, so the smoothing is measured against this
    // count.
    const std::size_t made = derived().size();
    {
        TfrmKovraSmoothing smoothing(FTree, nullptr);
        // Zero periods are refused while the kind that uses them is chosen. After the switch to
        // kind 1 the zero still stands in the box but is no longer looked at.
        smoothing.PeriodsEdit()->setText(QStringLiteral("0"));
        smoothing.OkButton()->click();
        smoothing.Kind(1)->setChecked(true);
        EXPECT_FALSE(smoothing.PeriodsEdit()->isEnabled());
        // Just above the upper end of the range, which has a message of its own. The 0.3 further
        // down lies inside it and is accepted by the same dialog.
        smoothing.AlphaEdit()->setText(QStringLiteral("1.01"));
        smoothing.OkButton()->click();
        EXPECT_EQ(FTold,
                  (std::vector<std::string>{"Invalid input value!", "Invalid alpha number,it must between 0 and 1!"}));
        EXPECT_EQ(derived().size(), made);
        smoothing.AlphaEdit()->setText(QStringLiteral("0.3"));
        smoothing.OkButton()->click();
    }
    ASSERT_EQ(derived().size(), made + 1);
    EXPECT_EQ(formulaOf(derived().back()), "EXPSMOOTH(GDP,0.3)");
    TfrmKovraSmoothing edit(FTree, derived().back());
    EXPECT_TRUE(edit.Kind(1)->isChecked());
    EXPECT_EQ(edit.AlphaEdit()->text().toStdString(), "0.3");
}

TEST_F(TransformDialogsTest, IndexChecksItsBaseAndExtractProposesAYear) {
    FTree.Model().SelectOnly(cpi);
    {
        TfrmKovraIndex index(FTree, nullptr);
        EXPECT_EQ(index.UnitLabel()->text().toStdString(), "Months");
        EXPECT_EQ(index.SpinDP()->Value(), D(2001, 12, 31)) << "the series' end";
        // Zero is a number but no usable base, so it is refused like bad text and the dialog can
        // go on with 100.
        index.BaseValueEdit()->setText(QStringLiteral("0"));
        index.OkButton()->click();
        EXPECT_EQ(FTold, std::vector<std::string>{"Invalid base value!"});
        EXPECT_TRUE(derived().empty());
        index.BaseValueEdit()->setText(QStringLiteral("100"));
        index.OkButton()->click();
    }
    ASSERT_EQ(derived().size(), 1u);
    EXPECT_EQ(formulaOf(derived()[0]), "INDEX(CPI,2001-12-31,100,1)");
    // The derived index is the selection after OK, so CPI is selected again for the sample dialog.
    FTree.Model().SelectOnly(cpi);
    {
        TfrmKovraSeriesES sample(FTree, nullptr);
        // The proposed sample is the last year of the series: it ends at the series' end,
        // 2001-12-31, and begins one year before that.
        EXPECT_EQ(sample.BeginSpinDP()->Value(), D(2000, 12, 31));
        EXPECT_EQ(sample.EndSpinDP()->Value(), D(2001, 12, 31));
        sample.OkButton()->click();
    }
    EXPECT_EQ(formulaOf(derived().back()), "EXTRACT(CPI,2000-12-31,2001-12-31)");
    TfrmKovraSeriesES reopened(FTree, derived().back());
    // The begin date comes from the stored parameters this time; the selection is no longer CPI.
    EXPECT_EQ(reopened.BeginSpinDP()->Value(), D(2000, 12, 31));
}

TEST_F(TransformDialogsTest, SequentialYSeriesAndTheSumOfTheSelection) {
    TKovraWorkFileNode* wpi = add("WPI", F::ftMonthly);
    FTree.Refresh();
    // CPI and PPI selected; Y from PPI on, one after the other: CPI-PPI, PPI-WPI.
    FTree.Model().SelectOnly(cpi);
    // Select adds to the selection that SelectOnly started, so two series are chosen.
    FTree.Model().Select(ppi);
    {
        TfrmKovraYSeries dialog(FTree, nullptr);
        ASSERT_EQ(dialog.YSeriesBox()->count(), 3) << "the monthly series, the folder and the blank row not";
        // Entry 1 is PPI. With the sequential box on, CPI is paired with entry 1 and PPI with
        // entry 2, which is WPI; with it off both would take PPI.
        dialog.YSeriesBox()->setCurrentIndex(1);
        dialog.Operation(1)->setChecked(true);
        EXPECT_EQ(dialog.InfoLabel()->text().toStdString(), "CPI - PPI");
        dialog.SequentialBox()->setChecked(true);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.FilledCount(), 2);
    }
    ASSERT_EQ(derived().size(), 2u);
    EXPECT_EQ(formulaOf(derived()[0]), "CPI-PPI");
    EXPECT_EQ(formulaOf(derived()[1]), "PPI-WPI");
    // Past the end of the list the rest is left alone.
    FTree.Model().SelectOnly(cpi);
    FTree.Model().Select(ppi);
    {
        TfrmKovraSeriesUXWY dialog(FTree, nullptr);
        // The derived series are Y candidates too; from the last one on only
        // the first selected series gets a Y.
        EXPECT_EQ(dialog.YSeriesBox()->count(), 5);
        // The last of five entries. CPI takes it, PPI would need a sixth, so one series is filled
        // and one is left out.
        dialog.YSeriesBox()->setCurrentIndex(dialog.YSeriesBox()->count() - 1);
        dialog.SequentialBox()->setChecked(true);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.FilledCount(), 1);
    }
    // Tests for a prefix: rfind from position 0 can match nowhere else. Which Y series follows is
    // left open.
    EXPECT_EQ(formulaOf(derived().back()).rfind("UPDATE(CPI,", 0), 0u);
    EXPECT_EQ(derived().back()->ParamsData.AYSeriesObsFrom(), 0);

    FTree.Model().SelectOnly(cpi);
    FTree.Model().Select(ppi);
    FTree.Model().Select(wpi);
    const std::size_t before = derived().size();
    {
        TfrmKovraSumSelected dialog(FTree, nullptr);
        // The sum names the series in the reverse of the order in which they were added and
        // selected.
        EXPECT_EQ(dialog.InfoLabel()->text().toStdString(), "WPI+PPI+CPI");
        dialog.AverageButton()->setChecked(true);
        // Leaving out missing values is offered once the average is chosen.
        EXPECT_TRUE(dialog.OmitNullBox()->isEnabled());
        dialog.OkButton()->click();
    }
    ASSERT_EQ(derived().size(), before + 1) << "one series for the whole selection";
    // The divisor stays the letter n in the formula, it is not replaced by 3.
    EXPECT_EQ(formulaOf(derived().back()), "(WPI+PPI+CPI)/n");
    EXPECT_EQ(derived().back()->FuncIndex, 49);
}

TEST_F(TransformDialogsTest, ChangesEnableThePeriodChoicesOnlyPeriodOnPeriod) {
    FTree.Model().SelectOnly(cpi);
    {
        TfrmKovraChanges dialog(FTree, nullptr);
        EXPECT_TRUE(dialog.OverAYearButton()->isChecked());
        // The comparison over a year fixes the distance, so the number of periods is off until
        // period on period is chosen.
        EXPECT_FALSE(dialog.NumberEdit()->isEnabled());
        dialog.LimitOneYearBox()->setChecked(true);
        dialog.PeriodOnPeriodButton()->setChecked(true);
        EXPECT_TRUE(dialog.NumberEdit()->isEnabled());
        dialog.Kind(2)->setChecked(true);
        EXPECT_EQ(dialog.InfoLabel()->text().toStdString(), "GROWTHRATE(series,periods(,isannualrate,issameyear))");
        // The 2 comes back below as the third argument of the formula, and in the number box when
        // the series is reopened.
        dialog.NumberEdit()->setValue(2);
        dialog.OkButton()->click();
    }
    ASSERT_EQ(derived().size(), 1u);
    EXPECT_EQ(formulaOf(derived()[0]), "GROWTHRATE(CPI,0,2,0,1)");
    TfrmKovraChanges edit(FTree, derived()[0]);
    EXPECT_TRUE(edit.Kind(2)->isChecked());
    EXPECT_TRUE(edit.PeriodOnPeriodButton()->isChecked());
    EXPECT_EQ(edit.NumberEdit()->value(), 2);
}

TEST_F(TransformDialogsTest, PeriodToDateAndChangeSampleFillTheirSeriesAndReopenTheirChoices) {
    // Alignments are kept in the state, so the model gets one before the first dialog is built.
    FTree.Model().State = &FState;
    FTree.Model().SelectOnly(cpi);
    {
        TfrmKovraSeriesP2D dialog(FTree, nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Period To Date");
        EXPECT_EQ(dialog.InfoLabel()->text().toStdString(), "PERIODTODATE(series,frequency(,type))");
        EXPECT_EQ(dialog.FrequencyBox()->itemText(0).toStdString(), "Annual");
        EXPECT_EQ(dialog.FrequencyBox()->count(), 8);
        EXPECT_FALSE(dialog.TypeButton()->isEnabled()) << "annual has no alignment";
        dialog.SetNewFrequency(F::ftQuarterly);
        // The Type button follows the frequency: quarters can end in different months and have
        // alignments, years and months do not.
        EXPECT_TRUE(dialog.TypeButton()->isEnabled());
        dialog.SetNewFrequency(F::ftMonthly);
        EXPECT_FALSE(dialog.TypeButton()->isEnabled());
        dialog.OkButton()->click();
    }
    ASSERT_EQ(derived().size(), 1u);
    TZrKovraWorkfileSeries* toDate = derived()[0];
    // Without an alignment the formula has no third argument.
    EXPECT_EQ(formulaOf(toDate), "PeriodToDate(CPI,~MONTHLY)");
    EXPECT_EQ(toDate->FuncIndex, 32);
    {
        TfrmKovraSeriesP2D edit(FTree, toDate);
        EXPECT_EQ(edit.NewFrequency(), F::ftMonthly);
        edit.SetNewFrequency(F::ftQuarterly);
        edit.SetTypeIndex(F::ftQuarterly, 0);
        edit.OkButton()->click();
    }
    EXPECT_EQ(derived().size(), 1u);
    // The dialog and the stored parameters count alignments from 0, the formula counts from 1, so
    // index 0 is written as 1.
    EXPECT_EQ(formulaOf(toDate), "PeriodToDate(CPI,~QUARTERLY,1)");
    EXPECT_EQ(toDate->ParamsData.ATypeIndex(), 0);
    // CPI's months 1 to 12 of 2001 summed within quarters ending January,
    // April, July and October.
    toDate->Calc(true);
    // The running sum starts anew after each quarter's end: January alone gives 1, February to
    // April 2, 5, 9, May to July 5, 11, 18, August to October 8, 17, 27, and the open last quarter
    // 11, 23.
    EXPECT_EQ(ValuesOf(toDate->Values), (std::vector<double>{1, 2, 5, 9, 5, 11, 18, 8, 17, 27, 11, 23}));
    {
        TfrmKovraSeriesP2D again(FTree, toDate);
        EXPECT_EQ(again.NewFrequency(), F::ftQuarterly);
        EXPECT_EQ(again.TypeIndex(F::ftQuarterly), 0);
    }

    // Change Sample: a day picked, then quarters ending December move it to
    // the end of the quarter before.
    FTree.Model().SelectOnly(ppi);
    {
        TfrmKovraSeriesCS dialog(FTree, nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Change Sample");
        // Every day is a valid start at this frequency, so 20 May is taken as it is. The change to
        // quarters then has to move it, as no quarter ends on that day.
        dialog.SetNewFrequency(F::ftEveryday);
        dialog.SpinDP()->SetValue(D(2010, 5, 20));
        dialog.SetNewFrequency(F::ftQuarterly);
        EXPECT_EQ(dialog.SpinDP()->Frequency(), F::ftQuarterly);
        EXPECT_EQ(dialog.SpinDP()->Value(), D(2010, 3, 31));
        dialog.OkButton()->click();
    }
    TZrKovraWorkfileSeries* changed = derived().back();
    // Alignment index 2, quarters ending in December, is written as 3.
    EXPECT_EQ(formulaOf(changed), "CHANGES(PPI,Mar-2010,~QUARTERLY,3)");
    {
        // A typed start that does not read as a date keeps the picked one;
        // a damaged alignment in the state falls back to the default.
        FState.YearlyTypeIndex = 11;
        FTree.Model().SelectOnly(ppi);
        TfrmKovraSeriesCS dialog(FTree, nullptr);
        // The yearly alignments run from 0 to 10, so the 11 in the state is out of range and the
        // dialog takes 5.
        EXPECT_EQ(dialog.TypeIndex(F::ftYearly), 5);
        dialog.SetNewFrequency(F::ftMonthly);
        dialog.SpinDP()->SetValue(D(2009, 6, 30));
        dialog.SpinDP()->Editor()->setText(QStringLiteral("Jun-2051"));
        dialog.OkButton()->click();
        EXPECT_EQ(formulaOf(derived().back()), "CHANGES(PPI,Jun-2009,~MONTHLY)");
        derived().back()->Calc(true);
        // The twelve values are kept and only their dates move: the first one now ends in June
        // 2009.
        EXPECT_EQ(EndsOf(derived().back()->Values).front(), D(2009, 6, 30));
        EXPECT_EQ(derived().back()->Values.size(), 12u);
        // Puts the valid alignment back for the dialogs that follow.
        FState.YearlyTypeIndex = 5;
    }
    EXPECT_EQ(changed->Props()->TimeFrequency, static_cast<int>(F::ftQuarterly));
    TfrmKovraSeriesCS edit(FTree, changed);
    EXPECT_EQ(edit.NewFrequency(), F::ftQuarterly);
    EXPECT_EQ(edit.SpinDP()->Value(), D(2010, 3, 31));
    // Read from the series, which stores the alignment it was made with.
    EXPECT_EQ(edit.TypeIndex(F::ftQuarterly), 2);
    // Cancel leaves the series as it was.
    edit.SetNewFrequency(F::ftAnnual);
    edit.reject();
    EXPECT_EQ(formulaOf(changed), "CHANGES(PPI,Mar-2010,~QUARTERLY,3)");
    EXPECT_TRUE(MakeKovraTransformDialog(waPeriodToDate, FTree, nullptr, nullptr));
    // Given a series, the factory makes an edit dialog for it, the same rule as in the
    // constructors.
    EXPECT_TRUE(MakeKovraTransformDialog(waChangeSample, FTree, changed, nullptr));
}

TEST_F(TransformDialogsTest, ThePickerSetsTheStatesAlignmentAndResetRestoresItsDefault) {
    // State and profile start equal, so a change to either one can be told apart.
    FState.QuarterlyTypeIndex = 2;
    FProfile.QuarterlyTypeIndex = 2;
    {
        TfrmKovraFrequencyType picker(F::ftQuarterly, 2, &FState, &FProfile);
        EXPECT_EQ(picker.windowTitle().toStdString(), "Quarterly Frequency Type");
        EXPECT_EQ(picker.HintLabel()->text().toStdString(), "3 Months Ending");
        ASSERT_EQ(picker.FrequencyList()->count(), 3);
        EXPECT_EQ(picker.FrequencyList()->item(2)->text().toStdString(), "March,June,September,December");
        EXPECT_EQ(picker.TypeIndex(), 2) << "the caller's alignment";
        picker.FrequencyList()->setCurrentRow(0);
        // With the default box unticked, OK writes the state and leaves the profile alone; the
        // next picker ticks it and both change.
        picker.OkButton()->click();
        EXPECT_EQ(picker.result(), QDialog::Accepted);
    }
    EXPECT_EQ(FState.QuarterlyTypeIndex, 0);
    EXPECT_EQ(FProfile.QuarterlyTypeIndex, 2) << "no default asked for";
    {
        TfrmKovraFrequencyType picker(F::ftQuarterly, 0, &FState, &FProfile);
        picker.FrequencyList()->setCurrentRow(1);
        picker.AsNewDefaultBox()->setChecked(true);
        picker.OkButton()->click();
    }
    EXPECT_EQ(FState.QuarterlyTypeIndex, 1);
    EXPECT_EQ(FProfile.QuarterlyTypeIndex, 1);
    {
        // Reset restores the state's default at once, even when cancelled.
        TfrmKovraFrequencyType picker(F::ftQuarterly, 1, &FState, nullptr);
        picker.FrequencyList()->setCurrentRow(0);
        picker.ResetButton()->click();
        EXPECT_EQ(picker.TypeIndex(), FState.DefQuarterlyTypeIndex);
        // The picker was never shown, so the second half of the condition decides: Reset must not
        // count as an accept.
        EXPECT_TRUE(picker.isVisible() || picker.result() != QDialog::Accepted) << "Reset does not close";
        picker.reject();
    }
    EXPECT_EQ(FState.QuarterlyTypeIndex, FState.DefQuarterlyTypeIndex);
    const TfrmKovraFrequencyType yearly(F::ftYearly, 10, &FState, nullptr);
    // The rows are the months January to November, so the highest index is 10.
    ASSERT_EQ(yearly.FrequencyList()->count(), 11) << "no December: that is the annual frequency";
    EXPECT_EQ(yearly.FrequencyList()->item(10)->text().toStdString(), "Novermber");
    core::format::SwitchUILanguage(2052);
    // Built after the switch, so its title and days are the Chinese ones. Row 4 is Friday.
    const TfrmKovraFrequencyType weekly(F::ftWeekly, 4, &FState, nullptr);
    EXPECT_EQ(weekly.windowTitle().toStdString(), "周化类型");
    EXPECT_EQ(weekly.FrequencyList()->item(4)->text().toStdString(), "星期五");
    EXPECT_EQ(weekly.TypeIndex(), 4);
    core::format::SwitchUILanguage(1033);

    // From a dialog's Type button: the pick is the dialog's and the state's;
    // Change Sample moves its start to the new alignment; a cancelled pick
    // changes nothing.
    FTree.Model().State = &FState;
    // The pickers above have changed the state. Quarters ending in December are set again as the
    // starting point.
    FState.QuarterlyTypeIndex = 2;
    FTree.Model().SelectOnly(cpi);
    TfrmKovraSeriesCS sample(FTree, nullptr);
    sample.SetNewFrequency(F::ftQuarterly);
    sample.SpinDP()->SetValue(D(2010, 3, 31));
    const auto pick = [&](int ARow, bool AOk) {
        // The click on the Type button blocks inside the picker, so the row is chosen and the
        // picker closed from answerModal's timer.
        return answerModal<TfrmKovraFrequencyType>(
            [&](TfrmKovraFrequencyType& APicker) {
                EXPECT_EQ(APicker.FrequencyType(), F::ftQuarterly);
                APicker.FrequencyList()->setCurrentRow(ARow);
                AOk ? APicker.OkButton()->click() : APicker.reject();
            },
            [&] { sample.TypeButton()->click(); });
    };
    // The row is moved before the cancel, so the unchanged alignment shows that a moved row alone
    // has no effect.
    EXPECT_TRUE(pick(1, false));
    EXPECT_EQ(sample.TypeIndex(F::ftQuarterly), 2);
    EXPECT_EQ(sample.SpinDP()->Value(), D(2010, 3, 31));
    EXPECT_TRUE(pick(0, true));
    EXPECT_EQ(sample.TypeIndex(F::ftQuarterly), 0);
    EXPECT_EQ(FState.QuarterlyTypeIndex, 0);
    // 31 March ends no quarter of the new alignment, whose quarters end in January, April, July
    // and October, so the start goes back to the nearest end before it.
    EXPECT_EQ(sample.SpinDP()->Value(), D(2010, 1, 31)) << "quarters ending January";
    // A later dialog starts from the state's new alignment.
    TfrmKovraTranFrequency later(FTree, nullptr);
    EXPECT_EQ(later.TypeIndex(F::ftQuarterly), 0);
    later.SetNewFrequency(F::ftQuarterly);
    later.OkButton()->click();
    // The 1 in front is alignment index 0 counted from 1, taken from the state without opening a
    // picker in this dialog.
    EXPECT_EQ(formulaOf(derived().back()), "QUARTERLY(1,CPI,~TOTAL)");
}

TEST_F(TransformDialogsTest, TheOptionsNameTheSeriesThatTheNextOkMakes) {
    FTree.Model().SelectOnly(cpi);
    {
        // The options live in the state. This model has none yet, so there is nothing to edit and
        // the button is off.
        TfrmKovraSeriesLag withoutState(FTree, nullptr);
        EXPECT_FALSE(withoutState.OptionsButton()->isEnabled());
    }
    FTree.Model().State = &FState;
    FTree.Model().UserProfile = &FProfile;
    FState.NumberFrom = 1;
    // Built after the state is set, in contrast to the dialog above that was built without one.
    TfrmKovraSeriesLag lag(FTree, nullptr);
    ASSERT_TRUE(lag.OptionsButton()->isEnabled());
    EXPECT_EQ(lag.OptionsButton()->text().toStdString(), "&Options...");
    EXPECT_TRUE(answerModal<TfrmKovraSeriesOptions>(
        [](TfrmKovraSeriesOptions& AOptions) {
            EXPECT_EQ(AOptions.windowTitle().toStdString(), "New Series Options");
            EXPECT_EQ(AOptions.DecimalsEdit()->value(), 2);
            EXPECT_EQ(AOptions.IdentifierEdit()->text().toStdString(), "s&N");
            AOptions.DecimalsEdit()->setValue(4);
            // The blanks at both ends are typed on purpose, to be trimmed by OK.
            AOptions.IdentifierEdit()->setText(QStringLiteral(" lag&N "));
            AOptions.DescriptionEdit()->setText(QStringLiteral("&D, lagged"));
            // Ticked so that the options also go to the profile, which is checked next to the
            // state below.
            AOptions.UseForNewOperationsBox()->setChecked(true);
            AOptions.OkButton()->click();
        },
        [&] { lag.OptionsButton()->click(); }));
    EXPECT_EQ(FState.Identifier, "lag&N") << "trimmed";
    EXPECT_EQ(FProfile.Identifier, "lag&N");
    EXPECT_EQ(FProfile.Decimals, 4);
    lag.ValueEdit()->setValue(1);
    lag.OkButton()->click();
    TZrKovraWorkfileSeries* made = derived().back();
    // The pattern "lag&N" is filled in when the series is made: &N becomes the running number,
    // which starts at NumberFrom, here 1.
    EXPECT_EQ(std::string(FieldText(made->Props()->Identity)), "lag1");
    // &D stands for the description of the reference, "CPI series", and the rest of the pattern
    // follows it.
    EXPECT_EQ(std::string(FieldText(made->POrigSeriesInfo->Description)), "CPI series, lagged");
    EXPECT_EQ(made->Props()->Decimals, 4);
    EXPECT_EQ(formulaOf(made), "LAG(CPI,1)") << "the formula keeps the reference";

    // Reset restores the state's defaults at once; Cancel keeps them so.
    FProfile.Identifier = "kept";
    TfrmKovraSeriesOptions options(FState, &FProfile);
    // The decimals were 4 and the identifier "lag&N" after the OK above, so both have to change
    // back.
    options.ResetButton()->click();
    EXPECT_EQ(options.IdentifierEdit()->text().toStdString(), "s&N");
    EXPECT_EQ(options.DecimalsEdit()->value(), 2);
    options.reject();
    // Reset wrote the state directly, so the cancel has nothing left to undo.
    EXPECT_EQ(FState.Identifier, "s&N");
    EXPECT_EQ(FState.Decimals, 2);
    EXPECT_EQ(FProfile.Identifier, "kept") << "the profile only through OK";
}

// Monthly values 1.5, 3, ..., 36 over 2009 and 2010 converted to annual
// totals by the dialog, computed by the evaluator and shown in the grid:
// 1.5 x (1 + ... + 12) = 117 and 1.5 x (13 + ... + 24) = 333.
TEST_F(TransformDialogsTest, AnAnnualTotalOfMonthsShowsInTheGridSummedByHand) {
    std::vector<double> values;
    // Two full years, twelve values each, so that a month counted into the wrong year changes both
    // totals.
    for (int i = 1; i <= 24; ++i)
        values.push_back(1.5 * i);
    auto months = MakeSeries("M24", F::ftMonthly, Months(2009, 1, values));
    months->SeriesInfo().Props.HasData = 1;
    months->SeriesInfo().Props.Decimals = 2;
    TKovraWorkFileNode* node = FTree.Model().AppendNode(nullptr, FTree.Model().SeriesListData().Add(std::move(months)));
    FTree.Model().SelectOnly(node);
    {
        TfrmKovraTranFrequency dialog(FTree, nullptr);
        // Annual and totals are what the dialog proposes for a monthly series, so OK is pressed
        // without touching a control.
        EXPECT_EQ(dialog.NewFrequency(), F::ftAnnual);
        EXPECT_EQ(dialog.AggregationBox()->currentIndex(), 0) << "totals";
        dialog.OkButton()->click();
    }
    ASSERT_EQ(derived().size(), 1u);
    TZrKovraWorkfileSeries* annual = derived()[0];
    EXPECT_EQ(formulaOf(annual), "ANNUAL(M24,~TOTAL)");
    // Computed before the grid is bound, as the grid is there to show the values.
    annual->Calc(true);

    TZrKovraState state;
    TZrKovraDataGrid grid;
    // State and series list are set before Bind, which fills the grid from them. The state is
    // declared first and so outlives the grid.
    grid.Model().State = &state;
    grid.Model().SeriesList = {annual};
    grid.Bind(true);
    std::map<std::string, std::string> shown;
    // Starts at 1 because row 0 is the header. Column 1 holds the date and column 2 the value.
    for (int r = 1; r < grid.model()->rowCount(); ++r)
        shown[grid.CellText(1, r)] = grid.CellText(2, r);
    // The whole map is compared, so a row with another date would fail the test as well as a wrong
    // total.
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"2009", "117.00"}, {"2010", "333.00"}}));
}
