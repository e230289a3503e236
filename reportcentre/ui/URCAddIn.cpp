/*
 * Registers the report centre with the shell as a compiled-in add-in and turns its commands into
 * pages and dialogs. The shell's callbacks create and free the one add-in object, and
 * RegisterCommands gives it its commands. A command that runs fetches the context from the add-in
 * and returns quietly if there is none. Topic commands share one main form, remembered in
 * TZrURCInstance; calculators open a new dialog each time; the screener and the test page keep one
 * page per master window. The windows own the pages placed in them, so pages are held by QPointer
 * and looked up again at each run.
 */
#include "reportcentre/ui/URCAddIn.h"

#include <atomic>

#include <QDialog>
#include <QPointer>
#include <QTreeWidget>
#include <QWidget>

#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPage.h"
#include "core/ui/ModalSteps.h"
#include "reportcentre/calc/URCCalcServices.h"
#include "reportcentre/calc/URCWarrantList.h"
#include "reportcentre/calc/ui/URCBetaCalculator.h"
#include "reportcentre/calc/ui/URCCalcPickers.h"
#include "reportcentre/calc/ui/URCSifaCalculator.h"
#include "reportcentre/calc/ui/URCWaccCalculator.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/common/URCTopics.h"
#include "reportcentre/ui/BankFinancingPage.h"
#include "reportcentre/ui/DDMCalculator.h"
#include "reportcentre/ui/URCAddInMainForm.h"
#include "reportcentre/ui/URCMainFrame.h"
#include "reportcentre/ui/URCReportTest.h"
#include "reportcentre/ui/WarrantsCalcu.h"
#include "shell/uZrLoadStaticAddIns.h"
#include "widgets/pages/ufrmChildPageBase.h"

