#pragma once

// Range statistics of a K-line: for the bars between two dates, the items
// the data object computes (open, high, low, close, volume, amount, change,
// amplitude, average, turnover, rising and falling bars) as labelled texts
// with their colour keys, and the panel's picture. Colours are kept by
// scheme key and resolved when painting. Not synchronised: one thread at a
// time, its chart's.

#include "platform/gfx/Canvas.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quotes::charts {
class IKLineDataSource;
}

namespace quotes::charts::lines {

// One labelled value of the panel.
struct TGPShowItem {
    std::string Name;
    std::string Value;
    std::string ColorKey;  // empty: the label colour
};

// The item of that name, or none.
const TGPShowItem* FindShowItem(const std::vector<TGPShowItem>& AItems, std::string_view AName);

// Formats a value with the named quote column of the security's market;
// none when the market has no such column (the fallback format is used).
using TColumnFormatter = std::function<std::optional<std::string>(std::string_view column, double value)>;

// The scheme keys and their defaults.
inline constexpr const char* kAreaLabelKey = "HQC_PRICELABEL";
inline constexpr const char* kAreaRiseKey = "HQC_PRICEUP";
inline constexpr const char* kAreaDropKey = "HQC_PRICEDOWN";
inline constexpr const char* kAreaYellowKey = "HQC_VOLUMEVALUE";

class TAreaStat {
public:
    // The range of bars between the dates (yyyymmdd): the first found as a
    // range start, the last as a range end. False, and no items, when either
    // is missing or the range holds fewer than two bars. The data object's
    // range item 110 is prepared with the two bars as parameters.
    bool SetArea(IKLineDataSource& src, std::int32_t AStartDate, std::int32_t AEndDate, std::int32_t ACycleType,
                 const TColumnFormatter& format = {});

    // Rise above 0, drop below, yellow when equal.
    static const char* GetTextColorKey(double dOpenValue, double dCloseValue);

    const std::vector<TGPShowItem>& Items() const { return m_items; }
    const TGPShowItem* Item(std::string_view name) const;
    void ClearShowItems() { m_items.clear(); }
    // "2024/01/05-2024/02/05  (22日)"; empty without a range.
    std::string Title() const;
    std::int32_t CycleType() const { return FCycleType; }
    std::int32_t StartDate() const { return FStartDate; }
    std::int32_t EndDate() const { return FEndDate; }

private:
    std::vector<TGPShowItem> m_items;
    std::int32_t FCycleType = 0;
    std::int32_t FStartDate = 0;
    std::int32_t FEndDate = 0;
};

// The panel as the 230 x 180 rectangle centred on pt.
gfx::Rect AreaStatRectAt(gfx::Point pt);
// The 18 x 18 close box at the panel's top right.
bool InAreaStatCloseBox(const gfx::Rect& rc, gfx::Point pt);

// The panel's close box: it closes only when the press and the release are
// both inside it; other presses and releases belong to the floating base.
class TAreaStatCloseBox {
public:
    // True when the press was taken (inside the box).
    bool OnLButtonDown(const gfx::Rect& rc, gfx::Point pt);
    // True when the panel is to hide; any release clears the press.
    bool OnButtonUp(const gfx::Rect& rc, gfx::Point pt);
    bool Pressed() const { return m_bCliked; }

private:
    bool m_bCliked = false;
};

// The unit of a cycle in the title ("日" ... "M60"); empty for others.
std::string_view AreaStatCycleUnit(std::int32_t ACycleType);

// The panel's picture in rc: border, rules, caption bar and close box,
// title and the two columns of rows, in `font` when given (the panel's is
// font 4 of the font table). colorOf resolves a scheme key.
void PaintAreaStat(gfx::Canvas& dc, const gfx::Rect& rc, const TAreaStat& stat,
                   const std::function<gfx::Color(const char* key)>& colorOf, const gfx::Font* font = nullptr);
// The same picture of any panel's items under its own title (none when
// empty): the K-line's and the intraday chart's panels share it.
void PaintAreaStatPanel(gfx::Canvas& dc, const gfx::Rect& rc, std::string_view title,
                        const std::vector<TGPShowItem>& items,
                        const std::function<gfx::Color(const char* key)>& colorOf, const gfx::Font* font = nullptr);

}  // namespace quotes::charts::lines
