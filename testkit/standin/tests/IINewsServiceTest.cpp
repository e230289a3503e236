// The stand-in of the information pages' news against literal requests:
// lists by condition and page, details in the order asked, top and theme
// lists, and the journal of requests and publishes.
#include "testkit/standin/IINewsService.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testkit/TempDir.h"

namespace testkit::standin {
namespace {

// A request body: the command as a Word-counted text.
NimraRequest IIRequest(uint32_t tag, const std::string& command) {
    NimraRequest r;
    r.commandTag = tag;
    r.body = std::string{static_cast<char>(command.size() >> 8), static_cast<char>(command.size() & 0xFF)} + command;
    return r;
}

struct IINewsServiceTest : ::testing::Test {
    TempDir dir;
    NimraServer server{std::string(32, '\x01')};
    IINewsService news{server, 1, std::chrono::system_clock::now(), dir / "ii.txt", std::chrono::milliseconds(0), 7};

    std::string Document(uint32_t tag, const std::string& command) {
        const std::optional<NimraReply> r = news.answer(IIRequest(tag, command));
        EXPECT_TRUE(r && r->body.size() > 4 && r->body.compare(0, 4, std::string(4, '\0')) == 0);
        return r ? r->body.substr(4) : std::string();
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
            ++n;
        return n;
    }
};

TEST_F(IINewsServiceTest, ListsPagesDetailsTopAndThemes) {
    EXPECT_EQ(news.size(), 500u);
    const std::string page1 =
        Document(IINewsService::kNewsTag, "calltype=C#&name=livenews&param=section:market&pagesize=5");
    const std::string page2 =
        Document(IINewsService::kNewsTag, "calltype=C#&name=livenews&param=section:market&pagesize=5&pageno=2");
    EXPECT_EQ(Count(page1, "<i>"), 5);
    EXPECT_EQ(Count(page1, "<section>market</section>"), 5);  // children carry their parent
    EXPECT_NE(page1, page2);
    const std::string details =
        Document(IINewsService::kNewsTag, "calltype=C#&name=livenewsnormal&param=newsid:II100003,II100001");
    EXPECT_LT(details.find("<id>II100003</id>"), details.find("<id>II100001</id>"));
    EXPECT_EQ(
        Count(Document(IINewsService::kTopTag, "calltype=C#&name=topnews&param=codetype:1;&pagesize=3"), "<statcode>"),
        3);
    EXPECT_EQ(Count(Document(IINewsService::kThemesTag, "calltype=C#&name=themes&param=q:stock&pagesize=2"), "<row>"),
              2);
    EXPECT_FALSE(news.answer(IIRequest(0x12345678, "x")));

    news.publishOne();  // on top of the lists from now on
    EXPECT_EQ(news.size(), 501u);
    EXPECT_NE(
        Document(IINewsService::kNewsTag,
                 "calltype=C#&name=livenews&param=section:macro,market,bond,stock,fund,macro_cn,macro_intl&pagesize=1")
            .find("<id>IIP1</id>"),
        std::string::npos);
    std::ifstream in(dir / "ii.txt");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "58301771 calltype=C#&name=livenews&param=section:market&pagesize=5");
    EXPECT_EQ(lines[5], "publish IIP1 subscriptions=0");
}

TEST_F(IINewsServiceTest, FiltersByPeriodKindKeywordDateAndSecurity) {
    const auto ids = [&](uint32_t tag, const std::string& param) {
        const std::string doc = Document(tag, "calltype=C#&name=x&param=" + param + "&pagesize=200");
        return Count(doc, tag == IINewsService::kTopTag ? "<statcode>" : "<i>");
    };
    // One item every 7 minutes: 8 hours hold 69 of them, a day more; every
    // fifth is an announcement.
    const int eightHours = ids(IINewsService::kTopTag, "period:5;kind:1;order:desc");
    const int day = ids(IINewsService::kTopTag, "period:1;kind:1;order:desc");
    const int announcements = ids(IINewsService::kTopTag, "period:5;kind:2;order:desc");
    EXPECT_GT(eightHours, 40);
    EXPECT_LT(eightHours, day);
    EXPECT_GT(announcements, 0);
    EXPECT_EQ(announcements + eightHours, ids(IINewsService::kTopTag, "period:5;order:desc"));
    // Top lists come most read first.
    const std::string top =
        Document(IINewsService::kTopTag, "calltype=C#&name=topnews&param=period:3;order:desc&pagesize=2");
    EXPECT_NE(top.find("<statcode>II100"), std::string::npos);

    EXPECT_EQ(ids(IINewsService::kNewsTag, "title:公告"), 100);
    EXPECT_EQ(ids(IINewsService::kNewsTag, "channel:4"), 100);
    EXPECT_EQ(ids(IINewsService::kNewsTag, "zelmcode:600000,600036"), 34);
    EXPECT_EQ(ids(IINewsService::kNewsTag, "title:no such words"), 0);
    // A date range far back holds nothing; none at all holds everything.
    EXPECT_EQ(
        Count(Document(IINewsService::kNewsTag,
                       "calltype=C#&name=x&param=section:market&pagesize=200&begindate=19900101&enddate=19900102"),
              "<i>"),
        0);
}

}  // namespace
}  // namespace testkit::standin
