#pragma once

// The pure steps of the sector rotation map: the band colours, a member's
// slots by date, the band of each visible day's cell, the row order, the
// arrange throttle and the script that opens a member's K-line page. The
// widget only translates events into these and paints what they give.

#include <cstdint>
#include <string>
#include <vector>

namespace quotes::special {

// One stored day of a member: its colour band and date (yyyymmdd).
struct TMapData {
    int Band = 0;
    int Date = 0;
};

struct TSectorMapItem {
    std::string Code;
    std::vector<TMapData> Maps;  // the stored days, then one slot for the current day
};

// The band for a missing day and for a band that cannot be computed.
inline constexpr int kBandLack = 10;
inline constexpr int kBandError = 9;

// 0x00BBGGRR of a band: 1..8 the regular bands, 9 error, 10 lack; any other
// value draws as band 9. Band 0 (days before the first day) is colour 0.
std::uint32_t SectorMapColor(int ABand);

enum class TSlotSearch { Exact, NextLater, NextEarlier };
// The slot of a date among the first AHisLength slots (sorted by date); -1
// when not found.
int SlotOfDate(const std::vector<TMapData>& AMaps, int AHisLength, int ADate, TSlotSearch AMode);

// What the map shows of the visible cycles.
struct TMapRange {
    int FirstMap = 0;   // first visible cycle on or after the first day
    int StartMap = 0;   // first slot shown
    int MapCount = 0;   // slots shown (-1 when the range was not found)
    int CurUpdate = 0;  // 1 when the last visible cycle is today, drawn from live data
};

// The band of each visible cycle's cell (0 before the first day).
std::vector<int> CellBands(const TSectorMapItem& AItem, const std::vector<int>& ACycleDates, const TMapRange& ARange);

// Row order: > 0 when the left row is the greater. Equal bands or names:
// the smaller load position is the greater.
int CompareMapRows(int ALeftBand, int ALeftPos, int ARightBand, int ARightPos);
int CompareNameRows(const std::string& ALeftName, int ALeftPos, const std::string& ARightName, int ARightPos);

// At most one re-order per AMinMs of the given clock.
class TArrangeThrottle {
public:
    explicit TArrangeThrottle(std::int64_t AMinMs = 20) : m_min(AMinMs) {}
    // True (and remembered) when the last arrange is at least the minimum ago.
    bool TryArrange(std::int64_t ANowMs);

private:
    std::int64_t m_min;
    std::int64_t m_last = -1;
};

// The script that opens a member's K-line page in the frame; the code is a
// script string literal, so no code can change what the script does.
std::string GotoTechAnalyzeScript(std::int64_t AFrameId, const std::string& ACode);
// The same call's arguments, each already a script value.
std::vector<std::string> GotoTechAnalyzeArgs(std::int64_t AFrameId, const std::string& ACode);
inline constexpr const char* kGotoTechAnalyze = "MAIN:goto-techanalyze-page";

}  // namespace quotes::special
