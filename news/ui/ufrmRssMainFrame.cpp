/*
 * Shows RSS groups and channels in a tree built from a shipped menu and the user's own, and the
 * selected channel's stored feed as grid rows and a browser page. A selection goes through
 * tv1Change to ShowSelected, which reads the stored file or, without one, starts a download run.
 * The run reports by messages posted to this frame, and FRunning bars a second run and a change of
 * selection until the last of them. Edits go into the tree and FMenuDoc, then to disk through
 * SaveUserMenu. Init must follow construction, as it loads the menus and starts the timer.
 */
#include "news/ui/ufrmRssMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <atomic>
#include <sstream>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ZrExceptions.h"
#include "core/http/UHttpCommIntf.h"
#include "core/ui/HeapDialog.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "core/xml/XmlHelpers.h"
#include "news/uZrDJNMenu.h"
#include "news/uZrFeedHtml.h"
#include "news/uZrFeedPages.h"
#include "news/uZrFinaLog.h"
#include "news/ui/uZrFeedBrowser.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "news/ui/ufrmRssDialogs.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "widgets/grid/F9DataGridView.h"

namespace news::ui {

namespace {

// Under this role an item holds the address of its TNode as a number. AddTreeNode writes it and
// NodeOf reads it back.
constexpr int kRssNodeRole = Qt::UserRole;

QString RssFrameQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// Replaces each "%s" in turn.
std::string RssFormat(std::string AText, const std::vector<std::string>& AArgs) {
    // The search goes on behind the inserted text, so a "%s" inside a channel's name stays as it
    // is: "【%s】 %s" with "a%s" and "3" gives "【a%s】 3". Arguments without a place are dropped.
    std::size_t from = 0;
    for (const std::string& a : AArgs) {
        const std::size_t at = AText.find("%s", from);
        if (at == std::string::npos)
            break;
        AText.replace(at, 2, a);
        from = at + a.size();
    }
    return AText;
}

bool RssIsWebAddress(const std::string& AUrl) { return core::url::IsWebAddress(AUrl); }

TMbToolItem RssToolItem(std::int32_t AID, const char* ACN, const char* AEN) {
    TMbToolItem item;
    item.FID = AID;
    item.FNameCN = ACN;
    item.FNameEN = AEN;
    return item;
}

TMbToolItem RssToolSeparator() {
    TMbToolItem item;
    item.FToolType = ttSeperator;
    return item;
}

// The level of a tree node: 0 at the top.
int RssLevel(const QTreeWidgetItem* ANode) {
    // A null node gives 0 as well. A channel in a group below a top node has two ancestors and so
    // level 2.
    int level = 0;
    for (const QTreeWidgetItem* n = ANode ? ANode->parent() : nullptr; n; n = n->parent())
        ++level;
    return level;
}

}  // namespace

// Builds and wires the widgets. AContext may be null here: the user ID is then empty and no CA
// file is set.
TfrmRssMainFrame::TfrmRssMainFrame(QWidget* AOwner, IZrContext* AContext)
    : QWidget(AOwner),
      FContext(AContext),
      FDJNFolder(std::filesystem::path(tools::GetUserPath(AContext ? AContext->GetUserID() : std::string())) / "DJN") {
    setObjectName("TfrmRssMainFrame");
    // Posted messages run in the Qt loop. An exception from one is rethrown inside core::Guarded
    // and so is handled like one from an action.
    FWindow.setHostExecutor(&core::QtLoopHostPost, nullptr);
    FWindow.setExceptionHandler(
        [this](std::exception_ptr e) { core::Guarded(this, [e] { std::rethrow_exception(e); }); });
    FUserMenuFile = FDJNFolder / "usermenu.xml";
    TZrFeedClientSettings settings;
    if (AContext)
        settings.CaFile = core::SharedHttpSettings(AContext->GetCache().get()).caFile;
    FFetch = ContextFeedFetcher(AContext, settings);

    // The menu pm1 and the page's toolbar share these action objects, so switching one off greys
    // it in both places.
    const auto action = [this](const char* ACaption) { return new QAction(ACaption, this); };
    actRefreshAll = action("更新所有");
    actRefresh = action("更新");
    actAddFeedGroup = action("新增频道组");
    actAddFeed = action("新增频道");
    actDelFeed = action("删除");
    actAttribute = action("属性");
    actRefreshGroup = action("更新频道组");
    // Qt does not support exceptions that leave a slot, so core::Guarded stands between each
    // action and its method.
    const auto bind = [this](QAction* AAction, void (TfrmRssMainFrame::*AHandler)()) {
        connect(AAction, &QAction::triggered, this,
                [this, AHandler] { core::Guarded(this, [&] { (this->*AHandler)(); }); });
    };
    bind(actRefreshAll, &TfrmRssMainFrame::actRefreshAllExecute);
    bind(actRefresh, &TfrmRssMainFrame::actRefreshExecute);
    bind(actAddFeedGroup, &TfrmRssMainFrame::actAddFeedGroupExecute);
    bind(actAddFeed, &TfrmRssMainFrame::actAddFeedExecute);
    bind(actDelFeed, &TfrmRssMainFrame::actDelFeedExecute);
    bind(actAttribute, &TfrmRssMainFrame::actAttributeExecute);
    bind(actRefreshGroup, &TfrmRssMainFrame::actRefreshGroupExecute);
    pm1 = new QMenu(this);
    pm1->addAction(actAddFeedGroup);
    pm1->addAction(actAddFeed);
    pm1->addSeparator();
    pm1->addAction(actDelFeed);
    pm1->addSeparator();
    pm1->addAction(actRefresh);
    pm1->addAction(actRefreshGroup);
    pm1->addAction(actRefreshAll);
    pm1->addSeparator();
    pm1->addAction(actAttribute);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    root->addWidget(split, 1);
    tv1 = new QTreeWidget(split);
    tv1->setObjectName("tv1");
    tv1->setHeaderHidden(true);
    tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this policy the tree does not send customContextMenuRequested, and pm1 would not
    // open.
    tv1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    auto* pnlnavpanel = new QWidget(right);
    auto* nav = new QHBoxLayout(pnlnavpanel);
    nav->setContentsMargins(4, 2, 4, 2);
    nav->addWidget(new QLabel("地址：", pnlnavpanel));
    edtLink = new QLineEdit(pnlnavpanel);
    edtLink->setObjectName("edtLink");
    nav->addWidget(edtLink, 1);
    rv->addWidget(pnlnavpanel);
    auto* vsplit = new QSplitter(Qt::Vertical, right);
    rv->addWidget(vsplit, 1);
    auto* browserPanel = new QWidget(vsplit);
    browserPanel->setObjectName("wb1");
    wb1 = new TZrFeedBrowser(browserPanel, FDJNFolder / "tmp" / "page.html");
    auto* pnl3 = new QWidget(vsplit);
    auto* gv = new QVBoxLayout(pnl3);
    gv->setContentsMargins(0, 0, 0, 0);
    // The search bar is shown as the reader has it; it searches nothing yet.
    auto* pnlSearchtoolbar = new QWidget(pnl3);
    auto* sb = new QHBoxLayout(pnlSearchtoolbar);
    sb->setContentsMargins(4, 2, 4, 2);
    auto* edtSearchText = new QLineEdit(pnlSearchtoolbar);
    edtSearchText->setObjectName("edtSearchText");
    edtSearchText->setPlaceholderText("Search...");
    edtSearchText->setMaximumWidth(240);
    sb->addStretch();
    sb->addWidget(edtSearchText);
    gv->addWidget(pnlSearchtoolbar);
    InfoGrid = new widgets::TZrF9DataGridView(pnl3);
    InfoGrid->setObjectName("RssInfoGrid");
    gv->addWidget(InfoGrid);
    vsplit->setSizes({300, 260});
    split->setSizes({200, 760});
    split->setStretchFactor(1, 1);
    stb1 = new QLabel(this);
    stb1->setObjectName("stb1");
    root->addWidget(stb1);

    widgets::TZrF9DataGrid& g = InfoGrid->grid();
    g.SetIsShowHeader(true);
    g.SetIsFullFillClient(true);
    widgets::TZrF9DataGridColumn* serial = g.Columns().AddColumn("序号", widgets::gctNormal);
    serial->SetWidth(30);
    serial->Sizable = false;
    serial->SetCanSort(false);
    // The percent widths add up to 100. Rows also carry values 4 and 5, for which there is no
    // column: the index into FItems and the item's link.
    for (const auto& [caption, width] : {std::pair{"标题", 70}, std::pair{"发布时间", 20}, std::pair{"作者", 10}}) {
        widgets::TZrF9DataGridColumn* c = g.Columns().AddColumn(caption, widgets::gctNormal);
        c->WidthType = widgets::wtPercent;
        c->SetWidth(width);
        c->SetCanSort(false);
    }
    g.OnGridFocusedNodeChange = [this](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridNode*,
                                       widgets::TZrF9DataGridNode*) { FocusRow(); };
    g.OnNodeDataDblClick = [this](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridColumn*, widgets::TZrF9DataGridNode*) {
        OpenItem();
    };

    // Repeats once Init has started it. During a run actRefreshAll is disabled, so that tick does
    // nothing and the next one tries again.
    tmr1 = new QTimer(this);
    connect(tmr1, &QTimer::timeout, this, [this] {
        core::Guarded(this, [this] {
            if (actRefreshAll->isEnabled())
                actRefreshAllExecute();
        });
    });
    connect(tv1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* ANode, QTreeWidgetItem* APrevious) {
        core::Guarded(this, [&] { tv1Change(ANode, APrevious); });
    });
    connect(tv1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* ANode) { SetNodeIcon(ANode); });
    connect(tv1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* ANode) { SetNodeIcon(ANode); });
    connect(tv1, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& APoint) {
        // The menu's actions work on the tree's current item, so the node under the pointer is
        // made current before the menu opens.
        if (QTreeWidgetItem* node = tv1->itemAt(APoint))
            tv1->setCurrentItem(node);
        pm1->popup(tv1->viewport()->mapToGlobal(APoint));
    });
    // Text that is not a web address is ignored without a message.
    connect(edtLink, &QLineEdit::returnPressed, this, [this] {
        const std::string url = edtLink->text().trimmed().toStdString();
        if (!url.empty() && RssIsWebAddress(url))
            wb1->Navigate(url);
    });
}

