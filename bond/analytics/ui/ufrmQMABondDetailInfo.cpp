/*
 * Fills three grids for one bond from two data queries run by workers. Setting a bond stores its
 * code and day, then each query goes out at once or, if its layout is not there yet, from the
 * completion of the layout's worker. Commands are built from the stored fields when a query
 * starts, so a bond changed while a layout is loading is the one asked for. The quote query
 * belongs to FBestSellGrid alone, and its decoder fills the buy grid too. Worker callbacks hold
 * weak references, as a worker may end after the dialog.
 */
#include "bond/analytics/ui/ufrmQMABondDetailInfo.h"

#include <QPointer>
#include <QVBoxLayout>

#include "bond/analytics/uZrQMAQuery.h"
#include "bond/base/uZrB1Common.h"
#include "bond/base/uZrB1Module.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::analytics::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;
using base::ui::TZrF9DataGridColumn;
using base::ui::TZrF9DataGridNode;

namespace {

// A report value as the grids show it by default.
std::string ValueText(const screener::broker::TPelmoReportColumn& AColumn, int ARow) {
    // A row outside this column's own values, or a type NewB1NullCellValue refuses, gives an empty
    // text. The value is first set up for the type, then filled by the copy.
    base::TZrB1CellValue value;
    if (ARow < 0 || static_cast<std::size_t>(ARow) >= AColumn.DataValues.size() ||
        !base::NewB1NullCellValue(AColumn.DataType, value))
        return {};
    base::CopyB1CellValue(AColumn.DataValues[static_cast<std::size_t>(ARow)], value);
    return base::FormatB1CellValue(AColumn.DataType, &value, "");
}

}  // namespace

