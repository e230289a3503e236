// The shared services: configuration folder, file test, numbers and texts
// of the files, and the date serials.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "quodex/CommonUnit.h"
#include "quodex/HQStockTypeMapManager.h"
#include "quodex/TimeFormat.h"
#include "quodex/XmlNodeWrapper.h"
#include "quodex/tests/QuodexFixture.h"

namespace quodex::test {
namespace {

// Serials count days from 1899-12-30, with the time of day as the fraction. Besides the values,
// the test fixes that a refused conversion leaves the caller's variables as they were.
TEST(Utilities, DatesAndSerials) {
    struct Ymd {
        uint16_t y, m, d;
        bool ok;
        double serial;
    };
    // Counting from day 0, 1900-01-01 is 2; 31 days of January and 28 of February make 1900-03-01
    // number 61.
    for (const Ymd& c : std::initializer_list<Ymd>{
             {1899, 12, 30, true, 0},
             {1899, 12, 31, true, 1},
             {1900, 3, 1, true, 61},
             {2000, 2, 29, true, 36585},
             {1900, 2, 29, false, 0},  // not a leap year
             {2024, 13, 1, false, 0},
             {2024, 4, 31, false, 0},
             {0, 1, 1, false, 0},
             {9999, 12, 31, true, 2958465},
             {1, 1, 1, true, -693593},
         }) {
        // The preset is -7 because 0 is itself a valid serial and could not show that a refused
        // date wrote nothing.
        double serial = -7;
        EXPECT_EQ(DateFromYmd(c.y, c.m, c.d, serial), c.ok) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(serial, c.ok ? c.serial : -7) << c.y << "-" << c.m << "-" << c.d;
    }

    struct Back {
        double serial;
        uint16_t y, m, d, dayOfWeek;
    };
    // Weekdays run from 1 for Sunday to 7 for Saturday. The serial -1.5 is cut to -1, the 29th;
    // rounding down would give -2, the 28th.
    for (const Back& c : std::initializer_list<Back>{
             {0, 1899, 12, 30, 7},  // a Saturday
             {61.75, 1900, 3, 1, 5},
             {-1.5, 1899, 12, 29, 6},  // cut towards zero, not down
             {45000, 2023, 3, 15, 4},
         }) {
        uint16_t y = 0, m = 0, d = 0, w = 0;
        ASSERT_TRUE(DateToYmd(c.serial, y, m, d, w)) << c.serial;
        EXPECT_EQ((std::array{y, m, d, w}), (std::array{c.y, c.m, c.d, c.dayOfWeek})) << c.serial;
    }
    uint16_t y = 1, m = 1, d = 1, w = 1;
    // Both serials lie just outside the range of the first table, -693593 (year 1) to 2958465 (end
    // of 9999).
    EXPECT_FALSE(DateToYmd(-700000, y, m, d, w));
    EXPECT_FALSE(DateToYmd(3e6, y, m, d, w));
    EXPECT_EQ(y, 1);

    double f = -1;
    EXPECT_TRUE(TimeFromHms(12, 0, 0, 0, f));
    EXPECT_EQ(f, 0.5);
    EXPECT_TRUE(TimeFromHms(23, 59, 59, 999, f));
    // The last millisecond of a day is 86399999 / 86400000, so a time never reaches 1 and cannot
    // spill into the next day.
    EXPECT_NEAR(f, 1 - 1 / 86400000.0, 1e-15);
    // Each row puts one field just past its limit; second 60 is refused too, so there are no leap
    // seconds.
    for (auto [h, mi, s, ms] : {std::array<uint16_t, 4>{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}}) {
        f = -1;
        EXPECT_FALSE(TimeFromHms(h, mi, s, ms, f));
        EXPECT_EQ(f, -1);
    }

    // A calendar record and back: milliseconds go in, whole seconds come out.
    SYSTEMTIME t{2011, 7, 0, 5, 23, 59, 58, 999};
    double serial = 0;
    ASSERT_TRUE(SystemTimeToDate(t, serial));
    SYSTEMTIME back;
    ASSERT_TRUE(DateToSystemTime(back, serial));
    // The weekday went in as 0 and comes back as 3, worked out from the date. The second stays 58
    // although 999 milliseconds followed it: the rest is cut, not rounded.
    EXPECT_EQ((std::array{back.wYear, back.wMonth, back.wDay, back.wDayOfWeek, back.wHour, back.wMinute, back.wSecond}),
              (std::array<uint16_t, 7>{2011, 7, 5, 3, 23, 59, 58}));  // 2011-07-05 was a Tuesday
    t.wMonth = 2;
    t.wDay = 30;
    serial = 5;
    EXPECT_FALSE(SystemTimeToDate(t, serial));
    EXPECT_EQ(serial, 5);
    // 2000 is divisible by 400 and so a leap year; 1900 is divisible only by 100.
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
}

TEST(Utilities, TheConfigurationFolderIsBesideTheProgramsFolder) {
    EXPECT_EQ(EtcDirectoryOf("/opt/T/bin/host"), "/opt/T/etc/");
    // For a program directly under the root, the parent of its folder is the root again.
    EXPECT_EQ(EtcDirectoryOf("/host"), "/etc/");
    // This test program's own, build/tests/quodex_tests: the build's etc.
    EXPECT_EQ(std::filesystem::path(GetEtcDirectory()), testkit::binDir().parent_path() / "etc" / "");
}

TEST(Utilities, AFileExistsWhenItCanBeRead) {
    const auto plain = UserEtc("x/plain.txt", "x");
    const auto readOnly = UserEtc("x/readonly.txt", "x");
    ::chmod(readOnly.c_str(), 0444);
    // A plain open of a fifo for reading waits for a writer, so a check that merely opened the
    // path could hang here.
    const auto fifo = UserDir() / "etc/x/fifo";
    ::mkfifo(fifo.c_str(), 0600);
    EXPECT_TRUE(FileExists(plain));
    EXPECT_TRUE(FileExists(readOnly));
    EXPECT_FALSE(FileExists(UserDir() / "etc/x"));  // a folder
    EXPECT_FALSE(FileExists(fifo));
    EXPECT_FALSE(FileExists(UserDir() / "etc/x/missing"));
    // Root may read a file whatever its mode, so the check would fail for that user.
    if (::geteuid() != 0) {
        ::chmod(plain.c_str(), 0);
        EXPECT_FALSE(FileExists(plain));
    }
}

TEST(Utilities, NumbersByTheirLeadingDigits) {
    struct Case {
        const char* text;
        int32_t integer;
        double real;
    };
    // The integer stops at the first character that is not a digit, so "1e2" is 1 where the real
    // is 100. Out of range, the integer is held at the nearest limit, while a real that would be
    // infinite becomes 0.
    for (const Case& c : std::initializer_list<Case>{
             {"930", 930, 930},
             {"930abc", 930, 930},
             {" \t-5", -5, -5},
             {"+7", 7, 7},
             {"5.5h", 5, 5.5},
             {"-0.25", 0, -0.25},
             {"1e2", 1, 100},
             {"", 0, 0},
             {"x1", 0, 0},
             {"--1", 0, 0},
             {"99999999999", INT32_MAX, 99999999999.0},
             {"-99999999999", INT32_MIN, -99999999999.0},
             {"nan", 0, 0},  // no finite number
             {"inf", 0, 0},
             {"1e999", 1, 0},
         }) {
        EXPECT_EQ(LeadingInt(c.text), c.integer) << c.text;
        EXPECT_EQ(LeadingReal(c.text), c.real) << c.text;
    }
    struct Periods {
        const char* text;
        hqcalc::TArrayMarketTimeSep want;
    };
    // A comma splits only when something stands before it. In "930,,1130" the rest after 930 is
    // ",1130", a single piece without leading digits, so it counts as 0 and 1130 is not read. A
    // piece such as "x" also gives 0 but keeps its place.
    for (const Periods& c : std::initializer_list<Periods>{
             {"930,1130,1300,1500", {930, 1130, 1300, 1500}},
             {"930,,1130", {930, 0}},
             {",930", {0}},  // one piece, ",930"
             {"930,x,1500", {930, 0, 1500}},
             {"", {}},
         })
        EXPECT_EQ(ParseTradingPeriods(c.text), c.want) << c.text;
}

TEST(Utilities, NodeTextsGatherTheirDescendants) {
    pugi::xml_document doc;
    // The pieces " A", ".S", "H " and "!" join in document order, without the XML comment. Only
    // the outer white space is trimmed; the space before "!" stays.
    ASSERT_TRUE(doc.load_string("<r><t> A<b>.S<i/></b><!-- no -->H <![CDATA[!]]>\n</t><e/></r>"));
    EXPECT_EQ(NodeText(doc.child("r").child("t")), "A.SH !");
    EXPECT_EQ(NodeText(doc.child("r").child("e")), "");
    // A missing node reads as empty text, so callers can chain child() without testing each step.
    EXPECT_EQ(NodeText(pugi::xml_node()), "");
    EXPECT_EQ(AttributeText(pugi::xml_node(), "x"), "");
}

TEST(Utilities, NarrowTextsAreCodePage936) {
    // The four Chinese characters take two bytes each and ",A" one each: 10 bytes become 6 wide
    // characters.
    EXPECT_EQ(AnsiToWide(platform::text::utf8ToCp936("浦发银行,A")), u"浦发银行,A");
    EXPECT_EQ(AnsiToWide(""), u"");
}

}  // namespace
}  // namespace quodex::test
