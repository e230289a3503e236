/*
 * Builds the screening page and carries out its actions: catalogue, plan and scope trees on the
 * left, a condition grid with its expression on the right. Condition edits go through FGrid, which
 * works on the plan manager's temporary plan, and end in UpdateTempPlan, which redraws the rows
 * and the expression box. Saving copies the temporary plan into the user plans, and loading copies
 * a plan back into it. Tree items carry bare pointers to catalogue and plan nodes, so a tree has
 * to be rebuilt when its nodes change. Questions to the user pass through AskName and Tell, which
 * Dialogs can replace.
 */
#include "screener/pages/ScreenerPage.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPagr.h"
#include "core/sector/uZrToolsSector.h"
#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/SecQuery/QELookupTables.h"
#include "screener/SecQuery/QEPlan.h"
#include "screener/SecQuery/QEScriptExecutor.h"
#include "screener/SecQuery/QEShared.h"
#include "screener/dialogs/InputBoox.h"
#include "screener/pages/ConditionGridView.h"
#include "screener/pages/FuncUsage.h"
#include "screener/pages/PlanParamsEditor.h"
#include "screener/pages/ResultExport.h"
#include "screener/pages/ScreenerKeyCapture.h"
#include "screener/pages/SearchFunction.h"

namespace screener::pages {

using namespace secquery;

namespace {

// The length is passed along, so a text with a zero byte inside is not cut there.
QString q(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }
std::string s(const QString& AText) { return AText.toUtf8().toStdString(); }

// Separate roles keep the two pointer types apart: plan trees store under the first, the catalogue
// tree under the second.
constexpr int kPlanRole = Qt::UserRole + 1;
constexpr int kDefineRole = Qt::UserRole + 2;
const char* const kEmptyHint = "选中数量：0，总数：0，选中比例：0.00％";
const char* const kForbidden = "~!@#$%^&*()+=|/\\:;'?.<>\"";

// Gives null for a null item and for an item with nothing stored under ARole, since an absent
// value converts to 0. The cast checks nothing: T must be the type that was stored under that
// role. The item does not own the target, so the result is good only while the catalogue or plan
// node lives.
template <class T>
T* ItemPointer(const QTreeWidgetItem* AItem, int ARole) {
    return AItem ? reinterpret_cast<T*>(AItem->data(0, ARole).value<quintptr>()) : nullptr;
}

// Clears the bold as well as setting it, because NewTree makes the tree's own font bold and a leaf
// would otherwise inherit it.
void SetBoldIfParent(QTreeWidgetItem* AItem) {
    QFont f = AItem->font(0);
    f.setBold(AItem->childCount() > 0);
    AItem->setFont(0, f);
    for (int i = 0; i < AItem->childCount(); ++i)
        SetBoldIfParent(AItem->child(i));
}

// Visits a parent before its children. The child counts are read again during the walk, so AVisit
// must not delete items; FillScopeTree collects them first and deletes afterwards.
void ForEachItem(QTreeWidget* ATree, const std::function<void(QTreeWidgetItem*)>& AVisit) {
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* AItem) {
        AVisit(AItem);
        for (int i = 0; i < AItem->childCount(); ++i)
            walk(AItem->child(i));
    };
    for (int i = 0; i < ATree->topLevelItemCount(); ++i)
        walk(ATree->topLevelItem(i));
}

// Null only for an empty tree; a top-level item without children is itself the leaf.
QTreeWidgetItem* FirstLeaf(QTreeWidget* ATree) {
    QTreeWidgetItem* item = ATree->topLevelItemCount() > 0 ? ATree->topLevelItem(0) : nullptr;
    while (item && item->childCount() > 0)
        item = item->child(0);
    return item;
}

QTreeWidget* NewTree(QWidget* AParent, const char* AName) {
    auto* tree = new QTreeWidget(AParent);
    tree->setObjectName(AName);
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    QFont bold = tree->font();
    bold.setBold(true);
    tree->setFont(bold);
    return tree;
}

// The system sector tree goes into the scope tree's items.
class ScopeTreeTarget : public core::TZrSectorTreeTarget {
public:
    explicit ScopeTreeTarget(QTreeWidget* ATree) : tree_(ATree) {}
    void Clear() override { tree_->clear(); }
    // A null AParent makes a top-level item. The check state is set explicitly because an item
    // without one shows no check box.
    Node AddChild(Node AParent, const std::string& ACaption) override {
        auto* item = AParent ? new QTreeWidgetItem(static_cast<QTreeWidgetItem*>(AParent)) : new QTreeWidgetItem(tree_);
        item->setText(0, q(ACaption));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        return item;
    }

private:
    QTreeWidget* tree_;
};

// Auto-tristate makes a parent follow its children and pass its own check down to them. It is
// switched for the whole tree, so that a bulk change can set each item by itself.
void SetCascade(QTreeWidget* ATree, bool AOn) {
    ForEachItem(ATree, [AOn](QTreeWidgetItem* AItem) {
        if (AOn)
            AItem->setFlags(AItem->flags() | Qt::ItemIsAutoTristate);
        else
            AItem->setFlags(AItem->flags() & ~Qt::ItemIsAutoTristate);
    });
}

// The plan manager's own constructor asks the singleton repository for the
// catalogue, so the repository, which holds its lock while it constructs,
// cannot make one: the page makes it.
ZrPtr<TQEPlanManager> OwnPlanManager() { return ZrPtr<TQEPlanManager>(new TQEPlanManager()); }

}  // namespace

