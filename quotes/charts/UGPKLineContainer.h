#pragma once

// TGPKLineContainer: the container of one candlestick chart
// ("KLINECONTAINER"): a price pane over indicator panes, stacked in
// proportion to their heights, the date axis along its bottom strip, the
// focused indicator pane, the cross-hair range below the price pane's title
// row and scrolling by dragging the date strip. Main thread only; the graphics
// object base checks it (platform::ThreadAffinity).

#include "quotes/charts/ContainerLogic.h"
#include "widgets/chart/MouseTrackContainer.h"
#include "widgets/commands/HQChartIntf.h"

#include <cstdint>
#include <string>
#include <vector>

namespace widgets {
class TLine;
}

namespace quotes::charts {

class IKLineDataSource;
class TGPKLine;
class TGPKLineIndex;

class TGPKLineContainer : public widgets::TMouseTrackContainer, public widgets::IKLineContainer {
public:
    TGPKLineContainer();

    std::string_view ClassName() const override { return "TGPKLineContainer"; }
    int GetWidgetType() const override { return static_cast<int>(widgets::kWidgetKLineContainer); }

    void OnGlyphChange() override;
    void RelayOut(bool bFireSizeChange) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    gfx::Rect GetMouseTrackRange() const override;
    std::string OnGetLeftInfoBoxContent() override { return {}; }
    std::string OnGetRightInfoBoxContent() override { return FRightBoxContent; }
    std::string OnGetBottomInfoBoxContent() override { return FBottomBoxContent; }
    void OnTrackBarDragBegin() override { OnBottomTrackStart(); }
    void OnTrackBarDragMove(int nStart, int nCurrent) override { OnBottomTrackMove(nStart, nCurrent); }
    gfx::Rect GetBottomTrackBarRect() const override;
    bool IsInBottomTrackBar(gfx::Point pt) const override;

    // ---- IKLineContainer ----
    widgets::IKLineChart* KLineChart() override;
    widgets::IIndicatorPane* FocusedIndexPane() override;
    std::vector<widgets::IIndicatorPane*> IndexPanes() override;

    // The date-strip drag: each whole bar pitch moves the view one bar.
    void OnBottomTrackStart();
    void OnBottomTrackMove(int startX, int currentX);

    // Hands the data to every pane.
    void SetSource(IKLineDataSource* s);
    TGPKLine* PricePane() const { return m_gpKLine; }
    std::vector<TGPKLineIndex*> IndexPaneList() const;
    // Keeps the focused pane while it is shown; else the first shown pane
    // that is no volume pane.
    void SetDefKLineIndexFocus();
    std::uint32_t FocusedKLineIndexID() const { return FFocusedKLineIndexID; }
    void SetFocusedKLineIndexID(std::uint32_t v);
    // Hides a pane the user closed, moves the focus and lays out again.
    void CloseIndexPane(TGPKLineIndex* pane);
    void InvalidateAllKLines();
    // Every chart line of every pane, under its pane's ID, for the hit tests
    // of a button press: the price pane's candles, then each indicator
    // pane's lines. The lines stay their panes'.
    struct TPaneLine {
        std::uint32_t Owner = 0;
        widgets::TLine* Line = nullptr;
    };
    void RecollectAllLines();
    const std::vector<TPaneLine>& AllChildLines() const { return m_AllchildLines; }

    const std::string& RightBoxContent() const { return FRightBoxContent; }
    // A changed text repaints its box where it is shown: a mouse move draws
    // the boxes before the panes set their texts.
    void SetRightBoxContent(const std::string& v);
    const std::string& BottomBoxContent() const { return FBottomBoxContent; }
    void SetBottomBoxContent(const std::string& v);

protected:
    // The variants' date-strip font (GDI manager id), border pen width and
    // cross-hair text metrics.
    int m_nTextFont = 7;
    int m_nBorderWidth = 1;
    void SetTextMetrics(int indexTopOffset, int maxTextWidth, int minTextWidth) {
        m_nKLineIndexHighestTopOffest = indexTopOffset;
        m_iKLine_DrawText_MaxWidth = maxTextWidth;
        m_iKLine_DrawText_MinWidth = minTextWidth;
    }

private:
    std::string FBottomBoxContent;
    std::string FRightBoxContent;
    std::uint32_t FFocusedKLineIndexID = 0;
    int m_iKLine_DrawText_MaxWidth = 80;
    int m_iKLine_DrawText_MinWidth = 38;
    int m_nKLineIndexHighestTopOffest = 28;
    TGPKLine* m_gpKLine = nullptr;
    // Per container: a new drag starts afresh.
    TBottomTrackDrag m_drag;
    std::vector<TPaneLine> m_AllchildLines;
};

}  // namespace quotes::charts
