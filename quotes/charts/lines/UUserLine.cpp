/*
 * Turns the stored values and bar indexes of a user line into pixels, and from these into a
 * picture or a hit result. Geometry takes a snapshot that both BuildUserLinePicture and
 * UserLineHitPart read; they share FanSlopes and LevelRow, so what is drawn and what can be
 * grabbed stay in step. SelectAt stores the part hit in m_nStatus, and the next Draw reads it to
 * decide on percentages and vertical guides. Without VC nothing is drawn or hit.
 */
#include "quotes/charts/lines/UUserLine.h"

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "widgets/UGdiMgr.h"
#include "widgets/chart/PixelMath.h"
#include "widgets/frame/GraphicsObject.h"
#include "widgets/uColorMgrEx.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace quotes::charts::lines {

using widgets::pixel::RoundHalfEven;
using widgets::pixel::Trunc;

namespace {

// Red goes in the lowest byte: rgb(255, 255, 82) is 0x52FFFF.
constexpr gfx::Color rgb(int r, int g, int b) { return gfx::Color(r | (g << 8) | (b << 16)); }

// Part 3 is left out: only a parallel's third point yields it, and this test is asked for
// regression kinds alone.
bool Grabbed(int status) { return status == 1 || status == 2 || status == kStatusBody; }

// A segment that starts beyond the area and points away from it is not drawn.
bool OutOfSight(gfx::Point p0, gfx::Point p1, const gfx::Rect& rc) {
    // Each axis is tested alone. With rc.right = 500, a segment from x = 600 to 700 is out of
    // sight, but one from 600 to 550 is kept, since its rays run back into the area.
    return (p0.x < p1.x && p0.x > rc.right) || (p1.x < p0.x && p0.x < rc.left) || (p0.y < p1.y && p0.y > rc.bottom) ||
           (p1.y < p0.y && p0.y < rc.top);
}

// The fan's ray slopes (times dy / dx), or none when the segment is too short.
std::vector<double> FanSlopes(int kind, int dx, int dy) {
    std::vector<double> out;
    const double parts = kind == ulGannsLine ? 4.0 : 3.0;
    // A quarter (or third) of the segment must span at least one pixel on both axes. This also
    // refuses dy = 0, so the slopes are non-zero and RayEnd can divide by them.
    if (dx == 0 || std::fabs(dx / parts) < 1 || std::fabs(dy / parts) < 1)
        return out;
    const double s = static_cast<double>(dy) / dx;
    for (int i = 1; i <= 3; ++i) {
        // For a segment of slope 1 this kind gets 4, 1/4, 2, 1/2, 4/3 and 3/4; the other gets 1/3,
        // 2/3 and 1, the last one prolonging the segment itself.
        if (kind == ulGannsLine) {
            out.push_back(4.0 / i * s);
            out.push_back(i / 4.0 * s);
        } else {
            out.push_back(i / 3.0 * s);
        }
    }
    return out;
}

// Runs the ray to the side edge that p1 points to, and if its row leaves the area there, solves
// for the column at the top or bottom edge instead. With right = 400, bottom = 300, p0 = (100,
// 100), p1 to the lower right and slope 2, column 399 gives row 698, so the ray ends at (200,
// 299).
gfx::Point RayEnd(gfx::Point p0, gfx::Point p1, double slope, const gfx::Rect& rc) {
    int x = p0.x < p1.x ? rc.right - 1 : 1;
    int y = RoundHalfEven(slope * (x - p0.x)) + p0.y;
    if (y < 0 || y >= rc.bottom) {
        y = p0.y < p1.y ? rc.bottom - 1 : 1;
        x = RoundHalfEven((y - p0.y) / slope) + p0.x;
    }
    return {x, y};
}

// Level 0 is the row of the first point and 100 that of the second; higher levels lie beyond the
// second. From y0 = 200 to y1 = 100, level 38.2 gives row 162 and 161.8 gives row 38.
int LevelRow(double level, int y0, int y1) {
    const double r = level / 100;
    return Trunc((1 - r) * y0 + r * y1 + 0.5);
}

// Offsets of p2 and p3 from the line through a and b (a.x != b.x).
std::pair<int, int> BandOffsets(gfx::Point a, gfx::Point b, gfx::Point p2, gfx::Point p3) {
    // Offsets are measured down the column, not at right angles, so adding one to the y of both
    // ends gives a parallel edge. For a = (0, 100), b = (100, 50) and p2 = (40, 60) the line is at
    // 80 and the offset is -20: negative means higher on the screen.
    const double s = static_cast<double>(b.y - a.y) / (b.x - a.x);
    return {RoundHalfEven(p2.y - (s * (p2.x - a.x) + a.y)), RoundHalfEven(p3.y - (s * (p3.x - a.x) + a.y))};
}

// On the segment the distances to both ends add up to its length. The slack of 0.2 is on that sum,
// so the sideways reach depends on the length and place: about 3 pixels at the middle of a
// 100-pixel segment, far less near its ends.
bool OnSegment(double ax, double ay, double bx, double by, gfx::Point m) {
    const double L = std::hypot(bx - ax, by - ay);
    const double da = std::hypot(m.x - ax, m.y - ay);
    const double db = std::hypot(m.x - bx, m.y - by);
    return da + db - L < 0.2;
}

bool OnSegment(gfx::Point a, gfx::Point b, gfx::Point m) { return OnSegment(a.x, a.y, b.x, b.y, m); }

}  // namespace

