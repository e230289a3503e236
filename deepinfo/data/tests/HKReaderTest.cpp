#include <gtest/gtest.h>

#include "deepinfo/data/tests/F9Fixtures.h"
#include "deepinfo/data/uZrF9HKDataFastReader.h"
#include "deepinfo/data/uZrF9HKDataSchema.h"
#include "deepinfo/data/uZrF9HKDataSerializer.h"

namespace deepinfo::data {
namespace {

using testing::gb;

std::unique_ptr<TZrDataSet> hkDom(const std::string& utf8) { return TZrF9HKDataReader::Load(gb(utf8)); }
std::unique_ptr<TZrDataSet> hkFast(const std::string& utf8) { return TZrF9HKDataFastReader().Load(gb(utf8)); }

TEST(F9HKSchema, DefinitionsByIdAndCaption) {
    TZrF9HKDataFieldList list;
    TZrF9HKDataFieldDef* a = list.Add("A1");
    a->SetCaption("营业额");
    list.Changed();
    EXPECT_EQ(list.Add("a1"), a);
    EXPECT_EQ(list.FindByID("A1"), a);
    EXPECT_EQ(list.FindByCaption("营业额"), a);
    EXPECT_EQ(a->FDataType, dtString);
    list.Add("b")->SetUnit("元");
    list.Changed();
    EXPECT_EQ(list.Items(1)->_Unit(), "元");
    list.RemoveByID("A1");
    EXPECT_EQ(list.ItemCount(), 1);
    EXPECT_EQ(list.FindByCaption("营业额"), nullptr);
    EXPECT_EQ(list.FindByID("b"), list.Items(0));
    list.RemoveByCaption("none");
    list.Clear();
    EXPECT_EQ(list.Items(0), nullptr);
}

// Both readers on one answer: alike but for the field of no schema, whose
// cell the fast reader fills by position and the DOM reader by id.
TEST(F9HKReaders, ReadTheAnswerAlike) {
    const auto dom = hkDom(testing::kHKAnswer);
    const auto fast = hkFast(testing::kHKAnswer);
    ASSERT_TRUE(dom && fast);
    for (const TZrDataSet* set : {dom.get(), fast.get()}) {
        SCOPED_TRACE(set == dom.get() ? "dom" : "fast");
        EXPECT_EQ(set->Name(), "港股利润表");
        ASSERT_EQ(set->Count(), 5);
        EXPECT_EQ(set->Tables(1)->Name(), "分部00001");
        EXPECT_EQ(set->Tables(4)->Name(), "附注00004");
        const TZrDataTable& t = *set->Tables(0);
        EXPECT_EQ(t.FCurrencyName, "HKD");
        const char* columns[] = {"报告期", "", "营业额", "每股盈利", "2008", "分部", "data"};
        ASSERT_EQ(t.ColumnCount(), 7);
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(t.Columns(c)->Name(), columns[c]);
        EXPECT_EQ(t.Columns(0)->FDataType, dtQuarter);
        EXPECT_EQ(t.Columns(1)->FDataType, dtDate);
        EXPECT_EQ(t.Columns(2)->FDataType, dtFloat);
        EXPECT_EQ(t.Columns(2)->FAttributes.ValueByName("id"), "1");
        EXPECT_EQ(t.Columns(2)->FAttributes.ValueByName("unit"), "百万");
        EXPECT_EQ(t.Columns(5)->FDataType, dtTable);
        EXPECT_EQ(t.Columns(6)->FDataType, dtTable);
        const TZrDataRow& r0 = *t.Rows(0);
        EXPECT_EQ(r0.Values(0), TZrValue(std::string("20091231")));
        EXPECT_EQ(r0.Values(1), TZrValue(std::string("2010-03-01")));
        EXPECT_EQ(r0.Values(2), TZrValue(1200.0));
        // The definition's unit reaches the cell, its caption and id do not.
        const TZrDataCell& amount = *r0.Cells(2);
        EXPECT_EQ(amount.FAttributes.ValueByName("unit"), "百万");
        EXPECT_FALSE(amount.AttributeExists("caption"));
        EXPECT_FALSE(amount.AttributeExists("id"));
        EXPECT_EQ(amount.GetValue(rpCompare), TZrValue(3.5));
        EXPECT_EQ(set->TableOf(r0.Values(5)), set->Tables(1));
        EXPECT_EQ(r0.Cells(5)->FDisplayText, "分部");
        EXPECT_EQ(set->TableOf(r0.Values(6)), set->Tables(2));
        // A nested subject's schema serves its table.
        EXPECT_EQ(set->Tables(1)->Columns(0)->Name(), "地区");
        EXPECT_EQ(set->Tables(1)->Rows(0)->Values(0), TZrValue(std::string("香港")));
        const TZrDataRow& r1 = *t.Rows(1);
        EXPECT_TRUE(IsUnassigned(r1.Values(1)));  // no "date"
        EXPECT_EQ(set->TableOf(r1.Values(5)), set->Tables(3));
        EXPECT_EQ(set->Tables(3)->Rows(0)->Values(0), TZrValue(std::string("澳门")));
        EXPECT_EQ(set->TableOf(r1.Values(6)), set->Tables(4));
    }
    // The column of no schema is named by the first record's text.
    EXPECT_TRUE(IsUnassigned(dom->Tables(0)->Rows(0)->Values(4)));
    EXPECT_EQ(fast->Tables(0)->Rows(0)->Values(4), TZrValue(std::string("2008")));
    EXPECT_EQ(fast->Tables(0)->Rows(1)->Values(4), TZrValue(std::string("")));
}

TEST(F9HKReaders, FastByPositionDomById) {
    const char* doc =
        "<configuration><subject name=\"s\"><schemas><schema id=\"a\" caption=\"甲\"/>"
        "<schema id=\"b\" caption=\"乙\"/></schemas><data name=\"t\">"
        "<r><f id=\"a\">1</f><f id=\"b\">2</f></r>"
        "<r><f id=\"b\">3</f><f id=\"a\">4</f></r></data></subject></configuration>";
    const auto dom = hkDom(doc);
    const auto fast = hkFast(doc);
    ASSERT_TRUE(dom && fast);
    EXPECT_EQ(dom->Tables(0)->Rows(1)->Values(0), TZrValue(std::string("4")));
    EXPECT_EQ(dom->Tables(0)->Rows(1)->Values(1), TZrValue(std::string("3")));
    EXPECT_EQ(fast->Tables(0)->Rows(1)->Values(0), TZrValue(std::string("3")));
    EXPECT_EQ(fast->Tables(0)->Rows(1)->Values(1), TZrValue(std::string("4")));
}

TEST(F9HKReaders, ADataInAFieldIsItsTable) {
    const char* doc =
        "<configuration><subject name=\"s\"><schemas><schema id=\"x\" caption=\"明细\"/></schemas>"
        "<data name=\"t\"><r date=\"2009-01-01\"><f id=\"x\">明细<data name=\"d\"><r><f "
        "id=\"y\">1</f></r></data></f></r>"
        "<r date=\"2009-02-01\"><f id=\"x\">明细<data name=\"d\"/></f></r>"
        "</data></subject></configuration>";
    for (const auto& set : {hkDom(doc), hkFast(doc)}) {
        ASSERT_TRUE(set);
        const TZrDataTable& t = *set->Tables(0);
        ASSERT_EQ(t.RowCount(), 2);  // the outer table's rows stay intact
        ASSERT_EQ(t.ColumnCount(), 2);
        EXPECT_EQ(t.Columns(1)->FDataType, dtTable);
        EXPECT_EQ(set->TableOf(t.Rows(0)->Values(1)), set->Tables(1));
        EXPECT_EQ(set->TableOf(t.Rows(1)->Values(1)), set->Tables(2));
        EXPECT_EQ(set->Tables(1)->RowCount(), 1);
    }
}

// Subjects nested past the depth cap are skipped with one log line, so an
// answer of nested subjects does not grow the reader's stack; the table
// after them still reads.
TEST(F9HKFastReader, SubjectsNestedPastTheCapAreSkipped) {
    constexpr int kLevels = 100000;
    std::string doc = "<configuration><subject name=\"s\">";
    for (int i = 0; i < kLevels; ++i)
        doc += "<subject>";
    doc += "<data name=\"n\"><r date=\"2009-01-01\"/></data>";
    for (int i = 0; i < kLevels; ++i)
        doc += "</subject>";
    doc += "<data name=\"t\"><r date=\"2009-01-01\"><f id=\"1\">5</f></r></data></subject></configuration>";
    std::vector<std::string> log;
    SetF9DataLogSink([&](const std::string& line) { log.push_back(line); });
    const auto set = hkFast(doc);
    SetF9DataLogSink({});
    ASSERT_TRUE(set);
    ASSERT_EQ(set->Count(), 1);
    EXPECT_EQ(set->Tables(0)->Name(), "t00000");
    ASSERT_EQ(set->Tables(0)->RowCount(), 1);
    EXPECT_EQ(set->Tables(0)->Rows(0)->Values(1), TZrValue(std::string("5")));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("65 levels"), std::string::npos) << log[0];
}

// A field whose subject holds only schemas leaves nothing behind: the next
// record still reads into its table.
TEST(F9HKFastReader, ASubjectWithoutATableLeavesNoEntry) {
    const auto set = hkFast(
        "<configuration><subject name=\"s\"><data name=\"t\">"
        "<r date=\"2009-01-01\"><f id=\"x\">分部<subject><schemas><schema id=\"y\"/></schemas></subject></f></r>"
        "<r date=\"2009-02-01\"><f id=\"x\">b</f></r></data></subject></configuration>");
    ASSERT_TRUE(set);
    ASSERT_EQ(set->Count(), 1);
    ASSERT_EQ(set->Tables(0)->RowCount(), 2);
    EXPECT_EQ(set->Tables(0)->Rows(0)->Values(1), TZrValue(std::string("分部")));
    EXPECT_EQ(set->Tables(0)->Rows(1)->Values(1), TZrValue(std::string("b")));
}

// A later record with more fields than the first made columns: the extra
// field is skipped with a log line, the row keeps its slots.
TEST(F9HKFastReader, AFieldPastTheFirstRecordsColumnsIsSkipped) {
    std::vector<std::string> log;
    SetF9DataLogSink([&](const std::string& line) { log.push_back(line); });
    const auto set = hkFast(
        "<configuration><subject name=\"s\"><data name=\"t\"><r><f id=\"1\">1</f></r>"
        "<r><f id=\"1\">2</f><f id=\"2\">3</f></r></data></subject></configuration>");
    SetF9DataLogSink({});
    ASSERT_TRUE(set);
    const TZrDataTable& t = *set->Tables(0);
    ASSERT_EQ(t.ColumnCount(), 1);
    ASSERT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.Rows(1)->SlotCount(), 1);
    EXPECT_EQ(t.Rows(1)->Values(0), TZrValue(std::string("2")));
    EXPECT_EQ(log, std::vector<std::string>{"a Hong Kong field with no column of its own skipped: 2"});
}

