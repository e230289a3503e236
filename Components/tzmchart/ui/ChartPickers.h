#pragma once

// The standard pickers of the chart's edit dialogs: font, colour and picture
// file, each a modal system dialog that leaves the value alone when cancelled.

#include "Components/tzmchart/uZrChartTypes.h"

#include <string>

class QWidget;

namespace tzmchart {

// On OK the chosen face, size and weight are copied into `font`; its colour
// and character set stay. Returns `font`.
TFont& PickFont(TFont& font, QWidget* parent = nullptr);
// The chosen colour, or `colour` when cancelled.
gfx::Color PickColor(gfx::Color colour, QWidget* parent = nullptr);
// The chosen bitmap or JPEG path when that file exists, else empty.
std::string PickPictureFile(QWidget* parent = nullptr);

}  // namespace tzmchart
