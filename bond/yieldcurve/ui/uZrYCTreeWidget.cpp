/*
 * Turns a tree of view items into Qt tree items, each carrying its group or curve as a raw pointer
 * that YCTreeItemData later reads back from a clicked item.
 */
#include "bond/yieldcurve/ui/uZrYCTreeWidget.h"

#include "bond/yieldcurve/ui/uZrYCUiText.h"

namespace bond::yieldcurve::ui {

namespace {
constexpr int kDataRole = Qt::UserRole + 1;
}

void FillYCTreeWidget(QTreeWidget* ATree, QTreeWidgetItem* AParent, const std::vector<TYCTreeViewItem>& AItems) {
    // Depth first with a stack of its own.
    struct Level {
        QTreeWidgetItem* Parent;
        const std::vector<TYCTreeViewItem>* Items;
        std::size_t Next;
    };
    std::vector<Level> stack{{AParent, &AItems, 0}};
    std::vector<std::pair<QTreeWidgetItem*, bool>> expanded;
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.Next == top.Items->size()) {
            stack.pop_back();
            continue;
        }
        // Next moves on before the push below, which may reallocate the stack and leave top
        // dangling; i stays good because it refers into the caller's vector.
        const TYCTreeViewItem& i = (*top.Items)[top.Next++];
        auto* item = top.Parent ? new QTreeWidgetItem(top.Parent) : new QTreeWidgetItem(ATree);
        item->setText(0, q(i.Text));
        // Stored as a plain void*, the exact type YCTreeItemData asks the variant for; the item
        // does not own what it points to.
        item->setData(0, kDataRole, QVariant::fromValue<void*>(i.Data));
        if (i.Bold) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        expanded.emplace_back(item, i.Expanded);
        if (!i.Children.empty())
            stack.push_back({item, &i.Children, 0});
    }
    // Expanded once every item is in, so each finds its children.
    for (auto it = expanded.rbegin(); it != expanded.rend(); ++it)
        it->first->setExpanded(it->second);
}

TRiskGroup* YCTreeItemData(const QTreeWidgetItem* AItem) {
    return AItem ? static_cast<TRiskGroup*>(AItem->data(0, kDataRole).value<void*>()) : nullptr;
}

}  // namespace bond::yieldcurve::ui