// Returns the message to show, or an empty text when the name is accepted. The name is judged
// trimmed, as actSavePlanExecute stores it.
std::string PlanNameRefusal(const std::string& AName) {
    const std::string_view name = platform::text::trim(AName);
    if (name.empty())
        return "方案名不能为空！？";
    // Counted in UTF-16 units: 35 pass and 36 are refused, and a character outside the basic plane
    // counts as two.
    if (platform::text::utf16Length(name) >= 36)
        return "方案名限制长度为35位,请重新输入。";
    // The forbidden characters are all ASCII, so a byte-wise search cannot hit the inside of a
    // multi-byte UTF-8 character.
    if (name.find_first_of(kForbidden) != std::string_view::npos)
        return "方案名称不能包含以下字符(~!@#$%^&*()+=:;/\\|)，请重新输入。";
    return {};
}

// Compares the whole name exactly; a sector whose name merely contains one of these stays in the
// scope tree.
bool IsExcludedScopeSector(const std::string& AName) {
    static const char* const kExcluded[] = {"股票指数",
                                            "交易所股票指数",
                                            "Zelm概念指数",
                                            "Zelm中国行业指数",
                                            "Zelm证监会行业指数",
                                            "Zelm行业指数(一级行业)",
                                            "Zelm行业指数(二级行业)",
                                            "Zelm行业指数(三级行业)",
                                            "Zelm行业指数(四级行业)",
                                            "沪深交易所核心指数",
                                            "中证规模指数",
                                            "新华富时综合指数"};
    return std::any_of(std::begin(kExcluded), std::end(kExcluded), [&](const char* e) { return AName == e; });
}

// Removes every occurrence of the set's template prefix, not just a leading one: for qeStock
// "股票筛选模板——A" becomes "A". A set without a prefix returns the name as it is.
std::string StripPlanPrefix(const std::string& AName, TQEFuncDisplay ASet) {
    const char* prefix = ASet == qeStock  ? "股票筛选模板——"
                         : ASet == qeFund ? "基金筛选模板——"
                         : ASet == qeBond ? "债券筛选模板——"
                                          : "";
    const std::string p = prefix;
    if (p.empty())
        return AName;
    std::string result = AName;
    // Both sides are upper-cased for the search only; the erase works on the original text, so the
    // rest of the name keeps its case.
    const std::string upperPrefix = platform::text::asciiUpper(p);
    for (std::size_t at = 0;;) {
        at = platform::text::asciiUpper(result).find(upperPrefix, at);
        if (at == std::string::npos)
            break;
        // The search position stays where it is, so the next round starts at the text that closed
        // up. Each round shortens the name, which ends the loop.
        result.erase(at, p.size());
    }
    return result;
}

