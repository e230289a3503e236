/*
 * Fills a table of function pointers by looking up each entry by name in a loaded library. The
 * addresses hold only while that library stays loaded.
 */
#include "quotedata/TavroItemApi.h"

#include "platform/dynlib/DynLib.h"

namespace quotedata {

TTavroItemApi LoadTavroItemApi(const platform::DynLib& ALib) {
    TTavroItemApi api;
// The member name serves three times: as the field to fill, as the source of the pointer type and
// as the text of the exported name, so a field must be spelled exactly like its export. The type
// comes from the header alone, so a changed signature there is not checked against the library. A
// field added without a line here stays nullptr.
#define TARSK_RESOLVE(name) api.name = ALib.function<decltype(api.name)>(#name)
    TARSK_RESOLVE(CreateTavroDataItemC);
    TARSK_RESOLVE(DestoryTavroDataItemC);
    TARSK_RESOLVE(SetZelmCodeC);
    TARSK_RESOLVE(SetMarketTimeSepC);
    TARSK_RESOLVE(SetStockTypeProC);
    TARSK_RESOLVE(SetCycleTypeC);
    TARSK_RESOLVE(SetHQAFInfoC);
    TARSK_RESOLVE(PrepareC);
    TARSK_RESOLVE(GetCycleLengthC);
    TARSK_RESOLVE(GetCycleArrayPtrC);
    TARSK_RESOLVE(GetCycleDataC);
    TARSK_RESOLVE(GetTextByCycleC);
    TARSK_RESOLVE(GetCycleDateTimeC);
    TARSK_RESOLVE(GetCycleByDateFastC);
    TARSK_RESOLVE(GetDataStartCycleC);
    TARSK_RESOLVE(GetCycleRealTimeLengthC);
    TARSK_RESOLVE(GetRealTimeDataC);
    TARSK_RESOLVE(GetMultiDataC);
    TARSK_RESOLVE(GetChipDataC);
    TARSK_RESOLVE(GetShortSmartDataC);
    TARSK_RESOLVE(GetSingleIDDataC);
    TARSK_RESOLVE(GetBABConsignCountC);
    TARSK_RESOLVE(GetConsignItemC);
    TARSK_RESOLVE(GetDataRestoreDataC);
    TARSK_RESOLVE(GetTransactionLenC);
    TARSK_RESOLVE(GetCountByIDC);
    TARSK_RESOLVE(ClearLocalDataC);
    TARSK_RESOLVE(IsSuspentionC);
    TARSK_RESOLVE(SetSuspentionC);
    TARSK_RESOLVE(IsNeedRequestDataC);
    TARSK_RESOLVE(SetSSFilterC);
    TARSK_RESOLVE(GetLocalKLineDateC);
    TARSK_RESOLVE(GetLocalKLineStatusC);
#undef TARSK_RESOLVE
    return api;
}

}  // namespace quotedata
