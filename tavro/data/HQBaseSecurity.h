#pragma once

#include "hqcalc/uZrHQDataType.h"
#include "tavro/data/IZrHQSecurity.h"
#include "tavro/data/LocalStore.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The data item of one security. It answers from the local store the rows
// that come straight from stored messages: bars (series 0-2 and 5-8 of the
// bar cycles, and 4, the previous close, from their closes), intraday
// minutes (201-204), trade, order and restore counts, level-2 order queues,
// short-term alerts and the latest real-time values.
// Derived rows 3 and 9-158 and every row of week, month and year bars come
// from the shared cycle-data computation of hqcalc, fed from the stored bars
// and latest values. Chips have no data here. Used on the host's thread.
namespace hqcalc {
class TCycleDataCalc;
class TZrHQCycleDataToMinuteImpl;
}  // namespace hqcalc

namespace tavro {

class CHQIndicaParam;
class CHQIndicaCalc;
class CLocalStoreManager;

// Gives the trading periods kept for a security type name; false when none.
using PeriodsLookup = std::function<bool(const std::string& typeName, TMarketTimeSep& out)>;

class CHQBaseSecurity : public IZrHQSecurity {
public:
    CHQBaseSecurity(int32_t handle, CHQIndicaParam* param, CHQIndicaCalc* calc, void* securityInfo,
                    CLocalStoreManager* store, PeriodsLookup periods);
    ~CHQBaseSecurity() override;

    // IZrHQSecurity
    void SetCycleType(int32_t cycleType) override;
    void SetHQAFInfo(uint8_t autoFlag, int32_t adjustType, double date) override;
    // A forward or backward ex-rights adjustment is chosen.
    bool Adjusted() const;
    TZrChipData* GetChipData(int32_t startCycle, int32_t endCycle) override;
    int32_t Prepare(int32_t seriesId, double value, int32_t flag, const int32_t* params, int32_t paramCount,
                    double dateTime) override;
    int32_t GetCycleLength(int32_t seriesId, double dateTime) override;
    int32_t GetCycleByDateFast(double date, uint8_t left) override;
    int32_t GetDataStartCycle(int32_t seriesId) override;
    void GetCycleData(int32_t seriesId, int32_t cycle, double* value, double dateTime) override;
    const char* GetTextByCycle(int32_t seriesId, double dateTime) override;
    const double* GetCycleArrayPtr(int32_t seriesId, double dateTime) override;
    double GetCycleDateTime(int32_t cycle, double dateTime) override;
    uint8_t GetHisLocalDataNew() override;
    uint8_t GetHisLocalDataOld() override;
    void ClearLocalData(uint8_t flag) override;
    uint8_t IsSuspention() override;
    void SetSuspention(uint8_t flag) override;
    uint8_t IsNeedRequestData(int32_t seriesId) override;
    double GetRealTimeData(int32_t fieldId, double dateTime) override;
    int32_t GetCycleRealTimeLength() override;
    double GetCycleRealTimeDateTime(int32_t index) override;
    int32_t ClearNonSeriesData(uint8_t flag) override;
    const TZrShortSmartItem* GetShortSmartData(int32_t index) override;
    const TZrShortSmartItem* GetSingleIDData(int32_t eventId, int32_t index) override;
    int32_t GetCountByID(int32_t id) override;
    void SetMarketTimeSep(const TMarketTimeSep* periods) override;
    void SetZelmCode(const char* code) override;
    const char* GetZelmCode() override;
    int32_t GetLatestDateBef(int32_t days) override;
    void SetSSFilter(int32_t filterType, const int32_t* params, int32_t paramCount) override;
    const hqcalc::TZrRealTimeQuote* GetMultiData(double date) override;

    // Class-only methods.
    int32_t GetBABConsignCount(double price, int32_t side, int32_t kind);
    const TZrConsignCountItem* GetConsignItem(double price, int32_t side, int32_t cycle);
    const TZrHQRestoreDataItem* GetDataRestoreData(int32_t index);
    int32_t GetHandle() const { return handle_; }
    int32_t GetLocalKLineStartDate();
    int32_t GetLocalKLineEndDate();
    int32_t GetTransactionLength(int32_t seriesId, int32_t start, int32_t end);
    void SetStockTypePro(const TStockTypePro* properties);

