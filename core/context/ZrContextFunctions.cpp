#include "core/context/ZrContextFunctions.h"

#include <chrono>
#include <filesystem>
#include <mutex>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/ILog.h"
#include "core/contracts/ZrExceptions.h"
#include "core/log/AppLogs.h"
#include "core/log/LogFiles.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "core/nimra/uZrNimraClientWrapper.h"
#include "core/sector/uZrToolsSector.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace {

std::mutex& addInLock() {
    static std::mutex m;
    return m;
}
ZrPtr<IZrAddIn>& newsAddIn() {
    static ZrPtr<IZrAddIn> p;
    return p;
}

ZrPtr<IZrContext> context() { return core::NewsAddInContext(); }

ZrPtr<IZrCache> cache(IZrContext* c) { return c ? c->GetCache() : nullptr; }

std::string forced(const std::string& path, bool* exists = nullptr) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (exists)
        *exists = fs::is_directory(path, ec);
    return path;
}

}  // namespace

ZrPtr<IZrAddIn> GetNewsAddIn() {
    std::lock_guard<std::mutex> g(addInLock());
    return newsAddIn();
}

ZrPtr<IZrContext> core::NewsAddInContext() {
    ZrPtr<IZrAddIn> addIn = GetNewsAddIn();
    ZrPtr<IZrContext> c = addIn ? addIn->GetContext() : nullptr;
    if (!c)
        throw EConfigurationError("The news add-in holds no context yet");
    return c;
}

void core::SetNewsAddIn(ZrPtr<IZrAddIn> AAddIn) {
    std::lock_guard<std::mutex> g(addInLock());
    newsAddIn() = std::move(AAddIn);
}

std::string GetServerUrl(const std::string& AText) {
    std::string text = AText;
    if (auto p = text.find("http://"); p != std::string::npos)
        text.erase(p, 7);
    std::string alias = text, path;
    if (auto slash = text.find('/'); slash != std::string::npos) {
        alias = text.substr(0, slash);
        path = text.substr(slash);
    }
    ZrPtr<IZrContext> c = context();
    ZrPtr<IZrSession> session = c->GetSession();
    std::string server = session ? session->GetQualifiedServerByAlias(alias) : std::string();
    std::string result = server.empty() ? AText : server + path;
    std::string oem = GetOEMType();
    // A URL without a query yet starts one.
    if (!oem.empty())
        result += (result.find('?') == std::string::npos ? "?s=" : "&s=") + oem;
    return result;
}

std::string GetOEMType() { return zrCacheGetText(cache(context().get()).get(), "OEMType"); }

void DoCommandByID(std::uint32_t ACommandID) {
    if (ZrPtr<IZrCommand> commands = context()->GetCommands())
        commands->DoCommand(ACommandID, nullptr);
}

std::string GetCurrentUserPath() { return tools::GetUserPath(context()->GetUserID()); }

ZrPtr<IZrSecurity> GetSecurityFromCache(const std::string& ACode) {
    ZrPtr<IZrCache> ch = cache(context().get());
    return ch ? ch->GetSecurity(ACode) : nullptr;
}

ZrPtr<IZrSecurity> FindSecurityInCache(const std::string& AText) {
    ZrPtr<IZrCache> ch = cache(context().get());
    return ch ? ch->FindSecurity(AText) : nullptr;
}

const char* SystemSectorNameOf(const std::string& AType) {
    return AType == "股票"   ? "沪深股票"
           : AType == "港股" ? "香港股票"
           : AType == "基金" ? "基金"
           : AType == "债券" ? "债券"
                             : nullptr;
}

void FillSectorTreeByName(const std::string& AName, core::TZrSectorTreeTarget& ANodes) {
    ANodes.Clear();
    const char* system = SystemSectorNameOf(AName);
    if (!system)
        return;
    ZrPtr<IZrCache> ch = cache(context().get());
    ZrPtr<IZrSector> root = ch ? ch->GetSector(system) : nullptr;
    TZrSectorTools::FillSystemSectorTree(root.get(), ANodes);
}

void SetMasterPageCaptureKeys(bool AValue) {
    if (ZrPtr<IZrMasterPage> page = context()->GetActiveMasterPage())
        page->SetIsCaptureKeyEvent(AValue);
}

std::string ResolveNetServer() {
    ZrPtr<IZrSession> session = context()->GetSession();
    return session ? session->GetQualifiedServerByAlias("netserver") : std::string();
}

void SetSmartInputDisabled(bool AValue) { context()->SetIsDisableSmartInput(AValue); }
void DisableSmartInput() { SetSmartInputDisabled(true); }
void EnableSmartInput() { SetSmartInputDisabled(false); }

int GetUserRoleCategory() {
    ZrPtr<IZrUser> user = context()->GetUser();
    std::string role = platform::text::asciiUpper(user ? user->GetRole() : std::string());
    if (role == "S2" || role == "S7")
        return 1;
    if (role == "PLOVAN")
        return 2;
    return 0;
}

