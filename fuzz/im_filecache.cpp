// Feeds bytes as the user's FileCache.dat; whatever reads is written again
// and must read back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "im/data/IMFileCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (std::optional<im::TIMCacheContent> content = im::ReadIMCacheBytes(bytes)) {
        const std::optional<std::string> again = im::WriteIMCacheBytes(*content);
        if (!again || !im::ReadIMCacheBytes(*again))
            std::abort();
    }
    return 0;
}
