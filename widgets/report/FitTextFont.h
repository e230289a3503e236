#pragma once

// The column widths of the grids were chosen for the face their font numbers
// name; where the face standing in for it here is wider, a text that would
// not fit its cell is drawn condensed rather than cut or run into the next
// cell. While it lives, the canvas holds a narrower copy of its font when
// `text` is wider than `width`.

#include "platform/gfx/Canvas.h"

#include <optional>
#include <string_view>

namespace widgets {

class TFitTextFont {
public:
    TFitTextFont(gfx::Canvas& dc, std::string_view text, int width);
    ~TFitTextFont();
    TFitTextFont(const TFitTextFont&) = delete;
    TFitTextFont& operator=(const TFitTextFont&) = delete;

private:
    gfx::Canvas& m_dc;
    std::optional<gfx::Font> m_old;
};

}  // namespace widgets
