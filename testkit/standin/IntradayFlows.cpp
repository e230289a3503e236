/*
 * Invents order-flow figures from price bars: each bar's volume is split over four order sizes,
 * and each size leans to buying or selling by whether the price rose or fell. The minute path
 * carries one running record through the day and stores a copy per minute, while the day path
 * works out each bar by itself. Every bar seeds its own generator from its date (and time) and the
 * security's code, so the sequence of draws inside a bar is part of the result. The column and
 * field functions draw nothing; they only pick stored figures out by kind or id.
 */
#include "testkit/standin/IntradayFlows.h"

#include "testkit/standin/Universe.h"

#include <algorithm>
#include <cmath>

namespace testkit::standin {

namespace q = testkit::quote;

namespace {

// The part of the volume each order size trades, extra-large to small, and
// its part of the trade count.
constexpr double kVolumeShare[4] = {0.12, 0.23, 0.35, 0.30};
// Like the volume parts, these add up to 1, so the four sizes together make up the whole.
constexpr double kCountShare[4] = {0.01, 0.05, 0.24, 0.70};
// Lots a trade takes on average.
constexpr int64_t kLotsPerTrade = 15;

int flowWay(int64_t close, int64_t before) { return close > before ? 1 : close < before ? -1 : 0; }

// How far an order size leans to buying (-1 selling .. 1 buying): the large
// orders with the price, the small ones against it, each with some noise.
double flowLean(int size, int way, Rng& r) {
    // With unit() between 0 and 1 the noise is at most 0.3 either way: on a rising price
    // extra-large orders lean 0.15 to 0.75, small ones -0.6 to 0.
    static constexpr double kWithPrice[4] = {0.45, 0.35, 0.1, -0.3};
    return std::clamp(kWithPrice[size] * way + 0.6 * (r.unit() - 0.5), -0.95, 0.95);
}

// A whole count whose mean is `expected`.
int64_t flowCount(double expected, Rng& r) {
    // 2.3 gives 2, or 3 in about three draws of ten. Plain rounding would turn a mean such as 0.01
    // into zero every minute, and the extra-large counts would hardly grow.
    const double whole = std::floor(expected);
    return static_cast<int64_t>(whole) + (r.unit() < expected - whole ? 1 : 0);
}

// Yuan per share: the bar's average price, or its close (hundredths) when nothing traded, which
// avoids dividing by zero.
double flowPrice(const q::Bar& b) {
    return b.volume > 0 ? double(b.amount) / double(b.volume) : double(b.close) / 100.0;
}

q::HistoryColumn flowColumn(uint32_t id, uint32_t unit, std::vector<int64_t> values) {
    return {id, 0, unit, std::move(values)};
}

// One value per row in row order, so the columns of a table stay aligned.
template <class Row, class Field>
std::vector<int64_t> flowValues(const std::vector<Row>& rows, Field field) {
    std::vector<int64_t> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.push_back(field(r));
    return out;
}

}  // namespace

// The bars must run in time order from the day's first minute, since totals, price direction and
// volume ratio all build on the minutes before.
std::vector<FlowMinute> intradayFlows(const FlowInput& in, const std::vector<q::Bar>& minutes) {
    std::vector<FlowMinute> out;
    out.reserve(minutes.size());
    // Contest, counts and main flow add up in this record; the waiting volumes, ratio and minute
    // are overwritten each time round.
    FlowMinute run;
    int64_t before = in.prevClose, traded = 0;
    const int64_t lot = std::max<int64_t>(1, in.lotSize);
    for (size_t i = 0; i < minutes.size(); ++i) {
        const q::Bar& b = minutes[i];
        // Date and time join into one number, 20240105 and 93100 giving 20240105093100. A
        // generator per minute means that a later bar never changes the figures of earlier ones.
        Rng r(mix(static_cast<uint64_t>(b.date) * 1000000u + static_cast<uint64_t>(b.time), in.code));
        const int way = flowWay(b.close, before);
        before = b.close;
        const int64_t lots = b.volume / lot;
        // 40 lots make 2 trades and 7 lots make 1; no whole lot makes none.
        const int64_t trades = lots > 0 ? std::max<int64_t>(1, lots / kLotsPerTrade) : 0;
        int64_t mainLots = 0;
        for (int size = 0; size < 4; ++size) {
            const double l = flowLean(size, way, r);
            const int64_t net = std::llround(double(lots) * kVolumeShare[size] * l);
            run.contest[size] += net;
            if (size < 2)
                mainLots += net;
            // The lean shifts the bought part only half as far as the volume: a lean of 0.6 gives
            // 0.65 bought and 0.35 sold.
            const double count = double(trades) * kCountShare[size], bought = 0.5 + 0.25 * l;
            run.counts[2 * size] += flowCount(count * bought, r);
            run.counts[2 * size + 1] += flowCount(count * (1 - bought), r);
        }
        // Lots back to shares, times yuan per share; only the two largest sizes count.
        run.mainFlow += std::llround(double(mainLots * lot) * flowPrice(b));
        // The book holds about forty usual minutes of trading, leaning to
        // the side the price moves to; a third of it in big orders, which
        // lean further.
        const double waiting = double(in.usualPerMinute / lot) * 40.0 * (0.8 + 0.4 * r.unit());
        const double bidShare = std::clamp(0.5 + 0.12 * way + 0.2 * (r.unit() - 0.5), 0.2, 0.8);
        run.bidTotal = std::llround(waiting * bidShare);
        // Taken as the remainder, so that both sides add up to the rounded whole.
        run.askTotal = std::llround(waiting) - run.bidTotal;
        const double bigBid = std::clamp(0.33 + 0.1 * way + 0.1 * (r.unit() - 0.5), 0.1, 0.6);
        const double bigAsk = std::clamp(0.33 - 0.1 * way + 0.1 * (r.unit() - 0.5), 0.1, 0.6);
        run.bigBid = std::llround(double(run.bidTotal) * bigBid);
        run.bigAsk = std::llround(double(run.askTotal) * bigAsk);
        traded += b.volume;
        // Average volume a minute so far against the usual: 90000 shares in 3 minutes with 20000
        // usual is 1.5, kept as 15000. No usual volume gives 0.
        run.ratio = in.usualPerMinute > 0
                        ? std::llround(double(traded) / double(i + 1) / double(in.usualPerMinute) * 10000)
                        : 0;
        // 93100 becomes 9 * 60 + 31 = 571.
        run.minute = b.time / 10000 * 60 + b.time / 100 % 100;
        out.push_back(run);
    }
    return out;
}

std::vector<FlowDay> dailyFlows(const FlowInput& in, const std::vector<q::Bar>& days) {
    std::vector<FlowDay> out;
    out.reserve(days.size());
    const int64_t lot = std::max<int64_t>(1, in.lotSize);
    // The first day has no earlier close here, so its direction is taken from its own open; later
    // days use the close before.
    int64_t before = days.empty() ? 0 : days.front().open;
    for (const q::Bar& b : days) {
        Rng r(mix(static_cast<uint64_t>(b.date), in.code));
        const int way = flowWay(b.close, before);
        before = b.close;
        FlowDay d;
        d.date = b.date;
        const int64_t lots = b.volume / lot;
        int64_t mainLots = 0;
        for (int size = 0; size < 4; ++size) {
            // The factor 0.3 damps a day's net: 100000 lots with an extra-large lean of 0.5 give
            // 1800, not 6000.
            d.contest[size] = std::llround(double(lots) * kVolumeShare[size] * flowLean(size, way, r) * 0.3);
            if (size < 2)
                mainLots += d.contest[size];
        }
        d.mainFlow = std::llround(double(mainLots * lot) * flowPrice(b));
        out.push_back(d);
    }
    return out;
}

std::optional<std::vector<q::HistoryColumn>> intradayFlowColumns(uint32_t kind, const std::vector<FlowMinute>& m) {
    std::vector<q::HistoryColumn> columns = {
        flowColumn(99, 0, flowValues(m, [](const FlowMinute& f) { return int64_t(f.minute); }))};
    switch (kind) {
        case 15:  // yuan, read in ten thousands at four decimals
            // The yuan go out unscaled, and the 4 decimals do the division: 12345678 reads as
            // 1234.5678 ten thousands.
            columns.push_back(flowColumn(349, 4, flowValues(m, [](const FlowMinute& f) { return f.mainFlow; })));
            break;
        case 17:
            for (int size = 0; size < 4; ++size)
                columns.push_back(
                    flowColumn(359 + size, 0, flowValues(m, [size](const FlowMinute& f) { return f.contest[size]; })));
            break;
        case 19:
            // Ids follow the array: 363 is extra-large bought, 364 extra-large sold, and so on to
            // 370, small sold.
            for (int k = 0; k < 8; ++k)
                columns.push_back(
                    flowColumn(363 + k, 0, flowValues(m, [k](const FlowMinute& f) { return f.counts[k]; })));
            break;
        case 20:
            columns.push_back(flowColumn(340, 0, flowValues(m, [](const FlowMinute& f) { return f.bigBid; })));
            columns.push_back(flowColumn(341, 0, flowValues(m, [](const FlowMinute& f) { return f.bigAsk; })));
            break;
        case 21:
            columns.push_back(flowColumn(188, 4, flowValues(m, [](const FlowMinute& f) { return f.ratio; })));
            break;
        case 27:
            columns.push_back(flowColumn(214, 0, flowValues(m, [](const FlowMinute& f) { return f.bidTotal; })));
            columns.push_back(flowColumn(215, 0, flowValues(m, [](const FlowMinute& f) { return f.askTotal; })));
            break;
        default:
            return std::nullopt;
    }
    return columns;
}

std::optional<std::vector<q::HistoryColumn>> dailyFlowColumns(uint32_t kind, const std::vector<FlowDay>& d) {
    // Built directly because the date column's second member is 2, where flowColumn puts 0.
    std::vector<q::HistoryColumn> columns = {
        {1, 2, 0, flowValues(d, [](const FlowDay& f) { return int64_t(f.date); })}};
    switch (kind) {
        case 16:
            columns.push_back(flowColumn(373, 4, flowValues(d, [](const FlowDay& f) { return f.mainFlow; })));
            break;
        case 18:  // lots at two decimals
            // Whole lots times 100 to match the two decimals: 1800 is sent as 180000.
            for (int size = 0; size < 4; ++size)
                columns.push_back(flowColumn(
                    379 + size, 2, flowValues(d, [size](const FlowDay& f) { return f.contest[size] * 100; })));
            break;
        default:
            return std::nullopt;
    }
    return columns;
}

// Both id ranges map straight onto array positions, so the order of those arrays must stay that of
// the ids.
std::optional<int64_t> flowField(const FlowMinute& f, uint32_t id) {
    if (id >= 359 && id <= 362)
        return f.contest[id - 359];
    if (id >= 363 && id <= 370)
        return f.counts[id - 363];
    switch (id) {
        case 349:
            return f.mainFlow;
        case 340:
            return f.bigBid;
        case 341:
            return f.bigAsk;
        case 214:
            return f.bidTotal;
        case 215:
            return f.askTotal;
        default:
            return std::nullopt;
    }
}

}  // namespace testkit::standin
