#pragma once

// BC5, the pledge-style repo calculator: the pledged bond's data, the trade
// settings (with the repo's year-day basis) and the investment profit and
// loss, all from the bond service; results kept side by side in the
// comparison area. Main thread only (checked).

#include <string>

#include "bond/calc/ui/uZrBCCalculators.h"
#include "bond/calc/ui/ufrmBCDetailCalcBase.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace bond::calc::ui {

class TZrBCCodeEdit;

class TfrmBC5Frame : public TfrmBCDetailCalcBase {
public:
    explicit TfrmBC5Frame(QWidget* AParent = nullptr, QWidget* ACompareParent = nullptr);
    ~TfrmBC5Frame() override;

    QWidget *pnlInfo, *pnlBaseInfo, *pnlMain, *pnlClient, *pnlTradeSetting, *pnInvestmentPL, *pnlCalcBottom,
        *pnlCalcButton;
    QTabWidget* pgeInfo;
    QLabel *lblZelmCode, *lblCalcTitle;
    TZrBCCodeEdit* edtZelmCode;
    zmcombo::TZMComboBox* cbbBuyType;
    QCheckBox* chkTex;
    QPushButton *btnCalc, *btnSaveResult;

    TZrBCGrid& BaseInfoGrid() const;
    TZrBCGrid& TradeSettingGrid() const;
    TZrBCGrid& InvestmentPLGrid() const;
    // The box's code ("R007.IB" when no tree node has its text).
    std::string RepoCode() const;
    int ContentHeight() const override;

    void SetZelmCode(const std::string& AValue) override;
    void SetOnFillRepoSector(TFillRepoSectorEvent AValue) override;
    std::string QuoteAreaCode() const override;
    void CreateCompareFrame() override;
    void FillCompareNode(TZrBCGrid& ASender, widgets::TZrF9DataGridNode* ANode) override;

    void QueryGrids();
    void cbbBuyTypeChange();
    void btnCalcClick();

private:
    TZrBCFrameEnv FEnv;
    TZrBCGridView *FBaseInfoGrid = nullptr, *FTradeSettingGrid = nullptr, *FInvestmentPLGrid = nullptr;
    std::string FBuyType;
};

}  // namespace bond::calc::ui
