#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/contracts/ILog.h"
#include "core/contracts/ZrExceptions.h"
#include "core/log/uZrFrameLog.h"
#include "outside/tools/Tools.h"
#include "shell/tests/ShellFakes.h"
#include "shell/uCommandManager.h"
#include "testkit/TempDir.h"

namespace {

using shelltest::FakePrincipal;

// Records each run in a shared log as "id[:param]".
class RecCommand : public TZrCommand {
public:
    RecCommand(std::uint32_t id, const std::string& name, std::vector<std::string>* log, std::string f1 = "",
               std::string f2 = "")
        : TZrCommand(id, name, f1, f2), log_(log) {}
    void Execute(TZrParamInfo* p) override {
        log_->push_back(std::to_string(CommandID()) + (p ? ":" + p->GetParam("P") : ""));
        if (throwNoData)
            throw ENoDataException("无数据");
        if (throwOther)
            throw std::runtime_error("boom");
    }
    bool throwNoData = false;
    bool throwOther = false;

private:
    std::vector<std::string>* log_;
};

// A security command as the session library makes them: known by its
// interface and placed by its stock type.
class SecurityCommand : public TZrCommand, public IZrSecurityCommand {
public:
    SecurityCommand(std::uint32_t id, const std::string& code, std::string stockType)
        : TZrCommand(id, code, ""), stockType_(std::move(stockType)) {}
    std::string GetStockType() const override { return stockType_; }
    void Execute(TZrParamInfo*) override {}

private:
    std::string stockType_;
};

class FakeAudit : public TZrRefCounted, public IBaseLog {
public:
    void WriteAuditLog(const std::string& text, const std::string& kind, const TStringList& names,
                       const TStringList&) override {
        records.push_back(text + "|" + kind + "|" + std::to_string(names.size()));
    }
    std::vector<std::string> records;
};

class FakeHost : public shell::IZrCommandManagerHost {
public:
    IBaseLog* GetAuditLog() override { return audit.get(); }
    void SetMasterPageCommandState(TZrCommand* c) override { stateChanges.push_back(c); }
    void ShowErrorMessage(const std::string& m) override { errors.push_back(m); }
    void ChangeIndex(TZrIndexAction a, TZrCommand* c) override { index.emplace_back(a, c); }

    ZrPtr<FakeAudit> audit = zrMake<FakeAudit>();
    std::vector<TZrCommand*> stateChanges;
    std::vector<std::string> errors;
    std::vector<std::pair<TZrIndexAction, TZrCommand*>> index;
};

class CommandManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tools::Configure({dir / "inst", dir / "user"});
        mgr = std::make_unique<TZrCommandManager>(&host, dir / "inst/etc/CommandCatalogs.xml");
        mgr->SetPrincipal(zrMake<FakePrincipal>(std::set<std::string>{"F_A"}));
    }
    RecCommand* add(std::uint32_t id, const std::string& name, std::string f1 = "", std::string f2 = "") {
        cmds.push_back(std::make_unique<RecCommand>(id, name, &log, f1, f2));
        mgr->RegisterCommand(cmds.back().get());
        return cmds.back().get();
    }
    void page(ZrHandle h) {
        mgr->AddHistory(h);
        mgr->AdjustCurrentHistory(h);
    }

    testkit::TempDir dir{"shellcmd"};
    FakeHost host;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecCommand>> cmds;
    std::unique_ptr<TZrCommandManager> mgr;
};

TEST_F(CommandManagerTest, LookUpByIdNameAndIndexFirstOfAnIdOrNameWins) {
    RecCommand* a = add(2001, "Kline", "F_A");
    RecCommand* dupId = add(2001, "OTHER");
    RecCommand* sameName = add(2002, "kline");
    EXPECT_EQ(mgr->GetCount(), 2);
    EXPECT_EQ(mgr->GetCommandByID(2001), a);
    EXPECT_EQ(mgr->GetCommandByName("KLINE"), a);
    EXPECT_EQ(mgr->GetCommandByName("other"), nullptr);
    EXPECT_EQ(mgr->GetCommandByID(2002), sameName);
    EXPECT_EQ(mgr->GetCommand(1), sameName);
    EXPECT_EQ(mgr->GetCommand(2), nullptr);
    EXPECT_EQ(mgr->GetCommand(-1), nullptr);

    // The duplicate is not indexed but is hooked for state changes.
    dupId->SetCaption("x");
    ASSERT_EQ(host.stateChanges.size(), 1u);
    EXPECT_EQ(host.stateChanges[0], dupId);

    // Removing the second of the same name takes the name away from the first.
    mgr->RemoveCommand(sameName);
    EXPECT_EQ(mgr->GetCommandByName("KLINE"), nullptr);
    EXPECT_EQ(mgr->GetCommandByID(2001), a);
    // Removing the unindexed duplicate leaves the first of its id in place.
    mgr->RemoveCommand(dupId);
    EXPECT_EQ(mgr->GetCommandByID(2001), a);
    EXPECT_EQ(mgr->GetCount(), 1);
}

