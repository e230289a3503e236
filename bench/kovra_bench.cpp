// Indicator tree files of a full catalogue (158,401 nodes, 32 string
// tables): reading (target under 60 ms), decoding every name (under 150 ms),
// writing one group of 5,000 names (under 1 s) and binding the top level
// (under 50 ms). Copying the file's bytes is the same-run baseline.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchVerdict.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/ZrKovraTreeBinder.h"

namespace {

using namespace kovra;

// Builds one synthetic indicator tree and times reading it, decoding its names, writing part of it
// and binding its top level. catalogue() makes the nodes and treeFile() serialises them once; the
// copy, read, decode and bind benchmarks start from those bytes, while the write benchmark takes
// its nodes straight from catalogue(). Binding goes to NullItems, which keeps bare records and
// draws nothing, so no widget's cost enters the figure. Apart from the plain copy, the benchmarks
// throw when a count or size is wrong.
const char* const kTopics[] = {"国民经济核算", "价格指数", "货币金融", "对外贸易", "工业", "海外宏观"};
const char* const kItems[] = {"国内生产总值", "居民消费价格指数", "货币供应量M2", "出口金额", "工业增加值", "失业率"};
const char* const kTails[] = {":当月值", ":累计值", ":当月同比", ":累计同比", ":季调"};

// Root, then 99 top folders, each with 39 subfolders of 40 indicators:
// the catalogue order the binder expects.
std::vector<TKovraWriterNode> catalogue() {
    std::vector<TKovraWriterNode> nodes;
    // Ids count up from 1 in the order the nodes are added, and 0 stands as the root's parent. A
    // top folder takes 1 + 39 * 41 = 1,600 ids, so folder t has id 2 + 1600 * t and the total is 1
    // + 99 * 1,600 = 158,401, the count BM_ReadTree checks.
    std::uint32_t id = 1;
    nodes.push_back({"根", id++, 0, true});
    for (int t = 0; t < 99; ++t) {
        const std::uint32_t top = id++;
        nodes.push_back({std::string(kTopics[t % 6]) + std::to_string(t), top, 1, true});
        for (int s = 0; s < 39; ++s) {
            const std::uint32_t sub = id++;
            nodes.push_back({std::string(kItems[s % 6]) + "分类" + std::to_string(s), sub, top, true});
            for (int i = 0; i < 40; ++i)
                nodes.push_back(
                    {std::string(kTopics[t % 6]) + ":" + kItems[(s + i) % 6] + kTails[i % 5] + std::to_string(i), id++,
                     sub, false});
        }
    }
    return nodes;
}

const std::string& treeFile() {
    // A function-local static: the first caller pays for building and serialising the tree, later
    // callers get the same string. The benchmarks therefore call treeFile() before their timed
    // loop.
    static const std::string file = [] {
        TKovraTreeSerializer w;
        w.TreeNodes = catalogue();
        return w.Serialize(true, 45000.5);
    }();
    return file;
}

class NullItems : public IKovraTreeItems {
public:
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void Clear() override { items.clear(); }
    Item AddTopItem(TKovraTreeNode* n, const std::string&) override { return add(nullptr, n); }
    Item AddChildItem(Item p, TKovraTreeNode* n, const std::string&) override { return add(p, n); }
    Item ParentOf(Item i) const override { return static_cast<Rec*>(i)->parent; }
    TKovraTreeNode* NodeOf(Item i) const override { return static_cast<Rec*>(i)->node; }
    bool HasChildren(Item i) const override { return static_cast<Rec*>(i)->hasChildren; }
    void SetHasChildren(Item i, bool v) override { static_cast<Rec*>(i)->hasChildren = v; }
    void ForEachItem(const std::function<void(Item)>& f) override {
        for (auto& r : items)
            f(r.get());
    }
    struct Rec {
        void* parent;
        TKovraTreeNode* node;
        bool hasChildren;
    };
    // Each record has its own allocation, so the pointer returned as the item's handle stays valid
    // while the vector grows. Clear() destroys the records and with them every handle given out
    // before.
    Item add(Item p, TKovraTreeNode* n) {
        items.push_back(std::make_unique<Rec>(Rec{p, n, false}));
        return items.back().get();
    }
    std::vector<std::unique_ptr<Rec>> items;
};

void BM_CopyFileBytes(benchmark::State& state) {
    const std::string& file = treeFile();
    for (auto _ : state) {
        std::string copy = file;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_CopyFileBytes)->Unit(benchmark::kMillisecond);

void BM_ReadTree(benchmark::State& state) {
    const std::string& file = treeFile();
    for (auto _ : state) {
        // The tree goes out of scope at the end of each pass, so the time covers freeing its nodes
        // as well as reading them.
        auto tree = LoadKovraTreeFromStream(file, 0);
        if (tree->Nodes.size() != 158401 || tree->StringTables.size() != 32)
            throw std::runtime_error("the tree was not read");
        benchmark::DoNotOptimize(tree.get());
    }
}
BENCHMARK(BM_ReadTree)->Unit(benchmark::kMillisecond);
// The constant exists so that the call runs during static initialisation, before the benchmarks
// start. The name must match the benchmark's own, and the number is in milliseconds.
const bool kReadTreeTarget = bench::TimeTarget("BM_ReadTree", 60);

void BM_DecodeAllNames(benchmark::State& state) {
    auto tree = LoadKovraTreeFromStream(treeFile(), 0);
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& n : tree->Nodes)
            bytes += TKovraUtil::GetNodeName(*tree, n.get()).size();
        // An average of six bytes a name is the floor, about 950,000 in total. It is tested on the
        // sum because a single name may be shorter: the root's is one character.
        if (bytes < tree->Nodes.size() * 6)
            throw std::runtime_error("names were not decoded");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_DecodeAllNames)->Unit(benchmark::kMillisecond);
const bool kDecodeAllNamesTarget = bench::TimeTarget("BM_DecodeAllNames", 150);

void BM_WriteOneGroup(benchmark::State& state) {
    std::vector<TKovraWriterNode> nodes = catalogue();
    // Parents precede their children in the catalogue, so any prefix is still a tree. These 5,000
    // nodes are the root, three whole top folders of 1,600 nodes and the first 199 nodes of a
    // fourth.
    nodes.resize(5000);
    TKovraTreeSerializer w;
    w.TreeNodes = nodes;
    for (auto _ : state) {
        const std::string file = w.Serialize(true, 1.0);
        if (file.size() < 5000 * 10)
            throw std::runtime_error("the group was not written");
        benchmark::DoNotOptimize(file.data());
    }
}
BENCHMARK(BM_WriteOneGroup)->Unit(benchmark::kMillisecond);
const bool kWriteOneGroupTarget = bench::TimeTarget("BM_WriteOneGroup", 1000);

void BM_BindTopLevel(benchmark::State& state) {
    auto tree = LoadKovraTreeFromStream(treeFile(), 0);
    tree->DBId = CurrentDatabaseId();
    NullItems view;
    TZrKovraTreeBinder binder;
    binder.KovraTree = tree.get();
    binder.TreeView = &view;
    for (auto _ : state) {
        binder.BindTop();
        // The same binder and view serve every pass, so exactly 99 also shows that a repeated bind
        // does not pile up top-level nodes.
        if (binder.TopLevelNodes().size() != 99)
            throw std::runtime_error("the top level was not bound");
    }
}
BENCHMARK(BM_BindTopLevel)->Unit(benchmark::kMillisecond);
const bool kBindTopLevelTarget = bench::TimeTarget("BM_BindTopLevel", 50);

}  // namespace
