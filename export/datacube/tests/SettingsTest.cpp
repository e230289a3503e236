#include <gtest/gtest.h>

#include "core/format/ZrFormat.h"
#include "export/datacube/ExportE2Config.h"
#include "testkit/TempDir.h"

namespace datacube {
namespace {

using core::format::EncodeDate;

TE2FormSettings Sample() {
    TE2FormSettings s;
    s.BeginOwnDate = true;
    s.Begin = EncodeDate(2024, 3, 1);
    s.EndOwnDate = false;
    s.End = EncodeDate(2024, 6, 28);
    s.TimeFormat = "YYYYMMDD";
    s.QuanIndex = 2;
    s.PeriodIndex = 2;
    s.NullType = "";
    s.FileType = "CSV";
    s.ExportType = 3;
    s.Path = "/home/u/R&D/";
    return s;
}

TEST(E2Settings, WrittenBytesEqualTheHandMadeFile) {
    // 后复权 = BA F3 B8 B4 C8 A8, 月 = D4 C2, 空 = BF D5 in code page 936; the
    // blank null text is written as 空 and "&" as an entity.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"gb2312\"?><Configuration>"
        "<E2BeginTime>2024-03-01</E2BeginTime><E2BeginTimeNum>1</E2BeginTimeNum>"
        "<E2EndTime>2024-06-28</E2EndTime><E2EndTimeNum>0</E2EndTimeNum>"
        "<E2TimeFormate>YYYYMMDD</E2TimeFormate><E2QuanType>\xBA\xF3\xB8\xB4\xC8\xA8</E2QuanType>"
        "<E2Period>\xD4\xC2</E2Period><E2NullType>\xBF\xD5</E2NullType>"
        "<E2ExportFileType>CSV</E2ExportFileType><E2ExportType>3</E2ExportType>"
        "<E2Path>/home/u/R&amp;D/</E2Path></Configuration>";
    EXPECT_EQ(E2SettingsText(Sample()), expected);
}

TEST(E2Settings, SavedFileReopensAsSaved) {
    testkit::TempDir dir("e2settings");
    const auto file = dir / "Users/u1/Config/ExportE2.config";
    ASSERT_TRUE(SaveE2Settings(file, Sample()));
    TE2FormSettings s;
    const TDateTime now = EncodeDate(2025, 1, 2);
    LoadE2Settings(file, now, s);
    EXPECT_TRUE(s.BeginOwnDate);
    EXPECT_EQ(s.Begin, EncodeDate(2024, 3, 1));
    EXPECT_FALSE(s.EndOwnDate);
    EXPECT_EQ(s.End, now);
    EXPECT_EQ(s.TimeFormat, "YYYYMMDD");
    EXPECT_EQ(s.QuanIndex, 2);
    EXPECT_TRUE(s.QuanBaseListing);
    EXPECT_EQ(s.PeriodIndex, 2);  // 月
    EXPECT_EQ(s.NullType, "空");
    EXPECT_EQ(s.FileType, "CSV");
    EXPECT_EQ(s.ExportType, 3);  // 多股输出(品种×时间)
    EXPECT_EQ(s.Path, "/home/u/R&D/");
}

TEST(E2Settings, ReadEffectsOfSingleElements) {
    const auto apply = [](const std::string& AInner) {
        TE2FormSettings s;
        s.PeriodIndex = 1;
        s.Begin = EncodeDate(2020, 5, 5);
        ApplyE2SettingsText("<?xml version=\"1.0\" encoding=\"gb2312\"?><Configuration>" + AInner + "</Configuration>",
                            EncodeDate(2025, 1, 2), s);
        return s;
    };
    // "上市日" as the start ignores the date the file holds.
    TE2FormSettings s = apply("<E2BeginTime>2021-02-03</E2BeginTime><E2BeginTimeNum>0</E2BeginTimeNum>");
    EXPECT_FALSE(s.BeginOwnDate);
    EXPECT_EQ(s.Begin, EncodeDate(1989, 1, 1));
    // The file writes "日" for a day, which leaves the period as it is.
    EXPECT_EQ(apply("<E2Period>\xC8\xD5</E2Period>").PeriodIndex, 1);
    EXPECT_EQ(apply("<E2Period>\xD4\xC2</E2Period>").PeriodIndex, 2);
    // Values that are none of their kind keep the page's own.
    s = apply(
        "<E2ExportType>x</E2ExportType><E2NullType>x?</E2NullType><E2ExportFileType>PDF</E2ExportFileType>"
        "<E2BeginTimeNum>1</E2BeginTimeNum><E2BeginTime>2021-13-40</E2BeginTime>");
    EXPECT_EQ(s.ExportType, 1);
    EXPECT_EQ(s.NullType, "--");
    EXPECT_EQ(s.FileType, "EXCEL");
    EXPECT_FALSE(s.BeginOwnDate);
    EXPECT_EQ(s.Begin, EncodeDate(2020, 5, 5));
}

TEST(E2Settings, DamagedFileLoadsWhatParses) {
    const std::string whole = E2SettingsText(Sample());
    // Cut inside the null-type element: what came before still applies.
    const std::string cut = whole.substr(0, whole.find("<E2NullType>") + 13);
    TE2FormSettings s;
    ApplyE2SettingsText(cut, EncodeDate(2025, 1, 2), s);
    EXPECT_EQ(s.PeriodIndex, 2);
    EXPECT_EQ(s.QuanIndex, 2);
    EXPECT_EQ(s.FileType, "EXCEL");
    EXPECT_EQ(s.ExportType, 1);
    // Not XML at all: the defaults stay.
    TE2FormSettings d;
    ApplyE2SettingsText("\x01\x02garbage<<", EncodeDate(2025, 1, 2), d);
    EXPECT_EQ(d.PeriodIndex, 0);
    EXPECT_EQ(d.QuanIndex, 1);
}

}  // namespace
}  // namespace datacube
