#pragma once

// Window icons on a gfx::Canvas (target gfx_qt): a Qt icon scaled to a
// square image list whose transparent pixels take a key colour.

#include "platform/gfx/ImageList.h"

class QIcon;

namespace gfx {

// One image of `size` x `size` pixels from the icon; pixels at least half
// transparent become `key`. An empty list when the icon is null.
ImageList iconImageList(const QIcon& icon, int size, Color key = rgb(255, 0, 255));

}  // namespace gfx
