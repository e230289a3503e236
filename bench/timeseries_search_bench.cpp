// Finding indicators in a local catalogue of 100,000 nodes: a search of two
// words, from reading the catalogue file to the last hit (target under
// 300 ms), and one pinyin key over the names' initials (under 50 ms).
// Reading the file with decoding every name, and one pass over every
// name's initials, are the same-run baselines.
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "bench/BenchVerdict.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraTree.h"
#include "timeseries/core/ZrTimeSeriesSearch.h"

namespace {

using namespace timeseries;

// Each of the three lists has seven entries, matching the % 7 used where the names are put
// together.
const char* const kTopics[] = {"利润表", "资产负债表", "现金流量表", "每股指标", "盈利能力", "偿债能力", "成长能力"};
const char* const kItems[] = {"营业收入", "营业成本", "净利润", "总资产", "经营活动现金流", "每股收益", "资产负债率"};
const char* const kTails[] = {"(合并)", "(母公司)", ":同比增长", ":环比增长", ":累计值", " growth", " TTM"};

// Root, 100 folders of 10 subfolders each holding 99 indicators: 100,101 nodes.
const std::filesystem::path& catalogueFile() {
    // The lambda runs on the first call and later calls return the same path. The benchmarks call
    // this before their loops, so writing the file is not timed.
    static const std::filesystem::path file = [] {
        kovra::TKovraTreeSerializer w;
        // Ids are given out in the order the nodes are written, each parent before its children.
        // The root takes 1, which the folders below name as their parent; the first folder is 2,
        // its first subfolder 3, that one's indicators 4 to 102, and the next subfolder 103.
        std::uint32_t id = 1;
        w.TreeNodes.push_back({"财务指标", id++, 0, true});
        for (int t = 0; t < 100; ++t) {
            const std::uint32_t top = id++;
            w.TreeNodes.push_back({std::string(kTopics[t % 7]) + std::to_string(t), top, 1, true});
            for (int s = 0; s < 10; ++s) {
                const std::uint32_t sub = id++;
                w.TreeNodes.push_back({std::string(kItems[s % 7]) + "分类" + std::to_string(s), sub, top, true});
                // Item and tail both move on with i, so their pairing depends on s and t. For t =
                // 0, s = 0, i = 2 the name is 净利润:同比增长2.
                for (int i = 0; i < 99; ++i)
                    w.TreeNodes.push_back(
                        {std::string(kItems[(s + i) % 7]) + kTails[(t + i) % 7] + std::to_string(i), id++, sub, false});
            }
        }
        const std::filesystem::path path = bench::RunFolder("bench-timeseries-search") / "TreeListData.TLD";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned. Binary mode keeps the compressed bytes from being altered
        // as text.
        std::ofstream(path, std::ios::binary) << kovra::ZipStreamToStream(w.Serialize(true, 45000.5));
        return path;
    }();
    return file;
}

void BM_ReadCatalogueAndDecodeNames(benchmark::State& state) {
    catalogueFile();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto tree = LoadLocalCatalogue(catalogueFile());
        // Restarted in each pass, so the check after the loop sees the total of the last one.
        // Freeing the tree is part of the timed pass.
        bytes = 0;
        for (std::size_t i = 1; i < tree->Nodes.size(); ++i)
            bytes += kovra::TKovraUtil::GetNodeName(*tree, tree->Nodes[i].get()).size();
    }
    if (bytes == 0)
        throw std::runtime_error("no names were decoded");
}
BENCHMARK(BM_ReadCatalogueAndDecodeNames)->Unit(benchmark::kMillisecond);

