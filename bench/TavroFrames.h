#pragma once

// Quote-server frames for the benchmarks: a real-time mix as a busy feed
// sends it.
#include "tavro/tests/WireWriter.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace bench {

using tavro::test::Wire;

// Codes as the wire carries them: Shanghai and Shenzhen classes, Hong Kong,
// and futures as text.
inline void writeCode(Wire& w, int i) {
    switch (i % 4) {
        case 0:
            w.u(60 + i % 10).u(static_cast<uint32_t>(i % 100));
            break;  // 6000xx.SH
        case 1:
            w.u(30 + i % 10).u(static_cast<uint32_t>(i % 100));
            break;  // 0000xx.SZ
        case 2:
            w.u(70 + i % 10).u(static_cast<uint32_t>(i % 100));
            break;  // 00xx.HK
        default:
            w.code("IF1406.CFE");
            break;
    }
}

// A push (type 64) of `securities` securities with a level-5 quote each (30
// values): time, last/open/high/low, volume, amount, five bid and five ask
// prices and volumes, and a few statistics; price fields move by small
// deltas as in a real feed.
inline std::string pushMessage(std::mt19937& rng, int securities) {
    Wire w;
    w.u(static_cast<uint32_t>(securities));
    for (int s = 0; s < securities; ++s) {
        writeCode(w, static_cast<int>(rng() % 400));
        const uint32_t price = 1000 + rng() % 90000;
        w.u(30);  // values that follow
        w.u(2).time(9 + static_cast<int>(rng() % 6), static_cast<int>(rng() % 60), static_cast<int>(rng() % 60));
        for (uint32_t id : {3u, 4u, 5u, 6u, 7u})
            w.u(id).u(price + rng() % 50);
        w.u(8).s(static_cast<int64_t>(rng() % 100000000));
        w.u(10).s(static_cast<int64_t>(rng() % 4000000000u) * 100);
        for (uint32_t id = 11; id <= 20; ++id)  // bid and ask prices
            w.u(id).u(price - 10 + (id - 11) * 2);
        for (uint32_t id = 21; id <= 30; ++id)  // bid and ask volumes
            w.u(id).u(rng() % 500000);
        w.u(59).s(static_cast<int64_t>(rng() % 100000));
        w.u(129).s(static_cast<int64_t>(rng() % 10000));
    }
    return w.frame(64, rng() % 1000);
}

struct Frames {
    std::vector<std::string> frames;
    size_t bytes = 0;
};

// 2,000 pushes of 1 to 8 securities each.
inline const Frames& realtimeMix() {
    static const Frames f = [] {
        Frames out;
        std::mt19937 rng(7);
        for (int i = 0; i < 2000; ++i) {
            out.frames.push_back(pushMessage(rng, 1 + static_cast<int>(rng() % 8)));
            out.bytes += out.frames.back().size();
        }
        return out;
    }();
    return f;
}

// Eight years of daily bars of 600000.SH (type 3, 2,000 rows): dates, the
// four prices, volume and amount.
inline std::string yearsOfDailyBars() {
    std::mt19937 rng(11);
    const int rows = 2000;
    Wire w;
    w.raw("\xBC\x80").u(2).u(33).u(rows);
    w.u(20100104);
    for (int i = 1; i < rows; ++i)
        w.u(1 + (rng() % 7 == 0 ? 2 : 0));
    w.u(1000);
    for (int i = 0; i < rows; ++i)
        w.s(static_cast<int64_t>(rng() % 41) - 20).u(rng() % 60).u(rng() % 30).u(rng() % 20);
    for (int i = 0; i < rows; ++i)
        w.s(static_cast<int64_t>(rng() % 2000000) - 1000000);
    for (int i = 0; i < rows; ++i)
        w.s(static_cast<int64_t>(rng() % 200000000) - 100000000);
    return w.frame(3, 5);
}

}  // namespace bench
