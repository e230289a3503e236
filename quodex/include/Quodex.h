#ifndef TARSK_QUODEX_H
#define TARSK_QUODEX_H

/* libQuodex.so, the quotes configuration library: counted objects that
 * answer, from the installation's "HQ/StockTypeMap.xml" and
 * "HQ/StockTypeVariables.xml" (the user's copies first), a security code's
 * type and its trading periods, clean time and volume divisors, the world's
 * city clocks and zone conversions, the market's time now, and the
 * variables of a quote type. Valid C11 and C++.
 *
 * A host calls CreateInterface with IID_StockTypeMapManager or
 * IID_StockTypeVariables and receives a new object holding one reference;
 * it releases it when done. The map manager's second interface, IWorldClock,
 * is reached through its QueryInterface only. Every call of CreateInterface
 * reads its file again.
 *
 * Conventions of every interface here:
 *  - an interface is a struct whose first member points to its table of
 *    functions in slot order, each taking the interface pointer first;
 *    QueryInterface, AddRef and Release head every table (ComTypes.h);
 *  - texts are zero-terminated UTF-16 (char16_t); a null text reads as
 *    empty;
 *  - a text getter takes the caller's buffer and its length in units and
 *    answers the value's whole length: nothing is written past the buffer,
 *    a value too long is cut to length - 1 units (never through a surrogate
 *    pair) and terminated, and a null buffer or a length below 1 receives
 *    nothing;
 *  - integer look-ups answer -1 for "not found"; booleans are one byte
 *    (0 or 1);
 *  - a null out pointer answers E_POINTER (false for the boolean slots);
 *  - date-times are days since 1899-12-30 00:00 with the time of day as the
 *    fraction (0.25 is 06:00);
 *  - an object is used by one thread at a time; different objects are
 *    independent. */

#include <stddef.h>
#include <stdint.h>

#include "platform/com/ComTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* {D39A1C35-2D3F-4ADF-A550-B825B9307E22} */
static const GUID IID_StockTypeMapManager TARSK_COM_UNUSED = {
    0xD39A1C35, 0x2D3F, 0x4ADF, {0xA5, 0x50, 0xB8, 0x25, 0xB9, 0x30, 0x7E, 0x22}};
/* {137E4C11-6B75-46AC-AB60-4965D771E553}: the map manager's world clock. */
static const GUID IID_WorldClock TARSK_COM_UNUSED = {
    0x137E4C11, 0x6B75, 0x46AC, {0xAB, 0x60, 0x49, 0x65, 0xD7, 0x71, 0xE5, 0x53}};
/* {0F2C87A0-648F-4D1A-830C-BA6AE057FED3} */
static const GUID IID_StockTypeInfo TARSK_COM_UNUSED = {
    0x0F2C87A0, 0x648F, 0x4D1A, {0x83, 0x0C, 0xBA, 0x6A, 0xE0, 0x57, 0xFE, 0xD3}};
/* {45744507-7C50-40DC-BFB3-C5322ABEF147} */
static const GUID IID_StockTypeVariables TARSK_COM_UNUSED = {
    0x45744507, 0x7C50, 0x40DC, {0xBF, 0xB3, 0xC5, 0x32, 0x2A, 0xBE, 0xF1, 0x47}};

#define QUODEX_MAX_BOUNDS 10

/* A type's trading periods: HHMM boundaries (930 is 09:30) in pairs of
 * open and close; slots at and beyond count are 0. 44 bytes. */
typedef struct TradingPeriods {
    int32_t count;
    int32_t bounds[QUODEX_MAX_BOUNDS];
} TradingPeriods;

/* The boundaries as fractions of a day (0.5 is 12:00), 1.0 added to a
 * boundary after the first that is not later than the first (it lies on
 * the next day). A boundary that is no time of day (an hour above 23, a
 * minute above 59, below 0), and every slot at and beyond count, is 0.
 * 88 bytes. */
typedef struct PeriodTimes {
    int32_t count;
    int32_t reserved;
    double times[QUODEX_MAX_BOUNDS];
} PeriodTimes;

/* One city of the world clock. The summer period runs from its start month
 * and day to its end month and day, both included; in it the city's clock
 * is summerDiff hours ahead of its standard offset gmt. The two times are
 * the times of day of the summer dates, as fractions of a day. 88 bytes. */
typedef struct ClockRecord {
    char16_t city[20]; /* at most 19 units and a terminator */
    double gmt;        /* hours east of Greenwich: 8, -5, 5.5 */
    int32_t summerStartMonth;
    int32_t summerStartDay;
    double summerStartTime;
    int32_t summerEndMonth;
    int32_t summerEndDay;
    int32_t summerDiff;
    int32_t reserved;
    double summerEndTime;
} ClockRecord;

