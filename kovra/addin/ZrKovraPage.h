#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "core/commands/ZrFormCommands.h"
#include "core/contracts/IPage.h"
#include "kovra/addin/ZrKovraCatalogue.h"
#include "kovra/addin/ZrKovraCommands.h"
#include "kovra/addin/ZrKovraPageWorkers.h"
#include "kovra/calc/ZrKovraRecords.h"
#include "kovra/calc/ZrKovraWorkFileStream.h"
#include "kovra/ui/ZrKovraCustomIndicatorTree.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QLabel;
class QPoint;
class QSplitter;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;

// The economic database's page: the catalogue of a database the user may
// open (or the user's own indicators) on the left, beside the user's saved
// files and the maker's templates; the work file the user collects from it
// on the right, its observations loaded from the data service into the data
// grid and the work file's graph, and one page for each graph file opened.
// Work files are saved as graph files (".qet") that carry the work file's
// series and its time frame. The page holds the work file and its file and
// wires the parts that keep their own state: the catalogue
// (TKovraCatalogue), the saved files (TKovraSavedFilesPane), the load of the
// observations (TKovraWorkFileLoad), the data and graph pages
// (TKovraGraphPages), the split (TKovraPageSplit), the status bar and the
// workers (TKovraPageWorkers).
// The page lives on the main thread; its requests run on worker threads
// that hand their results over through queued calls, which Qt drops when
// their receiver is gone. It stops and joins the ones it can cut short when
// it goes; those that wait on the user-data store, which cannot be stopped
// (the user tree, a load of the user's own series), finish on their own
// and reach their receiver through a weak handle.
namespace kovra {

struct TKovraTreeNode;
struct TKovraFoundIndicator;
class TZrKovraWorkfileSeries;
class TZrKovraChartWorkSpace;
class TZrKovraChartControl;
class TZrKovraState;
class TZrKovraDataGrid;
class TWorkFileTreeView;
class TKovraPageMainFrame;
class TKovraPageSettings;
class TZrKovraProfile;
class TZrKovraCustomTree;
class TfrmKovraSearch;
class TKovraSavedFilesPane;
class TKovraPageSplit;
class TKovraWorkFileStatusBar;
class TKovraWorkFileLoad;
class TKovraGraphPages;

class TfrmKovraPage : public widgets::TfrmChildPageBase, public IKovraActionHost {
public:
    static constexpr int kChinaMacroDatabase = TKovraCatalogue::kChinaMacroDatabase;
    static constexpr int kBondDatabase = TKovraCatalogue::kBondDatabase;
    static constexpr int kMiscDatabase = TKovraCatalogue::kMiscDatabase;
    // More series than this are not requested at once.
    static constexpr int kMaxViewSeries = 255;

    TfrmKovraPage(IZrContext* AContext, QWidget* AParent);
    ~TfrmKovraPage() override;

    // --- databases -------------------------------------------------------------
    // The databases the user's role and rights open (ids 0 to 7).
    bool KovraSupportsDB(int ADBId) const override;
    // Adds a database (its command's right holds it).
    void AddSupportDB(int ADBId);
    int KovraDBId() const override;
    // Shows the catalogue of a database: ignored for ids the user may not
    // open; the one shown loads again only in another interface language.
    void SetDBId(int ADBId);
    // Shows the catalogue (the first database the user may open when none
    // is chosen); back from the user's own indicators.
    void LoadCatalogue();
    // The user's own indicators from the user-data store, read on a worker,
    // in place of the catalogue (the right "F_Kovra_USERPRIVATEDATA").
    void ShowCustomData();
    bool IsSupportCustomDB() const;
    bool IsCustomMode() const;
    bool KovraCustomMode() const override;
    // Attempts of the user's tree so far (at most three).
    int CustomTreeRequestTimes() const;
    // What the page shows while it has no tree: loading or the failure.
    std::string StatusText() const;
    // The tree shown: the catalogue's, or the user's own indicators'.
    TIndictionTreeView* TreeView() const;
    TIndictionTreeView* CatalogueTreeView() const;
    TCustomIndictionTreeView* CustomTreeView() const;
    // How often a catalogue was asked of the server (tests).
    int TreeRequestCount() const;
    // Whether the first catalogue shown fetches the other databases' in the
    // background, and whether that has ended.
    bool PrefetchTrees = true;
    bool IsTreePrefetchDone() const;
    // Tests: a step on the catalogue's worker just before it asks the
    // server, given the page's leaving flag (set before the worker starts).
    std::function<void(const std::atomic<bool>& AExiting)> BeforeCatalogueRequest;

