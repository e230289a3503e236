/*
 * Shows news channels stored as XML files: a menu tree picks the channel, a grid lists its items
 * and a browser pane shows their text. Choosing a leaf reads its file into FItems, and each grid
 * row carries the index of its item there. A timer and entering the page start a background worker
 * that gets the folder, codes and last known order. Its result comes back as a message to the UI
 * thread, where WMUpdated either reloads the channel or puts the new items on top. FItems and the
 * row indexes must therefore change together.
 */
#include "news/ui/ufrmETNETMainFrame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/IContext.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/xml/XmlHelpers.h"
#include "news/uZrDJNMenu.h"
#include "news/uZrFeedPages.h"
#include "news/ui/uZrFeedBrowser.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "news/ui/ufrmPopNews.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "widgets/grid/F9DataGridView.h"

namespace news::ui {

namespace {

// The tree item's data under this role is the address of its TZrDJNInfo in FInfoList, written by
// AddNode and read by InfoOf.
constexpr int kETNInfoRole = Qt::UserRole;
constexpr const char* kETNBadFile = "数据文件被破坏或者格式不符，请检查！";

QString EtnQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// "20240105" as "2024-01-05"; a shorter text as it is.
std::string ETNDateText(const std::string& ADate) {
    if (ADate.size() < 8)
        return ADate;
    // Only the length is checked, not that the characters are digits; anything after the eighth is
    // dropped.
    return ADate.substr(0, 4) + "-" + ADate.substr(4, 2) + "-" + ADate.substr(6, 2);
}

// The text of a description's markup, for the text and Word exports.
std::string ETNPlainText(const std::string& AHtml) {
    QTextDocument doc;
    doc.setHtml(EtnQ(AHtml));
    return doc.toPlainText().toStdString();
}

// A row of the list: title, time, author and the item's index in FItems.
void SetETNRow(widgets::TZrF9DataGridNode& ANode, const TZrETNItem& AItem, std::size_t AIndex) {
    ANode.SetValue(0, AItem.FTitle);
    ANode.SetValue(1, AItem.FPubDate);
    ANode.SetValue(2, "ETNET");
    // The grid has three columns, so this fourth value is not shown. ItemIndexOfRow reads it to
    // get from a row to its item.
    ANode.SetValue(3, std::to_string(AIndex));
}

// Starts after the fixed rows, so the header keeps its own height. Rows added later need a new
// call, which is why FillList and WMUpdated both end with it.
void SetETNRowHeights(widgets::TZrF9DataGrid& AGrid) {
    for (int r = AGrid.FixedRows(); r < AGrid.RowCount(); ++r)
        AGrid.SetRowHeight(r, 21);
}

}  // namespace

// Gives nullopt only when the file cannot be loaded; a file without rows gives an empty list, and
// callers treat the two differently. With AUntilNewsID set, reading stops before the row of that
// id: for rows 9, 8, 7 and the id 8 only 9 is returned. If the id is not found, every row is
// returned.
std::optional<std::vector<TZrETNItem>> ReadETNChannel(const std::filesystem::path& AFile,
                                                      const std::string& AUntilNewsID) {
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, AFile))
        return std::nullopt;
    std::vector<TZrETNItem> out;
    for (pugi::xml_node t : doc.child("NewDataSet").children("Table")) {
        if (!AUntilNewsID.empty()) {
            // The id is compared only when it is the first child of the row; a row laid out
            // otherwise does not stop the reading.
            const pugi::xml_node first = t.first_child();
            if (std::string_view(first.name()) == "F1_4048" && first.child_value() == AUntilNewsID)
                break;
        }
        TZrETNItem item;
        // A missing element reads as an empty text, so an incomplete row still becomes an item.
        item.FNewsID = t.child("F1_4048").child_value();
        item.FTitle = t.child("F5_4048").child_value();
        item.FDescription = t.child("F6_4048").child_value();
        item.FPubCategory = t.child("F8_4048").child_value();
        item.FNewsIntOrder = t.child("F9_4048").child_value();
        item.FPubDJNDate = t.child("F3_4048").child_value();
        item.FPubTime = t.child("F4_4048").child_value();
        item.FPubDate = ETNDateText(item.FPubDJNDate) + " " + item.FPubTime;
        out.push_back(std::move(item));
    }
    return out;
}

