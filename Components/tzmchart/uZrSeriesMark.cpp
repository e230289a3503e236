// Value marks, point texts, legends and pies.
#include "Components/tzmchart/uZrAllSeries.h"

#include "platform/gfx/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tzmchart {

// Draws value marks, point texts, legends and pies, and keeps labels apart. MarkOverlaps both
// tests and reserves: a free rectangle is added to MarkRect, which marks, side marks, point texts
// and pie labels share, so whichever is drawn first keeps its place. DrawMark passes pies to
// DrawPie and points too close to a side edge to DrawSideMark. CalLegend draws the legend while
// measuring it, or leaves that to CalLegendPie when a pie is visible. Both return the space left
// over: x1 is the top, y1 the bottom and x2 the text width of a right-hand legend.
bool TZrAllSeries::MarkOverlaps(const gfx::Rect& r) {
    for (const gfx::Rect& m : MarkRect)
        if (RectsOverlap(m, r))
            return true;
    MarkRect.push_back(r);
    return false;
}

void TZrAllSeries::GetHighLow(const TZrSeries& se, double& max, double& min) const {
    // The limits start swapped, so that the first point that counts can replace both. If no point
    // counts, max comes back as DataMiny and min as DataMaxy.
    max = GB.AxBottom().DataMiny;
    min = GB.AxBottom().DataMaxy;
    for (std::size_t i = 0; i < se.cData.size() && i < se.Pts.size(); ++i) {
        const TData& d = se.cData[i];
        if (!d.Visible || d.IsNull || se.Pts[i].x < se.Rc.left || se.Pts[i].x > se.Rc.right)
            continue;
        // DrawMark picks its value by the same rule and compares it with == to these results.
        // Changing the choice here alone would make the high and low marks disappear.
        const double v = se.Log ? d.Oldy : d.y;
        max = std::max(max, v);
        min = std::min(min, v);
    }
}

namespace {

void drawBox(gfx::Canvas& ca, const gfx::Rect& box, gfx::Color border, gfx::Color fill, const std::string& text) {
    ca.setPen(MakePen(DisplayColor(border), 1));
    ca.setBrush(gfx::Brush::solid(DisplayColor(fill)));
    ca.rectangle(box);
    ca.setBkMode(gfx::BkMode::Transparent);
    // The text offset fits the padding that callers add to the text size, 4 in width and 2 in
    // height, which leaves an even margin around it.
    ca.textOut(box.left + 2, box.top + 1, text);
}

}  // namespace

