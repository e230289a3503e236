/*
 * Answers what the grid, its dialogs and the trees ask of their main frame by asking the page at
 * the moment of the call, so no copy of the page's state can go stale here. Only the export report
 * has a helper of its own, a sender made in the constructor.
 */
#include "kovra/addin/ZrKovraPageFrame.h"

#include <QLabel>
#include <QTabWidget>

#include "core/contracts/ZrExceptions.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/calc/ZrKovraDataRequest.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraExportInfo.h"

namespace kovra {

TKovraPageMainFrame::TKovraPageMainFrame(TfrmKovraPage& APage, IZrContext* AContext, TZrKovraState* AState)
    : FPage(APage), FContext(AContext), FState(AState) {
    // The callback runs when the sender wants an adapter, not now, so a frame can be built without
    // a context and fails only when an adapter is needed.
    FSender = std::make_unique<TKovraExportInfoSender>([this] {
        if (FContext == nullptr)
            throw Exception("The page has no context");
        return std::make_unique<TZrKovraDataRequestAdapter>(*FContext);
    });
}

// Defined here because the header only declares TKovraExportInfoSender, and unique_ptr needs the
// complete type to delete it.
TKovraPageMainFrame::~TKovraPageMainFrame() = default;

void TKovraPageMainFrame::SetStatisticsLabels(const std::string& ADescription, const std::string& AStatistics) {
    FPage.StatisticsPanel()->setText(QString::fromStdString(ADescription + "\n" + AStatistics));
}

// The flag is the page's: the graph it rebuilds is the page's.
bool TKovraPageMainFrame::IsGraphDataDirty() const { return FPage.GraphDataDirty(); }

// Only true is passed on; false leaves the page's flag as it is.
void TKovraPageMainFrame::SetIsGraphDataDirty(bool AValue) {
    if (AValue)
        FPage.SetGraphDataDirty();
}

void TKovraPageMainFrame::ViewGraph() { FPage.ViewGraph(true); }

int TKovraPageMainFrame::DataGraphPageIndex() const { return FPage.DataGraphPages()->currentIndex(); }

// Null when the page in front has no chart, unlike WorkSpaceChartControl, which returns the work
// file's chart without a test.
TZrKovraChartControl* TKovraPageMainFrame::ActiveChartControl() const {
    TZrKovraChartWorkSpace* space = FPage.CurrentChartSpace();
    return space != nullptr ? &space->ChartControl()->Control() : nullptr;
}

TZrKovraChartControl* TKovraPageMainFrame::WorkSpaceChartControl() const {
    return &FPage.ChartSpace()->ChartControl()->Control();
}

void TKovraPageMainFrame::SendExportInfo(const TZrKovraSeriesList& ASeries, std::function<void(int)> ADone) {
    FThread.check();
    FSender->Send(ASeries, std::move(ADone));
}

TZrKovraWorkfileSeries* TKovraPageMainFrame::HighestFrequencySeries() const {
    return FPage.DataView()->Model().HighestFrequencySeries;
}

bool TKovraPageMainFrame::IsTreeHintPlace(int AGlobalX, int AGlobalY) const {
    return FPage.IsTreeHintPlace(QPoint(AGlobalX, AGlobalY));
}

// Throws, since a read that quietly did nothing would look like an empty list.
void TKovraPageMainFrame::LoadSeriesListFromStream(std::string_view, std::size_t&) {
    throw EReadError("The page reads no series list");
}

}  // namespace kovra
