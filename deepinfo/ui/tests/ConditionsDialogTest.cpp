// The filter dialog: its tabs, the report-period tree, the date range, the
// check lists and what OK and Cancel write back, on real Qt widgets.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include "deepinfo/ui/uZrF9CellText.h"
#include "deepinfo/ui/uZrF9GridContainer.h"
#include "deepinfo/ui/udlgSecConditions.h"
#include "deepinfo/ui/ufrmF9SubjectView.h"
#include "widgets/grid/F9DataGridView.h"

namespace deepinfo::ui {
namespace {

using namespace deepinfo::data;

const QDate kToday(2024, 5, 31);

// A subject with a radio condition, a check condition and a time condition.
struct Subject {
    TZrSubject subject{nullptr, "利润表"};
    TZrCondition* radio;
    TZrCondition* check;
    Subject() {
        radio = subject.FConditions.Add("报表类型");
        radio->FKind = ckRadio;
        for (const char* n : {"合并报表", "母公司报表"})
            radio->InsertItem(radio->ItemCount(), std::make_unique<TZrConditionItem>(n));
        radio->Items(0)->FSelected = true;
        check = subject.FConditions.Add("币种");
        for (const char* n : {"人民币", "美元"})
            check->InsertItem(check->ItemCount(), std::make_unique<TZrConditionItem>(n));
        TZrCondition* time = subject.FConditions.Add("时间");
        time->FIsTimeCondition = true;
        time->InsertItem(0, std::make_unique<TZrConditionItem>("近三月"));
    }
};

std::vector<std::string> treeTexts(QTreeWidget* ATree) {
    std::vector<std::string> out;
    for (int i = 0; i < ATree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* year = ATree->topLevelItem(i);
        out.push_back(year->text(0).toStdString());
        for (int k = 0; k < year->childCount(); ++k)
            out.push_back(year->child(k)->text(0).toStdString() + "=" +
                          year->child(k)->data(0, Qt::UserRole).toString().toStdString());
    }
    return out;
}

TEST(F9ConditionsDialog, ReportYearTab) {
    Subject s;
    TdlgSecConditions dlg(&s.subject, kToday, true);
    dlg.show();
    // A new dialog offers the annual reports of the last five years.
    dlg.SetActiveTab(1);
    std::unique_ptr<TZrQueryConditionItem> item = dlg.GetTimeConditionItem();
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->FIsTimeCondition);
    EXPECT_EQ(item->FValues, (std::vector<std::string>{"20241231", "20231231", "20221231", "20211231", "20201231"}));
    EXPECT_EQ(dlg.GetReportYearXClause().rfind("(@报告期='20241231' or @报告期='20231231' or", 0), 0u);
    // Either order of the years builds the same tree.
    dlg.SetYears(2020, 2023);
    const std::vector<std::string> forward = treeTexts(dlg.RptTree);
    dlg.SetYears(2023, 2020);
    EXPECT_EQ(treeTexts(dlg.RptTree), forward);
    ASSERT_GE(forward.size(), 5u);
    EXPECT_EQ(forward[0], "2023");
    EXPECT_EQ(forward[1], "年报=20234");
    EXPECT_EQ(forward[4], "一季报=20231");
    // Four full years: three periods in the caption, then " ......".
    for (QCheckBox* q : dlg.Q)
        q->setChecked(true);
    EXPECT_EQ(dlg.GetSelectedReportPeriods().size(), 16u);
    // The subject's other conditions follow the periods.
    EXPECT_EQ(dlg.ConditionText(), "2023年报 或 2023三季报 或 2023中报 ...... 且 合并报表");
    EXPECT_EQ(dlg.GetSelectedReportPeriods()[3].ReportDate, "20230331");
    // Nothing ticked: an item with no values and no clause.
    for (QCheckBox* q : dlg.Q)
        q->setChecked(false);
    EXPECT_TRUE(dlg.GetTimeConditionItem()->FValues.empty());
    EXPECT_EQ(dlg.GetReportYearXClause(), "");
}

TEST(F9ConditionsDialog, DateTabAndHiddenTabs) {
    Subject s;
    TdlgSecConditions dlg(&s.subject, kToday, true);
    dlg.show();
    EXPECT_EQ(dlg.dtpBegin->date(), QDate(2020, 5, 31));
    dlg.SetActiveTab(2);
    dlg.dtpBegin->setDate(QDate(2024, 1, 1));
    dlg.dtpEnd->setDate(QDate(2020, 1, 1));
    EXPECT_EQ(dlg.GetDateXClause(),
              "ms:string-compare(@时间, \"2020-01-01\") >= 0 and ms:string-compare(@时间, \"2024-01-01\") <= 0");
    std::unique_ptr<TZrQueryConditionItem> item = dlg.GetTimeConditionItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->FBegin, "20240101");
    EXPECT_EQ(item->FEnd, "20200101");
    EXPECT_EQ(dlg.ConditionText().rfind("从 2024-01-01 到 2020-01-01", 0), 0u) << dlg.ConditionText();
    EXPECT_FALSE(dlg.IsCustomTimeCondition());
    dlg.hide();

