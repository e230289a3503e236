/*
 * Checks a custom indicator and its binary record, the rules for node names, and the sets and
 * trees that indicators are gathered in. The record tests write an indicator to a byte string or
 * build the bytes by hand, read them back and compare fields, dates and the reading position. The
 * tree tests add indicators under chosen ids and parents and follow those links through the binder
 * and the conversion to a catalogue tree. Expected messages and dates depend on the language and
 * on today's date, so the fixture fixes both before a test and resets them after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "testkit/Hex.h"
#include "testkit/Packed.h"

using namespace kovra;
using core::format::SwitchUILanguage;

namespace {

using F = TZrKovraFreqType;

class CustomIndicateTest : public ::testing::Test {
protected:
    // Today becomes 15 March 2024, which the tests of Update and of the record's update date
    // expect as a literal. English is set because messages are compared word for word.
    void SetUp() override {
        SwitchUILanguage(core::format::kLanguageEnglish);
        SetKovraTodayForTesting([] { return EncodeKovraDay(2024, 3, 15); });
    }
    void TearDown() override {
        SwitchUILanguage(core::format::kLanguageChinese);
        SetKovraTodayForTesting(nullptr);
    }
};

// An accepted name gives an empty string, so one table can hold both good names and the messages
// expected for bad ones.
std::string thrownBy(std::string_view AName) {
    try {
        CheckNodeName(AName);
    } catch (const Exception& e) {
        return e.what();
    }
    return "";
}

// A version-1 record by hand: int32 id, no parent after it, an int32 parent
// after the decimals.
std::string versionOneRecord(std::int32_t AId, std::int32_t AParent) {
    std::string s = "\x01";
    const auto i32 = [&s](std::int32_t v) {
        for (int k = 0; k < 4; ++k)
            s += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
    };
    // A text is its byte length as an int32 and then its bytes, with no closing zero: "C1" takes
    // six bytes.
    const auto text = [&](std::string_view t) {
        i32(static_cast<std::int32_t>(t.size()));
        s += t;
    };
    i32(AId);
    text("C1");
    i32(20070331);  // begin
    i32(200812);    // end
    i32(20090105);  // update
    s += '\3';      // monthly
    text("CN");
    text("Src");
    text("");
    text("Unit");
    s += '\2';  // decimals
    i32(AParent);
    s += '\0';  // data format
    s += '\0';  // has note
    text("Name");
    s += '\0';  // not a folder
    text("");
    s += std::string("\x01\x00", 2);  // one observation
    i32(20070331);
    const double v = 1.25;
    // The value goes in as eight raw bytes. With the four of the date and the two of the count it
    // makes up the last 14 bytes of the record, which the test of damaged records relies on.
    s.append(reinterpret_cast<const char*>(&v), 8);
    return s;
}

}  // namespace

TEST_F(CustomIndicateTest, TextsAreFieldsOfCodePage936CutToTheirSize) {
    TZrKovraCustomIndicate p;
    p.SetIndicateName("国内生产总值");
    EXPECT_EQ(p.IndicateName(), "国内生产总值");
    EXPECT_EQ(std::string(p.Props.Description, 12), "\xB9\xFA\xC4\xDA\xC9\xFA\xB2\xFA\xD7\xDC\xD6\xB5");
    // 31 bytes hold 30: fifteen Chinese characters, never half of one.
    std::string twenty;
    for (int i = 0; i < 20; ++i)
        twenty += "中";
    p.SetIndicateCode(twenty);
    EXPECT_EQ(p.IndicateCode(), "中中中中中中中中中中中中中中中");
    EXPECT_EQ(p.Props.Identity[30], 0);
    p.SetIndicateNote("n");
    EXPECT_TRUE(p.IndicateHasNote());
    p.SetIndicateNote("");
    EXPECT_FALSE(p.IndicateHasNote());
    p.SetIsFolder(true);
    // 17 is 16 + 1: the folder bit comes on top of a bit that is already set, and clearing the
    // folder must leave that 1 in place.
    EXPECT_EQ(p.Node.PFlags, 17);
    p.SetIsFolder(false);
    EXPECT_EQ(p.Node.PFlags, 1);
    // With no observations to take a span from, begin and end both fall back to today.
    p.Update();
    EXPECT_EQ(testkit::byCopy(p.Props.BeginDate), EncodeKovraDay(2024, 3, 15));
    EXPECT_EQ(testkit::byCopy(p.Props.EndDate), EncodeKovraDay(2024, 3, 15));
}

TEST_F(CustomIndicateTest, ARecordReadsBackWithItsFrequencyNormalised) {
    // The frequency read differs from the one written where reading maps it: daily becomes
    // everyday and yearly becomes annual, while monthly stays. The dates can move too: a monthly
    // begin of 31 March 2007 comes back as 1 March, the first day of its month.
    struct Case {
        F written, read;
        int begin, end;  // as written
        int readBegin, readEnd;
    };
    const Case cases[] = {
        {F::ftDaily, F::ftEveryday, EncodeKovraDay(2020, 1, 6), EncodeKovraDay(2020, 1, 10), EncodeKovraDay(2020, 1, 6),
         EncodeKovraDay(2020, 1, 10)},
        // Yearly years end in December once read: calendar years.
        {F::ftYearly, F::ftAnnual, EncodeKovraDay(2010, 6, 30), EncodeKovraDay(2012, 6, 30), EncodeKovraDay(2010, 1, 1),
         EncodeKovraDay(2012, 12, 31)},
        {F::ftMonthly, F::ftMonthly, EncodeKovraDay(2007, 3, 31), EncodeKovraDay(2008, 12, 31),
         EncodeKovraDay(2007, 3, 1), EncodeKovraDay(2008, 12, 31)},
    };
    for (const Case& c : cases) {
        TZrKovraCustomIndicate p;
        p.SetId(-7);
        // 2 to the power of 40 does not fit 32 bits, so a parent id cut to an int32 on the way
        // would come back as 0.
        p.SetParentId(1LL << 40);
        p.SetIndicateFreq(c.written);
        p.SetIndicateName("名");
        p.Props.BeginDate = static_cast<std::uint16_t>(c.begin);
        p.Props.EndDate = static_cast<std::uint16_t>(c.end);
        p.DataList = {{static_cast<std::uint16_t>(c.begin), 1.5}, {static_cast<std::uint16_t>(c.end), -2}};
        std::string s;
        p.WriteStream(s, true);
        TZrKovraCustomIndicate q;
        std::size_t at = 0;
        q.ReadStream(s, at, true);
        // Reading must stop exactly at the end of the record; otherwise a record that follows in
        // the same string would be read from the wrong byte.
        EXPECT_EQ(at, s.size());
        EXPECT_EQ(q.Id(), -7);
        EXPECT_EQ(q.ParentId(), 1LL << 40);
        EXPECT_EQ(q.IndicateFreq(), c.read);
        EXPECT_EQ(testkit::byCopy(q.Props.BeginDate), c.readBegin);
        EXPECT_EQ(testkit::byCopy(q.Props.EndDate), c.readEnd);
        EXPECT_EQ(testkit::byCopy(q.Props.UpdateDate), EncodeKovraDay(2024, 3, 15));
        EXPECT_EQ(q.IndicateName(), "名");
        ASSERT_EQ(q.DataList.size(), 2u);
        EXPECT_EQ(testkit::byCopy(q.DataList[1].Value), -2);
    }
}

TEST_F(CustomIndicateTest, OldAndNarrowRecordsRead) {
    // Version 1: the id is sign-extended; begin 20070331 monthly is 1 March,
    // end 200812 is 31 December 2008.
    const std::string v1 = versionOneRecord(-1, 9);
    TZrKovraCustomIndicate p;
    std::size_t at = 0;
    p.ReadStream(v1, at, true);
    EXPECT_EQ(p.Id(), -1);
    EXPECT_EQ(p.ParentId(), 9);
    EXPECT_EQ(testkit::byCopy(p.Props.BeginDate), EncodeKovraDay(2007, 3, 1));
    EXPECT_EQ(testkit::byCopy(p.Props.EndDate), EncodeKovraDay(2008, 12, 31));
    EXPECT_EQ(p.IndicateUnit(), "Unit");
    ASSERT_EQ(p.DataList.size(), 1u);
    EXPECT_EQ(p.DataList[0].Date, EncodeKovraDay(2007, 3, 31));
    // A quarterly end written as yyyymm.
    TZrKovraCustomIndicate q;
    q.SetIndicateFreq(F::ftQuarterly);
    std::string s;
    q.WriteStream(s, false);
    // The version byte, the 8-byte id, the 8-byte parent, the 4-byte length of an empty code and
    // the 4-byte begin date come first, so the end date starts at byte 25. A field added before it
    // would move this offset.
    const std::size_t endAt = 1 + 8 + 8 + 4 + 4;
    const std::int32_t yyyymm = 200812;
    std::memcpy(s.data() + endAt, &yyyymm, 4);
    at = 0;
    q.ReadStream(s, at, false);
    EXPECT_EQ(testkit::byCopy(q.Props.EndDate), EncodeKovraDay(2008, 12, 31));
}

TEST_F(CustomIndicateTest, ADamagedRecordFailsWholeAndAllocatesNothing) {
    const std::string good = versionOneRecord(5, 0);
    // The tail is the 2-byte count, a 4-byte date and an 8-byte value, so this is the position of
    // the count's low byte.
    const std::size_t countAt = good.size() - 14;
    std::vector<std::string> damaged;
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, good.size() - 1})
        damaged.push_back(good.substr(0, cut));
    std::string hugeCount = good;
    hugeCount[countAt] = '\xFF';
    hugeCount[countAt + 1] = '\xFF';
    damaged.push_back(hugeCount);
    std::string hugeText = good;
    // Bytes 5 to 8 are the length of the code, low byte first. They now read 0x7F0000FF, a
    // positive number far beyond the bytes that follow.
    hugeText[5] = '\xFF';
    hugeText[8] = '\x7F';  // a text of 2 GB
    damaged.push_back(hugeText);
    for (const std::string& bytes : damaged) {
        TZrKovraCustomIndicate p;
        // A name set beforehand shows whether a failed read leaves the object as it was; the
        // reading position must not move either.
        p.SetIndicateName("kept");
        std::size_t at = 0;
        EXPECT_THROW(p.ReadStream(bytes, at, true), EReadError) << testkit::toHex(bytes.substr(0, 12));
        EXPECT_EQ(p.IndicateName(), "kept");
        EXPECT_EQ(at, 0u);
    }
}

TEST_F(CustomIndicateTest, NodeNamesThatCannotBeFileNamesAreRefused) {
    const std::string chars = "Node name can not contain any of the following characters: \r    \\ / : * ? \" < > |";
    const std::string devices =
        "Node name cannot be any one of the following device names: \rCON PRN AUX NUL\rCOM1 COM2 COM3 COM4 COM5 "
        "COM6 COM7 COM8 COM9\rLPT1 LPT2 LPT3 LPT4 LPT5 LPT6 LPT7 LPT8 LPT9";
    const std::string length = "Node name should be 1-255 characters";
    std::string chinese;
    for (int i = 0; i < 128; ++i)
        chinese += "中";
    // The length limit counts two bytes for a Chinese character: 128 of them make 256 and fail,
    // 127 make 254 and pass. substr(3) drops one character, which takes three bytes in UTF-8.
    // Device names match in either case, and "." and ".." are refused while "a..b" passes.
    const std::pair<std::string, std::string> cases[] = {
        {std::string(250, 'a'), ""},
        {chinese.substr(3), ""},
        {chinese, length},
        {"", length},
        {"com3", devices},
        {"Lpt9", devices},
        {"a/b", chars},
        {"a\\b", chars},
        {"..", chars},
        {".", chars},
        {"a..b", ""},
        {"x|y", chars},
    };
    for (const auto& [name, message] : cases)
        EXPECT_EQ(thrownBy(name), message) << name;
    SwitchUILanguage(core::format::kLanguageChinese);
    EXPECT_EQ(thrownBy("nul"),
              "节点名不能是以下任何设备名之一:\rCON PRN AUX NUL\rCOM1 COM2 COM3 COM4 COM5 COM6 COM7 "
              "COM8 COM9\rLPT1 LPT2 LPT3 LPT4 LPT5 LPT6 LPT7 LPT8 LPT9");
}

TEST_F(CustomIndicateTest, TheSetKeepsRepeatedIdsAndTheBinderFollowsParents) {
    const auto make = [](TZrKovraCustomTree& ATree, std::int64_t id, std::int64_t parent, const char* name) {
        auto* p = new TZrKovraCustomIndicate;
        p->SetId(id);
        p->SetParentId(parent);
        p->SetIndicateName(name);
        ATree.AddIndicate(p);
        return p;
    };
    {
        TZrKovraCustomTree set;
        TZrKovraCustomIndicate* first = make(set, 1, 0, "A");
        TZrKovraCustomIndicate* second = make(set, 1, 0, "A2");
        EXPECT_EQ(set.Count(), 2);
        EXPECT_EQ(set.IndicateById(1), first);
        // The lookup goes by id and not by object, so asking for the second indicator finds the
        // entry of the first.
        EXPECT_EQ(set.IndexOfIndicate(second), 0);
        EXPECT_EQ(set.Indicates(2), nullptr);
        EXPECT_EQ(set.Indicates(-1), nullptr);
        set.DeleteIndicate(second);  // the first entry with the key goes
        EXPECT_EQ(set.IndicateById(1), second);
        // DeleteIndicate took the entry out without freeing the object, so the test has to free
        // it.
        delete first;
    }
    TZrKovraCustomTree tree;
    make(tree, 1, 0, "A");
    make(tree, 2, 1, "B");
    make(tree, 3, 0, "C");
    make(tree, 4, 3, "D");
    struct Made {
        std::intptr_t parent;
        std::string text;
    };
    std::vector<Made> made;
    // The handle returned is the count after the push, so it starts at 1 and cannot be mistaken
    // for the null that stands for the root.
    const auto add = [&made](void* AParent, const std::string& AText, TZrKovraCustomIndicate*) -> void* {
        made.push_back({reinterpret_cast<std::intptr_t>(AParent), AText});
        return reinterpret_cast<void*>(static_cast<std::intptr_t>(made.size()));
    };
    TZrKovraCustomTreeBinder::BindTreeView(tree, nullptr, add, true);
    // A and C at the root (null), B under A (node 1), D under C (node 3).
    ASSERT_EQ(made.size(), 4u);
    const std::pair<std::intptr_t, const char*> want[] = {{0, "A"}, {1, "B"}, {0, "C"}, {3, "D"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(made[i].parent, want[i].first) << i;
        EXPECT_EQ(made[i].text, want[i].second) << i;
    }
}

TEST_F(CustomIndicateTest, TheUsersSetBecomesATreeForTheCataloguesBinder) {
    TZrKovraCustomTree set;
    set.OwnerID = 42;
    const auto make = [&set](std::int64_t id, std::int64_t parent, const char* name, bool folder) {
        auto* p = new TZrKovraCustomIndicate;
        p->SetId(id);
        p->SetParentId(parent);
        p->SetIndicateName(name);
        p->SetIsFolder(folder);
        set.AddIndicate(p);
    };
    make(10, 1, "F", true);  // 1: the store's root, not in the set
    make(11, 10, "A", false);
    make(12, 1, "G", false);
    // Three indicators become four nodes. A root comes first, and F and G hang under it because
    // their parent 1 is not in the set; A keeps its parent 10, which is.
    const std::unique_ptr<TKovraTree> tree = KovraTreeOfUserTree(set, 2052);
    EXPECT_EQ(tree->DBId, kUserDataDBId);
    EXPECT_EQ(tree->OwnerID, 42u);
    ASSERT_EQ(tree->Nodes.size(), 4u);
    const std::int64_t root = tree->Nodes[0]->Id;
    EXPECT_EQ(testkit::byCopy(tree->Nodes[0]->ParentId), 0);
    EXPECT_EQ(testkit::byCopy(tree->Nodes[1]->ParentId), root);
    EXPECT_EQ(testkit::byCopy(tree->Nodes[2]->ParentId), 10);
    EXPECT_EQ(testkit::byCopy(tree->Nodes[3]->ParentId), root);
    EXPECT_TRUE(DecodeNodeFlags(tree->Nodes[1]->PFlags).IsFolder);
    EXPECT_FALSE(DecodeNodeFlags(tree->Nodes[2]->PFlags).IsFolder);
    EXPECT_EQ(TKovraUtil::GetNodeName(*tree, tree->Nodes[2].get()), "A");
}
