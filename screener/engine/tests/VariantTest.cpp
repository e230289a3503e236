/*
 * Checks the engine's variant values: their conversions to numbers and texts, their arrays and
 * references, and the operators that the script machine applies to them. Most tests run a table of
 * operands and expected results through one function. Two families of conversion stand side by
 * side: the script's own, which reads what it can and falls back to 0, and the standard one, which
 * raises EConvertError on what it cannot read. The operators differ in the same way, since failed
 * arithmetic gives Null while failed bitwise work raises. A change to one family must not leak
 * into the other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "screener/engine/Variant.h"
#include "screener/engine/VariantOps.h"
#include "testkit/NumberTexts.h"

using namespace screener::engine;

namespace {

// The text kind made here is not VarType::String: the debug text labels that one and gives nothing
// for this one. Tests that need the other kind name it.
Variant S(const char16_t* s) { return Variant(s); }
// A plain int gives an Integer, so a Byte has to be made by naming its kind.
Variant VariantB(int v) { return Variant::OfKind(VarType::Byte, v); }

}  // namespace

// Texts go through a number first: "3,7" is read as 3.7 and rounds to 4. Reading skips leading
// blanks and stops at the first character that does not fit, so "  -1,5e1xyz" is -1.5 times 10, or
// -15. Currency holds ten-thousandths, and values beyond 32 bits keep their low half.
TEST(Variant, ValueToIntegerRoundsHalfToEvenAndReadsCommaTexts) {
    struct Case {
        Variant v;
        std::int32_t expected;
    } cases[] = {
        {Variant(2.5), 2},
        {Variant(3.5), 4},
        {Variant(-2.5), -2},
        {Variant::Text(VarType::String, u"3,7"), 4},
        {S(u"3,7"), 4},
        {S(u"  -1,5e1xyz"), -15},
        {S(u"abc"), 0},
        {Variant(true), 1},
        {Variant::Null(), 0},
        {Variant(), 0},
        {Variant::Cleared(VarType::Dispatch), 0},
        {Variant::Currency(25000), 2},  // 2.5
        {Variant::Currency(35000), 4},
        {Variant(4294967298.0), 2},  // low 32 bits of 2^32 + 2
        {Variant(static_cast<long long>(0x100000005LL)), 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueToInteger(c.v), c.expected) << VarTypeName(c.v.type()) << " " << c.v.toUtf8();
}

// Text without a readable number at its start gives 0 and does not raise. A second separator ends
// the number, so "1,5,6" is 1.5, and an exponent without digits is dropped, so "2e" is 2.
TEST(Variant, ValueToFloatAndScriptTextToFloat) {
    EXPECT_DOUBLE_EQ(ValueToFloat(Variant::Text(VarType::String, u"1,5")), 1.5);
    EXPECT_DOUBLE_EQ(ValueToFloat(Variant(true)), 1.0);  // not the -1 of the standard conversion
    EXPECT_DOUBLE_EQ(ValueToFloat(Variant::Date(40000.25)), 40000.25);
    EXPECT_DOUBLE_EQ(ValueToFloat(Variant::Null()), 0.0);
    struct Case {
        const char16_t* text;
        double expected;
    } cases[] = {{u"12", 12}, {u" +7.25", 7.25}, {u"1,5,6", 1.5}, {u"2e3", 2000}, {u"2e", 2},     {u".5", 0.5},
                 {u"-", 0},   {u"", 0},          {u"x1", 0},      {u"3.", 3},     {u"1E-2", 0.01}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ScriptTextToFloat(c.text), c.expected) << U8(c.text);
}

// A script's number text (StrToFloat, a text used as a number) reads as
// every number text does.
TEST(Variant, FloatTextsReadAsTheSharedTableSays) {
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        const std::u16string text = platform::text::utf8ToUtf16(c.text);
        // Both sides are optional: a text that the table marks as no number must give an empty
        // result, not 0. The conversion below raises for the same texts.
        EXPECT_EQ(FloatTextValue(text), c.value) << "'" << c.text << "'";
        if (c.value)
            EXPECT_EQ(ToDouble(Variant::Text(VarType::UString, text)), *c.value) << "'" << c.text << "'";
        else
            EXPECT_THROW(ToDouble(Variant::Text(VarType::UString, text)), EConvertError) << "'" << c.text << "'";
    }
}

// The same values give other results here than in the script's conversions: true is -1 and not 1,
// a comma is refused, and Null raises when a number is wanted although it gives an empty text.
TEST(Variant, StandardConversionsFollowTheValueModel) {
    EXPECT_EQ(ToText(Variant(1.0)), u"1");
    EXPECT_EQ(ToText(Variant(0.1)), u"0.1");
    EXPECT_EQ(ToText(Variant(true)), u"True");
    EXPECT_EQ(ToText(Variant::Currency(-15000)), u"-1.5");
    EXPECT_EQ(ToText(Variant::Date(core::format::EncodeDate(2010, 6, 30))), u"2010-06-30");
    // The time is written only when the day number has a fraction, as the line above shows for a
    // whole day.
    EXPECT_EQ(ToText(Variant::Date(core::format::EncodeDate(2010, 6, 30) + 0.5)), u"2010-06-30 12:00:00");
    EXPECT_EQ(ToText(Variant::Null()), u"");
    EXPECT_DOUBLE_EQ(ToDouble(Variant(true)), -1.0);
    EXPECT_DOUBLE_EQ(ToDouble(S(u" 2.5 ")), 2.5);
    // A leading $ marks hexadecimal digits.
    EXPECT_EQ(ToInt64(S(u"$10")), 16);
    EXPECT_EQ(ToInt64(Variant(2.5)), 2);
    EXPECT_THROW(ToDouble(Variant::Null()), EConvertError);
    EXPECT_THROW(ToDouble(S(u"3,7")), EConvertError);
    EXPECT_THROW(ToText(Variant::ArrayOf({Variant(1)})), EConvertError);
}

// The date must come first, with dashes, and a time needs all three parts. 24:00:00 is taken as
// the start of the next day, but one second more is refused. Days are checked against the month,
// so February 30 gives no value.
TEST(Variant, DateTimeTexts) {
    const double june30 = core::format::EncodeDate(2010, 6, 30);
    struct Case {
        const char16_t* text;
        std::optional<double> expected;
    } cases[] = {
        {u"2010-06-30", june30},
        {u"2010-06-30 15:00:00", june30 + 15.0 / 24},
        {u"2010-6-3", core::format::EncodeDate(2010, 6, 3)},
        {u"2010-06-30 24:00:00", june30 + 1},
        {u"2010/06/30", std::nullopt},
        {u"15:00:00", std::nullopt},
        {u"2010-02-30", std::nullopt},
        {u"2010-06-30 24:00:01", std::nullopt},
        {u"2010-06-30 1:2", std::nullopt},
        {u"2010-06-30 12:00:00 x", std::nullopt},
        {u"0-01-01", std::nullopt},
        {u"2010--30", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = DateTimeTextValue(c.text);
        // This has to be an ASSERT: the lines below dereference both optionals.
        ASSERT_EQ(v.has_value(), c.expected.has_value()) << U8(c.text);
        if (v) {
            // The day fraction is not exact in binary. The tolerance of 1e-9 days is less than a
            // tenth of a millisecond.
            EXPECT_NEAR(*v, *c.expected, 1e-9) << U8(c.text);
        }
    }
}

TEST(Variant, ArraysAreValuesCopiedOnWrite) {
    Variant a = Variant::ArrayOf({Variant(1), Variant(2)});
    Variant b = a;
    // The write must give b its own elements first, or a would change with it.
    b.elementForWrite({1}) = Variant(20);
    EXPECT_EQ(a.element({1}).rawInt(), 2);
    EXPECT_EQ(b.element({1}).rawInt(), 20);
    // ArrayOf counts from 0, so two elements have indexes 0 and 1.
    EXPECT_THROW(a.element({2}), Exception);
    // Each pair holds the lowest and highest index of a dimension, both included: rows 1 to 2 and
    // columns -1 to 1, six elements in all. Elements start out Empty, and an access must give one
    // index per dimension.
    Variant m = Variant::Array({{1, 2}, {-1, 1}});
    m.elementForWrite({2, -1}) = Variant(7);
    EXPECT_EQ(m.element({2, -1}).rawInt(), 7);
    EXPECT_TRUE(m.element({1, 1}).isEmpty());
    EXPECT_THROW(m.element({1}), Exception);
}

// A reference holds the address of another variant, so the target has to outlive it. Here r2 leads
// to r1 and on to 5.
TEST(Variant, ReferencesFollowChainsAndRefuseCycles) {
    Variant target(5);
    Variant r1 = Variant::Ref(&target);
    Variant r2 = Variant::Ref(&r1);
    EXPECT_EQ(r2.deref().rawInt(), 5);
    Variant loop;
    // The variable is declared first because its own address is needed. A dereference that did not
    // notice the cycle would not end.
    loop = Variant::Ref(&loop);
    EXPECT_THROW(loop.deref(), Exception);
}

// A kind outside the list gives an empty text without even a label, while Null gives its label and
// no value.
TEST(Variant, DebugTextLabelsOnlyTheListedKinds) {
    EXPECT_EQ(ValueDebugText(Variant(5)), u"Integer:5");
    EXPECT_EQ(ValueDebugText(Variant::Null()), u"Null:");
    EXPECT_EQ(ValueDebugText(Variant(2.5)), u"Double:2.5");
    EXPECT_EQ(ValueDebugText(VariantB(1)), u"Byte:1");
    EXPECT_EQ(ValueDebugText(Variant::Text(VarType::String, u"a")), u"String:a");
    EXPECT_EQ(ValueDebugText(S(u"a")), u"");
    EXPECT_EQ(ValueDebugText(Variant(static_cast<long long>(1))), u"");
}

// --- Machine rules -------------------------------------------------------------

TEST(VariantOps, ComparisonTable) {
    // This day has the number 40359, which lies between the 40000 and 40400 used below. The text
    // is thus compared as a date when a double stands opposite.
    const Variant june30 = S(u"2010-06-30");
    // The order of the operands matters: "a" against Null is NotEqual, but Null against "a" is
    // Less. NotEqual also serves where no order exists, as with a NaN.
    struct Case {
        Variant l, r;
        Relationship expected;
    } cases[] = {
        {Variant(1.0), S(u"1"), Relationship::Equal},
        {S(u"1"), Variant(1), Relationship::Equal},
        {S(u""), Variant::Null(), Relationship::Equal},
        {S(u"  "), Variant(), Relationship::Equal},
        {S(u""), Variant(3), Relationship::Less},
        {S(u"a"), Variant::Null(), Relationship::NotEqual},
        {Variant::Null(), S(u"a"), Relationship::Less},  // Null converts to blank text
        {Variant(3), Variant::Null(), Relationship::NotEqual},
        {Variant::Null(), Variant::Null(), Relationship::Equal},
        {june30, Variant(40000.0), Relationship::Greater},  // 2010 after day 40000 (2009-07-06)
        {june30, Variant(40400.0), Relationship::Less},
        {S(u"10"), Variant(9), Relationship::Less},  // as texts: "10" < "9"
        {S(u"b"), S(u"a"), Relationship::Greater},
        {S(u"a"), S(u"B"), Relationship::Greater},  // ordinal, case-sensitive
        {Variant(2), Variant(2.5), Relationship::Less},
        {Variant(true), Variant(0), Relationship::Less},      // true counts -1
        {Variant::Date(5), Variant(5), Relationship::Equal},  // a date against a number: unrelated
        {Variant(std::nan("")), Variant(1.0), Relationship::NotEqual},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MachineCompare(c.l, c.r), c.expected) << c.l.toUtf8() << " vs " << VarTypeName(c.r.type());
}

// Failures give Null, so a script goes on after a division by zero. With + a text on the left
// joins, so "5" + 2.0 is "52", while 2.0 + "5" fails. Integer division cuts toward zero: -7 by 2
// is -3 with remainder -1. An Integer sum that overflows becomes an Int64, but an Int64 product
// that overflows becomes Null.
TEST(VariantOps, ArithmeticNeverRaises) {
    struct Case {
        ArithOp op;
        Variant l, r;
        Variant expected;  // Null when the operation fails
    } cases[] = {
        {ArithOp::Add, S(u"5"), Variant(2.0), S(u"52")},
        {ArithOp::Add, Variant(2.0), S(u"5"), Variant::Null()},
        {ArithOp::Mul, S(u"5"), Variant(2), Variant::Null()},
        {ArithOp::Add, S(u"a"), S(u"b"), S(u"ab")},
        {ArithOp::Sub, S(u"5"), S(u"2"), Variant::Null()},
        {ArithOp::Divide, Variant(7), Variant(0), Variant::Null()},
        {ArithOp::IntDiv, Variant(7), Variant(0), Variant::Null()},
        {ArithOp::Mod, Variant(7), Variant(0.0), Variant::Null()},
        {ArithOp::IntDiv, Variant(7), Variant(0.4), Variant::Null()},  // 0.4 rounds to 0
        {ArithOp::Divide, Variant(7), Variant(2), Variant(3.5)},
        {ArithOp::IntDiv, Variant(-7), Variant(2), Variant(-3)},
        {ArithOp::Mod, Variant(-7), Variant(2), Variant(-1)},
        {ArithOp::Add, Variant(2147483647), Variant(1), Variant(2147483648LL)},
        {ArithOp::Mul, Variant(9223372036854775807LL), Variant(2), Variant::Null()},
        {ArithOp::Add, Variant::Date(5), Variant(1), Variant::Null()},
        {ArithOp::Add, Variant(), Variant(3), Variant(3)},
        {ArithOp::Add, Variant(), S(u"x"), S(u"x")},
        {ArithOp::Mul, Variant(), S(u"x"), Variant::Null()},
        {ArithOp::Add, Variant::Null(), Variant(3), Variant::Null()},
        {ArithOp::IntDiv, Variant(), Variant(2.0), Variant(0)},
        {ArithOp::Add, Variant::Currency(15000), Variant(1), Variant::Currency(25000)},
        {ArithOp::Add, Variant::Currency(1), Variant(9223372036854775807LL), Variant::Null()},
        {ArithOp::Add, Variant::ArrayOf({}), Variant(1), Variant::Null()},
    };
    for (const auto& c : cases) {
        const Variant r = MachineArith(c.op, c.l, c.r);
        // The kind is checked first, because the comparison below treats an Integer and a Double
        // of the same value as equal.
        EXPECT_EQ(r.type(), c.expected.type()) << c.l.toUtf8() << " op " << int(c.op);
        if (!c.expected.isNull() && r.type() == c.expected.type()) {
            EXPECT_EQ(MachineCompare(r, c.expected), Relationship::Equal) << r.toUtf8();
        }
    }
}

// Operands are rounded half to even, so 2.5 becomes 2 and 3.5 becomes 4. Shifts work on 64 bits
// and keep the low 32: -1 shifted left by 40 leaves 0 there, and 1 shifted left by 31 sets the
// sign bit. A count of 64 or -1 gives 0.
TEST(VariantOps, BitwiseShiftsAndNot) {
    struct Case {
        BitOp op;
        Variant l, r;
        std::int32_t expected;
    } cases[] = {
        {BitOp::And, Variant(5), Variant(3), 1},    {BitOp::Or, Variant(2.5), Variant(0), 2},
        {BitOp::Or, Variant(3.5), Variant(0), 4},   {BitOp::Xor, Variant(6), S(u"3"), 5},
        {BitOp::Shl, Variant(-1), Variant(40), 0},  {BitOp::Shl, Variant(1), Variant(31), -2147483647 - 1},
        {BitOp::Shr, Variant(-1), Variant(32), -1},  // logical on 64 bits, low 32 kept
        {BitOp::Shl, Variant(1), Variant(64), 0},   {BitOp::Shr, Variant(8), Variant(-1), 0},
        {BitOp::And, Variant(true), Variant(7), 7},  // true counts -1
    };
    for (const auto& c : cases) {
        const Variant r = MachineBitwise(c.op, c.l, c.r);
        EXPECT_EQ(r.type(), VarType::Integer);
        EXPECT_EQ(r.rawInt(), c.expected) << int(c.op);
    }
    // Unlike arithmetic, these operators raise on Null and on a text that is no number.
    EXPECT_THROW(MachineBitwise(BitOp::Or, Variant::Null(), Variant(1)), EConvertError);
    EXPECT_THROW(MachineBitwise(BitOp::Or, S(u"x"), Variant(1)), EConvertError);
    // The operand is rounded before the test, so 0.4 counts as zero.
    EXPECT_TRUE(MachineNot(Variant(0.4)).boolValue());
    EXPECT_FALSE(MachineNot(Variant(1)).boolValue());
    EXPECT_DOUBLE_EQ(MachinePower(Variant(2), Variant(10)).rawDouble(), 1024);
    // The lowest Integer has no positive partner in 32 bits, so the result widens to 2147483648 as
    // an Int64.
    EXPECT_EQ(MachineNegate(Variant(-2147483647 - 1)).type(), VarType::Int64);
    EXPECT_TRUE(MachineNegate(Variant::Null()).isNull());
}

// Null equals Null but not false, whereas Empty does equal false. A text that cannot be read as
// the other side's number makes the two unequal and raises nothing. Arrays do not compare equal,
// even when both are empty.
TEST(VariantOps, StandardEqualityIsLooseAboutNull) {
    struct Case {
        Variant a, b;
        bool equal;
    } cases[] = {
        {Variant::Null(), Variant::Null(), true},
        {Variant::Null(), Variant(false), false},
        {VariantB(0), Variant(false), true},
        {VariantB(1), Variant(false), false},
        {Variant(), Variant(false), true},
        {Variant(0.0), Variant(false), true},
        {S(u"1"), Variant(1.0), true},
        {S(u"a"), Variant(1.0), false},
        {S(u"false"), Variant(false), true},
        {S(u"a"), S(u"a"), true},
        {Variant(2), Variant(2.0), true},
        {Variant::ArrayOf({}), Variant::ArrayOf({}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StandardEquals(c.a, c.b), c.equal) << c.a.toUtf8() << " = " << VarTypeName(c.b.type());
}
