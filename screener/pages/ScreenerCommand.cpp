#include "screener/pages/ScreenerCommand.h"

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ZrExceptions.h"
#include "screener/dialogs/InputBoox.h"
#include "screener/engine/ScreenerEngine.h"
#include "screener/pages/ScreenerPage.h"
#include "widgets/pages/ufrmChildPageBase.h"

namespace screener::pages {

TScreenerFormCommand::TScreenerFormCommand(TZrUserAddInBase& AAddIn, std::uint32_t ACommandID,
                                           const std::string& ACommandName, const std::string& AFunctionID)
    : TZrCommand(ACommandID, ACommandName, AFunctionID), FAddIn(AAddIn) {}

void TScreenerFormCommand::Execute(TZrParamInfo*) {
    IZrContext* context = FAddIn.Context();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    if (!cache)
        return;
    auto* page = dynamic_cast<TFrmPageEquityQuery2*>(zrQuery<IZrChildPage>(cache->GetObject(kScreenerPageKey)).get());
    if (!page) {
        // Hosted in the master page's window, filling it without a frame.
        auto* host = reinterpret_cast<QWidget*>(context->GetMasterPageHandle());
        try {
            page = new TFrmPageEquityQuery2(host);
        } catch (const std::exception& e) {
            // No page without its catalogue: one message names the file, and
            // the next try reads the files again.
            throw EConfigurationError(std::string("条件选股无法打开：指标目录或方案文件缺失或有误。\n") + e.what());
        }
        widgets::PlaceInMasterPage(page, host);
        page->KeepInCache(cache, kScreenerPageKey);
    }
    widgets::ActivateInMasterPage(context->GetPages().get(), page);
    page->SetFuncDisplay(CommandID() == kEquityScreenerCommand ? 0 : 1);
    page->actStopQueryExecute();
    page->actNewExecute();
}

}  // namespace screener::pages

void registerStartupScreener() {
    // The system library's message box, input box and sound, for the scripts
    // that run on the user-interface thread.
    if (!screener::engine::ScriptUI())
        screener::engine::SetScriptUI(screener::dialogs::CreateScriptDialogs());
}
