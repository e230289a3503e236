// The quote-depth page's bond and institution tabs against the stand-in
// bond service: the first load ticks and draws the first row, the limits
// of ticked rows, the bond-type box's "全部债券" rule, the requests of the
// grids, the points the map asks for, the bond detail dialog's answers and
// tabs freed while their workers run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/analytics/ui/tests/CBAUiKit.h"
#include "bond/analytics/ui/ufrmQMABondAnalyse.h"
#include "bond/analytics/ui/ufrmQMABondDetailInfo.h"
#include "bond/analytics/ui/ufrmQMAInstitution.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/yieldcurve/uZrYCConfig.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"

namespace bond::analytics::ui::test {
namespace {

namespace pelmo = testkit::pelmo;
using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;
using base::ui::TZrF9DataGridColumn;
using base::ui::TZrF9DataGridNode;
using testkit::standin::BondCommand;
using testkit::standin::BondService;

// The value the reports use for an empty number: a bond carrying it in a yield column has no point
// for that yield.
constexpr double kNull = std::numeric_limits<double>::max();

// Report strings are in CP936 while the literals here are UTF-8. Plain ASCII codes come out
// unchanged.
std::string Cp936(const std::string& AText) { return platform::text::utf8ToCp936(AText); }

// The tabs contain a map, so they need the curve configuration in place as well. The tabs are
// locals of the tests and are therefore gone before TearDown runs, which matters because their
// environment points into the fixture.
struct QMATabs : CBAFixture {
    void SetUp() override {
        CBAFixture::SetUp();
        const std::filesystem::path etc = dir / "inst" / "etc" / "BondAnalysis";
        std::filesystem::create_directories(etc);
        std::filesystem::copy_file(testkit::sourceDir() / "etc" / "BondAnalysis" / "BondCurveSys.config",
                                   etc / "BondCurveSys.config");
        // After the copy, so that the reload finds the file.
        yieldcurve::ReloadBondCurveSysConfig();
    }
    void TearDown() override {
        CBAFixture::TearDown();
        // After the base teardown, so that this test's configuration does not stay loaded for the
        // next one.
        yieldcurve::ReloadBondCurveSysConfig();
    }
    // The frames' environment on 2024-05-31 (10:00 on the servers' clock).
    TCBAEnv Env0531() {
        // Differs from CBAEnv in the current time alone; threads and manual clock are the same.
        // The date shows up in the commands as date=20240531.
        TCBAEnv env = CBAEnv();
        env.Now = [] { return std::chrono::sys_days{std::chrono::year{2024} / 5 / 31} + std::chrono::hours(2); };
        return env;
    }
    // Builds a tab, starts its map and shows it at a fixed size. The size matters for Tick, which
    // clicks at pixel positions and needs the rows to be laid out within the view. The caller owns
    // the tab and may free it in the middle of a test.
    template <class T>
    std::unique_ptr<T> Tab(TCBAEnv AEnv) {
        auto tab = std::make_unique<T>(std::move(AEnv), nullptr);
        tab->MapFrame()->Init();
        tab->resize(1400, 1000);
        tab->show();
        return tab;
    }
    // Gives the text as the grid displays it, so a check cell reads "True" or "False".
    static std::string Text(TZrB1Grid& AGrid, const char* AColumn, const TZrF9DataGridNode* ANode) {
        return AGrid.GetCellDisplayStr(AGrid.GetColumn(AColumn), ANode);
    }
    // A click on the check cell of the visible row, as a person gives it.
    void Tick(TZrB1GridView& AView, int ARow) {
        TZrB1Grid& grid = AView.b1Grid();
        // Brings the view up to date first, as the click is aimed at where the cell was last laid
        // out.
        AView.refresh();
        AView.paintNow();
        int col = -1;
        // CellRect wants a column's position while the grid hands out columns by name, so the
        // position is found by comparing the pointers.
        for (int c = 0; c < grid.Columns().ColumnCount(); ++c)
            if (grid.Columns().GetColumn(c) == grid.GetColumn("CBB"))
                col = c;
        // In a helper this ends Tick and not the calling test, which goes on with the failure
        // recorded.
        ASSERT_GE(col, 0);
        // ARow counts data rows from 0; DataOffset skips the rows above them.
        const gfx::Rect r = grid.CellRect(col, grid.DataOffset() + ARow);
        QTest::mouseClick(AView.viewport(), Qt::LeftButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    // The command of the next request of that head after AAction; empty
    // when none came.
    std::string Next(const std::string& AHead, const std::function<void()>& AAction) {
        // Counted before the action, so that an older request with the same head is not mistaken
        // for the new one. The head is a plain prefix: "QMA.InstitutionQuot" also matches
        // "QMA.InstitutionQuotDetail", and a blank after the name keeps them apart.
        const std::size_t before = Count(AHead);
        AAction();
        return Until([&] { return Count(AHead) > before; }) ? Last(AHead) : std::string();
    }
    // Once every worker ended and every end was handled.
    bool Settled() {
        // Handling the end of a worker can start another one. So after the first standstill one
        // more round is pumped, and then the count has to come down to zero again.
        return Until([&] { return manager->Running() == 0; }) && Until([] { return true; }) &&
               Until([&] { return manager->Running() == 0; });
    }
    static std::string Param(const std::string& ACommand, const std::string& AKey) {
        return testkit::standin::parseBondCommand(ACommand).params.count(AKey)
                   ? testkit::standin::parseBondCommand(ACommand).params.at(AKey)
                   : "<none>";
    }
};

// Uses rows 0 to 10 of the list: the first is ticked by the load, nine are ticked by clicks, and
// the eleventh meets the limit of ten.
TEST_F(QMATabs, BondTabFirstLoadTicksAndDrawsTheFirstBondAndTheEleventhIsRefused) {
    auto tab = Tab<TfrmQMABondAnalyse>(CBAEnv());
    TZrB1Grid& grid = tab->Grid()->b1Grid();
    // More than 11 rows are needed because row 10 gets clicked. The tick is waited for too, as it
    // depends on the loaded rows.
    ASSERT_TRUE(Until([&] { return grid.Nodes().Count() > 11 && !tab->SelectedList().Empty(); }));
    const std::string first = grid.GetZelmCode(grid.GetVisibleNode(0));
    EXPECT_EQ(first, "010107.IB") << "the inter-bank bonds first";
    EXPECT_EQ(tab->SelectedList().Keys(), std::vector<std::string>{first});
    EXPECT_EQ(Text(grid, "CBB", grid.GetVisibleNode(0)), "True");
    EXPECT_EQ(Text(grid, "CBB", grid.GetVisibleNode(1)), "False");
    const std::string list = Last("report name=QMA.BondAnalyse2");
    EXPECT_EQ(list,
              "report name=QMA.BondAnalyse2 date=20261229 couponType=全部债券 priceType=0 avePriceCalcType=0 "
              "rateDiffCalcType=0 bondType=全部债券");
    // The map asks for the ticked bond's quotes and draws them.
    TfrmQMAMapFrame& map = *tab->MapFrame();
    tzmchart::TZMChart& chart = *map.Diagram()->Chart();
    // The details are a second request that follows from the tick, so the list being loaded does
    // not mean that the quotes are drawn.
    ASSERT_TRUE(Until([&] {
        const auto* buys = base::ui::FindChartSeries(chart, "BuyQuote");
        return buys && !buys->Data.empty();
    })) << Last("report name=QMA.DetailPrice2");
    EXPECT_NE(Last("report name=QMA.DetailPrice2").find(" zelmCodes=010107.IB priceType=0 date=20261229"),
              std::string::npos);
    for (const tzmchart::TData& d : base::ui::FindChartSeries(chart, "BuyQuote")->Data)
        EXPECT_EQ(TfrmQMADiagram::CodeOf(d.ob), first);

    // A person ticks nine more; the eleventh is refused with the message.
    for (int row = 1; row <= 9; ++row)
        Tick(*tab->Grid(), row);
    EXPECT_EQ(tab->SelectedList().Count(), 10);
    EXPECT_TRUE(boxes.empty());
    Tick(*tab->Grid(), 10);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back().text, "最多只能选择10条记录!");
    EXPECT_EQ(tab->SelectedList().Count(), 10);
    // A refusal must undo both halves of the tick: the check cell shows "False" and the list does
    // not contain the code.
    EXPECT_EQ(Text(grid, "CBB", grid.GetVisibleNode(10)), "False");
    EXPECT_FALSE(tab->SelectedList().Contains(grid.GetZelmCode(grid.GetVisibleNode(10))));
    // Unticking one makes room again.
    Tick(*tab->Grid(), 3);
    // Unticking sends a detail request of its own. It has to be through before Next starts
    // counting, or it could be taken for the one caused by the tick.
    ASSERT_TRUE(Settled());
    const std::string details = Next("report name=QMA.DetailPrice2", [&] { Tick(*tab->Grid(), 10); });
    EXPECT_EQ(tab->SelectedList().Count(), 10);
    EXPECT_TRUE(tab->SelectedList().Contains(grid.GetZelmCode(grid.GetVisibleNode(10))));
    EXPECT_EQ(platform::text::splitText(Param(details, "zelmCodes"), ',').size(), 10u) << details;

    // A reload keeps the ticks by code; "清空选择" clears them.
    ASSERT_FALSE(Next("report name=QMA.BondAnalyse2", [&] { tab->btnLoadDataClick(); }).empty());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(tab->SelectedList().Count(), 10);
    // Row 10 was ticked and row 3 was not when the reload began. Checking both shows that the
    // ticks were put back bond by bond and not by position or number.
    EXPECT_EQ(Text(grid, "CBB", grid.GetVisibleNode(10)), "True");
    EXPECT_EQ(Text(grid, "CBB", grid.GetVisibleNode(3)), "False");
    // Clearing still asks for details, with an empty code list. The blank after the equals sign in
    // the searched text proves that the value is empty.
    EXPECT_NE(Next("report name=QMA.DetailPrice2", [&] { tab->mniClearSelectClick(); }).find(" zelmCodes= "),
              std::string::npos);
    EXPECT_TRUE(tab->SelectedList().Empty());
    EXPECT_EQ(Text(grid, "CBB", grid.GetVisibleNode(10)), "False");
    ASSERT_TRUE(Settled());
}

// Follows the box through its states: "全部债券" alone, other types, "全部债券" again, and nothing. The
// last is put right by the next load and not by the click.
TEST_F(QMATabs, BondTypeBoxRuleAndNothingTickedSendsAllBonds) {
    auto tab = Tab<TfrmQMABondAnalyse>(CBAEnv());
    ASSERT_TRUE(Until([&] { return !tab->SelectedList().Empty(); }));
    zmcombo::TZMComboBox& box = *tab->cbbBondType;
    QListWidget& list = *box.CheckList();
    // A type ticked while only "全部债券" is: that type alone.
    list.item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(box.SelectedItemsIndex(), std::vector<std::string>{"1"});
    list.item(8)->setCheckState(Qt::Checked);
    // Items 1 and 8 can stand together; the rule concerns item 0 against the others.
    EXPECT_EQ(box.SelectedItems(), (std::vector<std::string>{"国债", "企业债"}));
    EXPECT_EQ(Param(Next("report name=QMA.BondAnalyse2", [&] { tab->btnLoadDataClick(); }), "bondType"), "国债,企业债");
    // "全部债券" ticked after others: it alone.
    list.item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(box.SelectedItemsIndex(), std::vector<std::string>{"0"});
    // Nothing ticked: the request carries "全部债券" and the box shows it.
    list.item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(box.SelectedItems().empty());
    EXPECT_EQ(Param(Next("report name=QMA.BondAnalyse2", [&] { tab->btnLoadDataClick(); }), "bondType"), "全部债券");
    // The load has written its substitute back into the box, so what is shown agrees with what was
    // sent.
    EXPECT_EQ(box.SelectedItemsIndex(), std::vector<std::string>{"0"});
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
    ASSERT_TRUE(Settled());
}

// Gives the first bond buy and sell averages but neither a last trade nor a valuation, and the
// second bond all of them. An empty yield must mean no point, not one at a huge y.
TEST_F(QMATabs, AnEmptyValuationGivesNoEvaluationPoint) {
    // Two bonds; the first one's valuation empty.
    service.addReport("QMA.BondAnalyse2", [](const BondCommand&) -> std::optional<BondService::Report> {
        const std::vector<pelmo::Column> columns = {{"code", pelmo::String},          {"remainYear", pelmo::Double},
                                                    {"avgBuyYield", pelmo::Double},   {"avgsellYield", pelmo::Double},
                                                    {"recentlyYield", pelmo::Double}, {"CBYield", pelmo::Double}};
        return BondService::Report{
            {"code", "remainYear", "avgBuyYield", "avgsellYield", "recentlyYield", "CBYield"},
            pelmo::reportAnswer(pelmo::encodeReport(3, columns,
                                                    {{Cp936("010107.IB"), pelmo::raw(2.5), pelmo::raw(2.41),
                                                      pelmo::raw(2.35), pelmo::raw(kNull), pelmo::raw(kNull)},
                                                     {Cp936("080005.IB"), pelmo::raw(7.25), pelmo::raw(2.81),
                                                      pelmo::raw(2.75), pelmo::raw(2.78), pelmo::raw(2.79)}}))};
    });
    auto tab = Tab<TfrmQMABondAnalyse>(CBAEnv());
    TZrB1Grid& grid = tab->Grid()->b1Grid();
    // The load ticks the first row by itself, so the count is 1 before the test ticks the second.
    ASSERT_TRUE(Until([&] { return grid.Nodes().Count() == 2 && tab->SelectedList().Count() == 1; }));
    Tick(*tab->Grid(), 1);
    ASSERT_EQ(tab->SelectedList().Count(), 2);
    double x = 0, y = 0;
    EXPECT_FALSE(tab->GetBondPoint("010107.IB", TZrQMADataType::qdtEvaluation, x, y));
    EXPECT_FALSE(tab->GetBondPoint("010107.IB", TZrQMADataType::qdtPrice, x, y)) << "no trade";
    // x is the remaining term and y the yield of the kind asked for: avgBuyYield for qdtAvgBuy
    // here, and CBYield for qdtEvaluation below, hence 7.25 and 2.79.
    ASSERT_TRUE(tab->GetBondPoint("010107.IB", TZrQMADataType::qdtAvgBuy, x, y));
    EXPECT_DOUBLE_EQ(x, 2.5);
    EXPECT_DOUBLE_EQ(y, 2.41);
    ASSERT_TRUE(tab->GetBondPoint("080005.IB", TZrQMADataType::qdtEvaluation, x, y));
    EXPECT_DOUBLE_EQ(x, 7.25);
    EXPECT_DOUBLE_EQ(y, 2.79);
    EXPECT_FALSE(tab->GetBondPoint("100015.IB", TZrQMADataType::qdtAvgBuy, x, y)) << "not ticked";
    // On the map: one valuation point, the second bond's.
    tab->MapFrame()->chkEvaluation->setChecked(true);
    // Passes both ticked codes to the map, so the single point in the series comes from leaving
    // out the empty valuation and not from a shorter list.
    tab->MapFrame()->QueryMainGridData(tab->SelectedList().Keys());
    const auto* valuation = base::ui::FindChartSeries(*tab->MapFrame()->Diagram()->Chart(), "ZZValuation");
    ASSERT_TRUE(valuation);
    ASSERT_EQ(valuation->Data.size(), 1u);
    EXPECT_EQ(TfrmQMADiagram::CodeOf(valuation->Data[0].ob), "080005.IB");
    ASSERT_TRUE(Settled());
}

// First opens the dialog from the list and lets it follow the current row, then feeds it answers
// by hand against grids of three and four rows.
TEST_F(QMATabs, DetailDialogFillsOnlyAGridAndAnswerLargeEnough) {
    auto tab = Tab<TfrmQMABondAnalyse>(CBAEnv());
    TZrB1Grid& grid = tab->Grid()->b1Grid();
    ASSERT_TRUE(Until([&] { return grid.Nodes().Count() > 0 && !tab->SelectedList().Empty(); }));
    // No current row: nothing.
    tab->mniViewBondClick(true);
    EXPECT_FALSE(tab->FrmBondInfoIfMade());
    grid.SetCurrentNode(grid.GetVisibleNode(1));
    const std::string code = grid.GetZelmCode();
    tab->mniViewBondClick(true);
    TfrmQMABondDetailInfo* dialog = tab->FrmBondInfoIfMade();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    TZrB1Grid& info = dialog->FBondInfoGrid->b1Grid();
    TZrB1Grid& bids = dialog->FBestBuyGrid->b1Grid();
    TZrB1Grid& offers = dialog->FBestSellGrid->b1Grid();
    // Reads a cell by row and column position. In the info grid, columns 0 and 2 hold the labels
    // and columns 1 and 3 the values.
    const auto cell = [](TZrB1Grid& AGrid, int ARow, int ACol) {
        return AGrid.Nodes().GetNode(ARow)->GetValue(AGrid.Columns().GetColumn(ACol)->Tag());
    };
    // Bond info and best quotes are separate requests. The four label rows alone prove nothing, so
    // a filled value cell and a quote row are waited for as well.
    ASSERT_TRUE(
        Until([&] { return info.Nodes().Count() == 4 && !cell(info, 0, 1).empty() && bids.Nodes().Count() > 0; }));
    EXPECT_EQ(cell(info, 0, 0), "债券代码");
    EXPECT_EQ(cell(info, 0, 1), code);
    EXPECT_EQ(cell(info, 0, 3), Text(grid, "bondType", grid.GetVisibleNode(1)));
    EXPECT_EQ(Last("report name=QMA.BondInfo"), "report name=QMA.BondInfo zelmCode=" + code + " date=20261229");
    EXPECT_EQ(Last("report name=QMA.BestQuote"), "report name=QMA.BestQuote zelmCode=" + code);
    // Bids and offers are filled from the same quotes, one row in each grid per quote.
    EXPECT_EQ(bids.Nodes().Count(), offers.Nodes().Count());
    EXPECT_FALSE(cell(bids, 0, 1).empty()) << "the best bid's dealer";
    EXPECT_NE(cell(bids, 0, 3).find('.'), std::string::npos) << "its yield";
    // Moving the current row while it shows: the dialog follows.
    grid.SetCurrentNode(grid.GetVisibleNode(2));
    const std::string next = grid.GetZelmCode();
    ASSERT_TRUE(Until([&] { return cell(info, 0, 1) == next; }));

    // A three-row grid, or an answer short of eight columns, fills nothing.
    const auto answer = [](int AColumns) {
        std::vector<pelmo::Column> columns;
        std::vector<std::string> row;
        TStringList names;
        for (int c = 0; c < AColumns; ++c) {
            columns.push_back({"c" + std::to_string(c), pelmo::String});
            names.push_back("c" + std::to_string(c));
            row.push_back("v" + std::to_string(c));
        }
        auto r = std::make_unique<screener::broker::TPelmoResponse>();
        r->Deserialize(pelmo::reportAnswer(pelmo::encodeReport(3, columns, {row})));
        return std::pair{names, std::move(r)};
    };
    // Replaces the grid by one with three rows. Eight values need four rows on each side, so this
    // one is too small even for a complete answer.
    info.LoadFromStream(R"(<grid c="QMA.BondInfo"><B n="b"><C c="项目" n="l1"><N c="a"/><N c="b"/><N c="c"/></C>
        <C c="内容" n="v1"/><C c="项目" n="l2"><N c="d"/><N c="e"/><N c="f"/></C><C c="内容" n="v2"/></B></grid>)");
    ASSERT_EQ(info.Nodes().Count(), 3);
    auto [names8, eight] = answer(8);
    dialog->ShowBondInfo(names8, *eight);
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(cell(info, r, 1).empty() && cell(info, r, 3).empty()) << r;
    info.LoadFromStream(
        R"(<grid c="QMA.BondInfo"><B n="b"><C c="项目" n="l1"><N c="a"/><N c="b"/><N c="c"/><N c="d"/></C>
        <C c="内容" n="v1"/><C c="项目" n="l2"/><C c="内容" n="v2"/></B></grid>)");
    ASSERT_EQ(info.Nodes().Count(), 4);
    auto [names7, seven] = answer(7);
    // The grid is large enough now and the answer is one column short. The whole answer is
    // dropped; the columns that did arrive are not shown.
    dialog->ShowBondInfo(names7, *seven);
    EXPECT_TRUE(cell(info, 3, 1).empty());
    dialog->ShowBondInfo(names8, *eight);
    // The values run down the left side and then down the right, so row 3 takes v3 and v7 (3 + 4).
    // The invented column names show that they are placed by position.
    EXPECT_EQ(cell(info, 3, 1), "v3");
    EXPECT_EQ(cell(info, 3, 3), "v7");
    ASSERT_TRUE(Settled());
}

// Covers the chain of requests behind the tab: the list of institutions, the yields of the ticked
// ones, the map's quotes, and the quotes of the current row. Each carries different parameters.
TEST_F(QMATabs, InstitutionTabRequestsLimitAndTheMapsPoints) {
    auto tab = Tab<TfrmQMAInstitution>(Env0531());
    TZrB1Grid& grid = tab->Grid()->b1Grid();
    ASSERT_TRUE(Until([&] { return grid.Nodes().Count() > 4 && !tab->SelectedList().Empty(); }));
    // The blank after the name is needed: without it Last would also accept a
    // QMA.InstitutionQuotDetail request.
    EXPECT_EQ(Last("report name=QMA.InstitutionQuot "), "report name=QMA.InstitutionQuot date=20240531 priceType=0");
    const std::string first = Text(grid, "organization", grid.GetVisibleNode(0));
    EXPECT_EQ(tab->SelectedList().Keys(), std::vector<std::string>{first});
    // The ticked institution's yields; the map's points from them.
    ASSERT_TRUE(Until([&] { return !tab->ZelmCodeList().empty(); }));
    EXPECT_EQ(Last("report name=QMA.InstitutionYield"),
              "report name=QMA.InstitutionYield quoteCompany=" + first + " date=20240531 bondType=全部债券");
    EXPECT_NE(Last("report name=QMA.DetailPrice2").find(" quoteCompany=" + first + " bondType=全部债券 priceType=0"),
              std::string::npos);
    double x = 0, y = 0;
    EXPECT_TRUE(tab->GetYieldPoint(tab->ZelmCodeList().front(), TZrQMADataType::qdtAvgBuy, x, y));
    EXPECT_GT(x, 0);
    EXPECT_FALSE(tab->GetYieldPoint("999999.IB", TZrQMADataType::qdtAvgBuy, x, y));

    // The fourth institution is refused.
    Tick(*tab->Grid(), 1);
    Tick(*tab->Grid(), 2);
    EXPECT_EQ(tab->SelectedList().Count(), 3);
    Tick(*tab->Grid(), 3);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back().text, "最多只能选择3条记录!");
    EXPECT_EQ(tab->SelectedList().Count(), 3);
    EXPECT_EQ(Text(grid, "CBB", grid.GetVisibleNode(3)), "False");

