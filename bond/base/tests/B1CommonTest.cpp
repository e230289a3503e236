// Cell types, their null markers and display formats; the command texts.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "bond/base/uZrB1CommandText.h"
#include "bond/base/uZrB1Common.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"

namespace {

using namespace bond::base;

// Makes a cell of AType holding AValue: first the type's null cell, then the value's bytes copied
// over it. T must have the width the type stores, such as std::uint16_t for b1dtChar8Date, and is
// therefore named at each call. The check is an EXPECT because an ASSERT can't be used in a
// function that returns a value.
template <class T>
TZrB1CellValue cell(TZrB1DataType AType, T AValue) {
    TZrB1CellValue v;
    EXPECT_TRUE(NewB1NullCellValue(AType, v));
    std::string raw(sizeof(T), '\0');
    std::memcpy(raw.data(), &AValue, sizeof(T));
    CopyB1CellValue(raw, v);
    return v;
}

TZrB1CellValue nullCell(TZrB1DataType AType) {
    TZrB1CellValue v;
    EXPECT_TRUE(NewB1NullCellValue(AType, v));
    return v;
}

// Built from its bits, since a decimal literal could round to a neighbour and miss the marker. It
// is a finite number just below the largest double, so it compares and changes sign like any
// other; negated, it is a marker of its own, shown as "ChinaBond".
const double kNullDouble = [] {
    const std::uint64_t bits = 0x7FEFFFFFFFF241A5ull;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}();

TEST(B1Cells, DisplayAndPlainTexts) {
    // Plain texts drop the thousands commas and date dashes and leave a null empty where the
    // display shows "－". Several values sit at an edge: 65534 and 4294967294 would both be -2 if
    // read as signed, and 9007199254740993 is 2^53 + 1, which turns into ...992 on a detour
    // through double. The date pattern "yyyy/mm" still shows a dash, and "NON" turns a bool into
    // its digit.
    const struct {
        const char* what;
        TZrB1CellValue value;
        const char* format;
        const char* shown;
        const char* plain;
    } cases[] = {
        {"integer null", nullCell(b1dtInteger), "", "－", ""},
        {"integer", cell<std::int32_t>(b1dtInteger, -42), "", "-42", "-42"},
        {"byte null", nullCell(b1dtByte), "", "－", ""},
        {"word", cell<std::uint16_t>(b1dtWord, 65534), "", "65534", "65534"},
        {"dword", cell<std::uint32_t>(b1dtDWord, 4294967294u), "", "4294967294", "4294967294"},
        {"int64 whole", cell<std::int64_t>(b1dtInt64, 9007199254740993LL), "", "9007199254740993", "9007199254740993"},
        {"double default", cell<double>(b1dtDouble, 1234567.891), "", "1,234,567.8910", "1234567.8910"},
        {"double pattern", cell<double>(b1dtDouble, 1234.5), "###,###,###,##0.00", "1,234.50", "1234.50"},
        {"double plain", cell<double>(b1dtDouble, 0.125), "NON", "0.125", "0.125"},
        {"double null", cell<double>(b1dtDouble, kNullDouble), "", "－", ""},
        {"minus null", cell<double>(b1dtDouble, -kNullDouble), "", "ChinaBond", "ChinaBond"},
        {"float", cell<float>(b1dtFloat, 2.5f), "", "2.5000", "2.5000"},
        {"float null", nullCell(b1dtFloat), "", "－", ""},
        {"date plain", cell<std::uint16_t>(b1dtChar8Date, 45000), "NON", "20230315", "20230315"},
        {"date default", cell<std::uint16_t>(b1dtChar8Date, 45000), "", "2023-03-15", "20230315"},
        {"date pattern", cell<std::uint16_t>(b1dtChar8Date, 45000), "yyyy/mm", "2023-03", "202303"},
        {"date null", nullCell(b1dtChar8Date), "", "－", ""},
        {"bool number", cell<std::uint8_t>(b1dtBool, 1), "NON", "1", "1"},
        {"bool", cell<std::uint8_t>(b1dtBool, 1), "x", "True", "True"},
        {"bool false", cell<std::uint8_t>(b1dtBool, 0), "", "False", "False"},
        {"date-time shows nothing", cell<double>(b1dtDateTime, 45000.5), "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatB1CellValue(c.value.Type, &c.value, c.format), c.shown) << c.what;
        EXPECT_EQ(FormatB1CellPlainValue(c.value.Type, &c.value, c.format), c.plain) << c.what;
    }
    // No cell at all gives an empty text, unlike a null cell's "－".
    EXPECT_EQ(FormatB1CellValue(b1dtDouble, nullptr, ""), "");
}

TEST(B1Cells, NullMarkersNumbersAndTexts) {
    for (TZrB1DataType t :
         {b1dtByte, b1dtSmallInt, b1dtWord, b1dtInteger, b1dtDWord, b1dtInt64, b1dtFloat, b1dtDouble, b1dtChar8Date}) {
        const TZrB1CellValue v = nullCell(t);
        EXPECT_TRUE(IsB1CellNull(&v)) << int(t);
    }
    // These types have no null marker: a null cell can be made for them, but it does not test as
    // null afterwards.
    for (TZrB1DataType t : {b1dtBool, b1dtString, b1dtMemo, b1dtDateTime}) {
        const TZrB1CellValue v = nullCell(t);
        EXPECT_FALSE(IsB1CellNull(&v)) << int(t);
    }
    TZrB1CellValue none;
    EXPECT_FALSE(NewB1NullCellValue(b1dtStop, none));
    // A missing cell does not count as null, so a false answer here does not mean there is a value
    // to read: GetB1CellAsFloat throws for the same pointer.
    EXPECT_FALSE(IsB1CellNull(nullptr));

    // Numbers ignore the null markers; texts have none.
    const TZrB1CellValue word = nullCell(b1dtWord);
    // The word type's null marker is 65535 and comes back as that number. Code that sums or
    // compares has to ask IsB1CellNull first.
    EXPECT_EQ(GetB1CellAsFloat(&word), 65535.0);
    const TZrB1CellValue small = cell<std::int16_t>(b1dtSmallInt, -3);
    EXPECT_EQ(GetB1CellAsFloat(&small), -3.0);
    TZrB1CellValue text = nullCell(b1dtString);
    // The zero byte at the end is part of the stored text but must not appear in the shown one,
    // which is UTF-8 again.
    CopyB1CellValue(platform::text::utf8ToCp936("国债") + std::string(1, '\0'), text);
    EXPECT_EQ(FormatB1CellValue(b1dtString, &text, "NON"), "国债");
    EXPECT_THROW(GetB1CellAsFloat(&text), Exception);
    EXPECT_THROW(GetB1CellAsFloat(nullptr), Exception);
}

TEST(B1Cells, TypeNamesAndFloatFormats) {
    const std::pair<const char*, TZrB1DataType> names[] = {
        {"double", b1dtDouble}, {"DOUBLE", b1dtDouble}, {"Char8Date", b1dtChar8Date}, {"VARCHAR", b1dtString},
        {"", b1dtString},       {"stop", b1dtStop},     {"bool", b1dtBool},           {"memourl", b1dtMemoURL},
    };
    for (const auto& [name, type] : names)
        EXPECT_EQ(StrToB1DataType(name), type) << name;
    // The text is a count of decimals: "2" gives two, zero or less gives none and no point, and
    // one that isn't a number falls back to four. For a date type it is passed through as the
    // pattern itself.
    EXPECT_EQ(MakeB1FloatFormat("2", b1dtDouble), "###,###,###,##0.00");
    EXPECT_EQ(MakeB1FloatFormat("0", b1dtFloat), "###,###,###,##0");
    EXPECT_EQ(MakeB1FloatFormat("-1", b1dtFloat), "###,###,###,##0");
    EXPECT_EQ(MakeB1FloatFormat("x", b1dtDouble), "###,###,###,##0.0000");
    EXPECT_EQ(MakeB1FloatFormat("yyyy", b1dtChar8Date), "yyyy");
}

TEST(B1Cells, DateTexts) {
    // Day 45000 is 2023-03-15; day 65535 2079-06-04.
    const std::pair<const char*, double> dates[] = {
        {"45000", 45000}, {"20230315", 45000}, {"2023-03-15", 45000}, {"2024", 65535},
        {"abcde", 65535}, {"", 65535},         {"2023xx15", 45092},   {"____-03-15", 65535 - 81},
    };
    // Parts that can't be read are taken from day 65535, 2079-06-04. "2023xx15" gets month 06, so
    // 2023-06-15, 92 days after day 45000; "____-03-15" gets year 2079, 81 days before the last
    // day. A text with nothing usable becomes day 65535 without an error.
    for (const auto& [text, day] : dates)
        EXPECT_EQ(B1StrToDate(text), day) << text;
    // Readable digits that name no real day, such as February 30 or month 13, throw instead of
    // falling back.
    EXPECT_THROW(B1StrToDate("2024-02-30"), EConvertError);
    EXPECT_THROW(B1StrToDate("20241301"), EConvertError);
}

TEST(B1CommandText, ValuesThatWouldChangeThePairsAreRefused) {
    TZrB1CommandText command = TZrB1CommandText::Report("CBA.Progress");
    EXPECT_TRUE(command.Add("zelmCode", "110003.SH"));
    EXPECT_TRUE(command.Add("date", ""));
    command.AddNumber("days", 30LL);
    command.AddNumber("rate", 2.5);
    EXPECT_FALSE(command.AnyRefused());
    // Pairs are separated by spaces and values aren't quoted, so "1 x=2" would otherwise arrive as
    // a second pair. A refused pair is left out whole: the text below has no "bond" at all, while
    // the empty date stays as "date=".
    for (const char* bad : {"1 x=2", "a=b", "a\"", "a'", "a\nb", "a\tb", "a\x7f", "a]", "[b", "x] [report name=y"}) {
        EXPECT_FALSE(command.Add("bond", bad)) << bad;
    }
    EXPECT_FALSE(command.Add("a b", "x"));
    EXPECT_TRUE(command.AnyRefused());
    EXPECT_EQ(command.Text(), "report name=CBA.Progress zelmCode=110003.SH date= days=30 rate=2.5");
    EXPECT_TRUE(IsSafeB1ListItem("1.5"));
    EXPECT_TRUE(IsSafeB1ListItem(""));
    // A list item must also be free of commas and semicolons: "1,2" would read as two items.
    for (const char* bad : {"1,2", "1;2", "a b", "a]"})
        EXPECT_FALSE(IsSafeB1ListItem(bad)) << bad;
}

}  // namespace
