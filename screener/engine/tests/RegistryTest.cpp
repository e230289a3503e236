#include <gtest/gtest.h>

#include "screener/engine/tests/EngineTest.h"

using namespace screener::engine;
using namespace screener::engine::testing;

using Registry = EngineTest;

namespace {
void noop(void*, TQEVirtualMachine&) {}
void other(void*, TQEVirtualMachine&) {}
}  // namespace

TEST_F(Registry, MembersAddedToAnAncestorReachItsDescendants) {
    TQEClass& base = s.AddClass("TBase", "");
    base.DefineMethod("M1", 0, tkNone, nullptr, {&noop});
    base.DefineMethod("M2", 0, tkNone, nullptr, {&noop});
    TQEClass& derived = s.AddClass("TDerived", "TBase");
    TQEClass& leaf = s.AddClass("TLeaf", "TDerived");
    derived.DefineMethod("M2", 1, tkNone, nullptr, {&other});
    base.DefineMethod("Later", 2, tkVariant, nullptr, {&noop});
    base.AddConstant("K", Variant(3));
    EXPECT_EQ(derived.MethodByName(u"M2")->ArgCount, 1);       // its own
    EXPECT_EQ(derived.MethodByName(u"m1")->Proc.Code, &noop);  // inherited copy
    ASSERT_NE(leaf.MethodByName(u"Later"), nullptr);           // added after the link, two levels down
    EXPECT_EQ(leaf.MethodByName(u"Later")->ArgCount, 2);
    EXPECT_NE(leaf.PropertyByName(u"K"), nullptr);
    EXPECT_EQ(leaf.Ancestor(), &derived);
    EXPECT_EQ(&s.AddClass("tbase", "x"), &base);  // an existing name gives the class back
    // A class never becomes its own ancestor.
    base.SetAncestor(u"TLeaf");
    EXPECT_EQ(base.Ancestor(), nullptr);
}

TEST_F(Registry, DefineReplacesAddAppends) {
    TQEClass& c = s.AddClass("TThing", "");
    TQEMethod& m = c.DefineMethod("run", 4, tkNone, nullptr, {&noop});
    m.SetVarArgs({1, 2, 3});
    EXPECT_EQ(m.ByRefArgMask, 14);
    EXPECT_TRUE(m.IsByRefArg(2));
    EXPECT_FALSE(m.IsByRefArg(0));
    TQEMethod& again = c.DefineMethod("RUN", 1, tkVariant, nullptr, {&other});
    EXPECT_EQ(&again, &m);
    EXPECT_EQ(c.Methods().Count(), 1);
    EXPECT_EQ(m.Name, u"RUN");
    EXPECT_EQ(m.ArgCount, 1);
    EXPECT_EQ(m.ByRefArgMask, 14);  // kept by a replacement
    c.AddMethod("Twice", 0, tkNone, nullptr, {&noop});
    c.AddMethod("twice", 0, tkNone, nullptr, {&other});
    EXPECT_EQ(c.Methods().Count(), 3);
    EXPECT_EQ(c.MethodByName(u"TWICE")->Proc.Code, &other);  // the last added
    EXPECT_THROW(m.SetVarArgs({5}), EListError);
}

TEST_F(Registry, DefaultInstancesAreSearchedFromTheLast) {
    TQEObjects& instances = s.DefaultInstances();
    TQEMethod* m = nullptr;
    EXPECT_EQ(instances.FindInstanceByMethodName(u"Twice", m), instances.IndexOf(u"test"));
    EXPECT_EQ(m->Name, u"Twice");
    // The internal object answers only when no library has the name.
    s.DefineMethod("Twice", 0, tkNone, nullptr, {&noop});
    EXPECT_EQ(instances.FindInstanceByMethodName(u"Twice", m), instances.IndexOf(u"test"));
    s.DefineMethod("OnlyInternal", 0, tkNone, nullptr, {&noop});
    EXPECT_EQ(instances.FindInstanceByMethodName(u"onlyinternal", m), 0);
    EXPECT_EQ(instances.FindInstanceByMethodName(u"Nobody", m), -1);
    EXPECT_EQ(m, nullptr);
    // A second object of the same class under an empty name is the first one.
    TTestItem a, b;
    TQEObject& first = instances.Add(&a);
    EXPECT_EQ(&instances.Add(&b), &first);
    EXPECT_EQ(first.Name, u"TTestItem");
    EXPECT_EQ(messageOf([&] { instances.Add(nullptr); }), "Definition ERROR\r\nInvalid  default instance");
}

