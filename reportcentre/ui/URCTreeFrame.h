#pragma once

// The left panel of the report centre's main frame: the report tree of one
// topic's list (downloaded, dropped when the frame moved on to another list)
// and the sector check tree the reports run for. Main thread only.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "reportcentre/layout/URCFormInfo.h"
#include "reportcentre/layout/URCRequest.h"

class IZrContext;
class QAction;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace reportcentre {
class TURCSectorTree;
}

namespace reportcentre::layout {
class TURCRequestList;
struct TURCReportList;
}  // namespace reportcentre::layout

namespace reportcentre::ui {

// The item data roles of the report tree.
inline constexpr int kURCImageRole = 0x0100 + 1;  // Qt::UserRole + 1: the node's image index

class TfrmURCTreeFrame : public QWidget {
public:
    explicit TfrmURCTreeFrame(QWidget* AParent = nullptr, IZrContext* AContext = nullptr);
    ~TfrmURCTreeFrame() override;

    // The name of the report list; the key that accepts or drops an answer.
    std::string ID;
    bool IsReportLoaded = false;
    layout::TURCFrameType FrameType = layout::tfStock;
    // The server's address and session for each new request.
    std::function<layout::TURCRequestSettings()> SettingsSource;
    // A node was chosen (the main frame's report-tree change).
    std::function<void(QTreeWidgetItem*)> OnChange;
    // The sector tree is refilled (by type).
    std::function<void(layout::TURCFrameType)> OnFillSectors;

    // Loads the list ID; selects AReportID (or the first report) once built.
    void StartRequestTree(const std::string& AReportID);
    // Builds a downloaded list (main thread); ignored unless AID is the
    // frame's current list.
    void BuildTree(const std::string& AID, layout::TURCReportList& AList);
    void ClearReportTree();
    void UpdateUILanguage();

    // A report node's facts, or null for a category or no node.
    layout::TURCFormInfo* FormInfoOf(QTreeWidgetItem* AItem) const;
    // A node for the report tree; AInfo (may be null) goes with it.
    QTreeWidgetItem* AddNode(QTreeWidgetItem* AParent, const std::string& ACaption,
                             std::unique_ptr<layout::TURCFormInfo> AInfo, int AImage);

    QTreeWidget* tvReports() const { return FReports; }
    QTreeWidget* TreeSectors() const { return FSectors; }
    QWidget* pnlIds() const { return FIdsPanel; }
    QAction* N1() const { return FN1; }
    TURCSectorTree& Sectors() { return *FSectorTree; }
    // Loads a fund sector's securities once (a click or an expand).
    void LoadFundSector(QTreeWidgetItem* AItem);
    int RunningRequests() const;

private:
    void PopupMenu1Popup();
    void TreeSectorsItemChanged(QTreeWidgetItem* AItem);

    IZrContext* FContext;
    QTreeWidget* FReports;
    QTreeWidget* FSectors;
    QWidget* FIdsPanel;
    QLabel* FReportHeader;
    QLabel* FSectorHeader;
    QMenu* FPopup;
    QAction* FN1;
    std::unordered_map<const QTreeWidgetItem*, std::unique_ptr<layout::TURCFormInfo>> FInfos;
    std::unique_ptr<TURCSectorTree> FSectorTree;
    bool FChangingChecks = false;
    std::unique_ptr<layout::TURCRequestList> FRequests;
    platform::WeakFactory<TfrmURCTreeFrame> FWeak{this};
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre::ui
