#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/ZrInterfacedObject.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrWeakHandle.h"
#include "platform/thread/ThreadAffinity.h"
#include "shell/uZrCommandCatalogConfig.h"

class IBaseLog;

enum TZrIndexAction : std::uint8_t { iaAdd, iaDelete };

namespace shell {

// What the command manager needs of the application object. Every call comes
// on the main thread.
class IZrCommandManagerHost {
public:
    virtual ~IZrCommandManagerHost() = default;
    // The audit log once the application proper has started; null before.
    virtual IBaseLog* GetAuditLog() = 0;
    // A command's caption, enabled, checked or visible state changed.
    virtual void SetMasterPageCommandState(TZrCommand* ACommand) = 0;
    // The error message box (refused rights, no data, bad settings).
    virtual void ShowErrorMessage(const std::string& AMessage) = 0;
    // Keeps the smart-input index current while hot changes are on. The index
    // keeps weak handles (core::Weak) of its commands, as the manager does: a
    // command freed without being removed is told to nobody.
    virtual void ChangeIndex(TZrIndexAction AAction, TZrCommand* ACommand) = 0;
};

}  // namespace shell

// One master page's command history: entries are decimal command ids with
// the parameters they ran with (owned copies).
class TZrCommandHistory {
public:
    struct Entry {
        std::string Text;
        std::unique_ptr<TZrParamInfo> Params;
    };

    explicit TZrCommandHistory(ZrHandle AHandle) : FHandle(AHandle) {}

    ZrHandle Handle() const { return FHandle; }
    std::int32_t Current() const { return FCurrent; }
    void SetCurrent(std::int32_t AValue) { FCurrent = AValue; }
    std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
    const Entry& Item(std::int32_t AIndex) const { return FList.at(static_cast<std::size_t>(AIndex)); }
    void Add(std::string AText, std::unique_ptr<TZrParamInfo> AParams);
    void ClearList();

private:
    ZrHandle FHandle;
    std::int32_t FCurrent = 0;
    std::vector<Entry> FList;
};

// The prohibited command ids of ProhibitCmd.xml, read at the first check.
class TZrCommandProhibiter {
public:
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& AValue) { FFileName = AValue; }
    // Marks and answers a prohibited command (it then stays out of the
    // registry and out of the smart-input index).
    bool IsProhibit(TZrCommand* ACommand);
    // Sorted decimal ids.
    const TStringList& ProhibitList() const { return FCommands; }

private:
    void LoadProhibitData();

    bool FDataLoaded = false;
    TStringList FCommands;
    std::string FFileName;
};

// The one command registry of the application: commands by id, by name and
// in registration order, rights of ids 1001 to 29999, audit records and a
// history per master page. Commands stay owned by their creators; the
// manager keeps weak handles of them, so a command freed without being
// removed is found no more, and the state-change hook it installs in a
// command does nothing once the manager is gone. Main thread only (the
// thread that makes it).
class TZrCommandManager : public TZrInterfacedObject, public IZrCommand, public virtual core::WeakTarget {
public:
    // ACatalogFile is read once, now.
    TZrCommandManager(shell::IZrCommandManagerHost* AHost, const std::filesystem::path& ACatalogFile);
    ~TZrCommandManager() override;

    // The living commands (entries of freed ones are dropped first).
    std::int32_t GetCount() override;
    // Null out of range, and for a command freed since the last GetCount.
    TZrCommand* GetCommand(std::int32_t Index) override;
    TZrCommand* GetCommandByID(std::uint32_t ACommandID) override;
    TZrCommand* GetCommandByName(const std::string& AName) override;
    void RegisterCommand(TZrCommand* ACommand) override;
    void RemoveCommand(TZrCommand* ACommand) override;
    // The caller keeps AParamInfo; a history entry holds a copy.
    void DoCommand(std::uint32_t ACommandId, TZrParamInfo* AParamInfo) override;
    void DoCommand(const std::string& ACommandName, TZrParamInfo* AParamInfo) override;
    void DoNextCommand() override;
    void DoPriorCommand() override;
    void DoFirstCommand() override;
    void DoLastCommand() override;
    void DoHomeCommand() override;
    TStringList& GetProhibitList() override;

