// The chart laid on its side: horizontal-bar charts (categories down the
// left, values along each image) and two-sided bar charts (a band per
// category, a text column beside it, a four-entry legend), their layouts,
// painting passes and value axes.
#include "Components/tzmchart/uZrZMChart.h"

#include "core/format/ZrFormat.h"
#include "platform/gfx/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tzmchart {

namespace {

// Takes fractional and negative exponents too: the log axis holds its bounds as log10 values and
// turns them back with this.
double chartHBarPow10(double e) { return std::pow(10.0, e); }

}  // namespace

// --- layouts ---------------------------------------------------------------------------

void TZMChartCore::layoutHBar(gfx::Canvas& ca) {
    // Works out the plot rectangle AxisX1..AxisX2 by AxisY1..AxisY2. Category marks stand to the
    // left of it, so the widest mark decides where the plot begins.
    TChartZm& c = Chart();
    TAxisBottom& ab = AxBottom();
    TAllAxis& all = AllAx();
    TZrAllSeries& se = AllSe();
    const int W = c.tpWidth;
    int top, bottom, left, right;
    const int legendWidth = captionsAndLegend(ca, top, bottom, left, right);
    const int chkWidth = se.ShowSeriesListBox ? 0 : 17;
    const int leftEdge = Round(W * MarginLeft / 100.0);
    UseFont(ca, ab.BottomAxisFont);
    int labelWidth = 0;
    for (auto& s : se.Series)
        for (const TData& d : s->Data) {
            std::string l = s->IsXlabelDate ? se.GetDateStr(d.Mark) : d.Mark;
            // The added "0" is padding for the measurement, but it counts towards the limit as
            // well: with MaxMarkLength 5, "abcde" becomes "abcde0", is too long and is measured as
            // "abcde..", while "abcd" is measured as "abcd0".
            l += "0";
            if (ab.MaxMarkLength > 0 && Utf8Length(l) > std::size_t(ab.MaxMarkLength))
                l = Utf8Left(l, std::size_t(ab.MaxMarkLength)) + "..";
            labelWidth = std::max(labelWidth, TextWidth(ca, l));
        }
    UseFont(ca, all.LeftAxisFont);
    const int leftH = LineHeight(ca);
    UseFont(ca, all.RightAxisFont);
    const int rightH = LineHeight(ca);
    // For example a margin of 40, a line height of 12, marks 60 wide and a scale length of 5 put
    // the axis at x = 117.
    c.AxisX1 = leftH + labelWidth + ab.ScaleLength + leftEdge;
    c.AxisX2 = right;
    if (se.LegendVisible && se.LegendPosition == TlegendPosition::lpRight)
        c.AxisX2 -= 24 + chkWidth + legendWidth;
    // The value axes lie along the horizontal edges: the right axis above the plot and the left
    // axis below it. Each side keeps two text lines plus its tick length.
    c.AxisY1 = 2 * rightH + all.RightAxisScaleLength + top;
    c.AxisY2 = bottom - all.LeftAxisScaleLength - 2 * leftH;
    // Covers the marks and the axis line itself, hence the + 1. SelectChartElement tests clicks
    // against this rectangle, so it must follow any change to the layout.
    c.SelectImg.BottomAxisRc = {leftEdge, c.AxisY1, c.AxisX1 + 1, c.AxisY2 + 1};
}

// Draws the legend while laying out, because the plot ends above the legend and the legend's
// height depends on its font. With no image or no series it returns early and leaves the old axis
// edges standing.
void TZMChartCore::layoutYlBar(gfx::Canvas& ca) {
    TChartZm& c = Chart();
    TZrAllSeries& se = AllSe();
    if (c.ImgCount == 0 || se.Series.empty())
        return;
    const int W = c.tpWidth, H = c.tpHeight;
    const double bottomF = (1 - MarginBottom / 100.0) * H, rightF = (1 - MarginRight / 100.0) * W;
    se.LegendVisible = true;
    UseFont(ca, se.LegendFont);
    ca.setPen(MakePen(0, 1));
    const int h = LineHeight(ca);
    const TZrSeries& first = *se.Series.front();
    int sum = 0;
    for (const std::string& t : first.Caption)
        sum += TextWidth(ca, t) + 27;
    // Each entry takes its text width plus 27: a 20 pixel box, a gap of 2 and 5 pixels after the
    // text. Four texts of 30, 30, 40 and 40 give 248, so with a right edge of 760 the legend
    // starts at 512.
    const int x0 = Round(rightF) - sum, yb = Round(bottomF);
    int x = x0;
    const gfx::BkMode oldMode = ca.setBkMode(gfx::BkMode::Transparent);
    for (int j = 0; j < 4; ++j) {
        ca.fillRect({x, yb + 1, x + 20, yb + h - 2}, gfx::Brush::solid(PaletteColor(j + 1)));
        ca.textOut(x + 22, yb, first.Caption[std::size_t(j)]);
        x += TextWidth(ca, first.Caption[std::size_t(j)]) + 27;
    }
    ca.setBkMode(oldMode);
    {
        // The null brush keeps the frame from filling over the entries that were just drawn.
        gfx::ScopedBrush clear(ca, gfx::Brush::null());
        gfx::ScopedPen black(ca, MakePen(0, 1));
        ca.rectangle({x0 - 4, yb - 4, x, yb + h + 4});
    }
    c.SelectImg.LegendRc = {x0 - 4, yb - 4, x, yb + h + 4};
    const int legendBottom = yb - 4;
    c.AxisX1 = Round(W * MarginLeft / 100.0);
    c.AxisX2 = Round(rightF);
    c.AxisY1 = Round(H * MarginTop / 100.0) + 4;
    UseFont(ca, AxBottom().BottomAxisFont);
    // Leaves room between plot and legend for the ticks, one text line and 10 pixels of air.
    c.AxisY2 = legendBottom - AxBottom().ScaleLength - LineHeight(ca) - 10;
}

