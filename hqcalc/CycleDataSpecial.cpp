/*
 * Keeps several dated series for one security (capital flow, trend signals, spreads and others)
 * and turns them into rows of FReturnData for the calculation code. SetSpecialData picks numbered
 * columns out of history records and merges or loads them into the member lists, and the Update
 * methods then lay current quote values over those lists. The Prepare methods later project the
 * lists onto rows, most of them aligned bar by bar with FData.DateTime. The lists are the shared
 * state between these stages, and the merging and aligning steps depend on ascending dates.
 * FSingalChangeList is derived from FTradeSingalList and has to be rebuilt whenever that list
 * changes.
 */
#include <algorithm>
#include <cmath>

#include "hqcalc/CycleDataCalc.h"
#include "hqcalc/PackageValues.h"
#include "hqcalc/QuoteValues.h"
#include "hqcalc/SeriesHelpers.h"
#include "platform/text/Text.h"

namespace hqcalc {

namespace {

// Reads as 0 when the column is absent or shorter than the date column, so a record with uneven
// columns still yields complete entries instead of an out-of-range access.
double lineValue(const TTavroLine* line, std::size_t k) {
    return line && k < line->FValueArray.size() ? ItemNumber(line->FValueArray[k]) : 0.0;
}

std::size_t lineCount(const TTavroLine* line) { return line ? line->FValueArray.size() : 0; }

// Stored entries before the first new date, the new entries, then stored
// entries after the last new date.
template <typename T, typename Key>
void mergeByDate(std::vector<T>& stored, std::vector<T> fresh, Key key) {
    // An empty batch leaves the stored list alone, and the test also protects the front() and
    // back() calls below, which need at least one element.
    if (fresh.empty())
        return;
    if (stored.empty()) {
        stored = std::move(fresh);
        return;
    }
    // The new batch must be in ascending order, because its first and last keys define the range
    // it replaces. Stored entries inside that range are dropped even if the batch has no entry for
    // them: stored 1, 2, 3, 5 merged with new 2, 4 gives 1, 2, 4, 5, and 3 is gone.
    const auto first = key(fresh.front()), last = key(fresh.back());
    std::vector<T> out;
    for (const T& e : stored)
        if (key(e) < first)
            out.push_back(e);
    out.insert(out.end(), fresh.begin(), fresh.end());
    for (const T& e : stored)
        if (key(e) > last)
            out.push_back(e);
    stored = std::move(out);
}

// Zero entries after the first repeat the one before.
void repeatZeros(TDoubleDynArray& r) {
    // Going forward lets one value fill a whole run: 0, 5, 0, 0, 7 becomes 0, 5, 5, 5, 7. Leading
    // zeros stay, since nothing precedes them, and a zero that was real data is overwritten like a
    // gap.
    for (std::size_t i = 1; i < r.size(); ++i)
        if (r[i] == 0)
            r[i] = r[i - 1];
}

// Builds one sortable number from date and time; date 20240102 with time 93000 gives
// 20240102093000. The order holds as long as the time stays below 1000000.
std::int64_t dateTimeKey(std::int32_t date, std::int32_t time) {
    // The cast comes before the multiplication because the product of an eight-digit date would
    // not fit in 32 bits.
    return static_cast<std::int64_t>(date) * 1000000 + time;
}

}  // namespace

// Loads one kind of history for the current security. False means the requested type is unknown
// and no list was touched; true says only that the type is known, not that a record matched.
bool TCycleDataCalc::SetSpecialData(const TZrTavroData& AData, std::int32_t ADataType) {
    // Each pair holds a request type and the FHisType its records must carry. The two numberings
    // overlap: request 11 reads records of type 16, while request 16 reads records of type 25.
    static const std::int32_t kinds[][2] = {{11, 16}, {13, 18}, {16, 25}, {17, 26},
                                            {20, 24}, {27, 32}, {28, 33}, {29, 34}};
    std::int32_t kind = -1;
    for (const auto& k : kinds)
        if (k[0] == ADataType)
            kind = k[1];
    if (kind < 0)
        return false;
    for (const TTavroHisData& e : AData.FHisData) {
        // Only the record's code is converted to upper case, so FSecurityID must already be in
        // upper case for a match.
        if (platform::text::asciiUpper(e.FZelmCode) != FSecurityID || e.FHisType != kind)
            continue;
        // Column 1 sets the number of entries for most kinds. If it is absent, lineCount gives 0,
        // the new batch stays empty and mergeByDate changes nothing.
        const TTavroLine* dates = FindLine(e, 1);
        switch (ADataType) {
            case 11: {
                const TTavroLine* v = FindLine(e, 373);
                TZrHISMFN fresh;
                for (std::size_t k = 0; k < lineCount(dates); ++k)
                    fresh.push_back({TruncToInt(lineValue(dates, k)), lineValue(v, k)});
                mergeByDate(FMFNList, std::move(fresh), [](const auto& x) { return x.FTime; });
                break;
            }
            case 13: {
                const TTavroLine* v[4] = {FindLine(e, 379), FindLine(e, 380), FindLine(e, 381), FindLine(e, 382)};
                TZrMBET fresh;
                for (std::size_t k = 0; k < lineCount(dates); ++k) {
                    TZrMBETItem it;
                    it.FTime = TruncToInt(lineValue(dates, k));
                    it.FValue1 = lineValue(v[0], k);
                    it.FValue2 = lineValue(v[1], k);
                    it.FValue3 = lineValue(v[2], k);
                    it.FValue4 = lineValue(v[3], k);
                    fresh.push_back(it);
                }
                mergeByDate(FMBETList, std::move(fresh), [](const auto& x) { return x.FTime; });
                break;
            }
            case 16: {
                // More than one entry counts as loaded history and is kept. A single entry may be
                // just the one UpdateTrend added from live values, so it is replaced by the
                // history, and the live update after the loop adds it again or refreshes it.
                if (FTrendTradeList.size() > 1)
                    break;
                const TTavroLine* st = FindLine(e, 375);
                const TTavroLine* sg = FindLine(e, 376);
                FTrendTradeList.clear();
                for (std::size_t k = 0; k < lineCount(dates); ++k)
                    FTrendTradeList.push_back(
                        {TruncToInt(lineValue(dates, k)), TruncToInt(lineValue(st, k)), TruncToInt(lineValue(sg, k))});
                break;
            }
            case 17: {
                // The valuation list is filled once; later records for the same request leave it
                // as it is.
                if (!FPXList.empty())
                    break;
                const TTavroLine* pe = FindLine(e, 205);
                const TTavroLine* pb = FindLine(e, 181);
                for (std::size_t k = 0; k < lineCount(dates); ++k)
                    FPXList.push_back({TruncToInt(lineValue(dates, k)), lineValue(pe, k), lineValue(pb, k)});
                break;
            }
            case 20: {
                // Same rule as for the trend list: one entry may come from UpdateTrend alone and
                // does not block loading. The lower bound goes into the second member and the
                // upper bound into the third, which PrepareTrendRows reads back as FPe and FPb.
                if (FTrendTradeBandList.size() > 1)
                    break;
                const TTavroLine* lo = FindLine(e, 377);
                const TTavroLine* up = FindLine(e, 378);
                FTrendTradeBandList.clear();
                for (std::size_t k = 0; k < lineCount(dates); ++k)
                    FTrendTradeBandList.push_back(
                        {TruncToInt(lineValue(dates, k)), lineValue(lo, k), lineValue(up, k)});
                break;
            }
            case 27: {
                const TTavroLine* up = FindLine(e, 482);
                const TTavroLine* top = FindLine(e, 483);
                const TTavroLine* bottom = FindLine(e, 484);
                const TTavroLine* u28 = FindLine(e, 485);
                const TTavroLine* d28 = FindLine(e, 486);
                TZrHQMarketActive fresh;
                for (std::size_t k = 0; k < lineCount(dates); ++k) {
                    TZrHQMarketActiveItem it;
                    it.FDateTime = TruncToInt(lineValue(dates, k));
                    it.FUpPercentage = lineValue(up, k);
                    it.FTopTotal = TruncToInt(lineValue(top, k));
                    it.FBottomTotal = TruncToInt(lineValue(bottom, k));
                    it.FUp28ChangerRange = lineValue(u28, k);
                    it.FDown28ChangeRange = lineValue(d28, k);
                    fresh.push_back(it);
                }
                mergeByDate(FMSList, std::move(fresh), [](const auto& x) { return x.FDateTime; });
                break;
            }
            case 28: {
                const TTavroLine* r1 = FindLine(e, 453);
                const TTavroLine* r2 = FindLine(e, 454);
                const TTavroLine* sd = FindLine(e, 488);
                const TTavroLine* stm = FindLine(e, 489);
                const TTavroLine* sv = FindLine(e, 490);
                TZrHQFutureSingal fresh;
                // Signals carry their own date column, 488, so that column and not column 1 sets
                // the count here.
                for (std::size_t k = 0; k < lineCount(sd); ++k) {
                    TZrHQFutureSingalItem it;
                    it.FRefSec1 = lineValue(r1, k);
                    it.FRefSec2 = lineValue(r2, k);
                    it.FSingalDate = TruncToInt(lineValue(sd, k));
                    it.FSingalTime = TruncToInt(lineValue(stm, k));
                    it.FSingalValue = TruncToInt(lineValue(sv, k));
                    fresh.push_back(it);
                }
                // Several signals can fall on one day, so the key combines date and time. With the
                // date alone, a batch starting in mid-session would remove that day's earlier
                // stored signals.
                mergeByDate(FTradeSingalList, std::move(fresh),
                            [](const auto& x) { return dateTimeKey(x.FSingalDate, x.FSingalTime); });
                break;
            }
            case 29: {
                const TTavroLine* tm = FindLine(e, 2);
                const TTavroLine* v = FindLine(e, 473);
                TZrHQSpead fresh;
                for (std::size_t k = 0; k < lineCount(dates); ++k)
                    fresh.push_back({TruncToInt(lineValue(dates, k)), TruncToInt(lineValue(tm, k)), lineValue(v, k)});
                mergeByDate(FSpead, std::move(fresh), [](const auto& x) { return dateTimeKey(x.FDate, x.FTime); });
                break;
            }
            default:
                break;
        }
    }
    // A merge or reload can replace or remove the entry built from live quotes, so the live values
    // are applied again once the history is in place.
    if (ADataType == 13 || ADataType == 16 || ADataType == 20 || ADataType == 28)
        UpdateSpecialFromLive(true);
    if (ADataType == 27)
        UpdateMarketUpDown(TruncToInt(GetRealTimeValue(1)));
    // Needed even after the live update above, because UpdateTradeSignal is skipped when its flag
    // is off and returns early when there is no live signal. The changes would then still describe
    // the list before the merge.
    if (ADataType == 28)
        BuildSignalChanges();
    return true;
}

// Applies the current quote to the lists. Each helper returns without a change when the live
// values it tests are all zero, so a quote not yet received does not add blank entries.
void TCycleDataCalc::UpdateSpecialFromLive(bool) {
    const std::int32_t d = QuoteDate();
    UpdateCapitalFlow(d);
    UpdateMBET(d);
    UpdateTrend();
    UpdateMarketUpDown(d);
    if (FIsUpDateFutureSingal)
        UpdateTradeSignal();
    if (FIsUpdateSpead && FCycleType == ct1Min)
        UpdateSpread();
}

void TCycleDataCalc::UpdateCapitalFlow(std::int32_t d) {
    const double v = ItemValue(349);
    if (v == 0)
        return;
    // Scans from the newest entry back. An entry dated d takes the new value; an entry met earlier
    // in the scan that already holds the same value ends the search with no change. With day 1 = 5
    // and day 2 = 7, a live 7 on day 3 adds nothing, while a live 8 appends day 3.
    for (std::size_t k = FMFNList.size(); k-- > 0;) {
        if (FMFNList[k].FTime == d) {
            FMFNList[k].FMFDay = v;
            return;
        }
        if (FMFNList[k].FMFDay == v)
            return;
    }
    FMFNList.push_back({d, v});
}

void TCycleDataCalc::UpdateMBET(std::int32_t d) {
    const double w[4] = {ItemValue(359) / 100, ItemValue(360) / 100, ItemValue(361) / 100, ItemValue(362) / 100};
    if (w[0] == 0 && w[1] == 0 && w[2] == 0 && w[3] == 0)
        return;
    // Builds today's entry as a running total: the base entry's values plus the live ones divided
    // by 100. A live 250 on a base of 10 gives 12.5.
    auto make = [&](const TZrMBETItem* base) {
        TZrMBETItem it;
        it.FTime = d;
        it.FValue1 = (base ? base->FValue1 : 0) + w[0];
        it.FValue2 = (base ? base->FValue2 : 0) + w[1];
        it.FValue3 = (base ? base->FValue3 : 0) + w[2];
        it.FValue4 = (base ? base->FValue4 : 0) + w[3];
        return it;
    };
    // An entry of today with none before it takes the live values as they
    // are: adding them to the entry itself would count them again on every
    // tick.
    if (FMBETList.size() <= 1) {
        if (FMBETList.empty() || FMBETList[0].FTime == d) {
            if (FMBETList.empty())
                FMBETList.push_back(make(nullptr));
            else
                FMBETList[0] = make(nullptr);
        } else {
            FMBETList.push_back(make(nullptr));
        }
        return;
    }
    // Stops at index 1 because a match needs the entry before it as base. Since the base is k - 1
    // and not the entry being replaced, repeated ticks give the same total. At least two entries
    // exist here, so the unsigned index cannot wrap.
    for (std::size_t k = FMBETList.size() - 1; k >= 1; --k) {
        TZrMBETItem& e = FMBETList[k];
        if (e.FTime == d) {
            e = make(&FMBETList[k - 1]);
            return;
        }
        if (e.FValue1 == w[0] && e.FValue2 == w[1] && e.FValue3 == w[2] && e.FValue4 == w[3])
            return;
    }
    FMBETList.push_back(make(nullptr));
}

void TCycleDataCalc::UpdateTrend() {
    const std::int32_t t = TruncToInt(GetRealTimeValue(374));
    const std::int32_t status = TruncToInt(GetRealTimeValue(375));
    const std::int32_t signal = TruncToInt(GetRealTimeValue(376));
    const double lower = GetRealTimeValue(377), upper = GetRealTimeValue(378);
    // The status is not part of this test, so a quote that carries a status and nothing else is
    // ignored.
    if (t == 0 && signal == 0 && lower == 0 && upper == 0)
        return;
    // The trend and the band are stored under the same date t, each replaced in place or appended
    // at the end. PrepareTrendRows searches these lists by equality, so it does not depend on
    // their order.
    auto trend =
        std::find_if(FTrendTradeList.begin(), FTrendTradeList.end(), [t](const auto& e) { return e.FDateTime == t; });
    if (trend != FTrendTradeList.end())
        *trend = {t, status, signal};
    else
        FTrendTradeList.push_back({t, status, signal});
    auto band = std::find_if(FTrendTradeBandList.begin(), FTrendTradeBandList.end(),
                             [t](const auto& e) { return e.FDateTime == t; });
    if (band != FTrendTradeBandList.end())
        *band = {t, lower, upper};
    else
        FTrendTradeBandList.push_back({t, lower, upper});
}

void TCycleDataCalc::UpdateMarketUpDown(std::int32_t d) {
    TZrHQMarketActiveItem it;
    it.FDateTime = d;
    it.FTopTotal = TruncToInt(GetRealTimeValue(483));
    it.FBottomTotal = TruncToInt(GetRealTimeValue(484));
    it.FUpPercentage = GetRealTimeValue(482);
    it.FUp28ChangerRange = GetRealTimeValue(485);
    it.FDown28ChangeRange = GetRealTimeValue(486);
    if (it.FTopTotal == 0 && it.FBottomTotal == 0 && it.FUpPercentage == 0 && it.FUp28ChangerRange == 0 &&
        it.FDown28ChangeRange == 0)
        return;
    // One entry per date: a later tick on the same day replaces the whole entry, so all five
    // values come from the same quote.
    auto e = std::find_if(FMSList.begin(), FMSList.end(), [d](const auto& x) { return x.FDateTime == d; });
    if (e != FMSList.end())
        *e = it;
    else
        FMSList.push_back(it);
}

void TCycleDataCalc::UpdateTradeSignal() {
    TZrHQFutureSingalItem it;
    it.FSingalDate = TruncToInt(GetRealTimeValue(488));
    it.FSingalTime = TruncToInt(GetRealTimeValue(489));
    it.FSingalValue = TruncToInt(GetRealTimeValue(490));
    it.FRefSec1 = GetRealTimeValue(453);
    it.FRefSec2 = GetRealTimeValue(454);
    // A signal value of 0 means there is no live signal to record.
    if (it.FSingalValue == 0)
        return;
    if (FTradeSingalList.empty()) {
        FTradeSingalList.push_back(it);
    } else {
        // A signal with the same date, time and value is refreshed, which updates its two
        // reference values. Otherwise it is appended only if it is not older than the last one,
        // keeping the list in time order; an older one is dropped.
        auto same = std::find_if(FTradeSingalList.begin(), FTradeSingalList.end(), [&](const auto& x) {
            return x.FSingalDate == it.FSingalDate && x.FSingalTime == it.FSingalTime &&
                   x.FSingalValue == it.FSingalValue;
        });
        if (same != FTradeSingalList.end())
            *same = it;
        else if (dateTimeKey(it.FSingalDate, it.FSingalTime) >=
                 dateTimeKey(FTradeSingalList.back().FSingalDate, FTradeSingalList.back().FSingalTime))
            FTradeSingalList.push_back(it);
    }
    BuildSignalChanges();
}

void TCycleDataCalc::UpdateSpread() {
    const std::int32_t date = TruncToInt(GetRealTimeValue(1));
    const std::int32_t time = TruncToInt(GetRealTimeValue(2));
    const double value = GetRealTimeValue(473);
    if (date == 0 && time == 0 && value == 0)
        return;
    const TZrHQSpeadItem it{date, time, value};
    if (FSpead.empty()) {
        FSpead.push_back(it);
        return;
    }
    const TZrHQSpeadItem& last = FSpead.back();
    // A tick older than the last entry is dropped, which keeps the list ascending for mergeByDate.
    if (dateTimeKey(date, time) < dateTimeKey(last.FDate, last.FTime))
        return;
    // Ticks within the same minute overwrite the last entry, so the minute ends with its latest
    // spread. If no FIsInSameTime callback is set, each accepted tick is appended.
    if (FIsInSameTime &&
        FIsInSameTime(IntDateTimeToDateTime(last.FDate, last.FTime), IntDateTimeToDateTime(date, time), 1, true))
        FSpead.back() = it;
    else
        FSpead.push_back(it);
}

// Turns the signals into position changes. Values 1, 2 and others map to m = 1, -1 and 0, and the
// result is 2 * m - p, with p the previous m. Signals 1, 2, 0 at different times give 2, then -2 -
// 1 = -3, then 0 + 1 = 1.
void TCycleDataCalc::BuildSignalChanges() {
    const std::size_t n = FTradeSingalList.size();
    FSingalChangeList.assign(n, 0);
    std::int32_t p = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& s = FTradeSingalList[i];
        const bool last = i + 1 == n;
        // Of several neighbouring signals with equal date and time, only the last one counts. The
        // others keep 0 and do not alter p, so the change is measured from the previous moment.
        if (!last && s.FSingalDate == FTradeSingalList[i + 1].FSingalDate &&
            s.FSingalTime == FTradeSingalList[i + 1].FSingalTime)
            continue;
        const std::int32_t m = s.FSingalValue == 1 ? 1 : s.FSingalValue == 2 ? -1 : 0;
        FSingalChangeList[i] = 2 * m - p;
        p = m;
    }
}

