// Fuzz target: a titles answer of the news catalogue service. Any bytes
// either decode into records or fail with the decoder's read error.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "news/uZrNewsReceiver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        for (const news::TZrMarvekTitle& t : news::DecodeTitlesAnswer(bytes))
            (void)t.Caption.size();
    } catch (const EReadError&) {
        return 0;
    }
    return 0;
}
