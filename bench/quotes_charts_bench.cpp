// The K-line chart at 1920 x 1080 over 10,000 day bars with eight MA lines
// and volume and MACD panes: a full step (the data layer's engine computes
// every MA, volume MA and MACD row the chart shows, then the panes
// recalculate and the frame repaints) with all bars in view and at the
// default pitch, and a one-bar scroll. Each case first checks that its work
// was done. The same-run baselines are a bare repaint of the frame from its
// cached backgrounds and the like-for-like floor (below): raw QPainter
// drawing what the chart shows into an image of the same size. Target: a
// full step at most half the floor's time, all bars and the default pitch.
// Then a cross-hair move over the same bars with the data window on the
// chart (info line, data window, value and date boxes) with the volume-at-
// price distribution shown, which the move recomputes up to the cross-hair
// bar; its same-run baseline is the move without the distribution.
#include "bench/BenchApp.h"
#include "bench/BenchTargets.h"
#include "hqcalc/CycleDataCalc.h"
#include "hqcalc/uZrIndicaCalcEngine.h"
#include "hqcalc/uZrIndicaParams.h"
#include "quotes/charts/lines/KLineInfoObject.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "widgets/OffscreenBitmap.h"
#include "widgets/chart/ChartLines.h"
#include "widgets/chart/ColumnReducer.h"
#include "widgets/indicators/UIndexLines.h"
#include "widgets/indicators/UIndexMgr.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using quotes::charts::kit::Chart;

void ensureApp() { bench::EnsureApp<QGuiApplication>(); }

// The kit's bars with the distribution the data object hands out: the
// shared computation the market-data library runs over the same bars.
struct ChipBars : quotes::charts::kit::VectorSource {
    hqcalc::TZrIndicaParams params;
    hqcalc::TZrStaticIndicaCalcEngine engine;
    hqcalc::TCycleDataCalc calc{&engine, &params};
    int asked = 0;
    int lastAsked = -1;

    bool Make(int n) {
        engine.SetIndicaParam(&params);
        MakeDays(n);
        localStart = std::to_string(dates.front());
        localEnd = std::to_string(dates.back());
        // What the data window reads besides the bars: the average, the
        // change and, as fractions, its ratio, the amplitude and turnover.
        const auto &c = data[quotes::charts::kItemClose], &pc = data[quotes::charts::kItemPrevClose],
                   &h = data[quotes::charts::kItemHigh], &l = data[quotes::charts::kItemLow];
        for (std::size_t b = 0; b < c.size(); ++b) {
            data[quotes::charts::kItemAverage].push_back((h[b] + l[b]) / 2);
            data[102].push_back(c[b] - pc[b]);
            data[133].push_back((c[b] - pc[b]) / pc[b]);
            data[103].push_back((h[b] - l[b]) / pc[b]);
            data[104].push_back(0.01);
        }
        // The bars as a history package: date, low, high, close, open,
        // volume and amount by their field ids.
        const std::pair<std::int32_t, std::int32_t> fields[] = {
            {1, quotes::charts::kItemDateTime}, {7, quotes::charts::kItemLow},  {6, quotes::charts::kItemHigh},
            {3, quotes::charts::kItemClose},    {5, quotes::charts::kItemOpen}, {8, quotes::charts::kItemVolume},
            {59, quotes::charts::kItemAmount}};
        hqcalc::TTavroHisData e;
        e.FZelmCode = code;
        e.FHisType = 2;
        e.FPeriod = hqcalc::ptDay;
        for (const auto& [id, item] : fields) {
            hqcalc::TTavroLine l;
            l.FItemID = id;
            for (double v : data[item])
                l.FValueArray.emplace_back(v);
            e.FLineSet.push_back(l);
        }
        hqcalc::TZrTavroData pkg;
        pkg.FHisData.push_back(e);
        calc.SetQuoteItemCount(1024);
        calc.SetSecurityID(code, "", "", 0, 0);
        calc.SetCycleTypeRaw(hqcalc::ctDay);
        return calc.SetData(pkg, 0) && calc.Length() == n;
    }
    quotes::charts::TKLineChipData ChipData(std::int32_t first, std::int32_t last) override {
        ++asked;
        lastAsked = last;
        hqcalc::TVolumeChip c = calc.GetChipData(first, last);
        return {c.Base, c.MinPrice, c.MaxPrice, c.MaxValue, c.Len, std::move(c.Data)};
    }
};

