/*
 * Registers the script math library: trigonometric and hyperbolic functions, logarithms and
 * powers, rounding, random numbers, and loan, cash-flow and depreciation formulas. A call to a
 * computing routine enters through guarded, which isolates the floating-point flags, runs the
 * routine and turns an unmasked flag into an exception. The routines work mainly in long double
 * and mostly hand back a double through ret, while the loan formulas share factors for
 * compounding. Routines that read or change the rounding mode, precision, mask or pending flags
 * bypass the guard, because they act on the very state it saves and restores.
 */
#include "screener/libraries/MathLibrary.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "screener/engine/FloatControl.h"

namespace screener::libraries {

namespace {

using MathLibraryM = TQEVirtualMachine;
using LD = long double;

constexpr LD kPi = 3.14159265358979323846L;

// This descriptor and the next two form a parent chain linked by address: EInvalidArgument under
// EMathError under Exception. Function-local statics keep those addresses valid once built.
const TNativeClass& exceptionClass() {
    static const TNativeClass c{"Exception", &TObject::StaticClass(), false, {}};
    return c;
}
const TNativeClass& mathErrorClass() {
    static const TNativeClass c{"EMathError", &exceptionClass(), false, {}};
    return c;
}
const TNativeClass& invalidArgumentClass() {
    static const TNativeClass c{"EInvalidArgument", &mathErrorClass(), false, {}};
    return c;
}

// The error of the first unmasked flag among AFlags.
void raiseUnmasked(std::uint8_t AFlags) {
    // A set mask bit silences its exception, so inverting the mask within the six flag bits leaves
    // those that must raise. When several are set, the order of the tests decides: a result that
    // is both overflowed and inexact reports the overflow.
    const std::uint8_t unmasked = AFlags & static_cast<std::uint8_t>(~FloatMask() & 63);
    if (unmasked & kFloatInvalid)
        throw EInvalidOp("Invalid floating point operation");
    if (unmasked & kFloatZeroDivide)
        throw EZeroDivide("Floating point division by zero");
    if (unmasked & kFloatOverflow)
        throw EOverflow("Floating point overflow");
    if (unmasked & kFloatUnderflow)
        throw EUnderflow("Floating point underflow");
    if (unmasked & kFloatPrecision)
        throw EMathError("Inexact floating point result");
}

// Runs a routine with the flags it raises kept apart: an unmasked one
// becomes its error; masked ones join the pending flags.
void guarded(void* AEntry, MathLibraryM& m) {
    const auto& e = *static_cast<const TQEMathLibrary::Entry*>(AEntry);
    // Flags left by earlier calls are put aside first; otherwise an old one could be blamed on
    // this routine.
    const std::uint8_t pending = FloatFlags();
    ClearFloatFlags();
    std::uint8_t raised = 0;
    try {
        e.Routine(e.Library, m);
        raised = FloatFlags();
    } catch (...) {
        // A routine that throws by itself loses its own flags and the earlier ones come back, so
        // the script gets just the thrown error.
        SetFloatFlags(pending);
        throw;
    }
    const std::uint8_t masked = raised & FloatMask();
    // Stored before raiseUnmasked, which may not return. Only masked flags are added, so an error
    // reported as an exception is not also left pending by this call.
    SetFloatFlags(static_cast<std::uint8_t>(pending | masked));
    raiseUnmasked(raised);
}

LD fl(MathLibraryM& m, int i) { return static_cast<LD>(m.GetInputArgAsFloat(i)); }
std::int32_t in(MathLibraryM& m, int i) { return m.GetInputArgAsInteger(i); }
// The value model's standard conversion (rounding half to even).
std::int64_t stdInt(MathLibraryM& m, int i) { return ToInt64(m.GetInputArg(i)); }
// The narrowing to double happens inside the guard: a long double of 1e400 overflows here and can
// still become an error.
void ret(MathLibraryM& m, LD v) { m.ReturnOutputArg(Variant(static_cast<double>(v))); }

// Binary exponentiation, one squaring per exponent bit. For 3 to the 5th (binary 101) the result
// goes 1, 3, 243 while b goes 3, 9, 81. Exponent 0 gives 1 for whatever base, and a negative
// exponent inverts at the end, so a zero base then divides by zero and sets that flag.
LD intPower(LD base, std::int64_t exponent) {
    std::uint64_t n = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
    LD result = 1, b = base;
    while (n) {
        if (n & 1)
            result *= b;
        b *= b;
        n >>= 1;
    }
    return exponent < 0 ? 1 / result : result;
}

LD power(LD base, LD exponent) {
    // Whole exponents take the multiplying route, which also lets negative bases work: -2 to the
    // 3rd is -8. The limit keeps the cast to an integer in range.
    if (std::trunc(exponent) == exponent && std::fabs(exponent) <= 2147483647.0L)
        return intPower(base, static_cast<std::int64_t>(exponent));
    if (base == 0)
        return 0;
    // A negative base with a fractional exponent makes log2 return NaN and set the invalid flag,
    // which guarded then turns into an error unless it is masked.
    return std::exp2(exponent * std::log2(base));
}

bool nearZero(LD x) { return std::fabs(x) <= 1e-16L; }
bool nearOne(LD x) { return std::fabs(x - 1) <= 1e-16L; }
bool nearMinusOne(LD x) { return std::fabs(x + 1) <= 1e-16L; }
LD inf() { return std::numeric_limits<LD>::infinity(); }

// Keeps the low 32 bits, so large results wrap instead of raising: 4294967297 becomes 1.
std::int32_t low32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
std::int64_t truncChecked(LD x) {
    // Written as a negated comparison so that NaN fails too. The test must precede the cast, whose
    // result is undefined for values outside 64 bits, and it throws whatever the exception mask
    // says.
    if (!(std::fabs(x) < 9.2e18L))
        throw EInvalidOp("Invalid floating point operation");
    return static_cast<std::int64_t>(std::trunc(x));
}

[[noreturn]] void invalidArgument(const char* ARoutine) { throw EInvalidArgument(ARoutine); }

// Compound factor C and annuity factor A of a rate over n periods.
void factors(LD r, LD n, std::int64_t t, LD& C, LD& A) {
    // C is (1 + r)^n and A is what n payments of 1 grow to, so the callers can solve V * C + p * A
    // + F = 0 for the term they need. With r = 0.1 and n = 2, C is 1.21 and A is 2.1, or 2.31 when
    // t is 1 and each payment earns one more period.
    if (r == 0) {
        C = 1;
        A = n;
    } else if (std::fabs(r) < 6.1e-5L) {
        // For tiny rates (C - 1) / r would lose its digits to cancellation, so A comes from a
        // first-order series: r = 0.00001 over 12 periods gives 12 * 1.000055.
        C = std::exp(n * std::log1p(r));
        A = n * (1 + (n - 1) * r / 2);
    } else {
        C = intPower(1 + r, static_cast<std::int64_t>(n));
        A = (C - 1) / r;
    }
    if (t == 1 && r != 0)
        A *= 1 + r;
}

void requireRate(LD r, const char* ARoutine) {
    // Also rejects NaN. At r = -1 the factor 1 + r is zero, which would break the divisions and
    // logarithms in the callers.
    if (!(r > -1))
        invalidArgument(ARoutine);
}

LD payment(LD r, std::int32_t n, LD V, LD F, std::int64_t t) {
    requireRate(r, "Payment");
    LD C, A;
    factors(r, n, t, C, A);
    // Beyond this size the formula is replaced by its limit for an endless loan, where F drops out
    // and the payment only covers interest. Below it, V = 100 at 0.1 over 2 periods gives -121 /
    // 2.1, about -57.62.
    if (C > 1e16L)
        return -V * r / (1 + t * r);
    return (-V * C - F) / A;
}

void periodChecks(LD r, std::int32_t k, std::int32_t n, const char* ARoutine) {
    requireRate(r, ARoutine);
    if (k < 1 || k > n)
        invalidArgument(ARoutine);
}

LD interestRate(std::int32_t n, LD p, LD V, LD F, std::int64_t t) {
    if (n < 1)
        invalidArgument("InterestRate");
    // One payment always falls together with an end flow: the last one with F when t is 0,
    // otherwise the first one with V. Merging it leaves n - 1 payments strictly between v1 and f1.
    LD v1 = t == 0 ? V : V + p, f1 = t == 0 ? F + p : F;
    bool reversed = false;
    // When the first flow has the same sign as the payments, time is run backwards by swapping the
    // ends. The unknown is then the growth factor instead of the discount factor, so the results
    // below have to be converted back.
    if (v1 * p > 0) {
        reversed = true;
        std::swap(v1, f1);
    }
    // Negating every flow leaves the rate unchanged, and afterwards v1 is negative or zero. A zero
    // v1 or a negative f1 is refused, because the logarithm below needs flows of opposite sign.
    if (v1 > 0) {
        v1 = -v1;
        p = -p;
        f1 = -f1;
    }
    if (v1 == 0 || f1 < 0)
        invalidArgument("InterestRate");
    LD y = 0;
    for (int step = 0; step < 15; ++step) {
        const LD en = std::exp(n * y);
        if (en + 1 == en) {
            const LD r0 = -p / v1;
            return reversed ? 1 / (1 + r0) - 1 : r0;
        }
        const LD e = std::exp(y), d = e - 1;
        LD a, b;
        if (d == 0) {
            a = n;
            b = static_cast<LD>(n) * (n - 1) / 2;
        } else {
            a = (std::exp((n - 1) * y) - 1) * e / d;
            b = (n * en - e - a * e) / d;
        }
        const LD g = p * a + f1 * en;
        // Newton step on log(g / -v1), which is zero where the later flows balance the first one.
        // The divisor is the derivative of that logarithm with respect to y.
        const LD delta = std::log(g / -v1) / ((p * b + n * f1 * en) / g);
        y -= delta;
        // Stops once the step is negligible against y. In normal order exp(y) is the discount
        // factor per period, hence exp(-y) - 1; on the reversed axis it is the growth factor
        // itself. Fifteen steps without reaching this raise an error.
        if (std::fabs(delta) < 1e-15L + 1e-12L * std::fabs(y))
            return reversed ? std::exp(y) - 1 : std::exp(-y) - 1;
    }
    invalidArgument("InterestRate");
}

LD internalRateOfReturn(LD guess, const std::vector<double>& v) {
    // k ends one past the last negative flow. If every running total up to there is below zero,
    // the search starts from x = 0 and the guess is neither used nor checked. Flows -100, 60, 60
    // take that path, while 50, -100 start with a positive total and need the guess.
    std::size_t k = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] < 0)
            k = i + 1;
    bool allNegative = k > 0;
    LD running = 0;
    for (std::size_t i = 0; i < k && allNegative; ++i) {
        running += v[i];
        allNegative = running < 0;
    }
    LD x = 0;
    if (!allNegative) {
        if (!(guess > -1))
            invalidArgument("InternalRateOfReturn");
        // x is minus the logarithm of 1 + rate, which makes exp(x) the discount factor for one
        // period.
        x = -std::log1p(guess);
    }
    for (int step = 0; step < 15; ++step) {
        const LD t = std::exp(x);
        LD n = 0, p = 0, n1 = 0, p1 = 0;
        for (std::size_t i = v.size(); i-- > 0;) {
            const LD term = v[i] * intPower(t, static_cast<std::int64_t>(i));
            // Negative and positive flows are summed apart, each with its derivative in x, because
            // the step below compares the two totals by their ratio.
            if (v[i] < 0) {
                n += term;
                n1 += static_cast<LD>(i) * term;
            } else {
                p += term;
                p1 += static_cast<LD>(i) * term;
            }
        }
        // n is at most 0 and p at least 0, so this holds when both are 0, as with an empty array
        // or flows that are all zero.
        if (n >= p)
            invalidArgument("InternalRateOfReturn");
        // With flows of one sign no rate can balance them, and -1 is returned instead of an error.
        if (n >= 0 || p <= 0)
            return -1;
        // Newton step on log(-n / p), zero where the two totals cancel. Flows -100 and 110 from x
        // = 0 give log(100 / 110) / -1, about 0.0953, so x becomes -0.0953 and the rate 0.1.
        const LD delta = std::log(-n / p) / (n1 / n - p1 / p);
        x -= delta;
        if (std::fabs(delta) < 1e-15L + 1e-12L * std::fabs(x))
            return std::exp(-x) - 1;
    }
    invalidArgument("InternalRateOfReturn");
}