TfrmETNETMain::TfrmETNETMain(QWidget* AOwner, IZrContext* AContext)
    : QWidget(AOwner), FContext(AContext), FFolder(std::filesystem::path(GetDataPathForced()) / "ETNETNEWS") {
    setObjectName("TfrmETNETMain");
    // Messages posted to FWindow run through Qt's loop; what they throw is rethrown inside Guarded
    // rather than leaving the message handler.
    FWindow.setHostExecutor(&core::QtLoopHostPost, nullptr);
    FWindow.setExceptionHandler(
        [this](std::exception_ptr e) { core::Guarded(this, [e] { std::rethrow_exception(e); }); });
    resize(957, 646);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    root->addWidget(split);
    tv1 = new QTreeWidget(split);
    tv1->setObjectName("tv1");
    tv1->setHeaderHidden(true);
    tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* right = new QSplitter(Qt::Vertical, split);
    FInfoGrid = new widgets::TZrF9DataGridView(right);
    FInfoGrid->setObjectName("ETNInfoGrid");
    auto* pnl2 = new QWidget(right);
    pnl2->setObjectName("wb1");
    wb1 = new TZrFeedBrowser(pnl2, FFolder / "html" / "page.html");
    right->setSizes({271, 375});
    split->setSizes({190, 767});
    split->setStretchFactor(1, 1);

    widgets::TZrF9DataGrid& g = FInfoGrid->grid();
    g.SetIsShowHeader(true);
    g.SetIsFullFillClient(true);
    // The widths are percentages and add up to 100.
    for (const auto& [caption, width] : {std::pair{"标题", 60}, std::pair{"发布时间", 30}, std::pair{"作者", 10}}) {
        widgets::TZrF9DataGridColumn* c = g.Columns().AddColumn(caption, widgets::gctNormal);
        c->WidthType = widgets::wtPercent;
        c->SetWidth(width);
        c->SetCanSort(false);
    }
    g.OnGridFocusedNodeChange = [this](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridNode*,
                                       widgets::TZrF9DataGridNode*) { ShowFocusedItem(); };
    g.OnNodeDataDblClick = [this](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridColumn*, widgets::TZrF9DataGridNode*) {
        OpenPopNews();
    };

    tmr1 = new QTimer(this);
    tmr1->setInterval(kETNUpdateInterval);
    connect(tmr1, &QTimer::timeout, this, [this] { core::Guarded(this, [this] { StartUpdate(); }); });
    connect(tv1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* ANode, QTreeWidgetItem*) { core::Guarded(this, [&] { tv1Change(ANode); }); });
    connect(tv1, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* ANode) { ANode->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon)); });
    connect(tv1, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* ANode) { ANode->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon)); });

    // The fetch and server address must be set before the first StartUpdate, which builds its
    // downloader from them.
    FFetch = PoolFetch(AContext);
    FServerAddress = GetServerAddressOf(AContext, kETNServerAlias);
    std::error_code ec;
    // The error code overload does not throw; without the folder the channels simply fail to load
    // when chosen.
    std::filesystem::create_directories(FFolder, ec);
    // The tree comes after the signal connections and the grid, because selecting the first child
    // below already runs tv1Change and fills the list. It also collects FCodes for the worker.
    BuildTree();
    FOrder = InitialETNOrder(FFolder / "ETNALL.xml");
    if (QTreeWidgetItem* first = tv1->topLevelItem(0)) {
        first->setExpanded(true);
        if (QTreeWidgetItem* child = first->child(0))
            tv1->setCurrentItem(child);
    }
    tmr1->start();
}

// The weak reference goes first, so a result posted while the worker ends no longer reaches this
// form. The grid is a child widget and outlives the members, hence its callbacks, which use them,
// are cleared. The worker is ended last, while the members still exist.
TfrmETNETMain::~TfrmETNETMain() {
    FWeak.invalidate();
    FInfoGrid->grid().OnGridFocusedNodeChange = nullptr;
    FInfoGrid->grid().OnNodeDataDblClick = nullptr;
    FThread.reset();
}

// A run already under way keeps its downloader; the new values serve the next StartUpdate.
void TfrmETNETMain::SetFetch(TZrETNFetch AFetch, std::string AServerAddress) {
    FUiThread.check();
    FFetch = std::move(AFetch);
    FServerAddress = std::move(AServerAddress);
}

// The message is bound to the weak reference, so it does not run on a form that has been
// destroyed.
void TfrmETNETMain::Post(std::function<void(TfrmETNETMain&)> AMessage) {
    FWindow.handle().post(FWeak.ref(), std::move(AMessage));
}

