/*
 * Exercises a data collection, a main security with member securities, over a fake item library
 * held in global tables. Tests set series by code in g_byCode, and the fake copies them into an
 * item when that item is prepared, so the data has to be set before Prepare. The fixture clears
 * the tables for each of its tests; the plain tests further down work with whatever the tables
 * hold. Those cover the lookup, the factory and a chart source that reads members through the
 * collection.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "quotes/addin/adapter/uZrHQDataCollection.h"

namespace quotes::addin::test {
namespace {

// Data items of the client library as plain functions over a table of
// items by handle: their code, cycle type, suspension and series (item 0
// the dates).
struct DataCollectionItem {
    std::string code;
    std::int32_t cycle = 0;
    bool suspended = false;
    std::map<std::int32_t, std::vector<double>> series;
    std::int32_t startCycle = 0;
    // Counts Prepare calls, which shows whether preparing one security also prepared another.
    int prepared = 0;
};
std::map<std::int32_t, DataCollectionItem> g_items;
// Never reset, not even by the fixture, so a handle is not given out twice and a late destroy
// cannot erase another test's item.
std::int32_t g_next = 1;

// What a test sets for a code: the item with that code gets it at Prepare.
std::map<std::string, std::map<std::int32_t, std::vector<double>>> g_byCode;
std::map<std::string, std::int32_t> g_startByCode;

quotedata::TTavroItemApi Api() {
    quotedata::TTavroItemApi api;
    api.CreateTavroDataItemC = [] {
        g_items[g_next] = {};
        return g_next++;
    };
    // Erasing really removes the entry, so the size of g_items tells how many items are alive.
    api.DestoryTavroDataItemC = [](int32_t h) { return static_cast<int32_t>(g_items.erase(h)); };
    api.SetZelmCodeC = [](int32_t h, const char* c) {
        g_items[h].code = c;
        return 1;
    };
    api.SetCycleTypeC = [](int32_t h, int32_t c) { g_items[h].cycle = c; };
    // The range and count arguments are ignored: an item gets the whole series set for its code,
    // or none if the code is unknown.
    api.PrepareC = [](int32_t h, int32_t, double, int32_t, const int32_t*, int32_t, double) {
        DataCollectionItem& i = g_items[h];
        ++i.prepared;
        i.series = g_byCode[i.code];
        i.startCycle = g_startByCode[i.code];
        return 1;
    };
    api.GetCycleLengthC = [](int32_t h, int32_t id, double) {
        return static_cast<int32_t>(g_items[h].series[id].size());
    };
    // The pointer goes into the item's own vector. Map nodes do not move, so it holds until the
    // item is prepared again or destroyed. An empty series gives null explicitly, as data() need
    // not.
    api.GetCycleArrayPtrC = [](int32_t h, int32_t id, double) -> const double* {
        const std::vector<double>& s = g_items[h].series[id];
        return s.empty() ? nullptr : s.data();
    };
    api.GetCycleDateTimeC = [](int32_t h, int32_t cycle, double) {
        const std::vector<double>& s = g_items[h].series[0];
        return cycle >= 0 && static_cast<std::size_t>(cycle) < s.size() ? s[static_cast<std::size_t>(cycle)] : 0.0;
    };
    // Matches the date exactly and ignores the last flag; a date without a bar gives -1.
    api.GetCycleByDateFastC = [](int32_t h, double date, uint8_t) {
        const std::vector<double>& s = g_items[h].series[0];
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i] == date)
                return static_cast<int32_t>(i);
        return int32_t{-1};
    };
    api.GetDataStartCycleC = [](int32_t h, int32_t) { return g_items[h].startCycle; };
    api.IsSuspentionC = [](int32_t h) -> uint8_t { return g_items[h].suspended ? 1 : 0; };
    api.SetSuspentionC = [](int32_t h, uint8_t v) { g_items[h].suspended = v != 0; };
    return api;
}

class DataCollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The collection is a fixture member and so is built before SetUp runs: an item it made by
        // then is dropped here. The fake's g_items[h] accesses create it again under the same
        // handle, with default values.
        g_items.clear();
        g_byCode.clear();
        g_startByCode.clear();
        // Main bars on days 1..8; the member trades from day 6 with a gap
        // on day 7: main bars 5, 7 map to member bars 0, 1, bar 6 to none.
        g_byCode["600000.SH"] = {{0, {1, 2, 3, 4, 5, 6, 7, 8}}, {3, {10, 11, 12, 13, 14, 15, 16, 17}}};
        // Series 0 holds the dates and series 3 the values, so the member has 50 on day 6 and 52
        // on day 8.
        g_byCode["000001.SZ"] = {{0, {6, 8}}, {3, {50, 52}}};
        coll->SetSecurityID("600000.SH");
    }
    // The second argument makes the member securities; without it the collection cannot add any.
    ZrPtr<TZrHQDataCollection> coll =
        zrMake<TZrHQDataCollection>(Api(), [] { return zrMake<quotedata::TZrHQNewSecurity>(Api()); });
};

TEST_F(DataCollectionTest, MembersAreAddedOnceByUpperCaseIdAndNeverTheMain) {
    EXPECT_FALSE(coll->AddSecurity("600000.sh"));  // the main security
    EXPECT_TRUE(coll->GetAllSecurities().empty());
    // Set before the member is added, to show that a new member takes over the state the main
    // security has at that moment.
    coll->SetCycleType(1122);
    coll->SetIsSuspention(true);
    EXPECT_TRUE(coll->AddSecurity("000001.sz"));
    EXPECT_FALSE(coll->AddSecurity("000001.SZ"));
    ASSERT_EQ(coll->GetAllSecurities().size(), 1u);
    quotedata::TZrHQNewSecurity* member = coll->GetSecurity("000001.SZ");
    ASSERT_NE(member, nullptr);
    // The id keeps the spelling it was added with; only the comparison ignores case.
    EXPECT_EQ(member->GetSecurityID(), "000001.sz");
    // It starts with the main cycle and suspension.
    EXPECT_EQ(member->GetCycleType(), 1122);
    EXPECT_TRUE(member->GetIsSuspention());
    EXPECT_EQ(coll->Mapping("000001.SZ")->CycleType, 1122);
    // Asking for the main security's id gives the collection itself, which is not among
    // GetAllSecurities.
    EXPECT_EQ(coll->GetSecurity("600000.SH"), coll.get());
    EXPECT_EQ(coll->GetSecurity("300001.SZ"), nullptr);

    EXPECT_FALSE(coll->RemoveSecurity("300001.SZ"));
    EXPECT_TRUE(coll->RemoveSecurity("000001.Sz"));
    EXPECT_TRUE(coll->GetAllSecurities().empty());
}

TEST_F(DataCollectionTest, TheMainCycleReachesEveryMemberAndItsMapping) {
    coll->AddSecurity("000001.SZ");
    coll->AddSecurity("300001.SZ");
    // Naming the main security spreads the cycle to the members, whereas naming a member, as
    // below, changes that one and leaves the main at 1125.
    coll->SetCycleType("600000.SH", 1125);
    for (const auto& m : coll->GetAllSecurities())
        EXPECT_EQ(m->GetCycleType(), 1125);
    EXPECT_EQ(coll->Mapping("300001.SZ")->CycleType, 1125);
    coll->SetCycleType("000001.SZ", 1120);  // a member alone
    EXPECT_EQ(coll->GetCycleType("000001.SZ"), 1120);
    EXPECT_EQ(coll->GetCycleType("600000.SH"), 1125);
    EXPECT_EQ(coll->GetCycleType("999999.SZ"), 0);
}

TEST_F(DataCollectionTest, MemberSeriesAreReadOnTheMainBars) {
    coll->AddSecurity("000001.SZ");
    coll->Prepare("600000.SH", 3, 0, 0, {}, 0);
    EXPECT_EQ(g_items[coll->GetSecurity("000001.SZ")->ItemID()].prepared, 1);  // prepared with the main
    // One entry per main bar, holding the member's bar index or -1. Days 6 and 8 are main bars 5
    // and 7, hence 0 and 1 at those places.
    EXPECT_EQ(coll->Mapping("000001.SZ")->Map(), (std::vector<std::int32_t>{-1, -1, -1, -1, -1, 0, -1, 1}));

    // The result has the main's eight bars; those without a member bar read 0, so 0 can mean "no
    // bar" here.
    EXPECT_EQ(coll->GetCycleArrayPtr("000001.SZ", 3, 0), (std::vector<double>{0, 0, 0, 0, 0, 50, 0, 52}));
    EXPECT_EQ(coll->GetCycleArrayPtr("600000.SH", 3, 0), g_byCode["600000.SH"][3]);
    double v = -1;
    // Main bar 7 maps to member bar 1, whose value is 52.
    coll->GetCycleData("000001.SZ", 3, 7, v, 0);
    EXPECT_EQ(v, 52);
    coll->GetCycleData("000001.SZ", 3, 6, v, 0);  // no member bar that day
    EXPECT_EQ(v, 0);
    // The -1 is a marker: for an unknown security the output must stay untouched, unlike the
    // missing bar above, which writes 0.
    v = -1;
    coll->GetCycleData("999999.SZ", 3, 7, v, 0);
    EXPECT_EQ(v, -1);
    // Its own bars, unmapped.
    EXPECT_EQ(coll->GetCycleDateTime("000001.SZ", 1, 0), 8);
    // Day 8 is the member's bar 1, although it is bar 7 of the main. An unknown security gives 0,
    // not -1.
    EXPECT_EQ(coll->GetCycleByDateFast("000001.SZ", 8, true), 1);
    EXPECT_EQ(coll->GetCycleByDateFast("999999.SZ", 8, true), 0);

    // The member's first bar maps to main bar 5.
    EXPECT_EQ(coll->GetDataStartCycle("000001.SZ", 3), 6);
    EXPECT_EQ(coll->GetDataStartCycle("999999.SZ", 3), 0);
}

TEST_F(DataCollectionTest, AMemberPreparedAloneAndHistoryCallsChangeNothing) {
    coll->AddSecurity("000001.SZ");
    EXPECT_TRUE(coll->Prepare("000001.SZ", 3, 0, 0, {}, 0));
    // Preparing goes from the main to its members and not back, so the main's item still counts 0.
    EXPECT_EQ(g_items[coll->ItemID()].prepared, 0);
    EXPECT_FALSE(coll->Prepare("999999.SZ", 3, 0, 0, {}, 0));
    for (const std::string id : {"600000.SH", "000001.SZ"}) {
        EXPECT_FALSE(coll->ReadHistoryData(id));
        EXPECT_FALSE(coll->SaveHistoryData(id));
    }
    EXPECT_EQ(coll->GetAllSecurities().size(), 1u);
    EXPECT_EQ(coll->GetHistoryDataStartDate("999999.SZ"), "");
    EXPECT_FALSE(coll->GetIsSuspention("999999.SZ"));
    // A member's suspension set by its id stays with that member; the main keeps its own.
    coll->SetIsSuspention("000001.SZ", true);
    EXPECT_TRUE(coll->GetIsSuspention("000001.SZ"));
    EXPECT_FALSE(coll->GetIsSuspention("600000.SH"));
}

TEST(DataCollectionLookup, OnlyACollectionIsFound) {
    // No member maker is passed, so the lookup still finds the collection but AddSecurity at the
    // end has to refuse.
    ZrPtr<TZrHQDataCollection> c = zrMake<TZrHQDataCollection>(Api(), nullptr);
    ZrPtr<quotedata::TZrHQNewSecurity> plain = zrMake<quotedata::TZrHQNewSecurity>(Api());
    EXPECT_EQ(GetDataCollection(c.get()), c.get());
    EXPECT_EQ(GetDataCollection(plain.get()), nullptr);
    EXPECT_EQ(GetDataCollection(nullptr), nullptr);
    // The refusal is a plain false, not a crash on the empty function.
    EXPECT_FALSE(c->AddSecurity("000001.SZ"));  // no pool to make members
}

}  // namespace
}  // namespace quotes::addin::test

namespace quotes::addin::test {
namespace {

TEST(DataCollectionFactory, MakesWiredCollectionsWhoseMembersAreWiredToo) {
    std::vector<std::string> wired;
    // The wiring callback notes what kind of object it was given, which proves that it runs for
    // the collection and again for a member added later.
    const auto make = MakeDataCollectionFactory(Api(), [&](quotedata::TZrHQNewSecurity& s) {
        wired.push_back(GetDataCollection(&s) ? "collection" : "member");
    });
    std::shared_ptr<quotedata::IZrHQSecurityNew> data = make();
    TZrHQDataCollection* coll = GetDataCollection(data.get());
    ASSERT_NE(coll, nullptr);
    coll->SetSecurityID("600000.SH");
    EXPECT_TRUE(coll->AddSecurity("000001.SZ"));
    EXPECT_EQ(wired, (std::vector<std::string>{"collection", "member"}));
    // Compared with a count taken here because earlier tests may have left entries in g_items. The
    // two that vanish belong to the collection and its member; coll dangles after the reset.
    const std::size_t items = g_items.size();
    data.reset();  // the last owner frees the collection and its members
    EXPECT_EQ(g_items.size(), items - 2);
}

}  // namespace
}  // namespace quotes::addin::test

#include "quotes/charts/KLineSecuritySource.h"

namespace quotes::addin::test {
namespace {

// A chart's source over a collection reads another security as the
// collection's member, so the pane's requests for the collection's members
// bring it its data; the main security and a plain data object have none.
TEST(DataCollectionMembers, AChartsOtherSecurityIsTheCollectionsMember) {
    // A null wiring callback is allowed; the objects are made without it.
    const auto make = MakeDataCollectionFactory(Api(), nullptr);
    std::shared_ptr<quotedata::IZrHQSecurityNew> data = make();
    TZrHQDataCollection* coll = GetDataCollection(data.get());
    ASSERT_NE(coll, nullptr);
    coll->SetSecurityID("600000.SH");
    quotes::charts::TKLineSecuritySource src;
    src.Bind(coll);

    // Asking for another security adds it to the collection as a side effect, which is why the
    // count goes from nothing to one.
    quotes::charts::IKLineDataSource* other = src.OtherSecurity("881001.ZL");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->SecurityID(), "881001.ZL");
    ASSERT_EQ(coll->GetAllSecurities().size(), 1u);
    EXPECT_EQ(static_cast<quotes::charts::TKLineSecuritySource*>(other)->Bound(), coll->GetSecurity("881001.ZL"));
    EXPECT_EQ(src.OtherSecurity("881001.ZL"), other);  // asked again: the same
    EXPECT_EQ(coll->GetAllSecurities().size(), 1u);
    // The collection's main security is no "other" one, so no source is made for it.
    EXPECT_EQ(src.OtherSecurity("600000.SH"), nullptr);

    // The member's series, read through the other source.
    g_byCode["881001.ZL"] = {{0, {46000, 46001}}, {148, {55.5, 61.25}}};
    // The series was set just above, after the member was made: the fake copies it at Prepare, so
    // this call is what brings it in.
    other->Prepare(148, {});
    ASSERT_EQ(other->Series(148).size(), 2u);
    EXPECT_EQ(other->Series(148)[1], 61.25);

    // Bound to another collection, the source the pane holds follows to
    // that collection's member.
    std::shared_ptr<quotedata::IZrHQSecurityNew> next = make();
    TZrHQDataCollection* nextColl = GetDataCollection(next.get());
    nextColl->SetSecurityID("000001.SZ");
    src.Bind(nextColl);
    // The pointer taken from the first collection is still the one in use. Rebinding redirects it
    // and adds the member to the new collection, so a pane need not ask for it again.
    EXPECT_EQ(static_cast<quotes::charts::TKLineSecuritySource*>(other)->Bound(), nextColl->GetSecurity("881001.ZL"));
    EXPECT_EQ(other->SecurityID(), "881001.ZL");

    ZrPtr<quotedata::TZrHQNewSecurity> plain = zrMake<quotedata::TZrHQNewSecurity>(Api());
    src.Bind(plain.get());
    EXPECT_EQ(src.OtherSecurity("IFJC1.ZL"), nullptr);
    // With a plain data object there are no members to follow, so the held source stays but is
    // bound to nothing.
    EXPECT_EQ(static_cast<quotes::charts::TKLineSecuritySource*>(other)->Bound(), nullptr);
}

}  // namespace
}  // namespace quotes::addin::test
