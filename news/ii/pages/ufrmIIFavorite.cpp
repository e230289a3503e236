/*
 * Files news items into favourite folders through a dialog and lists one folder's items in a
 * sheet. Both work on the same favourites manager: the dialog changes its folders and calls
 * NotifyChanged, and the sheet's listener then rebuilds its folder buttons and binds its rows
 * again. The rows point straight at items the folder owns, so whatever removes items must be
 * followed by Bind. The sheet remembers its folder by identity and looks it up at each use.
 */
#include "news/ii/pages/ufrmIIFavorite.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/ui/HeapDialog.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "news/ii/pages/uZrIISheetManager.h"
#include "news/ii/pages/ufrmIISideBar.h"
#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIIFavorite.h"
#include "news/ii/uZrIIInstanceManager.h"
#include "news/ii/uZrIILog.h"
#include "news/ii/ui/dmIIMain.h"
#include "news/ii/ui/uZrIIGrid.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "platform/text/Text.h"

namespace news::ii {

namespace {

QString IIFavText(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

constexpr const char* kIIFavoriteCaption = "添加收藏";

}  // namespace

// --- TfrmIIFavorite ---------------------------------------------------------

TfrmIIFavorite::TfrmIIFavorite(QWidget* AParent, TZrIIFavoriteMgr& AManager) : QDialog(AParent), FManager(AManager) {
    setObjectName("frmIIFavorite");
    setWindowTitle("添加到收藏");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("添加到收藏", this));
    layout->addWidget(new QLabel("请输入新收藏的详细信息", this));
    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel("标题", this));
    edtName = new QLineEdit(this);
    edtName->setObjectName("edtName");
    title->addWidget(edtName, 1);
    layout->addLayout(title);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel("文件夹", this));
    auto* tbr1 = new QToolBar(this);
    tbr1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const TdmIIMain& images = TdmIIMain::CreateInstance();
    // The handler is copied into the slot, since the parameter is gone by the time a button is
    // clicked. The helper itself captures locals by reference and may be used only inside this
    // constructor.
    const auto tool = [&](const char* AText, int AImage, const std::function<void()>& AOnClick) {
        QAction* a = tbr1->addAction(images.Icon(AImage), AText);
        connect(a, &QAction::triggered, this, [this, AOnClick] { core::Guarded(this, AOnClick); });
    };
    tool("新建", iiNewFolder, [this] { tbAddClick(); });
    tool("删除", iiDelete, [this] { tbDeleteClick(); });
    tool("上移", iiMoveUp, [this] { tbMoveClick(-1); });
    tool("下移", iiMoveDown, [this] { tbMoveClick(1); });
    // This only opens the editor in the tree; the new name arrives later through itemChanged and
    // is checked in tbRenameDone.
    tool("重命名", iiRename, [this] {
        if (QTreeWidgetItem* item = tvMain->currentItem())
            tvMain->editItem(item);
    });
    folderRow->addWidget(tbr1);
    layout->addLayout(folderRow);
    tvMain = new QTreeWidget(this);
    tvMain->setObjectName("tvMain");
    tvMain->setHeaderHidden(true);
    tvMain->setRootIsDecorated(false);
    layout->addWidget(tvMain, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* btnOK = new QPushButton("添加", this);
    auto* btnCancel = new QPushButton("取消", this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The folder marked LastSelected is chosen, the later one if several are marked, otherwise the
    // first in the list. With no folders at all nothing is current, and btnOKClick asks for a
    // choice.
    QTreeWidgetItem* selected = nullptr;
    for (const auto& f : FManager.FavoriteList) {
        QTreeWidgetItem* node = AddNode(f.get());
        if (f->LastSelected)
            selected = node;
    }
    if (!selected)
        selected = tvMain->topLevelItem(0);
    tvMain->setCurrentItem(selected);
    // Connected after the tree is filled and its first selection made, so building the dialog
    // neither records a selection nor looks like a rename.
    connect(tvMain, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (TZrIIFavorite* f = FolderOf(item))
            FManager.SelectFavorite(f);
    });
    connect(tvMain, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { core::Guarded(this, [this, item] { tbRenameDone(item); }); });
}

