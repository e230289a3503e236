/*
 * Tests build an AddinRig, which creates the folders, points the process-wide path settings at
 * them, and hands its context a cache, command manager, user, session, principal and master page.
 * Code under test then talks to that context as it would to the shell, and the test reads back
 * what the doubles stored. Objects and commands are kept as live pointers, so a command run by
 * number executes the registered object, which may call back into the same doubles. The rig must
 * exist before an add-in gets its context and must outlast it.
 */
#pragma once

// The doubles the add-in's tests share: a cache over a map, a command
// manager that records what runs and runs what is registered, a page list,
// a master page and browser pages that record, and a context over them with
// a temporary installation and user folder.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/ZrCommand.h"
#include "core/contracts/tests/ContractFakes.h"
#include "platform/ipc/Ipc.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace quotes::addin::test {

// A sector tree node: a name and sub-sectors.
class Sector : public TZrRefCounted, public IZrSector {
public:
    explicit Sector(std::string n = {}) : name(std::move(n)) {}
    std::string name;
    std::vector<ZrPtr<Sector>> subs;
    std::string GetSectorName() override { return name; }
    // The name doubles as the ID, so two sectors with the same name cannot be told apart by
    // either.
    std::string GetSectorID() override { return name; }
    std::int32_t GetSectorType() override { return 0; }
    std::int32_t GetLevel() override { return 0; }
    ZrPtr<IZrSector> GetParent() override { return nullptr; }
    bool GetIsReadOnly() override { return false; }
    // Both totals count direct children; grandchildren are not added in.
    std::int32_t GetSubSectorTotal() override { return std::int32_t(subs.size()); }
    std::int32_t GetSubSectorTotalCount() override { return std::int32_t(subs.size()); }
    // An index outside the list gives null rather than an exception: with two sub-sectors, 0 and 1
    // answer, while -1 and 2 give null.
    ZrPtr<IZrSector> GetSubSector(std::int32_t i) override {
        return i >= 0 && i < GetSubSectorTotal() ? subs[std::size_t(i)] : nullptr;
    }
    // Compares exactly, case included, and looks at direct children without descending. Among
    // duplicates the first added wins.
    ZrPtr<IZrSector> GetSubSectorByName(const std::string& n) override {
        for (const auto& s : subs)
            if (s->name == n)
                return s;
        return nullptr;
    }
    std::int32_t GetElementTotal() override { return 0; }
    std::int32_t GetElementCount() override { return 0; }
    std::string GetElement(std::int32_t) override { return {}; }
    TStringList GetElements() override { return {}; }
    TStringList GetElementAll() override { return {}; }
    bool Contains(const std::string&, bool) override { return false; }
    bool AddElements(const TStringList&) override { return false; }
    bool RemoveElements(const TStringList&) override { return false; }
    bool RemoveElement(const std::string&) override { return false; }
    // Duplicates are accepted: a second call with the same name appends another node, and out
    // receives the new one, not the existing one.
    bool AddSubSector(const std::string& n, ZrPtr<IZrSector>& out) override {
        subs.push_back(zrMake<Sector>(n));
        out = subs.back();
        return true;
    }
    // The number is ignored, so the node goes to the end of the list whatever is passed.
    bool AddSubSector(const std::string& n, std::int32_t, ZrPtr<IZrSector>& out) override {
        return AddSubSector(n, out);
    }
    bool RemoveAllSubSectors() override {
        subs.clear();
        return true;
    }
};

