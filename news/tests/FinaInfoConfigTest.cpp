/*
 * Exercises the reading and writing of the information centre's settings against real files in a
 * temporary tree. The fixture writes a small field catalogue and loads it into a view, and the
 * tests then save columns, subscriptions and favourites to the user's folder and read them back.
 * Columns and subscriptions share one document, divided by a type number, so several tests check
 * that saving one part leaves the rest usable. Where the user has saved no columns for a type, the
 * catalogue's own apply.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "news/tests/NewsKit.h"
#include "news/uZrFinaFilePaths.h"
#include "news/uZrFinaInfoConfig.h"
#include "news/uZrFinaView.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace news {
namespace {

// The sample holds its own edge cases: an element name in capitals that still counts, a foreign
// element that does not, a third field with nearly everything left to the defaults, and a column
// list naming field 7, which does not exist.
constexpr const char* kFields = R"(<?xml version="1.0" encoding="utf-8"?>
<config>
  <fields>
    <field id="1" name="FCaption" displayname="标题" width="300" fontstyles="Bold" color="red"/>
    <FIELD id="2" name="FDateTime" displayname="日期" datatype="datetime" align="right" custom="true"/>
    <field id="3" name="FSource" displayname="来源"/>
    <other id="9"/>
  </fields>
  <subjects>
    <usersubject type="news" name="default" fields="2,1"/>
    <usersubject type="report" name="default" fields="1,3,7"/>
  </subjects>
</config>)";

// The order in SetUp matters: the base class prepares the folders, then the catalogue is written,
// and only then can the view be loaded from it.
struct FinaInfoConfigTest : test::NewsFixture {
    TZrFinaView view;
    void SetUp() override {
        NewsFixture::SetUp();
        Etc("financefields.config", kFields);
        TZrFinaInfoConfigReader::LoadView(view);
    }
    // Loads the columns of one type and reduces them to ids, so that choice and order can be
    // compared at once. The loaded pointers belong to the view.
    std::vector<std::int32_t> Ids(std::uint8_t AType) {
        std::vector<PZrFinaInfoField> list;
        TZrFinaInfoConfigReader::LoadUserView(view, list, AType, UserFolder());
        std::vector<std::int32_t> ids;
        for (PZrFinaInfoField f : list)
            ids.push_back(f->FID);
        return ids;
    }
    // The document is stored in code page 936 and converted here, so it can be searched with the
    // UTF-8 literals of the tests. A missing file reads as empty, and reading is limited to 1 <<
    // 20 bytes, one mebibyte.
    std::string Document() {
        return platform::text::cp936ToUtf8(
            platform::file::readFile(UserFolder() / "financeinfo/document.config", 1 << 20).value_or(""));
    }
};

TEST_F(FinaInfoConfigTest, TheCatalogueGivesFieldsStylesAndDefaults) {
    ASSERT_EQ(view.FieldCount(), 3);
    EXPECT_EQ(view.Field(0)->FDisplayName, "标题");
    EXPECT_EQ(view.GetStyleByFieldID(1)->FWidth, 300);
    EXPECT_EQ(view.GetStyleByFieldID(1)->FFontStyles, ffsBold);
    // Colours keep red in the lowest byte, so red is 0x0000FF and not 0xFF0000.
    EXPECT_EQ(view.GetStyleByFieldID(1)->FColor, 0x0000FFu);
    // Field 3 states no width, font or colour, so these three checks show the defaults.
    EXPECT_EQ(view.GetStyleByFieldID(3)->FWidth, 50);
    EXPECT_EQ(view.GetStyleByFieldID(3)->FFontName, "Tahoma");
    EXPECT_EQ(view.GetStyleByFieldID(3)->FColor, 0u);
    EXPECT_EQ(view.Field(1)->FDataType, fitDateTime);
    EXPECT_TRUE(view.Field(1)->FCustom);
    EXPECT_EQ(view.GetStyleByFieldID(2)->FAlign, fiaRight);
    // Without document.config every type shows the catalogue's columns.
    EXPECT_EQ(Ids(1), (std::vector<std::int32_t>{2, 1}));
    // The catalogue lists 1, 3 and 7 for this type; the unknown 7 is skipped without an error.
    EXPECT_EQ(Ids(2), (std::vector<std::int32_t>{1, 3}));
    // A type without an entry in the catalogue gives an empty list.
    EXPECT_TRUE(Ids(5).empty());
}

TEST_F(FinaInfoConfigTest, AMissingCatalogueIsAnError) {
    // SetUp has already written the catalogue, so it is removed again before a second view is
    // loaded.
    std::filesystem::remove(dir / "inst/etc/financefields.config");
    TZrFinaView empty;
    try {
        TZrFinaInfoConfigReader::LoadView(empty);
        // This returns from the test and throws nothing, so the handler below does not swallow it.
        FAIL();
    } catch (const EConfigurationError& e) {
        EXPECT_STREQ(e.what(), "配置文件 [financefields.config] 未找到！");
    }
}

TEST_F(FinaInfoConfigTest, SavingColumnsTwiceKeepsOneSubjectPerType) {
    TZrFinaInfoConfigWriter::SaveUserView({view.FindFieldByID(3)}, 1, UserFolder());
    TZrFinaInfoConfigWriter::SaveUserView({view.FindFieldByID(1), view.FindFieldByID(3)}, 1, UserFolder());
    const std::string doc = Document();
    // First and last occurrence coincide when the word appears once, but also when it is absent.
    // The ids checked below rule out the second case, because the catalogue would give 2, 1.
    EXPECT_EQ(doc.find("usersubject"), doc.rfind("usersubject"));
    EXPECT_NE(doc.find("encoding=\"gb2312\""), std::string::npos);
    EXPECT_EQ(Ids(1), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(Ids(2), (std::vector<std::int32_t>{1, 3}));  // still the catalogue's
}

// Saves one subscription of each type under the same name and reads each type on its own. The
// second save must not disturb the first, although both go into one document.
TEST_F(FinaInfoConfigTest, SubscriptionsRoundTripByType) {
    TZrFinaInfoConditions news, reports;
    auto a = NewInfoCondition();
    a->FName = "用户订阅1";
    a->FKeyword = "a<b>&c";
    a->FSubjectIDs = "11,12";
    a->FSectorNames = "银行,保险";
    a->FStartTime = core::format::EncodeDate(2024, 3, 1);
    news.push_back(std::move(a));
    auto b = NewInfoCondition();
    b->FName = "用户订阅1";
    b->FSectorNames = "a,b";
    b->FCodes = "600000.SH,000001.SZ";
    reports.push_back(std::move(b));
    TZrFinaInfoConfigWriter::SaveUserSubscribes(news, 1, UserFolder());
    TZrFinaInfoConfigWriter::SaveUserSubscribes(reports, 2, UserFolder());
    const std::string doc = Document();
    // The comma-separated sectors are split into one element each, and the read at the end joins
    // them again to "a,b".
    EXPECT_NE(doc.find("<sectorname>a</sectorname>"), std::string::npos) << doc;
    EXPECT_NE(doc.find("<sectorname>b</sectorname>"), std::string::npos);
    // The markup characters are escaped in the file and come back as typed.
    EXPECT_NE(doc.find("a&lt;b&gt;&amp;c"), std::string::npos);

    TZrFinaInfoConditions read;
    TZrFinaInfoConfigReader::LoadUserSubscribes(read, 1, UserFolder());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->FKeyword, "a<b>&c");
    EXPECT_EQ(read[0]->FSubjectIDs, "11,12");
    EXPECT_EQ(read[0]->FSectorNames, "银行,保险");
    EXPECT_EQ(read[0]->FStartTime, core::format::EncodeDate(2024, 3, 1));
    // No end was set, and an unset time reads as 0.
    EXPECT_EQ(read[0]->FEndTime, 0);
    EXPECT_EQ(read[0]->FID, -101);
    // The list still holds the news entry at this point. A size of one afterwards shows that
    // loading replaces the contents and does not append.
    TZrFinaInfoConfigReader::LoadUserSubscribes(read, 2, UserFolder());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->FSectorNames, "a,b");
    EXPECT_EQ(read[0]->FCodes, "600000.SH,000001.SZ");
}

// A flag that is off has to be written out, because an absent free flag reads as true. The first
// half saves the flag switched off, the second reads a document without it.
TEST_F(FinaInfoConfigTest, FavouritesRoundTripAndAMissingFreeFlagReadsFree) {
    TZrRecordItems items;
    auto item = std::make_unique<TZrRecordItem>();
    item->FCaption = "浦发银行公告";
    item->FImportant = true;
    item->FDateTime = 45366.5;
    item->FSnapShot = "not stored";
    items.push_back(std::move(item));
    TZrFinaInfoConfigWriter::SaveUserFavorites(items, UserFolder());
    TZrRecordItems read;
    TZrFinaInfoConfigReader::LoadUserFavorites(read, UserFolder());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->FCaption, "浦发银行公告");
    EXPECT_TRUE(read[0]->FImportant);
    EXPECT_FALSE(read[0]->FIsFree);
    EXPECT_EQ(read[0]->FDateTime, 45366.5);
    EXPECT_EQ(read[0]->FSnapShot, "");

    // Replaces the saved favourites with a hand-written document that carries a caption and
    // neither flag.
    platform::file::writeFileAtomic(
        UserFolder() / "financeinfo/Favorite.xml",
        {R"(<?xml version="1.0"?><Root><Favorite><Document FCaption="x"/></Favorite></Root>)"});
    TZrFinaInfoConfigReader::LoadUserFavorites(read, UserFolder());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0]->FIsFree);
    EXPECT_FALSE(read[0]->FImportant);
}

// Asking for the favourites path creates the folder as a side effect, even for a user who has none
// yet. Asking for the template path creates nothing in the installation.
TEST_F(FinaInfoConfigTest, TheUsersFolderIsMadeTheTemplatesIsNot) {
    const std::filesystem::path user = dir / "user/new-user";
    EXPECT_EQ(GetFavoritesPath(user), user / "financeinfo/Favorite.xml");
    EXPECT_TRUE(std::filesystem::is_directory(user / "financeinfo"));
    EXPECT_EQ(GetNewsTemplatePath().filename(), "newstemplate.dotx");
    EXPECT_FALSE(std::filesystem::exists(dir / "inst/etc/financeinfo"));
}

TEST_F(FinaInfoConfigTest, SourcesAndDefaultColumns) {
    // The column names are matched without regard to case and returned in lower case. News and
    // NEWS therefore share a key, and the first one wins: 101 stays and 999 is dropped.
    Etc("financeinfo.xml", R"(<?xml version="1.0" encoding="utf-8"?><Root>
      <DefaultSelectColumn><News>101</News><NEWS>999</NEWS><FundNews>105</FundNews></DefaultSelectColumn>
      <NewsSource><s>新华社</s><s>证券时报</s></NewsSource></Root>)");
    TStringList sources;
    std::map<std::string, std::string> ids;
    TZrFinaInfoConfigReader::LoadSources(sources);
    TZrFinaInfoConfigReader::LoadDefaultIDs(ids);
    // The sources keep the order of the document.
    EXPECT_EQ(sources, (TStringList{"新华社", "证券时报"}));
    EXPECT_EQ(ids, (std::map<std::string, std::string>{{"news", "101"}, {"fundnews", "105"}}));
}

}  // namespace
}  // namespace news
