/*
 * Builds a page with a button bar, a report grid beside its detail panel, and a layout panel
 * underneath. Grid and memo requests leave through InternalReqData and come back to DoDataReceive,
 * which tells them apart by FReqID and hands them to FillFromAnswer or ShowMemo. The page owns the
 * report in FReport while the grid holds a plain pointer to it, so the grid is detached whenever
 * the report is replaced or destroyed. The layout takes a separate route through FFrameManager,
 * and the exports read the grid through FDialogs.
 */
#include "reportcentre/ui/URCEventPage.h"

#include "core/http/SessionHeader.h"
#include "core/http/UHttpCommIntf.h"
#include "reportcentre/ui/URCFrameManager.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <exception>

#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/export/URCExport.h"
#include "reportcentre/ui/URCAddIn.h"
#include "reportcentre/ui/URCBarStyle.h"
#include "reportcentre/ui/URCExportDialogs.h"
#include "reportcentre/ui/URCGridViews.h"

namespace reportcentre::ui {

using namespace screener::broker;

namespace {

// The length is passed along, so a zero byte inside the text does not cut it short.
QString Q(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// Returns the new column by reference so that the caller can set its type or format in the same
// statement.
TZrGridColumn& Column(TZrGridBand& ABand, const char* ACaption, const char* AName, int AWidth = 80) {
    TZrGridColumn& c = ABand.AddColumn();
    c.Caption = ACaption;
    c.ColumnName = AName;
    c.Width = AWidth;
    return c;
}

}  // namespace

TfrmURCEventPage::TfrmURCEventPage(QWidget* AParent, IZrContext* AContext)
    : widgets::TfrmChildPageBase(AParent), FContext(AContext) {
    setObjectName("TfrmURCEventPage");
    setWindowTitle("沪深股票.并购事件");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName("URCBar");
    SetReportBarStyle(*bar);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(4, 2, 4, 2);
    FFilterButton = new QPushButton("筛选", bar);
    FFilterButton->setCheckable(true);
    FDetailButton = new QPushButton("明细", bar);
    FDetailButton->setCheckable(true);
    auto* dbf = new QPushButton("导出DBF", bar);
    auto* xls = new QPushButton("导出Excel", bar);
    for (QPushButton* b : {FFilterButton, FDetailButton, dbf, xls})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addWidget(bar);

    auto* split = new QSplitter(Qt::Horizontal, this);
    // The grid view comes first because the detail panel takes a reference to it.
    FGridView = new TZrURCReportGridView(split);
    FDetail = new TZrURCDetailPanel(*FGridView, split);
    split->addWidget(FGridView);
    split->addWidget(FDetail);
    // Of extra width the grid gets four parts and the detail panel one; the 3 and 2 given to the
    // outer layout share the height in the same way, so 500 pixels split into about 300 and 200.
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 3);
    FLayoutPanel = new QWidget(this);
    FLayoutPanel->setObjectName("URCLayoutPanel");
    layout->addWidget(FLayoutPanel, 2);

    // The lambda runs when the manager asks for settings, not here, so a session or user that
    // changes later is picked up. It holds the bare context pointer, which must stay valid as long
    // as the manager. Without a context the settings keep their defaults.
    FFrameManager = std::make_unique<TZrURCFrameManager>([context = FContext] {
        reportcentre::layout::TURCRequestSettings settings;
        ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
        if (session) {
            settings.ServerAddress = session->GetQualifiedServerByAlias(kPelmoServerAlias);
            if (std::string line = core::SessionHeaderLine(session->GetSessionID()); !line.empty())
                settings.SessionHeaders.push_back(std::move(line));
        }
        if (context) {
            const std::string user = context->GetUserID();
            // A line break in the user name would start another header line, so such a name is
            // left out and the settings go on without a UserName header.
            if (user.find_first_of("\r\n") == std::string::npos)
                settings.SessionHeaders.push_back("UserName:" + user);
            settings.CaFile = core::SharedHttpSettings(context->GetCache().get()).caFile;
        }
        return settings;
    });
    FFrameManager->OnMessage = [](TZrURCFrameManager&, const std::string& ALine) { URCWriteLog(ALine); };
    // Gives an empty address when there is no context, no session or no server under that alias.
    FFrameManager->ServerAddressOf = [context = FContext](const std::string& AAlias) {
        ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
        const TZrServerItem* server = session ? session->GetServerByAlias(AAlias) : nullptr;
        return server ? server->FServerAddress : std::string();
    };

