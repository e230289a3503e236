/*
 * Fills two registries the widget framework reads: one maps a layout tag to a factory that makes a
 * widget, the other lists the published properties of widget classes by class name. A tag and a
 * class name are separate keys, so a widget that is to be built from a layout and have its own
 * attributes set needs an entry in each. The once-only function at the end runs both steps, tags
 * first, on the process-wide registries.
 */
#include "widgets/layout/WidgetTags.h"

#include "core/rtti/PublishedClass.h"
#include "widgets/content/SimpleWidgets.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/plugin/HQCppBaseWidget.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/tabs/TabContainers.h"

namespace widgets {

using core::rtti::TClassBuilder;

namespace {

// Each call of the returned factory allocates a new T with its default constructor, so a class
// entered this way must be constructible without arguments. The lambda captures nothing and so has
// no state to keep alive.
template <class T>
TWidgetFactory make() {
    return [] { return new T; };
}

}  // namespace

// The tag is the spelling used in layout documents and often differs from the class name:
// CAPTIONCONTAINER makes a TGPCaptionContainer. Renaming a tag here stops existing layouts from
// finding their widget, while renaming the class does not.
void RegisterFrameTags(TWidgetRegistry& reg) {
    reg.RegisterWidgetClass("PAGE", make<TGPPage>());
    reg.RegisterWidgetClass("CONTAINER", make<TContainerObject>());
    reg.RegisterWidgetClass("BASEWIDGET", make<THQBaseWidget>());
    reg.RegisterWidgetClass("AUTOTABCONTAINER", make<TAutoTabContainer>());
    reg.RegisterWidgetClass("AUTOTABCONTAINEREXT", make<TAutoTabContainerExt>());
    reg.RegisterWidgetClass("ARRAYTABCONTAINER", make<TArrayTabContainer>());
    reg.RegisterWidgetClass("TITLECONTAINER", make<TTitleBarContainer>());
    reg.RegisterWidgetClass("AUTOVISIBLECONTAINER", make<TGPAutoVisibleContainer>());
    reg.RegisterWidgetClass("CAPTIONCONTAINER", make<TGPCaptionContainer>());
    reg.RegisterWidgetClass("TEMPHQBASEWIDGET", make<TGPTempHqBaseWidget>());
    reg.RegisterWidgetClass("HOTLINE", make<TGPHotLine>());
    reg.RegisterWidgetClass("TESTGRADIENT", make<TGPTestGradientObject>());
    reg.RegisterWidgetClass("GPBLANKWIDGET", make<TGPBlankWidget>());
    reg.RegisterWidgetClass("SHRINK", make<TGPShrinkObject>());
    reg.RegisterWidgetClass("CONTENT", make<TGPContent>());
    reg.RegisterWidgetClass("BMPCONTENT", make<TGPBMPContent>());
    reg.RegisterWidgetClass("TIMECONTENT", make<TGPTimeContent>());
    // Plug-in widgets have no tag in the list above; they come from this one factory, which is set
    // apart from the tag entries.
    reg.SetPluginWidgetFactory(&CreatePluginWidget);
}

// The second argument of Register names the parent class. Where the parent is entered in this
// function too, it comes before its children, as TGPTempHqBaseWidget does before TGPHotLine; keep
// that order when adding a class.
void RegisterPageClasses(core::rtti::TPublishedRegistry& reg) {
    using P = TGPPage;
    // CurrentName is given a getter and no setter, so it can be read by name but not set.
    // Enumeration members are listed without numbers, so their position in the list is what ties a
    // name to a value; a new member belongs at the place its value has in the C++ type.
    TClassBuilder<P>(reg.Register("TGPPage", "TContainerObject"))
        .Enumeration("PageType", {"ptNone", "ptMinute", "ptKLine"}, &P::PageType, &P::SetPageType)
        .String("Markets", &P::Markets, &P::SetMarkets)
        .String("pagegroup", &P::PageGroup, &P::SetPageGroup)
        .Boolean("Cached", &P::Cached, &P::SetCached)
        .String("CurrentCode", &P::CurrentCode, &P::SetCurrentCode)
        .String("CurrentName", &P::CurrentName)
        .Boolean("UnSerialized", &P::UnSerialized, &P::SetUnSerialized);

    using T = TCustomTabContainer;
    // Published once here for the tab containers below, which name this class as their parent.
    // Count has no setter, as it follows from the tabs.
    TClassBuilder<T>(reg.Register("TCustomTabContainer", "TContainerObject"))
        .Enumeration("TabType", {"tabnone", "tabstretch"}, &T::TabType, &T::SetTabType)
        .Enumeration("TABLayout", {"layLeft", "layTop", "layRight", "layBottom"}, &T::TabLayout, &T::SetTabLayout)
        .Integer("CurTabID", &T::CurTabID, &T::SetCurTabID)
        .Integer("Count", &T::Count)
        .Integer("TabSize", &T::TabSize, &T::SetTabSize)
        .Enumeration("TabStyle", {"tabnormal", "tabrect", "tabpolygon", "tabimage"}, &T::TabStyle, &T::SetTabStyle)
        .Boolean("TabOther", &T::TabOther, &T::SetTabOther);
    using A = TAutoTabContainer;
    TClassBuilder<A>(reg.Register("TAutoTabContainer", "TCustomTabContainer"))
        .Boolean("IsOnTabSwitch", &A::IsOnTabSwitch, &A::SetIsOnTabSwitch);
    // Has no properties of its own; the entry gives the class its name and its link to
    // TAutoTabContainer.
    reg.Register("TAutoTabContainerExt", "TAutoTabContainer");
    using Y = TArrayTabContainer;
    TClassBuilder<Y>(reg.Register("TArrayTabContainer", "TCustomTabContainer"))
        .Integer("TabDefWidth", &Y::TabDefWidth, &Y::SetTabDefWidth)
        .Integer("TabDefHeight", &Y::TabDefHeight, &Y::SetTabDefHeight);
    using B = TTitleBarContainer;
    TClassBuilder<B>(reg.Register("TTitleBarContainer", "TContainerObject"))
        .Enumeration("TextAlign", {"taLeft", "taCenter", "taRight"}, &B::TextAlign, &B::SetTextAlign)
        .Integer("TitleHeight", &B::TitleHeight, &B::SetTitleHeight)
        .Integer("RInterval", &B::RInterval, &B::SetRInterval)
        .Integer("LInterval", &B::LInterval, &B::SetLInterval)
        .Enumeration("ControlAlign", {"caLeft", "caRight"}, &B::ControlAlign, &B::SetControlAlign)
        .Integer("MInterval", &B::MInterval, &B::SetMInterval);

    using V = TGPAutoVisibleContainer;
    TClassBuilder<V>(reg.Register("TGPAutoVisibleContainer", "TContainerObject"))
        .String("Name", &V::NameText, &V::SetName);
    using C = TGPCaptionContainer;
    TClassBuilder<C>(reg.Register("TGPCaptionContainer", "TContainerObject"))
        .Integer("CaptionHeight", &C::CaptionHeight, &C::SetCaptionHeight)
        .String("TextAlign", &C::TextAlignText, &C::SetTextAlignText)
        .String("ColorText", &C::ColorText, &C::SetColorText)
        .String("ColorBkg", &C::ColorBkg, &C::SetColorBkg);
    reg.Register("TGPTempHqBaseWidget", "THQBaseWidget");
    reg.Register("TGPTestGradientObject", "THQBaseWidget");
    using H = TGPHotLine;
    TClassBuilder<H>(reg.Register("TGPHotLine", "TGPTempHqBaseWidget"))
        .String("TextColor", &H::TextColor, &H::SetTextColor);
    using K = TGPBlankWidget;
    TClassBuilder<K>(reg.Register("TGPBlankWidget", "THQBaseWidget"))
        .Boolean("IsShowLogo", &K::IsShowLogo, &K::SetIsShowLogo);
    using S = TGPShrinkObject;
    // The getter of IsShrink is handed a const object, but IsShrink() is not a const method, hence
    // the lambda with the cast instead of a plain member pointer.
    TClassBuilder<S>(reg.Register("TGPShrinkObject", "THQBaseWidget"))
        .Enumeration("ShrinkType", {"tsLeft", "tsRight", "tsTop", "tsBottom", "tsLR", "tsTB"}, &S::ShrinkType,
                     &S::SetShrinkType)
        .Integer("ShrinkObjId", &S::ShrinkObjId, &S::SetShrinkObjId)
        .Boolean(
            "IsShrink", [](const S& s) { return const_cast<S&>(s).IsShrink(); }, &S::SetIsShrink);
    reg.Register("TGPContent", "THQBaseWidget");
    reg.Register("TGPBMPContent", "THQBaseWidget");
    reg.Register("TGPTimeContent", "THQBaseWidget");
    // Has a class entry but no tag in RegisterFrameTags.
    reg.Register("THQCppBaseWidget", "THQBaseWidget");
}

}  // namespace widgets

// The initialiser of a function-local static runs once even when several threads arrive together,
// the others waiting for it. Should a registration throw, the static stays uninitialised and the
// next call runs both steps again from the start.
void registerStartupWidgetTags() {
    static const bool once = [] {
        widgets::RegisterFrameTags(widgets::WidgetRegistry());
        widgets::RegisterPageClasses(core::rtti::PublishedClasses());
        return true;
    }();
    (void)once;
}
