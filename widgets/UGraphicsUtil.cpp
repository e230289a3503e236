/*
 * Draws text runs, numbers, lines, fills and gradients on a caller's canvas, and holds the
 * reusable buffer behind bulk polyline drawing. That buffer has a fixed order of calls: Reset,
 * then StartPoly, AddPoint and EndPoly for each shape, then Draw. The text rows walk their items
 * from left to right and write measured widths and default alignments back into them. The free
 * routines build on one another: 3D frames end in FillRectColor, aligned text in
 * DrawAlignedTextSized, and the banded gradient takes its colours from BuildColorRamp. Fonts and
 * text colours set along the way stay selected on the canvas, so callers set their own before
 * drawing more.
 */
#include "widgets/UGraphicsUtil.h"

#include "core/format/ZrFormat.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace widgets {

// 2.5 gives 2 and 3.5 gives 4. The value must be finite and fit an int, because the cast does not
// check it.
int RoundEven(double x) {
    return static_cast<int>(std::nearbyint(x));  // the default mode rounds half to even
}

// --- TGPRect -----------------------------------------------------------------

void TGPRect::DeflateRect(int l, int t, int r, int b) {
    // Each side moves inward by its own amount, and a negative amount moves it outward. Nothing
    // stops the sides from crossing: 0..10 deflated by 6 on both sides becomes left 6, right 4.
    Frc.left += l;
    Frc.top += t;
    Frc.right -= r;
    Frc.bottom -= b;
}

// --- TPolyLines / TPolygons --------------------------------------------------

TPolyLines::TPolyLines() : m_aPoints(kInitialCapacity), m_aPointsCount(kInitialCapacity) {}

TPolyLines& TPolyLines::GetInstance() {
    static TPolyLines instance;
    return instance;
}

// Only the counters go back to zero. Old points stay in the vectors but are not drawn, since Draw
// passes on just the counted part.
void TPolyLines::Reset() {
    FThread.check();
    m_nAlloPointCount = 0;
    m_nPolyCount = 0;
    m_nCurPointCount = 0;
    m_nCurPoint = 0;
}

// Restarts the count of the current shape but leaves m_nCurPoint alone. Points already added stay
// in the flat buffer, so a shape must be closed with EndPoly before the next one starts, or the
// later counts no longer line up with their points.
void TPolyLines::StartPoly() {
    FThread.check();
    m_nCurPointCount = 0;
}

// AddPoint calls this before it writes, while a slot is still free: with room for 2048, the 2047th
// point makes it 4096. The resize may move the points, so no pointer into the buffer may be kept
// across AddPoint.
void TPolyLines::Grow() {
    m_nMaxPoint *= 2;
    m_aPoints.resize(std::size_t(m_nMaxPoint));
    m_aPointsCount.resize(std::size_t(m_nMaxPoint));
}

// The points of all shapes lie in one flat run, and the counts stored here tell where each shape
// ends. Two rectangles give 10 points and the counts 5, 5.
void TPolyLines::EndPoly() {
    if (m_nPolyCount >= int(m_aPointsCount.size()))
        m_aPointsCount.resize(m_aPointsCount.size() * 2);  // only when empty polylines pile up
    m_aPointsCount[std::size_t(m_nPolyCount)] = m_nCurPointCount;
    ++m_nPolyCount;
    m_nCurPointCount = 0;
}

void TPolyLines::AddRect(const gfx::Rect& r) {
    StartPoly();
    AddPoint({r.left, r.top});
    AddPoint({r.left, r.bottom});
    AddPoint({r.right, r.bottom});
    AddPoint({r.right, r.top});
    // The first corner comes again because a stroked polyline does not close itself.
    AddPoint({r.left, r.top});
    EndPoly();
}

