/*
 * Connects the minute charts to two registries: one maps layout tags to factories that create
 * widgets, the other maps class names to attributes and methods that can be reached by name. An
 * attribute is a small lambda for reading, mostly with a second one for writing, and a method is a
 * lambda that unpacks a list of variant arguments. registerStartupMinuteCharts runs both steps
 * against the global registries. Parent classes are named by string, so parent and child are tied
 * by spelling alone, which the compiler does not check.
 */
#include "quotes/charts/minute/MinuteStartup.h"

#include "core/rtti/PublishedClass.h"
#include "quotes/charts/minute/UGPMinute.h"
#include "quotes/charts/minute/UGPMinuteFix.h"
#include "quotes/charts/minute/UGPMinuteIndex.h"
#include "quotes/charts/minute/UGPMinuteMain.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/WidgetRegistry.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace quotes::charts {

// The factories return a bare new object and nothing here keeps the pointer, so the caller has to
// take it over. Tags with a mode list also pass their class name; the two without modes pass just
// tag and factory.
void RegisterMinuteWidgetClasses(::widgets::TWidgetRegistry& reg) {
    reg.RegisterWidgetClassWithHisModes("MINUTE", "TGPMinute", [] { return new TGPMinute(); }, {1, 22, 29, 40});
    reg.RegisterWidgetClass("MINUTEMAIN", [] { return new TGPMinuteMain(); });
    reg.RegisterWidgetClassWithHisModes("MINUTEFIX", "TGPMinuteFix", [] { return new TGPMinuteFix(); }, {1});
    reg.RegisterWidgetClassWithHisModes("MINUTEFIXHIS", "TGPMinuteFixHis", [] { return new TGPMinuteFixHis(); }, {1});
    reg.RegisterWidgetClassWithHisModes("MINUTEINDEX", "TGPMinuteIndex", [] { return new TGPMinuteIndex(); },
                                        {1, 15, 16, 17, 18, 19, 20, 21, 27});
    reg.RegisterWidgetClass("MINUTEINDEXCONTAINER", [] { return new TGPMinuteIndexContainer(); });
}

