#pragma once

// The row filter of a subject's data: the conditions the user chose, made
// into query items (a column and its values, or a span of time), and the
// test of a row against them. Qt-free.

#include <chrono>
#include <vector>

#include "deepinfo/data/uZrF9Data.h"
#include "deepinfo/data/uZrF9Subject.h"

namespace deepinfo::data {

// The items of the subject's selected condition values; a custom time
// condition, when the subject's own time conditions do not hold, replaces
// theirs. AIsHKStock adds the report-type item of Hong Kong statements.
std::vector<TZrQueryConditionItem> F9ConditionList(const TZrSubject& ASubject, bool AIsCustomTimeCondition,
                                                   const TZrQueryConditionItem* ACustom, bool AIsHKStock,
                                                   TZrHKReportType AHKReportType,
                                                   std::chrono::system_clock::time_point ANow);
// The item of one condition; none when no value is selected.
bool F9ConditionItem(const TZrCondition& ACondition, std::chrono::system_clock::time_point ANow,
                     TZrQueryConditionItem& AItem);
// Whether the row passes every item (true without items).
bool F9IsConditionMatch(const TZrDataTable& ATable, const TZrDataRow& ARow,
                        const std::vector<TZrQueryConditionItem>& AConditions);

}  // namespace deepinfo::data
