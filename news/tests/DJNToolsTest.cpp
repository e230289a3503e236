// The RSS reader's plain parts: dates, items of both feed forms, the merge
// into a stored feed and where feeds are kept.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/format/ZrFormat.h"
#include "news/uZrDJNTools.h"

namespace news {
namespace {

// 2024-03-15 10:00 in the servers' time.
const TDateTime kNow = core::format::EncodeDate(2024, 3, 15) + 10.0 / 24;

// The servers' time is eight hours ahead of GMT, so 04:00 GMT becomes 12:00. CST is read as six
// hours behind GMT: 04:00 is 10:00 GMT and so 18:00. A date marked +0800 keeps its clock time.
TEST(DJNTools, FeedDatesInTheServersTime) {
    const struct {
        const char* in;
        const char* want;
    } rss[] = {{"Tue, 10 Jun 2003 04:00:00 GMT", "2003-06-10 12:00:00"},
               {"Tue, 10 Jun 2003 04:00:00 CST", "2003-06-10 18:00:00"},
               {"Tue, 10 Jun 2003 04:00:00 EST", "2003-06-10 04:00:00"},
               {"Tue, 10 Jun 2003 04:00:00 +0800", "2003-06-10 04:00:00"},
               {"Tue, 31 Dec 2003 20:30:00 gmt", "2004-01-01 04:30:00"},
               {"10 Jun 2003 04:00:00 GMT", "10 Jun 2003 04:00:00 GMT"},            // no comma
               {"Tue, 40 Jun 2003 04:00:00 GMT", "Tue, 40 Jun 2003 04:00:00 GMT"},  // no such day
               {"Tue, 10 Foo 2003 04:00:00 GMT", "Tue, 10 Foo 2003 04:00:00 GMT"},
               {"Tue,", "Tue,"}};
    // The lower-case gmt row crosses into a new year: 20:30 plus eight hours is 04:30 on 1
    // January. A date that cannot be read comes back exactly as it was given.
    for (const auto& c : rss)
        EXPECT_EQ(RssDateToText(c.in), c.want) << c.in;
    EXPECT_EQ(IsoDateToText("2003-06-10T04:00:00+0000", kNow), "2003-06-10 12:00:00");
    // 2024-03-15 04:00 UTC is 12:00 here, after the present: an hour less.
    EXPECT_EQ(IsoDateToText("2024-03-15T04:00:00+0000", kNow), "2024-03-15 11:00:00");
    // Only a date ending in +0000 is converted. One with another offset, one with an impossible
    // month, or the offset by itself is returned unchanged.
    EXPECT_EQ(IsoDateToText("2003-06-10T04:00:00+0800", kNow), "2003-06-10T04:00:00+0800");
    EXPECT_EQ(IsoDateToText("2003-13-10T04:00:00+0000", kNow), "2003-13-10T04:00:00+0000");
    EXPECT_EQ(IsoDateToText("+0000", kNow), "+0000");
}

pugi::xml_document Load(const std::string& AText) {
    pugi::xml_document d;
    EXPECT_TRUE(d.load_string(AText.c_str()));
    return d;
}

// The items share one date and one description and differ in title and link. The channel's own
// title is a child node as well, which matters where the nodes are counted.
std::string Rss(const std::vector<std::string>& ATitles) {
    std::string out = "<rss version=\"2.0\"><channel><title>c</title>";
    for (const std::string& t : ATitles)
        out += "<item><title>" + t + "</title><link>http://x/" + t +
               "</link><pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate><Description>d</Description></item>";
    return out + "</channel></rss>";
}

TEST(DJNTools, ItemsOfBothFormsAndOtherVersionsRefused) {
    std::vector<TZrDJNNewsItem> items = ParseFeedItems(Load(Rss({"A", "B"})), kNow);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].FTitle, "A");
    EXPECT_EQ(items[0].FLink, "http://x/A");
    EXPECT_EQ(items[0].FPubDate, "2003-06-10 12:00:00");
    EXPECT_EQ(items[0].FDescription, "d");  // names compared lower-cased

