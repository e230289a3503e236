/*
 * Builds a tool bar with one button per listed chart action index, and lets all its buttons serve
 * one chart at a time. Bind moves them to another chart by swapping their actions; it does not
 * touch whether the bar is shown or enabled.
 */
#include "kovra/addin/ZrKovraGraphBar.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

#include "kovra/ui/ZrKovraChartWidget.h"

namespace kovra {

TKovraGraphBar::TKovraGraphBar(QWidget* AParent) : FBar(new QToolBar(AParent)) {
    FBar->setObjectName(QStringLiteral("tbKovraGraph"));
    // -1 separates groups.
    for (int i : {26, 27, 29, 28, -1, 32, 35, -1, 41, 42, -1, 30, 31, 34, 33,
                  -1, 8,  9,  10, 11, 12, 13, 14, 15, 43, 44, 16, 17, 18, 19}) {
        if (i < 0) {
            FBar->addSeparator();
            continue;
        }
        // The bar owns the button; FButtons only refers to it.
        auto* button = new QToolButton(FBar);
        button->setObjectName(QStringLiteral("btnKovraGraph%1").arg(i));
        button->setAutoRaise(true);
        FBar->addWidget(button);
        FButtons.emplace_back(button, i);
    }
}

QToolButton* TKovraGraphBar::Button(int AIndex) const {
    for (const auto& [button, index] : FButtons)
        if (index == AIndex)
            return button;
    return nullptr;
}

void TKovraGraphBar::Bind(TZrKovraChartWorkSpace* ASpace) {
    FThread.check();
    for (const auto& [button, index] : FButtons) {
        // A null space, or an index without an action, leaves the button with no action at all.
        QAction* action = ASpace ? ASpace->ChartControl()->Action(index) : nullptr;
        // A button keeps one action: the one of the chart it now serves.
        for (QAction* old : button->actions())
            button->removeAction(old);
        if (action)
            button->setDefaultAction(action);
    }
}

}  // namespace kovra
