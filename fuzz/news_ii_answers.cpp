// Fuzz target: an answer body of the information pages, through all four
// decoders. Any bytes give items, topics or nothing; none may crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "news/ii/uZrIIDecoder.h"
#include "news/ii/uZrIITopic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    news::ii::TZrIINewsXMLDecoder news;
    news::ii::TZrIITopNewsXMLDecoder top;
    news::ii::TZrIIThemesXMLDecoder themes;
    for (news::ii::TZrIINewsDecoder* d :
         {static_cast<news::ii::TZrIINewsDecoder*>(&news), static_cast<news::ii::TZrIINewsDecoder*>(&top),
          static_cast<news::ii::TZrIINewsDecoder*>(&themes)}) {
        d->Buffer = bytes;
        d->Deserialize();
        for (const auto& item : d->NewsLst)
            (void)item->FID.size();
    }
    news::ii::TZrIITopicManager tree;
    tree.LoadFromText(R"(<t><m id="M"/></t>)");
    news::ii::TZrIITopicXMLDecoder topics(&tree);
    topics.Buffer = bytes;
    topics.Deserialize();
    return 0;
}
