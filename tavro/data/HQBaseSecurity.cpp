#include "tavro/data/HQBaseSecurity.h"

#include "hqcalc/CycleDataCalc.h"
#include "hqcalc/IntradayQueues.h"
#include "hqcalc/LocalQuoteFiles.h"
#include "hqcalc/PackageValues.h"
#include "hqcalc/QuoteValues.h"
#include "hqcalc/SessionMinutes.h"
#include "hqcalc/TradingPeriods.h"
#include "hqcalc/uZrHQCycleDataForMinuteImpl.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "tavro/CodeRules.h"
#include "tavro/Support.h"
#include "tavro/TavroLog.h"
#include "tavro/data/BrokerQueues.h"
#include "tavro/data/DataGlobals.h"
#include "tavro/data/DealRows.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavro {

namespace {

// Field ids of the stored rows.
constexpr uint16_t kFieldDate = 1;
constexpr uint16_t kFieldTime = 2;
constexpr uint16_t kFieldPrice = 3;
constexpr uint16_t kFieldPrevClose = 4;
constexpr uint16_t kFieldOpen = 5;
constexpr uint16_t kFieldHigh = 6;
constexpr uint16_t kFieldLow = 7;
constexpr uint16_t kFieldVolume = 8;
constexpr uint16_t kFieldAmount = 59;

// The row of the short-term alerts: its length is the number listed, its
// entries are read one by one (GetShortSmartData).
constexpr int32_t kShortSmartRow = 274;

// The field behind a bar row (0 date-time is built from the key; 4, the
// previous close, is derived from the closes); 0: not a stored bar row.
uint16_t BarField(int32_t seriesId) {
    switch (seriesId) {
        case 1:
            return kFieldOpen;
        case 2:
            return kFieldPrice;
        case 5:
            return kFieldHigh;
        case 6:
            return kFieldLow;
        case 7:
            return kFieldAmount;
        case 8:
            return kFieldVolume;
        default:
            return 0;
    }
}

// The broker rows of one level (294, 295): kept per level, as their readers
// ask level by level.
bool IsLevelRow(int32_t seriesId) { return seriesId == 294 || seriesId == 295; }

// The intraday rows served through the shared intraday computation.
bool IsMinuteRow(int32_t seriesId) { return seriesId >= 201 && seriesId <= 207; }

constexpr uint16_t kFieldAveragePrice = 79;

// History kind of the record series counted by GetTransactionLength.
int32_t RecordKind(int32_t seriesId) {
    switch (seriesId) {
        case 240:
            return 10;  // trade by trade
        case 259:
            return 13;  // order by order
        case 289:
            return 12;  // restored trades
        default:
            return 0;
    }
}

const uint16_t kRestoreFields[10] = {342, 334, 332, 333, 335, 336, 337, 338, 339, 348};

double KeyDateTime(int64_t key) {
    auto u = static_cast<uint64_t>(key);
    return EncodeDateTime(static_cast<int32_t>(u >> 32), static_cast<int32_t>(u & 0xFFFFFFFFu));
}

int32_t KeyDate(int64_t key) { return DateOfKey(key); }

// The histories of other kinds that the cycle data takes as they are: the
// data type it reads them as and the history kind they arrive in (the
// market's breadth, a futures contract's trading signals and its basis).
constexpr int32_t kSpecialHistories[][2] = {{27, 32}, {28, 33}, {29, 34}};

// Whether two moments (days with the time as fraction) fall into the same
// bar of `step` minutes of one day, the bars counted from midnight.
bool SameMinuteBar(double AFirst, double ASecond, int32_t AStep, bool) {
    if (AFirst == ASecond)
        return true;
    if (std::floor(AFirst) != std::floor(ASecond))
        return false;
    const auto minuteOf = [](double v) {
        return static_cast<int64_t>(std::floor(std::round((v - std::floor(v)) * 86400.0) / 60.0));
    };
    const int64_t step = std::max<int32_t>(AStep, 1);
    return minuteOf(AFirst) / step == minuteOf(ASecond) / step;
}

int32_t ToInt(double v) {
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return 0;
    return static_cast<int32_t>(std::llround(v));
}

// Row 4 of stored bars: no bar answer carries a previous close, so each bar
// takes the close of the bar before it, as the quote layer's cycle data does.
// The first day bar closes the day before at its issue price when it is the
// listing day (at its open without one), and takes the latest quote's
// previous close when it is the bar of the day under way; otherwise it has
// none (0). The first minute bar opens at its previous close.
bool PrevCloseRow(const CStoreSeries& bars, bool dayBars, const TStockTypePro& type,
                  const std::map<uint16_t, double>& live, std::vector<double>& row) {
    const std::vector<double>* close = bars.Column(kFieldPrice);
    if (!close || close->empty())
        return false;
    row.assign(close->size(), 0.0);
    for (size_t i = 1; i < row.size(); ++i)
        row[i] = (*close)[i - 1];
    const std::vector<double>* open = bars.Column(kFieldOpen);
    const double firstOpen = open && !open->empty() ? open->front() : 0.0;
    if (!dayBars) {
        row[0] = firstOpen;
        return true;
    }
    const int32_t first = KeyDate(bars.GetFirstKey());
    auto value = [&live](uint16_t id) {
        auto it = live.find(id);
        return it == live.end() ? 0.0 : it->second;
    };
    if (type.listingDate > 0 && type.listingDate == first)
        row[0] = type.issuePrice != 0 ? type.issuePrice : firstOpen;
    else if (ToInt(value(kFieldDate)) == first && value(kFieldPrevClose) > 0)
        row[0] = value(kFieldPrevClose);
    return true;
}

}  // namespace

