// A 5 MB data answer (2,000 records of 40 fields, every tenth record with a
// field holding a nested table: 200 of them) read by the fast reader (aim:
// under 150 ms) and by the DOM reader (aim: under 400 ms), beside the same
// run's time for the XML parser alone on the same bytes. Beside them, an
// answer of 30 KB that fills the row slots the caps allow (a first record of
// 1,000 fields, then records that say nothing) read by both readers (aim:
// under 20 ms each: the slots cost a pointer, no cell). Each prints its
// ratio to its aim ("x_target" below 1 meets it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "core/xml/XmlHelpers.h"
#include "deepinfo/data/uZrF9DataFastReader.h"
#include "deepinfo/data/uZrF9DataSerializer.h"
#include "platform/text/Text.h"

namespace {

using namespace deepinfo::data;

constexpr int kRecords = 2000;
constexpr int kFields = 40;

const std::string& Answer() {
    static const std::string bytes = [] {
        std::string doc =
            "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<主题 name=\"利润表\" nameSpace=\"stock\">\r\n";
        doc += "<数据集 name=\"利润表\" currency=\"CNY\">\r\n";
        for (int r = 0; r < kRecords; ++r) {
            doc += "<记录 报告期=\"" + std::to_string(2000 + r / 4) + "." + std::to_string(r % 4 + 1) +
                   "\" 标题=\"合并报表\">\r\n";
            for (int f = 0; f < kFields; ++f) {
                if (f == kFields - 1 && r % 10 == 0) {
                    doc += "<字段 name=\"明细\">分项<主题><数据集 name=\"明细\">";
                    for (int n = 0; n < 5; ++n)
                        doc += "<记录 时间=\"" + std::to_string(n) + "\"><字段 name=\"项目\">分项" + std::to_string(n) +
                               "</字段><字段 name=\"金额\" type=\"decimal\">" + std::to_string(r * 10 + n) +
                               ".25</字段></记录>";
                    doc += "</数据集></主题></字段>\r\n";
                    continue;
                }
                doc += "<字段 name=\"指标" + std::to_string(f) + "\" type=\"decimal\" CV=\"" + std::to_string(f % 7) +
                       ".5\">" + std::to_string(r * 1000 + f) + ".75</字段>\r\n";
            }
            doc += "</记录>\r\n";
        }
        doc += "</数据集>\r\n</主题>\r\n";
        return platform::text::utf8ToCp936(doc);
    }();
    return bytes;
}

// Both readers read the whole answer, and alike in its shape: a benchmark
// of a reader that read nothing would measure nothing.
void CheckOnce() {
    static const bool checked = [] {
        const auto fast = TZrF9DataFastReader().Load(Answer());
        const auto dom = TZrF9DataReader::Load(Answer());
        auto shape = [](const TZrDataSet* s) {
            return s ? std::to_string(s->Count()) + " tables, " + std::to_string(s->Tables(0)->RowCount()) + " rows, " +
                           std::to_string(s->Tables(0)->ColumnCount()) + " columns"
                     : std::string("nothing");
        };
        const std::string want = std::to_string(kRecords / 10 + 1) + " tables, " + std::to_string(kRecords) +
                                 " rows, " + std::to_string(kFields + 2) + " columns";
        if (shape(fast.get()) != want || shape(dom.get()) != want) {
            std::fprintf(stderr, "bench_deepinfo_data: the readers read %s and %s, not %s\n", shape(fast.get()).c_str(),
                         shape(dom.get()).c_str(), want.c_str());
            std::exit(1);
        }
        return true;
    }();
    (void)checked;
}

// A first record of 1,000 fields and then records that say nothing, up to
// the row slots the default caps allow.
const std::string& SlotsAnswer() {
    static const std::string bytes = [] {
        const TZrF9ReadLimits caps;
        const int fields = 1000;
        const int records = static_cast<int>(caps.MaxCells / (fields + 1)) - 1;
        std::string doc =
            "<?xml version=\"1.0\" encoding=\"gb2312\"?><主题 name=\"t\"><数据集 name=\"t\"><记录 时间=\"1\">";
        for (int f = 0; f < fields; ++f)
            doc += "<字段 name=\"f" + std::to_string(f) + "\">1</字段>";
        doc += "</记录>";
        for (int r = 0; r < records; ++r)
            doc += "<记录/>";
        doc += "</数据集></主题>";
        return platform::text::utf8ToCp936(doc);
    }();
    return bytes;
}

// Both readers take the whole answer in, and make no cell for the slots the
// empty records leave.
void CheckSlotsOnce() {
    static const bool checked = [] {
        const TZrF9ReadLimits caps;
        for (const auto& set : {TZrF9DataFastReader().Load(SlotsAnswer()), TZrF9DataReader::Load(SlotsAnswer())}) {
            const TZrDataTable* t = set && set->Count() > 0 ? set->Tables(0) : nullptr;
            int cells = 0;
            for (int r = 0; t && r < t->RowCount(); ++r)
                for (int c = 0; c < t->ColumnCount(); ++c)
                    cells += t->Rows(r)->Cells(c) != nullptr;
            if (!t || static_cast<std::size_t>(t->RowCount()) * t->ColumnCount() + t->RowCount() < caps.MaxCells / 2 ||
                cells != t->ColumnCount()) {
                std::fprintf(stderr, "bench_deepinfo_data: the slots answer was not read as it should\n");
                std::exit(1);
            }
        }
        return true;
    }();
    (void)checked;
}

template <class Load>
void Run(benchmark::State& state, double AAimMs, const std::string& ABytes, Load ALoad) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ALoad();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ABytes.size()));
    state.counters["answer_MB"] = static_cast<double>(ABytes.size()) / (1024 * 1024);
    if (AAimMs > 0)
        state.counters["x_target"] = total / static_cast<double>(state.iterations()) / AAimMs;
}

void BM_FastReader(benchmark::State& state) {
    CheckOnce();
    Run(state, 150, Answer(), [] { benchmark::DoNotOptimize(TZrF9DataFastReader().Load(Answer())); });
}
BENCHMARK(BM_FastReader)->Unit(benchmark::kMillisecond);

void BM_DomReader(benchmark::State& state) {
    CheckOnce();
    Run(state, 400, Answer(), [] { benchmark::DoNotOptimize(TZrF9DataReader::Load(Answer())); });
}
BENCHMARK(BM_DomReader)->Unit(benchmark::kMillisecond);

void BM_FastReaderSlots(benchmark::State& state) {
    CheckSlotsOnce();
    Run(state, 20, SlotsAnswer(), [] { benchmark::DoNotOptimize(TZrF9DataFastReader().Load(SlotsAnswer())); });
}
BENCHMARK(BM_FastReaderSlots)->Unit(benchmark::kMillisecond);

void BM_DomReaderSlots(benchmark::State& state) {
    CheckSlotsOnce();
    Run(state, 20, SlotsAnswer(), [] { benchmark::DoNotOptimize(TZrF9DataReader::Load(SlotsAnswer())); });
}
BENCHMARK(BM_DomReaderSlots)->Unit(benchmark::kMillisecond);

// The baseline: the XML parser alone (with the code page 936 transcoding
// the DOM reader needs), building its tree and nothing more.
void BM_ParserAlone(benchmark::State& state) {
    CheckOnce();
    Run(state, 0, Answer(), [] {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(core::loadXmlText(doc, Answer()));
    });
}
BENCHMARK(BM_ParserAlone)->Unit(benchmark::kMillisecond);

}  // namespace
