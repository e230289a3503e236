// Feeds bytes as a pushed content of the instant-messaging state topics.
#include <cstdint>
#include <string>

#include "im/data/IMSubscribeManagement.h"
#include "msgframe/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const msgframe::TMemoryStream content(std::string(reinterpret_cast<const char*>(data), size));
    im::DecodeSubscribeContent(content);
    return 0;
}
