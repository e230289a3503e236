/*
 * Registers the same page factory under thirteen consecutive command numbers. The factory captures
 * nothing: it gets the command it was opened with as an argument and passes it to the page.
 */
#include "bond/calc/ui/uZrBCStartup.h"

#include "bond/base/ui/uZrB1GlobalManager.h"
#include "bond/calc/ui/ufrmBCGlobalMainPage.h"
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"

void registerStartupBondCalculators() {
    for (std::uint32_t id = 3304; id <= 3316; ++id)
        bond::base::ui::RegisterB1Page(id, [](QWidget* AHost, IZrContext* AContext, std::uint32_t ACommandID) {
            return static_cast<bond::base::ui::TfrmB1GlobalBasePage*>(
                bond::calc::ui::TfrmBCGlobalMainPage::ShowBCGlobalMainPage(ACommandID, AHost, AContext,
                                                                           bond::quotes::ui::BQProgramEnv()));
        });
}
