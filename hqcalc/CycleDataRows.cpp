/*
 * Fills the output row table FReturnData from the displayed series FData and answers the reads
 * made on it. Prepare is the entry: it checks the row id, brings the row to the series length and
 * hands it to the preparer for that id, which writes its result into the table. The readers only
 * index that table or search the bar dates; they compute no row, so a row shows what its last
 * preparation left until Prepare runs for it again. Indicator rows also go through the shared
 * parameter store and calculation engine, and remember their inputs so that sibling rows can share
 * one calculation.
 */
#include <algorithm>
#include <cmath>

#include "hqcalc/CycleDataCalc.h"
#include "hqcalc/PackageValues.h"
#include "hqcalc/QuoteValues.h"
#include "hqcalc/SeriesHelpers.h"
#include "hqcalc/uZrBaseIndica.h"
#include "hqcalc/uZrIndicaParams.h"

namespace hqcalc {

namespace {

struct IndicaRow {
    const char* name;
    std::int32_t line;
};

// Rows 23-82 in order.
const IndicaRow kIndicaRows[60] = {
    {"MACD", 0},   {"MACD", 1}, {"MACD", 2},    {"MTM", 0},   {"KDJ", 0},   {"KDJ", 1},   {"KDJ", 2},  {"RSI", 0},
    {"RSI", 1},    {"OBV", 0},  {"PSY", 0},     {"WR", 0},    {"CCI", 0},   {"ROC", 0},   {"ROC", 1},  {"BRAR", 0},
    {"BRAR", 1},   {"BIAS", 0}, {"BIAS", 1},    {"BIAS", 2},  {"CR", 0},    {"CR", 1},    {"CR", 2},   {"CR", 3},
    {"CR", 4},     {"BOLL", 0}, {"BOLL", 1},    {"BOLL", 2},  {"B3612", 0}, {"B3612", 1}, {"OSC", 0},  {"OSC", 1},
    {"DMI", 0},    {"DMI", 1},  {"DMI", 2},     {"DMI", 3},   {"EMV", 0},   {"EMV", 1},   {"TAPI", 0}, {"TAPI", 1},
    {"DMA", 0},    {"DMA", 1},  {"TRIX", 0},    {"TRIX", 1},  {"WVAD", 0},  {"VR", 0},    {"VR", 1},   {"SLOWKD", 0},
    {"SLOWKD", 1}, {"MASS", 0}, {"CHAIKIN", 0}, {"TREND", 0}, {"TREND", 1}, {"TREND", 2}, {"SAR", 0},  {"TWR", 0},
    {"TWR", 1},    {"TWR", 2},  {"TWR", 3},     {"MTM", 1},
};

// Returned by reference for ids outside the table, so it has to outlive every caller.
const TDoubleDynArray kEmptyRow;

}  // namespace

// Grows the table when needed, which can move all rows: a reference taken earlier must not be used
// after a call that grows it. The id must not be negative.
TDoubleDynArray& TCycleDataCalc::Row(std::int32_t AID) {
    EnsureRows(AID + 1);
    return FReturnData[AID];
}

void TCycleDataCalc::EnsureRows(std::int32_t ACount) {
    if (static_cast<std::int32_t>(FReturnData.size()) < ACount)
        FReturnData.resize(ACount);
}

// Clears the row only when its length differs from the series. A row of the right length keeps its
// old values, so a preparer that may stop early has to clear the row itself if stale values
// matter.
void TCycleDataCalc::SizeRow(std::int32_t AID) {
    TDoubleDynArray& r = Row(AID);
    if (r.size() != FData.DateTime.size())
        r.assign(FData.DateTime.size(), 0.0);
}

// On an empty series the last index passed is -1; Prepare then returns before using it, and only
// row 9 is written.
void TCycleDataCalc::PrepareBaseRows() {
    for (std::int32_t id = 0; id <= 9; ++id)
        Prepare(id, 0, Length() - 1, {});
}

void TCycleDataCalc::PrepareColumnRow(std::int32_t ARowID) {
    const std::size_t n = FData.DateTime.size();
    TDoubleDynArray& r = Row(ARowID);
    switch (ARowID) {
        case 0:
            r.resize(n);
            // Day-like cycles hold the date as a yyyymmdd number and need converting; minute
            // cycles already hold date-times and are copied as they are.
            if (IsDayLikeCycle(FCycleType)) {
                for (std::size_t i = 0; i < n; ++i)
                    r[i] = IntDateTimeToDateTime(static_cast<std::int32_t>(std::trunc(FData.DateTime[i])), 0);
            } else {
                std::copy(FData.DateTime.begin(), FData.DateTime.end(), r.begin());
            }
            break;
        case 1:
            r = FData.TodayOpen;
            break;
        case 2:
            r = FData.TodayClose;
            break;
        case 4:
            r = FData.PrevClose;
            break;
        case 5:
            r = FData.TodayHigh;
            break;
        case 6:
            r = FData.TodayLow;
            break;
        case 7:
            r = FData.Amount;
            break;
        case 8:
            r = FData.Volume;
            break;
        case 105:
            r = FData.Position;
            break;
        // Change of position against the bar before; the first bar has none before it and stays 0.
        case 106:
            r.assign(n, 0.0);
            for (std::size_t i = 1; i < n; ++i)
                r[i] = FData.Position[i] - FData.Position[i - 1];
            break;
        case 107:
            r = FData.Settle;
            break;
        // The settlement price of the bar before, that is the Settle column moved on by one bar,
        // with 0 for the first.
        case 108:
            r.assign(n, 0.0);
            for (std::size_t i = 1; i < n; ++i)
                r[i] = FData.Settle[i - 1];
            break;
        default:
            break;
    }
}

// Average price of each bar as amount over volume, scaled by the history volume divisor. Amount
// 1,050,000 with volume 1,000 and divisor 100 gives 10.5. The loop runs over the row's own length,
// so the row must have been sized by Prepare first.
void TCycleDataCalc::PrepareAvgPrice() {
    TDoubleDynArray& r = Row(3);
    const TZrStockHistoryData& d = FData;
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (d.Volume[i] == 0) {
            r[i] = 0;
            continue;
        }
        double p = d.Amount[i] / d.Volume[i] / FVolumeHisDiv;
        // A quotient outside the bar's range cannot be its average price, so the mean of low,
        // high, open and close takes its place.
        if (p > d.TodayHigh[i] || p < d.TodayLow[i])
            p = (d.TodayLow[i] + d.TodayHigh[i] + d.TodayOpen[i] + d.TodayClose[i]) / 4;
        r[i] = p;
    }
}

