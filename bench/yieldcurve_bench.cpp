// The yield curves on the user's path: the service's tree stream of 3,000
// nodes read, built into a space and put into the curve frame's tree,
// expanded and painted (target under 20 ms), and the curve page of five
// fitted curves redrawn as after their download: their series, the key
// years merged in, the chart's series and draw, the grid's plan and fill,
// and the page painted (target under 30 ms). The same run's floors: the
// same 3,000 names in a plain tree of the same size, expanded and painted
// (for the tree), and the five curves' series, plans and chart draw on a
// bare chart (for the page); also a copy of the stream's bytes and the
// series alone. Each reports its ratio to its target and to its floor.
//
// The work is checked first: every node is in the tree, every curve drew
// its points, the page was painted. A failed check stops the program with
// an error.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bench/BenchApp.h"
#include "bench/BenchTargets.h"
#include "bond/yieldcurve/uZrYCConfig.h"
#include "bond/yieldcurve/uZrYCCurveView.h"
#include "bond/yieldcurve/uZrYCSpaceLink.h"
#include "bond/yieldcurve/ui/uZrYCTreeWidget.h"
#include "bond/yieldcurve/ui/ufrmGlobalNewBondCurveModel.h"
#include "bond/yieldcurve/ui/ufrmNewBondCurveTool.h"
#include "platform/paths/Paths.h"
#include "testkit/standin/BondCurves.h"

