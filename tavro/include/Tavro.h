#pragma once

// The exported functions of the market-data client library libTavro.so, the
// records its host hands in, its result codes and its event callback. Texts
// are zero-terminated code page 936 bytes; codes are "600000.SH" texts in
// 30-byte fields. Pointers the library returns stay owned by it.
#include "tavro/HisDataInfo.h"
#include "tavro/transport/ConnectInfo.h"

#include <cstddef>
#include <cstdint>

namespace hqcalc {
struct TZrRealTimeQuote;
struct TMarketTimeSep;
struct TStockTypePro;
}  // namespace hqcalc
namespace tavro {
struct CSymbolArray;
struct CDataTable;
struct TZrChipData;
struct TZrShortSmartItem;
struct TZrConsignCountItem;
struct TZrHQRestoreDataItem;
}  // namespace tavro

extern "C" {

using ConnectInfo = tavro::ConnectInfo;
using HisDataInfo = tavro::HisDataInfo;

// The host event callback: code, p1, p2 (valid only during the call). Once
// the library starts to unload, it calls no more (the host's code may be
// gone); unloading ends every thread the library started.
//
// Unloading waits for a callback that is already running to return: the
// thread that runs it is joined. So a host must not hold, across the unload
// (dlclose, or the end of the process that unloads it), anything its callback
// waits for: a lock the callback takes, or a reply the callback expects from
// the unloading thread. The callback would wait for the unload and the unload
// for the callback, for ever.
typedef void (*TavroEventCallback)(int32_t code, void* p1, void* p2);

// Result codes of the exports.
enum TavroResult : int32_t {
    TAVRO_OK = 0,
    TAVRO_POST_FAILED = -1,
    TAVRO_BUILD_FAILED = -2,
    TAVRO_NO_TRANSPORT = -3,
    TAVRO_NOT_READY = -4,
    TAVRO_PING_NOT_CONNECTED = -5,
    TAVRO_PING_BUILD_FAILED = -10,
    TAVRO_NIL_RECORD = -51,
};

// Events of the callback (besides the message types of decoded data).
enum TavroEvent : int32_t {
    TAVRO_EV_CONNECTED = 501,
    TAVRO_EV_CONNECT_FAILED = 503,
    TAVRO_EV_RECONNECTED = 504,
    TAVRO_EV_LINK_LOST = 505,
    TAVRO_EV_PROXY_FAILED = 506,
    TAVRO_EV_DATA = 511,
    TAVRO_EV_RESPONSE = 513,
    TAVRO_EV_ENDED = 519,
    TAVRO_EV_ALREADY_FLOWING = 720,
    TAVRO_EV_MERGED_LIST = 820,
};

// Queries of GetTavroStatus.
enum TavroStatusCode : int32_t {
    TAVRO_STATUS_TOP8 = 9,                 // sends the top-8 request (Top8StatusRecord)
    TAVRO_STATUS_RESUBSCRIBE = 25,         // sends the merged subscription again
    TAVRO_STATUS_WATCH_LIST = 26,          // sends the watch-list request
    TAVRO_STATUS_QUOTE = 33,               // sends the quote request (QuoteStatusRecord)
    TAVRO_STATUS_RANGED_RANK = 46,         // sends the ranged rank list (RangedRankStatusRecord)
    TAVRO_STATUS_DECODE = 710,             // decodes the frame in inout on the calling thread
    TAVRO_STATUS_PING = 720,               // the ping time in ms
    TAVRO_STATUS_VERSION = 801,            // the version text
    TAVRO_STATUS_MERGED_LIST = 820,        // the merged subscription list
    TAVRO_STATUS_CONNECTED = 900,          // 1 when connected
    TAVRO_STATUS_SERVER = 901,             // the server's text
    TAVRO_STATUS_CONNECTED_SECONDS = 902,  // seconds since the link was made
    TAVRO_STATUS_BYTES_SENT = 910,
    TAVRO_STATUS_BYTES_RECEIVED = 911,
};

// Rank-list request (natural alignment, pointer last).
struct RankListInfo {
    int32_t observer;
    char text[32];
    int32_t memberMode;
    char userId[32];
    int32_t kind;  // 0 by sector name (34), 1 by ranking text (40)
    int32_t firstRange;
    int32_t secondRange;
    int32_t bondPriceType;
    int32_t sortItemId;
    int32_t sortDirection;
    int32_t memberCount;
    const char* const* members;
};
static_assert(offsetof(RankListInfo, memberCount) == 96);

// One watch-list entry (32 bytes).
struct WatchItem {
    char code[30];
    uint16_t itemId;
};
static_assert(sizeof(WatchItem) == 32);

// Status 9: the top-8 request.
struct Top8StatusRecord {
    int32_t hostObject;
    char sectorName[32];
    char userId[32];
    int32_t memberMode;
    int32_t memberCount;
    const char* const* members;
};

// Status 33: the quote request (`count` tavro::SymbolRecord records).
struct QuoteStatusRecord {
    int32_t count;
    const void* records;
};

// Status 46: the ranged rank list.
struct RangedRankStatusRecord {
    int32_t observer;
    char sectorName[32];
    int32_t sortIndex;
    int32_t startTime;
    int32_t endTime;
};

// Connection and protocol.
// Where this library's thread checks report: the host's report, handed
// over at load (platform/thread/AffinityHandOver.h).
__attribute__((visibility("default"))) void TavroSetAffinityReport(void (*report)(const char* what));
__attribute__((visibility("default"))) int32_t Initialize(TavroEventCallback callback, const ConnectInfo* info);
__attribute__((visibility("default"))) int32_t Connect(const ConnectInfo* info);
__attribute__((visibility("default"))) int32_t DisConnect();
__attribute__((visibility("default"))) int32_t Register(intptr_t observer, intptr_t parameter);
__attribute__((visibility("default"))) int32_t UnRegister(intptr_t observer);
__attribute__((visibility("default"))) int32_t SetWatchList(intptr_t observer, const WatchItem* items, int32_t count,
                                                            int32_t mode);
// The observer's subscriptions grouped by code (empty for an observer that
// is not registered). The array stays valid until the next GetWatchList call
// for the same observer or until the observer is unregistered, whatever
// other observers and threads call meanwhile.
__attribute__((visibility("default"))) tavro::CSymbolArray* GetWatchList(intptr_t observer);
__attribute__((visibility("default"))) int32_t AsyncGetWatchList(int32_t kind, int32_t* outId);
__attribute__((visibility("default"))) int32_t AsyncGetRankList(const RankListInfo* info, int32_t* outId);
__attribute__((visibility("default"))) int32_t AsyncGetHisData(const HisDataInfo* info, int32_t* outId);
// The answer's first data table (a chain, owned by the caller), or nil.
__attribute__((visibility("default"))) tavro::CDataTable* SyncGetHisData(const HisDataInfo* info, int32_t timeoutMs);
__attribute__((visibility("default"))) int32_t SendRawData(const void* data, int32_t length, uint8_t asIs);
__attribute__((visibility("default"))) int32_t GetTavroStatus(int32_t code, void* inout);
__attribute__((visibility("default"))) int32_t SetCustomSector(const char* name, const char* codes, int32_t count,
                                                               int32_t mode);
__attribute__((visibility("default"))) void ZelmcodeToBondcode(const char* source, char* destination,
                                                               int32_t priceKind);
__attribute__((visibility("default"))) int32_t BondcodeToZelmcode(const char* source, char* destination);

// Data items: integer handles from CreateTavroDataItem; an unknown handle
// gives the function's default result. Records: tavro/data/DataItemRecords.h.
__attribute__((visibility("default"))) void* SetSecurityInfoInterface(void* info);
__attribute__((visibility("default"))) int32_t CreateTavroDataItem();
__attribute__((visibility("default"))) int32_t DestoryTavroDataItem(int32_t handle);
__attribute__((visibility("default"))) int32_t SetZelmCode(int32_t handle, const char* code);
__attribute__((visibility("default"))) const char* GetZelmCode(int32_t handle);
__attribute__((visibility("default"))) void SetCycleType(int32_t handle, int32_t cycleType);
__attribute__((visibility("default"))) void SetHQAFInfo(int32_t handle, uint8_t autoFlag, int32_t adjustType,
                                                        double date);
__attribute__((visibility("default"))) int32_t Prepare(int32_t handle, int32_t seriesId, double value, int32_t flag,
                                                       const int32_t* params, int32_t paramCount, double dateTime);
__attribute__((visibility("default"))) int32_t GetCycleLength(int32_t handle, int32_t seriesId, double dateTime);
__attribute__((visibility("default"))) const double* GetCycleArrayPtr(int32_t handle, int32_t seriesId,
                                                                      double dateTime);
__attribute__((visibility("default"))) void GetCycleData(int32_t handle, int32_t seriesId, int32_t cycle, double* value,
                                                         double dateTime);
__attribute__((visibility("default"))) const char* GetTextByCycle(int32_t handle, int32_t seriesId, double dateTime);
__attribute__((visibility("default"))) double GetCycleDateTime(int32_t handle, int32_t cycle, double dateTime);
__attribute__((visibility("default"))) int32_t GetCycleByDateFast(int32_t handle, double date, uint8_t left);
__attribute__((visibility("default"))) int32_t GetDataStartCycle(int32_t handle, int32_t seriesId);
__attribute__((visibility("default"))) int32_t GetLatestDateBef(int32_t handle, int32_t days);
__attribute__((visibility("default"))) double GetRealTimeData(int32_t handle, int32_t fieldId, double dateTime);
__attribute__((visibility("default"))) int32_t GetCycleRealTimeLength(int32_t handle);
__attribute__((visibility("default"))) double GetCycleRealTimeDateTime(int32_t handle, int32_t index);
__attribute__((visibility("default"))) const hqcalc::TZrRealTimeQuote* GetMultiData(int32_t handle, double date);
__attribute__((visibility("default"))) uint8_t IsNeedRequestData(int32_t handle, int32_t seriesId);
__attribute__((visibility("default"))) uint8_t IsSuspention(int32_t handle);
__attribute__((visibility("default"))) void SetSuspention(int32_t handle, uint8_t flag);
__attribute__((visibility("default"))) void ClearLocalData(int32_t handle, uint8_t flag);
__attribute__((visibility("default"))) int32_t ClearNonSeriesData(int32_t handle, uint8_t flag);
__attribute__((visibility("default"))) uint8_t GetLocalKLineStatus(int32_t handle, uint8_t which);
__attribute__((visibility("default"))) int32_t GetLocalKLineDate(int32_t handle, uint8_t which);
__attribute__((visibility("default"))) void SetMarketTimeSep(int32_t handle, const hqcalc::TMarketTimeSep* periods);
__attribute__((visibility("default"))) void SetStockTypePro(int32_t handle, const hqcalc::TStockTypePro* properties);
__attribute__((visibility("default"))) const tavro::TZrShortSmartItem* GetShortSmartData(int32_t handle, int32_t index);
__attribute__((visibility("default"))) const tavro::TZrShortSmartItem* GetSingleIDData(int32_t handle, int32_t eventId,
                                                                                       int32_t index);
__attribute__((visibility("default"))) int32_t GetCountByID(int32_t handle, int32_t id);
__attribute__((visibility("default"))) void SetSSFilter(int32_t handle, int32_t filterType, const int32_t* params,
                                                        int32_t paramCount);
__attribute__((visibility("default"))) tavro::TZrChipData* GetChipData(int32_t handle, int32_t startCycle,
                                                                       int32_t endCycle);
__attribute__((visibility("default"))) const tavro::TZrHQRestoreDataItem* GetDataRestoreData(int32_t handle,
                                                                                             int32_t index);
__attribute__((visibility("default"))) const tavro::TZrConsignCountItem* GetConsignItem(int32_t handle, double price,
                                                                                        int32_t side, int32_t cycle);
__attribute__((visibility("default"))) int32_t GetBABConsignCount(int32_t handle, double price, int32_t side,
                                                                  int32_t kind);
__attribute__((visibility("default"))) int32_t GetTransactionLength(int32_t handle, int32_t seriesId, int32_t start,
                                                                    int32_t end);

}  // extern "C"
