/*
 * Makes the navigation widgets known to two registries: one maps layout tags to factories, the
 * other maps class names to a parent name and to accessors for published properties. The two are
 * keyed separately, so a new widget may need an entry in both. registerStartupQuoteNavigation
 * fills both behind a one-time guard. Parent classes that belong to this group are registered
 * ahead of the classes that name them.
 */
#include "quotes/navigation/NavigationStartup.h"

#include "core/rtti/PublishedClass.h"
#include "quotes/navigation/CheckControls.h"
#include "quotes/navigation/PageContainers.h"
#include "quotes/navigation/ReportSelect.h"
#include "quotes/navigation/SectorToolBars.h"
#include "quotes/navigation/SectorTree.h"
#include "quotes/navigation/SwitchBar.h"
#include "widgets/frame/WidgetRegistry.h"

#include <cassert>

namespace quotes::navigation {

namespace {
// The factory returns a new T as a raw pointer, so T must have a default constructor and convert
// to the registry's widget type.
template <class T>
void Add(::widgets::TWidgetRegistry& reg, const char* tag) {
    // Kept outside the assert: with NDEBUG defined the assert's expression is not evaluated, and
    // the tag would never be registered.
    const bool added = reg.RegisterWidgetClass(tag, [] { return new T; });
    assert(added);
    (void)added;
}
}  // namespace

void RegisterNavigationWidgetTags(::widgets::TWidgetRegistry& reg) {
    // Two tags create the same class, so a change to TGPSectorSwitchBar shows under both.
    Add<TGPSectorSwitchBar>(reg, "SECTORSWITCHBAR");
    Add<TGPSectorSwitchBar>(reg, "SECTORBAR");
    Add<TGPSectorToolBar>(reg, "SECTORTOOLBAR");
    Add<TGPSectorTree>(reg, "SECTORTREE");
    // These two tags create the demonstration widgets. A single TGPCheckBox or TGPRadio needs an
    // owner in its constructor, which the factory in Add cannot supply.
    Add<TGPCheckBoxTest>(reg, "CHECKBOX");
    Add<TGPRadioTest>(reg, "RADIOBUTTON");
    Add<TGPPermissionContainer>(reg, "PERMISSIONCONTAINER");
    Add<TGPAutoFixContainer>(reg, "AUTOFIXCONTAINER");
    Add<TGPHQIndexContainerOverAutoFix>(reg, "HQINDEXCONTAINER");
    Add<TGPScrollContainer>(reg, "SCROLLCONTAINER");
    Add<TIndexBarContainer>(reg, "INDEXBARCONTAINER");
    Add<TIndexItemContainer>(reg, "INDEXITEMCONTAINER");
    Add<TGPMFReportToolBar>(reg, "MFREPORTTOOLBAR");
    Add<TGPSwitchLayout>(reg, "SWITCHLAYOUT");
    Add<TGPReportSelectContainer>(reg, "REPORTSELECTCONTAINER");
    Add<TGPReportSwitchPage>(reg, "REPORTSWITCHPAGE");
}

// The parent is given as text, so the compiler does not notice a misspelled or renamed class. The
// getters and setters, by contrast, are checked against the C++ type given to TClassBuilder.
void RegisterNavigationWidgetClasses(core::rtti::TPublishedRegistry& reg) {
    using S = TGPSwitchBar;
    core::rtti::TClassBuilder<S>(reg.Register("TGPSwitchBar", "THQBaseWidget"))
        .String("ReportID", &S::ReportID, &S::SetReportID)
        .String("CurrentName", &S::CurrentName, [](S& s, const std::string& v) { s.SetCurrentName(v); });
    // Adds just the name and its parent, with no properties of its own; the same goes for the
    // other bare Register calls below.
    reg.Register("TGPSectorSwitchBar", "TGPSwitchBar");
    using T = TGPSectorToolBar;
    core::rtti::TClassBuilder<T>(reg.Register("TGPSectorToolBar", "TGPSwitchBar"))
        .String("Items", &T::ItemsText, &T::SetItemsText)
        .String("HisSecortStr", &T::HisSecortStr, &T::SetHisSecortStr)
        .String("SectorTreeID", &T::SectorTreeID, &T::SetSectorTreeID);
    using G = TGPSectorTree;
    core::rtti::TClassBuilder<G>(reg.Register("TGPSectorTree", "THQBaseWidget"))
        .Boolean("IsLoadSystemSector", &G::IsLoadSystemSector, &G::SetIsLoadSystemSector)
        .Boolean("IsLoadUserSector", &G::IsLoadUserSector, &G::SetIsLoadUserSector);
    reg.Register("TGPCheckBoxTest", "THQBaseWidget");
    reg.Register("TGPRadioTest", "THQBaseWidget");
    using P = TGPPermissionContainer;
    core::rtti::TClassBuilder<P>(reg.Register("TGPPermissionContainer", "TContainerObject"))
        .String("Permission", &P::Permission, &P::SetPermission)
        .Boolean("ShowNoPermission", &P::ShowNoPermission, &P::SetShowNoPermission);
    reg.Register("TGPAutoFixContainer", "TContainerObject");
    using H = TGPHQIndexContainerOverAutoFix;
    // The published name differs from the C++ class, which is TGPHQIndexContainerOverAutoFix.
    // ShowUserConfig can be set, but reading it gives empty text whatever was set, so a value
    // cannot be copied through this property.
    core::rtti::TClassBuilder<H>(reg.Register("TGPHQIndexContainer", "TGPAutoFixContainer"))
        .String(
            "ShowUserConfig", [](const H&) { return std::string(); },
            [](H& h, const std::string& v) { h.SetShowUserConfig(v); });
    using C = TGPScrollContainer;
    // The direction names stand for their positions: "sdUp" is 2, and the setter casts that number
    // straight to TZrScrollDirection. The list must therefore keep the order of the enumeration.
    // BorderType reads back as empty text, while ShowUserConfig has a real getter here, unlike in
    // the class above.
    core::rtti::TClassBuilder<C>(reg.Register("TGPScrollContainer", "TContainerObject"))
        .Enumeration(
            "ScrollDirection", {"sdLeft", "sdRight", "sdUp", "sdDown"},
            [](const C& c) { return int(c.ScrollDirection()); },
            [](C& c, int v) { c.SetScrollDirection(TZrScrollDirection(v)); })
        .Integer("ScrollStep", &C::ScrollStep, &C::SetScrollStep)
        .Integer("ScrollInterval", &C::ScrollInterval, &C::SetScrollInterval)
        .Integer("StopIntervalCount", &C::StopIntervalCount, &C::SetStopIntervalCount)
        .String(
            "BorderType", [](const C&) { return std::string(); }, &C::SetBorderType)
        .Integer("RowCount", &C::RowCount, &C::SetRowCount)
        .Integer("ColumnCount", &C::ColumnCount, &C::SetColumnCount)
        .String("ShowUserConfig", &C::ShowUserConfig, &C::SetShowUserConfig)
        .String("ScrollItemList", &C::ScrollItemList, &C::SetScrollItemList);
    using B = TIndexBarContainer;
    core::rtti::TClassBuilder<B>(reg.Register("TIndexBarContainer", "TContainerObject"))
        .String("IndexList", &B::IndexList, &B::SetIndexList)
        .Boolean("Customize", &B::Customize, &B::SetCustomize);
    using I = TIndexItemContainer;
    core::rtti::TClassBuilder<I>(reg.Register("TIndexItemContainer", "TContainerObject"))
        .String("IndexName", &I::IndexName, &I::SetIndexName);
    using M = TGPMFReportToolBar;
    core::rtti::TClassBuilder<M>(reg.Register("TGPMFReportToolBar", "TGPReportToolBar"))
        .Boolean("IsUserSector", &M::IsUserSector, &M::SetIsUserSector)
        .String("DefaultSector", &M::DefaultSector, &M::SetDefaultSector)
        .String("StockListBySector", &M::StockListBySector, &M::SetStockListBySector)
        .Boolean("ShowSectorTree", &M::ShowSectorTree, &M::SetShowSectorTree);
    using W = TGPSwitchLayout;
    core::rtti::TClassBuilder<W>(reg.Register("TGPSwitchLayout", "TGPToolBar"))
        .Integer("LockItem", &W::LockItem, &W::SetLockItem);
    using R = TGPReportSelectContainer;
    // SwitchShowControl is published with an empty parameter list. The wrapper ignores its
    // arguments and returns a default TPropValue, because the callback must return something.
    core::rtti::TClassBuilder<R>(reg.Register("TGPReportSelectContainer", "TContainerObject"))
        .String("ShowControlName", &R::ShowControlName, &R::SetShowControlName)
        .Method("SwitchShowControl", {}, core::rtti::TTypeKind::tkUnknown,
                [](R& r, std::span<const core::rtti::TPropValue>) {
                    r.SwitchShowControl();
                    return core::rtti::TPropValue();
                });
    reg.Register("TGPReportSwitchPage", "TGPPage");
}

}  // namespace quotes::navigation

void registerStartupQuoteNavigation() {
    // The static's initializer runs on the first call and later calls do nothing; C++ also makes
    // concurrent first calls wait for it. Without the guard a second call would offer the tags
    // again, and Add asserts when the registry refuses one. If a registration throws, the static
    // stays uninitialized and the next call starts over with the tags.
    static const bool once = [] {
        quotes::navigation::RegisterNavigationWidgetTags(::widgets::WidgetRegistry());
        quotes::navigation::RegisterNavigationWidgetClasses(core::rtti::PublishedClasses());
        return true;
    }();
    (void)once;
}
