// The walk of the inter-bank quote pages: 债券 → 债券报价 → 银行间现券报价
// opens the cash bonds on "最优报价" with the stand-in's bonds, 银行间质押式回购
// the pledge-style repo tenors, 国际货币现券报价 the broker's two-sided quotes
// (a side without a yield reads "Bid" or "Offer").
#include <fstream>

#include "app/tests/TourKit.h"

namespace apptest::tour {

namespace {

// Whether the bond service was asked a command that begins so.
bool Asked(const apptest::Rig& ARig, const std::string& AHead) {
    std::ifstream in(ARig.UserFolder() / "standin" / "bond-requests.txt");
    for (std::string line; std::getline(in, line);)
        if (line.find(" " + AHead) != std::string::npos)
            return true;
    return false;
}

}  // namespace

TEST_F(Tour, InterbankQuotePagesFromTheBondMenu) {
    Screen s = Step(
        "bq-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();

    auto open = [&](char AKey, const std::string& AStep) {
        display->Key('b', keys::Alt);
        Step(AStep + "-menu", [](const Screen& s) { return s.window("QMenu") && s.shows("债券报价(Q)"); });
        display->Key('q');
        Step(AStep + "-submenu", [](const Screen& s) { return s.shows("银行间现券报价(I)"); });
        display->Key(AKey);
    };

    // The cash bonds: the best quotes of the stand-in's inter-bank bonds.
    open('i', "bq-cash");
    s = Step(
        "bq-cash-page",
        [&](const Screen& s) {
            return !s.window("QMenu") && s.shows("最优报价") && s.shows("历史日内行情") && s.shows("报价时间：") &&
                   Asked(rig, "report name=BestQuoteReport3");
        },
        60s);
    ASSERT_TRUE(s.shows("报价时间：")) << s.raw();
    EXPECT_TRUE(s.shows("简称")) << s.raw();

    // The pledge-style repo: the tenors' rows of today.
    open('p', "bq-repo");
    s = Step(
        "bq-repo-page",
        [&](const Screen& s) {
            return !s.window("QMenu") && s.shows("历史日内行情") && s.textCell("R001") && s.shows("加权平均利率") &&
                   Asked(rig, "report name=RepoTodayTrade");
        },
        60s);
    ASSERT_TRUE(s.textCell("R001")) << s.raw();

    // The broker's quotes: buy and sell sides, a missing yield read as Bid or Offer.
    open('n', "bq-broker");
    s = Step(
        "bq-broker-page",
        [&](const Screen& s) {
            return !s.window("QMenu") && s.shows("报价时间：") && s.textCell("Bid") &&
                   Asked(rig, "report name=CashBondReport bondType=全部");
        },
        60s);
    ASSERT_TRUE(s.textCell("Bid")) << s.raw();
}

}  // namespace apptest::tour
