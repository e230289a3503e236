// Data preparation of the series collection: the first-draw pass, the
// rebuild of every paint, null handling, bounds and the page of each series.
#include "Components/tzmchart/uZrAllSeries.h"

#include "core/format/ZrFormat.h"
#include "platform/gfx/Canvas.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tzmchart {

namespace {

bool isStack(TSeriesStyle s) { return s == TSeriesStyle::ssMultiBar || s == TSeriesStyle::ssArea; }

// Widens a range that already holds a real value. Callers set both ends from the first value
// before they use it, otherwise the old ends would stay part of the range.
void widenY(TAxisLeft& ax, double v) {
    ax.CurrentMinY = std::min(ax.CurrentMinY, v);
    ax.CurrentMaxY = std::max(ax.CurrentMaxY, v);
}

}  // namespace

// Orders date series by label text and scatter series by label number, so "9" comes before "10"
// only in a scatter. Afterwards x is the position in the sorted list; other series keep the order
// and the x they came with.
void TZrAllSeries::SortSeriesData() {
    for (auto& sp : Series) {
        TZrSeries& se = *sp;
        const bool scatter = se.Style == TSeriesStyle::ssDisPoint;
        if (!se.IsXlabelDate && !scatter)
            continue;
        auto less = [scatter](const TData& a, const TData& b) {
            return scatter ? StrToFloatDef0(a.Mark) < StrToFloatDef0(b.Mark) : a.Mark < b.Mark;
        };
        // A stable sort gives the exchange sort's order for distinct labels
        // and keeps equal labels in the order they came.
        std::stable_sort(se.Data.begin(), se.Data.end(), less);
        for (std::size_t i = 0; i < se.Data.size(); ++i)
            se.Data[i].x = double(i);
    }
}

// Prepares series that have no OldData yet. The order matters: labels are sorted, date series are
// brought to a common set of labels, repeated labels are numbered, and only then is the result
// copied to OldData, from which SetSeData rebuilds Data.
void TZrAllSeries::SetSeOldData() {
    SortSeriesData();
    HasDisPoint =
        std::any_of(Series.begin(), Series.end(), [](const auto& s) { return s->Style == TSeriesStyle::ssDisPoint; });
    for (auto& s : Series)
        if (s->OldData.empty())
            s->NoInitData = s->Data.empty();
    bool aligned = true;
    // Neighbouring series count as aligned when their length and their first and last labels
    // agree; the labels between are not compared. The first non-empty series without date labels
    // ends the check, leaving the data as it is.
    for (std::size_t i = 0; i + 1 < Series.size(); ++i) {
        const TZrSeries& a = *Series[i];
        const TZrSeries& b = *Series[i + 1];
        if (a.Data.empty())
            continue;
        if (!a.IsXlabelDate)
            break;
        if (a.Data.size() == b.Data.size() && !b.Data.empty() && a.Data.front().Mark == b.Data.front().Mark &&
            a.Data.back().Mark == b.Data.back().Mark)
            continue;
        aligned = false;
        break;
    }
    if (!aligned) {
        std::vector<std::string> all;
        std::set<std::string> seen;
        for (auto& s : Series)
            for (auto& d : s->Data)
                if (seen.insert(d.Mark).second)
                    all.push_back(d.Mark);
        // Each series receives the labels it lacks as extra points at its end. With labels A, B in
        // one series and B, C in another, the first gets C and the second gets A, and the sort
        // that follows moves the added points of date series into place.
        for (auto& s : Series) {
            std::set<std::string> have;
            for (auto& d : s->Data)
                have.insert(d.Mark);
            for (const std::string& l : all)
                if (!have.count(l))
                    AddSeriesData(s->Name, double(s->Data.size()), 0, l, true);
        }
        SortSeriesData();
    }
    for (std::size_t k = 0; k < Series.size(); ++k) {
        TZrSeries& se = *Series[k];
        if (!se.OldData.empty())
            continue;
        se.MultiYPoint = false;
        if (k == 0)
            MultiYPoint = false;
        int index = 0;
        // xp numbers the distinct labels while x numbers the points: labels A, A, B give xp 0, 0,
        // 1. Only neighbours are compared, so equal labels have to stand together. A repeated
        // label turns the series into points, because several values on one x make no line or bar;
        // scatter and fit line keep their style.
        for (std::size_t i = 0; i < se.Data.size(); ++i) {
            if (i > 0) {
                if (se.Data[i].Mark != se.Data[i - 1].Mark) {
                    ++index;
                } else {
                    se.MultiYPoint = true;
                    MultiYPoint = true;
                    if (se.Style != TSeriesStyle::ssDisPoint && se.Style != TSeriesStyle::ssFitLine)
                        se.Style = TSeriesStyle::ssPoint;
                }
            }
            se.Data[i].xp = index;
        }
    }
    // Filling OldData marks a series as prepared. A series that is still empty stays unmarked and
    // goes through the preparation again on the next call.
    for (auto& s : Series)
        if (s->OldData.empty())
            s->OldData = s->Data;
}