TARSK_COM_STATIC_ASSERT(sizeof(TradingPeriods) == 44, "TradingPeriods is 44 bytes");
TARSK_COM_STATIC_ASSERT(sizeof(PeriodTimes) == 88 && offsetof(PeriodTimes, times) == 8, "PeriodTimes is 88 bytes");
TARSK_COM_STATIC_ASSERT(sizeof(ClockRecord) == 88, "ClockRecord is 88 bytes");
TARSK_COM_STATIC_ASSERT(offsetof(ClockRecord, gmt) == 40 && offsetof(ClockRecord, summerStartTime) == 56 &&
                            offsetof(ClockRecord, summerDiff) == 72 && offsetof(ClockRecord, summerEndTime) == 80,
                        "ClockRecord's fields lie at their offsets");

typedef struct IStockTypeInfo IStockTypeInfo;
typedef struct IStockTypeMapManager IStockTypeMapManager;
typedef struct IWorldClock IWorldClock;
typedef struct IStockTypeVariables IStockTypeVariables;

/* What a security's type is configured with, made for one code by the map
 * manager's GetStockTypeInfo. The setters change this object only. */
typedef struct IStockTypeInfoVtbl {
    HRESULT (*QueryInterface)(IStockTypeInfo* self, const GUID* iid, void** out);
    uint32_t (*AddRef)(IStockTypeInfo* self);
    uint32_t (*Release)(IStockTypeInfo* self);
    int32_t (*GetTypeCode)(IStockTypeInfo* self, char16_t* buffer, int32_t length); /* "A.SH" */
    void (*SetTypeCode)(IStockTypeInfo* self, const char16_t* value);
    int32_t (*GetTypeId)(IStockTypeInfo* self);
    void (*SetTypeId)(IStockTypeInfo* self, int32_t value);
    int32_t (*GetSuffix)(IStockTypeInfo* self, char16_t* buffer, int32_t length); /* ".SH" */
    void (*SetSuffix)(IStockTypeInfo* self, const char16_t* value);
    int32_t (*GetIndexCode)(IStockTypeInfo* self, char16_t* buffer, int32_t length);
    void (*SetIndexCode)(IStockTypeInfo* self, const char16_t* value);
    int32_t (*GetDefaultSector)(IStockTypeInfo* self, char16_t* buffer, int32_t length);
    void (*SetDefaultSector)(IStockTypeInfo* self, const char16_t* value);
    int32_t (*GetMarketCleanTime)(IStockTypeInfo* self); /* HHMM */
    void (*SetMarketCleanTime)(IStockTypeInfo* self, int32_t value);
    int32_t (*GetValueA)(IStockTypeInfo* self); /* free for the host; 0 */
    void (*SetValueA)(IStockTypeInfo* self, int32_t value);
    int32_t (*GetValueB)(IStockTypeInfo* self); /* free for the host; 0 */
    void (*SetValueB)(IStockTypeInfo* self, int32_t value);
    int32_t (*GetHisDir)(IStockTypeInfo* self, char16_t* buffer, int32_t length);
    void (*SetHisDir)(IStockTypeInfo* self, const char16_t* value);
    int32_t (*GetClockCity)(IStockTypeInfo* self, char16_t* buffer, int32_t length);
    void (*SetClockCity)(IStockTypeInfo* self, const char16_t* value);
    void (*GetTradingPeriods)(IStockTypeInfo* self, TradingPeriods* out);
    void (*SetTradingPeriods)(IStockTypeInfo* self, TradingPeriods value); /* a count outside 0..10 is clamped */
    uint8_t (*IsGlobalIndex)(IStockTypeInfo* self);
    void (*SetGlobalIndex)(IStockTypeInfo* self, uint8_t value);
    void (*GetPeriodTimes)(IStockTypeInfo* self, PeriodTimes* out);
    double (*GetKLineHisVolumeDiv)(IStockTypeInfo* self);
    void (*SetKLineHisVolumeDiv)(IStockTypeInfo* self, double value);
    double (*GetKLineRealTimeVolumeDiv)(IStockTypeInfo* self);
    void (*SetKLineRealTimeVolumeDiv)(IStockTypeInfo* self, double value);
} IStockTypeInfoVtbl;
struct IStockTypeInfo {
    const IStockTypeInfoVtbl* lpVtbl;
};

/* The stock-type map. QueryInterface answers this interface for
 * IID_StockTypeMapManager and IID_IUnknown, the world clock for
 * IID_WorldClock, else E_NOINTERFACE with the out pointer untouched. */
