#include "research/data/uZrSelectionRules.h"

#include <gtest/gtest.h>

namespace research::test {
namespace {

using namespace std::chrono;

// Research institutions 12 (five stars), 34 (four stars) and 35 (four
// stars), brokers 57 and 58, independent 91.
TWriterTree Tree(bool AWithOthers = true) {
    auto study = ParseWriterList("甲研究|12|5;乙研究|34|4; 丙研究|35|4;无级别|77;;坏编号|x1|3", 1);
    auto sec = AWithOthers ? ParseWriterList(WriterRawList("flag=1&list=w=国信|57|0;招商|58|0"), 2)
                           : std::vector<TWriterListItem>{};
    auto third = AWithOthers ? ParseWriterList("独立|91|0", 3) : std::vector<TWriterListItem>{};
    return TWriterTree(std::move(study), std::move(sec), std::move(third));
}

int NodeOf(const TWriterTree& ATree, const std::string& AText) {
    for (std::size_t i = 0; i < ATree.Nodes().size(); ++i)
        if (ATree.Nodes()[i].Text == AText)
            return static_cast<int>(i);
    return -1;
}

TEST(SelectionRules, WriterListParsing) {
    const auto list = ParseWriterList("甲研究|12|5;乙研究|34|4; 丙研究|35|4;无级别|77;;坏编号|x1|3", 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].FWriterName, "丙研究");
    EXPECT_EQ(list[2].FType, 1);
    EXPECT_EQ(WriterRawList("flag=1&list=w=国信|57|0"), "国信|57|0");
    EXPECT_EQ(WriterRawList("国信|57|0"), "国信|57|0");
    const TWriterTree tree = Tree();
    // The entry without level, and the one with a bad id, appear nowhere.
    EXPECT_EQ(NodeOf(tree, "无级别"), -1);
    EXPECT_EQ(NodeOf(tree, "坏编号"), -1);
    EXPECT_EQ(tree.FindOrgName("58"), "招商");
    EXPECT_EQ(tree.FindOrgName("5"), "");
}

TEST(SelectionRules, WriterTicksMakeTheSelectionText) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, bool>> ticks;  // after all off
        bool others;
        const char* text;
    } cases[] = {
        {"all", {{"研究机构", true}, {"券商咨询", true}, {"第三方咨询", true}}, true, "1|;2|;57,58;3|;91,"},
        {"all, no brokers", {{"研究机构", true}, {"券商咨询", true}, {"第三方咨询", true}}, false, "1|;2|;3|"},
        {"research only", {{"研究机构", true}}, true, "1|"},
        {"12, 34, brokers", {{"甲研究", true}, {"乙研究", true}, {"券商咨询", true}}, true, "1|12,34;2|;57,58,"},
        {"broker 57", {{"国信", true}}, true, ";2|57,"},
        {"nothing", {}, true, "None"},
    };
    for (const Case& c : cases) {
        TWriterTree tree = Tree(c.others);
        for (int r = 0; r < 3; ++r)
            tree.SetTick(tree.Root(r), false);
        for (const auto& [text, on] : c.ticks)
            tree.SetTick(NodeOf(tree, text), on);
        EXPECT_EQ(tree.GetWriterList(), c.text) << c.name;
    }
}

