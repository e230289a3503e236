#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <map>

#include <pugixml.hpp>

#include "core/des/uZrEncrypt.h"
#include "core/http/UHttpCommIntf.h"
#include "outside/tools/Tools.h"
#include "platform/text/Base64.h"
#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
#include "testkit/standin/ResearchService.h"

namespace testkit::standin {
namespace {

// Three shares and an index, each with the same 200 days of bars.
std::vector<Security> ResearchUniverse() {
    std::vector<Security> u(4);
    u[0] = {"600000.SH", "浦发银行", "", false, 1000, Kind::Share};
    u[1] = {"000001.SZ", "平安银行", "", false, 1200, Kind::Share};
    u[2] = {"000300.SH", "沪深300", "", true, 400000, Kind::Index};
    u[3] = {"600009.SH", "上海机场", "", false, 3000, Kind::Share};
    return u;
}

std::vector<quote::Bar> ResearchBars(const std::string&) {
    std::vector<quote::Bar> bars;
    for (int32_t d = 0; d < 200; ++d)
        bars.push_back({20260101 + (d / 28) * 100 + d % 28, 0, 1000, 1010, 990, 1000 + d, 1, 1});
    return bars;
}

HttpRequest ResearchGet(const std::string& APath, const std::string& AName, const std::string& AValue) {
    HttpRequest r;
    r.method = "GET";
    r.path = APath;
    r.query = {{AName, AValue}};
    return r;
}

// A packed answer unpacked and read back as UTF-8.
std::string Unpacked(const std::string& APacked) {
    std::string out(1 << 16, '\0');
    uLongf size = out.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(APacked.data()),
                         static_cast<uLong>(APacked.size())),
              Z_OK);
    out.resize(size);
    return platform::text::cp936ToUtf8(out);
}

// A research request as the terminal sends it: the query enciphered.
HttpRequest OrvaneGet(const std::string& AQuery) {
    HttpRequest r;
    r.method = "GET";
    r.path = kOrvaneWirePath;
    r.target = std::string(kOrvaneWirePath) + "?" + core::TZrEncrypt::InfoEncode(AQuery);
    return r;
}

TEST(StandinResearch, BodiesAsTheClientReadsThem) {
    EXPECT_EQ(Unpacked(packedMines({{20260105, 93000, "A&B", "g1", "正文"}}, true)),
              "<?xml version=\"1.0\" encoding=\"GB2312\"?><mines><mine><datetime>20260105 093000</datetime>"
              "<title>A&amp;B</title><guid>g1</guid><content>正文</content></mine></mines>");
    EXPECT_EQ(Unpacked(packedMines({{20260105, 93000, "t", "g1", "正文"}}, false)),
              "<?xml version=\"1.0\" encoding=\"GB2312\"?><mines><mine><datetime>20260105 093000</datetime>"
              "<title>t</title><guid>g1</guid></mine></mines>");
}

