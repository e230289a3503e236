#pragma once

// The intraday chart's range-statistics panel: the labelled values of a
// selected time range (open, high, low, close, volume, amount, change,
// amplitude, average, turnover, rising and falling points) with their
// colour keys, formatted with the market's quote columns where it has them,
// and the floating panel that shows them over the page. Main thread only; the
// graphics object base checks it (platform::ThreadAffinity).

#include "quotes/charts/lines/AreaStat.h"
#include "widgets/frame/ContainerObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace widgets {
class TMouseTrackContainer;
}

namespace quotes::charts {

struct TAreaStatistics;

// The value by the quote column of that name, or by the fallback pattern
// (a Format pattern such as "%.2f%%") when the market has no such column.
std::string FormatAreaValue(const lines::TColumnFormatter& AFormat, std::string_view AColumn,
                            std::string_view AFallback, double AValue);

// The panel's items of a range's statistics, in the panel's order.
std::vector<lines::TGPShowItem> MinuteAreaStatItems(const TAreaStatistics& AStats,
                                                    const lines::TColumnFormatter& AFormat);

class TGPAreaStatObject : public widgets::TFloatObject {
public:
    TGPAreaStatObject();

    std::string_view ClassName() const override { return "TGPAreaStatObject"; }

    // The 230 x 180 panel centred on the frame point.
    void InitRect(gfx::Point pt);
    void SetItems(std::vector<lines::TGPShowItem> AItems);
    void ClearShowItems() { m_items.clear(); }
    const std::vector<lines::TGPShowItem>& Items() const { return m_items; }
    const lines::TGPShowItem* Item(std::string_view AName) const;
    // Marks the background unpainted and repaints.
    void Refresh();
    // The container whose cross-hair stops while the panel is dragged.
    void SetContainer(widgets::TMouseTrackContainer* AContainer) { FContainer = AContainer; }
    // The scheme for panels made without a frame (tests).
    void SetScheme(widgets::TColorMgrEx* AScheme) { m_ColorMgr = AScheme; }

    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void OnChangeVisible(bool bFireSource) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

private:
    gfx::Color Scheme(const char* AKey) const;

    std::vector<lines::TGPShowItem> m_items;
    lines::TAreaStatCloseBox m_closeBox;
    widgets::TMouseTrackContainer* FContainer = nullptr;
};

}  // namespace quotes::charts
