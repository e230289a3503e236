#pragma once

#include <cstdint>
#include <vector>

#include "core/contracts/ZrInterface.h"

// The trading calendar of the quotes add-in, registered in the shared cache
// under "ITradeDate". Its days come from the installation's CNTRADEDATES.DAT.
class ZR_INTERFACE ITradeDate : public virtual IZrUnknown {
public:
    // The calendar's trading days (yyyymmdd) on or before ADate, latest
    // first, at most ACount of them; AList is left untouched when the
    // calendar holds no day.
    virtual void GetDatePeriod(std::int32_t ADate, std::int32_t ACount, std::vector<std::int32_t>& AList) = 0;
};
