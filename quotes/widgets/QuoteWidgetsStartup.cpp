/*
 * Fills two registries at start-up: one maps layout tags to factories that create widgets, the
 * other maps class names to the attributes a layout may set and the getters and setters behind
 * them. The two are keyed differently, by tag such as DEALREPORT and by class name such as
 * TGPDealReport, so a new widget needs an entry in both. registerStartupQuoteWidgets ties them
 * together by passing the program's own registries to the three functions.
 */
#include "quotes/widgets/QuoteWidgetsStartup.h"

#include "core/rtti/PublishedClass.h"
#include "quotes/widgets/UGPBABQueueReport.h"
#include "quotes/widgets/UGPConsignQueue.h"
#include "quotes/widgets/UGPDealReport.h"
#include "quotes/widgets/UGPDealReportList.h"
#include "quotes/widgets/UGPF2DealReaport.h"
#include "quotes/widgets/UGPHKBrokers.h"
#include "quotes/widgets/UGPMinuteDealReaport.h"
#include "quotes/widgets/UGPOrderInfo.h"
#include "quotes/widgets/UGPPartDealList.h"
#include "quotes/widgets/UGPSpecificDeal.h"
#include "quotes/widgets/UGPTradeSignReport.h"
#include "quotes/widgets/shortsmart/UGPShortSmart.h"
#include "quotes/widgets/shortsmart/UGPShortSmartTotal.h"
#include "quotes/widgets/shortsmart/UGPStatisticShortSmart.h"
#include "widgets/frame/WidgetRegistry.h"

namespace quotes::widgets {

// The lambdas capture nothing and create a new widget on every call, so no instance is shared
// between layouts. The tag is plain text that has to match the layouts exactly; the compiler
// cannot catch a misspelt one.
void RegisterQuoteWidgetClasses(::widgets::TWidgetRegistry& reg) {
    reg.RegisterWidgetClass("DEALREPORT", [] { return new TGPDealReport(); });
    reg.RegisterWidgetClass("F2DEALREPORT", [] { return new TUGPF2DealReaport(); });
    reg.RegisterWidgetClass("DEALREPORTLIST", [] { return new TGPDealReportList(); });
    reg.RegisterWidgetClass("PARTDEALLIST", [] { return new TGPPartDealList(); });
    // The tag decides more than the class: WidgetHisRequests tests for TGPPartDeal by name and has
    // no branch for TGPPartDealList, so these two neighbouring tags differ in what history they
    // ask for.
    reg.RegisterWidgetClass("PARTDEAL", [] { return new TGPPartDeal(); });
    reg.RegisterWidgetClass("BABQUEUEREPORT", [] { return new TGPBABQueueReport(); });
    reg.RegisterWidgetClass("CONSIGNQUEUE", [] { return new TGPConsignQueue(); });
    reg.RegisterWidgetClass("SPECIFICDEAL", [] { return new TGPSpecificDeal(); });
    reg.RegisterWidgetClass("HKBROKERS", [] { return new TGPHKBrokers(); });
    reg.RegisterWidgetClass("MINUTEDEALREPORT", [] { return new TMinuteDealReaport(); });
    // Despite the similar tag, this type asks for minute history, while MINUTEDEALREPORT asks for
    // tick history and keeps the request id.
    reg.RegisterWidgetClass("MINUTE24DEALREPORT", [] { return new T24MinuteDealReaport(); });
    reg.RegisterWidgetClass("ORDERINFO", [] { return new TGPOrderInfo(); });
    reg.RegisterWidgetClass("TRADESIGNREPORT", [] { return new TGPTradeSignReport(); });
    reg.RegisterWidgetClass("SHORTSMARTTOTAL", [] { return new shortsmart::TGPShortSmartTotal(); });
    reg.RegisterWidgetClass("STATISTICSHORTSMART", [] { return new shortsmart::TGPStatisticShortSmart(); });
    reg.RegisterWidgetClass("STATISTICSHORTSMARTCONTAINER",
                            [] { return new shortsmart::TGPStatisticShortSmartContainer(); });
    reg.RegisterWidgetClass("SHORTSMART", [] { return new shortsmart::TGPShortSmart(); });
}

// The layout attributes of the trade and queue widgets, over those of their
// base (ID, Align, Visible, RequestHis ...), so that a layout places them.
void RegisterQuoteWidgetProperties(core::rtti::TPublishedRegistry& reg) {
    using core::rtti::TClassBuilder;
    using D = TGPDealReport;
    // Register takes the class name and the name of its published base and returns the entry that
    // the builder adds attributes to. Attribute names are strings apart from the methods, so
    // renaming a method leaves layouts working, while renaming a string breaks those that use it.
    TClassBuilder<D>(reg.Register("TGPDealReport", "THQBaseWidget"))
        .Boolean("ShowBySelDirection", &D::ShowBySelDirection, &D::SetShowBySelDirection)
        .Boolean("ShowVolume", &D::ShowVolume, &D::SetShowVolume)
        .Boolean("ShowSecond", &D::ShowSecond, &D::SetShowSecond)
        .Boolean("ShowPositionChange", &D::ShowPositionChange, &D::SetShowPositionChange)
        .Boolean("ShowPrice", &D::ShowPrice, &D::SetShowPrice)
        .Boolean("ShowHeader", &D::ShowHeader, &D::SetShowHeader);
    using F = TUGPF2DealReaport;
    // Offers few switches of its own; attributes such as ShowVolume belong to TGPDealReport and
    // are not shared through the common base.
    TClassBuilder<F>(reg.Register("TUGPF2DealReaport", "THQBaseWidget"))
        .Boolean("ShowBySelDirection", &F::ShowBySelDirection, &F::SetShowBySelDirection)
        .Boolean("BVisible", &F::BVisible, &F::SetBVisible);
    using L = TGPDealReportList;
    TClassBuilder<L>(reg.Register("TGPDealReportList", "THQBaseWidget"))
        .Boolean("ShowBySelDirection", &L::ShowBySelDirection, &L::SetShowBySelDirection)
        .Boolean("ShowSecond", &L::ShowSecond, &L::SetShowSecond)
        .Boolean("ShowPositionChange", &L::ShowPositionChange, &L::SetShowPositionChange);
    using P = TGPPartDealList;
    TClassBuilder<P>(reg.Register("TGPPartDealList", "THQBaseWidget"))
        .Boolean("HeadVisible", &P::HeadVisible, &P::SetHeadVisible);
    // Names TGPPartDealList as its base instead of THQBaseWidget, which is how HeadVisible applies
    // here without being listed again.
    reg.Register("TGPPartDeal", "TGPPartDealList");
    // Adds no attributes, but the entry is still needed to connect the class name with those of
    // its base.
    reg.Register("TGPBABQueueReport", "THQBaseWidget");
    using C = TGPConsignQueue;
    TClassBuilder<C>(reg.Register("TGPConsignQueue", "THQBaseWidget"))
        .Boolean("bBuy", &C::bBuy, &C::SetbBuy)
        .Boolean("bUp", &C::bUp, &C::SetbUp);
    using S = TGPSpecificDeal;
    // The indexes and the two ask flags are published with a getter alone, as they reflect the
    // widget's own state. IsFirstRequest also has a setter. WidgetHisRequests reads the same five
    // values to build its requests.
    TClassBuilder<S>(reg.Register("TGPSpecificDeal", "THQBaseWidget"))
        .Integer("StartIndex", &S::StartIndex)
        .Integer("EndIndex", &S::EndIndex)
        .Boolean("IsFirstRequest", &S::IsFirstRequest, &S::SetIsFirstRequest)
        .Boolean("IsAskDeal", &S::IsAskDeal)
        .Boolean("IsAskRestore", &S::IsAskRestore);
    using O = TGPOrderInfo;
    // Has the same request window as TGPSpecificDeal but no ask flags, because its history is one
    // kind of request rather than two.
    TClassBuilder<O>(reg.Register("TGPOrderInfo", "THQBaseWidget"))
        .Integer("StartIndex", &O::StartIndex)
        .Integer("EndIndex", &O::EndIndex)
        .Boolean("IsFirstRequest", &O::IsFirstRequest, &O::SetIsFirstRequest);
    reg.Register("TGPHKBrokers", "THQBaseWidget");
    using M = TMinuteDealReaport;
    TClassBuilder<M>(reg.Register("TMinuteDealReaport", "THQBaseWidget"))
        .Boolean("ShowBySelDirection", &M::ShowBySelDirection, &M::SetShowBySelDirection)
        .Boolean("BVisible", &M::BVisible, &M::SetBVisible);
    // Published directly under THQBaseWidget, so the ShowBySelDirection and BVisible entries of
    // TMinuteDealReaport do not carry over to it.
    reg.Register("T24MinuteDealReaport", "THQBaseWidget");
    using T = TGPTradeSignReport;
    TClassBuilder<T>(reg.Register("TGPTradeSignReport", "THQBaseWidget"))
        .Boolean("ShowHeader", &T::ShowHeader, &T::SetShowHeader);
}

}  // namespace quotes::widgets

