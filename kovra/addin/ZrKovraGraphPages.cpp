/*
 * Keeps the tabs of a data page, the work file's graph and the opened graph files, with one graph
 * tool bar shared by the charts. Changes in the data only mark the graph as dirty; ViewGraph
 * rebuilds it once its page is in front, matching chart series to work file series by identifier.
 * Page changes bind the bar to the chart in front. Steps asked for from inside a chart's callback,
 * such as save, refresh and close, are queued until that callback has returned. FGraphBinders ties
 * each graph file's page to its file name and must change together with the tabs.
 */
#include "kovra/addin/ZrKovraGraphPages.h"

#include <QAction>
#include <QMetaObject>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/contracts/IMasterPage.h"
#include "core/contracts/ZrExceptions.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/addin/ZrKovraGraphBar.h"
#include "kovra/calc/ZrKovraWorkFile.h"
#include "kovra/calc/uZrKovraGridModel.h"
#include "kovra/chart/uZrKovraGraphTool.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraUi.h"

namespace kovra {

namespace {

void kovraGraphsLog(const std::string& AText) { TZrKovraLog::CreateLog().AddOneLog(AText); }

std::string seriesCaption(const TZrKovraWorkfileSeries& ASeries) {
    if (!ASeries.POrigSeriesInfo)
        return {};
    return FieldText(ASeries.POrigSeriesInfo->Description, sizeof ASeries.POrigSeriesInfo->Description);
}

}  // namespace

TKovraGraphPages::TKovraGraphPages(IZrContext* AContext, TZrKovraState* AState, TZrKovraProfile* AUserProfile,
                                   TZrKovraProfile* ADefaultProfile, const TZrKovraGridModel& AGrid,
                                   TKovraWorkFileModel& AWorkFile, TKovraGraphPagesHost AHost, QWidget* ADataPage,
                                   QWidget* AParent)
    : QObject(AParent),
      FContext(AContext),
      FState(AState),
      FUserProfile(AUserProfile),
      FDefaultProfile(ADefaultProfile),
      FGrid(AGrid),
      FWorkFile(AWorkFile),
      FHost(std::move(AHost)) {
    // The bar and the tabs are made before any chart is wired, since the wired callbacks use both.
    FBar = std::make_unique<TKovraGraphBar>(AParent);
    FPages = new QTabWidget(AParent);
    FPages->setObjectName(QStringLiteral("pcKovraDataGraph"));
    FPages->setTabPosition(QTabWidget::South);
    FPages->addTab(ADataPage, QString::fromUtf8(SelectTextByLanguage("数据", "Data")));
    FChartSpace = new TZrKovraChartWorkSpace(FState, FUserProfile, FDefaultProfile, FPages);
    wireChart(*FChartSpace);
    FChartSpace->ChartControl()->Control().OnSaveGraph = [this](void*) { queue([this] { FHost.SaveGraph(); }); };
    // Refreshing the work file's graph loads its series again; the graph is
    // rebuilt on the main thread when they have come.
    FChartSpace->ChartControl()->Control().OnRefreshGraph = [this](void*) {
        queue([this] { FHost.RefreshWorkFileGraph(); });
    };
    // The data page must be added first and this one second: ChartSpaceOfPage takes index 1 as the
    // work file's graph, and SetFullChart skips index 0.
    FPages->addTab(FChartSpace, QString::fromUtf8(SelectTextByLanguage("图形", "Graph")));
}

// Defined here, where TKovraGraphBar is a complete type, as deleting FBar needs.
TKovraGraphPages::~TKovraGraphPages() = default;

QToolBar* TKovraGraphPages::Bar() const { return FBar->Widget(); }

// After the chart's own action has run.
void TKovraGraphPages::queue(std::function<void()> AStep) {
    // With this object as the context, Qt drops a queued step if the object is destroyed before
    // the step's turn comes.
    QMetaObject::invokeMethod(
        this, [this, AStep = std::move(AStep)] { core::Guarded(this, AStep); }, Qt::QueuedConnection);
}

QToolButton* TKovraGraphPages::GraphButton(int AIndex) const { return FBar->Button(AIndex); }

// Returns null for the data page, which callers take to mean that there are no graph tools.
TZrKovraChartWorkSpace* TKovraGraphPages::ChartSpaceOfPage(int AIndex) const {
    if (AIndex == 1)
        return FChartSpace;
    for (const TUserGraphBinder& b : FGraphBinders)
        if (FPages->indexOf(b.ChartWS) == AIndex)
            return b.ChartWS;
    return nullptr;
}

TZrKovraChartWorkSpace* TKovraGraphPages::CurrentChartSpace() const { return ChartSpaceOfPage(FPages->currentIndex()); }

void TKovraGraphPages::wireChart(TZrKovraChartWorkSpace& ASpace) {
    TZrKovraChartControlWidget* widget = ASpace.ChartControl();
    // Typing into a text object is no short-cut for the smart input.
    widget->OnTextEditing = [this](bool AEditing) {
        if (const ZrPtr<IZrMasterPage> master = FContext ? FContext->GetActiveMasterPage() : nullptr)
            master->SetIsCaptureKeyEvent(!AEditing);
    };
    // The current tool's button is the pressed one.
    for (int i = 0; i < kKovraActionCount; ++i)
        if (IsKovraToolAction(i))
            widget->Action(i)->setCheckable(true);
    // Marks by setChecked, which does not emit triggered, so showing the current tool does not
    // trigger its action. It runs once below for the tool already set, then at each change.
    const auto pressTool = [widget] {
        const int pressed = KovraToolAction(widget->Control().ToolBoxType());
        for (int i = 0; i < kKovraActionCount; ++i)
            if (IsKovraToolAction(i))
                widget->Action(i)->setChecked(i == pressed);
    };
    widget->Control().OnToolBoxTypeChange = [pressTool](void*) { pressTool(); };
    pressTool();
    widget->Control().OnGraphExport = [this](void*) { core::Guarded(this, [&] { FHost.ExportGraph(); }); };
    // The tools need a shown series: the bar follows the series bar's checks.
    ASpace.SetIsShowSeriesBar(true);
    ASpace.SeriesBar()->OnListBoxCheckChanged = [this, space = &ASpace] {
        // The bar is shared, so a check changed on a chart that is not in front must not enable or
        // disable it.
        if (CurrentChartSpace() == space)
            FBar->Widget()->setEnabled(space->ChartControl()->Control().Chart->GetSeriesCount(true) > 0);
    };
    widget->Control().UpdateActions();
    widget->SyncActions();
}

void TKovraGraphPages::PageChanged(int AIndex) {
    FThread.check();
    TZrKovraChartWorkSpace* space = ChartSpaceOfPage(AIndex);
    // ViewGraph clears the dirty flag first and ends by calling PageChanged again while this page
    // is in front. That inner call finds the flag clear, so the two do not go round in a loop.
    if (space && space == FChartSpace && FGraphDataDirty)
        ViewGraph(true);
    // The data page has no graph tools.
    FBar->Widget()->setVisible(space != nullptr && !FIsFullChart);
    if (!space)
        return;
    TZrKovraChartControlWidget& widget = *space->ChartControl();
    widget.Control().UpdateActions();
    widget.SyncActions();
    FBar->Bind(space);
    FBar->Widget()->setEnabled(widget.Control().Chart->GetSeriesCount(true) > 0);
}

// --- the work file's graph ----------------------------------------------------------

void TKovraGraphPages::SetGraphDataDirty() {
    FGraphDataDirty = true;
    // With another page in front the flag alone is enough: PageChanged rebuilds when the user
    // comes to the graph.
    if (FPages->currentWidget() != FChartSpace || FGraphRebuildPending)
        return;
    // One rebuild for a burst of changes (a drag reorders step by step).
    FGraphRebuildPending = true;
    queue([this] {
        // Cleared before the rebuild, so a change made from here on can queue a new step. The test
        // is repeated because the graph may have been rebuilt, or its page left, since this step
        // was queued.
        FGraphRebuildPending = false;
        if (FGraphDataDirty && FPages->currentWidget() == FChartSpace)
            ViewGraph(true);
    });
}

void TKovraGraphPages::ViewGraph(bool AKeepVisibleState) {
    FThread.check();
    FGraphDataDirty = false;
    TZrKovraChartControlWidget& widget = *FChartSpace->ChartControl();
    TZrKovraChartControl& control = widget.Control();
    control.FinishEditting();
    // A selection wins over the full list. If the selected series all lack values the list ends up
    // empty; it does not fall back to the full one.
    TZrKovraSeriesList list = FGrid.SelectedSeriesList.empty() ? FGrid.SeriesList : FGrid.SelectedSeriesList;
    std::erase_if(list, [](const TZrKovraWorkfileSeries* s) { return !s || s->Values.empty(); });
    if (list.empty() && FWorkFileGraph.empty()) {
        ResetGraph();
        return;
    }
    control.AttachmentStream = FWorkFile.SaveToStream();
    // A chart series of the same identifier keeps its looks (a work file's
    // graph read from its file); the others go.
    std::map<std::string, TZrKovraSeries*> existing;
    // emplace keeps the first series of an identifier. A later one with the same identifier is
    // never matched, so it goes with the unused series below.
    for (auto& sc : control.Chart->SubCharts)
        for (const auto& s : sc->Datas)
            existing.emplace(s->Identifier, s.get());
    if (existing.empty())
        SeriesColorIndex = 0;
    std::set<const TZrKovraSeries*> used;
    // 0 stands for no date yet. Dates 20, 10, 30 give lo 10 and hi 30 in whatever order they come;
    // with no display dates lo stays 0 and the values are not cut by date.
    TKovraDay lo = 0, hi = 0;
    for (const TKovraDisplayDate& d : FGrid.DisplayDateList) {
        lo = lo == 0 ? d.Date : std::min(lo, d.Date);
        hi = std::max(hi, d.Date);
    }
    std::set<std::string> identities;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TZrKovraWorkfileSeries& w = *list[i];
        const TKovraTreeNodeProps4& p = w.POrigSeriesInfo->Props;
        std::string identity = FieldText(p.Identity, sizeof p.Identity);
        // Identifiers must be unique for the matching to work. If the first and third series are
        // both named A, the third becomes As3; a second series without a name becomes s2. The
        // suffix is the place in the list, so it changes when the order does.
        if (identity.empty() || identities.count(identity)) {
            identity += 's';
            identity += std::to_string(i + 1);
        }
        identities.insert(identity);
        TZrKovraSeries* series = nullptr;
        if (const auto it = existing.find(identity); it != existing.end()) {
            series = it->second;
            if (!AKeepVisibleState)
                series->Visible = true;
        } else {
            auto made = std::make_unique<TZrKovraSeries>();
            made->SetSeriesType(TZrKovraSeriesType::stLine);
            made->Identifier = identity;
            // Styles cycle with the number of series made since the last reset, not with the place
            // in the list: the eighth one made (FSeriesCount 7) gets bar style 0 and marker style
            // 7.
            made->BarFilledStyle = static_cast<TZrKovraPatternStyle>(FSeriesCount % 7);
            made->MonoMarkerStyle = static_cast<TZrKovraMarkerStyle>(FSeriesCount % 10);
            made->Decimals = p.Decimals;
            made->DataFormat = static_cast<TZrKovraDataFormatType>(p.DataFormat);
            made->PlotOrder = static_cast<int>(i) * 10;
            made->Color = GetNextSeriesColor();
            made->MarkerColor = made->Color;
            ++FSeriesCount;
            // The chart owns the series from here on; the pointer kept is the one for the object
            // now in the chart.
            series = &control.Chart->TopChart()->AddSeries(std::move(made));
        }
        used.insert(series);
        series->Caption = seriesCaption(w);
        series->Frequency = static_cast<TZrKovraFreqType>(p.TimeFrequency);
        // A matched series keeps its colour and styles, but its caption, frequency and values are
        // replaced at each rebuild. Values that are not finite, or that end outside lo to hi, are
        // left out.
        series->Datas.clear();
        for (const TZrKovraOneData& o : w.Values)
            if (std::isfinite(o.Value) && (lo == 0 || (o.VEndDate >= lo && o.VEndDate <= hi)))
                series->Datas.push_back(o);
    }
    for (auto& sc : control.Chart->SubCharts) {
        // Collected first and deleted after, because deleting while walking Datas would upset the
        // loop.
        std::vector<TZrKovraSeries*> gone;
        for (const auto& s : sc->Datas)
            if (!used.count(s.get()))
                gone.push_back(s.get());
        for (TZrKovraSeries* s : gone)
            sc->DeleteASeries(s);
    }
    control.Chart->LegendInfo->Visible = true;
    control.Chart->PrepareSeries();
    FChartSpace->SeriesBar()->UpdateSeriesListBox();
    control.UpdateActions();
    widget.SyncActions();
    widget.RepaintChart();
    // Binds the bar and sets its enabled state again, as the number of shown series may have
    // changed.
    if (FPages->currentWidget() == FChartSpace)
        PageChanged(FPages->currentIndex());
}