// --- bar numbering shared by both passes ------------------------------------------------

void TZMChartCore::numberBars(TImg& img, TSeriesStyle ownStyle) {
    // Gives the bars of one image their slots. Visible series of ownStyle that hold data get one
    // slot each, in list order. The ssMultiBar series of one axis side share a single slot after
    // those. Two own series and three ssMultiBar series on the left get 0, 1 and three times 2,
    // and BarSeriesCount becomes 3.
    TZrAllSeries& se = AllSe();
    int next = 0, maxPoints = 0;
    bool multiLeft = false, multiRight = false;
    for (auto& s : se.Series) {
        if (!s->Visible || s->Data.empty() || s->ImgPosition != img.Position)
            continue;
        maxPoints = std::max(maxPoints, int(s->Data.size()));
        if (s->Style == ownStyle)
            s->BarIndex = next++;
        else if (s->Style == TSeriesStyle::ssMultiBar)
            (s->AxisPosition == TAxisPosition::apLeft ? multiLeft : multiRight) = true;
    }
    // The left side comes first, so when both sides have ssMultiBar series the left group gets the
    // lower slot.
    for (auto [flag, side] :
         {std::pair{multiLeft, TAxisPosition::apLeft}, std::pair{multiRight, TAxisPosition::apRight}}) {
        if (!flag)
            continue;
        for (auto& s : se.Series)
            if (s->ImgPosition == img.Position && s->AxisPosition == side && s->Style == TSeriesStyle::ssMultiBar)
                s->BarIndex = next;
        ++next;
    }
    // Stays at 1 or more even when the image has no bars at all.
    img.BarSeriesCount = std::max(1, next);
    img.BarDataCount = maxPoints;
}

// --- painting passes -----------------------------------------------------------------------