// Two tables that give one id to two commands: the second is never reached
// by that id, and the trace log says which add-in's command lost it.
TEST_F(CommandManagerTest, ARepeatedIdIsTraced) {
    dir.write("inst/bin/Frame.DEBUG", "");
    core::FreeHQLog();
    RecCommand* first = add(3005, "F5");
    first->SetSourceAddinDescription("PlovanHQ");
    auto second = std::make_unique<RecCommand>(3005, "ICAP", &log);
    second->SetSourceAddinDescription("B1");
    mgr->RegisterCommand(second.get());
    EXPECT_EQ(mgr->GetCommandByID(3005), first);
    std::string trace;
    for (const auto& e : std::filesystem::directory_iterator(dir / "user/log/Frame"))
        trace += dir.read("user/log/Frame/" + e.path().filename().string());
    EXPECT_NE(trace.find("[Command Register] repeated ID:3005 Name: ICAP"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Source: B1"), std::string::npos) << trace;
    EXPECT_NE(trace.find("the id stays with ID:3005 Name: F5"), std::string::npos) << trace;
    mgr->RemoveCommand(second.get());
    core::FreeHQLog();
}

TEST_F(CommandManagerTest, RightsOfIds1001To29999) {
    page(1);
    struct Case {
        std::uint32_t id;
        const char* f1;
        const char* f2;
        bool byId;
        bool byName;
    } cases[] = {
        {1000, "F_X", "", true, true},    {30000, "F_X", "", true, true}, {1001, "F_X", "", false, false},
        {29999, "F_X", "", false, false}, {1002, "F_A", "", true, true},  {1003, "F_X", "F_A", true, false},
    };
    for (const Case& c : cases) {
        add(c.id, "C" + std::to_string(c.id), c.f1, c.f2);
        log.clear();
        host.errors.clear();
        mgr->DoCommand(c.id, nullptr);
        EXPECT_EQ(!log.empty(), c.byId) << c.id;
        EXPECT_EQ(host.errors.size(), c.byId ? 0u : 1u) << c.id;
        log.clear();
        mgr->DoCommand("c" + std::to_string(c.id), nullptr);
        EXPECT_EQ(!log.empty(), c.byName) << c.id;
    }
    host.errors.clear();
    mgr->DoCommand(1001, nullptr);
    EXPECT_EQ(host.errors, std::vector<std::string>{"对不起，您没有访问此模块的权限！"});

    // Without a principal nothing that needs rights runs.
    mgr->SetPrincipal(nullptr);
    log.clear();
    mgr->DoCommand(1002, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(CommandManagerTest, AuditHistoryAndErrors) {
    page(7);
    add(0, "ZERO");
    RecCommand* k = add(1002, "K", "F_A");
    add(40000, "ADDIN");
    RecCommand* nd = add(200, "ND");
    nd->throwNoData = true;
    RecCommand* bad = add(201, "BAD");
    bad->throwOther = true;

    mgr->DoCommand(1002, nullptr);
    mgr->DoCommand(40000, nullptr);
    mgr->DoCommand(0, nullptr);       // no audit for id 0, no history by id
    mgr->DoCommand("ZERO", nullptr);  // by name: no audit, history takes id 0
    mgr->DoCommand(200, nullptr);     // no data: error box, no audit, no history
    EXPECT_THROW(mgr->DoCommand(201, nullptr), std::runtime_error);
    mgr->DoCommand(9999, nullptr);  // unknown: nothing
    EXPECT_EQ(host.audit->records, (std::vector<std::string>{"K||0", "ADDIN||0"}));
    EXPECT_EQ(host.errors, std::vector<std::string>{"无数据"});
    TZrCommandHistory* h = mgr->CurrentHistory();
    ASSERT_EQ(h->Count(), 2);
    EXPECT_EQ(h->Item(0).Text, "1002");
    EXPECT_EQ(h->Item(1).Text, "0");
    EXPECT_EQ(h->Current(), 1);

    // Not a playback command: no history.
    k->SetIsCanPlayback(false);
    mgr->DoCommand(1002, nullptr);
    EXPECT_EQ(h->Count(), 2);
}

TEST_F(CommandManagerTest, HistoryNavigation) {
    page(1);
    add(11, "A");
    add(12, "B");
    add(13, "C");
    add(14, "HOME");
    TZrParamInfo p;
    p.SetParam("P", "one");
    mgr->DoCommand(11, &p);
    p.SetParam("P", "changed");  // the history keeps its own copy
    mgr->DoCommand("B", &p);
    mgr->DoCommand(13, nullptr);
    log.clear();

    mgr->DoPriorCommand();
    mgr->DoPriorCommand();
    mgr->DoNextCommand();
    EXPECT_EQ(log, (std::vector<std::string>{"12:changed", "11:one", "12:changed"}));
    EXPECT_EQ(mgr->CurrentHistory()->Current(), 1);
    log.clear();
    mgr->DoFirstCommand();
    mgr->DoLastCommand();
    EXPECT_EQ(log, (std::vector<std::string>{"11:one", "13"}));
    EXPECT_EQ(mgr->CurrentHistory()->Current(), 1);
    EXPECT_EQ(mgr->CurrentHistory()->Count(), 3);  // navigation adds nothing

    // Entry of id 0 is passed over, but the position moves.
    add(0, "ZERO");
    mgr->DoCommand("ZERO", nullptr);
    mgr->CurrentHistory()->SetCurrent(2);
    log.clear();
    mgr->DoNextCommand();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(mgr->CurrentHistory()->Current(), 3);
    mgr->DoNextCommand();  // at the end: nothing moves
    EXPECT_EQ(mgr->CurrentHistory()->Current(), 3);

    mgr->DoHomeCommand();
    EXPECT_EQ(log, std::vector<std::string>{"14"});

    // Histories are per master page; a removed page leaves no current one.
    page(2);
    EXPECT_EQ(mgr->CurrentHistory()->Count(), 0);
    mgr->AdjustCurrentHistory(99);  // unknown: unchanged
    EXPECT_EQ(mgr->CurrentHistory()->Handle(), 2);
    mgr->RemoveHistory(2);
    EXPECT_EQ(mgr->CurrentHistory(), nullptr);
    mgr->DoPriorCommand();  // nothing to do, nothing breaks
    mgr->DoCommand(11, nullptr);
}

// A command that closes the master page it runs on.
class ClosingCommand : public TZrCommand {
public:
    ClosingCommand(TZrCommandManager* m) : TZrCommand(15, "CLOSE", ""), m_(m) {}
    void Execute(TZrParamInfo*) override { m_->RemoveHistory(1); }

private:
    TZrCommandManager* m_;
};

TEST_F(CommandManagerTest, ACommandThatClosesItsPageLeavesNoEntryBehind) {
    page(1);
    ClosingCommand c(mgr.get());
    mgr->RegisterCommand(&c);
    mgr->DoCommand(15, nullptr);
    EXPECT_EQ(mgr->CurrentHistory(), nullptr);
    mgr->RemoveCommand(&c);
}

TEST_F(CommandManagerTest, ProhibitedCommandsStayOut) {
    dir.write("inst/etc/ProhibitCmd.xml",
              "<?xml version=\"1.0\"?><commands><c>2005</c><x> 2006 </x><c>abc</c></commands>");
    mgr->SetFileName("ProhibitCmd.xml");
    EXPECT_TRUE(mgr->GetProhibitList().empty());  // read at the first registration
    mgr->SetIsHotChange(true);
    RecCommand* p = add(2005, "P");
    RecCommand* q = add(2006, "Q");
    RecCommand* ok = add(2007, "OK");
    EXPECT_EQ(mgr->GetCommandByID(2005), nullptr);
    EXPECT_EQ(mgr->GetCommandByName("Q"), nullptr);
    EXPECT_TRUE(p->IsProhibit());
    EXPECT_FALSE(p->IsShowInSmartInput());
    EXPECT_FALSE(q->IsShowInSmartInput());
    EXPECT_FALSE(ok->IsProhibit());
    ASSERT_EQ(host.index.size(), 1u);
    EXPECT_EQ(host.index[0].second, ok);
    EXPECT_EQ(mgr->GetProhibitList(), (TStringList{"2005", "2006", "abc"}));
    mgr->RemoveCommand(ok);
    EXPECT_EQ(host.index.back(), std::make_pair(iaDelete, static_cast<TZrCommand*>(ok)));
}

TEST_F(CommandManagerTest, MissingProhibitFileProhibitsNothing) {
    mgr->SetFileName("ProhibitCmd.xml");
    add(2005, "P");
    dir.write("inst/etc/ProhibitCmd.xml", "<commands><c>2006</c></commands>");
    add(2006, "Q");  // the file is not looked for again
    EXPECT_EQ(mgr->GetCount(), 2);
}

TEST_F(CommandManagerTest, Catalogs) {
    dir.write("inst/etc/CommandCatalogs.xml",
              "<CommandCatalogs>"
              "<R StockType=\"A\" Suffix=\".SH\" CatalogOrd=\"1\"/>"
              "<R StockType=\"A\" Suffix=\".sz\" CatalogOrd=\"1\"/>"
              "<R StockType=\"H\" Suffix=\".HK\" CatalogOrd=\"7\"/>"
              "<R StockType=\"A\" Suffix=\".SH\" CatalogOrd=\"3\"/>"
              "<R StockType=\"X\" Suffix=\"\" CatalogOrd=\"99\"/>"
              "</CommandCatalogs>");
    mgr = std::make_unique<TZrCommandManager>(&host, dir / "inst/etc/CommandCatalogs.xml");
    struct Case {
        std::uint32_t id;
        const char* name;
        const char* stockType;  // null: not a security command
        TZrCommandCatalog expected;
    } cases[] = {
        {500001, "600000.SH", "a", wccAStock},  {500002, "000001.SZ", "A", wccAStock},
        {500003, "00700.HK", "H", wccHKStock},  {500004, "00700.HK", "A", wccRest},
        {500005, "NOSUFFIX", "A", wccRest},     {500006, "X1", "X", wccRest},
        {100000, "SECTOR", nullptr, wccSector}, {99999, "FUNC", nullptr, wccFunction},
    };
    std::vector<std::unique_ptr<TZrCommand>> made;
    for (const Case& c : cases) {
        // Security commands are known by the interface the session library's
        // implement, with no hook to set up first.
        if (c.stockType)
            made.push_back(std::make_unique<SecurityCommand>(c.id, c.name, c.stockType));
        else
            made.push_back(std::make_unique<RecCommand>(c.id, c.name, &log));
        mgr->RegisterCommand(made.back().get());
        EXPECT_EQ(made.back()->CommandCatalog(), c.expected) << c.name;
    }
}

// Commands freed without being removed (an add-in that went without
// unregistering) are found no more; the ids and names they held are free.
TEST_F(CommandManagerTest, AFreedCommandIsNoLongerFound) {
    page(1);
    add(11, "A");
    auto gone = std::make_unique<RecCommand>(12, "GONE", &log);
    mgr->RegisterCommand(gone.get());
    mgr->DoCommand(12, nullptr);
    gone.reset();
    EXPECT_EQ(mgr->GetCommandByID(12), nullptr);
    EXPECT_EQ(mgr->GetCommandByName("GONE"), nullptr);
    EXPECT_EQ(mgr->GetCount(), 1);
    EXPECT_EQ(mgr->GetCommand(1), nullptr);
    log.clear();
    mgr->DoCommand(12, nullptr);
    mgr->DoCommand("GONE", nullptr);
    mgr->DoLastCommand();  // the history entry of the freed command runs nothing
    EXPECT_TRUE(log.empty());

    RecCommand* next = add(12, "Gone");
    EXPECT_EQ(mgr->GetCommandByID(12), next);
    EXPECT_EQ(mgr->GetCommandByName("GONE"), next);
    mgr->UnRegisterAllCommand();  // logs only the living
    EXPECT_EQ(mgr->GetCount(), 2);
}

// The state-change hook a command keeps after its manager is gone does
// nothing, for indexed commands and for a second command of an id alike.
TEST_F(CommandManagerTest, AHookOutlivingItsManagerDoesNothing) {
    RecCommand* first = add(2001, "FIRST");
    RecCommand* dupId = add(2001, "SECOND");
    mgr.reset();
    first->SetCaption("x");
    dupId->SetCaption("y");
    dupId->SetEnabled(false);
    EXPECT_TRUE(host.stateChanges.empty());
}

TEST_F(CommandManagerTest, UnRegisterAllFreesTheAddinsCommands) {
    add(100, "SYS");
    auto* addin = new RecCommand(30000, "ADDIN", &log);
    mgr->RegisterCommand(addin);  // the manager frees it
    mgr->UnRegisterAllCommand();
    EXPECT_EQ(mgr->GetCount(), 1);
    EXPECT_EQ(mgr->GetCommandByID(30000), nullptr);
}

// The session library owns its security commands (ids far above 30000) and
// frees them itself when it withdraws them: the manager only removes them.
TEST_F(CommandManagerTest, UnRegisterAllLeavesTheSecurityCommandsToTheSession) {
    struct Owned : SecurityCommand {
        explicit Owned(bool* AFreed) : SecurityCommand(100000000, "600000.SH", "A"), freed(AFreed) {}
        ~Owned() override { *freed = true; }
        bool* freed;
    };
    bool freed = false;
    auto security = std::make_unique<Owned>(&freed);
    mgr->RegisterCommand(security.get());
    mgr->UnRegisterAllCommand();
    EXPECT_EQ(mgr->GetCommandByID(100000000), nullptr);
    EXPECT_EQ(mgr->GetCommandByName("600000.SH"), nullptr);
    EXPECT_FALSE(freed);
    if (freed)
        (void)security.release();  // already gone: do not free it twice
}

}  // namespace
