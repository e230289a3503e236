/*
 * Holds the settings of one security code behind a table of plain functions. The constructor asks
 * the outside factory for a directory, takes the code's record from it and keeps one reference to
 * that record until the destructor. Most of the rest is plain storage: the map manager fills it
 * through the same setters a caller can use, and the getters hand it out. The trading periods get
 * more work: SetTradingPeriods brings them into a fixed form, and GetPeriodTimes relies on that
 * form to turn boundaries into day fractions.
 */
#include "quodex/HQStockTypeInfo.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "hqcalc/TradingPeriods.h"
#include "quodex/CommonUnit.h"
#include "quodex/CorvexClient.h"

namespace quodex {
namespace {

using platform::com::CopyText;
template <auto Method, auto Fail = 0>
using InfoSlot = platform::com::Slot<HQStockTypeInfo, Method, Fail>;

// Designated initialisers must follow the order in which the table declares its members. The text
// getters carry -1 as their Fail value, and so does GetTypeId, whose unset value is -1 too.
const IStockTypeInfoVtbl kInfoVtbl = {
    .QueryInterface = &InfoSlot<&HQStockTypeInfo::QueryInterface, E_FAIL>::call,
    .AddRef = &InfoSlot<&HQStockTypeInfo::AddRef>::call,
    .Release = &InfoSlot<&HQStockTypeInfo::Release>::call,
    .GetTypeCode = &InfoSlot<&HQStockTypeInfo::GetTypeCode, -1>::call,
    .SetTypeCode = &InfoSlot<&HQStockTypeInfo::SetTypeCode>::call,
    .GetTypeId = &InfoSlot<&HQStockTypeInfo::GetTypeId, -1>::call,
    .SetTypeId = &InfoSlot<&HQStockTypeInfo::SetTypeId>::call,
    .GetSuffix = &InfoSlot<&HQStockTypeInfo::GetSuffix, -1>::call,
    .SetSuffix = &InfoSlot<&HQStockTypeInfo::SetSuffix>::call,
    .GetIndexCode = &InfoSlot<&HQStockTypeInfo::GetIndexCode, -1>::call,
    .SetIndexCode = &InfoSlot<&HQStockTypeInfo::SetIndexCode>::call,
    .GetDefaultSector = &InfoSlot<&HQStockTypeInfo::GetDefaultSector, -1>::call,
    .SetDefaultSector = &InfoSlot<&HQStockTypeInfo::SetDefaultSector>::call,
    .GetMarketCleanTime = &InfoSlot<&HQStockTypeInfo::GetMarketCleanTime>::call,
    .SetMarketCleanTime = &InfoSlot<&HQStockTypeInfo::SetMarketCleanTime>::call,
    .GetValueA = &InfoSlot<&HQStockTypeInfo::GetValueA>::call,
    .SetValueA = &InfoSlot<&HQStockTypeInfo::SetValueA>::call,
    .GetValueB = &InfoSlot<&HQStockTypeInfo::GetValueB>::call,
    .SetValueB = &InfoSlot<&HQStockTypeInfo::SetValueB>::call,
    .GetHisDir = &InfoSlot<&HQStockTypeInfo::GetHisDir, -1>::call,
    .SetHisDir = &InfoSlot<&HQStockTypeInfo::SetHisDir>::call,
    .GetClockCity = &InfoSlot<&HQStockTypeInfo::GetClockCity, -1>::call,
    .SetClockCity = &InfoSlot<&HQStockTypeInfo::SetClockCity>::call,
    .GetTradingPeriods = &InfoSlot<&HQStockTypeInfo::GetTradingPeriods>::call,
    .SetTradingPeriods = &InfoSlot<&HQStockTypeInfo::SetTradingPeriods>::call,
    .IsGlobalIndex = &InfoSlot<&HQStockTypeInfo::IsGlobalIndex>::call,
    .SetGlobalIndex = &InfoSlot<&HQStockTypeInfo::SetGlobalIndex>::call,
    .GetPeriodTimes = &InfoSlot<&HQStockTypeInfo::GetPeriodTimes>::call,
    .GetKLineHisVolumeDiv = &InfoSlot<&HQStockTypeInfo::GetKLineHisVolumeDiv>::call,
    .SetKLineHisVolumeDiv = &InfoSlot<&HQStockTypeInfo::SetKLineHisVolumeDiv>::call,
    .GetKLineRealTimeVolumeDiv = &InfoSlot<&HQStockTypeInfo::GetKLineRealTimeVolumeDiv>::call,
    .SetKLineRealTimeVolumeDiv = &InfoSlot<&HQStockTypeInfo::SetKLineRealTimeVolumeDiv>::call,
};

// A null text is stored as an empty one, because a std::u16string cannot be built from a null
// pointer.
std::u16string Text(const char16_t* value) { return value ? std::u16string(value) : std::u16string(); }

// A boundary as a fraction of a day, a day later when it lies after the
// first and is not later than it; nullopt for a boundary that is no time.
std::optional<double> BoundaryTime(int32_t first, int32_t bound, bool isFirst) {
    try {
        // The first boundary goes along only as the reference for the day, and back() is the time
        // of this one. With the first at 0.875 and this one at 0.125 of a day, the answer is
        // 1.125.
        const hqcalc::TArrayDateTime t = hqcalc::MarketTimeSepToDateTimes(
            isFirst ? hqcalc::TArrayMarketTimeSep{bound} : hqcalc::TArrayMarketTimeSep{first, bound});
        return t.back();
    } catch (const std::invalid_argument&) {  // this boundary or the first is no time: told apart below
    }
    if (isFirst)
        return std::nullopt;
    // The first boundary is no time itself: this one stands on its own day.
    try {
        // Passed alone, the boundary has nothing to be shifted against; if this throws as well, it
        // is itself no time.
        return hqcalc::MarketTimeSepToDateTimes({bound}).front();
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

}  // namespace

HQStockTypeInfo::HQStockTypeInfo(std::u16string_view code) : IStockTypeInfo{&kInfoVtbl} {
    void* out = nullptr;
    // A failure here leaves record_ null, and Found then answers false.
    if (FAILED(CorvexGetInterface(IID_SecurityDirectory, &out)) || !out)
        return;
    auto* directory = static_cast<ISecurityDirectory*>(out);
    // GetSecurity gets a bare pointer, so the view is copied into a string that ends in a zero.
    const std::u16string text(code);
    ISecurityRecord* record = nullptr;
    directory->lpVtbl->GetSecurity(directory, text.c_str(), &record);
    // Only the directory is given back here; the record's reference is left for the destructor to
    // release.
    directory->lpVtbl->Release(directory);
    record_ = record;
}

HQStockTypeInfo::~HQStockTypeInfo() {
    if (record_)
        record_->lpVtbl->Release(record_);
}

std::u16string HQStockTypeInfo::GetSecurityType() const {
    if (!record_)
        return {};
    return ReadText(
        [this](char16_t* buffer, int32_t length) { return record_->lpVtbl->GetTypeText(record_, buffer, length); });
}

HRESULT HQStockTypeInfo::QueryInterface(const GUID* iid, void** out) {
    return AnswerInterface(iid, out, static_cast<IStockTypeInfo*>(this), *this, {&IID_StockTypeInfo, &IID_IUnknown});
}

int32_t HQStockTypeInfo::GetTypeCode(char16_t* buffer, int32_t length) { return CopyText(typeCode_, buffer, length); }
// The text setters store copies, so a caller's text may go away after the call.
void HQStockTypeInfo::SetTypeCode(const char16_t* value) { typeCode_ = Text(value); }
int32_t HQStockTypeInfo::GetSuffix(char16_t* buffer, int32_t length) { return CopyText(suffix_, buffer, length); }
void HQStockTypeInfo::SetSuffix(const char16_t* value) { suffix_ = Text(value); }
int32_t HQStockTypeInfo::GetIndexCode(char16_t* buffer, int32_t length) { return CopyText(indexCode_, buffer, length); }
void HQStockTypeInfo::SetIndexCode(const char16_t* value) { indexCode_ = Text(value); }
int32_t HQStockTypeInfo::GetDefaultSector(char16_t* buffer, int32_t length) {
    return CopyText(defaultSector_, buffer, length);
}
void HQStockTypeInfo::SetDefaultSector(const char16_t* value) { defaultSector_ = Text(value); }
int32_t HQStockTypeInfo::GetHisDir(char16_t* buffer, int32_t length) { return CopyText(hisDir_, buffer, length); }
void HQStockTypeInfo::SetHisDir(const char16_t* value) { hisDir_ = Text(value); }
int32_t HQStockTypeInfo::GetClockCity(char16_t* buffer, int32_t length) { return CopyText(clockCity_, buffer, length); }
void HQStockTypeInfo::SetClockCity(const char16_t* value) { clockCity_ = Text(value); }

void HQStockTypeInfo::GetTradingPeriods(TradingPeriods* out) {
    if (out)
        *out = periods_;
}

void HQStockTypeInfo::SetTradingPeriods(TradingPeriods value) {
    // The count is forced into 0 to QUODEX_MAX_BOUNDS before it is used as an offset, so -3
    // becomes 0. With a count of 2 the bounds from index 2 on are zeroed, and no leftovers reach a
    // caller.
    value.count = std::clamp(value.count, 0, QUODEX_MAX_BOUNDS);
    std::fill(value.bounds + value.count, value.bounds + QUODEX_MAX_BOUNDS, 0);
    periods_ = value;
}

void HQStockTypeInfo::GetPeriodTimes(PeriodTimes* out) {
    if (!out)
        return;
    PeriodTimes t{};
    t.count = periods_.count;
    // A boundary that is no time yields 0 but keeps its place, so times[i] belongs to bounds[i].
    // bounds[0] is read only when the count is above 0.
    for (int32_t i = 0; i < periods_.count; ++i)
        t.times[i] = BoundaryTime(periods_.bounds[0], periods_.bounds[i], i == 0).value_or(0);
    *out = t;
}

}  // namespace quodex
