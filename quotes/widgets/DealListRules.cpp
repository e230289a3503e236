/*
 * Turns raw trade numbers into what the trade lists show: texts, colour slots and column widths.
 * Each function depends on its arguments alone. They are tied through the texts: IsNewMinute
 * compares what FormatDealTime built, and StatusColor matches the exact words GetStatus returns,
 * so both sides must change together.
 */
#include "quotes/widgets/DealListRules.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace quotes::widgets {

std::string FormatDealTime(std::int32_t hhmmss, bool withSeconds) {
    // "%-.6d" by hand (this runs once or twice per appended trade): the
    // sign, then at least six digits.
    char text[16];
    int n = 0;
    // Widened before negating, since the smallest 32-bit value has no positive counterpart.
    std::int64_t v = hhmmss;
    if (v < 0) {
        text[n++] = '-';
        v = -v;
    }
    char rev[12];
    int k = 0;
    do {
        rev[k++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    // Digits are stored last first, so padding here adds leading zeros: 93005 becomes 093005, then
    // 09:30:05.
    while (k < 6)
        rev[k++] = '0';
    while (k > 0)
        text[n++] = rev[--k];
    // A seven-character text (a negative time) loses its first character.
    const char* s = n == 7 ? text + 1 : text;
    std::string out;
    out.reserve(8);
    out.append(s, 2).push_back(':');
    out.append(s + 2, 2);
    if (withSeconds)
        out.append(1, ':').append(s + 4, 2);
    return out;
}

bool IsNewMinute(const std::string& timeText, const std::string& previousText) {
    return std::string_view(timeText).substr(0, 5) != std::string_view(previousText).substr(0, 5);
}

// A and B split the volume so that A + B is V and A - B is P. With V 10, a P of 10 gives 10 and 0
// (双开), -10 gives 0 and 10 (双平), 0 gives 5 and 5 (多换 or 空换), and 4 gives 7 and 3, which falls
// through to 多开 or 空开. A change larger than the volume yields an empty text.
std::string GetStatus(float APosition, float AVolume, std::int32_t AFlag) {
    const float V = AVolume;
    const float P = APosition;
    const float A = (V + P) / 2;
    const float B = (V - P) / 2;
    const bool buyer = AFlag == 0;
    // V/2 in wider arithmetic against the stored single-precision A.
    const bool halfIsA = static_cast<long double>(V) / 2 == static_cast<long double>(A);
    if ((A == V && B == 0) || (A == 0 && B == V) || (A == B && halfIsA)) {
        if (std::fabs(P) == V) {
            if (A == V && B == 0)
                return "双开";
            if (A == 0 && B == V)
                return "双平";
            return {};
        }
        if (A == B && halfIsA && P == 0)
            return buyer ? "多换" : "空换";
        return {};
    }
    if (A * B == 0)
        return {};
    if (halfIsA)
        return {};
    if (V > P && P > 0)
        return buyer ? "多开" : "空开";
    if (P < 0 && std::fabs(P) < V)
        return buyer ? "空平" : "多平";
    return {};
}

TStatusColor StatusColor(const std::string& status) {
    if (status == "多开" || status == "多换" || status == "空平")
        return TStatusColor::Rise;
    if (status == "空开" || status == "空换" || status == "多平")
        return TStatusColor::Fall;
    if (status == "双开" || status == "双平")
        return TStatusColor::Same;
    return TStatusColor::None;
}

TPositionChangeText FormatPositionChange(double change) {
    // Truncated before the sign test, so 0.7 and -0.7 both show 0 in the unchanged colour.
    const auto p = static_cast<long long>(std::trunc(change));
    if (p > 0)
        return {"+" + std::to_string(p), TStatusColor::Rise};
    if (p < 0)
        return {std::to_string(p), TStatusColor::Fall};
    return {"0", TStatusColor::Same};
}

TDealReportColumns DealReportColumnWidths(int W, const TDealReportOptions& o) {
    TDealReportColumns c;
    auto hide = [&c](int id) {
        c.width[id] = 0;
        c.visible[id] = false;
    };
    c.width[0] = 58;
    W -= 58;
    if (o.ShowPrice) {
        c.width[1] = W;
        return c;
    }
    if (o.ShowBySelDirection) {
        c.width[4] = 10;
        W -= 10;
    } else {
        hide(4);
    }
    if (o.ShowPositionChange) {
        c.width[6] = 40;
        W -= 40;
        c.width[5] = W / 3;
        W -= c.width[5];
    } else {
        hide(5);
        hide(6);
    }
    // The last column takes what is left, so halving loses no pixel: W 300 with arrow and position
    // change leaves 192, shared as 64, 64 and 64.
    c.width[1] = W / 2;
    W -= c.width[1];
    if (o.ShowVolume) {
        c.width[2] = W;
        hide(3);
    } else {
        c.width[3] = W;
        hide(2);
    }
    return c;
}

}  // namespace quotes::widgets