// The empty first entry lets a kind index the table directly; a new kind needs an entry here and a
// higher upper bound.
std::string_view UserLineKindLabel(int kind) {
    static constexpr std::string_view labels[] = {"",         "线段",         "黄金分割",    "甘氏线", "平行线",
                                                  "文字",     "速阻线",       "趋势线",      "波段线", "比例线",
                                                  "线性回归", "线性回归区域", "线性回归通道"};
    return kind >= 1 && kind <= 12 ? labels[kind] : std::string_view{};
}

std::vector<double> UserLineLevels(int kind) {
    switch (kind) {
        case ulGoldenSection:
            return {0, 23.6, 38.2, 50, 61.8, 100, 161.8, 261.8};
        case ulWaveLine:
            return {0, 25, 33.3, 50, 100};
        case ulPercentage:
            return {0, 12.5, 25, 33.3, 37.5, 50, 62.5, 66.7, 75, 87.5, 100};
        default:
            return {};
    }
}

// A branch that breaks out early leaves the picture without marks as well as segments. Text has no
// branch and gives an empty picture; Draw writes it on the canvas instead.
UserLinePicture BuildUserLinePicture(const UserLineGeometry& g) {
    UserLinePicture pic;
    auto p = g.pt;
    const gfx::Rect& rc = g.rc;
    auto seg = [&](gfx::Point a, gfx::Point b, bool dotted) { pic.segs.push_back({a, b, dotted}); };
    const int dx = p[1].x - p[0].x;
    const int dy = p[1].y - p[0].y;
    switch (g.kind) {
        case ulBeeLine:
            seg(p[0], p[1], false);
            pic.marks = {p[0], p[1]};
            break;
        case ulGoldenSection:
        case ulWaveLine:
        case ulPercentage:
            for (double k : UserLineLevels(g.kind)) {
                const int y = LevelRow(k, p[0].y, p[1].y);
                // The two levels through the defining points are solid, the rest dotted.
                // Percentages appear only in the complete status, so they are hidden while the
                // object is grabbed.
                seg({rc.left, y}, {rc.right, y}, !(k == 0 || k == 100));
                if (g.status == kStatusComplete)
                    pic.labels.push_back({{rc.left, y + 1}, core::format::Format("%.1f%%", {k})});
            }
            pic.marks = {p[0], p[1]};
            break;
        case ulGannsLine:
        case ulSZLine:
            if (OutOfSight(p[0], p[1], rc))
                break;
            seg(p[0], p[1], false);
            for (double s : FanSlopes(g.kind, dx, dy))
                seg(p[0], RayEnd(p[0], p[1], s, rc), true);
            pic.marks = {p[0], p[1]};
            break;
        case ulDirection:
            if (OutOfSight(p[0], p[1], rc))
                break;
            seg(p[0], p[1], false);
            // An upright or flat segment gets no extension; the hit test uses the same condition,
            // so there is no unseen line to grab.
            if (dx != 0 && dy != 0) {
                const double s = static_cast<double>(dy) / dx;
                seg({1, RoundHalfEven((1 - p[0].x) * s) + p[0].y},
                    {rc.right - 1, RoundHalfEven((rc.right - 1 - p[0].x) * s) + p[0].y}, true);
            }
            pic.marks = {p[0], p[1]};
            break;
        case ulParallel: {
            // The third point sets how far the fifth line is shifted from the first, and the
            // others stand at quarters of that shift. With p[0].y = 100 and p[2].y = 140 they
            // start at rows 100, 110, 120, 130 and 140; only the outer two are solid.
            const double ox = (p[2].x - p[0].x) / 4.0;
            const double oy = (p[2].y - p[0].y) / 4.0;
            for (int i = 0; i <= 4; ++i) {
                auto at = [&](gfx::Point q) {
                    return gfx::Point{RoundHalfEven(q.x + i * ox), RoundHalfEven(q.y + i * oy)};
                };
                seg(at(p[0]), at(p[1]), i != 0 && i != 4);
            }
            pic.marks = {p[0], p[1], p[2]};
            break;
        }
        case ulTropicLine:
            // While grabbed, vertical guides show which two bars bound the fit.
            if (Grabbed(g.status)) {
                seg({p[0].x, 0}, {p[0].x, rc.bottom}, false);
                seg({p[1].x, 0}, {p[1].x, rc.bottom}, false);
            }
            seg(p[0], p[1], false);
            pic.marks = {p[0], p[1]};
            break;
        case ulTropicArea:
        case ulTropicAlley: {
            gfx::Point a = p[0];
            gfx::Point b = p[1];
            // The channel runs to the right of its later point, so it takes them in bar order.
            if (g.kind == ulTropicAlley && g.cycle[0] >= g.cycle[1])
                std::swap(a, b);
            // Both ends in one column have no slope, and BandOffsets would divide by zero. The
            // envelope points p[2] and p[3] take no part in the swap above, because they stand for
            // the high and the low side, not for bar order.
            if (a.x == b.x)
                break;
            const auto [o2, o3] = BandOffsets(a, b, p[2], p[3]);
            seg({a.x, a.y + o2}, {b.x, b.y + o2}, false);
            seg({a.x, a.y + o3}, {b.x, b.y + o3}, false);
            if (g.kind == ulTropicAlley) {
                const double s = static_cast<double>(b.y - a.y) / (b.x - a.x);
                // Offset 0 extends the middle line along with the two edges.
                for (int o : {o2, o3, 0})
                    seg({a.x, a.y + o}, {rc.right - 1, RoundHalfEven((rc.right - 1 - a.x) * s) + a.y + o}, true);
            }
            if (Grabbed(g.status)) {
                seg({a.x, 0}, {a.x, rc.bottom}, false);
                seg({b.x, 0}, {b.x, rc.bottom}, false);
            }
            seg(a, b, false);
            pic.marks = {a, b};
            break;
        }
        default:
            break;
    }
    return pic;
}

