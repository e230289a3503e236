#pragma once

// BC4, the outright repo calculator for several collateral bonds: an
// inter-bank outright repo code, a collateral grid filled through the
// collateral dialog, and the profit and loss and the result of the repo
// from the bond service (their requests carry the whole collateral list).
// Main thread only (checked).

#include <QPointer>
#include <functional>
#include <string>

#include "bond/calc/ui/uZrBCCalculators.h"
#include "bond/calc/ui/ufrmBCDetailCalcBase.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

namespace bond::calc::ui {

class TZrBCCodeEdit;
class TfrmBC4BondManager;

class TfrmBC4Frame : public TfrmBCDetailCalcBase {
public:
    explicit TfrmBC4Frame(QWidget* AParent = nullptr, QWidget* ACompareParent = nullptr);
    ~TfrmBC4Frame() override;

    QWidget *pnlInfo, *pnlBaseInfo, *pnlCalc, *pnlCommonTop, *pnlCommonInfo, *pnlInvestLose, *pnlCalcResult,
        *pnlSellBond, *pnlBottom;
    QTabWidget *pgeInfo, *pgeCommonInfo, *pgeInvestLose, *pgeCalcResult, *pgeSellBond;
    QLabel *lblCalcTitle, *lblZelmCode;
    QCheckBox* chkTex;
    zmcombo::TZMComboBox* cbbBuyType;
    TZrBCCodeEdit* edtZelmCode;
    QPushButton *btnAddBond, *btnDeleteBond, *btnCalc, *btnSaveResult;
    QAction *actAddBond, *actEditBond, *actDeleteBond, *actClearBond;
    QMenu* PopupMenu1;

    TZrBCGrid& BaseInfoGrid() const;
    TZrBCGrid& CommonInfoGrid() const;
    TZrBCGrid& CalcResultGrid() const;
    TZrBCGrid& InvestLoseGrid() const;
    TZrBCGrid& AllBondInfoGrid() const;
    // The collateral dialog while it is open; else null.
    TfrmBC4BondManager* BondManager() const { return FBondManager; }
    // How the dialog is shown (modal by default); tests drive it here.
    std::function<int(TfrmBC4BondManager&)> ExecBondManager;
    // The box's code ("OR007.IB" when no tree node has its text).
    std::string RepoCode() const;
    int ContentHeight() const override;

    // A code picked for the dialog's edit lands in the dialog.
    void SetZelmCode(const std::string& AValue) override;
    void SetOnFillRepoSector(TFillRepoSectorEvent AValue) override;
    std::string QuoteAreaCode() const override;
    bool OwnsCodeEditOwner(const QObject* AOwner) const override;
    void CreateCompareFrame() override;

    void QueryGrids();
    void cbbBuyTypeChange();
    void btnCalcClick();
    void actAddBondExecute();
    void actEditBondExecute();
    void actDeleteBondExecute();
    void actClearBondExecute();
    void ShowBondManager(widgets::TZrF9DataGridNode* ANode);
    void AddBondFromManager(TfrmBC4BondManager& ASender);
    void ShowCurrentBondInfo();

private:
    // The tabs' heights for their grids' rows.
    void FitTabs();
    void CalcModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire);

    TZrBCFrameEnv FEnv;
    TZrBCGridView *FBaseInfoGrid = nullptr, *FCommonInfoGrid = nullptr, *FCalcResultGrid = nullptr,
                  *FInvestLoseGrid = nullptr, *FAllBondInfoGrid = nullptr;
    QPointer<TfrmBC4BondManager> FBondManager;
    std::string FBuyType;
};

}  // namespace bond::calc::ui
