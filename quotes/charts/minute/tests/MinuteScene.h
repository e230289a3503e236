/*
 * Builds repeatable chart data from sine waves, scales it and draws it on a canvas, without
 * widgets or a live feed. The constructor fills the series and fixes the rectangles, Update turns
 * them into coordinate maps and filled lines, and Paint and CrossHair read those results, so one
 * Update has to come before either. Day 0 is the newest day, and data, lines and scale.Days share
 * that index. The members are public, so a caller can take the data alone or shorten panes before
 * Update.
 */
#pragma once

// A whole intraday plot built from the pure steps, for the screenshots and
// the benchmark: up to ten days of 241 minutes of a share with its index
// overlaid, time labels, and two indicator panes (fund flow and volume
// ratio) under it. Update runs one data update's rescale and refill; Paint
// the repaint of chart and panes; CrossHair one move of the cross-hair.

#include "core/format/ZrFormat.h"
#include "quotes/charts/minute/MinuteContainerLogic.h"
#include "quotes/charts/minute/MinuteDays.h"
#include "quotes/charts/minute/MinuteIndexRules.h"
#include "quotes/charts/minute/MinuteInteraction.h"
#include "quotes/charts/minute/MinutePaint.h"
#include "quotes/charts/minute/MinuteRender.h"
#include "quotes/charts/minute/MinuteScaling.h"
#include "quotes/charts/minute/MinuteTimeLabels.h"
#include "widgets/chart/PixelMath.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace quotes::charts::scene {

inline TScaleInfoList SharesList() {
    using T = MinuteScaleType;
    // The eight spans of 30 add up to 240, the ScaleCount the scene sets, and the closing entry
    // spans 0. A changed span has to keep that sum for the axis to match points 0 to 240.
    return {{1, "09:30", "09:30", 30, T::StartScale},  {2, "10:00", "10:00", 30, T::NormalScale},
            {3, "10:30", "10:30", 30, T::NormalScale}, {4, "11:00", "11:00", 30, T::NormalScale},
            {5, "13:00", "13:01", 30, T::MiddleScale}, {6, "13:30", "13:30", 30, T::NormalScale},
            {7, "14:00", "14:00", 30, T::NormalScale}, {8, "14:30", "14:30", 30, T::NormalScale},
            {9, "15:00", "15:00", 0, T::EndScale}};
}

// type is the number FindMinuteIndexItem looks up. maps holds one coordinate map per day and stays
// empty until Update.
struct Pane {
    std::uint32_t type = 0;
    gfx::Rect glyph;
    std::vector<std::vector<double>> values;  // by line of the item
    std::vector<widgets::TVirtualCoordinate> maps;
};

// The day lines and the overlay line keep the addresses of scheme and vcIndex, so a scene has to
// stay where it was built: in a copy those pointers would still lead to the old object.
class MinuteScene {
public:
    MinuteScene(int width, int height, int dayCount) : width_(width), height_(height) {
        days.SetMultiDays(dayCount);
        options.ScaleCount = 240;
        const int n = days.Count();
        // Sized by days.Count(), not by dayCount, so that the series agree with the slots Paint
        // asks days for.
        data.resize(static_cast<std::size_t>(n));
        for (int d = 0; d < n; ++d) {
            TMinuteDayData& day = data[static_cast<std::size_t>(d)];
            day.PrevClose = 10 + 0.05 * d;
            double high = 0, low = 1e9, amount = 0, volume = 0;
            for (int i = 0; i < 241; ++i) {
                // The phase 37 * d makes the days differ, and with no random part each run gives
                // the same series. The two waves together stay within 1.6 % of the previous close,
                // for day 0 between 9.84 and 10.16.
                const double p =
                    day.PrevClose * (1 + 0.012 * std::sin((i + 37 * d) / 23.0) + 0.004 * std::sin(i / 3.0));
                const double v = 2000 + 1500 * std::fabs(std::sin((i + d) / 7.0));
                day.Price.push_back(p);
                day.Volume.push_back(v);
                // The factor 100 goes into the stored amount but not into the running sum below,
                // so the average stays a price. Day 0, point 0: volume 2000 at 10 stores
                // 2,000,000, and the average is 20,000 / 2000 = 10.
                day.Amount.push_back(v * p * 100);
                volume += v;
                amount += v * p;
                day.Average.push_back(amount / volume);
                high = std::max(high, p);
                low = std::min(low, p);
            }
            day.TodayHigh = high;
            day.TodayLow = low;
        }
        index.PrevClose = 3000;
        for (int i = 0; i < 241; ++i)
            index.Price.push_back(3000 * (1 + 0.006 * std::sin(i / 31.0)));
        index.TodayHigh = *std::max_element(index.Price.begin(), index.Price.end());
        index.TodayLow = *std::min_element(index.Price.begin(), index.Price.end());

        const int chartBottom = height_ * 3 / 5;
        // The 17 rows below the plot are left for the time labels. At 1000 x 640 chartBottom is
        // 384 and the plot is 55, 22 to 944, 367.
        plot = {55, 22, width_ - 56, chartBottom - 17};
        panes.resize(2);
        panes[0].type = 51;  // fund flow
        panes[1].type = 55;  // volume ratio
        const int paneHeight = (height_ - chartBottom) / 2;
        for (int k = 0; k < 2; ++k) {
            Pane& p = panes[static_cast<std::size_t>(k)];
            // Each pane leaves 21 rows free above its glyph. At a height of 640 paneHeight is 128,
            // so the panes' glyphs cover rows 405 to 511 and 533 to 639.
            p.glyph = {plot.left, chartBottom + k * paneHeight + 21, plot.right,
                       chartBottom + (k + 1) * paneHeight - 1};
            const TMinuteIndexItemDef* item = FindMinuteIndexItem(p.type);
            for (std::size_t l = 0; l < item->Lines.size(); ++l) {
                std::vector<double> v;
                double sum = 0;
                for (int i = 0; i < 241; ++i) {
                    const double x = k == 0 ? 500 * std::sin(i / 9.0 + double(l)) : 0.8 + 0.4 * std::cos(i / 40.0);
                    sum += x;
                    v.push_back(k == 0 && l == 1 ? sum : x);
                }
                p.values.push_back(std::move(v));
            }
        }
        // lines points into store. A deque keeps its elements in place when it grows at the end,
        // where a vector could move them and leave the earlier pointers dangling.
        for (int d = 0; d < n; ++d)
            lines.push_back(&store.emplace_back(&scheme));
        indexLine.m_colorMgr = &scheme;
        indexLine.Pen = gfx::Pen::solid(*scheme.colorSlot("HQC_ADDEDINDEXPRICE"));
    }

