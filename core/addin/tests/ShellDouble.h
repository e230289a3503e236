/*
 * Keeps everything in memory, so a test can read back what a module did to its shell. A command is
 * stored in one map under an id key and a name key; DoCommand resolves either and passes the
 * result to run, which checks the rights, records the call, executes it and sends certain
 * exceptions to the context's error list. Commands are held as raw pointers, so a registered
 * command must be removed before it is freed. The bodies that need the principal follow both
 * classes, because Commands is defined while Context is still incomplete.
 */
#pragma once

// A test double of the application shell: a context with a command manager
// that keeps the registration and rights rules modules rely on, a principal,
// an auto-event list and a shared cache.

#include <map>
#include <string>
#include <vector>

#include "core/base/ZrInterfacedObject.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/IAutoEvent.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommPool.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPage.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/ZrExceptions.h"
#include "core/contracts/tests/ContractFakes.h"
#include "platform/text/Text.h"

namespace shelldouble {

using Principal = zrfakes::Principal;

class Cache : public TZrRefCounted, public IZrCache {
public:
    // Keys are stored in upper case, so a test that reads the map directly needs the upper-case
    // key.
    std::map<std::string, ZrPtr<IZrUnknown>> objects;
    ZrPtr<IZrUnknown> GetObject(const std::string& k) override {
        // Uses find, so a miss gives null without adding an empty entry as operator[] would.
        auto it = objects.find(platform::text::asciiUpper(k));
        return it == objects.end() ? nullptr : it->second;
    }
    void SetObject(const std::string& k, ZrPtr<IZrUnknown> v) override {
        // Keys that differ only in ASCII case share one entry: storing "Quote" and then "QUOTE"
        // leaves the second object.
        objects[platform::text::asciiUpper(k)] = std::move(v);
    }
    ZrPtr<IZrSecurity> GetSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSecurity> FindSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetSector(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetUserSectorRoot() override { return nullptr; }
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override { return nullptr; }
};

class Events : public TZrInterfacedObject, public IZrAutoEvent {
public:
    // Holds counted references, not weak handles, so a listed item lives at least until it is
    // removed.
    std::vector<ZrPtr<IZrAutoEventItem>> items;
    std::int32_t GetCount() override { return static_cast<std::int32_t>(items.size()); }
    ZrPtr<IZrAutoEventItem> GetEvent(std::int32_t i) override { return i >= 0 && i < GetCount() ? items[i] : nullptr; }
    ZrPtr<IZrAutoEventItem> GetEventByName(const std::string& n) override {
        for (auto& e : items)
            if (platform::text::asciiEqualNoCase(e->GetName(), n))
                return e;
        return nullptr;
    }
    void Add(IZrAutoEventItem* e) override {
        // Names are unique regardless of ASCII case: with "TestStartup" listed, an item named
        // "teststartup" is dropped without notice.
        if (e && !GetEventByName(e->GetName()))
            items.emplace_back(e);
    }
    void Remove(IZrAutoEventItem* e) override {
        for (auto it = items.begin(); it != items.end(); ++it)
            if (it->get() == e) {
                // The erase invalidates the iterator, so the loop must be left at once.
                items.erase(it);
                return;
            }
    }
    // The temporary pointer keeps the item alive until Remove returns. An unknown name passes
    // null, which matches nothing that Add has stored.
    void RemoveByName(const std::string& n) override { Remove(GetEventByName(n).get()); }
    void RemoveByIndex(std::int32_t i) override { Remove(GetEvent(i).get()); }
};

class Context;

// Registration and run rules of the shell's command manager (without the
// history and the audit record).
class Commands : public TZrInterfacedObject, public IZrCommand {
public:
    explicit Commands(Context& c) : ctx(c) {}
    Context& ctx;
    std::vector<TZrCommand*> order;
    std::map<std::string, TZrCommand*> keys;
    TStringList prohibit;
    std::vector<std::string> ran;  // names of the commands run, in order

    std::int32_t GetCount() override { return static_cast<std::int32_t>(order.size()); }
    TZrCommand* GetCommand(std::int32_t i) override { return i >= 0 && i < GetCount() ? order[i] : nullptr; }
    TZrCommand* GetCommandByID(std::uint32_t id) override { return find(CommandIdKey(id)); }
    TZrCommand* GetCommandByName(const std::string& n) override { return find(CommandNameKey(n)); }
    void RegisterCommand(TZrCommand* c) override {
        // Prohibited names are checked only at registration; a name put on the list later does not
        // stop a command already registered.
        for (auto& p : prohibit)
            if (platform::text::asciiEqualNoCase(p, c->CommandName()))
                return;
        // A taken id refuses the whole command silently, so the caller still has to free it.
        if (find(CommandIdKey(c->CommandID())))
            return;
        c->PreparePinYin();
        keys[CommandIdKey(c->CommandID())] = c;
        // A taken name does not refuse the command, but the later one cannot be found by name, not
        // even after the earlier one is removed.
        if (!find(CommandNameKey(c->CommandName())))
            keys[CommandNameKey(c->CommandName())] = c;
        order.push_back(c);
    }
    void RemoveCommand(TZrCommand* c) override {
        // The whole map is walked because a command may sit under two keys. erase returns the next
        // position, so the iterator advances just once per round.
        for (auto it = keys.begin(); it != keys.end();)
            it = it->second == c ? keys.erase(it) : std::next(it);
        // Only the pointer is dropped; freeing the command is left to its owner.
        std::erase(order, c);
    }
    void DoCommand(std::uint32_t id, TZrParamInfo* p) override;
    void DoCommand(const std::string& n, TZrParamInfo* p) override;
    void DoNextCommand() override {}
    void DoPriorCommand() override {}
    void DoFirstCommand() override {}
    void DoLastCommand() override {}
    void DoHomeCommand() override { DoCommand(std::string("HOME"), nullptr); }
    TStringList& GetProhibitList() override { return prohibit; }

