#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/contracts/ISession.h"
#include "screener/SecQuery/QEFunctionDefine.h"
#include "screener/pages/ConditionGrid.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace screener::secquery {
class TQEFunctionManager;
class TQEPlan;
class TQEPlanManager;
}  // namespace screener::secquery

// The screener page: the indicator catalogue, the system and user plan
// trees, the scope of sectors to screen, and saving and renaming the user's
// plans. One page per process; UI thread only.
namespace screener::pages {

class TConditionGridView;
class TdlgPlanParamsEditor;

// What the page asks and tells the user; tests answer in place of the user.
enum class TPageMessageIcon : std::uint8_t { Warning, Information, Question };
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
    // Loads the plan of a leaf node of either plan tree.
    void LoadPlan(QTreeWidget* ATree);
    // The codes of every checked sector, sorted, each once.
    std::vector<std::string> CollectScope() const;
    // The search popup for the current set, placed under the catalogue.
    void ShowSearch();

    TScreenerPageDialogs Dialogs;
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

protected:
    ZrPtr<IZrContext> PageContext() override;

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
    bool Tell(const std::string& AText, TPageMessageIcon AIcon, bool AYesNo = false);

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
};

}  // namespace screener::pages
