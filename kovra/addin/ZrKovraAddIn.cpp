#include "kovra/addin/ZrKovraAddIn.h"

#include <QWidget>

#include <memory>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ISession.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/ui/ZrKovraUi.h"
#include "platform/text/Text.h"
#include "shell/uZrLoadStaticAddIns.h"
#include "timeseries/ui/ZrTimeSeriesMainForm.h"
#include "widgets/pages/ufrmChildPageBase.h"

namespace kovra {

namespace {

// The loader's add-in object: made by its Create, released by its Finalize.
ZrPtr<TZrKovraAddIn>& TheAddIn() {
    static ZrPtr<TZrKovraAddIn> addIn;
    return addIn;
}

}  // namespace

TZrKovraAddIn* GetKovraAddIn() { return TheAddIn().get(); }

TZrKovraAddInCommand::TZrKovraAddInCommand(TZrUserAddInBase& AAddIn, std::uint32_t ACommandID,
                                           const std::string& AFunctionID, const std::string& ACommandName, TView AView)
    : TZrFormCommand(ACommandID, ACommandName, AFunctionID), FAddIn(AAddIn), FView(AView) {}

void TZrKovraAddInCommand::Execute(TZrParamInfo*) {
    IZrContext* context = FAddIn.Context();
    if (!context)
        return;
    const ZrHandle host = context->GetMasterPageHandle();
    // The add-in's commands share one page per master page: the catalogue
    // and the user's own indicators are two views of it.
    TfrmKovraPage* page = nullptr;
    for (TZrCommand* c : FAddIn.Commands())
        if (auto* k = dynamic_cast<TZrKovraAddInCommand*>(c); k && !page)
            if (auto* form = dynamic_cast<TKovraPageForm*>(k->FindForm(host)))
                page = form->Page();
    if (!page) {
        // A page Qt freed with its master page leaves its form behind: drop it.
        std::erase_if(FList, [host](const std::unique_ptr<TZrCommandForm>& f) {
            auto* k = dynamic_cast<TKovraPageForm*>(f.get());
            return k && k->GetParentWindow() == host && !k->Page();
        });
        auto* parent = reinterpret_cast<QWidget*>(host);
        page = new TfrmKovraPage(context, parent);
        widgets::PlaceInMasterPage(page, parent);
        AddForm(std::make_unique<TKovraPageForm>(page, host));
    }
    widgets::ActivateInMasterPage(context->GetPages().get(), page);
    switch (FView) {
        case TView::CustomData:
            page->ShowCustomData();
            break;
        case TView::OpenGraph:
            page->LoadCatalogue();
            page->OpenGraph();
            break;
        case TView::Catalogue:
            page->LoadCatalogue();
            break;
    }
}

TZrKovraAddIn::TZrKovraAddIn() : TZrUserAddInBase("Kovra") {}

TZrKovraAddIn::~TZrKovraAddIn() = default;

void TZrKovraAddIn::SetContext(IZrContext* Value) {
    const ZrPtr<IZrCache> before = FContext ? FContext->GetCache() : nullptr;
    TZrUserAddInBase::SetContext(Value);
    if (!Value) {
        if (before)
            TZrKovraContext::DisposeInstance(*before);
        return;
    }
    if (const ZrPtr<IZrCache> cache = Value->GetCache()) {
        ZrPtr<TZrKovraContext> kovra = TZrKovraContext::Instance(*cache);
        kovra->SetNimraClient(zrCacheGet<IBaseNimraClient>(cache.get(), "INimraClient"));
        kovra->SetKovraTerminalType(TZrKovraTerminalType::ettGlobal);
    }
}

void TZrKovraAddIn::RegisterCommands() {
    IZrContext* context = Context();
    const ZrPtr<IZrUser> user = context ? context->GetUser() : nullptr;
    // Role S2 has no economic database.
    if (user && platform::text::asciiEqualNoCase(user->GetRole(), "S2"))
        return;
    auto* command = new TZrKovraAddInCommand(*this, kKovraCommand, "F_Kovra", "Kovra");
    command->SetCommandDesc(SelectTextByLanguage("经济数据库(Kovra)", "Economic Database(Kovra)"));
    command->SetIsShowInSmartInput(true);
    AddCommand(command);
    auto* custom = new TZrKovraAddInCommand(*this, kKovraCustomDataCommand, "F_Kovra", "CustomData",
                                            TZrKovraAddInCommand::TView::CustomData);
    custom->SetIsShowInSmartInput(false);
    AddCommand(custom);
    auto* graph = new TZrKovraAddInCommand(*this, kKovraOpenGraphCommand, "F_Kovra", "OpenGraph",
                                           TZrKovraAddInCommand::TView::OpenGraph);
    graph->SetIsShowInSmartInput(false);
    AddCommand(graph);
    // The time-series page serves the roles that read company figures.
    if (user)
        for (const char* role : {"S7", "Plovan", "TV"})
            if (platform::text::asciiEqualNoCase(user->GetRole(), role))
                AddCommand(new timeseries::TZrTimeSeriesAddInCommand(*this));
    // The module-wide current add-in stays the quotes add-in's: all modules
    // are linked into one program here, and the quotes add-in is made only
    // while no other holds that place. The page takes its context from here.
}

}  // namespace kovra

void registerStartupKovra() {
    using kovra::TheAddIn;
    using kovra::TZrKovraAddIn;
    shell::TZrCompiledInProcs procs;
    procs.Create = [] {
        if (!TheAddIn())
            TheAddIn() = ZrPtr<TZrKovraAddIn>(new TZrKovraAddIn);
    };
    procs.GetAddIn = []() -> ZrPtr<IZrAddIn> { return ZrPtr<IZrAddIn>(TheAddIn().get()); };
    procs.Finalize = [] {
        if (TheAddIn())
            TheAddIn()->SetContext(nullptr);
        TheAddIn() = nullptr;
    };
    shell::CompiledInAddIns().Register("Kovra.DLL", std::move(procs));
    kovra::InstallKovraMessageBoxes();
}
