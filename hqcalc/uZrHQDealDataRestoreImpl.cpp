/*
 * Collects the deal-restore records of one security from history answers and hands out index
 * ranges of them. SetData turns the parallel series of an answer into records and passes them to
 * Merge, which files them by trade index and grows the nominal list length. PrepareReturnData
 * copies a range into FReturnList, and GetRestoreData reads from that copy, so it has to run first
 * and again after new data. Changing the security code empties both lists.
 */
#include "hqcalc/uZrHQDealDataRestoreImpl.h"

#include "hqcalc/PackageValues.h"

#include <algorithm>
#include <cctype>

namespace hqcalc {

namespace {

// Shifts ASCII letters only, whatever the locale: 'a' (97) becomes 'A' (65), and bytes outside a
// to z pass through unchanged.
std::string DealDataRestoreImplUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

// The field of a restore entry behind a series id; nullptr when none.
std::int32_t* FieldOf(TZrHQRestoreDataItem& e, std::int32_t id) {
    switch (id) {
        case 342:
            return &e.TradeIndex;
        case 332:
            return &e.TradePrice;
        case 333:
            return &e.TradeQty;
        case 334:
            return &e.TradeSide;
        case 335:
            return &e.BidIndexRef;
        case 336:
            return &e.BidVol;
        case 337:
            return &e.OfferIndexRef;
        case 338:
            return &e.OfferVol;
        case 339:
            return &e.BuyTradeFlag;
        case 348:
            return &e.SellTradeFlag;
        default:
            return nullptr;
    }
}

}  // namespace

// Codes that differ only in letter case count as the same security, so the data received so far
// survives such a call. The trade date is left as it is.
void TZrHQDealDataRestoreImpl::SetSecurityID(const std::string& ACode) {
    if (DealDataRestoreImplUpper(ACode) == DealDataRestoreImplUpper(FSecurityID))
        return;
    FSecurityID = DealDataRestoreImplUpper(ACode);
    FRevertList.clear();
    FListLength = 0;
    FReturnList.clear();
    FEndIndex = -1;
}

// AIndex is a position in the prepared range, not a trade index: after PrepareReturnData(100,
// 104), position 1 is trade 101.
bool TZrHQDealDataRestoreImpl::GetRestoreData(std::int32_t AIndex, TZrHQRestoreDataItem& AItem) const {
    if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= FReturnList.size())
        return false;
    AItem = FReturnList[static_cast<std::size_t>(AIndex)];
    return true;
}

void TZrHQDealDataRestoreImpl::SetData(const TZrTavroData& AData) {
    for (const TTavroHisData& his : AData.FHisData) {
        // The trade-index series sizes the batch; series that come before it
        // or run longer are read only as far as it goes.
        const TTavroLine* index = FindLine(his, 342);
        if (!index)
            continue;
        TZrHQRestoreDataItemArray batch(index->FValueArray.size());
        for (const TTavroLine& line : his.FLineSet) {
            // The throwaway entry only serves to ask FieldOf whether the series id is known;
            // unknown series are skipped before their values are looked at.
            TZrHQRestoreDataItem probe;
            if (!FieldOf(probe, line.FItemID))
                continue;
            // Leaves the whole call, not just this answer: the batch in hand is not merged, while
            // answers merged earlier in the loop stay.
            if (line.FValueArray.empty())
                return;
            // A series shorter than the batch leaves the field at its initial value in the
            // remaining entries.
            const std::size_t n = std::min(line.FValueArray.size(), batch.size());
            for (std::size_t k = 0; k < n; ++k)
                *FieldOf(batch[k], line.FItemID) = RoundToInt(ItemNumber(line.FValueArray[k]));
        }
        // A negative or absurd trade index would index outside the list or
        // size it by the server's choice: such entries are dropped.
        std::erase_if(batch, [](const auto& e) { return e.TradeIndex < 0 || e.TradeIndex > kMaxTradeIndex; });
        // Also guards the min_element call below, whose result is dereferenced and needs at least
        // one entry.
        if (batch.empty())
            continue;
        // Has to come before Merge, which fills the list: the first index is the smallest one in
        // the first batch kept for this security.
        if (FRevertList.empty())
            m_nFirstIndex = std::min_element(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
                                return a.TradeIndex < b.TradeIndex;
                            })->TradeIndex;
        Merge(batch);
    }
}

