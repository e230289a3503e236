#pragma once

// The number pictures of the general functions: a small picture of a
// number's decimal digits, each digit in its own colour, size and height
// (GetBitMapByDigit, with strokes over it) or on a plain row
// (GetBitMapByDigitWithWidthAndHight). Drawn through gfx::Canvas into a new
// bitmap that the caller owns. Needs a QGuiApplication (fonts); GUI thread.

#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace gfx {
class Canvas;
}

namespace core {

// A whole number from 0 to range - 1.
using TZrRandom = std::function<int(int range)>;
// The default source: a generator per thread, seeded from the system.
int ZrRandom(int range);

// A 100 x 40 picture.
std::unique_ptr<gfx::Bitmap> GetBitMapByDigit(std::int32_t number, const TZrRandom& random = ZrRandom);
// A width x hight picture; empty when either is 0 or less. Raises Exception
// for a side beyond kMaxDigitBitmapSide.
std::unique_ptr<gfx::Bitmap> GetBitMapByDigitWithWidthAndHight(std::int32_t number, int width, int hight,
                                                               const TZrRandom& random = ZrRandom);
inline constexpr int kMaxDigitBitmapSide = 4096;

// The drawing steps of the two pictures on any canvas.
void DrawBitMapByDigit(gfx::Canvas& c, std::int32_t number, const TZrRandom& random);
void DrawBitMapByDigitPlain(gfx::Canvas& c, std::int32_t number, const TZrRandom& random);

}  // namespace core