// Spreads a dated list over the bars of one row. AList must ascend by date, as both sequences are
// walked once in parallel. The row is resized and zeroed before any return, so callers can use it
// even after false, which means no bars, no entries or no overlap in dates.
bool TCycleDataCalc::AlignRow(std::int32_t ARowID, const std::vector<std::pair<std::int32_t, double>>& AList) {
    TDoubleDynArray& r = Row(ARowID);
    r.assign(FData.DateTime.size(), 0.0);
    const std::size_t n = r.size();
    if (AList.empty() || n == 0 || AList.back().first < BarDate(0) || AList.front().first > BarDate(n - 1))
        return false;
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t d = BarDate(i);
        // Entries for dates without a bar are skipped. Bars dated 3, 4, 4, 6 with entries for 2,
        // 4, 5, 6 receive 0, the entry of 4, 0, and the entry of 6. The second bar of date 4 stays
        // 0 because its entry is already used up.
        while (k < AList.size() && AList[k].first < d)
            ++k;
        if (k < AList.size() && AList[k].first == d) {
            r[i] = AList[k].second;
            ++k;
        }
    }
    return true;
}

bool TCycleDataCalc::PrepareCapitalFlow() {
    // The argument is one more than the highest row index written here, 138. The call precedes the
    // references into FReturnData taken below.
    EnsureRows(139);
    std::vector<std::pair<std::int32_t, double>> list;
    for (const auto& e : FMFNList)
        list.emplace_back(e.FTime, e.FMFDay);
    // On failure row 83 is zeroed, but the averages and row 138 are left as they were.
    if (!AlignRow(83, list))
        return false;
    const std::int32_t n = Length();
    // Rows 84, 85 and 86 receive the averages of row 83 over 7, 10 and 23 bars.
    const std::int32_t periods[3] = {7, 10, 23};
    for (std::int32_t k = 0; k < 3; ++k) {
        TDoubleDynArray& r = FReturnData[84 + k];
        r.assign(n, 0.0);
        SimpleMovingAverage(FReturnData[83], r, periods[k], 0, n);
        repeatZeros(r);
    }
    TDoubleDynArray& s = FReturnData[138];
    s.assign(n, 0.0);
    // Row 138 is the 7-bar average minus the 23-bar one, scaled by 1000 and limited to -100..100.
    // A difference of 0.05 gives 50, and one of 0.3 gives 100 instead of 300.
    for (std::int32_t i = 0; i < n; ++i)
        s[i] = std::clamp((FReturnData[84][i] - FReturnData[86][i]) * 1000, -100.0, 100.0);
    return true;
}

