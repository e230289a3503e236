/*
 * Shows two trees, one above the other: the downloaded report list and the checkable sectors.
 * StartRequestTree starts a download whose answer comes back through a weak reference to
 * BuildTree, which drops it if ID has changed, then fills the tree, selects the wanted node and
 * calls OnChange. The facts of the report nodes live beside the tree in a map keyed by item, so
 * both are cleared together. In the sector tree, code and user clicks change checks through the
 * same Qt signal; a shared flag marks changes in progress so that the handler does not answer its
 * own work.
 */
#include "reportcentre/ui/URCTreeFrame.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/contracts/IContext.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/common/URCSectorTree.h"
#include "reportcentre/layout/URCMainRequests.h"
#include "reportcentre/layout/URCReportList.h"

namespace reportcentre::ui {

using namespace layout;

namespace {

// Nodes with a text under this role are securities, and LoadFundSector leaves them alone; Code
// gives an empty text for the others.
constexpr int kCodeRole = 0x0100 + 2;  // a fund security's code

QString QtText(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

QTreeWidgetItem* ItemOf(TZrURCCheckTree::Node ANode) { return static_cast<QTreeWidgetItem*>(ANode); }

Qt::CheckState QtState(TURCCheckState AState) {
    return AState == TURCCheckState::Checked   ? Qt::Checked
           : AState == TURCCheckState::Partial ? Qt::PartiallyChecked
                                               : Qt::Unchecked;
}

// The sector tree as the fillers see it.
class TQtSectorTree : public TURCSectorTree {
public:
    // AChanging is held by reference: the frame's itemChanged handler reads the same flag that
    // this class sets, so the frame's variable has to outlive this object.
    TQtSectorTree(QTreeWidget& ATree, bool& AChanging) : FTree(ATree), FChanging(AChanging) {}

    void Clear() override { FTree.clear(); }
    Node AddChild(Node AParent, const std::string& ACaption) override {
        auto* item = AParent ? new QTreeWidgetItem(ItemOf(AParent)) : new QTreeWidgetItem(&FTree);
        item->setText(0, QtText(ACaption));
        // Qt's auto-tristate flag is left out, so Qt does not carry checks between parents and
        // children; Propagate alone does that.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        Plain([&] { item->setCheckState(0, Qt::Unchecked); });
        return item;
    }
    // Gives the nodes in the order they are shown, each parent before its children, whether or not
    // they are expanded.
    std::vector<Node> AllNodes() const override {
        std::vector<Node> all;
        for (Node top : Children(nullptr))
            Collect(top, all);
        return all;
    }
    std::string Caption(Node ANode) const override { return ItemOf(ANode)->text(0).toStdString(); }
    std::vector<Node> Children(Node ANode) const override {
        std::vector<Node> out;
        if (!ANode) {
            for (int i = 0; i < FTree.topLevelItemCount(); ++i)
                out.push_back(FTree.topLevelItem(i));
        } else {
            for (int i = 0; i < ItemOf(ANode)->childCount(); ++i)
                out.push_back(ItemOf(ANode)->child(i));
        }
        return out;
    }
    TURCCheckState State(Node ANode) const override {
        const Qt::CheckState s = ItemOf(ANode)->checkState(0);
        return s == Qt::Checked            ? TURCCheckState::Checked
               : s == Qt::PartiallyChecked ? TURCCheckState::Partial
                                           : TURCCheckState::Unchecked;
    }
    // Without APropagate only this node changes, and its parents and children may then disagree
    // with it until a later propagation. Both forms run inside Plain, since each setCheckState
    // that changes a state sends itemChanged.
    void SetState(Node ANode, TURCCheckState AState, bool APropagate) override {
        Plain([&] {
            ItemOf(ANode)->setCheckState(0, QtState(AState));
            if (APropagate)
                Propagate(ItemOf(ANode));
        });
    }
    void Expand(Node ANode) override { ItemOf(ANode)->setExpanded(true); }
    std::string Code(Node ANode) const override { return ItemOf(ANode)->data(0, kCodeRole).toString().toStdString(); }
    Node AddSecurity(Node AParent, const std::string& ACaption, const std::string& ACode) override {
        Node node = AddChild(AParent, ACaption);
        // Codes are cut to their first 20 bytes, so Code gives back the shortened text for a
        // longer one.
        ItemOf(node)->setData(0, kCodeRole, QtText(ACode.substr(0, 20)));
        return node;
    }
    // With the mark set, Qt draws the expander on a node that has no children yet, so the user can
    // open it and start the loading. With the mark cleared, the expander depends on real children.
    void SetHasChildrenMark(Node ANode, bool AValue) override {
        ItemOf(ANode)->setChildIndicatorPolicy(AValue ? QTreeWidgetItem::ShowIndicator
                                                      : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }

    // The children take the node's state; its parents follow their children.
    static void Propagate(QTreeWidgetItem* AItem) {
        const Qt::CheckState state = AItem->checkState(0);
        // A partial state says nothing about a single child, so it is not passed down; only the
        // parents are worked out again.
        if (state != Qt::PartiallyChecked)
            SetDown(AItem, state);
        // The walk goes upwards so that each parent counts children whose states are already
        // settled. With three children, one checked and one partial, checked is 1 rather than 3
        // and 1 + 1 is above 0, so the parent becomes partial. With all three checked it becomes
        // checked, and with none checked or partial, unchecked.
        for (QTreeWidgetItem* p = AItem->parent(); p; p = p->parent()) {
            int checked = 0, partial = 0;
            for (int i = 0; i < p->childCount(); ++i) {
                checked += p->child(i)->checkState(0) == Qt::Checked;
                partial += p->child(i)->checkState(0) == Qt::PartiallyChecked;
            }
            p->setCheckState(0, checked == p->childCount() ? Qt::Checked
                                : checked + partial > 0    ? Qt::PartiallyChecked
                                                           : Qt::Unchecked);
        }
    }

private:
    static void SetDown(QTreeWidgetItem* AItem, Qt::CheckState AState) {
        for (int i = 0; i < AItem->childCount(); ++i) {
            AItem->child(i)->setCheckState(0, AState);
            SetDown(AItem->child(i), AState);
        }
    }
    void Collect(Node ANode, std::vector<Node>& AOut) const {
        AOut.push_back(ANode);
        for (Node c : Children(ANode))
            Collect(c, AOut);
    }
    template <class F>
    void Plain(F AStep) {
        // The earlier value is put back, not false, so a step run inside another one leaves the
        // flag set for the outer one.
        const bool was = FChanging;
        FChanging = true;
        AStep();
        FChanging = was;
    }
    QTreeWidget& FTree;
    bool& FChanging;
};

// ASelected is a path of child indexes from the top. For {1, 0} the second top node is on the path
// at depth 0, and its first child, at depth 1, becomes AChosen because 1 + 1 equals the path's
// length. An empty path, or one that leads to no node, leaves AChosen as it was. Each node's Info
// is moved into the frame, so a list can hand over its facts only once.
void AddListNodes(TfrmURCTreeFrame& AFrame, QTreeWidgetItem* AParent, std::vector<TURCReportNode>& ANodes,
                  const std::vector<int>& ASelected, std::size_t ADepth, bool AOnPath, QTreeWidgetItem*& AChosen) {
    for (std::size_t i = 0; i < ANodes.size(); ++i) {
        TURCReportNode& node = ANodes[i];
        QTreeWidgetItem* item = AFrame.AddNode(AParent, node.Caption, std::move(node.Info), node.Image);
        const bool onPath = AOnPath && ADepth < ASelected.size() && ASelected[ADepth] == static_cast<int>(i);
        if (onPath && ADepth + 1 == ASelected.size())
            AChosen = item;
        AddListNodes(AFrame, item, node.Children, ASelected, ADepth + 1, onPath, AChosen);
        if (node.Expanded)
            item->setExpanded(true);
    }
}

}  // namespace

// AContext may be null and is not owned; it is kept for later loading, so a context that is given
// has to outlive the frame.
TfrmURCTreeFrame::TfrmURCTreeFrame(QWidget* AParent, IZrContext* AContext)
    : QWidget(AParent), FContext(AContext), FRequests(std::make_unique<TURCRequestList>()) {
    setObjectName("TfrmURCTreeFrame");
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* split = new QSplitter(Qt::Vertical, this);
    auto* reports = new QWidget(split);
    reports->setObjectName("pnlIds1");
    auto* rbox = new QVBoxLayout(reports);
    rbox->setContentsMargins(0, 0, 0, 0);
    rbox->setSpacing(0);
    FReportHeader = new QLabel(reports);
    FReportHeader->setObjectName("Panel2");
    FReports = new QTreeWidget(reports);
    FReports->setObjectName("tvReports");
    FReports->setHeaderHidden(true);
    rbox->addWidget(FReportHeader);
    rbox->addWidget(FReports, 1);
    FIdsPanel = new QWidget(split);
    FIdsPanel->setObjectName("pnlIds");
    auto* sbox = new QVBoxLayout(FIdsPanel);
    sbox->setContentsMargins(0, 0, 0, 0);
    sbox->setSpacing(0);
    FSectorHeader = new QLabel(FIdsPanel);
    FSectorHeader->setObjectName("Panel1");
    FSectors = new QTreeWidget(FIdsPanel);
    FSectors->setObjectName("TreeSectors");
    FSectors->setHeaderHidden(true);
    sbox->addWidget(FSectorHeader);
    sbox->addWidget(FSectors, 1);
    split->addWidget(reports);
    split->addWidget(FIdsPanel);
    box->addWidget(split);
    FIdsPanel->hide();
    FSectorTree = std::make_unique<TQtSectorTree>(*FSectors, FChangingChecks);

    FPopup = new QMenu(this);
    FN1 = FPopup->addAction(QString());
    FN1->setObjectName("N1");
    // Qt sends customContextMenuRequested only under this policy.
    FReports->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FReports, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        core::Guarded(this, [&] {
            PopupMenu1Popup();
            FPopup->popup(FReports->viewport()->mapToGlobal(APos));
        });
    });
    // Qt passes a null current item when the tree is left without one, so OnChange has to accept
    // null.
    connect(FReports, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* ACurrent, QTreeWidgetItem*) {
        core::Guarded(this, [&] {
            if (OnChange)
                OnChange(ACurrent);
        });
    });
    // Category images follow their expansion (not the favourites' root).
    auto images = [](QTreeWidgetItem* AItem) {
        // An expanded category gets image 2 and a collapsed one image 1. While BuildTree blocks
        // the tree's signals this does not run, so nodes expanded there keep the image the list
        // gave them.
        if (AItem->childCount() > 0 && AItem->data(0, kURCImageRole).toInt() != 7)
            AItem->setData(0, kURCImageRole, AItem->isExpanded() ? 2 : 1);
    };
    connect(FReports, &QTreeWidget::itemExpanded, this, images);
    connect(FReports, &QTreeWidget::itemCollapsed, this, images);
    connect(FSectors, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* AItem) { core::Guarded(this, [&] { LoadFundSector(AItem); }); });
    // A marked sector without children loads when it is opened; one that already has children
    // needs nothing here.
    connect(FSectors, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* AItem) {
        core::Guarded(this, [&] {
            if (AItem->childCount() == 0)
                LoadFundSector(AItem);
        });
    });
    connect(FSectors, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* AItem) { core::Guarded(this, [&] { TreeSectorsItemChanged(AItem); }); });
    UpdateUILanguage();
}

