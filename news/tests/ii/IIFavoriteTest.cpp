// The favourites store and the user topics on real files in a temporary
// user folder.
#include <gtest/gtest.h>

#include <system_error>

#include "core/format/ZrFormat.h"
#include "news/ii/uZrIIFavorite.h"
#include "news/ii/uZrIITopic.h"
#include "news/ii/uZrIIUserConfig.h"
#include "platform/file/tests/FileSizeLimit.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace news::ii {
namespace {

// The date carries seconds, so a round trip through the file's text can be compared exactly.
// Callers that pass empty strings want just this date.
TZrIINewsInfo IIFavItem(const std::string& id, const std::string& title) {
    TZrIINewsInfo n;
    n.FID = id;
    n.FTitle = title;
    n.FNewsDate = core::format::EncodeDate(2024, 5, 6) + core::format::EncodeTime(9, 30, 15, 0);
    n.FAttechmentCount = 2;
    n.FSelectness = true;
    return n;
}

// The header says gb2312 whatever the bytes are. Text with Chinese characters therefore goes
// through utf8ToCp936 before it is written to disk; the plain ASCII cases can be read as they are.
std::string IIFavFile(const std::string& folders) {
    return "<?xml version=\"1.0\" encoding=\"gb2312\"?><Favorites>" + folders + "</Favorites>";
}

TEST(IIFavorite, TheSameItemTwiceAsksAndAnOverwriteTakesTheNewTitle) {
    TZrIIFavorite folder;
    const TZrIINewsInfo item = IIFavItem("N1", "old");
    // The last argument chooses what a duplicate does: true refuses it and returns false, false
    // overwrites. The item is const and keeps the title "old", so the new title lives in the
    // folder's own entry.
    EXPECT_TRUE(folder.AddNews(&item, "first", true));
    EXPECT_FALSE(folder.AddNews(&item, "second", true));  // the dialog then asks
    EXPECT_EQ(folder.NewsList.front()->FTitle, "first");
    EXPECT_TRUE(folder.AddNews(&item, "second", false));
    // Overwriting replaces the entry in place of adding a second one.
    ASSERT_EQ(folder.NewsCount(), 1);
    EXPECT_EQ(folder.NewsList.front()->FTitle, "second");
    EXPECT_FALSE(folder.AddNews(nullptr, "x", false));
    // The caller's item still has the title "old" while the stored one says "second", so removal
    // does not depend on equal titles.
    folder.RemoveNews(item);
    EXPECT_EQ(folder.NewsCount(), 0);
}

TEST(IIFavorite, FolderNamesAndLookUps) {
    testkit::TempDir dir;
    TZrIIFavoriteMgr mgr(dir.path());
    ASSERT_EQ(mgr.FavoriteList.size(), 1u);  // no file: one empty folder
    EXPECT_EQ(mgr.FavoriteList[0]->Name, "我的收藏");
    // The default folder looks like any other, so Loaded() is what tells a first start from a file
    // that was read.
    EXPECT_FALSE(mgr.Loaded());
    mgr.CreateFavorite("Reports");
    EXPECT_FALSE(mgr.IsNameValidity("Reports"));
    EXPECT_TRUE(mgr.IsNameValidity("reports"));  // letter case counts
    // An empty name falls back to the default folder name.
    EXPECT_EQ(mgr.CreateFavorite("")->Name, "我的收藏");
    EXPECT_EQ(mgr.FindFavorite(1)->Name, "Reports");
    EXPECT_EQ(mgr.FindFavorite(7), mgr.FavoriteList.front().get());  // outside the list: the first
    EXPECT_EQ(mgr.FindFavorite(-1), mgr.FavoriteList.front().get());
    // A failed look-up is not visible in the result, because it gives the first folder and not
    // null. Code that must know whether a name is taken has to ask IsNameValidity.
    EXPECT_EQ(mgr.FindFavorite("nothing"), mgr.FavoriteList.front().get());
    mgr.SelectFavorite(mgr.FindFavorite(1));
    EXPECT_TRUE(mgr.FindFavorite(1)->LastSelected);
    EXPECT_FALSE(mgr.FindFavorite(0)->LastSelected);
}

TEST(IIFavorite, DatesOfNineteenToTwentyOneCharactersKeep) {
    // The length decides whether a date is read: the bare form has 19 characters, a trailing blank
    // makes 20 and ".0" makes 21. The day alone (10) and the form with milliseconds (23) fall
    // outside.
    const struct {
        const char* date;
        bool kept;
    } cases[] = {
        {"2024-05-06 09:30:15", true}, {"2024-05-06 09:30:15 ", true},     {"2024-05-06 09:30:15.0", true},
        {"2024-05-06", false},         {"2024-05-06 09:30:15.000", false}, {"", false},
    };
    for (const auto& c : cases) {
        const auto folders = ReadIIFavorites(
            IIFavFile(std::string("<Favorite name=\"f\"><News FID=\"1\" FNewsDate=\"") + c.date + "\"/></Favorite>"));
        ASSERT_EQ(folders.size(), 1u) << c.date;
        // A date of the wrong length costs the date only: the item stays and has IINoDate. A date
        // of the right length with month 13, tested below, costs the whole item.
        ASSERT_EQ(folders[0]->NewsCount(), 1) << c.date;
        EXPECT_EQ(folders[0]->NewsList[0]->FNewsDate != IINoDate, c.kept) << c.date;
    }
    // An impossible date spoils its item only.
    const auto folders = ReadIIFavorites(IIFavFile(
        "<Favorite name=\"f\"><News FID=\"1\" FNewsDate=\"2024-13-06 09:30:15\"/><News FID=\"2\"/></Favorite>"));
    ASSERT_EQ(folders[0]->NewsCount(), 1);
    EXPECT_EQ(folders[0]->NewsList[0]->FID, "2");
}

TEST(IIFavorite, TheOlderFileIsReadAndTheNewPlaceWrittenAsGb2312) {
    testkit::TempDir dir;
    // The older place is the user folder itself, the new one its II subfolder. The elements are
    // called x and n here, so folders and items are recognised by their depth and attributes, not
    // by element names.
    dir.write("Favorite.xml", platform::text::utf8ToCp936(
                                  IIFavFile("<x name=\"旧收藏\"><n FID=\"7\" FTitle=\"标题\" FAttechmentCount=\"3\" "
                                            "FSelectness=\"1\"/></x>")));
    {
        TZrIIFavoriteMgr mgr(dir.path());
        EXPECT_TRUE(mgr.Loaded());
        ASSERT_EQ(mgr.FavoriteList.size(), 1u);
        EXPECT_EQ(mgr.FavoriteList[0]->Name, "旧收藏");
        ASSERT_EQ(mgr.FavoriteList[0]->NewsCount(), 1);
        EXPECT_EQ(mgr.FavoriteList[0]->NewsList[0]->FTitle, "标题");
        EXPECT_EQ(mgr.FavoriteList[0]->NewsList[0]->FAttechmentCount, 3);
        EXPECT_TRUE(mgr.FavoriteList[0]->NewsList[0]->FSelectness);
        mgr.SaveFavorite();  // unchanged: nothing written
        // Reading the older file does not copy it to the new place by itself; that takes a change.
        EXPECT_FALSE(std::filesystem::exists(dir / "II/Favorite.xml"));
        // Emptying keeps the folder.
        mgr.FavoriteList[0]->ClearNodeList();
        const TZrIINewsInfo item = IIFavItem("N2", "新闻");
        // SaveFavorite is not called after these changes. The file is examined once the block has
        // ended and mgr is gone, and by then they must be on disk.
        mgr.CreateFavorite("新夹")->AddNews(&item, "新闻", true);
    }
    const std::string written = dir.read("II/Favorite.xml");
    EXPECT_NE(written.find("encoding=\"gb2312\""), std::string::npos);
    EXPECT_NE(written.find(platform::text::utf8ToCp936("新夹")), std::string::npos);
    // The date is written with a trailing blank, 20 characters in all, which is why the reader has
    // to accept more than the bare 19.
    EXPECT_NE(written.find("FNewsDate=\"2024-05-06 09:30:15 \""), std::string::npos);
    // The attributes in the file's order.
    EXPECT_LT(written.find("FID="), written.find("FZelmCode="));
    EXPECT_LT(written.find("FAuthor="), written.find("FDisplayType="));
    TZrIIFavoriteMgr again(dir.path());
    // The older file held one folder, so finding two shows that the file in II is the one read.
    // The emptied folder comes back too, with no items.
    ASSERT_EQ(again.FavoriteList.size(), 2u);
    EXPECT_EQ(again.FavoriteList[0]->NewsCount(), 0);
    EXPECT_EQ(again.FavoriteList[1]->NewsList[0]->FNewsDate, IIFavItem("", "").FNewsDate);
}

TEST(IIFavorite, AnUnreadableFileGivesOneEmptyFolderAndIsKeptAside) {
    testkit::TempDir dir;
    // The text breaks off inside an attribute, so it is not well-formed XML.
    dir.write("II/Favorite.xml", "<Favorites><Favorite name=");
    TZrIIFavoriteMgr mgr(dir.path());
    ASSERT_EQ(mgr.FavoriteList.size(), 1u);
    EXPECT_EQ(mgr.FavoriteList[0]->Name, "我的收藏");
    // The bytes are kept unchanged under a second name, so a later save of the default folder
    // cannot destroy the only copy of the user's data.
    EXPECT_EQ(dir.read("II/Favorite.xml.unreadable"), "<Favorites><Favorite name=");
}

TEST(IIFavorite, AFailedSaveLeavesTheOldFileWhole) {
    testkit::TempDir dir;
    TZrIIFavoriteMgr mgr(dir.path());
    // A borrowed pointer: the manager's list owns the folder.
    TZrIIFavorite* folder = mgr.FavoriteList[0].get();
    const TZrIINewsInfo item = IIFavItem("N1", "t");
    folder->AddNews(&item, "t", true);
    mgr.SaveFavorite();
    const std::string old = dir.read("II/Favorite.xml");
    ASSERT_FALSE(old.empty());
    // 200 titles of 100 characters add at least 20,000 bytes, far beyond the 100 spare bytes
    // allowed below, so the save is bound to hit the limit.
    for (int i = 0; i < 200; ++i) {
        const TZrIINewsInfo more = IIFavItem("M" + std::to_string(i), std::string(100, 'x'));
        folder->AddNews(&more, more.FTitle, true);
    }
    {
        platform::file::test::FileSizeLimit limit(old.size() + 100);
        EXPECT_THROW(mgr.SaveFavorite(), std::system_error);
    }
    // The old content must survive byte for byte, so a save may not truncate or write over the
    // existing file before the new text is complete.
    EXPECT_EQ(dir.read("II/Favorite.xml"), old);
    // An unchanged manager writes nothing, so clearing the mark keeps the 200 items from being
    // saved after the limit is gone.
    mgr.SetIsChanged(false);
}

// --- user topics -----------------------------------------------------------

std::unique_ptr<TZrIITopicManager> IIUserTree() {
    auto tree = std::make_unique<TZrIITopicManager>();
    // The versions matter to the tests: the root is at 3, "a" at 1 and "b" at 3. The
    // configurations borrow this tree by raw pointer, so each test declares it before them and it
    // is destroyed last.
    tree->LoadFromText(R"(<t><news id="R" name="root" type="news" ver="3">
        <g id="G" name="g"><a id="A" name="a" v2003="x" ver="1"/><b id="B" name="b" v2003="y" ver="3"/></g>
      </news></t>)");
    return tree;
}

TEST(IIUserConfig, ReadingSkipsBadTopicsUpperCasesNamesAndJoinsEqualIds) {
    testkit::TempDir dir;
    const auto tree = IIUserTree();
    TZrIIUserConfig config(dir.path(), tree.get());
    // The list is at version 3 like the root, so no sub-topics are merged in and only the reading
    // is tested. Equal ids join their values to "p,q"; the ids 0, "x" and 65536, one more than 16
    // bits can hold, are skipped.
    config.LoadFromText(R"(<config><userTopics>
        <userTopicList subjectName="NEWS" defaultName="A" ver="3">
          <userTopic name="mine" topicType="cos"><Topic id="2003" value="p"/><Topic id="2003" value="q"/>
            <Topic id="0" value="z"/><Topic id="x" value="z"/><Topic id="65536" value="z"/></userTopic>
          <userTopic name="bad" topicType="OTHER"><Topic id="2003" value="p"/></userTopic>
          <userTopic name="empty" topicType="SYS"><Topic id="0" value="p"/></userTopic>
        </userTopicList>
        <userTopicList subjectName="none"><userTopic name="e" topicType="SYS"/></userTopicList>
      </userTopics></config>)");
    // The list for "none" disappears as well, as its one topic has no indicators.
    ASSERT_EQ(config.UserTopicMgr.List.size(), 1u);
    // The file says NEWS and the look-up says news, so subject names match without regard to
    // letter case.
    TZrIIUserTopicList* list = config.UserTopicMgr.FindUserTopicList("news");
    ASSERT_TRUE(list);
    // "bad" goes because its type is unknown, and "empty" because its single id is 0 and leaves it
    // without an indicator.
    ASSERT_EQ(list->Items.size(), 1u);
    EXPECT_EQ(list->Items[0]->Name, "MINE");
    // The type was written as "cos" in the file, so its letter case does not count either.
    EXPECT_EQ(list->Items[0]->TopicType, ttCustom);
    ASSERT_EQ(list->Items[0]->IndicatorList.size(), 1u);
    EXPECT_EQ(list->Items[0]->IndicatorList[0].FValue, "p,q");
}

TEST(IIUserConfig, AnOlderListGainsTheNewerSubTopicsAtItsEnd) {
    testkit::TempDir dir;
    const auto tree = IIUserTree();
    TZrIIUserConfig config(dir.path(), tree.get());
    config.LoadFromText(R"(<config><userTopics><userTopicList subjectName="news" ver="2">
        <userTopic name="m" topicType="COS"><Topic id="2003" value="p"/></userTopic>
      </userTopicList></userTopics></config>)");
    TZrIIUserTopicList* list = config.UserTopicMgr.FindUserTopicList("news");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Items.size(), 2u);
    EXPECT_EQ(list->Items[1]->Name, "b");  // version 3 > 2; "a" (1) is not newer
    // The list takes over the root's version. A list already at 3 gains nothing, as the test
    // before this one shows, so "b" is not added twice.
    EXPECT_EQ(list->Version, 3);
}

