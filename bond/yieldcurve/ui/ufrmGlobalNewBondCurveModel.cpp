/*
 * Joins a curve tree, a template tree and a stack of chart pages into one window, and routes data
 * requests and chart exports to the page on top. Construction builds the widgets, then loads the
 * templates and starts the tree download; its delivery fills the tree and opens the first curve.
 * From there a selected curve or an applied template feeds the display pages, and the list of
 * opened curves decides which page is reused or closed. One running flag, kept in step with the
 * pick button's caption, serves the whole window. Message boxes are modal, so code that follows
 * one must expect the window to be gone.
 */
#include "bond/yieldcurve/ui/ufrmGlobalNewBondCurveModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "bond/base/uZrB1Module.h"
#include "bond/base/ui/uZrB1GlobalManager.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/yieldcurve/uZrYCConfig.h"
#include "bond/yieldcurve/uZrYCSpaceLink.h"
#include "bond/yieldcurve/ui/uZrYCTreeWidget.h"
#include "bond/yieldcurve/ui/uZrYCUiText.h"
#include "bond/yieldcurve/ui/ufrmNewBondCurveExportHistory.h"
#include "core/ui/ModalSteps.h"
#include "platform/text/Text.h"

namespace bond::yieldcurve::ui {

namespace {

constexpr const char* kHelpDocument = "Tarsk债券模块使用说明.pdf";

// A function-local static: moduleEnv hands this reference on to the module manager, and a
// temporary would be gone by the end of that call.
const base::TZrB1Module& ycModule() {
    static const base::TZrB1Module m{"YC", "YC", "YC", "YC", "YC", "YC"};
    return m;
}

// The first item of AItem's subtree, in pre-order, that AMatch accepts;
// with a stack of its own.
template <class TMatch>
QTreeWidgetItem* firstInSubtree(QTreeWidgetItem* AItem, TMatch AMatch) {
    // The start item is dereferenced without a check, so callers pass a real item. It is tested
    // itself before its children.
    std::vector<QTreeWidgetItem*> stack{AItem};
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        if (AMatch(item))
            return item;
        // Pushed last to first, because the stack hands back the latest entry: with children A and
        // B, B goes in before A, so A and its whole subtree are visited before B.
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.push_back(item->child(i));
    }
    return nullptr;
}

QTreeWidgetItem* firstCurve(QTreeWidgetItem* AItem) {
    return firstInSubtree(AItem, [](QTreeWidgetItem* AIt) { return AsCurve(TfrmYCTree::NodeData(AIt)) != nullptr; });
}

// Compares addresses, not names: two curves with equal names stay distinct, and an object from an
// earlier load is not found.
QTreeWidgetItem* findData(QTreeWidgetItem* AItem, const TRiskGroup* AData) {
    return firstInSubtree(AItem, [AData](QTreeWidgetItem* AIt) { return TfrmYCTree::NodeData(AIt) == AData; });
}

// The curve of a template slot: names that repeat across families carry
// the family in parentheses.
bool matchesTemplateName(const QTreeWidgetItem* AItem, const std::string& AName) {
    const std::string text = AItem->text(0).trimmed().toStdString();
    // The template's name, not the tree item, decides whether the family counts. These four
    // markers must stay the same as those in templateCurveName, or a saved name is no longer found
    // in the tree.
    const bool withGroup = AName.find("(到期)") != std::string::npos || AName.find("(即期)") != std::string::npos ||
                           AName.find("(远期)") != std::string::npos ||
                           AName.find("ChinaMoney收益率") != std::string::npos;
    if (!withGroup)
        return text == AName;
    // The family is the grandparent, two levels up. An item "A" whose grandparent reads "B(到期)" is
    // compared as "A(B(到期))"; an item without a grandparent is compared by its bare text.
    const QTreeWidgetItem* g = AItem->parent() ? AItem->parent()->parent() : nullptr;
    return (g ? text + "(" + g->text(0).trimmed().toStdString() + ")" : text) == AName;
}

// Walks the tree in pre-order and returns the first match, so of several curves with the same full
// name the topmost wins. Groups are passed over even when their text matches.
QTreeWidgetItem* findByName(QTreeWidget* ATree, const std::string& AName) {
    QTreeWidgetItemIterator it(ATree);
    for (; *it; ++it)
        if (AsCurve(TfrmYCTree::NodeData(*it)) && matchesTemplateName(*it, AName))
            return *it;
    return nullptr;
}

// The writing side of matchesTemplateName: curve "A" under grandparent "B(即期)" is stored as
// "A(B(即期))", while under a grandparent without a marker it is stored as plain "A".
std::string templateCurveName(const TBondCurve* ACurve) {
    const TRiskGroup* g = ACurve->GrandParent();
    if (g &&
        (g->NodeName.find("(到期)") != std::string::npos || g->NodeName.find("(即期)") != std::string::npos ||
         g->NodeName.find("(远期)") != std::string::npos || g->NodeName.find("ChinaMoney收益率") != std::string::npos))
        return ACurve->NodeName + "(" + g->NodeName + ")";
    return ACurve->NodeName;
}

}  // namespace

