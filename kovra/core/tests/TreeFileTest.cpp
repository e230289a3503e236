#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraCompress.h"
#include "kovra/core/ZrKovraTree.h"
#include "platform/text/Text.h"
#include "testkit/Packed.h"

using namespace kovra;

namespace {

constexpr double kStamp = 45366.5;  // 15 March 2024, noon

std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v)
        s += static_cast<char>(b);
    return s;
}

std::string le32(std::uint32_t v) {
    return bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}

std::string stampBytes(double d) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &d, 8);
    return s;
}

TKovraTreeSerializer writerOf(const std::vector<std::string>& names) {
    TKovraTreeSerializer w;
    std::uint32_t id = 1;
    for (const std::string& n : names)
        w.TreeNodes.push_back({n, id++, 0, false});
    return w;
}

std::vector<std::string> decodedNames(const TKovraTree& tree) {
    std::vector<std::string> out;
    for (const auto& n : tree.Nodes)
        out.push_back(TKovraUtil::GetNodeName(tree, n.get()));
    return out;
}

}  // namespace

TEST(TreeFileTest, ThreeNamesMakeTheWorkedExampleByteForByte) {
    TKovraTreeSerializer w = writerOf({"a", "b", "b"});
    w.TreeNodes[0].IsFolder = true;
    w.TreeNodes[1].ParentId = 1;
    const std::string file = w.Serialize(true, kStamp);
    // 18 header + 48 count block + "b" (01 01 62) + "a" (00 01 61) + 3 x 11 node bytes = 105.
    std::string expected = le32(105) + bytes({1}) + stampBytes(kStamp) + le32(3) + bytes({1});
    expected += bytes({2, 0, 2, 0});
    for (int k = 0; k < 22; ++k)
        expected += bytes({0xFF, 0xFF});
    expected += bytes({0x01, 0x01, 0x62, 0x00, 0x01, 0x61});
    expected += le32(1) + le32(0x80000000u) + bytes({2, 0, 0x00});  // folder "a": code 00
    expected += le32(2) + le32(1) + bytes({2, 0, 0x40});            // "b": code 01
    expected += le32(3) + le32(0) + bytes({2, 0, 0x40});
    EXPECT_EQ(file, expected);

    TKovraTree tree;
    ASSERT_TRUE(TKovraTreeSerializer::Deserialize(tree, file, 0));
    EXPECT_EQ(decodedNames(tree), (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(tree.Nodes[0]->PFlags, 16);
    EXPECT_EQ(tree.Nodes[1]->PFlags, 1);
    EXPECT_EQ(testkit::byCopy(tree.Nodes[1]->ParentId), 1);
    EXPECT_EQ(tree.TimeStamp, kStamp);
}

TEST(TreeFileTest, EnglishWordsEndAtSeparatorsAndAnOpenWordIsNoPhrase) {
    TKovraCompressHelper h;
    h.IsChinese = false;
    h.AddName("GDP,real");
    h.AddName("GDP,real");
    h.Build();
    std::vector<std::string> texts;
    for (const TKovraPhrase* p : h.SortList())
        texts.push_back(p->Text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "GDP"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), ","), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "real"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "r"), texts.end());
}

TEST(TreeFileTest, GroupsOfFiveThousandAndALargeRoundTrip) {
    std::vector<std::string> names;
    const char* words[] = {"国内生产总值", "居民消费价格指数", "货币供应量", "进出口", "工业增加值", "GDP", "同比",
                           "累计"};
    for (int i = 0; i < 20000; ++i)
        names.push_back(std::string(words[i % 8]) + ":" + words[(i / 8) % 8] + std::to_string(i % 97));
    names[7] = "";
    TKovraTreeSerializer w = writerOf(names);
    const std::string file = w.Serialize(true, kStamp);
    auto tree = LoadKovraTreeFromStream(file, 0);
    ASSERT_EQ(tree->StringTables.size(), 4u);
    EXPECT_EQ(tree->Nodes[4999]->STIndex, 0);
    EXPECT_EQ(tree->Nodes[5000]->STIndex, 1);
    EXPECT_EQ(decodedNames(*tree), names);

    TKovraTreeSerializer five = writerOf(std::vector<std::string>(5001, "x"));
    auto t2 = LoadKovraTreeFromStream(five.Serialize(false, kStamp), 0);
    EXPECT_EQ(t2->StringTables.size(), 2u);
    EXPECT_EQ(TKovraUtil::GetNodeName(*t2, t2->Nodes[5000].get()), "x");  // table 1, item 0
    EXPECT_EQ(t2->FindANode(5001), t2->Nodes[5000].get());
    EXPECT_EQ(t2->FindANode(99999), nullptr);
}

TEST(TreeFileTest, GroupsWithOneOrNoPhraseStayReadable) {
    // One phrase: it gets the two-bit code 00 (count 1, then 00 01 'a').
    const std::string one = writerOf({"a", "a"}).Serialize(true, kStamp);
    EXPECT_EQ(one.substr(18, 4), bytes({1, 0, 1, 0}));
    EXPECT_EQ(one.substr(66, 3), bytes({0x00, 0x01, 'a'}));
    EXPECT_EQ(decodedNames(*LoadKovraTreeFromStream(one, 0)), (std::vector<std::string>{"a", "a"}));
    // No phrase: an empty table, names of no bits.
    const std::string none = writerOf({"", ""}).Serialize(true, kStamp);
    EXPECT_EQ(none.size(), 18u + 48u + 2 * 10u);
    EXPECT_EQ(none.substr(18, 4), bytes({0, 0, 0xFF, 0xFF}));
    EXPECT_EQ(decodedNames(*LoadKovraTreeFromStream(none, 0)), (std::vector<std::string>{"", ""}));
}

