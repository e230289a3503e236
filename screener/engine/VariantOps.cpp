/*
 * Compares, combines and negates script values for the engine, choosing a rule by the kinds of the
 * two operands. Comparison, arithmetic, negation and equality follow references first, then split
 * into same-kind, numeric, text and empty cases that share the small helpers at the top.
 * Arithmetic turns a failure into Null, while the bitwise, power, negate and not operations let a
 * conversion error reach the caller. Two notions of equality live side by side: the ordering used
 * by MachineCompare, which is not symmetric for blank operands, and the stricter StandardEquals.
 * No state is kept between calls.
 */
#include "screener/engine/VariantOps.h"

#include <cmath>
#include <limits>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"

namespace screener::engine {

namespace {

// Covers object kinds as well as Null and Empty, since isCleared counts Dispatch and Unknown.
bool absent(const Variant& v) { return v.isNull() || v.isCleared(); }

// The value converted to text and trimmed is empty.
bool blankText(const Variant& v) {
    if (absent(v))
        return true;
    if (!v.isText())
        return false;
    // Units up to the space, control characters included, count as blank, so an empty text or one
    // of tabs and spaces is blank.
    for (const char16_t c : v.text())
        if (c > u' ')
            return false;
    return true;
}

bool wideOrdinal(const Variant& v) { return v.type() == VarType::UInt64; }

// Boolean true is stored as 1 but counts as -1 in arithmetic, so true + true gives -2. Must not be
// used for UInt64.
std::int64_t ordinalValue(const Variant& v) {
    return v.type() == VarType::Boolean ? (v.boolValue() ? -1 : 0) : v.rawInt();
}

// Built on < and == alone so that it serves integers, doubles and texts. A NaN on either side
// fails all three tests and gives NotEqual.
template <class T>
Relationship order(T a, T b) {
    if (a < b)
        return Relationship::Less;
    if (b < a)
        return Relationship::Greater;
    if (a == b)
        return Relationship::Equal;
    return Relationship::NotEqual;  // NaN
}

// Integers are compared exactly in 64 bits. Any other pair goes through double, where integers
// beyond 2^53 may round to the same value and compare Equal.
Relationship numericCompare(const Variant& L, const Variant& R) {
    if (L.isOrdinal() && R.isOrdinal() && !wideOrdinal(L) && !wideOrdinal(R))
        return order(ordinalValue(L), ordinalValue(R));
    return order(ToDouble(L), ToDouble(R));
}

Relationship sameKind(const Variant& L, const Variant& R) {
    // Compared as bool, so false is less than true. Against another numeric kind true counts as
    // -1, hence true is Less than Integer 0 but Greater than Boolean false.
    if (L.type() == VarType::Boolean)
        return order(L.boolValue(), R.boolValue());
    if (L.isNumeric() || L.type() == VarType::Error)
        return L.type() == VarType::Error ? order(L.rawInt(), R.rawInt()) : numericCompare(L, R);
    if (L.isText())
        return order(std::u16string_view(L.text()), std::u16string_view(R.text()));
    if (L.type() == VarType::Date)
        return order(L.rawDouble(), R.rawDouble());
    return Relationship::Equal;
}

// A text against a number: as date-times when the text is one, else as texts.
Relationship textAgainstNumber(const Variant& AText, const Variant& ANumber, bool ATextLeft) {
    // The text "10" is no date-time, so against the number 9 it is compared as text and is Less,
    // because '1' sorts before '9'. ATextLeft keeps the result in the caller's operand order.
    if (const auto d = DateTimeTextValue(AText.text())) {
        const double n = ToDouble(ANumber);
        return ATextLeft ? order(*d, n) : order(n, *d);
    }
    const std::u16string n = ToText(ANumber);
    return ATextLeft ? order(std::u16string_view(AText.text()), std::u16string_view(n))
                     : order(std::u16string_view(n), std::u16string_view(AText.text()));
}

// Results stay Integer while they fit 32 bits and widen otherwise: 2147483647 + 1 becomes an
// Int64. AWide keeps Int64 even for small results, when an operand already was one.
Variant integerResult(std::int64_t v, bool AWide) {
    if (!AWide && v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        return Variant(static_cast<int>(v));
    return Variant(static_cast<long long>(v));
}

[[noreturn]] void arithFailed() { throw EConvertError("Invalid variant operation"); }

std::int64_t toIntegerOperand(const Variant& v) {
    return v.isOrdinal() && !wideOrdinal(v) ? ordinalValue(v) : RoundToInt64(ToDouble(v));
}

// Two numbers (integer kinds, Boolean, floating kinds).
Variant numericArith(ArithOp AOp, const Variant& L, const Variant& R) {
    const bool ints = L.isOrdinal() && R.isOrdinal() && !wideOrdinal(L) && !wideOrdinal(R);
    const bool wide = L.type() == VarType::Int64 || R.type() == VarType::Int64;
    switch (AOp) {
        case ArithOp::Add:
        case ArithOp::Sub:
        case ArithOp::Mul: {
            if (ints) {
                const std::int64_t a = ordinalValue(L), b = ordinalValue(R);
                std::int64_t r = 0;
                const bool overflow = AOp == ArithOp::Add   ? __builtin_add_overflow(a, b, &r)
                                      : AOp == ArithOp::Sub ? __builtin_sub_overflow(a, b, &r)
                                                            : __builtin_mul_overflow(a, b, &r);
                if (overflow)
                    arithFailed();
                return integerResult(r, wide);
            }
            // Currency is kept only when the other side is Currency or an integer kind other than
            // UInt64; with a Single or Double the sum or product is a Double.
            const bool currency = (L.type() == VarType::Currency || R.type() == VarType::Currency) &&
                                  (L.type() == VarType::Currency || (L.isOrdinal() && !wideOrdinal(L))) &&
                                  (R.type() == VarType::Currency || (R.isOrdinal() && !wideOrdinal(R)));
            if (currency) {
                auto raw = [](const Variant& v) {
                    std::int64_t r = 0;
                    if (v.type() == VarType::Currency)
                        return v.rawInt();
                    // Brings a whole number to the Currency scale, so 2 becomes 20000.
                    if (__builtin_mul_overflow(ordinalValue(v), std::int64_t{10000}, &r))
                        arithFailed();
                    return r;
                };
                std::int64_t r = 0;
                bool overflow = false;
                if (AOp == ArithOp::Add)
                    overflow = __builtin_add_overflow(raw(L), raw(R), &r);
                else if (AOp == ArithOp::Sub)
                    overflow = __builtin_sub_overflow(raw(L), raw(R), &r);
                else {
                    // Both factors carry the scale of 10000, so one of them is divided out: 1.5 *
                    // 2 is 15000 * 20000 / 10000 = 30000, which is 3. The product is formed in
                    // double to avoid overflowing 64 bits midway; RoundToInt64 throws if the
                    // result does not fit.
                    const double p = static_cast<double>(raw(L)) * static_cast<double>(raw(R)) / 10000.0;
                    r = RoundToInt64(p);
                }
                if (overflow)
                    arithFailed();
                return Variant::Currency(r);
            }
            const double a = ToDouble(L), b = ToDouble(R);
            return Variant(AOp == ArithOp::Add ? a + b : AOp == ArithOp::Sub ? a - b : a * b);
        }
        case ArithOp::Divide:
            return Variant(ToDouble(L) / ToDouble(R));
        case ArithOp::IntDiv:
        case ArithOp::Mod: {
            // Operands are rounded before dividing, so a divisor of 0.4 passes the caller's zero
            // test yet becomes 0 here. The smallest Int64 divided by -1 has no 64-bit result and
            // is refused too. Division truncates toward zero: -7 gives -3 and remainder -1 for
            // divisor 2.
            const std::int64_t a = toIntegerOperand(L), b = toIntegerOperand(R);
            if (b == 0 || (b == -1 && a == std::numeric_limits<std::int64_t>::min()))
                arithFailed();
            return integerResult(AOp == ArithOp::IntDiv ? a / b : a % b, wide);
        }
    }
    arithFailed();
}

// The platform's operation when one side is Empty, Null or an empty object.
Variant standardArith(ArithOp AOp, const Variant& L, const Variant& R) {
    if (L.isNull() || R.isNull())
        return Variant::Null();
    // Must follow the Null test, as Null wins over an object or array on the other side.
    if ((L.isCleared() && !L.isEmpty()) || (R.isCleared() && !R.isEmpty()) || L.isArray() || R.isArray())
        arithFailed();
    // Here at least one side is Empty.
    const Variant& other = L.isEmpty() ? R : L;
    // Empty acts as the empty text in an addition, on either side; for the other operators the
    // text has to convert to a number.
    if (other.isText() && AOp == ArithOp::Add)
        return Variant(other.text());
    const Variant zero(0);
    // Texts and dates become plain doubles because numericArith expects numeric kinds. The date
    // kind is put back after an addition or subtraction.
    const Variant a = L.isEmpty() ? zero : (L.isText() || L.type() == VarType::Date ? Variant(ToDouble(L)) : L);
    const Variant b = R.isEmpty() ? zero : (R.isText() || R.type() == VarType::Date ? Variant(ToDouble(R)) : R);
    if (AOp == ArithOp::IntDiv) {
        const double d = ToDouble(b);
        if (d == 0)
            arithFailed();
        return integerResult(RoundToInt64(ToDouble(a) / d), false);
    }
    // Floating division by zero would yield an infinity or NaN rather than an error, so it is
    // stopped before numericArith.
    if ((AOp == ArithOp::Divide || AOp == ArithOp::Mod) && ToDouble(b) == 0)
        arithFailed();
    Variant r = numericArith(AOp, a, b);
    if (other.type() == VarType::Date && (AOp == ArithOp::Add || AOp == ArithOp::Sub))
        return Variant::Date(ToDouble(r));
    return r;
}

}  // namespace

Relationship MachineCompare(const Variant& ALeft, const Variant& ARight) {
    const Variant& L = ALeft.deref();
    const Variant& R = ARight.deref();
    // Blank covers absent values and texts of blanks. The test looks at the left side first, so
    // Empty against 5 is Less, while 5 against Empty falls to the next test and is NotEqual.
    // Swapping operands therefore changes results.
    if (blankText(L))
        return blankText(R) ? Relationship::Equal : Relationship::Less;
    if (absent(L) || absent(R))
        return Relationship::NotEqual;
    if (L.type() == R.type())
        return sameKind(L, R);
    if (L.isNumeric() && R.isNumeric())
        return numericCompare(L, R);
    if (L.isText() && R.isText())
        return order(std::u16string_view(L.text()), std::u16string_view(R.text()));
    if (L.isText() && R.isNumeric())
        return textAgainstNumber(L, R, true);
    if (R.isText() && L.isNumeric())
        return textAgainstNumber(R, L, false);
    // Pairs without a rule above, such as a Date against a number, report Equal whatever they
    // hold.
    return Relationship::Equal;
}

Variant MachineArith(ArithOp AOp, const Variant& ALeft, const Variant& ARight) {
    try {
        const Variant& L = ALeft.deref();
        const Variant& R = ARight.deref();
        if (L.isNumeric() && R.isNumeric()) {
            // Catches a zero divisor of any numeric kind, Boolean false included, and answers
            // Null.
            if ((AOp == ArithOp::Divide || AOp == ArithOp::IntDiv || AOp == ArithOp::Mod) &&
                MachineCompare(R, Variant(0)) == Relationship::Equal)
                return Variant::Null();
            return numericArith(AOp, L, R);
        }
        // Only a text on the left concatenates: "5" + 3 gives "53", whereas 3 + "5" reaches the
        // next test and gives Null.
        if (L.isText() && (R.isNumeric() || R.isText()) && AOp == ArithOp::Add)
            return Variant(L.text() + ToText(R));
        // Leaves standardArith only pairs with at least one absent side, which it relies on when
        // it picks the other operand.
        if (!L.isNull() && !L.isCleared() && !R.isNull() && !R.isCleared())
            return Variant::Null();
        return standardArith(AOp, L, R);
    } catch (const std::exception&) {
        return Variant::Null();
    }
}

// Operands pass through double, so integers beyond 2^53 can lose low bits. The work is done in 64
// bits, but only the low 32 are returned, as a signed Integer: 1 shifted left by 31 gives
// -2147483648, by 32 gives 0.
Variant MachineBitwise(BitOp AOp, const Variant& L, const Variant& R) {
    const std::int64_t a = RoundToInt64(ToDouble(L));
    const std::int64_t b = RoundToInt64(ToDouble(R));
    std::uint64_t r = 0;
    switch (AOp) {
        case BitOp::Or:
            r = static_cast<std::uint64_t>(a | b);
            break;
        case BitOp::Xor:
            r = static_cast<std::uint64_t>(a ^ b);
            break;
        case BitOp::And:
            r = static_cast<std::uint64_t>(a & b);
            break;
        case BitOp::Shl:
            r = (b < 0 || b > 63) ? 0 : static_cast<std::uint64_t>(a) << b;
            break;
        case BitOp::Shr:
            // The unsigned cast makes this a logical shift, filling with zeros from bit 63: -1
            // shifted right by 40 gives 16777215. Counts outside 0 to 63 are undefined in C++, so
            // they yield 0.
            r = (b < 0 || b > 63) ? 0 : static_cast<std::uint64_t>(a) >> b;
            break;
    }
    return Variant(static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(r))));
}

