#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "outside/tools/Tools.h"
#include "testkit/Packed.h"
#include "testkit/TempDir.h"
#include "timeseries/core/ZrTimeSeriesContext.h"
#include "timeseries/ui/ZrTimeSeriesPanels.h"

using namespace timeseries;

namespace {

using TPeriods = std::vector<std::pair<int, int>>;

TPeriods periodsOf(const TQueryContext& AContext) {
    TPeriods out;
    for (const auto& p : AContext.YQTypes())
        out.emplace_back(p->Year, p->Quarter);
    return out;
}

void setPeriods(TQueryContext& AContext, const TPeriods& APeriods) {
    AContext.ClearYQTypes();
    for (const auto& [y, q] : APeriods)
        AContext.AddYQType(y, q);
}

// The periods checked in the tree, top to bottom.
TPeriods checkedInTree(const TfrmTimeSeriesSelRpt& AFrame) {
    TPeriods out;
    for (int i = 0; i < AFrame.RptTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = AFrame.RptTree->topLevelItem(i);
        for (int j = 0; j < node->childCount(); ++j)
            if (node->child(j)->checkState(0) == Qt::Checked)
                out.emplace_back(node->text(0).toInt(), 4 - j);
    }
    return out;
}

std::vector<bool> quarterBoxes(const TfrmTimeSeriesSelRpt& AFrame) {
    return {AFrame.Q[0]->isChecked(), AFrame.Q[1]->isChecked(), AFrame.Q[2]->isChecked(), AFrame.Q[3]->isChecked()};
}

class PanelsTest : public ::testing::Test {
protected:
    void SetUp() override { tools::Configure({tmp / "inst", tmp / "user"}); }
    void TearDown() override { tools::Configure(saved); }
    testkit::TempDir tmp;
    tools::Paths saved = tools::CurrentPaths();
    TQueryContext context;
};

}  // namespace

// The base-period controls follow the fixed-base boxes; a context loads
// into the boxes and leaves the frame unchanged.
TEST_F(PanelsTest, OptionsLoadFromTheContextAndTheBasePeriodFollowsTheFixedBaseBoxes) {
    TfrmTimeSeriesOption frame;
    EXPECT_FALSE(frame.edBaseYear->isEnabled());
    EXPECT_FALSE(frame.edBaseQuarter->isEnabled());
    EXPECT_EQ(frame.edBaseYear->minimum(), 1988);
    EXPECT_EQ(frame.edBaseYear->maximum(), QDate::currentDate().year());
    frame.cbbBasePercent->click();
    EXPECT_TRUE(frame.edBaseYear->isEnabled());
    EXPECT_TRUE(frame.LBBasePeriod->isEnabled());
    EXPECT_TRUE(frame.isChanged);
    frame.cbbBasePercent->click();
    EXPECT_FALSE(frame.edBaseQuarter->isEnabled());

    context.DisplayInfo.ShowFBR = true;
    context.DisplayInfo.ShowPOPGU = true;
    context.DisplayInfo.BaseYear = 2005;
    context.DisplayInfo.BaseQuarter = 2;
    frame.SetQueryContext(&context);
    EXPECT_FALSE(frame.isChanged);
    EXPECT_TRUE(frame.cbbBaseAbs->isChecked());
    EXPECT_TRUE(frame.cbbComparePercent->isChecked());
    EXPECT_FALSE(frame.cbbAbs->isChecked());
    EXPECT_EQ(frame.edBaseYear->value(), 2005);
    EXPECT_EQ(frame.edBaseQuarter->currentIndex(), 1);
    EXPECT_TRUE(frame.edBaseYear->isEnabled());
    // Unchanged, the frame writes nothing back.
    context.DisplayInfo.ShowSum = true;
    frame.AfterVisibleChanged(false);
    EXPECT_TRUE(context.DisplayInfo.ShowSum);
}

