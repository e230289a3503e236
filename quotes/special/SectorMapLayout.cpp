/*
 * Holds the map's drawing rules as functions apart from any window: band to colour, date to slot,
 * slots to the bands of the visible columns, and row order for sorting. CellBands yields band
 * numbers that SectorMapColor can turn into colours. Both date searches rely on slots sorted by
 * ascending date. The throttle is the one piece that keeps state between calls.
 */
#include "quotes/special/SectorMapLayout.h"

#include "quotedata/uZrHQUtils.h"

namespace quotes::special {

namespace {

// Red goes in the lowest byte, so Rgb(0, 85, 52) is 0x345500.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

}  // namespace

std::uint32_t SectorMapColor(int ABand) {
    static const std::uint32_t colors[] = {
        Rgb(0, 85, 52),     Rgb(0, 164, 109), Rgb(0, 229, 158), Rgb(143, 253, 210), Rgb(255, 220, 196),
        Rgb(255, 156, 127), Rgb(229, 12, 12), Rgb(170, 0, 0),   Rgb(0, 0, 0),       Rgb(140, 240, 120),
    };
    // Band 0 marks a cell without a band. Band 9 is black and also yields 0, so test the band, not
    // the colour, to tell them apart.
    if (ABand == 0)
        return 0;
    if (ABand < 1 || ABand > 10)
        ABand = kBandError;
    return colors[ABand - 1];
}

// With slots 20240102, 20240103 and 20240105, a search for 20240104 ends with lo = 2 and hi = 1,
// the later and earlier neighbours. A date before all slots leaves hi at -1, which also means
// none.
int SlotOfDate(const std::vector<TMapData>& AMaps, int AHisLength, int ADate, TSlotSearch AMode) {
    const int n = std::min<int>(AHisLength, static_cast<int>(AMaps.size()));
    if (n <= 0)
        return -1;
    int lo = 0, hi = n - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int d = AMaps[static_cast<std::size_t>(mid)].Date;
        if (d == ADate)
            return mid;
        if (d < ADate)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // lo is the first slot later than the date, hi the last earlier one.
    switch (AMode) {
        case TSlotSearch::NextLater:
            return lo < n ? lo : -1;
        case TSlotSearch::NextEarlier:
            return hi;
        default:
            return -1;
    }
}

std::vector<int> CellBands(const TSectorMapItem& AItem, const std::vector<int>& ACycleDates, const TMapRange& ARange) {
    const int count = static_cast<int>(ACycleDates.size());
    std::vector<int> bands(static_cast<std::size_t>(count), 0);
    const auto slot = [&](int i) -> const TMapData* {
        return i >= 0 && i < static_cast<int>(AItem.Maps.size()) ? &AItem.Maps[static_cast<std::size_t>(i)] : nullptr;
    };
    const int last = ARange.CurUpdate ? count - 1 : count;  // the current-day column draws from the last slot
    // When the counts add up, columns and slots pair by position without comparing dates. With 5
    // columns, FirstMap 1, MapCount 3 and a current-day column, columns 1 to 3 take three slots in
    // a row; column 0 keeps band 0.
    if (ARange.MapCount + ARange.FirstMap + ARange.CurUpdate == count) {
        for (int a = ARange.FirstMap; a < last; ++a) {
            const TMapData* m = slot(ARange.StartMap + (a - ARange.FirstMap));
            bands[static_cast<std::size_t>(a)] = m ? m->Band : kBandLack;
        }
    } else {
        int cursor = ARange.StartMap;
        const int end = ARange.StartMap + std::max(ARange.MapCount, 0) - 1;
        for (int a = ARange.FirstMap; a < last; ++a) {
            const int date = ACycleDates[static_cast<std::size_t>(a)];
            // The cursor moves only forward, so cycle dates must ascend too. It waits on a later
            // slot: for columns 2, 3, 4 and slots 2, 4, column 3 gets kBandLack and column 4 then
            // matches.
            while (cursor < end && slot(cursor) && slot(cursor)->Date < date)
                ++cursor;
            const TMapData* m = ARange.MapCount > 0 ? slot(cursor) : nullptr;
            bands[static_cast<std::size_t>(a)] = m && m->Date == date ? m->Band : kBandLack;
        }
    }
    if (ARange.CurUpdate && count > 0 && !AItem.Maps.empty())
        bands[static_cast<std::size_t>(count - 1)] = AItem.Maps.back().Band;
    return bands;
}

int CompareMapRows(int ALeftBand, int ALeftPos, int ARightBand, int ARightPos) {
    if (ALeftBand != ARightBand)
        return ALeftBand > ARightBand ? 1 : -1;
    // On equal bands the smaller position counts as greater, so a descending sort keeps tied rows
    // in their original order.
    return ALeftPos == ARightPos ? 0 : (ALeftPos < ARightPos ? 1 : -1);
}

int CompareNameRows(const std::string& ALeftName, int ALeftPos, const std::string& ARightName, int ARightPos) {
    // Compares bytes, not a language's alphabetical order.
    const int c = ALeftName.compare(ARightName);
    if (c != 0)
        return c > 0 ? 1 : -1;
    return ALeftPos == ARightPos ? 0 : (ALeftPos < ARightPos ? 1 : -1);
}

bool TArrangeThrottle::TryArrange(std::int64_t ANowMs) {
    // A refused call leaves the time unchanged, so the wait runs from the last accepted one. With
    // a minimum of 100, after 1000 a call at 1050 fails and one at 1100 passes.
    if (m_last >= 0 && ANowMs - m_last < m_min)
        return false;
    m_last = ANowMs;
    return true;
}

std::vector<std::string> GotoTechAnalyzeArgs(std::int64_t AFrameId, const std::string& ACode) {
    using quotedata::ScriptString;
    // The texts go through ScriptString before they join the script expression; the frame id is
    // plain digits.
    return {std::to_string(AFrameId), "(MAIN:utf8toucs2 " + ScriptString("KLine") + ")",
            "(MAIN:utf8toucs2 " + ScriptString(ACode) + ")"};
}

std::string GotoTechAnalyzeScript(std::int64_t AFrameId, const std::string& ACode) {
    return quotedata::ScriptCall(kGotoTechAnalyze, GotoTechAnalyzeArgs(AFrameId, ACode), "", "");
}

}  // namespace quotes::special
