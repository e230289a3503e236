#pragma once

// TGPMinuteMain: the container around the intraday chart and its indicator
// panes ("MINUTEMAIN", widget type 10002). It lays its children out (docked
// edges, then the client children by their initial sizes), draws the time
// labels along its top edge and owns the cross-hair whose three info boxes
// the chart fills. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "widgets/chart/MouseTrackContainer.h"

#include <string>

namespace quotes::charts {

class TGPMinute;

class TGPMinuteMain : public widgets::TMouseTrackContainer {
public:
    static constexpr int kTopIndent = 22;

    TGPMinuteMain();

    std::string_view ClassName() const override { return "TGPMinuteMain"; }
    int GetWidgetType() const override { return 10002; }

    void OnGlyphChange() override;
    void RelayOut(bool bFireSizeChange) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    gfx::Rect GetMouseTrackRange() const override;
    std::string OnGetLeftInfoBoxContent() override { return FLeftInfoBoxContent; }
    std::string OnGetRightInfoBoxContent() override { return FRightInfoBoxContent; }
    std::string OnGetBottomInfoBoxContent() override;
    void ReCalcInfoBoxRect(gfx::Point ptMouse) override;

    TGPMinute* Chart() const { return m_gpMinute; }
    const std::string& LeftInfoBoxContent() const { return FLeftInfoBoxContent; }
    void SetLeftInfoBoxContent(const std::string& v) { FLeftInfoBoxContent = v; }
    const std::string& RightInfoBoxContent() const { return FRightInfoBoxContent; }
    void SetRightInfoBoxContent(const std::string& v) { FRightInfoBoxContent = v; }

protected:
    // The variants' time-label font (GDI manager id) and top indent.
    int m_nTextFont = 7;
    int m_nTopIndent = kTopIndent;

private:
    gfx::Color Scheme(const char* AKey) const;

    std::string FLeftInfoBoxContent;
    std::string FRightInfoBoxContent;
    TGPMinute* m_gpMinute = nullptr;
};

}  // namespace quotes::charts