// --- the curve tree frame -------------------------------------------------------------

TfrmYCTree::TfrmYCTree(QWidget* AParent) : QWidget(AParent) {
    setObjectName("TfrmYCTree");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FTree = new QTreeWidget(this);
    FTree->setObjectName("lvwCurves");
    FTree->setHeaderHidden(true);
    FTree->setIndentation(19);
    FTree->setStyleSheet("QTreeWidget { background: #E6F2F2; }");
    layout->addWidget(FTree);
}

TRiskGroup* TfrmYCTree::NodeData(const QTreeWidgetItem* AItem) { return YCTreeItemData(AItem); }

void TfrmYCTree::ClearTreeView() { FTree->clear(); }

// Returns null when no item holds this very object, which includes the empty tree.
QTreeWidgetItem* TfrmYCTree::FindNodeByData(const TRiskGroup* ACurve) const {
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = findData(FTree->topLevelItem(i), ACurve))
            return found;
    return nullptr;
}

void TfrmYCTree::DrawCurveTree(const ArrayOfBondCurveCfgNode& ACurveNodes) {
    // Held until the function returns, so clearing, filling and selecting emit no
    // currentItemChanged. Otherwise the page would open curves while the tree is half built;
    // HandleTreeDownloaded opens the selected one afterwards instead.
    const QSignalBlocker block(FTree);
    ClearTreeView();
    try {
        TZrBondCurveSpaceManager& manager = LoadSystemSpacesWithNodes(ACurveNodes);
        // Replaced only after the old items were cleared, since those items refer to objects in
        // the spaces held before. When loading throws, the previous hold simply stays.
        FSpaceHold = manager.HoldSpaces();
        FillYCTreeWidget(FTree, nullptr,
                         FillCurveTree(manager, TYCTreeFilter::All, nullptr, false, false,
                                       GetBondCurveSysConfig().AllowCurveStatusManager));
    } catch (const std::exception& e) {
        // A failure ends in the log and not in a box. The loops below then work on whatever was
        // filled, possibly nothing.
        YCDebugMessage(YCLog(), std::string("FillCurvesTree期限结构初始化失败，原因:") + e.what());
    }
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        FTree->topLevelItem(i)->setExpanded(true);
    // Takes the first top-level node that has a curve anywhere below it; groups without curves are
    // skipped. With no curve at all, nothing is selected here.
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* curve = firstCurve(FTree->topLevelItem(i))) {
            FTree->setCurrentItem(curve);
            break;
        }
}

// --- the page -----------------------------------------------------------------------------

namespace {
// Starts from the context's environment and replaces two parts: the manager becomes the one of
// this module, and the log the yield curve log.
base::TZrB1ThreadEnv moduleEnv(IZrContext* AContext) {
    base::TZrB1ThreadEnv env = base::B1ContextEnv(AContext);
    env.Manager = &base::B1ModuleManager(ycModule());
    env.Log = YCLog();
    return env;
}
}  // namespace

TfrmGlobalNewBondCurveModel::TfrmGlobalNewBondCurveModel(QWidget* AParent, IZrContext* AContext)
    : TfrmGlobalNewBondCurveModel(AParent, AContext, moduleEnv(AContext)) {}

