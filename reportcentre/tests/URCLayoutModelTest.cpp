#include <gtest/gtest.h>

#include <chrono>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/format/UILanguage.h"
#include "platform/text/Text.h"
#include "reportcentre/layout/URCCustomDT.h"
#include "reportcentre/layout/URCFormInfo.h"
#include "reportcentre/layout/URCFrameContainer.h"
#include "reportcentre/layout/URCPeriods.h"
#include "reportcentre/layout/URCScriptFunctions.h"
#include "reportcentre/layout/URCSeriesMath.h"
#include "testkit/NumberTexts.h"

namespace reportcentre::layout {
namespace {

// --- binding document ----------------------------------------------------------------

TEST(URCFrameContainer, ReadsControlsAndScript) {
    const TFrameContainer full(
        R"(<root><components><a n="grid1" d="x" c="TZrURCF9Grid"/><b d="only"/>)"
        R"(<c n="chart1"/></components><script><![CDATA[begin grid1.LoadGridData; end.]]></script></root>)");
    EXPECT_EQ(full.GetControlsName(), "grid1\n\nchart1\n");
    ASSERT_EQ(full.Controls().size(), 3u);
    EXPECT_EQ(full.Controls()[0].ClassType, "TZrURCF9Grid");
    EXPECT_EQ(full.Controls()[1].Action, "only");
    EXPECT_EQ(full.GetScript(), "begin grid1.LoadGridData; end.\n");

    const TFrameContainer noScript(R"(<root><components><a n="x"/></components></root>)");
    EXPECT_EQ(noScript.GetScript(), "");
    EXPECT_EQ(noScript.GetControlsName(), "x\n");

    for (const char* broken : {"<root><components>", "<other/>", "", "Root"}) {
        const TFrameContainer c(broken);
        EXPECT_EQ(c.GetScript(), "") << broken;
        EXPECT_EQ(c.GetControlsName(), "") << broken;
    }
}

// --- catalogue nodes -------------------------------------------------------------------

TURCFormInfo FormInfoOf(const char* AXml, TURCFormInfo AInfo = {}) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(AXml));
    AInfo.LoadFromXmlNode(doc.first_child());
    return AInfo;
}

TEST(URCFormInfo, ReadsReportsAndFolders) {
    const TURCFormInfo web = FormInfoOf(R"(<T n="网页" d="url" id="w1" s="1" h="1" f="4" l="cat"/>)");
    EXPECT_EQ(web.DisplayType, udtURL);
    EXPECT_EQ(web.ID, "w1");
    EXPECT_FALSE(web.ShowSectors);
    EXPECT_TRUE(web.HotType);
    EXPECT_EQ(web.FrameType, tfHK);
    EXPECT_EQ(web.EnName, "网页");

    TURCFormInfo before;
    before.Catalog = "kept";
    const TURCFormInfo layout = FormInfoOf(R"(<t n="贝塔" en="Beta" id="uframeBeta" s="1"/>)", before);
    EXPECT_EQ(layout.DisplayType, udtDFM);
    EXPECT_TRUE(layout.ShowSectors);
    EXPECT_EQ(layout.FrameType, tfStock);
    EXPECT_EQ(layout.Catalog, "kept");
    EXPECT_EQ(layout.EnName, "Beta");

    const TURCFormInfo folder = FormInfoOf(R"(<c n="目录" id="no" f="2"/>)", before);
    EXPECT_EQ(folder.Name, "目录");
    EXPECT_EQ(folder.ID, "");
    EXPECT_EQ(folder.FrameType, tfStock);

    const std::pair<const char*, TURCFrameType> codes[] = {
        {"1", tfStock},   {"2", tfFund},   {"9", tfBrokersFinancing},
        {"14", tfTaiWan}, {"15", tfStock}, {"16", tfHKWarrant},
        {"21", tfDrovi},  {"", tfStock},   {"x", tfStock},
    };
    for (const auto& [code, type] : codes)
        EXPECT_EQ(FrameTypeOfCatalogCode(code), type) << code;
}

// --- custom links ------------------------------------------------------------------------

