#pragma once

// BC6, the inter-bank lending calculator: a lending code from a fixed list,
// the bond service's result for it, and a chart of that code's lending
// rate over the past year. Each code change starts its own history
// request; an answer that arrives after the frame is gone is dropped. Main
// thread only (checked).

#include <string>

#include "bond/calc/ui/uZrBCCalculators.h"
#include "bond/calc/ui/ufrmBCDetailCalcBase.h"
#include "platform/msgwin/WeakRef.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace screener::broker {
class TPelmoResponse;
}
namespace tzmchart {
class TZMChart;
}

namespace bond::calc::ui {

class TfrmBC6Frame : public TfrmBCDetailCalcBase {
public:
    explicit TfrmBC6Frame(QWidget* AParent = nullptr, QWidget* ACompareParent = nullptr);
    ~TfrmBC6Frame() override;

    QWidget *pnlMain, *pnlClient, *pnlResult, *pnInvestmentPL, *pnlCalcBottom, *pnlCalcButton;
    QLabel* lblZelmCode;
    QComboBox* cbbZelmCode;
    tzmchart::TZMChart* ZMChart1;
    QPushButton* btnSaveResult;

    TZrBCGrid& ResultGrid() const;
    int ContentHeight() const override;

    // Selects the code in the list (the first item when it is not listed)
    // and takes it as the lending code.
    void SetZelmCode(const std::string& AValue) override;
    std::string QuoteAreaCode() const override;
    void FillCompareNode(TZrBCGrid& ASender, widgets::TZrF9DataGridNode* ANode) override;

    // The list's code, when it is not the frame's: history, result, quote area.
    void cbbZelmCodeChange();
    // Draws an answer of the history; one without "Date" or "Value", or
    // whose columns are not its names', leaves the chart.
    void ShowRateHistory(const TStringList& AColumns, const screener::broker::TPelmoResponse* AResponse);

private:
    void QueryRateHistory(const std::string& ACode);
    void AddRateSeries();

    TZrBCFrameEnv FEnv;
    TZrBCGridView* FResultGrid = nullptr;
    // Last: the history answers find the frame through it, and it goes first.
    platform::WeakFactory<TfrmBC6Frame> FWeak{this};
};

}  // namespace bond::calc::ui
