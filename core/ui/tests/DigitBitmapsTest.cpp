#include "core/ui/ZrDigitBitmaps.h"

#include "core/contracts/ZrExceptions.h"
#include "platform/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace core {
namespace {

// A random source that answers from a script (0 once it runs out) and keeps
// the ranges it was asked for.
struct ScriptedRandom {
    std::deque<int> answers;
    std::vector<int> ranges;
    TZrRandom source() {
        return [this](int range) {
            ranges.push_back(range);
            if (answers.empty())
                return 0;
            const int v = answers.front();
            answers.pop_front();
            return v;
        };
    }
};

TEST(DigitBitmaps, StrokedPictureFollowsItsRandomDraws) {
    // Per digit: colour (100), size (5), gap (20), next y (10); then per
    // stroke: x (100), y (50), colour (100), left (10), up (10).
    ScriptedRandom r;
    r.answers = {7, 4, 3, 9, 99, 0, 19, 2, /* first stroke */ 60, 30, 99, 9, 4};
    gfx::RecordingCanvas c(100, 40);
    DrawBitMapByDigit(c, 42, r.source());

    std::vector<int> want = {100, 5, 20, 10, 100, 5, 20, 10};
    for (int i = 0; i < 201; ++i)
        want.insert(want.end(), {100, 50, 100, 10, 10});
    EXPECT_EQ(r.ranges, want);

    const auto texts = c.opsOf(gfx::OpKind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "4");
    EXPECT_EQ(texts[0].points[0], (gfx::Point{5, 5}));
    EXPECT_EQ(texts[0].state.textColor, 0xFF0007u);  // full blue, red 7
    EXPECT_EQ(texts[0].state.font.height, -24);      // 18 points
    EXPECT_EQ(texts[0].state.font.face, "GREEK_CHARSET");
    // The recording canvas measures an ASCII character as half the pixel
    // height: 12, plus the gap of 3; y is the draw of 9.
    EXPECT_EQ(texts[1].text, "2");
    EXPECT_EQ(texts[1].points[0], (gfx::Point{5 + 12 + 3, 9}));
    EXPECT_EQ(texts[1].state.textColor, 0xFF0063u);
    EXPECT_EQ(texts[1].state.font.height, -19);  // 14 points

    const auto strokes = c.opsOf(gfx::OpKind::Polyline);
    ASSERT_EQ(strokes.size(), 201u);
    EXPECT_EQ(strokes[0].points, (std::vector<gfx::Point>{{60, 30}, {51, 26}}));
    EXPECT_EQ(strokes[0].state.pen.color, 0xF0CB09u);  // 0xF0CAA6 + 99 carries into green
    EXPECT_EQ(strokes[1].state.pen.color, 0xF0CAA6u);
}

TEST(DigitBitmaps, PlainPictureHasDarkRedDigitsOnARow) {
    ScriptedRandom r;
    r.answers = {50, 7, 99, 3, 0, 6};
    gfx::RecordingCanvas c(80, 30);
    DrawBitMapByDigitPlain(c, -90, r.source());
    EXPECT_EQ(r.ranges, (std::vector<int>{100, 8, 100, 8, 100, 8}));
    const auto texts = c.opsOf(gfx::OpKind::TextOut);
    ASSERT_EQ(texts.size(), 3u);
    // 12 points = 16 pixels, 8 wide each in the recording canvas's model.
    const std::vector<gfx::Point> at = {{5, 5}, {13, 7}, {21, 3}};
    const std::vector<gfx::Color> colour = {50, 99, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i].text, std::string(1, "-90"[i]));
        EXPECT_EQ(texts[i].points[0], at[i]);
        EXPECT_EQ(texts[i].state.textColor, colour[i]);
        EXPECT_EQ(texts[i].state.font.height, -16);
        EXPECT_EQ(texts[i].state.font.face, "DEFAULT_CHARSET");
    }
    EXPECT_TRUE(c.opsOf(gfx::OpKind::Polyline).empty());
}

// Whether any pixel of `r` has exactly colour `c` (antialiasing is off).
bool hasPixel(const gfx::Bitmap& b, const gfx::Rect& r, gfx::Color c) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (b.pixel(x, y) == c)
                return true;
    return false;
}

TEST(DigitBitmaps, BitmapsOnPixels) {
    ScriptedRandom r;
    // One digit: red 10, 14 points, then one long-enough stroke from
    // (90, 35) nine left and nine up, red part 1; the other strokes have
    // length 0 and leave no pixel.
    r.answers = {10, 0, 0, 0, 90, 35, 1, 9, 9};
    const std::unique_ptr<gfx::Bitmap> b = GetBitMapByDigit(8, r.source());
    ASSERT_EQ(b->width(), 100);
    ASSERT_EQ(b->height(), 40);
    EXPECT_TRUE(hasPixel(*b, {5, 5, 25, 30}, 0xFF000A));
    EXPECT_EQ(b->pixel(90, 35), 0xF0CAA7u);
    EXPECT_EQ(b->pixel(86, 31), 0xF0CAA7u);
    EXPECT_EQ(b->pixel(81, 26), 0xFFFFFFu);  // a line leaves out its last pixel
    EXPECT_EQ(b->pixel(60, 5), 0xFFFFFFu);

    ScriptedRandom p;
    p.answers = {80};
    const std::unique_ptr<gfx::Bitmap> plain = GetBitMapByDigitWithWidthAndHight(3, 30, 20, p.source());
    ASSERT_EQ(plain->width(), 30);
    ASSERT_EQ(plain->height(), 20);
    EXPECT_TRUE(hasPixel(*plain, plain->rect(), 0x000050));

    EXPECT_TRUE(GetBitMapByDigitWithWidthAndHight(3, 0, 20)->isNull());
    EXPECT_TRUE(GetBitMapByDigitWithWidthAndHight(3, 30, -1)->isNull());
    EXPECT_THROW(GetBitMapByDigitWithWidthAndHight(3, 30, 1 << 30), Exception);
}

TEST(DigitBitmaps, DefaultSourceStaysInRange) {
    for (int range : {1, 8, 100})
        for (int i = 0; i < 200; ++i) {
            const int v = ZrRandom(range);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, range);
        }
}

}  // namespace
}  // namespace core