// Writes the difference to row 102 or the ratio to row 133, the ratio as a fraction and not a
// percentage. With a base of 4000 and a close of 4040 the results are 40 and 0.01.
void TCycleDataCalc::PrepareChange(bool ARatio) {
    TDoubleDynArray& r = Row(ARatio ? 133 : 102);
    const TZrStockHistoryData& d = FData;
    // The first bar alone decides whether settlement prices are in use. If they are, each bar is
    // measured against the settlement of the bar before, which leaves the first bar without a base
    // and so at 0.
    const bool futures = FStockTypestring == "FU" && !d.Settle.empty() && d.Settle[0] > 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        double base = d.PrevClose[i];
        if (futures)
            base = i == 0 ? 0.0 : d.Settle[i - 1];
        // Guards the division, and also gives 0 for a futures bar that has a settlement base but
        // no previous close.
        if (d.PrevClose[i] == 0 || base == 0) {
            r[i] = 0;
            continue;
        }
        r[i] = ARatio ? (d.TodayClose[i] - base) / base : d.TodayClose[i] - base;
    }
}

// High minus low as a fraction of the previous close: 10.5 and 9.8 over 10 give 0.07. Bars without
// a positive previous close get 0.
void TCycleDataCalc::PrepareAmplitude() {
    TDoubleDynArray& r = Row(103);
    const TZrStockHistoryData& d = FData;
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = d.PrevClose[i] > 0 ? (d.TodayHigh[i] - d.TodayLow[i]) / d.PrevClose[i] : 0.0;
}