TEST(IIUserConfig, SavedAsGb2312AtTheNewPlaceAndReadBack) {
    testkit::TempDir dir;
    const auto tree = IIUserTree();
    dir.write("FinanceUserConfig.xml",
              platform::text::utf8ToCp936(R"(<?xml version="1.0" encoding="gb2312"?><config><userTopics>
        <userTopicList subjectName="news" defaultName="自选" ver="3">
          <userTopic name="自选" topicType="COS"><Topic id="2007" value="银行"/></userTopic>
        </userTopicList></userTopics></config>)"));
    {
        TZrIIUserConfig config(dir.path(), tree.get());
        EXPECT_TRUE(config.Loaded());
        // The list read from the file is returned, not a new one; its DefaultName proves it.
        TZrIIUserTopicList* list = config.UserTopicMgr.CreateListByRootTopic(tree->FindTopicByType("news"));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->DefaultName, "自选");
        // A caption is valid only while no topic of the list bears it.
        EXPECT_FALSE(list->CheckCaptionValidate("自选"));
        EXPECT_TRUE(list->CheckCaptionValidate("其他"));
    }
    // The text was read from the older place and SaveConfig was not called, yet the file is in II
    // once config has gone.
    const std::string written = dir.read("II/FinanceUserConfig.xml");
    EXPECT_NE(written.find("encoding=\"gb2312\""), std::string::npos);
    EXPECT_NE(written.find(platform::text::utf8ToCp936("银行")), std::string::npos);
    TZrIIUserConfig again(dir.path(), tree.get());
    ASSERT_TRUE(again.UserTopicMgr.FindUserTopicList("NEWS"));
    EXPECT_EQ(again.UserTopicMgr.FindUserTopicList("NEWS")->Items[0]->IndicatorList[0].FValue, "银行");
    // A new list of a root: one system topic per sub-topic, version 0.
    TZrIIUserTopicManager fresh;
    TZrIIUserTopicList* made = fresh.CreateListByRootTopic(tree->FindTopicByType("news"));
    ASSERT_TRUE(made);
    // The sub-topics are those of the group G below the root, "a" and "b", not the group itself.
    ASSERT_EQ(made->Items.size(), 2u);
    EXPECT_EQ(made->Items[0]->IndicatorList[0].FValue, "x");
    EXPECT_EQ(made->Version, 0);
    EXPECT_EQ(fresh.CreateListByRootTopic(nullptr), nullptr);
}

