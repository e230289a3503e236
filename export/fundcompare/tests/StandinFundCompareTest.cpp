// The shipped configurations against the stand-in comparison server and
// data broker: what the program downloads, asks and shows, end to end
// without a window.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>

#include "export/fundcompare/FundCompareConfig.h"
#include "export/fundcompare/FundCompareRules.h"
#include "outside/tools/Tools.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/standin/DataBroker.h"
#include "testkit/standin/FundCompareService.h"
#include "testkit/standin/Universe.h"

namespace fundcompare {
namespace {

namespace fs = std::filesystem;
using testkit::standin::FundCompareService;

// Built on the first call and then shared by the tests. They name codes and counts taken from it,
// such as 900001.OF, so other arguments here can break them.
const std::vector<testkit::standin::Security>& Universe() {
    static const std::vector<testkit::standin::Security> universe = testkit::standin::makeUniverse(1, 202405);
    return universe;
}

// The default index functions of a configuration, in file order.
std::vector<TIndexEntry> Defaults(TConfigManager& AConfig) {
    // Functions that are not defaults are collected too. IsDefault only sets the entry's flag, so
    // AssembleCommand can list the default ids and still ask for each index function that has
    // parameters.
    std::vector<TIndexEntry> entries;
    for (const auto& g : AConfig.FunctionsGroupList())
        for (const auto& list : g->FunctionsList)
            for (const auto& f : list->FunctionList) {
                // The flag is set only by the exact text "true". The parameter list starts empty
                // and is filled from ParamsArray in its order, which becomes the order of the
                // arguments in the command.
                TIndexEntry e{f->Id, f->Command, f->FunctionType, {}, f->IsDefault == "true"};
                for (const TParams& p : f->ParamsArray)
                    e.ParamValues.push_back(p.value);
                entries.push_back(std::move(e));
            }
    return entries;
}

platform::http::Response Get(const std::string& AUrl) {
    platform::http::Request r;
    r.url = AUrl;
    return platform::http::perform(r);
}

// The caller owns the response and has to keep it while it uses columns taken from it. Report can
// be null, so the tests assert it before reading any column.
std::unique_ptr<screener::broker::TPelmoResponse> Decode(const testkit::HttpAnswer& AAnswer) {
    auto r = std::make_unique<screener::broker::TPelmoResponse>();
    r->Deserialize(AAnswer.body);
    return r;
}

// Follows one configuration the whole way: download, unzip, parse, assemble a command for a fixed
// day, then let the broker answer it.
TEST(StandinFundCompare, TheShippedConfigurationsComeZippedAndMakeTheirCommands) {
    testkit::TempDir dir;
    // The service is declared before the server and the folder before both. Locals are destroyed
    // in reverse order, so the server goes first, while the service and the journal's folder still
    // exist.
    FundCompareService service(Universe(), 1, FundCompareService::shippedConfigFolder(), dir / "journal.txt");
    testkit::HttpServer server;
    service.serveOn(server);
    server.start();
    const testkit::standin::DataBroker broker(Universe(), 1);
    // The second field holds the ids flagged as default, the third the number of functions the
    // command asks for. That number is larger because functions that are not defaults are asked as
    // well.
    struct Case {
        TMoudleType type;
        const char* defaults;
        std::size_t functions;
    } cases[] = {{1, "101,102,103,201", 8}, {2, "401,402,501", 4}, {3, "601,602,701", 4}};
    for (const Case& c : cases) {
        const platform::http::Response zip =
            Get(server.url("/fendralweb/CloudConfig/" + IndexFileName(c.type) + ".zip"));
        ASSERT_EQ(zip.status, 200) << int(c.type);
        std::string xml;
        ASSERT_TRUE(tools::UnZipToStream(zip.body, xml));
        // Binary mode keeps line ends as they are on disk, so the comparison covers the exact
        // bytes.
        std::ifstream shipped(FundCompareService::shippedConfigFolder() / (IndexFileName(c.type) + ".xml"),
                              std::ios::binary);
        EXPECT_EQ(xml, std::string(std::istreambuf_iterator<char>(shipped), {}));
        // The configuration is parsed from the downloaded text, and no file is ever written under
        // this path.
        TConfigManager config(dir / "unused.xml");
        config.PerformText(xml);
        const TAssembledCommand command = AssembleCommand(
            Defaults(config),
            std::chrono::year_month_day(std::chrono::year(2024), std::chrono::month(5), std::chrono::day(31)), c.type);
        EXPECT_EQ(command.IndexList, c.defaults);
        // An entry here would mean that a shipped parameter holds a macro that does not expand for
        // this family.
        EXPECT_TRUE(command.Skipped.empty());
        // The broker answers one number per index function.
        const auto answer = Decode(broker.answer(IndexQueryBody(IndexQueryCommand(command.FunctionPart, "900001.OF"))));
        ASSERT_TRUE(answer->Report);
        // Two leading columns come before the figures, so family 1 with 8 functions has to bring
        // 10.
        ASSERT_EQ(answer->Report->Columns.size(), 2 + c.functions) << command.FunctionPart;
        std::vector<const screener::broker::TPelmoReportColumn*> columns;
        for (const auto& col : answer->Report->Columns)
            columns.push_back(col.get());
        // A dash would mean a missing column, a null or a value that cannot be calculated with, so
        // each function has to yield a usable number.
        for (std::size_t k = 0; k < c.functions; ++k)
            EXPECT_NE(IndexValueOfColumn(columns, k, "$result*100"), "-") << k;
    }
    EXPECT_EQ(Get(server.url("/fendralweb/CloudConfig/Other.zip")).status, 404);
}

// A fund's figures are read off one path of its NAV, so they agree side by
// side: the month's return is the NAV's change over the month, the year's
// drawdown holds the month's loss, the Sharpe ratio has the sign of the
// year's return over the risk-free 2%.
TEST(StandinFundCompare, AFundsFiguresAreOnePathsOfItsNav) {
    // The broker is called directly here, without a server in between.
    const testkit::standin::DataBroker broker(Universe(), 1);
    int funds = 0;
    for (const auto& s : Universe()) {
        // The order of the two tests matters: a code that is not a fund stops at the first and is
        // not counted. Only the first six funds are checked, though the count goes on past them.
        if (!s.code.ends_with(".OF") || ++funds > 6)
            continue;
        SCOPED_TRACE(s.code);
        // The order of these functions fixes the indexes used below. The last one gives a year
        // where a day is needed, to see how the broker answers it.
        const auto answer = Decode(broker.answer(IndexQueryBody(IndexQueryCommand(
            "F_RETURN(zelmcode,20240430,20240531);F_NAV(zelmcode,20240430);F_NAV(zelmcode,20240531);"
            "F_RETURN(zelmcode,20230531,20240531);F_VOLATILITY(zelmcode,20230531,20240531);"
            "F_SHARPE(zelmcode,20230531,20240531);F_MAXDRAWDOWN(zelmcode,20230531,20240531);F_NAV(zelmcode,2024)",
            s.code))));
        ASSERT_TRUE(answer->Report);
        ASSERT_EQ(answer->Report->Columns.size(), 10u);
        const auto value = [&](std::size_t AIndex) {
            // Skips the two leading columns and reads the first row, the only product asked.
            return screener::broker::ColumnValueToFloat(*answer->Report->Columns[2 + AIndex], 0);
        };
        const double month = value(0), start = value(1), end = value(2), year = value(3), volatility = value(4),
                     sharpe = value(5), drawdown = value(6);
        EXPECT_GT(start, 0.1);
        // A NAV that goes from 1.00 to 1.05 has to report about 0.05. The tolerance absorbs the
        // rounding of the figures.
        EXPECT_NEAR(month, end / start - 1, 1e-3);
        EXPECT_TRUE(volatility > 0.02 && volatility < 0.5) << volatility;
        // The month lies inside the year, so the year's drawdown is at least as deep as the
        // month's loss: a month of -0.03 requires -0.03 or lower. After a month of gain the bound
        // is 0.
        EXPECT_LE(drawdown, std::min(0.0, month) + 1e-9);
        // The 2% is scaled to the length of the period. From 31 May 2023 to 31 May 2024 there are
        // 366 days because of the leap day, so the limit is 0.02 * 366 / 365, about 0.02005.
        EXPECT_EQ(sharpe > 0, year > 0.02 * 366 / 365) << sharpe << " " << year;
        EXPECT_LT(value(7), 0) << "no day: no value";
    }
    // Guards against a loop that found hardly any funds and so checked next to nothing.
    EXPECT_GT(funds, 3);
}

TEST(StandinFundCompare, PagesAreTitledWithTheProductsAndIndexesAsked) {
    testkit::TempDir dir;
    FundCompareService service(Universe(), 1, FundCompareService::shippedConfigFolder(), dir / "journal.txt");
    testkit::HttpServer server;
    service.serveOn(server);
    server.start();
    const platform::http::Response page =
        Get(server.url(ComparePageUrl(1, "", "101,201", {"900001.OF", "900002.OF"}).substr(std::strlen("http://"))));
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<title>基金产品比较 900001.OF,900002.OF 指标:101,201</title>"), std::string::npos)
        << page.body;
    EXPECT_NE(page.body.find("近一月回报"), std::string::npos);
    EXPECT_NE(page.body.find("年化波动率"), std::string::npos);
    // A fund's cells are its NAV path's, as the broker gives them: a positive
    // volatility, a drawdown that holds the month's loss, a NAV.
    const platform::http::Response fund =
        Get(server.url(ComparePageUrl(1, "", "101,201,203,105,301", {"000008.OF"}).substr(std::strlen("http://"))));
    // The space after the code ties the match to the row's first cell, since the code also appears
    // elsewhere on the page.
    const std::size_t row = fund.body.find("<td>000008.OF ");
    ASSERT_NE(row, std::string::npos) << fund.body;
    std::vector<std::string> cells;
    // Starting 4 characters on steps over the row's own first tag, so the product's name cell is
    // not collected. One cell is read for each of the five indexes asked, in the order of the
    // list.
    for (std::size_t at = fund.body.find("<td>", row + 4); at != std::string::npos && cells.size() < 5;
         at = fund.body.find("<td>", at + 4))
        cells.push_back(fund.body.substr(at + 4, fund.body.find("</td>", at) - at - 4));
    ASSERT_EQ(cells.size(), 5u) << fund.body;
    // Text that is no number becomes -999, which fails the lower bounds below.
    const auto number = [&](std::size_t AIndex) { return platform::text::parseDecimal(cells[AIndex]).value_or(-999); };
    // The page shows percentages where the broker gives fractions, so this bound of 2 matches the
    // 0.02 of the broker test.
    EXPECT_GT(number(1), 2) << cells[1];
    // The cells are rounded for display, so the two may differ by a hundredth where the raw
    // figures agree.
    EXPECT_LE(number(2), std::min(0.0, number(0)) + 0.01) << cells[2] << " " << cells[0];
    EXPECT_GT(number(3), 0.1) << cells[3];
    EXPECT_EQ(cells[4], "-") << "the fund type is text";
    const platform::http::Response bank =
        Get(server.url("/fendralweb/FinanceProductCompare.aspx?productList=LC000001"));
    EXPECT_NE(bank.body.find("<title>理财产品比较 LC000001</title>"), std::string::npos);
    const platform::http::Response recommend =
        Get(server.url("/BrokerPlatformWeb/RecommendStock/RecommendMain.aspx?UserType=S&Page=record"));
    EXPECT_NE(recommend.body.find("<title>荐股服务 S</title>"), std::string::npos);
    // The journal has one line per request in the order of arrival, so its first line belongs to
    // the first page fetched above.
    std::ifstream journal(dir / "journal.txt");
    std::string first;
    std::getline(journal, first);
    EXPECT_EQ(first.rfind("GET /fendralweb/FundCompare.aspx?indexList=101,201&fundList=900001.OF,900002.OF", 0), 0u)
        << first;
}

// A user who has chosen no products yet sees the server's first three of
// the family compared, not an empty table.
TEST(StandinFundCompare, NoProductsAskedComparesTheServersFirstThree) {
    testkit::TempDir dir;
    FundCompareService service(Universe(), 1, FundCompareService::shippedConfigFolder(), dir / "journal.txt");
    testkit::HttpServer server;
    service.serveOn(server);
    server.start();
    // Counts one background style, which the page has to use exactly once for each product
    // compared. Moving on by one character after a match keeps the search from finding the same
    // place again.
    const auto rows = [](const std::string& ABody) {
        std::size_t n = 0;
        for (std::size_t at = 0; (at = ABody.find("background:#dfe8f4", at)) != std::string::npos; ++at)
            ++n;
        return n;
    };
    // The list parameter is present but empty in each address. Funds call it fundList, the other
    // pages productList.
    for (const char* path : {"/fendralweb/FundCompare.aspx?indexList=101&fundList=",
                             "/fendralweb/BrokerProductCompare.aspx?indexList=101&productList=",
                             "/fendralweb/FinanceProductCompare.aspx?productList="}) {
        const platform::http::Response page = Get(server.url(path));
        ASSERT_EQ(page.status, 200) << path;
        EXPECT_EQ(rows(page.body), 3u) << path << "\n" << page.body;
    }
    const platform::http::Response funds = Get(server.url("/fendralweb/FundCompare.aspx?indexList=101&fundList="));
    // A fund code followed by a comma shows that the page names the products the server picked,
    // joined as a list.
    EXPECT_NE(funds.body.find(".OF,"), std::string::npos) << funds.body;
}

// Bank commands travel in the body with a length in front, unlike the index queries.
TEST(StandinFundCompare, TheBrokerAnswersTheBankQuery) {
    const testkit::standin::DataBroker broker(Universe(), 1);
    const auto issuers = Decode(broker.answer(LengthPrefixedBody(kBankIssuersCommand)));
    ASSERT_TRUE(issuers->Report);
    ASSERT_GE(issuers->Report->Columns.size(), 2u);
    EXPECT_EQ(platform::text::cp936ToUtf8(screener::broker::ColumnValueToAnsiString(*issuers->Report->Columns[1], 0)),
              "工商银行");
    const auto all = Decode(broker.answer(LengthPrefixedBody(BankProductsCommand({}, {}, {}, ""))));
    // The filters work together. Position 0 of the currencies goes out as 1, as
    // BankProductsCommand counts them.
    const auto some = Decode(broker.answer(LengthPrefixedBody(BankProductsCommand({"招商银行"}, {1, 2}, {0}, "稳健"))));
    ASSERT_TRUE(all->Report && some->Report);
    EXPECT_EQ(all->Report->Columns.size(), 5u);
    EXPECT_EQ(all->Report->RecCount(), 200);
    // Without at least one row the loop below would check nothing and still pass.
    ASSERT_GT(some->Report->RecCount(), 0);
    EXPECT_LT(some->Report->RecCount(), all->Report->RecCount());
    for (int r = 0; r < some->Report->RecCount(); ++r) {
        const std::string name =
            platform::text::cp936ToUtf8(screener::broker::ColumnValueToAnsiString(*some->Report->Columns[1], r));
        // The bank comes first in the name and the keyword right after it, so this one prefix
        // proves that both filters were applied.
        EXPECT_EQ(name.rfind("招商银行稳健", 0), 0u) << name;
    }
}

TEST(StandinFundCompare, TheFamiliesAreSubSectorsOfFundsWithProducts) {
    const std::vector<testkit::standin::SectorRow> rows = testkit::standin::makeSectors(Universe());
    // The map points into rows, which must not change while it is in use. Looking up a name that
    // is missing throws and so fails the test.
    std::map<std::string, const testkit::standin::SectorRow*> byName;
    for (const auto& r : rows)
        byName[r.name] = &r;
    const auto& funds = *byName.at("基金");
    // These are the names FundSubSectorName returns for types 2, 3 and 4, so renaming a sector on
    // one side only would part the two.
    for (const char* family : {"券商集合理财类", "阳光私募类", "信托产品类"}) {
        const auto& f = *byName.at(family);
        EXPECT_EQ(f.parent, funds.id) << family;
        int styles = 0;
        for (const auto& r : rows)
            if (r.parent == f.id) {
                ++styles;
                EXPECT_EQ(r.codes.size(), 6u) << r.name;
            }
        EXPECT_EQ(styles, 2) << family;
    }
    // Bank products stand outside the fund sector, under parent "0".
    EXPECT_EQ(byName.at("理财产品")->parent, "0");
    // Comparing as text works because the codes start with six digits: "000008.OF" sorts before
    // "900000" and "900001.OF" after it.
    for (const std::string& code : byName.at("开放式基金")->codes)
        EXPECT_LT(code, "900000") << code;
}

}  // namespace
}  // namespace fundcompare
