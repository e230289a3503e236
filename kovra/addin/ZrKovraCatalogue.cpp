#include "kovra/addin/ZrKovraCatalogue.h"

#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QTreeWidget>

#include <algorithm>
#include <thread>

#include "core/contracts/ICache.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/ui/OutsideText.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "kovra/addin/ZrKovraPageWorkers.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/ZrKovraUi.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// Tree files of a catalogue stay below this size (160,000 nodes).
constexpr std::size_t kMaxTreeFile = std::size_t{64} << 20;

void kovraCatalogueLog(const std::string& AText) { TZrKovraLog::CreateLog().AddOneLog(AText); }

// A catalogue's place in the set of those the server answered (8
// databases in either language).
std::uint32_t serverTreeBit(int ADBId, int ALanguage) {
    return std::uint32_t{1} << ((ADBId & 7) + (ALanguage == 2052 ? 0 : 8));
}

bool userHolds(IZrContext* AContext, const char* ARight) {
    const ZrPtr<IZrPrincipal> principal = AContext ? AContext->GetPrincipal() : nullptr;
    return principal && principal->IsAuthorized(ARight);
}

std::string userRole(IZrContext* AContext) {
    const ZrPtr<IZrUser> user = AContext ? AContext->GetUser() : nullptr;
    return user ? user->GetRole() : std::string();
}

TZrKovraCustomDataAdapter& userStoreOfPage(IZrContext& AContext) {
    if (!AContext.GetCache())
        throw Exception("no cache");
    return TZrKovraContext::Instance(*AContext.GetCache())->CustomDataAdapter();
}

}  // namespace

TKovraCatalogue::TKovraCatalogue(IZrContext* AContext, TKovraPageWorkers& AWorkers, TKovraCatalogueHost AHost,
                                 QWidget* ATreeParent, QWidget* AStatusParent, QObject* AParent)
    : QObject(AParent), FContext(AContext), FWorkers(AWorkers), FHost(std::move(AHost)) {
    FStatus = new QLabel(AStatusParent);
    FStatus->setObjectName(QStringLiteral("lblKovraStatus"));
    // The catalogue: the indicators' names; their properties, once the tree
    // server has sent them, in their columns and each indicator's tool tip.
    FTreeView = new TIndictionTreeView(ATreeParent);
    FTreeView->setObjectName(QStringLiteral("tvKovraIndicators"));
    FCustomTreeView = new TCustomIndictionTreeView(ATreeParent);
    FCustomTreeView->setObjectName(QStringLiteral("tvKovraUserIndicators"));
    FCustomTreeView->hide();
    FShownTreeView = FTreeView;
    // The trees' binders fill a folder before the catalogue looks at its children.
    wireIndicatorTree(FTreeView);
    wireIndicatorTree(FCustomTreeView);
    wireUserTree();
    supportDatabasesOfUser();
}

std::string TKovraCatalogue::StatusText() const { return FStatus->text().toStdString(); }

// --- databases -------------------------------------------------------------------

// Role S7 opens the miscellaneous database alone, Plovan with its right;
// every other role the databases of its rights. A command's right adds its
// database (the bond database for F_BOND, the miscellaneous one for its own).
void TKovraCatalogue::supportDatabasesOfUser() {
    FSupportDBs.reset();
    const std::string role = userRole(FContext.get());
    if (platform::text::asciiEqualNoCase(role, "S7")) {
        FSupportDBs.set(kMiscDatabase);
    } else if (platform::text::asciiEqualNoCase(role, "Plovan")) {
        if (userHolds(FContext.get(), "F_Kovra_MISC"))
            FSupportDBs.set(kMiscDatabase);
    } else {
        const char* rights[] = {"F_Kovra_CHINAMACRO", "F_Kovra_CHINAINDUSTRY", "F_Kovra_OVERSEAMACRO"};
        for (int db = 0; db < 3; ++db)
            if (userHolds(FContext.get(), rights[db]))
                FSupportDBs.set(static_cast<std::size_t>(db));
    }
    if (userHolds(FContext.get(), "F_BOND"))
        FSupportDBs.set(kBondDatabase);
}

