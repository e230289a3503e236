#include "quotes/charts/addins/OrvaneData.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"
#include "quotes/charts/addins/AddinLog.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quotes::charts::addins {

namespace {

constexpr const char* kOrvaneCacheKey = "IOrvaneManager";
constexpr const char* kOrvaneServerAlias = "OrvaneServer";

// The shared cache's holder of the manager.
class ZR_INTERFACE IZrOrvaneService : public virtual IZrUnknown {
public:
    virtual std::shared_ptr<IOrvaneManager> Manager() = 0;
};

class TZrOrvaneService : public TZrRefCounted, public IZrOrvaneService {
public:
    explicit TZrOrvaneService(std::shared_ptr<IOrvaneManager> m) : FManager(std::move(m)) {}
    std::shared_ptr<IOrvaneManager> Manager() override { return FManager; }

private:
    std::shared_ptr<IOrvaneManager> FManager;
};

// The downloads whose answers are still wanted, by token: the item or the
// day's list (gone ones drop their answers), the data type and the caller's
// completion.
struct TOrvaneJob {
    std::weak_ptr<TZrOrvaneItem> Item;
    std::weak_ptr<TOrvaneDayReports> DayReports;
    int DataType = 0;
    std::function<void(int)> Done;
};
struct TOrvaneJobs {
    std::mutex Lock;
    std::uint64_t Next = 0;
    std::map<std::uint64_t, TOrvaneJob> Live;
};

TOrvaneJobs& OrvaneJobs() {
    static TOrvaneJobs jobs;
    return jobs;
}

void OnOrvaneDownloaded(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool&,
                        const std::string& osErrInfo, const std::string&) {
    const auto token = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pUserData));
    TOrvaneJob job;
    {
        TOrvaneJobs& jobs = OrvaneJobs();
        std::lock_guard<std::mutex> lock(jobs.Lock);
        const auto it = jobs.Live.find(token);
        if (it == jobs.Live.end())
            return;  // cancelled
        job = std::move(it->second);
        jobs.Live.erase(it);
    }
    if (job.DataType == kOrvaneQuoteTimeReports) {
        const std::shared_ptr<TOrvaneDayReports> reports = job.DayReports.lock();
        if (!reports)
            return;
        if (!bRet) {
            AddinDebugMessage("research data: the day's reports: download failed: " + osErrInfo);
            return;
        }
        if (std::optional<std::vector<TZrOrvaneReportItem>> r =
                ReadOrvaneDayReports(ocStream ? std::string_view(*ocStream) : std::string_view{}))
            reports->Replace(std::move(*r));
        else
            AddinDebugMessage("research data: the day's reports refused");
        return;
    }
    const std::shared_ptr<TZrOrvaneItem> item = job.Item.lock();
    if (!item)
        return;
    if (!bRet)
        AddinDebugMessage("research data: download failed: " + osErrInfo);
    item->Arrived(job.DataType, bRet, ocStream ? std::string_view(*ocStream) : std::string_view{});
    if (job.Done)
        job.Done(job.DataType);
}

std::uint64_t AddOrvaneJob(TOrvaneJob job) {
    TOrvaneJobs& jobs = OrvaneJobs();
    std::lock_guard<std::mutex> lock(jobs.Lock);
    const std::uint64_t token = ++jobs.Next;
    jobs.Live[token] = std::move(job);
    return token;
}

bool OrvaneJobLive(std::uint64_t token) {
    TOrvaneJobs& jobs = OrvaneJobs();
    std::lock_guard<std::mutex> lock(jobs.Lock);
    return jobs.Live.count(token) != 0;
}

void ForgetOrvaneJob(std::uint64_t token) {
    TOrvaneJobs& jobs = OrvaneJobs();
    std::lock_guard<std::mutex> lock(jobs.Lock);
    jobs.Live.erase(token);
}

bool IsDateNumber(std::int64_t d) {
    using namespace std::chrono;
    if (d < 19000101 || d > 29991231)
        return false;
    const year_month_day ymd{year{static_cast<int>(d / 10000)}, month{static_cast<unsigned>(d / 100 % 100)},
                             day{static_cast<unsigned>(d % 100)}};
    return ymd.ok();
}