TEST(F9HKReaders, BadInput) {
    EXPECT_EQ(hkDom("<subject name=\"a\"/>"), nullptr);
    EXPECT_EQ(hkDom("<configuration><subject"), nullptr);
    EXPECT_EQ(hkFast("<configuration/>"), nullptr);
    const char* refused[] = {
        "<schema id=\"1\"/>",
        "<data name=\"t\"/>",
        "<configuration><subject><r/></subject></configuration>",
        "<configuration><subject><data name=\"t\"><f id=\"1\"/></data></subject></configuration>",
    };
    for (const char* doc : refused) {
        try {
            hkFast(doc);
            ADD_FAILURE() << doc;
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.what()).find("uZrF9HKDataFastReader"), std::string::npos);
        }
    }
    // Nested past the cap: the deep table is made empty, nothing overflows.
    std::string deep = "<configuration><subject name=\"s\">";
    for (int i = 0; i < 200; ++i)
        deep += "<data name=\"n\"><r date=\"2009-01-01\">";
    for (int i = 0; i < 200; ++i)
        deep += "</r></data>";
    deep += "</subject></configuration>";
    SetF9DataLogSink([](const std::string&) {});
    const auto dom = hkDom(deep);
    const auto fast = hkFast(deep);
    SetF9DataLogSink({});
    ASSERT_TRUE(dom && fast);
    EXPECT_EQ(dom->Count(), 65);
    testing::ExpectSameDataSet(*dom, *fast, true);
}

}  // namespace
}  // namespace deepinfo::data
