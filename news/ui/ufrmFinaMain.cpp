/*
 * Shows the information lists: a tree of favourites, subscriptions and columns on the left, the
 * grid of records on the right and an optional preview below it. A change in the tree is posted,
 * and WMColumnChanged turns it into FInfoListRequest; RequestInfoList then has the manager convert
 * the answer, and ShowInfoList fills the grid from it. Paging, searching and refreshing reuse the
 * same request through QueryAndShow. Subscriptions are held by identity and looked up at each
 * query, while columns, fields and records are borrowed pointers, so tree and grid have to be
 * rebuilt when their source changes.
 */
#include "news/ui/ufrmFinaMain.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/ISession.h"
#include "core/format/ZrFormat.h"
#include "core/ui/OutsideText.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "news/uZrFinaInfoManager.h"
#include "news/uZrFinaLog.h"
#include "news/ui/uZrFinaExport.h"
#include "news/ui/uZrFinaGrid.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "news/ui/ufrmFinanceDM.h"
#include "platform/text/Text.h"
#include "widgets/grid/F9DataGridView.h"

namespace news::ui {

namespace {

constexpr int kFinaMainColumnRole = Qt::UserRole;
constexpr int kConditionRole = Qt::UserRole + 1;

QString FinaMainQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// Returns null for a node without a column, such as the favourites or a subscription node, because
// an unset role reads as 0. The node just borrows the column item, so the tree must be rebuilt
// before it is used with other columns.
TZrInfoColumnItem* FinaMainColumnOf(const QTreeWidgetItem* ANode) {
    return ANode ? reinterpret_cast<TZrInfoColumnItem*>(ANode->data(0, kFinaMainColumnRole).value<quintptr>())
                 : nullptr;
}

// A subscription node keeps the subscription's identity, never its address.
std::uint64_t SubscribeOf(const QTreeWidgetItem* ANode) {
    return ANode ? ANode->data(0, kConditionRole).value<quint64>() : 0;
}

// The action is the one source of text, enabled and visible state, and its changed signal copies
// them to the button. This is how the new text of actPreview or a hidden actAdvSearch reaches the
// bar. The button is the context of that connection, so it ends with the button.
QPushButton* ActionButton(QWidget* AParent, QAction* AAction) {
    auto* b = new QPushButton(AAction->icon(), AAction->text(), AParent);
    b->setEnabled(AAction->isEnabled());
    b->setVisible(AAction->isVisible());
    QObject::connect(b, &QPushButton::clicked, AAction, &QAction::trigger);
    QObject::connect(AAction, &QAction::changed, b, [b, AAction] {
        b->setText(AAction->text());
        b->setEnabled(AAction->isEnabled());
        b->setVisible(AAction->isVisible());
    });
    return b;
}

// Another program holds the file: it cannot be opened for reading and
// writing, someone holds a lock on it, or an office suite's lock file
// (".~lock.<name>#") lies beside it.
bool IsFileInUse(const std::filesystem::path& AFile) {
    std::error_code ec;
    if (std::filesystem::exists(AFile.parent_path() / (".~lock." + AFile.filename().string() + "#"), ec))
        return true;
    // There is no O_CREAT, so a file that does not exist counts as in use; the caller tests for
    // existence first. A file the user may not write counts as in use too.
    const int fd = ::open(AFile.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return true;
    // LOCK_NB makes the probe return at once instead of waiting for the holder. A lock obtained
    // here is given back straight away.
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!busy)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return busy;
}

}  // namespace

// BuildControls has to come before BindActions, which connects the actions it creates. The
// preview's page is left to Init, and the tree stays empty until WMLoadColumns runs.
TfrmFinaMain::TfrmFinaMain(QWidget* AOwner, TZrFinaInfoManager& AManager)
    : QWidget(AOwner), FInfoManager(AManager), FCurrentCondition(NewInfoCondition()) {
    setObjectName("TfrmFinaMain");
    FWindow.setHostExecutor(&core::QtLoopHostPost, nullptr);
    FWindow.setExceptionHandler(
        [this](std::exception_ptr e) { core::Guarded(this, [e] { std::rethrow_exception(e); }); });
    FInfoListRequest.SetInfoType(11);
    BuildControls();
    BindActions();
    pnlJTInfo->setVisible(!GetOEMType().empty());
}

// The grid is a child widget, destroyed after this body in the QWidget destructor, so its
// handlers, which capture this, are removed first.
TfrmFinaMain::~TfrmFinaMain() {
    FWeak.invalidate();
    SetGridEvents(false);
    Grid().OnGetStyle = nullptr;
    if (IZrPagrPage* page = PreviewPage())
        page->SetOnPageCloseQuery(nullptr);
    if (FPreview)
        FPreview->Release();
}

TZrFinaGird& TfrmFinaMain::Grid() { return static_cast<TZrFinaGird&>(FGridView->grid()); }

void TfrmFinaMain::BuildControls() {
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    root->addWidget(split);

    auto* pnl2 = new QWidget(split);
    auto* left = new QVBoxLayout(pnl2);
    left->setContentsMargins(0, 0, 0, 0);
    tvColumn = new QTreeWidget(pnl2);
    tvColumn->setObjectName("tvColumn");
    tvColumn->setHeaderHidden(true);
    tvColumn->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(tvColumn);
    pnlJTInfo = new QWidget(pnl2);
    auto* jt = new QVBoxLayout(pnlJTInfo);
    auto* lbl4 = new QLabel(
        "新闻来自于权威媒体，Vendrel不保证信息的真实性。也不承担投资者根据这些信息投资而产生的盈亏。", pnlJTInfo);
    lbl4->setWordWrap(true);
    lbl4->setStyleSheet("color: red");
    jt->addWidget(lbl4);
    pnlJTInfo->setFixedHeight(62);
    left->addWidget(pnlJTInfo);
    pnl2->resize(187, pnl2->height());

    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    auto* pnl7 = new QWidget(right);
    pnl7->setFixedHeight(33);
    auto* bar = new QHBoxLayout(pnl7);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(new QLabel("标题包含", pnl7));
    edtSearchText = new QLineEdit(pnl7);
    edtSearchText->setObjectName("edtSearchText");
    edtSearchText->installEventFilter(this);
    bar->addWidget(edtSearchText);
    rv->addWidget(pnl7);

    const auto action = [this](const char* ACaption, int AImage) {
        auto* a = new QAction(TdmFinance::CreateDM().Icon(AImage), ACaption, this);
        return a;
    };
    actTitleSearch = action("检索", 9);
    actAdvSearch = action("高级检索", 14);
    actPageUp = action("上页", 12);
    actPageDown = action("下页", 13);
    actHomePage = action("首页", 15);
    actRefresh = action("刷新内容", 1);
    actNewSubscribe = action("新建订阅", 5);
    actEditSubscribe = action("编辑订阅", 6);
    actDelSubscribe = action("删除订阅", 7);
    actPreview = action("打开预览", 0);
    actColumn = action("定制列表", 2);
    actFavorite = action("添加收藏", 3);
    actExportList = action("导出列表", 4);
    actHelp = action("使用帮助", 10);
    actRemoveFavorite = action("移除收藏", 11);
    actFullSearch = action("全文检索", 16);
    actFullSearch->setVisible(false);

    bar->addWidget(ActionButton(pnl7, actTitleSearch));
    pgeButton = new QStackedWidget(pnl7);
    shtSearch = new QWidget(pgeButton);
    auto* s1 = new QHBoxLayout(shtSearch);
    s1->setContentsMargins(0, 0, 0, 0);
    s1->addWidget(ActionButton(shtSearch, actAdvSearch));
    s1->addWidget(ActionButton(shtSearch, actFullSearch));
    shtOther = new QWidget(pgeButton);
    auto* s2 = new QHBoxLayout(shtOther);
    s2->setContentsMargins(0, 0, 0, 0);
    s2->addWidget(ActionButton(shtOther, actRefresh));
    s2->addWidget(ActionButton(shtOther, actPreview));
    pgeButton->addWidget(shtSearch);
    pgeButton->addWidget(shtOther);
    pgeButton->setCurrentWidget(shtSearch);
    bar->addWidget(pgeButton);
    bar->addStretch();
    bar->addWidget(ActionButton(pnl7, actHomePage));
    bar->addWidget(ActionButton(pnl7, actPageUp));
    bar->addWidget(new QLabel("第", pnl7));
    lblPageNo = new QLabel("1", pnl7);
    lblPageNo->setObjectName("lblPageNo");
    lblPageNo->setStyleSheet("color: red");
    bar->addWidget(lblPageNo);
    bar->addWidget(new QLabel("页", pnl7));
    bar->addWidget(ActionButton(pnl7, actPageDown));

    auto* vsplit = new QSplitter(Qt::Vertical, right);
    rv->addWidget(vsplit);
    auto grid = std::make_unique<TZrFinaGird>();
    grid->Images = &TdmFinance::CreateDM().il1();
    grid->OnGetIcon = [](const std::string& AExt) { return TdmFinance::CreateDM().ExtensionIcon(AExt); };
    FGridView = new widgets::TZrF9DataGridView(vsplit, std::move(grid));
    FGridView->setObjectName("TZrFinaGird");
    FGridView->viewport()->installEventFilter(this);
    // Without tracking, Qt sends mouse moves just while a button is held, and eventFilter could
    // not change the cursor over the link column.
    FGridView->viewport()->setMouseTracking(true);
    Grid().OnGetStyle = [this](std::int32_t AID) { return FInfoManager.View().GetStyleByFieldID(AID); };

    pnlPanel4 = new QWidget(vsplit);
    auto* pv = new QVBoxLayout(pnlPanel4);
    pv->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(pnlPanel4);
    auto* hv = new QHBoxLayout(header);
    lblCaption = new QLabel("标题:", header);
    txtCaption = new QLabel(header);
    lblDate = new QLabel("发布时间:", header);
    txtDate = new QLabel(header);
    lblSource = new QLabel("单位:", header);
    txtUnit = new QLabel(header);
    for (QLabel* l : {lblCaption, txtCaption, lblDate, txtDate, lblSource, txtUnit})
        hv->addWidget(l);
    pv->addWidget(header);
    pnlWeb = new QWidget(pnlPanel4);
    pv->addWidget(pnlWeb, 1);
    // The preview shows the news service's texts: with their scripts off.
    FPreview = std::make_unique<widgets::TEmbeddedPagrPage>(*pnlWeb, widgets::TPagrContent::FromServer);
    pnlPanel4->setVisible(false);
    vsplit->setStretchFactor(0, 2);
    vsplit->setStretchFactor(1, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({187, 837});

    connect(tvColumn, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* ANode, QTreeWidgetItem*) { core::Guarded(this, [&] { tvColumnChange(ANode); }); });
}

void TfrmFinaMain::BindActions() {
    const auto on = [this](QAction* AAction, std::function<void()> ABody) {
        connect(AAction, &QAction::triggered, this, [this, ABody = std::move(ABody)] { core::Guarded(this, ABody); });
    };
    on(actTitleSearch, [this] {
        // The favourites come from the manager's own list, not from a request, so there is no
        // query to narrow.
        if (FIsShowFavorite)
            return;
        FInfoListRequest.PageNo = 0;
        FInfoListRequest.RequestType = FInfoListRequest.InfoColumn() ? rtTitleSearch : rtAdvSearch;
        // The keyword goes into whatever condition the request carries (a
        // selected subscription's included).
        const PZrFinaInfoCondition condition = RequestCondition();
        if (!condition)
            return;
        condition->FKeyword = edtSearchText->text().toStdString();
        QueryAndShow();
    });
    on(actAdvSearch, [this] {
        // The dialog works on the form's own condition, so FRequestSubscribe is set to 0 below;
        // otherwise RequestCondition would pick the subscription and the edited values would go
        // unused.
        if (!FInfoManager.EditAdvSearchCondition(*FCurrentCondition))
            return;
        FInfoListRequest.PageNo = 0;
        FInfoListRequest.RequestType = rtAdvSearch;
        FRequestSubscribe = 0;
        QueryAndShow();
    });
    on(actPageUp, [this] {
        // PageNo counts from 0 and is shown plus 1, so going up stops at the label's page 1.
        if (FInfoListRequest.PageNo <= 0)
            return;
        --FInfoListRequest.PageNo;
        QueryAndShow();
    });
    on(actPageDown, [this] {
        // There is no upper limit here; for the snapshot types an empty answer gives an empty
        // list.
        ++FInfoListRequest.PageNo;
        QueryAndShow();
    });
    connect(actHomePage, &QAction::triggered, this, [this] {
        if (FInfoListRequest.PageNo <= 0)
            return;
        FInfoListRequest.PageNo = 0;
        try {
            QueryAndShow();
        } catch (const std::exception& e) {
            // The home page is a convenience: a failed reload leaves the list as it was.
            TZrFinaLog::CreateLog().AddOneLog(std::string("首页: ") + e.what());
        }
    });
    on(actRefresh, [this] {
        // The second test covers a tree without a favourites node: with no current item either,
        // both sides of the first test are null and equal, and the refresh would be skipped.
        if (tvColumn->currentItem() != FFavoriteNode || !FFavoriteNode)
            QueryAndShow();
    });
    on(actNewSubscribe, [this] {
        const PZrFinaInfoCondition c = FInfoManager.AddSubscribe();
        if (!c || !FSubscribeNode)
            return;
        auto* node = new QTreeWidgetItem(FSubscribeNode, QStringList(FinaMainQ(c->FName)));
        node->setData(0, kConditionRole, QVariant::fromValue(quint64{c->FIdentity}));
        // Selecting the node raises currentItemChanged, which posts the query for the new
        // subscription; none is made here.
        tvColumn->setCurrentItem(node);
    });
    on(actEditSubscribe, [this] {
        QTreeWidgetItem* current = tvColumn->currentItem();
        PZrFinaInfoCondition c = current && FSubscribeNode && current->parent() == FSubscribeNode
                                     ? FInfoManager.FindSubscribe(SubscribeOf(current))
                                     : nullptr;
        if (!FInfoManager.ModifySubscribe(c) || !FSubscribeNode)
            return;
        for (int i = 0; i < FSubscribeNode->childCount(); ++i)
            if (SubscribeOf(FSubscribeNode->child(i)) == c->FIdentity) {
                FSubscribeNode->child(i)->setText(0, FinaMainQ(c->FName));
                tvColumn->setCurrentItem(FSubscribeNode->child(i));
            }
    });
    on(actDelSubscribe, [this] {
        QTreeWidgetItem* current = tvColumn->currentItem();
        const PZrFinaInfoCondition c = current && FSubscribeNode && current->parent() == FSubscribeNode
                                           ? FInfoManager.FindSubscribe(SubscribeOf(current))
                                           : nullptr;
        // Done before the removal, while c can still be read. The next query then falls back to
        // FCurrentCondition and spares the user the message that the subscription is gone.
        if (c && FRequestSubscribe == c->FIdentity)
            FRequestSubscribe = 0;
        FInfoManager.RemoveSubscribe(c);
        FillSubscribeNodes();
    });
    on(actPreview, [this] { TogglePreview(); });
    on(actColumn, [this] {
        if (!FInfoManager.AdjustCurrentFields())
            return;
        // Redrawn from the records already loaded, without a new request, since just the fields
        // have changed.
        ShowInfoList(FFavoriteNode && tvColumn->currentItem() == FFavoriteNode ? FInfoManager.FavoriteList()
                                                                               : FInfoManager.CurrentData());
    });
    on(actFavorite, [this] { FInfoManager.AddFavorite(FocusedRecord()); });
    on(actExportList, [this] {
        // The right is checked before the export starts, and DoExportFileCheck is passed in to
        // judge the chosen file.
        if (CheckExportRight())
            ExportListToExcel(this, std::filesystem::path(GetCurrentUserPath()) / "Export", Grid(),
                              [this](const std::filesystem::path& f) { return DoExportFileCheck(f); });
    });
    on(actHelp, [] { FinaOpenUrl(ResolveNetServer() + "/zelmnet/Bulletin/help/Tarsk新闻情报使用说明.pdf"); });
    on(actRemoveFavorite, [this] {
        FInfoManager.RemoveFavorite(FocusedRecord());
        // While the favourites are shown, the grid's nodes point at their records, so the removed
        // one must leave the grid at once.
        if (FFavoriteNode && tvColumn->currentItem() == FFavoriteNode) {
            ShowInfoList(FInfoManager.FavoriteList());
            FIsShowFavorite = true;
        }
    });
    on(actFullSearch, [] { DoCommandByID(8509); });
}

// Makes the preview's page once: with a page in place it returns early, and after a Make that gave
// none it may be called again.
void TfrmFinaMain::Init() {
    if (!FPreview || FPreview->Page())
        return;
    const ZrPtr<IZrAddIn> addIn = GetNewsAddIn();
    const ZrPtr<IZrContext> context = addIn ? addIn->GetContext() : nullptr;
    // The preview's page never closes itself.
    if (IZrPagrPage* page = FPreview->Make(context.get()))
        page->SetOnPageCloseQuery([](void*, bool& ACanClose) { ACanClose = false; });
}

// The message runs later from the event loop and is dropped if the form has gone by then. Whatever
// it captures must still be valid at that time, hence the copied records and the tree generation.
void TfrmFinaMain::Post(std::function<void(TfrmFinaMain&)> AMessage) {
    FWindow.handle().post(FWeak.ref(), std::move(AMessage));
}

void TfrmFinaMain::PostLoadColumns() {
    Post([](TfrmFinaMain& f) { f.WMLoadColumns(); });
}

// The manager must already be on AType: the fields for BuildListColumns and the type for
// UpdateSearchActions are read from it. The tree is not reloaded here; PostLoadColumns does that.
void TfrmFinaMain::SetInfoType(std::uint8_t AType) {
    if (AType == FCurrentInfoType)
        return;
    FCurrentInfoType = AType;
    setWindowTitle(FinaMainQ(TZrInfoReader::GetInfoTypeName(AType)));
    FFirstNode = nullptr;
    FInfoListRequest.SetInfoType(AType);
    BuildListColumns();
    UpdateSearchActions();
}

void TfrmFinaMain::UpdateSearchActions() {
    if (OnSetButtonState)
        OnSetButtonState();
    switch (FInfoManager.InfoType()) {
        case 1:
            actFullSearch->setVisible(false);
            actAdvSearch->setVisible(false);
            break;
        case 2:
            actFullSearch->setVisible(false);
            actAdvSearch->setVisible(true);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 9:
        case 10:
            actFullSearch->setVisible(false);
            actAdvSearch->setVisible(false);
            break;
        default:
            break;
    }
}

void TfrmFinaMain::WMLoadColumns() { RebuildColumnTree(FInfoManager.InfoReader().GetRootColumn(FCurrentInfoType)); }

void TfrmFinaMain::RebuildColumnTree(TZrInfoColumnItem* ARoot) {
    {
        // Signals are blocked while the nodes are freed, since clear() can change the current item
        // and tvColumnChange would react to a half-built tree. The block ends before
        // setCurrentItem below, which has to raise the change that loads the first list.
        const QSignalBlocker detached(tvColumn);
        // Changes posted earlier carry the old number and are discarded when they run; otherwise
        // they would use a freed node.
        ++FTreeGeneration;
        tvColumn->clear();
        // clear() has freed both nodes. FillSubscribeNodes also relies on the null to know that it
        // must make a new one.
        FFavoriteNode = nullptr;
        FSubscribeNode = nullptr;
        if (ShowFavorites)
            FFavoriteNode = new QTreeWidgetItem(tvColumn, QStringList("收藏夹"));
        if (ShowSubscribes)
            FillSubscribeNodes();
        FillColumnTree(ARoot);
    }
    if (FFirstNode)
        tvColumn->setCurrentItem(FFirstNode);
    tvColumn->scrollToTop();
}

// Used for a full rebuild and for a refill after a deletion: the parent node is made if missing,
// otherwise kept and emptied. Types other than 1 and 2 get no subscriptions node.
void TfrmFinaMain::FillSubscribeNodes() {
    if (FInfoManager.InfoType() != 1 && FInfoManager.InfoType() != 2)
        return;
    const QSignalBlocker detached(tvColumn);
    ++FTreeGeneration;  // a posted change may name a node freed below
    if (FSubscribeNode) {
        while (FSubscribeNode->childCount() > 0)
            delete FSubscribeNode->takeChild(FSubscribeNode->childCount() - 1);
    } else {
        FSubscribeNode = new QTreeWidgetItem(tvColumn, QStringList("信息订阅"));
    }
    for (std::int32_t i = 0; i < FInfoManager.CurrentSubscribeCount(); ++i) {
        const PZrFinaInfoCondition c = FInfoManager.CurrentSubscribe(i);
        auto* node = new QTreeWidgetItem(FSubscribeNode, QStringList(FinaMainQ(c->FName)));
        node->setData(0, kConditionRole, QVariant::fromValue(quint64{c->FIdentity}));
    }
}

// FFirstNode ends as the node whose ID matches the manager's default or, without a match, as the
// first node made. With top columns A (child A1) and B, a default of a1 selects A1, and a default
// that matches nothing selects A.
void TfrmFinaMain::FillColumnTree(TZrInfoColumnItem* ARoot) {
    if (!ARoot)
        return;
    QTreeWidgetItem* first = nullptr;
    FFirstNode = nullptr;
    for (std::int32_t i = 0; i < ARoot->SubColumnCount(); ++i)
        AddColumnNode(nullptr, ARoot->SubColumn(i), first);
    if (!FFirstNode)
        FFirstNode = first;
    tvColumn->scrollToTop();
    tvColumn->expandAll();
}

// Walks depth first, so AFirst keeps the first top-level node. The default ID is compared without
// regard to case, and if several nodes match, the last one visited wins.
void TfrmFinaMain::AddColumnNode(QTreeWidgetItem* AParent, TZrInfoColumnItem* AItem, QTreeWidgetItem*& AFirst) {
    auto* node = AParent ? new QTreeWidgetItem(AParent, QStringList(FinaMainQ(AItem->ColumnName)))
                         : new QTreeWidgetItem(tvColumn, QStringList(FinaMainQ(AItem->ColumnName)));
    node->setData(0, kFinaMainColumnRole, QVariant::fromValue(reinterpret_cast<quintptr>(AItem)));
    if (!AFirst)
        AFirst = node;
    if (platform::text::asciiEqualNoCase(AItem->ColumnID, FInfoManager.GetDefaultNodeID()))
        FFirstNode = node;
    for (std::int32_t i = 0; i < AItem->SubColumnCount(); ++i)
        AddColumnNode(node, AItem->SubColumn(i), AFirst);
}

// Posts the work instead of doing it, so the tree has finished its own selection change before a
// query runs. The node is a bare pointer; the generation is compared before it is used, because a
// rebuild in between may have freed it.
void TfrmFinaMain::tvColumnChange(QTreeWidgetItem* ANode) {
    FThread.check();
    edtSearchText->clear();
    if (OnSetButtonState)
        OnSetButtonState();
    const unsigned generation = FTreeGeneration;
    Post([ANode, generation](TfrmFinaMain& f) {
        if (generation == f.FTreeGeneration)
            f.WMColumnChanged(ANode);
    });
}

// Three kinds of node are told apart: the favourites come from the manager's list, a subscription
// queries with its own condition, and a column queries with FCurrentCondition.
void TfrmFinaMain::WMColumnChanged(QTreeWidgetItem* ANode) {
    FThread.check();
    if (!ANode)
        return;
    if (ANode == FFavoriteNode) {
        ShowInfoList(FInfoManager.FavoriteList());
        // While this is set, the title search does nothing and the page label reads 1.
        FIsShowFavorite = true;
        return;
    }
    if (FSubscribeNode && ANode->parent() == FSubscribeNode) {
        const std::uint64_t subscribe = SubscribeOf(ANode);
        if (!FInfoManager.FindSubscribe(subscribe))
            return;
        FInfoListRequest.RequestType = rtAdvSearch;
        FRequestSubscribe = subscribe;
        RequestInfoList();
        ShowInfoList(FInfoManager.CurrentData());
        FIsShowFavorite = false;
        return;
    }
    TZrInfoColumnItem* column = FinaMainColumnOf(ANode);
    if (!column)
        return;
    // Outside types 2 and 5 a node with children is just a heading: choosing it leaves the list as
    // it is.
    if (ANode->childCount() > 0 && FCurrentInfoType != 2 && FCurrentInfoType != 5)
        return;
    FInfoListRequest.RequestType = rtNormalSearch;
    // The IDs of the direct children, joined by commas: children 11 and 12 give "11,12", and a
    // leaf gives an empty text. Deeper levels are not included.
    std::string ids;
    for (int i = 0; i < ANode->childCount(); ++i)
        if (const TZrInfoColumnItem* child = FinaMainColumnOf(ANode->child(i)))
            ids += (ids.empty() ? "" : ",") + child->ColumnID;
    FCurrentCondition->FSubjectIDs = ids;
    FInfoListRequest.SetInfoColumn(column);
    FCurrentCondition->FKeyword.clear();
    FRequestSubscribe = 0;
    RequestInfoList();
    ShowInfoList(FInfoManager.CurrentData());
    FIsShowFavorite = false;
}

// Returns a borrowed pointer for one query. The subscription is looked up by identity each time,
// since it may have been deleted after it was chosen; null then means that the user has been told
// and no request should be made.
PZrFinaInfoCondition TfrmFinaMain::RequestCondition() {
    if (FRequestSubscribe == 0)
        return FCurrentCondition.get();
    if (const PZrFinaInfoCondition c = FInfoManager.FindSubscribe(FRequestSubscribe))
        return c;
    // Deleted through the selection dialog, or reloaded by a type switch:
    // the request ends here and the list stays as it was.
    FRequestSubscribe = 0;
    FinaMessage(this, "该订阅已被删除，请重新选择订阅或栏目。", "Zelm.NET", TZrBoxKind::Information);
    return nullptr;
}

// Fills the manager's current data, not the grid; the caller follows with ShowInfoList. On false
// nothing was requested and the data is unchanged.
bool TfrmFinaMain::RequestInfoList() {
    FThread.check();
    TZrInfoReader& reader = FInfoManager.InfoReader();
    // The request carries the condition only for the call.
    FInfoListRequest.Condition = RequestCondition();
    if (!FInfoListRequest.Condition)
        return false;
    // A destructor clears the pointer, so this happens on an exception from the reader as well,
    // and the request does not keep a pointer to a subscription that may be deleted later.
    struct Release {
        TZrInfoListRequest& request;
        ~Release() { request.Condition = nullptr; }
    } release{FInfoListRequest};
    // The two kinds of answer differ in form: a text stream here, an array of titles below.
    // ConvertData takes both, so ShowInfoList need not know which it was.
    if (IsSnapshotInfoType(FCurrentInfoType)) {
        std::string stream;
        reader.GetMarvekInfo(&FInfoListRequest, stream);
        // An empty answer is an empty page, not the page before.
        if (stream.empty())
            FInfoManager.ConvertData(TZrRecordItems{});
        else
            FInfoManager.ConvertData(stream);
    } else {
        ArrayOfTitle titles;
        reader.GetInfoList(&FInfoListRequest, titles);
        FInfoManager.ConvertData(titles);
    }
    return true;
}

void TfrmFinaMain::QueryAndShow() {
    if (RequestInfoList())
        ShowInfoList(FInfoManager.CurrentData());
}

void TfrmFinaMain::BuildListColumns() {
    SetGridEvents(false);
    TZrFinaGird& g = Grid();
    g.LockUpdate();
    g.Clear();
    g.SetIsShowHeader(true);
    // The serial column is given no Data, and by that ShowInfoList knows to write the row's index
    // there instead of a field's text.
    widgets::TZrF9DataGridColumn* serial = g.Columns().AddColumn("序号", widgets::gctNormal);
    serial->SetWidth(36);
    serial->Sizable = false;
    serial->SetCanSort(false);
    for (std::int32_t i = 0; i < FInfoManager.CurrentFieldCount(); ++i) {
        const PZrFinaInfoField field = FInfoManager.CurrentField(i);
        widgets::TZrF9DataGridColumn* column = g.Columns().AddColumn(field->FDisplayName, widgets::gctNormal);
        column->WidthType = widgets::wtPercent;
        const PZrFinaInfoStyle style = FInfoManager.View().GetStyleByFieldID(field->FID);
        column->SetWidth(style ? style->FWidth : 50);
        // Borrowed from the manager: after a change of fields the columns must be rebuilt before
        // these pointers are used.
        column->Data = field;
        column->SetCanSort(false);
    }
    g.UnlockUpdate();
    SetGridEvents(true);
}

void TfrmFinaMain::ShowInfoList(const TZrRecordItems& AList) {
    BuildListColumns();
    // BuildListColumns has turned the events on again. They go off once more, so that clearing and
    // adding nodes does not post previews of half-built rows.
    SetGridEvents(false);
    TZrFinaGird& g = Grid();
    g.LockUpdate();
    g.Nodes().Clear();
    for (const auto& record : AList) {
        widgets::TZrF9DataGridNode* node = g.Nodes().AddNode();
        // A borrowed pointer: AList must keep its records alive until the nodes are cleared.
        node->Data = record.get();
        for (int c = 0; c < g.Columns().ColumnCount(); ++c) {
            widgets::TZrF9DataGridColumn* column = g.Columns().GetColumn(c);
            const TZrFinaInfoField* field = TZrFinaGird::FieldOf(column);
            node->SetValue(column->Tag(),
                           field ? FinaCellText(*field, *record, FInfoManager.View().GetStyleByFieldID(field->FID))
                                 : std::to_string(node->_Index()));
        }
    }
    g.UnlockUpdate();
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        g.SetRowHeight(r, kFinaGridTheme.FDefaultRowHeight);
    SetGridEvents(true);
    FGridView->refresh();
    // The second test is needed because WMColumnChanged sets FIsShowFavorite after this call. For
    // a list from a request, PageNo 0 shows as 1.
    lblPageNo->setText(FIsShowFavorite || (FFavoriteNode && tvColumn->currentItem() == FFavoriteNode)
                           ? QString("1")
                           : QString::number(FInfoListRequest.PageNo + 1));
}

void TfrmFinaMain::SetGridEvents(bool AOn) {
    TZrFinaGird& g = Grid();
    if (!AOn) {
        g.OnGridFocusedNodeChange = nullptr;
        g.OnNodeDataClick = nullptr;
        g.OnNodeDataDblClick = nullptr;
        return;
    }
    g.OnGridFocusedNodeChange = [this](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridNode*,
                                       widgets::TZrF9DataGridNode* ANew) {
        const TZrRecordItem* item = TZrFinaGird::RecordOf(ANew);
        if (actPreview->data().toInt() == 1 && item) {
            // The message gets a copy, because a new list may have replaced the record before it
            // runs. FSnapShot is set by hand, as WMShowPreview builds the address of a snapshot
            // type from it.
            TZrRecordItem copy;
            CopyRecordItem(item, &copy);
            copy.FSnapShot = item->FSnapShot;
            Post([copy](TfrmFinaMain& f) { f.WMShowPreview(copy); });
        }
    };
    g.OnNodeDataClick = [this](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridColumn* AColumn,
                               widgets::TZrF9DataGridNode* ANode) {
        const TZrRecordItem* item = TZrFinaGird::RecordOf(ANode);
        const TZrFinaInfoField* field = TZrFinaGird::FieldOf(AColumn);
        // Reacts in the link column alone, and not for a record without attachments. A link text
        // "a.pdf,b.pdf" is handed on as two entries with an empty folder.
        if (item && field && platform::text::asciiEqualNoCase(field->FName, "link") && !item->FLink.empty() &&
            OnGetAttachment)
            OnGetAttachment(platform::text::splitDelimited(item->FLink, ','), {});
    };
    g.OnNodeDataDblClick = [this](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridColumn*,
                                  widgets::TZrF9DataGridNode* ANode) {
        if (const TZrRecordItem* item = TZrFinaGird::RecordOf(ANode))
            FInfoManager.ShowInfoContent(*item, FInfoManager.InfoType(),
                                         platform::text::asciiEqualNoCase(item->FTable, "TB_OBJECT_6017"));
    };
}

// May be null when no row is focused. The record belongs to the list shown, so the pointer should
// not be kept beyond it.
const TZrRecordItem* TfrmFinaMain::FocusedRecord() const {
    return TZrFinaGird::RecordOf(FGridView->grid().CurrentNode());
}

// The state is kept in actPreview's data: 0 or unset is off, 1 is on, and the grid's focus handler
// reads the same value. Turning it on also posts the focused record, since no focus change follows
// to do so. Before Init there is no page, and just the panel appears.
void TfrmFinaMain::TogglePreview() {
    if (actPreview->data().toInt() == 0) {
        actPreview->setData(1);
        actPreview->setText("取消预览");
        pnlPanel4->setVisible(true);
        if (IZrPagrPage* page = PreviewPage()) {
            page->Show();
            page->BringToFront();
        }
        if (const TZrRecordItem* item = FocusedRecord()) {
            TZrRecordItem copy;
            CopyRecordItem(item, &copy);
            copy.FSnapShot = item->FSnapShot;
            Post([copy](TfrmFinaMain& f) { f.WMShowPreview(copy); });
        }
    } else {
        actPreview->setData(0);
        actPreview->setText("打开预览");
        pnlPanel4->setVisible(false);
        if (IZrPagrPage* page = PreviewPage())
            page->Hide();
    }
}

// The texts depend on the type: type 2 shows the date and the security, as in 123456[ABC], the
// snapshot types take FDateTime and FSource, and the rest take FPublishDateTime and FCompany.
void TfrmFinaMain::WMShowPreview(const TZrRecordItem& AItem) {
    core::ui::SetOutsideText(txtCaption, FinaMainQ(AItem.FCaption));
    const std::uint8_t type = FInfoManager.InfoType();
    if (type == 2) {
        lblDate->setText("公告日期:");
        txtDate->setText(FinaMainQ(core::format::FormatDateTime("yyyy-mm-dd", AItem.FDateTime)));
        lblSource->setText("相关证券:");
        core::ui::SetOutsideText(
            txtUnit, FinaMainQ(FInfoManager.GetStockCodeByZelmCode(AItem.FStockCode) + "[" + AItem.FStockName + "]"));
    } else {
        lblDate->setText("发布时间:");
        lblSource->setText("来源:");
        if (IsSnapshotInfoType(FCurrentInfoType)) {
            txtDate->setText(FinaMainQ(core::format::FormatDateTime("yyyy-mm-dd hh:nn", AItem.FDateTime)));
            core::ui::SetOutsideText(txtUnit, FinaMainQ(AItem.FSource));
        } else {
            txtDate->setText(FinaMainQ(core::format::FormatDateTime("yyyy-mm-dd hh:nn", AItem.FPublishDateTime)));
            core::ui::SetOutsideText(txtUnit, FinaMainQ(AItem.FCompany));
        }
    }
    // A server address for the snapshot types, otherwise the content file the reader names. It is
    // set even when there is no page to show it.
    FPreviewAddress = IsSnapshotInfoType(FCurrentInfoType)
                          ? GetServerUrl(AItem.FSnapShot)
                          : FInfoManager.InfoReader().GetInfoContentFile(
                                TZrFinaInfoManager::RecordToTitle(AItem),
                                platform::text::asciiEqualNoCase(AItem.FTable, "TB_OBJECT_6017"));
    if (IZrPagrPage* page = PreviewPage())
        page->Navigate(FinaBrowserAddress(FPreviewAddress));
}

std::vector<std::string> TfrmFinaMain::PreviewTexts() const {
    std::vector<std::string> out;
    for (const QLabel* l : {txtCaption, lblDate, txtDate, lblSource, txtUnit})
        out.push_back(l->text().toStdString());
    return out;
}

bool TfrmFinaMain::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == edtSearchText && AEvent->type() == QEvent::FocusIn && OnEditEnter)
        core::Guarded(this, [this] { OnEditEnter(); });
    else if (AWatched == edtSearchText && AEvent->type() == QEvent::FocusOut && OnEditExit)
        core::Guarded(this, [this] { OnEditExit(); });
    else if (AWatched == FGridView->viewport() && AEvent->type() == QEvent::MouseMove) {
        // A hand over the attachment column, the default elsewhere.
        const QPoint p = static_cast<QMouseEvent*>(AEvent)->position().toPoint();
        const gfx::Point cell = Grid().MouseCoord(p.x(), p.y());
        widgets::TZrF9DataGridColumn* column = nullptr;
        widgets::TZrF9DataGridNode* node = nullptr;
        // Negative coordinates mean that the mouse is over no cell, so there is nothing to look
        // up.
        if (cell.x >= 0 && cell.y >= 0)
            Grid().CellToNC(cell.x, cell.y, column, node);
        const TZrFinaInfoField* field = TZrFinaGird::FieldOf(column);
        if (field && platform::text::asciiEqualNoCase(field->FName, "link"))
            FGridView->viewport()->setCursor(Qt::PointingHandCursor);
        else if (field)
            FGridView->viewport()->unsetCursor();
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TfrmFinaMain::DoAddToMyFavorites(const TZrRecordItem* AItem) { FInfoManager.AddFavorite(AItem); }

bool TfrmFinaMain::DoExportFileCheck(const std::filesystem::path& AFile) {
    std::error_code ec;
    // IsFileInUse reports a missing file as in use, so existence is tested first and a new name
    // passes.
    if (std::filesystem::exists(AFile, ec) && IsFileInUse(AFile)) {
        FinaMessage(this, "该文件正在被使用，请重新指定一个文件名称！", "Zelm.NET :: 文件正在被使用",
                    TZrBoxKind::Warning);
        return false;
    }
    return true;
}

bool TfrmFinaMain::CheckExportRight() {
    // Without a context or a principal the export is refused, just as for a user who lacks the
    // right.
    const ZrPtr<IZrPrincipal> principal =
        FInfoManager.Context() ? FInfoManager.Context()->GetPrincipal() : ZrPtr<IZrPrincipal>();
    if (principal && principal->IsAuthorized("F_EXPORT2EXCEL"))
        return true;
    FinaMessage(this, "对不起，您没有导出数据的权限！", "Zelm.NET.EXCEL 无法导出", TZrBoxKind::Warning);
    return false;
}

}  // namespace news::ui
