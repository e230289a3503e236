/*
 * Makes the content widgets known to two registries. The tag registry gets a factory per layout
 * tag, so a widget can be created from its tag; the class registry gets a class name with a parent
 * name and, for most classes, getters and setters by property name. registerStartupQuoteContent
 * passes the program's registries to both functions, guarded so that they run once. A new widget
 * generally needs an entry in each function, as the two lists are kept separately.
 */
#include "quotes/content/ContentStartup.h"

#include "core/rtti/PublishedClass.h"
#include "quotes/content/ClockContainer.h"
#include "quotes/content/ClockWidgets.h"
#include "quotes/content/ContentTableWidget.h"
#include "quotes/content/CrossCurrencyWidget.h"
#include "quotes/content/FlowAlignWidget.h"
#include "quotes/content/NameStripWidget.h"
#include "quotes/content/ScrollTextWidget.h"
#include "widgets/frame/WidgetRegistry.h"

namespace quotes::content {

namespace {
// The factory takes no arguments, so T must be default constructible. It returns a raw pointer
// from new, which leaves ownership with whoever calls it.
template <class T>
void Add(::widgets::TWidgetRegistry& reg, const char* tag) {
    reg.RegisterWidgetClass(tag, [] { return new T; });
}
}  // namespace

// The tag need not resemble the class name: TShortNameCodeCtl is created for SHORTNAMECTRL.
void RegisterContentWidgetTags(::widgets::TWidgetRegistry& reg) {
    Add<TGPWorldClock>(reg, "WORLDCLOCK");
    Add<TGPGlobalClock>(reg, "GLOBALCLOCK");
    Add<TGPGlobalClockContainer>(reg, "GLOBALCLOCKCONTAINER");
    Add<TShortNameCodeCtl>(reg, "SHORTNAMECTRL");
    Add<TGPContentNew>(reg, "CONTENTNEW");
    Add<TGPScrollText>(reg, "SCROLLTEXT");
    Add<TGPFlowAlign>(reg, "FLOWALIGN");
    Add<TGPCrossCurrency>(reg, "CROSSCURRENCY");
}

// Each builder ties a property name to a getter and a setter of the matching type. The names are
// plain strings, so renaming a method does not change them, and the compiler cannot notice a
// misspelt one.
void RegisterContentWidgetClasses(core::rtti::TPublishedRegistry& reg) {
    using W = TGPWorldClock;
    core::rtti::TClassBuilder<W>(reg.Register("TGPWorldClock", "THQBaseWidget"))
        .String("CityName", &W::CityName, &W::SetCityName)
        .String("LocateCityName", &W::LocateCityName, &W::SetLocateCityName);
    using G = TGPGlobalClock;
    core::rtti::TClassBuilder<G>(reg.Register("TGPGlobalClock", "THQBaseWidget"))
        .String("LocalCityName", &G::LocalCityName, &G::SetLocalCityName)
        .String("ShowCityName", &G::ShowCityName, &G::SetShowCityName)
        .Integer("FontHeight", &G::FontHeight, &G::SetFontHeight);
    using Z = TGPGlobalClockContainer;
    core::rtti::TClassBuilder<Z>(reg.Register("TGPGlobalClockContainer", "TContainerObject"))
        .Integer("MaxClockCount", &Z::MaxClockCount, &Z::SetMaxClockCount)
        .Integer("CurClockCount", &Z::CurClockCount, &Z::SetCurClockCount)
        .Boolean("IsHorizontal", &Z::IsHorizontal, &Z::SetIsHorizontal)
        .String("Citys", &Z::Citys, &Z::SetCitys)
        .String("ShowCitys", &Z::ShowCitys, &Z::SetShowCitys)
        .String("ChangeRateString", &Z::ChangeRateString, &Z::SetChangeRateString);
    using N = TShortNameCodeCtl;
    core::rtti::TClassBuilder<N>(reg.Register("TShortNameCodeCtl", "THQBaseWidget"))
        .Boolean("IsReturn", &N::IsReturn, &N::SetIsReturn);
    // These two are registered with a parent and add no properties of their own.
    reg.Register("TGPScrollText", "THQBaseWidget");
    reg.Register("TGPCrossCurrency", "THQBaseWidget");
    using F = TGPFlowAlign;
    core::rtti::TClassBuilder<F>(reg.Register("TGPFlowAlign", "THQBaseWidget"))
        .String("AlignItemFile", &F::AlignItemFile, &F::SetAlignItemFile)
        .String("AlignStyleFile", &F::AlignStyleFile, &F::SetAlignStyleFile)
        .String("CurPortion", &F::CurPortion, &F::SetCurPortion);
    using C = TGPContentNew;
    // BorderType can be set but not read back: its getter returns an empty string, while its
    // setter hands the text to SetBorderTypeText.
    core::rtti::TClassBuilder<C>(reg.Register("TGPContentNew", "THQBaseWidget"))
        .String("Key", &C::Key, &C::SetKey)
        .String("Keys", &C::Keys, &C::SetKeys)
        .String("FixZelmCode", &C::FixZelmCode, &C::SetFixZelmCode)
        .Boolean("GotoPageOnClicked", &C::GotoPageOnClicked, &C::SetGotoPageOnClicked)
        .String(
            "BorderType", [](const C&) { return std::string(); },
            [](C& c, const std::string& v) { c.SetBorderTypeText(v); })
        .Boolean("AutoFontSize", &C::AutoFontSize, &C::SetAutoFontSize)
        .Boolean("ManualFontSize", &C::ManualFontSize, &C::SetManualFontSize)
        .Float("ManualFontSizeRate", &C::ManualFontSizeRate, &C::SetManualFontSizeRate);
}

}  // namespace quotes::content

void registerStartupQuoteContent() {
    // A static local is initialised on the first call and later calls skip the lambda; calls from
    // several threads wait for the first. Should a registration throw, the static stays
    // uninitialised and the next call runs both functions again.
    static const bool once = [] {
        quotes::content::RegisterContentWidgetTags(::widgets::WidgetRegistry());
        quotes::content::RegisterContentWidgetClasses(core::rtti::PublishedClasses());
        return true;
    }();
    (void)once;
}