void TCycleDataCalc::PrepareTurnover() {
    // Sized here as well as in Prepare, because PrepareArea calls this method directly and then
    // reads row 104 for its whole range.
    SizeRow(104);
    TDoubleDynArray& r = Row(104);
    // Cleared before the early return below, so that a missing circulation gives zeros and not the
    // values of an earlier call.
    std::fill(r.begin(), r.end(), 0.0);
    const TZrStockHistoryData& d = FData;
    if (FRealCirculationList.empty()) {
        // Without a circulation list one current figure serves all bars, taken from the second
        // source if the first has nothing positive. The negated test also turns away NaN.
        double c = ItemValue(171);
        if (!(c > 0))
            c = GetRealTimeValue(171);
        if (!(c > 0))
            return;
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = d.Volume[i] * 100 / c;
        return;
    }
    // The server's order is not fixed: sort a copy by date.
    TZrRealCirculation list = FRealCirculationList;
    // The sort is stable, so entries of the same date keep their list order and the later one wins
    // in the loop below.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.FAFDate < b.FAFDate; });
    double lastUsed = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const std::int32_t date = BarDate(i);
        // The last entry dated on or before the bar applies, and bars older than all entries use
        // the first. With entries at 20200101 and 20210101, a bar of 20200601 takes the first, and
        // so does one of 20190601.
        double c = list.front().FCirculation;
        for (const auto& e : list)
            if (e.FAFDate <= date)
                c = e.FCirculation;
        // An entry of zero does not count as a circulation; the value used for the bar before is
        // carried on. If there is none yet, the turnover is 0.
        if (c == 0)
            c = lastUsed;
        lastUsed = c;
        r[i] = c != 0 ? d.Volume[i] * 100 / c : 0.0;
    }
}

// A bar that closes at its open counts as rising, the same rule PrepareArea uses for its up and
// down counts.
void TCycleDataCalc::PrepareDirection() {
    TDoubleDynArray& r = Row(132);
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = FData.TodayClose[i] >= FData.TodayOpen[i] ? 1.0 : -1.0;
}

std::int32_t CycleParamInt(const TCycleParam& AParam, std::int32_t AAbsent) {
    return AParam ? RoundToInt(*AParam) : AAbsent;
}

// The first parameter is the kind of average, the second the period, 5 when omitted. Without
// parameters nothing is computed or recorded and the result is false.
bool TCycleDataCalc::PrepareMA(std::int32_t ARowID, const TCycleParams& AParams) {
    if (AParams.empty())
        return false;
    const std::int32_t period = AParams.size() > 1 ? CycleParamInt(AParams[1], 5) : 5;
    FHQMAPeriod = period;
    // Recorded before the kind is looked at, because GetDataStartCycle reports this period as the
    // row's start. Rows 10-17 map to slots 0-7, which must already exist.
    FMAPeriod[ARowID % 10] = {period, 0};
    // An omitted kind leaves the row's values alone; so does a kind that the switch does not list,
    // such as maVolume.
    if (!AParams[0])
        return true;
    const std::int32_t n = Length();
    TDoubleDynArray& r = Row(ARowID);
    switch (CycleParamInt(AParams[0])) {
        case maClose:
            SimpleMovingAverage(FData.TodayClose, r, period, 0, n);
            break;
        case maExpClose:
            ExpMovingAverage(FData.TodayClose, r, period, 0, n);
            break;
        case maHigh:
            SimpleMovingAverage(FData.TodayHigh, r, period, 0, n);
            break;
        case maLow:
            SimpleMovingAverage(FData.TodayLow, r, period, 0, n);
            break;
        default:
            break;
    }
    return true;
}

bool TCycleDataCalc::PrepareVMA(std::int32_t ARowID, const TCycleParams& AParams) {
    const std::int32_t n = Length();
    TDoubleDynArray& r = Row(ARowID);
    // Unlike PrepareMA, a call without parameters still fills the row, with the 5-bar average of
    // volume, though it also returns false.
    if (AParams.empty()) {
        FHQVMAPeriod = 5;
        FVMAPeriod[ARowID % 18] = {5, 0};
        SimpleMovingAverage(FData.Volume, r, 5, 0, n);
        return false;
    }
    const std::int32_t period = AParams.size() > 1 ? CycleParamInt(AParams[1], 5) : 5;
    FHQVMAPeriod = period;
    // Rows 18-22 map to slots 0-4, read back by GetDataStartCycle.
    FVMAPeriod[ARowID % 18] = {period, 0};
    const std::int32_t source = CycleParamInt(AParams[0]);
    if (source == maVolume)
        SimpleMovingAverage(FData.Volume, r, period, 0, n);
    else if (source == maAmount)
        SimpleMovingAverage(FData.Amount, r, period, 0, n);
    return true;
}

