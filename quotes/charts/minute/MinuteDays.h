#pragma once

// The intraday chart's data model without the widget: the minute axis
// (points to clock texts and back), the ten day slots with their request
// flags and drawing flags, where each day lies in the plot, and the
// per-stock-type switches read at a code change. Day 0 is the latest day,
// drawn rightmost. Not synchronised: plain values, one thread at a time.

#include "platform/gfx/Geometry.h"
#include "quotes/charts/minute/GPMinuteConfigAnalyzer.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quotes::charts {

// "HH:mm" of a point of the axis: the first mark's time for point 0; inside
// a MiddleScale block one minute earlier than elsewhere (its first point is
// the session's opening). "00:00" without marks or outside the axis.
std::string CycleToTimeText(const TScaleInfoList* AList, int ACycle);
// The point of an "HH:mm" time: a time before a session's opening gives the
// session's first point, one after the close the end. 0 without marks. A list
// that passes midnight compares its times on one running clock (a time before
// its opening lies on the next day).
int TimeTextToCycle(const TScaleInfoList* AList, std::string_view AText);
// The text after the first "." of a code; the whole code without one.
std::string GetCodeSuffix(std::string_view ACode);

struct TMinuteDaySlot {
    bool bCreated = false;  // the slot's coordinates and lines exist
    bool bHadReqData = false;
    bool DrawRightText = false;
    bool DrawLeftText = false;
    bool DrawMiddleLine = false;
    bool DrawNormalLine = false;
};

// The shown days: 1 to 10 slots, created when first shown and kept when
// hidden again.
class TMinuteDays {
public:
    static constexpr int kMaxDays = 10;

    TMinuteDays();

    int Count() const { return m_nGlyphCount; }
    const TMinuteDaySlot& Slot(int ADay) const { return m_aSlots[static_cast<std::size_t>(ADay)]; }

    // False at ten days; else one more day (its slot created when new).
    bool AddMultiDayGlyph();
    // False at one day; else one day fewer (the slot keeps its objects).
    bool DecMultiDayGlyph();
    // The layout's MultiDays: below 1 ignored (false), above 10 shows 10.
    bool SetMultiDays(int AValue);
    // A code change: every day is asked for again.
    void ClearRequested();
    // The days to request now: day 0 always, every other shown day not
    // asked for yet; all of them are marked asked for.
    std::vector<int> TakeDaysToRequest();
    // Slots made since the last call (the widget creates their objects).
    std::vector<int> TakeCreatedSlots();

private:
    void ShowDays(int ACount);
    void UpdateDayDrawFlags();

    std::array<TMinuteDaySlot, kMaxDays> m_aSlots{};
    int m_nGlyphCount = 1;
    std::vector<int> m_created;
};

// A day's column and its two areas in the plot rectangle.
struct TMinuteDayRects {
    gfx::Rect rcDay;
    gfx::Rect rcVolume;
    gfx::Rect rcPrice;
};
TMinuteDayRects GetDayRects(const gfx::Rect& APlot, int ADayCount, int ADay);

// The switches a code change reads from the per-stock-type variables.
struct TMinuteStockFlags {
    bool ShowVolume = true;
    bool ShowAvgLine = true;
    bool ShowLingXian = false;
    bool ShowPosition = false;
    bool ShowLeadIndexLine = false;
};
// AVariable gives a variable's text for the code, empty when not set.
TMinuteStockFlags ReadStockFlags(std::string_view ACode, const std::function<std::string(std::string_view)>& AVariable);

}  // namespace quotes::charts
