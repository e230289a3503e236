#pragma once

// TfrmReportConfig ("设置指标"): the column chooser's window over its model,
// the columns to add on the left and the shown ones on the right in display
// order. The rules live in TReportConfigModel; this window shows them.

#include "quotes/reports/ReportConfigModel.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace quotes::reports {

class TfrmReportConfig : public QDialog {
public:
    // The model is the caller's and outlives the window.
    explicit TfrmReportConfig(TReportConfigModel& AModel, QWidget* AOwner = nullptr);

    QLabel* lblIndexTitle = nullptr;
    QLabel* lblSelIndex = nullptr;
    QLabel* lbl1 = nullptr;
    QListWidget* lsbIndex = nullptr;
    QListWidget* lsbSelIndex = nullptr;
    QPushButton* rzbitbtnSelAll = nullptr;
    QPushButton* rzbitbtnSel = nullptr;
    QPushButton* rzbitbtnDelAll = nullptr;
    QPushButton* rzbitbtnDel = nullptr;
    QPushButton* rzbitbtnUp = nullptr;
    QPushButton* rzbitbtnDown = nullptr;
    QPushButton* rzbitbtnOk = nullptr;
    QPushButton* rzbitbtnCancel = nullptr;
    QPushButton* btnResumeDefIndex = nullptr;

    // Shows the lists as the model holds them.
    void Refresh();

private:
    // The lists' selections into the model, then the step, then the lists.
    template <class F>
    void Step(F f);

    TReportConfigModel& FModel;
};

}  // namespace quotes::reports

// Makes the chooser the report widgets show (the process's report services).
void registerStartupQuoteReportsUi();
