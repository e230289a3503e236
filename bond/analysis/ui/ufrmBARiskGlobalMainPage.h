#pragma once

// The risk-return scatter page (3807 "风险收益散点图"): the analysis pages'
// tool bar around the "BondRisk" frame. "提取数据" starts the sector's
// request or stops the running one; both exports wait for a load that ends
// with rows. The chart goes to a picture file or the clipboard (no document
// on this page). Main thread only (checked).

#include <string>

#include "bond/analysis/ui/ufrmBAMainFrame.h"

namespace bond::analysis::ui {

class TfrmBARiskGlobalMainPage : public TfrmBAGlobalMainPage {
public:
    TfrmBARiskGlobalMainPage(QWidget* AParent, TBAEnv AEnv);
    ~TfrmBARiskGlobalMainPage() override;

    TfrmBARisk& Risk() const;
    // The page's names for the shared tool bar.
    QToolButton* btnQuery() const { return btnCalc; }
    QToolButton* btnExportChart() const { return btnExportImg; }

private:
    platform::ThreadAffinity FThread;
};

}  // namespace bond::analysis::ui

// The risk-return page joins the bond page manager: 3807.
void registerStartupBondRiskReturn();
