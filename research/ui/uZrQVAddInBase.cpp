/*
 * Sets up the research add-in and connects it to the rest of the program. At startup only a set of
 * procedures is registered; Create later makes the single add-in, and RegisterCommands builds the
 * data centre, starts it, puts it in the shared cache and then adds the commands. Callbacks stored
 * elsewhere hold the data centre weakly and find the context through OrvaneContext, so they fall
 * silent once either is gone. Unregistering gives up the add-in's own reference only.
 */
#include "research/ui/uZrQVAddInBase.h"

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/http/UHttpCommIntf.h"
#include "core/infofiles/uZrPositionUtils.h"
#include "core/ui/QtLoop.h"
#include "quotedata/IOrvaneManager.h"
#include "quotes/reports/ReportServer.h"
#include "research/data/uZrIQVDataCenterImpl.h"
#include "research/ui/uZrQVModuleCommands.h"
#include "research/ui/ufrmOrvaneHome.h"
#include "research/ui/ufrmQVReportBrowser.h"
#include "research/ui/ufrmStockAssess.h"
#include "research/ui/ufrmStockSelect.h"
#include "widgets/pages/ufrmChildPageBase.h"

#include <QPointer>
#include "shell/uZrLoadStaticAddIns.h"

namespace research::ui {

namespace {

// A local static, so it exists from the first call on, whatever the order of static
// initialisation. Callers get a reference because creating and freeing assign to it.
ZrPtr<TZrSampleAddIn>& TheAddIn() {
    static ZrPtr<TZrSampleAddIn> addIn;
    return addIn;
}

// A research page on a master page, as its command keeps it; the page goes
// with the master page's window or with the command, whichever goes first.
class TOrvanePageHolder : public TOrvanePageForm {
public:
    TOrvanePageHolder(widgets::TfrmChildPageBase* APage, ZrHandle AParent) : FPage(APage), FParent(AParent) {}
    // The QPointer turns null when Qt destroys the page with its parent, and deleting null does
    // nothing. If the command goes first, the page is deleted here.
    ~TOrvanePageHolder() override { delete FPage.data(); }
    ZrHandle GetParentWindow() const override { return FParent; }
    // Null once the page is gone, even though the holder still exists; callers must test it.
    IZrChildPage* ChildPage() override { return FPage.data(); }

private:
    QPointer<widgets::TfrmChildPageBase> FPage;
    ZrHandle FParent;
};

// Gives null without a context, after the data centre has gone, or for an id other than 21764 and
// 21765. The command then keeps no form.
std::unique_ptr<TOrvanePageForm> MakeOrvanePage(const std::weak_ptr<TZrOrvaneManagerImpl>& AManager, std::uint32_t AID,
                                                ZrHandle AParent) {
    IZrContext* ctx = OrvaneContext();
    const auto manager = AManager.lock();
    if (!ctx || !manager)
        return nullptr;
    // The handle is used as a QWidget pointer, so AParent must be the master page's widget. It
    // becomes the parent of the new page.
    auto* host = reinterpret_cast<QWidget*>(AParent);
    TOrvaneUiDeps deps = OrvaneUiDepsOf(ctx, manager);
    widgets::TfrmChildPageBase* page = nullptr;
    if (AID == kQVSelectStock)
        page = new TfrmStockSelect(std::move(deps), host);
    else if (AID == kQVReportBrowser)
        page = new TfrmQVReportBrowser(std::move(deps), host);
    if (!page)
        return nullptr;
    widgets::PlaceInMasterPage(page, host);
    return std::make_unique<TOrvanePageHolder>(page, AParent);
}

}  // namespace

TZrSampleAddIn::TZrSampleAddIn() : TZrUserAddInBase("Orvane") {}

TZrSampleAddIn::~TZrSampleAddIn() = default;

void TZrSampleAddIn::RegisterCommands() {
    FThread.check();
    IZrContext* ctx = Context();
    const ZrPtr<IZrCache> cache = ctx ? ctx->GetCache() : nullptr;
    // Without a cache there is no data centre and none of the callbacks below is set, but the
    // commands are still added.
    if (cache) {
        const ZrPtr<core::IComm> comm = zrCacheGet<core::IComm>(cache.get(), "vasko");
        FOrvaneImpl = std::make_shared<TZrOrvaneManagerImpl>(OrvaneEnvironmentOf(ctx, comm));
        // Set before Start, so that nothing begun there lacks the Qt loop to report to.
        FOrvaneImpl->MainTarget().setHostExecutor(&core::QtLoopHostPost, nullptr);
        FOrvaneImpl->Start();
        // The data centre opens the research windows through this.
        FOrvaneImpl->SetWindows(MakeOrvaneWindows(ctx, FOrvaneImpl));
        // The service wraps the shared pointer, so the cache entry alone can keep the data centre
        // alive. Commands find it under this key.
        cache->SetObject(quotedata::kOrvaneCacheKey, ZrPtr<IZrUnknown>(static_cast<quotedata::IZrOrvaneService*>(
                                                         zrMake<quotedata::TZrOrvaneService>(FOrvaneImpl).get())));
        // The position file is the signed-in user's.
        core::TZrPositionConfig::SetUserIdSource([] {
            IZrContext* c = OrvaneContext();
            return c ? c->GetUserID() : std::string();
        });
        // The stock selection and the report browser, one per master page.
        SetOrvanePageMaker([weak = std::weak_ptr<TZrOrvaneManagerImpl>(FOrvaneImpl)](
                               std::uint32_t AID, ZrHandle AParent) { return MakeOrvanePage(weak, AID, AParent); });
        // The report tables' research cells open the assessment window.
        quotes::reports::ReportServices().StockAssess = [weak = std::weak_ptr<TZrOrvaneManagerImpl>(FOrvaneImpl)](
                                                            const std::string& ACode, std::int32_t ADate,
                                                            std::int32_t AType, const std::string& AOrg) {
            if (const auto m = weak.lock())
                m->GetStockAssess(ACode, ADate, AType, AOrg);
        };
    }
    AddCommand(new TZrOrvaneAssessCommand);
    AddCommand(new TZrOrvaneMainForceCommand);
    AddCommand(new TZrOrvaneSelectStockCommand);
    AddCommand(new TZrOrvaneReportBrowserCommand);
    AddCommand(new TZrOrvaneRadarSettingCommand);
    AddCommand(new TZrOrvaneMobileSettingCommand);
    AddCommand(new TZrOrvaneLightCommand);
    AddCommand(new TZrOrvaneTragetPriceCommand);
}

// The commands go first, then the add-in's reference. Weak holders can still lock the data centre
// for as long as someone else, such as the cache, holds it.
void TZrSampleAddIn::UnRegisterCommands() {
    FThread.check();
    TZrUserAddInBase::UnRegisterCommands();
    // The cache keeps its own reference.
    FOrvaneImpl.reset();
}

void CreateOrvaneAddIn() {
    if (!TheAddIn())
        TheAddIn() = ZrPtr<TZrSampleAddIn>(new TZrSampleAddIn);
}

ZrPtr<IZrAddIn> GetOrvaneAddInIntf() { return ZrPtr<IZrAddIn>(TheAddIn().get()); }

TZrSampleAddIn* OrvaneAddIn() { return TheAddIn().get(); }

IZrContext* OrvaneContext() { return TheAddIn() ? TheAddIn()->Context() : nullptr; }

// The context is cleared before the reference is dropped: whoever still holds the add-in from
// GetOrvaneAddInIntf then sees no context instead of an old one.
void FreeOrvaneAddIn() {
    if (TheAddIn())
        TheAddIn()->SetContext(nullptr);
    TheAddIn() = nullptr;
}

}  // namespace research::ui

// Makes nothing yet: the add-in comes into being when Create is run.
void registerStartupResearch() {
    shell::TZrCompiledInProcs procs;
    procs.Create = [] { research::ui::CreateOrvaneAddIn(); };
    procs.GetAddIn = [] { return research::ui::GetOrvaneAddInIntf(); };
    // The add-in's finalisation does nothing: the add-in lives to the end.
    procs.Finalize = [] {};
    shell::CompiledInAddIns().Register("Orvane.DLL", std::move(procs));
    // Set here and not in RegisterCommands, so the home command has its window even when there is
    // no cache.
    research::ui::SetOrvaneHomeShow(&research::ui::ShowOrvaneHome);
}
