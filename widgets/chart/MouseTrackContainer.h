#pragma once

// TMouseTrackContainer: the container under the chart panes. It follows the
// mouse with a cross-hair inside a track rect, shows a value box at the left
// and right edges on the cursor's row and a time box below the track rect at
// the cursor's column, and offers a 17-pixel track bar along its bottom that
// the user may drag sideways. The charts derived from it give the box texts
// and react to the drag; this class does the geometry, the immediate
// cross-hair drawing on the frame's surface (only the strips under the old
// lines and the uncovered parts of the old boxes are repainted), capture and
// cursor clipping. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "widgets/frame/ContainerObject.h"

#include <string>

namespace widgets {

class TMouseTrackContainer : public TContainerObject {
public:
    static constexpr int kTrackBarHeight = 17;
    static constexpr int kSideBoxWidth = 56;
    static constexpr int kBottomBoxWidth = 104;

    std::string_view ClassName() const override { return "TMouseTrackContainer"; }

    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // ptMouse in frame coordinates.
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void OnSizeChange() override;
    void PaintFgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    gfx::Rect GetClientRect() const override;

    // ---- slots of the container ----
    // Frame coordinates.
    virtual gfx::Rect GetMouseTrackRange() const { return GetClientRect(); }
    virtual void DrawTrackContent(gfx::Canvas& dc, gfx::Rect& rcRect);
    virtual std::string OnGetLeftInfoBoxContent() { return {}; }
    virtual std::string OnGetRightInfoBoxContent() { return {}; }
    virtual std::string OnGetBottomInfoBoxContent() { return {}; }
    virtual void ReCalcInfoBoxRect(gfx::Point ptMouse);
    virtual void OnTrackBarDragBegin() {}
    virtual void OnTrackBarDragMove(int nStart, int nCurrent) {
        (void)nStart;
        (void)nCurrent;
    }
    virtual void OnTrackBarDragEnd() {}
    // Container-local; empty while the bar is not shown.
    virtual gfx::Rect GetBottomTrackBarRect() const;
    virtual bool IsInBottomTrackBar(gfx::Point pt) const;

    // A mouse move to ptPos (frame coordinates), as the keyboard moves it.
    void SetMouseTrackLinePos(gfx::Point ptPos);
    // Container-local.
    void InvalidatePtLines(gfx::Point ptLine);

    bool ShowLeftInfoBox = true;
    bool ShowRightInfoBox = true;
    bool ShowBottomInfoBox = true;
    bool ShowHorizeLine = true;
    bool ShowBottomTrackBar = true;
    bool BottomTrackBarDragEnable = false;
    bool ShowMouseTrack() const { return FShowMouseTrack; }
    void SetShowMouseTrack(bool v);
    bool ShowMouseTrackLine() const { return FShowMouseTrackLine; }
    void SetShowMouseTrackLine(bool v);
    gfx::Point PointTrack() const { return m_ptTrack; }
    const gfx::Rect& LeftInfoRect() const { return m_rcLeftInfo; }
    const gfx::Rect& RightInfoRect() const { return m_rcRightInfo; }
    const gfx::Rect& BottomInfoRect() const { return m_rcBottomInfo; }
    bool BottomTracking() const { return m_bBottomTracking; }

protected:
    // The track rect in container-local coordinates.
    gfx::Rect TrackLocal() const;
    void InvalidateBoxes();
    void DrawBox(gfx::Canvas& dc, const gfx::Rect& box, const std::string& text);

    std::string m_strLeft;
    std::string m_strBottom;
    std::string m_strRight;
    gfx::Rect m_rcTrack;
    gfx::Point m_ptTrack{-1, -1};
    gfx::Rect m_rcLeftInfo{-1, -1, -1, -1};
    gfx::Rect m_rcRightInfo{-1, -1, -1, -1};
    gfx::Rect m_rcBottomInfo{-1, -1, -1, -1};
    bool m_bInBottomTrack = false;
    bool m_bBottomTracking = false;
    int m_nTrackStartPos = 0;
    int m_nTrackEndPos = 0;
    gfx::Point m_ptCursorLast;

private:
    bool FShowMouseTrack = true;
    bool FShowMouseTrackLine = true;
};

}  // namespace widgets
