// One Hong Kong news update against a loopback handler through the shell's
// communication pool: the query it asks, the rows merged at the head of the
// all-news file and of the files of their categories, the order number it
// advances, and the answers that change nothing.
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "core/xml/XmlHelpers.h"
#include "news/tests/NewsKit.h"
#include "news/uZrETNDownloader.h"
#include "outside/tools/ZipWriter.h"
#include "testkit/WaitFor.h"

namespace news {
namespace {

// Rows newest first: order numbers AFirst down, the categories given per row.
std::string NewDataSet(int AFirst, const std::vector<std::string>& ACategories) {
    // One row is written per entry of ACategories, so NewDataSet(12, {"01", "M7,01,M9",
    // "02,03,07"}) gives the orders 12, 11 and 10 with the ids N12, N11 and N10.
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><NewDataSet>";
    int n = AFirst;
    for (const std::string& c : ACategories) {
        // The minute ends in n % 10, so order 12 is stamped 09:32:00 and the time stays valid
        // whatever the number. The body's markup is escaped, so it arrives as text and not as
        // child elements.
        out += "<Table><F1_4048>N" + std::to_string(n) + "</F1_4048><F3_4048>20240105</F3_4048><F4_4048>09:3" +
               std::to_string(n % 10) + ":00</F4_4048><F5_4048>新闻" + std::to_string(n) +
               "</F5_4048><F6_4048>&lt;b&gt;正文&lt;/b&gt;</F6_4048><F8_4048>" + c + "</F8_4048><F9_4048>" +
               std::to_string(n) + "</F9_4048></Table>";
        --n;
    }
    return out + "</NewDataSet>";
}

// A file that does not load gives one made-up entry instead of an empty list, so an expectation
// can tell a damaged or missing file from a readable one without rows.
std::vector<std::string> Titles(const std::filesystem::path& AFile) {
    pugi::xml_document doc;
    std::vector<std::string> out;
    if (!core::loadXmlFile(doc, AFile))
        return {"(unreadable)"};
    for (pugi::xml_node t : doc.child("NewDataSet").children("Table"))
        out.push_back(t.child("F5_4048").child_value());
    return out;
}

// The handler serves while the test waits inside a run, so answer and queries are shared between
// threads and the handler takes answerLock before it touches either.
struct ETNDownloaderTest : test::NewsFixture {
    std::mutex answerLock;
    std::string answer;
    std::vector<std::string> queries;
    std::filesystem::path folder;

