/*
 * Tests the warrant list against real files in a temporary folder. System warrants are loaded
 * first and the user's own after them into one list, and saving writes back the user's part. The
 * tests follow that round trip, the choice of an exercise term by date, the fallbacks for
 * unreadable input, the older wording of the user file and the storing of a downloaded file.
 */
#include <gtest/gtest.h>

#include "platform/text/Text.h"
#include "reportcentre/calc/URCWarrantList.h"
#include "testkit/TempDir.h"

namespace reportcentre::calc::tests {
namespace {

// Three exercise terms on the first of January of 2024, 2025 and 2026.
constexpr const char* kSystemFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<root>
  <FreeRiskRate>3.5</FreeRiskRate>
  <warrant warrantZelmCode="580001.SH" warrantName="甲权证" stockZelmCode="600001.SH" stockName="甲股份" 到期日期="20261231">
    <行权表>
      <e 日期="20240101" 行权价="5.1" 行权比例="1"/>
      <e 日期="20250101" 行权价="5.2" 行权比例="0.9"/>
      <e 日期="20260101" 行权价="5.3" 行权比例="x"/>
    </行权表>
  </warrant>
  <other/>
  <warrant warrantZelmCode="580002.SH" warrantName="乙权证"/>
</root>
)";

TEST(URCWarrantList, SystemFileWarrantsTermsAndRate) {
    testkit::TempDir dir;
    const auto sys = dir.write("data/WarrantCalculator/SystemWarrantInfo.xml", kSystemFile);
    TwlWarrantList list;
    // The user file does not exist here, and loading still succeeds with the two system warrants.
    list.LoadWarrants(sys, dir / "user/Warrant/UserWarrantInfo.xml");
    ASSERT_EQ(list.Items().size(), 2u);
    const TwlWarrantItem& first = list.Items()[0];
    EXPECT_EQ(first.warrantCode, "580001.SH");
    EXPECT_EQ(first.underlyingSecurityName, "甲股份");
    EXPECT_EQ(first.maturityDate, "20261231");
    EXPECT_EQ(first.warrantType, TwlWarrantType::wtSystem);
    EXPECT_FLOAT_EQ(list.FreeRiskRate(), 3.5f);
    // A warrant without an exercise table still gets an entry, an empty one, so there are as many
    // entries as warrants.
    ASSERT_EQ(list.ExerciseInfos().size(), 2u);
    EXPECT_TRUE(list.ExerciseInfos()[1].ExerciseInfos.empty());

    // The term in force is the latest one dated on or before the day asked for: 20250615 gives the
    // term of 20250101 at 5.2, and 20250101 itself already counts. A day before the first term,
    // such as 20230101, falls back to that first term at 5.1.
    struct Case {
        const char* date;
        double price;
    } cases[] = {{"20250615", 5.2}, {"20230101", 5.1}, {"20270101", 5.3}, {"20250101", 5.2}, {"20241231", 5.1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(list.GetNewExerciseInfo("580001.SH", c.date).ExercisePrice, c.price) << c.date;
    const TExerciseInfo last = list.GetNewExerciseInfo("580001.SH", "20270101");
    EXPECT_EQ(last.ExerciseDate, "20260101");
    EXPECT_DOUBLE_EQ(last.ExerciseRatio, 0);  // unreadable ratio
    // An unknown code and a warrant without terms both give a default TExerciseInfo, so a caller
    // cannot tell the two apart by the result.
    EXPECT_EQ(list.GetNewExerciseInfo("580009.SH", "20250615"), TExerciseInfo());
    EXPECT_EQ(list.GetNewExerciseInfo("580002.SH", "20250615"), TExerciseInfo());

    // The same list is loaded again on purpose: an unreadable rate must give the default of 2.25
    // and not keep the 3.5 of the previous load.
    dir.write("bad.xml", "<root><FreeRiskRate>abc</FreeRiskRate></root>");
    list.LoadWarrants(dir / "bad.xml", {});
    EXPECT_FLOAT_EQ(list.FreeRiskRate(), 2.25f);
    dir.write("broken.xml", "<root><warrant");
    list.LoadWarrants(dir / "broken.xml", dir / "missing.xml");
    // A file that does not parse leaves the list empty and throws nothing, and nothing from
    // earlier loads stays behind.
    EXPECT_TRUE(list.Items().empty());
}

TEST(URCWarrantList, UserWarrantsSurviveSaveAndReloadAndSystemOnesAreNeverWritten) {
    testkit::TempDir dir;
    const auto sys = dir.write("data/WarrantCalculator/SystemWarrantInfo.xml", kSystemFile);
    // The user's folder has no "Warrant" folder yet: the save makes it.
    const auto user = UserWarrantPath(dir / "user");
    TwlWarrantList list;
    list.LoadWarrants(sys, user);
    // warrantType is not set here, yet the item is saved and comes back as wtUser, so a newly made
    // item counts as the user's.
    TwlWarrantItem mine;
    mine.warrantCode = "101010123";
    mine.warrantName = "自定义一";
    mine.underlyingSecurityCode = "600000.SH";
    mine.underlyingSecurityName = "浦发银行";
    mine.exerciseClass = TwlWarrantExerciseClass::wecBermudan;
    mine.exerciseType = TwlWarrantExerciseType::wetPut;
    mine.warrantStyle = TwlWarrantStyle::wsCovered;
    // Several prices carry more digits than the file keeps, to show the rounding: 1.23456 is
    // stored as 1.235, 7.123456 as 7.1235 and 8.456 as 8.46.
    mine.putPrice = 1.23456;
    mine.warrantShare = 2.5;
    mine.exercisePrice = 7.123456;
    mine.exerciseRatio = 0.5;
    mine.warrantPrice = 0.9;
    mine.capitalStock = 100;
    mine.securityPrice = 8.456;
    mine.maturityDate = "20271231";
    mine.CunXuQiShiRi = "20250101";
    mine.XingQuanQiShiRi = "20270101";
    mine.XingQuanJieZhiRi = "20271230";
    list.Items().push_back(mine);
    list.SaveUserWarrant();

    // The file is stored in code page 936, so its bytes are turned into UTF-8 before they are
    // compared with the literals here.
    const std::string bytes = platform::text::cp936ToUtf8(dir.read("user/Warrant/UserWarrantInfo.xml"));
    EXPECT_NE(bytes.find("encoding=\"GB2312\""), std::string::npos);
    EXPECT_EQ(bytes.find("580001.SH"), std::string::npos);
    // The whole element is compared, which fixes the attribute order, the decimals of each number
    // and the enum values: Bermudan is written as 2, put as 1 and covered as 1.
    EXPECT_NE(
        bytes.find("<warrant warrantZelmCode=\"101010123\" warrantName=\"自定义一\" stockName=\"浦发银行\" "
                   "stockZelmCode=\"600000.SH\" 行权类型=\"2\" 行权方式=\"1\" 权证类型=\"1\" 到期日期=\"20271231\" "
                   "回售价格=\"1.235\" 最新余额=\"2.5000\" 行权价=\"7.1235\" 行权比例=\"0.500\" "
                   "存续起始日=\"20250101\" 行权起始日=\"20270101\" 行权截止日=\"20271230\" 权证时价=\"0.900\" "
                   "总股本=\"100.0000\" 正股价格=\"8.46\""),
        std::string::npos)
        << bytes;

    TwlWarrantList again;
    again.LoadWarrants(sys, user);
    ASSERT_EQ(again.Items().size(), 3u);
    // User warrants follow the system ones, so the saved item sits at index 2, after the two from
    // kSystemFile.
    const TwlWarrantItem& back = again.Items()[2];
    EXPECT_EQ(back.warrantType, TwlWarrantType::wtUser);
    EXPECT_EQ(back.exerciseClass, TwlWarrantExerciseClass::wecBermudan);
    EXPECT_EQ(back.exerciseType, TwlWarrantExerciseType::wetPut);
    EXPECT_EQ(back.warrantStyle, TwlWarrantStyle::wsCovered);
    // The price comes back as the rounded 7.1235, not the 7.123456 entered, because the file is
    // the source now.
    EXPECT_DOUBLE_EQ(back.exercisePrice, 7.1235);
    EXPECT_EQ(back.underlyingSecurityName, "浦发银行");
    // Saving again replaces the warrants, it does not add to them.
    again.SaveUserWarrant();
    TwlWarrantList third;
    third.LoadWarrants({}, user);
    // With no system path the list holds the user file alone. One item shows that the second save
    // neither doubled the warrant nor wrote the system ones into it.
    EXPECT_EQ(third.Items().size(), 1u);

    const TWarrantTree tree = WarrantTreeOf(again);
    ASSERT_EQ(tree.Listed.size(), 2u);
    ASSERT_EQ(tree.User.size(), 1u);
    EXPECT_EQ(tree.Listed[0].WarrantZelmCode, "580001.SH");
    EXPECT_EQ(tree.User[0].WarrantZelmCode, "600000.SH");  // a user warrant by its stock
    // IndexOfList points into Items(), not into the tree's own branch: the first user node has
    // index 2.
    EXPECT_EQ(tree.User[0].IndexOfList, 2);
}

// The user file may hold words where the current save writes numbers, such as 美式 for the exercise
// class. Both forms have to be read, or older files would lose their settings. An unreadable price
// becomes 0 and the warrant is kept.
TEST(URCWarrantList, OlderEditorsWordsRead) {
    testkit::TempDir dir;
    const auto user =
        dir.write("Warrant/UserWarrantInfo.xml",
                  platform::text::utf8ToCp936("<?xml version=\"1.0\" encoding=\"GB2312\"?><warrants>"
                                              "<warrant warrantZelmCode=\"1\" 行权类型=\"美式\" 行权方式=\"认沽权证\" "
                                              "权证类型=\"备兑权证\" 行权价=\"abc\"/>"
                                              "<warrant warrantZelmCode=\"2\" 行权类型=\"欧式\" 行权方式=\"认购权证\" "
                                              "权证类型=\"股本权证\"/></warrants>"));
    TwlWarrantList list;
    list.LoadWarrants({}, user);
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[0].exerciseClass, TwlWarrantExerciseClass::wecAmerican);
    EXPECT_EQ(list.Items()[0].exerciseType, TwlWarrantExerciseType::wetPut);
    EXPECT_EQ(list.Items()[0].warrantStyle, TwlWarrantStyle::wsCovered);
    EXPECT_DOUBLE_EQ(list.Items()[0].exercisePrice, 0);
    EXPECT_EQ(list.Items()[1].exerciseClass, TwlWarrantExerciseClass::wecEuropean);
    EXPECT_EQ(list.Items()[1].exerciseType, TwlWarrantExerciseType::wetCall);
    EXPECT_EQ(list.Items()[1].warrantStyle, TwlWarrantStyle::wsCapital);
}

TEST(URCWarrantList, ADownloadedFileLandsInAFolderMadeForIt) {
    testkit::TempDir dir;
    SaveWarrantFile(dir / "data", kSystemWarrantFile, "<root/>");
    EXPECT_EQ(dir.read("data/WarrantCalculator/SystemWarrantInfo.xml"), "<root/>");
    SaveWarrantFile(dir / "data", kSystemWarrantFile, "");  // an empty answer leaves the file
    EXPECT_EQ(dir.read("data/WarrantCalculator/SystemWarrantInfo.xml"), "<root/>");
    // A name that steps out of the warrant folder is refused with an exception. From
    // data/WarrantCalculator this one would lead to data/escape.xml, which is why that path is
    // checked next.
    EXPECT_ANY_THROW(SaveWarrantFile(dir / "data", "../escape.xml", "x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data/escape.xml"));
}

}  // namespace
}  // namespace reportcentre::calc::tests
