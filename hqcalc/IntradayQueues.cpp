/*
 * Turns broker answers into arrays of broker numbers per level, and level-2 packages into order
 * rows per price, then answers lookups on those rows. A full image replaces one side; an update
 * edits what earlier packages left there. Change flags set by one update stay visible until the
 * next update of that side, which first removes the rows flagged as gone and renumbers the rest.
 * The lookups therefore still count flagged rows. They share one search by price, and the lists
 * belong to the caller.
 */
#include "hqcalc/IntradayQueues.h"

#include "hqcalc/PackageValues.h"

#include <algorithm>
#include <cmath>

namespace hqcalc {

namespace {

bool SameCodeIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // Only the letters a to z are folded.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
               return up(x) == up(y);
           });
}

// Index 0 holds brokers that come before any level number. The values 1, 2301, 0, 3, 6699 give an
// empty level 0, 2301 in level 1, an empty level 2 and 6699 in level 3.
void FillBrokerSide(const TTavroLine& ALine, TArrayArrayDouble& AQueue) {
    AQueue.assign(1, TDoubleDynArray{});
    std::size_t current = 0;
    for (const TZrItemValue& item : ALine.FValueArray) {
        const double v = ItemNumber(item);
        if (v == 0)
            continue;
        if (v > 0 && v < kBrokerLevelLimit && v == std::floor(v)) {
            const auto level = static_cast<std::size_t>(v);
            // A level number that does not exceed the current one is dropped: it neither moves
            // back nor counts as a broker.
            if (level > current) {
                AQueue.resize(level + 1);
                current = level;
            }
        } else {
            AQueue[current].push_back(v);
        }
    }
}

double RoundCents(double v) { return std::round(v * 100) / 100; }

// Drops the removed and emptied rows of a level and numbers the rest anew,
// all unchanged.
void Compact(TZrConsignPriceItem& ALevel) {
    // Row numbers must be contiguous from 1 afterwards, since the entry numbers of an update are
    // used as positions in this list.
    TZrConsignCount kept;
    for (const TZrConsignCountItem& r : ALevel.ConsignList)
        if (r.Count > 0 && r.ChangeFlag != 2 && r.ChangeFlag != -1)
            kept.push_back(r);
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept[i] = {static_cast<std::int32_t>(i) + 1, kept[i].Count, 0, 0};
    ALevel.ConsignList = std::move(kept);
}

}  // namespace

void DecodeBrokerQueues(const TZrTavroData& AData, const std::string& ACode, TBrokerQueues& AQueues) {
    for (const TTavroHisData& his : AData.FHisData) {
        if (his.FHisType != 4 || !SameCodeIgnoringCase(his.FZelmCode, ACode))
            continue;
        // A side without its series keeps its earlier queue; with several matching answers the
        // last one stands.
        if (const TTavroLine* ask = FindLine(his, 57))
            FillBrokerSide(*ask, AQueues.Ask);
        if (const TTavroLine* bid = FindLine(his, 58))
            FillBrokerSide(*bid, AQueues.Bid);
    }
}

