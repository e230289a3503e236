/*
 * Checks the containers a decoded packet is made of and the field and column readers that fill
 * them. CDecodedPacket keeps linked lists of tables, value lists and signals; a table stores its
 * cells as columns[field][row], and a value list stores typed values that may own text. The
 * container tests cover growth, limits, merging and ownership. The column tests build a table
 * first and then let a reader decode bytes into it, since the readers write into columns that must
 * already exist.
 */
#include "tavro/DecodedPacket.h"
#include "tavro/FieldValues.h"

#include "testkit/Hex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace tavro {
namespace {

TEST(Containers, AddingNodesReturnsTheFirstMade) {
    CDecodedPacket p;
    CDataTable* first = p.AddTables(3);
    EXPECT_EQ(first, p.tables.first);
    CDataTable* fourth = p.AddTables(2);
    // Each call returns the first node of its own batch, here the fourth overall, so a caller can
    // fill the new nodes without walking the list from the start.
    EXPECT_EQ(fourth, first->next->next->next);
    EXPECT_EQ(p.tables.count, 5);
    EXPECT_EQ(p.AddTables(0), nullptr);
    EXPECT_EQ(p.tables.count, 5);
}

TEST(Containers, MergeKeepsOrderAndMovesNodes) {
    CDecodedPacket p;
    p.AddValueLists(1)->SetCode("old");
    // This packet must come from new, because Merge deletes it; a packet on the stack would be
    // destroyed twice.
    auto* other = new CDecodedPacket;
    CValueList* a = other->AddValueLists(2);
    a->SetCode("new1");
    a->next->SetCode("new2");
    other->AddSignalRecords(1);
    p.Merge(other);  // frees `other` but not its nodes
    ASSERT_EQ(p.valueLists.count, 3);
    EXPECT_STREQ(p.valueLists.first->code, "old");
    EXPECT_STREQ(p.valueLists.first->next->code, "new1");
    // The node keeps its address through the merge, so `a` stays usable and the list end must
    // point at the second moved node.
    EXPECT_EQ(p.valueLists.last, a->next);
    EXPECT_EQ(p.signals.count, 1);
}

TEST(Containers, LimitsOfTablesAndLists) {
    CDataTable t;
    // Both limits are exclusive: the first argument must stay below 2000 and the second below
    // 102400. A refused call is reported by the return value alone.
    EXPECT_TRUE(t.Allocate(1999, 1));
    EXPECT_TRUE(t.Allocate(1, 102399));
    EXPECT_FALSE(t.Allocate(2000, 1));
    EXPECT_FALSE(t.Allocate(1, 102400));
    CValueList l;
    EXPECT_TRUE(l.Allocate(1999));
    EXPECT_EQ(l.values[1998].type, fvEmpty);
    EXPECT_FALSE(l.Allocate(2000));
    // Zero is a valid size, and it also works on a list that already holds values.
    EXPECT_TRUE(l.Allocate(0));
    EXPECT_EQ(l.count, 0);
}

TEST(Containers, AddColumnsKeepsTheDataAndAppendFieldsKeepsValues) {
    CDataTable t;
    const int32_t ids[2] = {2, 3};
    ASSERT_TRUE(SetTableColumns(t, ids, 2, 4));
    t.columns[1][3].d = 12.5;
    const int32_t more[1] = {79}, types[1] = {fvDouble};
    ASSERT_TRUE(t.AddColumns(1, more, types));
    ASSERT_EQ(t.fieldCount, 3);
    EXPECT_EQ(t.columns[1][3].d, 12.5);
    EXPECT_EQ(t.fieldIds[2], 79);
    // The added column takes the table's row count and starts out as zeros.
    EXPECT_EQ(t.columns[2][3].i64, 0);

    CValueList l;
    ASSERT_TRUE(l.Allocate(1));
    l.values[0].id = 130;
    l.values[0].type = fvText;
    // Nothing in the test frees this block: it belongs to the value from here on, and AppendFields
    // has to carry it over when the array grows.
    l.values[0].value.text = static_cast<char*>(std::malloc(4));
    std::strcpy(l.values[0].value.text, "abc");
    ASSERT_TRUE(l.AppendFields(more, types, 1));
    EXPECT_STREQ(l.values[0].value.text, "abc");
    EXPECT_EQ(l.values[1].id, 79);
}

TEST(Containers, CopyingATextValueDuplicatesIt) {
    CFieldValue a, b;
    a.id = 130;
    a.type = fvText;
    a.value.text = static_cast<char*>(std::malloc(5));
    std::strcpy(a.value.text, "name");
    b.Copy(a);
    EXPECT_NE(b.value.text, a.value.text);
    // Freeing the source first proves that the copy does not lean on its memory.
    a.Free();
    EXPECT_STREQ(b.value.text, "name");
    b.Free();

    CFieldValue x, y;
    x.value.d = 1.5;
    y.value.d = 2.5;
    // The type argument decides which member of the value is compared; neither value has its own
    // type set here. Passing 7 makes the same pair compare as equal.
    EXPECT_EQ(x.Compare(y, fvDouble), -1);
    EXPECT_EQ(x.Compare(y, 7), 0);
}

TEST(Containers, KeyRangeOfATable) {
    CDataTable t;
    const int32_t ids[2] = {1, 2};
    SetTableColumns(t, ids, 2, 3);
    t.columns[0][0].i64 = 20240102;
    t.columns[0][2].i64 = 20240105;
    t.columns[1][0].i64 = 93000;
    t.columns[1][2].i64 = 150000;
    int64_t first, last;
    t.GetKeyRange(first, last);
    // The key packs the date from column 0 above the time from column 1 and is taken from the
    // first and the last row; row 1 is not filled in. The cast comes before the shift because a
    // 32-bit int cannot be shifted by 32.
    EXPECT_EQ(first, (int64_t(20240102) << 32) | 93000);
    EXPECT_EQ(last, (int64_t(20240105) << 32) | 150000);
}

TEST(Containers, SymbolArray) {
    CSymbolArray a;
    a.SetCount(2);
    EXPECT_NE(a.GetItem(1), nullptr);
    EXPECT_EQ(a.GetItem(2), nullptr);
    uint16_t ids[2] = {1, 2};
    a.GetItem(0)->SetIds(ids, 2);
    // Record 0 has been given ids by now, so dropping to zero has to cope with a record that holds
    // some.
    a.SetCount(0);
    EXPECT_EQ(a.count, 0);
}

TEST(FieldValues, TypesAndScaling) {
    EXPECT_EQ(GetFieldType(600), fvDouble);
    EXPECT_EQ(GetFieldType(3), fvDouble);
    EXPECT_EQ(GetFieldType(7), fvDouble);
    EXPECT_EQ(GetFieldType(8), fvInt64);
    EXPECT_EQ(GetFieldType(153), fvText);
    EXPECT_DOUBLE_EQ(ScaleDouble(12345, 3), 12.345);
    // Whole numbers are cut towards zero: 12345 / 1000 gives 12, and -199 / 100 gives -1, not -2.
    // Unit 12 multiplies by 100, while unit 6 leaves the number unchanged.
    EXPECT_EQ(ScaleInt64(12345, 3), 12);
    EXPECT_EQ(ScaleInt64(7, 12), 700);
    EXPECT_EQ(ScaleInt64(7, 6), 7);
    EXPECT_EQ(ScaleInt64(7, 0), 7);
    EXPECT_EQ(ScaleInt64(-199, 2), -1);
    EXPECT_EQ(UnpackDate(0), 19490000);
    // 0x2A6F splits into 21, 3 and 15 (day in the low five bits, month in the next four, years
    // since 1949 above), which gives 1970-03-15.
    EXPECT_EQ(UnpackDate(0x2A6F), 19700315);
    const int32_t ids[3] = {10, 20, 30};
    int32_t out[3];
    // The mask is read from the high bit down: A0 is 1010 0000 and picks the entries 0 and 2.
    const uint8_t mask[1] = {0xA0};
    ASSERT_EQ(SelectByBitmask(ids, 3, mask, out), 2);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 30);
}

