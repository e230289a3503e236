#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// How the process gets its memory from the system. Both calls are advice:
// no value and no result changes with them, only how often new storage is
// faulted in page by page.
namespace platform::memory {

// A block of storage a caller has just requested and is about to fill.
struct Block {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

// Large blocks are faulted in at one go: each run of blocks that lie back to
// back and together reach `minRunBytes` is offered large pages and faulted in
// by one call, unless the system already backs it (storage used before). A
// line of a million doubles takes some two thousand 4 KiB faults otherwise,
// which on a virtual machine cost more than computing it.
void prefault(std::span<Block> blocks, std::size_t minRunBytes = std::size_t{4} << 20);

// Keeps freed large blocks inside the process instead of handing them back
// to the system at once, so storage that is freed and requested again (an
// indicator recomputed on every update) is not faulted in anew each time.
// Called once by programs at start.
void keepFreedMemory();

// The whole pages of the relocation tables of every object loaded now (the
// program and its libraries): the loader reads them once, when it binds the
// object, and after that only a function bound late reads its entry again.
std::vector<Block> loadTimeTables();

// Hands the pages of loadTimeTables() back to the system: they are read-only
// copies of their files, so a page read again comes back from the file as it
// was. Called by programs once their libraries are loaded; returns the bytes
// advised.
std::size_t releaseLoadTimeTables();

}  // namespace platform::memory
