/*
 * Collects one security's history answers and live quotes and turns them into the bar series
 * FData. SetData sorts the incoming entries: day bars are merged into FHistoryQuote, minute bars
 * replace FMinuteHistoryQuote, and restore factors and other lists go to members of their own.
 * Live quotes update FRealTimeQuote, which is then laid onto the last bar or a new one. Rebuild
 * derives FData afresh from those raw series, so adjusting and grouping never touch the source
 * bars. For day-like cycles it first repairs or drops days, then applies restore factors, then
 * groups days into weeks, months or years. FForwordData keeps the bars as they were before factors
 * and grouping.
 */
#include "hqcalc/CycleDataCalc.h"

#include <algorithm>
#include <cmath>

#include "hqcalc/LocalQuoteFiles.h"
#include "hqcalc/PackageValues.h"
#include "hqcalc/QuoteValues.h"
#include "hqcalc/uZrBaseIndica.h"
#include "platform/text/Text.h"

namespace hqcalc {

namespace {

// The ten columns are parallel arrays indexed by bar, so sizing and clearing go through this one
// list. A column left out here would fall behind DateTime, and copyBar and the builders would
// index past its end. copyBar names the same ten by hand and has to be kept in step.
template <typename F>
void forEachColumn(TZrStockHistoryData& d, F f) {
    f(d.DateTime);
    f(d.PrevClose);
    f(d.TodayOpen);
    f(d.TodayHigh);
    f(d.TodayLow);
    f(d.TodayClose);
    f(d.Amount);
    f(d.Volume);
    f(d.Settle);
    f(d.Position);
}

// Growing fills the new bars with 0, the value the rest of the code reads as "no data"; shrinking
// keeps the leading bars. It also evens out columns that arrive with different lengths, which
// SetHistoryQuote relies on.
void resizeSeries(TZrStockHistoryData& d, std::size_t n) {
    forEachColumn(d, [n](TDoubleDynArray& c) { c.resize(n, 0.0); });
}

void clearSeries(TZrStockHistoryData& d) {
    forEachColumn(d, [](TDoubleDynArray& c) { c.clear(); });
}

// Copies bar s of one series onto bar t of another.
void copyBar(const TZrStockHistoryData& s, std::size_t si, TZrStockHistoryData& t, std::size_t ti) {
    t.DateTime[ti] = s.DateTime[si];
    t.PrevClose[ti] = s.PrevClose[si];
    t.TodayOpen[ti] = s.TodayOpen[si];
    t.TodayHigh[ti] = s.TodayHigh[si];
    t.TodayLow[ti] = s.TodayLow[si];
    t.TodayClose[ti] = s.TodayClose[si];
    t.Amount[ti] = s.Amount[si];
    t.Volume[ti] = s.Volume[si];
    t.Settle[ti] = s.Settle[si];
    t.Position[ti] = s.Position[si];
}

// Grows all columns first, so copyBar has a slot to write; the old size n is the index of the new
// bar.
void appendBar(const TZrStockHistoryData& s, std::size_t si, TZrStockHistoryData& t) {
    const std::size_t n = t.DateTime.size();
    resizeSeries(t, n + 1);
    copyBar(s, si, t, n);
}

// The value k of a history line; 0 past its end, so lines of differing
// lengths never read beyond themselves.
double cycleDataCalcLineValue(const TTavroLine& line, std::size_t k) {
    return k < line.FValueArray.size() ? ItemNumber(line.FValueArray[k]) : 0.0;
}

std::int32_t wholeDate(double v) { return TruncToInt(v); }

// The date value of yyyymmdd; 0 for no date.
double dateValue(std::int32_t ymd) { return IntDateTimeToDateTime(ymd, 0); }

// 1 Sunday .. 7 Saturday.
std::int32_t dayOfWeek(double dateValue) {
    // The inner % can be negative for day numbers below 1, hence the + 7 and the second % 7. Day 1
    // gives 0 + 1 = 1, a Sunday; day 0 gives (-1 + 7) % 7 + 1 = 7, a Saturday.
    const auto d = static_cast<std::int64_t>(std::floor(dateValue));
    return static_cast<std::int32_t>(((d - 1) % 7 + 7) % 7) + 1;
}

// 0 means that the period is no minute period. SetData uses that to pick the minute branch, and
// MergeMinuteHistory compares the result with the current cycle.
std::uint32_t cycleOfPeriod(std::uint8_t p) {
    switch (p) {
        case pt1m:
            return ct1Min;
        case pt5m:
            return ct5Min;
        case pt15m:
            return ct15Min;
        case pt30m:
            return ct30Min;
        case pt60m:
            return ct60Min;
        default:
            return 0;
    }
}

// Lays a history answer's item columns out as n bars: the date column as
// yyyymmdd, the volume over volumeDiv, item 2's times into `times` when
// given, and item 230 as all four prices when singlePrice (day series that
// carry one price a day).
TZrStockHistoryData historyBars(const TTavroHisData& AEntry, std::size_t n, double volumeDiv, bool singlePrice,
                                TDoubleDynArray* times) {
    // Bars start at zero, so an item the answer lacks, or a line shorter than n, leaves 0 in its
    // column. Values beyond n are ignored. PrevClose has no item here and stays 0 until
    // FixPrevClose fills it.
    TZrStockHistoryData bars;
    resizeSeries(bars, n);
    for (const TTavroLine& line : AEntry.FLineSet) {
        for (std::size_t k = 0; k < n; ++k) {
            const double v = cycleDataCalcLineValue(line, k);
            switch (line.FItemID) {
                case 1:
                    bars.DateTime[k] = wholeDate(v);
                    break;
                // When given, `times` must already hold n values, since it is indexed without a
                // check; MergeMinuteHistory sizes it so.
                case 2:
                    if (times)
                        (*times)[k] = v;
                    break;
                case 3:
                    bars.TodayClose[k] = v;
                    break;
                case 5:
                    bars.TodayOpen[k] = v;
                    break;
                case 6:
                    bars.TodayHigh[k] = v;
                    break;
                case 7:
                    bars.TodayLow[k] = v;
                    break;
                case 8:
                    // The divisor must not be zero. SetSecurityID turns a zero history divisor
                    // into 1, and the minute path passes 1.0, which leaves its volumes as
                    // delivered.
                    bars.Volume[k] = v / volumeDiv;
                    break;
                case 59:
                    bars.Amount[k] = v;
                    break;
                case 74:
                    bars.Settle[k] = v;
                    break;
                case 76:
                    bars.Position[k] = v;
                    break;
                // Lines are applied in the order they arrive, so a later item 230 overwrites
                // prices set by items 3, 5, 6 and 7, and the reverse.
                case 230:
                    if (singlePrice)
                        bars.TodayOpen[k] = bars.TodayHigh[k] = bars.TodayLow[k] = bars.TodayClose[k] = v;
                    break;
                default:
                    break;
            }
        }
    }
    return bars;
}

}  // namespace

// Returns 0 for cycles that are not counted in minutes. MergeRealTimeMinuteBar passes the result
// on as the bar length when it asks whether two times share a bar.
std::int32_t CycleMinutes(std::uint32_t ACycle) {
    switch (ACycle) {
        case ct1Min:
            return 1;
        case ct5Min:
            return 5;
        case ct15Min:
            return 15;
        case ct30Min:
            return 30;
        case ct60Min:
            return 60;
        default:
            return 0;
    }
}

// Sizes the line tables to the same lengths that FreeResources restores later, then creates the
// five indicators, each wired to the same engine and parameters.
TCycleDataCalc::TCycleDataCalc(TZrStaticIndicaCalcEngine* AEngine, TZrIndicaParams* AParams)
    : FIndicaCalcEngine(AEngine), FIndicaParam(AParams) {
    FMAPeriod.resize(10);
    FVMAPeriod.resize(10);
    FReturnData.resize(FMaxCycleLine);
    const char* names[] = {"MACD", "KDJ", "RSI", "OBV", "MTM"};
    for (const char* n : names) {
        auto ind = std::make_unique<TBaseIndica>(n);
        // Read before the push_back below, so it is true in the first round alone: MACD starts
        // enabled and focused, the other four start off.
        const bool first = FIndica.empty();
        ind->SetEnabled(first);
        ind->SetFocused(first);
        ind->SetIndicaCalcEngine(FIndicaCalcEngine);
        ind->SetIndicaParam(FIndicaParam);
        FIndica.push_back(std::move(ind));
    }
}

TCycleDataCalc::~TCycleDataCalc() = default;

// Switches to another security and returns true if the code really changed. Codes are compared in
// upper case, so "abc" after "ABC" is no change. In that case nothing is touched, and the type,
// exchange and divisors passed along are not taken over either.
bool TCycleDataCalc::SetSecurityID(const std::string& ACode, const std::string& AStockType,
                                   const std::string& AExchange, double AVolumeHisDiv, double AVolumeRealTimeDiv) {
    const std::string upper = platform::text::asciiUpper(ACode);
    if (upper == FSecurityID)
        return false;
    FSecurityID = upper;
    // Everything held belongs to the previous code and has to go before new data arrives, or
    // MergeDayHistory would mix the bars of two securities.
    FreeResources();
    FStockTypestring = AStockType;
    FSecExchange = AExchange;
    // Volumes are divided by these, so 0 is replaced by 1, which leaves them unscaled.
    FVolumeHisDiv = AVolumeHisDiv == 0 ? 1.0 : AVolumeHisDiv;
    FVolumeRealTimeDiv = AVolumeRealTimeDiv == 0 ? 1.0 : AVolumeRealTimeDiv;
    FLocalDataNew = true;
    FLocalDataOld = false;
    return true;
}

// The count is also the limit for item ids: ApplyRealTimeQuote drops any id that is not below it.
// With a count of 100, ids 0 to 99 are stored. A negative count gives an empty table, and every
// call resets the values to 0.
void TCycleDataCalc::SetQuoteItemCount(std::int32_t ACount) { FRealTimeQuoteData.assign(std::max(0, ACount), 0.0); }

// Drops all that was received or derived for the security. The cycle and the restore direction and
// date are settings and stay.
void TCycleDataCalc::FreeResources() {
    FIndicaBars.reset();
    clearSeries(FData);
    clearSeries(FForwordData);
    clearSeries(FMinuteHistoryQuote);
    clearSeries(FHistoryQuote);
    ClearRealTimeQuote(FRealTimeQuote);
    FHQAFInfoList.clear();
    FRealCirculationList.clear();
    FTrendTradeList.clear();
    FTrendTradeBandList.clear();
    FPXList.clear();
    FMFNList.clear();
    FMBETList.clear();
    FMSList.clear();
    FTradeSingalList.clear();
    FSingalChangeList.clear();
    FFundPositionList.clear();
    FSpead.clear();
    FReturnData.assign(FMaxCycleLine, {});
    FMAPeriod.assign(10, {});
    FVMAPeriod.assign(10, {});
    FLocalDataNew = true;
    FLocalDataOld = false;
    FISNeedPrepareAFQuan = false;
    // Filled in place rather than cleared, because the table's length is the item count set by
    // SetQuoteItemCount and must survive a change of security.
    std::fill(FRealTimeQuoteData.begin(), FRealTimeQuoteData.end(), 0.0);
}

// Drops bars and what was computed from them, but keeps the live quote and the factor, circulation
// and other lists, which do not depend on the cycle.
void TCycleDataCalc::ClearHisData() {
    FIndicaBars.reset();
    clearSeries(FData);
    clearSeries(FForwordData);
    clearSeries(FMinuteHistoryQuote);
    clearSeries(FHistoryQuote);
    FReturnData.assign(FMaxCycleLine, {});
    FLocalDataNew = true;
    FLocalDataOld = false;
}

// The held bars belong to the old cycle, so a real change clears them. No rebuild follows: FData
// stays empty until new data or another setter triggers one.
void TCycleDataCalc::SetCycleTypeRaw(std::uint32_t ACycle) {
    if (ACycle == FCycleType)
        return;
    ClearHisData();
    FCycleType = ACycle;
    FLocalDataNew = true;
    FLocalDataOld = false;
}

// True keeps suspended days in the series, false drops them. Rebuild looks at the flag for
// day-like cycles alone; minute bars come out the same either way.
void TCycleDataCalc::SetIsSuspention(bool AValue) {
    FIsSuspention = AValue;
    Rebuild();
}

// Only stores the settings; the series changes at the next Rebuild. A date of 0 switches restoring
// off in ApplyRestoreFactors.
void TCycleDataCalc::SetApplyQuan(TStockApplyQuanDirection ADirection, std::int32_t ADate) {
    FApplyQuanDirection = ADirection;
    FApplyQuanDate = ADate;
}

// Sets direction and date, then rebuilds. A type other than the three tested leaves the direction
// as it was.
bool TCycleDataCalc::setHQAFInfo(bool AAuto, std::int32_t AType, std::int32_t ADate) {
    if (AType == afForward || AType == afForward2)
        FApplyQuanDirection = qdForward;
    else if (AType == afBackward)
        FApplyQuanDirection = qdBackward;
    // The automatic date comes from one end of the factor list: the first entry for backward, the
    // last for forward. With entries in date order, backward thus leaves the days before the first
    // event unscaled, and forward those from the latest event on.
    if (AAuto) {
        if (!FHQAFInfoList.empty()) {
            const std::int32_t d =
                FApplyQuanDirection == qdBackward ? FHQAFInfoList.front().FAfDate : FHQAFInfoList.back().FAfDate;
            // Accepts plausible yyyymmdd values alone. An entry with date 0 fails the test, and
            // the date set earlier stays in force.
            if (d > 18000000)
                FApplyQuanDate = d;
        }
    } else {
        FApplyQuanDate = ADate;
    }
    Rebuild();
    return true;
}

// The single place that picks a builder. Dropping suspended days makes sense for day-like cycles
// alone, so minute cycles go to BuildSeries whatever the flag says.
void TCycleDataCalc::Rebuild() {
    if (IsDayLikeCycle(FCycleType) && !FIsSuspention)
        BuildSeriesWithoutSuspension();
    else
        BuildSeries();
}

// Takes over a ready series. The columns are brought to the length of DateTime, since later code
// indexes them all by bar. An empty series is stored without a rebuild, so FData keeps what was
// built last.
void TCycleDataCalc::SetHistoryQuote(TZrStockHistoryData AHistory) {
    FHistoryQuote = std::move(AHistory);
    resizeSeries(FHistoryQuote, FHistoryQuote.DateTime.size());
    if (!FHistoryQuote.DateTime.empty())
        Rebuild();
}

// ---- Intake -----------------------------------------------------------------

bool TCycleDataCalc::SetData(const TZrTavroData& AData, std::int32_t ADataType) {
    bool taken = false;
    // Type 0 is the ordinary package of history and quotes; any other type goes to SetSpecialData
    // whole.
    if (ADataType == 0) {
        bool matched = false;
        for (const TTavroHisData& e : AData.FHisData) {
            if (platform::text::asciiUpper(e.FZelmCode) != FSecurityID)
                continue;
            if (e.FHisType == 2 && e.FPeriod == ptDay) {
                matched = true;
                // A day answer of exactly two lines whose second is item 247 carries fund
                // positions, not prices. Merged as bars it would put days with zero prices into
                // the history.
                if (e.FLineSet.size() == 2 && e.FLineSet[1].FItemID == 247)
                    TakeFundPosition(e);
                else
                    MergeDayHistory(e);
            } else if (e.FHisType == 2 && cycleOfPeriod(e.FPeriod) != 0) {
                matched = true;
                MergeMinuteHistory(e);
            } else if (e.FHisType == 8) {
                matched = true;
                TakeAFInfo(e);
            } else if (e.FHisType == 6) {
                matched = true;
                TakeCirculation(e);
            } else {
                // Skips the two flags below, so an entry of an unknown kind does not change them.
                // Among the entries that are taken, the last one decides.
                continue;
            }
            FLocalDataNew = e.FStatusNew != 0;
            FLocalDataOld = e.FStatusOld != 0;
        }
        // Order matters from here on: the quote must be in FRealTimeQuote before the day bar is
        // made from it, and PrevClose is chained last because that step may append a bar. The day
        // bar is merged even without quotes in the package, so history arriving after a quote
        // still gets today's bar.
        const bool hasQuotes = !AData.FQuoteData.empty();
        if (hasQuotes)
            ApplyRealTimeQuote(AData);
        MergeRealTimeDayBar();
        FixPrevClose();
        taken = matched || hasQuotes;
    } else {
        taken = SetSpecialData(AData, ADataType);
    }
    if (taken)
        Rebuild();
    return taken;
}

// Merges a day answer by date range: its bars replace the held ones from its first to its last
// date, and held bars outside that range stay. With days 1 to 10 held and an answer for 5 to 8,
// the result is held 1 to 4, new 5 to 8, held 9 and 10. Both sides must be in ascending date
// order.
void TCycleDataCalc::MergeDayHistory(const TTavroHisData& AEntry) {
    if (AEntry.FLineSet.empty())
        return;
    // The first line sets the number of bars; an answer without values leaves the held history
    // alone.
    const std::size_t n = AEntry.FLineSet.front().FValueArray.size();
    if (n == 0)
        return;
    TZrStockHistoryData bars = historyBars(AEntry, n, FVolumeHisDiv, true, nullptr);
    if (FHistoryQuote.DateTime.empty()) {
        FHistoryQuote = std::move(bars);
        return;
    }
    const double first = bars.DateTime.front(), last = bars.DateTime.back();
    TZrStockHistoryData merged;
    std::size_t i = 0;
    const std::size_t m = FHistoryQuote.DateTime.size();
    for (; i < m && FHistoryQuote.DateTime[i] < first; ++i)
        appendBar(FHistoryQuote, i, merged);
    for (std::size_t k = 0; k < n; ++k)
        appendBar(bars, k, merged);
    // Continues from where the first loop stopped, passing over held bars up to and including
    // `last`, as the answer has replaced them.
    for (; i < m; ++i)
        if (FHistoryQuote.DateTime[i] > last)
            appendBar(FHistoryQuote, i, merged);
    FHistoryQuote = std::move(merged);
}

// Takes bars of the current cycle alone, since FMinuteHistoryQuote holds a single cycle. Unlike
// the day merge, the answer replaces the whole series.
void TCycleDataCalc::MergeMinuteHistory(const TTavroHisData& AEntry) {
    if (cycleOfPeriod(AEntry.FPeriod) != FCycleType || AEntry.FLineSet.empty())
        return;
    const std::size_t n = AEntry.FLineSet.front().FValueArray.size();
    TDoubleDynArray times(n, 0.0);
    TZrStockHistoryData bars = historyBars(AEntry, n, 1.0, false, &times);
    for (std::size_t k = 0; k < n; ++k) {
        // Minute bars hold date-time values: the date, then its time of day.
        bars.DateTime[k] = dateValue(wholeDate(bars.DateTime[k]));
        // The time is packed as hhmmss: 93015 gives 9 * 3600 + 30 * 60 + 15 = 34215 seconds, or
        // about 0.396 of a day. A bar without a date stays 0 instead of becoming a bare time of
        // day.
        const std::int32_t t = TruncToInt(times[k]);
        if (bars.DateTime[k] != 0 && t > 0)
            bars.DateTime[k] += (t / 10000 * 3600 + t / 100 % 100 * 60 + t % 100) / 86400.0;
    }
    FMinuteHistoryQuote = std::move(bars);
    FixPrevClose();
}

// Replaces the factor list, and empties it if the answer has no date line. The lines are matched
// by position: entry k joins date, factor and memo k. The order is kept as delivered, and
// BuildRestoreFactors needs it ascending by date.
void TCycleDataCalc::TakeAFInfo(const TTavroHisData& AEntry) {
    FHQAFInfoList.clear();
    const TTavroLine* dates = FindLine(AEntry, 1);
    if (!dates)
        return;
    const TTavroLine* factors = FindLine(AEntry, 150);
    const TTavroLine* memos = FindLine(AEntry, 131);
    for (std::size_t k = 0; k < dates->FValueArray.size(); ++k) {
        TZrHqafInfoItem item;
        item.FAfDate = wholeDate(cycleDataCalcLineValue(*dates, k));
        item.FAfPrice = factors ? cycleDataCalcLineValue(*factors, k) : 0.0;
        // ItemText is given the element itself, so the index is checked here; the numeric lines
        // get that check inside cycleDataCalcLineValue.
        if (memos && k < memos->FValueArray.size())
            item.FAfMemo = ItemText(memos->FValueArray[k]);
        FHQAFInfoList.push_back(std::move(item));
    }
}

// The dates decide the length; without a value line the entries are still made, with 0.
// TakeFundPosition differs in that it needs both lines.
void TCycleDataCalc::TakeCirculation(const TTavroHisData& AEntry) {
    FRealCirculationList.clear();
    const TTavroLine* dates = FindLine(AEntry, 1);
    const TTavroLine* values = FindLine(AEntry, 152);
    if (!dates)
        return;
    for (std::size_t k = 0; k < dates->FValueArray.size(); ++k)
        FRealCirculationList.push_back(
            {wholeDate(cycleDataCalcLineValue(*dates, k)), values ? cycleDataCalcLineValue(*values, k) : 0.0});
}

void TCycleDataCalc::TakeFundPosition(const TTavroHisData& AEntry) {
    FFundPositionList.clear();
    const TTavroLine* dates = FindLine(AEntry, 1);
    const TTavroLine* values = FindLine(AEntry, 247);
    if (!dates || !values)
        return;
    for (std::size_t k = 0; k < dates->FValueArray.size(); ++k)
        FFundPositionList.push_back({wholeDate(cycleDataCalcLineValue(*dates, k)), cycleDataCalcLineValue(*values, k)});
}

// Sets each bar's PrevClose to the close of the bar before it, on the raw series. The suspension
// test in BuildSeriesWithoutSuspension compares against these values, so this has to run before a
// rebuild.
void TCycleDataCalc::FixPrevClose() {
    if (IsDayLikeCycle(FCycleType)) {
        TZrStockHistoryData& h = FHistoryQuote;
        if (h.DateTime.empty())
            return;
        std::int32_t listing = 0;
        double issue = 0;
        // The first day bar has no bar before it. If it is the listing day, the issue price stands
        // in, or the open when the issue price is 0; otherwise its PrevClose is left as it is.
        if (FSecurityInfo && FSecurityInfo(listing, issue) && listing != 0 && listing == wholeDate(h.DateTime[0])) {
            FIPOPrice = issue;
            h.PrevClose[0] = issue != 0 ? issue : h.TodayOpen[0];
        }
        for (std::size_t i = 1; i < h.DateTime.size(); ++i)
            h.PrevClose[i] = h.TodayClose[i - 1];
    } else {
        TZrStockHistoryData& h = FMinuteHistoryQuote;
        if (h.DateTime.empty())
            return;
        // The first minute bar takes its own open, so its change is measured from there.
        h.PrevClose[0] = h.TodayOpen[0];
        for (std::size_t i = 1; i < h.DateTime.size(); ++i)
            h.PrevClose[i] = h.TodayClose[i - 1];
    }
}

double TCycleDataCalc::GetRealTimeValue(std::int32_t AID) const { return FRealTimeValue ? FRealTimeValue(AID) : 0.0; }

// Returns 0 for an id outside the table, so callers may ask for items 74 and 76 whatever count was
// set.
double TCycleDataCalc::ItemValue(std::int32_t AID) const {
    return AID >= 0 && static_cast<std::size_t>(AID) < FRealTimeQuoteData.size() ? FRealTimeQuoteData[AID] : 0.0;
}

std::int32_t TCycleDataCalc::QuoteDate() const { return DateTimeToDateInt(FRealTimeQuote.TradeDateTime); }

// Starts a new trading day. Items not yet received then read -1, whereas after a change of
// security they read 0.
void TCycleDataCalc::ResetRealTimeState() {
    ClearRealTimeQuote(FRealTimeQuote);
    FTrendTradeList.clear();
    std::fill(FRealTimeQuoteData.begin(), FRealTimeQuoteData.end(), -1.0);
    if (FNewTradingDay)
        FNewTradingDay();
}

// Takes the quote items for this security into FRealTimeQuote and then updates a bar. Returns true
// when the quote was complete enough to be used; FIsTrade and the two update flags describe this
// call alone.
bool TCycleDataCalc::ApplyRealTimeQuote(const TZrTavroData& AData) {
    // These are the increments of one package and are added to the minute bar. Kept over, a
    // package without items 9 and 10 would add the previous trade a second time.
    FRealTimeQuote.LastVolume = 0;
    FRealTimeQuote.LastAmount = 0;
    FIsUpDateFutureSingal = false;
    FIsUpdateSpead = false;
    FIsTrade = false;
    const bool isTradePacket = AData.FPacketType == FCurrentPacketType;
    for (const TTavroQuoteData& q : AData.FQuoteData) {
        if (q.FZelmCode != FSecurityID)
            continue;
        double packageDate = 0;
        // Ids and values are paired by position, so a surplus in either array is ignored.
        const std::size_t n = std::min(q.FItemArray.size(), q.FValueArray.size());
        for (std::size_t k = 0; k < n; ++k) {
            const std::int32_t id = q.FItemArray[k];
            if (id < 0 || static_cast<std::size_t>(id) >= FRealTimeQuoteData.size())
                continue;
            const TZrItemValue& raw = q.FValueArray[k];
            if (std::holds_alternative<std::string>(raw))
                continue;
            const double v = ItemNumber(raw);
            FRealTimeQuoteData[id] = v;
            switch (id) {
                case 1: {
                    const double d = dateValue(wholeDate(v));
                    const double current = std::floor(FRealTimeQuote.TradeDateTime);
                    // A later date arriving as the sole item of the entry announces a new trading
                    // day. The reset overwrites the whole table with -1, so the date is stored
                    // again afterwards.
                    if (d > current && current != 0 && n == 1) {
                        ResetRealTimeState();
                        FRealTimeQuoteData[id] = v;
                    }
                    FRealTimeQuote.TradeDateTime = d;
                    packageDate = d;
                    break;
                }
                case 2: {
                    const std::int32_t t = TruncToInt(v);
                    // The time is added to the date from this package or, failing that, to the
                    // whole-day part of the time held. Without the floor the old time of day would
                    // be added in as well. The date has to come before the time, as item 1 sets
                    // TradeDateTime back to midnight.
                    const double base = packageDate != 0 ? packageDate : std::floor(FRealTimeQuote.TradeDateTime);
                    FRealTimeQuote.TradeDateTime = base + (t / 10000 * 3600 + t / 100 % 100 * 60 + t % 100) / 86400.0;
                    break;
                }
                case 3:
                    FRealTimeQuote.NowPrice = v;
                    break;
                case 4:
                    FRealTimeQuote.PrevClose = v;
                    break;
                case 5:
                    FRealTimeQuote.TodayOpen = v;
                    break;
                case 6:
                    FRealTimeQuote.TodayHigh = v;
                    break;
                case 7:
                    FRealTimeQuote.TodayLow = v;
                    break;
                case 8:
                    FRealTimeQuote.Volume = v / FVolumeRealTimeDiv;
                    break;
                case 9:
                    FRealTimeQuote.LastAmount = v;
                    break;
                case 10:
                    FRealTimeQuote.LastVolume = v / FVolumeRealTimeDiv;
                    FIsTrade = FIsTrade || isTradePacket;
                    break;
                case 56:
                    FRealTimeQuote.Flag = TruncToInt(v);
                    break;
                case 59:
                    FRealTimeQuote.Amount = v;
                    // For type S on .HI a new amount is enough to count as a trade, without item
                    // 10.
                    if (FStockTypestring == "S" && FSecExchange == ".HI")
                        FIsTrade = FIsTrade || isTradePacket;
                    break;
                case 79:
                    FRealTimeQuote.avgprice = v;
                    break;
                case 151:
                    // TakeLiveFactor dates the factor by the quote, so it uses whatever date has
                    // been taken by this point.
                    TakeLiveFactor(v);
                    break;
                case 167:
                    FIPOPrice = v;
                    break;
                case 168:
                    FIPODate = TruncToInt(v);
                    break;
                case 473:
                    FIsUpdateSpead = true;
                    break;
                case 490:
                    FIsUpDateFutureSingal = true;
                    break;
                default:
                    break;
            }
        }
    }
    RefreshRealTimeQuote();
    const TZrRealTimeQuote& rq = FRealTimeQuote;
    // A bar needs a date and all four prices, so a quote with a zero among them makes none. The
    // one exception is the 1-minute series of IFJC1.ZL, which needs date and price alone.
    if (rq.TradeDateTime == 0 || rq.NowPrice == 0 || rq.TodayOpen == 0 || rq.TodayHigh == 0 || rq.TodayLow == 0) {
        if (FSecurityID == "IFJC1.ZL" && FCycleType == ct1Min && rq.TradeDateTime != 0 && rq.NowPrice != 0)
            MergeRealTimeMinuteBar();
        return false;
    }
    UpdateSpecialFromLive(true);
    if (!IsDayLikeCycle(FCycleType)) {
        if (FIsTrade) {
            if (FSecExchange == ".SZ" || FSecExchange == ".SH") {
                // Despite its name this holds seconds since midnight; the next line packs them as
                // hhmmss. 54035 seconds becomes 150000 + 0 + 35 = 150035. Rounding is needed
                // because a time stored as a fraction of a day is rarely exact.
                const std::int32_t hhmmss =
                    TruncToInt(std::round((rq.TradeDateTime - std::floor(rq.TradeDateTime)) * 86400.0));
                const std::int32_t t = hhmmss / 3600 * 10000 + hhmmss / 60 % 60 * 100 + hhmmss % 60;
                // FMarketCloseTime is hhmm, so 1500 gives a limit of 150030. A trade stamped
                // 150035 is past it: its price still reaches the bar, but its volume and amount
                // count as 0.
                if (t > FMarketCloseTime * 100 + 30) {
                    FRealTimeQuote.LastVolume = 0;
                    FRealTimeQuote.LastAmount = 0;
                    if (FRealTimeQuoteData.size() > 92)
                        FRealTimeQuoteData[92] = 0;
                }
            }
            MergeRealTimeMinuteBar();
            return true;
        }
        // In a minute cycle a quote without a trade leaves the minute bars alone, and the day
        // series is reduced to the single bar of today.
        clearSeries(FHistoryQuote);
        SetTodayBarFromQuote();
        return true;
    }
    SetTodayBarFromQuote();
    return true;
}

// Enters a live factor for the quote's date. List factors are cumulative, so the live one is
// multiplied by the factor before it. 0 and 1 mean no adjustment and are ignored.
void TCycleDataCalc::TakeLiveFactor(double AValue) {
    if (AValue == 0 || AValue == 1)
        return;
    const std::int32_t today = QuoteDate();
    if (FHQAFInfoList.empty()) {
        FHQAFInfoList.push_back({today, AValue, "除权"});
        return;
    }
    bool found = false;
    for (std::size_t k = FHQAFInfoList.size(); k-- > 0;) {
        TZrHqafInfoItem& e = FHQAFInfoList[k];
        if (e.FAfDate == today) {
            // Today's entry is computed from the last entry of another date, not from its own
            // value, so repeated quotes do not pile up. With an earlier factor of 2.0, a live 1.5
            // gives 3.0 each time.
            double base = 1.0;
            for (std::size_t j = FHQAFInfoList.size(); j-- > 0;)
                if (FHQAFInfoList[j].FAfDate != today) {
                    base = FHQAFInfoList[j].FAfPrice;
                    break;
                }
            e.FAfPrice = AValue * base;
            return;
        }
        // A list that already holds this very value counts as having the factor, and no entry is
        // added for today.
        if (e.FAfPrice == AValue)
            found = true;
    }
    if (!found) {
        // The base is the entry with the latest date, wherever it stands in the list. If its
        // factor is 0, the live value is used alone, as the product would be lost.
        auto latest = std::max_element(FHQAFInfoList.begin(), FHQAFInfoList.end(),
                                       [](const auto& a, const auto& b) { return a.FAfDate < b.FAfDate; });
        const double l = latest->FAfPrice;
        FHQAFInfoList.push_back({today, l == 0 ? AValue : l * AValue, "除权"});
    }
}

// Replaces date, prices, volume and amount with the store's values. LastVolume and LastAmount keep
// what the package brought, since they describe that package.
void TCycleDataCalc::RefreshRealTimeQuote() {
    // Without a global store the package's own values stand.
    if (!FRealTimeValue)
        return;
    const std::int32_t d = TruncToInt(GetRealTimeValue(1));
    const std::int32_t t = TruncToInt(GetRealTimeValue(2));
    // Without a date the time becomes 0, which the completeness test in ApplyRealTimeQuote takes
    // as no quote.
    FRealTimeQuote.TradeDateTime =
        d == 0 ? 0 : dateValue(d) + (t / 10000 * 3600 + t / 100 % 100 * 60 + t % 100) / 86400.0;
    FRealTimeQuote.PrevClose = GetRealTimeValue(4);
    FRealTimeQuote.NowPrice = GetRealTimeValue(3);
    FRealTimeQuote.TodayOpen = GetRealTimeValue(5);
    FRealTimeQuote.TodayHigh = GetRealTimeValue(6);
    FRealTimeQuote.TodayLow = GetRealTimeValue(7);
    FRealTimeQuote.Volume = GetRealTimeValue(8) / FVolumeRealTimeDiv;
    FRealTimeQuote.Amount = GetRealTimeValue(59);
    if (IsDayLikeCycle(FCycleType) && !FHistoryQuote.DateTime.empty() &&
        wholeDate(FHistoryQuote.DateTime[0]) == FIPODate && FIPODate != 0)
        FHistoryQuote.PrevClose[0] = FIPOPrice != 0 ? FIPOPrice : FHistoryQuote.TodayOpen[0];
}

// Writes every column except DateTime, which the caller sets or has matched beforehand.
void TCycleDataCalc::FillBarFromQuote(std::size_t i) {
    TZrStockHistoryData& h = FHistoryQuote;
    const TZrRealTimeQuote& q = FRealTimeQuote;
    h.PrevClose[i] = q.PrevClose;
    h.TodayOpen[i] = q.TodayOpen;
    h.TodayHigh[i] = q.TodayHigh;
    h.TodayLow[i] = q.TodayLow;
    h.TodayClose[i] = q.NowPrice;
    h.Amount[i] = q.Amount;
    h.Volume[i] = q.Volume;
    h.Settle[i] = ItemValue(74);
    h.Position[i] = ItemValue(76);
}

// Puts the quote on the day bar of its date, making that bar when the series is empty or the date
// follows directly. Settle and Position are left alone here; FillBarFromQuote sets them.
void TCycleDataCalc::SetTodayBarFromQuote() {
    TZrStockHistoryData& h = FHistoryQuote;
    const std::int32_t today = QuoteDate();
    FNewDate = today;
    if (today == 0)
        return;
    if (h.DateTime.empty()) {
        resizeSeries(h, 1);
        h.DateTime[0] = today;
    }
    std::size_t i = h.DateTime.size() - 1;
    const std::int32_t last = wholeDate(h.DateTime[i]);
    if (last == 0) {
        h.DateTime[i] = today;
    } else if (last != today) {
        // A new bar is appended only when the last one is known to be the previous trading day. An
        // older quote, a gap, or no callback to ask leaves the series unchanged.
        if (last >= today || !FGetLastDateBefProc || FGetLastDateBefProc(1) != last)
            return;
        resizeSeries(h, i + 2);
        ++i;
        h.DateTime[i] = today;
    }
    // Read before TodayOpen is overwritten below, because it is the close used when there is no
    // current price.
    const double oldOpen = h.TodayOpen[i];
    const TZrRealTimeQuote& q = FRealTimeQuote;
    h.TodayClose[i] = q.NowPrice != 0 ? q.NowPrice : oldOpen;
    h.PrevClose[i] = q.PrevClose;
    h.TodayOpen[i] = q.TodayOpen;
    h.TodayHigh[i] = q.TodayHigh;
    h.TodayLow[i] = q.TodayLow;
    h.Volume[i] = q.Volume;
    h.Amount[i] = q.Amount;
    if (i >= 2 && (h.TodayOpen[i] == 0 || h.TodayHigh[i] == 0 || h.TodayLow[i] == 0)) {
        h.PrevClose[i] = h.PrevClose[i - 1];
        h.TodayOpen[i] = h.TodayOpen[i - 1];
        h.TodayHigh[i] = h.TodayHigh[i - 1];
        h.TodayLow[i] = h.TodayLow[i - 1];
        h.TodayClose[i] = h.TodayClose[i - 1];
        h.Volume[i] = h.Volume[i - 1];
        h.Amount[i] = h.Amount[i - 1];
    }
}

// Adds the current trade to the last minute bar or opens a new one. A bar keeps the time of the
// quote that opened it.
void TCycleDataCalc::MergeRealTimeMinuteBar() {
    TZrStockHistoryData& m = FMinuteHistoryQuote;
    const TZrRealTimeQuote& q = FRealTimeQuote;
    const double p = q.NowPrice;
    // A new bar has one price so far, so all four are equal, and its amount and volume are this
    // trade's increments. PrevClose is left to FixPrevClose at the end.
    auto fresh = [&](std::size_t i) {
        m.DateTime[i] = q.TradeDateTime;
        m.TodayOpen[i] = m.TodayHigh[i] = m.TodayLow[i] = m.TodayClose[i] = p;
        m.Amount[i] = q.LastAmount;
        m.Volume[i] = q.LastVolume;
        m.Settle[i] = ItemValue(74);
        m.Position[i] = ItemValue(76);
    };
    const std::size_t n = m.DateTime.size();
    if (n == 0) {
        resizeSeries(m, 1);
        fresh(0);
    } else if (FIsInSameTime &&
               FIsInSameTime(m.DateTime[n - 1], q.TradeDateTime, CycleMinutes(FCycleType), FCycleType == ct1Min)) {
        // A price of 10.2 on a bar with high 10.1 and low 10.0 moves high and close to 10.2 and
        // leaves the low. Amount and volume are added, while Settle and Position are latest values
        // and are replaced.
        const std::size_t i = n - 1;
        m.TodayHigh[i] = std::max(m.TodayHigh[i], p);
        m.TodayLow[i] = std::min(m.TodayLow[i], p);
        m.TodayClose[i] = p;
        m.Amount[i] += q.LastAmount;
        m.Volume[i] += q.LastVolume;
        m.Position[i] = ItemValue(76);
        m.Settle[i] = ItemValue(74);
    } else {
        resizeSeries(m, n + 1);
        fresh(n);
    }
    FixPrevClose();
}

void TCycleDataCalc::MergeRealTimeDayBar() {
    if (IsOCCode(FSecurityID))
        return;
    const TZrRealTimeQuote& q = FRealTimeQuote;
    // Rejects quotes that cannot form a bar, also negative prices and a high below the low. The -1
    // left by ResetRealTimeState sits in the item table, not in these fields.
    if (q.TradeDateTime == 0 || q.TodayOpen <= 0 || q.TodayHigh <= 0 || q.TodayLow <= 0 || q.NowPrice <= 0 ||
        q.TodayHigh < q.TodayLow)
        return;
    const std::int32_t d = QuoteDate();
    TZrStockHistoryData& h = FHistoryQuote;
    const std::int32_t last = h.DateTime.empty() ? 19900101 : wholeDate(h.DateTime.back());
    if (last == d) {
        FillBarFromQuote(h.DateTime.size() - 1);
    } else if (last < d) {
        // A quote after a gap of more than one trading day is no bar of its
        // own: the next history package fills the gap.
        if (!h.DateTime.empty() && FGetLastDateBefProc && FGetLastDateBefProc(1) != last)
            return;
        resizeSeries(h, h.DateTime.size() + 1);
        h.DateTime.back() = d;
        FillBarFromQuote(h.DateTime.size() - 1);
    }
}

// ---- Series -----------------------------------------------------------------

std::int32_t TCycleDataCalc::BarDate(std::size_t i) const {
    // Day-like bars store yyyymmdd as a number, minute bars a date-time value; both come out as
    // yyyymmdd. It reads FData, so it is valid for indexes of the series being built.
    const double v = FData.DateTime[i];
    return IsDayLikeCycle(FCycleType) ? RoundToInt(v) : DateTimeToDateInt(v);
}

void TCycleDataCalc::BuildSeries() {
    FIndicaBars.reset();
    if (IsDayLikeCycle(FCycleType)) {
        if (!FHistoryQuote.DateTime.empty()) {
            FData = FHistoryQuote;
            const std::size_t n = FData.DateTime.size();
            // A close can lie outside the reported range, so the range is widened to it: close
            // 10.5 with high 10.4 gives high 10.5. A low of 0 stays 0 when prices are positive, so
            // the gap check below still sees it.
            for (std::size_t i = 0; i < n; ++i) {
                FData.TodayHigh[i] = std::max(FData.TodayHigh[i], FData.TodayClose[i]);
                FData.TodayLow[i] = std::min(FData.TodayLow[i], FData.TodayClose[i]);
            }
            FForwordData = FData;
            // A day with a missing price takes over the prices, Settle and Position of the day
            // before, and keeps its own volume and amount. Going upwards carries the last full day
            // across a run of gaps: with days 2 and 3 empty, both end up with day 1's prices.
            for (std::size_t i = 1; i < n; ++i) {
                if (FData.TodayOpen[i] != 0 && FData.TodayHigh[i] != 0 && FData.TodayLow[i] != 0 &&
                    FData.TodayClose[i] != 0)
                    continue;
                for (TZrStockHistoryData* s : {&FData, &FForwordData}) {
                    s->PrevClose[i] = s->PrevClose[i - 1];
                    s->TodayOpen[i] = s->TodayOpen[i - 1];
                    s->TodayHigh[i] = s->TodayHigh[i - 1];
                    s->TodayLow[i] = s->TodayLow[i - 1];
                    s->TodayClose[i] = s->TodayClose[i - 1];
                    s->Settle[i] = s->Settle[i - 1];
                    s->Position[i] = s->Position[i - 1];
                }
            }
            FISNeedPrepareAFQuan = true;
        } else {
            clearSeries(FData);
            clearSeries(FForwordData);
        }
        // Factors go by the date of single days, so they are applied before grouping. Grouped
        // first, a week spanning the restore date would mix adjusted and unadjusted days in one
        // bar.
        ApplyRestoreFactors();
        ConvertCycle();
    } else {
        // Minute bars are neither restored nor grouped, so both series stay equal.
        FData = FMinuteHistoryQuote;
        for (std::size_t i = 0; i < FData.DateTime.size(); ++i) {
            FData.TodayHigh[i] = std::max(FData.TodayHigh[i], FData.TodayClose[i]);
            FData.TodayLow[i] = std::min(FData.TodayLow[i], FData.TodayClose[i]);
        }
        FForwordData = FData;
    }
    PrepareBaseRows();
}

void TCycleDataCalc::BuildSeriesWithoutSuspension() {
    FIndicaBars.reset();
    clearSeries(FData);
    const TZrStockHistoryData& h = FHistoryQuote;
    // Only what trades volume is suspended: an exchange rate carries none and
    // an index is never suspended, so a day either did not move is a day of
    // its own (a pegged rate's would all vanish).
    const bool suspendable = FStockTypestring != "FX" && FStockTypestring != "S";
    for (std::size_t i = 0; i < h.DateTime.size(); ++i) {
        const double pc = h.PrevClose[i];
        // A day counts as suspended when all four prices equal the previous close and nothing was
        // traded. A flat day with volume stays in the series.
        const bool suspended = suspendable && h.TodayOpen[i] == pc && h.TodayHigh[i] == pc && h.TodayLow[i] == pc &&
                               h.TodayClose[i] == pc && h.Amount[i] == 0 && h.Volume[i] == 0;
        if (!suspended)
            appendBar(h, i, FData);
    }
    FForwordData = FData;
    FISNeedPrepareAFQuan = true;
    ApplyRestoreFactors();
    ConvertCycle();
    PrepareBaseRows();
}

// Returns one multiplier per bar of FData for ApplyRestoreFactors. With fewer than two entries
// there is no step between factors, and all stay 1.
TDoubleDynArray TCycleDataCalc::BuildRestoreFactors() const {
    const std::size_t n = FData.DateTime.size();
    TDoubleDynArray f(n, 1.0);
    const TZrHQAFInfo& list = FHQAFInfoList;
    if (list.size() < 2)
        return f;
    // Each bar gets the factor of the latest entry dated on or before it; bars older than the list
    // take the first entry's. k moves forward alone, so bars and list must both ascend by date.
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t d = BarDate(i);
        while (k + 1 < list.size() && list[k + 1].FAfDate <= d)
            ++k;
        f[i] = list[k].FAfPrice;
    }
    const std::int32_t ref = FApplyQuanDate;
    // Backward divides by the factor in force just before the reference date. With factors 2 from
    // day 1, 3 from day 5 and 6 from day 9, and reference day 5, the divisor is 2: days 5 to 8 get
    // 1.5, later days 3.
    if (FApplyQuanDirection == qdBackward) {
        std::size_t first = n;
        for (std::size_t i = 0; i < n; ++i)
            if (BarDate(i) >= ref) {
                first = i;
                break;
            }
        if (first == n)
            return f;
        const double d = first == 0 ? 1.0 : f[first - 1];
        if (d != 1.0 && d != 0)
            for (std::size_t i = first; i < n; ++i)
                f[i] /= d;
    } else {
        // Forward divides the bars before the reference date by the factor in force from it on.
        // With the same factors and reference day 9 the divisor is 6: days 1 to 4 get 1/3, days 5
        // to 8 get 0.5, so a price of 10 on day 8 becomes 5. If no bar follows, the last entry's
        // factor is used.
        std::size_t last = n;
        for (std::size_t i = n; i-- > 0;)
            if (BarDate(i) < ref) {
                last = i;
                break;
            }
        if (last == n)
            return f;
        const double d = last + 1 < n ? f[last + 1] : list.back().FAfPrice;
        if (d != 0)
            for (std::size_t i = 0; i <= last; ++i)
                f[i] /= d;
    }
    return f;
}

