// What the intraday indicator panes and the fund-flow K-line panes read:
// the day's money flow, fund contest, trade counts by order size, bid and
// ask totals, volume ratio and buy/sell force, drawn from a security's
// minutes (deterministic from its code) so that they follow its price.
#pragma once

#include "testkit/QuoteWire.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testkit::standin {

// One minute's running figures; volumes in lots, amounts in yuan.
struct FlowMinute {
    int32_t minute = 0;                  // minutes since midnight (field 99)
    int64_t mainFlow = 0;                // 349: net inflow of the extra-large and large orders so far
    int64_t contest[4] = {};             // 359-362: net volume so far of extra-large, large, medium and small orders
    int64_t counts[8] = {};              // 363-370: trades so far, bought and sold, extra-large to small
    int64_t bigBid = 0, bigAsk = 0;      // 340, 341: the big orders' volume waiting on each side
    int64_t ratio = 0;                   // 188: the volume ratio at four decimals
    int64_t bidTotal = 0, askTotal = 0;  // 214, 215: the whole volume waiting on each side
};

// One day's net figures for the K-line panes.
struct FlowDay {
    int32_t date = 0;
    int64_t mainFlow = 0;     // 373: yuan
    int64_t contest[4] = {};  // 379-382: lots
};

struct FlowInput {
    std::string code;
    int64_t prevClose = 0;  // hundredths
    int64_t lotSize = 100;
    int64_t usualPerMinute = 0;  // shares a usual day trades a minute
};

// The figures of each of the day's minutes (bars labelled hhmmss, prices in
// hundredths, volumes in shares, amounts in yuan).
std::vector<FlowMinute> intradayFlows(const FlowInput& in, const std::vector<quote::Bar>& minutes);
// The figures of each day bar.
std::vector<FlowDay> dailyFlows(const FlowInput& in, const std::vector<quote::Bar>& days);

// The history table of kind 15, 17, 19, 20, 21 or 27 over those minutes;
// nothing for another kind.
std::optional<std::vector<quote::HistoryColumn>> intradayFlowColumns(uint32_t kind,
                                                                     const std::vector<FlowMinute>& minutes);
// The history table of kind 16 or 18 over those days; nothing for another kind.
std::optional<std::vector<quote::HistoryColumn>> dailyFlowColumns(uint32_t kind, const std::vector<FlowDay>& days);
// A field of the latest minute as a quote or push carries it (349, 359-370,
// 340, 341, 214, 215); nothing for another id.
std::optional<int64_t> flowField(const FlowMinute& latest, uint32_t id);

}  // namespace testkit::standin
