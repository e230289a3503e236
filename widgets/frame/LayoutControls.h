#pragma once

// The layout routine of the frame and the containers: places a list of
// objects in a rectangle by their Align. Top and bottom bands first (full
// width), then left and right bands, then the client-aligned objects share
// the rest by their InitWidth or InitHeight weights. Main thread only: it
// checks each object's thread (platform::ThreadAffinity).

#include "platform/gfx/Geometry.h"

#include <vector>

namespace widgets {

class TGraphicsObject;

void LayoutControls(gfx::Rect R, const std::vector<TGraphicsObject*>& list, bool bFireSizeChange);
// The client-aligned objects (visible, not floating) share R.
void LayoutClientControls(gfx::Rect R, const std::vector<TGraphicsObject*>& list);

}  // namespace widgets
