#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "kovra/core/ZrKovraTree.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/standin/KovraService.h"

using namespace testkit::standin;

namespace {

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
    std::string expected = bytes({94, 0, 0, 0, 1});
    expected.append(reinterpret_cast<const char*>(&stamp), 8);
    expected += bytes({2, 0, 0, 0, 1});
    expected += bytes({2, 0, 2, 0});  // two phrases, both of two bits
    for (int k = 0; k < 22; ++k)
        expected += bytes({0xFF, 0xFF});
    expected += bytes({0x00, 0x01, 'a', 0x01, 0x01, 'b'});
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
        std::vector<std::uint32_t> open = {nodes.front().id};
        std::vector<bool> hadFolder = {false};
        for (std::size_t i = 1; i < nodes.size(); ++i) {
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
            ASSERT_EQ(tree->Nodes.size(), nodes.size());
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                ASSERT_EQ(kovra::TKovraUtil::GetNodeName(*tree, tree->Nodes[i].get()),
                          chinese ? nodes[i].chinese : nodes[i].english);
                ASSERT_EQ(tree->Nodes[i]->ParentId, nodes[i].parent);
            }
        }
    }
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
    client.Get(server.url(KovraService::kTreePath) + "?name=2&lan=e", archive);
    auto tree = kovra::LoadKovraTreeFromZipStream(archive, 0);
    const std::vector<KovraNode> nodes = kovraCatalogue(2);
    ASSERT_EQ(tree->Nodes.size(), nodes.size());
    EXPECT_EQ(kovra::TKovraUtil::GetNodeName(*tree, tree->Nodes[1].get()), nodes[1].english);
    for (const char* query : {"?name=3&lan=c", "?name=0&lan=x", "?name=&lan=c"}) {
        std::string answer;
        EXPECT_THROW(client.Get(server.url(KovraService::kTreePath) + query, answer), core::EZrHttpError) << query;
    }
}
