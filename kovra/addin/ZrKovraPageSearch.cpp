// The indicator search of the page: its window, the request on a worker,
// its results added to the work file or shown in the catalogue.
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstring>
#include <functional>

#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/addin/ZrKovraSearch.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/ui/ZrKovraTreeWidget.h"

namespace kovra {

namespace {

// Runs the indicator search behind the page's search form. The form gets a set of callbacks; a
// search is posted from a worker with a client made on the main thread, and its result returns to
// the form as a queued call on the page. Found items can be added to the work file or located in
// the catalogue tree. Locating may first need another database, so the wanted node waits in
// FPendingLocate until locatePendingNode takes it.
constexpr const char* kSearchPath = "/KovraTreeServerWeb/KovraTreeItemSearchHandler2.aspx";

void kovraSearchLog(const std::string& AText) { TZrKovraLog::CreateLog().AddOneLog(AText); }

}  // namespace

// The form is built on the first call and reused afterwards, so its callbacks are set once. They
// read the page's members when they run, so CurrentDB gives the database shown at that time.
TfrmKovraSearch* TfrmKovraPage::SearchForm() {
    if (FSearchForm)
        return FSearchForm;
    TKovraSearchHost host;
    host.SupportsDB = [this](int ADBId) { return KovraSupportsDB(ADBId); };
    host.CurrentDB = [this] { return FDBId; };
    host.Search = [this](const TKovraSearchRequest& ARequest,
                         std::function<void(std::vector<TKovraSearchItem>, const std::string&)> ADone) {
        runSearch(ARequest, std::move(ADone));
    };
    host.AddToWorkFile = [this](const std::vector<TKovraSearchItem>& AItems) { addSearchItems(AItems); };
    host.Locate = [this](const TKovraSearchItem& AItem) { locateSearchItem(AItem); };
    FSearchForm = new TfrmKovraSearch(std::move(host), this);
    return FSearchForm;
}

void TfrmKovraPage::ShowSearch() {
    if (FPages->currentIndex() != 0)
        return;
    TfrmKovraSearch* form = SearchForm();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres the form on the primary screen, with a fixed 498 for the height instead of the
        // form's own. On a 1920 by 1080 screen a form 600 wide lands at x = 660 and y = 291.
        form->move((area.width() - form->width()) / 2, (area.height() - 498) / 2);
    }
    form->show();
    form->raise();
    form->activateWindow();
}

void TfrmKovraPage::runSearch(const TKovraSearchRequest& ARequest,
                              std::function<void(std::vector<TKovraSearchItem>, const std::string&)> ADone) {
    if (!FContext)
        return;
    // Made here, on the main thread: the client reads the application context.
    std::string url = core::url::UrlOnAddress(GetKovraServerAddress(*FContext), kSearchPath);
    // A unique_ptr captured directly would make the worker's lambda move-only; the shared_ptr
    // keeps it copyable and the client alive until the worker is done with it.
    auto client = std::make_shared<std::unique_ptr<core::TZrHTTPClientWrapper>>(CreateKovraHTTPClient(*FContext));
    auto done = std::make_shared<decltype(ADone)>(std::move(ADone));
    // The request is copied into the lambda because ARequest is only a reference and may be gone
    // by the time the worker runs.
    startWorker([this, url = std::move(url), client, done, request = ARequest] {
        std::vector<TKovraSearchItem> items;
        std::string error;
        {
            // FExiting is tested and the client registered under one lock, so an exit that takes
            // the same lock either finds the client in FClients or keeps the request from
            // starting.
            std::lock_guard lock(FClientLock);
            if (FExiting)
                return;
            FClients.insert(client->get());
        }
        std::string answer;
        try {
            (*client)->Post(url, EncodeKovraSearchRequest(request), answer);
        } catch (const std::exception& e) {
            error = e.what();
            kovraSearchLog(core::format::Format("KovraTreeItemSearchHandler2 failure, Exception : %s", {error}));
        }
        {
            // The client is taken out before it can be destroyed, so FClients holds no dead
            // pointer. A failed post gets here too, as its exception is caught above.
            std::lock_guard lock(FClientLock);
            FClients.erase(client->get());
        }
        // A failed post keeps its own error and skips both branches. An empty answer is made an
        // error as well, so the unzip step always has bytes to work on.
        if (error.empty() && answer.empty()) {
            error = "Return zero AStream Size";
            kovraSearchLog(error);
        } else if (error.empty()) {
            try {
                items = DecodeKovraSearchAnswer(UnZipStreamFirstEntry(answer), request);
            } catch (const std::exception& e) {
                error = e.what();
                kovraSearchLog(core::format::Format("HandleResponseStream failure, Exception : %s", {error}));
            }
        }
        if (FExiting)
            return;
        // The queued call runs the callback on the page's thread, and Qt drops it if the page is
        // destroyed first. An empty error means success; the lambda is mutable so that the items
        // can be moved out.
        QMetaObject::invokeMethod(
            this,
            [this, done, items = std::move(items), error]() mutable {
                core::Guarded(this, [&] { (*done)(std::move(items), error); });
            },
            Qt::QueuedConnection);
    });
}

