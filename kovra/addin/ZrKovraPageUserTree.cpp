// The page's side of its two indicator trees: what both ask of the page
// (the properties of their rows, their tooltips, a chosen or opened node),
// and the user tree's store, dialogs and binding.
#include <QTreeWidget>

#include <memory>

#include "core/contracts/ICache.h"
#include "core/contracts/ZrExceptions.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/addin/ZrKovraTreeHint.h"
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
            for (int i = 0; i < AItem->childCount(); ++i)
                showPropsTip(AItem->child(i));
            if (node && indicators)
                requestProps(node);
        });
    });
}

// The properties an indicator's tool tip holds, in the tree's own tooltip,
// on the data page while the catalogue's tab is shown.
TKovraTreeHint* TfrmKovraPage::makeTreeHint(TIndictionTreeView* AView) {
    auto* hint = new TKovraTreeHint(*AView);
    hint->Lines = [](QTreeWidgetItem* AItem) {
        std::vector<std::string> lines;
        for (const QString& line : AItem->toolTip(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines.push_back(line.toStdString());
        return lines;
    };
    // The rows are the tree's own: their glyphs sit at their level's indent.
    hint->TextLeft = [AView](QTreeWidgetItem* AItem) { return AView->GlyphPlaceRight(AItem); };
    hint->MayShow = [this](const QPoint&) { return FPages->currentIndex() == 0 && FLeftTabs->currentIndex() == 0; };
    return hint;
}

// The user tree writes to the user-data store, shows its set through the
// page (which reads the rows' nodes for the work file) and opens the page's
// dialogs over its selection.
void TfrmKovraPage::wireUserTree() {
    if (FContext)
        FCustomTreeView->Adapter = [this]() -> TZrKovraCustomDataAdapter& { return userStoreOfPage(*FContext); };
    FCustomTreeView->OnShowTree = [this](std::shared_ptr<TKovraTree> ATree) {
        if (FCustomMode && FCustomTree)
            showTree(std::move(ATree), "", FTreeToken);
    };
    FCustomTreeView->OnImport = [this](bool AIsUPD) { ImportUserData(AIsUPD); };
    FCustomTreeView->OnExport = [this] { ExportUserData(); };
    FCustomTreeView->OnDelete = [this] { DeleteIndicators(); };
    FCustomTreeView->OnManualEdit = [this] { ManualEdit(); };
}

}  // namespace kovra