TfrmURCTreeFrame::~TfrmURCTreeFrame() {
    // From here on an answer that still arrives finds no frame behind its weak reference and does
    // nothing.
    FWeak.invalidate();
    // The requests stop and end before the trees go.
    FRequests.reset();
}

void TfrmURCTreeFrame::UpdateUILanguage() {
    FThread.check();
    FN1->setText(QtText(URCLangText("收藏当前报表(&F)", "Add to &favourite")));
    FReportHeader->setText(QtText(URCLangText("选择栏目", "Select Report")));
    FSectorHeader->setText(QtText(URCLangText("选择板块", "Select Sector")));
}

void TfrmURCTreeFrame::PopupMenu1Popup() {
    // Image 7 on the first top node marks the favourites' tree, where adding to the favourites is
    // not offered; nor is it in an empty tree.
    const bool favourites =
        FReports->topLevelItemCount() > 0 && FReports->topLevelItem(0)->data(0, kURCImageRole).toInt() == 7;
    FN1->setVisible(FReports->topLevelItemCount() > 0 && !favourites);
}

// A null parent makes a top-level node. The map owns AInfo until the tree is cleared, and a node
// without facts gets no entry, which is why FormInfoOf gives null for it.
QTreeWidgetItem* TfrmURCTreeFrame::AddNode(QTreeWidgetItem* AParent, const std::string& ACaption,
                                           std::unique_ptr<TURCFormInfo> AInfo, int AImage) {
    auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(FReports);
    item->setText(0, QtText(ACaption));
    item->setData(0, kURCImageRole, AImage);
    if (AInfo)
        FInfos[item] = std::move(AInfo);
    return item;
}