void TKovraCatalogue::AddSupportDB(int ADBId) {
    if (ADBId >= 0 && ADBId < 8)
        FSupportDBs.set(static_cast<std::size_t>(ADBId));
}

void TKovraCatalogue::SetDBId(int ADBId) {
    FThread.check();
    if (ADBId == kUserDataDBId) {
        ShowCustomData();
        return;
    }
    if ((ADBId & 0xFF) > 7 || !SupportsDB(ADBId) || !FContext)
        return;
    const int language = core::format::UILanguageID();
    const bool wasCustom = FCustomMode;
    FCustomMode = false;
    if (!wasCustom && ADBId == FDBId && ShownTree() && ShownTree()->Language == language)
        return;
    FDBId = ADBId;
    SetCurrentDatabaseId(ADBId);
    const int token = ++FTreeToken;
    FHost.StateChanged();
    // A catalogue read in this session in this language shows again as it is.
    if (const auto it = FCatalogues.find(ADBId); it != FCatalogues.end() && it->second->Language == language) {
        showTree(it->second, "", token);
        return;
    }
    FStatus->show();
    FStatus->setText(QString::fromUtf8(SelectTextByLanguage("正在读取指标目录...", "Loading the catalogue...")));
    const std::filesystem::path file = TKovraTree::GetFileName(GetKovraEtcFolder(), ADBId, language);
    // Made here, on the main thread: the client reads the application context.
    std::string url = catalogueUrl(ADBId, language);
    std::unique_ptr<core::TZrHTTPClientWrapper> client = CreateKovraHTTPClient(*FContext);
    auto shared = std::make_shared<std::unique_ptr<core::TZrHTTPClientWrapper>>(std::move(client));
    FWorkers.Start([this, url = std::move(url), shared, file, ADBId, language, token]() mutable {
        fetch(std::move(url), std::move(*shared), file, ADBId, language, token);
    });
}

std::string TKovraCatalogue::catalogueUrl(int ADBId, int ALanguage) const {
    return core::url::UrlOnAddress(GetKovraServerAddress(*FContext),
                                   "/KovraTreeServerWeb/KovraTreeHandler2.aspx?name=" + std::to_string(ADBId) +
                                       (ALanguage == 2052 ? "&lan=c" : "&lan=e"));
}

void TKovraCatalogue::LoadCatalogue() {
    FThread.check();
    if (FDBId >= 0) {
        SetDBId(FDBId);
        return;
    }
    for (int db = 0; db < 8; ++db)
        if (SupportsDB(db)) {
            SetDBId(db);
            prefetchTrees(db);
            return;
        }
    // No database open to the user: the user's own data, where it is.
    if (IsSupportCustomDB()) {
        ShowCustomData();
        return;
    }
    FStatus->setText(QString::fromUtf8(SelectTextByLanguage("没有可用的数据库", "No database is open to you")));
}

