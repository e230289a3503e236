#include "bond/quotes/uZrBQFilter.h"

#include <algorithm>

#include "bond/base/uZrB1CommandText.h"
#include "bond/quotes/uZrBQGlobal.h"

namespace bond::quotes {

namespace {

// A bound as the user gave it; a text that is not a plain decimal (pasted
// or put in by an input method past the edit's key filter) is no bound.
std::string bound(const std::string& AText) {
    const bool plain =
        AText.find_first_not_of("0123456789.") == std::string::npos && std::count(AText.begin(), AText.end(), '.') <= 1;
    return plain ? AText : std::string();
}

// " key=min-max" through the command builder, which refuses what would add,
// split or end a part; the blank after it is the service's own spacing.
std::string rangePart(const char* AKey, const std::string& AMin, const std::string& AMax) {
    base::TZrB1CommandText part("");
    part.Add(AKey, bound(AMin) + "-" + bound(AMax));
    return part.Text();
}

std::string termPart(const char* AKey, TTermUnit AUnit, const std::string& AMinYears, const std::string& AMaxYears,
                     const std::string& AMinDays, const std::string& AMaxDays) {
    const bool days = AUnit == tuDay;
    return rangePart(AKey, days ? DaysToYearsText(bound(AMinDays)) : AMinYears,
                     days ? DaysToYearsText(bound(AMaxDays)) : AMaxYears) +
           " ";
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
    base::TZrB1CommandText dates("");
    const auto day = [](const std::string& AYmd) {
        return AYmd.size() == 8 && AYmd.find_first_not_of("0123456789") == std::string::npos ? AYmd : std::string();
    };
    dates.Add("issueDate", day(C.MinIssueDate) + "-" + day(C.MaxIssueDate));
    text += dates.Text();
    text += rangePart("duration", C.MinDuration, C.MaxDuration);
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