// Puts a box with the value above each point, or below it when there is no room above. With
// showHigh just the lowest and the highest point get one. A mark that finds no free place is left
// out.
void TZrAllSeries::DrawMark(const TImg& img, const TAxisLeft&, TZrSeries& se, gfx::Canvas& ca, bool showHigh) {
    if (!se.Visible || !se.MarkVisible || se.ImgPosition != img.Position)
        return;
    if (se.Style == TSeriesStyle::ssPie) {
        DrawPie(img, se, ca, true, GB.Chart().ImgCount);
        // Point marks stay off a pie's image: its slices carry their labels.
        return;
    }
    const bool scatter = HasDisPoint;
    // This changes the series itself, so the arrows stay off after this call, including those of
    // DrawText.
    if (scatter)
        se.MarkArrowVisible = false;
    double hi = 0, lo = 0;
    if (showHigh)
        GetHighLow(se, hi, lo);
    bool lowDone = false, highDone = false;
    for (std::size_t i = 0; i < se.Pts.size() && i < se.cData.size(); ++i) {
        TData& d = se.cData[i];
        const int x = se.Pts[i].x, y = se.Pts[i].y;
        if (!d.Visible || d.IsNull || !(se.Rc.left < x && x < se.Rc.right) || y > img.Bottom)
            continue;
        const double v = se.Log ? d.Oldy : d.y;
        // The two flags let through the first point equal to each limit, so repeated extremes are
        // marked once. In a flat series such as 5, 5, 5 the first point takes both roles and gets
        // the single mark.
        if (showHigh) {
            bool take = false;
            if (!lowDone && v == lo) {
                lowDone = true;
                take = true;
            }
            if (!highDone && v == hi) {
                highDone = true;
                take = true;
            }
            if (!take)
                continue;
        }
        UseFont(ca, se.MarkFont);
        std::string text = se.Style == TSeriesStyle::ssDisPoint ? d.DisMark : FloatToStr(v);
        const std::string measured = text;
        if (d.ob && d.ob->IsLabel())
            text = d.ob->Caption();
        const gfx::Size ext = ca.textExtent(measured);
        const int w = ext.cx + 4, h = ext.cy + 2;
        const int left = x - Round(w / 2.0);
        // A centred box that would touch or cross a side edge is handed over. With Rc.left 50, a
        // width of 40 and x 65, left is 45, so the mark is drawn beside the point.
        if (left <= se.Rc.left || left + w >= se.Rc.right) {
            DrawSideMark(ca, se, img, int(i));
            continue;
        }
        bool below = false;
        // The place below must fit both the series rectangle and the image, as the image can end
        // higher up.
        if (y - 8 - h <= se.Rc.top) {
            if (y + 8 + h < se.Rc.bottom && y + 8 + h < img.Bottom)
                below = true;
            else
                continue;
        }
        // The reserved rectangle reaches to the point itself and so covers the 8 pixel gap with
        // the arrow; the drawn box leaves the gap out. With y 100 and h 16, rows 76 to 100 are
        // reserved and the box spans 76 to 92.
        gfx::Rect rect = below ? gfx::Rect{left, y, left + w, y + 8 + h} : gfx::Rect{left, y - 8 - h, left + w, y};
        if (MarkOverlaps(rect)) {
            // A mark already moved below has been refused its last place. One refused above gets a
            // second try below.
            if (below)
                continue;
            below = true;
            rect = {left, y, left + w, y + 8 + h};
            if (rect.bottom > se.Rc.bottom || rect.bottom > img.Bottom)
                continue;
            // Scatter charts accept the lower place without a test, so crowded points keep their
            // marks. That rectangle is not added to MarkRect either.
            if (!scatter && MarkOverlaps(rect))
                continue;
        }
        if (se.MarkArrowVisible) {
            ca.setPen(MakePen(DisplayColor(se.MarkArrowColor), 1));
            ca.moveTo({x, y});
            ca.lineTo({x, below ? y + 8 : y - 8});
        }
        const gfx::Rect box =
            below ? gfx::Rect{left, y + 8, left + w, y + 8 + h} : gfx::Rect{left, y - 8 - h, left + w, y - 8};
        drawBox(ca, box, se.MarkBorderColor, se.MarkColor, text);
    }
}

// Places the mark beside a point near a side edge, joined to it by a horizontal line of 8 pixels.
// The index must be valid in both cData and Pts, which the loop in DrawMark ensures.
void TZrAllSeries::DrawSideMark(gfx::Canvas& ca, TZrSeries& se, const TImg& img, int index) {
    const TData& d = se.cData[std::size_t(index)];
    const int x = se.Pts[std::size_t(index)].x, y = se.Pts[std::size_t(index)].y;
    if (x < se.Rc.left || x > se.Rc.right)
        return;
    UseFont(ca, se.MarkFont);
    const double v = se.Log ? d.Oldy : d.y;
    const std::string text = se.Style == TSeriesStyle::ssDisPoint ? d.DisMark : FloatToStr(v);
    const gfx::Size ext = ca.textExtent(text);
    const int w = ext.cx + 4, h = ext.cy + 2;
    // The right side is preferred; the left is used when line and box together would reach the
    // right edge. With x 280, w 40 and Rc.right 300, 328 is too far, so the box goes left.
    const bool right = !(x + 8 + w >= se.Rc.right);
    bool above = y - h > se.Rc.top && y - h > img.Top();
    const gfx::Rect upRect = right ? gfx::Rect{x, y - h, x + 8 + w, y} : gfx::Rect{x - 8 - w, y - h, x, y};
    if (MarkOverlaps(upRect)) {
        if (!above)
            return;
        above = false;
        const gfx::Rect downRect{upRect.left, y, upRect.right, y + h};
        // The edge tests come before MarkOverlaps on purpose: it reserves what it accepts, and a
        // rectangle that does not fit must not block later labels.
        if (downRect.bottom > se.Rc.bottom || downRect.bottom > img.Bottom || MarkOverlaps(downRect))
            return;
    }
    if (se.MarkArrowVisible) {
        ca.setPen(MakePen(DisplayColor(se.MarkArrowColor), 1));
        ca.moveTo({x, y});
        ca.lineTo({right ? x + 8 : x - 8, y});
    }
    const int bx = right ? x + 8 : x - 8 - w;
    const gfx::Rect box = above ? gfx::Rect{bx, y - h, bx + w, y} : gfx::Rect{bx, y, bx + w, y + h};
    drawBox(ca, box, se.MarkBorderColor, se.MarkColor, text);
}

