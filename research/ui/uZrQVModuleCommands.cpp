/*
 * Turns the eight research commands into action along a few shared paths. ShowKLine serves the
 * assessment, light and target price commands and tells them apart by id; ShowPage serves the two
 * page commands; the others call the data centre or the home page hook directly. The context is
 * looked up at each run, and a missing service ends the command quietly. The page maker and the
 * home hook are the only state held here, and both must be set before their commands can open
 * anything.
 */
#include "research/ui/uZrQVModuleCommands.h"

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "quotedata/IOrvaneManager.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "research/ui/uZrQVAddInBase.h"

namespace research::ui {

namespace {

// A local static, so a maker can be registered at any moment of startup. It is empty until then,
// and ShowPage tests for that.
TOrvanePageMaker& PageMaker() {
    static TOrvanePageMaker maker;
    return maker;
}

std::function<void(IZrContext*)>& HomeShow() {
    static std::function<void(IZrContext*)> show;
    return show;
}

// Null when the context, the cache or the service is missing, so each caller tests the result. The
// shared pointer keeps the data centre alive during the call made on it.
std::shared_ptr<quotedata::IOrvaneManager> Manager(IZrContext* AContext) {
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    const ZrPtr<quotedata::IZrOrvaneService> held =
        cache ? zrCacheGet<quotedata::IZrOrvaneService>(cache.get(), quotedata::kOrvaneCacheKey) : nullptr;
    return held ? held->Manager() : nullptr;
}

// The K-line view of the current security, with the command's research.
void ShowKLine(std::uint32_t AID) {
    IZrContext* ctx = OrvaneContext();
    const ZrPtr<IZrCache> cache = ctx ? ctx->GetCache() : nullptr;
    const ZrPtr<IHQGlobalCommand> hq =
        cache ? zrCacheGet<IHQGlobalCommand>(cache.get(), core::kHQGlobalCommandKey) : nullptr;
    // A non-null hq proves that ctx and cache are non-null too, which is why both are used below
    // without a test.
    if (!hq)
        return;
    std::string code = ctx->GetCurrentZelmCode();
    // The light command keeps the current security whatever its type. For the others the code is
    // replaced only when the type is known and is not "A"; if the security manager or the
    // security's info is missing, the code stays as it is.
    if (AID != kQVLight) {
        // The research covers A shares; anything else shows the sample share.
        if (const ZrPtr<quotedata::IZrHQSecurityManager> securities =
                zrCacheGet<quotedata::IZrHQSecurityManager>(cache.get(), "IZrHQSecurityManager"))
            if (const ZrPtr<quotedata::IZrHQSecurityInfo> info = securities->GetSecurityInfo(code))
                if (info->GetStockType() != "A")
                    code = "600000.SH";
        // Only the target price command changes the program's current security. The code is read
        // back so that the chart and the research request use what the context now holds.
        if (AID == kQVTragetPrice) {
            ctx->SetCurrentZelmCode(code);
            code = ctx->GetCurrentZelmCode();
        }
    }
    hq->CreateHQForm();
    // The chart is opened first, then the command's own addition is switched on. The assessment
    // command adds nothing to the chart.
    hq->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(code), ZrVariant(std::string("KLine"))});
    if (AID == kQVLight)
        hq->DoHQCommand("HQCMD_SHOWCURYBHLD", {ZrVariant(std::int64_t{1})});
    else if (AID == kQVTragetPrice)
        hq->DoHQCommand("HQCMD_SHOWCURTARGETPRICE", {ZrVariant(std::int64_t{1})});
    hq->DoHQCommand("HQCMD_CLEANUNDOHIS", {});
    // The light command ends here: it opens no research window.
    if (AID == kQVLight)
        return;
    // Asked with date 0 and an empty organisation. Id 21761 asks for dtAssess; 21763, the only
    // other id to get this far, asks for dtTargetPrice.
    if (const auto manager = Manager(ctx))
        manager->GetStockAssess(code, 0, AID == kQVAssess ? quotedata::dtAssess : quotedata::dtTargetPrice, "");
}

