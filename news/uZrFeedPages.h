#pragma once

// The HTML pages of the Hong Kong news page and the RSS reader: a channel's
// page (its title and the first 100 news as blocks) and one item's page.
// Texts are escaped, descriptions cut to harmless markup, links kept only
// when http(s), and the head forbids scripts. Pure functions.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace news {

// The most blocks a channel page shows.
inline constexpr std::size_t kMaxChannelBlocks = 100;

struct TZrFeedBlock {
    std::string Title;
    std::string Link;  // empty: the title is plain text
    std::string Author;
    std::string Time;
    std::string Description;  // markup, cut down before it is shown
    bool ReadAll = true;      // the "阅读全文" place (a link when the item has one)
};

// The style sheet both pages share.
const std::string& FeedStyleSheet();
// "<html>" ... "</html>": the channel title, then a block per item (at most 100).
std::string FeedChannelPage(std::string_view AChannelTitle, const std::vector<TZrFeedBlock>& ABlocks);
// One item's page titled by its title; AReadAllLink (when not empty) is the
// "阅读全文" link even where the title is plain text.
std::string FeedItemPage(const TZrFeedBlock& ABlock, std::string_view AReadAllLink = {});

}  // namespace news