void TZMChartCore::repaintHBar(gfx::Canvas& ca) {
    TChartZm& c = Chart();
    TAxisBottom& ab = AxBottom();
    TZrAllSeries& se = AllSe();
    TAllImg& body = AllImg();
    TAllAxis& all = AllAx();
    int first = -1;
    for (std::size_t i = 0; i < body.Img.size(); ++i) {
        // An image counts as used when a visible series with data points to its position. The
        // first used one gets IsFirst, and the flag is cleared on the others so that nothing
        // remains from an earlier pass.
        TImg& im = body.Img[i];
        im.HasSeries = std::any_of(se.Series.begin(), se.Series.end(), [&](const auto& s) {
            return s->Visible && !s->Data.empty() && s->ImgPosition == im.Position;
        });
        im.IsFirst = false;
        if (im.HasSeries && first < 0)
            first = int(i);
    }
    if (first >= 0)
        body.Img[std::size_t(first)].IsFirst = true;
    // ImgCount has to be set before the layout and before the width is shared out, as the width is
    // divided by it.
    c.ImgCount = int(std::count_if(body.Img.begin(), body.Img.end(), [](const TImg& im) { return im.HasSeries; }));
    UseFont(ca, ab.BottomAxisFont);
    LayoutChart(ca);
    if (c.ImgCount == 0)
        return;
    // Without room for a plot the pass ends here, and the check boxes are hidden so that they do
    // not stay behind with no chart under them.
    if (c.AxisY1 >= c.AxisY2 || c.AxisX1 >= c.AxisX2) {
        for (auto& s : se.Series)
            s->Chk.Visible = false;
        return;
    }
    PadCategoryRange();
    UseFont(ca, all.LeftAxisFont);
    // The gap between images is as wide as the label of the largest value plus some air, since
    // labels at the ends of an axis are centred on their ticks and reach past the image.
    c.Space = TextWidth(ca, FloatToStr(ab.DataMaxy) + "0") + 10;
    // With the axis from 100 to 720, two images and a gap of 60, each image gets (620 - 60) / 2 =
    // 280 pixels. At 9 pixels or fewer nothing is drawn.
    const int width = Round((c.AxisX2 - c.AxisX1 - (c.ImgCount - 1) * c.Space) / double(c.ImgCount));
    if (width <= 9) {
        for (auto& s : se.Series)
            s->Chk.Visible = false;
        return;
    }
    const TZrSeries& firstSe = *se.Series.front();
    // A last point lying exactly on the end of the shown range would have its bar on the edge, so
    // the range grows by one category. This must come before the axes and bars are placed.
    if (firstSe.Data.size() > 1 && firstSe.Data.back().x == ab.CurrentMaxx)
        ab.CurrentMaxx += 1;
    const bool pie = se.HasVisiblePie();
    int x = c.AxisX1;
    for (int ii = 0; ii < int(body.Img.size()); ++ii) {
        TImg& img = body.Img[std::size_t(ii)];
        img.HasDrawAxis = false;
        if (!img.HasSeries)
            continue;
        img.DrawAxis = true;
        img.Bottom = c.AxisY2;
        img.Height = c.AxisY2 - c.AxisY1;
        img.Left = x;
        img.Width = width;
        for (int ai = 0; ai < int(all.Axis.size()); ++ai) {
            TAxisLeft& ax = all.Axis[std::size_t(ai)];
            if (ax.ImgPosition != img.Position)
                continue;
            const bool right = ax.AxisPosition == TAxisPosition::apRight;
            UseFont(ca, all.FontOf(ax.AxisPosition));
            const int h = LineHeight(ca), w = TextWidth(ca, FloatToStr(ab.DataMaxy) + "00");
            body.DrawPageAxis(ai, ii, ca);
            // Looked up by index again after DrawPageAxis, so that rc and Line0 rest on what the
            // list holds once the axis has been drawn.
            TAxisLeft& drawn = all.Axis[std::size_t(ai)];
            // A chart with a visible pie has no value axis to click on. The rectangle at -1 lies
            // outside the picture, so SelectChartElement does not find the axis there.
            if (pie)
                drawn.rc = {-1, -1, -1, -1};
            else if (right)
                drawn.rc = {img.Left - Ceil(w / 2.0), img.Top() - all.RightAxisScaleLength - h,
                            img.Left + img.Width + Ceil(w / 2.0), img.Top() + 1};
            else
                drawn.rc = {img.Left - Ceil(w / 2.0), img.Bottom, img.Left + img.Width + Ceil(w / 2.0),
                            img.Bottom + all.LeftAxisScaleLength + h};
            // The x of axis value 0, taken after the axis is drawn because drawing may settle new
            // bounds.
            img.Line0 = se.GetxhBar(0, drawn, img);
        }
        numberBars(img, TSeriesStyle::ssHBar);
        x += c.Space + width;
    }
    // ChartNone marks the bar width as not yet known for this pass. pan reads the same value as
    // "no bar margin".
    se.BarWidth = ChartNone;
    se.HasXLabel = false;
    // HasDrawAxis holds back axis labels while it is set, so it is cleared again before the second
    // round over the images.
    for (TImg& img : body.Img)
        img.HasDrawAxis = false;
    for (TImg& img : body.Img) {
        if (!img.HasSeries)
            continue;
        for (TAxisLeft& ax : all.Axis) {
            if (ax.ImgPosition != img.Position)
                continue;
            // The category edge belongs to bars on their side, not to pies.
            if (c.IsHBar)
                body.DrawBottomAxisHBar(ax, ca);
            for (int si = 0; si < se.Count(); ++si) {
                if (se[si].Visible && se[si].Style == TSeriesStyle::ssPie)
                    se.DrawPageSeries(img, ax, TSeriesStyle::ssPie, ca, all, c.ImgCount);
                else
                    se.DrawPageSerieshBar(img, ax, si, ca);
            }
        }
    }
    // The value labels get a round of their own after all the bars, so that no later bar is
    // painted over a label.
    se.MarkRect.clear();
    EnsureToolbar();
    for (TImg& img : body.Img) {
        if (!img.HasSeries)
            continue;
        for (TAxisLeft& ax : all.Axis)
            if (ax.ImgPosition == img.Position)
                for (auto& s : se.Series)
                    if (!s->Data.empty() && s->ImgPosition == img.Position && s->AxisPosition == ax.AxisPosition &&
                        s->Style == TSeriesStyle::ssHBar)
                        se.DrawHBarMarks(img, ax, ShowHighLow, ca, *s);
    }
    if (FToolCa)
        body.DrawFeature(ca, *FToolCa, Tool);
    // Reached only when the pass runs to its end: the early returns for no image or too little
    // room do not call it.
    if (OnAfterDraw)
        OnAfterDraw();
}

