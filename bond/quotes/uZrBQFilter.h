#pragma once

// The extended filter of the bond-quote forms ("更多筛选"): remaining and
// issue terms in years or days, an issue-date range, a duration range and
// a run of trading days. The server applies it; the client only turns it
// into request text. Any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace bond::quotes {

enum TTermUnit : std::uint8_t { tuYear = 0, tuDay = 1 };

struct TBQFilterCondition {
    bool ApplyFilter = false;
    bool IsNewCondition = true;
    TTermUnit RemainTermUnit = tuYear;
    std::string MinRemainYearTerm, MaxRemainYearTerm;
    std::string MinRemainDayTerm, MaxRemainDayTerm;
    TTermUnit IssueTermUnit = tuYear;
    std::string MinIssueYearTerm, MaxIssueYearTerm, MinIssueDayTerm, MaxIssueDayTerm;
    std::string MinIssueDate, MaxIssueDate;  // "YYYYMMDD"
    std::string MinDuration, MaxDuration;
    std::int32_t TradeDayCount = 0;  // 0: no condition
    bool HasTrade = true;
};

// The untouched default: issue dates from 20050101 to ATodayYmd.
void ResetFilterCondition(TBQFilterCondition& ACondition, const std::string& ATodayYmd);
// The filter part of a request; empty unless the condition is applied.
std::string GetFilterText(const TBQFilterCondition& ACondition);
// The key filter of the term and duration edits: backspace, Enter, digits
// and one "."; any other key becomes 0 (dropped). True when kept.
bool CheckInputFloat(std::string_view AText, char& AKey);

}  // namespace bond::quotes
