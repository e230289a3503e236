#pragma once

// The WACC calculator: a company's weighted average cost of capital from
// its capital structure and cost inputs. The layout "uframeWaccCalculator"
// holds the inputs and the two data grids, and its script resets the
// inputs, switches to the user's own yields, sends the company and
// calculation commands and shows the answers with the capital shares. This
// form checks the code against the security cache and hands it to the
// layout, wires the code edit, the number edits and the yield choosers'
// Enter, and writes the workbook. Main thread only.

#include <memory>

#include "reportcentre/calc/ui/URCCalculatorForm.h"

class QAction;

namespace reportcentre::calc::ui {

class TWaccManager;

class TfrmWaccCalculator : public TfrmURCCalculatorBase {
public:
    TfrmWaccCalculator(IZrContext* AContext, QWidget* AParent = nullptr);
    ~TfrmWaccCalculator() override;

    TWaccManager& Manager() { return *FManager; }
    QAction* ExportAction() const { return btnExportExcel; }
    QAction* HelpAction() const { return btnUserHelp; }

    // The code check after a code is chosen: a share goes to lbCode, whose
    // click (the layout's) loads the company's figures.
    void ProcessInputSecurityID();
    void btnExportExcelClick();
    void btnUserHelpClick();
    // How many times the layout was handed a code (each chosen code once).
    int InitialLoads() const { return FInitialLoads; }

protected:
    void LayoutReady(reportcentre::ui::TfrmBinderFrame& AFrame) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    std::unique_ptr<TWaccManager> FManager;
    QAction* btnExportExcel = nullptr;
    QAction* btnUserHelp = nullptr;
    int FInitialLoads = 0;
};

}  // namespace reportcentre::calc::ui
