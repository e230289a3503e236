#pragma once

// The pictures of the bond-quote grids: the bond screens' list (the memo
// mark first, the padlock of a value the rights hide at 6) with the mark
// of a grouped grid's child row at kBQChildRowImage. Any thread once made.

#include "platform/gfx/ImageList.h"

namespace bond::quotes::ui {

inline constexpr int kBQChildRowImage = 4;
const gfx::ImageList& BQGridImages();

}  // namespace bond::quotes::ui
