// Fuzz target: the user-data store's node entities, as a list answer
// carries them (word count, then entities). Whatever the bytes, the reader
// never reads past its input, fails with its own error, and allocates no
// more children or value bytes than the answer holds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/ZrKovraGenericProvider.h"
#include "msgframe/uSerialize.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    msgframe::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
    msgframe::TStreamSerializer in;
    in.SetBuffer(&stream);
    std::uint16_t count = 0;
    in.StreamToWord(count);
    std::size_t held = 0;
    try {
        for (std::uint16_t i = 0; i < count; ++i) {
            std::unique_ptr<kovra::TKovraNodeEntity> e = kovra::kovrawire::GetNodeEntity(in);
            if (e)
                held += e->ChildNodes.size() * 8 + e->NodeValue.size();
        }
    } catch (const EReadError&) {
        return 0;
    }
    if (held > size || stream.Position() > stream.Size())
        __builtin_trap();
    return 0;
}