double EncodeDateTime(int32_t yyyymmdd, int32_t hhmmss) { return hqcalc::IntDateTimeToDateTime(yyyymmdd, hhmmss); }

int32_t DateOfDateTime(double dateTime) { return hqcalc::DateTimeToDateInt(dateTime); }

CHQBaseSecurity::CHQBaseSecurity(int32_t handle, CHQIndicaParam* param, CHQIndicaCalc* calc, void* securityInfo,
                                 CLocalStoreManager* store, PeriodsLookup periods)
    : handle_(handle),
      param_(param),
      calc_(calc),
      securityInfo_(securityInfo),
      storeManager_(store),
      periods_(std::move(periods)) {}

CHQBaseSecurity::~CHQBaseSecurity() = default;

std::shared_ptr<CLocalStore> CHQBaseSecurity::Store() const {
    if (!storeManager_ || code_.empty())
        return nullptr;
    return storeManager_->Find(code_);
}

bool CHQBaseSecurity::SeriesOfKind(int32_t kind, CStoreSeries& out) const {
    // An answer and the tables pushed since are stored apart (their periods
    // differ): the item reads them as one.
    auto store = Store();
    return store && store->CopyMergedSeries(kind, out);
}

std::optional<int32_t> CHQBaseSecurity::BarPeriod() const {
    switch (cycleType_) {
        case 1120:
            return 10;
        case 1124:
            return 2;
        case 1125:
            return 3;
        case 1126:
            return 5;
        case 1127:
            return 6;
        case 1128:
            return 7;
        default:
            return std::nullopt;  // week, month and year bars are built from day bars
    }
}

bool CHQBaseSecurity::BarSeries(CStoreSeries& out) const {
    const std::optional<int32_t> period = BarPeriod();
    auto store = period ? Store() : nullptr;
    return store && store->CopySeries(SeriesKey{2, *period}, out);
}

const std::vector<double>* CHQBaseSecurity::Load(int32_t seriesId, double dateTime, bool prepare) {
    if (seriesId < 0 || seriesId > 4096)
        return nullptr;
    auto index = static_cast<size_t>(seriesId);
    if (rows_.size() <= index)
        rows_.resize(index + 1);
    if (loaded_.size() < rows_.size())
        loaded_.resize(rows_.size(), false);
    // Every row holds still (its length, values and address) from one
    // preparation to the next, however many pushes arrive: a reader that
    // took a row's pointer and length reads them together until it prepares
    // the row again. Only a preparation, or a change of code, cycle or
    // adjustment, reads a row anew; an empty row, which no reader can hold,
    // is looked for again at every ask.
    if (IsLevelRow(seriesId)) {
        const auto key = std::make_pair(seriesId, ToInt(dateTime));
        if (prepare)
            std::erase_if(levelRows_, [&](const auto& e) { return e.first.first == seriesId; });
        auto it = levelRows_.try_emplace(key).first;
        if (it->second.empty() && !BrokerRow(seriesId, key.second, it->second))
            it->second.clear();
        return it->second.empty() ? nullptr : &it->second;
    }
    std::vector<double>& row = rows_[index];
    if (loaded_[index] && !prepare && !row.empty())
        return &row;
    loaded_[index] = true;
    if (IsDerivedRow(seriesId)) {
        // The computed row as it stands (rebuilt only by a preparation), copied so
        // that a rebuild for another row leaves this one where its reader holds it.
        if (cycle_)
            row = cycle_->GetCyclearrayPtr(seriesId);
        else
            row.clear();
        return row.empty() ? nullptr : &row;
    }
    CStoreSeries series;
    bool found = false;
    if (seriesId == 0) {
        if ((found = BarSeries(series))) {
            row.resize(series.keys().size());
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = KeyDateTime(series.keys()[i]);
        }
    } else if (seriesId == 4) {
        if (BarSeries(series)) {
            auto store = Store();
            found = PrevCloseRow(series, *BarPeriod() == 10, stockType_,
                                 store ? store->RealTime() : std::map<uint16_t, double>{}, row);
        }
    } else if (uint16_t f = BarField(seriesId)) {
        const std::vector<double>* c = nullptr;
        if (BarSeries(series) && (c = series.Column(f)) != nullptr) {
            found = true;
            row = *c;
        }
    } else if (IsMinuteRow(seriesId)) {
        found = MinuteRow(seriesId, row);
    } else if (IsIndicatorRow(seriesId)) {
        found = IndicatorRow(seriesId, row);
    } else if (DealRowHead(seriesId) != 0 && !IsDealCountRow(seriesId)) {
        found = DealRow(seriesId, row);
    } else if (Level2RowHead(seriesId) != 0 || seriesId == 240 || seriesId == 259) {
        found = Level2Row(seriesId, row);
    } else if (IsBrokerRow(seriesId)) {
        found = BrokerRow(seriesId, ToInt(dateTime), row);
    } else if (IsSignalRow(seriesId)) {
        found = SignalRow(seriesId, row);
    } else if (int32_t kind = RecordKind(seriesId)) {
        // Record series: one entry per record, its row key.
        if ((found = SeriesOfKind(kind, series))) {
            row.resize(series.keys().size());
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = static_cast<double>(series.keys()[i]);
        }
    }
    if (!found)
        row.clear();
    return found && !row.empty() ? &row : nullptr;
}

void CHQBaseSecurity::SetCycleType(int32_t cycleType) {
    cycleType_ = cycleType;
    rows_.clear();
    levelRows_.clear();
    loaded_.clear();
    cycleSignature_.clear();
    // The rows of the old cycle go with it: a reader that asks before it
    // prepares finds no bars, never the old cycle's (a weekly chart once
    // laid its weeks out over the count of the day bars it came from).
    if (cycle_)
        cycle_->SetCycleTypeRaw(static_cast<uint32_t>(cycleType));
}

