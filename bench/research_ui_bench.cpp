// The research assessment window at the size of one request: 1,000 views
// of a security put into its grid, sorted by date and painted (target
// 30 ms), one full repaint of the grid showing 30 rows with their marks
// and stars, and the paint of 30 rows as a user meets them: the first paint
// of a list just filled, then each scroll to the next 30 rows, rows never
// painted (target 5 ms each). The floors, in the same run: a plain tree of
// the same texts, without the window's cells and painting, at the grid's
// size: filled, sorted and painted (for the fill), and the rows shown drawn
// straight (for the paints).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QSplitter>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchTargets.h"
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

// A view's rows painted into an image, as its window's paint draws them.
void paintInto(QTreeWidget& ATree, QImage& AImage) {
    AImage.fill(Qt::white);
    ATree.viewport()->render(&AImage);
}

// The floors: the views' texts in a plain tree (filled and sorted), and
// the texts of the rows a viewport shows drawn straight into an image, cell
// by cell at the grid's column widths (the paint without the item views'
// machinery).
struct PlainTree {
    QTreeWidget Tree;
    std::vector<int> Widths;
    int RowHeight;
    explicit PlainTree(QTreeWidget& ALike) : RowHeight(ALike.visualItemRect(ALike.topLevelItem(0)).height()) {
        Tree.setColumnCount(9);
        for (int c = 0; c < 9; ++c)
            Widths.push_back(ALike.columnWidth(c));
    }
    void Fill() {
        Tree.clear();
        QList<QTreeWidgetItem*> rows;
        for (const TZrReportItem& v : Views()) {
            auto* row = new QTreeWidgetItem;
            row->setText(1, QString::fromStdString(v.FRPDate));
            row->setText(2, QString::fromStdString(v.FRPWriter));
            row->setText(3, QString::fromStdString(v.FRPTitle));
            row->setText(5, QString::number(v.FRPAChange));
            row->setText(6, QString::fromStdString(v.FRPPrice));
            row->setText(8, QString::fromStdString(v.FRPForce));
            rows.push_back(row);
        }
        Tree.addTopLevelItems(rows);
    }
    // The rows from AFirst on that fit in the image, drawn.
    void Paint(QImage& AImage, int AFirst = 0) {
        AImage.fill(Qt::white);
        QPainter p(&AImage);
        for (int r = 0; r * RowHeight < AImage.height() && AFirst + r < Tree.topLevelItemCount(); ++r) {
            const QTreeWidgetItem* row = Tree.topLevelItem(AFirst + r);
            int x = 0;
            for (int c = 0; c < 9; ++c) {
                const QRect cell(x, r * RowHeight, Widths[static_cast<std::size_t>(c)], RowHeight);
                p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, row->text(c));
                x += Widths[static_cast<std::size_t>(c)];
            }
        }
    }
};

void BM_FillAndSortAssessGrid(benchmark::State& state) {
    TfrmStockAssess& w = Window();
    QApplication::processEvents();
    QTreeWidget* grid = w.Grid();
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    bench::Timed timed;
    for (auto _ : state)
        timed([&] {
            w.SetDataList(Views());
            grid->sortByColumn(1, Qt::DescendingOrder);
            paintInto(*grid, image);
        });
    const int rowHeight = grid->visualItemRect(grid->topLevelItem(0)).height();
    if (grid->topLevelItemCount() != 1000 || grid->topLevelItem(0)->text(1) < grid->topLevelItem(999)->text(1) ||
        rowHeight <= 0 || image.pixelColor(5, rowHeight * 2 + 2) == Qt::white)
        Fail("the grid does not show the views sorted by date");
    PlainTree plain(*grid);
    const double floor = bench::MedianMs(5, [&] {
        plain.Fill();
        plain.Tree.sortByColumn(1, Qt::DescendingOrder);
        plain.Paint(image);
    });
    if (plain.Tree.topLevelItemCount() != 1000)
        Fail("the floor's tree lost rows");
    bench::Report(state, timed.MsPerIteration(state), 30, floor);
}
BENCHMARK(BM_FillAndSortAssessGrid)->Unit(benchmark::kMillisecond);

void BM_RepaintThirtyRows(benchmark::State& state) {
    TfrmStockAssess& w = Window();
    w.SetDataList(Views());
    QTreeWidget* grid = w.Grid();
    const int rowHeight = grid->visualItemRect(grid->topLevelItem(0)).height();
    // The upper pane tall enough for 30 rows.
    w.resize(790, rowHeight * 30 + 500);
    if (auto* splitter = w.findChild<QSplitter*>())
        splitter->setSizes({rowHeight * 30 + grid->header()->height() + 40, 300});
    QApplication::processEvents();
    grid->scrollToTop();
    QApplication::processEvents();
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    bench::Timed timed;
    for (auto _ : state)
        timed([&] { paintInto(*grid, image); });
    if (grid->indexAt(QPoint(5, rowHeight * 29 + rowHeight / 2)).row() != 29 ||
        image.pixelColor(5, rowHeight * 2 + 2) == Qt::white)
        Fail("the grid did not show 30 painted rows");
    PlainTree plain(*grid);
    plain.Fill();
    const double floor = bench::MedianMs(9, [&] { plain.Paint(image); });
    bench::Report(state, timed.MsPerIteration(state), 5, floor);
}
BENCHMARK(BM_RepaintThirtyRows)->Unit(benchmark::kMillisecond);

// The rows of a page, 30 of them, shown at the top of a grid tall enough
// for 30 rows; the first page of a list just filled, then page after page.
constexpr int kPageRows = 30;
constexpr int kPages = 1000 / kPageRows;

void BM_FirstPaintAndScrollThirtyRows(benchmark::State& state) {
    TfrmStockAssess& w = Window();
    w.SetDataList(Views());
    QTreeWidget* grid = w.Grid();
    const int rowHeight = grid->visualItemRect(grid->topLevelItem(0)).height();
    w.resize(790, rowHeight * kPageRows + 500);
    if (auto* splitter = w.findChild<QSplitter*>())
        splitter->setSizes({rowHeight * kPageRows + grid->header()->height() + 40, 300});
    QApplication::processEvents();
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    bench::Timed timed;
    int painted = 0, page = 0;
    for (auto _ : state) {
        // Every kPages pages the list is filled afresh (untimed), else the
        // grid scrolls to the next page; then the paint.
        page = painted++ % kPages;
        if (page == 0) {
            w.SetDataList(Views());
            grid->scrollToTop();
            QApplication::processEvents();
        }
        timed([&] {
            if (page > 0)
                grid->scrollToItem(grid->topLevelItem(page * kPageRows), QAbstractItemView::PositionAtTop);
            paintInto(*grid, image);
        });
    }
    const QModelIndex top = grid->indexAt(QPoint(5, rowHeight / 2));
    if (top.row() != page * kPageRows ||
        grid->indexAt(QPoint(5, rowHeight * 29 + rowHeight / 2)).row() != top.row() + 29 ||
        image.pixelColor(5, rowHeight * 2 + 2) == Qt::white)
        Fail("the grid did not show the 30 rows of the page scrolled to");
    PlainTree plain(*grid);
    plain.Fill();
    int floorPage = 0;
    const double floor = bench::MedianMs(9, [&] { plain.Paint(image, (floorPage++ % kPages) * kPageRows); });
    bench::Report(state, timed.MsPerIteration(state), 5, floor);
}
BENCHMARK(BM_FirstPaintAndScrollThirtyRows)->Unit(benchmark::kMillisecond);

}  // namespace
