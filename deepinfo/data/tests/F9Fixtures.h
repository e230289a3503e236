#pragma once

#include <gtest/gtest.h>

#include <string>

#include "deepinfo/data/uZrF9Data.h"
#include "platform/text/Text.h"

// Data answers the readers' tests share, written in UTF-8 here and sent as
// code page 936 bytes, and a comparison of two data sets cell by cell.
namespace deepinfo::data::testing {

// Declared gb2312 (the DOM readers go by the declaration) and in code page 936.
inline std::string gb(const std::string& AUtf8) {
    const bool declared = AUtf8.rfind("<?xml", 0) == 0;
    return platform::text::utf8ToCp936(declared ? AUtf8 : "<?xml version=\"1.0\" encoding=\"gb2312\"?>" + AUtf8);
}

// An income statement with report-style attributes, entities, line
// breaks, two fields of one name, a field holding a subject with a nested
// table and a nested table directly in each record. Tables in reading
// order: 利润表00000, 明细00001, 附注00002, 明细00003, 附注00004.
inline const char* kPlainAnswer =
    "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n"
    "<主题 name=\"利润表\" nameSpace=\"stock\">\r\n"
    "  <数据集 name=\"利润表\" currency=\"CNY\" type=\"three\">\r\n"
    "    <记录 报告期=\"2009.4\" 标题=\"合并\" 来源=\"年报\">\r\n"
    "      <字段 name=\"营业收入\" type=\"decimal\" unit=\"万元\" CV=\"12.5\">1000.5</字段>\r\n"
    "      <字段 name=\"营业成本\" type=\"float\" currency=\"USD\">600</字段>\r\n"
    "      <字段 name=\"期数\" type=\"integer\">2.5</字段>\r\n"
    "      <字段 name=\"备注\">A &amp; B &lt;注&gt;</字段>\r\n"
    "      <字段 name=\"说明\">第一行\\n\\r第二行</字段>\r\n"
    "      <字段 name=\"股东\">张三</字段>\r\n"
    "      <字段 name=\"股东\">李四</字段>\r\n"
    "      <字段 name=\"上市\" type=\"boolean\">yes</字段>\r\n"
    "      <字段 name=\"日期\" type=\"date\">2009-12-31</字段>\r\n"
    "      <字段 name=\"明细\">分项<主题 name=\"明细\"><数据集 name=\"明细\">\r\n"
    "        <记录 时间=\"2009\"><字段 name=\"项\" type=\"integer\">1</字段></记录>\r\n"
    "      </数据集></主题></字段>\r\n"
    "      <数据集 name=\"附注\"><记录><字段 name=\"注\">一</字段></记录></数据集>\r\n"
    "    </记录>\r\n"
    "    <记录 报告期=\"2009.3\" 标题=\"母公司\">\r\n"
    "      <字段 name=\"营业收入\" CV=\"\">900</字段>\r\n"
    "      <字段 name=\"期数\" type=\"integer\">3.5</字段>\r\n"
    "      <字段 name=\"备注\">\r\n多行\r\n文本\r\n</字段>\r\n"
    "      <字段 name=\"股东\">王五</字段>\r\n"
    "      <字段 name=\"上市\">0</字段>\r\n"
    "      <字段 name=\"明细\">分项<主题><数据集 name=\"明细\"><记录 时间=\"2008\"/></数据集></主题></字段>\r\n"
    "      <数据集 name=\"附注\"/>\r\n"
    "    </记录>\r\n"
    "  </数据集>\r\n"
    "</主题>\r\n";

// A Hong Kong answer: schemas, a field without a schema, a record without
// "date", a nested subject in a field and a table directly in a record.
inline const char* kHKAnswer =
    "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n"
    "<configuration>\r\n"
    " <subject name=\"港股利润表\" nameSpace=\"hk\">\r\n"
    "  <schemas>\r\n"
    "   <schema id=\"1\" caption=\"营业额\" type=\"decimal\" unit=\"百万\"/>\r\n"
    "   <schema id=\"2\" caption=\"每股盈利\" type=\"float\" unit=\"元\"/>\r\n"
    "   <schema id=\"3\" caption=\"分部\"/>\r\n"
    "  </schemas>\r\n"
    "  <data name=\"利润表\" currency=\"HKD\">\r\n"
    "   <r reportDate=\"2009.4\" date=\"2010-03-01\">\r\n"
    "    <f id=\"1\" CV=\"3.5\">1200</f>\r\n"
    "    <f id=\"2\">0.85</f>\r\n"
    "    <f id=\"9\">2008</f>\r\n"
    "    <f id=\"3\">分部<subject><schemas><schema id=\"4\" caption=\"地区\"/></schemas>"
    "<data name=\"分部\"><r><f id=\"4\">香港</f></r></data></subject></f>\r\n"
    "    <data name=\"附注\"><r><f id=\"4\">注</f></r></data>\r\n"
    "   </r>\r\n"
    "   <r reportDate=\"2009.2\">\r\n"
    "    <f id=\"1\">1100</f>\r\n"
    "    <f id=\"2\">0.80</f>\r\n"
    "    <f id=\"9\"></f>\r\n"
    "    <f id=\"3\">分部<subject><data name=\"分部\"><r><f id=\"4\">澳门</f></r></data></subject></f>\r\n"
    "    <data name=\"附注\"/>\r\n"
    "   </r>\r\n"
    "  </data>\r\n"
    " </subject>\r\n"
    "</configuration>\r\n";

// The two data sets hold the same tables, columns, rows, values and cell
// attributes; references compare by the name of the table they refer to.
inline void ExpectSameDataSet(const TZrDataSet& a, const TZrDataSet& b, bool ADisplayTexts) {
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.FNameSpace, b.FNameSpace);
    ASSERT_EQ(a.Count(), b.Count());
    for (int t = 0; t < a.Count(); ++t) {
        const TZrDataTable& x = *a.Tables(t);
        const TZrDataTable& y = *b.Tables(t);
        SCOPED_TRACE(x.Name());
        EXPECT_EQ(x.Name(), y.Name());
        EXPECT_EQ(x.FCurrencyName, y.FCurrencyName);
        EXPECT_EQ(x.F_Type, y.F_Type);
        ASSERT_EQ(x.ColumnCount(), y.ColumnCount());
        for (int c = 0; c < x.ColumnCount(); ++c) {
            EXPECT_EQ(x.Columns(c)->Name(), y.Columns(c)->Name());
            EXPECT_EQ(x.Columns(c)->FDataType, y.Columns(c)->FDataType) << x.Columns(c)->Name();
            EXPECT_EQ(x.Columns(c)->FSource, y.Columns(c)->FSource) << x.Columns(c)->Name();
            ASSERT_EQ(x.Columns(c)->FAttributes.Count(), y.Columns(c)->FAttributes.Count());
            for (int i = 0; i < x.Columns(c)->FAttributes.Count(); ++i) {
                EXPECT_EQ(x.Columns(c)->FAttributes.Items(i)->Name(), y.Columns(c)->FAttributes.Items(i)->Name());
                EXPECT_EQ(x.Columns(c)->FAttributes.Values(i), y.Columns(c)->FAttributes.Values(i));
            }
        }
        ASSERT_EQ(x.RowCount(), y.RowCount());
        for (int r = 0; r < x.RowCount(); ++r)
            for (int c = 0; c < x.ColumnCount(); ++c) {
                SCOPED_TRACE("row " + std::to_string(r) + " column " + x.Columns(c)->Name());
                const TZrDataCell* p = x.Rows(r)->Cells(c);
                const TZrDataCell* q = y.Rows(r)->Cells(c);
                const TZrValue pv = p ? p->FValue : TZrValue{}, qv = q ? q->FValue : TZrValue{};
                if (a.TableOf(pv) || b.TableOf(qv)) {
                    ASSERT_TRUE(a.TableOf(pv) && b.TableOf(qv));
                    EXPECT_EQ(a.TableOf(pv)->Name(), b.TableOf(qv)->Name());
                } else {
                    EXPECT_EQ(pv, qv) << ValueToText(pv) << " / " << ValueToText(qv);
                }
                const std::string pd = p ? p->FDisplayText : "", qd = q ? q->FDisplayText : "";
                if (ADisplayTexts) {
                    EXPECT_EQ(pd, qd);
                }
                const int pn = p ? p->FAttributes.Count() : 0, qn = q ? q->FAttributes.Count() : 0;
                ASSERT_EQ(pn, qn);
                for (int i = 0; i < pn; ++i) {
                    EXPECT_EQ(p->FAttributes.Items(i)->Name(), q->FAttributes.Items(i)->Name());
                    EXPECT_EQ(p->FAttributes.Values(i), q->FAttributes.Values(i));
                }
            }
    }
}

}  // namespace deepinfo::data::testing
