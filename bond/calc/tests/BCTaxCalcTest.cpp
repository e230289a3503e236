// The fee and tax texts by market, type and sector; the local fee; the
// repo-term table that repo fees are matched by.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "bond/calc/uZrBCRepoTerm.h"
#include "bond/calc/uZrBCTaxCalc.h"
#include "outside/tools/ZipWriter.h"
#include "platform/file/AtomicFile.h"
#include "testkit/TempDir.h"

namespace {

using namespace bond::calc;

struct Fees : ::testing::Test {
    testkit::TempDir dir{"bcfees"};
    // Security types by code. A code that isn't listed, such as 999999.SH, gets an empty type,
    // which is how the tests reach the "unknown security" cases.
    std::map<std::string, std::string> types{{"010107.SH", "Z"}, {"122001.SH", "Q"},  {"122002.SH", "Q"},
                                             {"122003.SZ", "Q"}, {"080025.IB", "F"},  {"OR007.IB", "G"},
                                             {"204007.SH", "G"}, {"IBO001.IB", "CJ"}, {"000001.OF", "Z"}};
    // Sector membership as (sector, code) pairs. Both bonds are also of type "Q", so each can
    // match two rows of the fee table and the order of the rows decides.
    std::set<std::pair<std::string, std::string>> sectors{{"公司债", "122001.SH"}, {"地方政府债", "122002.SH"}};
    std::vector<std::string> log;
    TZrTaxRateContainer rates;
    // The callbacks read types and sectors through this, so calc is declared after them and is
    // destroyed first.
    TZrBCTaxCalc calc{
        TZrBCSecurityLookup{[this](const std::string& c) { return types.count(c) ? types[c] : std::string(); },
                            [this](const std::string& s, const std::string& c) {
                                return sectors.count({s, c}) > 0;
                            }}};

