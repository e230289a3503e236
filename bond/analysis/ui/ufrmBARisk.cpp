/*
 * Draws the bonds of a chosen sector as a scatter chart beside a grid that holds their data. The
 * grid is the only store: a double click on a sector fills its rows, QueryData loads their values,
 * and Bonds() reads the cells back into records for DrawBARiskScatter. The three drop-downs set
 * FKind, FWaveType and FWaveSpace, which pick both the visible columns and the plotted values, so
 * a change there redraws from the grid without a new query. A change of the date empties grid and
 * chart, and a sector has to be double-clicked again before QueryData does anything. Chart points
 * hold plain pointers into FHints, so the series must go before the hints do.
 */
#include "bond/analysis/ui/ufrmBARisk.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/base/uZrB1Module.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::analysis::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;
using widgets::TZrF9DataGridNode;

namespace {

constexpr gfx::Color kRiskColour = 0x4D50C0;

// AWidget arrives without a parent and the new panel takes ownership of it. AControl hands the
// same widget back, so the caller can build the control inside the call and still keep a pointer
// to it.
QWidget* Labelled(QWidget* AParent, const char* AName, const char* ALabel, QWidget*& AControl, QWidget* AWidget) {
    auto* panel = new QWidget(AParent);
    panel->setObjectName(QString::fromUtf8(AName));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 0, 2, 0);
    row->addWidget(new QLabel(QString::fromUtf8(ALabel), panel));
    AWidget->setParent(panel);
    row->addWidget(AWidget);
    AControl = AWidget;
    return panel;
}

// The order of AItems matters: the change handlers cast the index of the chosen entry straight to
// an enum value. The box has no parent until Labelled adopts it.
QComboBox* DropDown(const char* AName, const auto& AItems) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromUtf8(AName));
    for (const char* item : AItems)
        c->addItem(QString::fromUtf8(item));
    return c;
}

}  // namespace

// Rebuilds the whole chart on each call, so it serves both for drawing and, with an empty ABonds,
// for clearing. AHints owns the hint objects of the points and must outlive the series drawn here.
void DrawBARiskScatter(tzmchart::TZMChart& AChart, const std::vector<TBARiskBond>& ABonds, TRiskReturnKind AKind,
                       const std::string& ASector, std::vector<std::unique_ptr<THint>>& AHints) {
    using tzmchart::TAxisPosition;
    using tzmchart::TImgPosition;
    using tzmchart::TSeriesStyle;
    // The series go first because their points still refer to the hints of the previous drawing;
    // clearing AHints before that would leave them with dangling pointers.
    AChart.DeleteAllSeries();
    AHints.clear();
    const TBARiskTitles titles = BARiskTitles(AKind, ASector);
    AChart.SetTitle(titles.Title);
    AChart.AxBottom().Title = titles.BottomTitle;
    AChart.AllAx().SetAxisUnitString(titles.LeftUnit + ",,,,,");
    AChart.AddSeries(kBARiskSeries, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssDisPoint, kRiskColour,
                     kRiskColour, false);
    if (tzmchart::TZrSeries* series = base::ui::FindChartSeries(AChart, kBARiskSeries)) {
        series->PointStyle = 4;
        AChart.AllSe().SetPointStyleBMP(0, tzmchart::PointSymbols());
    }
    try {
        for (const TBARiskBond& bond : ABonds) {
            TBARiskPoint p = BARiskPointOf(AKind, bond);
            // A bond that BARiskPointOf does not mark as shown gets neither a point nor a hint, so
            // AHints can be shorter than ABonds.
            if (!p.Shown)
                continue;
            // The hint is stored before its address is passed on. Since each one is allocated
            // separately, the vector may grow later without moving the objects the chart points
            // to.
            AHints.push_back(std::make_unique<THint>(std::move(p.Hint)));
            AChart.AddSeriesDataObject(kBARiskSeries, p.X, p.Y, bond.Code, false, AHints.back().get());
        }
    } catch (const std::exception& e) {
        // The points so far are drawn.
        if (const std::shared_ptr<base::TZrB1Log> log = base::B1ModuleLog(kBAModule))
            log->SendDebugMessage(std::string("TfrmBARisk points错误") + e.what(), "BA", true);
    }
    // Reached with no bonds and also after a failure in the loop, so the chart is drawn in both
    // cases.
    base::ui::AddChartPlaceholderPoint(AChart);
    AChart.Draw();
}

