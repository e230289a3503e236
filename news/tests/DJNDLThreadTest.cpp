// The RSS download thread's steps over real files: a channel's first fetch,
// the merge of later downloads, the downloads that change nothing, the
// faults it reports, and the thread's events in order. Feeds on a session
// server go through the pool with their path as written.
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "news/tests/NewsKit.h"
#include "news/uZrDJNDLThread.h"
#include "testkit/WaitFor.h"

namespace news {
namespace {

// Builds an RSS 2.0 feed whose items differ in title and in the link made from it. Titles go in
// unescaped, so they must be free of markup characters.
std::string Feed(const std::vector<std::string>& ATitles) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>C</title>";
    for (const std::string& t : ATitles)
        out += "<item><title>" + t + "</title><link>http://x/" + t + "</link></item>";
    return out + "</channel></rss>";
}

// Reads a stored file through the same parser as the program. A file that cannot be loaded gives a
// marker title, so it cannot pass for a feed without items.
std::vector<std::string> StoredTitles(const std::filesystem::path& AFile) {
    pugi::xml_document doc;
    std::vector<std::string> out;
    if (!doc.load_file(AFile.c_str()))
        return {"(unreadable)"};
    for (const TZrDJNNewsItem& i : ParseFeedItems(doc, 0))
        out.push_back(i.FTitle);
    return out;
}

// The fetcher looks the address up at each call, so a test can change an answer between two
// fetches with no new fetcher. It captures this and must not be used after the object is gone. An
// unknown address answers like a failed connection.
struct FakeFeeds {
    std::map<std::string, TZrFeedFetch> answers;
    TZrFeedFetcher Fetcher() {
        return [this](const std::string& AUrl) {
            const auto it = answers.find(AUrl);
            return it == answers.end() ? TZrFeedFetch{std::nullopt, true, "no route"} : it->second;
        };
    }
};

TEST(DJNDLThread, AChannelIsStoredThenTakesOnlyNewItemsOnTop) {
    testkit::TempDir dir("djn");
    FakeFeeds feeds;
    const TZrDJNInfo user{"A", "http://h/a.rss", "a.xml", "", "", "c"};
    // The fourth field, "w", is what sends this channel's file into RemNews; the channel above
    // leaves it empty and is stored in the folder itself.
    const TZrDJNInfo shipped{"S", "http://h/s.rss", "s.xml", "w", "", "c"};
    feeds.answers["http://h/a.rss"] = {Feed({"X", "Y"}), false, {}};
    feeds.answers["http://h/s.rss"] = {Feed({"Z"}), false, {}};

    TZrChannelFetch got = FetchDJNChannel(dir.path(), user, false, feeds.Fetcher(), 0);
    EXPECT_EQ(got.NewItems, 2);
    EXPECT_EQ(StoredTitles(dir / "a.xml"), (std::vector<std::string>{"X", "Y"}));
    got = FetchDJNChannel(dir.path(), shipped, false, feeds.Fetcher(), 0);
    EXPECT_EQ(StoredTitles(dir / "RemNews/s.xml"), std::vector<std::string>{"Z"});

    // A, B, C new in feed order land above the stored items in that order.
    feeds.answers["http://h/a.rss"] = {Feed({"A", "B", "C", "X"}), false, {}};
    got = FetchDJNChannel(dir.path(), user, false, feeds.Fetcher(), 0);
    // Four items came, but X is stored already: it is neither counted nor added a second time.
    EXPECT_EQ(got.NewItems, 3);
    EXPECT_FALSE(got.NoUpdate);
    EXPECT_EQ(StoredTitles(dir / "a.xml"), (std::vector<std::string>{"A", "B", "C", "X", "Y"}));
    // The download is kept as a file of its own beside the merged feed.
    EXPECT_TRUE(std::filesystem::exists(dir / "download/a.xml"));

    // A first item already stored changes nothing, whatever follows it.
    feeds.answers["http://h/a.rss"] = {Feed({"A", "New"}), false, {}};
    got = FetchDJNChannel(dir.path(), user, false, feeds.Fetcher(), 0);
    EXPECT_EQ(got.NewItems, 0);
    EXPECT_TRUE(got.NoUpdate);
    EXPECT_EQ(StoredTitles(dir / "a.xml").size(), 5u);
}

TEST(DJNDLThread, FaultsLeaveTheStoredFeedAndAreToldOnlyOutsideUpdateAll) {
    testkit::TempDir dir("djnfault");
    FakeFeeds feeds;
    const TZrDJNInfo user{"A", "http://h/a.rss", "a.xml", "", "", "c"};
    feeds.answers["http://h/a.rss"] = {Feed({"X"}), false, {}};
    // Stores X first, so that each case below has a feed it could damage.
    FetchDJNChannel(dir.path(), user, false, feeds.Fetcher(), 0);
    struct Case {
        TZrFeedFetch answer;
        bool all;
        std::string message;
    };
    // The second field of an answer tells the two failures without bytes apart: true means no
    // connection and gives the network message, false means the server refused and ends as a
    // damaged file.
    const Case cases[] = {
        {{std::nullopt, true, "refused"}, false, "网络无法访问，无法连接到服务器！"},
        {{std::nullopt, true, "refused"}, true, ""},
        {{std::string("<rss><channel>"), false, {}}, false, "数据文件被破坏或者格式不符，请检查！"},
        {{std::string("<rss><channel>"), false, {}}, true, ""},
        // A refused download goes on: the missing copy is then a damaged file.
        {{std::nullopt, false, "status 404"}, false, "数据文件被破坏或者格式不符，请检查！"},
    };
    for (const Case& c : cases) {
        feeds.answers["http://h/a.rss"] = c.answer;
        const TZrChannelFetch got = FetchDJNChannel(dir.path(), user, c.all, feeds.Fetcher(), 0);
        EXPECT_EQ(got.Message, c.message);
        // A single update reports a fault and sets NoUpdate; within an update of all channels both
        // stay unset and the channel is passed over in silence.
        EXPECT_EQ(got.NoUpdate, !c.all);
        EXPECT_EQ(got.NewItems, 0);
        // The cases run one after another in the same folder, so X must survive every one of them.
        EXPECT_EQ(StoredTitles(dir / "a.xml"), std::vector<std::string>{"X"});
    }
}

TEST(DJNDLThread, EventsComeInOrderNamingTheNextChannel) {
    testkit::TempDir dir("djnthread");
    FakeFeeds feeds;
    feeds.answers["http://h/a.rss"] = {Feed({"1", "2", "3"}), false, {}};
    feeds.answers["http://h/b.rss"] = {Feed({"4"}), false, {}};
    // The events are raised by the download thread, hence the lock around the list.
    std::mutex m;
    std::vector<std::string> events;
    const auto add = [&](std::string AEvent) {
        std::lock_guard g(m);
        events.push_back(std::move(AEvent));
    };
    TZrDJNThreadEvents e;
    e.OnRunState = [&] { add("state"); };
    e.OnChannel = [&](const std::string& ACurrent, const std::string& ANext, int ANew) {
        add(ACurrent + ">" + ANext + ":" + std::to_string(ANew));
    };
    e.OnChanged = [&] { add("changed"); };
    e.OnMessage = [&](const std::string& AText) { add("message " + AText); };
    {
        TZrDJNDLThread thread(
            dir.path(), {{"A", "http://h/a.rss", "a.xml", "", "", "c"}, {"B", "http://h/b.rss", "b.xml", "", "", "c"}},
            true, feeds.Fetcher(), e);
        // The comparison below needs the events of the whole run, so the test waits for its end
        // before the thread object goes.
        ASSERT_TRUE(testkit::waitFor([&] { return thread.Finished(); }, std::chrono::seconds(20)));
    }
    // The state event frames the run. Each channel names its successor, and B, the last, names an
    // empty one. The changed event comes once after both channels, not once for each.
    EXPECT_EQ(events, (std::vector<std::string>{"state", "A>B:3", "B>:1", "changed", "state"}));
}

// Dropping the thread while a fetch hangs returns at once; the answer that
// comes later is not saved, no other channel is fetched, and the run still
// ends with its last event.
TEST(DJNDLThread, DroppedWhileAFetchHangsItReturnsAtOnceAndSavesNothingLater) {
    testkit::TempDir dir("djnstall");
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        bool open = false;
        // Raised on the download thread and polled by the test, hence atomic.
        std::atomic<int> fetches{0}, states{0};
    };
    // Shared ownership, because the fetcher and the event go on using the gate after the thread
    // object is dropped.
    const auto gate = std::make_shared<Gate>();
    TZrDJNThreadEvents e;
    e.OnRunState = [gate] { ++gate->states; };
    const TZrFeedFetcher hanging = [gate](const std::string&) {
        // Counted before the wait, so the test can tell that the fetch is under way while it still
        // hangs.
        ++gate->fetches;
        std::unique_lock lock(gate->m);
        gate->cv.wait(lock, [&] { return gate->open; });
        // A valid feed: if it were not for the drop, it would be saved.
        return TZrFeedFetch{Feed({"late"}), false, {}};
    };
    const TZrDJNInfo a{"A", "http://h/a.rss", "a.xml", "", "", "c"};
    {
        TZrDJNDLThread thread(dir.path(), {a, {"B", "http://h/b.rss", "b.xml", "", "", "c"}}, true, hanging, e);
        // The thread object is destroyed at the end of this block while the gate is still shut; a
        // destructor that waited for the fetch would never return.
        ASSERT_TRUE(testkit::waitFor([&] { return gate->fetches == 1; }));
    }
    {
        std::lock_guard lock(gate->m);
        // Changed under the mutex the waiting side holds while it tests the flag, so the wake-up
        // cannot be missed.
        gate->open = true;
    }
    gate->cv.notify_all();
    // The first state event marks the start and the second the end, so what is checked after this
    // can no longer change.
    ASSERT_TRUE(testkit::waitFor([&] { return gate->states == 2; }));
    // Still one: B was next in the list and was not asked for.
    EXPECT_EQ(gate->fetches, 1);
    EXPECT_FALSE(std::filesystem::exists(StoredFeedPath(dir.path(), a)));
}

