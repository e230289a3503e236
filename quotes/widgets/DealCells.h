#pragma once

// The cells the tick lists share: the owner-drawn time cell with its
// same-second number, and the position-change and kind-of-trade cells.

#include "hqcalc/uZrHQDataType.h"
#include "platform/gfx/Canvas.h"
#include "quotes/widgets/DealListRules.h"
#include "widgets/report/FitTextFont.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace widgets {
class TColorMgrEx;
struct tagGridItem;
}  // namespace widgets

namespace quotes::widgets {

// The colour of a full scheme key ("HQC_TEXT"); 0 without a scheme or for
// an unknown key.
std::uint32_t SchemeKeyColor(const ::widgets::TColorMgrEx* scheme, const char* key);

// A font of the shared GDI cache by number (10 texts and headers, 12 bold
// level labels, 4 the broker queue); none when the cache has no such font.
std::optional<gfx::Font> CacheFont(int id);

// The scheme colour of a kind or a position change's sign (0 for none).
std::uint32_t StatusSchemeColor(const ::widgets::TColorMgrEx* scheme, TStatusColor c);

// The scheme's rise, fall and unchanged colours, looked up once per merge
// rather than once per row.
struct TStatusColors {
    std::uint32_t rise = 0, fall = 0, same = 0;
    std::uint32_t Of(TStatusColor c) const {
        return c == TStatusColor::Rise ? rise : c == TStatusColor::Fall ? fall : c == TStatusColor::Same ? same : 0;
    }
};
TStatusColors SchemeStatusColors(const ::widgets::TColorMgrEx* scheme);

// Position change (truncated, "+" above 0) and the kind of trade, judged on
// the trade's numeric volume; `leadingBlank` puts a blank before the kind.
void FillPositionAndKind(::widgets::tagGridItem& position, ::widgets::tagGridItem& kind,
                         const hqcalc::TDealDataItem& item, const TStatusColors& colors, bool leadingBlank);
void FillPositionAndKind(::widgets::tagGridItem& position, ::widgets::tagGridItem& kind,
                         const hqcalc::TDealDataItem& item, const ::widgets::TColorMgrEx* scheme, bool leadingBlank);

// A number with `decimals` places, for lists without a number format.
std::string PlainNumber(double v, int decimals);

// Texts wider than their cell are drawn condensed (the grid's own rule).
using ::widgets::TFitTextFont;

// Paints a time cell: a repeated second shows its number in `numberColor`,
// except on the top visible row, which always shows a time.
void DrawDealTimeCell(gfx::Canvas& dc, const gfx::Rect& rcItem, const ::widgets::tagGridItem& item, int nRow,
                      int topRow, gfx::Color background, gfx::Color numberColor);

}  // namespace quotes::widgets
