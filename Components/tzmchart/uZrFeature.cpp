/*
 * Creates, draws, hit-tests and deletes the annotations a user places on a chart. TZrAllFeature
 * owns the features and refers to them by index; deleting one only marks it, so the other indexes
 * stay valid. TFeature works out its handle points, arrow heads and leader line from its corner
 * coordinates and tip. DrawPointRect stores the handle rectangles it paints in the feature, and
 * PtInFeaturePointRC later tests the mouse against them, so handles must be drawn before they can
 * be hit. Handle numbers are positions in the list from HandlePoints, and its order must not
 * change on its own.
 */
#include "Components/tzmchart/uZrFeature.h"

#include "platform/gfx/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tzmchart {

// Decides between two kinds of geometry: these types get three handles and are hit near the
// segment, while the others are treated as boxes.
bool IsLineFeature(TFeatureType t) {
    return t == TFeatureType::ftLine || t == TFeatureType::ftArrow || t == TFeatureType::ftVLine ||
           t == TFeatureType::ftHLine;
}

// Features of these types are deleted by DeleteFeatureNullText while their text is empty.
bool IsNoteFeature(TFeatureType t) { return t == TFeatureType::ftText || t == TFeatureType::ftTextArrow; }

bool IsLineTool(TTool t) {
    return t == TTool::AddLine || t == TTool::AddArrow || t == TTool::AddVLine || t == TTool::AddHLine;
}

bool IsAreaTool(TTool t) {
    switch (t) {
        case TTool::AddRect:
        case TTool::AddRadio:
        case TTool::AddText:
        case TTool::AddTextArrow:
        case TTool::AddFillRect:
        case TTool::AddFillRadio:
        case TTool::AddVRect:
        case TTool::AddHRect:
            return true;
        default:
            return false;
    }
}

bool IsDrawingTool(TTool t) { return IsLineTool(t) || IsAreaTool(t); }

// Takes the chart font but forces a Chinese typeface with its matching character set, and a size
// of at least 9: 7 becomes 9, 12 stays.
void TFeature::SetFont(const TFont& f) {
    FFont = f;
    FFont.Name = "新宋体";
    FFont.Charset = gfx::GB2312_CHARSET;
    FFont.Size = std::max(FFont.Size, 9);
}

// Lines give start, middle and end. Boxes give eight points going round from (x1,y1), with corners
// at even and side middles at odd positions; the tip of a text arrow follows as number 8. For
// corners (10,20) and (30,60), number 3 is (30,40) and number 7 is (10,40). The corners are not
// sorted, so a box dragged backwards has its handles mirrored.
std::vector<gfx::Point> TFeature::HandlePoints() const {
    const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    if (IsLineFeature(FType))
        return {{x1, y1}, {mx, my}, {x2, y2}};
    std::vector<gfx::Point> p{{x1, y1}, {mx, y1}, {x2, y1}, {x2, my}, {x2, y2}, {mx, y2}, {x1, y2}, {x1, my}};
    if (FType == TFeatureType::ftTextArrow)
        p.push_back({ax, ay});
    return p;
}

