#pragma once

// The sector rotation map's history: which days of a sector's members to
// download into the cloud store's "SECTORMAP" table, turning a download into
// rows with a smoothed value (EMA) per member and day, and reading the rows
// back as colour bands. Member codes and dates reach the store's statements
// only as bound values, so a code holding a quote reads only its own rows.
// Main thread, except the analysis, which the store drives while importing.

#include "quotedata/cloud/uZrCloudDataMgr.h"
#include "quotes/special/SpecialServices.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quotedata {
class IGlobalRealTimeData;
}

namespace quotes::special {

// The first day the map can show.
inline constexpr const char* kSectorMapFirstDate = "20100101";

// The colour band (1..8) of a smoothed value; thresholds are inclusive.
int SectorMapBand(double AValue);
// The EMA after a new value.
inline double SectorMapEma(double APrevious, double AValue) { return (9 * APrevious + 2 * AValue) / 11; }

// One download: the report's column 0 is the date, columns 1.. the members
// in the order of SetData; rows are (member, date, value, EMA) per member
// and day, day after day.
class TSectorMapAnalysis : public quotedata::cloud::ICloudReportAnalysis {
public:
    explicit TSectorMapAnalysis(std::shared_ptr<quotedata::cloud::ICloudDataItem> AStore);
    // The members as comma text; loads their stored EMAs.
    void SetData(const std::string& AData);
    const std::string& GetData() const { return FData; }
    void AnalysisReport(screener::broker::TPelmoReport* AReport) override;
    std::int32_t GetRowCount() override { return FRowCount; }
    std::int32_t GetColCount() const { return 4; }
    // Column 3 advances the member's EMA: ask it once per row, in order.
    std::string GetValueText(std::int32_t ARow, std::int32_t ACol) override;
    const std::vector<double>& PrevEMA() const { return m_lstPrevEMA; }

private:
    double NextEma(std::size_t AMember, double AValue);

    std::shared_ptr<quotedata::cloud::ICloudDataItem> m_store;
    std::string FData;
    std::vector<std::string> m_lstZelmCode;
    screener::broker::TPelmoReport* FReport = nullptr;
    std::int32_t FRowCount = 0;
    std::vector<double> m_lstPrevEMA;
};

using TOnUpdateHis = std::function<void(bool ARet, std::uint32_t AData, const std::string& AErrorInfo)>;

class TSectorMapRequest {
public:
    TSectorMapRequest(quotedata::IGlobalRealTimeData* AStore, const TSpecialServices& AServices);
    ~TSectorMapRequest();
    TSectorMapRequest(const TSectorMapRequest&) = delete;
    TSectorMapRequest& operator=(const TSectorMapRequest&) = delete;

    // Downloads what the sector's members lack up to the latest trade day,
    // or reports success at once when that was fetched already. A sector
    // the context does not know reports failure (the map stops waiting).
    // AKnownTradeDate (yyyymmdd) stands in for the latest trade day while
    // neither the market's live date nor the calendar has come; with none
    // known the request reports failure, never a success with nothing fetched.
    void RequestHis(const std::string& ASectorName, std::uint32_t AData, const std::string& AKnownTradeDate = {});

    TOnUpdateHis GetOnUpdateHis() const { return FOnCloudDataUpdate; }
    void SetOnUpdateHis(TOnUpdateHis Value) { FOnCloudDataUpdate = std::move(Value); }
    quotedata::cloud::TOnProgressEvent GetOnProgressEvent() const { return FOnProgressNotify; }
    void SetOnProgressEvent(quotedata::cloud::TOnProgressEvent Value) { FOnProgressNotify = std::move(Value); }

    // The last stored date of a member ("20100101" without rows).
    std::string LastStoredDate(const std::string& ACode);
    // The latest trade date: the real-time "TradeDate" of 000001.SH, else the
    // calendar's; "0" while neither is known.
    std::string LatestTradeDate();
    const std::string& LastRequestDate() const { return FLastRequestDate; }
    const std::shared_ptr<TSectorMapAnalysis>& Analysis() const { return m_analysis; }

private:
    quotedata::IGlobalRealTimeData* m_iGlobalRealTimeData;
    TSpecialServices FServices;
    std::shared_ptr<quotedata::cloud::ICloudDataRequest> m_ICloudDataRequest;
    std::shared_ptr<quotedata::cloud::ICloudDataItem> m_ICloudDataItem;
    std::shared_ptr<TSectorMapAnalysis> m_analysis;
    std::string FFirstTradeDate = kSectorMapFirstDate;
    std::string FLastRequestDate;
    TOnUpdateHis FOnCloudDataUpdate;
    quotedata::cloud::TOnProgressEvent FOnProgressNotify;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class TSectorMapDataItem {
public:
    TSectorMapDataItem(quotedata::IGlobalRealTimeData* AStore, const TSpecialServices& AServices);

    // The member's rows from AStartDate to AEndDate (yyyymmdd), by date.
    void PrepareData(const std::string& ACode, const std::string& AStartDate, const std::string& AEndDate);
    std::int32_t GetCount();
    std::string ValueAsString(std::int32_t ACol, std::int32_t ARow);
    std::string ValueAsString(const std::string& AName, std::int32_t ARow);
    // The band of the row's EMA.
    int GetColorMap(std::int32_t ARow);
    // Today's band from the live "IndCompareRange"; 0 when there is none.
    int GetLatestColorMap(const std::string& ACode);

private:
    double LastChange(const std::string& ACode);

    quotedata::IGlobalRealTimeData* m_iGlobalRealTimeData;
    std::shared_ptr<quotedata::cloud::ICloudDataItem> m_ICloudDataItem;
    std::map<std::string, double> m_dicCodeOfLastChange;
};

}  // namespace quotes::special
