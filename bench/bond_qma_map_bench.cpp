// The quote-depth map on the user's path: with 3,000 detail quotes and a
// day's curve in, a change of the years shown rebuilds the band, the buy
// and sell clouds and the clicked prices and draws the chart (target under
// 30 ms). The same run's baseline: the clouds' rule alone over the same
// quotes, without the grid's texts and without drawing.
//
// The work is checked first: both clouds hold every quote of the range,
// the band follows the curve and the chart's picture holds the curve's red.
// A failed check stops the program with an error.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bench/BenchApp.h"
#include "bench/BenchTargets.h"
#include "bond/analytics/uZrQMAMap.h"
#include "bond/analytics/ui/ufrmQMAMapFrame.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/BondService.h"

namespace {

namespace pelmo = testkit::pelmo;
using bench::ReportTarget;
using bench::Timed;
using bond::analytics::ui::TfrmQMAMapFrame;

constexpr int kQuotes = 3000;
constexpr double kTargetMs = 30;

[[noreturn]] void fail(const char* AWhat) {
    std::fprintf(stderr, "bench_bond_qma_map: %s\n", AWhat);
    std::exit(1);
}

std::string configOf(const std::string& AName) {
    for (const auto& [name, xml] : testkit::standin::BondGridConfigs())
        if (name == AName)
            return xml;
    fail("a grid configuration is missing");
}

void decode(bond::base::ui::TZrB1Grid& AGrid, const std::vector<pelmo::Column>& AColumns,
            const std::vector<std::vector<std::string>>& ARows) {
    screener::broker::TPelmoResponse response;
    response.Deserialize(pelmo::reportAnswer(pelmo::encodeReport(3, AColumns, ARows)));
    TStringList names;
    for (const pelmo::Column& c : AColumns)
        names.push_back(c.name);
    AGrid.DecodeResponse(names, response);
}

// Three quotes a bond, 1,000 bonds out to 20 years, yields around a curve.
std::vector<std::vector<std::string>> quotes() {
    std::vector<std::vector<std::string>> rows;
    const std::string companies[] = {platform::text::utf8ToCp936("工商银行"), platform::text::utf8ToCp936("中信证券"),
                                     platform::text::utf8ToCp936("招商银行")};
    for (int i = 0; i < kQuotes; ++i) {
        const int bond = i / 3;
        const double remain = 0.25 + (bond % 80) * 0.25;
        const double fair = 2.0 + 0.9 * (1 - 1 / (1 + remain / 3)) * 2.5 + (bond % 7) * 0.02;
        char code[16];
        std::snprintf(code, sizeof code, "%06d.IB", 100000 + bond);
        rows.push_back({code, platform::text::utf8ToCp936("债券" + std::to_string(bond)), pelmo::raw(remain),
                        companies[i % 3], pelmo::raw(100.0 + i % 5 * 0.1), pelmo::raw(fair + 0.03),
                        companies[(i + 1) % 3], pelmo::raw(100.2 + i % 5 * 0.1), pelmo::raw(fair - 0.03)});
    }
    return rows;
}

const std::vector<pelmo::Column> kDetailColumns = {
    {"code", pelmo::String},        {"name", pelmo::String},    {"remainYear", pelmo::Double},
    {"buyCompany", pelmo::String},  {"buyNet", pelmo::Double},  {"buyYield", pelmo::Double},
    {"sellCopmany", pelmo::String}, {"sellNet", pelmo::Double}, {"sellYield", pelmo::Double}};

struct TMap {
    struct TApp {
        TApp() { bench::EnsureApp<QApplication>(); }
    } App;
    // No managers: nothing is asked; the grids are filled here.
    TfrmQMAMapFrame Map{bond::analytics::ui::TCBAEnv{}, nullptr};
    TMap() {
        Map.FDetailGrid->b1Grid().LoadFromStream(configOf("QMAUI.QMADetailPrice2"));
        Map.FPriceGrid->b1Grid().LoadFromStream(configOf("QMAUI.QMAPrice"));
        Map.FYCDataGrid->b1Grid().LoadFromStream(configOf("QMAUI.QMAYCGrid"));
        Map.Init();
        Map.CurveGridLoaded();
        Map.FrmYCTree()->CurrentCurveId = "{23D2FC58-CA3C-0BEA-E044-0003BABBC2B1}";
        Map.FrmYCTree()->CurrentCurveName = "企业债AAA";
        std::vector<std::vector<std::string>> curve;
        for (const double y : {0.08, 0.25, 0.5, 1.0, 2.0, 3.0, 5.0, 7.0, 10.0, 15.0, 20.0, 30.0, 50.0})
            curve.push_back({pelmo::raw(std::uint16_t{46384}), pelmo::raw(y), pelmo::raw(2.0 + 2.2 * y / (y + 3))});
        screener::broker::TPelmoResponse response;
        response.Deserialize(pelmo::reportAnswer(pelmo::encodeReport(
            3, {{"date", pelmo::Char8Date}, {"year", pelmo::Double}, {"rate", pelmo::Double}}, curve)));
        Map.CurveDataDecoded({"date", "year", "rate"}, response);
        decode(Map.FDetailGrid->b1Grid(), kDetailColumns, quotes());
        Map.DetailDataLoaded();
        Map.resize(1200, 700);
        Map.show();
        QApplication::processEvents();
    }
    // What the user's change of the years does: the curve, band, clouds, draw.
    void Change(int AEnd) {
        Map.edtEnd->setValue(AEnd);
        Map.DrawCurve(false);
    }
};

void check(TMap& AMap) {
    AMap.Change(20);
    tzmchart::TZMChart& chart = *AMap.Map.Diagram()->Chart();
    const auto* buy = bond::base::ui::FindChartSeries(chart, "BuyQuote");
    const auto* sell = bond::base::ui::FindChartSeries(chart, "SellQuote");
    const auto* up = bond::base::ui::FindChartSeries(chart, "Curve+BP");
    const auto* curve = bond::base::ui::FindChartSeries(chart, "Curve");
    if (!buy || buy->Data.size() != kQuotes || !sell || sell->Data.size() != kQuotes)
        fail("the clouds do not hold every quote");
    if (!curve || !up || up->Data.size() != curve->Data.size() || curve->Data.empty())
        fail("the band does not follow the curve");
    if (AMap.Map.FPriceGrid->b1Grid().Nodes().Count() == 0)
        fail("no prices listed");
    const gfx::Bitmap& picture = chart.ChartLayer();
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            red += picture.pixel(x, y) == gfx::Color(0x0000FF);
    if (red < 20)
        fail("the chart shows no curve");
}

void BM_QuoteCloudRule(benchmark::State& state) {
    TMap map;
    const std::vector<bond::analytics::TQMADetailQuote> rows = map.Map.DetailRows();
    for (auto _ : state) {
        auto buy = bond::analytics::QMAQuoteCloud(rows, true, 0, 20);
        auto sell = bond::analytics::QMAQuoteCloud(rows, false, 0, 20);
        benchmark::DoNotOptimize(buy.data());
        benchmark::DoNotOptimize(sell.data());
    }
}
BENCHMARK(BM_QuoteCloudRule)->Unit(benchmark::kMillisecond);

void BM_MapRebuildAndDraw(benchmark::State& state) {
    TMap map;
    check(map);
    Timed timed;
    int end = 20;
    for (auto _ : state) {
        end = end == 20 ? 19 : 20;
        timed([&] { map.Change(end); });
    }
    ReportTarget(state, timed, kTargetMs);
}
BENCHMARK(BM_MapRebuildAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