// Passes views of the buffer without copying it and does not reset it, so a second Draw repeats
// the same shapes. Each started shape must be ended first, so that the counts add up to the number
// of points.
void TPolyLines::Draw(gfx::Canvas& dc) {
    FThread.check();
    dc.polyPolyline(std::span<const gfx::Point>(m_aPoints.data(), std::size_t(m_nCurPoint)),
                    std::span<const int>(m_aPointsCount.data(), std::size_t(m_nPolyCount)));
}

// The filling calls and counters are the inherited ones; only the canvas call differs. The
// inherited GetInstance still returns the shared TPolyLines object, so filled shapes need a
// TPolygons object of their own.
void TPolygons::Draw(gfx::Canvas& dc) {
    FThread.check();
    dc.polyPolygon(std::span<const gfx::Point>(m_aPoints.data(), std::size_t(m_nCurPoint)),
                   std::span<const int>(m_aPointsCount.data(), std::size_t(m_nPolyCount)));
}

// --- TNumRender ----------------------------------------------------------------

TNumRender& TNumRender::GetInstance() {
    // Number, precision and fonts persist from one user to the next, so set whatever the drawing
    // depends on before each Draw.
    static TNumRender instance;
    return instance;
}

void TNumRender::Draw(gfx::Canvas& dc, const gfx::Rect& rc, std::uint32_t dwAlign) {
    FThread.check();
    // The whole number, separator and fraction included, is drawn with FFONT here; FFONTFLOAT
    // plays no part. A negative precision counts as 0.
    const std::string text = core::format::FormatFixed(FNumber, std::max(FPrecision, 0));
    dc.setFont(FFONT);
    const int cx = dc.textExtent(text).cx;
    if (dwAlign == 0)
        dc.textOut(rc.left, rc.top, text);
    else if (dwAlign == 2)
        dc.textOut(rc.right - cx, rc.top, text);
}

// Splits the number by scaling it and taking the whole part away. For -12.05 with precision 2,
// whole is -12 and scale is 100, so -1205 + 1200 leaves -5 and the parts are "-12" and "05". The
// sign stays with the integer text.
std::pair<std::string, std::string> TNumRender::UnderLineParts() const {
    const double whole = std::trunc(FNumber);
    const double scale = std::pow(10.0, FPrecision);
    const double frac = std::fabs(std::nearbyint(FNumber * scale - scale * whole));
    std::string intText = std::to_string(static_cast<long long>(whole));
    std::string fracText = std::to_string(static_cast<long long>(frac));
    // Restores the leading zeros that a plain integer loses: 5 with precision 2 becomes "05", not
    // "5".
    if (int(fracText.size()) < FPrecision)
        fracText = std::string(std::size_t(FPrecision) - fracText.size(), '0') + fracText;
    return {intText, fracText};
}

void TNumRender::DrawUnderLine(gfx::Canvas& dc, const gfx::Rect& rc, std::uint32_t dwAlign) {
    FThread.check();
    const auto [intText, fracText] = UnderLineParts();
    if (dwAlign == 0) {
        dc.setFont(FFONT);
        dc.textOut(rc.left, rc.top, intText);
        if (FPrecision > 0) {
            // Measured while FFONT is still selected; after the switch to FFONTFLOAT the width
            // would belong to the wrong font.
            const int w = dc.textExtent(intText).cx;
            dc.setFont(FFONTFLOAT);
            dc.textOut(rc.left + w, rc.top, fracText);
        }
    } else if (dwAlign == 2) {
        // Right alignment works backwards: the fraction is placed first, because its left edge is
        // where the integer text must end. With right 200, a fraction 14 wide starts at 186 and an
        // integer 20 wide at 166. Each font is selected before its text is measured.
        if (FPrecision > 0) {
            dc.setFont(FFONTFLOAT);
            const int fw = dc.textExtent(fracText).cx;
            const int fx = rc.right - fw;
            dc.textOut(fx, rc.top, fracText);
            dc.setFont(FFONT);
            dc.textOut(fx - dc.textExtent(intText).cx, rc.top, intText);
        } else {
            dc.setFont(FFONT);
            dc.textOut(rc.right - dc.textExtent(intText).cx, rc.top, intText);
        }
    }
}

