/*
 * Exercises the functions that copy, print, compare and convert one raw report value. Values are
 * byte blocks whose meaning comes only from the type passed beside them, so the tests build them
 * with the same width as that type. Copying turns an absent block into the type's missing value,
 * which printing and comparing then recognise.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "reportcentre/grid/URCF9Values.h"
#include "testkit/PelmoWire.h"

namespace reportcentre::tests {
namespace {

using namespace screener::broker;
using testkit::pelmo::raw;

TEST(URCF9Values, TextsByTypeAndFormat) {
    struct Case {
        TPelmoDataType type;
        TPelmoValue value;
        const char* format;
        const char* text;
    };
    const TPelmoValue none;
    // One date shows the formats at work: day 40000 prints as 2009-07-06 by default and as
    // 20090706 with "NON". The string case holds code page 936 bytes with a closing zero and comes
    // out as UTF-8.
    const std::vector<Case> cases = {
        {qdtInteger, URCF9CopyValue(qdtInteger, &none), "", "\xEF\xBC\x8D"},  // the full-width minus
        {qdtInteger, raw<std::int32_t>(-42), "", "-42"},
        {qdtDouble, raw<double>(1234.5), "", "1,234.5000"},
        {qdtDouble, raw<double>(1234.5), "NON", "1234.5"},
        {qdtDouble, raw<double>(1234.5), "0.0", "1234.5"},
        {qdtDouble, URCF9CopyValue(qdtDouble, &none), "", "－"},
        {qdtFloat, URCF9CopyValue(qdtFloat, &none), "NON", "－"},
        {qdtChar8Date, raw<std::uint16_t>(40000), "", "2009-07-06"},
        {qdtChar8Date, raw<std::uint16_t>(40000), "NON", "20090706"},
        {qdtChar8Date, raw<std::uint16_t>(65535), "", "－"},
        {qdtInt64, raw<std::int64_t>(5000000000LL), "", "5000000000"},
        {qdtBool, raw<std::uint8_t>(1), "NON", "1"},
        {qdtBool, raw<std::uint8_t>(0), "NON", "0"},
        {qdtBool, raw<std::uint8_t>(1), "", "True"},
        {qdtDWord, raw<std::uint32_t>(4000000000u), "", "4000000000"},
        {qdtString, std::string("\xC6\xD6\x00", 3), "", "浦"},
    };
    for (const Case& c : cases) {
        // Names the failing case, since all of them share one assertion.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(URCF9ValueText(c.type, c.value, c.format), c.text);
    }
}

TEST(URCF9Values, MissingBlocksAreTheTypesSentinels) {
    const TPelmoValue none;
    // An empty block and a null pointer are treated alike; the lines below pass null.
    EXPECT_EQ(URCF9CopyValue(qdtWord, &none), raw<std::uint16_t>(65535));
    EXPECT_EQ(URCF9CopyValue(qdtInt64, nullptr), raw<std::int64_t>(9223372036854775807LL));
    // Compared as 64 raw bits, so that no floating-point rounding can hide a difference.
    EXPECT_EQ(URCF9CopyValue(qdtDouble, nullptr), raw<std::uint64_t>(0x7FEFFFFFFFF241A5ull));
    EXPECT_TRUE(IsNullDouble(PelmoRead<double>(URCF9CopyValue(qdtDouble, nullptr))));
    // A missing text is just its closing zero byte.
    EXPECT_EQ(URCF9CopyValue(qdtString, nullptr), std::string(1, '\0'));
    const TPelmoValue seven = raw<std::int32_t>(7);
    // A block that is present is copied unchanged.
    EXPECT_EQ(URCF9CopyValue(qdtInteger, &seven), seven);
}

TEST(URCF9Values, Comparisons) {
    const TPelmoValue missing = URCF9CopyValue(qdtDouble, nullptr), one = raw<double>(1), two = raw<double>(2);
    EXPECT_EQ(URCF9Compare(qdtDouble, missing, missing, "", cstAsc), 0);
    // The missing double is a huge number, yet it sorts below 1. It therefore has to be recognised
    // before the numbers are compared.
    EXPECT_EQ(URCF9Compare(qdtDouble, missing, one, "", cstAsc), -1);
    EXPECT_EQ(URCF9Compare(qdtDouble, one, missing, "", cstAsc), 1);
    EXPECT_EQ(URCF9Compare(qdtDouble, one, two, "", cstAsc), -1);
    // Descending reverses the sign, and cstNone reports every pair as equal, which leaves the
    // order alone.
    EXPECT_EQ(URCF9Compare(qdtDouble, one, two, "", cstDesc), 1);
    EXPECT_EQ(URCF9Compare(qdtDouble, one, two, "", cstNone), 0);
    // A Byte column keeps its order.
    EXPECT_EQ(URCF9Compare(qdtByte, raw<std::uint8_t>(1), raw<std::uint8_t>(9), "", cstAsc), 0);
    // Texts and Booleans run opposite to numbers for the same state.
    const TPelmoValue a = std::string("a\0", 2), b = std::string("b\0", 2);
    EXPECT_EQ(URCF9Compare(qdtString, a, b, "", cstAsc), 1);
    EXPECT_EQ(URCF9Compare(qdtBool, raw<std::uint8_t>(0), raw<std::uint8_t>(1), "", cstAsc), 1);
}

TEST(URCF9Values, TextsHaveNoNumber) {
    EXPECT_EQ(URCF9ValueNumber(qdtBool, raw<std::uint8_t>(1)), 1);
    EXPECT_EQ(URCF9ValueNumber(qdtInteger, raw<std::int32_t>(2147483647)), 2147483647);  // not mapped
    // Even a text that consists of a digit raises the exception instead of being converted.
    EXPECT_THROW(URCF9ValueNumber(qdtString, std::string("1\0", 2)), Exception);
}

}  // namespace
}  // namespace reportcentre::tests