// One page per master page: made when the page has none, then activated.
void ShowPage(TZrFormCommand& ACommand) {
    IZrContext* ctx = OrvaneContext();
    if (!ctx)
        return;
    const ZrHandle parent = ctx->GetMasterPageHandle();
    // The cast holds because the forms added to these commands come from the page maker, which
    // returns TOrvanePageForm.
    auto* form = static_cast<TOrvanePageForm*>(ACommand.FindForm(parent));
    if (!form) {
        if (!PageMaker())
            return;
        std::unique_ptr<TOrvanePageForm> made = PageMaker()(ACommand.CommandID(), parent);
        // A maker that gives null leaves the command without a form, so the next run tries again.
        if (!made)
            return;
        // The raw pointer is taken before the move, which leaves made empty; from then on the
        // command owns the form.
        form = made.get();
        ACommand.AddForm(std::move(made));
    }
    IZrChildPage* page = form->ChildPage();
    if (!page)
        return;  // its master page's window took it
    if (const ZrPtr<IZrPage> pages = ctx->GetPages())
        pages->SetActivePage(page);
}

}  // namespace

// Replaces the maker set before; an empty one makes the page commands open nothing.
void SetOrvanePageMaker(TOrvanePageMaker AMaker) { PageMaker() = std::move(AMaker); }
void SetOrvaneHomeShow(std::function<void(IZrContext*)> AShow) { HomeShow() = std::move(AShow); }

TZrOrvaneModuleCommand::TZrOrvaneModuleCommand(std::uint32_t AID, const char* AName, const char* ADesc)
    : TZrFormCommand(AID, AName, "F_BASE") {
    SetCommandDesc(ADesc);
    // Reached from the research menu only.
    SetIsShowInSmartInput(false);
    // True for ids 21764 and 21765 only, the two commands that open a page.
    SetIsCanPlayback(AID == kQVSelectStock || AID == kQVReportBrowser);
}

TZrOrvaneAssessCommand::TZrOrvaneAssessCommand()
    : TZrOrvaneModuleCommand(kQVAssess, "QVAssess", "Orvane个股研报精粹") {}
void TZrOrvaneAssessCommand::Execute(TZrParamInfo*) { ShowKLine(CommandID()); }

TZrOrvaneMainForceCommand::TZrOrvaneMainForceCommand()
    : TZrOrvaneModuleCommand(kQVMainForce, "QVMainForce", "Orvane主力攻略") {}
void TZrOrvaneMainForceCommand::Execute(TZrParamInfo*) {
    // Both the context and the hook are needed, since calling an empty std::function would throw.
    if (IZrContext* ctx = OrvaneContext(); ctx && HomeShow())
        HomeShow()(ctx);
}

TZrOrvaneSelectStockCommand::TZrOrvaneSelectStockCommand()
    : TZrOrvaneModuleCommand(kQVSelectStock, "QVSelectStock", "Orvane主力跟踪选股") {}
// The command passes itself because it keeps its own forms, so one master page can have both a
// stock selection and a report browser.
void TZrOrvaneSelectStockCommand::Execute(TZrParamInfo*) { ShowPage(*this); }

TZrOrvaneReportBrowserCommand::TZrOrvaneReportBrowserCommand()
    : TZrOrvaneModuleCommand(kQVReportBrowser, "QVReportBrowser", "Orvane研报浏览器") {}
void TZrOrvaneReportBrowserCommand::Execute(TZrParamInfo*) { ShowPage(*this); }

TZrOrvaneRadarSettingCommand::TZrOrvaneRadarSettingCommand()
    : TZrOrvaneModuleCommand(kQVRadar, "QVRadar", "Orvane研报雷达") {}
void TZrOrvaneRadarSettingCommand::Execute(TZrParamInfo*) {
    // A null context is allowed here, as Manager then returns null.
    if (const auto manager = Manager(OrvaneContext()))
        manager->ShowQVRaderSetting();
}

TZrOrvaneMobileSettingCommand::TZrOrvaneMobileSettingCommand()
    : TZrOrvaneModuleCommand(kQVMobile, "QVMobile", "Orvane短信监测") {}
void TZrOrvaneMobileSettingCommand::Execute(TZrParamInfo*) {
    if (const auto manager = Manager(OrvaneContext()))
        manager->ShowQVMobileSetting();
}

TZrOrvaneLightCommand::TZrOrvaneLightCommand() : TZrOrvaneModuleCommand(kQVLight, "QVLight", "Orvane研报红绿灯") {}
// Shares ShowKLine with the assessment and target price commands; the id passed on decides what is
// shown.
void TZrOrvaneLightCommand::Execute(TZrParamInfo*) { ShowKLine(CommandID()); }

TZrOrvaneTragetPriceCommand::TZrOrvaneTragetPriceCommand()
    : TZrOrvaneModuleCommand(kQVTragetPrice, "QVTragetPrice", "Orvane目标价分布") {}
void TZrOrvaneTragetPriceCommand::Execute(TZrParamInfo*) { ShowKLine(CommandID()); }

}  // namespace research::ui