// A finite number of the object's key; nullopt when missing or not a number.
std::optional<double> JsonNumber(const nlohmann::json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number())
        return std::nullopt;
    const double v = it->get<double>();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

std::string OrvaneRatingsPath(const std::string& code) {
    return "/orvane/ratings.aspx?StockCode=" + platform::http::percentEncode(code);
}

std::string OrvaneTargetPricePath(const std::string& code) {
    return "/orvane/targetprice.aspx?StockCode=" + platform::http::percentEncode(code);
}

std::optional<std::vector<TZrOrvaneLightDataItem>> ReadOrvaneRatings(std::string_view json) {
    const nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (!doc.is_object())
        return std::nullopt;
    const auto list = doc.find("ratings");
    if (list == doc.end() || !list->is_array())
        return std::nullopt;
    std::vector<TZrOrvaneLightDataItem> out;
    for (const nlohmann::json& r : *list) {
        if (!r.is_object())
            return std::nullopt;
        const std::optional<double> date = JsonNumber(r, "date"), flag = JsonNumber(r, "flag");
        const auto title = r.find("title");
        if (!date || !flag || title == r.end() || !title->is_string())
            return std::nullopt;
        if (!IsDateNumber(std::llround(*date)) || std::fabs(*flag) > 1e6)
            continue;
        out.push_back({static_cast<std::int32_t>(std::llround(*date)), title->get<std::string>(),
                       static_cast<std::int32_t>(std::llround(*flag))});
    }
    return out;
}

std::optional<TOrvaneTargetPrices> ReadOrvaneTargetPrices(std::string_view json) {
    const nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (!doc.is_object())
        return std::nullopt;
    const std::optional<double> high = JsonNumber(doc, "high"), average = JsonNumber(doc, "average"),
                                low = JsonNumber(doc, "low");
    if (!high || !average || !low || *high < 0 || *average < 0 || *low < 0)
        return std::nullopt;
    return TOrvaneTargetPrices{*high, *average, *low};
}