    // In the RDF form the items stand beside the channel, not inside it, and the date is the ISO
    // one in dc:date.
    items = ParseFeedItems(Load("<rdf:RDF xmlns:rdf=\"r\" xmlns:dc=\"d\"><channel/><item><title>R</title>"
                                "<dc:date>2003-06-10T04:00:00+0000</dc:date></item></rdf:RDF>"),
                           kNow);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].FPubDate, "2003-06-10 12:00:00");

    // The flag tells a feed of an unsupported version from one that merely has no items, since the
    // list is empty for both.
    bool refused = false;
    EXPECT_TRUE(ParseFeedItems(Load("<rss version=\"0.91\"><channel><item><title>x</title></item></channel></rss>"),
                               kNow, &refused)
                    .empty());
    EXPECT_TRUE(refused);
}

std::vector<std::string> DJNToolsTitles(const pugi::xml_document& ADoc) {
    std::vector<std::string> out;
    for (const TZrDJNNewsItem& i : ParseFeedItems(ADoc, kNow))
        out.push_back(i.FTitle);
    return out;
}

TEST(DJNTools, NewItemsLandOnTopInFeedOrder) {
    // The merges change this document in place, so each one starts from the result of the one
    // before.
    pugi::xml_document stored = Load(Rss({"X", "Y"}));
    // A download whose first item is stored changes nothing, even with new ones behind it.
    EXPECT_EQ(MergeFeedItems(stored, ParseFeedItems(Load(Rss({"X", "N"})), kNow), kNow), 0);
    EXPECT_EQ(DJNToolsTitles(stored), (std::vector<std::string>{"X", "Y"}));
    // X ends the run of new items: the three before it go on top in their own order, and X itself
    // is not doubled.
    EXPECT_EQ(MergeFeedItems(stored, ParseFeedItems(Load(Rss({"A", "B", "C", "X"})), kNow), kNow), 3);
    EXPECT_EQ(DJNToolsTitles(stored), (std::vector<std::string>{"A", "B", "C", "X", "Y"}));
    // An empty download is accepted and adds nothing.
    EXPECT_EQ(MergeFeedItems(stored, {}, kNow), 0);
}

TEST(DJNTools, AStoredFeedKeepsAtMost510Nodes) {
    std::vector<std::string> titles;
    for (int i = 0; i < 510; ++i)
        titles.push_back("t" + std::to_string(i));
    pugi::xml_document stored = Load(Rss(titles));  // title + 510 items = 511 nodes
    EXPECT_EQ(MergeFeedItems(stored, ParseFeedItems(Load(Rss({"new"})), kNow), kNow), 1);
    const pugi::xml_node channel = stored.child("rss").child("channel");
    // The new item makes 512 nodes and one is taken away, which leaves 511.
    EXPECT_EQ(std::distance(channel.begin(), channel.end()), 511);
    const std::vector<std::string> now = DJNToolsTitles(stored);
    EXPECT_EQ(now.front(), "new");
    // Title, new, t0 ... : the node at 510 was t508.
    EXPECT_EQ(std::count(now.begin(), now.end(), "t508"), 0);
    // Counted from 0, the title is node 0, "new" is 1 and t0 is 2, so t508 is node 510. That one
    // node is removed, and t509 behind it stays last.
    EXPECT_EQ(now.back(), "t509");
}

TEST(DJNTools, FeedsAreKeptUnderTheUsersFolder) {
    // The paths are only put together and compared, so this folder need not exist.
    const std::filesystem::path djn = "/u/DJN";
    EXPECT_EQ(StoredFeedPath(djn, {"c", "", "news.xml", "", "", "c"}), djn / "news.xml");
    // The same file name with the property "w" goes to a subfolder, so the two kinds of channel
    // cannot overwrite each other's feed.
    EXPECT_EQ(StoredFeedPath(djn, {"c", "", "news.xml", "w", "", "c"}), djn / "RemNews" / "news.xml");
    EXPECT_EQ(DownloadCopyPath(djn, {"c", "", "news.xml", "", "", "c"}), djn / "download" / "news.xml");
    // A menu's name never leaves the folder.
    EXPECT_EQ(StoredFeedPath(djn, {"c", "", "../../x.xml", "", "", "c"}), djn / "....x.xml");
    // Separators and the other characters barred from Windows file names are dropped, not
    // replaced. Dots are kept: by the same rule ../../x.xml loses its two slashes and becomes the
    // single name ....x.xml.
    EXPECT_EQ(StripFileNameChars("a\\b/c:d?e\"f<g>h|i*j"), "abcdefghij");
}

}  // namespace
}  // namespace news
