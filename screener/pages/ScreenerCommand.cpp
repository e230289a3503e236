#include "screener/pages/ScreenerCommand.h"

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ZrExceptions.h"
#include "screener/SecQuery/QEShared.h"
#include "screener/dialogs/InputBoox.h"
#include "screener/engine/ScreenerEngine.h"
#include "screener/pages/ScreenerPage.h"
#include "shell/uZrLoadStaticAddIns.h"
#include "widgets/pages/ufrmChildPageBase.h"

namespace screener::pages {

namespace {

ZrPtr<TScreenerAddIn>& StandInAddIn() {
    static ZrPtr<TScreenerAddIn> addIn;
    return addIn;
}

}  // namespace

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

TScreenerAddIn::TScreenerAddIn() : TZrUserAddInBase("Date Cube") {}

TScreenerAddIn::~TScreenerAddIn() {
    if (secquery::GetDataCubeAddIn().get() == this)
        secquery::SetDataCubeAddIn(nullptr);
}

void TScreenerAddIn::SetContext(IZrContext* Value) {
    TZrUserAddInBase::SetContext(Value);
    secquery::SetDataCubeAddIn(Value ? this : nullptr);
}

void TScreenerAddIn::RegisterCommands() {
    auto* equity = new TScreenerFormCommand(*this, kEquityScreenerCommand, "EquityScreener", "F_BASE");
    equity->SetCommandAliases({"条件选股"});
    AddCommand(equity);
    auto* fund = new TScreenerFormCommand(*this, kFundScreenerCommand, "FundScreener", "F_FUNDFILTER");
    fund->SetCommandAliases({"基金筛选"});
    AddCommand(fund);
}

}  // namespace screener::pages

void registerStartupScreener() {
    using screener::pages::StandInAddIn;
    using screener::pages::TScreenerAddIn;
    shell::TZrCompiledInProcs procs;
    procs.Create = [] {
        if (!StandInAddIn())
            StandInAddIn() = ZrPtr<TScreenerAddIn>(new TScreenerAddIn);
    };
    procs.GetAddIn = []() -> ZrPtr<IZrAddIn> { return ZrPtr<IZrAddIn>(StandInAddIn().get()); };
    procs.Finalize = [] {
        if (StandInAddIn())
            StandInAddIn()->SetContext(nullptr);
        StandInAddIn() = nullptr;
    };
    shell::CompiledInAddIns().Register("Q1105.DLL", std::move(procs));
    // The system library's message box, input box and sound, for the scripts
    // that run on the user-interface thread.
    if (!screener::engine::ScriptUI())
        screener::engine::SetScriptUI(screener::dialogs::CreateScriptDialogs());
}
