/*
 * Registers the script routines of the "arrays" library and holds the arithmetic behind them. Init
 * binds names to small lambdas that read arguments from the virtual machine, call a helper in the
 * unnamed namespace and hand back one result. The helpers reach elements by a zero-based position
 * through ArrayCount and ArrayFloat, while scripts count from 1 in GetArray, SetArray, the index
 * searches and the copies, so the lambdas or arrayCopy shift by one. VarArrayCreate, GetArrayValue
 * and SetArrayValue work with the array's own bounds instead. Zero divisors that go through divide
 * end in a script exception.
 */
#include "screener/libraries/ArrayLibrary.h"

#include <algorithm>
#include <cmath>

namespace screener::libraries {

namespace {

using ArrayLibraryM = TQEVirtualMachine;

// Raises the script-level exception, so a zero divisor stops the routine instead of leaving an
// infinity or a NaN in a result. MA, EMA and SMA call it directly because they must test their
// period before they divide by it.
[[noreturn]] void divisionByZero() { throw Exception("Floating point division by zero"); }

// Divides in long double and narrows to double only at the end, so sums gathered in long double
// keep their extra digits until the last step.
double divide(long double a, long double b) {
    if (b == 0)
        divisionByZero();
    return static_cast<double>(a / b);
}

const Variant& arg(ArrayLibraryM& m, int i) { return m.GetInputArgAddress(i); }

// The elements of an index or bound list: a one-dimensional array.
std::vector<std::int32_t> integerList(const Variant& AList) {
    // A script argument may be a reference to a variable, so the value behind it is what gets
    // tested and read.
    const Variant& v = AList.deref();
    if (!v.isArray() || v.dimCount() != 1)
        RaiseRuntimeError("Invalid array dimension");
    std::vector<std::int32_t> out;
    for (const Variant& e : v.items())
        out.push_back(ValueToInteger(e));
    return out;
}

// A zero of the element kind VarArrayCreate asks for.
Variant zeroOf(std::int32_t AType) {
    // Type codes outside the listed cases fall to the default and give an empty Variant.
    // filledArray takes that as "no fill" and leaves the elements as Variant::Array made them.
    switch (static_cast<VarType>(AType)) {
        case VarType::Smallint:
        case VarType::Integer:
        case VarType::ShortInt:
        case VarType::Byte:
        case VarType::Word:
        case VarType::LongWord:
        case VarType::Int64:
        case VarType::Boolean:
            return Variant::OfKind(static_cast<VarType>(AType), 0);
        case VarType::Single:
            return Variant::Single(0);
        case VarType::Double:
            return Variant(0.0);
        case VarType::Currency:
            return Variant::Currency(0);
        case VarType::Date:
            return Variant::Date(0);
        case VarType::OleStr:
        case VarType::String:
        case VarType::UString:
            return Variant::Text(static_cast<VarType>(AType), u"");
        default:
            return Variant();
    }
}

// Builds the array and, unless AZero is empty, writes it into each element. The bounds are taken
// by value so a caller can move its list in.
Variant filledArray(std::vector<ArrayBound> ABounds, const Variant& AZero) {
    Variant a = Variant::Array(std::move(ABounds));
    if (!AZero.isEmpty()) {
        const std::size_t n = a.items().size();
        std::vector<std::int32_t> index(static_cast<std::size_t>(a.dimCount()));
        for (std::size_t k = 0; k < n; ++k) {
            // Reads k as a number with one digit per dimension, the last dimension changing
            // fastest. With counts 2 and 3 and low bounds 0 and 1, k = 4 gives 4 % 3 = 1, so index
            // 2 in the last dimension, then 4 / 3 = 1, so index 1 in the first.
            std::size_t rest = k;
            for (std::int32_t d = a.dimCount() - 1; d >= 0; --d) {
                const ArrayBound& b = a.bounds()[static_cast<std::size_t>(d)];
                const auto count = static_cast<std::size_t>(b.count());
                // The digit starts at zero, so the dimension's low bound has to be added to get an
                // index the array accepts.
                index[static_cast<std::size_t>(d)] = b.Low + static_cast<std::int32_t>(rest % count);
                rest /= count;
            }
            a.elementForWrite(index) = AZero;
        }
    }
    return a;
}

// The sum (s1), the sum of squares (s2) and the count (n) of one pass over an array. An array with
// no elements leaves all three at zero.
struct Moments {
    long double s1 = 0, s2 = 0;
    std::int32_t n = 0;
};
Moments momentsOf(const Variant& A) {
    Moments r;
    r.n = ArrayCount(A);
    for (std::int32_t i = 0; i < r.n; ++i) {
        const long double x = ArrayFloat(A, i);
        r.s1 += x;
        r.s2 += x * x;
    }
    return r;
}
// Uses the sum of squares less the squared sum over n, divided by n - 1. For 1, 2, 3, 4 the sums
// are 10 and 30, so 30 - 100 / 4 = 5 and the result is 5 / 3. One element makes the divisor zero
// and raises the division error.
double sampleVariance(const Variant& A) {
    const Moments m = momentsOf(A);
    return divide(m.s2 - m.s1 * m.s1 / m.n, m.n - 1);
}
// The same deviation sum divided by n: 5 / 4 = 1.25 for 1, 2, 3, 4. A single element gives 0 here,
// where sampleVariance raises.
double populationVariance(const Variant& A) {
    const Moments m = momentsOf(A);
    return divide(m.s2 - m.s1 * m.s1 / m.n, m.n);
}

double mean(const Variant& A) {
    const std::int32_t n = ArrayCount(A);
    long double total = 0;
    for (std::int32_t i = 0; i < n; ++i)
        total += ArrayFloat(A, i);
    // An array without elements reaches this with n = 0 and raises. AveDev and DEVSQ depend on
    // that, since they call mean before their own loops.
    return divide(total, n);
}

// The position of the retained element: later elements replace it only when
// strictly greater (or smaller), so ties keep the first.
std::int32_t extremeIndex(const Variant& A, bool AMax) {
    // Returns a zero-based position, which Max and Min pass straight to ArrayFloat and MaxIndex
    // and MinIndex raise by one. For 3, 7, 7 the maximum is at 1, so MaxIndex answers 2.
    const std::int32_t n = ArrayCount(A);
    double best = ArrayFloat(A, 0);
    std::int32_t at = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        const double x = ArrayFloat(A, i);
        if (AMax ? x > best : x < best) {
            best = x;
            at = i;
        }
    }
    return at;
}

// Runs the two-argument array routines: either side may be a plain number, which is then paired
// with each element of the other side. The results are gathered in full before anything is
// returned, so an operation that raises, such as ArrayDiv on a zero divisor, returns no partial
// array.
template <class Op>
void elementWise(ArrayLibraryM& m, Op AOp) {
    const Variant& a = arg(m, 0);
    const Variant& b = arg(m, 1);
    const bool aIs = a.deref().isArray(), bIs = b.deref().isArray();
    if (!aIs && !bIs)
        RaiseRuntimeError("two argument must have at least one array!");
    // When both arguments are arrays the second one sets the length of the result; surplus
    // elements of the first are not read.
    const std::int32_t n = bIs ? ArrayCount(b) : ArrayCount(a);
    // A plain number is converted once, before the loop. The 0 on an array side is only a filler,
    // as the loop reads that side through ArrayFloat.
    const double aValue = aIs ? 0 : ToDouble(a), bValue = bIs ? 0 : ToDouble(b);
    std::vector<double> r(static_cast<std::size_t>(std::max(n, 0)));
    for (std::int32_t i = 0; i < n; ++i)
        r[static_cast<std::size_t>(i)] = AOp(aIs ? ArrayFloat(a, i) : aValue, bIs ? ArrayFloat(b, i) : bValue);
    m.ReturnOutputArg(FloatArray(r));
}

// Copies ACount elements from the 1-based AStart as floats. With 5 elements, start 4 and count 10,
// s is 3 and the count is cut to 2. The arithmetic is 64-bit, so adding start and count does not
// wrap at 32 bits.
Variant arrayCopy(const Variant& A, std::int64_t AStart, std::int64_t ACount) {
    const std::int64_t s = AStart - 1;
    if (s < 0)
        RaiseRuntimeError("Array Copy out of Bounds!");
    const std::int64_t n = ArrayCount(A);
    std::int64_t c = ACount;
    if (s + c > n)
        c = n - s;
    // A start beyond the end makes n - s negative, and a caller may pass a negative count. Both
    // become an empty result rather than an error; only a start below 1 raises.
    c = std::max<std::int64_t>(c, 0);
    std::vector<double> r;
    for (std::int64_t i = 0; i < c; ++i)
        r.push_back(ArrayFloat(A, static_cast<std::int32_t>(s + i)));
    return FloatArray(r);
}

// A recursive average: R[0] = A[0], R[i] = w * A[i] + v * R[i-1].
Variant smoothed(const Variant& A, long double w, long double v) {
    // Works on a copy of the elements as doubles. Weights 0.5 and 0.5 turn 2, 4, 8 into 2, 3, 5.5.
    // The first element seeds the recursion, so the loop starts at 1 and an empty input gives an
    // empty array.
    const std::vector<double> a = ToFloats(A);
    std::vector<double> r(a.size());
    if (!a.empty())
        r[0] = a[0];
    for (std::size_t i = 1; i < a.size(); ++i)
        r[i] = static_cast<double>(w * a[i] + v * r[i - 1]);
    return FloatArray(r);
}

}  // namespace

