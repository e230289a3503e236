#pragma once

// The full chart property dialog: a tree of the chart's pages and its
// series on the left, the page on the right. Series pages and the axis
// grid write into the chart's own objects at once; the rest reaches the
// chart on OK through the opener.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QStackedWidget;
class QLineEdit;

namespace tzmchart {

class TZMChart;
class TSeriesPages;
struct TFont;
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

    // The null dates as edited; they reach the chart on OK.
    const std::vector<std::string>& NullDates() const { return FNullDates; }
    // The background colour chosen; it reaches the chart on OK.
    std::uint32_t BackColor() const { return FBackColor; }

    // Pickers: the standard dialogs (and the chart's date picker) when unset.
    std::function<void(const std::string&)> Say;
    std::function<std::uint32_t(std::uint32_t)> PickColor;
    std::function<void(TFont&)> PickFont;
    std::function<std::optional<double>(double)> PickDate;

private:
    void pickFont(TFont& f);
    TZMChart& FChart;
    QTreeWidget* FTree = nullptr;
    QStackedWidget* FPages = nullptr;
    QWidget* FSeriesPage = nullptr;
    QTreeWidgetItem* FSeriesRoot = nullptr;
    int FSeIndex = -1;
    std::function<void()> FLoadSeries;
    std::unique_ptr<TChartDlgControls> FControls;
    std::unique_ptr<TSeriesPages> FSeries;
    std::vector<std::string> FNullDates;
    std::uint32_t FBackColor = 0;
};

// Fills, runs (`run`, or the modal loop) and on OK writes the dialog back.
bool ChartEdit(TZMChart& chart, QWidget* parent, const std::function<int(TChartDlg&)>& run);

}  // namespace tzmchart
