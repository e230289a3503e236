#pragma once

// The inter-bank history forms: the daily trades of a date range
// ("历史行情查询"), the single trades ("历史日内行情") and the bilateral
// quotes institutions posted ("历史报价查询"). Filters as the quote forms',
// a date range; nothing is fetched before "提取数据", nothing refreshes by
// itself. Make them with Create. Main thread only.

#include <functional>

#include "bond/quotes/ui/ufrmBQBestQuoteForm.h"

class QCheckBox;
class QDateEdit;
class QToolButton;

namespace bond::quotes::ui {

class TfrmBQHisHQForm : public TfrmBQBaseWorkForm {
public:
    void InitComBox();
    virtual void QueryMainGrid();
    void ckRateFunctionsClick();
    void btnMoreSelClick();
    TZrBQGridView* MainGrid() const { return FMainGrid; }

    QLineEdit* edtBondCode;
    QComboBox* cbInterestType;
    QDateEdit* dtpFrom;
    QDateEdit* dtpTo;
    QCheckBox* ckRateFunctions;
    QToolButton* tbHisHQQuery;
    QToolButton* tbHisHQExportExcel;
    QPushButton* btnMoreSel;
    zmcombo::TZMComboBox* cbBondType = nullptr;
    zmcombo::TZMComboBox* FCKRating = nullptr;
    zmcombo::TZMComboBox* FCKZTRating = nullptr;
    TBQFilterCondition FFilterCondition;
    std::function<bool(TBQFilterCondition& ACondition)> RunFilterDialog;
    // The date pickers' focus: the frame's smart-input switches.
    std::function<void()> FEditEnter, FEditExit;

protected:
    friend class TfrmBQBaseWorkForm;
    TfrmBQHisHQForm(TBQFormEnv AEnv, QWidget* AParent);
    void AfterConstruction() override;
    virtual void AddOptionColumns();
    virtual void BuildColumns();
    TBQHistoryFilter HistoryFilter();
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

    TZrBQGridView* FMainGrid = nullptr;
    QWidget* pnlWorkSpace;
    QWidget* pnlBondKind;
    QWidget* pnlRating;
    QWidget* pnlZTRating;
};

class TfrmBQHisDealForm : public TfrmBQHisHQForm {
public:
    void QueryMainGrid() override;

protected:
    friend class TfrmBQBaseWorkForm;
    using TfrmBQHisHQForm::TfrmBQHisHQForm;
    void BuildColumns() override;
};

class TfrmBQHisQuoteForm : public TfrmBQBestQuoteForm {
public:
    std::string GetMainGridCMD() override;
    void QueryOrgs();
    QComboBox* cbOrg;
    QDateEdit* dtpFrom;
    QDateEdit* dtpTo;
    QToolButton* tbHisHQQuery;
    QToolButton* tbHisHQExportExcel;

protected:
    friend class TfrmBQBaseWorkForm;
    TfrmBQHisQuoteForm(TBQFormEnv AEnv, QWidget* AParent);
    void AfterConstruction() override;
    void QueryDetailGrid(const std::string&) override {}
};

}  // namespace bond::quotes::ui
