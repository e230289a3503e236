#pragma once

#include <cstdint>
#include <vector>

#include "core/contracts/ZrInterface.h"

// The trading calendar of the quotes add-in, registered in the shared cache
// under "ITradeDate". Its days come from the installation's CNTRADEDATES.DAT.
// Lists are latest first; an empty calendar leaves a list untouched. A
// calendar that only serves periods answers the other operations with nothing.
class ZR_INTERFACE ITradeDate : public virtual IZrUnknown {
public:
    // The last day of the calendar (yyyymmdd); 0 when it is empty.
    virtual std::int32_t GetLatestDate() { return 0; }
    // The day ABeforedays trading days before the latest (0: the latest;
    // below 0 counts as 1, above 250 as 250); the first day when the
    // calendar is shorter; 0 when it is empty.
    virtual std::int32_t GetLatestDateBef(std::int32_t /*ABeforedays*/) { return 0; }
    // The trading days of the latest day's month.
    virtual void GetLatestDateMonth(std::vector<std::int32_t>& /*AList*/) {}
    // The latest ACount trading days (ACount within 1..250).
    virtual void GetLatestDatePeriod(std::int32_t /*ACount*/, std::vector<std::int32_t>& /*AList*/) {}
    // The calendar's trading days (yyyymmdd) on or before ADate, latest
    // first, at most ACount of them; AList is left untouched when the
    // calendar holds no day.
    virtual void GetDatePeriod(std::int32_t ADate, std::int32_t ACount, std::vector<std::int32_t>& AList) = 0;
    // The quarter-end trading days of quarter AQuarter (1 March, 2 June,
    // 3 September, else December).
    virtual void GetQuarterDates(std::int32_t /*AQuarter*/, std::vector<std::int32_t>& /*AList*/) {}
    // The June and December ends.
    virtual void GetQuarterDates24(std::vector<std::int32_t>& /*AList*/) {}
    // All four quarter ends.
    virtual void GetQuarterDatesAll(std::vector<std::int32_t>& /*AList*/) {}
};
