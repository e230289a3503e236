#pragma once

#include <atomic>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QObject>

#include "core/contracts/IContext.h"
#include "kovra/calc/ZrKovraPropsAnswer.h"
#include "kovra/ui/ZrKovraCustomIndicatorTree.h"
#include "platform/thread/ThreadAffinity.h"

class QLabel;
class QWidget;

namespace core {
class TZrHTTPClientWrapper;
}

// The economic database page's catalogue: the databases the user's role and
// rights open, the indicator tree of the one shown (from the user's cached
// tree file or fetched once from the tree server and cached, the others
// prefetched), or in its place the user's own indicators from the
// user-data store; the node properties of the folders opened, and the line
// that tells while no tree shows. The latest tree asked for wins: an
// earlier answer is dropped. Main thread only; a child of the page. Its
// requests run on the page's workers, which the page stops and joins before
// the catalogue goes; the user tree's waits on the store, which cannot be
// stopped, end on their own and reach it through a weak handle.
namespace kovra {

class TKovraPageWorkers;
class TKovraTree;
class TZrKovraCustomTree;

// What the catalogue asks of the page it sits on.
struct TKovraCatalogueHost {
    // What the page's commands show changed (a database, a tree, a mode).
    std::function<void()> StateChanged;
    // The tree shown is now AView: the page's keys go to it.
    std::function<void(TIndictionTreeView* AView)> ShownViewChanged;
    // Whether the page is the one in front (the keys go to the tree then).
    std::function<bool()> IsPageInFront;
    // Whether a load of the work file is running: properties wait for it.
    std::function<bool()> IsLoadingData;
    // Properties of a database's nodes came (after the tree took them).
    std::function<void(const std::vector<TKovraPropsEntry>& AEntries, int ADBId)> PropsArrived;
    // Whether the first catalogue shown prefetches the others (tests).
    std::function<bool()> PrefetchTrees;
    // Tests: a step on the catalogue's worker just before it asks the
    // server, given the page's leaving flag.
    std::function<void(const std::atomic<bool>& AExiting)> BeforeCatalogueRequest;
};

class TKovraCatalogue : public QObject {
public:
    static constexpr int kChinaMacroDatabase = 0;
    static constexpr int kBondDatabase = 3;
    static constexpr int kMiscDatabase = 4;

    // The trees are made as children of ATreeParent, the status line as a
    // child of AStatusParent.
    TKovraCatalogue(IZrContext* AContext, TKovraPageWorkers& AWorkers, TKovraCatalogueHost AHost, QWidget* ATreeParent,
                    QWidget* AStatusParent, QObject* AParent);

    // --- databases -------------------------------------------------------------
    // The databases the user's role and rights open (ids 0 to 7).
    bool SupportsDB(int ADBId) const { return ADBId >= 0 && ADBId < 8 && FSupportDBs.test(ADBId); }
    void AddSupportDB(int ADBId);
    std::uint32_t SupportDBBits() const { return static_cast<std::uint32_t>(FSupportDBs.to_ulong()); }
    int DBId() const { return FDBId; }
    // Shows the catalogue of a database: ignored for ids the user may not
    // open; the one shown loads again only in another interface language.
    void SetDBId(int ADBId);
    // Shows a database (or leaves the user's indicators) and runs AThen
    // once its catalogue shows.
    void SetDBIdThen(int ADBId, std::function<void()> AThen);
    // Shows the catalogue (the first database the user may open when none
    // is chosen); back from the user's own indicators.
    void LoadCatalogue();
    // The catalogue shown again in the interface language now chosen.
    void LanguageChanged();
    // The shown catalogue's interface language; whether a catalogue of that
    // database and language was read.
    int CatalogueLanguage() const;
    bool HasCatalogue(int ADBId, int ALanguage) const;
    // Opens the shown catalogue down to a node and selects it.
    bool LocateCatalogueNode(std::int64_t ANodeId);
    // How often a catalogue was asked of the server (tests); whether the
    // prefetch of the other databases' catalogues has ended.
    int TreeRequestCount() const { return FTreeRequests; }
    bool IsTreePrefetchDone() const { return FTreeStreamDownloaded; }
    // What shows while no tree does: loading or the failure.
    std::string StatusText() const;

