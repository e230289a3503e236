#pragma once

// Rules of the page frame that need no frame: matching pages to markets and
// paging through the current sector's codes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace widgets {

// False when ASrc is empty or the counts differ; else entry by entry, exactly.
bool EqualStringListKeys(const std::vector<std::string>& ASrc, const std::vector<std::string>& ADes);

// A page as the market search sees it.
struct TPageMarkets {
    std::vector<std::string> AssocMarkets;
    int PageType = 0;  // ptNone 0, ptMinute 1, ptKLine 2
};

// The first page of the market and type; else the first page of the market;
// nullopt when none. Indexes into APages.
std::optional<std::size_t> PageByMarketAndType(const std::vector<TPageMarkets>& APages, const std::string& AMarket,
                                               int APageType);
// The first page whose markets equal the list and whose type matches.
std::optional<std::size_t> PageByMarketListAndType(const std::vector<TPageMarkets>& APages,
                                                   const std::vector<std::string>& AMarkets, int APageType);

// Page Up (AForward false) or Page Down through the sector's codes from the
// current code: a code not in the list starts at the first entry; the ends
// wrap; entries the cache does not know are passed over, at most once round
// the list. nullopt when nothing is found or the list is empty.
std::optional<std::string> PageThroughCodes(const std::vector<std::string>& ACodes, const std::string& ACurrent,
                                            bool AForward, const std::function<bool(const std::string&)>& AKnown);

}  // namespace widgets
