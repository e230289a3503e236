#pragma once

// Edge snapping of pad windows: a moved window's edges catch the edges of
// the other component windows and of the monitors' work areas within 7
// pixels, keeping its size; a sized window's edges within 1 to 7 pixels of
// a target edge move onto it. Targets are tested in order, each against the
// rectangle the earlier ones left. Pure.

#include "platform/gfx/Geometry.h"

#include <span>

namespace pad::ui {

inline constexpr int kSnapDistance = 7;

// True when any target caught the rectangle.
bool SnapMoving(gfx::Rect& r, std::span<const gfx::Rect> targets);
bool SnapSizing(gfx::Rect& r, std::span<const gfx::Rect> targets);

}  // namespace pad::ui
