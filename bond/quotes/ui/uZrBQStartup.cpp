#include "bond/quotes/ui/uZrBQStartup.h"

#include "bond/base/ui/uZrB1GlobalManager.h"
#include "bond/quotes/ui/ufrmMIBGlobalMainPage.h"

void registerStartupBondQuotes() {
    bond::base::ui::RegisterB1Page(3351, [](QWidget* AHost, IZrContext*, std::uint32_t) {
        return new bond::quotes::ui::TfrmMIBGlobalMainPage(AHost);
    });
}
