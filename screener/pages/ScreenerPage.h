#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ISession.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "screener/SecQuery/QEFunctionDefine.h"
#include "screener/pages/ConditionGrid.h"
#include "widgets/pages/ufrmChildPageBase.h"

class IZrSecurity;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace screener::secquery {
class TQEDataBrowser;
class TQEFunctionManager;
class TQEPlan;
class TQEPlanManager;
class TQEScriptExecutor;
}  // namespace screener::secquery

// The screener page: the indicator catalogue, the system and user plan
// trees, the scope of sectors to screen, and saving and renaming the user's
// plans. One page per process; main thread only.
namespace screener::pages {

class IScreenerSpreadsheet;
class TConditionGridView;
class TResultTreeView;
class TdlgPlanParamsEditor;

// What the page asks and tells the user; tests answer in place of the user.
enum class TPageMessageIcon : std::uint8_t { Warning, Information, Question, Error };
struct TScreenerPageDialogs {
    // Caption, prompt, value in and out; true when confirmed.
    std::function<bool(const std::string& ACaption, const std::string& APrompt, std::string& AValue)> InputQuery;
    // Text, caption, icon; AYesNo asks (true for Yes), else only tells.
    std::function<bool(const std::string& AText, const std::string& ACaption, TPageMessageIcon AIcon, bool AYesNo)>
        Message;
    // Shows the parameter dialog; true on OK.
    std::function<bool(TdlgPlanParamsEditor& ADialog)> EditParams;
};

// The text that refuses a plan name typed to save a plan under, or "" when the name will do.
std::string PlanNameRefusal(const std::string& AName);
// The twelve index sectors the scope never offers.
bool IsExcludedScopeSector(const std::string& AName);
// The set's system plan name prefix removed wherever it occurs, letter case ignored.
std::string StripPlanPrefix(const std::string& AName, secquery::TQEFuncDisplay ASet);

class TFrmPageEquityQuery2 : public widgets::TfrmChildPageBase {
public:
    // Null catalogue: the program's; null plans: the installed and the user's.
    explicit TFrmPageEquityQuery2(QWidget* AOwner = nullptr, secquery::TQEFunctionManager* ACatalogue = nullptr,
                                  secquery::TQEPlanManager* APlans = nullptr);
    ~TFrmPageEquityQuery2() override;

    secquery::TQEFuncDisplay FuncDisplay() const { return FFuncDisplay; }
    // 0, 1 or 5; another value or the current set changes nothing.
    void SetFuncDisplay(int AValue);
    TZrBaseSectorCategory SectorCategory() const { return FSectorCategory; }
    void RefreshView();

    void PageEnter() override;
    void PageLeave() override;

    // New screening: the temporary plan's conditions and the expression emptied.
    void actNewExecute();
    // The condition grid over the temporary plan.
    void UpdateTempPlan();
    void PrepareTempPlan(bool AScriptRunning);
    void actAddFunctionExecute();
    void ConfirmFunction(const std::string& AConfirmText, secquery::TQEFunctionDefine* ADefine);
    void actConditionGridDeleteExecute();
    void actConditionGridClearExecute();
    void actConditionMoveUpExecute();
    void actConditionMoveDownExecute();
    void actConditionEditParamExecute();
    void actResetScopeExecute();
    void actSavePlanExecute();
    void actRenamePlanExecute();
    // The help page named by the installation's HelpUrl.ini, in a browser page.
    void actHelpExecute();
    // Frees the selected user plan (not a group) and saves the user plans.
    void actDeletePlanExecute();
    // Loads the plan of a leaf node of either plan tree.
    void LoadPlan(QTreeWidget* ATree);
    // The codes of every checked sector, sorted, each once.
    std::vector<std::string> CollectScope() const;
    // The search popup for the current set, placed under the catalogue.
    void ShowSearch();