struct DJNPoolFeedTest : test::NewsFixture {};

TEST_F(DJNPoolFeedTest, AFeedOnASessionServerKeepsItsPath) {
    server.answer("GET", "/rss/Market.xml", testkit::HttpAnswer{.body = Feed({"M"}), .contentType = "text/xml"});
    const TZrFeedFetcher fetch = ContextFeedFetcher(context.get(), {});
    const TZrFeedFetch got = fetch("http://NEWSSERVER/rss/Market.xml");
    ASSERT_TRUE(got.Bytes) << got.ErrorText;
    EXPECT_EQ(*got.Bytes, Feed({"M"}));
    // The server answers /rss/Market.xml alone, so this failure shows that the path is sent
    // without a change of case.
    EXPECT_FALSE(fetch("http://NEWSSERVER/rss/market.xml").Bytes);
    // An empty address is refused.
    EXPECT_EQ(DownloadUrlToFile(fetch, "", dir / "x.xml"), TZrDownloadResult::drRefused);
    // The test makes no folder "sub" itself, so the save has to.
    EXPECT_EQ(DownloadUrlToFile(fetch, "http://NEWSSERVER/rss/Market.xml", dir / "sub" / "x.xml"),
              TZrDownloadResult::drSaved);
    EXPECT_TRUE(std::filesystem::exists(dir / "sub" / "x.xml"));
}

}  // namespace
}  // namespace news
