// The stand-in's deep-information data service against the shipped subject
// files: every leaf data subject of every file, for a security of its kind,
// fetched over loopback, deciphered and unzipped as the terminal does, and
// read alike by the DOM and the fast reader of its kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

#include "deepinfo/data/tests/F9Fixtures.h"
#include "deepinfo/data/uZrF9DataReader.h"
#include "deepinfo/data/uZrF9SubjectReader.h"
#include "outside/tools/Tools.h"
#include "platform/http/Http.h"
#include "testkit/HttpServer.h"
#include "testkit/LoginService.h"
#include "testkit/NumberTexts.h"
#include "testkit/TempDir.h"
#include "testkit/standin/BondWorld.h"
#include "testkit/standin/F9DataService.h"

namespace deepinfo::data {
namespace {

using testkit::standin::Kind;
using testkit::standin::Security;

std::array<uint8_t, 16> sessionKey() { return testkit::LoginService::sessionKey(); }

class F9Standin : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("TARSK_SOURCE_DIR");
        ASSERT_TRUE(source);
        tools::Configure({source, dir.path() / "user"});
        universe = testkit::standin::makeUniverse(1, 202612);
        service = std::make_unique<testkit::standin::F9DataService>(
            universe, 1, dir.path() / "work", dir.path() / "f9-requests.txt", sessionKey(), 20261229);
        service->serveOn(server);
        server.start();
    }
    void TearDown() override {
        server.stop();
        tools::Configure({});
    }
    // The answer's data XML, deciphered and unzipped as the terminal does.
    std::string fetch(const std::string& AMid, const std::string& ACode) {
        platform::http::Request q;
        q.url = "http://127.0.0.1:" + std::to_string(server.port()) + testkit::standin::kF9DataPath + "?mid=" + AMid +
                "&w=" + ACode;
        const platform::http::Response a = platform::http::perform(q);
        EXPECT_TRUE(a.completed() && a.status == 200) << a.errorText;
        const std::array<uint8_t, 16> key = sessionKey();
        std::string zipped, xml;
        EXPECT_TRUE(tools::RijndaelDecodeStreamWithKey(a.body, zipped, std::span<const uint8_t, 16>(key)));
        EXPECT_TRUE(tools::UnZipToStream(zipped, xml));
        return xml;
    }
    std::string codeOf(const std::function<bool(const Security&)>& AWhich) const {
        for (const Security& s : universe)
            if (AWhich(s))
                return s.code;
        ADD_FAILURE() << "no security of the kind";
        return {};
    }

    testkit::TempDir dir;
    std::vector<Security> universe;
    std::unique_ptr<testkit::standin::F9DataService> service;
    testkit::HttpServer server;
};

void leaves(const TZrSubject& ASubject, std::vector<const TZrSubject*>& AOut) {
    for (int i = 0; i < ASubject.SubSubjectCount(); ++i) {
        const TZrSubject* s = ASubject.SubSubjects(i);
        if (s->SubSubjectCount() == 0 && s->FUrl.empty())
            AOut.push_back(s);
        leaves(*s, AOut);
    }
}