void TfrmETNETMain::BuildTree() {
    // The tree goes before FInfoList, since its items hold addresses into that list.
    tv1->clear();
    FInfoList.clear();
    FCodes.clear();
    const std::optional<std::filesystem::path> file = platform::paths::findEtcFile("DJN/ETNETNEWSMENU.XML");
    pugi::xml_document doc;
    // An unreadable menu gives an empty tree.
    if (!file || !core::loadXmlFile(doc, *file))
        return;
    const pugi::xml_node menu = doc.child("menu");
    if (!menu)
        return;
    QTreeWidgetItem* top = nullptr;
    // A menu with a name becomes the single top node with the entries below it; without one, the
    // entries themselves are the top level.
    if (menu.attribute("name")) {
        TZrDJNMenuNode node;
        node.Info.FCaption = menu.attribute("name").value();
        node.Info.FDir = menu.attribute("dir").value();
        node.Info.FProperty = menu.attribute("property").value();
        node.Info.FCode = menu.attribute("code").value();
        node.Info.FType = menu.attribute("type").value();
        top = AddNode(nullptr, node);
    }
    for (const TZrDJNMenuNode& child : ReadDJNMenu(menu))
        AddNode(top, child);
}

// Adds the node and, by recursion, all its children. On the way it creates an empty channel file
// where none exists and collects the codes to download.
QTreeWidgetItem* TfrmETNETMain::AddNode(QTreeWidgetItem* AParent, const TZrDJNMenuNode& ANode) {
    auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(tv1);
    item->setText(0, EtnQ(ANode.Info.FCaption));
    // Each info is a separate heap object, so its address stays valid when the vector grows.
    FInfoList.push_back(std::make_unique<TZrDJNInfo>(ANode.Info));
    item->setData(0, kETNInfoRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(FInfoList.back().get())));
    item->setIcon(0, style()->standardIcon(ANode.Info.FType == "c" ? QStyle::SP_FileIcon : QStyle::SP_DirClosedIcon));
    const std::string dir = StripFileNameChars(ANode.Info.FDir);
    std::error_code ec;
    // A channel file lies in the news folder: "." and ".." name no file there.
    if (!dir.empty() && dir != "." && dir != ".." && !std::filesystem::exists(FFolder / dir, ec)) {
        try {
            platform::file::writeFileAtomic(FFolder / dir,
                                            {"<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\"?>\r\n"
                                             "<NewDataSet/>\r\n"});
        } catch (const std::exception&) {
            // The channel then shows the damaged-file message when chosen.
        }
    }
    // Several nodes may share a code; it is kept once, in the order of first appearance.
    if (!ANode.Info.FCode.empty() && std::find(FCodes.begin(), FCodes.end(), ANode.Info.FCode) == FCodes.end())
        FCodes.push_back(ANode.Info.FCode);
    for (const TZrDJNMenuNode& child : ANode.Children)
        AddNode(item, child);
    return item;
}

// A null node gives null, as does an item without this data, whose value reads as 0.
const TZrDJNInfo* TfrmETNETMain::InfoOf(const QTreeWidgetItem* ANode) const {
    return ANode ? reinterpret_cast<const TZrDJNInfo*>(ANode->data(0, kETNInfoRole).value<quintptr>()) : nullptr;
}

// Walks from the node to the root, putting each name in front. For A > B > C the path becomes B,
// C; for A alone it stays A.
std::string TfrmETNETMain::ChannelTitleOf(const QTreeWidgetItem* ANode) const {
    std::vector<std::string> path;
    for (const QTreeWidgetItem* n = ANode; n; n = n->parent())
        path.insert(path.begin(), n->text(0).toStdString());
    // From level 1 down; a top-level node shows its own name.
    if (path.size() > 1)
        path.erase(path.begin());
    return ChannelTitle(path);
}

void TfrmETNETMain::tv1Change(QTreeWidgetItem* ANode) { ShowNode(ANode); }

// A node with children empties the list. A leaf is loaded only if its property is "w"; any other
// leaf leaves the list and page as they were.
void TfrmETNETMain::ShowNode(QTreeWidgetItem* ANode) {
    FUiThread.check();
    if (!ANode)
        return;
    if (ANode->childCount() > 0) {
        FItems.clear();
        FillList();
        return;
    }
    const TZrDJNInfo* info = InfoOf(ANode);
    if (!info || info->FProperty != "w")
        return;
    // Cleared before loading, so a damaged file leaves an empty list and not the items of the
    // previous channel.
    FItems.clear();
    FillList();
    LoadChannel(*info);
    ShowChannelPage(ANode);
}