TfrmRssMainFrame::~TfrmRssMainFrame() {
    // Comes first, so that messages still waiting in the loop no longer reach this object.
    FWeak.invalidate();
    // The grid is a child widget and is deleted in ~QWidget, after this class's members are gone.
    // Its callbacks capture this and must not fire then.
    InfoGrid->grid().OnGridFocusedNodeChange = nullptr;
    InfoGrid->grid().OnNodeDataDblClick = nullptr;
    // The run is ended here in the body, while all members still exist.
    FThread.reset();
}

void TfrmRssMainFrame::Post(std::function<void(TfrmRssMainFrame&)> AMessage) {
    FWindow.handle().post(FWeak.ref(), std::move(AMessage));
}

void TfrmRssMainFrame::Box(const std::string& AText) { FinaMessage(this, AText, "提示", TZrBoxKind::Information); }

// Loads both menus and starts the timer. The user menu is optional: FHasUserMenu is set only if
// there is one, and saving and adding channels depend on it. A shipped menu that is missing or
// unreadable throws EConfigurationError.
void TfrmRssMainFrame::Init() {
    FUiThread.check();
    // A folder that already exists is no error for create_directories. Real failures are not
    // reported here.
    std::error_code ec;
    for (const char* sub : {"download", "tmp", "RemNews", "RemNews/download", "RemNews/tmp"})
        std::filesystem::create_directories(FDJNFolder / sub, ec);
    std::optional<pugi::xml_document> user = LoadUserMenu(FUserMenuFile);
    PageState = true;
    const std::optional<std::filesystem::path> rem = platform::paths::findEtcFile("DJN/remmenu.xml");
    // This text remains when the file is not found, since loadXmlFile is then not called.
    std::string error = "DJN/remmenu.xml: not found";
    if (!rem || !core::loadXmlFile(FRemMenu, *rem, &error))
        throw EConfigurationError(error);
    // The items go before the nodes, so no item is left pointing to a freed TNode.
    tv1->clear();
    FNodes.clear();
    // The shipped menu must come first: IsFirstNode takes top-level item 0 for its root.
    AddMenuNodes(nullptr, FRemMenu.document_element(), false);
    if (QTreeWidgetItem* first = tv1->topLevelItem(0)) {
        first->setExpanded(true);
        for (int i = 0; i < 2 && i < first->childCount(); ++i)
            first->child(i)->setExpanded(true);
    }
    if (user) {
        // FMenuDoc takes a copy before AddMenuNodes stores handles into it. Handles into the local
        // document would be dead when this method returns.
        FMenuDoc.reset(*user);
        FHasUserMenu = true;
        AddMenuNodes(nullptr, FMenuDoc.document_element(), true);
        // The user's own channels show at once.
        if (QTreeWidgetItem* own = tv1->topLevelItem(tv1->topLevelItemCount() - 1); own && NodeOf(own)->Element)
            own->setExpanded(true);
    }
    FRefreshInterval = FHasUserMenu ? news::RefreshInterval(FMenuDoc.document_element()) : kDefaultRefreshInterval;
    // The interval is in milliseconds, as QTimer::start takes it.
    tmr1->start(FRefreshInterval);
    InfoGrid->refresh();
}