// Plans passed in stay the caller's, while FOwnedPlans keeps the page's own manager alive
// otherwise. FGrid is built on the manager's temporary plan, and members are initialised in their
// declared order, so FPlanManager has to be declared before FGrid, and FOwnedPlans before
// FPlanManager.
TFrmPageEquityQuery2::TFrmPageEquityQuery2(QWidget* AOwner, TQEFunctionManager* ACatalogue, TQEPlanManager* APlans)
    : TfrmChildPageBase(AOwner),
      FFunctionManager(ACatalogue ? ACatalogue : TQEFunctionManager::CreateInstance()),
      FOwnedPlans(APlans ? nullptr : OwnPlanManager()),
      FPlanManager(APlans ? APlans : FOwnedPlans.get()),
      FGrid(FPlanManager->TempPlan()) {
    setWindowTitle(QString::fromUtf8("条件选股"));
    resize(1010, 580);
    QFont font(QString::fromUtf8("宋体"));
    font.setPixelSize(12);
    setFont(font);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    pnlToolBar = new QWidget(this);
    pnlToolBar->setObjectName("pnlToolBar");
    auto* tools = new QHBoxLayout(pnlToolBar);
    tools->setContentsMargins(2, 2, 2, 2);
    // Each button made here sets the key capture again before its action and runs both inside
    // Guarded. ARun is moved into the slot because the slot outlives this call.
    const auto tool = [&](const char* ACaption, const char* AHint, std::function<void()> ARun) {
        auto* button = new QPushButton(QString::fromUtf8(ACaption), pnlToolBar);
        button->setFlat(true);
        if (AHint)
            button->setToolTip(core::ui::PlainToolTip(QString::fromUtf8(AHint)));
        connect(button, &QPushButton::clicked, this, [this, ARun = std::move(ARun)] {
            core::Guarded(this, [&] {
                SetKeyCapture();
                ARun();
            });
        });
        tools->addWidget(button);
    };
    tool("新建筛选", nullptr, [this] { actNewExecute(); });
    tool("重置选择范围", nullptr, [this] { actResetScopeExecute(); });
    tool("编辑条件参数", "编辑选中的条件", [this] { actConditionEditParamExecute(); });
    tool("删除条件", "删除选中的条件", [this] { actConditionGridDeleteExecute(); });
    tool("使用帮助", nullptr, [this] { actHelpExecute(); });
    tools->addStretch(1);
    root->addWidget(pnlToolBar);
    auto* split = new QSplitter(Qt::Horizontal, this);
    root->addWidget(split, 1);
    auto* left = new QSplitter(Qt::Vertical, split);
    pnlLeft = left;
    RzPageControl_Func = new QTabWidget(left);
    RzPageControl_Func->setObjectName("RzPageControl_Func");
    auto* funcPage = new QWidget;
    auto* funcColumn = new QVBoxLayout(funcPage);
    funcColumn->setContentsMargins(0, 0, 0, 0);
    funcColumn->setSpacing(0);
    tvSystemFunctions = NewTree(funcPage, "tvSystemFunctions");
    funcColumn->addWidget(tvSystemFunctions, 1);
    pnlSearch = new QPushButton(QString::fromUtf8(" <按拼音查找指标>"), funcPage);
    pnlSearch->setObjectName("pnlSearch");
    pnlSearch->setFlat(true);
    funcColumn->addWidget(pnlSearch);
    RzPageControl_Func->addTab(funcPage, QString::fromUtf8("待选指标"));
    // Made without a parent: addTab puts the page under the tab widget, which then owns it.
    tvSystemPlans = NewTree(nullptr, "tvSystemPlans");
    RzPageControl_Func->addTab(tvSystemPlans, QString::fromUtf8("Zelm方案"));
    tvUserPlans = NewTree(nullptr, "tvUserPlans");
    RzPageControl_Func->addTab(tvUserPlans, QString::fromUtf8("我的方案"));

    auto* pageSector = new QTabWidget(left);
    auto* sectorPage = new QWidget;
    auto* sectorColumn = new QVBoxLayout(sectorPage);
    sectorColumn->setContentsMargins(0, 0, 0, 0);
    rzSectors = NewTree(sectorPage, "rzSectors");
    sectorColumn->addWidget(rzSectors, 1);
    lblSectorCount = new QLabel(sectorPage);
    sectorColumn->addWidget(lblSectorCount);
    pageSector->addTab(sectorPage, QString::fromUtf8("待选范围"));
    left->setSizes({334, 246});

    auto* rightSplit = new QSplitter(Qt::Vertical, split);
    auto* right = new QWidget(rightSplit);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    auto* conditionPages = new QTabWidget(right);
    FPlanTree = new TConditionGridView(FGrid);
    conditionPages->addTab(FPlanTree, QString::fromUtf8("条件列表"));
    rightColumn->addWidget(conditionPages, 1);
    auto* expressionRow = new QHBoxLayout;
    expressionRow->addWidget(new QLabel(QString::fromUtf8("条件表达式:"), right));
    edExpression = new QLineEdit(right);
    edExpression->setObjectName("edExpression");
    edExpression->setToolTip(QString::fromUtf8(
        "条件表达式指明各项选股条件的关系。\n格式为: #1 <关系> #2 <关系> . . .\n其中#n表示表中第n个条件，"
        "<关系>可以是and或or，\n括号决定优先关系，如: #1 or (#2 and #3)"));
    expressionRow->addWidget(edExpression, 1);
    rightColumn->addLayout(expressionRow);
    BuildRunControls(rightSplit);
    rightSplit->setSizes({200, 380});
    split->setSizes({233, 777});

    connect(pnlSearch, &QPushButton::clicked, this, [this] { ShowSearch(); });
    // Connected after the tabs were added, so the index change of the first addTab does not reach
    // PlanTabShown. The indexes it receives follow the order of the addTab calls above.
    connect(RzPageControl_Func, &QTabWidget::currentChanged, this, [this](int AIndex) { PlanTabShown(AIndex); });
    for (QTreeWidget* tree : {tvSystemPlans, tvUserPlans}) {
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, tree] { LoadPlan(tree); });
        connect(tree, &QTreeWidget::itemClicked, this, [this, tree] {
            FFocusedTreeView = tree;
            // Only a click in the user plans unlocks renaming here, since actRenamePlanExecute
            // works on that tree alone.
            if (tree == tvUserPlans)
                FHasLastPlanNode = true;
            SetKeyCapture();
        });
    }
    // Fires for each item whose check state changes, also through the cascade. Code that changes
    // many items therefore blocks the tree's signals and updates the count once at the end.
    connect(rzSectors, &QTreeWidget::itemChanged, this, [this] { UpdateSectorCount(); });
    connect(tvSystemFunctions, &QTreeWidget::itemDoubleClicked, this, [this] { actAddFunctionExecute(); });
    // textEdited reports typing but not setText, so writing the grid's expression into the box
    // does not come back here as an edit.
    connect(edExpression, &QLineEdit::textEdited, this,
            [this](const QString& AText) { FGrid.ExpressionText = s(AText); });
    // The capture is the reverse of the focus: while an operator cell is being edited, typed keys
    // stay with the grid.
    FPlanTree->OnOperatorFocus = [](bool AGained) { SetMasterKeyCapture(!AGained); };
    FPlanTree->OnExpressionChanged = [this] { edExpression->setText(q(FGrid.ExpressionText)); };
    FPlanTree->OnEditParams = [this](int) { actConditionEditParamExecute(); };
    BuildMenus();
    BuildResultMenu();
    UpdateSectorCount();
}

TFrmPageEquityQuery2::~TFrmPageEquityQuery2() {
    // No worker event reaches a page that is going: the handle first, then
    // the worker is told to stop and joined.
    FWeak.invalidate();
    ReleaseRun();
}

// Null when there is no add-in, so callers test the context before asking it for anything.
ZrPtr<IZrContext> TFrmPageEquityQuery2::PageContext() {
    const ZrPtr<TZrUserAddInBase> addIn = GetDataCubeAddIn();
    return addIn ? addIn->GetContext() : nullptr;
}