namespace reportcentre::ui {

namespace {

// The user's own sectors, as the calculators' sector tree lists them: the
// warrant calculator's followed sectors.
std::vector<std::string> AddInUserSectors(IZrContext* AContext) {
    // A scratch tree that is never shown and goes at the end of the function, which is why the
    // names are copied out as strings.
    QTreeWidget tree;
    calc::ui::FillCalculatorSectorTree(AContext, tree, 5);
    std::vector<std::string> names;
    std::vector<QTreeWidgetItem*> open;
    // Below the user sectors' own node.
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        open.push_back(tree.topLevelItem(i));
    // Walks the tree with a stack of its own instead of recursion. Only children are named, so the
    // top-level nodes are starting points and stay out of the result, while a sector nested deeper
    // is listed just like its parent.
    while (!open.empty()) {
        QTreeWidgetItem* item = open.back();
        open.pop_back();
        for (int i = item->childCount() - 1; i >= 0; --i) {
            names.push_back(item->child(i)->text(0).toStdString());
            open.push_back(item->child(i));
        }
    }
    return names;
}

// The warrant calculator with the user's warrant file and followed sectors.
QDialog* NewWarrantsCalcu(QWidget* AParent, IZrContext* AContext) {
    auto* form = new TfrmWarrantsCalcu(AParent, AContext);
    // The listed warrants' file comes fresh from the help server; without an
    // answer the copy of an earlier download is read, or none.
    const std::filesystem::path data = calc::GetDataFolder();
    try {
        calc::DownloadWarrantFile(AContext, calc::kSystemWarrantFile, data);
    } catch (const std::exception& e) {
        // A failed download is logged and does not stop the form from opening.
        URCWriteLog(std::string("SystemWarrantInfo.xml: ") + e.what());
    }
    // Runs after the download so that it can read the fresh file. Both paths go in with one call,
    // which an empty user id skips.
    if (const std::string user = calc::GetContextUserID(AContext); !user.empty())
        form->LoadUserWarrants(calc::UserWarrantPath(calc::GetUserFolder(user)), calc::SystemWarrantPath(data));
    // Set before BuildTree, so the hook is there when the tree is filled. It asks for the sectors
    // anew at each call and keeps the bare context pointer, so the context has to outlive the
    // form.
    form->FollowedSectors = [AContext] { return AddInUserSectors(AContext); };
    // Fills the tree when the layout is there already; else its arrival does.
    form->BuildTree();
    return form;
}

// Handed out by reference so that creating and freeing can set it. The pointer is null until
// CreateURCAddIn and again after FreeURCInstance.
ZrPtr<TZrURCAddIn>& AddInObject() {
    static ZrPtr<TZrURCAddIn> addIn;
    return addIn;
}

std::unique_ptr<TZrURCInstance>& InstanceObject() {
    static std::unique_ptr<TZrURCInstance> instance;
    return instance;
}

}  // namespace

// --- TZrURCInstance -----------------------------------------------------------------

struct TZrURCInstance::TPage {
    // Turns null by itself when the master page's window deletes the form; the next topic command
    // then finds no form and makes a new one.
    QPointer<TfrmURCAddInMainForm> Form;
};

TZrURCInstance& TZrURCInstance::CreateInstance() {
    // After FreeInstance the next call starts over, with no mappings and no form.
    if (!InstanceObject()) {
        InstanceObject() = std::make_unique<TZrURCInstance>();
        InstanceObject()->FPage = std::make_shared<TPage>();
    }
    return *InstanceObject();
}

void TZrURCInstance::FreeInstance() { InstanceObject().reset(); }

void TZrURCInstance::RegAllMappings() {
    // Registration and every run of a topic command come through here; the check keeps one
    // instance from making its commands twice.
    if (!FMappings.empty())
        return;
    for (const TURCTopicCommand& c : URCTopicCommands()) {
        auto* command = new TZrURCAddInCommand(static_cast<std::uint32_t>(c.ID), c.Name);
        command->SetCommandDesc(c.Description);
        command->SetCaption(c.Description);
        command->SetIsShowInSmartInput(c.ShowInSmartInput);
        FMappings.push_back({c.ID, command});
    }
}

// The first mapping with the id wins. Null for an unknown id is an ordinary answer:
// RegisterCommands relies on it to pass over the gaps in its range.
TZrURCAddInCommand* TZrURCInstance::GetCommandById(std::int32_t AID) const {
    for (const TZrURCCommandMapping& m : FMappings)
        if (m.ID == AID)
            return m.Command;
    return nullptr;
}

TfrmURCAddInMainForm* TZrURCInstance::MainForm() const { return FPage ? FPage->Form.data() : nullptr; }

void TZrURCInstance::SetMainForm(TfrmURCAddInMainForm* APage) {
    if (FPage)
        FPage->Form = APage;
}

// --- the topic commands -------------------------------------------------------------

TZrURCAddInCommand::TZrURCAddInCommand(std::uint32_t ACommandID, const std::string& ACommandName)
    : TZrCommand(ACommandID, ACommandName, "F_Base") {}

void TZrURCAddInCommand::Execute(TZrParamInfo*) {
    TZrURCAddIn* addIn = GetURCAddIn();
    IZrContext* context = addIn ? addIn->Context() : nullptr;
    if (!context)
        return;
    TZrURCInstance& instance = TZrURCInstance::CreateInstance();
    instance.RegAllMappings();
    TfrmURCAddInMainForm* page = instance.MainForm();
    if (!page) {
        auto* host = reinterpret_cast<QWidget*>(context->GetMasterPageHandle());
        // The master page's window owns the page: it goes with the window,
        // whichever of the window and the commands goes first.
        page = new TfrmURCAddInMainForm(host, context);
        widgets::PlaceInMasterPage(page, host);
        instance.SetMainForm(page);
    }
    // The page comes to the front before the topic is looked up, so a command without a topic
    // action still shows the form.
    widgets::ActivateInMasterPage(context->GetPages().get(), page);
    const TURCTopicAction* action = GetTopicAction(static_cast<std::int32_t>(CommandID()));
    if (!action)
        return;
    // Has to be read before ExecuteTopicAction, which can change it; the comparison below decides
    // whether the page is attached again.
    const TURCFrameType before = page->URCFrame()->FrameType();
    page->URCFrame()->ExecuteTopicAction(*action);
    // The bar is rebuilt first, so that the action's Tag picks among the buttons of the topic now
    // shown.
    page->ReBuildToolBar();
    page->SetToolButtonDownIndex(action->Tag);
    // Another topic type brings other tool buttons: the master page takes them.
    if (page->URCFrame()->FrameType() != before)
        if (const ZrPtr<IZrMasterPage> master = context->GetActiveMasterPage())
            master->AttachChildPage(page);
}

// --- the calculators ----------------------------------------------------------------

TZrURCCalculatorCommand::TZrURCCalculatorCommand(std::uint32_t ACommandID, const std::string& ACommandName,
                                                 const std::vector<std::string>& AAliases,
                                                 const std::string& ADescription, TMake AMake)
    : TZrCommand(ACommandID, ACommandName, "F_BASE"), FMake(std::move(AMake)) {
    SetCommandAliases(AAliases);
    SetCommandDesc(ADescription);
    SetCaption(ADescription);
    SetIsShowInSmartInput(true);
}

void TZrURCCalculatorCommand::Execute(TZrParamInfo*) {
    TZrURCAddIn* addIn = GetURCAddIn();
    IZrContext* context = addIn ? addIn->Context() : nullptr;
    if (!context || !FMake)
        return;
    auto* host = reinterpret_cast<QWidget*>(context->GetMasterPageHandle());
    // The parent is the host's top-level window, or none without a host. The dialog deletes itself
    // on closing, so it is held by a guarded pointer, and code added after ExecWatched must check
    // that pointer first.
    QPointer<QDialog> dialog = FMake(host ? host->window() : nullptr, context);
    if (!dialog)
        return;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    core::ui::ExecWatched(dialog);
}

// --- pages of their own, one in each master page -----------------------------------

// The pages a command made, one per master page's window.
template <class TPage>
struct TPagePerMasterPage {
    // Both sides are guarded: when a window goes and takes its page along, the entry is left as a
    // pair of nulls until the next Open removes it.
    std::vector<std::pair<QPointer<QWidget>, QPointer<TPage>>> List;

