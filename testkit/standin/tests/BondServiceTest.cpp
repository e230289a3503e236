// The stand-in bond service: its answers by the byte, the envelopes it
// reads, the configurations it checks by their MD5, and its reports as the
// data broker's decoder reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <set>

#include "outside/tools/Tools.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoReport.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/Hex.h"
#include "testkit/HttpServer.h"
#include "testkit/NumberTexts.h"
#include "testkit/TempDir.h"
#include "testkit/standin/BondService.h"
#include "testkit/standin/BondWorld.h"

namespace {

using namespace testkit::standin;

std::string unzipped(const std::string& AZip) {
    std::string out;
    EXPECT_TRUE(tools::UnZipToStream(AZip, out));
    return out;
}

// The envelope a client sends for "report name=CBA.Hint zelmCode=X" from
// module "CBA", request 1001, a data request of source 1.
std::string envelope(const std::string& ACommand, int AIsData = 1) {
    std::string body = std::string(1, '\x01');
    const std::int32_t n = static_cast<std::int32_t>(ACommand.size());
    body.append(reinterpret_cast<const char*>(&n), 4).append(ACommand);
    std::string e = testkit::fromHex("03 00 00 00") + "CBA" + testkit::fromHex("E9 03 00 00 03") +
                    std::string(1, static_cast<char>(AIsData)) + std::string(1, '\x01');
    const std::int32_t length = static_cast<std::int32_t>(body.size());
    return e.append(reinterpret_cast<const char*>(&length), 4) + body;
}

TEST(BondService, AnswersByTheByte) {
    // Success, a zero, the echo 1234, a zero, update; the names "a,b"; the response.
    EXPECT_EQ(testkit::toHex(unzipped(bondDataAnswer(true, 1234, true, {"a", "b"}, "RSP"))),
              "01 00 D2 04 00 00 00 01 03 00 00 00 61 2C 62 03 00 00 00 52 53 50");
    EXPECT_EQ(testkit::toHex(unzipped(bondFileAnswer(false, 7, false, "Z"))), "00 00 07 00 00 00 00 00 01 00 00 00 5A");
}

TEST(BondService, ReadsEnvelopesAndRefusesWhatIsNone) {
    const auto q = parseBondEnvelope(envelope("report name=CBA.Hint zelmCode=110003.SH"));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->module, "CBA");
    EXPECT_EQ(q->id, 1001);
    EXPECT_EQ(q->isData, 1);
    EXPECT_EQ(q->kind, 1);
    EXPECT_EQ(q->dataSource, 1);
    EXPECT_EQ(q->command, "report name=CBA.Hint zelmCode=110003.SH");
    const BondCommand c = parseBondCommand(q->command);
    EXPECT_EQ(c.verb, "report");
    EXPECT_EQ(c.name, "CBA.Hint");
    EXPECT_EQ(c.params.at("zelmCode"), "110003.SH");
    // A calculator's nested requests are kept apart from its own keys.
    const BondCommand n = parseBondCommand(
        "report name=A params=a values=1[report name=B params=b values=2[report name=C v=3]] x=4[report name=D]");
    EXPECT_EQ(n.name, "A");
    EXPECT_EQ(n.params.at("params"), "a");
    EXPECT_EQ(n.params.at("x"), "4");
    EXPECT_EQ(n.nested,
              (std::vector<std::string>{"report name=B params=b values=2[report name=C v=3]", "report name=D"}));
    EXPECT_EQ(parseBondCommand(n.nested[0]).nested, std::vector<std::string>{"report name=C v=3"});
    std::string cut = envelope("report name=X");
    for (std::size_t n : {std::size_t{0}, std::size_t{5}, cut.size() - 1})
        EXPECT_FALSE(parseBondEnvelope(cut.substr(0, n))) << n;
    EXPECT_FALSE(parseBondEnvelope(cut + "x"));
}

TEST(BondService, ConfigurationsAreSentWhenTheClientsCopyDiffers) {
    BondService service(makeUniverse(1), 1, {});
    const std::string zip = service.gridConfigZip("CBAUI.CBAProgress");
    ASSERT_FALSE(zip.empty());
    const std::string md5 = platform::text::asciiUpper(tools::MD5Encode(zip));
    const auto fileAnswer = [&](const std::string& AMD5) {
        return unzipped(service.answer(envelope("report name=CBAUI.CBAProgress MD5Value=" + AMD5, 0)).body);
    };
    const std::string fresh = fileAnswer("");
    EXPECT_EQ(testkit::toHex(fresh.substr(0, 8)), "01 00 E9 03 00 00 00 01");
    EXPECT_EQ(fresh.substr(12), zip);
    EXPECT_EQ(testkit::toHex(fileAnswer(md5)), "01 00 E9 03 00 00 00 00 00 00 00 00");
    const std::string unknown = unzipped(service.answer(envelope("report name=CBAUI.None MD5Value=", 0)).body);
    EXPECT_EQ(unknown[0], '\0');
    // The configuration inside is the shipped XML.
    EXPECT_NE(unzipped(zip).find("c=\"CBA.Progress\""), std::string::npos);
}