Variant MachinePower(const Variant& L, const Variant& R) { return Variant(std::pow(ToDouble(L), ToDouble(R))); }

Variant MachineNegate(const Variant& AValue) {
    const Variant& v = AValue.deref();
    switch (v.type()) {
        case VarType::Null:
            return Variant::Null();
        case VarType::Empty:
            return Variant(0);
        case VarType::Single:
            return Variant::Single(-v.rawSingle());
        case VarType::Double:
            return Variant(-v.rawDouble());
        case VarType::Date:
            return Variant::Date(-v.rawDouble());
        case VarType::Currency:
            // The smallest 64-bit value has no positive counterpart, and negating it would
            // overflow.
            if (v.rawInt() == std::numeric_limits<std::int64_t>::min())
                arithFailed();
            return Variant::Currency(-v.rawInt());
        default:
            break;
    }
    if (v.isOrdinal() && !wideOrdinal(v)) {
        const std::int64_t i = ordinalValue(v);
        if (i == std::numeric_limits<std::int64_t>::min())
            arithFailed();
        // Boolean true, counting -1, negates to Integer 1, and Integer -2147483648 widens to
        // Int64.
        return integerResult(-i, v.type() == VarType::Int64);
    }
    return Variant(-ToDouble(v));
}

Variant MachineNot(const Variant& AValue) { return Variant(RoundToInt64(ToDouble(AValue)) == 0); }

