/*
 * Publishes the frame's classes to the runtime type registry and puts that work, together with the
 * creation of the shared objects, into an ordered list of start-up steps. registerStartupWidgets
 * hands the list to the start-up runner, which gets each step as a name and a function without
 * parameters. The class registration is reached through startupGraphicsFrame, which passes the
 * process-wide registry on; RegisterFrameClasses takes the registry as a parameter and so can fill
 * another one too. A published property pairs a text name with a getter and, where writing is
 * allowed, a setter.
 */
#include "widgets/frame/WidgetsStartup.h"

#include "core/rtti/PublishedClass.h"
#include "widgets/UGdiMgr.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GPButton.h"
#include "widgets/layout/WidgetTags.h"

namespace widgets {

using core::rtti::TClassBuilder;
using core::rtti::TPropValue;
using core::rtti::TTypeKind;

// A parent is registered before the classes that name it: TGraphicsObject before THQBaseWidget,
// TGPVirtualControl before TGPButton, TGPButton before its kinds. Parents and properties are named
// by plain text, so the compiler does not notice a misspelt one, and renaming a C++ member leaves
// its published name as it was.
void RegisterFrameClasses(core::rtti::TPublishedRegistry& reg) {
    using O = TGraphicsObject;
    // Visible and SelfVisible are written through the same SetVisible and differ only in what they
    // read.
    TClassBuilder<O>(reg.Register("TGraphicsObject"))
        .Integer("ID", &O::ID, &O::SetID)
        .Integer("Width", &O::Width, &O::SetWidth)
        .Integer("Height", &O::Height, &O::SetHeight)
        .Integer("MinWidth", &O::MinWidth, &O::SetMinWidth)
        .Integer("MinHeight", &O::MinHeight, &O::SetMinHeight)
        .Integer("GPType", &O::GPType, &O::SetGPType)
        .Boolean("Layouted", &O::Layouted, &O::SetLayouted)
        .Boolean("AutoDestroy", &O::AutoDestroy, &O::SetAutoDestroy)
        .Boolean("Visible", &O::Visible, &O::SetVisible)
        .Boolean("SelfVisible", &O::SelfVisible, &O::SetVisible)
        .Boolean("ParentVisible", &O::ParentVisible, &O::SetParentVisible)
        .Enumeration("Align", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}, &O::Align,
                     &O::SetAlign)
        .String("Caption", &O::Caption, &O::SetCaption)
        .Boolean("CanGetFocus", &O::CanGetFocus, &O::SetCanGetFocus)
        .Enumeration("GetFocusMethod", {"foNone", "foByClicked", "foByMove"}, &O::GetFocusMethod, &O::SetGetFocusMethod)
        .Boolean("Focused", &O::Focused, &O::SetFocused)
        .Boolean("CanResize", &O::CanResize, &O::SetCanResize)
        .Boolean("ShowMouseBox", &O::ShowMouseBox, &O::SetShowMouseBox)
        .Boolean("BeginMouseBox", &O::BeginMouseBox, &O::SetBeginMouseBox)
        .Boolean("HasPaintedBkgnd", &O::HasPaintedBkgnd, &O::SetHasPaintedBkgnd)
        .Integer("InitWidth", &O::InitWidth, &O::SetInitWidth)
        .Integer("InitHeight", &O::InitHeight, &O::SetInitHeight)
        .Boolean("CanAddTab", &O::CanAddTab, &O::SetCanAddTab)
        .Boolean("HandCursor", &O::HandCursor, &O::SetHandCursor)
        .Boolean("IsClipByParent", &O::IsClipByParent, &O::SetIsClipByParent)
        .Boolean("NewGraphics", &O::NewGraphics, &O::SetNewGraphics)
        .String("Name", &O::Name, &O::SetName)
        .Method("Invalidate", {TTypeKind::tkEnumeration}, TTypeKind::tkUnknown,
                [](O& o, std::span<const TPropValue> a) {
                    // The argument counts as true only when it is present, held as an integer and
                    // not zero; a missing one or one of another type gives Invalidate(false). The
                    // order of the tests matters: a[0] must not be read from an empty span, and
                    // std::get throws when the variant holds another type.
                    o.Invalidate(!a.empty() && std::holds_alternative<std::int64_t>(a[0]) &&
                                 std::get<std::int64_t>(a[0]) != 0);
                    // The method is declared with tkUnknown as its result kind, so an empty value
                    // goes back.
                    return TPropValue();
                });

