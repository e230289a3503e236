/*
 * Gives the script libraries one shared random generator, the script clock, and helpers that read
 * script arrays and split date values. Random draws and reseeding use one process-wide state under
 * a lock, so a reseed changes the later draws of whichever library asks. The array helpers build
 * on each other: ToFloats takes its length from ArrayCount and checks both ends with ArrayItem
 * before it reads the elements directly.
 */
#include "screener/libraries/LibraryKit.h"

#include <cmath>
#include <mutex>
#include <random>

#include "core/format/ZrFormat.h"
#include "outside/tools/Tools.h"
#include "screener/SecQuery/QEShared.h"

namespace screener::libraries {

namespace {

struct RandomState {
    std::mutex lock;
    std::mt19937_64 engine{std::random_device{}()};
};
// Built on the first call, when random_device supplies the seed. C++ makes that construction
// thread-safe; using the engine afterwards still needs the lock.
RandomState& randomState() {
    static RandomState s;
    return s;
}

}  // namespace

double ScriptRandom() {
    RandomState& s = randomState();
    std::lock_guard<std::mutex> g(s.lock);
    return std::generate_canonical<double, 53>(s.engine);
}

void SeedScriptRandom(std::uint64_t ASeed) {
    RandomState& s = randomState();
    std::lock_guard<std::mutex> g(s.lock);
    s.engine.seed(ASeed);
}

double ScriptNow() { return secquery::ScreenerNow(); }

// Only the high bound of the first dimension counts: bounds 0..4 give 5, and a high bound of -1
// gives 0.
std::int32_t ArrayCount(const Variant& AArray) {
    const Variant& a = AArray.deref();
    if (!a.isArray() || a.dimCount() < 1)
        RaiseRuntimeError("Variable is not an array");
    return a.bounds()[0].High + 1;
}

const Variant& ArrayItem(const Variant& AArray, std::int32_t AIndex) {
    const Variant& a = AArray.deref();
    if (!a.isArray() || a.dimCount() != 1)
        RaiseRuntimeError("Variable is not an array");
    // Straight into the elements: this runs once per element of every statistic.
    const ArrayBound& b = a.bounds()[0];
    if (AIndex < b.Low || AIndex > b.High)
        return a.element({AIndex});  // raises the engine's index error
    // The offset is taken in 64 bits because AIndex minus a negative low bound can exceed 32 bits.
    return a.items()[static_cast<std::size_t>(static_cast<std::int64_t>(AIndex) - b.Low)];
}

double ArrayFloat(const Variant& AArray, std::int32_t AIndex) { return ToDouble(ArrayItem(AArray, AIndex)); }

Variant FloatArray(const std::vector<double>& AValues) {
    std::vector<Variant> items;
    items.reserve(AValues.size());
    for (double v : AValues)
        items.emplace_back(v);
    return Variant::ArrayOf(std::move(items));
}

std::vector<double> ToFloats(const Variant& AArray) {
    const std::int32_t n = ArrayCount(AArray);
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(std::max(n, 0)));
    if (n <= 0)
        return out;
    // The engine's index error when element 0 or n - 1 is missing.
    ArrayItem(AArray, 0);
    ArrayItem(AArray, n - 1);
    const Variant& a = AArray.deref();
    // Number of elements stored before index 0. Bounds -2..3 give n = 4 and first = 2, so items 2
    // to 5 are read. A low bound above 0 has already raised in ArrayItem.
    const std::size_t first = static_cast<std::size_t>(-static_cast<std::int64_t>(a.bounds()[0].Low));
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
        out.push_back(ToDouble(a.items()[first + i]));
    return out;
}

// Both parts truncate toward zero, so -1.25 splits into day -1 and time 0.25.
double DatePartOf(double AValue) { return std::trunc(AValue); }
double TimePartOf(double AValue) { return std::fabs(AValue - std::trunc(AValue)); }

void DecodeDateChecked(double AValue, int& AYear, int& AMonth, int& ADay) {
    // Years 1 to 9999 and a margin; NaN too.
    if (!(std::fabs(AValue) < 3e6))
        throw EConvertError("Invalid date " + U8(ToText(Variant(AValue))));
    core::format::DecodeDate(AValue, AYear, AMonth, ADay);
}

double IncMonths(double AValue, std::int32_t AMonths) { return tools::DateAdd(AValue, tools::dpMonth, AMonths); }

}  // namespace screener::libraries
