#include <gtest/gtest.h>

#include <string>

#include "screener/SecQuery/QEBaseCollections.h"
#include "screener/engine/ScriptErrors.h"

using namespace screener::secquery;

namespace {

// Counts the items freed.
struct Item : TQEHashItem {
    Item(std::string AName, int& AFreed) : freed(AFreed) { Name = std::move(AName); }
    ~Item() override { ++freed; }
    int& freed;
};

}  // namespace

TEST(HashCollection, NamesIgnoreCaseAndTheirBytesAfter80) {
    int freed = 0;
    TQEHashCollection c(16);
    c.Add(std::make_unique<Item>("Close", freed));
    TQEHashItem* second = nullptr;
    {
        auto item = std::make_unique<Item>("CLOSE", freed);
        second = item.get();
        c.Add(std::move(item));
    }
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(freed, 1);  // the first, replaced
    EXPECT_EQ(c.Find("close"), second);
    EXPECT_FALSE(c.Exists("open"));
    EXPECT_EQ(c.Find("open"), nullptr);

    const std::string longName = std::string(80, 'a') + std::string(20, 'b');
    c.Add(std::make_unique<Item>(longName, freed));
    EXPECT_NE(c.Find(std::string(80, 'A') + "zzz"), nullptr);
    EXPECT_EQ(c.Find(std::string(79, 'a')), nullptr);
    // Two-byte characters count as two bytes: 40 of them fill the 80.
    std::string fortyPlus;
    for (int i = 0; i < 40; ++i)
        fortyPlus += "股";
    c.Add(std::make_unique<Item>(fortyPlus + "x", freed));
    EXPECT_NE(c.Find(fortyPlus + "y"), nullptr);
    c.Remove(second);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.HashTable().Count(), 2);  // the index holds the listed names only
    EXPECT_EQ(c.Find("close"), nullptr);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(freed, 4);
}

TEST(HashCollection, TheIndexRefusesANamePresentInAnyCase) {
    int freed = 0;
    Item a("Open", freed), b("High", freed);
    TQEHashTable t(8);
    EXPECT_TRUE(t.ValueAdd("Open", &a));
    EXPECT_FALSE(t.ValueAdd("OPEN", &b));
    TQEHashItem* found = nullptr;
    EXPECT_TRUE(t.ValueExists("open", found));
    EXPECT_EQ(found, &a);
    EXPECT_TRUE(t.ValueUpdate("oPeN", &b));
    EXPECT_EQ(t.FindData("Open"), &b);
    std::string key;
    EXPECT_TRUE(t.ValueFind(&b, key));
    EXPECT_EQ(key, "OPEN");
    EXPECT_FALSE(t.ValueFind(&a, key));
    EXPECT_FALSE(t.ValueUpdate("Low", &a));
    EXPECT_TRUE(t.ValueDelete("open"));
    EXPECT_FALSE(t.ValueDelete("open"));
    EXPECT_EQ(t.Count(), 0);
}

TEST(DataTable, ColumnsKeepRowsInStep) {
    TQEDataTable t;
    t.Columns().Add("Code");
    t.Columns().Add("Close");
    t.Columns().Add("Volume");
    for (const char* code : {"600000", "600001", "600002"}) {
        TQEDataRow& r = t.Rows().Add();
        r.SetValue(0, Variant::FromUtf8(code));
        r.SetValue(1, Variant(1.5));
        r.SetValue(2, Variant(7));
    }
    // Insert at 99 of 3 lands at 2, before the former last column.
    t.Columns().Insert(99, "Open");
    EXPECT_EQ(t.Columns().GetColIDByName("open"), 2);
    EXPECT_EQ(t.Columns().GetColIDByName("VOLUME"), 3);
    EXPECT_TRUE(t.Rows().GetRow(0)->GetValue(2).isEmpty());
    EXPECT_EQ(ValueToInteger(t.Rows().GetRow(0)->GetValue(3)), 7);
    // A column added to a filled table adds an empty cell to each row.
    t.Columns().Add("Amount");
    for (std::int32_t i = 0; i < t.RowCount(); ++i) {
        ASSERT_EQ(t.Rows().GetRow(i)->Data().size(), 5u);
        EXPECT_TRUE(t.Rows().GetRow(i)->GetValue(4).isEmpty());
    }
    t.Columns().Move(3, 1);
    EXPECT_EQ(ValueToInteger(t.GetValue("600001", "volume")), 7);
    t.Columns().Remove(0);
    EXPECT_EQ(t.Rows().GetRow(0)->Data().size(), 4u);
    EXPECT_EQ(ValueToInteger(t.Rows().GetRow(0)->GetValue(0)), 7);
    EXPECT_TRUE(t.GetValue("600001", "nothing").isNull());

    TQEDataColumnCollection empty;
    EXPECT_THROW(empty.Insert(0), screener::engine::EListError);
    EXPECT_THROW(t.Rows().Insert(9), screener::engine::EListError);
    EXPECT_THROW(empty.RemoveByName("x"), Exception);
}

TEST(DataTable, FindRowSearchesSortedKeysIgnoringAsciiCase) {
    TQEDataTable t;
    t.Columns().Add("Code");
    for (const char* code : {"AB", "CD", "EF"})
        t.Rows().Add().SetValue(0, Variant::FromUtf8(code));
    EXPECT_EQ(t.Rows().FindRow("cd"), t.Rows().GetRow(1));
    EXPECT_EQ(t.Rows().FindRow("zz"), nullptr);
    EXPECT_EQ(t.Rows().GetRow(7), nullptr);
}
