#pragma once

// Sector trees and member lists shown in Qt's item widgets: the adapters
// through which TZrSectorTools fills a QTreeWidget and a QListWidget. A
// member item keeps its security's code in kSectorCodeRole. Main thread only.

#include <string>

#include "core/sector/uZrToolsSector.h"
#include "platform/thread/ThreadAffinity.h"

class QListWidget;
class QTreeWidget;

namespace widgets {

// The item data role that holds a member's code.
inline constexpr int kSectorCodeRole = 0x0100 + 7;  // Qt::UserRole + 7

class TSectorTreeItems : public core::TZrSectorTreeTarget {
public:
    explicit TSectorTreeItems(QTreeWidget& ATree) : FTree(ATree) {}
    void Clear() override;
    Node AddChild(Node AParent, const std::string& ACaption) override;

private:
    QTreeWidget& FTree;
    platform::ThreadAffinity FThread;
};

class TSectorListItems : public core::TZrSectorListTarget {
public:
    explicit TSectorListItems(QListWidget& AList) : FList(AList) {}
    void AddItem(const std::string& ACaption, IZrSecurity* AObject) override;

private:
    QListWidget& FList;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
