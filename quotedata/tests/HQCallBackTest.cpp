/*
 * Checks how the callback object keeps pending requests, routes an incoming package to them, and
 * finds the members of sectors. A test registers requests with SetRequestObj, hands in a package
 * through SaveTavroData and reads what the fake widgets and data objects recorded. Quotes go into
 * the fixture's store and then out to widgets, while history records and order queues reach
 * widgets by request kind. The walk over the requests runs from the last registered to the first,
 * so the order of the SetRequestObj calls matters. The sector tests use a cache with fake services
 * in place of the store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "core/contracts/ZrExceptions.h"
#include "core/sector/tests/SectorFakes.h"
#include "quotedata/IReferenceData.h"
#include "quotedata/tests/RealTimeFixture.h"
#include "quotedata/uZrHQCallBack.h"
#include "quotedata/uZrRecommendStock.h"
#include "testkit/AffinityProbe.h"

namespace quotedata::test {
namespace {

// The data object of a request. Prepare and SetLocalData just count their calls, which lets a test
// tell which of the two a record led to.
class FakeSecurity final : public TZrRefCounted, public IZrHQRequestSecurity {
public:
    FakeSecurity(std::string code, std::string guid) : code(std::move(code)), guid(std::move(guid)) {}
    std::string GetSecurityID() override { return code; }
    std::string GetGUID() override { return guid; }
    IZrObserver* GetObServer() override { return nullptr; }
    void Prepare() override { ++prepared; }
    void SetLocalData(const hqcalc::TZrTavroData&) override { ++localData; }
    bool IsNeedRequestData(std::uint32_t) override { return false; }
    bool GetHisLocalDataNew() override { return false; }
    bool GetHisLocalDataOld() override { return false; }
    std::int32_t GetCycleType() override { return 1120; }
    bool GetMultiMinuteStatus(std::int32_t) override { return false; }

    std::string code, guid;
    int prepared = 0, localData = 0;
};

// Records notifications in call order. Tests own their widgets and register plain pointers, so a
// pending request doesn't keep its widget alive.
class FakeWidget final : public IHQRequestWidget {
public:
    struct Update {
        THQTypeList types;
        THQIdList ids;
    };
    void StartFireDataUpdate(const THQTypeList& t, const THQIdList& i) override {
        updates.push_back({t, i});
        // Runs after the update is recorded, so a hook that throws or changes the registrations
        // still leaves its update in the list.
        if (onUpdate)
            onUpdate();
    }
    void NotifyHisDataReceive(std::uint32_t id) override { received.push_back(id); }
    bool GetRequestMaster() override { return master; }
    void FireCleanData(const std::string& g) override { cleaned.push_back(g); }

    bool master = true;
    std::vector<Update> updates;
    std::vector<std::uint32_t> received;
    std::vector<std::string> cleaned;
    std::function<void()> onUpdate;
};

class HQCallBackTest : public RealTimeTest {
protected:
    void SetUp() override {
        RealTimeTest::SetUp();
        callback = zrMake<TZrHQCallBack>([] { return std::vector<std::string>{}; });
        callback->SetGlobalRealTimeData(store.get());
    }
    void TearDown() override {
        // The callback was given the store's plain pointer, so it is dropped before the base class
        // takes its own state down.
        callback = nullptr;
        RealTimeTest::TearDown();
    }
    static hqcalc::TZrTavroData QuotePackage(std::string code, hqcalc::TZrItemIDDynArray ids,
                                             hqcalc::TZrItemValueDynArray values) {
        hqcalc::TZrTavroData p;
        p.FQuoteData.push_back(Quote(std::move(code), std::move(ids), std::move(values)));
        return p;
    }

    ZrPtr<FakeSecurity> pf = zrMake<FakeSecurity>("600000.SH", "guid-pf");
    ZrPtr<TZrHQCallBack> callback;
};

// The result tells whether the request was already pending. The second call differs only in 2025
// and 7 and still counts as a duplicate, so these two are no part of a request's identity; kind 1
// for the same data object is a new request.
TEST_F(HQCallBackTest, DuplicateRegistrationKeepsOneRequest) {
    FakeWidget w;
    EXPECT_FALSE(callback->SetRequestObj(kRealTimeRequest, 2024, 0, pf.get(), &w));
    EXPECT_TRUE(callback->SetRequestObj(kRealTimeRequest, 2025, 7, pf.get(), &w));
    EXPECT_FALSE(callback->SetRequestObj(1, 2024, 0, pf.get(), &w));
    ZrPtr<FakeSecurity> empty = zrMake<FakeSecurity>("", "guid-empty");
    // False doesn't mean stored here: a data object with an empty code is turned away, and the
    // count stays at 2, one real-time request and one of kind 1. Removal by GUID then takes both
    // at once.
    EXPECT_FALSE(callback->SetRequestObj(1, 2024, 0, empty.get(), &w));
    EXPECT_EQ(callback->PendingCount(), 2u);
    EXPECT_TRUE(callback->RemoveRequestObj("guid-pf"));
    EXPECT_FALSE(callback->RemoveRequestObj("guid-pf"));
    EXPECT_EQ(callback->PendingCount(), 0u);
}

TEST_F(HQCallBackTest, QuoteRecordFillsTheStoreAndTellsMasterWidgets) {
    FakeWidget master, quiet;
    quiet.master = false;
    callback->SetRequestObj(kRealTimeRequest, 2024, 0, pf.get(), &master);
    callback->SetRequestObj(kRealTimeRequest, 2024, 0, pf.get(), &quiet);
    // A quote also makes the data object of a kind 3 request prepare. That happens once, although
    // three requests share this data object.
    callback->SetRequestObj(3, 2024, 0, pf.get(), &quiet);

    callback->SaveTavroData(QuotePackage("600000.sh", {kNewPrice}, {10.25}));
    // The store's item is created for the unknown code before its values are set.
    ZrPtr<IRealTimeItem> item = store->GetRealTimeItem("600000.SH");
    ASSERT_TRUE(item);
    EXPECT_DOUBLE_EQ(item->GetDoubleDataByID(kNewPrice), 10.25);
    ASSERT_EQ(master.updates.size(), 1u);
    EXPECT_TRUE(master.updates[0].types.empty());
    EXPECT_EQ(master.updates[0].ids, THQIdList{kNewPrice});
    EXPECT_TRUE(quiet.updates.empty());
    EXPECT_EQ(pf->prepared, 1);  // the kind-3 request's data object
}

TEST_F(HQCallBackTest, WidgetGoneWithoutWithdrawingIsSkipped) {
    FakeWidget stays;
    // On the heap, so that it can be destroyed while its request is still pending.
    auto gone = std::make_unique<FakeWidget>();
    callback->SetRequestObj(kRealTimeRequest, 2024, 0, pf.get(), gone.get());
    callback->SetRequestObj(kRealTimeRequest, 2024, 0, pf.get(), &stays);
    gone.reset();
    callback->SaveTavroData(QuotePackage("600000.SH", {kNewPrice}, {1.0}));
    callback->NotifyReqResponse(0, 5);
    EXPECT_EQ(stays.updates.size(), 1u);
    EXPECT_EQ(stays.received, std::vector<std::uint32_t>{5});
}

TEST_F(HQCallBackTest, HandlerThatWithdrawsOrRegistersDoesNotUpsetTheWalk) {
    // Same code under another GUID: the quote matches both requests, while RemoveRequestObj can
    // withdraw just this one.
    ZrPtr<FakeSecurity> other = zrMake<FakeSecurity>("600000.SH", "guid-other");
    FakeWidget first, second;
    callback->SetRequestObj(kRealTimeRequest, 2024, 0, other.get(), &first);
    callback->SetRequestObj(kRealTimeRequest, 2024, 0, pf.get(), &second);
    // The walk runs from the last request to the first: the second widget's
    // handler withdraws the first one's request and registers a new one.
    second.onUpdate = [&] {
        callback->RemoveRequestObj("guid-other");
        callback->SetRequestObj(kRealTimeRequest, 2024, 0, other.get(), &second);
    };
    callback->SaveTavroData(QuotePackage("600000.SH", {kNewPrice}, {1.0}));
    // One update, not two, because a request registered during the walk isn't visited in that
    // walk. The first widget hears nothing since its request went before its turn came. Two stay
    // pending: the one on pf and the new one on other.
    EXPECT_EQ(second.updates.size(), 1u);
    EXPECT_TRUE(first.updates.empty());
    EXPECT_EQ(callback->PendingCount(), 2u);
}

// A record holds code, value lines, period and history type. The two records of type 2 take
// different paths: the five-minute one makes the data object prepare again, the daily one is
// handed to it as local data, and each gives w3 one update.
TEST_F(HQCallBackTest, HistoryAnswersNotifyTheirKinds) {
    FakeWidget w1, w2, w3, w6a, w6b, w9999;
    callback->SetRequestObj(1, 0, 0, pf.get(), &w1);
    callback->SetRequestObj(2, 0, 0, pf.get(), &w2);
    callback->SetRequestObj(3, 0, 0, pf.get(), &w3);
    callback->SetRequestObj(6, 0, 0, pf.get(), &w6a);
    callback->SetRequestObj(6, 0, 0, pf.get(), &w6b);
    // Has to be registered last: for the record of type 13 the backward walk then meets this
    // request before the two of kind 6.
    callback->SetRequestObj(kRealTimeRequest, 0, 0, pf.get(), &w9999);

    hqcalc::TZrTavroData p;
    p.FHisData.push_back({"600000.SH", {{1, {1.0}}}, hqcalc::pt1m, 3});                 // deals: kinds 1, 2
    p.FHisData.push_back({"600000.SH", {{1, {1.0}}}, hqcalc::ptReal, 13});              // orders: first match only
    p.FHisData.push_back({"600000.SH", {{1, {1.0}}}, hqcalc::pt5m, 2});                 // minute bars: prepare again
    p.FHisData.push_back({"600000.SH", {{1, {1.0}}, {247, {1.0}}}, hqcalc::ptDay, 2});  // local data
    p.FHisData.push_back({"000001.SZ", {{1, {1.0}}}, hqcalc::pt1m, 3});                 // another code
    callback->SaveTavroData(p);

    EXPECT_EQ(w1.updates.size(), 1u);
    EXPECT_EQ(w2.updates.size(), 1u);
    EXPECT_EQ(w1.updates[0].types, THQTypeList{3});
    // Type 13 walks from the last request: the real-time one takes it.
    EXPECT_EQ(w9999.updates.size(), 1u);
    EXPECT_TRUE(w6a.updates.empty());
    EXPECT_TRUE(w6b.updates.empty());
    EXPECT_EQ(w3.updates.size(), 2u);
    EXPECT_EQ(pf->prepared, 1);
    EXPECT_EQ(pf->localData, 1);
}

// A quote together with a one-minute record of type 1 for the same code is handled as one combined
// answer. Kind 5 gets a single update, kind 1 stays silent although the code matches, and the
// store gets no item, whereas a quote alone would create one.
TEST_F(HQCallBackTest, CombinedMinutesGoToKindFiveAlone) {
    FakeWidget w5, w1;
    callback->SetRequestObj(5, 0, 0, pf.get(), &w5);
    callback->SetRequestObj(1, 0, 0, pf.get(), &w1);
    hqcalc::TZrTavroData p = QuotePackage("600000.SH", {kNewPrice, kTradeDate}, {1.0, 20261217.0});
    p.FHisData.push_back({"600000.SH", {{1, {1.0}}}, hqcalc::pt1m, 1});
    callback->SaveTavroData(p);
    ASSERT_EQ(w5.updates.size(), 1u);
    EXPECT_EQ(w5.updates[0].types, THQTypeList{1});
    EXPECT_TRUE(w1.updates.empty());
    EXPECT_FALSE(store->GetRealTimeItem("600000.SH"));
}

TEST_F(HQCallBackTest, OrderQueueNotifiesOnlyWithSaneLevelCounts) {
    FakeWidget w;
    callback->SetRequestObj(kRealTimeRequest, 0, 0, pf.get(), &w);
    // The widget is the same in all four rounds, so a single update at the end means that three
    // counts were refused. The exact upper limit isn't fixed here, only that 1000 lies beyond it.
    for (std::int32_t levels : {0, 1000, -1, 1}) {
        hqcalc::TZrTavroData p;
        p.FL2OrderQueue.FZelmCode = "600000.SH";
        p.FL2OrderQueue.FNoPriceLevel = levels;
        callback->SaveTavroData(p);
    }
    ASSERT_EQ(w.updates.size(), 1u);
    EXPECT_EQ(w.updates[0].ids, THQIdList{91});
}

TEST_F(HQCallBackTest, RequestResponseAndFrameRefresh) {
    FakeWidget w;
    callback->SetRequestObj(1, 0, 0, pf.get(), &w);
    // Request id 0 reaches no widget, while 42 does with the same first argument of -1, so here
    // the id decides.
    callback->NotifyReqResponse(-1, 0);
    EXPECT_TRUE(w.received.empty());
    callback->NotifyReqResponse(-1, 42);
    EXPECT_EQ(w.received, std::vector<std::uint32_t>{42});
    callback->RefreshGlobalFrame("guid-pf");
    EXPECT_EQ(w.cleaned, std::vector<std::string>{"guid-pf"});
}

TEST(TavroUserID, DigitsFromTheFirstAddressThatIsNotLoopback) {
    struct Case {
        std::vector<std::string> addresses;
        const char* id;
    };
    for (const Case& c : std::initializer_list<Case>{{{"10.0.0.1"}, "zelm1#0001"},
                                                     {{"192.168.1.20"}, "zelm1#0114"},
                                                     {{"10.0.255.255"}, "zelm1#FFFF"},
                                                     {{"127.0.1.1", "192.168.1.20"}, "zelm1#0114"},
                                                     {{"127.0.1.1"}, "zelm1#0000"},
                                                     {{}, "zelm1#0000"}})
        EXPECT_EQ(TavroUserIDFromAddresses(c.addresses), c.id);
    // The host's own addresses never crash it, whatever they are.
    EXPECT_EQ(TavroUserIDFromAddresses(HostIPv4Addresses()).rfind("zelm1#", 0), 0u);
}

// Two parallel lists, paired by index. Any type other than "A" reads h, but the range check uses
// the length of a, so h must be at least as long.
class FakeRelated final : public TZrRefCounted, public IRelatedSymbol {
public:
    void GetRelatedSymbol(const std::string&, std::int32_t, TStringList&) override {}
    void GetAllRelatedSymbol(const std::string&, TStringList&) override {}
    void GetAHZelmCodeList(const std::string&, TStringList&) override {}
    std::string GetAHRelateCode(const std::string&) override { return {}; }
    std::string GetAHZelmCodeByIndex(const std::string& AType, std::int32_t AIndex) override {
        if (AIndex < 0 || AIndex >= GetAHZelmCodeCount())
            return {};
        return AType == "A" ? a[static_cast<std::size_t>(AIndex)] : h[static_cast<std::size_t>(AIndex)];
    }
    std::int32_t GetAHZelmCodeCount() override { return static_cast<std::int32_t>(a.size()); }
    std::vector<std::string> a{"600028.SH", "601398.SH"}, h{"00386.HK", "01398.HK"};
};

// Gives the callback its sources of members: sectors in the cache, and two services stored in the
// same cache under their interface names. The callback finds a service by that name, so the key
// strings must stay as they are.
class SectorMembers : public ::testing::Test {
protected:
    void SetUp() override {
        cb->SetCacheSource([this] { return ZrPtr<IZrCache>(cache.get()); });
        cache->sector("自选股", {"000001.SZ", "600000.SH", "000002.SZ"});
        ZrPtr<fakes::Sector> root(new fakes::Sector("root"));
        root->add(ZrPtr<fakes::Sector>(new fakes::Sector("我的板块")));
        cache->userRoot = ZrPtr<IZrSector>(root.get());
        cache->SetObject("IRelatedSymbol", ZrPtr<IZrUnknown>(static_cast<IRelatedSymbol*>(related.get())));
        stocks->AddRecommendStock("300750.SZ", "r", "c");
        stocks->AddRecommendStock("688981.SH", "r", "c");
        stocks->AddRecommendStock("002594.SZ", "r", "c");
        cache->SetObject("IRecommendStockMgr", ZrPtr<IZrUnknown>(static_cast<IRecommendStockMgr*>(stocks.get())));
    }
    ZrPtr<TZrHQCallBack> cb = zrMake<TZrHQCallBack>();
    ZrPtr<fakes::Cache> cache = zrMake<fakes::Cache>();
    ZrPtr<FakeRelated> related = zrMake<FakeRelated>();
    ZrPtr<TRecommendStockMgr> stocks = zrMake<TRecommendStockMgr>();
};

// Rankings and top-8 requests carry exactly the members the program knows.
TEST_F(SectorMembers, AnsweredFromTheCacheTheRelatedSymbolsAndTheRecommendedStocks) {
    EXPECT_EQ(cb->GetMemberTotal("自选股"), 3);
    EXPECT_EQ(cb->GetMember("自选股", 2), "000002.SZ");
    // The count of 2 is the number of code pairs in FakeRelated. The A and H sectors read the two
    // lists of the same pairs, so the sector name decides which list an index goes to.
    EXPECT_EQ(cb->GetMemberTotal("行情数据#AH比价#A股专用板块"), 2);
    EXPECT_EQ(cb->GetMember("行情数据#AH比价#A股专用板块", 1), "601398.SH");
    EXPECT_EQ(cb->GetMember("行情数据#AH比价#H股专用板块", 0), "00386.HK");
    EXPECT_EQ(cb->GetMemberTotal("经济业务专用板块"), 3);
    EXPECT_EQ(cb->GetMember("经济业务专用板块", 1), "688981.SH");
    // Past the end: no member rather than a made-up one.
    EXPECT_EQ(cb->GetMember("经济业务专用板块", 3), "");
    // A known sector yields an empty text past its end, not the default member that an unknown
    // sector gets.
    EXPECT_EQ(cb->GetMember("自选股", 7), "");
}

TEST_F(SectorMembers, MissingServicesOrSectorsGiveTheDefaultMember) {
    EXPECT_EQ(cb->GetMemberTotal("无此板块"), 1);
    EXPECT_EQ(cb->GetMember("无此板块", 0), "600000.SH");
    // Without SetCacheSource the callback can't reach the cache or the services in it, so even
    // names that resolve in the test above fall back to one member, 600000.SH.
    ZrPtr<TZrHQCallBack> bare = zrMake<TZrHQCallBack>();
    for (const char* name : {"行情数据#AH比价#A股专用板块", "经济业务专用板块", "自选股"}) {
        EXPECT_EQ(bare->GetMemberTotal(name), 1) << name;
        EXPECT_EQ(bare->GetMember(name, 0), "600000.SH") << name;
    }
}

// A user sector goes out with its member list; a sector the servers keep
// goes by name.
TEST_F(SectorMembers, SectorKindsFollowTheCache) {
    struct Case {
        const char* name;
        bool readOnly, modified;
    };
    // The two answers are independent. 我的板块 from the user tree is neither read-only nor modified,
    // 自选股 is both, and a name found nowhere counts as read-only and not modified.
    for (const Case& c : std::initializer_list<Case>{{"经济业务专用板块", false, true},
                                                     {"行情数据#AH比价#H股专用板块", false, true},
                                                     {"我的板块", false, false},
                                                     {"自选股", true, true},
                                                     {"无此板块", true, false}}) {
        EXPECT_EQ(cb->IsReadOnly(c.name), c.readOnly) << c.name;
        EXPECT_EQ(cb->IsModified(c.name), c.modified) << c.name;
    }
}

TEST_F(HQCallBackTest, OneFailingRequestIsReportedAndTheOthersStillHearOfTheQuote) {
    std::vector<std::string> failures;
    callback->SetFailureProc([&](const std::string& AText) { failures.push_back(AText); });
    FakeWidget failing, fine;
    failing.onUpdate = [] { throw EReadError("widget broke"); };
    ZrPtr<FakeSecurity> other = zrMake<FakeSecurity>("600000.SH", "guid-other");
    callback->SetRequestObj(kRealTimeRequest, 0, 0, pf.get(), &fine);
    // Registered last, so the backward walk meets the failing widget first. The update that fine
    // still gets shows that the walk goes on after the exception, whose message goes to the
    // failure handler.
    callback->SetRequestObj(kRealTimeRequest, 0, 0, other.get(), &failing);
    callback->SaveTavroData(QuotePackage("600000.SH", {kNewPrice}, {10.5}));
    EXPECT_EQ(fine.updates.size(), 1u);
    EXPECT_EQ(failures, std::vector<std::string>{"widget broke"});
}

TEST(HQCallBackThreads, ACallOffTheMainThreadIsReported) {
    testkit::AffinityProbe probe;  // first, so it sees the objects go as well
    ZrPtr<TZrHQCallBack> cb = zrMake<TZrHQCallBack>();
    EXPECT_TRUE(probe.caughtOffThread([&] { cb->SaveTavroData({}); }));
}

}  // namespace
}  // namespace quotedata::test
