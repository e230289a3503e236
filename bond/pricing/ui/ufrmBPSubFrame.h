#pragma once

// One bond of one kind priced by the bond service: its basic data, cash
// flows, the curve matched to them (rates, and volatilities for the tree
// models), the standard-term curve, the model price, the spread against a
// reference bond, the analysis indicators, and for option bonds the trial
// calculation between dirty price and OAS and the exercise calendar. Each
// answer shows in a query frame of the result area it belongs to. The user
// may edit the matched curve, shift the fixed-rate curve by basis points,
// go back to the delivered values, and write every grid into a workbook.
// Pricing waits for the matched curve (and the forward-rate model for its
// cash flows) as a continuation: it runs when those queries end, or once
// the wait's time on the frame's clock is up.
// Main thread only.

#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bond/analytics/ui/uZrCBAEnv.h"
#include "bond/base/ui/ufrmB1BaseFrame.h"
#include "bond/pricing/uZrBPRules.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace bond::analytics::ui {
class TfrmQMAYCTree;
}
namespace bond::base::ui {
class TZrB1Grid;
}

namespace bond::pricing::ui {

class TfrmBPQueryFrame;

// How long pricing waits for the matched curve before it prices with the
// parameters at hand (ms), and how often the wait looks at the clock.
inline constexpr int kBPCurveWaitMs = 5050;
inline constexpr int kBPCurveWaitPollMs = 50;

class TfrmBPSubFrame : public base::ui::TfrmB1BaseFrame {
public:
    using TEditEvent = std::function<void(QLineEdit& AEdit)>;

    TfrmBPSubFrame(analytics::ui::TCBAEnv AEnv, QWidget* AParent);
    ~TfrmBPSubFrame() override;

    // The kind's layout and defaults, the curve picker, then the full load.
    void Init(TZrBPType AKind);
    bool Initialised() const { return Finit; }
    TZrBPType Kind() const { return FFrameType; }
    TBPModel Model() const;
    std::string BPNameText() const { return BPName(FFrameType); }
    std::string BDTNameText() const { return BDTName(Model()); }

    const std::string& ActiveZelmCode() const { return FActiveZelmCode; }
    const std::string& ActiveZelmCode2() const { return FActiveZelmCode2; }
    // A code the data cache knows becomes the bond priced (full load) or the
    // reference bond (spread query); another one is ignored.
    void SetActiveZelmCode(const std::string& AValue);
    void SetActiveZelmCode2(const std::string& AValue);
    // The reference edit got a code from the bond selector.
    void SetMYZelmcode(QLineEdit* AEdit, const std::string& AValue);

    // The requests.
    void FullLoad();
    void QueryCashFlow();
    void QueryCashCurve();
    void QueryStandardCurve();
    void QueryBasicInfo();
    void QueryCalendar();
    void QuerySpread();
    // Prices once the matched curve is in (or the wait is over).
    void QueryDataByParams();
    bool PricingPending() const { return FPricePending; }

    // The form's handlers.
    void btnCalc1Click();
    void RzBitBtn1Click();  // "全部重置"
    void RzBitBtn2Click();  // "导出到Excel"
    void RzBitBtn3Click();  // "算法说明"
    void edtNumExit();
    void btnCalcClick();
    // Enter in a trial edit (edtPrice, edtOAS).
    void TrialEnter(QLineEdit* AEdit);
    void rdModulesClick(int AIndex);
    void rdArithmeticClick(int AIndex);
    void edtYCNameButtonClick();

    // The workbook of every result grid into AFile; false with the writer's
    // message in AError, and no file, when it could not be written.
    bool WriteWorkbook(const std::filesystem::path& AFile, std::string& AError);

    // The query frame of a panel for the current model; null before its
    // first query.
    TfrmBPQueryFrame* QueryFrameOf(QWidget* APanel) const;
    base::ui::TZrB1Grid* GridOf(QWidget* APanel) const;
    base::ui::TZrB1Grid* CurveGrid() const { return GridOf(PnlBPCashCurveData); }
    base::ui::TZrB1Grid* CashFlowGrid() const { return GridOf(pnlBPCashFlow); }
    const TBPParams& ParamsValues() const { return FParamsValues; }
    const TBPDelivered& Delivered() const { return FDelivered; }
    analytics::ui::TfrmQMAYCTree* YCTree() const { return FYCTree; }