    // The exports use FDialogs only. SetExportDialogs can point it elsewhere while FOwnDialogs
    // keeps the page's own set alive; an object handed in that way stays the caller's to delete.
    FOwnDialogs = MakeQtExportDialogs(this, FContext);
    FDialogs = FOwnDialogs.get();

    TZrURCReportGrid& grid = FGridView->grid();
    // Sends the grid's command to the data broker. An empty command sends nothing and leaves an
    // earlier request subscribed.
    grid.OnDownloadData = [this](TZrURCReportGrid& g) {
        if (g.CMD.empty())
            return;
        auto req = NewDataReq();
        req->FReqID = "URCGrid";
        req->FServerAlias = kPelmoServerAlias;
        req->FAction = kPelmoStockAction;
        req->FIsPost = true;
        req->FDataType = dtSnapshot;
        req->FCompressed = false;
        req->FPostStream = PelmoRequestBody(g.CMD);
        URCWriteLog("ReportRequest : " + g.CMD);
        // The publisher serves a subscriber once per request: the grid's
        // earlier request goes first, so that a new load (the topic run
        // again) asks the server again and no older answer comes after it.
        const ZrPtr<IZrContext> context = PageContext();
        if (const ZrPtr<IZrPublisher> publisher = context ? context->GetPublisher() : nullptr;
            publisher && FGridRequest) {
            publisher->UnSubscribeData(*FGridRequest, static_cast<IZrSubscriber*>(this));
        }
        // The copy is taken before req is moved away on the next line; the next download needs it
        // to unsubscribe this request.
        FGridRequest = std::make_unique<TZrDataReq>(*req);
        InternalReqData(std::move(req));
    };
    grid.OnFilter = [this](TZrGridColumn*) { ApplyFilter(); };
    // A memo-URL cell's text is a command whose answer's first cell is the
    // memo; a new one replaces a request still running.
    grid.OnStopGridThread = [this](TURCThreadList&) {
        const ZrPtr<IZrContext> context = PageContext();
        const ZrPtr<IZrPublisher> publisher = context ? context->GetPublisher() : nullptr;
        // The running request is not stored but rebuilt from its command, so alias, action and
        // body have to stay the same as in OnLoadMemo. An empty FMemoCommand means that no memo is
        // awaited.
        if (publisher && !FMemoCommand.empty()) {
            TZrDataReq req;
            req.FServerAlias = kPelmoServerAlias;
            req.FAction = kPelmoStockAction;
            req.FPostStream = PelmoRequestBody(FMemoCommand);
            publisher->UnSubscribeData(req, static_cast<IZrSubscriber*>(this));
        }
        FMemoCommand.clear();
    };
    grid.OnLoadMemo = [this](TZrURCReportGrid&, const std::string& ACommand) {
        // Remembered before the request goes out, so that OnStopGridThread can name it; ShowMemo
        // clears it and hides the progress label again.
        FMemoCommand = ACommand;
        FGridView->MemoPopup().lbProgress()->show();
        auto req = NewDataReq();
        req->FReqID = "URCMemo";
        req->FServerAlias = kPelmoServerAlias;
        req->FAction = kPelmoStockAction;
        req->FIsPost = true;
        req->FDataType = dtSnapshot;
        req->FCompressed = false;
        req->FPostStream = PelmoRequestBody(ACommand);
        InternalReqData(std::move(req));
    };
    // A hidden panel is not kept up to date; it is refilled when the detail button shows it.
    FGridView->OnCurrentChanged = [this] {
        if (FDetail->isVisible())
            FDetail->Refill();
    };
    QObject::connect(FFilterButton, &QPushButton::toggled, this, [this](bool on) {
        FGridView->grid().SetFilter(on);
        FGridView->Redraw();
    });
    QObject::connect(FDetailButton, &QPushButton::toggled, this, [this](bool on) {
        FDetail->setVisible(on);
        if (on)
            FDetail->Refill();
    });
    // Keeps the button in step when the panel is shown or hidden by other means. The two handlers
    // do not chase each other, since setChecked emits toggled only when the state changes.
    FDetail->OnVisableChanged = [this] { FDetailButton->setChecked(FDetail->isVisible()); };
    QObject::connect(dbf, &QPushButton::clicked, this, [this] { ExportDBF(); });
    QObject::connect(xls, &QPushButton::clicked, this, [this] { ExportExcel(); });

