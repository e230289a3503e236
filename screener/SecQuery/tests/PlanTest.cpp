/*
 * Checks query plans: trees of groups and leaf plans whose conditions become script text, are
 * checked for syntax and are saved as XML. The fixture writes a function catalogue and lookup
 * tables and prepares one leaf plan. Tests add conditions to it and compare the lines of the whole
 * script, or single pieces from ScriptPart, with expected text. Conditions name their function,
 * which is looked up in the catalogue, so a plan gets its function manager before it is used.
 * Other tests build their own trees for saving, loading and removal.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/SecQuery/QEPlan.h"
#include "screener/libraries/EquityLibrary.h"
#include "testkit/TempDir.h"

using namespace screener::secquery;

namespace {

// Several functions exist for one case each. WRAP refers to {PE}, so PE must be defined ahead of
// it; SCALED names a lookup table for its unit; BROKEN has a body that does not compile; GONE is
// hidden, and loading a plan drops conditions that use it.
const char* const kPlanCatalogue = R"(<?xml version="1.0" encoding="gb2312"?>
<functionGroup name="root">
  <functionGroup name="Zelm函数库">
    <function name="PE" resultType="Float" isData="true"><params/><body>result := 1.5;</body></function>
    <function name="INDUSTRY" resultType="String"><params/><body>result := '银行业';</body></function>
    <function name="ST" resultType="Boolean"><params/><body>result := false;</body></function>
    <function name="WRAP" resultType="Float"><params><param name="N" type="Integer" default="3"/><param name="M" type="Integer" default="2"/></params><body>result := {PE} * N;</body></function>
    <function name="NAMEOF" resultType="String"><params><param name="S" type="String" default="x"/><param name="M" type="Integer" default="2"/></params><body>result := S;</body></function>
    <function name="SCALED" resultType="Float" scalarTable="units"><params/><body>result := 10000;</body></function>
    <function name="BROKEN" resultType="Float"><params/><body>result := ;</body></function>
    <function name="GONE" resultType="Float" visible="false"><params/><body>result := 0;</body></function>
  </functionGroup>
</functionGroup>
)";

// The item with an empty value covers a unit that is known but adds no scale.
const char* const kPlanTables = R"(<?xml version="1.0" encoding="gb2312"?>
<lookupTables>
  <lookupTable name="units" dataType="String"><item name="万" value="10000"/><item name="无" value=""/></lookupTable>
</lookupTables>
)";

// Holds one catalogue and one leaf plan, built anew for each test, so conditions added by one test
// never reach another.
class Plans : public ::testing::Test {
public:
    static void SetUpTestSuite() { registerStartupEquityLibrary(); }

protected:
    void SetUp() override {
        dir.write("etc/EquityQuery/LookUpTables.xml", platform::text::utf8ToCp936(kPlanTables));
        // The tables file lies at a path below this root, so both are in place before the
        // catalogue and the conditions need them.
        platform::paths::setInstallRoot(dir.path());
        catalogue = std::make_unique<TQEFunctionManager>(
            TQECatalogueFiles{{}, dir.write("funcDefine.xml", platform::text::utf8ToCp936(kPlanCatalogue)), {}});
        // A new plan starts as a group that holds child plans; conditions belong to a leaf, so the
        // mark is taken off first.
        plan.IsGroup = false;
        plan.SetFunctionManager(catalogue.get());
        plan.SetIndicatorPlans(&indicatorPlans);
    }
    // The root is shared by the whole process and points into a directory that goes away with the
    // fixture.
    void TearDown() override { platform::paths::setInstallRoot({}); }

    TQECondition& Add(const char* AFunction, TQEOperator AOperator = opNone, const char* AValue = "") {
        TQECondition& c = plan.AddCondition();
        c.FunctionName = AFunction;
        c.Operator = AOperator;
        c.CompareValue = AValue;
        return c;
    }
    // Scripts call functions by the catalogue's internal name, so expected lines are built from it
    // and not from a fixed spelling.
    std::string Internal(const char* AName) { return catalogue->GetFunctionDefine(AName, true)->InternalName; }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        plan.Script(lines);
        return lines;
    }
    static std::vector<std::string> Tail(const std::vector<std::string>& ALines, std::string_view AFrom) {
        auto it = std::find(ALines.begin(), ALines.end(), AFrom);
        return {it, ALines.end()};
    }

    testkit::TempDir dir;
    std::unique_ptr<TQEFunctionManager> catalogue;
    TQEPlan indicatorPlans;
    TQEPlan plan;
};

}  // namespace

TEST_F(Plans, WorkedExampleLineForLine) {
    Add("PE", opAE, "10");
    Add("INDUSTRY", opContain, "银行");
    // The numbers count conditions from one. A condition with an operator enters the script as the
    // result of its test, so #1 becomes _c1.
    plan.Expression = "#1 and #2";
    const std::vector<std::string> lines = Lines();
    // The order is fixed. Each catalogue function comes before the wrapper _fN that calls it. Then
    // _loaddata runs the wrappers once, and _main stores each comparison in _cN, with false when
    // it raises an error, and combines them as the expression says. PE also gets _v1, its plain
    // value with null and errors turned into 0, while the text function INDUSTRY gets none.
    const std::vector<std::string> expected = {"//PE",
                                               "function " + Internal("PE") + ";",
                                               "begin",
                                               "result := 1.5;",
                                               "end;",
                                               "",
                                               "function _f1;",
                                               "begin",
                                               "  result := " + Internal("PE") + ";",
                                               "end;",
                                               "",
                                               "//INDUSTRY",
                                               "function " + Internal("INDUSTRY") + ";",
                                               "begin",
                                               "result := '银行业';",
                                               "end;",
                                               "",
                                               "function _f2;",
                                               "begin",
                                               "  result := " + Internal("INDUSTRY") + ";",
                                               "end;",
                                               "",
                                               "function _loaddata;",
                                               "begin",
                                               "//load data",
                                               "  try",
                                               "    _f1;",
                                               "  except",
                                               "    if LOADERROR > 0 then Exit;",
                                               "  end;",
                                               "  try",
                                               "    _f2;",
                                               "  except",
                                               "    if LOADERROR > 0 then Exit;",
                                               "  end;",
                                               "end;",
                                               "",
                                               "function _main;",
                                               "begin",
                                               "  try",
                                               "    _c1 := _f1>=(10);",
                                               "  except",
                                               "    _c1 := false;",
                                               "  end;",
                                               "  try",
                                               "    _c2 := PosText('银行', _f2) > 0;",
                                               "  except",
                                               "    _c2 := false;",
                                               "  end;",
                                               " try ",
                                               "_v1 := _f1;",
                                               " if VarIsNull(_v1) then _v1 := 0; ",
                                               " except ",
                                               "_v1 := 0; end;",
                                               "  result := _c1 and _c2;",
                                               "end;"};
    EXPECT_EQ(lines, expected);
    // PE is marked isData in the catalogue and INDUSTRY is not, so only PE is listed.
    EXPECT_EQ(plan.DataFunctionNames, std::vector<std::string>{"PE"});
    EXPECT_EQ(plan.JPScript().substr(0, 5), "//PE\r");

    // Without an operator condition 1's value stands in the expression.
    plan.Conditions(0).Operator = opNone;
    // The last line is "end;", so the result line is the one before it.
    EXPECT_EQ(Lines()[Lines().size() - 2], "  result := _v1 and _c2;");
}

TEST_F(Plans, ExpressionNamesAndEmptyPlans) {
    // An empty plan: only the load routine and the main routine.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"function _loaddata;", "begin", "//load data", "end;", "",
                                                 "function _main;", "begin", "  result := true;", "end;"}));
    for (int k = 0; k < 12; ++k)
        Add(k == 11 ? "INDUSTRY" : "PE", k == 0 ? opA : opNone, "1");
    // Guards against replacing #1 inside #12, which would leave _c1 followed by a 2. The three
    // forms are all here: #1 has an operator and becomes _c1, #2 has none and becomes the value
    // _v2, and #12 is a text function without an operator and becomes _f12.
    plan.Expression = "#12 = 'x' or #1 or #2 > 0";
    EXPECT_EQ(Lines().back(), "end;");
    EXPECT_EQ(Lines()[Lines().size() - 2], "  result := _f12 = 'x' or _c1 or _v2 > 0;");

    plan.ResetExpression();
    // Only the first condition has an operator, so it alone enters the default expression.
    EXPECT_EQ(plan.Expression, "#1");
    plan.Conditions(1).Operator = opB;
    plan.Conditions(2).Operator = opB;
    plan.Conditions(0).Operator = opNone;
    plan.ResetExpression();
    // Now the second and third have operators and the first has lost its own. The parts are joined
    // with "and".
    EXPECT_EQ(plan.Expression, "#2 and #3");
    plan.MoveCondition(3, 3);
    // Positions count from zero here, unlike in the expression: 11 is the twelfth condition, and
    // it moves to the front.
    plan.MoveCondition(11, 0);
    EXPECT_EQ(plan.Conditions(0).FunctionName, "INDUSTRY");
}

TEST_F(Plans, CompareValuesGoInAsValuesOnly) {
    // A compare value must reach the script as one literal. Text is quoted and its quotes are
    // doubled, so a'); x(' becomes 'a''); x(''' and stays a single string. A numeric value has to
    // be a number, and of the boolean texts here T and 0 are accepted while yes is refused.
    struct Case {
        const char* function;
        TQEOperator op;
        const char* value;
        const char* script;  // or the error
    } cases[] = {
        {"ST", opEqu, "T", "_f1=(true)"},
        {"ST", opEqu, "0", "_f1=(false)"},
        {"ST", opEqu, "yes", "Bad condition value for boolean type! - ST"},
        {"PE", opA, "2.5", "_f1>(2.5)"},
        {"PE", opA, "1); Halt(", "Bad condition value for numeric type! - PE"},
        {"INDUSTRY", opEqu, "a'); x('", "_f1=('a''); x(''')"},
        {"INDUSTRY", opNotContain, "it's", "PosText('it''s', _f1) <= 0"},
        {"PE", opNone, "", "true"},
        {"PE", opA, "【查询时问我】", "Condition value is not given - PE"},
    };
    for (const Case& c : cases) {
        TQECondition& condition = Add(c.function, c.op, c.value);
        // The condition text starts with other content, so a ScriptPart that left it alone would
        // fail the comparison, also in the case without an operator, which must give "true".
        std::string cond = "(before)", func, op, value, scalar;
        std::vector<std::string> usings;
        try {
            condition.ScriptPart(cond, func, op, value, scalar, "_f1", usings, true);
            EXPECT_EQ(cond, c.script) << c.value;
        } catch (const Exception& e) {
            // The same field holds either script or message, so a case that throws when it should
            // not, or the reverse, shows up as a mismatch.
            EXPECT_STREQ(e.what(), c.script) << c.value;
        }
        plan.ClearConditions();
    }
    // The marker fails the whole script instead of reusing another condition's test.
    Add("PE", opA, "1");
    Add("PE", opA, "【查询时问我】");
    EXPECT_THROW(Lines(), Exception);
}

TEST_F(Plans, ParametersReferencesAndScale) {
    TQECondition& wrap = Add("WRAP", opA, "1");
    TQECondition& name = Add("NAMEOF");
    name.FunctionParams = {{"%M% + 1", ""}};  // refers to parameter M, its default 2
    std::string cond, func, op, value, scalar;
    std::vector<std::string> usings;
    name.ScriptPart(cond, func, op, value, scalar, "_f2", usings, true);
    // The reference turns into the bracketed default, giving (2) + 1, and the whole is quoted
    // because S is a String. The second parameter was not set, so its default 2 follows, without
    // quotes since M is an Integer.
    EXPECT_EQ(func, Internal("NAMEOF") + "('(2) + 1',2)");

    name.FunctionParams = {{"{pe}'", ""}};
    name.ScriptPart(cond, func, op, value, scalar, "_f2", usings, true);
    // The name in braces is matched without regard to case and replaced by the internal name. The
    // quote after it is doubled, and the third quote closes the literal.
    EXPECT_EQ(func, Internal("NAMEOF") + "('" + Internal("PE") + "''',2)");
    // The list receives the name as it was written, not as the catalogue spells it.
    EXPECT_EQ(usings, std::vector<std::string>{"pe"});
    plan.Expression = "#1";
    // PE is needed twice, by WRAP through its body and by NAMEOF through its parameter, but may be
    // defined only once.
    const std::vector<std::string> lines = Lines();
    // PE is defined once, ahead of WRAP that uses it.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "//PE"), 1);
    EXPECT_LT(std::find(lines.begin(), lines.end(), "//PE"), std::find(lines.begin(), lines.end(), "//WRAP"));

    TQECondition& scaled = Add("SCALED");
    // The unit is an item of the table that SCALED names in its scalarTable attribute, and the
    // item's value is the scale.
    scaled.ScalarName = "万";
    scaled.ScriptPart(cond, func, op, value, scalar, "_f3", usings, true);
    EXPECT_EQ(scalar, "10000");
    scaled.ScalarName = "无";
    scaled.ScriptPart(cond, func, op, value, scalar, "_f3", usings, true);
    EXPECT_EQ(scalar, "");
    // The unit keeps its name even though its empty value gives no scale.
    EXPECT_EQ(scaled.FunctionUnit(), "无");

    // Index 1 is M. WRAP has no parameters set yet, so the list grows to two and the first is
    // shown with the default of N, which is 3.
    wrap.SetFunctionParamEx(1, Variant(7), "");
    ASSERT_EQ(wrap.FunctionParams.size(), 2u);
    EXPECT_EQ(wrap.FunctionParams[1].ValueText, "7");
    EXPECT_EQ(wrap.ParamDisplayName(), "3;7");
}

TEST_F(Plans, CheckSyntaxNamesTheLine) {
    Add("PE", opA, "1");
    Add("INDUSTRY", opContain, "银");
    // Starts with some text, so the next check proves that a plan without errors empties it.
    std::string line = "x";
    plan.CheckSyntax(line);
    EXPECT_EQ(line, "");
    plan.ClearConditions();
    Add("BROKEN", opA, "1");
    plan.CheckSyntax(line);
    EXPECT_EQ(line.rfind("错误信息：", 0), 0u) << line;
    EXPECT_NE(line.find("\r\n出错行(第"), std::string::npos) << line;
    // The message ends with the source line at fault, here the body of BROKEN.
    EXPECT_EQ(line.substr(line.rfind("\r\n") + 2), "result := ;") << line;
}

TEST_F(Plans, FilesRoundTrip) {
    TQEPlan group;
    group.Name = "用户方案";
    group.SetFunctionManager(catalogue.get());
    TQEPlan& sub = group.Add();
    sub.Name = "sub";
    TQEPlan& p = sub.Add();
    p.IsGroup = false;
    // The strings of this plan hold characters that XML must escape, so the round trip also tests
    // the escaping.
    p.Name = "a<b & \"c\"";
    p.Expression = "#1 >= 2 and #2";
    p.QEFuncDisplay = dbIndustry;
    p.SectorList = {"600000.SH", "x<y"};
    p.BeginYear = "2001<";
    p.ChartTitle = "t>\"";
    p.HasChartTitle = true;
    // The file does not carry the help text, so it must come back empty.
    p.HelpText = "lost";
    TQECondition& c1 = p.AddCondition();
    c1.FunctionName = "WRAP";
    c1.Operator = opBE;
    c1.CompareValue = "<5";
    // The first parameter has a value and the second only a macro name; loading must not mix up
    // the two.
    c1.FunctionParams = {{"1", ""}, {"", "最近"}};
    c1.SelectedInChart = true;
    c1.Visible = false;
    TQECondition& c2 = p.AddCondition();
    c2.FunctionName = "GONE";
    const auto file = dir / "plan_user.xml";
    group.SaveToFile(file);

    // The file is in code page 936, so it is converted before it is searched for UTF-8 text.
    const std::string text = platform::text::cp936ToUtf8(dir.read("plan_user.xml"));
    EXPECT_NE(
        text.find("<planGroup name=\"用户方案\" versionMajor=\"2\" versionMinor=\"0\" visible=\"true\"  qeStock = "),
        std::string::npos);
    // Only the root carries the version attributes; a nested group goes from its name straight to
    // its visibility.
    EXPECT_NE(text.find(" <planGroup name=\"sub\" visible=\"true\"  qeStock"), std::string::npos);
    EXPECT_NE(text.find(" dbIndustry = \"true\" >\r\n"), std::string::npos);

    TQEPlan back;
    back.SetFunctionManager(catalogue.get());
    back.LoadFromFile(file);
    ASSERT_EQ(back.Count(), 1);
    ASSERT_EQ(back.Items(0).Count(), 1);
    TQEPlan& q = back.Items(0).Items(0);
    EXPECT_EQ(q.Name, p.Name);
    EXPECT_EQ(q.Expression, p.Expression);
    // The file says dbIndustry, yet loading gives dbMacro. The comparison at the end therefore
    // sets the original to dbMacro first.
    EXPECT_EQ(q.QEFuncDisplay, dbMacro);
    EXPECT_EQ(q.SectorList, p.SectorList);
    EXPECT_EQ(q.BeginYear, p.BeginYear);
    EXPECT_EQ(q.ChartTitle, p.ChartTitle);
    EXPECT_TRUE(q.HasChartTitle);
    EXPECT_EQ(q.HelpText, "");
    ASSERT_EQ(q.ConditionCount(), 1);  // GONE is hidden by the catalogue
    const TQECondition& d = q.Conditions(0);
    EXPECT_EQ(d.Operator, opBE);
    EXPECT_EQ(d.CompareValue, "<5");
    EXPECT_FALSE(d.Visible);
    EXPECT_TRUE(d.SelectedInChart);
    ASSERT_EQ(d.FunctionParams.size(), 2u);
    EXPECT_EQ(d.FunctionParams[0].ValueText, "1");
    EXPECT_EQ(d.FunctionParams[1].MacroName, "最近");
    // The lambda turns the original tree into what loading should have produced and returns its
    // text. It touches only that tree, so it does not matter which of the two arguments is
    // evaluated first.
    EXPECT_EQ(back.XmlText(), [&] {
        // The next save no longer holds the hidden condition.
        TQECondition kept;
        // The condition c1 belongs to the list that is cleared next, so it is copied before that
        // and not used afterwards.
        kept.Assign(c1);
        p.ClearConditions();
        p.AddCondition().Assign(kept);
        p.Conditions(0).SelectedInChart = true;
        p.Expression = "#1 >= 2 and #2";
        p.QEFuncDisplay = dbMacro;
        return group.XmlText();
    }());
}

TEST_F(Plans, OlderFilesAndBadElements) {
    // An older writer escaped twice; the expression comes back whole, a name as before.
    const char* older = R"(<?xml version="1.0" encoding="gb2312"?>
<planGroup name="g">
  <!-- dropped -->
  <plan name="a&amp;lt;b" expression="#1 &amp;gt; 2" qeFund = "true" ><conditions>
    <condition><functionName>PE</functionName><operator>&gt;=</operator><compareValue>1</compareValue>
      <timeSecendParam type="offset" offsetOrientation="before" offsetValue="3" offsetUnit="周"/></condition>
  </conditions></plan>
  <plan name="noconditions"/>
  <plan name=""><conditions/></plan>
  <plan name="badop"><conditions><condition><functionName>PE</functionName><operator>~</operator></condition></conditions></plan>
  <plan name="badunit"><conditions><condition><functionName>PE</functionName><timeSecendParam offsetUnit="x"/></condition></conditions></plan>
  <planGroup name="empty"/>
</planGroup>
)";
    TQEPlan back;
    back.SetFunctionManager(catalogue.get());
    back.LoadFromFile(dir.write("old.xml", platform::text::utf8ToCp936(older)));
    // Of six children two are left. The plan without a conditions element, the plan without a name
    // and the two with an unknown operator or offset unit are skipped, and the rest still loads.
    // An empty conditions element alone is no reason: the manager's test keeps such a plan.
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Items(0).Name, "a&lt;b");
    EXPECT_EQ(back.Items(0).Expression, "#1 > 2");
    EXPECT_EQ(back.Items(0).QEFuncDisplay, qeFund);
    EXPECT_EQ(back.Items(0).Conditions(0).TimeSecendParam.OffsetUnit, ouWeek);
    EXPECT_EQ(back.Items(0).Conditions(0).TimeSecendParam.ParamType, ptOffset);
    EXPECT_EQ(back.Items(1).Name, "empty");

    // A wrong root, an unfinished tag and an empty file must give the same kind of message.
    for (const char* bad : {"<plans/>", "<planGroup", ""}) {
        TQEPlan p;
        p.SetFunctionManager(catalogue.get());
        try {
            p.LoadFromFile(dir.write("bad.xml", bad));
            ADD_FAILURE() << bad;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Config file is bad: ", 0), 0u);
        }
    }
    // Operator names must match exactly: ">=" is known, "=>" is not. An empty name means no
    // operator.
    EXPECT_THROW(OperatorFromName("=>"), Exception);
    EXPECT_EQ(OperatorFromName(""), opNone);
}

TEST_F(Plans, ManagerLoadsTheThreeTrees) {
    const auto system =
        dir.write("plan_system.xml", "<planGroup name='s'><plan name='p1'><conditions/></plan></planGroup>");
    // The two user files do not exist yet, and that is no error: the user tree simply starts
    // empty.
    TQEPlanManager manager({system, dir / "user/plan_user.xml", dir / "user/funcDefine_user_plan.xml"},
                           catalogue.get());
    EXPECT_EQ(manager.SystemPlan().Count(), 1);
    EXPECT_EQ(manager.UserPlan().Count(), 0);
    EXPECT_EQ(manager.TempPlan().Name, "临时计划");
    EXPECT_FALSE(manager.TempPlan().IsGroup);
    manager.UserPlan().Add().Name = "mine";
    manager.UserPlan().Items(0).IsGroup = false;
    // The test does not create the directory of this file, so saving must cope with that.
    manager.SaveUserPlan();
    manager.LoadUserPlan();
    EXPECT_EQ(manager.UserPlan().Items(0).Name, "mine");
    // Unlike the user files, the system file has to exist.
    EXPECT_THROW(TQEPlanManager({dir / "absent.xml", {}, {}}, catalogue.get()), Exception);
}

TEST_F(Plans, RemovingAChildFreesOnlyThatChild) {
    TQEPlan root;
    for (const char* name : {"a", "b", "c"})
        root.Add().Name = name;
    TQEPlan& nested = root.Items(1).Add();
    nested.Name = "b1";
    // Remove compares with direct children only and reports false for others, without going down
    // the tree.
    EXPECT_FALSE(root.Remove(&nested));  // a grandchild is not the root's to free
    EXPECT_FALSE(root.Remove(nullptr));
    // Frees the child together with what it holds, so nested must not be used from here on.
    ASSERT_TRUE(root.Remove(&root.Items(1)));
    ASSERT_EQ(root.Count(), 2);
    EXPECT_EQ(root.Items(0).Name, "a");
    EXPECT_EQ(root.Items(1).Name, "c");
    // The nested plan went with its parent, so a search by name finds nothing.
    EXPECT_EQ(root.FindPlan("b1"), nullptr);
}
