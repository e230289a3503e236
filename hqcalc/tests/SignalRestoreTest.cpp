#include "hqcalc/uZrHQDealDataRestoreImpl.h"
#include "hqcalc/uZrHQShortSmartImpl.h"

#include <gtest/gtest.h>

namespace hqcalc {
namespace {

TTavroLine SignalRestoreLine(std::int32_t id, std::vector<double> v) {
    TTavroLine l;
    l.FItemID = id;
    for (double x : v)
        l.FValueArray.emplace_back(x);
    return l;
}
TZrTavroData Answer(const std::string& code, std::uint8_t type, std::vector<TTavroLine> lines) {
    TZrTavroData d;
    d.FHisData.push_back({code, std::move(lines), 0, type, 0, 0});
    return d;
}

TEST(DealRestore, BatchesGrowTheListByTradesReceived) {
    TZrHQDealDataRestoreImpl r;
    r.SetSecurityID("600000.sh");
    EXPECT_EQ(r.GetSecurityID(), "600000.SH");
    r.SetData(Answer("X", 12,
                     {SignalRestoreLine(342, {5, 6, 7, 8, 9}), SignalRestoreLine(333, {10, 20, 30, 40, 50}),
                      SignalRestoreLine(332, {1, 2, 3, 4, 5})}));
    EXPECT_EQ(r.GetDataCount(), 10);
    EXPECT_EQ(r.ListLength(), 16);
    EXPECT_EQ(r.Entry(4).TradeQty, 0);
    EXPECT_EQ(r.GetRestoreLength(0, 9), 5);
    EXPECT_EQ(r.GetRestoreLength(0, 20), 0);  // beyond the last index
    r.PrepareReturnData(3, 100);
    EXPECT_EQ(r.ReturnCount(), 98u);
    TZrHQRestoreDataItem item{};
    ASSERT_TRUE(r.GetRestoreData(2, item));
    EXPECT_EQ(item.TradeQty, 10);
    EXPECT_EQ(item.TradeIndex, 0);
    item.TradeQty = 77;
    EXPECT_FALSE(r.GetRestoreData(98, item));
    EXPECT_EQ(item.TradeQty, 77);
    r.PrepareReturnData(0, 0);
    EXPECT_EQ(r.ReturnCount(), 0u);
    // Re-sent index replaces; negative and absurd indexes are dropped.
    r.SetData(Answer("X", 12, {SignalRestoreLine(342, {5, -1, 2e9}), SignalRestoreLine(333, {99, 1, 1})}));
    EXPECT_EQ(r.Entry(5).TradeQty, 99);
    EXPECT_EQ(r.GetDataCount(), 10);
    EXPECT_EQ(r.ListLength(), 16);
    // A far index holds one entry, not a list up to it.
    r.SetData(Answer("X", 12, {SignalRestoreLine(342, {100000000}), SignalRestoreLine(333, {4})}));
    EXPECT_EQ(r.GetDataCount(), 100000001);
    EXPECT_EQ(r.GetRestoreLength(99999990, 100000000), 1);
    r.PrepareReturnData(99999999, 100000000);
    ASSERT_EQ(r.ReturnCount(), 2u);
    TZrHQRestoreDataItem far{};
    ASSERT_TRUE(r.GetRestoreData(1, far));
    EXPECT_EQ(far.TradeQty, 4);
    // Series longer than the index series are read only as far as it goes.
    r.SetData(Answer("X", 12, {SignalRestoreLine(342, {11}), SignalRestoreLine(333, {5, 6, 7})}));
    EXPECT_EQ(r.Entry(11).TradeQty, 5);
    r.SetSecurityID("600001.SH");
    EXPECT_EQ(r.GetDataCount(), 0);
}

TZrTavroData Events(std::vector<std::pair<int, int>> idAndFields) {
    TZrTavroData d;
    for (auto [id, fields] : idAndFields) {
        TMarketEventDataItem e;
        e.FEventID = id;
        e.FEventTime = 93000 + id;
        e.FZelmCode = "600000.SH";
        e.FFieldsTotal = fields;
        for (int i = 0; i < fields; ++i)
            e.FFieldValues.push_back({i, i + 1.0});
        d.FMarketEventData.push_back(e);
    }
    return d;
}

TEST(ShortSmart, FilterChangesRebuildTheList) {
    TZrHQShortSmartImpl s;
    s.SetSecurityID("881001.zl");
    s.SetData(Answer(
        "881001.ZL", 30,
        {SignalRestoreLine(2, {93000, 93100}), SignalRestoreLine(157, {3, 9}), SignalRestoreLine(3, {1.5, 2.5})}));
    s.SetData(Events({{3, 4}, {7, 3}, {9, 4}, {150, 4}, {-2, 4}}));
    EXPECT_EQ(s.GetCountByEventID(3), 2);
    EXPECT_EQ(s.GetCountByEventID(150), 0);  // outside the indexed ids: ignored
    s.SetFilter(1, "3,7");
    s.PrepareReturnData();
    ASSERT_EQ(s.GetShortSmartCount(), 3);
    TZrShortSmartItem item;
    ASSERT_TRUE(s.GetShortSmartData(0, item));
    EXPECT_EQ(item.FTime, 93000);  // history first
    ASSERT_TRUE(s.GetShortSmartData(2, item));
    EXPECT_EQ(item.FEventID, 7);
    EXPECT_EQ(item.FParam4, 0);  // three fields: no fourth value
    s.SetIsResetData(false);
    s.SetFilter(1, "3,7");
    EXPECT_FALSE(s.GetIsResetData());  // the same list changes nothing
    s.SetFilter(1, "7,9");
    EXPECT_TRUE(s.GetIsResetData());
    EXPECT_EQ(s.ParamAdd(), std::vector<std::string>{"9"});
    EXPECT_EQ(s.ParamDel(), std::vector<std::string>{"3"});
    s.PrepareReturnData();
    ASSERT_EQ(s.GetShortSmartCount(), 3);  // 7, then 9 of history and 9 of events
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(s.GetShortSmartData(i, item));
        EXPECT_NE(item.FEventID, 3);
    }
    s.SetData(Events({{9, 4}}));
    s.PrepareReturnData();
    EXPECT_EQ(s.GetShortSmartCount(), 4);  // appended
    s.SetFilter(1, "9,7");
    EXPECT_TRUE(s.GetIsResetData());  // order matters
}

TEST(ShortSmart, SingleIdReads) {
    TZrHQShortSmartImpl s;
    s.SetSecurityID("881001.ZL");
    s.SetData(Events({{4, 4}}));
    TZrShortSmartItem a = s.GetSingleIDData(4, 0);
    EXPECT_EQ(a.FEventID, 4);
    EXPECT_EQ(a.FParam4, 4);
    TZrShortSmartItem b = s.GetSingleIDData(5, 0);
    EXPECT_EQ(b.FTime, 0);
    EXPECT_EQ(b.FEventID, 0);
    EXPECT_TRUE(b.FZelmCode.empty());
    EXPECT_EQ(b.FParam4, 4);  // the values of the record handed out before
    EXPECT_EQ(s.GetSingleIDData(4, 1).FEventID, 0);
    EXPECT_EQ(s.GetSingleIDData(4000, -1).FEventID, 0);
}

}  // namespace
}  // namespace hqcalc
