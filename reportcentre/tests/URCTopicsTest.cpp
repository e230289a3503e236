/*
 * Checks the tables and parsers behind the report centre without opening a window: topic ids and
 * actions, tool buttons by frame type and role, text conversions, report lists and area trees read
 * from XML, record filtering, and links built from cell text. Literal inputs go straight to a
 * function and the result is compared with fixed values. The UI language and the server tree depth
 * outlive a single test, so a test that changes one puts it back. The filter test drives a grid
 * and a decoded report together, and the link tests share one made-up server environment.
 */
#include <gtest/gtest.h>

#include "core/xml/XmlHelpers.h"

#include <algorithm>
#include <set>

#include "core/format/UILanguage.h"
#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/common/URCTopics.h"
#include "reportcentre/grid/URCGridFilter.h"
#include "reportcentre/grid/URCReportGrid.h"
#include "reportcentre/layout/URCReportList.h"
#include "reportcentre/layout/URCWebLinks.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"

namespace reportcentre::tests {
namespace {

using namespace layout;

TEST(URCTopics, CommandsActionsAndTheirTags) {
    const auto commands = URCTopicCommands();
    ASSERT_EQ(commands.size(), 72u);
    // A set drops duplicates, so 72 entries here and 72 commands above prove that no id is used
    // twice.
    std::set<int> ids;
    for (const TURCTopicCommand& c : commands)
        ids.insert(c.ID);
    EXPECT_EQ(ids.size(), 72u);
    EXPECT_EQ(commands.front().ID, 1801);
    EXPECT_EQ(commands.back().ID, 3612);
    // Every command but 2972 has its action.
    for (const TURCTopicCommand& c : commands)
        EXPECT_EQ(GetTopicAction(c.ID) != nullptr, c.ID != 2972) << c.ID;

    const TURCTopicAction* events = GetTopicAction(1806);
    // The lookup answers null for an unknown id, as 1234 shows below. ASSERT_NE leaves the test at
    // that point, where EXPECT_NE would go on to read through the null pointer.
    ASSERT_NE(events, nullptr);
    EXPECT_STREQ(events->TreeName, "M&AEvents");
    EXPECT_EQ(events->FrameType, tfStock);
    EXPECT_EQ(events->Tag, 10);
    // The screener's and the old bank products' ids have actions, no command.
    ASSERT_NE(GetTopicAction(2954), nullptr);
    ASSERT_NE(GetTopicAction(2964), nullptr);
    EXPECT_EQ(GetTopicAction(2964)->Special, TURCTopicSpecial::BankFinancing);
    EXPECT_EQ(GetTopicAction(1827)->FrameType, -1);
    EXPECT_EQ(GetTopicAction(1234), nullptr);
    EXPECT_STREQ(VersionRoleCode(vtSormi), "S6");
    EXPECT_STREQ(VersionRoleCode(vtDrovi), "S9");
}

TEST(URCTopics, ToolButtonSetsByTypeAndRole) {
    struct Case {
        TURCFrameType Type;
        const char* Role;
        std::size_t Count;
    };
    // The role changes the set within one type: a stock frame offers 17 buttons to "S2" and 19 to
    // "S". An empty set is a valid answer too, as for tfFundManager.
    const Case cases[] = {
        {tfStock, "S2", 17},  {tfStock, "S", 19},         {tfFund, "S2", 3},       {tfFund, "S", 6},
        {tfBond, "S9", 7},    {tfBond, "S", 9},           {tfFutures, "S", 5},     {tfTarskKaplen, "S", 11},
        {tfFundSales, "", 3}, {tfBankFinancing, "S6", 5}, {tfFundManager, "S", 0}, {tfHKWarrant, "S", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TopicToolButtons(c.Type, c.Role).size(), c.Count) << c.Type << c.Role;
    const auto s2 = TopicToolButtons(tfStock, "S2");
    // 1806 is one of the buttons "S2" goes without. Under "S" it stands at index 10, so the order
    // is pinned as well as the number.
    EXPECT_EQ(std::count(s2.begin(), s2.end(), 1806), 0);
    EXPECT_EQ(TopicToolButtons(tfStock, "S")[10], 1806);
    const auto bonds = TopicToolButtons(tfBond, "S9");
    // Counts cannot be negative, so a sum of 0 means that both ids are absent.
    EXPECT_EQ(std::count(bonds.begin(), bonds.end(), 3606) + std::count(bonds.begin(), bonds.end(), 3607), 0);
    // Every button offered has its item, and the items' one separator.
    for (int type = tfStock; type <= tfDrovi; ++type)
        for (int id : TopicToolButtons(static_cast<TURCFrameType>(type), "S6"))
            EXPECT_TRUE(id == 0 || FindURCToolItem(id)) << id;
    ASSERT_EQ(URCToolItems().size(), 75u);
    EXPECT_EQ(URCToolItems()[66].ID, 0);
    EXPECT_STREQ(FindURCToolItem(1806)->NameCN, "并购事件");
}

TEST(URCFunctions, TopicTypeTextsDatesCodesAndColours) {
    EXPECT_EQ(FrameTypeOfCatalogCode("15"), tfStock);
    EXPECT_EQ(FrameTypeOfCatalogCode("2"), tfFund);
    EXPECT_EQ(FrameTypeToLetterCode(tfHKWarrant), "s");
    EXPECT_EQ(FrameTypeToLetterCode(tfFund), "f");
    EXPECT_EQ(FrameTypeOfFavCode("hkw"), tfHKWarrant);
    // Letter case does not matter here, and a name that is not resolved falls back to tfStock
    // instead of failing.
    EXPECT_EQ(FrameTypeFromName("TFFUND"), tfFund);
    EXPECT_EQ(FrameTypeFromName("tfFinancing"), tfStock);
    EXPECT_EQ(FrameTypeFromName("nothing"), tfStock);

    // The text becomes CP936 before it is escaped: 中 is the two bytes D6 D0 there, hence %D6%D0. A
    // blank turns into a plus and the slash stays.
    EXPECT_EQ(URLEncodeAnsi("a b/中"), "a+b/%D6%D0");
    // The characters that structure an address pass through, so a whole query string can be
    // encoded in one call; of those listed only the tilde is escaped.
    EXPECT_EQ(URLEncodeAnsi("x=1&y?#*,-._:@~"), "x=1&y?#*,-._:@%7E");
    EXPECT_EQ(GetQuarterEndDateText(2024, 2), "20240630");
    EXPECT_EQ(GetQuarterEndDateText(2024, 4), "20241231");
    // A quarter past 4 raises no error; it comes out as a date in 1899.
    EXPECT_EQ(GetQuarterEndDateText(2024, 5), "18991231");

    struct DateCase {
        const char *Text, *Pattern, *Format, *Expected;
    };
    // Bad input gives a date, not an error. A day that its month lacks (31 February) or text
    // shorter than the pattern yields 18991230, while month 13 and day 40 are cut back to 12 and
    // 31. A missing day becomes 30, and an unreadable year becomes 1899 with month and day kept.
    const DateCase dates[] = {
        {"110519", "YYMMDD", "", "20110519"},
        {"20240231", "YYYYMMDD", "", "18991230"},
        {"202405", "YYYYMM", "", "20240530"},
        {"2024", "YYYYMMDD", "", "18991230"},
        {"20241340", "YYYYMMDD", "yyyy-mm-dd", "2024-12-31"},
        {"xx0519", "YYMMDD", "", "18990519"},
    };
    for (const DateCase& d : dates)
        EXPECT_EQ(ConvertDateText(d.Text, d.Pattern, d.Format), d.Expected) << d.Text << " " << d.Pattern;

    // The short name drops the leading zeros, and the way back does not restore them: URC0012345
    // becomes R12345, which returns as URC12345.
    EXPECT_EQ(ReportIDToShortName("URC0012345"), "R12345");
    EXPECT_EQ(ShortNameToReportID("r12345"), "URC12345");
    EXPECT_EQ(GetIndexColor(2), 0xFF0000u);
    EXPECT_EQ(GetIndexColor(12), 0x0000FFu);
}

// Literals in this source are UTF-8, while the list parsers are given CP936 bytes, as a document
// declared gb2312 holds.
std::string Cp936(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }

TEST(URCReportList, ReadsCategoriesReportsTypesAndTheSelection) {
    EXPECT_EQ(URCReportListPath("M&AEvents"), "/pelmo/URC110519/M&AEvents.xml");
    // The root's f="2" makes this a fund list. The last element under the root is neither a
    // category nor a report, so the one node expected below also proves that it is skipped.
    const std::string list = Cp936(R"(<?xml version="1.0" encoding="gb2312"?>)"
                                   R"(<r f="2"><c n="分类" en="Group">)"
                                   R"(<t n="甲" en="A" id="URC1" l="cat"/>)"
                                   R"(<t n="乙" id="URC2" h="1" f="1"/>)"
                                   R"(<c n=""><t n="隐" id="URC9"/></c>)"
                                   R"(<t n="丙" id="URC2" d="url"/>)"
                                   R"(</c><x n="别的"/></r>)");
    TURCReportList r = ParseReportList(list, "");
    EXPECT_EQ(r.FrameType, tfFund);
    ASSERT_EQ(r.Nodes.size(), 1u);
    const TURCReportNode& group = r.Nodes[0];
    EXPECT_EQ(group.Caption, "分类");
    EXPECT_TRUE(group.Expanded);
    EXPECT_EQ(group.Info, nullptr);
    // The category with an empty caption is gone with its report.
    ASSERT_EQ(group.Children.size(), 3u);
    EXPECT_EQ(group.Children[0].Info->FrameType, tfFund);  // the list's type
    EXPECT_EQ(group.Children[0].Info->Catalog, "cat");
    EXPECT_EQ(group.Children[1].Info->FrameType, tfStock);
    EXPECT_EQ(group.Children[1].Image, 4);
    EXPECT_EQ(group.Children[2].Info->DisplayType, udtURL);
    // The selection is a path of child indexes from the root: node 0, then its child 0. With no id
    // wanted, the first report is taken.
    EXPECT_EQ(r.Selected, (std::vector<int>{0, 0}));
    // A wanted id: its last occurrence.
    EXPECT_EQ(ParseReportList(list, "URC2").Selected, (std::vector<int>{0, 2}));

    // Captions are chosen while parsing, so the language only has to be English during that call.
    // It is set back before the checks, which keeps a failing one from leaving it switched for
    // later tests.
    core::format::SwitchUILanguage(core::format::kLanguageEnglish);
    r = ParseReportList(list, "");
    core::format::SwitchUILanguage(core::format::kLanguageChinese);
    EXPECT_EQ(r.Nodes[0].Caption, "Group");
    EXPECT_EQ(r.Nodes[0].Children[1].Caption, "乙");  // no "en": the Chinese one

    // Without the root's "f" a report without its own is a stock report.
    const TURCReportList plain = ParseReportList(Cp936(R"(<r><t n="甲" id="a"/></r>)"), "");
    EXPECT_EQ(plain.FrameType, -1);
    EXPECT_EQ(plain.Nodes.at(0).Info->FrameType, tfStock);
    // Empty text, XML cut off inside a tag and a wrong root element each give an empty list, with
    // no exception to catch.
    for (const char* bad : {"", "<r><t n=", "<x><t n=\"a\"/></x>"})
        EXPECT_TRUE(ParseReportList(bad, "").Nodes.empty()) << bad;

    const auto areas = ParseFinanceAreaTree(Cp936(R"(<r><a n="华东" code="E"><b n="上海" code="SH"/></a></r>)"));
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].Children.at(0).Code, "SH");
    EXPECT_TRUE(ParseFinanceAreaTree("nothing").empty());
}

// A list nested ALevels deep: categories, a report at the bottom.
std::string NestedList(int ALevels, const char* AOpen = "<c n=\"c\">", const char* AClose = "</c>") {
    std::string xml = "<r>";
    // Counting from 1 makes one wrapper fewer than ALevels, because the report itself is the last
    // level: for 4 there are three categories and the report.
    for (int i = 1; i < ALevels; ++i)
        xml += AOpen;
    // The bottom element carries both an id and a code, so the same text can be read as a report
    // list or as an area tree.
    xml += "<t n=\"t\" id=\"t\" code=\"t\"/>";
    for (int i = 1; i < ALevels; ++i)
        xml += AClose;
    return xml + "</r>";
}

TEST(URCReportList, ListsAndAreaTreesNestedPastTheDepthSettingAreRefusedWhole) {
    // The program's setting, lowered: as deep as it allows reads, one more
    // level is refused whole.
    core::SetServerTreeDepth(4);
    TURCReportList r = ParseReportList(NestedList(4), "");
    ASSERT_EQ(r.Nodes.size(), 1u);
    // Three categories and the report make a path of four indexes, which shows that the deepest
    // level was reached.
    EXPECT_EQ(r.Selected.size(), 4u);
    EXPECT_TRUE(ParseReportList(NestedList(5), "").Nodes.empty());
    EXPECT_EQ(ParseFinanceAreaTree(NestedList(4, "<a n=\"a\" code=\"a\">", "</a>")).size(), 1u);
    EXPECT_TRUE(ParseFinanceAreaTree(NestedList(5, "<a n=\"a\" code=\"a\">", "</a>")).empty());
    // The depth is a setting of the whole process; left at 4 it would make later tests refuse
    // deeper lists.
    core::SetServerTreeDepth(core::kDefaultServerTreeDepth);
    // A server's answer nested far past any stack: refused, nothing walked.
    EXPECT_TRUE(ParseReportList(NestedList(200000), "").Nodes.empty());
    EXPECT_TRUE(ParseFinanceAreaTree(NestedList(200000, "<a>", "</a>")).empty());
}

TEST(URCGridFilter, EveryEntryMustMatchAndAChangedFilterSeesAllRecordsAgain) {
    // The response owns the report and the grid is handed a bare pointer to it. Declared first,
    // the response is destroyed last and outlives the grid.
    screener::broker::TPelmoResponse response;
    response.Deserialize(testkit::pelmo::reportAnswer(testkit::pelmo::encodeTextReport(
        {"KIND", "MKT"}, {{"A", "SH"}, {"B", "SH"}, {"A", "SZ"}, {"A", "SH"}, {"a", "SH"}})));
    TZrURCReportGrid grid;
    TZrGridBand& band = grid.AddBand();
    for (const char* name : {"KIND", "MKT"})
        band.AddColumn().ColumnName = name;
    grid.SetReport(response.Report.get());
    grid.Bind();
    grid.SetFilter(true);
    // FilterValues picks the column that the next FilterChoice applies to. FilterReportGrid then
    // rebuilds RowInfos: records 0, 2 and 3 have KIND "A", and adding MKT "SH" leaves 0 and 3.
    grid.FilterValues(&band.Column(0));
    grid.FilterChoice("A");
    FilterReportGrid(grid, *response.Report);
    EXPECT_EQ(response.Report->RowInfos.size(), 3u);  // letter case kept: "a" is not "A"
    grid.FilterValues(&band.Column(1));
    grid.FilterChoice("SH");
    FilterReportGrid(grid, *response.Report);
    ASSERT_EQ(response.Report->RowInfos.size(), 2u);
    // Row is the zero-based record number in the report, not the position among the kept rows: the
    // second kept row is record 3.
    EXPECT_EQ(int{response.Report->RowInfos[1].Row}, 3);  // copied out of the packed record
    EXPECT_EQ(grid.RowCount(), grid.FirstDataRow() + 2);
    // Nothing kept: one empty row.
    grid.FilterValues(&band.Column(1));
    grid.FilterChoice("HK");
    FilterReportGrid(grid, *response.Report);
    EXPECT_TRUE(response.Report->RowInfos.empty());
    EXPECT_EQ(grid.RowCount(), grid.FirstDataRow() + 1);
}

// A fixed environment for the link tests. Aliases are looked up in lower case, so any spelling of
// a known one resolves, and an unknown one comes back unchanged.
TURCLinkEnv LinkEnv() {
    TURCLinkEnv env;
    env.AddressOf = [](const std::string& AAlias) {
        const std::string a = platform::text::asciiLower(AAlias);
        if (a == "rppserver")
            return std::string("10.0.0.1:81");
        if (a == "newsserver")
            return std::string("10.0.0.2:82");
        if (a == "zelmreportserver")
            return std::string("10.0.0.3:83");
        return AAlias;
    };
    env.Aliases = {"RppServer", "NewsServer"};
    env.UserID = "u7";
    env.SessionID = "s9";
    // Each address that AddressOf resolves contains this prefix and therefore counts as the
    // program's own.
    env.IsOwnUrl = [](std::string_view AUrl) { return AUrl.find("10.0.0.") != std::string_view::npos; };
    return env;
}

TEST(URCWebLinks, ReportPagesAndWebReports) {
    const TURCLinkEnv env = LinkEnv();
    TURCWebAction a = ReportWebPageFor("评级", "600000.SH", env);
    // The first argument selects the page and the code loses its market suffix on the way:
    // 600000.SH is sent as 600000.
    EXPECT_EQ(a.Module, "SingleRating");
    EXPECT_EQ(a.Url,
              "http://10.0.0.1:81/Zelmrpphost/default.aspx?&version=ZelmTembra_1_0&tabid=1&col=10101"
              "&module=SingleRating&StockCode=600000");
    EXPECT_NE(ReportWebPageFor("预测", "600000.SH", env).Url.find("col=10201&module=SingleEPS"), std::string::npos);
    a = ReportWebPageFor("报告链接", "600000.SH", env);
    EXPECT_EQ(a.Width, 1024);
    EXPECT_TRUE(a.Url.ends_with("value=600000&userid=u7")) << a.Url;
    // What follows the colon is a path, appended below a fixed folder on the news server.
    a = ReportWebPageFor("申报稿链接:2024/a.pdf", "600000.SH", env);
    EXPECT_EQ(a.Url, "http://10.0.0.2:82/zelmnet/2024/a.pdf");
    EXPECT_EQ(ReportWebPageFor("", "600000.SH", env).Kind, TURCWebAction::None);
    EXPECT_EQ(ReportWebPageFor("看;", "600000.SH", env).Kind, TURCWebAction::None);

    // An alias is replaced both as the bare host name and in square brackets within the query,
    // whatever its letter case.
    EXPECT_EQ(WebReportUrl("http://rppserver/Path/Page.aspx?q=[NewsServer]&x=1", env),
              "http://10.0.0.1:81/Path/Page.aspx?q=10.0.0.2:82&x=1");
}

TEST(URCWebLinks, CustomLinksOpenOnlyWebPagesAndKeepTheSessionAtHome) {
    const TURCLinkEnv env = LinkEnv();
    // The caption comes from the title parameter, in lower case, and not from the text before the
    // semicolon. The path keeps its case, and a height that is not given stays 0.
    TURCWebAction a = InterpretCustomLink("新闻;http://[newsserver]/News/List.aspx?title=News&width=800&", env);
    EXPECT_EQ(a.Kind, TURCWebAction::Page);
    EXPECT_EQ(a.Module, "Details");
    EXPECT_EQ(a.Caption, "news");
    EXPECT_EQ(a.Width, 800);
    EXPECT_EQ(a.Height, 0);
    EXPECT_TRUE(a.Url.starts_with("http://10.0.0.2:82/News/List.aspx")) << a.Url;

    // The placeholders are filled in only for an own address. The same link to another host,
    // below, still opens but with both values empty.
    a = InterpretCustomLink("看;HTTP://[newsserver]/a?s=[session]&u=[userid]&", env);
    EXPECT_NE(a.Url.find("s=s9&u=u7"), std::string::npos) << a.Url;
    a = InterpretCustomLink("看;http://elsewhere.example/a?s=[session]&u=[userid]&", env);
    EXPECT_NE(a.Url.find("s=&u=&"), std::string::npos) << a.Url;

    // The ie scheme asks for the external browser and is rewritten to http.
    a = InterpretCustomLink("看;ie://www.example.com/a", env);
    EXPECT_EQ(a.Kind, TURCWebAction::Browser);
    EXPECT_EQ(a.Url, "http://www.example.com/a");
    // These schemes are recognised but lead to no action, which differs from the error given for
    // the links after them.
    for (const char* inert : {"看;cmd://x?command=f9&", "看;page://x?command=f9&", "看;dialog://q?dlgtype=1&"})
        EXPECT_EQ(InterpretCustomLink(inert, env).Kind, TURCWebAction::None) << inert;
    for (const char* bad : {"看;file://etc/passwd", "看;a;http://x"}) {
        a = InterpretCustomLink(bad, env);
        EXPECT_EQ(a.Kind, TURCWebAction::Error) << bad;
        EXPECT_TRUE(a.Message.starts_with("Please handle error:")) << a.Message;
        EXPECT_TRUE(a.Url.empty());
    }
}

}  // namespace
}  // namespace reportcentre::tests