    // Bond types go into the quote and yield requests, never the institutions'.
    ASSERT_TRUE(Settled());
    // Replaces "全部债券" in the box, so the requests below carry "国债" alone.
    tab->cbbBondType->CheckList()->item(1)->setCheckState(Qt::Checked);
    const std::string current = Text(grid, "organization", grid.GetVisibleNode(2));
    // Making a row current asks for that institution's quotes, whether or not it is ticked.
    const std::string quotes =
        Next("report name=QMA.InstitutionQuotDetail", [&] { grid.SetCurrentNode(grid.GetVisibleNode(2)); });
    EXPECT_EQ(Param(quotes, "bondType"), "国债");
    EXPECT_EQ(Param(quotes, "quoteCompany"), current);
    ASSERT_TRUE(Settled());
    // The current institution's quote count went into its row.
    ASSERT_TRUE(grid.CurrentNode());
    // The list's answer and the quotes are separate requests. The count shown in the row equals
    // the number of quote rows that came in for it.
    EXPECT_EQ(Text(grid, "buyCount", grid.CurrentNode()), std::to_string(tab->DetailGrid()->b1Grid().Nodes().Count()));
    const std::string yields = Next("report name=QMA.InstitutionYield", [&] { tab->btnLoadDataClick(); });
    EXPECT_EQ(Param(yields, "bondType"), "国债");
    // The parameter starts with the institution that was ticked first.
    EXPECT_EQ(Param(yields, "quoteCompany").find(first), 0u) << "the ticks kept over the reload";
    EXPECT_EQ(Last("report name=QMA.InstitutionQuot "), "report name=QMA.InstitutionQuot date=20240531 priceType=0");
    ASSERT_TRUE(Settled());
    // Nothing ticked: the yields of "none".
    EXPECT_EQ(Param(Next("report name=QMA.InstitutionYield", [&] { tab->mniClearSelectClick(); }), "quoteCompany"),
              "none");
    ASSERT_TRUE(Settled());
}

// Replaces the list by a single institution and later by an empty one. With one row there is no
// other to move from, so its quotes have to be asked for without a click.
TEST_F(QMATabs, ALoneInstitutionBecomesCurrentWithItsQuotesAndNoneEmptiesThem) {
    int institutions = 1;
    service.addReport("QMA.InstitutionQuot", [&](const BondCommand&) -> std::optional<BondService::Report> {
        std::vector<std::vector<std::string>> rows;
        if (institutions > 0)
            rows.push_back({Cp936("招商银行"), pelmo::raw(std::int32_t{3})});
        return BondService::Report{{"organization", "bondCount"},
                                   pelmo::reportAnswer(pelmo::encodeReport(
                                       3, {{"organization", pelmo::String}, {"bondCount", pelmo::Integer}}, rows))};
    });
    auto tab = Tab<TfrmQMAInstitution>(Env0531());
    TZrB1Grid& grid = tab->Grid()->b1Grid();
    TZrB1Grid& quotes = tab->DetailGrid()->b1Grid();
    // No row is clicked or made current by the test. Quotes can arrive here just because the load
    // made the single row current.
    ASSERT_TRUE(Until([&] { return quotes.Nodes().Count() > 0; })) << Last("report name=QMA.InstitutionQuotDetail");
    ASSERT_TRUE(grid.CurrentNode());
    EXPECT_EQ(Text(grid, "organization", grid.CurrentNode()), "招商银行");
    EXPECT_EQ(
        Last("report name=QMA.InstitutionQuotDetail"),
        "report name=QMA.InstitutionQuotDetail date=20240531 quoteCompany=招商银行 priceType=0 bondType=全部债券");
    EXPECT_EQ(tab->SelectedList().Keys(), std::vector<std::string>{"招商银行"});
    // An empty answer empties the quotes.
    institutions = 0;
    tab->btnLoadDataClick();
    // Both grids have to be empty: quotes left standing would belong to an institution no longer
    // listed.
    ASSERT_TRUE(Until([&] { return quotes.Nodes().Count() == 0 && grid.Nodes().Count() == 0; }));
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(tab->SelectedList().Empty());
}

// A message box runs its own event loop, so answers can be handled while the click that opened it
// is still unfinished. Here all rows are replaced in that time, and the click must not go on with
// the row it started from.
TEST_F(QMATabs, ARowsReloadWhileTheLimitsBoxIsOpenLeavesTheClickedRowAlone) {
    auto tab = Tab<TfrmQMABondAnalyse>(CBAEnv());
    TZrB1Grid& grid = tab->Grid()->b1Grid();
    ASSERT_TRUE(Until([&] { return grid.Nodes().Count() > 11 && !tab->SelectedList().Empty(); }));
    for (int row = 1; row <= 9; ++row)
        Tick(*tab->Grid(), row);
    ASSERT_TRUE(Settled());
    ASSERT_EQ(tab->SelectedList().Count(), 10);
    // While the box is up, the list's answer comes back: every row is made anew.
    base::ui::B1UiHooks().MessageBox = [&](QWidget*, const std::string& AText, const std::string& ACaption,
                                           base::ui::TZrB1BoxKind AKind) {
        boxes.push_back({AText, ACaption, AKind});
        const std::size_t before = Count("report name=QMA.BondAnalyse2");
        tab->btnLoadDataClick();
        // The request has to be seen first. Settled alone could be satisfied before the reload had
        // started its worker.
        EXPECT_TRUE(Until([&] { return Count("report name=QMA.BondAnalyse2") > before; }));
        EXPECT_TRUE(Settled());
        return true;
    };
    Tick(*tab->Grid(), 10);
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_TRUE(Settled());
    // The ten ticks survived the replacement by code, and the refused row is unticked among the
    // new rows as well.
    EXPECT_EQ(tab->SelectedList().Count(), 10);
    EXPECT_EQ(Text(grid, "CBB", grid.GetVisibleNode(10)), "False");
}

// The tab is destroyed from within its own export call, so after the dialog returns the call must
// notice this before it touches the tab again.
TEST_F(QMATabs, ATabClosedWhileItsExportAsksForTheFileWritesNothing) {
    auto tab = Tab<TfrmQMABondAnalyse>(CBAEnv());
    ASSERT_TRUE(Until([&] { return tab->Grid()->b1Grid().Nodes().Count() > 0; }));
    // Lets the load finish first, so that the export is the one thing in progress when the tab
    // goes.
    ASSERT_TRUE(Settled());
    const std::filesystem::path file = dir / "bonds.xls";
    // The page ends while the file dialog is up.
    base::ui::B1UiHooks().SaveFile = [&](QWidget*, const base::ui::TZrB1SaveDialog&) {
        tab.reset();
        // Returns a path as if the user had confirmed. A cancelled dialog would write nothing in
        // any case and prove nothing.
        return file;
    };
    tab->mniExportExcelClick();
    EXPECT_FALSE(tab);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The closed tab does not report an error either.
    EXPECT_TRUE(boxes.empty());
}

// Frees the receivers while their requests are held inside the service, then lets the answers
// come. The test passes when the late answers are dropped without reaching the freed frames.
TEST_F(QMATabs, TabsAndDialogFreedWhileTheirWorkersRunDropTheLateAnswers) {
    // Every answer waits until the tabs are gone.
    std::atomic<bool> release{false};
    // The bond list, the institution list and the dialog's bond info are held, one report for each
    // of the three receivers.
    for (const char* report : {"QMA.BondAnalyse2", "QMA.InstitutionQuot", "QMA.BondInfo"})
        service.addReport(report, [&](const BondCommand&) -> std::optional<BondService::Report> {
            testkit::waitFor([&] { return release.load(); });
            return BondService::Report{
                {"code"}, pelmo::reportAnswer(pelmo::encodeReport(3, {{"code", pelmo::String}}, {{"010107.IB"}}))};
        });
    {
        auto bond = Tab<TfrmQMABondAnalyse>(CBAEnv());
        auto institution = Tab<TfrmQMAInstitution>(CBAEnv());
        // Both requests must have reached the service. A tab freed earlier might have no worker
        // running, and the late answer would not be tested.
        ASSERT_TRUE(Until([&] {
            return Count("report name=QMA.BondAnalyse2") == 1 && Count("report name=QMA.InstitutionQuot ") == 1;
        }));
        bond->Grid()->b1Grid().SetCurrentNode(nullptr);
        // FrmBondInfo makes the dialog if there is none, unlike FrmBondInfoIfMade.
        auto* dialog = bond->FrmBondInfo();
        dialog->SetZelmCodeAndDate("010107.IB", "20261229");
        ASSERT_TRUE(Until([&] { return Count("report name=QMA.BondInfo") == 1; }));
    }
    release = true;
    // A configuration download that failed meanwhile retries on the test's clock.
    ASSERT_TRUE(Until([&] {
        clock.advance(1000);
        return manager->Running() == 0;
    })) << manager->Running()
        << " running, " << manager->Pausing() << " pausing";
    ASSERT_TRUE(Settled());
    // Some more rounds, so that events still queued for the freed frames would be delivered within
    // this test.
    for (int i = 0; i < 20; ++i)
        Until([] { return true; });
}

// Checks the horizontal order of three bonds on the drawn map before the picture is saved.
TEST_F(QMATabs, PictureOfTheBondTabWithItsMap) {
    auto tab = Tab<TfrmQMABondAnalyse>(CBAEnv());
    TZrB1Grid& grid = tab->Grid()->b1Grid();
    ASSERT_TRUE(Until([&] { return grid.Nodes().Count() > 4 && !tab->SelectedList().Empty(); }));
    Tick(*tab->Grid(), 2);  // 040201.IB
    Tick(*tab->Grid(), 5);  // 050228.IB
    tzmchart::TZMChart& chart = *tab->MapFrame()->Diagram()->Chart();
    // Every ticked bond's quotes on the map beside the curve.
    const auto drawn = [&] {
        // A set, because a bond has one point for each of its quotes and the number of different
        // bonds is wanted.
        std::set<std::string> codes;
        if (const auto* buys = base::ui::FindChartSeries(chart, "BuyQuote"))
            for (const tzmchart::TData& d : buys->Data)
                codes.insert(TfrmQMADiagram::CodeOf(d.ob));
        return codes;
    };
    ASSERT_TRUE(Until([&] {
        const auto* curve = base::ui::FindChartSeries(chart, "Curve");
        // Three bonds: the one ticked by the load and the two ticked above. The curve is waited
        // for as well, since it comes from a request of its own.
        return drawn().size() == 3 && curve && !curve->Data.empty();
    }));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(drawn().size(), 3u);
    // Fills in the pixel positions that are compared below.
    tab->MapFrame()->Draw();
    QApplication::processEvents();
    // Beside the curve each bond stands at its own remaining years, the
    // shortest left.
    const auto* buys = base::ui::FindChartSeries(chart, "BuyQuote");
    // Pts and cData run in parallel, so index i gives the bond and the place of the same point.
    ASSERT_EQ(buys->Pts.size(), buys->cData.size());
    std::map<std::string, int> xOf;
    // Several quotes of a bond overwrite one another here. That does no harm, as they share the
    // bond's remaining years and so its x.
    for (std::size_t i = 0; i < buys->cData.size(); ++i)
        xOf[TfrmQMADiagram::CodeOf(buys->cData[i].ob)] = buys->Pts[i].x;
    std::vector<std::string> byYears = {"040201.IB", "050228.IB", "010107.IB"};
    const auto years = [&](const std::string& ACode) {
        return service.world()->Find(ACode)->Years(testkit::standin::BondWorldToday());
    };
    // The order is worked out from the service's own bonds and date, not written down, so it stays
    // right when that date moves on.
    std::sort(byYears.begin(), byYears.end(),
              [&](const std::string& a, const std::string& b) { return years(a) < years(b); });
    // Strictly less: bonds drawn at one and the same x would fail as well.
    EXPECT_LT(xOf[byYears[0]], xOf[byYears[1]]);
    EXPECT_LT(xOf[byYears[1]], xOf[byYears[2]]);
    const QString folder = QString::fromStdString((testkit::binDir().parent_path() / "bond-analytics").string());
    QDir().mkpath(folder);
    EXPECT_TRUE(tab->grab().toImage().save(folder + "/qma-bond-tab.png"));
}

}  // namespace
}  // namespace bond::analytics::ui::test
