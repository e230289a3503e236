/*
 * Builds two sets of 16 × 16 pictures in memory, so no image resources are loaded. The markers are
 * decoded from character rows by Picture, and the frame icons are computed as coloured blocks by a
 * loop. Both constructors fill their list in a fixed order, and callers find a picture by that
 * position.
 */
#include "reportcentre/grid/URCImages.h"

#include <initializer_list>
#include <string_view>

namespace reportcentre {

namespace {

// Serves both as the background of a new bitmap and as the colour given to the image lists, so the
// two must stay the same for the background to be transparent.
constexpr gfx::Color kClear = 0xFFFFFF;

// A 16 × 16 picture from rows of characters: '#' dark, '+' mid, '.' clear.
gfx::Bitmap Picture(std::initializer_list<std::string_view> ARows, gfx::Color ADark = 0x404040) {
    // Starting from a cleared bitmap lets a picture give fewer than 16 rows; the rest stays clear.
    // Columns are bounded in the loop but rows are not, so a picture must not have more than 16.
    gfx::Bitmap b(16, 16, kClear);
    int y = 0;
    for (std::string_view row : ARows) {
        for (int x = 0; x < 16 && x < static_cast<int>(row.size()); ++x) {
            if (row[x] == '#')
                b.setPixel(x, y, ADark);
            else if (row[x] == '+')
                b.setPixel(x, y, 0xA0A0A0);
        }
        ++y;
    }
    return b;
}

}  // namespace

TZrComponentDM::TZrComponentDM() : FList(16, 16, kClear) {
    // The order of the add calls must follow TURCGridImage: memo, link, ascending, descending,
    // filter.
    FList.add(
        Picture({"................", "...##########...", "...#........#...", "...#.######.#...", "...#........#...",
                 "...#.######.#...", "...#........#...", "...#.####...#...", "...#........#...", "...##########..."}));
    FList.add(Picture({"................", "................", "....####..####..", "...#.........#..",
                       "...#..#####..#..", "...#.........#..", "....####..####.."},
                      0xFF0000));
    FList.add(Picture({"................", "................", "................", "................",
                       ".......#........", "......###.......", ".....#####......", "....#######....."}));
    FList.add(Picture({"................", "................", "................", "................",
                       "....#######.....", ".....#####......", "......###.......", ".......#........"}));
    FList.add(
        Picture({"................", ".###########....", "..#########.....", "...#######......", "....#####.......",
                 ".....###........", ".....###........", ".....###........", ".....##........."}));
}

const TZrComponentDM& TZrComponentDM::Instance() {
    // A function-local static is built once, even when several threads make the first call
    // together.
    static const TZrComponentDM list;
    return list;
}

TZrURCImageDM::TZrURCImageDM() : FList(16, 16, kClear) {
    // Folder, open folder, report, favourite, add, delete, up, down, refresh,
    // export, help: plain marks of their own.
    const gfx::Color colours[11] = {0x00A0E0, 0x00C0F0, 0x808080, 0x00C0FF, 0x008000, 0x0000C0,
                                    0x804000, 0x804000, 0x008080, 0x006000, 0xC04000};
    for (int i = 0; i < 11; ++i) {
        gfx::Bitmap b(16, 16, kClear);
        // The block's edges shift with the index so that neighbours differ: icon 0 covers x 2 to
        // 13 and y 3 to 12, icon 5 covers x 3 to 12 and y 5 to 12. Dark pixels fall where x + y
        // divides by 5.
        for (int y = 3 + i % 3; y < 13; ++y)
            for (int x = 2 + i % 4; x < 14 - i % 2; ++x)
                b.setPixel(x, y, (x + y) % 5 == 0 ? 0x404040 : colours[i]);
        FList.add(b);
    }
}

const TZrURCImageDM& TZrURCImageDM::CreateURCImageDM() {
    static const TZrURCImageDM list;
    return list;
}

}  // namespace reportcentre
