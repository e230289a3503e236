// The deep-information data view on the user's whole path: a statement's
// answer of 1,000 report periods and 20 items read by the fast reader, laid
// out by the grid container and every grid painted on an offscreen view
// (target under 150 ms), and the same statement filtered by three
// conditions (annual and interim reports, consolidated statements, in
// yuan) and laid out and painted again, as "范围选择" does (under 20 ms).
// The same run's baselines: the fast reader alone on the same bytes, and
// the shared grid filled with the same texts and painted without the
// container's drawing. Each figure prints its ratio to its target.
//
// The work is checked first: every period is a row of the grid, the
// filter keeps an eighth of them, the paint drew a figure. A failed check
// stops the program with an error.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchApp.h"
#include "bench/BenchTargets.h"
#include "deepinfo/data/uZrF9DataReader.h"
#include "deepinfo/data/uZrF9SubjectReader.h"
#include "deepinfo/ui/uZrF9CellText.h"
#include "deepinfo/ui/uZrF9GridContainer.h"
#include "deepinfo/ui/ufrmF9SubjectView.h"
#include "outside/tools/Tools.h"
#include "platform/gfx/Bitmap.h"
#include "platform/text/Text.h"
#include "widgets/grid/F9DataGridView.h"

namespace {

using namespace deepinfo::data;
using deepinfo::ui::TfrmF9SubjectView;

constexpr int kPeriods = 1000;
constexpr int kItems = 20;
constexpr double kShowTargetMs = 150, kFilterTargetMs = 20;
// Of every sixteen periods the three conditions keep two: the annual and
// interim reports (every other) of consolidated statements (four of eight)
// in yuan (eight of sixteen).
constexpr int kKept = kPeriods / 16 * 2 + (kPeriods % 16 > 2 ? 2 : kPeriods % 16 > 0 ? 1 : 0);

[[noreturn]] void fail(const char* AWhat) {
    std::fprintf(stderr, "bench_deepinfo_page: %s\n", AWhat);
    std::exit(1);
}

// The statement's answer, as the data service sends it (code page 936):
// per period its kind, its currency and 18 amounts.
const std::string& Answer() {
    static const std::string bytes = [] {
        std::string doc =
            "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<主题 name=\"利润表\" nameSpace=\"f9\">\r\n"
            "<数据集 name=\"利润表\" currency=\"CNY\">\r\n";
        for (int r = 0; r < kPeriods; ++r) {
            const int year = 2026 - r / 4, quarter = 4 - r % 4;
            doc += "<记录 报告期=\"" + std::to_string(year) + "." + std::to_string(quarter) +
                   "\"><字段 name=\"报表类型\">" + ((r / 4) % 2 == 0 ? "合并报表" : "母公司报表") +
                   "</字段><字段 name=\"币种\">" + ((r / 8) % 2 == 0 ? "CNY" : "HKD") + "</字段>";
            for (int f = 2; f < kItems; ++f)
                doc += "<字段 name=\"项目" + std::to_string(f) + "\" type=\"decimal\" CV=\"" + std::to_string(f % 9) +
                       ".5\">" + std::to_string((r + 1) * 1000003LL * (f + 1) % 99999999) + "." +
                       std::to_string(f % 100) + "</字段>";
            doc += "</记录>\r\n";
        }
        doc += "</数据集></主题>\r\n";
        return platform::text::utf8ToCp936(doc);
    }();
    return bytes;
}

// The subject: the statements' report-period, statement-kind and currency
// conditions, every item ticked.
struct TSubject {
    std::unique_ptr<TZrSubject> Root;
    TZrSubject* Income = nullptr;
    TSubject() {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "bench-deepinfo-subjects.xml";
        std::ofstream(file) << R"(<?xml version="1.0" encoding="utf-8"?>
<subject name="个股资料" visible="true">
  <subject name="利润表" path="stock/income" visible="true" isSortByTime="true"><conditions hideTimeConditionTabs="custom"><condition name="报告期" kind="check" isTimeCondition="true" default="年报;中报;一季报;三季报"><item name="年报" xWhere="{季度}='4'"/><item name="中报" xWhere="{季度}='2'"/><item name="一季报" xWhere="{季度}='1'"/><item name="三季报" xWhere="{季度}='3'"/></condition><condition name="报表类型" kind="check" default="合并报表;母公司报表"><item name="合并报表" xWhere="{报表类型}='合并报表'"/><item name="母公司报表" xWhere="{报表类型}='母公司报表'"/></condition><condition name="币种" kind="check" default="人民币;港币"><item name="人民币" xWhere="{币种}='CNY'"/><item name="港币" xWhere="{币种}='HKD'"/></condition></conditions></subject>
</subject>)";
        Root = TZrF9SubjectReader::Load(file);
        std::filesystem::remove(file);
        Income = Root && Root->SubSubjectCount() > 0 ? Root->SubSubjects(0) : nullptr;
        if (!Income || Income->FConditions.Count() != 3)
            fail("the subject was not read");
    }
    // On: the annual and interim reports, consolidated, in yuan.
    void filtered(bool AOn) {
        for (int k = 0; k < Income->FConditions.Count(); ++k) {
            TZrCondition* c = Income->FConditions.Items(k);
            for (int i = 0; i < c->ItemCount(); ++i)
                c->Objects(i)->FSelected = !AOn || (k == 0 ? i < 2 : i == 0);
        }
    }
};

