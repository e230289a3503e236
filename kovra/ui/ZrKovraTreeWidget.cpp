/*
 * Puts the tree binder's items into a QTreeWidget and has a folder's children bound when the view
 * opens it. An Item is a QTreeWidgetItem pointer, and the catalogue node it shows is kept as a
 * number in its column 0 data. Items hold those nodes without owning them, so SetTree clears the
 * view before it changes the tree. Bind then fills the top level, and later each itemExpanded
 * signal passes the item to FillChildren.
 */
#include "kovra/ui/ZrKovraTreeWidget.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/ui/ZrKovraUi.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageList.h"

namespace kovra {

namespace {

constexpr int kNodeRole = Qt::UserRole + 1;

}  // namespace

TZrKovraTreeWidgetItems::TZrKovraTreeWidgetItems(QTreeWidget& AView) : FView(AView) {}

void TZrKovraTreeWidgetItems::BeginUpdate() {
    FThread.check();
    // Pairs may nest: only the first Begin stops repainting and only the matching last End resumes
    // it. An End without a Begin is ignored.
    if (FUpdates++ == 0)
        FView.setUpdatesEnabled(false);
}

void TZrKovraTreeWidgetItems::EndUpdate() {
    if (FUpdates > 0 && --FUpdates == 0)
        FView.setUpdatesEnabled(true);
}

void TZrKovraTreeWidgetItems::Clear() {
    FThread.check();
    FView.clear();
}

// ANode must not be null, as its flags choose the icon. An empty caption is replaced by the node's
// name when a tree is set, and stays empty otherwise.
void TZrKovraTreeWidgetItems::show(QTreeWidgetItem* AItem, TKovraTreeNode* ANode, const std::string& ACaption) {
    FThread.check();
    AItem->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(ANode)));
    const std::string caption = ACaption.empty() && FTree ? TKovraUtil::GetNodeName(*FTree, ANode) : ACaption;
    AItem->setText(0, QString::fromUtf8(caption));
    const bool folder = DecodeNodeFlags(ANode->PFlags).IsFolder;
    static const QIcon folderIcon = KovraImageIcon(TZrKovraImageDM::kFolderClosed);
    static const QIcon indicatorIcon = KovraImageIcon(TZrKovraImageDM::kIndicator);
    AItem->setIcon(0, folder ? folderIcon : indicatorIcon);
}

IKovraTreeItems::Item TZrKovraTreeWidgetItems::AddTopItem(TKovraTreeNode* ANode, const std::string& ACaption) {
    auto* item = new QTreeWidgetItem(&FView);
    show(item, ANode, ACaption);
    return item;
}

IKovraTreeItems::Item TZrKovraTreeWidgetItems::AddChildItem(Item AParent, TKovraTreeNode* ANode,
                                                            const std::string& ACaption) {
    auto* item = new QTreeWidgetItem(ItemOf(AParent));
    show(item, ANode, ACaption);
    return item;
}

IKovraTreeItems::Item TZrKovraTreeWidgetItems::ParentOf(Item AItem) const {
    return AItem ? ItemOf(AItem)->parent() : nullptr;
}

TKovraTreeNode* TZrKovraTreeWidgetItems::NodeOfItem(const QTreeWidgetItem* AItem) {
    return AItem ? reinterpret_cast<TKovraTreeNode*>(AItem->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

TKovraTreeNode* TZrKovraTreeWidgetItems::NodeOf(Item AItem) const { return NodeOfItem(ItemOf(AItem)); }

bool TZrKovraTreeWidgetItems::HasChildren(Item AItem) const {
    const QTreeWidgetItem* item = ItemOf(AItem);
    return item && (item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
}

// With true the view offers the opening arrow before any child exists, so opening it can trigger
// the fill. False removes no children, and HasChildren stays true while there are some.
void TZrKovraTreeWidgetItems::SetHasChildren(Item AItem, bool AValue) {
    if (AItem)
        ItemOf(AItem)->setChildIndicatorPolicy(AValue ? QTreeWidgetItem::ShowIndicator
                                                      : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TZrKovraTreeWidgetItems::ForEachItem(const std::function<void(Item)>& AVisit) {
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* AItem) {
        // AVisit must not delete the item it is given: its children are read next.
        AVisit(AItem);
        for (int i = 0; i < AItem->childCount(); ++i)
            walk(AItem->child(i));
    };
    for (int i = 0; i < FView.topLevelItemCount(); ++i)
        walk(FView.topLevelItem(i));
}

// The guard is the last member, so it is destroyed first and the connection ends before the binder
// and the items it uses go.
TZrKovraTreeWidgetBinder::TZrKovraTreeWidgetBinder(QTreeWidget& AView)
    : FView(AView), FItems(AView), FGuard(std::make_unique<QObject>()) {
    FBinder.TreeView = &FItems;
    FBinder.IsUseCaption = true;
    // Tied to a guard of the binder's: the view may outlive it.
    QObject::connect(&FView, &QTreeWidget::itemExpanded, FGuard.get(),
                     [this](QTreeWidgetItem* AItem) { FBinder.FillChildren(AItem); });
}

// Defined here because the header only declares QObject, and destroying the guard needs the full
// type.
TZrKovraTreeWidgetBinder::~TZrKovraTreeWidgetBinder() = default;

void TZrKovraTreeWidgetBinder::ShowTree(TKovraTree* ATree) {
    SetTree(ATree);
    Bind();
}

void TZrKovraTreeWidgetBinder::SetTree(TKovraTree* ATree) {
    // The items point into the tree they came from.
    FItems.Clear();
    FItems.SetTree(ATree);
    FBinder.KovraTree = ATree;
}

void TZrKovraTreeWidgetBinder::Bind() {
    if (!FBinder.KovraTree)
        return;
    FBinder.ResetFetchedState();
    FBinder.BindTop();
}

}  // namespace kovra
