#include "bond/yieldcurve/ui/uZrYCTreeWidget.h"

#include "bond/yieldcurve/ui/uZrYCUiText.h"

namespace bond::yieldcurve::ui {

namespace {
constexpr int kDataRole = Qt::UserRole + 1;
}

void FillYCTreeWidget(QTreeWidget* ATree, QTreeWidgetItem* AParent, const std::vector<TYCTreeViewItem>& AItems) {
    for (const TYCTreeViewItem& i : AItems) {
        auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(ATree);
        item->setText(0, q(i.Text));
        item->setData(0, kDataRole, QVariant::fromValue<void*>(i.Data));
        if (i.Bold) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        FillYCTreeWidget(ATree, item, i.Children);
        item->setExpanded(i.Expanded);
    }
}

TRiskGroup* YCTreeItemData(const QTreeWidgetItem* AItem) {
    return AItem ? static_cast<TRiskGroup*>(AItem->data(0, kDataRole).value<void*>()) : nullptr;
}

}  // namespace bond::yieldcurve::ui
