#include "bond/quotes/uZrBQFilter.h"

#include "bond/quotes/uZrBQGlobal.h"

namespace bond::quotes {

namespace {

std::string termPart(const char* AKey, TTermUnit AUnit, const std::string& AMinYears, const std::string& AMaxYears,
                     const std::string& AMinDays, const std::string& AMaxDays) {
    const bool days = AUnit == tuDay;
    return std::string(" ") + AKey + "=" + (days ? DaysToYearsText(AMinDays) : AMinYears) + "-" +
           (days ? DaysToYearsText(AMaxDays) : AMaxYears) + " ";
}

}  // namespace

void ResetFilterCondition(TBQFilterCondition& ACondition, const std::string& ATodayYmd) {
    ACondition = TBQFilterCondition{};
    ACondition.MinIssueDate = "20050101";
    ACondition.MaxIssueDate = ATodayYmd;
}

std::string GetFilterText(const TBQFilterCondition& C) {
    if (!C.ApplyFilter)
        return {};
    std::string text = termPart("remainTerm", C.RemainTermUnit, C.MinRemainYearTerm, C.MaxRemainYearTerm,
                                C.MinRemainDayTerm, C.MaxRemainDayTerm);
    text += termPart("issueTerm", C.IssueTermUnit, C.MinIssueYearTerm, C.MaxIssueYearTerm, C.MinIssueDayTerm,
                     C.MaxIssueDayTerm);
    text += " issueDate=" + C.MinIssueDate + "-" + C.MaxIssueDate;
    text += " duration=" + C.MinDuration + "-" + C.MaxDuration;
    if (C.TradeDayCount > 0)
        text += (C.HasTrade ? " tradeDays=" : " tradeDays=-") + std::to_string(C.TradeDayCount);
    return text;
}

bool CheckInputFloat(std::string_view AText, char& AKey) {
    const bool kept = AKey == '\b' || AKey == '\r' || (AKey >= '0' && AKey <= '9') ||
                      (AKey == '.' && AText.find('.') == std::string_view::npos);
    if (!kept)
        AKey = '\0';
    return kept;
}

}  // namespace bond::quotes
