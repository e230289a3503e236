// The column chooser's window, unshown: its buttons drive the model; and a
// report widget showing the chooser saves a confirmed choice.

#include "quotes/reports/tests/BoardKit.h"
#include "quotes/reports/ui/ReportConfigDialog.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace quotes::reports::test {
namespace {

// The caption is the name with "c" in front, so Code gives cCode. An expected value therefore
// shows whether it was read from captions or from names.
std::shared_ptr<quotedata::reports::TZrReportFieldInfo> ReportConfigDialogCol(
    const char* name, quotedata::reports::TzrReportShowType state) {
    auto f = std::make_shared<quotedata::reports::TZrReportFieldInfo>();
    f->Name = name;
    f->Caption = std::string("c") + name;
    f->ShowState = state;
    return f;
}

std::vector<std::string> ReportConfigDialogTexts(QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->item(i)->text().toStdString());
    return out;
}

TEST(ReportConfigDialog, ButtonsMoveAndOrderTheColumns) {
    using quotedata::reports::stDefShow;
    using quotedata::reports::stNoShow;
    using quotedata::reports::stShow;
    TFieldList def = {ReportConfigDialogCol("Code", stDefShow), ReportConfigDialogCol("A", stShow),
                      ReportConfigDialogCol("B", stShow), ReportConfigDialogCol("C", stNoShow)};
    // The current list shares the field objects of the default list. C is missing from it, which
    // puts C on the left side of the chooser.
    TFieldList cur = {def[0], def[1], def[2]};
    TReportConfigModel model;
    // The model gets the addresses of both lists, so they must outlive it. It is filled before the
    // dialog is built, because the dialog's lists are read right after construction.
    model.SetIndexItems(&def, &cur);
    TfrmReportConfig dialog(model);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "设置指标");
    // Code is fixed and appears in neither list, although GetShowColumns still puts it first.
    EXPECT_EQ(ReportConfigDialogTexts(dialog.lsbIndex), std::vector<std::string>{"cC"});
    EXPECT_EQ(ReportConfigDialogTexts(dialog.lsbSelIndex), (std::vector<std::string>{"cA", "cB"}));

    // Row 1 is cB, and one step up gives cB, cA. The second click selects nothing anew: it relies
    // on the selection having followed cB to row 0. Had it stayed on row 1, the click would swap
    // the two back.
    dialog.lsbSelIndex->item(1)->setSelected(true);
    dialog.rzbitbtnUp->click();
    EXPECT_EQ(ReportConfigDialogTexts(dialog.lsbSelIndex), (std::vector<std::string>{"cB", "cA"}));
    dialog.rzbitbtnUp->click();  // already at the top: nothing
    EXPECT_EQ(ReportConfigDialogTexts(dialog.lsbSelIndex), (std::vector<std::string>{"cB", "cA"}));
    // Columns from the left are appended behind those already chosen, so C comes after B and A.
    dialog.rzbitbtnSelAll->click();
    EXPECT_EQ(model.GetShowColumns(), "Code,B,A,C");
    // The default brings back its own order as well as its choice: A is before B again and C
    // leaves the list.
    dialog.btnResumeDefIndex->click();
    EXPECT_EQ(model.GetShowColumns(), "Code,A,B");
    dialog.rzbitbtnCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(ReportConfigDialog, AConfirmedChoiceIsSavedAndShown) {
    Board b;
    b.Show("全部A股");
    int shown = 0;
    // This stands in for the window: it edits the model by reference, and returning true means the
    // user confirmed.
    b.q.services.ShowColumnChooser = [&](TReportConfigModel& m) {
        ++shown;
        m.DelAll();
        return true;
    };
    b.report->ShowColumnConfig();
    EXPECT_EQ(shown, 1);
    ASSERT_NE(b.report->ReportInfo(), nullptr);
    EXPECT_EQ(b.report->ReportInfo()->FieldInfos.size(), 2u);  // the fixed columns only
    b.q.services.ShowColumnChooser = [&](TReportConfigModel&) { return false; };
    // The saved choice had two columns. Restoring first makes the six below the default set, so a
    // cancel that saved anything or a restore that did nothing would show in the count.
    b.report->RestoreDefaultColumns();
    b.report->ShowColumnConfig();  // cancelled: unchanged
    EXPECT_EQ(b.report->ReportInfo()->FieldInfos.size(), 6u);
}

}  // namespace
}  // namespace quotes::reports::test
