// The name and price strip painted: where things go and the pixels of the
// marker underline.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"
#include "quotes/content/NameStrip.h"

#include <gtest/gtest.h>

namespace quotes::content {
namespace {

const StripColors kColors{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};

std::vector<std::string> Texts(const gfx::RecordingCanvas& dc) {
    std::vector<std::string> out;
    for (const gfx::RecordedOp& op : dc.ops())
        if (op.kind == gfx::OpKind::TextOut)
            out.push_back(op.text);
    return out;
}

TEST(StripPaint, NoMarkersWithoutMarkerLetters) {
    gfx::RecordingCanvas dc(600, 48);
    const StripLayout l =
        PaintStrip(dc, {0, 0, 600, 48}, false, {"10.50", "+0.12", "+1.16%", "浦发银行", "600000", "...."}, kColors);
    EXPECT_TRUE(l.markers.isEmpty());
    EXPECT_EQ(l.paintType, 1);
    EXPECT_EQ(Texts(dc), (std::vector<std::string>{"10.50", "+1.16%", "+0.12", "600000", "浦发银行"}));
    // The code ends 4 px from the right edge, the name at the code's left.
    EXPECT_EQ(l.code.right, 596);
    EXPECT_EQ(l.name.right, l.code.left);
    EXPECT_EQ(l.price.left, 5);
}

TEST(StripPaint, DecimalPointsAndLongNames) {
    // Left-aligned: "+1.16%" and "+10.16%" differ by two digits of the
    // 20-high font (10 px each): the wider integer part moves left by 10.
    gfx::RecordingCanvas dc(400, 48);
    StripLayout l = PaintStrip(dc, {0, 0, 400, 48}, false, {"9.50", "+1.16", "+10.16%", "AB", "600000", ""}, kColors);
    EXPECT_TRUE(l.deltaByDoc);
    EXPECT_EQ(l.change.left - l.percent.left, 10);
    l = PaintStrip(dc, {0, 0, 400, 48}, false, {"9.50", "+1", "+10.16%", "AB", "600000", ""}, kColors);
    EXPECT_FALSE(l.deltaByDoc);
    EXPECT_EQ(l.change.left, l.percent.left);

    // Two rows: the name starts at the left and is split when too long.
    gfx::RecordingCanvas two(160, 80);
    l = PaintStrip(two, {0, 0, 160, 80}, true, {"9.50", "+1.16", "+10.16%", "ABCDEFGHIJKLMNOPQ", "600000", ""},
                   kColors);
    EXPECT_EQ(l.paintType, 3);
    EXPECT_EQ(l.name.left, 5);
    const auto texts = Texts(two);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ABCDEFGH"), texts.end());  // 17 / 2 = 8.5 -> 8
    EXPECT_NE(std::find(texts.begin(), texts.end(), "IJKLMNOPQ"), texts.end());
}

TEST(StripPaint, MarkersAreUnderlinedInTheirColour) {
    gfx::Bitmap bmp(600, 48, 0);
    gfx::ImageCanvas dc(bmp);
    const StripLayout l =
        PaintStrip(dc, {0, 0, 600, 48}, false, {"10.50", "+0.12", "+1.16%", "浦发银行", "600000", "..N."}, kColors);
    ASSERT_FALSE(l.markers.isEmpty());
    EXPECT_EQ(l.markers.right, l.name.left - 15);
    const int y = l.markers.bottom - 10;
    for (int x = l.markers.left; x < l.markers.right + 5; x += 7)
        EXPECT_EQ(bmp.pixel(x, y), kColors.marker) << x;
    // The price is drawn in its colour somewhere in its box.
    bool price = false;
    for (int x = l.price.left; x < l.price.right && !price; ++x)
        for (int yy = l.price.top; yy < l.price.bottom; ++yy)
            price = price || bmp.pixel(x, yy) == kColors.price;
    EXPECT_TRUE(price);
}

}  // namespace
}  // namespace quotes::content