    void SetUp() override {
        // The rows that can compete get different commissions, so the number in a fee text shows
        // which row was chosen.
        auto& she = rates.BondTaxRateContainer.SHEBondExchangeTaxRates;
        she[0].Commission = 0.02;  // 国债 Z
        she[0].CommissionSP = 1;
        she[0].HandleFee = 0.001;
        she[1].Commission = 0.03;  // DIFANG
        she[2].Commission = 0.04;  // Q
        she[4].Commission = 0.05;  // GONGSI
        auto& ib = rates.RepoTaxRateContainer.InterBankRepoExchangeTaxRates;
        ib[4].Commission = 10;  // 07
        // The two handle fees differ so that the "multi" flag shows in the text: true gives
        // BRM=150 from HandleFee, false gives BRS=100 from HandleFeeSP.
        ib[4].HandleFee = 150;
        ib[4].HandleFeeSP = 100;
        auto& shRepo = rates.RepoTaxRateContainer.SHERepoExchangeTaxRates;
        shRepo[4].Commission = 0.01;
        shRepo[4].CommissionSP = 5;
        rates.BondTaxRateContainer.InterBankTaxRates[2].FrontStage = 25000000;  // F, per 100,000,000
        rates.BondTaxRateContainer.InterBankTaxRates[2].BackStage = 0;
        // Three different day counts, so a result names the row it came from.
        rates.RepoBaseDayContainer[0].Day = 360;
        rates.RepoBaseDayContainer[1].Day = 365;
        rates.RepoBaseDayContainer[2].Day = 366;
        // calc keeps using this container, not a snapshot: tests change rates after this call and
        // the next result shows the change.
        calc.SetTaxRateContainer(&rates);
        calc.OnLog = [this](const std::string& l) { log.push_back(l); };
        // OR007.IB fits both "or007" and the later, shorter "OR00"; the first entry wins, so its
        // term is 07 and not 99. The empty name would begin any code, and the element's own name
        // (e or x) plays no part.
        const std::string xml =
            "<t><e n='or007' v='07'/><x n='204007' v='07'/><e n='OR00' v='99'/><e n='' v='01'/></t>";
        calc.RepoTermFile = dir / "BCRepoTerm.dat";
        platform::file::writeFileAtomic(calc.RepoTermFile, {tools::ZipOneEntry(xml, "BCRepoTerm.xml")});
    }
};

TEST_F(Fees, TradeFeeTextsByMarketTypeAndSector) {
    struct Case {
        const char* code;
        bool multi;
        const char* text;
    };
    // The first row that fits wins: 122001.SH gets 0.04 from "Q" although its sector row would
    // give 0.05, and 122002.SH gets 0.03 from its sector row before "Q" is reached. The last two
    // cases give an empty text: one code has a type but no fee table for its market, the other has
    // no type.
    for (const Case& c : std::initializer_list<Case>{
             {"010107.SH", false, " Co=0.02 CoSP=1 HF=0.001 HFSP=0"},
             // "Q" precedes "GONGSI" in the rows; "DIFANG" precedes "Q".
             {"122001.SH", false, " Co=0.04 CoSP=0 HF=0 HFSP=0"},
             {"122002.SH", false, " Co=0.03 CoSP=0 HF=0 HFSP=0"},
             {"080025.IB", false, " FB=25000000 BB=0"},
             {"OR007.IB", true, " FR=10 BRM=150"},
             {"OR007.IB", false, " FR=10 BRS=100"},
             {"204007.SH", false, " Co=0.01 CoSP=5 HF=0 HFSP=0"},
             {"000001.OF", false, ""},
             {"999999.SH", false, ""},
         })
        EXPECT_EQ(calc.GetTradeRateStr(c.code, c.multi, false), c.text) << c.code;
    // The log line shows that the repo's fee row was found through the term table: the code gave
    // 07, and 07 picked the row.
    EXPECT_NE(std::find(log.begin(), log.end(), "GetRepoTermDays AZelmCode=OR007.IB;Result=07"), log.end());
}

TEST_F(Fees, TaxAndDayTextsAndTheLocalFee) {
    rates.CorpTaxRateContainer[4].InterestIncomeTax = 20;  // ,Q
    EXPECT_EQ(calc.GetCorpTaxRateStr("122001.SH", false), " II=20 CG=0 RG=0");
    // The shipped rows store ",CIJI": the sub-level flag alone finds none.
    EXPECT_EQ(calc.GetCorpTaxRate("999999.SH", true), &rates.CorpTaxRateContainer[0]);
    // The two look-ups differ on a miss: GetCorpTaxRate falls back to the first row, so a pointer
    // that isn't null is no proof of a match, while the text stays empty.
    EXPECT_EQ(calc.GetCorpTaxRateStr("999999.SH", true), "");
    // Scanned from the last row for the text, from the first for the number.
    EXPECT_EQ(calc.GetRepoBaseDaysStr("OR007.IB"), " Day=365");
    EXPECT_EQ(calc.GetRepoBaseDays("204007.SH"), 360);
    // Each kind of repo finds its own row: 366 is the third row's count, where the interbank and
    // exchange repos above got 365 and 360.
    EXPECT_EQ(calc.GetRepoBaseDaysStr("IBO001.IB"), " Day=366");
    EXPECT_EQ(calc.GetBankBaseDays(), 366);
    EXPECT_EQ(calc.GetTradeRate("080025.IB", 0, false), 0);
    // With the front stage at zero, the 0.25 below can come only from the back stage.
    rates.BondTaxRateContainer.InterBankTaxRates[2].FrontStage = 0;
    rates.BondTaxRateContainer.InterBankTaxRates[2].BackStage = 250;
    EXPECT_DOUBLE_EQ(calc.GetTradeRate("080025.IB", 1000000, false), 0.25);
    // Minimum charges win when the percentage is smaller.
    EXPECT_DOUBLE_EQ(calc.GetTradeFee("010107.SH", 1000, false), 1 + 0.01);
    // In the bond case above, 0.02 percent of 1000 is 0.2, below the minimum of 1, so 1 is
    // charged; the handle fee has no minimum and stays 0.01. Here the commission of 10 works out
    // per ten million, 20 for 20000000, and 100 is HandleFeeSP because "multi" is false.
    EXPECT_DOUBLE_EQ(calc.GetTradeFee("OR007.IB", 20000000, false), 20 + 100);
}

TEST(RepoTerm, FirstEntryInFileOrderWinsNamesUpperCased) {
    TZrBCRepoTerm t;
    std::vector<std::string> log;
    t.OnLog = [&](const std::string& l) { log.push_back(l); };
    t.LoadFromStream("<r><a n='or0' v='x'/><b n='OR007' v='07'/><c n='' v='1'/></r>");
    // "or0" and "x" are upper-cased on loading, and OR0 wins over the longer OR007 because it
    // comes first. The code asked for isn't upper-cased, so the small letters in the next line
    // find nothing.
    EXPECT_EQ(t.GetRepoTerm("OR007.IB"), "X");
    EXPECT_EQ(t.GetRepoTerm("or007.IB"), "");
    EXPECT_EQ(t.GetRepoTerm(""), "");
    t.LoadFromStream("<r><a n='x'");
    // A failed load also empties the list. Terms of the earlier load don't linger, and the error
    // goes to the log instead of being thrown.
    EXPECT_TRUE(t.ValueList().empty());
    EXPECT_EQ(log.size(), 1u);
    testkit::TempDir dir{"repoterm"};
    // A missing file counts as having no terms and isn't logged: the log grows from one line to
    // two only with the damaged file below.
    t.LoadConfigFile(dir / "missing.dat");
    EXPECT_EQ(t.GetRepoTerm("OR007.IB"), "");
    // Not a zip: logged, empty.
    platform::file::writeFileAtomic(dir / "bad.dat", {"not a zip"});
    t.LoadConfigFile(dir / "bad.dat");
    EXPECT_EQ(log.size(), 2u);
    // A zip that would unpack past its cap is refused.
    platform::file::writeFileAtomic(dir / "big.dat",
                                    {tools::ZipOneEntry("<r>" + std::string(std::size_t{5} << 20, ' ') + "</r>", "x")});
    // The entry holds 5 << 20 blanks, 5242880 bytes once unpacked, and the cap applies to that
    // unpacked size. Like the other failures, it is logged and leaves the list empty.
    t.LoadConfigFile(dir / "big.dat");
    EXPECT_EQ(log.size(), 3u);
    EXPECT_TRUE(t.ValueList().empty());
}

}  // namespace
