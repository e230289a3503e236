/*
 * Finds the item that shows a given catalogue node by walking the view's items in order, then
 * opens or selects it; separately, it turns a mouse release on a plain widget into a call. Each
 * lookup is a fresh linear walk over the items the view holds at that moment, so there is no index
 * to keep in step. Opening and selecting run with the view's updates paused, and the earlier
 * setting comes back on leaving the function.
 */
#include "timeseries/ui/ZrTimeSeriesTreeTools.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/ui/ZrKovraTreeWidget.h"

namespace timeseries {

namespace {

QTreeWidgetItem* firstItemShowing(QTreeWidget& AView, const kovra::TKovraTreeNode* ANode) {
    for (QTreeWidgetItemIterator it(&AView); *it; ++it)
        if (kovra::TZrKovraTreeWidgetItems::NodeOfItem(*it) == ANode)
            return *it;
    return nullptr;
}

// Updates of the view paused for one change.
class TTreeUpdate {
public:
    // Remembers whether updates were on, so a view its caller had already paused stays paused
    // afterwards.
    explicit TTreeUpdate(QTreeWidget& AView) : FView(AView), FWasOn(AView.updatesEnabled()) {
        FView.setUpdatesEnabled(false);
    }
    ~TTreeUpdate() { FView.setUpdatesEnabled(FWasOn); }

private:
    QTreeWidget& FView;
    bool FWasOn;
};

class TClickFilter : public QObject {
public:
    TClickFilter(QWidget& AWidget, std::function<void()> AOnClick) : QObject(&AWidget), FOnClick(std::move(AOnClick)) {}

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
            auto* widget = static_cast<QWidget*>(AWatched);
            // Qt keeps sending mouse events to the widget that took the press, so a release after
            // dragging off it arrives here too; the bounds test drops it.
            if (widget->rect().contains(static_cast<QMouseEvent*>(AEvent)->position().toPoint()))
                core::Guarded(widget, FOnClick);
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> FOnClick;
};

}  // namespace

void OnClickOf(QWidget& AWidget, std::function<void()> AOnClick) {
    AWidget.installEventFilter(new TClickFilter(AWidget, std::move(AOnClick)));
}

QTreeWidgetItem* FindTreeItemById(QTreeWidget& AView, std::int64_t AId) {
    for (QTreeWidgetItemIterator it(&AView); *it; ++it)
        if (const kovra::TKovraTreeNode* node = kovra::TZrKovraTreeWidgetItems::NodeOfItem(*it);
            node && node->Id == AId)
            return *it;
    return nullptr;
}

void ExpandTreeNodes(QTreeWidget& AView, const std::vector<const kovra::TKovraTreeNode*>& AList) {
    TTreeUpdate update(AView);
    // For a list {child, parent, root} the root is opened first, as the child may have no item
    // until its parent is open; hence a new search for each entry.
    for (auto it = AList.rbegin(); it != AList.rend(); ++it)
        if (QTreeWidgetItem* item = firstItemShowing(AView, *it))
            item->setExpanded(true);
}

QTreeWidgetItem* SelectTreeNodeById(QTreeWidget& AView, std::int64_t AId) {
    TTreeUpdate update(AView);
    AView.clearSelection();
    QTreeWidgetItem* item = FindTreeItemById(AView, AId);
    if (item) {
        AView.setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
        item->setSelected(true);
    }
    return item;
}

}  // namespace timeseries
