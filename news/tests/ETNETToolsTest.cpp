// The Hong Kong feed's plain parts against literal NewDataSet answers.
#include <gtest/gtest.h>

#include "news/uZrETNETTools.h"

namespace news {
namespace {

// Checks the steps that turn an answer into a stored file, without network or disk. Answer builds
// a document of ACount rows counting down from AFirst, with an extra element X that must not be
// stored. Its rows pass through ReadETNRowsReversed, NextETNOrder and MergeETNRows, and
// ETNETToolsTitles reads the merged document back.
std::string Answer(int AFirst, int ACount) {
    std::string out = "<NewDataSet>";
    for (int i = AFirst; i > AFirst - ACount; --i)
        out += "<Table><F1_4048>N" + std::to_string(i) + "</F1_4048><F5_4048>新闻" + std::to_string(i) +
               "</F5_4048><F8_4048>01</F8_4048><F9_4048>" + std::to_string(i) + "</F9_4048><X>ignored</X></Table>";
    return out + "</NewDataSet>";
}

std::vector<std::string> ETNETToolsTitles(const pugi::xml_document& ADoc) {
    std::vector<std::string> out;
    for (pugi::xml_node t : ADoc.child("NewDataSet").children("Table"))
        out.push_back(t.child("F5_4048").child_value());
    return out;
}

TEST(ETNETTools, CategoriesSkipM7M9AndUnknownCodes) {
    const std::vector<std::string> menu{"01", "02", "M7"};
    // M7 is skipped even though this menu lists it.
    EXPECT_EQ(ETNCategoriesOf("M7,01,M9", menu), std::vector<std::string>{"01"});
    // The result follows the row's order and not the menu's: 03 is unknown, the blank before 01 is
    // cut off and the second 02 is dropped.
    EXPECT_EQ(ETNCategoriesOf("03,02, 01,02", menu), (std::vector<std::string>{"02", "01"}));
    EXPECT_TRUE(ETNCategoriesOf("", menu).empty());
}

TEST(ETNETTools, NewRowsLandOnTopInAnswerOrderAndTheFileKeeps500) {
    pugi::xml_document answer;
    ASSERT_TRUE(answer.load_string(Answer(503, 3).c_str()));  // 503, 502, 501: newest first
    const std::vector<TZrETNItem> rows = ReadETNRowsReversed(answer);
    ASSERT_EQ(rows.size(), 3u);
    // Oldest first, so putting the rows on top one by one leaves 503 uppermost.
    EXPECT_EQ(rows.front().FNewsID, "N501");
    EXPECT_EQ(NextETNOrder(rows, "7"), "503");
    EXPECT_EQ(NextETNOrder({}, "7"), "7");  // an empty answer keeps the number

    pugi::xml_document file;
    ASSERT_TRUE(file.load_string(Answer(500, 500).c_str()));
    // 500 stored rows and 3 new ones make 503, so the three oldest fall off the end.
    MergeETNRows(file, rows);
    const std::vector<std::string> titles = ETNETToolsTitles(file);
    ASSERT_EQ(titles.size(), 500u);
    EXPECT_EQ(titles[0], "新闻503");
    EXPECT_EQ(titles[2], "新闻501");
    EXPECT_EQ(titles[3], "新闻500");
    EXPECT_EQ(titles.back(), "新闻4");  // 3, 2 and 1 went
    // Written rows hold the seven elements, order number seventh.
    const pugi::xml_node first = file.child("NewDataSet").child("Table");
    EXPECT_STREQ(std::next(first.begin(), 6)->name(), "F9_4048");
    EXPECT_EQ(std::distance(first.begin(), first.end()), 7);

    // A document without a root is given its NewDataSet by the merge.
    pugi::xml_document empty;
    MergeETNRows(empty, rows);
    EXPECT_EQ(ETNETToolsTitles(empty), (std::vector<std::string>{"新闻503", "新闻502", "新闻501"}));
}

}  // namespace
}  // namespace news