TEST(SelectionRules, WriterSelectionTextMakesTheTicks) {
    struct Case {
        const char* text;
        int showList;
        TTick research, star5, star4, a12, a34, a35, sec, b57, third;
    } cases[] = {
        {"", 0, tkOn, tkOn, tkOn, tkOn, tkOn, tkOn, tkOn, tkOn, tkOn},
        {"None", 0, tkMixed, tkOff, tkOff, tkOff, tkOff, tkOff, tkOff, tkOff, tkOff},
        {"1|", 0, tkOn, tkOn, tkOn, tkOn, tkOn, tkOn, tkOff, tkOff, tkOff},
        {"1|12,34", 0, tkMixed, tkOn, tkMixed, tkOn, tkOn, tkOff, tkOff, tkOff, tkOff},
        {"1|12,34;2|;57,58,", 0, tkMixed, tkOn, tkMixed, tkOn, tkOn, tkOff, tkOn, tkOn, tkOff},
        // A broker's id read back ticks the whole category.
        {";2|57,", 0, tkMixed, tkOff, tkOff, tkOff, tkOff, tkOff, tkOn, tkOn, tkOff},
        // Everything, but the host lets only independents start ticked.
        {"1|;2|;3|", 3, tkOn, tkOn, tkOn, tkOn, tkOn, tkOn, tkOff, tkOff, tkOn},
        {"", 1, tkOn, tkOn, tkOn, tkOn, tkOn, tkOn, tkOff, tkOff, tkOff},
        {"junk", 0, tkMixed, tkOff, tkOff, tkOff, tkOff, tkOff, tkOff, tkOff, tkOff},
    };
    for (const Case& c : cases) {
        TWriterTree tree = Tree();
        tree.SetWriterList(c.text, c.showList);
        const auto tick = [&](const char* name) {
            return tree.Nodes()[static_cast<std::size_t>(NodeOf(tree, name))].Tick;
        };
        EXPECT_EQ(tick("研究机构"), c.research) << c.text;
        EXPECT_EQ(tick("五星研究机构"), c.star5) << c.text;
        EXPECT_EQ(tick("四星研究机构"), c.star4) << c.text;
        EXPECT_EQ(tick("甲研究"), c.a12) << c.text;
        EXPECT_EQ(tick("乙研究"), c.a34) << c.text;
        EXPECT_EQ(tick("丙研究"), c.a35) << c.text;
        EXPECT_EQ(tick("券商咨询"), c.sec) << c.text;
        EXPECT_EQ(tick("国信"), c.b57) << c.text;
        EXPECT_EQ(tick("第三方咨询"), c.third) << c.text;
    }
    // A tick settles its ancestors.
    TWriterTree tree = Tree();
    tree.SetWriterList("1|12,34", 0);
    tree.SetTick(NodeOf(tree, "丙研究"), true);
    EXPECT_EQ(tree.Nodes()[static_cast<std::size_t>(NodeOf(tree, "四星研究机构"))].Tick, tkOn);
    EXPECT_EQ(tree.GetWriterList(), "1|12,34,35,");
    tree.SetTick(tree.Root(0), true);
    EXPECT_EQ(tree.GetWriterList(), "1|");
}

