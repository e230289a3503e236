#pragma once

// The beta calculator: the beta of one company's stock against an index,
// or the weighted beta of a sector, on the layout "uframeBetaCalculator"
// (company page first, industry page second). The layout's script checks
// the inputs, sends the data broker's commands and fills the result grids
// and the chart; this form checks the chosen code against the security
// cache, keeps the chosen index, switches the pages and writes the
// workbooks. Lives on the main thread only.

#include <memory>
#include <string>

#include "reportcentre/calc/ui/URCCalculatorForm.h"

class QAction;
class QComboBox;

namespace reportcentre::calc::ui {

class TBetaManager;

enum class TBetaType { tCompany, tIndustry };

class TfrmBetaCalculator : public TfrmURCCalculatorBase {
public:
    TfrmBetaCalculator(IZrContext* AContext, QWidget* AParent = nullptr);
    ~TfrmBetaCalculator() override;

    TBetaManager& Manager() { return *FManager; }
    QAction* CompanyAction() const { return btnCompany; }
    QAction* IndustryAction() const { return btnIndustry; }
    QAction* ExportAction() const { return btnExportExcel; }
    QAction* HelpAction() const { return btnUserHelp; }
    TBetaType CurrentBetaType() const { return FBetaType; }
    const std::string& CurrentIndexId() const { return FCurrentIndexId; }
    const std::string& CurrentStockZelmId() const { return FCurrentStockZelmId; }
    // Lets the user add and select an index for a chooser's last item (the
    // index picker by default); false when none was chosen.
    std::function<bool(QComboBox&)> PickIndex;

    void ProcessInputSecurityID();
    void FillMemberTotalToLable();
    void btnCompanyClick();
    void btnIndustryClick();
    void btnExportExcelClick();
    void cbbIndCBIndexChange(QComboBox& ACombo);

protected:
    void LayoutReady(reportcentre::ui::TfrmBinderFrame& AFrame) override;

private:
    void ExportCompany();
    void ExportIndustry();

    std::unique_ptr<TBetaManager> FManager;
    QAction* btnCompany = nullptr;
    QAction* btnIndustry = nullptr;
    QAction* btnExportExcel = nullptr;
    QAction* btnUserHelp = nullptr;
    std::string FCurrentStockId, FCurrentStockZelmId, FCurrentStockName;
    std::string FCurrentIndexId, FCurrentIndexName;
    TBetaType FBetaType = TBetaType::tCompany;
    int FLastIndex[2] = {0, 0};
};

}  // namespace reportcentre::calc::ui
