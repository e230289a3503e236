// A cloud list of 5,000 rows: the view re-read into the list, every row's
// percent cell filled by the cloud server and the rows sorted by that
// column's compare, against a same-run baseline of the same rows filled with
// fixed texts and sorted by plain text. Each case first checks its work.
#include "bench/CloudDoubles.h"
#include "core/sector/tests/SectorFakes.h"
#include "quotedata/cloud/uZrCloudDataMgr.h"
#include "quotes/special/CloudReport.h"
#include "quotes/special/CloudReportServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace cloud = quotedata::cloud;
using namespace quotes::special;

constexpr int kRows = 5000;

class Item : public cloud::ICloudDataItem {
public:
    Item() {
        for (int i = 0; i < kRows; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "%06d.SH", 600000 + i);
            codes.push_back(code);
            holds.push_back((i * 7919 % 2001 - 1000) / 100.0);
        }
    }
    void PrepareData() override {}
    void PrepareData(const std::string&) override {}
    void PrepareData(const std::string&, std::span<const std::string>) override {}
    const std::vector<std::string>& ExecuteSQL(const std::string&) override { return codes; }
    std::int32_t GetRowCounts() override { return kRows; }
    std::int32_t GetColCounts() override { return 2; }
    std::int32_t ValueAsInt(std::int32_t, std::int32_t) override { return 0; }
    std::int32_t ValueAsInt(const std::string&, std::int32_t) override { return 0; }
    double ValueAsDouble(std::int32_t, std::int32_t) override { return 0; }
    double ValueAsDouble(const std::string&, std::int32_t r) override { return holds[std::size_t(r)]; }
    std::string ValueAsString(std::int32_t, std::int32_t) override { return {}; }
    std::string ValueAsString(const std::string&, std::int32_t r) override { return codes[std::size_t(r)]; }
    std::vector<std::string> codes;
    std::vector<double> holds;
};

using Mgr = bench::CloudMgr<Item>;

struct Rig {
    Rig() {
        SpecialServices() = TSpecialServices{};
        SpecialServices().CloudDataMgr = mgr;
        services.SecurityByCode = [this](const std::string&) -> ZrPtr<IZrSecurity> { return security; };
        server.InitInstance(services);
        server.SetOnListUpdate([this](const std::vector<std::string>& l) { list = l; });
        server.InitCloudInfo("HOLD", 0);
        field.Name = "NOWHOLD";
        field.MapName = "CLOUD:NOWHOLD";
        field.DataType = quotedata::reports::rpSingle;
        field.IsLocal = false;
    }
    std::shared_ptr<Mgr> mgr = std::make_shared<Mgr>();
    ZrPtr<IZrSecurity> security{new fakes::Security("600000.SH", "x", "A")};
    quotes::reports::TReportServices services;
    TZrCloudReportServer server;
    quotes::reports::TZrReportFieldInfo field;
    std::vector<std::string> list;
};

::widgets::tagGridRow MakeRow(::widgets::tagGridItem item) {
    ::widgets::tagGridRow row;
    row.vctItem.Add(std::move(item));
    return row;
}

void BM_CloudListFillAndSort(benchmark::State& state) {
    Rig rig;
    const auto compare = CloudColumnCompare(rig.field);
    for (auto _ : state) {
        rig.mgr->request->on(true, 0, "");
        std::vector<::widgets::tagGridRow> rows;
        rows.reserve(rig.list.size());
        for (std::size_t i = 0; i < rig.list.size(); ++i) {
            ::widgets::tagGridItem item;
            rig.server.FillItemData(rig.list[i], int(i), rig.field, item);
            rows.push_back(MakeRow(std::move(item)));
        }
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return compare(a, b, 0) < 0; });
        if (rows.size() != std::size_t(kRows) || compare(rows.front(), rows.back(), 0) > 0 ||
            rows.front().vctItem[0].strText != "-10.00%") {
            state.SkipWithError("the list was not filled and sorted");
            return;
        }
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_CloudListFillAndSort)->Unit(benchmark::kMillisecond);

// Baseline: the same rows with fixed texts, sorted by plain text.
void BM_BaselineFillAndSort(benchmark::State& state) {
    Rig rig;
    rig.mgr->request->on(true, 0, "");
    for (auto _ : state) {
        std::vector<::widgets::tagGridRow> rows;
        rows.reserve(rig.list.size());
        for (std::size_t i = 0; i < rig.list.size(); ++i) {
            ::widgets::tagGridItem item;
            item.strText = item.strData = rig.list[i];
            rows.push_back(MakeRow(std::move(item)));
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.vctItem[0].strData < b.vctItem[0].strData; });
        if (rows.size() != std::size_t(kRows)) {
            state.SkipWithError("the baseline was not filled");
            return;
        }
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_BaselineFillAndSort)->Unit(benchmark::kMillisecond);

}  // namespace