// Rebuilds Data from OldData, so changes made to Data for an earlier paint, such as filled nulls,
// do not pile up. It also finds the right end of the data range again.
void TZrAllSeries::SetSeData() {
    TAxisBottom& ab = GB.AxBottom();
    const double saved = ab.DataMaxx;
    ab.DataMaxx = ab.DataMinx;
    for (auto& s : Series) {
        if (!s->IsXlabelDate)
            continue;
        for (TData& d : s->OldData) {
            if (d.Mark.size() < 8)
                continue;
            const std::string mmdd = d.Mark.substr(4, 4);
            // An entry is read as two digits, a separator and two digits, and is compared without
            // the year: "05-01" matches the label "20240501" and the same day of other years. The
            // flag is set in OldData, so it lasts beyond this paint.
            for (const std::string& n : NullDateList)
                if (n.size() >= 5 && n.substr(0, 2) + n.substr(3, 2) == mmdd)
                    d.IsNull = true;
        }
    }
    const bool hide = HideNullData && !Series.empty() && Series.front()->IsXlabelDate;
    for (auto& s : Series) {
        // Rebuilt in place, so a repaint reuses the storage of the last one.
        // Point texts belong to positions: each keeps the text its position had.
        auto& data = s->Data;
        std::size_t j = 0;
        for (const TData& d : s->OldData) {
            if (hide && d.IsNull)
                continue;
            if (j < data.size()) {
                std::string text = std::move(data[j].Text);
                data[j] = d;
                data[j].Text = std::move(text);
            } else {
                data.push_back(d);
                data.back().Text.clear();
            }
            // Hidden points must leave no gap: when the third of five points is dropped, the other
            // four get x 0, 1, 2, 3.
            if (hide)
                data[j].x = double(j);
            ++j;
        }
        data.resize(j);
        for (const TData& d : s->Data)
            ab.DataMaxx = std::max(ab.DataMaxx, s->MultiYPoint ? d.xp : d.x);
    }
    // No point lies to the right of DataMinx, for instance because there is no data, so the
    // earlier end is put back instead of an empty range.
    if (ab.DataMaxx == ab.DataMinx)
        ab.DataMaxx = saved;
}

// Gives null points a y to be placed by; IsNull stays set, so drawing can still skip them. The
// next real value is taken first, then the first real value of the series: 3, 7, null fills in 3,
// not 7. A series of nulls alone takes the value filled in last, which may come from a series
// before it, or 0.
void TZrAllSeries::CheckNullData() {
    double last = 0;
    for (auto& s : Series) {
        if (s->Style == TSeriesStyle::ssPie) {
            s->Log = false;
            continue;
        }
        auto& d = s->Data;
        for (std::size_t i = 0; i < d.size(); ++i) {
            if (!d[i].IsNull)
                continue;
            bool found = false;
            for (std::size_t j = i + 1; j < d.size(); ++j)
                if (!d[j].IsNull) {
                    d[i].y = d[j].y;
                    found = true;
                    break;
                }
            if (!found)
                for (std::size_t j = 0; j < d.size(); ++j)
                    if (!d[j].IsNull) {
                        d[i].y = d[j].y;
                        found = true;
                        break;
                    }
            if (!found)
                d[i].y = last;
            last = d[i].y;
        }
    }
}

// Works on the page copy only, so the values CheckNullData put into Data remain there.
void TZrAllSeries::ReturnNull() {
    for (auto& s : Series)
        for (TData& d : s->cData)
            if (d.IsNull)
                d.y = 0;
}

