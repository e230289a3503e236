/*
 * Keeps the signals of one security in two stores, one replaced by each usable history answer and
 * one that grows with market events, and builds a filtered list from them. Register gives each
 * event id a slot on first use, and the slot leads to the positions of its records in both stores.
 * Each store has a parallel vector of show flags, set from the filter when a record arrives and
 * adjusted by PrepareReturnData after SetFilter has changed it. PrepareReturnData then rebuilds
 * the list or appends the new events, so it must run before GetShortSmartData sees any change.
 */
#include "hqcalc/uZrHQShortSmartImpl.h"

#include "hqcalc/PackageValues.h"

#include <algorithm>
#include <charconv>

namespace hqcalc {

namespace {

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

// An event id given as text; false when it is no integer.
bool IdOf(const std::string& AText, std::int32_t& AId) {
    // Only spaces around the number are tolerated: " 7 " gives 7, while "7a", "+7" and a blank
    // text fail.
    std::size_t b = AText.find_first_not_of(' '), e = AText.find_last_not_of(' ');
    if (b == std::string::npos)
        return false;
    const char* first = AText.data() + b;
    const char* last = AText.data() + e + 1;
    // AId may already have been written when trailing characters make the result false, so callers
    // must test the result before using it.
    const auto r = std::from_chars(first, last, AId);
    return r.ec == std::errc() && r.ptr == last;
}

// Must hold before an id is used as a subscript of FEventMapArray; the accepted range is 0 to 99.
bool ValidId(std::int32_t AId) { return AId >= 0 && AId < TZrHQShortSmartImpl::kEventIDs; }

}  // namespace

TZrHQShortSmartImpl::TZrHQShortSmartImpl() : FEventMapArray(kEventIDs) {}

// The filter in FParamList is kept, so signals arriving later are still flagged by it. With FPos
// back at -1, the next append starts from the first event.
void TZrHQShortSmartImpl::ClearData() {
    FEventMapArray.assign(kEventIDs, TMapItem{});
    FPos = -1;
    FReturnList.clear();
    FShortSmartData.clear();
    FShortSmartDataHis.clear();
    FShowSmartDataFlag.clear();
    FShowSmartDataHisFlag.clear();
    FEventTypeList.clear();
    FEventTypeListHis.clear();
}

void TZrHQShortSmartImpl::SetSecurityID(const std::string& ACode) {
    if (Upper(ACode) == Upper(FSecurityID))
        return;
    // Stored in upper case because SetData compares the upper-cased code of an answer directly
    // with this field.
    FSecurityID = Upper(ACode);
    ClearData();
}

// Compares numbers, not text, so a filter entry " 07" selects event id 7.
bool TZrHQShortSmartImpl::Selected(std::int32_t AEventID) const {
    for (const std::string& p : FParamList) {
        std::int32_t id = 0;
        if (IdOf(p, id) && id == AEventID)
            return true;
    }
    return false;
}

// Expects an id that passed ValidId; AIndex is the record's position in its store.
void TZrHQShortSmartImpl::Register(std::int32_t AIndex, std::int32_t e, bool AHistory) {
    TMapItem& m = FEventMapArray[static_cast<std::size_t>(e)];
    // Both type lists grow together, so one slot number is valid in either. If id 12 comes first
    // and id 5 next, they get slots 0 and 1, and keep them until ClearData.
    if (m.FID == -1) {
        m.FID = static_cast<std::int32_t>(FEventTypeList.size());
        FEventTypeList.emplace_back();
        FEventTypeListHis.emplace_back();
        m.FCount = 0;
    }
    (AHistory ? FEventTypeListHis : FEventTypeList)[static_cast<std::size_t>(m.FID)].push_back(AIndex);
    ++m.FCount;
}

void TZrHQShortSmartImpl::SetData(const TZrTavroData& AData) {
    if (!AData.FHisData.empty()) {
        for (const TTavroHisData& his : AData.FHisData)
            if (his.FHisType == 30 && Upper(his.FZelmCode) == FSecurityID) {
                // Only the first matching answer is taken; the others in the package are ignored.
                TakeHistory(his);
                break;
            }
        // A history answer forces a rebuild, because history stands before the events in the
        // returned list and cannot be appended.
        FRefreshAllData = true;
    }
    if (!AData.FMarketEventData.empty())
        TakeEvents(AData.FMarketEventData);
}

// Turns parallel series into records: value k of each known series goes into record k. The result
// replaces the stored history only if at least one record with a covered event id remains.
void TZrHQShortSmartImpl::TakeHistory(const TTavroHisData& his) {
    std::vector<TEventItem> list;
    for (const TTavroLine& line : his.FLineSet) {
        const std::int32_t id = line.FItemID;
        if (id != 2 && id != 157 && id != 130 && id != 3 && id != 81 && id != 187 && id != 387)
            continue;
        if (id == 2 && line.FValueArray.empty())
            break;
        // The list takes the length of the series being read, so the last known series decides the
        // number of records. Fields already filled from earlier series survive for the positions
        // that remain.
        list.resize(line.FValueArray.size());
        for (std::size_t k = 0; k < line.FValueArray.size(); ++k) {
            const TZrItemValue& v = line.FValueArray[k];
            TEventItem& e = list[k];
            switch (id) {
                case 2:
                    e.FTime = RoundToInt(ItemNumber(v));
                    break;
                case 157:
                    e.FEventID = RoundToInt(ItemNumber(v));
                    break;
                case 130:
                    e.FZelmCode = ItemText(v);
                    break;
                case 3:
                    e.FParam1 = ItemNumber(v);
                    break;
                case 81:
                    e.FParam2 = ItemNumber(v);
                    break;
                case 187:
                    e.FParam3 = ItemNumber(v);
                    break;
                default:
                    e.FParam4 = ItemNumber(v);
                    break;
            }
        }
    }
    // Event ids the index does not cover are not kept.
    std::erase_if(list, [](const TEventItem& e) { return !ValidId(e.FEventID); });
    // Nothing has been changed yet at this point, so the previous history stays in use.
    if (list.empty())
        return;
    FShortSmartDataHis = std::move(list);
    FShowSmartDataHisFlag.assign(FShortSmartDataHis.size(), false);
    for (TMapItem& m : FEventMapArray)
        m.FCount = 0;
    // The position lists are emptied but not removed, because the slots in FEventMapArray and the
    // event positions filed under them must stay valid.
    for (auto& l : FEventTypeListHis)
        l.clear();
    // The market-event side keeps its signals; their counts come back too.
    for (std::size_t s = 0; s < FEventTypeList.size(); ++s)
        for (TMapItem& m : FEventMapArray)
            if (m.FID == static_cast<std::int32_t>(s))
                m.FCount = static_cast<std::int32_t>(FEventTypeList[s].size());
    // Registering adds the history to the restored event counts: an id with 4 events and 6 history
    // records goes from 0 to 4 and then to 10.
    for (std::size_t i = 0; i < FShortSmartDataHis.size(); ++i) {
        TEventItem& e = FShortSmartDataHis[i];
        Register(static_cast<std::int32_t>(i), e.FEventID, true);
        e.FNameMap = -1;
        FShowSmartDataHisFlag[i] = Selected(e.FEventID);
    }
}

void TZrHQShortSmartImpl::TakeEvents(const TMarketEventData& AEvents) {
    for (const TMarketEventDataItem& ev : AEvents) {
        if (!ValidId(ev.FEventID))
            continue;
        TEventItem e;
        e.FTime = ev.FEventTime;
        e.FEventID = ev.FEventID;
        e.FZelmCode = ev.FZelmCode.substr(0, 30);
        // A field the event did not bring reads as 0, so short events need no special case.
        const auto value = [&](std::size_t i) {
            return i < ev.FFieldValues.size() ? ev.FFieldValues[i].FFieldValue : 0.0;
        };
        e.FParam1 = value(0);
        e.FParam2 = value(1);
        e.FParam3 = value(2);
        // The fourth value is taken only when the event declares exactly four fields; otherwise it
        // is 0 even if a fourth value is present.
        e.FParam4 = ev.FFieldsTotal == 4 ? value(3) : 0.0;
        // Record, show flag and registered position have to be added together: the flag shares the
        // record's index, and Register receives the size after the push minus one.
        FShortSmartData.push_back(e);
        FShowSmartDataFlag.push_back(Selected(e.FEventID));
        Register(static_cast<std::int32_t>(FShortSmartData.size()) - 1, e.FEventID, false);
    }
}

void TZrHQShortSmartImpl::SetFilter(std::int32_t AType, const std::string& AParam) {
    if (AType != 1)
        return;
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = AParam.find(',', from);
        pieces.push_back(AParam.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    // Splitting an empty text yields one empty piece, so the list is cleared to mean that no id is
    // chosen.
    if (AParam.empty())
        pieces.clear();
    // The comparison includes the order: "5,12" after "12,5" counts as a change and triggers a
    // rebuild, although nothing is added or removed.
    if (pieces == FParamList)
        return;
    const auto contains = [](const std::vector<std::string>& l, const std::string& s) {
        return std::find(l.begin(), l.end(), s) != l.end();
    };
    // Going from "12,7" to "5,12" puts 5 into FParamAdd and 7 into FParamDel; 12 is in neither, so
    // its flags are not touched.
    FParamAdd.clear();
    FParamDel.clear();
    for (const std::string& p : pieces)
        if (!contains(FParamList, p))
            FParamAdd.push_back(p);
    for (const std::string& p : FParamList)
        if (!contains(pieces, p))
            FParamDel.push_back(p);
    FParamList = std::move(pieces);
    // Stays true until the caller resets it through SetIsResetData; PrepareReturnData does not
    // clear it.
    FResetAll = true;
    FRefreshAllData = true;
}

// An id without a slot has no records to flag and is ignored; its later records get their flags on
// arrival.
void TZrHQShortSmartImpl::SetFlags(const std::string& AId, bool AValue) {
    std::int32_t id = 0;
    if (!IdOf(AId, id) || !ValidId(id) || FEventMapArray[static_cast<std::size_t>(id)].FID < 0)
        return;
    const auto slot = static_cast<std::size_t>(FEventMapArray[static_cast<std::size_t>(id)].FID);
    for (std::int32_t i : FEventTypeListHis[slot])
        FShowSmartDataHisFlag[static_cast<std::size_t>(i)] = AValue;
    for (std::int32_t i : FEventTypeList[slot])
        FShowSmartDataFlag[static_cast<std::size_t>(i)] = AValue;
}

// The values are passed by position, so their order has to match TZrShortSmartItem. FNameMap is
// not handed out.
TZrShortSmartItem TZrHQShortSmartImpl::ItemOf(const TEventItem& e) {
    return {e.FTime, e.FEventID, e.FZelmCode, e.FParam1, e.FParam2, e.FParam3, e.FParam4};
}

void TZrHQShortSmartImpl::PrepareReturnData() {
    // The count only sizes the reservation below. An id listed twice in the filter is counted
    // twice, which does not affect the result.
    std::size_t count = 0;
    for (const std::string& p : FParamList) {
        std::int32_t id = 0;
        if (IdOf(p, id) && ValidId(id) && FEventMapArray[static_cast<std::size_t>(id)].FID >= 0) {
            const auto slot = static_cast<std::size_t>(FEventMapArray[static_cast<std::size_t>(id)].FID);
            count += FEventTypeListHis[slot].size() + FEventTypeList[slot].size();
        }
    }
    // The flags must be up to date before the list is built from them. Neither list is emptied
    // here, so another call with an unchanged filter sets the same flags again.
    for (const std::string& p : FParamAdd)
        SetFlags(p, true);
    for (const std::string& p : FParamDel)
        SetFlags(p, false);
    if (FRefreshAllData) {
        FReturnList.clear();
        FReturnList.reserve(count);
        for (std::size_t i = 0; i < FShortSmartDataHis.size(); ++i)
            if (FShowSmartDataHisFlag[i])
                FReturnList.push_back(ItemOf(FShortSmartDataHis[i]));
        for (std::size_t i = 0; i < FShortSmartData.size(); ++i)
            if (FShowSmartDataFlag[i])
                FReturnList.push_back(ItemOf(FShortSmartData[i]));
        FRefreshAllData = false;
    } else {
        // FPos is the number of events already considered. With FPos at 10 and 13 events stored,
        // only positions 10 to 12 are checked and earlier results stay in place; max turns the
        // initial -1 into 0.
        for (std::size_t i = static_cast<std::size_t>(std::max(FPos, 0)); i < FShortSmartData.size(); ++i)
            if (FShowSmartDataFlag[i])
                FReturnList.push_back(ItemOf(FShortSmartData[i]));
    }
    // Updated after a rebuild too, otherwise the next append would return the same events twice.
    FPos = static_cast<std::int32_t>(FShortSmartData.size());
}

bool TZrHQShortSmartImpl::GetShortSmartData(std::int32_t AIndex, TZrShortSmartItem& AItem) const {
    if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= FReturnList.size())
        return false;
    AItem = FReturnList[static_cast<std::size_t>(AIndex)];
    return true;
}

// Counts history and events together, whether or not the filter shows the id.
std::int32_t TZrHQShortSmartImpl::GetCountByEventID(std::int32_t AEventID) const {
    if (!ValidId(AEventID) || FEventMapArray[static_cast<std::size_t>(AEventID)].FID < 0)
        return 0;
    const auto slot = static_cast<std::size_t>(FEventMapArray[static_cast<std::size_t>(AEventID)].FID);
    return static_cast<std::int32_t>(FEventTypeListHis[slot].size() + FEventTypeList[slot].size());
}

// Ignores the filter and needs no PrepareReturnData, since it reads the stores through the slot's
// position lists.
TZrShortSmartItem TZrHQShortSmartImpl::GetSingleIDData(std::int32_t AEventID, std::int32_t AIndex) {
    FReturnItem.FTime = 0;
    FReturnItem.FEventID = 0;
    FReturnItem.FZelmCode.clear();
    if (!ValidId(AEventID) || AIndex < 0 || FEventMapArray[static_cast<std::size_t>(AEventID)].FID < 0)
        return FReturnItem;
    const auto slot = static_cast<std::size_t>(FEventMapArray[static_cast<std::size_t>(AEventID)].FID);
    const auto& his = FEventTypeListHis[slot];
    const auto& live = FEventTypeList[slot];
    const auto i = static_cast<std::size_t>(AIndex);
    // With 3 history records and 2 events, index 2 is the last history record, 4 is the second
    // event and 5 finds nothing. The unsigned subtraction cannot wrap, because the second branch
    // is reached only when i is at least his.size().
    if (i < his.size())
        FReturnItem = ItemOf(FShortSmartDataHis[static_cast<std::size_t>(his[i])]);
    else if (i - his.size() < live.size())
        FReturnItem = ItemOf(FShortSmartData[static_cast<std::size_t>(live[i - his.size()])]);
    return FReturnItem;
}

}  // namespace hqcalc