    // One data update: rescale every day and the overlay, refill the lines
    // and lay the panes out.
    void Update() {
        ScaleMinuteDays(options, std::nullopt, data, plot, scale);
        // Has to run before the fills and the pane maps, because it may widen day 0's price map,
        // which both use. Here the index strays at most 0.6 % from its close and the stock
        // further, so the index takes over the stock's wider percent range.
        ScaleIndexOverlay(index, options.ScaleCount, scale.Days[0].vcMinute, vcIndex);
        const std::size_t n = std::min<std::size_t>(index.Price.size(), widgets::TMinuteLine::kMaxMinutes);
        std::copy_n(index.Price.begin(), n, indexLine.m_data.begin());
        indexLine.m_nLength = static_cast<int>(n);
        indexLine.VC = &vcIndex;
        for (std::size_t d = 0; d < scale.Days.size(); ++d)
            lines[d]->Fill(scale.Days[d], {}, gfx::Pen::solid(*scheme.colorSlot("HQC_MINUTEPRICE")));
        for (Pane& p : panes) {
            const TMinuteIndexItemDef* item = FindMinuteIndexItem(p.type);
            // One range over all lines of the pane serves every day's map, with 0 kept inside it
            // when the item shows a zero line.
            const TMinuteIndexRange range = MinuteIndexValueRange(p.values, item->ShowZeroLine);
            p.maps.resize(scale.Days.size());
            for (std::size_t d = 0; d < scale.Days.size(); ++d)
                MinuteIndexMap(p.maps[d], scale.Days[d].vcMinute, p.glyph, options.ScaleCount, range, false);
        }
    }

