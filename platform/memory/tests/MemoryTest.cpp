#include "platform/memory/Memory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Advice never changes what storage holds: fresh blocks (one run, two apart,
// one below the threshold) and storage already written keep their values.
TEST(MemoryTest, PrefaultLeavesEveryValueAsItWas) {
    platform::memory::keepFreedMemory();
    constexpr std::size_t kLen = std::size_t{3} << 20;  // doubles: 24 MiB each
    std::vector<std::unique_ptr<double[]>> lines;
    std::vector<platform::memory::Block> blocks;
    for (int k = 0; k < 3; ++k) {
        lines.emplace_back(new double[kLen]);
        const auto begin = reinterpret_cast<std::uintptr_t>(lines.back().get());
        blocks.push_back({begin, begin + kLen * sizeof(double)});
    }
    std::array<double, 16> small{};
    small.fill(7.5);
    const auto s = reinterpret_cast<std::uintptr_t>(small.data());
    blocks.push_back({s, s + sizeof small});
    lines[1][12345] = 42.0;

    platform::memory::prefault(blocks);
    platform::memory::prefault(blocks);  // resident now: nothing to do

    EXPECT_EQ(lines[1][12345], 42.0);
    for (double v : small)
        EXPECT_EQ(v, 7.5);
    for (auto& line : lines) {
        std::memset(line.get(), 0, kLen * sizeof(double));
        EXPECT_EQ(line[kLen - 1], 0.0);
    }
}

// Whether the page at `at` is mapped into this process now (the kernel's
// page map, bit 63), or nullopt where the system does not tell.
std::optional<bool> pagePresent(std::uintptr_t at) {
    const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::uint64_t entry = 0;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const ssize_t got = ::pread(fd, &entry, sizeof entry, static_cast<off_t>(at / page * sizeof entry));
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof entry))
        return std::nullopt;
    return (entry >> 63) != 0;
}

// The relocation tables of the test program and its libraries are found as
// whole pages the loader read; once released they are no longer mapped,
// and reading them again gives the bytes they held.
TEST(MemoryTest, LoadTimeTablesAreReleasedAndReadBackUnchanged) {
    const std::vector<platform::memory::Block> tables = platform::memory::loadTimeTables();
    ASSERT_FALSE(tables.empty());
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::size_t total = 0;
    const platform::memory::Block* largest = &tables.front();
    for (const auto& b : tables) {
        ASSERT_LT(b.begin, b.end);
        EXPECT_EQ(b.begin % page, 0u);
        EXPECT_EQ(b.end % page, 0u);
        total += b.end - b.begin;
        if (b.end - b.begin > largest->end - largest->begin)
            largest = &b;
    }
    const std::vector<unsigned char> before(reinterpret_cast<const unsigned char*>(largest->begin),
                                            reinterpret_cast<const unsigned char*>(largest->end));
    const std::optional<bool> mapped = pagePresent(largest->begin);
    if (!mapped)
        GTEST_SKIP() << "the system shows no page map";
    EXPECT_TRUE(*mapped);  // just read above

    EXPECT_EQ(platform::memory::releaseLoadTimeTables(), total);
    EXPECT_EQ(pagePresent(largest->begin), std::optional<bool>(false));
    EXPECT_EQ(std::memcmp(before.data(), reinterpret_cast<const void*>(largest->begin), before.size()), 0);
}

}  // namespace
