#include "reportcentre/ui/URCFavDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "core/format/UILanguage.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/layout/URCFavourite.h"

namespace reportcentre::ui {

namespace {

QString FavText(std::string_view AChinese, std::string_view AEnglish) {
    return QString::fromStdString(URCLangText(AChinese, AEnglish));
}

bool FavChinese() { return core::format::UILanguageID() == core::format::kLanguageChinese; }

constexpr int kFavItemRole = Qt::UserRole + 1;

}  // namespace

// --- new folder --------------------------------------------------------------------

TfrmURCNewDir::TfrmURCNewDir(QWidget* AParent) : QDialog(AParent) {
    setObjectName("TfrmURCNewDir");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(this);
    label->setObjectName("Label1");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    row->addWidget(label);
    row->addWidget(Edit1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    btnNew = new QPushButton(this);
    btnNew->setObjectName("btnNew");
    btnNew->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName("btnCancel");
    buttons->addStretch();
    buttons->addWidget(btnNew);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(btnNew, &QPushButton::clicked, this, [this] { btnNewClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    label->setText(FavText("文件夹名", "Name"));
    FormShow();
}

void TfrmURCNewDir::FormShow() {
    btnNew->setEnabled(false);
    setWindowTitle(FavText("创建文件夹", "New Folder"));
    btnNew->setText(FavText("创建(&A)", "&Add"));
    btnCancel->setText(FavText("取消(&C)", "&Cancel"));
    Edit1Change();
}

void TfrmURCNewDir::Edit1Change() {
    btnNew->setEnabled(!platform::text::trim(Edit1->text().toStdString(), " \t").empty());
}

void TfrmURCNewDir::btnNewClick() {
    if (!btnNew->isEnabled())
        return;
    DirName = std::string(platform::text::trim(Edit1->text().toStdString(), " \t"));
    accept();
}

// --- manage favourites -------------------------------------------------------------

TfrmManagerFavourite::TfrmManagerFavourite(layout::TZrURCFavManager& AManager, QWidget* AParent)
    : QDialog(AParent), FFavManager(AManager) {
    setObjectName("TfrmManagerFavourite");
    auto* layout = new QHBoxLayout(this);
    tvFav = new QTreeWidget(this);
    tvFav->setObjectName("tvFav");
    tvFav->setHeaderHidden(true);
    tvFav->setIndentation(19);
    tvFav->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tvFav, 1);
    auto* column = new QVBoxLayout;
    auto button = [&](const char* AName) {
        auto* b = new QPushButton(this);
        b->setObjectName(AName);
        column->addWidget(b);
        return b;
    };
    btnNewDir = button("btnNewDir");
    btnReName = button("btnReName");
    btnDel = button("btnDel");
    column->addStretch();
    btnQuit = button("btnQuit");
    layout->addLayout(column);
    connect(btnNewDir, &QPushButton::clicked, this, [this] { btnNewDirClick(); });
    connect(btnReName, &QPushButton::clicked, this, [this] { btnReNameClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnQuit, &QPushButton::clicked, this, &QDialog::accept);
    connect(tvFav, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* ANode, int) { tvFavEdited(ANode); });
    FormShow();
}

layout::TZrURCFavItem* TfrmManagerFavourite::ItemOf(const QTreeWidgetItem* ANode) {
    if (!ANode)
        return nullptr;
    return static_cast<layout::TZrURCFavItem*>(ANode->data(0, kFavItemRole).value<void*>());
}

void TfrmManagerFavourite::FormShow() {
    setWindowTitle(FavText("收藏夹管理", "Manage Favourite"));
    btnNewDir->setText(FavText("新建文件夹(&N)", "&New Folder"));
    btnReName->setText(FavText("重命名(&R)", "&Rename"));
    btnDel->setText(FavText("删除(&D)", "&Delete"));
    btnQuit->setText(FavText("关闭", "Close"));
    const QSignalBlocker quiet(tvFav);
    tvFav->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const layout::TZrURCFavRow& row : FFavManager.TreeRows()) {
        parents.resize(static_cast<std::size_t>(row.Depth));
        auto* node = parents.empty() ? new QTreeWidgetItem(tvFav) : new QTreeWidgetItem(parents.back());
        node->setText(0, QString::fromStdString(row.Caption));
        node->setData(0, kFavItemRole, QVariant::fromValue(static_cast<void*>(row.Item)));
        node->setData(0, Qt::UserRole, row.ImageIndex);
        parents.push_back(node);
    }
    tvFav->expandItem(tvFav->topLevelItem(0));
}

void TfrmManagerFavourite::btnNewDirClick() {
    QTreeWidgetItem* node = tvFav->currentItem();
    layout::TZrURCFavItem* item = ItemOf(node);
    if (!item)
        return;
    if (!item->IsGroup) {
        QMessageBox::information(this, windowTitle(), FavText("请选择一个目录", "Please choose a directory"));
        return;
    }
    layout::TZrURCFavItem* folder = item->AddGroup();
    folder->Name = "创建文件夹";
    folder->EnName = "New Folder";
    const QSignalBlocker quiet(tvFav);
    auto* child = new QTreeWidgetItem(node);
    child->setText(0, QString::fromStdString(FavChinese() ? folder->Name : folder->EnName));
    child->setData(0, kFavItemRole, QVariant::fromValue(static_cast<void*>(folder)));
    child->setData(0, Qt::UserRole, 1);
    node->setExpanded(true);
}

void TfrmManagerFavourite::btnReNameClick() {
    QTreeWidgetItem* node = tvFav->currentItem();
    if (!node)
        return;
    const QSignalBlocker quiet(tvFav);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    tvFav->editItem(node, 0);
}

void TfrmManagerFavourite::tvFavEdited(QTreeWidgetItem* ANode) {
    if (layout::TZrURCFavItem* item = ItemOf(ANode)) {
        (FavChinese() ? item->Name : item->EnName) = ANode->text(0).toStdString();
    }
    const QSignalBlocker quiet(tvFav);
    ANode->setFlags(ANode->flags() & ~Qt::ItemIsEditable);
}

void TfrmManagerFavourite::btnDelClick() {
    QTreeWidgetItem* node = tvFav->currentItem();
    layout::TZrURCFavItem* item = ItemOf(node);
    // The root has no parent and cannot go; no confirmation is asked.
    if (!item || !item->Parent)
        return;
    item->Parent->Remove(item);
    delete node;
}

}  // namespace reportcentre::ui
