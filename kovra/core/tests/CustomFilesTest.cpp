/*
 * Checks the files that custom indicators are kept in: observations as CSV, lists of indicators as
 * ".UPD", the import of a whole folder tree from both, and the merge of an imported tree into the
 * user's. The file tests write bytes into a temporary folder, load them through the helper and
 * compare the resulting indicator, list or tree. The merge test needs no files and works on a
 * small in-memory tree view, with callbacks that record each decision. The fixture sets the UI
 * language to English, because error texts are compared word for word, and returns it to Chinese
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/uZrKovraCustomImportHelper.h"
#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
#include "testkit/Packed.h"
#include "testkit/TempDir.h"

using namespace kovra;
using core::format::SwitchUILanguage;
namespace fs = std::filesystem;

namespace {

using H = TZrKovraCustomCommonHelper;

class CustomFilesTest : public ::testing::Test {
protected:
    void SetUp() override { SwitchUILanguage(core::format::kLanguageEnglish); }
    void TearDown() override { SwitchUILanguage(core::format::kLanguageChinese); }

    // Gives the message of the failed load, or an empty text if the load succeeds, so a missing
    // failure shows up as a mismatch.
    std::string failureOf(const fs::path& APath) {
        TZrKovraCustomIndicate p;
        try {
            H::LoadIndicateDataFromCSV(p, APath);
        } catch (const Exception& e) {
            return e.what();
        }
        return "";
    }
    std::unique_ptr<TZrKovraCustomIndicate> indicator(const char* AName, bool AFolder) {
        auto p = std::make_unique<TZrKovraCustomIndicate>();
        p->SetIndicateName(AName);
        p->SetIsFolder(AFolder);
        p->SetIndicateFreq(TZrKovraFreqType::ftMonthly);
        return p;
    }
    // A ".UPD" file of the indicators.
    void writeUpd(const fs::path& AFile, std::vector<std::unique_ptr<TZrKovraCustomIndicate>> AList) {
        std::string bytes;
        // ASSERT needs a function that returns void, and it leaves only this helper; the calling
        // test goes on.
        ASSERT_TRUE(H::IndicateListToStream(AList, bytes));
        fs::create_directories(AFile.parent_path());
        // The temporary folder's write takes a path relative to itself, while AFile is absolute.
        dir.write(fs::relative(AFile, dir.path()).string(), bytes);
    }

    testkit::TempDir dir{"kovra-files"};
};

}  // namespace

TEST_F(CustomFilesTest, CsvLinesGiveObservationsOrAreSkipped) {
    struct Case {
        std::string text;
        std::vector<double> values;
    };
    // A blank splits fields too, yet the one right after the comma adds no field. The UTF-8 mark
    // stands in a literal of its own because a hex escape would swallow the digits after it. The
    // UTF-16 text needs its length, 2 + 12 * 2 = 26 bytes, since it contains zero bytes and would
    // otherwise end at the first. It has no line end either, so an unfinished last line still
    // counts.
    const Case cases[] = {
        {"2009-01-31,12.5\r\n", {12.5}},
        {"2009-01-31, 12.5\r\n", {12.5}},
        {"2009-01-31,1 234\r\n", {}},  // three fields
        {"2009-01-31,\r\n", {}},
        {"\"2009-01-31\",\"7\"\n2009-02-28,8\n\n", {7, 8}},
        {"2009-02-28,8\r\n2009-01-31,-1e3\r\n", {-1000, 8}},  // sorted by date
        {"\xEF\xBB\xBF"
         "2009-01-31,3\r\n",
         {3}},
        {std::string("\xFF\xFE"
                     "2\0000\0000\0009\000-\0000\0001\000-\0003\0001\000,\0004\000",
                     26),  // the mark and twelve UTF-16 units
         {4}},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.write("a.csv", c.text);
        TZrKovraCustomIndicate p;
        // An old observation is put in first: the size check then proves that loading replaces the
        // list, even when the file yields nothing.
        p.DataList = {{1, 99}};
        // Skipped lines are no failure; a file without a single usable line still loads with true.
        ASSERT_TRUE(H::LoadIndicateDataFromCSV(p, file)) << c.text;
        ASSERT_EQ(p.DataList.size(), c.values.size()) << c.text;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(testkit::byCopy(p.DataList[i].Value), c.values[i]) << c.text;
        if (!c.values.empty()) {
            // The earliest date in each case that yields values, also in the one whose lines come
            // in reverse order.
            EXPECT_EQ(p.DataList.front().Date, EncodeKovraDay(2009, 1, 31)) << c.text;
        }
    }
}

// A file's observation reads as the user's typed value does ("+-5" is no
// number, "+5" is five); a blank one is skipped.
TEST_F(CustomFilesTest, CsvValuesReadAsTheSharedTableSays) {
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        if (c.text.find_first_of(",\r\n\"") != std::string_view::npos)
            continue;  // these would split the line or the field
        const fs::path file = dir.write("t.csv", "2009-01-31," + std::string(c.text) + "\r\n");
        TZrKovraCustomIndicate p;
        // Stays empty when the load throws EConvertError, and that has to agree with the table's
        // value. Any other exception fails the test.
        std::optional<double> read;
        try {
            H::LoadIndicateDataFromCSV(p, file);
            if (!p.DataList.empty())
                read = testkit::byCopy(p.DataList.front().Value);
        } catch (const EConvertError&) {}
        // A blank text is judged by the empty list alone, whatever value the table gives for it.
        if (platform::text::trim(c.text).empty())
            EXPECT_TRUE(p.DataList.empty()) << "'" << c.text << "'";
        else
            EXPECT_EQ(read, c.value) << "'" << c.text << "'";
    }
}

TEST_F(CustomFilesTest, BadCellsNameTheirPlaceAndTheFile) {
    const fs::path date = dir.write("d.csv", "2009-01-31,1\r\n2009-13-01,2\r\n");
    // Cells are given as (line, column), counted from 1: the month 13 stands in the second line's
    // first field, hence (2, 1). The text ends with a blank after the closing quote.
    EXPECT_EQ(failureOf(date), "The content of cell (2, 1) is not valid 'Date' data '" + date.string() + "' ");
    // A value that is no number fails at its own cell (its kind is numeric).
    const fs::path value = dir.write("v.csv", "2009-01-31,abc\r\n");
    EXPECT_EQ(failureOf(value), "The content of cell (1, 2) is not valid 'Numeric' data '" + value.string() + "' ");
    SwitchUILanguage(core::format::kLanguageChinese);
    // The same file fails again with the other text, so the language is looked up at the time of
    // the failure.
    EXPECT_EQ(failureOf(value), "单元格(1, 2)的内容不是有效的'数值'数据 '" + value.string() + "' ");
    // A missing file is an error of its own kind and not an empty set of observations.
    EXPECT_THROW(H::LoadIndicateDataFromCSV(*indicator("x", false), dir / "missing.csv"), EReadError);
}

TEST_F(CustomFilesTest, ExportedObservationsReadBackTo15Digits) {
    TZrKovraCustomIndicate p;
    const double values[] = {1.0 / 3, -123456789.123456789, 1e-300, 2.5e20, 0};
    // One date per year, rising from 2000 to 2004, so the sorting on load keeps the order and the
    // indexes below match.
    for (int i = 0; i < 5; ++i)
        p.DataList.push_back({static_cast<std::uint16_t>(EncodeKovraDay(2000 + i, 12, 31)), values[i]});
    const fs::path file = dir / "x.csv";
    ASSERT_TRUE(H::IndicateToCSV(p, file));
    // The first line is 10 characters of date, a comma, 17 of number and 2 of line end, 30 in all.
    EXPECT_EQ(dir.read("x.csv").substr(0, 30), "2000-12-31,0.333333333333333\r\n");
    TZrKovraCustomIndicate q;
    ASSERT_TRUE(H::LoadIndicateDataFromCSV(q, file));
    ASSERT_EQ(q.DataList.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(q.DataList[i].Date, p.DataList[i].Date);
        // Rounding to 15 significant digits shifts a value by at most 5e-15 of its size, which is
        // inside this bound. For 0 the bound is 0, so it must come back exactly.
        EXPECT_NEAR(testkit::byCopy(q.DataList[i].Value), values[i], std::abs(values[i]) * 1e-14) << i;
    }
}

TEST_F(CustomFilesTest, AnUpdTreeReadsFoldersAndTheirObservationFiles) {
    // The root list names folder F and indicator Y. The children of F are looked up in F/F.UPD
    // beside that list, and an indicator's observations in a ".csv" of its name beside the list
    // that names it.
    std::vector<std::unique_ptr<TZrKovraCustomIndicate>> top;
    top.push_back(indicator("F", true));
    top.push_back(indicator("Y", false));
    writeUpd(dir / "in/root.UPD", std::move(top));
    std::vector<std::unique_ptr<TZrKovraCustomIndicate>> inner;
    inner.push_back(indicator("X", false));
    writeUpd(dir / "in/F/F.UPD", std::move(inner));
    dir.write("in/F/X.csv", "2009-01-31,1\r\n");
    dir.write("in/Y.csv", "2009-01-31,2\r\n2009-02-28,3\r\n");
    TZrKovraCustomTree tree;
    ASSERT_TRUE(H::ImportFromUPD(tree, dir / "in/root.UPD"));
    // Last in, first out: Y, then F and below it X read from F/X.csv.
    ASSERT_EQ(tree.Count(), 3);
    EXPECT_EQ(tree.Indicates(0)->IndicateName(), "Y");
    EXPECT_EQ(tree.Indicates(0)->DataList.size(), 2u);
    EXPECT_EQ(tree.Indicates(1)->IndicateName(), "F");
    EXPECT_TRUE(tree.Indicates(1)->IsFolder());
    EXPECT_EQ(tree.Indicates(2)->IndicateName(), "X");
    ASSERT_EQ(tree.Indicates(2)->DataList.size(), 1u);
    EXPECT_EQ(tree.Indicates(2)->DataList[0].Value, 1);
}

TEST_F(CustomFilesTest, NamesFromAFileNeverLeaveTheFolder) {
    // Lies one level above the imported list, so "../secret" would find a readable file if the
    // name were simply joined to the path.
    dir.write("secret.csv", "2009-01-31,1\r\n");
    for (const char* name : {"..", "../secret", "a/b"}) {
        std::vector<std::unique_ptr<TZrKovraCustomIndicate>> top;
        // Only ".." is marked as a folder; the other two names take the way of an indicator's
        // observation file.
        top.push_back(indicator(name, std::string(name) == ".."));
        writeUpd(dir / "in/root.UPD", std::move(top));
        TZrKovraCustomTree tree;
        try {
            H::ImportFromUPD(tree, dir / "in/root.UPD");
            // Records the failure without throwing, so the catch below does not mistake it for the
            // expected exception.
            ADD_FAILURE() << name << " was imported";
        } catch (const Exception& e) {
            // Finding the text at position 0 makes this a test of the message's beginning; the
            // rest is left open.
            EXPECT_EQ(std::string(e.what()).rfind("Node name can not contain", 0), 0u) << e.what();
        }
        // The refused name must leave the tree empty, not half filled.
        EXPECT_EQ(tree.Count(), 0) << name;
    }
}

TEST_F(CustomFilesTest, DamagedUpdImagesFailWithoutAppending) {
    std::vector<std::unique_ptr<TZrKovraCustomIndicate>> list;
    list.push_back(indicator("A", false));
    list.push_back(indicator("B", false));
    std::string good;
    ASSERT_TRUE(H::IndicateListToStream(list, good));
    std::string hugeCount = good;
    hugeCount[2] = '\xFF';
    hugeCount[3] = '\xFF';
    // Three damaged images: one short of its last byte, one with two bytes overwritten, and one
    // that is a single byte long. Even the first, which is nearly complete, must not hand out the
    // indicators it could still read.
    for (const std::string& bytes : {good.substr(0, good.size() - 1), hugeCount, std::string("\1")}) {
        std::vector<std::unique_ptr<TZrKovraCustomIndicate>> read;
        // The explicit view picks the overload that reads from memory; a plain string could
        // convert to a file path just as well.
        EXPECT_FALSE(H::LoadIndicateFromUPD(read, std::string_view(bytes)));
        EXPECT_TRUE(read.empty());
    }
    std::vector<std::unique_ptr<TZrKovraCustomIndicate>> read;
    // The untouched image loads, so the failures above come from the damage alone.
    ASSERT_TRUE(H::LoadIndicateFromUPD(read, std::string_view(good)));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]->IndicateName(), "B");
}

namespace {

// A tree of the test's own: nodes in a vector, 0 the top level.
class TestTreeView : public IKovraCustomTreeView {
public:
    // The parent is an index into items, and data is only borrowed.
    struct Item {
        std::size_t parent;
        std::string text;
        TZrKovraCustomIndicate* data;
    };
    // Entry 0 is its own parent and has no data. As a handle it becomes a null pointer, which is
    // why the test passes nullptr for the top level.
    std::vector<Item> items{{0, "", nullptr}};

    // A handle is the index cast to a pointer and is not dereferenced, so it stays valid when the
    // vector grows.
    static Node node(std::size_t i) { return reinterpret_cast<Node>(i); }
    static std::size_t index(Node n) { return reinterpret_cast<std::size_t>(n); }
    std::vector<Node> ChildrenOf(Node ANode) override {
        std::vector<Node> out;
        // Starts at 1, because entry 0 names itself as parent and would be listed as its own
        // child.
        for (std::size_t i = 1; i < items.size(); ++i)
            if (items[i].parent == index(ANode))
                out.push_back(node(i));
        return out;
    }
    Node ParentOf(Node ANode) override { return node(items[index(ANode)].parent); }
    TZrKovraCustomIndicate* DataOf(Node ANode) override { return items[index(ANode)].data; }
    std::string TextOf(Node ANode) override { return items[index(ANode)].text; }
    Node AddChild(Node AParent, const std::string& AText, TZrKovraCustomIndicate* AData) override {
        // Appended at the end, so children are listed in the order they were added and new nodes
        // get the highest indexes.
        items.push_back({index(AParent), AText, AData});
        return node(items.size() - 1);
    }
};

}  // namespace

TEST_F(CustomFilesTest, AnImportedTreeMergesByName) {
    // Keeps all indicators alive to the end of the test, since both trees hold bare pointers to
    // them.
    std::vector<std::unique_ptr<TZrKovraCustomIndicate>> owned;
    const auto make = [&](const char* AName, bool AFolder, std::int64_t AId) {
        owned.push_back(indicator(AName, AFolder));
        owned.back()->SetId(AId);
        // Whole-number division gives the parent: 12 belongs to 1, 1001 to 100, and one-digit ids
        // to 0, the top level.
        owned.back()->SetParentId(AId / 10);
        return owned.back().get();
    };
    TestTreeView src, des;
    // Imported: F(X, Y), G(Z), W, V; the user's: F(X), W, and an indicator named G.
    const auto sf = src.AddChild(nullptr, "F", make("F", true, 1));
    src.AddChild(sf, "X", make("X", false, 11));
    src.AddChild(sf, "Y", make("Y", false, 12));
    const auto sg = src.AddChild(nullptr, "G", make("G", true, 2));
    src.AddChild(sg, "Z", make("Z", false, 21));
    src.AddChild(nullptr, "W", make("W", false, 3));
    src.AddChild(nullptr, "V", make("V", false, 4));
    TZrKovraCustomIndicate* df = make("F", true, 100);
    const auto dfNode = des.AddChild(nullptr, "F", df);
    TZrKovraCustomIndicate* dx = make("X", false, 1001);
    des.AddChild(dfNode, "X", dx);
    des.AddChild(nullptr, "W", make("W", false, 101));
    des.AddChild(nullptr, "G", make("G", false, 102));

    std::vector<std::string> events;
    // A null parent means the top level and is written as "-".
    const auto nameOf = [](const TZrKovraCustomIndicate* p) { return p ? p->IndicateName() : std::string("-"); };
    TZrKovraCustomImportHelper helper;
    helper.OnAddFolder = [&](TZrKovraCustomIndicate* AParent, TZrKovraCustomIndicate* ASrc) {
        events.push_back("folder " + nameOf(AParent) + "/" + nameOf(ASrc));
    };
    helper.OnAddIndicate = [&](TZrKovraCustomIndicate* AParent, TZrKovraCustomIndicate* ASrc) {
        events.push_back("indicator " + nameOf(AParent) + "/" + nameOf(ASrc));
    };
    helper.OnProcessSameIndicate = [&](TZrKovraCustomIndicate* AParent, TZrKovraCustomIndicate* ADes,
                                       TZrKovraCustomIndicate* ASrc, bool&) {
        // The test does not set NodePath itself; the merge must have filled it on both sides
        // before it calls here.
        events.push_back("same " + nameOf(AParent) + "/" + ADes->NodePath + "/" + ASrc->NodePath);
    };
    // Null for both nodes starts at the top levels. F exists as a folder on both sides, so it is
    // entered without an event: X is reported as the same, Y as new. The imported folder G meets
    // only an indicator of that name, which is no match, so it is added with Z below it. W is the
    // same and V is new.
    helper.MergeNode(nullptr, nullptr, src, des);
    EXPECT_EQ(events, (std::vector<std::string>{"same F/F\\X\\/F\\X\\", "indicator F/Y", "folder -/G", "indicator G/Z",
                                                "same -/W\\/W\\", "indicator -/V"}));
    // Added nodes carry the source's caption and its ids.
    std::vector<std::string> captions;
    // The user's tree held entry 0 and four nodes before the merge, so those from 5 on were added
    // by it.
    for (std::size_t i = 5; i < des.items.size(); ++i)
        captions.push_back(des.items[i].text);
    // The numbers are the source's id and parent id: Y shows parent 1, the imported F, although it
    // now hangs under the user's F with id 100.
    EXPECT_EQ(captions, (std::vector<std::string>{"Y(12,1)", "G(2,0)", "Z(21,2)", "V(4,0)"}));
    EXPECT_EQ(des.items[5].parent, 1u);  // Y under the user's F
}