    using W = THQBaseWidget;
    // The builder is kept in a variable because the script events are added to it in a loop after
    // the chain.
    TClassBuilder<W> widget(reg.Register("THQBaseWidget", "TGraphicsObject"));
    // WidgetType has no setter, so it can only be read here. The same getter is published once
    // more as a method without arguments, for callers that use the call form.
    widget.Integer("WidgetType", &W::GetWidgetType)
        .Boolean("SaveProp", &W::SaveProp, &W::SetSaveProp)
        .Integer("TimeTick", &W::TimeTick, &W::SetTimeTick)
        .Boolean("ShowCloseButton", &W::ShowCloseButton, &W::SetShowCloseButton)
        .Boolean("RequestMaster", &W::RequestMaster, &W::SetRequestMaster)
        .Boolean("RequestHis", &W::RequestHis, &W::SetRequestHis)
        .Boolean("DisableAutoRequest", &W::DisableAutoRequest, &W::SetDisableAutoRequest)
        .String("Key", &W::Key, &W::SetKey)
        .Boolean("UpdateOnChangeCode", &W::UpdateOnChangeCode, &W::SetUpdateOnChangeCode)
        .String("RelateCode", &W::RelateCode, &W::SetRelateCode)
        .String("NotifyCode", &W::NotifyCode, &W::SetNotifyCode)
        .String("AssocWidgetList", &W::AssocWidgetList, &W::SetAssocWidgetList)
        .String("DataList", &W::DataList, &W::SetDataList)
        .Boolean("if_had_data_onshow_dont_request", &W::IfHadDataOnShowDontRequest, &W::SetIfHadDataOnShowDontRequest)
        .Boolean("BeRelated", &W::BeRelated, &W::SetBeRelated)
        .String("ShortKeyHex", &W::ShortKeyHex, &W::SetShortKeyHex)
        .Boolean("NoDataObj", &W::NoDataObj, &W::SetNoDataObj)
        .String("AssocWidgetID", &W::AssocWidgetID, &W::SetAssocWidgetID)
        .Boolean("ShouldDoInitializeShow", &W::ShouldDoInitializeShow, &W::SetShouldDoInitializeShow)
        .Method("GetWidgetType", {}, TTypeKind::tkInteger,
                [](W& w, std::span<const TPropValue>) { return std::int64_t(w.GetWidgetType()); });
    const std::vector<std::string>& events = W::ScriptEventNames();
    // The event's position in the name list is also its index in the widget: events[3] reads
    // ScriptEvent(3) and writes SetScriptEvent(3, v). The lambdas take i by value since they run
    // long after the loop has ended; a reference to i would dangle.
    for (std::size_t i = 0; i < events.size(); ++i)
        widget.String(
            events[i], [i](const W& w) -> const std::string& { return w.ScriptEvent(i); },
            [i](W& w, const std::string& v) { w.SetScriptEvent(i, v); });

    using C = TContainerObject;
    TClassBuilder<C>(reg.Register("TContainerObject", "THQBaseWidget"))
        .Integer("DefFocusID", &C::DefFocusID, &C::SetDefFocusID);
    // No properties of its own, but the class still needs an entry so that its name and parent are
    // known.
    reg.Register("TFloatObject", "THQBaseWidget");

    using V = TGPVirtualControl;
    // Registered without a parent: controls form a hierarchy apart from TGraphicsObject, so this
    // Visible is not the graphics object's.
    TClassBuilder<V>(reg.Register("TGPVirtualControl"))
        .Boolean("Visible", &V::Visible, &V::SetVisible)
        .Boolean("CaptureMouse", &V::CaptureMouse, &V::SetCaptureMouse)
        .Integer("ControlData", &V::ControlData, &V::SetControlData)
        .Integer("ControlID", &V::ControlID, &V::SetControlID)
        .Boolean("EnterDragItemMode", &V::EnterDragItemMode, &V::SetEnterDragItemMode)
        .Boolean("SelfAccept", &V::SelfAccept, &V::SetSelfAccept)
        .Boolean("Enable", &V::Enable, &V::SetEnable);

    using B = TGPButton;
    TClassBuilder<B>(reg.Register("TGPButton", "TGPVirtualControl"))
        .String("Caption", &B::Caption, &B::SetCaption)
        .Pointer("UserData", &B::UserData, &B::SetUserData)
        .String("Tooltip", &B::Tooltip, &B::SetTooltip)
        .Integer("TextColor", &B::TextColor, &B::SetTextColor)
        .Boolean("ShowHandCursor", &B::ShowHandCursor, &B::SetShowHandCursor);
    reg.Register("TGPButtonClose", "TGPButton");
    using T = TGPButtonText;
    // Text, IsClicked and ClickColor are plain fields, so lambdas stand in for accessor methods.
    // Writing one only stores the value; no redraw is asked for.
    TClassBuilder<T>(reg.Register("TGPButtonText", "TGPButton"))
        .String(
            "Text", [](const T& t) -> const std::string& { return t.Text; },
            [](T& t, const std::string& v) { t.Text = v; })
        .Boolean(
            "IsClicked", [](const T& t) { return t.IsClicked; }, [](T& t, bool v) { t.IsClicked = v; })
        .Integer(
            "ClickColor", [](const T& t) { return t.ClickColor; },
            [](T& t, std::int64_t v) { t.ClickColor = gfx::Color(v); });
    using M = TUGPBitmapButton;
    TClassBuilder<M>(reg.Register("TUGPBitmapButton", "TGPButton"))
        .Integer(
            "BackGroud", [](const M& m) { return m.BackGroud; },
            [](M& m, std::int64_t v) { m.BackGroud = gfx::Color(v); });
}

// The result is dropped; the call is there to have the shared instance asked for at this point of
// the start-up and not at some later first use.
void startupGraphicsUtil() { TNumRender::GetInstance(); }

void startupHQSingleton() { FrameGlobals(); }

void startupGdiMgr() { TGdiMgr::GetInstance(); }

void startupGraphicsFrame() { RegisterFrameClasses(core::rtti::PublishedClasses()); }

// The array is static, so the returned span stays valid after the call.
std::span<const core::startup::StartupStep> widgetsStartupSteps() {
    static const core::startup::StartupStep steps[] = {
        {"UGraphicsUtil", &startupGraphicsUtil},
        {"uZrHQSingleton", &startupHQSingleton},
        {"UGdiMgr", &startupGdiMgr},
        {"UGraphicsFrame", &startupGraphicsFrame},
        {"uZrLayoutLoaderNewArt", &registerStartupWidgetTags},
    };
    // The span takes its length from the array, so a new row needs no count changed elsewhere.
    return steps;
}

}  // namespace widgets

// A program that lists the single steps itself should not call this as well, or
// RegisterFrameClasses would run twice on the same registry.
void registerStartupWidgets() { core::startup::runStartup(widgets::widgetsStartupSteps()); }
