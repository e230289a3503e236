#pragma once

// The full chart property dialog: a tree of the chart's pages and its
// series on the left, the page on the right. Series pages and the axis
// grid write into the chart's own objects at once; the rest reaches the
// chart on OK through the opener.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;
class QStackedWidget;
class QLineEdit;

namespace tzmchart {

class TZMChart;
// The controls the opener reads back on OK.
struct TChartDlgControls;

class TChartDlg : public QDialog {
public:
    TChartDlg(TZMChart& chart, QWidget* parent = nullptr);
    ~TChartDlg() override;
    TChartDlgControls& Controls() { return *FControls; }
    QTreeWidget* Tree() const { return FTree; }
    // Shows the page or series of a tree node, as a click on it does.
    void TreeClick(QTreeWidgetItem* node);
    int SeIndex() const { return FSeIndex; }

    std::function<void(const std::string&)> Say;
    std::function<std::uint32_t(std::uint32_t)> PickColor;

private:
    void loadSeries();
    TZMChart& FChart;
    QTreeWidget* FTree = nullptr;
    QStackedWidget* FPages = nullptr;
    QWidget* FSeriesPage = nullptr;
    QTreeWidgetItem* FSeriesRoot = nullptr;
    int FSeIndex = -1;
    std::function<void()> FLoadSeries;
    std::unique_ptr<TChartDlgControls> FControls;
};

// Fills, runs (`run`, or the modal loop) and on OK writes the dialog back.
bool ChartEdit(TZMChart& chart, QWidget* parent, const std::function<int(TChartDlg&)>& run);

}  // namespace tzmchart