TfrmQMABondDetailInfo::TfrmQMABondDetailInfo(TCBAEnv AEnv, QWidget* AParent) : QDialog(AParent), FEnv(std::move(AEnv)) {
    FThread.check();
    setObjectName(QStringLiteral("frmQMABondDetailInfo"));
    setWindowTitle(QString::fromUtf8("债券详细信息"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(400, 360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A height above 0 fixes the panel with stretch 0; a height of 0 gives stretch 1, taking what
    // is left. At the opening size the bottom panel gets 360 - 100 - 130 = 130 pixels.
    const auto panel = [&](const char* AName, int AHeight) {
        auto* p = new QWidget(this);
        p->setObjectName(QString::fromUtf8(AName));
        (new QVBoxLayout(p))->setContentsMargins(0, 0, 0, 0);
        if (AHeight > 0)
            p->setFixedHeight(AHeight);
        layout->addWidget(p, AHeight > 0 ? 0 : 1);
        return p;
    };
    pnlBondInfo = panel("pnlBondInfo", 100);
    pnlMiddle = panel("pnlMiddle", 130);
    pnlBottom = panel("pnlBottom", 0);
    FBondInfoGrid = base::ui::AddB1GridView(pnlBondInfo, "FBondInfoGrid", "QMABondInfo");
    FBestBuyGrid = base::ui::AddB1GridView(pnlMiddle, "FBestBuyGrid", "QMABestBuy");
    FBestSellGrid = base::ui::AddB1GridView(pnlBottom, "FBestSellGrid", "QMABestSell");
    // The handlers read the fields when a command is built, not now. The buy grid has none because
    // it sends no data query.
    FBondInfoGrid->b1Grid().OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
        ACommand += QMABondInfoParams(FZelmCode, FChar8Date);
    };
    FBestSellGrid->b1Grid().OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
        ACommand += QMATopQuoteParams(FZelmCode);
    };
    // Kept so that the destructor can tell whether the manager still exists. Without a manager the
    // weak pointer stays empty, which also reads as expired.
    if (FEnv.QMAThreads.Manager)
        FManagerAlive = FEnv.QMAThreads.Manager->Alive();
}

TfrmQMABondDetailInfo::~TfrmQMABondDetailInfo() {
    // Its workers hand nothing more to a dialog that is going.
    if (!FManagerAlive.expired())
        FEnv.QMAThreads.Manager->ExitThreadsOf(this);
}

void TfrmQMABondDetailInfo::SetZelmCodeAndDate(const std::string& AZelmCode, const std::string& AChar8Date) {
    FThread.check();
    // Stored before anything is sent, since the commands are built from these two fields.
    FZelmCode = AZelmCode;
    FChar8Date = AChar8Date;
    // More than three columns counts as a loaded layout: with four the query goes out directly,
    // with three the layout is asked for first.
    if (FBondInfoGrid->b1Grid().Columns().ColumnCount() > 3)
        QueryBondInfo();
    else
        LoadConfig(*FBondInfoGrid, [this] { QueryBondInfo(); });
    // The buy layout is loaded before the sell layout, so once the sell grid has its columns the
    // buy grid's worker has ended. Testing the sell grid alone relies on that order.
    if (FBestSellGrid->b1Grid().Columns().ColumnCount() > 3)
        QueryTopQuotes();
    else
        LoadConfig(*FBestBuyGrid, [this] { LoadConfig(*FBestSellGrid, [this] { QueryTopQuotes(); }); });
}

void TfrmQMABondDetailInfo::QueryBondInfo() { Query(*FBondInfoGrid, &TfrmQMABondDetailInfo::ShowBondInfo); }

void TfrmQMABondDetailInfo::QueryTopQuotes() { Query(*FBestSellGrid, &TfrmQMABondDetailInfo::ShowTopQuotes); }

// AThen hangs on the worker's end, not on a layout having arrived. It is dropped, not queued, when
// there is no manager or a download of this grid is already running; the running one then calls
// its own continuation.
void TfrmQMABondDetailInfo::LoadConfig(TZrB1GridView& AGrid, std::function<void()> AThen) {
    const base::TZrB1ThreadEnv& env = FEnv.QMAThreads;
    if (!env.Manager)
        return;
    TZrB1Grid& grid = AGrid.b1Grid();
    // One download per grid: a second call while one runs waits for it.
    if (env.Manager->FindThread(base::cttGridConfig, this, &grid))
        return;
    auto thread = base::TZrB1BaseThread::CreateEx<base::TZrB1ModuleGridConfigThread>(true, env, kQMAModule);
    thread->SetMainFrame(this);
    thread->SetTarget(&grid);
    thread->ConfigFileName = grid.ConfigName;
    thread->OnAfterLoad = [view = QPointer<TZrB1GridView>(&AGrid)](const std::string& AXml) {
        if (view) {
            view->b1Grid().LoadFromStream(AXml);
            view->refresh();
        }
    };
    // AThen holds a bare pointer to the dialog. FAlive expires with the dialog, so a worker ending
    // later calls nothing.
    thread->OnTerminate = [alive = std::weak_ptr<const int>(FAlive), then = std::move(AThen)](base::TZrB1BaseThread&) {
        if (alive.lock() && then)
            then();
    };
    // Started last, so that the target, file name and handlers are in place before the worker
    // runs.
    thread->Start();
}

void TfrmQMABondDetailInfo::Query(TZrB1GridView& AGrid, TDecoder ADecoder) {
    const base::TZrB1ThreadEnv& env = FEnv.QMAThreads;
    TZrB1Grid& grid = AGrid.b1Grid();
    if (!env.Manager || grid.ReportName.empty())
        return;
    const std::string command = grid.GetCommand();
    // The shared pointer must outlive the raw one cast from it, or the worker could be freed while
    // it is being used below.
    const std::shared_ptr<base::TZrB1QueryThread> found = env.Manager->FindThread(base::cttData, this, &grid);
    auto* running = dynamic_cast<base::TZrB1DownloadDataThread*>(found.get());
    if (running && running->TryReload(command))
        return;
    // The worker did not take the new command. It is told to exit before another starts, to keep
    // the previous bond's answer from landing over the new one.
    if (running)
        running->SetIsExitting();
    auto thread = base::TZrB1BaseThread::CreateEx<base::TZrB1ModuleDataThread>(true, env, kQMAModule);
    thread->SetMainFrame(this);
    thread->SetTarget(&grid);
    thread->SetCommand(command);
    // The decoder is a member pointer, so one Query serves both answers. It needs a live dialog,
    // which the QPointer checks.
    thread->OnDecode = [dialog = QPointer<TfrmQMABondDetailInfo>(this), ADecoder](
                           const TStringList& AColumns, screener::broker::TPelmoResponse& AResponse) {
        if (dialog)
            (dialog.data()->*ADecoder)(AColumns, AResponse);
    };
    thread->Start();
}

void TfrmQMABondDetailInfo::ShowBondInfo(const TStringList& AColumnNames, screener::broker::TPelmoResponse& AResponse) {
    FThread.check();
    TZrB1Grid& grid = FBondInfoGrid->b1Grid();
    const screener::broker::TPelmoReport* report = AResponse.Report.get();
    // A missing report counts as 0 columns and 0 records. QMABondInfoFits must refuse that,
    // because the loop below uses report without another check.
    const int columns = report ? static_cast<int>(std::min(AColumnNames.size(), report->Columns.size())) : 0;
    const int records = report ? report->RecCount() : 0;
    // Eight values beside the four labels: a smaller grid or answer fills nothing.
    if (!QMABondInfoFits(columns, records, grid.Columns().ColumnCount(), grid.Nodes().Count()))
        return;
    // Answer column c goes to the cell QMABondInfoCell names for it, and only record 0 is read.
    for (int c = 0; c < 8; ++c) {
        const TQMACell cell = QMABondInfoCell(c);
        TZrF9DataGridColumn* column = grid.Columns().GetColumn(cell.Column);
        TZrF9DataGridNode* node = grid.Nodes().GetNode(cell.Row);
        if (column && node)
            node->SetValue(column->Tag(), ValueText(*report->Columns[std::size_t(c)], 0));
    }
    grid.invalidateAll();
    FBondInfoGrid->refresh();
}

void TfrmQMABondDetailInfo::ShowTopQuotes(const TStringList& AColumnNames,
                                          screener::broker::TPelmoResponse& AResponse) {
    FThread.check();
    // An answer without column names leaves the old quotes standing; one with names but no report
    // clears both grids.
    if (AColumnNames.empty())
        return;
    TZrB1Grid& bids = FBestBuyGrid->b1Grid();
    TZrB1Grid& offers = FBestSellGrid->b1Grid();
    for (TZrB1Grid* g : {&bids, &offers}) {
        // The sort is dropped so that rows stand in record order: record r fills row r in both
        // grids.
        g->SetSortColumn(nullptr);
        g->Nodes().Clear();
    }
    const screener::broker::TPelmoReport* report = AResponse.Report.get();
    if (report) {
        // Caps what a quote answer can grow to.
        const int records = std::min(report->RecCount(), 1000);
        // Both grids get the same number of rows before any value is set, so GetNode(r) finds a
        // row for each record. An answer of 1200 records gives 1000 rows in each.
        for (int r = 0; r < records; ++r) {
            bids.Nodes().AddNode();
            offers.Nodes().AddNode();
        }
        for (std::size_t i = 0; i < AColumnNames.size() && i < report->Columns.size(); ++i) {
            const screener::broker::TPelmoReportColumn& answer = *report->Columns[i];
            // The position in the answer, not the name, decides the grid and column; the name only
            // finds the column info that takes over the answer's data type.
            const TQMATopQuoteCell to = QMATopQuoteCell(static_cast<int>(i));
            TZrB1Grid& grid = to.Offer ? offers : bids;
            if (base::ui::TZrB1GridColumnInfo* info = grid.GetColumnInfo(AColumnNames[i]))
                info->DataType = answer.DataType;
            TZrF9DataGridColumn* column = grid.Columns().GetColumn(to.Column);
            if (!column)
                continue;
            for (int r = 0; r < records; ++r)
                grid.Nodes().GetNode(r)->SetValue(column->Tag(), ValueText(answer, r));
        }
    }
    // Done without a report too, so that the cleared rows also leave the screen.
    for (TZrB1GridView* v : {FBestBuyGrid, FBestSellGrid}) {
        v->b1Grid().Update();
        v->refresh();
    }
}

}  // namespace bond::analytics::ui
