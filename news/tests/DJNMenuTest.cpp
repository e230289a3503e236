// The RSS reader's menus and its dialogs' checks.
#include <gtest/gtest.h>

#include <fstream>

#include "news/uZrDJNMenu.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace news {
namespace {

// A text that does not parse fails the test, but the caller still goes on with the document as it
// stands.
pugi::xml_document DJNMenuLoad(const char* AText) {
    pugi::xml_document d;
    EXPECT_TRUE(d.load_string(AText));
    return d;
}

TEST(DJNMenu, TheTreeSkipsElementsWithoutAName) {
    const pugi::xml_document d = DJNMenuLoad(
        "<menu name=\"推荐频道\"><submenu name=\"G\" type=\"g\"><submenu1 name=\"S\"><item name=\"C\" "
        "url=\"http://NEWSSERVER/rss/c.xml\" dir=\"c.xml\" property=\"w\" type=\"c\"/></submenu1></submenu>"
        "<junk><item name=\"hidden\"/></junk></menu>");
    const std::vector<TZrDJNMenuNode> nodes = ReadDJNMenu(d.document_element());
    // The junk element has no name, so its named child is dropped along with it and not moved up a
    // level.
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].Info.FCaption, "G");
    ASSERT_EQ(nodes[0].Children.size(), 1u);
    const TZrDJNInfo& c = nodes[0].Children[0].Children.at(0).Info;
    EXPECT_EQ(c.FUrl, "http://NEWSSERVER/rss/c.xml");
    EXPECT_EQ(c.FProperty, "w");
    EXPECT_EQ(GroupElementName(1), "submenu");
    // The first level has no number and deeper ones carry the level less one, so level 3 is
    // submenu2.
    EXPECT_EQ(GroupElementName(3), "submenu2");
}

TEST(DJNMenu, TheUserMenuIsMadeWhenMissingAndABrokenOneIsLeftAlone) {
    testkit::TempDir dir("djn");
    const std::optional<pugi::xml_document> made = LoadUserMenu(dir / "DJN/usermenu.xml");
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->document_element().attribute("name").value(), "自定义频道");
    // 900000 milliseconds are 15 minutes, the value a new menu starts with.
    EXPECT_EQ(RefreshInterval(made->document_element()), 900000);
    std::ifstream in(dir / "DJN/usermenu.xml", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The file is written in code page 936 while pugixml hands out UTF-8, so the name is converted
    // before its bytes are looked for.
    EXPECT_NE(bytes.find(platform::text::utf8ToCp936("自定义频道")), std::string::npos);

    const std::filesystem::path broken = dir.write("DJN2/usermenu.xml", "<menu name=");
    EXPECT_FALSE(LoadUserMenu(broken));
    std::ifstream again(broken);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "<menu name=");
    // An interval that is not a number falls back to the same default.
    EXPECT_EQ(RefreshInterval(DJNMenuLoad("<menu rinterval=\"x\"/>").document_element()), 900000);
}

TEST(DJNMenu, NewChannelsGetFileNamesOfTheirOwn) {
    testkit::TempDir dir("djn");
    EXPECT_EQ(NewChannelFileName("http://e.org/a/feed.rss", dir.path()), "feed.xml");
    dir.write("feed.xml", "x");
    // The name feed.xml is taken by now, so an F is put in front.
    EXPECT_EQ(NewChannelFileName("http://e.org/b/feed.rss", dir.path()), "Ffeed.xml");
    // The slash at the end is ignored, and an extension that is already XML keeps its case.
    EXPECT_EQ(NewChannelFileName("http://e.org/News.XML/", dir.path()), "News.XML");
    // The characters ? and : cannot stay in a file name: rss?x=1:2 becomes rssx=12 and then gets
    // the extension.
    EXPECT_EQ(NewChannelFileName("http://e.org/rss?x=1:2", dir.path()), "rssx=12.xml");
    EXPECT_EQ(ChannelTitle({"G", "S", "C"}), "G-S-C");
    EXPECT_EQ(ChannelTitle({"C"}), "C");
}

TEST(DJNMenu, IntervalsByText) {
    // 5000 matches none of the choices, so the index falls back to 15 minutes.
    EXPECT_EQ(IntervalTexts()[IntervalIndex(5000)], "15分钟");
    EXPECT_EQ(IntervalOfText(IntervalTexts()[IntervalIndex(5000)]), 900000);
    EXPECT_EQ(IntervalTexts()[IntervalIndex(86400000)], "1天");
    // A text outside the list gives 0, not the default.
    EXPECT_EQ(IntervalOfText("3小时"), 0);
}

TEST(DJNMenu, OnlyFeedsWithItemsCanBeSubscribed) {
    // The result is the channel's title. It takes a version 2.0 feed with at least one item, or
    // the RDF form, where the item stands beside the channel. An item under another root is not
    // enough.
    EXPECT_EQ(CheckFeed(DJNMenuLoad("<rss version=\"2.0\"><channel><title>市场</title><item/></channel></rss>")),
              "市场");
    EXPECT_FALSE(CheckFeed(DJNMenuLoad("<rss version=\"2.0\"><channel><title>空</title></channel></rss>")));
    EXPECT_FALSE(CheckFeed(DJNMenuLoad("<rss version=\"0.91\"><channel><title>t</title><item/></channel></rss>")));
    EXPECT_EQ(CheckFeed(DJNMenuLoad("<rdf:RDF xmlns:rdf=\"r\"><channel><title>R</title></channel><item/></rdf:RDF>")),
              "R");
    EXPECT_FALSE(CheckFeed(DJNMenuLoad("<html><item/></html>")));
}

}  // namespace
}  // namespace news
