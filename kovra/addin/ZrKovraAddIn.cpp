#include "kovra/addin/ZrKovraAddIn.h"

#include <QWidget>

#include <memory>

#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ISession.h"
#include "core/format/UILanguage.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "kovra/addin/ZrKovraCommands.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/ufrmKovraCustomDataImportDlg.h"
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

bool isRole(IZrContext* AContext, const char* ARole) {
    const ZrPtr<IZrUser> user = AContext ? AContext->GetUser() : nullptr;
    return user && platform::text::asciiEqualNoCase(user->GetRole(), ARole);
}

bool holds(IZrContext* AContext, const char* ARight) {
    const ZrPtr<IZrPrincipal> principal = AContext ? AContext->GetPrincipal() : nullptr;
    return principal && principal->IsAuthorized(ARight);
}

// The command that opens the full-screen mode of the shell.
constexpr std::uint32_t kFullScreenCommand = 106;

}  // namespace

TZrKovraAddIn* GetKovraAddIn() { return TheAddIn().get(); }

TZrKovraAddInCommand::TZrKovraAddInCommand(TZrUserAddInBase& AAddIn, std::uint32_t ACommandID,
                                           const std::string& AFunctionID, const std::string& ACommandName, TView AView,
                                           const std::string& AFunctionID2)
    : TZrFormCommand(ACommandID, ACommandName, AFunctionID, AFunctionID2), FAddIn(AAddIn), FView(AView) {}

TfrmKovraPage* TZrKovraAddInCommand::OpenPage() {
    IZrContext* context = FAddIn.Context();
    if (!context)
        return nullptr;
    const ZrHandle host = context->GetMasterPageHandle();
    // The add-in's commands share one page per master page.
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
    return page;
}

