/*
 * Registers commands, finds them by id or name, runs them and replays them from per-page
 * histories. Registration first asks the prohibiter, then indexes the command and installs a hook
 * that passes its state changes on to the host. Running goes from look-up through the rights check
 * to execution, then to the audit log and the history. Since a command may free itself or close
 * its page while it runs, pointers kept across an execution are checked again before use.
 */
#include "shell/uCommandManager.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <pugixml.hpp>

#include "core/contracts/ILog.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/log/uZrFrameLog.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace {

// The trace log never stops a command: a log that cannot be written is
// dropped.
void traceLine(const std::string& AText) {
    try {
        GetHQLog().AddLog(AText, "", true);
    } catch (...) {
        // The trace log itself failed: nowhere left to report.
    }
}

std::string describe(const TZrCommand* c) {
    return "ID:" + std::to_string(c->CommandID()) + " Name: " + c->CommandName() + "(" + c->CommandDesc() + ")";
}

// The whole text must be a decimal number: "1001" gives 1001, while "12a" and an empty text give
// 0, which RunHistoryEntry treats as nothing to run.
std::int32_t parseId(const std::string& text) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size())
        return 0;
    return static_cast<std::int32_t>(v);
}

}  // namespace

// --- TZrCommandHistory ---------------------------------------------------------

void TZrCommandHistory::Add(std::string AText, std::unique_ptr<TZrParamInfo> AParams) {
    // Takes over the parameters but leaves the current position alone; Run moves it to the new
    // entry afterwards.
    FList.push_back(Entry{std::move(AText), std::move(AParams)});
}

void TZrCommandHistory::ClearList() {
    FList.clear();
    FCurrent = 0;
}

// --- TZrCommandProhibiter --------------------------------------------------------

void TZrCommandProhibiter::LoadProhibitData() {
    // Cleared before reading, so a file that fails to load leaves an empty list and prohibits
    // nothing.
    FCommands.clear();
    std::filesystem::path file(FFileName);
    if (file.is_relative())
        file = tools::ResolveEtcFile(FFileName);
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, file))
        return;
    for (pugi::xml_node n = doc.child("commands").first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        std::string id = core::GetXMLDOMNodeText(n);
        // Only decimal ids can ever match a command.
        const std::string_view trimmedId = platform::text::trim(id);
        if (trimmedId.empty())
            continue;
        FCommands.emplace_back(trimmedId);
    }
    // The order is that of text, not of numbers ("1001" comes before "999"). IsProhibit searches
    // with the id turned into text, so both sides must keep this same order for the binary search
    // to work.
    std::sort(FCommands.begin(), FCommands.end());
    FCommands.erase(std::unique(FCommands.begin(), FCommands.end()), FCommands.end());
}

bool TZrCommandProhibiter::IsProhibit(TZrCommand* ACommand) {
    if (FFileName.empty())
        return false;
    if (!FDataLoaded) {
        // Set before loading, so a missing or unreadable file is tried once and not again for each
        // command registered.
        FDataLoaded = true;
        LoadProhibitData();
    }
    if (FCommands.empty())
        return false;
    const bool found = std::binary_search(FCommands.begin(), FCommands.end(), std::to_string(ACommand->CommandID()));
    // Written for both outcomes, so a command marked earlier loses its mark when its id is not in
    // the list.
    ACommand->SetIsProhibit(found);
    if (!found)
        return false;
    traceLine("[Command Prohibit] " + describe(ACommand) + " Source: " + ACommand->SourceAddinDescription());
    ACommand->SetIsShowInSmartInput(false);
    return true;
}

// --- TZrCommandManager -------------------------------------------------------------

TZrCommandManager::TZrCommandManager(shell::IZrCommandManagerHost* AHost, const std::filesystem::path& ACatalogFile)
    : FHost(AHost), FCatalogConfig(ACatalogFile) {}

TZrCommandManager::~TZrCommandManager() {
    // Registered commands belong to their creators; only unhook them, as a
    // hook holds the manager itself.
    for (const std::vector<CommandRef>* list : {&FIndexList, &FHookedUnindexed})
        for (const CommandRef& c : *list)
            if (TZrCommand* cmd = c.get())
                Unhook(cmd);
}

void TZrCommandManager::Unhook(TZrCommand* ACommand) const {
    // The target is null when the hook is empty or of another type. Together with the manager
    // comparison, this leaves a hook that somebody else installed in place.
    const StateHook* hook = ACommand->OnCommandStateChange().target<StateHook>();
    if (hook && hook->Manager == this)
        ACommand->SetOnCommandStateChange(nullptr);
}

