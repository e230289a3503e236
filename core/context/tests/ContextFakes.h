#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/commands/ZrCommand.h"
#include "core/contracts/IAddIn.h"
#include "core/contracts/IAutoEvent.h"
#include "core/contracts/ICommPool.h"
#include "core/contracts/IPage.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ILog.h"
#include "core/contracts/IMasterPage.h"
#include "core/sector/tests/SectorFakes.h"

// A context with the few services the context helpers use, and a news
// add-in object that holds it (the news module's own object comes later).
namespace fakes {

class User : public TZrRefCounted, public IZrUser {
public:
    std::string role;
    std::string GetUserID() override { return "u1"; }
    std::string GetUserName() override { return {}; }
    std::string GetCompany() override { return {}; }
    std::string GetEmail() override { return {}; }
    std::string GetPhone() override { return {}; }
    std::string GetRole() override { return role; }
    bool GetIsAnonymous() override { return false; }
};

class Session : public TZrRefCounted, public IZrSession {
public:
    std::vector<TZrServerItem> servers;
    std::string GetSessionID() override { return "SID-1"; }
    TKey128 GetKey() override { return {}; }
    std::string GetQualifiedServerByAlias(const std::string& a) override {
        const TZrServerItem* s = GetServerByAlias(a);
        return s ? "http://" + s->FServerAddress : std::string();
    }
    const TZrServerItem* GetServerByAlias(const std::string& a) override {
        for (auto& s : servers)
            if (s.FServerAlias == a) return &s;
        return nullptr;
    }
    std::int32_t GetServerCount() override { return static_cast<std::int32_t>(servers.size()); }
    const TZrServerItem* GetServer(std::int32_t i) override { return &servers.at(static_cast<std::size_t>(i)); }
    void SetPublisher(IZrPublisher*) override {}
};

class Configuration : public TZrRefCounted, public IZrConfiguration {
public:
    std::string locale = "CHS";
    std::string GetLocale() override { return locale; }
    TZrProxySetting GetProxySetting() override { return {}; }
    void SetProxySetting(const TZrProxySetting&) override {}
    TZrUpgradeSetting GetUpgradeSetting() override { return {}; }
    void SetUpgradeSetting(const TZrUpgradeSetting&) override {}
    ZrPtr<IZrLayoutSetting> GetLayoutSetting() override { return nullptr; }
    ZrPtr<IZrStyleSetting> GetStyleSetting() override { return nullptr; }
    TZrCurrencyTable* GetCurrencyTable() override { return nullptr; }
    void SetCurrencyTable(TZrCurrencyTable*) override {}
    void SetupConfig(TZrConfigTypeSet) override {}
    bool GetIsFullScreen() override { return false; }
    void SetIsFullScreen(bool) override {}
};

class Commands : public TZrRefCounted, public IZrCommand {
public:
    std::vector<std::uint32_t> done;
    TStringList prohibited;
    std::int32_t GetCount() override { return 0; }
    TZrCommand* GetCommand(std::int32_t) override { return nullptr; }
    TZrCommand* GetCommandByID(std::uint32_t) override { return nullptr; }
    TZrCommand* GetCommandByName(const std::string&) override { return nullptr; }
    void RegisterCommand(TZrCommand*) override {}
    void RemoveCommand(TZrCommand*) override {}
    void DoCommand(std::uint32_t id, TZrParamInfo* p) override { done.push_back(p ? 0 : id); }
    void DoCommand(const std::string&, TZrParamInfo*) override {}
    void DoNextCommand() override {}
    void DoPriorCommand() override {}
    void DoFirstCommand() override {}
    void DoLastCommand() override {}
    void DoHomeCommand() override {}
    TStringList& GetProhibitList() override { return prohibited; }
};

class MasterPage : public TZrRefCounted, public IZrMasterPage {
public:
    bool capture = false;
    TPoint pos;
    TZrAnchor anchor = anTopLeft;
    char32_t key = 0;
    TZrBaseSectorCategorySet set = 0;
    TZrCommand* choice = nullptr;
    ZrHandle GetPageHandle() override { return 0; }
    ZrHandle GetMasterPageHandle() override { return 0; }
    ZrHandle GetStatusBarHandle() override { return 0; }
    void* GetStatusBar() override { return nullptr; }
    TZrVisualStates GetVisualStates() override { return 0; }
    void SetVisualStates(TZrVisualStates) override {}
    void AttachChildPage(IZrChildPage*) override {}
    ZrPtr<IZrCommand> GetCommands() override { return nullptr; }
    ZrPtr<IZrPage> GetPages() override { return nullptr; }
    std::string GetZelmCode() override { return {}; }
    void SetZelmCode(const std::string&) override {}
    std::string GetSectorName() override { return {}; }
    void SetSectorName(const std::string&) override {}
    bool GetIsCaptureKeyEvent() override { return capture; }
    void SetIsCaptureKeyEvent(bool v) override { capture = v; }
    std::int32_t GetLeft() override { return 0; }
    std::int32_t GetWidth() override { return 0; }
    std::int32_t GetTop() override { return 0; }
    std::int32_t GetHeight() override { return 0; }
    TZrCommand* ShowSmartInput(std::int32_t, std::int32_t, char32_t, bool) override { return nullptr; }
    TZrCommand* ShowSmartInputEx(TPoint, TZrAnchor, char32_t, bool) override { return nullptr; }
    TZrCommand* ShowSmartInputEx2(TPoint p, TZrAnchor a, char32_t c, TZrBaseSectorCategorySet s) override {
        pos = p;
        anchor = a;
        key = c;
        set = s;
        return choice;
    }
    void NewMasterPage() override {}
    void Close() override {}
};

class AuditLog : public TZrRefCounted, public IBaseLog {
public:
    struct Record {
        std::string id, text;
        TStringList names, values;
    };
    std::vector<Record> records;
    void WriteAuditLog(const std::string& id, const std::string& text, const TStringList& names,
                       const TStringList& values) override {
        records.push_back({id, text, names, values});
    }
};

class Context : public TZrRefCounted, public IZrContext {
public:
    ZrPtr<Cache> cache{new Cache};
    ZrPtr<Session> session{new Session};
    ZrPtr<User> user{new User};
    ZrPtr<Configuration> config{new Configuration};
    ZrPtr<Commands> commands{new Commands};
    ZrPtr<MasterPage> page{new MasterPage};
    std::string current = "600000.SH";
    bool smartInputOff = false;

