#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/commands/ZrCommand.h"
#include "core/contracts/IAddIn.h"
#include "core/contracts/IAutoEvent.h"
#include "core/contracts/ICommPool.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ILog.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPage.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/sector/tests/SectorFakes.h"

// A context with the few services the context helpers use, and a news
// add-in object that holds it (the news module's own object comes later).
namespace fakes {

using User = zrfakes::User;

// The session the context helpers read: "SID-1" with the servers a test adds.
class Session : public zrfakes::Session {
public:
    Session() : zrfakes::Session("SID-1") {}
};

using Configuration = zrfakes::Configuration;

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

using MasterPage = zrfakes::MasterPage;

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

class Context : public zrfakes::BasicContext<Cache, Session, User, Configuration, Commands> {
public:
    ZrPtr<MasterPage> page{new MasterPage};

    Context() {
        cache = zrMake<Cache>();
        session = zrMake<Session>();
        user = zrMake<User>();
        configuration = zrMake<Configuration>();
        commands = zrMake<Commands>();
        masterPages.push_back(page);
        current = "600000.SH";
    }
    ZrPtr<IZrMasterPage> GetActiveMasterPage() override { return page; }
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
