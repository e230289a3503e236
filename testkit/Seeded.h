#pragma once

#include <cstdint>

namespace testkit {

// The next number of a seeded sequence (a 64-bit linear congruential step,
// its high bits): stand-in data that is the same on every run of a seed.
inline uint64_t nextSeeded(uint64_t& state) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 33;
}

}  // namespace testkit
