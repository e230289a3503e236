// A calculator grid against the stand-in bond service over loopback: its
// configuration downloaded, cached and checked by MD5 on the next start,
// its request posted and the answer written into its cells.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>

#include "bond/base/tests/B1TestKit.h"
#include "bond/base/uZrB1Client.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/calc/uZrBCTaxCalc.h"
#include "bond/calc/ui/uZrBCGrid.h"
#include "platform/file/AtomicFile.h"
#include "testkit/Paths.h"

namespace {

using namespace bond::calc;
using namespace bond::calc::ui;

struct Standin : bond::test::BondServiceFixture {
    std::unique_ptr<TZrBCThreadManager> bc;
    void SetUp() override {
        BondServiceFixture::SetUp();
        bc = std::make_unique<TZrBCThreadManager>(*manager);
    }
    void TearDown() override {
        bc.reset();
        BondServiceFixture::TearDown();
    }
    void Wire(TZrBCGrid& AGrid) {
        AGrid.Name = "BC2BaseInfo";
        AGrid.Env = Env(std::make_shared<bond::base::TZrB1Log>(dir / "log"));
        AGrid.Manager = bc.get();
    }
    std::vector<std::string> Commands() {
        std::vector<std::string> out;
        for (const auto& r : service.requests())
            out.push_back(r.command);
        return out;
    }
};

TEST_F(Standin, BC2BaseInfoIsCachedCheckedAndAnswered) {
    const std::vector<testkit::standin::Security>& all = bond::test::BondUniverse();
    std::string code, name;
    for (const auto& s : all)
        if (s.code == "010107.IB")
            code = s.code, name = s.name;
    ASSERT_FALSE(code.empty());
    {
        TZrBCGrid grid;
        Wire(grid);
        bool done = false;
        DownloadBCGridXML(&grid, grid.Env, *bc, "BC1", [&] { done = true; });
        ASSERT_TRUE(PumpUntil([&] { return done; }));
        ASSERT_NE(grid.FindCellInfoByName("ytm"), nullptr);
        EXPECT_EQ(grid.ReportName(), "BC2");
        const std::filesystem::path zip = grid.Env.UserFolder / "B1" / "BC" / "BC2BaseInfo.zip";
        ASSERT_TRUE(std::filesystem::exists(zip));
        EXPECT_EQ(Commands().back(), "report name=BC2BaseInfo MD5Value=");
        // The first request asks for the initial values of the code.
        grid.SetZelmCode(code);
        ASSERT_TRUE(EnsureBCCellValue(*grid.FindCellInfoByName("price")));
        SetBCCellText("98.5", grid.FindCellInfoByName("price"));
        grid.QueryData(nullptr);
        ASSERT_TRUE(PumpUntil([&] { return grid.HasData(); }));
        EXPECT_EQ(Commands().back().rfind("report name=BC2 Type=1 zelmcode=010107.IB params=code,price,ytm", 0), 0u)
            << Commands().back();
        EXPECT_EQ(GetBCCellText(grid.FindCellInfoByName("name")), name);
        // A yield to maturity: a higher price gives a lower yield.
        const double low = grid.FindCellInfoByName("ytm")->Data->As<double>();
        SetBCCellText("101.5", grid.FindCellInfoByName("price"));
        grid.QueryData(nullptr);
        ASSERT_TRUE(PumpUntil([&] { return grid.FindCellInfoByName("ytm")->Data->As<double>() != low; }));
        EXPECT_LT(grid.FindCellInfoByName("ytm")->Data->As<double>(), low);
    }
    // The next start: the cache shows, the service finds it current.
    TZrBCGrid again;
    Wire(again);
    int loads = 0;
    again.OnConfigLoaded = [&](TZrBCGrid&) { ++loads; };
    bool done = false;
    DownloadBCGridXML(&again, again.Env, *bc, "BC1", [&] { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    const std::string md5 = bond::base::GetFileMD5(again.Env.UserFolder / "B1" / "BC" / "BC2BaseInfo.zip");
    EXPECT_EQ(Commands().back(), "report name=BC2BaseInfo MD5Value=" + md5);
    EXPECT_EQ(loads, 1);
}

// The stand-in's reports of one bond asked as the calculators ask them.
struct World : bond::test::BondServiceFixture {
    screener::broker::TPelmoReport* report = nullptr;
    std::unique_ptr<bond::base::TZrB1Client> client;
    void Ask(const std::string& ACommand) {
        client = std::make_unique<bond::base::TZrB1Client>(bond::base::B1PoolTransport(context->pool));
        client->Post("http://127.0.0.1:" + std::to_string(server.port()) + "/b1/b1.aspx", "BC", ACommand, 1, 1, 1);
        ASSERT_TRUE(client->DecodeToPelmoReport()) << ACommand;
        report = client->Response().Report.get();
        ASSERT_NE(report, nullptr);
    }
    double Num(const std::string& AName, int ARow = 0) {
        const auto& names = client->ColumnNameList();
        const auto it = std::find(names.begin(), names.end(), AName);
        EXPECT_NE(it, names.end()) << AName;
        return it == names.end() ? NAN : report->GetValueAsFloat(static_cast<int>(it - names.begin()), ARow);
    }
    static int Today() {
        using namespace std::chrono;
        return static_cast<int>(
            (floor<days>(system_clock::now() + hours(8)) - sys_days{year{1899} / December / day{30}}).count());
    }
};

// A bond's coupon, maturity and price are the same in every report, and
// its yields, accrued interest and cash flows are those of its schedule:
// annual coupons on the maturity's day, recomputed here from the flows.
TEST_F(World, EveryReportOfABondAddsUpToOneSchedule) {
    const std::string code = "080025.IB";
    Ask("report name=BC1Info zelmcode=" + code);
    const double coupon = Num("coupon"), term = Num("term");
    const int maturity = static_cast<int>(Num("maturity")), today = Today();
    EXPECT_NEAR(term, (maturity - today) / 365.0, 1e-4);
    Ask("report name=BC1CashFlow zelmcode=" + code);
    const int flows = report->RecCount();
    ASSERT_GE(flows, 1);
    EXPECT_EQ(static_cast<int>(Num("CFDate", flows - 1)), maturity);
    EXPECT_DOUBLE_EQ(Num("CFPrincipal", flows - 1), 100);
    for (int k = 0; k < flows; ++k) {
        EXPECT_EQ(static_cast<int>(Num("CFDate", k)), maturity - (flows - 1 - k) * 365) << k;
        EXPECT_NEAR(Num("CFCoupon", k), coupon, 1e-4);
    }
    // The schedule by hand: the last coupon a year before the next.
    const int next = maturity - (flows - 1) * 365;
    const double accrued = coupon * (365 - (next - today)) / 365.0;
    const auto present = [&](double AYield) {
        double p = 0;
        for (int k = 0; k < flows; ++k)
            p += (coupon + (k == flows - 1 ? 100 : 0)) / std::pow(1 + AYield / 100, (next + 365 * k - today) / 365.0);
        return p;
    };

    // The holding-period calculator: a clean price given, its yield to
    // maturity (no current yield).
    Ask("report name=BC2 Type=1 zelmcode=" + code + " params=code,price,ytm modified=0,1,0 values=" + code + ",99.5,");
    EXPECT_NEAR(Num("coupon"), coupon, 1e-4);
    const double ytm = Num("ytm");
    EXPECT_NEAR(present(ytm), 99.5 + accrued, 2e-3) << "yield " << ytm;
    EXPECT_GT(std::fabs(ytm - coupon / 99.5 * 100), 1e-3);

    // The outright repo: the same maturity, coupon and accrued interest.
    Ask("report name=BC3BaseInfo zelmcode=" + code);
    EXPECT_EQ(static_cast<int>(Num("maturity")), maturity);
    EXPECT_NEAR(Num("coupon"), coupon, 1e-4);
    const double price = Num("price");
    EXPECT_NEAR(present(Num("ytm")), price + accrued, 2e-3);
    Ask("report name=BC3Main zelmcode=" + code + " repoCode=OR007.IB");
    EXPECT_NEAR(Num("firAI"), accrued, 1e-4);
    EXPECT_NEAR(present(Num("firYtm")), Num("firFullPrice"), 2e-3);
    EXPECT_EQ(static_cast<int>(Num("matDate")), today + 7);
    const int matDay = today + 7;
    const int matNext = matDay >= next ? next + 365 : next;
    EXPECT_NEAR(Num("matAI"), coupon * (365 - (matNext - matDay)) / 365.0, 1e-4);

    // The repo's fees as the settings give them: per 10,000,000 of the
    // amount and the back-stage fee of one bond.
    Ask("report name=BC3Calc zelmcode=" + code + " repoCode=OR007.IB FR=10 BRS=100");
    const double amount = Num("resFirAmount");
    EXPECT_NEAR(Num("resTax"), std::round((amount * 10 / 10000000 + 100) * 100) / 100, 0.006);
}

// The stand-in's securities carry the types and sectors the fee rules
// read, so that with the shipped settings every kind of repo, lending and
// bond gets its own fee text: pledge-style and outright repos of both
// markets by their terms, central-bank bills by their row, the exchange's
// local-government bonds by theirs.
TEST(StandinFees, TheStandinsSecuritiesReachEveryFeeRule) {
    const std::vector<testkit::standin::Security>& all = bond::test::BondUniverse();
    std::map<std::string, std::string> types;
    for (const auto& s : all)
        types[s.code] = testkit::standin::stockTypeOf(s);
    std::set<std::pair<std::string, std::string>> members;
    std::map<std::string, std::string> firstOf;
    for (const auto& row : testkit::standin::makeSectors(all))
        for (const std::string& code : row.codes) {
            members.insert({row.name, code});
            firstOf.emplace(row.name, code);
        }
    for (const char* sector : {"公司债", "地方政府债", "可分离转债存债"})
        ASSERT_TRUE(firstOf.count(sector)) << sector;
    const std::filesystem::path etc = testkit::binDir().parent_path() / "etc" / "BondAnalysis";
    TZrTaxRateContainer rates = TZrTaxRateStorage::LoadFromFile(etc / kTaxRateConfigFile);
    // Told apart from the corporate bonds' row.
    rates.BondTaxRateContainer.SHEBondExchangeTaxRates[1].Commission = 0.03;  // DIFANG
    rates.BondTaxRateContainer.SZEBondExchangeTaxRates[1].Commission = 0.03;
    TZrBCTaxCalc calc{
        TZrBCSecurityLookup{[&](const std::string& c) { return types.count(c) ? types.at(c) : std::string(); },
                            [&](const std::string& s, const std::string& c) {
                                return members.count({s, c}) > 0;
                            }}};
    calc.SetTaxRateContainer(&rates);
    calc.RepoTermFile = etc / kRepoTermFile;
    const std::string local = firstOf.at("地方政府债");
    const std::string localFee =
        local.ends_with(".SH") || local.ends_with(".SZ") ? " Co=0.03 CoSP=1 HF=0.0001 HFSP=0" : "";
    struct Case {
        std::string code;
        bool multi;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{
             {"R007.IB", false, " FR=10 BRS=100"},
             {"R3M.IB", false, " FR=30 BRS=100"},
             {"OR007.IB", true, " FR=10 BRM=150"},
             {"OR021.IB", false, " FR=20 BRS=100"},
             {"204007.SH", false, " Co=0.005 CoSP=0 HF=0 HFSP=0"},
             {"202003.SH", false, " Co=0.003 CoSP=0 HF=0 HFSP=0"},
             {"131801.SZ", false, " Co=0.005 CoSP=0 HF=0 HFSP=0"},
             {"020005.IB", false, " FB=25 BB=200"},
             {"010107.IB", false, " FB=25 BB=200"},
             {local, false, localFee},
         })
        EXPECT_EQ(calc.GetTradeRateStr(c.code, c.multi, false), c.text) << c.code;
    EXPECT_EQ(types.at("IBO001.IB"), "CJ");
    EXPECT_EQ(calc.GetRepoBaseDaysStr("IBO001.IB"), " Day=360");
    EXPECT_EQ(calc.GetRepoTermDays("R1M.IB"), "28");
    EXPECT_EQ(calc.GetRepoTermDays("OR1M.IB"), "28");
    EXPECT_EQ(calc.GetRepoTermDays("202007.SH"), "07");
    // Central-bank bills carry no income tax; medium-term notes do.
    EXPECT_EQ(calc.GetCorpTaxRateStr("020005.IB", false), " II=0 CG=0 RG=0");
    EXPECT_EQ(types.at("101451.IB"), "T");
}

}  // namespace
