/*
 * Turns the chosen bonds, dates and optional curve into two grid requests and draws the data
 * grid's answer as a line chart. A query runs from btnQueryClick through CollectBonds to the
 * requests, whose command hooks read FBondList, so the list must be filled first. The answer runs
 * AfterLoadGridData: read the rows, compute the differences if that mode is chosen, lay out the
 * columns, draw. Later changes of type or mode rework the loaded grid without a new request.
 * FSelectYC keeps the curve tick of the last query, and FIsCalcDiff tells whether the loaded rows
 * have their differences.
 */
#include "bond/analysis/ui/ufrmBABondAnalyse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/analysis/ui/uZrBABondSlots.h"
#include "bond/analytics/ui/ufrmQMAMapFrame.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1SizePanel.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "screener/broker/PelmoReport.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::analysis::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;

namespace {

QDateEdit* DateEdit(QWidget* AParent, const char* AName, const QDate& ADate) {
    auto* d = new QDateEdit(AParent);
    d->setObjectName(QString::fromUtf8(AName));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setDate(ADate);
    return d;
}

// The order of AItems matters: ComType and ComModel cast the current index straight to their
// enums, so an entry moved or inserted here changes what is compared.
QComboBox* DropDown(QWidget* AParent, const char* AName, std::initializer_list<const char*> AItems) {
    auto* c = new QComboBox(AParent);
    c->setObjectName(QString::fromUtf8(AName));
    for (const char* item : AItems)
        c->addItem(QString::fromUtf8(item));
    return c;
}

// Searches from the start again after each cut, so text that closes up into a new match goes too:
// "aabb" without "ab" becomes "ab", then empty. APart must not be empty, as an empty text is found
// every time and the loop would not end.
std::string Without(std::string AText, const std::string& APart) {
    for (std::size_t at; (at = AText.find(APart)) != std::string::npos;)
        AText.erase(at, APart.size());
    return AText;
}

}  // namespace

// The caption is the key of a series: points are added by name, and a caption met twice gets no
// second series, so its points join the first. Captions must therefore be set and distinct before
// the call.
void DrawBACompareChart(tzmchart::TZMChart& AChart, const std::vector<TBARow>& ARows,
                        const std::vector<TBondInfo>& ABonds, TBACompareType AType, TBACompareMode AMode,
                        bool AWithCurve, const std::function<std::string(int AColumn)>& ACaptionOf) {
    using tzmchart::TAxisPosition;
    using tzmchart::TImgPosition;
    using tzmchart::TSeriesStyle;
    AChart.DeleteAllSeries();
    AChart.SetTitle(BACompareTitle(AType, AMode));
    AChart.AxBottom().Title = "交易日期";
    AChart.AllAx().SetAxisUnitString(std::string(kBACompareTypes[static_cast<int>(AType)]) +
                                     BACompareUnit(AType, AMode) + ",,,,,");
    const int count = static_cast<int>(ABonds.size());
    for (const TBASeries& s : BACompareSeries(ARows, count, AType, AMode, AWithCurve)) {
        const std::string name = ACaptionOf(s.Column);
        const TBondInfo& bond = ABonds[std::size_t(s.Bond)];
        const gfx::Color colour = s.Curve ? bond.BondCurveColor : bond.BondColor;
        if (!base::ui::FindChartSeries(AChart, name))
            AChart.AddSeries(name, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssLine, colour, colour,
                             true);
        for (const TBAPoint& p : s.Points)
            AChart.AddSeriesData(name, p.X, p.Y, p.Label, false);
    }
    base::ui::AddChartPlaceholderPoint(AChart);
    AChart.Draw();
}

