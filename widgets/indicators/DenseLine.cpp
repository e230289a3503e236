#include "widgets/indicators/DenseLine.h"

#include "platform/gfx/LineRaster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace widgets {

namespace {

// The rows of one column as they come, then merged and filled.
class TColumnRuns {
public:
    TColumnRuns(gfx::Canvas& dc, gfx::Color ink) : m_dc(dc), m_ink(ink) {}
    ~TColumnRuns() { Flush(); }
    TColumnRuns(const TColumnRuns&) = delete;
    TColumnRuns& operator=(const TColumnRuns&) = delete;

    // Rows [top, bottom) of column x.
    void Add(int x, int top, int bottom) {
        if (x != m_x) {
            Flush();
            m_x = x;
        }
        // A line runs on from where it was, so most rows extend the last run.
        if (!m_runs.empty() && top <= m_runs.back().second && bottom >= m_runs.back().first) {
            m_runs.back().first = std::min(m_runs.back().first, top);
            m_runs.back().second = std::max(m_runs.back().second, bottom);
            return;
        }
        m_runs.emplace_back(top, bottom);
    }

private:
    void Flush() {
        if (m_runs.empty())
            return;
        std::sort(m_runs.begin(), m_runs.end());
        std::pair<int, int> cur = m_runs.front();
        for (std::size_t i = 1; i < m_runs.size(); ++i) {
            if (m_runs[i].first <= cur.second) {
                cur.second = std::max(cur.second, m_runs[i].second);
                continue;
            }
            Fill(cur);
            cur = m_runs[i];
        }
        Fill(cur);
        m_runs.clear();
    }
    void Fill(std::pair<int, int> rows) { FillColumnRun(m_dc, m_x, rows.first, rows.second, m_ink); }

    gfx::Canvas& m_dc;
    gfx::Color m_ink;
    int m_x = 0;
    std::vector<std::pair<int, int>> m_runs;
};

}  // namespace

void FillColumnRun(gfx::Canvas& dc, int x, int top, int bottom, gfx::Color ink) {
    constexpr int kLongestByPixel = 32;
    if (bottom - top > kLongestByPixel) {
        dc.fillSolid({x, top, x + 1, bottom}, ink);
        return;
    }
    dc.setPixelColumn({x, top}, bottom - top, ink);
}

void DrawDensePolyline(gfx::Canvas& dc, std::span<const gfx::Point> pts) {
    const gfx::Pen& pen = dc.state().pen;
    bool dense = pts.size() >= 2 && pen.style == gfx::PenStyle::Solid && pen.width <= 1 && dc.rop2() == gfx::Rop2::Copy;
    for (std::size_t i = 1; dense && i < pts.size(); ++i)
        dense = pts[i].x >= pts[i - 1].x;
    // Fewer points than columns: most segments are not vertical strokes, and
    // one polyline call is the cheaper.
    if (dense)
        dense = pts.size() > 2 * static_cast<std::size_t>(pts.back().x - pts.front().x + 1);
    if (!dense) {
        dc.polyline(pts);
        return;
    }
    // Each segment leaves out its end pixel, as the canvas's polyline does;
    // level and upright segments are row and column runs, the others go
    // pixel by pixel the canvas's way.
    TColumnRuns runs(dc, pen.color);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const gfx::Point a = pts[i], b = pts[i + 1];
        if (a == b)
            continue;
        if (a.x == b.x) {
            const int y0 = a.y < b.y ? a.y : b.y + 1;
            runs.Add(a.x, y0, y0 + std::abs(b.y - a.y));
        } else if (a.y == b.y) {
            for (int x = a.x; x < b.x; ++x)
                runs.Add(x, a.y, a.y + 1);
        } else {
            gfx::forEachLinePixel(a, b, [&](int x, int y) { runs.Add(x, y, y + 1); });
        }
    }
}

}  // namespace widgets
