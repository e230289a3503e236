// Drawing of vertical series: lines, areas, bars, stacked bars, blocks,
// splines, fit lines and points, with the category labels of the first
// series that has them.
#include "Components/tzmchart/uZrAkima.h"
#include "Components/tzmchart/uZrAllAxis.h"
#include "Components/tzmchart/uZrAllSeries.h"
#include "Components/tzmchart/uZrPaintBatch.h"
#include "core/format/ZrFormat.h"
#include "platform/gfx/Canvas.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tzmchart {

namespace {

// Cell colours of block series, picked by the rounded value modulo 9; the table length and that 9
// must change together.
constexpr std::array<gfx::Color, 9> kBlockColors = {0xFFFFFF, 0x006B00, 0x008900, 0x00BF00, 0x00EB00,
                                                    0x9494FF, 0x6161FF, 0x3838FF, 0x0000FF};

bool isFitted(TSeriesStyle s) { return s == TSeriesStyle::ssFitLine; }

// A mark that is a number as a whole ("19.53").
bool IsNumberMark(const std::string& AMark) { return platform::text::parseDecimal(AMark).has_value(); }

// Which series a style's pass draws.
bool styleMatches(TSeriesStyle se, TSeriesStyle pass) {
    // The bar pass takes stacked bars too, so both kinds are drawn in series order within one
    // call.
    if (pass == TSeriesStyle::ssBar)
        return se == TSeriesStyle::ssBar || se == TSeriesStyle::ssMultiBar;
    return se == pass;
}

// A support point of a smoothed line: x is the number in the label, not a position in the page,
// and y is the page value.
struct Knot {
    double x;
    double y;
};

}  // namespace

// Fits a straight line by least squares and leaves its height at each point in y1. Every page
// point counts, nulls with their filled value included. Returns false for a bad index or fewer
// than two points, and y1 is then not written.
bool TZrAllSeries::CalFitLine(int index) {
    if (index < 0 || index >= Count())
        return false;
    auto& p = Series[std::size_t(index)]->cData;
    const double n = double(p.size());
    if (p.size() < 2)
        return false;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const TData& d : p) {
        sx += d.x;
        sy += d.y;
        sxx += d.x * d.x;
        sxy += d.x * d.y;
    }
    // Points (0,1), (1,3), (2,5) give det -6, slope 2 and intercept 1. det is 0 when all x are
    // equal; no slope exists then, and y1 simply follows y.
    const double det = sx * sx - n * sxx;
    if (det != 0) {
        const double slope = (sx * sy - n * sxy) / det;
        const double intercept = (sy - sx * slope) / n;
        for (TData& d : p)
            d.y1 = intercept + slope * d.x;
    } else {
        for (TData& d : p)
            d.y1 = d.y;
    }
    return true;
}

// Mind the parameter order, y before x. The pen and brush are scoped, so the caller's own are back
// in place afterwards.
void TZrAllSeries::DrawDiamond(gfx::Canvas& ca, const TZrSeries& se, int y, int x) {
    const int r = se.PointRadio == 0 ? 3 : se.PointRadio;
    gfx::ScopedPen pen(ca, MakePen(se.LineColor, 1));
    gfx::ScopedBrush brush(ca, gfx::Brush::solid(se.LineColor));
    const gfx::Point pts[] = {{x - r, y}, {x, y - r}, {x + r, y}, {x, y + r}};
    ca.polygon(pts);
}

// Draws the tick of one label in the colour of the current pen, which the caller must have set.
// With horizontal bars the tick lies across the axis at x; otherwise it stands on the lower axis
// line at AxisY2, with outward meaning a larger y.
void TZrAllSeries::DrawXScaleMark(gfx::Canvas& ca, int x, const TImg&, int y) {
    const TAxisBottom& ab = GB.AxBottom();
    const TChartZm& c = GB.Chart();
    if (ab.ScaleStyle == TScaleStyle::ssNone)
        return;
    gfx::ScopedPen pen(ca, MakePen(ca.pen().color, 1));
    if (c.IsHBar) {
        int a = x, b = x;
        if (ab.ScaleStyle == TScaleStyle::ssOut)
            a = x - ab.ScaleLength;
        else if (ab.ScaleStyle == TScaleStyle::ssIn)
            b = x + ab.ScaleLength;
        else {
            a = x - ab.ScaleLength;
            b = x + ab.ScaleLength;
        }
        ca.moveTo({a, y});
        ca.lineTo({b, y});
        return;
    }
    int a, b;
    if (ab.ScaleStyle == TScaleStyle::ssOut) {
        a = c.AxisY2 + 1;
        b = c.AxisY2 + ab.ScaleLength;
    } else if (ab.ScaleStyle == TScaleStyle::ssIn) {
        a = c.AxisY2;
        b = c.AxisY2 - ab.ScaleLength;
    } else {
        a = c.AxisY2 - ab.ScaleLength;
        b = c.AxisY2 + ab.ScaleLength;
    }
    ca.moveTo({x, a});
    ca.lineTo({x, b});
    // The vertical grid line is dotted by hand, one pixel on each even row, and is drawn only
    // where a label got its tick.
    if (ShowGrid && HasSpLine)
        for (int gy = c.AxisY1; gy <= c.AxisY2; ++gy)
            if (gy % 2 == 0)
                ca.setPixel({x, gy}, 0x808080);
}

