/*
 * Tests the base security object, the pool that lists such objects by code, the pending history
 * requests, the recommended stocks and the data recorder. Each test builds its own objects, and
 * most times come from At, which places a clock time on one fixed day. Several tests follow
 * ownership to the end: who keeps a refused request, and whether observers are detached and pool
 * entries removed when an object goes.
 */
#include <gtest/gtest.h>

#include "hqcalc/QuoteValues.h"
#include "quotedata/UfrmTavroDataRec.h"
#include "quotedata/tests/FakeTavro.h"
#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQSecurity.h"
#include "quotedata/uZrHisDataRequestImpl.h"
#include "quotedata/uZrRecommendStock.h"

namespace quotedata::test {
namespace {

constexpr double kDay = 46000;
// The added 1e-9 of a day is about 0.09 milliseconds. It keeps a time from slipping into the
// minute before: 09:31 is 571/1440 of a day, which a double cannot hold exactly and may round
// down.
double At(int h, int m) { return kDay + (h * 60 + m) / 1440.0 + 1e-9; }

TEST(BaseSecurity, MinuteIndexSlotsAndSameBar) {
    TZrHQBaseSecurity s;
    s.SetMarketTimeSep({930, 1130, 1300, 1500});
    struct Case {
        int h, m, index;
    };
    // The morning session takes indexes 0 to 120 and the afternoon starts at 121, so 13:01 is 122.
    // In the break 11:35 still belongs to the morning's last index, while 12:00 already counts as
    // the afternoon's first. Times outside the day are held at the ends: 08:00 gives 0 and 15:30
    // gives 241.
    for (auto c : {Case{9, 30, 0}, Case{9, 31, 1}, Case{11, 35, 120}, Case{12, 0, 121}, Case{13, 1, 122},
                   Case{15, 30, 241}, Case{8, 0, 0}})
        EXPECT_EQ(s.MinuteIndex(At(c.h, c.m)), c.index) << c.h << ":" << c.m;
    // A bar is named by its last minute, so indexes 1 to 5 share slot 5, and the opening minute 0
    // joins them. Index 6, at 09:36, starts the bar that ends at 10.
    for (int m = 0; m <= 5; ++m)
        EXPECT_EQ(s.TimeSlot(At(9, 30 + m), 5, stByFixedStep, 0), 5) << m;
    EXPECT_EQ(s.TimeSlot(At(9, 36), 5, stByFixedStep, 0), 10);
    // Five-minute steps are counted from each session's own start: 13:05 is index 126, which is
    // 121 plus 5, and not a multiple of 5.
    EXPECT_EQ(s.TimeSlot(At(13, 5), 5, stByFixedStep, 0), 126);
    EXPECT_TRUE(s.IsInSameTime(At(9, 31), At(9, 35), 5, stByFixedStep, 0));
    EXPECT_FALSE(s.IsInSameTime(At(9, 35), At(9, 36), 5, stByFixedStep, 0));
    // A night session: 01:00 falls after midnight, 20:00 on minute 0.
    s.SetMarketTimeSep({2100, 230, 900, 1500});
    // From 21:00 to 01:00 is 240 minutes, although the clock value has become smaller.
    EXPECT_EQ(s.MinuteIndex(At(1, 0)), 240);
    EXPECT_EQ(s.MinuteIndex(At(20, 0)), 0);
    // Without sessions every two times share a bar.
    s.SetMarketTimeSep({});
    EXPECT_EQ(s.MinuteIndex(At(10, 0)), -1);
    EXPECT_TRUE(s.IsInSameTime(At(9, 31), At(14, 0), 5, stByFixedStep, 0));
    // A GUID written with its dashes has 36 characters, and the two braces make 38.
    EXPECT_EQ(s.GetGUID().size(), 38u);
}

TEST(BaseSecurity, PoolKeepsObjectsByCodeAndClonesIntoANewcomer) {
    struct Box final : IQuoteMessageBox {
        TMsgResult ShowMessageBox(const std::string& t, const std::string&, TMsgIcon, TMsgButtons) override {
            shown.push_back(t);
            return TMsgResult::Ok;
        }
        std::vector<std::string> shown;
    } box;
    THQDataPool pool(&box);
    TZrHQBaseSecurity a;
    a.SetSecurityID("000001.SZ");
    EXPECT_FALSE(pool.AddData("000001.SH", &a));
    EXPECT_EQ(box.shown, std::vector<std::string>{"数据对象的代码与设置进数据池的代码不一致"});
    EXPECT_EQ(pool.GetData("000001.SH"), nullptr);
    EXPECT_TRUE(pool.AddData("000001.sz", &a));
    EXPECT_TRUE(pool.AddData("000001.SZ", &a));
    EXPECT_EQ(pool.GetDataList("000001.SZ")->size(), 1u);

    hqcalc::TZrRealTimeQuote q{};
    q.PrevClose = 12.5;
    a.GetHQRealTimeData().SetRealTimeQuote(q);
    TZrHQBaseSecurity b;
    b.SetDataPool(&pool);
    int changes = 0;
    // The pool learns of a new code only through this callback, which passes the change on to it
    // and counts it.
    b.SetOnChangeCode([&](TZrHQBaseSecurity* s, const std::string& o, const std::string& n) {
        ++changes;
        pool.OnChangeCode(s, o, n);
    });
    b.SetSecurityID("000001.sz");
    // The pool already lists another object under this code, so the newcomer copies that object's
    // data, and the previous close of 12.5 arrives without a request.
    EXPECT_TRUE(b.HadClonedData());
    EXPECT_EQ(b.GetHQRealTimeData().GetRealTimeQuote().PrevClose, 12.5);
    b.SetSecurityID("000001.SZ");  // the same code in another case: nothing
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pool.GetDataList("000001.SZ")->size(), 2u);
    // Neither object has a destroy callback here, so both are removed by hand. After the last one
    // the code finds nothing.
    pool.RemoveDataObject("000001.SZ", &a);
    pool.RemoveDataObject("000001.SZ", &b);
    EXPECT_EQ(pool.GetData("000001.SZ"), nullptr);
}

// A security object that goes takes its observer off the interface object
// and leaves the pool, so nothing calls into it afterwards.
TEST(BaseSecurity, DestructionDetachesItsObserverAndLeavesThePool) {
    ZrPtr<FakeTavro> tavro = zrMake<FakeTavro>();
    ZrPtr<TZrHQRequestDataImpl> service =
        zrMake<TZrHQRequestDataImpl>(tavro.get(), nullptr, [](std::function<void()> f) { f(); });
    THQDataPool pool;
    auto s = std::make_unique<TZrHQBaseSecurity>();
    s->SetHQRequestData(service.get());
    // The code must still be readable while the object is being destroyed, since the pool needs it
    // to find the right list.
    s->SetOnDestroy([&](TZrHQBaseSecurity* x) { pool.RemoveDataObject(x->GetSecurityID(), x); });
    s->SetSecurityID("600000.SH");
    ASSERT_TRUE(pool.AddData("600000.SH", s.get()));
    tavro->AttachObserver(s->GetObServer());
    s.reset();
    EXPECT_TRUE(tavro->attached.empty());
    EXPECT_EQ(pool.GetData("600000.SH"), nullptr);

    // Without a code nothing was subscribed, and nothing is detached.
    auto blank = std::make_unique<TZrHQBaseSecurity>();
    blank->SetHQRequestData(service.get());
    tavro->AttachObserver(blank->GetObServer());
    blank.reset();
    EXPECT_EQ(tavro->attached.size(), 1u);
    tavro->attached.clear();
}

TEST(HisDataRequests, PendingRequestsById) {
    TZrHisDataReqMgr table;
    auto make = [](int id, const char* code, int p1, int p2) {
        auto r = std::make_unique<TZrHisDataRequestInfo>();
        r->SetRequestID(id);
        r->SetSecurityID(code);
        r->SetParam(p1, 1);
        r->SetParam(p2, 2);
        // Parameters are numbered 1 and 2; 0 and 3 lie outside. This write to 3 is ignored without
        // an error, and reading 0 or 3 gives 0.
        r->SetParam(99, 3);
        return r;
    };
    auto first = make(7, "600000.SH", 1, 2), second = make(7, "600001.SH", 3, 4);
    EXPECT_TRUE(table.AddRequestID(first));
    // Id 7 is already taken, so the request is refused. Ownership passes to the table only on
    // success, which is why the second pointer can still be used at the end.
    EXPECT_FALSE(table.AddRequestID(second));
    ASSERT_NE(second, nullptr);  // the caller keeps it
    EXPECT_TRUE(table.FindRequestID("600000.sh", {1, 2}));
    // The parameters must match in number as well as in value, so a list of three does not find a
    // request that holds two.
    EXPECT_FALSE(table.FindRequestID("600000.SH", {1, 2, 3}));
    EXPECT_FALSE(table.FindRequestID("600001.SH", {3, 4}));
    EXPECT_FALSE(table.DelRequestID(8));
    EXPECT_TRUE(table.DelRequestID(7));
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(second->GetParam(0), 0);
    EXPECT_EQ(second->GetParam(3), 0);
}

TEST(RecommendStocks, FirstAddressesStayAndLookupIgnoresCase) {
    ZrPtr<TRecommendStockMgr> m = zrMake<TRecommendStockMgr>();
    m->AddRecommendStock("600000.SH", "a", "b");
    m->AddRecommendStock("600000.SH", "c", "d");
    EXPECT_EQ(m->GetStockTotalCount(), 1);
    EXPECT_EQ(m->GetRecommendStockByIndex(0)->GetRecommendURL(), "a");
    EXPECT_EQ(m->GetRecommendStockByIndex(1), nullptr);
    ASSERT_NE(m->GetRecommendStockByCode("600000.sh"), nullptr);
    // Adding compares codes exactly while lookup ignores case, so the lower-case code becomes a
    // second entry even though the first one would have been found by it.
    m->AddRecommendStock("600000.sh", "e", "f");
    EXPECT_EQ(m->GetStockTotalCount(), 2);
    // Both icons are drawn: opaque pixels on a transparent ground.
    for (const TIcon16* icon : {&m->GetRecommendImage(), &m->GetCustomImage()}) {
        // The top byte of a pixel is its opacity, and 0xFF is fully opaque. An icon has 16 times
        // 16, or 256, pixels, so fewer than 256 opaque ones means that some of the ground shows
        // through.
        const auto opaque = std::count_if(icon->begin(), icon->end(), [](std::uint32_t p) { return p >> 24 == 0xFF; });
        EXPECT_GT(opaque, 20);
        EXPECT_LT(opaque, 256);
    }
    m->RemoveAll();
    EXPECT_EQ(m->GetStockTotalCount(), 0);
}

TEST(TavroDataRecorder, RowsAttachWhileRecording) {
    EXPECT_EQ(TTavroDataRecModel::RecordedFields().size(), 84u);
    EXPECT_EQ(TTavroDataRecModel::DurationText(At(10, 0), At(11, 2) + 3 / 86400.0), "1时2分3秒");
    ZrPtr<FakeTavro> tavro = zrMake<FakeTavro>();
    {
        TTavroDataRecModel rec(tavro.get());
        EXPECT_EQ(rec.AddRecCode("", At(10, 0)), -1);
        // The return value is the index of the row, so 0 is a success and -1 the failure. Adding a
        // code that is already there returns its existing row.
        EXPECT_EQ(rec.AddRecCode("600000.SH", At(10, 0)), 0);
        EXPECT_EQ(rec.AddRecCode("600000.SH", At(10, 5)), 0);  // the existing row
        EXPECT_EQ(rec.Rows().size(), 1u);
        ASSERT_EQ(tavro->attached.size(), 1u);
        EXPECT_EQ(tavro->GetWatchList()[0].FItemArray.size(), 84u);
        rec.Tick(At(11, 2) + 3 / 86400.0);
        // Toggling a running row stops it and detaches its observer. The duration stays at what
        // the last tick worked out, 1 hour 2 minutes 3 seconds, and is not extended to 11:03.
        rec.Toggle(0, At(11, 3));
        EXPECT_EQ(rec.Rows()[0].Duration, "1时2分3秒");
        EXPECT_TRUE(tavro->attached.empty());
        rec.Toggle(0, At(11, 4));
        EXPECT_EQ(tavro->attached.size(), 1u);
        rec.AddRecCode("600001.SH", At(11, 4));
        // Both rows are attached at this point, so the one observer left belongs to the row that
        // stays.
        rec.Delete(0);  // detached before the row goes
        EXPECT_EQ(rec.Rows().size(), 1u);
        EXPECT_EQ(tavro->attached.size(), 1u);
    }
    EXPECT_TRUE(tavro->attached.empty());  // closing stops every row
    // Without an interface object there is nothing to attach to, so even a valid code is refused.
    TTavroDataRecModel none(nullptr);
    EXPECT_EQ(none.AddRecCode("600000.SH", At(10, 0)), -1);
}

}  // namespace
}  // namespace quotedata::test
