#pragma once

#include <string>
#include <vector>

// The report periods of listed companies' financial reports that the
// parameter panel's pop-ups offer: annual, semi-annual or quarterly, from the
// current year back to 2003. Qt-free.
namespace reportcentre::layout {

inline constexpr int kFirstReportYear = 2003;

// One entry of the check list: a group header (a year) or a period item
// carrying its date ("yyyymmdd").
struct TURCPeriodItem {
    std::string Text;
    std::string Date;  // empty for a group header
    bool IsGroup = false;
};

// The check list's entries for a report type (1 annual, 2 semi-annual, 3
// quarterly) in the given year and month; another type throws Exception
// "Invalid Report Type".
std::vector<TURCPeriodItem> CheckListPeriods(int AType, int AYear, int AMonth);

// One year of the check tree with its leaves (text and period date).
struct TURCPeriodYear {
    std::string Text;
    std::vector<TURCPeriodItem> Leaves;
};
// The check tree's years; another type gives nothing. The names follow the
// interface language at the moment of the call.
std::vector<TURCPeriodYear> CheckTreePeriods(int AType, int AYear, int AMonth);

// "yyyymmdd" of a quarter's last day; "18991231" for a quarter outside 1-4.
std::string QuarterEndDate(int AYear, int AQuarter);

}  // namespace reportcentre::layout
