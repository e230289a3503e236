#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>
#include <limits>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/analytics/ui/tests/CBAUiKit.h"
#include "bond/analytics/ui/ufrmCBACalculatorFrame.h"
#include "bond/analytics/ui/ufrmCBAPriceFrame.h"
#include "bond/analytics/ui/ufrmCBAQueryFrame.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "platform/text/Text.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"

namespace bond::analytics::ui::test {
namespace {

namespace pelmo = testkit::pelmo;
using base::ui::TZrB1Grid;
using base::ui::TZrF9DataGridColumn;
using base::ui::TZrF9DataGridNode;
using testkit::standin::BondCommand;
using testkit::standin::BondService;

// Fixes the exact values a frame receives. The cells are the bytes as encoded, so numbers come
// packed with pelmo::raw and Chinese text already in code page 936.
BondService::Report Literal(const std::vector<pelmo::Column>& AColumns,
                            const std::vector<std::vector<std::string>>& ARows) {
    // The names go beside the encoded bytes and are taken from the same columns, so the two cannot
    // disagree.
    std::vector<std::string> names;
    for (const pelmo::Column& c : AColumns)
        names.push_back(c.name);
    return {names, pelmo::reportAnswer(pelmo::encodeReport(3, AColumns, ARows))};
}

// ASCII is the same in both encodings, which is why codes such as 110003.SH are passed without
// this.
std::string cp(const std::string& AText) { return platform::text::utf8ToCp936(AText); }

// Leaving an edit as the user does: the focus goes elsewhere.
void Leave(QWidget& AEdit, QWidget& AElsewhere) {
    // The edit must really hold the focus before it moves on, hence the event round in between; an
    // edit that was never entered gets no focus-out, and the check on leaving would not run.
    AEdit.setFocus();
    QApplication::processEvents();
    AElsewhere.setFocus();
    QApplication::processEvents();
}

using CBAQuery = CBAFixture;

// CheckTimer is called by hand after each move of the clock, so five seconds pass without any real
// waiting.
TEST_F(CBAQuery, TimerOnlyWhenAskedAndAgainFiveSecondsAfterEachStart) {
    TfrmCBAQueryFrame frame(CBAEnv(), nullptr);
    frame.Grid().ConfigName = "CBAProgress";
    // An interval of -1 leaves the timer off but still runs the query once.
    frame.InitGrid(-1);
    ASSERT_TRUE(Until([&] { return frame.Grid().Nodes().Count() > 0; }));
    EXPECT_FALSE(frame.TimerEnabled());
    EXPECT_EQ(Count("report name=CBA.Progress"), 1u);
    // Names ending "转债" fill the list.
    const TZrF9DataGridColumn* name = frame.Grid().GetColumn("name");
    // Ends the test here if the column is missing, since the pointer is used on the next line.
    ASSERT_TRUE(name);
    EXPECT_NE(frame.Grid().GetCellDisplayStr(name, frame.Grid().Nodes().GetNode(0)).find("转债"), std::string::npos);

    // A double click on a row without a code fires nothing.
    int opened = 0;
    frame.SetOnZelmCodeDblClick([&](QObject*, const std::string&) { ++opened; });
    TZrB1Grid& grid = frame.Grid();
    // A row added by hand has no code. The handler is called directly on it, then on row 0, whose
    // code brings the count to 1; the blank row is taken out again before the next query.
    TZrF9DataGridNode* blank = grid.Nodes().AddNode();
    grid.OnNodeDataDblClick(&grid, nullptr, blank);
    EXPECT_EQ(opened, 0);
    grid.OnNodeDataDblClick(&grid, nullptr, grid.Nodes().GetNode(0));
    EXPECT_EQ(opened, 1);
    grid.Nodes().RemoveNode(blank);

    frame.InitGrid(5000);
    // The second InitGrid asks at once. The wait covers both the request and the timer, since
    // seeing the request does not yet mean that the timer is set.
    ASSERT_TRUE(Until([&] { return Count("report name=CBA.Progress") == 2 && frame.TimerEnabled(); }));
    EXPECT_EQ(frame.TimerInterval(), 5000);
    // Tests the edge of the interval: at 4999 ms the count stays 2, and one more millisecond makes
    // 5000 and sends the third request.
    clock.advance(4999);
    frame.CheckTimer();
    EXPECT_EQ(Count("report name=CBA.Progress"), 2u);
    clock.advance(1);
    frame.CheckTimer();
    ASSERT_TRUE(Until([&] { return Count("report name=CBA.Progress") == 3; }));
    EXPECT_TRUE(frame.TimerEnabled()) << "the query set it again";
    frame.SetAutoQuery(false);
    // Two whole intervals pass with the automatic query off, and the count stays 3.
    clock.advance(10000);
    frame.CheckTimer();
    QApplication::processEvents();
    EXPECT_EQ(Count("report name=CBA.Progress"), 3u);
}

TEST_F(CBAQuery, CompareListPairsAndTheDefaultCode) {
    // Registered before the frame exists, because the frame asks for its list without any further
    // call.
    service.addReport("CBA.CBCodeAndStockACode", [](const BondCommand&) -> std::optional<BondService::Report> {
        return Literal({{"bondCode", pelmo::String}, {"stockCode", pelmo::String}},
                       {{"113001.SH", "600001.SH"}, {"110003.SH", "600002.SH"}});
    });
    TfrmCBACompare compare(CBAEnv(), nullptr);
    std::vector<std::pair<std::string, std::string>> pairs;
    compare.OnCompareStr = [&](const std::string& ABond, const std::string& AStock) {
        pairs.emplace_back(ABond, AStock);
    };
    // The handler is attached after construction and still hears about the first answer, as a pair
    // of empty texts while no code is set.
    ASSERT_TRUE(Until([&] { return compare.Decodes() == 1 && !pairs.empty(); }));
    EXPECT_EQ(compare.CompareList, (std::vector<std::string>{"113001.SH=600001.SH", "110003.SH=600002.SH"}));
    EXPECT_EQ(compare.LCBList, (std::vector<std::string>{"113001.SH", "110003.SH"}));
    EXPECT_EQ(pairs.back(), (std::pair<std::string, std::string>{"", ""})) << "no code yet";
    int changed = 0;
    compare.SetOnZelmCodeChanged([&](QObject*, const std::string&) { ++changed; });
    // An empty code falls back to a default. 110003.SH is the second row of the answer, so the
    // default is not simply the first bond listed.
    compare.SetZelmCode("");
    EXPECT_EQ(compare.ZelmCode(), "110003.SH");
    EXPECT_EQ(pairs.back(), (std::pair<std::string, std::string>{"110003.SH", "600002.SH"}));
    // The fallback above was the one change counted; setting the code it chose is no change.
    compare.SetZelmCode("110003.SH");
    EXPECT_EQ(changed, 1) << "the same code twice fires once";
    compare.SetZelmCode("113001.SH");
    EXPECT_EQ(pairs.back(), (std::pair<std::string, std::string>{"113001.SH", "600001.SH"}));
    // The changes of code above were all served from the list the frame keeps.
    EXPECT_EQ(Count("report name=CBA.CBCodeAndStockACode"), 1u) << "the list is asked once";
}

// The answer is the same whatever day is asked, so the day asked and the day answered can differ:
// the first request says 29 December, the data say the 28th, and the picker follows the data.
TEST_F(CBAQuery, ScatterDrawsOnePointPerBondAndAsksForTheDay) {
    service.addReport("CBA.Scatter", [](const BondCommand&) -> std::optional<BondService::Report> {
        // 2026-12-28 is day 46384.
        const std::string day = pelmo::raw(std::uint16_t{46384});
        // The rows are deliberately not in x order. The largest double stands for an empty number,
        // so the CR values 12.5, empty and 40 become points at 0, 12.5 and 40, and the second row
        // comes first in the chart.
        return Literal(
            {{"code", pelmo::String},
             {"name", pelmo::String},
             {"CR", pelmo::Double},
             {"BR", pelmo::Double},
             {"date", pelmo::Char8Date}},
            {{"110003.SH", cp("岭泰转债"), pelmo::raw(12.5), pelmo::raw(3.5), day},
             {"113001.SH", cp("甲乙转债"), pelmo::raw(std::numeric_limits<double>::max()), pelmo::raw(-2.0), day},
             {"123001.SZ", cp("丙丁转债"), pelmo::raw(40.0), pelmo::raw(20.0), day}});
    });
    TfrmCBAScatterDiagram scatter(CBAEnv(), nullptr);
    scatter.Grid().ConfigName = "CBAScatter";
    scatter.InitGrid(-1);
    tzmchart::TZMChart& chart = *scatter.ZMChart1;
    // The series list is empty until the first answer is drawn, so it is tested before element 0
    // is touched.
    ASSERT_TRUE(Until([&] { return !chart.AllSe().Series.empty() && chart.AllSe().Series[0]->Data.size() == 3; }));
    EXPECT_NE(Last("report name=CBA.Scatter").find(" date=20261229"), std::string::npos)
        << Last("report name=CBA.Scatter");
    // The chart keeps its points in x order: 0 (the empty CR), 12.5, 40.
    const auto& data = chart.AllSe().Series[0]->Data;
    EXPECT_EQ(data[0].DisMark, "甲乙转债");
    EXPECT_EQ(data[0].Mark, "0") << "an empty CR is drawn at 0";
    EXPECT_EQ(data[1].DisMark, "岭泰转债");
    EXPECT_EQ(data[1].Mark, "12.5");
    // The last point is the bond with CR 40 and BR 20: CR runs along x and BR along y.
    EXPECT_DOUBLE_EQ(data[2].y, 20);
    EXPECT_EQ(scatter.dtpSelected->date(), QDate(2026, 12, 28)) << "the picker moved to the answer's day";
    EXPECT_TRUE(scatter.RzBitBtn1->isEnabled());
    scatter.dtpSelected->setDate(QDate(2026, 11, 2));
    scatter.actQueryGridExecute();
    // Read straight after the call, before any event runs that could bring the answer and enable
    // the button again.
    EXPECT_FALSE(scatter.RzBitBtn1->isEnabled()) << "disabled while it asks";
    ASSERT_TRUE(Until([&] { return scatter.RzBitBtn1->isEnabled(); }));
    EXPECT_NE(Last("report name=CBA.Scatter").find(" date=20261102"), std::string::npos);

    // A picture of the scatter for a person to look at; the series colour
    // (192, 80, 77) is among its pixels.
    scatter.resize(900, 600);
    scatter.show();
    QApplication::processEvents();
    // Drawn again once the shown window has been through an event round at its new size, so that
    // the picture matches 900 by 600.
    scatter.DrawDiagram();
    QApplication::processEvents();
    const QString folder = QString::fromStdString((testkit::binDir().parent_path() / "bond-analytics").string());
    QDir().mkpath(folder);
    const QImage shot = scatter.grab().toImage();
    EXPECT_TRUE(shot.save(folder + "/cba-scatter.png"));
    const QImage picture = chart.grab().toImage();
    // Exact matches of the series colour are counted, so blended pixels do not add to it. The low
    // bound shows that points were painted, not where they are.
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            red += picture.pixelColor(x, y) == QColor(192, 80, 77);
    EXPECT_GT(red, 10);
}

// No expectation names the freed frames. An answer that reached one would touch freed memory, so a
// failure shows as a crash or in a memory checker.
TEST_F(CBAQuery, FramesFreedWhileTheirWorkersRunDropTheirAnswers) {
    // Each frame goes at once, its configuration and data workers on the way.
    for (int round = 0; round < 3; ++round) {
        // Plain new and delete, so that the frames go in the middle of their work and not at the
        // end of a scope.
        auto* price = new TfrmCBAPriceFrame(CBAEnv(), nullptr);
        price->InitGrid();
        auto* scatter = new TfrmCBAScatterDiagram(CBAEnv(), nullptr);
        scatter->Grid().ConfigName = "CBAScatter";
        scatter->InitGrid(-1);
        // One event round lets the loading get under way; waiting for answers here would defeat
        // the test.
        QApplication::processEvents();
        delete price;
        delete scatter;
    }
    // Their workers end, the posts still running stopped; nothing reached a
    // freed frame.
    ASSERT_TRUE(Until([&] { return manager->Running() == 0; }));
    for (int i = 0; i < 50; ++i)
        Until([] { return true; });
    // Uses the same environment after the frames are gone: dropping their answers must not stop
    // the manager from serving others.
    TfrmCBACompare alive(CBAEnv(), nullptr);
    EXPECT_TRUE(Until([&] { return alive.Decodes() == 1; })) << "the workers still serve a frame that lives";
}

using CBAPrice = CBAFixture;

// One long session on a single frame: each step builds on the texts, boxes and counts the earlier
// ones left, so the steps cannot be reordered freely.
TEST_F(CBAPrice, OpeningAsksTermsAndParametersOfTheDefaultBondAndTypingIsChecked) {
    TfrmCBAPriceFrame price(CBAEnv(), nullptr);
    // Somewhere for the focus to go, in the same window.
    QLineEdit& other = *new QLineEdit(&price);
    price.show();
    // Qt gives the keyboard focus to a widget only in the active window; without this the focus
    // changes below would not reach the edits.
    QApplication::setActiveWindow(&price);
    price.InitGrid();
    // Name and volatility come from two separate reports whose order is not fixed, so both are
    // awaited.
    ASSERT_TRUE(Until([&] { return !price.edtName->text().isEmpty() && !price.edtVolatility->text().isEmpty(); }));
    // The match is exact, case included: this command writes zelmcode, the next one zelmCode.
    EXPECT_EQ(Last("report name=CBA.PriceBaseInfo"), "report name=CBA.PriceBaseInfo zelmcode=110003.SH");
    EXPECT_EQ(Last("report name=CBA.ThreeParamValue"),
              "report name=CBA.ThreeParamValue volatility=0 riskFree=0 zelmCode=110003.SH");
    EXPECT_EQ(price.edtName->text().toStdString(), "岭泰转债");
    // The list has to be in before the requests are counted below, or its own request could upset
    // the count. The last step of the test needs it too, to tell that a code is missing.
    ASSERT_TRUE(Until([&] { return !price.CompareFrame()->LCBList.empty(); }));

    // Three characters make a code; "1" and "11" ask nothing.
    const std::size_t asked = service.requests().size();
    price.edtCode->setText("1");
    price.edtCode->setText("11");
    QApplication::processEvents();
    EXPECT_EQ(service.requests().size(), asked);
    // Typing the code already in use and leaving the edit asks nothing either; the count is
    // compared with asked again after the next step.
    price.edtCode->setText("110003.SH");
    other.setFocus();
    QApplication::processEvents();

    // "自定义": the edit is the user's, nothing asked; "2年历史数据" asks again.
    price.cmbVolatility->setCurrentIndex(2);
    EXPECT_FALSE(price.edtVolatility->isReadOnly());
    EXPECT_EQ(service.requests().size(), asked);
    price.cmbVolatility->setCurrentIndex(1);
    EXPECT_TRUE(price.edtVolatility->isReadOnly());
    // The choice's index goes into the command, 0 at opening and 1 now. The blank after the 1
    // keeps a longer number from matching.
    ASSERT_TRUE(Until([&] { return Count("report name=CBA.ThreeParamValue volatility=1 ") == 1; }));

    // A typed conversion price survives new proposals.
    price.edtConversionPrice->setText("8.88");
    price.QueryCondition();
    // The count tells that the request went out, not that its answer was applied; the rounds after
    // it give the proposal time to overwrite the edit, which it must not do.
    ASSERT_TRUE(Until([&] { return Count("report name=CBA.PriceBaseInfo") == 2; }));
    ASSERT_TRUE(Until([&] { return true; }));
    QApplication::processEvents();
    EXPECT_EQ(price.edtConversionPrice->text().toStdString(), "8.88");

    // A negative stock price: red while typing, told on leaving, and pricing stops.
    price.edtStockPrice->setText("-3");
    // The colour changes with the text, while the box comes only on leaving, so this is checked
    // before the focus moves.
    EXPECT_TRUE(TfrmCBAPriceFrame::IsRed(*price.edtStockPrice));
    Leave(*price.edtStockPrice, other);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "不支持负数");
    EXPECT_EQ(boxes.back().caption, "可转债综合分析");
    const std::size_t before = Count("report name=CBA.PriceResult");
    // The -3 is still in the edit. Counting refuses it with a text of its own, different from the
    // one on leaving, and sends no request.
    price.btnCountingClick();
    EXPECT_EQ(boxes.back().text, "请输入非负实数");
    EXPECT_EQ(Count("report name=CBA.PriceResult"), before);

