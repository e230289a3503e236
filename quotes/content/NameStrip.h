#pragma once

// The steps of the security name and price strip: the signs, the name
// split, the decimal-point alignment and the exchange markers' hints.

#include "platform/gfx/Objects.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quotes::content {

// "+" in front of a formatted value above 0.
std::string SignedText(const std::string& formatted, double value);
// A long name over two lines: the first half of its characters (half the
// length rounded, halves to even) and the rest.
std::pair<std::string, std::string> SplitName(const std::string& name);

// How far each of the change and percentage texts moves left so that their
// decimal points line up; `intWidth`/`fracWidth` are the measured widths
// of each text's part up to and including the point and after it. Both
// shifts are 0 unless both texts hold a point.
struct DecimalShift {
    bool aligned = false;
    int change = 0, percent = 0;
};
DecimalShift AlignDecimals(bool changeHasPoint, bool percentHasPoint, int changeInt, int changeFrac, int percentInt,
                           int percentFrac, bool isReturn);

// "NAME=VALUE" lines of a hint file, both upper-cased, in file order;
// children lacking either attribute are skipped.
std::vector<std::pair<std::string, std::string>> LoadHints(const std::filesystem::path& file);

// The hint of a marker text ("." marks no marker) and its height.
struct MarkerHint {
    std::string text;
    int height = 0;
};
MarkerHint GetHintText(const std::string& markers, const std::string& stockType,
                       const std::vector<std::pair<std::string, std::string>>& hints, int rowHintHeight = 80);

}  // namespace quotes::content

namespace gfx {
class Canvas;
}

namespace quotes::content {

// What the strip shows, already formatted, and the colours chosen for it.
struct StripTexts {
    std::string price, change, percent, name, code, markers;
};
struct StripColors {
    gfx::Color price = 0, change = 0, percent = 0, name = 0, code = 0, marker = 0;
};
// Where the strip put things.
struct StripLayout {
    gfx::Rect price, change, percent, code, name, markers;  // markers empty when none
    int paintType = 1;                                      // 1 name font, 2 long-name font, 3 two lines
    bool deltaByDoc = false;
};
// The strip's fonts (LOGFONT heights).
gfx::Font StripFont(int height, bool bold);
// Paints the strip in R: one row, or two with `isReturn`.
StripLayout PaintStrip(gfx::Canvas& dc, const gfx::Rect& R, bool isReturn, const StripTexts& t, const StripColors& c);

// Whether a marker text shows anything.
inline bool HasMarkers(const std::string& markers) { return !markers.empty() && markers != "...."; }

}  // namespace quotes::content