TfrmGlobalNewBondCurveModel::TfrmGlobalNewBondCurveModel(QWidget* AParent, IZrContext* AContext,
                                                         const base::TZrB1ThreadEnv& AEnv)
    : TfrmB1GlobalBasePage(AParent), FContext(AContext), FEnv(AEnv) {
    setObjectName("TfrmGlobalNewBondCurveModel");
    setWindowTitle("期限结构");
    // An environment passed in by the caller may come without a log; the threads and requests
    // created below get copies of FEnv, so it is completed first.
    if (!FEnv.Log)
        FEnv.Log = YCLog();
    // Installed before PageInit creates the first display page, and withdrawn by the destructor
    // only after the display pages are deleted.
    SetYCRequests(std::make_shared<TZrYCThreadRequests>(FEnv));
    FToolItem.FID = 0;
    FToolItem.FToolType = ttToolItem;
    FToolItem.FNameCN = FToolItem.FNameEN = "期限结构(YC)";

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName("RzToolbar1");
    bar->setFixedHeight(29);
    // Captures the toolbar by reference, which is fine for use inside this constructor only. The
    // toolbar owns the buttons, and the object name is what a lookup by name finds.
    auto button = [&](const char* AName, const char* AText) {
        auto* b = new QToolButton(bar);
        b->setObjectName(AName);
        b->setText(AText);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    FPickData = button("dxbtnPickData", "提取数据");
    bar->addSeparator();
    FExportExcel = button("btnExportExcel", "导出Excel");
    bar->addSeparator();
    FExportChart = button("btnExportChart", "导出图形");
    auto* pictures = new QMenu(FExportChart);
    // The active page is looked up when the action fires, not when the menu is built, so the
    // export follows whichever curve is on top by then.
    pictures->addAction("导出到Image", this, [this] {
        if (TfrmNewBondCurveTool* t = ActiveTool())
            t->ExportChart(TfrmNewBondCurveTool::TChartOpenStyle::cosImage);
    });
    pictures->addAction("导出到剪贴板", this, [this] {
        if (TfrmNewBondCurveTool* t = ActiveTool())
            t->ExportChart(TfrmNewBondCurveTool::TChartOpenStyle::cosClipboard);
    });
    FExportChart->setMenu(pictures);
    // A click drops the menu at once; the button has no click handler of its own.
    FExportChart->setPopupMode(QToolButton::InstantPopup);
    FExportHistory = button("btnExportHistory", "导出历史数据");
    // Stays disabled until the tree has arrived, because the export dialog is filled from the
    // downloaded nodes.
    FExportHistory->setEnabled(false);
    bar->addSeparator();
    QToolButton* newTemplate = button("btnNewTemplate", "新建模板");
    QToolButton* saveTemplate = button("btnSaveTemplate", "保存模板");
    QToolButton* delTemplate = button("btnDelTemplate", "删除模板");
    bar->addSeparator();
    QToolButton* help = button("mnuHelpDoc", "使用帮助");
    layout->addWidget(bar);

    auto* split = new QSplitter(this);
    FLeft = new QTabWidget(split);
    FLeft->setObjectName("RzPageControl1");
    FTreeFrame = new TfrmYCTree(FLeft);
    // The order of the two tabs matters: index 1 must be the templates, both for the
    // currentChanged handler below and for NewTemplateClick.
    FLeft->addTab(FTreeFrame, "曲线");
    FTemplateTree = new QTreeWidget(FLeft);
    FTemplateTree->setObjectName("tvTemplate");
    FTemplateTree->setHeaderHidden(true);
    FTemplateTree->setIndentation(19);
    FLeft->addTab(FTemplateTree, "我的模板");
    FMain = new QStackedWidget(split);
    FMain->setObjectName("rpcMain");
    FMain->setStyleSheet("QStackedWidget { background: white; }");
    split->addWidget(FLeft);
    split->addWidget(FMain);
    split->setSizes({246, 754});
    layout->addWidget(split, 1);

    connect(FPickData, &QToolButton::clicked, this, [this] { PickDataClick(); });
    connect(FExportExcel, &QToolButton::clicked, this, [this] {
        if (TfrmNewBondCurveTool* t = ActiveTool())
            t->ExportExcel();
    });
    connect(FExportHistory, &QToolButton::clicked, this, [this] { ExportHistoryClick(); });
    connect(newTemplate, &QToolButton::clicked, this, [this] { NewTemplateClick(); });
    connect(saveTemplate, &QToolButton::clicked, this, [this] { SaveTemplateClick(); });
    connect(delTemplate, &QToolButton::clicked, this, [this] { DeleteTemplateClick(); });
    connect(help, &QToolButton::clicked, this, [this] { HelpDocClick(); });
    // Moving the selection only opens or raises the curve's page; a request for data takes a
    // double click. This lets the user walk through the tree with the keys without starting a
    // request per curve.
    connect(FTreeFrame->Tree(), &QTreeWidget::currentItemChanged, this, [this] { OpenSelectedCurve(false); });
    connect(FTreeFrame->Tree(), &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        if (AItem == FTreeFrame->Tree()->currentItem())
            OpenSelectedCurve(true);
    });
    connect(FTemplateTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* AItem) { TemplateTreeClick(AItem); });
    connect(FTemplateTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* AItem) { AddOnsCurves(AItem->text(0).toStdString()); });
    // Tells the page on top which side is in use: 1 for the template tab, 0 for the curve tab. A
    // page that is raised later does not get the value from here.
    connect(FLeft, &QTabWidget::currentChanged, this, [this](int AIndex) {
        if (TfrmNewBondCurveTool* t = ActiveTool())
            t->SystemOrTemplate = AIndex == 1 ? 1 : 0;
    });
    // Last, since it needs FMain, both export buttons and the template tree in place.
    PageInit();
}