void TZrKovraAddInCommand::Execute(TZrParamInfo*) {
    IZrContext* context = FAddIn.Context();
    if (!context)
        return;
    if (FView == TView::Chart) {
        // A graph template fills the screen; one already full stays so.
        const ZrPtr<IZrConfiguration> configuration = context->GetConfiguration();
        const ZrPtr<IZrMasterPage> master = context->GetActiveMasterPage();
        if (configuration && !configuration->GetIsFullScreen() && master)
            if (const ZrPtr<IZrCommand> commands = master->GetCommands())
                commands->DoCommand(kFullScreenCommand, nullptr);
    }
    TfrmKovraPage* page = OpenPage();
    if (!page)
        return;
    const int before = page->KovraDBId();
    switch (FView) {
        case TView::Catalogue:
            page->LoadCatalogue();
            return;
        case TView::Bond:
            // Holding the command's right opens its database.
            page->AddSupportDB(TfrmKovraPage::kBondDatabase);
            page->SetDBId(TfrmKovraPage::kBondDatabase);
            break;
        case TView::Misc:
        case TView::Chart:
            page->AddSupportDB(TfrmKovraPage::kMiscDatabase);
            page->SetDBId(TfrmKovraPage::kMiscDatabase);
            break;
    }
    // Another database brings other tool buttons to the master page.
    if (page->KovraDBId() != before)
        page->ReBuildToolBar();
    if (FView == TView::Chart)
        page->OpenGraphFile(FileName);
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

TfrmKovraPage* TZrKovraAddIn::ActivePage(bool AOpen) {
    IZrContext* context = Context();
    if (!context)
        return nullptr;
    const ZrHandle host = context->GetMasterPageHandle();
    TZrKovraAddInCommand* opener = nullptr;
    for (TZrCommand* c : Commands())
        if (auto* k = dynamic_cast<TZrKovraAddInCommand*>(c)) {
            if (auto* form = dynamic_cast<TKovraPageForm*>(k->FindForm(host)); form && form->Page())
                return form->Page();
            if (!opener && (k->CommandID() == kKovraCommand || k->CommandID() == kKovraMiscCommand))
                opener = k;
        }
    if (!AOpen || !opener)
        return nullptr;
    opener->Execute(nullptr);
    return ActivePage(false);
}

void TZrKovraAddIn::RegisterCommands() {
    IZrContext* context = Context();
    // Role S2 has no economic database.
    if (isRole(context, "S2"))
        return;
    const auto describe = [](TZrCommand* ACommand, const char* ACn, const char* AEn) {
        ACommand->SetCommandDesc(SelectTextByLanguage(ACn, AEn));
        ACommand->SetIsShowInSmartInput(true);
    };
    if (holds(context, "F_BOND")) {
        auto* bond =
            new TZrKovraAddInCommand(*this, kKovraBondCommand, "F_BOND", "YH", TZrKovraAddInCommand::TView::Bond);
        describe(bond, "债券利率走势分析", "Bond Interest Analysis");
        AddCommand(bond);
    }
    const bool misc = isRole(context, "S7") || isRole(context, "Plovan") || isRole(context, "TV");
    if (misc) {
        // Either right opens it.
        auto* command = new TZrKovraAddInCommand(*this, kKovraMiscCommand, "F_Kovra_MISC", "Kovra",
                                                 TZrKovraAddInCommand::TView::Misc, "10035");
        describe(command, "经济数据库(Kovra)", "Economic Database(Kovra)");
        AddCommand(command);
        // The time-series page serves the roles that read company figures.
        AddCommand(new timeseries::TZrTimeSeriesAddInCommand(*this));
    } else {
        auto* command = new TZrKovraAddInCommand(*this, kKovraCommand, "F_Kovra", "Kovra");
        describe(command, "经济数据库(Kovra)", "Economic Database(Kovra)");
        AddCommand(command);
    }
    // Role TV's graph templates become commands of their own.
    if (isRole(context, "TV"))
        for (const TKovraGraphTemplate& t :
             ScanKovraGraphTemplates(GetKovraUserFolder(context ? context->GetUserID() : std::string()))) {
            auto* chart =
                new TZrKovraAddInCommand(*this, kKovraFirstChartCommand + static_cast<std::uint32_t>(FChartIndex),
                                         "F_Base", t.Caption, TZrKovraAddInCommand::TView::Chart);
            chart->FileName = t.FileName;
            chart->SetCommandDesc(t.Caption);
            chart->SetIsShowInSmartInput(true);
            AddCommand(chart);
            ++FChartIndex;
        }
    // The mapped commands run the page's actions; the page of the active
    // master page is opened first when there is none.
    const auto findHost = [this]() -> IKovraActionHost* { return ActivePage(true); };
    const auto commands = [this] { return Commands(); };
    std::vector<std::uint32_t> mapped = KovraRegisteredMappedIds();
    // The bond database's two tool buttons run 20004: its right's holders get it.
    if (holds(context, "F_BOND"))
        mapped.push_back(20004);
    for (std::uint32_t id : mapped)
        if (const TZrKovraCommandMapping* m = FindKovraMapping(id))
            AddCommand(new TZrKovraCommandHandler(*m, findHost, commands));
    // The module-wide current add-in stays the quotes add-in's: all modules
    // are linked into one program here, and the quotes add-in is made only
    // while no other holds that place. The page takes its context from here.
}

void TZrKovraAddIn::RegisterAutoEvents() {
    IZrContext* context = Context();
    if (!isRole(context, "S3"))
        return;
    AddAutoEvent(zrMake<TZrKovraAutoLoadEvent>(context).get());
    // Role S3 works without the smart input. The outside library that role
    // used to register at start is not part of this program: nothing is run.
    if (context)
        context->SetIsDisableSmartInput(true);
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
        // An import whose dialog went may still be in a store call.
        kovra::TfrmKovraCustomDataImportDlg::JoinClosedImports();
        if (TheAddIn())
            TheAddIn()->SetContext(nullptr);
        TheAddIn() = nullptr;
    };
    shell::CompiledInAddIns().Register("Kovra.DLL", std::move(procs));
    kovra::InstallKovraMessageBoxes();
}