void TZrAllSeries::CalBound() {
    TAxisBottom& ab = GB.AxBottom();
    bool first = true;
    for (auto& s : Series) {
        const auto& d = s->Data;
        for (std::size_t i = 0; i < d.size(); ++i) {
            // Within a run of nulls only the last one counts: with nulls at x 0, 1, 2 and a value
            // at 3, DataMinx becomes 2. Charts with smoothed lines count every point. If no point
            // counts, the data bounds keep their earlier values.
            if (d[i].IsNull && i + 1 < d.size() && d[i + 1].IsNull && !HasSpLine)
                continue;
            const double x = s->MultiYPoint ? d[i].xp : d[i].x;
            if (first) {
                ab.DataMinx = ab.DataMaxx = x;
                ab.DataMiny = ab.DataMaxy = d[i].y;
                first = false;
            } else {
                ab.DataMinx = std::min(ab.DataMinx, x);
                ab.DataMaxx = std::max(ab.DataMaxx, x);
                ab.DataMiny = std::min(ab.DataMiny, d[i].y);
                ab.DataMaxy = std::max(ab.DataMaxy, d[i].y);
            }
        }
    }
    ab.CurrentMinx = ab.DataMinx;
    ab.CurrentMaxx = ab.DataMaxx;
}

// Moves the ends of the visible range off the points so that bars have room beside them. The range
// is read from the first series, which needs two points to give a step; the any_of test has
// already made sure that a series exists.
void TZrAllSeries::ChangeCurrentX() {
    const bool bars = std::any_of(Series.begin(), Series.end(), [](const auto& s) {
        return s->Visible && (s->Style == TSeriesStyle::ssBar || s->Style == TSeriesStyle::ssMultiBar ||
                              s->Style == TSeriesStyle::ssHBar);
    });
    if (!bars || Series.front()->Data.size() < 2)
        return;
    const auto& d = Series.front()->Data;
    TAxisBottom& ab = GB.AxBottom();
    const double x0 = d[0].x, x1 = d[1].x, xl = d.back().x, xm = d[d.size() - 2].x;
    // An end beyond the data is put one step outside it. The right end is looked at only when the
    // left one did not need this.
    if (ab.CurrentMinx < x0)
        ab.CurrentMinx = x0 - (x1 - x0);
    else if (ab.CurrentMaxx > xl)
        ab.CurrentMaxx = xl + (xl - xm);
    // An end strictly between two points moves to their middle: with points at 0, 1, 2, 3 the
    // range 0.2 to 2.7 becomes 0.5 to 2.5. An end exactly on a point stays.
    for (std::size_t i = 0; i + 1 < d.size(); ++i) {
        const double a = d[i].x, b = d[i + 1].x;
        if (a < ab.CurrentMinx && ab.CurrentMinx < b)
            ab.CurrentMinx = (a + b) / 2;
        if (a < ab.CurrentMaxx && ab.CurrentMaxx < b)
            ab.CurrentMaxx = (a + b) / 2;
    }
}

// The share is taken of the whole series: values 1 and 3 make the first slice 25 percent. With a
// total of 0 the plain value is written, which also avoids the division.
std::string TZrAllSeries::pieLabelOf(const TZrSeries& se, const TData& d) const {
    double total = 0;
    for (const TData& p : se.Data)
        total += p.y;
    std::string text = d.Mark + " ";
    if (se.MarkPercent && total != 0)
        text += core::format::FormatFloat("#0.##", d.y * 100 / total) + " %";
    else
        text += FloatToStr(d.y);
    return text;
}

// Takes the whole series as its page, whatever range is visible. `started` tells whether the axis
// range already holds a value; the first value seen replaces the range and later ones widen it.
// Pie labels are built from Data, so a label is never built on top of another.
void TZrAllSeries::CopyAllData(TZrSeries& se, TAxisLeft& ax, bool& started) {
    se.cData = se.Data;
    se.cDataStart = 0;
    if (se.Style == TSeriesStyle::ssPie)
        for (std::size_t i = 0; i < se.cData.size(); ++i)
            se.cData[i].Mark = pieLabelOf(se, se.Data[i]);
    for (const TData& d : se.cData) {
        if (!started) {
            ax.CurrentMinY = ax.CurrentMaxY = d.y;
            started = true;
        } else {
            widenY(ax, d.y);
        }
    }
}