void TFrmPageEquityQuery2::BuildMenus() {
    // ActionsContextMenu makes the widget's actions its right-click menu, in the order in which
    // they are added, so the calls below also fix the menu order.
    const auto add = [this](QWidget* AWidget, const char* ACaption, std::function<void()> ARun) {
        auto* action = new QAction(QString::fromUtf8(ACaption), AWidget);
        connect(action, &QAction::triggered, this, [ARun = std::move(ARun)] { ARun(); });
        AWidget->addAction(action);
        AWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
        return action;
    };
    const auto separator = [](QWidget* AWidget) {
        auto* line = new QAction(AWidget);
        line->setSeparator(true);
        AWidget->addAction(line);
    };
    add(FPlanTree, "删除条件", [this] { actConditionGridDeleteExecute(); });
    add(FPlanTree, "全部清除", [this] { actConditionGridClearExecute(); });
    separator(FPlanTree);
    add(FPlanTree, "上移", [this] { actConditionMoveUpExecute(); });
    add(FPlanTree, "下移", [this] { actConditionMoveDownExecute(); });
    separator(FPlanTree);
    add(FPlanTree, "编辑条件参数", [this] { actConditionEditParamExecute(); });
    FFunctionHelpAction = add(FPlanTree, "指标帮助", [this] {
        const int row = FPlanTree->FocusedRow();
        // The focused row is checked against the plan before it is used as an index; no row, a
        // missing definition and a group all show nothing.
        if (row >= 0 && row < FPlanManager->TempPlan().ConditionCount())
            if (const TQEFunctionDefine* define = FPlanManager->TempPlan().Conditions(row).GetFunctionDefine(false);
                define && !define->IsGroup)
                ShowFunctionUsage(*define);
    });
    add(tvSystemFunctions, "指标帮助", [this] {
        if (const TQEFunctionDefine* define =
                ItemPointer<TQEFunctionDefine>(tvSystemFunctions->currentItem(), kDefineRole);
            define && !define->IsGroup)
            ShowFunctionUsage(*define);
    });
    add(rzSectors, "重置选股范围", [this] { actResetScopeExecute(); });
    add(tvUserPlans, "删除", [this] { actDeletePlanExecute(); });
    add(tvUserPlans, "更名", [this] { actRenamePlanExecute(); });
    add(tvSystemPlans, "方案说明", [this] {
        if (const TQEPlan* plan = ItemPointer<TQEPlan>(tvSystemPlans->currentItem(), kPlanRole); plan && !plan->IsGroup)
            ShowPlanDescription(*plan);
    });
}

// Entering turns the master page's key capture off and PageLeave turns it on again, so the master
// page gets its typed keys back once this page is left.
void TFrmPageEquityQuery2::PageEnter() {
    FThread.check();
    SetMasterKeyCapture(false);
}
void TFrmPageEquityQuery2::PageLeave() {
    FThread.check();
    SetMasterKeyCapture(true);
}

// Leaves typed keys to the expression box while it has the focus and gives them to the master page
// otherwise. Handlers call it first because a click may have moved the focus.
void TFrmPageEquityQuery2::SetKeyCapture() { SetMasterKeyCapture(!edExpression->hasFocus()); }

// A value outside the three sets, or the current one again, changes nothing and rebuilds nothing.
// Both FFuncDisplay and FSectorCategory must be set before RefreshView, because the tree builders
// read them to choose their nodes.
void TFrmPageEquityQuery2::SetFuncDisplay(int AValue) {
    FThread.check();
    if ((AValue != qeStock && AValue != qeFund && AValue != qeBond) || AValue == FFuncDisplay)
        return;
    FFuncDisplay = static_cast<TQEFuncDisplay>(AValue);
    FPlanManager->UserPlan().QEFuncDisplay = FFuncDisplay;
    FSectorCategory = FFuncDisplay == qeStock ? bscEquity : FFuncDisplay == qeFund ? bscFund : bscBond;
    RefreshView();
}

// Rebuilds all four trees for the current set. The user group is created before the catalogue tree
// is built from the catalogue, and the scope is reset only after its tree is filled, because the
// reset checks that tree's first leaf.
void TFrmPageEquityQuery2::RefreshView() {
    FThread.check();
    ++FRebuildCount;
    FFunctionManager->CreateUserGroup();
    BuildCatalogueTree();
    FillScopeTree();
    BuildPlanTree(tvSystemPlans, FPlanManager->SystemPlan());
    BuildPlanTree(tvUserPlans, FPlanManager->UserPlan());
    actResetScopeExecute();
    SelectFirstLeaf(tvSystemPlans);
    SelectFirstLeaf(tvUserPlans);
    // Top-level catalogue nodes open in tree order up to the first node below them.
    bool reachedChild = false;
    // With two childless nodes before one that has children, the first three are opened and the
    // loop stops.
    for (int i = 0; i < tvSystemFunctions->topLevelItemCount() && !reachedChild; ++i) {
        QTreeWidgetItem* top = tvSystemFunctions->topLevelItem(i);
        top->setExpanded(true);
        reachedChild = top->childCount() > 0;
    }
    // Reached when the catalogue is empty or has top-level nodes only; the page then starts from
    // an empty condition list.
    if (!reachedChild)
        actNewExecute();
}