// Fills the helper series with evenly spaced labels over the mark range. Its points borrow the
// first value of another series just to have a y. Returns false when no other series has a page,
// and the caller then passes it over.
bool TZrAllSeries::prepareLabelSeries(TZrSeries& label) {
    const TAxisBottom& ab = GB.AxBottom();
    const TData* firstValue = nullptr;
    for (const auto& s : Series)
        if (s.get() != &label && !s->cData.empty()) {
            firstValue = &s->cData.front();
            break;
        }
    if (!firstValue)
        return false;
    const double value = firstValue->y;
    // Five intervals plus two: seven labels from MinXMark to MaxXMark, each
    // to four significant digits (whole numbers from 1000 on, or when the
    // labels span more than 10).
    label.Data.clear();
    for (int k = 0; k <= 6; ++k) {
        double f = ab.MinXMark + (ab.MaxXMark - ab.MinXMark) * k / 6;
        // Keeps four digits: 19.534 is scaled to 1953.4 in two shifts, rounded to 1953 and divided
        // back to 19.53. Zero is left out because scaling never brings it to 1000.
        if (f != 0) {
            int shifts = 0;
            while (std::abs(f) < 1000 && shifts < 30) {
                f *= 10;
                ++shifts;
            }
            f = double(Round64(f)) / std::pow(10.0, shifts);
        }
        if (ab.MaxXMark - ab.MinXMark > 10)
            f = double(Round64(f));
        TData d;
        d.x = k;
        d.xp = k;
        d.y = value;
        d.Mark = FloatToStr(f);
        label.Data.push_back(std::move(d));
    }
    label.cData = label.Data;
    label.cDataStart = 0;
    return true;
}

