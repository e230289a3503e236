#pragma once

// Stand-in for the outside resource library: the "IDB_..." pictures of the
// quote widgets, by resource name, as strips of same-sized images on the
// mask colour (magenta), and the cut of a strip into an image list with the
// mask transparent. The pictures are our own, drawn here at the sizes the
// callers fix.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageList.h"

#include <string_view>

namespace plovanres {

// The mask colour of the strips (0x00BBGGRR).
inline constexpr gfx::Color kMaskColor = 0xFF00FF;

// The picture of a resource name; a null bitmap for a name the library
// does not hold.
gfx::Bitmap LoadResourceBitmap(std::string_view name);

// Slices a strip into images of w x h (the k-th slice is image k) with
// `mask` transparent; a strip whose width is no multiple of w gives its
// whole slices only.
gfx::ImageList ImageListFromStrip(const gfx::Bitmap& strip, int w, int h, gfx::Color mask = kMaskColor);

}  // namespace plovanres
