#include <gtest/gtest.h>

#include "deepinfo/data/tests/F9Fixtures.h"
#include "deepinfo/data/uZrF9DataFastReader.h"
#include "deepinfo/data/uZrF9DataSerializer.h"

namespace deepinfo::data {
namespace {

using testing::gb;

std::unique_ptr<TZrDataSet> fast(const std::string& utf8) { return TZrF9DataFastReader().Load(gb(utf8)); }

// Documents both readers read alike, display texts included.
TEST(F9FastReader, ReadsAsTheDomReaderDoes) {
    const char* documents[] = {
        testing::kPlainAnswer,
        "<主题 name=\"空\"/>",
        "<主题 name=\"a\"><数据集 name=\"无记录\" type=\"THREE\"/></主题>",
        // A later record lacking a field, and one with a field of no column.
        "<主题><数据集 name=\"t\"><记录 标题=\"一\"><字段 name=\"a\">1</字段><字段 name=\"b\">2</字段></记录>"
        "<记录 标题=\"二\"><字段 name=\"b\">3</字段><字段 name=\"c\">4</字段></记录></数据集></主题>",
        // Nesting past the cap.
        [] {
            static std::string doc;
            doc = "<主题>";
            for (int i = 0; i < 70; ++i)
                doc += "<数据集 name=\"n\"><记录 时间=\"" + std::to_string(i) + "\"><字段 name=\"v\">x</字段>";
            for (int i = 0; i < 70; ++i)
                doc += "</记录></数据集>";
            doc += "</主题>";
            return doc.c_str();
        }(),
    };
    SetF9DataLogSink([](const std::string&) {});
    for (const char* document : documents) {
        SCOPED_TRACE(std::string(document).substr(0, 60));
        const auto a = TZrF9DataReader::Load(gb(document));
        const auto b = fast(document);
        ASSERT_TRUE(a);
        ASSERT_TRUE(b);
        testing::ExpectSameDataSet(*a, *b, true);
    }
    SetF9DataLogSink({});
}

TEST(F9FastReader, FieldsNestedTablesAndEmptySlots) {
    const auto set = fast(
        "<主题 name=\"s\"><数据集 name=\"t\">"
        "<记录 时间=\"2009\"><字段 name=\"x\">1</字段><字段 name=\"X \">2</字段>"
        "<字段 name=\"明细\">见表<主题><数据集 name=\"d\"><记录><字段 name=\"v\">a</字段></记录></数据集></主题></字段>"
        "<数据集 name=\"in\"/></记录>"
        "<记录 时间=\"2010\" x=\"9\"><字段 name=\"x\">3</字段><字段 name=\"x\">4</字段><字段 name=\"x\">5</字段>"
        "<字段 name=\"明细\">再见<数据集 name=\"d\"/></字段><数据集 name=\"in\"/></记录>"
        "<记录 时间=\"2011\"/>"
        "</数据集></主题>");
    ASSERT_TRUE(set);
    const TZrDataTable& t = *set->Tables(0);
    ASSERT_EQ(t.ColumnCount(), 5);  // 时间, x, "X ", 明细, 数据集
    EXPECT_EQ(t.Columns(3)->FDataType, dtTable);
    EXPECT_EQ(t.Columns(4)->Name(), "数据集");
    EXPECT_EQ(t.Columns(4)->FDataType, dtTable);
    // Tables are numbered in the order their start tags come.
    EXPECT_EQ(set->Tables(1)->Name(), "d00001");
    EXPECT_EQ(set->Tables(2)->Name(), "in00002");
    EXPECT_EQ(set->Tables(3)->Name(), "d00003");
    const TZrDataRow& r0 = *t.Rows(0);
    EXPECT_EQ(r0.Cells(3)->FDisplayText, "见表");
    EXPECT_EQ(set->TableOf(r0.Values(3)), set->Tables(1));
    EXPECT_EQ(set->TableOf(r0.Values(4)), set->Tables(2));
    const TZrDataRow& r1 = *t.Rows(1);
    // The record's attribute x fills the column x, then its fields do; the
    // third field of a name with two columns is skipped.
    EXPECT_EQ(r1.Values(1), TZrValue(std::string("3")));
    EXPECT_EQ(r1.Values(2), TZrValue(std::string("4")));
    EXPECT_EQ(r1.Cells(3)->FDisplayText, "再见");
    EXPECT_EQ(set->TableOf(r1.Values(3)), set->Tables(3));
    EXPECT_EQ(set->TableOf(r1.Values(4)), set->Tables(4));
    // Unassigned where the record said nothing, and no cell made for it.
    const TZrDataRow& r2 = *t.Rows(2);
    for (int c = 1; c < 5; ++c) {
        EXPECT_EQ(r2.Cells(c), nullptr);
        EXPECT_TRUE(IsUnassigned(r2.Values(c)));
    }
}

TEST(F9FastReader, AFurtherTopLevelTableKeepsToItself) {
    const auto set = fast(
        "<主题><数据集 name=\"a\"><记录><字段 name=\"v\">1</字段></记录></数据集>"
        "<数据集 name=\"b\"><记录><字段 name=\"w\">2</字段></记录></数据集></主题>");
    ASSERT_EQ(set->Count(), 2);
    ASSERT_EQ(set->Tables(0)->ColumnCount(), 1);
    EXPECT_EQ(set->Tables(0)->Rows(0)->Values(0), TZrValue(std::string("1")));
    EXPECT_EQ(set->Tables(1)->Rows(0)->Values(0), TZrValue(std::string("2")));
}

TEST(F9FastReader, ALaterRecordWithMoreTablesWritesNoSlotItLacks) {
    std::vector<std::string> log;
    SetF9DataLogSink([&](const std::string& line) { log.push_back(line); });
    const auto set = fast(
        "<主题><数据集 name=\"t\"><记录><字段 name=\"a\">1</字段></记录>"
        "<记录><字段 name=\"a\">2</字段><数据集 name=\"x\"/><数据集 name=\"y\"/>"
        "<字段 name=\"b\">3<数据集 name=\"z\"/></字段></记录></数据集></主题>");
    SetF9DataLogSink({});
    ASSERT_TRUE(set);
    const TZrDataTable& t = *set->Tables(0);
    ASSERT_EQ(t.ColumnCount(), 1);
    EXPECT_EQ(t.Rows(1)->SlotCount(), 1);
    EXPECT_EQ(t.Rows(1)->Values(0), TZrValue(std::string("2")));
    EXPECT_EQ(log.size(), 4u);  // x, y, the field b and its table z
}

TEST(F9FastReader, RefusalsNameTheUnit) {
    const char* documents[] = {
        "<主题><字段 name=\"a\">1</字段></主题>",
        "<数据集 name=\"a\"/>",
        "<记录/>",
        "<主题></数据集></主题>",
    };
    for (const char* document : documents) {
        TZrF9DataFastReader reader;
        try {
            reader.Load(gb(document));
            ADD_FAILURE() << document;
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.what()).find("uZrF9DataFastReader"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(fast("no document"), nullptr);
    EXPECT_EQ(fast("<other/>"), nullptr);
    // Past a cap: refused the same way.
    const TZrF9ReadLimits saved = F9ReadLimits();
    TZrF9ReadLimits small = saved;
    small.MaxTables = 2;
    SetF9ReadLimits(small);
    EXPECT_THROW(fast(testing::kPlainAnswer), EReadError);
    SetF9ReadLimits(saved);
    // The reader serves a next load afresh.
    TZrF9DataFastReader reader;
    EXPECT_THROW(reader.Load(gb(documents[0])), EReadError);
    EXPECT_EQ(reader.Load(gb(testing::kPlainAnswer))->Count(), 5);
}

}  // namespace
}  // namespace deepinfo::data