typedef struct IStockTypeMapManagerVtbl {
    HRESULT (*QueryInterface)(IStockTypeMapManager* self, const GUID* iid, void** out);
    uint32_t (*AddRef)(IStockTypeMapManager* self);
    uint32_t (*Release)(IStockTypeMapManager* self);
    /* A new information object for the code with one reference: the type the
     * security directory knows for it, joined with the code's suffix; a code
     * the directory does not know is answered as "600000.SH". S_OK, or
     * E_FAIL when no object can be made. */
    HRESULT (*GetStockTypeInfo)(IStockTypeMapManager* self, const char16_t* code, IStockTypeInfo** out);
    /* These four look at the types in the order of their keys (type and
     * suffix) and take the first with the id or type code; -1 when none. */
    int32_t (*GetTypeCodeById)(IStockTypeMapManager* self, int32_t id, char16_t* buffer, int32_t length);
    int32_t (*GetTypeIdByCode)(IStockTypeMapManager* self, const char16_t* typeCode); /* exact case */
    int32_t (*GetOpenTime)(IStockTypeMapManager* self, int32_t id);                   /* the first boundary */
    int32_t (*GetMarketCleanTime)(IStockTypeMapManager* self, int32_t id);            /* HHMM */
    int32_t (*GetCloseTime)(IStockTypeMapManager* self, int32_t id);                  /* the last boundary; 0 without */
} IStockTypeMapManagerVtbl;
struct IStockTypeMapManager {
    const IStockTypeMapManagerVtbl* lpVtbl;
};

/* The map manager's world clock; its first three slots act on the map
 * manager (one count for both interfaces). Offsets are hours east of
 * Greenwich and name the city clock with that offset (the first of the
 * file's cities with it). */
typedef struct IWorldClockVtbl {
    HRESULT (*QueryInterface)(IWorldClock* self, const GUID* iid, void** out);
    uint32_t (*AddRef)(IWorldClock* self);
    uint32_t (*Release)(IWorldClock* self);
    /* The city's whole record; false, and nothing written, for an unknown city. */
    uint8_t (*GetCityClock)(IWorldClock* self, const char16_t* city, ClockRecord* out);
    /* The city's wall clock at *time to this computer's, whose zone counts by
     * its standard offset in whole hours towards zero (5 for +05:30); false,
     * and *time unchanged, when the city or that offset has no clock. */
    uint8_t (*CityTimeToLocal)(IWorldClock* self, const char16_t* city, double* time);
    /* The wall clock of offset `from` at *time to that of offset `to`, each
     * with its city's summer hours: true with *time unchanged when the two are
     * equal; false, *time unchanged, when either has no clock. */
    uint8_t (*ConvertZoneTime)(IWorldClock* self, double from, double to, double* time);
    /* The wall clock now at the city of the code's type: UTC now, moved by
     * the city's offset and its summer hours. False, *time unchanged, when
     * the type has no city or the city no clock. */
    uint8_t (*GetMarketTime)(IWorldClock* self, const char16_t* code, double* time);
    /* Whether `time` is the market's time now, to the millisecond. */
    uint8_t (*IsMarketTimeNow)(IWorldClock* self, const char16_t* code, double time);
} IWorldClockVtbl;
struct IWorldClock {
    const IWorldClockVtbl* lpVtbl;
};

/* The variables by quote type. QueryInterface answers this interface for
 * IID_StockTypeVariables and IID_IUnknown; for any other identifier it sets
 * the out pointer to null and answers E_NOINTERFACE. */
typedef struct IStockTypeVariablesVtbl {
    HRESULT (*QueryInterface)(IStockTypeVariables* self, const GUID* iid, void** out);
    uint32_t (*AddRef)(IStockTypeVariables* self);
    uint32_t (*Release)(IStockTypeVariables* self);
    /* The variable `name` (any case) of the code's quote type ("F10_URL" of
     * "600000.SH"); -1, and an empty buffer, for an empty code, an unknown
     * variable, or when no map manager could be had. */
    int32_t (*GetVariable)(IStockTypeVariables* self, const char16_t* code, const char16_t* name, char16_t* buffer,
                           int32_t length);
} IStockTypeVariablesVtbl;
struct IStockTypeVariables {
    const IStockTypeVariablesVtbl* lpVtbl;
};

/* A new map manager (files read now) for IID_StockTypeMapManager, or
 * variables object for IID_StockTypeVariables, with one reference: S_OK.
 * E_NOTIMPL, *out untouched, for any other identifier; E_POINTER for a null
 * out pointer; E_OUTOFMEMORY when the object cannot be made. A missing or
 * broken file is logged and leaves the object empty. */
/* Where this library's thread checks report: the host's report, handed
 * over at load (platform/thread/AffinityHandOver.h). */
TARSK_COM_API void QuodexSetAffinityReport(void (*report)(const char* what));
TARSK_COM_API HRESULT CreateInterface(const GUID* iid, void** out);
/* S_FALSE while an object of this library lives, else S_OK. */
TARSK_COM_API HRESULT DllCanUnloadNow(void);
/* No class is served: E_POINTER for a null out pointer, else *out = null and
 * CLASS_E_CLASSNOTAVAILABLE. */
TARSK_COM_API HRESULT DllGetClassObject(const GUID* clsid, const GUID* iid, void** out);
/* Nothing to register: S_OK. */
TARSK_COM_API HRESULT DllRegisterServer(void);
TARSK_COM_API HRESULT DllUnregisterServer(void);

#ifdef __cplusplus
}
#endif

#endif
