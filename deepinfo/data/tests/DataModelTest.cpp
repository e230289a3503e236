/*
 * Exercises the in-memory data model: a set owns tables, a table owns columns and rows, and a row
 * holds one slot per column. The tests change columns while rows exist, convert imported texts by
 * column type, and follow references from a cell value to a table. Names are matched without
 * regard to ASCII case, and most lookups that miss answer with null, -1 or an unassigned value.
 */
#include <gtest/gtest.h>

#include "deepinfo/data/uZrF9Data.h"

namespace deepinfo::data {
namespace {

TEST(F9DataModel, ColumnsOfOneName) {
    TZrDataSet set("s");
    TZrDataTable* t = set.AddDataTable("利润表00000");
    // The second call finds the existing column and returns it, since names differing in case are
    // the same name. Setting FAllowFieldWithSameName below makes the next call append instead, and
    // IndexOf then finds the first of the two.
    EXPECT_EQ(t->AddColumn("Amount"), t->AddColumn("amount"));
    EXPECT_EQ(t->ColumnCount(), 1);
    t->FAllowFieldWithSameName = true;
    EXPECT_NE(t->AddColumn("amount"), t->Columns(0));
    EXPECT_EQ(t->ColumnCount(), 2);
    EXPECT_EQ(t->IndexOf("AMOUNT"), 0);
    // A clone merges them again and keeps types and attributes, not rows.
    t->Columns(1)->FDataType = dtFloat;
    t->Columns(0)->FAttributes.Add("unit", "元");
    t->AddRow()->SetValue(0, 1.5);
    const auto schema = t->Clone("copy", true);
    EXPECT_EQ(schema->ColumnCount(), 1);
    EXPECT_EQ(schema->RowCount(), 0);
    EXPECT_EQ(schema->Columns(0)->FAttributes.ValueByName("unit"), "元");
    EXPECT_EQ(set.Count(), 1);  // not entered in the set
    const auto full = t->Clone("full", false);
    ASSERT_EQ(full->RowCount(), 1);
    EXPECT_EQ(full->Rows(0)->Values(0), TZrValue(1.5));
}

TEST(F9DataModel, RowsFollowTheirColumns) {
    TZrDataSet set("s");
    TZrDataTable* t = set.AddDataTable("t");
    t->AddColumn("a");
    t->AddColumn("b");
    TZrDataRow* row = t->AddRow();
    row->SetValue(0, std::string("x"));
    row->SetValue(1, std::int32_t{7});
    t->AddColumn("c");
    // A column added after the row reads as unassigned and has no cell until a value is set.
    EXPECT_TRUE(IsUnassigned(row->Values(2)));
    EXPECT_EQ(row->Cells(2), nullptr);
    row->SetValue(3, 1.0);  // at the column count: nothing
    EXPECT_EQ(row->SlotCount(), 3);
    EXPECT_TRUE(IsUnassigned(row->Values(3)));
    row->SetValue(2, TZrDate{40000});

    t->RemoveColumnAt(0);
    ASSERT_EQ(t->ColumnCount(), 2);
    // Position and _Index part ways after a removal: b and c move to positions 0 and 1 but keep
    // _Index 1 and 2. Values takes the position, so Values(0) is now the 7 of column b.
    EXPECT_EQ(t->Columns(0)->_Index(), 1);
    EXPECT_EQ(t->Columns(1)->_Index(), 2);
    EXPECT_EQ(row->Values(0), TZrValue(std::int32_t{7}));
    EXPECT_EQ(row->ValueByName("c"), TZrValue(TZrDate{40000}));
    t->RemoveColumnAt(5);
    t->RemoveColumnByName("none");
    EXPECT_EQ(t->ColumnCount(), 2);
    // This opens an empty slot at 0 in the row itself, and the 7 moves on to 1.
    row->AdjustData(adrInsertColumn, 0);
    EXPECT_EQ(row->Cells(0), nullptr);
    EXPECT_EQ(row->Values(1), TZrValue(std::int32_t{7}));
}

TEST(F9DataModel, ReportStyleValues) {
    TZrDataCell cell(TZrValue(100.0));
    cell.FAttributes.Add("CV", "1.5");
    cell.FAttributes.Add("MP", "");
    cell.FAttributes.Add("AP", "n/a");
    EXPECT_EQ(cell.GetValue(rpNormal), TZrValue(100.0));
    // Styles other than rpNormal read an attribute of the cell, not its value: "CV" holds "1.5"
    // and gives 1.5. An empty, non-numeric or absent attribute gives an unassigned value.
    EXPECT_EQ(cell.GetValue(rpCompare), TZrValue(1.5));
    EXPECT_TRUE(IsUnassigned(cell.GetValue(rpMarket)));
    EXPECT_TRUE(IsUnassigned(cell.GetValue(rpAsset)));
    EXPECT_TRUE(IsUnassigned(cell.GetValue(rpQuarterCompare)));
    EXPECT_TRUE(cell.AttributeExists("cv"));
}

TEST(F9DataModel, ImportRowConvertsByType) {
    TZrDataSet set("s");
    TZrDataTable* t = set.AddDataTable("t");
    const TZrSecDataType types[] = {dtBoolean, dtInteger, dtFloat, dtDate, dtString, dtTable, dtInteger};
    for (TZrSecDataType type : types)
        t->AddColumn("c" + std::to_string(t->ColumnCount()))->FDataType = type;
    TZrDataRow* row = t->ImportRow({"是", "42", "-1.25e2", "2009-12-31", "文本", "x", "4.5"});
    EXPECT_EQ(row->Values(0), TZrValue(true));
    EXPECT_EQ(row->Values(1), TZrValue(std::int32_t{42}));
    EXPECT_EQ(row->Values(2), TZrValue(-125.0));
    // A date is kept as a day count from 1899-12-30, which makes 2009-12-31 day 40178.
    EXPECT_EQ(row->Values(3), TZrValue(TZrDate{40178}));
    EXPECT_EQ(row->Values(4), TZrValue(std::string("文本")));
    EXPECT_TRUE(IsUnassigned(row->Values(5)));
    EXPECT_TRUE(IsUnassigned(row->Values(6)));  // no 32-bit integer
    row = t->ImportRow({"no", "x", "1,5", "2009-02-30", "", "", "1"});
    EXPECT_EQ(row->Values(0), TZrValue(false));
    EXPECT_TRUE(IsUnassigned(row->Values(1)));
    EXPECT_TRUE(IsUnassigned(row->Values(2)));
    // The text has the shape of a date, but February has no 30th day, so the slot stays
    // unassigned.
    EXPECT_TRUE(IsUnassigned(row->Values(3)));
    // One text for seven columns raises an error; the row is not padded.
    EXPECT_THROW(t->ImportRow({"1"}), EListError);
}

TEST(F9DataModel, TablesAndReferences) {
    TZrDataSet set("s");
    TZrDataTable* a = set.AddDataTable("Main00000");
    TZrDataTable* b = set.AddDataTable("detail00001");
    EXPECT_EQ(set.AddDataTable("MAIN00000"), a);
    EXPECT_EQ(set.Count(), 2);
    const TZrValue ref = TZrDataSet::RefOf(*b);
    EXPECT_EQ(set.TableOf(ref), b);
    EXPECT_EQ(set.TableOf(TZrValue(std::int32_t{b->Id()})), nullptr);  // a number is no reference
    set.RemoveTable("DETAIL00001");
    // A reference is looked up in the set each time, so after the removal it resolves to null and
    // not to a freed table.
    EXPECT_EQ(set.TableOf(ref), nullptr);
    EXPECT_EQ(set.IndexOfTable("detail00001"), -1);
    set.RemoveTable("absent");
    EXPECT_EQ(set.Tables(0), a);
    EXPECT_EQ(set.Tables(1), nullptr);
}

}  // namespace
}  // namespace deepinfo::data