TEST(StandinResearch, SharesHaveRatingsTargetsAndMinesOnTheirTradingDays) {
    const ResearchService service(ResearchUniverse(), 7, ResearchBars);
    const std::vector<quote::Bar> bars = ResearchBars("");
    const auto traded = [&](int32_t date) {
        return std::any_of(bars.begin(), bars.end(), [&](const quote::Bar& b) { return b.date == date; });
    };
    for (const char* code : {"600000.SH", "000001.SZ"}) {
        SCOPED_TRACE(code);
        const std::vector<RatingChange> ratings = service.ratings(code);
        ASSERT_GE(ratings.size(), 3u);
        for (size_t i = 0; i < ratings.size(); ++i) {
            EXPECT_TRUE(traded(ratings[i].date));
            EXPECT_TRUE(ratings[i].flag >= -1 && ratings[i].flag <= 1);
            EXPECT_FALSE(ratings[i].title.empty());
            if (i > 0) {
                EXPECT_LE(ratings[i - 1].date, ratings[i].date);
            }
        }
        const std::vector<InfoMine> before = service.mines(code, false), today = service.mines(code, true);
        ASSERT_FALSE(before.empty());
        for (const InfoMine& m : before)
            EXPECT_TRUE(traded(m.date) && m.date < bars.back().date);
        ASSERT_EQ(today.size(), 2u);
        EXPECT_EQ(today[0].date, bars.back().date);
    }
    // The same seed gives the same answers; an index has none.
    EXPECT_EQ(service.orvaneText("type=46&zelmcode=600000.SH"),
              ResearchService(ResearchUniverse(), 7, ResearchBars).orvaneText("type=46&zelmcode=600000.SH"));
    EXPECT_TRUE(service.ratings("000300.SH").empty());
    EXPECT_TRUE(service.mines("000300.SH", false).empty());
    EXPECT_EQ(service.targetPrices("000300.SH").high, 0);
    EXPECT_EQ(service.targetPrices("600009.SH").high, 0);
    EXPECT_FALSE(service.ratings("600009.SH").empty());
    // Target prices lie around the last close (11.99), highest first; the
    // band's ends are views' own targets, each view carrying its own.
    for (uint64_t seed = 1; seed < 20; ++seed) {
        const ResearchService seeded(ResearchUniverse(), seed, ResearchBars);
        const TargetPrices p = seeded.targetPrices("600000.SH");
        const std::vector<double> views = seeded.viewTargets("600000.SH");
        EXPECT_GE(p.high, p.average);
        EXPECT_GE(p.average, p.low);
        EXPECT_TRUE(p.low > 10 && p.high < 17) << p.low << " " << p.high;
        EXPECT_EQ(views.size(), seeded.ratings("600000.SH").size());
        EXPECT_NE(std::find(views.begin(), views.end(), p.high), views.end()) << seed;
        EXPECT_NE(std::find(views.begin(), views.end(), p.low), views.end()) << seed;
        EXPECT_GT(*std::max_element(views.begin(), views.end()), *std::min_element(views.begin(), views.end()))
            << "the views' targets spread";
    }
}

// The day's research reports: a few per share in the trading hours, at
// least one for a code ending in 0, none for an index; the whole list in
// one answer, or one share's.
TEST(StandinResearch, TheDaysReportsOfEveryShare) {
    const ResearchService service(ResearchUniverse(), 7, ResearchBars);
    for (uint64_t seed = 1; seed < 10; ++seed)
        EXPECT_FALSE(ResearchService(ResearchUniverse(), seed, ResearchBars).dayReports("600000.SH").empty());
    EXPECT_TRUE(service.dayReports("000300.SH").empty());
    std::size_t all = 0;
    for (const char* code : {"600000.SH", "000001.SZ", "600009.SH"}) {
        const std::vector<DayReport> own = service.dayReports(code);
        all += own.size();
        EXPECT_LE(own.size(), 3u);
        for (std::size_t i = 0; i < own.size(); ++i) {
            const int hhmm = std::stoi(own[i].time);
            EXPECT_TRUE((hhmm >= 930 && hhmm <= 1130) || (hhmm >= 1300 && hhmm <= 1500)) << own[i].time;
            EXPECT_EQ(own[i].code, code);
            EXPECT_TRUE(own[i].change >= -1 && own[i].change <= 3 && own[i].change != 2);
            if (i > 0) {
                EXPECT_LE(own[i - 1].time, own[i].time);
            }
        }
    }
    EXPECT_EQ(service.dayReports().size(), all);
    // The radar's first poll gets the day's views, a later one those after
    // the last time it was told.
    const std::string first = service.orvaneText("type=47&time=notime");
    ASSERT_EQ(first.rfind("flag=1&type=47&u=1&time=", 0), 0u);
    const std::string list = first.substr(first.find("&list=") + 6);
    EXPECT_EQ(static_cast<std::size_t>(std::count(list.begin(), list.end(), ';')) + 1, all);
    const std::string last = first.substr(24, 4);
    EXPECT_EQ(service.orvaneText("type=47&time=" + last), "flag=0&type=47&time=" + last);
    EXPECT_EQ(std::count(list.begin(), list.end(), '|'), static_cast<long>(all * 12));
}

