#pragma once

// TfrmBC1Frame ("债券综合分析"): one bond's basic data, cash flows and a
// calculation grid, on one tab per bond type (fixed rate, floating rate,
// embedded options), each tab an inner TfrmBC1CalcFrame made the first
// time it shows. The code's bond type picks the tab; the three tabs share
// one comparison whose rows are kept per tab. Floating in its mini form it
// shows only the calculation and grows for its details. Main thread only.

#include <QPointer>
#include <functional>
#include <string>

#include "bond/calc/ui/uZrBCCalculators.h"
#include "bond/calc/ui/ufrmBCBaseFrame.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace bond::calc::ui {

class TfrmBC1Frame;

class TfrmBC1CalcFrame : public TfrmZrBCBaseFrame {
public:
    TfrmBC1CalcFrame(QWidget* AOwner, TZrBCBondType ABondType, std::function<void(TZrBCGrid&)> AOnCalcConfigLoaded,
                     TZrBCFrameEnv AEnv);
    ~TfrmBC1CalcFrame() override;

    // Nothing for the shown code; a new one shows and asks the three grids.
    void SetZelmCode(const std::string& AValue) override;
    TZrBCBondType TabBondType() const { return FBondType; }
    TZrBCGrid& CalcGrid() const;
    TZrBCGrid& InfoGrid() const;
    TZrBCGrid& CashFlowGrid() const;
    bool ShowDetail() const;
    // The three names by the tab's type and the source switch; the basic
    // data and cash flows (and the calculation when asked) configured and
    // queried again.
    void SetGridNames();
    void ReloadGrids(bool ALoadCalc);
    void optSourceClick();
    void pgeInfoChange();
    void btnCalcClick();

    // The code edit's events (the outer frame's, looked up when they fire).
    std::function<TfrmCalcBase::TCodeEditEvent()> CodeEditEnter, CodeEditExit, CodeBtnClick;

    QWidget *pnlRight, *pnCalcTitle, *pnlCalcGrid, *pnlCalcBottom, *pnlShowDetail, *tsBaseInfo, *tsCashFlow;
    QTabWidget* pgeInfo;
    QRadioButton *optSource, *optCustom;
    QLabel *lblCalcTitle, *lblRemark;
    QLineEdit* edtZElmCode;
    QPushButton *btnCalc, *btnSave, *btnTest, *btnDetail;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    const TZrBCBondType FBondType;
    TZrBCFrameEnv FEnv;
    TZrBCGridView *FInfoGrid, *FCashFlowGrid, *FCalcGrid;
};

class TfrmBC1Frame : public TfrmCalcBase {
public:
    explicit TfrmBC1Frame(QWidget* AParent = nullptr, QWidget* ACompareParent = nullptr);
    ~TfrmBC1Frame() override;

    // Stores the code, then OnBQZelmCodeChange.
    void SetZelmCode(const std::string& AValue) override;
    // The type's tab comes forward and shows the frame's code.
    void SetBondType(TZrBCBondType AValue) override;
    void SetFrameType(TZrBCFrameType AValue) override;
    bool OwnsCodeEditOwner(const QObject* AOwner) const override;

    // The inner frame of a tab (null until it first showed) and of the
    // active tab.
    TfrmBC1CalcFrame* Calc(TZrBCBondType AType) const;
    TfrmBC1CalcFrame* ActiveFrame() const;
    void ShowActiveCalc();
    void ShowCalc(TZrBCBondType AType);
    int GetCalcHeight(const TfrmBC1CalcFrame* AFrame) const;
    bool IsAnyDetailShown() const;
    void DetailClick();
    const TZrBCFrameEnv& Env() const { return FEnv; }

    QWidget *pnlClient, *pnlTopSpace, *pnlCompare;
    QTabWidget* grpBondType;
    QWidget *tsFixed, *tsFloating, *tsEmbedded;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* Tab(TZrBCBondType AType) const;
    void FitCompareHeight(TfrmBC1CalcFrame* AFrame);
    void FitFloatHeight(TfrmBC1CalcFrame* AFrame);
    void HideCalcDetail(TfrmBC1CalcFrame* AFrame);
    void ShowCalcInfo(TfrmBC1CalcFrame* AFrame);
    void ExpandCalcDetail(TfrmBC1CalcFrame* AFrame, int AWidth);
    void ExpandFloat();
    void CollapseFloat();

    TZrBCFrameEnv FEnv;
    QPointer<TfrmBC1CalcFrame> FCalcs[3];
};

}  // namespace bond::calc::ui