void TZMChartCore::repaintYlBar(gfx::Canvas& ca) {
    TChartZm& c = Chart();
    TAxisBottom& ab = AxBottom();
    TZrAllSeries& se = AllSe();
    TAllImg& body = AllImg();
    TAllAxis& all = AllAx();
    if (se.Series.empty())
        return;
    // The pass works on two entries: the second, a distinct copy named with
    // "-A", lies in the bottom image. A repeated pass keeps the copy.
    if (se.Count() == 1) {
        auto copy = std::make_unique<TZrSeries>(*se.Series.front());
        copy->Name += "-A";
        copy->ID = se.Series.front()->ID + 1;
        se.Series.push_back(std::move(copy));
    }
    se[0].Style = TSeriesStyle::ssylbar;
    se[0].ImgPosition = TImgPosition::ipTop;
    se[1].ImgPosition = TImgPosition::ipBottom;
    body.GetImgCount();
    // The axis list is built anew in each pass, with one entry for each pair of axis side and
    // image position found among the series. Settings such as Log, the unit and the fixed bounds
    // are copied from all.Data.
    all.Axis.clear();
    for (auto& sp : se.Series) {
        TZrSeries& s = *sp;
        auto it = std::find_if(all.Axis.begin(), all.Axis.end(), [&](const TAxisLeft& a) {
            return a.AxisPosition == s.AxisPosition && a.ImgPosition == s.ImgPosition;
        });
        if (it == all.Axis.end()) {
            const TAxisLeft& d = all.Data(s.AxisPosition, s.ImgPosition);
            TAxisLeft a;
            a.Log = d.Log;
            a.UnitStr = d.UnitStr;
            a.AutoBound = d.AutoBound;
            a.Miny = d.Miny;
            a.Maxy = d.Maxy;
            a.ImgPosition = s.ImgPosition;
            a.AxisPosition = s.AxisPosition;
            a.SeStyle = s.Style;
            all.Axis.push_back(a);
        }
        // A new entry starts from the overall DataMiny to DataMaxy, so the two sides begin with
        // the same scale and their bars can be compared.
        all.Axis.back().CurrentMinY = ab.DataMiny;
        all.Axis.back().CurrentMaxY = ab.DataMaxy;
        s.Log = all.Data(s.AxisPosition, s.ImgPosition).Log;
    }
    c.HasBottom = false;
    for (TImg& im : body.Img)
        im.HasSeries = std::any_of(se.Series.begin(), se.Series.end(), [&](const auto& s) {
            return s->Visible && !s->Data.empty() && s->ImgPosition == im.Position;
        });
    c.ImgCount = int(std::count_if(body.Img.begin(), body.Img.end(), [](const TImg& im) { return im.HasSeries; }));
    if (c.ImgCount == 0)
        return;
    UseFont(ca, ab.BottomAxisFont);
    // The width of the text column beside the bars, taken from the marks of the first series. It
    // must be known before the image width is worked out below.
    se.YlBarTextWidth = 0;
    for (const TData& d : se.Series.front()->Data)
        se.YlBarTextWidth = std::max(se.YlBarTextWidth, TextWidth(ca, d.Mark));
    LayoutChart(ca);
    if (c.AxisY1 >= c.AxisY2 || c.AxisX1 >= c.AxisX2)
        return;
    PadCategoryRange();
    // No watermark in this mode, and it stays off.
    ShowWater = false;
    c.Space = 10;
    const int height = c.AxisY2 - c.AxisY1;
    // With the axis from 50 to 750, marks 80 wide and two images, each is (750 - 150) / 2 = 300
    // wide. The first begins at 50, the second at 50 + 20 + 80 + 300 = 450, and it ends exactly at
    // 750.
    const int width = Round((c.AxisX2 - (c.AxisX1 + se.YlBarTextWidth + c.ImgCount * 10)) / double(c.ImgCount));
    if (width <= 9)
        return;
    int x = c.AxisX1;
    for (int ii = 0; ii < int(body.Img.size()); ++ii) {
        TImg& img = body.Img[std::size_t(ii)];
        if (!img.HasSeries)
            continue;
        img.DrawAxis = true;
        img.Bottom = c.AxisY2;
        img.Height = height;
        img.Left = x;
        img.Width = width;
        for (int ai = 0; ai < int(all.Axis.size()); ++ai)
            if (all.Axis[std::size_t(ai)].ImgPosition == img.Position) {
                body.DrawPageAxis(ai, ii, ca);
                body.DrawBottomAxisylBar(ai, ca);
            }
        numberBars(img, TSeriesStyle::ssBar);
        x += 2 * 10 + se.YlBarTextWidth + width;
    }
    se.BarWidth = ChartNone;
    se.HasXLabel = false;
    // Axis and image are paired by index, and a pair whose positions differ is left out. The axis
    // list therefore has to keep the order of the images.
    for (std::size_t i = 0; i < body.Img.size() && i < all.Axis.size(); ++i)
        if (all.Axis[i].ImgPosition == body.Img[i].Position)
            se.DrawPageSeriesylBar(body.Img[i], all.Axis[i], int(i), ca, c.tpWidth);
    se.MarkRect.clear();
    EnsureToolbar();
    if (!body.Img.empty())
        for (auto& s : se.Series)
            se.DrawYlBarMarks(body.Img.front(), *s, ca);
}