TEST_F(F9Standin, EveryShippedDataSubjectAnswersForItsKind) {
    using testkit::standin::stockTypeOf;
    const std::map<std::string, std::string> codes = {
        {"stock", "600000.SH"},
        {"index", "000300.SH"},
        {"miindex", "000300.SH"},
        {"fund", codeOf([](const Security& s) { return stockTypeOf(s) == "J"; })},
        {"zbond", codeOf([](const Security& s) { return stockTypeOf(s) == "Z" && kindOf(s) == Kind::Bond; })},
        {"qbond", codeOf([](const Security& s) { return stockTypeOf(s) == "Q"; })},
        {"fbond", codeOf([](const Security& s) { return stockTypeOf(s) == "F"; })},
        {"pbond", codeOf([](const Security& s) { return stockTypeOf(s) == "P"; })},
        {"cbond", codeOf([](const Security& s) { return stockTypeOf(s) == "K"; })},
        {"qz", codeOf([](const Security& s) { return stockTypeOf(s) == "QZ"; })},
        {"futures", codeOf([](const Security& s) { return kindOf(s) == Kind::CommodityFuture; })},
        {"IndexFutures", codeOf([](const Security& s) { return s.code.find("IF") != std::string::npos; })},
        {"CHINAOVERSEASTOCK", "0005.HK"},
    };
    int answered = 0;
    for (const auto& [prefix, code] : codes) {
        SCOPED_TRACE(prefix + " " + code);
        const auto root = TZrF9SubjectReader::Load(F9SubjectFile(prefix));
        ASSERT_TRUE(root);
        std::vector<const TZrSubject*> subjects;
        leaves(*root, subjects);
        ASSERT_FALSE(subjects.empty());
        const bool hongKong = prefix == "CHINAOVERSEASTOCK";
        for (const TZrSubject* subject : subjects) {
            SCOPED_TRACE(subject->FPath);
            EXPECT_TRUE(subject->FServerAlias.empty());  // the data service's own alias
            const std::string xml = fetch(subject->FPath, code);
            const auto dom = TZrF9DataReaderFactory::GetReader(hongKong ? 1 : 0)->Load(xml);
            const auto fast = TZrF9DataReaderFactory::GetReader(hongKong ? 3 : 2)->Load(xml);
            ASSERT_TRUE(dom && fast);
            ASSERT_GE(dom->Count(), 1);
            EXPECT_GE(dom->Tables(0)->RowCount(), 1);
            EXPECT_GE(dom->Tables(0)->ColumnCount(), 1);
            testing::ExpectSameDataSet(*dom, *fast, true);
            ++answered;
        }
    }
    EXPECT_GE(answered, 35);
    std::ifstream journal(dir.path() / "f9-requests.txt");
    int lines = 0;
    for (std::string line; std::getline(journal, line);)
        ++lines;
    EXPECT_EQ(lines, answered);
}

