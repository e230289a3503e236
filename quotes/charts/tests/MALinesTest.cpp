/*
 * Checks that a configured set or a custom list decides type, period and visibility of eight chart
 * lines, and that thinning a polyline per pixel column leaves its drawing unchanged. Calls within
 * a line test act on the same lines, so later expectations depend on earlier calls. The reducer
 * tests walk pseudo-randomly from fixed seeds, so a failure repeats exactly: one compares rendered
 * bitmaps, the other the points kept by the streaming and the whole-column forms.
 */
#include "quotes/charts/MALines.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "widgets/chart/ColumnReducer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quotes::charts {
namespace {

indicators::TMACfgParam AllVisibleSet() {
    indicators::TMACfgParam set;
    set.MAType = 1131;
    const int periods[8] = {5, 10, 20, 30, 60, 120, 250, 500};
    for (int i = 0; i < 8; ++i)
        set.Data[static_cast<std::size_t>(i)] = {periods[i], true};
    return set;
}

std::vector<bool> Visible(const TMALines& lines) {
    std::vector<bool> v;
    for (const TMALine& l : lines)
        v.push_back(l.Visible);
    return v;
}

TEST(MALines, LinesTakeTheSetsTypeAndPeriodsUpToTheMaximum) {
    TMALines lines;
    indicators::TMACfgParam set = AllVisibleSet();
    set.Data[1].Visible = false;
    ApplyMASet(lines, set, true, 3);
    EXPECT_EQ(Visible(lines), (std::vector<bool>{true, false, true, false, false, false, false, false}));
    EXPECT_EQ(lines[7].MAType, 1131u);
    EXPECT_EQ(lines[7].Period, 500);
    EXPECT_EQ(lines[1].Period, 10);

    ApplyMASet(lines, set, false, 8);
    EXPECT_EQ(Visible(lines), std::vector<bool>(8, false));

    // Showing changes only the lines the set switches on.
    lines[1].Visible = true;
    ShowMALines(lines, set, true, 3);
    EXPECT_EQ(Visible(lines), (std::vector<bool>{true, true, true, false, false, false, false, false}));
}

TEST(MALines, CustomListShowsItsEntriesOnly) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::uint32_t, std::int32_t>> lines;
    } cases[] = {
        {"1130,5;1130,10", {{1130, 5}, {1130, 10}}},
        {"1130,20", {{1130, 20}}},
        {"1131,5;bad;1132, 7", {{1131, 5}, {0, 0}, {1132, 7}}},
        {"1130;1,2,3", {{0, 0}, {0, 0}}},
        {"", {}},
        {"1,1;2,2;3,3;4,4;5,5;6,6;7,7;8,8;9,9", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TMALines lines;
        ApplyMASet(lines, AllVisibleSet(), true, 8);
        ApplyCustomizeMA(lines, ParseCustomizeMA(c.text));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].Visible, i < c.lines.size()) << i;
            if (i < c.lines.size()) {
                EXPECT_EQ(lines[i].MAType, c.lines[i].first);
                EXPECT_EQ(lines[i].Period, c.lines[i].second);
            }
        }
    }
}

TEST(MALines, MATypeAttributeMapping) {
    struct Case {
        int v;
        std::uint32_t type;
    } cases[] = {{0, 1130}, {3, 1133}, {4, 0}, {-1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MapMAType(c.v), c.type) << c.v;
}

// The reduced line against the whole one over walks of 1 to 40 points per
// column: the same pixels.
TEST(MALines, ColumnReducerDrawsTheSamePixelsAsTheWholeLine) {
    for (int perColumn : {1, 2, 3, 7, 40}) {
        std::vector<gfx::Point> all, kept;
        unsigned seed = 12345u + static_cast<unsigned>(perColumn);
        int y = 50;
        for (int i = 0; i < 60 * perColumn; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Each step is 0 to 8 less 4, and the clamp keeps the row inside the 100-row bitmap.
            y = std::clamp(y + static_cast<int>((seed >> 16) % 9) - 4, 2, 97);
            // Integer division groups the points: at 7 per column, points 0 to 6 share x 5 and the
            // last lands on x 64.
            all.push_back({5 + i / perColumn, y});
        }
        widgets::TColumnReducer r([&kept](gfx::Point p) { kept.push_back(p); });
        for (gfx::Point p : all)
            r.Add(p);
        r.Flush();
        // Four points per column is the ceiling, so 40 per column must shrink from 2400 points to
        // at most 240.
        EXPECT_LE(kept.size(), 4u * 60u) << perColumn;
        gfx::Bitmap a(80, 100, 0), b(80, 100, 0);
        {
            gfx::ImageCanvas ca(a), cb(b);
            ca.setPen(gfx::Pen::solid(0xFFFFFF));
            cb.setPen(gfx::Pen::solid(0xFFFFFF));
            ca.polyline(all);
            cb.polyline(kept);
        }
        int differ = 0;
        for (int yy = 0; yy < 100; ++yy)
            for (int x = 0; x < 80; ++x)
                differ += a.pixel(x, yy) != b.pixel(x, yy) ? 1 : 0;
        EXPECT_EQ(differ, 0) << perColumn;
    }
}

// A column's points reduced at once keep what the point-by-point reducer
// keeps: columns of 1 to 9 points, rising, falling, flat (ties) and turning.
TEST(MALines, ReduceColumnKeepsWhatTheReducerKeeps) {
    std::vector<gfx::Point> byPoint, byColumn;
    widgets::TColumnReducer r([&byPoint](gfx::Point p) { byPoint.push_back(p); });
    unsigned seed = 777u;
    int y = 50;
    for (int x = 0; x < 400; ++x) {
        seed = seed * 1103515245u + 12345u;
        const int count = 1 + static_cast<int>((seed >> 16) % 9);
        const int step = static_cast<int>((seed >> 8) % 5) - 2;  // -2 .. 2, flat included
        std::vector<int> rows;
        for (int j = 0; j < count; ++j) {
            seed = seed * 1103515245u + 12345u;
            // Every third column repeats one step and so runs one way or stays flat; the others
            // draw a new step of -2 to 2 per point and can turn.
            y = std::clamp(y + (x % 3 == 0 ? step : static_cast<int>((seed >> 16) % 5) - 2), 0, 99);
            rows.push_back(y);
            r.Add({x, y});
        }
        widgets::ReduceColumn(x, rows.data(), count, [&byColumn](gfx::Point p) { byColumn.push_back(p); });
    }
    // No later x follows the last column, so the streaming reducer is flushed before the
    // comparison.
    r.Flush();
    EXPECT_EQ(byColumn, byPoint);
}

}  // namespace
}  // namespace quotes::charts
