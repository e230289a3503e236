#include "bond/calc/ui/uZrBCStartup.h"

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1GlobalManager.h"
#include "bond/calc/uZrBCLog.h"
#include "bond/calc/ui/ufrmBCGlobalMainPage.h"
#include "bond/calc/ui/ufrmBCTaxRateEnactment.h"
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"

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
    for (std::uint32_t id = 3304; id <= 3316; ++id)
        bond::base::ui::RegisterB1Page(id, [](QWidget* AHost, IZrContext* AContext, std::uint32_t ACommandID) {
            return static_cast<bond::base::ui::TfrmB1GlobalBasePage*>(
                bond::calc::ui::TfrmBCGlobalMainPage::ShowBCGlobalMainPage(ACommandID, AHost, AContext,
                                                                           bond::quotes::ui::BQProgramEnv()));
        });
}