TSubject& Subject() {
    static TSubject s;
    return s;
}

struct TView {
    TfrmF9SubjectView View;
    TView() {
        View.resize(1400, 800);
        View.show();
        View.SetSubject(Subject().Income);
    }
    // The layout the event loop runs, then every grid's paint.
    void paint() {
        QCoreApplication::processEvents();
        for (widgets::TZrF9DataGridView* g : View.Grids())
            g->paintNow();
    }
    int rows() const {
        int n = 0;
        for (widgets::TZrF9DataGridView* g : View.Grids())
            n += g->grid().Nodes().Count();
        return n;
    }
};

void checkPainted(TView& AView) {
    gfx::Bitmap::setTextLayerEnabled(true);
    AView.paint();
    bool figure = false;
    for (widgets::TZrF9DataGridView* g : AView.View.Grids())
        for (const gfx::PaintedText& t : g->surface().paintedTexts())
            figure = figure || (t.text.find(',') != std::string::npos && t.text.find('.') != std::string::npos);
    gfx::Bitmap::setTextLayerEnabled(false);
    if (!figure)
        fail("the paint drew no figure");
}

void BM_ReadAnswer(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<TZrDataSet> set = TZrF9DataReaderFactory::GetReader(2)->Load(Answer());
        if (!set || set->Count() < 1 || set->Tables(0)->RowCount() != kPeriods)
            fail("the answer was not read");
        benchmark::DoNotOptimize(set.get());
    }
}
BENCHMARK(BM_ReadAnswer)->Unit(benchmark::kMillisecond);

void BM_ShowStatement(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    Subject().filtered(false);
    TView v;
    bench::Timed timed;
    for (auto _ : state)
        timed([&] {
            v.View.SetData(TZrF9DataReaderFactory::GetReader(2)->Load(Answer()));
            v.View.Refresh();
            v.paint();
        });
    if (v.rows() != kPeriods)
        fail("not every period was laid out");
    checkPainted(v);
    ReportTarget(state, timed, kShowTargetMs);
}
BENCHMARK(BM_ShowStatement)->Unit(benchmark::kMillisecond);

// From the whole statement on screen to the filtered one: the whole one is
// laid out and painted untimed before each filter.
void BM_FilterByThreeConditions(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    TView v;
    v.View.SetData(TZrF9DataReaderFactory::GetReader(2)->Load(Answer()));
    bench::Timed timed;
    for (auto _ : state) {
        Subject().filtered(false);
        v.View.Refresh();
        v.paint();
        Subject().filtered(true);
        timed([&] {
            v.View.Refresh();
            v.paint();
        });
    }
    if (v.rows() != kKept)
        fail("the filter did not keep the periods of its three conditions");
    checkPainted(v);
    Subject().filtered(false);
    ReportTarget(state, timed, kFilterTargetMs);
}
BENCHMARK(BM_FilterByThreeConditions)->Unit(benchmark::kMillisecond);

// The shared grid with the same texts, its own drawing, one grid painted.
void BM_PlainGridSameTexts(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    const std::unique_ptr<TZrDataSet> set = TZrF9DataReaderFactory::GetReader(2)->Load(Answer());
    const TZrDataTable& t = *set->Tables(0);
    TZrCurrencySetting unit{"", "", "", 1, 1, ""};
    for (auto _ : state) {
        widgets::TZrF9DataGridView view;
        view.resize(1380, 760);
        view.show();
        widgets::TZrF9DataGrid& grid = view.grid();
        grid.LockUpdate();
        grid.SetIsVertical(true);
        grid.SetIsShowHeader(true);
        for (int c = 0; c < t.ColumnCount(); ++c)
            grid.Columns().AddColumn(t.Columns(c)->Name());
        for (int r = 0; r < t.RowCount(); ++r) {
            widgets::TZrF9DataGridNode* node = grid.Nodes().AddNode();
            for (int c = 0; c < t.ColumnCount(); ++c)
                node->SetValue(c,
                               deepinfo::ui::F9DrawnText(t.Rows(r)->Cells(c), t.Columns(c)->FDataType, unit, rpNormal));
        }
        grid.UnlockUpdate();
        view.refresh();
        QCoreApplication::processEvents();
        view.paintNow();
        if (grid.Nodes().Count() != kPeriods)
            fail("the plain grid was not filled");
    }
}
BENCHMARK(BM_PlainGridSameTexts)->Unit(benchmark::kMillisecond);

}  // namespace