// The same bars whose MA, volume MA and indicator rows the data layer's
// engine computes at every preparation, as the data object does (the kit's
// plain source keeps what it computed once).
struct EngineBars : ChipBars {
    int prepared = 0;
    void Prepare(std::int32_t item, const std::vector<double>& params) override {
        if (item < 10 || item > 82) {
            VectorSource::Prepare(item, params);
            return;
        }
        hqcalc::TCycleParams p;
        for (double v : params)
            p.emplace_back(v);
        calc.Prepare(item, 0, calc.Length() - 1, p);
        ++prepared;
    }
    std::span<const double> Series(std::int32_t item) override {
        if (item < 10 || item > 82)
            return VectorSource::Series(item);
        const hqcalc::TDoubleDynArray& r = calc.GetCyclearrayPtr(item);
        return {r.data(), r.size()};
    }
    std::int32_t DataStartCycle(std::int32_t item) override {
        return item < 10 || item > 82 ? VectorSource::DataStartCycle(item) : calc.GetDataStartCycle(item);
    }
};

// The chart over the engine's bars: price, volume and MACD panes.
struct EngineChart {
    EngineBars src;  // outlives the chart that reads it
    std::unique_ptr<Chart> c;
    bool made = false;
    explicit EngineChart(bool allBars) {
        ensureApp();
        made = src.Make(10000);
        c = std::make_unique<Chart>(1920, 1080);
        c->kdj->SetVisible(false);
        c->box->RelayOut(true);
        // MACD's periods, as the frame's indicator settings hand them over.
        if (widgets::TIndexKLine* dif = c->macd->Item() ? c->macd->Item()->Line(0) : nullptr)
            dif->m_lstParams = {
                {"", 1, std::int32_t(12), true}, {"", 2, std::int32_t(26), true}, {"", 3, std::int32_t(9), true}};
        c->Load(0, &src);
        if (allBars) {
            c->price->GetVCKLine().SetDefaultCycle(10001);
            c->price->Refresh(true);
        }
        c->Paint();
    }
};

// The like-for-like floor: what the chart's panes show, drawn with raw
// QPainter calls into an image of the same size from the chart's own pixel
// records: each pane's background, frame, grid rows and title text; the
// price pane's candles (a record per pixel column, its full range, where
// bars share columns) and eight MA lines; the volume bars; MACD's bars and
// its DIF and DEA lines; five axis labels a pane. One-pixel bars and wicks
// are filled rectangles, the fastest way QPainter draws them, and a line
// with more points than columns one filled run a column.
struct Floor {
    QImage image{1920, 1080, QImage::Format_RGB32};
    struct Pane {
        QRect at;
        std::string title;
        std::vector<QLine> grid;
    };
    std::vector<Pane> panes;
    widgets::KDataArray columns;
    int half = 0;
    std::vector<std::vector<QPoint>> lines;    // MA, DIF, DEA
    std::vector<std::vector<QPoint>> sparse;   // the lines drawn as lines
    std::vector<QRect> runs;                   // the others, a run a column
    std::vector<std::pair<QLine, bool>> bars;  // volume and MACD bars, rising
    QColor rise, drop, back, border, text;