TEST_F(F9Standin, TheShippedStockSubjects) {
    const auto root = TZrF9SubjectReader::Load(F9SubjectFile("stock"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->FDefaultSubjectName, "个股资料\\公司资料\\公司概况");
    const TZrSubject* statements = root->SubSubjects(root->IndexOfSubSubject("财务报表"));
    ASSERT_TRUE(statements);
    EXPECT_TRUE(statements->FViewOptions.Contains(voExpand));
    const TZrSubject* income = statements->SubSubjects(statements->IndexOfSubSubject("利润表"));
    ASSERT_TRUE(income);
    EXPECT_EQ(income->FPath, "stock/income");
    EXPECT_TRUE(income->FButtons.Contains(tbReportStyle));
    EXPECT_FALSE(income->FButtons.Contains(tbHkReportType));
    ASSERT_EQ(income->FFieldPlans.Count(), 1);
    EXPECT_EQ(income->FFieldPlans.Items(0)->FieldByName("营业成本")->FIndent, 1);
    ASSERT_EQ(income->FConditions.Count(), 1);
    EXPECT_TRUE(income->FConditions.Items(0)->FIsTimeCondition);
    EXPECT_EQ(income->FConditions.Items(0)->SelCount(), 4);
    EXPECT_EQ(income->FReportStyleList.size(), 3u);
    const auto fund = TZrF9SubjectReader::Load(F9SubjectFile("fund"));
    ASSERT_TRUE(fund);
    const TZrSubject* reports = fund->SubSubjects(fund->IndexOfSubSubject("基金报告"));
    ASSERT_TRUE(reports && reports->SubSubjects(0));
    EXPECT_EQ(reports->SubSubjects(0)->Name(), "FactSheet");
    EXPECT_EQ(reports->SubSubjects(0)->FServerAlias, "F9SERVER");
}

TEST_F(F9Standin, FiguresAddUp) {
    const auto income = TZrF9DataReaderFactory::GetReader(2)->Load(fetch("stock/income", "600000.SH"));
    ASSERT_TRUE(income);
    const TZrDataTable& t = *income->Tables(0);
    ASSERT_EQ(t.RowCount(), 8);
    auto cents = [&](int r, const char* name) {
        return static_cast<long long>(std::get<double>(t.Rows(r)->ValueByName(name)) * 100 + 0.5 -
                                      (std::get<double>(t.Rows(r)->ValueByName(name)) < 0));
    };
    for (int r = 0; r < t.RowCount(); ++r) {
        EXPECT_EQ(cents(r, "营业收入") - cents(r, "营业成本") - cents(r, "销售费用") - cents(r, "管理费用") -
                      cents(r, "财务费用"),
                  cents(r, "营业利润"));
        EXPECT_EQ(cents(r, "利润总额") - cents(r, "所得税"), cents(r, "净利润"));
        EXPECT_FALSE(IsUnassigned(t.Rows(r)->Cells(t.IndexOf("营业收入"))->GetValue(rpCompare)));
    }
    const auto balance = TZrF9DataReaderFactory::GetReader(0)->Load(fetch("stock/balance", "600000.SH"));
    ASSERT_TRUE(balance);
    const TZrDataRow& b = *balance->Tables(0)->Rows(0);
    EXPECT_NEAR(std::get<double>(b.ValueByName("资产总计")),
                std::get<double>(b.ValueByName("负债合计")) + std::get<double>(b.ValueByName("所有者权益合计")), 0.005);
    // The free float is the universe's.
    const auto profile = TZrF9DataReaderFactory::GetReader(2)->Load(fetch("stock/profile", "600000.SH"));
    for (const Security& s : universe)
        if (s.code == "600000.SH" && s.floatShares > 0) {
            EXPECT_EQ(profile->Tables(0)->Rows(0)->ValueByName("流通股本"), TZrValue(std::int64_t{s.floatShares}));
        }
}

// A bond's profile, payments and ratings are its one record's, as on the
// bond pages: coupon, maturity, rating, and a convertible's rising coupons.
TEST_F(F9Standin, ABondsProfileIsItsRecord) {
    using testkit::standin::stockTypeOf;
    for (const auto& [path, code] :
         {std::pair{"bond", codeOf([](const Security& s) { return stockTypeOf(s) == "Z" && kindOf(s) == Kind::Bond; })},
          {"bond", codeOf([](const Security& s) { return stockTypeOf(s) == "Q"; })},
          {"cbond", codeOf([](const Security& s) { return stockTypeOf(s) == "K"; })}}) {
        SCOPED_TRACE(code);
        const Security& s =
            *std::find_if(universe.begin(), universe.end(), [&](const Security& x) { return x.code == code; });
        const std::optional<testkit::standin::WorldBond> w = testkit::standin::BondWorld::RecordOf(s, 1);
        ASSERT_TRUE(w);
        const auto profile = TZrF9DataReaderFactory::GetReader(2)->Load(fetch(std::string(path) + "/profile", code));
        ASSERT_TRUE(profile);
        const TZrDataRow& p = *profile->Tables(0)->Rows(0);
        EXPECT_NEAR(std::get<double>(p.ValueByName("票面利率")), w->coupon, 1e-9);
        const std::chrono::year_month_day maturity{std::chrono::sys_days{std::chrono::year{1899} / 12 / 30} +
                                                   std::chrono::days{w->maturity}};
        char day[16];
        std::snprintf(day, sizeof day, "%04d-%02u-%02u", int(maturity.year()), unsigned(maturity.month()),
                      unsigned(maturity.day()));
        EXPECT_EQ(p.ValueByName("到期日"), TZrValue(std::string(day)));
        if (std::string(path) == "cbond") {
            EXPECT_EQ(p.ValueByName("信用评级"), TZrValue(w->rating));
            continue;
        }
        const auto payments = TZrF9DataReaderFactory::GetReader(2)->Load(fetch("bond/payments", code));
        ASSERT_TRUE(payments);
        const TZrDataTable& flows = *payments->Tables(0);
        ASSERT_GE(flows.RowCount(), 1);
        for (int r = 0; r < flows.RowCount(); ++r)
            EXPECT_NEAR(std::get<double>(flows.Rows(r)->ValueByName("每百元付息")), w->coupon, 1e-9);
        EXPECT_EQ(flows.Rows(flows.RowCount() - 1)->ValueByName("时间"), TZrValue(std::string(day)))
            << "the last coupon with the face at maturity";
        const auto ratings = TZrF9DataReaderFactory::GetReader(2)->Load(fetch("bond/ratings", code));
        ASSERT_TRUE(ratings);
        EXPECT_EQ(ratings->Tables(0)->Rows(0)->ValueByName("债项评级"), TZrValue(w->rating));
    }
}

// Each year's figures differ from the year's before by a few percent, as a
// company's do, however long the company has been growing.
TEST_F(F9Standin, EachYearGrowsByAFewPercent) {
    std::vector<std::string> codes = {"600000.SH"};
    for (const Security& s : universe)
        if (codes.size() < 12 && !s.index && kindOf(s) == Kind::Share && s.code != codes.front())
            codes.push_back(s.code);
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        const auto income = TZrF9DataReaderFactory::GetReader(2)->Load(fetch("stock/income", code));
        ASSERT_TRUE(income && income->Count() == 1);
        const TZrDataTable& t = *income->Tables(0);
        ASSERT_EQ(t.RowCount(), 8);
        for (int r = 0; r < t.RowCount(); ++r) {
            // The growth on the same period a year before, in per cent.
            const double growth =
                testkit::stodC(ValueToText(t.Rows(r)->Cells(t.IndexOf("营业收入"))->GetValue(rpCompare)));
            EXPECT_NE(growth, 0) << r;
            EXPECT_GT(growth, -10) << r;
            EXPECT_LT(growth, 20) << r;
        }
    }
}