bool TCycleDataCalc::PrepareMBETRows() {
    EnsureRows(91);
    bool ok = true;
    for (std::int32_t k = 0; k < 4; ++k) {
        std::vector<std::pair<std::int32_t, double>> list;
        for (const auto& e : FMBETList)
            list.emplace_back(e.FTime, k == 0 ? e.FValue1 : k == 1 ? e.FValue2 : k == 2 ? e.FValue3 : e.FValue4);
        // AlignRow stands before the && so that it runs for all four rows even after one has
        // failed; with the operands swapped, later rows could keep an old length. Afterwards
        // repeatZeros carries each total over bars without an entry.
        ok = AlignRow(87 + k, list) && ok;
        repeatZeros(FReturnData[87 + k]);
    }
    return ok;
}

bool TCycleDataCalc::PrepareValuation(std::int32_t ARowID) {
    std::vector<std::pair<std::int32_t, double>> list;
    for (const auto& e : FPXList)
        list.emplace_back(e.FDateTime, ARowID == 91 ? e.FPe : e.FPb);
    const bool ok = AlignRow(ARowID, list);
    TDoubleDynArray& r = FReturnData[ARowID];
    if (!ok || r.empty())
        return ok;
    // The last bar prefers the live value. Without one it copies the bar before it, provided there
    // are at least three bars; other bars without an entry stay 0.
    const double live = GetRealTimeValue(ARowID == 91 ? 205 : 182);
    if (live != 0)
        r.back() = live;
    else if (r.size() >= 3)
        r.back() = r[r.size() - 2];
    return true;
}

