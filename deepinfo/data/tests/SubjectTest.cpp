/*
 * Reads F9 subject trees through TZrF9SubjectReader and checks the resulting nodes, both from
 * files in a temporary directory and from text in memory. The fixture points the tools
 * configuration at an install and a user directory, and load() writes the stock file there before
 * reading it back, so the path lookup and the decoding are exercised as well. The tests on the
 * stock tree then walk it by child index, which follows the order of the subjects in the XML.
 * Splitting of semicolon lists is checked on its own, without the fixture.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "deepinfo/data/uZrF9SubjectReader.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace deepinfo::data {
namespace {

// A subject file as the installation ships them: gb2312, two levels,
// sibling subjects of one name, field plans, conditions and report styles.
const char* kStockSubjects = R"XML(<?xml version="1.0" encoding="gb2312"?>
<subject name="个股资料" defaultSubject="个股资料\财务数据\利润表" visible="true">
  <subject name="公司概况" path="stock/profile" visible="true" width="200" height="-3"
           isTurn="true" expand="TRUE" hideToolButtons="Excel; Notepad" hideFields="a;;b;">day</subject>
  <subject name="财务数据" visible="1" hideToolButtons="">
    <subject name="利润表" path="stock/income" visible="yes" isSplitRecord="true" timeColumnWidth="300">
      <fieldPlans>
        <fieldPlan name="一般企业">
          <field name="营业收入" enname="Revenue" indent="1"/>
          <field name="营业成本"/>
        </fieldPlan>
      </fieldPlans>
      <conditions hideTimeConditionTabs="custom; ReportYear">
        <condition name="报告期" kind="check" isTimeCondition="yes" default="年报;一季报;年报;无此项">
          <item name="年报" xWhere="right(报告期,4)='1231'"/>
          <item name="一季报" xWhere="right(报告期,4)='0331'"/>
        </condition>
        <condition name="空" default="x"/>
        <condition name="币种" default="人民币">
          <item name="人民币" xWhere="currency='CNY'"/>
          <item name="美元" xWhere="currency='USD'"/>
        </condition>
      </conditions>
      <reportstyle>
        <item name="原始数据"/>
        <item name="同比增长率(%)"/>
      </reportstyle>
    </subject>
  </subject>
  <subject name="财务数据" DEN="Financials">
    <subject name="资产负债表" path="stock/balance" visible="true"/>
  </subject>
  <subject name="网页" url="http://example/a" serverAlias="F9SERVER"/>
</subject>
)XML";

class F9Subjects : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so files written by one test are not seen by
    // the next.
    void SetUp() override { tools::Configure({dir.path() / "install", dir.path() / "user"}); }
    // The configuration outlives the fixture, so it is reset here, before dir goes away with the
    // object.
    void TearDown() override { tools::Configure({}); }
    // Needs SetUp first, as the file is looked up below the configured directories. The literal is
    // UTF-8 and is converted so that its bytes agree with the encoding its XML header declares.
    // The caller owns the tree.
    std::unique_ptr<TZrSubject> load() {
        dir.write("install/etc/F9/stocksubjects.xml", platform::text::utf8ToCp936(kStockSubjects));
        return TZrF9SubjectReader::Load(F9SubjectFile("stock"));
    }
    testkit::TempDir dir;
};

TEST_F(F9Subjects, LayoutAttributes) {
    const auto root = load();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "个股资料");
    EXPECT_EQ(root->FDefaultSubjectName, "个股资料\\财务数据\\利润表");
    ASSERT_EQ(root->SubSubjectCount(), 3);  // the two 财务数据 became one
    const TZrSubject* profile = root->SubSubjects(0);
    EXPECT_TRUE(profile->FVisible);
    EXPECT_EQ(profile->FWidth, -56);  // 200 in 8 signed bits
    EXPECT_EQ(profile->FHeight, -3);
    // The profile subject sets neither of these two attributes, so 120 and 20 are the defaults.
    EXPECT_EQ(profile->FTimeColumnWidth, 120);
    EXPECT_EQ(profile->FTimeRowHeight, 20);
    // The file has "true" for one flag and "TRUE" for the other: case does not matter.
    EXPECT_EQ(profile->FViewOptions, (TZrSecViewerOptions{voTurn, voExpand}));
    // The buttons start as the full set and hideToolButtons takes names out; the space after the
    // semicolon in "Excel; Notepad" is not part of the name.
    EXPECT_EQ(profile->FButtons.Count(), 14);
    EXPECT_FALSE(profile->FButtons.Contains(tbExcel));
    EXPECT_FALSE(profile->FButtons.Contains(tbNotepad));
    // "a;;b;" keeps the empty piece in the middle and drops the one after the last semicolon.
    EXPECT_EQ(profile->FHideFields, (std::vector<std::string>{"a", "", "b"}));
    // Comes from the element's own text, "day", and not from an attribute; without text the type
    // is rsAuto, as for the web subject below.
    EXPECT_EQ(profile->FRecordShowType, rsDay);
    EXPECT_EQ(profile->FPath, "stock/profile");
    // Absolute paths are joined with "/", while the default subject above keeps the backslashes it
    // has in the file.
    EXPECT_EQ(TZrSubject::GetAbsolutePath(profile), "个股资料/公司概况");

    const TZrSubject* finance = root->SubSubjects(1);
    EXPECT_EQ(finance->NameEN(), "Financials");  // the later sibling's attributes win
    // The first sibling has visible="1" and the second has no such attribute; the merged subject
    // is hidden.
    EXPECT_FALSE(finance->FVisible);
    EXPECT_EQ(finance->FButtons, kAllToolButtons);
    // One child from each of the merged siblings, in file order.
    ASSERT_EQ(finance->SubSubjectCount(), 2);
    EXPECT_EQ(finance->SubSubjects(1)->Name(), "资产负债表");
    EXPECT_EQ(finance->SubSubjects(0)->FTimeColumnWidth, 44);  // 300 & 0xFF
    EXPECT_EQ(finance->SubSubjects(0)->FViewOptions, TZrSecViewerOptions{voSplitRecord});

    const TZrSubject* web = root->SubSubjects(2);
    EXPECT_FALSE(web->FVisible);  // no "visible"
    EXPECT_EQ(web->FServerAlias, "F9SERVER");
    EXPECT_EQ(web->FUrl, "http://example/a");
    EXPECT_EQ(web->FRecordShowType, rsAuto);
}

TEST_F(F9Subjects, FieldPlansConditionsAndStyles) {
    const auto root = load();
    ASSERT_TRUE(root);
    TZrSubject* income = root->SubSubjects(1)->SubSubjects(0);
    ASSERT_EQ(income->FFieldPlans.Count(), 1);
    const TZrFieldPlan* plan = income->FFieldPlans.Items(0);
    ASSERT_EQ(plan->ItemCount(), 2);
    EXPECT_EQ(plan->FieldByName("营业收入")->NameEN(), "Revenue");
    EXPECT_EQ(plan->FieldByName("营业收入")->FIndent, 1);
    // This field has no enname, so its English name falls back to the name.
    EXPECT_EQ(plan->Objects(1)->NameEN(), "营业成本");

    const TZrConditions& conditions = income->FConditions;
    EXPECT_EQ(conditions.FHideTimeConditionTabs, (TZrSecTimeConditionTypeSet{tcCustom, tcReportYear}));
    // The condition without items still counts and keeps its place.
    ASSERT_EQ(conditions.Count(), 3);
    const TZrCondition* period = conditions.Items(0);
    EXPECT_EQ(period->FKind, ckCheck);
    EXPECT_TRUE(period->FIsTimeCondition);
    // One entry per name in "default", in its order: the repeated name gives index 0 again, the
    // unknown one gives -1.
    EXPECT_EQ(period->FDefaultSelected, (std::vector<int>{0, 1, 0, -1}));
    // Four defaults select two items, since the repeat changes nothing and -1 selects none.
    EXPECT_EQ(period->SelCount(), 2);
    EXPECT_EQ(period->Items(0)->FValue, "right(报告期,4)='1231'");
    EXPECT_TRUE(conditions.Items(1)->FDefaultSelected.empty());  // no items: "default" ignored
    EXPECT_EQ(conditions.Items(2)->FKind, ckRadio);              // no "kind"

    EXPECT_EQ(income->FReportStyleList, (std::vector<std::string>{"原始数据", "同比增长率(%)"}));
    // Lists the item names of the conditions in order, selected or not; the report styles checked
    // above are not in it.
    EXPECT_EQ(income->ReHKportStyleList(), (std::vector<std::string>{"年报", "一季报", "人民币", "美元"}));

    // The Chinese caption has one word between items of a condition and another between
    // conditions; the English one below has AND for both.
    EXPECT_EQ(income->GetDefaultConditionText(true), "年报 和 一季报 且 人民币");
    EXPECT_EQ(income->DefaultCount(), 0);
    EXPECT_EQ(income->GetDefaultConditionText(false), "年报 AND 一季报 AND 人民币");
    // The time condition's items stay out of the not-date caption.
    EXPECT_EQ(income->GetNotDateConditionText(true), "人民币");
    // Setting the field directly leaves the other item selected, even though this is a radio
    // condition, so the caption has two items to bracket.
    conditions.Items(2)->Items(1)->FSelected = true;
    EXPECT_EQ(income->GetNotDateConditionText(false), "(人民币 OR 美元)");
    // With the first condition unselected the caption starts at the second.
    period->Items(0)->FSelected = false;
    period->Items(1)->FSelected = false;
    EXPECT_EQ(income->GetDefaultConditionText(true), "人民币 和 美元");
    // Was 0 while the first condition had selected items.
    EXPECT_EQ(income->DefaultCount(), 1);
}

// A missing file throws, whereas text that cannot be used as a subject tree gives a null pointer.
TEST_F(F9Subjects, BadFiles) {
    try {
        TZrF9SubjectReader::Load(F9SubjectFile("nothing"));
        FAIL() << "no error for a missing file";
    } catch (const EConfigurationError& e) {
        const std::string path = F9SubjectFile("nothing").string();
        EXPECT_EQ(e.Message(), "配置文件 [ " + path + " ] 未找到！");
    }
    EXPECT_EQ(TZrF9SubjectReader::LoadFromText("<subject name='a'><subject"), nullptr);
    // Well-formed XML, but the root element has to be "subject".
    EXPECT_EQ(TZrF9SubjectReader::LoadFromText("<subjects name='a'/>"), nullptr);
    // 100 nested subjects, each one closed again: the text is well formed, so it is the depth that
    // gets it refused.
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "<subject name='s'>";
    for (int i = 0; i < 100; ++i)
        deep += "</subject>";
    EXPECT_EQ(TZrF9SubjectReader::LoadFromText(deep), nullptr);
    // The user's copy comes first.
    dir.write("install/etc/F9/fundsubjects.xml", "<subject name='installed'/>");
    dir.write("user/etc/F9/fundsubjects.xml", "<subject name='own'/>");
    EXPECT_EQ(TZrF9SubjectReader::Load(F9SubjectFile("fund"))->Name(), "own");
}

TEST(F9SubjectLists, SplitKeepsInnerEmptyPieces) {
    EXPECT_EQ(SplitF9List(""), std::vector<std::string>{});
    EXPECT_EQ(SplitF9List("a"), std::vector<std::string>{"a"});
    EXPECT_EQ(SplitF9List(" a ; b ;"), (std::vector<std::string>{"a", "b"}));
    // Cutting at each semicolon gives four pieces, "", "a", "" and ""; only the last is dropped
    // for being empty.
    EXPECT_EQ(SplitF9List(";a;;"), (std::vector<std::string>{"", "a", ""}));
}

}  // namespace
}  // namespace deepinfo::data
