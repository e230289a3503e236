#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "core/contracts/IContext.h"
#include "platform/thread/ThreadAffinity.h"

class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

// The economic database page's data and graph pages: the data page (0),
// the work file's graph (1), built from the series the grid shows, and one
// page for each graph file opened (above), with the graph tool bar serving
// the chart in front. The work file's graph is rebuilt once for a burst of
// changes while it shows, else when it is shown. Main thread only; a child
// of the page, which owns the widgets.
namespace kovra {

class TKovraGraphBar;
class TKovraWorkFileModel;
class TZrKovraChartWorkSpace;
class TZrKovraGridModel;
class TZrKovraProfile;
class TZrKovraState;

// What the pages ask of the page they sit on; each runs from a chart's own action.
struct TKovraGraphPagesHost {
    // A chart's "Save Graph".
    std::function<void()> SaveGraph;
    // The work file's graph's "Refresh": its series are loaded again.
    std::function<void()> RefreshWorkFileGraph;
    // A chart's export (a document or the clipboard).
    std::function<void()> ExportGraph;
};

class TKovraGraphPages : public QObject {
public:
    // The charts draw with AState and write the user's defaults to
    // AUserProfile; the work file's graph draws the grid's series (AGrid) and
    // keeps the work file (AWorkFile) beside it. The grid, the work file and
    // the profiles outlive the pages. The tabs and the bar are made as
    // children of AParent; ADataPage becomes page 0.
    ~TKovraGraphPages() override;
    TKovraGraphPages(IZrContext* AContext, TZrKovraState* AState, TZrKovraProfile* AUserProfile,
                     TZrKovraProfile* ADefaultProfile, const TZrKovraGridModel& AGrid, TKovraWorkFileModel& AWorkFile,
                     TKovraGraphPagesHost AHost, QWidget* ADataPage, QWidget* AParent);

    QTabWidget* Pages() const { return FPages; }
    QToolBar* Bar() const;
    QToolButton* GraphButton(int AIndex) const;
    // The work file's graph.
    TZrKovraChartWorkSpace* WorkFileChart() const { return FChartSpace; }
    // The chart of a page: the work file's on page 1, a graph file's above,
    // none on the data page.
    TZrKovraChartWorkSpace* ChartSpaceOfPage(int AIndex) const;
    TZrKovraChartWorkSpace* CurrentChartSpace() const;
    // The page in front changed (or the language): the bar follows it, and
    // the work file's graph is rebuilt if its series changed meanwhile.
    void PageChanged(int AIndex);

    // --- the work file's graph ----------------------------------------------------
    // Builds it from the grid's series; AKeepVisibleState keeps the series
    // the user hid hidden.
    void ViewGraph(bool AKeepVisibleState);
    // The grid's series changed: the graph is rebuilt at once while it
    // shows, else when shown.
    void SetGraphDataDirty();
    void SetGraphDataPending() { FGraphDataDirty = true; }
    bool GraphDataDirty() const { return FGraphDataDirty; }
    // An empty graph, from no file.
    void ResetGraph();
    // The file the work file's graph came from, when it came from one.
    const std::filesystem::path& WorkFileGraphFile() const { return FWorkFileGraph; }
    void SetWorkFileGraphFile(const std::filesystem::path& AFileName) { FWorkFileGraph = AFileName; }

    // --- graph files -----------------------------------------------------------------
    // Brings the page of a graph file to the front; false when none shows it.
    bool FrontGraphFile(const std::filesystem::path& AFileName);
    // A chart read from a graph file's bytes; null when there are none or
    // they do not read.
    std::unique_ptr<TZrKovraChartWorkSpace> ReadGraph(const std::optional<std::string>& ABytes) const;
    // Shows a chart read from AFileName on a page of its own, in front.
    void AddGraphPage(std::unique_ptr<TZrKovraChartWorkSpace> ASpace, const std::filesystem::path& AFileName);
    // The file of a graph file's page; null for any other page.
    const std::filesystem::path* GraphFileOf(const TZrKovraChartWorkSpace* ASpace) const;
    // A graph file's page was saved as AFileName: its file and caption.
    void GraphFileSaved(TZrKovraChartWorkSpace* ASpace, const std::filesystem::path& AFileName);

    // --- full-chart mode ------------------------------------------------------------------
    // Every chart at the full-chart size, without the tabs and the bar.
    void SetFullChart(bool AValue);
    bool IsFullChart() const { return FIsFullChart; }

private:
    // A chart's editors keep the smart input away; its tools press the bar's buttons.
    void wireChart(TZrKovraChartWorkSpace& ASpace);
    void closeGraphPage(const TZrKovraChartWorkSpace* ASpace);
    void queue(std::function<void()> AStep);

    ZrPtr<IZrContext> FContext;
    TZrKovraState* FState;
    TZrKovraProfile* FUserProfile;
    TZrKovraProfile* FDefaultProfile;
    const TZrKovraGridModel& FGrid;
    TKovraWorkFileModel& FWorkFile;
    TKovraGraphPagesHost FHost;
    QTabWidget* FPages = nullptr;
    std::unique_ptr<TKovraGraphBar> FBar;
    TZrKovraChartWorkSpace* FChartSpace = nullptr;
    // A graph file's page: its work space (the page itself) and its file.
    struct TUserGraphBinder {
        TZrKovraChartWorkSpace* ChartWS = nullptr;
        std::filesystem::path FileName;
    };
    std::vector<TUserGraphBinder> FGraphBinders;
    std::filesystem::path FWorkFileGraph;
    bool FGraphDataDirty = false;
    bool FGraphRebuildPending = false;
    bool FIsFullChart = false;
    // Series made for the work file's graph so far: their fills and marks.
    int FSeriesCount = 0;
    platform::ThreadAffinity FThread;
};

}  // namespace kovra