    // What the last run got as parameters.
    TStringList lastParams;

private:
    // A miss gives null, which RegisterCommand takes as a free key and run as nothing to do.
    TZrCommand* find(const std::string& k) {
        auto it = keys.find(k);
        return it == keys.end() ? nullptr : it->second;
    }
    void run(TZrCommand* c, TZrParamInfo* p, bool both);
};

class Context : public TZrInterfacedObject, public IZrContext {
public:
    // The manager keeps a reference to this context for its rights checks and error reports, so it
    // must not be used after the context is gone.
    Context() : commands(*this) {}
    Commands commands;
    Events events;
    ZrPtr<Cache> cache = zrMake<Cache>();
    ZrPtr<Principal> principal = zrMake<Principal>();
    std::string code, sector;
    std::vector<std::string> errors;  // messages shown in the error box
    // Nonzero, so a handle passed on from here differs from the module's initial 0.
    ZrHandle appHandle = 4242;

    std::string GetCurrentZelmCode() override { return code; }
    void SetCurrentZelmCode(const std::string& v) override { code = v; }
    std::string GetCurrentSectorName() override { return sector; }
    void SetCurrentSectorName(const std::string& v) override { sector = v; }
    ZrPtr<IZrMasterPage> GetActiveMasterPage() override { return nullptr; }
    ZrHandle GetMasterPageHandle() override { return 0; }
    ZrHandle GetApplicationHandle() override { return appHandle; }
    ZrPtr<IZrConfiguration> GetConfiguration() override { return nullptr; }
    ZrPtr<IZrSession> GetSession() override { return nullptr; }
    ZrPtr<IZrPublisher> GetPublisher() override { return nullptr; }
    ZrPtr<IZrCommPool> GetCommPool() override { return nullptr; }
    ZrPtr<IZrCache> GetCache() override { return cache; }
    // Points at a member, so the context has to outlive everyone who holds the result; the same
    // goes for GetEvents.
    ZrPtr<IZrCommand> GetCommands() override { return &commands; }
    ZrPtr<IZrPage> GetPages() override { return nullptr; }
    ZrPtr<IZrAutoEvent> GetEvents() override { return &events; }
    ZrPtr<IZrPagr> GetPagr() override { return nullptr; }
    std::string GetCaption() override { return "test"; }
    std::string GetUserID() override { return "tester"; }
    ZrPtr<IZrUser> GetUser() override { return nullptr; }
    ZrPtr<IZrPrincipal> GetPrincipal() override { return principal; }
    std::int32_t GetMasterPageCount() override { return 0; }
    ZrPtr<IZrMasterPage> GetMasterPage(std::int32_t) override { return nullptr; }
    bool GetIsDisableSmartInput() override { return false; }
    TDateTime GetServerDateTime() override { return 0; }
    void SetIsDisableSmartInput(bool) override {}
    void DoException(void*, const std::exception& e) override { errors.emplace_back(e.what()); }
    void SwitchLanguage() override {}
    void SetSystemKeyCommand(std::uint8_t, std::uint32_t, TShiftState) override {}
    std::int32_t GetMonitorID() override { return 0; }
};

// With both set, either of the command's two rights is enough. Running by id sets it and running
// by name does not, so a user who holds only the second right can start the command by its id but
// is refused by its name.
inline void Commands::run(TZrCommand* c, TZrParamInfo* p, bool both) {
    if (!c)
        return;
    // Only the three types caught below end in the error list; anything else, such as a
    // std::runtime_error from Execute, passes through DoCommand to the caller.
    try {
        if (CommandNeedsRights(c->CommandID())) {
            bool ok =
                ctx.principal->IsAuthorized(c->FunctionID()) || (both && ctx.principal->IsAuthorized(c->FunctionId2()));
            if (!ok)
                throw EAuthorizationException(kNoRightsText);
        }
        // Recorded after the rights check and before Execute: a refused command leaves no trace
        // here, while one that throws does. Null parameters are recorded as an empty list.
        lastParams = p ? p->FParamList : TStringList{};
        ran.push_back(c->CommandName());
        c->Execute(p);
    } catch (const EAuthorizationException& e) {
        ctx.DoException(nullptr, e);
    } catch (const ENoDataException& e) {
        ctx.DoException(nullptr, e);
    } catch (const EConfigurationError& e) {
        ctx.DoException(nullptr, e);
    }
}

inline void Commands::DoCommand(std::uint32_t id, TZrParamInfo* p) { run(GetCommandByID(id), p, true); }
inline void Commands::DoCommand(const std::string& n, TZrParamInfo* p) { run(GetCommandByName(n), p, false); }

}  // namespace shelldouble