// Writes the given parameters to the store, finds or makes the indicator, feeds it the bars if
// anything changed and copies one of its lines into the row. The store is shared program-wide, so
// a value set here is seen by its other users too. Without a store or engine the row is left as it
// is.
bool TCycleDataCalc::PrepareIndicator(std::int32_t ARowID, const TCycleParams& AParams) {
    const IndicaRow& spec = kIndicaRows[ARowID - 23];
    if (!FIndicaParam || !FIndicaCalcEngine)
        return true;
    const TIndicaParamData set = FIndicaParam->FindParamData(spec.name);
    for (std::size_t i = 0; i < AParams.size() && i < TZrIndicaParams::ParamCount; ++i) {
        if (!AParams[i])
            continue;
        // A parameter the store does not hold counts as 0, so SetValue is called for it only when
        // the requested value is not 0.
        const std::int32_t stored = i < set.Data.size() ? set.Data[i].Value : 0;
        const std::int32_t value = CycleParamInt(AParams[i]);
        if (value != stored)
            FIndicaParam->SetValue(spec.name, static_cast<std::int32_t>(i), value);
    }
    TBaseIndica* ind = nullptr;
    for (auto& p : FIndica)
        if (p->IndicaName() == spec.name)
            ind = p.get();
    if (!ind) {
        auto made = std::make_unique<TBaseIndica>(spec.name);
        made->SetEnabled(false);
        made->SetFocused(false);
        made->SetIndicaCalcEngine(FIndicaCalcEngine);
        made->SetIndicaParam(FIndicaParam);
        ind = made.get();
        FIndica.push_back(std::move(made));
    }
    // One copy of the series serves all indicator rows until FData changes. The generation number
    // goes up with each copy, so it is at least 1 from here on.
    if (!FIndicaBars) {
        FIndicaBars = std::make_shared<const TZrStockHistoryData>(FData);
        ++FIndicaBarsGeneration;
    }
    // Read back from the store after the writes above, so the comparison below also notices values
    // changed by another user of the store.
    std::vector<std::int32_t> used;
    for (const TIndicaParamDataItem& d : FIndicaParam->FindParamData(spec.name).Data)
        used.push_back(d.Value);
    auto input = std::find_if(FIndicaInputs.begin(), FIndicaInputs.end(),
                              [&](const TIndicaInput& AInput) { return AInput.Indica == ind; });
    // Generation 0 matches no copy, so a new entry is sure to be fed the bars.
    if (input == FIndicaInputs.end())
        input = FIndicaInputs.insert(FIndicaInputs.end(), TIndicaInput{ind, 0, {}});
    // Rows 23, 24 and 25 are three lines of one MACD: the first one prepared feeds the indicator,
    // and the other two find bars and parameters unchanged and only copy their line.
    if (input->Bars != FIndicaBarsGeneration || input->Params != used || ind->GetData().empty()) {
        ind->SetHisData(FIndicaBars);
        input->Bars = FIndicaBarsGeneration;
        input->Params = std::move(used);
    }
    const TArrayArrayDouble& lines = ind->GetData();
    if (!lines.empty() && static_cast<std::size_t>(spec.line) < lines.size())
        FReturnData[ARowID] = lines[spec.line];
    return true;
}

