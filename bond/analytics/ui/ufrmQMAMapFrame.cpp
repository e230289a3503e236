/*
 * Draws the quote map: a yield curve with a tolerance band, clouds of bond quotes over remaining
 * years, and the price list of a clicked bond. The picker dialog downloads the curve tree and then
 * a curve, whose decoded answer fills the curve grid; QueryDetailData fills the detail grid.
 * Either answer leads to DrawCurve and the cloud rebuilds, which read the grids back and hand
 * points to the diagram. The diagram owns the objects behind the points and is redrawn by Draw.
 * Before Init there is no diagram and the drawing steps return at once. Queries wait for the grid
 * layouts.
 */
#include "bond/analytics/ui/ufrmQMAMapFrame.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/analytics/ui/uZrCBAUiText.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1SizePanel.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/yieldcurve/uZrYCConfig.h"
#include "bond/yieldcurve/uZrYCThreads.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::analytics::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;
using base::ui::TZrF9DataGridColumn;
using base::ui::TZrF9DataGridNode;

// Ties a chart point to its bond so that a click or hint can be traced back to a code. The
// diagram's FObjects owns these; the chart gets bare pointers, so an object must outlive the
// points that refer to it.
struct TQMAPointObject : tzmchart::TChartObject {
    explicit TQMAPointObject(std::string ACode) : Code(std::move(ACode)) {}
    std::string Code;
};

namespace {

// The quote clouds' check boxes by tag.
constexpr int kTagValuation = 0, kTagSell = 1, kTagBuy = 2, kTagPrice = 3, kTagSellAvg = 4, kTagBuyAvg = 5;

}  // namespace

// --- the curve picker -------------------------------------------------------------------