    // Draws from back to front: background, days, index line, labels, then the panes. Before an
    // Update there is no scale.Days[0] or p.maps[0] to read.
    void Paint(gfx::Canvas& dc) {
        dc.fillRect({0, 0, width_, height_}, gfx::Brush::solid(*scheme.colorSlot("HQC_BACKGD")));
        TMinutePaintState st;
        st.PrevClose0 = data[0].PrevClose;
        st.NewPrice = data[0].Price.back();
        std::vector<TMinuteDaySlot> slots;
        for (int d = 0; d < days.Count(); ++d)
            slots.push_back(days.Slot(d));
        PaintMinuteDays(dc, &scheme, &list, scale, lines, slots, st, {});
        indexLine.Draw(dc);

        // The time labels under the plot.
        auto width = [&dc](std::string_view t) { return dc.textExtent(t).cx; };
        std::vector<TTimeLabel> labels;
        if (days.Count() == 1) {
            labels = LayoutDayTimeLabels(list, scale.Days[0].vcMinute, width);
        } else {
            // The chart runs from the oldest day at the left to day 0 at the right, so the labels'
            // days are listed from the highest index down.
            std::vector<TTimeLabelDay> order;
            for (int d = days.Count() - 1; d >= 0; --d)
                order.push_back(
                    {&scale.Days[std::size_t(d)].vcMinute, 20260105 - d, slots[std::size_t(d)].DrawMiddleLine, d == 0});
            labels = LayoutMultiDayTimeLabels(list, order, width);
        }
        dc.setTextColor(*scheme.colorSlot("HQC_MINUTECOORMIDDLE"));
        dc.setBkMode(gfx::BkMode::Transparent);
        for (const TTimeLabel& l : labels)
            dc.textOut(l.X, plot.bottom + 1, l.Text);

        for (Pane& p : panes) {
            const TMinuteIndexItemDef* item = FindMinuteIndexItem(p.type);
            for (std::size_t d = 0; d < p.maps.size(); ++d) {
                TMinuteIndexRender r(&scheme);
                r.VC = &p.maps[d];
                r.ScaleList = &list;
                r.MinIndent = 30;
                r.SetFontId(7);
                // Day 0 is the rightmost day, so it alone carries the labels at the right; the
                // slots decide the rest for each day.
                r.DrawRightText = d == 0;
                r.DrawLeftText = slots[d].DrawLeftText;
                r.DrawMiddleLine = slots[d].DrawMiddleLine;
                r.DrawNormalLine = slots[d].DrawNormalLine;
                r.ShowZeroLine = item->ShowZeroLine;
                r.IsSelected = p.type == 51;
                r.Draw(dc);
            }
            // The values belong to day 0 and go through its map only; the older days show just
            // their grid. They are drawn after all grids, so they lie on top.
            for (std::size_t l = 0; l < item->Lines.size(); ++l)
                DrawMinuteIndexLine(dc, &scheme, p.maps[0], item->Lines[l], p.values[l]);
        }
    }

    // One move of the cross-hair to a point of the plot: the day and point
    // under it, the row of values, the info boxes and the two lines.
    std::string CrossHair(gfx::Canvas& dc, gfx::Point pt) {
        // Outside every day's rectangle nothing is drawn and the result is empty; otherwise it is
        // the time text under the cursor.
        int day = -1;
        for (std::size_t d = 0; d < scale.Days.size(); ++d)
            if (scale.Days[d].Rects.rcDay.contains(pt)) {
                day = static_cast<int>(d);
                break;
            }
        if (day < 0)
            return {};
        const TMinuteDayGlyph& g = scale.Days[std::size_t(day)];
        const int cycle = widgets::pixel::Trunc(g.vcMinute.Window2Logic(pt).X);
        const std::string time = CycleToTimeText(&list, cycle);
        const TMinuteDayData& dd = data[std::size_t(day)];
        // The time comes from the raw cycle, the values from p, which indexes the three series
        // with no further check.
        const int p = MinuteInfoPoint(cycle, static_cast<int>(dd.Price.size()));
        TMinuteInfoValues v;
        v.Price = dd.Price[std::size_t(p)];
        v.Average = dd.Average[std::size_t(p)];
        v.Volume = dd.Volume[std::size_t(p)];
        const std::vector<TMinuteInfoPiece> row = BuildMinuteInfoRow("600000.SH", "浦发银行", true, time, v, {});
        // plot.bottom + 17 is chartBottom again, the chart's lower edge, from which the bottom box
        // is placed on the label strip.
        const TMinuteInfoBoxes boxes = ReCalcInfoBoxRect(plot, pt, true, {0, 0, width_, plot.bottom + 17});
        dc.setPen(gfx::Pen::solid(*scheme.colorSlot("HQC_TEXT")));
        dc.moveTo({plot.left, pt.y});
        dc.lineTo({plot.right, pt.y});
        dc.moveTo({pt.x, plot.top});
        dc.lineTo({pt.x, plot.bottom});
        for (const gfx::Rect& r : {boxes.Left, boxes.Right, boxes.Bottom})
            dc.fillRect(r, gfx::Brush::solid(*scheme.colorSlot("HQC_SCALEBKGND")));
        dc.textOut(boxes.Bottom.left + 2, boxes.Bottom.top + 2, time);
        int x = plot.left + 1;
        for (const TMinuteInfoPiece& piece : row) {
            // A piece without text shows its value with two decimals. Each piece starts where the
            // one before it ended.
            const std::string text = piece.Text.empty() ? core::format::FormatFixed(piece.Value, 2) : piece.Text;
            dc.textOut(x, 4, text);
            x += dc.textExtent(text).cx;
        }
        return time;
    }

    // Declared before the lines that hold its address, and so destroyed after them.
    widgets::TColorMgrEx scheme;
    TScaleInfoList list = SharesList();
    TMinuteDays days;
    std::vector<TMinuteDayData> data;
    TMinuteOverlayData index;
    TMinuteScaleOptions options;
    TMinuteScaleResult scale;
    std::deque<TMinuteDayLines> store;
    std::vector<TMinuteDayLines*> lines;
    widgets::TVirtualCoordinate vcIndex;
    widgets::TMinuteLine indexLine{nullptr};
    std::vector<Pane> panes;
    gfx::Rect plot;

private:
    int width_;
    int height_;
};

}  // namespace quotes::charts::scene