// The catalogues of the other databases the user may open, fetched on a
// worker at once so that switching to one reads its file; those cached
// already are not asked again.
void TKovraCatalogue::prefetchTrees(int AFirst) {
    FTreeStreamDownloaded = false;
    const int language = core::format::UILanguageID();
    struct TJob {
        std::filesystem::path File;
        int DBId = 0;
        std::string Url;
        std::unique_ptr<core::TZrHTTPClientWrapper> Client;
    };
    auto jobs = std::make_shared<std::vector<TJob>>();
    for (int db = 0; db < 8 && FHost.PrefetchTrees() && FContext; ++db) {
        std::filesystem::path file = TKovraTree::GetFileName(GetKovraEtcFolder(), db, language);
        std::error_code error;
        if (db != AFirst && SupportsDB(db) && !FCatalogues.count(db) && !std::filesystem::exists(file, error))
            jobs->push_back({std::move(file), db, catalogueUrl(db, language), CreateKovraHTTPClient(*FContext)});
    }
    if (jobs->empty()) {
        FTreeStreamDownloaded = true;
        return;
    }
    FWorkers.Start([this, jobs, language] {
        for (TJob& job : *jobs) {
            const TKovraTransfer transfer(FWorkers, *job.Client);
            if (!transfer.Allowed())
                break;
            std::string archive;
            try {
                job.Client->Get(job.Url, archive);
                if (archive.empty()) {
                    kovraCatalogueLog("Return zero AStream Size");
                } else {
                    const std::string bytes = UnZipStreamFirstEntry(archive);
                    // Only a tree that reads is kept.
                    LoadKovraTreeFromStream(bytes, 0);
                    platform::file::writeFileAtomic(job.File, {bytes});
                    FServerTrees |= serverTreeBit(job.DBId, language);
                }
            } catch (const std::exception& e) {
                kovraCatalogueLog(
                    core::format::Format("Request KovraTree data failure, Exception : %s", {std::string(e.what())}));
            }
        }
        FTreeStreamDownloaded = true;
    });
}

namespace {

std::shared_ptr<TKovraTree> readKovraTreeOf(const std::string& ABytes, int ADBId, int ALanguage) {
    std::shared_ptr<TKovraTree> tree(LoadKovraTreeFromStream(ABytes, 0));
    tree->DBId = ADBId;
    tree->Language = ALanguage;
    return tree;
}

}  // namespace

// On the worker: the cached file shows at once; then the server's archive
// is asked, and a tree stamped otherwise than the cached one (or any, when
// none reads) is cached. The trees or the failure go to the catalogue on its
// thread.
void TKovraCatalogue::fetch(std::string AUrl, std::unique_ptr<core::TZrHTTPClientWrapper> AClient,
                            std::filesystem::path AFile, int ADBId, int ALanguage, int AToken) {
    // The tree or the failure to show; none of either: the request counted only.
    const auto post = [this, ADBId, AToken](std::shared_ptr<TKovraTree> ATree, std::string AError, bool AAsked,
                                            bool AShow) {
        if (FWorkers.Leaving())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, tree = std::move(ATree), error = std::move(AError), ADBId, AToken, AAsked, AShow] {
                core::Guarded(this, [&] {
                    if (AAsked)
                        ++FTreeRequests;
                    if (tree)
                        FCatalogues[ADBId] = tree;
                    if (AShow)
                        showTree(tree, error, AToken);
                });
            },
            Qt::QueuedConnection);
    };
    std::shared_ptr<TKovraTree> cached;
    if (std::filesystem::exists(AFile)) {
        try {
            std::optional<std::string> bytes = platform::file::readFile(AFile, kMaxTreeFile);
            if (!bytes)
                throw EReadError("cannot read " + AFile.string());
            cached = readKovraTreeOf(*bytes, ADBId, ALanguage);
        } catch (const std::exception& e) {
            kovraCatalogueLog(
                core::format::Format("Load KovraTree file failure, Exception : %s", {std::string(e.what())}));
        }
    }
    if (cached)
        post(cached, "", false, true);
    // The server was asked for this catalogue once while this page is open already.
    if (cached && (FServerTrees & serverTreeBit(ADBId, ALanguage)))
        return;
    std::string archive, error;
    {
        const TKovraTransfer transfer(FWorkers, *AClient);
        if (!transfer.Allowed())
            return;
        if (FHost.BeforeCatalogueRequest)
            FHost.BeforeCatalogueRequest(FWorkers.LeavingFlag());
        try {
            AClient->Get(AUrl, archive);
        } catch (const std::exception& e) {
            error = e.what();
            kovraCatalogueLog(core::format::Format("Request KovraTree data failure, Exception : %s", {error}));
        }
    }
    if (error.empty() && archive.empty()) {
        error = "Return zero AStream Size";
        kovraCatalogueLog(error);
    }
    std::shared_ptr<TKovraTree> fresh;
    if (error.empty()) {
        try {
            const std::string bytes = UnZipStreamFirstEntry(archive);
            auto tree = std::make_shared<TKovraTree>();
            // The same stamp as the cache's: nothing is read further.
            if (TKovraTreeSerializer::Deserialize(*tree, bytes, cached ? cached->TimeStamp : 0)) {
                tree->DBId = ADBId;
                tree->Language = ALanguage;
                // Only a tree that reads is kept as the cache.
                platform::file::writeFileAtomic(AFile, {bytes});
                fresh = std::move(tree);
            }
            FServerTrees |= serverTreeBit(ADBId, ALanguage);
        } catch (const std::exception& e) {
            error = e.what();
            kovraCatalogueLog(core::format::Format("HandleResponseStream failure, Exception : %s", {error}));
        }
    }
    // The cache shown stays on screen: a newer tree shows from the next
    // choice of its database on, as the user's open folders are kept.
    post(fresh, error, true, !cached);
}

