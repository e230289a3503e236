#include "reportcentre/layout/URCPeriods.h"

#include <array>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"

namespace reportcentre::layout {

namespace {

struct PeriodNames {
    std::string Year;
    std::array<std::string, 4> Quarter;
};

PeriodNames TreePeriodNames() {
    if (core::format::UILanguageID() == core::format::kLanguageChinese)
        return {"年", {"一季", "中报", "三季", "年报"}};
    return {"", {"Q1", "Q2", "Q3", "Q4"}};
}

// The quarters a year offers, latest first: the current year leaves out
// the periods whose reports are not due yet.
std::vector<int> PeriodQuarters(int AType, bool ACurrentYear, int AMonth) {
    switch (AType) {
        case 1:
            return {4};
        case 2:
            if (ACurrentYear && AMonth <= 6)
                return {4};
            return {4, 2};
        case 3:
            if (ACurrentYear && AMonth <= 3)
                return {4, 3, 2};
            return {4, 3, 2, 1};
        default:
            return {};
    }
}

}  // namespace

std::string QuarterEndDate(int AYear, int AQuarter) {
    static constexpr std::array<int, 4> kEnds = {331, 630, 930, 1231};
    if (AQuarter < 1 || AQuarter > 4)
        return "18991231";
    return std::to_string(AYear * 10000 + kEnds[static_cast<std::size_t>(AQuarter - 1)]);
}

std::vector<TURCPeriodItem> CheckListPeriods(int AType, int AYear, int AMonth) {
    if (AType < 1 || AType > 3)
        throw Exception("Invalid Report Type");
    static const std::array<std::string, 4> kListNames = {"一季报", "中报", "三季报", "年报"};
    std::vector<TURCPeriodItem> items;
    for (int year = AYear; year >= kFirstReportYear; --year) {
        if (AType == 1)
            items.push_back({std::to_string(year), {}, true});
        for (int q : PeriodQuarters(AType, year == AYear, AMonth))
            items.push_back(
                {std::to_string(year) + kListNames[static_cast<std::size_t>(q - 1)], QuarterEndDate(year, q), false});
    }
    return items;
}

std::vector<TURCPeriodYear> CheckTreePeriods(int AType, int AYear, int AMonth) {
    std::vector<TURCPeriodYear> years;
    if (AType < 1 || AType > 3)
        return years;
    const PeriodNames names = TreePeriodNames();
    for (int year = AYear; year >= kFirstReportYear; --year) {
        TURCPeriodYear node{std::to_string(year) + names.Year, {}};
        for (int q : PeriodQuarters(AType, year == AYear, AMonth))
            node.Leaves.push_back({std::to_string(year) + names.Quarter[static_cast<std::size_t>(q - 1)],
                                   QuarterEndDate(year, q), false});
        years.push_back(std::move(node));
    }
    return years;
}

}  // namespace reportcentre::layout
