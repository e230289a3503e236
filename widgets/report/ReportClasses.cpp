/*
 * Makes the combo box widget known to the layout framework: one function ties the COMBOBOX tag to
 * a factory, the other publishes the widget's attributes by name, each with a getter and a setter.
 * The attributes end up in three places: the widget's own fields, its inner box and its button.
 * registerStartupReportWidgets runs both against the program-wide registries, the tag first.
 */
#include "widgets/report/ReportClasses.h"

#include "core/rtti/PublishedClass.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/report/UGPComboBox.h"

namespace widgets {

void RegisterReportTags(TWidgetRegistry& reg) {
    reg.RegisterWidgetClass("COMBOBOX", [] { return new TGPComBoBox; });
}

void RegisterReportClasses(core::rtti::TPublishedRegistry& reg) {
    using C = TGPComBoBox;
    // Box() and Button() are used without a null check, which holds because the widget's
    // constructor creates both. The two length attributes only store their value; it takes effect
    // when PlaceControls next runs.
    core::rtti::TClassBuilder<C>(reg.Register("TGPComBoBox", "THQBaseWidget"))
        .Integer("CurSel", &C::CurSel, &C::SetCurSel)
        .String("OutText", &C::OutText, &C::SetOutText)
        .Integer(
            "OutTextAlign", [](const C& c) { return c.Box()->TextAlign; },
            [](C& c, std::int64_t v) { c.Box()->TextAlign = static_cast<std::uint32_t>(v); })
        .Boolean(
            "IsMousePos", [](const C& c) { return c.Box()->IsMousePos; }, [](C& c, bool v) { c.Box()->IsMousePos = v; })
        .Boolean(
            "IsTopAlign", [](const C& c) { return c.Box()->IsTopAlign; }, [](C& c, bool v) { c.Box()->IsTopAlign = v; })
        .String(
            "beforeText", [](const C& c) { return c.beforeText; }, [](C& c, const std::string& v) { c.beforeText = v; })
        .Integer(
            "beforeTextLen", [](const C& c) { return c.beforeTextLen; },
            [](C& c, std::int64_t v) { c.beforeTextLen = static_cast<int>(v); })
        .Integer(
            "behindButtonLen", [](const C& c) { return c.behindButtonLen; },
            [](C& c, std::int64_t v) { c.behindButtonLen = static_cast<int>(v); })
        .String(
            "behindButton", [](const C& c) { return c.behindButton; },
            [](C& c, const std::string& v) {
                // Stored in the field as well as on the button, because OnFirstShow sets the
                // button's caption from the field again.
                c.behindButton = v;
                c.Button()->SetCaption(v);
            })
        .Integer(
            "behindColor", [](const C& c) { return c.Button()->TextColor(); },
            [](C& c, std::int64_t v) { c.Button()->SetTextColor(static_cast<gfx::Color>(v)); })
        .Integer(
            "ControlMaxLen", [](const C& c) { return c.ControlMaxLen; },
            [](C& c, std::int64_t v) { c.ControlMaxLen = static_cast<int>(v); })
        .String(
            "s_onselitem", [](const C& c) { return c.s_onselitem; },
            [](C& c, const std::string& v) { c.s_onselitem = v; });
}

}  // namespace widgets

void registerStartupReportWidgets() {
    // A function-local static is initialised once, so a second call passes by without registering
    // the names again.
    static const bool once = [] {
        widgets::RegisterReportTags(widgets::WidgetRegistry());
        widgets::RegisterReportClasses(core::rtti::PublishedClasses());
        return true;
    }();
    (void)once;
}