// --- TLogCoordTransUtil ----------------------------------------------------------

void TLogCoordTransUtil::SetValues(double dMax, double dMin, double dZero, double dBase) {
    // GetLogByValue divides by dZero, so a zero leaves the whole earlier scale in place.
    if (dZero == 0)
        return;
    m_dMax = dMax;
    m_dMin = dMin;
    m_dZero = dZero;
    m_dBase = dBase;
    // The zero point and base must be stored before these two lines, since GetLogByValue reads
    // them. Despite their names the results are logarithms: with zero 10 and base 10, a maximum of
    // 1000 gives 2.
    m_dMaxPercent = GetLogByValue(dMax);
    m_dMinPercent = GetLogByValue(dMin);
}

// The value's distance from the zero point, in powers of the base: zero 10, base 2 and value 80
// give 3, and the zero point itself gives 0. The value needs the same sign as m_dZero, and the
// base must be positive and not 1, or the result is not a finite number.
double TLogCoordTransUtil::GetLogByValue(double dValue) const { return std::log(dValue / m_dZero) / std::log(m_dBase); }

double TLogCoordTransUtil::GetValueByLog(double dLog) const {
    // Inverse of GetLogByValue: 3 with zero 10 and base 2 gives 80 again. A NaN turns into 0 just
    // as an overflow does.
    const double v = m_dZero * std::pow(m_dBase, dLog);
    return std::isfinite(v) ? v : 0;
}

// --- TMultiText / TEnhanceMultiText ---------------------------------------------------

namespace {

// Both kinds of text run: a transparent run over the optional background.
void beginRun(gfx::Canvas& dc, const gfx::Rect& rect, const std::optional<gfx::Brush>& background) {
    // With a transparent background mode the glyphs do not paint a box over the fill below them.
    dc.setBkMode(gfx::BkMode::Transparent);
    if (background)
        dc.fillRect(rect, *background);
}

// An item's own font, its width (measured unless the caller set it) and its
// alignment (single line unless given).
template <class Item>
void prepareItem(gfx::Canvas& dc, Item& item) {
    // The font comes before the measuring, which uses whatever is selected. An item without a font
    // therefore takes over the one the previous item left.
    if (item.fntText)
        dc.setFont(*item.fntText);
    // The width is stored in the item and measured again at each Draw unless bSpecialWidth is set.
    if (!item.bSpecialWidth)
        item.nWidth = dc.textExtent(item.strText).cx;
    if (item.dwAlign == 0)
        item.dwAlign = gfx::DT_SINGLELINE;
}

}  // namespace

void TMultiText::Draw(gfx::Canvas& dc) {
    beginRun(dc, Rect, m_brushBkgnd);
    gfx::Rect work = Rect;
    for (MtTextItem& item : m_lstStrings) {
        prepareItem(dc, item);
        work.right = work.left + item.nWidth;
        dc.setTextColor(item.crColor);
        // In a row 100 wide, items of 60 and 50 would end at 110, so the second is cut at 100 and
        // later items are not drawn. An item that ends exactly on the edge is drawn whole.
        if (work.right > Rect.right) {
            work.right = Rect.right;
            dc.drawText(item.strText, work, item.dwAlign | gfx::DT_END_ELLIPSIS);
            return;
        }
        // Pieces that fit go out at the top left, so their dwAlign has no effect; it counts only
        // for the cut piece.
        dc.textOut(work.left, work.top, item.strText);
        work.left += item.nWidth;
    }
}

