// The information pages F10 opens and the payouts they list.
#include "testkit/standin/CorporateActions.h"
#include "testkit/standin/InfoPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testkit::standin::infoPageHtml;
using testkit::standin::Payout;
using testkit::standin::payoutsOf;
using testkit::standin::Security;

const Security* find(const std::vector<Security>& universe, const std::string& code) {
    const auto it = std::find_if(universe.begin(), universe.end(), [&](const Security& s) { return s.code == code; });
    return it == universe.end() ? nullptr : &*it;
}

const char* const kShareSections[] = {"公司概况", "主营业务", "股本结构", "十大股东", "分红送转", "财务摘要"};

TEST(StandinInfoPage, AShareReadsAsACompanyAndEveryShareDiffers) {
    const std::vector<Security> universe = testkit::standin::makeUniverse(1);
    const std::vector<testkit::quote::Bar> days = {{20260303, 150000, 1010, 1030, 1000, 1020, 5'000'000, 51'000'000}};
    const Security* spd = find(universe, "600000.SH");
    const Security* other = find(universe, "000002.SZ");
    ASSERT_TRUE(spd && other);
    const std::string page = infoPageHtml(*spd, 1, days, 20260304);
    EXPECT_NE(page.find("<title>600000.SH 浦发银行 个股资料</title>"), std::string::npos);
    for (const char* section : kShareSections)
        EXPECT_NE(page.find(std::string("<h2>") + section + "</h2>"), std::string::npos) << section;
    EXPECT_NE(page.find("<td>银行</td>"), std::string::npos);  // its industry, from its name
    EXPECT_NE(page.find("香港中央结算有限公司"), std::string::npos);
    EXPECT_NE(page.find("2025-09-30"), std::string::npos);  // the latest report out by 4 March
    // Each payout the market is ex-rights of, by its ex-date.
    const std::vector<Payout> payouts = payoutsOf(*spd, 1, 20260304);
    ASSERT_FALSE(payouts.empty());
    for (const Payout& p : payouts) {
        const std::string date = std::to_string(p.exDate);
        EXPECT_NE(page.find(date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6)), std::string::npos)
            << p.exDate;
    }
    // The same seed reads the same; another share or seed otherwise.
    EXPECT_EQ(infoPageHtml(*spd, 1, days, 20260304), page);
    const std::string second = infoPageHtml(*other, 1, days, 20260304);
    const auto profile = [](const std::string& html) { return html.substr(html.find("公司概况"), 600); };
    EXPECT_NE(profile(second), profile(page));
    EXPECT_NE(profile(infoPageHtml(*spd, 2, days, 20260304)), profile(page));

    // An index has no company: its figures and recent trading only.
    const Security* index = find(universe, "000001.SH");
    ASSERT_TRUE(index);
    const std::string indexPage = infoPageHtml(*index, 1, days, 20260304);
    EXPECT_EQ(indexPage.find("十大股东"), std::string::npos);
    EXPECT_NE(indexPage.find("近期行情"), std::string::npos);
    EXPECT_NE(indexPage.find("10.20"), std::string::npos);  // the close
    EXPECT_TRUE(payoutsOf(*index, 1, 20260304).empty());
}

TEST(StandinInfoPage, PayoutsTextsAndTheirPriceBeforeTheExDate) {
    // Ten shares get 1.50 yuan and 3 bonus shares: a share worth 10.00 after
    // was worth 10 × 1.3 + 0.15 = 13.15 before.
    Payout p{2024, 20250616, 1.5, 3, 0};
    EXPECT_EQ(p.plan(), "10派1.50元(含税)送3股");
    EXPECT_EQ(p.memo(), "!1.50YT#3G");
    EXPECT_DOUBLE_EQ(p.before(10), 13.15);
    Payout transfer{2024, 20250616, 0, 2, 3};
    EXPECT_EQ(transfer.plan(), "10送2股转3股");
    EXPECT_EQ(transfer.memo(), "#2G@3G");
    EXPECT_DOUBLE_EQ(transfer.before(6), 9);

    // At most one a year, in June or July on a weekday, up to today only.
    for (const Security& s : testkit::standin::makeUniverse(1)) {
        int32_t lastYear = 0;
        for (const Payout& x : payoutsOf(s, 1, 20250701)) {
            EXPECT_GT(x.exDate / 10000, lastYear) << s.code;
            lastYear = x.exDate / 10000;
            EXPECT_TRUE(x.exDate % 10000 >= 601 && x.exDate % 10000 <= 731) << x.exDate;
            EXPECT_LE(x.exDate, 20250701);
            EXPECT_GE(x.exDate, 20150601);
            EXPECT_EQ(x.year, lastYear - 1);
        }
    }
}

}  // namespace
