#pragma once

// TGridCellPool: where a report grid's rows keep their cells. Trade lists
// append rows by the tens of thousands, each row one small block of cells;
// taking them from a few large chunks, rather than one heap block each,
// saves the allocator's work and most of the first-touch page faults (the
// large chunks ask for transparent huge pages). Freed blocks wait in lists
// per size for the next row, so the pool never holds more than the grid's
// peak; it gives its chunks back when the grid goes. Blocks above 64 KiB
// come from the heap. Main thread only, like its grid (a virtual control, which
// checks it: platform::ThreadAffinity).

#include <cstddef>
#include <memory_resource>
#include <utility>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

namespace widgets {

class TGridCellPool final : public std::pmr::memory_resource {
public:
    TGridCellPool() = default;
    ~TGridCellPool() override;
    TGridCellPool(const TGridCellPool&) = delete;
    TGridCellPool& operator=(const TGridCellPool&) = delete;

    // Makes sure the next `count` blocks of `blockBytes` come from one chunk
    // (blocks the heap serves are left alone).
    void Reserve(std::size_t blockBytes, std::size_t count);
    // Bytes of the chunks taken so far.
    std::size_t ChunkBytes() const { return m_chunkBytes; }

private:
    void* do_allocate(std::size_t bytes, std::size_t align) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t align) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
    void NewChunk(std::size_t atLeast);

    std::vector<std::pair<void*, bool>> m_chunks;  // block, whether over-aligned
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::size_t m_nextChunk = 0;
    std::size_t m_chunkBytes = 0;
    // Size class (bytes rounded up to 16) -> the first free block; a free
    // block holds the next one's address.
    std::vector<std::pair<std::size_t, void*>> m_free;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