// Adds AElement and everything below it, parents before children. With AUser each node keeps its
// XML element, through which it can be edited; nodes of the shipped menu get an empty one, which
// later marks them as not the user's.
void TfrmRssMainFrame::AddMenuNodes(QTreeWidgetItem* AParent, pugi::xml_node AElement, bool AUser) {
    if (!AElement || !AElement.attribute("name"))
        return;  // without a name, with everything below it
    TZrDJNInfo info;
    info.FCaption = AElement.attribute("name").value();
    info.FUrl = AElement.attribute("url").value();
    info.FDir = AElement.attribute("dir").value();
    info.FProperty = AElement.attribute("property").value();
    info.FCode = AElement.attribute("code").value();
    info.FType = AElement.attribute("type").value();
    QTreeWidgetItem* node = AddTreeNode(AParent, info, AUser ? AElement : pugi::xml_node());
    // children() also delivers comments and text, which are not menu entries.
    for (pugi::xml_node child : AElement.children())
        if (child.type() == pugi::node_element)
            AddMenuNodes(node, child, AUser);
}

QTreeWidgetItem* TfrmRssMainFrame::AddTreeNode(QTreeWidgetItem* AParent, const TZrDJNInfo& AInfo,
                                               pugi::xml_node AElement) {
    auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(tv1);
    item->setText(0, RssFrameQ(AInfo.FCaption));
    // Each TNode has its own allocation, so the address stored in the item stays valid when the
    // vector grows.
    FNodes.push_back(std::make_unique<TNode>(TNode{AInfo, AElement}));
    item->setData(0, kRssNodeRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(FNodes.back().get())));
    SetNodeIcon(item);
    return item;
}

