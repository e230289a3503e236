// The stand-in of the quotes page's push news against literal requests:
// a sector's latest headlines oldest first, as many as asked, an error for
// an unknown sector, and the journal of requests and publishes.
#include "testkit/standin/ScrollNewsService.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <fstream>

#include "testkit/Paths.h"
#include "testkit/TempDir.h"

namespace testkit::standin {
namespace {

NimraRequest ScrollRequest(const std::string& query) {
    NimraRequest r;
    r.commandTag = ScrollNewsService::kNewsTag;
    r.body = std::string{static_cast<char>(query.size() >> 8), static_cast<char>(query.size() & 0xFF)} + query;
    return r;
}

// The titles of an answer body (indicator 2007 of each record), in order.
std::vector<std::string> ScrollTitles(const std::string& body) {
    size_t at = 0;
    const auto u16 = [&] {
        const uint16_t v =
            static_cast<uint16_t>((static_cast<uint8_t>(body.at(at)) << 8) | static_cast<uint8_t>(body.at(at + 1)));
        at += 2;
        return v;
    };
    std::vector<std::string> titles;
    for (uint16_t n = u16(); n > 0; --n)
        for (uint16_t m = u16(); m > 0; --m) {
            const uint16_t id = u16();
            for (uint16_t k = u16(); k > 0; --k) {
                const uint16_t length = u16();
                if (id == 2007)
                    titles.push_back(body.substr(at, length));
                at += length;
            }
        }
    EXPECT_EQ(at, body.size());
    return titles;
}

TEST(ScrollNewsServiceTest, AnAnswerIsACountThenOneRecordPerHeadline) {
    ScrollHeadline h;
    h.sector = "s";
    h.title = "T";
    h.date = "2026-03-02 09:30:00";
    h.url = "u";
    h.source = "源";
    h.kind = 4;
    // Word 1; Word 6 indicators; each Word id, Word 1, Word length, bytes.
    const std::string want =
        std::string("\x00\x01\x00\x06", 4) + std::string("\x07\xD3\x00\x01\x00\x01", 6) + "s" +
        std::string("\x07\xD7\x00\x01\x00\x01", 6) + "T" + std::string("\x07\xD8\x00\x01\x00\x13", 6) +
        "2026-03-02 09:30:00" + std::string("\x07\xDA\x00\x01\x00\x01", 6) + "u" +
        std::string("\x07\xDB\x00\x01\x00\x01", 6) + "4" + std::string("\x07\xDC\x00\x01\x00\x03", 6) + "源";
    EXPECT_EQ(ScrollNewsService::answerBody({h}), want);
    EXPECT_EQ(ScrollNewsService::answerBody({}), std::string(2, '\0'));
}

TEST(ScrollNewsServiceTest, ASectorsLatestOldestFirstAnErrorForAnotherAndTheJournal) {
    TempDir dir;
    NimraServer server{std::string(32, '\x01')};
    ScrollNewsService news{
        server, 1, std::chrono::system_clock::now(), dir / "scroll.txt", std::chrono::milliseconds(0), 7};
    const std::optional<NimraReply> r =
        news.answer(ScrollRequest("calltype=C#&name=scrollnews&pagesize=10&sort=publishdate asc"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->prop, 2);
    const std::vector<std::string> titles = ScrollTitles(r->body);
    ASSERT_EQ(titles.size(), 10u);
    // The newest (60) comes last.
    EXPECT_TRUE(titles.back().ends_with(" 60")) << titles.back();
    EXPECT_TRUE(titles.front().ends_with(" 51")) << titles.front();

    news.publishOne();
    const std::vector<std::string> after =
        ScrollTitles(news.answer(ScrollRequest("calltype=C#&name=companynews&pagesize=3"))->body);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_TRUE(after.back().starts_with(std::string(ScrollNewsService::kPushedMark) + " 1 ")) << after.back();

    EXPECT_EQ(news.answer(ScrollRequest("calltype=C#&name=nosuch&pagesize=3"))->prop, 3);
    EXPECT_EQ(news.answer(ScrollRequest(""))->prop, 3);
    NimraRequest cut = ScrollRequest("calltype=C#&name=scrollnews");
    cut.body.resize(5);
    EXPECT_EQ(news.answer(cut)->prop, 3);
    NimraRequest other = ScrollRequest("x");
    other.commandTag = 0x58301771;
    EXPECT_FALSE(news.answer(other));

    std::ifstream in(dir / "scroll.txt");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "scrollnews pagesize=10");
    EXPECT_TRUE(lines[1].starts_with("publish scrollnews " + std::string(ScrollNewsService::kPushedMark) + " 1 "))
        << lines[1];
    EXPECT_TRUE(lines[1].ends_with(" subscriptions=0")) << lines[1];
}

}  // namespace
}  // namespace testkit::standin

