#pragma once

// The extended filter dialog "更多筛选": remaining and issue terms in years
// or days, the issue dates, the duration and a run of trading days. It
// edits a copy of the form's condition. Main thread only.

#include <QDialog>
#include <string>
#include "platform/thread/ThreadAffinity.h"

#include "bond/quotes/uZrBQFilter.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace bond::quotes::ui {

class TfrmBQFilter : public QDialog {
public:
    TfrmBQFilter(QWidget* AParent, std::string ATodayYmd);

    // Shows the dialog for a condition; true (and the new one) on OK.
    static bool Execute(QWidget* AParent, TBQFilterCondition& ACondition, const std::string& ATodayYmd);

    void InitMaxTradeDayCount(int AMaxDayCount);
    void SetFilterCondition(const TBQFilterCondition& ACondition);
    const TBQFilterCondition& FilterCondition() const { return FFilterCondition; }
    void Button1Click();
    void CancelFilterButtonClick();

    QLineEdit *MinRemainTermEdit, *MaxRemainTermEdit, *MinIssueTermEdit, *MaxIssueTermEdit;
    QLineEdit *MinDurationEdit, *MaxDurationEdit;
    QComboBox *RemainTermUnitComboBox, *IssueTermUnitComboBox, *TradeDayCountComboBox, *ComboBox1;
    QDateEdit *MinIssueDateTimePicker, *MaxIssueDateTimePicker;
    QPushButton *Button1, *Button2, *CancelFilterButton;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void setDate(QDateEdit* AEdit, const std::string& AYmd);
    const std::string FToday;
    platform::ThreadAffinity FThread;
    TBQFilterCondition FFilterCondition;
};

}  // namespace bond::quotes::ui