    // The Zheng Lin model: a bad discount rate no longer stops pricing, and
    // goes out empty.
    price.edtStockPrice->setText("9.5");
    price.cmbDiscountRate->setCurrentIndex(1);
    // Blanks separate the parameters of a command, so this text sent as it stands would add a
    // parameter x. The rate goes out empty instead, and the code after it keeps its place.
    price.edtDiscountRate->setText("4 x=1");
    // False selects the Zheng Lin model, whose name heads the first result row below, and hides
    // the pure-bond panel.
    price.ModelSwitch(false);
    EXPECT_FALSE(price.pnlPureBond->isVisible());
    price.btnCountingClick();
    ASSERT_TRUE(Until([&] { return Count("report name=CBA.PriceResult") == before + 1; }));
    const std::string priced = Last("report name=CBA.PriceResult");
    // Both numbers come from earlier steps: the conversion price that survived the new proposals
    // and the corrected stock price.
    EXPECT_NE(priced.find(" conversionPrice=8.88 stockPrice0=9.5 "), std::string::npos) << priced;
    EXPECT_NE(priced.find(" discountRate= zelmCode=110003.SH "), std::string::npos) << priced;
    EXPECT_EQ(priced.find("x=1"), std::string::npos);
    // Rows alone are not enough: the progress label must be gone as well. isHidden speaks of the
    // label itself, whatever the state of its parents.
    ASSERT_TRUE(Until(
        [&] { return price.FResultShowGrid->b1Grid().Nodes().Count() == 2 && price.lbResultProgress->isHidden(); }));
    TZrB1Grid& summary = price.FResultShowGrid->b1Grid();
    // GetValue takes a column's tag, not its position, so the position is turned into a tag first.
    EXPECT_EQ(summary.Nodes().GetNode(0)->GetValue(summary.Columns().GetColumn(0)->Tag()), "Zheng Lin");
    EXPECT_FALSE(summary.Nodes().GetNode(1)->GetValue(summary.Columns().GetColumn(1)->Tag()).empty());

