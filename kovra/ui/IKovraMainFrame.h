#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kovra/calc/uZrKovraExcelComment.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"

// What the workspace's views (the data grid, its dialogs, the export) ask of
// the main frame that holds them. The page implements it; tests use a frame
// of their own; implementations live on the main thread and check it.
namespace kovra {

class TZrKovraChartControl;
class TZrKovraCustomTree;
class TZrKovraProfile;
class TZrKovraState;
struct TKovraTreeNode;

// An indicator found outside the catalogue shown: its node, its properties
// and its database (-1: the user's own).
struct TKovraFoundIndicator {
    const TKovraTreeNode* Node = nullptr;
    const TKovraTreeNodeProps4* Props = nullptr;
    int DBId = 0;
};

class IKovraMainFrame : public IKovraSeriesListStream {
public:
    // The chart is rebuilt from the grid before it is shown again.
    virtual bool IsGraphDataDirty() const = 0;
    virtual void SetIsGraphDataDirty(bool AValue) = 0;
    // The statistics panel's two lines.
    virtual void SetStatisticsLabels(const std::string& ADescription, const std::string& AStatistics) = 0;
    // The page the data and graph pages show; 0 is the data page.
    virtual int DataGraphPageIndex() const = 0;
    // The chart of the active graph page, or null.
    virtual TZrKovraChartControl* ActiveChartControl() const = 0;
    // The work file's own chart (the chart work space's).
    virtual TZrKovraChartControl* WorkSpaceChartControl() const = 0;
    // Reports an export of the series to the data service; ADone gets the
    // service's answer code (1: accepted) on the main thread, unless the
    // frame goes first.
    virtual void SendExportInfo(const TZrKovraSeriesList& ASeries, std::function<void(int AAnswerCode)> ADone) = 0;
    // Rebuilds the work file's chart from the grid.
    virtual void ViewGraph() = 0;
    // The work file's series of the highest frequency, or null.
    virtual TZrKovraWorkfileSeries* HighestFrequencySeries() const = 0;
    // The session's settings and the user's profile (kovra.ini), or null
    // where the frame has none.
    virtual TZrKovraState* State() const = 0;
    virtual TZrKovraProfile* UserProfile() const = 0;

    // What the indicator search and the note ask of the catalogues; a frame
    // without catalogues keeps the defaults.
    // The database the catalogue shows and the interface language of its tree.
    virtual int CurrentDBId() const { return -1; }
    virtual int CurrentLanguage() const { return 2052; }
    // Bit i: database i may be opened.
    virtual std::uint32_t SupportDBs() const { return 0; }
    // Whether a catalogue of that database and language was loaded.
    virtual bool HasLoadedTree(int /*ADBId*/, int /*ALanguage*/) const { return false; }
    // Shows a database; AOnChanged runs once, after its catalogue shows.
    virtual void SetDBId(int /*ADBId*/, std::function<void()> /*AOnChanged*/) {}
    virtual bool IsCustomMode() const { return false; }
    virtual void SetIsCustomMode(bool /*AValue*/) {}
    // Opens the catalogue down to the node and selects it; false when the
    // shown catalogue has no such node.
    virtual bool LocateCatalogueNode(std::int64_t /*ANodeId*/) { return false; }
    // Adds catalogue nodes with their properties to the work file (the data
    // page only); they are the next to load.
    virtual void AddNodesToWorkFile(const std::vector<TKovraFoundIndicator>& /*AFound*/) {}
    // The user's own indicators while they are loaded, else null.
    virtual TZrKovraCustomTree* LoadedCustomTree() const { return nullptr; }

    // What the indicator trees' actions ask of the frame; a frame without a
    // work file keeps the defaults.
    // Adds the selected indicators of the tree shown to the work file.
    virtual void AddIndicationsToWorkFile() {}
    // Loads the work file's series (those just added first).
    virtual void ViewData() {}
    // Whether the selection holds an indicator that may be added and loaded.
    virtual bool QueryIndicationsCanViewData() const { return false; }
    // Whether an indicator tree's property tooltip may show at a screen
    // point: the frame's catalogue tab and data page are shown and the
    // point lies left of the split between the trees and the work file.
    virtual bool IsTreeHintPlace(int /*AGlobalX*/, int /*AGlobalY*/) const { return true; }
    // Where the user's own indicators are exported to by default (empty: none).
    virtual std::string ExportFolder() const { return {}; }
    // Opens a help document of the help server by its file name.
    virtual void OpenHelp(const std::string& /*APage*/) {}

protected:
    ~IKovraMainFrame() = default;
};

// The chart an export takes: the active graph page's when a page other
// than the data page shows, else the work file's.
TZrKovraChartControl* KovraExportChart(const IKovraMainFrame& AFrame);

}  // namespace kovra
