/*
 * Makes the chart panels known to the program under two kinds of name. A widget tag leads to a
 * factory that creates the object, while a published class name, entered with its parent's name,
 * leads to the properties that can be read and set by string. Both registries are global, and the
 * whole set is entered in one pass guarded by a local static.
 */
#include "quotes/chartpanels/ChartPanelsStartup.h"

#include "core/rtti/PublishedClass.h"
#include "quotes/chartpanels/IndexTabStrip.h"
#include "quotes/chartpanels/KLineFixWidgets.h"
#include "quotes/chartpanels/MinuteKLineContainer.h"
#include "quotes/chartpanels/MultiChartGrids.h"
#include "quotes/chartpanels/RelativeContainer.h"
#include "quotes/chartpanels/UGPMultiContainer.h"
#include "quotes/charts/minute/MinuteStartup.h"
#include "widgets/frame/WidgetRegistry.h"

void registerStartupChartPanels() {
    // The fixed minute chart's published class is the base of ours (once only).
    registerStartupMinuteCharts();
    // The language runs a local static's initializer once, even with concurrent first callers, so
    // repeated calls do not enter the tags and classes again.
    static const bool once = [] {
        using namespace quotes::chartpanels;
        // Each factory returns a newly allocated widget, and nothing here keeps a pointer to it.
        widgets::TWidgetRegistry& reg = widgets::WidgetRegistry();
        reg.RegisterWidgetClass("KLINEFIX", [] { return new TGPKLineFix; });
        reg.RegisterWidgetClass("KLINEINDEXFIX", [] { return new TGPKLineIndexFix; });
        core::rtti::TPublishedRegistry& classes = core::rtti::PublishedClasses();
        using K = TGPKLineFix;
        // IsLButtonDbClk is not published for this class, because its double-click handler never
        // consults that flag. Both published flags start out false, so the chart's own click
        // handling is off until a property turns it on.
        core::rtti::TClassBuilder<K>(classes.Register("TGPKLineFix", "TGPKLine"))
            .Boolean("IsLButtonDown", &K::IsLButtonDown, &K::SetIsLButtonDown)
            .Boolean("IsRButtonDown", &K::IsRButtonDown, &K::SetIsRButtonDown);
        using I = TGPKLineIndexFix;
        // The pane does test the double-click flag, hence the third property.
        core::rtti::TClassBuilder<I>(classes.Register("TGPKLineIndexFix", "TGPKLineIndex"))
            .Boolean("IsLButtonDown", &I::IsLButtonDown, &I::SetIsLButtonDown)
            .Boolean("IsRButtonDown", &I::IsRButtonDown, &I::SetIsRButtonDown)
            .Boolean("IsLButtonDbClk", &I::IsLButtonDbClk, &I::SetIsLButtonDbClk);
        reg.RegisterWidgetClass("INDEXTABCONTAINER", [] { return new TGPIndexTabContainer; });
        classes.Register("TGPIndexTabContainer", "TCustomTabContainer");
        reg.RegisterWidgetClass("MINUTEKLINECONTAINER", [] { return new TGPMinuteKLineContainer; });
        using M = TGPMinuteKLineContainer;
        // Switch and UserSetCode act as commands: a write calls the setter, while a read gives
        // false whatever was written. IsKLineShow is registered with a getter alone. Authority
        // goes through to the K-line chart, so a write has an effect only after the container has
        // found that chart.
        core::rtti::TClassBuilder<M>(classes.Register("TGPMinuteKLineContainer", "TContainerObject"))
            .Boolean("ShowFocusBorder", &M::ShowFocusBorder, &M::SetShowFocusBorder)
            .String("DefaultCode", &M::DefaultCode, &M::SetDefaultCode)
            .Boolean(
                "Switch", [](const M&) { return false; }, &M::SetSwitch)
            .Boolean("IsKLineShow", &M::IsKLineShow)
            .Integer("Authority", &M::Authority, &M::SetAuthority)
            .Boolean(
                "UserSetCode", [](const M&) { return false; }, &M::SetUserSetCode)
            .Boolean("IsAHContainer", &M::IsAHContainer, &M::SetIsAHContainer);
        reg.RegisterWidgetClass("RELATIVECONTAINER", [] { return new TGPRelativeContainer; });
        using R = TGPRelativeContainer;
        core::rtti::TClassBuilder<R>(classes.Register("TGPRelativeContainer", "TContainerObject"))
            .String("DefaultCode", &R::DefaultCode, &R::SetDefaultCode)
            .String("PrimaryCode", &R::PrimaryCode, &R::SetPrimaryCode)
            .String("RelativeTypes", &R::RelativeTypes, &R::SetRelativeTypes);
        // The two grid containers publish a class name and parent but add no properties of their
        // own.
        reg.RegisterWidgetClass("MULTIKLINE", [] { return new TGPMultiKLineContainer; });
        classes.Register("TGPMultiKLineContainer", "TContainerObject");
        reg.RegisterWidgetClass("MULTICYCLE", [] { return new TGPMultiCycleContainer; });
        classes.Register("TGPMultiCycleContainer", "TContainerObject");
        // This is the entry whose parent, TGPMinuteFix, comes from the registration call at the
        // top.
        reg.RegisterWidgetClass("MINUTEFINOREQUEST", [] { return new TGPMinuteFixNoRequest; });
        classes.Register("TGPMinuteFixNoRequest", "TGPMinuteFix");
        reg.RegisterWidgetClass("MULTICONTAINER", [] { return new TGPMultiContainer; });
        using MC = TGPMultiContainer;
        core::rtti::TClassBuilder<MC>(classes.Register("TGPMultiContainer", "TContainerObject"))
            .Integer("RowCount", &MC::RowCount, &MC::SetRowCount)
            .Integer("ColumnCount", &MC::ColumnCount, &MC::SetColumnCount);
        // The value carries no meaning; it only gives the static something to be initialized with.
        return true;
    }();
    (void)once;
}
