/*
 * Lays out a chart's plot areas, maps pointer positions to them and draws their value axes.
 * GetImgCount rebuilds Img from the series' positions, and the hit tests, hints and pointer tools
 * then work on that list together with the drag state kept in GB.Chart(). DrawPageAxis settles an
 * axis' bounds and passes control to DrawAxis, which picks the linear or logarithmic branch; that
 * branch rounds the bounds and draws ticks, labels and grid. The drawing methods work on a copy of
 * the axis, which the caller stores back in AllAx.Axis. Img has to be filled first, since the axis
 * code addresses areas by index.
 */
#include "Components/tzmchart/UZrAllImg.h"

#include "core/format/ZrFormat.h"
#include "platform/gfx/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tzmchart {

namespace {

// NaN fails both comparisons and yields 0, like zero itself.
int signOf(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

double pow10(double e) { return std::pow(10.0, e); }

}  // namespace

// Areas come out in the order top, center, bottom, which other methods rely on when they take
// Img[0] as the upper one. An area exists as soon as a series names its position, even a hidden
// one; ImgCount counts just those with a visible series.
void TAllImg::GetImgCount() {
    Img.clear();
    for (TImgPosition p : {TImgPosition::ipTop, TImgPosition::ipCenter, TImgPosition::ipBottom})
        AddImg(p);
    int count = 0;
    for (TImg& im : Img) {
        im.HasSeries = std::any_of(AllSe.Series.begin(), AllSe.Series.end(),
                                   [&](const auto& s) { return s->Visible && s->ImgPosition == im.Position; });
        count += im.HasSeries;
    }
    GB.Chart().ImgCount = count;
    // A lone visible area takes the full scale, so a Scale of 0.6 is parked in OldScale and
    // becomes 1. The branch below restores it and tests the number of areas, not the visible
    // count.
    if (count == 1 && Scale != 1) {
        OldScale = Scale;
        Scale = 1;
    } else if (Img.size() > 1 && OldScale > 0 && OldScale < 1) {
        Scale = OldScale;
    }
}

// Adds at most one area per position, and none when no series uses it. The first series found
// there receives the new index as its ImgID; the others at that position are not touched here.
void TAllImg::AddImg(TImgPosition p) {
    for (const TImg& im : Img)
        if (im.Position == p)
            return;
    for (auto& s : AllSe.Series) {
        if (s->ImgPosition != p)
            continue;
        TImg im;
        im.Position = p;
        // DrawLeftAxis draws the grid while this is false and then sets it, so a rebuilt area gets
        // its grid again.
        im.HasGrid = false;
        Img.push_back(im);
        s->ImgID = int(Img.size()) - 1;
        return;
    }
}

// The result points into Img and dangles once GetImgCount rebuilds the list. A position outside
// each area falls back to the first one, so null means that there are no areas. Side-laid charts
// are tested along x, upright ones along y, edges included.
TImg* TAllImg::GetCurrentImg(int x, int y) {
    if (Img.empty())
        return nullptr;
    for (TImg& im : Img) {
        if (GB.Chart().IsHBar ? (im.Left <= x && x <= im.Left + im.Width) : (im.Top() <= y && y <= im.Bottom))
            return &im;
    }
    return &Img.front();
}

// The edges are excluded here, unlike in GetCurrentImg, so a pointer exactly on an area's top or
// bottom line gets no hint from that area. The first non-empty mark wins.
std::string TAllImg::GetDataHint(int x, int y, TSeriesStyle style) {
    for (const TImg& im : Img) {
        if (!(im.Top() < y && y < im.Bottom))
            continue;
        std::string h = AllSe.GetMark(im.Position, style, x, y);
        if (!h.empty())
            return h;
    }
    return {};
}

// --- selection, marks and pointer tools ------------------------------------------

void TAllImg::drawSelectShapes(gfx::Canvas& ca, gfx::Color color, bool insideTest) {
    // Draws the selection in the given colour: the stored rectangle, or for a series a small box
    // on each non-null point. Drawing and erasing share this code so that both cover the same
    // pixels.
    const tSelectImg& sel = GB.Chart().SelectImg;
    if (sel.Style == TSelectType::stNil)
        return;
    gfx::ScopedPen pen(ca, MakePen(color, 1));
    gfx::ScopedBrush clear(ca, gfx::Brush::null());
    if (sel.Style != TSelectType::stSeries) {
        ca.rectangle(sel.rc);
        return;
    }
    // The selection's ID serves as an index into the series, so it is checked against the current
    // count; the area index taken from the series gets the same check.
    if (sel.ID < 0 || sel.ID >= AllSe.Count())
        return;
    const TZrSeries& se = AllSe[sel.ID];
    if (se.ImgID < 0 || se.ImgID >= int(Img.size()))
        return;
    const TImg& img = Img[std::size_t(se.ImgID)];
    const bool hbar = GB.Chart().IsHBar;
    // Points and page data are parallel arrays, and the loop stops at the shorter one.
    for (std::size_t i = 0; i < se.Pts.size() && i < se.cData.size(); ++i) {
        const TData& d = se.cData[i];
        if (d.IsNull)
            continue;
        const int x = se.Pts[i].x, y = hbar ? d.Centery : se.Pts[i].y;
        // A point at x = 50 gives left 47 and right 54. A box that touches or crosses the area's
        // left or right side is skipped, not clipped.
        const gfx::Rect sq{x - 3, y - 3, x + 4, y + 4};
        if (!(sq.left > img.Left && sq.right < img.Left + img.Width))
            continue;
        if (insideTest && !(sq.top > img.Top() && sq.bottom < img.Bottom))
            continue;
        ca.rectangle(sq);
    }
}

// Boxes that would leave the area at the top or bottom are skipped, because the inside test is on.
void TAllImg::DrawSelectImg(gfx::Canvas& ca) {
    const tSelectImg& sel = GB.Chart().SelectImg;
    const gfx::Color frame = sel.Style == TSelectType::stSeries ? 0xFFFF00 : GB.Chart().AxisColor;
    drawSelectShapes(ca, DisplayColor(frame), true);
}

// Erases by redrawing in white, without the vertical test. The style may be reset only after that,
// because drawSelectShapes returns at once on stNil.
void TAllImg::ClearSelectImg(gfx::Canvas& ca) {
    drawSelectShapes(ca, 0xFFFFFF, false);
    GB.Chart().SelectImg.Style = TSelectType::stNil;
}

// Lets the user edit the text of the point under the pointer. True means that a point was hit,
// even if its text stays the same or its index lies past the data; false means that the click met
// no point.
bool TAllImg::AddMarkText(int x, int y) {
    const TChartZm& c = GB.Chart();
    if (!(c.AxisX1 < x && x < c.AxisX2))
        return false;
    for (const TImg& img : Img) {
        if (!(img.Top() < y && y < img.Bottom))
            continue;
        for (auto& sp : AllSe.Series) {
            TZrSeries& se = *sp;
            if (se.NoData || se.Data.empty() || !se.Visible || se.ImgPosition != img.Position ||
                se.Style == TSeriesStyle::ssPie)
                continue;
            for (std::size_t i = 0; i < se.Pts.size(); ++i) {
                // A hit is a distance of up to 2 pixels on both axes, or a position inside the
                // point's mark box.
                const bool near = std::abs(se.Pts[i].x - x) <= 2 && std::abs(se.Pts[i].y - y) <= 2;
                if (!near && !(i < se.cData.size() && PointInRect(x, y, se.cData[i].RcMark)))
                    continue;
                // Pts covers the current page, while Data holds the whole series. With cDataStart
                // at 100, point 5 on the page is Data[105]; a negative start counts as 0.
                const std::size_t p = i + std::size_t(std::max(0, se.cDataStart));
                if (p >= se.Data.size())
                    return true;
                TData& d = se.Data[p];
                const std::string prompt =
                    "请输入标注(20字节):" + se.Name + "(" + FloatToStr(d.x) + "," + FloatToStr(d.y) + ")";
                const std::string answer = GB.AskText("标注", prompt, d.Text);
                // An unchanged answer leaves the stored text alone, so the cut to the 20 announced
                // in the prompt applies to edited text only.
                if (answer != d.Text)
                    d.Text = Utf8Left(answer, 20);
                return true;
            }
        }
    }
    return false;
}

// Returns the category label under the pointer. It works just for side-laid charts or labels
// turned by 90 degrees, and only when MaxMarkLength is not 0.
std::string TAllImg::GetAllMark(int x, int y) {
    const TAxisBottom& ab = GB.AxBottom();
    if (AllSe.Series.empty() || ab.MaxMarkLength == 0 || !(GB.Chart().IsHBar || ab.XLabelAngle == 90))
        return {};
    for (const auto& se : AllSe.Series)
        for (const TData& d : se->cData)
            // A point whose label was never written keeps an empty box.
            if (d.MarkRc != gfx::Rect{} && PointInRect(x, y, d.MarkRc))
                return d.Mark;
    return {};
}

// Appends to the list without clearing it. For a drawing tool it lists the series of the area that
// holds the drag's start point, hidden ones included.
void TAllImg::GetListSeID(TTool tool, std::vector<std::string>& listSeid) {
    const int t = int(tool);
    // The range test depends on the enumerators' order: a tool inserted between AddText and
    // AddHLine counts as a drawing tool without further change.
    const bool drawing = tool == TTool::AddLine || tool == TTool::AddRect || tool == TTool::AddRadio ||
                         (t >= int(TTool::AddText) && t <= int(TTool::AddHLine));
    if (drawing) {
        const TChartZm& c = GB.Chart();
        const TImg* hit = nullptr;
        for (const TImg& im : Img) {
            if (c.IsHBar ? (im.Left <= c.x1 && c.x1 <= im.Left + im.Width) : (im.Top() <= c.Y1 && c.Y1 <= im.Bottom)) {
                hit = &im;
                break;
            }
        }
        if (hit)
            for (const auto& se : AllSe.Series)
                if (se->ImgPosition == hit->Position)
                    listSeid.push_back(std::to_string(se->ID));
    }
    // With no area hit, or a tool that does not draw, the first series stands in. The test looks
    // at the whole list, so entries passed in by the caller suppress this fallback.
    if (listSeid.empty() && !AllSe.Series.empty())
        listSeid.push_back(std::to_string(AllSe.Series.front()->ID));
}

// The start corner comes from the chart's x1 and Y1, not from a parameter, so a caller that moves
// the anchor changes what is drawn next. Tools without a case draw nothing.
void TAllImg::drawToolShape(gfx::Canvas& ca, TTool tool, int x2, int y2) {
    const TChartZm& c = GB.Chart();
    switch (tool) {
        case TTool::AddLine:
        case TTool::AddArrow:
        case TTool::AddVLine:
        case TTool::AddHLine:
            ca.moveTo({c.x1, c.Y1});
            ca.lineTo({x2, y2});
            break;
        case TTool::AddRadio:
        case TTool::AddFillRadio: {
            // The null brush keeps the interior, so the chart stays visible through the shape
            // during the drag.
            gfx::ScopedBrush clear(ca, gfx::Brush::null());
            ca.ellipse({c.x1, c.Y1, x2, y2});
            break;
        }
        case TTool::AddRect:
        case TTool::AddText:
        case TTool::AddTextArrow:
        case TTool::AddFillRect:
        case TTool::AddVRect:
        case TTool::AddHRect:
        case TTool::Big: {
            gfx::ScopedBrush clear(ca, gfx::Brush::null());
            ca.rectangle({c.x1, c.Y1, x2, y2});
            break;
        }
        default:
            break;
    }
}

// Rubber-band drawing while the button is down: paint the previous shape white, compute the new
// end point, draw in black and remember that end point for the next move.
void TAllImg::ChartMouseMove(int X, int Y, TTool tool, gfx::Canvas& ca) {
    TChartZm& c = GB.Chart();
    if (!c.MouseDown)
        return;
    // ChartNone in x2 marks a drag without a previous shape. The erasing must come before x1 or Y1
    // move below, or the white shape would miss the old one.
    if (c.x2 != ChartNone) {
        gfx::ScopedPen white(ca, MakePen(0xFFFFFF, 1));
        drawToolShape(ca, tool, c.x2, c.Y2);
    }
    const TImg* cur = CurrentImg ? CurrentImg : GetCurrentImg(c.x1, c.Y1);
    // Vertical tools end at the area's bottom and horizontal ones at its right edge, whatever the
    // pointer's other coordinate is.
    int ex = X, ey = Y;
    if (cur && (tool == TTool::AddVLine || tool == TTool::AddVRect))
        ey = cur->Bottom;
    if (cur && (tool == TTool::AddHLine || tool == TTool::AddHRect))
        ex = cur->Left + cur->Width - 1;
    // A line tool also drags its anchor along, which keeps the line straight: both ends of a
    // vertical line share X. The rectangle tools keep their anchor and span a band instead.
    if (tool == TTool::AddVLine)
        c.x1 = X;
    if (tool == TTool::AddHLine)
        c.Y1 = Y;
    gfx::ScopedPen black(ca, MakePen(0, 1));
    drawToolShape(ca, tool, ex, ey);
    // The adjusted end is stored, not the raw pointer position, so that the next erase repeats
    // this shape exactly.
    c.x2 = ex;
    c.Y2 = ey;
}

namespace {

// The application's hint colour (clInfoBk).
constexpr gfx::Color HintColor = 0xE1FFFF;

}  // namespace

// Draws a cross through x1 and Y1 over the whole axis frame. Erasing uses a solid pen, which
// covers a dotted line wherever its dots fell.
void TAllImg::drawRuler(gfx::Canvas& ca, bool erase) {
    const TChartZm& c = GB.Chart();
    const gfx::Color ink = erase ? 0xFFFFFF : 0;
    gfx::ScopedPen pen(ca, MakePen(ink, 1, erase ? TPenStyle::psSolid : TPenStyle::psDot));
    ca.moveTo({c.AxisX1, c.Y1});
    ca.lineTo({c.AxisX2, c.Y1});
    ca.moveTo({c.x1, c.AxisY1});
    ca.lineTo({c.x1, c.AxisY2});
}

// Shows the ruler and its two value boxes while no button is down. In this mode x2 and Y2 hold the
// pixel widths of the last texts, not a position as in ChartMouseMove.
TAllImg::TCursorKind TAllImg::MouseMoveNoDown(int x, int y, TTool tool, gfx::Canvas& ca) {
    TChartZm& c = GB.Chart();
    ca.setBkMode(gfx::BkMode::Transparent);
    // The old cross and boxes are wiped with the previous x1, Y1, x2 and Y2, so this block has to
    // run before the ruler branch overwrites them.
    if (AllSe.HasSpLine) {
        drawRuler(ca, true);
        gfx::ScopedPen white(ca, MakePen(0xFFFFFF, 1));
        gfx::ScopedBrush paper(ca, gfx::Brush::solid(0xFFFFFF));
        // Each box is measured again in the font that it was written with, so the white rectangle
        // gets the same height as the box.
        UseFont(ca, GB.AxBottom().BottomAxisFont);
        const int hx = TextHeight(ca, "123");
        ca.rectangle({c.x1, c.AxisY2, c.x1 + c.x2 + 3, c.AxisY2 + hx + 2});
        UseFont(ca, AllAx.LeftAxisFont);
        const int hy = TextHeight(ca, "123");
        ca.rectangle({c.x1, c.Y1 - hy - 2, c.x1 + c.Y2 + 3, c.Y1});
    }
    TCursorKind cursor = TCursorKind::Default;
    // The first area's lower edge is the handle for resizing, with a grip of 3 pixels on either
    // side.
    if (tool == TTool::ImgSize && !Img.empty() && std::abs(y - Img.front().Bottom) <= 3)
        cursor = TCursorKind::VSplit;
    const bool inFrame = c.AxisX1 <= x && x <= c.AxisX2 && c.AxisY1 <= y && y <= c.AxisY2;
    if (tool == TTool::Rule && inFrame) {
        c.x1 = x;
        c.Y1 = y;
        drawRuler(ca, false);
        gfx::ScopedPen black(ca, MakePen(0, 1));
        gfx::ScopedBrush hint(ca, gfx::Brush::solid(HintColor));
        UseFont(ca, GB.AxBottom().BottomAxisFont);
        const std::string xs = core::format::FormatFloat("#0.####", AllSe.GetDatax(x));
        c.x2 = TextWidth(ca, xs);
        const int hx = TextHeight(ca, "123");
        ca.rectangle({x, c.AxisY2, x + c.x2 + 3, c.AxisY2 + hx + 2});
        ca.textOut(x + 2, c.AxisY2 + 1, xs);
        double v = 0;
        const std::size_t nImg = Img.size(), nAx = AllAx.Axis.size();
        // With two or more areas and axes, a pointer below the first area reads the second axis
        // and otherwise the first. Where neither case applies, the value shown stays 0.
        if (nImg >= 2 && nAx >= 2 && y > Img[0].Bottom)
            v = AllSe.GetDatay(y, AllAx.Axis[1], Img[1]);
        else if ((nImg == 1 && nAx == 1) || (nImg >= 2 && nAx >= 2))
            v = AllSe.GetDatay(y, AllAx.Axis[0], Img[0]);
        UseFont(ca, AllAx.LeftAxisFont);
        const std::string ys = core::format::FormatFloat("#0.####", v);
        c.Y2 = TextWidth(ca, ys);
        const int hy = TextHeight(ca, "123");
        ca.rectangle({x, y - hy - 2, x + c.Y2 + 3, y});
        ca.textOut(x + 2, y - hy - 1, ys);
    }
    return cursor;
}

// --- value axes -----------------------------------------------------------------

bool TAllImg::DrawPageAxis(int axIndex, int imgId, gfx::Canvas& ca) {
    // Prepares one axis for one area and draws it. False means that the axis was not drawn: bad
    // index, no usable range, axis switched off, or no series with data on this side of this area.
    if (imgId < 0 || imgId >= int(Img.size()) || axIndex < 0 || axIndex >= int(AllAx.Axis.size()))
        return false;
    TAxisBottom& ab = GB.AxBottom();
    const TZrSeries* first = firstSeries();
    // Several points on a horizontal range of zero width cannot be spread out. A single point, or
    // a pie as first series, may go on.
    if (ab.CurrentMaxx == ab.CurrentMinx && first && first->Data.size() > 1 && first->Style != TSeriesStyle::ssPie)
        return false;
    TImg& img = Img[std::size_t(imgId)];
    TAxisLeft& ax = AllSe.GetPageData(AllAx.Axis[std::size_t(axIndex)], axIndex, img, &ca);
    // A bound that is not automatic replaces the one found for the page.
    if (!ax.AutoMin)
        ax.CurrentMinY = ax.Miny;
    if (!ax.AutoMax)
        ax.CurrentMaxY = ax.Maxy;
    // Later steps divide by the range, so equal bounds are widened first. A logarithmic axis holds
    // exponents here: data of 100 throughout gives log10(50) to log10(200).
    if (ax.CurrentMinY == ax.CurrentMaxY) {
        if (ax.Log) {
            if (ab.DataMiny <= 0)
                return false;
            ax.CurrentMaxY = std::log10(2 * ab.DataMaxy);
            ax.CurrentMinY = std::log10(ab.DataMiny / 2);
        } else {
            ax.CurrentMinY = ab.DataMiny;
            ax.CurrentMaxY = ab.DataMaxy;
            if (ax.CurrentMinY == ax.CurrentMaxY) {
                // Widens by the value itself: 5 becomes 0 to 10, and -5 becomes -10 to 0. Zero
                // cannot grow this way and ends in the return below.
                ax.CurrentMinY -= std::abs(ax.CurrentMinY);
                ax.CurrentMaxY += std::abs(ax.CurrentMaxY);
            }
            if (ax.CurrentMinY == ax.CurrentMaxY)
                return false;
        }
        // A single point is centred on the logarithmic scale between half and double its value: y
        // = 100 gives 50 and 200.
        if (ax.Log && first && first->Data.size() == 1) {
            const double mn = first->Data.front().y / 2;
            const double mx = 4 * mn;
            ax.CurrentMinY = std::log10(std::abs(mn));
            ax.CurrentMaxY = std::log10(std::abs(mx));
        }
    }
    if (!img.DrawAxis)
        return false;
    const bool hasPoints = std::any_of(AllSe.Series.begin(), AllSe.Series.end(), [&](const auto& s) {
        return s->AxisPosition == ax.AxisPosition && s->ImgPosition == img.Position && !s->Data.empty();
    });
    if (!hasPoints)
        return false;
    if (ax.AutoBound && ax.CurrentMinY == ax.CurrentMaxY) {
        ax.CurrentMaxY *= 2;
        ax.CurrentMinY *= 0.5;
    }
    // The side-laid charts draw their own axes, but their categories take the
    // same margin below the first as the upright ones, or the first band
    // would sit on the plot's edge and not be drawn.
    if (GB.Chart().IsHBar || AllSe.IsYlBar)
        applyCategoryMargin();
    // DrawAxisLog turns to its side-laid drawing by itself when IsHBar is set, so this case skips
    // DrawAxis and its bottom line.
    if (GB.Chart().IsHBar && !AllSe.IsYlBar && ax.Log) {
        AllAx.Axis[std::size_t(axIndex)] = DrawAxisLog(axIndex, img, ca);
        return true;
    }
    // IsYlBar takes precedence when both flags are set.
    if (GB.Chart().IsHBar || AllSe.IsYlBar) {
        TAxisLeft& target = AllAx.Axis[std::size_t(axIndex)];
        target = AllSe.IsYlBar ? DrawLeftAxisylBar(target, img, ca) : DrawLeftAxisHBar(target, img, ca);
        return true;
    }
    // The returned copy carries the label width measured while drawing. The unit text needs it to
    // stay clear of the labels, so it comes last.
    TAxisLeft drawn = DrawAxis(axIndex, imgId, ca);
    AllAx.Axis[std::size_t(axIndex)] = drawn;
    if (!drawn.UnitStr.empty() || !drawn.Name.empty())
        drawUnitText(drawn, img, ca);
    return true;
}

// Opens a margin of one category by moving the start from 0 to -1, and takes it back when an area
// series is present. Other starts, such as a page scrolled to 20, stay as they are, and repeated
// calls change nothing more.
void TAllImg::applyCategoryMargin() {
    TAxisBottom& ab = GB.AxBottom();
    const bool hasArea = std::any_of(AllSe.Series.begin(), AllSe.Series.end(),
                                     [](const auto& s) { return s->Style == TSeriesStyle::ssArea; });
    if (ab.CurrentMinx == 0 && !hasArea)
        ab.CurrentMinx = -1;
    else if (ab.CurrentMinx == -1 && hasArea)
        ab.CurrentMinx = 0;
}

// Draws the value axis through the branch that fits its scale, then the category line unless the
// chart already has one. It returns the axis with its final bounds.
TAxisLeft TAllImg::DrawAxis(int axIndex, int imgId, gfx::Canvas& ca) {
    TAxisBottom& ab = GB.AxBottom();
    TImg& img = Img[std::size_t(imgId)];
    TAxisLeft ax =
        AllAx.Axis[std::size_t(axIndex)].Log ? DrawAxisLog(axIndex, img, ca) : DrawAxisNoLog(axIndex, imgId, ca);
    ca.setBrush(gfx::Brush::null());
    const TZrSeries* first = firstSeries();
    if ((ab.CurrentMaxx == ab.CurrentMinx && first && first->Data.size() >= 2) || ax.CurrentMinY == ax.CurrentMaxY)
        return ax;
    ca.setPen(MakePen(ca.pen().color, 1));
    applyCategoryMargin();
    // Stored before the next call, because DrawBottomAxis reads the axis from AllAx by index and
    // places the base line with these bounds.
    AllAx.Axis[std::size_t(axIndex)] = ax;
    if (!GB.Chart().HasBottom)
        DrawBottomAxis(axIndex, img, ca);
    return ax;
}

// Rounds the bounds to a readable grid and draws the axis. The work is done on values multiplied
// by P, with mn as a magnitude and its sign kept apart in sign; the bounds are divided by P again
// at the end.
TAxisLeft TAllImg::DrawAxisNoLog(int axIndex, int imgId, gfx::Canvas& ca) {
    TAxisLeft ax = AllAx.Axis[std::size_t(axIndex)];
    const TAxisBottom& ab = GB.AxBottom();
    const TZrSeries* first = firstSeries();
    if (ab.CurrentMaxx == ab.CurrentMinx && first && first->Data.size() >= 2)
        return ax;
    ca.setBrush(gfx::Brush::null());
    double mn = ax.CurrentMinY, mx = ax.CurrentMaxY;
    const int sign = signOf(mn);
    const double m0 = mn;
    mn = std::abs(mn);
    // A minimum of 0 gives no scale to go by, so a hundredth of the range takes its place.
    const double base = mn > 0 ? mn : (mx - mn) / 100;
    int multi = 0;
    // Finds the power of ten that lifts the base to at least 1000: 12.34 gives multi 2 and 0.25
    // gives 4. A base of 100 or more keeps multi at 0, and the limit of 30 ends the loop for tiny
    // values.
    if (base < 100 && base > 0)
        while (base * pow10(multi) < 1000 && multi < 30)
            ++multi;
    const double P = pow10(multi);
    mn *= P;
    mx *= P;
    const double span = std::abs(mx - mn);
    const double dataRange = ab.DataMaxy - ab.DataMiny;
    const bool autoLow = ax.AutoBound || ax.AutoMin;
    bool look = false;
    if (autoLow && AllSe.HasSpLine) {
        look = true;
        mx += 0.05 * span;
        if (sign == 1) {
            // The margin below is halved until it is smaller than the minimum, so a positive bound
            // stays positive: for 1000 to 31000 the 1500 becomes 750 and the bound 250.
            double s = 0.05 * span;
            while (s >= std::abs(mn) && s > 0)
                s /= 2;
            mn -= s;
        } else {
            // Here mn is a magnitude, so adding to it moves a negative bound downward. For a
            // minimum of 0 the value is reset further down.
            mn += 0.05 * span;
        }
    } else if (autoLow) {
        if (sign * mn == mx) {
            mx = 2 * mx;
            mn = mn / 2;
        }
        const int e = (sign == -1 && mx > 0) ? Magnitude(std::min(mx, mn), 0) : Magnitude(mx, sign * mn);
        if (e >= 0) {
            const double pe = pow10(e);
            bool done = false;
            if (sign == -1) {
                mn = std::ceil(mn / pe) * pe;
            } else if (mn / pe >= 2 || dataRange >= 5) {
                mn = std::trunc(mn / pow10(e - 1)) * pow10(e - 1);
            }
            // Positive data within a narrow range gets a small margin instead of grid rounding:
            // 1100 to 1500 becomes 1080 to 1510.
            if (mn / pe < 2 && dataRange < 5 && dataRange > 0 && sign == 1) {
                const double r = mx - mn;
                mn -= r / 20;
                mx += r / 40;
                done = true;
            }
            if (!done) {
                double unit = pow10(e - 1);
                double start = sign * mn;
                if (sign == -1) {
                    start = 0;
                    unit = pow10(Magnitude(mx, 0) - 1);
                }
                // Steps up to the first grid value at or above the maximum, then back down to the
                // first at or below the minimum. For 12.34 to 87.65, with multi 2 and e at 3, the
                // unit is 100, the top 8800 and the bottom 1200, hence 12 to 88. The guards stop
                // steps too small to make progress.
                double v = start;
                if (unit > 0)
                    for (int guard = 0; v < mx && guard < 100000; ++guard)
                        v += unit;
                mx = v;
                double s = v;
                const double down = pow10(e - 1);
                // Compares with the signed minimum m0, so mn leaves this block with its sign
                // restored.
                for (int guard = 0; s > m0 * P && guard < 100000; ++guard)
                    s -= down;
                // Data without negative values gets no negative bound from the last step down.
                if (m0 >= 0 && s < 0)
                    s = 0;
                mn = s;
            }
        }
    }
    // A fixed bound is accepted only while it stays on the proper side of the other one.
    if ((!ax.AutoBound || !ax.AutoMin) && ax.Miny * P < mx)
        mn = ax.Miny * P;
    if ((!ax.AutoBound || !ax.AutoMax) && ax.Maxy * P > mn)
        mx = ax.Maxy * P;
    // The rules above keep a magnitude in mn until here, unless the grid
    // rule already gave it its sign.
    if (sign == 0)
        mn = 0;
    else if (sign == -1 && mn > 0)
        mn = -mn;
    // Returns the axis with its former bounds, undrawn; ax has not been written to so far.
    if (mn >= mx)
        return ax;
    mn /= P;
    mx /= P;
    if (mx - mn > 3 && mn > 0 && mx > 0 && mn < 1000000 && !look) {
        mx = double(RoundWhole(true, mx));
        mn = double(RoundWhole(false, mn));
    }
    mn *= P;
    mx *= P;
    // DrawLeftAxis expects the bounds multiplied by P, so the axis holds scaled values during that
    // call and gets the plain ones back afterwards.
    ax.CurrentMinY = mn;
    ax.CurrentMaxY = mx;
    const int x0 = ax.AxisPosition == TAxisPosition::apLeft ? GB.Chart().AxisX1 : GB.Chart().AxisX2;
    DrawLeftAxis(multi, ax, x0, imgId, ca);
    ax.CurrentMinY = mn / P;
    ax.CurrentMaxY = mx / P;
    return ax;
}

// In the spline look with several areas, a label at the very top of a lower area would run into
// the area above. With a top of 200 and a text height of 12, ty has to exceed 207.
bool TAllImg::labelFits(const TAxisLeft& ax, const TImg& img, int ty, gfx::Canvas& ca) const {
    if (ax.HasBlockSeries)
        return false;
    if (!splineLook() || GB.Chart().ImgCount == 1 || img.Position == TImgPosition::ipTop)
        return true;
    return ty > img.Top() + TextHeight(ca, "123") / 2 + 1;
}

// Left labels end where the tick ends, so they need their width; right labels start 2 pixels past
// the tick.
int TAllImg::labelX(const TAxisLeft& ax, int x0, int textWidth) const {
    return ax.AxisPosition == TAxisPosition::apLeft ? x0 - AllAx.LeftAxisScaleLength - textWidth
                                                    : x0 + AllAx.RightAxisScaleLength + 2;
}

// Draws the axis line, picks the label step and writes ticks, grid and labels. The bounds in ax
// are scaled by 10 to the power of multi; Step is stored back unscaled and LabelWidth ends as the
// widest label written.
void TAllImg::DrawLeftAxis(int multi, TAxisLeft& ax, int x0, int imgId, gfx::Canvas& ca) {
    TImg& img = Img[std::size_t(imgId)];
    const TAxisBottom& ab = GB.AxBottom();
    const TChartZm& c = GB.Chart();
    const double P = pow10(multi);
    double mn = ax.CurrentMinY, mx = ax.CurrentMaxY;
    const double H = img.Height;
    const bool look = splineLook();
    // Reset before the early returns, so that no width from an earlier drawing reaches the unit
    // text.
    ax.LabelWidth = 0;
    if (AllSe.HasVisiblePie())
        return;
    const bool barInSpline = AllSe.HasSpLine && std::any_of(AllSe.Series.begin(), AllSe.Series.end(), [&](auto& s) {
                                 return s->Visible && s->Style == TSeriesStyle::ssBar && s->ImgPosition == img.Position;
                             });
    const gfx::Color axisColor = look ? ax.Color : DisplayColor(c.AxisColor);
    ca.setPen(MakePen(axisColor, look ? 2 : 1));
    ca.moveTo({x0, img.Bottom});
    ca.lineTo({x0, img.Top()});
    ca.setPen(MakePen(axisColor, 1));
    UseFont(ca, AllAx.FontOf(ax.AxisPosition));
    ca.setBkMode(gfx::BkMode::Transparent);
    const double tenth = (mx - mn) / 10;
    // Written as a negation so that NaN is rejected along with zero and negative ranges.
    if (!(tenth > 0))
        return;
    double step = mn / P >= 2 ? Round(tenth) : tenth;
    const double dataRange = ab.DataMaxy - ab.DataMiny;
    if (ax.ScaleCount > 0) {
        step = (mx - mn) / ax.ScaleCount;
    } else if (mn / P < 2 && dataRange < 5) {
        // Takes half as many steps as text lines fit, up to 9: a height of 200 with 12-pixel text
        // gives 8. An area too low for one step keeps just its axis line.
        const int h = TextHeight(ca, "1.23");
        int n = h > 0 ? std::min(9, Trunc(H / h / 2)) : 0;
        if (n == 0)
            return;
        step = (mx - mn) / n;
    } else if (ax.AutoBound && ax.AutoMax) {
        const double range = mx - mn;
        // Looks for 8 down to 4 divisions whose step is a single digit times a power of ten. For a
        // range of 6000, 8 gives 750 and fails, 7 does not divide it, and 6 gives 1000. Without a
        // match the tenth of the range stays.
        for (int d : {8, 7, 6, 5, 4}) {
            const auto r = Round64(range);
            if (r % 10 == 0 && r % d != 0)
                continue;
            double s = double(Round64(range / d));
            if (s == 0)
                s = 1;
            const int k = Trunc(std::log10(s));
            const double q = double(Round64(s / pow10(k)));
            if (q * pow10(k) == s && q < 10) {
                step = s;
                break;
            }
        }
    }
    if (ax.AutoBound && ax.AutoMax) {
        // With multi 3 the values are scaled by 1000, so this floor is a step of 0.01 in axis
        // units.
        if (multi == 3 && step <= 10)
            step = 10;
        if (mn / P > 2 && dataRange < 5 && step > 1)
            step = RoundToOneDigit(step);
        if (barInSpline) {
            double v = mn;
            for (int guard = 0; v < mx && guard < 100000; ++guard)
                v += step;
            mx = v;
            mx = mx > 0 ? mx + 0.1 * (mx - mn) : mx - (mx - mn) / 10;
            ax.CurrentMaxY = mx;
        }
    }
    // A step set by the user overrides the choices above, but only if it is smaller than the whole
    // range.
    if (!ax.AutoStep && ax.Step > 0 && mx - mn > P * ax.Step)
        step = Round(P * ax.Step);
    if (!(step > 0))
        return;
    ax.Step = step / P;
    const int dot = look ? 4 : 0;
    const int plotH = c.AxisY2 - c.AxisY1;
    const double spanLabel = (mx - mn) / P;
    // Labels map through the scaled bounds; Gety reads the axis' bounds.
    TAxisLeft scaled = ax;
    scaled.CurrentMinY = mn;
    scaled.CurrentMaxY = mx;
    int zeroTop = ChartNone, zeroBottom = ChartNone;
    const int h0 = TextHeight(ca, "0");
    // Labels count from the lower bound and may miss zero: -35 with a step of 10 passes from -5 to
    // 5. Zero is therefore placed first, and its band between zeroTop and zeroBottom keeps other
    // labels from overlapping it.
    if (mn < 0 && 0 < mx) {
        const int y0 = AllSe.Gety(0, scaled, img);
        if (y0 >= img.Top() && y0 <= img.Bottom) {
            if (!look)
                DrawLeftScaleLine(ca, img, ax, x0, y0, false);
            const std::string t = GetFloatStr(ax, spanLabel, 0, dot, plotH);
            const int ty = y0 - Round(TextHeight(ca, t) / 2.0);
            if (img.DrawAxis && labelFits(ax, img, ty, ca) && !look) {
                const int w = TextWidth(ca, t);
                ca.textOut(labelX(ax, x0, w), ty, t);
                ax.LabelWidth = std::max(ax.LabelWidth, w);
            }
            zeroTop = ty;
            zeroBottom = ty + h0;
        }
    }
    int prevTy = ChartNone;
    for (int i = 0; i < 100000; ++i) {
        const double v = mn + i * step;
        // The position is computed from i each time, so rounding errors do not add up along the
        // axis.
        const int y = img.Bottom - Round(i * step / (mx - mn) * H);
        if (y < img.Top() || y <= 0)
            break;
        DrawLeftScaleLine(ca, img, ax, x0, y, false);
        if (AllSe.ShowGrid && !img.HasGrid) {
            if (look) {
                // Testing the absolute x sets every second pixel, so the dots line up between grid
                // lines.
                for (int gx = c.AxisX1; gx <= c.AxisX2; ++gx)
                    if (gx % 2 == 0)
                        ca.setPixel({gx, y}, 0x808080);
            } else {
                drawGridLine(ca, ax, x0, y);
            }
        }
        const std::string t = GetFloatStr(ax, spanLabel, v / P, dot, plotH);
        const int th = TextHeight(ca, t);
        const int ty = y - Round(th / 2.0);
        if (ty <= 0)
            break;
        if (img.DrawAxis) {
            bool write = true;
            // A label closer than 1.5 text heights to the last one written is dropped while its
            // tick stays: with 12-pixel text the gap must be at least 18. A fixed ScaleCount in
            // the spline look writes its labels regardless.
            if (i > 0 && prevTy != ChartNone && std::abs(prevTy - ty) < 1.5 * th && !(look && ax.ScaleCount > 0))
                write = false;
            if (write) {
                bool ok;
                if (look && ax.ScaleCount > 0)
                    ok = labelFits(ax, img, ty, ca);
                else
                    ok = (zeroTop == ChartNone || ty > zeroBottom || ty + h0 < zeroTop) && labelFits(ax, img, ty, ca);
                if (ok) {
                    const int w = TextWidth(ca, t);
                    ca.textOut(labelX(ax, x0, w), ty, t);
                    ax.LabelWidth = std::max(ax.LabelWidth, w);
                    prevTy = ty;
                }
            }
        }
        int my = y;
        // MinStepCount ticks split a step into one more part: 4 ticks in 50 pixels stand 10 apart.
        // They run upward from the label's tick and are cut off at the area's top.
        const double minor = step / (mx - mn) * H / (ax.MinStepCount + 1);
        for (int k = 0; k < ax.MinStepCount; ++k) {
            my -= Round(minor);
            if (my <= 0)
                break;
            if (my >= img.Top() && my <= img.Bottom)
                DrawLeftScaleLine(ca, img, ax, x0, my, true);
        }
    }
    // A second axis on the same area finds this set and adds no grid of its own.
    img.HasGrid = true;
}

// The bounds are exponents of ten here. Rounding happens on the plain values and the result goes
// back to logarithms.
TAxisLeft TAllImg::DrawAxisLog(int axIndex, TImg& img, gfx::Canvas& ca) {
    TAxisLeft ax = AllAx.Axis[std::size_t(axIndex)];
    const TAxisBottom& ab = GB.AxBottom();
    const TZrSeries* first = firstSeries();
    if (ab.CurrentMaxx == ab.CurrentMinx && !(first && first->Data.size() == 1))
        return ax;
    double mn = ax.CurrentMinY, mx = ax.CurrentMaxY;
    if (ax.AutoBound || ax.AutoMin) {
        if (mn == mx) {
            mx = 2 * mx;
            mn = mn / 2;
        }
        int k = Trunc(mn) - (mn <= 0 ? 1 : 0);
        double c = 0;
        const double u = pow10(k - 1);
        // Counts up in units of one tenth of the decade and takes one unit back: a minimum of 35.5
        // counts by 1 to 36 and ends at 35.
        for (int guard = 0; pow10(mn) > c && guard < 100000; ++guard)
            c += u;
        c -= u;
        if (c > 0)
            mn = std::log10(c);
        k = Trunc(mx) - (mn <= 0 ? 1 : 0);
        // The upper bound goes to the next such unit above the data: 875 on an axis starting above
        // 1 counts from 100 by 10 and stops at 880.
        double g = pow10(k);
        for (int guard = 0; pow10(mx) >= g && guard < 100000; ++guard)
            g += pow10(k - 1);
        if (g > 0)
            mx = std::log10(g);
        for (int guard = 0; mn >= mx && guard < 100000; ++guard) {
            g += pow10(k);
            mx = std::log10(std::abs(g));
        }
    }
    if (!ax.AutoBound || !ax.AutoMin) {
        // Fixed bounds are given as plain values, so Miny = 10 becomes 1. A value of 0 or less has
        // no logarithm, and the axis then starts at exponent 0, which is 1.
        if (ax.Miny > 0) {
            if (std::log10(ax.Miny) < mx)
                mn = std::log10(ax.Miny);
        } else {
            mn = 0;
        }
    }
    if ((!ax.AutoBound || !ax.AutoMax) && ax.Maxy > 0 && std::log10(ax.Maxy) > mn)
        mx = std::log10(ax.Maxy);
    ax.CurrentMinY = mn;
    ax.CurrentMaxY = mx;
    if (mn >= mx)
        return ax;
    if (GB.Chart().IsHBar) {
        DrawLeftAxisLogHBar(ax, img, ca);
        return ax;
    }
    const int x0 = ax.AxisPosition == TAxisPosition::apLeft ? GB.Chart().AxisX1 : GB.Chart().AxisX2;
    DrawLeftAxisLog(ax, x0, img, ca);
    return ax;
}

// Writes the top label first and then climbs from the lower bound, leaving out labels that would
// crowd those already written.
void TAllImg::DrawLeftAxisLog(TAxisLeft& ax, int x0, TImg& img, gfx::Canvas& ca) {
    const TChartZm& c = GB.Chart();
    ax.LabelWidth = 0;
    const TZrSeries* first = firstSeries();
    if (first && first->Style == TSeriesStyle::ssPie)
        return;
    ca.setPen(MakePen(DisplayColor(c.AxisColor), 1));
    ca.moveTo({x0, img.Bottom});
    ca.lineTo({x0, img.Top()});
    UseFont(ca, AllAx.FontOf(ax.AxisPosition));
    // A font without height would break the spacing of labels, so the chart's font is tried before
    // giving up.
    if (LineHeight(ca) == 0) {
        UseFont(ca, c.Font);
        if (LineHeight(ca) == 0)
            return;
    }
    ca.setBkMode(gfx::BkMode::Transparent);
    const double mn = ax.CurrentMinY, mx = ax.CurrentMaxY;
    const double span = pow10(mx) - pow10(mn);
    const int plotH = c.AxisY2 - c.AxisY1;
    // A written label gets its tick, its grid line and its text.
    auto writeLabel = [&](int y, int top, const std::string& text) {
        DrawLeftScaleLine(ca, img, ax, x0, y, false);
        if (AllSe.ShowGrid)
            drawGridLine(ca, ax, x0, y);
        const int w = TextWidth(ca, text);
        ca.textOut(labelX(ax, x0, w), top, text);
        ax.LabelWidth = std::max(ax.LabelWidth, w);
    };
    int B = 0, E = 0;
    std::string topText, lastText;
    {
        const double t = pow10(mx);
        const int y = AllSe.Gety(std::log10(t), ax, img);
        if (y >= img.Top()) {
            topText = GetFloatStr(ax, span, t, 0, plotH);
            const int th = TextHeight(ca, topText);
            const int T = y - Round(th / 2.0);
            // B is the lower edge of the top label, and other labels must start below it. E is the
            // upper edge of the label written last.
            B = T + th;
            if (img.DrawAxis) {
                writeLabel(y, T, topText);
                E = T;
            }
            lastText = topText;
        }
    }
    double h = pow10(mn);
    int cpow = 0;
    int lastY = img.Bottom;
    for (int i = 0; lastY > img.Top() && i < 100000; ++i) {
        if (i >= 1) {
            // The step is the value's own power of ten, but one decade finer in the topmost decade
            // and for values below 10: 20 is followed by 30, and 2 by 2.1.
            int k = Trunc(std::log10(h));
            if (k == Trunc(mx))
                --k;
            if (k <= 0)
                --k;
            h += pow10(k);
        }
        // Makes the climb land on each power of ten: from 35 it goes 45 up to 95, and the next
        // value, 105, is pulled back to 100.
        const double snap = pow10(Ceil(mn) + cpow);
        if (h >= snap) {
            h = snap;
            ++cpow;
        }
        const int y = AllSe.Gety(std::log10(h), ax, img);
        lastY = y;
        if (y < img.Top() || y > img.Bottom)
            continue;
        const std::string t = GetFloatStr(ax, span, h, 0, plotH);
        const int th = TextHeight(ca, t);
        const int L = y - Round(th / 2.0);
        // After the first label, the next must start more than two text heights above the last:
        // with 12-pixel text and E at 300, L must be below 276. Repeated texts are skipped too.
        if (img.DrawAxis && L >= B && t != lastText && t != topText && (i == 0 || L < E - 2 * th)) {
            writeLabel(y, L, t);
            lastText = t;
            E = L;
        }
    }
}

// Runs from the axis across to the opposite side of the frame.
void TAllImg::drawGridLine(gfx::Canvas& ca, const TAxisLeft& ax, int x0, int y) {
    const TChartZm& c = GB.Chart();
    gfx::ScopedPen pen(ca, MakePen(DisplayColor(c.GridColor), 1));
    ca.moveTo({x0, y});
    ca.lineTo({ax.AxisPosition == TAxisPosition::apLeft ? c.AxisX2 : c.AxisX1, y});
}

void TAllImg::DrawLeftScaleLine(gfx::Canvas& ca, const TImg& img, const TAxisLeft& ax, int x0, int y, bool isMin) {
    (void)img;
    if (ax.HasBlockSeries)
        return;
    const TScaleStyle style = isMin ? ax.MinScaleStyle : ax.ScaleStyle;
    if (style == TScaleStyle::ssNone)
        return;
    // Minor ticks have 0.6 of the full length: 5 pixels become 3.
    const int L = Round((isMin ? 0.6 : 1.0) * AllAx.ScaleLengthOf(ax.AxisPosition));
    gfx::ScopedPen pen(ca, MakePen(splineLook() ? ax.Color : DisplayColor(GB.Chart().AxisColor), 1));
    // Outward is to the left on a left axis and to the right on the other. For a left axis at 50
    // with length 5, ssOut runs to 45, ssIn to 55, and ssAll from 45 to 55.
    const int out = ax.AxisPosition == TAxisPosition::apLeft ? -1 : 1;
    int a = x0, b = x0;
    switch (style) {
        case TScaleStyle::ssOut:
            b = x0 + out * L;
            break;
        case TScaleStyle::ssIn:
            b = x0 - out * L;
            break;
        case TScaleStyle::ssAll:
            a = x0 - L;
            b = x0 + L;
            break;
        default:
            break;
    }
    ca.moveTo({a, y});
    ca.lineTo({b, y});
}

void TAllImg::DrawBaseLine(const TAxisLeft& ax, const TImg& img, gfx::Canvas& ca) {
    if (!ax.ShowBaseLine)
        return;
    double v = ax.BaseNumber;
    // Gety works on exponents for a logarithmic axis, so the base number is converted; one of 0 or
    // less has no place there.
    if (ax.Log) {
        if (v <= 0)
            return;
        v = std::log10(v);
    }
    gfx::ScopedPen pen(ca, MakePen(splineLook() ? 0 : DisplayColor(GB.Chart().AxisColor), 1));
    const int y = AllSe.Gety(v, ax, img);
    // A base line that falls on the area's bottom edge is left out, since it would coincide with
    // that edge.
    if (img.Top() <= y && y < img.Bottom) {
        ca.moveTo({img.Left, y});
        ca.lineTo({img.Left + img.Width, y});
    }
}

// In the spline look each call underlines its own area; otherwise the line runs along the bottom
// of the whole frame. The base line comes last and so lies on top.
void TAllImg::DrawBottomAxis(int axIndex, const TImg& img, gfx::Canvas& ca) {
    if (AllSe.HasVisiblePie())
        return;
    const TChartZm& c = GB.Chart();
    if (splineLook()) {
        const int w = (axIndex != 1 && AllSe.Count() > 1) ? 3 : 1;
        gfx::ScopedPen pen(ca, MakePen(0, w));
        ca.moveTo({c.AxisX1, img.Bottom});
        ca.lineTo({c.AxisX2, img.Bottom});
    } else {
        gfx::ScopedPen pen(ca, MakePen(DisplayColor(c.AxisColor), 1));
        ca.moveTo({c.AxisX1, c.AxisY2});
        ca.lineTo({c.AxisX2, c.AxisY2});
    }
    DrawBaseLine(AllAx.Axis[std::size_t(axIndex)], img, ca);
}

std::vector<std::string> UnitTextColumns(std::string_view text, int n) {
    // Characters with their width in bytes of the chart's double-byte code
    // page: a column never splits a wide character.
    std::vector<std::string_view> chars;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so each entry becomes one whole
    // character.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i + 1;
        while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80)
            ++j;
        chars.push_back(text.substr(i, j - i));
        i = j;
    }
    auto width = [](std::string_view c) { return static_cast<unsigned char>(c[0]) < 0x80 ? 1 : 2; };
    std::vector<std::string> columns;
    std::size_t i = 0;
    while (i < chars.size() && n > 0) {
        int sum = 0;
        std::size_t j = i;
        while (j < chars.size() && sum + width(chars[j]) <= n)
            sum += width(chars[j++]);
        // The changed width also holds for the columns that follow. With n = 5, three wide
        // characters fill only 4, so n becomes 4 and the columns hold two and one. A width of 1
        // grows to 2, or a wide character would never fit.
        if (j < chars.size() && sum < n) {
            // The column would end inside a wide character.
            n = n == 1 ? 2 : n - 1;
            continue;
        }
        std::string col;
        for (std::size_t k = i; k < j; ++k)
            col += chars[k];
        columns.push_back(std::move(col));
        i = j;
    }
    return columns;
}

