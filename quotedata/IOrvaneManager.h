#pragma once

// The research view's data centre, held in the shared cache under
// "IOrvaneManager" (null while no research server is known): a security's
// research item (rating changes, target prices and the reports of the day,
// with asynchronous requests for them), the lists of the day's research
// items, and the assessment view. The chart markers, the research report
// servers and the report widgets all reach this one service.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quotedata {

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

// One research item of the day.
struct TZrReportItem {
    std::string FRPZelmCode;
    std::string FRPWriter;
    std::string FRPTitle;
    std::string FRPTime;  // the quote time, "HHMM..."
    // 1, -1, 0 or 3; -2 when the research server gave no number.
    std::int32_t FRPAChange = -2;
};

class IOrvaneItem {
public:
    virtual ~IOrvaneItem() = default;
    // Copies of what the item holds now.
    virtual std::vector<TZrOrvaneLightDataItem> GetOrvaneLightList() = 0;
    virtual std::vector<TZrReportItem> GetOrvaneReportList() = 0;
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
    // Kind 504: the day's research items of every code (`code` empty) or of
    // one code; other kinds give nothing.
    virtual std::vector<TZrReportItem> GetOrvaneListData(std::int32_t kind, const std::string& code) = 0;
    // Opens the assessment view of a security (date yyyymmdd or 0).
    virtual void GetStockAssess(const std::string& code, int date, int kind, const std::string& text) = 0;
};

}  // namespace quotedata
