#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "kovra/calc/ZrKovraDataRequest.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "testkit/HttpServer.h"
#include "testkit/Packed.h"
#include "testkit/ServerClock.h"
#include "testkit/TempDir.h"
#include "testkit/standin/KovraService.h"

using namespace testkit::standin;

namespace {

// Takes ints so that values above 0x7F can be listed without a narrowing error. Zero bytes are
// kept, since each is appended as a character of its own.
std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v)
        s += static_cast<char>(b);
    return s;
}

}  // namespace

TEST(KovraService, TheMinimalWriterAgainstLiteralBytes) {
    // Characters a and b get the two-bit codes 00 and 01; "ab" is 0001.
    const std::vector<KovraNode> nodes = {{1, 0, true, "ab", "ab"}, {2, 1, false, "b", "b"}};
    const double stamp = 46357.5;
    // The leading 94 equals the length of the whole expected string, 5 + 8 + 5 + 4 + 44 + 6 + 11 +
    // 11, so adding a node or a phrase here changes it too.
    std::string expected = bytes({94, 0, 0, 0, 1});
    expected.append(reinterpret_cast<const char*>(&stamp), 8);
    expected += bytes({2, 0, 0, 0, 1});
    expected += bytes({2, 0, 2, 0});  // two phrases, both of two bits
    // With the two pairs before them these make 24 two-byte entries, however few phrases are in
    // use.
    for (int k = 0; k < 22; ++k)
        expected += bytes({0xFF, 0xFF});
    expected += bytes({0x00, 0x01, 'a', 0x01, 0x01, 'b'});
    // The name is 4 bits long, 0001, and fills its byte from the top: 0001 0000 is 0x10. Likewise
    // the 2 bits of "b", 01, become 0x40 in the next record. The 0x80 sets the top bit beside
    // parent 0 for the folder; the indicator below has it clear beside parent 1.
    expected += bytes({1, 0, 0, 0, 0, 0, 0, 0x80, 4, 0, 0x10});  // the folder "ab"
    expected += bytes({2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0x40});     // "b" below it
    EXPECT_EQ(kovraTreeFile(nodes, false, stamp), expected);
}

TEST(KovraService, TheTerminalReadsEveryCatalogueInBothLanguagesInTreeOrder) {
    std::size_t total = 0;
    for (int db = 0; db <= 2; ++db) {
        const std::vector<KovraNode> nodes = kovraCatalogue(db);
        total += nodes.size();
        // The root first; then every folder with its indicators before its
        // sub-folders, each followed by its own sub-tree.
        ASSERT_EQ(nodes.front().parent, 0u);
        // The path of folders from the root down to the current one; hadFolder runs parallel to it
        // and tells whether that folder has already had a sub-folder. The two must be pushed and
        // popped together.
        std::vector<std::uint32_t> open = {nodes.front().id};
        std::vector<bool> hadFolder = {false};
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            // Closes folders until the node's parent is on top. A parent that was closed earlier,
            // never seen, or is an indicator empties the stack, and the assertion below reports
            // the node. For example, with folder 2 under root 1, a next node with parent 1 pops 2;
            // a later node with parent 2 then fails.
            while (!open.empty() && open.back() != nodes[i].parent) {
                open.pop_back();
                hadFolder.pop_back();
            }
            ASSERT_FALSE(open.empty()) << "node " << i << " of " << db << " is out of order";
            if (nodes[i].folder) {
                hadFolder.back() = true;
                open.push_back(nodes[i].id);
                hadFolder.push_back(false);
            } else {
                ASSERT_FALSE(hadFolder.back()) << "indicator " << i << " of " << db << " after a sub-folder";
            }
        }
        for (const bool chinese : {true, false}) {
            auto tree = kovra::LoadKovraTreeFromStream(kovraTreeFile(nodes, chinese, 46357.5), 0);
            // Equal sizes are needed before the loop, which compares the two lists by position and
            // so checks the order as well.
            ASSERT_EQ(tree->Nodes.size(), nodes.size());
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                ASSERT_EQ(kovra::TKovraUtil::GetNodeName(*tree, tree->Nodes[i].get()),
                          chinese ? nodes[i].chinese : nodes[i].english);
                ASSERT_EQ(tree->Nodes[i]->ParentId, nodes[i].parent);
            }
        }
    }
    // The bounds are for the three databases together, not for each.
    EXPECT_GT(total, 2500u);
    EXPECT_LT(total, 4000u);
}

