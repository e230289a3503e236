#pragma once

// The report grids of the real-time trade lists. TGPHighlightReportControl
// flashes freshly changed cells: an owner writes the number of steps into a
// cell's wParam and every 500 ms the grid steps its background down the
// highlight colours and back to the row's own. The multi-column grids flash
// the same way and flow the rows through several column groups side by
// side, like newspaper columns; they differ in how they size the groups.
// The flash tick runs on the frame's timer for as long as the grid lives.
// Main thread only; the virtual control base checks it
// (platform::ThreadAffinity).

#include "widgets/report/UGPReport.h"

#include <cstdint>
#include <vector>

namespace widgets {

// The flash step of the trade lists.
inline constexpr std::uint32_t kFlashIntervalMs = 500;

class TGPHighlightReportControl : public TGPReportControl {
public:
    explicit TGPHighlightReportControl(TGraphicsObject* AOwner);
    ~TGPHighlightReportControl() override;

    std::string_view ClassName() const override { return "TGPHighlightReportControl"; }

    // One flash step over the visible rows; answers the first row whose
    // colour changed, -1 for none.
    int FlushColor();
    // The tick: nothing while the frame's update lock is set.
    void OnFlashTimer();
    std::uint32_t FlashTimerID() const { return m_timer; }
    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    // Entry k shows while k steps remain after the current one.
    std::vector<gfx::Color> m_aHighlight;

private:
    void EnsureTimer();
    std::uint32_t m_timer = 0;
};

class TGPMultiColReportControl : public TGPReportControl {
public:
    explicit TGPMultiColReportControl(TGraphicsObject* AOwner);
    ~TGPMultiColReportControl() override;

    std::string_view ClassName() const override { return "TGPMultiColReportControl"; }

    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void DrawMini(gfx::Canvas& dc, const gfx::Rect& rcAbsRect, gfx::Rect& rcUpdate) override;
    void OnRectChange() override;
    void OnVScroll(TGPVirtualControl* Sender, eScrollEventType EventType, int nPos) override;
    void RecalcScrollBar() override;

    // One flash step from the first visible row to the last row.
    void FlushColor();
    void OnFlashTimer();
    virtual void CalcReportSize();
    std::uint32_t FlashTimerID() const { return m_timer; }

    int ColCount() const { return m_nColCount; }
    int PerColWidth() const { return m_nPerColWidth; }
    // The x of the divider before group e (1 .. ColCount - 1).
    virtual int DividerX(int e) const;

    std::vector<gfx::Color> m_aHighlight;
    int m_nDefaultWidth = 200;

protected:
    // How far right of the first group group g starts.
    virtual int GroupOffset(int g) const { return g * (m_nPerColWidth + 5); }
    // The last column widens over the gap between groups.
    virtual int LastColumnExtra() const { return 5; }
    // Below the last row: from its group's left edge, or across the control.
    virtual bool FillBelowFullWidth() const { return false; }
    void DrawMultiItems(gfx::Canvas& dc, gfx::Rect& rcUpdate);

    int m_nColCount = 1;
    int m_nPerColWidth = 0;

private:
    void EnsureTimer();
    std::uint32_t m_timer = 0;
};

class TGPMultiColReportControlEx : public TGPMultiColReportControl {
public:
    explicit TGPMultiColReportControlEx(TGraphicsObject* AOwner) : TGPMultiColReportControl(AOwner) {
        m_nDefaultWidth = 280;
    }

    std::string_view ClassName() const override { return "TGPMultiColReportControlEx"; }

    void CalcReportSize() override;
    int DividerX(int e) const override { return FControlRect.left + e * m_nPerColWidth; }

protected:
    int GroupOffset(int g) const override { return g * m_nPerColWidth; }
    int LastColumnExtra() const override { return 0; }
    bool FillBelowFullWidth() const override { return true; }
};

}  // namespace widgets