// Unlike TMultiText, this row neither cuts nor stops at its right edge. Each piece gets its brush,
// then its text, then its hint, so a later piece can paint over a hint that reaches into it.
void TEnhanceMultiText::Draw(gfx::Canvas& dc) {
    beginRun(dc, Rect, m_brushBkgnd);
    gfx::Rect piece = Rect;
    for (EnhMtTextItem& item : m_lstStrings) {
        prepareItem(dc, item);
        piece.right = piece.left + item.nWidth;
        dc.setTextColor(item.crColorText);

        gfx::Rect back = piece;
        // Shrinks the brush to the text. In a piece 0..100 with text 40 wide, right alignment
        // fills 60..100 and centring fills 30..70; left-aligned text keeps the full piece. The
        // centring formula must stay the same as in DrawAlignedTextSized, or fill and text drift
        // apart.
        if (item.bBrushTextOnly) {
            const int tw = dc.textExtent(item.strText).cx;
            if ((item.dwAlign & 2) && piece.right - tw >= piece.left) {
                back.left = piece.right - tw;
            } else if ((item.dwAlign & 1) && tw < piece.width()) {
                back.left = RoundEven((piece.left + piece.right - tw) / 2.0);
                back.right = back.left + tw;
            }
        }
        if (item.brushBk)
            dc.fillRect(back, *item.brushBk);
        DrawAlignedText(dc, item.strText, piece, item.dwAlign, true);
        if (item.bShowHint)
            DrawHint(dc, piece.left, piece.top, item);
        piece.left += item.nWidth;
        piece.right = Rect.right;
    }
}

void TEnhanceMultiText::DrawHint(gfx::Canvas& dc, int nX, int nY, const EnhMtTextItem& item) {
    if (item.strHint.empty())
        return;
    // A missing font, brush or pen leaves the canvas's current one in use.
    if (item.fntText)
        dc.setFont(*item.fntText);
    if (m_brushHintBk)
        dc.setBrush(*m_brushHintBk);
    if (item.penBorder)
        dc.setPen(*item.penBorder);
    const gfx::Size sz = dc.textExtent(item.strHint);
    gfx::Rect box;
    box.left = nX + item.nXOffSet - 2;
    box.top = nY + item.nYOffSet - 2;
    box.right = box.left + sz.cx + 2;
    box.bottom = box.top + sz.cy + 2;
    // A box with a small tail: the tip lies 3 left of the box and 5 below it, and the tail joins
    // the bottom edge over its first 5 units.
    const gfx::Point outline[] = {{box.left, box.top},        {box.right, box.top},           {box.right, box.bottom},
                                  {box.left + 5, box.bottom}, {box.left - 3, box.bottom + 5}, {box.left, box.bottom}};
    dc.polygon(outline);
    dc.setTextColor(item.crHint);
    // 37 is 32 + 4 + 1: bits 1 and 4 centre the text both ways, and the alignment code does not
    // test 32.
    DrawAlignedText(dc, item.strHint, box, 37, true);
}

// --- routines ----------------------------------------------------------------------

void FillRectColor(gfx::Canvas& dc, const gfx::Rect& rc, gfx::Color color) {
    gfx::Rect r = rc;
    NormalizeRect(r);  // the opaque fill takes the rectangle either way round
    dc.setBkColor(color);
    dc.fillSolid(r, color);
}

void FillBoxColor(gfx::Canvas& dc, int x, int y, int cx, int cy, gfx::Color color) {
    FillRectColor(dc, {x, y, x + cx, y + cy}, color);
}

// c1 paints the top and left one pixel short, and c2 paints the full right and bottom, so the
// top-right and bottom-left corners are c2's. The negative sizes rely on FillRectColor turning the
// rectangle round: with x 0 and cx 10, the right side fills 9..10.
void DrawBox3D(gfx::Canvas& dc, int x, int y, int cx, int cy, gfx::Color c1, gfx::Color c2) {
    FillBoxColor(dc, x, y, cx - 1, 1, c1);
    FillBoxColor(dc, x, y, 1, cy - 1, c1);
    FillBoxColor(dc, x + cx, y, -1, cy, c2);
    FillBoxColor(dc, x, y + cy, cx, -1, c2);
}