// The recommendation list names the A shares (600000.SH first, no index),
// each with its two pages, in a document of code page 936 under Base64.
TEST(StandinResearch, TheRecommendedSharesAreTheAShares) {
    const std::optional<std::string> bytes =
        platform::text::base64DecodeStrict(ResearchService(ResearchUniverse(), 7, ResearchBars).recommendedShares());
    ASSERT_TRUE(bytes);
    const std::string xml = platform::text::cp936ToUtf8(*bytes);
    EXPECT_NE(xml.find("encoding=\"GB2312\""), std::string::npos);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    std::vector<std::string> codes;
    for (pugi::xml_node item : doc.document_element().children("StockItem")) {
        const std::string code = item.child_value("ZelmCode");
        codes.push_back(code);
        EXPECT_EQ(item.child_value("RecommendStock"), "/Recommend/Stock.aspx?code=" + code);
        EXPECT_EQ(item.child_value("CustomerList"), "/Recommend/Customers.aspx?code=" + code);
        EXPECT_STREQ(item.child_value("Remark"), "机构推荐");
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"600000.SH", "000001.SZ", "600009.SH"}));
}

TEST(StandinResearch, AnswersByPathCodeAndGuid) {
    const ResearchService service(ResearchUniverse(), 7, ResearchBars);
    // The research wire: the reply deciphers with the query's key.
    const std::string query = "type=48&zelmcode=600000.SH&u=U&key=05093007";
    HttpAnswer a = service.answer(OrvaneGet(query));
    EXPECT_EQ(a.status, 200);
    std::string text;
    ASSERT_TRUE(core::ExtractZippedDESData(a.body, "05093007", text));
    EXPECT_EQ(text, service.orvaneText(query));
    const TargetPrices p = service.targetPrices("600000.SH");
    char band[64];
    std::snprintf(band, sizeof band, "flag=1&type=48&list=%s|%s|%s", testkit::fixedC(p.average, 2).c_str(),
                  testkit::fixedC(p.high, 2).c_str(), testkit::fixedC(p.low, 2).c_str());
    EXPECT_EQ(text, band);
    EXPECT_EQ(service.orvaneText("type=48&zelmcode=600009.SH"), "flag=0&type=48");
    // Each view in the share's list carries its own target; a view's detail
    // gives the target of the view before it as its previous price.
    const std::vector<RatingChange> views = service.ratings("600000.SH");
    const std::vector<double> targets = service.viewTargets("600000.SH");
    ASSERT_GE(views.size(), 2u);
    const std::string list = service.orvaneText("type=42&id=600000.SH");
    std::map<std::string, std::string> targetOf;  // id -> the record's target
    for (const std::string& record : platform::text::splitDelimited(list.substr(list.find("list=") + 5), ';')) {
        const std::vector<std::string> fields = platform::text::splitDelimited(record, '|');
        ASSERT_GE(fields.size(), 8u) << record;
        targetOf[fields[0]] = fields[7];
    }
    for (std::size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(targetOf[ResearchService::viewId("600000.SH", views[i], i)], testkit::fixedC(targets[i], 2)) << i;
    }
    char previous[32];
    std::snprintf(previous, sizeof previous, "|0|%s|", testkit::fixedC(targets[0], 2).c_str());
    EXPECT_NE(service.orvaneText("type=43&id=" + ResearchService::viewId("600000.SH", views[1], 1)).find(previous),
              std::string::npos);
    const std::string ratings = service.orvaneText("type=46&zelmcode=600000.SH");
    EXPECT_EQ(ratings.rfind("flag=1&type=46&list=", 0), 0u);
    EXPECT_EQ(static_cast<std::size_t>(std::count(ratings.begin(), ratings.end(), ';')) + 1,
              service.ratings("600000.SH").size());
    a = service.answer(ResearchGet(kHistoryMinePath, "StockCode", "600000.SH"));
    EXPECT_EQ(Unpacked(a.body), Unpacked(packedMines(service.mines("600000.SH", false), false)));
    a = service.answer(ResearchGet(kRealMinePath, "StockCode", "600000.SH"));
    EXPECT_NE(Unpacked(a.body).find("<content>"), std::string::npos);
    const InfoMine first = service.mines("600000.SH", false).front();
    a = service.answer(ResearchGet(kHistoryMinePath, "guid", first.guid));
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(Unpacked(a.body),
              "<?xml version=\"1.0\" encoding=\"GB2312\"?><mine><content>" + first.content + "</content></mine>");
    EXPECT_EQ(service.answer(ResearchGet(kHistoryMinePath, "guid", "600000.SH-1-2")).status, 404);
    // An unknown code has no data, not an error.
    EXPECT_EQ(service.orvaneText("type=46&zelmcode=X<1>"), "flag=0&type=46");
}