TEST(URCCustomDT, ParsesDisplayProtocolLinkAndPairs) {
    TZrURCCustomDTParser parser;
    parser.SetOnMacroGetter([](const std::string& AMacro) { return AMacro == "code" ? "600000" : "?"; });
    TZrURCParseResult r;
    parser.Parse("x;http://h/p?a=1&b=2&", r);
    EXPECT_FALSE(r.IsSyntxError) << r.ErrorMsg;
    EXPECT_EQ(r.DisplayText, "x");
    EXPECT_EQ(r.Protcol, upHttp);
    EXPECT_EQ(r.Url, "http://h/p?a=1&b=2&");
    ASSERT_EQ(r.ParamList.size(), 2u);
    EXPECT_EQ(r.ParamList[1].Name, "b");
    EXPECT_EQ(r.ParamList[1].Value, "2");
    EXPECT_EQ(r.KeyValuePairValue("A"), "1");
    EXPECT_EQ(r.KeyValuePairValue("none"), "");

    parser.Parse("k线;dialog://q?sec=[code]&height=300&", r);
    EXPECT_FALSE(r.IsSyntxError) << r.ErrorMsg;
    EXPECT_EQ(r.Protcol, upDialog);
    EXPECT_EQ(r.Url, "dialog://q?sec=600000&height=300&");
    ASSERT_EQ(r.MacroList.size(), 1u);
    EXPECT_EQ(r.MacroList[0].Name, "code");
    EXPECT_EQ(r.MacroList[0].Value, "");
    ASSERT_EQ(r.ParamList.size(), 1u);
    EXPECT_EQ(r.ParamList[0].Name, "height");

    // The last pair without "&" after it is not stored.
    parser.Parse("t;page://p?a=1", r);
    EXPECT_EQ(r.Protcol, upPage);
    EXPECT_TRUE(r.ParamList.empty());
}

TEST(URCCustomDT, SyntaxErrorsAreReportedNotRaised) {
    TZrURCCustomDTParser parser;
    TZrURCParseResult r;
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"x;http://h;y", "Invalid Syntx for string x;http://h;y"},
        {"x;HTTP://h/", "Invalid Syntx for string HTTP"},
        {"x;ftp://h/", "Invalid Syntx for string ftp"},
        {"[m]", "Invalid Syntx for string [m]"},
        {"x;http://h/a=1", "Invalid Syntx for string x;http://h/a=1"},
        {"x;http://h/]", "Invalid Syntx for string x;http://h/]"},
    };
    for (const Case& c : cases) {
        parser.Parse(c.text, r);
        EXPECT_TRUE(r.IsSyntxError) << c.text;
        EXPECT_EQ(r.ErrorMsg, c.message);
        EXPECT_EQ(r.InputText, c.text);
    }
    // A macro with no getter reads empty.
    parser.Parse("x;http://h/?a=[m]&", r);
    EXPECT_FALSE(r.IsSyntxError);
    EXPECT_EQ(r.Url, "http://h/?a=&");
}

// --- periods ------------------------------------------------------------------------------

std::vector<std::string> PeriodTexts(const std::vector<TURCPeriodItem>& AItems, int AYear) {
    std::vector<std::string> texts;
    for (const TURCPeriodItem& i : AItems)
        if (i.Text.rfind(std::to_string(AYear), 0) == 0)
            texts.push_back(i.Text + (i.IsGroup ? "" : "=" + i.Date));
    return texts;
}

TEST(URCPeriods, TheCurrentYearOffersOnlyPeriodsThatAreDue) {
    EXPECT_EQ(PeriodTexts(CheckListPeriods(3, 2012, 3), 2012),
              (std::vector<std::string>{"2012年报=20121231", "2012三季报=20120930", "2012中报=20120630"}));
    EXPECT_EQ(PeriodTexts(CheckListPeriods(3, 2012, 4), 2012),
              (std::vector<std::string>{"2012年报=20121231", "2012三季报=20120930", "2012中报=20120630",
                                        "2012一季报=20120331"}));
    EXPECT_EQ(PeriodTexts(CheckListPeriods(2, 2012, 6), 2012), (std::vector<std::string>{"2012年报=20121231"}));
    EXPECT_EQ(PeriodTexts(CheckListPeriods(2, 2012, 7), 2011),
              (std::vector<std::string>{"2011年报=20111231", "2011中报=20110630"}));
    const auto annual = CheckListPeriods(1, 2012, 1);
    ASSERT_EQ(annual.size(), 2u * (2012 - 2003 + 1));
    EXPECT_TRUE(annual[0].IsGroup);
    EXPECT_EQ(annual[0].Text, "2012");
    EXPECT_EQ(annual.back().Date, "20031231");
    try {
        CheckListPeriods(4, 2012, 1);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid Report Type");
    }

    EXPECT_TRUE(CheckTreePeriods(4, 2012, 1).empty());
    core::format::SwitchUILanguage(core::format::kLanguageChinese);
    auto tree = CheckTreePeriods(3, 2012, 3);
    ASSERT_EQ(tree.size(), 10u);
    EXPECT_EQ(tree[0].Text, "2012年");
    ASSERT_EQ(tree[0].Leaves.size(), 3u);
    EXPECT_EQ(tree[1].Leaves[3].Text, "2011一季");
    EXPECT_EQ(tree[1].Leaves[3].Date, "20110331");
    core::format::SwitchUILanguage(core::format::kLanguageEnglish);
    tree = CheckTreePeriods(1, 2012, 3);
    EXPECT_EQ(tree[0].Text, "2012");
    EXPECT_EQ(tree[0].Leaves[0].Text, "2012Q4");
    core::format::SwitchUILanguage(core::format::kLanguageChinese);
    EXPECT_EQ(QuarterEndDate(2011, 5), "18991231");
}