void CHQBaseSecurity::SetHQAFInfo(uint8_t autoFlag, int32_t adjustType, double date) {
    autoFlag_ = autoFlag;
    adjustType_ = adjustType;
    adjustDate_ = date;
    // The day bars' prices come from the cycle while adjusted, from the
    // store while not: what was read of them is read again.
    rows_.clear();
    levelRows_.clear();
    loaded_.clear();
    Cycle().setHQAFInfo(autoFlag != 0, adjustType, ToInt(date));
}

bool CHQBaseSecurity::Adjusted() const {
    return adjustType_ == hqcalc::afForward2 || adjustType_ == hqcalc::afBackward;
}

bool CHQBaseSecurity::IsDerivedRow(int32_t seriesId) const {
    if (seriesId < 0 || seriesId > hqcalc::TCycleDataCalc::kLastRow)
        return false;
    // The trade signals of a futures contract come with their own answer.
    if (IsSignalRow(seriesId) && HasSignalSeries())
        return false;
    const auto cycle = static_cast<uint32_t>(cycleType_);
    const bool grouped = cycle >= hqcalc::ctWeek && cycle <= hqcalc::ctYear;
    const bool adjusted = cycle == hqcalc::ctDay && Adjusted();
    return grouped || adjusted || seriesId == 3 || seriesId >= 9;
}

hqcalc::TCycleDataCalc& CHQBaseSecurity::BuiltCycle() {
    // Built once; after that only a preparation builds it again, so that the
    // bars a chip or a date is looked up in are those the reader holds.
    return cycle_ && !cycleSignature_.empty() ? *cycle_ : Cycle();
}

