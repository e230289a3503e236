/*
 * Builds the bond sensitivity frame, sends its query and spreads one answer over a chart, a tab
 * per bond and a workbook. A query turns the filled bond slots into FBondList, and both grids read
 * their parameters from that list and the edits when their commands are made. The hidden FDataGrid
 * holds the answer's rows; chart, tabs and sheets are rebuilt from it and send no price request of
 * their own. Rows are matched to bonds by code in the chart and by name in tabs and sheets.
 * FIsLoadData tells a running load from an idle frame, so the same click starts or stops.
 */
#include "bond/analysis/ui/ufrmBABondSensitivity.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/analysis/ui/uZrBABondSlots.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1SizePanel.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/base/ui/uZrB1Workbook.h"
#include "core/format/ZrFormat.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/writers/ExportHost.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::analysis::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;
using widgets::TZrF9DataGridNode;

// Creates the widgets first, draws the empty chart, then connects signals and last asks for the
// two grid configurations. The slots touch the chart, the tabs and the grids, so a connection made
// before those members are set would run on uninitialised pointers.
TfrmBABondSensitivity::TfrmBABondSensitivity(TBAEnv AEnv, QWidget* AParent)
    : TfrmBABaseFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmBABondSensitivity"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* pnlBond = new base::ui::TZrB1SizePanel(base::ui::TZrB1SizePanel::Edge::Top, this);
    pnlBond->setObjectName(QStringLiteral("pnlBond"));
    auto* bondRow = new QHBoxLayout(pnlBond->Content());
    bondRow->setContentsMargins(0, 0, 0, 0);
    pnlLeft = new TBABondSlots(false, pnlBond->Content());
    bondRow->addWidget(pnlLeft);
    auto* pnlBondData = new QWidget(pnlBond->Content());
    pnlBondData->setObjectName(QStringLiteral("pnlBondData"));
    auto* dataBox = new QVBoxLayout(pnlBondData);
    dataBox->setContentsMargins(0, 0, 0, 0);
    // The data grid is shown through the tabs; the bond grid covers it.
    FDataGrid = new TZrB1GridView(pnlBondData);
    FDataGrid->setObjectName(QStringLiteral("FDataGrid"));
    FDataGrid->b1Grid().ConfigName = "BABondSensitivity";
    // Stays hidden for good: it is the store of the answer's rows, which DrawChart, FillTab and
    // WorkbookSheets read. It is left out of dataBox, so only the bond grid takes room there.
    FDataGrid->hide();
    FBondGrid = new TZrB1GridView(pnlBondData);
    FBondGrid->setObjectName(QStringLiteral("FBondGrid"));
    FBondGrid->b1Grid().ConfigName = "BABondGrid";
    dataBox->addWidget(FBondGrid);
    bondRow->addWidget(pnlBondData, 1);
    pnlBond->SetPanelSize(200);
    layout->addWidget(pnlBond);

    TBAChartArea area = BuildBAChartBar(this);
    QWidget* bar = area.Tools->parentWidget();
    QHBoxLayout* tools = area.Tools;
    dtpDate = new QDateEdit(bar);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDate->setDateRange(QDate(1996, 1, 1), BAServerDate(Env()));
    dtpDate->setDate(BAServerDate(Env(), 1));
    cbbAnalyse = new QComboBox(bar);
    cbbAnalyse->setObjectName(QStringLiteral("cbbAnalyse"));
    // Filled before currentIndexChanged is connected: the first item moves the index from -1 to 0,
    // which would otherwise call DrawChart while wcChart is not yet set.
    for (const char* item : kBASensitivityItems)
        cbbAnalyse->addItem(QString::fromUtf8(item));
    edtNetPrice = new QDoubleSpinBox(bar);
    edtNetPrice->setObjectName(QStringLiteral("edtNetPrice"));
    edtNetPrice->setDecimals(4);
    edtNetPrice->setRange(0, 1000);
    edtNetPrice->setValue(100);
    // The two spin edits take more than 200 as typed and set it back.
    edtChangeArea = new QSpinBox(bar);
    edtChangeArea->setObjectName(QStringLiteral("edtChangeArea"));
    edtChangeArea->setRange(0, 1000);
    edtChangeArea->setValue(1);
    edtSpace = new QDoubleSpinBox(bar);
    edtSpace->setObjectName(QStringLiteral("edtSpace"));
    edtSpace->setDecimals(1);
    edtSpace->setSingleStep(0.1);
    edtSpace->setRange(0, 1000);
    edtSpace->setValue(0.1);
    const auto label = [bar](const char* AText) { return new QLabel(QString::fromUtf8(AText), bar); };
    tools->addWidget(label("日期"));
    tools->addWidget(dtpDate);
    tools->addWidget(label("分析"));
    tools->addWidget(cbbAnalyse);
    tools->addWidget(label("净价价格"));
    tools->addWidget(edtNetPrice);
    tools->addWidget(label("元"));
    tools->addWidget(label("变动幅度"));
    tools->addWidget(edtChangeArea);
    tools->addWidget(label("元"));
    tools->addWidget(label("净价变动幅度"));
    tools->addWidget(edtSpace);
    tools->addWidget(label("元"));
    tools->addStretch();
    AddBAChartPages(area);
    pgeMain = area.Pages;
    wcChart = area.Chart;
    QWidget* pgeData = area.DataLayout->parentWidget();
    pgeDataMain = new QTabWidget(pgeData);
    pgeDataMain->setObjectName(QStringLiteral("pgeDataMain"));
    // Five tabs to match the five bond slots and the size of FTabGrids and FTabConfigured. They
    // start without a grid; LayoutTabs adds one when a tab is first needed.
    for (int i = 0; i < 5; ++i) {
        auto* tab = new QWidget(pgeDataMain);
        tab->setObjectName(QString::fromStdString("pgeBond" + std::to_string(i + 1)));
        (new QVBoxLayout(tab))->setContentsMargins(0, 0, 0, 0);
        pgeDataMain->addTab(tab, QString::fromStdString("债券" + std::to_string(i + 1)));
    }
    pgeDataMain->hide();
    area.DataLayout->addWidget(pgeDataMain);
    layout->addWidget(area.Panel, 1);

    SetUpBAChart(*wcChart);
    wcChart->AxBottom().XLabelByOrder = false;
    // No rows are loaded yet, so this only sets the titles and axes and draws the chart without a
    // bond's line.
    DrawChart();

    for (QWidget* edit : {static_cast<QWidget*>(edtNetPrice), static_cast<QWidget*>(edtChangeArea),
                          static_cast<QWidget*>(edtSpace), static_cast<QWidget*>(dtpDate)})
        edit->installEventFilter(this);
    // The spin boxes' inner line edits get the filter too, since eventFilter tells its targets
    // apart by type: line edits for key presses, the outer widgets for focus. The date edit's
    // inner line is left out, as a date in its format contains "-".
    for (QAbstractSpinBox* spin :
         {static_cast<QAbstractSpinBox*>(edtNetPrice), static_cast<QAbstractSpinBox*>(edtChangeArea),
          static_cast<QAbstractSpinBox*>(edtSpace)})
        spin->findChild<QLineEdit*>()->installEventFilter(this);
    WireBABondSlots(*pnlLeft, *this, *this);
    connect(cbbAnalyse, &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [this] { cbbAnalyseChange(); }); });
    connect(pgeDataMain, &QTabWidget::currentChanged, this,
            [this] { core::Guarded(this, [this] { pgeDataMainChange(); }); });
    connect(edtChangeArea, &QSpinBox::valueChanged, this,
            [this] { core::Guarded(this, [this] { edtChangeAreaChange(); }); });
    connect(edtSpace, &QDoubleSpinBox::valueChanged, this,
            [this] { core::Guarded(this, [this] { edtSpaceChange(); }); });

    WireGridEvents(*FBondGrid);
    // Reads FBondList at the time a command is made, not now, so both requests carry the bonds of
    // the latest click. The order of the codes is the order of the list.
    const auto codes = [this] {
        std::vector<std::string> c;
        for (const TBondInfo& b : FBondList)
            c.push_back(b.BondCode);
        return c;
    };
    FBondGrid->b1Grid().OnModifyCommand = [codes](TZrB1Grid&, std::string& ACommand) {
        ACommand += BABondGridParams(codes());
    };
    // The step goes out as text with the number of decimals its edit shows, which is one; the
    // price and the range are passed as numbers.
    FDataGrid->b1Grid().OnModifyCommand = [this, codes](TZrB1Grid&, std::string& ACommand) {
        ACommand += BASensitivityParams(codes(), BAYmd(dtpDate->date()), edtNetPrice->value(), edtChangeArea->value(),
                                        core::format::FormatFixed(edtSpace->value(), edtSpace->decimals()));
    };
    LoadGridConfig(*FDataGrid, {});
    LoadGridConfig(*FBondGrid, {});
}