TEST(BondService, ReportsFromTheUniverse) {
    testkit::TempDir tmp;
    BondService service(makeUniverse(1), 1, tmp / "bond-requests.txt");
    const std::string progress = unzipped(service.answer(envelope("report name=CBA.Progress")).body);
    std::int32_t names = 0, size = 0;
    std::memcpy(&names, progress.data() + 8, 4);
    std::memcpy(&size, progress.data() + 12 + names, 4);
    EXPECT_EQ(progress.substr(12, static_cast<std::size_t>(names)),
              "code,name,convertRatio,balanceRatio,close,convertPrice,maturity,clause");
    screener::broker::TPelmoResponse r;
    r.Deserialize(std::string_view(progress).substr(16 + static_cast<std::size_t>(names)));
    ASSERT_TRUE(r.Report);
    EXPECT_GT(r.Report->RecCount(), 10);
    EXPECT_EQ(r.Report->FZelmcodeRights.size(), static_cast<std::size_t>(r.Report->RecCount()));
    EXPECT_EQ(r.Report->GetValueAsString(0, 0), "110003.SH");
    // Two asks, two journal lines.
    service.answer(envelope("report name=CBA.Hint zelmCode=110003.SH"));
    EXPECT_EQ(tmp.read("bond-requests.txt"),
              "CBA 1001 1 1 report name=CBA.Progress\nCBA 1001 1 1 report name=CBA.Hint zelmCode=110003.SH\n");
    // An unknown report is a failed broker answer.
    const std::string none = unzipped(service.answer(envelope("report name=Nothing")).body);
    screener::broker::TPelmoResponse failed;
    failed.Deserialize(std::string_view(none).substr(16));
    EXPECT_EQ(failed.ResponseHeader.IsSuccess, 0);
    EXPECT_EQ(service.answer("garbage").status, 400);
}

// A report's names and rows as the decoder reads them (a command in
// UTF-8, sent as the client sends it, in code page 936).
struct Asked {
    std::vector<std::string> names;
    screener::broker::TPelmoResponse response;
    // A column by the answer's names, else by the report's own.
    int Col(const std::string& AName) const {
        const auto it = std::find(names.begin(), names.end(), AName);
        if (it != names.end() && !it->empty())
            return static_cast<int>(it - names.begin());
        for (std::size_t i = 0; response.Report && i < response.Report->Columns.size(); ++i)
            if (response.Report->Columns[i]->ColumnName == AName)
                return static_cast<int>(i);
        return -1;
    }
    int Rows() const { return response.Report ? response.Report->RecCount() : -1; }
    std::string Text(const std::string& AName, int ARow) const {
        return response.Report->GetValueAsString(Col(AName), ARow);
    }
    double Num(const std::string& AName, int ARow) const {
        const int c = Col(AName);
        EXPECT_GE(c, 0) << AName;
        return c < 0 ? NAN : screener::broker::ColumnValueToFloat(*response.Report->Columns[c], ARow);
    }
    // The first row whose column holds the text (-1 for none).
    int Row(const std::string& AName, const std::string& AText, int AFrom = 0) const {
        for (int r = AFrom; r < Rows(); ++r)
            if (Col(AName) >= 0 && Text(AName, r) == AText)
                return r;
        return -1;
    }
};

void ask(BondService& AService, const std::string& ACommand, Asked& AOut) {
    const std::string answer = unzipped(AService.answer(envelope(platform::text::utf8ToCp936(ACommand))).body);
    std::int32_t names = 0;
    std::memcpy(&names, answer.data() + 8, 4);
    const std::string list = platform::text::cp936ToUtf8(answer.substr(12, static_cast<std::size_t>(names)));
    AOut.names.clear();
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = list.find(',', start);
        AOut.names.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    AOut.response.Deserialize(std::string_view(answer).substr(16 + static_cast<std::size_t>(names)));
    ASSERT_TRUE(AOut.response.Report) << ACommand;
}