void TKovraGraphPages::ResetGraph() {
    FThread.check();
    TZrKovraChartControlWidget& widget = *FChartSpace->ChartControl();
    TZrKovraChartControl& control = widget.Control();
    control.FinishEditting();
    SeriesColorIndex = 0;
    control.Initialize();
    for (auto& sc : control.Chart->SubCharts)
        sc->ClearSeries();
    // Comes after Initialize and ClearSeries, so that the emptied chart does not count as changed.
    control.SetIsGraphDirty(false);
    FSeriesCount = 0;
    FWorkFileGraph.clear();
    FChartSpace->SeriesBar()->UpdateSeriesListBox();
    control.UpdateActions();
    widget.SyncActions();
    widget.RepaintChart();
}

// --- graph files ------------------------------------------------------------------------

bool TKovraGraphPages::FrontGraphFile(const std::filesystem::path& AFileName) {
    for (const TUserGraphBinder& b : FGraphBinders)
        if (b.FileName == AFileName) {
            FPages->setCurrentWidget(b.ChartWS);
            return true;
        }
    return false;
}

// Null means there were no bytes or they could not be read; only the second is logged. The
// workspace has no parent yet, so the unique_ptr frees it on failure and otherwise hands it on to
// AddGraphPage.
std::unique_ptr<TZrKovraChartWorkSpace> TKovraGraphPages::ReadGraph(const std::optional<std::string>& ABytes) const {
    auto space = std::make_unique<TZrKovraChartWorkSpace>(FState, FUserProfile, FDefaultProfile);
    TZrKovraChartControl& control = space->ChartControl()->Control();
    control.Logger = [](const std::string& s) { kovraGraphsLog(s); };
    try {
        if (ABytes) {
            control.LoadFromStream(*ABytes);
            return space;
        }
    } catch (const EReadError& e) {
        kovraGraphsLog(std::string("Read Graph Error:") + e.what());
    }
    return nullptr;
}

