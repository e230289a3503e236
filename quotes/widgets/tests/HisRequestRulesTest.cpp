// The history each trade and queue widget asks for when its page fires its
// requests: through the frame's request adapter, which applies the rules of
// the widgets' classes.

#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/HisHandshake.h"
#include "quotes/widgets/HisRequestRules.h"
#include "quotes/widgets/UGPBABQueueReport.h"
#include "quotes/widgets/UGPConsignQueue.h"
#include "quotes/widgets/UGPDealReport.h"
#include "quotes/widgets/UGPDealReportList.h"
#include "quotes/widgets/UGPF2DealReaport.h"
#include "quotes/widgets/UGPHKBrokers.h"
#include "quotes/widgets/UGPMinuteDealReaport.h"
#include "quotes/widgets/UGPPartDealList.h"
#include "quotes/widgets/UGPTradeSignReport.h"
#include "quotes/widgets/tests/DealWidgetTestKit.h"
#include "widgets/frame/tests/PageTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quotes::widgets {
namespace {

// The test adapter: what the quotes add-in's adapter sends, as text.
class RuleAdapter : public ::widgets::test::NetAdapterDouble {
public:
    void ProcessObjRequest(::widgets::THQBaseWidget* w) override {
        if (Disable())
            return;
        for (const TWidgetHisRequest& r : WidgetHisRequests(*w)) {
            std::string s = std::to_string(static_cast<int>(r.kind)) + "/" + std::to_string(r.msg);
            for (double p : r.params)
                s += "," + std::to_string(static_cast<int>(p));
            if (r.saveRequestId) {
                s += " save";
                // The request service answers with an id the widget keeps.
                if (auto* h = dynamic_cast<IHisRequestHandshake*>(w))
                    h->SaveRequestID(++lastId, "600000.SH", {static_cast<std::int32_t>(r.kind)});
            }
            sent.push_back(s);
        }
    }
    std::vector<std::string> sent;
    std::int32_t lastId = 40;
};

struct Frame : ::widgets::test::PageFrame {
    ::widgets::IHQNetAdapter* GetNetAdapter() const override { return const_cast<RuleAdapter*>(&adapter); }
    RuleAdapter adapter;
};

TEST(HisRequestRules, EachClassAsksForItsHistoryThroughTheAdapter) {
    struct Case {
        const char* name;
        std::function<::widgets::THQBaseWidget*()> make;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"tick list", [] { return new TGPDealReport(); }, {"1/2024"}},
        {"bid/ask queue", [] { return new TGPBABQueueReport(); }, {"1/2024"}},
        {"order queue", [] { return new TGPConsignQueue(); }, {"1/2024"}},
        {"compact list", [] { return new TGPDealReportList(); }, {"2/2024"}},
        {"distribution", [] { return new TUGPF2DealReaport(); }, {"2/2024 save"}},
        {"summary trades", [] { return new TGPPartDeal(); }, {"7/2024,0,0"}},
        {"partial list", [] { return new TGPPartDealList(); }, {}},
        {"brokers", [] { return new TGPHKBrokers(); }, {}},
        {"signals", [] { return new TGPTradeSignReport(); }, {"28/2025"}},
        {"counted ticks", [] { return new TMinuteDealReaport(); }, {"2/2024 save"}},
        {"counted day", [] { return new T24MinuteDealReaport(); }, {"1/2024"}},
    };
    for (const Case& c : cases) {
        Frame frame;
        ::widgets::THQBaseWidget* w = c.make();
        w->SetID(1);
        frame.AddGraphics(w);
        w->SetRequestHis(true);
        w->FireRequest();
        EXPECT_EQ(frame.adapter.sent, c.sent) << c.name;
        // Without RequestHis nothing is asked; a disabled adapter sends nothing.
        frame.adapter.sent.clear();
        w->SetRequestHis(false);
        w->FireRequest();
        EXPECT_TRUE(frame.adapter.sent.empty()) << c.name;
        w->SetRequestHis(true);
        frame.adapter.SetDisable(true);
        w->FireRequest();
        EXPECT_TRUE(frame.adapter.sent.empty()) << c.name;
    }
}

// The tick-history lists count as loaded once an answer to a request they
// kept arrived, while they have a data object and ticks; a code change
// starts over.
TEST(HisRequestRules, TickListsAreLoadedOnceTheirKeptRequestIsAnswered) {
    for (auto* w : std::vector<::widgets::THQBaseWidget*>{new TUGPF2DealReaport(), new TMinuteDealReaport()}) {
        Frame frame;
        ::widgets::test::DataObjectDouble data;
        dealkit::VectorSeries ticks;
        ticks.data[kTickTime] = {93000};
        w->SetID(1);
        frame.AddGraphics(w);
        w->SetDataObject(&data);
        if (auto* f2 = dynamic_cast<TUGPF2DealReaport*>(w))
            f2->SetSeries(&ticks);
        else
            static_cast<TMinuteDealReaport*>(w)->SetSeries(&ticks);
        auto* handshake = dynamic_cast<IHisRequestHandshake*>(w);
        ASSERT_NE(handshake, nullptr);
        w->SetRequestHis(true);
        w->FireRequest();
        EXPECT_FALSE(w->HadLoadedData()) << w->ClassName();
        handshake->NotifyHisDataReceive(99);  // not one it asked
        EXPECT_FALSE(w->HadLoadedData()) << w->ClassName();
        handshake->NotifyHisDataReceive(41);
        EXPECT_TRUE(w->HadLoadedData()) << w->ClassName();
        ticks.data.clear();
        EXPECT_FALSE(w->HadLoadedData()) << w->ClassName();
        ticks.data[kTickTime] = {93000};
        w->OnChangeCode();
        EXPECT_FALSE(w->HadLoadedData()) << w->ClassName();
    }
}

}  // namespace
}  // namespace quotes::widgets
