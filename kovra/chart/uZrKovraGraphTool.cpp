/*
 * Draws the small parts of a chart (markers, hatches, boxes, arrow lines, turned text) on a
 * gfx::Canvas and does the colour and hit-test arithmetic that goes with them. TColor values pass
 * through ColorToRGB on their way to a pen, brush or tile, so system colours resolve in one place.
 * Most drawing functions set the caller's pen and brush and leave them changed, and DrawArrowHead
 * relies on the pen and brush its caller has set. Hatches are either one-pixel lines or a tile
 * XOR-copied onto the picture. What outlives a call is the series colour index and one random
 * generator.
 */
#include "kovra/chart/uZrKovraGraphTool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>

namespace kovra {

// The next slot of SeriesColors. It counts from 0 to 12 and rests at 12 once the table is used up;
// setting it back to 0 restarts the table.
int SeriesColorIndex = 0;

namespace {

// The system colours the chart uses, at their usual values.
struct TSysColor {
    // Compared with the low byte of a colour whose top byte is 0xFF: 0xFF00000D finds the
    // highlight entry.
    std::uint32_t Index;
    gfx::Color Rgb;
};
constexpr TSysColor kSysColors[] = {
    {0x05, gfx::rgb(255, 255, 255)},  // window
    {0x08, gfx::rgb(0, 0, 0)},        // window text
    {0x0C, gfx::rgb(171, 171, 171)},  // application workspace
    {0x0D, gfx::rgb(0, 120, 215)},    // highlight
    {0x0E, gfx::rgb(255, 255, 255)},  // highlight text
    {0x0F, gfx::rgb(240, 240, 240)},  // button face
    {0x10, gfx::rgb(160, 160, 160)},  // button shadow
    {0x12, gfx::rgb(0, 0, 0)},        // button text
    {0x17, gfx::rgb(0, 0, 0)},        // tool-tip text
    {0x18, gfx::rgb(255, 255, 225)},  // tool-tip background
};

gfx::Pen solidPen(TColor c, int w = 1) { return gfx::Pen::solid(ColorToRGB(c), w); }
gfx::Brush solidBrush(TColor c) { return gfx::Brush::solid(ColorToRGB(c)); }

void strokeLine(gfx::Canvas& c, int x1, int y1, int x2, int y2) {
    c.moveTo({x1, y1});
    c.lineTo({x2, y2});
}

// GDI's 8 x 8 hatch rows, the leftmost pixel in the high bit.
constexpr std::uint8_t kHatchRows[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal, falling to the right
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal, rising to the right
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// Maps a pattern to its row in kHatchRows, or to -1 when it has no hatch. Callers must test for -1
// before they index the table. The grid is row 4 and the diagonal cross row 5.
int hatchIndex(TZrKovraPatternStyle s) {
    switch (s) {
        case TZrKovraPatternStyle::psHorizontal:
            return 0;
        case TZrKovraPatternStyle::psVertical:
            return 1;
        case TZrKovraPatternStyle::psDiagDown:
            return 2;
        case TZrKovraPatternStyle::psDiagUp:
            return 3;
        case TZrKovraPatternStyle::psDiagCross:
            return 5;
        case TZrKovraPatternStyle::psGrid:
            return 4;
        default:
            return -1;
    }
}

// Masking with 7 repeats the 8 x 8 cell in both directions. For index 2 at (9, 1) the row is 0x40
// and the mask 0x80 >> 1 = 0x40, so the pixel is set. The coordinates count from the tile's
// corner, so the hatch moves along with its rectangle.
bool hatchBit(int index, int x, int y) { return (kHatchRows[index][y & 7] & (0x80 >> (x & 7))) != 0; }

// The hatch tile of a pattern, to be XOR-copied: hatch pixels in the
// pattern colour on 0, so that the gaps leave the picture as it was and the
// lines come out as (underlying XOR colour). AInside limits it to a shape.
template <class Inside>
void blitHatch(gfx::Canvas& c, int index, const gfx::Rect& r, TColor color, Inside inside) {
    const int w = r.width(), h = r.height();
    // An empty or reversed rectangle has nothing to hatch and gives no valid tile size.
    if (w <= 0 || h <= 0)
        return;
    gfx::Bitmap tile(w, h, 0);
    const gfx::Color rgbc = ColorToRGB(color);
    // `inside` receives tile coordinates, not canvas ones.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (hatchBit(index, x, y) && inside(x, y))
                tile.setPixel(x, y, rgbc);
    // Copying the same tile to the same place a second time restores the picture, which objects
    // drawn by XOR depend on.
    c.blit(r, tile, {0, 0}, gfx::Rop3::SrcInvert);
}

void patternLines(gfx::Canvas& c, TZrKovraPatternStyle s, const gfx::Rect& r) {
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    auto horizontal = [&] {
        // Top and left are drawn, bottom and right are not: a height of 9 gives rows 0, 3 and 6.
        for (int y = T; y < B; y += 3)
            strokeLine(c, L, y, R, y);
    };
    auto vertical = [&] {
        for (int x = L; x < R; x += 3)
            strokeLine(c, x, T, x, B);
    };
    auto diagDown = [&] {
        // These lines start on the left edge and end on the bottom one, beginning with the
        // diagonal from corner to corner. In an 8 x 8 square they are (0,0)-(8,8), (0,4)-(4,8) and
        // (0,8)-(0,8).
        for (int y = T, xe = R; y <= B && xe >= L; y += 4, xe -= 4)
            strokeLine(c, L, y, xe, B);
        // The other half starts on the top edge, 4 in from the corner, so the main diagonal is not
        // drawn again.
        for (int x = L + 4, ye = B - 4; x <= R && ye >= T; x += 4, ye -= 4)
            strokeLine(c, x, T, R, ye);
    };
    auto diagUp = [&] {
        // The mirror image of diagDown: starts climb the left edge from the bottom and end on the
        // top edge.
        for (int y = B, xe = R; y >= T && xe >= L; y -= 4, xe -= 4)
            strokeLine(c, L, y, xe, T);
        for (int x = L + 4, ye = T + 4; x <= R && ye <= B; x += 4, ye += 4)
            strokeLine(c, x, B, R, ye);
    };
    switch (s) {
        case TZrKovraPatternStyle::psHorizontal:
            horizontal();
            break;
        case TZrKovraPatternStyle::psVertical:
            vertical();
            break;
        case TZrKovraPatternStyle::psDiagDown:
            diagDown();
            break;
        case TZrKovraPatternStyle::psDiagUp:
            diagUp();
            break;
        case TZrKovraPatternStyle::psDiagCross:
            diagUp();
            diagDown();
            break;
        case TZrKovraPatternStyle::psGrid:
            vertical();
            horizontal();
            break;
        default:
            break;
    }
}

bool isFilledHead(TZrKovraArrowHeadStyle s) {
    return s == TZrKovraArrowHeadStyle::ahsStarttoEndFilled || s == TZrKovraArrowHeadStyle::ahsEndtoStartFilled ||
           s == TZrKovraArrowHeadStyle::ashBidirectionFilled;
}

// One generator, seeded at first use, serves all calls, so successive colours continue a single
// sequence. Seeding afresh for each colour could give equal colours to calls that come close
// together.
std::mt19937& colorGenerator() {
    static std::mt19937 gen(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                            std::random_device{}());
    return gen;
}

}  // namespace

// Rounds to the nearest integer; in the default rounding mode a half goes to the even neighbour,
// so 2.5 gives 2 and 3.5 gives 4.
int KovraRound(double x) {
    // Far beyond any page, and NaN, round to a bound of the integers a
    // canvas takes rather than past them.
    constexpr double kLimit = 1 << 30;
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // up here. Converting NaN or an out-of-range double to int is undefined in C++, so both must
    // be caught before the cast.
    if (!(x > -kLimit))
        return std::isnan(x) ? 0 : -(1 << 30);
    if (x > kLimit)
        return 1 << 30;
    return static_cast<int>(std::nearbyint(x));
}

// Negative widths become 0. The upper limit also bounds the loops below that draw one line per
// pixel of width.
int SafePenWidth(int AWidth) { return std::clamp(AWidth, 0, kMaxPenWidth); }

// A top byte of 0xFF marks a system colour, looked up by its low byte; any other value is a plain
// colour and keeps its low 24 bits.
gfx::Color ColorToRGB(TColor AColor) {
    const auto u = static_cast<std::uint32_t>(AColor);
    if ((u & 0xFF000000u) == 0xFF000000u) {
        for (const TSysColor& s : kSysColors)
            if (s.Index == (u & 0xFFu))
                return s.Rgb;
        // An index the table does not list comes out black.
        return 0;
    }
    return u & 0x00FFFFFFu;
}

gfx::PenStyle ToGfxPenStyle(TPenStyle AStyle) {
    switch (AStyle) {
        case TPenStyle::psDash:
            return gfx::PenStyle::Dash;
        case TPenStyle::psDot:
            return gfx::PenStyle::Dot;
        case TPenStyle::psDashDot:
            return gfx::PenStyle::DashDot;
        case TPenStyle::psDashDotDot:
            return gfx::PenStyle::DashDotDot;
        case TPenStyle::psClear:
            return gfx::PenStyle::Null;
        case TPenStyle::psAlternate:
            return gfx::PenStyle::Alternate;
        // Solid serves both psSolid and any value without a case of its own.
        default:
            return gfx::PenStyle::Solid;
    }
}

// Hands out the table's 12 colours in order, then random ones. The random branch does not advance
// the index, and a negative index leads there too.
TColor GetNextSeriesColor() {
    if (SeriesColorIndex >= 0 && SeriesColorIndex <= 11)
        return SeriesColors[SeriesColorIndex++];
    std::uniform_int_distribution<int> d(0, 254);
    // Three separate statements fix the order of the draws; as arguments of one call their order
    // would be unspecified.
    const int r = d(colorGenerator());
    const int g = d(colorGenerator());
    const int b = d(colorGenerator());
    return static_cast<TColor>(gfx::rgb(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)));
}

// Draws a marker centred on (X, Y), reaching 3 pixels each way, or 4 for ptsDot. Selection swaps
// the colour for white. The pen and brush set here stay on the canvas afterwards.
void DrawMarker(gfx::Canvas& ACanvas, TZrKovraMarkerStyle AStyle, int X, int Y, TColor AColor, bool ASelected) {
    gfx::Canvas& c = ACanvas;
    const TColor col = ASelected ? clWhite : AColor;
    const gfx::Color rgbc = ColorToRGB(col);
    // Changes the colour alone, so the outline keeps the line style and width the caller had set.
    // The markers that do not use this set a one-pixel pen or are filled without one.
    auto penKeepWidth = [&] { c.setPen({c.pen().style, c.pen().width, rgbc}); };
    switch (AStyle) {
        case TZrKovraMarkerStyle::ptsSquare:
            c.setBrush(gfx::Brush::solid(rgbc));
            c.fillRect({X - 3, Y - 3, X + 3, Y + 3}, c.brush());
            break;
        case TZrKovraMarkerStyle::ptsDiamond: {
            c.setPen({c.pen().style, 1, rgbc});
            c.setBrush(gfx::Brush::solid(rgbc));
            const gfx::Point p[] = {{X, Y - 3}, {X - 3, Y}, {X, Y + 3}, {X + 3, Y}};
            c.polygon(p);
            break;
        }
        case TZrKovraMarkerStyle::ptsTriangle1: {
            penKeepWidth();
            c.setBrush(gfx::Brush::solid(rgbc));
            const gfx::Point p[] = {{X, Y - 3}, {X - 3, Y + 3}, {X + 3, Y + 3}};
            c.polygon(p);
            break;
        }
        case TZrKovraMarkerStyle::ptsDot:
            penKeepWidth();
            c.setBrush(gfx::Brush::solid(rgbc));
            c.ellipse({X - 4, Y - 4, X + 4, Y + 4});
            break;
        case TZrKovraMarkerStyle::ptsTriangle2: {
            penKeepWidth();
            c.setBrush(gfx::Brush::solid(rgbc));
            const gfx::Point p[] = {{X, Y + 3}, {X - 3, Y - 3}, {X + 3, Y - 3}};
            c.polygon(p);
            break;
        }
        case TZrKovraMarkerStyle::ptsEmptySquare:
            c.setBrush(gfx::Brush::solid(rgbc));
            c.setPen(gfx::Pen::solid(c.pen().color, 1));
            // The frame takes its colour from the brush, which is why the pen above can keep its
            // old colour.
            c.frameRect({X - 3, Y - 3, X + 3, Y + 3}, c.brush());
            break;
        case TZrKovraMarkerStyle::ptsEmptyDot: {
            c.setPen(gfx::Pen::solid(rgbc, 1));
            c.setBrush(gfx::Brush::solid(rgbc));
            c.ellipse({X - 3, Y - 3, X + 3, Y + 3});
            // The inner disc must come after the outer one, which it covers except for a thin
            // ring. It is painted, not left open, so the chart below does not show through.
            const gfx::Color inner = ASelected ? ColorToRGB(clHighlight) : ColorToRGB(clWhite);
            c.setPen(gfx::Pen::solid(inner, 1));
            c.setBrush(gfx::Brush::solid(inner));
            c.ellipse({X - 2, Y - 2, X + 2, Y + 2});
            break;
        }
        case TZrKovraMarkerStyle::ptsInsect:
            c.setPen(gfx::Pen::solid(rgbc, 1));
            for (const gfx::Point d : {gfx::Point{-3, -3}, {3, 3}, {3, -3}, {-3, 3}, {0, -3}, {0, 3}})
                strokeLine(c, X, Y, X + d.x, Y + d.y);
            break;
        case TZrKovraMarkerStyle::ptsInsectCross:
            c.setPen(gfx::Pen::solid(rgbc, 1));
            for (const gfx::Point d : {gfx::Point{-3, -3}, {3, 3}, {3, -3}, {-3, 3}})
                strokeLine(c, X, Y, X + d.x, Y + d.y);
            break;
        case TZrKovraMarkerStyle::ptsCross:
            penKeepWidth();
            // One full vertical stroke, then two arms from the centre outwards.
            strokeLine(c, X, Y - 3, X, Y + 3);
            strokeLine(c, X, Y, X - 3, Y);
            strokeLine(c, X, Y, X + 3, Y);
            break;
    }
}

void DrawPatternFrame(gfx::Canvas& ACanvas, const gfx::Rect& ARect, TColor AColor) {
    ACanvas.setPen(solidPen(AColor));
    // The null brush keeps the inside of the rectangle as it was.
    ACanvas.setBrush(gfx::Brush::null());
    ACanvas.rectangle(ARect);
}

void DrawPattern(gfx::Canvas& ACanvas, TZrKovraPatternStyle AStyle, const gfx::Rect& ARect, TColor AColor,
                 bool AUseLines) {
    // The two ways look different: lines replace what is below them and repeat every 3 or 4
    // pixels, while the tile is XORed in and repeats every 8. The tile way leaves the pen and
    // brush alone.
    if (AUseLines) {
        ACanvas.setPen(solidPen(AColor));
        ACanvas.setBrush(gfx::Brush::null());
        patternLines(ACanvas, AStyle, ARect);
        return;
    }
    const int index = hatchIndex(AStyle);
    if (index < 0)
        return;
    blitHatch(ACanvas, index, ARect, AColor, [](int, int) { return true; });
}

void DrawEllipsePattern(gfx::Canvas& ACanvas, TColor, TZrKovraPatternStyle AStyle, const gfx::Rect& ARect,
                        TColor AColor, bool AIsBorder) {
    const int index = hatchIndex(AStyle);
    if (index < 0)
        return;
    const double rx = ARect.width() / 2.0, ry = ARect.height() / 2.0;
    auto inEllipse = [rx, ry](int x, int y) {
        // A rectangle without width or height would divide by zero below.
        if (rx <= 0 || ry <= 0)
            return false;
        // Tests the pixel's centre, hence the 0.5. In a 10 x 10 rectangle pixel (0, 0) gives -0.9
        // twice, a sum of 1.62, so it is outside; pixel (5, 0) gives 0.01 + 0.81 = 0.82 and is
        // inside.
        const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    blitHatch(ACanvas, index, ARect, AColor, inEllipse);
    if (AIsBorder) {
        // Drawn after the hatch, since the XOR copy would otherwise change the outline's pixels.
        ACanvas.setPen(solidPen(AColor));
        ACanvas.setBrush(gfx::Brush::null());
        ACanvas.ellipse(ARect);
    }
}

// Paints fill, pattern and border in that order, so the border covers the other two. An unfilled
// box gets no pattern either.
void DrawBox(gfx::Canvas& ACanvas, int ALeft, int ATop, int ARight, int ABottom, bool AIsFilled, TColor AFillColor,
             TZrKovraPatternStyle APatternStyle, TColor APatternColor, bool AIsBorder, TColor ABorderColor,
             int ABorderWidth, bool AUseLines) {
    gfx::Canvas& c = ACanvas;
    ABorderWidth = SafePenWidth(ABorderWidth);
    if (AIsFilled) {
        c.setPen(solidPen(AFillColor));
        c.setBrush(solidBrush(AFillColor));
        c.fillRect({ALeft, ATop, ARight, ABottom}, c.brush());
        // With the tile the hatch mixes with the fill just painted: pattern 0x0000FF on a white
        // fill shows as 0xFFFF00.
        DrawPattern(c, APatternStyle, {ALeft, ATop, ARight, ABottom}, APatternColor, AUseLines);
    }
    if (AIsBorder) {
        c.setPen(solidPen(ABorderColor));
        c.setBrush(solidBrush(ABorderColor));
        // Each side is built from one-pixel lines stepping inwards. The first bottom and right
        // lines lie on ABottom and ARight themselves, one further than the last pixel of a fill
        // that excludes its right and bottom edges.
        for (int i = 0; i < ABorderWidth; ++i)
            strokeLine(c, ALeft, ATop + i, ARight, ATop + i);
        for (int i = 0; i < ABorderWidth; ++i)
            strokeLine(c, ALeft, ABottom - i, ARight, ABottom - i);
        for (int i = 0; i < ABorderWidth; ++i)
            strokeLine(c, ALeft + i, ATop, ALeft + i, ABottom);
        for (int i = 0; i < ABorderWidth; ++i)
            strokeLine(c, ARight - i, ATop, ARight - i, ABottom);
    }
}

void DrawEllipseBox(gfx::Canvas& ACanvas, TColor ABackColor, int ALeft, int ATop, int ARight, int ABottom,
                    bool AIsFilled, TColor AFillColor, TZrKovraPatternStyle APatternStyle, TColor APatternColor,
                    bool AIsBorder, TColor ABorderColor, int ABorderWidth) {
    gfx::Canvas& c = ACanvas;
    ABorderWidth = SafePenWidth(ABorderWidth);
    c.setBrush(solidBrush(ABackColor));
    // Pulls the ellipse in so that a wide outline stays near the given bounds: width 3 turns (0,
    // 0, 50, 30) into (2, 2, 48, 28), and width 1 leaves it as it is.
    const gfx::Rect r{ALeft + ABorderWidth - 1, ATop + ABorderWidth - 1, ARight - ABorderWidth + 1,
                      ABottom - ABorderWidth + 1};
    const gfx::Pen border =
        AIsBorder ? solidPen(ABorderColor, ABorderWidth) : gfx::Pen{gfx::PenStyle::Null, 1, ColorToRGB(ABackColor)};
    if (AIsFilled) {
        c.setBrush(solidBrush(AFillColor));
        c.setPen(border);
        c.ellipse(r);
        DrawEllipsePattern(c, ABackColor, APatternStyle, r, APatternColor, AIsBorder);
    }
    // The pattern call may have left its own pen behind, so the border pen is set again. The
    // outline drawn here then covers the one in the pattern colour.
    c.setPen(border);
    c.setBrush(gfx::Brush::null());
    c.ellipse(r);
    // The canvas goes back with a plain black pen instead of the border's, and with a null brush.
    c.setPen(gfx::Pen::solid(0));
}

// Draws one head with its tip at (X2, Y2), pointing away from (X1, Y1). The base lies L back along
// the line and the two wings W to either side of it.
void DrawArrowHead(gfx::Canvas& ACanvas, int X1, int Y1, int X2, int Y2, TColor, TZrKovraArrowHeadStyle AStyle,
                   TZrKovraArrowHeadWidthStyle AWidthStyle, TZrKovraArrowHeadLengthStyle ALengthStyle) {
    // Style values 0, 1 and 2 give W = 3, 4, 5 and L = 10, 15, 20; larger ones are turned away
    // below.
    const double W = 3 + static_cast<int>(AWidthStyle);
    const double L = 10 + 5 * static_cast<int>(ALengthStyle);
    if (static_cast<int>(AWidthStyle) > 2 || static_cast<int>(ALengthStyle) > 2)
        return;
    const double len = std::hypot(double(X2 - X1), double(Y2 - Y1));
    // A line shorter than its head gets none. This also covers two equal points, whose length is
    // 0.
    if (L > len)
        return;
    gfx::Point w1, w2;
    if (X1 != X2) {
        double px = X2, py = Y2;
        // The sign leads from the tip back towards the start.
        const double step = X2 < X1 ? 0.01 : -0.01;
        // Walks from the tip towards the start until the base lies L away.
        for (;;) {
            // y is worked out from the line's slope each time, so the point stays on the line and
            // small errors in y do not add up. As the step is in x, a steep line moves further in
            // y per step.
            py = Y2 + (px - X2) * double(Y2 - Y1) / double(X2 - X1);
            if (std::hypot(px - X2, py - Y2) >= L)
                break;
            // Stops at the start point, so the base cannot run on past the line's beginning.
            if ((step > 0 && px >= X1) || (step < 0 && px <= X1))
                break;
            px += step;
        }
        // t1 and t2 are the slope at right angles to the line; going W along slope t changes x by
        // W / sqrt(t * t + 1). For (0,0)-(40,30) with L = 10 and W = 3 the base is near (32, 24),
        // the slope is -4/3 and x changes by 1.8, so the wings round to (34, 22) and (30, 26).
        const double a = std::atan(double(Y2 - Y1) / double(X2 - X1));
        const double t1 = std::tan(a + M_PI / 2), t2 = std::tan(a - M_PI / 2);
        double x = px + std::sqrt(W * W / (t1 * t1 + 1));
        // On a horizontal line the slope is so large that the change in x is lost in rounding. The
        // wing then goes straight up or down by W.
        double y = x == px ? py + W : py + (x - px) * t1;
        w1 = {KovraRound(x), KovraRound(y)};
        x = px - std::sqrt(W * W / (t2 * t2 + 1));
        y = x == px ? py - W : py + (x - px) * t2;
        w2 = {KovraRound(x), KovraRound(y)};
    } else if (Y1 != Y2) {
        // A vertical line has no finite slope, so it is kept out of the division above and its
        // wings are placed exactly.
        const int y = Y2 > Y1 ? Y2 - int(L) : Y2 + int(L);
        w1 = {X1 - int(W), y};
        w2 = {X1 + int(W), y};
    } else {
        return;
    }
    // Keeps the brush's colour and makes it solid. A filled head therefore has the colour of the
    // caller's brush, and open heads are stroked with the caller's pen.
    ACanvas.setBrush({gfx::BrushStyle::Solid, ACanvas.brush().color, gfx::Hatch::Horizontal});
    if (isFilledHead(AStyle)) {
        const gfx::Point p[] = {{X2, Y2}, w1, w2};
        ACanvas.polygon(p);
    } else {
        strokeLine(ACanvas, X2, Y2, w1.x, w1.y);
        strokeLine(ACanvas, X2, Y2, w2.x, w2.y);
    }
}

// DrawArrowHead puts its head at the second point, so a head at the start is made by swapping the
// ends. With two heads the one at the end is drawn first.
void DrawArrowHeads(gfx::Canvas& ACanvas, int X1, int Y1, int X2, int Y2, TColor AColor, TZrKovraArrowHeadStyle AStyle,
                    TZrKovraArrowHeadWidthStyle AWidthStyle, TZrKovraArrowHeadLengthStyle ALengthStyle) {
    using S = TZrKovraArrowHeadStyle;
    switch (AStyle) {
        case S::ahsStarttoEndFilled:
        case S::ahsStartToEnd:
            DrawArrowHead(ACanvas, X1, Y1, X2, Y2, AColor, AStyle, AWidthStyle, ALengthStyle);
            break;
        case S::ahsEndtoStartFilled:
        case S::ahsEndtoStart:
            DrawArrowHead(ACanvas, X2, Y2, X1, Y1, AColor, AStyle, AWidthStyle, ALengthStyle);
            break;
        case S::ashBidirectionFilled:
        case S::ashBidirection:
            DrawArrowHead(ACanvas, X1, Y1, X2, Y2, AColor, AStyle, AWidthStyle, ALengthStyle);
            DrawArrowHead(ACanvas, X2, Y2, X1, Y1, AColor, AStyle, AWidthStyle, ALengthStyle);
            break;
        default:
            break;
    }
}

// Draws horizontal and vertical lines as AWidth parallel one-pixel lines and slanted ones as a
// single wide stroke, then adds the heads.
void DrawArrowLine(gfx::Canvas& ACanvas, int X1, int Y1, int X2, int Y2, TColor AColor, int AWidth, TPenStyle APenStyle,
                   TZrKovraArrowHeadStyle AStyle, TZrKovraArrowHeadWidthStyle AWidthStyle,
                   TZrKovraArrowHeadLengthStyle ALengthStyle) {
    gfx::Canvas& c = ACanvas;
    AWidth = SafePenWidth(AWidth);
    const gfx::Color rgbc = ColorToRGB(AColor);
    c.setBrush(gfx::Brush::null());
    c.setPen({ToGfxPenStyle(APenStyle), 1, rgbc});
    // Centres the bundle on the line. An even width has its extra line on the lower side: width 4
    // uses offsets -2 to 1.
    const int h = AWidth / 2;
    if (Y1 == Y2) {
        for (int i = 0; i < AWidth; ++i)
            strokeLine(c, X1, Y1 + i - h, X2, Y2 + i - h);
    } else if (X1 == X2) {
        for (int i = 0; i < AWidth; ++i)
            strokeLine(c, X1 + i - h, Y1, X2 + i - h, Y2);
    } else {
        // Shifting in x or y would not give an even thickness on a slant, so the pen takes the
        // full width here.
        c.setPen({ToGfxPenStyle(APenStyle), AWidth, rgbc});
        strokeLine(c, X1, Y1, X2, Y2);
    }
    // Must come before the heads, which take their fill from the brush; it is still null from the
    // line.
    c.setBrush(gfx::Brush::solid(rgbc));
    DrawArrowHeads(c, X1, Y1, X2, Y2, AColor, AStyle, AWidthStyle, ALengthStyle);
}

// Like DrawArrowLine, but with one stroke of the full pen width in every direction, so a
// horizontal line of width 3 is one operation instead of three.
void DrawPenArrowLine(gfx::Canvas& ACanvas, int X1, int Y1, int X2, int Y2, TColor AColor, int AWidth,
                      TPenStyle APenStyle, TZrKovraArrowHeadStyle AStyle, TZrKovraArrowHeadWidthStyle AWidthStyle,
                      TZrKovraArrowHeadLengthStyle ALengthStyle) {
    gfx::Canvas& c = ACanvas;
    const gfx::Color rgbc = ColorToRGB(AColor);
    c.setBrush(gfx::Brush::null());
    c.setPen({ToGfxPenStyle(APenStyle), SafePenWidth(AWidth), rgbc});
    strokeLine(c, X1, Y1, X2, Y2);
    c.setBrush(gfx::Brush::solid(rgbc));
    DrawArrowHeads(c, X1, Y1, X2, Y2, AColor, AStyle, AWidthStyle, ALengthStyle);
}

// Gives the colour that, XORed onto AColor2, shows AColor1. For red 0x0000FF on white it is
// 0xFFFF00, and 0xFFFF00 ^ 0xFFFFFF is 0x0000FF again.
TColor XorColor(TColor AColor1, TColor AColor2) {
    return static_cast<TColor>(ColorToRGB(AColor1) ^ ColorToRGB(AColor2));
}

// All four edges count as inside. The rectangle must be normalized, since with Left greater than
// Right no point fits.
bool IsPointInRect(int X, int Y, const TKovraRect& ARect) {
    return ARect.Left <= X && X <= ARect.Right && ARect.Top <= Y && Y <= ARect.Bottom;
}

// Tests first against the line's bounding rectangle widened by 8, then against the height of that
// rectangle's diagonal at PX.
bool IsPointNearLine(int X1, int Y1, int X2, int Y2, int PX, int PY) {
    TKovraRect r = MakeNormalizedRect(X1, Y1, X2, Y2);
    r = {r.Left - 8, r.Top - 8, r.Right + 8, r.Bottom + 8};
    // On a nearly vertical line y changes fast with x, and a small miss in x would fail the height
    // test. Here the whole widened rectangle counts.
    if (std::abs(X1 - X2) <= 15)
        return IsPointInRect(PX, PY, r);
    if (!IsPointInRect(PX, PY, r))
        return false;
    // True when y grows with x, whichever end comes first; it decides which diagonal of the
    // rectangle stands for the line.
    const bool fallsRight = (X2 >= X1 && Y1 <= Y2) || (X2 <= X1 && Y1 >= Y2);
    int y;
    if (fallsRight)
        y = static_cast<int>(
            std::trunc(r.Bottom + double(PX - r.Right) * (r.Top - r.Bottom) / double(r.Left - r.Right)));
    else
        y = static_cast<int>(
            std::trunc(r.Bottom + double(PX - r.Left) * (r.Top - r.Bottom) / double(r.Right - r.Left)));
    // The distance is measured straight up or down, not at right angles. For (0,0)-(100,100) and
    // PX = 50, y is 108 - 58 = 50, so PY from 42 to 58 is a hit.
    return std::abs(y - PY) <= 8;
}

void DrawVerticalText(gfx::Canvas& ACanvas, int X, int Y, std::string_view AText) {
    // Measured before the font is turned, so cx is the text's length and cy its height. The two
    // swap roles in the column below.
    const gfx::Size s = ACanvas.textExtent(AText);
    gfx::Font f = ACanvas.font();
    f.escapement = 2700;  // a quarter turn clockwise: the line reads downwards
    const gfx::Font old = ACanvas.setFont(f);
    const gfx::BkMode oldMode = ACanvas.setBkMode(gfx::BkMode::Transparent);
    // Turned about its start, the cell's top edge faces right; the text's
    // first row lands one pixel inside the right edge of the h-pixel column,
    // as an upright text drawn one pixel down and then turned would.
    // Its last row then falls outside the column and is cut off.
    gfx::ScopedClip clip(ACanvas, {X, Y, X + s.cy, Y + s.cx});
    // For a text 30 long and 12 high at (5, 5) the column is (5, 5, 17, 35) and the start point is
    // x = 16.
    ACanvas.textOut(X + s.cy - 1, Y, AText);
    ACanvas.setBkMode(oldMode);
    // The font and background mode go back to what the caller had.
    ACanvas.setFont(old);
}

// The second position is used only when ATwice is set; X2 and Y2 are ignored otherwise.
void DrawVerticalTextPair(gfx::Canvas& ACanvas, bool ATwice, int X1, int Y1, int X2, int Y2, std::string_view AText) {
    DrawVerticalText(ACanvas, X1, Y1, AText);
    if (ATwice)
        DrawVerticalText(ACanvas, X2, Y2, AText);
}

void DrawTextPair(gfx::Canvas& ACanvas, bool ATwice, int X1, int Y1, int X2, int Y2, std::string_view AText) {
    ACanvas.textOut(X1, Y1, AText);
    if (ATwice)
        ACanvas.textOut(X2, Y2, AText);
}

void DrawListStateGlyph(bool AFlag, gfx::Canvas& ACanvas, const gfx::Rect& ARect, int AIndexWhenFalse,
                        int AIndexWhenTrue, const gfx::ImageList& AImages) {
    // Placed from the row's right edge, so a 16-pixel image ends 2 pixels short of it, with 2
    // pixels above. The row's left edge and height play no part.
    AImages.draw(ACanvas, AFlag ? AIndexWhenTrue : AIndexWhenFalse, ARect.right - 18, ARect.top + 2);
}

}  // namespace kovra