TfrmBABondSensitivity::~TfrmBABondSensitivity() = default;

TZrB1Grid* TfrmBABondSensitivity::DataGrid() { return &FDataGrid->b1Grid(); }

bool TfrmBABondSensitivity::IsSecurityIDInput(QLineEdit& AEdit) {
    FThread.check();
    return pnlLeft->IsSecurityIDInput(AEdit, Env().Context);
}

// Returning true swallows a sign key before the line edit sees it; any other event goes on to the
// base class. Focus changes of the outer edits are passed to OnEditEnter and OnEditExit, which the
// page uses to switch its smart input off and on.
bool TfrmBABondSensitivity::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(AWatched)) {
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        // The number fields take no sign.
        if (key->text() == QStringLiteral("-") || key->text() == QStringLiteral("+"))
            return true;
    } else if (AEvent->type() == QEvent::FocusIn && !qobject_cast<QLineEdit*>(AWatched)) {
        core::Guarded(this, [this] {
            if (OnEditEnter)
                OnEditEnter(*this);
        });
    } else if (AEvent->type() == QEvent::FocusOut && !qobject_cast<QLineEdit*>(AWatched)) {
        core::Guarded(this, [this] {
            if (OnEditExit)
                OnEditExit(*this);
        });
    }
    return TfrmBABaseFrame::eventFilter(AWatched, AEvent);
}

