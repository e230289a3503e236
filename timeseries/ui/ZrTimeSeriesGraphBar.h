#pragma once

#include <QToolBar>

#include <functional>
#include <utility>
#include <vector>

class QMenu;
class QToolButton;

namespace kovra {
class TZrKovraChartWorkSpace;
}

// The page's graph tool bar: the schema button, then buttons bound to the
// chart actions of the graph page that shows (types, axes, legend, drawing
// tools), and the graph menu of the main tool bar's graph button.
namespace timeseries {

class TZrTimeSeriesGraphToolBar : public QToolBar {
public:
    explicit TZrTimeSeriesGraphToolBar(QWidget* AParent = nullptr);

    // Binds the buttons and AGraphMenu to the work space's chart (null: none)
    // and follows its drawing tool.
    void BindTo(kovra::TZrKovraChartWorkSpace* ASpace);
    kovra::TZrKovraChartWorkSpace* BoundSpace() const { return FSpace; }
    // Presses the button of the chart's current drawing tool.
    void PressTool();
    QToolButton* SchemaButton() const { return FSchema; }
    QMenu* GraphMenu() const { return FGraphMenu; }
    void SetSchemaHint(const QString& AHint);
    std::function<void()> OnSchema;

private:
    QToolButton* AddChartButton(const char* AName, int AAction);

    QToolButton* FSchema = nullptr;
    QMenu* FGraphMenu = nullptr;
    std::vector<std::pair<QToolButton*, int>> FButtons;
    std::vector<std::pair<QAction*, int>> FMenuItems;
    kovra::TZrKovraChartWorkSpace* FSpace = nullptr;
};

}  // namespace timeseries
