#pragma once

// The tab "可转债定价": one convertible's terms and the model parameters
// the bond service proposes, which the user may override, and the prices
// the service computes under the Zheng Lin and the Black-Scholes models.
// Every exchange goes through configured grids on the convertible bonds'
// workers; only the bond's code and parsed numbers go into a command.
// Main thread only.

#include <array>
#include <functional>
#include <string>

#include "bond/analytics/ui/uZrCBAEnv.h"
#include "bond/base/ui/ufrmB1BaseFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bond::base::ui {
class TZrB1Grid;
class TZrB1GridView;
}  // namespace bond::base::ui

namespace bond::analytics::ui {

class TfrmCBACompare;

class TfrmCBAPriceFrame : public base::ui::TfrmB1BaseFrame {
public:
    TfrmCBAPriceFrame(TCBAEnv AEnv, QWidget* AParent);
    ~TfrmCBAPriceFrame() override;

    // The five configurations: the condition grid chained to the terms, the
    // parameter grid to the parameters, the summary grid to its two rows.
    void InitGrid();
    void SetOnSmartInputEnter(std::function<void(QLineEdit&)> AValue) { FOnSmartInput = std::move(AValue); }
    void SetOnSmartInputLeave(std::function<void(QLineEdit&)> AValue) { FOnSmartInputLeave = std::move(AValue); }

    void QueryCondition();
    void QueryParameters();
    void btnCountingClick();
    void btnShowDetailClick();
    void btnCalcRemarkClick();
    void edtCodeEnter();
    void edtCodeExit();
    void edtCodeChange();
    void ParamEditEnter(QLineEdit& AEdit);
    void ParamEditChange(QLineEdit& AEdit);
    void ParamEditExit(QLineEdit& AEdit);
    void ComboChange(QComboBox& ACombo);
    void ModelSwitch(bool ABlackScholes);

    static bool IsRed(const QLineEdit& AEdit);
    static int Tag(const QLineEdit& AEdit);
    const std::string& PriceZelmCode() const { return FPriceZelmCode; }
    TfrmCBACompare* CompareFrame() const { return FCompareFrame; }

    QLineEdit *edtCode, *edtName, *edtRemainYear, *edtConversionPrice, *edtPutClauses, *edtStockPrice, *edtCallClauses,
        *edtVolatility, *edtFiskFree, *edtDiscountRate;
    std::array<QLineEdit*, 6> edtCp{};
    QComboBox *cmbVolatility, *cmbFiskFree, *cmbDiscountRate;
    QWidget *pnlPureBond, *PnlPrice, *PnlSigma, *pnlGrid;
    QLabel *lbResultProgress, *lbSigmaProgress;
    QRadioButton *chkZL, *chkBS;
    QPushButton *btnCounting, *btnShowDetail, *btnCalcRemark;
    base::ui::TZrB1GridView *FConditionGrid, *FCmbGrid, *FResultGrid, *FSigmaGrid, *FResultShowGrid;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QLineEdit* NewEdit(QWidget* AParent, const char* AName, bool AReadOnly);
    base::ui::TZrB1GridView* NewGrid(QWidget* AParent, const char* AName, const char* AConfig);
    void Query(base::ui::TZrB1GridView& AGrid, std::function<void()> ADone);
    void FillTerms();
    void FillParameters();
    void AddModelRows();
    // A proposal into a parameter edit, unless the user's own value stands.
    void Propose(QLineEdit& AEdit, const std::string& AValue);
    void TakeCode(const std::string& AText);
    // The check before a calculation; false after its message.
    bool CheckInputs();
    // An error box; false when the frame went while it was up.
    bool Warn(const char* AChinese, const char* AEnglish);
    void SetRed(QLineEdit& AEdit, bool ARed);
    void SetTag(QLineEdit& AEdit, int ATag);
    bool InBondList(const std::string& ACode) const;
    std::string CellOf(base::ui::TZrB1GridView& AGrid, const char* AColumn) const;

    TCBAEnv FEnv;
    std::string FPriceZelmCode;
    bool IsCodeChanged = false;
    TfrmCBACompare* FCompareFrame;
    std::function<void(QLineEdit&)> FOnSmartInput, FOnSmartInputLeave;
    std::array<QLineEdit*, 5> FParamEdits{};
    platform::ThreadAffinity FThread;
};

}  // namespace bond::analytics::ui
