// The walk of the bond quote pages: 债券 → 债券报价 → 银行间现券报价 opens
// the cash bonds on "最优报价" with the stand-in's bonds, and its tool button
// 上证所固定收益平台 the exchange platform's quotes of today; 银行间质押式回购
// the pledge-style repo tenors, 国际货币现券报价 the broker's two-sided quotes
// (a side without a yield reads "Bid" or "Offer"), 利率互换报价 the swap
// quotes with the scatter of the parties' bids and asks; "sitico" in smart
// input the second broker's rows under the caption of the answer's first row.
#include <QImage>
#include <fstream>

#include "app/tests/TourBondRecord.h"
#include "app/tests/TourKit.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"

namespace apptest::tour {

namespace {}  // namespace

void Tour::OpenBondQuotePage(char AKey, const std::string& AStep) {
    display->Key('b', keys::Alt);
    Step(AStep + "-menu", [](const Screen& s) { return s.window("QMenu") && s.shows("债券报价(Q)"); });
    display->Key('q');
    Step(AStep + "-submenu", [](const Screen& s) { return s.shows("银行间现券报价(I)"); });
    display->Key(static_cast<unsigned>(AKey));
}

TEST_F(Tour, InterbankQuotePagesFromTheBondMenu) {
    Screen s = Step(
        "bq-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();

    // The cash bonds: the best quotes of the stand-in's inter-bank bonds.
    OpenBondQuotePage('i', "bq-cash");
    s = Step(
        "bq-cash-page",
        [&](const Screen& s) {
            return !s.window("QMenu") && s.shows("最优报价") && s.shows("历史日内行情") && s.shows("报价时间：") &&
                   BondAsked(rig, "report name=BestQuoteReport3");
        },
        60s);
    ASSERT_TRUE(s.shows("报价时间：")) << s.raw();
    EXPECT_TRUE(s.shows("简称")) << s.raw();

    // Its tool button: the exchange platform's quotes of today.
    const ScreenEntry* platform = nullptr;
    for (const ScreenEntry* e : s.all("widget", "QToolButton"))
        if (e->text == "上证所固定收益平台")
            platform = e;
    ASSERT_TRUE(platform) << s.raw();
    display->Click(platform->rect.centreX(), platform->rect.centreY());
    s = Step(
        "bq-platform-page",
        [&](const Screen& s) {
            return s.shows("今日报价") && s.shows("历史成交查询") && s.shows("成交行情") && s.shows("买入收益率") &&
                   BondAsked(rig, "report name=BQSHQuoteToday bondType=全部 couponType=全部 bidPart=全部");
        },
        60s);
    ASSERT_TRUE(s.shows("买入收益率")) << s.raw();

    // The pledge-style repo: the tenors' rows of today.
    OpenBondQuotePage('p', "bq-repo");
    s = Step(
        "bq-repo-page",
        [&](const Screen& s) {
            return !s.window("QMenu") && s.shows("历史日内行情") && s.textCell("R001") && s.shows("加权平均利率") &&
                   BondAsked(rig, "report name=RepoTodayTrade");
        },
        60s);
    ASSERT_TRUE(s.textCell("R001")) << s.raw();

    // The broker's quotes: buy and sell sides, a missing yield read as Bid or Offer.
    OpenBondQuotePage('n', "bq-broker");
    s = Step(
        "bq-broker-page",
        [&](const Screen& s) {
            return !s.window("QMenu") && s.shows("报价时间：") && s.textCell("Bid") &&
                   BondAsked(rig, "report name=CashBondReport bondType=全部");
        },
        60s);
    ASSERT_TRUE(s.textCell("Bid")) << s.raw();

    // The swaps: the parties in the left grid, their points in the scatter.
    OpenBondQuotePage('a', "bq-swap");
    s = Step(
        "bq-swap-page",
        [&](const Screen& s) {
            return !s.window("QMenu") && s.shows(" 固定－浮动 ") && s.textCell("工商银行") && s.textCell("FR007") &&
                   s.first("widget", "tzmchart::TZMChart") && BondAsked(rig, "report name=SwapFix2FLDataGrid");
        },
        60s);
    const ScreenEntry* chart = s.first("widget", "tzmchart::TZMChart");
    ASSERT_TRUE(chart) << s.raw();
    const auto shot = testkit::binDir().parent_path() / "tour" / "bq-swap-probe.png";
    // The first party's colour among the chart's points.
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            display->Screenshot(shot);
            return ColourShare(QImage(QString::fromStdString(shot.string())), chart->rect, 0x993366) > 0.00003;
        },
        30s));
    std::filesystem::remove(shot);

    // The second broker by its name in smart input: the caption of the answer's first row.
    Command("sitico", "国利货币现券报价");
    s = Step(
        "bq-sitico-page",
        [&](const Screen& s) {
            return s.shows("国利货币现券报价 ") && s.shows("现券交易：") && s.textCell("01国债07") &&
                   BondAsked(rig, "report name=SITICODataGrid dataSource=2 bondType=全部");
        },
        60s);
    ASSERT_TRUE(s.textCell("01国债07")) << s.raw();
    // 01国债07's remaining term is its record's, as on every page.
    const double years = TourBondRecord("010107.IB").Years(testkit::standin::BondWorldToday());
    EXPECT_TRUE(TourRowShows(s, "01国债07", {{years, 2}})) << years << " " << TourRowsText(s, "01国债07");
}

}  // namespace apptest::tour