void ApplyL2OrderQueue(const TL2OrderQueue& q, bool AStockA, TZrConsignPrice& ABid, TZrConsignPrice& AAsk) {
    if (q.FNoPriceLevel <= 0 || static_cast<std::size_t>(q.FNoPriceLevel) != q.FPriceLevel.size())
        return;
    // All levels are checked before the side is touched, so a rejected package leaves no
    // half-applied state. An order count of 0 is accepted whatever the orders hold.
    for (const TL2OrderQueuePriceLevel& l : q.FPriceLevel)
        if (l.FNoOrders < 0 || (l.FNoOrders > 0 && static_cast<std::size_t>(l.FNoOrders) != l.FOrders.size()))
            return;
    TZrConsignPrice& side = q.FSide == 1 ? ABid : AAsk;
    const double time = q.FDateTimeStamp;
    const auto priceOf = [&](const TL2OrderQueuePriceLevel& l) {
        const double p = ItemNumber(l.FPrice);
        return AStockA ? RoundCents(p) : p;
    };
    if (q.FImageStatus == 1) {
        side.clear();
        for (const TL2OrderQueuePriceLevel& l : q.FPriceLevel) {
            TZrConsignPriceItem level;
            level.price = priceOf(l);
            level.DateTime = time;
            level.NumOfOrders = l.FNumofOrders;
            for (std::size_t i = 0; i < l.FOrders.size(); ++i)
                level.ConsignList.push_back({static_cast<std::int32_t>(i) + 1, l.FOrders[i].FOrderQty, 0, 0});
            side.push_back(std::move(level));
        }
        return;
    }
    if (q.FImageStatus != 2)
        return;
    // Covers the whole side, not just the levels in this package, so flags of the previous update
    // do not linger. It must precede the edits, which address rows by their new numbers.
    for (TZrConsignPriceItem& level : side)
        Compact(level);
    for (const TL2OrderQueuePriceLevel& l : q.FPriceLevel) {
        const double price = priceOf(l);
        auto it =
            std::find_if(side.begin(), side.end(), [&](const auto& s) { return std::fabs(s.price - price) < 1e-9; });
        if (it == side.end()) {
            side.push_back({price, 0, 0, {}});
            // push_back may move the levels, so the iterator is taken again.
            it = side.end() - 1;
        }
        TZrConsignPriceItem& level = *it;
        const auto newRow = [&](std::int32_t qty) {
            level.ConsignList.push_back({static_cast<std::int32_t>(level.ConsignList.size()) + 1, qty, 1, 0});
        };
        switch (l.FPriceLevelOperator) {
            case 0:
            case 1:
                // Orders are appended behind the rows already held; NumOfOrders is the package's
                // own figure and need not equal the row count.
                level.DateTime = time;
                level.NumOfOrders = l.FNumofOrders;
                for (const TL2OrderQueueItem& o : l.FOrders)
                    newRow(o.FOrderQty);
                break;
            case 2: {
                level.DateTime = time;
                level.NumOfOrders = l.FNumofOrders;
                for (std::size_t pos = 0; pos < l.FOrders.size(); ++pos) {
                    const TL2OrderQueueItem& o = l.FOrders[pos];
                    if (o.FPriceLevelOperator == 1) {
                        newRow(o.FOrderQty);
                        continue;
                    }
                    // Entry numbers come from the server: one outside the level is ignored.
                    const std::int32_t entry = o.FOrderQueueOperatorEntryID;
                    if (entry < 1 || static_cast<std::size_t>(entry) > level.ConsignList.size())
                        continue;
                    TZrConsignCountItem& row = level.ConsignList[static_cast<std::size_t>(entry) - 1];
                    // The flag compares the item's place in the package with its entry: the first
                    // item naming entry 3 gives -1, the first naming entry 1 gives 2. Flagged rows
                    // stay in place, so later entry numbers still point at the same rows.
                    const std::int32_t removedFlag = static_cast<std::int32_t>(pos) + 1 < entry ? -1 : 2;
                    if (o.FPriceLevelOperator == 2) {
                        // The order carries the quantity that is left. A row of 500 with 200 left
                        // gets Volume 300 and Count 200; with 500 or more the difference is below
                        // 1 and the row is flagged as removed. The 64-bit subtraction cannot
                        // overflow.
                        if (static_cast<std::int64_t>(row.Count) - o.FOrderQty < 1) {
                            row.ChangeFlag = removedFlag;
                        } else {
                            row.Volume = row.Count - o.FOrderQty;
                            row.Count = o.FOrderQty;
                            row.ChangeFlag = 3;
                        }
                    } else if (o.FPriceLevelOperator == 3) {
                        row.ChangeFlag = removedFlag;
                    }
                }
                TZrConsignCount kept;
                for (const TZrConsignCountItem& r : level.ConsignList)
                    if (r.Count > 0)
                        kept.push_back(r);
                std::size_t lastPartly = 0;
                for (std::size_t i = 0; i < kept.size(); ++i) {
                    kept[i].RowID = static_cast<std::int32_t>(i) + 1;
                    if (kept[i].ChangeFlag == 3)
                        lastPartly = i + 1;
                }
                // Rows ahead of the last partly reduced one are marked as removed, so the next
                // update drops them. Flags 0, -1, 3, 0 become 2, 2, 3, 0; without a 3 nothing
                // changes.
                for (std::size_t i = 0; i + 1 < lastPartly; ++i)
                    if (kept[i].ChangeFlag != 3)
                        kept[i].ChangeFlag = 2;
                level.ConsignList = std::move(kept);
                break;
            }
            case 3:
                // The level itself stays in the side, empty, and a later package for the price
                // reuses it.
                level.DateTime = time;
                level.NumOfOrders = 0;
                level.ConsignList.clear();
                break;
            default:
                break;
        }
    }
}

// The pointer leads into AList and is valid only until that list changes.
const TZrConsignPriceItem* FindConsignLevel(const TZrConsignPrice& AList, double APrice) {
    const TZrConsignPriceItem* found = nullptr;
    for (const TZrConsignPriceItem& l : AList)
        if (std::fabs(l.price - APrice) < 1e-6)  // prices carry at most a few decimals
            found = &l;
    return found;
}

std::int32_t ConsignTotalCount(const TZrConsignPrice& AList, double APrice) {
    const TZrConsignPriceItem* l = FindConsignLevel(AList, APrice);
    return l ? RoundToInt(l->NumOfOrders) : 0;
}

// Counts the rows held, including flagged ones, whereas ConsignTotalCount gives the number the
// package reported.
std::int32_t ConsignCountLength(const TZrConsignPrice& AList, double APrice) {
    const TZrConsignPriceItem* l = FindConsignLevel(AList, APrice);
    return l ? static_cast<std::int32_t>(l->ConsignList.size()) : 0;
}

TZrConsignCountItem ConsignCountData(const TZrConsignPrice& AList, double APrice, std::int32_t ARow, double& ATime) {
    const TZrConsignPriceItem* l = FindConsignLevel(AList, APrice);
    // ARow counts from 0, unlike RowID. On this path ATime is left as the caller had it.
    if (!l || ARow < 0 || static_cast<std::size_t>(ARow) >= l->ConsignList.size())
        return {};
    const std::int32_t t = RoundToInt(l->DateTime);
    // 93015 splits into 9, 30 and 15, which is 34215 seconds or about 0.396 of a day.
    ATime = ((t / 10000) * 3600 + (t / 100 % 100) * 60 + t % 100) / 86400.0;
    return l->ConsignList[static_cast<std::size_t>(ARow)];
}

}  // namespace hqcalc