// Draws the free text of each point diagonally to its right, above if possible and otherwise
// below. An index outside the series list is ignored.
void TZrAllSeries::DrawText(const TImg& img, int seIndex, gfx::Canvas& ca) {
    if (seIndex < 0 || seIndex >= Count())
        return;
    TZrSeries& se = *Series[std::size_t(seIndex)];
    if (!se.Visible || !se.TextVisible || se.ImgPosition != img.Position)
        return;
    for (std::size_t i = 0; i < se.Pts.size() && i < se.cData.size(); ++i) {
        TData& d = se.cData[i];
        // The box is cleared before any test, so a point whose text is empty or finds no place
        // does not keep the rectangle of an earlier drawing.
        d.RcMark = {ChartNone, ChartNone, ChartNone, ChartNone};
        if (d.Text.empty())
            continue;
        UseFont(ca, se.TextFont);
        const gfx::Size ext = ca.textExtent(d.Text);
        const int w = ext.cx + 4, h = ext.cy + 2;
        const int x = se.Pts[i].x, y = se.Pts[i].y;
        // Gap and box must fit to the right of the point. There is no switch to the left as in
        // DrawSideMark, so texts near the right edge are dropped.
        if (!(se.Rc.left < x && x + 8 + w < se.Rc.right))
            continue;
        bool below = !(y - 8 - h > se.Rc.top);
        if (below && y + 8 + h > se.Rc.bottom)
            continue;
        gfx::Rect test = below ? gfx::Rect{x, y, x + 8 + w, y + 8 + h} : gfx::Rect{x, y - 8 - h, x + 8 + w, y};
        if (MarkOverlaps(test)) {
            if (below)
                continue;
            below = true;
            test = {x, y, x + 8 + w, y + 8 + h};
            // The bottom edge is tested first, so that MarkOverlaps reserves nothing for a text
            // that will not be drawn.
            if (y + 8 + h > se.Rc.bottom || MarkOverlaps(test))
                continue;
        }
        const gfx::Rect box =
            below ? gfx::Rect{x + 8, y + 8, x + 8 + w, y + 8 + h} : gfx::Rect{x + 8, y - 8 - h, x + 8 + w, y - 8};
        // RcMark holds the visible box without the gap, while the area reserved in MarkRect
        // includes it.
        d.RcMark = box;
        if (se.MarkArrowVisible) {
            ca.setPen(MakePen(DisplayColor(se.TextArrowColor), 1));
            ca.moveTo({x, y});
            ca.lineTo({x + 8, below ? y + 8 : y - 8});
        }
        drawBox(ca, box, se.TextBorderColor, se.TextColor, d.Text);
    }
}