// Sums up bars f to l in FLockAreaData and in rows 110-123. A start outside the series returns
// early and leaves the earlier summary in place; an end before the start or past the last bar is
// pulled into range.
void TCycleDataCalc::PrepareArea(std::int32_t f, std::int32_t l) {
    // The table must reach its full size before the reference to row 104 is taken, since growing
    // it later would leave that reference dangling.
    EnsureRows(124);
    const std::int32_t n = Length();
    if (f < 0 || f >= n)
        return;
    l = std::clamp(l, f, n - 1);
    PrepareTurnover();
    const TDoubleDynArray& turnover = FReturnData[104];
    const TZrStockHistoryData& d = FData;
    TZrLockAreaDataItem a;
    a.StockId = FSecurityID;
    a.StartDate = d.DateTime[f];
    a.EndDate = d.DateTime[l];
    a.TodayOpen = d.TodayOpen[f];
    a.TodayHigh = d.TodayHigh[f];
    a.TodayLow = d.TodayLow[f];
    a.TodayClose = d.TodayClose[l];
    a.Amount = d.Amount[f];
    a.Volume = d.Volume[f];
    a.ChangeHand = turnover[f] * 100;
    // The close before the range is the base for its change; a range that starts at the first bar
    // uses its own open.
    a.PrevClose = f > 0 ? d.TodayClose[f - 1] : d.TodayOpen[f];
    // Collects the mean price of each bar, to be divided by the number of bars after the loop.
    double t = (d.TodayOpen[f] + d.TodayHigh[f] + d.TodayLow[f] + d.TodayClose[f]) / 4;
    a.TotalDays = 1;
    (d.TodayClose[f] >= d.TodayOpen[f] ? a.UpNum : a.DownNum)++;
    for (std::int32_t i = f + 1; i <= l; ++i) {
        a.TodayHigh = std::max(a.TodayHigh, d.TodayHigh[i]);
        a.TodayLow = std::min(a.TodayLow, d.TodayLow[i]);
        a.Volume += d.Volume[i];
        a.Amount += d.Amount[i];
        ++a.TotalDays;
        a.ChangeHand += turnover[i] * 100;
        t += (d.TodayOpen[i] + d.TodayHigh[i] + d.TodayLow[i] + d.TodayClose[i]) / 4;
        (d.TodayClose[i] >= d.TodayOpen[i] ? a.UpNum : a.DownNum)++;
    }
    t /= a.TotalDays;
    a.AveragePrice = t;
    // Amount over volume is preferred as the average, but only if both are present and the result
    // lies within the range's high and low. Otherwise the plain mean of the bar means stays.
    if (a.Volume > 0.1 && a.Amount > 0.1) {
        const double p = a.Amount / a.Volume / FVolumeHisDiv;
        if (p >= a.TodayLow && p <= a.TodayHigh)
            a.AveragePrice = p;
    }
    FLockAreaData = a;
    const double pc = a.PrevClose;
    // The order fixes the row ids, entry k going to row 111 + k. Entry 6 is the percentage change
    // in row 117: a close of 10.5 on a base of 10 gives 5.
    const double values[13] = {a.TodayOpen,
                               a.TodayHigh,
                               a.TodayLow,
                               a.TodayClose,
                               a.Volume,
                               a.Amount,
                               pc != 0 ? (a.TodayClose - pc) / pc * 100 : 0.0,
                               a.TodayClose - pc,
                               pc != 0 ? (a.TodayHigh - a.TodayLow) / pc * 100 : 0.0,
                               a.AveragePrice,
                               a.ChangeHand,
                               static_cast<double>(a.UpNum),
                               static_cast<double>(a.DownNum)};
    // These rows have two slots whatever the length of the series; slot 0 carries the value and
    // slot 1 stays 0.
    FReturnData[110].assign(2, 0.0);
    for (std::int32_t k = 0; k < 13; ++k) {
        FReturnData[111 + k].assign(2, 0.0);
        FReturnData[111 + k][0] = values[k];
    }
}

// This row has one slot for each ex-rights entry and not for each bar, so it can also be filled
// while the series is empty.
void TCycleDataCalc::PrepareRestoreDatesRow() {
    TDoubleDynArray& r = Row(9);
    r.resize(FHQAFInfoList.size());
    for (std::size_t k = 0; k < FHQAFInfoList.size(); ++k)
        r[k] = FHQAFInfoList[k].FAfDate;
}

