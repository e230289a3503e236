// Feeds bytes as the user's trading associations file.
#include <cstdint>
#include <string_view>

#include "research/trade/uZrTAUserAssociate.h"

// Two independent readers get the same bytes. There is no try block, so an exception escaping from
// either one ends the run as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto entries = research::trade::ReadAssociationEntries(bytes))
        for (const auto& e : *entries)
            (void)research::trade::StatusOfName(e.AssociateStatus);
    (void)research::trade::DecodeTANotice(bytes);
    return 0;
}