void TZrAllSeries::FillAllCData() {
    for (auto& s : Series) {
        s->cData = s->Data;
        s->cDataStart = 0;
        if (s->Style == TSeriesStyle::ssPie)
            for (std::size_t i = 0; i < s->cData.size(); ++i)
                s->cData[i].Mark = pieLabelOf(*s, s->Data[i]);
    }
}

// Cuts each series of this axis and image to its visible page in cData and derives the axis range
// from those pages. Stack totals come next and the logarithm after them, since sums must be formed
// from plain values. DrawPageSeries relies on the pages and ranges left here.
TAxisLeft& TZrAllSeries::GetPageData(TAxisLeft& ax, int axIndex, const TImg& img, gfx::Canvas* ca) {
    TAxisBottom& ab = GB.AxBottom();
    if (!ab.AutoMin)
        ab.CurrentMinx = ab.MinX;
    if (!ab.AutoMax)
        ab.CurrentMaxx = ab.MaxX;
    int n = 0;
    bool v = false;
    bool anyMulti = false, anyArea = false;
    std::size_t stackLen = 0;
    // n counts points over all series of the call, so only the very first one replaces the ranges
    // left from an earlier page.
    auto widen = [&](const TData& d) {
        const double mark = StrToFloatDef0(d.Mark);
        if (n == 0) {
            ax.CurrentMinY = ax.CurrentMaxY = d.y;
            ab.MinXMark = ab.MaxXMark = mark;
        } else {
            widenY(ax, d.y);
            ab.MinXMark = std::min(ab.MinXMark, mark);
            ab.MaxXMark = std::max(ab.MaxXMark, mark);
        }
        ++n;
    };
    auto takesPart = [&](const TZrSeries& s) {
        return !s.NoData && s.Visible && s.AxisPosition == ax.AxisPosition && s.ImgPosition == img.Position;
    };
    for (auto& sp : Series) {
        TZrSeries& se = *sp;
        if (!takesPart(se))
            continue;
        anyMulti |= se.Style == TSeriesStyle::ssMultiBar;
        anyArea |= se.Style == TSeriesStyle::ssArea;
        if (se.MarkVisible && ca)
            UseFont(*ca, se.MarkFont);
        if (se.Style == TSeriesStyle::ssPie || se.Style == TSeriesStyle::ssFitLine) {
            bool started = n > 0;
            CopyAllData(se, ax, started);
            n += int(se.cData.size());
            continue;
        }
        se.cData.clear();
        se.cData.reserve(se.Data.size());
        se.cDataStart = 0;
        int last = -1;
        for (std::size_t k = 0; k < se.Data.size(); ++k) {
            const TData& d = se.Data[k];
            // On the right a point is dropped only when both x and xp are outside. With repeated
            // labels, x 6 and xp 3 still belong to a range that ends at 4.
            if (d.x < ab.CurrentMinx || (d.x > ab.CurrentMaxx && d.xp > ab.CurrentMaxx))
                continue;
            // The point before the first visible one joins the page, so that a line can enter from
            // the edge. For a range of 3 to 6 over x 0 to 9 the page holds 2 to 7, and cDataStart
            // is 2, the place of its first point in Data.
            if (se.cData.empty()) {
                se.cDataStart = int(k);
                if (k > 0) {
                    se.cData.push_back(se.Data[k - 1]);
                    se.cDataStart = int(k) - 1;
                    if (n == 0)
                        widen(se.Data[k - 1]);
                    else
                        ++n;
                }
            }
            se.cData.push_back(d);
            widen(d);
            last = int(k);
            // The limit counts the lead-in point too; the point added after the loop comes on top
            // of it.
            if (GB.Chart().InitDataCount > 0 && int(se.cData.size()) >= GB.Chart().InitDataCount)
                break;
        }
        if (last >= 0 && last + 1 < int(se.Data.size())) {
            const TData& after = se.Data[std::size_t(last) + 1];
            se.cData.push_back(after);
            if (se.Style == TSeriesStyle::ssBar || se.Style == TSeriesStyle::ssylbar ||
                se.Style == TSeriesStyle::ssHBar) {
                widenY(ax, after.y);
            }
        }
        if (isStack(se.Style))
            stackLen = std::max(stackLen, se.cData.size());
        // The value range is taken anew, this time from points whose pixel lies inside the image,
        // so the two neighbours outside do not stretch it. The pixel test applies to labels placed
        // by order without smoothed lines; otherwise the whole page counts. Pages of one point
        // keep the range found above.
        if (se.cData.size() >= 2) {
            for (const TData& d : se.cData) {
                bool inView = true;
                if (GB.Chart().IsHBar) {
                    inView = true;
                } else if (!HasSpLine && ab.XLabelByOrder) {
                    const int px = Getx(0, se.MultiYPoint ? d.xp : d.x);
                    inView = px >= img.Left && px <= img.Left + img.Width;
                }
                if (!inView)
                    continue;
                if (!v) {
                    ax.CurrentMinY = ax.CurrentMaxY = d.y;
                    v = true;
                } else {
                    widenY(ax, d.y);
                }
                const double mark = StrToFloatDef0(d.Mark);
                ab.MinXMark = std::min(ab.MinXMark, mark);
                ab.MaxXMark = std::max(ab.MaxXMark, mark);
            }
        }
    }
    (void)axIndex;
    if (IsYlBar) {
        widenY(ax, 0.0);
    }
    // Sums the series of one style by page position; ChartNone marks a position without a value so
    // far. Pages 2, 5 and 3, 1 give totals 5, 6 and an axis from 1, the smallest single value, to
    // 6, the highest total. stackLen is the longest stacked page, so every index fits.
    auto stack = [&](TSeriesStyle style, std::vector<TData>& totals) {
        if (stackLen == 0)
            return false;
        totals.assign(stackLen, TData{});
        for (TData& t : totals)
            t.x = t.y = ChartNone;
        ax.CurrentMinY = ChartNone;
        for (auto& sp : Series) {
            if (!takesPart(*sp) || sp->Style != style)
                continue;
            for (std::size_t i = 0; i < sp->cData.size(); ++i) {
                const TData& d = sp->cData[i];
                ax.CurrentMinY = ax.CurrentMinY == ChartNone ? d.y : std::min(ax.CurrentMinY, d.y);
                if (totals[i].y == ChartNone) {
                    totals[i].x = d.x;
                    totals[i].y = d.y;
                } else {
                    totals[i].y += d.y;
                }
            }
        }
        ax.CurrentMaxY = totals.front().y;
        for (const TData& t : totals) {
            if (t.y == ChartNone)
                continue;
            widenY(ax, t.y);
        }
        return true;
    };
    if (anyMulti && !stack(TSeriesStyle::ssMultiBar, ax.mBar))
        return ax;
    if (anyArea && !stack(TSeriesStyle::ssArea, ax.mArea))
        return ax;
    for (auto& sp : Series)
        if (sp->Style == TSeriesStyle::ssPie) {
            sp->Log = false;
            ax.Log = false;
        }
    // Oldy keeps the plain value, because the logarithm below overwrites y in the page.
    for (auto& sp : Series)
        if (takesPart(*sp))
            for (TData& d : sp->cData)
                d.Oldy = d.y;
    if (ax.Log) {
        for (auto& sp : Series)
            if (takesPart(*sp)) {
                sp->Log = true;
                // 1000 becomes 3. Zero and negative values have no logarithm and become 0, the
                // place of the value 1. Data is untouched, and sp->Log tells the drawing code that
                // y is an exponent.
                for (TData& d : sp->cData)
                    d.y = d.y > 0 ? std::log10(d.y) : 0;
            }
        ax.CurrentMinY = ax.CurrentMinY > 0 ? std::log10(ax.CurrentMinY) : 0;
        ax.CurrentMaxY = ax.CurrentMaxY > 0 ? std::log10(ax.CurrentMaxY) : 0;
    }
    // Rounds the ends of a scatter's label range outwards by powers of ten. A lower end of 35 goes
    // to 30, and 30 itself goes to 20, as one step is always taken off. The upper end moves in
    // tenths of its power: 345 goes to 350. Both ends must be positive for the logarithm.
    if (!ab.XLabelByOrder && HasDisPoint && ab.MinXMark > 0 && ab.MaxXMark > 0) {
        const double p = std::pow(10.0, Trunc(std::log10(ab.MinXMark)));
        double s = p;
        while (s < ab.MinXMark)
            s += p;
        ab.MinXMark = s - p;
        const double q = std::pow(10.0, Trunc(std::log10(ab.MaxXMark)));
        double u = q;
        for (int k = 0; u < ab.MaxXMark && k < 1000; ++k)
            u = q + (k + 1) * (q / 10);
        ab.MaxXMark = u;
    }
    return ax;
}

}  // namespace tzmchart