// Fills rows 97-101 with previous close, high, open, low and close. With ex-rights entries the
// prices come from FForwordData and are scaled so that the newest factor level is left unchanged;
// without any, the displayed series is copied as it is.
void TCycleDataCalc::PrepareForwardRestoreRows() {
    EnsureRows(102);
    if (FData.DateTime.empty())
        return;
    const TZrStockHistoryData* src = &FData;
    TZrStockHistoryData adjusted;
    if (!FHQAFInfoList.empty()) {
        adjusted = FForwordData;
        const std::size_t n = adjusted.DateTime.size();
        const double latest = FHQAFInfoList.back().FAfPrice;
        // A single entry marks no step between two levels, so every factor
        // stays 1.0 here as in the series' own adjustment; dividing by its
        // factor alone would move the latest bar off its price.
        const bool scaled = FHQAFInfoList.size() >= 2;
        // The entry index only moves forward, so both the bars and the entries must be in
        // ascending date order. With factors 1.0 and 1.25, a close of 10 before the second date
        // becomes 10 * 1.0 / 1.25 = 8, and later bars keep their price. Bars older than the first
        // entry use its factor.
        std::size_t k = 0;
        for (std::size_t i = 0; i < n; ++i) {
            double f = 1.0;
            if (scaled) {
                const std::int32_t d = IsDayLikeCycle(FCycleType) ? RoundToInt(adjusted.DateTime[i])
                                                                  : DateTimeToDateInt(adjusted.DateTime[i]);
                while (k + 1 < FHQAFInfoList.size() && FHQAFInfoList[k + 1].FAfDate <= d)
                    ++k;
                f = FHQAFInfoList[k].FAfPrice;
                if (latest != 0)
                    f /= latest;
            }
            adjusted.TodayOpen[i] *= f;
            adjusted.TodayHigh[i] *= f;
            adjusted.TodayLow[i] *= f;
            adjusted.TodayClose[i] *= f;
        }
        // Has to follow the scaling loop, so that each previous close equals the scaled close of
        // the bar before.
        for (std::size_t i = 1; i < n; ++i)
            adjusted.PrevClose[i] = adjusted.TodayClose[i - 1];
        src = &adjusted;
    }
    FReturnData[97] = src->PrevClose;
    FReturnData[98] = src->TodayHigh;
    FReturnData[99] = src->TodayOpen;
    FReturnData[100] = src->TodayLow;
    FReturnData[101] = src->TodayClose;
    FISNeedPrepareAFQuan = false;
}

// The result is no sign of success: the plain column rows are filled and still return false.
// AFirst and ALast matter only to the area rows 110-123.
bool TCycleDataCalc::Prepare(std::int32_t ARowID, std::int32_t AFirst, std::int32_t ALast,
                             const TCycleParams& AParams) {
    if (ARowID < 0 || ARowID > kLastRow)
        return false;
    // Handled before the check for an empty series, so row 153 can be prepared without any bars.
    if (ARowID >= 151 && ARowID <= 155)
        return ARowID == 153 ? PrepareTradeSignals() : false;
    if (FData.DateTime.empty()) {
        if (ARowID == 9)
            PrepareRestoreDatesRow();
        return false;
    }
    FMaxCycleLine = std::max(FMaxCycleLine, ARowID);
    EnsureRows(ARowID + 1);
    // Row 9 and the area rows set their own lengths, so they are not brought to the length of the
    // series.
    if (ARowID != 9 && !(ARowID >= 110 && ARowID <= 123))
        SizeRow(ARowID);
    switch (ARowID) {
        case 0:
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 105:
        case 106:
        case 107:
        case 108:
            PrepareColumnRow(ARowID);
            return false;
        case 3:
            PrepareAvgPrice();
            return false;
        case 9:
            PrepareRestoreDatesRow();
            return false;
        case 102:
            PrepareChange(false);
            return false;
        case 103:
            PrepareAmplitude();
            return false;
        case 104:
            PrepareTurnover();
            return false;
        case 132:
            PrepareDirection();
            return false;
        case 133:
            PrepareChange(true);
            return false;
        default:
            break;
    }
    if (ARowID >= 10 && ARowID <= 17)
        return PrepareMA(ARowID, AParams);
    if (ARowID >= 18 && ARowID <= 22)
        return PrepareVMA(ARowID, AParams);
    if (ARowID >= 23 && ARowID <= 82)
        return PrepareIndicator(ARowID, AParams);
    if (ARowID == 83 || ARowID == 138)
        return PrepareCapitalFlow();
    if (ARowID == 87)
        return PrepareMBETRows();
    if (ARowID == 91 || ARowID == 92)
        return PrepareValuation(ARowID);
    if (ARowID == 94)
        return PrepareTrendRows();
    // Rows 87, 91, 92 and 94 lie inside this range, so their own tests must stay above it. The ids
    // that remain are only sized here.
    if ((ARowID >= 84 && ARowID <= 96) || ARowID == 139 || ARowID == 142 || ARowID == 143)
        return true;
    if (ARowID >= 110 && ARowID <= 123) {
        PrepareArea(AFirst, ALast);
        return false;
    }
    if (ARowID == 140)
        return PrepareStrategy(AParams);
    if (ARowID == 141 || ARowID == 145)
        return PrepareSignalMarks();
    if (ARowID == 144)
        return PrepareSpread(AParams);
    if (ARowID >= 146 && ARowID <= 150)
        return PrepareMarketUpDown(ARowID);
    if (ARowID == 156) {
        PrepareFundPosition(AParams);
        return false;
    }
    // Other ids, such as 97-101, end up here: the row has the right length but nothing was
    // computed for it.
    return false;
}

