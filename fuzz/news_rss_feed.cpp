// Fuzz target: a downloaded feed. Any bytes either fail to load or give
// items, merged into a small stored feed, their descriptions cut down to
// markup without scripts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>

#include "news/uZrDJNTools.h"
#include "news/uZrFeedHtml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document feed;
    if (!feed.load_buffer(data, size))
        return 0;
    const std::vector<news::TZrDJNNewsItem> items = news::ParseFeedItems(feed, 45000.5);
    pugi::xml_document stored;
    stored.load_string("<rss version=\"2.0\"><channel><title>t</title><item><title>old</title></item></channel></rss>");
    news::MergeFeedItems(stored, items, 45000.5);
    for (const news::TZrDJNNewsItem& i : items) {
        (void)news::RssDateToText(i.FPubDate);
        // What the pages show of an item never holds a script tag.
        if (news::SanitizeFeedHtml(i.FDescription).find("<script") != std::string::npos)
            std::abort();
        (void)news::SafeLink(i.FLink);
    }
    return 0;
}
