// The level-2 half of the intraday cycle data: tick streams merged by
// sequence number, per-minute lists from history answers and real-time
// updates, and the rows built from them.
#include "hqcalc/PackageValues.h"
#include "hqcalc/uZrHQCycleDataForMinuteImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hqcalc {

namespace {

// Letter case is ignored for a to z alone; other bytes must match exactly. An own code longer than
// the 30 counted characters can never match, because the lengths are compared after the cut.
bool SameCode(const std::string& AWire, const std::string& AOwn) {
    // A wire code counts up to its first zero, at most 30 characters.
    std::string code = AWire.substr(0, std::min(AWire.find('\0'), kZelmCodeSize));
    if (code.size() != AOwn.size())
        return false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(code[i]) != up(AOwn[i]))
            return false;
    }
    return true;
}

// A sequence range this long is no request a chart makes.
constexpr std::int64_t kMaxRange = std::int64_t{1} << 24;

// The common rule of the per-minute real-time updates: an empty list takes
// one entry, an earlier bar is ignored, the same bar is replaced, a later one
// appended.
template <class List, class Fill>
void RefreshList(List& AList, std::int32_t ATime, Fill AFill) {
    // Assumes the list ends with its latest bar, so one look at the back decides. With a last bar
    // of 31, time 30 is dropped, 31 rewrites the entry and 32 adds one.
    if (!AList.empty() && ATime < AList.back().FTime)
        return;
    if (AList.empty() || ATime > AList.back().FTime) {
        AList.emplace_back();
        AList.back().FTime = ATime;
    }
    // Runs for a new and for an existing entry alike. Fields the callback does not set keep their
    // old value, or the default in a fresh entry.
    AFill(AList.back());
}

}  // namespace

// Both lists must be ascending by Number, since the batch's range is read from its first and last
// entry. The batch takes over that range: with 5, 6, 7, 8 stored and a batch 7, 8, 9, the result
// is the stored 5, 6, 7 and then the batch's 8 and 9. A stored number between the two ends that
// the batch lacks is not carried over.
void TZrHQCycleDataToMinuteImpl::MergeTicks(TDealData& AStored, TDealData& ANew, bool ADeals) {
    if (ANew.empty())
        return;
    const std::int32_t first = ANew.front().Number, last = ANew.back().Number;
    TDealData merged;
    merged.reserve(AStored.size() + ANew.size());
    // Places one entry: duplicates of the entry before are dropped, row
    // numbers count per minute, and new deals get their price direction.
    const auto place = [&](const TDealDataItem& AItem, bool AFromBatch) {
        // The first entry placed wins. A stored entry with the batch's first number has already
        // been placed, so the batch's copy of it is dropped.
        if (!merged.empty() && merged.back().Number == AItem.Number)
            return;
        TDealDataItem e = AItem;
        if (merged.empty()) {
            e.RowID = 1;
        } else {
            const TDealDataItem& prev = merged.back();
            // FlagTime without its last two digits is the minute. Times 93015 and 93059 get rows 1
            // and 2, and 93100 starts again at 1. Stored entries pass through here too, because a
            // batch put before them can shift their rows.
            e.RowID = e.FlagTime / 100 == prev.FlagTime / 100 ? prev.RowID + 1 : 1;
            // A rise against the entry before gives -1, a fall 1 and an equal price 0. Stored
            // deals keep the flag they had, and the first entry of the merged list keeps the one
            // it came with.
            if (ADeals && AFromBatch)
                e.ChangePriceFlag = e.Price > prev.Price ? -1 : (e.Price < prev.Price ? 1 : 0);
        }
        merged.push_back(e);
    };
    // Taken before anything changes, because the first batch sets the begin number that later
    // merges count from.
    const bool wasEmpty = AStored.empty();
    // Deals and orders keep separate sizes. The reference lets the merge below update the right
    // one.
    std::int32_t& size = ADeals ? FDealSize : FOrdersSize;
    if (wasEmpty) {
        for (const TDealDataItem& e : ANew)
            place(e, true);
        if (ADeals) {
            if (FDealSize <= first)
                FDealSize = last;
            // The first batch fixes where the counted stretch of deals begins; later merges leave
            // this number alone.
            FDealBeginNumber = first;
            FDealLength = static_cast<std::int32_t>(merged.size());
        } else if (FOrdersSize < first) {
            FOrdersSize = last;
        }
    } else {
        if (size < first)
            size = last;
        std::size_t i = 0;
        // Stored entries up to and including the batch's first number go in front, and the index
        // stays where the rest begins for the loop after the batch.
        for (; i < AStored.size() && AStored[i].Number <= first; ++i)
            place(AStored[i], false);
        for (const TDealDataItem& e : ANew)
            place(e, true);
        // Stored entries up to the batch's last number are skipped, as the batch has covered them.
        // Placing them would break the ascending order.
        for (; i < AStored.size(); ++i)
            if (AStored[i].Number > last)
                place(AStored[i], false);
        // Older deals put in front do not lengthen the counted stretch. If it began at 500 with
        // 100 deals, a batch 400 to 499 makes the list 200 long while FDealLength stays 100. The
        // list is ascending, so these deals are its tail, which is what row group 229 reads.
        if (ADeals)
            FDealLength = static_cast<std::int32_t>(std::count_if(
                merged.begin(), merged.end(), [&](const auto& e) { return e.Number >= FDealBeginNumber; }));
    }
    AStored = std::move(merged);
}

