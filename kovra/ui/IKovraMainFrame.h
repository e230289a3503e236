#pragma once

#include <functional>
#include <string>

#include "kovra/calc/uZrKovraExcelComment.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"

// What the workspace's views (the data grid, its dialogs, the export) ask of
// the main frame that holds them. The page implements it; tests use a frame
// of their own; implementations live on the main thread and check it.
namespace kovra {

class TZrKovraChartControl;
class TZrKovraProfile;
class TZrKovraState;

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

protected:
    ~IKovraMainFrame() = default;
};

// The chart an export takes: the active graph page's when a page other
// than the data page shows, else the work file's.
TZrKovraChartControl* KovraExportChart(const IKovraMainFrame& AFrame);

}  // namespace kovra