// setValue fires valueChanged again, so this method re-enters itself once: 350 is set back to 200,
// and the second call finds 200 not above the limit and stops. The edit's own range goes to 1000
// so that the larger number can be typed at all.
void TfrmBABondSensitivity::edtChangeAreaChange() {
    if (edtChangeArea->value() > 200)
        edtChangeArea->setValue(static_cast<int>(BAClampToLimit(edtChangeArea->value())));
}

void TfrmBABondSensitivity::edtSpaceChange() {
    if (edtSpace->value() > 200)
        edtSpace->setValue(BAClampToLimit(edtSpace->value()));
}

// Hands the current FIsLoadData to the slot panel and to the base class, so the flag has to be
// changed before this call.
void TfrmBABondSensitivity::ShowLoadState() {
    pnlLeft->ShowLoadState(FIsLoadData);
    SetLoadData(FIsLoadData);
}

// Starts a load, or stops the running one. The flag is raised only after the bonds and the numbers
// have passed their checks, so a refused query does not leave the frame looking busy.
void TfrmBABondSensitivity::btnQueryClick() {
    FThread.check();
    if (FIsLoadData) {
        StopGridData(*FBondGrid);
        StopGridData(*FDataGrid);
        FIsLoadData = false;
        ShowLoadState();
        return;
    }
    FBondList.clear();
    const std::array<TBASlot, 5> slots = pnlLeft->Slots();
    // The colour goes by the slot, not by the place in the list: with only slots 0 and 2 picked,
    // the second bond has list index 1 but colour 2. A bond thus keeps its slot's colour when
    // another slot is empty.
    for (const int i : BASensitivityBonds(slots))
        FBondList.push_back({BABondName(slots[i].Text), BABondCode(slots[i].Text), kBABondColors[i], 0});
    if (FBondList.empty()) {
        ShowBAMessage(this, "请选择债券");
        return;
    }
    const TBAFieldMessage check = BASensitivityCheck(edtNetPrice->value(), edtChangeArea->value(), edtSpace->value());
    if (!check.Message.empty()) {
        // When this returns false the method leaves without touching the edits. Otherwise the
        // focus goes to the field at fault: 1 is the range, 2 the step, anything else the price.
        if (!ShowBAInfo(this, check.Message))
            return;
        (check.Field == 1   ? static_cast<QWidget*>(edtChangeArea)
         : check.Field == 2 ? static_cast<QWidget*>(edtSpace)
                            : static_cast<QWidget*>(edtNetPrice))
            ->setFocus();
        return;
    }
    dtpDate->setFocus();
    FIsLoadData = true;
    ShowLoadState();
    // The two answers may come in either order. Taking the larger value keeps the bar from running
    // back: at 75, set by AfterLoadGridData, it stays at 75, and at 20 it goes to 50.
    QueryGridData(*FBondGrid, [this] { pnlLeft->SetProgress(std::max(50, pnlLeft->pbProgress->value())); });
    // Only the data grid's answer ends the load; the bond grid's answer just moves the progress
    // bar.
    QueryGridData(*FDataGrid, [this] { AfterLoadGridData(); });
}