void TKovraGraphPages::AddGraphPage(std::unique_ptr<TZrKovraChartWorkSpace> ASpace,
                                    const std::filesystem::path& AFileName) {
    FThread.check();
    TZrKovraChartControlWidget& widget = *ASpace->ChartControl();
    TZrKovraChartControl& control = widget.Control();
    control.SetIsGraphDirty(false);
    TZrKovraChartWorkSpace* page = ASpace.release();
    wireChart(*page);
    // Its own "Close Graph" closes the page, after the action has run.
    control.OnClosePage = [this, page](void*) { queue([this, page] { closeGraphPage(page); }); };
    control.OnSaveGraph = [this](void*) { queue([this] { FHost.SaveGraph(); }); };
    // Recorded before the page comes to the front, so that ChartSpaceOfPage can already find it
    // when the page change is handled.
    FGraphBinders.push_back({page, AFileName});
    FPages->addTab(page, QString::fromUtf8(AFileName.stem().string()));
    page->SetIsShowSeriesBar(true);
    page->SeriesBar()->UpdateSeriesListBox();
    control.UpdateActions();
    widget.SyncActions();
    FPages->setCurrentWidget(page);
    widget.RepaintChart();
}

// The pointer leads into FGraphBinders and is good only until a graph page is added or closed. The
// work file's graph has no entry and gives null.
const std::filesystem::path* TKovraGraphPages::GraphFileOf(const TZrKovraChartWorkSpace* ASpace) const {
    for (const TUserGraphBinder& b : FGraphBinders)
        if (b.ChartWS == ASpace)
            return &b.FileName;
    return nullptr;
}

