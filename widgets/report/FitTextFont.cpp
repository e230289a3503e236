#include "widgets/report/FitTextFont.h"

#include <algorithm>

namespace widgets {

TFitTextFont::TFitTextFont(gfx::Canvas& dc, std::string_view text, int width) : m_dc(dc) {
    int extent = dc.textExtent(text).cx;
    if (width <= 0 || extent <= width)
        return;
    const int average = dc.textMetrics().aveCharWidth;
    if (average <= 1)
        return;
    m_old = dc.font();
    gfx::Font narrow = *m_old;
    // The average width scaled by the overshoot, then a pixel less at a time
    // while hinting still leaves the text too wide.
    narrow.width = std::max(1, average * width / extent);
    for (int step = 0; step < 4; ++step) {
        dc.setFont(narrow);
        extent = dc.textExtent(text).cx;
        if (extent <= width || narrow.width <= 1)
            break;
        --narrow.width;
    }
}

TFitTextFont::~TFitTextFont() {
    if (m_old)
        m_dc.setFont(*m_old);
}

}  // namespace widgets
