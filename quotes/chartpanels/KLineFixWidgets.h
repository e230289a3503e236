#pragma once

// The K-line chart and indicator pane for composite layouts: their own
// mouse handling stays off unless the layout allows it, so the container
// around them keeps the clicks. Main thread only; the graphics object base
// checks it (platform::ThreadAffinity).

#include "quotes/chartpanels/ChartPanelRules.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineIndex.h"

#include <cstdint>
#include <vector>

namespace quotes::chartpanels {

class TGPKLineFix : public quotes::charts::TGPKLine {
public:
    std::string_view ClassName() const override { return "TGPKLineFix"; }
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // Always passed on: a double click opens the full K-line page.
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // A chart collapsed to one pixel shows as a border-coloured line.
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    // The cycle cannot be switched from the embedded chart.
    void SwitchCycleType() override {}
    // The fields a grid cell's chart asks for, by item id.
    void SetDataIDs(std::vector<std::int32_t> ids) { m_DataList = std::move(ids); }

    FixMouseFlags Flags;
    bool IsLButtonDown() const { return Flags.IsLButtonDown; }
    void SetIsLButtonDown(bool v) { Flags.IsLButtonDown = v; }
    bool IsRButtonDown() const { return Flags.IsRButtonDown; }
    void SetIsRButtonDown(bool v) { Flags.IsRButtonDown = v; }
};

class TGPKLineIndexFix : public quotes::charts::TGPKLineIndex {
public:
    std::string_view ClassName() const override { return "TGPKLineIndexFix"; }
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;

    FixMouseFlags Flags;
    bool IsLButtonDown() const { return Flags.IsLButtonDown; }
    void SetIsLButtonDown(bool v) { Flags.IsLButtonDown = v; }
    bool IsRButtonDown() const { return Flags.IsRButtonDown; }
    void SetIsRButtonDown(bool v) { Flags.IsRButtonDown = v; }
    bool IsLButtonDbClk() const { return Flags.IsLButtonDbClk; }
    void SetIsLButtonDbClk(bool v) { Flags.IsLButtonDbClk = v; }
};

}  // namespace quotes::chartpanels