    // --- the user's own indicators --------------------------------------------------
    // The user's set while it is shown (null otherwise).
    TZrKovraCustomTree* CustomTree() const;
    // Whether the selection of the tree shown holds an indicator (the data
    // page only).
    bool QueryIndicationsCanViewData() const;

    // --- the work file ----------------------------------------------------------
    // Adds the selected indicators of the catalogue to the work file
    // (folders are skipped); the added ones are the next to load.
    void AddIndicationsToWorkFile();
    // Loads the observations of the work file's series (the selected ones,
    // else those just added, else all); false when there are none or more
    // than kMaxViewSeries (told in a message, nothing sent).
    bool ViewData();
    // Load Data of the work file itself: its selected series, else all.
    bool LoadWorkFileData();
    // From the request until its result is shown (or it is stopped).
    bool IsLoadingData() const;
    // The user-tree and data-request threads of every page still running,
    // those of pages gone included (tests).
    static int RunningUserTreeRequests();
    static int RunningDataRequests();
    // Every series of the work file, the hidden ones others depend on too.
    const TZrKovraSeriesList& WorkFile() const;
    TWorkFileTreeView* WorkFileView() const { return FWorkFileView; }
    const std::filesystem::path& WorkFileName() const { return FWorkFileName; }
    bool IsWorkFileDirty() const { return FWorkFileDirty; }
    // Empties the work file and its graph after asking to save a changed one.
    bool NewWorkFile();
    // Asks whether to save a changed work file or graph: false for Cancel.
    bool PromptSaveWhenDirty();
    // Saves the work file with its graph, or a graph page's graph, as a
    // ".qet" file of the user's folder; false when cancelled or failed (the
    // reason in a message, the dirty flags kept).
    bool SaveGraphExecute();
    // Opens a work file (".qet"), graph (".qgt") or data template (".qdt");
    // a series file (".qss") joins the open work file.
    bool OpenTemplateFile(const std::filesystem::path& AFileName);
    // Adds the series of a saved file (a work file's or a graph's) to the
    // work file; false when it holds none or cannot be read (told).
    bool AppendSavedFile(const std::filesystem::path& AFileName);
    void DoOpenTemplateFile();
    // The loaded series' caption (or loading, or the failure) and its grid.
    std::string SeriesText() const;
    TZrKovraDataGrid* DataView() const { return FDataView; }
    // The statistics panel under the grid (the grid's Statistics action
    // shows and hides it).
    QLabel* StatisticsPanel() const { return FStatistics; }
    // The node properties the page holds (by node id), from the tree server.
    const TKovraTreeNodeProps4* NodeProps(std::uint32_t ANodeId) const;