TEST(IIUserConfig, AnUnreadableFileIsKeptAsideAndAFailedSaveLeavesTheOldFile) {
    testkit::TempDir dir;
    dir.write("II/FinanceUserConfig.xml", "<config><userTopics>");
    {
        TZrIIUserConfig config(dir.path(), nullptr);
        EXPECT_TRUE(config.UserTopicMgr.List.empty());
    }
    EXPECT_EQ(dir.read("II/FinanceUserConfig.xml.unreadable"), "<config><userTopics>");
    TZrIIUserConfig config(dir.path(), nullptr);
    // A configuration without lists still writes a document, which gives the failing save below
    // something to preserve.
    config.SaveConfig();
    const std::string old = dir.read("II/FinanceUserConfig.xml");
    ASSERT_FALSE(old.empty());
    TZrIIUserTopicList* list = config.UserTopicMgr.CreateUserTopicList("news");
    // Names and values of 60 characters make at least 24,000 bytes for 200 topics, again well over
    // the limit of the old size plus 100.
    for (int i = 0; i < 200; ++i) {
        auto t = std::make_unique<TZrIIUserTopic>();
        t->Name = std::string(60, 'n') + std::to_string(i);
        t->AddIndicator(2003, std::string(60, 'v'));
        list->Items.push_back(std::move(t));
    }
    {
        platform::file::test::FileSizeLimit limit(old.size() + 100);
        EXPECT_THROW(config.SaveConfig(), std::system_error);
    }
    EXPECT_EQ(dir.read("II/FinanceUserConfig.xml"), old);
    // Emptied before config is destroyed, so the 200 topics are not written now that the limit is
    // lifted.
    list->Items.clear();
}

}  // namespace
}  // namespace news::ii
