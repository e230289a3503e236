#include <gtest/gtest.h>

#include "core/startup/ZrStartup.h"
#include "screener/engine/tests/EngineTest.h"

using namespace screener::engine;
using namespace screener::engine::testing;

using Scripter = EngineTest;

namespace {

class TQEOtherLibrary : public TQEScripterLibrary {
public:
    using TQEScripterLibrary::TQEScripterLibrary;
    static const TNativeClass& StaticClass() {
        static const TNativeClass c{"TQEOtherLibrary", &TQEScripterLibrary::StaticClass(), false, {}};
        return c;
    }
    const TNativeClass& ClassType() const override { return StaticClass(); }
    const TQELibraryClass& LibraryClass() const override { return LibraryClassOf<TQEOtherLibrary>(); }
    void Init() override {
        ++inits;
        Scripter()
            .DefineClass(StaticClass())
            .DefineMethod("Twice", 1, tkVariant, nullptr,
                          {[](void*, TQEVirtualMachine& m) { m.ReturnOutputArg(Variant(-1)); }});
    }
    static inline int inits = 0;
};

}  // namespace

TEST_F(Scripter, DefaultInstancesAfterCreate) {
    ASSERT_GE(s.DefaultInstances().Count(), 2);
    EXPECT_EQ(s.DefaultInstances()[0].Name, u"TQEInternalObject");
    EXPECT_EQ(s.DefaultInstances()[0].Instance, &s.InternalObject());
    // Then the registered libraries, in the order of the global list.
    std::vector<std::u16string> names;
    for (std::int32_t i = 1; i < s.DefaultInstances().Count(); ++i)
        names.push_back(s.DefaultInstances()[i].Name);
    std::vector<std::u16string> expected;
    for (const auto& item : GlobalLibraryList().Items())
        if (!item.ExplicitLoad)
            expected.push_back(item.LibraryClass->LibraryName());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.back(), u"test");
    EXPECT_TRUE(core::startup::hasRun("ScreenerEngine"));
}

TEST_F(Scripter, LibrariesLoadByNameOnce) {
    const std::int32_t before = s.DefaultInstances().Count();
    EXPECT_NO_THROW(s.LoadLibrary(u"TEST", true));  // any letter case; already loaded
    EXPECT_EQ(s.DefaultInstances().Count(), before);
    EXPECT_EQ(messageOf([&] { s.LoadLibrary(u"x", true); }), "Library 'x' is not registered");
    EXPECT_EQ(TQEScripterLibrary::DefaultLibraryName(TQEOtherLibrary::StaticClass()), u"QEOtherLibrary");
    // A library registered for explicit load is added by name, once, and hides
    // earlier routines of the same name only when it is a default instance.
    RegisterScripterLibrary(LibraryClassOf<TQEOtherLibrary>(), true);
    RegisterScripterLibrary(LibraryClassOf<TQEOtherLibrary>(), true);
    TQEOtherLibrary::inits = 0;
    {
        TQEZQLScripter t;
        EXPECT_EQ(TQEOtherLibrary::inits, 0);
        t.SetSourceText("imports QEOtherLibrary; Result := Twice(2) + QEOtherLibrary.Twice(2)");
        t.Compile();
        EXPECT_DOUBLE_EQ(ValueToFloat(t.ExecuteSubroutine("")), 3);
        t.SetSourceText("uses QEOtherLibrary; Result := Twice(2)");
        t.Compile();
        EXPECT_EQ(TQEOtherLibrary::inits, 1);
        // AddLibrary of a loaded library does not make it a default instance.
        EXPECT_DOUBLE_EQ(ValueToFloat(t.ExecuteSubroutine("")), 4);
    }
    UnregisterScripterLibrary(LibraryClassOf<TQEOtherLibrary>());
    UnregisterScripterLibrary(LibraryClassOf<TQEOtherLibrary>());
}

TEST_F(Scripter, TextTests) {
    struct Case {
        const char16_t* text;
        bool condition, conditionOr;
    } cases[] = {
        {u"A+B", false, false}, {u"A+B>1", true, true},     {u"PRICE", true, false}, {u"ORDERS+1", true, true},
        {u"", true, true},      {u"a-b and c", true, true}, {u"x*2<>y", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextIsCondition(c.text), c.condition) << U8(c.text);
        EXPECT_EQ(TextIsConditionOr(c.text, false), c.conditionOr) << U8(c.text);
    }
    EXPECT_TRUE(TextIsConditionOr(u"A+B", true));
}

TEST_F(Scripter, WithoutDefaultScript) {
    TQEScript* script = s.CurrentScript();
    s.SetCurrentScript(nullptr);
    EXPECT_EQ(messageOf([&] { s.SetSourceText("x := 1"); }), "INTERNAL ERROR\r\nDefault script is not available");
    EXPECT_NO_THROW(s.Compile());
    EXPECT_TRUE(s.ExecuteSubroutine("").isEmpty());
    s.SetCurrentScript(script);
}

