// Mapping between data and pixels, date label texts and the hint of the
// point under the mouse.
#include "Components/tzmchart/uZrAllSeries.h"

#include "core/format/ZrFormat.h"

#include <cmath>

namespace tzmchart {

// Maps data values to pixels and back through the axis ranges held in GB, and builds date labels
// and hint texts. Getx and Gety go from data to pixels; GetDatax and GetDatay undo them with the
// same range and inset. BigChart chains these steps: dragged pixels go through GetDatax, then
// GetxOrder, and become the new visible range of the bottom axis. GetMark searches the points for
// the one under the mouse and leaves its position in HintSe. An axis range of zero width gives 0
// instead of a division by zero.
int TZrAllSeries::Getx(int index, double datax) const {
    const TAxisBottom& ab = GB.AxBottom();
    const TChartZm& c = GB.Chart();
    double lo, hi, pad = 0, value = datax;
    if (ab.XLabelByOrder) {
        lo = ab.CurrentMinx;
        hi = ab.CurrentMaxx;
    } else {
        lo = ab.MinXMark;
        hi = ab.MaxXMark;
        // The inset keeps bars at both ends inside the axis. With AxisX1 50, AxisX2 250 and
        // BarWidth 7 the pad is 10, so lo lands on 60 and hi on 240.
        pad = BarWidth == ChartNone ? 0 : BarWidth + 3;
        // An index other than -1 replaces datax by the number in that point's Mark, and an index
        // outside the page falls back to lo, the left end. With -1 the caller's datax is used.
        if (index != -1) {
            if (Series.empty())
                return 0;
            const TZrSeries& ref = c.IsLabelSe ? *Series.back() : *Series.front();
            if (ref.cData.empty())
                return 0;
            if (index >= int(ref.cData.size()) || index < 0) {
                value = lo;
            } else {
                if (ref.cData[std::size_t(index)].Mark.empty())
                    return 0;
                value = StrToFloatDef0(ref.cData[std::size_t(index)].Mark);
            }
        }
    }
    if (lo == hi)
        return 0;
    return Round(c.AxisX1 + pad + (value - lo) / (hi - lo) * (c.AxisX2 - c.AxisX1 - 2 * pad));
}

double TZrAllSeries::GetDatax(int x) const {
    const TAxisBottom& ab = GB.AxBottom();
    const TChartZm& c = GB.Chart();
    double lo, hi, pad = 0;
    if (ab.XLabelByOrder) {
        lo = ab.CurrentMinx;
        hi = ab.CurrentMaxx;
    } else {
        const std::size_t ref = Series.size() >= 2 ? 1 : 0;
        if (Series.empty() || Series[ref]->cData.empty())
            return 0;
        lo = ab.MinXMark;
        hi = ab.MaxXMark;
        pad = BarWidth == ChartNone ? 0 : BarWidth + 3;
    }
    if (lo == hi)
        return 0;
    // This must stay the same usable width as in Getx, or a pixel would not convert back to the
    // value drawn there.
    const double w = c.AxisX2 - c.AxisX1 - 2 * pad;
    if (w == 0)
        return 0;
    return lo + (x - c.AxisX1 - pad) / w * (hi - lo);
}

int TZrAllSeries::Gety(double datay, const TAxisLeft& ax, const TImg& img) const {
    if (ax.CurrentMaxY == ax.CurrentMinY)
        return 0;
    // Pixels grow downwards, so the scaled value is taken off Bottom. With a range of 0 to 10,
    // Height 200 and Bottom 300, the value 2.5 gives 300 - 50 = 250.
    return img.Bottom - Round((datay - ax.CurrentMinY) / (ax.CurrentMaxY - ax.CurrentMinY) * img.Height);
}

double TZrAllSeries::GetDatay(int y, const TAxisLeft& ax, const TImg& img) const {
    if (img.Height == 0)
        return 0;
    // The cast keeps the division from being done in integers, which would drop the fraction.
    return ax.CurrentMinY + double(img.Bottom - y) / img.Height * (ax.CurrentMaxY - ax.CurrentMinY);
}

// Turns a value into a fractional position among the marks of the first series, which are expected
// in ascending order because the first mark not below datax ends the search. For marks 10, 20, 40
// and datax 25 the result is 2 - 15 / 20 = 1.25. A value above the last mark gives 0.
double TZrAllSeries::GetxOrder(double datax) const {
    if (Series.empty() || GB.AxBottom().XLabelByOrder)
        return datax;
    const auto& d = Series.front()->Data;
    std::size_t i = 0;
    bool found = false;
    for (; i < d.size(); ++i)
        if (StrToFloatDef0(d[i].Mark) >= datax) {
            found = true;
            break;
        }
    if (!found)
        return 0;
    if (i > 0) {
        const double li = StrToFloatDef0(d[i].Mark), lp = StrToFloatDef0(d[i - 1].Mark);
        // Equal neighbouring marks would divide by zero, so the whole index is returned for them.
        if (lp < li)
            return double(i) - (li - datax) / (li - lp);
    }
    return double(i);
}

// Finds the exact x in the current page, not in the full Data, and returns its index or -1. The
// early range test relies on x ascending; beginIndex lets a caller continue from an earlier hit.
int TZrAllSeries::GetXLabel(double datax, int beginIndex) const {
    if (Series.empty())
        return -1;
    const auto& p = Series.front()->cData;
    if (p.empty() || datax < p.front().x || datax > p.back().x || beginIndex >= int(p.size()))
        return -1;
    for (int i = std::max(0, beginIndex); i < int(p.size()); ++i)
        if (p[std::size_t(i)].x == datax)
            return i;
    return -1;
}

double TZrAllSeries::GetMarkValue(int index) const {
    if (Series.empty() || Series.front()->cData.empty())
        return 0;
    const auto& p = Series.front()->cData;
    // The clamp needs a non-empty page, which the test above ensures; otherwise its upper bound
    // would be -1.
    index = std::clamp(index, 0, int(p.size()) - 1);
    return StrToFloatDef0(p[std::size_t(index)].Mark);
}

int TZrAllSeries::GetNumberLabelx(double value) const {
    const TAxisBottom& ab = GB.AxBottom();
    const TChartZm& c = GB.Chart();
    // Labels placed by value have no ordinal range: fall back to the x of
    // the value itself.
    if (!ab.XLabelByOrder)
        return Getx(-1, value);
    // The ordinal range is replaced by the marks at its two ends, so value is placed by its size
    // and not by its position in the list.
    const double lo = GetMarkValue(Round(ab.CurrentMinx));
    const double hi = GetMarkValue(Round(ab.CurrentMaxx));
    if (lo == hi)
        return 0;
    return Round(c.AxisX1 + (value - lo) / (hi - lo) * (c.AxisX2 - c.AxisX1));
}

double TZrAllSeries::ZMLog10(double data, const TAxisLeft& ax) const {
    if (!ax.Log)
        return data;
    // Zero is treated as 1 and gives 0, since it has no logarithm. Negative data uses its
    // magnitude, so -100 gives 2.
    return std::log10(data == 0 ? 1 : std::abs(data));
}

std::string TZrAllSeries::GetDateStr(const std::string& str) {
    std::string dashed;
    if (str.size() == 10 && str[4] == '-')
        dashed = str;
    else if (str.size() == 8 && str.find('-') == std::string::npos)
        dashed = str.substr(0, 4) + "-" + str.substr(4, 2) + "-" + str.substr(6, 2);
    // Text that has neither date form is returned unchanged, but it also switches the axis to
    // plain numbers and clears the date flag of the first series. IsLabelStep reads that flag, so
    // one such label affects later calls.
    if (dashed.empty()) {
        GB.AxBottom().NumberStyle = TNumberStyle::nsNormal;
        if (!Series.empty())
            Series.front()->IsXlabelDate = false;
        return str;
    }
    return FormatChartDate(GB.Chart().DateFormat, GB.Chart().Language, DashDateToDate(dashed));
}

bool TZrAllSeries::IsLabelStep(double a, double b) const {
    if (Series.empty() || !Series.front()->IsXlabelDate)
        return true;
    const TAxisBottom& ab = GB.AxBottom();
    TDateUnit unit;
    int step;
    if (ab.AutoStep) {
        unit = ab.BaseUnit;
        if (ab.AutoBaseUnit) {
            const double w = ab.CurrentMaxx - ab.CurrentMinx;
            // The visible width picks the unit: 200 gives months, 1500 gives years, and 124 or
            // less gives days.
            unit = w > 1460 ? TDateUnit::duYear : w > 124 ? TDateUnit::duMonth : TDateUnit::duDay;
        }
        step = 1;
    } else {
        unit = ab.DateUnit;
        step = ab.Step;
    }
    int m;
    if (unit == TDateUnit::duDay) {
        m = Round(b - a);
    } else {
        int ya, ma, da, yb, mb, db;
        core::format::DecodeDate(a, ya, ma, da);
        core::format::DecodeDate(b, yb, mb, db);
        // Counting months from year zero handles the turn of the year: November 2023 to February
        // 2024 gives 24290 - 24287 = 3.
        m = std::abs((yb * 12 + mb) - (ya * 12 + ma));
        if (unit == TDateUnit::duYear)
            m /= 12;
        // Months and years count only on the same day of the month, or on
        // the last day when that day does not exist in b's month.
        const int lastOfB = core::format::IsValidDate(yb, mb, da) ? 0 : 1;
        bool daysMatch;
        if (lastOfB == 0) {
            daysMatch = db == da;
        } else {
            // From 31 January 2023, 28 February matches because there is no 29th; in 2024 it does
            // not match, and 29 February does.
            daysMatch = !core::format::IsValidDate(yb, mb, db + 1);
        }
        if (!daysMatch)
            m = 0;
    }
    return std::abs(m) >= step;
}

std::string TZrAllSeries::GetMark(TImgPosition ip, TSeriesStyle style, int x, int y) {
    HintSe.Seid = -1;
    const bool scatterOrSpline = HasSpLine || HasDisPoint;
    for (std::size_t si = 0; si < Series.size(); ++si) {
        TZrSeries& se = *Series[si];
        if (se.NoData || !se.Visible || se.ImgPosition != ip || se.Style != style || se.Style == TSeriesStyle::ssPie)
            continue;
        for (std::size_t i = 0; i < se.cData.size(); ++i) {
            // Pts can be shorter than the page, so the index is checked before the distance of
            // three pixels is tested. Bars are hit through RcBar instead.
            const bool nearPt = i < se.Pts.size() && std::abs(se.Pts[i].x - x) <= 3 && std::abs(se.Pts[i].y - y) <= 3;
            if (!nearPt && !PointInRect(x, y, se.cData[i].RcBar))
                continue;
            // The page starts at cDataStart within Data, so the index is shifted before the full
            // list is read. HintSe keeps this shifted index.
            const std::size_t p = i + std::size_t(se.cDataStart);
            if (p >= se.Data.size())
                return {};
            std::string label = se.Data[p].Mark;
            if (se.IsXlabelDate && label.size() >= 8) {
                label = label.substr(0, 4) + "-" + label.substr(4, 2) + "-" + label.substr(6, 2);
                label = GetDateStr(label);
            }
            std::string hint;
            if (scatterOrSpline)
                hint = core::format::FormatFloat("#0.####", StrToFloatDef0(label)) + "," +
                       core::format::FormatFloat("#0.####", se.Data[p].y);
            else
                hint = se.Text + "(" + label + "," + FloatToStr(se.Data[p].y) + ")";
            HintSe = {int(si), int(p)};
            return hint;
        }
    }
    return {};
}

void TZrAllSeries::BigChart() {
    const TChartZm& c = GB.Chart();
    TAxisBottom& ab = GB.AxBottom();
    if (c.x2 == ChartNone || c.TotalPointCount < 5)
        return;
    const int a = c.IsHBar ? c.Y1 : c.x1, b = c.IsHBar ? c.Y2 : c.x2;
    double lo, hi;
    // A drag of ten pixels or less counts as a click and zooms to the middle half: a range of 0 to
    // 100 becomes 25 to 75.
    if (std::abs(b - a) <= 10) {
        const double w = ab.CurrentMaxx - ab.CurrentMinx;
        lo = ab.CurrentMinx + w / 4;
        hi = ab.CurrentMaxx - w / 4;
    } else if (c.IsHBar) {
        // For horizontal bars the larger pixel supplies the low end, the reverse of the other
        // branch. Sorting the two pixels makes the drag direction irrelevant.
        lo = GetDataxhBar(std::max(a, b));
        hi = GetDataxhBar(std::min(a, b));
    } else {
        lo = GetxOrder(GetDatax(std::min(a, b)));
        hi = GetxOrder(GetDatax(std::max(a, b)));
    }
    // The new range must be wider than three average point distances, or the zoom is dropped and
    // the old range stays. With data from 0 to 100 and 50 points it must exceed 6.
    if (hi - lo <= 3 * (ab.DataMaxx - ab.DataMinx) / c.TotalPointCount)
        return;
    ab.CurrentMinx = lo;
    ab.CurrentMaxx = hi;
}

}  // namespace tzmchart
