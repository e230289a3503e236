/*
 * Places a flag test in front of the inherited mouse handlers of the K-line chart and its
 * indicator pane. When PassesToChart refuses, the base handler is not called and the event is
 * reported as unhandled. The chart also replaces its background painting when it is one pixel
 * high.
 */
#include "quotes/chartpanels/KLineFixWidgets.h"

#include "platform/gfx/Canvas.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::chartpanels {

bool TGPKLineFix::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    return PassesToChart(Flags, MouseKind::LeftDown, false) && TGPKLine::OnLButtonDown(uFlags, ptMouse);
}

bool TGPKLineFix::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    return PassesToChart(Flags, MouseKind::RightDown, false) && TGPKLine::OnRButtonDown(uFlags, ptMouse);
}

bool TGPKLineFix::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // No flag is tested here, matching PassesToChart, which lets double clicks through for
    // anything but an index pane.
    Thread().check();
    return TGPKLine::OnLButtonDblClk(uFlags, ptMouse);
}

void TGPKLineFix::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    if (GetControlRect().height() != 1) {
        TGPKLine::PaintBkgnd(dc, rcRect, rcInvalidate);
        return;
    }
    widgets::TColorMgrEx* cm = ColorMgr();
    // The old pen is put back afterwards so that later drawing on this canvas is unaffected.
    // Without a colour manager the line uses colour 0.
    const gfx::Pen previous = dc.setPen(gfx::Pen::solid(cm ? cm->GetColor("BORDER") : 0));
    dc.rectangle(rcInvalidate);
    dc.setPen(previous);
}

bool TGPKLineIndexFix::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    return PassesToChart(Flags, MouseKind::LeftDown, true) && TGPKLineIndex::OnLButtonDown(uFlags, ptMouse);
}

bool TGPKLineIndexFix::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    return PassesToChart(Flags, MouseKind::RightDown, true) && TGPKLineIndex::OnRButtonDown(uFlags, ptMouse);
}

bool TGPKLineIndexFix::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) {
    Thread().check();
    return PassesToChart(Flags, MouseKind::DoubleClick, true) && TGPKLineIndex::OnLButtonDblClk(uFlags, ptMouse);
}

}  // namespace quotes::chartpanels
