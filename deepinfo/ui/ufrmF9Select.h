#pragma once

// The sector picker behind "全部产品": the system sectors of the shared
// cache as a tree, the chosen sector's members beside it; a double-click
// on a member chooses that security. Main thread only.

#include <QDialog>

#include <string>

#include "core/contracts/ICache.h"
#include "platform/thread/ThreadAffinity.h"

class QLabel;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace deepinfo::ui {

class TfrmF9Select : public QDialog {
public:
    explicit TfrmF9Select(IZrCache* ACache, QWidget* AParent = nullptr);

    // The security chosen, after the dialog closed with OK.
    const std::string& ZelmCode() const { return FZelmCode; }
    void SetZelmCode(const std::string& AValue) { FZelmCode = AValue; }

    QTreeWidget* tvwSystemSectors;
    QListWidget* lstSectorMembers;
    QLabel* lblMembers;

    void tvwSystemSectorsChange(QTreeWidgetItem* ANode);
    void lstSectorMembersDblClick();

private:
    ZrPtr<IZrCache> FCache;
    ZrPtr<IZrSector> FSelectedSector;
    std::string FZelmCode;
    QTabWidget* pgeSelect;
    platform::ThreadAffinity FThread;
};

}  // namespace deepinfo::ui