void TFrmPageEquityQuery2::BuildCatalogueTree() {
    FThread.check();
    tvSystemFunctions->clear();
    // The lock covers the walk over the catalogue. The items keep the addresses of its definitions
    // after the unlock, so the definitions must stay in place as long as this tree shows them.
    FFunctionManager->Lock();
    TQEFunctionDefine& root = FFunctionManager->RootGroup();
    // The root is checked as every group is; its children are the top level.
    if ((root.FuncDisplays & FuncDisplayBit(FFuncDisplay)) && root.Visible)
        AddCatalogueNodes(root, nullptr);
    FFunctionManager->Unlock();

    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    const ZrPtr<IPlovanUser> user = zrQuery<IPlovanUser>(cache ? cache->GetObject("IPlovanUser") : nullptr);
    if (user && user->GetLoginUserType() == "1") {
        const QList<QTreeWidgetItem*> found =
            tvSystemFunctions->findItems(QString::fromUtf8("盈利预测"), Qt::MatchExactly | Qt::MatchRecursive);
        // Deleting the item takes it out of the tree together with its branch. Only the first
        // match in the list goes.
        if (!found.isEmpty())
            delete found.front();
    }
    tvSystemFunctions->collapseAll();
    // Runs after the removal above, so a parent that lost its last child there is not shown bold.
    for (int i = 0; i < tvSystemFunctions->topLevelItemCount(); ++i)
        SetBoldIfParent(tvSystemFunctions->topLevelItem(i));
    // Flat position 1: normally the first node below the first top-level node.
    if (QTreeWidgetItem* first = tvSystemFunctions->topLevelItem(0)) {
        QTreeWidgetItem* second = first->childCount() > 0 ? first->child(0) : tvSystemFunctions->topLevelItem(1);
        if (second)
            second->setExpanded(true);
    }
}

// Skipping a child skips its whole branch, because the recursion comes after the test: a visible
// indicator under a hidden group does not appear. FuncDisplays is a bit set, so one definition can
// belong to several sets.
void TFrmPageEquityQuery2::AddCatalogueNodes(TQEFunctionDefine& AGroup, QTreeWidgetItem* AParent) {
    for (std::int32_t i = 0; i < AGroup.Count(); ++i) {
        TQEFunctionDefine& child = AGroup[i];
        if (!(child.FuncDisplays & FuncDisplayBit(FFuncDisplay)) || !child.Visible)
            continue;
        auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(tvSystemFunctions);
        item->setText(0, q(child.DisplayName));
        item->setData(0, kDefineRole, QVariant::fromValue(reinterpret_cast<quintptr>(&child)));
        AddCatalogueNodes(child, item);
    }
}

// Replaces every item, and with them the stored plan addresses, so this has to follow each change
// to the plans below ARoot. The old selection and expansion are lost; callers restore what they
// need.
void TFrmPageEquityQuery2::BuildPlanTree(QTreeWidget* ATree, TQEPlan& ARoot) {
    ATree->clear();
    AddPlanNodes(ARoot, ATree, nullptr);
    for (int i = 0; i < ATree->topLevelItemCount(); ++i)
        SetBoldIfParent(ATree->topLevelItem(i));
}

// Unlike the catalogue's bit test, a plan belongs to exactly one set. A group of another set hides
// its plans too, as its branch is never entered.
void TFrmPageEquityQuery2::AddPlanNodes(TQEPlan& APlan, QTreeWidget* ATree, QTreeWidgetItem* AParent) {
    for (std::int32_t i = 0; i < APlan.Count(); ++i) {
        TQEPlan& child = APlan.Items(i);
        if (child.QEFuncDisplay != FFuncDisplay)
            continue;
        auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(ATree);
        item->setText(0, q(child.Name));
        item->setData(0, kPlanRole, QVariant::fromValue(reinterpret_cast<quintptr>(&child)));
        AddPlanNodes(child, ATree, item);
    }
}

// Leaves an empty tree alone; otherwise the ancestors are opened so that the selected leaf can be
// seen.
void TFrmPageEquityQuery2::SelectFirstLeaf(QTreeWidget* ATree) {
    if (QTreeWidgetItem* leaf = FirstLeaf(ATree)) {
        ATree->setCurrentItem(leaf);
        for (QTreeWidgetItem* p = leaf->parent(); p; p = p->parent())
            p->setExpanded(true);
    }
}

void TFrmPageEquityQuery2::PlanTabShown(int AIndex) {
    // Index 0 is the catalogue tab, which has no plan to select; it and -1 fall through to the
    // return.
    QTreeWidget* tree = AIndex == 1 ? tvSystemPlans : AIndex == 2 ? tvUserPlans : nullptr;
    if (!tree)
        return;
    SelectFirstLeaf(tree);
    if (QTreeWidgetItem* leaf = tree->currentItem())
        leaf->setExpanded(true);
    FFocusedTreeView = tree;
    // False for an empty tree, which keeps a later rename from starting.
    FHasLastPlanNode = tree->currentItem() != nullptr;
}

void TFrmPageEquityQuery2::FillScopeTree() {
    FThread.check();
    // Each added item sets a check state, and without the blocker each one would recount the whole
    // half-built tree. The label is brought up to date by the scope reset that RefreshView runs
    // afterwards.
    const QSignalBlocker quiet(rzSectors);
    ScopeTreeTarget target(rzSectors);
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    TZrSectorTools::FillSystemSectorTree(cache.get(), target, core::SectorCategoryBit(FSectorCategory), true);
    // The index sectors are no scope: dropped at any depth with their branches.
    std::vector<QTreeWidgetItem*> excluded;
    ForEachItem(rzSectors, [&](QTreeWidgetItem* AItem) {
        if (IsExcludedScopeSector(s(AItem->text(0))))
            excluded.push_back(AItem);
    });
    // Deepest first, so no item is freed twice through its parent.
    for (auto it = excluded.rbegin(); it != excluded.rend(); ++it) {
        // If A and a B below it are both excluded, B is skipped and goes when A is deleted. The
        // ancestors read here still exist, since the reversed walk reaches them after their
        // descendants.
        bool underExcluded = false;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            underExcluded = underExcluded || std::find(excluded.begin(), excluded.end(), p) != excluded.end();
        if (!underExcluded)
            delete *it;
    }
    for (int i = 0; i < rzSectors->topLevelItemCount(); ++i)
        SetBoldIfParent(rzSectors->topLevelItem(i));
}

