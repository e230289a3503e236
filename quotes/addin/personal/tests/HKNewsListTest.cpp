#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "core/http/UHttpCommIntf.h"
#include "core/url/UrlMgr.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/text/Text.h"
#include "quotes/addin/personal/HKNewsList.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

using namespace quotes::addin::personal;

namespace {

// Junk, the marker, a little-endian length and the text in code page 936.
std::string marked(const std::string& AText) {
    const std::string ansi = platform::text::utf8ToCp936(AText);
    std::string out = "ab888888";
    const auto n = static_cast<std::uint32_t>(ansi.size());
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
    return out + ansi;
}

const std::string kAllAnswer =
    "flag=1&total=300&page=3&reports=http%3A%2F%2Fr.example%2F1.pdf|腾讯控股研报|2026-12-01;"
    "broken|only two;http%3A%2F%2Fr.example%2F3.pdf|汇丰|2026-11-30|extra";

TEST(HKNewsAnswer, RowsNumberFromTheEarlierPagesAndKeepTheirListPositions) {
    const auto rows = ReadHKNewsAnswer(marked(kAllAnswer), false, 40);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0], (THKNewsRow{"41", "2026-12-01", "腾讯控股研报", "http://r.example/1.pdf"}));
    EXPECT_EQ((*rows)[1], (THKNewsRow{"43", "2026-11-30", "汇丰", "http://r.example/3.pdf"}));

    const auto single = ReadHKNewsAnswer(marked("flag=1&reports=a|T|D"), true, 0);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->size(), 1u);
    const auto none = ReadHKNewsAnswer(marked("flag=1&reports="), true, 0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(HKNewsAnswer, RefusesWhatIsNotAGoodAnswer) {
    std::string overLong = marked("flag=1&reports=a|T|D");
    overLong[6] = 0x7F;  // the length runs past the body
    const struct {
        std::string body;
        bool security;
    } cases[] = {
        {"888888\x01", true},                            // too short
        {"no marker at all in here", true},              // no message
        {overLong, true},                                //
        {marked("flag=0&reports=a|T|D"), true},          // flag not 1
        {marked("reports=a|T|D&x=1"), true},             // no flag
        {marked("flag=1&reports=a|T|D"), false},         // 2 pairs for all stocks
        {marked("flag=1&a=1&b=2&reports=a|T|D"), true},  // 4 pairs for one security
        {marked("flag=1&a=1&reports=a|T|D"), false},     // 3 pairs
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(ReadHKNewsAnswer(c.body, c.security, 0, &why)) << c.body;
        EXPECT_FALSE(why.empty());
    }
}

class HKNewsListTest : public ::testing::Test {
protected:
    void SetUp() override {
        comm = zrMake<core::TGlobeCommIntfC>();
        urls = std::make_unique<core::TURLMgr>(dir.write("UrlFactory.xml", R"(<Root>
  <UrlItem name="HKNewsAll"><URL>/hk/list.aspx</URL>
    <PARAMS><p name="type"/><p name="count"/><p name="page"/></PARAMS></UrlItem>
  <UrlItem name="HKNewsSingle"><URL>/hk/list.aspx</URL>
    <PARAMS><p name="type"/><p name="code"/></PARAMS></UrlItem>
</Root>)"));
        server.on("GET", "/hk/list.aspx", [this](const testkit::HttpRequest& r) {
            const std::string page = r.target.substr(r.target.rfind('=') + 1);
            testkit::HttpAnswer a = testkit::httpAnswer(200, answers(r.target));
            if (page == slowPage)
                a.delay = std::chrono::milliseconds(400);
            return a;
        });
        server.start();
        list = std::make_unique<TZrHKNewsList>(comm, urls.get(), "http://127.0.0.1:" + std::to_string(server.port()));
        list->OnChanged = [this](const std::string& AWhy) {
            ++changes;
            lastWhy = AWhy;
        };
    }
    void TearDown() override {
        list.reset();
        server.stop();
        comm->CleanUp();
    }
    bool waitChanges(int n) {
        return testkit::waitFor([&] {
            list->Window().pump();
            return changes >= n;
        });
    }
    std::string answers(const std::string& ATarget) {
        if (ATarget.find("type=0") != std::string::npos)
            return marked(ATarget.find("00700.HK") != std::string::npos ? "flag=1&reports=u|腾讯|2026-12-01"
                                                                        : "flag=1&reports=");
        const std::string page = ATarget.substr(ATarget.rfind('=') + 1);
        if (page == "9")
            return marked("flag=0&x=1&y=2&reports=");
        return marked("flag=1&total=100&page=" + page + "&reports=u" + page + "|title " + page + "|2026-12-0" + page);
    }

    testkit::TempDir dir{"hknews"};
    testkit::HttpServer server;
    ZrPtr<core::TGlobeCommIntfC> comm;
    std::unique_ptr<core::TURLMgr> urls;
    std::unique_ptr<TZrHKNewsList> list;
    std::string slowPage = "-";
    int changes = 0;
    std::string lastWhy;
};

TEST_F(HKNewsListTest, PagesThroughAllStocksAndANewerPageVoidsTheOlder) {
    list->Start(false, "");
    ASSERT_TRUE(waitChanges(1));
    EXPECT_EQ(lastWhy, "");
    ASSERT_EQ(list->Rows().size(), 1u);
    EXPECT_EQ(list->Rows()[0], (THKNewsRow{"1", "2026-12-01", "title 1", "u1"}));
    EXPECT_NE(server.requests()[0].target.find("type=1&count=20&page=1"), std::string::npos);
    EXPECT_FALSE(list->FirstPage()) << "already on page 1";
    EXPECT_FALSE(list->PriorPage());

    // Page 2 answers late; page 3 is asked meanwhile and wins.
    slowPage = "2";
    EXPECT_TRUE(list->NextPage());
    ASSERT_TRUE(server.waitForRequests(2));  // page 2 is on its way
    EXPECT_TRUE(list->NextPage());
    ASSERT_TRUE(waitChanges(2));
    EXPECT_EQ(list->PageNumber(), 3);
    EXPECT_EQ(list->Rows()[0].Number, "41");
    EXPECT_EQ(list->Rows()[0].Title, "title 3");
    // Long after the late page 2 would have come, page 3 still stands.
    testkit::waitFor(
        [&] {
            list->Window().pump();
            return false;
        },
        std::chrono::milliseconds(700));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(list->Rows()[0].Title, "title 3");

    EXPECT_TRUE(list->PriorPage());
    ASSERT_TRUE(waitChanges(3));
    EXPECT_EQ(list->Rows()[0].Number, "21");
}

TEST_F(HKNewsListTest, AFailedAnswerLeavesTheGridAndAnEmptyGridShowsThePlaceholder) {
    list->Start(false, "");
    ASSERT_TRUE(waitChanges(1));
    const auto before = list->Rows();
    // Page 9's answer has flag 0: the rows of page 1 stay.
    for (int i = 0; i < 8; ++i)
        list->NextPage();
    ASSERT_TRUE(waitChanges(2));
    EXPECT_NE(lastWhy, "");
    EXPECT_EQ(list->Rows(), before);

    list->Start(true, "00700.HK");
    ASSERT_TRUE(waitChanges(3));
    ASSERT_EQ(list->Rows().size(), 1u);
    EXPECT_EQ(list->Rows()[0].Title, "腾讯");
    EXPECT_FALSE(list->NextPage()) << "one security's list has no pages";

    list->Start(true, "00005.HK");
    ASSERT_TRUE(waitChanges(4));
    ASSERT_EQ(list->Rows().size(), 1u);
    EXPECT_EQ(list->Rows()[0].Title, kHKNewsNoReports);

    server.stop();  // a server that is gone: the grid stays
    list->Start(true, "00700.HK");
    ASSERT_TRUE(waitChanges(5));
    EXPECT_NE(lastWhy, "");
    EXPECT_EQ(list->Rows()[0].Title, kHKNewsNoReports);
}

TEST(HKNewsListAlone, WithoutServerOrTemplateTheGridShowsThePlaceholder) {
    auto comm = zrMake<core::TGlobeCommIntfC>();
    TZrHKNewsList list(comm, nullptr, "");
    std::string why;
    list.OnChanged = [&](const std::string& AWhy) { why = AWhy; };
    list.Start(false, "");
    EXPECT_FALSE(why.empty());
    ASSERT_EQ(list.Rows().size(), 1u);
    EXPECT_EQ(list.Rows()[0].Title, kHKNewsNoReports);
    comm->CleanUp();
}

}  // namespace
