#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "hqcalc/QuoteValues.h"
#include "hqcalc/uZrHQDataType.h"
#include "hqcalc/uZrTavroTypes.h"

namespace hqcalc {
namespace {

TEST(QuoteRecords, ACodeFieldOfThirtyBytesReadsWhole) {
    TZrQERequest r;
    std::memset(&r, 0x7F, sizeof r);  // stale bytes everywhere
    const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    WriteZelmCodeField(r.FZelmCode, thirty);
    EXPECT_EQ(r.FHisType, 0x7F);  // the field has no room for a terminator and takes none
    EXPECT_EQ(ReadZelmCodeField(r.FZelmCode), thirty);

    WriteZelmCodeField(r.FZelmCode, "600000.SH");
    EXPECT_EQ(ReadZelmCodeField(r.FZelmCode), "600000.SH");  // a shorter one ends at its first zero
    EXPECT_EQ(r.FZelmCode[29], 0);                           // the rest is zeroed

    // Code page 936 bytes: 15 two-byte characters fill the field; a 16th is
    // cut whole, never split.
    std::string wide;
    for (int i = 0; i < 16; ++i)
        wide += "\xe4\xb8\xad";  // one character, 2 bytes in code page 936
    WriteZelmCodeField(r.FZelmCode, wide);
    EXPECT_EQ(ReadZelmCodeField(r.FZelmCode), wide.substr(0, 45));
    WriteZelmCodeField(r.FZelmCode, "A" + wide);
    EXPECT_EQ(ReadZelmCodeField(r.FZelmCode), "A" + wide.substr(0, 42));
    EXPECT_EQ(r.FZelmCode[29], 0);
}

TEST(QuoteRecords, IsOCCodeComparesTheWholeSuffix) {
    struct Case {
        const char* code;
        bool want;
    };
    for (const Case& c : std::initializer_list<Case>{{"IF1.OC", true},
                                                     {"IF1.oc", false},
                                                     {"IF1.OCX", false},
                                                     {"IF1.SH.OC", false},  // after the first point
                                                     {".OC", true},
                                                     {"OC", false},
                                                     {"", false}})
        EXPECT_EQ(IsOCCode(c.code), c.want) << c.code;
}

TEST(QuoteValues, ZeroAndInvalidValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        bool zero, invalid, zeroOrInvalid;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, true, false, true},
             {1e-8, true, false, true},
             {-1e-8, true, false, true},
             {1.1e-8, false, false, false},
             {2e307, false, true, false},  // absent for the servers, yet a number
             {-2e307, false, true, false},
             {1.7e307, false, false, false},
             {std::numeric_limits<double>::max(), false, true, false},
             {inf, false, true, true},
             {-inf, false, true, true},
             {nan, false, true, true},
         }) {
        EXPECT_EQ(IsZeroValue(c.x), c.zero) << c.x;
        EXPECT_EQ(IsInvalidValue(c.x), c.invalid) << c.x;
        EXPECT_EQ(IsZeroOrInvalidValue(c.x), c.zeroOrInvalid) << c.x;
    }
}

TEST(QuoteValues, QuoteDatesAndTimes) {
    const double jan4 = 40182;  // 2010-01-04 as a date-time
    EXPECT_EQ(DateIntToDateTime(20100104), jan4);
    EXPECT_EQ(DateTimeToDateInt(jan4 + 0.99), 20100104);
    EXPECT_EQ(DateTimeToDateInt(0), 18991230);
    EXPECT_EQ(DateTimeToDateInt(-700000), 0);
    EXPECT_EQ(DateIntToDateTime(20000229), 36585);
    for (int32_t bad : {20100230, 20090229, 19001300, 0, -20100104, 123})
        EXPECT_THROW(DateIntToDateTime(bad), std::invalid_argument) << bad;

    EXPECT_DOUBLE_EQ(IntDateTimeToDateTime(20100104, 93000), jan4 + 9.5 / 24);
    EXPECT_EQ(IntDateTimeToDateTime(20100104, 250000), jan4);  // a bad time: the date alone
    EXPECT_EQ(IntDateTimeToDateTime(20100132, 93000), 0);

    struct Case {
        double time, date, want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {93000, 20100104, jan4 + 9.5 / 24},
             {153059, 20100104, jan4 + (15 * 3600 + 30 * 60 + 59) / 86400.0},
             {930, 20100104, 0},      // hhmm, not hhmmss
             {1234567, 20100104, 0},  // seven digits
             {93000, 2010014, 0},     // a seven-digit date
             {93000.5, 20100104, 0},  // not a whole number
             {-93000, 20100104, 0},   // no sign
             {246000, 20100104, 0},   // hour 24
             {96000, 20100104, 0},    // minute 60
             {93000, 20100230, 0},    // 30 February
             {0, 20100104, 0},
         })
        EXPECT_DOUBLE_EQ(EncodeQuoteDateTime(c.time, c.date), c.want) << c.time << " " << c.date;
}

}  // namespace
}  // namespace hqcalc
