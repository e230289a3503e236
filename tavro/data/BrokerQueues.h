#pragma once

#include <cstdint>
#include <vector>

// The Hong Kong broker queues of a data item, from the broker lists a
// quote carries (field 57 the ask side, 58 the bid side).
namespace tavro {

// History kind of the stored broker lists; their period names the side.
constexpr int32_t kBrokerKind = 4;
constexpr int32_t kBrokerAskPeriod = 1;  // field 57
constexpr int32_t kBrokerBidPeriod = 0;  // field 58

// The levels of one broker list, values in their order: 0 is skipped, a
// value from 1 to 98 is a level number (a higher one opens that level and
// the ones before it), any other value a broker number at the current
// level. The queue starts with level 0.
std::vector<std::vector<double>> BrokerLevels(const std::vector<double>& values);

// Whether the row is a broker-queue row: 290 bid level prices, 293 ask
// level prices, 294 and 295 the brokers at a bid or ask level.
inline bool IsBrokerRow(int32_t seriesId) { return seriesId >= 290 && seriesId <= 295; }

}  // namespace tavro
