#include "platform/memory/Memory.h"

#include <algorithm>

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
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

#if defined(__linux__)
// One loaded object's relocation tables as whole pages, each inside one of
// its read-only, non-executable segments (a table the linker placed
// elsewhere is left alone).
void addTablesOf(const dl_phdr_info& info, std::uintptr_t page, std::vector<Block>& out) {
    if (info.dlpi_name && std::strncmp(info.dlpi_name, "linux-vdso", 10) == 0)
        return;
    const ElfW(Dyn)* dynamic = nullptr;
    for (int k = 0; k < info.dlpi_phnum; ++k)
        if (info.dlpi_phdr[k].p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[k].p_vaddr);
    if (!dynamic)
        return;
    // A read-only segment, in memory, that holds [begin, end) whole.
    const auto inReadOnlySegment = [&](std::uintptr_t begin, std::uintptr_t end) {
        for (int k = 0; k < info.dlpi_phnum; ++k) {
            const ElfW(Phdr)& ph = info.dlpi_phdr[k];
            const std::uintptr_t from = info.dlpi_addr + ph.p_vaddr;
            if (ph.p_type == PT_LOAD && (ph.p_flags & (PF_W | PF_X)) == 0 && begin >= from && end <= from + ph.p_filesz)
                return true;
        }
        return false;
    };
    std::uintptr_t at[3] = {0, 0, 0}, size[3] = {0, 0, 0};
    for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
            case DT_RELA:
                at[0] = d->d_un.d_ptr;
                break;
            case DT_RELASZ:
                size[0] = d->d_un.d_val;
                break;
            case DT_REL:
                at[0] = d->d_un.d_ptr;
                break;
            case DT_RELSZ:
                size[0] = d->d_un.d_val;
                break;
            case DT_JMPREL:
                at[1] = d->d_un.d_ptr;
                break;
            case DT_PLTRELSZ:
                size[1] = d->d_un.d_val;
                break;
#if defined(DT_RELR)
            case DT_RELR:
                at[2] = d->d_un.d_ptr;
                break;
            case DT_RELRSZ:
                size[2] = d->d_un.d_val;
                break;
#endif
            default:
                break;
        }
    }
    for (int t = 0; t < 3; ++t) {
        if (!at[t] || !size[t])
            continue;
        // The loader turns these entries into addresses where it may write
        // them; where it may not, they are still offsets from the base.
        std::uintptr_t begin = at[t];
        if (!inReadOnlySegment(begin, begin + size[t]))
            begin += info.dlpi_addr;
        if (!inReadOnlySegment(begin, begin + size[t]))
            continue;
        const std::uintptr_t first = (begin + page - 1) / page * page;
        const std::uintptr_t last = (begin + size[t]) / page * page;
        if (first < last)
            out.push_back({first, last});
    }
}
#endif

}  // namespace

std::vector<Block> loadTimeTables() {
    std::vector<Block> tables;
#if defined(__linux__)
    struct Walk {
        std::uintptr_t page;
        std::vector<Block>* out;
    } walk{static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)), &tables};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* w = static_cast<Walk*>(data);
            addTablesOf(*info, w->page, *w->out);
            return 0;
        },
        &walk);
#endif
    return tables;
}

std::size_t releaseLoadTimeTables() {
    std::size_t bytes = 0;
#if defined(__linux__)
    for (const Block& b : loadTimeTables())
        if (madvise(reinterpret_cast<void*>(b.begin), b.end - b.begin, MADV_DONTNEED) == 0)
            bytes += b.end - b.begin;
#endif
    return bytes;
}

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