TEST(TreeFileTest, ADeepCodeTreeIsLimitedToTwentyFourBits) {
    // Two-byte characters with Fibonacci counts give a Huffman tree 25 levels
    // deep (codes of 26 bits); English mode keeps them single-unit phrases.
    std::vector<std::string> chars;
    for (int i = 0; i < 26; ++i)
        chars.push_back(bytes({0xB0 + i / 10, 0xA1 + i % 10}));
    std::string all;
    std::uint64_t a = 1, b = 1;
    for (int i = 0; i < 26; ++i) {
        for (std::uint64_t k = 0; k < a; ++k)
            all += chars[static_cast<std::size_t>(i)];
        std::uint64_t next = a + b;
        a = b;
        b = next;
    }
    TKovraCompressHelper h;
    h.IsChinese = false;
    std::vector<std::string> names;
    for (std::size_t at = 0; at < all.size(); at += 200)
        names.push_back(all.substr(at, 200));
    ASSERT_LE(names.size(), 5000u);
    for (const std::string& n : names)
        h.AddName(n);
    h.Build();
    std::uint16_t longest = 0;
    for (const TKovraPhrase* p : h.SortList())
        longest = std::max(longest, p->CodeLength);
    EXPECT_LE(longest, 24);
    EXPECT_EQ(h.SortList().size(), 26u);

    TKovraTreeSerializer w;
    for (std::size_t i = 0; i < names.size(); ++i)
        w.TreeNodes.push_back({"", static_cast<std::uint32_t>(i), 0, false});
    // The writer takes UTF-8; these bytes are code page 936 already, so decode them first.
    for (std::size_t i = 0; i < names.size(); ++i)
        w.TreeNodes[i].Name = platform::text::cp936ToUtf8(names[i]);
    auto tree = LoadKovraTreeFromStream(w.Serialize(false, kStamp), 0);
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(TKovraUtil::GetNodeName(*tree, tree->Nodes[i].get()), w.TreeNodes[i].Name) << i;
}

TEST(TreeFileTest, EqualStampsAndUserDataNames) {
    const std::string file = writerOf({"a", "b", "b"}).Serialize(true, kStamp);
    TKovraTree tree;
    EXPECT_FALSE(TKovraTreeSerializer::Deserialize(tree, file, kStamp));
    EXPECT_EQ(tree.TimeStamp, kStamp);
    EXPECT_TRUE(tree.Nodes.empty());
    EXPECT_TRUE(tree.StringTables.empty());

    auto loaded = LoadKovraTreeFromStream(file, 1.0);
    loaded->DBId = kUserDataDBId;
    loaded->Nodes[0]->PProps = std::make_unique<TKovraNodeProps>(TKovraNodeProps{"自定义"});
    EXPECT_EQ(TKovraUtil::GetNodeName(*loaded, loaded->Nodes[0].get()), "自定义");
    auto copy = CloneKovraTreeNode(loaded->Nodes[0].get());
    EXPECT_EQ(copy->PProps->Description, "自定义");
    EXPECT_EQ(copy->PData->NodeName, loaded->Nodes[0]->PData->NodeName);

    EXPECT_EQ(TKovraTree::GetFileName("/c", 3, 2052), "/c/Kovra3.chs");
    EXPECT_EQ(TKovraTree::GetZipFileName("/c", 3, 1033), "/c/Kovra3.enu.zip");
}

TEST(TreeFileTest, ADamagedFileFailsWholeAndKeepsTheTree) {
    const std::string file = writerOf({"国内", "国内生产", "生产"}).Serialize(true, kStamp);
    TKovraTree tree;
    ASSERT_TRUE(TKovraTreeSerializer::Deserialize(tree, file, 0));
    for (std::size_t cut = 0; cut < file.size(); ++cut) {
        EXPECT_THROW(TKovraTreeSerializer::Deserialize(tree, file.substr(0, cut), 0), EReadError) << cut;
        ASSERT_EQ(tree.Nodes.size(), 3u);
    }
    std::string many = file;
    many.replace(13, 4, le32(0xFFFFFFFFu));  // four thousand million nodes promised
    EXPECT_THROW(TKovraTreeSerializer::Deserialize(tree, many, 0), EReadError);
    std::string tables = file;
    tables[17] = static_cast<char>(200);
    EXPECT_THROW(TKovraTreeSerializer::Deserialize(tree, tables, 0), EReadError);
    EXPECT_EQ(decodedNames(tree), (std::vector<std::string>{"国内", "国内生产", "生产"}));
}

TEST(TreeFileTest, ZippedTreesLoadAndOtherArchivesFail) {
    const std::string file = writerOf({"a", "b", "b"}).Serialize(true, kStamp);
    auto tree = LoadKovraTreeFromZipStream(ZipStreamToStream(file), 0);
    EXPECT_EQ(tree->Nodes.size(), 3u);
    EXPECT_THROW(LoadKovraTreeFromZipStream(file, 0), EReadError);
}
