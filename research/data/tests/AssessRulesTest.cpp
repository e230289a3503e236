/*
 * Checks the rules that turn research views and server replies into texts, grid rows, marks and
 * sort orders, without a window or a server. View builds a filled report item that a test then
 * adjusts, and Noon fixes the current time, so that results do not depend on the day of the run.
 * Most tests walk a table of cases and print the failing input, since the cases share one
 * assertion line. Each test builds its own data, and no state passes between them.
 */
#include "research/data/uZrAssessRules.h"
#include "research/data/uZrSelectionRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/Text.h"

namespace research::test {
namespace {

using namespace std::chrono;

// FRPTime stays empty here; tests of the radar order or the time cell set it themselves.
TZrReportItem View(std::string id, std::string writer, std::string date, std::string code = "600000.SH") {
    TZrReportItem item;
    item.FRPID = std::move(id);
    item.FRPWriter = std::move(writer);
    item.FRPDate = std::move(date);
    item.FRPZelmCode = std::move(code);
    item.FRPTitle = "标题" + item.FRPID;
    item.FRPAssessStr = "看涨";
    item.FRPPrice = "12.50";
    return item;
}

std::string YmdText(sys_days d) { return YmdOf(d); }

system_clock::time_point Noon(sys_days d) { return system_clock::time_point(d) + hours(12); }

TEST(AssessRules, DetailFromReply) {
    const TZrReportItem item = View("R1", "中信证券", "20261201");
    // Field 0 is the text, field 3 the previous price and field 4 the previous rating. They count
    // just when a further field follows: "正文|a|b|11.20|看平" ends at the rating, so both previous
    // values read "无" although 11.20 is there. The text is taken under "report" as well as "LIST".
    struct Case {
        const char* reply;
        const char* detail;
        const char* beforePrice;
        const char* beforeAssess;
    } cases[] = {
        {"flag=1&report=正文第一段|a|b|11.20|看平|e", "正文第一段", "11.20", "看平"},
        // No "|": no abstract, the previous values read "无".
        {"flag=1&report=只有文字", "", "无", "无"},
        // Four fields are too few for the previous values.
        {"report=正文|a|b|11.20|看平", "正文", "无", "无"},
        {"flag=1&LIST=摘要|a|b|9.00|看涨|e", "摘要", "9.00", "看涨"},
        {"", "", "无", "无"},
    };
    for (const Case& c : cases) {
        const TZrRPDetail v = BuildReportDetail(c.reply, item);
        EXPECT_EQ(v.RPDetail, c.detail) << c.reply;
        EXPECT_EQ(v.RPBeforePrice, c.beforePrice) << c.reply;
        EXPECT_EQ(v.RPBeforeAssess, c.beforeAssess) << c.reply;
        // None of the replies carries an id, so this one must come from the item.
        EXPECT_EQ(v.RPID, "R1");
    }
    // The padding below counts characters, not UTF-8 bytes: "看涨" is two characters in six bytes
    // and takes 12 blanks to fill 14, while "12.50" takes 7 to fill 12.
    const TZrRPDetail v = BuildReportDetail("report=x|a|b|11.20|看平|e", item);
    EXPECT_EQ(DetailOrgLine(v), "中信证券  2026-12-01");
    // Columns of 14, 12, 10 and 10 characters.
    EXPECT_EQ(DetailAssessLine(v), "【评级】 看涨" + std::string(12, ' ') + "【目标价】 12.50" + std::string(7, ' ') +
                                       "【上次评级】 看平" + std::string(8, ' ') + "【上次目标价】 11.20" +
                                       std::string(5, ' '));
    // An institution without date shows neither.
    TZrReportItem undated = item;
    undated.FRPDate.clear();
    // What remains is the two blanks that separate institution and date.
    EXPECT_EQ(DetailOrgLine(BuildReportDetail("report=x|", undated)), "  ");
    // An item without rating and price reads "无" for both, as the previous values do.
    TZrReportItem bare;
    const TZrRPDetail empty = BuildReportDetail("report=x", bare);
    EXPECT_EQ(empty.RPAssess, "无");
    EXPECT_EQ(empty.RPPrice, "无");
}

TEST(AssessRules, DetailListHoldsTheLast51AndReusesOnlyViewsWithText) {
    TZrRPDetailList list;
    // 52 views go into a list that keeps 51, so R0 is pushed out and R1 becomes the oldest.
    for (int i = 0; i < 52; ++i) {
        TZrRPDetail v;
        v.RPID = "R" + std::to_string(i);
        v.RPDetail = "text";
        list.Hold(v);
    }
    EXPECT_EQ(list.Count(), 51u);
    EXPECT_EQ(list.Find("R0"), nullptr);
    ASSERT_NE(list.Find("R1"), nullptr);
    ASSERT_NE(list.Find("R51"), nullptr);
    // A view without text still takes a place: it is not found itself, yet holding it pushes R1
    // out.
    TZrRPDetail blank;
    blank.RPID = "B";
    list.Hold(blank);
    EXPECT_EQ(list.Find("B"), nullptr);  // held without text: asked again
    EXPECT_EQ(list.Find("R1"), nullptr);
}

TEST(AssessRules, CaptionsByMode) {
    EXPECT_EQ(AssessCaption(quotedata::dtAssess), "OrvaneBrevant数据 ：：最新机构观点");
    EXPECT_EQ(AssessCaption(quotedata::dtQuote), "OrvaneBrevant数据 ：：最新机构观点");
    EXPECT_EQ(AssessCaption(quotedata::dtTargetPrice), "OrvaneBrevant数据 ：：目标价分布");
    // A mode without a caption gives nullopt, which a caller can tell from an empty caption.
    EXPECT_EQ(AssessCaption(quotedata::dtLight), std::nullopt);
}

TEST(AssessRules, NinetyDaysByTheDateItself) {
    const sys_days today = sys_days(year(2026) / 12 / 30);
    const auto now = Noon(today);
    // Counted back from 30 December 2026, 91 days give 20260930 and 89 give 20261002. Text that is
    // no valid date counts as not older, including "20261332", which has eight digits but month
    // 13.
    struct Case {
        std::string date;
        bool older;
    } cases[] = {
        {YmdText(today - days(91)), true},
        {YmdText(today - days(89)), false},
        {YmdText(today), false},
        {"2026-12-01", false},  // no yyyymmdd: not older
        {"20261332", false},
        {"", false},
        {"abcdefgh", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOlderThan90Days(c.date, now), c.older) << c.date;
}

TEST(AssessRules, TargetPricesKeepOneViewPerInstitutionComparedWhole) {
    const sys_days today = sys_days(year(2026) / 12 / 30);
    // A2 stands for 中信证券, being both listed before A1 and newer. B1 stays because 中信 is merely the
    // beginning of that name, not the same institution. C1 is 91 days old and drops out; D1 at 89
    // days stays.
    const std::vector<TZrReportItem> list = {
        View("A2", "中信证券", YmdText(today - days(3))),  View("A1", "中信证券", YmdText(today - days(10))),
        View("B1", "中信", YmdText(today - days(5))),      View("C1", "国泰君安", YmdText(today - days(91))),
        View("D1", "海通证券", YmdText(today - days(89))),
    };
    const TAssessRows rows = AssessRows(list, quotedata::dtTargetPrice, 0, "", "", Noon(today));
    std::vector<std::string> ids;
    for (const auto& r : rows.Rows)
        ids.push_back(r.FRPID);
    EXPECT_EQ(ids, (std::vector<std::string>{"A2", "B1", "D1"}));
    EXPECT_EQ(rows.Chosen, 0);
    EXPECT_TRUE(AssessRows({}, quotedata::dtTargetPrice, 0, "", "", Noon(today)).Rows.empty());
}

TEST(AssessRules, FirstViewChosen) {
    const auto now = Noon(sys_days(year(2026) / 12 / 30));
    std::vector<TZrReportItem> list = {View("1", "甲", "20261220"), View("2", "乙", "20261221"),
                                       View("3", "丙", "20261221")};
    // Date 0 chooses the first row. A date chooses its first row, here 1, and an institution
    // narrows that to row 2 for 丙. No match gives -1 instead of falling back to row 0. In dtLight
    // the institution is ignored, so 丙 still gives 1.
    struct Case {
        TQVDataType mode;
        int date;
        std::string org;
        int chosen;
    } cases[] = {
        {quotedata::dtAssess, 0, "", 0},          {quotedata::dtAssess, 20261221, "", 1},
        {quotedata::dtAssess, 20261221, "丙", 2}, {quotedata::dtAssess, 20261221, "丁", -1},
        {quotedata::dtLight, 20261221, "丙", 1},  {quotedata::dtAssess, 19990101, "", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssessRows(list, c.mode, c.date, "", c.org, now).Chosen, c.chosen) << c.date << c.org;

    // The radar's views run backwards; without a date the last walked of the
    // security is chosen, with one the first of that time key.
    std::vector<TZrReportItem> radar = {View("a", "甲", "", "600000.SH"), View("b", "乙", "", "000001.SZ"),
                                        View("c", "丙", "", "600000.SH"), View("d", "丁", "", "000002.SZ")};
    // In dtQuote the date argument is matched with this time, so 1000 means "1000". The rows come
    // out as d, c, b, a; c at 1 and b at 2 both carry that time, and c is met first. For 600000.SH
    // without a time, c at 1 and a at 3 match, and the later one wins.
    radar[0].FRPTime = "0930";
    radar[1].FRPTime = "1000";
    radar[2].FRPTime = "1000";
    const TAssessRows rows = AssessRows(radar, quotedata::dtQuote, 0, "600000.SH", "", now);
    // The assertion stops the test here if rows are missing, before Rows[0] is read.
    ASSERT_EQ(rows.Rows.size(), 4u);
    EXPECT_EQ(rows.Rows[0].FRPID, "d");
    EXPECT_EQ(rows.Chosen, 3);  // "a", walked last
    // Without a security the last-match rule does not apply, and the choice is the first row, d.
    EXPECT_EQ(AssessRows(radar, quotedata::dtQuote, 0, "", "", now).Chosen, 0);
    EXPECT_EQ(AssessRows(radar, quotedata::dtQuote, 1000, "", "", now).Chosen, 1);  // "c"
}

TEST(AssessRules, CellsOfBothGrids) {
    TZrReportItem item = View("R9", "中信证券", "20261201");
    item.FRPTime = "0935";
    item.FRPAChange = -1;
    item.FRPForce = "3";
    // The assessment grid is built without a name lookup, hence the null; the quote grid below is
    // given one.
    const auto cells = AssessCells(item, quotedata::dtAssess, nullptr);
    const TAssessColumns c1 = AssessColumns(quotedata::dtAssess);
    EXPECT_EQ(cells[static_cast<std::size_t>(c1.Date)], "2026-12-01");
    EXPECT_EQ(cells[static_cast<std::size_t>(c1.Change)], "-1");
    EXPECT_EQ(cells[static_cast<std::size_t>(c1.ID)], "R9");
    // Cells are addressed by the column numbers, so headers and Count must agree when a column is
    // added.
    EXPECT_EQ(AssessHeaders(quotedata::dtAssess).size(), static_cast<std::size_t>(c1.Count));
    const auto quote =
        AssessCells(item, quotedata::dtQuote, [](const std::string&) { return std::string("浦发银行"); });
    const TAssessColumns c2 = AssessColumns(quotedata::dtQuote);
    EXPECT_EQ(quote[static_cast<std::size_t>(c2.Time)], "09:35");
    EXPECT_EQ(quote[static_cast<std::size_t>(c2.Name)], "浦发银行");
    EXPECT_EQ(quote[static_cast<std::size_t>(c2.Code)], "600000.SH");
    // A lookup that finds no name must not leave the cell blank: the code takes its place.
    const auto unnamed = AssessCells(item, quotedata::dtQuote, [](const std::string&) { return std::string(); });
    EXPECT_EQ(unnamed[static_cast<std::size_t>(c2.Name)], "600000.SH");
}

TEST(AssessRules, MarksAndStars) {
    // The flag picks the grid. In the assessment grid a number other than 1, 0 or -1 gets "？" on a
    // blue brush, and empty text gets no glyph; in the other grid "2" falls back to the orange
    // square.
    struct Case {
        const char* text;
        bool assess;
        const char* glyph;
        TBgr colour;
        std::optional<TBgr> brush;
    } cases[] = {
        {"1", true, "▲", kMarkRed, std::nullopt},     {"-1", true, "▼", kMarkGreen, std::nullopt},
        {"0", true, "■", kMarkOrange, std::nullopt},  {"2", true, "？", kMarkWhite, kMarkBlue},
        {"-2", true, "？", kMarkWhite, kMarkBlue},    {"", true, "", 0, std::nullopt},
        {"2", false, "■", kMarkOrange, std::nullopt}, {"-1", false, "▼", kMarkGreen, std::nullopt},
    };
    for (const Case& c : cases) {
        const TCellMark m = ChangeMark(c.text, c.assess);
        EXPECT_EQ(m.Glyph, c.glyph) << c.text;
        EXPECT_EQ(m.Colour, c.colour) << c.text;
        EXPECT_EQ(m.Brush, c.brush) << c.text;
    }
    // "-1" is a case of its own with ten asterisks, whereas "-5" gives nothing. Large numbers stop
    // at ten stars.
    EXPECT_EQ(InfluenceStars("-1"), "**********");
    EXPECT_EQ(InfluenceStars("3"), "★★★");
    EXPECT_EQ(InfluenceStars("x"), "");
    EXPECT_EQ(InfluenceStars("-5"), "");
    EXPECT_EQ(InfluenceStars("99999"), "★★★★★★★★★★");
}

TEST(AssessRules, Comparisons) {
    // The price column by value, a cell without a price after every price
    // whichever way the grid sorts; others in the order given.
    const TTextOrder order = [](std::string_view A, std::string_view B) {
        return platform::text::asciiCompareNoCase(A, B);
    };
    // Prices compare by value, so 9.0 comes before 12.5, although as text it would come after, and
    // 9.50 equals 9.5. A cell without a price changes its sign with the direction, because the
    // grid reverses the result when sorting downwards: "无" against 12.5 gives -1 there, which
    // reversed still puts "无" last.
    struct Price {
        const char* a;
        const char* b;
        int ascending, descending;  // the sign of the comparison, and with the grid sorting downwards
    } prices[] = {
        {"9.0", "12.5", -1, -1}, {"12.5", "9.0", 1, 1}, {"9.50", "9.5", 0, 0}, {"-1", "0", -1, -1},
        {"无", "12.5", 1, -1},   {"12.5", "无", -1, 1}, {"", "0.5", 1, -1},    {"0.5", "", -1, 1},
        {"无", "", 1, 1},        {"", "", 0, 0},
    };
    for (const Price& c : prices) {
        EXPECT_EQ(CompareAssessCells(c.a, c.b, true, order), c.ascending) << c.a << " " << c.b;
        EXPECT_EQ(CompareAssessCells(c.a, c.b, true, order, true), c.descending) << c.a << " " << c.b;
    }
    // Sorted both ways as the grid does (descending: the order reversed), the
    // empty and "无" cells stay at the end.
    for (const bool descending : {false, true}) {
        std::vector<std::string> cells = {"无", "12.5", "", "9.0", "100", "无", "9.5"};
        // Both branches are strict, so equal cells are never "less" in either direction, as
        // std::stable_sort requires.
        std::stable_sort(cells.begin(), cells.end(), [&](const std::string& A, const std::string& B) {
            const int c = CompareAssessCells(A, B, true, order, descending);
            return descending ? c > 0 : c < 0;
        });
        // Among themselves the cells without a price follow the text order and do turn with the
        // direction: the empty one leads the two "无" upwards and ends the list downwards.
        const std::vector<std::string> expected =
            descending ? std::vector<std::string>{"100", "12.5", "9.5", "9.0", "无", "无", ""}
                       : std::vector<std::string>{"9.0", "9.5", "12.5", "100", "", "无", "无"};
        EXPECT_EQ(cells, expected) << (descending ? "descending" : "ascending");
    }
    // Case is ignored here: by byte value "B" would come before "a".
    EXPECT_GT(CompareAssessCells("B", "a", false, order), 0);
    EXPECT_EQ(CompareAssessCells("abc", "ABC", false, order), 0);
    // Two numbers, or two percentages, compare by value: 9.5 is below 10 though its text is
    // greater. "10%" against "9" falls back to text, where "1" precedes "9", so the result is -1
    // although 10 is the larger number.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"-3.10%", "12.00%", -1}, {"9.5", "10", -1}, {"+2", "-3", 1},
        {"--", "12.00%", -1},     {"--", "--", 0},   {"10%", "9", -1},  // percent against number: as text
        {"-", "3", -1},           {"1.2.3", "1", 1},
    };
    for (const Case& c : cases) {
        const int r = CompareNumberCells(c.a, c.b, order);
        // The result is reduced to its sign, so the size of the returned number is left open; the
        // price cases above expect exactly -1, 0 or 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
    }
}

}  // namespace
}  // namespace research::test
