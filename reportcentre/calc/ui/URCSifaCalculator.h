#pragma once

// The index-futures arbitrage spot model: the server's layout "ufrmSifaFrame"
// holds the model and its script; this form hosts it and exports its
// settings and results to a four-sheet workbook. The export copies what it
// needs on the main thread and writes the file on a worker; a form closed
// meanwhile waits for that short write, and the worker's notifications to
// a form that is gone are dropped. Main thread only.

#include <memory>
#include <thread>

#include "reportcentre/calc/ui/URCCalculatorForm.h"

class QAction;

namespace reportcentre::calc {
struct TSifaSnapshot;
}

namespace reportcentre::calc::ui {

class TfrmSIFAMain : public TfrmURCCalculatorBase {
public:
    TfrmSIFAMain(IZrContext* AContext, QWidget* AParent = nullptr);
    ~TfrmSIFAMain() override;

    QAction* ExcelAction() const { return btnExcel; }
    bool WaitExcel() const { return FWaitExcel; }
    bool Exportting() const { return FExportting; }
    void btnExcelClick();
    void UpdateUI(bool AFlag);
    // The layout's values as the export reads them (main thread).
    TSifaSnapshot Snapshot() const;
    // Where the worker writes (tests name a file; the export folder else).
    std::function<std::string()> WorkbookPath;

protected:
    void LayoutReady(reportcentre::ui::TfrmBinderFrame&) override {}

private:
    QAction* btnExcel = nullptr;
    QAction* btnHelp = nullptr;
    bool FWaitExcel = false;
    bool FExportting = false;
    std::thread FWorker;
    // The worker's way back: voided first when the form goes.
    std::shared_ptr<TfrmSIFAMain*> FSelf;
};

// The model's day log, in the log folder's "SIFA"; never raises.
void SIFALog(const std::string& ALine);

}  // namespace reportcentre::calc::ui