TEST(SelectionRules, RatingSelections) {
    struct Case {
        const char* stored;
        bool root;
        std::array<bool, 5> levels;
    } cases[] = {
        {"", true, {true, true, true, true, true}},           {"1|2|3|4|5", true, {true, true, true, true, true}},
        {"1|3", false, {true, false, true, false, false}},    {"13", false, {true, false, true, false, false}},
        {"None", false, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const TRatingTicks t = RatingTicksOf(c.stored);
        EXPECT_EQ(t.Root, c.root) << c.stored;
        EXPECT_EQ(t.Levels, c.levels) << c.stored;
    }
    EXPECT_EQ(RatingSelection({}, "None"), "None");
    EXPECT_EQ(RatingSelection({}, ""), "");
    EXPECT_EQ(RatingSelection({true, {}}, "None"), "1|2|3|4|5");
    EXPECT_EQ(RatingSelection({false, {false, true, false, false, true}}, "None"), "2|5");
}

TEST(SelectionRules, RadarSwitchAndNotice) {
    struct Case {
        const char* his;
        bool plovan, right, on;
    } cases[] = {
        {"", false, true, false},   {"0", false, true, true}, {"0", true, false, true},
        {"0", false, false, false}, {"1", true, true, false}, {"00", false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RadarOn(c.his, c.plovan, c.right), c.on) << c.his << c.plovan << c.right;
    EXPECT_EQ(RadarButtonCaption(false), "机构观点雷达已关闭");
    EXPECT_EQ(RadarButtonCaption(true), "机构观点雷达已打开");

    const TRadarHintLabels one = RadarHintLabels("600000.SH", "浦发银行", "09:35");
    EXPECT_EQ(one.Stock, "浦发银行 ( 600000.SH ) ");
    EXPECT_EQ(one.Time, "");
    EXPECT_EQ(one.Condition, "");
    const TRadarHintLabels three = RadarHintLabels("600000.SH", "", "09:35\r\n深度报告(中信)\r\n看涨");
    EXPECT_EQ(three.Time, "09:35");
    EXPECT_EQ(three.Stock, "600000.SH ：深度报告(中信)  ");
    EXPECT_EQ(three.Condition, "");
    const TRadarHintLabels six =
        RadarHintLabels("600000.SH", "浦发银行", "09:35\r\n深度报告(中信)\r\n看涨\r\n12.50\r\n0935\r\n中信");
    EXPECT_EQ(six.Condition, "评级 ：看涨    目标价 ：12.50");
    EXPECT_EQ(six.TimeKey, "0935");
    EXPECT_EQ(six.OrgStr, "中信");

    const TRect32 page{0, 0, 1280, 1024};
    const TRect32 fresh = RadarHintPlace(page, 325, 110, std::nullopt);
    EXPECT_EQ(fresh.Left, 910);
    EXPECT_EQ(fresh.Top, 854);
    const TRect32 stored{100, 200, 330, 120};
    EXPECT_EQ(RadarHintPlace(page, 325, 110, stored).Left, 100);
}

std::string Entry(int i) { return "6000" + std::to_string(10 + i) + ".SH[股" + std::to_string(i) + "]"; }

TEST(SelectionRules, MobileListLimitAndWholeCodes) {
    TMobileList list;
    for (int i = 0; i < 19; ++i)
        ASSERT_EQ(list.Add(Entry(i)), TMobileList::maAdded);
    // ">>" on five members: one is added, the next refused, and the walk stops.
    int refused = 0;
    for (int i = 19; i < 24; ++i) {
        const auto r = list.Add(Entry(i));
        if (r == TMobileList::maFull) {
            ++refused;
            break;
        }
    }
    EXPECT_EQ(list.Entries().size(), 20u);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(MobileLimitMessage(), "您选择的股票超过了20个，请删除后再次添加");

    TMobileList hk;
    EXPECT_EQ(hk.Add("00001.HK[长和]"), TMobileList::maAdded);
    EXPECT_EQ(hk.Add("0001.HK[某股]"), TMobileList::maAdded);  // not hidden by the longer code
    EXPECT_EQ(hk.Add("0001.HK[某股]"), TMobileList::maHeld);
    EXPECT_EQ(hk.Add(""), TMobileList::maEmpty);
    EXPECT_EQ(MobileEntryCode("0001.HK[某股]"), "0001.HK");
    EXPECT_EQ(MobileEntryCode("no bracket"), "");
    EXPECT_EQ(MobileGroupCaption(2), "已选股票 总数[2]");
}

TEST(SelectionRules, MobileSaveSendsOnlyTheDifference) {
    const std::vector<std::string> server = MonitoredCodes("flag=1&list=00001.HK; 600000.SH;;000001.SZ");
    EXPECT_EQ(server, (std::vector<std::string>{"00001.HK", "600000.SH", "000001.SZ"}));
    EXPECT_TRUE(MonitoredCodes("flag=0").empty());
    TMobileList list;
    list.Add("00001.HK[长和]");
    list.Add("600000.SH[浦发银行]");
    list.Add("000001.SZ[平安银行]");
    // Removed and added again: nothing to send.
    list.RemoveAt(1);
    list.Add("600000.SH[浦发银行]");
    EXPECT_EQ(MobileCodesToRemove(server, list), "");
    EXPECT_EQ(MobileCodesToAdd(server, list), "");
    list.RemoveAt(0);
    list.Add("0001.HK[某股]");
    list.Add("600036.SH[招商银行]");
    EXPECT_EQ(MobileCodesToRemove(server, list), "00001.HK");
    EXPECT_EQ(MobileCodesToAdd(server, list), "0001.HK;600036.SH");
}

TEST(SelectionRules, StockSelectionIndicatorsAndPeriod) {
    EXPECT_EQ(StockSelectIndicators().size(), 17u);
    EXPECT_TRUE(PeriodFixed({13}));
    EXPECT_FALSE(PeriodFixed({1, 13}));
    EXPECT_FALSE(PeriodFixed({}));
    EXPECT_EQ(IndicatorIds({1, 13}), "1|13");
    EXPECT_EQ(SelectionParams(PeriodDays(2), "1|;2|;3|", IndicatorIds({1, 13})),
              (std::vector<std::string>{"30", "1|;2|;3|", "1|13"}));
    for (auto [index, days] :
         std::vector<std::pair<int, int>>{{0, 5}, {1, 10}, {2, 30}, {3, 60}, {4, 90}, {5, 0}, {-1, 0}})
        EXPECT_EQ(PeriodDays(index), days) << index;
    EXPECT_EQ(IndicatorExplanation(13), "  连涨天数大于等于3的股票");
    EXPECT_EQ(IndicatorExplanation(99), "");
    const auto lines = ExplainLines("连续上涨", 13);
    EXPECT_EQ(lines[3], "  连续上涨");
    EXPECT_EQ(lines.back(), "    连涨天数大于等于3的股票");
    const TRect32 near = ExplainPlace(1200, 100, 300, 390, 1280, 1024);
    EXPECT_EQ(near.Left, 980);
    EXPECT_EQ(near.Top, 100);
    EXPECT_EQ(ExplainPlace(100, 900, 300, 390, 1280, 1024).Top, 634);
}

TEST(SelectionRules, StockSelectionReplyAndCells) {
    const auto items = ParseSelectionList(
        "flag=1&list= 600000.SH|5|7|4|1|2|0|15.5|12.3|10|0|9.87|-3.1;bad|1|2;000001.SZ|1|1|1|0|0|0|0||0|0|10");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].FZelmCode, "600000.SH");
    EXPECT_EQ(items[1].FRingRate, "");  // parts missing stay empty
    const auto cells = StockSelectCells(items[0], 0, "600000", "浦发银行");
    ASSERT_EQ(cells.size(), 16u);
    EXPECT_EQ(cells[0], "1");
    EXPECT_EQ(cells[9], "15.50");
    EXPECT_EQ(cells[10], "12.30%");
    EXPECT_EQ(cells[12], "--");
    EXPECT_EQ(cells[14], "-3.10%");
    EXPECT_EQ(cells[15], "600000.SH");
    EXPECT_EQ(StockSelectHeaders().size(), 15u);
    for (auto [text, percent, shown] : std::vector<std::tuple<std::string, bool, std::string>>{
             {"0", true, "--"}, {" ", true, "--"}, {"", false, "--"}, {"12", true, "12.00%"}, {"abc", false, "abc"}})
        EXPECT_EQ(SelectFigure(text, percent), shown) << text;
    EXPECT_TRUE(ParseSelectionList("flag=1&list=a|b|c").empty());
    EXPECT_TRUE(ParseSelectionList("").empty());

    const auto details = ParseRatingDetails("flag=1&list=20261201|12|看涨|12.50|1;;20261130");
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].Date, "2026-12-01");
    EXPECT_EQ(details[0].Change, "1");
    EXPECT_EQ(details[1].OrgID, "");
}