// Draws one head with its tip at p2 for a line coming from p1. The style matters only as solid or
// open here; which end gets a head is settled by the caller.
void TFeature::DrawArrow(gfx::Point p1, gfx::Point p2, gfx::Canvas& ca, TArrowStyle style, gfx::Color color,
                         int lineWidth) const {
    // Two equal points have no direction to aim the head along.
    if (p1 == p2)
        return;
    // Each step of ArrowHeight adds 5 pixels to a base length of 10, and each step of ArrowWidth
    // adds 5 degrees to a base half angle of 10. A width of 1 and a height of 0 give sides 10
    // long, 15 degrees off the line.
    const int len = 5 * ArrowHeight + 10;
    const double half = (5 * ArrowWidth + 10) * M_PI / 180;
    const double a = VectorAngle(p1.x, p1.y, p2.x, p2.y);
    const auto [q1, q2] = NearestCornerPair(PolarPoint(p2, len, a + half), PolarPoint(p2, len, a - half), a);
    const bool solid =
        style == TArrowStyle::asRightSolid || style == TArrowStyle::asLeftSolid || style == TArrowStyle::asSolid;
    gfx::ScopedPen pen(ca, MakePen(color, 1));
    if (solid) {
        const gfx::Point tri[3] = {p2, q1, q2};
        if (lineWidth > 1) {
            // A thick line would stick out of the head: whiten it under the
            // tip, then redraw it only inside the triangle.
            ca.fillRect({p2.x - lineWidth, p2.y - lineWidth, p2.x + lineWidth + 1, p2.y + lineWidth + 1},
                        gfx::Brush::solid(0xFFFFFF));
            const gfx::Point org = ca.viewportOrg();
            // The clip region is in device coordinates while drawing uses logical ones, so the
            // viewport origin is added by hand: with origin (100,50), a tip at (10,10) becomes
            // (110,60).
            const gfx::Point device[3] = {
                {p2.x + org.x, p2.y + org.y}, {q1.x + org.x, q1.y + org.y}, {q2.x + org.x, q2.y + org.y}};
            gfx::Region head = gfx::Region::polygon(device);
            const bool hadClip = ca.hasClip();
            // Saved before the clip is replaced. Intersecting with it keeps the head from painting
            // outside an area the caller had already limited.
            const gfx::Region oldClip = ca.clipRegion();
            if (hadClip)
                head.intersect(oldClip);
            ca.setClipRegion(head);
            {
                gfx::ScopedPen wide(ca, MakePen(color, lineWidth));
                const gfx::Point line[2] = {p1, p2};
                ca.polyline(line);
            }
            // Having no clip is a separate state from having a region, so it is restored by
            // clearing rather than by setting the saved one.
            if (hadClip)
                ca.setClipRegion(oldClip);
            else
                ca.clearClip();
        }
        gfx::ScopedBrush fill(ca, gfx::Brush::solid(color));
        ca.polygon(tri);
    } else {
        const gfx::Point s1[2] = {p2, q1}, s2[2] = {p2, q2};
        ca.polyline(s1);
        ca.polyline(s2);
    }
}

// Right styles put the head at b, left styles at a by swapping the points, and the two-sided
// styles do both.
void TFeature::DrawArrowHeads(gfx::Canvas& ca, gfx::Point a, gfx::Point b, gfx::Color color, int lineWidth) const {
    switch (ArrowStyle) {
        case TArrowStyle::asNone:
            return;
        case TArrowStyle::asRightSolid:
        case TArrowStyle::asRightClear:
            DrawArrow(a, b, ca, ArrowStyle, color, lineWidth);
            return;
        case TArrowStyle::asLeftSolid:
        case TArrowStyle::asLeftClear:
            DrawArrow(b, a, ca, ArrowStyle, color, lineWidth);
            return;
        case TArrowStyle::asSolid:
        case TArrowStyle::asClear:
            DrawArrow(a, b, ca, ArrowStyle, color, lineWidth);
            DrawArrow(b, a, ca, ArrowStyle, color, lineWidth);
            return;
    }
}

// Picks the middle of the box side that faces the tip. Above and below are tested first, so they
// win for a diagonal tip: with a box from (10,20) to (30,60) and a tip at (50,10), the line leaves
// from (20,20). A tip inside the box or on its edge uses the bottom middle.
gfx::Point TFeature::ArrowLineStart() const {
    const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    const int mx = (l + r) / 2, my = (t + b) / 2;
    if (ay < t)
        return {mx, t};
    if (ay > b)
        return {mx, b};
    if (ax > r)
        return {r, my};
    if (ax < l)
        return {l, my};
    return {mx, b};
}

void TFeature::DrawArrowLine(gfx::Canvas& ca) const {
    const gfx::Point s = ArrowLineStart(), tip{ax, ay};
    {
        gfx::ScopedPen pen(ca, MakePen(ALineColor, ALineWidth, ALineStyle));
        const gfx::Point line[2] = {s, tip};
        ca.polyline(line);
    }
    TFeature head = *this;
    // The head is at the tip whatever side the style names, and a style of none still gets a solid
    // one, so the leader line always ends in an arrow.
    head.DrawArrow(s, tip, ca, ArrowStyle == TArrowStyle::asNone ? TArrowStyle::asRightSolid : ArrowStyle, ALineColor,
                   ALineWidth);
}

// Paints over every possible handle position in white, including those DrawPointRect leaves out
// for this type. The stored rectangles in rc are not changed.
void TFeature::ClearPointRect(gfx::Canvas& ca) const {
    for (const gfx::Point& p : HandlePoints())
        ca.fillRect(HandleRect(p), gfx::Brush::solid(0xFFFFFF));
}