// Type "c", a channel, gets the file icon. Anything else is drawn as a folder, open or closed, so
// this runs again on every expand and collapse.
void TfrmRssMainFrame::SetNodeIcon(QTreeWidgetItem* ANode) {
    const TZrDJNInfo* info = InfoOf(ANode);
    if (info && info->FType == "c")
        ANode->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    else
        ANode->setIcon(0,
                       style()->standardIcon(ANode->isExpanded() ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
}

// FNodes owns the result. A node stays there even after its tree item has been deleted, until Init
// clears the list.
TfrmRssMainFrame::TNode* TfrmRssMainFrame::NodeOf(const QTreeWidgetItem* ANode) const {
    return ANode ? reinterpret_cast<TNode*>(ANode->data(0, kRssNodeRole).value<quintptr>()) : nullptr;
}

const TZrDJNInfo* TfrmRssMainFrame::InfoOf(const QTreeWidgetItem* ANode) const {
    const TNode* node = NodeOf(ANode);
    return node ? &node->Info : nullptr;
}

bool TfrmRssMainFrame::IsFirstNode(const QTreeWidgetItem* ANode) const {
    return ANode && ANode == tv1->topLevelItem(0);
}

// Collects the captions from the root down to ANode. For a node C in B in A it passes on B and C;
// for A alone it passes on A.
std::string TfrmRssMainFrame::ChannelTitleOf(const QTreeWidgetItem* ANode) const {
    std::vector<std::string> path;
    for (const QTreeWidgetItem* n = ANode; n; n = n->parent())
        path.insert(path.begin(), n->text(0).toStdString());
    // From level 1 down; a top-level node shows its own caption.
    if (path.size() > 1)
        path.erase(path.begin());
    return ChannelTitle(path);
}

// StartThread sets the flag and WMRunState clears it, both on the main thread, so it needs no
// lock.
bool TfrmRssMainFrame::Updating() const { return FRunning; }

// Does nothing without a user menu. pugixml writes UTF-8 without a declaration of its own; the one
// added below must match the CP936 bytes that the text is converted to.
void TfrmRssMainFrame::SaveUserMenu() {
    if (!FHasUserMenu)
        return;
    std::ostringstream body;
    FMenuDoc.save(body, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    // The file declares GB2312, as a new user menu does.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>\r\n" + platform::text::utf8ToCp936(body.str());
    platform::file::writeFileAtomic(FUserMenuFile, {text});
}

void TfrmRssMainFrame::tv1Change(QTreeWidgetItem* ANode, QTreeWidgetItem* APrevious) {
    // The selection stays while an update runs.
    if (Updating() && ANode != FSelected) {
        // Without the blocker, setting the item back would send currentItemChanged again and come
        // back into this method.
        const QSignalBlocker block(tv1);
        tv1->setCurrentItem(FSelected ? FSelected : APrevious);
        return;
    }
    FSelected = ANode;
    ShowSelected();
}

// Runs on a selection and again when a run reports a change. Nodes with children or without an
// address just empty the grid.
void TfrmRssMainFrame::ShowSelected() {
    FUiThread.check();
    TZrFinaLog::CreateLog().AddLog("RSS update selected.");
    QTreeWidgetItem* node = FSelected;
    const TZrDJNInfo* info = InfoOf(node);
    if (!node || node->childCount() > 0 || !info || info->FUrl.empty()) {
        ClearGrid();
        return;
    }
    std::error_code ec;
    // A stored feed is shown as it is, without asking the network. If there is none, the channel
    // is fetched; the test of Updating() keeps a call made during a run from starting another.
    if (std::filesystem::exists(StoredFeedPath(FDJNFolder, *info), ec))
        ShowChannel(node);
    else if (actRefresh->isEnabled() && !Updating())
        actRefreshExecute();
}

// FItems is emptied first, so a focus change raised while the rows go finds no item in FocusRow.
// The browser keeps its page.
void TfrmRssMainFrame::ClearGrid() {
    FItems.clear();
    InfoGrid->grid().Nodes().Clear();
    InfoGrid->refresh();
}

// Fills the grid and the browser from the stored file. An unreadable file gives a message and an
// empty grid.
void TfrmRssMainFrame::ShowChannel(QTreeWidgetItem* ANode) {
    FUiThread.check();
    const TZrDJNInfo* info = InfoOf(ANode);
    if (!info)
        return;
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, StoredFeedPath(FDJNFolder, *info))) {
        Box("数据文件被破坏或者格式不符，请检查！");
        ClearGrid();
        return;
    }
    widgets::TZrF9DataGrid& g = InfoGrid->grid();
    g.LockUpdate();
    g.Nodes().Clear();
    // Replaced before the rows are added, so that the index stored in each row always refers to
    // the new list.
    FItems = ParseFeedItems(doc, ServerNow());
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        widgets::TZrF9DataGridNode* row = g.Nodes().AddNode();
        // With three items the rows show 1 to 3, while the hidden value 4 holds 0 to 2.
        row->SetValue(0, std::to_string(i + 1));
        row->SetValue(1, FItems[i].FTitle);
        row->SetValue(2, FItems[i].FPubDate);
        row->SetValue(3, FItems[i].FAuthor);
        row->SetValue(4, std::to_string(i));
        row->SetValue(5, FItems[i].FLink);
    }
    g.UnlockUpdate();
    // Starts behind the fixed rows, so the header keeps its own height.
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        g.SetRowHeight(r, 21);
    InfoGrid->refresh();
    // The page holds at most the first kMaxChannelBlocks items; the grid lists all of them.
    std::vector<TZrFeedBlock> blocks;
    for (std::size_t i = 0; i < FItems.size() && i < kMaxChannelBlocks; ++i)
        blocks.push_back(
            {FItems[i].FTitle, FItems[i].FLink, FItems[i].FAuthor, FItems[i].FPubDate, FItems[i].FDescription, true});
    wb1->ShowHtml(FeedChannelPage(ChannelTitleOf(ANode), blocks));
}