TEST(KovraService, ServesTheZippedCatalogueOfADatabaseAndLanguage) {
    testkit::TempDir work;
    testkit::HttpServer server;
    KovraService service(server, work.path());
    server.start();
    core::TZrHTTPClientWrapper client;
    std::string archive;
    // Asks for database 2 in English, hence the comparison with kovraCatalogue(2) and its english
    // names.
    client.Get(server.url(KovraService::kTreePath) + "?name=2&lan=e", archive);
    auto tree = kovra::LoadKovraTreeFromZipStream(archive, 0);
    const std::vector<KovraNode> nodes = kovraCatalogue(2);
    ASSERT_EQ(tree->Nodes.size(), nodes.size());
    EXPECT_EQ(kovra::TKovraUtil::GetNodeName(*tree, tree->Nodes[1].get()), nodes[1].english);
    // Stamped with the servers' day at noon (days since 1899-12-30), so the
    // next day's catalogue replaces a cached one.
    const std::chrono::sys_days today = testkit::dayOf(testkit::serverClockOf(std::chrono::system_clock::now()).date);
    EXPECT_EQ(tree->TimeStamp, (today - std::chrono::sys_days(std::chrono::year(1899) / 12 / 30)).count() + 0.5);
    // The calendar and the forecasts: a dozen indicators' next releases.
    for (const char* page : {"/kovrahome/calendar.aspx", "/kovrahome/forecast.aspx?type=en"}) {
        std::string html;
        client.Get(server.url(page), html);
        std::size_t rows = 0;
        // Searching on from at + 1 steps off the match just counted; from at itself the loop would
        // find the same row forever.
        for (std::size_t at = html.find("<tr><td>"); at != std::string::npos; at = html.find("<tr><td>", at + 1))
            ++rows;
        EXPECT_EQ(rows, 12u) << page;
        EXPECT_NE(html.find("GDP"), std::string::npos) << page;
    }
    // A database beyond the last, an unknown language and an empty name: each must come back as an
    // HTTP error, not as an empty catalogue.
    for (const char* query : {"?name=3&lan=c", "?name=0&lan=x", "?name=&lan=c"}) {
        std::string answer;
        EXPECT_THROW(client.Get(server.url(KovraService::kTreePath) + query, answer), core::EZrHttpError) << query;
    }
}

TEST(KovraService, TheDataServiceAnswersTheTerminalsRequestWithHistories) {
    testkit::TempDir work;
    testkit::HttpServer server;
    KovraService service(server, work.path());
    server.start();
    // A quarterly and a monthly indicator of the China-macro catalogue, and an id of none.
    const std::vector<KovraNode> nodes = kovraCatalogue(0);
    // The first indicator whose Chinese name contains the text. If there is none, the failure is
    // recorded but the test goes on with a default node.
    const auto leaf = [&nodes](const std::string& AName) {
        for (const KovraNode& n : nodes)
            if (!n.folder && n.chinese.find(AName) != std::string::npos)
                return n;
        ADD_FAILURE() << AName;
        return KovraNode{};
    };
    const KovraNode gdp = leaf("当季值"), cpi = leaf("当月同比");
    // Owns the series, while the list passed to the request holds bare pointers to them in the
    // same order. The answers are read through owned, so it has to outlive both requests.
    std::vector<std::unique_ptr<kovra::TZrKovraWorkfileSeries>> owned;
    kovra::TZrKovraSeriesList list;
    for (std::uint32_t id : {gdp.id, cpi.id, 99u}) {
        auto s = std::make_unique<kovra::TZrKovraWorkfileSeries>();
        s->SeriesInfo().Id = id;
        std::strcpy(s->SeriesInfo().Description, "s");
        list.push_back(s.get());
        owned.push_back(std::move(s));
    }
    // Fixes the terminal's day at 20 May 2024, in the middle of a month and a quarter, so that the
    // number of ended periods is known. The setting is shared beyond this test and is therefore
    // cleared after the request.
    kovra::SetKovraTodayForTesting([] { return kovra::EncodeKovraDay(2024, 5, 20); });
    kovra::TZrKovraDataRequestAdapter request(std::make_unique<core::TZrHTTPClientWrapper>(),
                                              "127.0.0.1:" + std::to_string(server.port()), nullptr, nullptr);
    request.SeriesList = list;
    request.RequestServerData();
    kovra::SetKovraTodayForTesting(nullptr);
    EXPECT_EQ(request.Header().Code, 1);
    // 2000Q1 to 2024Q1, and January 2000 to April 2024, the last ended month.
    ASSERT_EQ(owned[0]->Values.size(), 24u * 4 + 1);
    EXPECT_EQ(testkit::byCopy(owned[0]->Values.back().VEndDate), kovra::EncodeKovraDay(2024, 3, 31));
    // The 24 full years 2000 to 2023 give 288 months, and four of 2024 make 292; the quarterly
    // series has 96 + 1 = 97 values.
    ASSERT_EQ(owned[1]->Values.size(), 24u * 12 + 4);
    EXPECT_EQ(testkit::byCopy(owned[1]->Values.back().VEndDate), kovra::EncodeKovraDay(2024, 4, 30));
    for (const kovra::TZrKovraOneData& o : owned[1]->Values)
        EXPECT_TRUE(o.Value > -5 && o.Value < 25) << testkit::byCopy(o.Value);  // a year-on-year rate in per cent
    // The unknown id leaves its own series empty without spoiling the answer for the other two.
    EXPECT_TRUE(owned[2]->Values.empty());
    // The same history on every call.
    EXPECT_EQ(kovraHistory(gdp.id, 20240520).back().value, kovraHistory(gdp.id, 20240520).back().value);
    // Reporting an export: the header only.
    kovra::TZrKovraDataRequestAdapter report(std::make_unique<core::TZrHTTPClientWrapper>(),
                                             "127.0.0.1:" + std::to_string(server.port()), nullptr, nullptr);
    // Same three series as before, yet no items may come back. This request runs after the fixed
    // day was cleared, which doesn't matter as only the header is checked.
    report.ActionType = 2;
    report.SeriesList = list;
    report.RequestServerData();
    EXPECT_EQ(report.Header().Code, 1);
    EXPECT_EQ(report.Header().ItemsCount, 0);
}