TfrmQMAYCTree::TfrmQMAYCTree(TCBAEnv AEnv, QWidget* AParent) : QDialog(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmQMAYCTree"));
    setWindowTitle(q("请选择一条曲线"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(q("日期"), this));
    dtpTradeDate = new QDateEdit(this);
    dtpTradeDate->setObjectName(QStringLiteral("dtpTradeDate"));
    dtpTradeDate->setCalendarPopup(true);
    dtpTradeDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Yesterday on the servers' clock.
    dtpTradeDate->setDate(CBAServerDate(FEnv, 1));
    top->addWidget(dtpTradeDate);
    top->addStretch();
    layout->addLayout(top);
    tvCurves = new QTreeWidget(this);
    tvCurves->setObjectName(QStringLiteral("tvCurves"));
    tvCurves->setHeaderHidden(true);
    layout->addWidget(tvCurves, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    rbtSubmit = new QPushButton(q("确 定"), this);
    rbtSubmit->setObjectName(QStringLiteral("rbtSubmit"));
    RzBtCancel = new QPushButton(q("取 消"), this);
    RzBtCancel->setObjectName(QStringLiteral("RzBtCancel"));
    bottom->addWidget(rbtSubmit);
    bottom->addWidget(RzBtCancel);
    layout->addLayout(bottom);
    resize(360, 480);
    connect(rbtSubmit, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnSubmitClick(); }); });
    connect(RzBtCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Starts the download of the curve tree. OnDecodeResponse, DefaultCurveId and FilterCurveKinds
// must be set before, because FillTree reads them when the answer comes. Without a thread manager
// the tree stays empty and no message is shown.
void TfrmQMAYCTree::Init() {
    FThread.check();
    const base::TZrB1ThreadEnv& env = FEnv.QMAThreads;
    if (!env.Manager)
        return;
    auto thread = base::TZrB1BaseThread::CreateEx<yieldcurve::TZrYCTreeThd>(true, env);
    thread->TreeVersion = yieldcurve::GetBondCurveSysConfig().YCTreeVersion;
    thread->SetTarget(this);
    // The answer can outlive the dialog: the weak pointer to FAlive expires with it, and a late
    // answer is then dropped before this is touched.
    thread->OnDownloadFinish =
        [this, alive = std::weak_ptr<const int>(FAlive)](const yieldcurve::ArrayOfBondCurveCfgNode& ANodes) {
            if (alive.lock())
                FillTree(ANodes);
        };
    thread->Start();
}

// FNodes runs parallel to FItems, so the index found for a widget item is also the index of its
// data. A null item, as currentItem() gives with nothing current, ends in -1.
int TfrmQMAYCTree::IndexOf(const QTreeWidgetItem* AItem) const {
    for (std::size_t i = 0; i < FNodes.size(); ++i)
        if (FNodes[i] == AItem)
            return static_cast<int>(i);
    return -1;
}

void TfrmQMAYCTree::FillTree(const yieldcurve::ArrayOfBondCurveCfgNode& ANodes) {
    FThread.check();
    tvCurves->clear();
    FNodes.clear();
    FItems = QMAFillCurveTree(ANodes, FilterCurveKinds);
    // A parent must stand before its children in FItems, since its widget item is looked up in
    // FNodes, which holds only the items made so far. Item 2 with Parent 0 hangs under FNodes[0];
    // a Parent below 0 makes a top-level item.
    for (const TQMATreeItem& item : FItems) {
        auto* node =
            item.Parent < 0 ? new QTreeWidgetItem(tvCurves) : new QTreeWidgetItem(FNodes[std::size_t(item.Parent)]);
        node->setText(0, QString::fromStdString(item.NodeName));
        FNodes.push_back(node);
    }
    const std::vector<int> picked = QMADefaultSelection(FItems, DefaultCurveId);
    for (const int i : picked) {
        FNodes[std::size_t(i)]->setSelected(true);
        tvCurves->setCurrentItem(FNodes[std::size_t(i)]);
        tvCurves->scrollToItem(FNodes[std::size_t(i)]);
    }
    // The default curve is fetched without the user opening the dialog. Its id and name are set
    // before the request because the map's DrawCurve reads them when the data arrives. Without a
    // DefaultCurveId the selection only marks the tree.
    if (!picked.empty() && !DefaultCurveId.empty()) {
        CurrentCurveId = FItems[std::size_t(picked.front())].NodeID;
        CurrentCurveName = QMACurveDisplayName(FItems, picked.front());
        isShortYC = QMAIsShortTerm(FItems, picked.front());
        if (OnDecodeResponse)
            RequestHistoryCurve(CurrentCurveId, dtpTradeDate->date());
    }
    // Collapsing comes last: scrollToItem above opens the branches that lead to the picked item.
    if (CollapseAll)
        tvCurves->collapseAll();
    const int current = IndexOf(tvCurves->currentItem());
    FCurveClass = current >= 0 && QMAIsChinaBond(FItems, current) ? TCurveClass::tcChinaBond : TCurveClass::tcNormal;
}

void TfrmQMAYCTree::btnSubmitClick() {
    FThread.check();
    const int i = IndexOf(tvCurves->currentItem());
    // Only a leaf counts as a curve. With nothing current (-1) or a group current, the user is
    // told and the dialog stays open with the former curve unchanged.
    if (i < 0 || FItems[std::size_t(i)].HasChildren) {
        if (auto& box = base::ui::B1UiHooks().MessageBox)
            box(this, "请选择曲线! ", "提示", base::ui::TZrB1BoxKind::Information);
        return;
    }
    CurrentCurveId = FItems[std::size_t(i)].NodeID;
    FCurveClass = QMAIsChinaBond(FItems, i) ? TCurveClass::tcChinaBond : TCurveClass::tcNormal;
    CurrentCurveName = QMACurveDisplayName(FItems, i);
    isShortYC = QMAIsShortTerm(FItems, i);
    if (OnDecodeResponse)
        RequestHistoryCurve(CurrentCurveId, dtpTradeDate->date());
    accept();
}

void TfrmQMAYCTree::RequestHistoryCurve(const std::string& ACurveID, const QDate& ATradeDate) {
    FThread.check();
    const std::string command = QMAHistoryCurveCommand(ACurveID, CBAYmd(ATradeDate));
    base::TZrB1ThreadManager* manager = FEnv.QMAThreads.Manager;
    if (command.empty() || !manager)
        return;
    ++FRequests;
    // A download thread already made for this dialog is offered the new command first; only when
    // there is none, or it declines, is another started. The search uses the same null main frame
    // and the same target that are set on the new thread below, so keep the two in step.
    const std::shared_ptr<base::TZrB1QueryThread> found = manager->FindThread(base::cttData, nullptr, this);
    if (auto* running = dynamic_cast<base::TZrB1DownloadDataThread*>(found.get());
        running && running->TryReload(command))
        return;
    auto thread = base::TZrB1BaseThread::CreateEx<base::TZrB1ModuleDataThread>(true, FEnv.QMAThreads, kQMACurveModule);
    thread->SetMainFrame(nullptr);
    thread->SetTarget(this);
    thread->DataSource = 0;
    thread->SetCommand(command);
    // The QPointer turns null when the dialog is destroyed, and the handler is looked up again at
    // answer time, so a late answer or a removed handler does nothing.
    thread->OnDecode = [dialog = QPointer<TfrmQMAYCTree>(this)](const TStringList& AColumns,
                                                                screener::broker::TPelmoResponse& AResponse) {
        if (dialog && dialog->OnDecodeResponse)
            dialog->OnDecodeResponse(AColumns, AResponse);
    };
    thread->Start();
}

// --- the diagram ------------------------------------------------------------------------

TfrmQMADiagram::TfrmQMADiagram(QWidget* AParent) : QWidget(AParent) {
    setObjectName(QStringLiteral("frmQMADiagram"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FChart = new tzmchart::TZMChart(this);
    FChart->setObjectName(QStringLiteral("Chart"));
    layout->addWidget(FChart);
    FChart->BackColor = 0xFFFFFF;
    FChart->Chart().ShowToolbar = false;
    FChart->Chart().UseTemplate = false;
    FChart->SetLegendVisible(true);
    FChart->AxBottom().DateUnit = tzmchart::TDateUnit::duYear;
    FChart->AxBottom().XLabelByOrder = false;
    FChart->AxBottom().AutoLabel = false;
    FChart->HintSecond = 100;
    FChart->OnPtInSeriesObjectClick = [this](const std::string& ASeries, double x, double y, const std::string& AXLabel,
                                             tzmchart::TClickType, tzmchart::TChartObject* AObject) {
        if (OnShowHint)
            OnShowHint(ASeries, x, y, AXLabel, AObject);
    };
}

// FChart is a child widget; left to Qt it would be deleted by the QWidget base, after the FObjects
// member is already gone.
TfrmQMADiagram::~TfrmQMADiagram() {
    // The chart's points refer to the objects: the chart goes first.
    delete FChart;
}

// dynamic_cast gives null for a null pointer and for an object of another type, so both return an
// empty code, which callers take as no bond.
std::string TfrmQMADiagram::CodeOf(const tzmchart::TChartObject* AObject) {
    const auto* o = dynamic_cast<const TQMAPointObject*>(AObject);
    return o ? o->Code : std::string();
}

// Takes the points from a series but keeps the series with its look. The objects are freed last:
// until the chart's data and OldData are cleared, points may still refer to them. A series without
// objects, such as the curve, has no entry in FObjects and the erase does nothing.
void TfrmQMADiagram::Empty(const std::string& AName) {
    FChart->DeleteSeriesData(AName);
    // The chart lays a drawn series out again from its last points: those go too.
    if (tzmchart::TZrSeries* series = base::ui::FindChartSeries(*FChart, AName))
        series->OldData.clear();
    FObjects.erase(AName);
}

void TfrmQMADiagram::CreateYCSeries() {
    if (base::ui::FindChartSeries(*FChart, kQMACurveSeries))
        return;
    using namespace tzmchart;
    FChart->AddSeries(kQMACurveSeries, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssSpLine, 0x0000FF,
                      0x0000FF, false);
    TZrSeries& s = *FChart->AllSe().Series.back();
    s.LineWidth = 1;
    s.PointRadio = 2;
}

// Replaces the curve's points. The year bounds go in and out by reference, and DrawCurve takes
// them as the curve's span when AIsInit is set.
void TfrmQMADiagram::AddYCCurveData(const std::vector<std::pair<double, double>>& AYearRates,
                                    const std::string& AYCSeriesText, bool AIsInit, double& ABeginValue,
                                    double& AEndValue) {
    CreateYCSeries();
    tzmchart::TZrSeries* curve = base::ui::FindChartSeries(*FChart, kQMACurveSeries);
    curve->Text = AYCSeriesText;
    Empty(kQMACurveSeries);
    const std::vector<double> keys = yieldcurve::GetBondCurveSysConfig().BondCurveKeyYears;
    for (const TQMAPoint& p : QMACurvePoints(AYearRates, keys, AIsInit, ABeginValue, AEndValue)) {
        FChart->AddSeriesData(kQMACurveSeries, p.X, p.Y, p.Label, false);
        // The label flag is set afterwards on the point just appended, the last in Data.
        if (p.ShowLabel && !curve->Data.empty())
            curve->Data.back().ShowLabel = true;
    }
}

// Draws the upper and lower line of the band. It starts from the points the chart holds for the
// curve, not from the grid, so the curve has to be up to date first. Both lines are emptied
// before, and stay empty when there is no curve series.
void TfrmQMADiagram::AddBPData(double ABP) {
    using namespace tzmchart;
    for (const char* name : {kQMABandUp, kQMABandDown}) {
        if (!base::ui::FindChartSeries(*FChart, name)) {
            FChart->AddSeries(name, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssSpLine, 0xFF0000,
                              0xFF0000, false);
            TZrSeries& s = *FChart->AllSe().Series.back();
            s.LineWidth = 1;
            s.ShowLegend = false;
        }
        Empty(name);
    }
    const TZrSeries* curve = base::ui::FindChartSeries(*FChart, kQMACurveSeries);
    if (!curve)
        return;
    std::vector<TQMAPoint> points;
    for (const TData& d : curve->Data)
        points.push_back({d.x, d.y, d.Mark, false});
    const TQMABand band = QMABandPoints(points, ABP);
    // Up and Down are walked with one index, so both must have the same length.
    for (std::size_t i = 0; i < band.Up.size(); ++i) {
        FChart->AddSeriesData(kQMABandUp, band.Up[i].X, band.Up[i].Y, band.Up[i].Label, false);
        FChart->AddSeriesData(kQMABandDown, band.Down[i].X, band.Down[i].Y, band.Down[i].Label, false);
    }
}

void TfrmQMADiagram::DeleteBPSeries() {
    for (const char* name : {kQMABandUp, kQMABandDown})
        if (base::ui::FindChartSeries(*FChart, name))
            Empty(name);
}

// Prepares a cloud for refilling: made with its theme on first use, emptied on every call. A
// second call with another AThemeIndex does not change the look.
void TfrmQMADiagram::CreateScatterSeries(const std::string& AName, int AThemeIndex) {
    using namespace tzmchart;
    if (!base::ui::FindChartSeries(*FChart, AName)) {
        const TQMATheme theme = QMAScatterTheme(AThemeIndex);
        FChart->AddSeries(AName, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssDisPoint, theme.Color,
                          theme.Color, false);
        TZrSeries& s = *FChart->AllSe().Series.back();
        s.PointStyle = theme.PointStyle;
        s.PointRadio = 3;
        s.ShowLegend = false;
        FChart->AllSe().SetPointStyleBMP(FChart->AllSe().Count() - 1, PointSymbols());
    }
    Empty(AName);
}

// The object is stored before the chart gets its address. The vector holds unique_ptrs, so when it
// grows only the pointers move and the addresses given to the chart stay valid.
void TfrmQMADiagram::AddScatterSeriesData(const std::string& AName, double X, double Y, const std::string& ACode) {
    auto& objects = FObjects[AName];
    objects.push_back(std::make_unique<TQMAPointObject>(ACode));
    FChart->AddSeriesDataObject(AName, X, Y, QMAXLabel(X), false, objects.back().get());
}

void TfrmQMADiagram::DeleteScatterSeriesByName(const std::string& AName) {
    if (base::ui::FindChartSeries(*FChart, AName))
        Empty(AName);
}

// Does not empty an existing series, unlike CreateScatterSeries; PricePointClicked therefore calls
// DeleteAPointSeries right after it.
void TfrmQMADiagram::CreateAPointSeries() {
    using namespace tzmchart;
    if (base::ui::FindChartSeries(*FChart, kQMAPointSeries))
        return;
    FChart->AddSeries(kQMAPointSeries, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssDisPoint, 0x0000FF,
                      0x0000FF, false);
    TZrSeries& s = *FChart->AllSe().Series.back();
    s.PointStyle = 4;
    s.PointRadio = 4;
    s.ShowLegend = false;
    FChart->AllSe().SetPointStyleBMP(FChart->AllSe().Count() - 1, PointSymbols());
}

void TfrmQMADiagram::AddAPointSeriesData(double X, double Y) {
    FChart->AddSeriesData(kQMAPointSeries, X, Y, QMAXLabel(X), false);
}

void TfrmQMADiagram::DeleteAPointSeries() {
    if (base::ui::FindChartSeries(*FChart, kQMAPointSeries))
        Empty(kQMAPointSeries);
}

// Updates are off while the chart draws itself, so no half-finished state is painted; turning them
// on again makes Qt repaint.
void TfrmQMADiagram::DrawChart() {
    setUpdatesEnabled(false);
    FChart->Draw();
    setUpdatesEnabled(true);
}

// --- the base frame ---------------------------------------------------------------------

TfrmQMABaseFrame::TfrmQMABaseFrame(TCBAEnv AEnv, QWidget* AParent) : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    ModuleName = kQMAModule.DataModuleName;
}

void TfrmQMABaseFrame::LoadGridConfig(TZrB1GridView& AGrid, std::function<void()> AOnTerminate) {
    LoadB1GridConfig(FEnv.QMAThreads, kQMAModule, AGrid, std::move(AOnTerminate));
}

// An empty ReportName means that the grid's layout has not come. The request and its AOnTerminate
// are then dropped, not queued: a caller that still wants the data must ask again from the
// layout's callback, as the map does with QueryDetails.
void TfrmQMABaseFrame::QueryGridData(TZrB1GridView& AGrid, std::function<void()> AOnTerminate) {
    if (AGrid.b1Grid().ReportName.empty())
        return;
    QueryB1Grid(FEnv.QMAThreads, kQMAModule, AGrid, std::move(AOnTerminate));
}

// The base call changes and clamps the value first, so the handler reads the new one. setValue
// does not come through here, so SetRange can write values without calling the handler again.
void TQMASpinEdit::stepBy(int ASteps) {
    QSpinBox::stepBy(ASteps);
    if (OnButtonClick)
        core::Guarded(this, [&] { OnButtonClick(ASteps > 0 ? TSpinButtonType::sbUp : TSpinButtonType::sbDown); });
}

// --- the map frame ----------------------------------------------------------------------

TfrmQMAMapFrame::TfrmQMAMapFrame(TCBAEnv AEnv, QWidget* AParent) : TfrmQMABaseFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmQMAMapFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pgeMain = new QTabWidget(this);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    layout->addWidget(pgeMain);
    auto* tsChart = new QWidget(pgeMain);
    tsChart->setObjectName(QStringLiteral("tsChart"));
    auto* chartLayout = new QHBoxLayout(tsChart);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->setSpacing(0);
    pnlChart = new QWidget(tsChart);
    pnlChart->setObjectName(QStringLiteral("pnlChart"));
    (new QVBoxLayout(pnlChart))->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(pnlChart, 1);
    pnlParam = new base::ui::TZrB1SizePanel(base::ui::TZrB1SizePanel::Edge::Right, tsChart);
    pnlParam->setObjectName(QStringLiteral("pnlParam"));
    pnlParam->SetPanelSize(260);
    chartLayout->addWidget(pnlParam);
    auto* params = new QVBoxLayout(pnlParam->Content());
    params->setContentsMargins(4, 4, 4, 4);
    auto* yc = new QHBoxLayout;
    edtYCName = new QLineEdit(pnlParam->Content());
    edtYCName->setObjectName(QStringLiteral("edtYCName"));
    btnSelectYC = new QPushButton(q("..."), pnlParam->Content());
    btnSelectYC->setObjectName(QStringLiteral("btnSelectYC"));
    btnSelectYC->setFixedWidth(28);
    yc->addWidget(edtYCName, 1);
    yc->addWidget(btnSelectYC);
    params->addLayout(yc);
    params->addWidget(new QLabel(q("显示年限："), pnlParam->Content()));
    auto* years = new QHBoxLayout;
    // The event filter brings Return and focus changes of the box to eventFilter, since typed
    // numbers do not go through stepBy.
    const auto spin = [&](const char* AName, int AMax, int AValue) {
        auto* s = new TQMASpinEdit(pnlParam->Content());
        s->setObjectName(QString::fromUtf8(AName));
        s->setRange(0, AMax);
        s->setValue(AValue);
        s->installEventFilter(this);
        return s;
    };
    edtBegin = spin("edtBegin", 30, 0);
    edtEnd = spin("edtEnd", 30, 30);
    years->addWidget(new QLabel(q("从"), pnlParam->Content()));
    years->addWidget(edtBegin);
    years->addWidget(new QLabel(q("年 到"), pnlParam->Content()));
    years->addWidget(edtEnd);
    years->addWidget(new QLabel(q("年"), pnlParam->Content()));
    params->addLayout(years);
    auto* band = new QHBoxLayout;
    chkBP = new QCheckBox(q("价格合理范围：距利率曲线"), pnlParam->Content());
    chkBP->setObjectName(QStringLiteral("chkBP"));
    chkBP->setChecked(true);
    edtBP = spin("edtBP", 1000, 10);
    band->addWidget(chkBP);
    band->addWidget(edtBP);
    band->addWidget(new QLabel(q("BP"), pnlParam->Content()));
    params->addLayout(band);
    // The tag is the link to the drawing: QuoteCloud and ValueCloud use it as the index into
    // kQMASeriesNames and as the theme of the series, so two boxes must not share one.
    const auto box = [&](const char* AName, const char* AMark, const char* ACaption, int ATag, bool AChecked) {
        auto* row = new QHBoxLayout;
        auto* c = new QCheckBox(q(AMark), pnlParam->Content());
        c->setObjectName(QString::fromUtf8(AName));
        c->setProperty("tag", ATag);
        c->setChecked(AChecked);
        row->addWidget(c);
        auto* label = new QLabel(q(ACaption), pnlParam->Content());
        row->addWidget(label, 1);
        params->addLayout(row);
        return std::pair{c, label};
    };
    chkBuy = box("chkBuy", "▲", "买入报价", kTagBuy, true).first;
    chkSell = box("chkSell", "◆", "卖出报价", kTagSell, true).first;
    chkBuyAvg = box("chkBuyAvg", "∣", "平均买入报价", kTagBuyAvg, false).first;
    chkSellAvg = box("chkSellAvg", "■", "平均卖出报价", kTagSellAvg, false).first;
    chkPrice = box("chkPrice", "●", "成交价", kTagPrice, false).first;
    std::tie(chkEvaluation, lbl3) = box("chkEvaluation", "×", "中债估值", kTagValuation, false);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    chkEvaluation->hide();
    lbl3->hide();
    lblZelmCode = new QLabel(q("债券代码[债券简称]"), pnlParam->Content());
    lblZelmCode->setObjectName(QStringLiteral("lblZelmCode"));
    params->addWidget(lblZelmCode);
    pnlPriceGrid = new QWidget(pnlParam->Content());
    pnlPriceGrid->setObjectName(QStringLiteral("pnlPriceGrid"));
    (new QVBoxLayout(pnlPriceGrid))->setContentsMargins(0, 0, 0, 0);
    params->addWidget(pnlPriceGrid, 1);
    // Not in a layout: the button floats over the chart area, and Init raises it again after
    // adding the chart, which would otherwise cover it.
    btnZoomInOut = new QPushButton(q("⇔"), pnlChart);
    btnZoomInOut->setObjectName(QStringLiteral("btnZoomInOut"));
    btnZoomInOut->setToolTip(q("切换窗口模式"));
    btnZoomInOut->setFixedSize(22, 22);
    pgeMain->addTab(tsChart, q("图形"));
    auto* tsData = new QWidget(pgeMain);
    tsData->setObjectName(QStringLiteral("tsData"));
    (new QVBoxLayout(tsData))->setContentsMargins(0, 0, 0, 0);
    pgeMain->addTab(tsData, q("明细数据"));
    auto* tsYC = new QWidget(pgeMain);
    tsYC->setObjectName(QStringLiteral("tsYCDataGrid"));
    auto* ycLayout = new QVBoxLayout(tsYC);
    ycLayout->setContentsMargins(0, 0, 0, 0);
    pnlYC = new QWidget(tsYC);
    pnlYC->setObjectName(QStringLiteral("pnlYC"));
    (new QHBoxLayout(pnlYC))->setContentsMargins(4, 2, 4, 2);
    chkOnlyKeyYear = new QCheckBox(q("只显示关键年限"), pnlYC);
    chkOnlyKeyYear->setObjectName(QStringLiteral("chkOnlyKeyYear"));
    chkOnlyKeyYear->setChecked(true);
    pnlYC->layout()->addWidget(chkOnlyKeyYear);
    pnlYC->hide();
    ycLayout->addWidget(pnlYC);
    pgeMain->addTab(tsYC, q("收益率曲线明细数据"));
    pgeMain->setCurrentIndex(0);

    // The grids, each with its configuration on the way.
    FDetailGrid = base::ui::AddB1GridView(tsData, "FDetailGrid", "QMADetailPrice2");
    // FQuery is read when the command is built, so a request held back by a missing layout goes
    // out with the latest values.
    FDetailGrid->b1Grid().OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
        ACommand += QMADetailParams(FQuery);
    };
    LoadGridConfig(*FDetailGrid, [this] {
        FDetailGridLoaded = true;
        QueryDetails();
    });
    FPriceGrid = base::ui::AddB1GridView(pnlPriceGrid, "FPriceGrid", "QMAPrice");
    FPriceGrid->b1Grid().OnNodeDataClick = [this](widgets::TZrF9DataGrid*, TZrF9DataGridColumn*,
                                                  TZrF9DataGridNode* ANode) { PricePointClicked(ANode); };
    // No callback: this grid's rows are not queried but filled by PointClicked.
    LoadGridConfig(*FPriceGrid, nullptr);
    FYCDataGrid = base::ui::AddB1GridView(tsYC, "FYCDataGrid", "QMAYCGrid");
    LoadGridConfig(*FYCDataGrid, [this] { CurveGridLoaded(); });

    edtBegin->OnButtonClick = [this](TSpinButtonType AButton) { BeginButton(AButton); };
    edtEnd->OnButtonClick = [this](TSpinButtonType AButton) { EndButton(AButton); };
    edtBP->OnButtonClick = [this](TSpinButtonType) {
        if (chkBP->isChecked()) {
            RedrawBand();
            Draw();
        }
    };
    connect(chkBP, &QCheckBox::clicked, this, [this] {
        core::Guarded(this, [this] {
            RedrawBand();
            Draw();
        });
    });
    // The buy and sell clouds come from the detail grid; the four boxes after them get their
    // points through FOnGetData. So each group rebuilds only its own clouds.
    for (QCheckBox* c : {chkBuy, chkSell})
        connect(c, &QCheckBox::clicked, this, [this] {
            core::Guarded(this, [this] {
                RebuildQuoteClouds();
                Draw();
            });
        });
    for (QCheckBox* c : {chkBuyAvg, chkSellAvg, chkPrice, chkEvaluation})
        connect(c, &QCheckBox::clicked, this, [this] {
            core::Guarded(this, [this] {
                RebuildValueClouds();
                Draw();
            });
        });
    connect(chkOnlyKeyYear, &QCheckBox::clicked, this,
            [this] { core::Guarded(this, [this] { ApplyKeyYearFilter(); }); });
    connect(btnSelectYC, &QPushButton::clicked, this, [this] {
        core::Guarded(this, [this] {
            if (TfrmQMAYCTree* picker = FrmYCTree())
                core::ui::ExecWatched(picker, true);
        });
    });
    connect(btnZoomInOut, &QPushButton::clicked, this, [this] {
        core::Guarded(this, [this] {
            if (FOnChartChange)
                FOnChartChange(this);
        });
    });
    // The handler gets the panel here but the frame from btnZoomInOut, so it can tell the two
    // apart by the sender.
    pnlParam->OnHotSpotClick = [this](base::ui::TZrB1SizePanel& APanel) {
        if (FOnChartChange)
            FOnChartChange(&APanel);
    };
}

