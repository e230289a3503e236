/*
 * Reads RSS 2.0 and RDF feeds into news items, brings their dates into one text form in server
 * time and merges new items into a stored feed. ParseFeedItems handles downloads and stored files
 * alike, and MergeFeedItems uses it to learn which titles are already there. Merged items are
 * written with converted dates, so the date functions must leave such text unchanged when it is
 * read again. The path functions give each channel a stored file and a separate download copy.
 */
#include "news/uZrDJNTools.h"

#include <array>
#include <chrono>
#include <optional>

#include "core/datetime/ServerClock.h"
#include "platform/text/Text.h"

namespace news {

namespace {

using namespace std::chrono;

constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

std::optional<int> Number(std::string_view AText) {
    // Four digits at most keep the value at 9999 or below, so the sum below cannot overflow. Signs
    // and spaces are refused as non-digits.
    if (AText.empty() || AText.size() > 4)
        return std::nullopt;
    int v = 0;
    for (char c : AText) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// A calendar date and time as seconds, when it is one.
std::optional<sys_seconds> Moment(int y, int mo, int d, int h, int mi, int s) {
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() rejects dates such as 30 February. Only upper limits are tested for the time, because
    // Number never gives a negative value.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return sys_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

// "hh:nn:ss" or "hh:nn".
bool ReadTime(std::string_view AText, int& h, int& mi, int& s) {
    const std::vector<std::string> parts = platform::text::splitDelimited(AText, ':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    const auto ph = Number(parts[0]), pm = Number(parts[1]);
    // Missing seconds count as 0, while seconds that are present but unreadable fail the whole
    // time.
    const auto ps = parts.size() == 3 ? Number(parts[2]) : std::optional<int>(0);
    if (!ph || !pm || !ps)
        return false;
    h = *ph;
    mi = *pm;
    s = *ps;
    return true;
}

std::string Text(sys_seconds AMoment) {
    // floor rounds towards the earlier day, so the time of day stays non-negative even before
    // 1970.
    const sys_days day = floor<days>(AMoment);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> t{AMoment - day};
    const auto two = [](long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(static_cast<int>(ymd.year())) + "-" + two(static_cast<unsigned>(ymd.month())) + "-" +
           two(static_cast<unsigned>(ymd.day())) + " " + two(t.hours().count()) + ":" + two(t.minutes().count()) + ":" +
           two(t.seconds().count());
}

sys_seconds FromDateTime(TDateTime AValue) {
    // Day 0 is 1899-12-30.
    const sys_days epoch = sys_days{year{1899} / 12 / 30};
    // Half a second is added away from zero before the cast cuts the fraction, since a day
    // fraction is seldom exact in binary. For example 1.5 gives 129600 seconds, noon on
    // 1899-12-31.
    return epoch + seconds{static_cast<long long>(AValue * 86400.0 + (AValue >= 0 ? 0.5 : -0.5))};
}

// A child element's text, its name matched in any case (feeds write pubDate
// and pubdate alike); named apart from the case-exact helpers elsewhere.
std::string ChildTextAnyCase(pugi::xml_node AItem, std::string_view AName) {
    // Only the element's name is lowered, so AName must already be in lower case.
    for (pugi::xml_node c : AItem.children())
        if (c.type() == pugi::node_element && platform::text::asciiLower(c.name()) == AName)
            return c.child_value();
    return {};
}

// Gives a null node when there is no item; MergeFeedItems tests for that.
pugi::xml_node FirstItem(pugi::xml_node AParent) {
    for (pugi::xml_node c : AParent.children("item"))
        return c;
    return {};
}

void AddChild(pugi::xml_node AItem, const char* AName, const std::string& AText) {
    AItem.append_child(AName).text() = AText.c_str();
}

// An item of a feed: the fields a feed gives, the news service's own empty.
TZrDJNNewsItem FeedItem(std::string ATitle, std::string ALink, std::string AAuthor, std::string APubDate,
                        std::string ADescription) {
    TZrDJNNewsItem item;
    item.FTitle = std::move(ATitle);
    item.FLink = std::move(ALink);
    item.FAuthor = std::move(AAuthor);
    item.FPubDate = std::move(APubDate);
    item.FDescription = std::move(ADescription);
    return item;
}

}  // namespace

// Text that does not fit the pattern comes back unchanged. This also covers dates already
// converted: "2003-06-10 12:00:00" has no comma, so reading a stored feed does not shift it again.
std::string RssDateToText(std::string_view AText) {
    const std::size_t comma = AText.find(',');
    if (comma == std::string_view::npos)
        return std::string(AText);
    std::string_view rest = platform::text::trim(AText.substr(comma + 1));
    std::string_view zone, date;
    // The zone is split off by its length: three characters as in "GMT", or five as in "+0800".
    // With "10 Jun 2003 04:00:00 GMT" the date part is "10 Jun 2003 04:00:00".
    if (rest.size() >= 4 && rest[rest.size() - 4] == ' ') {
        zone = rest.substr(rest.size() - 3);
        date = rest.substr(0, rest.size() - 4);
    } else if (rest.size() >= 6 && rest[rest.size() - 6] == ' ') {
        zone = rest.substr(rest.size() - 5);
        date = rest.substr(0, rest.size() - 6);
    } else {
        return std::string(AText);
    }
    // "10 Jun 2003 04:00:00"
    const std::vector<std::string> parts = platform::text::splitDelimited(date, ' ');
    // Repeated spaces leave empty parts, which are dropped before the four words are counted.
    std::vector<std::string> words;
    for (const std::string& p : parts)
        if (!p.empty())
            words.push_back(p);
    if (words.size() != 4)
        return std::string(AText);
    const auto d = Number(words[0]), y = Number(words[2]);
    int mo = 0;
    // Only the first three letters count, so "June" matches "jun"; mo stays 0 when no month fits.
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (platform::text::asciiLower(words[1]).substr(0, 3) == kMonths[i])
            mo = static_cast<int>(i) + 1;
    int h = 0, mi = 0, s = 0;
    if (!d || !y || mo == 0 || !ReadTime(words[3], h, mi, s))
        return std::string(AText);
    std::optional<sys_seconds> t = Moment(*y, mo, *d, h, mi, s);
    if (!t)
        return std::string(AText);
    // ServerTime is given UTC, so 04:00 CST is passed as 10:00. Any other zone leaves the clock
    // time as written.
    if (platform::text::asciiEqualNoCase(zone, "GMT"))
        *t = core::ServerTime(*t);
    else if (platform::text::asciiEqualNoCase(zone, "CST"))
        *t = core::ServerTime(*t + hours{6});  // UTC-6
    return Text(*t);
}

std::string IsoDateToText(std::string_view AText, TDateTime ANow) {
    // Text without "+0000" is returned as it is, which keeps converted dates stable on a second
    // read. The length test keeps the fixed positions below within the text.
    if (AText.find("+0000") == std::string_view::npos || AText.size() < 19)
        return std::string(AText);
    const std::string_view date = AText.substr(0, 10), time = AText.substr(11, 8);
    if (date[4] != '-' || date[7] != '-')
        return std::string(AText);
    const auto y = Number(date.substr(0, 4)), mo = Number(date.substr(5, 2)), d = Number(date.substr(8, 2));
    int h = 0, mi = 0, s = 0;
    if (!y || !mo || !d || !ReadTime(time, h, mi, s))
        return std::string(AText);
    std::optional<sys_seconds> t = Moment(*y, *mo, *d, h, mi, s);
    if (!t)
        return std::string(AText);
    if (AText.substr(AText.size() - 5) == "+0000")
        *t = core::ServerTime(*t);
    // A time later than ANow is set back by one hour, once: 20 minutes ahead becomes 40 minutes
    // ago.
    if (*t > FromDateTime(ANow))
        *t -= hours{1};
    return Text(*t);
}

// Both slashes go as well, so the result is a single path part: "a/b:c.xml" becomes "abc.xml".
std::string StripFileNameChars(std::string_view AText) {
    std::string out;
    for (char c : AText)
        if (std::string_view("\\/:?\"<>|*").find(c) == std::string_view::npos)
            out += c;
    return out;
}

// An empty list alone does not tell why: ARefused becomes true only for an rss element with an
// unsupported version, not for a feed without items.
std::vector<TZrDJNNewsItem> ParseFeedItems(const pugi::xml_document& ADoc, TDateTime ANow, bool* ARefused) {
    std::vector<TZrDJNNewsItem> items;
    if (ARefused)
        *ARefused = false;
    const pugi::xml_node rss = ADoc.child("rss");
    if (rss) {
        const std::string version =
            rss.attribute("version") ? rss.attribute("version").value() : rss.attribute("VERSION").value();
        if (version == "2.0" || version == "2.00") {
            // The first child element is taken as the channel whatever its name; text and comments
            // before it are skipped.
            pugi::xml_node channel = rss.first_child();
            while (channel && channel.type() != pugi::node_element)
                channel = channel.next_sibling();
            for (pugi::xml_node i : channel.children("item"))
                items.push_back(FeedItem(ChildTextAnyCase(i, "title"), ChildTextAnyCase(i, "link"),
                                         ChildTextAnyCase(i, "author"), RssDateToText(ChildTextAnyCase(i, "pubdate")),
                                         ChildTextAnyCase(i, "description")));
            return items;
        }
        if (!version.empty()) {
            // 0.91 and the like keep their items elsewhere: refused, not misread.
            if (ARefused)
                *ARefused = true;
            return items;
        }
    }
    // Reached for RDF and also for an rss element without a version. Items are sought directly
    // below the root, and the author stays empty.
    for (pugi::xml_node i : ADoc.document_element().children("item"))
        items.push_back(FeedItem(ChildTextAnyCase(i, "title"), ChildTextAnyCase(i, "link"), {},
                                 IsoDateToText(ChildTextAnyCase(i, "dc:date"), ANow),
                                 ChildTextAnyCase(i, "description")));
    return items;
}

// Expects both lists newest first. With B, A stored and D, C, B downloaded, B is skipped, C and
// then D go to the front, and the result is D, C, B, A with 2 returned.
int MergeFeedItems(pugi::xml_document& AStored, const std::vector<TZrDJNNewsItem>& ADownloaded, TDateTime ANow) {
    if (ADownloaded.empty())
        return 0;
    const std::vector<TZrDJNNewsItem> stored = ParseFeedItems(AStored, ANow);
    const auto known = [&](const std::string& ATitle) {
        for (const TZrDJNNewsItem& s : stored)
            if (s.FTitle == ATitle)
                return true;
        return false;
    };
    // If the newest title is already stored, the rest of the download is not examined.
    if (known(ADownloaded.front().FTitle))
        return 0;
    // If no item is found under /rss/channel, the node and its parent are null, and the root
    // element is used with the RDF layout.
    const pugi::xml_node channel = AStored.select_node("/rss/channel/item").node().parent();
    const bool rss2 = channel;
    pugi::xml_node parent = rss2 ? channel : AStored.document_element();
    int added = 0;
    // Walking from oldest to newest, with each item put in front of the first, keeps the
    // download's order.
    for (auto it = ADownloaded.rbegin(); it != ADownloaded.rend(); ++it) {
        if (known(it->FTitle))
            continue;
        // Looked up anew each round, because the item just inserted is now the first.
        const pugi::xml_node first = FirstItem(parent);
        if (!first)
            break;  // a feed without items cannot take new ones
        pugi::xml_node item = parent.insert_child_before("item", first);
        AddChild(item, "title", it->FTitle);
        AddChild(item, "link", it->FLink);
        // The date's element name must follow the layout, since ParseFeedItems reads pubDate in
        // one and dc:date in the other.
        if (rss2) {
            AddChild(item, "author", it->FAuthor);
            AddChild(item, "guid", "");
            AddChild(item, "category", "");
            AddChild(item, "pubDate", it->FPubDate);
            AddChild(item, "comments", "");
            AddChild(item, "description", it->FDescription);
        } else {
            AddChild(item, "description", it->FDescription);
            AddChild(item, "dc:date", it->FPubDate);
        }
        ++added;
        // The count covers all children of the parent, not only items. The node at index
        // kMaxFeedNodes is the first one over the limit; removing one per added item keeps a full
        // feed from growing.
        std::size_t count = 0;
        pugi::xml_node at;
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
            if (count++ == kMaxFeedNodes)
                at = c;
        if (count > kMaxFeedNodes && at)
            parent.remove_child(at);
    }
    return added;
}

std::filesystem::path StoredFeedPath(const std::filesystem::path& ADJNFolder, const TZrDJNInfo& AInfo) {
    const std::string name = StripFileNameChars(AInfo.FDir);
    return AInfo.FProperty == "w" ? ADJNFolder / "RemNews" / name : ADJNFolder / name;
}

// Must clean the name and test the property just as StoredFeedPath does, so that both paths belong
// to the same channel. The extra folder keeps the download from replacing the stored feed before
// the merge.
std::filesystem::path DownloadCopyPath(const std::filesystem::path& ADJNFolder, const TZrDJNInfo& AInfo) {
    const std::string name = StripFileNameChars(AInfo.FDir);
    return AInfo.FProperty == "w" ? ADJNFolder / "RemNews" / "download" / name : ADJNFolder / "download" / name;
}

}  // namespace news