    static QColor Q(gfx::Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

    explicit Floor(Chart& c) {
        auto col = [&](const char* key) { return Q(*c.scheme.colorSlot(key)); };
        rise = col("HQC_KLINERISE");
        drop = col("HQC_KLINEDROP");
        back = col("HQC_BACKGD");
        border = col("HQC_BORDER");
        text = col("HQC_MINUTEPRICE");
        auto pane = [&](const gfx::Rect& r, std::string title) {
            Pane p{QRect(r.left, r.top, r.width(), r.height()), std::move(title), {}};
            for (int k = 1; k <= 4; ++k)
                p.grid.emplace_back(r.left, r.top + k * r.height() / 5, r.right - 1, r.top + k * r.height() / 5);
            panes.push_back(std::move(p));
        };
        const gfx::Rect price = c.price->GetControlRect();
        pane(price, "MA5 MA10 MA20 MA30 MA60 MA120 MA250 MA500");
        widgets::FoldColumns(c.price->KLineData(), columns);
        half = std::max(0, c.price->GetVCKLine().KLineWidth() / 2);
        for (int i = 0; i < quotes::charts::kMALineCount; ++i) {
            const widgets::TPointBuffer& ma = c.price->MAPolyline(i);
            std::vector<QPoint> pts;
            for (int j = 0; j < ma.Count(); ++j)
                pts.emplace_back(price.left + ma.At(j).x, price.top + ma.At(j).y);
            if (!pts.empty())
                lines.push_back(std::move(pts));
        }
        for (quotes::charts::TGPKLineIndex* p : {c.vol, c.macd}) {
            const gfx::Rect at = p->GetControlRect();
            pane(at, p->TitleText());
            widgets::TIndexItem* item = p->Item();
            for (int k = 0; item && item->Line(k); ++k) {
                widgets::TIndexKLine* l = item->Line(k);
                if (dynamic_cast<widgets::TIndexVolumeLine*>(l)) {
                    for (int i = 0; i < std::min(l->m_data.Count(), static_cast<int>(l->m_klinedata->size())); ++i) {
                        const widgets::TKLineData& b = (*l->m_klinedata)[static_cast<std::size_t>(i)];
                        bars.push_back({QLine(at.left + b.XPos, at.top + l->m_rcGlyph.bottom, at.left + b.XPos,
                                              at.top + l->m_data[i]),
                                        b.bRise});
                    }
                } else if (dynamic_cast<widgets::TIndexBarLine*>(l)) {
                    for (int i = 0; i < l->m_macdbar.Count(); ++i) {
                        const widgets::TMACDBarData& b = l->m_macdbar[i];
                        bars.push_back(
                            {QLine(at.left + b.X, at.top + b.YBase, at.left + b.X, at.top + b.YValue), b.Value > 0});
                    }
                } else if (dynamic_cast<widgets::TIndexNormalLine*>(l) && l->m_klinedata) {
                    std::vector<QPoint> pts;
                    const int n = std::min(l->m_data.Count(), static_cast<int>(l->m_klinedata->size()));
                    for (int i = 0; i < n; ++i)
                        pts.emplace_back(at.left + (*l->m_klinedata)[static_cast<std::size_t>(i)].XPos,
                                         at.top + l->m_data[i]);
                    if (!pts.empty())
                        lines.push_back(std::move(pts));
                }
            }
        }
        origin = {price.left, price.top};
        // As the chart draws them: a few points and strokes a pixel column.
        for (std::vector<QPoint>& l : lines) {
            std::vector<QPoint> kept;
            widgets::TColumnReducer reduce([&kept](gfx::Point p) { kept.emplace_back(p.x, p.y); });
            for (const QPoint& q : l)
                reduce.Add({q.x(), q.y()});
            reduce.Flush();
            l = std::move(kept);
        }
        // A line with more points than columns as the chart draws it: one
        // run of rows a pixel column, from where the line enters the column
        // to its farthest point there.
        for (const std::vector<QPoint>& l : lines) {
            if (l.size() < 2 || l.size() <= 2 * static_cast<std::size_t>(l.back().x() - l.front().x() + 1)) {
                sparse.push_back(l);
                continue;
            }
            for (std::size_t i = 0; i < l.size();) {
                const int x = l[i].x();
                int top = i > 0 ? l[i - 1].y() : l[i].y(), bottom = top;
                for (; i < l.size() && l[i].x() == x; ++i) {
                    top = std::min(top, l[i].y());
                    bottom = std::max(bottom, l[i].y());
                }
                runs.emplace_back(x, top, 1, bottom - top + 1);
            }
        }
        std::vector<std::pair<QLine, bool>> folded;
        for (const auto& [line, up] : bars) {
            const int from = std::min(line.y1(), line.y2()), to = std::max(line.y1(), line.y2());
            auto same = std::find_if(folded.rbegin(), folded.rend(), [&](const std::pair<QLine, bool>& f) {
                return f.first.x1() == line.x1() && f.second == up;
            });
            if (same != folded.rend() && same - folded.rbegin() < 2) {
                same->first.setP1({line.x1(), std::min(same->first.y1(), from)});
                same->first.setP2({line.x1(), std::max(same->first.y2(), to)});
            } else {
                folded.push_back({QLine(line.x1(), from, line.x1(), to), up});
            }
        }
        bars = std::move(folded);
    }
    QPoint origin;

    void Paint() {
        QPainter p(&image);
        for (const Pane& pane : panes) {
            p.fillRect(pane.at, back);
            p.setPen(border);
            p.drawRect(pane.at.adjusted(0, 0, -1, -1));
            p.setPen(QPen(border, 1, Qt::DotLine));
            p.drawLines(pane.grid.data(), static_cast<int>(pane.grid.size()));
            p.setPen(text);
            p.drawText(pane.at.left() + 4, pane.at.top() + 14, QString::fromStdString(pane.title));
            for (int k = 0; k < 5; ++k)
                p.drawText(pane.at.right() - 60, pane.at.top() + 14 + k * pane.at.height() / 5,
                           QString::number(12.34 + k, 'f', 2));
        }
        // One-pixel bars and wicks as one-pixel rectangles, the fast way
        // (a pen's line per column costs Qt's line drawing for each).
        const auto column = [&p](int x, int y1, int y2, const QColor& ink) {
            const int top = std::min(y1, y2);
            p.fillRect(x, top, 1, std::max(y1, y2) - top + 1, ink);
        };
        for (const widgets::TKLineData& b : columns) {
            const int x = origin.x() + b.XPos;
            const QColor& ink = b.bRed ? rise : drop;
            column(x, origin.y() + b.nHigh, origin.y() + b.nLow, ink);
            if (half > 0)
                p.fillRect(x - half, origin.y() + std::min(b.nTop, b.nBottom), 2 * half + 1,
                           std::max(1, std::abs(b.nBottom - b.nTop)), ink);
        }
        for (const auto& [line, up] : bars)
            column(line.x1(), line.y1(), line.y2(), up ? rise : drop);
        p.setPen(text);
        for (const std::vector<QPoint>& l : sparse)
            p.drawPolyline(l.data(), static_cast<int>(l.size()));
        for (const QRect& r : runs)
            p.fillRect(r, text);
    }
    // Drawn: the candles' newest column and every line.
    bool Drew() const {
        return columns.size() >= 100 && lines.size() >= 10 && bars.size() >= 100 &&
               image.pixel(origin.x() + columns.back().XPos, origin.y() + columns.back().nHigh) != back.rgb();
    }
};

void Check(benchmark::State& state, EngineChart& e, std::size_t bars) {
    Chart& c = *e.c;
    const std::span<const double> ma = e.src.Series(10), dif = e.src.Series(23), vma = e.src.Series(18);
    if (!e.made || c.price->KLineData().size() != bars || c.price->MAPolyline(0).PointCount() == 0 ||
        c.macd->TitleText().empty() || ma.size() != 10000 || dif.size() != 10000 || vma.size() != 10000 ||
        ma.back() == 0 || dif.back() == 0)
        state.SkipWithError("the chart did not compute its bars and indicators");
}

void FullRepaint(benchmark::State& state, bool allBars) {
    EngineChart e(allBars);
    Chart& c = *e.c;
    Check(state, e, allBars ? 10000u : c.price->KLineData().size());
    if (!allBars && c.price->KLineData().size() < 100)
        state.SkipWithError("the default view holds too few bars");
    const int before = e.src.prepared;
    bench::Timed timed;
    for (auto _ : state)
        timed([&] {
            c.price->Refresh(false);
            c.Paint();
        });
    // Every step computed the eight averages, the volume averages and MACD.
    if (e.src.prepared - before < static_cast<int>(state.iterations()) * 10)
        state.SkipWithError("the steps did not compute the indicators");
    // Every column of a full view shows its bars' whole range: the newest
    // column reaches its highest high.
    const widgets::KDataArray& bars = c.price->KLineData();
    widgets::KDataArray columns;
    widgets::FoldColumns(bars, columns);
    const gfx::Rect at = c.price->GetControlRect();
    const gfx::Color ink = *c.scheme.colorSlot(columns.back().bRed ? "HQC_KLINERISE" : "HQC_KLINEDROP");
    if (c.Pixel(at.left + columns.back().XPos, at.top + columns.back().nHigh) != ink)
        state.SkipWithError("the newest column does not show its highest high");
    Floor f(c);
    const double floor = bench::MedianMs(5, [&] { f.Paint(); });
    if (!f.Drew())
        state.SkipWithError("the floor drew no candles, lines or bars");
    state.counters["bars"] = static_cast<double>(bars.size());
    state.counters["columns"] = static_cast<double>(columns.size());
    // x_target: the step's time over the floor's, over the target of 0.5.
    bench::Report(state, timed.MsPerIteration(state), 0.5 * floor, floor);
}

void BM_FullRecalcAndRepaint_AllBars(benchmark::State& state) { FullRepaint(state, true); }
void BM_FullRecalcAndRepaint_DefaultPitch(benchmark::State& state) { FullRepaint(state, false); }

void BM_OneBarScroll(benchmark::State& state) {
    EngineChart e(false);
    Chart& c = *e.c;
    const int start = c.price->GetVCKLine().StartCycle();
    int step = -1;
    for (auto _ : state) {
        c.price->GetVCKLine().OffsetKLineXOrg(step);
        step = -step;
        c.price->Refresh(true);
        c.Paint();
    }
    if (c.price->GetVCKLine().StartCycle() != start && c.price->GetVCKLine().StartCycle() != start - 1 &&
        c.price->GetVCKLine().StartCycle() != start + 1)
        state.SkipWithError("the view did not scroll by one bar");
}

// Baseline: the frame copies the panes' cached backgrounds only.
void BM_BaselineRepaintFromCache(benchmark::State& state) {
    EngineChart e(false);
    for (auto _ : state)
        e.c->Paint();
}

// What a repaint copies from the kept backgrounds onto the window, against
// the bytes of the part it repaints: the step, a repaint with nothing
// changed, one pane and a part of the price pane, at the default pitch.
// x_target is the worst case's copied bytes over its damaged bytes (at most
// 1: no part is copied twice or copied under what is painted over it).
void BM_RepaintCopiesNoMoreThanItsDamage(benchmark::State& state) {
    EngineChart e(false);
    Chart& c = *e.c;
    const gfx::Rect whole = c.frame->ClientRect();
    const gfx::Rect pane = c.vol->GetControlRect();
    const gfx::Rect price = c.price->GetControlRect();
    const gfx::Rect part{price.left + 40, price.top + 40, price.left + 240, price.top + 140};
    struct Case {
        const char* name;
        gfx::Rect damage;
        bool step;
    };
    const Case cases[] = {
        {"step", whole, true}, {"unchanged", whole, false}, {"pane", pane, false}, {"part", part, false}};
    std::vector<std::uint64_t> worst(std::size(cases), 0);
    for (auto _ : state)
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            const std::uint64_t before = widgets::OffscreenBitmap::CopiedBytes();
            if (cases[k].step)
                c.price->Refresh(false);
            c.frame->InvalidateRect(cases[k].damage, true);
            c.frame->UpdateWindow();
            worst[k] = std::max(worst[k], widgets::OffscreenBitmap::CopiedBytes() - before);
        }
    // A part repainted comes from the kept background: the count sees it.
    if (worst[3] == 0)
        state.SkipWithError("a part of the price pane was repainted without a copy the count saw");
    double ratio = 0;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const double damaged = 4.0 * cases[k].damage.width() * cases[k].damage.height();
        state.counters[std::string("copied_") + cases[k].name + "_mb"] = static_cast<double>(worst[k]) / 1e6;
        ratio = std::max(ratio, static_cast<double>(worst[k]) / damaged);
    }
    state.counters["x_target"] = ratio;
}

