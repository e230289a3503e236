// The bond-analysis frames on the user's path, paint included:
// - the comparison's after-load step for 750 trade days of five bonds with a
//   curve: differences into the grid, the column layout, the chart's ten
//   series drawn and painted (target under 20 ms); baseline: the rules alone
//   (differences, layout and series over the same rows, no grid, no chart);
// - the risk-return scatter of 2,000 bonds redrawn on a change of the
//   volatility interval, painted (target under 30 ms); baseline: the points
//   and hints alone.
//
// The work is checked first (the series hold every day, the scatter every
// bond, the pictures the series' colour); a failed check stops the program.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bench/BenchApp.h"
#include "bench/BenchTargets.h"
#include "bond/analysis/uZrBARules.h"
#include "bond/analysis/ui/uZrBABondSlots.h"
#include "bond/analysis/ui/ufrmBABondAnalyse.h"
#include "bond/analysis/ui/ufrmBARisk.h"
#include "bond/analytics/ui/ufrmQMAMapFrame.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/BondService.h"

namespace {

namespace pelmo = testkit::pelmo;
namespace ba = bond::analysis;
using bench::ReportTarget;
using bench::Timed;

// Rows step by calendar day, weekends included, so 750 of them run from 2023-12-01 to 2025-12-19,
// inside the date range TCompare sets.
constexpr int kDays = 750;
constexpr int kBonds = 2000;
constexpr double kCompareTargetMs = 20;
constexpr double kRiskTargetMs = 30;

[[noreturn]] void fail(const char* AWhat) {
    std::fprintf(stderr, "bench_bond_analysis: %s\n", AWhat);
    std::exit(1);
}

// Looks the configuration up by exact name. The closing call to fail never returns, which is why
// no return statement follows it.
std::string configOf(const std::string& AName) {
    for (const auto& [name, xml] : testkit::standin::BondGridConfigs())
        if (name == AName)
            return xml;
    fail("a grid configuration is missing");
}

// Sends made-up rows through the real decoding path: encoded as a report, wrapped as an answer,
// deserialized, then handed to the grid by column name. Cells must already be in wire form and in
// the order of AColumns: text for String columns, pelmo::raw bytes for Double ones.
void decode(bond::base::ui::TZrB1Grid& AGrid, const std::vector<pelmo::Column>& AColumns,
            const std::vector<std::vector<std::string>>& ARows) {
    screener::broker::TPelmoResponse response;
    response.Deserialize(pelmo::reportAnswer(pelmo::encodeReport(3, AColumns, ARows)));
    TStringList names;
    for (const pelmo::Column& c : AColumns)
        names.push_back(c.name);
    AGrid.DecodeResponse(names, response);
}

// Counts exact matches only, so pixels blended at the edge of a line or point are left out. The
// checks therefore ask for a modest minimum and not an expected count.
int colourCount(const gfx::Bitmap& APicture, gfx::Color AColour) {
    int n = 0;
    for (int y = 0; y < APicture.height(); ++y)
        for (int x = 0; x < APicture.width(); ++x)
            n += APicture.pixel(x, y) == AColour;
    return n;
}

// --- the comparison ------------------------------------------------------------------

std::vector<pelmo::Column> compareColumns() {
    // Gives 41 columns: the date, 20 values (four for each of five bonds) and 20 differences in
    // the same order. The names are prefix, kind, bond index, so "diff", "YTM" and 4 make
    // diffYTM4, which checkCompare reads. compareRows must fill its cells in this order.
    std::vector<pelmo::Column> cols = {{"TradeDate", pelmo::String}};
    for (const char* prefix : {"", "diff"})
        for (int i = 0; i < 5; ++i)
            for (const char* n : {"NetPrice", "DirtyPrice", "YTM", "CurveYTM"})
                cols.push_back({prefix + std::string(n) + std::to_string(i), pelmo::String});
    return cols;
}

// Trade days from 2023-12-01 on; every bond's prices and yields wander a little.
std::vector<std::vector<std::string>> compareRows() {
    std::vector<std::vector<std::string>> rows;
    const TDateTime first = core::format::EncodeDate(2023, 12, 1);
    for (int d = 0; d < kDays; ++d) {
        std::vector<std::string> r = {core::format::FormatDateTime("yyyy-mm-dd", first + d)};
        for (int i = 0; i < 5; ++i) {
            // The last term is 0 on day 0 and at most 0.08 later, so the first row holds exactly
            // 2.5 for bond 0 and 3.7 for bond 4. checkCompare relies on that gap; changing 2.5 is
            // harmless to it, changing the 0.3 step is not.
            const double y = 2.5 + 0.3 * i + 0.002 * ((d * (i + 3)) % 41);
            r.push_back(core::format::FormatFloat("0.0000", 101 - y + 0.01 * (d % 13)));
            r.push_back(core::format::FormatFloat("0.0000", 102 - y + 0.01 * (d % 13)));
            r.push_back(core::format::FormatFloat("0.0000", y));
            r.push_back(core::format::FormatFloat("0.0000", 2.4 + 0.25 * i));
        }
        // Fills the 20 diff columns with a placeholder dash in CP936, the encoding of the wire's
        // text; the after-load step puts the differences in their place.
        r.insert(r.end(), 20, platform::text::utf8ToCp936("－"));
        rows.push_back(std::move(r));
    }
    return rows;
}

// Held as the first member of TCompare and TRisk: members are built in declaration order, and a
// QApplication must exist before the Frame widget is constructed.
struct TApp {
    TApp() { bench::EnsureApp<QApplication>(); }
};

struct TCompare {
    TApp App;
    // No managers: nothing is asked; the grid is filled here.
    ba::ui::TfrmBABondAnalyse Frame{ba::ui::TBAEnv{}, nullptr};
    TCompare() {
        Frame.FDataGrid->b1Grid().LoadFromStream(configOf("BAUI.BABondCompareAnalyse"));
        for (int k = 0; k < 5; ++k) {
            // For k = 1 the text is "100001.IB[债券1]": the code, then the name in brackets.
            Frame.pnlLeft->edtBond[std::size_t(k)]->setText(
                QString::fromStdString("10000" + std::to_string(k) + ".IB[债券" + std::to_string(k) + "]"));
            // A slot may have no check box, so the pointer is tested before use.
            if (Frame.pnlLeft->chkBond[std::size_t(k)])
                Frame.pnlLeft->chkBond[std::size_t(k)]->setChecked(true);
        }
        Frame.YCTree()->CurrentCurveId = "{C1}";
        Frame.pnlLeft->chkYCName->setChecked(true);
        Frame.dtpBeginDate->setDate(QDate(2023, 12, 1));
        Frame.dtpEndDate->setDate(QDate(2026, 11, 30));
        // The query takes the five bonds and the curve; its answer comes here.
        Frame.btnQueryClick();
        decode(Frame.FDataGrid->b1Grid(), compareColumns(), compareRows());
        // Showing the frame and handling the pending events here keeps the first layout and paint
        // out of the timed calls.
        Frame.resize(1200, 760);
        Frame.show();
        QApplication::processEvents();
    }
    // Uses repaint(), which paints before it returns; update() would only queue the paint and
    // leave it outside the measured time.
    void AfterLoad() {
        Frame.AfterLoadGridData();
        Frame.wcChart->repaint();
    }
};

// Runs one full AfterLoad before looking at anything, so the checks see what the timed loop will
// produce, and that loop starts with a step already done once.
void checkCompare(TCompare& ACompare) {
    ACompare.AfterLoad();
    tzmchart::TZMChart& chart = *ACompare.Frame.wcChart;
    // Ten is five bond series plus one curve series for each bond.
    if (chart.AllSe().Series.size() != 10)
        fail("the comparison does not draw five bonds and their curves");
    for (const auto& s : chart.AllSe().Series)
        if (s->Data.size() != kDays)
            fail("a comparison series lacks trade days");
    bond::base::ui::TZrB1Grid& grid = *ACompare.Frame.DataGrid();
    // Bond 4 less bond 0 on the first day is 3.7 - 2.5 = 1.2 percentage points, or 120 basis
    // points. Only the text before the decimal point is compared, so the number of decimals shown
    // does not matter.
    if (ba::GetBATextBefore(grid.GetCellDisplayStr(grid.GetColumn("diffYTM4"), grid.Nodes().GetNode(0)), ".") != "120")
        fail("the difference of the fifth bond is not 120 basis points");
    if (colourCount(chart.ChartLayer(), ba::ui::kBABondColors[1]) < 50)
        fail("the chart shows no line of the second bond");
}

void BM_CompareRulesOnly(benchmark::State& state) {
    std::vector<ba::TBARow> rows;
    for (const auto& r : compareRows()) {
        // Each row starts with one extra cell ahead of the report's 41, so the date sits at index
        // 1. The cells are turned into UTF-8 here, before the loop, so the conversion is not
        // measured.
        ba::TBARow row = {"1"};
        for (const std::string& cell : r)
            row.push_back(platform::text::cp936ToUtf8(cell));
        rows.push_back(std::move(row));
    }
    const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
    for (auto _ : state) {
        // A fresh copy lets every pass start from the same rows, whatever the difference step
        // writes into them. The copying is inside the loop, so its time is part of the baseline.
        std::vector<ba::TBARow> copy = rows;
        ba::BACompareDifferences(copy, 5, true);
        auto layout = ba::BACompareLayout(ba::TBACompareType::Yield, ba::TBACompareMode::Difference, names, true);
        auto series = ba::BACompareSeries(copy, 5, ba::TBACompareType::Yield, ba::TBACompareMode::Difference, true);
        benchmark::DoNotOptimize(layout.data());
        benchmark::DoNotOptimize(series.data());
    }
}
BENCHMARK(BM_CompareRulesOnly)->Unit(benchmark::kMillisecond);

void BM_CompareAfterLoadAndPaint(benchmark::State& state) {
    // Built and checked before the loop, so neither is timed. The library may call this function
    // several times while it settles the iteration count, and each call sets up a new frame.
    TCompare compare;
    checkCompare(compare);
    Timed timed;
    for (auto _ : state)
        timed([&] { compare.AfterLoad(); });
    ReportTarget(state, timed, kCompareTargetMs);
}
BENCHMARK(BM_CompareAfterLoadAndPaint)->Unit(benchmark::kMillisecond);

// --- the risk-return scatter ---------------------------------------------------------

std::vector<pelmo::Column> riskColumns() {
    std::vector<pelmo::Column> cols = {
        {"zelmCode", pelmo::String},          {"bondSampleName", pelmo::String}, {"bondKind", pelmo::String},
        {"CalcInterestStyle", pelmo::String}, {"TicketRate", pelmo::Double},     {"Payfrequency", pelmo::String},
        {"NextDay", pelmo::String},           {"TradeMarket", pelmo::String},    {"RemainYear", pelmo::Double},
        {"returnRate", pelmo::Double},        {"LongTerm", pelmo::Double},       {"ModifyLongTerm", pelmo::Double}};
    // Adds 15 volatility columns after the 12 fixed ones, from waveRateNetPrice10 to
    // waveRateYTM250. riskRows writes its cells by position, so both must change together.
    for (const char* type : {"NetPrice", "FullPrice", "YTM"})
        for (const char* space : {"10", "30", "60", "120", "250"})
            cols.push_back({std::string("waveRate") + type + space, pelmo::Double});
    return cols;
}

std::vector<std::vector<std::string>> riskRows() {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < kBonds; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%06d.IB", 100000 + i);
        // Terms run from 0.5 to 30.25 years in quarter-year steps and repeat every 120 bonds.
        const double remain = 0.5 + (i % 120) * 0.25;
        std::vector<std::string> r = {code,
                                      platform::text::utf8ToCp936("债券" + std::to_string(i)),
                                      platform::text::utf8ToCp936("国债"),
                                      platform::text::utf8ToCp936("固定利率"),
                                      pelmo::raw(3.0 + (i % 9) * 0.1),
                                      "1",
                                      "2027-06-30",
                                      platform::text::utf8ToCp936("银行间"),
                                      pelmo::raw(remain),
                                      pelmo::raw(2.0 + 2.0 * remain / (remain + 5) + (i % 17) * 0.01),
                                      pelmo::raw(remain * 0.9),
                                      pelmo::raw(remain * 0.85)};
        // One value for each of the 15 volatility columns, from 0.20 to 0.56. The factor k + 1
        // makes neighbouring columns differ: bond 1 gets 0.21, 0.22, 0.23 and so on, so another
        // interval moves most points. Bonds whose index is a multiple of 37 hold 0.20 in all of
        // them.
        for (int k = 0; k < 15; ++k)
            r.push_back(pelmo::raw(0.2 + 0.01 * ((i * (k + 1)) % 37)));
        rows.push_back(std::move(r));
    }
    return rows;
}

