/*
 * Feeds answers to the DOM reader and checks the data set it builds, from names and column types
 * down to single cells and nested tables. Text that is no answer, or that passes a cap, comes back
 * as null, while a single field that does not convert leaves its own value unassigned. The last
 * tests go through the factory and hold the four readers to the same cell count. Log sink and read
 * limits are shared by the whole process, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include "deepinfo/data/tests/F9Fixtures.h"
#include "deepinfo/data/uZrF9DataSerializer.h"

namespace deepinfo::data {
namespace {

using testing::gb;

// A refused text comes back as null, which is why the tests assert the pointer before they read
// from it.
std::unique_ptr<TZrDataSet> dom(const std::string& utf8) { return TZrF9DataReader::Load(gb(utf8)); }

TEST(F9DomReader, ReadsThePlainAnswer) {
    const auto set = dom(testing::kPlainAnswer);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->Name(), "利润表");
    EXPECT_EQ(set->FNameSpace, "stock");
    ASSERT_EQ(set->Count(), 5);
    // Each name ends in the table's serial number, counted across the whole load with nested
    // tables included. That keeps the two 明细 tables apart as 00001 and 00003.
    const char* names[] = {"利润表00000", "明细00001", "附注00002", "明细00003", "附注00004"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(set->Tables(i)->Name(), names[i]);
    const TZrDataTable& t = *set->Tables(0);
    EXPECT_EQ(t.FCurrencyName, "USD");  // a field's currency wins over the table's
    EXPECT_EQ(t.F_Type, svtShowEmbedded);
    // 来源 makes no column; two 股东 make two.
    const char* columns[] = {"报告期", "标题", "营业收入", "营业成本", "期数", "备注",  "说明",
                             "股东",   "股东", "上市",     "日期",     "明细", "数据集"};
    ASSERT_EQ(t.ColumnCount(), 13);
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(t.Columns(c)->Name(), columns[c]);
    EXPECT_EQ(t.Columns(0)->FDataType, dtQuarter);
    EXPECT_EQ(t.Columns(0)->FSource, cstAttribute);
    EXPECT_EQ(t.Columns(2)->FDataType, dtFloat);
    EXPECT_EQ(t.Columns(2)->FAttributes.ValueByName("unit"), "万元");
    EXPECT_EQ(t.Columns(11)->FDataType, dtTable);
    EXPECT_EQ(t.Columns(12)->FDataType, dtTable);

    ASSERT_EQ(t.RowCount(), 2);
    const TZrDataRow& r0 = *t.Rows(0);
    EXPECT_EQ(r0.Values(0), TZrValue(std::string("20091231")));
    EXPECT_EQ(r0.Values(2), TZrValue(1000.5));
    EXPECT_EQ(r0.Cells(2)->GetValue(rpCompare), TZrValue(12.5));
    // Integer fields are held as 64-bit values here, while ImportRow stores 32-bit ones, so the
    // expected value has to name the type.
    EXPECT_EQ(r0.Values(4), TZrValue(std::int64_t{2}));  // 2.5 rounds to even
    EXPECT_EQ(r0.Values(5), TZrValue(std::string("A & B <注>")));
    EXPECT_EQ(r0.Values(6), TZrValue(std::string("第一行\r\n第二行")));
    EXPECT_EQ(r0.Values(7), TZrValue(std::string("张三")));
    EXPECT_EQ(r0.Values(8), TZrValue(std::string("李四")));
    EXPECT_EQ(r0.Values(9), TZrValue(true));
    EXPECT_EQ(r0.Values(10), TZrValue(std::string("2009-12-31")));
    // The cell holds a reference that the set resolves to the nested table; the caption shown for
    // it is kept apart in FDisplayText.
    EXPECT_EQ(set->TableOf(r0.Values(11)), set->Tables(1));
    EXPECT_EQ(r0.Cells(11)->FDisplayText, "分项");
    EXPECT_EQ(set->TableOf(r0.Values(12)), set->Tables(2));

    const TZrDataRow& r1 = *t.Rows(1);
    EXPECT_EQ(r1.Values(0), TZrValue(std::string("20090930")));
    EXPECT_TRUE(IsUnassigned(r1.Cells(2)->GetValue(rpCompare)));  // "CV" empty
    EXPECT_TRUE(IsUnassigned(r1.Values(3)));                      // no 营业成本
    EXPECT_EQ(r1.Values(4), TZrValue(std::int64_t{4}));           // 3.5 rounds to even
    EXPECT_EQ(r1.Values(5), TZrValue(std::string("多行\n文本")));
    EXPECT_EQ(r1.Values(7), TZrValue(std::string("王五")));
    // This record has one 股东 field, which fills the first of the two columns of that name and
    // leaves the second without a value.
    EXPECT_TRUE(IsUnassigned(r1.Values(8)));
    // Each record gets a nested table of its own: the first record's 明细 is table 1, this one's is
    // table 3.
    EXPECT_EQ(set->TableOf(r1.Values(11)), set->Tables(3));
    EXPECT_EQ(set->Tables(3)->ColumnCount(), 1);  // 时间
    EXPECT_EQ(set->Tables(4)->ColumnCount(), 0);  // no 记录
}

TEST(F9DomReader, RefusesWhatIsNoAnswer) {
    // The document element must be 主题; a bare 数据集 is refused. So are truncated and empty input,
    // while a 主题 without tables gives a set that is valid but empty.
    EXPECT_EQ(dom("<数据集 name=\"a\"/>"), nullptr);
    EXPECT_EQ(dom("<主题 name=\"a\"><数据集"), nullptr);
    EXPECT_EQ(TZrF9DataReader::Load(""), nullptr);
    const auto empty = dom("<主题 name=\"空\"/>");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Count(), 0);
    // A second top-level table is not read.
    const auto two = dom("<主题><数据集 name=\"a\"/><数据集 name=\"b\"/></主题>");
    ASSERT_EQ(two->Count(), 1);
    EXPECT_EQ(two->Tables(0)->Name(), "a00000");
}

TEST(F9DomReader, IntegersAndTextsThatDoNotConvert) {
    const auto set =
        dom("<主题><数据集 name=\"t\"><记录>"
            "<字段 name=\"i\" type=\"integer\">abc</字段><字段 name=\"f\" type=\"float\"></字段>"
            "<字段 name=\"b\" type=\"bool\">TRUE</字段><字段 name=\"q\" type=\"quarter\">2009.2</字段>"
            "<字段 name=\"s\">a\\N\\Rb\\tc</字段><字段 name=\"big\" type=\"integer\">1e300</字段>"
            "</记录></数据集></主题>");
    ASSERT_TRUE(set);
    const TZrDataRow& r = *set->Tables(0)->Rows(0);
    EXPECT_TRUE(IsUnassigned(r.Values(0)));
    EXPECT_TRUE(IsUnassigned(r.Values(1)));
    EXPECT_EQ(r.Values(2), TZrValue(true));
    EXPECT_EQ(r.Values(3), TZrValue(std::string("20090630")));
    // The field carries backslash sequences as plain characters, and the reader turns them into
    // control characters: \N\R becomes one CR LF and \t a tab.
    EXPECT_EQ(r.Values(4), TZrValue(std::string("a\r\nb\tc")));
    // 1e300 is a number but fits no integer, so the value is left unassigned, not clamped.
    EXPECT_TRUE(IsUnassigned(r.Values(5)));
}

TEST(F9DomReader, NestingPastTheCapStaysEmpty) {
    // 100 tables, each in the record of the one before.
    std::string doc = "<主题>";
    // The 时间 attribute gives each table its column 0, so the nested table lands in column 1, which
    // is where the reference is read below.
    for (int i = 0; i < 100; ++i)
        doc += "<数据集 name=\"n\"><记录 时间=\"" + std::to_string(i) + "\">";
    for (int i = 0; i < 100; ++i)
        doc += "</记录></数据集>";
    doc += "</主题>";
    std::vector<std::string> log;
    SetF9DataLogSink([&](const std::string& line) { log.push_back(line); });
    const auto set = dom(doc);
    // The sink refers to the local log, so it is removed before the first ASSERT, which could
    // leave the test early.
    SetF9DataLogSink({});
    ASSERT_TRUE(set);
    // Levels 1 to 64 are read, the 65th is made and left empty.
    ASSERT_EQ(set->Count(), 65);
    // Indexes start at 0, so table 63 is level 64, the last one read, and table 64 is the empty
    // one.
    EXPECT_EQ(set->Tables(63)->RowCount(), 1);
    EXPECT_EQ(set->Tables(64)->ColumnCount(), 0);
    EXPECT_EQ(set->TableOf(set->Tables(63)->Rows(0)->Values(1)), set->Tables(64));
    // The cut is reported once, not once for each of the levels left out.
    EXPECT_EQ(log.size(), 1u);
}

TEST(F9DomReader, CapsRefuseTheAnswer) {
    // The limits are restored at the end, and the checks between are EXPECT, not ASSERT, so that a
    // failure cannot skip the restoring.
    const TZrF9ReadLimits saved = F9ReadLimits();
    TZrF9ReadLimits small = saved;
    small.MaxCells = 5;
    SetF9ReadLimits(small);
    SetF9DataLogSink([](const std::string&) {});
    EXPECT_EQ(dom(testing::kPlainAnswer), nullptr);
    // Starting again from the saved limits lifts the cell cap, so the second refusal comes from
    // the byte cap alone.
    small = saved;
    small.MaxBytes = 10;
    SetF9ReadLimits(small);
    EXPECT_EQ(dom(testing::kPlainAnswer), nullptr);
    SetF9ReadLimits(saved);
    SetF9DataLogSink({});
}

// A first record of many fields and then records that say nothing: every
// reader leaves the slots those records say nothing of empty (they read
// unassigned), so the cells a load makes follow the answer's texts, not
// its rows times its columns.
TEST(F9Readers, ACellCostsWhatItsTextCosts) {
    constexpr int kFields = 400, kRecords = 1000;
    std::string plain = "<主题><数据集 name=\"t\"><记录 时间=\"1\">";
    std::string schemas, fields;
    for (int f = 0; f < kFields; ++f) {
        plain += "<字段 name=\"f" + std::to_string(f) + "\">1</字段>";
        schemas += "<schema id=\"" + std::to_string(f) + "\" caption=\"c" + std::to_string(f) + "\"/>";
        fields += "<f id=\"" + std::to_string(f) + "\">1</f>";
    }
    // The same content in the other format: each f refers by id to a schema entry, and the date
    // attribute takes the part 时间 has in the plain text.
    std::string hk =
        "<configuration><subject><schemas>" + schemas + "</schemas><data name=\"t\"><r date=\"2009-01-01\">" + fields;
    plain += "</记录>";
    hk += "</r>";
    for (int r = 0; r < kRecords; ++r) {
        plain += "<记录/>";
        hk += "<r/>";
    }
    plain += "</数据集></主题>";
    hk += "</data></subject></configuration>";
    for (int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        // Odd kinds read the configuration format and even kinds the plain one.
        const auto set = TZrF9DataReaderFactory::GetReader(kind)->Load(gb(kind % 2 ? hk : plain));
        ASSERT_TRUE(set);
        const TZrDataTable& t = *set->Tables(0);
        ASSERT_EQ(t.RowCount(), kRecords + 1);
        ASSERT_EQ(t.ColumnCount(), kFields + 1);
        int cells = 0;
        for (int r = 0; r < t.RowCount(); ++r)
            for (int c = 0; c < t.ColumnCount(); ++c)
                cells += t.Rows(r)->Cells(c) != nullptr;
        // The first record makes 400 field cells and one for its attribute, 401 in all. A cell for
        // each slot would have made 1001 * 401 = 401401.
        EXPECT_EQ(cells, kFields + 1);
        EXPECT_TRUE(IsUnassigned(t.Rows(kRecords)->Values(kFields)));
    }
}

TEST(F9ReaderFactory, KindsAndTheUnknownOne) {
    EXPECT_TRUE(dynamic_cast<TZrF9DataXMLReader*>(TZrF9DataReaderFactory::GetReader(0).get()));
    for (int kind = 0; kind <= 3; ++kind)
        EXPECT_TRUE(TZrF9DataReaderFactory::GetReader(kind));
    // The message is checked as well as the type, hence the try block. Should nothing be thrown,
    // FAIL records the failure and returns from the test.
    try {
        TZrF9DataReaderFactory::GetReader(4);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "未知的数据读取器");
    }
}

}  // namespace
}  // namespace deepinfo::data
