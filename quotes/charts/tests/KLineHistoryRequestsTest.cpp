// The price pane's history requests on their own: which notices ask again,
// and how far each back-fill reaches.

#include "quotes/charts/KLineHistoryRequests.h"
#include "quotes/charts/tests/KLineTestKit.h"

#include <gtest/gtest.h>

namespace quotes::charts {
namespace {

using TBackfill = TKLineHistoryRequests::TBackfill;

// 120 weekdays from 1990-01-01, the last on 1990-06-15; "now" 1990-06-20.
struct Fixture {
    kit::VectorSource src;
    TKLineHistoryRequests h;
    static constexpr int kNow = 19900620;
    Fixture() {
        src.MakeDays(120);
        h.Reset(&src, 1120, kNow);
        h.SetFirstRequest(false);
    }
};

TEST(KLineHistoryRequests, OnlyTheNoticeOfABusyRequestAsksAgainAndOnlyOnce) {
    Fixture f;
    const std::string code = f.src.code;
    // Kept by id with its first two parameters; id 0 is no request.
    f.h.SaveRequestID(7, code, {kRequestDayBars, 1120, 99});
    f.h.SaveRequestID(0, "000001.SZ", {kRequestDayBars, 1120});
    EXPECT_FALSE(f.h.IsNeedRequest(code, {kRequestDayBars, 1120}));
    EXPECT_TRUE(f.h.IsNeedRequest("000001.SZ", {kRequestDayBars, 1120}));

    // A notice asks only when bars were wanted while its request was out,
    // and never for a request it does not hold; then only once.
    EXPECT_FALSE(f.h.Received(7));
    f.h.SaveRequestID(7, code, {kRequestDayBars, 1120});
    EXPECT_EQ(f.h.Backfill(f.src, 1120, Fixture::kNow), TBackfill::None);
    for (std::int32_t id : {0, -7, 99})
        EXPECT_FALSE(f.h.Received(id)) << id;
    EXPECT_TRUE(f.h.Received(7));
    EXPECT_FALSE(f.h.Received(7));
    EXPECT_TRUE(f.h.IsNeedRequest(code, {kRequestDayBars, 1120}));

    // While a back-fill is out its own data asks, not the notice, and the
    // wish is spent: a later notice does not ask either.
    ASSERT_EQ(f.h.Backfill(f.src, 1120, Fixture::kNow), TBackfill::Send);
    f.h.SaveRequestID(8, code, {kRequestDayBars, 1120});
    EXPECT_EQ(f.h.Backfill(f.src, 1120, Fixture::kNow), TBackfill::None);
    EXPECT_FALSE(f.h.Received(8));
    f.h.EndBackfill();
    f.h.SaveRequestID(9, code, {kRequestDayBars, 1120});
    EXPECT_FALSE(f.h.Received(9));
}

TEST(KLineHistoryRequests, EachBackfillReachesOneSpanFurtherAndNeverBefore1800) {
    Fixture f;
    // The reset moved "now" back one span (180 days); each back-fill one more.
    EXPECT_EQ(f.h.StartDateText(&f.src, Fixture::kNow), "19891222");
    EXPECT_EQ(f.h.EndDateText(&f.src), "19900101");
    ASSERT_EQ(f.h.Backfill(f.src, 1120, Fixture::kNow), TBackfill::Send);
    EXPECT_EQ(f.h.StartDateText(&f.src, Fixture::kNow), "19890625");
    // Asked again before its bars came, the start stays.
    EXPECT_EQ(f.h.Backfill(f.src, 1120, Fixture::kNow), TBackfill::Waiting);
    EXPECT_EQ(f.h.StartDateText(&f.src, Fixture::kNow), "19890625");
    f.h.EndBackfill();
    ASSERT_EQ(f.h.Backfill(f.src, 1120, Fixture::kNow), TBackfill::Send);
    EXPECT_EQ(f.h.StartDateText(&f.src, Fixture::kNow), "19881227");
    EXPECT_FALSE(f.h.Complete(f.src));

    // At the floor nothing more goes out, forced or not.
    f.h.Reset(&f.src, 1120, 18000301);
    EXPECT_EQ(f.h.StartDateText(&f.src, 18000301), "18000101");
    EXPECT_TRUE(f.h.Complete(f.src));
    EXPECT_EQ(f.h.Backfill(f.src, 1120, 18000301), TBackfill::None);
    f.h.ForceBackfill(&f.src, 1120, 18000301);
    EXPECT_EQ(f.h.StartDateText(&f.src, 18000301), "18000101");
    // A store complete at both ends wants nothing older either.
    f.h.Reset(&f.src, 1120, Fixture::kNow);
    f.src.localNew = f.src.localOld = true;
    EXPECT_TRUE(f.h.Complete(f.src));
    EXPECT_EQ(f.h.Backfill(f.src, 1120, Fixture::kNow), TBackfill::None);
}

}  // namespace
}  // namespace quotes::charts
