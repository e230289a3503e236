#pragma once

// Which history the page's request adapter asks for on behalf of each trade
// and queue widget: the request kind, its parameters and the reply message.
// The adapter calls this when a widget whose RequestHis is set fires its
// requests, sends each request, and hands a returned request id to the
// widget when asked to. Main thread only; the request adapter that calls it
// checks it (platform::ThreadAffinity).

#include <cstdint>
#include <vector>

namespace widgets {
class THQBaseWidget;
}

namespace quotes::widgets {

// Request kinds of the request service.
enum class THisKind : std::uint32_t {
    MinuteHistory = 1,
    TickHistory = 2,
    Orders = 6,
    OrderTrades = 7,
    RestoreRecords = 9,
    TradeSignals = 28,
};

// Reply messages to the frame.
inline constexpr std::uint32_t kMsgQuoteData = 2024;
inline constexpr std::uint32_t kMsgKLineData = 2025;

struct TWidgetHisRequest {
    THisKind kind;
    std::vector<double> params;
    std::uint32_t msg = kMsgQuoteData;
    // The widget keeps the returned id with the security and [kind].
    bool saveRequestId = false;
};

// The requests for a widget with RequestHis set (none for others and for
// widgets that show only what their data object holds).
std::vector<TWidgetHisRequest> WidgetHisRequests(::widgets::THQBaseWidget& w);

}  // namespace quotes::widgets
