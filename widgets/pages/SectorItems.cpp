/*
 * Turns captions and securities into Qt tree and list items, each owned by its widget or parent
 * item.
 */
#include "widgets/pages/SectorItems.h"

#include <QListWidget>
#include <QTreeWidget>

namespace widgets {

void TSectorTreeItems::Clear() {
    FThread.check();
    FTree.clear();
}

TSectorTreeItems::Node TSectorTreeItems::AddChild(Node AParent, const std::string& ACaption) {
    FThread.check();
    // A null parent gives a top-level item. Clear deletes the items, so nodes returned before it
    // must not be passed here.
    auto* item = AParent ? new QTreeWidgetItem(static_cast<QTreeWidgetItem*>(AParent)) : new QTreeWidgetItem(&FTree);
    item->setText(0, QString::fromStdString(ACaption));
    return item;
}

void TSectorListItems::AddItem(const std::string& ACaption, IZrSecurity* AObject) {
    FThread.check();
    auto* item = new QListWidgetItem(QString::fromStdString(ACaption), &FList);
    // Without an object the role stays unset.
    if (AObject)
        item->setData(kSectorCodeRole, QString::fromStdString(AObject->GetZelmCode()));
}

}  // namespace widgets
