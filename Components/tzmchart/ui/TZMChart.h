#pragma once

// TZMChart: the chart control as a Qt widget. It keeps three layers as
// bitmaps (watermark, chart, tool), shows them colour-keyed (white is
// transparent, so drawing white erases), draws the chart through its core
// and places the legend check boxes the layout computed.

#include "Components/tzmchart/uZrZMChart.h"
#include "platform/gfx/Bitmap.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QListWidget;

namespace tzmchart {

class TZMChart : public QWidget, public TZMChartCore {
public:
    explicit TZMChart(QWidget* parent = nullptr);
    ~TZMChart() override;

    // Bounds, layout and a full repaint of the chart layer.
    void Draw();
    void Redraw() override { Draw(); }
    // A repaint with the current bounds.
    void Repaint();
    // Message boxes of the series collection; the default shows one.
    void SetNotifier(std::function<void(const std::string&)> notify);

    const gfx::Bitmap& ChartLayer() const { return FChartLayer; }
    const gfx::Bitmap& ToolLayer() const { return FToolLayer; }
    const std::vector<QCheckBox*>& LegendChecks() const { return FChecks; }
    // One check line per series, right-aligned, while ShowSeriesListBox is
    // set, the chart has several series and some of them have points.
    QListWidget* SeriesListBox() const { return FList; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void syncChecks();
    void syncSeriesList();
    void ensureLayers();

    gfx::Bitmap FWaterLayer;
    gfx::Bitmap FChartLayer;
    gfx::Bitmap FToolLayer;
    std::vector<QCheckBox*> FChecks;
    QListWidget* FList = nullptr;
};

}  // namespace tzmchart
