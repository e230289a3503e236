// The research assessment window at the size of one request: 1,000 views
// of a security put into its grid and sorted by date (target 30 ms), and
// the paint of 30 rows with their marks and stars as a user meets them: the
// first paint of a list just filled, then each scroll to the next 30 rows,
// rows that were never painted (target 5 ms). Beside them in the same run,
// a plain tree of the same texts without the window's cells, painting or
// sorting, filled and scrolled the same way.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QSplitter>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchTarget.h"
#include "research/ui/ufrmStockAssess.h"

namespace {

using quotedata::TZrReportItem;
using research::ui::TfrmStockAssess;

[[noreturn]] void Fail(const char* AWhat) {
    std::fprintf(stderr, "bench_research_ui: %s\n", AWhat);
    std::exit(1);
}

const std::vector<TZrReportItem>& Views() {
    static const std::vector<TZrReportItem> views = [] {
        std::vector<TZrReportItem> out(1000);
        for (int i = 0; i < 1000; ++i) {
            TZrReportItem& v = out[static_cast<std::size_t>(i)];
            v.FRPID = "R" + std::to_string(i);
            v.FRPDate = std::to_string(20200101 + (i * 37) % 1200);
            v.FRPWriter = "研究机构" + std::to_string(i % 40);
            v.FRPTitle = "浦发银行：经营稳健，维持评级 第" + std::to_string(i) + "篇";
            v.FRPAChange = i % 4 - 1;
            v.FRPAssessStr = "看涨";
            v.FRPPrice = std::to_string(10 + i % 7) + ".50";
            v.FRPForce = std::to_string(1 + i % 5);
            v.FRPZelmCode = "600000.SH";
        }
        return out;
    }();
    return views;
}

TfrmStockAssess& Window() {
    bench::EnsureApp<QApplication>();
    static TfrmStockAssess* w = [] {
        auto* made = new TfrmStockAssess({});
        made->SetShowQuoteData(quotedata::dtLight);
        made->resize(790, 900);
        made->show();
        return made;
    }();
    return *w;
}

void BM_FillAndSortAssessGrid(benchmark::State& state) {
    TfrmStockAssess& w = Window();
    bench::TTimed timed;
    for (auto _ : state)
        timed([&] {
            w.SetDataList(Views());
            w.Grid()->sortByColumn(1, Qt::DescendingOrder);
        });
    if (w.Grid()->topLevelItemCount() != 1000 ||
        w.Grid()->topLevelItem(0)->text(1) < w.Grid()->topLevelItem(999)->text(1))
        Fail("the grid does not hold the views sorted by date");
    bench::reportTarget(state, timed, 30);
}
BENCHMARK(BM_FillAndSortAssessGrid)->Unit(benchmark::kMillisecond);

// The rows of a page, 30 of them, shown at the top of a grid tall enough
// for 30 rows; the first page of a list just filled, then page after page.
constexpr int kPageRows = 30;
constexpr int kPages = 1000 / kPageRows;

// Fills (untimed) every kPages pages, else scrolls to the next page; then
// the timed paint. Answers the page painted.
template <class TFill>
int PaintNextPage(QTreeWidget& AGrid, QImage& AImage, bench::TTimed& ATimed, int& APainted, TFill AFill) {
    const int page = APainted++ % kPages;
    if (page == 0) {
        AFill();
        AGrid.scrollToTop();
        QApplication::processEvents();
    }
    ATimed([&] {
        if (page > 0)
            AGrid.scrollToItem(AGrid.topLevelItem(page * kPageRows), QAbstractItemView::PositionAtTop);
        AImage.fill(Qt::white);
        AGrid.viewport()->render(&AImage);
    });
    return page;
}

void BM_FirstPaintAndScrollThirtyRows(benchmark::State& state) {
    TfrmStockAssess& w = Window();
    w.SetDataList(Views());
    QTreeWidget* grid = w.Grid();
    const int rowHeight = grid->visualItemRect(grid->topLevelItem(0)).height();
    // The upper pane tall enough for 30 rows.
    w.resize(790, rowHeight * kPageRows + 500);
    if (auto* splitter = w.findChild<QSplitter*>())
        splitter->setSizes({rowHeight * kPageRows + grid->header()->height() + 40, 300});
    QApplication::processEvents();
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    bench::TTimed timed;
    int painted = 0, page = 0;
    for (auto _ : state)
        page = PaintNextPage(*grid, image, timed, painted, [&] { w.SetDataList(Views()); });
    const QModelIndex top = grid->indexAt(QPoint(5, rowHeight / 2));
    if (top.row() != page * kPageRows ||
        grid->indexAt(QPoint(5, rowHeight * 29 + rowHeight / 2)).row() != top.row() + 29 ||
        image.pixelColor(5, rowHeight * 2 + 2) == Qt::white)
        Fail("the grid did not show the 30 rows of the page scrolled to");
    bench::reportTarget(state, timed, 5);
}
BENCHMARK(BM_FirstPaintAndScrollThirtyRows)->Unit(benchmark::kMillisecond);

// The baseline: the same texts in a plain tree, filled and sorted.
void BM_PlainTreeBaseline(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    QTreeWidget tree;
    tree.setColumnCount(9);
    tree.resize(790, 900);
    tree.show();
    for (auto _ : state) {
        tree.clear();
        QList<QTreeWidgetItem*> rows;
        for (const TZrReportItem& v : Views()) {
            auto* row = new QTreeWidgetItem;
            row->setText(1, QString::fromStdString(v.FRPDate));
            row->setText(2, QString::fromStdString(v.FRPWriter));
            row->setText(3, QString::fromStdString(v.FRPTitle));
            row->setText(6, QString::fromStdString(v.FRPPrice));
            rows.push_back(row);
        }
        tree.addTopLevelItems(rows);
        tree.sortByColumn(1, Qt::DescendingOrder);
    }
    if (tree.topLevelItemCount() != 1000)
        Fail("the baseline tree lost rows");
}
BENCHMARK(BM_PlainTreeBaseline)->Unit(benchmark::kMillisecond);

// The baseline of the paint: 30 rows of those texts in a plain tree, filled
// and scrolled as the window's grid.
void BM_PlainTreeFirstPaintAndScrollBaseline(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    QTreeWidget tree;
    tree.setColumnCount(9);
    const auto fill = [&] {
        tree.clear();
        for (const TZrReportItem& v : Views()) {
            auto* row = new QTreeWidgetItem(&tree);
            row->setText(1, QString::fromStdString(v.FRPDate));
            row->setText(2, QString::fromStdString(v.FRPWriter));
            row->setText(3, QString::fromStdString(v.FRPTitle));
            row->setText(5, QString::number(v.FRPAChange));
            row->setText(6, QString::fromStdString(v.FRPPrice));
            row->setText(8, QString::fromStdString(v.FRPForce));
        }
    };
    fill();
    tree.show();
    const int rowHeight = tree.visualItemRect(tree.topLevelItem(0)).height();
    tree.resize(790, rowHeight * kPageRows + tree.header()->height() + 4);
    QApplication::processEvents();
    QImage image(tree.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    bench::TTimed timed;
    int painted = 0, page = 0;
    for (auto _ : state)
        page = PaintNextPage(tree, image, timed, painted, fill);
    if (tree.indexAt(QPoint(5, rowHeight / 2)).row() != page * kPageRows)
        Fail("the baseline tree did not show the page scrolled to");
    const double ms = std::chrono::duration<double, std::milli>(timed.Total).count() /
                      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["paint_ms"] = ms;
}
BENCHMARK(BM_PlainTreeFirstPaintAndScrollBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
