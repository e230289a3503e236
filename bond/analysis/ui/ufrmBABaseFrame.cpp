/*
 * Holds what the bond analysis frames share: loading and querying grids, passing on grid events,
 * building the chart area, and filling the sector tree and a grid from a sector. A grid can be
 * queried only once its configuration has given it a report name. FLoading and FPending bridge
 * that gap by parking an early query until the configuration arrives. The remaining functions are
 * free helpers that keep no state and tolerate a null context.
 */
#include "bond/analysis/ui/ufrmBABaseFrame.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <set>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/analysis/uZrBARules.h"
#include "bond/base/uZrB1Module.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/base/ui/uZrQ1108AddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/datetime/ServerClock.h"
#include "core/sector/uZrToolsSector.h"
#include "screener/broker/PelmoResponse.h"
#include "widgets/pages/SectorItems.h"

namespace bond::analysis::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;
using widgets::TZrF9DataGridNode;

// The two modules get separate thread environments. Context is stored as a bare pointer, so the
// program's context must outlive the frames built on this environment.
TBAEnv BAProgramEnv() {
    TBAEnv env;
    const ZrPtr<IZrContext> context = base::ui::B1Context();
    env.Context = context.get();
    env.Threads = base::B1ModuleEnv(context.get(), kBAModule);
    env.QMAThreads = base::B1ModuleEnv(context.get(), analytics::ui::kQMAModule);
    return env;
}

QDate BAServerDate(const TBAEnv& AEnv, int ADaysBack) { return analytics::ui::CBAServerDate(AEnv, ADaysBack); }

int BAYmd(const QDate& ADate) { return analytics::ui::CBAYmd(ADate); }

// --- the base frame ------------------------------------------------------------------

TfrmBABaseFrame::TfrmBABaseFrame(TBAEnv AEnv, QWidget* AParent) : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    ModuleName = kBAModule.DataModuleName;
}

TfrmBABaseFrame::~TfrmBABaseFrame() = default;

// Marks the grid as loading until the answer comes, which tells QueryGridData to park a query
// instead of giving up. The view is held by a QPointer, so an answer arriving after the view is
// destroyed does nothing.
void TfrmBABaseFrame::LoadGridConfig(TZrB1GridView& AGrid, std::function<void()> AOnDone) {
    FThread.check();
    FLoading.insert(&AGrid);
    LoadB1GridConfig(FEnv.Threads, kBAModule, AGrid,
                     [this, view = QPointer<TZrB1GridView>(&AGrid), done = std::move(AOnDone)] {
                         if (!view)
                             return;
                         // Cleared before done runs, so that a query started from done is no
                         // longer parked.
                         FLoading.erase(view.data());
                         if (done)
                             done();
                         // A query asked before the grid had its report runs now.
                         const auto it = FPending.find(view.data());
                         if (it == FPending.end())
                             return;
                         // Moved out and erased first, because QueryGridData erases the same entry
                         // itself. If the configuration brought no report name, that call finds
                         // the grid no longer loading and just runs the callback.
                         std::function<void()> pending = std::move(it->second);
                         FPending.erase(it);
                         QueryGridData(*view, std::move(pending));
                     });
}

// Takes one of three ways: with a report name the query starts; without one it is parked while the
// configuration is loading; otherwise AOnDone is called at once, before this method returns.
// Callers must set their loading state before the call, or that immediate callback would come too
// early.
void TfrmBABaseFrame::QueryGridData(TZrB1GridView& AGrid, std::function<void()> AOnDone) {
    FThread.check();
    if (AGrid.b1Grid().ReportName.empty()) {
        // One entry per grid, so a later query replaces the parked one and the earlier callback is
        // never called. An empty callback is stored as a function that does nothing, since the
        // entry itself means that a query is wanted.
        if (FLoading.count(&AGrid))
            FPending[&AGrid] = AOnDone ? std::move(AOnDone) : [] {};
        else if (AOnDone)
            AOnDone();  // no configuration, nothing to ask: the frame leaves its loading state
        return;
    }
    // This query takes the place of a parked one, which would otherwise run a second time when the
    // configuration callback looks for it.
    FPending.erase(&AGrid);
    QueryB1Grid(FEnv.Threads, kBAModule, AGrid, std::move(AOnDone));
}

// A parked query has to go too, or it would start after the stop once the configuration arrives.
// Its callback is dropped uncalled, so the caller has to leave its loading state itself.
void TfrmBABaseFrame::StopGridData(TZrB1GridView& AGrid) {
    FPending.erase(&AGrid);
    StopB1GridQuery(FEnv.Threads, AGrid.b1Grid());
}