// --- value axes on their side -------------------------------------------------------------

TAxisLeft TAllImg::DrawLeftAxisHBar(TAxisLeft ax, TImg& img, gfx::Canvas& ca) {
    // Works on a copy of the axis and returns it with the bounds and step it settled on; the
    // caller has to store the result for bars and axis to agree. An early return draws nothing but
    // may already carry changed bounds.
    const TChartZm& c = GB.Chart();
    ca.setBrush(gfx::Brush::null());
    double M = 1, lo = ax.CurrentMinY, hi = ax.CurrentMaxY;
    int n = 0;
    const bool autoMin = ax.AutoBound || ax.AutoMin, autoMax = ax.AutoBound || ax.AutoMax;
    if (autoMin) {
        double mn = ax.CurrentMinY, mx = ax.CurrentMaxY;
        // A minimum of 0 has no digits to scale by, so a tenth of the range stands in: 0 to 50
        // gives -5, and n becomes 2.
        const double d = mn == 0 ? mn - 0.1 * (mx - mn) : mn;
        // Scaled so that the smallest bound has three whole digits.
        if (d < 100 && d != 0)
            while (std::abs(d) * chartHBarPow10(n) < 100 && n < 15)
                ++n;
        // Up to the step, bounds are handled multiplied by M. For 12.3 to 48.7, n is 1 and M is
        // 10, so the work is done on 123 and 487.
        M = chartHBarPow10(n);
        mx *= M;
        mn *= M;
        const int e = Magnitude(mn, mx);
        const double unit = chartHBarPow10(std::max(0, e - 1));
        if (e >= 1)
            mx = Ceil(mx / unit) * unit;
        // Both bounds are found by walking in whole units from the raised maximum. With a unit of
        // 10 and a maximum of 490, lo walks down to 120 and hi back up to 490, which makes the
        // axis 12 to 49. The guards end the walk when a unit is too small to make progress.
        lo = mx;
        for (int guard = 0; M * ax.CurrentMinY < lo && guard < 100000; ++guard)
            lo -= unit;
        hi = lo;
        for (int guard = 0; M * ax.CurrentMaxY > hi && guard < 100000; ++guard)
            hi += unit;
        if (lo == hi)
            return ax;
        if (lo > 100)
            lo = Trunc(lo / 10) * 10.0;
        if (hi > 100)
            hi = Ceil(hi / 10) * 10.0;
        ax.CurrentMinY = lo / M;
        ax.CurrentMaxY = hi / M;
    }
    // A fixed bound is taken only if it does not cross the opposite one; otherwise the bound
    // already there stays.
    if (!autoMin && ax.Miny < ax.CurrentMaxY)
        ax.CurrentMinY = ax.Miny;
    if (!autoMax && ax.Maxy > ax.CurrentMinY)
        ax.CurrentMaxY = ax.Maxy;
    lo = ax.CurrentMinY * M;
    hi = ax.CurrentMaxY * M;
    if (ax.CurrentMinY >= ax.CurrentMaxY)
        return ax;
    const bool right = ax.AxisPosition == TAxisPosition::apRight;
    // On a chart lying on its side the right axis is drawn along the top of the image and the left
    // axis along the bottom.
    const int edge = right ? img.Top() : img.Bottom;
    {
        gfx::ScopedPen pen(ca, MakePen(DisplayColor(c.AxisColor), 1));
        const gfx::Point line[2] = {{img.Left, edge}, {img.Left + img.Width, edge}};
        ca.polyline(line);
    }
    UseFont(ca, AllAx.FontOf(ax.AxisPosition));
    // The line height is a divisor below. If the axis font yields 0 the chart's font is tried, and
    // if that fails too the axis gets no ticks or labels.
    int th = LineHeight(ca);
    if (th == 0) {
        UseFont(ca, c.Font);
        th = LineHeight(ca);
        if (th == 0)
            return ax;
    }
    // Aims at one step per line height of width, ten at most: 280 pixels at a height of 14 would
    // allow 20 and gives 10. An image narrower than one line falls back to 5.
    int k = std::min(10, Trunc(double(img.Width) / th));
    if (k == 0)
        k = 5;
    double step = (hi - lo) / k;
    if (step == 0)
        step = 1;
    // With free bounds the step is rounded and the maximum is then moved up to a whole number of
    // steps. A range of 12 to 49 with a step of 4 reaches 48 after nine steps, so the axis ends at
    // 52 after ten.
    if (ax.AutoBound && ax.AutoMax) {
        if (step > 1)
            step = std::round(step);
        // n is 3 when values were scaled by 1000, so this keeps the real step from falling below
        // 0.01.
        if (n == 3 && step < 10)
            step = 10;
        step = RoundToOneDigit(step);
        for (int i = 0; i < 1000; ++i)
            if (ax.CurrentMinY + i * step / M >= ax.CurrentMaxY) {
                ax.CurrentMaxY = ax.CurrentMinY + i * step / M;
                break;
            }
        hi = ax.CurrentMaxY * M;
    }
    const double planStep = step;
    // A step set by hand counts only if it is positive and smaller than the range. Otherwise the
    // planned step stays and is written back to the axis.
    if (!ax.AutoStep && hi - lo > ax.Step * M && ax.Step > 0)
        step = M * ax.Step;
    ax.Step = step / M;
    const int xlo = AllSe.GetxhBar(lo / M, ax, img);
    const double perStep = planStep / (hi - lo) * img.Width;
    const int j0 = perStep == 0 ? 0 : Trunc((img.Left - xlo) / perStep);
    const int scaleLen = right ? AllAx.RightAxisScaleLength : AllAx.LeftAxisScaleLength;
    const int labelY = right ? img.Top() - scaleLen - th : img.Bottom + scaleLen;
    int prevEnd = ChartNone;
    const int zeroWidth = TextWidth(ca, "0");
    gfx::ScopedPen pen(ca, MakePen(DisplayColor(c.AxisColor), 1));
    const gfx::BkMode oldMode = ca.setBkMode(gfx::BkMode::Transparent);
    // Starts one step early because Trunc may cut off the tick nearest the left edge; ticks
    // outside the image are passed over below. The upper limit ends the loop if x stops advancing.
    for (int j = j0 - 1; j < j0 + 10000; ++j) {
        const double value = (lo + j * step) / M;
        const int x = AllSe.GetxhBar(value, ax, img);
        if (img.Left <= x && x <= img.Left + img.Width) {
            const gfx::Point tick[2] = {{x, edge}, {x, right ? edge - scaleLen : edge + scaleLen}};
            ca.polyline(tick);
            if (AllSe.ShowGrid) {
                gfx::ScopedPen grid(ca, MakePen(DisplayColor(c.GridColor), 1));
                const gfx::Point g[2] = {{x, img.Top()}, {x, img.Bottom}};
                ca.polyline(g);
            }
            const std::string text = GetFloatStr(ax, ax.CurrentMaxY - ax.CurrentMinY, value, 0, c.AxisY2 - c.AxisY1);
            const int tw = TextWidth(ca, text), start = x - tw / 2;
            // Ticks and grid lines are drawn at every step inside the image, but a label must
            // clear the end of the previous one by the width of a "0". The label at j = 0, the
            // lower bound, is exempt.
            if (img.DrawAxis && !img.HasDrawAxis && (j == 0 || prevEnd == ChartNone || start >= prevEnd + zeroWidth)) {
                ca.textOut(start, labelY, text);
                prevEnd = start + tw;
            }
        }
        if (x >= img.Left + img.Width)
            break;
    }
    ca.setBkMode(oldMode);
    return ax;
}

