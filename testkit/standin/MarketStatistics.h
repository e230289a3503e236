#pragma once

#include "testkit/QuoteWire.h"
#include "testkit/standin/Universe.h"

#include <cstdint>
#include <vector>

// The statistics of the stand-in market that the charts read as securities
// of their own: the A-share breadth of each day (881001.ZL) and the basis of
// the CSI 300 futures' main contract against its index (IFJC1.ZL). Pure
// steps over the market's figures; the market collects them.
namespace testkit::standin {

inline constexpr const char* kBreadthCode = "881001.ZL";
inline constexpr const char* kBasisCode = "IFJC1.ZL";
// The contract and the index the basis is taken of.
inline constexpr const char* kBasisFuture = "IF00.CFE";
inline constexpr const char* kBasisIndex = "000300.SH";

// The two statistics as securities of the code file, at a price level of
// their own (the breadth an index of the market, the basis in points).
std::vector<Security> statisticsSecurities();

// One share's day: its change against the day before and its daily limit,
// both ratios (0.1 for ten per cent).
struct ShareDay {
    double change = 0;
    double limit = 0.1;
};

// A day's breadth of the shares: the ratio of those that rose, how many
// closed at either limit, and the 28th largest rise and fall (ratios, the
// fall negative; 0 with fewer shares).
struct Breadth {
    int32_t date = 0;
    double upRatio = 0;
    int64_t limitUp = 0, limitDown = 0;
    double up28 = 0, down28 = 0;
};
Breadth breadthOf(int32_t date, const std::vector<ShareDay>& shares);

// The breadth table (history kind 32): date, 482 the up ratio, 483 and 484
// the limit counts, 485 and 486 the 28th rise and fall; ratios at four
// decimals.
std::vector<quote::HistoryColumn> breadthColumns(const std::vector<Breadth>& days);
// The breadth fields of a quote or push, as the wire carries them (ratios
// at four decimals): 482 to 486; nothing for another id.
bool breadthField(const Breadth& b, uint32_t id, int64_t& value);

// One minute's basis: the contract's price less the index's, hundredths.
struct BasisMinute {
    int32_t time = 0;  // HHMMSS
    int64_t basis = 0;
};
// The day's basis minute by minute: the minutes both have, by time.
std::vector<BasisMinute> basisOf(const std::vector<quote::Bar>& future, const std::vector<quote::Bar>& index);
// The basis table (history kind 34): date, time and 473 the basis in points.
std::vector<quote::HistoryColumn> basisColumns(int32_t date, const std::vector<BasisMinute>& minutes);

// The basis' trading signals (history kind 33): the contract's signals as
// the futures pages read them (date, time, price, kind 155) and as the
// K-line reads them: 453 the contract's price, 454 the index's close that
// day, 488 to 490 the signal's date, time and kind.
struct BasisSignal {
    quote::Signal signal;
    int64_t indexClose = 0;  // hundredths
};
std::vector<quote::HistoryColumn> basisSignalColumns(const std::vector<BasisSignal>& signals);

}  // namespace testkit::standin