    void SetOnZelmCodeBtnClick(TEditEvent AValue) { FOnZelmCodeBtnClick = std::move(AValue); }
    void SetOnZelmCode2BtnClick(TEditEvent AValue) { FOnZelmCode2BtnClick = std::move(AValue); }
    void SetOnSmartInputEnter(TEditEvent AValue) { FOnSmartInputEnter = std::move(AValue); }
    void SetOnSmartInputLeave(TEditEvent AValue) { FOnSmartInputLeave = std::move(AValue); }
    // Asks which curve to price against (the picker, modally); tests answer.
    std::function<bool(analytics::ui::TfrmQMAYCTree& APicker)> PickCurve;
    void UpdateControlLanguage() override;

    QWidget *pnlTop, *pnlModel, *pnlLeft, *pnlRight;
    QLineEdit *edtZelmCode, *edtZelmCode2, *edtNum, *edtYCName, *edtPrice, *edtOAS, *edtWaveRate;
    QToolButton *btnZelmCode, *btnZelmCode2, *btnYCName;
    QLabel *lblBondType, *lblInterest, *lblRemains, *lblExchange, *lblContent;
    QLabel *lblBondTypeValue, *lblInterestValue, *lblRemainsValue, *lblExchangeValue, *lblContentValue;
    QLabel *lbArithmetic, *labNum, *Labpps, *LabRateDifference, *labBP, *lblWaveRate;
    QWidget *rdModules, *rdArithmetic;
    QButtonGroup *FModulesGroup, *FArithmeticGroup;
    QPushButton *btnCalc1, *RzBitBtn1, *RzBitBtn2, *RzBitBtn3, *btnCalc;
    QWidget *PnlBondBaseInfo, *pnlRateDifference, *PnlEdtPrice, *PnlEdtOAS;
    QWidget *pnlBPCashFlow, *PnlBPCashCurveData, *PnlStandardCurveData, *PnlFixPrice, *PnlGuideLine, *pnlCalendar;
    QWidget *PnlTestCalculate, *PnlPCalendar, *RzPanel11;
    QTabWidget *pgeCurve, *pgePrice, *pgeSpread, *pgeGuide, *pgeTrial, *pgeCalendar;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Shows the command's answer in the panel's query frame (made on first
    // use); AOnFinish runs when the query ends. Null when nothing is asked.
    TfrmBPQueryFrame* ShowQuery(QWidget* APanel, const std::string& ACommand, std::function<void()> AOnFinish);
    void SetModelItems(const std::vector<std::string>& AItems, int AColumns);
    void KindLayout();
    void ResetCurvePicker();
    void LayoutLabels(bool AShowValues);
    void ShowCode(QLineEdit* AEdit, const std::string& ACode);
    bool KnownCode(const std::string& ACode) const;
    void ModelChange();
    void CollectParams();
    void Price();
    // End events.
    void CashFlowsIn();
    void CurveLoaded();
    void Priced();
    void GetBasicsInfo();
    void GetRateDifference();
    void TrialResult();
    void CurveDecoded(bool AHasRows);
    void WaitTick();
    void PendingPrice();
    // A box; false when the frame went while it was up.
    bool Message(const std::string& AText);
    void CodeEditEnter(QLineEdit* AEdit);
    void CodeEditExit(QLineEdit* AEdit);
    void NumericEnter(QLineEdit* AEdit);

    analytics::ui::TCBAEnv FEnv;
    TZrBPType FFrameType = TZrBPType::BP1;
    std::uint8_t FBPIndex = 0;
    std::string FActiveZelmCode, FActiveZelmCode2;
    TBPParams FParamsValues;
    TBPDelivered FDelivered;
    QPointer<QLineEdit> FFocusedEdit;
    std::string FFocusedEditText;
    bool Finit = false;
    int FPrerdModulesIndex = 0, FPrerdArithmeticIndex = 0;
    QPointer<QWidget> FCalcOASPnl;
    // Pricing asked for while the matched curve is still out: runs when it
    // comes, or at FPriceDeadline on the frame's clock.
    bool FPricePending = false;
    std::int64_t FPriceDeadline = 0;
    bool FAwaitFlows = false;
    QTimer* FWaitTimer;
    analytics::ui::TfrmQMAYCTree* FYCTree;
    TEditEvent FOnZelmCodeBtnClick, FOnZelmCode2BtnClick, FOnSmartInputEnter, FOnSmartInputLeave;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::pricing::ui
