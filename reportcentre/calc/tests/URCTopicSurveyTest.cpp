/*
 * Checks how survey figures become text and how that text enters a Word template. The first two
 * tests compare whole strings, with signs, direction words and rounding. The last runs SetDocField
 * over kTemplate, where a complex field stands between two simple ones, and looks for the
 * rewritten instruction and result in the XML.
 */
#include <gtest/gtest.h>

#include "reportcentre/calc/URCTopicSurvey.h"

namespace reportcentre::calc::tests {
namespace {

TEST(URCTopicSurvey, TheSignRuleInBothLanguages) {
    // A rise takes a plus sign, and a fall loses its minus sign even without a word, so "-0.75"
    // gives "0.75". Zero, empty text and a dashed date come back unchanged, while "20100108" reads
    // as a number.
    struct Case {
        const char* value;
        bool word;
        bool chinese;
        const char* text;
    } cases[] = {
        {"1,234.5", true, true, "上涨+1234.5"},
        {"1,234.5", true, false, "Up+1234.5"},
        {"1,234.5", false, true, "+1234.5"},
        {"-0.75", true, true, "下跌0.75"},
        {"-0.75", true, false, "Down0.75"},
        {"-0.75", false, true, "0.75"},
        {"0.00", true, true, "0.00"},
        {"", true, true, ""},
        {"2010-01-08", true, true, "2010-01-08"},
        {"20100108", true, true, "上涨+20100108"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SignRuleText(c.value, c.word, c.chinese), c.text) << c.value;
    EXPECT_EQ(DirectionText("12.5"), "上涨");
    // DirectionText knows no neutral answer: zero and unreadable text count as a fall, whereas
    // SignRuleText leaves zero without a word.
    EXPECT_EQ(DirectionText("0"), "下跌");
    EXPECT_EQ(DirectionText("x"), "下跌");
    EXPECT_EQ(AddPlusSign("12.3"), "+12.3");
    EXPECT_EQ(AddPlusSign("-1.2"), "-1.2");
    EXPECT_EQ(SurveyNumberText("2,345.67"), "2345.67");
}

TEST(URCTopicSurvey, BulletinAndSpecialNoteTexts) {
    // Amounts are divided by ten thousand and given two decimals: 12345678 becomes 1234.5678 and
    // then 1234.57. Zero lands on the selling side.
    EXPECT_EQ(NetGroupText(12345678), "净买入1234.57");
    EXPECT_EQ(NetGroupText(0), "净卖出0.00");
    EXPECT_EQ(NetGroupText(-50000), "净卖出5.00");
    EXPECT_EQ(RiseFallText(0, "上涨", "下跌", false), "下跌0");
    EXPECT_EQ(RiseFallText(-35.5, "上涨", "下跌", false), "下跌35.5");
    // With true the number is rounded to two decimals; with false it keeps its digits, like 35.5
    // above.
    EXPECT_EQ(RiseFallText(12.345, "增加", "减少", true), "增加12.35");
    EXPECT_FALSE(PairRuleText("0.00", "上涨", "下跌"));
    EXPECT_EQ(PairRuleText("-1,2", "涨幅为", "跌幅为").value_or(""), "跌幅为12");
    const TBulletinIndexCells same = BulletinIndexCells("21000", "21000");
    EXPECT_EQ(same.Change, "0");
    EXPECT_EQ(same.Percent, "0.00");
    const TBulletinIndexCells up = BulletinIndexCells("21100", "21000");
    EXPECT_EQ(up.Change, "+100");
    // 100 / 21000 is 0.476 percent, rounded to 0.48.
    EXPECT_EQ(up.Percent, "+0.48");
    // No previous close: "-" for the percentage, no infinity.
    const TBulletinIndexCells none = BulletinIndexCells("21000", "0");
    EXPECT_EQ(none.Percent, "-");
    EXPECT_EQ(SurveyDocumentName("一周市场要情", 20100108), "一周市场要情20100108.docx");
}

constexpr const char* kTemplate =
    R"(<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"
    R"(<w:p><w:fldSimple w:instr=" MACROBUTTON 股票基金日均成交涨跌 [涨跌] "><w:r><w:t>[涨跌]</w:t></w:r></w:fldSimple></w:p>)"
    R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> MACROBUTTON 股票基金日均成交 [成交] </w:instrText></w:r>)"
    R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>[成交]</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)"
    R"(<w:p><w:fldSimple w:instr="MACROBUTTON hsi [x]"><w:r><w:t>[x]</w:t></w:r></w:fldSimple></w:p>)"
    R"(</w:body></w:document>)";

TEST(URCTopicSurvey, FieldsAreFoundByNameInDocumentOrder) {
    std::string xml = kTemplate;
    // The shorter name is part of the first field's: that one is filled.
    ASSERT_TRUE(SetDocField(xml, "股票基金日均成交", "123"));
    // The instruction is rebuilt from the name and value passed in, so the field's longer name is
    // replaced by the shorter one.
    EXPECT_NE(xml.find(R"(w:instr="MACROBUTTON 股票基金日均成交 123")"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<w:t>123</w:t>"), std::string::npos);
    EXPECT_NE(xml.find("[成交]"), std::string::npos);
    // Latin letters in any case; a complex field's result runs change too.
    ASSERT_TRUE(SetDocField(xml, "HSI", "上涨12"));
    EXPECT_NE(xml.find("MACROBUTTON HSI 上涨12"), std::string::npos);
    std::string complex = kTemplate;
    // This text is part of the complex field's instruction but not of the first simple field's, so
    // the search passes that one by.
    ASSERT_TRUE(SetDocField(complex, "日均成交 [成交]", "9"));
    EXPECT_NE(complex.find("<w:instrText>MACROBUTTON 日均成交 [成交] 9</w:instrText>"), std::string::npos) << complex;
    EXPECT_NE(complex.find("<w:t>9</w:t>"), std::string::npos);
    const std::string before = xml;
    EXPECT_FALSE(SetDocField(xml, "没有的字段", "x"));
    EXPECT_EQ(xml, before);
    std::string broken = "<w:document";
    EXPECT_FALSE(SetDocField(broken, "a", "b"));
}

}  // namespace
}  // namespace reportcentre::calc::tests