hqcalc::TCycleDataCalc& CHQBaseSecurity::Cycle() {
    if (!cycle_) {
        hqcalc::TZrIndicaParams* params = param_ ? &param_->params() : nullptr;
        hqcalc::TZrStaticIndicaCalcEngine* engine = calc_ ? &calc_->engine() : nullptr;
        cycle_ = std::make_unique<hqcalc::TCycleDataCalc>(engine, params);
        cycle_->SetQuoteItemCount(1024);
    }
    hqcalc::TCycleDataCalc& c = *cycle_;
    // Grouped cycles are built from the day bars.
    const int32_t saved = cycleType_;
    if (static_cast<uint32_t>(cycleType_) >= hqcalc::ctWeek && static_cast<uint32_t>(cycleType_) <= hqcalc::ctYear)
        cycleType_ = hqcalc::ctDay;
    CStoreSeries bars;
    const bool haveBars = BarSeries(bars);
    cycleType_ = saved;
    auto store = Store();
    const std::map<uint16_t, double> live = store ? store->RealTime() : std::map<uint16_t, double>{};

    std::vector<double> signature = {static_cast<double>(cycleType_), static_cast<double>(bars.rowCount())};
    if (haveBars && bars.rowCount() > 0) {
        signature.push_back(static_cast<double>(bars.GetFirstKey()));
        signature.push_back(static_cast<double>(bars.GetLastKey()));
        for (uint16_t f : bars.fieldIds())
            if (const auto* col = bars.Column(f))
                signature.push_back(col->back());
    }
    for (const auto& [id, v] : live) {
        signature.push_back(id);
        signature.push_back(v);
    }
    struct TSpecial {
        int32_t type, kind;
        CStoreSeries table;
    };
    std::vector<TSpecial> special;
    for (const auto& [type, kind] : kSpecialHistories) {
        CStoreSeries table;
        if (store && store->CopyMergedSeries(kind, table) && table.rowCount() > 0) {
            signature.push_back(kind);
            signature.push_back(static_cast<double>(table.rowCount()));
            signature.push_back(static_cast<double>(table.GetLastKey()));
            special.push_back({type, kind, std::move(table)});
        }
    }
    // The ex-rights records, their memos beside them.
    hqcalc::TZrHQAFInfo exRights;
    CStoreSeries factors;
    if (store && store->CopySeries(SeriesKey{kExRightsKind, 0}, factors) && factors.rowCount() > 0)
        if (const std::vector<double>* f = factors.Column(kExRightsFactorField)) {
            const std::map<int64_t, std::string> memos = store->ExRightsMemos();
            for (size_t k = 0; k < factors.keys().size() && k < f->size(); ++k) {
                const auto memo = memos.find(factors.keys()[k]);
                exRights.push_back(
                    {KeyDate(factors.keys()[k]), (*f)[k], memo == memos.end() ? std::string() : memo->second});
                signature.push_back((*f)[k]);
            }
        }
    if (signature == cycleSignature_ && c.GetSecurityID() == platform::text::asciiUpper(code_))
        return c;
    cycleSignature_ = std::move(signature);

    // The record's texts fill their fields without a terminator when they are full.
    const std::string typeText(stockType_.stockType, strnlen(stockType_.stockType, sizeof stockType_.stockType));
    const std::string suffix(stockType_.marketSuffix, strnlen(stockType_.marketSuffix, sizeof stockType_.marketSuffix));
    c.SetSecurityID(code_, typeText, suffix, stockType_.klineVolumeDivisor, stockType_.realTimeVolumeDivisor);
    c.FreeResources();
    c.SetCycleTypeRaw(static_cast<uint32_t>(cycleType_));
    if (suspentionSet_ && c.GetIsSuspention() != suspended_)
        c.SetIsSuspention(suspended_);
    c.SetGetLastDateBefProc([this](int32_t n) { return GetLatestDateBef(n); });
    // Which bar of a minute cycle a moment falls into: the spread and the
    // signals are matched to the bars by it (without it no spread found its
    // bar and the basis read 0). Bars are labelled by their first minute.
    c.SetIsInSameTime(SameMinuteBar);
    // A new listing's first bar closes the day before at its issue price.
    c.SetSecurityInfoProc([this](int32_t& AListing, double& AIssue) {
        if (stockType_.listingDate <= 0)
            return false;
        AListing = stockType_.listingDate;
        AIssue = stockType_.issuePrice;
        return true;
    });
    // The adjustment chosen follows the records: an automatic one takes its
    // date from them, and they were emptied with the rest.
    c.SetAFInfoList(std::move(exRights));
    if (adjustType_ != 0)
        c.setHQAFInfo(autoFlag_ != 0, adjustType_, ToInt(adjustDate_));
    hqcalc::TZrTavroData pkg;
    if (haveBars && bars.rowCount() > 0) {
        hqcalc::TTavroHisData his;
        his.FZelmCode = c.GetSecurityID();
        his.FHisType = 2;
        const bool day = hqcalc::IsDayLikeCycle(static_cast<uint32_t>(cycleType_));
        his.FPeriod = hqcalc::ptDay;
        switch (cycleType_) {
            case hqcalc::ct1Min:
                his.FPeriod = hqcalc::pt1m;
                break;
            case hqcalc::ct5Min:
                his.FPeriod = hqcalc::pt5m;
                break;
            case hqcalc::ct15Min:
                his.FPeriod = hqcalc::pt15m;
                break;
            case hqcalc::ct30Min:
                his.FPeriod = hqcalc::pt30m;
                break;
            case hqcalc::ct60Min:
                his.FPeriod = hqcalc::pt60m;
                break;
            default:
                break;
        }
        hqcalc::TTavroLine dates, times;
        dates.FItemID = 1;
        times.FItemID = 2;
        for (int64_t k : bars.keys()) {
            dates.FValueArray.emplace_back(static_cast<double>(KeyDate(k)));
            times.FValueArray.emplace_back(static_cast<double>(static_cast<uint64_t>(k) & 0xFFFFFFFFu));
        }
        his.FLineSet.push_back(std::move(dates));
        if (!day)
            his.FLineSet.push_back(std::move(times));
        for (uint16_t f : bars.fieldIds()) {
            if (f == 1 || f == 2)
                continue;
            const auto* col = bars.Column(f);
            if (!col)
                continue;
            hqcalc::TTavroLine l;
            l.FItemID = f;
            for (double v : *col)
                l.FValueArray.emplace_back(v);
            his.FLineSet.push_back(std::move(l));
        }
        pkg.FHisData.push_back(std::move(his));
    }
    if (!live.empty()) {
        hqcalc::TTavroQuoteData q;
        q.FZelmCode = c.GetSecurityID();
        for (const auto& [id, v] : live) {
            q.FItemArray.push_back(id);
            q.FValueArray.emplace_back(v);
        }
        pkg.FQuoteData.push_back(std::move(q));
    }
    c.SetData(pkg, 0);
    for (const TSpecial& sp : special) {
        const CStoreSeries& table = sp.table;
        hqcalc::TTavroHisData his;
        his.FZelmCode = c.GetSecurityID();
        his.FHisType = static_cast<uint8_t>(sp.kind);
        hqcalc::TTavroLine dates, times;
        dates.FItemID = 1;
        times.FItemID = 2;
        for (int64_t k : table.keys()) {
            dates.FValueArray.emplace_back(static_cast<double>(KeyDate(k)));
            times.FValueArray.emplace_back(static_cast<double>(static_cast<uint64_t>(k) & 0xFFFFFFFFu));
        }
        his.FLineSet.push_back(std::move(dates));
        his.FLineSet.push_back(std::move(times));
        for (uint16_t f : table.fieldIds()) {
            const auto* col = f == 1 || f == 2 ? nullptr : table.Column(f);
            if (!col)
                continue;
            hqcalc::TTavroLine l;
            l.FItemID = f;
            for (double v : *col)
                l.FValueArray.emplace_back(v);
            his.FLineSet.push_back(std::move(l));
        }
        hqcalc::TZrTavroData history;
        history.FHisData.push_back(std::move(his));
        c.SetData(history, sp.type);
    }
    return c;
}

TZrChipData* CHQBaseSecurity::GetChipData(int32_t startCycle, int32_t endCycle) {
    const hqcalc::TVolumeChip chip = BuiltCycle().GetChipData(startCycle, endCycle);
    if (chip.Len <= 0)
        return nullptr;
    chipValues_ = chip.Data;
    chip_ = TZrChipData{chip.Base, chip.MinPrice, chip.MaxPrice, chip.Len, chip.MaxValue, chipValues_.data()};
    return &chip_;
}