    // The run and its results (UI thread).
    void actQueryExecute();
    // Stops a run; the rows found stay.
    void actStopQueryExecute();
    void actParamLabelExecute();
    void Action_HQIntimeExecute();
    void Action_HistoryForSomeoneExecute();
    void Action_SomeoneInfoExecute();
    void Action_SaveToSectorExecute();
    // Adds the selected rows' securities to the user sector of that name.
    void AddToUserSector(const std::string& ASectorName);
    void ExportResultToExcel();
    // The result rows as exported: the captions of tree columns 1.., then
    // every row in display order, each text cut to 800 characters.
    std::vector<std::vector<std::string>> ExportRows() const;
    // The tick's locate step: the context's current security selected in the results.
    void action_LocateExecute();
    // The 300 ms tick.
    void TimerTick();
    void SortResult(int AColumn);
    void ResultClicked();
    void ResultDoubleClicked();
    // Enter and the arrow keys of the result tree.
    void ResultKeyPressed(int AKey);

    // The executor's and the browser's events, handed to the UI thread in order.
    void OnQueryEvent(int AResultCount, bool AIsResult, bool AIsFinished);
    void OnBeforeDownData();
    void OnAfterDownData();
    void OnDownProgress(int AFinishedCount, int ATotal);
    void OnAddRows(std::vector<std::vector<std::string>> ARows);
    // What the data client tells of a failed request.
    void ShowNotice(const std::string& AText);

    // The number of the latest run; events of earlier runs are dropped.
    int RunId() const { return FRunId; }
    bool IsQuerying() const { return FIsQuerying; }
    bool IsLoadDataing() const { return FIsLoadDataing; }
    bool ParamsShown() const { return FParamsShown; }
    int SelectedSecuritesCount() const { return FSelectedSecuritesCount; }
    secquery::TQEScriptExecutor& ScriptExecutor() { return *FScriptExecutor; }
    secquery::TQEDataBrowser& DataBrowser() { return *FDataBrowser; }

    TScreenerPageDialogs Dialogs;
    // Where the export goes; the workbook writer by default.
    std::shared_ptr<IScreenerSpreadsheet> Spreadsheet;
    const std::string& CurrentPlanName() const { return FCurrentPlanName; }
    int RebuildCount() const { return FRebuildCount; }

    QTreeWidget* SystemFunctions() const { return tvSystemFunctions; }
    QTreeWidget* SystemPlans() const { return tvSystemPlans; }
    QTreeWidget* UserPlans() const { return tvUserPlans; }
    QTreeWidget* Sectors() const { return rzSectors; }
    QLabel* SectorCount() const { return lblSectorCount; }
    QLineEdit* Expression() const { return edExpression; }
    TConditionGridView* PlanTree() const { return FPlanTree; }
    TConditionGrid& ConditionGrid() { return FGrid; }
    QTabWidget* FuncPages() const { return RzPageControl_Func; }
    TResultTreeView* QueryResultv() const { return FQueryResultv; }
    QLabel* HintPanel() const { return pnlHint; }
    QLabel* ProgressLabel() const { return lblProgress; }
    QProgressBar* ProgressBar() const { return pbProgress; }
    QWidget* ProgressPanel() const { return pnlProgress; }
    QStackedWidget* ButtonBar() const { return nbButtons; }
    QPushButton* QueryButton() const { return btnQuery; }
    QPushButton* SaveToSectorButton() const { return btnSaveToSector; }
    QPushButton* ExportButton() const { return btnExport; }
    QWidget* ToolBar() const { return pnlToolBar; }
    QMenu* AddToSectorMenu() const { return mnuAddToSector; }
    QTimer* Ticker() const { return FTimer; }

protected:
    ZrPtr<IZrContext> PageContext() override;
    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    void BuildMenus();
    void BuildCatalogueTree();
    void AddCatalogueNodes(secquery::TQEFunctionDefine& AGroup, QTreeWidgetItem* AParent);
    void BuildPlanTree(QTreeWidget* ATree, secquery::TQEPlan& ARoot);
    void AddPlanNodes(secquery::TQEPlan& APlan, QTreeWidget* ATree, QTreeWidgetItem* AParent);
    void FillScopeTree();
    void UpdateSectorCount();
    void SelectFirstLeaf(QTreeWidget* ATree);
    void PlanTabShown(int AIndex);
    void SetKeyCapture();
    bool AskName(const std::string& ACaption, const std::string& APrompt, std::string& AValue);
    bool Tell(const std::string& AText, TPageMessageIcon AIcon, bool AYesNo = false,
              const std::string& ACaption = "提示");
    void BuildRunControls(QWidget* ARight);
    void BuildResultMenu();
    void SetBusy(bool ABusy, bool ADownloading);
    void BuildResultColumns();
    std::string ResultCaption(int AColumn) const;
    void UpdateHeaderHeight();
    void ShowHint(int AMatches);
    // The cache's security of a result row (by its short code among the browser's securities).
    ZrPtr<IZrSecurity> RowSecurity(int ARow, bool AStopAtMissing);
    void RebuildResultMap();
    void OpenQuote(const char* APage, bool ACreateForm, bool AClearUndo);
    bool AskSectorName(std::string& AName, bool& AOverwrite);
    void ResultShown();
    // Stops and joins a run still going.
    void ReleaseRun();

