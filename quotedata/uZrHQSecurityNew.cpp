/*
 * Keeps one security's item in a C-style quote library and gives the program typed access to its
 * rows, quotes and dates. The constructor makes the item, whose id goes with the library calls,
 * and the destructor releases it. SetSecurityID comes first in use: it hands the library the code,
 * sessions and type record and picks the rule for dates n trading days back. Prepare then has a
 * row calculated, GetCycleDataPtr keeps its pointer and length in FDataArray, and GetCycleData
 * reads single values from there. The fund position rows are the exception, being built and held
 * here from the list SetLocalData fills. Text crosses to the library in code page 936.
 */
#include "quotedata/uZrHQSecurityNew.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "core/contracts/ZrExceptions.h"
#include "core/datetime/ServerClock.h"
#include "hqcalc/CycleDataCalc.h"
#include "hqcalc/PackageValues.h"
#include "hqcalc/QuoteValues.h"
#include "hqcalc/TradingPeriods.h"
#include "platform/text/Text.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQSecOBServer.h"

namespace quotedata {

namespace {

// Series 290-295 (broker queues) are read straight from the library.
bool IsQueueRow(std::int32_t id) { return id >= 290 && id <= 295; }

// A text into a zero-terminated code page 936 field, never split inside a
// character.
template <std::size_t N>
void PutField(char (&AField)[N], const std::string& AUtf8) {
    // No terminator is written here. At most N - 1 bytes are copied, so the field must already be
    // zeroed, as the value-initialised record in SetSecurityID is.
    const std::string bytes = platform::text::utf8ToCp936(platform::text::truncateCp936(AUtf8, N - 1));
    std::memcpy(AField, bytes.data(), std::min(bytes.size(), N - 1));
}

// The count is of bounds, not of sessions. Bounds past kMaxMarketBounds are dropped so the fixed
// array is never overrun, and unused places stay zero. An empty table gives a count of 0.
hqcalc::TMarketTimeSep SessionRecord(const hqcalc::TArrayMarketTimeSep& ASep) {
    hqcalc::TMarketTimeSep rec{};
    const std::size_t n = std::min<std::size_t>(ASep.size(), hqcalc::kMaxMarketBounds);
    rec.count = static_cast<std::int32_t>(n);
    for (std::size_t i = 0; i < n; ++i)
        rec.bounds[i] = ASep[i];
    return rec;
}

// The last fallback when no clock has been given; the time is cut to whole seconds.
double SystemNow() {
    using namespace std::chrono;
    return core::ServerDateTime(time_point_cast<seconds>(system_clock::now()));
}

// Turns the time of day into a number such as 930, to compare with the market clean time. 09:30 is
// minute 570 of the day: 570 / 60 * 100 gives 900, and 570 % 60 adds 30. The small addend keeps a
// fraction that lands just under a whole minute, such as 569.9999999, from being floored to 09:29.
std::int32_t Hhmm(double ADateTime) {
    const double frac = ADateTime - std::floor(ADateTime);
    const auto minutes = static_cast<std::int32_t>(std::floor(frac * 1440.0 + 1e-6));
    return minutes / 60 * 100 + minutes % 60;
}

}  // namespace

TZrHQNewSecurity::TZrHQNewSecurity(const TTavroItemApi& AApi) : FApi(AApi), FObServer(zrMake<TZrHQSecObServer>()) {
    FItemID = FApi.CreateTavroDataItemC();
}

// The observer is detached and the requests withdrawn first, while the service can still be told
// the GUID they are held under. That step is passed over when no code was ever given or the
// service has no connection object. FOnDestroy comes last but still inside the body, so the
// handler can read members such as the code; the library item is gone by then, so it must not ask
// for rows.
TZrHQNewSecurity::~TZrHQNewSecurity() {
    if (!FSecurityID.empty() && FHQRequestData)
        if (ITavro* tavro = FHQRequestData->GetTavro()) {
            tavro->DetachObserver(FObServer.get());
            FHQRequestData->RemoveSecObj(GetGUID());
        }
    FApi.DestoryTavroDataItemC(FItemID);
    if (FOnDestroy)
        FOnDestroy(this);
}

// The library's item id as decimal text, which the destructor also uses to withdraw this object's
// requests.
std::string TZrHQNewSecurity::GetGUID() { return std::to_string(FItemID); }

IZrObserver* TZrHQNewSecurity::GetObServer() { return FObServer.get(); }

void TZrHQNewSecurity::SetHQRequestData(TZrHQRequestDataImpl* Value) { FHQRequestData = Value; }
void TZrHQNewSecurity::SetHQSecurityManager(IZrHQSecurityManager* Value) { FHQSecurityManager = Value; }
void TZrHQNewSecurity::SetWorldClock(IZrWorldClock* Value) { FWorldClock = Value; }

// The row pointers are dropped before the library gets the new code, because they point into rows
// of the old one. The code is stored as given, while the library and the listing lookup get it in
// upper case. Sessions, type record and date rule are set only when the security manager knows the
// code; otherwise the method ends after passing on the code.
void TZrHQNewSecurity::SetSecurityID(const std::string& Value) {
    FThread.check();
    const std::string old = FSecurityID;
    // Stored before the handler runs, so a handler that asks the object for its code sees the new
    // one and gets the old one as an argument. A change of letter case alone is not reported.
    FSecurityID = Value;
    // The pool lists the object under its code, as the base security object
    // reports its own changes.
    if (FOnChangeCode && !platform::text::asciiEqualNoCase(old, Value))
        FOnChangeCode(this, old, Value);
    const std::string upper = platform::text::asciiUpper(Value);
    FDataArray.clear();
    FApi.SetZelmCodeC(FItemID, platform::text::utf8ToCp936(upper).c_str());
    ZrPtr<IZrHQSecurityInfo> info = FHQSecurityManager ? FHQSecurityManager->GetSecurityInfo(FSecurityID) : nullptr;
    if (!info)
        return;
    const hqcalc::TArrayMarketTimeSep sep = info->GetMarketTimeSep();
    const hqcalc::TMarketTimeSep sessions = SessionRecord(sep);
    FApi.SetMarketTimeSepC(FItemID, &sessions);

    hqcalc::TStockTypePro pro{};
    pro.stockTypeId = info->GetHQTypeID();
    PutField(pro.stockType, info->GetStockType());
    const std::string suffix = info->GetExchange();
    PutField(pro.marketSuffix, suffix);
    PutField(pro.city, info->GetCity());
    pro.ownSessions = info->GetUseOwnMarketTimeSep() ? 1 : 0;
    pro.klineVolumeDivisor = info->GetKLineHisVolumeDiv();
    pro.realTimeVolumeDivisor = info->GetKLineRealTimeVolumeDiv();
    std::string listingDate;
    double issuePrice = 0;
    // Without a listing both fields keep the zeros of the initialised record, and a date text that
    // does not parse as an integer also becomes 0.
    if (FSecurityInfoManager && FSecurityInfoManager(upper, listingDate, issuePrice)) {
        pro.listingDate = platform::text::parseInt32(listingDate).value_or(0);
        pro.issuePrice = issuePrice;
    }
    FApi.SetStockTypeProC(FItemID, &pro);
    FStockType = pro.stockTypeId;

    try {
        FMarketTimeSepDate = info->GetMarketTimeSepDateTime();
        FMarketTimeSepMinute = hqcalc::TimeStampsToMinuteOffsets(hqcalc::DateTimesToTimeStamps(FMarketTimeSepDate));
    } catch (const std::invalid_argument&) {
        // A session table with a bound that is no time of day gives no axis.
        FMarketTimeSepDate.clear();
        FMarketTimeSepMinute.clear();
    }
    // The manager needs no null test here: info could not have been obtained without it.
    FMarketCleanTime = FHQSecurityManager->GetHQMarketCleanByID(FStockType);
    FMarketTimeSep = sep;
    FIsFullDayTrade = hqcalc::IsFullDayTrade(sep);
    FIsCrossDayTrade = hqcalc::IsCrossDayTrade(sep);
    // Only these two suffixes follow the trading calendar. Elsewhere just weekends are skipped, so
    // a public holiday counts as a trading day. The lambdas hold this pointer and are therefore
    // tied to this one object.
    if (suffix == ".SH" || suffix == ".SZ")
        FGetLastDateBefProc = [this](std::int32_t n) { return TradeCalendarRule(n); };
    else
        FGetLastDateBefProc = [this](std::int32_t n) { return WeekdayRule(n); };
}

// Returns 0, meaning no known date, when no calendar has been supplied; GetCycleRealTimeDataTime
// relies on that value.
std::int32_t TZrHQNewSecurity::TradeCalendarRule(std::int32_t n) { return FTradeDate ? FTradeDate(n) : 0; }

// The market's own clock is preferred, as its day can differ from the local one. When it is absent
// or cannot answer for this code, the program's clock is used, then the system's.
double TZrHQNewSecurity::MarketNow() {
    TDateTime now = 0;
    if (FWorldClock && FWorldClock->ZelmCodeNow(FSecurityID, now))
        return now;
    if (FClock)
        return FClock->Now();
    return SystemNow();
}

// Counting starts from the market's current day, moved back to Friday if it falls on a weekend. On
// a Sunday, n = 0 gives Friday and n = 1 gives Thursday; on a Monday, n = 1 steps over Sunday and
// Saturday to Friday. A negative n acts like 0.
std::int32_t TZrHQNewSecurity::WeekdayRule(std::int32_t n) {
    // Day serial 0 (1899-12-30) was a Saturday: serial % 7 is 0 on
    // Saturdays and 1 on Sundays.
    auto weekend = [](double day) {
        const auto dow = static_cast<std::int64_t>(day) % 7;
        return dow == 0 || dow == 1;
    };
    double day = std::floor(MarketNow());
    while (weekend(day))
        day -= 1;
    for (std::int32_t left = n; left > 0; --left) {
        day -= 1;
        while (weekend(day))
            day -= 1;
    }
    return hqcalc::DateTimeToDateInt(day);
}

// Refills the fund position list from the records of this code. The rows made from the list do not
// change until Prepare is called for kFundPositionFirst.
void TZrHQNewSecurity::SetLocalData(const hqcalc::TZrTavroData& ATavroData) {
    auto mine = [&](const hqcalc::TTavroHisData& h) {
        return platform::text::asciiEqualNoCase(h.FZelmCode, FSecurityID) && h.FLineSet.size() == 2;
    };
    // Looked for before anything is cleared, so a package without fund records for this code
    // leaves the present list alone.
    const bool hasFund = std::any_of(ATavroData.FHisData.begin(), ATavroData.FHisData.end(),
                                     [&](const auto& h) { return mine(h) && h.FPeriod == 10 && h.FHisType == 2; });
    if (!hasFund)
        return;
    FFundPositionList.clear();
    for (const hqcalc::TTavroHisData& h : ATavroData.FHisData) {
        if (!mine(h))
            continue;
        for (const hqcalc::TTavroLine& line : h.FLineSet) {
            // Item 1 carries the dates and item 247 the positions, paired by index: value i of
            // each goes into entry i. The two may come in either order, since resizing keeps what
            // the other has already filled in.
            if (line.FItemID != 1 && line.FItemID != 247)
                continue;
            // The list takes each series' length as it is read.
            FFundPositionList.resize(line.FValueArray.size());
            for (std::size_t i = 0; i < line.FValueArray.size(); ++i) {
                const double v = hqcalc::ItemNumber(line.FValueArray[i]);
                // The clamp comes before the cast because converting a double outside the range of
                // int32 is undefined behaviour.
                if (line.FItemID == 1)
                    FFundPositionList[i].FDateTime = static_cast<std::int32_t>(std::trunc(std::clamp(v, -2e9, 2e9)));
                else
                    FFundPositionList[i].FPositon = v;
            }
        }
    }
}

bool TZrHQNewSecurity::IsNeedRequestData(std::uint32_t dwCycleDataID) {
    return FApi.IsNeedRequestDataC(FItemID, static_cast<std::int32_t>(dwCycleDataID)) != 0;
}
bool TZrHQNewSecurity::GetHisLocalDataNew() { return FApi.GetLocalKLineStatusC(FItemID, 0) != 0; }
bool TZrHQNewSecurity::GetHisLocalDataOld() { return FApi.GetLocalKLineStatusC(FItemID, 1) != 0; }

// A day counts as loaded once its quote has a positive previous close; having a record is not
// enough.
bool TZrHQNewSecurity::GetMultiMinuteStatus(std::int32_t nDate) {
    const hqcalc::TZrRealTimeQuote* q = FApi.GetMultiDataC(FItemID, nDate);
    return q && q->PrevClose > 0;
}

// The library drops its rows with the cycle, the adjustment, the code or the
// local data: the pointers kept into them go too.
void TZrHQNewSecurity::SetCycleType(std::int32_t dwCycleType) {
    FCycleType = dwCycleType;
    FDataArray.clear();
    FApi.SetCycleTypeC(FItemID, dwCycleType);
}

void TZrHQNewSecurity::SetHQAFInfo(bool bIsAuto, std::int32_t dwHQAFType, double nDateTime) {
    FDataArray.clear();
    FApi.SetHQAFInfoC(FItemID, bIsAuto ? 1 : 0, dwHQAFType, nDateTime);
}

// The chip array is copied, so the result does not depend on the library's memory after the call.
// Count is passed on as reported, while Data is filled only if there is an array and the count is
// positive. No record gives a default-constructed result.
TVolumeChip TZrHQNewSecurity::GetChipData(std::int32_t iStart, std::int32_t iEnd) {
    TVolumeChip chip;
    const tavro::TZrChipData* c = FApi.GetChipDataC(FItemID, iStart, iEnd);
    if (!c)
        return chip;
    chip.Base = c->base;
    chip.Low = c->low;
    chip.High = c->high;
    chip.MaxValue = c->maxValue;
    chip.Count = c->count;
    if (c->data && c->count > 0)
        chip.Data.assign(c->data, c->data + c->count);
    return chip;
}

std::int32_t TZrHQNewSecurity::GetCycleByDateFast(double dDateTime, bool bLeft) {
    return FApi.GetCycleByDateFastC(FItemID, dDateTime, bLeft ? 1 : 0);
}

// An id below the range needs no test of its own: the negative difference becomes a huge unsigned
// number and fails the size check. The result is null until BuildFundPosition has run, and its
// next run invalidates the pointer.
const std::vector<double>* TZrHQNewSecurity::FundRow(std::int32_t id) const {
    const auto row = static_cast<std::size_t>(id - kFundPositionFirst);
    return row < FFundPositionData.size() ? &FFundPositionData[row] : nullptr;
}

std::int32_t TZrHQNewSecurity::GetDataStartCycle(std::int32_t id) {
    if (id < kFundPositionFirst || id > kFundPositionLast)
        return FApi.GetDataStartCycleC(FItemID, id);
    const std::vector<double>* row = FundRow(id);
    if (!row)
        return 0;
    // The answer for a fund row is the 1-based place of its first non-zero value, so 0 can mean
    // there is none. A row of 0, 0, 35 gives 3.
    const auto it = std::find_if(row->begin(), row->end(), [](double v) { return v != 0; });
    return it == row->end() ? 0 : static_cast<std::int32_t>(it - row->begin()) + 1;
}

std::int32_t TZrHQNewSecurity::GetCycleLength(std::int32_t id, double dDateTime) {
    if (id < kFundPositionFirst || id > kFundPositionLast)
        return FApi.GetCycleLengthC(FItemID, id, dDateTime);
    // The fund rows are built with equal length, so the first one answers for them all.
    return FFundPositionData.empty() ? 0 : static_cast<std::int32_t>(FFundPositionData.front().size());
}

bool TZrHQNewSecurity::Prepare(std::int32_t id, double AValue, std::int32_t AFlag, const std::vector<double>& AParams,
                               double dDateTime) {
    FThread.check();
    // Preparing the first fund row builds all three together, without calling the library's
    // PrepareC.
    if (id == kFundPositionFirst) {
        BuildFundPosition(AParams);
        return true;
    }
    // The library computes no strategy from periods it cannot use; the user
    // is told why here, on the main thread.
    if (id == hqcalc::kMaStrategyRow && FCycleType == hqcalc::ct1Min && AParams.size() >= hqcalc::kMaStrategyParams)
        if (const char* error =
                hqcalc::MaStrategyParamError(hqcalc::RoundToInt(AParams[0]), hqcalc::RoundToInt(AParams[1])))
            if (FMessageBox)
                FMessageBox->ShowMessageBox(error, "", TMsgIcon::Warning, TMsgButtons::Ok);
    // The warning above does not end the method; the library is still asked to prepare the row and
    // its result is returned.
    std::int32_t result = 0;
    if (AParams.empty()) {
        result = FApi.PrepareC(FItemID, id, AValue, AFlag, nullptr, 0, dDateTime);
    } else {
        if (AParams.size() > kMaxPrepareParams && FMessageBox)
            FMessageBox->ShowMessageBox("参数过长", "", TMsgIcon::None, TMsgButtons::Ok);
        const std::size_t n = std::min(AParams.size(), kMaxPrepareParams);
        // Parameters travel as whole hundredths: 2.5 is sent as 250, and digits beyond the second
        // decimal are rounded away. Those past kMaxPrepareParams are left out, after the message
        // if there is a message box.
        std::int32_t values[kMaxPrepareParams] = {};
        for (std::size_t i = 0; i < n; ++i)
            values[i] = hqcalc::RoundToInt(AParams[i] * 100);
        result = FApi.PrepareC(FItemID, id, AValue, AFlag, values, static_cast<std::int32_t>(n), dDateTime);
    }
    // The library read the row anew: what was kept of it is taken again.
    GetCycleDataPtr(id, dDateTime);
    return result != 0;
}

// Lays the fund positions on the bars by walking two date lists side by side, so both must be in
// ascending order. A value is placed only where the date equals the bar's time exactly, and the
// other bars stay 0. With bars on days 3, 4 and 5 and positions of 0.5 on day 3 and 0.75 on day 5,
// the row becomes 50, 0, 75.
void TZrHQNewSecurity::BuildFundPosition(const std::vector<double>& AParams) {
    // Row 0 holds the bar times. Taking it anew also makes sure that FDataArray has an element 0
    // to copy on the next line.
    GetCycleDataPtr(0, 0);
    const TZrSecurityCycleData bars = FDataArray[0];
    const std::size_t n = bars.PData ? static_cast<std::size_t>(std::max(bars.nDataLength, 0)) : 0;
    const std::size_t m = FFundPositionList.size();
    FFundPositionData.assign(3, std::vector<double>(n, 0.0));
    if (n > 0 && m > 0) {
        auto dateOf = [&](std::size_t p) { return hqcalc::DateIntToDateTime(FFundPositionList[p].FDateTime); };
        // The two date ranges do not overlap, so nothing can match. The return leaves all three
        // rows at zero, the parameter rows included.
        if (dateOf(m - 1) < bars.PData[0] || dateOf(0) > bars.PData[n - 1])
            return;
        std::vector<double>& row = FFundPositionData[0];
        std::size_t p = 0;
        for (std::size_t i = 0; i < n; ++i) {
            while (p < m && dateOf(p) < bars.PData[i])
                ++p;
            if (p < m && dateOf(p) == bars.PData[i]) {
                row[i] = FFundPositionList[p].FPositon * 100;
                ++p;
            }
        }
        // The newest bar may have no published position yet and then takes over that of the bar
        // before it: 50, 60, 0 becomes 50, 60, 60.
        if (n > 1 && row[n - 1] == 0)
            row[n - 1] = row[n - 2];
    }
    // The two parameters become constant rows as long as the bars, the first rounded to an integer
    // and the second unchanged. Any other number of parameters leaves both rows at zero.
    if (AParams.size() == 2) {
        std::fill(FFundPositionData[1].begin(), FFundPositionData[1].end(), hqcalc::RoundToInt(AParams[0]));
        std::fill(FFundPositionData[2].begin(), FFundPositionData[2].end(), AParams[1]);
    }
}

// Refreshes one entry of FDataArray, growing the table as needed. For library rows a positive
// length goes with a non-null pointer, and GetCycleData relies on that. Fund rows record a length
// but no pointer, because their values are read from FFundPositionData.
void TZrHQNewSecurity::GetCycleDataPtr(std::int32_t id, double dDateTime) {
    if (id < 0)
        return;
    if (FDataArray.size() < static_cast<std::size_t>(id) + 1)
        FDataArray.resize(static_cast<std::size_t>(id) + 1);
    // The reference is taken after the resize, which may move the elements.
    TZrSecurityCycleData& entry = FDataArray[static_cast<std::size_t>(id)];
    if (id >= kFundPositionFirst && id <= kFundPositionLast) {
        const std::vector<double>* row = FundRow(id);
        entry.nDataLength = row ? static_cast<std::int32_t>(row->size()) : 0;
        entry.PData = nullptr;
        return;
    }
    // The library holds a row still until it is prepared again, so the length
    // and the pointer belong together until then.
    entry.nDataLength = FApi.GetCycleLengthC(FItemID, id, dDateTime);
    entry.PData = entry.nDataLength > 0 ? FApi.GetCycleArrayPtrC(FItemID, id, dDateTime) : nullptr;
    if (!entry.PData)
        entry.nDataLength = 0;
}

// Return is 0 whenever the row or the cycle does not exist, so a caller cannot tell a missing
// value from a real zero. An id past the end of FDataArray is not fetched here: after a change of
// code, cycle or adjustment the table is empty, and reads give 0 until Prepare or GetCycleDataPtr
// has enlarged it. Within the table, an entry without a pointer is fetched on demand.
void TZrHQNewSecurity::GetCycleData(std::int32_t id, std::int32_t iCycle, double& Return, double dDateTime) {
    Return = 0;
    if (IsQueueRow(id)) {
        FApi.GetCycleDataC(FItemID, id, iCycle, &Return, dDateTime);
        return;
    }
    if (id < 0 || static_cast<std::size_t>(id) >= FDataArray.size())
        return;
    if (id >= kFundPositionFirst && id <= kFundPositionLast) {
        const std::vector<double>* row = FundRow(id);
        if (row && iCycle >= 0 && static_cast<std::size_t>(iCycle) < row->size())
            Return = (*row)[static_cast<std::size_t>(iCycle)];
        return;
    }
    if (!FDataArray[static_cast<std::size_t>(id)].PData)
        GetCycleDataPtr(id, dDateTime);
    const TZrSecurityCycleData& entry = FDataArray[static_cast<std::size_t>(id)];
    if (entry.PData && iCycle >= 0 && iCycle < entry.nDataLength)
        Return = entry.PData[iCycle];
}

std::string TZrHQNewSecurity::GetTextByCycle(std::int32_t id, double dDateTime) {
    const char* text = FApi.GetTextByCycleC(FItemID, id, dDateTime);
    return text ? platform::text::cp936ToUtf8(text) : std::string();
}

// Despite the name this returns a copy, which stays usable after the row is prepared again.
std::vector<double> TZrHQNewSecurity::GetCycleArrayPtr(std::int32_t id, double dDateTime) {
    if (id >= kFundPositionFirst && id <= kFundPositionLast) {
        const std::vector<double>* row = FundRow(id);
        return row ? *row : std::vector<double>();
    }
    // Both from the row as last prepared: it does not move in between.
    const std::int32_t n = FApi.GetCycleLengthC(FItemID, id, dDateTime);
    const double* p = n > 0 ? FApi.GetCycleArrayPtrC(FItemID, id, dDateTime) : nullptr;
    if (!p)
        return {};
    return std::vector<double>(p, p + n);
}

double TZrHQNewSecurity::GetCycleDateTime(std::int32_t iCycle, double dDateTime) {
    return FApi.GetCycleDateTimeC(FItemID, iCycle, dDateTime);
}

bool TZrHQNewSecurity::ClearLocalData(bool isNeed) {
    FDataArray.clear();
    FApi.ClearLocalDataC(FItemID, isNeed ? 1 : 0);
    return true;
}

bool TZrHQNewSecurity::GetIsSuspention() { return FApi.IsSuspentionC(FItemID) != 0; }
void TZrHQNewSecurity::SetIsSuspention(bool Value) { FApi.SetSuspentionC(FItemID, Value ? 1 : 0); }

// The library's record is copied out, and a missing one comes back as zeros. The other getters
// that return a record by value work the same way.
TZrShortSmartItem TZrHQNewSecurity::GetShortSmartData(std::int32_t nIndex) {
    TZrShortSmartItem out{};
    if (const TZrShortSmartItem* p = FApi.GetShortSmartDataC(FItemID, nIndex))
        out = *p;
    return out;
}

TZrShortSmartItem TZrHQNewSecurity::GetSingleIDData(std::int32_t AID, std::int32_t AIndex) {
    TZrShortSmartItem out{};
    if (const TZrShortSmartItem* p = FApi.GetSingleIDDataC(FItemID, AID, AIndex))
        out = *p;
    return out;
}

// Either of the two rights is enough. Without a rights check the guarded ids are refused, while
// ids outside the three ranges are open to everyone: 85 needs 4011 or F_CAPITALFLOW, 97 needs
// nothing.
bool TZrHQNewSecurity::IsAuthorize(std::int32_t id) {
    auto any = [&](const char* a, const char* b) { return FRightsCheck && (FRightsCheck(a) || FRightsCheck(b)); };
    if (id >= 83 && id <= 90)
        return any("4011", "F_CAPITALFLOW");
    if (id >= 91 && id <= 92)
        return any("4012", "F_VALUATIONINDEX");
    if (id >= 93 && id <= 96)
        return any("4014", "F_TRENDINDEX");
    return true;
}

// Replaces the table in the library alone; the session fields kept in this object stay as
// SetSecurityID set them.
void TZrHQNewSecurity::SetMinuteSepInfo(const hqcalc::TArrayMarketTimeSep& AMinSep) {
    const hqcalc::TMarketTimeSep rec = SessionRecord(AMinSep);
    FApi.SetMarketTimeSepC(FItemID, &rec);
}

// The argument has two meanings, told apart by size. From 18000000 up it is a date, so 20240105 is
// used as it stands; anything smaller is a number of trading days back, so 1 goes through
// GetMultiDataDate. The limits keep both casts within int32.
hqcalc::TZrRealTimeQuote TZrHQNewSecurity::GetMultiData(double dDateTime) {
    std::int32_t date = 0;
    if (dDateTime >= 18000000)
        date = static_cast<std::int32_t>(std::min(dDateTime, 2e9));
    else
        date = GetMultiDataDate(static_cast<std::int32_t>(std::trunc(std::max(dDateTime, -1e9))));
    hqcalc::TZrRealTimeQuote out{};
    if (const hqcalc::TZrRealTimeQuote* q = FApi.GetMultiDataC(FItemID, date))
        out = *q;
    return out;
}

// Index 0 is the day of the current quote, or the calendar's day if the quote has no time. Higher
// indexes count back from the market's day and take one more step until the clean time has passed.
// With a clean time of 900 and the weekday rule, index 1 on a Monday at 08:30 gives Thursday,
// since Friday is still the current day; at 09:01 it gives Friday.
std::int32_t TZrHQNewSecurity::GetMultiDataDate(std::int32_t nIndex) {
    const hqcalc::TZrRealTimeQuote* q = FApi.GetMultiDataC(FItemID, 0);
    if (!q)
        return 0;
    if (nIndex == 0)
        return q->TradeDateTime != 0 ? hqcalc::DateTimeToDateInt(q->TradeDateTime) : TradeCalendarRule(0);
    if (!FGetLastDateBefProc)
        return 0;
    // A quote time without a time of day, 0 included, skips the clean time test.
    if (q->TradeDateTime == std::floor(q->TradeDateTime))
        return FGetLastDateBefProc(nIndex);
    // Before the clean time the market has not opened its new day yet.
    if (FMarketCleanTime >= Hhmm(MarketNow()))
        return FGetLastDateBefProc(nIndex + 1);
    return FGetLastDateBefProc(nIndex);
}

std::int32_t TZrHQNewSecurity::GetCycleRealTimeLength() { return FApi.GetCycleRealTimeLengthC(FItemID); }

double TZrHQNewSecurity::GetRealTimeData(std::int32_t AFieldID, double dDateTime) {
    return FApi.GetRealTimeDataC(FItemID, AFieldID, dDateTime);
}

void TZrHQNewSecurity::SetGlobalRealTimeData(IGlobalRealTimeData* Value) { FGlobalRealTimeData = Value; }

// The item is kept between calls and fetched again once its code differs from this object's or it
// is no longer valid. That is why SetSecurityID does not have to reset it.
ZrPtr<IRealTimeItem> TZrHQNewSecurity::GetHQGlobalRealTimeItem() {
    if (FHQGlobalRealTimeItem && FHQGlobalRealTimeItem->GetSecurityID() == FSecurityID &&
        FHQGlobalRealTimeItem->IsValid())
        return FHQGlobalRealTimeItem;
    FHQGlobalRealTimeItem = FGlobalRealTimeData ? FGlobalRealTimeData->GetRealTimeItem(FSecurityID) : nullptr;
    return FHQGlobalRealTimeItem;
}

std::int32_t TZrHQNewSecurity::GetLevel2ConsignTotalCount(double dPrice, std::int32_t dSide) {
    return FApi.GetBABConsignCountC(FItemID, dPrice, dSide, 2);
}

std::int32_t TZrHQNewSecurity::GetLevel2ConsignCountLength(double dPrice, std::int32_t dSide) {
    return FApi.GetBABConsignCountC(FItemID, dPrice, dSide, 1);
}

TZrConsignCountItem TZrHQNewSecurity::GetLevel2ConsignCountData(double dPrice, std::int32_t dSide,
                                                                std::int32_t iCycle) {
    TZrConsignCountItem out{};
    if (const TZrConsignCountItem* p = FApi.GetConsignItemC(FItemID, dPrice, dSide, iCycle))
        out = *p;
    return out;
}

// Counts the indexes from iStart to iEnd, both included, after cutting them to the data there is.
// With 100 rows, 90 to 120 gives 10; a range wholly outside or reversed gives 0.
std::int32_t TZrHQNewSecurity::GetRestoreLength(std::int32_t, std::int32_t iStart, std::int32_t iEnd) {
    const std::int32_t count = GetDataCount();
    const std::int32_t first = std::max(iStart, 0);
    const std::int32_t last = std::min(iEnd, count - 1);
    return last >= first ? last - first + 1 : 0;
}

TZrHQRestoreDataItem TZrHQNewSecurity::GetRestoreData(std::int32_t nIndex) {
    TZrHQRestoreDataItem out{};
    if (const TZrHQRestoreDataItem* p = FApi.GetDataRestoreDataC(FItemID, nIndex))
        out = *p;
    return out;
}

std::int32_t TZrHQNewSecurity::GetDataCount() { return FApi.GetCycleLengthC(FItemID, 289, 0); }

std::int32_t TZrHQNewSecurity::GetTransactionLength(std::int32_t id, std::int32_t iStart, std::int32_t iEnd) {
    return FApi.GetTransactionLenC(FItemID, id, iStart, iEnd);
}

// The index is a number of trading days back, as in GetMultiDataDate, not a bar number. An unknown
// date gives 0.
double TZrHQNewSecurity::GetCycleRealTimeDataTime(std::int32_t iCycle) {
    const std::int32_t date = GetMultiDataDate(iCycle);
    return date > 0 ? hqcalc::DateIntToDateTime(date) : 0;
}

// Until a code known to the security manager has been set there is no date rule; today's date is
// then returned, whatever number of days was asked for.
std::int32_t TZrHQNewSecurity::GetLatestDateBef(std::int32_t ABeforedays) {
    if (FGetLastDateBefProc)
        return FGetLastDateBefProc(ABeforedays);
    return hqcalc::DateTimeToDateInt(FClock ? FClock->Now() : SystemNow());
}

std::int32_t TZrHQNewSecurity::GetExtendDataLength(std::int32_t dwCycleType, double dParam) {
    if (dwCycleType != 1)
        return 0;
    return FApi.GetCountByIDC(FItemID, static_cast<std::int32_t>(std::trunc(std::clamp(dParam, -2e9, 2e9))));
}

// Takes a comma-separated list, so "5,8" gives 5 and 8, and an empty text sends no numbers. The
// whole list is parsed before the library is called: a part that is not an integer throws and
// leaves the library's filter untouched, even if it lies beyond the limit.
void TZrHQNewSecurity::SetFilter(std::int32_t AType, const std::string& AParam) {
    std::vector<std::int32_t> numbers;
    if (!AParam.empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = AParam.find(',', start);
            const std::string part =
                AParam.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const std::optional<std::int32_t> n = platform::text::parseInt32(part);
            if (!n)
                throw EConvertError("'" + part + "' is not a valid integer value");
            numbers.push_back(*n);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    // The library's filter holds at most 50 numbers; the rest are dropped
    // rather than written past it.
    if (numbers.size() > kMaxFilterParams)
        numbers.resize(kMaxFilterParams);
    FApi.SetSSFilterC(FItemID, AType, numbers.data(), static_cast<std::int32_t>(numbers.size()));
    FIsResetSSData = true;
}

// The last argument picks the end of the local K-line data, 0 for the last date and 1 for the
// first. A date of 0 becomes an empty text rather than "0".
std::string TZrHQNewSecurity::GetHistoryDataEndDate() {
    const std::int32_t d = FApi.GetLocalKLineDateC(FItemID, 0);
    return d == 0 ? std::string() : std::to_string(d);
}

std::string TZrHQNewSecurity::GetHistoryDataStartDate() {
    const std::int32_t d = FApi.GetLocalKLineDateC(FItemID, 1);
    return d == 0 ? std::string() : std::to_string(d);
}

}  // namespace quotedata