// The answer comes by columns: each line holds one field for all ticks, and the k-th values of the
// lines together make tick k. The batch is therefore complete, and can be merged, only after the
// last line of its entry.
void TZrHQCycleDataToMinuteImpl::DecodeTicks(const TZrTavroData& AData, bool ADeals) {
    const std::uint8_t type = ADeals ? 10 : 13;
    for (const TTavroHisData& his : AData.FHisData) {
        // A foreign code ends the whole answer, not just this entry. Batches merged from earlier
        // entries stay.
        if (!SameCode(his.FZelmCode, FSecurityID))
            return;
        if (his.FHisType != type)
            continue;
        TDealData batch;
        for (const TTavroLine& line : his.FLineSet) {
            const std::int32_t id = line.FItemID;
            // Four fields are common to both streams. The fifth, 334 for deals and 345 for orders,
            // ends up in Flag through the default branch below.
            const bool known = id == 102 || id == 331 || id == 332 || id == 333 || (ADeals ? id == 334 : id == 345);
            if (!known)
                continue;
            // A known field without values abandons the answer before the merge, so the
            // half-filled batch never reaches the stored list.
            if (line.FValueArray.empty())
                return;
            // Sized by the longest line so far. Ticks a shorter line does not reach keep zeros in
            // that field.
            if (batch.size() < line.FValueArray.size())
                batch.resize(line.FValueArray.size(), TDealDataItem{});
            for (std::size_t k = 0; k < line.FValueArray.size(); ++k) {
                const double v = ItemNumber(line.FValueArray[k]);
                TDealDataItem& e = batch[k];
                switch (id) {
                    case 102:
                        e.FlagTime = RoundToInt(v);
                        break;
                    case 331:
                        e.Number = RoundToInt(v);
                        break;
                    case 332:
                        e.Price = v;
                        break;
                    case 333:
                        e.Volume = v;
                        break;
                    default:
                        e.Flag = RoundToInt(v);
                        break;
                }
            }
        }
        // An entry without known fields leaves the batch empty, and MergeTicks then returns
        // without touching the list.
        MergeTicks(ADeals ? FEveryBillDeal : FOrders, batch, ADeals);
    }
}

void TZrHQCycleDataToMinuteImpl::DecodeL2Deal(const TZrTavroData& AData) { DecodeTicks(AData, true); }
void TZrHQCycleDataToMinuteImpl::DecodeL2Orders(const TZrTavroData& AData) { DecodeTicks(AData, false); }

namespace {

// Says when an answer is refused, by comparing a series' length with the list's length on entry:
// not longer than it, equal to it, or simply without values. The last lets an answer of the same
// length overwrite the list.
enum class TStop { NotLonger, SameLength, Empty };

// Fills a per-minute list from the answers of a history type: field 99 gives
// the bar, the others the values; each series sizes the list.
template <class List, class Setter, class Bar, class After>
void DecodeMinuteList(const TZrTavroData& AData, std::uint8_t AType, const std::string* ACode, TStop AStop, List& AList,
                      Bar ABar, Setter ASet, After AAfter) {
    // Kept from before the first resize. Take a list of 100 and an answer of 120 values per field:
    // the first field makes the list 120 long, and measured against that the second field would
    // look like old data and stop the decoding.
    const std::size_t atEntry = AList.size();
    for (const TTavroHisData& his : AData.FHisData) {
        // Without a code to compare, entries of the wanted type are taken whatever their code.
        if (ACode && !SameCode(his.FZelmCode, *ACode))
            return;
        if (his.FHisType != AType)
            continue;
        for (const TTavroLine& line : his.FLineSet) {
            const std::size_t n = line.FValueArray.size();
            // A call with a null entry only asks whether the field belongs to this list, so each
            // setter has to test the pointer before writing.
            if (!ASet(nullptr, line.FItemID, 0.0))
                continue;  // a field this list does not hold
            // Refusal leaves the function at once: later entries are not read and AAfter does not
            // run for this one. Fields already written stay.
            if ((AStop == TStop::NotLonger && n <= atEntry) || (AStop == TStop::SameLength && n == atEntry) ||
                (AStop == TStop::Empty && n == 0))
                return;
            // Entries that survive the resize keep their other fields, so the series can arrive in
            // any order, each filling its own part.
            AList.resize(n);
            for (std::size_t k = 0; k < n; ++k) {
                const double v = ItemNumber(line.FValueArray[k]);
                // The time field is handled here, so a setter never gets 99 together with an
                // entry. Clearing isPrepare, on lists that have it, makes PrepareLevel2 write
                // these bars again.
                if (line.FItemID == 99) {
                    AList[k].FTime = ABar(v);
                    if constexpr (requires { AList[k].isPrepare; })
                        AList[k].isPrepare = false;
                } else {
                    ASet(&AList[k], line.FItemID, v);
                }
            }
        }
        AAfter();
    }
}

}  // namespace

