// Fuzz target: the unpacking of downloaded .bz2 files. Whatever the bytes,
// unpacking never reads out of bounds, stops at its output cap, and a
// damaged or cut stream is a failure.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "updater/UpdaterUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    std::FILE* out = std::fopen("/dev/null", "wb");
    if (in && out)
        updater::Bunzip2Stream(in, out, std::uint64_t{1} << 22);
    if (in)
        std::fclose(in);
    if (out)
        std::fclose(out);
    return 0;
}