// Points are tested before the body, since an end also lies on its own segment and could otherwise
// not be grabbed alone. The first point has a slightly wider reach and wins when points coincide.
// A text mark has no points to grab: its whole box counts as body, and it cannot be hit while its
// size is still zero.
int UserLineHitPart(const UserLineGeometry& g, gfx::Point m, gfx::Size textSize) {
    const auto& p = g.pt;
    if (g.kind == ulText) {
        const bool in = m.x >= p[0].x && m.x < p[0].x + textSize.cx && m.y >= p[0].y && m.y < p[0].y + textSize.cy;
        return in ? kStatusBody : 0;
    }
    if (std::abs(m.x - p[0].x) <= 3 && std::abs(m.y - p[0].y) <= 3)
        return 1;
    if (std::abs(m.x - p[1].x) <= 2 && std::abs(m.y - p[1].y) <= 2)
        return 2;
    if (g.kind == ulParallel && std::abs(m.x - p[2].x) <= 2 && std::abs(m.y - p[2].y) <= 2)
        return 3;
    const int dx = p[1].x - p[0].x;
    const int dy = p[1].y - p[0].y;
    bool body = false;
    switch (g.kind) {
        case ulBeeLine:
        case ulTropicLine:
        case ulTropicArea:
        case ulTropicAlley:
            body = OnSegment(p[0], p[1], m);
            break;
        case ulDirection:
            // The extended line is hit within 3 pixels measured vertically, so a steep line has to
            // be met more closely sideways.
            body =
                OnSegment(p[0], p[1], m) ||
                (dx != 0 && dy != 0 && std::fabs(static_cast<double>(dy) / dx * (m.x - p[0].x) - (m.y - p[0].y)) < 3);
            break;
        case ulGannsLine:
        case ulSZLine:
            // The rays leave the first point towards the second only. With dx = 50, a mouse 10
            // pixels left of the first point gives -500 and is refused; without this the slope
            // test below would also accept the opposite side.
            if (dx * (m.x - p[0].x) < 0 || dy * (m.y - p[0].y) < 0)
                return 0;
            body = OnSegment(p[0], p[1], m);
            for (double s : FanSlopes(g.kind, dx, dy))
                body = body || std::fabs(s * (m.x - p[0].x) - (m.y - p[0].y)) < 3;
            break;
        case ulGoldenSection:
        case ulWaveLine:
        case ulPercentage:
            for (double k : UserLineLevels(g.kind)) {
                const int y = LevelRow(k, p[0].y, p[1].y);
                // Levels past 100 may fall outside the pane, where clipping hides them, so such
                // rows cannot be hit.
                body = body || (y >= g.rc.top && y <= g.rc.bottom && std::abs(m.y - y) < 3);
            }
            break;
        case ulParallel: {
            const double ox = (p[2].x - p[0].x) / 4.0;
            const double oy = (p[2].y - p[0].y) / 4.0;
            // Quarter steps stay fractional here, which is why OnSegment has a form taking
            // doubles.
            for (int i = 0; i <= 4 && !body; ++i)
                body = OnSegment(p[0].x + i * ox, p[0].y + i * oy, p[1].x + i * ox, p[1].y + i * oy, m);
            break;
        }
        default:
            break;
    }
    return body ? kStatusBody : 0;
}

