#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/format/ZrFormat.h"
#include "screener/broker/PelmoReport.h"
#include "testkit/Hex.h"

using namespace screener::broker;
using testkit::fromHex;

namespace {

std::string i32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
template <class T>
std::string raw(T v) {
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}
std::string text(std::string_view s) { return i32(static_cast<std::int32_t>(s.size())) + std::string(s); }

// Version 1: a Bool, a Double and a Char8Date column, one row: true, 1234.5
// (0x40934A0000000000) and the null date 0xFFFF.
const char* kOneRowV1 = "01000000 01000000 00 09 0A 0F 01 00000000004A9340 FFFF";

// Version 4 with rights: two named columns ("code" a String, "px" an
// Integer) and two rows.
std::string namedV4() {
    std::string s = i32(4) + i32(2);
    s += i32(7) + std::string(1, '\1') + i32(0) + i32(0) + i32(0) + i32(0);  // header part, rights present
    s += i32(2) + "\x05\x06" + i32(2) + "\x07\x08";                          // rights per column and per row
    s += i32(2) + text("code") + std::string(1, qdtString) + text("px") + std::string(1, qdtInteger) + "\x0F";
    s += text("600000") + i32(1500);
    s += text("\xD6\xD0") + i32(2147483647);  // code page 936 for U+4E2D, and the null integer
    return s;
}

TEST(PelmoReport, ReadsTheLiteralOneRowReport) {
    TPelmoReport r;
    r.LoadFromStream(fromHex(kOneRowV1));
    EXPECT_TRUE(r.Active);
    ASSERT_EQ(r.Columns.size(), 3u);
    EXPECT_EQ(r.RowInfos.size(), 1u);
    EXPECT_EQ(r.Report2String(), "true\t1,234.50\t-\r\n");
    EXPECT_DOUBLE_EQ(r.GetValueAsFloat(1, 0), 1234.5);
    // The null date: leniently the missing-value mark, strictly its sentinel.
    EXPECT_DOUBLE_EQ(ColumnValueToFloat(*r.Columns[2], 0), -1e-9);
    EXPECT_DOUBLE_EQ(r.GetValueAsFloat(2, 0), 65535.0);
    EXPECT_EQ(ColumnValueToAnsiString(*r.Columns[2], 0), "");
}

TEST(PelmoReport, ReadsNamedColumnsRightsAndTexts) {
    TPelmoReport r;
    r.LoadFromStream(namedV4());
    ASSERT_EQ(r.Columns.size(), 2u);
    EXPECT_EQ(r.Columns[0]->ColumnName, "code");
    EXPECT_EQ(r.GetColumnByName("px"), r.Columns[1].get());
    EXPECT_EQ(r.GetColumnByName("PX"), nullptr);
    EXPECT_EQ(r.FIndicaRights, (std::vector<std::uint8_t>{5, 6}));
    EXPECT_EQ(r.FZelmcodeRights, (std::vector<std::uint8_t>{7, 8}));
    // The header is packed: the field is copied out, not bound in place.
    EXPECT_EQ(std::int32_t{r.Header().HeaderPart.TotalCount}, 7);
    EXPECT_EQ(r.GetValueAsString(0, 1), "中");
    EXPECT_EQ(r.Report2String(), "600000\t1500\r\n中\t-\r\n");
    EXPECT_THROW(r.GetValueAsString(1, 0), Exception);
    EXPECT_THROW(r.GetValueAsFloat(0, 0), Exception);

    // A later stream without rights keeps the arrays as they were.
    r.LoadFromStream(fromHex(kOneRowV1));
    EXPECT_EQ(r.FIndicaRights.size(), 2u);
}

TEST(PelmoReport, NoRecordsMeansNoColumns) {
    TPelmoReport r;
    r.LoadFromStream(fromHex("03000000 00000000"));
    EXPECT_TRUE(r.Active);
    EXPECT_TRUE(r.Columns.empty());
    EXPECT_EQ(r.Report2String(), "No records returned!");
}

TEST(PelmoReport, NullMarkersAreTheLargestValuesToNinePlaces) {
    const double dmax = std::numeric_limits<double>::max();
    const float fmax = std::numeric_limits<float>::max();
    for (double x : {dmax, -dmax, dmax * (1 - 1e-12), 1.7976931348623e308})
        EXPECT_TRUE(IsNullDouble(x)) << x;
    for (double x : {0.0, 1.0, -123.5, 1e300, dmax * (1 - 1e-8), 1.7e308, -1.7e308,
                     std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(IsNullDouble(x)) << x;
    for (float x : {fmax, fmax * (1 - 1e-7f) + fmax * 1e-7f})
        EXPECT_TRUE(IsNullSingle(x)) << x;
    for (float x :
         {0.0f, -fmax, 3.4e38f, 1e38f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(IsNullSingle(x)) << x;
}

TEST(PelmoReport, EveryCutOffStreamIsRefusedWithoutReadingPastIt) {
    for (const std::string& full : {fromHex(kOneRowV1), namedV4()}) {
        for (std::size_t n = 0; n < full.size(); ++n) {
            // A copy of exactly n bytes, so a read past it shows under ASan.
            const std::string cut = full.substr(0, n);
            TPelmoReport r;
            try {
                r.LoadFromStream(cut);
                ADD_FAILURE() << "prefix " << n << " of " << full.size() << " was accepted";
            } catch (const TPelmoInvalidStreamException& e) {
                EXPECT_STREQ(e.what(), kInvalidReportStream);
            }
            EXPECT_FALSE(r.Active);
        }
    }
}

TEST(PelmoReport, CountsFromTheStreamAreBoundByTheBytesLeft) {
    const std::string head4 = i32(4) + i32(1) + i32(0) + std::string(1, '\1') + i32(0) + i32(0) + i32(0) + i32(0);
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"column rights", head4 + i32(0x7FFFFFFF), kInvalidReportStream},
        {"row rights", head4 + i32(0) + i32(0x7FFFFFFF), kInvalidReportStream},
        {"column count", i32(3) + i32(1) + i32(0x7FFFFFFF) + i32(1) + "a", kInvalidReportStream},
        {"name length", i32(3) + i32(1) + i32(1) + i32(0x7FFFFFF0) + "abc", kInvalidReportStream},
        {"negative name length", i32(3) + i32(1) + i32(1) + i32(-1) + "abc", kInvalidReportStream},
        {"text at the limit, cut off", i32(1) + i32(1) + "\x01\x0F" + i32(2097152) + "abc", kInvalidReportStream},
        {"text over the limit", i32(1) + i32(1) + "\x01\x0F" + i32(2097153) + "abc", kInvalidStringFormat},
        {"negative text", i32(1) + i32(1) + "\x01\x0F" + i32(-1), kInvalidStringFormat},
        {"rows of empty columns", i32(1) + i32(0x7FFFFFFF) + "\x10\x0F" + "xyz", kInvalidReportStream},
        {"version 5", i32(5) + i32(1) + "\x0F", kInvalidReportStream},
        {"negative rows", i32(1) + i32(-1) + "\x0F", kInvalidReportStream},
    };
    for (const Case& c : cases) {
        TPelmoReport r;
        try {
            r.LoadFromStream(c.bytes);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.error) << c.what;
        }
    }
}

TEST(PelmoReport, ValuesByTypeLenientStrictAndShown) {
    // One column per type, one row; each value a null or an ordinary value.
    struct Case {
        TPelmoDataType type;
        std::string value;
        double lenient;
        double strict;
        const char* shown;
    };
    const Case cases[] = {
        {qdtWord, raw<std::uint16_t>(65535), -1e-9, 65535.0, "-"},
        {qdtWord, raw<std::uint16_t>(7), 7, 7, "7"},
        {qdtByte, raw<std::uint8_t>(255), 255, 255, "-"},
        {qdtSmallInt, raw<std::int16_t>(-3), -3, -3, "-3"},
        {qdtInteger, raw<std::int32_t>(2147483647), -1e-9, 2147483647.0, "-"},
        {qdtDWord, raw<std::uint32_t>(4294967295u), -1e-9, 4294967295.0, "-"},
        {qdtInt64, raw<std::int64_t>(-5), -5, -5, "-5"},
        {qdtFloat, raw<float>(3.40282346638529e38f), -1e-9, static_cast<double>(3.40282346638529e38f), "-"},
        {qdtFloat, raw<float>(1234.5f), 1234.5, 1234.5, "1,234.5000"},
        {qdtDouble, raw<double>(-std::numeric_limits<double>::max()), -1e-9, -std::numeric_limits<double>::max(), "-"},
        {qdtChar8Date, raw<std::uint16_t>(45000), 45000, 45000, "20230315"},
        {qdtDateTime, raw<double>(45000.5), 45000.5, 45000.5, "20230315 12:00:00"},
        {qdtDateTime, raw<double>(1e300), 1e300, 1e300, ""},
        {qdtBool, std::string(1, '\0'), 0, 0, "false"},
    };
    for (const Case& c : cases) {
        TPelmoReport r;
        r.LoadFromStream(i32(1) + i32(1) + std::string(1, static_cast<char>(c.type)) + "\x0F" + c.value);
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_DOUBLE_EQ(ColumnValueToFloat(*r.Columns[0], 0), c.lenient);
        EXPECT_DOUBLE_EQ(r.GetValueAsFloat(0, 0), c.strict);
        EXPECT_EQ(r.Report2String(), std::string(c.shown) + "\r\n");
    }
    TPelmoReport r;
    r.LoadFromStream(fromHex(kOneRowV1));
    EXPECT_TRUE(std::isnan(ColumnValueToFloat(*r.Columns[0], 1)));
    EXPECT_THROW(r.GetValueAsFloat(0, 1), EPelmoPrecondition);
    EXPECT_THROW(r.GetValueAsFloat(3, 0), EPelmoPrecondition);
    EXPECT_THROW(r.GetValueAsFloat(-1, 0), EPelmoPrecondition);
}

// A day-number date reads as the general date formatting writes it, over
// the whole range of the field (its last value is the null).
TEST(PelmoReport, DayNumberDatesReadAsTheirFormattedDate) {
    std::vector<std::uint16_t> days{0, 1, 59, 60, 61, 366, 36525, 36526, 45000, 65533, 65534};
    for (std::uint32_t d = 0; d < 65535; d += 997)
        days.push_back(static_cast<std::uint16_t>(d));
    for (const std::uint16_t day : days) {
        TPelmoReport r;
        r.LoadFromStream(i32(1) + i32(1) + std::string(1, static_cast<char>(qdtChar8Date)) + "\x0F" +
                         raw<std::uint16_t>(day));
        EXPECT_EQ(RawValueToAnsiString(r.Columns[0]->DataValues[0], qdtChar8Date),
                  core::format::FormatDateTime("yyyymmdd", day))
            << day;
    }
}

// The two-sided recursive sort the loop replaces, recording its swaps.
void referenceSort(std::vector<double>& k, int L, int R, std::vector<std::pair<int, int>>& swaps) {
    int I = L, J = R;
    const double P = k[static_cast<std::size_t>((L + R) / 2)];
    do {
        while (k[static_cast<std::size_t>(I)] < P)
            ++I;
        while (k[static_cast<std::size_t>(J)] > P)
            --J;
        if (I <= J) {
            std::swap(k[static_cast<std::size_t>(I)], k[static_cast<std::size_t>(J)]);
            swaps.emplace_back(I, J);
            ++I;
            --J;
        }
    } while (I <= J);
    if (L < J)
        referenceSort(k, L, J, swaps);
    if (I < R)
        referenceSort(k, I, R, swaps);
}

TEST(PelmoReport, SortMakesTheSwapsOfTheRecursiveSort) {
    std::mt19937 rng(7);
    for (int n : {2, 3, 17, 500}) {
        TPelmoValues values;
        std::vector<double> keys;
        for (int i = 0; i < n; ++i) {
            const auto v = static_cast<std::int32_t>(rng() % 20);  // duplicates on purpose
            values.push_back(raw(v));
            keys.push_back(v);
        }
        std::vector<std::pair<int, int>> expected, got;
        referenceSort(keys, 0, n - 1, expected);
        SortPelmoValues(&values, qdtInteger, smAsc, [&](TPelmoValues& l, int i, int j) {
            std::swap(l[static_cast<std::size_t>(i)], l[static_cast<std::size_t>(j)]);
            got.emplace_back(i, j);
        });
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << n;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(PelmoRead<std::int32_t>(values[static_cast<std::size_t>(i)]), keys[static_cast<std::size_t>(i)]);
    }
}

TEST(PelmoReport, QuickSortMovesWholeRowsAndNullsSortAsMissing) {
    std::string s = i32(3) + i32(3) + i32(2) + text("n") + std::string(1, qdtInteger) + text("s") +
                    std::string(1, qdtString) + "\x0F";
    s += i32(5) + text("b") + i32(2147483647) + text("c") + i32(1) + text("a");
    TPelmoReport r;
    r.LoadFromStream(s);
    r.QuickSort(0, smDesc);
    EXPECT_EQ(r.Report2String(), "5\tb\r\n1\ta\r\n-\tc\r\n");
    r.QuickSort(1, smAsc);
    EXPECT_EQ(r.Report2String(), "1\ta\r\n5\tb\r\n-\tc\r\n");
    r.QuickSort(9, smAsc);  // no such column: nothing happens
    // The row records are packed: the field is copied out, not bound in place.
    EXPECT_EQ(std::int32_t{r.RowInfos[0].Row}, 0);

    // A long sorted column sorts without a deep recursion.
    TPelmoValues many;
    for (std::int32_t i = 0; i < 200000; ++i)
        many.push_back(raw(i % 2 ? i : 200000 - i));
    SortPelmoValues(&many, qdtInteger, smAsc,
                    [](TPelmoValues& l, int i, int j) { std::swap(l[std::size_t(i)], l[std::size_t(j)]); });
    for (std::size_t i = 1; i < many.size(); ++i)
        ASSERT_LE(PelmoRead<std::int32_t>(many[i - 1]), PelmoRead<std::int32_t>(many[i]));
}

TEST(PelmoReport, EmptyReportKeepsColumnsWithoutValues) {
    TPelmoReport r;
    r.LoadFromStream(namedV4());
    r.CreateEmptyReport();
    EXPECT_TRUE(r.Active);
    EXPECT_EQ(r.Columns.size(), 2u);
    EXPECT_EQ(r.RecCount(), 0);
    EXPECT_TRUE(r.RowInfos.empty());
    EXPECT_EQ(r.Report2String(), "No records returned!");
}

}  // namespace
