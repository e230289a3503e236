#pragma once

// The research view's data centre, held in the shared cache under
// "IOrvaneManager" (as an IZrOrvaneService; absent until the research add-in
// registers its commands): a security's research item (rating changes,
// target prices, assessments, summaries, stock selections and SMS lists,
// with requests for them), the radar's views of the day, and the windows it
// opens. The chart markers, the research report servers and the report
// widgets all reach this one service. Every call is made on the main thread;
// notifications come back on it.

#include "core/contracts/ZrInterface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quotedata {

// Request ids of a research item.
inline constexpr int kOrvaneRatings = 500;
inline constexpr int kOrvaneTargetPrices = 501;
inline constexpr int kOrvaneQuoteTimeReports = 504;
inline constexpr int kOrvaneAssessList = 505;
inline constexpr int kOrvaneSummary = 506;
inline constexpr int kOrvaneSelectStockDetail = 508;
// Target price values.
inline constexpr int kOrvaneTargetHigh = 509;
inline constexpr int kOrvaneTargetAverage = 510;
inline constexpr int kOrvaneTargetLow = 511;

// The mode of an assessment display: views of one security, rating-change
// markers, the target-price distribution, the radar's views of every code.
enum TQVDataType : int { dtAssess = 0, dtLight = 1, dtTargetPrice = 2, dtQuote = 3 };

// One rating change.
struct TZrOrvaneLightDataItem {
    std::int32_t FDateTime = 0;  // yyyymmdd
    std::string FTital;
    std::int32_t FBuyFlag = 0;  // 1 upgrade, -1 downgrade, 0 kept, 3 shown as "？"
};

// One institution view.
struct TZrReportItem {
    std::string FRPZelmCode;
    std::string FRPWriter;  // the institution
    std::string FRPTitle;
    std::string FRPTime;  // "HHMM"
    // 1, -1, 0 or 3; -2 when the research server gave no number.
    std::int32_t FRPAChange = -2;
    std::string FRPID;
    std::string FRPType;
    std::int32_t FRPAssess = 0;  // rating code
    std::string FRPPrice;        // target price, or a mask
    std::string FRPForce;
    std::string FRPAssessStr;  // rating as words
    std::string FRPDate;       // "YYYYMMDD"
};

// The target-price band of a security.
struct TZrOrvaneTargetPriceItem {
    double FAvgPrice = 0, FMinPrice = 0, FMaxPrice = 0;
};

// One row of the main-force stock selection.
struct TZrStockSelectItem {
    std::string FZelmCode, FOpinionCount, FOpinionTime, FUpCount, FDownCount, FMakeUpCount, FMakeDownCount, FMaxPrice,
        FUpAreaFrast, FMinPrice, FUpAreaSlow, FClosePrice, FRingRate;
};

class IOrvaneItem;

// A window a queued request tells when its reply is in (the request id):
// held weakly, so a window that has gone drops the notice.
class IOrvaneWindow {
public:
    virtual void OrvaneDataArrived(std::uint32_t ARequestID) = 0;

protected:
    ~IOrvaneWindow() = default;
};
using TOrvaneWindowHandle = std::weak_ptr<IOrvaneWindow>;

// The end of an asynchronous request, on the main thread.
using TOrvaneDownloadEndNotify = std::function<void(std::uint32_t ARequestID, std::shared_ptr<IOrvaneItem> AItem)>;

// The answer to one request of RequestAnswer.
struct TOrvaneAnswer {
    std::uint32_t RequestID = 0;
    // False when the request failed or could not be sent.
    bool Ok = false;
    // The decoded reply; empty for a failure, or when the item already held
    // data that is loaded once (nothing was asked).
    std::string Text;
};
using TOrvaneAnswerNotify = std::function<void(const TOrvaneAnswer& AAnswer)>;