void DrawRect3D(gfx::Canvas& dc, const gfx::Rect& rc, gfx::Color c1, gfx::Color c2) {
    DrawBox3D(dc, rc.left, rc.top, rc.width(), rc.height(), c1, c2);
}

namespace {

void stroke(gfx::Canvas& dc, gfx::Point a, gfx::Point b) {
    dc.moveTo(a);
    dc.lineTo(b);
}

}  // namespace

// The right and bottom lines run at rc.right and rc.bottom themselves, not one pixel inside as in
// DrawBox3D.
void DrawRectOutline(gfx::Canvas& dc, const gfx::Rect& rc) {
    stroke(dc, {rc.left, rc.top}, {rc.right, rc.top});
    stroke(dc, {rc.right, rc.top}, {rc.right, rc.bottom});
    stroke(dc, {rc.left, rc.bottom}, {rc.right, rc.bottom});
    stroke(dc, {rc.left, rc.top}, {rc.left, rc.bottom});
}

// Flags combine, so 5 draws left and top. These bits mean something else than in DrawAlignedText,
// where 1 is centre.
void DrawRectSides(gfx::Canvas& dc, const gfx::Pen& pen, const gfx::Rect& rc, std::uint32_t flags) {
    gfx::ScopedPen scoped(dc, pen);
    if (flags & 1)
        stroke(dc, {rc.left, rc.top}, {rc.left, rc.bottom});
    if (flags & 2)
        stroke(dc, {rc.right, rc.top}, {rc.right, rc.bottom});
    if (flags & 4)
        stroke(dc, {rc.left, rc.top}, {rc.right, rc.top});
    if (flags & 8)
        stroke(dc, {rc.left, rc.bottom}, {rc.right, rc.bottom});
}

void DrawVertLine(gfx::Canvas& dc, int x, int y1, int y2, const gfx::Pen& pen) {
    gfx::ScopedPen scoped(dc, pen);
    stroke(dc, {x, y1}, {x, y2});
}

void DrawHorzLine(gfx::Canvas& dc, int y, int x1, int x2, const gfx::Pen& pen) {
    gfx::ScopedPen scoped(dc, pen);
    stroke(dc, {x1, y}, {x2, y});
}

// Strokes six rows, top to top + 5, with the current pen, whatever the height of the rect.
void DrawSquareMark(gfx::Canvas& dc, const gfx::Rect& rc) {
    for (int y = rc.top; y <= rc.top + 5; ++y)
        stroke(dc, {rc.left, y}, {rc.right, y});
}

// Centres the 8 x 7 shape in the rect: a width of 20 puts x at 6 from the left. Pen A draws the
// left slope, and the top edge too when pointing down; pen B draws the rest.
void DrawSortArrow(gfx::Canvas& dc, const gfx::Rect& rc, bool up, const gfx::Pen& penA, const gfx::Pen& penB) {
    const int x = rc.left + (rc.width() - 8) / 2;
    const int y = rc.top + (rc.height() - 7) / 2;
    dc.setPen(penA);
    if (up) {
        stroke(dc, {x + 3, y}, {x, y + 6});
        dc.setPen(penB);
        stroke(dc, {x, y + 6}, {x + 8, y + 6});
        stroke(dc, {x + 7, y + 5}, {x + 4, y - 1});
    } else {
        stroke(dc, {x, y + 1}, {x + 4, y + 7});
        stroke(dc, {x, y}, {x + 8, y});
        dc.setPen(penB);
        stroke(dc, {x + 4, y + 6}, {x + 8, y});
    }
}

void DrawAlignedText(gfx::Canvas& dc, const std::string& text, const gfx::Rect& rc, std::uint32_t flags, bool clamp) {
    DrawAlignedTextSized(dc, rc, flags, dc.textExtent(text), clamp, text);
}