tTwoPoint TZrAllSeries::CalLegend(int startx, int endx, int starty, int endy, int colorWidth, int chkWidth,
                                  gfx::Canvas& ca) {
    // The series named "label" must go before the entries are collected, because listed keeps
    // plain pointers to the series and would be left with a dangling one.
    if (GetSeriesIndex("label") >= 0)
        DeleteSeries("label");
    ca.setPen(MakePen(0, 2));
    // The legend font has to be selected before the line height and the text widths are measured,
    // as both set the layout.
    UseFont(ca, LegendFont);
    const int h = LineHeight(ca);
    // A single visible pie turns the whole legend into a list of its slices; other series are then
    // not listed.
    if (std::any_of(Series.begin(), Series.end(),
                    [](const auto& s) { return s->Visible && s->Style == TSeriesStyle::ssPie; }))
        return CalLegendPie(startx, endx, starty, endy, colorWidth, ca);
    std::vector<TZrSeries*> listed;
    int W = 0;
    for (auto& s : Series) {
        // Hidden series drop out only when the list box is shown. Otherwise they stay in the
        // legend with a cleared check box.
        if (!s->ShowLegend || (ShowSeriesListBox && !s->Visible))
            continue;
        listed.push_back(s.get());
        W = std::max(W, TextWidth(ca, LegendText(*s)));
    }
    const int n = int(listed.size());
    // Two columns are used when two of the widest entries and a gap of 10 fit. With W 60,
    // colorWidth 30 and chkWidth 15 the chart must be at least 220 wide.
    const int columns = ChartWidth < 2 * (W + colorWidth + chkWidth) + 10 ? 1 : 2;
    tTwoPoint out{starty, endy, 0, 0};
    ca.setBrush(gfx::Brush::null());
    if (LegendPosition == TlegendPosition::lpRight) {
        const int step = Round(1.5 * h);
        const int left = endx - W - colorWidth - chkWidth;
        // The start lies one step above the first entry because the loop below draws at k + 1.
        // With ChartHeight 300, step 24 and 5 entries, top0 is 66 and the first entry stands at
        // 90, which centres the list.
        const int top0 = Round((ChartHeight - step * n) / 2.0) - step;
        GB.Chart().SelectImg.LegendRc = {left - 5, top0 + step - 10, endx + 3, top0 + step * (n + 1)};
        for (int k = 0; k < n; ++k)
            DrawLegendItem(left, chkWidth, colorWidth, h, top0 + step * (k + 1), *listed[std::size_t(k)], ca);
        // The width reported is that of the text alone; colour sample and check box are not
        // included.
        out.x2 = W;
        return out;
    }
    const int step = h + 2;
    // A lone entry gets the width of one column even where two would fit, so that it is centred
    // and not pushed to the left.
    const int width = n == 1 ? W + 10 + colorWidth + chkWidth : columns * (W + colorWidth + chkWidth) + 10;
    const int left = Round((ChartWidth - width) / 2.0);
    // Rounds up, so 5 entries in two columns take 3 rows.
    const int rows = columns == 0 ? 0 : (n + columns - 1) / columns;
    int y;
    if (LegendPosition == TlegendPosition::lpTop) {
        y = starty;
    } else {
        // A bottom legend grows upwards from endy, and y1 tells the caller where the plot has to
        // end.
        y = endy - step * rows;
        out.y1 = endy - step * rows;
    }
    GB.Chart().SelectImg.LegendRc = {left - 5, y - 3, left + width + 3, y + step * rows + 3};
    for (int k = 0; k < n; ++k) {
        TZrSeries& se = *listed[std::size_t(k)];
        if (columns == 1) {
            DrawLegendItem(left, chkWidth, colorWidth, h, y, se, ca);
            y += step;
        } else if (k % 2 == 0) {
            DrawLegendItem(left, chkWidth, colorWidth, h, y, se, ca);
        } else {
            DrawLegendItem(left + colorWidth + chkWidth + W + 10, chkWidth, colorWidth, h, y, se, ca);
            // The row advances only after the right-hand entry, as both entries of a pair share
            // one y.
            y += step;
        }
    }
    // With an odd count in two columns the last row has not been counted yet, so y is moved past
    // it. A single column has already advanced and gets one blank row more.
    if (columns == 1 || n % 2 == 1)
        y += step;
    if (LegendPosition == TlegendPosition::lpTop)
        out.x1 = y;
    return out;
}

