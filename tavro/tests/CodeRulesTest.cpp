/*
 * Checks the lookup rules that depend on a security code (type name, decimals, field units, series
 * columns), the expansion of short dividend notes into phrases, and the compact wire form of a
 * code. The rule tests are tables of input and expected result, so a new rule needs a new row and
 * no new logic. The wire tests go both ways: EncodeCode fills a CPacketBuffer, a CFrameReader is
 * laid over the same bytes, and ReadCode must return the expected text and use up those bytes. A
 * refusal shows both in the return value and in the reader's failed flag.
 */
#include "tavro/CodeRules.h"
#include "tavro/FieldValues.h"
#include "tavro/IntradayDecoders.h"
#include "tavro/PacketBuffer.h"
#include "tavro/SecurityCode.h"

#include "platform/text/Text.h"
#include "testkit/Hex.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

using testkit::toHex;

TEST(CodeRules, TypeNamesAndDecimals) {
    struct Case {
        const char* code;
        const char* type;
        int decimals;
    };
    // Suffix case is significant in one place: 600000.sh behaves like 600000.SH, while 0005.hk
    // keeps the type HK but has 2 decimals instead of 3. ABC, without a suffix, gives an empty
    // type and 0 decimals.
    for (auto c : {Case{"600000.SH", "stock_a", 2}, Case{"600000.sh", "stock_a", 2}, Case{"000001.SH", "index_sh", 2},
                   Case{"399001.SZ", "index_sz", 2}, Case{"200002.SZ", "stock_b", 3}, Case{"510050.SH", "etf", 3},
                   Case{"510051.SH", "etf", 3}, Case{"150001.SZ", "close_fund", 3}, Case{"010107.SH", "bond_sh", 3},
                   Case{"204001.SH", "bond_r", 3}, Case{"0005.HK", "HK", 3}, Case{"0005.hk", "HK", 2},
                   Case{"IF1406.CFE", "futures", 2}, Case{"CL.NYM", "oversea_futures", 3}, Case{"AUTD.SGE", "SGE", 2},
                   Case{"000011NV.OF", "open_fund", 4}, Case{"ABC", "", 0}, Case{"NP_010107.SHB", "SHB", 4},
                   Case{"180001.IB", "bond_ib", 4}}) {
        EXPECT_EQ(GetSecurityTypeName(c.code), c.type) << c.code;
        EXPECT_EQ(GetCodeDecimals(c.code), c.decimals) << c.code;
    }
    EXPECT_TRUE(IsEtfValueCode("510051.SH"));
    EXPECT_FALSE(IsEtfValueCode("510050.SH"));
    EXPECT_TRUE(IsTaiwanIndexCode("TWSE12.TW"));
    EXPECT_FALSE(IsTaiwanIndexCode("TWSE.TW"));
}

TEST(CodeRules, FieldUnitsAndFuturesCorrection) {
    // Some fields override the 2 that is passed in: 79 gives 3, 8 gives 0 and 150 gives 5.
    EXPECT_EQ(GetFieldDecimals(2, 79), 3);
    EXPECT_EQ(GetFieldDecimals(2, 8), 0);
    EXPECT_EQ(GetFieldDecimals(2, 150), 5);
    EXPECT_EQ(GetFieldDecimals(3, 3), 3);
    EXPECT_EQ(GetFieldDecimals(3, 600), 3);
    // AUTD.SGE: fields 9 and 59 are multiplied by 10 (unit 11).
    EXPECT_EQ(AdjustFuturesUnit("AUTD.SGE", 9, 0), 11);
    EXPECT_EQ(AdjustFuturesUnit("AUTD.SGE", 59, 0), 11);
    EXPECT_EQ(AdjustFuturesUnit("AGTD.SGE", 59, 0), 2);
    EXPECT_EQ(AdjustFuturesUnit("IF1406.CFE", 8, 0), 2);
    EXPECT_EQ(AdjustFuturesUnit("IF1406.CFE", 59, 0), 1);
    EXPECT_EQ(AdjustFuturesUnit("600000.SH", 8, 0), 0);
    CodeScale s("AUTD.SGE");
    EXPECT_EQ(s.BuiltinUnit(59), 11);
    struct Case {
        int a, b, r;
    };
    // A unit below 10 divides by that power of ten, and a unit above 10 multiplies by the power
    // unit - 10. Combining adds the exponents: 3 with 11 is /1000 then *10, so /100, which is unit
    // 2; 5 with 15 cancels out to 0.
    for (auto c : {Case{0, 3, 3}, Case{3, 0, 3}, Case{2, 3, 5}, Case{12, 13, 15}, Case{3, 11, 2}, Case{1, 15, 14},
                   Case{5, 15, 0}})
        EXPECT_EQ(CombineUnits(c.a, c.b), c.r) << c.a << "," << c.b;
}