struct TRisk {
    TApp App;
    ba::ui::TfrmBARisk Frame{ba::ui::TBAEnv{}, nullptr};
    TRisk() {
        Frame.FDataGrid->b1Grid().LoadFromStream(configOf("BAUI.BARisk"));
        decode(Frame.FDataGrid->b1Grid(), riskColumns(), riskRows());
        Frame.cmbCompare->setCurrentIndex(1);  // volatility against remaining term
        Frame.resize(1200, 760);
        Frame.show();
        QApplication::processEvents();
    }
    // The user's change of the volatility interval: layout, scatter, paint.
    void Change(int AInterval) {
        // Qt signals a changed index only when it differs from the current one, so calling this
        // twice with the same interval would leave just the repaint to measure.
        Frame.cmbCalcSpace->setCurrentIndex(AInterval);
        Frame.wcScatter->repaint();
    }
};

void checkRisk(TRisk& ARisk) {
    // Leaves the interval at index 2, the value BM_RiskScatterAndPaint assumes when its loop
    // starts.
    ARisk.Change(2);
    tzmchart::TZMChart& chart = *ARisk.Frame.wcScatter;
    if (chart.AllSe().Series.size() != 1 || chart.AllSe().Series.front()->Data.size() != kBonds)
        fail("the scatter does not hold every bond");
    // Points may overlap or be blended at their edges, so 2,000 bonds are asked for only 200
    // pixels of the exact colour.
    if (colourCount(chart.ChartLayer(), 0x4D50C0) < 200)
        fail("the scatter shows no points");
}

void BM_RiskPointsOnly(benchmark::State& state) {
    TRisk risk;
    // The bonds are read from a filled frame once, before the loop, so decoding and grid access
    // stay out of the baseline.
    const std::vector<ba::TBARiskBond> bonds = risk.Frame.Bonds();
    for (auto _ : state) {
        // Summing Shown gives the loop a result that depends on every point, which DoNotOptimize
        // then keeps the compiler from discarding.
        int shown = 0;
        for (const ba::TBARiskBond& b : bonds)
            shown += ba::BARiskPointOf(ba::TRiskReturnKind::riWaveRemainYear, b).Shown;
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_RiskPointsOnly)->Unit(benchmark::kMillisecond);

void BM_RiskScatterAndPaint(benchmark::State& state) {
    TRisk risk;
    checkRisk(risk);
    Timed timed;
    int interval = 2;
    for (auto _ : state) {
        // Alternates 3, 2, 3 and so on. The first pass must pick 3 because checkRisk left 2
        // selected; each pass is then a real change of interval.
        interval = interval == 2 ? 3 : 2;
        timed([&] { risk.Change(interval); });
    }
    ReportTarget(state, timed, kRiskTargetMs);
}
BENCHMARK(BM_RiskScatterAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
