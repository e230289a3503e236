/*
 * Times a two-column filter over a full-size result grid, with a plain read of the same two
 * columns as its baseline. Both benchmarks build the same fixture, which encodes the rows, decodes
 * them through a broker response, binds them to the grid and sets the filter choices. The filter
 * itself runs only when FilterReportGrid is called, and its result is read from the report's
 * RowInfos.
 */
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "platform/text/Text.h"
#include "reportcentre/financing/BankFinancingModel.h"
#include "reportcentre/grid/URCGridFilter.h"
#include "reportcentre/grid/URCReportGrid.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"

namespace {

using namespace reportcentre;

// The screener's result grid over 65,535 products (its most) of its 48
// report columns: a filter on currency (one of five) and income type (one of
// three) keeps one in fifteen.
struct TScreenerFilterBench {
    // Declared before Grid so that it is destroyed after it: the grid is given a plain pointer to
    // this response's report.
    std::unique_ptr<screener::broker::TPelmoResponse> Response = std::make_unique<screener::broker::TPelmoResponse>();
    TZrURCReportGrid Grid;
    TScreenerFilterBench() {
        const char* const currencies[] = {"人民币", "美元", "港币", "澳元", "欧元"};
        const char* const kinds[] = {"保本固定型", "保本浮动型", "非保本型"};
        // The rows carry CP936 text, converted once per distinct value, while the filter choices
        // below are given in UTF-8.
        std::string gbCurrencies[5], gbKinds[3];
        for (int i = 0; i < 5; ++i)
            gbCurrencies[i] = platform::text::utf8ToCp936(currencies[i]);
        for (int i = 0; i < 3; ++i)
            gbKinds[i] = platform::text::utf8ToCp936(kinds[i]);
        std::vector<std::vector<std::string>> rows;
        rows.reserve(65535);
        // 5 and 3 share no factor, so the pairs repeat every 15 rows. The chosen pair has indexes
        // 1 and 2, which first meet at row 11, then at 26, 41 and so on.
        for (int i = 0; i < 65535; ++i) {
            std::vector<std::string> row(48, "x");
            row[0] = "LC" + std::to_string(i);
            row[4] = gbCurrencies[i % 5];
            row[5] = gbKinds[i % 3];
            rows.push_back(std::move(row));
        }
        Response->Deserialize(testkit::pelmo::reportAnswer(testkit::pelmo::encodeReport(
            2, std::vector<testkit::pelmo::Column>(48, {"", testkit::pelmo::String}), rows)));
        financing::BuildGridColumns(Grid, financing::BankGridLayout(financing::kQueryGrid));
        Grid.SetReport(Response->Report.get());
        Grid.Bind();
        Grid.SetFilter(true);
        // FilterChoice takes no column, so each choice must directly follow the FilterValues call
        // for its column.
        Grid.FilterValues(Grid.GetColumnByName("币种"));
        Grid.FilterChoice("美元");
        Grid.FilterValues(Grid.GetColumnByName("收益类型"));
        Grid.FilterChoice("非保本型");
    }
};

// 65,535 / 15 records, rounded up where the rows begin.
constexpr std::size_t kScreenerKept = 4369;

void BM_ScreenerFilterTwoColumns(benchmark::State& state) {
    TScreenerFilterBench b;
    FilterReportGrid(b.Grid, *b.Response->Report);
    if (b.Response->Report->RowInfos.size() != kScreenerKept)
        throw std::runtime_error("the filter kept " + std::to_string(b.Response->Report->RowInfos.size()));
    for (auto _ : state) {
        FilterReportGrid(b.Grid, *b.Response->Report);
        benchmark::DoNotOptimize(b.Response->Report->RowInfos.data());
    }
    // Repeated filtering must neither lose nor add rows.
    if (b.Response->Report->RowInfos.size() != kScreenerKept)
        throw std::runtime_error("a later filter kept " + std::to_string(b.Response->Report->RowInfos.size()));
}
BENCHMARK(BM_ScreenerFilterTwoColumns)->Unit(benchmark::kMillisecond);

// The baseline: reading the two columns' shown texts once, unfiltered.
void BM_ScreenerTwoColumnTexts(benchmark::State& state) {
    TScreenerFilterBench b;
    b.Grid.SetFilter(false);
    const TZrGridColumn* currency = b.Grid.GetColumnByName("币种");
    const TZrGridColumn* kind = b.Grid.GetColumnByName("收益类型");
    for (auto _ : state) {
        std::size_t n = 0;
        // Record r is shown at grid row FirstDataRow() + r. Summing the lengths gives the loop a
        // result that has to be computed.
        for (int r = 0; r < 65535; ++r)
            n += b.Grid.GetValueDisplayText(currency, b.Grid.FirstDataRow() + r).size() +
                 b.Grid.GetValueDisplayText(kind, b.Grid.FirstDataRow() + r).size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ScreenerTwoColumnTexts)->Unit(benchmark::kMillisecond);

}  // namespace