void TCycleDataCalc::ApplyRestoreFactors() {
    if (FApplyQuanDate == 0 || FHQAFInfoList.empty())
        return;
    const TDoubleDynArray f = BuildRestoreFactors();
    const std::size_t n = f.size();
    // Prices and amount are scaled; volume, Settle and Position are not.
    auto scale = [&](std::size_t i) {
        FData.PrevClose[i] *= f[i];
        FData.TodayOpen[i] *= f[i];
        FData.TodayHigh[i] *= f[i];
        FData.TodayLow[i] *= f[i];
        FData.TodayClose[i] *= f[i];
        FData.Amount[i] *= f[i];
    };
    // The side chosen here must match the side normalised in BuildRestoreFactors, as the factors
    // of the other side are still undivided.
    if (FApplyQuanDirection == qdBackward) {
        for (std::size_t i = 0; i < n; ++i)
            if (BarDate(i) >= FApplyQuanDate)
                scale(i);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            if (BarDate(i) < FApplyQuanDate)
                scale(i);
    }
    // Chained again because the bar at the restore date and its neighbour were scaled differently;
    // otherwise its change would be measured against an unadjusted close.
    for (std::size_t i = 1; i < n; ++i)
        FData.PrevClose[i] = FData.TodayClose[i - 1];
}

