/*
 * Serves small blocks by carving them in sequence from large chunks, and reuses a returned block
 * for the next request of the same size class. Allocation looks in the free lists first, then in
 * the current chunk, and only then takes a new chunk. Chunks go back to the system only in the
 * destructor, so the pool must outlive every container that draws on it.
 */
#include "widgets/report/GridCellPool.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace widgets {

namespace {

constexpr std::size_t kGrain = 16;
// A fresh chunk is never smaller than this, so any block the pool serves fits in one.
constexpr std::size_t kLargest = 64 * 1024;
constexpr std::size_t kFirstChunk = 64 * 1024;
// Chunks grow to the size of a huge page and stay there.
constexpr std::size_t kHugePage = 2 * 1024 * 1024;

// Rounds up to a multiple of 16: 40 bytes become 48. Even the smallest block can then hold the
// free list's link.
std::size_t SizeClass(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain * kGrain; }

}  // namespace

TGridCellPool::~TGridCellPool() {
    // The flag records which allocator gave the chunk, as each needs its own release call.
    for (const auto& [p, aligned] : m_chunks) {
        if (aligned)
            std::free(p);
        else
            ::operator delete(p);
    }
}

// A first request for 100000 bytes doubles 64 KiB to 128 KiB, and the next chunk starts at 256
// KiB. Carving moves to the new chunk, and what was left of the previous one is no longer handed
// out.
void TGridCellPool::NewChunk(std::size_t atLeast) {
    FThread.check();
    std::size_t size = m_nextChunk ? m_nextChunk : kFirstChunk;
    while (size < atLeast)
        size *= 2;
    void* p = nullptr;
    bool aligned = false;
    if (size >= kHugePage) {
        size = (size + kHugePage - 1) / kHugePage * kHugePage;
        p = std::aligned_alloc(kHugePage, size);
        if (!p)
            throw std::bad_alloc();
        aligned = true;
        // Best effort: without transparent huge pages this is a no-op.
        ::madvise(p, size, MADV_HUGEPAGE);
    } else {
        p = ::operator new(size);
    }
    m_chunks.emplace_back(p, aligned);
    m_chunkBytes += size;
    m_next = static_cast<char*>(p);
    m_end = m_next + size;
    m_nextChunk = size < kHugePage ? size * 2 : kHugePage;
}

void TGridCellPool::Reserve(std::size_t blockBytes, std::size_t count) {
    FThread.check();
    if (blockBytes > kLargest || count == 0)
        return;
    // Only the current chunk's remaining space counts; blocks waiting in the free lists are not
    // considered.
    const std::size_t bytes = SizeClass(blockBytes ? blockBytes : 1) * count;
    if (static_cast<std::size_t>(m_end - m_next) < bytes)
        NewChunk(bytes);
}

void* TGridCellPool::do_allocate(std::size_t bytes, std::size_t align) {
    // do_deallocate repeats this test, and the two must stay identical, or a block would return to
    // the wrong source.
    if (bytes > kLargest || align > kGrain)
        return std::pmr::new_delete_resource()->allocate(bytes, align);
    const std::size_t size = SizeClass(bytes ? bytes : 1);
    for (auto& [cls, head] : m_free)
        if (cls == size && head) {
            // The last block freed is the first reused; its first bytes hold the link to the next
            // one.
            void* p = head;
            head = *static_cast<void**>(p);
            return p;
        }
    if (static_cast<std::size_t>(m_end - m_next) < size)
        NewChunk(size);
    void* p = m_next;
    m_next += size;
    return p;
}

void TGridCellPool::do_deallocate(void* p, std::size_t bytes, std::size_t align) {
    if (bytes > kLargest || align > kGrain) {
        std::pmr::new_delete_resource()->deallocate(p, bytes, align);
        return;
    }
    const std::size_t size = SizeClass(bytes ? bytes : 1);
    for (auto& [cls, head] : m_free)
        if (cls == size) {
            *static_cast<void**>(p) = head;
            head = p;
            return;
        }
    *static_cast<void**>(p) = nullptr;
    // The first block freed of a class adds its entry, which stays, with a null head, once the
    // list runs empty.
    m_free.emplace_back(size, p);
}

}  // namespace widgets
