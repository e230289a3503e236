#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <stdexcept>
#include <string>

#include "bench/BenchApp.h"
#include "platform/text/Text.h"
#include "reportcentre/grid/URCGridFilter.h"
#include "reportcentre/grid/URCReportGrid.h"
#include "reportcentre/layout/URCReportList.h"
#include "reportcentre/ui/URCTreeFrame.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"

namespace {

using namespace reportcentre;

// 100,000 records of a code, a kind (one of five) and a market (one of
// two): a filter on kind and market keeps one in ten.
std::unique_ptr<screener::broker::TPelmoResponse> Records() {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 100000; ++i)
        rows.push_back({std::to_string(600000 + i), "K" + std::to_string(i % 5), i % 2 ? "SH" : "SZ"});
    auto response = std::make_unique<screener::broker::TPelmoResponse>();
    response->Deserialize(
        testkit::pelmo::reportAnswer(testkit::pelmo::encodeTextReport({"CODE", "KIND", "MKT"}, rows)));
    return response;
}

struct TFilterBench {
    std::unique_ptr<screener::broker::TPelmoResponse> Response = Records();
    TZrURCReportGrid Grid;
    TFilterBench() {
        TZrGridBand& band = Grid.AddBand();
        for (const char* name : {"CODE", "KIND", "MKT"}) {
            TZrGridColumn& c = band.AddColumn();
            c.Caption = c.ColumnName = name;
        }
        Grid.SetReport(Response->Report.get());
        Grid.Bind();
        Grid.SetFilter(true);
        Grid.FilterValues(&band.Column(1));
        Grid.FilterChoice("K3");
        Grid.FilterValues(&band.Column(2));
        Grid.FilterChoice("SH");
    }
};

void BM_GridFilterTwoColumns(benchmark::State& state) {
    TFilterBench b;
    FilterReportGrid(b.Grid, *b.Response->Report);
    // K3 falls on odd records every other time: 10,000 of 100,000.
    if (b.Response->Report->RowInfos.size() != 10000)
        throw std::runtime_error("the filter kept " + std::to_string(b.Response->Report->RowInfos.size()));
    for (auto _ : state) {
        FilterReportGrid(b.Grid, *b.Response->Report);
        benchmark::DoNotOptimize(b.Response->Report->RowInfos.data());
    }
    if (b.Response->Report->RowInfos.size() != 10000)
        throw std::runtime_error("a later filter kept " + std::to_string(b.Response->Report->RowInfos.size()));
}
BENCHMARK(BM_GridFilterTwoColumns)->Unit(benchmark::kMillisecond);

// The baseline: reading the two columns' shown texts once, unfiltered.
void BM_GridTwoColumnTexts(benchmark::State& state) {
    TFilterBench b;
    b.Grid.SetFilter(false);
    for (auto _ : state) {
        std::size_t n = 0;
        for (int r = 0; r < 100000; ++r)
            n += b.Grid.GetValueDisplayText(&b.Grid.Band(0).Column(1), b.Grid.FirstDataRow() + r).size() +
                 b.Grid.GetValueDisplayText(&b.Grid.Band(0).Column(2), b.Grid.FirstDataRow() + r).size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_GridTwoColumnTexts)->Unit(benchmark::kMillisecond);

// 3,000 reports in 100 categories of 30, as the server sends them.
std::string ListOf3000() {
    std::string xml = R"(<?xml version="1.0" encoding="gb2312"?><r f="1">)";
    for (int c = 0; c < 100; ++c) {
        xml += "<c n=\"分类" + std::to_string(c) + "\" en=\"Group\">";
        for (int t = 0; t < 30; ++t)
            xml += "<t n=\"报表" + std::to_string(c * 30 + t) + "\" en=\"Report\" id=\"URC" +
                   std::to_string(10000 + c * 30 + t) + "\" l=\"Cat\" h=\"" + (t % 7 ? "0" : "1") + "\"/>";
        xml += "</c>";
    }
    return platform::text::utf8ToCp936(xml + "</r>");
}

void BM_ReportListIntoTree(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    const std::string bytes = ListOf3000();
    ui::TfrmURCTreeFrame frame;
    frame.ID = "L";
    {
        layout::TURCReportList list = layout::ParseReportList(bytes, "");
        frame.BuildTree("L", list);
        int reports = 0;
        for (int i = 0; i < frame.tvReports()->topLevelItemCount(); ++i)
            reports += frame.tvReports()->topLevelItem(i)->childCount();
        if (reports != 3000 || !frame.IsReportLoaded)
            throw std::runtime_error("the tree holds " + std::to_string(reports) + " reports");
    }
    for (auto _ : state) {
        layout::TURCReportList list = layout::ParseReportList(bytes, "");
        frame.BuildTree("L", list);
    }
}
BENCHMARK(BM_ReportListIntoTree)->Unit(benchmark::kMillisecond);

// The baseline: reading the list alone.
void BM_ReportListParse(benchmark::State& state) {
    const std::string bytes = ListOf3000();
    for (auto _ : state)
        benchmark::DoNotOptimize(layout::ParseReportList(bytes, "").Nodes.size());
}
BENCHMARK(BM_ReportListParse)->Unit(benchmark::kMillisecond);

}  // namespace