// Places the check box of one series, then draws its colour sample and its name. CalLegend has
// already fixed the column positions, so nothing is measured here.
void TZrAllSeries::DrawLegendItem(int x, int chkWidth, int colorWidth, int h, int y, TZrSeries& se, gfx::Canvas& ca) {
    const TChartZm& c = GB.Chart();
    // The toolbar height goes into the check box bounds but not into the positions drawn on the
    // canvas below, so the two use different origins when the toolbar is shown.
    const int toolbar = c.ShowToolbar ? 28 : 0;
    // The box is 13 pixels high and centred on the text line, plus 2. With h 17 and no toolbar its
    // top is y + 4.
    se.Chk.Bounds = {x, Round((h - 13) / 2.0) + y + 2 + toolbar, x + chkWidth,
                     Round((h - 13) / 2.0) + y + 2 + toolbar + 13};
    se.Chk.Checked = se.Visible;
    if (!ShowSeriesListBox) {
        const int top = se.Chk.Bounds.top;
        // A long list at the right can run past the chart, and entries outside its height are
        // skipped. Top and bottom legends are exempt from this test.
        if ((top > 28 && top + 13 < ChartHeight) || LegendPosition != TlegendPosition::lpRight)
            se.Chk.Visible = ShowLegendCheckbox && chkWidth > 0;
        else
            return;
    }
    // This is the check box top with the 28 counted in regardless of the toolbar. It also covers
    // the list box case, which bypasses the test above.
    const int d = Round((h - 13) / 2.0) + y + 30;
    if (LegendPosition == TlegendPosition::lpRight && (d <= 28 || d + 13 >= ChartHeight))
        return;
    const int xs = x + chkWidth;
    const int mid = y + h / 2;
    switch (se.Style) {
        case TSeriesStyle::ssPoint:
        case TSeriesStyle::ssFitLine:
        case TSeriesStyle::ssDisPoint:
            // Combining with SrcAnd leaves the background unchanged under white bitmap pixels, so
            // only the darker symbol shows.
            if (!se.PointBmp.isNull())
                ca.blit({xs, mid - 4, xs + 8, mid + 4}, se.PointBmp, {0, 0}, gfx::Rop3::SrcAnd);
            if (se.Style == TSeriesStyle::ssFitLine) {
                ca.setPen(MakePen(DisplayColor(se.LineColor), se.LineWidth, se.LineStyle));
                ca.moveTo({xs + 8, mid});
                ca.lineTo({xs + colorWidth - 1, mid});
            }
            break;
        case TSeriesStyle::ssLine:
        case TSeriesStyle::ssSpLine:
            ca.setPen(MakePen(DisplayColor(se.LineColor), se.LineWidth, se.LineStyle));
            ca.moveTo({xs, mid});
            ca.lineTo({xs + colorWidth - 1, mid});
            if (se.IsShowPoint && !se.PointBmp.isNull())
                ca.blit({xs + colorWidth / 2 - 4, mid - 4, xs + colorWidth / 2 + 4, mid + 4}, se.PointBmp, {0, 0},
                        gfx::Rop3::SrcAnd);
            break;
        case TSeriesStyle::ssPie: {
            // The sample is a small pie that must fit both the colour column and the line:
            // colorWidth 30 and h 16 give a radius of 7. A radius of zero or less draws nothing.
            const int rr = Trunc(std::min(colorWidth, h) / 2.0) - 1;
            if (rr > 0) {
                const gfx::Rect box{xs, y, xs + 2 * rr, y + 2 * rr};
                const int cx = xs + rr, cy = y + rr;
                // Four bounds make three equal slices of 120 degrees, starting at -30. They use
                // the first three palette colours and not those of the series.
                const double angles[] = {-30, 90, 210, 330};
                ca.setPen(MakePen(DisplayColor(0), 1));
                for (int k = 0; k < 3; ++k) {
                    ca.setBrush(gfx::Brush::solid(PaletteColor(k)));
                    const double a0 = angles[k] * M_PI / 180, a1 = angles[k + 1] * M_PI / 180;
                    ca.pie(box, {cx + Round(rr * std::cos(a0)), cy - Round(rr * std::sin(a0))},
                           {cx + Round(rr * std::cos(a1)), cy - Round(rr * std::sin(a1))});
                }
            }
            break;
        }
        // This style gets no colour sample, just its name.
        case TSeriesStyle::ssylbar:
            break;
        default: {
            const int bh = std::min(h - 2, 10);
            const int top = y + (h - bh) / 2;
            // Block series show two halves in fixed colours, because no single series colour
            // stands for them.
            if (se.Style == TSeriesStyle::ssBlock) {
                ca.setPen(MakePen(0x0000FF, 1));
                ca.setBrush(gfx::Brush::solid(0x0000FF));
                ca.rectangle({xs, top, xs + colorWidth / 2, top + bh});
                ca.setPen(MakePen(0x00FF00, 1));
                ca.setBrush(gfx::Brush::solid(0x00FF00));
                ca.rectangle({xs + colorWidth / 2, top, xs + colorWidth - 1, top + bh});
            } else {
                ca.setPen(MakePen(DisplayColor(se.LineColor), 1));
                ca.setBrush(MakeBrush(DisplayColor(se.AreaColor), se.AreaStyle));
                ca.rectangle({xs, top, xs + colorWidth - 1, top + bh});
            }
            break;
        }
    }
    // The samples leave their own brush behind. Clearing it and the text background keeps the name
    // from being painted over a filled field.
    ca.setBrush(gfx::Brush::null());
    ca.setBkMode(gfx::BkMode::Transparent);
    UseFont(ca, se.LegendFont);
    ca.textOut(xs + colorWidth, y, LegendText(se));
}