void DrawAlignedTextSized(gfx::Canvas& dc, const gfx::Rect& rc, std::uint32_t flags, gfx::Size size, bool clamp,
                          const std::string& text) {
    // Only a zero width or height stops the drawing here; a reversed rect passes.
    if (rc.left == rc.right || rc.top == rc.bottom || text.empty())
        return;
    int x = rc.left;
    // Right wins over centre when both bits are set, and bottom wins over vertical centre.
    // Centring 25 in 10..50 gives 17.5, rounded to 18.
    if (flags & 2)
        x = rc.right - size.cx;
    else if (flags & 1)
        x = RoundEven((rc.left + rc.right - size.cx) / 2.0);
    int y = rc.top;
    if (flags & 8)
        y = rc.bottom - size.cy;
    else if (flags & 4)
        y = RoundEven((rc.top + rc.bottom - size.cy) / 2.0);
    // Text 60 wide, right-aligned in 10..50, would start at -10; clamping moves it to 10, so its
    // beginning stays in the rect and the excess runs out to the right.
    if (clamp) {
        x = std::max(x, rc.left);
        y = std::max(y, rc.top);
    }
    dc.textOut(x, y, text);
}

namespace {

gfx::Color midColor(gfx::Color a, gfx::Color b) {
    auto mid = [](int x, int y) { return std::uint8_t(RoundEven((x + y) / 2.0)); };
    return gfx::rgb(mid(gfx::redOf(a), gfx::redOf(b)), mid(gfx::greenOf(a), gfx::greenOf(b)),
                    mid(gfx::blueOf(a), gfx::blueOf(b)));
}

}  // namespace

void GradientFillRect(gfx::Canvas& dc, const gfx::Rect& rc, const TGradinetInfoList& stops, int mode, bool horizontal) {
    if (stops.empty())
        return;
    if (stops.size() == 1) {
        FillRectColor(dc, rc, stops[0].Color);
        return;
    }
    double sum = 0;
    for (const TGradinetInfo& s : stops)
        sum += s.Step;
    // The sum is a divisor in each mode below, so it has to be positive.
    if (sum <= 0)
        return;
    const int W = rc.width(), H = rc.height();
    const std::size_t n = stops.size();
    if (mode == 0) {
        int at = horizontal ? rc.left : rc.top;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            // n stops make n - 1 segments. An inner stop shares its weight equally between its two
            // segments, while the first and last give theirs whole: steps 1, 2, 1 over 100 pixels
            // make two segments of 50.
            const double weight = (i == 0 ? stops[i].Step : stops[i].Step / 2.0) +
                                  (i + 1 == n - 1 ? stops[i + 1].Step : stops[i + 1].Step / 2.0);
            const int len = RoundEven(weight / sum * (horizontal ? W : H));
            const gfx::Rect seg =
                horizontal ? gfx::Rect{at, rc.top, at + len, rc.bottom} : gfx::Rect{rc.left, at, rc.right, at + len};
            dc.gradientFill(seg, stops[i].Color, stops[i + 1].Color, horizontal);
            at += len;
        }
    } else if (mode == 1) {
        // Here the steps count bands of equal width. The last band runs to rc.right and takes up
        // the rounding: 3 bands over 100 are 33, 33 and 34 wide.
        const int w = RoundEven(W / sum);
        int x = rc.left;
        TColorList ramp;
        for (std::size_t i = 0; i < n; ++i) {
            const int bands = std::max(stops[i].Step, 0);
            // Neighbouring stops meet at the mid colour between them, and an inner stop passes
            // through its own colour halfway. The 0 given as the middle colour is ignored because
            // split is false.
            if (i == 0)
                BuildColorRamp(stops[0].Color, 0, midColor(stops[0].Color, stops[1].Color), ramp, false, bands);
            else if (i == n - 1)
                BuildColorRamp(midColor(stops[i - 1].Color, stops[i].Color), 0, stops[i].Color, ramp, false, bands);
            else
                BuildColorRamp(midColor(stops[i - 1].Color, stops[i].Color), stops[i].Color,
                               midColor(stops[i].Color, stops[i + 1].Color), ramp, true, bands);
            for (int b = 0; b < bands; ++b) {
                const bool last = i == n - 1 && b == bands - 1;
                FillRectColor(dc, {x, rc.top, last ? rc.right : x + w, rc.bottom}, ramp[std::size_t(b)]);
                x += w;
            }
        }
    } else {
        int x = rc.left;
        for (const TGradinetInfo& s : stops) {
            // Lengths follow the weights: steps 1 and 3 over 200 pixels give 50 and 150. The
            // horizontal argument matters only in mode 0.
            const int len = RoundEven(s.Step / sum * W);
            FillRectColor(dc, {x, rc.top, x + len, rc.bottom}, s.Color);
            x += len;
        }
    }
}

