/*
 * Gives the tests a small in-memory registry and a recorder for search results. A test fills the
 * registry while it is cold, hands it to the index manager, builds the index and then sets hot;
 * from there RegisterCommand and RemoveCommand report to the manager themselves. Recorder hooks
 * into the manager's match event and collects the answers in the order they arrive.
 */
#pragma once

// A command registry for the smart-input tests: owns its commands, keeps
// them in registration order and, once hot, mirrors every change into the
// index manager as the command manager does.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/ZrInterface.h"
#include "shell/smartinput/uZrCommandIndex.h"

namespace smartinputtest {

class Registry : public TZrRefCounted, public IZrCommand {
public:
    TZrCommandIndexManager* index = nullptr;
    // Stays false while a test fills the registry, so those commands reach the index through its
    // build and not also as single changes.
    bool hot = false;
    // Keeps removed commands too, so a pointer returned by Add stays valid as long as the registry
    // lives.
    std::vector<std::unique_ptr<TZrCommand>> owned;
    std::vector<TZrCommand*> list;

    TZrCommand* Add(std::uint32_t AID, const std::string& AName, const std::string& ADesc = {},
                    const TStringList& AAliases = {}, const std::string& AFunctionID = {}) {
        auto c = std::make_unique<TZrCommand>(AID, AName, AFunctionID);
        c->SetCommandDesc(ADesc.empty() ? AName : ADesc);
        c->SetCommandAliases(AAliases);
        // Taken before the move below, which leaves c null.
        TZrCommand* raw = c.get();
        owned.push_back(std::move(c));
        RegisterCommand(raw);
        return raw;
    }
    // Securities "000000.SH", "000001.SH"... from id 30000 on, as many as asked.
    void AddSecurities(int ACount) {
        // Ids and names restart at 30000 and "000000.SH" on each call, so a second call registers
        // duplicates; the lookups below then return the earliest one.
        for (int i = 0; i < ACount; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%06d.SH", i);
            Add(30000 + static_cast<std::uint32_t>(i), name);
        }
    }

    std::int32_t GetCount() override { return static_cast<std::int32_t>(list.size()); }
    TZrCommand* GetCommand(std::int32_t i) override {
        return i >= 0 && i < GetCount() ? list[static_cast<std::size_t>(i)] : nullptr;
    }
    TZrCommand* GetCommandByID(std::uint32_t id) override {
        for (TZrCommand* c : list)
            if (c->CommandID() == id)
                return c;
        return nullptr;
    }
    TZrCommand* GetCommandByName(const std::string& n) override {
        for (TZrCommand* c : list)
            if (c->CommandName() == n)
                return c;
        return nullptr;
    }
    void RegisterCommand(TZrCommand* c) override {
        // Pinyin is prepared before the index hears of the command, so a late command can be found
        // by its initials as well.
        c->PreparePinYin();
        list.push_back(c);
        if (hot && index)
            index->ChangeIndex(iaAdd, c);
    }
    void RemoveCommand(TZrCommand* c) override {
        // Only the list entry goes; the object still exists when the index is told of the removal.
        std::erase(list, c);
        if (hot && index)
            index->ChangeIndex(iaDelete, c);
    }
    void DoCommand(std::uint32_t, TZrParamInfo*) override {}
    void DoCommand(const std::string&, TZrParamInfo*) override {}
    void DoNextCommand() override {}
    void DoPriorCommand() override {}
    void DoFirstCommand() override {}
    void DoLastCommand() override {}
    void DoHomeCommand() override {}
    TStringList& GetProhibitList() override { return prohibit; }
    TStringList prohibit;
};

// One search's reports as "name" or "name*" for a full match.
struct Recorder {
    std::vector<std::string> names;
    void Attach(TZrCommandIndexManager& AManager) {
        // The handler captures this recorder, so it must be detached or replaced before the
        // recorder dies if the manager searches again. Names pile up over several searches, as
        // nothing clears them.
        AManager.SetOnMatchCommandEvent([this](const TZrIndexedCommandPtr& c, const std::string&, bool full) {
            names.push_back(c->Copy().CommandName() + (full ? "*" : ""));
        });
    }
};

}  // namespace smartinputtest
