#pragma once

// TfrmBCMainFrame: the calculator page's one frame. It holds the six
// calculators, each made on first use and docked in its own tab or moved
// into its mini form (TfrmBCMini, a stay-on-top tool window), hands the
// page's handlers to every calculator and gives a picked code to the
// calculator whose code edit it was typed into. Main thread only.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "bond/calc/ui/ufrmBCBaseFrame.h"

class QTabWidget;

namespace bond::calc::ui {

// A floating calculator's window, owned by the main frame (no Qt parent).
// Closing it hides it (the main frame docks the calculator); the page's
// code-picked message posted to it goes on to the page.
class TfrmBCMini : public QWidget {
public:
    explicit TfrmBCMini(QWidget* AMainFrame);
    QPointer<QWidget> MainFrame;
    std::function<void(TfrmBCMini&)> OnClose;
    std::function<void(QWidget*)> OnDeactivate;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
};

class TfrmBCMainFrame : public TfrmZrBCBaseFrame {
public:
    explicit TfrmBCMainFrame(QWidget* AParent = nullptr);
    ~TfrmBCMainFrame() override;

    // Calculator AIndex docked or floating, made when needed; a code given
    // goes to it.
    void ShowBC(bool AFloating, int AIndex, const std::string& AZelmCode);
    // The calculator that owns a code edit of that owner takes the code.
    void SetFrameZelmCode(const QObject* AOwner, const std::string& AZelmCode);
    // Slots 1 to 6; null outside or until made.
    TfrmCalcBase* GetFrame(int AIndex) const;
    TfrmBCMini* GetMiniForm(int AIndex) const;
    int IndexOf(const QObject* AFrame) const;
    // Moves a calculator into its mini form (also its "切换窗口模式").
    void ShowMini(TfrmCalcBase& AFrame);
    void MiniFormClose(TfrmBCMini& AForm);
    void SetCalculatorCode(int AIndex, const std::string& AZelmCode);

    // The page's handlers, passed on to every calculator (the code change
    // and the bond type to BC1 only).
    using TCreateBQFrameEvent = std::function<QWidget*(TfrmCalcBase&, QWidget* AOwner)>;
    using TBQCodeEvent = std::function<void(TfrmCalcBase&, const std::string&)>;
    using TReadTaxEvent = decltype(TfrmCalcBase::OnReadTax);
    void SetOnZelmCodeBtnClick(TfrmCalcBase::TCodeEditEvent AValue);
    void SetOnCreateBQFrame(TCreateBQFrameEvent AValue);
    void SetOnZelmCodeEditEnter(TfrmCalcBase::TCodeEditEvent AValue);
    void SetOnZelmCodeEditExit(TfrmCalcBase::TCodeEditEvent AValue);
    void SetOnBQZelmCodeChange(TBQCodeEvent AValue);
    void SetOnEditEnter(std::function<void(QWidget*)> AValue);
    void SetOnEditExit(std::function<void(QWidget*)> AValue);
    void SetOnReadTax(TReadTaxEvent AValue);
    void SetOnFillRepoSector(TfrmCalcBase::TFillRepoSectorEvent AValue);
    void SetOnZelmCodeChanged(std::function<void(TfrmZrBCBaseFrame&, const std::string&)> AValue);
    void SetBondType(TZrBCBondType AValue) override;
    std::function<void(TfrmCalcBase&)> OnShowMini;

    QWidget* pnCalc;
    QTabWidget* pcContainer;
    std::array<QWidget*, 6> tsBC{};
    QWidget* tsBlock;

private:
    void CreateCalculator(bool AFloating, int AIndex, const std::string& AZelmCode);
    void GiveBQZelmCodeChange(TfrmCalcBase& AFrame);
    TfrmBCMini* CreateMiniForm(const std::string& ACaption);
    void Dock(int AIndex);

    std::array<QPointer<TfrmCalcBase>, 6> FFrameList{};
    std::array<QPointer<TfrmBCMini>, 6> FMiniFormList{};
    TfrmCalcBase::TCodeEditEvent FOnZelmCodeBtnClick, FOnZelmCodeEditEnter, FOnZelmCodeEditExit;
    TCreateBQFrameEvent FOnCreateBQFrame;
    TBQCodeEvent FOnBQZelmCodeChange;
    std::function<void(QWidget*)> FOnEditExit, FOnEditEnter;
    TReadTaxEvent FOnReadTax;
    TfrmCalcBase::TFillRepoSectorEvent FOnFillRepoSector;
};

}  // namespace bond::calc::ui