    // Trading sessions as fractions of a day (ascending; above 1.0 after
    // midnight), from the session record through hqcalc.
    const std::vector<double>& sessionBounds() const { return bounds_; }
    bool overnight() const { return overnight_; }
    // Intraday cycle number of a date-time within the sessions; -1 without a usable table.
    int32_t MinuteCycle(double dateTime) const;
    int32_t cycleType() const { return cycleType_; }
    const TStockTypePro& stockType() const { return stockType_; }
    void* securityInfo() const { return securityInfo_; }

private:
    // A copy of the stored series of the current bar cycle (false: none or derived).
    // The store's bar series of the cycle (its period); none for week, month and year.
    std::optional<int32_t> BarPeriod() const;
    bool BarSeries(CStoreSeries& out) const;
    // The bar series' completeness as the server stated it.
    void ServerStatus(bool& newest, bool& oldest) const;
    bool DayLikeCycle() const;
    bool SeriesOfKind(int32_t kind, CStoreSeries& out) const;
    // Fills the cache for a series id; the values' array (nullptr: no data).
    // (dateTime carries the level of the broker rows 294 and 295.)
    // `prepare`: the row is read again even where it is kept between preparations.
    const std::vector<double>* Load(int32_t seriesId, double dateTime = 0, bool prepare = false);
    // The stored level-2 order queue levels of one side, as the shared counts read them.
    hqcalc::TZrConsignPrice ConsignSide(int32_t side) const;
    // The shared intraday computation over the stored minutes and latest
    // values; false when no minutes are stored.
    bool IntradayDay(hqcalc::TZrHQCycleDataToMinuteImpl& day) const;
    // An intraday row (201-207) of the stored minutes; false when there are none.
    bool MinuteRow(int32_t seriesId, std::vector<double>& row) const;
    // An intraday indicator row (241-258, 269-271) of the stored minute
    // tables of its history kind and the latest values; false without them.
    bool IndicatorRow(int32_t seriesId, std::vector<double>& row) const;
    // A trade row (214-218, 220, 265; 222-226, 228, 266) of the stored trades; false when there are none.
    bool DealRow(int32_t seriesId, std::vector<double>& row) const;
    // The stored trade series with the most rows (the day's tick answer and the trades pushed since).
    bool TradeSeries(CStoreSeries& out) const;
    // Every stored series of a history kind.
    std::vector<CStoreSeries> AllSeriesOfKind(int32_t kind) const;
    // The level-2 trades or orders of every stored series of their kind.
    const hqcalc::TDealData& Level2List(bool deals) const;
    // A per-order trade or order row (229-239, 259-264); false when there are none.
    bool Level2Row(int32_t seriesId, std::vector<double>& row) const;
    // A broker-queue row (290-295; the level for 294 and 295); false when the side has no list.
    bool BrokerRow(int32_t seriesId, int32_t level, std::vector<double>& row) const;
    // Whether a trade-signal answer is stored, and its rows 151-155.
    bool HasSignalSeries() const;
    bool SignalRow(int32_t seriesId, std::vector<double>& row) const;
    // The code's signals, the history answer's first, then those pushed since.
    std::vector<TZrShortSmartItem> AllSignals() const;
    // The list the readers of the alerts see (the filter's event ids only),
    // read again by a preparation of its row or a filter change.
    const std::vector<TZrShortSmartItem>& SignalsView();
    std::shared_ptr<CLocalStore> Store() const;
    // The date (yyyymmdd) of the trading day under way, from the latest
    // real-time values; 0 when unknown.
    int32_t TradingDay() const;
    // The day bars of the code's K-line cache, the file the quote layer keeps
    // in the user's data folder (the default history folder: the stock-type
    // record names none).
    const hqcalc::TZrStockHistoryQuote& CachedKLines();
    // The first, or the last complete, bar date of the bars; 0 when none.
    int32_t CacheDate(const hqcalc::TZrStockHistoryQuote& bars, bool first) const;
    static bool IsWeekend(double dateTime);
    // Whether the row comes from the cycle-data computation.
    bool IsDerivedRow(int32_t seriesId) const;
    // The cycle data, rebuilt from the store when its bars or latest values
    // changed since the last build.
    hqcalc::TCycleDataCalc& Cycle();
    // The cycle data as last built (built now if it never was).
    hqcalc::TCycleDataCalc& BuiltCycle();

    struct KLineCache {
        std::string code;
        std::filesystem::path file;
        uint64_t inode = 0;
        int64_t size = 0;
        int64_t mtimeNs = 0;
        hqcalc::TZrStockHistoryQuote bars;
    };

    const int32_t handle_;
    CHQIndicaParam* param_;
    CHQIndicaCalc* calc_;
    void* securityInfo_;
    CLocalStoreManager* storeManager_;
    PeriodsLookup periods_;

    std::string code_;
    int32_t cycleType_ = 1120;
    uint8_t autoFlag_ = 0;
    int32_t adjustType_ = 0;
    double adjustDate_ = 0;
    bool suspended_ = false;
    std::vector<double> bounds_;
    bool overnight_ = false;
    TStockTypePro stockType_{};
    int32_t filterType_ = 0;
    std::vector<int32_t> filterIds_;

    // Answers handed out by pointer; valid until the next call of their kind.
    // The rows, each kept from its loading until its next Prepare.
    std::vector<std::vector<double>> rows_;
    std::vector<bool> loaded_;  // per row: loaded and kept until the next Prepare
    // The broker rows of one level, by (row, level), kept the same way.
    std::map<std::pair<int32_t, int32_t>, std::vector<double>> levelRows_;
    std::vector<TZrShortSmartItem> signalsView_;
    bool signalsLoaded_ = false;
    TZrShortSmartItem signalItem_{};
    TZrConsignCountItem consignItem_{};
    TZrHQRestoreDataItem restoreItem_{};
    hqcalc::TZrRealTimeQuote quote_{};
    KLineCache kline_;
    std::unique_ptr<hqcalc::TCycleDataCalc> cycle_;
    std::vector<double> cycleSignature_;
    std::string cycleText_;
    TZrChipData chip_{};
    std::vector<double> chipValues_;
    bool suspentionSet_ = false;
    // The record windows (first, last) of the last range preparation of the
    // per-order trades (235) and of the orders (260).
    int32_t tradeWindow_[2] = {0, -1};
    int32_t orderWindow_[2] = {0, -1};
    // The trade lists built from the store, kept until it changes (the
    // trades, the per-order trades, the orders).
    struct ListCache {
        std::shared_ptr<CLocalStore> store;
        uint64_t version = 0;
        bool built = false;
        hqcalc::TDealData list;
    };
    mutable ListCache tradeCache_, orderTradeCache_, orderCache_;
    const hqcalc::TDealData& Cached(ListCache& cache, const std::function<hqcalc::TDealData()>& build) const;
};

// Date-time (days since 1899-12-30 with the time as fraction) of yyyymmdd
// and HHMMSS; 0 for a date that is not valid (hqcalc's quote dates).
double EncodeDateTime(int32_t yyyymmdd, int32_t hhmmss);
// yyyymmdd of a date-time; 0 for a value before 0001-01-01.
int32_t DateOfDateTime(double dateTime);

}  // namespace tavro