TEST(StandinResearch, BrowsingPagesSelectionsSmsListsAndPictures) {
    const ResearchService service(ResearchUniverse(), 7, ResearchBars);
    // Pages of every share's views in the period, by institutions and levels.
    const auto page = [&](const std::string& AWriters, int APage, const std::string& ALevels) {
        const std::string text =
            service.orvaneText("type=42&w=" + AWriters + "&pagecount=2&pageno=" + std::to_string(APage) +
                               "&id=&begin=20260101&end=20261231&level=" + ALevels);
        const std::string list = text.substr(text.find("list=") + 5);
        return list.empty() ? std::vector<std::string>{} : platform::text::splitDelimited(list, ';');
    };
    const std::vector<std::string> first = page("1|", 1, "1|2|3|4|5"), second = page("1|", 2, "1|2|3|4|5");
    ASSERT_EQ(first.size(), 2u);
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(platform::text::splitDelimited(first[0], '|').size(), 12u);
    EXPECT_TRUE(page("2|57", 1, "1|2|3|4|5").empty());  // no research institution chosen
    for (const std::string& v : page("1|", 1, "4")) {
        const std::vector<std::string> parts = platform::text::splitDelimited(v, '|');
        ASSERT_EQ(parts.size(), 12u) << v;
        EXPECT_EQ(parts[6], "4") << v;
    }
    // A share's rating details: date, institution id, rating, price, change.
    const std::string details = service.orvaneText("type=45&d=30&w=1|&t=1&zelmcode=600000.SH");
    EXPECT_EQ(static_cast<std::size_t>(std::count(details.begin(), details.end(), ';')) + 1,
              service.ratings("600000.SH").size());
    // The SMS list: removals and additions by whole codes, at most 20.
    EXPECT_EQ(service.orvaneText("type=13"), "flag=1&type=13&list=600000.SH;600036.SH;000001.SZ");
    service.orvaneText("type=19&zelmcode=600036.SH;000001.SZ");
    service.orvaneText("type=18&zelmcode=000001.SZ;600009.SH");
    EXPECT_EQ(service.orvaneText("type=13"), "flag=1&type=13&list=600000.SH;000001.SZ;600009.SH");
    EXPECT_NE(service.orvaneText("type=18&zelmcode=X.SH").find("无法添加"), std::string::npos);
    EXPECT_EQ(service.orvaneText("type=14"), "flag=1&type=14&phone=12345");
    // The K-line picture: a PNG under the ".jpg" name, none for an index.
    HttpRequest r;
    r.method = "GET";
    r.path = std::string(kKLinePicturePrefix) + "600000.SH.jpg";
    const HttpAnswer picture = service.klineAnswer(r);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    r.path = std::string(kKLinePicturePrefix) + "000300.SH.jpg";
    EXPECT_EQ(service.klineAnswer(r).status, 404);
}

}  // namespace
}  // namespace testkit::standin

namespace testkit::standin {
namespace {

// The home page's files of the share's last 20 days, as digests and a
// bundle of the file servers' framing.
TEST(StandinResearch, TheHomePagesFilesOfTheLastTradingDays) {
    const ResearchService service(ResearchUniverse(), 7, ResearchBars);
    const std::vector<quote::Bar> bars = ResearchBars("");
    const int32_t today = bars.back().date;
    EXPECT_TRUE(service.homeFiles(bars[bars.size() - 21].date).empty());
    const auto files = service.homeFiles(today);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].first, "FileList_6004.xml");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(files[0].second.c_str()));
    EXPECT_EQ(std::string(doc.child("FileList").attribute("date").value()), std::to_string(today));
    ASSERT_TRUE(doc.load_string(files[1].second.c_str()));
    EXPECT_TRUE(doc.child("FileDetail"));

    HttpRequest r;
    r.path = kOrvaneFilesPath;
    const std::string name = std::to_string(today) + "\\FileList_6004.xml";
    r.query = {{"cfg", "orvane"}, {"files", name + ";19000101\\FileList_6004.xml"}};
    const std::string digests = service.answer(r).body;
    EXPECT_EQ(digests.substr(10), name + ":" + tools::MD5Encode(files[0].second));
    r.query.push_back({"type", "1"});
    const std::string bundle = service.answer(r).body;
    EXPECT_EQ(bundle.substr(0, 10), std::string("888888\x01\0\0\0", 10));
}

}  // namespace
}  // namespace testkit::standin