    // An empty report is bound first, so the grid has one to point at before any answer has
    // arrived.
    FReport = std::make_unique<TPelmoReport>();
    grid.SetReport(FReport.get());
    SetupEventColumns();
}

// Members are destroyed before the QWidget base deletes the child widgets. Without the steps here
// the grid would still be alive, pointing at a report that FReport had already freed.
TfrmURCEventPage::~TfrmURCEventPage() {
    // The layout's requests end before the page's widgets go.
    FFrameManager.reset();
    // The grid goes before the report it points into.
    FGridView->grid().SetReport(nullptr);
}

// The page may be built without a context, which is why the callers test the result before using
// it.
ZrPtr<IZrContext> TfrmURCEventPage::PageContext() { return ZrPtr<IZrContext>(FContext); }

// Sets the grid's command along with its columns, so it has to run before LoadData: with an empty
// command the download handler posts nothing.
void TfrmURCEventPage::SetupEventColumns() {
    TZrURCReportGrid& grid = FGridView->grid();
    grid.Reset();
    grid.ShowBandCaption = true;
    grid.CMD = kMAEventsCommand;
    TZrGridBand& security = grid.AddBand();
    security.Caption = "证券";
    security.Fixed = true;
    // The running number has no report field behind it, hence the empty column name; the column
    // type marks it instead.
    Column(security, "序号", "").SetColumnType(wctSeqNo);
    Column(security, "代码", "ZELMCODE").SetColumnType(wctZelmCode);
    Column(security, "简称", "STOCKNAME");
    TZrGridBand& event = grid.AddBand();
    event.Caption = "并购事件";
    Column(event, "公告日期", "NOTICEDATE");
    Column(event, "事件类型", "EVENTTYPE");
    // With this format 12345.6 reads 12,345.60.
    Column(event, "交易金额(万元)", "DEALAMOUNT").DataFormat = "#,##0.00";
    Column(event, "交易股数(万股)", "DEALSHARES");
    Column(event, "进度(%)", "PROGRESS");
    Column(event, "已完成", "FINISHED");
    Column(event, "事件说明", "DETAIL");
    Column(event, "公告链接", "NOTICEURL").SetColumnType(wctURL);
    grid.PrepareEmptyGrid();
    FGridView->Redraw();
}

void TfrmURCEventPage::LoadLayout() {
    FFrameManager->DownloadDFM(this, FLayoutPanel, kStockEventLayoutID, kStockEventLayoutPath);
}

void TfrmURCEventPage::LoadData() {
    // Counts the calls, not the answers, so a load that fails later is included.
    ++FLoads;
    FGridView->grid().LoadData();
    FGridView->Redraw();
}

// Parses into a local response first. An answer that cannot be read, reports failure or carries no
// report is logged and leaves the current report and its rows in place.
bool TfrmURCEventPage::FillFromAnswer(std::string_view AAnswer) {
    TZrURCReportGrid& grid = FGridView->grid();
    try {
        TPelmoResponse response;
        response.Deserialize(AAnswer);
        if (response.ResponseHeader.IsSuccess == 0 || !response.Report) {
            URCWriteLog("Response Data Error:" + response.Information);
            return false;
        }
        // The order matters: the move assignment frees the old report, so the grid must let go of
        // it before and receive the new pointer after.
        grid.SetReport(nullptr);
        FReport = std::move(response.Report);
        grid.SetReport(FReport.get());
        FGridView->Rebind();
        if (grid.OnAfterFillData)
            grid.OnAfterFillData(grid);
        if (FDetail->isVisible())
            FDetail->Refill();
        return true;
    } catch (const std::exception& e) {
        URCWriteLog(std::string("Response Data Error:") + e.what());
        return false;
    }
}

void TfrmURCEventPage::DoDataReceive(const TZrDataReq* ADataReq, TZrResponseStatus AStatus, std::string_view AData) {
    if (ADataReq && ADataReq->FReqID == "URCMemo") {
        // A failed memo request is passed on as an empty answer instead of being dropped, so the
        // progress label still goes away and the pop-up shows its "no content" text.
        ShowMemo(AStatus == rsSuccess ? AData : std::string_view());
        return;
    }
    if (!ADataReq || ADataReq->FReqID != "URCGrid")
        return;
    // A failed grid request is only logged; the rows already shown stay.
    if (AStatus != rsSuccess) {
        URCWriteLog("PostGridDataError : status " + std::to_string(AStatus));
        return;
    }
    URCWriteLog("ReportReceive : " + FGridView->grid().CMD + " Size: " + std::to_string(AData.size()));
    FillFromAnswer(AData);
}

void TfrmURCEventPage::ShowMemo(std::string_view AAnswer) {
    TfrmURCMemoPopUpForm& popup = FGridView->MemoPopup();
    popup.lbProgress()->hide();
    FMemoCommand.clear();
    // Stays empty on each failing path, be it an exception, a missing report or an empty first
    // column, and an empty text is what selects the "no content" message below.
    std::string text;
    try {
        TPelmoResponse response;
        response.Deserialize(AAnswer);
        if (response.Report && response.Report->RecCount() < 165536 && !response.Report->Columns.empty() &&
            !response.Report->Columns[0]->DataValues.empty())
            text = response.Report->GetValueAsString(0, 0);
    } catch (const std::exception& e) {
        URCWriteLog(std::string("LoadMemo: ") + e.what());
    }
    popup.memoContent()->setPlainText(Q(text.empty() ? URCLangText("没有相关内容", "No content") : text));
}

// Filters by rewriting RowInfos, the list of records to show; the report's values are not touched,
// so dropping a filter entry brings its rows back.
void TfrmURCEventPage::ApplyFilter() {
    TZrURCReportGrid& grid = FGridView->grid();
    if (!FReport)
        return;
    const int b = grid.FirstDataRow();
    const int rows = FReport->RecCount();
    // The matching below takes grid row b + r for record r. After an earlier filter RowInfos lists
    // just the kept records, so it is first put back to one entry per record, in order.
    FReport->RowInfos.clear();
    for (int r = 0; r < rows; ++r)
        FReport->RowInfos.push_back({0, r});
    std::vector<TPelmoRowInfo> kept;
    for (int r = 0; r < rows; ++r) {
        bool match = true;
        // Compares the text as displayed, formatting included, and needs an exact match. Entries
        // are joined by "and"; with no entries each row matches.
        for (const auto& e : grid.FilterString())
            match = match && grid.GetValueDisplayText(e.Column, b + r) == e.Text;
        if (match)
            kept.push_back({0, r});
    }
    FReport->RowInfos = kept;
    // An empty result still gets one blank data row: with 2 fixed rows, 5 kept records give 7 rows
    // and none give 3.
    grid.SetRowCount(static_cast<int>(kept.size()) + grid.FixedRows() + (kept.empty() ? 1 : 0));
    // The selected row may be gone after filtering, so the selection moves to the first data row
    // and keeps its column.
    grid.SelectCell(grid.Col, b);
    FGridView->Redraw();
}

// The exporter lives for this call only and borrows the dialogs, so FDialogs must not be null here
// or in ExportExcel.
void TfrmURCEventPage::ExportDBF() {
    TZrURCExport exporter(*FDialogs);
    exporter.ExportFolder = (platform::paths::userDir() / "export").string();
    exporter.ExportToDBF(&FGridView->grid());
}

void TfrmURCEventPage::ExportExcel() {
    TZrURCExport exporter(*FDialogs);
    exporter.ExportFolder = (platform::paths::userDir() / "export").string();
    exporter.ExportToExcel(false, &FGridView->grid());
}

}  // namespace reportcentre::ui