TfrmBABondAnalyse::TfrmBABondAnalyse(TBAEnv AEnv, QWidget* AParent) : TfrmBABaseFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmBABondAnalyse"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* pnlBond = new base::ui::TZrB1SizePanel(base::ui::TZrB1SizePanel::Edge::Top, this);
    pnlBond->setObjectName(QStringLiteral("pnlBond"));
    auto* bondRow = new QHBoxLayout(pnlBond->Content());
    bondRow->setContentsMargins(0, 0, 0, 0);
    pnlLeft = new TBABondSlots(true, pnlBond->Content());
    bondRow->addWidget(pnlLeft);
    FBondGrid = new TZrB1GridView(pnlBond->Content());
    FBondGrid->setObjectName(QStringLiteral("FBondGrid"));
    FBondGrid->b1Grid().ConfigName = "BABondGrid";
    bondRow->addWidget(FBondGrid, 1);
    pnlBond->SetPanelSize(200);
    layout->addWidget(pnlBond);

    TBAChartArea area = BuildBAChartBar(this);
    QWidget* bar = area.Tools->parentWidget();
    QHBoxLayout* tools = area.Tools;
    // A month back, less a day, to yesterday on the servers' clock.
    const QDate yesterday = BAServerDate(Env(), 1);
    dtpBeginDate = DateEdit(bar, "dtpBeginDate", yesterday.addMonths(-1));
    dtpEndDate = DateEdit(bar, "dtpEndDate", yesterday);
    dtpEndDate->setMaximumDate(BAServerDate(Env()));
    cbbComType = DropDown(bar, "cbbComType", {"收益率", "净价", "全价"});
    cbbComModel = DropDown(bar, "cbbComModel", {"原始值比较", "差值比较"});
    // Set before the signal is connected below, so the handler does not run while FDataGrid is
    // still unset.
    cbbComModel->setCurrentIndex(1);
    tools->addWidget(new QLabel(QString::fromUtf8("起始日期"), bar));
    tools->addWidget(dtpBeginDate);
    tools->addWidget(new QLabel(QString::fromUtf8("截止日期"), bar));
    tools->addWidget(dtpEndDate);
    tools->addWidget(new QLabel(QString::fromUtf8("比较类型"), bar));
    tools->addWidget(cbbComType);
    tools->addWidget(new QLabel(QString::fromUtf8("比较方式"), bar));
    tools->addWidget(cbbComModel);
    tools->addStretch();
    AddBAChartPages(area);
    pgeMain = area.Pages;
    wcChart = area.Chart;
    FDataGrid = new TZrB1GridView(area.DataLayout->parentWidget());
    FDataGrid->setObjectName(QStringLiteral("FDataGrid"));
    FDataGrid->b1Grid().ConfigName = "BABondCompareAnalyse";
    area.DataLayout->addWidget(FDataGrid);
    layout->addWidget(area.Panel, 1);

    SetUpBAChart(*wcChart);
    // Trade dates stand in order along the bottom.
    wcChart->AxBottom().XLabelByOrder = true;
    wcChart->AxBottom().AutoLabel = true;

    WireBABondSlots(*pnlLeft, *this, *this);
    pnlLeft->OnCurveButtonClick = [this] { edtYCNameButtonClick(); };
    // setChecked does not raise clicked, so the tick set by edtYCNameButtonClick leaves the
    // comparison type alone.
    connect(pnlLeft->chkYCName, &QCheckBox::clicked, this,
            [this] { core::Guarded(this, [this] { chkYCNameClick(); }); });
    connect(cbbComType, &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [this] { cbbComTypeChange(); }); });
    connect(cbbComModel, &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [this] { cbbComModelChange(); }); });

    WireGridEvents(*FBondGrid);
    // Runs when the request's command is built, not now, so it sends the bonds that CollectBonds
    // last put in FBondList.
    FBondGrid->b1Grid().OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
        std::vector<std::string> codes;
        for (const TBondInfo& b : FBondList)
            codes.push_back(b.BondCode);
        ACommand += BABondGridParams(codes);
    };
    FDataGrid->b1Grid().OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
        std::vector<std::string> codes;
        for (const TBondInfo& b : FBondList)
            codes.push_back(b.BondCode);
        ACommand += BACompareParams(codes, BAYmd(dtpBeginDate->date()), BAYmd(dtpEndDate->date()),
                                    WithCurve() ? CurveId() : std::string());
    };

    // The curve picker: its curves by the bond-yield right.
    FYCTree = new analytics::ui::TfrmQMAYCTree(Env(), this);
    FYCTree->setWindowFlag(Qt::Dialog);
    FYCTree->CollapseAll = true;
    FYCTree->FilterCurveKinds =
        base::HasBondYieldRight(Env().Context) ? kBACompareCurveFilterRight : kBACompareCurveFilter;
    FYCTree->OnDecodeResponse = [this](const TStringList&, screener::broker::TPelmoResponse& AResponse) {
        CurveDecoded(AResponse.Report ? AResponse.Report->RecCount() : 0);
    };
    FYCTree->Init();

    LoadGridConfig(*FBondGrid, {});
    // The columns exist only once the configuration came. Until a query lays them out, the first
    // two stay as configured and the rest are hidden.
    LoadGridConfig(*FDataGrid, [this, grid = QPointer<TZrB1GridView>(FDataGrid)] {
        if (!grid)
            return;
        TZrB1Grid& g = grid->b1Grid();
        for (int i = 2; i < g.Columns().ColumnCount(); ++i)
            g.Columns().GetColumn(i)->SetVisible(false);
        g.Update();
    });
}