TfrmBARisk::TfrmBARisk(TBAEnv AEnv, QWidget* AParent) : TfrmBABaseFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmBARisk"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(this);
    layout->addWidget(split);
    auto* pnlTree = new QWidget(split);
    pnlTree->setObjectName(QStringLiteral("pnlTree"));
    auto* treeBox = new QVBoxLayout(pnlTree);
    treeBox->setContentsMargins(0, 0, 0, 0);
    auto* pages = new QTabWidget(pnlTree);
    pages->setObjectName(QStringLiteral("RzPageControl1"));
    tvBondSector = new QTreeWidget(pages);
    tvBondSector->setObjectName(QStringLiteral("tvBondSector"));
    tvBondSector->setHeaderHidden(true);
    pages->addTab(tvBondSector, QString::fromUtf8("待选范围"));
    treeBox->addWidget(pages, 1);
    pbProgress = new QProgressBar(pnlTree);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 100);
    pbProgress->hide();
    treeBox->addWidget(pbProgress);

    auto* pnlMain = new QWidget(split);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* mainBox = new QVBoxLayout(pnlMain);
    mainBox->setContentsMargins(0, 0, 0, 0);
    auto* pnlTool = new QWidget(pnlMain);
    pnlTool->setObjectName(QStringLiteral("pnlTool"));
    auto* tools = new QHBoxLayout(pnlTool);
    tools->setContentsMargins(2, 2, 2, 2);
    auto* date = new QDateEdit;
    date->setObjectName(QStringLiteral("dtpTradeDate"));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The range is set before the date, so the starting date is already held within it.
    date->setDateRange(QDate(1996, 1, 1), BAServerDate(Env()));
    date->setDate(BAServerDate(Env(), 1));
    QWidget* control = nullptr;
    tools->addWidget(Labelled(pnlTool, "RzPanel2", "分析日", control, date));
    dtpTradeDate = date;
    RzPanel4 = Labelled(pnlTool, "RzPanel4", "波动率类型", control, DropDown("cmbKind", kBAWaveTypes));
    // The cast holds because control is the very widget that DropDown returned in the line above;
    // the two casts below rely on the same thing.
    cmbKind = static_cast<QComboBox*>(control);
    RzPanel5 = Labelled(pnlTool, "RzPanel5", "波动率计算间隔", control, DropDown("cmbCalcSpace", kBAWaveSpaces));
    cmbCalcSpace = static_cast<QComboBox*>(control);
    QWidget* panel6 = Labelled(pnlTool, "RzPanel6", "比较类型", control, DropDown("cmbCompare", kBARiskItems));
    cmbCompare = static_cast<QComboBox*>(control);
    tools->addWidget(RzPanel4);
    tools->addWidget(RzPanel5);
    tools->addWidget(panel6);
    tools->addStretch();
    // The two volatility panels start hidden; cmbCompareChange shows them when the chosen
    // comparison uses a volatility.
    RzPanel4->hide();
    RzPanel5->hide();
    mainBox->addWidget(pnlTool);
    pgeMain = new QTabWidget(pnlMain);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    pgeMain->setTabPosition(QTabWidget::South);
    wcScatter = new tzmchart::TZMChart(pgeMain);
    wcScatter->setObjectName(QStringLiteral("wcScatter"));
    FDataGrid = new TZrB1GridView(pgeMain);
    FDataGrid->setObjectName(QStringLiteral("FDataGrid"));
    FDataGrid->b1Grid().ConfigName = "BARisk";
    pgeMain->addTab(wcScatter, QString::fromUtf8("图形"));
    pgeMain->addTab(FDataGrid, QString::fromUtf8("数据"));
    mainBox->addWidget(pgeMain, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({199, 800});

    SetUpBAChart(*wcScatter);
    wcScatter->SetDataSource("");
    wcScatter->AxBottom().XLabelByOrder = false;
    wcScatter->OnPtInSeriesHint = [this](const std::string&, double, double, const std::string&, int AMouseX,
                                         int AMouseY, tzmchart::TChartObject* AObject) {
        const std::string hint = HintOf(AObject);
        if (!hint.empty())
            wcScatter->ShowHint(hint, AMouseX, AMouseY);
    };

    WireGridEvents(*FDataGrid);
    // Sector codes and date are read when the grid raises the event, not when it is wired, so the
    // command carries the rows and the day that are current then.
    FDataGrid->b1Grid().OnModifyCommand = [this](TZrB1Grid& AGrid, std::string& ACommand) {
        ACommand += BARiskParams(BAGridCodes(AGrid), BAYmd(dtpTradeDate->date()));
    };
    // The callback may come after the grid is gone, so it checks a QPointer before it touches the
    // columns.
    LoadGridConfig(*FDataGrid, [this, grid = QPointer<TZrB1GridView>(FDataGrid)] {
        if (grid)
            LayoutColumns();
    });
    FillBABondSectorTree(*tvBondSector, Env().Context, kBABondSectorMask);
    // Comes after the tree is filled, because the chart title from SectorTitle depends on whether
    // the tree has entries.
    ResetChart();

    // The signals are connected last. Filling the boxes and setting the date above already emit
    // change signals, and the handlers would otherwise run on a half-built frame.
    connect(tvBondSector, &QTreeWidget::itemDoubleClicked, this,
            [this] { core::Guarded(this, [this] { tvBondSectorDblClick(); }); });
    connect(dtpTradeDate, &QDateEdit::dateChanged, this,
            [this] { core::Guarded(this, [this] { dtpTradeDateChange(); }); });
    connect(cmbKind, &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [this] { cmbKindChange(); }); });
    connect(cmbCalcSpace, &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [this] { cmbCalcSpaceChange(); }); });
    connect(cmbCompare, &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [this] { cmbCompareChange(); }); });
    for (QWidget* w : {static_cast<QWidget*>(dtpTradeDate), static_cast<QWidget*>(cmbKind),
                       static_cast<QWidget*>(cmbCalcSpace), static_cast<QWidget*>(cmbCompare)})
        w->installEventFilter(this);
}