// Runs once the data grid has its rows. An exception from the drawing or the tabs is logged and
// not passed on, so the flag is still cleared below; otherwise the next click would be taken as a
// stop.
void TfrmBABondSensitivity::AfterLoadGridData() {
    FThread.check();
    pnlLeft->SetProgress(75);
    try {
        DrawChart();
        LayoutTabs();
    } catch (const std::exception& e) {
        if (Env().Threads.Log)
            Env().Threads.Log->SendDebugMessage(std::string("TfrmBABondSensitivity.AfterLoadGridData错误") + e.what(),
                                                "BA", true);
    }
    FIsLoadData = false;
    ShowLoadState();
}

void TfrmBABondSensitivity::cbbAnalyseChange() { DrawChart(); }

// Redraws from the rows already in FDataGrid, so a change of the chosen analysis needs no new
// query. It catches its own errors, which lets AfterLoadGridData go on to the tabs when the chart
// fails.
void TfrmBABondSensitivity::DrawChart() {
    using tzmchart::TAxisPosition;
    using tzmchart::TImgPosition;
    using tzmchart::TSeriesStyle;
    try {
        tzmchart::TZMChart& chart = *wcChart;
        chart.DeleteAllSeries();
        // A combo box without a choice has index -1; it is treated as the first pair.
        const TBAAxes axes = BASensitivityAxes(std::max(0, cbbAnalyse->currentIndex()));
        chart.SetTitle(axes.Title);
        chart.AxBottom().Title = axes.BottomTitle;
        chart.AllAx().SetAxisUnitString(axes.LeftUnit + ",,,,,");
        TZrB1Grid& grid = FDataGrid->b1Grid();
        // A column can be missing, as before the grid's configuration is loaded; its value then
        // counts as 0.
        const widgets::TZrF9DataGridColumn* xc = grid.GetColumn(axes.XColumn);
        const widgets::TZrF9DataGridColumn* yc = grid.GetColumn(axes.YColumn);
        for (int r = 0; r < grid.Nodes().Count(); ++r) {
            const TZrF9DataGridNode* node = grid.Nodes().GetNode(r);
            const double x = xc ? grid.GetCellAsFloat(xc, node) : 0;
            double y = yc ? grid.GetCellAsFloat(yc, node) : 0;
            const std::string name = GetBACellText(grid, "bondName", node);
            const std::string code = GetBACellText(grid, "zelmCode", node);
            const auto bond = std::find_if(FBondList.begin(), FBondList.end(),
                                           [&](const TBondInfo& b) { return b.BondCode == code; });
            // Rows of a bond that is not in the current list have no colour to draw with and are
            // passed over.
            if (bond == FBondList.end())
                continue;
            y = BACut4(y);
            // The series is made at the bond's first row, before the null test, so a bond whose
            // points are all null still has its series.
            if (!base::ui::FindChartSeries(chart, name))
                chart.AddSeries(name, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssLine, bond->BondColor,
                                bond->BondColor, false);
            // A point needs both values; one null in the pair drops it.
            if (!screener::broker::IsNullDouble(x) && !screener::broker::IsNullDouble(y))
                chart.AddSeriesData(name, x, y, core::format::FormatFloat("0.0000", x), false);
        }
        base::ui::AddChartPlaceholderPoint(chart);
        chart.Draw();
    } catch (const std::exception& e) {
        if (Env().Threads.Log)
            Env().Threads.Log->SendDebugMessage(std::string("wcChart.Draw错误") + e.what(), "BA", true);
    }
}

