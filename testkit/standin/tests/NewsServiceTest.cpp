// The stand-in news service against literal requests: the titles handler's
// binary body, a SOAP envelope, the catalogue tree, and its journal.
#include "testkit/standin/NewsService.h"

#include <gtest/gtest.h>

#include <fstream>

#include "outside/tools/Tools.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"
#include "testkit/Hex.h"
#include "testkit/ServerClock.h"
#include "testkit/TempDir.h"

namespace testkit::standin {
namespace {

// GoogleTest builds a new fixture for each test, so each has its own folder, service and journal.
// The member order matters: news takes the universe and a path inside dir, so it must be built
// after them, and it is destroyed before them.
struct NewsServiceTest : ::testing::Test {
    TempDir dir;
    std::vector<Security> universe = makeUniverse(1);
    NewsService news{universe, 1, std::chrono::system_clock::now(), dir / "journal.txt"};

    // Goes through a real HTTP request on the loopback address, at whatever port the service
    // reports. The path carries its own leading slash and query string.
    platform::http::Response Call(const std::string& method, const std::string& path, const std::string& body = {},
                                  std::vector<std::string> headers = {}) {
        platform::http::Request r;
        r.method = method;
        r.url = "http://127.0.0.1:" + std::to_string(news.port()) + path;
        r.body = body;
        r.headerLines = std::move(headers);
        return platform::http::perform(r);
    }
    // Reads the file anew at each call, so a test sees what the service has written up to then. A
    // file that cannot be opened gives an empty list.
    std::vector<std::string> Journal() {
        std::vector<std::string> lines;
        std::ifstream in(dir / "journal.txt");
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
};

TEST_F(NewsServiceTest, ThirtyDaysOfNewsNewestFirst) {
    // A fixed date keeps this test independent of the running service, which was started at the
    // current time.
    const std::vector<NewsItem> items = makeNews(universe, 1, 20240315);
    ASSERT_EQ(items.size(), 300u);
    EXPECT_EQ(items.front().date, 20240315);
    // Dates are yyyymmdd integers, which compare in calendar order. 2024 is a leap year, so 15
    // February to 15 March is 30 days with both ends counted.
    EXPECT_GE(items.back().date, 20240215);
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const NewsItem& n) { return n.important; }));
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const NewsItem& n) { return n.attachment; }));
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const NewsItem& n) { return !n.code.empty(); }));
    EXPECT_EQ(makeNews(universe, 1, 20240315)[7].caption, items[7].caption);  // the same seed, the same news
}

