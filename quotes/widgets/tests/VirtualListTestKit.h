#pragma once

// What the tests of the virtual lists (orders, per-order trades) share: a
// frame whose request adapter logs what the list asked, and the list on that
// frame fed from a test source, with its request timer stepped by hand.

#include "quotes/widgets/HisRequestRules.h"
#include "quotes/widgets/WindowSeriesSource.h"
#include "quotes/widgets/tests/DealWidgetTestKit.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/report/UGPReport.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace quotes::widgets::dealkit {

// The day's records of a test source, of which the object holds those marked
// `loaded`; `At(k)` is record k of the prepared range, null when not held.
template <class Record>
struct DayRecords : IWindowSeriesSource {
    std::vector<Record> day;
    std::int32_t first = 0, last = -1;
    std::int32_t Length(std::int32_t) override { return static_cast<std::int32_t>(day.size()); }
    std::int32_t TransactionLength(std::int32_t, std::int32_t f, std::int32_t l) override {
        std::int32_t n = 0;
        for (std::int32_t i = std::max(f, 0); i <= l && i < Length(0); ++i)
            n += day[i].loaded ? 1 : 0;
        return n;
    }
    void PrepareRange(std::int32_t, std::int32_t f, std::int32_t l) override {
        first = f;
        last = l;
    }
    const Record* At(std::int32_t k) {
        const std::int32_t i = first + k;
        return k >= 0 && i <= last && i < Length(0) && day[i].loaded ? &day[i] : nullptr;
    }
};

// Each request sent: its kind, first and last row.
class RequestLog : public ::widgets::test::NetAdapterDouble {
public:
    void ProcessObjRequest(::widgets::THQBaseWidget* w) override {
        for (const TWidgetHisRequest& r : WidgetHisRequests(*w))
            sent.push_back(
                {static_cast<int>(r.kind), static_cast<int>(r.params.at(0)), static_cast<int>(r.params.at(1))});
    }
    std::vector<std::vector<int>> sent;
};

struct RequestLogFrame : SchemeFrame {
    using SchemeFrame::SchemeFrame;
    ::widgets::IHQNetAdapter* GetNetAdapter() const override { return const_cast<RequestLog*>(&net); }
    RequestLog net;
};

// `List` as the client widget of a `width` x 200 frame, reading `Source`;
// `fill` sets the source up before the list first loads.
template <class List, class Source>
struct VirtualListFixture {
    explicit VirtualListFixture(int width, const std::function<void(Source&)>& fill = nullptr)
        : host(width, 200, true) {
        if (fill)
            fill(source);
        list->SetRequestHis(true);
        AddToFrame(frame, host, list);
        list->SetSource(&source);
        list->OnInitialize();
        list->OnSizeChange();
    }
    ::widgets::TGPReportControl& grid() { return *list->Report(); }
    // Steps the request timer `n` ticks.
    void Tick(int n) {
        for (int i = 0; i < n && list->RequestTimerID(); ++i)
            frame.WMTimer(list->RequestTimerID());
    }

    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host;
    RequestLogFrame frame{&scheme};
    Source source;
    List* list = new List();
};

}  // namespace quotes::widgets::dealkit
