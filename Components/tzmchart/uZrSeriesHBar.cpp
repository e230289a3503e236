// Horizontal-bar and two-sided bar charts: their mappings, bars and marks.
#include "Components/tzmchart/uZrAllSeries.h"

#include "platform/gfx/Canvas.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace tzmchart {

// Linear map from a value to a pixel column in the pane. With a range of 0 to 50, Left 100 and
// Width 200, the value 25 gives 100 + 0.5 * 200 = 200. Values outside the range are not clamped,
// and an empty range gives column 0, not img.Left.
int TZrAllSeries::GetxhBar(double datay, const TAxisLeft& ax, const TImg& img) const {
    if (ax.CurrentMaxY == ax.CurrentMinY)
        return 0;
    return img.Left + Round((datay - ax.CurrentMinY) / (ax.CurrentMaxY - ax.CurrentMinY) * img.Width);
}

// Categories run up the screen, so the offset is subtracted from AxisY2. With AxisY1 20, AxisY2
// 220 and a range of 0 to 10, x = 2.5 lands on row 220 - 50 = 170.
int TZrAllSeries::GetyhBar(double datax) const {
    const TAxisBottom& ab = GB.AxBottom();
    const TChartZm& c = GB.Chart();
    if (ab.CurrentMaxx == ab.CurrentMinx)
        return 0;
    return c.AxisY2 - Round((datax - ab.CurrentMinx) / (ab.CurrentMaxx - ab.CurrentMinx) * (c.AxisY2 - c.AxisY1));
}

// Inverse of GetyhBar, up to pixel rounding: row 170 in a span of 20 to 220 gives back 2.5 on a
// range of 0 to 10. A span of no height yields the range minimum.
double TZrAllSeries::GetDataxhBar(int y) const {
    const TAxisBottom& ab = GB.AxBottom();
    const TChartZm& c = GB.Chart();
    if (c.AxisY2 == c.AxisY1)
        return ab.CurrentMinx;
    // The cast to double keeps this from being an integer division, which would drop the fraction
    // between the two ends.
    return ab.CurrentMinx + double(c.AxisY2 - y) / (c.AxisY2 - c.AxisY1) * (ab.CurrentMaxx - ab.CurrentMinx);
}

// Inverse of GetxhBar for the same axis and pane. A pane of no width yields the axis minimum
// instead of dividing by zero.
double TZrAllSeries::GetDatayHBar(int x, const TAxisLeft& ax, const TImg& img) const {
    if (img.Width == 0)
        return ax.CurrentMinY;
    return ax.CurrentMinY + double(x - img.Left) / img.Width * (ax.CurrentMaxY - ax.CurrentMinY);
}