bool TCycleDataCalc::PrepareTrendRows() {
    // When the flag asks for it, the forward-restore rows are prepared before any trend row is
    // sized or referenced.
    if (FISNeedPrepareAFQuan)
        PrepareForwardRestoreRows();
    EnsureRows(102);
    const std::size_t n = FData.DateTime.size();
    for (std::int32_t id = 93; id <= 96; ++id)
        FReturnData[id].assign(n, 0.0);
    TDoubleDynArray &status = FReturnData[93], &signal = FReturnData[94], &lo = FReturnData[95], &up = FReturnData[96];
    for (std::size_t i = 0; i < n; ++i) {
        const double d = FData.DateTime[i];
        // Matches on the raw DateTime number, so a bar finds an entry only if the two are
        // numerically equal.
        auto t = std::find_if(FTrendTradeList.begin(), FTrendTradeList.end(),
                              [d](const auto& e) { return e.FDateTime == d; });
        if (t != FTrendTradeList.end()) {
            status[i] = t->FMarketStatus;
            signal[i] = t->FSignal;
        } else if (i > 0) {
            // The status carries on from the previous bar, while the signal does not: it appears
            // just on the bar it belongs to.
            status[i] = status[i - 1];
        }
        auto b = std::find_if(FTrendTradeBandList.begin(), FTrendTradeBandList.end(),
                              [d](const auto& e) { return e.FDateTime == d; });
        if (b != FTrendTradeBandList.end()) {
            lo[i] = b->FPe;
            up[i] = b->FPb;
        } else if (i > 0) {
            lo[i] = lo[i - 1];
            up[i] = up[i - 1];
        }
    }
    // Also fills zeros that came from matched entries, which the loop copied as they were. The
    // signal row is left out because 0 there means no signal.
    repeatZeros(status);
    repeatZeros(lo);
    repeatZeros(up);
    return true;
}

