// The data item's rows of the day's trades, the level-2 trades and orders,
// the Hong Kong broker queues and a futures contract's trade signals, all
// read from the local store.
#include "hqcalc/uZrHQCycleDataForMinuteImpl.h"
#include "tavro/data/BrokerQueues.h"
#include "tavro/data/DealRows.h"
#include "tavro/data/HQBaseSecurity.h"

#include <map>

namespace tavro {

namespace {

// History kind of a futures contract's trade signals.
constexpr int32_t kSignalKind = 33;

// An intraday indicator row's group: the data type the intraday
// computation decodes, the history kind it arrives in, the group's first
// row and the latest values that refresh its current minute.
struct TIndicatorGroup {
    uint32_t dataType;
    int32_t kind;
    int32_t head;
};

TIndicatorGroup IndicatorGroupOf(int32_t seriesId) {
    if (seriesId <= 249)
        return {14, 19, 241};
    if (seriesId <= 251)
        return {10, 15, 250};
    if (seriesId <= 255)
        return {12, 17, 252};
    if (seriesId <= 257)
        return {15, 20, 256};
    if (seriesId == 258)
        return {21, 21, 258};
    return {23, 27, 269};
}

}  // namespace

bool CHQBaseSecurity::IndicatorRow(int32_t seriesId, std::vector<double>& row) const {
    const TIndicatorGroup group = IndicatorGroupOf(seriesId);
    CStoreSeries series;
    hqcalc::TZrHQCycleDataToMinuteImpl day;
    if (!SeriesOfKind(group.kind, series) || series.rowCount() == 0 || !IntradayDay(day))
        return false;
    hqcalc::TTavroHisData his;
    his.FZelmCode = code_;
    his.FHisType = static_cast<uint8_t>(group.kind);
    for (uint16_t id : series.fieldIds())
        if (const std::vector<double>* c = series.Column(id))
            his.FLineSet.push_back(TavroLineOf(id, *c));
    hqcalc::TZrTavroData answer;
    answer.FHisData.push_back(std::move(his));
    day.DecodeByDataType(group.dataType, answer);
    // The latest values refresh the minute under way, as pushes do.
    if (auto store = Store()) {
        const std::map<uint16_t, double> rt = store->RealTime();
        const auto get = [&](uint16_t id) {
            const auto it = rt.find(id);
            return it == rt.end() ? 0.0 : it->second;
        };
        const int32_t bar = MinuteCycle(EncodeDateTime(static_cast<int32_t>(get(1)), static_cast<int32_t>(get(2))));
        if (bar >= 0)
            switch (group.head) {
                case 250:
                    day.RefreshL2MFNData(bar, get(349));
                    break;
                case 252:
                    day.RefreshL2MBETData(bar, get(359), get(360), get(361), get(362));
                    break;
                case 241: {
                    const double v[8] = {get(363), get(364), get(365), get(366),
                                         get(367), get(368), get(369), get(370)};
                    day.RefreshL2TrendData(bar, v);
                    break;
                }
                case 256:
                    day.RefreshL2BEASKData(bar, get(340), get(341));
                    break;
                default:
                    break;
            }
    }
    if (!day.Prepare(group.head, 0, 0))
        return false;
    row = day.GetCyclearrayPtr(seriesId);
    return !row.empty();
}

bool CHQBaseSecurity::TradeSeries(CStoreSeries& out) const {
    auto store = Store();
    if (!store)
        return false;
    bool found = false;
    for (const SeriesKey& k : store->SeriesKeys()) {
        CStoreSeries s;
        if (k.kind == kTradeKind && store->CopySeries(k, s) && (!found || s.rowCount() > out.rowCount())) {
            out = std::move(s);
            found = true;
        }
    }
    return found;
}

const hqcalc::TDealData& CHQBaseSecurity::Cached(ListCache& cache,
                                                 const std::function<hqcalc::TDealData()>& build) const {
    auto store = Store();
    // The version is read first: a change during the build shows next time.
    const uint64_t version = store ? store->Version() : 0;
    if (!cache.built || cache.store != store || cache.version != version) {
        cache.list = store ? build() : hqcalc::TDealData{};
        cache.store = std::move(store);
        cache.version = version;
        cache.built = true;
    }
    return cache.list;
}

bool CHQBaseSecurity::DealRow(int32_t seriesId, std::vector<double>& row) const {
    const hqcalc::TDealData& deals = Cached(tradeCache_, [this] {
        CStoreSeries series;
        return TradeSeries(series) ? DealsOfSeries(series) : hqcalc::TDealData{};
    });
    if (deals.empty())
        return false;
    // The rows as the quote layer's intraday data builds them from its deal
    // lists: every stored trade for the latest trades, the day's ticks
    // without the ones lacking a price or volume.
    const int32_t head = DealRowHead(seriesId);
    hqcalc::TZrHQCycleDataToMinuteImpl day;
    if (head == 214)
        day.SetTFDealData(deals);
    else
        day.SetDealData(deals);
    if (!day.Prepare(head, 0, 0))
        return false;
    row = day.GetCyclearrayPtr(seriesId);
    return true;
}

std::vector<CStoreSeries> CHQBaseSecurity::AllSeriesOfKind(int32_t kind) const {
    std::vector<CStoreSeries> out;
    auto store = Store();
    if (!store)
        return out;
    for (const SeriesKey& k : store->SeriesKeys()) {
        CStoreSeries s;
        if (k.kind == kind && store->CopySeries(k, s))
            out.push_back(std::move(s));
    }
    return out;
}

const hqcalc::TDealData& CHQBaseSecurity::Level2List(bool deals) const {
    return Cached(deals ? orderTradeCache_ : orderCache_, [this, deals] {
        return Level2OfSeries(AllSeriesOfKind(deals ? kOrderTradeKind : kOrderKind), code_, deals);
    });
}

bool CHQBaseSecurity::Level2Row(int32_t seriesId, std::vector<double>& row) const {
    const bool deals = seriesId < 259;
    const hqcalc::TDealData& list = Level2List(deals);
    if (list.empty())
        return false;
    if (seriesId == 240 || seriesId == 259) {
        // The counts: one entry per record, its sequence number.
        row.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            row[i] = list[i].Number;
        return true;
    }
    if (Level2RowHead(seriesId) == 229)
        return Level2SummaryRow(list, seriesId, row);
    const int32_t* window = deals ? tradeWindow_ : orderWindow_;
    return Level2WindowRow(list, seriesId, window[0], window[1], row);
}

bool CHQBaseSecurity::BrokerRow(int32_t seriesId, int32_t level, std::vector<double>& row) const {
    if (seriesId == 291 || seriesId == 292)
        return false;
    const bool bid = seriesId == 290 || seriesId == 294;
    auto store = Store();
    if (!store)
        return false;
    const int32_t period = bid ? kBrokerBidPeriod : kBrokerAskPeriod;
    const uint16_t field = bid ? 58 : 57;
    CStoreSeries s;
    const std::vector<double>* list = nullptr;
    // The side's pushed list; before the first push, the history answer's
    // table, which holds both sides under the period the answer names.
    if (store->CopySeries({kBrokerKind, period}, s))
        list = s.Column(field);
    for (const SeriesKey& k : store->SeriesKeys())
        if (!list && k.kind == kBrokerKind && k.value != period && store->CopySeries(k, s))
            list = s.Column(field);
    if (!list)
        return false;
    const std::vector<std::vector<double>> levels = BrokerLevels(*list);
    if (seriesId == 290 || seriesId == 293) {
        // A level's price is the quote's price of that level (bid or ask 1-10).
        const std::map<uint16_t, double> rt = store->RealTime();
        row.assign(levels.size(), 0.0);
        for (size_t q = 0; q < levels.size() && q < 10; ++q)
            if (auto it = rt.find(static_cast<uint16_t>((bid ? 11 : 21) + q)); it != rt.end())
                row[q] = it->second;
        return true;
    }
    if (level < 0 || static_cast<size_t>(level) >= levels.size())
        return false;
    row = levels[static_cast<size_t>(level)];
    return true;
}

bool CHQBaseSecurity::HasSignalSeries() const {
    auto store = Store();
    if (!store)
        return false;
    for (const SeriesKey& k : store->SeriesKeys())
        if (k.kind == kSignalKind)
            return true;
    return false;
}

bool CHQBaseSecurity::SignalRow(int32_t seriesId, std::vector<double>& row) const {
    CStoreSeries s;
    if (!SeriesOfKind(kSignalKind, s) || s.rowCount() == 0)
        return false;
    // 151 price, 153 date, 154 time, 155 kind of signal; 152 has no field.
    static const uint16_t fields[5] = {3, 0, 1, 2, 155};
    const uint16_t field = fields[seriesId - 151];
    const std::vector<double>* c = field ? s.Column(field) : nullptr;
    if (field == 1 && !c) {
        // Without a date column the date is the row key's.
        row.resize(s.keys().size());
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = DateOfKey(s.keys()[i]);
        return true;
    }
    row = c ? *c : std::vector<double>(static_cast<size_t>(s.rowCount()), 0.0);
    return true;
}

}  // namespace tavro