bool TKovraCatalogue::IsSupportCustomDB() const { return userHolds(FContext.get(), "F_Kovra_USERPRIVATEDATA"); }

void TKovraCatalogue::ShowCustomData() {
    FThread.check();
    // The user's own data is a right of its own.
    if (!FContext || FCustomMode || !FContext->GetCache() || !IsSupportCustomDB())
        return;
    FCustomMode = true;
    // The set read before goes: the view shows the catalogue until the new one comes.
    FCustomTreeView->SetCustomTree(nullptr);
    FCustomTree.reset();
    const int token = ++FTreeToken;
    FHost.StateChanged();
    FStatus->show();
    FStatus->setText(QString::fromUtf8(SelectTextByLanguage("正在读取用户数据...", "Loading the user data...")));
    FCustomTreeRequestTimes = 1;
    requestUserTree(token);
}

namespace {
std::atomic<int> gUserTreeRequests{0};
}

int TKovraCatalogue::RunningUserTreeRequests() { return gUserTreeRequests.load(); }

// A call on the user-data store, on a thread of its own. The store cannot
// be stopped and may keep the thread for its whole wait: the thread is left
// to finish on its own, holding the context but not the catalogue, and its end
// runs on the main thread, where AThen finds what it needs through weak
// handles; so neither closing the page nor asking again waits for it.
void TKovraCatalogue::RunOnUserStore(TCustomIndictionTreeView::TStoreCall ACall, std::function<void()> AThen) {
    FThread.check();
    ZrPtr<TZrKovraContext> kovra = TZrKovraContext::Instance(*FContext->GetCache());
    ++gUserTreeRequests;
    std::thread([kovra, ACall = std::move(ACall), AThen = std::move(AThen)]() mutable {
        ACall([&kovra]() -> TZrKovraCustomDataAdapter& { return kovra->CustomDataAdapter(); });
        core::PostToQtLoop(std::move(AThen));
        kovra.reset();
        --gUserTreeRequests;
    }).detach();
}

// The user's tree from the user-data store; a failure is told once and
// asked again twice.
void TKovraCatalogue::requestUserTree(int AToken) {
    struct TAnswer {
        std::shared_ptr<TKovraTree> Tree;
        std::shared_ptr<TZrKovraCustomTree> Own;
        std::string Error;
    };
    auto answer = std::make_shared<TAnswer>();
    const int language = core::format::UILanguageID();
    RunOnUserStore(
        [answer, language](const std::function<TZrKovraCustomDataAdapter&()>& AStore) {
            try {
                answer->Own = AStore().GetUserTree(0);
                if (!answer->Own)
                    throw Exception(SelectTextByLanguage("用户数据服务没有应答", "The user-data store did not answer"));
                answer->Tree = KovraTreeOfUserTree(*answer->Own, language);
            } catch (const std::exception& e) {
                answer->Error = e.what();
            }
        },
        [self = QPointer<TKovraCatalogue>(this), answer, AToken] {
            if (self)
                core::Guarded(self.data(),
                              [&] { self->userTreeArrived(answer->Tree, answer->Own, answer->Error, AToken); });
        });
}

