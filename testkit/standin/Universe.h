#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The securities the stand-in servers know: Shanghai and Shenzhen shares and
// indices with Chinese short names, drawn from a seed so that every run with
// the same seed knows the same ones at the same prices.
namespace testkit::standin {

// A small generator whose sequence is fixed by its seed on every platform
// (the standard distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // A number in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // A whole number in [lo, hi].
    int64_t between(int64_t lo, int64_t hi) {
        return lo + static_cast<int64_t>(next() % static_cast<uint64_t>(hi - lo + 1));
    }
    // Roughly normal, mean 0 and deviation 1 (a sum of uniforms).
    double normal();

private:
    uint64_t state_;
};

// A seed mixed with a text, for a generator of its own per security.
uint64_t mix(uint64_t seed, const std::string& text);

struct Security {
    std::string code;     // "600000.SH"
    std::string name;     // short name, UTF-8
    std::string english;  // English name
    bool index = false;
    int64_t basePrice = 0;  // hundredths: where its year of bars starts
};

// About 300 securities: the main indices first, then shares, in code order
// within each group. The same seed gives the same list.
std::vector<Security> makeUniverse(uint64_t seed);

}  // namespace testkit::standin