// Accepts an answer only when it is longer than the list, so a repeated or shorter one cannot
// replace bars gathered meanwhile.
void TZrHQCycleDataToMinuteImpl::DecodeL2MFNData(const TZrTavroData& AData) {
    DecodeMinuteList(
        AData, 15, nullptr, TStop::NotLonger, FMFNList, [this](double v) { return MinutesToBar(v); },
        [](TZrMFNItem* e, std::int32_t id, double v) {
            if (id != 99 && id != 349)
                return false;
            if (e)
                e->FValue1 = v;
            return true;
        },
        [] {});
}

// Checks the security's code, unlike the other per-minute decoders. A shorter answer is accepted
// and shrinks the list; one of equal length is refused.
void TZrHQCycleDataToMinuteImpl::DecodeL2MBETData(const TZrTavroData& AData) {
    DecodeMinuteList(
        AData, 17, &FSecurityID, TStop::SameLength, FMBETList, [this](double v) { return MinutesToBar(v); },
        [](TZrMBETItem* e, std::int32_t id, double v) {
            if (id != 99 && (id < 359 || id > 362))
                return false;
            if (e)
                (id == 359 ? e->FValue1 : id == 360 ? e->FValue2 : id == 361 ? e->FValue3 : e->FValue4) = v;
            return true;
        },
        [] {});
}

void TZrHQCycleDataToMinuteImpl::DecodeL2TrendData(const TZrTavroData& AData) {
    DecodeMinuteList(
        AData, 19, nullptr, TStop::SameLength, FTrendList, [this](double v) { return MinutesToBar(v); },
        [](TZrTRENDItem* e, std::int32_t id, double v) {
            if (id != 99 && (id < 363 || id > 370))
                return false;
            if (e) {
                // The table follows the field numbers, In before Out for each order class: 363 is
                // FOrder1In, 364 FOrder1Out and 370 FOrder4Out. The range test above keeps the
                // index within 0 to 7.
                double* f[8] = {&e->FOrder1In, &e->FOrder1Out, &e->FOrder2In, &e->FOrder2Out,
                                &e->FOrder3In, &e->FOrder3Out, &e->FOrder4In, &e->FOrder4Out};
                *f[id - 363] = v;
            }
            return true;
        },
        [] {});
}

void TZrHQCycleDataToMinuteImpl::DecodeL2BEASKData(const TZrTavroData& AData) {
    DecodeMinuteList(
        AData, 20, nullptr, TStop::SameLength, FBEASKList, [this](double v) { return MinutesToBar(v); },
        [](TZrMFNItem* e, std::int32_t id, double v) {
            if (id != 99 && id != 340 && id != 341)
                return false;
            if (e)
                (id == 340 ? e->FValue1 : e->FValue2) = v;
            return true;
        },
        [] {});
}

void TZrHQCycleDataToMinuteImpl::DecodeLiangBiData(const TZrTavroData& AData) {
    DecodeMinuteList(
        AData, 21, nullptr, TStop::Empty, FLiangBiList, [this](double v) { return MinutesToBar(v); },
        [](TZrHISMFNItem* e, std::int32_t id, double v) {
            if (id != 99 && id != 188)
                return false;
            if (e)
                e->FMFDay = v;
            return true;
        },
        [] {});
}

void TZrHQCycleDataToMinuteImpl::DecodeFuPositionData(const TZrTavroData& AData) {
    DecodeMinuteList(
        AData, 22, nullptr, TStop::Empty, FFuPositionList, [this](double v) { return MinutesToBar(v); },
        [](TZrFuPositionItem* e, std::int32_t id, double v) {
            if (id != 99 && id != 76)
                return false;
            if (e)
                e->FPosition = v;
            return true;
        },
        [this] {
            // The row is emptied first because FixFuPositionList writes just the bars it has and
            // would leave old values between them. The flags must be set before the call: they
            // select the branch that fills from the history and from the previous position.
            Row(267).clear();
            FIsHisFuPositionExist = true;
            FIsFixFuPosition = false;
            FixFuPositionList();
        });
}