void TKovraCatalogue::userTreeArrived(const std::shared_ptr<TKovraTree>& ATree,
                                      const std::shared_ptr<TZrKovraCustomTree>& AOwn, const std::string& AError,
                                      int AToken) {
    if (ATree && AToken == FTreeToken)
        FCustomTree = AOwn;
    if (!ATree && AToken == FTreeToken) {
        if (FCustomTreeRequestTimes == 1)
            ShowLanguageMessageBoxEx(AError, AError, "云数据管理(Beta)", miInformation, "Cloud Data Management(Beta)");
        kovraCatalogueLog("CustomDataTree Request Error: " + AError);
        if (FCustomTreeRequestTimes < 3) {
            ++FCustomTreeRequestTimes;
            requestUserTree(AToken);
            return;
        }
    }
    showTree(ATree, AError, AToken);
}

void TKovraCatalogue::showTree(std::shared_ptr<TKovraTree> ATree, const std::string& AError, int AToken) {
    FThread.check();
    if (AToken != FTreeToken)
        return;
    if (!ATree) {
        core::ui::SetOutsideText(
            FStatus, QString::fromUtf8(
                         FCustomMode ? SelectTextByLanguage("用户数据读取失败: ", "The user data failed: ") + AError
                                     : SelectTextByLanguage("指标目录读取失败: ", "The catalogue failed: ") + AError));
        return;
    }
    FStatus->hide();
    FStatus->clear();
    // The binders bind the tree of the current database only.
    SetCurrentDatabaseId(ATree->DBId);
    // The view hidden lets go of its tree; the one shown binds its own. The
    // user tree's rows and actions read the user's set until the view lets
    // go of it, so the set goes after.
    TIndictionTreeView* shown = FCustomMode ? FCustomTreeView : FTreeView;
    TIndictionTreeView* hidden = FCustomMode ? FTreeView : FCustomTreeView;
    hidden->SetKovraTree(nullptr);
    FCustomTreeView->SetCustomTree(FCustomMode ? FCustomTree.get() : nullptr);
    if (!FCustomMode)
        FCustomTree.reset();
    if (FCustomMode) {
        FCustomTreeView->BindAll();
    } else {
        FTreeView->SetKovraTree(std::move(ATree));
        FTreeView->Bind();
        // The bond, futures and securities databases open their first levels.
        if (const int db = FTreeView->KovraTree()->DBId; db == 3 || db == 5 || db == 6)
            FTreeView->ExpandToLevel3();
    }
    if (shown != FShownTreeView) {
        const bool hadFocus = FShownTreeView->hasFocus();
        FShownTreeView->hide();
        FShownTreeView = shown;
        shown->show();
        FHost.ShownViewChanged(shown);
        if (hadFocus)
            shown->setFocus();
    }
    // The keys go to the catalogue from its first row on, while this page is
    // the one in front.
    if (shown->topLevelItemCount() > 0)
        shown->setCurrentItem(shown->topLevelItem(0));
    if (FHost.IsPageInFront())
        shown->setFocus();
    FHost.StateChanged();
    // Once: what waited for this catalogue (the search's jump to a node).
    if (std::function<void()> then = std::exchange(FOnDBIdChanged, nullptr))
        then();
}

int TKovraCatalogue::CatalogueLanguage() const {
    return ShownTree() ? ShownTree()->Language : core::format::UILanguageID();
}

bool TKovraCatalogue::HasCatalogue(int ADBId, int ALanguage) const {
    const auto it = FCatalogues.find(ADBId);
    return it != FCatalogues.end() && it->second && it->second->Language == ALanguage;
}

