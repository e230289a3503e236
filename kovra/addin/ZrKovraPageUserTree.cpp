// The page's side of its two indicator trees: what both ask of the page
// (the properties of their rows, where their tooltips show, an opened
// folder's properties) and the user tree's store.
#include <QTabWidget>
#include <QTreeWidget>

#include <memory>

#include "core/contracts/ICache.h"
#include "core/contracts/ZrExceptions.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "kovra/ui/ZrKovraTreeWidget.h"

namespace kovra {

namespace {

TZrKovraCustomDataAdapter& userStoreOfPage(IZrContext& AContext) {
    if (!AContext.GetCache())
        throw Exception("no cache");
    return TZrKovraContext::Instance(*AContext.GetCache())->CustomDataAdapter();
}

}  // namespace

void TfrmKovraPage::wireIndicatorTree(TIndictionTreeView* AView) {
    AView->installEventFilter(this);
    // A catalogue node's properties as the tree server sent them; a node of
    // the user's own, its indicator's.
    AView->NodeProps = [this](const TKovraTreeNode& ANode) -> const TKovraTreeNodeProps4* {
        if (!FCustomMode)
            return NodeProps(static_cast<std::uint32_t>(ANode.Id));
        const TZrKovraCustomIndicate* p = FCustomTree ? FCustomTree->IndicateById(ANode.Id) : nullptr;
        return p ? &p->Props : nullptr;
    };
    // A folder opened with indicators in it: their properties.
    connect(AView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* AItem) {
        core::Guarded(this, [&] {
            const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(AItem);
            bool indicators = false;
            for (int i = 0; i < AItem->childCount() && !indicators; ++i)
                if (const TKovraTreeNode* c = TZrKovraTreeWidgetItems::NodeOfItem(AItem->child(i)))
                    indicators = (c->PFlags & 0x10) == 0;
            if (node && indicators)
                requestProps(node);
        });
    });
}

// The trees' property tooltips show on the data page while the catalogue's
// tab is shown, left of the split.
bool TfrmKovraPage::IsTreeHintPlace(const QPoint& AGlobalPos) const {
    return isVisible() && DataGraphPages()->currentIndex() == 0 && FLeftTabs && FLeftTabs->currentIndex() == 0 &&
           FSplit->IsLeftOfSplit(AGlobalPos);
}

// The user tree writes to the user-data store of the page's session, its
// own changes on the store's threads.
void TfrmKovraPage::wireUserTree() {
    if (!FContext)
        return;
    FCustomTreeView->Adapter = [this]() -> TZrKovraCustomDataAdapter& { return userStoreOfPage(*FContext); };
    FCustomTreeView->RunOnStore = [this](TCustomIndictionTreeView::TStoreCall ACall, std::function<void()> AThen) {
        RunOnUserStore(std::move(ACall), std::move(AThen));
    };
}

}  // namespace kovra