// --- series ----------------------------------------------------------------------------------

TEST(URCSeriesMath, PointsAndAxisRanges) {
    EXPECT_TRUE(PointValueOf("-").IsNull);
    EXPECT_TRUE(PointValueOf("").IsNull);
    EXPECT_DOUBLE_EQ(PointValueOf("1.25").Value, 1.25);
    EXPECT_THROW(PointValueOf("abc"), EConvertError);
    // A point's text is a number as every reader reads one; "-" and blanks
    // are no point.
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        if (c.value) {
            EXPECT_EQ(PointValueOf(c.text).Value, *c.value) << "'" << c.text << "'";
        } else if (!platform::text::trim(c.text).empty() && c.text != "-") {
            EXPECT_THROW(PointValueOf(c.text), EConvertError) << "'" << c.text << "'";
        }
    }

    struct Case {
        std::vector<double> values;
        double min, max, step;
    };
    const Case cases[] = {
        {{8, 8, 8}, 0, 9.6, 0},       {{-20, 5, 30}, -22, 33, 0},
        {{100, 600}, 0, 700, 70},      // step of 70: m between 50 and 100 rounds down to 5s
        {{-600, -100}, -700, 0, 70},   // both negative: head room below, capped at 0 above
        {{0, 10000}, 0, 12000, 1200},  // m = 1200 rounds down to a multiple of 100
        {{-8, -8}, -8.8, 0, 0},        // max 0 is no longer negative: the mixed-sign head room
    };
    for (const Case& c : cases) {
        const auto r = AdjustAxisRange(c.values);
        ASSERT_TRUE(r);
        EXPECT_DOUBLE_EQ(r->Min, c.min);
        EXPECT_DOUBLE_EQ(r->Max, c.max);
        EXPECT_DOUBLE_EQ(r->Step, c.step);
    }
    EXPECT_FALSE(AdjustAxisRange(std::vector<double>{0, 0}));
    EXPECT_FALSE(AdjustAxisRange(std::vector<double>{}));
    EXPECT_DOUBLE_EQ(AxisStep(0, 5230), 500);  // 523 -> multiple of 50
    EXPECT_DOUBLE_EQ(AxisStep(0, 1530), 150);  // 153 -> multiple of 10
    EXPECT_DOUBLE_EQ(AxisStep(0, 140), 14);
}

// --- script routines ------------------------------------------------------------------------

TEST(URCScriptFunctions, Routines) {
    EXPECT_EQ(GetChartColors(12), 0x0000FFu);
    EXPECT_EQ(GetChartColors(-1), 0x0000FFu);
    EXPECT_EQ(GetChartColors(1), 0x008000u);
    EXPECT_EQ(GetChartColors(11), 0x000000u);
    EXPECT_EQ(ConvertChar8DateToString("20110519"), "2011-05-19");
    EXPECT_EQ(ConvertChar8DateToString("20115"), "2011-5-");
    EXPECT_EQ(ToPelmoStr(""), "[]");
    EXPECT_EQ(FormatDateString("2011-05-19", "YYYY-MM-DD"), "20110519");
    EXPECT_EQ(FormatDateString("19/05/11", "dd/mm/yy", "YYYY-MM-DD"), "2011-05-19");
    EXPECT_EQ(FormatDateString("201105", "YYYYMMDD"), "20110500");

    using namespace std::chrono;
    // 2011-05-22 10:00 at UTC+8 was a Sunday (02:00 UTC).
    const system_clock::time_point sunday = sys_days{2011y / May / 22} + hours(2);
    EXPECT_EQ(GetDefTradeDate(sunday), sunday - days(2));
    EXPECT_EQ(GetDefTradeDate(sunday - days(1)), sunday - days(2));
    EXPECT_EQ(GetDefTradeDate(sunday + days(1)), sunday + days(1));
    // 23:30 UTC on Friday is already Saturday at UTC+8.
    const system_clock::time_point lateFriday = sys_days{2011y / May / 20} + hours(23) + minutes(30);
    EXPECT_EQ(GetDefTradeDate(lateFriday), lateFriday - days(1));
}

}  // namespace
}  // namespace reportcentre::layout