// Rows 0 and 9 are measured at their source, so their length is right even before they are
// prepared.
std::int32_t TCycleDataCalc::GetCycleLength(std::int32_t ARowID) const {
    if (ARowID == 0)
        return Length();
    if (ARowID == 9)
        return static_cast<std::int32_t>(FHQAFInfoList.size());
    if (ARowID > 0 && static_cast<std::size_t>(ARowID) < FReturnData.size())
        return static_cast<std::int32_t>(FReturnData[ARowID].size());
    return 0;
}

// Returns the last bar dated on or before the given day, which in a minute cycle is the last such
// bar of the day. With bars 20240102, 20240103 and 20240105, a search for 20240104 gives index 1.
// A day before all bars gives 0, an empty series -1.
std::int32_t TCycleDataCalc::GetCycleByDate(double ADateTime) const {
    const std::int32_t n = Length();
    if (n == 0)
        return -1;
    const std::int32_t want = DateTimeToDateInt(ADateTime);
    for (std::int32_t i = n - 1; i >= 0; --i)
        if (BarDate(i) <= want)
            return i;
    return 0;
}

// Binary search for the first bar at or after the given time, so it needs ascending dates. For the
// bars above, 20240104 gives index 2 where GetCycleByDate gives 1. A time after the last bar gives
// the last bar.
std::int32_t TCycleDataCalc::GetCycleByDateFast(double ADateTime) const {
    const std::int32_t n = Length();
    if (n == 0)
        return -1;
    const double v = IsDayLikeCycle(FCycleType) ? static_cast<double>(DateTimeToDateInt(ADateTime)) : ADateTime;
    const TDoubleDynArray& d = FData.DateTime;
    std::int32_t low = 0, high = n - 1;
    // Stops at two candidates or fewer; the final comparison then picks between them.
    while (high - low + 1 > 2) {
        const std::int32_t mid = low + (high - low + 1) / 2;
        if (d[mid - 1] >= v)
            high = mid - 1;
        else
            low = mid;
    }
    return v <= d[low] ? low : high;
}

// Tells at which bar count a row's values begin: the period for averages and BOLL, otherwise a
// fixed number or a scan of the row.
std::int32_t TCycleDataCalc::GetDataStartCycle(std::int32_t ARowID) const {
    if (ARowID >= 10 && ARowID <= 17) {
        const auto& p = FMAPeriod[ARowID % 10];
        return p.empty() ? 5 : p[0];
    }
    if (ARowID >= 18 && ARowID <= 22) {
        const auto& p = FVMAPeriod[ARowID % 18];
        return p.empty() ? 5 : p[0];
    }
    // Must come before the test for rows 23-96 below, which would answer 0 for these rows as well.
    if (ARowID >= 48 && ARowID <= 50) {
        if (!FIndicaParam || FIndicaParam->LookUp("BOLL") < 0)
            return 0;
        const TIndicaParamData set = FIndicaParam->FindParamData("BOLL");
        return set.Data.empty() ? 0 : set.Data[0].Value;
    }
    if (ARowID == 139 || ARowID == 140)
        return FIFMASTRATAGYMA[ARowID - 139];
    if (ARowID == 143 || ARowID == 144)
        return 240;
    if ((ARowID >= 0 && ARowID <= 8) || (ARowID >= 23 && ARowID <= 96))
        return 0;
    if (ARowID < 0 || static_cast<std::size_t>(ARowID) >= FReturnData.size())
        return 0;
    const TDoubleDynArray& r = FReturnData[ARowID];
    // The position counts from 1: a row of 0, 0, 3.5 gives 3. A row with nothing but zeros gives
    // 0.
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i] != 0)
            return static_cast<std::int32_t>(i) + 1;
    return 0;
}

double TCycleDataCalc::GetCycleData(std::int32_t ARowID, std::int32_t ABar) const {
    const TDoubleDynArray& r = GetCyclearrayPtr(ARowID);
    return ABar >= 0 && static_cast<std::size_t>(ABar) < r.size() ? r[ABar] : 0.0;
}

