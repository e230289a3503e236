#include <gtest/gtest.h>

#include <cmath>

#include "core/format/UILanguage.h"
#include "kovra/core/ZrKovraProfile.h"
#include "platform/text/Text.h"
#include "testkit/Packed.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

using namespace kovra;
namespace fs = std::filesystem;

namespace {

constexpr TKovraDay kToday = 45000;

class ProfileTest : public ::testing::Test {
protected:
    void TearDown() override { core::format::SwitchUILanguage(core::format::kLanguageChinese); }
    fs::path ini() const { return tmp_ / "user/kovra/kovra.ini"; }
    std::unique_ptr<TZrKovraProfile> load(std::string_view text = {}) {
        if (!text.empty())
            tmp_.write("user/kovra/kovra.ini", platform::text::utf8ToCp936(text));
        return std::make_unique<TZrKovraProfile>(ini(), tmp_ / "user/kovra/FullChart.ini",
                                                 TProfileContext{kToday, "/exports"});
    }
    testkit::TempDir tmp_;
};

}  // namespace

TEST_F(ProfileTest, AMissingFileGivesTheDefaults) {
    auto p = load();
    EXPECT_EQ(p->GraphWidth, 640);
    EXPECT_EQ(p->GraphHeight, 480);
    EXPECT_EQ(p->LineWidth, 2);
    EXPECT_EQ(p->LegendPosition, TZrKovraLegendPosition::lpBottom);
    EXPECT_EQ(p->SourcePosition, TZrKovraSourcePosition::srcRightBottom);
    EXPECT_EQ(p->CreateExcelObjectWaitTime(), 3000);
    EXPECT_EQ(p->ObsFrom, kToday - 1825);
    EXPECT_EQ(p->ObsTo, kToday);
    EXPECT_EQ(p->CustomNewObsType, TZrKovraCustomNewObsTFType::notObsBetween);
    EXPECT_EQ(p->LastExportPath, "/exports");
    EXPECT_EQ(p->Description, "&D:&O");
    EXPECT_TRUE(p->TitleOption.Description && p->TitleOption.Frequency && !p->TitleOption.Units);
    EXPECT_TRUE(p->IsHideBlank && p->IsNonTradingDay && p->IsShowLegend && p->IsDownloadNewWorkSheet);
    EXPECT_EQ(p->TitleAlignment, TAlignment::taCenter);
    EXPECT_FALSE(p->MainTitleFontProps);
    EXPECT_FALSE(p->TopChartLeftAxisProps);
    EXPECT_FALSE(p->BottomAxisProps);
    EXPECT_FALSE(p->IsUseBKFile());
}

TEST_F(ProfileTest, BadValuesReadAsTheirDefaults) {
    auto p = load(
        "[Graph]\nDateFormatIndex=-3\nLegendPosition=7\nLineWidth=wide\nGraphType=2\n"
        "[Export]\nGraphWidth=800\n[TimeFrame]\nObsFrom=70000\n");
    EXPECT_EQ(p->DateFormatIndex, 0);
    EXPECT_EQ(p->LegendPosition, TZrKovraLegendPosition::lpBottom);
    EXPECT_EQ(p->LineWidth, 2);
    EXPECT_EQ(p->GraphType, TZrKovraChartType::ctStackedBar);
    EXPECT_EQ(p->GraphWidth, 800);
    EXPECT_EQ(p->ObsFrom, kToday - 1825);  // no day number
    fs::remove(ini());
    fs::create_directories(ini());  // a profile that cannot be read
    EXPECT_EQ(load()->GraphWidth, 640);
}

TEST_F(ProfileTest, FontSectionsAreReadOnlyWhenPresentAndFilledWithDefaults) {
    core::format::SwitchUILanguage(core::format::kLanguageEnglish);
    auto p = load("[Other]\nCreateExcelObjectWaitTime=5000\n[LegendFont]\nSize=9\nBold=1\n[Graph]\nLineWidth=3\n");
    EXPECT_FALSE(p->MainTitleFontProps);
    ASSERT_TRUE(p->LegendFontProps);
    EXPECT_EQ(testkit::byCopy(p->LegendFontProps->Size), 9);
    EXPECT_EQ(p->LegendFontProps->Style_Bold, 1);
    EXPECT_EQ(p->LegendFontProps->Charset, 134);
    EXPECT_STREQ(p->LegendFontProps->Name, "MS Sans Serif");
    EXPECT_EQ(p->CreateExcelObjectWaitTime(), 5000);
    EXPECT_EQ(p->LineWidth, 3);
}