TfrmGlobalNewBondCurveModel::~TfrmGlobalNewBondCurveModel() {
    // The page holds the thread weakly, so lock gives null when the thread object is already gone
    // and there is nothing to tell.
    if (const std::shared_ptr<TZrYCTreeThd> thread = FTreeThread.lock())
        thread->SetIsExitting();
    // Drops the one strong reference. A tree callback that comes later fails its lock and leaves
    // the page untouched.
    FAlive.reset();
    // The display pages and their models go with their widgets first.
    FOpenedCurves.clear();
    // Deleted by hand rather than left to the QWidget destructor: the display pages carry
    // callbacks into this object, and here its members still exist.
    delete FMain;
    SetYCRequests(nullptr);
}

// Returns the address of a member, so the result is valid as long as the page lives, and a second
// call overwrites the index written by the first.
PMbToolItem TfrmGlobalNewBondCurveModel::GetToolButton(std::int32_t AIndex) {
    FToolItem.FID = AIndex;
    return &FToolItem;
}

void TfrmGlobalNewBondCurveModel::PageEnter() {
    TfrmB1GlobalBasePage::PageEnter();
    SetToolButtonDownIndex(0);
}

// The guard is a local, so it can be read after the box even when this object has been destroyed.
// On false a caller must return without touching a member.
bool TfrmGlobalNewBondCurveModel::Message(const std::string& ACaption, const std::string& AText) {
    const QPointer<TfrmGlobalNewBondCurveModel> self(this);
    if (ShowMessage)
        ShowMessage(ACaption, AText);
    else
        core::ui::ShowBox(this, core::ui::BoxKind::Information, q(ACaption), q(AText));
    return self;
}

// Answers only the question, not whether the page survived it; callers keep a QPointer of their
// own and test it before going on.
bool TfrmGlobalNewBondCurveModel::Ask(const std::string& AQuestion) {
    return AskYesNo ? AskYesNo(AQuestion) : core::ui::AskYesNo(this, "提示", q(AQuestion));
}

// The page belongs to FMain and is not raised here; the caller does that. All display pages share
// the same two export buttons. The callbacks capture this, which holds because FMain is deleted
// before the page's members.
TfrmNewBondCurveTool* TfrmGlobalNewBondCurveModel::NewTool() {
    auto* tool = new TfrmNewBondCurveTool(FMain);
    tool->BtnExcelExport = FExportExcel;
    tool->BtnChartExport = FExportChart;
    tool->OnEditEnter = [this] { DisableSmartInput(); };
    tool->OnEditExit = [this] { EnableSmartInput(); };
    tool->ShowMessage = [this](const std::string& c, const std::string& t) { Message(c, t); };
    FMain->addWidget(tool);
    return tool;
}