ZrPtr<IZrSecurity> ShowSmartInputAtEdit(TPoint AEditTopLeft, std::uint16_t AKey, TZrBaseSectorCategorySet ACategorySet,
                                        TZrAnchor AAnchor) {
    ZrPtr<IZrContext> c = context();
    ZrPtr<IZrMasterPage> page = c->GetActiveMasterPage();
    if (!page)
        return nullptr;
    TZrCommand* command = page->ShowSmartInputEx2(AEditTopLeft, AAnchor, core::SmartInputFirstChar(AKey), ACategorySet);
    if (!command)
        return nullptr;
    ZrPtr<IZrCache> ch = cache(c.get());
    return ch ? ch->GetSecurity(command->CommandName()) : nullptr;
}

std::string CodesToNamesText(const std::string& ACodes) {
    ZrPtr<IZrContext> c = context();
    TStringList items = platform::text::splitDelimited(ACodes);
    for (std::string& item : items) {
        std::string name = GetSecurityNameOf(c.get(), item);
        if (!name.empty())
            item = GetStockCodeOf(c.get(), item) + "\u3000" + name;
    }
    return platform::text::joinDelimited(items);
}

std::unique_ptr<core::TZrNimraClientWrapper> NewNimraClientWrapper() {
    return std::make_unique<core::TZrNimraClientWrapper>(context().get());
}

std::string SelectByLanguage(const std::string& AChinese, const std::string& AEnglish) {
    ZrPtr<IZrConfiguration> config = context()->GetConfiguration();
    return config && config->GetLocale() == "ENU" ? AEnglish : AChinese;
}

ZrPtr<IBaseNimraClient> GetNimraClientFromCache() {
    try {
        ZrPtr<IZrCache> ch = cache(context().get());
        return ch ? zrQuery<IBaseNimraClient>(ch->GetObject("INimraClient")) : nullptr;
    } catch (const std::exception& e) {
        AppLog::Caught("the cache's messaging client", e);
        return nullptr;
    }
}

void AddAuditLog(const std::string& AFunctionID, const std::string& AText, const TStringList& ANames,
                 const TStringList& AValues) {
    WriteAuditLogTo(context().get(), AFunctionID, AText, ANames, AValues);
}

std::string GetCurrentUserID() { return context()->GetUserID(); }
std::string GetCurrentUserPathForced() { return GetUserPathForced(GetCurrentUserID()); }

std::string GetIILogPathForced() { return forced(GetLogPathForced() + "II/"); }

std::string GetSecurityNameOf(IZrContext* AContext, const std::string& ACode) {
    ZrPtr<IZrCache> ch = cache(AContext);
    ZrPtr<IZrSecurity> s = ch ? ch->GetSecurity(ACode) : nullptr;
    return s ? s->GetStockName() : std::string();
}

std::string GetStockCodeOf(IZrContext* AContext, const std::string& ACode) {
    ZrPtr<IZrCache> ch = cache(AContext);
    ZrPtr<IZrSecurity> s = ch ? ch->GetSecurity(ACode) : nullptr;
    return s ? s->GetStockCode() : ACode;
}

void SetCurrentZelmCodeOf(IZrContext* AContext, const std::string& ACode) {
    if (AContext)
        AContext->SetCurrentZelmCode(ACode);
}

std::string GetServerAddressOf(IZrContext* AContext, const std::string& AAlias) {
    ZrPtr<IZrSession> session = AContext ? AContext->GetSession() : nullptr;
    const TZrServerItem* server = session ? session->GetServerByAlias(AAlias) : nullptr;
    return server && !server->FServerAddress.empty() ? server->FServerAddress : AAlias;
}

void WriteAuditLogTo(IZrContext* AContext, const std::string& AFunctionID, const std::string& AText,
                     const TStringList& ANames, const TStringList& AValues) {
    if (!AContext)
        return;
    ZrPtr<IZrUser> user = AContext->GetUser();
    TStringList names{"T"}, values{user ? user->GetRole() : std::string()};
    names.insert(names.end(), ANames.begin(), ANames.end());
    values.insert(values.end(), AValues.begin(), AValues.end());
    ZrPtr<IZrCache> ch = cache(AContext);
    ZrPtr<IBaseLog> log = ch ? zrQuery<IBaseLog>(ch->GetObject("IBaseLog")) : nullptr;
    if (log)
        log->WriteAuditLog(AFunctionID, AText, names, values);
}

std::string GetNowTimestampText() { return core::log::utc8TimestampText(std::chrono::system_clock::now()); }

std::string GetEtcPathForced() { return forced(tools::GetUserEtcPath()); }
std::string GetBinPathForced() { return forced(tools::GetBinPath()); }
std::string GetUserPathForced(const std::string& AUserID) { return forced(tools::GetUserPath(AUserID)); }
std::string GetDataPathForced() { return forced(tools::GetDataPath()); }
std::string GetLogPathForced(bool* AExists) { return forced(tools::GetLogPath(), AExists); }
