#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace kovra {
struct TKovraTreeNode;
}

// Finding and showing catalogue nodes in the page's indicator tree view,
// whose items are bound level by level as folders open; clicks on a panel
// that has no signal of its own. On the views' own thread, as Qt has it.
namespace timeseries {

// Runs AOnClick (guarded) when the left button is released over AWidget;
// the filter lives as long as the widget.
void OnClickOf(QWidget& AWidget, std::function<void()> AOnClick);

// The first bound item showing a node of that id, or null.
QTreeWidgetItem* FindTreeItemById(QTreeWidget& AView, std::int64_t AId);
// Opens, from the last entry to the first, the first item showing each
// entry (opening binds its children), in one update of the view.
void ExpandTreeNodes(QTreeWidget& AView, const std::vector<const kovra::TKovraTreeNode*>& AList);
// Clears the selection and selects the first item of that id; null (the
// selection cleared) when none shows it.
QTreeWidgetItem* SelectTreeNodeById(QTreeWidget& AView, std::int64_t AId);

}  // namespace timeseries