bool TKovraCatalogue::LocateCatalogueNode(std::int64_t ANodeId) {
    if (!ShownTree())
        return false;
    const TKovraTreeNode* node = ShownTree()->FindANode(static_cast<std::uint32_t>(ANodeId));
    if (!node || node == ShownTree()->Nodes.front().get())
        return false;
    // The node and its ancestors below the root, the top first.
    std::vector<std::int64_t> chain{node->Id};
    for (const TKovraTreeNode* p = ShownTree()->FindANode(static_cast<std::uint32_t>(node->ParentId));
         p && p != ShownTree()->Nodes.front().get() && chain.size() <= ShownTree()->Nodes.size();
         p = ShownTree()->FindANode(static_cast<std::uint32_t>(p->ParentId)))
        chain.push_back(p->Id);
    std::reverse(chain.begin(), chain.end());
    QTreeWidgetItem* at = nullptr;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const int count = at ? at->childCount() : FTreeView->topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* c = at ? at->child(i) : FTreeView->topLevelItem(i);
            if (const TKovraTreeNode* n = TZrKovraTreeWidgetItems::NodeOfItem(c); n && n->Id == chain[k])
                next = c;
        }
        if (!next)
            return false;
        at = next;
        if (k + 1 < chain.size())
            at->setExpanded(true);
    }
    FTreeView->clearSelection();
    FTreeView->scrollToItem(at);
    FTreeView->setCurrentItem(at);
    at->setSelected(true);
    return true;
}

void TKovraCatalogue::SetDBIdThen(int ADBId, std::function<void()> AThen) {
    if (!SupportsDB(ADBId))
        return;
    if (!FCustomMode && ADBId == FDBId && ShownTree() && ShownTree()->Language == core::format::UILanguageID()) {
        if (AThen)
            AThen();
        return;
    }
    FOnDBIdChanged = std::move(AThen);
    SetDBId(ADBId);
}

void TKovraCatalogue::LanguageChanged() {
    // The user's own data has no language.
    if (!FCustomMode && FDBId >= 0) {
        SetDBId(FDBId);
        prefetchTrees(FDBId);
    }
}

void TKovraCatalogue::ApplyPendingProps() {
    for (auto& [entries, db] : std::exchange(FPendingProps, {}))
        applyProps(std::move(entries), db);
}

const TKovraTreeNodeProps4* TKovraCatalogue::NodeProps(std::uint32_t ANodeId) const {
    const auto it = FNodeProps.find(ANodeId);
    return it == FNodeProps.end() ? nullptr : &it->second;
}

// --- node properties --------------------------------------------------------------------

void TKovraCatalogue::requestProps(const TKovraTreeNode* AFolder) {
    if (!FContext || !ShownTree() || FCustomMode)
        return;
    const int db = ShownTree()->DBId;
    const std::uint32_t id = static_cast<std::uint32_t>(AFolder->Id);
    const int language = core::format::UILanguageID();
    const std::string path =
        "/KovraTreeServerWeb/KovraTreeItemHandler3.aspx?id=" + std::to_string(id) + "&dbid=" + std::to_string(db);
    std::string url =
        core::url::UrlOnAddress(GetKovraServerAddress(*FContext), path + (language == 2052 ? "&lan=c" : "&lan=e"));
    kovraCatalogueLog(core::format::Format("Request KovraTree Node Props url : %s",
                                           {core::url::UrlOnAddress(GetKovraServerAddress(*FContext), path)}));
    auto client = std::make_shared<std::unique_ptr<core::TZrHTTPClientWrapper>>(CreateKovraHTTPClient(*FContext));
    FWorkers.Start([this, url = std::move(url), client, db] {
        core::TZrHTTPClientWrapper* http = client->get();
        std::string archive;
        bool ok = false;
        {
            const TKovraTransfer transfer(FWorkers, *http);
            ok = transfer.Allowed();
            try {
                if (ok)
                    http->Get(url, archive);
            } catch (const std::exception& e) {
                ok = false;
                kovraCatalogueLog(core::format::Format("Request KovraTree Node Props failure, Exception : %s",
                                                       {std::string(e.what())}));
            }
        }
        if (!ok || FWorkers.Leaving())
            return;
        std::vector<TKovraPropsEntry> entries;
        try {
            if (archive.empty()) {
                kovraCatalogueLog("Return zero AStream Size");
                return;
            }
            entries = DecodeKovraPropsAnswer(UnZipStreamFirstEntry(archive));
        } catch (const std::exception& e) {
            kovraCatalogueLog(
                core::format::Format("HandleResponseStream failure, Exception : %s", {std::string(e.what())}));
            return;
        }
        if (FWorkers.Leaving())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, entries = std::move(entries), db]() mutable {
                core::Guarded(this, [&] { applyProps(std::move(entries), db); });
            },
            Qt::QueuedConnection);
    });
}

