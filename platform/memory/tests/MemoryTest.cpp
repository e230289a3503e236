#include "platform/memory/Memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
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

}  // namespace