// The floor alone, for its range in the same run (argument 1 all bars, 0
// the default pitch).
void BM_LikeForLikeFloor(benchmark::State& state) {
    EngineChart e(state.range(0) != 0);
    Floor f(*e.c);
    for (auto _ : state)
        f.Paint();
    if (!f.Drew())
        state.SkipWithError("the floor drew no candles, lines or bars");
    state.counters["columns"] = static_cast<double>(f.columns.size());
}

// The chart with a data window over it (as a layout puts one) on ChipBars.
struct CrosshairChart {
    ChipBars src;  // outlives the chart that reads it
    std::unique_ptr<Chart> c;
    quotes::charts::lines::TGPKLineInfoObject* info = nullptr;
    bool made = false;

    CrosshairChart(bool allBars, bool chip) {
        ensureApp();
        made = src.Make(10000);
        c = std::make_unique<Chart>(1920, 1080);
        info = new quotes::charts::lines::TGPKLineInfoObject();
        info->SetID(105);
        info->SetAlign(widgets::TAlign::alTop);
        info->SetHeight(20);
        info->SetVisible(true);
        c->box->AddChild(info, false);
        info->OnInitialize();
        c->box->OnGlyphChange();
        info->OnGlyphChange();
        c->frame->WMSize();
        c->Load(0, &src);
        c->price->UI().ShowChip = chip;
        c->price->Refresh(false);
        c->Paint();
        if (allBars) {
            c->price->GetVCKLine().SetDefaultCycle(10001);
            c->price->Refresh(true);
            c->Paint();
        }
    }
    // One arrow-key step of the cross-hair, then the frame paints what the
    // step invalidated.
    void Step(bool left) {
        c->price->MoveTrackCursor(left, 1);
        c->frame->UpdateWindow();
    }
    // The data window shows the cross-hair's bar.
    bool ShowsBar(int bar) const {
        for (const quotes::charts::lines::TInfoPiece& p : info->Pieces())
            if (p.Name == "日期")
                return p.Value == std::to_string(src.dates[static_cast<std::size_t>(bar)]);
        return false;
    }
    int ChipPixels() {
        const gfx::Rect r = c->price->GetControlRect();
        const gfx::Color chips = *c->scheme.colorSlot("HQC_CHIPS");
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += c->Pixel(x, y) == chips;
        return n;
    }
};