// Draws the series of one style that belong to one axis and one image. It needs the pages and
// ranges from GetPageData. For each series it walks the points once, writing labels and painting
// bars and symbols, and collects screen points from which lines, areas and pies are drawn
// afterwards.
void TZrAllSeries::DrawPageSeries(TImg& img, TAxisLeft& ax, TSeriesStyle seStyle, gfx::Canvas& ca, TAllAxis& allax,
                                  int imgCount) {
    TAxisBottom& ab = GB.AxBottom();
    TChartZm& c = GB.Chart();
    const bool isPie = seStyle == TSeriesStyle::ssPie;
    // With equal ends there is no scale to place values by. A pie uses no axis and passes. The x
    // range may be empty when the first series has fewer than two points.
    if (!(ax.CurrentMinY != ax.CurrentMaxY || isPie))
        return;
    if (!(ab.CurrentMinx != ab.CurrentMaxx || (!Series.empty() && Series.front()->Data.size() < 2) || isPie))
        return;
    const int X1 = c.AxisX1, X2 = c.AxisX2, B = img.Bottom, T = img.Bottom - img.Height;
    // These live across the series loop: acc is the running total of a stack by page position,
    // prevArea the outline of the area drawn last, and the label variables keep category labels
    // apart.
    std::vector<double> acc;
    std::vector<gfx::Point> prevArea;
    int lastLabelIdx = -1, lastLabelX = 0;
    int lowestLabelBottom = 0;
    int lastBlockTop = -ChartNone;

    auto takesPart = [&](const TZrSeries& s) {
        return s.Visible && s.AxisPosition == ax.AxisPosition && s.ImgPosition == img.Position &&
               styleMatches(s.Style, seStyle);
    };
    // Finds the area drawn last in this pass; only that one carries image marks.
    int lastArea = -1;
    for (int i = 0; i < Count(); ++i)
        if (seStyle == TSeriesStyle::ssArea && takesPart(*Series[std::size_t(i)]) && !Series[std::size_t(i)]->NoData)
            lastArea = i;

    // Scatter charts write their numeric x labels through a series of their
    // own, "label", drawn last and gone again at the end of the call.
    if (!HasSpLine && !Series.empty() && HasDisPoint && GetSeriesIndex("label") < 0) {
        const TZrSeries& first = *Series.front();
        // Position, axis and style are copied from the first series so that the helper passes
        // takesPart in the same pass as that series.
        AddSeries("label", first.ImgPosition, first.AxisPosition, first.Style, 0xFFFFFF, 0xFFFFFF, false);
    }
    const int labelIndex = GetSeriesIndex("label");
    for (int si = 0; si < Count(); ++si) {
        TZrSeries& se = *Series[std::size_t(si)];
        const bool isLabelSeries = si == labelIndex && HasDisPoint;
        if (!takesPart(se) || (se.NoData && !isLabelSeries))
            continue;
        if (isLabelSeries && !prepareLabelSeries(se))
            continue;
        // The points before it wrote no labels of their own; what they
        // counted must not hold the label series back (more points than
        // labels would hide every label).
        if (isLabelSeries) {
            lastLabelIdx = -1;
            lastLabelX = 0;
        }
        auto& page = se.cData;
        // Clip region and Rc by style.
        gfx::Rect region, rc;
        switch (se.Style) {
            case TSeriesStyle::ssPoint:
            case TSeriesStyle::ssFitLine:
            case TSeriesStyle::ssDisPoint:
                // Symbols on the top or bottom edge would be cut in half by the plot area, so the
                // clip region reaches 4 pixels past it while Rc keeps the plain area.
                region = {X1, T - 4, X2, B + 4};
                rc = {X1, T, X2, B};
                break;
            case TSeriesStyle::ssLine:
            case TSeriesStyle::ssSpLine:
                // One row more at the bottom keeps a line that runs along the base visible.
                region = rc = {X1 + 1, T, X2 - 1, B + 1};
                break;
            default:
                region = rc = {X1 + 1, T, X2 - 1, B};
                break;
        }
        if (!isPie) {
            se.Rc = rc;
            // Clip regions are in device coordinates, so the viewport origin is added; se.Rc stays
            // in drawing coordinates.
            ca.setClipRegion(gfx::Region(region.offset(ca.viewportOrg().x, ca.viewportOrg().y)));
        }
        const bool stacked = se.Style == TSeriesStyle::ssMultiBar || se.Style == TSeriesStyle::ssArea;
        if (stacked && acc.empty())
            acc.assign(std::max<std::size_t>(page.size(), 1), 0.0);
        // A longer page extends the totals with zeros and keeps the sums gathered so far.
        if (stacked && acc.size() < page.size())
            acc.resize(page.size(), 0.0);
        // Must run before the point loop, which reads y1 for the height of the fitted line.
        const bool fitted = isFitted(se.Style) && CalFitLine(si);
        const gfx::Font labelFont =
            ab.XLabelAngle > 0 ? GB.GetVFont(ab.BottomAxisFont, ab.XLabelAngle) : ab.BottomAxisFont.gdi();
        ca.setFont(labelFont);
        ca.setTextColor(ab.BottomAxisFont.Color);
        ca.setBrush(gfx::Brush::null());
        ca.setBkMode(gfx::BkMode::Transparent);
        c.IsLabelSe = isLabelSeries;
        c.PointCount = int(page.size());
        c.TotalPointCount = int(page.size());

        std::vector<gfx::Point> pts(page.size());
        std::vector<gfx::Point> fitPts;
        double pieTotal = 0;
        int rowRight = 0;
        bool wroteLabel = false;
        std::string prevLabelText;
        const int r = se.PointRadio == 0 ? 4 : se.PointRadio;

        const int labelLineHeight = ca.textExtent("0").cy;
        TBarBatch pendingBar;
        int firstPageLength = 0;
        // The first page that is not empty sets the number of bar positions for all series, so
        // their bars share one width.
        for (auto& other : Series)
            if (!other->cData.empty()) {
                firstPageLength = int(other->cData.size());
                break;
            }
        for (std::size_t s = 0; s < page.size(); ++s) {
            TData& d = page[s];
            d.Visible = true;
            img.BarDataCount = firstPageLength;
            // Bar width.
            if (isLabelSeries) {
                if (BarWidth == ChartNone)
                    BarWidth = 5;
            } else if (s == 0 && img.BarDataCount > 0 &&
                       (ab.XLabelByOrder || BarWidth == ChartNone || se.Style == TSeriesStyle::ssBar)) {
                // Scatter series after the first and line series leave a width that is already
                // set, so that they do not disturb the one the bars use.
                const bool onlyWhileUnset =
                    (se.Style == TSeriesStyle::ssDisPoint && si != 0) || se.Style == TSeriesStyle::ssLine;
                if (!onlyWhileUnset || BarWidth == ChartNone) {
                    int count = img.BarDataCount;
                    if (HasSpLine) {
                        count = std::max<int>(
                            1, int(std::count_if(page.begin(), page.end(), [](const TData& p) { return !p.IsNull; })));
                        img.BarDataCount = count;
                    }
                    if (se.Style == TSeriesStyle::ssBlock) {
                        BarWidth = Ceil(double(X2 - X1) / count);
                        BarWidth = Ceil(BarWidth / 2.0);
                    } else {
                        // BarWidth ends up as half of the room for one label. For 600 pixels and
                        // 10 points, 600 / 10 / 1.3 is cut to 46 and then halved to 23, so the
                        // bars reach from x - 23 to x + 23. The divisor 1.3 leaves the gap between
                        // groups.
                        BarWidth = Trunc(double(X2 - X1) / count / 1.3);
                        if (!HasSpLine && page.size() >= 2) {
                            // By the real distance of the first two labels when
                            // labels go by value.
                            int g;
                            if (ab.XLabelByOrder)
                                g = Getx(0, page[1].x) - Getx(0, page[0].x);
                            else
                                g = Getx(1, 0) - Getx(0, 0);
                            // The even share may be wider than the real distance of two points;
                            // the width is then cut to that distance, gap included.
                            if (BarWidth * 1.3 >= g)
                                BarWidth = Trunc(g / 1.3);
                        }
                        if (HasSpLine)
                            BarWidth /= 5;
                        BarWidth = Trunc(BarWidth / 2.0);
                    }
                    if (BarWidth <= 0)
                        BarWidth = 1;
                    // A single point has no neighbour to measure by, so the half width is an
                    // eighth of the image.
                    if (page.size() == 1)
                        BarWidth = Round(img.Width / 8.0);
                }
            }
            // Label text.
            std::string label = d.Mark;
            if (se.IsXlabelDate && !isPie) {
                label = GetDateStr(d.Mark);
                // The page keeps the formatted date because image marks are compared with it
                // further down. Data still has the raw label.
                d.Mark = label;
            }
            if (ab.NumberStyle == TNumberStyle::nsNumber) {
                const double v = RoundLabelValue(ab.DecimalCount, prevLabelText, StrToFloatDef0(label));
                label = FloatToStr(v);
            }
            // The number the next label is compared with, before a unit.
            const std::string labelNumber = label;
            if (HasSpLine)
                label = SplineXLabel(StrToFloatDef0(label), ab.DateUnit);
            // x pixel.
            int x;
            // With smoothed lines every point stands at its own term: by its
            // index it would take the first series' term, and that series
            // may be a scatter of other terms.
            const bool ownTerm = HasSpLine && !ab.XLabelByOrder && IsNumberMark(d.Mark);
            // Getx gets -1 together with a label number, and a position otherwise. Labels that go
            // by value must use the first form, or they would stand at their index.
            if (isLabelSeries && !ab.XLabelByOrder)
                x = Getx(-1, StrToFloatDef0(d.Mark));
            else if (ownTerm)
                x = Getx(-1, StrToFloatDef0(d.Mark));
            else if (!se.MultiYPoint || HasDisPoint)
                x = Getx(int(s), d.x);
            else
                x = Getx(0, d.xp);
            // Half the distance of the first two points on either side makes neighbouring cells
            // touch: 40 pixels apart gives 20 each way.
            if (se.Style == TSeriesStyle::ssBlock && s == 0 && page.size() >= 2)
                BarWidth = Trunc(std::abs(x - Getx(0, page[1].x)) / 2.0);
            // A lone point goes to the middle of the image, except in a scatter placed by value,
            // where x has a meaning of its own.
            if (page.size() == 1 && (ab.XLabelByOrder || se.Style != TSeriesStyle::ssDisPoint))
                x = img.Left + Round(img.Width / 2.0);
            const int y = Gety(d.y, ax, img);
            const int yFit = fitted ? Gety(d.y1, ax, img) : 0;
            // Category label.
            const bool rotated = ab.XLabelAngle > 0;
            // A numeric label is placed by its rounded number, so the tick belongs to what the
            // text says and not to the exact point.
            const int centre =
                ab.NumberStyle == TNumberStyle::nsNumber && !HasSpLine ? GetNumberLabelx(StrToFloatDef0(label)) : x;
            if (!HasXLabel && !isPie && !rotated && centre < rowRight) {
                // Starting left of its centre, the label cannot fit the row:
                // only its bottom counts, and that is one line below the top.
                lowestLabelBottom = std::max(lowestLabelBottom, c.AxisY2 + ab.ScaleLength + labelLineHeight);
            } else if (!HasXLabel && !isPie) {
                const int top = c.AxisY2 + ab.ScaleLength;
                const gfx::Size ext = ca.textExtent(label);
                int start, end;
                // start and end are the columns the text covers. A text of 40 by 12 at centre 100
                // covers 80 to 120 when level and 94 to 106 when turned, and reaches 40 pixels
                // down in the turned case.
                if (!rotated) {
                    start = centre - ext.cx / 2;
                    end = start + ext.cx;
                    lowestLabelBottom = std::max(lowestLabelBottom, top + ext.cy);
                } else {
                    start = centre + ext.cy / 2 - ext.cy;
                    end = start + ext.cy;
                    lowestLabelBottom = std::max(lowestLabelBottom, top + ext.cx);
                }
                const int chartW = ChartWidth;
                const bool fits =
                    start >= rowRight && centre >= X1 && centre <= X2 && (rotated ? start <= chartW : end <= chartW);
                // The first label has nothing to keep away from. Later ones ask IsLabelStep with
                // the dates of the last label and of this point; the index test guards against a
                // last label from a longer page.
                bool farEnough = lastLabelIdx < 0 || lastLabelX == 0;
                if (!farEnough && lastLabelIdx < int(page.size()))
                    farEnough = IsLabelStep(page[std::size_t(lastLabelIdx)].DateMark, d.DateMark);
                bool qualifies = ab.AutoLabel || d.ShowLabel;
                if ((s == 0 && !se.DrawFirstPoint) || (s + 1 == page.size() && !se.DrawLastPoint))
                    qualifies = false;
                if (qualifies && fits && (farEnough || HasSpLine)) {
                    // Labels lie below the plot and would be clipped away, so the clip is lifted
                    // for them and comes back with the saved state. DrawXScaleMark also takes its
                    // colour from the pen set here.
                    gfx::CanvasState saved = ca.saveState();
                    ca.clearClip();
                    ca.setPen(MakePen(DisplayColor(c.AxisColor), 1));
                    if (ab.AutoStep && lastLabelIdx >= 0)
                        ab.Step = int(s) - lastLabelIdx;
                    // Recorded even when the text turns out empty below, so points without text
                    // still take part in the spacing.
                    lastLabelIdx = int(s);
                    lastLabelX = x;
                    // A scatter chart writes its labels through the label
                    // series; one with smoothed lines has none, and its points
                    // write theirs in the lines' terms.
                    std::string text = HasDisPoint && !HasSpLine && !c.IsLabelSe ? std::string() : label;
                    // Only upright labels are shortened: with a limit of 4, "January" becomes
                    // "Janu..". Length is counted in UTF-8 characters, so no character is split.
                    // The width is measured again afterwards for MarkRc.
                    if (ab.XLabelAngle == 90 && ab.MaxMarkLength > 0 &&
                        Utf8Length(text) > std::size_t(ab.MaxMarkLength))
                        text = Utf8Left(text, std::size_t(ab.MaxMarkLength)) + "..";
                    const int ww = ca.textExtent(text).cx;
                    const int w00 = ca.textExtent("00").cx;
                    if (!text.empty() && !ab.IsInLabelRc(start, end + w00)) {
                        if (!rotated)
                            ca.textOut(start, top, text);
                        else
                            ca.textOut(start + ext.cy, top, text);
                        // The label rectangle goes to the first series whichever series wrote the
                        // label; its page may be shorter than this one, hence the index test.
                        if (!Series.empty() && s < Series.front()->cData.size())
                            Series.front()->cData[s].MarkRc = rotated ? gfx::Rect{start, top, end, top + ww}
                                                                      : gfx::Rect{start, top, end, top + ext.cy};
                        DrawXScaleMark(ca, HasDisPoint ? x : centre, img, y);
                        // The next label must start at least the width of "00" further on: with an
                        // end at 120 and a width of 14, not before 134.
                        rowRight = end + w00;
                        wroteLabel = true;
                        prevLabelText = labelNumber;
                    }
                    ca.restoreState(saved);
                }
            }
            // Diamonds of lines in spline charts.
            if (HasSpLine && se.Style == TSeriesStyle::ssLine && !d.IsNull && x >= X1 + 4 && x <= X2 - 4)
                DrawDiamond(ca, se, y, x);
            // Symbols, bars and stacks.
            switch (se.Style) {
                case TSeriesStyle::ssPoint:
                case TSeriesStyle::ssDisPoint:
                case TSeriesStyle::ssFitLine:
                    // SrcAnd leaves the background as it is where the bitmap is white, so the
                    // symbol needs no mask.
                    if (x >= X1 && x <= X2 && !d.IsNull && !c.IsLabelSe && !se.PointBmp.isNull())
                        ca.blit({x - r, y - r, x + r, y + r}, se.PointBmp, {0, 0}, gfx::Rop3::SrcAnd);
                    break;
                case TSeriesStyle::ssBar:
                case TSeriesStyle::ssMultiBar:
                case TSeriesStyle::ssBlock: {
                    const int w = BarWidth == ChartNone ? 1 : BarWidth;
                    const int count = std::max(1, img.BarSeriesCount);
                    int left, right;
                    if (se.Style == TSeriesStyle::ssBlock) {
                        left = x - w;
                        right = x + w;
                    } else if (se.AutoBarWidth) {
                        // The bars of one label share the full width of 2 * w. With w 23 and two
                        // series the slot is 23: the first bar runs from x - 23 to x, the second
                        // from x to x + 23.
                        const int slot = Round(2.0 * w / count);
                        left = x - w + slot * se.BarIndex;
                        right = x - w + slot * (se.BarIndex + 1);
                    } else {
                        // A fixed width is centred in the slot of its series and may be wider or
                        // narrower than that slot.
                        const double L = x - w + 2.0 * w / count * se.BarIndex;
                        const double R = x - w + 2.0 * w / count * (se.BarIndex + 1);
                        left = Round((L + R - se.BarWidth) / 2);
                        right = Round((L + R + se.BarWidth) / 2);
                    }
                    // Narrow slots can round to nothing; a bar is kept at least one pixel wide.
                    if (left == right)
                        ++right;
                    bool draw = (se.DrawFirstPoint || s > 0) && (se.DrawLastPoint || s + 1 != page.size());
                    // A bar whose group would cross the image edge is left out whole. Blocks are
                    // exempt and are cut by the clip region instead.
                    if (se.Style != TSeriesStyle::ssBlock)
                        draw = draw && x - w >= img.Left && x + w <= img.Left + img.Width;
                    d.Visible = draw;
                    ca.setPen(MakePen(DisplayColor(se.LineColor), 1));
                    ca.setBrush(MakeBrush(DisplayColor(se.AreaColor), se.AreaStyle));
                    if (se.Style == TSeriesStyle::ssMultiBar) {
                        const double a = s < acc.size() ? acc[s] : 0;
                        double topV = d.y + a, botV = a;
                        // On a log axis y is an exponent, yet a stack must add plain values. An
                        // exponent of 2 on a total of 900 makes 100 + 900, and its logarithm 3 is
                        // the top of the bar. acc therefore holds plain values throughout.
                        if (se.Log) {
                            topV = std::pow(10.0, d.y) + a;
                            botV = a;
                            topV = topV > 0 ? std::log10(topV) : 0;
                            botV = botV > 0 ? std::log10(botV) : 0;
                        }
                        int top = Gety(topV, ax, img);
                        int bottom = std::min(Gety(botV, ax, img), B);
                        if (draw) {
                            ca.setPen(MakePen(DisplayColor(se.AreaColor), 1));
                            if (!d.IsNull) {
                                ca.rectangle({left, std::min(top, bottom), right, std::max(top, bottom)});
                                d.RcBar = {left, std::min(top, bottom), right, std::max(top, bottom)};
                            }
                        }
                        // Counted even when the bar is not drawn, so the series above still starts
                        // at the right height; a null adds nothing.
                        if (s < acc.size())
                            acc[s] += d.IsNull ? 0 : (se.Log ? std::pow(10.0, d.y) : d.y);
                        x = Round((left + right) / 2.0);
                    } else if (se.Style == TSeriesStyle::ssBlock) {
                        // Rows do not follow the value scale, so a negative
                        // value on the axis does not stop the cells.
                        if (draw && !d.IsNull) {
                            // Rows are stacked from the bottom up by BarIndex. Rounding up avoids
                            // gaps: a height of 100 with 3 rows gives rows 34 high whose bottoms
                            // lie 0, 34 and 67 above B.
                            const int rowH = Ceil(double(img.Height) / count);
                            const int rowBottom = B - Ceil(double(img.Height) / count * se.BarIndex);
                            const int rowTop = rowBottom - rowH;
                            // A negative value has no colour of its own: it shows as 0.
                            int v = Round(d.y) % 9;
                            if (v < 0)
                                v = 0;
                            // The page now holds the colour index instead of the value; y was
                            // computed before this and is not affected.
                            d.y = v;
                            ca.setPen(MakePen(kBlockColors[std::size_t(v)], 1));
                            ca.setBrush(gfx::Brush::solid(kBlockColors[std::size_t(v)]));
                            ca.rectangle({left, rowTop, right, rowBottom});
                            d.RcBar = {left, rowTop, right, B};
                            if (d.Arrow != 0) {
                                gfx::ScopedPen pen(ca, MakePen(0xFFFFFF, 3));
                                gfx::ScopedBrush brush(ca, gfx::Brush::solid(0xFFFFFF));
                                // The value 1 points up and any other non-zero value points down.
                                // The thick pen draws the shaft, and the head follows with a thin
                                // one so that its tip stays sharp.
                                if (d.Arrow == 1) {
                                    ca.moveTo({x, rowTop + 5});
                                    ca.lineTo({x, rowBottom});
                                    const gfx::Point head[] = {
                                        {x, rowTop + 1}, {x - 5, rowTop + 9}, {x, rowTop + 6}, {x + 5, rowTop + 9}};
                                    ca.setPen(MakePen(0xFFFFFF, 1));
                                    ca.polygon(head);
                                } else {
                                    ca.moveTo({x, rowBottom - 5});
                                    ca.lineTo({x, rowTop});
                                    const gfx::Point head[] = {{x, rowBottom - 1},
                                                               {x - 5, rowBottom - 9},
                                                               {x, rowBottom - 6},
                                                               {x + 5, rowBottom - 9}};
                                    ca.setPen(MakePen(0xFFFFFF, 1));
                                    ca.polygon(head);
                                }
                            }
                            // The name of the row stands beside the plot, outside the clip, and is
                            // written once, at the first point. A first point that is null or not
                            // drawn leaves the row without a name.
                            if (s == 0) {
                                gfx::CanvasState saved = ca.saveState();
                                ca.clearClip();
                                UseFont(ca, allax.LeftAxisFont);
                                const gfx::Size ext = ca.textExtent(se.Name);
                                const int ty = rowTop + (rowH - ext.cy) / 2;
                                // Rows go upwards, so a name is written only if it ends above the
                                // top of the last one written; rows lower than the text skip names
                                // instead of overlapping them.
                                if (ty + ext.cy <= lastBlockTop) {
                                    const int tx = ax.AxisPosition == TAxisPosition::apLeft ? X1 - ext.cx - 2 : X2 + 2;
                                    ca.textOut(tx, ty, se.Name);
                                    lastBlockTop = ty;
                                }
                                ca.restoreState(saved);
                            }
                        }
                    } else if (draw && !d.IsNull) {
                        int top = y, bottom;
                        // Without negative values on the axis, bars stand on the image bottom,
                        // otherwise on the zero line. A bar of no height is moved by one pixel so
                        // that there is still something to draw.
                        if (ax.CurrentMinY >= 0) {
                            if (top == B)
                                --top;
                            bottom = B;
                        } else {
                            bottom = std::min(Gety(0, ax, img), B);
                            if (top == bottom)
                                top += top < B ? -1 : 1;
                        }
                        const gfx::Rect bar{left, std::min(top, bottom), right, std::max(top, bottom)};
                        // The batch may hold this bar back, so whatever has to lie on top of it
                        // must flush first.
                        pendingBar.add(ca, bar);
                        d.RcBar = bar;
                    }
                    if (se.Style == TSeriesStyle::ssBar)
                        x = Round((left + right) / 2.0);
                    break;
                }
                case TSeriesStyle::ssLine:
                case TSeriesStyle::ssSpLine:
                    break;
                case TSeriesStyle::ssArea: {
                    // The point lies at its value plus the total of the areas before it, and the
                    // total grows only after that. A null point adds nothing for the areas that
                    // follow.
                    const double a = s < acc.size() ? acc[s] : 0;
                    pts[s] = {x, Gety(d.y + a, ax, img)};
                    if (s < acc.size())
                        acc[s] += d.IsNull ? 0 : d.y;
                    break;
                }
                case TSeriesStyle::ssPie:
                    pieTotal += d.y;
                    break;
                default:
                    break;
            }
            // Screen point.
            if (se.Style != TSeriesStyle::ssArea) {
                // An x of 0 after the first point is not used as a position; the point before is
                // repeated, so the line does not jump to the left edge.
                if (x == 0 && s > 0)
                    pts[s] = pts[s - 1];
                else
                    pts[s] = {x, y};
            }
            if (fitted)
                fitPts.push_back({x, yFit});
            // Image marks.
            if (CustomImageList && !d.IsNull && x - 4 >= X1 && x + 4 <= X2) {
                const bool areaTop = se.Style == TSeriesStyle::ssArea && si == lastArea;
                for (const TImageMark& m : ImageMark) {
                    if (m.ImageIndex < 0 || m.ImageIndex >= int(CustomImageList->Images.size()))
                        continue;
                    // The topmost area takes every mark whatever series it names, other areas take
                    // none, and the remaining styles take just the marks with their own name.
                    if (!areaTop && (se.Style == TSeriesStyle::ssArea || m.SeriesName != se.Name))
                        continue;
                    // A mark label such as "20240501" is split by dashes and formatted like the
                    // point labels, otherwise the comparison with d.Mark would fail.
                    std::string want = m.XLabel;
                    if (se.IsXlabelDate && want.find('-') == std::string::npos && want.size() >= 8)
                        want = GetDateStr(want.substr(0, 4) + "-" + want.substr(4, 2) + "-" + want.substr(6, 2));
                    if (want != d.Mark)
                        continue;
                    pendingBar.flush(ca);  // the mark goes over the bars before it
                    const int iw = CustomImageList->Width, ih = CustomImageList->Height;
                    ca.blit({x - iw / 2, y - 3 - ih, x - iw / 2 + iw, y - 3},
                            CustomImageList->Images[std::size_t(m.ImageIndex)], {0, 0}, gfx::Rop3::SrcAnd);
                }
            }
        }
        // The batch does not draw when it goes out of scope; without this the last run of bars
        // would be lost. It has to happen while the clip region of the series is still set.
        pendingBar.flush(ca);
        // With automatic labels one series is enough; the ones after it neither write nor measure
        // any.
        if (wroteLabel && ab.AutoLabel)
            HasXLabel = true;
        // After the points.
        if (se.Style == TSeriesStyle::ssLine || se.Style == TSeriesStyle::ssSpLine || fitted) {
            ca.setBrush(gfx::Brush::null());
            std::vector<gfx::Point> line;
            // Null points are left out rather than breaking the line, so it runs straight from the
            // value before a gap to the one after it.
            for (std::size_t s = 0; s < page.size(); ++s)
                if (!page[s].IsNull)
                    line.push_back(pts[s]);
            if (se.Style == TSeriesStyle::ssSpLine) {
                // DrawSplineOf counts the non-null page points again to find its screen points, so
                // this list must hold exactly those, in page order.
                std::vector<gfx::Point> knots;
                for (std::size_t s = 0; s < page.size(); ++s)
                    if (!page[s].IsNull)
                        knots.push_back(pts[s]);
                DrawSplineOf(ca, se, img, ax, knots);
            } else if (se.Style == TSeriesStyle::ssLine && line.size() >= 2) {
                ca.setPen(MakePen(DisplayColor(se.LineColor), se.LineWidth, se.LineStyle));
                ca.polyline(CompactPolyline(line));
            }
            if (fitted && fitPts.size() >= 2) {
                // The region of fit lines was made larger for the symbols; the line itself goes
                // back to the plain plot area.
                ca.setClipRegion(
                    gfx::Region(gfx::Rect{X1 + 1, T, X2 - 1, B}.offset(ca.viewportOrg().x, ca.viewportOrg().y)));
                const gfx::Color fc = se.FitLineColor != clNone ? se.FitLineColor : se.LineColor;
                ca.setPen(MakePen(DisplayColor(fc), se.LineWidth, se.LineStyle));
                ca.polyline(fitPts);
            }
            // Symbols come after the line so that they cover it, and only those that fit into the
            // plot as a whole are drawn.
            if (se.IsShowPoint && !se.PointBmp.isNull() && se.Style != TSeriesStyle::ssFitLine)
                for (std::size_t s = 0; s < page.size(); ++s) {
                    const gfx::Point p = pts[s];
                    if (page[s].IsNull || p.x - r < X1 || p.x + r > X2 || p.y - r < T || p.y + r > B)
                        continue;
                    ca.blit({p.x - r, p.y - r, p.x + r, p.y + r}, se.PointBmp, {0, 0}, gfx::Rop3::SrcAnd);
                }
        } else if (se.Style == TSeriesStyle::ssArea && !pts.empty()) {
            // The polygon is closed down to the base, across the areas drawn earlier; the clip
            // region below keeps it from painting over them.
            std::vector<gfx::Point> poly(pts.begin(), pts.end());
            poly.push_back({pts.back().x, B});
            poly.push_back({pts.front().x, B});
            gfx::Region clip;
            if (prevArea.empty()) {
                clip = gfx::Region(gfx::Rect{std::max(pts.front().x, X1 + 1), T, std::min(pts.back().x, X2 - 1), B});
            } else {
                // Only above the area drawn before: its outline closed along
                // the plot image top.
                clip = gfx::Region::polygon(prevArea);
                clip.intersect(gfx::Rect{X1 + 1, T, X2 - 1, B});
            }
            clip.offset(ca.viewportOrg().x, ca.viewportOrg().y);
            ca.setClipRegion(clip);
            ca.setPen(MakePen(DisplayColor(se.LineColor), se.LineWidth));
            ca.setBrush(MakeBrush(DisplayColor(se.AreaColor), se.AreaStyle));
            ca.polygon(poly);
            // Saved closed along the top instead of the base, so it encloses the space above this
            // area, which is where the next one may paint.
            prevArea.assign(pts.begin(), pts.end());
            prevArea.push_back({pts.back().x, T});
            prevArea.push_back({pts.front().x, T});
        } else if (se.Style == TSeriesStyle::ssPie) {
            // Slices of a zero total have no size. The clip is lifted here because this branch
            // skips the end of the loop body.
            if (pieTotal == 0) {
                ca.clearClip();
                continue;
            }
            DrawPie(img, se, ca, false, imgCount);
        }
        ca.clearClip();
        se.Pts = std::move(pts);
        if (HasSpLine && se.Style == TSeriesStyle::ssBar) {
            gfx::ScopedPen pen(ca, MakePen(0, imgCount == 1 ? 1 : 3));
            ca.moveTo({X1, T});
            ca.lineTo({X2, T});
        }
    }
    // Nothing between the adding of the helper series and this point may return early, or it would
    // stay in the collection as a series of its own.
    if (labelIndex >= 0 && HasDisPoint) {
        DeleteSeries("label");
        c.IsLabelSe = false;
    }
    // The title goes under the deepest label, so it is written only by a call that measured
    // labels; later calls find HasXLabel set and leave the bottom at 0.
    if (lowestLabelBottom > 0 && !ab.Title.empty()) {
        UseFont(ca, ab.TiTleFont);
        ca.setBkMode(gfx::BkMode::Transparent);
        const int tw = ca.textExtent(ab.Title).cx;
        ca.textOut(X1 + Round((X2 - X1 - tw) / 2.0), lowestLabelBottom + 10, ab.Title);
    }
}

