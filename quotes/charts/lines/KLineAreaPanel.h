#pragma once

// The range-statistics panel of a K-line price pane: the statistics of the
// band's bars, drawn centred over the plot, closed by its close box. Main
// thread only, like the pane that owns it; the graphics frame checks the
// dispatch that reaches it (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/KLineUserLineLayer.h"
#include "quotes/charts/lines/AreaStat.h"

namespace quotes::charts::lines {

class TKLineAreaPanel : public IKLineAreaPanel {
public:
    explicit TKLineAreaPanel(TGPKLine& pane) : m_pane(pane) {}

    bool Show(int cycle, int startDate, int endDate) override;
    void Hide() override { m_bShown = false; }
    bool Shown() const override { return m_bShown; }
    bool ButtonDown(gfx::Point pt) override;
    bool ButtonUp(gfx::Point pt) override;
    void Paint(gfx::Canvas& dc) override;

    const TAreaStat& Stat() const { return m_stat; }
    gfx::Rect Rect() const;

private:
    TGPKLine& m_pane;
    TAreaStat m_stat;
    TAreaStatCloseBox m_close;
    bool m_bShown = false;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::charts::lines
