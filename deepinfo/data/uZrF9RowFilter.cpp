/*
 * Turns the values selected in a subject's conditions into query items and tests table rows
 * against them. F9ConditionList walks the conditions and has F9ConditionItem fill one item for
 * each that has a selection; the list then goes to F9IsConditionMatch with a row. An item can
 * carry accepted values, a span of time or a Hong Kong report type, and a row must satisfy every
 * item. Dates are compared as text from the left, so a bound may be a year, a month or a full day.
 */
#include "deepinfo/data/uZrF9RowFilter.h"

#include <ctime>

namespace deepinfo::data {

namespace {

std::string withoutChars(std::string AText, std::string_view AChars) {
    std::string out;
    for (char c : AText)
        if (AChars.find(c) == std::string_view::npos)
            out += c;
    return out;
}

std::string trimmedText(std::string_view AText) {
    const auto b = AText.find_first_not_of(" \t\r\n");
    // A blank text returns here, since substr with npos as its start would throw.
    if (b == std::string_view::npos)
        return {};
    return std::string(AText.substr(b, AText.find_last_not_of(" \t\r\n") - b + 1));
}

std::string upperText(std::string AText) {
    for (char& c : AText)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return AText;
}

// "{col}='v'": the column and the value, or false for another shape.
bool columnValue(std::string_view AText, std::string& AColumn, std::string& AValue) {
    // Empty pieces are dropped before the count, and trimming comes before the quotes go, so
    // blanks inside the quotes stay: "{Code} = ' x'" gives column "Code" and value " x". A second
    // "=" with text after it makes three pieces and fails, leaving both outputs untouched.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t eq = AText.find('=', start);
        const std::string part = trimmedText(AText.substr(start, eq == std::string_view::npos ? eq : eq - start));
        if (!part.empty())
            parts.push_back(part);
        if (eq == std::string_view::npos)
            break;
        start = eq + 1;
    }
    if (parts.size() != 2)
        return false;
    AColumn = withoutChars(parts[0], "{}");
    AValue = withoutChars(parts[1], "'");
    return true;
}

std::string cellText(const TZrDataRow& ARow, const TZrDataColumn* AColumn) {
    // A missing column or cell reads as empty text, so the row test needs no null checks.
    if (!AColumn)
        return {};
    const TZrDataCell* cell = ARow.Cells(AColumn->_Index());
    return cell ? ValueToText(cell->FValue) : std::string();
}

}  // namespace

bool F9ConditionItem(const TZrCondition& ACondition, std::chrono::system_clock::time_point ANow,
                     TZrQueryConditionItem& AItem) {
    AItem = TZrQueryConditionItem{};
    AItem.FName = ACondition.Name();
    AItem.FIsTimeCondition = ACondition.FIsTimeCondition;
    bool any = false;
    for (int i = 0; i < ACondition.ItemCount(); ++i) {
        const TZrConditionItem* value = ACondition.Items(i);
        if (!value->FSelected)
            continue;
        any = true;
        // 报告期 is matched by listed values even when it is flagged as a time condition.
        if (!ACondition.FIsTimeCondition || ACondition.Name() == "报告期") {
            std::string column, text;
            if (columnValue(value->FValue, column, text)) {
                AItem.FName = column;
                AItem.FValues.push_back(text);
            }
            continue;
        }
        AItem.FBegin = RelativeTimeToText(value->Name(), ANow);
        // With the end equal to the begin, a row's date must start with exactly that text.
        AItem.FEnd = AItem.FBegin;
        if (value->Name().find("近") != std::string::npos) {
            const std::time_t t = std::chrono::system_clock::to_time_t(ANow);
            std::tm tm{};
            gmtime_r(&t, &tm);
            char buf[16];
            if (value->Name().find("月") != std::string::npos) {
                // The end is next month, in UTC. In December 2023 month is 12, so the year gains 1
                // and 12 % 12 + 1 gives 1: "202401". In November it is "202312".
                const int month = tm.tm_mon + 1;
                std::snprintf(buf, sizeof buf, "%04d%02d", tm.tm_year + 1900 + (month == 12), month % 12 + 1);
            } else {
                // tm_year counts from 1900, so adding 1901 gives next year: 2023 is held as 123
                // and yields "2024".
                std::snprintf(buf, sizeof buf, "%04d", tm.tm_year + 1901);
            }
            AItem.FEnd = buf;
        }
    }
    return any;
}

std::vector<TZrQueryConditionItem> F9ConditionList(const TZrSubject& ASubject, bool AIsCustomTimeCondition,
                                                   const TZrQueryConditionItem* ACustom, bool AIsHKStock,
                                                   TZrHKReportType AHKReportType,
                                                   std::chrono::system_clock::time_point ANow) {
    std::vector<TZrQueryConditionItem> out;
    // The flag picks one source of time spans: true takes the subject's own time conditions and
    // ignores ACustom, false skips them and takes ACustom, or no span when that is null.
    if (!AIsCustomTimeCondition && ACustom)
        out.push_back(*ACustom);
    for (int i = 0; i < ASubject.FConditions.Count(); ++i) {
        const TZrCondition* c = ASubject.FConditions.Items(i);
        TZrQueryConditionItem item;
        if ((AIsCustomTimeCondition || !c->FIsTimeCondition) && F9ConditionItem(*c, ANow, item))
            out.push_back(std::move(item));
    }
    if (AIsHKStock) {
        TZrQueryConditionItem hk;
        hk.FIsHKStock = true;
        hk.FHKReportType = AHKReportType;
        out.push_back(std::move(hk));
    }
    return out;
}

bool F9IsConditionMatch(const TZrDataTable& ATable, const TZrDataRow& ARow,
                        const std::vector<TZrQueryConditionItem>& AConditions) {
    for (const TZrQueryConditionItem& c : AConditions) {
        // Time items read the first column whatever their name, and "2023-09-30" becomes
        // "20230930".
        std::string value = c.FIsTimeCondition ? withoutChars(cellText(ARow, ATable.Columns(0)), "-")
                                               : cellText(ARow, ATable.ColumnByName(c.FName));
        if (c.FName == "季度")
            value = ReportDateToQuarterNo(value);
        const std::string v = upperText(value);
        // Only as many characters as the bound has are compared: with the end "202401", "20240115"
        // is cut to "202401" and passes. An empty bound cuts the value to nothing, which leaves
        // that side open.
        bool ok = (c.FBegin.empty() && c.FEnd.empty()) || (v.substr(0, c.FBegin.size()) >= upperText(c.FBegin) &&
                                                           v.substr(0, c.FEnd.size()) <= upperText(c.FEnd));
        // The report type decides only when both the row's type and the wanted one have text;
        // otherwise the result above stands.
        if (c.FIsHKStock) {
            const std::string type = cellText(ARow, ATable.ColumnByName("报告类型"));
            const std::string wanted = HKReportTypeToStr(c.FHKReportType);
            if (!type.empty() && !wanted.empty())
                ok = upperText(type) == upperText(wanted);
        }
        if (!ok)
            return false;
        if (c.FValues.empty())
            continue;
        bool listed = false;
        for (const std::string& w : c.FValues)
            listed = listed || upperText(w) == v;
        if (!listed)
            return false;
    }
    return true;
}

}  // namespace deepinfo::data