// Dropping the dead entry here is what lets RegisterCommand give the id or name of a freed command
// to a new one.
template <class Map>
TZrCommand* TZrCommandManager::Find(Map& AMap, const typename Map::key_type& AKey) {
    auto it = AMap.find(AKey);
    if (it == AMap.end())
        return nullptr;
    if (TZrCommand* c = it->second.get())
        return c;
    AMap.erase(it);
    return nullptr;
}

// The keyed entries of freed commands go when a look-up meets them (Find).
void TZrCommandManager::DropGone() {
    std::erase_if(FIndexList, [](const CommandRef& c) { return c.expired(); });
}

std::int32_t TZrCommandManager::GetCount() {
    FThread.check();
    DropGone();
    return static_cast<std::int32_t>(FIndexList.size());
}

TZrCommand* TZrCommandManager::GetCommand(std::int32_t Index) {
    FThread.check();
    // Nothing is purged here, so positions don't shift while a caller walks from 0 to the last
    // GetCount; a command freed on the way shows up as null.
    if (Index < 0 || Index >= static_cast<std::int32_t>(FIndexList.size()))
        return nullptr;
    return FIndexList[static_cast<std::size_t>(Index)].get();
}

TZrCommand* TZrCommandManager::GetCommandByID(std::uint32_t ACommandID) {
    FThread.check();
    return Find(FIDList, ACommandID);
}

TZrCommand* TZrCommandManager::GetCommandByName(const std::string& AName) {
    FThread.check();
    return Find(FNameList, CommandNameKey(AName));
}

// There are three outcomes after the prohibition check. A new id is indexed, an id held by another
// living command is only logged and hooked, and registering the same command again adds no second
// entry but refreshes its catalog data and hook.
void TZrCommandManager::RegisterCommand(TZrCommand* ACommand) {
    FThread.check();
    if (!ACommand)
        return;
    // A prohibited command leaves here before it is indexed, hooked or given a catalog.
    if (FProhibiter.IsProhibit(ACommand))
        return;
    const std::uint32_t idKey = ACommand->CommandID();
    const std::string nameKey = CommandNameKey(ACommand->CommandName());
    // A freed command holds its id and name no more. A second command of an
    // id is never reached by that id: the clash is a fault of the tables.
    if (TZrCommand* holder = Find(FIDList, idKey); holder && holder != ACommand) {
        traceLine("[Command Register] repeated " + describe(ACommand) +
                  " Source: " + ACommand->SourceAddinDescription() + "; the id stays with " + describe(holder) +
                  " Source: " + holder->SourceAddinDescription());
        // These commands get the hook below although no index lists them, so they are noted here
        // for the destructor to unhook. Expired entries go first to keep the list from growing,
        // and the test after it prevents duplicates.
        std::erase_if(FHookedUnindexed, [](const CommandRef& c) { return c.expired(); });
        if (std::none_of(FHookedUnindexed.begin(), FHookedUnindexed.end(),
                         [&](const CommandRef& c) { return c.is(ACommand); }))
            FHookedUnindexed.emplace_back(ACommand);
    } else if (!holder) {
        ACommand->PreparePinYin();
        FIDList.insert_or_assign(idKey, CommandRef(ACommand));
        // If 1001 and 1002 share a name key, the name keeps finding 1001 while it lives, and 1002
        // is reached by its id.
        if (!Find(FNameList, nameKey))  // the first command of a name keeps it
            FNameList.insert_or_assign(nameKey, CommandRef(ACommand));
        FIndexList.emplace_back(ACommand);
    }
    FCatalogConfig.FillCatalog(ACommand);
    ACommand->SetOnCommandStateChange(StateHook{this});
    if (FIsHotChange && FHost)
        FHost->ChangeIndex(iaAdd, ACommand);
}

// The command must still be alive, as its id and name are read to find its entries.
void TZrCommandManager::RemoveCommand(TZrCommand* ACommand) {
    FThread.check();
    if (!ACommand)
        return;
    ACommand->SetOnCommandStateChange(nullptr);
    std::erase_if(FHookedUnindexed, [&](const CommandRef& c) { return c.expired() || c.is(ACommand); });
    // Only this command's own entries go: a second command of the same id
    // that was never indexed must not take the first one's slot away.
    auto byId = FIDList.find(ACommand->CommandID());
    if (byId != FIDList.end() && byId->second.is(ACommand))
        FIDList.erase(byId);
    FNameList.erase(CommandNameKey(ACommand->CommandName()));
    std::erase_if(FIndexList, [&](const CommandRef& c) { return c.is(ACommand); });
    if (FIsHotChange && FHost)
        FHost->ChangeIndex(iaDelete, ACommand);
}

