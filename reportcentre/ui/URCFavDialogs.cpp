#include "reportcentre/ui/URCFavDialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "core/format/UILanguage.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/layout/URCFavourite.h"
#include "reportcentre/layout/URCFormInfo.h"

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
    FThread.check();
    if (!btnNew->isEnabled())
        return;
    DirName = std::string(platform::text::trim(Edit1->text().toStdString(), " \t"));
    accept();
}

// --- add to favourites -------------------------------------------------------------

namespace {

constexpr int kPositionIndentRole = Qt::UserRole + 2;

}  // namespace

TfrmURCSaveUserReport::TfrmURCSaveUserReport(layout::TZrURCFavManager& AFavourite,
                                             const layout::TURCFormInfo* AFormInfo, std::string ACatalog,
                                             QWidget* AParent)
    : QDialog(AParent), Catalog(std::move(ACatalog)), FFavourite(AFavourite), FFormInfo(AFormInfo) {
    setObjectName("TfrmURCSaveUserReport");
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    auto* nameRow = new QHBoxLayout;
    lbl1 = new QLabel(this);
    edtName = new QLineEdit(this);
    edtName->setObjectName("edtName");
    nameRow->addWidget(lbl1);
    nameRow->addWidget(edtName, 1);
    layout->addLayout(nameRow);
    auto* positionRow = new QHBoxLayout;
    lbl2 = new QLabel(this);
    cbPosition = new QComboBox(this);
    cbPosition->setObjectName("cbPosition");
    btnNewDir = new QPushButton(this);
    btnNewDir->setObjectName("btnNewDir");
    positionRow->addWidget(lbl2);
    positionRow->addWidget(cbPosition, 1);
    positionRow->addWidget(btnNewDir);
    layout->addLayout(positionRow);
    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(this);
    btnAdd->setObjectName("btnAdd");
    btnAdd->setDefault(true);
    btnExit = new QPushButton(this);
    btnExit->setObjectName("btnExit");
    buttons->addStretch();
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnAddClick(); }); });
    connect(btnNewDir, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnNewDirClick(); }); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    AskFolderName = [this]() -> std::optional<std::string> {
        auto* dialog = new TfrmURCNewDir(this);
        std::optional<std::string> name;
        core::ui::ExecAccepted(dialog, [&] { name = dialog->DirName; });
        return name;
    };
    FormShow();
}

void TfrmURCSaveUserReport::FormShow() {
    UpdateUILanguage();
    FillReportPosition();
    if (FFormInfo)
        edtName->setText(QString::fromStdString(FavChinese() ? FFormInfo->Name : FFormInfo->EnName));
}

void TfrmURCSaveUserReport::UpdateUILanguage() {
    setWindowTitle(FavText("添加收藏", "Add to favourite"));
    lbl1->setText(FavText("名称:", "Name:"));
    lbl2->setText(FavText("创建位置:", "Create Position:"));
    Label1->setText(FavText("将报表添加为收藏。若要访问报表收藏夹，请访问收藏中心。",
                            "Add report to favourite.Please visit my favourite to get your reports."));
    btnAdd->setText(FavText("添加(&A)", "&Add"));
    btnExit->setText(FavText("退出(&C)", "&Cancel"));
    btnNewDir->setText(FavText("新建文件夹(&E)", "N&ew Folder"));
}

void TfrmURCSaveUserReport::AddPositionEntry(const std::string& ACaption, layout::TZrURCFavItem* AFolder, int AIndent,
                                             int AAt) {
    const QString caption = QString(AIndent * 2, ' ') + QString::fromStdString(ACaption);
    const int at = AAt < 0 ? cbPosition->count() : AAt;
    cbPosition->insertItem(at, caption, QVariant::fromValue(static_cast<void*>(AFolder)));
    cbPosition->setItemData(at, AIndent, kPositionIndentRole);
}

void TfrmURCSaveUserReport::FillReportPosition() {
    FThread.check();
    cbPosition->clear();
    AddPositionEntry(URCLangText("报表收藏夹", "My Favourite"), &FFavourite.Root(), 0);
    cbPosition->setCurrentIndex(0);
    for (int i = 0; i < FFavourite.Root().Count(); ++i)
        FillChildItem(*FFavourite.Root().GetItem(i), 1);
}