// Closing writes the options; only a changed comparison asks the grid for
// new analysis rows (sum, average and base period alone do not).
TEST_F(PanelsTest, OnlyAChangedComparisonFiresTheDisplayChange) {
    TfrmTimeSeriesOption frame;
    frame.SetQueryContext(&context);
    int fired = 0;
    frame.OnDisplayChange = [&] { ++fired; };

    frame.cbbSum->click();
    frame.cbbAvg->click();
    frame.AfterVisibleChanged(false);
    EXPECT_TRUE(context.DisplayInfo.ShowSum);
    EXPECT_TRUE(context.DisplayInfo.ShowAvg);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(frame.isChanged);

    frame.cbbAbs->click();
    frame.cbbBaseAbs->click();
    frame.edBaseYear->setValue(2006);
    frame.edBaseQuarter->setCurrentIndex(2);
    frame.AfterVisibleChanged(false);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(context.DisplayInfo.ShowYOY);
    EXPECT_TRUE(context.DisplayInfo.ShowFBR);
    EXPECT_FALSE(context.DisplayInfo.ShowYOYGU);
    EXPECT_EQ(testkit::byCopy(context.DisplayInfo.BaseYear), 2006);
    EXPECT_EQ(testkit::byCopy(context.DisplayInfo.BaseQuarter), 3);

    // The base period alone: written, no display change.
    frame.edBaseYear->setValue(2007);
    frame.AfterVisibleChanged(false);
    EXPECT_EQ(testkit::byCopy(context.DisplayInfo.BaseYear), 2007);
    EXPECT_EQ(fired, 1);
}

// A quarter box sets that quarter in every year of the range; the context
// then gets the checked periods newest first, 1231 before 0630 in a year.
TEST_F(PanelsTest, AQuarterBoxChecksThatQuarterInEveryYear) {
    TfrmTimeSeriesSelRpt frame(nullptr, 2010);
    EXPECT_TRUE(frame.RzRadioButton2->isChecked());
    EXPECT_EQ(frame.edBeginYear->value(), 2006);
    EXPECT_EQ(frame.edEndYear->value(), 2010);
    EXPECT_EQ(quarterBoxes(frame), (std::vector<bool>{false, false, false, true}));
    ASSERT_EQ(frame.RptTree->topLevelItemCount(), 5);
    EXPECT_EQ(frame.RptTree->topLevelItem(0)->text(0), QStringLiteral("2010"));
    EXPECT_EQ(frame.RptTree->topLevelItem(0)->child(0)->text(0), QStringLiteral("1231"));
    EXPECT_EQ(frame.RptTree->topLevelItem(0)->child(3)->text(0), QStringLiteral("0331"));
    EXPECT_FALSE(frame.IsChanged);

    setPeriods(context, {{2010, 4}, {2009, 4}, {2008, 4}, {2007, 4}, {2006, 4}});
    frame.SetQueryContext(&context);
    frame.Q[1]->click();
    EXPECT_TRUE(frame.IsChanged);
    frame.AfterVisibleChanged(false);
    TPeriods expected;
    for (int y = 2010; y >= 2006; --y) {
        expected.emplace_back(y, 4);
        expected.emplace_back(y, 2);
    }
    EXPECT_EQ(periodsOf(context), expected);
    EXPECT_FALSE(frame.IsChanged);

    frame.edEndYear->setValue(2008);  // rebuilds 2006 to 2008
    EXPECT_EQ(frame.RptTree->topLevelItemCount(), 3);
    frame.AfterVisibleChanged(false);
    EXPECT_EQ(periodsOf(context).front(), std::make_pair(2008, 4));
    EXPECT_EQ(periodsOf(context).size(), 6u);
}

// Loading a context: the range, the quarter boxes that hold in every year,
// the checked periods on their own year nodes.
TEST_F(PanelsTest, PeriodsLoadFromTheContext) {
    const int thisYear = QDate::currentDate().year();
    struct Case {
        const char* name;
        TPeriods periods;
        bool all;
        int begin, end;
        std::vector<bool> boxes;
        int years;
    };
    const Case cases[] = {
        {"annual reports 2005 to 2009",
         {{2009, 4}, {2008, 4}, {2007, 4}, {2006, 4}, {2005, 4}},
         false,
         2005,
         2009,
         {false, false, false, true},
         5},
        {"2008 Q2 alone in its year",
         {{2009, 4}, {2008, 4}, {2008, 2}},
         false,
         2008,
         2009,
         {false, false, false, true},
         2},
        {"the oldest period 1988", {{2001, 4}, {1988, 2}}, true, 0, 0, {false, false, false, false}, thisYear - 1987},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmTimeSeriesSelRpt frame(nullptr, 2010);
        setPeriods(context, c.periods);
        context.DisplayInfo.SortMode = TSortMode::stAscend;
        context.DisplayInfo.RptType = TRptType::rtParent;
        frame.SetQueryContext(&context);
        EXPECT_EQ(frame.rbAllyear->isChecked(), c.all);
        EXPECT_EQ(frame.edBeginYear->isEnabled(), !c.all);
        if (!c.all) {
            EXPECT_EQ(frame.edBeginYear->value(), c.begin);
            EXPECT_EQ(frame.edEndYear->value(), c.end);
        } else {
            EXPECT_EQ(frame.RptTree->topLevelItem(0)->text(0), QString::number(thisYear));
        }
        EXPECT_EQ(frame.RptTree->topLevelItemCount(), c.years);
        EXPECT_EQ(quarterBoxes(frame), c.boxes);
        EXPECT_EQ(checkedInTree(frame), c.periods);
        EXPECT_EQ(frame.SortModeIndex(), 0);
        EXPECT_EQ(frame.RptTypeIndex(), 1);
        EXPECT_FALSE(frame.IsChanged);
        // Unchanged, closing keeps the context's periods.
        context.ClearYQTypes();
        frame.AfterVisibleChanged(false);
        EXPECT_TRUE(context.YQTypes().empty());
    }
}

