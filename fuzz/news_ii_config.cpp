// Fuzz target: the information pages' display configuration and topic tree
// readers. Bad text leaves out what it spoils and never throws.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIITopic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    news::ii::TZrIIConfigManager config;
    config.LoadFromText(text);
    (void)config.GetDefaultSubject();
    news::ii::TZrIITopicManager tree;
    tree.LoadFromText(text);
    (void)tree.FindTopicByID("x");
    return 0;
}