std::optional<std::vector<TZrOrvaneReportItem>> ReadOrvaneDayReports(std::string_view json) {
    const nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (!doc.is_object())
        return std::nullopt;
    const auto list = doc.find("reports");
    if (list == doc.end() || !list->is_array())
        return std::nullopt;
    const auto text = [](const nlohmann::json& o, const char* key) -> std::optional<std::string> {
        const auto it = o.find(key);
        return it != o.end() && it->is_string() ? std::optional<std::string>(it->get<std::string>()) : std::nullopt;
    };
    std::vector<TZrOrvaneReportItem> out;
    for (const nlohmann::json& r : *list) {
        if (!r.is_object())
            return std::nullopt;
        const std::optional<std::string> code = text(r, "code"), time = text(r, "time"), writer = text(r, "writer"),
                                         title = text(r, "title");
        const std::optional<double> change = JsonNumber(r, "change");
        if (!code || code->empty() || !time || !writer || !title || !change)
            return std::nullopt;
        // "HHMM": the markers take the hour and the minute.
        const bool clock = time->size() == 4 &&
                           std::all_of(time->begin(), time->end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                           std::stoi(time->substr(0, 2)) < 24 && std::stoi(time->substr(2)) < 60;
        if (!clock)
            return std::nullopt;
        TZrOrvaneReportItem item;
        item.FRPZelmCode = platform::text::asciiUpper(*code);
        item.FRPTime = *time;
        item.FRPWriter = *writer;
        item.FRPTitle = *title;
        // A change the markers know, else "no number".
        const long long c = std::fabs(*change) < 1e6 ? std::llround(*change) : -2;
        item.FRPAChange = (c == -1 || c == 0 || c == 1 || c == 3) && c == *change ? static_cast<std::int32_t>(c) : -2;
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<TZrOrvaneReportItem> TOrvaneDayReports::Of(const std::string& code) const {
    const std::string key = platform::text::asciiUpper(code);
    std::lock_guard<std::mutex> lock(FLock);
    if (key.empty())
        return FReports;
    std::vector<TZrOrvaneReportItem> out;
    for (const TZrOrvaneReportItem& r : FReports)
        if (r.FRPZelmCode == key)
            out.push_back(r);
    return out;
}

void TOrvaneDayReports::Replace(std::vector<TZrOrvaneReportItem> reports) {
    std::lock_guard<std::mutex> lock(FLock);
    FReports = std::move(reports);
}

// ---- TZrOrvaneItem -------------------------------------------------------------

TZrOrvaneItem::TZrOrvaneItem(std::string code, ZrPtr<core::IComm> comm, TOrvaneServer server, int timeoutSeconds,
                             std::shared_ptr<const TOrvaneDayReports> dayReports)
    : FCode(std::move(code)),
      FComm(std::move(comm)),
      FServer(std::move(server)),
      FTimeout(timeoutSeconds),
      FDayReports(std::move(dayReports)) {}

TZrOrvaneItem::~TZrOrvaneItem() { CancelLastRequest(); }

std::vector<TZrOrvaneLightDataItem> TZrOrvaneItem::GetOrvaneLightList() {
    std::lock_guard<std::mutex> lock(FLock);
    return FRatings;
}

std::vector<TZrOrvaneReportItem> TZrOrvaneItem::GetOrvaneReportList() {
    return FDayReports ? FDayReports->Of(FCode) : std::vector<TZrOrvaneReportItem>{};
}

double TZrOrvaneItem::GetOrvaneTrigetPriceData(int valueID) {
    std::lock_guard<std::mutex> lock(FLock);
    switch (valueID) {
        case kOrvaneTargetHigh:
            return FTargets.High;
        case kOrvaneTargetAverage:
            return FTargets.Average;
        case kOrvaneTargetLow:
            return FTargets.Low;
        default:
            return 0;
    }
}

void TZrOrvaneItem::RequestData(int dataType, const std::vector<std::string>&, std::function<void(int)> done) {
    if ((dataType != kOrvaneRatings && dataType != kOrvaneTargetPrices) || !FComm || FServer.Host.empty())
        return;
    const std::uint64_t token = AddOrvaneJob({weak_from_this(), {}, dataType, std::move(done)});
    {
        std::lock_guard<std::mutex> lock(FLock);
        FLastToken = token;
    }
    const std::string path = dataType == kOrvaneRatings ? OrvaneRatingsPath(FCode) : OrvaneTargetPricePath(FCode);
    // The server speaks plain HTTP.
    if (FComm->ExecuteByGetAsync(FServer.Host, FServer.Port, path, FTimeout,
                                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(token)), OnOrvaneDownloaded, {},
                                 {}, false) == 0)
        ForgetOrvaneJob(token);
}

void TZrOrvaneItem::CancelLastRequest() {
    std::uint64_t token;
    {
        std::lock_guard<std::mutex> lock(FLock);
        token = std::exchange(FLastToken, 0);
    }
    if (token)
        ForgetOrvaneJob(token);
}

void TZrOrvaneItem::Arrived(int dataType, bool ok, std::string_view body) {
    if (!ok)
        return;
    if (dataType == kOrvaneRatings) {
        if (std::optional<std::vector<TZrOrvaneLightDataItem>> r = ReadOrvaneRatings(body)) {
            std::lock_guard<std::mutex> lock(FLock);
            FRatings = std::move(*r);
            return;
        }
    } else if (std::optional<TOrvaneTargetPrices> t = ReadOrvaneTargetPrices(body)) {
        std::lock_guard<std::mutex> lock(FLock);
        FTargets = *t;
        return;
    }
    AddinDebugMessage("research data: answer of " + FCode + " refused");
}

// ---- TZrOrvaneManager ----------------------------------------------------------

TZrOrvaneManager::TZrOrvaneManager(ZrPtr<core::IComm> comm, TOrvaneServer server, int timeoutSeconds,
                                   std::chrono::milliseconds dayReportsRefresh)
    : FComm(std::move(comm)),
      FServer(std::move(server)),
      FTimeout(timeoutSeconds),
      FDayReportsRefresh(dayReportsRefresh) {}

TZrOrvaneManager::~TZrOrvaneManager() {
    if (FDayReportsToken)
        ForgetOrvaneJob(FDayReportsToken);
}

void TZrOrvaneManager::RefreshDayReports() {
    if (!FComm || FServer.Host.empty())
        return;
    std::uint64_t previous;
    const std::uint64_t token = AddOrvaneJob({{}, FDayReports, kOrvaneQuoteTimeReports, {}});
    {
        std::lock_guard<std::mutex> lock(FLock);
        FDayReportsAsked = std::chrono::steady_clock::now();
        previous = std::exchange(FDayReportsToken, token);
    }
    // The latest request wins.
    if (previous)
        ForgetOrvaneJob(previous);
    if (FComm->ExecuteByGetAsync(FServer.Host, FServer.Port, kOrvaneDayReportsPath, FTimeout,
                                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(token)), OnOrvaneDownloaded, {},
                                 {}, false) == 0)
        ForgetOrvaneJob(token);
}

std::shared_ptr<IOrvaneItem> TZrOrvaneManager::GetOrvane(const std::string& code) {
    if (code.empty())
        return nullptr;
    const std::string key = platform::text::asciiUpper(code);
    std::lock_guard<std::mutex> lock(FLock);
    std::shared_ptr<TZrOrvaneItem>& item = FItems[key];
    if (!item)
        item = std::make_shared<TZrOrvaneItem>(key, FComm, FServer, FTimeout, FDayReports);
    return item;
}

std::vector<TZrOrvaneReportItem> TZrOrvaneManager::GetOrvaneListData(std::int32_t kind, const std::string& code) {
    if (kind != kOrvaneQuoteTimeReports)
        return {};
    bool due;
    {
        std::lock_guard<std::mutex> lock(FLock);
        const auto now = std::chrono::steady_clock::now();
        due = !FDayReportsAsked || now - *FDayReportsAsked >= FDayReportsRefresh;
        // One download at a time, unless the last one has outlived its time-out.
        if (due && FDayReportsToken && OrvaneJobLive(FDayReportsToken) &&
            now - *FDayReportsAsked < std::chrono::seconds(FTimeout + 1))
            due = false;
    }
    if (due)
        RefreshDayReports();
    return FDayReports->Of(code);
}

void TZrOrvaneManager::GetStockAssess(const std::string&, int, int, const std::string&) {}

std::shared_ptr<IOrvaneManager> SharedOrvaneManager(IZrContext* ctx, const ZrPtr<core::IComm>& comm) {
    const ZrPtr<IZrCache> cache = ctx ? ctx->GetCache() : nullptr;
    if (!cache)
        return nullptr;
    if (ZrPtr<IZrOrvaneService> held = zrCacheGet<IZrOrvaneService>(cache.get(), kOrvaneCacheKey))
        return held->Manager();
    const ZrPtr<IZrSession> session = ctx->GetSession();
    const TZrServerItem* item = session ? session->GetServerByAlias(kOrvaneServerAlias) : nullptr;
    if (!item || !comm)
        return nullptr;
    TOrvaneServer server;
    server.Host = item->FServerAddress.substr(0, item->FServerAddress.find(':'));
    if (item->FServerPort > 0)
        server.Port = item->FServerPort;
    auto manager = std::make_shared<TZrOrvaneManager>(comm, server);
    cache->SetObject(kOrvaneCacheKey,
                     ZrPtr<IZrUnknown>(static_cast<IZrOrvaneService*>(zrMake<TZrOrvaneService>(manager).get())));
    // The report lists and the intraday markers read the day's reports
    // before their first refresh.
    manager->RefreshDayReports();
    return manager;
}

std::shared_ptr<IOrvaneManager> SharedOrvaneManager(const ZrPtr<core::IComm>& comm) {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    const ZrPtr<IZrContext> ctx = addIn ? addIn->GetContext() : nullptr;
    return SharedOrvaneManager(ctx.get(), comm);
}

std::shared_ptr<IOrvaneManager> FrameOrvaneManager(widgets::TGraphicsFrame* frame) {
    if (const auto* s = dynamic_cast<const IOrvaneManagerSource*>(frame))
        if (std::shared_ptr<IOrvaneManager> m = s->OrvaneManager())
            return m;
    auto* ex = dynamic_cast<widgets::TGraphicsFrameEx*>(frame);
    return ex ? SharedOrvaneManager(ex->m_icomm) : nullptr;
}

}  // namespace quotes::charts::addins
