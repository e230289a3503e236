#pragma once

// A small script library for the engine's tests, its fuzz targets and its
// benchmark: a few routines, a property, an indexed property and objects
// with published properties, plus the routine names that generated plan
// scripts call (PosText, VarIsNull, LOADERROR) and a data function.
#include <string>
#include <vector>

#include "screener/engine/ScreenerEngine.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/ScriptLibraries.h"
#include "screener/engine/VariantOps.h"
#include "screener/engine/VirtualMachine.h"
#include "screener/engine/ZQLScripter.h"

namespace screener::engine::testing {

// An object with published properties, reached from scripts by handle.
class TTestItem : public TObject {
public:
    std::int32_t Value = 0;
    std::string Caption;
    TTestItem* Next = nullptr;
    const TNativeClass& ClassType() const override { return StaticClass(); }
    static const TNativeClass& StaticClass() {
        // The table names the class itself (Next): the class exists first.
        static TNativeClass c{"TTestItem", &TObject::StaticClass(), true, {}};
        static const TPublishedProperty props[] = {
            {"Value", tkInteger, [](TObject& o) { return Variant(static_cast<TTestItem&>(o).Value); },
             [](TObject& o, const Variant& v) { static_cast<TTestItem&>(o).Value = ValueToInteger(v); }, nullptr,
             nullptr, nullptr, nullptr},
            {"Caption", tkLString, [](TObject& o) { return Variant::FromUtf8(static_cast<TTestItem&>(o).Caption); },
             [](TObject& o, const Variant& v) { static_cast<TTestItem&>(o).Caption = v.toUtf8(); }, nullptr, nullptr,
             nullptr, nullptr},
            {"Next", tkClass, nullptr, nullptr, &c,
             [](TObject& o) -> TObject* { return static_cast<TTestItem&>(o).Next; },
             [](TObject& o, TObject* v) { static_cast<TTestItem&>(o).Next = dynamic_cast<TTestItem*>(v); }, nullptr},
        };
        static const bool linked = (c.Properties = props, true);
        (void)linked;
        return c;
    }
};

class TQETestLibrary : public TQEScripterLibrary {
public:
    using TQEScripterLibrary::TQEScripterLibrary;
    static std::u16string LibraryName() { return u"test"; }
    static const TNativeClass& StaticClass() {
        static const TNativeClass c{"TQETestLibrary", &TQEScripterLibrary::StaticClass(), false, {}};
        return c;
    }
    const TNativeClass& ClassType() const override { return StaticClass(); }
    const TQELibraryClass& LibraryClass() const override { return LibraryClassOf<TQETestLibrary>(); }

    void Init() override {
        TQEClass& c = Scripter().DefineClass(StaticClass());
        c.DefineMethod("Twice", 1, tkVariant, nullptr, MethodProc<&TQETestLibrary::__Twice>(this));
        c.DefineMethod("Sum", 1, tkVariant, nullptr, MethodProc<&TQETestLibrary::__Sum>(this));
        c.DefineMethod("Fail", 1, tkNone, nullptr, MethodProc<&TQETestLibrary::__Fail>(this));
        c.DefineMethod("Poke", 3, tkNone, nullptr, MethodProc<&TQETestLibrary::__Poke>(this));
        c.DefineMethod("Assign", 2, tkNone, nullptr, MethodProc<&TQETestLibrary::__Assign>(this)).SetVarArgs({0});
        c.DefineMethod("Callback", 1, tkVariant, nullptr, MethodProc<&TQETestLibrary::__Callback>(this));
        c.DefineMethod("CallbackWith", 2, tkVariant, nullptr, MethodProc<&TQETestLibrary::__CallbackWith>(this));
        c.DefineMethod("Recompile", 0, tkNone, nullptr, MethodProc<&TQETestLibrary::__Recompile>(this));
        c.DefineMethod("DatePart", 2, tkInteger, nullptr, MethodProc<&TQETestLibrary::__DatePart>(this));
        c.DefineMethod("IncDate", 3, tkVariant, nullptr, MethodProc<&TQETestLibrary::__IncDate>(this));
        c.DefineMethod("Quiet", 1, tkVariant, nullptr, MethodProc<&TQETestLibrary::__Quiet>(this));
        c.DefineMethod("HaltNow", 0, tkNone, nullptr, MethodProc<&TQETestLibrary::__HaltNow>(this));
        c.DefineMethod("Trace", 1, tkNone, nullptr, MethodProc<&TQETestLibrary::__Trace>(this));
        c.DefineMethod("Peek", 2, tkVariant, nullptr, MethodProc<&TQETestLibrary::__Peek>(this));
        c.DefineMethod("Item", 0, tkClass, &TTestItem::StaticClass(), MethodProc<&TQETestLibrary::__Item>(this));
        c.DefineMethod("AnyObject", 0, tkClass, nullptr, MethodProc<&TQETestLibrary::__Item>(this));
        c.DefineProp("Counter", tkInteger, MethodProc<&TQETestLibrary::__GetCounter>(this),
                     MethodProc<&TQETestLibrary::__SetCounter>(this));
        c.DefineProp("Cell", tkVariant, MethodProc<&TQETestLibrary::__GetCell>(this), {}, nullptr, false, 2);
        c.DefineMethod("Data", 2, tkFloat, nullptr, MethodProc<&TQETestLibrary::__Data>(this));
        c.DefineMethod("PosText", 2, tkInteger, nullptr, MethodProc<&TQETestLibrary::__PosText>(this));
        c.DefineMethod("VarIsNull", 1, tkInteger, nullptr, MethodProc<&TQETestLibrary::__VarIsNull>(this));
        c.DefineMethod("LOADERROR", 0, tkInteger, nullptr, MethodProc<&TQETestLibrary::__LoadError>(this));
        item.Value = 7;
        item.Caption = "first";
        item.Next = &second;
        second.Value = 8;
    }