// Leaves exactly one leaf checked, the first, with its ancestors partially checked.
void TFrmPageEquityQuery2::actResetScopeExecute() {
    FThread.check();
    // FirstLeaf gives null for an empty tree and the leaf is used unchecked below, so this return
    // is required.
    if (rzSectors->topLevelItemCount() == 0) {
        UpdateSectorCount();
        return;
    }
    {
        const QSignalBlocker quiet(rzSectors);
        // With the cascade off each setCheckState touches one item only, which is why the
        // ancestors get their partial state by hand. It goes on again at the end so that the
        // user's clicks spread through the tree.
        SetCascade(rzSectors, false);
        ForEachItem(rzSectors, [](QTreeWidgetItem* AItem) { AItem->setCheckState(0, Qt::Unchecked); });
        QTreeWidgetItem* leaf = FirstLeaf(rzSectors);
        rzSectors->setCurrentItem(leaf);
        leaf->setCheckState(0, Qt::Checked);
        for (QTreeWidgetItem* p = leaf->parent(); p; p = p->parent())
            p->setCheckState(0, Qt::PartiallyChecked);
        SetCascade(rzSectors, true);
    }
    // Called outside the blocked section because the blocked signals did not update the label.
    UpdateSectorCount();
}

// Counts checked leaves only: a fully checked parent with three leaves adds 3, not 4.
void TFrmPageEquityQuery2::UpdateSectorCount() {
    int leaves = 0;
    ForEachItem(rzSectors, [&](QTreeWidgetItem* AItem) {
        if (AItem->childCount() == 0 && AItem->checkState(0) == Qt::Checked)
            ++leaves;
    });
    lblSectorCount->setText(QString::fromUtf8("   选中板块数： ") + QString::number(leaves) + QString::fromUtf8(" 个"));
}