int32_t CHQBaseSecurity::Prepare(int32_t seriesId, double value, int32_t flag, const int32_t* params,
                                 int32_t paramCount, double) {
    if (seriesId == kShortSmartRow) {
        signalsLoaded_ = false;
        return static_cast<int32_t>(SignalsView().size());
    }
    if (IsDerivedRow(seriesId)) {
        hqcalc::TCycleDataCalc& c = Cycle();
        hqcalc::TCycleParams values;
        // The host hands parameters over in hundredths (it multiplies each by 100 so that
        // two decimals survive the integer list); the rows take them with those decimals.
        for (int32_t i = 0; params && i < paramCount && i < 16; ++i)
            values.emplace_back(params[i] / 100.0);
        c.Prepare(seriesId, 0, c.Length() - 1, values);
        Load(seriesId, 0, true);
        return c.GetCycleLength(seriesId);
    }
    if (IsDealCountRow(seriesId))  // a count only: the trades' time row
        seriesId = DealRowHead(seriesId);
    if (seriesId == 234)  // the summary's count
        seriesId = 229;
    // The per-order trades and orders come by record window: from the
    // value and flag arguments.
    const double first = value;
    if (Level2RowHead(seriesId) == 235 || Level2RowHead(seriesId) == 260) {
        int32_t* window = Level2RowHead(seriesId) == 235 ? tradeWindow_ : orderWindow_;
        window[0] = ToInt(first);
        window[1] = flag;
    }
    const auto* row = Load(seriesId, 0, true);
    return row ? static_cast<int32_t>(row->size()) : 0;
}

int32_t CHQBaseSecurity::GetCycleLength(int32_t seriesId, double dateTime) {
    if (seriesId == kShortSmartRow)  // the listed alerts, as last prepared
        return static_cast<int32_t>(SignalsView().size());
    if (seriesId == 200)  // the number of intraday bars
        seriesId = 201;
    if (IsDealCountRow(seriesId))  // the number of trades
        seriesId = DealRowHead(seriesId);
    if (seriesId == 234)
        seriesId = 229;
    const auto* row = Load(seriesId, dateTime);
    return row ? static_cast<int32_t>(row->size()) : 0;
}

int32_t CHQBaseSecurity::GetCycleByDateFast(double date, uint8_t left) {
    if (IsDerivedRow(0))
        return BuiltCycle().GetCycleByDateFast(date);
    const auto* row = Load(0);
    if (!row)
        return -1;
    auto it = std::lower_bound(row->begin(), row->end(), date - 1e-9);
    auto index = static_cast<int32_t>(it - row->begin());
    if (it != row->end() && std::fabs(*it - date) < 1e-9)
        return index;
    // Between bars: the bar before it (left) or the one after it, within the range.
    int32_t last = static_cast<int32_t>(row->size()) - 1;
    return left ? std::max(index - 1, 0) : std::min(index, last);
}

int32_t CHQBaseSecurity::GetDataStartCycle(int32_t seriesId) {
    return IsDerivedRow(seriesId) && cycle_ ? cycle_->GetDataStartCycle(seriesId) : 0;
}

void CHQBaseSecurity::GetCycleData(int32_t seriesId, int32_t cycle, double* value, double dateTime) {
    if (!value)
        return;
    *value = 0;
    const auto* row = Load(seriesId, dateTime);
    if (row && cycle >= 0 && static_cast<size_t>(cycle) < row->size())
        *value = (*row)[static_cast<size_t>(cycle)];
}

const char* CHQBaseSecurity::GetTextByCycle(int32_t seriesId, double dateTime) {
    if (seriesId != 9 || !cycle_)
        return nullptr;
    // An ANSI text across the export, as the host reads it.
    cycleText_ = platform::text::utf8ToCp936(cycle_->GetTextByCycle(seriesId, dateTime));
    return cycleText_.c_str();
}

const double* CHQBaseSecurity::GetCycleArrayPtr(int32_t seriesId, double dateTime) {
    const auto* row = Load(seriesId, dateTime);
    return row ? row->data() : nullptr;
}

double CHQBaseSecurity::GetCycleDateTime(int32_t cycle, double dateTime) {
    double v = 0;
    GetCycleData(0, cycle, &v, dateTime);
    return v;
}

// Each part is complete when the server said so for the bars of the cycle
// (week, month and year bars are the day bars'). Day bars have a second
// rule of their own, from the K-line cache: the newest part is complete
// when the cached bars reach the last weekday before the trading day under
// way (a holiday only costs a request), the oldest when they start at the
// listing date. The cache holds no minute bars, so it says nothing of them.
void CHQBaseSecurity::ServerStatus(bool& newest, bool& oldest) const {
    newest = oldest = false;
    const std::optional<int32_t> period = DayLikeCycle() ? std::optional<int32_t>(10) : BarPeriod();
    if (auto store = period ? Store() : nullptr)
        store->SeriesStatus(SeriesKey{2, *period}, newest, oldest);
}

bool CHQBaseSecurity::DayLikeCycle() const { return cycleType_ >= 1120 && cycleType_ <= 1123; }

