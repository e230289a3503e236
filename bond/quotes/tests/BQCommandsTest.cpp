/*
 * Pins the exact command texts that the quote grids send, and the address and link handling of the
 * market rate page. Filters, column bands, tab numbers and codes go in, and the whole string is
 * usually compared, so parameter order, letter case and even double spaces count. An empty command
 * stands for a request that isn't made. The tests share no state; each starts from fresh filters,
 * and small tables of cases cover the code and link variants.
 */
#include <gtest/gtest.h>

#include "bond/quotes/uZrBQCommands.h"

namespace bond::quotes {
namespace {

// Code and Extra stay unset, so neither shows in a command until a test fills it.
TBQMainFilter Defaults() {
    TBQMainFilter f;
    f.BondType = "全部债券";
    f.CouponType = "全部债券";
    f.Priority = 1;
    f.Rating = "全部评级";
    f.ZTRating = "全部评级";
    return f;
}

// The band "base" with the serial column (no info), "code" and "name".
std::vector<TBQRequestBand> BaseBand() { return {{true, "base", {{false, ""}, {true, "code"}, {true, "name"}}}}; }

// The serial column is flagged false and drops out of the list, leaving base=code,name.
TEST(BQCommands, BestQuoteMainGrid) {
    EXPECT_EQ(BestQuoteMainCMD(kBestQuoteMainGrid, BaseBand(), Defaults()),
              "report name=BestQuoteReport3  base=code,name bondtype=全部债券 couponType=全部债券 priority=1 "
              "bondCredit=全部评级 companyCredit=全部评级 CreditVer=1");
    // Three rules in one command: an empty rating drops bondCredit altogether, a band without a
    // name is sent as "other", and a band flagged false vanishes even though its column y is
    // flagged true. Extra lands just before CreditVer.
    TBQMainFilter f = Defaults();
    f.Extra = OrganizationPart("全部机构");
    f.Rating.clear();
    std::vector<TBQRequestBand> bands = BaseBand();
    bands.push_back({true, "", {{true, "bidPrice"}, {true, "askPrice"}}});
    bands.push_back({false, "x", {{true, "y"}}});
    EXPECT_EQ(BestQuoteMainCMD(kBilateralQuoteMainGrid, bands, f),
              "report name=DoubleQuote3  base=code,name other=bidPrice,askPrice bondtype=全部债券 couponType=全部债券 "
              "priority=1 companyCredit=全部评级 organization=全部机构 CreditVer=1");
}

// "0" means no code, also with blanks around it, while "01" is a code. Text with an inner space or
// an equals sign is left out whole, since it would read as further parameters.
TEST(BQCommands, TypedCodes) {
    struct Case {
        std::string code;
        bool sent;
    };
    for (const Case& c : std::vector<Case>{
             {"0", false}, {" 0 ", false}, {"01", true}, {"080005", true}, {"08 priority=2", false}, {"a=b", false}}) {
        TBQMainFilter f = Defaults();
        f.Code = c.code;
        const std::string text = BestQuoteMainCMD(kBestQuoteMainGrid, BaseBand(), f);
        EXPECT_EQ(text.find(" zelmcode=") != std::string::npos, c.sent) << c.code;
        // Defaults sets priority 1, so priority=2 could come only from the typed code.
        EXPECT_EQ(text.find("priority=2"), std::string::npos);
    }
    TBQMainFilter f = Defaults();
    f.Code = "08";
    EXPECT_EQ(TodayHQMainCMD(false, f),
              "report name=BondHQAll bondtype=全部债券 couponType=全部债券 zelmcode=08 "
              "bondCredit=全部评级 companyCredit=全部评级 CreditVer=1");
    // 31 is the length of the expected text, so just the report name is compared.
    EXPECT_EQ(TodayHQMainCMD(true, f).substr(0, 31), "report name=BondHQdetailReport2");
}

// The parameter's spelling differs by tab: zelmCode on tabs 0 and 5, zelmcode on tab 2. Tab 6 has
// no command, and neither has an empty code.
TEST(BQCommands, DetailTabs) {
    const TBQGridRequest today = BestQuoteDetailRequest(0, "080005");
    EXPECT_EQ(today.Command, "report name=BestQuotedDetail zelmCode=080005");
    EXPECT_EQ(today.DataSource, 0);
    EXPECT_TRUE(today.HasBandTime);
    EXPECT_EQ(BestQuoteDetailRequest(2, "080005").Command, "report name=BondHQDetailForBestAndDOuble2 zelmcode=080005");
    EXPECT_EQ(BestQuoteDetailRequest(5, "080005").Command,
              "report name=B1.BQ.Recent1MonthBondHQHistoryDetail2 version=1 zelmCode=080005");
    EXPECT_FALSE(BestQuoteDetailRequest(5, "080005").HasBandTime);
    EXPECT_EQ(BestQuoteDetailRequest(6, "080005").Command, "");
    EXPECT_EQ(BestQuoteDetailRequest(0, "").Command, "");
    EXPECT_EQ(BestQuoteDetailRequest(1, "0800 x=1").Command, "") << "a code from the grid is checked too";
}

// The same code "0" is treated in two ways: the trade query sends zelmcode=0, the quote query
// leaves it out.
TEST(BQCommands, HistoryQueries) {
    TBQHistoryFilter f;
    f.From = "20261201";
    f.To = "20261228";
    f.BondType = "国债,企业债";
    f.CouponType = "全部债券";
    f.Code = "0";
    EXPECT_EQ(HistoryTradeCMD(false, f),
              "report name=B1.BQ.BondHistoryTrade beginDate=20261201 endDate=20261228 isShowZDBond=False "
              "bondType=国债,企业债 couponType=全部债券 zelmcode=0 CreditVer=1");
    f.ShowOptionBonds = true;
    // rfind with position 0 matches only at the start, so this is a prefix check. The detail form
    // uses report2 and names its first date "date", not beginDate.
    EXPECT_EQ(HistoryTradeCMD(true, f).rfind(
                  "report2 name=B1.BQ.BondAndRepoHistoryDetail2 date=20261201 endDate=20261228 isShowZDBond=True", 0),
              0u);
    f.Rating = "全部";
    f.ZTRating = "全部";
    // The "bid" band has no columns, so it adds nothing to the command.
    const std::string quotes = HistoryQuoteCMD(
        {{true, "", {{false, ""}, {true, "code"}, {true, "name"}}}, {true, "bid", {}}}, f, 1, "全部机构");
    EXPECT_EQ(quotes,
              "report2 name=B1.BQ.BilateralBidHistoryTrade other=code,name bondtype=国债,企业债 "
              "couponType=全部债券 priority=1 bondCredit=全部 companyCredit=全部 bidPart=全部机构 "
              "beginDate=20261201 endDate=20261228 CreditVer=1")
        << "a one-character code is not asked for";
}

// The month before keeps the day where it exists and otherwise takes the month's last: 31 March
// gives 29 February in 2024 and 28 February in 2023. January steps back into the previous year.
// The lending suffix is added once, never doubled.
TEST(BQCommands, QuoteDetailForms) {
    EXPECT_EQ(BQMonthBefore(20240331), 20240229);
    EXPECT_EQ(BQMonthBefore(20230331), 20230228);
    EXPECT_EQ(BQMonthBefore(20240115), 20231215);
    EXPECT_EQ(LendingCode("IBO001"), "IBO001.IB");
    EXPECT_EQ(LendingCode("IBO001.IB"), "IBO001.IB");

    // Same command as tab 0 of BestQuoteDetailRequest, but with data source 1 and no band time.
    const TBQGridRequest bond = QuoteDetailRequest(TBQDetailKind::Bond, 0, "080025.IB", 20240331);
    EXPECT_EQ(bond.Command, "report name=BestQuotedDetail zelmCode=080025.IB");
    EXPECT_EQ(bond.DataSource, 1);
    EXPECT_FALSE(bond.HasBandTime);
    EXPECT_EQ(QuoteDetailRequest(TBQDetailKind::Bond, 1, "", 20240331).Command, "");
    EXPECT_EQ(QuoteDetailRequest(TBQDetailKind::Bond, 6, "080025.IB", 20240331).Command, "") << "a host tab";
    EXPECT_EQ(QuoteDetailRequest(TBQDetailKind::Lending, 0, "IBO001", 20240331).Command, "");
    EXPECT_EQ(QuoteDetailRequest(TBQDetailKind::Lending, 1, "IBO001", 20240331).Command,
              "report name=IBOTodayTradeDetail2 zelmCode=IBO001.IB");
    EXPECT_EQ(QuoteDetailRequest(TBQDetailKind::Lending, 2, "", 20240331).Command,
              "report name=B1.BQ.IBOHistoryTrade beginDate=20240229 endDate=20240331 zelmCode=.IB");
    // The code's parameter depends on the kind: repoCode for this buyout tab, tradeCode for the
    // pledged history below, where R007 goes out without a suffix.
    const TBQGridRequest repo = QuoteDetailRequest(TBQDetailKind::BuyoutRepo, 1, "OR007.IB", 20240331);
    EXPECT_EQ(repo.Command, "report name=BoRepoDealHQDetailReport2 repoCode=OR007.IB");
    EXPECT_TRUE(repo.IsLastAlwaysBottom);
    EXPECT_EQ(QuoteDetailRequest(TBQDetailKind::PledgeRepo, 2, "R007", 20240331).Command,
              "report name=B1.BQ.RepoHistoryTrade beginDate=20240229 endDate=20240331 tradeCode=R007");
}

}  // namespace
}  // namespace bond::quotes

