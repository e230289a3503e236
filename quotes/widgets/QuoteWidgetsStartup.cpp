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

void RegisterQuoteWidgetClasses(::widgets::TWidgetRegistry& reg) {
    reg.RegisterWidgetClassWithHisModes("DEALREPORT", "TGPDealReport", [] { return new TGPDealReport(); }, {3});
    reg.RegisterWidgetClassWithHisModes("F2DEALREPORT", "TUGPF2DealReaport", [] { return new TUGPF2DealReaport(); },
                                        {3});
    reg.RegisterWidgetClassWithHisModes("DEALREPORTLIST", "TGPDealReportList", [] { return new TGPDealReportList(); },
                                        {3});
    reg.RegisterWidgetClassWithHisModes("PARTDEALLIST", "TGPPartDealList", [] { return new TGPPartDealList(); }, {10});
    reg.RegisterWidgetClassWithHisModes("PARTDEAL", "TGPPartDeal", [] { return new TGPPartDeal(); }, {10});
    reg.RegisterWidgetClass("BABQUEUEREPORT", [] { return new TGPBABQueueReport(); });
    reg.RegisterWidgetClass("CONSIGNQUEUE", [] { return new TGPConsignQueue(); });
    reg.RegisterWidgetClassWithHisModes("SPECIFICDEAL", "TGPSpecificDeal", [] { return new TGPSpecificDeal(); },
                                        {10, 12});
    reg.RegisterWidgetClass("HKBROKERS", [] { return new TGPHKBrokers(); });
    reg.RegisterWidgetClassWithHisModes("MINUTEDEALREPORT", "TMinuteDealReaport",
                                        [] { return new TMinuteDealReaport(); }, {3});
    reg.RegisterWidgetClassWithHisModes("MINUTE24DEALREPORT", "T24MinuteDealReaport",
                                        [] { return new T24MinuteDealReaport(); }, {3, 1});
    reg.RegisterWidgetClassWithHisModes("ORDERINFO", "TGPOrderInfo", [] { return new TGPOrderInfo(); }, {13});
    reg.RegisterWidgetClassWithHisModes("TRADESIGNREPORT", "TGPTradeSignReport",
                                        [] { return new TGPTradeSignReport(); }, {33});
    reg.RegisterWidgetClassWithHisModes("SHORTSMARTTOTAL", "TGPShortSmartTotal",
                                        [] { return new shortsmart::TGPShortSmartTotal(); }, {30});
    reg.RegisterWidgetClass("STATISTICSHORTSMART", [] { return new shortsmart::TGPStatisticShortSmart(); });
    reg.RegisterWidgetClass("STATISTICSHORTSMARTCONTAINER",
                            [] { return new shortsmart::TGPStatisticShortSmartContainer(); });
    reg.RegisterWidgetClassWithHisModes("SHORTSMART", "TGPShortSmart", [] { return new shortsmart::TGPShortSmart(); },
                                        {30});
}

}  // namespace quotes::widgets

namespace quotes::widgets::shortsmart {

void RegisterShortSmartProperties(core::rtti::TPublishedRegistry& reg) {
    using S = TGPStatisticShortSmart;
    core::rtti::TClassBuilder<S>(reg.Register("TGPStatisticShortSmart", "THQBaseWidget"))
        .String("AlertEventIDs", &S::AlertEventIDs, &S::SetAlertEventIDs);
    using T = TGPShortSmart;
    core::rtti::TClassBuilder<T>(reg.Register("TGPShortSmart", "THQBaseWidget"))
        .String("AlertEventIDs", &T::AlertEventIDs, &T::SetAlertIDs);
    // The alert window's list and statistics container take the layout
    // attributes of their bases (ID, Align, Visible ...).
    reg.Register("TGPShortSmartTotal", "THQBaseWidget");
    reg.Register("TGPStatisticShortSmartContainer", "TContainerObject");
}

}  // namespace quotes::widgets::shortsmart

void registerStartupQuoteWidgets() {
    quotes::widgets::shortsmart::RegisterShortSmartProperties(core::rtti::PublishedClasses());
    quotes::widgets::RegisterQuoteWidgetClasses(::widgets::WidgetRegistry());
}