TEST_F(ProfileTest, SavesTenHistoryLinesAndRoundTripsRecords) {
    auto p =
        load("[MainTitleFont]\nName=一二三四五六七八九十一二三四五六\n[TopChartLeftAxis]\nTitle=x\n[BottomAxis]\n");
    // Names hold 30 code page 936 bytes, titles 60: cut on a character boundary.
    EXPECT_EQ(FieldText(p->MainTitleFontProps->Name, sizeof p->MainTitleFontProps->Name),
              "一二三四五六七八九十一二三四五");
    ASSERT_TRUE(p->TopChartLeftAxisProps);
    EXPECT_TRUE(std::isnan(p->TopChartLeftAxisProps->LimitsMinimum));
    EXPECT_EQ(testkit::byCopy(p->TopChartLeftAxisProps->TickMinor), 3);
    EXPECT_EQ(testkit::byCopy(p->TopChartLeftAxisProps->GridColor), clBtnFace);
    ASSERT_TRUE(p->BottomAxisProps);
    EXPECT_EQ(testkit::byCopy(p->BottomAxisProps->MinorPerMajor), 1);
    p->TopChartLeftAxisProps->LimitsMaximum = 12.5;
    std::string eleven;
    for (int i = 1; i <= 11; ++i)
        eleven += "s" + std::to_string(i) + "\r\n";
    p->HisSearchText = eleven;
    p->NumberFrom = 9;
    p->SaveToFile(ini());
    const std::string text = tmp_.read("user/kovra/kovra.ini");
    EXPECT_NE(text.find("HisSearch10=s10"), std::string::npos);
    EXPECT_EQ(text.find("s11"), std::string::npos);
    EXPECT_NE(text.find("LimitsMinimum=NAN"), std::string::npos);
    auto q = load();
    EXPECT_EQ(q->HisSearchText.substr(0, 8), "s1\r\ns2\r\n");
    EXPECT_EQ(q->HisSourceText, "");
    EXPECT_EQ(testkit::byCopy(q->TopChartLeftAxisProps->LimitsMaximum), 12.5);
    EXPECT_TRUE(std::isnan(q->TopChartLeftAxisProps->LimitsMinimum));
    EXPECT_STREQ(q->TopChartLeftAxisProps->Title, "x");
    EXPECT_FALSE(q->SubTitleFontProps);
}

TEST_F(ProfileTest, StateRulesAndCopyFromProfile) {
    TZrKovraState s;
    s.TFPeriodType = TZrKovraTimeFramePeriodType::ptObsFrom;
    s.ObsFrom = 100;
    s.ObsTo = 50;  // ignored
    EXPECT_TRUE(s.IsDateValid(200));
    EXPECT_FALSE(s.IsDateValid(99));
    s.TFPeriodType = TZrKovraTimeFramePeriodType::ptObsBetween;
    EXPECT_FALSE(s.IsDateValid(200));
    EXPECT_TRUE(s.IsUsedNumberFrom());  // "s&N"
    s.Identifier = "id";
    EXPECT_FALSE(s.IsUsedNumberFrom());
    s.Decimals = 7;
    s.SeriesOptionsReset();
    EXPECT_EQ(s.Decimals, 2);
    EXPECT_EQ(s.Identifier, "s&N");

    auto p = load("[Export]\nGraphWidth=999\n");
    p->NumberFrom = 5;
    p->GridSettingState = TGridSettingState::gssShowGrid;
    TZrKovraState state;
    CopyProfileToState(*p, state);
    EXPECT_EQ(state.GraphWidth, 999);
    EXPECT_EQ(state.ObsFrom, kToday - 1825);
    EXPECT_TRUE(state.IsHideBlank);
    EXPECT_EQ(state.NumberFrom, 1);
    EXPECT_EQ(state.GridSettingState, TGridSettingState::gssUnknown);
}

TEST_F(ProfileTest, TheBackgroundFileComesFromFullChartIni) {
    const fs::path picture = tmp_.write("pics/bk.bmp", "x");
    tmp_.write("user/kovra/FullChart.ini", "[Background]\nFilename=" + picture.string() + "\n");
    auto p = load();
    EXPECT_EQ(p->UserBKFileName(), picture.string());
    EXPECT_TRUE(p->IsUseBKFile());
}

TEST_F(ProfileTest, TheShippedDefaultProfileReads) {
    TZrKovraProfile p(testkit::sourceDir() / "etc/kovra/kovra.ini", tmp_ / "none.ini", TProfileContext{kToday, "/e"});
    ASSERT_TRUE(p.MainTitleFontProps);
    EXPECT_EQ(FieldText(p.MainTitleFontProps->Name, sizeof p.MainTitleFontProps->Name), "宋体");
    EXPECT_EQ(p.MainTitleFontProps->Style_Bold, 1);
    ASSERT_TRUE(p.BottomChartRightAxisProps);
    EXPECT_TRUE(std::isnan(p.BottomChartRightAxisProps->LimitsMaximum));
    ASSERT_TRUE(p.BottomAxisProps);
    EXPECT_EQ(p.GraphWidth, 640);
    EXPECT_EQ(p.CreateExcelObjectWaitTime(), 3000);
}