// ---- TUserLine ----------------------------------------------------------------------

TUserLine::TUserLine(widgets::TGraphicsObject* AOwner) : widgets::TLine(AOwner) {}

TUserLine::TUserLine(widgets::TGraphicsObject* AOwner, int kind, int points) : widgets::TLine(AOwner) {
    m_nUserLineType = kind;
    m_nPointCount = points;
}

// The kind and the point count are not copied, so the target must already be of the same kind. The
// loop stops at 20 units, which leaves the last cell as the closing NUL.
void TUserLine::Copy(const TUserLine& line) {
    m_nLineId = line.m_nLineId;
    m_aptSelect = line.m_aptSelect;
    m_anCycle = line.m_anCycle;
    m_szText.fill(0);
    for (int i = 0; i < kUserTextUnits && line.m_szText[i]; ++i)
        m_szText[i] = line.m_szText[i];
    m_nStatus = line.m_nStatus;
    m_bValid = line.m_bValid;
    m_rcRect = line.m_rcRect;
}

// Values are stored as plain prices and go through the log mapping only here, so a change of axis
// needs no change to the points. Adding 0.5 aims at the middle of the bar: bar 7 is placed at 7.5.
// A missing VC or an index outside 0 to 4 gives a default point.
gfx::Point TUserLine::PointToPixel(int index) const {
    if (!VC || index < 0 || index > 4)
        return {};
    double y = m_aptSelect[index].Y;
    if (m_nCoodType == 3 && m_logutil)
        y = m_logutil->GetLogByValue(y);
    return VC->Logic2Window({m_anCycle[index] + 0.5, y});
}

UserLineGeometry TUserLine::Geometry() const {
    UserLineGeometry g;
    g.kind = m_nUserLineType;
    // All five points are converted whatever the kind; BuildUserLinePicture and UserLineHitPart
    // read only those that their branch needs.
    for (int i = 0; i < 5; ++i)
        g.pt[i] = PointToPixel(i);
    g.cycle = m_anCycle;
    g.rc = m_rcRect;
    g.status = m_nStatus;
    return g;
}

// The fallback serves both a missing colour manager and a key it has no slot for.
gfx::Color TUserLine::KeyColor(const char* key, gfx::Color fallback) const {
    const gfx::Color* slot = m_colorMgr ? m_colorMgr->colorSlot(key) : nullptr;
    return slot ? *slot : fallback;
}

