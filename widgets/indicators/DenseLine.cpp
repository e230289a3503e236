#include "widgets/indicators/DenseLine.h"

#include "platform/gfx/LineRaster.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace widgets {

namespace {

// The rows of each column as they come, then all columns filled in one
// call. A line going rightwards visits the pixels of a column one after
// another, a row at a time, so they form one run: from where it enters the
// column to the farthest row it reaches there.
class TColumnRuns {
public:
    // Runs go from `done` on; there is room for one a column.
    explicit TColumnRuns(gfx::Canvas::ColumnRun* done) : m_next(done) {}
    TColumnRuns(const TColumnRuns&) = delete;
    TColumnRuns& operator=(const TColumnRuns&) = delete;

    // Rows [top, bottom) of column x (called for every step of every line:
    // kept in the caller's loop).
    [[gnu::always_inline]] void Add(int x, int top, int bottom) {
        if (x != m_run.x || m_run.top >= m_run.bottom) {
            Flush();
            m_run = {x, top, bottom};
            return;
        }
        m_run.top = std::min(m_run.top, top);
        m_run.bottom = std::max(m_run.bottom, bottom);
    }
    // Hands on the current column's run (call once after the last Add).
    [[gnu::always_inline]] void Flush() {
        if (m_run.top < m_run.bottom)
            *m_next++ = m_run;
        m_run = {};
    }
    gfx::Canvas::ColumnRun* End() const { return m_next; }

private:
    gfx::Canvas::ColumnRun* m_next;
    gfx::Canvas::ColumnRun m_run;  // the current column's, empty before the first
};

// Drawn as column runs: a solid one-pixel pen, the copy mix mode, points
// never going back leftwards, more points than columns.
bool Dense(const gfx::Canvas& dc, const gfx::Pen& pen, std::span<const gfx::Point> pts) {
    bool dense = pts.size() >= 2 && pen.style == gfx::PenStyle::Solid && pen.width <= 1 && dc.rop2() == gfx::Rop2::Copy;
    for (std::size_t i = 1; dense && i < pts.size(); ++i)
        dense = pts[i].x >= pts[i - 1].x;
    // Fewer points than columns: most segments are not vertical strokes, and
    // one polyline call is the cheaper.
    return dense && pts.size() > 2 * static_cast<std::size_t>(pts.back().x - pts.front().x + 1);
}

// The column runs of a dense line, appended to `out`.
void AddRuns(std::span<const gfx::Point> pts, std::vector<gfx::Canvas::ColumnRun>& out) {
    // A column's rows come one after another (x never goes back), so there
    // is at most a run a column: room for them all at once, written through
    // a pointer (a growth check a run cost as much as the rest of its step).
    if (pts.empty())
        return;
    const std::size_t had = out.size();
    out.resize(had + static_cast<std::size_t>(pts.back().x - pts.front().x + 1));
    // Each segment leaves out its end pixel, as the canvas's polyline does;
    // level and upright segments are row and column runs, the others go
    // pixel by pixel the canvas's way.
    TColumnRuns runs(out.data() + had);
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
        } else if (b.x - a.x == 1) {
            // A step to the next column, the commonest: the line raster
            // keeps the first half of the rows and the middle one in a's
            // column, the rest in b's (a step of one row: a's pixel alone).
            const int rows = std::abs(b.y - a.y), here = rows / 2 + 1;
            if (b.y > a.y) {
                runs.Add(a.x, a.y, a.y + here);
                if (rows > here)
                    runs.Add(b.x, a.y + here, b.y);
            } else {
                runs.Add(a.x, a.y - here + 1, a.y + 1);
                if (rows > here)
                    runs.Add(b.x, b.y + 1, a.y - here + 1);
            }
        } else {
            // The pixels of one column come one after another: handed on
            // as one run each.
            int x0 = a.x, top = a.y, bottom = a.y;
            gfx::forEachLinePixel(a, b, [&](int x, int y) {
                if (x == x0 && (y == bottom || y == top - 1)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                    return;
                }
                if (bottom > top)
                    runs.Add(x0, top, bottom);
                x0 = x;
                top = y;
                bottom = y + 1;
            });
            if (bottom > top)
                runs.Add(x0, top, bottom);
        }
    }
    runs.Flush();
    out.resize(static_cast<std::size_t>(runs.End() - out.data()));
}

}  // namespace

void DrawDensePolyline(gfx::Canvas& dc, std::span<const gfx::Point> pts) {
    if (!Dense(dc, dc.state().pen, pts)) {
        dc.polyline(pts);
        return;
    }
    std::vector<gfx::Canvas::ColumnRun> runs;
    AddRuns(pts, runs);
    dc.fillColumnRuns(runs, dc.state().pen.color);
}

void DrawDensePolylines(gfx::Canvas& dc, std::span<const TPenPolyline> lines) {
    const bool dense =
        std::all_of(lines.begin(), lines.end(), [&dc](const TPenPolyline& l) { return Dense(dc, l.pen, l.pts); });
    if (!dense) {
        for (const TPenPolyline& l : lines) {
            dc.setPen(l.pen);
            DrawDensePolyline(dc, l.pts);
        }
        return;
    }
    std::vector<std::vector<gfx::Canvas::ColumnRun>> runs(lines.size());
    std::vector<gfx::Canvas::ColumnRunSet> sets;
    sets.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        AddRuns(lines[i].pts, runs[i]);
        sets.push_back({runs[i], lines[i].pen.color});
    }
    if (!lines.empty())
        dc.setPen(lines.back().pen);
    dc.fillColumnRunSets(sets);
}

}  // namespace widgets
