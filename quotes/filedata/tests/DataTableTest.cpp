// The in-memory data table: columns by name, the index of the first cell,
// cells kept per column as columns change.

#include "quotes/filedata/QEDataTable.h"

#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"

namespace quotes::filedata {
namespace {

// Builds small tables and checks what a change to a row, a key or a column does to lookups made
// afterwards. The tests keep the raw row pointers that Rows().Add() returns and read through them
// after columns were added, moved or removed. Cell answers "<nil>" for a null row or a null cell,
// so a missing cell can be told from one holding empty text.
std::string Cell(const TQEDataRow* row, int i) {
    const TQECell* c = row ? row->Data(i) : nullptr;
    return c ? **c : "<nil>";
}

TEST(DataTable, ColumnsAreFoundIgnoringCase) {
    TQEDataTable t(true, 10);
    t.Columns().Add("JYDM");
    t.Columns().Add("FE");
    EXPECT_EQ(t.Columns().GetColIDByName("jydm"), 0);
    EXPECT_EQ(t.Columns().GetColIDByName("Fe"), 1);
    EXPECT_EQ(t.Columns().GetColIDByName("ZJFD"), -1);
    EXPECT_EQ(t.Columns().Items(2), nullptr);
    EXPECT_THROW(t.Columns().RemoveByName("FE"), Exception);
}

TEST(DataTable, KeysShareUpperCaseAndTheLaterRowWins) {
    TQEDataTable t(true, 10);
    t.Columns().Add("JYDM");
    t.Columns().Add("FE");
    TQEDataRow* a = t.Rows().Add();
    a->SetData(1, std::string("1"));
    a->SetData(0, std::string("600000.SH"));
    TQEDataRow* b = t.Rows().Add();
    // Row a got its key after its value and row b gets its key first, so the index has to pick up
    // the key in either order.
    b->SetData(0, std::string("600000.sh"));
    b->SetData(1, std::string("2"));
    EXPECT_EQ(t.Rows().FindByKey("600000.Sh"), b);
    EXPECT_EQ(Cell(t.Rows().FindByKey("600000.SH"), 1), "2");
    EXPECT_EQ(t.Rows().FindByKey("600001.SH"), nullptr);
    // Removing the later row leaves the earlier one findable, never a freed row.
    t.Rows().Remove(1);
    EXPECT_EQ(t.Rows().FindByKey("600000.SH"), a);
    t.Rows().Remove(0);
    EXPECT_EQ(t.Rows().FindByKey("600000.SH"), nullptr);
}

TEST(DataTable, RowsFollowColumnChanges) {
    TQEDataTable t;
    t.Columns().Add("A");
    TQEDataRow* r = t.Rows().Add();
    r->SetData(0, std::string("a"));
    t.Columns().Add("B");  // a row made before the column gets an empty cell
    ASSERT_EQ(r->CellCount(), 2);
    EXPECT_EQ(Cell(r, 1), "");
    t.Columns().Insert(0, "Z");
    EXPECT_EQ(Cell(r, 0), "");
    EXPECT_EQ(Cell(r, 1), "a");
    // The columns go from Z, A, B to Z, B, A here; removing Z then leaves B, A, so "a" sits at
    // index 1.
    t.Columns().Move(1, 2);
    EXPECT_EQ(t.Columns().Items(2)->Name, "A");
    EXPECT_EQ(Cell(r, 2), "a");
    t.Columns().Remove(0);
    EXPECT_EQ(Cell(r, 1), "a");
    EXPECT_EQ(t.ColCount(), 2);
}

TEST(DataTable, OutOfRangeWritesAndIndexlessLookups) {
    TQEDataTable t(false, 0);
    t.Columns().Add("JYDM");
    TQEDataRow* r = t.Rows().Add();
    int events = 0;
    r->OnRowUpdated = [&](TQEDataRow&, const TQECell&) { ++events; };
    r->SetData(-1, std::string("x"));
    r->SetData(1, std::string("x"));
    EXPECT_EQ(events, 0);
    // Column 0 existed when the row was added and was never written, so its cell is null, not the
    // empty text a later column brings.
    EXPECT_EQ(r->Data(0), nullptr);
    EXPECT_EQ(t.Rows().Items(5), nullptr);
    try {
        t.Rows().FindByKey("600000.SH");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "未建立索引表，所以不能通过索引查询");
    }
    EXPECT_THROW(t.Rows().Sort(0, sdAsc), Exception);
    TQEDataTable empty;
    EXPECT_THROW(empty.Columns().Insert(-1, "X"), Exception);
}

}  // namespace
}  // namespace quotes::filedata
