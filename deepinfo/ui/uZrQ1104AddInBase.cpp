/*
 * Registers the deep-information commands and turns each of them into a page shown by the manager.
 * registerStartupDeepInfo hands the loader the functions that make, return and release the one
 * add-in object. RegisterCommands builds the commands from a table, and their shared Execute
 * reaches the context through F9Context, so it does nothing once the add-in is gone. Destroying
 * the add-in also frees the manager and its pages.
 */
#include "deepinfo/ui/uZrQ1104AddInBase.h"

#include <memory>

#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "deepinfo/data/uZrF9SecRules.h"
#include "deepinfo/ui/uZrF9Manager.h"
#include "shell/uZrLoadStaticAddIns.h"

namespace deepinfo::ui {

namespace {

ZrPtr<TZrF9AddIn>& TheAddIn() {
    static ZrPtr<TZrF9AddIn> addIn;
    return addIn;
}

struct TCommandRow {
    std::uint32_t id;
    const char* name;
    const char* right;
    const char* alias;
};

// In registration order; each command's aliases are "F9" and its own.
constexpr TCommandRow kCommands[] = {
    {1400, "F9", "F_BASE", "深度资料"},
    {1401, "F9STOCK", "F_F9STOCK", "股票深度资料"},
    {3401, "F9BOND", "F_F9BOND", "债券深度资料"},
    {2401, "F9FUND", "F_F9FUND", "基金深度资料"},
    // Its name is a right's text; smart input finds it by its alias.
    {2402, "F_BASE", "F_F9FUND", "FACTSHEET"},
    {6201, "F9INDEXFUTURE", "F_F9STOCK", "期指深度资料"},
    {6202, "F9COMMODITY", "F_F9STOCK", "商品深度资料"},
    {4201, "F9INDEX", "F_F9STOCK", "指数深度资料"},
    {5201, "F9HKSTOCK", "F_F9HKSTOCK", "港股深度资料"},
    {5202, "F9HKWARRANT", "F_F9HKSTOCK", "港股权证深度资料"},
    {5203, "F9TWSTOCK", "F_F9TWSTOCK", "台湾股票深度资料"},
    {4202, "F9MSCIINDEX", "F_F9STOCK", "MSCI指数深度资料"},
    {2964, "F9YHLC", "F_F9FUND", "理财产品深度资料"},
    {2965, "F9JHLC", "F_F9FUND", "券商集合理财深度资料"},
    {2966, "F9ZQXL", "F_F9FUND", "阳光私募深度资料"},
};

bool cacheHolds(IZrContext* AContext, const std::string& ACode) {
    const ZrPtr<IZrCache> cache = AContext->GetCache();
    return cache && cache->GetSecurity(ACode);
}

}  // namespace

TZrF9AddIn* GetF9AddIn() { return TheAddIn().get(); }

IZrContext* F9Context() { return TheAddIn() ? TheAddIn()->Context() : nullptr; }

TZrF9AddIn::TZrF9AddIn() : TZrUserAddInBase("F9AddIn") {}

TZrF9AddIn::~TZrF9AddIn() { TZrF9Manager::FreeInstance(); }

void TZrF9AddIn::RegisterCommands() {
    // Example: 1400 gets the aliases F9, 深度资料 and 09, while 1401 gets F9 and 股票深度资料.
    for (const TCommandRow& row : kCommands) {
        auto* command = new TZrF9Command(row.id, row.name, row.right);
        // 1400 is also found by the two digits of its key.
        TStringList aliases{"F9", row.alias};
        if (row.id == kF9Command)
            aliases.push_back("09");
        command->SetCommandAliases(aliases);
        command->SetCommandDesc(row.id == kF9Command ? "深度资料" : row.alias);
        AddCommand(command);
    }
    // Without a context the commands are still added; only the key binding is left out.
    if (IZrContext* context = Context())
        context->SetSystemKeyCommand(kF9Key, kF9Command, 0);
}

void TZrF9Command::Execute(TZrParamInfo*) {
    IZrContext* context = F9Context();
    if (!context)
        return;
    TZrF9Manager* manager = TZrF9Manager::InitInstance(context);
    // The kind is looked up from the current code, so an empty one is replaced by a default before
    // that.
    if (context->GetCurrentZelmCode().empty())
        context->SetCurrentZelmCode("600000.SH");
    const std::uint32_t c = data::GetF9CommandID(TZrF9Manager::GetF9SecType(context, context->GetCurrentZelmCode()));
    // A command for one kind needs a security of that kind. Example: 3401 run while the current
    // security belongs to 1401 replaces the current code with the sample for 3401. 1400 is left
    // out because it follows whatever security is current.
    if (c != CommandID() && CommandID() != kF9Command) {
        // F9SampleSecurity is told whether the cache holds the long code; when there is no long
        // code the answer is false without a look into the cache.
        const std::string longHK = data::F9LongHKSample(CommandID());
        context->SetCurrentZelmCode(
            data::F9SampleSecurity(CommandID(), !longHK.empty() && cacheHolds(context, longHK)));
    }
    if (CommandID() == kF9Command) {
        const ZrPtr<IZrUser> user = context->GetUser();
        if (!data::F9RoleSeesEveryKind(user ? user->GetRole() : std::string())) {
            // The kind's own command: the command manager checks its right.
            if (const ZrPtr<IZrCommand> commands = context->GetCommands()) {
                TZrParamInfo params;
                commands->DoCommand(c, &params);
            }
            // The opening is left to the kind's own command. Falling through to ShowF9Subject
            // would open the page without that command's check.
            return;
        }
    }
    manager->ShowF9Subject(CommandID() == kFactSheetCommand || c == kFactSheetCommand ? "FactSheet" : "");
}

}  // namespace deepinfo::ui

void registerStartupDeepInfo() {
    using deepinfo::ui::TheAddIn;
    using deepinfo::ui::TZrF9AddIn;
    shell::TZrCompiledInProcs procs;
    // Create keeps an object that already exists, so a repeated call does not replace the running
    // add-in.
    procs.Create = [] {
        if (!TheAddIn())
            TheAddIn() = ZrPtr<TZrF9AddIn>(new TZrF9AddIn);
    };
    procs.GetAddIn = []() -> ZrPtr<IZrAddIn> { return ZrPtr<IZrAddIn>(TheAddIn().get()); };
    // The add-in object, and with it the manager and its pages, goes.
    procs.Finalize = [] {
        if (TheAddIn())
            TheAddIn()->SetContext(nullptr);
        TheAddIn() = nullptr;
    };
    shell::CompiledInAddIns().Register("Q1104.DLL", std::move(procs));
}
