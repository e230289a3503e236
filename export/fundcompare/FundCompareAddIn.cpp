/*
 * Registers five comparison commands and a recommendation page command on a single shared add-in.
 * The comparison commands pass their type and codes to a hook in Services(), while the page
 * command builds a URL from the ini setting, the user's role and the session, then opens it.
 * CreateFundCompareAddIn must run first, since the add-in and context getters return null before
 * it and again after FinalizeFundCompareAddIn.
 */
#include "export/fundcompare/FundCompareAddIn.h"

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/datetime/ServerClock.h"
#include "core/log/AppLogs.h"
#include "outside/tools/Tools.h"
#include "platform/ini/IniFile.h"

namespace fundcompare {

namespace {

// Returned by reference so that create and finalize can replace the one held pointer.
ZrPtr<TZrQ1120AddIn>& TheAddIn() {
    static ZrPtr<TZrQ1120AddIn> addIn;
    return addIn;
}

struct TCommandRow {
    std::uint32_t id;
    const char* name;
    TMoudleType type;
    const char* alias;
};

// The type goes unchanged to ShowFormWebUI, and the alias doubles as the command's description.
// Row 2978, for example, opens the form with type 2.
constexpr TCommandRow kCommands[] = {
    {2208, "FundCompare", 1, "基金比较"},   {2978, "Spc", 2, "券商集合理财比较"}, {2979, "Pfc", 3, "阳光私募理财比较"},
    {2980, "Tpc", 4, "信托产品比理财比较"}, {2983, "Lcc", 5, "理财产品比较"},
};

constexpr const char* kFundCompareRight = "F_FUNDCOMPARE";

// The alias of the recommendation page's server: a setting of the shipped
// fundCompare/FundCompare.ini (the user's copy first).
std::string RecommendServerAlias() {
    const platform::IniFile ini(tools::ResolveEtcFile("fundCompare/FundCompare.ini"));
    const std::string alias = ini.readString("Recommend", "ServerAlias", kRecommendServerDefault);
    // A key that is present but blank also falls back to the default, which readString alone
    // covers just for a missing key.
    return alias.empty() ? std::string(kRecommendServerDefault) : alias;
}

}  // namespace

TFundCompareServices& Services() {
    static TFundCompareServices services;
    return services;
}

void ShowMessage(TMessageKind AKind, const std::string& AText) {
    if (Services().ShowMessage)
        Services().ShowMessage(AKind, AText);
    else
        AppLog::TryLine(AText);
}

std::chrono::year_month_day Today() {
    // The Now hook replaces the system clock when set, so the day can be fixed from outside.
    return core::ServerDay(Services().Now ? Services().Now() : std::chrono::system_clock::now());
}

TZrQ1120AddIn::TZrQ1120AddIn() : TZrUserAddInBase("Fund Compare") {}

void TZrQ1120AddIn::RegisterCommands() {
    for (const TCommandRow& row : kCommands) {
        auto* command = new TZrFundCompareFormCommand(row.id, row.name, row.type);
        command->SetCommandAliases({row.alias});
        command->SetCommandDesc(row.alias);
        AddCommand(command);
    }
    auto* page = new TZrIEPageCommand;
    page->SetCommandAliases({"荐股服务"});
    page->SetCommandDesc("荐股服务");
    page->SetIsShowInSmartInput(false);
    AddCommand(page);
}

TZrFundCompareFormCommand::TZrFundCompareFormCommand(std::uint32_t AId, const std::string& AName, TMoudleType AType)
    : TZrCommand(AId, AName, kFundCompareRight), FType(AType) {}

void TZrFundCompareFormCommand::Execute(TZrParamInfo* AParamInfo) {
    // Only the fund comparison takes codes ("ZELMCODES"); "TYPE" is read
    // by the links that run it and means nothing here.
    std::string codes;
    // Other types, and type 1 without parameters, reach the hook with an empty code string.
    if (FType == 1 && AParamInfo)
        codes = AParamInfo->GetParam("ZELMCODES");
    if (Services().ShowFormWebUI)
        Services().ShowFormWebUI(FType, codes);
}

TZrIEPageCommand::TZrIEPageCommand() : TZrCommand(kRecommendCommand, "荐股服务", "F_BASE") {}

std::string GetUserRoleCode(IZrContext* AContext) {
    if (!AContext)
        return {};
    // A cached user wins outright: even if its role code is empty, the context's user is not
    // asked.
    if (const ZrPtr<IPlovanUser> user = zrCacheGet<IPlovanUser>(AContext->GetCache().get(), "IPLOVANUSER"))
        return user->GetRoleCode();
    const ZrPtr<IZrUser> user = AContext->GetUser();
    return user ? user->GetRole() : std::string();
}

std::string RecommendPageUrl(IZrContext* AContext) {
    // A null context still yields a call, with an empty role and a null session.
    const ZrPtr<IZrSession> session = AContext ? AContext->GetSession() : nullptr;
    return ResolveSessionServerUrl(RecommendUrlTemplate(RecommendServerAlias(), GetUserRoleCode(AContext)),
                                   session.get(), "");
}

void TZrIEPageCommand::Execute(TZrParamInfo*) {
    IZrContext* context = FundCompareContext();
    if (!context)
        return;
    core::TZrPagrPageOptions options;
    core::TZrPagrPageBounds area = Services().WorkArea ? Services().WorkArea() : core::TZrPagrPageBounds{};
    // The height gives up 90 of the work area: 1080 becomes 990.
    options.Bounds = core::TZrPagrPageBounds{0, 65, area.Width, area.Height - 90};
    options.AddressBar = false;
    core::OpenPagrPageOf(context, RecommendPageUrl(context), options);
}

void CreateFundCompareAddIn() {
    // A repeated call keeps the existing add-in and its commands.
    if (!TheAddIn())
        TheAddIn() = ZrPtr<TZrQ1120AddIn>(new TZrQ1120AddIn);
}

ZrPtr<IZrAddIn> GetFundCompareAddInIntf() { return ZrPtr<IZrAddIn>(TheAddIn().get()); }

void FinalizeFundCompareAddIn() {
    // The manager is freed while the add-in and its context are still reachable; the context is
    // then detached before the reference is dropped.
    if (Services().FreeManager)
        Services().FreeManager();
    if (TheAddIn())
        TheAddIn()->SetContext(nullptr);
    TheAddIn() = nullptr;
}

// A plain pointer that holds no reference, so don't keep it past FinalizeFundCompareAddIn.
TZrQ1120AddIn* GetFundCompareAddIn() { return TheAddIn().get(); }

IZrContext* FundCompareContext() { return TheAddIn() ? TheAddIn()->Context() : nullptr; }

}  // namespace fundcompare