class Cache : public TZrRefCounted, public IZrCache {
public:
    ZrPtr<Sector> userRoot = zrMake<Sector>("root");
    std::map<std::string, ZrPtr<IZrUnknown>> objects;
    // Holds the spelling the caller used, not the upper-case key. A key that is removed and set
    // again is listed a second time, because the check looks at what is stored now.
    std::vector<std::string> order;  // keys in the order they were first set
    std::map<std::string, ZrPtr<IZrSecurity>> securities;
    ZrPtr<IZrUnknown> GetObject(const std::string& k) override {
        auto it = objects.find(platform::text::asciiUpper(k));
        return it == objects.end() ? nullptr : it->second;
    }
    void SetObject(const std::string& k, ZrPtr<IZrUnknown> v) override {
        // Upper-casing here and in GetObject makes object keys independent of ASCII case, so
        // "UrlMgr" and "URLMGR" are one entry.
        const std::string key = platform::text::asciiUpper(k);
        // Setting null removes the object, which is how an add-in takes back what it lent. The
        // order list keeps the key, since it is a record of registrations.
        if (!v) {
            objects.erase(key);
            return;
        }
        if (!objects.count(key))
            order.push_back(k);
        objects[key] = std::move(v);
    }
    ZrPtr<IZrSecurity> GetSecurity(const std::string& c) override {
        // Unlike object keys, security codes are matched exactly: a caller holding "600000.sh" has
        // to normalise it before it finds "600000.SH".
        auto it = securities.find(c);
        return it == securities.end() ? nullptr : it->second;
    }
    ZrPtr<IZrSecurity> FindSecurity(const std::string& c) override { return GetSecurity(c); }
    ZrPtr<IZrSector> GetSector(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetUserSectorRoot() override { return userRoot; }
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override { return nullptr; }
};

class Commands : public TZrRefCounted, public IZrCommand {
public:
    // Plain pointers without ownership: whoever registers a command must remove it before
    // destroying it, or the lookups below would read freed memory.
    std::vector<TZrCommand*> registered;
    std::vector<std::uint32_t> ran;  // ids handed to DoCommand
    int prior = 0, next = 0;
    TStringList prohibit;
    std::int32_t GetCount() override { return std::int32_t(registered.size()); }
    // An index out of range throws std::out_of_range; a negative one becomes a huge unsigned value
    // and throws too.
    TZrCommand* GetCommand(std::int32_t i) override { return registered.at(std::size_t(i)); }
    // With two commands under one number, the one registered first answers.
    TZrCommand* GetCommandByID(std::uint32_t id) override {
        for (TZrCommand* c : registered)
            if (c->CommandID() == id)
                return c;
        return nullptr;
    }
    TZrCommand* GetCommandByName(const std::string& n) override {
        for (TZrCommand* c : registered)
            if (platform::text::asciiEqualNoCase(c->CommandName(), n))
                return c;
        return nullptr;
    }
    void RegisterCommand(TZrCommand* c) override { registered.push_back(c); }
    // Removes each occurrence of the pointer, so a command registered twice is gone after one
    // call; an unknown pointer changes nothing.
    void RemoveCommand(TZrCommand* c) override { std::erase(registered, c); }
    void DoCommand(std::uint32_t id, TZrParamInfo* p) override {
        // Recorded before the lookup and before the run. An unregistered number still shows up in
        // the list, and a command that starts another appears ahead of it.
        ran.push_back(id);
        if (TZrCommand* c = GetCommandByID(id))
            c->Execute(p);
    }
    // A name nobody registered leaves no trace in ran. A known one goes through the numeric
    // overload, so it is recorded under its number.
    void DoCommand(const std::string& n, TZrParamInfo* p) override {
        if (TZrCommand* c = GetCommandByName(n))
            DoCommand(c->CommandID(), p);
    }
    void DoNextCommand() override { ++next; }
    void DoPriorCommand() override { ++prior; }
    void DoFirstCommand() override {}
    void DoLastCommand() override {}
    void DoHomeCommand() override {}
    TStringList& GetProhibitList() override { return prohibit; }
};

class Pages : public TZrRefCounted, public IZrPage {
public:
    ZrPtr<IZrChildPage> active;
    int activations = 0;
    // What the shell does when a page becomes active: it shows it and may move
    // the current code to the page's own.
    std::function<void(IZrChildPage*)> onActivate;
    std::int32_t GetCount() override { return active ? 1 : 0; }
    ZrPtr<IZrChildPage> GetActivePage() override { return active; }
    // The page is stored first, then shown and entered, and the hook runs last, so the hook sees
    // the finished activation and can override its effects. Null clears the active page but still
    // counts and still calls the hook.
    void SetActivePage(IZrChildPage* p) override {
        ++activations;
        active = p;
        // As the shell's page list: the page is shown and entered.
        if (p) {
            p->Show();
            p->PageEnter();
        }
        if (onActivate)
            onActivate(p);
    }
    // The index is ignored; the list behaves as if it held just the active page.
    ZrPtr<IZrChildPage> GetPage(std::int32_t) override { return active; }
    ZrPtr<IZrChildPage> GetPageByCaption(const std::string&) override { return nullptr; }
    void ClosePageByCaption(const std::string&) override {}
    void ClosePage(IZrChildPage*) override {}
    void ClosePageAt(std::int32_t) override {}
    void ResizePage(IZrChildPage*) override {}
};

class Master : public zrfakes::MasterPage {
public:
    TZrVisualStates states = 0;
    // Counted apart from the value, so a test can tell a state that was set to 0 from one that was
    // not touched.
    int stateSets = 0;
    TZrVisualStates GetVisualStates() override { return states; }
    void SetVisualStates(TZrVisualStates v) override {
        states = v;
        ++stateSets;
    }
};

// Browser pages record what they are told; the factory hands out a new one each time.
using PagrPage = zrfakes::PagrPage;
using Pagr = zrfakes::Pagr;

// A child page with neutral answers; tests override what they watch.
using ChildPageStub = zrfakes::ChildPage;

struct KeyBinding {
    std::uint8_t key;
    std::uint32_t command;
    TShiftState shift;
};

class Context : public zrfakes::BasicContext<Cache, zrfakes::Session, zrfakes::User, zrfakes::Configuration, Commands> {
public:
    ZrPtr<Pages> pages = zrMake<Pages>();
    ZrPtr<Pagr> pagr = zrMake<Pagr>();
    std::vector<KeyBinding> keys;
    std::string userId = "u1";
    ZrPtr<IZrPage> GetPages() override { return pages; }
    ZrPtr<IZrPagr> GetPagr() override { return pagr; }
    std::string GetUserID() override { return userId; }
    std::string GetCaption() override { return "Tarsk"; }
    // Bindings are recorded and not acted on; repeated bindings of one key add up, so a test can
    // detect a double registration.
    void SetSystemKeyCommand(std::uint8_t k, std::uint32_t c, TShiftState s) override { keys.push_back({k, c, s}); }
};

// A temporary installation and user folder with a context over the doubles.
struct AddinRig {
    // Declared first and therefore destroyed last: the folder is still on disk while the context
    // and the doubles are released.
    testkit::TempDir root{"hqaddin"};
    ZrPtr<Context> context = zrMake<Context>();
    ZrPtr<Master> master = zrMake<Master>();
    ZrPtr<zrfakes::Principal> principal = zrMake<zrfakes::Principal>();