// Fills one row per call, chosen by ARowID. Bars without an entry stay 0 and nothing is carried
// forward; ratios are multiplied by 100, so 0.35 becomes 35.
bool TCycleDataCalc::PrepareMarketUpDown(std::int32_t ARowID) {
    TDoubleDynArray& r = Row(ARowID);
    r.assign(FData.DateTime.size(), 0.0);
    for (std::size_t i = 0; i < r.size(); ++i) {
        const std::int32_t d = BarDate(i);
        auto e = std::find_if(FMSList.begin(), FMSList.end(), [d](const auto& x) { return x.FDateTime == d; });
        if (e == FMSList.end())
            continue;
        switch (ARowID) {
            case 146:
                r[i] = e->FTopTotal;
                break;
            case 147:
                r[i] = e->FBottomTotal;
                break;
            case 148:
                r[i] = e->FUpPercentage * 100;
                break;
            case 149:
                r[i] = e->FUp28ChangerRange * 100;
                break;
            default:
                r[i] = e->FDown28ChangeRange * 100;
                break;
        }
    }
    return true;
}

// These rows are indexed by signal, not by bar: their length is that of FTradeSingalList, and
// position k in all five rows describes the same signal. The result is false even when the rows
// were filled.
bool TCycleDataCalc::PrepareTradeSignals() {
    EnsureRows(156);
    const std::size_t n = FTradeSingalList.size();
    for (std::int32_t id = 151; id <= 155; ++id)
        FReturnData[id].assign(n, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        const auto& s = FTradeSingalList[k];
        FReturnData[151][k] = s.FRefSec1;
        FReturnData[152][k] = s.FRefSec2;
        FReturnData[153][k] = s.FSingalDate;
        FReturnData[154][k] = s.FSingalTime;
        FReturnData[155][k] = s.FSingalValue;
    }
    return false;
}

