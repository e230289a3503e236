// The smart search under a full contact list: 3,000 friends and 300 groups
// with Chinese names and signatures. Timed: SetFilter (score, sort, fill the
// list) and the window painted, target under 20 ms. Baseline of the same
// run: the bare scoring loop over the same names. Before timing, the work is
// checked once: the list must hold every match, best score first.
#include <QApplication>
#include <QImage>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchTargets.h"
#include "im/ui/ufrmSearchSmart.h"

using namespace im;
using namespace im::ui;

namespace {

constexpr const char* kFilter = "z";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_im_search: %s\n", what);
    std::exit(1);
}

struct Names : ISearchSource {
    std::vector<TSearchCandidate> items;
    Names() {
        static const char* family[] = {"张", "李", "王", "赵", "刘", "陈", "杨", "黄", "周", "吴",
                                       "徐", "孙", "胡", "朱", "高", "林", "何", "郭", "马", "罗"};
        static const char* given[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋",
                                      "勇", "艳", "杰", "涛", "明", "超", "秀", "霞", "平", "刚"};
        for (std::uint32_t i = 0; i < 3000; ++i)
            items.push_back({ctPerson, 100000 + i,
                             std::string(family[i % 20]) + given[(i / 20) % 20] + given[(i / 400) % 20],
                             i % 3 ? "今天看盘第" + std::to_string(i) + "天" : ""});
        static const char* topic[] = {"价值投资", "短线交流", "债券研究", "期货策略", "宏观观察"};
        for (std::uint32_t i = 0; i < 300; ++i)
            items.push_back(
                {ctGroup, 500 + i, std::string(topic[i % 5]) + family[i % 20] + "组" + std::to_string(i), ""});
    }
    void ForEachCandidate(const std::function<void(const TSearchCandidate&)>& AVisit) const override {
        for (const auto& c : items)
            AVisit(c);
    }
    bool Exists(TIMChatType, std::uint32_t) const override { return true; }
};

struct Fixture {
    Names names;
    std::unique_ptr<TfrmSearchSmart> window;
    QImage surface{298, 120, QImage::Format_ARGB32_Premultiplied};
    Fixture() {
        bench::EnsureApp<QApplication>();
        window = std::make_unique<TfrmSearchSmart>(names, nullptr);
        window->ShowSearch();
    }
};

// Never freed: the window would outlive the application object the
// benchmarks' main frees before static destruction.
Fixture& fixture() {
    static Fixture* f = new Fixture;
    return *f;
}

void SearchAndPaint(Fixture& f) {
    f.window->SetFilter(kFilter);
    f.window->render(&f.surface);
}

void CheckOnce(Fixture& f) {
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    std::size_t matches = 0;
    for (const auto& c : f.names.items)
        matches += SearchMatchScore(kFilter, c.Name) > 0;
    SearchAndPaint(f);
    const std::vector<TSearchRow> rows = SearchRows(kFilter, f.names);
    if (matches < 500 || rows.size() != matches ||
        static_cast<std::size_t>(f.window->tvSearch()->topLevelItemCount()) != matches)
        fail("the list does not hold every match");
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i - 1].State > rows[i].State)
            fail("the list is not sorted by score");
    if (f.window->RowTexts().front() != rows.front().Text)
        fail("the window does not list the best match first");
}

void BM_SearchSetFilterAndPaint(benchmark::State& state) {
    Fixture& f = fixture();
    CheckOnce(f);
    bench::Timed timed;
    for (auto _ : state)
        timed([&] { SearchAndPaint(f); });
    bench::ReportTarget(state, timed, 20.0);
}
BENCHMARK(BM_SearchSetFilterAndPaint)->Unit(benchmark::kMillisecond);

void BM_BaselineScoreOnly(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        int sum = 0;
        for (const auto& c : f.names.items)
            sum += SearchMatchScore(kFilter, c.Name);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BaselineScoreOnly)->Unit(benchmark::kMillisecond);

}  // namespace
