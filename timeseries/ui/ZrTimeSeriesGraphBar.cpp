/*
 * Builds a toolbar whose buttons borrow their actions from whichever chart work space is currently
 * bound, so one bar can serve several charts in turn. The constructor lays out empty buttons from
 * a table, and BindTo later gives each one the bound chart's action and refills the graph menu.
 * From then on the chart reports tool changes through a callback, and PressTool turns them into
 * checked states.
 */
#include "timeseries/ui/ZrTimeSeriesGraphBar.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/ui/ZrKovraChartWidget.h"

namespace timeseries {

namespace {

// The buttons of the bar and the chart action each one runs, in bar order;
// a name of null is a separator.
struct TGraphButton {
    // Becomes the button's object name, not its caption; null makes the constructor add a
    // separator and ignore Action.
    const char* Name;
    int Action;
};
const TGraphButton kGraphButtons[] = {
    {nullptr, 0},
    {"BtnChartLine", 26},
    {"btnChartBar", 27},
    {"btnStackedBar", 29},
    {"BtnChartPlot", 28},
    {nullptr, 0},
    {"BtnSplitAxes", 32},
    {"BtnMultiCharts", 35},
    {nullptr, 0},
    {"BtnHighLow", 41},
    {"BtnFlag", 42},
    {nullptr, 0},
    {"BtnCoord", 30},
    {"BtnLegend", 31},
    {"BtnGridLine", 34},
    {"BtnMono", 33},
    {nullptr, 0},
    {"BtnPointer", 8},
    {"BtnErase", 9},
    {"BtnText", 10},
    {"BtnTextArrow", 11},
    {"BtnLine", 12},
    {"BtnArrow", 13},
    {"btnEmptyBox", 14},
    {"btnFilledBox", 15},
    {"BtnEmptyEllipse", 43},
    {"BtnFilledEllipse", 44},
    {"btnVerArea", 16},
    {"btnHorArea", 17},
    {"BtnVerLine", 18},
    {"BtnHorLine", 19},
};
// The graph menu's entries: type, titles, font, series, axes, dates, other.
const int kGraphMenuActions[] = {1, 2, 3, 4, 7, 5, 6};

}  // namespace

TZrTimeSeriesGraphToolBar::TZrTimeSeriesGraphToolBar(QWidget* AParent) : QToolBar(AParent) {
    setObjectName(QStringLiteral("GraphToolBar"));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    FSchema = new QToolButton(this);
    FSchema->setObjectName(QStringLiteral("btnSchema"));
    FSchema->setAutoRaise(true);
    addWidget(FSchema);
    connect(FSchema, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [&] {
            if (OnSchema)
                OnSchema();
        });
    });
    // The buttons have no action until BindTo runs, so a click on one does nothing before that.
    for (const TGraphButton& b : kGraphButtons) {
        if (!b.Name)
            addSeparator();
        else
            AddChartButton(b.Name, b.Action);
    }
    FGraphMenu = new QMenu(this);
    FGraphMenu->setObjectName(QStringLiteral("pmGraph"));
}

QToolButton* TZrTimeSeriesGraphToolBar::AddChartButton(const char* AName, int AAction) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(AName));
    button->setAutoRaise(true);
    addWidget(button);
    // Keeps the action number beside the button, since BindTo and PressTool look actions up by it.
    FButtons.emplace_back(button, AAction);
    return button;
}

void TZrTimeSeriesGraphToolBar::SetSchemaHint(const QString& AHint) {
    FSchema->setText(AHint);
    core::ui::SetOutsideToolTip(FSchema, AHint);
}

// Null unbinds: buttons lose their actions, the menu is left empty and no callback is installed.
void TZrTimeSeriesGraphToolBar::BindTo(kovra::TZrKovraChartWorkSpace* ASpace) {
    // The chart being left must stop calling this bar, or its tool changes would re-run PressTool
    // for a different chart.
    if (FSpace && FSpace != ASpace)
        FSpace->ChartControl()->Control().OnToolBoxTypeChange = nullptr;
    FSpace = ASpace;
    kovra::TZrKovraChartControlWidget* widget = ASpace ? ASpace->ChartControl() : nullptr;
    for (const auto& [button, index] : FButtons) {
        // A button runs one action: the one of the chart it now serves.
        for (QAction* old : button->actions())
            button->removeAction(old);
        if (widget) {
            QAction* action = widget->Action(index);
            if (kovra::IsKovraToolAction(index))
                action->setCheckable(true);
            // setDefaultAction also adds the action to the button's list, which is how the removal
            // loop finds it on the next bind.
            button->setDefaultAction(action);
        }
    }
    FGraphMenu->clear();
    if (!widget)
        return;
    for (int index : kGraphMenuActions)
        FGraphMenu->addAction(widget->Action(index));
    widget->Control().OnToolBoxTypeChange = [this](void*) { PressTool(); };
    widget->Control().UpdateActions();
    widget->SyncActions();
    // Marks the tool already chosen in the new chart, as the callback reports only later changes.
    PressTool();
}

void TZrTimeSeriesGraphToolBar::PressTool() {
    if (!FSpace)
        return;
    kovra::TZrKovraChartControlWidget* widget = FSpace->ChartControl();
    const kovra::TZrKovraToolBoxType tool = widget->Control().ToolBoxType();
    // The ellipse tools have no pressed state on this bar.
    const bool ellipse =
        tool == kovra::TZrKovraToolBoxType::osEmptyEllipse || tool == kovra::TZrKovraToolBoxType::osFilledEllipse;
    // No action number is -1, so an ellipse tool unchecks every tool button; a result of 12 would
    // check only BtnLine's action.
    const int pressed = ellipse ? -1 : kovra::KovraToolAction(tool);
    for (const auto& [button, index] : FButtons)
        if (kovra::IsKovraToolAction(index))
            widget->Action(index)->setChecked(index == pressed);
}

}  // namespace timeseries