TEST(CodeRules, DividendTextExpansion) {
    using platform::text::cp936ToUtf8;
    // The marks are replaced in place and the number between them is copied: "!" becomes the four
    // characters before 2.5, and "Y" the one after it.
    EXPECT_EQ(cp936ToUtf8(ExpandDividendText("!2.5Y")), "每10股派2.5元");
    // Empty and null differ: an empty note still yields a default phrase, a null pointer yields
    // nothing.
    EXPECT_EQ(cp936ToUtf8(ExpandDividendText("")), "除权");
    EXPECT_EQ(ExpandDividendText(nullptr), "");
    // Every phrase is 8 bytes: 20 of them would need 160 bytes; the result
    // stops at the last whole phrase that fits 103 bytes.
    std::string many(20, '!');
    std::string out = ExpandDividendText(many.c_str());
    // Twelve phrases make 96 bytes; a thirteenth would make 104 and is left out whole, so no
    // two-byte character is split.
    EXPECT_EQ(out.size(), 96u);
    EXPECT_EQ(cp936ToUtf8(out).find('?'), std::string::npos);
}

TEST(CodeRules, SeriesFieldIds) {
    using V = std::vector<int32_t>;
    // The order of the ids is part of the contract, because table columns are addressed by
    // position. Period 10 has no field 2, period 5 has it second, and the two also order fields 7,
    // 6, 3 and 5 differently.
    EXPECT_EQ(GetSeriesFieldIds("600000.SH", 2, 10), (V{1, 7, 6, 3, 5, 8, 59}));
    EXPECT_EQ(GetSeriesFieldIds("600000.SH", 2, 5), (V{1, 2, 5, 6, 7, 3, 8, 59}));
    EXPECT_EQ(GetSeriesFieldIds("600000.SH", 3, 0), (V{2, 3, 10, 56, 92}));
    EXPECT_EQ(GetSeriesFieldIds("IF1406.CFE", 1, 0), (V{2, 3, 79, 8, 76}));
    // A kind without a column list gives an empty vector, which callers must expect.
    EXPECT_TRUE(GetSeriesFieldIds("600000.SH", 4, 0).empty());
    EXPECT_TRUE(GetSeriesFieldIds("600000.SH", 41, 0).empty());
}

TEST(SecurityCode, EncodesTheShortestForm) {
    struct Case {
        const char* code;
        const char* hex;
        const char* readBack;
    };
    // Numbers travel as 7-bit groups, high group first, with 0x80 set on the last byte. E4 12 8E
    // is class 100 and 0x12 * 128 + 14 = 2318. Class 127 (FF) is followed by one suffix byte and
    // the characters; class 0 (80) by the full text, whose last character carries the 0x80, so E
    // (45) is sent as C5.
    for (auto c : {Case{"600000.SH", "BC 80", "600000.SH"}, Case{"600123.SH", "BD 97", "600123.SH"},
                   Case{"000001.SH", "83 81", "000001.SH"}, Case{"000001.SZ", "9E 81", "000001.SZ"},
                   Case{"0005.HK", "C6 85", "0005.HK"}, Case{"2318.HK", "E4 12 8E", "2318.HK"},
                   Case{"8001.HK", "FF 02 38 30 30 B1", "8001.HK"},
                   Case{"IF1406.CFE", "80 49 46 31 34 30 36 2E 43 46 C5", "IF1406.CFE"},
                   Case{"ABC", "80 41 42 43 2E 58 D8", "ABC.XX"}, Case{".SH", "80 59 59 2E 58 D8", "YY.XX"},
                   Case{"600000.", "80 59 59 2E 58 D8", "YY.XX"}, Case{"600000.sh", "BC 80", "600000.SH"}}) {
        CPacketBuffer b;
        ASSERT_TRUE(EncodeCode(b, c.code));
        EXPECT_EQ(toHex(b.bytes()), c.hex) << c.code;
        CFrameReader r(b.data, static_cast<size_t>(b.length));
        char out[kCodeFieldSize];
        ASSERT_TRUE(ReadCode(out, r)) << c.code;
        EXPECT_STREQ(out, c.readBack);
        // Leftover or overrun bytes here would shift whatever follows the code in a real frame.
        EXPECT_EQ(r.position, static_cast<size_t>(b.length));
    }
}

TEST(SecurityCode, RefusesWhatHasNoTableEntryOrDoesNotFit) {
    struct Case {
        const char* hex;
        const char* why;
    };
    // The suffix index after FF is a single signed byte, so both ends need a check: 1D is 29, and
    // 80 is -128.
    for (auto c : {Case{"01 00 80 80", "class id 128"}, Case{"FF 1D 41 C1", "suffix index 29"},
                   Case{"FF 80 41 C1", "negative suffix index"},
                   Case{"FF 15 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 C1",
                        "class-127 code longer than 29 characters"},
                   Case{"80 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 C1",
                        "class-0 text past its capacity"},
                   Case{"BC", "frame ends inside the code"}}) {
        std::string b = testkit::fromHex(c.hex);
        CFrameReader r(reinterpret_cast<const uint8_t*>(b.data()), b.size());
        char out[kCodeFieldSize];
        EXPECT_FALSE(ReadCode(out, r)) << c.why;
        EXPECT_TRUE(r.failed) << c.why;
        // The output must be a valid empty string after a failure, not a half-written code.
        EXPECT_STREQ(out, "") << c.why;
    }
    // An empty class prints its number with six digits and an empty suffix.
    std::string b = testkit::fromHex("81 FB");
    CFrameReader r(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    char out[kCodeFieldSize];
    // 81 is class 1 and FB is 0x7B = 123, padded to 000123.
    ASSERT_TRUE(ReadCode(out, r));
    EXPECT_STREQ(out, "000123.");
}

}  // namespace
}  // namespace tavro