void TfrmGlobalNewBondCurveModel::PageInit() {
    // Never entered in FOpenedCurves, so CloseOldest cannot delete it and can fall back on it when
    // the page on top goes.
    FEmptyTool = NewTool();
    FMain->setCurrentWidget(FEmptyTool);
    FTemplates = std::make_unique<TYCConfigManager>();
    // Reading and writing have separate paths, and both are set before the load.
    FTemplates->ReadFile = FindYCEtcFile(kYCTemplateFile);
    FTemplates->WriteFile = YCUserEtcFile(kYCTemplateFile);
    std::string error;
    if (FTemplates->LoadFromXML(error))
        FTemplates->InsertXmlToList();
    else
        YCDebugMessage(YCLog(), "读取配置文件错误！" + error);
    FillTemplateTree();
    StartTreeDownload();
}

void TfrmGlobalNewBondCurveModel::FillTemplateTree() {
    // Clearing the tree deletes the unsaved node as well, so its pointer is dropped first. Each
    // refill therefore gives an unsaved node up.
    FPendingTemplate = nullptr;
    FTemplateTree->clear();
    for (const auto& t : FTemplates->TemplateList)
        new QTreeWidgetItem(FTemplateTree, QStringList{q(t->TemplateName)});
}

void TfrmGlobalNewBondCurveModel::StartTreeDownload() {
    // Without a manager there is no download: the tree stays empty and the history export
    // disabled.
    if (!FEnv.Manager)
        return;
    auto thread = base::TZrB1BaseThread::CreateEx<TZrYCTreeThd>(true, FEnv);
    thread->TreeVersion = GetBondCurveSysConfig().YCTreeVersion;
    thread->SetTarget(this);
    // The callback holds a weak reference beside this. A strong one would keep FAlive alive past
    // the destructor and defeat the test. Both callbacks are set before Start, so a quick answer
    // finds them in place.
    thread->OnDownloadFinish = [this, alive = std::weak_ptr<const int>(FAlive)](const ArrayOfBondCurveCfgNode& ANodes) {
        if (alive.lock())
            HandleTreeDownloaded(ANodes);
    };
    thread->OnTreeRefused = [this, alive = std::weak_ptr<const int>(FAlive)](int ADepth, int ALimit) {
        if (alive.lock())
            Message("提示", "曲线目录有" + std::to_string(ADepth) + "层，超过允许的" + std::to_string(ALimit) +
                                "层，未能显示。");
    };
    FTreeThread = thread;
    thread->Start();
}

// Keeps a copy of the nodes for the history export. The explicit open at the end is needed because
// DrawCurveTree selects its first curve with signals blocked.
void TfrmGlobalNewBondCurveModel::HandleTreeDownloaded(const ArrayOfBondCurveCfgNode& ANodes) {
    FCurveNodes = ANodes;
    FExportHistory->setEnabled(true);
    FTreeFrame->DrawCurveTree(ANodes);
    OpenSelectedCurve(true);
}

// Null when the stack is empty or shows a widget of another type, so callers test the result.
TfrmNewBondCurveTool* TfrmGlobalNewBondCurveModel::ActiveTool() const {
    return dynamic_cast<TfrmNewBondCurveTool*>(FMain->currentWidget());
}

void TfrmGlobalNewBondCurveModel::CloseOldest() {
    // Makes room for one more: with six entries the first is removed and five remain, so the tab
    // opened next is again the sixth. With five or fewer nothing happens.
    if (FOpenedCurves.size() <= 5)
        return;
    TOpened oldest = FOpenedCurves.front();
    FOpenedCurves.erase(FOpenedCurves.begin());
    // The guarded pointer is null when the page was deleted elsewhere; the entry still goes.
    if (oldest.Page) {
        // Switches to the empty page before the delete, so that the stack does not pick some other
        // curve's page by itself.
        if (oldest.Page == ActiveTool())
            FMain->setCurrentWidget(FEmptyTool);
        delete oldest.Page.data();
    }
}

// Returns null when the curve could not be set, after telling the user. The page may be gone by
// then, so the caller must stop without touching a member.
TfrmNewBondCurveTool* TfrmGlobalNewBondCurveModel::OpenTab(TBondCurve* ACurve, const std::string& ACaption) {
    TfrmNewBondCurveTool* tool = NewTool();
    tool->OnDownloaded = [this] { SetIdle(); };
    tool->OnDownloading = [this] { SetRunning(); };
    try {
        tool->SetBondCurve(ACurve);
    } catch (const std::exception& e) {
        // The box is modal: the page, and the tool with it, may go meanwhile.
        const QPointer<TfrmNewBondCurveTool> made(tool);
        if (Message("期限结构", e.what()))
            delete made.data();
        return nullptr;
    }
    tool->setWindowTitle(q(ACaption.empty() ? ACurve->NodeName : ACaption));
    // Entered only once the curve was accepted, so a failed page never counts towards the limit or
    // gets reused.
    FOpenedCurves.push_back({ACurve->CurveID() + ACurve->ModelType, tool, ACurve});
    FMain->setCurrentWidget(tool);
    return tool;
}

