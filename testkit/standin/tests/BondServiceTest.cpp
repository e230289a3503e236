// The stand-in bond service: its answers by the byte, the envelopes it
// reads, the configurations it checks by their MD5, and its reports as the
// data broker's decoder reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "outside/tools/Tools.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/Hex.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/standin/BondService.h"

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
    int Col(const std::string& AName) const {
        const auto it = std::find(names.begin(), names.end(), AName);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    }
    int Rows() const { return response.Report ? response.Report->RecCount() : -1; }
    std::string Text(const std::string& AName, int ARow) const {
        return response.Report->GetValueAsString(Col(AName), ARow);
    }
    double Num(const std::string& AName, int ARow) const { return response.Report->GetValueAsFloat(Col(AName), ARow); }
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
