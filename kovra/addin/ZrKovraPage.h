#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QPointer>

#include "core/commands/ZrFormCommands.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QLabel;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace core {
class TZrHTTPClientWrapper;
}

// A first cut of the economic database's page: the China-macro catalogue in
// a tree, from the user's cached tree file or, when there is none, fetched
// once from the economic database's server on a worker thread and cached;
// an indicator chosen in it (Return or a double click) becomes the series of
// a one-series work file whose observations load from the data service on
// a data-request thread and show in a table below.
// The page lives on the main thread; the workers hand it their results
// through queued calls, which Qt drops when the page is gone.
namespace kovra {

class TKovraTree;
struct TKovraTreeNode;
class TZrKovraTreeWidgetBinder;
class TZrKovraWorkfileSeries;
class TZrKovraDataRequestAdapter;
class TZrKovraChartWorkSpace;
class TZrKovraState;
class TZrKovraDataGrid;
class TWorkFileTreeView;

class TfrmKovraPage : public widgets::TfrmChildPageBase {
public:
    static constexpr int kChinaMacroDatabase = 0;

    TfrmKovraPage(IZrContext* AContext, QWidget* AParent);
    ~TfrmKovraPage() override;

    // Starts loading the catalogue unless it is loaded or loading; shows it
    // again after the user's own indicators.
    void LoadCatalogue();
    // The user's own indicators from the user-data store, read on a worker,
    // in place of the catalogue.
    void ShowCustomData();
    bool IsCustomMode() const { return FCustomMode; }
    // What the page shows while it has no tree: loading or the failure.
    std::string StatusText() const;
    QTreeWidget* TreeView() const { return FTreeView; }

    // Loads the observations of a catalogue indicator (folders are ignored);
    // a later choice voids an earlier one still loading.
    void LoadData(const TKovraTreeNode* ANode);
    // The loaded series' caption (or loading, or the failure) and its grid.
    std::string SeriesText() const;
    TZrKovraDataGrid* DataView() const { return FDataView; }
    // The statistics panel under the grid (the grid's Statistics action
    // shows and hides it).
    QLabel* StatisticsPanel() const { return FStatistics; }
    // The data page (0), the work file's graph (1) and one page for each
    // graph file opened, captioned with the file's name.
    QTabWidget* DataGraphPages() const { return FPages; }
    // The work file's graph: the loaded series as a chart.
    TZrKovraChartWorkSpace* ChartSpace() const { return FChartSpace; }
    // The chart of a page: the work file's on page 1, a graph file's above,
    // none on the data page.
    TZrKovraChartWorkSpace* ChartSpaceOfPage(int AIndex) const;
    TZrKovraChartWorkSpace* CurrentChartSpace() const;
    // The bar of the current chart's types, toggles and drawing tools; hidden
    // on the data page.
    QToolBar* GraphToolBar() const { return FGraphBar; }
    // The bar's button bound to the current chart's action AIndex; none
    // when the bar has no button for it.
    QToolButton* GraphButton(int AIndex) const;
    // Asks for a graph file of the user's folder and opens it.
    void OpenGraph();
    // Opens a graph file on a graph page of its own, or shows the page that
    // already holds it; false, with the reason in the series line, when the
    // file is missing.
    bool OpenGraphFile(const std::filesystem::path& AFileName);
    // The work file above the data and graph pages, shown once it has rows;
    // Ctrl+D in the catalogue adds the chosen indicators to it.
    TWorkFileTreeView* WorkFileView() const { return FWorkFileView; }
    void AddIndicationsToWorkFile();
    // Asks for the graph file (a file dialog by default); empty: none.
    std::function<std::filesystem::path(const std::filesystem::path& AFolder)> ChooseGraphFile;

protected:
    ZrPtr<IZrContext> PageContext() override { return FContext; }

private:
    void fetch(std::string AUrl, std::unique_ptr<core::TZrHTTPClientWrapper> AClient, std::filesystem::path AFile,
               int ALanguage);
    void showTree(std::shared_ptr<TKovraTree> ATree, const std::string& AError, int AToken);
    void showData(int AToken);
    void stopDataRequest();
    void showChart();
    // A chart's editors keep the smart input away; its tools press the bar's buttons.
    void wireChart(TZrKovraChartWorkSpace& ASpace);
    // Shows or hides the graph tool bar and binds it to the page's chart.
    void pageChanged(int AIndex);
    void bindGraphButtons(TZrKovraChartWorkSpace* ASpace);
    void closeGraphPage(const TZrKovraChartWorkSpace* ASpace);

    ZrPtr<IZrContext> FContext;
    QTreeWidget* FTreeView = nullptr;
    QLabel* FStatus = nullptr;
    std::unique_ptr<TZrKovraTreeWidgetBinder> FBinder;
    std::shared_ptr<TKovraTree> FTree;
    std::shared_ptr<TKovraTree> FCatalogue;
    bool FCustomMode = false;
    int FTreeToken = 0;  // the latest tree asked for; an earlier one is dropped
    std::thread FUserWorker;
    bool FStarted = false;
    // The worker and the client it is using, which the page stops on leaving.
    std::mutex FClientLock;
    core::TZrHTTPClientWrapper* FClient = nullptr;
    std::atomic<bool> FExiting{false};
    std::thread FWorker;
    // The work file of one series and its request; the data-request thread
    // uses both until it posts its result, and is joined before they change.
    QLabel* FSeriesTitle = nullptr;
    QLabel* FStatistics = nullptr;
    TZrKovraDataGrid* FDataView = nullptr;
    std::unique_ptr<TZrKovraWorkfileSeries> FSeries;
    std::unique_ptr<TZrKovraDataRequestAdapter> FDataRequest;
    std::string FSeriesName;
    int FDataToken = 0;
    std::thread FDataWorker;
    std::unique_ptr<TZrKovraState> FChartState;
    QToolBar* FGraphBar = nullptr;
    QTabWidget* FPages = nullptr;
    TZrKovraChartWorkSpace* FChartSpace = nullptr;
    // The graph tool bar's buttons and the chart action each is bound to.
    std::vector<std::pair<QToolButton*, int>> FGraphButtons;
    // A graph file's page: its work space (the page itself) and its file.
    struct TUserGraphBinder {
        TZrKovraChartWorkSpace* ChartWS = nullptr;
        std::filesystem::path FileName;
    };
    std::vector<TUserGraphBinder> FGraphBinders;
    TWorkFileTreeView* FWorkFileView = nullptr;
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