    // A code missing from the list, once it is in: told on leaving.
    price.edtCode->setText("999999.SH");
    Leave(*price.edtCode, other);
    EXPECT_EQ(boxes.back().text, "请输入可转债代码");
    EXPECT_TRUE(TfrmCBAPriceFrame::IsRed(*price.edtCode));
}

using CBACalculator = CBAFixture;

// The requests are numbered through the test, from the first at InitGrid to the fourth at the
// corrected day, so each count also proves that the steps in between asked nothing.
TEST_F(CBACalculator, CommandsFromTheInputsAndOnlyChangesAsk) {
    TfrmCBACalculatorFrame calc(CBAEnv(), nullptr);
    QLineEdit& other = *new QLineEdit(&calc);
    calc.show();
    QApplication::setActiveWindow(&calc);
    // The default code stands before InitGrid has run.
    EXPECT_EQ(calc.edtSecurityID->text().toStdString(), "110003.SH");
    calc.InitGrid();
    ASSERT_TRUE(Until([&] { return Count("report name=CBA.Calculator") == 1 && !calc.Results[0]->text().isEmpty(); }));
    // Spot curve 2, 4 May 2010, 10 bp, no prices.
    calc.edtCBPrice->clear();
    calc.edtStockPrice->clear();
    calc.edtCurveMove->setText("10");
    calc.dtpAnalyseDay->setDate(QDate(2010, 5, 4));
    // The prices, the shift and the day set above travel with the one request this change of curve
    // sends.
    calc.cbbSelectCurve->setCurrentIndex(2);
    ASSERT_TRUE(Until([&] { return Count("report name=CBA.Calculator") == 2; }));
    // An empty price goes out as -1, and the rate is 0 while the yield method is not chosen.
    EXPECT_EQ(Last("report name=CBA.Calculator"),
              "report name=CBA.Calculator zelmCode=110003.SH curveIndex=2 reportDate=20100504 BP=10 covertPrice=-1 "
              "stockPrice=-1 rate=0");
    ASSERT_TRUE(Until([&] { return !calc.Results[0]->text().isEmpty(); }));
    // The yield method: the curve shift is "-", no number.
    calc.rbAtTermCurveClick();
    EXPECT_EQ(calc.edtCurveMove->text().toStdString(), "-");
    calc.edtAtTermCurve->setFocus();
    QApplication::processEvents();
    calc.edtAtTermCurve->setText("3.5");
    other.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(Until([&] { return Count("report name=CBA.Calculator") == 3; }));
    const std::string yield = Last("report name=CBA.Calculator");
    // The shift shows "-" here, which is no number, and the command carries 0 for it.
    EXPECT_NE(yield.find(" BP=0 "), std::string::npos) << yield;
    EXPECT_NE(yield.find(" rate=3.5"), std::string::npos) << yield;
    // Leaving an input unchanged asks nothing.
    Leave(*calc.edtAtTermCurve, other);
    QApplication::processEvents();
    EXPECT_EQ(Count("report name=CBA.Calculator"), 3u);

    // A code that is no convertible: told, emptied, nothing asked.
    calc.edtSecurityID->setFocus();
    QApplication::processEvents();
    calc.edtSecurityID->setText("600000.SH");
    other.setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "你输入证券不是可转债");
    EXPECT_EQ(boxes.back().caption, "可转债计算器");
    EXPECT_TRUE(calc.edtSecurityID->text().isEmpty());
    EXPECT_EQ(Count("report name=CBA.Calculator"), 3u);
    // Blank: the previous code comes back silently.
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(calc.edtSecurityID->text().toStdString(), "110003.SH");