// The picker's OnDecodeResponse holds this, and as a child it would be deleted only by the QWidget
// base, after this class's members are gone. Deleting it here ends it while they still exist. The
// QPointer is null when the picker was never made or is gone already, which delete ignores.
TfrmQMAMapFrame::~TfrmQMAMapFrame() { delete FFrmYCTree.data(); }

// Makes the chart once; later calls return. Until then FChart is null and nothing is drawn, while
// queries may already run and fill the grids.
void TfrmQMAMapFrame::Init() {
    FThread.check();
    if (FChart)
        return;
    FChart = new TfrmQMADiagram(pnlChart);
    pnlChart->layout()->addWidget(FChart);
    FChart->OnShowHint = [this](const std::string& ASeries, double, double, const std::string& AXLabel,
                                tzmchart::TChartObject* AObject) { PointClicked(ASeries, AXLabel, AObject); };
    FChart->Chart()->OnPtInSeriesHint = [this](const std::string& ASeries, double, double y, const std::string& AXLabel,
                                               int AX, int AY, tzmchart::TChartObject* AObject) {
        const std::string hint = HintOf(ASeries, AXLabel, y, AObject);
        if (!hint.empty())
            FChart->Chart()->ShowHint(hint, AX, AY);
    };
    btnZoomInOut->raise();
    lbl3->show();
    chkEvaluation->show();
    pnlYC->show();
}