// The brokers keep the bonds of the kind, coupon type and remaining term
// asked for; the platform's and the swaps' histories give the trading days
// of their range and keep the rows of their filters.
TEST(BondService, BrokersAndHistoriesHonourTheirFiltersAndDates) {
    BondService service(makeUniverse(1), 1, {});
    Asked all, some;
    ask(service, "report name=SITICODataGrid dataSource=2 bondType=全部 couponType=全部 remainYear=全部", all);
    ASSERT_GT(all.Rows(), 5);
    ask(service, "report name=SITICODataGrid dataSource=2 bondType=国债 couponType=全部 remainYear=全部", some);
    ASSERT_GT(some.Rows(), 1);
    EXPECT_LT(some.Rows(), all.Rows());
    for (int r = 1; r < some.Rows(); ++r)
        EXPECT_NE(some.Text("name", r).find("国债"), std::string::npos) << some.Text("name", r);
    ask(service, "report name=SITICODataGrid dataSource=2 bondType=全部 couponType=浮息债 remainYear=全部", some);
    ASSERT_GT(some.Rows(), 1);
    for (int r = 1; r < some.Rows(); ++r)
        EXPECT_TRUE(some.Text("code", r) == "060202" || some.Text("code", r) == "050228" ||
                    some.Text("code", r) == "050224")
            << some.Text("code", r);
    ask(service, "report name=SITICODataGrid dataSource=2 bondType=全部 couponType=全部 remainYear=3-5年", some);
    for (int r = 1; r < some.Rows(); ++r) {
        EXPECT_GE(some.Num("remainYear", r), 3);
        EXPECT_LT(some.Num("remainYear", r), 5);
    }
    ask(service, "report name=CashBondReport bondType=央行票据 couponType=全部 remainYear=全部", some);
    ASSERT_EQ(some.Rows(), 2) << "the time row and 02央票05";

    // The platform's deal history: a trading day of each bond in the range.
    ask(service, "report name=BQSHHisDeal bondType=全部 couponType=全部 startDate=20261221 endDate=20261225 ", all);
    std::set<std::string> dates;
    for (int r = 0; r < all.Rows(); ++r)
        dates.insert(all.Text("Date", r));
    EXPECT_EQ(dates, (std::set<std::string>{"20261221", "20261222", "20261223", "20261224", "20261225"}));
    ask(service, "report name=BQSHHisDeal bondType=公司债 couponType=全部 startDate=20261226 endDate=20261228 ", some);
    ASSERT_GT(some.Rows(), 0);
    for (int r = 0; r < some.Rows(); ++r) {
        EXPECT_EQ(some.Text("bondType", r), "公司债");
        EXPECT_EQ(some.Text("Date", r), "20261228") << "a weekend has no trading";
    }
    ask(service,
        "report name=BQSHHisQuote bondType=全部 couponType=全部 bidPart=中信证券 startDate=20261228 endDate=20261229 "
        "columns=date,zelmCode,buyCompany,sellCompany",
        some);
    ASSERT_GT(some.Rows(), 0);
    for (int r = 0; r < some.Rows(); ++r)
        EXPECT_TRUE(some.Text("buyCompany", r) == "中信证券" || some.Text("sellCompany", r) == "中信证券");

    // The swaps' quote history: its dates and filters.
    ask(service,
        "report name=SwapHisPriceFix bidPart=工商银行 term=1Y,2Y referenceRate=全部 beginDate=20261221 "
        "endDate=20261222",
        some);
    ASSERT_GT(some.Rows(), 0);
    std::set<std::string> terms, parties;
    dates.clear();
    for (int r = 0; r < some.Rows(); ++r) {
        terms.insert(some.Text("term", r));
        parties.insert(some.Text("bidPart", r));
        dates.insert(some.Text("date", r));
    }
    EXPECT_EQ(parties, std::set<std::string>{"工商银行"});
    EXPECT_TRUE(terms.size() <= 2 && !terms.count("5Y"));
    EXPECT_EQ(dates, (std::set<std::string>{"2026-12-21", "2026-12-22"}));
}