bool TFeature::PtInTextArrow(int x, int y) const {
    if (PointInRect(x, y, {x1, y1, x2, y2}))
        return true;
    return NearSegment({x, y}, ArrowLineStart(), {ax, ay});
}

// --- the container -----------------------------------------------------------------

int TZrAllFeature::AddFeature(const std::vector<std::string>& listSeid, TTool tool, const TFont& chartFont) {
    auto f = std::make_unique<TFeature>();
    f->ListSeID = listSeid;
    auto filled = [&] {
        f->AreaColor = 0xC0DCC0;
        f->AreaStyle = TBrushStyle::bsSolid;
    };
    switch (tool) {
        case TTool::AddLine:
            f->FType = TFeatureType::ftLine;
            break;
        case TTool::AddArrow:
            f->FType = TFeatureType::ftArrow;
            f->ArrowStyle = TArrowStyle::asRightSolid;
            break;
        case TTool::AddVLine:
            f->FType = TFeatureType::ftVLine;
            break;
        case TTool::AddHLine:
            f->FType = TFeatureType::ftHLine;
            break;
        case TTool::AddRect:
            f->FType = TFeatureType::ftRect;
            break;
        case TTool::AddFillRect:
            f->FType = TFeatureType::ftRect;
            filled();
            break;
        case TTool::AddRadio:
            f->FType = TFeatureType::ftRadio;
            break;
        case TTool::AddFillRadio:
            f->FType = TFeatureType::ftRadio;
            filled();
            break;
        case TTool::AddVRect:
            f->FType = TFeatureType::ftVRect;
            filled();
            break;
        case TTool::AddHRect:
            f->FType = TFeatureType::ftHrect;
            filled();
            break;
        case TTool::AddText:
        case TTool::AddTextArrow:
            f->FType = tool == TTool::AddText ? TFeatureType::ftText : TFeatureType::ftTextArrow;
            f->LineWidth = 0;
            f->SetFont(chartFont);
            f->Align = TAlignZM::alCenter;
            f->ArrowStyle = TArrowStyle::asRightSolid;
            break;
        default:
            return ChartNone;
    }
    Feature.push_back(std::move(f));
    return int(Feature.size()) - 1;
}

// The object stays in its slot, hidden and marked, because erasing it would shift the indexes
// after it, including SelectFeatureID. An invalid index is ignored.
void TZrAllFeature::DeleteFeature(int index) {
    if (!ValidIndex(index))
        return;
    Feature[std::size_t(index)]->Visible = false;
    Feature[std::size_t(index)]->Deleted = true;
    if (index == SelectFeatureID)
        SelectFeatureID = ChartNone;
}

void TZrAllFeature::DeleteFeatureNullText() {
    // DeleteFeature does not shrink the list, so calling it inside this loop skips nothing.
    for (std::size_t i = 0; i < Feature.size(); ++i)
        if (IsNoteFeature(Feature[i]->FType) && Feature[i]->Text.empty())
            DeleteFeature(int(i));
}

// Finds the feature under a point and returns its index without making it the selection. Empty
// notes are removed first, so a search can change the list's contents. The scan starts at index 0,
// so where features overlap the one added earliest wins.
int TZrAllFeature::SelectFeature(int x, int y) {
    DeleteFeatureNullText();
    if (Feature.empty())
        SelectFeatureID = ChartNone;
    for (std::size_t i = 0; i < Feature.size(); ++i) {
        const TFeature& f = *Feature[i];
        if (!f.Visible)
            continue;
        if (f.FType == TFeatureType::ftTextArrow && f.PtInTextArrow(x, y))
            return int(i);
        // The 5-pixel margin gives flat lines an area to hit: a line from (10,50) to (90,50) gets
        // a box from (5,45) to (95,55).
        const gfx::Rect box{std::min(f.x1, f.x2) - 5, std::min(f.y1, f.y2) - 5, std::max(f.x1, f.x2) + 5,
                            std::max(f.y1, f.y2) + 5};
        if (!PointInRect(x, y, box))
            continue;
        // The box of a slanted line is mostly empty space, so the point must also lie near the
        // segment itself.
        if (IsLineFeature(f.FType) && !NearSegment({x, y}, {f.x1, f.y1}, {f.x2, f.y2}))
            continue;
        return int(i);
    }
    return ChartNone;
}