void CrosshairMove(benchmark::State& state, bool chip) {
    CrosshairChart t(state.range(0) != 0, chip);
    const int viewed = static_cast<int>(t.c->price->KLineData().size());
    const int first = t.c->price->GetVCKLine().StartCycle();
    if (!t.made || (state.range(0) != 0 && viewed != 10000) || viewed < 100) {
        state.SkipWithError("the chart did not compute its bars");
        return;
    }
    // The first step puts the cross-hair on the newest bar; then it moves
    // between the two newest, the distribution covering every visible bar.
    t.Step(true);
    const int asked = t.src.asked;
    t.Step(true);
    const int newest = first + viewed - 1;
    const bool distributed = t.src.asked > asked && t.src.lastAsked == newest - 1 && t.ChipPixels() > 100;
    if (!t.ShowsBar(newest - 1) || t.c->box->BottomBoxContent().empty() || distributed != chip) {
        state.SkipWithError("the cross-hair move did not fill the data window, boxes or distribution");
        return;
    }
    bool left = false;
    for (auto _ : state) {
        t.Step(left);
        left = !left;
    }
    if (!t.ShowsBar(left ? newest : newest - 1))
        state.SkipWithError("the data window lost the cross-hair's bar");
    state.counters["bars"] = viewed;
}

void BM_CrosshairMoveWithChip(benchmark::State& state) { CrosshairMove(state, true); }
// Baseline: the same move without the distribution.
void BM_CrosshairMoveNoChip(benchmark::State& state) { CrosshairMove(state, false); }

BENCHMARK(BM_FullRecalcAndRepaint_AllBars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRecalcAndRepaint_DefaultPitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneBarScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineRepaintFromCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintCopiesNoMoreThanItsDamage)->Unit(benchmark::kMillisecond);
// Argument: 1 all 10,000 bars in view, 0 the default pitch.
BENCHMARK(BM_LikeForLikeFloor)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// Argument: 1 all 10,000 bars in view, 0 the default pitch.
BENCHMARK(BM_CrosshairMoveWithChip)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrosshairMoveNoChip)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