// When tbAddClick calls this the tree is already connected, and each step raises itemChanged.
// tbRenameDone returns early until the folder pointer is stored, and after that finds the text
// equal to the folder's name. The node only borrows the folder, which the manager owns.
QTreeWidgetItem* TfrmIIFavorite::AddNode(TZrIIFavorite* AFolder) {
    auto* node = new QTreeWidgetItem(tvMain);
    node->setText(0, IIFavText(AFolder->Name));
    node->setIcon(0, TdmIIMain::CreateInstance().Icon(iiFolder));
    node->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(AFolder)));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    return node;
}

TZrIIFavorite* TfrmIIFavorite::FolderOf(QTreeWidgetItem* AItem) const {
    return AItem ? static_cast<TZrIIFavorite*>(AItem->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// The dialog keeps its own copy, so the caller's item may change or go afterwards. FNode is
// cleared so that the copy does not refer to the original's node. The title is just a proposal:
// btnOKClick passes on whatever the edit holds by then.
void TfrmIIFavorite::SetNews(const TZrIINewsInfo& ANews) {
    FNews = ANews;
    FNews.FNode = nullptr;
    edtName->setText(IIFavText(ANews.FTitle));
}

void TfrmIIFavorite::tbAddClick() {
    const std::optional<std::string> name = news::ui::FinaInputBox(this, "新增文件夹", "文件夹名称", "");
    if (!name)
        return;
    // Trimmed before both checks, so a name of blanks counts as empty and one with a trailing
    // blank cannot slip past the test for an equal name.
    const std::string trimmed(platform::text::trim(*name));
    if (trimmed.empty()) {
        news::ui::FinaMessage(this, "文件夹名称不能为空", "", news::ui::TZrBoxKind::Information);
        return;
    }
    if (!FManager.IsNameValidity(trimmed)) {
        news::ui::FinaMessage(this, "相同名称的文件夹已经存在。", "", news::ui::TZrBoxKind::Information);
        return;
    }
    // The folder exists in the manager from here on, and cancelling the dialog does not take it
    // back. Making it current also selects it in the manager through currentItemChanged.
    QTreeWidgetItem* node = AddNode(FManager.CreateFavorite(trimmed));
    tvMain->setCurrentItem(node);
}

void TfrmIIFavorite::tbDeleteClick() {
    QTreeWidgetItem* node = tvMain->currentItem();
    // The last folder stays.
    if (tvMain->topLevelItemCount() <= 1 || !node)
        return;
    TZrIIFavorite* folder = FolderOf(node);
    // An empty folder goes without a question; one that holds news needs a yes.
    if (folder && folder->NewsCount() > 0 &&
        !news::ui::FinaQuestion(this, "您确定要删除\"" + folder->Name + "\"文件夹及其下所有收藏新闻么？",
                                kIIFavoriteCaption))
        return;
    // The folder pointer stored in the node must not be used after this call, so the node goes at
    // once. Its removal makes another folder current, and the slot then selects that one in the
    // manager.
    FManager.DeleteFavorite(folder);
    delete node;
}

void TfrmIIFavorite::tbMoveClick(int AStep) {
    QTreeWidgetItem* node = tvMain->currentItem();
    // Covers the case of no current item too, since FolderOf gives null for a null item.
    if (!FolderOf(node))
        return;
    const int from = tvMain->indexOfTopLevelItem(node), to = from + AStep;
    if (to < 0 || to >= tvMain->topLevelItemCount())
        return;
    // Taking the current item out would make a neighbour current for a moment and select the wrong
    // folder in the manager, hence the blocked signals.
    tvMain->blockSignals(true);
    // The item is taken out before it is put in, so the target index counts in the shortened list:
    // in A, B, C, moving A down takes it from 0, leaves B, C and inserts at 1, giving B, A, C.
    // Only the tree is reordered here; ApplyFolderOrder hands the order to the manager.
    tvMain->insertTopLevelItem(to, tvMain->takeTopLevelItem(from));
    tvMain->setCurrentItem(node);
    tvMain->blockSignals(false);
    FManager.SetIsChanged(true);
}

// Called for any change to an item, not just an edited name, so an unchanged text has to pass
// without effect.
void TfrmIIFavorite::tbRenameDone(QTreeWidgetItem* AItem) {
    TZrIIFavorite* folder = FolderOf(AItem);
    if (!folder)
        return;
    const std::string text(platform::text::trim(AItem->text(0).toStdString()));
    if (text.empty() || text == folder->Name) {
        // Setting the text raises itemChanged again; the blocker keeps this method from being
        // entered a second time by its own correction.
        const QSignalBlocker block(tvMain);
        AItem->setText(0, IIFavText(folder->Name));
        return;
    }
    if (FManager.IsNameValidity(text)) {
        folder->Name = text;
        FManager.SetIsChanged(true);
    } else {
        news::ui::FinaMessage(this, "相同名称的文件夹已经存在。", "", news::ui::TZrBoxKind::Information);
        const QSignalBlocker block(tvMain);
        AItem->setText(0, IIFavText(folder->Name));
    }
}

void TfrmIIFavorite::btnOKClick() {
    TZrIIFavorite* folder = FolderOf(tvMain->currentItem());
    if (!folder) {
        news::ui::FinaMessage(this, "请选择文件夹。", "", news::ui::TZrBoxKind::Information);
        return;
    }
    const std::string name = edtName->text().toStdString();
    // The first call refuses to replace and returns false when the folder already holds the news.
    // After a yes the second call overwrites; after a no the dialog stays open and nothing has
    // changed.
    if (!folder->AddNews(&FNews, name, true)) {
        if (!news::ui::FinaQuestion(this, "您所收藏的新闻已在\"" + folder->Name + "\"文件夹中，是否覆盖？",
                                    kIIFavoriteCaption))
            return;
        folder->AddNews(&FNews, name, false);
    }
    // Has to come before ApplyFolderOrder, which returns at once while nothing is marked as
    // changed and would then save nothing.
    FManager.SetIsChanged(true);
    FManager.NotifyChanged();  // an overwrite freed the item an open sheet binds
    ApplyFolderOrder();
    accept();
}

void TfrmIIFavorite::ApplyFolderOrder() {
    if (!FManager.IsChanged())
        return;
    // The tree's order from top to bottom becomes the manager's order, which is how moves made in
    // the dialog take effect.
    std::vector<TZrIIFavorite*> order;
    for (int i = 0; i < tvMain->topLevelItemCount(); ++i)
        if (TZrIIFavorite* f = FolderOf(tvMain->topLevelItem(i)))
            order.push_back(f);
    FManager.Reorder(order);
    try {
        FManager.SaveFavorite();
    } catch (const std::exception& e) {
        // A failed save is reported but not passed on, so btnOKClick still closes the dialog and
        // the new item stays in memory.
        news::ui::FinaMessage(this, std::string("收藏未能保存：") + e.what(), kIIFavoriteCaption,
                              news::ui::TZrBoxKind::Error);
    }
}

// Returns true only when the user confirmed. The dialog is tested once more after its modal loop,
// because its owner can be destroyed while the loop runs.
bool ShowAddFavoriteDialog(QWidget* AOwner, TZrIIFavoriteMgr* AManager, const TZrIINewsInfo* AItem) {
    if (!AManager || !AItem)
        return false;
    core::ui::HeapDialog<TfrmIIFavorite> dialog(AOwner, *AManager);
    dialog->SetNews(*AItem);
    return news::ui::FinaExecDialog(dialog.get()) == QDialog::Accepted && dialog;
}

// --- TfrmIIFavoriteSheet ----------------------------------------------------

TfrmIIFavoriteSheet::TfrmIIFavoriteSheet(TZrIIPagesEnv& AEnv) : TfrmIIBaseSheet(AEnv) {
    setObjectName("TfrmIIFavoriteSheet");
    SetSheetType(stFavorite);
    auto* pnlCaption = new QWidget(pnlClient);
    pnlCaption->setObjectName("pnlCaption");
    pnlCaption->setFixedHeight(24);
    auto* lc = new QHBoxLayout(pnlCaption);
    lc->setContentsMargins(4, 0, 4, 0);
    lblCaption = new QLabel("栏目标题", pnlCaption);
    lblCaption->setObjectName("lblCaption");
    lc->addWidget(lblCaption, 1);
    // The cast relies on the base constructor giving pnlClient a vertical box layout. Index 0 puts
    // the caption above the grid, which is already in it.
    static_cast<QVBoxLayout*>(pnlClient->layout())->insertWidget(0, pnlCaption);

    const TdmIIMain& images = TdmIIMain::CreateInstance();
    auto* pmMain = new QMenu(this);
    QAction* del = pmMain->addAction(images.Icon(iiDelete), "删除收藏");
    QAction* clear = pmMain->addAction(images.Icon(iiClear), "清空收藏");
    clear->setToolTip("清空列表");
    pmMain->addSeparator();
    QAction* refresh = pmMain->addAction(images.Icon(iiRefresh), "刷新内容");
    connect(del, &QAction::triggered, this, [this] { core::Guarded(this, [this] { actDelFavorite(); }); });
    connect(clear, &QAction::triggered, this, [this] { core::Guarded(this, [this] { actClearFavorite(); }); });
    connect(refresh, &QAction::triggered, this, [this] { core::Guarded(this, [this] { actRefresh(); }); });
    // With this policy the view sends customContextMenuRequested, which the next connection needs.
    // The point comes in the view's coordinates and is mapped to the screen.
    InfoGridView()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(InfoGridView(), &QWidget::customContextMenuRequested, this,
            [this, pmMain](const QPoint& p) { pmMain->popup(InfoGridView()->mapToGlobal(p)); });
    InitFavoriteList();
    // A folder made, deleted or refilled elsewhere (the add-to-favourites
    // dialog) rebuilds the buttons and the list, which binds its items.
    if (FEnv.Favorites)
        FListener = FEnv.Favorites->AddListener([this] {
            // The buttons come first because Bind checks them by their index in the folder list.
            // If the shown folder was deleted, the lookup in Bind decides what is left to show.
            InitFavoriteList();
            Bind();
        });
}

// The listener captures this sheet, so it must be withdrawn before the sheet is gone; a later
// change would otherwise call into a destroyed object.
TfrmIIFavoriteSheet::~TfrmIIFavoriteSheet() {
    if (FEnv.Favorites && FListener)
        FEnv.Favorites->RemoveListener(FListener);
}

// Looked up anew at each call, so no pointer is kept to a folder that may be deleted elsewhere.
// Callers must allow for null.
TZrIIFavorite* TfrmIIFavoriteSheet::Favorite() const {
    return FEnv.Favorites ? FEnv.Favorites->FavoriteOf(FFolder) : nullptr;
}

int TfrmIIFavoriteSheet::FolderButtonCount() const { return static_cast<int>(tbrMain->actions().size()); }

void TfrmIIFavoriteSheet::InitFavoriteList() {
    // The tool bar holds nothing but folder buttons, in the order of FavoriteList.
    // FolderButtonCount and Bind depend on both.
    tbrMain->clear();
    if (!FEnv.Favorites)
        return;
    for (const auto& f : FEnv.Favorites->FavoriteList) {
        QAction* a = tbrMain->addAction(TdmIIMain::TopicIcon(f->Name), IIFavText(f->Name));
        a->setCheckable(true);
        // The button remembers the identity, not the folder's address, so a click after the folder
        // has gone does not touch freed memory.
        const std::uint64_t folder = f->Identity;
        connect(a, &QAction::triggered, this, [this, folder] {
            core::Guarded(this,
                          [this, folder] { Init(FEnv.Favorites ? FEnv.Favorites->FavoriteOf(folder) : nullptr); });
        });
    }
}

// A subject without a bar hides the right panel and leaves the side bar unloaded, so its grids are
// not queried for nothing.
void TfrmIIFavoriteSheet::ApplySubject(const TZrIISubjectInfo& S) {
    pnlRight->setVisible(S.BarVisible);
    if (S.BarVisible) {
        SideBar()->LoadFromBarLst(S.BarList);
        SideBar()->QueryAllGrid();
    }
    InfoGrid().BuildColumns(S.ColumnLst);
    InfoGrid().Model().SetServerName(S.ServerName);
}

// Without a manager or a subject for favourites the sheet keeps what it showed before. The columns
// are rebuilt before the rows are bound. A null folder is stored as 0 and gives an empty list.
void TfrmIIFavoriteSheet::Init(TZrIIFavorite* AFavorite) {
    FThread.check();
    if (!FEnv.Manager)
        return;
    const TZrIIConfigManager& config = FEnv.Manager->Config();
    const TZrIISubjectInfo* s = config.GetSubject(config.FavoriteInfo.FType);
    if (!s)
        return;
    ApplySubject(*s);
    FFolder = AFavorite ? AFavorite->Identity : 0;
    Bind();
}

// The rows are plain pointers into the folder's NewsList and stay good only while those items
// live, which is why deleting, clearing and the listener all end up here. With no folder the list
// and the caption are emptied.
void TfrmIIFavoriteSheet::Bind() {
    FThread.check();
    const TZrIIFavorite* folder = Favorite();
    std::vector<const TZrIINewsInfo*> items;
    if (folder)
        for (const auto& n : folder->NewsList)
            items.push_back(n.get());
    InfoGrid().Model().PageCount = static_cast<int>(items.size());
    InfoGrid().Model().BindFixed(items);
    core::ui::SetOutsideText(lblCaption, IIFavText(folder ? folder->Name : std::string()));
    const QList<QAction*> buttons = tbrMain->actions();
    // Button i stands for folder i. A click toggles a checkable button by itself, so the marks are
    // set afresh to leave just the shown folder checked, or none when there is no folder.
    for (int i = 0; i < buttons.size() && FEnv.Favorites; ++i)
        buttons[i]->setChecked(i < static_cast<int>(FEnv.Favorites->FavoriteList.size()) &&
                               FEnv.Favorites->FavoriteList[static_cast<std::size_t>(i)].get() == folder);
}

void TfrmIIFavoriteSheet::actDelFavorite() {
    FThread.check();
    TZrIIGridModel& model = InfoGrid().Model();
    const int row = model.CurrentRow;
    TZrIIFavorite* folder = Favorite();
    if (!folder || row < 0 || row >= static_cast<int>(model.InfoList().size()))
        return;
    // Copied because the row points at the very item RemoveNews takes out of the folder; a
    // reference would be left hanging during or after the call.
    const TZrIINewsInfo item = *model.InfoList()[static_cast<std::size_t>(row)];
    folder->RemoveNews(item);
    // Must come before the model's rows are used again, as the list still holds a pointer to the
    // removed item.
    Bind();
    // The same index now holds the next item, so repeated deletes walk down the list. With three
    // items, deleting row 0 keeps row 0 current; deleting row 2 leaves two items, and the current
    // row becomes -1.
    model.CurrentRow = row < static_cast<int>(model.InfoList().size()) ? row : -1;
    InfoGrid().SyncRows();
    FEnv.Favorites->SetIsChanged(true);
    FEnv.Favorites->SaveFavorite();
}

void TfrmIIFavoriteSheet::actClearFavorite() {
    TZrIIFavorite* folder = Favorite();
    if (!folder)
        return;
    if (!news::ui::FinaQuestion(this, "您确定要清空[" + folder->Name + "]列表么？", "清空收藏列表"))
        return;
    // The rows go before the folder's items, so that no row points at a freed item in between. The
    // Bind at the end brings the caption, the count and the buttons into line.
    InfoGrid().Model().ClearAllNodes();
    folder->ClearNodeList();
    FEnv.Favorites->SetIsChanged(true);
    FEnv.Favorites->SaveFavorite();
    Bind();
}

// Shows the folder as it now stands in memory; nothing is read from the file or asked of the
// receiver.
void TfrmIIFavoriteSheet::actRefresh() { Bind(); }

void TfrmIIFavoriteSheet::actFloatingExecute() {
    TfrmIIBaseSheet::actFloatingExecute();
    // Asked after floating, since this sheet counts as docked until then. If no docked sheet is
    // left, a new one with the same folder and callback takes the empty place.
    if (FEnv.Sheets && FEnv.Sheets->NormalSheetCount() == 0)
        FEnv.Sheets->CreateFavoriteSheet(ParentControl(), OnVisibleChanged, Favorite(), true);
}

}  // namespace news::ii