// The chart is a child widget and is deleted only in the QWidget base destructor, after the
// members of this class, FHints among them, are destroyed. Dropping the series here keeps the
// chart from holding dead pointers in between.
TfrmBARisk::~TfrmBARisk() {
    // The chart's points refer to the hints.
    wcScatter->DeleteAllSeries();
}

TZrB1Grid* TfrmBARisk::DataGrid() { return &FDataGrid->b1Grid(); }

// Switches smart input off while one of the four tool controls has the focus and on again when it
// leaves. On a move between two of them Qt sends FocusOut before FocusIn, so it ends switched off.
bool TfrmBARisk::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::FocusIn)
        core::Guarded(this, [this] { base::SetSmartInputEnabled(Env().Context, false); });
    else if (AEvent->type() == QEvent::FocusOut)
        core::Guarded(this, [this] { base::SetSmartInputEnabled(Env().Context, true); });
    // The event is passed on, so the controls still handle their focus changes themselves.
    return TfrmBABaseFrame::eventFilter(AWatched, AEvent);
}

// Without a current node a filled tree gives the fixed default name and an empty tree gives an
// empty title.
std::string TfrmBARisk::SectorTitle() const {
    if (const QTreeWidgetItem* node = tvBondSector->currentItem())
        return node->text(0).toStdString();
    return tvBondSector->topLevelItemCount() > 0 ? "国债(银行间)" : "";
}

