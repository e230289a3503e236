/*
 * Opens, draws and closes a statistics box over a price pane. Show computes the figures and turns
 * the box on only if that works; while it is off, the mouse handlers and Paint do nothing. The
 * box's place is worked out afresh from the pane's plot at each call, so the close box is hit
 * where it is drawn.
 */
#include "quotes/charts/lines/KLineAreaPanel.h"

#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "widgets/UGdiMgr.h"
#include "widgets/uColorMgrEx.h"

#include <cstring>

namespace quotes::charts::lines {

namespace {

// The panel's colours when the scheme has none of its keys.
gfx::Color DefaultColor(const char* key) {
    if (std::strcmp(key, kAreaRiseKey) == 0)
        return gfx::rgb(255, 82, 82);
    if (std::strcmp(key, kAreaDropKey) == 0)
        return gfx::rgb(82, 255, 82);
    if (std::strcmp(key, kAreaYellowKey) == 0)
        return gfx::rgb(255, 191, 21);
    if (std::strcmp(key, "HQC_BACKGD") == 0)
        return gfx::rgb(0, 0, 0);
    if (std::strcmp(key, "HQC_BORDER") == 0)
        return gfx::rgb(128, 0, 0);
    return gfx::rgb(208, 208, 208);
}

}  // namespace

gfx::Rect TKLineAreaPanel::Rect() const {
    const gfx::Rect plot = m_pane.GetGlyphRect();
    return AreaStatRectAt({(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2});
}

bool TKLineAreaPanel::Show(int cycle, int startDate, int endDate) {
    FThread.check();
    IKLineDataSource* src = m_pane.Source();
    // Values in the formats of the security's market, the plain ones where it has none.
    const TColumnFormatter format = [this](std::string_view column, double v) {
        return m_pane.FormatColumn(column, v);
    };
    // A failed request also hides a panel left open by an earlier one, since the flag takes the
    // result either way.
    m_bShown = src && m_stat.SetArea(*src, startDate, endDate, cycle, format);
    return m_bShown;
}

bool TKLineAreaPanel::ButtonDown(gfx::Point pt) { return m_bShown && m_close.OnLButtonDown(Rect(), pt); }

bool TKLineAreaPanel::ButtonUp(gfx::Point pt) {
    if (!m_bShown || !m_close.Pressed())
        return false;
    // Letting go off the close box keeps the panel open, yet the release still counts as handled
    // because the press was on the box.
    if (m_close.OnButtonUp(Rect(), pt))
        m_bShown = false;
    return true;
}

void TKLineAreaPanel::Paint(gfx::Canvas& dc) {
    if (!m_bShown)
        return;
    const widgets::TColorMgrEx* scheme = m_pane.ColorMgr();
    PaintAreaStat(
        dc, Rect(), m_stat,
        [scheme](const char* key) {
            const gfx::Color* slot = scheme ? scheme->colorSlot(key) : nullptr;
            return slot ? *slot : DefaultColor(key);
        },
        widgets::TGdiMgr::GetInstance().GetFont(4));
}

}  // namespace quotes::charts::lines
