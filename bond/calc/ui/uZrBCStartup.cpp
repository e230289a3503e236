#include "bond/calc/ui/uZrBCStartup.h"

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1GlobalManager.h"
#include "bond/calc/uZrBCLog.h"
#include "bond/calc/ui/ufrmBCTaxRateEnactment.h"

namespace bond::calc::ui {

bool ShowTaxRateSettings(QWidget* AParent, IZrContext* AContext) {
    try {
        TfrmBCTaxRateEnactment dialog(AParent, base::GetContextUserPath(AContext));
        return dialog.exec() == QDialog::Accepted;
    } catch (const std::exception& e) {
        TZrBCLog::Add(std::string("ShowTaxRateSettings Error : ") + e.what());
        return false;
    }
}

}  // namespace bond::calc::ui

void registerStartupBondCalculators() {
    bond::base::ui::RegisterB1Page(3310, [](QWidget* AHost, IZrContext* AContext, std::uint32_t) {
        bond::calc::ui::ShowTaxRateSettings(AHost, AContext);
        return static_cast<bond::base::ui::TfrmB1GlobalBasePage*>(nullptr);
    });
}