bool TCycleDataCalc::PrepareSignalMarks() {
    if (FCycleType != ct1Min && FCycleType != ct5Min)
        return false;
    // PrepareStrategy writes its marks to row 141 too, so the row holds the output of whichever
    // method ran last.
    TDoubleDynArray& r = Row(141);
    const std::int32_t n = Length();
    r.assign(n, 0.0);
    if (FTradeSingalList.empty() || n == 0)
        return false;
    // Only a difference in length triggers a rebuild here. Code that changes a signal in place
    // must call BuildSignalChanges itself, as UpdateTradeSignal does.
    if (FSingalChangeList.size() != FTradeSingalList.size())
        BuildSignalChanges();
    for (std::size_t i = 0; i < FTradeSingalList.size(); ++i) {
        const auto& sig = FTradeSingalList[i];
        const double s = IntDateTimeToDateTime(sig.FSingalDate, sig.FSingalTime);
        if (s < FData.DateTime.front() - 1 || s > FData.DateTime.back() + 1)
            continue;
        const std::int32_t k = GetCycleByDateFast(s);
        std::int32_t bar = k;
        bool match = false;
        // The looked-up bar may be one off, so its neighbours are tested as well, clamped to the
        // valid range. With k = 0 only bars 0 and 1 are tried.
        for (std::int32_t j = std::max(0, k - 1); j <= std::min(n - 1, k + 1); ++j)
            if (FIsInSameTime && FIsInSameTime(FData.DateTime[j], s, CycleMinutes(FCycleType), FCycleType == ct1Min)) {
                bar = j;
                match = true;
                break;
            }
        // Without a match the mark goes to the looked-up bar, except bar 0, which would otherwise
        // collect signals that belong to no bar. If several signals reach one bar, the last one
        // stays.
        if (bar >= 0 && bar < n && (match || bar != 0))
            r[bar] = FSingalChangeList[i];
    }
    return false;
}

