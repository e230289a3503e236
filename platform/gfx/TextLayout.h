#pragma once

// The line layout of DrawText, shared by every back end so that they place
// text alike: lines, word breaks, tab expansion, end ellipsis, alignment.

#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gfx {

struct TextRun {
    int x = 0;
    int y = 0;
    std::string text;
    // Mnemonic underlines ("&x" without DT_NOPREFIX): x ranges [first, second).
    std::vector<std::pair<int, int>> underlines;
};

struct TextLayout {
    std::vector<TextRun> runs;
    Rect extent;     // the calc-rect answer: left/top of the rect, widest line, all lines
    int result = 0;  // DrawText's answer
};

// `measure` answers the advance width of a text in the current font.
// Without DT_NOPREFIX, "&x" draws x underlined and "&&" draws "&".
TextLayout layoutText(std::string_view utf8, const Rect& r, std::uint32_t flags,
                      const std::function<int(std::string_view)>& measure, int lineHeight, int aveCharWidth);

// Byte length of the longest prefix of `utf8` that ends on a character boundary
// and is at most `maxBytes` long.
std::size_t utf8PrefixLength(std::string_view utf8, std::size_t maxBytes);

}  // namespace gfx