// Shows the focused item in the browser and its link in the address line. The item is found by the
// index stored in the row, and a row without a valid one is ignored.
void TfrmRssMainFrame::FocusRow() {
    widgets::TZrF9DataGridNode* row = InfoGrid->grid().CurrentNode();
    if (!row)
        return;
    const std::optional<std::int64_t> number = platform::text::parseInteger(row->GetValue(4), 0, INT32_MAX);
    if (!number)
        return;
    const auto index = static_cast<std::size_t>(*number);
    if (index >= FItems.size())
        return;
    edtLink->setText(RssFrameQ(row->GetValue(5)));
    // Property "w" marks a shipped channel. Its block gets an empty link, while the real one is
    // passed to FeedItemPage separately.
    const TZrDJNInfo* channel = InfoOf(FSelected);
    const bool shipped = channel && channel->FProperty == "w";
    const TZrDJNNewsItem& item = FItems[index];
    TZrFeedBlock block{
        item.FTitle, shipped ? std::string() : item.FLink, item.FAuthor, item.FPubDate, item.FDescription, true};
    // A shipped channel's title stays plain text; "阅读全文" still leads to the item.
    const std::string page = FeedItemPage(block, item.FLink);
    wb1->ShowHtml(page);
}

void TfrmRssMainFrame::OpenItem() {
    FUiThread.check();
    widgets::TZrF9DataGridNode* row = InfoGrid->grid().CurrentNode();
    if (!row)
        return;
    const std::string link = row->GetValue(5);
    // Only web addresses open; a feed cannot point the window at local files.
    if (!RssIsWebAddress(link))
        return;
    // Each double click opens another window. It is not kept here, because it deletes itself when
    // closed.
    auto* news = new TfrmRssNews(window(), link);
    news->show();
    news->raise();
    news->activateWindow();
}

// Starts a run over copies of the nodes' data, so the run does not depend on tree items. An empty
// list or a run in progress makes the call do nothing; AIsAll is passed on to the thread.
void TfrmRssMainFrame::StartThread(std::vector<TZrDJNInfo> ANodes, bool AIsAll) {
    FUiThread.check();
    if (ANodes.empty() || Updating())
        return;
    // Drops the object of the previous run, whose last message has already arrived, since FRunning
    // was false.
    FThread.reset();
    FRunning = true;
    stb1->setText(RssFrameQ(RssFormat("频道【%s】正在更新中...", {ANodes.front().FCaption})));
    // Off at once, so that a second click cannot start another run.
    actRefresh->setEnabled(false);
    actRefreshAll->setEnabled(false);
    actRefreshGroup->setEnabled(false);
    // The callbacks capture this handle and a weak reference instead of this, so they may be
    // called off the main thread and even after the frame is gone.
    const platform::MsgTarget::Handle window = FWindow.handle();
    const platform::WeakRef<TfrmRssMainFrame> weak = FWeak.ref();
    TZrDJNThreadEvents events;
    // Called at the start and at the end of the run; the end, posted after
    // the run's other messages, switches the refresh actions back on.
    auto calls = std::make_shared<std::atomic<int>>(0);
    // std::function copies what it captures, so the counter is shared by pointer. The first call
    // gives 1 and posts nothing, the second gives 2 and posts the end.
    events.OnRunState = [window, weak, calls] {
        if (++*calls == 2)
            window.post(weak, [](TfrmRssMainFrame& f) { f.WMRunState(); });
    };
    // The texts are captured by value, because the message runs after the callback's references
    // have expired.
    events.OnChannel = [window, weak](const std::string& ACurrent, const std::string& ANext, int ANew) {
        window.post(weak, [ACurrent, ANext, ANew](TfrmRssMainFrame& f) { f.WMChannel(ACurrent, ANext, ANew); });
    };
    events.OnChanged = [window, weak] { window.post(weak, [](TfrmRssMainFrame& f) { f.ShowSelected(); }); };
    // PageState is read when the message runs, not when it is sent: leaving the page in the
    // meantime suppresses the box.
    events.OnMessage = [window, weak](const std::string& AText) {
        window.post(weak, [AText](TfrmRssMainFrame& f) {
            if (f.PageState)
                f.Box(AText);
        });
    };
    FThread = std::make_unique<TZrDJNDLThread>(FDJNFolder, std::move(ANodes), AIsAll, FFetch, std::move(events));
}