uint8_t CHQBaseSecurity::GetHisLocalDataNew() {
    bool newest = false, oldest = false;
    ServerStatus(newest, oldest);
    if (newest)
        return 1;
    if (!DayLikeCycle())
        return 0;
    const hqcalc::TZrStockHistoryQuote& bars = CachedKLines();
    const int32_t today = TradingDay();
    if (bars.empty() || today == 0)
        return 0;
    int32_t day = today;
    double t = 0;
    try {
        t = hqcalc::DateIntToDateTime(today);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    do {
        t -= 1;
        day = hqcalc::DateTimeToDateInt(t);
    } while (IsWeekend(t));
    return GetLocalKLineEndDate() >= day ? 1 : 0;
}

uint8_t CHQBaseSecurity::GetHisLocalDataOld() {
    bool newest = false, oldest = false;
    ServerStatus(newest, oldest);
    if (oldest)
        return 1;
    if (!DayLikeCycle())
        return 0;
    const int32_t first = CacheDate(CachedKLines(), true);
    return first != 0 && stockType_.listingDate > 0 && first <= stockType_.listingDate ? 1 : 0;
}

// With the flag the local history starts over: the code's K-line cache file
// goes (made writable first), and with it the store's bars of the cycle and
// the bars computed from them, so the next request fetches them afresh.
void CHQBaseSecurity::ClearLocalData(uint8_t flag) {
    rows_.clear();
    levelRows_.clear();
    loaded_.clear();
    if (!flag || code_.empty())
        return;
    const std::filesystem::path file = hqcalc::FindDayHistoryQuoteFile(platform::paths::dataDir(), code_);
    if (!file.empty()) {
        std::error_code ec;
        std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
        std::filesystem::remove(file, ec);
    }
    kline_ = {};
    if (const std::optional<int32_t> period = BarPeriod(); period && storeManager_)
        storeManager_->RemoveSeries(code_, 2, *period);
    if (cycle_)
        cycle_->ClearHisData();
    cycleSignature_.clear();
}

uint8_t CHQBaseSecurity::IsSuspention() { return suspended_ ? 1 : 0; }
void CHQBaseSecurity::SetSuspention(uint8_t flag) {
    suspended_ = flag != 0;
    suspentionSet_ = true;
    cycleSignature_.clear();
}
uint8_t CHQBaseSecurity::IsNeedRequestData(int32_t seriesId) {
    return cycle_ && cycle_->IsNeedRequestData(seriesId) ? 1 : 0;
}

double CHQBaseSecurity::GetRealTimeData(int32_t fieldId, double) {
    auto store = Store();
    if (!store || fieldId < 0 || fieldId > 0xFFFF)
        return 0;
    auto values = store->RealTime();
    auto it = values.find(static_cast<uint16_t>(fieldId));
    return it == values.end() ? 0 : it->second;
}

int32_t CHQBaseSecurity::GetCycleRealTimeLength() {
    CStoreSeries s;
    return SeriesOfKind(1, s) ? s.rowCount() : 0;
}

double CHQBaseSecurity::GetCycleRealTimeDateTime(int32_t index) {
    // The days of the stored intraday series, oldest first.
    auto store = Store();
    if (!store || index < 0)
        return 0;
    std::vector<int32_t> days;
    for (const SeriesKey& k : store->SeriesKeys()) {
        CStoreSeries s;
        if ((k.kind == 1 || k.kind == 7) && store->CopySeries(k, s))
            for (int64_t key : s.keys())
                days.push_back(KeyDate(key));
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return static_cast<size_t>(index) < days.size() ? EncodeDateTime(days[static_cast<size_t>(index)], 0) : 0;
}

int32_t CHQBaseSecurity::ClearNonSeriesData(uint8_t) {
    signalsView_.clear();
    signalsLoaded_ = false;
    quote_ = {};
    return 0;
}

std::vector<TZrShortSmartItem> CHQBaseSecurity::AllSignals() const {
    auto store = Store();
    if (!store)
        return {};
    std::vector<TZrShortSmartItem> all = store->HistorySignals();
    std::vector<TZrShortSmartItem> pushed = store->Signals();
    all.insert(all.end(), pushed.begin(), pushed.end());
    return all;
}

const std::vector<TZrShortSmartItem>& CHQBaseSecurity::SignalsView() {
    if (signalsLoaded_)
        return signalsView_;
    signalsView_ = AllSignals();
    if (filterType_ == 1 && !filterIds_.empty())
        std::erase_if(signalsView_, [&](const TZrShortSmartItem& s) {
            return std::find(filterIds_.begin(), filterIds_.end(), s.eventId) == filterIds_.end();
        });
    signalsLoaded_ = true;
    return signalsView_;
}

const TZrShortSmartItem* CHQBaseSecurity::GetShortSmartData(int32_t index) {
    const std::vector<TZrShortSmartItem>& view = SignalsView();
    if (index < 0 || static_cast<size_t>(index) >= view.size())
        return nullptr;
    signalItem_ = view[static_cast<size_t>(index)];
    return &signalItem_;
}

const TZrShortSmartItem* CHQBaseSecurity::GetSingleIDData(int32_t eventId, int32_t index) {
    if (index < 0)
        return nullptr;
    int32_t seen = 0;
    for (const auto& s : AllSignals())
        if (s.eventId == eventId && seen++ == index) {
            signalItem_ = s;
            return &signalItem_;
        }
    return nullptr;
}

int32_t CHQBaseSecurity::GetCountByID(int32_t id) {
    const std::vector<TZrShortSmartItem> all = AllSignals();
    return static_cast<int32_t>(std::count_if(all.begin(), all.end(), [&](const auto& s) { return s.eventId == id; }));
}

void CHQBaseSecurity::SetMarketTimeSep(const TMarketTimeSep* periods) {
    bounds_.clear();
    overnight_ = false;
    if (!periods)
        return;
    try {
        hqcalc::TDaySessions sessions = hqcalc::DaySessionsOfRecord(*periods);
        bounds_ = std::move(sessions.Bounds);
        overnight_ = sessions.Overnight;
    } catch (const std::invalid_argument& e) {
        LogLine("trading periods of " + code_ + " not used: " + e.what());  // a table with a bad bound is not used
    }
}

bool CHQBaseSecurity::IntradayDay(hqcalc::TZrHQCycleDataToMinuteImpl& day) const {
    CStoreSeries series;
    auto store = Store();
    if (!store || !SeriesOfKind(1, series))
        return false;
    const std::map<uint16_t, double> rt = store->RealTime();
    const auto get = [&](uint16_t id) {
        auto it = rt.find(id);
        return it == rt.end() ? 0.0 : it->second;
    };
    // The same computation the quote layer's intraday data runs, fed from
    // the stored minutes and latest values.
    day.SetMinuteMomentProc([this](double t) { return MinuteCycle(t); });
    const double price = get(kFieldPrice), date = get(kFieldDate);
    day.SetGlobalValueProc([price, date](const std::string& name) {
        if (name == "NewPrice")
            return price;
        if (name == "TradeDate")
            return date;
        return 0.0;
    });
    day.SetSecurityID(code_);
    hqcalc::TZrRealTimeQuote q{};
    q.TradeDateTime = EncodeDateTime(ToInt(get(kFieldDate)), ToInt(get(kFieldTime)));
    q.PrevClose = get(kFieldPrevClose);
    q.TodayOpen = get(kFieldOpen);
    q.NowPrice = get(kFieldPrice);
    q.TodayHigh = get(kFieldHigh);
    q.TodayLow = get(kFieldLow);
    q.Volume = get(kFieldVolume);
    q.Amount = get(kFieldAmount);
    day.SetRealTimeQuote(q);
    hqcalc::TStockDayMinuteQuote bars(static_cast<size_t>(series.rowCount()));
    const auto column = [&](uint16_t id, size_t i) {
        const std::vector<double>* c = series.Column(id);
        return c && i < c->size() ? (*c)[i] : 0.0;
    };
    for (size_t i = 0; i < bars.size(); ++i)
        bars[i] = {KeyDateTime(series.keys()[i]), column(kFieldPrice, i), column(kFieldAmount, i),
                   column(kFieldVolume, i), column(kFieldAveragePrice, i)};
    day.SetOldDateMinuteData(bars);
    return true;
}

bool CHQBaseSecurity::MinuteRow(int32_t seriesId, std::vector<double>& row) const {
    hqcalc::TZrHQCycleDataToMinuteImpl day;
    if (!IntradayDay(day))
        return false;
    // The change rows are computed from the price row.
    if (seriesId >= 205)
        day.Prepare(201, 0, 0);
    if (!day.Prepare(seriesId, 0, 0))
        return false;
    row = day.GetCyclearrayPtr(seriesId);
    return true;
}

int32_t CHQBaseSecurity::MinuteCycle(double dateTime) const {
    return hqcalc::SessionMinuteIndex(bounds_.data(), static_cast<int32_t>(bounds_.size()), overnight_, dateTime);
}

void CHQBaseSecurity::SetZelmCode(const char* code) {
    code_ = code ? std::string(code, strnlen(code, 64)) : std::string();
    rows_.clear();
    levelRows_.clear();
    loaded_.clear();
    signalsLoaded_ = false;
    if (code_.empty() || !periods_)
        return;
    TMarketTimeSep periods{};
    if (periods_(GetSecurityTypeName(code_), periods))
        SetMarketTimeSep(&periods);
}

const char* CHQBaseSecurity::GetZelmCode() { return code_.c_str(); }

int32_t CHQBaseSecurity::GetLatestDateBef(int32_t days) {
    // The date of the day bar `days` bars before the newest one.
    auto store = Store();
    CStoreSeries s;
    if (!store || days < 0 || !store->CopySeries(SeriesKey{2, 10}, s) || days >= s.rowCount())
        return 0;
    return KeyDate(s.keys()[static_cast<size_t>(s.rowCount() - 1 - days)]);
}

void CHQBaseSecurity::SetSSFilter(int32_t filterType, const int32_t* params, int32_t paramCount) {
    filterType_ = filterType;
    filterIds_.clear();
    if (params && paramCount > 0)
        filterIds_.assign(params, params + std::min(paramCount, 4096));
    signalsLoaded_ = false;
}

const hqcalc::TZrRealTimeQuote* CHQBaseSecurity::GetMultiData(double date) {
    auto store = Store();
    if (!store)
        return nullptr;
    auto v = store->RealTime();
    if (v.empty())
        return nullptr;
    auto get = [&](uint16_t id) {
        auto it = v.find(id);
        return it == v.end() ? 0.0 : it->second;
    };
    int32_t day = ToInt(get(kFieldDate));
    // Only the current day is held: 0, its yyyymmdd or a date-time of it.
    if (date != 0) {
        int32_t asked = date >= 10000101 && date <= 99991231 ? static_cast<int32_t>(date) : DateOfDateTime(date);
        if (asked != day)
            return nullptr;
    }
    quote_ = {};
    quote_.TradeDateTime = EncodeDateTime(day, ToInt(get(kFieldTime)));
    quote_.PrevClose = get(kFieldPrevClose);
    quote_.TodayOpen = get(kFieldOpen);
    quote_.NowPrice = get(kFieldPrice);
    quote_.TodayHigh = get(kFieldHigh);
    quote_.TodayLow = get(kFieldLow);
    quote_.Amount = get(kFieldAmount);
    quote_.Volume = get(kFieldVolume);
    quote_.Flag = 1;
    return &quote_;
}

hqcalc::TZrConsignPrice CHQBaseSecurity::ConsignSide(int32_t side) const {
    hqcalc::TZrConsignPrice out;
    auto store = Store();
    if (!store)
        return out;
    for (const auto& level : store->Queues()) {
        if (static_cast<int32_t>(level.side) != side)
            continue;
        hqcalc::TZrConsignPriceItem item;
        item.price = level.price;
        item.NumOfOrders = level.levelValue;
        for (size_t i = 0; i < level.orders.size(); ++i) {
            const auto& o = level.orders[i];
            item.ConsignList.push_back({static_cast<int32_t>(i), o.main, o.kind, o.second});
        }
        out.push_back(std::move(item));
    }
    return out;
}

int32_t CHQBaseSecurity::GetBABConsignCount(double price, int32_t side, int32_t kind) {
    const hqcalc::TZrConsignPrice list = ConsignSide(side);
    if (kind == 1)
        return hqcalc::ConsignCountLength(list, price);
    if (kind == 2)
        return hqcalc::ConsignTotalCount(list, price);
    return 0;
}

const TZrConsignCountItem* CHQBaseSecurity::GetConsignItem(double price, int32_t side, int32_t cycle) {
    const hqcalc::TZrConsignPrice list = ConsignSide(side);
    if (cycle < 0 || cycle >= hqcalc::ConsignCountLength(list, price))
        return nullptr;
    double time = 0;
    const hqcalc::TZrConsignCountItem row = hqcalc::ConsignCountData(list, price, cycle, time);
    consignItem_ = {row.RowID, row.Count, row.ChangeFlag, row.Volume};
    return &consignItem_;
}

const TZrHQRestoreDataItem* CHQBaseSecurity::GetDataRestoreData(int32_t index) {
    CStoreSeries s;
    if (index < 0 || !SeriesOfKind(12, s) || index >= s.rowCount())
        return nullptr;
    int32_t out[10];
    for (int k = 0; k < 10; ++k) {
        const auto* c = s.Column(kRestoreFields[k]);
        out[k] = c ? ToInt((*c)[static_cast<size_t>(index)]) : 0;
    }
    std::memcpy(&restoreItem_, out, sizeof restoreItem_);
    return &restoreItem_;
}

int32_t CHQBaseSecurity::TradingDay() const {
    auto store = Store();
    if (!store)
        return 0;
    auto rt = store->RealTime();
    auto it = rt.find(kFieldDate);
    return it == rt.end() ? 0 : ToInt(it->second);
}

const hqcalc::TZrStockHistoryQuote& CHQBaseSecurity::CachedKLines() {
    if (code_.empty()) {
        kline_ = {};
        return kline_.bars;
    }
    // The item does not know its stock type's history folder: the quote
    // layer's latest save of the code, in whichever folder, is the cache.
    KLineCache now;
    now.code = code_;
    now.file = hqcalc::FindDayHistoryQuoteFile(platform::paths::dataDir(), code_);
    struct stat st {};
    if (!now.file.empty() && ::stat(now.file.c_str(), &st) == 0) {
        now.inode = st.st_ino;
        now.size = st.st_size;
        now.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    // Read again only when another file took the name or it changed.
    if (now.code != kline_.code || now.file != kline_.file || now.inode != kline_.inode || now.size != kline_.size ||
        now.mtimeNs != kline_.mtimeNs) {
        if (now.size > 0)
            hqcalc::ReadHistoryQuoteFile(now.file, now.bars);
        kline_ = std::move(now);
    }
    return kline_.bars;
}

int32_t CHQBaseSecurity::CacheDate(const hqcalc::TZrStockHistoryQuote& bars, bool first) const {
    auto dateOf = [](double v) {
        return v >= 10000101 && v <= 99991231 && v == std::floor(v) ? static_cast<int32_t>(v) : 0;
    };
    if (first) {
        for (const auto& b : bars)
            if (int32_t d = dateOf(b.DateTime))
                return d;
        return 0;
    }
    // The bar of the trading day under way is not complete yet.
    const int32_t today = TradingDay();
    for (auto b = bars.rbegin(); b != bars.rend(); ++b)
        if (int32_t d = dateOf(b->DateTime); d != 0 && (today == 0 || d < today))
            return d;
    return 0;
}

bool CHQBaseSecurity::IsWeekend(double dateTime) {
    // Day 0 of date-times, 1899-12-30, was a Saturday.
    const int64_t dow = ((static_cast<int64_t>(std::floor(dateTime)) % 7) + 7) % 7;
    return dow == 0 || dow == 1;
}

int32_t CHQBaseSecurity::GetLocalKLineStartDate() {
    // The earlier of the K-line cache and the day bars received.
    int32_t date = CacheDate(CachedKLines(), true);
    auto store = Store();
    CStoreSeries s;
    if (store && store->CopySeries(SeriesKey{2, 10}, s) && s.rowCount() > 0) {
        const int32_t received = KeyDate(s.GetFirstKey());
        if (date == 0 || (received != 0 && received < date))
            date = received;
    }
    return date;
}

int32_t CHQBaseSecurity::GetLocalKLineEndDate() {
    // The later of the K-line cache and the day bars received.
    int32_t date = CacheDate(CachedKLines(), false);
    auto store = Store();
    CStoreSeries s;
    if (!store || !store->CopySeries(SeriesKey{2, 10}, s) || s.rowCount() == 0)
        return date;
    // The bar of the trading day under way is not complete yet.
    const int32_t today = TradingDay();
    for (auto k = s.keys().rbegin(); k != s.keys().rend(); ++k)
        if (today == 0 || KeyDate(*k) < today)
            return std::max(date, KeyDate(*k));
    return date;
}

int32_t CHQBaseSecurity::GetTransactionLength(int32_t seriesId, int32_t start, int32_t end) {
    int32_t kind = RecordKind(seriesId);
    CStoreSeries s;
    int64_t count = 0;
    if (seriesId == 240 || seriesId == 259)
        count = static_cast<int64_t>(Level2List(seriesId == 240).size());
    else if (kind && SeriesOfKind(kind, s))
        count = s.rowCount();
    if (count == 0)
        return 0;
    int64_t first = std::max(start, 0);
    int64_t last = std::min<int64_t>(end, count - 1);
    return last >= first ? static_cast<int32_t>(last - first + 1) : 0;
}

void CHQBaseSecurity::SetStockTypePro(const TStockTypePro* properties) {
    if (properties)
        std::memcpy(&stockType_, properties, sizeof stockType_);
}

}  // namespace tavro