    void AddHistory(ZrHandle AHandle);
    void AdjustCurrentHistory(ZrHandle AHandle);
    void RemoveHistory(ZrHandle AHandle);
    TZrCommandHistory* CurrentHistory() const { return FCurrentHistory; }
    // Unregisters the commands of id 30000 and above (the add-ins'), frees
    // them but the session's security commands (their library frees those)
    // and logs every command still registered.
    void UnRegisterAllCommand();

    // A path relative to the etc folder, or absolute; empty prohibits nothing.
    const std::string& FileName() const { return FProhibiter.FileName(); }
    void SetFileName(const std::string& AValue) { FProhibiter.SetFileName(AValue); }
    void SetIsHotChange(bool AValue) { FIsHotChange = AValue; }
    bool IsHotChange() const { return FIsHotChange; }
    ZrPtr<IZrPrincipal> Principal() const { return FPrincipal; }
    void SetPrincipal(ZrPtr<IZrPrincipal> AValue) { FPrincipal = std::move(AValue); }
    TZrCommandCatalogConfig& CatalogConfig() { return FCatalogConfig; }

private:
    using CommandRef = core::Weak<TZrCommand>;
    using CommandMap = std::map<std::string, CommandRef>;
    // Commands by id, as a vector sorted by id: ids are looked up far more
    // often than registered, and the thousands of securities' commands come
    // in the order of their ids, so each costs its entry and no tree node.
    class CommandIdMap {
    public:
        using key_type = std::uint32_t;
        using Entry = std::pair<std::uint32_t, CommandRef>;
        using iterator = std::vector<Entry>::iterator;

        iterator end() { return FEntries.end(); }
        iterator find(std::uint32_t AId) {
            const iterator it = LowerBound(AId);
            return it != FEntries.end() && it->first == AId ? it : FEntries.end();
        }
        void erase(iterator AEntry) { FEntries.erase(AEntry); }
        void insert_or_assign(std::uint32_t AId, CommandRef ACommand) {
            const iterator it = LowerBound(AId);
            if (it != FEntries.end() && it->first == AId)
                it->second = std::move(ACommand);
            else
                FEntries.emplace(it, AId, std::move(ACommand));
        }

    private:
        iterator LowerBound(std::uint32_t AId) {
            return std::lower_bound(FEntries.begin(), FEntries.end(), AId,
                                    [](const Entry& AEntry, std::uint32_t AKey) { return AEntry.first < AKey; });
        }
        std::vector<Entry> FEntries;
    };

    // The living command under the key; drops the entry of a freed one.
    template <class Map>
    static TZrCommand* Find(Map& AMap, const typename Map::key_type& AKey);
    // Drops the registration-order entries of commands that were freed
    // without being removed.
    void DropGone();
    bool Authorized(const TZrCommand* ACommand, bool ABothRights) const;
    // Both DoCommands: a run by id also accepts the second right and is audited.
    void Run(TZrCommand* ACommand, TZrParamInfo* AParamInfo, bool AByID);
    void RunHistoryEntry(std::int32_t AIndex);
    bool HistoryAlive(const TZrCommandHistory* AHistory) const;
    void CommandStateChanged(TZrCommand* ACommand);

    // The hook every registered command calls when its state changes. The
    // manager unhooks each living command it hooked when it goes, so the
    // hook need hold no more than the manager: thousands of them then cost
    // no heap block each.
    struct StateHook {
        TZrCommandManager* Manager;
        void operator()(TZrCommand* ACommand) const { Manager->CommandStateChanged(ACommand); }
    };
    // Takes the command's hook away if it is this manager's.
    void Unhook(TZrCommand* ACommand) const;

    shell::IZrCommandManagerHost* FHost;
    ZrPtr<IZrPrincipal> FPrincipal;
    CommandIdMap FIDList;
    CommandMap FNameList;
    std::vector<CommandRef> FIndexList;
    // Hooked but not indexed: their id was another's (RegisterCommand).
    std::vector<CommandRef> FHookedUnindexed;
    std::vector<std::unique_ptr<TZrCommandHistory>> FHistoryList;
    TZrCommandHistory* FCurrentHistory = nullptr;
    TZrCommandProhibiter FProhibiter;
    TZrCommandCatalogConfig FCatalogConfig;
    TStringList FProhibitList;
    bool FIsHotChange = false;
    platform::ThreadAffinity FThread;
};