    // The pages the command made go with it; those a window took already
    // went with the window.
    ~TPagePerMasterPage() {
        // Deleting a null pointer does nothing, so entries whose page is gone need no check.
        for (auto& [host, page] : List)
            delete page.data();
    }
    // The page of the context's master page, made and placed there when it
    // has none (AMade then true).
    TPage* Open(IZrContext* AContext, bool& AMade) {
        auto* host = reinterpret_cast<QWidget*>(AContext->GetMasterPageHandle());
        // Dead entries go first, so that a window whose page was deleted gets a new one and not a
        // null. With windows A and B there are two entries; if A's page is deleted, the next call
        // from A drops that entry, makes a page and sets AMade, while B keeps its own.
        std::erase_if(List, [](const auto& AEntry) { return !AEntry.second; });
        AMade = false;
        for (auto& [h, p] : List)
            if (h == host)
                return p;
        auto* page = new TPage(host, AContext);
        widgets::PlaceInMasterPage(page, host);
        List.emplace_back(host, page);
        AMade = true;
        return page;
    }
};

// --- the bank wealth-product screener ------------------------------------------------

struct TZrProductFilterCommand::TPages : TPagePerMasterPage<TfrmGlobalBankFinancingPage> {};

// Kept out of smart input, unlike the calculators. FPages belongs to the command, so destroying
// the command also deletes the pages that are still open.
TZrProductFilterCommand::TZrProductFilterCommand()
    : TZrCommand(2954, "LCProcductSel", "F_BASE"), FPages(std::make_unique<TPages>()) {
    SetCommandAliases({"银行理财产品筛选"});
    SetCommandDesc("银行理财产品筛选");
    SetCaption("银行理财产品筛选");
    SetIsShowInSmartInput(false);
}

// Defined here, where TPages is complete, because the unique_ptr needs the full type to delete it.
TZrProductFilterCommand::~TZrProductFilterCommand() = default;

void TZrProductFilterCommand::Execute(TZrParamInfo*) {
    TZrURCAddIn* addIn = GetURCAddIn();
    IZrContext* context = addIn ? addIn->Context() : nullptr;
    if (!context)
        return;
    bool made = false;
    TfrmGlobalBankFinancingPage* page = FPages->Open(context, made);
    widgets::ActivateInMasterPage(context->GetPages().get(), page);
    // Start sets up the grids, so it runs once per page, after the page is placed and activated.
    // Later runs only bring the page forward and leave its contents alone.
    if (made)
        page->Start();
}

// --- the report request test page ------------------------------------------------------

struct TZrReportTestCommand::TPages : TPagePerMasterPage<TfrmURCReportTest> {};

TZrReportTestCommand::TZrReportTestCommand()
    : TZrCommand(29996, "REPORTTEST", "F_BASE"), FPages(std::make_unique<TPages>()) {
    SetCommandAliases({"REPORTTEST"});
    SetCommandDesc("REPORTTEST");
    SetCaption("REPORTTEST");
    SetIsShowInSmartInput(false);
}

TZrReportTestCommand::~TZrReportTestCommand() = default;

void TZrReportTestCommand::Execute(TZrParamInfo*) {
    TZrURCAddIn* addIn = GetURCAddIn();
    IZrContext* context = addIn ? addIn->Context() : nullptr;
    if (!context)
        return;
    // Open needs the flag, but it has no use here: this page has no separate start step.
    bool made = false;
    widgets::ActivateInMasterPage(context->GetPages().get(), FPages->Open(context, made));
}

// --- the add-in ---------------------------------------------------------------------

TZrURCAddIn::TZrURCAddIn() : TZrUserAddInBase("Report") {}

void TZrURCAddIn::RegisterCommands() {
    TZrURCInstance& instance = TZrURCInstance::CreateInstance();
    instance.RegAllMappings();
    // Adds the topic commands in ascending order of id, whatever the order of the topic table. Ids
    // without a mapping are passed over, and a topic outside 1800 to 21800 would keep its mapping
    // but not be added as a command.
    for (std::int32_t id = 1800; id <= 21800; ++id)
        if (TZrURCAddInCommand* command = instance.GetCommandById(id))
            AddCommand(command);
    // The calculators share one command class and differ in names and factory; each run calls the
    // factory for a new dialog. Mind the argument order when adding one: the calc::ui forms here
    // take the context first, TfrmDDMCalculator and TfrmWarrantsCalcu the parent.
    AddCommand(new TZrURCCalculatorCommand(6302, "SIFA", {"SIFA", "股指期货套利现货模型", "FuturesArbitrage"},
                                           "股指期货套利现货模型",
                                           [](QWidget* AParent, IZrContext* AContext) -> QDialog* {
                                               return new calc::ui::TfrmSIFAMain(AContext, AParent);
                                           }));
    AddCommand(new TZrURCCalculatorCommand(1951, "BETA", {"BETA", "Beta计算", "BETA"}, "Beta计算",
                                           [](QWidget* AParent, IZrContext* AContext) -> QDialog* {
                                               return new calc::ui::TfrmBetaCalculator(AContext, AParent);
                                           }));
    AddCommand(new TZrURCCalculatorCommand(1952, "WACC", {"WACC", "WACC计算器", "WACC"}, "WACC计算器",
                                           [](QWidget* AParent, IZrContext* AContext) -> QDialog* {
                                               return new calc::ui::TfrmWaccCalculator(AContext, AParent);
                                           }));
    AddCommand(new TZrProductFilterCommand);
    AddCommand(new TZrURCCalculatorCommand(
        1953, "DDM", {"DDM", "DDM计算器"}, "DDM计算器",
        [](QWidget* AParent, IZrContext* AContext) -> QDialog* { return new TfrmDDMCalculator(AParent, AContext); }));
    AddCommand(
        new TZrURCCalculatorCommand(1954, "WC", {"WC", "权证计算器", "权证计算器"}, "权证计算器", NewWarrantsCalcu));
    // The switch is read during registration, so SetURCDeveloperPages has to be called earlier;
    // turning it on afterwards adds no command.
    if (URCDeveloperPages())
        AddCommand(new TZrReportTestCommand);
}

namespace {
// Off until someone turns it on. Being atomic, it can be set and read from different threads.
std::atomic<bool>& DeveloperPages() {
    static std::atomic<bool> on{false};
    return on;
}
}  // namespace

void SetURCDeveloperPages(bool AOn) { DeveloperPages() = AOn; }
bool URCDeveloperPages() { return DeveloperPages(); }

TZrURCAddIn* GetURCAddIn() { return AddInObject().get(); }

void CreateURCAddIn() {
    // A repeated call keeps the existing add-in, and with it the context it already has.
    if (!AddInObject())
        AddInObject() = ZrPtr<TZrURCAddIn>(new TZrURCAddIn);
}

// Before creation and after freeing this wraps a null pointer, so callers have to expect an empty
// result.
ZrPtr<IZrAddIn> GetURCAddInIntf() { return ZrPtr<IZrAddIn>(AddInObject().get()); }

void FreeURCInstance() {
    TZrURCInstance::FreeInstance();
    // The context is taken away before the reference is dropped, so an add-in that is still held
    // elsewhere is left without one. Commands run after this find no add-in and return at once.
    if (AddInObject())
        AddInObject()->SetContext(nullptr);
    AddInObject() = nullptr;
}

}  // namespace reportcentre::ui

// Creates nothing yet: the shell receives three callbacks under the module name and decides when
// to run them. GetAddIn has something to give only after Create, and once Finalize has run, Create
// can start afresh.
void registerStartupReportCentre() {
    shell::TZrCompiledInProcs procs;
    procs.Create = [] { reportcentre::ui::CreateURCAddIn(); };
    procs.GetAddIn = [] { return reportcentre::ui::GetURCAddInIntf(); };
    procs.Finalize = [] { reportcentre::ui::FreeURCInstance(); };
    shell::CompiledInAddIns().Register("report.DLL", std::move(procs));
}