    // Every tab hidden: no page control; the time type is the last tab's.
    s.subject.FConditions.FHideTimeConditionTabs = TZrSecTimeConditionTypeSet{tcCustom, tcDate, tcReportYear};
    dlg.LoadSecConditions(s.subject.FConditions);
    dlg.show();
    EXPECT_TRUE(dlg.pagTime->isHidden());
    EXPECT_EQ(dlg.TimeConditionType(), tcDate);
    ASSERT_TRUE(dlg.GetTimeConditionItem());
    EXPECT_FALSE(dlg.GetTimeConditionItem()->FBegin.empty());
}

TEST(F9ConditionsDialog, ChecksAreWrittenOnlyOnOk) {
    Subject s;
    {
        TdlgSecConditions dlg(&s.subject, kToday, true);
        dlg.LoadSecConditions(s.subject.FConditions);
        dlg.show();
        // Time conditions go to their own list; the others beside.
        ASSERT_EQ(dlg.clTimeConditions->count(), 2);
        ASSERT_EQ(dlg.clConditions->count(), 6);
        EXPECT_EQ(dlg.clConditions->item(1)->checkState(), Qt::Checked);
        // Radio: a second tick unticks the first. Check: both stay.
        dlg.clConditions->item(2)->setCheckState(Qt::Checked);
        EXPECT_EQ(dlg.clConditions->item(1)->checkState(), Qt::Unchecked);
        dlg.clConditions->item(4)->setCheckState(Qt::Checked);
        dlg.clConditions->item(5)->setCheckState(Qt::Checked);
        EXPECT_EQ(dlg.clConditions->item(4)->checkState(), Qt::Checked);
        // Cancel keeps the items as they were.
        dlg.actCancelExecute();
        EXPECT_TRUE(s.radio->Items(0)->FSelected);
        EXPECT_FALSE(s.check->Items(0)->FSelected);
        dlg.actOKExecute();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(s.radio->Items(0)->FSelected);
    EXPECT_TRUE(s.radio->Items(1)->FSelected);
    EXPECT_TRUE(s.check->Items(0)->FSelected && s.check->Items(1)->FSelected);

    // A double-click keeps only that entry of its group; "全部资料" with OK
    // unticks the lists, writes nothing and returns to the first tab.
    TdlgSecConditions dlg(&s.subject, kToday, true);
    dlg.LoadSecConditions(s.subject.FConditions);
    dlg.show();
    TdlgSecConditions::CheckOnly(dlg.clConditions, dlg.clConditions->item(5));
    EXPECT_EQ(dlg.clConditions->item(4)->checkState(), Qt::Unchecked);
    dlg.SetActiveTab(2);
    dlg.chkSelectAll->setChecked(true);
    EXPECT_FALSE(dlg.clConditions->isEnabled());
    dlg.actOKExecute();
    EXPECT_EQ(dlg.clConditions->item(5)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(s.check->Items(0)->FSelected);
    EXPECT_EQ(dlg.TimeConditionType(), tcCustom);
}

// The dialog's answer filters the rows the view lays out; a subject's own
// condition values ("{币种}='美元'") too.
TEST(F9ConditionsDialog, TheViewShowsOnlyTheRowsThatPass) {
    Subject s;
    s.radio->Items(0)->FSelected = false;
    s.check->Items(0)->FValue = "{币种}='人民币'";
    s.check->Items(1)->FValue = "{币种}='美元'";
    auto set = std::make_unique<TZrDataSet>("s");
    TZrDataTable* t = set->AddDataTable("利润表00000");
    t->AddColumn("报告期");
    t->AddColumn("币种");
    for (const char* d : {"2024-03-31", "2023-12-31", "2022-12-31"}) {
        TZrDataRow* r = t->AddRow();
        r->SetValue(0, std::string(d));
        r->SetValue(1, std::string(d[3] == '2' ? "美元" : "人民币"));
    }
    TfrmF9SubjectView view;
    view.SetSubject(&s.subject);
    view.SetData(std::move(set));
    const auto rows = [&] {
        view.Refresh();
        return view.Grids().empty() ? -1 : view.Grids().front()->grid().Nodes().Count();
    };
    EXPECT_EQ(rows(), 3);
    s.check->Items(0)->FSelected = true;
    EXPECT_EQ(rows(), 2);
    // The dialog's date range replaces the subject's time condition.
    TdlgSecConditions dlg(&s.subject, kToday, true);
    dlg.SetActiveTab(2);
    dlg.dtpBegin->setDate(QDate(2023, 1, 1));
    dlg.dtpEnd->setDate(QDate(2023, 12, 31));
    view.UpdateConditions(dlg.IsCustomTimeCondition(), dlg.GetTimeConditionItem());
    EXPECT_EQ(rows(), 1);
    s.check->Items(0)->FSelected = false;
    s.check->Items(1)->FSelected = true;
    // No row passes: the notice in place of the grid.
    EXPECT_EQ(rows(), -1);
    const std::vector<std::string> labels = view.GridContainer()->LabelTexts();
    EXPECT_NE(std::find(labels.begin(), labels.end(), kNoRecordsNotice), labels.end());
    // Nothing passes: the notice, no grid.
    s.check->Items(1)->FSelected = false;
    s.check->Items(0)->FSelected = true;
    view.UpdateConditions(false, std::make_unique<TZrQueryConditionItem>(TZrQueryConditionItem{
                                     "", true, ctEnums, {}, "2030", "2031", false, rtHkAllReport}));
    view.Refresh();
    EXPECT_TRUE(view.Grids().empty());
}

}  // namespace
}  // namespace deepinfo::ui