    // --- the user's own indicators --------------------------------------------------
    // In place of the catalogue (the right "F_Kovra_USERPRIVATEDATA"), read
    // from the user-data store on a thread of its own.
    void ShowCustomData();
    bool IsSupportCustomDB() const;
    bool IsCustomMode() const { return FCustomMode; }
    // Attempts of the user's tree so far (at most three).
    int CustomTreeRequestTimes() const { return FCustomTreeRequestTimes; }
    // The user's set while it is shown (null otherwise), and the set last
    // read (kept while the user tree shows).
    TZrKovraCustomTree* CustomTree() const { return FCustomMode ? FCustomTree.get() : nullptr; }
    TZrKovraCustomTree* LoadedCustomTree() const { return FCustomTree.get(); }
    // Runs ACall on the user-data store on a thread of its own; AThen on
    // the main thread after.
    void RunOnUserStore(TCustomIndictionTreeView::TStoreCall ACall, std::function<void()> AThen);
    // The user-tree threads of every page still running (tests).
    static int RunningUserTreeRequests();

    // --- the trees ------------------------------------------------------------------
    // The tree shown: the catalogue's or the user's own indicators'.
    TIndictionTreeView* TreeView() const { return FShownTreeView; }
    TIndictionTreeView* CatalogueTreeView() const { return FTreeView; }
    TCustomIndictionTreeView* CustomTreeView() const { return FCustomTreeView; }
    QLabel* StatusLabel() const { return FStatus; }
    // The catalogue or the user's indicators, whichever the view shown holds.
    const std::shared_ptr<TKovraTree>& ShownTree() const { return FShownTreeView->KovraTree(); }
    // The node properties the catalogue holds (by node id), from the tree server.
    const TKovraTreeNodeProps4* NodeProps(std::uint32_t ANodeId) const;
    // Properties that came while the work file was loading, now.
    void ApplyPendingProps();

private:
    void supportDatabasesOfUser();
    std::string catalogueUrl(int ADBId, int ALanguage) const;
    void prefetchTrees(int AFirst);
    void fetch(std::string AUrl, std::unique_ptr<core::TZrHTTPClientWrapper> AClient, std::filesystem::path AFile,
               int ADBId, int ALanguage, int AToken);
    void showTree(std::shared_ptr<TKovraTree> ATree, const std::string& AError, int AToken);
    void requestUserTree(int AToken);
    void userTreeArrived(const std::shared_ptr<TKovraTree>& ATree, const std::shared_ptr<TZrKovraCustomTree>& AOwn,
                         const std::string& AError, int AToken);
    // The catalogue's and the user tree's common wiring; the user tree's own.
    void wireIndicatorTree(TIndictionTreeView* AView);
    void wireUserTree();
    // The node properties of a folder's indicators, on a worker.
    void requestProps(const TKovraTreeNode* AFolder);
    void applyProps(std::vector<TKovraPropsEntry> AEntries, int ADBId);

    ZrPtr<IZrContext> FContext;
    TKovraPageWorkers& FWorkers;
    TKovraCatalogueHost FHost;
    // The catalogue and the user's own indicators, one shown at a time.
    TIndictionTreeView* FTreeView = nullptr;
    TCustomIndictionTreeView* FCustomTreeView = nullptr;
    TIndictionTreeView* FShownTreeView = nullptr;
    QLabel* FStatus = nullptr;
    std::map<int, std::shared_ptr<TKovraTree>> FCatalogues;  // by database
    std::bitset<8> FSupportDBs;
    int FDBId = -2;
    bool FCustomMode = false;
    int FTreeToken = 0;  // the latest tree asked for; an earlier one is dropped
    int FTreeRequests = 0;
    int FCustomTreeRequestTimes = 1;
    std::atomic<bool> FTreeStreamDownloaded{false};
    // The catalogues the server answered while the page is open (written
    // by the fetch and prefetch workers): a cached one is asked once.
    std::atomic<std::uint32_t> FServerTrees{0};
    std::map<std::uint32_t, TKovraTreeNodeProps4> FNodeProps;
    // Properties that came while a data request was using the trees and
    // the work file; applied once it has ended.
    std::vector<std::pair<std::vector<TKovraPropsEntry>, int>> FPendingProps;
    // The user's indicators behind the user tree, and what runs once the
    // next catalogue shows.
    std::shared_ptr<TZrKovraCustomTree> FCustomTree;
    std::function<void()> FOnDBIdChanged;
    platform::ThreadAffinity FThread;
};

}  // namespace kovra
