#pragma once

// TfrmGlobalNewBondCurveModel: the term-structure page ("期限结构") of the
// command "YC" (3701). On the left the service's curve tree (tab "曲线",
// cached and refreshed when the service has a newer one) and the user's
// templates (tab "我的模板"); on the right one curve display page per
// opened curve, of which only the active one shows (at most six: the
// oldest closes first). A toolbar starts and stops requests, exports, keeps
// templates and opens the help document. Main thread only.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "bond/yieldcurve/uZrYCCurveTree.h"
#include "bond/yieldcurve/uZrYCTemplate.h"
#include "bond/yieldcurve/uZrYCThreads.h"
#include "bond/yieldcurve/ui/uZrYCStartup.h"
#include "bond/yieldcurve/ui/ufrmNewBondCurveTool.h"
#include "platform/thread/ThreadAffinity.h"

class QMenu;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace bond::yieldcurve::ui {

class TfrmNewBondCurveExportHistory;

// The curve tree frame: the spaces' groups and curves, node data the
// objects, top-level nodes bold.
class TfrmYCTree : public QWidget {
public:
    explicit TfrmYCTree(QWidget* AParent = nullptr);
    // Builds the spaces from the delivered nodes and fills the tree; the
    // first curve is selected.
    void DrawCurveTree(const ArrayOfBondCurveCfgNode& ACurveNodes);
    void ClearTreeView();
    QTreeWidgetItem* FindNodeByData(const TRiskGroup* ACurve) const;
    QTreeWidget* Tree() const { return FTree; }
    static TRiskGroup* NodeData(const QTreeWidgetItem* AItem);

private:
    QTreeWidget* FTree;
    // The spaces whose curves the tree's items hold.
    std::shared_ptr<const void> FSpaceHold;
};

class TfrmGlobalNewBondCurveModel : public base::ui::TfrmB1GlobalBasePage {
public:
    explicit TfrmGlobalNewBondCurveModel(QWidget* AParent = nullptr, IZrContext* AContext = nullptr);
    // The threads' environment given (tests: a manager on their clock).
    TfrmGlobalNewBondCurveModel(QWidget* AParent, IZrContext* AContext, const base::TZrB1ThreadEnv& AEnv);
    ~TfrmGlobalNewBondCurveModel() override;

    void PageEnter() override;
    std::int32_t GetToolButtonCount() override { return 1; }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;

    // Opens the selected curve of the tree; with ARequest, asks for its
    // data when the page never did.
    void OpenSelectedCurve(bool ARequest);
    // Applies a template of the template tree to the active display page.
    void AddOnsCurves(const std::string& ATemplateName);
    void PickDataClick();
    // Adds one unsaved template node ("我的模板", or with the first free
    // counter); "保存模板" names and writes it, a click on another node drops it.
    void NewTemplateClick();
    void TemplateTreeClick(QTreeWidgetItem* AItem);
    QTreeWidgetItem* PendingTemplate() const { return FPendingTemplate; }
    void SaveTemplateClick();
    void DeleteTemplateClick();
    void HelpDocClick();
    // The history export of the downloaded curves, opened window-modal over
    // the page.
    void ExportHistoryClick();
    // Runs the export dialog in place of opening it (tests drive it without
    // a modal loop); it is freed afterwards.
    std::function<void(TfrmNewBondCurveExportHistory&)> OnExportDialog;

    // The active display page (the first, empty one before any curve).
    TfrmNewBondCurveTool* ActiveTool() const;
    int OpenedCount() const { return static_cast<int>(FOpenedCurves.size()); }
    const std::string& OpenedKey(int AIndex) const { return FOpenedCurves[std::size_t(AIndex)].Key; }
    bool IsRunning() const { return FIsRunning; }
    TfrmYCTree* TreeFrame() const { return FTreeFrame; }
    QTreeWidget* TemplateTree() const { return FTemplateTree; }
    QToolButton* PickDataButton() const { return FPickData; }
    QStackedWidget* CurvePages() const { return FMain; }
    const ArrayOfBondCurveCfgNode& CurveNodes() const { return FCurveNodes; }
    TYCConfigManager& Templates() { return *FTemplates; }
    // Names asked for by "新建模板" and "保存模板" (tests answer without a window).
    std::function<std::optional<std::string>(const std::string& ADefault)> AskTemplateName;
    std::function<bool(const std::string& AQuestion)> AskYesNo;
    std::function<void(const std::string&, const std::string&)> ShowMessage;

private:
    struct TOpened {
        std::string Key;  // CurveID + ModelType; "delete" once a template took the tab
        QPointer<TfrmNewBondCurveTool> Page;
        TRiskGroup* Curve = nullptr;
    };
    void PageInit();
    void StartTreeDownload();
    void HandleTreeDownloaded(const ArrayOfBondCurveCfgNode& ANodes);
    TfrmNewBondCurveTool* OpenTab(TBondCurve* ACurve, const std::string& ACaption);
    TfrmNewBondCurveTool* NewTool();
    void CloseOldest();
    void SetRunning();
    void SetIdle();
    void MainChange();
    void FillTemplateTree();
    void DropPendingTemplate();
    // A box, and a question (Yes: true); both are modal. Message answers
    // false when the page went while the box was up.
    bool Message(const std::string& ACaption, const std::string& AText);
    bool Ask(const std::string& AQuestion);

    ZrPtr<IZrContext> FContext;
    base::TZrB1ThreadEnv FEnv;
    std::weak_ptr<TZrYCTreeThd> FTreeThread;
    std::shared_ptr<const int> FAlive = std::make_shared<const int>(0);
    std::vector<TOpened> FOpenedCurves;
    ArrayOfBondCurveCfgNode FCurveNodes;
    bool FIsRunning = false;
    TMbToolItem FToolItem;
    std::unique_ptr<TYCConfigManager> FTemplates;
    platform::ThreadAffinity FThread;

    QToolButton* FPickData = nullptr;
    QToolButton* FExportExcel = nullptr;
    QToolButton* FExportChart = nullptr;
    QToolButton* FExportHistory = nullptr;
    QTabWidget* FLeft = nullptr;
    TfrmYCTree* FTreeFrame = nullptr;
    QTreeWidget* FTemplateTree = nullptr;
    QTreeWidgetItem* FPendingTemplate = nullptr;  // owned by FTemplateTree
    QStackedWidget* FMain = nullptr;
    TfrmNewBondCurveTool* FEmptyTool = nullptr;
};

// Registers the models, the links and the page of 3701; once at start.
void RegisterYieldCurvePages();

}  // namespace bond::yieldcurve::ui