void TfrmGlobalNewBondCurveModel::OpenSelectedCurve(bool ARequest) {
    FThread.check();
    QTreeWidgetItem* item = FTreeFrame->Tree()->currentItem();
    TBondCurve* curve = AsCurve(TfrmYCTree::NodeData(item));
    if (!curve)
        return;
    // Identifies a tab by curve and model type, so the same curve under another model type opens a
    // tab of its own.
    const std::string key = curve->CurveID() + curve->ModelType;
    TfrmNewBondCurveTool* tool = nullptr;
    // An entry whose page has died is passed over, and the curve then gets a new page.
    for (const TOpened& o : FOpenedCurves)
        if (o.Key == key && o.Page) {
            tool = o.Page;
            FMain->setCurrentWidget(tool);
            break;
        }
    if (!tool) {
        // At most six tabs: the oldest closes before a new one opens.
        CloseOldest();
        if (!(tool = OpenTab(curve, {})))
            return;
    }
    MainChange();
    if (ARequest && tool->FirstShow()) {
        if (tool->CheckZDFutureTermValid()) {
            // Set before the call: should the page report its end from within ShowCurveEx, the
            // SetIdle it triggers must come last, or the button would stay on "停止提取".
            SetRunning();
            tool->ShowCurveEx();
        } else {
            Message("提示", "无此期限数据，请重新选择");
        }
        return;
    }
    SetIdle();
}

void TfrmGlobalNewBondCurveModel::MainChange() {
    if (TfrmNewBondCurveTool* t = ActiveTool())
        t->CurveShowPageChange();
}

void TfrmGlobalNewBondCurveModel::SetRunning() {
    FIsRunning = true;
    FPickData->setText("停止提取");
}

void TfrmGlobalNewBondCurveModel::SetIdle() {
    FPickData->setText("提取数据");
    FIsRunning = false;
}

// One button for both directions: FIsRunning decides whether the click stops the page on top or
// reloads it. A page without a curve ignores the click.
void TfrmGlobalNewBondCurveModel::PickDataClick() {
    FThread.check();
    TfrmNewBondCurveTool* tool = ActiveTool();
    if (!tool || !tool->BondCurve())
        return;
    if (FIsRunning) {
        tool->HandleStopRunning();
        SetIdle();
    } else if (tool->CheckZDFutureTermValid()) {
        SetRunning();
        tool->ReloadData();
    } else {
        Message("提示", "无此期限数据，请重新选择");
    }
}

void TfrmGlobalNewBondCurveModel::AddOnsCurves(const std::string& ATemplateName) {
    TfrmNewBondCurveTool* tool = ActiveTool();
    // Looks only among the kept templates, so a double click on an unsaved node whose name is not
    // among them does nothing.
    const TYCTemplate* tpl = FTemplates->Find(ATemplateName);
    if (!tool || !tpl)
        return;
    TZrYCSetOption option;
    option.CurveAddOption = TZrYCAddOption::ycapDiffrentCurve;
    bool chinaBond = false;
    // Each curve keeps its own slot and colour. When the second of three curves is no longer in
    // the tree, slots 0 and 2 are filled and slot 1 stays empty, rather than the third moving up.
    for (std::size_t i = 0; i < 5; ++i) {
        const TCurveInterfixpProperty& c = tpl->CurveArray[i];
        if (c.CurveName.empty())
            continue;
        QTreeWidgetItem* item = findByName(FTreeFrame->Tree(), c.CurveName);
        if (!item)
            continue;
        TZrYCOption& slot = option.BondCurvesOption[i];
        slot.BondCurve = AsCurve(TfrmYCTree::NodeData(item));
        slot.SeriesColor = kYCDefaultColors[i];
        slot.LineWidth = 1;
        slot.TradeDate = QDate::currentDate().toString("yyyyMMdd").toStdString();
        // Text that is no number, such as the empty term of a curve saved without one, leaves the
        // slot's default value.
        if (const std::optional<double> t = platform::text::parseDecimal(c.longTimeTerm))
            slot.FutureBaseT = *t;
        chinaBond = chinaBond || IsChinaBondCurve(slot.BondCurve);
    }
    tool->SetBondCurvesOption(option);
    tool->ClearModels();
    tool->SetDataOrigin(chinaBond);
    if (!option.BondCurvesOption[0].BondCurve)
        return;
    SetRunning();
    tool->RebuildAndQuery();
    // The tab now shows a template, so its old key must not match any more: selecting the original
    // curve in the tree opens a fresh page instead of raising this one. The entry still counts
    // towards the limit.
    for (TOpened& o : FOpenedCurves)
        if (o.Page == tool)
            o.Key = "delete";
    CloseOldest();
    tool->SetCurveName(ATemplateName);
}

