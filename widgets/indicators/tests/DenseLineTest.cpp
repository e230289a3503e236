// Dense lines: the pixels of the canvas's own polyline, drawn column by column.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "widgets/indicators/DenseLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace widgets::test {
namespace {

TEST(DenseLine, LeavesThePixelsOfThePolyline) {
    // Lines going rightwards with many points a column: upright strokes,
    // steep and shallow steps, level stretches, gaps of a few columns and
    // repeated points, passing out of the bitmap at the top and bottom and
    // through a clip of two pieces under a viewport origin.
    struct Case {
        int maxStep;  // columns between points: mostly 0, else 1 .. maxStep
        int maxRise;  // rows between points: -maxRise .. maxRise
    } cases[] = {{1, 40}, {2, 12}, {2, 3}, {4, 90}, {1, 1}};
    std::uint32_t seed = 3;
    auto next = [&](int m) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(m));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxRise);
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<gfx::Point> pts{{-4, next(90)}};
            while (pts.back().x < 70)
                pts.push_back({pts.back().x + (next(8) == 0 ? 1 + next(c.maxStep) : 0),
                               std::clamp(pts.back().y + next(2 * c.maxRise + 1) - c.maxRise, -8, 88)});
            gfx::Bitmap dense(64, 80, 0xFFFFFF), plain(64, 80, 0xFFFFFF);
            for (gfx::Bitmap* b : {&dense, &plain}) {
                gfx::ImageCanvas dc(*b);
                dc.setViewportOrg({-2, 3});
                dc.intersectClipRect({0, 0, 60, 77});
                dc.excludeClipRect({20, 30, 40, 50});
                dc.setPen(gfx::Pen::solid(0x2080F0));
                if (b == &dense)
                    DrawDensePolyline(dc, pts);
                else
                    dc.polyline(pts);
            }
            int differ = 0, inked = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 64; ++x) {
                    differ += dense.pixel(x, y) != plain.pixel(x, y);
                    inked += plain.pixel(x, y) != 0xFFFFFF;
                }
            EXPECT_EQ(differ, 0) << "trial " << trial;
            EXPECT_GT(inked, 30);
        }
    }
}

}  // namespace
}  // namespace widgets::test