class IOrvaneItem {
public:
    virtual ~IOrvaneItem() = default;
    // Copies of the rating changes held now.
    virtual std::vector<TZrOrvaneLightDataItem> GetOrvaneLightList() = 0;
    // Copies of the radar's views of this security.
    virtual std::vector<TZrReportItem> GetOrvaneReportList() = 0;
    // A target price value (509 high, 510 average, 511 low); 0 otherwise.
    virtual double GetOrvaneTrigetPriceData(int valueID) = 0;
    // Asks for the rating changes (500) or the target prices (501); `done`
    // runs with the id on the main thread once the reply is in.
    virtual void RequestData(int dataType, const std::vector<std::string>& params, std::function<void(int)> done) = 0;
    virtual void CancelLastRequest() = 0;

    // A request by id with its parameters; none waits for the server. With
    // AOnEnd it goes out asynchronously and AOnEnd runs on success (true:
    // sent). Without, it is queued and AWindow, when given and still there,
    // gets OrvaneDataArrived(id) once the reply is in (505 to 508 of one
    // window and id merge while the first is out). False then, but for 505
    // with an empty first parameter when the security's own list is held.
    virtual bool RequestData(std::uint32_t /*ARequestID*/, const TOrvaneWindowHandle& /*AWindow*/,
                             const std::vector<std::string>& /*AParams*/, TOrvaneDownloadEndNotify /*AOnEnd*/) {
        return false;
    }
    // A request by id whose caller wants the answer itself: returns at once
    // (true: sent) and AOnAnswer runs once, later, on the main thread, after
    // the item took the reply in (its lists and GetOrvanestringData show
    // it), also when the request failed (Ok false). AReceiver, when given,
    // is held weakly: once it has gone, nothing runs. Never merged.
    virtual bool RequestAnswer(std::uint32_t /*ARequestID*/, const std::vector<std::string>& /*AParams*/,
                               std::weak_ptr<const void> /*AReceiver*/, TOrvaneAnswerNotify /*AOnAnswer*/) {
        return false;
    }
    virtual int GetOrvaneDataLength(int /*AOrvaneID*/) { return 0; }
    // Copies of a list by id and mode (prices masked by the rights);
    // nullopt for none.
    virtual std::optional<std::vector<TZrReportItem>> GetOrvaneListData(int /*AOrvaneID*/, TQVDataType /*AType*/) {
        return std::nullopt;
    }
    // The last summary (506), stock-selection detail (508) or reply text.
    virtual std::string GetOrvanestringData(int /*AOrvaneID*/) { return {}; }
    virtual std::string GetSecurityID() { return {}; }
};

class IOrvaneManager {
public:
    virtual ~IOrvaneManager() = default;
    // The research item of a security; null when there is none.
    virtual std::shared_ptr<IOrvaneItem> GetOrvane(const std::string& code) = 0;
    // Kind 504: the radar's views of every code (`code` empty) or of one
    // code; other kinds give nothing.
    virtual std::vector<TZrReportItem> GetOrvaneListData(std::int32_t kind, const std::string& code) = 0;
    // Opens the assessment view of a security (date yyyymmdd or 0) in a
    // TQVDataType mode, for an institution text.
    virtual void GetStockAssess(const std::string& code, int date, int kind, const std::string& text) = 0;
    virtual int ShowQVRaderSetting() { return 0; }
    virtual int ShowQVMobileSetting() { return 0; }
    virtual int ShowQVQuoteData() { return 0; }
    // Radar hints on or off.
    virtual int SetOrvaneHint(bool /*AHasShow*/) { return 0; }
};

// What the shared cache holds under kOrvaneCacheKey.
class ZR_INTERFACE IZrOrvaneService : public virtual IZrUnknown {
public:
    virtual std::shared_ptr<IOrvaneManager> Manager() = 0;
};
inline constexpr const char* kOrvaneCacheKey = "IOrvaneManager";

// The holder the registrar puts into the cache.
class TZrOrvaneService : public TZrRefCounted, public IZrOrvaneService {
public:
    explicit TZrOrvaneService(std::shared_ptr<IOrvaneManager> m) : FManager(std::move(m)) {}
    std::shared_ptr<IOrvaneManager> Manager() override { return FManager; }

private:
    std::shared_ptr<IOrvaneManager> FManager;
};

}  // namespace quotedata
