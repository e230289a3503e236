#include "platform/memory/Memory.h"

#include <algorithm>

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform::memory {

namespace {

#if defined(__linux__)
// Whether the system already backs the blocks, judged from pages inside each
// (its middle and its end, clear of the allocator's bookkeeping at its
// start): faulting in storage used before would only walk its pages.
bool resident(std::span<const Block> blocks, std::uintptr_t page) {
    for (const Block& b : blocks)
        for (const std::uintptr_t at : {(b.begin + b.end) / 2, std::max(b.begin, b.end - 2 * page)}) {
            unsigned char in = 0;
            if (mincore(reinterpret_cast<void*>(at / page * page), page, &in) != 0 || (in & 1) == 0)
                return false;
        }
    return true;
}
#endif

}  // namespace

void prefault(std::span<Block> blocks, std::size_t minRunBytes) {
#if defined(__linux__)
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.begin < b.begin; });
    std::size_t k = 0;
    while (k < blocks.size()) {
        // Storage requested one after another mostly lies back to back, with
        // only the allocator's few bytes of bookkeeping between: one run.
        const std::size_t first = k;
        Block run = blocks[k++];
        while (k < blocks.size() && blocks[k].begin >= run.end && blocks[k].begin - run.end < page)
            run.end = std::max(run.end, blocks[k++].end);
        if (run.end - run.begin < minRunBytes || resident(blocks.subspan(first, k - first), page))
            continue;
        // The pages that hold the run; the first and last may hold a few
        // bytes of their neighbours, whose content the advice leaves alone.
        const std::uintptr_t from = run.begin / page * page;
        const std::uintptr_t to = (run.end + page - 1) / page * page;
        auto* at = reinterpret_cast<void*>(from);
        madvise(at, to - from, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
        madvise(at, to - from, MADV_POPULATE_WRITE);  // kernels before 5.14 refuse it: nothing lost
#endif
    }
#else
    (void)blocks;
    (void)minRunBytes;
#endif
}

void keepFreedMemory() {
#if defined(__linux__)
    // Blocks up to 32 MiB come from the heap and stay there when freed, and
    // the heap is trimmed only past 64 MiB of free space at its top.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace platform::memory