    // --- graphs ------------------------------------------------------------------
    // The data page (0), the work file's graph (1) and one page for each
    // graph file opened, captioned with the file's name.
    QTabWidget* DataGraphPages() const;
    // The work file's graph: the loaded series as a chart.
    TZrKovraChartWorkSpace* ChartSpace() const;
    // The chart of a page: the work file's on page 1, a graph file's above,
    // none on the data page.
    TZrKovraChartWorkSpace* ChartSpaceOfPage(int AIndex) const;
    TZrKovraChartWorkSpace* CurrentChartSpace() const;
    // Builds the work file's chart from the grid's series.
    void ViewGraph(bool AKeepVisibleState);
    // The grid's series changed (time frame, picked series, order, an
    // edit): the graph is rebuilt at once while it shows, else when shown.
    void SetGraphDataDirty();
    bool GraphDataDirty() const;
    // The bar of the current chart's types, toggles and drawing tools; hidden
    // on the data page.
    QToolBar* GraphToolBar() const;
    // The bar's button bound to the current chart's action AIndex; none
    // when the bar has no button for it.
    QToolButton* GraphButton(int AIndex) const;
    // The page's own tool bar (load data, new, save and open work files).
    QToolBar* KovraToolBar() const { return FKovraBar; }
    // Asks for a graph file of the user's folder and opens it.
    void OpenGraph();
    // Opens a graph file on a graph page of its own, or shows the page that
    // already holds it; a file that carries a work file opens as the work
    // file with its graph. False, with the reason in the series line, when
    // the file is missing or does not read.
    bool OpenGraphFile(const std::filesystem::path& AFileName);
    // Asks for the graph file (a file dialog by default); empty: none.
    std::function<std::filesystem::path(const std::filesystem::path& AFolder)> ChooseGraphFile;
    // Asks for a work file to open (".qet", ".qgt", ".qdt"); empty: none.
    std::function<std::filesystem::path(const std::filesystem::path& AFolder)> ChooseTemplateFile;
    // Asks where to save, proposing a name; empty: cancelled.
    std::function<std::filesystem::path(const std::filesystem::path& AProposed)> ChooseSaveFile;

    // --- the user's saved files ------------------------------------------------------
    // The user's saved files and the maker's templates, on their tabs.
    TKovraSavedFilesPane& SavedFiles() const { return *FSavedFiles; }

    // --- commands ------------------------------------------------------------------
    void RunKovraAction(const TKovraActionTarget& ATarget) override;
    bool KovraActionState(const TKovraActionTarget& ATarget, bool& AEnabled, bool& AVisible) override;
    int KovraPageIndex() const override;
    // The master page's tool buttons: the three databases, or on the bond
    // database its two analyses, none on the miscellaneous one.
    std::int32_t GetToolButtonCount() override;
    PMbToolItem GetToolButton(std::int32_t AIndex) override;
    // An editor of the page has the keys (smart input stays away).
    bool IsEditing() const;

    // --- the frame -----------------------------------------------------------------------
    // The status bar under the work file: 0 its series and selection, 1 the
    // template's name.
    std::string StatusBarText(int APanel) const;
    // The split between the catalogue and the work file, with its buttons.
    TKovraPageSplit& Split() const { return *FSplit; }
    // The "TV" role's full-chart mode follows the shell's full screen.
    void FullScreenChanged(bool AIsFullScreen) override;
    void SetIsFullChart(bool AValue);
    bool IsFullChart() const;
    // Follows the configured locale ("ENU", "CHS") when the interface
    // language differs from it.
    void SwitchLanguage() override;