namespace {

gfx::Rect seriesHBarNormalised(int l, int t, int r, int b) {
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Shrinks the canvas font one point at a time until "你好" is at most
// `limit` pixels tall (and not below `floor` points).
void shrinkFont(gfx::Canvas& ca, TFont f, int limit, int floor) {
    UseFont(ca, f);
    while (f.Size > floor && LineHeight(ca) > limit) {
        --f.Size;
        UseFont(ca, f);
    }
}

}  // namespace

// Both refusals come before Seid is advanced, so a rejected call uses up no ID and leaves Series
// untouched.
bool TZrAllSeries::AddSeriesylBar(const std::string& name, const std::string& total, const std::string& part1,
                                  const std::string& part2, const std::string& part3) {
    const bool english = GB.Chart().Language == TLanguage::English;
    if (name.empty()) {
        GB.ShowMessage(english ? "Series Name Can't Be Null" : "曲线名称不得为空!");
        return false;
    }
    if (!Series.empty()) {
        GB.ShowMessage(english ? "A Two-sided Bar Chart Holds One Series Only" : "双向柱状图只能有一条曲线");
        return false;
    }
    // The seed is fixed and the generator is shared by all calls, so the sequence of styles
    // repeats from one program run to the next. Swapping the two draws below would change which
    // styles come out.
    static std::mt19937 pick(20090315u);
    auto se = std::make_unique<TZrSeries>();
    se->ID = Seid++;
    se->Name = name;
    se->Text = name;
    se->Style = TSeriesStyle::ssylbar;
    se->Visible = true;
    // Same order as slots 0 to 3 of HBar in AddSeriesDataylBar: the total first, then the three
    // parts.
    se->Caption = {total, part1, part2, part3};
    se->LineWidth = 1;
    se->LineStyle = TPenStyle(pick() % 5);
    se->AreaStyle = TBrushStyle(pick() % 8);
    se->MarkFont = se->TextFont = GB.Chart().Font;
    se->MarkArrowColor = 0xFF0000;
    se->MarkArrowVisible = true;
    se->TextVisible = true;
    se->TextColor = 0xC0DCC0;
    se->TextArrowColor = 0x808080;
    Series.push_back(std::move(se));
    return true;
}

void TZrAllSeries::AddSeriesDataylBar(std::string_view seriesName, double x, double right1, double right2,
                                      double right3, double left, const std::string& xLabel) {
    // Set before the name is looked up, so the flag changes even when the series is unknown and no
    // point is added.
    IsYlBar = true;
    const int i = GetSeriesIndex(seriesName);
    if (i < 0)
        return;
    TData d;
    d.x = x;
    d.y = left;
    d.Oldy = left;
    d.Mark = xLabel;
    // Slot 0 is the sum of the right-hand parts, slots 1 to 3 the parts, slot 4 the left value.
    // Parts 3, 4 and 5 with left 2 give {12, 3, 4, 5, 2}; y holds the 2.
    d.HBar = {right1 + right2 + right3, right1, right2, right3, left};
    Series[std::size_t(i)]->Data.push_back(d);
}

// Draws one series and leaves behind what DrawHBarMarks reads: BarWidth, and Visible and RcBar on
// each page point. The early returns leave HasDrawAxis alone, so a skipped series does not stop a
// later one from writing the category labels.
TImg& TZrAllSeries::DrawPageSerieshBar(TImg& img, const TAxisLeft& ax, int seIndex, gfx::Canvas& ca) {
    TAxisBottom& ab = GB.AxBottom();
    TChartZm& c = GB.Chart();
    // A single category has an empty x range and is still drawn.
    const bool emptyRange = ab.CurrentMaxx == ab.CurrentMinx &&
                            !(seIndex >= 0 && seIndex < Count() && Series[std::size_t(seIndex)]->Data.size() < 2);
    if (ax.CurrentMaxY == ax.CurrentMinY || emptyRange || seIndex < 0 || seIndex >= Count())
        return img;
    TZrSeries& se = *Series[std::size_t(seIndex)];
    if (!se.Visible || se.NoData || se.AxisPosition != ax.AxisPosition || se.ImgPosition != img.Position ||
        se.Style != TSeriesStyle::ssHBar)
        return img;
    auto& page = se.cData;
    c.PointCount = c.TotalPointCount = int(page.size());
    const gfx::Rect area{img.Left, img.Top(), img.Left + img.Width, img.Bottom};
    se.Rc = area;
    // The caller's clip is saved because labels and title are drawn outside the pane with clipping
    // off; it is put back at the end.
    const bool hadClip = ca.hasClip();
    const gfx::Region oldClip = ca.clipRegion();
    ca.intersectClipRect(area);
    UseFont(ca, ab.BottomAxisFont);
    ca.setBrush(gfx::Brush::null());
    const int th = LineHeight(ca);
    int lastLabelTop = img.Bottom, leftmost = -ChartNone;
    bool wrote = false, hasLast = false;
    double lastX = 0;
    const bool onePoint = se.Data.size() == 1;
    std::vector<gfx::Point> pts(page.size());
    for (std::size_t s = 0; s < page.size(); ++s) {
        TData& d = page[s];
        // BarWidth is worked out once, at the first point, and ends up as half the bar's
        // thickness. Height 250 with 10 categories gives Trunc(25 / 1.2) = 20; if the first two
        // points are only 18 pixels apart, 20 * 1.2 exceeds that and it becomes 15, then 7 after
        // halving. It never falls below 1.
        if (s == 0 && img.BarDataCount > 0) {
            BarWidth = Trunc(img.Height / double(img.BarDataCount) / 1.2);
            if (page.size() >= 2) {
                const int g = std::abs(GetyhBar(page[1].x) - GetyhBar(page[0].x));
                if (BarWidth * 1.2 >= g)
                    BarWidth = Trunc(g / 1.2);
            }
            if (onePoint)
                BarWidth = Trunc(img.Height / double(img.BarDataCount) / 3);
            BarWidth = Trunc(BarWidth / 2.0);
            if (BarWidth == 0)
                BarWidth = 1;
        }
        // Cleared before the null test, so null points and bars that do not fit get no mark in
        // DrawHBarMarks.
        d.Visible = false;
        if (d.IsNull)
            continue;
        const int bw = BarWidth == ChartNone ? 1 : BarWidth;
        // A lone point is centred in the pane, since its x range may be empty and GetyhBar would
        // then return 0.
        const int yc = onePoint ? img.Top() + img.Height / 2 : GetyhBar(d.x);
        const int xv = GetxhBar(d.y, ax, img);
        int left = std::min(img.Left, xv), right = std::max(img.Left, xv);
        // Series of one category share the full thickness. With bw 9 and 3 series a slot is 6
        // pixels, so BarIndex 1 covers yc - 3 to yc + 3.
        const int slot = std::max(1, Round(2.0 * bw / std::max(1, img.BarSeriesCount)));
        const int top = yc + slot * se.BarIndex - bw, bottom = yc + slot * (se.BarIndex + 1) - bw;
        if (left == right)
            right += 2;
        // A value below the axis minimum puts left outside the pane, and a bar must fit vertically
        // as a whole, or it is not drawn. Its category label is still considered further down.
        if (!(left < img.Left || yc - bw < img.Top() || yc + bw > img.Bottom)) {
            d.Visible = true;
            gfx::ScopedPen pen(ca, MakePen(DisplayColor(se.LineColor), 1, se.LineStyle));
            gfx::ScopedBrush brush(ca, MakeBrush(DisplayColor(se.AreaColor), se.AreaStyle));
            if (ax.CurrentMinY < 0 && !ax.Log) {
                // Bars start at zero, on either side of it.
                left = GetxhBar(0, ax, img);
                // For a negative value right is now smaller than left, which is why the rectangle
                // is normalised below.
                right = xv;
            }
            // Only a zero-based bar can still be empty here; it gets one pixel on the side of its
            // sign.
            if (left == right)
                (d.y >= 0 ? right : left) += d.y >= 0 ? 1 : -1;
            d.RcBar = seriesHBarNormalised(left, top, right, bottom);
            ca.rectangle(d.RcBar);
        }
        // HasDrawAxis is set only after the loop, so the first series drawn writes all its labels
        // and later ones write none.
        if (img.IsFirst && !img.HasDrawAxis) {
            std::string label = se.IsXlabelDate ? GetDateStr(d.Mark) : d.Mark;
            const int ty = yc - th / 2;
            const bool step = !hasLast || IsLabelStep(lastX, d.DateMark);
            // Labels climb from the bottom of the pane, and one is written only if it ends at or
            // above the top of the previous one.
            if (step && ty + th <= lastLabelTop && ty >= img.Top()) {
                ca.clearClip();
                const int endX = img.Left - ab.ScaleLength;
                {
                    gfx::ScopedPen tick(ca, MakePen(DisplayColor(c.AxisColor), 1));
                    const gfx::Point t[2] = {{endX, yc}, {img.Left, yc}};
                    ca.polyline(t);
                }
                if (ab.MaxMarkLength > 0 && Utf8Length(label) > std::size_t(ab.MaxMarkLength)) {
                    label = Utf8Left(label, std::size_t(ab.MaxMarkLength)) + "..";
                    const int w = TextWidth(ca, label);
                    // The rectangle of a shortened label is stored on the first series' point at
                    // this index, whichever series is being drawn.
                    if (!Series.empty() && s < Series.front()->cData.size())
                        Series.front()->cData[s].MarkRc = {endX - w, ty, endX, ty + th};
                }
                const int w = TextWidth(ca, label);
                const gfx::BkMode old = ca.setBkMode(gfx::BkMode::Transparent);
                ca.textOut(endX - w, ty, label);
                ca.setBkMode(old);
                leftmost = std::min(leftmost, endX - w);
                lastLabelTop = ty;
                wrote = true;
                ca.intersectClipRect(area);
            }
            // The step reference advances even if the label itself found no room.
            if (step) {
                hasLast = true;
                lastX = d.DateMark;
            }
        }
        const int bw2 = BarWidth == ChartNone ? 1 : BarWidth;
        pts[s] = {xv, yc + slot * se.BarIndex - bw2};
        d.Centery = Round((top + bottom) / 2.0);
    }
    // The title sits left of the widest label, so it needs at least one written label to give
    // leftmost a position.
    if (wrote && !ab.Title.empty()) {
        ca.clearClip();
        ca.setFont(GB.GetVFont(ab.TiTleFont, 90));
        const int tw = ca.textExtent(ab.Title).cx;
        const int row = Round((c.AxisY2 - c.AxisY1 - tw) / 2.0) + c.AxisY1;
        const gfx::BkMode old = ca.setBkMode(gfx::BkMode::Transparent);
        ca.textOut(leftmost - ca.textExtent(ab.Title).cy, row, ab.Title);
        ca.setBkMode(old);
    }
    if (hadClip)
        ca.setClipRegion(oldClip);
    else
        ca.clearClip();
    se.Pts = pts;
    img.HasDrawAxis = true;
    return img;
}

// Must run after DrawPageSerieshBar for the same series. BarWidth is a half thickness, hence the
// comparison with twice its value.
void TZrAllSeries::DrawHBarMarks(const TImg& img, const TAxisLeft& ax, bool showHigh, gfx::Canvas& ca, TZrSeries& se) {
    if (!se.Visible || !se.MarkVisible || se.ImgPosition != img.Position || BarWidth == ChartNone)
        return;
    TFont f = se.MarkFont;
    UseFont(ca, f);
    while (LineHeight(ca) > 2 * BarWidth && f.Size >= 5) {
        --f.Size;
        UseFont(ca, f);
    }
    // The loop can stop at size 4, so the size is raised to 5 and selected again.
    f.Size = std::max(f.Size, 5);
    UseFont(ca, f);
    double high = 0, low = 0;
    if (showHigh)
        GetHighLow(se, high, low);
    const int zh = ca.textExtent("0").cy;
    for (TData& d : se.cData) {
        if (!d.Visible)
            continue;
        const double v = ax.Log ? d.Oldy : d.y;
        // Once a point matches, its target is replaced, so a repeated high or low is compared with
        // the new target. In a flat series one point takes the high and the next the low.
        if (showHigh) {
            if (v == high)
                high = GB.AxBottom().DataMaxy + 1;
            else if (v == low)
                low = GB.AxBottom().DataMiny - 1;
            else
                continue;
        }
        const std::string text = FloatToStr(v);
        const int tw = TextWidth(ca, text);
        const int top = d.RcBar.top + BarWidth - zh / 2;
        if (!showHigh && (top + zh >= img.Bottom || top < img.Top()))
            continue;
        // The text goes just inside the bar's end. If that reaches the pane's left edge it moves
        // past the end: end 130, text width 40 and Left 100 give 89, so x becomes 132.
        const int end = v >= 0 ? d.RcBar.right : d.RcBar.left;
        int x = v >= 0 ? end - 1 - tw : end + 1;
        if (x <= img.Left)
            x = end + 2;
        if (x + tw > img.Left + img.Width)
            x = img.Left + img.Width - tw;
        const gfx::Rect box{x, top, x + tw, top + zh};
        if (MarkOverlaps(box))
            continue;
        gfx::ScopedPen pen(ca, MakePen(se.MarkBorderColor, 1));
        gfx::ScopedBrush brush(ca, gfx::Brush::solid(se.MarkColor));
        ca.rectangle(box);
        const gfx::BkMode old = ca.setBkMode(gfx::BkMode::Transparent);
        ca.textOut(x, top, text);
        ca.setBkMode(old);
    }
}

void TZrAllSeries::DrawPageSeriesylBar(TImg& img, const TAxisLeft& ax, int seIndex, gfx::Canvas& ca, int chartWidth) {
    TAxisBottom& ab = GB.AxBottom();
    TChartZm& c = GB.Chart();
    if (ax.CurrentMaxY == ax.CurrentMinY || ab.CurrentMaxx == ab.CurrentMinx || seIndex < 0 || seIndex >= Count())
        return;
    TZrSeries& se = *Series[std::size_t(seIndex)];
    if (!se.Visible || se.AxisPosition != ax.AxisPosition || se.ImgPosition != img.Position)
        return;
    auto& page = se.cData;
    c.PointCount = c.TotalPointCount = int(page.size());
    const bool own = se.Style == TSeriesStyle::ssylbar;
    const bool hadClip = ca.hasClip();
    const gfx::Region oldClip = ca.clipRegion();
    if (own) {
        // The clip spans the whole chart width because the row texts stand to the right of the
        // pane.
        ca.intersectClipRect({0, img.Top(), chartWidth, img.Bottom});
        se.Rc = {img.Left, img.Top(), img.Left + img.Width, img.Bottom};
    } else {
        se.Rc = {img.Left, img.Top(), img.Left + img.Width, img.Bottom};
    }
    TFont font = ab.BottomAxisFont;
    UseFont(ca, font);
    ca.setBrush(gfx::Brush::null());
    // Series 0 also refills this list below, with one entry per text actually drawn, so its
    // positions need not match page indexes.
    if (seIndex == 0)
        YlBarRc.clear();
    // Unlike in DrawPageSerieshBar, an existing BarWidth is kept, so series drawn later share the
    // thickness set by the first.
    if (BarWidth == ChartNone && !page.empty() && img.BarDataCount > 0) {
        BarWidth = Trunc(img.Height / double(img.BarDataCount) / 1.1);
        if (page.size() >= 2) {
            const int g = std::abs(GetyylBar(page[1].x) - GetyylBar(page[0].x));
            if (BarWidth >= g)
                BarWidth = Trunc(g / 1.1);
        }
        BarWidth = std::max(1, Trunc(BarWidth / 2.0));
    }
    const int bw = BarWidth == ChartNone ? 1 : BarWidth;
    if (bw > 2)
        shrinkFont(ca, font, 2 * bw, 1);
    std::vector<gfx::Point> pts(page.size());
    for (std::size_t s = 0; s < page.size(); ++s) {
        TData& d = page[s];
        const int yc = GetyylBar(d.x), xv = GetxylBar(d.y, ax, img);
        {
            gfx::ScopedPen pen(ca, MakePen(DisplayColor(se.LineColor), se.LineWidth, se.LineStyle));
            gfx::ScopedBrush brush(ca, gfx::Brush::solid(PaletteColor(seIndex)));
            // Bars grow from Line0 to either side, and those going right start one pixel later to
            // leave that column free. With Line0 300, a value at 340 covers 301 to 340 and one at
            // 260 covers 260 to 300.
            const int l = std::min(img.Line0, xv) + (img.Line0 < xv ? 1 : 0), r = std::max(img.Line0, xv);
            if (l != r) {
                d.RcBar = {l, yc - bw, r, yc + bw};
                ca.rectangle(d.RcBar);
            }
        }
        pts[s] = {xv, yc - bw};
        if (seIndex == 0 && bw > 2 && yc - bw >= img.Top() && yc - bw + LineHeight(ca) <= img.Bottom) {
            const int tw = TextWidth(ca, d.Mark);
            const int x = img.Left + img.Width + c.Space + Round((YlBarTextWidth - tw) / 2.0);
            const gfx::BkMode old = ca.setBkMode(gfx::BkMode::Transparent);
            ca.textOut(x, yc - bw, d.Mark);
            ca.setBkMode(old);
            YlBarRc.push_back({x, yc - bw, x + tw, yc - bw + LineHeight(ca)});
        }
        // Series 1 gets its three parts painted over its bar as stacked strips, each a third of
        // the thickness: bw 9 gives tops at yc - 9, yc - 3 and yc + 3.
        if (seIndex == 1) {
            const double k = 2.0 * bw / 3;
            int lastTop = -1, x3 = xv;
            for (int g = 1; g <= 3; ++g) {
                const int xg = GetxylBar(d.HBar[std::size_t(g)], ax, img);
                const int l = std::min(img.Line0, xg) + (img.Line0 < xg ? 1 : 0), r = std::max(img.Line0, xg);
                const int top = yc - bw + Round((g - 1) * k);
                if (l == r)
                    continue;
                gfx::ScopedPen pen(ca, MakePen(DisplayColor(PaletteColor(g + 1)), 1));
                gfx::ScopedBrush brush(ca, gfx::Brush::solid(PaletteColor(g + 1)));
                ca.rectangle({l, top, r, top + Round(k)});
                lastTop = top;
                x3 = xg;
            }
            // The mark is anchored to the last strip that had any length, or to the main bar if
            // none had.
            pts[s] = {x3, lastTop >= 0 ? lastTop : yc - bw};
        }
    }
    if (hadClip)
        ca.setClipRegion(oldClip);
    else
        ca.clearClip();
    se.Pts = pts;
}

// Relies on the Pts and BarWidth left by DrawPageSeriesylBar. Bars with a half thickness of 2 or
// less get no text, as with the row texts there.
void TZrAllSeries::DrawYlBarMarks(const TImg& img, TZrSeries& se, gfx::Canvas& ca) {
    if (!se.Visible || !se.MarkVisible || se.ImgPosition != img.Position || BarWidth == ChartNone || BarWidth <= 2)
        return;
    shrinkFont(ca, se.MarkFont, 2 * BarWidth, 1);
    const gfx::BkMode old = ca.setBkMode(gfx::BkMode::Transparent);
    gfx::ScopedBrush clear(ca, gfx::Brush::null());
    for (std::size_t i = 0; i < se.Pts.size() && i < se.cData.size(); ++i) {
        const gfx::Point p = se.Pts[i];
        const double v = se.cData[i].y;
        const std::string text = FloatToStr(v);
        const int tw = TextWidth(ca, text), th = LineHeight(ca);
        if (p.y < img.Top() || p.y + th > img.Bottom)
            continue;
        // Text goes inside the bar's end if it fits before Line0, otherwise outside. With Line0
        // 300 and an end at 340, width 30 gives 309 and width 50 gives 341; for a negative value
        // ending at 260, they give 261 and 210.
        int x;
        if (v >= 0)
            x = p.x - 1 - tw >= img.Line0 ? p.x - 1 - tw : p.x + 1;
        else
            x = p.x + 1 + tw > img.Line0 - 1 ? p.x - tw : p.x + 1;
        ca.textOut(x, p.y, text);
    }
    ca.setBkMode(old);
}

}  // namespace tzmchart