// Indexed by the round mode number, so the order fixes what 0 to 3 mean: nearest, down, up, toward
// zero.
constexpr int kRoundings[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};

// Round half to even whatever rounding mode is set.
LD roundNearest(LD x) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // nearbyint follows the mode just set and, unlike rint, does not raise the inexact flag, which
    // guarded could turn into an error.
    const LD r = std::nearbyint(x);
    std::fesetround(saved);
    return r;
}

}  // namespace

void TQEMathLibrary::Init() {
    Scripter().DefineClass(invalidArgumentClass());
    TQEClass& cls = Scripter().DefineClass(StaticClass());
    auto def = [&](std::string_view AName, std::int32_t AArgs, TQETypeKind AKind, TRoutine ARoutine) -> TQEMethod& {
        // The method keeps a raw pointer to its entry. Each entry is allocated separately so that
        // this pointer survives growth of the vector; the entries must outlive the calls to these
        // methods.
        entries_.push_back(std::make_unique<Entry>(Entry{this, ARoutine}));
        return cls.DefineMethod(AName, AArgs, AKind, nullptr, TMachineProc{&guarded, entries_.back().get()});
    };
    // The control routines change the state the guard keeps: unguarded.
    auto control = [&](std::string_view AName, std::int32_t AArgs, TQETypeKind AKind, TRoutine ARoutine) {
        cls.DefineMethod(AName, AArgs, AKind, nullptr, TMachineProc{ARoutine, this});
    };
    const TQETypeKind V = tkVariant;

    def("ArcCos", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        // atan2 gives the full range from 0 to pi: x = -1 yields pi. An x outside -1..1 puts a
        // negative number under the root and sets the invalid flag.
        ret(m, std::atan2(std::sqrt((1 + x) * (1 - x)), x));
    });
    def("ArcSin", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        ret(m, std::atan2(x, std::sqrt(1 - x * x)));
    });
    def("ArcTan2", 2, V, [](void*, MathLibraryM& m) { ret(m, std::atan2(fl(m, 0), fl(m, 1))); });
    def("SinCos", 3, tkNone, [](void*, MathLibraryM& m) {
        const LD a = fl(m, 0);
        // Sine and cosine go back through arguments 1 and 2, which SetVarArgs marks as var
        // parameters with the same indexes.
        m.SetInputArg(1, Variant(static_cast<double>(std::sin(a))));
        m.SetInputArg(2, Variant(static_cast<double>(std::cos(a))));
    }).SetVarArgs({1, 2});
    def("Tan", 1, V, [](void*, MathLibraryM& m) { ret(m, std::tan(fl(m, 0))); });
    // These three serve both the long and the short names registered below. At an exact pole the
    // division by zero sets a flag, and the mask decides between an error and infinity.
    auto cotan = [](void*, MathLibraryM& m) { ret(m, 1 / std::tan(fl(m, 0))); };
    auto secant = [](void*, MathLibraryM& m) { ret(m, 1 / std::cos(fl(m, 0))); };
    auto cosecant = [](void*, MathLibraryM& m) { ret(m, 1 / std::sin(fl(m, 0))); };
    def("Cotan", 1, V, cotan);
    def("Secant", 1, V, secant);
    def("Cosecant", 1, V, cosecant);
    def("Hypot", 2, V, [](void*, MathLibraryM& m) {
        LD a = std::fabs(fl(m, 0)), b = std::fabs(fl(m, 1));
        if (b > a)
            std::swap(a, b);
        // Dividing by the larger side avoids squaring big values directly: 3 and 4 give 4 * sqrt(1
        // + 0.5625) = 5. The test for b == 0 prevents 0 / 0 when both are zero.
        ret(m, b == 0 ? a : a * std::sqrt(1 + (b / a) * (b / a)));
    });
    def("RadToDeg", 1, V, [](void*, MathLibraryM& m) { ret(m, fl(m, 0) * (180 / kPi)); });
    def("RadToGrad", 1, V, [](void*, MathLibraryM& m) { ret(m, fl(m, 0) * (200 / kPi)); });
    def("RadToCycle", 1, V, [](void*, MathLibraryM& m) { ret(m, fl(m, 0) / (2 * kPi)); });
    def("DegToRad", 1, V, [](void*, MathLibraryM& m) { ret(m, fl(m, 0) * (kPi / 180)); });
    def("DegToGrad", 1, V, [](void*, MathLibraryM& m) { ret(m, fl(m, 0) * (kPi / 180) * (200 / kPi)); });
    def("DegToCycle", 1, V, [](void*, MathLibraryM& m) { ret(m, fl(m, 0) * (kPi / 180) / (2 * kPi)); });
    def("GradToRad", 1, V, [](void*, MathLibraryM& m) { ret(m, fl(m, 0) * (kPi / 200)); });
    def("GradToDeg", 1, V, [](void*, MathLibraryM& m) { ret(m, fl(m, 0) * (kPi / 200) * (180 / kPi)); });
    def("GradToCycle", 1, V, [](void*, MathLibraryM& m) { ret(m, fl(m, 0) * (kPi / 200) / (2 * kPi)); });
    def("CycleToRad", 1, V, [](void*, MathLibraryM& m) { ret(m, fl(m, 0) * (2 * kPi)); });
    def("CycleToDeg", 1, V, [](void*, MathLibraryM& m) { ret(m, fl(m, 0) * (2 * kPi) * (180 / kPi)); });
    def("CycleToGrad", 1, V, [](void*, MathLibraryM& m) { ret(m, fl(m, 0) * (2 * kPi) * (200 / kPi)); });
    def("Cot", 1, V, cotan);
    def("Sec", 1, V, secant);
    def("Csc", 1, V, cosecant);
    def("Cosh", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        ret(m, nearZero(x) ? 1 : (std::exp(x) + std::exp(-x)) / 2);
    });
    def("Sinh", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        ret(m, nearZero(x) ? 0 : (std::exp(x) - std::exp(-x)) / 2);
    });
    def("Tanh", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        ret(m, nearZero(x) ? 0 : (std::exp(x) - std::exp(-x)) / (std::exp(x) + std::exp(-x)));
    });
    def("CotH", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        // Near zero the divisor is exactly 0, so the zero-divide flag is set and the guard can
        // raise.
        ret(m, 1 / (nearZero(x) ? 0 : (std::exp(x) - std::exp(-x)) / (std::exp(x) + std::exp(-x))));
    });
    def("SecH", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        ret(m, 1 / (nearZero(x) ? 1 : (std::exp(x) + std::exp(-x)) / 2));
    });
    def("CscH", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        ret(m, 1 / (nearZero(x) ? 0 : (std::exp(x) - std::exp(-x)) / 2));
    });
    def("ArcCot", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        // Negative x gives a negative angle, -pi / 4 for -1, so the result jumps at zero, where pi
        // / 2 is returned.
        ret(m, nearZero(x) ? kPi / 2 : std::atan(1 / x));
    });
    def("ArcSec", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        // This infinity is returned as a constant, which sets no flag, so the script receives it
        // even when division by zero is unmasked.
        ret(m, nearZero(x) ? inf() : std::acos(1 / x));
    });
    def("ArcCsc", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        ret(m, nearZero(x) ? inf() : std::asin(1 / x));
    });
    def("ArcCosh", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        // For x of 1 or more the product equals sqrt(x * x - 1), but it is formed without squaring
        // x.
        ret(m, std::log(x + (x + 1) * std::sqrt((x - 1) / (x + 1))));
    });
    def("ArcSinh", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        ret(m, std::log(x + std::sqrt(x * x + 1)));
    });
    def("ArcTanh", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        ret(m, nearOne(x) ? inf() : nearMinusOne(x) ? -inf() : std::log((x + 1) / (1 - x)) / 2);
    });
    def("ArcCotH", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        ret(m, nearOne(x) ? inf() : nearMinusOne(x) ? -inf() : std::log((x + 1) / (x - 1)) / 2);
    });
    def("ArcSecH", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        ret(m, nearZero(x) ? inf() : nearOne(x) ? 0 : std::log((std::sqrt(1 - x * x) + 1) / x));
    });
    def("ArcCscH", 1, V, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        ret(m, std::log(std::sqrt(1 / (x * x) + 1) + 1 / x));
    });
    def("LnXP1", 1, V, [](void*, MathLibraryM& m) { ret(m, std::log1p(fl(m, 0))); });
    def("Log10", 1, V, [](void*, MathLibraryM& m) { ret(m, std::log10(fl(m, 0))); });
    def("Log2", 1, V, [](void*, MathLibraryM& m) { ret(m, std::log2(fl(m, 0))); });
    // The base comes first: LogN(2, 8) is 3.
    def("LogN", 2, V, [](void*, MathLibraryM& m) { ret(m, std::log2(fl(m, 1)) / std::log2(fl(m, 0))); });
    def("IntPower", 2, V, [](void*, MathLibraryM& m) { ret(m, intPower(fl(m, 0), in(m, 1))); });
    def("Power", 2, V, [](void*, MathLibraryM& m) { ret(m, power(fl(m, 0), fl(m, 1))); });
    def("Frexp", 3, tkNone, [](void*, MathLibraryM& m) {
        int e = 0;
        // The mantissa's magnitude lies in 0.5 up to but not including 1, so 8 splits into 0.5 and
        // exponent 4; zero gives 0 and 0.
        const LD mant = std::frexp(fl(m, 0), &e);
        m.SetInputArg(1, Variant(static_cast<double>(mant)));
        m.SetInputArg(2, Variant(e));
    }).SetVarArgs({1, 2});
    def("Ldexp", 2, V, [](void*, MathLibraryM& m) { ret(m, std::ldexp(fl(m, 0), in(m, 1))); });
    def("Ceil", 1, tkInteger, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        const std::int64_t t = truncChecked(x);
        // Truncation already rounds negative values up, so only a positive remainder adds 1: 2.1
        // gives 3 and -2.5 gives -2.
        m.ReturnOutputArg(Variant(low32(t + (x - t > 0 ? 1 : 0))));
    });
    def("Floor", 1, tkInteger, [](void*, MathLibraryM& m) {
        const LD x = fl(m, 0);
        const std::int64_t t = truncChecked(x);
        // Mirror of Ceil: only a negative remainder subtracts 1, so -2.5 gives -3 and 2.9 gives 2.
        m.ReturnOutputArg(Variant(low32(t - (x - t < 0 ? 1 : 0))));
    });
    def("RandG", 2, V, [](void*, MathLibraryM& m) {
        LD u, v, s;
        // Polar method for normal deviates: points are drawn in a square until one lies inside the
        // unit circle. The centre is rejected as well, since log(s) / s has no value at 0.
        do {
            u = 2 * static_cast<LD>(ScriptRandom()) - 1;
            v = 2 * static_cast<LD>(ScriptRandom()) - 1;
            s = u * u + v * v;
        } while (s >= 1 || s == 0);
        // Argument 0 is the mean and argument 1 the standard deviation.
        ret(m, fl(m, 0) + fl(m, 1) * u * std::sqrt(-2 * std::log(s) / s));
    });
    def("IsInfinite", 1, V,
        [](void*, MathLibraryM& m) { m.ReturnOutputArg(Variant(std::isinf(m.GetInputArgAsFloat(0)))); });
    def("RandomRange", 2, tkInteger, [](void*, MathLibraryM& m) {
        // Widened to 64 bits because the distance between two 32-bit bounds may not fit in 32.
        const std::int64_t a = in(m, 0), b = in(m, 1);
        const std::int64_t span = b > a ? b - a : a - b;
        const auto r = static_cast<std::int64_t>(ScriptRandom() * static_cast<double>(span));
        // The bounds may come in either order and the upper one is excluded: 5 and 2 give span 3
        // and results 2 to 4. Equal bounds return that bound. The inner min keeps r below span
        // even if the multiplication rounds up.
        m.ReturnOutputArg(
            Variant(static_cast<std::int32_t>(std::min(a, b) + std::min(r, std::max<std::int64_t>(span - 1, 0)))));
    });
    def("DivMod", 4, tkNone, [](void*, MathLibraryM& m) {
        // The dividend is read as unsigned 32 bits and the divisor is cut to its low 16, so -1
        // counts as 4294967295 and a divisor of 65536 becomes 0 and raises. Both checks come
        // before the outputs are written.
        const auto dividend = static_cast<std::uint32_t>(in(m, 0));
        const auto divisor = static_cast<std::uint16_t>(in(m, 1));
        if (divisor == 0)
            throw EIntError("Division by zero");
        if (dividend / divisor > 65535)
            throw EIntError("Integer overflow");
        m.SetInputArg(2, Variant(static_cast<int>(dividend / divisor)));
        m.SetInputArg(3, Variant(static_cast<int>(dividend % divisor)));
    }).SetVarArgs({2, 3});
    def("RoundTo", 2, V, [](void*, MathLibraryM& m) {
        const std::int64_t digits = stdInt(m, 1);
        if (digits < -20 || digits > 20)
            throw Exception("Invalid argument");
        // digits is a power of ten: 2 rounds to hundreds, -2 to two decimals.
        const LD factor = intPower(10, digits);
        // Ties go to the even neighbour: 1250 with digits 2 gives 12.5, then 12, then 1200.
        ret(m, roundNearest(fl(m, 0) / factor) * factor);
    });
    def("SimpleRoundTo", 2, V, [](void*, MathLibraryM& m) {
        const LD f = intPower(10, stdInt(m, 1)), x = fl(m, 0);
        // Ties go away from zero here: 1250 with digits 2 becomes 1300 and -1250 becomes -1300. A
        // quotient too large for 64 bits raises in truncChecked.
        ret(m, static_cast<LD>(truncChecked(x >= 0 ? x / f + 0.5L : x / f - 0.5L)) * f);
    });

    auto ddb = [](void*, MathLibraryM& m) {
        const LD cost = fl(m, 0), salvage = fl(m, 1);
        const std::int32_t life = in(m, 2), k = in(m, 3);
        if (k < 1 || k > life || life < 1 || cost <= salvage) {
            ret(m, 0);
            return;
        }
        // With a life of 1 or 2 the doubled rate reaches 100 percent or more, so the whole amount
        // falls in period 1.
        if (life <= 2) {
            ret(m, k == 1 ? cost - salvage : 0);
            return;
        }
        const LD f = 2.0L / life, book = cost * intPower(1 - f, k - 1);
        // Depreciation stops at the salvage value. Cost 1000, salvage 100, life 5 gives f = 0.4
        // and 400 in period 1; in period 5 the book value is 129.6, so 29.6 is taken instead of
        // 51.84. A negative difference becomes 0.
        LD d = std::min(f * book, book - salvage);
        ret(m, d < 0 ? 0 : d);
    };
    auto fv = [](void*, MathLibraryM& m) {
        const LD r = fl(m, 0);
        requireRate(r, "FutureValue");
        LD C, A;
        factors(r, in(m, 1), stdInt(m, 4), C, A);
        // Unlike Payment and PresentValue, this formula has no finite limit for a growing C, so it
        // raises.
        if (C > 1e16L)
            invalidArgument("FutureValue");
        ret(m, -fl(m, 2) * A - fl(m, 3) * C);
    };
    auto ipmt = [](void*, MathLibraryM& m) {
        const LD r = fl(m, 0);
        const std::int32_t k = in(m, 1), n = in(m, 2);
        periodChecks(r, k, n, "InterestPayment");
        LD C, A;
        factors(r, n, stdInt(m, 5), C, A);
        // Growth up to the start of period k. For a loan of 100 at 0.1 over 2 periods, ck is 1 in
        // period 1 and the interest is -100 * 0.21 / 2.1 = -10.
        const LD ck = intPower(1 + r, k - 1);
        ret(m, (fl(m, 4) * (ck - 1) - fl(m, 3) * (C - ck)) / A);
    };
    auto rate = [](void*, MathLibraryM& m) {
        ret(m, interestRate(in(m, 0), fl(m, 1), fl(m, 2), fl(m, 3), stdInt(m, 4)));
    };
    auto irr = [](void*, MathLibraryM& m) {
        ret(m, internalRateOfReturn(fl(m, 0), ToFloats(m.GetInputArgAddress(1))));
    };
    auto npv = [](void*, MathLibraryM& m) {
        const LD r = fl(m, 0);
        requireRate(r, "NetPresentValue");
        const std::vector<double> v = ToFloats(m.GetInputArgAddress(1));
        const LD d = 1 / (1 + r);
        LD s = 0;
        // Horner's scheme from the last flow back, needing no powers. The result values the flows
        // as of the first one; type 0 discounts once more, so a single flow of 110 at 0.1 gives
        // 100. An empty array gives 0.
        for (std::size_t i = v.size(); i-- > 0;)
            s = s * d + v[i];
        ret(m, v.empty() ? 0 : stdInt(m, 2) == 0 ? s * d : s);
    };
    auto nper = [](void*, MathLibraryM& m) {
        const LD r = fl(m, 0), V = fl(m, 2), F = fl(m, 3);
        LD p = fl(m, 1);
        requireRate(r, "NumberOfPeriods");
        if (stdInt(m, 4) == 1)
            p *= 1 + r;
        // Comes from solving the balance equation for C, which is 1 + q below. A zero t means the
        // payment exactly covers the interest, so the balance never moves and no period count
        // exists.
        const LD t = V * r + p;
        if (t == 0)
            invalidArgument("NumberOfPeriods");
        if (std::fabs(r) < 6.1e-5L) {
            ret(m, -(V + F) / t);
            return;
        }
        const LD q = -(V + F) * r / t;
        if (!(q > -1))
            invalidArgument("NumberOfPeriods");
        // log1p keeps precision for small rates. V = 100, payment -57.62 and r = 0.1 give q of
        // about 0.21, hence 2 periods.
        ret(m, std::log1p(q) / std::log1p(r));
    };
    auto pmt = [](void*, MathLibraryM& m) { ret(m, payment(fl(m, 0), in(m, 1), fl(m, 2), fl(m, 3), stdInt(m, 4))); };
    auto ppmt = [](void*, MathLibraryM& m) {
        const LD r = fl(m, 0);
        const std::int32_t k = in(m, 1), n = in(m, 2);
        periodChecks(r, k, n, "PeriodPayment");
        LD C, A;
        factors(r, n, stdInt(m, 5), C, A);
        // The principal share grows by 1 + r each period. In the loan of 100 at 0.1 over 2 periods
        // it starts at -100 / 2.1, about -47.62, which together with the -10 from InterestPayment
        // makes up the full payment.
        ret(m, -(fl(m, 3) + fl(m, 4)) * intPower(1 + r, k - 1) / A);
    };
    auto pv = [](void*, MathLibraryM& m) {
        const LD r = fl(m, 0), p = fl(m, 2);
        const std::int64_t t = stdInt(m, 4);
        requireRate(r, "PresentValue");
        LD C, A;
        factors(r, in(m, 1), t, C, A);
        // A horizon without end: the value of a perpetual annuity.
        ret(m, C > 1e16L ? -p * (1 + t * r) / r : (-p * A - fl(m, 3)) / C);
    };
    auto sln = [](void*, MathLibraryM& m) {
        const std::int32_t life = in(m, 2);
        if (life < 1)
            invalidArgument("SLNDepreciation");
        ret(m, (fl(m, 0) - fl(m, 1)) / life);
    };
    auto syd = [](void*, MathLibraryM& m) {
        const LD cost = fl(m, 0), salvage = fl(m, 1);
        const LD life = in(m, 2), k = in(m, 3);
        // The weight falls from life to 1 over the sum of the years: 1000 down to 100 over 5 years
        // gives 900 * 5 / 15 = 300 in year 1. Periods outside the life give 0, which also keeps a
        // zero life away from the division.
        ret(m,
            (k < 1 || k > life || cost <= salvage) ? 0 : (cost - salvage) * 2 * (life - k + 1) / (life * (life + 1)));
    };
    // Each short name and its long form share one routine, so a change in the arguments a routine
    // reads must be matched in both registrations.
    def("DDB", 4, V, ddb);
    def("DoubleDecliningBalance", 4, V, ddb);
    def("FV", 5, V, fv);
    def("FutureValue", 5, V, fv);
    def("IPMT", 6, V, ipmt);
    def("InterestPayment", 6, V, ipmt);
    def("InterestRate", 5, V, rate);
    def("IRR", 2, V, irr);
    def("InternalRateOfReturn", 2, V, irr);
    def("NPV", 3, V, npv);
    def("NetPresentValue", 3, V, npv);
    def("NPER", 5, V, nper);
    def("NumberOfPeriods", 5, V, nper);
    def("PMT", 5, V, pmt);
    def("Payment", 5, V, pmt);
    def("PPMT", 6, V, ppmt);
    def("PeriodPayment", 6, V, ppmt);
    def("PV", 5, V, pv);
    def("PresentValue", 5, V, pv);
    def("SLN", 3, V, sln);
    def("SLNDepreciation", 3, V, sln);
    def("SYD", 4, V, syd);
    def("SYDDepreciation", 4, V, syd);

    control("GetRoundMode", 0, tkEnumeration,
            [](void*, MathLibraryM& m) { m.ReturnOutputArg(Variant(GetFloatState().RoundMode)); });
    control("SetRoundMode", 1, tkEnumeration, [](void*, MathLibraryM& m) {
        TFloatState s = GetFloatState();
        const std::int32_t previous = s.RoundMode;
        s.RoundMode = static_cast<std::int32_t>(ToInt64(m.GetInputArg(0)) & 3);
        std::fesetround(kRoundings[s.RoundMode]);
        m.ReturnOutputArg(Variant(previous));
    });
    control("GetPrecisionMode", 0, tkEnumeration,
            [](void*, MathLibraryM& m) { m.ReturnOutputArg(Variant(GetFloatState().PrecisionMode)); });
    control("SetPrecisionMode", 1, tkEnumeration, [](void*, MathLibraryM& m) {
        TFloatState s = GetFloatState();
        const std::int32_t previous = s.PrecisionMode;
        s.PrecisionMode = static_cast<std::int32_t>(ToInt64(m.GetInputArg(0)) & 3);
        SetFloatState(s);
        m.ReturnOutputArg(Variant(previous));
    });
    control("GetExceptionMask", 0, tkInteger,
            [](void*, MathLibraryM& m) { m.ReturnOutputArg(Variant(int{FloatMask()})); });
    control("SetExceptionMask", 1, tkInteger, [](void*, MathLibraryM& m) {
        TFloatState s = GetFloatState();
        const int previous = s.Mask;
        // Only the six flag bits are kept; the previous mask is returned so that a script can put
        // it back.
        s.Mask = static_cast<std::uint8_t>(in(m, 0) & 63);
        SetFloatState(s);
        m.ReturnOutputArg(Variant(previous));
    });
    control("ClearExceptions", 1, tkNone, [](void*, MathLibraryM& m) {
        // Copied before clearing, so the flags are gone even when the argument asks for them to be
        // raised. Under the guard this routine would see none, as guarded clears them before each
        // call.
        const std::uint8_t pending = FloatFlags();
        ClearFloatFlags();
        if (m.GetInputArgAsBoolean(0))
            raiseUnmasked(pending);
    });

    // The t argument of the loan formulas takes these values: factors adds the extra period of
    // growth only for 1.
    Scripter().AddConstant("ptEndOfPeriod", Variant(0));
    Scripter().AddConstant("ptStartOfPeriod", Variant(1));
}

}  // namespace screener::libraries