void TZrHQCycleDataToMinuteImpl::DecodeBidAskTotalData(const TZrTavroData& AData) {
    DecodeMinuteList(
        AData, 27, nullptr, TStop::Empty, FBidAskTotalList, [this](double v) { return MinutesToBar(v); },
        [](TZrBidAskTotalItem* e, std::int32_t id, double v) {
            if (id != 99 && id != 214 && id != 215)
                return false;
            if (e)
                (id == 214 ? e->FBidOrderVol : e->FAskOrderVol) = v;
            return true;
        },
        [this] {
            // The rows are not built here. Dropping the fixed flag also makes
            // RefreshBidAskTotalData ignore updates until FixBidAskTotalList has laid this history
            // into the rows.
            FIsHisBidAskDataExist = true;
            FIsFixBidAskDataList = false;
        });
}

void TZrHQCycleDataToMinuteImpl::DecodeIndexLingxian(const TZrTavroData& AData) {
    DecodeMinuteList(
        AData, 29, nullptr, TStop::Empty, FLingxianList, [this](double v) { return MinutesToBar(v); },
        [](TZrLingxianItem* e, std::int32_t id, double v) {
            if (id != 99 && id != 388)
                return false;
            if (e)
                e->FLingxian = v;
            return true;
        },
        [this] {
            // As with the bid and ask totals, real-time updates wait until the next fix of the row
            // sets the flag again.
            FIsHisLingxianDataExist = true;
            FIsFixLingxianDataList = false;
        });
}

void TZrHQCycleDataToMinuteImpl::DecodeEstimageSettle(const TZrTavroData& AData) {
    DecodeMinuteList(
        AData, 40, nullptr, TStop::Empty, FEstimateSettleList, [this](double v) { return MinutesToBar(v); },
        [](TZrEstimateSettleItem* e, std::int32_t id, double v) {
            if (id != 99 && id != 209)
                return false;
            if (e)
                e->FSettle = v;
            return true;
        },
        [this] {
            FIsHisEstSettleExist = true;
            FIsFixEstSettleList = false;
        });
}

// The request type differs from the history type inside the answer: request 7 brings entries of
// type 10, while request 10 brings type 15. True means the type was recognised, even if the
// decoder refused or found nothing.
bool TZrHQCycleDataToMinuteImpl::DecodeByDataType(std::uint32_t ADataType, const TZrTavroData& AData) {
    switch (ADataType) {
        case 6:
            DecodeL2Orders(AData);
            return true;
        case 7:
            DecodeL2Deal(AData);
            return true;
        case 10:
            DecodeL2MFNData(AData);
            return true;
        case 12:
            DecodeL2MBETData(AData);
            return true;
        case 14:
            DecodeL2TrendData(AData);
            return true;
        case 15:
            DecodeL2BEASKData(AData);
            return true;
        case 21:
            DecodeLiangBiData(AData);
            return true;
        case 22:
            DecodeFuPositionData(AData);
            return true;
        case 23:
            DecodeBidAskTotalData(AData);
            return true;
        case 24:
            DecodeIndexLingxian(AData);
            return true;
        case 26:
            DecodeEstimageSettle(AData);
            return true;
        default:
            return false;
    }
}

// Zero means no value, here and in the other refreshers, so a quote without this figure cannot
// wipe out a bar. Where there are several figures, one that is not zero is enough.
void TZrHQCycleDataToMinuteImpl::RefreshL2MFNData(std::int32_t t, double v) {
    if (v == 0)
        return;
    RefreshList(FMFNList, t, [&](TZrMFNItem& e) {
        e.FValue1 = v;
        e.isPrepare = false;
    });
}

void TZrHQCycleDataToMinuteImpl::RefreshL2MBETData(std::int32_t t, double v1, double v2, double v3, double v4) {
    if (v1 == 0 && v2 == 0 && v3 == 0 && v4 == 0)
        return;
    // Earlier bars are not ignored here: the entry of the same bar is found
    // walking back, else one is appended.
    for (auto e = FMBETList.rbegin(); e != FMBETList.rend() && e->FTime >= t; ++e)
        if (e->FTime == t) {
            e->FValue1 = v1;
            e->FValue2 = v2;
            e->FValue3 = v3;
            e->FValue4 = v4;
            // Without this, PrepareLevel2 would pass over the bar as already written and the row
            // would keep the old values.
            e->isPrepare = false;
            return;
        }
    // An earlier bar that was missing lands behind later ones: with bars 10 and 12, time 11 goes
    // last. The rows are filled by FTime, so they do not depend on the list's order.
    FMBETList.push_back({t, v1, v2, v3, v4, false});
}