// A null object or one of another type fails the cast and gives an empty string, for which the
// chart's hint handler shows nothing.
std::string TfrmBARisk::HintOf(tzmchart::TChartObject* AObject) const {
    const auto* hint = dynamic_cast<const THint*>(AObject);
    return hint ? hint->HintInfo : std::string();
}

void TfrmBARisk::ResetChart() { DrawBARiskScatter(*wcScatter, {}, FKind, SectorTitle(), FHints); }

void TfrmBARisk::tvBondSectorDblClick() {
    FThread.check();
    QTreeWidgetItem* node = tvBondSector->currentItem();
    // Only a leaf stands for a sector; a double click on a group leaves grid and chart as they
    // are.
    if (!node || node->childCount() > 0)
        return;
    FillBAGridFromSector(Env().Context, node->text(0).toStdString(), FDataGrid->b1Grid());
    // The points drawn so far belong to the rows just replaced, so they are removed until new data
    // arrives.
    ResetChart();
}

// The loaded values belong to the former day. With the rows gone, QueryData returns early until a
// sector fills the grid again.
void TfrmBARisk::dtpTradeDateChange() {
    ResetChart();
    FDataGrid->b1Grid().Nodes().Clear();
    FDataGrid->b1Grid().Update();
}

// Brings the progress bar and the base class in line with FIsLoadData, so set the flag first. The
// bar shows fixed stages, not measured progress: 25 when a query starts, 75 once data is back,
// then 100 and hidden.
void TfrmBARisk::ShowLoadState() {
    pbProgress->setVisible(FIsLoadData);
    pbProgress->setValue(FIsLoadData ? 25 : 100);
    SetLoadData(FIsLoadData);
}

// Works as a toggle: a call while a load is running stops it and returns, and the next call starts
// a new one. It needs a leaf sector selected and at least one row in the grid.
void TfrmBARisk::QueryData() {
    FThread.check();
    const QTreeWidgetItem* node = tvBondSector->currentItem();
    if (!node || node->childCount() > 0) {
        ShowBAMessage(this, "请先选择需要分析的板块!");
        return;
    }
    if (FDataGrid->b1Grid().Nodes().Count() == 0)
        return;
    if (FIsLoadData) {
        StopGridData(*FDataGrid);
        FIsLoadData = false;
        ShowLoadState();
        return;
    }
    // Flag and display are set before the query starts, since AfterLoadGridData resets both when
    // it is done.
    FIsLoadData = true;
    ShowLoadState();
    QueryGridData(*FDataGrid, [this] { AfterLoadGridData(); });
}

void TfrmBARisk::AfterLoadGridData() {
    FThread.check();
    FIsLoadData = false;
    pbProgress->setValue(75);
    // Columns come before the chart. An exception from either is logged and goes no further, so
    // the loading state below still ends.
    try {
        LayoutColumns();
        DrawScatter();
    } catch (const std::exception& e) {
        if (Env().Threads.Log)
            Env().Threads.Log->SendDebugMessage(std::string("TfrmBARisk.AfterLoadGridData错误") + e.what(), "BA", true);
    }
    FIsLoadData = false;
    ShowLoadState();
}

void TfrmBARisk::cmbKindChange() {
    // The clamp keeps the cast within the enum values used here: an index of -1, which Qt gives
    // for no selection, becomes 0.
    FWaveType = static_cast<TWaveRateType>(std::clamp(cmbKind->currentIndex(), 0, 2));
    LayoutColumns();
    DrawScatter();
}

void TfrmBARisk::cmbCalcSpaceChange() {
    FWaveSpace = static_cast<TWaveRateSpace>(std::clamp(cmbCalcSpace->currentIndex(), 0, 4));
    LayoutColumns();
    DrawScatter();
}

void TfrmBARisk::cmbCompareChange() {
    FKind = static_cast<TRiskReturnKind>(std::clamp(cmbCompare->currentIndex(), 0, 4));
    RzPanel5->setVisible(BARiskShowsWave(FKind));
    // isVisibleTo tells whether the panel would show once this frame does. Plain isVisible would
    // be false while the page is hidden, and the two panels would then disagree.
    RzPanel4->setVisible(RzPanel5->isVisibleTo(this));
    LayoutColumns();
    DrawScatter();
}