namespace testkit::standin {
namespace {

// The shipped sectors are the ones the stand-in serves, and the quotes
// page's ticker names one of them: a sector renamed on one side only would
// leave the ticker empty.
TEST(ScrollNewsServiceTest, TheShippedSectorsAreServedAndTheTickerNamesOne) {
    pugi::xml_document config;
    ASSERT_TRUE(config.load_file((sourceDir() / "etc/HQ/NimraNewsConfig.xml").c_str()));
    std::vector<std::string> captions;
    for (pugi::xml_node sector : config.document_element().children()) {
        if (sector.type() != pugi::node_element)
            continue;
        captions.push_back(sector.attribute("caption").value());
        const pugi::xml_node query = sector.find_child_by_attribute("Name", "2003");
        ASSERT_TRUE(query) << captions.back();
        const std::string name = query.attribute("ValueGet").value();
        const auto& served = ScrollNewsService::sectors();
        EXPECT_NE(std::find(served.begin(), served.end(), name), served.end()) << name;
        // The stand-in publishes on the pulled name.
        EXPECT_EQ(query.attribute("ValuePut").value(), name);
    }
    ASSERT_FALSE(captions.empty());
    pugi::xml_document frame;
    ASSERT_TRUE(frame.load_file((sourceDir() / "etc/HQ/Frame/FP0001.hqc").c_str()));
    const pugi::xpath_node_set tickers = frame.select_nodes("//SCROLLNEWSCONTROL");
    ASSERT_FALSE(tickers.empty());
    for (const pugi::xpath_node& t : tickers)
        EXPECT_NE(std::find(captions.begin(), captions.end(), t.node().attribute("NewsSector").value()),
                  captions.end());
}

}  // namespace
}  // namespace testkit::standin

#include <zlib.h>

#include <cstring>

#include "platform/http/Http.h"
#include "platform/text/Text.h"

namespace testkit::standin {
namespace {

std::string Unpacked(const std::string& packed) {
    std::string out(1 << 20, '\0');
    uLongf size = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                         static_cast<uLong>(packed.size())),
              Z_OK);
    out.resize(size);
    return out;
}

platform::http::Response NewsAsk(const HttpServer& server, const std::string& target, const std::string& body = {}) {
    platform::http::Request q;
    q.url = "http://127.0.0.1:" + std::to_string(server.port()) + target;
    if (!body.empty()) {
        q.method = "POST";
        q.body = body;
    }
    platform::http::Response a = platform::http::perform(q);
    EXPECT_TRUE(a.completed()) << a.errorText;
    return a;
}

// The nine texts of each record of a channel answer.
std::vector<std::vector<std::string>> ChannelRecords(const std::string& body) {
    size_t at = 0;
    const auto le = [&](size_t n) {
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(body.at(at + i))) << (8 * i);
        at += n;
        return v;
    };
    std::vector<std::vector<std::string>> out;
    for (int16_t n = static_cast<int16_t>(le(2)); n > 0; --n) {
        std::vector<std::string> texts;
        for (int k = 0; k < 9; ++k) {
            const uint32_t length = le(4);
            texts.push_back(platform::text::cp936ToUtf8(body.substr(at, length)));
            at += length;
        }
        out.push_back(std::move(texts));
    }
    le(4);
    EXPECT_EQ(at, body.size());
    return out;
}