// A year node whose text is no number stands for 2008.
TEST_F(PanelsTest, AYearTextThatIsNoNumberGives2008) {
    TfrmTimeSeriesSelRpt frame(nullptr, 2010);
    setPeriods(context, {{2010, 4}, {2009, 4}, {2008, 4}, {2007, 4}, {2006, 4}});
    frame.SetQueryContext(&context);
    frame.RptTree->topLevelItem(4)->setText(0, QStringLiteral("abc"));
    frame.RptTree->topLevelItem(4)->child(1)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(frame.IsChanged);
    frame.ContextChanged();
    const TPeriods got = periodsOf(context);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[4], std::make_pair(2008, 4));
    EXPECT_EQ(got[5], std::make_pair(2008, 3));
}

// The hover control: entering the button opens the panel under it; it
// closes one tick after the pointer has left both, and then writes the
// context; over the panel it stays open.
TEST_F(PanelsTest, ThePanelOpensOnTheButtonAndClosesWhenThePointerHasLeftBoth) {
    QWidget page;
    page.resize(600, 400);
    auto* button = new QToolButton(&page);
    button->setGeometry(100, 0, 80, 24);
    TZrTimeSeriesReportControl control(&page, 2010);
    control.ToolButton = button;
    control.UpdateControl();
    control.UpdateUILanguage();
    EXPECT_EQ(button->text(), QStringLiteral("选择报告期"));
    setPeriods(context, {{2010, 4}, {2009, 4}, {2008, 4}, {2007, 4}, {2006, 4}});
    control.Frame()->SetQueryContext(&context);
    page.show();
    QPoint pointer(140, 12);
    control.CursorPos = [&] { return page.mapToGlobal(pointer); };

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    ASSERT_TRUE(control.IsShowing());
    EXPECT_EQ(control.Container()->pos(), QPoint(98, 22));
    EXPECT_TRUE(control.ControlFocused());

    control.Frame()->Q[0]->click();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    pointer = control.Container()->geometry().center();
    control.TimerTick();
    EXPECT_TRUE(control.IsShowing());
    EXPECT_EQ(context.YQTypes().size(), 5u);  // not written while open

    pointer = QPoint(590, 390);
    control.TimerTick();
    EXPECT_FALSE(control.IsShowing());
    EXPECT_FALSE(control.ControlFocused());
    EXPECT_EQ(context.YQTypes().size(), 10u);
}

// English captions, blanks included; the panels keep their choices.
TEST_F(PanelsTest, EnglishCaptionsKeepTheChoices) {
    TfrmTimeSeriesOption options;
    TfrmTimeSeriesSelRpt periods(nullptr, 2010);
    options.edBaseQuarter->setCurrentIndex(1);
    periods.Q[1]->click();
    const int before = core::format::UILanguageID();
    core::format::SwitchUILanguage(1033);
    options.UpdateUILanguage();
    periods.UpdateUILanguage();
    core::format::SwitchUILanguage(before);
    EXPECT_EQ(options.cbbSum->text(), QStringLiteral("Sum "));
    EXPECT_EQ(options.cbbPercent->text(), QStringLiteral("Growth rate"));
    EXPECT_EQ(options.edBaseQuarter->itemText(3), QStringLiteral("Q4"));
    EXPECT_EQ(options.edBaseQuarter->currentIndex(), 1);
    EXPECT_EQ(periods.rbAllyear->text(), QStringLiteral("All "));
    EXPECT_EQ(periods.RzRadioButton2->text(), QStringLiteral("From  "));
    EXPECT_TRUE(periods.IsChanged);
    EXPECT_EQ(periods.SortModeIndex(), 1);
}