void TZrCommandManager::CommandStateChanged(TZrCommand* ACommand) {
    if (FHost)
        FHost->SetMasterPageCommandState(ACommand);
}

// The second right is asked for only when the first is refused and ABothRights is set. A command
// that holds just the second right thus runs by id but not by name.
bool TZrCommandManager::Authorized(const TZrCommand* ACommand, bool ABothRights) const {
    if (!CommandNeedsRights(ACommand->CommandID()))
        return true;
    // Without a logged-in principal nothing that needs rights runs.
    if (!FPrincipal)
        return false;
    if (FPrincipal->IsAuthorized(ACommand->FunctionID()))
        return true;
    return ABothRights && FPrincipal->IsAuthorized(ACommand->FunctionId2());
}

void TZrCommandManager::DoCommand(std::uint32_t ACommandId, TZrParamInfo* AParamInfo) {
    FThread.check();
    // An unknown or freed command arrives in Run as null and is passed over without a message.
    Run(GetCommandByID(ACommandId), AParamInfo, true);
}

void TZrCommandManager::DoCommand(const std::string& ACommandName, TZrParamInfo* AParamInfo) {
    FThread.check();
    Run(GetCommandByName(ACommandName), AParamInfo, false);
}

// The three exception types caught below are shown through the host, whether the rights check or
// the command itself raised them; others go on to the caller. A command that throws is neither
// audited nor recorded.
void TZrCommandManager::Run(TZrCommand* cmd, TZrParamInfo* AParamInfo, bool AByID) {
    if (!cmd)
        return;
    try {
        if (!Authorized(cmd, AByID))
            throw EAuthorizationException(kNoRightsText);
        // Taken before the run, because the command may switch to another page; the entry belongs
        // to the page where the command was started.
        TZrCommandHistory* history = FCurrentHistory;
        // The command may free itself (an add-in unloading): what is needed
        // of it afterwards is taken now.
        const CommandRef alive(cmd);
        const std::uint32_t id = cmd->CommandID();
        const std::string name = cmd->CommandName();
        bool canPlayback = cmd->IsCanPlayback();
        cmd->Execute(AParamInfo);
        // A command may change its playback flag while running, so a living one is asked again;
        // for a freed one the earlier answer stands.
        if (const TZrCommand* c = alive.get())
            canPlayback = c->IsCanPlayback();
        // Only a run by id is audited; a run by name may record id 0.
        if (AByID && id != 0 && FHost)
            if (IBaseLog* audit = FHost->GetAuditLog())
                audit->WriteAuditLog(name, "", {}, {});
        // The command may have closed the master page it ran on.
        if (HistoryAlive(history) && (!AByID || id >= 1) && id < 30000 && canPlayback) {
            // Ids up to 29999 are recorded and 30000 is not; id 0 is recorded only for a run by
            // name. The parameters are cloned after execution, so the entry holds them as the
            // command left them.
            history->Add(std::to_string(id), AParamInfo ? std::unique_ptr<TZrParamInfo>(AParamInfo->Clone()) : nullptr);
            history->SetCurrent(history->Count() - 1);
        }
    } catch (const EAuthorizationException& e) {
        if (FHost)
            FHost->ShowErrorMessage(e.Message());
    } catch (const ENoDataException& e) {
        if (FHost)
            FHost->ShowErrorMessage(e.Message());
    } catch (const EConfigurationError& e) {
        if (FHost)
            FHost->ShowErrorMessage(e.Message());
    }
}

// Needs a current history and an index within it, which the callers check first; Item throws on a
// bad index.
void TZrCommandManager::RunHistoryEntry(std::int32_t AIndex) {
    const TZrCommandHistory::Entry& e = FCurrentHistory->Item(AIndex);
    const std::int32_t id = parseId(e.Text);
    if (id <= 0)
        return;
    // Looked up afresh by id, so an entry whose command has since been removed or freed does
    // nothing.
    TZrCommand* cmd = GetCommandByID(static_cast<std::uint32_t>(id));
    if (!cmd)
        return;
    // Run with a copy: the command may act on the history it came from.
    std::unique_ptr<TZrParamInfo> params(e.Params ? e.Params->Clone() : nullptr);
    // The entry reference is not used from here on: the command may add to the history, which can
    // move its entries, or close the page altogether.
    cmd->Execute(params.get());
}