// Returns the codes of the checked sectors, sorted and without duplicates; without a cache the
// scope is empty.
std::vector<std::string> TFrmPageEquityQuery2::CollectScope() const {
    const ZrPtr<IZrContext> context = const_cast<TFrmPageEquityQuery2*>(this)->PageContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    std::vector<std::string> codes;
    if (!cache)
        return codes;
    ForEachItem(rzSectors, [&](QTreeWidgetItem* AItem) {
        // A partially checked parent is passed over, but the walk still goes on to its children. A
        // fully checked parent contributes its own sector beside theirs.
        if (AItem->checkState(0) != Qt::Checked)
            return;
        if (const ZrPtr<IZrSector> sector = cache->GetSector(s(AItem->text(0))))
            for (const std::string& code : sector->GetElementAll())
                codes.push_back(code);
    });
    // A code can come from several sectors. unique drops only neighbouring duplicates, so the sort
    // has to come first: b, a, b becomes a, b.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

// The screener command calls this after SetFuncDisplay and after stopping the query, so opening
// the page through the command starts without conditions. Plan, rows and expression box are
// cleared together so that they do not disagree.
void TFrmPageEquityQuery2::actNewExecute() {
    FThread.check();
    SetKeyCapture();
    FPlanManager->TempPlan().ClearConditions();
    FGrid.Rows.clear();
    edExpression->clear();
    RzPageControl_Func->setCurrentIndex(0);
    UpdateTempPlan();
    pnlHint->setText(QString::fromUtf8(kEmptyHint));
}

// The closing step of each condition edit. The box is filled last, from the grid, because an edit
// may also have changed the expression.
void TFrmPageEquityQuery2::UpdateTempPlan() {
    FThread.check();
    FGrid.UpdateTempPlan();
    FPlanTree->ShowRows();
    edExpression->setText(q(FGrid.ExpressionText));
}

// Goes the other way from UpdateTempPlan: the box's text is taken into the grid first, then the
// plan is prepared from it. The grid asks the user through the callback and so needs no dialog of
// its own.
void TFrmPageEquityQuery2::PrepareTempPlan(bool AScriptRunning) {
    FThread.check();
    FGrid.ExpressionText = s(edExpression->text());
    FGrid.PrepareTempPlan(AScriptRunning, [this](const std::string& ACaption, const std::string& APrompt,
                                                 std::string& AValue) { return AskName(ACaption, APrompt, AValue); });
}

void TFrmPageEquityQuery2::actAddFunctionExecute() {
    FThread.check();
    const QTreeWidgetItem* item = tvSystemFunctions->currentItem();
    // The grid works on the expression as it stands in the box.
    FGrid.ExpressionText = s(edExpression->text());
    if (FGrid.AddFunction(ItemPointer<TQEFunctionDefine>(item, kDefineRole), true))
        UpdateTempPlan();
}

// Called by the search form. A refused indicator leaves the catalogue selection and the view as
// they are.
void TFrmPageEquityQuery2::ConfirmFunction(const std::string&, TQEFunctionDefine* ADefine) {
    FThread.check();
    FGrid.ExpressionText = s(edExpression->text());
    if (!FGrid.AddFunction(ADefine, false))
        return;
    // The chosen indicator is shown in the catalogue.
    ForEachItem(tvSystemFunctions, [&](QTreeWidgetItem* AItem) {
        // The match is by address, which works because the search form is given the same function
        // manager that filled this tree.
        if (ItemPointer<TQEFunctionDefine>(AItem, kDefineRole) == ADefine) {
            for (QTreeWidgetItem* p = AItem->parent(); p; p = p->parent())
                p->setExpanded(true);
            tvSystemFunctions->setCurrentItem(AItem);
        }
    });
    UpdateTempPlan();
}

void TFrmPageEquityQuery2::actConditionGridDeleteExecute() {
    FThread.check();
    SetKeyCapture();
    // The focused row only decides whether anything happens; the rows that go are the selected
    // ones.
    if (FPlanTree->FocusedRow() < 0)
        return;
    FGrid.ExpressionText = s(edExpression->text());
    FGrid.DeleteRows(FPlanTree->SelectedRows());
    UpdateTempPlan();
}

void TFrmPageEquityQuery2::actConditionGridClearExecute() {
    FThread.check();
    SetKeyCapture();
    FGrid.Clear();
    UpdateTempPlan();
}

void TFrmPageEquityQuery2::actConditionMoveUpExecute() {
    const std::vector<int> rows = FPlanTree->SelectedRows();
    if (rows.empty())
        return;
    // Only the first row that SelectedRows lists is moved, even when several are selected.
    FGrid.MoveUp(rows.front());
    UpdateTempPlan();
}

void TFrmPageEquityQuery2::actConditionMoveDownExecute() {
    const std::vector<int> rows = FPlanTree->SelectedRows();
    if (rows.empty())
        return;
    FGrid.MoveDown(rows.front());
    UpdateTempPlan();
}

void TFrmPageEquityQuery2::actConditionEditParamExecute() {
    FThread.check();
    SetKeyCapture();
    const int row = FPlanTree->FocusedRow();
    if (row < 0 || row >= FPlanManager->TempPlan().ConditionCount())
        return;
    PrepareTempPlan(false);
    // Taken after PrepareTempPlan, so the reference points into the plan as it was prepared.
    TQECondition& condition = FPlanManager->TempPlan().Conditions(row);
    try {
        core::ui::HeapDialog<TdlgPlanParamsEditor> dialog(this);
        std::int32_t count = 0;
        dialog->SetConditionA(condition, count, false);
        // A condition that reports no parameters ends here without showing a dialog.
        if (count < 1)
            return;
        const bool ok = Dialogs.EditParams ? Dialogs.EditParams(*dialog) : dialog.Run() == QDialog::Accepted;
        // The dialog belongs to the page and can go with it during the modal run, so it is tested
        // again before its condition is read. Nothing is copied back unless the dialog was
        // accepted.
        if (!ok || !dialog)
            return;
        condition.Assign(dialog->GetCondition());
    } catch (const std::exception& e) {
        Tell(e.what(), TPageMessageIcon::Warning);
        return;
    }
    UpdateTempPlan();
}

void TFrmPageEquityQuery2::LoadPlan(QTreeWidget* ATree) {
    FThread.check();
    FFocusedTreeView = ATree;
    QTreeWidgetItem* item = ATree->currentItem();
    if (!item)
        return;
    // Set before the leaf test, so choosing a group also unlocks renaming although no plan is
    // loaded from it.
    FHasLastPlanNode = true;
    TQEPlan* plan = ItemPointer<TQEPlan>(item, kPlanRole);
    if (item->childCount() > 0 || !plan || plan->IsGroup)
        return;
    try {
        TQEPlan& temp = FPlanManager->TempPlan();
        plan->AssignTo(temp);
        // The bare name becomes the suggestion when the user saves; a template's prefix is not
        // carried into the user's own plans.
        FCurrentPlanName = StripPlanPrefix(plan->Name, FFuncDisplay);
        edExpression->setText(q(plan->Expression));
        UpdateTempPlan();
    } catch (const std::exception&) {
        // A plan that cannot be taken leaves what was assigned.
    }
}

bool TFrmPageEquityQuery2::AskName(const std::string& ACaption, const std::string& APrompt, std::string& AValue) {
    if (Dialogs.InputQuery)
        return Dialogs.InputQuery(ACaption, APrompt, AValue);
    // The box has no owner: the page may go while it waits, AValue with it.
    const QPointer<QWidget> self(this);
    // AValue is written only after the box was confirmed and the page is still there, so a
    // cancelled box leaves it unchanged.
    std::string value = AValue;
    if (!dialogs::RunInputBoox(ACaption, APrompt, value) || !self)
        return false;
    AValue = value;
    return true;
}

// True only for a Yes from the box; a plain OK message returns false, so the result means
// something only with AYesNo.
bool TFrmPageEquityQuery2::Tell(const std::string& AText, TPageMessageIcon AIcon, bool AYesNo,
                                const std::string& ACaption) {
    if (Dialogs.Message)
        return Dialogs.Message(AText, ACaption, AIcon, AYesNo);
    const core::ui::BoxKind kind = AIcon == TPageMessageIcon::Warning       ? core::ui::BoxKind::Warning
                                   : AIcon == TPageMessageIcon::Information ? core::ui::BoxKind::Information
                                   : AIcon == TPageMessageIcon::Error       ? core::ui::BoxKind::Error
                                                                            : core::ui::BoxKind::Question;
    // The box has no owner: a page that went while it waited answers No.
    const QPointer<QWidget> self(this);
    const int answer = core::ui::AskBox(nullptr, kind, q(ACaption), q(AText),
                                        AYesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    return self && answer == QMessageBox::Yes;
}

void TFrmPageEquityQuery2::actSavePlanExecute() {
    FThread.check();
    SetKeyCapture();
    TQEPlan& temp = FPlanManager->TempPlan();
    PrepareTempPlan(false);
    TQEPlan& users = FPlanManager->UserPlan();
    TQEPlan* target = nullptr;
    std::string name;
    const QPointer<QWidget> self(this);
    for (;;) {
        // The page is tested on each round, since it may have gone while the message of the last
        // round was open. FCurrentPlanName keeps what was typed, so a refused name is offered
        // again for correction.
        if (!self || !AskName("保存到我的方案", "请输入方案名称", FCurrentPlanName))
            return;
        const std::string refusal = PlanNameRefusal(FCurrentPlanName);
        if (!refusal.empty()) {
            Tell(refusal, TPageMessageIcon::Warning);
            continue;
        }
        name = std::string(platform::text::trim(FCurrentPlanName));
        if (TQEPlan* existing = users.FindPlan(name)) {
            // Declining to overwrite goes back to the name question instead of giving up the save.
            if (!Tell("方案已存在，是否覆盖？", TPageMessageIcon::Information, true))
                continue;
            target = existing;
        } else {
            target = &users.Add();
        }
        break;
    }
    // An overwritten plan is emptied first, so nothing of its old content remains beside the new.
    target->Clear();
    // AddPlanNodes shows only plans of the current set; without this the saved plan could be
    // missing from the tree.
    target->QEFuncDisplay = FFuncDisplay;
    temp.QEFuncDisplay = FFuncDisplay;
    temp.AssignTo(*target);
    // Name and flags are set after AssignTo, so the copy cannot overwrite them with the temporary
    // plan's.
    target->Name = name;
    target->IsGroup = false;
    target->Visible = true;
    FPlanManager->SaveUserPlan();
    BuildPlanTree(tvUserPlans, users);
    tvUserPlans->expandAll();
}

void TFrmPageEquityQuery2::actRenamePlanExecute() {
    FThread.check();
    if (!FHasLastPlanNode)
        return;
    // Has a side effect: when the chosen item is a plan, its conditions replace those in the grid.
    LoadPlan(tvUserPlans);
    TQEPlan* plan = ItemPointer<TQEPlan>(tvUserPlans->currentItem(), kPlanRole);
    if (!plan)
        return;
    std::string newName = plan->Name;
    if (!AskName("更名", "新名称", newName))
        return;
    TQEPlan& users = FPlanManager->UserPlan();
    const std::string trimmed(platform::text::trim(newName));
    // An unchanged name finds the plan itself and is no clash. Renaming A to an existing B shows
    // the message and keeps A.
    if (users.FindPlan(trimmed) && newName != plan->Name) {
        const QPointer<QWidget> self(this);
        Tell("方案已存在!", TPageMessageIcon::Question);
        if (!self)
            return;
    } else {
        plan->Name = newName;
    }
    FPlanManager->SaveUserPlan();
    BuildPlanTree(tvUserPlans, users);
    tvUserPlans->expandAll();
}

void TFrmPageEquityQuery2::actDeletePlanExecute() {
    FThread.check();
    SetKeyCapture();
    TQEPlan& users = FPlanManager->UserPlan();
    if (const QTreeWidgetItem* item = tvUserPlans->currentItem()) {
        TQEPlan* plan = users.FindPlan(s(item->text(0)));
        // Groups are kept, and a plan without a parent has no list to be removed from.
        if (plan && !plan->IsGroup && plan->Parent()) {
            // The tree item carries the removed plan's address until BuildPlanTree below, so
            // nothing in between may read it.
            plan->Parent()->Remove(plan);
            FPlanManager->TempPlan().Clear();
        }
    }
    // Saved, and the tree rebuilt, also when nothing was deleted.
    FPlanManager->SaveUserPlan();
    BuildPlanTree(tvUserPlans, users);
    tvUserPlans->expandAll();
}

void TFrmPageEquityQuery2::actHelpExecute() {
    SetKeyCapture();
    std::error_code ec;
    const std::filesystem::path file = ScreenerEtcFile("EquityQuery/HelpUrl.ini");
    // The error_code form does not throw, so a missing or unreachable file simply means that no
    // help opens.
    if (!std::filesystem::exists(file, ec))
        return;
    const std::string url = platform::IniFile(file).readString("Help", "HelpUrl");
    // The help is a web page: a file or script address from the file is not followed.
    if (!core::url::IsWebAddress(platform::text::trim(url)))
        return;
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrPagr> pagr = context ? context->GetPagr() : nullptr;
    // A non-null pagr proves that the context exists, so the context is used below without another
    // test.
    if (!pagr)
        return;
    const ZrPtr<IZrSession> session = context->GetSession();
    const ZrPtr<IZrMasterPage> master = context->GetActiveMasterPage();
    if (const ZrPtr<IZrPagrPage> page = pagr->GetPagrPage(session.get(), master.get())) {
        page->Navigate(url);
        page->Show();
    }
}

void TFrmPageEquityQuery2::ShowSearch() {
    FThread.check();
    SetKeyCapture();
    // open() returns at once and the form stays up, so the callback runs later, while the page
    // that owns the form is still there.
    auto* form = new TSearchFunctionForm(this, FFuncDisplay, FFunctionManager);
    form->FOnConfirmEvent = [this](const std::string& AText, TQEFunctionDefine* ADefine) {
        ConfirmFunction(AText, ADefine);
    };
    const QPoint bottomLeft = RzPageControl_Func->mapToGlobal(QPoint(0, RzPageControl_Func->height()));
    // Half the height, halves to even as the form's rounding does.
    const int h = static_cast<int>(std::nearbyint(RzPageControl_Func->height() / 2.0));
    // The form's lower edge lies 26 pixels below that of the tab widget. For a height of 334, h is
    // 167 and the top sits 141 above the widget's bottom.
    form->setGeometry(bottomLeft.x(), bottomLeft.y() - h + 26, RzPageControl_Func->width(), h);
    form->open();
}

}  // namespace screener::pages
