#pragma once

// The WACC calculator: a company's weighted average cost of capital from
// its capital structure and cost inputs. The layout "uframeWaccCalculator"
// holds the inputs and the two data grids; this form wires the code edit,
// the number edits and the yield choosers, asks the data broker for the
// company's figures and the result, shows the capital shares and writes
// the workbook. GUI thread only.

#include <array>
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

    // The code check after a code is chosen.
    void ProcessInputSecurityID();
    // The layout's initial load (a click on lbCode) and recalculation.
    void lbCodeClick();
    void btnLoadDataClick();
    void btnExportExcelClick();
    void btnUserHelpClick();
    // How many initial loads ran (each chosen code runs one).
    int InitialLoads() const { return FInitialLoads; }

protected:
    void LayoutReady(reportcentre::ui::TfrmBinderFrame& AFrame) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void ResetInputs();
    void UpdateSwitches();
    void FillInputs();
    void FillResult();
    void ShowShares();
    std::array<std::string, 4> Capitals() const;

    std::unique_ptr<TWaccManager> FManager;
    QAction* btnExportExcel = nullptr;
    QAction* btnUserHelp = nullptr;
    int FInitialLoads = 0;
};

}  // namespace reportcentre::calc::ui
