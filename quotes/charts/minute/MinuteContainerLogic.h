#pragma once

// The intraday chart container's pure steps: sharing the client area among
// the chart and its indicator panes by their initial sizes, and the places
// of the cross-hair's three info boxes. Pure steps: they keep no state, so
// they are safe on any thread.

#include "platform/gfx/Geometry.h"

#include <span>
#include <vector>

namespace quotes::charts {

// A child aligned to the client area.
struct TMinuteClientChild {
    bool Visible = true;  // visible and not floating
    int InitWidth = 0;
    int InitHeight = 0;
    // Set by the layout.
    gfx::Rect Rect;
    bool Placed = false;
};

// The children share the client rectangle: one visible child takes it all;
// otherwise side by side by their initial widths (all heights 0) or stacked
// by their initial heights (all widths 0), the last visible child taking
// the rest; children with both kinds of size set, or neither, are not
// placed. Placed children's initial sizes become their new sizes.
void LayOutMinuteMainClient(const gfx::Rect& AClient, std::span<TMinuteClientChild> AChildren);

struct TMinuteInfoBoxes {
    gfx::Rect Left;
    gfx::Rect Right;
    gfx::Rect Bottom;
};

// The boxes' sizes: the side boxes span the mouse row's y - SideRise to
// y + 1.
struct TInfoBoxMetrics {
    int LeftWidth = 56;
    int RightWidth = 56;
    int SideRise = 18;
    int BottomWidth = 104;
    int BottomHeight = 18;
};

// ATrack: the track rectangle; AChartRect: the chart's rectangle, whose last
// BottomHeight rows hold the bottom box when the chart shows its time labels.
TMinuteInfoBoxes ReCalcInfoBoxRect(const gfx::Rect& ATrack, gfx::Point AMouse, bool AShowGraduation,
                                   const gfx::Rect& AChartRect, const TInfoBoxMetrics& AMetrics = {});

}  // namespace quotes::charts