    void SetUp() override {
        NewsFixture::SetUp();
        // The target is noted before the answer goes out, so queries lists the requests in the
        // order they were served, including those whose answer is then refused.
        server.on("GET", "/ZelmHkBulletinNews/topicsurveyzip.aspx", [this](const testkit::HttpRequest& r) {
            std::lock_guard g(answerLock);
            queries.push_back(r.target);
            return testkit::HttpAnswer{.body = answer, .contentType = "application/zip"};
        });
        const std::string address = "127.0.0.1:" + std::to_string(server.port());
        // The pool finds the handler through this entry, which needs the port the loopback server
        // really got. Its host matches the one Downloader() passes.
        context->session->servers.push_back({kETNServerAlias, address, 8, server.port()});
        folder = dir / "ETNETNEWS";
        std::filesystem::create_directories(folder);
    }
    void Answer(const std::string& AXml) {
        std::lock_guard g(answerLock);
        // Empty XML stays a body of no bytes; zipping it would give a valid archive with an empty
        // entry, which is a different case.
        answer = AXml.empty() ? std::string() : tools::ZipOneEntry(AXml, "NewDataSet.xml");
    }
    TZrETNDownloader Downloader() { return TZrETNDownloader(PoolFetch(context.get()), "127.0.0.1"); }
    // The file is well formed and has no rows, so Titles gives an empty list for it. Its text is
    // plain ASCII, so the declared gb2312 changes nothing in how it reads.
    void WriteEmpty(const std::string& AName) {
        std::ofstream(folder / AName) << "<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\"?><NewDataSet/>";
    }
};

TEST_F(ETNDownloaderTest, NewRowsLandOnTopOfTheFilesOfTheirCategories) {
    WriteEmpty("ETN01.xml");
    WriteEmpty("ETN02.xml");
    // 02 is a menu category whose file does not read: it stays as it is.
    std::ofstream(folder / "ETN03.xml") << "<NewDataSet><Table>";
    // Row 12 belongs to 01, row 11 to 01 once M7 and M9 are skipped, and row 10 to 02, 03 and 07.
    Answer(NewDataSet(12, {"01", "M7,01,M9", "02,03,07"}));
    TZrETNDownloader d = Downloader();
    // The "9" is the last order already held: it goes out as NewsID=9, and the run hands back the
    // newest order of the answer, 12.
    const TZrETNUpdateResult first = TZrETNNetNewsThread::Run(folder, {"01", "02", "03"}, "9", d);
    EXPECT_EQ(first.Kind, TZrETNUpdateResult::ukUpdated);
    EXPECT_EQ(first.Order, "12");
    // Nothing wrote ETNALL.xml beforehand, so the run itself makes the all-news file.
    EXPECT_EQ(Titles(folder / "ETNALL.xml"), (std::vector<std::string>{"新闻12", "新闻11", "新闻10"}));
    EXPECT_EQ(Titles(folder / "ETN01.xml"), (std::vector<std::string>{"新闻12", "新闻11"}));
    EXPECT_EQ(Titles(folder / "ETN02.xml"), std::vector<std::string>{"新闻10"});
    EXPECT_EQ(Titles(folder / "ETN03.xml"), std::vector<std::string>{"(unreadable)"});
    // Row 10 names 07, but 07 is not among the categories passed to the run, so no file appears
    // for it.
    EXPECT_FALSE(std::filesystem::exists(folder / "ETN07.xml"));

    // The next update asks from the new order number; its rows go above.
    Answer(NewDataSet(14, {"01", "01"}));
    const TZrETNUpdateResult second = TZrETNNetNewsThread::Run(folder, {"01", "02"}, first.Order, d);
    EXPECT_EQ(second.Order, "14");
    // The new rows 14 and 13 keep their own order and go above 12 and 11, which are neither lost
    // nor repeated.
    EXPECT_EQ(Titles(folder / "ETN01.xml"), (std::vector<std::string>{"新闻14", "新闻13", "新闻12", "新闻11"}));
    // Fatal on purpose: the two lines below index into queries.
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0], "/ZelmHkBulletinNews/topicsurveyzip.aspx?funcname=GetETNETNews&NewsID=9");
    EXPECT_EQ(queries[1], "/ZelmHkBulletinNews/topicsurveyzip.aspx?funcname=GetETNETNews&NewsID=12");
    // The file the page starts from gives the newest order number.
    EXPECT_EQ(InitialETNOrder(folder / "ETNALL.xml"), "14");
    // A missing file means that no news is held yet, and the order to ask from is then 0.
    EXPECT_EQ(InitialETNOrder(folder / "missing.xml"), "0");
}

TEST_F(ETNDownloaderTest, EmptyOrBadAnswersChangeNothing) {
    WriteEmpty("ETNALL.xml");
    // The list is empty here, so a run that added a row or damaged the file, which would read as
    // "(unreadable)", fails the comparison below.
    const auto before = Titles(folder / "ETNALL.xml");
    struct Case {
        std::string zipped;
        TZrETNUpdateResult::TKind kind;
    };
    // The first three cannot be unpacked or parsed and count as failures. The last one is sound
    // but has no Table, so it means that there is no news and is kept apart from an error.
    const Case cases[] = {
        {"", TZrETNUpdateResult::ukFailed},  // no answer
        {"not a zip at all", TZrETNUpdateResult::ukFailed},
        {tools::ZipOneEntry("<NewDataSet><Table>", "x.xml"), TZrETNUpdateResult::ukFailed},
        {tools::ZipOneEntry("<NewDataSet/>", "x.xml"), TZrETNUpdateResult::ukNoNews},
    };
    for (const Case& c : cases) {
        {
            // The bytes are set directly because Answer() would zip them again. The lock has to be
            // released before Run, since the handler needs it to serve the request that Run waits
            // for.
            std::lock_guard g(answerLock);
            answer = c.zipped;
        }
        TZrETNDownloader d = Downloader();
        const TZrETNUpdateResult r = TZrETNNetNewsThread::Run(folder, {"01"}, "7", d);
        // The size printed on a failure tells the cases apart, for example 0 for no answer and 16
        // for the text that is no zip.
        EXPECT_EQ(r.Kind, c.kind) << c.zipped.size();
        // Keeping 7 matters: a number moved on without saved rows would make the next query skip
        // them.
        EXPECT_EQ(r.Order, "7");
        EXPECT_EQ(Titles(folder / "ETNALL.xml"), before);
    }
}