TEST_F(NewsServiceTest, TitlesOfOneColumnPageByPage) {
    // Column "101", page 1, no key word, dates or source.
    const std::string request =
        fromHex("01 00 03 00 00 00 31 30 31 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    const platform::http::Response r = Call("POST", "/NewsWebHandler/LudexNewsHandler.aspx", request);
    ASSERT_EQ(r.status, 200) << r.errorText;
    std::string body;
    ASSERT_TRUE(tools::UnZipToStream(r.body, body));
    ASSERT_GE(body.size(), 2u);
    // The low byte comes first: 14 00 is 20. Without the unsigned casts a byte of 0x80 or more
    // would be sign-extended and spoil the sum.
    const unsigned count = static_cast<unsigned char>(body[0]) | static_cast<unsigned char>(body[1]) << 8;
    EXPECT_GT(count, 0u);
    EXPECT_LE(count, 20u);
    // The first record's date text: "yyyy-mm-dd hh:nn:ss".
    EXPECT_EQ(toHex(body.substr(2, 4)), "13 00 00 00");
    // The text starts at byte 6, after the two-byte count and a four-byte length (hex 13 is 19
    // characters). Its index 4 is the dash after the year.
    EXPECT_EQ(body[6 + 4], '-');

    EXPECT_EQ(Call("POST", "/NewsWebHandler/LudexNewsHandler.aspx", fromHex("05 00 01")).status, 400);
}

TEST_F(NewsServiceTest, SoapColumnsAndFaultsAndTheJournal) {
    const std::string envelope =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><GetColumnByIDEx "
        "xmlns=\"urn:tarsk:newsdataservice/\"><usertype><UserType>*</UserType></usertype><typeID>2</typeID>"
        "</GetColumnByIDEx></soap:Body></soap:Envelope>";
    platform::http::Response r = Call("POST", "/newsservice/newsdataservice.asmx", envelope,
                                      {"SOAPAction: \"urn:tarsk:newsdataservice/GetColumnByIDEx\""});
    ASSERT_EQ(r.status, 200);
    EXPECT_NE(r.body.find("<Column><ID>20</ID><Name>定期报告</Name><ParentID>0</ParentID>"), std::string::npos);
    EXPECT_NE(r.body.find("<ID>1020000</ID>"), std::string::npos);
    // Broken XML gets a SOAP fault, and the request still takes its line in the journal checked
    // below.
    r = Call("POST", "/newsservice/newsdataservice.asmx", "<x");
    EXPECT_EQ(r.status, 500);
    EXPECT_NE(r.body.find("<faultstring>not XML</faultstring>"), std::string::npos);

    r = Call("GET", "/NewsWebHandler/LudexNewsTreeHandler.aspx?clientCode=1");
    std::string tree;
    ASSERT_TRUE(tools::UnZipToStream(r.body, tree));
    // The tree is code page 936 inside the compressed body, so it is unzipped first and converted
    // second before it can match a UTF-8 literal. The SOAP answer above matches directly.
    EXPECT_NE(platform::text::cp936ToUtf8(tree).find("<section id=\"100\" name=\"财经新闻\">"), std::string::npos);

    // The session must be registered before the page is asked for, since the journal marks only
    // requests whose sid is known.
    news.addSession("S-9");
    Call("GET", "/NewsPortal/Home.aspx?sid=S-9&v=1");
    Call("GET", "/NewsPortal/Home.aspx?sid=other");
    const std::vector<std::string> journal = Journal();
    // Two SOAP posts, the tree and two portal pages: one line a request, in the order sent.
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(journal[0], "POST /newsservice/newsdataservice.asmx");
    EXPECT_EQ(journal[2], "GET /NewsWebHandler/LudexNewsTreeHandler.aspx?clientCode=1");
    EXPECT_EQ(journal[3], "GET /NewsPortal/Home.aspx?sid=S-9&v=1 [session]");
    EXPECT_EQ(journal[4], "GET /NewsPortal/Home.aspx?sid=other");
}

}  // namespace
}  // namespace testkit::standin

namespace testkit::standin {
namespace {

TEST_F(NewsServiceTest, AttachmentsAreZippedPdfsWordFilesOrMissing) {
    // The service made its news for the current day, so the list is rebuilt with the same
    // universe, seed and server date to get the same ids.
    const std::vector<NewsItem> items = makeNews(universe, 1, serverClockOf(std::chrono::system_clock::now()).date);
    int zipped = 0, words = 0, missing = 0;
    for (const NewsItem& n : items) {
        if (!n.attachment)
            continue;
        const std::string id = std::to_string(n.id);
        // The order of the cases counts: an id such as 77, divisible by both 11 and 7, is expected
        // to be missing, not a Word file.
        if (n.id % 11 == 0) {
            missing += Call("GET", "/ZelmNET/bulletin/" + id + "/missing.pdf").status == 404;
        } else if (n.id % 7 == 0) {
            const platform::http::Response r = Call("GET", "/ZelmNET/bulletin/" + id + "/notice.doc");
            // rfind with position 0 can match only at the start, so this is a prefix test. The
            // four bytes open the compound file format of old Word documents.
            words += r.status == 200 && r.body.rfind("\xD0\xCF\x11\xE0", 0) == 0;
        } else if (zipped == 0) {
            const platform::http::Response r = Call("GET", "/ZelmNET/bulletin/" + id + "/report.pdf.zip");
            std::string pdf;
            ASSERT_TRUE(tools::UnZipToStream(r.body, pdf));
            // Once one archive has proved to hold a PDF, zipped is 1 and the branch above skips
            // the remaining ones, which is why the count below is exactly 1.
            zipped += pdf.rfind("%PDF-", 0) == 0;
        }
    }
    EXPECT_EQ(zipped, 1);
    // Guards against the loop passing without having met an item of this kind.
    EXPECT_GT(words, 0);
    EXPECT_GT(missing, 0);
}

}  // namespace
}  // namespace testkit::standin
