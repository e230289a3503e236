/*
 * Fills a tree with the cache's system sectors, lists the members of the sector that becomes
 * current, and gives back one member's code as the dialog's result. The constructor connects the
 * signals after the fill, so no node change during it reaches a handler. Later a node change looks
 * the sector up and refills the list, and a double-click stores the code and accepts. Without a
 * cache the dialog still opens, with an empty tree.
 */
#include "deepinfo/ui/ufrmF9Select.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/sector/uZrToolsSector.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "widgets/pages/SectorItems.h"

namespace deepinfo::ui {

TfrmF9Select::TfrmF9Select(IZrCache* ACache, QWidget* AParent) : QDialog(AParent), FCache(ACache) {
    setObjectName("TfrmF9Select");
    setWindowTitle(QString::fromUtf8("Zelm资讯 :: All 所有品种"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    resize(538, 432);
    lblMembers = new QLabel(QString::fromUtf8("包含成份[总数=0]"), this);
    lblMembers->setObjectName("lblMembers");
    pgeSelect = new QTabWidget(this);
    tvwSystemSectors = new QTreeWidget;
    tvwSystemSectors->setObjectName("tvwSystemSectors");
    tvwSystemSectors->setHeaderHidden(true);
    tvwSystemSectors->setIndentation(20);
    tvwSystemSectors->setStyleSheet("QTreeWidget { background: rgb(242,242,242); }");
    tvwSystemSectors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pgeSelect->addTab(tvwSystemSectors, QString::fromUtf8("系统板块"));
    lstSectorMembers = new QListWidget(this);
    lstSectorMembers->setObjectName("lstSectorMembers");
    lstSectorMembers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows run down a column and wrap into the next one: a view 300 pixels high holds about 20
    // rows of 15 per column. Adjust lays them out anew when the dialog is resized.
    lstSectorMembers->setFlow(QListView::TopToBottom);
    lstSectorMembers->setWrapping(true);
    lstSectorMembers->setResizeMode(QListView::Adjust);
    lstSectorMembers->setUniformItemSizes(true);
    lstSectorMembers->setGridSize(QSize(140, 15));
    lstSectorMembers->setStyleSheet("QListWidget { background: white; color: black; }");
    auto* right = new QVBoxLayout;
    right->addWidget(lblMembers);
    right->addWidget(lstSectorMembers, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(pgeSelect, 2);
    layout->addLayout(right, 3);

    if (FCache)
        if (const ZrPtr<IZrSector> root = FCache->GetSystemSectorRoot()) {
            widgets::TSectorTreeItems nodes(*tvwSystemSectors);
            TZrSectorTools::FillSystemSectorTree(root.get(), nodes);
        }
    QObject::connect(tvwSystemSectors, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* ANode) { core::Guarded(this, [&] { tvwSystemSectorsChange(ANode); }); });
    QObject::connect(lstSectorMembers, &QListWidget::itemDoubleClicked, this,
                     [this] { core::Guarded(this, [&] { lstSectorMembersDblClick(); }); });
}

// List and sector are cleared before anything is checked, so an early return cannot leave the
// former sector's members on show.
void TfrmF9Select::tvwSystemSectorsChange(QTreeWidgetItem* ANode) {
    FThread.check();
    lstSectorMembers->clear();
    FSelectedSector = nullptr;
    if (!ANode) {
        lblMembers->setText(QString::fromUtf8("包含成分"));
        return;
    }
    const std::string name = ANode->text(0).trimmed().toStdString();
    if (name.empty()) {
        core::ui::OpenBox(this, core::ui::BoxKind::Error, windowTitle(), QString::fromUtf8("板块名称不能为空。"), 0,
                          {});
        return;
    }
    // The node's trimmed text is the lookup key, so the tree must show the names the cache knows.
    FSelectedSector = FCache ? FCache->GetSector(name) : nullptr;
    if (!FSelectedSector) {
        lblMembers->setText(QString::fromUtf8("包含成分"));
        return;
    }
    widgets::TSectorListItems items(*lstSectorMembers);
    TZrSectorTools::FillMembers(FCache.get(), FSelectedSector.get(), items);
    // The total is the sector's own element count, not the number of rows in the list.
    lblMembers->setText(QString::fromUtf8("包含成分[总数:") + QString::number(FSelectedSector->GetElementCount()) +
                        "]");
}

void TfrmF9Select::lstSectorMembersDblClick() {
    FThread.check();
    // With extended selection an item can be current yet not selected, as after a Ctrl+click that
    // deselects it; such an item is not taken.
    const QListWidgetItem* item = lstSectorMembers->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString code = item->data(widgets::kSectorCodeRole).toString();
    if (code.isEmpty())
        return;
    // Stored before accept(), whose signals may lead a listener straight to ZelmCode().
    FZelmCode = code.toStdString();
    accept();
}

}  // namespace deepinfo::ui