// Every bond report reads the bond's one record: a table of bonds (inter-bank
// fixed, floating and option bonds, an exchange treasury and corporate bond,
// a convertible) walks through the quotes, the brokers, the calculators, the
// quote depth, pricing, analysis and the convertibles' pages, and each
// coupon, term and maturity is the record's, each price the record's price
// of the yield beside it.
TEST(BondService, EveryReportOfABondReadsItsOneRecord) {
    const std::vector<Security> universe = makeUniverse(1);
    BondService service(universe, 1, {});
    const int today = BondWorldToday();
    const std::string ymd = [&] {
        const std::chrono::year_month_day d{std::chrono::sys_days{std::chrono::year{1899} / 12 / 30} +
                                            std::chrono::days{today}};
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02u%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
        return std::string(text);
    }();
    // The record as the world makes it, apart from the service's.
    auto record = [&](const std::string& ACode) {
        const auto it =
            std::find_if(universe.begin(), universe.end(), [&](const Security& s) { return s.code == ACode; });
        EXPECT_NE(it, universe.end()) << ACode;
        return *BondWorld::RecordOf(*it, 1);
    };
    // A shown clean price is the record's price of the shown yield (both
    // rounded to four places: a basis point's hundredth moves the price by
    // less than a thousandth per year of duration).
    auto pricesAgree = [&](const WorldBond& w, int ADay, double APrice, double AYield, const std::string& AWhere) {
        EXPECT_NEAR(APrice, w.CleanPrice(ADay, AYield), 0.002) << AWhere << " " << w.code;
    };
    Asked a;
    // The platform's first government bond and its first other one.
    std::string exchangeTreasury, exchangeCorporate;
    ask(service, "report name=BQSHQuoteToday bondType=全部 couponType=全部", a);
    for (int r = 1; r < a.Rows(); ++r) {
        std::string& pick = a.Text("bondType", r) == "国债" ? exchangeTreasury : exchangeCorporate;
        if (pick.empty())
            pick = a.Text("zelmCode", r) + ".SH";
    }
    ASSERT_FALSE(exchangeTreasury.empty());
    ASSERT_FALSE(exchangeCorporate.empty());

    for (const std::string code : {"010107.IB", "060202.IB", "080225.IB"}) {
        const WorldBond w = record(code);
        const std::string plain = code.substr(0, code.find('.'));
        SCOPED_TRACE(code);
        // 3001: the best quotes, every band.
        ask(service,
            "report name=BestQuoteReport3 zelmCode=" + plain +
                " base=code,name,remainYear bid=bidPrice,bidYield ask=askYield,askPrice deal=dealPrice,dealYield "
                "cb=cbPrice,cbYield,duration other=coupon,rating",
            a);
        ASSERT_EQ(a.Rows(), 2) << "the band's time and the bond";
        EXPECT_NEAR(a.Num("remainYear", 1), w.Years(today), 1e-4);
        EXPECT_DOUBLE_EQ(a.Num("coupon", 1), w.coupon);
        EXPECT_EQ(a.Text("rating", 1), w.rating);
        for (const auto& [price, yield] : {std::pair{"bidPrice", "bidYield"},
                                           {"askPrice", "askYield"},
                                           {"dealPrice", "dealYield"},
                                           {"cbPrice", "cbYield"}})
            pricesAgree(w, today, a.Num(price, 1), a.Num(yield, 1), std::string("3001 ") + price);
        EXPECT_GT(a.Num("bidYield", 1), a.Num("askYield", 1));
        EXPECT_NEAR(a.Num("duration", 1), w.Risk(today, a.Num("cbYield", 1)).modified, 1e-3);
        // 3003 and the broker.
        ask(service, "report name=SITICODataGrid dataSource=2 zelmCode=" + plain, a);
        const int r = a.Row("code", plain);
        ASSERT_GT(r, 0);
        EXPECT_NEAR(a.Num("remainYear", r), w.Years(today), 1e-4);
        pricesAgree(w, today, a.Num("bidPrice", r), a.Num("bidYield", r), "3003 bid");
        pricesAgree(w, today, a.Num("askPrice", r), a.Num("askYield", r), "3003 ask");
        ask(service, "report name=CashBondReport zelmCode=" + plain, a);
        ASSERT_EQ(a.Rows(), 2);
        EXPECT_NEAR(a.Num("c2", 1), w.Years(today), 1e-4);
        EXPECT_NEAR(a.Num("c5", 1), w.CleanPrice(today, w.MarketYield(today) + 0.02), 2e-4);
        EXPECT_NEAR(a.Num("c8", 1), w.CleanPrice(today, w.MarketYield(today) - 0.02), 2e-4);
        // The calculators: the holding period's, the bond calculator's and the repos'.
        ask(service, "report name=BC2 params=code values=" + code, a);
        EXPECT_DOUBLE_EQ(a.Num("coupon", 0), w.coupon);
        EXPECT_NEAR(a.Num("price", 0), w.MarketPrice(today), 1e-4);
        EXPECT_NEAR(a.Num("ytm", 0), w.MarketYield(today), 1e-4);
        ask(service, "report name=BC1Info params=code values=" + code, a);
        EXPECT_DOUBLE_EQ(a.Num("coupon", 0), w.coupon);
        EXPECT_NEAR(a.Num("term", 0), w.Years(today), 1e-4);
        EXPECT_EQ(a.Num("maturity", 0), w.maturity);
        ask(service, "report name=BC1Calc zelmcode=" + code, a);
        EXPECT_NEAR(a.Num("Dirty", 0), w.MarketDirty(today), 1e-4);
        EXPECT_NEAR(a.Num("AI", 0), w.Accrued(today), 1e-4);
        EXPECT_NEAR(a.Num("Duration", 0), w.Risk(today, w.MarketYield(today)).macaulay, 1e-4);
        EXPECT_NEAR(a.Num("Convexity", 0), w.Risk(today, w.MarketYield(today)).convexity, 1e-4);
        ask(service, "report name=BC3BaseInfo zelmcode=" + code, a);
        EXPECT_DOUBLE_EQ(a.Num("coupon", 0), w.coupon);
        EXPECT_EQ(a.Num("maturity", 0), w.maturity);
        EXPECT_NEAR(a.Num("price", 0), w.MarketPrice(today), 1e-4);
        ask(service, "report name=BC5BaseInfo zelmcode=" + code, a);
        EXPECT_DOUBLE_EQ(a.Num("coupon", 0), w.coupon);
        // Quote depth: the bond's data, the list and the dealers' quotes.
        ask(service, "report name=QMA.BondInfo zelmCode=" + code + " date=" + ymd, a);
        ASSERT_EQ(a.Rows(), 1);
        EXPECT_DOUBLE_EQ(a.Num("couponRate", 0), w.coupon);
        EXPECT_NEAR(a.Num("remainYear", 0), w.Years(today), 1e-4);
        EXPECT_EQ(a.Text("couponType", 0), w.couponType);
        ask(service, "report name=QMA.BondAnalyse2 date=" + ymd + " couponType=全部债券 bondType=全部债券", a);
        const int listed = a.Row("code", code);
        ASSERT_GE(listed, 0);
        EXPECT_DOUBLE_EQ(a.Num("couponRate", listed), w.coupon);
        EXPECT_NEAR(a.Num("remainYear", listed), w.Years(today), 1e-4);
        ask(service, "report name=QMA.DetailPrice2 date=" + ymd + " zelmCodes=" + code, a);
        ASSERT_GT(a.Rows(), 0);
        for (int q = 0; q < a.Rows(); ++q) {
            EXPECT_NEAR(a.Num("remainYear", q), w.Years(today), 1e-4);
            pricesAgree(w, today, a.Num("buyNet", q), a.Num("buyYield", q), "depth bid");
        }
        // Pricing and analysis.
        ask(service, "report name=BABondGrid zelmcode=" + code, a);
        ASSERT_EQ(a.Rows(), 1);
        EXPECT_DOUBLE_EQ(a.Num("faceRate", 0), w.coupon);
        EXPECT_NEAR(a.Num("remainYears", 0), w.Years(today), 0.005);
        EXPECT_NEAR(a.Num("dirtyPrice", 0), w.MarketDirty(today), 1e-4);
        ask(service, "report name=BP.BondBaseInfo zelmCode=" + code, a);
        EXPECT_DOUBLE_EQ(a.Num("faceRate", 0), w.coupon);
        EXPECT_EQ(a.Text("bondType", 0), w.kind);
        ask(service, "report name=BP.CashFlow zelmCode=" + code, a);
        ASSERT_EQ(a.Rows(), w.CouponsLeft(today));
        for (int f = 0; f < a.Rows(); ++f)
            EXPECT_DOUBLE_EQ(a.Num("coupon", f), w.coupon);
        ask(service, "report name=BP.FixedAnalysis zelmCode=" + code + " curveRates=2.5", a);
        ASSERT_EQ(a.Rows(), 4);
        const double y = w.YieldAt(w.Years(today), w.DirtyAtRates(w.Years(today), {2.5}));
        EXPECT_NEAR(a.Num("value", 0), w.Risk(today, y).macaulay, 1e-3);
        EXPECT_NEAR(a.Num("value", 2), w.Risk(today, y).convexity, 1e-3);
        ask(service, "report name=BABondCompareAnalyse zelmCode=" + code + " startDate=" + ymd + " endDate=" + ymd, a);
        if (a.Rows() == 1) {  // a trade day
            EXPECT_NEAR(testkit::stodC(a.Text("YTM0", 0)), w.MarketYield(today), 1e-4);
            pricesAgree(w, today, testkit::stodC(a.Text("NetPrice0", 0)), testkit::stodC(a.Text("YTM0", 0)),
                        "comparison");
        }
        ask(service,
            "report name=BABondSensitivity zelmCodes=" + code + " minNetPrice=99 maxNetPrice=101 priceInterval=1", a);
        ASSERT_EQ(a.Rows(), 3);
        for (int p = 0; p < 3; ++p)
            pricesAgree(w, today, a.Num("netPrice", p), a.Num("ytm", p), "sensitivity");
        ask(service, "report name=BARisk zelmCodes=" + code + " analyseDate=" + ymd, a);
        EXPECT_DOUBLE_EQ(a.Num("TicketRate", 0), w.coupon);
        EXPECT_NEAR(a.Num("RemainYear", 0), w.Years(today), 1e-4);
        // The row hint.
        ask(service, "report name=Hint zelmCode=" + plain, a);
        char coupon[16];
        std::snprintf(coupon, sizeof coupon, "%s%%", testkit::fixedC(w.coupon, 2).c_str());
        EXPECT_NE(a.Text("hint", 0).find(coupon), std::string::npos) << a.Text("hint", 0);
        EXPECT_NE(a.Text("hint", 0).find("债券评级：" + w.rating), std::string::npos) << a.Text("hint", 0);
    }

    // 3002, the exchange's platform: the coupon is the record's, tied to
    // its kind, and each side's price is the price of its own yield.
    for (const std::string& code : {exchangeTreasury, exchangeCorporate}) {
        const WorldBond w = record(code);
        SCOPED_TRACE(code);
        ask(service, "report name=BQSHQuoteToday bondType=全部 couponType=全部", a);
        const int r = a.Row("zelmCode", code.substr(0, code.find('.')));
        ASSERT_GT(r, 0);
        EXPECT_DOUBLE_EQ(a.Num("Coupon", r), w.coupon);
        EXPECT_NEAR(a.Num("remainYear", r), w.Years(today), 1e-4);
        EXPECT_EQ(a.Text("bondType", r), w.kind);
        for (const auto& [price, yield] :
             {std::pair{"buyNetPrice", "buyYtm"}, {"sellNetPrice", "sellYtm"}, {"latestDealNet", "latestYtm"}})
            pricesAgree(w, today, a.Num(price, r), a.Num(yield, r), std::string("3002 ") + price);
        EXPECT_NEAR(a.Num("buyDuration", r), w.Risk(today, a.Num("buyYtm", r)).modified, 1e-3);
        ask(service, "report name=BQSHHQ bondType=全部 couponType=全部", a);
        const int m = a.Row("zelmCode", code.substr(0, code.find('.')));
        ASSERT_GT(m, 0);
        for (const char* f : {"open", "high", "low", "close", "avg", "prevClose"})
            pricesAgree(w, today, a.Num(std::string(f) + "Net", m),
                        std::string(f) == "high"  ? a.Num("lowYtm", m)
                        : std::string(f) == "low" ? a.Num("highYtm", m)
                                                  : a.Num(std::string(f) + "Ytm", m),
                        std::string("3002 market ") + f);
        ask(service, "report name=BC1Info params=code values=" + code, a);
        EXPECT_DOUBLE_EQ(a.Num("coupon", 0), w.coupon);
    }

    // The convertibles' coupons and maturity.
    const WorldBond cb = record("110003.SH");
    ASSERT_EQ(cb.schedule.size(), 6u);
    ask(service, "report name=CBA.Interest", a);
    const int r = a.Row("code", "110003.SH");
    ASSERT_GE(r, 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(a.Num("coupon" + std::to_string(i + 1), r), cb.schedule[static_cast<std::size_t>(i)]);
    EXPECT_EQ(a.Num("maturity", r), cb.maturity);
    // The conversion's progress: the balance's share left, the bond's
    // conversion price.
    ask(service, "report name=CBA.Balance", a);
    const int b = a.Row("code", "110003.SH");
    ASSERT_GE(b, 0);
    const double left = a.Num("balanceRatio", b);
    ask(service, "report name=CBA.PriceBaseInfo zelmcode=110003.SH", a);
    const double conversion = a.Num("conversionPrice", 0);
    EXPECT_NEAR(a.Num("remainYear", 0), cb.Years(BondWorldToday()), 0.01);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(a.Num("coupon" + std::to_string(i + 1), 0), cb.schedule[static_cast<std::size_t>(i)]);
    ask(service, "report name=CBA.Progress", a);
    const int p = a.Row("code", "110003.SH");
    ASSERT_GE(p, 0);
    EXPECT_EQ(a.Num("maturity", p), cb.maturity);
    EXPECT_DOUBLE_EQ(a.Num("balanceRatio", p), left);
    EXPECT_NEAR(a.Num("convertRatio", p), 100 - left, 0.011);
    EXPECT_DOUBLE_EQ(a.Num("convertPrice", p), conversion);
}

// A bond's remaining term suits its kind: a short-term note's within a
// year, a central-bank bill's within three, a convertible's six, the
// others' ten (the bills ran up to ten years, too).
TEST(BondService, EachKindOfBondRunsTheTermsOfItsKind) {
    BondService service(makeUniverse(1), 1, {});
    const int today = BondWorldToday();
    std::set<std::string> kinds;
    for (const auto& [code, w] : service.world()->Bonds()) {
        const double longest = w.kind == "短期融资券" ? 1 : w.kind == "央行票据" ? 3 : w.kind == "可转债" ? 6 : 10;
        EXPECT_GT(w.Years(today), 0) << code;
        // A maturity within a month rolls a term on.
        EXPECT_LE(w.Years(today), longest + 31 / 365.0) << code << " " << w.kind;
        kinds.insert(w.kind);
    }
    EXPECT_TRUE(kinds.count("短期融资券") && kinds.count("央行票据"));
}

// With 考虑税费设定 ticked the calculators' commands carry the bond's or the
// repo's fee keys from the shipped rules (an inter-bank bond's 25 per
// 100,000,000 and 200 a trade, an exchange bond's 0.02% with a minimum of 1
// and 0.0001%, the seven-day inter-bank repo's 10 per 10,000,000 and 100 or
// 150 of back-stage fee); each fee is recomputed here by hand from the
// amount the answer shows. The repo's sale takes the page's face amount
// and cost.
TEST(BondService, TheCalculatorsChargeTheFeesOfTheBondsOwnKeys) {
    BondService service(makeUniverse(1), 1, {});
    Asked a;
    std::string exchange;
    for (const auto& [code, w] : service.world()->Bonds())
        if (code.ends_with(".SH") && w.kind == "企业债" && exchange.empty())
            exchange = code;
    ASSERT_FALSE(exchange.empty());
    const struct {
        std::string code, keys;
        double fee(double AAmount) const {
            return code.ends_with(".IB") ? 25 * AAmount / 1e8 + 200
                                         : std::max(0.02 * AAmount / 100, 1.0) + 0.0001 * AAmount / 100;
        }
    } bonds[] = {{"010107.IB", " FB=25 BB=200 II=0 CG=0 RG=0"},
                 {exchange, " Co=0.02 CoSP=1 HF=0.0001 HFSP=0 II=25 CG=5.6 RG=0"}};
    for (const auto& b : bonds) {
        SCOPED_TRACE(b.code);
        // The holding period: a million of face bought and sold, each side its fee.
        ask(service, "report name=BC2TradeSetting zelmcode=" + b.code + " TradeVolume=100 CapitalCost=3.5" + b.keys, a);
        const double bought = a.Num("buyDirty", 0) * 100 * 10000 / 100, sold = a.Num("sellDirty", 0) * 10000;
        EXPECT_NEAR(a.Num("buyFee", 0), b.fee(bought), 1e-3);
        EXPECT_NEAR(a.Num("sellFee", 0), b.fee(sold), 1e-3);
        EXPECT_GT(a.Num("buyFee", 0), 190) << "a million's fee, not a tenth of it";
        // Without the keys, no fee.
        ask(service, "report name=BC2TradeSetting zelmcode=" + b.code + " TradeVolume=100 CapitalCost=3.5", a);
        EXPECT_EQ(a.Num("buyFee", 0), 0);
    }
    // A thousand of face: the exchange's commission is its minimum.
    ask(service,
        "report name=BC2TradeSetting zelmcode=" + exchange + " TradeVolume=0.1 CapitalCost=3.5" + bonds[1].keys, a);
    EXPECT_NEAR(a.Num("buyFee", 0), 1 + 0.0001 * a.Num("buyDirty", 0) * 0.1 * 100 / 100, 1e-4);
    // The repo's sale during its term: 500万元 of face bought at 100.2,
    // sold at 101.5, less the bond's fee.
    ask(service,
        "report name=BC3Sell zelmcode=010107.IB version=2 repoCode=OR007.IB FB=25 BB=200 II=0 CG=0 RG=0 "
        "params=sellDate,sellPrice values=,101.5 [report name=BC3Main params=volume,firPrice values=500,100.2]",
        a);
    const double amount = a.Num("sellAmount", 0);
    EXPECT_NEAR(amount, (101.5 + service.world()->Find("010107.IB")->Accrued(BondWorldToday() + 3)) * 500 * 100, 3);
    EXPECT_NEAR(a.Num("sellProfit", 0), (101.5 - 100.2) * 500 * 100 - (25 * amount / 1e8 + 200), 0.011);
    ask(service,
        "report name=BC3Sell zelmcode=010107.IB version=2 repoCode=OR007.IB params=sellDate,sellPrice values=,101.5 "
        "[report name=BC3Main params=volume,firPrice values=500,100.2]",
        a);
    EXPECT_NEAR(a.Num("sellProfit", 0), (101.5 - 100.2) * 500 * 100, 0.011) << "no fee unticked";
    // The repo itself: the front-stage fee of its first amount and the
    // back-stage fee of one collateral bond.
    ask(service,
        "report name=BC3Calc zelmcode=010107.IB version=2 repoCode=OR007.IB FR=10 BRS=100 II=0 CG=0 RG=0 sellRepo=0 "
        "[report name=BC3Main params=volume,firPrice,repoRate values=500,100.2,1.8]",
        a);
    EXPECT_NEAR(a.Num("resTax", 0), 10 * a.Num("resFirAmount", 0) / 1e7 + 100, 0.011);
    // Several bonds: the back-stage fee of several collateral bonds.
    const std::string collateral =
        " [report name=BC4Common params=repoRate values=1.8] [report name=BC4AllBond "
        "params=bondCode,volume,firPrice values=010107.IB;080025.IB,500;300,100.2;98.5]";
    ask(service, "report name=BC4Calc version=2 repoCode=OR007.IB" + collateral, a);
    const double first = a.Num("firAmount", 0);
    EXPECT_GT(first, 7e6);
    ask(service, "report name=BC4Invest version=2 repoCode=OR007.IB FR=10 BRM=150" + collateral, a);
    EXPECT_NEAR(a.Num("taxTotal", 0), 10 * first / 1e7 + 150, 0.011);
}

// A money-market row's day of rates holds together: its high and low hold
// its open, last and weighted rate, whichever report shows the day.
TEST(BondService, AMoneyMarketRowsHighAndLowHoldItsOtherRates) {
    BondService service(makeUniverse(1), 1, {});
    const struct {
        const char* command;
        int first;  // the open's column
    } reports[] = {{"report name=RepoTodayTrade", 1},
                   {"report name=IBOTodayTrade", 1},
                   {"report name=RepoHQDetailReport2", 2},
                   {"report name=B1.BQ.RepoHistoryTrade", 2}};
    for (const auto& r : reports) {
        SCOPED_TRACE(r.command);
        Asked a;
        ask(service, r.command, a);
        int checked = 0;
        for (int row = 0; row < a.Rows(); ++row) {
            const auto at = [&](int AOffset) { return a.Num("c" + std::to_string(r.first + AOffset), row); };
            const double open = at(0), high = at(1), low = at(2), last = at(3), avg = at(5);
            if (open > 1e300)
                continue;  // the band's time
            EXPECT_GE(high, std::max({open, last, avg}));
            EXPECT_LE(low, std::min({open, last, avg}));
            ++checked;
        }
        EXPECT_GT(checked, 3);
    }
}

}  // namespace

// The international broker's frame links its page on the bond server.
TEST(BondService, TheBrokersPageIsServedBesideTheService) {
    BondService service({}, 7, {});
    testkit::HttpServer server;
    service.serveOn(server);
    server.start();
    platform::http::Request q;
    q.url = "http://127.0.0.1:" + std::to_string(server.port()) + BondService::kBrokerPagePath;
    const platform::http::Response a = platform::http::perform(q);
    ASSERT_TRUE(a.completed()) << a.errorText;
    EXPECT_EQ(a.status, 200);
    EXPECT_NE(a.body.find("国际货币经纪"), std::string::npos);
    EXPECT_NE(a.body.find("-1.0000"), std::string::npos);
}
