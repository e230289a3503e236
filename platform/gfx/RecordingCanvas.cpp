/*
 * Turns each drawing call into a RecordedOp holding its arguments and a copy of the canvas state
 * at that moment. Drawing methods go through add(), which appends the op, and then fill in the
 * fields their kind uses. Measuring goes through textExtent() and textMetrics(), which share
 * pixelHeight() so that widths, line heights and drawText()'s layout agree. Tests read the list
 * back through ops(), opsOf() or texts().
 */
#include "platform/gfx/RecordingCanvas.h"

#include "platform/gfx/TextLayout.h"

#include <algorithm>
#include <cstdlib>

namespace gfx {

namespace {

int pixelHeight(const Font& f) { return f.height == 0 ? 12 : std::abs(f.height); }

}  // namespace

// The state is copied, so later pen, font or clip changes leave earlier ops as they were. The
// reference points into ops_ and holds only until the next add() or clear(), so callers fill the
// op in at once.
RecordedOp& RecordingCanvas::add(OpKind k) {
    thread_.check();
    RecordedOp& op = ops_.emplace_back();
    op.kind = k;
    op.state = state_;
    return op;
}

// Gives copies, which stay valid after clear() or further drawing.
std::vector<RecordedOp> RecordingCanvas::opsOf(OpKind k) const {
    std::vector<RecordedOp> out;
    std::copy_if(ops_.begin(), ops_.end(), std::back_inserter(out), [k](const RecordedOp& o) { return o.kind == k; });
    return out;
}

std::vector<std::string> RecordingCanvas::texts() const {
    std::vector<std::string> out;
    for (const RecordedOp& o : ops_)
        if (o.kind == OpKind::TextOut || o.kind == OpKind::DrawText)
            out.push_back(o.text);
    return out;
}

void RecordingCanvas::polyline(std::span<const Point> pts) {
    add(OpKind::Polyline).points.assign(pts.begin(), pts.end());
}

// The counts are stored as given, without checking them against the number of points.
void RecordingCanvas::polyPolyline(std::span<const Point> pts, std::span<const int> counts) {
    RecordedOp& op = add(OpKind::PolyPolyline);
    op.points.assign(pts.begin(), pts.end());
    op.counts.assign(counts.begin(), counts.end());
}

void RecordingCanvas::polygon(std::span<const Point> pts) {
    add(OpKind::Polygon).points.assign(pts.begin(), pts.end());
}

void RecordingCanvas::polyPolygon(std::span<const Point> pts, std::span<const int> counts) {
    RecordedOp& op = add(OpKind::PolyPolygon);
    op.points.assign(pts.begin(), pts.end());
    op.counts.assign(counts.begin(), counts.end());
}

void RecordingCanvas::rectangle(const Rect& r) { add(OpKind::Rectangle).rect = r; }

void RecordingCanvas::roundRect(const Rect& r, int ellipseWidth, int ellipseHeight) {
    RecordedOp& op = add(OpKind::RoundRect);
    op.rect = r;
    op.points = {Point{ellipseWidth, ellipseHeight}};
}

void RecordingCanvas::ellipse(const Rect& r) { add(OpKind::Ellipse).rect = r; }

void RecordingCanvas::pie(const Rect& r, Point start, Point end) {
    RecordedOp& op = add(OpKind::Pie);
    op.rect = r;
    op.points = {start, end};
}

void RecordingCanvas::fillRect(const Rect& r, const Brush& b) {
    RecordedOp& op = add(OpKind::FillRect);
    op.rect = r;
    // The brush comes as an argument and need not be the selected one, which op.state holds.
    op.brush = b;
}

void RecordingCanvas::gradientFill(const Rect& r, Color from, Color to, bool horizontal) {
    RecordedOp& op = add(OpKind::GradientFill);
    op.rect = r;
    op.color = from;
    op.color2 = to;
    op.horizontal = horizontal;
}

void RecordingCanvas::drawFocusRect(const Rect& r) { add(OpKind::FocusRect).rect = r; }

void RecordingCanvas::textOut(int x, int y, std::string_view utf8) {
    RecordedOp& op = add(OpKind::TextOut);
    op.points = {Point{x, y}};
    op.text = std::string(utf8);
}

// For height -12 the cell is 6 wide, so "aé" measures 6 + 12 = 18: the second byte of "é" is a
// continuation byte and adds nothing.
Size RecordingCanvas::textExtent(std::string_view utf8) const {
    const int h = pixelHeight(state_.font);
    const int cw = std::max(1, h / 2);
    int w = 0;
    for (unsigned char c : utf8) {
        if (c < 0x80)
            w += cw;
        else if ((c & 0xC0) != 0x80)
            w += 2 * cw;  // the lead byte of a wider character
    }
    return {w, h};
}

TextMetrics RecordingCanvas::textMetrics() const {
    const int h = pixelHeight(state_.font);
    TextMetrics tm;
    tm.height = h;
    // Taking the ascent as the remainder keeps ascent + descent equal to the height despite the
    // rounding: 12 gives 10 + 2.
    tm.ascent = h - h / 5;
    tm.descent = h / 5;
    tm.aveCharWidth = std::max(1, h / 2);
    return tm;
}

int RecordingCanvas::drawText(std::string_view utf8, Rect& r, std::uint32_t flags) {
    const TextMetrics tm = textMetrics();
    const TextLayout layout = layoutText(
        utf8, r, flags, [this](std::string_view s) { return textExtent(s).cx; }, tm.height, tm.aveCharWidth);
    // A measuring call changes the caller's rectangle and records nothing, so it shows up neither
    // in ops() nor in texts().
    if (flags & DT_CALCRECT) {
        r = layout.extent;
        return layout.result;
    }
    RecordedOp& op = add(OpKind::DrawText);
    op.rect = r;
    // The text is kept as passed, with its '&' characters; the points hold where each laid-out run
    // starts. Empty text is still recorded, without points.
    op.text = std::string(utf8);
    op.flags = flags;
    for (const TextRun& run : layout.runs)
        op.points.push_back({run.x, run.y});
    return layout.result;
}

// The bitmap's pixels are not recorded, only where they would go and come from.
void RecordingCanvas::blit(const Rect& dst, const Bitmap&, Point srcPos, Rop3 rop) {
    RecordedOp& op = add(OpKind::Blit);
    op.rect = dst;
    op.points = {srcPos};
    op.flags = static_cast<std::uint32_t>(rop);
}

void RecordingCanvas::stretchBlit(const Rect& dst, const Bitmap& src, const Rect& from, bool smooth,
                                  Color transparent) {
    RecordedOp& op = add(OpKind::StretchBlit);
    op.rect = dst;
    op.points = {Point{from.left, from.top}, Point{from.right, from.bottom}};
    op.flags = smooth ? 1 : 0;
    op.color = transparent;
    op.sourceSize = {src.width(), src.height()};
}

void RecordingCanvas::alphaFillRect(const Rect& r, Color c, std::uint8_t alpha) {
    RecordedOp& op = add(OpKind::AlphaFill);
    op.rect = r;
    op.color = c;
    op.color2 = alpha;
}

void RecordingCanvas::setPixel(Point p, Color c) {
    RecordedOp& op = add(OpKind::SetPixel);
    op.points = {p};
    op.color = c;
}

}  // namespace gfx