// The last message of a run. Until it arrives, StartThread refuses new runs and tv1Change holds
// the selection.
void TfrmRssMainFrame::WMRunState() {
    FUiThread.check();
    FRunning = false;
    actRefresh->setEnabled(true);
    actRefreshAll->setEnabled(true);
    actRefreshGroup->setEnabled(true);
}

// An empty ANext means that no channel follows, so the part about the next update is left out.
void TfrmRssMainFrame::WMChannel(const std::string& ACurrent, const std::string& ANext, int ANew) {
    FUiThread.check();
    const std::string count = std::to_string(ANew);
    stb1->setText(RssFrameQ(
        ANext.empty() ? RssFormat("频道【%s】成功更新 %s 条新闻", {ACurrent, count})
                      : RssFormat("频道【%s】成功更新 %s 条新闻  频道【%s】正在更新中...", {ACurrent, count, ANext})));
}

// Takes every node of type "c" in the tree, from the shipped menu and the user's alike. The timer
// comes here too.
void TfrmRssMainFrame::actRefreshAllExecute() {
    FUiThread.check();
    std::vector<TZrDJNInfo> nodes;
    for (QTreeWidgetItemIterator it(tv1); *it; ++it)
        if (const TZrDJNInfo* info = InfoOf(*it); info && info->FType == "c")
            nodes.push_back(*info);
    StartThread(std::move(nodes), true);
}

void TfrmRssMainFrame::actRefreshExecute() {
    FUiThread.check();
    const TZrDJNInfo* info = InfoOf(tv1->currentItem());
    if (!info || info->FType == "g")
        return;
    StartThread({*info}, false);
}

// Updates the channels of the selected group. On a channel it takes the group around it, and
// without either it does nothing.
void TfrmRssMainFrame::actRefreshGroupExecute() {
    FUiThread.check();
    QTreeWidgetItem* group = tv1->currentItem();
    if (const TZrDJNInfo* info = InfoOf(group); info && info->FType != "g")
        group = group->parent();
    if (!group)
        return;
    std::vector<TZrDJNInfo> nodes;
    // Descends into groups at any depth. A std::function is used because a lambda declared with
    // auto could not capture and call itself.
    const std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* ANode) {
        for (int i = 0; i < ANode->childCount(); ++i) {
            QTreeWidgetItem* child = ANode->child(i);
            const TZrDJNInfo* info = InfoOf(child);
            if (info && info->FType == "c")
                nodes.push_back(*info);
            else if (info && info->FType == "g")
                collect(child);
        }
    };
    collect(group);
    StartThread(std::move(nodes), false);
}

// Adds a group below the selected one, in the tree and in the user's XML, and saves.
void TfrmRssMainFrame::actAddFeedGroupExecute() {
    FUiThread.check();
    QTreeWidgetItem* selected = tv1->currentItem();
    TNode* node = NodeOf(selected);
    if (!node)
        return;
    if (node->Info.FType != "g") {
        Box("不可以在频道下层增加频道组！");
        return;
    }
    // A node with property "w" may take a group only if it is a top-level node other than the
    // first and belongs to the user menu, that is, the user's own root.
    if (node->Info.FProperty == "w" && (RssLevel(selected) > 0 || IsFirstNode(selected) || !node->Element)) {
        Box("不可以在系统设定的推荐频道里新增频道组！");
        return;
    }
    core::ui::HeapDialog<TfrmNChannelGName> dialog(this);
    // The dialog refuses a blank name itself; it is tested again so that no element without a
    // caption can be written.
    if (dialog.Run() != QDialog::Accepted || dialog->Edit1->text().trimmed().isEmpty())
        return;
    TZrDJNInfo info;
    info.FCaption = dialog->Edit1->text().trimmed().toStdString();
    info.FType = "g";
    // The element's name depends on the level of the new group: below a top node, which has level
    // 0, it is 1.
    const int level = RssLevel(selected) + 1;
    pugi::xml_node element = node->Element.append_child(GroupElementName(level).c_str());
    element.append_attribute("name") = info.FCaption.c_str();
    element.append_attribute("type") = "g";
    QTreeWidgetItem* added = AddTreeNode(selected, info, element);
    selected->setExpanded(true);
    SaveUserMenu();
    tv1->setCurrentItem(added);
}