void TfrmURCSaveUserReport::FillChildItem(layout::TZrURCFavItem& AItem, int AIndent) {
    // Only folders take entries, captioned with their Chinese name in
    // either language (a folder made here has no other).
    if (!AItem.IsGroup)
        return;
    AddPositionEntry(AItem.Name, &AItem, AIndent);
    for (int i = 0; i < AItem.Count(); ++i)
        FillChildItem(*AItem.GetItem(i), AIndent + 1);
}

layout::TZrURCFavItem* TfrmURCSaveUserReport::FolderOf(int AIndex) const {
    return static_cast<layout::TZrURCFavItem*>(cbPosition->itemData(AIndex).value<void*>());
}

void TfrmURCSaveUserReport::btnAddClick() {
    FThread.check();
    layout::TZrURCFavItem* folder = FolderOf(cbPosition->currentIndex());
    if (!folder || !FFormInfo)
        return;
    layout::TZrURCFavItem* entry = folder->Add();
    const std::string typed(platform::text::trim(edtName->text().toStdString(), " \t"));
    if (FavChinese()) {
        entry->Name = typed;
        entry->EnName = FFormInfo->EnName;
    } else {
        entry->EnName = typed;
        entry->Name = FFormInfo->Name;
    }
    entry->IsGroup = false;
    entry->IsHot = FFormInfo->HotType;
    entry->ShowSector = FFormInfo->ShowSectors;
    entry->ReportType = FFormInfo->FrameType;
    entry->ID = FFormInfo->ID;
    entry->Catalog = Catalog;
    accept();
}

void TfrmURCSaveUserReport::btnNewDirClick() {
    FThread.check();
    const int index = cbPosition->currentIndex();
    layout::TZrURCFavItem* selected = FolderOf(index);
    if (!selected || !selected->IsGroup) {
        core::ui::ShowBox(this, core::ui::BoxKind::Information, windowTitle(),
                          FavText("请选择一个目录", "Please choose a directory"));
        return;
    }
    const std::optional<std::string> name = AskFolderName ? AskFolderName() : std::nullopt;
    if (!name)
        return;
    layout::TZrURCFavItem* folder = selected->Add();
    folder->Name = *name;
    folder->IsGroup = true;
    AddPositionEntry(*name, folder, cbPosition->itemData(index, kPositionIndentRole).toInt() + 1);
    cbPosition->setCurrentIndex(cbPosition->count() - 1);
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
    FThread.check();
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
    FThread.check();
    QTreeWidgetItem* node = tvFav->currentItem();
    layout::TZrURCFavItem* item = ItemOf(node);
    if (!item)
        return;
    if (!item->IsGroup) {
        core::ui::ShowBox(this, core::ui::BoxKind::Information, windowTitle(),
                          FavText("请选择一个目录", "Please choose a directory"));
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
    FThread.check();
    QTreeWidgetItem* node = tvFav->currentItem();
    if (!node)
        return;
    const QSignalBlocker quiet(tvFav);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    tvFav->editItem(node, 0);
}

void TfrmManagerFavourite::tvFavEdited(QTreeWidgetItem* ANode) {
    FThread.check();
    if (layout::TZrURCFavItem* item = ItemOf(ANode)) {
        (FavChinese() ? item->Name : item->EnName) = ANode->text(0).toStdString();
    }
    const QSignalBlocker quiet(tvFav);
    ANode->setFlags(ANode->flags() & ~Qt::ItemIsEditable);
}

void TfrmManagerFavourite::btnDelClick() {
    FThread.check();
    QTreeWidgetItem* node = tvFav->currentItem();
    layout::TZrURCFavItem* item = ItemOf(node);
    // The root has no parent and cannot go; no confirmation is asked.
    if (!item || !item->Parent)
        return;
    item->Parent->Remove(item);
    delete node;
}

}  // namespace reportcentre::ui