void TZrCommandManager::DoNextCommand() {
    FThread.check();
    TZrCommandHistory* h = FCurrentHistory;
    if (!h)
        return;
    const std::int32_t cur = h->Current();
    // With three entries and position 1, entry 2 runs and becomes current; a further call does
    // nothing. Position -1 stands before the first entry, so entry 0 runs next.
    if (cur >= -1 && cur < h->Count() - 1) {
        RunHistoryEntry(cur + 1);
        // The position is set from the value read before the run, whatever the command did to it
        // meanwhile. It moves even if the entry had nothing to run, so a dead entry doesn't block
        // the way.
        if (HistoryAlive(h))
            h->SetCurrent(cur + 1);
    }
}

void TZrCommandManager::DoPriorCommand() {
    FThread.check();
    TZrCommandHistory* h = FCurrentHistory;
    if (!h)
        return;
    const std::int32_t cur = h->Current();
    // Entry 0 has no predecessor, so at position 0 nothing runs.
    if (cur > 0 && cur <= h->Count() - 1) {
        RunHistoryEntry(cur - 1);
        if (HistoryAlive(h))
            h->SetCurrent(cur - 1);
    }
}

void TZrCommandManager::DoFirstCommand() {
    if (FCurrentHistory && FCurrentHistory->Count() > 0)
        RunHistoryEntry(0);
}

void TZrCommandManager::DoLastCommand() {
    if (FCurrentHistory && FCurrentHistory->Count() > 0)
        RunHistoryEntry(FCurrentHistory->Count() - 1);
}

// Goes by name, so it follows the rules of such runs: only the first right counts and no audit
// record is written.
void TZrCommandManager::DoHomeCommand() { DoCommand(std::string("HOME"), nullptr); }

TStringList& TZrCommandManager::GetProhibitList() {
    // The caller gets the manager's own copy, so changes made through the reference don't affect
    // what IsProhibit checks. While the copy is empty, it is taken again on each call.
    if (FProhibitList.empty())
        FProhibitList = FProhibiter.ProhibitList();
    return FProhibitList;
}

// Compares addresses only and never reads through the pointer, so it may be asked about a history
// that has already been destroyed.
bool TZrCommandManager::HistoryAlive(const TZrCommandHistory* AHistory) const {
    if (!AHistory)
        return false;
    for (const auto& h : FHistoryList)
        if (h.get() == AHistory)
            return true;
    return false;
}

void TZrCommandManager::AddHistory(ZrHandle AHandle) {
    for (const auto& h : FHistoryList)
        if (h->Handle() == AHandle)
            return;
    // Held by pointer, so FCurrentHistory stays valid when the list grows. The new history becomes
    // current only through AdjustCurrentHistory.
    FHistoryList.push_back(std::make_unique<TZrCommandHistory>(AHandle));
}

// An unknown handle leaves the current history as it was.
void TZrCommandManager::AdjustCurrentHistory(ZrHandle AHandle) {
    for (const auto& h : FHistoryList)
        if (h->Handle() == AHandle) {
            FCurrentHistory = h.get();
            return;
        }
}

void TZrCommandManager::RemoveHistory(ZrHandle AHandle) {
    for (auto it = FHistoryList.begin(); it != FHistoryList.end(); ++it) {
        if ((*it)->Handle() != AHandle)
            continue;
        // The current history must not dangle once its page is gone.
        if (FCurrentHistory == it->get())
            FCurrentHistory = nullptr;
        FHistoryList.erase(it);
        // Leaves at once, as the erase has made the iterator invalid; AddHistory allows one
        // history per handle, so there is no other to find.
        return;
    }
}

void TZrCommandManager::UnRegisterAllCommand() {
    FThread.check();
    // With the expired entries gone, the loop below can use each command without a null check.
    DropGone();
    // Gathered first because RemoveCommand erases from FIndexList, which must not change while it
    // is being walked.
    std::vector<TZrCommand*> addinCommands;
    for (const CommandRef& c : FIndexList)
        if (c.get()->CommandID() >= 30000)
            addinCommands.push_back(c.get());
    for (TZrCommand* c : addinCommands) {
        // Must come before the delete, since removal reads the command's id and name and passes it
        // to the host when hot changes are on.
        RemoveCommand(c);
        // The session library owns its security commands and frees them when
        // it withdraws them; freeing them here would free them twice.
        if (!dynamic_cast<IZrSecurityCommand*>(c))
            delete c;
    }
    for (const CommandRef& c : FIndexList)
        if (const TZrCommand* cmd = c.get())
            traceLine("[Command未释放]：" + describe(cmd));
}