void TZrHQCycleDataToMinuteImpl::RefreshL2TrendData(std::int32_t t, const double (&v)[8]) {
    if (std::all_of(std::begin(v), std::end(v), [](double x) { return x == 0; }))
        return;
    RefreshList(FTrendList, t, [&](TZrTRENDItem& e) {
        e.FOrder1In = v[0];
        e.FOrder1Out = v[1];
        e.FOrder2In = v[2];
        e.FOrder2Out = v[3];
        e.FOrder3In = v[4];
        e.FOrder3Out = v[5];
        e.FOrder4In = v[6];
        e.FOrder4Out = v[7];
        e.isPrepare = false;
    });
}

void TZrHQCycleDataToMinuteImpl::RefreshL2BEASKData(std::int32_t t, double v1, double v2) {
    if (v1 == 0 && v2 == 0)
        return;
    RefreshList(FBEASKList, t, [&](TZrMFNItem& e) {
        e.FValue1 = v1;
        e.FValue2 = v2;
        e.isPrepare = false;
    });
}

void TZrHQCycleDataToMinuteImpl::RefreshLiangBiData(std::int32_t t, double v) {
    if (v != 0)
        RefreshList(FLiangBiList, t, [&](TZrHISMFNItem& e) { e.FMFDay = v; });
}

// Updates count only once the history has been fixed into the row; until then they are dropped.
// The quote's latest position still reaches the last bar through FFuPosition.
void TZrHQCycleDataToMinuteImpl::RefreshFuPositionData(std::int32_t t, double v) {
    if (v != 0 && FIsFixFuPosition)
        RefreshList(FFuPositionList, t, [&](TZrFuPositionItem& e) { e.FPosition = v; });
}

void TZrHQCycleDataToMinuteImpl::RefreshBidAskTotalData(std::int32_t t, double v1, double v2) {
    if ((v1 != 0 || v2 != 0) && FIsFixBidAskDataList)
        RefreshList(FBidAskTotalList, t, [&](TZrBidAskTotalItem& e) {
            e.FBidOrderVol = v1;
            e.FAskOrderVol = v2;
        });
}

void TZrHQCycleDataToMinuteImpl::RefreshIndexLingxian(std::int32_t t, double v) {
    if (v != 0 && FIsFixLingxianDataList)
        RefreshList(FLingxianList, t, [&](TZrLingxianItem& e) { e.FLingxian = v; });
}

// Needs no fixed flag, so the list can gain entries before any history has come. FixLeadLikeList
// puts them into the row only after the history exists.
void TZrHQCycleDataToMinuteImpl::RefreshEstimageSettle(std::int32_t t, double v) {
    if (v != 0)
        RefreshList(FEstimateSettleList, t, [&](TZrEstimateSettleItem& e) { e.FSettle = v; });
}

// Each row gets one slot per number in the range, not per tick found. For 100 to 104 the rows hold
// five values, tick 102 goes to index 2 and missing numbers stay 0. The rows are cleared first, so
// a false result leaves them empty.
bool TZrHQCycleDataToMinuteImpl::PrepareByNumber(const TDealData& AList, std::int32_t AStart, std::int32_t AEnd,
                                                 const std::int32_t (&ARows)[5], bool AOrders) {
    for (std::int32_t r : ARows)
        Row(r).clear();
    // The emptiness test must come first, as the others read the ends of the list. A range of a
    // single number is refused as well.
    if (AList.empty() || AStart >= AEnd || AEnd < AList.front().Number || AStart > AList.back().Number)
        return false;
    // Computed in 64 bits, since the difference of two extreme 32-bit numbers would overflow
    // before the limit could reject it.
    const std::int64_t count = static_cast<std::int64_t>(AEnd) - AStart + 1;
    if (count > kMaxRange)
        return false;
    for (std::int32_t r : ARows)
        Row(r).assign(static_cast<std::size_t>(count), 0.0);
    for (const TDealDataItem& d : AList) {
        if (d.Number < AStart || d.Number > AEnd)
            continue;
        const auto k = static_cast<std::size_t>(static_cast<std::int64_t>(d.Number) - AStart);
        // The column order differs: deals give time, row, price, direction and volume, orders give
        // time, price, flag, volume and row.
        const double values[5] = {static_cast<double>(d.FlagTime), AOrders ? d.Price : static_cast<double>(d.RowID),
                                  AOrders ? static_cast<double>(d.Flag) : d.Price,
                                  AOrders ? d.Volume : static_cast<double>(d.ChangePriceFlag),
                                  AOrders ? static_cast<double>(d.RowID) : d.Volume};
        for (int i = 0; i < 5; ++i)
            Row(ARows[i])[k] = values[i];
    }
    return true;
}

