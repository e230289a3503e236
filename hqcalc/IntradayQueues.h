#pragma once

#include "hqcalc/uZrHQDataType.h"
#include "hqcalc/uZrTavroTypes.h"

#include <cstdint>
#include <string>

// The queues of a security's intraday data: Hong Kong broker queues by level
// and the level-2 order queues by price, with the counts read from them.
namespace hqcalc {

// Broker queue levels: one array of broker numbers per level; a queue starts
// with one empty level.
struct TBrokerQueues {
    TArrayArrayDouble Ask{TDoubleDynArray{}};
    TArrayArrayDouble Bid{TDoubleDynArray{}};
};
// Level numbers a broker package may carry (above 0, below this).
inline constexpr double kBrokerLevelLimit = 99;

// Takes the broker answers (history type 4) of the code: series 57 feeds the
// ask queue, 58 the bid queue. Each side a package carries is rebuilt: 0 is
// skipped, a level number above the current level grows the queue to it,
// any other value is a broker number of the current level.
void DecodeBrokerQueues(const TZrTavroData& AData, const std::string& ACode, TBrokerQueues& AQueues);

// Applies a level-2 order queue package (full image or update) to the side
// it names; a package whose level count disagrees with its levels, or whose
// order counts disagree with their orders, changes nothing. Prices of stock
// type "A" are rounded to two decimals.
void ApplyL2OrderQueue(const TL2OrderQueue& AQueue, bool AStockA, TZrConsignPrice& ABid, TZrConsignPrice& AAsk);

// The level of a price (the last of equal price wins); nullptr when none.
const TZrConsignPriceItem* FindConsignLevel(const TZrConsignPrice& AList, double APrice);
std::int32_t ConsignTotalCount(const TZrConsignPrice& AList, double APrice);
std::int32_t ConsignCountLength(const TZrConsignPrice& AList, double APrice);
// Row ARow of the level of the price and the level's time (hhmmss as a time
// of day); a zero row when there is none.
TZrConsignCountItem ConsignCountData(const TZrConsignPrice& AList, double APrice, std::int32_t ARow, double& ATime);

}  // namespace hqcalc