// The handlers capture the frame and the view as plain pointers, so both must outlive the grid's
// events. A focus change reports the code the grid gives at that moment, even an empty one, while
// a double click reports the clicked row and is ignored without a code.
void TfrmBABaseFrame::WireGridEvents(TZrB1GridView& AGrid) {
    TZrB1Grid& grid = AGrid.b1Grid();
    grid.OnGridFocusedNodeChange = [this, view = &AGrid](widgets::TZrF9DataGrid*, TZrF9DataGridNode*,
                                                         TZrF9DataGridNode*) {
        if (OnZelmCodeChanged)
            OnZelmCodeChanged(this, view->b1Grid().GetZelmCode());
    };
    grid.OnNodeDataDblClick = [this, view = &AGrid](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridColumn*,
                                                    TZrF9DataGridNode* ANode) {
        const std::string code = view->b1Grid().GetZelmCode(ANode);
        if (!code.empty() && OnZelmCodeDblClick)
            OnZelmCodeDblClick(view, code);
    };
    AGrid.OnGridMouseMove = [this](TZrB1GridView& AView, int x, int y) { GridMouseMove(AView, x, y); };
}

void TfrmBABaseFrame::SetLoadData(bool AValue) {
    // Set before the callback, so that a handler asking the frame for its state already gets the
    // new value.
    FIsLoadData = AValue;
    if (OnLoadData)
        OnLoadData(AValue);
}

// --- cells and messages ----------------------------------------------------------------

std::string GetBACellText(TZrB1Grid& AGrid, const std::string& AColumn, const TZrF9DataGridNode* ANode) {
    const widgets::TZrF9DataGridColumn* column = AGrid.GetColumn(AColumn);
    return column && ANode ? AGrid.GetCellDisplayStr(column, ANode) : std::string();
}

// A missing column or row gives 0, which the caller cannot tell from a real zero.
double GetBACellFloat(TZrB1Grid& AGrid, const std::string& AColumn, const TZrF9DataGridNode* ANode) {
    const widgets::TZrF9DataGridColumn* column = AGrid.GetColumn(AColumn);
    if (!column || !ANode)
        return 0;
    return BACellFloat(AGrid.GetCellAsFloat(column, ANode));
}

bool ShowBAInfo(QWidget* AOwner, const std::string& AText) { return base::ui::ShowB1Message(AOwner, AText, "信息"); }

bool ShowBAMessage(QWidget* AOwner, const std::string& AText) { return base::ui::ShowB1Message(AOwner, AText, "提示"); }

// --- sectors ---------------------------------------------------------------------------