void TKovraGraphPages::GraphFileSaved(TZrKovraChartWorkSpace* ASpace, const std::filesystem::path& AFileName) {
    // FrontGraphFile must find the page under its new name after a save to another file.
    for (TUserGraphBinder& b : FGraphBinders)
        if (b.ChartWS == ASpace)
            b.FileName = AFileName;
    FPages->setTabText(FPages->indexOf(ASpace), QString::fromUtf8(AFileName.stem().string()));
    ASpace->ChartControl()->Control().SetIsGraphDirty(false);
}

void TKovraGraphPages::closeGraphPage(const TZrKovraChartWorkSpace* ASpace) {
    // ASpace is only compared here, not followed, so a second close queued for a page already gone
    // ends harmlessly at the test below.
    const auto it = std::find_if(FGraphBinders.begin(), FGraphBinders.end(),
                                 [ASpace](const TUserGraphBinder& b) { return b.ChartWS == ASpace; });
    if (it == FGraphBinders.end())
        return;
    const int index = FPages->indexOf(it->ChartWS);
    // Copied out because erase makes the iterator invalid.
    TZrKovraChartWorkSpace* space = it->ChartWS;
    FGraphBinders.erase(it);
    // The page before the closed one comes to the front.
    FPages->setCurrentIndex(std::max(0, index - 1));
    FPages->removeTab(index);
    // The buttons let go of the closed chart's actions before it is deleted. The delete is needed
    // because removeTab takes the page out without destroying it.
    FBar->Bind(CurrentChartSpace());
    delete space;
}

// --- full-chart mode ----------------------------------------------------------------

void TKovraGraphPages::SetFullChart(bool AValue) {
    FThread.check();
    FIsFullChart = AValue;
    if (AValue)
        FBar->Widget()->hide();
    else
        FBar->Widget()->setVisible(FPages->currentIndex() != 0);
    // Every chart at the full-chart size, without its series bar's room; the
    // pages without their tabs.
    for (int i = 1; i < FPages->count(); ++i)
        if (TZrKovraChartWorkSpace* space = ChartSpaceOfPage(i)) {
            space->IsFullChart = AValue;
            space->SetControlSizeBaseResolution();
            space->CenterChartControl();
        }
    FPages->tabBar()->setVisible(!AValue);
    if (!AValue) {
        const int current = FPages->currentIndex();
        // Setting the index it already has would do nothing; going by way of page 0 makes the tab
        // widget report a page change and show the page anew.
        FPages->setCurrentIndex(0);
        FPages->setCurrentIndex(current);
    }
}

}  // namespace kovra