    // --- the search -----------------------------------------------------------------
    // Ctrl+F: the catalogue tree's search (its action 2), on the data page
    // only; the form is that tree's.
    void ShowSearch();
    TfrmKovraSearch* SearchForm() const;
    // Opens the shown catalogue down to a node and selects it.
    bool LocateCatalogueNode(std::int64_t ANodeId);
    // Shows a database (or leaves the user's indicators) and runs AThen
    // once its catalogue shows.
    void SetDBIdThen(int ADBId, std::function<void()> AThen);
    // The shown catalogue's interface language; whether a catalogue of that
    // database and language was read; the databases as bits.
    int CatalogueLanguage() const;
    bool HasCatalogue(int ADBId, int ALanguage) const;
    std::uint32_t SupportDBBits() const;
    // Found indicators of any database join the work file (the data page
    // only); they are the next to load.
    void AddFoundToWorkFile(const std::vector<TKovraFoundIndicator>& AFound);
    // Whether the trees' property tooltip may show at a screen point: the
    // data page and the catalogue's tab shown, the point left of the split.
    bool IsTreeHintPlace(const QPoint& AGlobalPos) const;
    // The user's profile (kovra.ini) the dialogs keep their choices in.
    TZrKovraProfile& UserProfile() const;
    // The user-data import wizard (the saved files' import, hidden).
    void ImportActionExecute();

protected:
    ZrPtr<IZrContext> PageContext() override { return FContext; }
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void dataLoaded(int ACode, const TZrKovraSeriesList& AShown);
    void stopDataRequest();
    void refreshWorkFileView();
    void setWorkFileDirty(bool AValue);
    TZrKovraWorkfileSeries* addNodeToWorkFile(const TKovraTreeNode* ANode);
    void clearWorkFile();
    // The work-file tree's callbacks to the page.
    void wireWorkFileView();
    // A browser page on the economic database's net server, or on its page
    // server (the forecast and the calendar).
    void openKovraWebPage(const std::string& ATitle, const std::string& APath, bool AOnPageServer = false);
    bool openWorkFileGraph(const std::filesystem::path& AFileName, std::string_view AStream);
    // Tells in the series title that the file cannot be opened; false.
    bool cannotOpen(const std::filesystem::path& AFileName);
    bool saveGraphTo(const std::filesystem::path& AFileName, TZrKovraChartWorkSpace* AGraphPage);
    void updateCommands();
    void switchTab();
    void smartInput(bool AEditing);
    // The catalogue or the user's indicators, whichever the view shown holds.
    const std::shared_ptr<TKovraTree>& shownTree() const;
    // The frame's status bar, splitter buttons and captions.
    QWidget* makeWorkFilePane(QWidget* AParent);
    void refreshStatusBar();
    void updateCaptions();

    ZrPtr<IZrContext> FContext;
    // The page's hold on the settings it shares with the time-series page.
    std::unique_ptr<TKovraPageSettings> FSettings;
    // The workers and the transfers they run, which the page stops on leaving.
    TKovraPageWorkers FWorkers;
    // The catalogue and the user's own indicators.
    TKovraCatalogue* FCatalogue = nullptr;  // a child of the page
    // The work file (its model holds the series), its file.
    TZrKovraSeriesList FJustAdded;
    TWorkFileTreeView* FWorkFileView = nullptr;
    TKovraSavedFilesPane* FSavedFiles = nullptr;  // a child of the page's tabs
    std::filesystem::path FWorkFileName;
    bool FWorkFileDirty = false;
    QLabel* FSeriesTitle = nullptr;
    QLabel* FStatistics = nullptr;
    TZrKovraDataGrid* FDataView = nullptr;
    // The load of the work file's observations.
    TKovraWorkFileLoad* FLoad = nullptr;  // a child of the page
    QToolBar* FKovraBar = nullptr;
    // The data and graph pages, the graph bar.
    TKovraGraphPages* FGraphs = nullptr;  // a child of the page
    // What the grid's dialogs and the export ask of the page.
    std::unique_ptr<TKovraPageMainFrame> FMainFrame;
    std::array<TMbToolItem, 6> FToolItems;
    // The frame: the split, the status bar, full-chart mode.
    TKovraPageSplit* FSplit = nullptr;  // a child of the page
    QSplitter* FWorkSplit = nullptr;    // the work file above its data and graphs
    QTabWidget* FLeftTabs = nullptr;
    TKovraWorkFileStatusBar* FStatusBar = nullptr;  // a child of the work file's pane
    void initDialogs();
};

// The page as the command keeps it; a page Qt already freed (with its
// master page) is not freed twice.
class TKovraPageForm : public TZrCommandForm {
public:
    TKovraPageForm(TfrmKovraPage* APage, ZrHandle AParent) : FPage(APage), FParent(AParent) {}
    ~TKovraPageForm() override { delete FPage.data(); }
    ZrHandle GetParentWindow() const override { return FParent; }
    TfrmKovraPage* Page() const { return FPage.data(); }

private:
    QPointer<TfrmKovraPage> FPage;
    ZrHandle FParent;
};

}  // namespace kovra
