/*
 * Registers a page factory for each command number of the quote module with the bond add-in's page
 * manager. No page is built here: a factory makes its page when it is run with a host widget. The
 * factories differ in the environment they pass on, which is none, the program's or that of one
 * module.
 */
#include "bond/quotes/ui/uZrBQStartup.h"

#include "bond/base/ui/uZrB1GlobalManager.h"
#include "bond/base/ui/uZrQ1108AddInBase.h"
#include "bond/quotes/uZrBQModules.h"
#include "bond/quotes/ui/ufrmB1SwapGlobalMainPage.h"
#include "bond/quotes/ui/ufrmBQForwardICAPFrames.h"
#include "bond/quotes/ui/ufrmBQMainFrame.h"
#include "bond/quotes/ui/ufrmBQMoneyMarketFrames.h"
#include "bond/quotes/ui/ufrmMIBGlobalMainPage.h"
#include "bond/quotes/ui/ufrmSHBQGlobalMainPage.h"
#include "bond/quotes/ui/ufrmSITICOGlobalMainPage.h"

void registerStartupBondQuotes() {
    bond::base::ui::RegisterB1Page(3351, [](QWidget* AHost, IZrContext*, std::uint32_t) {
        return new bond::quotes::ui::TfrmMIBGlobalMainPage(AHost);
    });
    bond::base::ui::RegisterB1Page(3001, [](QWidget* AHost, IZrContext*, std::uint32_t) {
        // BQProgramEnv is called inside the factory, so the environment is fetched when the page
        // is made and not at registration.
        return new bond::quotes::ui::TfrmBQGlobalMainPage(AHost, bond::quotes::ui::BQProgramEnv());
    });
    bond::base::ui::RegisterB1Page(3005, [](QWidget* AHost, IZrContext*, std::uint32_t) {
        return new bond::quotes::ui::TfrmICAPGlobalMainPage(AHost, bond::quotes::ui::BQProgramEnv());
    });
    bond::base::ui::RegisterB1Page(3007, [](QWidget* AHost, IZrContext*, std::uint32_t) {
        return new bond::quotes::ui::TfrmBQForwardGlobalMainPage(AHost, bond::quotes::ui::BQProgramEnv());
    });
    bond::base::ui::RegisterB1Page(3002, [](QWidget* AHost, IZrContext*, std::uint32_t) {
        // This page takes the environment of its own module instead of the program's; 3004 and
        // 3003 do the same with their module constants.
        return new bond::quotes::ui::TfrmSHBQGlobalMainPage(AHost,
                                                            bond::quotes::ui::BQModuleEnv(bond::quotes::kSHBQModule));
    });
    bond::base::ui::RegisterB1Page(3004, [](QWidget* AHost, IZrContext*, std::uint32_t) {
        return new bond::quotes::ui::TfrmB1SwapGlobalMainPage(AHost,
                                                              bond::quotes::ui::BQModuleEnv(bond::quotes::kSwapModule));
    });
    bond::base::ui::RegisterB1Page(3003, [](QWidget* AHost, IZrContext*, std::uint32_t) {
        return new bond::quotes::ui::TfrmSITICOGlobalMainPage(
            AHost, bond::quotes::ui::BQModuleEnv(bond::quotes::kSITICOModule));
    });
    // Three numbers share one page class. The page learns which one it serves from the ACommandID
    // of the call; the loop's id is not captured and serves the registration only.
    for (const std::uint32_t id : {3008u, 3009u, 3010u})
        bond::base::ui::RegisterB1Page(id, [](QWidget* AHost, IZrContext*, std::uint32_t ACommandID) {
            return new bond::quotes::ui::TfrmBQMMQGlobalMainPage(AHost, bond::quotes::ui::BQProgramEnv(), ACommandID);
        });
}
