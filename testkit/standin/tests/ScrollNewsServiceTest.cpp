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