// The bounds are exponents: 0 and 3 stand for 1 and 1000. Positions are asked for with log10
// values, while labels are written from the real value.
void TAllImg::DrawLeftAxisLogHBar(const TAxisLeft& ax, TImg& img, gfx::Canvas& ca) {
    const TChartZm& c = GB.Chart();
    ca.setBrush(gfx::Brush::null());
    const bool right = ax.AxisPosition == TAxisPosition::apRight;
    const int edge = right ? img.Top() : img.Bottom;
    gfx::ScopedPen pen(ca, MakePen(DisplayColor(c.AxisColor), 1));
    {
        const gfx::Point line[2] = {{img.Left, edge}, {img.Left + img.Width, edge}};
        ca.polyline(line);
    }
    UseFont(ca, AllAx.FontOf(ax.AxisPosition));
    int th = LineHeight(ca);
    if (th == 0) {
        UseFont(ca, c.Font);
        th = LineHeight(ca);
        if (th == 0)
            return;
    }
    const double mn = ax.CurrentMinY, mx = ax.CurrentMaxY;
    // The range in real values, not in exponents, because GetFloatStr is given the real value to
    // write.
    const double span = chartHBarPow10(mx) - chartHBarPow10(mn);
    const int plotH = c.AxisY2 - c.AxisY1;
    const int scaleLen = right ? AllAx.RightAxisScaleLength : AllAx.LeftAxisScaleLength;
    const int labelY = right ? img.Top() - scaleLen - th : img.Bottom + scaleLen;
    const int rightEdge = img.Left + img.Width;
    const gfx::BkMode oldMode = ca.setBkMode(gfx::BkMode::Transparent);
    auto tickAndGrid = [&](int x) {
        const gfx::Point tick[2] = {{x, edge}, {x, right ? edge - scaleLen : edge + scaleLen}};
        ca.polyline(tick);
        if (AllSe.ShowGrid) {
            gfx::ScopedPen grid(ca, MakePen(DisplayColor(c.GridColor), 1));
            const gfx::Point g[2] = {{x, img.Top()}, {x, img.Bottom}};
            ca.polyline(g);
        }
    };
    // The maximum's label bounds every other label on the right.
    const double top = chartHBarPow10(mx);
    const int xTop = AllSe.GetxhBar(mx, ax, img);
    tickAndGrid(xTop);
    const std::string topText = GetFloatStr(ax, span, top, 0, plotH);
    const int topLeft = xTop - Round(TextWidth(ca, topText) / 2.0);
    if (!img.HasDrawAxis)
        ca.textOut(topLeft, labelY, topText);

    // A label whose parity character is no digit (a mark prefix, a separator)
    // is kept: the thinning rule has nothing to say about it.
    auto oddAt = [](const std::string& t, std::size_t i) {
        return i < t.size() && t[i] >= '0' && t[i] <= '9' && (t[i] - '0') % 2 == 1;
    };
    auto whole = [](double v) { return v == std::floor(v); };
    // Starts at half the minimum because the first round doubles it and so lands on the minimum
    // itself. As long as no label has been accepted, t stays 0 and the value goes on doubling.
    double v = chartHBarPow10(mn) / 2;
    int t = 0, cpow = 0, x = img.Left, prevEnd = 0;
    std::string lastText;
    for (int guard = 0; x < rightEdge && guard < 100000; ++guard) {
        if (t == 0) {
            v *= 2;
        } else {
            // Repeated adding of 0.1 or 0.01 drifts. A value within a thousandth of a whole number
            // is pulled onto it, so that the whole-number tests below hold.
            if (std::abs(v - std::nearbyint(v)) / v <= 0.001)
                v = std::nearbyint(v);
            const double lg = std::log10(v);
            // The step follows the decade of v: 20 moves on by 10 and 5 by 0.1. In the decade of
            // the maximum the step is ten times finer, so that ticks still appear just below the
            // end.
            int k = lg > 0 ? Trunc(lg) : -Ceil(std::abs(lg));
            if (k == Trunc(mx))
                --k;
            if (k < 1)
                --k;
            v += chartHBarPow10(k);
            // On an axis that reaches 100 or more, values with a decimal point are dropped once
            // six labels have been counted.
            if (mx >= 2 && t > 5 && FloatToStr(v).find('.') != std::string::npos)
                continue;
        }
        // Makes sure that the powers of ten are met. When v reaches or passes the next power it is
        // set exactly to it, and cpow moves on to the one after. The decade of the maximum is left
        // out.
        const double snap = chartHBarPow10(Ceil(mn) + cpow);
        if (snap <= v && whole(v) && Trunc(std::log10(v)) != Trunc(mx)) {
            v = snap;
            ++cpow;
        }
        x = v <= 0 ? AllSe.GetxhBar(0, ax, img) : AllSe.GetxhBar(std::log10(v), ax, img);
        if (x > rightEdge)
            break;
        const std::string text = GetFloatStr(ax, span, v, 0, plotH);
        // After six labels the odd ones are thinned out: above 10 the second character decides, so
        // "130" goes and "120" stays; for whole values up to 10 it is the first, so "3" goes and
        // "4" stays.
        if (t > 5) {
            if (v > 10 ? oddAt(text, 1) : (v > 1 && whole(v) && oddAt(text, 0)))
                continue;
        }
        const int left = x - Round(TextWidth(ca, text) / 2.0);
        // Labels move right from here on, so the first one that would come too near the maximum's
        // label ends the loop.
        if (left + TextWidth(ca, text + "00") > topLeft)
            break;
        if (!img.DrawAxis || (t > 0 && left <= prevEnd))
            continue;
        // Close values may be written with the same text; such a repeat gets neither tick nor
        // label, though it still counts in t.
        if (text != lastText) {
            tickAndGrid(x);
            if (!img.HasDrawAxis)
                ca.textOut(left, labelY, text);
            lastText = text;
        }
        prevEnd = left + TextWidth(ca, text + "0");
        ++t;
    }
    ca.setBkMode(oldMode);
}