TEST_F(ETNDownloaderTest, TheThreadRunsOneUpdateAndReportsAfterSaving) {
    Answer(NewDataSet(3, {"01", "01", "01"}));
    std::mutex m;
    std::optional<TZrETNUpdateResult> done;
    std::vector<std::string> titlesWhenDone;
    {
        // The titles are read inside the callback and not after it, so they show what was on disk
        // at the moment of the report. Were the report sent before the save, the list would not
        // hold the three rows.
        TZrETNNetNewsThread thread(folder, {"01"}, "0", Downloader(), [&](const TZrETNUpdateResult& r) {
            std::lock_guard g(m);
            titlesWhenDone = Titles(folder / "ETNALL.xml");
            done = r;
        });
        ASSERT_TRUE(testkit::waitFor(
            [&] {
                std::lock_guard g(m);
                return done.has_value();
            },
            std::chrono::seconds(20)));
        // The callback comes from within the run, so the running flag may drop a little later than
        // done is set and gets a wait of its own.
        EXPECT_TRUE(testkit::waitFor([] { return !TZrETNNetNewsThread::IsRunning(); }, std::chrono::seconds(5)));
    }
    EXPECT_EQ(done->Order, "3");
    EXPECT_EQ(titlesWhenDone, (std::vector<std::string>{"新闻3", "新闻2", "新闻1"}));
}

// Dropping the thread while the server holds its answer returns at once;
// the run ends on its own once the answer comes, and saves it.
TEST_F(ETNDownloaderTest, DroppedWhileTheServerHoldsTheAnswerItReturnsAtOnce) {
    Answer(NewDataSet(2, {"01", "01"}));
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> asked{0};
    // The test counts on this handler serving the path in place of the one SetUp registered.
    server.on("GET", "/ZelmHkBulletinNews/topicsurveyzip.aspx", [&](const testkit::HttpRequest&) {
        // Counted before the wait, so the test can see that a request has arrived while its answer
        // is still held.
        ++asked;
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return open; });
        std::lock_guard g(answerLock);
        return testkit::HttpAnswer{.body = answer, .contentType = "application/zip"};
    });
    // Shared and captured by value, because the callback outlives the thread object and may run
    // after the block below has ended.
    const auto done = std::make_shared<std::atomic<bool>>(false);
    {
        TZrETNNetNewsThread thread(folder, {"01"}, "0", Downloader(),
                                   [done](const TZrETNUpdateResult&) { *done = true; });
        // The object is dropped only once the request is at the server, so its end falls in the
        // middle of a download.
        ASSERT_TRUE(testkit::waitFor([&] { return asked == 1; }));
    }
    // The gate is still shut here, so a destructor that waited for the answer would never have let
    // the test reach this line.
    EXPECT_FALSE(*done);
    {
        // Set under the mutex the handler waits with, so the change cannot slip in between its
        // check of open and its sleep.
        std::lock_guard lock(gate);
        open = true;
    }
    opened.notify_all();
    ASSERT_TRUE(testkit::waitFor([&] { return done->load(); }, std::chrono::seconds(20)));
    EXPECT_EQ(Titles(folder / "ETNALL.xml"), (std::vector<std::string>{"新闻2", "新闻1"}));
}

TEST_F(ETNDownloaderTest, ACategoryCodeCannotLeadOutOfTheFolder) {
    // The file "ETN..x.xml" the code names after cleaning lies in the folder.
    WriteEmpty("ETN..x.xml");
    // The same code stands in the row and in the category list of the run, so it passes the
    // category filter and really reaches the step that makes a file name.
    Answer(NewDataSet(5, {"../x"}));
    TZrETNDownloader d = Downloader();
    EXPECT_EQ(TZrETNNetNewsThread::Run(folder, {"../x"}, "4", d).Kind, TZrETNUpdateResult::ukUpdated);
    // The fixture's dir is the parent of folder, the place a code with a leading step upwards
    // would aim at.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.xml"));
    EXPECT_EQ(Titles(folder / "ETN..x.xml"), std::vector<std::string>{"新闻5"});
}

TEST(ETNFile, SavedFilesReadBackInUtf8) {
    testkit::TempDir dir("etnfile");
    pugi::xml_document doc;
    // The four bytes are 新闻 in the declared gb2312, so the document in memory comes from a feed
    // that was not UTF-8.
    ASSERT_TRUE(core::loadXmlText(doc,
                                  "<?xml version=\"1.0\" encoding=\"gb2312\"?><NewDataSet><Table><F5_4048>"
                                  "\xD0\xC2\xCE\xC5</F5_4048></Table></NewDataSet>"));
    // The subfolder "a" does not exist yet; saving has to make it.
    SaveFeedDocument(doc, dir.path() / "a" / "f.xml");
    EXPECT_EQ(Titles(dir.path() / "a" / "f.xml"), std::vector<std::string>{"新闻"});
}

}  // namespace
}  // namespace news
