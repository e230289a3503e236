#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "hqcalc/uZrHQDataType.h"

namespace hqcalc::test {

// Bars from explicit series; DateTime counts 1, 2, ...
inline TZrStockHistoryData barsFrom(const std::vector<double>& o, const std::vector<double>& h,
                                    const std::vector<double>& l, const std::vector<double>& c,
                                    const std::vector<double>& a, const std::vector<double>& v) {
    TZrStockHistoryData d;
    for (std::size_t i = 0; i < c.size(); ++i)
        d.DateTime.push_back(static_cast<double>(i + 1));
    d.TodayOpen = o;
    d.TodayHigh = h;
    d.TodayLow = l;
    d.TodayClose = c;
    d.Amount = a;
    d.Volume = v;
    d.PrevClose.assign(c.size(), 0);
    d.Settle.assign(c.size(), 0);
    d.Position.assign(c.size(), 0);
    return d;
}

// Bars whose open, high, low and close all equal the close given.
inline TZrStockHistoryData closesOnly(const std::vector<double>& c) {
    std::vector<double> ones(c.size(), 1000.0);
    return barsFrom(c, c, c, c, ones, ones);
}

// A reproducible random walk with two-decimal prices, some flat bars,
// repeated closes and zero-volume bars, so the repeat and zero rules run.
inline TZrStockHistoryData walk(std::size_t n, uint32_t seed = 12345) {
    uint64_t s = seed;
    auto next = [&]() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>((s >> 33) % 1000000) / 1000000.0;  // [0, 1)
    };
    std::vector<double> o, h, l, c, a, v;
    double close = 15.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double r = next();
        double open = close;
        double nc = close;
        if (r < 0.45)
            nc = close + std::round(next() * 60) / 100.0;
        else if (r < 0.9)
            nc = std::max(1.0, close - std::round(next() * 60) / 100.0);
        // else: unchanged close
        double hi = std::max(open, nc) + std::round(next() * 30) / 100.0;
        double lo = std::min(open, nc) - std::round(next() * 30) / 100.0;
        if (i % 37 == 5)
            hi = lo = open = nc;  // a flat bar
        const double vol = (i % 23 == 7) ? 0.0 : std::round(next() * 5e6) + 1e5;
        o.push_back(open);
        h.push_back(hi);
        l.push_back(lo);
        c.push_back(nc);
        v.push_back(vol);
        a.push_back(vol * nc);
        close = nc;
    }
    return barsFrom(o, h, l, c, a, v);
}

}  // namespace hqcalc::test
