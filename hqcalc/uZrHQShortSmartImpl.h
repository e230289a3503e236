#pragma once

#include "hqcalc/uZrHQDataType.h"
#include "hqcalc/uZrTavroTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// The day's short-term signals of one security object: a history answer of
// the day so far plus market events as they happen, indexed per event id,
// served as a list filtered by the event ids a widget chose. One thread at a
// time.
namespace hqcalc {

class TZrHQShortSmartImpl {
public:
    // Event ids the index covers; signals of other ids are ignored.
    static constexpr std::int32_t kEventIDs = 100;

    struct TEventItem {
        std::int32_t FTime = 0;
        std::int32_t FEventID = 0;
        std::string FZelmCode;
        std::int32_t FNameMap = -1;
        double FParam1 = 0, FParam2 = 0, FParam3 = 0, FParam4 = 0;
    };

    TZrHQShortSmartImpl();

    // False (AItem untouched) outside the list.
    bool GetShortSmartData(std::int32_t AIndex, TZrShortSmartItem& AItem) const;
    std::int32_t GetShortSmartCount() const { return static_cast<std::int32_t>(FReturnList.size()); }
    void PrepareReturnData();
    // Type 1: the comma-separated event ids to show; other types do nothing.
    void SetFilter(std::int32_t AType, const std::string& AParam);
    bool GetIsResetData() const { return FResetAll; }
    void SetIsResetData(bool AValue) { FResetAll = AValue; }
    std::int32_t GetCountByEventID(std::int32_t AEventID) const;
    // The index-th signal of the event id, history first; without one time,
    // id and code are cleared and the values of the record handed out before
    // are kept.
    TZrShortSmartItem GetSingleIDData(std::int32_t AEventID, std::int32_t AIndex);
    void SetData(const TZrTavroData& AData);
    void SetSecurityID(const std::string& ACode);
    const std::string& GetSecurityID() const { return FSecurityID; }
    void ClearData();

    const std::vector<std::string>& ParamAdd() const { return FParamAdd; }
    const std::vector<std::string>& ParamDel() const { return FParamDel; }

private:
    struct TMapItem {
        std::int32_t FID = -1;
        std::int32_t FCount = 0;
    };
    void TakeHistory(const TTavroHisData& AData);
    void TakeEvents(const TMarketEventData& AEvents);
    void Register(std::int32_t AIndex, std::int32_t AEventID, bool AHistory);
    bool Selected(std::int32_t AEventID) const;
    static TZrShortSmartItem ItemOf(const TEventItem& AEvent);
    void SetFlags(const std::string& AId, bool AValue);

    TZrShortSmart FReturnList;
    TZrShortSmartItem FReturnItem;
    std::vector<TEventItem> FShortSmartData;
    std::vector<TEventItem> FShortSmartDataHis;
    std::vector<bool> FShowSmartDataHisFlag;
    std::vector<bool> FShowSmartDataFlag;
    std::string FSecurityID;
    std::vector<TMapItem> FEventMapArray;
    TArrayArrayInteger FEventTypeList;
    TArrayArrayInteger FEventTypeListHis;
    std::vector<std::string> FParamList;
    std::vector<std::string> FParamAdd;
    std::vector<std::string> FParamDel;
    std::int32_t FPos = -1;
    bool FResetAll = true;
    bool FRefreshAllData = true;
};

}  // namespace hqcalc