// Shows a tab per bond and gets its grid ready. Only tabs in use are emptied: with two bonds after
// four, tabs 2 and 3 are hidden with their old rows and are cleared when a later query needs them
// again.
void TfrmBABondSensitivity::LayoutTabs() {
    const int n = static_cast<int>(FBondList.size());
    for (int i = 0; i < 5; ++i)
        pgeDataMain->setTabVisible(i, i < n);
    for (int i = 0; i < n && i < 5; ++i) {
        core::ui::SetOutsideTabText(pgeDataMain, i, QString::fromStdString(FBondList[std::size_t(i)].BondName));
        // A grid from an earlier query is kept with its configuration. It must be emptied, because
        // FillTab takes a grid with rows as already filled.
        if (FTabGrids[std::size_t(i)]) {
            FTabGrids[std::size_t(i)]->b1Grid().Nodes().Clear();
            FTabGrids[std::size_t(i)]->b1Grid().Update();
            continue;
        }
        QWidget* tab = pgeDataMain->widget(i);
        auto* view = new TZrB1GridView(tab);
        view->setObjectName(QString::fromStdString("FTabGrid" + std::to_string(i + 1)));
        view->b1Grid().ConfigName = "BABondSensitivity";
        tab->layout()->addWidget(view);
        FTabGrids[std::size_t(i)] = view;
        // The configuration may arrive after the frame is gone. The view is a descendant of the
        // frame, so a null view also means that this must not be used. Until the callback has run
        // FillTab refuses the tab; if the user is on it by then, it is filled here.
        LoadGridConfig(*view, [this, i, view = QPointer<TZrB1GridView>(view)] {
            if (!view)
                return;
            FTabConfigured[std::size_t(i)] = true;
            if (pgeDataMain->currentIndex() == i)
                FillTab(i);
        });
    }
    pgeDataMain->update();
    if (n > 0) {
        // Moving to tab 0 fires currentChanged, which fills it. If tab 0 is current already Qt
        // sends no signal, so it has to be filled directly.
        if (pgeDataMain->currentIndex() != 0)
            pgeDataMain->setCurrentIndex(0);
        else
            FillTab(0);
    }
    pgeDataMain->show();
}

void TfrmBABondSensitivity::pgeDataMainChange() { FillTab(pgeDataMain->currentIndex()); }

// Uses the name from the list, as a tab caption with its doubled "&" would not match a row's
// bondName. The caption serves only for a tab beyond the list, for example tab 2 when a new click
// has left two bonds while three tabs still show.
std::string TfrmBABondSensitivity::TabBondName(int ATab) const {
    return ATab >= 0 && std::size_t(ATab) < FBondList.size() ? FBondList[std::size_t(ATab)].BondName
                                                             : pgeDataMain->tabText(ATab).toStdString();
}

