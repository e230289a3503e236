#pragma once

// The filter dialog of a deep-information subject: its conditions as check
// lists and three ways to limit time (the subject's own time conditions,
// report periods over a range of years, a date range). The ticks reach the
// condition items only on OK. Main thread only.

#include <QDate>
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "deepinfo/data/uZrF9ConditionTexts.h"
#include "deepinfo/data/uZrF9Subject.h"
#include "platform/thread/ThreadAffinity.h"

class QCheckBox;
class QDateEdit;
class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace deepinfo::ui {

class TdlgSecConditions : public QDialog {
public:
    // AToday stands for the clock: the date range and the years start from it.
    TdlgSecConditions(data::TZrSubject* ASubject, QDate AToday, bool AChinese, QWidget* AParent = nullptr);
    ~TdlgSecConditions() override;

    void LoadSecConditions(data::TZrConditions& AConditions);
    void SetSecConditions(data::TZrConditions& AConditions);
    void SelectAll();
    // Null on the first tab; the caller owns the result.
    std::unique_ptr<data::TZrQueryConditionItem> GetTimeConditionItem() const;
    std::string GetReportYearXClause() const;
    std::string GetDateXClause() const;
    std::vector<data::TZrF9ReportPeriod> GetSelectedReportPeriods() const;
    data::TZrSecTimeConditionType TimeConditionType() const;
    bool IsCustomTimeCondition() const { return activeIndex() == 0; }
    std::string ConditionText() const;
    bool IsChinese() const { return FIsChinese; }
    bool IsQuarter = false;
    data::TZrSecTimeConditionTypeSet HideTimeConditionTabs;

    // The confirm and cancel buttons, as a click runs them.
    void actOKExecute();
    void actCancelExecute() { reject(); }
    // A double-click of an entry: it alone of its group is ticked.
    static void CheckOnly(QListWidget* AList, QListWidgetItem* AItem);
    void SetActiveTab(int AIndex);
    void SetYears(int AStart, int AEnd);

    QCheckBox* chkSelectAll;
    QTabWidget* pagTime;
    QListWidget* clTimeConditions;
    QListWidget* clConditions;
    QSpinBox* rzedStartYear;
    QSpinBox* rzedEndYear;
    QCheckBox* Q[4];
    QTreeWidget* RptTree;
    QDateEdit* dtpBegin;
    QDateEdit* dtpEnd;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    int activeIndex() const;
    void initReportYears();
    void buildTree();
    void tickQuarter(int AQuarter, bool AOn);
    void enableAll(bool AOn);
    static void storeChecks(QListWidget* AList);
    void addCondition(QListWidget* AList, data::TZrCondition& ACondition);
    void radioChanged(QListWidget* AList, QListWidgetItem* AItem);

    data::TZrSubject* FSubject;
    QDate FToday;
    bool FIsChinese;
    int FPrevActivePageIndex = 0;
    int FLastIndex = 0;
    bool FLoading = false;
    platform::ThreadAffinity FThread;
};

}  // namespace deepinfo::ui