// --- pies ---------------------------------------------------------------------------

void TZrAllSeries::DrawPie(const TImg& img, TZrSeries& se, gfx::Canvas& ca, bool labels, int imgCount) {
    auto& page = se.cData;
    double total = 0;
    for (const TData& d : page)
        total += d.y;
    // Slices are shares of the total, so a total of zero cannot be divided and nothing is drawn.
    if (total == 0)
        return;
    // The first point decides whether captions are used at all. Within such a page, a point
    // without a label object still shows its Mark.
    const bool labelObjects = !page.empty() && page.front().ob && page.front().ob->IsLabel();
    auto labelOf = [&](const TData& d) {
        if (labelObjects)
            return d.ob && d.ob->IsLabel() ? d.ob->Caption() : d.Mark;
        return d.Mark;
    };
    int M = 0, Tt = 0;
    // The margins depend on MarkVisible and not on labels, so the slice pass already leaves room
    // for the text that the label pass adds.
    if (se.MarkVisible) {
        UseFont(ca, se.MarkFont);
        for (const TData& d : page)
            M = std::max(M, TextWidth(ca, labelOf(d)));
        M += 4;
        Tt = LineHeight(ca);
    }
    const int dist = se.MarkVisible ? 20 : 0;
    UseFont(ca, GB.AxBottom().BottomAxisFont);
    int H = img.Height;
    // With a single image the pie also takes over the strip for the bottom axis labels and scale
    // marks.
    if (imgCount == 1)
        H += LineHeight(ca) + GB.AxBottom().ScaleLength;
    // Room for the widest label and the connecting line is taken off both sides. Width 400, M 60
    // and dist 20 give 140 - 20 - 1 = 119.
    const int rx = Trunc((img.Width - 2 * M) / 2.0) - dist - 1;
    const int ry = Trunc((H - 2 * Tt - 4) / 2.0) - dist - 1;
    if (rx <= 0 || ry <= 0)
        return;
    const int cx = Round((img.Left + img.Left + img.Width) / 2.0);
    const int cy = Round((2.0 * img.Top() + H) / 2);
    const gfx::Rect ellipse{cx - rx, cy - ry, cx + rx, cy + ry};
    double a = 0, sum = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        TData& d = page[i];
        // Taken before a moves on, so it is the end of the previous slice. Angles run
        // anticlockwise from the right, hence the minus for y.
        gfx::Point start{cx + Round(rx * std::cos(a)), cy - Round(ry * std::sin(a))};
        sum += d.y;
        // A zero value gets no slice, but the index still counts, so the colours of later slices
        // agree with the legend.
        if (d.y == 0)
            continue;
        const double prev = a;
        // The angle comes from the running sum, so rounding errors do not add up from slice to
        // slice. Values 1, 1, 2 end at 90, 180 and 360 degrees.
        a = sum / total * 2 * M_PI;
        const double deg359 = 359.0 * M_PI / 180;
        // One slice filling the whole circle would start and end at the same point. Stopping at
        // 359 degrees keeps the two apart.
        if (a > deg359 && prev == 0)
            a = deg359;
        if (!labels) {
            ca.setPen(MakePen(DisplayColor(0), 1));
            ca.setBrush(gfx::Brush::solid(PaletteColor(int(i))));
            const gfx::Point end{cx + Round(rx * std::cos(a)), cy - Round(ry * std::sin(a))};
            // On a small pie even 359 degrees can round to the starting pixel, so the start is
            // moved by one to let the slice pass the test below.
            if (a >= deg359 - 1e-9 && end == start)
                start.y += 1;
            // A slice too thin to have two different rim pixels is not drawn, but its region is
            // still set.
            if (!(start == end))
                ca.pie(ellipse, start, end);
            // The slice region: the centre and the two rim directions, as a
            // fan well outside the rim (a triangle cannot hold a slice of
            // half the ellipse or more), cut by the ellipse.
            std::vector<gfx::Point> fan{{cx, cy}};
            // Steps of at most 10 degrees keep the straight edges of the fan, at twice the radius,
            // outside the rim. A slice of 95 degrees takes 10 steps.
            const int steps = std::max(1, Ceil((a - prev) / (M_PI / 18)));
            for (int k = 0; k <= steps; ++k) {
                const double t = prev + (a - prev) * k / steps;
                fan.push_back({cx + Round(2.0 * rx * std::cos(t)), cy - Round(2.0 * ry * std::sin(t))});
            }
            gfx::Region region = gfx::Region::polygon(fan);
            region.intersect(gfx::Region::ellipse(ellipse));
            d.hrgnpie = region;
        } else if (se.MarkVisible) {
            const std::string text = labelOf(d);
            const double mid = (prev + a) / 2;
            const int ax = cx + Round((rx + dist) * std::cos(mid));
            const int ay = cy - Round((ry + dist) * std::sin(mid));
            UseFont(ca, se.MarkFont);
            const int tw = TextWidth(ca, text);
            // The box extends away from the pie: to the right of its anchor on the right half, to
            // the left on the left half. The next line does the same for up and down, so a middle
            // angle of 135 degrees puts it up and left.
            const int bx = (mid <= M_PI / 2 || mid >= 3 * M_PI / 2) ? ax : ax - tw - 4;
            const int by = (mid >= 0 && mid <= M_PI) ? ay - Tt - 2 : ay;
            const gfx::Rect box{bx, by, bx + tw + 4, by + Tt + 2};
            // A label that hits an earlier one is left out together with its connecting line; no
            // second place is tried.
            if (!MarkOverlaps(box)) {
                ca.setPen(MakePen(PaletteColor(int(i)), 1));
                ca.moveTo({ax, ay});
                ca.lineTo({cx + Trunc(rx * std::cos(mid)), cy - Trunc(ry * std::sin(mid))});
                drawBox(ca, box, se.MarkBorderColor, se.MarkColor, text);
            }
        }
    }
}