// Groups days in place: g counts the finished and open groups and never exceeds j, so a write does
// not hit a day still to be read.
void TCycleDataCalc::ConvertCycle() {
    if (FCycleType != ctWeek && FCycleType != ctMonth && FCycleType != ctYear)
        return;
    TZrStockHistoryData& d = FData;
    const std::size_t n = d.DateTime.size();
    std::size_t g = 0;  // groups so far
    double groupStart = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const std::int32_t ymd = RoundToInt(d.DateTime[j]);
        bool fresh = j == 0;
        if (!fresh) {
            const std::int32_t prev = RoundToInt(d.DateTime[g - 1]);
            if (FCycleType == ctWeek) {
                const double v = dateValue(ymd);
                // A new week starts more than 4 days after the group's first day, or when the
                // weekday falls back. From a Monday, Friday is 4 days on and stays. From a
                // Thursday (5), the next Monday is also 4 days on, but its weekday 2 is below 5,
                // so it starts a new group.
                fresh = std::trunc(std::fabs(v - groupStart)) > 4 || dayOfWeek(v) < dayOfWeek(groupStart);
            } else if (FCycleType == ctMonth) {
                // The year is compared too, or the same month of two years would merge when
                // nothing lies between them.
                fresh = ymd / 100 % 100 != prev / 100 % 100 || ymd / 10000 != prev / 10000;
            } else {
                fresh = ymd / 10000 != prev / 10000;
            }
        }
        if (fresh) {
            copyBar(d, j, d, g);
            groupStart = dateValue(ymd);
            ++g;
            continue;
        }
        const std::size_t t = g - 1;
        // The group's bar keeps the open and PrevClose of its first day and takes date, close and
        // Settle from the latest. The moving date is also what the next month or year comparison
        // reads.
        d.DateTime[t] = d.DateTime[j];
        d.TodayHigh[t] = std::max(d.TodayHigh[t], d.TodayHigh[j]);
        d.TodayLow[t] = std::min(d.TodayLow[t], d.TodayLow[j]);
        d.TodayClose[t] = d.TodayClose[j];
        d.Amount[t] += d.Amount[j];
        d.Volume[t] += d.Volume[j];
        d.Settle[t] = d.Settle[j];
        d.Position[t] += d.Position[j];
    }
    // Cuts off the leftover day bars behind the last group.
    resizeSeries(d, g);
}

}  // namespace hqcalc