// A simpler test than SelectFeature: no margin, no distance to the line and no leader line.
bool TZrAllFeature::PtInFeature(int x, int y) const {
    for (const auto& f : Feature)
        if (f->Visible && PointInRect(x, y, {f->x1, f->y1, f->x2, f->y2}))
            return true;
    return false;
}

// Sets the chart's rcIndex to the number of the handle hit, to -1 for the inside of a box, or to
// ChartNone. Lines never give -1.
void TZrAllFeature::PtInFeaturePointRC(int x, int y) {
    TChartZm& c = GB.Chart();
    c.rcIndex = ChartNone;
    const TFeature* f = Selected();
    if (!f)
        return;
    const std::vector<gfx::Point> pts = f->HandlePoints();
    for (const gfx::Rect& r : f->rc)
        if (PointInRect(x, y, r)) {
            for (std::size_t n = 0; n < pts.size(); ++n)
                if (TFeature::HandleRect(pts[n]) == r) {
                    c.rcIndex = int(n);
                    return;
                }
        }
    if (!IsLineFeature(f->FType) && PointInRect(x, y, {f->x1, f->y1, f->x2, f->y2}))
        c.rcIndex = -1;
}

// Draws the handles a type can use and records them for the mouse test. While the text editor is
// visible, or for an invalid index, it returns early and rc keeps its earlier contents.
void TZrAllFeature::DrawPointRect(int index, gfx::Canvas& ca) {
    if (EdtFeatureText.Visible || !ValidIndex(index))
        return;
    TFeature& f = *Feature[std::size_t(index)];
    const std::vector<gfx::Point> pts = f.HandlePoints();
    std::vector<int> which;
    switch (f.FType) {
        case TFeatureType::ftVRect:
            // The right and left side middles; ftHrect below uses the top and bottom ones, and
            // vertical and horizontal lines just their middle point.
            which = {3, 7};
            break;
        case TFeatureType::ftHrect:
            which = {1, 5};
            break;
        case TFeatureType::ftVLine:
        case TFeatureType::ftHLine:
            which = {1};
            break;
        default:
            for (std::size_t i = 0; i < pts.size(); ++i)
                which.push_back(int(i));
    }
    gfx::ScopedPen pen(ca, MakePen(0, 1));
    gfx::ScopedBrush aqua(ca, gfx::Brush::solid(0xFFFF00));
    // Cleared before drawing so that rc matches what is now on the canvas.
    f.rc.clear();
    for (int n : which) {
        const gfx::Rect r = TFeature::HandleRect(pts[std::size_t(n)]);
        ca.rectangle(r);
        f.rc.push_back(r);
    }
}

void TZrAllFeature::ClearFeatureRect(gfx::Canvas& ca) {
    // Covers deleted features too, so handles painted before a deletion are also wiped.
    for (const auto& f : Feature)
        f->ClearPointRect(ca);
}

// Draws a row of sample arrows, each in a cell 60 pixels wide: first the styles, then five head
// widths, then three head heights. The shared x moves on after each sample, so the order of the
// loops fixes which cell shows what.
void TZrAllFeature::DrawArrows(gfx::Canvas& ca) {
    TFeature f;
    f.ALineColor = 0;
    int x = 0;
    auto sample = [&](TArrowStyle style, int width, int height) {
        f.ArrowWidth = width;
        f.ArrowHeight = height;
        f.ArrowStyle = style;
        {
            gfx::ScopedPen pen(ca, MakePen(0, 1));
            const gfx::Point line[2] = {{x, 9}, {x + 60, 9}};
            ca.polyline(line);
        }
        f.DrawArrowHeads(ca, {x, 9}, {x + 60, 9}, 0, 1);
        x += 60;
    };
    // Runs through the enum's numeric values, so asClear has to stay the last style for the row to
    // be complete.
    for (int s = 0; s <= int(TArrowStyle::asClear); ++s)
        sample(TArrowStyle(s), 1, 0);
    // Widths 0 to 4 give half angles of 10 to 30 degrees, and heights 0 to 2 in the next loop give
    // lengths of 10, 15 and 20 pixels.
    for (int w = 0; w <= 4; ++w)
        sample(TArrowStyle::asRightClear, w, 0);
    for (int h = 0; h <= 2; ++h)
        sample(TArrowStyle::asRightClear, 0, h);
}

}  // namespace tzmchart