TEST_F(Registry, ConstantsEnumerationsAndHostVariables) {
    static const char* const colours[] = {"clRed", "clGreen", "clBlue"};
    static const TTypeInfo colour{"TColour", tkEnumeration, colours};
    s.AddEnumeration(&colour);
    Variant v(1.5);
    std::string text = "abc";
    std::int32_t number = 3;
    bool flag = false;
    s.AddVariable("V", v);
    s.AddVariable("T", text);
    s.AddVariable("N", number);
    s.AddVariable("F", flag);
    s.AddConstant("Answer", Variant(42));
    const Variant r = run("V := V * 2; T := T + 'd'; N := N + 1.6; F := 1; Result := clBlue + Answer");
    EXPECT_EQ(r.rawInt(), 44);
    EXPECT_DOUBLE_EQ(v.rawDouble(), 3);
    EXPECT_EQ(text, "abcd");
    EXPECT_EQ(number, 5);  // 4.6 rounds to 5
    EXPECT_TRUE(flag);
    EXPECT_EQ(messageOf([&] { compile("clRed := 1"); }).substr(0, 36), "Property 'clRed' cannot be written.\r");
    static const TTypeInfo notAnEnum{"Integer", tkInteger, {}};
    EXPECT_EQ(messageOf([&] { s.AddEnumeration(&notAnEnum); }),
              "INTERNAL ERROR\r\nInvalid type information on call to AddEnumeration");
}

TEST_F(Registry, NativeClassesAndTheirPublishedProperties) {
    TQEClass& c = s.DefineClass(TTestItem::StaticClass());
    EXPECT_EQ(c.Name, u"TTestItem");
    EXPECT_EQ(c.AncestorName, u"TObject");
    EXPECT_EQ(c.Properties().Count(), 3);
    EXPECT_EQ(&s.DefineClass(TTestItem::StaticClass()), &c);  // defined once
    TQEClass* found = nullptr;
    EXPECT_FALSE(s.Classes().FindOrDefineClass(TTestItem::StaticClass(), found));
    EXPECT_EQ(found, &c);
    // The library's class chain exists down to TObject.
    EXPECT_NE(s.ClassByName("TQETestLibrary"), nullptr);
    EXPECT_EQ(s.ClassByName("TQETestLibrary")->Ancestor(), s.ClassByName("TQEScripterLibrary"));
    EXPECT_EQ(s.ClassByName("TQEInternalObject")->Ancestor(), s.ClassByName("TObject"));
}

TEST_F(Registry, ScriptInformationOfARoutine) {
    compile("procedure P(A; var B); var C; begin C := 1 end; x := 0");
    TQERoutineInfo* p = s.ScriptInfo().RoutineByName(u"p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ArgCount, 2);
    EXPECT_EQ(p->ByRefArgMask, 2);
    EXPECT_EQ(p->LocalVarCount(), 1);
    EXPECT_EQ(p->Variables().VariableByName(u"c").VarIndex(), 0);
    EXPECT_EQ(p->Variables().VariableByName(u"A").VarIndex(), -2);
    EXPECT_EQ(p->Variables().VariableByName(u"B").Modifier, moVar);
    EXPECT_EQ(messageOf([&] { p->Variables().VariableByName(u"D"); }),
              "ScriptInfo ERROR\r\nVariable 'D' not declared in routine 'P'");
    EXPECT_EQ(p->VariableByName(u"D"), nullptr);
    EXPECT_EQ(s.ScriptInfo().CodeSize, static_cast<std::int32_t>(s.CurrentScript()->Code().size()));
    // Variables the compiler makes for itself are internal.
    compile("for i := 1 to 2 do x := i");
    EXPECT_TRUE(s.ScriptInfo().RoutineByName(u"MAIN")->Variables().VariableByName(u"#ForStop1").Internal());
    EXPECT_FALSE(s.ScriptInfo().RoutineByName(u"MAIN")->Variables().VariableByName(u"i").Internal());
}

TEST_F(Registry, AssignInfoCopiesClassesAndInstances) {
    s.DefineMethod("Extra", 0, tkVariant, nullptr,
                   {[](void*, TQEVirtualMachine& m) { m.ReturnOutputArg(Variant(9)); }});
    TQEZQLScripter copy;
    copy.AssignInfo(&s);
    EXPECT_EQ(copy.Classes().Count(), s.Classes().Count());
    EXPECT_EQ(copy.DefaultInstances().Count(), s.DefaultInstances().Count());
    copy.SetSourceText("Result := Extra + Item.Value");
    copy.Compile();
    EXPECT_EQ(ValueToInteger(copy.ExecuteSubroutine("")), 16);
    s.AddClass("TOrphan", "TNowhere");  // no ancestor yet: fine here
    s.ClassByName("TOrphan")->AncestorName = u"TNowhere";
    EXPECT_EQ(messageOf([&] { copy.AssignInfo(&s); }), "Definition ERROR\r\nUndefined ancestor class 'TNowhere'");
}