TfrmBABondAnalyse::~TfrmBABondAnalyse() = default;

TZrB1Grid* TfrmBABondAnalyse::DataGrid() { return &FDataGrid->b1Grid(); }

TBACompareType TfrmBABondAnalyse::ComType() const {
    return static_cast<TBACompareType>(std::max(0, cbbComType->currentIndex()));
}

TBACompareMode TfrmBABondAnalyse::ComModel() const {
    return static_cast<TBACompareMode>(std::max(0, cbbComModel->currentIndex()));
}

std::string TfrmBABondAnalyse::CurveId() const {
    return FYCTree ? std::string(platform::text::trim(FYCTree->CurrentCurveId)) : std::string();
}

// Goes by the tick stored at the last query, not the box as it is now, so ticking or clearing it
// later does not change how the loaded rows are laid out. An empty id or "0" counts as no curve.
bool TfrmBABondAnalyse::WithCurve() const {
    const std::string id = CurveId();
    return FSelectYC && !id.empty() && id != "0";
}

bool TfrmBABondAnalyse::IsSecurityIDInput(QLineEdit& AEdit) {
    FThread.check();
    return pnlLeft->IsSecurityIDInput(AEdit, Env().Context);
}

// Rebuilds the query's bond list from the slots BACompareBonds selects. Colours go by slot, not by
// position in the list: if slots 0 and 3 are selected, the second entry takes kBABondColors[3], so
// a bond keeps its slot's colour whichever other slots are empty.
void TfrmBABondAnalyse::CollectBonds() {
    FBondList.clear();
    const std::array<TBASlot, 5> slots = pnlLeft->Slots();
    const bool curve = pnlLeft->chkYCName->isChecked() && !CurveId().empty();
    for (const int i : BACompareBonds(slots, curve))
        FBondList.push_back(
            {BABondName(slots[i].Text), BABondCode(slots[i].Text), kBABondColors[i], kBACurveColors[i]});
}

void TfrmBABondAnalyse::ShowLoadState() {
    pnlLeft->ShowLoadState(FIsLoadData);
    SetLoadData(FIsLoadData);
}

