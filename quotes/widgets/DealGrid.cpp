/*
 * Gives the trade lists' grids one plain look, their highlight colours, arrow images and place
 * beside the scroll bar, keeping no state between calls.
 */
#include "quotes/widgets/DealGrid.h"

#include "quotes/widgets/DealCells.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReport.h"

namespace quotes::widgets {

void StylePlainDealGrid(::widgets::TGPReportControl& grid, int itemHeight) {
    grid.ShowGridVertLine = false;
    grid.ShowGridHorzLine = false;
    grid.ShowCurSel = false;
    grid.SetItemHeight(itemHeight);
    grid.ItemTopFix = 2;
}

std::vector<gfx::Color> DealHighlightLevels(const ::widgets::TColorMgrEx* scheme) {
    return {SchemeKeyColor(scheme, "HQC_REPORT_HIGHLIGHT_LEVEL1"),
            SchemeKeyColor(scheme, "HQC_REPORT_HIGHLIGHT_LEVEL2"),
            SchemeKeyColor(scheme, "HQC_REPORT_HIGHLIGHT_LEVEL3")};
}

const gfx::ImageList* FrameArrows(const ::widgets::TGraphicsFrame* frame) {
    return frame ? frame->GetImageList("m_imlHQ") : nullptr;
}

// Only the size of controlRect counts; both rectangles start from the control's own corner. At 200
// by 100 the bar spans 188 to 199 and the grid 1 to 188. A null bar still leaves its strip free.
void PlaceGridBesideBar(::widgets::TGPReportControl& grid, ::widgets::TGPVertScrollBar* bar,
                        const gfx::Rect& controlRect) {
    const int w = controlRect.width(), h = controlRect.bottom - controlRect.top;
    if (bar)
        bar->SetRect({w - 12, 1, w - 1, h - 1});
    grid.SetRect({1, 2, w - 12, h - 1});
}

}  // namespace quotes::widgets
