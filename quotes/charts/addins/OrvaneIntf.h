#pragma once

// What the chart markers call of the research view: its manager (the
// research item of a security, the assessment view) and a security's
// research item (rating changes, target prices, the reports of the day, and
// asynchronous requests for them). The research view implements these and
// its frame hands the manager out; until it exists there is none and the
// markers show nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quotes::charts::addins {

// Data types of the research item.
inline constexpr int kOrvaneRatings = 500;
inline constexpr int kOrvaneTargetPrices = 501;
inline constexpr int kOrvaneQuoteTimeReports = 504;
// Target price values.
inline constexpr int kOrvaneTargetHigh = 509;
inline constexpr int kOrvaneTargetAverage = 510;
inline constexpr int kOrvaneTargetLow = 511;

// One rating change.
struct TZrOrvaneLightDataItem {
    std::int32_t FDateTime = 0;  // yyyymmdd
    std::string FTital;
    std::int32_t FBuyFlag = 0;  // 1 upgrade, -1 downgrade, 0 kept, 3 shown as "？"
};

// One report of the day at a quote time.
struct TZrOrvaneReportItem {
    std::string FRPTime;  // "HHMM..."
    std::string FRPWriter;
    std::string FRPTitle;
    std::int32_t FRPAChange = 0;
};

class IOrvaneItem {
public:
    virtual ~IOrvaneItem() = default;
    // Copies of what the item holds now.
    virtual std::vector<TZrOrvaneLightDataItem> GetOrvaneLightList() = 0;
    virtual std::vector<TZrOrvaneReportItem> GetOrvaneReportList() = 0;
    // A target price value; 0 when none.
    virtual double GetOrvaneTrigetPriceData(int valueID) = 0;
    // Asks for a data type; `done` runs with the type on a worker thread once
    // it arrived.
    virtual void RequestData(int dataType, const std::vector<std::string>& params, std::function<void(int)> done) = 0;
    virtual void CancelLastRequest() = 0;
};

class IOrvaneManager {
public:
    virtual ~IOrvaneManager() = default;
    // The research item of a security; null when there is none.
    virtual std::shared_ptr<IOrvaneItem> GetOrvane(const std::string& code) = 0;
    // Opens the assessment view of a security.
    virtual void GetStockAssess(const std::string& code, int date, int kind, const std::string& text) = 0;
};

// A page frame that holds the research view's manager.
class IOrvaneManagerSource {
public:
    virtual std::shared_ptr<IOrvaneManager> OrvaneManager() const = 0;

protected:
    ~IOrvaneManagerSource() = default;
};

}  // namespace quotes::charts::addins
