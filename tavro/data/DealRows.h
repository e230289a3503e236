#pragma once

#include "hqcalc/uZrHQDataType.h"

#include <cstdint>
#include <string>
#include <vector>

// The trade rows of a data item: the stored trades of a code turned into
// the deal list the intraday computation of hqcalc serves its rows from.
namespace tavro {

class CStoreSeries;

// History kind of the stored trade series (a tick table answer).
constexpr int32_t kTradeKind = 3;

// The trades of a stored trade series in row order: time HHMMSS (field 2),
// price (3), volume (10, or 8 where the series has no 10), amount (59), side
// flag (56), deal count (92) and position change (78); absent fields read 0.
hqcalc::TDealData DealsOfSeries(const CStoreSeries& series);

// The row whose preparation fills a trade row: 214 for the latest trades
// (214-218, 220, 265, and 219 their count), 222 for the day's ticks
// (222-226, 228, 266, and 227 their count); 0 for any other row.
int32_t DealRowHead(int32_t seriesId);

// Whether the id only names a count (219, 227): it has no row of its own.
inline bool IsDealCountRow(int32_t seriesId) { return seriesId == 219 || seriesId == 227; }

// One column of a stored series as a line of a history answer.
inline hqcalc::TTavroLine TavroLineOf(uint16_t id, const std::vector<double>& values) {
    hqcalc::TTavroLine line;
    line.FItemID = id;
    for (double v : values)
        line.FValueArray.emplace_back(v);
    return line;
}

// History kinds of the stored level-2 trades (per order book) and orders.
constexpr int32_t kOrderTradeKind = 10;
constexpr int32_t kOrderKind = 13;

// The level-2 trades (`deals`) or orders of a stored series of the code,
// merged by sequence number with their per-minute row numbers and, for
// trades, their price moves, as the intraday computation keeps them.
// Every series given (an answer and the pushed tables, say) adds to the list.
hqcalc::TDealData Level2OfSeries(const std::vector<CStoreSeries>& series, const std::string& code, bool deals);

// The per-order trade summary rows 229-233 of the trades: time, row number,
// price, price move, volume; false when there are none.
bool Level2SummaryRow(const hqcalc::TDealData& deals, int32_t seriesId, std::vector<double>& row);

// A window row of the per-order trades (235 time, 236 row number, 237 price,
// 238 price move, 239 volume) or of the orders (260 time, 261 price, 262
// kind, 263 volume, 264 row number): one entry per record first..last (by
// position, clipped to the list); false when the window holds none.
bool Level2WindowRow(const hqcalc::TDealData& list, int32_t seriesId, int32_t first, int32_t last,
                     std::vector<double>& row);

// The trade signals of a futures contract: 151 price, 153 date, 154 time,
// 155 kind of signal (152 names no field).
inline bool IsSignalRow(int32_t seriesId) { return seriesId >= 151 && seriesId <= 155; }
// The intraday indicator rows: trade counts 241-249, fund flow 250-251, fund
// contest 252-255, bid/ask willingness 256-257, volume ratio 258 and the bid
// and ask totals 269-271.
inline bool IsIndicatorRow(int32_t seriesId) {
    return (seriesId >= 241 && seriesId <= 258) || (seriesId >= 269 && seriesId <= 271);
}

// The window row a row belongs to (235 or 260), the summary (229); 0 otherwise.
int32_t Level2RowHead(int32_t seriesId);

}  // namespace tavro
