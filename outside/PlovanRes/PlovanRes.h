#pragma once

// Stand-in for the outside resource library: the "IDB_..." pictures of the
// quote widgets, by resource name, as strips of same-sized images, and the
// cut of a strip into an image list with the mask colour transparent. The
// pictures are our own PNG files (drawn once by make_pictures.py), shipped
// in the program's folder under PlovanRes/ and read from there by full path.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageList.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace plovanres {

// The mask colour of most strips (0x00BBGGRR).
inline constexpr gfx::Color kMaskColor = 0xFF00FF;

// The folder the pictures are read from: the program's folder's PlovanRes/.
std::filesystem::path PictureDir();

// The picture of a resource name (the file's name without ".png", letter
// case ignored). The pixels of a strip with alpha that are more transparent
// than opaque become colour 0, the mask of the 32-bit lists. A name that is
// no plain resource name, or a missing or unreadable file, gives a null
// bitmap and, when `error` is given, the reason.
gfx::Bitmap LoadResourceBitmap(std::string_view name, std::string* error = nullptr);

// Slices a strip into images of w x h (the k-th slice is image k) with
// `mask` transparent; a strip whose width is no multiple of w gives its
// whole slices only.
gfx::ImageList ImageListFromStrip(const gfx::Bitmap& strip, int w, int h, gfx::Color mask = kMaskColor);

}  // namespace plovanres