void BM_SearchTwoWords(benchmark::State& state) {
    // Both words meet only where s and t leave the same remainder by 7, in 144 of the 1,000
    // subfolders, and there in 14 or 15 of the 99 indicators. That makes about 2,000 names, well
    // above the 1,000 demanded below.
    const std::vector<std::string> words = SplitSearchWords("净利润  同比");
    catalogueFile();
    int hits = 0;
    for (auto _ : state) {
        const auto tree = LoadLocalCatalogue(catalogueFile());
        // Hits are passed on one at a time and not collected, so the time holds no cost for
        // keeping a result list.
        hits = SearchCatalogue(*tree, words, {}, nullptr,
                               [](TTimeSeriesSearchHit&& AHit) { benchmark::DoNotOptimize(AHit.Name.data()); });
    }
    // 净利润 meets :同比增长 once in seven of the indicators it names.
    if (hits < 1000)
        throw std::runtime_error("the search found " + std::to_string(hits) + " hits");
    state.counters["hits"] = hits;
}
BENCHMARK(BM_SearchTwoWords)->Unit(benchmark::kMillisecond);
// The limit, in milliseconds, covers loading the file as well as searching, since both are inside
// the loop.
const bool kSearchTwoWordsTarget = bench::TimeTarget("BM_SearchTwoWords", 300);

// Built once and shared by the pinyin benchmarks, so neither loading nor indexing is in their
// times when they fetch it before the loop. The tree is local to the lambda and is gone once the
// index is returned.
const TTimeSeriesPinyinIndex& pinyinIndex() {
    static const TTimeSeriesPinyinIndex index = [] {
        const auto tree = LoadLocalCatalogue(catalogueFile());
        return TTimeSeriesPinyinIndex(*tree, false);
    }();
    return index;
}

void BM_PassOverInitials(benchmark::State& state) {
    const TTimeSeriesPinyinIndex& index = pinyinIndex();
    for (auto _ : state) {
        std::size_t n = 0;
        // Reads the last character of each entry's initials so that the string's contents are
        // really touched. The test for empty is needed because back() on an empty string is
        // undefined.
        for (const auto& e : index.Entries())
            n += static_cast<unsigned char>(e.Initials.empty() ? 0 : e.Initials.back());
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_PassOverInitials)->Unit(benchmark::kMillisecond);

// The first key: every name whose initials hold "j" (净利润, 经营活动...).
void BM_PinyinFirstKey(benchmark::State& state) {
    const TTimeSeriesPinyinIndex& index = pinyinIndex();
    // The 100,101 nodes less the root; another count would mean a different amount of work being
    // timed.
    if (index.Entries().size() != 100100)
        throw std::runtime_error("not 100,100 names");
    std::size_t found = 0;
    for (auto _ : state)
        found = index.FullSearch("J").size();
    // Two of the seven item names hold a "j", which alone gives about 28,000 of the 99,000
    // indicators, so fewer than 10,000 means the search has gone wrong.
    if (found < 10000)
        throw std::runtime_error("the key found " + std::to_string(found) + " names");
    state.counters["names"] = static_cast<double>(found);
}
BENCHMARK(BM_PinyinFirstKey)->Unit(benchmark::kMillisecond);
const bool kPinyinFirstKeyTarget = bench::TimeTarget("BM_PinyinFirstKey", 50);

// A second key narrows the first key's list.
void BM_PinyinNextKey(benchmark::State& state) {
    const TTimeSeriesPinyinIndex& index = pinyinIndex();
    const std::vector<std::size_t> first = index.FullSearch("J");
    std::size_t found = 0;
    for (auto _ : state) {
        // Narrow shortens the list in place, so each pass needs the first key's full list again.
        // Copying it is not timed.
        state.PauseTiming();
        std::vector<std::size_t> list = first;
        state.ResumeTiming();
        index.Narrow(list, "JL");
        found = list.size();
    }
    // The second key must keep some names and drop others: 净利润 (JLR) stays, while a name whose
    // only "j" comes from 累计值 (LJZ) goes.
    if (found == 0 || found >= first.size())
        throw std::runtime_error("the second key did not narrow");
}
BENCHMARK(BM_PinyinNextKey)->Unit(benchmark::kMillisecond);

}  // namespace
