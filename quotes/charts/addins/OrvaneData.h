#pragma once

// The research data of the chart markers and the research report servers:
// the analysts' rating changes and target prices of a security and the
// reports of the day of every security, from the research server (alias
// "OrvaneServer") in the JSON of research-data.md beside this file. Here:
// the reading of the answers (any thread), the research items and their
// manager over the HTTP communication object, and the program's one manager,
// kept in the shared cache.

#include "core/contracts/ZrInterface.h"
#include "quotes/charts/addins/OrvaneIntf.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IZrContext;

namespace widgets {
class TGraphicsFrame;
}

namespace core {
class IComm;
}

namespace quotes::charts::addins {

// The request paths; the code is percent-encoded.
std::string OrvaneRatingsPath(const std::string& code);
std::string OrvaneTargetPricePath(const std::string& code);
inline constexpr const char* kOrvaneDayReportsPath = "/orvane/dayreports.aspx";

// The answers read into records; nullopt for a body that is no such answer
// (broken JSON, a missing list, a value of the wrong kind). Ratings whose
// date is no yyyymmdd are dropped.
std::optional<std::vector<TZrOrvaneLightDataItem>> ReadOrvaneRatings(std::string_view json);
struct TOrvaneTargetPrices {
    double High = 0, Average = 0, Low = 0;
};
std::optional<TOrvaneTargetPrices> ReadOrvaneTargetPrices(std::string_view json);
// The day's reports in the answer's order; an entry with an empty code or a
// time that is no "HHMM" refuses the body, as does a missing member.
std::optional<std::vector<TZrOrvaneReportItem>> ReadOrvaneDayReports(std::string_view json);

// The reports of the day of every security as the last answer brought them,
// shared by the manager and its items. Thread-safe: answers arrive on the
// communication object's workers.
class TOrvaneDayReports {
public:
    // Of one code (any case), or of all with an empty code, in the answer's order.
    std::vector<TZrOrvaneReportItem> Of(const std::string& code) const;
    void Replace(std::vector<TZrOrvaneReportItem> reports);

private:
    mutable std::mutex FLock;
    std::vector<TZrOrvaneReportItem> FReports;
};

// The research server: host and port.
struct TOrvaneServer {
    std::string Host;
    int Port = 80;
};

// A security's research item: what the last answers brought. Thread-safe:
// answers arrive on the communication object's workers.
class TZrOrvaneItem : public IOrvaneItem, public std::enable_shared_from_this<TZrOrvaneItem> {
public:
    TZrOrvaneItem(std::string code, ZrPtr<core::IComm> comm, TOrvaneServer server, int timeoutSeconds,
                  std::shared_ptr<const TOrvaneDayReports> dayReports = nullptr);
    ~TZrOrvaneItem() override;

    std::vector<TZrOrvaneLightDataItem> GetOrvaneLightList() override;
    // The security's reports of the day (the manager's list).
    std::vector<TZrOrvaneReportItem> GetOrvaneReportList() override;
    double GetOrvaneTrigetPriceData(int valueID) override;
    // Types 500 and 501; any other type starts nothing. `done` runs on the
    // worker once the answer is stored (also when it was refused: the item
    // then keeps what it had).
    void RequestData(int dataType, const std::vector<std::string>& params, std::function<void(int)> done) override;
    void CancelLastRequest() override;

    // Called by the download's completion with the answer's body.
    void Arrived(int dataType, bool ok, std::string_view body);

private:
    const std::string FCode;
    const ZrPtr<core::IComm> FComm;
    const TOrvaneServer FServer;
    const int FTimeout;
    const std::shared_ptr<const TOrvaneDayReports> FDayReports;
    std::mutex FLock;
    std::vector<TZrOrvaneLightDataItem> FRatings;
    TOrvaneTargetPrices FTargets;
    std::uint64_t FLastToken = 0;
};

// How old the day's reports may grow before a reader asks for them again.
inline constexpr std::chrono::milliseconds kOrvaneDayReportsRefresh{60000};

class TZrOrvaneManager : public IOrvaneManager {
public:
    TZrOrvaneManager(ZrPtr<core::IComm> comm, TOrvaneServer server, int timeoutSeconds = 10,
                     std::chrono::milliseconds dayReportsRefresh = kOrvaneDayReportsRefresh);
    ~TZrOrvaneManager() override;
    // One item per code (upper case), kept for the manager's life.
    std::shared_ptr<IOrvaneItem> GetOrvane(const std::string& code) override;
    // Kind 504: the reports of the day (of one code, or of all when `code`
    // is empty) as the last answer brought them; a list older than the
    // refresh interval is asked for again, and the answer serves the next
    // call. Other kinds give nothing.
    std::vector<TZrOrvaneReportItem> GetOrvaneListData(std::int32_t kind, const std::string& code) override;
    // Asks the research server for the day's reports of every security.
    void RefreshDayReports();
    // No assessment view is part of this terminal: nothing opens.
    void GetStockAssess(const std::string& code, int date, int kind, const std::string& text) override;

private:
    const ZrPtr<core::IComm> FComm;
    const TOrvaneServer FServer;
    const int FTimeout;
    const std::chrono::milliseconds FDayReportsRefresh;
    const std::shared_ptr<TOrvaneDayReports> FDayReports = std::make_shared<TOrvaneDayReports>();
    std::mutex FLock;
    std::map<std::string, std::shared_ptr<TZrOrvaneItem>> FItems;
    std::optional<std::chrono::steady_clock::time_point> FDayReportsAsked;
    std::uint64_t FDayReportsToken = 0;
};

// The program's manager: the one the shared cache holds under
// "IOrvaneManager", made over `comm` on first use when the session knows the
// research server (it asks for the day's reports at once); null without one.
std::shared_ptr<IOrvaneManager> SharedOrvaneManager(IZrContext* context, const ZrPtr<core::IComm>& comm);
// The same over the add-in's context.
std::shared_ptr<IOrvaneManager> SharedOrvaneManager(const ZrPtr<core::IComm>& comm);
// A page frame's manager: the frame's own, else the program's over the
// frame's communication object.
std::shared_ptr<IOrvaneManager> FrameOrvaneManager(widgets::TGraphicsFrame* frame);

}  // namespace quotes::charts::addins
