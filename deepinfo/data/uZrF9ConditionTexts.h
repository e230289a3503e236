#pragma once

// The texts of the filter dialog's custom time tabs: the report periods of
// a range of years, their caption, and the XPath filter clauses of report
// periods and of a date range. The clauses are texts for the data service's
// queries; nothing here evaluates them. Qt-free.

#include <string>
#include <vector>

namespace deepinfo::data {

struct TZrF9ReportPeriod {
    std::string ReportDate;  // "20231231"
    std::string Caption;     // "2023年报"
};

// The ticked periods of the years between AYear1 and AYear2 (either order),
// the latest year first, within a year the annual report first; AQuarters
// [0..3] tell which of the first quarter, half year, third quarter and
// annual report are ticked.
std::vector<TZrF9ReportPeriod> F9ReportPeriods(int AYear1, int AYear2, const bool AQuarters[4], bool AIsQuarter);
// The captions joined by " 或 " (" OR "): the first three, " ......" after
// when there are more.
std::string F9ReportPeriodsCaption(const std::vector<TZrF9ReportPeriod>& APeriods, bool AChinese);
// "(@报告期='20231231' or @报告期='20221231')"; empty without periods.
std::string F9ReportYearXClause(const std::vector<TZrF9ReportPeriod>& APeriods);
// The dates ("yyyy-mm-dd") in order, whichever the pickers hold first.
std::string F9DateXClause(const std::string& ABegin, const std::string& AEnd);
// "从 2020-01-01 到 2024-01-01" ("From: ... To: ..."), in the pickers' order.
std::string F9DateCaption(const std::string& ABegin, const std::string& AEnd, bool AChinese);

}  // namespace deepinfo::data
