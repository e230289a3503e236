#include "hqcalc/SeriesKernels.h"

#include "platform/memory/Memory.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>

namespace hqcalc::kernels {

namespace {

using platform::memory::Block;

// New storage of large outputs is faulted in at one go (see
// platform::memory::prefault); below about two large pages nothing is gained.
constexpr std::size_t kAdviseFrom = std::size_t{4} << 20;

void advise(std::span<Block> blocks) { platform::memory::prefault(blocks, kAdviseFrom); }

Block blockOf(const TDoubleDynArray& line, std::size_t len) {
    const auto begin = reinterpret_cast<std::uintptr_t>(line.data());
    return {begin, begin + len * sizeof(double)};
}

void makeSpanLines(TArrayArrayDouble& r, std::span<const LineStart> lines, Index n) {
    assert(lines.size() <= kMaxLines);
    const auto len = static_cast<std::size_t>(n > 0 ? n : 0);
    r.resize(lines.size());
    // Storage too small is given back before any is requested, so the new
    // storage can take its place.
    const auto needsStorage = [&](std::size_t k) { return !lines[k].none && r[k].capacity() < len; };
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (needsStorage(k))
            TDoubleDynArray().swap(r[k]);
    std::array<Block, kMaxLines> fresh;
    std::size_t count = 0;
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (needsStorage(k)) {
            r[k].reserve(len);
            fresh[count++] = blockOf(r[k], len);
        }
    advise(std::span(fresh.data(), count));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const LineStart& s = lines[k];
        TDoubleDynArray& line = r[k];
        if (s.none) {
            line.clear();
        } else if (s.from) {
            line.assign(s.from, s.from + len);
        } else if (s.zeros < 0) {
            line.assign(len, 0.0);
        } else {
            // New entries come as zeros; old ones are cleared only before
            // the first entry the computation writes.
            const std::size_t old = std::min(line.size(), len);
            line.resize(len);
            std::fill(line.begin(),
                      line.begin() + static_cast<std::ptrdiff_t>(std::min(old, static_cast<std::size_t>(s.zeros))),
                      0.0);
        }
    }
}

}  // namespace

void makeLines(TArrayArrayDouble& r, std::initializer_list<LineStart> lines, Index n) {
    makeSpanLines(r, std::span(lines.begin(), lines.size()), n);
}

void zeroLines(TArrayArrayDouble& r, std::size_t count, Index n) {
    assert(count <= kMaxLines);
    const std::array<LineStart, kMaxLines> zeros{};
    makeSpanLines(r, std::span(zeros.data(), std::min(count, kMaxLines)), n);
}

namespace {

// The same loop compiled for processors with 256-bit vectors; only called
// where the processor has them.
[[gnu::target("avx2")]] void smaAvx2(const double* x, double* y, Index n, Index N, Index s) { smaOf(x, y, n, N, s); }

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

}  // namespace

void smaArray(const double* x, double* y, Index n, Index N, Index s) {
    if (hasAvx2())
        smaAvx2(x, y, n, N, s);
    else
        smaOf(x, y, n, N, s);
}

std::vector<double> zeroBuffer(Index n) {
    const auto len = static_cast<std::size_t>(n > 0 ? n : 0);
    std::vector<double> v;
    v.reserve(len);
    Block b = blockOf(v, len);
    advise(std::span(&b, 1));
    v.assign(len, 0.0);
    return v;
}

}  // namespace hqcalc::kernels