// Adds a checked channel to the user menu. The first node and its tree have separate refusals, so
// that each gets its own message. With no node selected the channel goes into the user's root.
void TfrmRssMainFrame::actAddFeedExecute() {
    FUiThread.check();
    QTreeWidgetItem* selected = tv1->currentItem();
    TNode* node = NodeOf(selected);
    if (node && node->Info.FProperty == "w" && IsFirstNode(selected)) {
        Box("不可以在系统设定的推荐频道组里新增频道！");
        return;
    }
    if (node && node->Info.FProperty == "w" && (RssLevel(selected) > 0 || !node->Element)) {
        Box("不可以在系统设定的推荐频道里新增频道！");
        return;
    }
    if (!FHasUserMenu)
        return;
    core::ui::HeapDialog<TfrmNChannel> dialog(this, FFetch, FDJNFolder / "tmp");
    if (dialog.Run() != QDialog::Accepted)
        return;
    const std::string url = dialog->Edit1->text().trimmed().toStdString();
    const std::string name = dialog->Edit2->text().trimmed().toStdString();
    if (url.empty() || name.empty())
        return;
    TZrDJNInfo info;
    info.FCaption = name;
    info.FUrl = url;
    info.FDir = NewChannelFileName(url, FDJNFolder);
    // A channel whose feed has not arrived yet has no file: its name is taken all the same.
    const auto taken = [this](const std::string& AName) {
        // Deleted nodes remain in FNodes with an empty Element, so testing Element frees their
        // file names for use again.
        for (const auto& n : FNodes)
            if (n->Element && n->Info.FDir == AName)
                return true;
        std::error_code ec;
        return std::filesystem::exists(FDJNFolder / AName, ec);
    };
    // Puts further "F"s in front until the name is free: if "x" and "Fx" are taken, the result is
    // "FFx".
    while (taken(info.FDir))
        info.FDir = "F" + info.FDir;
    info.FType = "c";
    // Under the chosen group, beside the chosen channel, else in the user's top group.
    QTreeWidgetItem* parent = nullptr;
    if (node && node->Info.FType == "g")
        parent = selected;
    else if (node && selected->parent())
        parent = selected->parent();
    TNode* parentNode = NodeOf(parent);
    // A parent from the shipped menu has no element, and then nothing is added.
    pugi::xml_node parentElement = parentNode ? parentNode->Element : FMenuDoc.document_element();
    if (!parentElement)
        return;
    // Only the XML parent is known when the channel goes into the root, so the tree item belonging
    // to that element is looked up.
    if (!parent)
        for (int i = 0; i < tv1->topLevelItemCount(); ++i)
            if (TNode* top = NodeOf(tv1->topLevelItem(i)); top && top->Element == parentElement)
                parent = tv1->topLevelItem(i);
    pugi::xml_node element = parentElement.append_child("item");
    element.append_attribute("name") = info.FCaption.c_str();
    element.append_attribute("url") = info.FUrl.c_str();
    element.append_attribute("dir") = info.FDir.c_str();
    element.append_attribute("type") = "c";
    QTreeWidgetItem* added = AddTreeNode(parent, info, element);
    if (parent)
        parent->setExpanded(true);
    SaveUserMenu();
    // Selecting the new channel leads through tv1Change to ShowSelected, which fetches the feed
    // because no file is stored yet. During a run the selection is put back instead.
    tv1->setCurrentItem(added);
}

// Deletes a channel or an empty group of the user, along with its stored files. Shipped nodes,
// groups with children and any deletion during a run are refused before the user is asked.
void TfrmRssMainFrame::actDelFeedExecute() {
    FUiThread.check();
    QTreeWidgetItem* selected = tv1->currentItem();
    TNode* node = NodeOf(selected);
    if (!node)
        return;
    if (node->Info.FProperty == "w" || !node->Element) {
        Box("不得删除系统提供的频道和频道组！");
        return;
    }
    if (selected->childCount() > 0) {
        Box("不得删除包含频道的频道组！");
        return;
    }
    if (Updating()) {
        Box("更新中，不得删除频道！");
        return;
    }
    if (!FinaQuestion(this, "确实要删除此节点吗？", "提示"))
        return;
    std::error_code ec;
    // An entry without FDir, such as a group, has no file of its own. A file that does not exist
    // is no error for remove.
    if (!node->Info.FDir.empty()) {
        std::filesystem::remove(StoredFeedPath(FDJNFolder, node->Info), ec);
        std::filesystem::remove(DownloadCopyPath(FDJNFolder, node->Info), ec);
    }
    node->Element.parent().remove_child(node->Element);
    // The handle would otherwise point to freed XML. The TNode itself stays in FNodes, and the
    // empty Element marks it as deleted.
    node->Element = {};
    SaveUserMenu();
    // Cleared before the item dies, so it cannot be left dangling. Deleting the current item can
    // make the tree select another, and tv1Change then sets it anew.
    FSelected = nullptr;
    delete selected;
    ClearGrid();
}

// Shows the node's name and address together with the refresh interval, which belongs to the whole
// reader and not to this node.
void TfrmRssMainFrame::actAttributeExecute() {
    FUiThread.check();
    QTreeWidgetItem* selected = tv1->currentItem();
    TNode* node = NodeOf(selected);
    if (!node)
        return;
    core::ui::HeapDialog<TfrmChannelPro> dialog(this);
    dialog->Edit1->setText(RssFrameQ(node->Info.FCaption));
    dialog->Edit2->setText(RssFrameQ(node->Info.FUrl));
    dialog->Edit1->setReadOnly(node->Info.FProperty == "w");
    dialog->SetInterValue(FRefreshInterval);
    // An empty caption discards the whole dialog, including a changed interval.
    if (dialog.Run() != QDialog::Accepted || dialog->Edit1->text().trimmed().isEmpty())
        return;
    const std::int32_t interval = dialog->InterValue();
    bool save = false;
    // The interval is kept as "rinterval" on the root of the user menu, so it can change only if
    // there is one. Values of zero or below are ignored.
    if (interval > 0 && interval != FRefreshInterval && FHasUserMenu) {
        FRefreshInterval = interval;
        core::SetXMLDOMAttr(FMenuDoc.document_element(), "rinterval", std::to_string(interval));
        save = true;
        if (!Updating())
            tmr1->start(FRefreshInterval);
    }
    const std::string caption = dialog->Edit1->text().trimmed().toStdString();
    // The caption lives in three places, TNode, tree item and XML, and they are changed together.
    // Shipped nodes keep theirs.
    if (node->Info.FProperty != "w" && caption != node->Info.FCaption && node->Element) {
        node->Info.FCaption = caption;
        selected->setText(0, RssFrameQ(caption));
        core::SetXMLDOMAttr(node->Element, "name", caption);
        save = true;
    }
    if (save)
        SaveUserMenu();
}

