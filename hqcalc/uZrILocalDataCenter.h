#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hqcalc/uZrHQDataType.h"
#include "hqcalc/uZrTavroTypes.h"

// Types of the main program's local data centre: series, time stamps, the
// world clock's time-zone record and the hooks of the real-time and
// intraday objects. Date-times are days since 1899-12-30 with the time of
// day as the fraction.
namespace hqcalc {

using TCArrayDouble = std::vector<double>;
using TCArrayByte = std::vector<std::uint8_t>;
using TArrayDateTime = std::vector<double>;
// Minute offsets on the intraday axis.
using TArrayMinute = std::vector<std::int32_t>;

// A date-time as milliseconds of the day and a day number (1 = 0001-01-01,
// so day 693594 is 1899-12-30, the date-times' day 0).
struct TTimeStamp {
    std::int32_t Time = 0;
    std::int32_t Date = 0;
};
using TArrayTimeStamp = std::vector<TTimeStamp>;
inline constexpr std::int32_t kDateDelta = 693594;

enum SameTimeRoundType : std::uint8_t { stByFixedStep, stByGrad };

// One city of the world clock: its standard offset from UTC in hours and
// its summer period (months and days; the times of day are kept, not used).
struct TTimeZoneInfo {
    std::string City;
    double TimeZone = 0;
    std::int32_t SummerStartMon = 0;
    std::int32_t SummerStartDay = 0;
    double SummerStartTime = 0;
    std::int32_t SummerEndMon = 0;
    std::int32_t SummerEndDay = 0;
    std::int32_t SummerDiff = 0;  // hours added in summer
    double SummerEndTime = 0;
};

// The hook of the real-time store that derives further fields from an update.
using TExtendCalcProc =
    std::function<void(const std::string& AZelmCode, const TZrItemIDDynArray& AItemArray,
                       const TZrItemValueDynArray& AValueArray, TCArrayDouble& AData, TCArrayByte& ADataNullFlag)>;
using TMinuteMomentProc = std::function<std::int32_t(double ATime)>;
using TIsInSameTimeProc = std::function<bool(double ATime1, double ATime2, std::uint32_t ARoundStep,
                                             SameTimeRoundType ARoundType, std::uint32_t AOption)>;
using TGetLastDateBefProc = std::function<std::int32_t(std::int32_t ABeforedays)>;
using TOnCleanDataProc = std::function<void()>;

// Hooks of the real-time data object and of the market-data callback.
using TZrRefreshGlobalFrameProc = std::function<void(bool aNeed)>;
using TProcessRealTimeProc = std::function<void(long double AValue, TZrRealTimeQuote& ARealTimeQuote)>;
using TFixImportantData = std::function<void(TZrRealTimeQuote& ARealTimeQuote)>;
using TDataNotifyProc =
    std::function<void(void* ASender, const std::vector<std::uint8_t>& ATypes, const std::vector<std::int32_t>& AIDs)>;

}  // namespace hqcalc
