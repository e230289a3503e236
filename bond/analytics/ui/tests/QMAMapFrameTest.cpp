/*
 * Runs the curve picker alone and the whole map frame against the fixture's bond service. Requests
 * are answered on the service's threads and handled when the test pumps, so a test starts a
 * request, waits with Until for what it leaves in the grids or the chart, and then checks. Two
 * answers feed the map: the curve, which sets the range of the year boxes, and the quote details,
 * which can push the end year further out. Where a test needs exact years or a fixed order of
 * answers, it replaces the service's report with its own or hands a decoded answer straight to the
 * frame.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTreeWidget>
#include <atomic>
#include <filesystem>
#include <limits>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/analytics/ui/tests/CBAUiKit.h"
#include "bond/analytics/ui/ufrmQMAMapFrame.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/yieldcurve/uZrYCConfig.h"
#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/BondCurves.h"

namespace bond::analytics::ui::test {
namespace {

namespace pelmo = testkit::pelmo;
using base::ui::TZrB1Grid;
using base::ui::TZrF9DataGridNode;
using testkit::standin::BondCommand;
using testkit::standin::BondService;

// Takes over the id, the name and the parent of each node and leaves the other fields at their
// defaults. Tests pass the result to FillTree themselves, so the picker's tree does not depend on
// a download.
yieldcurve::ArrayOfBondCurveCfgNode StandinTree() {
    yieldcurve::ArrayOfBondCurveCfgNode nodes;
    for (const testkit::standin::CurveNode& n : testkit::standin::curveTree()) {
        yieldcurve::BondCurveCfgNode c;
        c.NodeID = n.id;
        c.NodeName = n.name;
        c.ParentID = n.parent;
        nodes.push_back(c);
    }
    return nodes;
}

// Adds the curve configuration to the fixture: the key years the map filters by come from
// BondCurveSys.config, which has to lie in the test's own directory before it is read.
struct QMAMap : CBAFixture {
    void SetUp() override {
        CBAFixture::SetUp();
        const std::filesystem::path etc = dir / "inst" / "etc" / "BondAnalysis";
        std::filesystem::create_directories(etc);
        std::filesystem::copy_file(testkit::sourceDir() / "etc" / "BondAnalysis" / "BondCurveSys.config",
                                   etc / "BondCurveSys.config");
        // Must follow the copy. The configuration is reached through a free function, so a reload
        // before the file is there would not pick up its key years.
        yieldcurve::ReloadBondCurveSysConfig();
    }
    void TearDown() override {
        CBAFixture::TearDown();
        // What this test loaded is held outside the fixture and would stay for the next test. The
        // reload comes last, once the base fixture's set-up has been taken down.
        yieldcurve::ReloadBondCurveSysConfig();
    }
    // A map with its curve and its details in.
    bool Loaded(TfrmQMAMapFrame& AMap) {
        // The curve and the details come from separate requests in no fixed order, so both grids
        // must have rows. Five is the number of series looked up by name later: the curve, its two
        // band lines, and the buy and sell quotes.
        return Until([&] {
            TZrB1Grid& detail = AMap.FDetailGrid->b1Grid();
            return AMap.FYCDataGrid->b1Grid().Nodes().Count() > 0 && detail.Nodes().Count() > 0 &&
                   AMap.Diagram()->Chart()->AllSe().Series.size() >= 5;
        });
    }
};

// Fills the same picker twice, first with a default curve that is not in the tree and then with
// one that is, to show that the fill itself picks the curve and sends the request.
TEST_F(QMAMap, PickerFilterDefaultGroupsAndTheHistoryCommand) {
    TfrmQMAYCTree picker(CBAEnv(), nullptr);
    picker.FilterCurveKinds = kQMAMapCurveFilter;
    int answers = 0;
    picker.OnDecodeResponse = [&](const TStringList&, screener::broker::TPelmoResponse&) { ++answers; };
    // A default that matches nothing: nothing picked, nothing asked.
    picker.DefaultCurveId = "{00000000-0000-0000-0000-000000000000}";
    picker.FillTree(StandinTree());
    EXPECT_TRUE(picker.CurrentCurveId.empty());
    EXPECT_EQ(picker.Requests(), 0);
    for (const TQMATreeItem& item : picker.Items())
        EXPECT_FALSE(QMAFilteredCurve(kQMAMapCurveFilter, item.NodeID)) << item.NodeName;
    // The loop above would also pass on an unfiltered list if the tree held nothing to filter. The
    // smaller count proves that at least one node was dropped.
    EXPECT_LT(picker.Items().size(), StandinTree().size());
    // The environment's time is 02:30 UTC on the 29th, which is 10:30 on the servers' clock, so
    // the day before is the 28th.
    EXPECT_EQ(picker.dtpTradeDate->date(), QDate(2026, 12, 28)) << "yesterday";

    // A group confirmed: the message, the pick unchanged.
    picker.tvCurves->setCurrentItem(picker.tvCurves->topLevelItem(0));
    // The confirm works on the tree's current item, which is why the group is made current first.
    // No curve is taken from it, and CurrentCurveId stays empty.
    picker.btnSubmitClick();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "请选择曲线! ");
    EXPECT_TRUE(picker.CurrentCurveId.empty());

    // The default curve: picked and asked for at once.
    picker.DefaultCurveId = kQMADefaultCurveId;
    picker.FillTree(StandinTree());
    EXPECT_EQ(picker.CurrentCurveId, kQMADefaultCurveId);
    EXPECT_EQ(picker.CurrentCurveClass(), TCurveClass::tcChinaBond);
    EXPECT_FALSE(picker.isShortYC);
    // The answer is handled inside the pump, so the counter cannot move before this wait.
    ASSERT_TRUE(Until([&] { return answers == 1; }));
    // Start and end are both the picker's trade date, as isSingleDate=1 goes with a single day's
    // curve.
    EXPECT_EQ(Last("report name=B1.YC.HistoryCurveData"),
              "report name=B1.YC.HistoryCurveData curveIDs={23D2FC58-CA3C-0BEA-E044-0003BABBC2B1} sDate=20261228 "
              "eDate=20261228 periodType=0 yearSpace=all dataType=0 isSingleDate=1");
    EXPECT_EQ(service.requests().back().module, "YC");
    EXPECT_EQ(service.requests().back().dataSource, 0);
}

// Holds the first answer back inside the service, asks for another curve meanwhile, and checks
// that the answer handed on belongs to the second.
TEST_F(QMAMap, ASecondConfirmationReusesTheRunningRequest) {
    // The first answer waits until the second command is in.
    std::atomic<bool> release{false};
    // Counts the commands that reached the service. The service's thread raises it and the test's
    // thread reads it, hence the atomic.
    std::atomic<int> asked{0};
    service.addReport("B1.YC.HistoryCurveData", [&](const BondCommand& c) -> std::optional<BondService::Report> {
        // The post-increment lets just the first call see 0 and wait. The second sees 1 and
        // answers at once.
        if (asked++ == 0)
            testkit::waitFor([&] { return release.load(); });
        // The rate column is declared as a string and carries the curve id of the command, so each
        // answer tells which request it belongs to.
        std::vector<std::string> names = {"date", "year", "rate"};
        const std::string curve = c.params.count("curveIDs") ? c.params.at("curveIDs") : "";
        return BondService::Report{
            names, pelmo::reportAnswer(pelmo::encodeReport(
                       3, {{"date", pelmo::Char8Date}, {"year", pelmo::Double}, {"rate", pelmo::String}},
                       {{pelmo::raw(std::uint16_t{46384}), pelmo::raw(1.0), curve}}))};
    });
    TfrmQMAYCTree picker(CBAEnv(), nullptr);
    std::vector<std::string> answers;
    picker.OnDecodeResponse = [&](const TStringList&, screener::broker::TPelmoResponse& AResponse) {
        // Column 2, row 0: the echoed curve id. A response without a report adds an empty string,
        // which would make the final comparison fail instead of passing unnoticed.
        answers.push_back(AResponse.Report ? AResponse.Report->GetValueAsString(2, 0) : "");
    };
    picker.RequestHistoryCurve("{A}", QDate(2026, 12, 28));
    // The first command has to be in the service before the second is asked. Otherwise the second
    // could replace one that had not been sent, and no running request would be tested.
    ASSERT_TRUE(testkit::waitFor([&] { return asked.load() == 1; }));
    picker.RequestHistoryCurve("{B}", QDate(2026, 12, 28));
    release = true;
    ASSERT_TRUE(Until([&] { return !answers.empty() && asked.load() == 2; }));
    // Gives a late answer for {A} twenty more rounds to show up. Without them the comparison could
    // pass before a wrong second entry arrived.
    for (int i = 0; i < 20; ++i)
        Until([] { return true; });
    EXPECT_EQ(answers, std::vector<std::string>{"{B}"}) << "only the last command's answer";
}

// Walks one loaded map through the user's steps in order. Later parts build on earlier ones: the
// price rows need the clicked buy point, and the band is put back to 10 before going on.
TEST_F(QMAMap, CurveBandCloudsYearsAndTheClickedPrices) {
    TfrmQMAMapFrame map(CBAEnv(), nullptr);
    map.Init();
    // With false the details are asked by quoting company instead of by bond codes. The empty
    // company goes out as "none", and the empty price type is left out of the command.
    map.QueryDetailData(QDate(2026, 12, 29), false, "", "", "国债");
    ASSERT_TRUE(Loaded(map));
    EXPECT_EQ(map.edtYCName->text().toStdString(), map.FrmYCTree()->CurrentCurveName);
    EXPECT_NE(Last("report name=QMA.DetailPrice2").find(" quoteCompany=none bondType=国债 date=20261229"),
              std::string::npos);
    // The initial draw took the curve's years: up to 50.
    EXPECT_EQ(map.edtEnd->maximum(), 50);
    EXPECT_EQ(map.edtBegin->minimum(), 0);
    tzmchart::TZMChart& chart = *map.Diagram()->Chart();
    for (const char* name : {"Curve", "Curve+BP", "Curve-BP", "BuyQuote", "SellQuote"})
        EXPECT_TRUE(base::ui::FindChartSeries(chart, name)) << name;
    const auto* curve = base::ui::FindChartSeries(chart, "Curve");
    const auto* up = base::ui::FindChartSeries(chart, "Curve+BP");
    ASSERT_FALSE(curve->Data.empty());
    // The band has one point for each curve point, which is what makes comparing them by index
    // valid.
    ASSERT_EQ(up->Data.size(), curve->Data.size());
    // Yields are in percent, so 10 basis points are 10 / 100 = 0.1 on the y axis.
    EXPECT_NEAR(up->Data[0].y - curve->Data[0].y, 0.1, 1e-9) << "10 bp";
    // The end year covers the curve and the largest remaining term.
    map.DetailDataLoaded();
    EXPECT_GT(map.MaxRemainYear(), 5);
    // The curve alone ends at 50. A bond with more years left pushes the end beyond that, so the
    // larger of the two is expected.
    EXPECT_EQ(map.edtEnd->value(), std::max(50, map.MaxRemainYear()));

    // Years 2 to 5: only those points.
    map.edtBegin->setValue(2);
    map.edtEnd->setValue(5);
    // Spin boxes clamp a value to their range without a word. These checks make sure that 2 and 5
    // were really taken before the draw is judged by them.
    ASSERT_EQ(map.edtBegin->value(), 2);
    ASSERT_EQ(map.edtEnd->value(), 5);
    // With false the draw keeps the years just set. A draw that took the years from the curve
    // again would bring back 0 to 50.
    map.DrawCurve(false);
    // The chart keeps a point's years in its x label.
    ASSERT_FALSE(base::ui::FindChartSeries(chart, "Curve")->Data.empty());
    for (const auto& d : base::ui::FindChartSeries(chart, "Curve")->Data) {
        EXPECT_GE(testkit::stodC(d.Mark), 2);
        EXPECT_LE(testkit::stodC(d.Mark), 5);
    }
    // For the quotes just the upper limit is checked, against the same x label as the curve
    // points.
    for (const auto& d : base::ui::FindChartSeries(chart, "BuyQuote")->Data)
        EXPECT_LE(testkit::stodC(d.Mark), 5);
    // Above 30 the end jumps between 30 and 50.
    map.edtEnd->setValue(30);
    map.edtEnd->stepBy(1);
    EXPECT_EQ(map.edtEnd->value(), 50);
    map.edtEnd->stepBy(-1);
    EXPECT_EQ(map.edtEnd->value(), 30);
    // A band of 0 draws none.
    map.edtBP->setValue(0);
    map.RedrawBand();
    // The series itself stays in the chart and is emptied, so the lookup still finds it.
    EXPECT_TRUE(base::ui::FindChartSeries(chart, "Curve+BP")->Data.empty());
    map.edtBP->setValue(10);
    map.RedrawBand();

    // A buy point: two price rows per quoting row of its bond.
    const auto* buy = base::ui::FindChartSeries(chart, "BuyQuote");
    ASSERT_FALSE(buy->Data.empty());
    const std::string code = TfrmQMADiagram::CodeOf(buy->Data[0].ob);
    ASSERT_FALSE(code.empty());
    map.PointClicked("BuyQuote", buy->Data[0].Mark, buy->Data[0].ob);
    // Counts the quotes of the clicked bond. Each gives a buy row and a sell row, so three quotes
    // would make six price rows.
    int quoting = 0;
    for (const TQMADetailQuote& r : map.DetailRows())
        quoting += r.Code == code;
    TZrB1Grid& prices = map.FPriceGrid->b1Grid();
    EXPECT_EQ(prices.Nodes().Count(), 2 * quoting);
    const std::string label = map.lblZelmCode->text().toStdString();
    // The label reads as the code followed by the name in square brackets. rfind with position 0
    // is a starts-with test.
    EXPECT_EQ(label.rfind(code + "[", 0), 0u) << label;
    EXPECT_EQ(label.back(), ']');
    // A name that reads as markup shows as its characters.
    {
        TZrB1Grid& detail = map.FDetailGrid->b1Grid();
        const std::vector<TQMADetailQuote> rows = map.DetailRows();
        // Row i of the detail grid belongs to DetailRows()[i]. The new name goes into each row of
        // the bond, so it does not matter which of them the label is filled from.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Code == code)
                detail.Nodes().GetNode(int(i))->SetValue(detail.GetColumn("name")->Tag(), std::string("<b>x</b>"));
        map.PointClicked("BuyQuote", buy->Data[0].Mark, buy->Data[0].ob);
        EXPECT_EQ(map.lblZelmCode->text().toStdString(), code + "[<b>x</b>]");
        // text() returns the raw string under any format, so this is the check that counts: under
        // QLabel's automatic format the name would be drawn as a bold x.
        EXPECT_EQ(map.lblZelmCode->textFormat(), Qt::PlainText);
    }
    // The sell row of its first quote with an offer.
    int offered = -1, quote = 0;
    for (const TQMADetailQuote& r : map.DetailRows())
        if (r.Code == code) {
            if (offered < 0 && !r.SellCompany.empty())
                offered = quote;
            ++quote;
        }
    ASSERT_GE(offered, 0) << "a quote with an offer";
    EXPECT_FALSE(prices.Nodes().GetNode(2 * offered + 1)->GetValue(prices.GetColumn("company")->Tag()).empty())
        << "the sell side's company, read from \"sellCopmany\"";
    EXPECT_EQ(prices.Nodes().GetNode(2 * offered + 1)->GetValue(prices.GetColumn("side")->Tag()), "卖出");
    // Its row clicked: the highlighted point survives the draw.
    map.PricePointClicked(prices.Nodes().GetNode(0));
    EXPECT_EQ(base::ui::FindChartSeries(chart, "APoint")->Data.size(), 1u);
    EXPECT_NE(map.HintOf("BuyQuote", buy->Data[0].Mark, buy->Data[0].y, buy->Data[0].ob).find("代码:" + code),
              std::string::npos);

    // Only the key years in the curve grid.
    TZrB1Grid& points = map.FYCDataGrid->b1Grid();
    // The expected years come from the same configuration the frame reads, so a change in the file
    // does not break the test.
    const std::vector<double>& keys = yieldcurve::GetBondCurveSysConfig().BondCurveKeyYears;
    ASSERT_FALSE(keys.empty());
    int shown = 0;
    for (int i = 0; i < points.Nodes().Count(); ++i)
        if (points.Nodes().GetNode(i)->Visible()) {
            ++shown;
            const double y = points.GetCellAsFloat(points.GetColumn("year"), points.Nodes().GetNode(i));
            // Years are doubles that went through a report and a grid cell, so they are matched
            // within 1e-5 and not for equality.
            EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&](double k) { return std::fabs(k - y) < 1e-5; })) << y;
        }
    // Taken together these two show that the filter lets some rows through and hides others. A
    // filter hiding all or none would satisfy the loop above.
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, points.Nodes().Count());
    map.chkOnlyKeyYear->setChecked(false);
    // Called by hand after the box is cleared, so the check does not depend on which of the box's
    // signals the frame listens to.
    map.ApplyKeyYearFilter();
    for (int i = 0; i < points.Nodes().Count(); ++i)
        EXPECT_TRUE(points.Nodes().GetNode(i)->Visible());

    // A picture of the map for a person to look at.
    map.edtBegin->setValue(0);
    map.edtEnd->setValue(20);
    map.DrawCurve(false);
    map.resize(1200, 700);
    map.show();
    // Lets Qt carry out the show and the layout first, so that the draw below uses the final size.
    QApplication::processEvents();
    map.Draw();
    QApplication::processEvents();
    const QString folder = QString::fromStdString((testkit::binDir().parent_path() / "bond-analytics").string());
    // QImage::save does not create directories, so the folder has to exist first.
    QDir().mkpath(folder);
    EXPECT_TRUE(map.grab().toImage().save(folder + "/qma-map.png"));
}

// Five rows reach the grid and two reach the chart. The year boxes hold ints, and converting 1e12
// or infinity to int is undefined in C++, so such rows must not take part in the range either.
TEST_F(QMAMap, ACurveRowWithoutAUsableYearIsLeftOutOfTheChartAndTheYearRange) {
    // Years of 1e12 and infinity among the curve's rows.
    service.addReport("B1.YC.HistoryCurveData", [&](const BondCommand&) -> std::optional<BondService::Report> {
        std::vector<std::vector<std::string>> rows;
        // 2 and 12 are usable years. The others stand between and after them, so a filter that
        // stopped at the first bad row would lose 12.
        for (const double year : {2.0, 1e12, std::numeric_limits<double>::infinity(), 12.0, -1e12})
            rows.push_back({pelmo::raw(std::uint16_t{46384}), pelmo::raw(year), pelmo::raw(2.5)});
        return BondService::Report{
            {"date", "year", "rate"},
            pelmo::reportAnswer(pelmo::encodeReport(
                3, {{"date", pelmo::Char8Date}, {"year", pelmo::Double}, {"rate", pelmo::Double}}, rows))};
    });
    TfrmQMAMapFrame map(CBAEnv(), nullptr);
    map.Init();
    // The grid still lists all five rows; leaving some out concerns the chart and the year range.
    ASSERT_TRUE(Until([&] { return map.FYCDataGrid->b1Grid().Nodes().Count() == 5; }));
    const auto* curve = base::ui::FindChartSeries(*map.Diagram()->Chart(), "Curve");
    // The series may not exist yet when the grid fills. The lambda looks it up again on each round
    // and keeps the pointer once it is found.
    ASSERT_TRUE(Until([&] { return curve || (curve = base::ui::FindChartSeries(*map.Diagram()->Chart(), "Curve")); }));
    ASSERT_TRUE(Until([&] { return !curve->Data.empty(); }));
    ASSERT_EQ(curve->Data.size(), 2u);
    EXPECT_EQ(curve->Data[0].Mark, "2.00");
    EXPECT_EQ(curve->Data[1].Mark, "12.00");
    // The lower limit is 2, the smallest usable year. Had -1e12 counted, it would lie far below.
    EXPECT_EQ(map.edtBegin->minimum(), 2);
    EXPECT_EQ(map.edtEnd->maximum(), 12);
    EXPECT_EQ(map.edtEnd->value(), 12);
}

// Moves one bond's remaining term through 8, 60.2 and 4.5 years and checks the end year after
// answers in different orders. At the end it hands over a curve answer without rows.
TEST_F(QMAMap, EndYearFromTheLongestRemainingTermAndAnEmptyCurve) {
    const int rows = 1;
    // The service answers on its own thread.
    std::atomic<double> remain = 8;
    service.addReport("QMA.DetailPrice2", [&](const BondCommand&) -> std::optional<BondService::Report> {
        std::vector<std::vector<std::string>> data;
        // Text travels in CP936, so the Chinese names are converted from the source's UTF-8 before
        // they are put in the report.
        for (int i = 0; i < rows; ++i)
            data.push_back({"010107.IB", platform::text::utf8ToCp936("21国债07"), pelmo::raw(remain.load()),
                            platform::text::utf8ToCp936("甲"), pelmo::raw(100.1), pelmo::raw(2.6),
                            platform::text::utf8ToCp936("乙"), pelmo::raw(100.3), pelmo::raw(2.55)});
        // The names here and in the column list must agree, including the spelling "sellCopmany",
        // which is the name the frame reads the sell side's company by.
        return BondService::Report{
            {"code", "name", "remainYear", "buyCompany", "buyNet", "buyYield", "sellCopmany", "sellNet", "sellYield"},
            pelmo::reportAnswer(pelmo::encodeReport(3,
                                                    {{"code", pelmo::String},
                                                     {"name", pelmo::String},
                                                     {"remainYear", pelmo::Double},
                                                     {"buyCompany", pelmo::String},
                                                     {"buyNet", pelmo::Double},
                                                     {"buyYield", pelmo::Double},
                                                     {"sellCopmany", pelmo::String},
                                                     {"sellNet", pelmo::Double},
                                                     {"sellYield", pelmo::Double}},
                                                    data))};
    });
    TfrmQMAMapFrame map(CBAEnv(), nullptr);
    map.Init();
    // The details asked before the curve came or after: the end year covers
    // the curve and the bond either way.
    map.QueryDetailData(QDate(2026, 12, 29), true, "1", "", "");
    const auto curveDrawn = [&] {
        const auto* curve = base::ui::FindChartSeries(*map.Diagram()->Chart(), "Curve");
        return curve && !curve->Data.empty();
    };
    ASSERT_TRUE(Until([&] {
        // A term of exactly 8 years gives 9: the whole years plus one, not a rounding up. In the
        // same way 60.2 gives 61 and 4.5 gives 5 below.
        return map.FDetailGrid->b1Grid().Nodes().Count() == 1 && map.MaxRemainYear() == 9 && curveDrawn();
    })) << Last("report name=QMA");
    const int curveEnd = map.edtEnd->maximum();
    EXPECT_GE(curveEnd, 9);
    // The detail answer may have arrived before or after the curve's, so the expected value is
    // built from both and not from the last to arrive.
    EXPECT_EQ(map.edtEnd->value(), std::max(curveEnd, 9));
    // Has to be set before the query, as the service reads it while it builds the answer.
    remain = 60.2;
    map.QueryDetailData(QDate(2026, 12, 29), true, "1", "", "");
    ASSERT_TRUE(Until([&] { return map.MaxRemainYear() == 61; }));
    EXPECT_EQ(map.edtEnd->value(), 61) << "past the curve's end for the farthest bond";
    // The maximum has to grow along with the value, because a spin box would cut 61 back to its
    // old limit.
    EXPECT_EQ(map.edtEnd->maximum(), 61);
    // A curve answer after the details: the farthest bond stays in range.
    {
        // This curve runs from 1 to 12 years and is handed to the frame directly, which fixes the
        // order: it surely comes after the details with the 61.
        std::vector<std::vector<std::string>> rows;
        for (double year = 1; year <= 12; ++year)
            rows.push_back({pelmo::raw(std::uint16_t{46384}), pelmo::raw(year), pelmo::raw(2.5)});
        screener::broker::TPelmoResponse later;
        later.Deserialize(pelmo::reportAnswer(pelmo::encodeReport(
            3, {{"date", pelmo::Char8Date}, {"year", pelmo::Double}, {"rate", pelmo::Double}}, rows)));
        map.CurveDataDecoded({"date", "year", "rate"}, later);
    }
    // The begin year follows the new curve, while the end takes the larger of 12 and 61.
    EXPECT_EQ(map.edtBegin->value(), 1);
    EXPECT_EQ(map.edtEnd->value(), 61);
    remain = 4.5;
    map.QueryDetailData(QDate(2026, 12, 29), true, "1", "", "");
    ASSERT_TRUE(Until([&] { return map.MaxRemainYear() == 5; }));
    // With true the details are asked by bond codes, and an empty list still sends the parameter
    // with nothing after the equals sign.
    EXPECT_NE(Last("report name=QMA.DetailPrice2").find(" zelmCodes= priceType=1 date=20261229"), std::string::npos);

    // A curve answer without rows: told, the chart kept.
    const std::size_t seen = boxes.size();
    // Never deserialized, so it holds no rows.
    screener::broker::TPelmoResponse empty;
    map.CurveDataDecoded({}, empty);
    // Exactly one more box than before, so the user is told once.
    ASSERT_EQ(boxes.size(), seen + 1);
    EXPECT_EQ(boxes.back().text, "没有找到对应的曲线数据!");
}

}  // namespace
}  // namespace bond::analytics::ui::test