TEST_F(Scripter, ObjectHandlesArePerScripter) {
    TTestItem a, b;
    const std::int32_t ha = s.HandleOf(&a);
    EXPECT_EQ(s.HandleOf(&a), ha);
    EXPECT_NE(s.HandleOf(&b), ha);
    EXPECT_EQ(s.ObjectOfHandle(ha), &a);
    EXPECT_EQ(s.ObjectOfHandle(0), nullptr);
    EXPECT_EQ(s.ObjectOfHandle(ha + 1000), nullptr);
    EXPECT_EQ(s.HandleOf(nullptr), 0);
    TQEZQLScripter t;
    EXPECT_NE(t.ObjectOfHandle(ha), &a);
    // A withdrawn object reads as none, in scripts too; its handle is not reused.
    s.ForgetObject(&a);
    EXPECT_EQ(s.ObjectOfHandle(ha), nullptr);
    EXPECT_NE(s.HandleOf(&a), ha);
    s.ForgetObject(&b);
    Variant kept;  // a handle a script keeps between runs
    s.AddVariable("Kept", kept);
    s.SetSourceText("Kept := Item");
    s.Compile();
    s.ExecuteSubroutine("");
    s.SetSourceText("o := Kept; Result := o.Value");
    s.Compile();
    EXPECT_EQ(s.ExecuteSubroutine("").rawInt(), 7);
    s.ForgetObject(&library().item);
    EXPECT_NE(messageOf([&] { s.ExecuteSubroutine(""); }).find("Object or Record required to access property"),
              std::string::npos);
}

TEST_F(Scripter, UserProceduresLeaveWithTheirScripter) {
    const std::int32_t before = UserProcCollection().Count();
    int calls = 0;
    {
        TQEZQLScripter t;
        t.DefineMethod("Hello", 0, tkNone, nullptr, t.UserProc([&](TQEZQLScripter& AScripter) {
            EXPECT_EQ(&AScripter, &t);
            ++calls;
        }));
        EXPECT_EQ(UserProcCollection().Count(), before + 1);
        t.SetSourceText("Hello; Hello");
        t.Compile();
        t.ExecuteSubroutine("");
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(UserProcCollection().Count(), before);
}

TEST_F(Scripter, ScriptConstants) {
    EXPECT_TRUE(ScriptConstant(0).boolValue());
    EXPECT_FALSE(ScriptConstant(1).boolValue());
    EXPECT_TRUE(ScriptConstant(2).isNull());
    EXPECT_TRUE(ScriptConstant(3).isEmpty());
    EXPECT_EQ(ScriptConstant(4).type(), VarType::Byte);
}

namespace {

// Components of a host form, reached by name.
class TTestControl : public TComponent {
public:
    using TComponent::TComponent;
    std::int32_t Tag = 0;
    const TNativeClass& ClassType() const override { return StaticClass(); }
    static const TNativeClass& StaticClass() {
        static const TPublishedProperty props[] = {
            {"Tag", tkInteger, [](TObject& o) { return Variant(static_cast<TTestControl&>(o).Tag); },
             [](TObject& o, const Variant& v) { static_cast<TTestControl&>(o).Tag = ValueToInteger(v); }, nullptr,
             nullptr, nullptr, nullptr},
        };
        static const TNativeClass c{"TTestControl", &TObject::StaticClass(), true, props};
        return c;
    }
};

class TTestForm : public TTestControl {
public:
    using TTestControl::TTestControl;
    const TNativeClass& ClassType() const override { return StaticClass(); }
    static const TNativeClass& StaticClass() {
        static const TNativeClass c{"TTestForm", &TTestControl::StaticClass(), true, {}};
        return c;
    }
};

Variant runIn(TQEZQLScripter& AScripter, std::string_view ASource) {
    AScripter.SetSourceText(ASource);
    AScripter.Compile();
    return AScripter.ExecuteSubroutine("");
}

}  // namespace

TEST_F(Scripter, ComponentsFormsAndTheComponentsTheyOwnByName) {
    TTestForm form(nullptr, "Form1");
    TTestControl button(&form, "Button1"), edit(&form, "Edit1");
    button.Tag = 5;
    edit.Tag = 7;
    ASSERT_EQ(form.Components(), (std::vector<TComponent*>{&button, &edit}));

    TQEZQLScripter one;
    one.AddComponent(button);
    EXPECT_EQ(ValueToInteger(runIn(one, "Result := Button1.Tag")), 5);

    // The owned components, not their owner.
    TQEZQLScripter owned;
    owned.AddComponents(form);
    EXPECT_EQ(ValueToInteger(runIn(owned, "Edit1.Tag := 8; Result := Button1.Tag + Edit1.Tag")), 13);
    EXPECT_EQ(edit.Tag, 8);
    EXPECT_THROW(runIn(owned, "Result := Form1.Tag"), std::exception);

    // A form under its name, its components as members of its class.
    TQEZQLScripter withForm;
    withForm.AddForm(form);
    EXPECT_EQ(ValueToInteger(runIn(withForm, "Result := Form1.Button1.Tag + Form1.Edit1.Tag")), 13);

    // A component that goes leaves its owner's list.
    {
        TTestControl temporary(&form, "Temp");
        EXPECT_EQ(form.Components().size(), 3u);
    }
    EXPECT_EQ(form.Components().size(), 2u);
}