std::string TCycleDataCalc::GetTextByCycle(std::int32_t ARowID, double ADateTime) const {
    if (ARowID != 9)
        return {};
    // Compared directly with the entry dates, so the argument must be a number in their form and
    // not a date-time as in GetCycleByDate.
    const auto whole = static_cast<std::int32_t>(std::trunc(ADateTime));
    for (const auto& e : FHQAFInfoList)
        if (e.FAfDate == whole)
            return e.FAfMemo;
    return {};
}

const TDoubleDynArray& TCycleDataCalc::GetCyclearrayPtr(std::int32_t ARowID) const {
    if (ARowID < 0 || static_cast<std::size_t>(ARowID) >= FReturnData.size())
        return kEmptyRow;
    return FReturnData[ARowID];
}

double TCycleDataCalc::GetCycleDateTime(std::int32_t ABar) const { return GetCycleData(0, ABar); }

std::string TCycleDataCalc::GetHistoryDataStartDate() const {
    if (FData.DateTime.empty())
        return {};
    return std::to_string(BarDate(0));
}

// Gives the date of the last bar but one, leaving the newest bar out, and so needs at least two
// bars.
std::string TCycleDataCalc::GetHistoryDataEndDate() const {
    if (FData.DateTime.size() < 2)
        return {};
    return std::to_string(BarDate(FData.DateTime.size() - 2));
}

// Spreads the volume of bars f to l over price levels of 0.01. The range must hold at least two
// bars; otherwise the result has no levels and MinPrice keeps its large start value.
TVolumeChip TCycleDataCalc::GetChipData(std::int32_t f, std::int32_t l) {
    FChip = TVolumeChip{};
    FChip.MinPrice = 999999999;
    if (!(f < l) || f < 0 || l >= Length())
        return FChip;
    double hi = 0, lo = 999999999.99;
    for (std::int32_t i = f; i <= l; ++i) {
        hi = std::max(hi, FData.TodayHigh[i]);
        lo = std::min(lo, FData.TodayLow[i]);
    }
    const std::int64_t H = std::llround(hi * 100), L = std::llround(lo * 100);
    const std::int64_t n = H - L + 1;
    // Limits the table to 50000 levels, a price span of 499.99, before memory is taken for it.
    if (n > 50000 || n <= 0)
        return FChip;
    FChip.Data.assign(static_cast<std::size_t>(n), 0.0);
    FChip.Base = FChip.MinPrice = static_cast<std::int32_t>(L);
    FChip.MaxPrice = static_cast<std::int32_t>(H);
    FChip.Len = static_cast<std::int32_t>(n);
    for (std::int32_t i = f; i <= l; ++i) {
        const std::int64_t from = std::llround(FData.TodayLow[i] * 100), to = std::llround(FData.TodayHigh[i] * 100);
        // Each level the bar touched gets the full volume over 100, not a share of it: low 10.00,
        // high 10.02 and volume 5000 add 50 to each of the levels 1000, 1001 and 1002. The bounds
        // keep the index inside the table.
        for (std::int64_t p = std::max(from, L); p <= std::min(to, H); ++p)
            FChip.Data[static_cast<std::size_t>(p - L)] += FData.Volume[i] / 100;
    }
    FChip.MaxValue = 0;
    for (double v : FChip.Data)
        FChip.MaxValue = std::max(FChip.MaxValue, v);
    return FChip;
}

// True once the list behind the id holds enough entries: two for 16 and 20, one for 17.
bool TCycleDataCalc::IsNeedRequestData(std::int32_t AID) const {
    switch (AID) {
        case 16:
            return FTrendTradeList.size() >= 2;
        case 17:
            return !FPXList.empty();
        case 20:
            return FTrendTradeBandList.size() >= 2;
        default:
            return false;
    }
}

// Copies only the listing data, the ex-rights entries and the circulation list. The target is not
// rebuilt, so its series and prepared rows stay as they were.
void TCycleDataCalc::CopyTo(TCycleDataCalc& ATarget) const {
    ATarget.FIPODate = FIPODate;
    ATarget.FIPOPrice = FIPOPrice;
    ATarget.FHQAFInfoList = FHQAFInfoList;
    ATarget.FRealCirculationList = FRealCirculationList;
}

}  // namespace hqcalc