tTwoPoint TZrAllSeries::CalLegendPie(int startx, int endx, int starty, int endy, int colorWidth, gfx::Canvas& ca) {
    (void)startx;
    // The pages must be filled before the entries are read, since the legend lists what cData
    // holds.
    FillAllCData();
    ca.setPen(MakePen(0, 2));
    UseFont(ca, LegendFont);
    tTwoPoint out{starty, endy, 0, 0};
    TZrSeries* pie = nullptr;
    // Only the first visible pie supplies the legend, even if there are several.
    for (auto& s : Series)
        if (s->Visible && s->Style == TSeriesStyle::ssPie) {
            pie = s.get();
            break;
        }
    // Without a pie or data the space is handed back unreduced.
    if (!pie || pie->NoData)
        return out;
    int W = 0;
    std::vector<int> entries;
    for (std::size_t i = 0; i < pie->cData.size(); ++i) {
        W = std::max(W, TextWidth(ca, pie->cData[i].Mark));
        // Points without a slice are left out, but the original index is kept, because it selects
        // the palette colour that DrawPie used for the slice.
        if (pie->cData[i].y != 0)
            entries.push_back(int(i));
    }
    const int n = int(entries.size());
    const int h = LineHeight(ca);
    if (LegendPosition == TlegendPosition::lpRight) {
        const int step = Round(1.5 * h);
        const int top = Round((ChartHeight - n * step) / 2.0);
        GB.Chart().SelectImg.LegendRc = {endx - W - colorWidth - 5, top - 10, endx + 3, top + n * step};
        for (int k = 0; k < n; ++k)
            DrawPieLegendItem(endx - W - colorWidth, colorWidth, ca, entries[std::size_t(k)], *pie, top + k * step, h);
        out.x2 = W;
        return out;
    }
    const int step = h + 2;
    // The text widths, colour samples and the gap of 10 make up two columns; a single entry is
    // centred on its own width.
    const int width = n == 1 ? W + colorWidth + 10 : 2 * W + 2 * colorWidth + 10;
    const int left = Round((ChartWidth - width) / 2.0);
    // Two entries share a row, rounded up, so 3 slices take 2 rows.
    const int rows = (n + 1) / 2;
    int y = LegendPosition == TlegendPosition::lpTop ? starty : endy - step * rows;
    if (LegendPosition == TlegendPosition::lpBottom)
        out.y1 = endy - step * rows;
    GB.Chart().SelectImg.LegendRc = {left - 5, y - 3, left + width + 3, y + step * rows + 3};
    for (int k = 0; k < n; ++k) {
        if (k % 2 == 0) {
            DrawPieLegendItem(left, colorWidth, ca, entries[std::size_t(k)], *pie, y, step);
        } else {
            DrawPieLegendItem(left + colorWidth + W + 10, colorWidth, ca, entries[std::size_t(k)], *pie, y, step);
            y += step;
        }
    }
    // An odd last entry leaves its row open, so y is moved past it before x1 reports the new top
    // of the plot.
    if (n % 2 == 1)
        y += step;
    if (LegendPosition == TlegendPosition::lpTop)
        out.x1 = y;
    return out;
}