bool TCycleDataCalc::PrepareFundPosition(const TCycleParams& AParams) {
    EnsureRows(159);
    const std::size_t n = FData.DateTime.size();
    std::vector<std::pair<std::int32_t, double>> list;
    for (const auto& e : FFundPositionList)
        list.emplace_back(e.FDateTime, e.FPositon * 100);
    // The result can be ignored because the row has its full length in either case; without data
    // it is all zeros.
    AlignRow(156, list);
    repeatZeros(FReturnData[156]);
    // The two parameters become constant rows, but only if exactly two are given and both are set;
    // otherwise both rows are 0.
    const bool two = AParams.size() == 2 && AParams[0] && AParams[1];
    FReturnData[157].assign(n, two ? CycleParamInt(AParams[0]) : 0.0);
    FReturnData[158].assign(n, two ? CycleParamInt(AParams[1]) : 0.0);
    return false;
}

bool TCycleDataCalc::PrepareSpread(const TCycleParams& AParams) {
    if (FCycleType != ct1Min || AParams.size() < 6)
        return false;
    const std::int32_t n = Length();
    TDoubleDynArray& r = Row(142);
    r.assign(n, 0.0);
    for (std::int32_t i = 0; i < n && !FSpead.empty(); ++i) {
        const double bar = FData.DateTime[i];
        const std::int32_t day = DateTimeToDateInt(bar);
        for (const auto& sp : FSpead) {
            if (sp.FDate != day)
                continue;
            if (FIsInSameTime && FIsInSameTime(bar, IntDateTimeToDateTime(sp.FDate, sp.FTime), 1, true)) {
                // The first entry in the bar's minute is used. A spread of 0 repeats the previous
                // bar's value, whereas a bar with no entry at all stays 0.
                r[i] = sp.FValue != 0 ? sp.FValue : (i > 0 ? r[i - 1] : 0.0);
                break;
            }
        }
    }
    // With one bar or none the method reports success without writing rows 143 to 145.
    if (r.size() <= 1)
        return true;
    const double a = AParams[0].value_or(0), b = AParams[1].value_or(0);
    TDoubleDynArray m(n, 0.0);
    SimpleMovingAverage(r, m, 240, 0, n);
    // Nothing below reads r, so enlarging FReturnData here cannot affect a reference still in use.
    EnsureRows(146);
    FReturnData[143].assign(n, 0.0);
    FReturnData[144].assign(n, 0.0);
    FReturnData[145].assign(n, 0.0);
    // Rows 143 and 144 are the 240-bar average scaled by the first two parameters: with a = 1.02
    // and an average of 50, row 143 holds 51. An unset parameter counts as 0 and flattens its row.
    for (std::int32_t i = 0; i < n; ++i) {
        FReturnData[143][i] = a * m[i];
        FReturnData[144][i] = b * m[i];
    }
    return true;
}