bool TZrHQCycleDataToMinuteImpl::PrepareLevel2(std::int32_t id, std::int32_t AStart, std::int32_t AEnd) {
    const auto len = static_cast<std::size_t>(std::max(FLength, 0));
    // Rows grow but are never cut or cleared here. Entries marked isPrepare are not written a
    // second time, so their earlier values have to survive; new bars start at 0.
    const auto grow = [&](std::int32_t from, std::int32_t to) {
        for (std::int32_t r = from; r <= to; ++r)
            if (Row(r).size() < len)
                Row(r).resize(len);
    };
    switch (id) {
        case 229: {
            for (std::int32_t r = 229; r <= 233; ++r)
                Row(r).clear();
            const auto n = static_cast<std::int64_t>(FEveryBillDeal.size());
            // Guards the index below. The rows take the last FDealLength deals: of 200 deals with
            // a length of 100, those at 100 to 199.
            if (FDealLength < 1 || n < FDealLength)
                return false;
            for (std::int32_t r = 229; r <= 233; ++r)
                Row(r).assign(static_cast<std::size_t>(FDealLength), 0.0);
            for (std::int32_t e = 0; e < FDealLength; ++e) {
                const TDealDataItem& d = FEveryBillDeal[static_cast<std::size_t>(n - FDealLength + e)];
                const auto k = static_cast<std::size_t>(e);
                Row(229)[k] = d.FlagTime;
                Row(230)[k] = d.RowID;
                Row(231)[k] = d.Price;
                Row(232)[k] = d.ChangePriceFlag;
                Row(233)[k] = d.Volume;
            }
            return true;
        }
        case 235:
            return PrepareByNumber(FEveryBillDeal, AStart, AEnd, {235, 236, 237, 238, 239}, false);
        case 260:
            return PrepareByNumber(FOrders, AStart, AEnd, {260, 261, 262, 263, 264}, true);
        case 241: {
            if (FLength == 0 || FTrendList.empty())
                return false;
            grow(241, 249);
            const auto write = [&](TZrTRENDItem& e, bool ABalance) {
                const auto k = static_cast<std::size_t>(e.FTime);
                const double v[8] = {e.FOrder1In, e.FOrder1Out, e.FOrder2In, e.FOrder2Out,
                                     e.FOrder3In, e.FOrder3Out, e.FOrder4In, e.FOrder4Out};
                for (int i = 0; i < 8; ++i)
                    Row(242 + i)[k] = v[i];
                // The balance is the sum of the Out values less the sum of the In values. It is
                // written here for the first entry because the loop below starts at bar 1 and
                // would leave bar 0 without one.
                if (ABalance)
                    Row(241)[k] = (v[1] + v[3] + v[5] + v[7]) - (v[0] + v[2] + v[4] + v[6]);
                e.isPrepare = true;
            };
            if (Inside(FTrendList.front().FTime))
                write(FTrendList.front(), true);
            // Only new or changed entries are written, which keeps repeated calls cheap on a long
            // list.
            for (std::size_t m = 1; m < FTrendList.size(); ++m)
                if (!FTrendList[m].isPrepare && Inside(FTrendList[m].FTime))
                    write(FTrendList[m], false);
            // The eight rows are running totals that may not fall, so a gap or a lower value is
            // raised to the bar before: 10, 0, 15 becomes 10, 10, 15. The balance follows from the
            // raised values and so has to come after them.
            for (std::size_t d = 1; d < len; ++d) {
                for (std::int32_t r = 242; r <= 249; ++r)
                    if (Row(r)[d] < Row(r)[d - 1])
                        Row(r)[d] = Row(r)[d - 1];
                Row(241)[d] = (Row(243)[d] + Row(245)[d] + Row(247)[d] + Row(249)[d]) -
                              (Row(242)[d] + Row(244)[d] + Row(246)[d] + Row(248)[d]);
            }
            return true;
        }
        case 250: {
            if (FLength == 0 || FMFNList.empty())
                return false;
            grow(250, 251);
            TDoubleDynArray &flow = Row(250), &total = Row(251);
            // The whole list is laid out anew on each call, and a total left from before would
            // hide a gap from the loop at the end.
            std::fill(total.begin() + 1, total.begin() + static_cast<std::ptrdiff_t>(len), 0.0);
            for (std::size_t m = 0; m < FMFNList.size(); ++m) {
                const std::int32_t t = FMFNList[m].FTime;
                if (!Inside(t))
                    continue;
                const auto k = static_cast<std::size_t>(t);
                // FValue1 is a running total, and flow is its step from the entry before. Values 5
                // at bar 3 and 8 at bar 6 give flows 5 and 3. The first entry has nothing before
                // it, so its flow is the total itself.
                if (m == 0) {
                    if (t == FLength - 1)
                        return false;
                    flow[k] = total[k] = FMFNList[m].FValue1;
                } else {
                    total[k] = FMFNList[m].FValue1;
                    flow[k] = FMFNList[m].FValue1 - FMFNList[m - 1].FValue1;
                }
            }
            // A total of 0 marks a bar without an entry: it repeats the total before it and has no
            // flow. This also removes flows left there by an earlier call.
            for (std::size_t i = 1; i < len; ++i)
                if (total[i] == 0) {
                    total[i] = total[i - 1];
                    flow[i] = 0;
                }
            return true;
        }
        case 252: {
            if (FLength == 0 || FMBETList.empty())
                return false;
            grow(252, 255);
            for (TZrMBETItem& e : FMBETList)
                if (!e.isPrepare && Inside(e.FTime)) {
                    const auto k = static_cast<std::size_t>(e.FTime);
                    Row(252)[k] = e.FValue1;
                    Row(253)[k] = e.FValue2;
                    Row(254)[k] = e.FValue3;
                    Row(255)[k] = e.FValue4;
                    e.isPrepare = true;
                }
            for (std::int32_t r = 252; r <= 255; ++r)
                ForwardFill(Row(r));
            return true;
        }
        case 256: {
            if (FLength == 0 || FBEASKList.empty())
                return false;
            grow(256, 257);
            // Unlike the group before, this one ignores isPrepare and writes the whole list on
            // each call.
            for (const TZrMFNItem& e : FBEASKList)
                if (Inside(e.FTime)) {
                    Row(256)[static_cast<std::size_t>(e.FTime)] = e.FValue1;
                    Row(257)[static_cast<std::size_t>(e.FTime)] = e.FValue2;
                }
            ForwardFill(Row(256));
            ForwardFill(Row(257));
            return true;
        }
        case 258:
            if (!FLiangBiList.empty() && FLength > 0) {
                TDoubleDynArray& row = Row(258);
                row.assign(len, 0.0);
                for (const TZrHISMFNItem& e : FLiangBiList)
                    if (Inside(e.FTime))
                        row[static_cast<std::size_t>(e.FTime)] = e.FMFDay;
                ForwardFill(row);
                // Placed after the fill so that the live figure, when there is one, has the last
                // word on the current bar.
                if (FLiangBi != 0)
                    row.back() = FLiangBi;
            }
            return true;
        case 267:
            if (!FFuPositionList.empty() && FLength > 0)
                FixFuPositionList();
            return true;
        case 269:
            if (!FBidAskTotalList.empty() && FLength > 0)
                FixBidAskTotalList();
            return true;
        case 272:
            if (!FLingxianList.empty() && FLength > 0)
                FixIndexLingxianList();
            return true;
        case 273:
            if (!FEstimateSettleList.empty() && FLength > 0)
                FixEstimageSettleList();
            return true;
        // Rows that need no preparation here count as ready.
        default:
            return true;
    }
}