void TfrmGlobalNewBondCurveModel::NewTemplateClick() {
    FThread.check();
    FLeft->setCurrentIndex(1);
    // One unsaved node at a time: "保存模板" names and writes it.
    if (FPendingTemplate)
        return;
    std::vector<std::string> taken;
    // Taken from the tree's items rather than the kept templates, so the new name differs from
    // what the user sees listed.
    for (int i = 0; i < FTemplateTree->topLevelItemCount(); ++i)
        taken.push_back(FTemplateTree->topLevelItem(i)->text(0).trimmed().toStdString());
    const QSignalBlocker quiet(FTemplateTree);
    FPendingTemplate = new QTreeWidgetItem(FTemplateTree, QStringList{q(FTemplates->NewTemplateName(taken))});
    // Made current so that SaveTemplateClick proposes this node's name.
    FTemplateTree->setCurrentItem(FPendingTemplate);
}

void TfrmGlobalNewBondCurveModel::TemplateTreeClick(QTreeWidgetItem* AItem) {
    // A click on another template gives the unsaved node up.
    if (FPendingTemplate && AItem != FPendingTemplate)
        DropPendingTemplate();
}

void TfrmGlobalNewBondCurveModel::DropPendingTemplate() {
    // Deleting an item also takes it out of its tree. With no unsaved node this deletes null,
    // which does nothing.
    delete FPendingTemplate;
    FPendingTemplate = nullptr;
}

void TfrmGlobalNewBondCurveModel::SaveTemplateClick() {
    FThread.check();
    TfrmNewBondCurveTool* tool = ActiveTool();
    if (!tool || !tool->BondCurve())
        return;
    std::vector<std::string> taken;
    for (const auto& t : FTemplates->TemplateList)
        taken.push_back(t->TemplateName);
    QTreeWidgetItem* selected = FTemplateTree->currentItem();
    std::string proposal = selected ? selected->text(0).toStdString() : FTemplates->NewTemplateName(taken);
    if (proposal.empty())
        proposal = "我的模板";
    // Every question here is modal: the page may go while one is up.
    const QPointer<TfrmGlobalNewBondCurveModel> self(this);
    // Repeats until a name is saved, the user cancels or the file cannot be written; an empty name
    // and a refused overwrite ask again.
    for (;;) {
        std::optional<std::string> name;
        if (AskTemplateName) {
            name = AskTemplateName(proposal);
        } else {
            // The dialog is a child of the page, so a page freed during the question frees it too.
            // The guarded pointer is then null and the delete below does nothing.
            const QPointer<QInputDialog> dialog = new QInputDialog(this);
            dialog->setWindowTitle("保存到我的模板");
            dialog->setLabelText("请输入模板名称");
            dialog->setTextValue(q(proposal));
            if (core::ui::ExecWatched(dialog, true) == QDialog::Accepted)
                name = dialog->textValue().toStdString();
            delete dialog.data();
        }
        if (!self)
            return;
        if (!name) {
            if (FTemplateTree->topLevelItemCount() > 0)
                FTemplateTree->setCurrentItem(FTemplateTree->topLevelItem(0));
            return;
        }
        // Trimmed for this test alone: a name of blanks is refused, while any other is saved as
        // typed.
        if (QString::fromStdString(*name).trimmed().isEmpty()) {
            if (!Message("提示", "模板名称不能为空！"))
                return;
            continue;
        }
        if (FTemplates->Find(*name)) {
            const bool yes = Ask("模板已经存在，是否覆盖原有模板？");
            if (!self)
                return;
            if (!yes) {
                // After a refused overwrite the name just typed becomes the next proposal, so the
                // user can alter it instead of starting over.
                proposal = *name;
                continue;
            }
        }
        auto tpl = std::make_unique<TYCTemplate>();
        tpl->TemplateName = *name;
        tpl->IfChange = true;
        const TZrYCOptions& slots = tool->BondCurvesOption().BondCurvesOption;
        // Slots keep their index, gaps included, which lets AddOnsCurves put each curve back in
        // its place and colour. The term is written for future curves only; for the others it
        // stays as constructed.
        for (std::size_t i = 0; i < 5; ++i)
            if (slots[i].BondCurve) {
                tpl->CurveArray[i].CurveName = templateCurveName(slots[i].BondCurve);
                if (IsFutureCurve(slots[i].BondCurve))
                    tpl->CurveArray[i].longTimeTerm = YCNumberText(slots[i].FutureBaseT);
            }
        std::string error;
        // The file comes before the list, so the list never gains a template that the file
        // refused.
        if (!FTemplates->SaveTemplateToXML(*tpl, error)) {
            // Nothing was kept: an unsaved node stays for another try.
            Message("期限结构", error);
            return;
        }
        FTemplates->Put(std::move(tpl));
        FPendingTemplate = nullptr;
        FillTemplateTree();
        // The refill created new items, so the saved one has to be found again by its name.
        for (int i = 0; i < FTemplateTree->topLevelItemCount(); ++i)
            if (FTemplateTree->topLevelItem(i)->text(0).toStdString() == *name)
                FTemplateTree->setCurrentItem(FTemplateTree->topLevelItem(i));
        return;
    }
}

