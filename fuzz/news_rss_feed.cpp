// Fuzz target: a downloaded feed. Any bytes either fail to load or give
// items, each merged into a small stored feed that never passes its cap.

#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>

#include "news/uZrDJNTools.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document feed;
    if (!feed.load_buffer(data, size))
        return 0;
    const std::vector<news::TZrDJNNewsItem> items = news::ParseFeedItems(feed, 45000.5);
    pugi::xml_document stored;
    stored.load_string("<rss version=\"2.0\"><channel><title>t</title><item><title>old</title></item></channel></rss>");
    news::MergeFeedItems(stored, items, 45000.5);
    for (const news::TZrDJNNewsItem& i : items)
        (void)news::RssDateToText(i.FPubDate);
    return 0;
}
