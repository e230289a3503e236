/*
 * Chooses history requests by testing the widget's dynamic type in a fixed chain: the first branch
 * that matches builds the answer, and a widget that matches none gets an empty list. Most branches
 * return a constant request. The order list and the specific trade list also carry request state,
 * which is read and changed here, so asking twice can give two different answers.
 */
#include "quotes/widgets/HisRequestRules.h"

#include "quotes/widgets/UGPBABQueueReport.h"
#include "quotes/widgets/UGPConsignQueue.h"
#include "quotes/widgets/UGPDealReport.h"
#include "quotes/widgets/UGPDealReportList.h"
#include "quotes/widgets/UGPF2DealReaport.h"
#include "quotes/widgets/UGPMinuteDealReaport.h"
#include "quotes/widgets/UGPOrderInfo.h"
#include "quotes/widgets/UGPPartDealList.h"
#include "quotes/widgets/UGPSpecificDeal.h"
#include "quotes/widgets/UGPTradeSignReport.h"

namespace quotes::widgets {

namespace {

template <class T>
bool Is(::widgets::THQBaseWidget& w) {
    return dynamic_cast<T*>(&w) != nullptr;
}

}  // namespace

std::vector<TWidgetHisRequest> WidgetHisRequests(::widgets::THQBaseWidget& w) {
    w.Thread().check();
    if (!w.RequestHis())
        return {};
    if (Is<TGPDealReport>(w) || Is<TGPBABQueueReport>(w) || Is<TGPConsignQueue>(w) || Is<T24MinuteDealReaport>(w))
        return {{THisKind::MinuteHistory, {}, kMsgQuoteData, false}};
    if (Is<TGPDealReportList>(w))
        return {{THisKind::TickHistory, {}, kMsgQuoteData, false}};
    // These two types set saveRequestId, so the id of their request can be handed back to the
    // widget.
    if (Is<TUGPF2DealReaport>(w) || Is<TMinuteDealReaport>(w))
        return {{THisKind::TickHistory, {}, kMsgQuoteData, true}};
    // A partial trade list that is not the summary list shows what it holds.
    if (Is<TGPPartDeal>(w))
        return {{THisKind::OrderTrades, {0, 0}, kMsgQuoteData, false}};
    if (auto* orders = dynamic_cast<TGPOrderInfo*>(&w)) {
        // The first request after a code change or a show asks for the
        // recent orders; later ones for the rows around the view.
        std::vector<double> rows{0, 0};
        // Clearing the flag uses up the {0, 0} request: the next call gives the view's range, for
        // example {20, 60} for StartIndex 20 and EndIndex 60, until the flag is set again.
        if (orders->IsFirstRequest())
            orders->SetIsFirstRequest(false);
        else
            rows = {static_cast<double>(orders->StartIndex()), static_cast<double>(orders->EndIndex())};
        return {{THisKind::Orders, rows, kMsgQuoteData, false}};
    }
    if (auto* deals = dynamic_cast<TGPSpecificDeal*>(&w)) {
        // Read before the flag is cleared below, because it decides the rows and overrides both
        // ask flags. A first call gives two requests with {0, 0}; a later one with IsAskRestore
        // alone gives a single RestoreRecords request, and with neither flag set the list is
        // empty.
        const bool first = deals->IsFirstRequest();
        const std::vector<double> rows = first ? std::vector<double>{0, 0}
                                               : std::vector<double>{static_cast<double>(deals->StartIndex()),
                                                                     static_cast<double>(deals->EndIndex())};
        std::vector<TWidgetHisRequest> out;
        if (deals->IsAskDeal() || first)
            out.push_back({THisKind::OrderTrades, rows, kMsgQuoteData, false});
        if (deals->IsAskRestore() || first)
            out.push_back({THisKind::RestoreRecords, rows, kMsgQuoteData, false});
        deals->SetIsFirstRequest(false);
        return out;
    }
    if (Is<TGPTradeSignReport>(w))
        return {{THisKind::TradeSignals, {}, kMsgKLineData, false}};
    return {};
}

}  // namespace quotes::widgets