    std::string GetCurrentZelmCode() override { return current; }
    void SetCurrentZelmCode(const std::string& v) override { current = v; }
    std::string GetCurrentSectorName() override { return {}; }
    void SetCurrentSectorName(const std::string&) override {}
    ZrPtr<IZrMasterPage> GetActiveMasterPage() override { return page; }
    ZrHandle GetMasterPageHandle() override { return 0; }
    ZrHandle GetApplicationHandle() override { return 0; }
    ZrPtr<IZrConfiguration> GetConfiguration() override { return config; }
    ZrPtr<IZrSession> GetSession() override { return session; }
    ZrPtr<IZrPublisher> GetPublisher() override { return nullptr; }
    ZrPtr<IZrCommPool> GetCommPool() override { return nullptr; }
    ZrPtr<IZrCache> GetCache() override { return cache; }
    ZrPtr<IZrCommand> GetCommands() override { return commands; }
    ZrPtr<IZrPage> GetPages() override { return nullptr; }
    ZrPtr<IZrAutoEvent> GetEvents() override { return nullptr; }
    ZrPtr<IZrPagr> GetPagr() override { return nullptr; }
    std::string GetCaption() override { return {}; }
    std::string GetUserID() override { return "u1"; }
    ZrPtr<IZrUser> GetUser() override { return user; }
    ZrPtr<IZrPrincipal> GetPrincipal() override { return nullptr; }
    std::int32_t GetMasterPageCount() override { return 1; }
    ZrPtr<IZrMasterPage> GetMasterPage(std::int32_t) override { return page; }
    bool GetIsDisableSmartInput() override { return smartInputOff; }
    TDateTime GetServerDateTime() override { return 0; }
    void SetIsDisableSmartInput(bool v) override { smartInputOff = v; }
    void DoException(void*, const std::exception&) override {}
    void SwitchLanguage() override {}
    void SetSystemKeyCommand(std::uint8_t, std::uint32_t, TShiftState) override {}
    std::int32_t GetMonitorID() override { return 0; }
};

class NewsAddIn : public TZrRefCounted, public IZrAddIn {
public:
    std::string GetDescription() override { return "news"; }
    ZrPtr<IZrContext> GetContext() override { return context; }
    void SetContext(IZrContext* v) override { context = ZrPtr<IZrContext>(v); }
    void RegisterCommands() override {}
    void UnRegisterCommands() override {}
    void RegisterAutoEvents() override {}
    void UnRegisterAutoEvents() override {}
    ZrPtr<IZrContext> context;
};

}  // namespace fakes