// Draws the diamonds and the curve of a smoothed line. `screen` holds the non-null page points and
// serves the cases without a curve; the curve itself is computed from label numbers and values.
void TZrAllSeries::DrawSplineOf(gfx::Canvas& ca, const TZrSeries& se, const TImg& img, const TAxisLeft& ax,
                                const std::vector<gfx::Point>& screen) {
    // Knots: non-null page points whose label number grows.
    std::vector<Knot> knots;
    std::vector<gfx::Point> knotPts;
    std::vector<bool> knotLabels;  // the knot's own point asks for its label
    double last = -1;
    std::size_t k = 0;
    for (const TData& d : se.cData) {
        if (d.IsNull)
            continue;
        const double lx = StrToFloatDef0(d.Mark);
        // The spline needs strictly growing x, so a repeated or smaller number is dropped: 1, 2,
        // 2, 3 gives the knots 1, 2, 3. Starting at -1 lets a label of 0 in.
        if (lx > last) {
            knots.push_back({lx, d.y});
            knotLabels.push_back(d.ShowLabel);
            if (k < screen.size())
                knotPts.push_back(screen[k]);
            last = lx;
        }
        // Counts dropped points too, since `screen` contains them; otherwise later knots would get
        // the wrong pixel.
        ++k;
    }
    ca.setPen(MakePen(se.LineColor, se.LineWidth, se.LineStyle));
    const TAxisBottom& ab = GB.AxBottom();
    for (std::size_t i = 0; i < knots.size(); ++i) {
        const bool allowed = (i > 0 || se.DrawFirstPoint) && (i + 1 < knots.size() || se.DrawLastPoint) &&
                             (ab.AutoLabel || knotLabels[i]);
        if (allowed)
            DrawDiamond(ca, se, Gety(knots[i].y, ax, img), Getx(-1, knots[i].x));
    }
    ca.setPen(MakePen(se.LineColor, se.LineWidth, se.LineStyle));
    // Two to four knots are joined by straight lines and the curve starts at five. A single knot
    // shows its diamond alone.
    if (knots.size() >= 2 && knots.size() <= 4) {
        ca.polyline(knotPts);
        return;
    }
    if (knots.size() < 5)
        return;
    std::vector<double> xs, ys;
    for (const Knot& kn : knots) {
        xs.push_back(kn.x);
        ys.push_back(kn.y);
    }
    const std::vector<TAkimaPiece> pieces = BuildAkimaSpline(xs, ys);
    std::vector<gfx::Point> curve;
    for (const TAkimaPiece& p : pieces) {
        // Each piece is sampled once per pixel column, with t measured from the start of the piece
        // in label units: for a piece from 2 to 4 over 100 pixels, r 50 gives t 1. Pieces without
        // width are skipped, which also avoids dividing by 0.
        const int w = Getx(-1, p.X1) - Getx(-1, p.X0);
        if (w <= 0)
            continue;
        for (int r = 0; r < w; ++r) {
            const double t = (p.X1 - p.X0) * r / w;
            curve.push_back({Getx(-1, p.X0 + t), Gety(p.A + p.B * t + p.C * t * t + p.D * t * t * t, ax, img)});
        }
    }
    // The sampling stops one pixel before the end of each piece, so the last knot is added by
    // hand. Without pieces the straight joins are used.
    if (pieces.empty())
        curve = knotPts;
    else
        curve.push_back({Getx(-1, knots.back().x), Gety(knots.back().y, ax, img)});
    if (curve.size() >= 2)
        ca.polyline(curve);
}

// Terms below 1 are written in the next smaller unit, with 12 months to a year, 30 days to a month
// and 24 hours to a day: 0.25 years gives "3m", 0.5 months "15d" and 0.5 days "12h". From 1 on the
// number keeps its own unit.
std::string SplineXLabel(double v, TDateUnit unit) {
    // A term written in years to four places ("0.0833") names whole months:
    // the smaller unit's figure is rounded to two places ("1m", not "0.9996m").
    const auto smaller = [](double AValue) { return FloatToStr(core::format::RoundHalfAway(AValue, 2)); };
    switch (unit) {
        case TDateUnit::duYear:
            return v >= 1 ? FloatToStr(v) + "y" : smaller(12 * v) + "m";
        case TDateUnit::duMonth:
            return v >= 1 ? FloatToStr(v) + "m" : smaller(30 * v) + "d";
        case TDateUnit::duDay:
            break;
    }
    return v >= 1 ? FloatToStr(v) + "d" : smaller(24 * v) + "h";
}

}  // namespace tzmchart
