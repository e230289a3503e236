#include "quotes/widgets/DealCells.h"

#include "widgets/UGdiMgr.h"
#include "widgets/report/UGPReport.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace quotes::widgets {

std::uint32_t SchemeKeyColor(const ::widgets::TColorMgrEx* scheme, const char* key) {
    const gfx::Color* slot = scheme ? scheme->colorSlot(key) : nullptr;
    return slot ? *slot : 0;
}

std::optional<gfx::Font> CacheFont(int id) {
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(id))
        return *f;
    return std::nullopt;
}

std::uint32_t StatusSchemeColor(const ::widgets::TColorMgrEx* scheme, TStatusColor c) {
    if (!scheme)
        return 0;
    switch (c) {
        case TStatusColor::Rise:
            return SchemeKeyColor(scheme, "HQC_PRICEUP");
        case TStatusColor::Fall:
            return SchemeKeyColor(scheme, "HQC_PRICEDOWN");
        case TStatusColor::Same:
            return SchemeKeyColor(scheme, "HQC_PRICESAME");
        case TStatusColor::None:
            break;
    }
    return 0;
}

TStatusColors SchemeStatusColors(const ::widgets::TColorMgrEx* scheme) {
    return {StatusSchemeColor(scheme, TStatusColor::Rise), StatusSchemeColor(scheme, TStatusColor::Fall),
            StatusSchemeColor(scheme, TStatusColor::Same)};
}

void FillPositionAndKind(::widgets::tagGridItem& position, ::widgets::tagGridItem& kind,
                         const hqcalc::TDealDataItem& item, const TStatusColors& colors, bool leadingBlank) {
    const TPositionChangeText pc = FormatPositionChange(item.PositionChange);
    position.strText = pc.text;
    position.crText = colors.Of(pc.color);
    // The kind is judged on the trade's own volume, never on its shown text.
    const std::string status =
        GetStatus(static_cast<float>(std::trunc(item.PositionChange)), static_cast<float>(item.Volume), item.Flag);
    kind.strText = leadingBlank ? " " + status : status;
    kind.crText = colors.Of(StatusColor(status));
}

void FillPositionAndKind(::widgets::tagGridItem& position, ::widgets::tagGridItem& kind,
                         const hqcalc::TDealDataItem& item, const ::widgets::TColorMgrEx* scheme, bool leadingBlank) {
    FillPositionAndKind(position, kind, item, SchemeStatusColors(scheme), leadingBlank);
}

namespace {

std::string ExactFixed(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

}  // namespace

// The exact expansion costs about a thousand instructions a number, and a
// tick list's first fill writes three per trade: prices and volumes, which
// are small, take an integer path instead. Scaled below 2^40 the product is
// off the exact value by less than 2^-13, so unless it lies that near a half
// (where only the exact expansion tells the side) the integer rounding is
// the exact one. Negative zeros and everything else take the exact path.
std::string PlainNumber(double v, int decimals) {
    static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    constexpr double kLimit = 1099511627776.0;  // 2^40
    constexpr double kNearHalf = 1.0 / 1024;
    if (decimals < 0 || decimals > 6 || !(std::fabs(v) < kLimit))
        return ExactFixed(v, decimals);
    const double scaled = std::fabs(v) * kScale[decimals];
    const double whole = std::floor(scaled);
    const double frac = scaled - whole;
    if (!(scaled < kLimit) || std::fabs(frac - 0.5) < kNearHalf)
        return ExactFixed(v, decimals);
    const std::uint64_t n = static_cast<std::uint64_t>(whole) + (frac > 0.5 ? 1 : 0);
    if (n == 0 && std::signbit(v))
        return ExactFixed(v, decimals);
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    std::string text(digits, r.ptr);
    if (decimals > 0) {
        if (text.size() <= static_cast<std::size_t>(decimals))
            text.insert(0, static_cast<std::size_t>(decimals) + 1 - text.size(), '0');
        text.insert(text.size() - static_cast<std::size_t>(decimals), 1, '.');
    }
    if (v < 0)
        text.insert(0, 1, '-');
    return text;
}

void DrawDealTimeCell(gfx::Canvas& dc, const gfx::Rect& rcItem, const ::widgets::tagGridItem& item, int nRow,
                      int topRow, gfx::Color background, gfx::Color numberColor) {
    dc.fillSolid(rcItem, item.crBkgnd ? item.crBkgnd : background);
    gfx::Rect r{rcItem.left + 1, rcItem.top + 2, rcItem.right - 1, rcItem.bottom};
    std::string text = item.strText;
    gfx::Color color = item.crText;
    if (item.lParam > 1 && nRow != topRow) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%8d", static_cast<int>(item.lParam));
        text = buf;
        color = numberColor;
    }
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(color);
    const TFitTextFont fit(dc, text, r.width());
    dc.drawText(text, r, item.dwTextAlign & 0x7);
}

}  // namespace quotes::widgets