TEST(ScrollNewsChannelsTest, AShareHasItsRealTimeNewsAndEachChannelItsHeadlines) {
    TempDir dir;
    HttpServer realNews, channelServer;
    const auto now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 2} + std::chrono::hours(2);  // 10:00 UTC+8
    ScrollNewsChannels::serveOn(
        std::make_shared<ScrollNewsChannels>(std::map<std::string, std::string>{{"600000.SH", "浦发银行"}}, 7, now,
                                             dir.path() / "journal.txt"),
        realNews, channelServer);
    realNews.start();
    channelServer.start();

    // The share's news: a pinned notice, then twelve headlines newest first.
    platform::http::Response a =
        NewsAsk(realNews, std::string(ScrollNewsChannels::kRealNewsPath) + "?type=10000000&code=600000.sh&page=1");
    ASSERT_EQ(a.status, 200);
    pugi::xml_document doc;
    const std::string xml = Unpacked(a.body);
    ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
    std::vector<pugi::xml_node> items;
    for (pugi::xml_node item : doc.child("items").children("item"))
        items.push_back(item);
    ASSERT_EQ(items.size(), 13u);
    EXPECT_EQ(std::string(items[0].attribute("id").value()), "-1");
    EXPECT_EQ(std::string(items[0].attribute("type").value()), "公告");
    std::string previous = "99999999999999";
    for (size_t i = 1; i < items.size(); ++i) {
        const std::string date = items[i].attribute("date").value();
        EXPECT_EQ(date.size(), 14u);
        EXPECT_LT(date, previous);
        EXPECT_LE(date, "20260302100000");
        previous = date;
        EXPECT_EQ(std::string(items[i].attribute("name").value()), "浦发银行");
        EXPECT_EQ(std::string(items[i].attribute("title").value()).rfind("浦发银行：", 0), 0u);
        EXPECT_FALSE(std::string(items[i].attribute("source").value()).empty());
    }
    const std::string link = items[1].attribute("link").value();
    const std::string host = "http://127.0.0.1:" + std::to_string(realNews.port());
    ASSERT_EQ(link.rfind(host + ScrollNewsChannels::kArticlePath, 0), 0u) << link;
    EXPECT_EQ(NewsAsk(realNews, link.substr(host.size())).status, 200);
    // A code it does not know: an empty list.
    pugi::xml_document none;
    ASSERT_TRUE(none.load_string(
        Unpacked(NewsAsk(realNews, std::string(ScrollNewsChannels::kRealNewsPath) + "?code=X").body).c_str()));
    EXPECT_TRUE(none.child("items").children("item").begin() == none.child("items").children("item").end());

    // Each channel by its POST body and its query: twenty headlines of its own.
    for (const auto& [channel, caption] : ScrollNewsChannels::channels()) {
        a = NewsAsk(channelServer, std::string(ScrollNewsChannels::kChannelPath) + "?channel=" + channel + "&page=1",
                    channel);
        ASSERT_EQ(a.status, 200);
        const auto records = ChannelRecords(Unpacked(a.body));
        ASSERT_EQ(records.size(), 20u) << channel;
        for (const auto& r : records) {
            EXPECT_EQ(r[0].size(), 19u);  // yyyy-mm-dd hh:nn:ss
            EXPECT_EQ(r[2].rfind(caption + "·", 0), 0u) << r[2];
            EXPECT_EQ(r[5], caption);
            EXPECT_EQ(r[7].rfind("http://127.0.0.1:" + std::to_string(channelServer.port()), 0), 0u);
        }
        EXPECT_GT(records.front()[0], records.back()[0]);
    }
    EXPECT_TRUE(
        ChannelRecords(Unpacked(NewsAsk(channelServer, ScrollNewsChannels::kChannelPath, "nosuch").body)).empty());

    std::ifstream journal(dir.path() / "journal.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(journal, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "realnews 600000.SH");
    EXPECT_EQ(lines[2], "channel todayimportant");
}

}  // namespace
}  // namespace testkit::standin