// Made on first use, by CurveGridLoaded or the select button, whichever comes first, and then
// kept, so the chosen curve survives between openings.
TfrmQMAYCTree* TfrmQMAMapFrame::FrmYCTree() {
    if (!FFrmYCTree) {
        FFrmYCTree = new TfrmQMAYCTree(Env(), this);
        FFrmYCTree->setWindowFlag(Qt::Dialog);
        FFrmYCTree->DefaultCurveId = kQMADefaultCurveId;
        FFrmYCTree->dtpTradeDate->installEventFilter(this);
        FFrmYCTree->OnDecodeResponse = [this](const TStringList& AColumns,
                                              screener::broker::TPelmoResponse& AResponse) {
            CurveDataDecoded(AColumns, AResponse);
        };
        FFrmYCTree->FilterCurveKinds = kQMAMapCurveFilter;
        FFrmYCTree->Init();
    }
    return FFrmYCTree;
}

void TfrmQMAMapFrame::SetOnNodeDataDblClick(std::function<void(const std::string& ACode)> AValue) {
    FDetailGrid->b1Grid().OnNodeDataDblClick =
        [this, handler = std::move(AValue)](widgets::TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode* ANode) {
            const std::string code = FDetailGrid->b1Grid().GetZelmCode(ANode);
            if (handler && !code.empty())
                handler(code);
        };
}