namespace quotes::widgets::shortsmart {

// Kept in the nested namespace with its widgets, but writes to the same kind of registry, so class
// names have to be distinct across both functions.
void RegisterShortSmartProperties(core::rtti::TPublishedRegistry& reg) {
    using S = TGPStatisticShortSmart;
    core::rtti::TClassBuilder<S>(reg.Register("TGPStatisticShortSmart", "THQBaseWidget"))
        .String("AlertEventIDs", &S::AlertEventIDs, &S::SetAlertEventIDs);
    using T = TGPShortSmart;
    // The setter is called SetAlertIDs here, unlike the one above, while the attribute keeps the
    // same name for both classes.
    core::rtti::TClassBuilder<T>(reg.Register("TGPShortSmart", "THQBaseWidget"))
        .String("AlertEventIDs", &T::AlertEventIDs, &T::SetAlertIDs);
    // The alert window's list and statistics container take the layout
    // attributes of their bases (ID, Align, Visible ...).
    reg.Register("TGPShortSmartTotal", "THQBaseWidget");
    // The base is a container class, not THQBaseWidget, so its layout attributes come from a
    // different entry than those of the other widgets here.
    reg.Register("TGPStatisticShortSmartContainer", "TContainerObject");
}

}  // namespace quotes::widgets::shortsmart

// Has to run before a layout that uses these tags is built. Attributes are registered first and
// tags last, so a tag becomes known when its class's attributes are already in place.
void registerStartupQuoteWidgets() {
    quotes::widgets::RegisterQuoteWidgetProperties(core::rtti::PublishedClasses());
    quotes::widgets::shortsmart::RegisterShortSmartProperties(core::rtti::PublishedClasses());
    quotes::widgets::RegisterQuoteWidgetClasses(::widgets::WidgetRegistry());
}
