/*
 * Pins the rules of the hash containers: byte-equal texts can share one counted entry, and lookups
 * answer with a zero-based position or -1. Positions follow the order of addition, and a removal
 * moves the later ones down. The short tests step through single operations on fixed keys, and the
 * last one compares the keyed list with a plain vector under a long random run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "export/xls/XlsHash.h"

using namespace xls;

namespace {

struct Item {
    std::string key;
};

// The list learns an item's key only through this callback, which writes it into the string it is
// handed.
THashedList<std::unique_ptr<Item>> MakeList(std::uint32_t ABuckets) {
    return THashedList<std::unique_ptr<Item>>(
        ABuckets, haDefault, [](const std::unique_ptr<Item>& AItem, std::string& AKey) { AKey = AItem->key; });
}

TEST(HashTable, ZeroSizeIsRefused) {
    try {
        THashTable table(0, haSimpleMod);
        // Reached only if the constructor returns; an exception of another type passes the handler
        // and GoogleTest reports it as a failure.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Bad hash table size !");
    }
}

TEST(DataTable, SameBytesTwiceShareAnEntry) {
    TVirtualDataTable t;
    EXPECT_EQ(t.AddItem("abc"), 0);
    EXPECT_EQ(t.AddItem("xyz"), 1);
    EXPECT_EQ(t.AddItem("abc"), 0);
    EXPECT_EQ(t.RefCount(0), 2);
    EXPECT_EQ(t.Count(), 2);
    // Appends although position 0 holds the same bytes, and the new entry starts a count of its
    // own.
    EXPECT_EQ(t.AddItemWithDuplicates("abc"), 2);
    EXPECT_EQ(t.RefCount(2), 1);
    EXPECT_EQ(t.FindItem("abc"), 0);  // the first of equal entries
    EXPECT_EQ(t.FindItem("none"), -1);
}

TEST(DataTable, ChangeItem) {
    TVirtualDataTable t;
    t.AddItem("a");
    t.AddItem("a");
    // Equal texts: the position, no count changes.
    EXPECT_EQ(t.ChangeItem("a", "a"), 0);
    EXPECT_EQ(t.RefCount(0), 2);
    EXPECT_EQ(t.ChangeItem("q", "q"), -1);
    // From a text that is not there: the new one is added at the end.
    EXPECT_EQ(t.ChangeItem("", "b"), 1);
    EXPECT_EQ(t.RefCount(1), 1);
    // From a present text: its count falls, the new one is found again.
    EXPECT_EQ(t.ChangeItem("a", "b"), 1);
    EXPECT_EQ(t.RefCount(0), 1);
    EXPECT_EQ(t.RefCount(1), 2);
    // The count is 1 here, so the second call meets an entry already at zero.
    t.DecItemRefCount(0);
    t.DecItemRefCount(0);
    EXPECT_EQ(t.RefCount(0), 0);  // never below zero
}

TEST(HashedList, RemovalRenumbersLaterPositions) {
    auto list = MakeList(16383);
    for (const char* k : {"k0", "k1", "k2", "k3", "k4"})
        list.Add(std::make_unique<Item>(Item{k}));
    // The items sit at 0 to 4; once position 2 goes, k3 moves from 3 to 2 and k4 from 4 to 3.
    EXPECT_TRUE(list.RemoveItemByKey("k2"));
    EXPECT_EQ(list.IndexByKey("k4"), 3);
    EXPECT_EQ(list.IndexByKey("k3"), 2);
    EXPECT_EQ(list.IndexByKey("k2"), -1);
    // Found() tells how the latest lookup went, so it must be read right after the miss on k2 and
    // again after the hit on k1.
    EXPECT_FALSE(list.Found());
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ((*list.ItemByKey("k1"))->key, "k1");
    EXPECT_TRUE(list.Found());
}

TEST(HashedList, KeysOfTheSameBytesInAnotherOrderAreToldApart) {
    // One bucket: every key collides.
    auto list = MakeList(1);
    for (const char* k : {"ab", "ba", "\x01\x02\x03", "\x03\x02\x01", "\x02\x01\x03"})
        list.Add(std::make_unique<Item>(Item{k}));
    EXPECT_EQ(list.IndexByKey("ba"), 1);
    EXPECT_EQ(list.IndexByKey("ab"), 0);
    EXPECT_EQ(list.IndexByKey("\x02\x01\x03"), 4);
    // A permutation that was never added must miss, even though its bucket holds keys of the same
    // three bytes.
    EXPECT_EQ(list.IndexByKey("\x03\x01\x02"), -1);
}

TEST(HashedStringList, DuplicatesFindTheFirst) {
    THashedStringList list(4095, haDefault);
    list.Add("x");
    list.Add("y");
    list.Add("x");
    EXPECT_EQ(list.IndexByKey("x"), 0);
    EXPECT_EQ(list.ItemByKey("y"), "y");
    EXPECT_EQ(list.ItemByKey("z"), "");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.IndexByKey("x"), -1);
}

// The table grows and renumbers under many additions and removals; a plain
// vector searched from the front is the oracle.
TEST(HashedList, AgreesWithALinearSearch) {
    auto list = MakeList(7);
    std::vector<std::string> oracle;
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(52);
    for (int step = 0; step < 20000; ++step) {
        const std::string key = "key" + std::to_string(random() % 3000);
        // For a missing key std::find gives end(), which makes this equal to the vector's size.
        const int at = static_cast<int>(std::find(oracle.begin(), oracle.end(), key) - oracle.begin());
        const bool present = at < static_cast<int>(oracle.size());
        // About a quarter of the steps try a removal, often of an absent key. The others add only
        // absent keys, so keys stay unique and each has one right position.
        if (random() % 4 == 0) {
            ASSERT_EQ(list.RemoveItemByKey(key), present);
            if (present)
                oracle.erase(oracle.begin() + at);
        } else if (!present) {
            list.Add(std::make_unique<Item>(Item{key}));
            oracle.push_back(key);
        }
        if (step % 500 == 0) {
            list.RemoveIf([](const std::unique_ptr<Item>& AItem) { return AItem->key.back() == '7'; });
            std::erase_if(oracle, [](const std::string& k) { return k.back() == '7'; });
        }
    }
    // Checked first because the loop below uses the list's count to index the vector.
    ASSERT_EQ(list.Count(), static_cast<int>(oracle.size()));
    for (int i = 0; i < list.Count(); ++i) {
        ASSERT_EQ(list[i]->key, oracle[i]);
        ASSERT_EQ(list.IndexByKey(oracle[i]), i);
    }
}

}  // namespace