// Making the picker also starts the download that leads to the default curve, so it is done here
// only once the curve grid has the layout to decode it into.
void TfrmQMAMapFrame::CurveGridLoaded() {
    FrmYCTree();
    FCurveGridLoaded = true;
    QueryDetails();
}

// Called from QueryDetailData and from both layout callbacks; whichever completes the set sends
// the request. A call that comes too early is not lost, because FQuery keeps it: a query set
// before both layouts goes out once, with the second layout. A Date of 0 means nothing was asked
// yet.
void TfrmQMAMapFrame::QueryDetails() {
    // Both layouts first: the details' command and the curve they are drawn on.
    if (FQuery.Date && FCurveGridLoaded && FDetailGridLoaded)
        QueryGridData(*FDetailGrid, [this] { DetailDataLoaded(); });
}

void TfrmQMAMapFrame::QueryDetailData(const QDate& ADate, bool AIsZelmcodeList, const std::string& APriceType,
                                      const std::string& AQuoteCom, const std::string& ABondType) {
    FThread.check();
    FQuery.Date = CBAYmd(ADate);
    FQuery.IsZelmcodeList = AIsZelmcodeList;
    FQuery.PriceType = APriceType;
    FQuery.QuoteCompanys = AQuoteCom;
    FQuery.BondType = ABondType;
    QueryDetails();
}

