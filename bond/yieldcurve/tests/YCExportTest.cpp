// The history export's terms, volume, names and table.

#include <gtest/gtest.h>

#include "bond/yieldcurve/uZrYCExport.h"
#include "core/format/ZrFormat.h"
#include "testkit/TempDir.h"

namespace bond::yieldcurve {
namespace {

TEST(YCExport, TermsVolumeAndNames) {
    using V = std::vector<std::string>;
    EXPECT_EQ(YCExportTerms(1, 3, 0.5), (V{"1.0", "1.5", "2.0", "2.5", "3.0"}));
    EXPECT_EQ(YCExportTerms(0, 3, 1), (V{"0.0", "1.0", "2.0", "3.0"}));
    const V half = YCExportTerms(0.5, 2, 0.5);
    // From half a year the terms first run in hundredths, 0.50 to 0.99, which makes 50; the step
    // of 0.5 then takes over with 1.0, 1.5 and 2.0.
    ASSERT_EQ(half.size(), 50u + 3u);
    EXPECT_EQ(half.front(), "0.50");
    EXPECT_EQ(half[49], "0.99");
    EXPECT_EQ(half[50], "1.0");
    EXPECT_EQ(half.back(), "2.0");
    EXPECT_EQ(YCExportYearSpace({"1.0", "1.5"}), "'1.0','1.5'");

    // 3 curves over 365 days with 30 terms: 3 × 365 × 30 = 32850.
    EXPECT_EQ(YCExportVolume(3, 365, 0, 0, 30, 1), 32850);
    EXPECT_GT(YCExportVolume(3, 365, 0, 0, 30, 1), kYCExportMaxVolume);
    // With 2 as the third argument the 365 days count as 12 dates: 3 × 12 × 30 = 1080.
    EXPECT_EQ(YCExportVolume(3, 365, 2, 0, 30, 1), 1080);

    const std::string spot = "中债国债即期曲线", spread = "国开点差", csi = "中证收益率曲线", group = "国债曲线组";
    EXPECT_EQ(YCExportName("国债", &group, &spot), "国债(中债即期)");
    EXPECT_EQ(YCExportName("国开", &spread, &spot), "国开(中债点差即期)");
    // Here the brackets hold the group's name without its final 组, after the 中证 taken from the
    // last argument.
    EXPECT_EQ(YCExportName("国债", &group, &csi), "国债(中证国债曲线)");
    EXPECT_EQ(YCExportName("国债", nullptr, nullptr), "国债");
}

TEST(YCExport, DatesLatestFirstRatesCutAndRowsPerCurveAndTerm) {
    const std::vector<TYCExportCurve> curves = {{"a", "g", "甲"}, {"b", kYCShortTermGroupID, "乙"}};
    const double d1 = core::format::EncodeDate(2010, 1, 4), d2 = d1 + 1;
    const std::vector<TZrYCExportResultItem> results = {
        {0, d1, 1, 3.123456},
        {0, d2, 1, 3.2},
        {0, d1, 3, 3.5},
        {1, d2, 0.25, 1.99999},
    };
    exportwriters::TExportDataSet table;
    std::vector<std::string> band;
    ASSERT_EQ(BuildYCExportTable(curves, results, table, band), TYCExportOutcome::Ok);
    EXPECT_EQ(band, (std::vector<std::string>{"甲", "2010-01-05", "2010-01-04"}));
    // Two terms of the first curve, a blank row, the second curve's name and its single term make
    // five; the first curve's name stands in the band instead.
    ASSERT_EQ(table.RecordCount(), 5);
    EXPECT_EQ(std::get<std::string>(table.Value(0, 0)), "1.0 年");
    // Rates are cut after four decimals, not rounded: 3.123456 would round to 3.1235, and 1.99999
    // below to 2.
    EXPECT_DOUBLE_EQ(std::get<double>(table.Value(0, 2)), 3.1234);
    EXPECT_DOUBLE_EQ(std::get<double>(table.Value(0, 1)), 3.2);
    EXPECT_EQ(std::get<std::string>(table.Value(1, 0)), "3.0 年");
    // The first curve has no 3-year rate on the later date, and the cell stays unassigned instead
    // of showing 0.
    EXPECT_TRUE(exportwriters::IsUnassigned(table.Value(1, 1)));
    EXPECT_EQ(std::get<std::string>(table.Value(2, 0)), " ");
    EXPECT_EQ(std::get<std::string>(table.Value(3, 0)), "乙");
    // The short-term group changes the unit to 日, but the number stays 0.25.
    EXPECT_EQ(std::get<std::string>(table.Value(4, 0)), "0.25 日");
    EXPECT_DOUBLE_EQ(std::get<double>(table.Value(4, 1)), 1.9999);

    exportwriters::TExportDataSet none;
    EXPECT_EQ(BuildYCExportTable(curves, {}, none, band), TYCExportOutcome::NoData);
    std::vector<TZrYCExportResultItem> many;
    // Each item lies one day before the last, so the table would need 300 date columns.
    for (int i = 0; i < 300; ++i)
        many.push_back({0, d1 - i, 1, 3});
    EXPECT_EQ(BuildYCExportTable(curves, many, none, band), TYCExportOutcome::TooManyDates);
    const std::vector<TYCExportCurve> timed = {{"t", "g", "9:30"}};
    ASSERT_EQ(BuildYCExportTable(timed, {{0, d1, 1, 3}}, none, band), TYCExportOutcome::Ok);
    EXPECT_EQ(band.front(), "[9:30]");

    testkit::TempDir dir{"ycexport"};
    std::string error;
    ASSERT_TRUE(WriteYCExportWorkbook(table, band, dir / "h.xls", error)) << error;
    EXPECT_GT(std::filesystem::file_size(dir / "h.xls"), 0u);
}

}  // namespace
}  // namespace bond::yieldcurve