    explicit AddinRig(const std::string& role = "S") {
        std::filesystem::create_directories(root / "install/etc/HQ");
        std::filesystem::create_directories(root / "install/bin");
        std::filesystem::create_directories(root / "user");
        std::filesystem::create_directories(root / "run");
        // Replaces the default permissions, leaving the runtime folder to its owner with no group
        // or other access.
        std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
        // These settings belong to the process, not to the rig, so they are in force for all code
        // that runs until the destructor clears them.
        platform::paths::setInstallRoot(root / "install");
        platform::paths::setUserDir(root / "user");
        platform::ipc::setRuntimeDir(root / "run");
        context->cache = zrMake<Cache>();
        context->commands = zrMake<Commands>();
        context->configuration = zrMake<zrfakes::Configuration>();
        context->user = zrMake<zrfakes::User>(role);
        context->session = zrMake<zrfakes::Session>();
        // The context shares the rig's principal, so a test can change the rights after
        // registration and the next command sees them.
        context->principal = principal;
        context->masterPages.push_back(master);
    }
    // Two rigs must not overlap. Assigning a new rig over a living one builds the new one first,
    // and the old one's destructor then clears the paths the new one has just set; reset the old
    // one beforehand.
    ~AddinRig() {
        platform::ipc::setRuntimeDir({});
        platform::paths::setUserDir({});
        platform::paths::setInstallRoot({});
    }
    // The path is relative to install/etc, so "HQ/UrlFactory.xml" becomes
    // install/etc/HQ/UrlFactory.xml.
    void etc(const std::string& rel, const std::string& text) { root.write("install/etc/" + rel, text); }
    Cache& cache() { return *context->cache; }
    Commands& commands() { return *context->commands; }
};

}  // namespace quotes::addin::test