// Unlike MachineCompare, it reads a text beside a number as a number: "1.0" equals 1 here, but
// compares Greater there as text. Null equals only Null, and two arrays are never equal.
bool StandardEquals(const Variant& AA, const Variant& AB) {
    const Variant& a = AA.deref();
    const Variant& b = AB.deref();
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.type() == b.type()) {
        if (a.isArray())
            return false;
        return a.isCleared() || sameKind(a, b) == Relationship::Equal;
    }
    auto numberLike = [](const Variant& v) { return v.isNumeric() || v.type() == VarType::Date; };
    // Empty equals an empty text, a numeric zero, Boolean false or a zero date. A text of blanks
    // does not match, since nothing is trimmed.
    if (a.isEmpty() || b.isEmpty()) {
        const Variant& o = a.isEmpty() ? b : a;
        if (o.isText())
            return o.text().empty();
        return numberLike(o) && ToDouble(o) == 0;
    }
    if (numberLike(a) && numberLike(b))
        return a.isNumeric() && b.isNumeric() ? numericCompare(a, b) == Relationship::Equal
                                              : ToDouble(a) == ToDouble(b);
    if (a.isText() && b.isText())
        return a.text() == b.text();
    if (a.isText() != b.isText() && (numberLike(a) || numberLike(b))) {
        const Variant& t = a.isText() ? a : b;
        const Variant& n = a.isText() ? b : a;
        if (n.type() == VarType::Boolean) {
            const auto parsed = platform::text::parseBoolText(U8(t.text()));
            return parsed && *parsed == n.boolValue();
        }
        // A text that is no date-time is still tried as a number of days below.
        if (n.type() == VarType::Date) {
            if (const auto d = DateTimeTextValue(t.text()))
                return *d == n.rawDouble();
        }
        try {
            return ToDouble(t) == ToDouble(n);
        } catch (const std::exception&) {
            return false;
        }
    }
    return false;
}

}  // namespace screener::engine