// Draws one slice entry. The index j refers to cData and not to the position in the legend, so
// that the colour matches the slice.
void TZrAllSeries::DrawPieLegendItem(int x, int colorWidth, gfx::Canvas& ca, int j, TZrSeries& se, int y, int h) {
    const TData& d = se.cData[std::size_t(j)];
    if (d.Mark.empty() || d.y == 0)
        return;
    // Entries of a right-hand legend that would leave the chart height are skipped, with an
    // allowance of 30 added to y; other positions are not tested.
    if (LegendPosition == TlegendPosition::lpRight && !(y + 30 > 28 && y + h + 30 < ChartHeight))
        return;
    // The colour bar is at most 10 high and centred in the row: with h 18 it starts at y + 4.
    const int bh = std::min(h - 2, 10);
    const int top = y + (h - bh) / 2;
    ca.setPen(MakePen(PaletteColor(j), 1));
    ca.setBrush(MakeBrush(PaletteColor(j), se.AreaStyle));
    ca.rectangle({x, top, x + colorWidth - 1, top + bh});
    ca.setBrush(gfx::Brush::null());
    ca.setBkMode(gfx::BkMode::Transparent);
    UseFont(ca, LegendFont);
    ca.textOut(x + colorWidth, y, d.Mark);
}

}  // namespace tzmchart