// Fits the grid to the current comparison: everything from the fourth column on is hidden, then
// the columns named by BARiskColumns are shown again. Names the grid lacks are skipped.
void TfrmBARisk::LayoutColumns() {
    TZrB1Grid& grid = FDataGrid->b1Grid();
    // Puts the usual caption back first, because an earlier riWaveRemainYear choice may have left
    // its own one on this column.
    if (widgets::TZrF9DataGridColumn* r = grid.GetColumn("ReturnRate"))
        r->Caption = "收益率(%)";
    // Columns 0 to 2 are left out of the hiding, so they keep their state in every comparison.
    for (int i = 3; i < grid.Columns().ColumnCount(); ++i)
        grid.Columns().GetColumn(i)->SetVisible(false);
    for (const std::string& name : BARiskColumns(FKind, FWaveType, FWaveSpace))
        if (widgets::TZrF9DataGridColumn* c = grid.GetColumn(name)) {
            c->SetVisible(true);
            c->SetWidth(BARiskColumnWidth(c->Caption));
        }
    if (FKind == TRiskReturnKind::riWaveRemainYear)
        if (widgets::TZrF9DataGridColumn* r = grid.GetColumn("ReturnRate"))
            r->Caption = "到期收益率(%)";
    grid.Update();
}

// Gives one record per grid row, in row order. The volatility column is chosen by the current type
// and interval, so the same rows yield another Wave after either drop-down changes.
std::vector<TBARiskBond> TfrmBARisk::Bonds() {
    TZrB1Grid& grid = FDataGrid->b1Grid();
    // The columns once per pass; a missing one reads as empty or 0.
    const auto column = [&](const std::string& AName) { return grid.GetColumn(AName); };
    const widgets::TZrF9DataGridColumn *code = column("zelmCode"), *name = column("bondSampleName"),
                                       *kind = column("bondKind"), *style = column("CalcInterestStyle"),
                                       *frequency = column("Payfrequency"), *next = column("NextDay"),
                                       *market = column("TradeMarket"), *coupon = column("TicketRate"),
                                       *remain = column("RemainYear"), *yield = column("returnRate"),
                                       *wave = column(BARiskWaveColumn(FWaveType, FWaveSpace)),
                                       *duration = column("LongTerm"), *modified = column("ModifyLongTerm");
    std::vector<TBARiskBond> bonds;
    bonds.reserve(std::size_t(grid.Nodes().Count()));
    for (int r = 0; r < grid.Nodes().Count(); ++r) {
        const TZrF9DataGridNode* n = grid.Nodes().GetNode(r);
        const auto text = [&](const widgets::TZrF9DataGridColumn* AColumn) {
            return AColumn ? grid.GetCellDisplayStr(AColumn, n) : std::string();
        };
        const auto value = [&](const widgets::TZrF9DataGridColumn* AColumn) {
            return AColumn ? BACellFloat(grid.GetCellAsFloat(AColumn, n)) : 0.0;
        };
        TBARiskBond b;
        b.Code = text(code);
        b.Name = text(name);
        b.Kind = text(kind);
        b.InterestStyle = text(style);
        b.Frequency = text(frequency);
        b.NextDay = text(next);
        b.Market = text(market);
        b.Coupon = value(coupon);
        b.RemainYear = value(remain);
        b.Return = value(yield);
        b.Wave = value(wave);
        b.Duration = value(duration);
        b.ModifiedDuration = value(modified);
        bonds.push_back(std::move(b));
    }
    return bonds;
}

// Reads the grid afresh on each call; no list of bonds is kept between drawings that could fall
// out of step with the rows.
void TfrmBARisk::DrawScatter() { DrawBARiskScatter(*wcScatter, Bonds(), FKind, SectorTitle(), FHints); }

void TfrmBARisk::ExportExcel() { base::ui::ExportB1GridToExcel(&FDataGrid->b1Grid(), this); }

}  // namespace bond::analysis::ui