void TUserLine::Draw(gfx::Canvas& dc) {
    if (!VC || m_nStatus == kStatusCreating)
        return;
    const UserLineGeometry g = Geometry();
    // Clip, font, pen and colours changed below are undone by restoreState at the end, so no
    // return may be added in between.
    const gfx::CanvasState saved = dc.saveState();
    // Within the frame's paint region, as the panes clip their own drawing.
    dc.intersectClipRect(m_bDrawFgnd ? m_rcRectBk : m_rcRect);
    dc.setBkMode(gfx::BkMode::Transparent);
    const gfx::Color color = KeyColor("HQC_USERLINE_COLOR1", rgb(255, 255, 82));
    const gfx::Color selColor = KeyColor("HQC_USERLINE_COLOR2", rgb(255, 255, 255));
    const gfx::Font* font = widgets::TGdiMgr::GetInstance().GetFont(4);
    if (font)
        dc.setFont(*font);
    dc.setTextColor(color);
    if (m_nUserLineType == ulText) {
        const std::string text = Text();
        dc.textOut(g.pt[0].x, g.pt[0].y, text);
        // The hit test of a text mark relies on this extent, so after a change of text it uses the
        // old box until the next drawing.
        m_szTextSize = dc.textExtent(text);
        if (Selected) {
            dc.setPen(gfx::Pen::solid(selColor));
            const int y = g.pt[0].y + m_szTextSize.cy;
            dc.moveTo({g.pt[0].x, y});
            dc.lineTo({g.pt[0].x + m_szTextSize.cx, y});
        }
    } else {
        const UserLinePicture pic = BuildUserLinePicture(g);
        const gfx::Pen solid = gfx::Pen::solid(color);
        const gfx::Pen dotted{gfx::PenStyle::Dot, 1, color};
        for (const UserLineSeg& s : pic.segs) {
            dc.setPen(s.dotted ? dotted : solid);
            dc.moveTo(s.a);
            dc.lineTo(s.b);
        }
        for (const UserLineLabel& l : pic.labels)
            dc.textOut(l.at.x, l.at.y, l.text);
        // Marks come last so that they lie on top of the segments.
        if (Selected) {
            dc.setPen(gfx::Pen::solid(selColor));
            for (gfx::Point q : pic.marks)
                widgets::DrawSquareMark(dc, {q.x - 3, q.y - 3, q.x + 3, q.y + 3});
        }
    }
    dc.restoreState(saved);
}

bool TUserLine::InSelectRange(gfx::Point ptMouse) const {
    return VC && UserLineHitPart(Geometry(), ptMouse, m_szTextSize) != 0;
}

// Unlike InSelectRange this changes the object: a hit replaces the status with the part number, a
// miss leaves it. A level set then shows no percentages until the status is set back to complete.
bool TUserLine::SelectAt(gfx::Point ptMouse) {
    if (!VC)
        return false;
    const int part = UserLineHitPart(Geometry(), ptMouse, m_szTextSize);
    if (part == 0)
        return false;
    m_nStatus = part;
    return true;
}

std::string TUserLine::Text() const {
    std::u16string s;
    // The bound covers the whole array, so the loop ends even if no NUL is found.
    for (int i = 0; i < kUserTextUnits + 1 && m_szText[i]; ++i)
        s.push_back(m_szText[i]);
    return platform::text::utf16ToUtf8(s);
}

void TUserLine::SetText(std::string_view utf8) {
    std::u16string s = platform::text::utf8ToUtf16(utf8);
    if (s.size() > kUserTextUnits) {
        // 19 plain letters and one emoji make 21 units; cutting to 20 leaves half of the emoji,
        // which is dropped too, so 19 remain.
        s.resize(kUserTextUnits);
        // Never keep the first half of a surrogate pair.
        if (s.back() >= 0xD800 && s.back() <= 0xDBFF)
            s.pop_back();
    }
    // Cleared first, so a shorter text keeps no tail of a longer one and the unit after the text
    // is NUL.
    m_szText.fill(0);
    for (std::size_t i = 0; i < s.size(); ++i)
        m_szText[i] = s[i];
}

// The caller owns the new line and must check for null, which 0 ("no tool") also gives. The line
// starts in the creating status, in which Draw shows nothing.
std::unique_ptr<TUserLine> CreateUserLine(int nType, widgets::TGraphicsObject* AOwner) {
    switch (nType) {
        case ulBeeLine:
            return std::make_unique<TUserBeeLine>(AOwner);
        case ulGoldenSection:
            return std::make_unique<TUserGoldenSection>(AOwner);
        case ulGannsLine:
            return std::make_unique<TUserGannsLine>(AOwner);
        case ulParallel:
            return std::make_unique<TUserParallel>(AOwner);
        case ulText:
            return std::make_unique<TUserText>(AOwner);
        case ulSZLine:
            return std::make_unique<TUSERSZLine>(AOwner);
        case ulDirection:
            return std::make_unique<TUSERDirection>(AOwner);
        case ulWaveLine:
            return std::make_unique<TUserWaveLine>(AOwner);
        case ulPercentage:
            return std::make_unique<TUserPercentage>(AOwner);
        case ulTropicLine:
            return std::make_unique<TUserTropicLine>(AOwner);
        case ulTropicArea:
            return std::make_unique<TUserTropicArea>(AOwner);
        case ulTropicAlley:
            return std::make_unique<TUserTropicAlley>(AOwner);
        default:
            return nullptr;
    }
}

}  // namespace quotes::charts::lines