// Attribute values arriving as 64-bit integers are clamped before they are narrowed, because a
// plain cast would wrap: 4294967297 would become 1 in a 32-bit int.
void RegisterMinutePublishedClasses(core::rtti::TPublishedRegistry& reg) {
    using core::rtti::TClassBuilder;
    using M = TGPMinute;
    // Turns a getter and setter pair of TGPMinute into two callables that take the object as an
    // argument. The member pointers are captured by value, so the callables stay usable after this
    // function has returned.
    auto flag = [](bool (M::*get)() const, void (M::*set)(bool)) {
        return std::pair{[get](const M& m) { return (m.*get)(); }, [set](M& m, bool v) { (m.*set)(v); }};
    };
    TClassBuilder<M> b(reg.Register("TGPMinute", "THQBaseWidget"));
    // The container takes a layout's ID, place and cross-hair attributes
    // from its base.
    ::widgets::RegisterChartClasses(reg);
    reg.Register("TGPMinuteMain", "TMouseTrackContainer");
    // Day counts out of range are pulled to the nearest bound: 5000 reaches SetMultiDays as 1000
    // and -7 as -1.
    b.Integer(
        "MultiDays", [](const M& m) { return m.MultiDays(); },
        [](M& m, std::int64_t v) { m.SetMultiDays(static_cast<int>(std::clamp<std::int64_t>(v, -1, 1000))); });
    // A further plain switch needs just a row here, provided its getter is const and returns bool
    // and its setter takes one bool; the member pointer types reject other signatures.
    const std::pair<const char*, std::pair<bool (M::*)() const, void (M::*)(bool)>> flags[] = {
        {"ShowMultiDay", {&M::ShowMultiDay, &M::SetShowMultiDay}},
        {"ShowGraduation", {&M::ShowGraduation, &M::SetShowGraduation}},
        {"ShowPosition", {&M::ShowPosition, &M::SetShowPosition}},
        {"ShowLeadIndexLine", {&M::ShowLeadIndexLine, &M::SetShowLeadIndexLine}},
        {"ShowFuturePrice", {&M::ShowFuturePrice, &M::SetShowFuturePrice}},
        {"ShowVolumeOrAmount", {&M::ShowVolumeOrAmount, &M::SetShowVolumeOrAmount}},
        {"IsDoF5Action", {&M::IsDoF5Action, &M::SetIsDoF5Action}},
    };
    for (const auto& [name, accessors] : flags) {
        auto [get, set] = flag(accessors.first, accessors.second);
        b.Boolean(name, get, set);
    }
    // LockVirtualControlList reads back through ControlsLocked, while StringProp, FloatProp and
    // IntProp go straight to the fields. BottomInfoContent, AreaStartTime and AreaEndTime at the
    // end of the chain are given no setter.
    b.Boolean(
         "IsJoinIndex", [](const M& m) { return m.IsJoinIndex(); }, [](M& m, bool v) { m.SetIsJoinIndex(v); })
        .Boolean(
            "IsShowAreaObj", [](const M& m) { return m.IsShowAreaObj(); }, [](M& m, bool v) { m.SetIsShowAreaObj(v); })
        .Boolean(
            "SupportMouseWheel", [](const M& m) { return m.SupportMouseWheel(); },
            [](M& m, bool v) { m.SetSupportMouseWheel(v); })
        .Boolean(
            "LockVirtualControlList", [](const M& m) { return m.ControlsLocked(); },
            [](M& m, bool v) { m.SetLockVirtualControlList(v); })
        .String(
            "OnDbClickSwitchPage", [](const M& m) { return m.OnDbClickSwitchPage(); },
            [](M& m, const std::string& v) { m.SetOnDbClickSwitchPage(v); })
        .String(
            "s_OnNotifyAreaTime", [](const M& m) { return m.s_OnNotifyAreaTime(); },
            [](M& m, const std::string& v) { m.Set_s_OnNotifyAreaTime(v); })
        .String(
            "StringProp", [](const M& m) { return m.StringProp; }, [](M& m, const std::string& v) { m.StringProp = v; })
        .Float(
            "FloatProp", [](const M& m) { return m.FloatProp; }, [](M& m, double v) { m.FloatProp = v; })
        .Integer(
            "IntProp", [](const M& m) { return m.IntProp; },
            [](M& m, std::int64_t v) {
                // The bounds are the full 32-bit range, so 3000000000 is stored as 2147483647 and
                // does not turn negative.
                m.IntProp = static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
            })
        .String("BottomInfoContent", [](const M& m) { return m.BottomInfoContent(); })
        .Float("AreaStartTime", [](const M& m) { return m.AreaStartTime(); })
        .Float("AreaEndTime", [](const M& m) { return m.AreaEndTime(); });
    using core::rtti::TPropValue;
    using core::rtti::TTypeKind;
    using Args = std::span<const TPropValue>;
    // The three converters make the methods tolerant of wrong argument types: such an argument
    // becomes 0 or empty text and raises no error. This one does not convert a double, so 2.0
    // gives 0.
    auto integer = [](const TPropValue& v) {
        return std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : 0;
    };
    // Takes an integer as well, so 5 arrives as 5.0; text gives 0.0.
    auto real = [](const TPropValue& v) {
        return std::holds_alternative<double>(v)         ? std::get<double>(v)
               : std::holds_alternative<std::int64_t>(v) ? double(std::get<std::int64_t>(v))
                                                         : 0.0;
    };
    // Numbers are not turned into text; they give an empty string.
    auto text = [](const TPropValue& v) {
        return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
    };
    // The lambdas copy integer, real and text with [=], as they are called after this function's
    // locals are gone. Each checks a.size() before it indexes, so a short argument list is filled
    // up with zeros or empty text and surplus arguments are ignored.
    b.Method("TestDword", {TTypeKind::tkInteger, TTypeKind::tkInteger}, TTypeKind::tkInteger,
             [=](M& m, Args a) {
                 // The narrowing here is a plain cast: -1 reaches TestDword as 4294967295.
                 return TPropValue(std::int64_t(m.TestDword(a.size() > 0 ? std::uint32_t(integer(a[0])) : 0,
                                                            a.size() > 1 ? int(integer(a[1])) : 0)));
             })
        .Method("TestDouble", {TTypeKind::tkFloat, TTypeKind::tkFloat, TTypeKind::tkInteger}, TTypeKind::tkFloat,
                [=](M& m, Args a) {
                    return TPropValue(m.TestDouble(a.size() > 0 ? real(a[0]) : 0, a.size() > 1 ? real(a[1]) : 0,
                                                   a.size() > 2 ? std::uint32_t(integer(a[2])) : 0));
                })
        .Method("AcceptTime", {TTypeKind::tkFloat, TTypeKind::tkFloat}, TTypeKind::tkUnknown,
                [=](M& m, Args a) {
                    // NotifyAssociatedAreaTime in UGPMinute.cpp finds this method by its name and
                    // calls it if it declares two parameters. Renaming it or changing the count
                    // would cut off associated charts without any error.
                    m.AcceptTime(a.size() > 0 ? real(a[0]) : 0, a.size() > 1 ? real(a[1]) : 0);
                    return TPropValue();
                })
        .Method(
            "TestString", {TTypeKind::tkUString, TTypeKind::tkFloat, TTypeKind::tkInteger}, TTypeKind::tkUString,
            [=](M& m, Args a) {
                return TPropValue(m.TestString(a.size() > 0 ? text(a[0]) : std::string(), a.size() > 1 ? real(a[1]) : 0,
                                               a.size() > 2 ? std::uint32_t(integer(a[2])) : 0));
            });

    using F = TGPMinuteFix;
    // TGPMinuteFix keeps these switches as fields, so a pointer to a data member is enough;
    // writing one runs no setter and asks for no repaint by itself.
    auto fixFlag = [](bool F::*field) {
        return std::pair{[field](const F& f) { return f.*field; }, [field](F& f, bool v) { f.*field = v; }};
    };
    TClassBuilder<F> fb(reg.Register("TGPMinuteFix", "THQBaseWidget"));
    const std::pair<const char*, bool F::*> fixFlags[] = {
        {"ShowTopText", &F::ShowTopText},       {"ShowLeftText", &F::ShowLeftText},
        {"ShowBottomText", &F::ShowBottomText}, {"ShowRightText", &F::ShowRightText},
        {"IsBroadLine", &F::IsBroadLine},       {"IsShowTradeDate", &F::IsShowTradeDate},
        {"ShowPosition", &F::ShowPosition},
    };
    for (const auto& [name, field] : fixFlags) {
        auto [get, set] = fixFlag(field);
        fb.Boolean(name, get, set);
    }
    fb.String(
          "DefaultCode", [](const F& f) { return f.DefaultCode; },
          [](F& f, const std::string& v) { f.DefaultCode = v; })
        .String(
            "OnDbClickSwitchPage", [](const F& f) { return f.OnDbClickSwitchPage; },
            [](F& f, const std::string& v) { f.OnDbClickSwitchPage = v; })
        .Integer("MinuteHisDate", [](const F& f) { return f.MinuteHisDate(); });
    // Adds no attributes of its own and names TGPMinuteFix, registered just above, as its parent.
    reg.Register("TGPMinuteFixHis", "TGPMinuteFix");

    using I = TGPMinuteIndex;
    TClassBuilder<I>(reg.Register("TGPMinuteIndex", "THQBaseWidget"))
        .Boolean(
            "IsDoF5Action", [](const I& i) { return i.IsDoF5Action; }, [](I& i, bool v) { i.IsDoF5Action = v; })
        .Boolean(
            "IsSelected", [](const I& i) { return i.IsSelected(); }, [](I& i, bool v) { i.SetIsSelected(v); })
        .Integer(
            "CurIndexType", [](const I& i) { return i.CurIndexType(); },
            [](I& i, std::int64_t v) {
                // The lower bound matters because the target is unsigned: -1 becomes 0 here, where
                // a bare cast would give 4294967295.
                i.SetCurIndexType(static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 1000)));
            })
        .Integer(
            "DefIndexType", [](const I& i) { return i.DefIndexType(); },
            [](I& i, std::int64_t v) {
                i.SetDefIndexType(static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 1000)));
            });

    using C = TGPMinuteIndexContainer;
    TClassBuilder<C>(reg.Register("TGPMinuteIndexContainer", "TContainerObject"))
        .String(
            "ShowIndexsConfig", [](const C& c) { return c.ShowIndexsConfig(); },
            [](C& c, const std::string& v) { c.SetShowIndexsConfig(v); })
        .String(
            "CustomTabStatus", [](const C& c) { return c.CustomTabStatus(); },
            [](C& c, const std::string& v) { c.SetCustomTabStatus(v); })
        .Boolean(
            "IsCustomTabSelected", [](const C& c) { return c.IsCustomTabSelected(); },
            [](C& c, bool v) { c.SetIsCustomTabSelected(v); })
        // Written to add a pane; nothing reads it back.
        .Integer(
            "AddIndex", [](const C&) { return std::int64_t{0}; },
            [](C& c, std::int64_t v) {
                // Each write calls AddIndex again, so setting the same value twice makes two
                // calls.
                c.AddIndex(static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)));
            });
}

}  // namespace quotes::charts

void registerStartupMinuteCharts() {
    // A function-local static is initialised on the first call and just once, even when several
    // threads call; later calls fall through. An exception would leave it uninitialised, and the
    // next call would start over.
    static const bool once = [] {
        quotes::charts::RegisterMinutePublishedClasses(core::rtti::PublishedClasses());
        quotes::charts::RegisterMinuteWidgetClasses(::widgets::WidgetRegistry());
        return true;
    }();
    (void)once;
}