TAxisLeft TAllImg::DrawLeftAxisylBar(TAxisLeft ax, TImg& img, gfx::Canvas& ca) {
    ca.setBrush(gfx::Brush::null());
    // Moves a minimum of 0 down by a tenth of the range, so 0 to 50 becomes -5 to 50 and the zero
    // line stands clear of the image's edge. The returned copy carries this.
    if (ax.CurrentMinY == 0)
        ax.CurrentMinY -= (ax.CurrentMaxY - ax.CurrentMinY) / 10;
    double a = ax.CurrentMinY, b = ax.CurrentMaxY, limit = 1;
    int i = 0, d = 0;
    for (int guard = 0; guard < 20; ++guard) {
        limit *= 10;
        i = 0;
        if (a < limit && a != 0)
            while (std::abs(a) * chartHBarPow10(i) < limit && i < 15)
                ++i;
        a *= chartHBarPow10(i);
        b *= chartHBarPow10(i);
        // The power of ten of the scaled range. A range that is empty or reversed gives 0, so
        // log10 is not asked about zero or a negative number.
        d = b > a ? Trunc(std::log10(b - a)) : 0;
        if (d != 0)
            break;
    }
    const double scale = chartHBarPow10(i);
    // The lower bound is cut to a coarse unit and the upper one raised to a finer one: 123 to 487
    // has d = 2 and becomes 100 to 490.
    if (d >= 1)
        a = Trunc(a / chartHBarPow10(d)) * chartHBarPow10(d);
    if (d >= 2)
        b = Ceil(b / chartHBarPow10(d - 1)) * chartHBarPow10(d - 1);
    if (a == b)
        return ax;
    const int x0 = AllSe.GetxylBar(a / scale, ax, img);
    {
        gfx::ScopedPen black(ca, MakePen(0, 1));
        const gfx::Point line[2] = {{img.Left, img.Bottom}, {img.Left + img.Width, img.Bottom}};
        ca.polyline(line);
    }
    UseFont(ca, AllAx.FontOf(ax.AxisPosition));
    int th = LineHeight(ca);
    if (th == 0) {
        UseFont(ca, GB.Chart().Font);
        th = LineHeight(ca);
        if (th == 0)
            return ax;
    }
    int k = std::min(10, Trunc(double(img.Width) / th));
    if (k == 0)
        k = 5;
    // Held at 1 or more, so the logarithm on the next line is not negative and the step cannot
    // become 0.
    const int u = std::max(1, Round((b - a) / k));
    const int B = Round(chartHBarPow10(Trunc(std::log10(double(u)))));
    // Picks the value nearest to u among 1, 2, 5 and 10 times its power of ten. For 100 to 490 in
    // ten steps u is 39, the choices are 10, 20, 50 and 100, and 50 wins. On a tie the smaller
    // stays.
    int step = B;
    for (int m : {1, 2, 5, 10})
        if (std::abs(B * m - u) < std::abs(step - u))
            step = B * m;
    const int len = AllAx.LeftAxisScaleLength;
    const int zeroWidth = TextWidth(ca, "0");
    int prevEnd = ChartNone;
    gfx::ScopedPen pen(ca, MakePen(0, 1));
    const gfx::BkMode oldMode = ca.setBkMode(gfx::BkMode::Transparent);
    // The count begins a step before the image's left edge, so truncation cannot lose the first
    // tick; positions left of the edge are skipped.
    const int jStart = Trunc((img.Left - x0) / (double(step) / (b - a) * img.Width)) - 1;
    for (int j = jStart; j < jStart + 10000; ++j) {
        const int x = x0 + Round(j * step / (b - a) * img.Width);
        if (x > img.Left + img.Width)
            break;
        if (x < img.Left)
            continue;
        const gfx::Point tick[2] = {{x, img.Bottom}, {x, img.Bottom + len}};
        ca.polyline(tick);
        // Two shorter ticks divide each step into thirds, as long as they still fall inside the
        // image on the right.
        for (int t = 1; t <= 2; ++t) {
            const int mx = x0 + Round((j + t / 3.0) * step / (b - a) * img.Width);
            if (mx <= img.Left + img.Width) {
                const gfx::Point minor[2] = {{mx, img.Bottom}, {mx, img.Bottom + Round(0.6 * len)}};
                ca.polyline(minor);
            }
        }
        const std::string text = core::format::FormatFloat("#0.#########", (a + j * step) / scale);
        const int tw = TextWidth(ca, text), start = x - tw / 2;
        if (img.DrawAxis && (j == 0 || prevEnd == ChartNone || start >= prevEnd + zeroWidth)) {
            ca.textOut(start, img.Bottom + len, text);
            prevEnd = start + tw;
        }
    }
    ca.setBkMode(oldMode);
    return ax;
}

