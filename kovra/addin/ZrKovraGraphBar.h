#pragma once

#include <utility>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

class QToolBar;
class QToolButton;
class QWidget;

// The economic database page's graph tool bar: chart types, axes, marks,
// display toggles and the drawing tools, each button bound to the action of
// its index on the chart it serves (the chart in front). The bar itself is a
// plain tool bar, a child of the widget it is made in. Main thread only.
namespace kovra {

class TZrKovraChartWorkSpace;

class TKovraGraphBar {
public:
    explicit TKovraGraphBar(QWidget* AParent);

    QToolBar* Widget() const { return FBar; }
    // The buttons serve ASpace's chart from now on; none: no actions.
    void Bind(TZrKovraChartWorkSpace* ASpace);
    // The button bound to the chart's action AIndex; none when the bar has
    // no button for it.
    QToolButton* Button(int AIndex) const;

private:
    QToolBar* FBar;
    // Each button and the chart action it is bound to.
    std::vector<std::pair<QToolButton*, int>> FButtons;
    platform::ThreadAffinity FThread;
};

}  // namespace kovra