// Copies a bond's rows from the data grid when its tab is first looked at. It does nothing for
// index -1, for a tab without a grid or for one whose configuration is still to come, so callers
// need not check.
void TfrmBABondSensitivity::FillTab(int ATab) {
    if (ATab < 0 || ATab >= 5 || !FTabGrids[std::size_t(ATab)] || !FTabConfigured[std::size_t(ATab)])
        return;
    TZrB1Grid& target = FTabGrids[std::size_t(ATab)]->b1Grid();
    // Rows present mean the tab was filled since LayoutTabs last emptied it; without this test
    // each visit would add the rows again.
    if (target.Nodes().Count() > 0)
        return;
    TZrB1Grid& grid = FDataGrid->b1Grid();
    const std::string caption = TabBondName(ATab);
    const int columns = grid.Columns().ColumnCount();
    for (int r = 0; r < grid.Nodes().Count(); ++r) {
        const TZrF9DataGridNode* node = grid.Nodes().GetNode(r);
        if (GetBACellText(grid, "bondName", node) != caption)
            continue;
        TZrF9DataGridNode* copy = target.Nodes().AddNode();
        // Copying by column index works because both grids load the same configuration name,
        // "BABondSensitivity". The display text is copied, so the tab shows values as the data
        // grid formats them.
        for (int c = 0; c < columns; ++c)
            copy->SetValue(c, grid.GetCellDisplayStr(grid.Columns().GetColumn(c), node));
    }
    target.Update();
}

// Reads the data grid and not the tab grids, which are filled only on a visit; a bond whose tab
// was never opened still gets its sheet. The first row holds the captions.
std::vector<TfrmBABondSensitivity::TSheetRows> TfrmBABondSensitivity::WorkbookSheets() {
    std::vector<TSheetRows> sheets;
    TZrB1Grid& grid = FDataGrid->b1Grid();
    const int visible = std::min(grid.VisibleColumnCount(), grid.Columns().ColumnCount());
    for (int t = 0; t < pgeDataMain->count(); ++t) {
        if (!pgeDataMain->isTabVisible(t))
            continue;
        TSheetRows sheet;
        sheet.Name = TabBondName(t);
        std::vector<std::string> captions;
        for (int j = 0; j < visible; ++j)
            captions.push_back(grid.Columns().GetColumn(j)->Caption);
        sheet.Rows.push_back(std::move(captions));
        for (int r = 0; r < grid.Nodes().Count(); ++r) {
            const TZrF9DataGridNode* node = grid.Nodes().GetNode(r);
            if (GetBACellText(grid, "bondName", node) != sheet.Name)
                continue;
            // Column 0 becomes a running number within the sheet: Rows already holds the caption
            // row, so its size is 1 for the first bond row, 2 for the next.
            std::vector<std::string> row{std::to_string(sheet.Rows.size())};
            for (int j = 1; j < visible; ++j)
                row.push_back(grid.GetCellDisplayStr(grid.Columns().GetColumn(j), node));
            sheet.Rows.push_back(std::move(row));
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

bool TfrmBABondSensitivity::WriteWorkbook() {
    FThread.check();
    if (FBondList.empty())
        return false;
    const std::filesystem::path file = base::ui::ChooseB1ExportFile(this);
    if (file.empty())
        return false;
    std::vector<base::ui::TB1WorkbookSheet> sheets;
    for (const TSheetRows& s : WorkbookSheets()) {
        base::ui::TB1WorkbookSheet& sheet = sheets.emplace_back();
        sheet.Name = s.Name;
        // Empty cells are not written. Row 0, the captions, differs from the data rows in the
        // first of the two flags.
        for (std::size_t r = 0; r < s.Rows.size(); ++r)
            for (std::size_t c = 0; c < s.Rows[r].size(); ++c)
                if (!s.Rows[r][c].empty())
                    sheet.Cells.push_back({static_cast<int>(r), static_cast<int>(c), s.Rows[r][c], r == 0, true});
        // Three rows below the last used one.
        sheet.Cells.push_back({static_cast<int>(s.Rows.size()) + 2, 0, "数据来源：Zelm资讯", true, false});
    }
    // The writer replaces the file only once the new one is complete.
    if (std::string error; !base::ui::WriteB1SheetWorkbook(sheets, file, error)) {
        base::ui::ShowB1Message(this, "导出失败: " + error, "提示", base::ui::TZrB1BoxKind::Error);
        return false;
    }
    exportwriters::ExportHost().OpenDocument(file);
    return true;
}

}  // namespace bond::analysis::ui