#include "bond/quotes/uZrMIBLinks.h"

namespace bond::quotes {
namespace {

// The user name is percent-encoded as UTF-8, so & becomes %26, = becomes %3D and 中 becomes three
// bytes. Unencoded, the & would start a second parameter and the # would cut the query short.
TEST(BQBenchmarkRates, AddressAndLinks) {
    const std::string url = MarketRateInfoUrl("127.0.0.1:8080", "U10001");
    EXPECT_EQ(url, "http://127.0.0.1:8080/Pelmo/web/Bond/InterestRate/MarketRateInfo.aspx?&USERID=U10001");
    EXPECT_EQ(url.find("sessionid"), std::string::npos);
    // A user name holding query characters stays one value.
    EXPECT_EQ(
        MarketRateInfoUrl("h", "a&zelm.sessionid=x#y 中"),
        "http://h/Pelmo/web/Bond/InterestRate/MarketRateInfo.aspx?&USERID=a%26zelm.sessionid%3Dx%23y%20%E4%B8%AD");

    struct Case {
        std::string url;
        TMIBLinkAction action;
        std::string code;
    };
    // The marker matches in either letter case, and the code comes back in capitals without its
    // %22 quotes: 204001.sh gives 204001.SH. Links that aren't charts leave the code empty.
    for (const Case& c : std::vector<Case>{
             {"http://h/Pelmo/web/Bond/InterestRate/!KLINE(%22600000.SH%22)", TMIBLinkAction::KLine, "600000.SH"},
             {"http://h/x/!kline(%22204001.sh%22)", TMIBLinkAction::KLine, "204001.SH"},
             {"http://h/Pelmo/web/Bond/InterestRate/MarketRateHistory.aspx?d=1", TMIBLinkAction::Navigate, ""},
             {"http://h/Pelmo/web/Bond/Curve", TMIBLinkAction::Curve, ""},
             {"about:blank", TMIBLinkAction::Navigate, ""},
         }) {
        std::string code;
        EXPECT_EQ(MIBLinkAction(c.url, code), c.action) << c.url;
        EXPECT_EQ(code, c.code) << c.url;
    }
    std::string code;
    // A code of 200 letters is cut to 96 rather than refused.
    MIBLinkAction("http://h/!KLINE(%22" + std::string(200, 'A') + "%22)", code);
    EXPECT_EQ(code.size(), 96u) << "a hundred characters, less the opening quote";
}

}  // namespace
}  // namespace bond::quotes
