/*
 * Builds display captions and XPath filter clauses by joining strings. F9ReportPeriods turns years
 * and ticked quarters into a list of periods, and the caption and the clause are both made from
 * that list, so they share its order; the date functions work on the two picker texts alone.
 */
#include "deepinfo/data/uZrF9ConditionTexts.h"

#include <algorithm>

#include "deepinfo/data/uZrF9DataTypes.h"

namespace deepinfo::data {

std::vector<TZrF9ReportPeriod> F9ReportPeriods(int AYear1, int AYear2, const bool AQuarters[4], bool AIsQuarter) {
    static const char* const kReports[] = {"一季报", "中报", "三季报", "年报"};
    static const char* const kQuarters[] = {"第一季度", "第二季度", "第三季度", "第四季度"};
    std::vector<TZrF9ReportPeriod> out;
    // Counts down from the larger year, so equal years still give one pass. With 2022 and 2023 and
    // only the fourth quarter ticked, "2023.4" is converted first, then "2022.4".
    for (int year = std::max(AYear1, AYear2); year >= std::min(AYear1, AYear2); --year)
        for (int q = 4; q >= 1; --q)
            if (AQuarters[q - 1]) {
                const std::string y = std::to_string(year);
                out.push_back({QuarterToReportDate(y + "." + std::to_string(q)),
                               y + (AIsQuarter ? kQuarters[q - 1] : kReports[q - 1])});
            }
    return out;
}

std::string F9ReportPeriodsCaption(const std::vector<TZrF9ReportPeriod>& APeriods, bool AChinese) {
    std::string out;
    for (std::size_t i = 0; i < APeriods.size() && i < 3; ++i)
        out += (i ? (AChinese ? " 或 " : " OR ") : "") + APeriods[i].Caption;
    if (APeriods.size() > 3)
        out += " ......";
    return out;
}

std::string F9ReportYearXClause(const std::vector<TZrF9ReportPeriod>& APeriods) {
    if (APeriods.empty())
        return {};
    std::string out = "(@报告期='" + APeriods.front().ReportDate + "'";
    for (std::size_t i = 1; i < APeriods.size(); ++i)
        out += " or @报告期='" + APeriods[i].ReportDate + "'";
    return out + ")";
}

std::string F9DateXClause(const std::string& ABegin, const std::string& AEnd) {
    // Comparing the texts is enough, since "yyyy-mm-dd" has a fixed width and sorts by date.
    const std::string& first = ABegin > AEnd ? AEnd : ABegin;
    const std::string& last = ABegin > AEnd ? ABegin : AEnd;
    return "ms:string-compare(@时间, \"" + first + "\") >= 0 and ms:string-compare(@时间, \"" + last + "\") <= 0";
}

std::string F9DateCaption(const std::string& ABegin, const std::string& AEnd, bool AChinese) {
    return AChinese ? "从 " + ABegin + " 到 " + AEnd : "From: " + ABegin + " To: " + AEnd;
}

}  // namespace deepinfo::data
