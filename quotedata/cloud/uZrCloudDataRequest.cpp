/*
 * Carries a cloud report from its definition through download and import, and reads the stored
 * rows back. A request owns one message window and a map of its running items; firing an item
 * sends the command, and the downloader's events come back through that window. A finished
 * download goes to an import thread, whose result is posted to the window again, where the item is
 * dropped and the caller's handler runs. Reading is separate: a data item keeps the result of its
 * last query and converts cells on demand, giving defaults rather than throwing.
 */
#include "quotedata/cloud/uZrCloudDataRequest.h"

#include "core/contracts/ZrExceptions.h"
#include "core/download/ZrHttpDownLoader.h"
#include "core/format/ZrFormat.h"
#include "outside/Sqorra/Sqorra.h"
#include "platform/text/Text.h"

namespace quotedata::cloud {

namespace {

// The downloaders' windows run their events through the request's window,
// so a request has one message loop to be pumped.
void forwardToRequest(void* context, void (*run)(void*), void* arg) {
    static_cast<platform::MsgTarget*>(context)->post([run, arg] { run(arg); });
}

// On failure the output keeps its old value, so callers set a default first and test the result.
bool toInt(const std::string& text, std::int32_t& out) {
    const std::optional<std::int32_t> v = platform::text::parseInt32(text);
    if (v)
        out = *v;
    return v.has_value();
}

bool toDouble(const std::string& text, double& out) {
    const std::optional<double> v = platform::text::parseDecimal(text);
    if (v)
        out = *v;
    return v.has_value();
}

}  // namespace

// --- TCloudReportItem --------------------------------------------------------------

TCloudReportItem::TCloudReportItem(std::string key, TCloudReportDefinition def, std::weak_ptr<TCloudDataMgr> mgr)
    : FKey(std::move(key)),
      m_CloudDataMgr(std::move(mgr)),
      FTableInfo(std::move(def.Table)),
      FViewInfo(std::move(def.View)),
      FReportCmd(std::move(def.Cmd)) {}

// The manager is held weakly and may already be gone; then there is no entry left to remove.
TCloudReportItem::~TCloudReportItem() {
    if (auto mgr = m_CloudDataMgr.lock())
        mgr->RemoveRequestItem(FKey);
}

// Must run before GetCloudDataRequest: a request copies these values when it is made, so a later
// change reaches only later requests.
void TCloudReportItem::SetParams(const std::string& host, std::int32_t port, const std::string& url) {
    FHost = host;
    FPort = port;
    FUrl = url;
}

// The request takes a shared pointer to this report item and so keeps it alive; that requires the
// item itself to be owned by a shared_ptr.
std::shared_ptr<ICloudDataRequest> TCloudReportItem::GetCloudDataRequest() {
    return std::make_shared<TCloudDataRequest>(shared_from_this(), FHost, FPort, FUrl);
}

// --- TCloudDataRequest -------------------------------------------------------------------

TCloudDataRequest::TCloudDataRequest(std::shared_ptr<TCloudReportItem> item, const std::string& host, std::int32_t port,
                                     const std::string& url)
    : FWindowHandle(std::make_unique<platform::MsgTarget>()),
      m_iCloudReportItem(std::move(item)),
      FHost(host),
      FPort(port),
      FUrl(url),
      m_RequestCmdObj(m_iCloudReportItem->ReportCmd().WithoutValues()) {
    // The host's loop is picked up once, here. A request made before SetHostExecutor does not get
    // it afterwards.
    if (auto mgr = m_iCloudReportItem->Mgr().lock())
        if (mgr->HostPost())
            FWindowHandle->setHostExecutor(mgr->HostPost(), mgr->HostContext());
}

// Callers may still hold items. Detaching clears their raw pointer back to this request, so firing
// one later returns without doing anything.
TCloudDataRequest::~TCloudDataRequest() {
    for (auto& [id, item] : m_dicIDOfRequestItem)
        item->Detach();
    m_dicIDOfRequestItem.clear();
}

// The item gets its own copy of the command with empty values, so parameters set on one item don't
// show in another. The map keeps the item alive until Finish, even if the caller lets go of it.
// With the manager gone the item has no communication object and fails when fired.
std::shared_ptr<IRequestItem> TCloudDataRequest::GetRequestItem() {
    ZrPtr<core::IComm> comm;
    if (auto mgr = m_iCloudReportItem->Mgr().lock())
        comm = mgr->Settings().Comm;
    auto item = std::make_shared<TRequestItem>(this, ++m_nID, m_RequestCmdObj, FHost, FPort, FUrl, comm);
    m_dicIDOfRequestItem[item->ID()] = item;
    return item;
}

void TCloudDataRequest::Progress(std::int32_t progress, std::uint32_t data) {
    FWindowHandle->post([this, progress, data] {
        // The handler is looked up when the message runs, so one replaced or cleared after posting
        // is respected.
        if (FOnProgressEvent)
            FOnProgressEvent(progress, data);
    });
}

void TCloudDataRequest::Failed(std::int32_t itemID, std::uint32_t data, const std::string& error) {
    // Posted, so the item is never freed inside its own call.
    FWindowHandle->post([this, itemID, data, error] { Finish(itemID, false, data, error); });
}

void TCloudDataRequest::Finish(std::int32_t itemID, bool ok, std::uint32_t data, const std::string& error) {
    // The item goes first: a handler may ask for new items or free the request's user.
    std::shared_ptr<TRequestItem> item;
    if (auto it = m_dicIDOfRequestItem.find(itemID); it != m_dicIDOfRequestItem.end()) {
        item = std::move(it->second);
        m_dicIDOfRequestItem.erase(it);
        // An item serves until its first result: once detached it ignores FireRequest, and a new
        // one must be asked for.
        item->Detach();
    }
    // Reached even when the id was not in the map, so the outcome is still reported.
    if (FOnCloudDataUpdate)
        FOnCloudDataUpdate(ok, data, error);
}

void TCloudDataRequest::DownLoadEnd(std::int32_t itemID, bool ok, const std::string& stream, std::uint32_t data,
                                    const std::string& error) {
    if (!ok) {
        Failed(itemID, data, error);
        return;
    }
    auto found = m_dicIDOfRequestItem.find(itemID);
    auto mgr = m_iCloudReportItem->Mgr().lock();
    if (found == m_dicIDOfRequestItem.end() || !mgr) {
        Failed(itemID, data, "cloud store closed");
        return;
    }
    // The job gets copies, so the import thread never reads the request or the manager. The shared
    // pointer keeps the caller's analysis object alive until the import is done with it.
    const TCloudRequestItem table = m_iCloudReportItem->GetCloudTableInfo();
    const std::shared_ptr<ICloudReportAnalysis> analysis = found->second->GetReportAnalysis();
    const std::filesystem::path dbFile = mgr->DataBaseFile();
    const std::size_t maxBytes = mgr->Settings().MaxReportBytes;
    // The import reports through the window's handle: once the request (and
    // with it the window) is gone, the post is dropped, and `this` in the
    // message is never reached.
    platform::MsgTarget::Handle window = FWindowHandle->handle();
    mgr->StartImport([window, table, analysis, dbFile, maxBytes, stream, data, itemID, this] {
        std::string error;
        const bool ok = RunCloudImport(dbFile, table, analysis, stream, maxBytes, error);
        window.post([this, ok, data, itemID, error] { Finish(itemID, ok, data, error); });
    });
}

// --- TRequestItem --------------------------------------------------------------------------

TRequestItem::TRequestItem(TCloudDataRequest* request, std::int32_t id, const TCloudRequestCmd& cmd,
                           const std::string& host, std::int32_t port, const std::string& url, ZrPtr<core::IComm> comm)
    : FRequest(request), FHost(host), FPort(port), FUrl(url), FID(id), m_RequestCmdObj(cmd) {
    // Without a communication object no loader is made; FireRequest reports that as an error
    // instead of the constructor throwing.
    if (comm) {
        m_httpLoader = std::make_unique<core::TZrHttpDownLoader>(comm);
        m_httpLoader->RequestType = core::rtPOST;
        m_httpLoader->Window().setHostExecutor(forwardToRequest, &request->Window());
        // Both handlers capture this item by raw pointer, which is why Detach has to clear them
        // before the item goes.
        m_httpLoader->OnDownLoaderEndEvent = [this](bool ok, const std::string& stream, const std::string& error,
                                                    std::uint32_t downloadID) {
            const auto it = m_dicIDofRequestData.find(downloadID);
            if (it == m_dicIDofRequestData.end() || !FRequest)
                return;
            // Copied before the erase, which invalidates the iterator. With the entry gone, a
            // later event for the same download is ignored.
            const std::uint32_t data = it->second;
            m_dicIDofRequestData.erase(it);
            FRequest->DownLoadEnd(FID, ok, stream, data, error);
        };
        m_httpLoader->OnProgressEvent = [this](std::int32_t progress, std::uint32_t downloadID) {
            const auto it = m_dicIDofRequestData.find(downloadID);
            if (it != m_dicIDofRequestData.end() && FRequest)
                FRequest->Progress(progress, it->second);
        };
    }
}

TRequestItem::~TRequestItem() { Detach(); }

// Can run more than once: Finish, the request's destructor and the item's own destructor all call
// it.
void TRequestItem::Detach() {
    FRequest = nullptr;
    if (m_httpLoader) {
        m_httpLoader->OnDownLoaderEndEvent = nullptr;
        m_httpLoader->OnProgressEvent = nullptr;
    }
}

void TRequestItem::SetRequestParam(const std::string& name, const std::string& value) {
    m_RequestCmdObj.SetParam(name, value);
}

// 1 only when there is a loader and it reports an abort, otherwise 0.
std::int32_t TRequestItem::Abort() { return m_httpLoader && m_httpLoader->Abort() ? 1 : 0; }

// Failures found here are posted, so the handler runs after this call has returned. They are
// checked before a download number is taken, so none leaves an entry in the map.
void TRequestItem::FireRequest(std::uint32_t data) {
    if (!FRequest)
        return;
    std::string command;
    try {
        // Throws when a parameter value holds a square bracket; the text of the exception becomes
        // the request's error.
        command = m_RequestCmdObj.GetRequestCmd();
    } catch (const EConvertError& e) {
        FRequest->Failed(FID, data, e.what());
        return;
    }
    if (!m_httpLoader) {
        FRequest->Failed(FID, data, "no communication object");
        return;
    }
    if (FHost.empty() || FUrl.empty()) {
        FRequest->Failed(FID, data, "no data server or service URL");
        return;
    }
    m_httpLoader->SetParams(FHost, FPort, FUrl, command);
    // Stored before firing so that an event can find it at once. With the counter at 4, firing
    // with data 7 stores 5 -> 7; events for download 5 then hand the caller its 7.
    m_dicIDofRequestData[++FRequestDataID] = data;
    m_httpLoader->FireRequest(FRequestDataID);
}

// --- TCloudDataItem ------------------------------------------------------------------------------

TCloudDataItem::TCloudDataItem(std::string viewName, std::shared_ptr<sqorra::ISqliteDataBase> db,
                               std::function<void(const std::string&)> log)
    : FViewName(std::move(viewName)), m_iDataBase(std::move(db)), m_iAppLog(std::move(log)) {}

// Calling an empty std::function would throw, so a missing log is skipped.
void TCloudDataItem::Log(const std::string& text) const {
    if (m_iAppLog)
        m_iAppLog(text);
}

void TCloudDataItem::PrepareData() { PrepareData("SELECT * FROM " + FViewName); }

void TCloudDataItem::PrepareData(const std::string& query) { PrepareData(query, {}); }

void TCloudDataItem::PrepareData(const std::string& query, std::span<const std::string> values) {
    // The old result goes first, so after a failed query the item reads as empty instead of
    // showing stale rows. The failure is only logged; callers see zero rows.
    FIDataSet.reset();
    try {
        FIDataSet = m_iDataBase->Query(query, values);
    } catch (const std::exception& e) {
        Log(core::format::Format("PrepareData error: %s", {std::string(e.what())}));
    }
}

// Flattens the result row by row: with 2 rows of 3 columns, row 1 column 2 lands at index 5. The
// returned reference is to a member that the next call overwrites, so copy it to keep it.
const std::vector<std::string>& TCloudDataItem::ExecuteSQL(const std::string& query) {
    m_lstSQLResult.clear();
    PrepareData(query);
    if (FIDataSet)
        for (int r = 0; r < FIDataSet->RowCount(); ++r)
            for (int c = 0; c < FIDataSet->ColCount(); ++c)
                m_lstSQLResult.push_back(FIDataSet->Value(r, c));
    return m_lstSQLResult;
}

std::int32_t TCloudDataItem::GetRowCounts() { return FIDataSet ? FIDataSet->RowCount() : 0; }
std::int32_t TCloudDataItem::GetColCounts() { return FIDataSet ? FIDataSet->ColCount() : 0; }

// Null for any index out of range, negative ones included. The pointer leads into the current
// result and must not be kept across PrepareData.
const std::string* TCloudDataItem::Cell(std::int32_t row, std::int32_t col) const {
    if (!FIDataSet || row < 0 || col < 0 || row >= FIDataSet->RowCount() || col >= FIDataSet->ColCount())
        return nullptr;
    return &FIDataSet->Value(row, col);
}

// "12" gives 12; a missing cell and a text such as "abc" both give 0, so 0 alone does not prove a
// stored zero.
std::int32_t TCloudDataItem::ValueAsInt(std::int32_t row, std::int32_t col) {
    std::int32_t v = 0;
    const std::string* cell = Cell(row, col);
    return cell && toInt(*cell, v) ? v : 0;
}

std::int32_t TCloudDataItem::ValueAsInt(const std::string& name, std::int32_t row) {
    if (!FIDataSet)
        return 0;
    // The name is upper-cased before the lookup, so callers may write it in either case.
    const std::string* cell = Cell(row, FIDataSet->ColumnIndex(platform::text::asciiUpper(name)));
    std::int32_t v = 0;
    if (!cell) {
        Log(core::format::Format("ValueAsInt error: %s value is %s", {name, std::string()}));
        return 0;
    }
    return toInt(*cell, v) ? v : 0;
}

// A missing cell gives 0 and a log line, while a text that is no number gives kCloudNotANumber,
// which lets callers tell the two apart.
double TCloudDataItem::ValueAsDouble(std::int32_t row, std::int32_t col) {
    const std::string* cell = Cell(row, col);
    if (!cell) {
        Log(core::format::Format("ValueAsDouble error: value is %s", {std::string()}));
        return 0;
    }
    double v = 0;
    return toDouble(*cell, v) ? v : kCloudNotANumber;
}

double TCloudDataItem::ValueAsDouble(const std::string& name, std::int32_t row) {
    // Returns before the log, unlike the overload by column number, which logs when there is no
    // result.
    if (!FIDataSet)
        return 0;
    const std::string* cell = Cell(row, FIDataSet->ColumnIndex(platform::text::asciiUpper(name)));
    if (!cell) {
        Log(core::format::Format("ValueAsDouble error: %s value is %s", {name, std::string()}));
        return 0;
    }
    double v = 0;
    return toDouble(*cell, v) ? v : kCloudNotANumber;
}

// A missing cell and an empty one look the same here, and nothing is logged.
std::string TCloudDataItem::ValueAsString(std::int32_t row, std::int32_t col) {
    const std::string* cell = Cell(row, col);
    return cell ? *cell : std::string();
}

std::string TCloudDataItem::ValueAsString(const std::string& name, std::int32_t row) {
    // Needed although Cell tests for a result too: the column lookup below uses it before Cell is
    // entered.
    if (!FIDataSet)
        return {};
    const std::string* cell = Cell(row, FIDataSet->ColumnIndex(platform::text::asciiUpper(name)));
    return cell ? *cell : std::string();
}

}  // namespace quotedata::cloud
