#pragma once

// The pure rules the trade-list widgets share: time texts, same-second
// numbering, the minute separator, the kind of a futures trade and the
// position-change cell, the tick list's column widths. Qt-free, no state
// beyond what a caller holds.

#include <cstdint>
#include <string>

namespace quotes::widgets {

// HHMMSS as "09:30:05", or "09:30" without seconds.
std::string FormatDealTime(std::int32_t hhmmss, bool withSeconds);

// Whether a row with `timeText` starts a new minute after `previousText`
// (the first five characters differ).
bool IsNewMinute(const std::string& timeText, const std::string& previousText);

// Numbers trades within their second: the first of a second gets 1, each
// further one at the same time the next number.
class TSameSecondCounter {
public:
    std::int32_t Next(std::int32_t hhmmss) {
        m_nNumber = (m_bAny && hhmmss == m_nLastTime) ? m_nNumber + 1 : 1;
        m_nLastTime = hhmmss;
        m_bAny = true;
        return m_nNumber;
    }
    void Reset() {
        m_bAny = false;
        m_nNumber = 0;
        m_nLastTime = 0;
    }

private:
    bool m_bAny = false;
    std::int32_t m_nNumber = 0;
    std::int32_t m_nLastTime = 0;
};

// The kind of a futures trade from its position change, its numeric volume
// and its initiating side (0 buyer-initiated). The volume is the trade's
// number, never read back from its formatted text, so "1.2万" is 12000.
std::string GetStatus(float APosition, float AVolume, std::int32_t AFlag);

// The colour slot of a kind: rise, fall, unchanged, or none for empty text.
enum class TStatusColor { None, Rise, Fall, Same };
TStatusColor StatusColor(const std::string& status);

// The position-change cell: truncated, "+" before a positive number.
struct TPositionChangeText {
    std::string text;
    TStatusColor color;
};
TPositionChangeText FormatPositionChange(double change);

// Column widths of the tick list for a grid W pixels wide; ids as the
// columns: 0 time, 1 price, 2 volume, 3 amount, 4 arrow, 5 position
// change, 6 kind. A width of 0 is a hidden column.
struct TDealReportColumns {
    int width[7] = {30, 35, 40, 45, 45, 45, 45};
    bool visible[7] = {true, true, true, true, true, true, true};
};
struct TDealReportOptions {
    bool ShowBySelDirection = true;
    bool ShowVolume = true;
    bool ShowPositionChange = false;
    bool ShowPrice = false;
};
TDealReportColumns DealReportColumnWidths(int W, const TDealReportOptions& o);

}  // namespace quotes::widgets
