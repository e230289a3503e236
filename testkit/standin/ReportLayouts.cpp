/*
 * Prepares the report centre's fixed answers and routes them on an HttpServer in one pass. Two
 * kinds leave here: XML texts held in UTF-8 and turned into code page 936, and zip archives of one
 * entry each, built through a working folder. The topic lists and the layout routes are tied by
 * hand: a list entry's l and id name the folder and file of a layout, so a new ranking report
 * needs an entry in both tables.
 */
#include "testkit/standin/ReportLayouts.h"

#include <string>

#include "platform/text/Text.h"
#include "testkit/HttpServer.h"
#include "testkit/standin/KovraService.h"
#include "testkit/standin/SurveyReport.h"

namespace testkit::standin {

// The report pages' layouts (testkit/standin/layouts, compiled in by the
// build): the M&A events chart; the M&A events report, one banded report grid
// whose data function gives the broker's command; a ranking over the
// broker's positional report (its eight columns by position) for the other
// topics.
namespace layouts {
// A const object at namespace scope is private to its source file unless declared extern, so the
// definitions need this extern too, or the link finds nothing.
extern const char* const kStockEventLayout;
extern const char* const kMAEventsLayout;
extern const char* const kRankingLayout;
}  // namespace layouts

namespace {

using layouts::kMAEventsLayout;
using layouts::kRankingLayout;
using layouts::kStockEventLayout;

// The topics' report lists (code page 936 on the wire): name, type and the
// reports (caption, id, catalogue).
struct TopicList {
    const char* Name;
    const char* Type;
    // Raw XML placed inside the root element without escaping, so an ampersand in a caption must
    // already be written as an entity here.
    const char* Body;
};
// Name is used only in the URL, which is why "M&AEvents" holds a bare ampersand while the captions
// hold an escaped one. The two bank-financing topics list the same report and so share one layout
// route.
constexpr TopicList kTopicLists[] = {
    {"M&AEvents", "1",
     R"(<c n="并购重组" en="Mergers and Acquisitions"><t n="并购事件一览" en="M&amp;A Events" id="URC00101" l="MAEvents"/>)"
     R"(<t n="并购事件图表" en="M&amp;A Events Chart" id="uframeStockEvent" l="Report" h="1"/></c>)"
     R"(<c n="重大事项" en="Major Events"><t n="重大事项排名" en="Ranking of Major Events" id="URC00103" l="Ranking"/></c>)"},
    {"MarketOverview", "1",
     R"(<c n="市场概况" en="Overview"><t n="市场排名" en="Ranking" id="URC00201" l="Ranking"/></c>)"
     R"(<c n="专题调查" en="Surveys"><t n="一周市场要情" en="Weekly Market Summary" id="URC00202" l="Survey"/>)"
     R"(<t n="股市月度简述" en="Monthly Market Brief" id="URC00203" l="Survey"/>)"
     R"(<t n="证券市场快报" en="Market Bulletin" id="URC00204" l="Survey"/></c>)"},
    {"FundMarketStatus", "2",
     R"(<c n="基金市场" en="Fund Market"><t n="基金排名" en="Fund Ranking" id="URC02801" l="Ranking"/></c>)"},
    {"BondMarket", "3",
     R"(<c n="债券市场" en="Bond Market"><t n="债券排名" en="Bond Ranking" id="URC03601" l="Ranking"/></c>)"},
    {"BankFinancing", "10",
     R"(<c n="银行理财" en="Bank Financing"><t n="理财产品排名" en="Products" id="URC02953" l="Ranking"/></c>)"},
    {"BankFinancingForLudex", "10",
     R"(<c n="银行理财" en="Bank Financing"><t n="理财产品排名" en="Products" id="URC02953" l="Ranking"/></c>)"},
};

constexpr const char* kFinanceAreaTree =
    R"(<?xml version="1.0" encoding="gb2312"?><r><a n="华东" code="HD"><a n="上海" code="SH"/>)"
    R"(<a n="江苏" code="JS"/></a><a n="华南" code="HN"><a n="广东" code="GD"/></a></r>)";

// Declared and sent as UTF-8: unlike the topic lists and the area tree, this text goes into its
// archive without conversion.
constexpr const char* kReportList =
    R"(<?xml version="1.0" encoding="utf-8"?><r>)"
    R"(<t c="Report" id="uframeStockEvent" n="并购事件" en="M&amp;A events" r="s"/></r>)";

// The folder is made first because the archive is written below it; create_directories accepts one
// that is already there and throws when it cannot make it.
std::string ZipOfOneLayout(const std::filesystem::path& AFile, const std::string& AEntry, const std::string& ABytes) {
    std::filesystem::create_directories(AFile.parent_path());
    return zipOfOne(AFile, AEntry, ABytes);
}

}  // namespace

const char* StockEventLayoutText() { return kStockEventLayout; }

void ServeReportLayouts(HttpServer& AServer, const std::filesystem::path& AWork) {
    const std::string name = std::string(kStockEventLayoutPath) + "/" + kStockEventLayoutID;
    const std::string zipped = ZipOfOneLayout(AWork / "stockevent.dfm.zip", "uframeStockEvent.dfm", kStockEventLayout);
    // One archive answers for both languages, so the two URLs give identical bytes.
    for (const char* language : {"chinese", "english"})
        AServer.answer("GET", std::string("/pelmo/URC110519/dfm/") + language + "/" + name + ".dfm.zip",
                       httpAnswer(200, zipped, "application/x-zip-compressed"));
    // The report centre's topics: lists, layouts and the finance-area tree.
    for (const TopicList& list : kTopicLists)
        AServer.answer(
            "GET", std::string("/pelmo/URC110519/") + list.Name + ".xml",
            httpAnswer(200,
                       platform::text::utf8ToCp936(std::string(R"(<?xml version="1.0" encoding="gb2312"?>)") +
                                                   "<r f=\"" + list.Type + "\">" + list.Body + "</r>"),
                       "text/xml"));
    const std::pair<std::string, std::string> layouts[] = {
        {"MAEvents/URC00101", kMAEventsLayout},
        {"Ranking/URC00103", kRankingLayout},
        {"Ranking/URC00201", kRankingLayout},
        {"Ranking/URC02801", kRankingLayout},
        {"Ranking/URC03601", kRankingLayout},
        {"Ranking/URC02953", kRankingLayout},
        {kWeeklySurveyLayoutPath, WeeklySurveyLayout()},
        {kMonthlySurveyLayoutPath, MonthlySurveyLayout()},
        {kMarketSurveyLayoutPath, MarketSurveyLayout()},
    };
    for (const auto& [path, text] : layouts) {
        // The archive and its entry are named by the part after the slash: "Ranking/URC00103"
        // gives URC00103.dfm.zip holding URC00103.dfm. The folder is dropped, so two rows with the
        // same id in different folders would write the same archive file.
        const std::string file = std::string(path).substr(std::string(path).find('/') + 1);
        const std::string archive = ZipOfOneLayout(AWork / (file + ".dfm.zip"), file + ".dfm", text);
        for (const char* language : {"chinese", "english"})
            AServer.answer("GET", std::string("/pelmo/URC110519/dfm/") + language + "/" + path + ".dfm.zip",
                           httpAnswer(200, archive, "application/x-zip-compressed"));
    }
    // Converted because the text's own head declares gb2312.
    AServer.answer("GET", "/pelmo/URC110519/FinanceAreaTree.xml",
                   httpAnswer(200, platform::text::utf8ToCp936(kFinanceAreaTree), "text/xml"));
    AServer.answer("GET", "/pelmo/urc/dfm/reports.xml.zip",
                   httpAnswer(200, ZipOfOneLayout(AWork / "reports.xml.zip", "reports.xml", kReportList),
                              "application/x-zip-compressed"));
}

}  // namespace testkit::standin