void TfrmGlobalNewBondCurveModel::DeleteTemplateClick() {
    QTreeWidgetItem* selected = FTemplateTree->currentItem();
    if (!selected) {
        Message("期限结构", "请先选择一个模板。");
        return;
    }
    // Copied before the question, as the node may be gone afterwards; from then on the pointer is
    // only compared, not followed.
    const std::string name = selected->text(0).toStdString();
    // The question is modal: the page, and the node, may go meanwhile.
    const QPointer<TfrmGlobalNewBondCurveModel> self(this);
    const bool yes = Ask("确实要删除数据模板——" + name + "吗？");
    if (!self || !yes)
        return;
    if (selected == FPendingTemplate) {
        // Never written: only the node goes.
        DropPendingTemplate();
        return;
    }
    FPendingTemplate = nullptr;
    // The file first: a template the file still holds stays in the list.
    std::string error;
    if (!FTemplates->DelTemplateFromXml(name, error)) {
        Message("期限结构", "删除模板" + name + "报错。");
        return;
    }
    FTemplates->Remove(name);
    FillTemplateTree();
}

void TfrmGlobalNewBondCurveModel::ExportHistoryClick() {
    // The dialog is the page's child on the heap and opens without a loop of
    // the page's own: a page freed meanwhile frees it, and it frees itself
    // when it closes.
    auto* dialog = new TfrmNewBondCurveExportHistory(this, FEnv);
    dialog->FillTree(FCurveNodes);
    if (OnExportDialog) {
        // The callback may free the dialog itself; the guarded pointer then turns null and the
        // delete has no effect.
        const QPointer<TfrmNewBondCurveExportHistory> alive(dialog);
        OnExportDialog(*dialog);
        delete alive.data();
        return;
    }
    // Set on this path only, since the path above deletes the dialog by hand. The call to open
    // returns at once, with the dialog still up.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void TfrmGlobalNewBondCurveModel::HelpDocClick() { base::ui::OpenB1HelpDocument(FContext.get(), kHelpDocument); }

// --- start-up ---------------------------------------------------------------------------

void RegisterYieldCurvePages() {
    RegisterYieldCurveModels();
    RegisterYieldCurveLinks();
    // Creates a new page for each call, owned by the host widget passed as its parent; the last
    // argument is not used.
    base::ui::RegisterB1Page(3701, [](QWidget* AHost, IZrContext* AContext, std::uint32_t) {
        return new TfrmGlobalNewBondCurveModel(AHost, AContext);
    });
}

}  // namespace bond::yieldcurve::ui

void registerStartupYieldCurve() { bond::yieldcurve::ui::RegisterYieldCurvePages(); }