TfrmRssGlobalPage::TfrmRssGlobalPage(QWidget* AParent, IZrContext* AContext)
    : TfrmChildPageBase(AParent),
      FContext(AContext),
      FItems{RssToolItem(8501, "财经新闻", "News"),         RssToolSeparator(),
             RssToolItem(8502, "公司公告", "Report"),       RssToolSeparator(),
             RssToolItem(8503, "法律法规", "Laws"),         RssToolSeparator(),
             RssToolItem(8504, "宏观经济新闻", "Macro"),    RssToolSeparator(),
             RssToolItem(8505, "行业经济新闻", "Industry"), RssToolSeparator(),
             RssToolItem(8506, "道琼斯中文财讯", "CCMS"),   RssToolSeparator(),
             RssToolItem(8508, "RSS阅读器", "RSS Feeds")} {
    setObjectName("TfrmRssGlobalPage");
    setWindowTitle("RSS阅读器");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tlbRSSBar = new QToolBar(this);
    tlbRSSBar->setObjectName("tlbRSSBar");
    tlbRSSBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tlbRSSBar);
    FMainFrame = new TfrmRssMainFrame(this, AContext);
    layout->addWidget(FMainFrame, 1);
    tlbRSSBar->addAction(FMainFrame->actAddFeedGroup);
    tlbRSSBar->addAction(FMainFrame->actAddFeed);
    tlbRSSBar->addSeparator();
    tlbRSSBar->addAction(FMainFrame->actDelFeed);
    tlbRSSBar->addSeparator();
    tlbRSSBar->addAction(FMainFrame->actRefresh);
    tlbRSSBar->addAction(FMainFrame->actRefreshAll);
    // Comes last, when the widgets and the toolbar stand. If it throws, the exception leaves this
    // constructor and the QWidget base frees the children built so far.
    FMainFrame->Init();
}

void TfrmRssGlobalPage::PageEnter() {
    FThread.check();
    TfrmChildPageBase::PageEnter();
    FMainFrame->PageState = true;
    FMainFrame->InfoGrid->refresh();
}

// A run goes on while the page is hidden and still updates the grid and the status line; only its
// message boxes are suppressed.
void TfrmRssGlobalPage::PageLeave() {
    FThread.check();
    TfrmChildPageBase::PageLeave();
    FMainFrame->PageState = false;
}

// FItems holds 7 buttons with 6 separators between them, so 0 is the first button, 1 a separator
// and 12 the last button; 13 gives null. The pointer leads into this page and is valid as long as
// the page is.
PMbToolItem TfrmRssGlobalPage::GetToolButton(std::int32_t AIndex) {
    return AIndex >= 0 && AIndex < 13 ? &FItems[static_cast<std::size_t>(AIndex)] : nullptr;
}

// A top-level window of its own, although it has an owner. It must be created with new, because
// closing deletes it.
TfrmRssNews::TfrmRssNews(QWidget* AOwner, const std::string& AURL) : QWidget(AOwner, Qt::Window), FURL(AURL) {
    setObjectName("TfrmRssNews");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("新闻");
    resize(800, 600);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    v->addWidget(panel);
    WebBrowserContent = new TZrFeedBrowser(panel, {});
}

void TfrmRssNews::showEvent(QShowEvent* AEvent) {
    FThread.check();
    QWidget::showEvent(AEvent);
    // The filter sits on the application, because a key pressed inside the embedded browser need
    // not reach this window's keyPressEvent.
    qApp->installEventFilter(this);
    core::Guarded(this, [this] {
        // showEvent also comes when the window is restored, and the page should not be loaded
        // again then.
        if (WebBrowserContent->Shown() != FURL)
            WebBrowserContent->Navigate(FURL);
    });
}

void TfrmRssNews::hideEvent(QHideEvent* AEvent) {
    // Pairs with the installation in showEvent: a hidden window takes no part in the application's
    // events.
    qApp->removeEventFilter(this);
    QWidget::hideEvent(AEvent);
}

bool TfrmRssNews::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The filter sees the keys of all windows, so only the active one may react; otherwise one Esc
    // would close every open news window.
    if (AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape &&
        isActiveWindow()) {
        // With WA_DeleteOnClose Qt deletes the window later from the event loop, so returning from
        // here is still valid.
        close();
        return true;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TfrmRssNews::keyPressEvent(QKeyEvent* AEvent) {
    // Handles an Esc that was delivered to this window without the filter having taken it.
    if (AEvent->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

}  // namespace news::ui