namespace {

namespace yc = bond::yieldcurve;
constexpr double kTreeTargetMs = 20, kPageTargetMs = 30;

[[noreturn]] void fail(const char* AWhat) {
    std::fprintf(stderr, "bench_yieldcurve: %s\n", AWhat);
    std::exit(1);
}

// 100 groups of 29 curves each, parents before children.
const std::string& treeStream() {
    static const std::string stream = [] {
        std::vector<testkit::standin::CurveNode> nodes;
        for (int g = 0; g < 100; ++g) {
            const std::string group = "{G" + std::to_string(g) + "}";
            nodes.push_back({group, "曲线组" + std::to_string(g), "0", false, 0, "BondType:国债,金融债", {}, 1});
            for (int c = 0; c < 29; ++c)
                nodes.push_back(
                    {group + std::to_string(c), "收益率曲线" + std::to_string(c), group, true, 1 + c % 4, {}, {}, 1});
        }
        return testkit::standin::curveTreeStream(nodes);
    }();
    return stream;
}

// The tree's viewport painted into an image, as its window's paint draws it.
void paintInto(QTreeWidget& ATree, QImage& AImage) {
    AImage.fill(Qt::white);
    ATree.viewport()->render(&AImage);
}

// Whether text was drawn near the image's top (a dark pixel there).
bool inked(const QImage& AImage) {
    for (int y = 0; y < std::min(AImage.height(), 40); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (qGray(AImage.pixel(x, y)) < 128)
                return true;
    return false;
}

// The stream read into spaces and shown in the frame's tree, its groups
// expanded, and painted; the number of items in the tree.
std::size_t showTree(yc::ui::TfrmYCTree& AFrame, QImage& AImage) {
    yc::ArrayOfBondCurveCfgNode nodes;
    std::string error;
    if (!yc::ReadCurveTreeNodes(treeStream(), nodes, error))
        fail("the tree stream did not read");
    yc::TZrBondCurveSpaceManager manager;
    auto* space = new yc::TZrYCSpace(&manager);
    space->SetSpaceLink(std::make_unique<yc::TZrBondCurveSpaceLinkWebService>(space));
    manager.ConnectSpaces(nodes);
    QTreeWidget* tree = AFrame.Tree();
    tree->clear();
    yc::ui::FillYCTreeWidget(tree, nullptr,
                             yc::FillCurveTree(manager, yc::TYCTreeFilter::All, nullptr, false, false, false));
    std::size_t n = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        tree->topLevelItem(i)->setExpanded(true);
        n += 1 + static_cast<std::size_t>(tree->topLevelItem(i)->childCount());
    }
    paintInto(*tree, AImage);
    // The spaces go with the manager: the tree's items hold no curve past here.
    tree->clear();
    return n;
}

void BM_CopyStream(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(std::string(treeStream()));
}
BENCHMARK(BM_CopyStream)->Unit(benchmark::kMillisecond);

void BM_Tree3000(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    yc::ui::TfrmYCTree frame;
    frame.resize(300, 800);
    frame.show();
    QApplication::processEvents();
    QImage image(frame.Tree()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    if (showTree(frame, image) != 3000 || !inked(image))
        fail("the tree lost nodes or was not painted");
    bench::Timed timed;
    for (auto _ : state)
        timed([&] { benchmark::DoNotOptimize(showTree(frame, image)); });
    // The floor: the same names in a plain tree of the same size.
    QTreeWidget plain;
    plain.setHeaderHidden(true);
    plain.resize(frame.size());
    plain.show();
    QApplication::processEvents();
    const double floor = bench::MedianMs(5, [&] {
        plain.clear();
        for (int g = 0; g < 100; ++g) {
            auto* group = new QTreeWidgetItem(&plain, {QString::fromUtf8("曲线组") + QString::number(g)});
            for (int c = 0; c < 29; ++c)
                new QTreeWidgetItem(group, {QString::fromUtf8("收益率曲线") + QString::number(c)});
            group->setExpanded(true);
        }
        paintInto(plain, image);
    });
    bench::Report(state, timed.MsPerIteration(state), kTreeTargetMs, floor);
}
BENCHMARK(BM_Tree3000)->Unit(benchmark::kMillisecond);

// Five fitted curves of the stand-in on one day.
struct TFive {
    yc::TBondCurves curves;
    std::vector<std::unique_ptr<yc::TBondCurveModel>> models;
    std::vector<yc::TBondCurve*> curveList;
    const std::vector<double> keys = {0.25, 0.5, 1, 2, 3, 5, 7, 10, 15, 20, 30};
    TFive() {
        yc::RegisterYieldCurveModels();
        auto* family = new yc::TRiskGroup(&curves);
        auto* group = new yc::TRiskGroup(&curves);
        family->Add(group);
        family->NodeName = "Zelm收益率曲线";
        group->NodeName = "企业债";
        for (int i = 0; i < 5; ++i) {
            auto* c = new yc::TBondCurve(&curves);
            c->NodeID = "{C" + std::to_string(i) + "}";
            c->NodeName = "曲线" + std::to_string(i);
            c->ModelType = "BCMTTermStructure";
            group->Add(c);
            curveList.push_back(c);
            models.push_back(yc::TBondCurveModel::CreateModel(c));
            fit(*models.back(), i);
        }
    }
    yc::TBondCurve* curve(int i) const { return curveList[static_cast<std::size_t>(i)]; }
    // A model of curve i fitted as the stand-in's answer fits it.
    static void fit(yc::TBondCurveModel& AModel, int i) {
        const auto f = testkit::standin::fitCurve("{C" + std::to_string(i) + "}", 1, 45000 + i);
        std::string knots, params;
        for (double k : f.knots)
            knots += (knots.empty() ? "" : ",") + yc::YCNumberText(k);
        for (double p : f.params)
            params += (params.empty() ? "" : ",") + yc::YCNumberText(p);
        static_cast<yc::TBondFitParamModel&>(AModel).HandleZelmCurveParamsFinished("20230301",
                                                                                   {knots, params, f.maxYear});
    }
    std::vector<yc::TYCCurveEntry> entries() const {
        std::vector<yc::TYCCurveEntry> e;
        for (const auto& m : models)
            e.push_back({m.get(), 0xFF0000});
        return e;
    }
};

void BM_FiveSeriesOnly(benchmark::State& state) {
    TFive five;
    for (auto _ : state)
        for (auto& m : five.models)
            m->InitRateSeriesData();
}
BENCHMARK(BM_FiveSeriesOnly)->Unit(benchmark::kMillisecond);

// The curve page itself: the five curves in its slots, their models fitted
// as their answers fit them, then the page's redraw after a download (the
// series, the chart and the grid) and its paint, beside the same series,
// plans and chart draw without the page.
void BM_PageFiveCurves(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    // The shipped configuration: the key years the page shows.
    platform::paths::setInstallRoot(TARSK_SHIPPED_ROOT);
    yc::ReloadBondCurveSysConfig();
    TFive five;
    yc::ui::TfrmNewBondCurveTool tool;
    tool.resize(1100, 700);
    tool.show();
    QApplication::processEvents();
    tool.SetBondCurve(five.curve(0));
    yc::ui::TZrYCSetOption option;
    option.CurveAddOption = yc::ui::TZrYCAddOption::ycapDiffrentCurve;
    for (int i = 0; i < 5; ++i)
        option.BondCurvesOption[static_cast<std::size_t>(i)] = {
            five.curve(i), yc::ui::kYCDefaultColors[static_cast<std::size_t>(i)], 1, "20230301", 1.0};
    tool.SetBondCurvesOption(option);
    // The grid with the key years, as the page shows them.
    tool.ShowKeyYear()->setChecked(true);
    tool.RebuildModelSeriesList();
    for (int i = 0; i < 5; ++i)
        five.fit(*tool.BondModelList()[static_cast<std::size_t>(i)]->BondCurveModel, i);
    QImage image(tool.size(), QImage::Format_ARGB32_Premultiplied);
    auto page = [&] {
        for (const auto& m : tool.BondModelList())
            m->BondCurveModel->InitRateSeriesData();
        tool.ReFillNewChartCurveSeries();
        tool.RefillCurveGrid();
        image.fill(Qt::white);
        tool.render(&image);
    };
    page();
    std::size_t drawn = 0;
    for (const yc::TYCChartSeries& s : tool.ChartPlan().Series)
        drawn += !s.Points.empty();
    if (drawn < 5 || tool.GridTable().Rows.empty() || !inked(image))
        fail("the page lost a curve or was not painted");
    bench::Timed timed;
    for (auto _ : state)
        timed(page);
    // The floor: the same series, plans and chart draw on a bare chart of
    // the page's size, without the page.
    tzmchart::TZMChart chart;
    chart.resize(tool.size());
    const double floor = bench::MedianMs(9, [&] {
        for (auto& m : five.models)
            m->InitRateSeriesData();
        const yc::TYCChartPlan plan = yc::PlanCurveChart(five.entries(), tool.KeyYears(), false, true);
        chart.DeleteAllSeries();
        for (const yc::TYCChartSeries& s : plan.Series) {
            chart.AddSeries(s.Name, s.Spread ? tzmchart::TImgPosition::ipCenter : tzmchart::TImgPosition::ipTop,
                            tzmchart::TAxisPosition::apLeft,
                            s.Spread ? tzmchart::TSeriesStyle::ssBar : tzmchart::TSeriesStyle::ssSpLine, 0xFF0000,
                            0x0000FF, false);
            for (const yc::TYCChartPoint& p : s.Points)
                chart.AddSeriesData(s.Name, p.X, p.Y, p.XLabel, p.IsNull);
        }
        chart.AllImg().Scale = plan.ImageScale;
        chart.Draw();
        benchmark::DoNotOptimize(yc::PlanCurveGrid(five.entries(), tool.KeyYears(), false, true, true).Rows.size());
    });
    bench::Report(state, timed.MsPerIteration(state), kPageTargetMs, floor);
}
BENCHMARK(BM_PageFiveCurves)->Unit(benchmark::kMillisecond);

}  // namespace