// The one button both starts and stops: with a load running it stops both workers and returns,
// otherwise it collects the bonds and asks for both grids. A refusal by BACompareCheck ends the
// call before either.
void TfrmBABondAnalyse::btnQueryClick() {
    FThread.check();
    const std::string benchmark = BABondCode(pnlLeft->edtBond[0]->text().toStdString());
    const std::string refused =
        BACompareCheck(!benchmark.empty(), BAYmd(dtpBeginDate->date()), BAYmd(dtpEndDate->date()));
    if (!refused.empty()) {
        // The message is modal and gives false when this frame went meanwhile, so it must stand
        // first in the condition, before pnlLeft is touched.
        if (ShowBAMessage(this, refused) && benchmark.empty())
            pnlLeft->edtBond[0]->setFocus();
        return;
    }
    // Stored before the requests, since WithCurve reads it when the data command is built.
    FSelectYC = pnlLeft->chkYCName->isChecked();
    if (FIsLoadData) {
        StopGridData(*FBondGrid);
        StopGridData(*FDataGrid);
        // A stopped worker's answer is dropped, so AfterLoadGridData will not clear the loading
        // state; it is done here.
        FIsLoadData = false;
        ShowLoadState();
        return;
    }
    CollectBonds();
    if (FBondList.empty()) {
        ShowBAMessage(this, "请选择债券");
        return;
    }
    FIsLoadData = true;
    ShowLoadState();
    // The two answers can come in either order, so this step only moves the bar up: from 20 it
    // goes to 50, at 75 it stays.
    QueryGridData(*FBondGrid, [this] { pnlLeft->SetProgress(std::max(50, pnlLeft->pbProgress->value())); });
    QueryGridData(*FDataGrid, [this] { AfterLoadGridData(); });
}

// Each row has 42 cells whatever is read, and fewer are filled if the grid has fewer columns.
// AColumns must not exceed 42, or a wider grid would be written past the row's end.
std::vector<TBARow> TfrmBABondAnalyse::Rows(int AColumns) {
    TZrB1Grid& grid = FDataGrid->b1Grid();
    const int columns = std::min(grid.Columns().ColumnCount(), AColumns);
    std::vector<TBARow> rows;
    rows.reserve(std::size_t(grid.Nodes().Count()));
    for (int r = 0; r < grid.Nodes().Count(); ++r) {
        const widgets::TZrF9DataGridNode* node = grid.Nodes().GetNode(r);
        TBARow row(42);
        for (int c = 0; c < columns; ++c)
            row[std::size_t(c)] = grid.GetCellDisplayStr(grid.Columns().GetColumn(c), node);
        rows.push_back(std::move(row));
    }
    return rows;
}

void TfrmBABondAnalyse::CalcDiff() {
    std::vector<TBARow> rows = Rows();
    CalcDiff(rows);
}

// Computes into ARows and copies columns 22 to 41 back to the nodes, so that the grid and a later
// Rows() have them too. ARows must be in node order, as its row r is written to node r.
void TfrmBABondAnalyse::CalcDiff(std::vector<TBARow>& ARows) {
    TZrB1Grid& grid = FDataGrid->b1Grid();
    BACompareDifferences(ARows, static_cast<int>(FBondList.size()), WithCurve());
    const int columns = std::min(grid.Columns().ColumnCount(), 42);
    for (int r = 0; r < grid.Nodes().Count() && r < static_cast<int>(ARows.size()); ++r)
        for (int c = 22; c < columns; ++c)
            grid.Nodes().GetNode(r)->SetValue(c, ARows[std::size_t(r)][std::size_t(c)]);
    FIsCalcDiff = true;
}

// Hides everything from column 2 on, then shows what BACompareLayout names for the type and mode,
// so nothing is left over from the former choice. It also sets the captions that DrawChart uses as
// series names, and so must run before it.
void TfrmBABondAnalyse::LayoutColumns() {
    TZrB1Grid& grid = FDataGrid->b1Grid();
    for (int i = 2; i < grid.Columns().ColumnCount(); ++i)
        grid.Columns().GetColumn(i)->SetVisible(false);
    std::vector<std::string> names;
    for (const TBondInfo& b : FBondList)
        names.push_back(b.BondName);
    for (const TBAColumn& c : BACompareLayout(ComType(), ComModel(), names, WithCurve())) {
        if (c.Index >= grid.Columns().ColumnCount())
            continue;
        widgets::TZrF9DataGridColumn* column = grid.Columns().GetColumn(c.Index);
        column->SetVisible(true);
        column->Caption = c.Caption;
        column->SetWidth(c.Width);
    }
    grid.Update();
}

void TfrmBABondAnalyse::DrawChart() { DrawChart(Rows()); }

