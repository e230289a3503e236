/*
 * Turns share days, minute bars and signals into numbered history columns and single quote fields.
 * breadthOf reduces one day's shares to counts and ratios, and breadthColumns and breadthField
 * then scale those figures alike for a table and for a quote. basisOf joins two bar series by time
 * before basisColumns lays them out. No state is kept between calls.
 */
#include "testkit/standin/MarketStatistics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace testkit::standin {

namespace q = testkit::quote;

namespace {

// A ratio at the wire's four decimals.
int64_t ratioOnWire(double r) { return std::llround(r * 10000); }

// Columns built from the same rows share length and order, so index i is one row across a whole
// table.
template <class Row, class Field>
q::HistoryColumn statColumn(uint32_t id, uint32_t coding, uint32_t unit, const std::vector<Row>& rows, Field field) {
    q::HistoryColumn c{id, coding, unit, {}};
    c.values.reserve(rows.size());
    for (const Row& r : rows)
        c.values.push_back(field(r));
    return c;
}

}  // namespace

std::vector<Security> statisticsSecurities() {
    Security breadth;
    breadth.code = kBreadthCode;
    breadth.name = "市场统计";
    breadth.english = "A-Share Breadth";
    breadth.index = true;
    breadth.basePrice = 100000;
    breadth.kind = Kind::Index;
    // Copied once the index flag and kind are set, so the basis carries both.
    Security basis = breadth;
    basis.code = kBasisCode;
    basis.name = "IF基差";
    basis.english = "CSI 300 Futures Basis";
    basis.basePrice = 2000;
    return {breadth, basis};
}

Breadth breadthOf(int32_t date, const std::vector<ShareDay>& shares) {
    Breadth b;
    b.date = date;
    // Keeps the division by the share count from meeting zero; an empty day has its date and
    // zeros.
    if (shares.empty())
        return b;
    std::vector<double> changes;
    changes.reserve(shares.size());
    int64_t up = 0;
    for (const ShareDay& s : shares) {
        changes.push_back(s.change);
        // An unchanged share is no riser but still counts in the divisor: one riser among four
        // shares gives 0.25.
        up += s.change > 0;
        // A close within a tenth of a per cent of the limit sits at it (the
        // price step rounds the limit price).
        b.limitUp += s.change >= s.limit - 0.001;
        // With a limit of 0.1, a change of -0.0995 counts and -0.098 does not.
        b.limitDown += s.change <= -s.limit + 0.001;
    }
    b.upRatio = double(up) / double(shares.size());
    constexpr size_t kRank = 28;
    if (changes.size() >= kRank) {
        // Puts the 28th largest change at index 27, equal changes taking a rank each. The second
        // call may reorder the same vector because only the values matter by then.
        std::nth_element(changes.begin(), changes.begin() + (kRank - 1), changes.end(), std::greater<>());
        b.up28 = changes[kRank - 1];
        std::nth_element(changes.begin(), changes.begin() + (kRank - 1), changes.end());
        b.down28 = changes[kRank - 1];
    }
    return b;
}

std::vector<q::HistoryColumn> breadthColumns(const std::vector<Breadth>& days) {
    return {statColumn(1, 2, 0, days, [](const Breadth& b) { return int64_t(b.date); }),
            statColumn(482, 0, 4, days, [](const Breadth& b) { return ratioOnWire(b.upRatio); }),
            statColumn(483, 0, 0, days, [](const Breadth& b) { return b.limitUp; }),
            statColumn(484, 0, 0, days, [](const Breadth& b) { return b.limitDown; }),
            statColumn(485, 0, 4, days, [](const Breadth& b) { return ratioOnWire(b.up28); }),
            statColumn(486, 0, 4, days, [](const Breadth& b) { return ratioOnWire(b.down28); })};
}

// Leaves value untouched for an unknown id. Ids and scaling have to stay in step with
// breadthColumns.
bool breadthField(const Breadth& b, uint32_t id, int64_t& value) {
    switch (id) {
        case 482:
            value = ratioOnWire(b.upRatio);
            return true;
        case 483:
            value = b.limitUp;
            return true;
        case 484:
            value = b.limitDown;
            return true;
        case 485:
            value = ratioOnWire(b.up28);
            return true;
        case 486:
            value = ratioOnWire(b.down28);
            return true;
        default:
            return false;
    }
}

std::vector<BasisMinute> basisOf(const std::vector<q::Bar>& future, const std::vector<q::Bar>& index) {
    // When the index has two bars at one time, the later one's close wins.
    std::map<int32_t, int64_t> closes;
    for (const q::Bar& b : index)
        closes[b.time] = b.close;
    std::vector<BasisMinute> out;
    // Follows the future's order; a minute without an index bar drops out. Closes of 352040 and
    // 351800 give 240, which is 2.40 points.
    for (const q::Bar& b : future)
        if (auto it = closes.find(b.time); it != closes.end())
            out.push_back({b.time, b.close - it->second});
    return out;
}

std::vector<q::HistoryColumn> basisColumns(int32_t date, const std::vector<BasisMinute>& minutes) {
    return {statColumn(1, 2, 0, minutes, [date](const BasisMinute&) { return int64_t(date); }),
            statColumn(2, 0, 0, minutes, [](const BasisMinute& m) { return int64_t(m.time); }),
            statColumn(473, 0, 2, minutes, [](const BasisMinute& m) { return m.basis; })};
}

std::vector<q::HistoryColumn> basisSignalColumns(const std::vector<BasisSignal>& signals) {
    std::vector<q::Signal> plain;
    for (const BasisSignal& s : signals)
        plain.push_back(s.signal);
    // plain keeps the order of signals, so the columns appended below line up with these.
    std::vector<q::HistoryColumn> out = q::signalColumns(plain);
    out.push_back(statColumn(453, 0, 2, signals, [](const BasisSignal& s) { return s.signal.price; }));
    out.push_back(statColumn(454, 0, 2, signals, [](const BasisSignal& s) { return s.indexClose; }));
    out.push_back(statColumn(488, 0, 0, signals, [](const BasisSignal& s) { return int64_t(s.signal.date); }));
    out.push_back(statColumn(489, 0, 0, signals, [](const BasisSignal& s) { return int64_t(s.signal.time); }));
    out.push_back(statColumn(490, 0, 0, signals, [](const BasisSignal& s) { return int64_t(s.signal.kind); }));
    return out;
}

}  // namespace testkit::standin
