#include "quotes/charts/addins/OrvaneData.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"
#include "quotes/charts/addins/AddinLog.h"

#include <nlohmann/json.hpp>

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

// The downloads whose answers are still wanted, by token: the item (gone
// items drop their answers), the data type and the caller's completion.
struct TOrvaneJob {
    std::weak_ptr<TZrOrvaneItem> Item;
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
    const std::shared_ptr<TZrOrvaneItem> item = job.Item.lock();
    if (!item)
        return;
    if (!bRet)
        AddinDebugMessage("research data: download failed: " + osErrInfo);
    item->Arrived(job.DataType, bRet, ocStream ? std::string_view(*ocStream) : std::string_view{});
    if (job.Done)
        job.Done(job.DataType);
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

// ---- TZrOrvaneItem -------------------------------------------------------------

TZrOrvaneItem::TZrOrvaneItem(std::string code, ZrPtr<core::IComm> comm, TOrvaneServer server, int timeoutSeconds)
    : FCode(std::move(code)), FComm(std::move(comm)), FServer(std::move(server)), FTimeout(timeoutSeconds) {}

TZrOrvaneItem::~TZrOrvaneItem() { CancelLastRequest(); }

std::vector<TZrOrvaneLightDataItem> TZrOrvaneItem::GetOrvaneLightList() {
    std::lock_guard<std::mutex> lock(FLock);
    return FRatings;
}

std::vector<TZrOrvaneReportItem> TZrOrvaneItem::GetOrvaneReportList() { return {}; }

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
    std::uint64_t token;
    {
        TOrvaneJobs& jobs = OrvaneJobs();
        std::lock_guard<std::mutex> lock(jobs.Lock);
        token = ++jobs.Next;
        jobs.Live[token] = {weak_from_this(), dataType, std::move(done)};
    }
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

TZrOrvaneManager::TZrOrvaneManager(ZrPtr<core::IComm> comm, TOrvaneServer server, int timeoutSeconds)
    : FComm(std::move(comm)), FServer(std::move(server)), FTimeout(timeoutSeconds) {}

std::shared_ptr<IOrvaneItem> TZrOrvaneManager::GetOrvane(const std::string& code) {
    if (code.empty())
        return nullptr;
    const std::string key = platform::text::asciiUpper(code);
    std::lock_guard<std::mutex> lock(FLock);
    std::shared_ptr<TZrOrvaneItem>& item = FItems[key];
    if (!item)
        item = std::make_shared<TZrOrvaneItem>(key, FComm, FServer, FTimeout);
    return item;
}

void TZrOrvaneManager::GetStockAssess(const std::string&, int, int, const std::string&) {}

std::shared_ptr<IOrvaneManager> SharedOrvaneManager(const ZrPtr<core::IComm>& comm) {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    const ZrPtr<IZrContext> ctx = addIn ? addIn->GetContext() : nullptr;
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
    return manager;
}

}  // namespace quotes::charts::addins