void TfrmKovraPage::addSearchItems(const std::vector<TKovraSearchItem>& AItems) {
    if (!FTree)
        return;
    FJustAdded.clear();
    for (const TKovraSearchItem& item : AItems) {
        if (item.IsFolder)
            continue;
        // Only the two ids are filled in, enough for addNodeToWorkFile to make the series; the
        // item's own data is written over it below.
        TKovraTreeNode node;
        node.Id = item.NodeId;
        node.ParentId = item.ParentId;
        TZrKovraWorkfileSeries* s = addNodeToWorkFile(&node);
        if (!s)
            continue;
        // The search's database, name and properties, not the catalogue's shown.
        TZrKovraSeriesInfo5& info = s->SeriesInfo();
        // A negative id marks a user's own indicator and is stored as kUserDataDBId.
        info.DBId = static_cast<std::uint8_t>(item.DBId < 0 ? kUserDataDBId : item.DBId);
        // Taking the smaller size keeps the copy inside both arrays: with 64 bytes on one side and
        // 128 on the other, 64 are copied.
        std::memcpy(info.Description, item.Props.Description,
                    std::min(sizeof info.Description, sizeof item.Props.Description));
        info.Props = item.Props;
        info.Props.HasData = 1;
        FJustAdded.push_back(s);
    }
    if (FJustAdded.empty())
        return;
    refreshWorkFileView();
    setWorkFileDirty(true);
}

// The item's node in the catalogue: its database shown first (its tree read
// again when another is shown), its folders opened, the node chosen.
void TfrmKovraPage::locateSearchItem(const TKovraSearchItem& AItem) {
    // A user's own indicator is not in the catalogue, so the user data is shown and no node is
    // left pending.
    if (AItem.DBId < 0) {
        ShowCustomData();
        return;
    }
    // Noted before SetDBId, because this call returns without locating when another tree has to be
    // shown; the id then stays pending.
    FPendingLocate = AItem.NodeId;
    if (FCustomMode || !FTree || FTree->DBId != AItem.DBId || FTree->Language != AItem.Language) {
        SetDBId(AItem.DBId);
        return;
    }
    locatePendingNode();
}

void TfrmKovraPage::locatePendingNode() {
    // Taking and clearing the id in one step means a request is tried once, even if the node is
    // not found. 0 stands for nothing pending.
    const std::uint32_t id = std::exchange(FPendingLocate, 0);
    if (!id || !FTree)
        return;
    // The chain of parents from the node up to the root.
    std::vector<std::int64_t> chain;
    // Node 7 under 3 under 1 gives the chain 7, 3, 1. The size test ends the walk if the parents
    // form a loop: at most one id more than the tree has nodes is collected.
    for (const TKovraTreeNode* n = FTree->FindANode(id); n && chain.size() <= FTree->Nodes.size();
         n = n->ParentId ? FTree->FindANode(static_cast<std::uint32_t>(n->ParentId)) : nullptr)
        chain.push_back(n->Id);
    if (chain.empty())
        return;
    QTreeWidgetItem* found = nullptr;
    // Goes from the root down and opens each folder before looking for the next id. The item
    // search starts afresh at each step, so items that appear when a folder opens would be seen
    // too.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (QTreeWidgetItemIterator i(FTreeView); *i; ++i)
            if (const TKovraTreeNode* n = TZrKovraTreeWidgetItems::NodeOfItem(*i); n && n->Id == *it) {
                found = *i;
                break;
            }
        if (found && *it != chain.front())
            found->setExpanded(true);
    }
    // found keeps the last match, which may be a parent if a later id had no item. Comparing it
    // with the wanted id keeps a folder from being selected in the node's place.
    if (found && TZrKovraTreeWidgetItems::NodeOfItem(found)->Id == chain.front()) {
        FTreeView->clearSelection();
        FTreeView->scrollToItem(found);
        FTreeView->setCurrentItem(found);
    }
}

}  // namespace kovra