void TZrHQDealDataRestoreImpl::Merge(const TZrHQRestoreDataItemArray& ABatch) {
    std::int32_t top = FEndIndex;
    for (const auto& e : ABatch)
        top = std::max(top, e.TradeIndex);
    FEndIndex = std::max(FEndIndex, top);
    // Computed in 64 bits, as is the length: for the highest accepted index, 1 << 30, doubling
    // ends at 1 << 31, which no longer fits an int32. With a highest index of 5, need is 6 and the
    // length goes 1, 2, 4, 8.
    const std::int64_t need = static_cast<std::int64_t>(top) + 1;
    if (FListLength < need) {
        std::int64_t length = FListLength == 0 ? 1 : FListLength;
        while (length < need)
            length *= 2;
        FListLength = length;
    }
    // A trade index received again replaces the earlier record, both within a batch and across
    // batches.
    for (const auto& e : ABatch)
        FRevertList[e.TradeIndex] = e;
}

// Uses find because operator[] would insert an empty record for each index asked about.
TZrHQRestoreDataItem TZrHQDealDataRestoreImpl::Entry(std::int32_t AIndex) const {
    const auto it = FRevertList.find(AIndex);
    return it == FRevertList.end() ? TZrHQRestoreDataItem{} : it->second;
}

void TZrHQDealDataRestoreImpl::PrepareReturnData(std::int32_t AStart, std::int32_t AEnd) {
    FReturnList.clear();
    if ((AStart == 0 && AEnd == 0) || AEnd < AStart)
        return;
    // Widened before subtracting, since the distance between two int32 bounds can overflow an
    // int32.
    const std::int64_t count = static_cast<std::int64_t>(AEnd) - AStart + 1;
    // A widget's range beyond what any day holds is not copied out whole.
    const std::int64_t cap = FListLength + (std::int64_t{1} << 20);
    // Each slot starts out empty, so trades not received show up as empty records instead of
    // shifting the later ones. For 100 to 104 with only 101 and 103 received, five records result,
    // with slots 1 and 3 filled.
    FReturnList.resize(static_cast<std::size_t>(std::min(count, cap)), TZrHQRestoreDataItem{});
    const std::int64_t start = std::max(AStart, 0);
    if (start > FListLength)
        return;
    const std::int64_t end = std::min<std::int64_t>(AEnd, FListLength - 1);
    if (end < start)
        return;
    for (auto it = FRevertList.lower_bound(static_cast<std::int32_t>(start));
         it != FRevertList.end() && it->first <= end; ++it) {
        const auto k = static_cast<std::size_t>(it->first - start);
        if (k >= FReturnList.size())
            break;
        TZrHQRestoreDataItem e = it->second;
        // The copies carry no trade index; their position in the range stands for it.
        e.TradeIndex = 0;
        FReturnList[k] = e;
    }
}

// Counts received trades with a non-zero quantity. A range reaching past the list is not clipped
// but gives 0: with length 8, an end of 7 is accepted and 8 is not.
std::int32_t TZrHQDealDataRestoreImpl::GetRestoreLength(std::int32_t AStart, std::int32_t AEnd) const {
    if (FListLength == 0 || AEnd < AStart || AStart > FListLength || AEnd > FListLength - 1 || AStart < 0)
        return 0;
    std::int32_t count = 0;
    for (auto it = FRevertList.lower_bound(AStart); it != FRevertList.end() && it->first <= AEnd; ++it)
        if (it->second.TradeQty != 0)
            ++count;
    return count;
}

void TZrHQDealDataRestoreImpl::Clone(TZrHQDealDataRestoreImpl& t) const {
    t.FSecurityID = FSecurityID;
    t.FTradeDate = FTradeDate;
    t.FRevertList = FRevertList;
    t.FListLength = FListLength;
    t.FReturnList = FReturnList;
    t.m_nFirstIndex = m_nFirstIndex;
}

}  // namespace hqcalc