// Returns a message for the user, or nullptr if the pair is usable. Both lengths must exceed 1 and
// the fast one must be strictly smaller, so 5 and 5 is refused and 2 and 3 is the smallest
// accepted pair. The text is a literal and must not be freed.
const char* MaStrategyParamError(std::int32_t AFast, std::int32_t ASlow) {
    if (AFast <= 1 || ASlow <= 1)
        return "快慢均线参数小于等于1!";
    if (AFast >= ASlow)
        return "慢速均线小于快速均线";
    return nullptr;
}

bool TCycleDataCalc::PrepareStrategy(const TCycleParams& AParams) {
    if (FCycleType != ct1Min || AParams.size() < kMaStrategyParams)
        return false;
    const std::int32_t F = CycleParamInt(AParams[0]), S = CycleParamInt(AParams[1]), T = CycleParamInt(AParams[2]),
                       p = CycleParamInt(AParams[3]), q = CycleParamInt(AParams[4]);
    // Stored before the check, so these members also hold a pair that is then rejected.
    FIFMASTRATAGYMA[0] = F;
    FIFMASTRATAGYMA[1] = S;
    if (const char* error = MaStrategyParamError(F, S)) {
        if (FMessage)
            FMessage(error);
        return false;
    }
    EnsureRows(142);
    const TDoubleDynArray& close = FData.TodayClose;
    const std::int32_t n = static_cast<std::int32_t>(close.size());
    TDoubleDynArray &fast = FReturnData[139], &slow = FReturnData[140], &mark = FReturnData[141];
    fast.assign(n, 0.0);
    slow.assign(n, 0.0);
    mark.assign(n, 0.0);
    SimpleMovingAverage(close, fast, F, 0, n);
    SimpleMovingAverage(close, slow, S, 0, n);
    // T counts in tenths of a price unit: T = 15 gives a threshold of 1.5.
    const double t = T / 10.0;
    enum { none, longPos, shortPos, closed } state = none;
    double e = 0;
    // Starting at S means that bar i - 1 already has S closes up to and including itself.
    for (std::int32_t i = std::max(S, 1); i < n; ++i) {
        const double c = close[i], g = close[i - 1] - fast[i - 1];
        // Goes long when the previous close was more than t below the fast average and now either
        // the close is that far above it or the fast average is that far above the slow one. With
        // t = 1.5 and a fast average of 100, closes of 98 and then 102 give mark 1. The short side
        // mirrors this.
        if (g < -t && (c - fast[i] > t || fast[i] - slow[i] > t)) {
            // Entry tests run before the exits, so a bar that repeats the entry condition of the
            // held side leaves no mark and skips the exit test. An opposite entry reverses the
            // position directly, without a closing mark.
            if (state != longPos) {
                mark[i] = 1;
                state = longPos;
                e = c;
            }
        } else if (g > t && (c - fast[i] < -t || fast[i] - slow[i] < -t)) {
            if (state != shortPos) {
                mark[i] = -1;
                state = shortPos;
                e = c;
            }
        } else if (state == longPos && e != 0 && (c / e > 1 + p / 1000.0 || c / e < 1 - p / 1000.0)) {
            mark[i] = 2;
            state = closed;
            e = 0;
        } else if (state == shortPos && e != 0 && (c / e < 1 - p / 1000.0 || c / e > 1 + q / 1000.0)) {
            mark[i] = 3;
            state = closed;
            e = 0;
        }
    }
    return true;
}

}  // namespace hqcalc
