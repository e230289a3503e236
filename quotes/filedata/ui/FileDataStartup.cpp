/*
 * Startup hook that registers the file-data widgets and services, then adds the stock-choosing
 * service, which runs a modal form on a list of codes.
 */
#include <QDialog>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/ui/HeapDialog.h"
#include "quotes/charts/ui/ChartForms.h"
#include "quotes/filedata/FileDataServices.h"
#include "quotes/filedata/ui/FileDataUi.h"

void registerStartupQuoteFileData() {
    using namespace quotes::filedata;
    RegisterFileDataUi();
    FileDataServices().ChooseStocks =
        [](const std::vector<std::string>& codes) -> std::optional<std::vector<std::string>> {
        core::ui::HeapDialog<quotes::charts::ui::TFormUserStock> form;
        form->ParentFrame = [](const std::string& code) -> std::optional<std::string> {
            ZrPtr<IZrContext> context = FileDataContext();
            ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
            ZrPtr<IZrSecurity> sec = cache ? cache->GetSecurity(code) : nullptr;
            // No context, no cache and an unknown code all end here as "no name".
            if (!sec)
                return std::nullopt;
            return sec->GetStockName();
        };
        // The form edits this copy, so the caller's codes stay unchanged. Cancelling gives
        // nullopt, which differs from an accepted empty list.
        std::vector<std::string> list = codes;
        form->SetStockList(&list);
        if (form.Run() != QDialog::Accepted)
            return std::nullopt;
        return *form->GetStockList();
    };
}
