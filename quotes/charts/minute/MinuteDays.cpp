/*
 * Turns points of the minute axis into clock texts and back by walking the scale marks and summing
 * their spans, so both directions rely on the marks standing in axis order. TMinuteDays sends
 * every change of the day count through ShowDays, which clamps it, creates missing slots and then
 * refreshes the drawing flags. Its owner afterwards takes the created slots and the days to
 * request, and both calls change the object. The remaining functions keep no state.
 */
#include "quotes/charts/minute/MinuteDays.h"

#include "platform/text/Text.h"
#include "widgets/chart/PixelMath.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace quotes::charts {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// Minutes of an "HH:mm" text; nullopt for other text.
std::optional<int> ClockMinutes(std::string_view AText) {
    const std::size_t colon = AText.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    auto h = platform::text::parseInt32(AText.substr(0, colon));
    auto m = platform::text::parseInt32(AText.substr(colon + 1));
    // Hours up to 47 are accepted, so a text can itself name a time on the next day: "25:30" reads
    // as 25 * 60 + 30 = 1530.
    if (!h || !m || *h < 0 || *h > 47 || *m < 0 || *m > 59)
        return std::nullopt;
    return *h * 60 + *m;
}

std::string MinuteDaysClockText(int AMinute) {
    // The second modulo lifts a negative remainder into 0 .. 1439: -1 becomes 1439, written
    // "23:59".
    const int m = ((AMinute % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    std::string s(5, ':');
    s[0] = char('0' + m / 600);
    s[1] = char('0' + m / 60 % 10);
    s[3] = char('0' + m % 60 / 10);
    s[4] = char('0' + m % 10);
    return s;
}

// The marks' times on one running clock: a time below its predecessor's lies
// on the next day. A mark whose time does not read keeps its predecessor's.
std::vector<int> RunningClock(const TScaleInfoList& AList) {
    std::vector<int> out;
    out.reserve(AList.size());
    int offset = 0;
    int last = -1;
    for (const TGPMinuteScaleInfo& m : AList) {
        const std::optional<int> v = ClockMinutes(m.Value);
        // The offset holds the whole days already passed. Marks at 21:00, 23:00, 01:00 and 02:30
        // give 1260, 1380, 1500 and 1590: 01:00 falls below 1380 and adds a day, which 02:30 then
        // gets from the start. An unreadable first mark counts as 0.
        int t = v ? *v + offset : std::max(last, 0);
        if (v && last >= 0 && t < last) {
            offset += kMinutesPerDay;
            t += kMinutesPerDay;
        }
        out.push_back(t);
        last = t;
    }
    return out;
}

}  // namespace

std::string CycleToTimeText(const TScaleInfoList* AList, int ACycle) {
    if (!AList || AList->empty())
        return "00:00";
    if (ACycle == 0)
        return AList->front().Value;
    long long s = 0;
    for (const TGPMinuteScaleInfo& m : *AList) {
        // A block covers the points after s up to and including s + Span, so a border point
        // belongs to the earlier block. With 09:30 spanning 120 and then a MiddleScale mark at
        // 13:00, point 120 is 11:30 and point 121 is 13:00, its extra being 121 - 120 - 1 = 0.
        if (s < ACycle && ACycle <= s + m.Span) {
            const int base = ClockMinutes(m.Value).value_or(0);
            const long long extra = ACycle - s - (m.ScaleType == MinuteScaleType::MiddleScale ? 1 : 0);
            // A configured span may be far longer than a day: only the clock
            // time of the sum is wanted.
            return MinuteDaysClockText(static_cast<int>((base + extra) % kMinutesPerDay));
        }
        s += m.Span;
    }
    return "00:00";
}

int TimeTextToCycle(const TScaleInfoList* AList, std::string_view AText) {
    if (!AList || AList->empty())
        return 0;
    const std::vector<int> clock = RunningClock(*AList);
    int t = ClockMinutes(AText).value_or(0);
    // On a list past midnight a time before the evening's opening is the
    // next day's: in the session or after its close.
    if (clock.back() >= kMinutesPerDay && t < clock.front())
        t += kMinutesPerDay;
    // Summed wide: configured spans may add up past the range of int.
    long long s = 0;
    auto point = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    for (std::size_t k = 0; k < AList->size(); ++k) {
        const TGPMinuteScaleInfo& m = (*AList)[k];
        if (m.ScaleType == MinuteScaleType::StartScale && clock[k] > t)
            return point(s);
        if (m.ScaleType == MinuteScaleType::EndScale)
            return point(s);
        // A time in a break is held at its block's last point: 12:00 after a 09:30 mark spanning
        // 120 gives 120, not 150. The inner max keeps the upper bound from falling below 0, which
        // std::clamp does not allow.
        if (k + 1 < AList->size() && t < clock[k + 1])
            return point(s + std::clamp(t - clock[k], 0, std::max(m.Span, 0)) +
                         (m.ScaleType == MinuteScaleType::MiddleScale ? 1 : 0));
        s += m.Span;
    }
    return point(s);
}

std::string GetCodeSuffix(std::string_view ACode) {
    const std::size_t dot = ACode.find('.');
    return std::string(dot == std::string_view::npos ? ACode : ACode.substr(dot + 1));
}

// ---- the day slots -----------------------------------------------------------------

TMinuteDays::TMinuteDays() { ShowDays(1); }

// Slots past the count are left alone, so a day hidden and shown again keeps its created and
// requested marks and is not queued as new a second time.
void TMinuteDays::ShowDays(int ACount) {
    m_nGlyphCount = std::clamp(ACount, 1, kMaxDays);
    for (int d = 0; d < m_nGlyphCount; ++d) {
        TMinuteDaySlot& s = m_aSlots[static_cast<std::size_t>(d)];
        if (!s.bCreated) {
            s = {};
            s.bCreated = true;
            m_created.push_back(d);
        }
    }
    UpdateDayDrawFlags();
}

bool TMinuteDays::AddMultiDayGlyph() {
    if (m_nGlyphCount >= kMaxDays)
        return false;
    ShowDays(m_nGlyphCount + 1);
    return true;
}

bool TMinuteDays::DecMultiDayGlyph() {
    if (m_nGlyphCount <= 1)
        return false;
    ShowDays(m_nGlyphCount - 1);
    return true;
}

bool TMinuteDays::SetMultiDays(int AValue) {
    if (AValue < 1)
        return false;
    ShowDays(AValue);
    return true;
}

// Hidden slots are cleared too; otherwise a day shown again after the code change would count as
// already requested.
void TMinuteDays::ClearRequested() {
    for (TMinuteDaySlot& s : m_aSlots)
        s.bHadReqData = false;
}

std::vector<int> TMinuteDays::TakeDaysToRequest() {
    std::vector<int> days;
    for (int d = 0; d < m_nGlyphCount; ++d) {
        TMinuteDaySlot& s = m_aSlots[static_cast<std::size_t>(d)];
        if (d == 0 || !s.bHadReqData)
            days.push_back(d);
        s.bHadReqData = true;
    }
    return days;
}

std::vector<int> TMinuteDays::TakeCreatedSlots() { return std::exchange(m_created, {}); }

void TMinuteDays::UpdateDayDrawFlags() {
    const int n = m_nGlyphCount;
    for (int d = 0; d < n; ++d) {
        TMinuteDaySlot& s = m_aSlots[static_cast<std::size_t>(d)];
        s.DrawRightText = d == 0;
        s.DrawLeftText = d == n - 1;
        if (n == 1) {
            s.DrawMiddleLine = s.DrawNormalLine = true;
        } else if (n <= 4) {
            s.DrawMiddleLine = true;
            s.DrawNormalLine = d == 0;
        } else {
            s.DrawMiddleLine = d == 0;
            s.DrawNormalLine = false;
        }
    }
}

TMinuteDayRects GetDayRects(const gfx::Rect& APlot, int ADayCount, int ADay) {
    // The width is cut to whole pixels and the leftmost day takes the remainder: a plot from 0 to
    // 100 with three days gives 67 .. 100, 34 .. 67 and 0 .. 34.
    const int w = ADayCount <= 0 ? APlot.width() : widgets::pixel::Trunc(APlot.width() / double(ADayCount));
    TMinuteDayRects r;
    r.rcDay.right = APlot.right - ADay * w;
    r.rcDay.left = ADay >= ADayCount - 1 ? APlot.left : r.rcDay.right - w;
    r.rcDay.top = APlot.top;
    r.rcDay.bottom = APlot.bottom;
    r.rcPrice = r.rcDay;
    r.rcPrice.bottom = APlot.top + widgets::pixel::RoundHalfEven(APlot.height() / 3.0 * 2);
    r.rcVolume = r.rcDay;
    r.rcVolume.top = r.rcPrice.bottom + 1;
    return r;
}

TMinuteStockFlags ReadStockFlags(std::string_view ACode,
                                 const std::function<std::string(std::string_view)>& AVariable) {
    using platform::text::asciiUpper;
    // Without a callback each variable reads as empty, which leaves volume and average line on and
    // the two switches that need "TRUE" off.
    auto var = [&](std::string_view name) { return AVariable ? asciiUpper(AVariable(name)) : std::string(); };
    TMinuteStockFlags f;
    f.ShowVolume = var("ShowVolume") != "FALSE";
    f.ShowAvgLine = var("ShowAvgLine") != "FALSE";
    f.ShowLingXian = var("ShowLingXian") == "TRUE";
    f.ShowPosition = var("ShowPosition") == "TRUE";
    const std::string lead = var("ShowLeadIndex");
    if (lead.empty() || lead == "TRUE") {
        const std::string code = asciiUpper(ACode);
        f.ShowLeadIndexLine = code == "000001.SH" || code == "399001.SZ";
    }
    return f;
}

}  // namespace quotes::charts