TEST(SelectionRules, BrowserPaging) {
    TReportPaging p;
    ASSERT_TRUE(p.Query());
    p.Arrived(15);
    EXPECT_TRUE(p.NextEnabled());
    EXPECT_FALSE(p.PrevEnabled());
    EXPECT_FALSE(p.FirstEnabled());
    ASSERT_TRUE(p.Next());
    EXPECT_EQ(p.Page(), 2);
    p.Arrived(0);
    EXPECT_FALSE(p.NextEnabled());
    EXPECT_FALSE(p.Next());
    ASSERT_TRUE(p.Prev());
    EXPECT_EQ(p.Page(), 1);
    EXPECT_TRUE(p.IsFirst());
    EXPECT_FALSE(p.Prev());
    EXPECT_EQ(p.Page(), 1);
    EXPECT_FALSE(p.First());
    p.Next();
    p.Arrived(15);
    p.Next();
    p.Arrived(7);
    EXPECT_EQ(p.Page(), 3);
    EXPECT_TRUE(p.IsEnd());
    EXPECT_TRUE(p.First());
    EXPECT_EQ(p.Page(), 1);

    EXPECT_EQ(BrowserRowNumber(0, 3), 31);
    EXPECT_EQ(BrowserRowNumber(14, 1), 15);
    const sys_days today = sys_days(year(2026) / 12 / 30);
    EXPECT_EQ(BrowserParams("1|;2|;3|", 2, YmdOf(today - days(7)), YmdOf(today), "1|2|3|4|5"),
              (std::vector<std::string>{"1|;2|;3|", "15", "2", "", "20261223", "20261230", "1|2|3|4|5"}));
    EXPECT_EQ(BeginDateError(today + days(1), today), "起始日期不能超过今天。");
    EXPECT_EQ(BeginDateError(today, today), std::nullopt);
    EXPECT_EQ(BrowserQueryError("", "1|"), "您必须选择浏览研报的评级！");
    EXPECT_EQ(BrowserQueryError("1", "None"), "您必须选择要浏览研报的发表机构！");
    EXPECT_EQ(BrowserQueryError("1", ""), "您必须选择要浏览研报的发表机构！");
    EXPECT_EQ(BrowserQueryError("1", "1|"), std::nullopt);
}

}  // namespace
}  // namespace research::test