// Builds the position row and, from it, the change per bar. With a previous position of 1000, five
// bars and one entry of 1010 at bar 2, the positions are 1000, 1000, 1010, 1010, 1010 and the
// changes 0, 0, 10, 0, 0.
void TZrHQCycleDataToMinuteImpl::FixFuPositionList() {
    if (FLength <= 0)
        return;
    const auto len = static_cast<std::size_t>(FLength);
    TDoubleDynArray &pos = Row(267), &change = Row(268);
    if (pos.size() < len)
        pos.resize(len);
    if (change.size() < len)
        change.resize(len);
    if (FIsHisFuPositionExist) {
        for (const TZrFuPositionItem& e : FFuPositionList)
            if (Inside(e.FTime))
                pos[static_cast<std::size_t>(e.FTime)] = e.FPosition;
        if (FIsFixFuPosition || FFuPrevPosition == 0) {
            ForwardFill(pos);
        } else if (!FFuPositionList.empty()) {
            // The clamp keeps the start within the row. If the first entry lies beyond the end,
            // every bar takes the previous position.
            const auto fb = static_cast<std::size_t>(std::clamp(FFuPositionList.front().FTime, 0, FLength));
            for (std::size_t i = 0; i < fb; ++i)
                pos[i] = FFuPrevPosition;
            double lastValue = FFuPrevPosition;
            for (std::size_t i = fb; i < len; ++i) {
                if (pos[i] == 0)
                    pos[i] = lastValue;
                else
                    lastValue = pos[i];
            }
            // Later calls take the plain fill, and RefreshFuPositionData begins to accept updates.
            FIsFixFuPosition = true;
        }
    } else if (FFuPrevPosition != 0) {
        // Without history the day is drawn flat at the previous position until live figures
        // arrive.
        std::fill(pos.begin(), pos.begin() + static_cast<std::ptrdiff_t>(len), FFuPrevPosition);
        std::fill(change.begin(), change.begin() + static_cast<std::ptrdiff_t>(len), 0.0);
    }
    // Must come before the changes are computed, or the last bar's change would miss the live
    // position.
    if (FFuPosition != 0)
        pos[len - 1] = FFuPosition;
    for (std::size_t i = 1; i < len; ++i)
        change[i] = pos[i] - pos[i - 1];
    // Bar 0 is compared with the previous position; when that is practically zero, the change is 0
    // instead of the whole position.
    change[0] = FFuPrevPosition <= 0.0000001 ? 0 : pos[0] - FFuPrevPosition;
}

