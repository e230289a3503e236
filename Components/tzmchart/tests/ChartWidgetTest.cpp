// The chart widget offscreen: it shows its chart layer, places the legend
// check boxes, and a box hides its series.
#include "Components/tzmchart/ui/TZMChart.h"

#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QPointer>

#include <gtest/gtest.h>

#include "testkit/WhenModal.h"

namespace tzmchart {
namespace {

TEST(ChartWidget, ShowsTheChartAndItsLegendBoxes) {
    TZMChart w;
    std::vector<std::string> said;
    w.SetNotifier([&](const std::string& m) { said.push_back(m); });
    w.resize(500, 350);
    w.AddSeries("", TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssLine, 0, 0, false);
    EXPECT_EQ(said, (std::vector<std::string>{"曲线名称不得为空!"}));
    for (const char* n : {"a", "b"}) {
        w.AddSeries(n, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssBar, 0, 0, false);
        for (int i = 0; i < 5; ++i)
            w.AddSeriesData(n, i, i + (n[0] == 'b' ? 3 : 1), std::to_string(i), false);
    }
    w.SetLegendVisible(true);
    w.Chart().ShowToolbar = false;
    w.Draw();
    // The widget shows what the chart layer holds.
    const QImage shot = w.grab().toImage();
    const TData& bar = w.AllSe()[0].cData[2];
    const int x = (bar.RcBar.left + bar.RcBar.right) / 2, y = bar.RcBar.bottom - 3;
    EXPECT_EQ(shot.pixel(x, y) & 0xFFFFFF, QColor(0x39, 0x69, 0x9C).rgb() & 0xFFFFFF);
    ASSERT_EQ(w.LegendChecks().size(), 2u);
    QCheckBox* box = w.LegendChecks()[1];
    EXPECT_FALSE(box->isHidden());
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_FALSE(w.AllSe()[1].Visible);
    EXPECT_FALSE(w.LegendChecks()[1]->isChecked());
}

}  // namespace
}  // namespace tzmchart

namespace tzmchart {
namespace {

TEST(ChartWidget, SeriesListBoxTogglesSeries) {
    TZMChart w;
    w.SetNotifier([](const std::string&) {});
    w.resize(500, 350);
    w.AllSe().ShowSeriesListBox = true;
    for (const char* n : {"first", "second"}) {
        w.AddSeries(n, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssLine, 0, 0, false);
        w.AddSeriesData(n, 0, 1, "a", false);
        w.AddSeriesData(n, 1, 2, "b", false);
    }
    w.Draw();
    QListWidget* list = w.SeriesListBox();
    ASSERT_FALSE(list->isHidden());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QString("second"));
    // The chart leaves the list its strip.
    EXPECT_EQ(w.ChartLayer().width(), 500 - list->width());
    list->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(w.AllSe()[1].Visible);
    // One series alone shows no list.
    w.DeleteSeries("second");
    w.Draw();
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(w.ChartLayer().width(), 500);
}

}  // namespace
}  // namespace tzmchart

namespace tzmchart {
namespace {

TEST(ChartWidget, TinySizesDrawNothingAndRaiseNothing) {
    for (auto [w, h] : {std::pair{0, 0}, std::pair{9, 300}, std::pair{300, 9}}) {
        TZMChart chart;
        chart.SetNotifier([](const std::string&) {});
        chart.resize(w, h);
        chart.AddSeries("a", TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssLine, 0, 0, false);
        chart.AddSeriesData("a", 0, 1, "x", false);
        chart.AddSeriesData("a", 1, 2, "y", false);
        chart.Draw();
        EXPECT_EQ(chart.Chart().TotalPointCount, ChartNone) << w << "x" << h;
    }
}

// The chart freed while its date dialog is up (its page closed meanwhile)
// frees the dialog once and answers no date.
TEST(ChartWidget, TheChartFreedWhileItsDateDialogIsUpIsNotTouchedAfter) {
    QPointer<TZMChart> chart = new TZMChart;
    chart->show();
    bool asked = false;
    testkit::whenModal([&](QWidget* AModal) {
        asked = AModal->objectName() == QStringLiteral("SlectDateDlg");
        delete chart.data();
    });
    const std::function<std::optional<double>(double)> pick = chart->PickDate;
    EXPECT_EQ(pick(40000), std::nullopt);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(chart);
}

}  // namespace
}  // namespace tzmchart