TEST_F(F9Standin, UnknownSubjectsAndCodesGetAnEmptyDataSet) {
    for (const auto& [mid, code] : std::vector<std::pair<std::string, std::string>>{
             {"stock/nothing", "600000.SH"}, {"stock/income", "999999.XX"}, {"", ""}}) {
        const auto set = TZrF9DataReaderFactory::GetReader(2)->Load(fetch(mid, code));
        ASSERT_TRUE(set);
        EXPECT_EQ(set->Count(), 0);
    }
    const auto hk = TZrF9DataReaderFactory::GetReader(3)->Load(fetch("hk/income", "999999.XX"));
    ASSERT_TRUE(hk);
    EXPECT_EQ(hk->Count(), 0);
    // The path in either letter case, the subject path percent-encoded in code page 936.
    platform::http::Request q;
    q.url =
        "http://127.0.0.1:" + std::to_string(server.port()) + "/PELMO/GETF9FILE.ASPX?MID=stock%2Fincome&w=600000.SH";
    EXPECT_EQ(platform::http::perform(q).status, 200);
    std::ifstream journal(dir.path() / "f9-requests.txt");
    std::string last;
    for (std::string line; std::getline(journal, line);)
        last = line;
    EXPECT_EQ(last, "stock/income 600000.SH");
    // The fact sheet the fund subjects link to.
    q.url = "http://127.0.0.1:" + std::to_string(server.port()) + testkit::standin::kF9FactSheetPath +
            "?code=" + codeOf([](const Security& s) { return testkit::standin::stockTypeOf(s) == "J"; });
    const platform::http::Response page = platform::http::perform(q);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("基金概览"), std::string::npos);
}

// An announcement's full text: its link in the data, a zipped PDF document
// under the news server's path (the prefix route), refused for others.
TEST_F(F9Standin, AnnouncementsLinkTheirFullTextAsAPdf) {
    const auto set = TZrF9DataReaderFactory::GetReader(2)->Load(fetch("stock/announcements", "600000.SH"));
    ASSERT_TRUE(set && set->Count() > 0);
    const TZrDataTable* t = set->Tables(0);
    const TZrDataColumn* full = t->ColumnByName("全文");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->FDataType, dtPDF);
    const std::string link = t->Rows(0)->Cells(full->_Index())->FAttributes.ValueByName("link");
    ASSERT_EQ(link.rfind("F9Notice\\600000.SH\\", 0), 0u) << link;
    // The text of each announcement, a nested table of one row.
    const TZrDataColumn* text = t->ColumnByName("数据集");
    ASSERT_TRUE(text);
    const TZrDataTable* body = set->TableOf(t->Rows(0)->Values(text->_Index()));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->RowCount(), 1);
    EXPECT_GE(body->IndexOf("内容"), 1);

    testkit::HttpServer news;
    service->serveAttachmentsOn(news);
    news.start();
    std::string path = link;
    std::replace(path.begin(), path.end(), '\\', '/');
    platform::http::Request q;
    q.url = news.url(std::string(testkit::standin::kF9AttachmentPath) + path);
    const platform::http::Response a = platform::http::perform(q);
    ASSERT_EQ(a.status, 200) << q.url;
    std::string pdf;
    ASSERT_TRUE(tools::UnZipToStream(a.body, pdf));
    EXPECT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    // The cross-reference table points at each object.
    const std::size_t xref = pdf.find("xref");
    ASSERT_NE(xref, std::string::npos);
    EXPECT_EQ(pdf.substr(std::stoul(pdf.substr(xref + 29, 10)), 7), "1 0 obj");
    for (const char* bad : {"F9Notice/999999.XX/1-1.pdf.zip", "F9Notice/600000.SH", "other/a.pdf.zip"}) {
        q.url = news.url(std::string(testkit::standin::kF9AttachmentPath) + bad);
        EXPECT_EQ(platform::http::perform(q).status, 404) << bad;
    }
}

}  // namespace
}  // namespace deepinfo::data