// The codes are kept even with no value box ticked, because ticking one later rebuilds from
// FQuery.Codes without a new query.
void TfrmQMAMapFrame::QueryMainGridData(const std::vector<std::string>& AList) {
    FQuery.Codes = AList;
    if (chkBuyAvg->isChecked() || chkSellAvg->isChecked() || chkPrice->isChecked() || chkEvaluation->isChecked()) {
        RebuildValueClouds();
        Draw();
    }
}

// Reads every row, hidden ones as well with Visible false, so that an index into the result is
// also the row's index in the grid. A missing column gives empty text or 0 instead of an error.
std::vector<TQMADetailQuote> TfrmQMAMapFrame::DetailRows() const {
    TZrB1Grid& grid = FDetailGrid->b1Grid();
    std::vector<TQMADetailQuote> rows;
    const auto column = [&](const char* AName) { return grid.GetColumn(AName); };
    const TZrF9DataGridColumn *code = column("code"), *name = column("name"), *remain = column("remainYear"),
                              *buyCompany = column("buyCompany"), *sellCompany = column("sellCopmany"),
                              *buyNet = column("buyNet"), *sellNet = column("sellNet"), *buyYield = column("buyYield"),
                              *sellYield = column("sellYield");
    const auto text = [&](const TZrF9DataGridColumn* AColumn, const TZrF9DataGridNode* ANode) {
        return AColumn ? grid.GetCellDisplayStr(AColumn, ANode) : std::string();
    };
    const auto number = [&](const TZrF9DataGridColumn* AColumn, const TZrF9DataGridNode* ANode) {
        return AColumn ? grid.GetCellAsFloat(AColumn, ANode) : 0.0;
    };
    rows.reserve(std::size_t(grid.Nodes().Count()));
    for (int i = 0; i < grid.Nodes().Count(); ++i) {
        const TZrF9DataGridNode* n = grid.Nodes().GetNode(i);
        rows.push_back({grid.GetZelmCode(n).empty() ? text(code, n) : grid.GetZelmCode(n), text(name, n),
                        text(buyCompany, n), text(sellCompany, n), text(buyNet, n), text(sellNet, n), text(buyYield, n),
                        text(sellYield, n), number(remain, n), number(buyYield, n), number(sellYield, n),
                        n->Visible()});
    }
    return rows;
}

void TfrmQMAMapFrame::DetailDataLoaded() {
    TZrB1Grid& grid = FDetailGrid->b1Grid();
    std::vector<double> remains;
    if (const TZrF9DataGridColumn* remain = grid.GetColumn("RemainYear"))
        for (int i = 0; i < grid.Nodes().Count(); ++i)
            remains.push_back(grid.GetCellAsFloat(remain, grid.Nodes().GetNode(i)));
    FMaxRemainYear = QMAMaxRemainYear(remains);
    // The curve may have come first or come later: the range covers both.
    TQMAYearRange r = Range();
    QMACoverYears(r, FCurveYears, FMaxRemainYear);
    SetRange(r);
    DrawCurve(false);
    // DrawCurve returns early while no curve is chosen, so the clouds are rebuilt here once more:
    // quotes must appear even without a curve.
    RebuildQuoteClouds();
    if (chkBuy->isChecked() || chkSell->isChecked())
        Draw();
    // With no quotes left, the listed prices would belong to a bond of the former query.
    if (grid.Nodes().Count() == 0) {
        FPriceGrid->b1Grid().Nodes().Clear();
        FPriceGrid->refresh();
    }
}

void TfrmQMAMapFrame::CurveDataDecoded(const TStringList& AColumns, screener::broker::TPelmoResponse& AResponse) {
    const screener::broker::TPelmoReport* report = AResponse.Report.get();
    if (report && report->RecCount() > 0) {
        FYCDataGrid->b1Grid().DecodeResponse(AColumns, AResponse);
        FYCDataGrid->refresh();
        // A new curve may move the year range, hence true; redraws of the same curve pass false
        // and keep the user's range.
        DrawCurve(true);
        ApplyKeyYearFilter();
        return;
    }
    if (auto& box = base::ui::B1UiHooks().MessageBox)
        box(this, "没有找到对应的曲线数据!", "提示", base::ui::TZrB1BoxKind::Information);
}

TQMAYearRange TfrmQMAMapFrame::Range() const {
    return {edtBegin->value(),   edtEnd->value(),   edtBegin->minimum(),
            edtBegin->maximum(), edtEnd->minimum(), edtEnd->maximum()};
}

// Writes the limits before the values, because a QSpinBox clamps setValue to its current limits.
// The upper limits are raised where needed: with EndMax 30 and End 35 the end box gets the limit
// 35, so the value is not cut back to 30. Signals are blocked so that no listener sees the range
// half changed.
void TfrmQMAMapFrame::SetRange(const TQMAYearRange& r) {
    const QSignalBlocker quietBegin(edtBegin), quietEnd(edtEnd);
    edtBegin->setRange(r.BeginMin, std::max(r.BeginMax, r.BeginMin));
    edtEnd->setRange(r.EndMin, std::max({r.EndMax, r.EndMin, r.End}));
    edtBegin->setValue(r.Begin);
    edtEnd->setValue(r.End);
}

std::vector<double> TfrmQMAMapFrame::KeyYears() const { return yieldcurve::GetBondCurveSysConfig().BondCurveKeyYears; }

