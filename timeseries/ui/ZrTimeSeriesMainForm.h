#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrFormCommands.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QToolBar;
class QToolButton;
class IZrSecurity;

// The time-series page in a master page: the frame under the page's tool
// bar, connected to the host's smart input and language; and the command
// that opens it.
namespace timeseries {

class TframeTimeSeries;
class TZrTimeSeriesGraphToolBar;
class TZrTimeSeriesOptionControl;
class TZrTimeSeriesReportControl;

inline constexpr std::uint32_t kTimeSeriesCommand = 1604;

class TfrmTimeSeriesAddinMainForm : public widgets::TfrmChildPageBase {
public:
    TfrmTimeSeriesAddinMainForm(IZrContext* AContext, QWidget* AParent = nullptr);
    ~TfrmTimeSeriesAddinMainForm() override;

    TframeTimeSeries* Frame() const { return FMainFrame; }
    void SwitchLanguage() override;
    void PageEnter() override;
    void PageLeave() override;
    void UpdateUILanguage();
    // The security the smart input chose for the code edit: added when it
    // is a share ("A", "B" or "T"), else refused with an error.
    void AddChosenSecurity(IZrSecurity* ASecurity, const std::string& ACode);
    // The sector dialog's choice, in order, up to a full stock list.
    void AddSecurities(const std::vector<std::string>& ASecIDs);
    bool IsDisableSmartInput() const { return FIsDisableSmartInput; }
    TZrTimeSeriesOptionControl* OptionControl() const { return FOptionControl; }
    TZrTimeSeriesReportControl* ReportControl() const { return FReportControl; }
    TZrTimeSeriesGraphToolBar* GraphToolBar() const { return FGraphToolBar; }
    // Errors of the code edit: a message box unless a test replaces it.
    std::function<void(const std::string& AText)> Error;
    // The smart input's pick for a key in the code edit (the master page's by default).
    std::function<ZrPtr<IZrSecurity>(QKeyEvent& AKey)> PickSecurity;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void SetSmartInput(bool AOn);
    void TabChanging(int AIndex);
    // The sector dialog, modal; its choice joins the stock list.
    void SelectStocks();
    // The option and report-period panels over their tool buttons, and the graph tool bar.
    void CreatePanels();
    void PanelsTabChanging(int AIndex);
    void UpdatePanelsLanguage();

    IZrContext* FContext;
    TframeTimeSeries* FMainFrame = nullptr;
    QToolBar* FToolBar = nullptr;
    QToolButton* FViewData = nullptr;
    QToolButton* FExport = nullptr;
    QToolButton* FNewTemplate = nullptr;
    QToolButton* FSaveTemplate = nullptr;
    QToolButton* FDelTemplate = nullptr;
    QToolButton* FRptCtl = nullptr;
    QToolButton* FChangeUnit = nullptr;
    QToolButton* FOptCtl = nullptr;
    QToolButton* FGraph = nullptr;
    TZrTimeSeriesOptionControl* FOptionControl = nullptr;
    TZrTimeSeriesReportControl* FReportControl = nullptr;
    TZrTimeSeriesGraphToolBar* FGraphToolBar = nullptr;
    bool FIsDisableSmartInput = false;
};

// Command 1604: opens the page in the active master page, one page per
// master page, again on a second run.
class TZrTimeSeriesAddInCommand : public TZrFormCommand {
public:
    explicit TZrTimeSeriesAddInCommand(TZrUserAddInBase& AAddIn);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    TZrUserAddInBase& FAddIn;
};

class TTimeSeriesPageForm : public TZrCommandForm {
public:
    TTimeSeriesPageForm(TfrmTimeSeriesAddinMainForm* APage, ZrHandle AParent) : FPage(APage), FParent(AParent) {}
    ~TTimeSeriesPageForm() override { delete FPage.data(); }
    ZrHandle GetParentWindow() const override { return FParent; }
    TfrmTimeSeriesAddinMainForm* Page() const { return FPage.data(); }

private:
    QPointer<TfrmTimeSeriesAddinMainForm> FPage;
    ZrHandle FParent;
};

}  // namespace timeseries
