#pragma once

// TfrmBC2Frame ("持有期收益分析"): buying a bond, holding it and selling it.
// Five grids (basic data, trade setting, holding P&L, holding yield, cash
// flows) ask the bond service for the figures; the frame adds the face
// amount, the funding cost, the calculation mode, the tax texts and the
// nested holding-yield request to their requests, keeps the radio choices
// of each mode, and lays itself out docked or in its mini form. "计算" while
// the trade setting or the holding yield is still being asked for waits
// for that request to end without a nested event loop. Main thread only.

#include <string>
#include <vector>

#include "bond/calc/ui/uZrBCCalculators.h"
#include "bond/calc/ui/ufrmBCBaseFrame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace bond::base::ui {
class TZrB1NumberEdit;
}
class QTimer;

namespace bond::calc::ui {

class TfrmBC2Frame : public TfrmCalcBase {
public:
    explicit TfrmBC2Frame(QWidget* AParent = nullptr, QWidget* ACompareParent = nullptr);
    ~TfrmBC2Frame() override;

    // Stores the code; a code shows in the edit, resets the mode and asks
    // every grid again, then OnBQZelmCodeChange.
    void SetZelmCode(const std::string& AValue) override;
    // Floating needs a form as parent, else it docks.
    void SetFrameType(TZrBCFrameType AValue) override;
    void FillCompareNode(TZrBCGrid& ASender, widgets::TZrF9DataGridNode* ANode) override;

    void QueryAll();
    void btnCalcClick();
    void cbbCalcTypeChange();
    void btnDetailClick();
    void pnlCalcResize();
    // The answer's face amount and funding cost into their edits.
    void TradeSettingDecodeData(const TStringList& AColumns, screener::broker::TPelmoResponse& AResponse);
    int CalcMode() const;
    bool ShowDetail() const;
    int GetCalcHeight() const;
    // A "计算" waits for the running trade-setting or holding-yield request.
    bool CalcPending() const { return FCalcPending; }

    TZrBCGrid& BaseInfoGrid() const;
    TZrBCGrid& HoldingPLGrid() const;
    TZrBCGrid& HoldingYieldGrid() const;
    TZrBCGrid& TradeSettingGrid() const;
    TZrBCGrid& CashFlowGrid() const;
    const TZrBCFrameEnv& Env() const { return FEnv; }

    QWidget *pnlTop, *pnlCalc, *pnlMain, *pnlRight, *pnlDetail, *pnlCompare, *pnlTradeOption, *pnlCalcButton;
    QLabel *lblZelmCode, *lblCalcType, *lblVolume, *lblCapitalCost;
    QLineEdit* edtZelmCode;
    base::ui::TZrB1NumberEdit *edtTradeVolume, *edtCapitalCost;
    QComboBox* cbbCalcType;
    QCheckBox* chkTex;
    QTabWidget *pgeHoldingPL, *pgeCachFlow, *pgeBaseInfo, *pgeTradeSetting, *pgeHoldingYield;
    QPushButton *btnCalc, *btnSaveResult, *btnDetail;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool RequestRunning() const;
    void RunCalc();
    std::string ReadTax();
    void TradeSettingModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire);
    void ResultModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire);
    void HoldingYieldModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire);
    std::string Required(TZrBCGrid& AGrid, bool ARequire);
    // The trade settings' choice of column ACol.
    std::vector<TZrBCGridCellInfo*> TradeChoice(int ACol) const;
    void HoldingPLConfigLoaded();
    void ExpandFloat();
    void CollapseFloat();

    TZrBCFrameEnv FEnv;
    TZrBCGridView *FBaseInfoGrid, *FHoldingPLGrid, *FHoldingYieldGrid, *FTradeSettingGrid, *FCashFlowGrid;
    QTimer* FCalcWait;
    bool FCalcPending = false;
};

}  // namespace bond::calc::ui