TBAChartArea BuildBAChartBar(QWidget* AParent) {
    // First of two steps: Panel and Tools are filled here, while the pages, the chart and the data
    // layout wait for AddBAChartPages on the same area. In between a frame can add further rows,
    // which then sit between the tool bar and the pages.
    TBAChartArea area;
    area.Panel = new QWidget(AParent);
    area.Panel->setObjectName(QStringLiteral("pnlMain"));
    auto* mainLayout = new QVBoxLayout(area.Panel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(area.Panel);
    bar->setObjectName(QStringLiteral("pnlChartToolBar"));
    area.Tools = new QHBoxLayout(bar);
    area.Tools->setContentsMargins(4, 2, 4, 2);
    mainLayout->addWidget(bar);
    return area;
}

void AddBAChartPages(TBAChartArea& AArea) {
    AArea.Pages = new QTabWidget(AArea.Panel);
    AArea.Pages->setObjectName(QStringLiteral("pgeMain"));
    AArea.Pages->setTabPosition(QTabWidget::South);
    auto* pgeChart = new QWidget(AArea.Pages);
    pgeChart->setObjectName(QStringLiteral("pgeChart"));
    auto* chartLayout = new QVBoxLayout(pgeChart);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    AArea.Chart = new tzmchart::TZMChart(pgeChart);
    AArea.Chart->setObjectName(QStringLiteral("wcChart"));
    chartLayout->addWidget(AArea.Chart);
    auto* pgeData = new QWidget(AArea.Pages);
    pgeData->setObjectName(QStringLiteral("pgeData"));
    AArea.DataLayout = new QVBoxLayout(pgeData);
    AArea.DataLayout->setContentsMargins(0, 0, 0, 0);
    AArea.Pages->addTab(pgeChart, QString::fromUtf8("图形"));
    AArea.Pages->addTab(pgeData, QString::fromUtf8("数据"));
    AArea.Pages->setCurrentIndex(0);
    // The cast relies on the vertical layout that BuildBAChartBar gave the panel. Stretch 1 leaves
    // the pages all the height the rows above do not need.
    static_cast<QVBoxLayout*>(AArea.Panel->layout())->addWidget(AArea.Pages, 1);
}

void SetUpBAChart(tzmchart::TZMChart& AChart) {
    AChart.BackColor = 0xFFFFFF;
    AChart.Chart().ShowToolbar = false;
    AChart.Chart().UseTemplate = false;
    AChart.SetLegendVisible(true);
    AChart.SetTitleAlign(tzmchart::TAlignZM::alCenter);
}

// Fills the tree from the cache, trims it if asked, then opens the first node and selects the one
// below it. An exception on the way is logged and goes no further, so callers get no sign of it
// beyond a partly filled or empty tree.
void FillBABondSectorTree(QTreeWidget& ATree, IZrContext* AContext, unsigned AMask) {
    try {
        ATree.clear();
        const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
        widgets::TSectorTreeItems items(ATree);
        TZrSectorTools::FillSystemSectorTree(cache.get(), items, BASectorMask(AMask), true);
        // Bit 8 of the mask asks for the trimming; without it the tree stays as filled.
        if (AMask & 8u) {
            // The nodes in tree order with their depths; the trimmed ones go.
            std::vector<QTreeWidgetItem*> order;
            std::vector<TBATreeNode> nodes;
            // Visits a parent before its children and appends to both lists together, so an index
            // from BATrimmedNodes names the same node in order. A root with children A and B,
            // where A has a child A1, gives root, A, A1, B with depths 0, 1, 2, 1.
            const std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* AItem, int ADepth) {
                order.push_back(AItem);
                nodes.push_back({AItem->text(0).toStdString(), ADepth});
                for (int i = 0; i < AItem->childCount(); ++i)
                    walk(AItem->child(i), ADepth + 1);
            };
            for (int i = 0; i < ATree.topLevelItemCount(); ++i)
                walk(ATree.topLevelItem(i), 0);
            std::set<QTreeWidgetItem*> gone;
            for (const int i : BATrimmedNodes(nodes))
                gone.insert(order[std::size_t(i)]);
            // A removed node's children go with it.
            std::vector<QTreeWidgetItem*> heads;
            // Deleting an item deletes its children as well, so one whose parent is also going
            // must be left out or it would be freed twice. With A and its child A1 both marked,
            // only A is a head. A top-level item has a null parent, which is never in the set.
            for (QTreeWidgetItem* item : gone)
                if (!gone.count(item->parent()))
                    heads.push_back(item);
            for (QTreeWidgetItem* item : heads)
                delete item;
        }
        // Expanding comes first because itemBelow follows what is visible: under a collapsed node
        // it would give the next top-level item, not the first child. With a single node there is
        // nothing below and no selection is made.
        if (ATree.topLevelItemCount() > 0) {
            ATree.topLevelItem(0)->setExpanded(true);
            QTreeWidgetItem* second = ATree.itemBelow(ATree.topLevelItem(0));
            if (second)
                ATree.setCurrentItem(second);
        }
    } catch (const std::exception& e) {
        // A tree that cannot be filled stays as far as it came.
        if (const std::shared_ptr<base::TZrB1Log> log = base::B1ModuleLog(kBAModule))
            log->SendDebugMessage(std::string("FillBABondSectorTree错误") + e.what(), "BA", true);
    }
}

// The grid is cleared before the look-up, so an unknown sector leaves it empty. A read-only
// sector's codes are all taken, one unknown to the cache getting an empty name. Any other sector
// is filtered to known bonds: of a bond, a share and an unknown code only the bond gets a row.
void FillBAGridFromSector(IZrContext* AContext, const std::string& ASectorName, TZrB1Grid& AGrid) {
    AGrid.Nodes().Clear();
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    const ZrPtr<IZrSector> sector = cache ? cache->GetSector(ASectorName) : nullptr;
    if (sector) {
        const bool system = sector->GetIsReadOnly();
        for (const std::string& code : sector->GetElements()) {
            const ZrPtr<IZrSecurity> security = cache->GetSecurity(code);
            if (!system && (!security || !base::IsBondTypeCode(core::StockTypeOf(security.get()))))
                continue;
            TZrF9DataGridNode* node = AGrid.Nodes().AddNode();
            // Column 1 must hold the code, since BAGridCodes reads it back from there.
            node->SetValue(1, code);
            node->SetValue(2, security ? base::GetSecurityName(AContext, code) : std::string());
        }
    }
    // Reached without a sector too, so that the cleared rows also vanish from view.
    AGrid.Update();
}

// Gives one entry per row in the grid's order; empty or repeated codes are kept, so positions
// match the row numbers.
std::vector<std::string> BAGridCodes(TZrB1Grid& AGrid) {
    std::vector<std::string> codes;
    for (int i = 0; i < AGrid.Nodes().Count(); ++i)
        codes.push_back(AGrid.Nodes().GetNode(i)->GetValue(1));
    return codes;
}

}  // namespace bond::analysis::ui
