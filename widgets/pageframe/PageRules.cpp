/*
 * Holds the rules for choosing a page by its markets and type and for stepping through a list of
 * codes, as plain functions without state; an empty result means that nothing fits.
 */
#include "widgets/pageframe/PageRules.h"

#include <algorithm>

namespace widgets {

bool EqualStringListKeys(const std::vector<std::string>& ASrc, const std::vector<std::string>& ADes) {
    // Order counts, and two empty lists do not match, so a page without markets is never found by
    // its list.
    return !ASrc.empty() && ASrc == ADes;
}

std::optional<std::size_t> PageByMarketAndType(const std::vector<TPageMarkets>& APages, const std::string& AMarket,
                                               int APageType) {
    const auto hasMarket = [&](const TPageMarkets& p) {
        return std::find(p.AssocMarkets.begin(), p.AssocMarkets.end(), AMarket) != p.AssocMarkets.end();
    };
    // A page with both market and type wins even if it stands later; only then does the first page
    // of the market do.
    for (std::size_t i = 0; i < APages.size(); ++i)
        if (hasMarket(APages[i]) && APages[i].PageType == APageType)
            return i;
    for (std::size_t i = 0; i < APages.size(); ++i)
        if (hasMarket(APages[i]))
            return i;
    return std::nullopt;
}

std::optional<std::size_t> PageByMarketListAndType(const std::vector<TPageMarkets>& APages,
                                                   const std::vector<std::string>& AMarkets, int APageType) {
    for (std::size_t i = 0; i < APages.size(); ++i)
        if (EqualStringListKeys(APages[i].AssocMarkets, AMarkets) && APages[i].PageType == APageType)
            return i;
    return std::nullopt;
}

std::optional<std::string> PageThroughCodes(const std::vector<std::string>& ACodes, const std::string& ACurrent,
                                            bool AForward, const std::function<bool(const std::string&)>& AKnown) {
    const std::size_t n = ACodes.size();
    if (n == 0)
        return std::nullopt;
    const auto it = std::find(ACodes.begin(), ACodes.end(), ACurrent);
    std::size_t i;
    // A code not in the list starts at the first entry in both directions.
    if (it == ACodes.end())
        i = 0;
    else {
        const std::size_t at = static_cast<std::size_t>(it - ACodes.begin());
        // Adding n first keeps the unsigned value from going below zero: from 0 of 3 backward, (0
        // + 3 - 1) % 3 is 2.
        i = AForward ? (at + 1) % n : (at + n - 1) % n;
    }
    // The n tries end at the current code itself, which is returned if no other is known.
    for (std::size_t tried = 0; tried < n; ++tried) {
        if (!AKnown || AKnown(ACodes[i]))
            return ACodes[i];
        i = AForward ? (i + 1) % n : (i + n - 1) % n;
    }
    return std::nullopt;
}

}  // namespace widgets