void TfrmETNETMain::LoadChannel(const TZrDJNInfo& AInfo) {
    std::optional<std::vector<TZrETNItem>> items = ReadETNChannel(FFolder / StripFileNameChars(AInfo.FDir));
    if (!items) {
        FinaMessage(this, kETNBadFile, "提示", TZrBoxKind::Information);
        return;
    }
    FItems = std::move(*items);
    FillList();
}

// Rebuilds all rows from FItems, numbering them from 0. Call it after each full replacement of
// FItems, or the rows would point at items that are gone.
void TfrmETNETMain::FillList() {
    widgets::TZrF9DataGrid& g = FInfoGrid->grid();
    g.LockUpdate();
    g.Nodes().Clear();
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        widgets::TZrF9DataGridNode* node = g.Nodes().AddNode();
        SetETNRow(*node, FItems[i], i);
    }
    g.UnlockUpdate();
    SetETNRowHeights(g);
    FInfoGrid->refresh();
}

// Joins the first items, at most kMaxChannelBlocks, into one page. An empty channel leaves the
// page shown before.
void TfrmETNETMain::ShowChannelPage(QTreeWidgetItem* ANode) {
    if (FItems.empty())
        return;
    std::vector<TZrFeedBlock> blocks;
    for (std::size_t i = 0; i < FItems.size() && i < kMaxChannelBlocks; ++i)
        blocks.push_back({FItems[i].FTitle, {}, "ETNET", FItems[i].FPubDate, FItems[i].FDescription, true});
    wb1->ShowHtml(FeedChannelPage(ChannelTitleOf(ANode), blocks));
}

// Gives -1 for a row out of range, an unreadable index or one beyond FItems, so callers can index
// FItems with any other result.
int TfrmETNETMain::ItemIndexOfRow(int ARow) const {
    widgets::TZrF9DataGrid& g = FInfoGrid->grid();
    const widgets::TZrF9DataGridNode* node = ARow >= 0 && ARow < g.Nodes().Count() ? g.Nodes().GetNode(ARow) : nullptr;
    if (!node)
        return -1;
    const std::optional<std::int32_t> index = platform::text::parseInt32(node->GetValue(3));
    return index && *index >= 0 && *index < static_cast<int>(FItems.size()) ? *index : -1;
}

// Runs on each focus change in the grid, including those with no current node or tree item, which
// are ignored. The title is passed on only for a "w" channel.
void TfrmETNETMain::ShowFocusedItem() {
    QTreeWidgetItem* selected = tv1->currentItem();
    widgets::TZrF9DataGrid& g = FInfoGrid->grid();
    widgets::TZrF9DataGridNode* node = g.CurrentNode();
    if (!selected || !node)
        return;
    const int index = ItemIndexOfRow(g.Nodes().IndexOf(node));
    if (index < 0)
        return;
    const TZrDJNInfo* info = InfoOf(selected);
    const bool channel = info && info->FProperty == "w";
    TZrFeedBlock block{
        channel ? node->GetValue(0) : std::string(),          {},     node->GetValue(2), node->GetValue(1),
        FItems[static_cast<std::size_t>(index)].FDescription, channel};
    wb1->ShowHtml(FeedItemPage(block));
}

// Unlike the pane below the list, the popup always gets the title. It receives the finished page
// and a plain text beside it for exporting.
void TfrmETNETMain::OpenPopNews() {
    FUiThread.check();
    widgets::TZrF9DataGrid& g = FInfoGrid->grid();
    widgets::TZrF9DataGridNode* node = g.CurrentNode();
    if (!node)
        return;
    const int index = ItemIndexOfRow(g.Nodes().IndexOf(node));
    if (index < 0)
        return;
    const TZrETNItem& item = FItems[static_cast<std::size_t>(index)];
    const TZrFeedBlock block{node->GetValue(0), {}, node->GetValue(2), node->GetValue(1), item.FDescription, true};
    auto* pop = new TfrmPopNews(window(), node->GetValue(0), node->GetValue(2), node->GetValue(1), FeedItemPage(block),
                                ETNPlainText(item.FDescription));
    pop->show();
    pop->raise();
    pop->activateWindow();
}

// Posts the update instead of running it here, so entering the page does not wait for it, nor for
// the next timer tick.
void TfrmETNETMain::DoPageEnter() {
    FUiThread.check();
    FPstate = true;
    FInfoGrid->refresh();
    PostStartUpdate();
}

// The timer keeps running; FPstate only changes how WMUpdated shows a result.
void TfrmETNETMain::DoPageLeave() {
    FUiThread.check();
    FPstate = false;
}

void TfrmETNETMain::PostStartUpdate() {
    Post([](TfrmETNETMain& f) { f.StartUpdate(); });
}

