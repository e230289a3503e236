/*
 * Describes the quote controls to the program in two separate tables. The published-property
 * registry reaches a class's properties by name through the getters and setters given here, and
 * the widget registry turns a layout tag into a new widget. A class is entered under the name of
 * its base, so the order of the calls runs from base to derived. The startup function at the end
 * fills both program-wide registries, properties before tags.
 */
#include "quotes/controls/ControlsStartup.h"

#include "core/rtti/PublishedClass.h"
#include "quotes/controls/DatePicker.h"
#include "quotes/controls/GPToolBar.h"
#include "quotes/controls/TimeControlBar.h"
#include "widgets/frame/WidgetRegistry.h"

namespace quotes::controls {

void RegisterToolBarClasses(core::rtti::TPublishedRegistry& reg) {
    using core::rtti::TClassBuilder;
    using T = TGPToolBar;
    // The getters hand over an enumerator's number and the setters cast a number straight back, so
    // a name list has to follow the order of the enumerators.
    TClassBuilder<T>(reg.Register("TGPToolBar", "THQBaseWidget"))
        .Enumeration(
            "BkStyle", {"bsTransparent", "bsSolid", "bsGradual", "bsBitmap"},
            [](const T& t) { return int(t.BkStyle()); }, [](T& t, std::int64_t v) { t.SetBkStyle(BkStyles(v)); })
        .Enumeration(
            "GradDir", {"gdtVert", "gdtHorz"}, [](const T& t) { return int(t.GradDir()); },
            [](T& t, std::int64_t v) { t.SetGradDir(GradDirTypes(v)); })
        .String("ColorGrad1", &T::ColorGrad1, &T::SetColorGrad1)
        .String("ColorGrad2", &T::ColorGrad2, &T::SetColorGrad2)
        .Integer(
            "Color1", [](const T& t) { return std::int64_t(t.Color1()); },
            [](T& t, std::int64_t v) { t.SetColor1(gfx::Color(v)); })
        .Integer(
            "Color2", [](const T& t) { return std::int64_t(t.Color2()); },
            [](T& t, std::int64_t v) { t.SetColor2(gfx::Color(v)); })
        .Enumeration(
            "ButtonAlign", {"baLeft", "baRight"}, [](const T& t) { return int(t.ButtonAlign()); },
            [](T& t, std::int64_t v) { t.SetButtonAlign(TButtonAlign(v)); });
    using R = TGPReportToolBar;
    // Comes after TGPToolBar because it names that class as its base and adds just its own two
    // properties.
    TClassBuilder<R>(reg.Register("TGPReportToolBar", "TGPToolBar"))
        .Boolean("Fixed", &R::Fixed, &R::SetFixed)
        .String("AssignSector", &R::AssignSector, &R::SetAssignSector);
    using B = TGPToolBarButton;
    TClassBuilder<B>(reg.Register("TGPToolBarButton", "TGPButton"))
        .Integer("FitWidth", &B::FitWidth, &B::SetFitWidth)
        .String("FillColor1", &B::FillColor1, &B::SetFillColor1)
        .String("FillColor2", &B::FillColor2, &B::SetFillColor2)
        .String("TextColor", &B::TextColorName, &B::SetTextColorName)
        .String("Permission", &B::Permission, &B::SetPermission)
        .String("S_doCommand", &B::S_doCommand, &B::SetS_doCommand);
}

void RegisterDatePickerClass(core::rtti::TPublishedRegistry& reg) {
    using D = TDatePicker;
    core::rtti::TClassBuilder<D>(reg.Register("TDatePicker", "THQBaseWidget"))
        .Float("DateTime", &D::DateTime, &D::SetDateTime)
        .Integer("NotifyInterval", &D::NotifyInterval, &D::SetNotifyInterval)
        .String("s_OnNotifyTime", &D::s_OnNotifyTime, &D::Sets_OnNotifyTime);
}

void RegisterControlProperties(core::rtti::TPublishedRegistry& reg) {
    RegisterToolBarClasses(reg);
    RegisterDatePickerClass(reg);
    // Adds no properties of its own; the entry only places the class under THQBaseWidget.
    reg.Register("TGPTimeControlBar", "THQBaseWidget");
}

void RegisterControlClasses(::widgets::TWidgetRegistry& reg) {
    // The factories return a bare new widget and keep no pointer to it, so ownership passes to the
    // caller. Toolbar buttons have no tag here, since a toolbar creates them itself from its child
    // elements.
    reg.RegisterWidgetClass("DATETIMEPICKER", [] { return new TDatePicker(); });
    reg.RegisterWidgetClass("TOOLBAR", [] { return new TGPToolBar(); });
    reg.RegisterWidgetClass("REPORTTOOLBAR", [] { return new TGPReportToolBar(); });
    reg.RegisterWidgetClass("TIMECONTROLBAR", [] { return new TGPTimeControlBar(); });
}

}  // namespace quotes::controls

void registerStartupQuoteControls() {
    quotes::controls::RegisterControlProperties(core::rtti::PublishedClasses());
    quotes::controls::RegisterControlClasses(::widgets::WidgetRegistry());
}
