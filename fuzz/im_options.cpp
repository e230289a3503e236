// Feeds bytes as the user's IMOption.dat.
#include <cstdint>
#include <string_view>

#include "im/common/uIMSetOption.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    im::ReadIMOptionLines(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