    // A day before 1990 becomes 1990-01-01 and clears both prices.
    calc.dtpAnalyseDay->setFocus();
    QApplication::processEvents();
    calc.edtCBPrice->setText("120");
    // The date is corrected on leaving, not on setting it. The 120 typed just before is there to
    // prove that the prices are cleared.
    calc.dtpAnalyseDay->setDate(QDate(1985, 3, 1));
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(calc.dtpAnalyseDay->date(), QDate(1990, 1, 1));
    EXPECT_TRUE(calc.edtCBPrice->text().isEmpty());
    ASSERT_TRUE(Until([&] { return Count("report name=CBA.Calculator") == 4; }));
    // The request carries the corrected day, not 19850301.
    EXPECT_NE(Last("report name=CBA.Calculator").find(" reportDate=19900101 "), std::string::npos);
}

TEST_F(CBACalculator, TheFourNumbersTakeOnlyNumbersInTheirRangesAndShowTheirFormat) {
    TfrmCBACalculatorFrame calc(CBAEnv(), nullptr);
    // Types real keys over the selected text, so each one passes the edit's own input check, which
    // setText would bypass. The focus-out is sent directly because this test shows no window, and
    // leaving is what applies the range and the format.
    auto type = [](QLineEdit* AEdit, const char* AKeys) {
        AEdit->selectAll();
        QTest::keyClicks(AEdit, AKeys);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(AEdit, &out);
    };
    EXPECT_EQ(calc.edtCurveMove->text().toStdString(), "0.0000");
    type(calc.edtCurveMove, "abc");
    EXPECT_EQ(calc.edtCurveMove->text().toStdString(), "0.0000") << "letters are not taken";
    type(calc.edtCurveMove, "-12.5");
    EXPECT_EQ(calc.edtCurveMove->text().toStdString(), "-12.5000");
    type(calc.edtCBPrice, "5000");
    EXPECT_EQ(calc.edtCBPrice->text().toStdString(), "1,000.0000") << "at most 1000";
    // The blank, the x and the equals sign are refused key by key, which leaves 8 and 1, that is
    // 81.
    type(calc.edtStockPrice, "8 x=1");
    EXPECT_EQ(calc.edtStockPrice->text().toStdString(), "81.0000");
    // The command is read from the grid without a query, so there is no answer to wait for. It
    // carries plain numbers: the edit shows 1,000.0000, the command says 1000.
    const std::string command = calc.FCalcGrid->b1Grid().GetCommand();
    EXPECT_NE(command.find(" BP=-12.5 covertPrice=1000 stockPrice=81 rate=0"), std::string::npos) << command;
    EXPECT_EQ(command.find(" x="), std::string::npos) << command;

    // The yield method: the rate within -100 and 100, the disabled shift "-"
    // on the info-tip background.
    calc.rbAtTermCurveClick();
    // 150 is pulled to the upper bound of 100, while -3.25 lies within the range and stays.
    type(calc.edtAtTermCurve, "150");
    EXPECT_EQ(calc.edtAtTermCurve->text().toStdString(), "100.0000");
    type(calc.edtAtTermCurve, "-3.25");
    EXPECT_EQ(calc.edtAtTermCurve->text().toStdString(), "-3.2500");
    EXPECT_FALSE(calc.edtCurveMove->isEnabled());
    EXPECT_EQ(calc.edtCurveMove->text().toStdString(), "-");
    // A disabled edit paints from the palette's Disabled group, so that group is compared with the
    // Active tip colour.
    EXPECT_EQ(calc.edtCurveMove->palette().color(QPalette::Disabled, QPalette::Base),
              calc.edtCurveMove->palette().color(QPalette::Active, QPalette::ToolTipBase));
    EXPECT_NE(calc.FCalcGrid->b1Grid().GetCommand().find(" BP=0 "), std::string::npos);
    EXPECT_NE(calc.FCalcGrid->b1Grid().GetCommand().find(" rate=-3.25"), std::string::npos);
}

