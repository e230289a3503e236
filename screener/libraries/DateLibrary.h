#pragma once

#include <string>

#include "screener/libraries/LibraryKit.h"

// The date library "DateUtils": parts, tests, period bounds, positions,
// distances, increments, encoding by date, week and day of year, recoding,
// comparisons, Julian and Unix dates, the calendar errors, trade dates and
// anniversaries.
namespace screener::libraries {

class TQEDateUtilsLibrary : public TQEScripterLibrary {
public:
    using TQEScripterLibrary::TQEScripterLibrary;
    QE_LIBRARY_CLASS(TQEDateUtilsLibrary, TQEScripterLibrary)
    static std::u16string LibraryName() { return u"DateUtils"; }
    void Init() override;
};

// The process-wide approximations of YearSpan and MonthSpan (atomic).
double ApproxDaysPerMonth();
double ApproxDaysPerYear();
void SetApproxDaysPerMonth(double AValue);
void SetApproxDaysPerYear(double AValue);

// The latest anniversary of APattern on or before ADate (PrevDate) and the
// earliest on or after it (NextDate); period type 2 is half-yearly.
double PrevAnniversary(double APattern, double ADate, std::int32_t APeriodType);
double NextAnniversary(double APattern, double ADate, std::int32_t APeriodType);

}  // namespace screener::libraries
