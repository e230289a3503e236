#pragma once

// BC3, the outright repo calculator for one collateral bond: from two of
// the first-leg price, the maturity price and the repo rate the bond
// service works out the third. The frame holds four grids (collateral
// data, reverse side, main inputs, result) and adds the repo code, the
// mode, the repo term and the tax texts to their requests. Main thread
// only (checked).

#include <string>
#include <vector>

#include "bond/calc/ui/uZrBCCalculators.h"
#include "bond/calc/ui/ufrmBCDetailCalcBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bond::calc::ui {

class TZrBCCodeEdit;

class TfrmBC3Frame : public TfrmBCDetailCalcBase {
public:
    explicit TfrmBC3Frame(QWidget* AParent = nullptr, QWidget* ACompareParent = nullptr);
    ~TfrmBC3Frame() override;

    QWidget *pnlTop, *pnlCalc, *pnlMainRepo, *pnlCalcButton, *pnlCalcClient, *pnlCalcGrid, *pnlSellRepo, *pnlSellTop,
        *pnlBottom, *pnlRight, *pnlInfo, *pnlTopInfo;
    QLabel *lblZelmCode, *lblCalcTitle, *lblCalcType, *lblRepo, *lblUsedDays, *lblCalcTypeInfo, *lblSellRepo,
        *lblCommand;
    TZrBCCodeEdit* edtZelmCode;
    zmcombo::TZMComboBox* cbbBuyType;
    QComboBox* cbbCalcType;
    QCheckBox *chkTex, *chkSellRepo;
    QLineEdit *edtRepoTerm, *edtCashDays;
    QPushButton *btnSaveResult, *btnCalc;
    QGroupBox* grpInfo;

    TZrBCGrid& InfoGrid() const;
    TZrBCGrid& SellGrid() const;
    TZrBCGrid& MainGrid() const;
    TZrBCGrid& CalcGrid() const;
    QWidget* tsInfo() const { return FtsInfo; }
    // The drop-down's code ("OR007.IB" until a tree node matches its text).
    std::string RepoCode() const;

    void SetZelmCode(const std::string& AValue) override;
    void SetOnFillRepoSector(TFillRepoSectorEvent AValue) override;
    // Stores the handler and shows the repo contract in the quote area at once.
    std::string QuoteAreaCode() const override;
    void CreateCompareFrame() override;
    void FillCompareNode(TZrBCGrid& ASender, widgets::TZrF9DataGridNode* ANode) override;

    void QueryAll();
    void cbbBuyTypeChange();
    void cbbCalcTypeChange();
    void chkTexClick();
    void btnCalcClick();
    int GetCalcHeight() const;
    int ContentHeight() const override { return GetCalcHeight(); }

protected:
    int CalcPartHeight() const override;

private:
    void MainModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire);
    void CalcModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire);
    void SellModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire);
    void MainDecodeData(const TStringList& AColumns, screener::broker::TPelmoResponse& AResponse);
    // The main grid's choice of column ACol.
    std::vector<TZrBCGridCellInfo*> MainChoice(int ACol) const;

    TZrBCFrameEnv FEnv;
    TZrBCGridView *FInfoGrid = nullptr, *FSellGrid = nullptr, *FMainGrid = nullptr, *FCalcGrid = nullptr;
    QPointer<QWidget> FtsInfo;
    std::string FBuyType;
};

}  // namespace bond::calc::ui