// Three saves give the serials 1, 2 and 3. Deleting the middle row leaves 1 and 3: the others are
// not renumbered.
TEST_F(CBACalculator, SavedRowsKeepTheirNumbers) {
    TfrmCBACalculatorFrame calc(CBAEnv(), nullptr);
    calc.InitGrid();
    TZrB1Grid& list = calc.FSaveListGrid->b1Grid();
    // Saving needs both: the list's configuration, which brings its columns, and a finished result
    // to save.
    ASSERT_TRUE(Until([&] { return list.Bands().Count() > 0 && !calc.Results[0]->text().isEmpty(); }));
    for (int i = 0; i < 3; ++i)
        calc.btnSaveResultClick();
    ASSERT_EQ(list.Nodes().Count(), 3);
    const int serial = list.Columns().GetColumn(0)->Tag();
    EXPECT_EQ(list.Nodes().GetNode(1)->GetValue(list.Columns().GetColumn(1)->Tag()), "110003.SH");
    // Delete works on the current row, so the row is made current first.
    list.SetCurrentNode(list.Nodes().GetNode(1));
    calc.mniDeleteClick();
    ASSERT_EQ(list.Nodes().Count(), 2);
    EXPECT_EQ(list.Nodes().GetNode(0)->GetValue(serial), "1");
    EXPECT_EQ(list.Nodes().GetNode(1)->GetValue(serial), "3");
    // The answer the fixture gives to question boxes: with false the clearing is cancelled and
    // both rows stay, with true the list is emptied.
    answerYes = false;
    calc.mniClearClick();
    EXPECT_EQ(list.Nodes().Count(), 2) << "cancelled";
    EXPECT_EQ(boxes.back().kind, base::ui::TZrB1BoxKind::Question);
    answerYes = true;
    calc.mniClearClick();
    EXPECT_EQ(list.Nodes().Count(), 0);
    calc.edtSecurityID->clear();
    // Without a code the save is refused with a message.
    calc.btnSaveResultClick();
    EXPECT_EQ(boxes.back().text, "证券代码不能为空！");
}

}  // namespace
}  // namespace bond::analytics::ui::test
