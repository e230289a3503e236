/*
 * Checks the growable arrays and the text buffer: how capacity and contents change with SetSize,
 * Clear and Assign. Capacity-based arrays keep their memory when they shrink, while exact-size
 * ones give it up at size zero. In both kinds, elements that come into use read as zero and older
 * ones survive growth.
 */
#include "tavro/DataArray.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tavro {
namespace {

TEST(DataArray, IntArrayGrowsByDoublingAndZeroesWhatItAdds) {
    CIntArray a;
    a.SetSize(1);
    EXPECT_EQ(a.capacity, 8);
    // Capacity starts at 8 and doubles when the count passes it: 9 needs 16 and 17 needs 32.
    a.SetSize(9);
    EXPECT_EQ(a.capacity, 16);
    a.SetSize(17);
    EXPECT_EQ(a.capacity, 32);
    EXPECT_EQ(a.count, 17);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(a.items[i], 0);
    a.Clear();

    // Shrinking keeps the capacity; growing again zeroes the re-added part.
    a.SetSize(10);
    for (int i = 0; i < 10; ++i)
        a.items[i] = i + 1;
    a.SetSize(5);
    EXPECT_EQ(a.capacity, 16);
    EXPECT_EQ(a.count, 5);
    a.SetSize(10);
    for (int i = 5; i < 10; ++i)
        EXPECT_EQ(a.items[i], 0);
    EXPECT_EQ(a.items[4], 5);
    // A negative size is ignored and leaves the count as it was.
    a.SetSize(-1);
    EXPECT_EQ(a.count, 10);
    a.Clear();
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.items, nullptr);
}

TEST(DataArray, BarTableKeepsNineColumnsInStep) {
    CBarArray b;
    b.SetSize(3);
    for (auto* c : b.columns)
        c[2] = 7;
    b.SetSize(20);
    EXPECT_EQ(b.capacity, 32);
    // Growth may move the columns, so their pointers are read again instead of being kept from
    // before SetSize.
    for (auto* c : b.columns) {
        EXPECT_EQ(c[2], 7);
        EXPECT_EQ(c[19], 0);
    }
    b.Clear();
    EXPECT_EQ(b.rowCount, 0);
    EXPECT_EQ(b.columns[0], nullptr);
}

TEST(DataArray, ExactSizeArraysAndMatrix) {
    CIntBuffer ib;
    ib.SetSize(3);
    ib.items[0] = ib.items[1] = ib.items[2] = 9;
    ib.SetSize(5);
    EXPECT_EQ(ib.count, 5);
    EXPECT_EQ(ib.items[2], 9);
    EXPECT_EQ(ib.items[3], 0);
    EXPECT_EQ(ib.items[4], 0);
    // Size zero releases the block and leaves a null pointer, so `items` may be used only after a
    // look at `count`.
    ib.SetSize(0);
    EXPECT_EQ(ib.items, nullptr);

    CDoubleMatrix m;
    m.SetSize(3, 100);
    ASSERT_EQ(m.rowCount, 3);
    for (int r = 0; r < 3; ++r) {
        ASSERT_EQ(m.rows[r].count, 100);
        EXPECT_EQ(m.rows[r].items[99], 0.0);
    }
    m.SetSize(0, 100);
    EXPECT_EQ(m.rowCount, 0);
    EXPECT_EQ(m.rows, nullptr);
}

TEST(DataArray, TextBufferReplacesItsCopy) {
    CTextBuffer t;
    char src[] = "first";
    t.Assign(src);
    EXPECT_NE(t.text, src);
    EXPECT_STREQ(t.text, "first");
    t.Assign("second");
    EXPECT_STREQ(t.text, "second");
    t.Free();
    // The low half comes first in Int64FromParts. The two single-value forms differ in the top
    // bits: -1 is sign-extended, 0xFFFFFFFF stays positive.
    EXPECT_EQ(Int64FromParts(5, 1), (int64_t(1) << 32) + 5);
    EXPECT_EQ(Int64FromInt(-1), -1);
    EXPECT_EQ(Int64FromUInt(0xFFFFFFFFu), 0xFFFFFFFFll);
}

}  // namespace
}  // namespace tavro