// The line depends on the plot rectangle alone, not on the axis passed in, so calling it for
// several axes draws the same line again.
void TAllImg::DrawBottomAxisHBar(const TAxisLeft& ax, gfx::Canvas& ca) {
    const TChartZm& c = GB.Chart();
    gfx::ScopedPen pen(ca, MakePen(DisplayColor(c.AxisColor), 1));
    const gfx::Point line[2] = {{c.AxisX1, c.AxisY1}, {c.AxisX1, c.AxisY2}};
    ca.polyline(line);
    (void)ax;
}

// The one index picks both the axis and the image, so entry n of the axis list has to belong to
// image n. Line0 keeps the x of value 0 in the image.
void TAllImg::DrawBottomAxisylBar(int axIndex, gfx::Canvas& ca) {
    if (axIndex < 0 || axIndex >= int(AllAx.Axis.size()) || axIndex >= int(Img.size()))
        return;
    TImg& img = Img[std::size_t(axIndex)];
    const int x0 = AllSe.GetxylBar(0, AllAx.Axis[std::size_t(axIndex)], img);
    img.Line0 = x0;
    gfx::ScopedPen pen(ca, MakePen(0, 1));
    const gfx::Point line[2] = {{x0, img.Top()}, {x0, img.Bottom}};
    ca.polyline(line);
}

}  // namespace tzmchart