// The full redraw: curve, band, then the clouds. With AIsInit the range is widened to take in the
// curve's own span and the longest remaining life, and is written to the year boxes; without it
// the boxes are only read. Nothing happens without a chart or a chosen curve.
void TfrmQMAMapFrame::DrawCurve(bool AIsInit) {
    if (!FChart || !FFrmYCTree || FFrmYCTree->CurrentCurveId.empty())
        return;
    TZrB1Grid& grid = FYCDataGrid->b1Grid();
    double begin = edtBegin->value(), end = edtEnd->value();
    TZrF9DataGridNode* first = FirstShownRow(grid);
    if (first) {
        const TZrF9DataGridColumn* date = grid.GetColumn("date");
        const std::string text =
            FFrmYCTree->CurrentCurveName + "[" + (date ? grid.GetCellDisplayStr(date, first) : std::string()) + "]";
        edtYCName->setText(QString::fromStdString(FFrmYCTree->CurrentCurveName));
        if (grid.Bands().Count() > 0)
            grid.Bands().GetBand(0)->Caption = text;
        const TZrF9DataGridColumn* year = grid.GetColumn("year");
        const TZrF9DataGridColumn* rate = grid.GetColumn("rate");
        // Hidden rows go into the curve too, so the key-year filter thins out the table but not
        // the drawing.
        std::vector<std::pair<double, double>> points;
        if (year && rate)
            for (int i = 0; i < grid.Nodes().Count(); ++i)
                points.emplace_back(grid.GetCellAsFloat(year, grid.Nodes().GetNode(i)),
                                    grid.GetCellAsFloat(rate, grid.Nodes().GetNode(i)));
        FChart->AddYCCurveData(points, text, AIsInit, begin, end);
    }
    if (AIsInit && first) {
        // The span is kept as well as applied, because DetailDataLoaded needs it again when quotes
        // with other remaining lives come later.
        FCurveYears = std::pair(begin, end);
        TQMAYearRange r = Range();
        QMACoverYears(r, FCurveYears, FMaxRemainYear);
        SetRange(r);
    }
    // Band and clouds come after the curve and SetRange: the band is made from the drawn curve
    // points, and the clouds are cut to the year boxes.
    RedrawBand();
    RebuildValueClouds();
    RebuildQuoteClouds();
    Draw();
}

void TfrmQMAMapFrame::RedrawBand() {
    if (!FChart || !FFrmYCTree || FFrmYCTree->CurrentCurveId.empty())
        return;
    try {
        // One BP is a hundredth of a percentage point, so 10 in the box becomes 0.1. At 0 the band
        // would lie on the curve, and it is removed instead.
        const double bp = edtBP->value() / 100.0;
        if (chkBP->isChecked() && bp > 0)
            FChart->AddBPData(bp);
        else
            FChart->DeleteBPSeries();
    } catch (const std::exception& e) {
        if (const std::shared_ptr<base::TZrB1Log> log = base::B1ModuleLog(kQMAModule))
            log->SendDebugMessage(std::string("TfrmQMAMapFrame.BPChange异常") + e.what(), "QMA", true);
    }
}

// Rebuilds one cloud from the detail grid. An unticked box or a missing column empties the cloud
// rather than leaving old points.
void TfrmQMAMapFrame::QuoteCloud(QCheckBox* ABox, bool ABuy) {
    if (!FChart)
        return;
    const int tag = ABox->property("tag").toInt();
    const std::string series = kQMASeriesNames[tag];
    TZrB1Grid& grid = FDetailGrid->b1Grid();
    if (!ABox->isChecked() || !grid.GetColumn("code") || !grid.GetColumn("remainYear") ||
        !grid.GetColumn(ABuy ? "buyYield" : "sellYield")) {
        FChart->DeleteScatterSeriesByName(series);
        return;
    }
    FChart->CreateScatterSeries(series, tag);
    const std::vector<TQMADetailQuote> rows = DetailRows();
    const std::vector<int> kept = QMAQuoteCloud(rows, ABuy, edtBegin->value(), edtEnd->value());
    for (const int i : kept) {
        const TQMADetailQuote& r = rows[std::size_t(i)];
        FChart->AddScatterSeriesData(series, r.RemainYear, ABuy ? r.BuyYieldValue : r.SellYieldValue, r.Code);
    }
    // The first shown row's prices while none are listed.
    if (FPriceGrid->b1Grid().Nodes().Count() == 0)
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Visible) {
                // The price list is filled only if the first shown row made it into the cloud.
                // With row 0 hidden and row 1 shown, kept {1, 4} fills it and kept {4} does not.
                // PointClicked gets no object and finds that row itself; the series name only has
                // to differ from kQMAPointSeries.
                if (!kept.empty() && kept.front() == int(i))
                    PointClicked(kQMASeriesNames[kTagSell], QMAXLabel(rows[i].RemainYear), nullptr);
                break;
            }
}

void TfrmQMAMapFrame::RebuildQuoteClouds() {
    QuoteCloud(chkBuy, true);
    QuoteCloud(chkSell, false);
}

// Asks FOnGetData for each code of the query; a false answer, or a point QMAPointPasses rejects
// for the chosen years, leaves the code out. Without a handler the cloud is emptied.
void TfrmQMAMapFrame::ValueCloud(QCheckBox* ABox, TZrQMADataType AType) {
    if (!FChart)
        return;
    const int tag = ABox->property("tag").toInt();
    const std::string series = kQMASeriesNames[tag];
    if (!ABox->isChecked() || !FOnGetData) {
        FChart->DeleteScatterSeriesByName(series);
        return;
    }
    FChart->CreateScatterSeries(series, tag);
    for (const std::string& code : FQuery.Codes) {
        double x = 0, y = 0;
        if (FOnGetData(this, code, AType, x, y) && QMAPointPasses(x, y, edtBegin->value(), edtEnd->value()))
            FChart->AddScatterSeriesData(series, x, y, code);
    }
}

void TfrmQMAMapFrame::RebuildValueClouds() {
    ValueCloud(chkBuyAvg, TZrQMADataType::qdtAvgBuy);
    ValueCloud(chkSellAvg, TZrQMADataType::qdtAvgDSell);
    ValueCloud(chkPrice, TZrQMADataType::qdtPrice);
    ValueCloud(chkEvaluation, TZrQMADataType::qdtEvaluation);
}

// The marked price point belongs to the former picture, so it is dropped unless the caller has
// just placed it.
void TfrmQMAMapFrame::Draw(bool AKeepPoint) {
    if (!FChart)
        return;
    if (!AKeepPoint)
        FChart->DeleteAPointSeries();
    FChart->DrawChart();
}

