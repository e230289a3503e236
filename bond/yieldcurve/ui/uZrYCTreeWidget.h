#pragma once

// The curve trees on screen (the page's and the overlay dialog's): one
// item per group or curve, the group or curve as the item's data.

#include <QTreeWidget>
#include <vector>

#include "bond/yieldcurve/uZrYCSpace.h"

namespace bond::yieldcurve::ui {

// Adds the items under AParent, or at the top of ATree when it is null.
void FillYCTreeWidget(QTreeWidget* ATree, QTreeWidgetItem* AParent, const std::vector<TYCTreeViewItem>& AItems);
TRiskGroup* YCTreeItemData(const QTreeWidgetItem* AItem);

}  // namespace bond::yieldcurve::ui