void TKovraCatalogue::applyProps(std::vector<TKovraPropsEntry> AEntries, int ADBId) {
    FThread.check();
    // The running data request writes the nodes' and the series' ranges.
    if (FHost.IsLoadingData()) {
        FPendingProps.emplace_back(std::move(AEntries), ADBId);
        return;
    }
    // Properties of a database no longer shown are dropped.
    if (ADBId != FDBId || FCustomMode || !ShownTree() || ShownTree()->DBId != ADBId)
        return;
    for (TKovraPropsEntry& e : AEntries) {
        FNodeProps[e.NodeId] = e.Props;
        if (TKovraTreeNode* node = ShownTree()->FindANode(e.NodeId)) {
            if (!node->PProps)
                node->PProps = std::make_unique<TKovraNodeProps>();
            node->PProps->Description = FieldText(e.Props.Description, sizeof e.Props.Description);
            node->PProps->BeginDate = e.Props.BeginDate;
            node->PProps->EndDate = e.Props.EndDate;
        }
    }
    FTreeView->ClearSubNodeInfo();
    FTreeView->viewport()->update();
    FHost.PropsArrived(AEntries, ADBId);
}

void TKovraCatalogue::wireIndicatorTree(TIndictionTreeView* AView) {
    // A catalogue node's properties as the tree server sent them; a node of
    // the user's own, its indicator's.
    AView->NodeProps = [this](const TKovraTreeNode& ANode) -> const TKovraTreeNodeProps4* {
        if (!FCustomMode)
            return NodeProps(static_cast<std::uint32_t>(ANode.Id));
        const TZrKovraCustomIndicate* p = FCustomTree ? FCustomTree->IndicateById(ANode.Id) : nullptr;
        return p ? &p->Props : nullptr;
    };
    // A folder opened with indicators in it: their properties.
    connect(AView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* AItem) {
        core::Guarded(this, [&] {
            const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(AItem);
            bool indicators = false;
            for (int i = 0; i < AItem->childCount() && !indicators; ++i)
                if (const TKovraTreeNode* c = TZrKovraTreeWidgetItems::NodeOfItem(AItem->child(i)))
                    indicators = (c->PFlags & 0x10) == 0;
            if (node && indicators)
                requestProps(node);
        });
    });
}

// The user tree writes to the user-data store of the page's session, its
// own changes on the store's threads.
void TKovraCatalogue::wireUserTree() {
    if (!FContext)
        return;
    FCustomTreeView->Adapter = [this]() -> TZrKovraCustomDataAdapter& { return userStoreOfPage(*FContext); };
    FCustomTreeView->WorkerAdapter = [context = ZrPtr<IZrContext>(FContext)]() -> TZrKovraCustomDataAdapter& {
        return userStoreOfPage(*context);
    };
    FCustomTreeView->RunOnStore = [this](TCustomIndictionTreeView::TStoreCall ACall, std::function<void()> AThen) {
        RunOnUserStore(std::move(ACall), std::move(AThen));
    };
}

}  // namespace kovra