// Lists the prices of the clicked bond. A click on the marked point itself is ignored. An object
// without a code stops the method, while no object at all means the first shown detail row.
void TfrmQMAMapFrame::PointClicked(const std::string& ASeriesName, const std::string& AXLabel,
                                   tzmchart::TChartObject* AObject) {
    if (ASeriesName == kQMAPointSeries)
        return;
    std::string code = TfrmQMADiagram::CodeOf(AObject);
    std::vector<TQMADetailQuote> rows = DetailRows();
    // Without an object: the first shown detail row.
    if (code.empty() && !AObject)
        for (const TQMADetailQuote& r : rows)
            if (r.Visible) {
                code = r.Code;
                break;
            }
    TZrB1Grid& detail = FDetailGrid->b1Grid();
    for (const char* c : {"code", "name", "buyCompany", "sellCopmany", "buyNet", "sellNet", "buyYield", "sellYield"})
        if (!detail.GetColumn(c))
            return;
    if (code.empty())
        return;
    TZrB1Grid& prices = FPriceGrid->b1Grid();
    prices.LockUpdate();
    prices.Nodes().Clear();
    lblZelmCode->clear();
    const TQMAPriceList list = QMAPriceRows(rows, code, AXLabel);
    // A bond's code and name as the service gave them.
    core::ui::SetOutsideText(lblZelmCode, list.Label);
    for (const auto& row : list.Rows) {
        TZrF9DataGridNode* node = prices.Nodes().AddNode();
        // Column 0 is left alone and the five values go to columns 1 to 5, so at least 6 columns
        // are needed; with fewer, the rows are added without values.
        if (prices.Columns().ColumnCount() >= 6)
            for (int c = 0; c < 5; ++c)
                node->SetValue(prices.Columns().GetColumn(c + 1)->Tag(), row[std::size_t(c)]);
    }
    prices.UnlockUpdate();
    FPriceGrid->refresh();
    Draw();
}

void TfrmQMAMapFrame::PricePointClicked(TZrF9DataGridNode* ARow) {
    if (!FChart || !ARow)
        return;
    FChart->CreateAPointSeries();
    FChart->DeleteAPointSeries();
    TZrB1Grid& prices = FPriceGrid->b1Grid();
    const TZrF9DataGridColumn* ry = prices.GetColumn("RY");
    const TZrF9DataGridColumn* rate = prices.GetColumn("Rate");
    if (!ry || !rate)
        return;
    const double x = prices.GetCellAsFloat(ry, ARow), y = prices.GetCellAsFloat(rate, ARow);
    if (QMAPointPasses(x, y, edtBegin->value(), edtEnd->value())) {
        FChart->AddAPointSeriesData(x, y);
        // Passing true matters: a plain Draw would remove the point just added.
        Draw(true);
    }
}

// A point without a bond gives an empty string, and the handler set in Init then shows no hint.
// For the others the security's name is looked up each time.
std::string TfrmQMAMapFrame::HintOf(const std::string&, const std::string& AXLabel, double AY,
                                    tzmchart::TChartObject* AObject) const {
    const std::string code = TfrmQMADiagram::CodeOf(AObject);
    if (code.empty())
        return {};
    return QMAPointHint(code, base::GetSecurityName(Env().Context, code), AXLabel, AY);
}

void TfrmQMAMapFrame::ApplyKeyYearFilter() {
    TZrB1Grid& grid = FYCDataGrid->b1Grid();
    const TZrF9DataGridColumn* year = grid.GetColumn("year");
    if (!year)
        return;
    std::vector<double> years;
    for (int i = 0; i < grid.Nodes().Count(); ++i)
        years.push_back(grid.GetCellAsFloat(year, grid.Nodes().GetNode(i)));
    // f.Visible must have one entry for each row, in grid order, which is why years was gathered
    // without skipping any.
    const TQMAKeyYearFilter f = QMAKeyYearFilter(years, KeyYears(), chkOnlyKeyYear->isChecked());
    grid.LockUpdate();
    for (int i = 0; i < grid.Nodes().Count(); ++i)
        grid.Nodes().GetNode(i)->SetVisible(f.Visible[std::size_t(i)]);
    grid.UnlockUpdate();
    FYCDataGrid->refresh();
    if (!f.LogLines.empty())
        if (const std::shared_ptr<base::TZrB1Log> log = base::B1ModuleLog(kQMAModule))
            for (const std::string& line : f.LogLines)
                log->SendDebugMessage(line, "QMA", true);
}

// When a step brings us here, the box has already changed; QMABeginButtonClick then works on the
// whole range. Passing false keeps DrawCurve from resetting the range to the curve's span.
void TfrmQMAMapFrame::BeginButton(TSpinButtonType) {
    TQMAYearRange r = Range();
    QMABeginButtonClick(r);
    SetRange(r);
    DrawCurve(false);
}

// Return and leaving the box come here as sbUp, though no arrow was pressed.
void TfrmQMAMapFrame::EndButton(TSpinButtonType AButton) {
    TQMAYearRange r = Range();
    QMAEndButtonClick(r, AButton);
    SetRange(r);
    DrawCurve(false);
}

// Applies typed input on Return and when a year box loses focus, and reports the focus changes of
// the watched boxes, the picker's date box included. It does not swallow an event itself: the base
// filter gets each one afterwards, so the boxes keep their normal behaviour.
bool TfrmQMAMapFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    const QEvent::Type type = AEvent->type();
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Return) {
        core::Guarded(this, [&] {
            if (AWatched == edtBegin)
                BeginButton(TSpinButtonType::sbDown);
            else if (AWatched == edtEnd)
                EndButton(TSpinButtonType::sbUp);
            else if (AWatched == edtBP && chkBP->isChecked()) {
                RedrawBand();
                Draw();
            }
        });
    } else if (type == QEvent::FocusIn && OnEditEnter) {
        core::Guarded(this, [&] { OnEditEnter(*this); });
    } else if (type == QEvent::FocusOut) {
        core::Guarded(this, [&] {
            if (OnEditExit)
                OnEditExit(*this);
            // Leaving a year box redraws as Return does, so a number typed and left still takes
            // effect. edtBP has no branch here: its value is taken up on Return, on a step or with
            // the next redraw of the band.
            if (AWatched == edtBegin)
                BeginButton(TSpinButtonType::sbUp);
            else if (AWatched == edtEnd)
                EndButton(TSpinButtonType::sbUp);
        });
    }
    return TfrmQMABaseFrame::eventFilter(AWatched, AEvent);
}

}  // namespace bond::analytics::ui