// Called by the timer and on entering the page. While a worker runs, the call is dropped, not
// queued; the next tick tries again.
void TfrmETNETMain::StartUpdate() {
    FUiThread.check();
    if (TZrETNNetNewsThread::IsRunning())
        return;
    // The last run has ended: its worker is joined before the next starts.
    FThread.reset();
    ++FStarted;
    // The worker's callback holds the handle and the weak reference, not this form, and only posts
    // a copy of the result. The form itself is touched in WMUpdated, on the UI thread.
    const platform::MsgTarget::Handle window = FWindow.handle();
    const platform::WeakRef<TfrmETNETMain> weak = FWeak.ref();
    FThread = std::make_unique<TZrETNNetNewsThread>(
        FFolder, FCodes, FOrder, TZrETNDownloader(FFetch, FServerAddress),
        [window, weak](const TZrETNUpdateResult& AResult) {
            window.post(weak, [AResult](TfrmETNETMain& f) { f.WMUpdated(AResult); });
        });
}

void TfrmETNETMain::WMUpdated(const TZrETNUpdateResult& AResult) {
    FUiThread.check();
    ++FFinishedCount;
    // Taken over from every result, even one without news, because the next run starts from it.
    FOrder = AResult.Order;
    if (AResult.Kind != TZrETNUpdateResult::ukUpdated)
        return;
    QTreeWidgetItem* selected = tv1->currentItem();
    // While the page is left, the selected channel is simply reloaded. On the visible page the new
    // items are merged in instead, so the rows being read stay.
    if (!FPstate) {
        ShowNode(selected);
        return;
    }
    const TZrDJNInfo* info = InfoOf(selected);
    if (!selected || selected->childCount() > 0 || !info)
        return;
    if (FItems.empty()) {
        QTreeWidgetItem* first = tv1->topLevelItem(0);
        ShowNode(first && first->child(0) ? first->child(0) : first);
        return;
    }
    // The newest item held marks where to stop, so only the rows above it in the file are read.
    std::optional<std::vector<TZrETNItem>> fresh =
        ReadETNChannel(FFolder / StripFileNameChars(info->FDir), FItems.front().FNewsID);
    if (!fresh) {
        FinaMessage(this, kETNBadFile, "提示", TZrBoxKind::Information);
        return;
    }
    if (fresh->empty())
        return;
    const std::size_t n = fresh->size();
    // From here until the loop below is done, the rows' indexes are too low by n. With n = 2, the
    // row with index 0 must become 2 to name the same item again.
    FItems.insert(FItems.begin(), fresh->begin(), fresh->end());
    widgets::TZrF9DataGrid& g = FInfoGrid->grid();
    g.LockUpdate();
    // The rows shown keep their items: their indexes move down with them.
    for (int r = 0; r < g.Nodes().Count(); ++r) {
        widgets::TZrF9DataGridNode* node = g.Nodes().GetNode(r);
        node->SetValue(3,
                       std::to_string(platform::text::parseInt32(node->GetValue(3)).value_or(0) + static_cast<int>(n)));
    }
    // Goes backwards because each row is inserted at the top: for n = 2, item 1 goes in first and
    // item 0 then lands above it. The old rows must be renumbered before this, or the new ones
    // would be shifted too.
    for (std::size_t i = n; i-- > 0;) {
        widgets::TZrF9DataGridNode* node = g.Nodes().InsertNode(0);
        SetETNRow(*node, FItems[i], i);
    }
    g.UnlockUpdate();
    SetETNRowHeights(g);
    FInfoGrid->refresh();
    FInfoGrid->setFocus();
    update();
}

TfrmETNGlobalPage::TfrmETNGlobalPage(QWidget* AParent, IZrContext* AContext)
    : TfrmChildPageBase(AParent), FContext(AContext) {
    setObjectName("TfrmETNGlobalPage");
    setWindowTitle("经济通新闻");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FMainFrame = new TfrmETNETMain(this, AContext);
    layout->addWidget(FMainFrame);
}

// Entering the page goes on to the frame, which marks itself as shown and asks for an update.
void TfrmETNGlobalPage::PageEnter() {
    FThread.check();
    TfrmChildPageBase::PageEnter();
    FMainFrame->DoPageEnter();
}

// The counterpart of PageEnter: later results then reload the list in full.
void TfrmETNGlobalPage::PageLeave() {
    FThread.check();
    TfrmChildPageBase::PageLeave();
    FMainFrame->DoPageLeave();
}

}  // namespace news::ui