void TQEArrayLibrary::Init() {
    // The registrar takes the name, the number of arguments, the result kind and the routine.
    // Arguments are then read by position, so the number given here has to match the highest
    // position a lambda uses.
    TRoutineRegistrar def(Scripter().DefineClass(StaticClass()), *this);
    // Answers the element count, which is also the last position in the 1-based numbering of
    // GetArray.
    def("Hi", 1, tkInteger, [](void*, ArrayLibraryM& m) { m.ReturnOutputArg(Variant(ArrayCount(arg(m, 0)))); });
    def("Lo", 1, tkInteger, [](void*, ArrayLibraryM& m) {
        const Variant& a = arg(m, 0).deref();
        if (!a.isArray() || a.dimCount() < 1)
            RaiseRuntimeError("Variable is not an array");
        // Adds 1 to the first dimension's low bound, so a zero-based array reports 1, the first
        // position GetArray accepts.
        m.ReturnOutputArg(Variant(a.bounds()[0].Low + 1));
    });
    // Gives scripts names for the type codes that VarArrayCreate takes as its second argument and
    // zeroOf casts to VarType. A changed number here would select another element kind.
    static const std::pair<const char*, int> constants[] = {
        {"varEmpty", 0},    {"varNull", 1},     {"varSmallInt", 2},  {"varInteger", 3},  {"varSingle", 4},
        {"varDouble", 5},   {"varCurrency", 6}, {"varDate", 7},      {"varOleStr", 8},   {"varDispatch", 9},
        {"varError", 10},   {"varBoolean", 11}, {"varVariant", 12},  {"varUnknown", 13}, {"varShortInt", 16},
        {"varByte", 17},    {"varWord", 18},    {"varLongWord", 19}, {"varInt64", 20},   {"varStrArg", 72},
        {"varString", 256}, {"varAny", 257},
    };
    for (const auto& [name, value] : constants)
        Scripter().AddConstant(name, Variant(value));

    def("VarArrayHighBound", 2, tkInteger, [](void*, ArrayLibraryM& m) {
        const Variant& a = arg(m, 0).deref();
        const std::int32_t dim = m.GetInputArgAsInteger(1);
        // Dimensions are numbered from 1, so 0 and anything above dimCount are refused before dim
        // - 1 is used as an index.
        if (!a.isArray() || dim < 1 || dim > a.dimCount())
            RaiseRuntimeError("Invalid array dimension");
        m.ReturnOutputArg(Variant(a.bounds()[static_cast<std::size_t>(dim - 1)].High));
    });
    def("VarArrayLowBound", 2, tkInteger, [](void*, ArrayLibraryM& m) {
        const Variant& a = arg(m, 0).deref();
        const std::int32_t dim = m.GetInputArgAsInteger(1);
        if (!a.isArray() || dim < 1 || dim > a.dimCount())
            RaiseRuntimeError("Invalid array dimension");
        m.ReturnOutputArg(Variant(a.bounds()[static_cast<std::size_t>(dim - 1)].Low));
    });
    def("VarArrayCreate", 2, tkVariant, [](void*, ArrayLibraryM& m) {
        const std::vector<std::int32_t> list = integerList(arg(m, 0));
        // The list holds a low and a high bound for each dimension, so its length must be even: 1,
        // 3, 0, 4 means dimensions 1..3 and 0..4, both ends included.
        if (list.empty() || list.size() % 2 != 0)
            RaiseRuntimeError("Invalid array dimension");
        std::vector<ArrayBound> bounds;
        for (std::size_t i = 0; i < list.size(); i += 2)
            bounds.push_back(ArrayBound{list[i], list[i + 1]});
        m.ReturnOutputArg(filledArray(std::move(bounds), zeroOf(m.GetInputArgAsInteger(1))));
    });
    def("ArrayCreate", 1, tkVariant, [](void*, ArrayLibraryM& m) {
        std::vector<ArrayBound> bounds;
        // Each entry is a size, not a bound: sizes 2 and 3 become 0..1 and 0..2. The elements
        // start as the float 0.
        for (std::int32_t s : integerList(arg(m, 0)))
            bounds.push_back(ArrayBound{0, s - 1});
        if (bounds.empty())
            RaiseRuntimeError("Invalid array dimension");
        m.ReturnOutputArg(filledArray(std::move(bounds), Variant(0.0)));
    });
    def("GetArrayValue", 2, tkVariant, [](void*, ArrayLibraryM& m) {
        const Variant& a = arg(m, 0).deref();
        if (!a.isArray())
            RaiseRuntimeError("Variable is not an array");
        // The indexes go to the array unshifted, in its own bounds, and there must be a list even
        // for one dimension.
        m.ReturnOutputArg(a.element(integerList(arg(m, 1))));
    });
    def("SetArrayValue", 3, tkVariant, [](void*, ArrayLibraryM& m) {
        Variant value = m.GetInputArg(1);
        // Null is stored as an empty value, and OleStr text is cut to its first 255 UTF-16 units.
        // The other string kinds are stored at full length.
        if (value.isNull())
            value = Variant();
        else if (value.type() == VarType::OleStr && value.text().size() > 255)
            value = Variant::Text(VarType::OleStr, std::u16string_view(value.text()).substr(0, 255));
        const std::vector<std::int32_t> index = integerList(arg(m, 2));
        // The value and the index list are read before the reference is taken, so a bad index list
        // raises before the array is touched. Argument 0 is declared as a var argument because the
        // routine changes the caller's array.
        Variant& a = m.GetInputArgRef(0);
        if (!a.isArray())
            RaiseRuntimeError("Variable is not an array");
        a.elementForWrite(index) = value;
    }).SetVarArgs({0});
    def("Array", 1, tkVariant, [](void*, ArrayLibraryM& m) {
        const std::int32_t n = m.GetInputArgAsInteger(0);
        // A negative size is treated as 0 and gives an empty array.
        m.ReturnOutputArg(FloatArray(std::vector<double>(static_cast<std::size_t>(std::max(n, 0)))));
    });
    def("GetArray", 2, tkVariant, [](void*, ArrayLibraryM& m) {
        m.ReturnOutputArg(Variant(ArrayFloat(arg(m, 0), m.GetInputArgAsInteger(1) - 1)));
    });
    def("SetArray", 3, tkVariant, [](void*, ArrayLibraryM& m) {
        const double x = m.GetInputArgAsFloat(2);
        const std::int32_t i = m.GetInputArgAsInteger(1) - 1;
        Variant& a = m.GetInputArgRef(0);
        if (!a.isArray() || a.dimCount() != 1)
            RaiseRuntimeError("Variable is not an array");
        // The position was already lowered by one, so it addresses arrays whose low bound is 0,
        // such as those made by Array and ArrayCreate.
        a.elementForWrite({i}) = Variant(x);
    }).SetVarArgs({0});
    def("Sum", 1, tkFloat,
        [](void*, ArrayLibraryM& m) { m.ReturnOutputArg(Variant(static_cast<double>(momentsOf(arg(m, 0)).s1))); });
    def("Mean", 1, tkFloat, [](void*, ArrayLibraryM& m) { m.ReturnOutputArg(Variant(mean(arg(m, 0)))); });
    def("Ave", 1, tkFloat, [](void*, ArrayLibraryM& m) { m.ReturnOutputArg(Variant(mean(arg(m, 0)))); });
    def("Max", 1, tkFloat, [](void*, ArrayLibraryM& m) {
        m.ReturnOutputArg(Variant(ArrayFloat(arg(m, 0), extremeIndex(arg(m, 0), true))));
    });
    def("Min", 1, tkFloat, [](void*, ArrayLibraryM& m) {
        m.ReturnOutputArg(Variant(ArrayFloat(arg(m, 0), extremeIndex(arg(m, 0), false))));
    });
    def("MaxIndex", 1, tkInteger,
        [](void*, ArrayLibraryM& m) { m.ReturnOutputArg(Variant(extremeIndex(arg(m, 0), true) + 1)); });
    def("MinIndex", 1, tkInteger,
        [](void*, ArrayLibraryM& m) { m.ReturnOutputArg(Variant(extremeIndex(arg(m, 0), false) + 1)); });
    def("ArrayFirst", 1, tkFloat,
        [](void*, ArrayLibraryM& m) { m.ReturnOutputArg(Variant(ArrayFloat(arg(m, 0), 0))); });
    def("ArrayLast", 1, tkFloat,
        [](void*, ArrayLibraryM& m) { m.ReturnOutputArg(Variant(ArrayFloat(arg(m, 0), ArrayCount(arg(m, 0)) - 1))); });
    def("StdDev", 1, tkFloat,
        [](void*, ArrayLibraryM& m) { m.ReturnOutputArg(Variant(std::sqrt(sampleVariance(arg(m, 0))))); });
    def("StdDevP", 1, tkFloat,
        [](void*, ArrayLibraryM& m) { m.ReturnOutputArg(Variant(std::sqrt(populationVariance(arg(m, 0))))); });
    // The mean distance from the mean: 1, 2, 3, 4 has mean 2.5, distances adding up to 4, and the
    // result 1.
    def("AveDev", 1, tkFloat, [](void*, ArrayLibraryM& m) {
        const Variant& a = arg(m, 0);
        const double mu = mean(a);
        long double s = 0;
        const std::int32_t n = ArrayCount(a);
        for (std::int32_t i = 0; i < n; ++i)
            s += std::fabs(ArrayFloat(a, i) - mu);
        m.ReturnOutputArg(Variant(divide(s, n)));
    });
    def("Vari", 1, tkFloat, [](void*, ArrayLibraryM& m) { m.ReturnOutputArg(Variant(sampleVariance(arg(m, 0)))); });
    def("VarP", 1, tkFloat, [](void*, ArrayLibraryM& m) { m.ReturnOutputArg(Variant(populationVariance(arg(m, 0)))); });
    // The sum of squared deviations, not divided by a count: 5 for 1, 2, 3, 4.
    def("DEVSQ", 1, tkFloat, [](void*, ArrayLibraryM& m) {
        const Variant& a = arg(m, 0);
        const double mu = mean(a);
        long double s = 0;
        const std::int32_t n = ArrayCount(a);
        for (std::int32_t i = 0; i < n; ++i)
            s += (ArrayFloat(a, i) - mu) * (ArrayFloat(a, i) - mu);
        m.ReturnOutputArg(Variant(static_cast<double>(s)));
    });
    def("ArrayAdd", 2, tkVariant,
        [](void*, ArrayLibraryM& m) { elementWise(m, [](double a, double b) { return a + b; }); });
    def("ArraySub", 2, tkVariant,
        [](void*, ArrayLibraryM& m) { elementWise(m, [](double a, double b) { return a - b; }); });
    def("ArrayMul", 2, tkVariant,
        [](void*, ArrayLibraryM& m) { elementWise(m, [](double a, double b) { return a * b; }); });
    def("ArrayDiv", 2, tkVariant,
        [](void*, ArrayLibraryM& m) { elementWise(m, [](double a, double b) { return divide(a, b); }); });
    def("ArrayCopy", 3, tkVariant, [](void*, ArrayLibraryM& m) {
        m.ReturnOutputArg(arrayCopy(arg(m, 0), m.GetInputArgAsInteger(1), m.GetInputArgAsInteger(2)));
    });
    def("ArrayLeftCopy", 2, tkVariant,
        [](void*, ArrayLibraryM& m) { m.ReturnOutputArg(arrayCopy(arg(m, 0), 1, m.GetInputArgAsInteger(1))); });
    def("ArrayRightCopy", 2, tkVariant, [](void*, ArrayLibraryM& m) {
        // With 5 elements, a count of 2 starts at position 4. A count of 8 would start before the
        // array, so the start is held at 1 and arrayCopy cuts the count to 5.
        const std::int64_t n = ArrayCount(arg(m, 0)), count = m.GetInputArgAsInteger(1);
        m.ReturnOutputArg(arrayCopy(arg(m, 0), std::max<std::int64_t>(n - count, 0) + 1, count));
    });
    def("MA", 2, tkVariant, [](void*, ArrayLibraryM& m) {
        const std::vector<double> a = ToFloats(arg(m, 0));
        const std::int32_t n = m.GetInputArgAsInteger(1);
        if (n == 0)
            divisionByZero();
        if (n < 0)
            RaiseRuntimeError("MA expects a positive period");
        std::vector<double> r(a.size());
        long double t = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // A running total avoids adding up the window anew for each position. Until n elements
            // have been seen the divisor is the number seen so far: period 3 turns 1, 2, 3, 4 into
            // 1, 1.5, 2, 3.
            t += a[i];
            if (static_cast<std::int64_t>(i) + 1 > n) {
                // The element that has just left the window is taken out before dividing; for i =
                // 3 and n = 3 that is a[0], so 10 - 1 = 9 and 9 / 3 = 3.
                t -= a[i - static_cast<std::size_t>(n)];
                r[i] = divide(t, n);
            } else {
                r[i] = divide(t, static_cast<long double>(i + 1));
            }
        }
        m.ReturnOutputArg(FloatArray(r));
    });
    def("EMA", 2, tkVariant, [](void*, ArrayLibraryM& m) {
        const long double n = m.GetInputArgAsInteger(1);
        if (n + 1 == 0)
            divisionByZero();
        // The two weights add up to 1, which keeps a constant series constant. Period 3 gives 0.5
        // and 0.5. Only a period of -1 makes the divisor zero, hence the test above.
        m.ReturnOutputArg(smoothed(arg(m, 0), 2 / (n + 1), (n - 1) / (n + 1)));
    });
    def("SMA", 3, tkVariant, [](void*, ArrayLibraryM& m) {
        const long double n = m.GetInputArgAsInteger(1), w = m.GetInputArgAsFloat(2);
        if (n == 0)
            divisionByZero();
        // The new element weighs w out of n and the previous result the rest: n = 5 and w = 1 give
        // 0.2 and 0.8, so 10, 20 becomes 10, 12.
        m.ReturnOutputArg(smoothed(arg(m, 0), w / n, (n - w) / n));
    });
    def("DMA", 2, tkVariant, [](void*, ArrayLibraryM& m) {
        const long double alpha = m.GetInputArgAsFloat(1);
        // Written as a negated "less than" so that a NaN weight is refused together with 1 and
        // above.
        if (!(alpha < 1))
            throw Exception("A must less than 1. while computing DMA");
        m.ReturnOutputArg(smoothed(arg(m, 0), alpha, 1 - alpha));
    });
}

}  // namespace screener::libraries
