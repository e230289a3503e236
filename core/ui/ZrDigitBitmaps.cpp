/*
 * Draws a number's decimal text character by character in random colours; one variant also varies
 * size and spacing and lays strokes over the digits. The Get functions make a white bitmap and
 * draw on it through an ImageCanvas, while the Draw functions take whatever canvas they are given.
 * Chance enters only through the random source passed in, so changing the order of the calls to it
 * changes the picture a fixed sequence gives.
 */
#include "core/ui/ZrDigitBitmaps.h"

#include "core/contracts/ZrExceptions.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageCanvas.h"

#include <random>
#include <string>

namespace core {

namespace {

// The font names are the ones the pictures were always drawn with: names
// of character sets, so the system's closest face draws them.
constexpr const char* kStrokedFace = "GREEK_CHARSET";
constexpr const char* kPlainFace = "DEFAULT_CHARSET";
constexpr gfx::Color kDigitBlue = 0xFF0000;    // plus 0..99: red 0..99
// The low byte 0xA6 is 166, so adding 90 or more passes 255 and raises the next byte by one.
constexpr gfx::Color kStrokeColor = 0xF0CAA6;  // plus 0..99, may carry into green
constexpr int kStrokes = 201;

gfx::Font fontOf(const char* face, int points) {
    gfx::Font f;
    f.face = face;
    f.height = gfx::Font::heightFromPoints(points);
    return f;
}

}  // namespace

int ZrRandom(int range) {
    // The distribution below needs an upper bound of at least 0, which range - 1 gives only from 1
    // on.
    if (range <= 0)
        return 0;
    thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, range - 1)(engine);
}

void DrawBitMapByDigit(gfx::Canvas& c, std::int32_t number, const TZrRandom& random) {
    int x = 5, y = 5;
    // A negative number brings its minus sign along, drawn like a digit.
    for (char digit : std::to_string(number)) {
        const std::string_view text(&digit, 1);
        c.setTextColor(kDigitBlue + gfx::Color(random(100)));
        c.setFont(fontOf(kStrokedFace, 14 + random(5)));
        c.textOut(x, y, text);
        // Measured while the digit's own font is still set, since the size changes from digit to
        // digit. The first digit stands at y = 5, later ones at 0 to 9.
        x += c.textExtent(text).cx + random(20);
        y = random(10);
    }
    for (int i = 0; i < kStrokes; ++i) {
        const int sx = random(100);
        const int sy = random(50);
        c.setPen(gfx::Pen::solid(kStrokeColor + gfx::Color(random(100))));
        c.moveTo({sx, sy});
        // A stroke runs at most 9 pixels left and up, so its end can have coordinates down to -9.
        const int ex = sx - random(10);
        const int ey = sy - random(10);
        c.lineTo({ex, ey});
    }
}

void DrawBitMapByDigitPlain(gfx::Canvas& c, std::int32_t number, const TZrRandom& random) {
    c.setFont(fontOf(kPlainFace, 12));
    int x = 5, y = 5;
    for (char digit : std::to_string(number)) {
        const std::string_view text(&digit, 1);
        c.setTextColor(gfx::rgb(std::uint8_t(random(100)), 0, 0));
        c.textOut(x, y, text);
        x += c.textExtent(text).cx;
        y = random(8);
    }
}

std::unique_ptr<gfx::Bitmap> GetBitMapByDigit(std::int32_t number, const TZrRandom& random) {
    auto bitmap = std::make_unique<gfx::Bitmap>(100, 40, 0xFFFFFF);
    gfx::ImageCanvas c(*bitmap);
    DrawBitMapByDigit(c, number, random);
    return bitmap;
}

std::unique_ptr<gfx::Bitmap> GetBitMapByDigitWithWidthAndHight(std::int32_t number, int width, int hight,
                                                               const TZrRandom& random) {
    // Tested before the empty case, so 5000 by 0 throws instead of giving an empty bitmap.
    if (width > kMaxDigitBitmapSide || hight > kMaxDigitBitmapSide)
        throw Exception("digit picture of " + std::to_string(width) + " x " + std::to_string(hight) +
                        " pixels is too large");
    if (width <= 0 || hight <= 0)
        return std::make_unique<gfx::Bitmap>();
    auto bitmap = std::make_unique<gfx::Bitmap>(width, hight, 0xFFFFFF);
    gfx::ImageCanvas c(*bitmap);
    DrawBitMapByDigitPlain(c, number, random);
    return bitmap;
}

}  // namespace core