// Fills one column from `hex` and returns it.
struct ColumnFixture {
    CDataTable table;
    std::string bytes;
    // The reader points into `bytes`, so a fixture must not be copied or moved while it is in use.
    CFrameReader reader;
    ColumnFixture(const char* hex, int32_t rows) : bytes(testkit::fromHex(hex)) {
        const int32_t ids[2] = {1, 2};
        SetTableColumns(table, ids, 2, rows);
        reader = CFrameReader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    int64_t at(int32_t row, int32_t col = 0) const { return table.columns[col][row].i64; }
};

TEST(FieldValues, ColumnReaders) {
    {
        ColumnFixture f("80 40", 10);  // bits of rows 0 and 9 set -> value 0
        // Ten rows take two bytes, high bit first: row 0 is the top bit of 80 and row 9 is the
        // second bit of 40. The bit is inverted, so a set bit stores 0.
        ReadBitColumn(f.table, 0, 10, f.reader);
        EXPECT_EQ(f.reader.position, 2u);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(f.at(i), (i == 0 || i == 9) ? 0 : 1) << i;
    }
    {
        ColumnFixture f("0E 33 B7 82", 2);  // 235959, then +2 s: the day carry is dropped
        // 0E 33 B7 is 14 * 16384 + 51 * 128 + 55 = 235959. Later rows are differences in seconds,
        // not in HHMMSS digits.
        ReadTimeColumn(f.table, 0, 2, f.reader);
        EXPECT_EQ(f.at(0), 235959);
        EXPECT_EQ(f.at(1), 1);
    }
    {
        ColumnFixture f("09 53 2E 82 81 9C", 3);  // 20240130 (packed), +1 day, +28 days
        // The differences are calendar days, so 28 days after 20240131 is 20240228.
        ReadDateColumn(f.table, 0, 3, f.reader);
        EXPECT_EQ(f.at(0), 20240130);
        EXPECT_EQ(f.at(1), 20240131);
        EXPECT_EQ(f.at(2), 20240228);
    }
    {
        // base 1000, delta 0, offsets 50, 20, 10 -> 10.00, 10.50, 10.20, 10.10
        CDataTable t;
        const int32_t ids[4] = {7, 6, 3, 5};
        SetTableColumns(t, ids, 4, 1);
        std::string b = testkit::fromHex("07 E8 80 B2 94 8A");
        CFrameReader r(reinterpret_cast<const uint8_t*>(b.data()), b.size());
        const int32_t cols[4] = {0, 1, 2, 3};
        // 07 E8 is 7 * 128 + 104 = 1000. The three offsets are each added to the row's base price,
        // not to one another, and unit 2 divides the sums by 100.
        ReadPriceQuadColumns(t, cols, 1, 2, r);
        EXPECT_DOUBLE_EQ(t.columns[0][0].d, 10.00);
        EXPECT_DOUBLE_EQ(t.columns[1][0].d, 10.50);
        EXPECT_DOUBLE_EQ(t.columns[2][0].d, 10.20);
        EXPECT_DOUBLE_EQ(t.columns[3][0].d, 10.10);
        EXPECT_FALSE(r.failed);
    }
}

TEST(FieldValues, AColumnLongerThanTheFrameIsRefused) {
    ColumnFixture f("81 81", 10);
    // Two bytes cannot hold ten values, as a value takes at least one byte.
    ReadUIntColumn(f.table, 0, 10, f.reader);
    EXPECT_TRUE(f.reader.failed);
    ColumnFixture g("81 81", 2);
    ReadUIntColumn(g.table, 0, 5, g.reader);  // more rows than the table has
    EXPECT_TRUE(g.reader.failed);
}

}  // namespace
}  // namespace tavro