TURCFormInfo* TfrmURCTreeFrame::FormInfoOf(QTreeWidgetItem* AItem) const {
    const auto it = AItem ? FInfos.find(AItem) : FInfos.end();
    return it == FInfos.end() ? nullptr : it->second.get();
}

// The map is keyed by item address, and a new node may get the address of a deleted one, so the
// entries have to go with the items. Pointers that FormInfoOf gave out earlier are invalid
// afterwards. Signals are blocked so that OnChange does not run while the nodes are being deleted.
void TfrmURCTreeFrame::ClearReportTree() {
    FThread.check();
    const QSignalBlocker quiet(FReports);
    IsReportLoaded = false;
    FReports->clear();
    FInfos.clear();
}

void TfrmURCTreeFrame::StartRequestTree(const std::string& AReportID) {
    FThread.check();
    auto request = std::make_shared<TURCGetRequest>(TURCRequestKind::ReportList);
    request->Settings = SettingsSource ? SettingsSource() : TURCRequestSettings();
    request->Url = URCServerUrl(request->Settings, URCReportListPath(ID));
    request->Post = [](std::function<void()> AStep) { core::PostToQtLoop(std::move(AStep)); };
    request->OnLog = [](const std::string& ALine) { URCWriteLog(ALine); };
    // Copies are taken because ID may change before the answer comes; the copied id is what
    // BuildTree compares with the current one.
    const std::string id = ID, wanted = AReportID;
    // The result travels as a shared_ptr<void>, and OnDone casts it back without a check, so both
    // have to name TURCReportList.
    request->Parse = [wanted](const std::string& ABytes) -> std::shared_ptr<void> {
        return std::make_shared<TURCReportList>(ParseReportList(ABytes, wanted));
    };
    request->OnDone = [weak = FWeak.ref(), id](TURCGetRequest&, std::shared_ptr<void> AList) {
        if (TfrmURCTreeFrame* self = weak.get())
            core::Guarded(self, [&] { self->BuildTree(id, *static_cast<TURCReportList*>(AList.get())); });
    };
    IsReportLoaded = false;
    FRequests->Start(request);
}

