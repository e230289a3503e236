// Fuzz target: a Favorite.xml text read into folders, and a user
// configuration text into topic lists. Any bytes give folders and lists or
// nothing; none may crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "news/ii/uZrIIFavorite.h"
#include "news/ii/uZrIITopic.h"
#include "news/ii/uZrIIUserConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    (void)news::ii::WriteIIFavorites(news::ii::ReadIIFavorites(bytes));
    news::ii::TZrIITopicManager tree;
    tree.LoadFromText(R"(<t><n id="R" type="news"><g id="G"><a id="A" v2003="x" ver="2"/></g></n></t>)");
    news::ii::TZrIIUserTopicManager topics;
    pugi::xml_document doc;
    if (doc.load_buffer(bytes.data(), bytes.size()))
        topics.LoadFromXML(doc.document_element().child("userTopics"), &tree);
    return 0;
}