void BuildColorRamp(gfx::Color from, gfx::Color middle, gfx::Color to, TColorList& list, bool split, int count) {
    list.assign(std::size_t(std::max(count, 0)), 0);
    auto channel = [](gfx::Color c, int shift) { return int((c >> shift) & 0xFF); };
    auto ramp = [&](gfx::Color a, gfx::Color b, int steps, int first, int last) {
        for (int i = first; i < last; ++i) {
            gfx::Color out = 0;
            for (int shift : {0, 8, 16}) {
                // The step is a whole number per channel, and the end colour is left for whatever
                // follows: 0 to 100 in 4 steps gives 0, 25, 50, 75. The test avoids a division by
                // zero when half of a split ramp has no steps.
                const int step = steps > 0 ? RoundEven(double(channel(b, shift) - channel(a, shift)) / steps) : 0;
                // The mask also keeps one channel from spilling into the next when they are
                // joined.
                const int v = (channel(a, shift) + (i - first) * step) & 0xFF;  // kept to 8 bits
                out |= gfx::Color(v) << shift;
            }
            list[std::size_t(i)] = out;
        }
    };
    if (!split) {
        ramp(from, to, count, 0, count);
        return;
    }
    // A count of 1 gives h = 0: the first half is empty and the single entry is the middle colour.
    const int h = RoundEven(count / 2.0);
    ramp(from, middle, h, 0, std::min(h, count));
    ramp(middle, to, h, std::min(h, count), count);
}

// A box larger than rc overhangs on both sides. `out` may be rc itself, because no value is read
// after it has been overwritten with something else.
void CenterRectInRect(const gfx::Rect& rc, int width, int height, gfx::Rect& out) {
    out.left = rc.left + RoundEven((rc.width() - width) / 2.0);
    out.top = rc.top + RoundEven((rc.height() - height) / 2.0);
    out.right = out.left + width;
    out.bottom = out.top + height;
}

// Integer division, not RoundEven: a width of 5 puts the centre 2 from the left.
void RectCenter(const gfx::Rect& rc, gfx::Point& out) { out = {rc.left + rc.width() / 2, rc.top + rc.height() / 2}; }

void NormalizeRect(gfx::Rect& rc) {
    if (rc.left > rc.right)
        std::swap(rc.left, rc.right);
    if (rc.top > rc.bottom)
        std::swap(rc.top, rc.bottom);
}

// Without an overlap the result is reversed, not empty: 0..10 clipped to 20..30 becomes left 20,
// right 10. Check for that before filling, since FillRectColor would swap the sides and paint.
void ClipRectTo(gfx::Rect& rc, const gfx::Rect& bounds) {
    rc.left = std::max(rc.left, bounds.left);
    rc.top = std::max(rc.top, bounds.top);
    rc.right = std::min(rc.right, bounds.right);
    rc.bottom = std::min(rc.bottom, bounds.bottom);
}

// 0.125 to 2 places becomes 12.5, then 12, then 0.12. A negative n rounds before the decimal
// point: 1234 with -2 gives 1200.
double RoundToDecimals(int n, double x) {
    const double scale = std::pow(10.0, n);
    return std::nearbyint(x * scale) / scale;
}

std::string CardinalToStr(std::uint32_t value) { return std::to_string(value); }

}  // namespace widgets