// Writes the unit, or the axis name if there is none, as vertical text outside the labels and
// centred on the area's height.
void TAllImg::drawUnitText(const TAxisLeft& ax, const TImg& img, gfx::Canvas& ca) {
    UseFont(ca, ax.Font);
    ca.setBkMode(gfx::BkMode::Transparent);
    const int hh = TextHeight(ca, "你好");
    const int hw = TextWidth(ca, "你好");
    const std::string text = ax.UnitStr.empty() ? ax.Name : ax.UnitStr;
    const int tw = TextWidth(ca, text);
    const bool left = ax.AxisPosition == TAxisPosition::apLeft;
    int x, y;
    if (left) {
        x = img.Left - AllAx.LeftAxisScaleLength - ax.LabelWidth - 3 - hw;
        // The left text runs upward, so it starts at its lower end: with top 100, height 200 and
        // width 60 it goes from 230 to 170. The right text runs downward from 170.
        y = img.Top() + Round((tw + img.Height) / 2.0);
    } else {
        x = img.Left + img.Width + AllAx.RightAxisScaleLength + ax.LabelWidth + 5 + hh;
        y = img.Top() + Round((img.Height - tw) / 2.0);
    }
    const int wa = TextWidth(ca, "a");
    // Guards the division by wa below and makes sure that a column holds at least one narrow
    // character.
    if (wa <= 0 || wa >= img.Height)
        return;
    ca.setFont(GB.GetVFont(ax.Font, left ? 270 : 90));
    // A left unit runs upward from y: its upper end, not y, must stay below
    // the top for the text to fit.
    if ((left ? y - tw : y) > img.Top()) {
        ca.textOut(x - 2, y, text);
        return;
    }
    // Too long for the area: columns side by side, outward from the axis,
    // each running from the area's top edge.
    const std::vector<std::string> columns = UnitTextColumns(text, Trunc(double(img.Height) / wa));
    for (std::size_t j = 0; j < columns.size(); ++j) {
        const int step = int(j) * hh;
        // A left column starts one text width below the top because it runs upward and has to end
        // at the area's top edge.
        if (left)
            ca.textOut(x - step, img.Top() + TextWidth(ca, columns[j]), columns[j]);
        else
            ca.textOut(x + step, img.Top(), columns[j]);
    }
}

}  // namespace tzmchart