// Row 271 is bid less ask, so 500 against 300 gives 200. Gaps are not filled: a bar without an
// entry keeps what it held, 0 if new.
void TZrHQCycleDataToMinuteImpl::FixBidAskTotalList() {
    if (FLength <= 0)
        return;
    const auto len = static_cast<std::size_t>(FLength);
    for (std::int32_t r = 269; r <= 271; ++r)
        if (Row(r).size() < len)
            Row(r).resize(len);
    if (FIsHisBidAskDataExist) {
        for (const TZrBidAskTotalItem& e : FBidAskTotalList)
            if (Inside(e.FTime)) {
                const auto k = static_cast<std::size_t>(e.FTime);
                Row(269)[k] = e.FBidOrderVol;
                Row(270)[k] = e.FAskOrderVol;
                Row(271)[k] = e.FBidOrderVol - e.FAskOrderVol;
            }
        FIsFixBidAskDataList = true;
    }
    // The live totals go into the last bar even when no history has come.
    if (FAskVol != 0 || FBidVol != 0) {
        Row(269)[len - 1] = FBidVol;
        Row(270)[len - 1] = FAskVol;
        Row(271)[len - 1] = FBidVol - FAskVol;
    }
}

// Serves rows 272 and 273. The first run after a history answer zeroes the bars before the first
// entry and carries values over gaps: 1.5 at bar 2 and 1.7 at bar 4 of five bars give 0, 0, 1.5,
// 1.5, 1.7. Later runs just fill forward.
void TZrHQCycleDataToMinuteImpl::FixLeadLikeList(std::int32_t id,
                                                 const std::vector<std::pair<std::int32_t, double>>& list,
                                                 bool hisExist, bool& fixed, double latest) {
    if (FLength <= 0)
        return;
    const auto len = static_cast<std::size_t>(FLength);
    TDoubleDynArray& row = Row(id);
    if (row.size() < len)
        row.resize(len);
    if (hisExist) {
        for (const auto& [t, v] : list)
            if (Inside(t))
                row[static_cast<std::size_t>(t)] = v;
        if (fixed) {
            ForwardFill(row);
        } else if (!list.empty()) {
            const auto fb = static_cast<std::size_t>(std::clamp(list.front().first, 0, FLength));
            for (std::size_t i = 0; i < fb; ++i)
                row[i] = 0;
            double lastValue = 0;
            for (std::size_t i = fb; i < len; ++i) {
                if (std::fabs(row[i]) < 0.00001)
                    row[i] = lastValue;
                else
                    lastValue = row[i];
            }
            // The caller's own flag is set through the reference, so each of the two series
            // remembers its state separately.
            fixed = true;
        }
    }
    if (latest != 0)
        row[len - 1] = latest;
}

// The entries are copied into plain pairs of time and value so that one routine can handle both
// record types.
void TZrHQCycleDataToMinuteImpl::FixIndexLingxianList() {
    std::vector<std::pair<std::int32_t, double>> list;
    for (const TZrLingxianItem& e : FLingxianList)
        list.emplace_back(e.FTime, e.FLingxian);
    FixLeadLikeList(272, list, FIsHisLingxianDataExist, FIsFixLingxianDataList, FIndLead);
}

void TZrHQCycleDataToMinuteImpl::FixEstimageSettleList() {
    std::vector<std::pair<std::int32_t, double>> list;
    for (const TZrEstimateSettleItem& e : FEstimateSettleList)
        list.emplace_back(e.FTime, e.FSettle);
    FixLeadLikeList(273, list, FIsHisEstSettleExist, FIsFixEstSettleList, FEstimate);
}

// Counts the ticks present, both ends included. With numbers 100, 101 and 104, the range 100 to
// 104 gives 3, while PrepareByNumber makes five slots for it. A single number is a valid range
// here. Ids other than 240 and 259 give 0.
std::int32_t TZrHQCycleDataToMinuteImpl::GetTransactionLength(std::int32_t id, std::int32_t AStart,
                                                              std::int32_t AEnd) const {
    const TDealData* list = id == 240 ? &FEveryBillDeal : id == 259 ? &FOrders : nullptr;
    if (!list || list->empty() || AEnd < list->front().Number || AStart > list->back().Number)
        return 0;
    return static_cast<std::int32_t>(std::count_if(
        list->begin(), list->end(), [&](const auto& d) { return d.Number >= AStart && d.Number <= AEnd; }));
}

}  // namespace hqcalc