// Standard exceptions end here in the log, so a failed drawing does not stop the caller's
// remaining steps.
void TfrmBABondAnalyse::DrawChart(const std::vector<TBARow>& ARows) {
    try {
        TZrB1Grid& grid = FDataGrid->b1Grid();
        DrawBACompareChart(*wcChart, ARows, FBondList, ComType(), ComModel(), WithCurve(), [&](int AColumn) {
            return AColumn < grid.Columns().ColumnCount() ? grid.Columns().GetColumn(AColumn)->Caption
                                                          : std::to_string(AColumn);
        });
    } catch (const std::exception& e) {
        if (Env().Threads.Log)
            Env().Threads.Log->SendDebugMessage(std::string("wcChart.Draw错误") + e.what(), "BA", true);
    }
}

void TfrmBABondAnalyse::AfterLoadGridData() {
    FThread.check();
    pnlLeft->SetProgress(75);
    try {
        // New rows have no differences yet. In raw mode the flag stays false, and
        // cbbComModelChange computes them when they are first wanted.
        FIsCalcDiff = false;
        // One read of the values serves the differences and the chart.
        std::vector<TBARow> rows = Rows(22);
        // Only columns 0 to 21 were read above; CalcDiff fills the rest in this same copy, which
        // the chart then draws from.
        if (ComModel() == TBACompareMode::Difference)
            CalcDiff(rows);
        FUnit = BACompareUnit(ComType(), ComModel());
        LayoutColumns();
        DrawChart(rows);
    } catch (const std::exception& e) {
        if (Env().Threads.Log)
            Env().Threads.Log->SendDebugMessage(std::string("TfrmBABondAnalyse.AfterLoadGridData错误") + e.what(), "BA",
                                                true);
    }
    // Stands after the catch, so the loading state also ends when the layout failed, and the next
    // click starts a query instead of stopping one.
    FIsLoadData = false;
    ShowLoadState();
}

void TfrmBABondAnalyse::cbbComTypeChange() {
    FUnit = BACompareUnit(ComType(), ComModel());
    LayoutColumns();
    DrawChart();
}

// Differences are computed at most once per load, at the first switch to that mode; going back and
// forth afterwards only changes columns and chart.
void TfrmBABondAnalyse::cbbComModelChange() {
    if (!FIsCalcDiff && ComModel() == TBACompareMode::Difference)
        CalcDiff();
    cbbComTypeChange();
}

// With no rows loaded, ticking the curve turns the type to the first entry, 收益率; if that changes
// the index, cbbComTypeChange follows through the signal.
void TfrmBABondAnalyse::chkYCNameClick() {
    if (pnlLeft->chkYCName->isChecked() && FDataGrid->b1Grid().Nodes().Count() == 0)
        cbbComType->setCurrentIndex(0);
}

void TfrmBABondAnalyse::edtYCNameButtonClick() {
    FThread.check();
    if (!FYCTree)
        return;
    // The dialog runs a modal loop: the frame may go meanwhile.
    const QPointer<TfrmBABondAnalyse> self(this);
    const std::optional<int> result = ExecDialog ? ExecDialog(*FYCTree) : core::ui::ExecWatched(FYCTree, true);
    // self is tested first, because FYCTree is a member and cannot be read once the frame is gone.
    // An empty result does not equal Accepted and counts as cancelled.
    if (self && FYCTree && result == QDialog::Accepted) {
        pnlLeft->edtYCName->setText(QString::fromStdString(Without(FYCTree->CurrentCurveName, "中国债券信息网")));
        pnlLeft->chkYCName->setChecked(true);
    }
}

// The picker's response hook passes 0 when the response has no report, so that case gives the
// message too. Records without a chosen curve change nothing.
void TfrmBABondAnalyse::CurveDecoded(int ARecords) {
    if (ARecords > 0 && !CurveId().empty())
        pnlLeft->edtYCName->setText(QString::fromStdString(Without(FYCTree->CurrentCurveName, "中国债券信息网")));
    else if (ARecords <= 0)
        ShowBAMessage(this, "没有找到对应的曲线数据!");
}

void TfrmBABondAnalyse::ExportExcel() { base::ui::ExportB1GridToExcel(&FDataGrid->b1Grid(), this); }

}  // namespace bond::analysis::ui