void TfrmURCTreeFrame::BuildTree(const std::string& AID, TURCReportList& AList) {
    FThread.check();
    // An answer for a list the frame has moved away from.
    if (AID != ID)
        return;
    QTreeWidgetItem* chosen = nullptr;
    {
        // The blocker inside ClearReportTree puts back the state it found, so the signals stay
        // blocked here until the end of this block.
        const QSignalBlocker quiet(FReports);
        FReports->setUpdatesEnabled(false);
        ClearReportTree();
        if (AList.FrameType >= 0) {
            // A negative FrameType in the list keeps the frame's present type. The sectors are
            // refilled only when the type changes, and the handler gets the new type as its
            // argument because FrameType is set after the call.
            const auto type = static_cast<TURCFrameType>(AList.FrameType);
            if (type != FrameType && OnFillSectors)
                OnFillSectors(type);
            FrameType = type;
        }
        AddListNodes(*this, nullptr, AList.Nodes, AList.Selected, 0, true, chosen);
        FReports->setUpdatesEnabled(true);
    }
    // Without a chosen node IsReportLoaded stays false and OnChange is not called.
    if (!chosen)
        return;
    {
        // The selection is made with signals blocked and OnChange is called by hand below, so the
        // handler runs once for it, with IsReportLoaded already true.
        const QSignalBlocker quiet(FReports);
        IsReportLoaded = true;
        FReports->setCurrentItem(chosen);
    }
    if (OnChange)
        OnChange(chosen);
}

void TfrmURCTreeFrame::LoadFundSector(QTreeWidgetItem* AItem) {
    FThread.check();
    // Only a fund sector that has not been loaded goes on; a security node is recognised by its
    // code.
    if (!AItem || FrameType != tfFund || !FSectorTree->Code(AItem).empty() || FundNodeLoaded(*FSectorTree, AItem))
        return;
    const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    FSectors->setUpdatesEnabled(false);
    FillFundNodeSecurities(cache.get(), *FSectorTree, AItem);
    if (FSectorTree->State(AItem) == TURCCheckState::Checked)
        FSectorTree->SetState(AItem, TURCCheckState::Checked, true);
    FSectors->setUpdatesEnabled(true);
    // A sector that turns out to have no securities loses the expander that promised some.
    if (AItem->childCount() == 0)
        FSectorTree->SetHasChildrenMark(AItem, false);
}

// Propagate changes further items, and each change sends itemChanged back into this method. The
// flag ends those nested calls at once; without it each changed child or parent would start a
// propagation of its own.
void TfrmURCTreeFrame::TreeSectorsItemChanged(QTreeWidgetItem* AItem) {
    FThread.check();
    if (FChangingChecks || !AItem)
        return;
    // A user's click: the children and the parents follow.
    FChangingChecks = true;
    TQtSectorTree::Propagate(AItem);
    FChangingChecks = false;
}

int TfrmURCTreeFrame::RunningRequests() const { return FRequests->Running(); }

}  // namespace reportcentre::ui
