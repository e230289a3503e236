/*
 * Pins how an export value reads as a number and as a text, and what a data set and a table hold
 * where nothing was given. The two value tests run lists of cases through ValueNumber and
 * ValueText. The last test grows one data set step by step, so its expectations depend on the
 * order of the calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "export/writers/ExportDataSet.h"

using namespace exportwriters;

namespace {

TEST(ExportValues, Numbers) {
    struct Case {
        TExportValue value;
        // No value means "not a number", which must stay distinct from 0.
        std::optional<double> number;
    };
    // Blanks around a number, a plus sign and an exponent are accepted; a thousands separator or
    // trailing letters spoil the whole text. "1e999" is beyond the range of a double and, like an
    // infinity, counts as no number.
    const Case cases[] = {
        {std::string(" 12.5 "), 12.5},
        {std::string("+5"), 5},
        {std::string("-1e3"), -1000},
        {std::string("0"), 0},
        {true, 1},
        {std::int64_t{-7}, -7},
        {TDateValue{45293}, 45293},
        // Texts that are no number, and values that are none.
        {std::string(""), std::nullopt},
        {std::string("--"), std::nullopt},
        {std::string("N/A"), std::nullopt},
        {std::string("1,000"), std::nullopt},
        {std::string("12abc"), std::nullopt},
        {std::string("0x10"), std::nullopt},
        {std::string("inf"), std::nullopt},
        {std::string("nan"), std::nullopt},
        {std::string("1e999"), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {TNullValue{}, std::nullopt},
        {std::monostate{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueNumber(c.value), c.number) << ValueText(c.value);
}

TEST(ExportValues, Texts) {
    // A whole day prints as a date alone; adding a time of day, a fraction of a day, makes the
    // time appear.
    const TDateTime day = core::format::EncodeDate(2024, 1, 2);
    struct Case {
        TExportValue value;
        std::string text;
    };
    const Case cases[] = {
        {std::monostate{}, ""},
        {TNullValue{}, ""},
        {true, "True"},
        {false, "False"},
        {std::int64_t{-42}, "-42"},
        {10.5, "10.5"},
        {0.1 + 0.2, "0.3"},  // 15 significant digits
        {1e20, "1E20"},
        {TDateValue{day}, "2024-01-02"},
        {TDateValue{day + core::format::EncodeTime(9, 30, 0, 0)}, "2024-01-02 09:30:00"},
        {std::string(" 浦发 "), " 浦发 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueText(c.value), c.text);
}

TEST(ExportDataSet, RecordsFollowTheFields) {
    TExportDataSet ds;
    ds.AddField("a", ftInteger);
    ds.AddField("b", ftString, 4);
    ds.AppendRecord({std::int64_t{1}});
    EXPECT_EQ(ds.Value(0, 1), TExportValue(TNullValue{}));  // left out: null
    // Three values for two fields are refused, and the count below shows that no part of the
    // record was added.
    EXPECT_THROW(ds.AppendRecord({std::int64_t{1}, std::string("x"), 2.5}), Exception);
    EXPECT_EQ(ds.RecordCount(), 1);
    ds.AddField("c");
    EXPECT_EQ(ds.Value(0, 2), TExportValue(TNullValue{}));  // a later field is null in earlier records
    EXPECT_EQ(ds.FindField("b"), 1);
    // Field names are compared with case; -1 means not found.
    EXPECT_EQ(ds.FindField("B"), -1);
    // Indexes start at 0, so (1, 2) is the last cell and row 2 is already outside. Untouched table
    // cells are unassigned, whereas gaps in a data set are null.
    TExportTable table(2, 3);
    EXPECT_EQ(table.At(1, 2), TExportValue(std::monostate{}));
    EXPECT_THROW(table.At(2, 0), Exception);
    EXPECT_THROW(TExportTable(-1, 2), Exception);
}

}  // namespace
