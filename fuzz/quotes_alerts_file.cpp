// The price-alert file reader: the input is read as the user's alert file.
// Nothing may crash; a file that reads must write back to a file that reads
// to as many items, and checking its items against a quote must stay sound.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "quotes/addin/alerts/uZrInvestAssist.h"

using namespace quotes::addin::alerts;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        auto items = TZrAssistCollection::ParseXML(bytes);
        TZrAssistCollection all;
        for (const auto& item : items) {
            TZrAssistBase* copy = all.Add(item->FZelmCode);
            *copy = *item;
            BuildHintMessage(*copy, 10.0, -3.5, 93001);
        }
        if (TZrAssistCollection::ParseXML(all.ToXML()).size() != items.size())
            std::abort();
    } catch (const EInvestAssistFileError&) {}
    return 0;
}
