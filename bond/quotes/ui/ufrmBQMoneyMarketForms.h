#pragma once

// The money market's forms. TfrmBQMMTodayForm: today's trading of the repo
// and lending tenors, one row per tenor code on top (refreshed every minute
// in trading hours while its frame runs its timer) and, for the selected
// row, the intraday ticks, today's row or the last month below. Its kinds:
// pledge-style repo (today's rows or every tick on top), buyout repo (the
// same) and inter-bank lending. TfrmBQMMHistoryForm: the history of a date
// range, fetched on "提取数据" only. Make them with Create. Main thread only.

#include <vector>

#include "bond/quotes/uZrBQMoneyMarket.h"
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"

class QComboBox;
class QDateEdit;
class QTabWidget;
class QToolButton;

namespace bond::quotes::ui {

class TfrmBQMMTodayForm : public TfrmBQBaseWorkForm {
public:
    TBQMMKind Kind() const { return FKind; }
    void QueryMainGrid();
    // The active lower tab's request for the code.
    void QueryChildGrid(const std::string& ACode);
    void SetTimerState(bool AEnabled);
    void pcChildChange();
    // The minute tick: a query in trading hours only.
    void tmMainTimer();

    QTabWidget* pcChild;
    QTimer* tmMain;
    TZrBQGridView* FMainGrid = nullptr;
    TZrBQGridView* FChildGrid = nullptr;
    TZrBQGridView* FHisHQGrid = nullptr;
    TZrBQGridView* FDetailGrid = nullptr;       // buyout and lending
    TZrBQGridView* FLastMonthHQGrid = nullptr;  // buyout and lending
    // Every grid of the form.
    std::vector<TZrBQGridView*> Grids() const { return FGrids; }

protected:
    friend class TfrmBQBaseWorkForm;
    TfrmBQMMTodayForm(TBQFormEnv AEnv, QWidget* AParent, TBQMMKind AKind);
    void AfterConstruction() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void MainGridRowChange(TZrF9DataGridNode* ANode);
    // The grid on each lower tab, by the tab's index.
    std::vector<TZrBQGridView*> FPageGrids;
    TBQMMKind FKind;
    bool FShown = false;
};

// Today's forms by their kind, made with TfrmBQBaseWorkForm::Create.
template <TBQMMKind K>
class TfrmBQMMToday : public TfrmBQMMTodayForm {
protected:
    friend class TfrmBQBaseWorkForm;
    TfrmBQMMToday(TBQFormEnv AEnv, QWidget* AParent) : TfrmBQMMTodayForm(std::move(AEnv), AParent, K) {}
};

class TfrmBQMMHistoryForm : public TfrmBQBaseWorkForm {
public:
    TBQMMHistoryKind Kind() const { return FKind; }
    // "提取数据": the form's request for the dates and the list.
    void QueryMainGrid();
    // The leg forms' quote type changed: the columns for it, no fetch.
    void cbCodeChange();
    TZrBQGridView* Grid() const { return FGrid; }
    // Draws prices coloured by their change (the daily histories).
    void SetGridCellReDrawType(int AValue);

    QToolButton* tbQuery;
    QToolButton* tbExportExcel;
    QComboBox* cbCode;
    QDateEdit* dtpFrom;
    QDateEdit* dtpTo;

protected:
    friend class TfrmBQBaseWorkForm;
    TfrmBQMMHistoryForm(TBQFormEnv AEnv, QWidget* AParent, TBQMMHistoryKind AKind);
    void AfterConstruction() override;

private:
    TZrBQGridView* FGrid = nullptr;
    QWidget* pnlGrid;
    TBQMMHistoryKind FKind;
};

template <TBQMMHistoryKind K>
class TfrmBQMMHistory : public TfrmBQMMHistoryForm {
protected:
    friend class TfrmBQBaseWorkForm;
    TfrmBQMMHistory(TBQFormEnv AEnv, QWidget* AParent) : TfrmBQMMHistoryForm(std::move(AEnv), AParent, K) {}
};

}  // namespace bond::quotes::ui