    secquery::TQEFuncDisplay FFuncDisplay = secquery::dbStock;
    TZrBaseSectorCategory FSectorCategory = bscEquity;
    std::string FCurrentPlanName;
    secquery::TQEFunctionManager* FFunctionManager;
    ZrPtr<secquery::TQEPlanManager> FOwnedPlans;
    secquery::TQEPlanManager* FPlanManager;
    QTreeWidget* FFocusedTreeView = nullptr;
    // The plan node last clicked or loaded; renaming needs one.
    bool FHasLastPlanNode = false;
    int FRebuildCount = 0;

    QTabWidget* RzPageControl_Func = nullptr;
    QTreeWidget* tvSystemFunctions = nullptr;
    QPushButton* pnlSearch = nullptr;
    QTreeWidget* tvSystemPlans = nullptr;
    QTreeWidget* tvUserPlans = nullptr;
    QTreeWidget* rzSectors = nullptr;
    QLabel* lblSectorCount = nullptr;
    QLineEdit* edExpression = nullptr;
    QLabel* pnlHint = nullptr;
    TConditionGrid FGrid;
    TConditionGridView* FPlanTree = nullptr;

    // The run.
    std::unique_ptr<secquery::TQEScriptExecutor> FScriptExecutor;
    int FRunId = 0;
    secquery::TQEDataBrowser* FDataBrowser = nullptr;
    std::vector<std::string> FSelectedSecurites;
    int FSelectedSecuritesCount = 0;
    bool FIsQuerying = false;
    bool FIsLoadDataing = false;
    bool FParamsShown = true;
    int HeaderDefaultHeight = 17;
    int HeaderDefaultMinWidth = 100;
    int HeaderDefaultMaxWidth = 300;
    int CurrColumn = -1;
    std::vector<bool> FSortFlags;
    std::vector<std::string> sResult;
    bool ResultArrayFlag = false;
    std::string CZelmCode;
    bool LocateFlag = false;

    QWidget* pnlToolBar = nullptr;
    QWidget* pnlLeft = nullptr;
    QStackedWidget* nbButtons = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnSaveToSector = nullptr;
    QPushButton* btnExport = nullptr;
    QWidget* pnlProgress = nullptr;
    QLabel* lblProgress = nullptr;
    QProgressBar* pbProgress = nullptr;
    TResultTreeView* FQueryResultv = nullptr;
    QMenu* mnuAddToSector = nullptr;
    QAction* FSaveToSectorAction = nullptr;
    QAction* FFunctionHelpAction = nullptr;
    QTimer* FTimer = nullptr;

    // Last member: worker events address the page through it, and it is
    // invalidated first when the page goes.
    platform::WeakFactory<TFrmPageEquityQuery2> FWeak{this};
    platform::ThreadAffinity FThread;
};

}  // namespace screener::pages
