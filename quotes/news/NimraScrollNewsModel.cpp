/*
 * Holds the push-news list's rules as functions without state of their own: cell texts, merging of
 * deliveries, zoom and row address. NewsDateCell builds on FormatNewsTime and NextFontChangeRate
 * on ScaleSize, while MergeNewsDelivery changes the list and latest ID its caller owns.
 */
#include "quotes/news/NimraScrollNewsModel.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Text.h"

namespace quotes::news {

std::string FormatNewsTime(std::string_view AText, bool ADatePart) {
    std::string result = " ";
    if (AText.size() < 12)
        return result;
    // The length test above keeps substr(11, 5) from throwing; a text of exactly 12 characters
    // gives just one character of the time.
    result += ADatePart ? AText.substr(0, 10) : AText.substr(11, 5);
    return result;
}

std::string NewsDateCell(const TGPScrollNewsItem& AItem, const std::string& ACurDateStr) {
    // ACurDateStr needs the same leading blank that FormatNewsTime adds, or no item counts as
    // today's.
    if (FormatNewsTime(AItem.NewsDate, true) != ACurDateStr)
        return " " + (AItem.NewsDate.size() > 5 ? AItem.NewsDate.substr(5, 5) : std::string());
    return FormatNewsTime(AItem.NewsDate, false);
}

void MergeNewsDelivery(TGPScrollNewsList& AKept, const TGPScrollNewsList& ADelivery, std::int32_t ACount,
                       std::int32_t& ALatestIndex) {
    const std::int32_t count = std::max<std::int32_t>(ACount, 0);
    std::int32_t n = static_cast<std::int32_t>(ADelivery.size());
    const std::int32_t k = static_cast<std::int32_t>(AKept.size());
    if (count < n + k) {
        if (count < n) {
            AKept.clear();
            n = count;
        } else {
            // With ACount 10, 8 kept and 5 delivered, the kept list is cut to 5 and ends at 10.
            AKept.resize(static_cast<std::size_t>(count - n));
        }
    }
    AKept.insert(AKept.begin(), ADelivery.begin(), ADelivery.begin() + n);
    for (std::int32_t i = 0; i < n; ++i)
        AKept[static_cast<std::size_t>(i)].Browsed = false;
    // An ACount of 0 or less leaves the list empty and ALatestIndex unchanged.
    if (n > 0)
        ALatestIndex = ADelivery.front().ID;
}

std::int32_t ScaleSize(std::int32_t AValue, double ARate) {
    const double product = AValue * ARate;
    const auto whole = static_cast<std::int32_t>(product);
    return product > whole ? whole + 1 : whole;
}

double NextFontChangeRate(double ARate, std::int32_t AFontHeightDef, bool ASmaller) {
    // The limits are tested before the step, so one step can pass them: 79 at rate 1.0 still grows
    // to 87.
    const std::int32_t f = ScaleSize(AFontHeightDef, ARate);
    if (ASmaller && f > 12)
        return ARate * 0.9;
    if (!ASmaller && f < 80)
        return ARate * 1.1;
    return ARate;
}

std::optional<std::string> NewsPageAddress(const std::string& AUrl, const std::string& ALoginUserType) {
    if (!IsWebAddress(AUrl))
        return std::nullopt;
    if (ALoginUserType == "5" || ALoginUserType == "6")
        return AUrl + "&usertype=" + ALoginUserType;
    return AUrl;
}

}  // namespace quotes::news