    // Twice(x): 2 * x as a double.
    void __Twice(TQEVirtualMachine& m) { m.ReturnOutputArg(Variant(2 * m.GetInputArgAsFloat(0))); }
    // Sum(a): the elements of an array added up, or the value itself.
    void __Sum(TQEVirtualMachine& m) {
        const Variant a = m.GetInputArg(0);
        if (!a.isArray()) {
            m.ReturnOutputArg(Variant(ValueToFloat(a)));
            return;
        }
        double s = 0;
        for (const Variant& v : a.items())
            s += ValueToFloat(v);
        m.ReturnOutputArg(Variant(s));
    }
    void __Fail(TQEVirtualMachine&) { throw Exception("boom"); }
    // Poke(a, b, c): writes back argument 2 (passed by value: refused).
    void __Poke(TQEVirtualMachine& m) {
        m.SetInputArgIfByRef(1, Variant(1));
        m.SetInputArg(2, Variant(1));
    }
    // Assign(var a, v): a := v.
    void __Assign(TQEVirtualMachine& m) { m.SetInputArg(0, m.GetInputArg(1)); }
    // Callback(name): runs a routine of the same script, nested.
    void __Callback(TQEVirtualMachine& m) {
        const Variant r = m.ExecuteSubroutine(m.GetInputArgAsString(0));
        m.ReturnOutputArg(r);
    }
    // CallbackWith(name, x): runs the routine with the host argument x, then
    // adds argument 1 (read after the nested run) to its result.
    void __CallbackWith(TQEVirtualMachine& m) {
        const THostArg args[] = {THostArg(m.GetInputArg(1))};
        const Variant r = m.ExecuteSubroutine(m.GetInputArgAsString(0), args);
        m.ReturnOutputArg(Variant(ValueToFloat(r) + m.GetInputArgAsFloat(1)));
    }
    void __Recompile(TQEVirtualMachine& m) { m.Script().Compile(); }
    // DatePart(d, part) and IncDate(d, n, part), part a TDtPart ordinal.
    void __DatePart(TQEVirtualMachine& m) {
        m.ReturnOutputArg(
            Variant(static_cast<int>(m.GetInputArgAsDTPart(0, static_cast<TDtPart>(m.GetInputArgAsInteger(1) & 7)))));
    }
    void __IncDate(TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant::Date(
            m.IncInputArgInDtPart(0, m.GetInputArgAsInteger(1), static_cast<TDtPart>(m.GetInputArgAsInteger(2) & 7))));
    }
    // Quiet(x): declares a result and gives none.
    void __Quiet(TQEVirtualMachine&) {}
    void __HaltNow(TQEVirtualMachine& m) { m.Halt(); }
    void __Trace(TQEVirtualMachine& m) { trace.push_back(m.GetInputArg(0).toUtf8()); }
    // Peek(routine, variable): the variable's value while the routine runs.
    void __Peek(TQEVirtualMachine& m) {
        TQERoutineInfo* r = m.Script().ScriptInfo().RoutineByName(m.GetInputArgAsString(0));
        if (!r)
            throw Exception("no routine");
        m.ReturnOutputArg(r->Variables().VariableByName(m.GetInputArgAsString(1)).Value());
    }
    void __Item(TQEVirtualMachine& m) { m.ReturnOutputArg(Variant(m.Scripter().HandleOf(&item))); }
    void __GetCounter(TQEVirtualMachine& m) { m.ReturnOutputArg(Variant(counter)); }
    void __SetCounter(TQEVirtualMachine& m) { counter = m.GetInputArgAsInteger(0); }
    // Cell[i, j]: 10 * i + j.
    void __GetCell(TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant(10 * ValueToInteger(m.GetArrayIndex(0)) + ValueToInteger(m.GetArrayIndex(1))));
    }

    // Data(name, n): 10 x the name's length + n, as a data function of a plan.
    void __Data(TQEVirtualMachine& m) {
        m.ReturnOutputArg(
            Variant(10.0 * static_cast<double>(m.GetInputArgAsString(0).size()) + m.GetInputArgAsFloat(1)));
    }
    // PosText(sub, text): the 1-based position of sub in text, 0 when missing.
    void __PosText(TQEVirtualMachine& m) {
        const std::size_t p = m.GetInputArgAsString(1).find(m.GetInputArgAsString(0));
        m.ReturnOutputArg(Variant(p == std::u16string::npos ? 0 : static_cast<int>(p) + 1));
    }
    void __VarIsNull(TQEVirtualMachine& m) { m.ReturnOutputArg(Variant(m.GetInputArg(0).isNull())); }
    void __LoadError(TQEVirtualMachine& m) { m.ReturnOutputArg(Variant(0)); }

    std::int32_t counter = 0;
    std::vector<std::string> trace;
    TTestItem item;
    TTestItem second;
};

// Registers the test library for the rest of the process, once (fuzz
// targets, the benchmark).
inline void RegisterTestLibraryOnce() {
    static const bool once = [] {
        registerStartupScreenerEngine();
        RegisterScripterLibrary(LibraryClassOf<TQETestLibrary>(), false);
        return true;
    }();
    (void)once;
}

}  // namespace screener::engine::testing
