/*
 * Loads the trading calendar into one ascending list and answers look-ups by walking it from its
 * end, so the lists handed out run from the newest day to the oldest. The look-ups rely on the
 * file's ascending order and do not sort. With an empty calendar the single-date look-ups give 0
 * and the list look-ups return with AList untouched.
 */
#include "quotes/addin/refdata/ZrTradeDate.h"

#include <algorithm>

#include "outside/tools/Tools.h"

namespace quotes::addin::refdata {

TzrTradeDate::TzrTradeDate(TRefDataLog ALog) : FLog(RefDataLogOrDefault(std::move(ALog))) {}

void TzrTradeDate::LoadData() { LoadFromFile(tools::ResolveEtcFile("CNTRADEDATES.DAT")); }

bool TzrTradeDate::LoadFromFile(const std::filesystem::path& AFile) {
    // Cleared before reading, so a failed load leaves no dates of an earlier one.
    FTradeDates.clear();
    return ReadRefRecords(AFile, 1, FLog,
                          [this](const std::vector<std::string>& f) { FTradeDates.push_back(StrictInt32(f[0])); });
}

std::int32_t TzrTradeDate::GetLatestDate() { return FTradeDates.empty() ? 0 : FTradeDates.back(); }

std::int32_t TzrTradeDate::GetLatestDateBef(std::int32_t ABeforedays) {
    if (FTradeDates.empty())
        return 0;
    // 0 means the latest day itself and a negative count is taken as 1. With 5 dates and n = 2 the
    // index is 5 - 1 - 2 = 2; a calendar too short gives its oldest date.
    const std::int32_t n = ABeforedays < 0 ? 1 : std::min(ABeforedays, kMaxBackDays);
    const auto count = static_cast<std::int32_t>(FTradeDates.size());
    return count <= n ? FTradeDates.front() : FTradeDates[static_cast<std::size_t>(count - 1 - n)];
}

void TzrTradeDate::GetLatestDateMonth(std::vector<std::int32_t>& AList) {
    if (FTradeDates.empty())
        return;
    // Year and month together, 20240315 / 100 = 202403, so the same month of another year does not
    // match.
    const std::int32_t month = FTradeDates.back() / 100;
    AList.clear();
    for (auto it = FTradeDates.rbegin(); it != FTradeDates.rend() && *it / 100 == month && AList.size() < 31; ++it)
        AList.push_back(*it);
}

void TzrTradeDate::GetLatestDatePeriod(std::int32_t ACount, std::vector<std::int32_t>& AList) {
    if (FTradeDates.empty())
        return;
    // A count of 0 or less gives one day.
    const auto n = static_cast<std::size_t>(std::clamp(ACount, 1, kMaxBackDays));
    AList.assign(FTradeDates.rbegin(),
                 FTradeDates.rbegin() + static_cast<std::ptrdiff_t>(std::min(n, FTradeDates.size())));
}

void TzrTradeDate::GetDatePeriod(std::int32_t ADate, std::int32_t APeriodDays, std::vector<std::int32_t>& AList) {
    if (FTradeDates.empty())
        return;
    AList.clear();
    // ADate need not be a trading day, and kMaxBackDays does not apply here; the signed size makes
    // a period of 0 or less give an empty list.
    for (auto it = FTradeDates.rbegin(); it != FTradeDates.rend() && std::ssize(AList) < APeriodDays; ++it)
        if (*it <= ADate)
            AList.push_back(*it);
}

void TzrTradeDate::GetQuarterDates(std::int32_t AQuarter, std::vector<std::int32_t>& AList) {
    // Numbers outside 1 to 3 select December.
    QuarterDates(AQuarter == 1, AQuarter == 2, AQuarter == 3, AQuarter < 1 || AQuarter > 3, AList);
}

void TzrTradeDate::GetQuarterDates24(std::vector<std::int32_t>& AList) {
    QuarterDates(false, true, false, true, AList);
}

void TzrTradeDate::GetQuarterDatesAll(std::vector<std::int32_t>& AList) { QuarterDates(true, true, true, true, AList); }

// Walks back from the latest day: the first day met in a quarter-end month is
// that quarter's end. A month is taken again only once the walk has passed
// the month of the quarter before it, so each year gives each end once.
void TzrTradeDate::QuarterDates(bool AMarch, bool AJune, bool ASeptember, bool ADecember,
                                std::vector<std::int32_t>& AList) const {
    if (FTradeDates.empty())
        return;
    AList.clear();
    // Room for four ends in each calendar year touched: 2023 to 2024 gives 2 * 4 = 8.
    AList.reserve(static_cast<std::size_t>(FTradeDates.back() / 10000 - FTradeDates.front() / 10000 + 1) * 4);
    const bool wanted[4] = {AMarch, AJune, ASeptember, ADecember};
    bool armed[4] = {true, true, true, true};
    for (auto it = FTradeDates.rbegin(); it != FTradeDates.rend(); ++it) {
        const std::int32_t month = *it / 100 % 100;
        if (month % 3 != 0 || month < 3 || month > 12)
            continue;
        const int q = month / 3 - 1;  // 0 March .. 3 December
        // Going back, 20240329 is taken and disarms March, so 20240328 is passed over; 20231229
        // then arms March again for the 2023 end.
        if (armed[q]) {
            armed[q] = false;
            if (wanted[q])
                AList.push_back(*it);
        }
        armed[(q + 1) % 4] = true;  // the quarter after this one may be taken again
    }
}

}  // namespace quotes::addin::refdata
