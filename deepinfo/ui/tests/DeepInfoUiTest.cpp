// The deep-information add-in and page over doubles of the context: the
// commands and their rights, the kinds of securities, the page's tree,
// request and answer (the stand-in's own data XML), and the grid's texts.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>

#include "core/commands/ZrCommand.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/sector/tests/SectorFakes.h"
#include "deepinfo/data/uZrF9RowFilter.h"
#include "deepinfo/data/uZrF9SecRules.h"
#include "deepinfo/ui/uZrF9CellText.h"
#include "deepinfo/ui/uZrF9GridContainer.h"
#include "deepinfo/ui/uZrF9Manager.h"
#include "deepinfo/ui/uZrQ1104AddInBase.h"
#include "deepinfo/ui/udlgSecConditions.h"
#include "deepinfo/ui/ufrmDetailView.h"
#include "deepinfo/ui/ufrmF9SecInfo.h"
#include "deepinfo/ui/ufrmF9Select.h"
#include "deepinfo/ui/ufrmF9SubjectView.h"
#include "outside/tools/Tools.h"
#include "shell/uZrLoadStaticAddIns.h"
#include "testkit/LoginService.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/F9DataService.h"
#include "testkit/standin/Universe.h"
#include "widgets/grid/F9DataGridView.h"

namespace deepinfo::ui {
namespace {

using namespace deepinfo::data;

// The command manager's part the add-in needs: registration, and running
// by id or name after the right check (a refusal is raised).
class Commands : public TZrRefCounted, public IZrCommand {
public:
    // Not owned, and kept in the order of registration, which the test of the fifteen commands
    // compares.
    std::vector<TZrCommand*> list;
    // Ids as decimal text, noted before the right is checked, so a refused command is listed as
    // well.
    std::vector<std::string> ran;
    // While this is null, run refuses whatever it is given.
    ZrPtr<IZrPrincipal> principal;
    TStringList prohibited;
    std::int32_t GetCount() override { return std::int32_t(list.size()); }
    TZrCommand* GetCommand(std::int32_t i) override { return list.at(std::size_t(i)); }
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
    void RegisterCommand(TZrCommand* c) override { list.push_back(c); }
    void RemoveCommand(TZrCommand* c) override { std::erase(list, c); }
    // Both DoCommand forms end here. A null command, the result of an unknown id or name, is
    // ignored without a note. F9 comes through twice: command 1400 runs the command of the
    // security's kind from inside its own Execute, which leaves "1400", "1401" in ran.
    void run(TZrCommand* c, TZrParamInfo* p) {
        if (!c)
            return;
        ran.push_back(std::to_string(c->CommandID()));
        // Raised before Execute, so a refused command has had no effect of its own when the caller
        // catches the exception.
        if (!principal || !principal->IsAuthorized(c->FunctionID()))
            throw EAuthorizationException("对不起，您没有访问此模块的权限！");
        c->Execute(p);
    }
    void DoCommand(std::uint32_t id, TZrParamInfo* p) override { run(GetCommandByID(id), p); }
    void DoCommand(const std::string& n, TZrParamInfo* p) override { run(GetCommandByName(n), p); }
    void DoNextCommand() override {}
    void DoPriorCommand() override {}
    void DoFirstCommand() override {}
    void DoLastCommand() override {}
    void DoHomeCommand() override {}
    TStringList& GetProhibitList() override { return prohibited; }
};

// The publisher's part: the requests handed in and withdrawn.
class Publisher : public TZrRefCounted, public IZrPublisher {
public:
    // Copies of the requests, readable after the page's own object is gone. Nothing is ever
    // delivered from here: a test hands the answer to the page itself through DoDataReceive.
    std::vector<TZrDataReq> subscribed;
    std::vector<std::string> withdrawn;
    void SubscribeData(std::unique_ptr<TZrDataReq> r, IZrSubscriber*) override { subscribed.push_back(*r); }
    void SubscribeData(std::unique_ptr<TZrDataReq> r, IZrSubscriber* s, bool& ok) override {
        // Reports acceptance and passes the request to the other overload, so both forms of
        // subscribing land in the one list.
        ok = true;
        SubscribeData(std::move(r), s);
    }
    // Noted by its action, to be compared with the FAction of the request it ends. The overload
    // that withdraws a whole subscriber leaves no note, so the length of this list counts single
    // requests.
    void UnSubscribeData(const TZrDataReq& r, IZrSubscriber*) override { withdrawn.push_back(r.FAction); }
    void UnSubscribeData(IZrSubscriber*) override {}
};

// The context the add-in works against. It adds a recording publisher, the page list and the
// master handle to the basic double; the commands, user, configuration and cache are put in by the
// fixture's SetUp, and a test may swap them before it runs a command.
class Context
    : public zrfakes::BasicContext<fakes::Cache, zrfakes::Session, zrfakes::User, zrfakes::Configuration, Commands> {
public:
    ZrPtr<Publisher> publisher = zrMake<Publisher>();
    ZrPtr<zrfakes::Pages> pages = zrMake<zrfakes::Pages>();
    // The window the next command works for. A test acts as a second master page by putting
    // another widget's address here.
    ZrHandle master = 0;
    // The texts of exceptions that were shown to the user and not raised to the caller.
    std::vector<std::string> errors;
    std::vector<std::uint32_t> keyCommands;
    ZrPtr<IZrPublisher> GetPublisher() override { return publisher; }
    ZrPtr<IZrPage> GetPages() override { return pages; }
    ZrHandle GetMasterPageHandle() override { return master; }
    void DoException(void*, const std::exception& e) override { errors.push_back(e.what()); }
    void SetSystemKeyCommand(std::uint8_t k, std::uint32_t id, TShiftState s) override {
        // Takes the bare F9 key alone; a registration with Shift, Ctrl or Alt, or for another key,
        // leaves no entry.
        if (k == kF9Key && s == 0)
            keyCommands.push_back(id);
    }
};

// Brings the add-in up as the shell does, through the registry of compiled-in add-ins, with
// doubles around it. Tests drive it by commands and look at the page the manager made for the
// current master. Most of the page's work is queued, so a command is followed by settle(), and an
// answer by read().
class DeepInfo : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("TARSK_SOURCE_DIR");
        ASSERT_TRUE(source);
        // The user directory lies in this test's temporary directory. A file written as
        // "user/etc/F9/..." is therefore found as the user's own copy and takes the place of the
        // one in the source tree.
        tools::Configure({source, dir.path() / "user"});
        context = zrMake<Context>();
        context->commands = zrMake<Commands>();
        // The pages are the manager's: the list only records them.
        context->pages->holdActive = false;
        context->configuration = zrMake<zrfakes::Configuration>();
        context->user = zrMake<zrfakes::User>();
        // "S" is an ordinary role whose rights are checked; "S7" sees every kind, and the tests
        // switch to it where the check is to be passed over.
        context->user->role = "S";
        auto principal = zrMake<zrfakes::Principal>();
        // The fund right is left out on purpose for the refusal test; tests that open funds add
        // "F_F9FUND" themselves.
        principal->rights = {"F_BASE", "F_F9STOCK", "F_F9HKSTOCK"};
        // Context and command manager share this one principal, so a right added through the
        // pointer later on counts for both.
        rights = principal.get();
        context->principal = principal;
        context->commands->principal = principal;
        context->cache = zrMake<fakes::Cache>();
        for (const auto& [code, name, type] :
             std::vector<std::tuple<std::string, std::string, std::string>>{{"600000.SH", "浦发银行", "A"},
                                                                            {"600036.SH", "招商银行", "A"},
                                                                            {"000001.OF", "华夏成长", "OF"},
                                                                            {"500001.SH", "基金金泰", "J"},
                                                                            {"0001.HK", "长和", "X"},
                                                                            {"0005.HK", "汇丰控股", "X"},
                                                                            {"IF0701.CFF", "沪深300指数期货", "FU"}})
            context->cache->security(code, name, type);
        // The steps depend on each other: the registration makes "Q1104.DLL" findable, Create
        // comes before GetAddIn, and the context is set before RegisterCommands, which enters the
        // commands in that context's command manager.
        registerStartupDeepInfo();
        const shell::TZrCompiledInProcs* procs = shell::CompiledInAddIns().Find("Q1104.DLL");
        ASSERT_TRUE(procs);
        procs->Create();
        addIn = procs->GetAddIn();
        addIn->SetContext(context.get());
        addIn->RegisterCommands();
        host = std::make_unique<QWidget>();
        host->resize(1000, 700);
        // A master page is known by its widget's address, which is what page() looks the add-in's
        // page up by.
        context->master = reinterpret_cast<ZrHandle>(host.get());
    }
    void TearDown() override {
        // A failed assertion in SetUp still leads here, so the add-in may be null. The commands
        // are withdrawn while the context that lists them is alive.
        if (addIn)
            addIn->UnRegisterCommands();
        if (const shell::TZrCompiledInProcs* procs = shell::CompiledInAddIns().Find("Q1104.DLL"))
            procs->Finalize();
        addIn = nullptr;
        host.reset();
        // The configured directories outlast a test, so they are reset before the temporary
        // directory is deleted with the fixture.
        tools::Configure({});
    }
    // The page of the current master, or null when the manager has been freed or holds no page for
    // that master. It is looked up afresh on each call, so the result changes with
    // context->master.
    TfrmF9SecInfo* page() {
        TZrF9Manager* m = TZrF9Manager::GetInstance();
        return m ? m->PageOf(context->master) : nullptr;
    }
    // The queued steps of the page (tree, subject) run.
    static void settle() {
        // One queued step may queue the next, as the tree does for the subject, so a single round
        // is not enough. This does not wait for a worker thread; read() does that.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The stand-in's answer to a request.
    std::string document(const TZrDataReq& ARequest) {
        // Made once and shared by the tests in this process. The service is built anew for each
        // call, because its work directory and journal belong to the running test.
        static const std::vector<testkit::standin::Security> universe = testkit::standin::makeUniverse(1, 202612);
        testkit::standin::F9DataService service(universe, 1, dir.path() / "work", dir.path() / "journal.txt",
                                                testkit::LoginService::sessionKey(), 20261229);
        return service.document(ARequest.FMid, ARequest.FZelmCode);
    }
    // Until the page has read and shown what it was handed.
    bool read() {
        // The events have to be pumped while waiting, since the worker's result is shown on this
        // thread. False means that the wait ran out; a page must exist.
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return !page()->IsReading();
        });
    }
    // Hands the page the stand-in's answer to its last request.
    void answer(TZrResponseStatus AStatus = rsSuccess) {
        ASSERT_FALSE(context->publisher->subscribed.empty());
        // A copy and not a reference: handling the answer may subscribe again, and a growing
        // vector would move its elements.
        const TZrDataReq req = context->publisher->subscribed.back();
        page()->DoDataReceive(&req, AStatus, document(req));
        // ASSERT leaves this helper alone; the calling test goes on after a failure here.
        ASSERT_TRUE(read());
    }
    // Grid by grid, the column captions first and then the cells row by row. The result is a flat
    // list, fit for looking a text up but not for telling where it stood.
    std::vector<std::string> gridTexts() {
        std::vector<std::string> out;
        for (widgets::TZrF9DataGridView* g : page()->View()->Grids()) {
            widgets::TZrF9DataGrid& grid = g->grid();
            for (int c = 0; c < grid.Columns().ColumnCount(); ++c)
                out.push_back(grid.Columns().GetColumn(c)->Caption);
            for (int n = 0; n < grid.Nodes().Count(); ++n)
                for (int c = 0; c < grid.Columns().ColumnCount(); ++c)
                    out.push_back(grid.Nodes().GetNode(n)->GetValue(c));
        }
        return out;
    }

    // The dialog of that kind the owner shows, or null.
    template <class T>
    static T* shownChild(QWidget* AOwner) {
        // The search covers all levels below the owner. A closed dialog remains a child until it
        // is deleted, so being visible is what marks the one in use.
        for (T* dialog : AOwner->findChildren<T*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Declared first and so destroyed last, after the context, the add-in and the host widget.
    testkit::TempDir dir;
    ZrPtr<Context> context;
    // Not owned; valid for as long as the context or the command manager holds the principal.
    zrfakes::Principal* rights = nullptr;
    ZrPtr<IZrAddIn> addIn;
    std::unique_ptr<QWidget> host;
};

// The type and the code decide together: "FU" gives index futures, plain futures or overseas
// futures depending on the code. "if0701.cff" counts as plain futures, so the code is compared
// with its letter case. An unknown type such as "ZZ" ends as stOthers.
TEST(F9SecRules, KindsOfSecurities) {
    const struct {
        const char* type;
        const char* code;
        TZrF9SecType kind;
    } cases[] = {
        {"A", "600000.SH", stStock},     {"FU", "IF0701.CFF", stIndexFutures},
        {"FU", "if0701.cff", stFutures}, {"FU", "CL0801.NYM", stOverSeaFutures},
        {"NM", "CL0801.NYM", stFutures}, {"S", "133333.MI", stMSCIIndex},
        {"S", "000300.SH", stIndex},     {"OF", "J11041.OF", stTrader},
        {"OF", "000001.OF", stFund},     {"ORD", "AAPL.O", stOthers},
        {"O", "AAPL.O", stOverSeaStock}, {"O", "1101.TW", stTWStock},
        {"x", "0005.HK", stHKStock},     {"YHLC", "LC073653.LC", stFiscal},
        {"ZZ", "1.X", stOthers},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F9SecTypeOf(c.type, c.code), c.kind) << c.type << " " << c.code;
    // Every kind but stNone has its row; index futures open their own command.
    int count = 0;
    // The count is an output; the start value of 0 merely makes a call that sets nothing show up.
    F9SecTypeMappings(count);
    EXPECT_EQ(count, 23);
    EXPECT_EQ(GetF9CommandID(stIndexFutures), 6201u);
    EXPECT_EQ(GetF9SubjectPrefix(stHKStock), "CHINAOVERSEASTOCK");
    EXPECT_EQ(GetF9SubjectPrefix(stNone), "");
    EXPECT_EQ(F9FunctionRight(stOverSeaStock), "");
    // A small "s" does as well: the page tests set "S7" and get the same treatment. "S" without
    // the digit does not qualify.
    EXPECT_TRUE(F9RoleSeesEveryKind("s7"));
    EXPECT_FALSE(F9RoleSeesEveryKind("S"));
}

TEST_F(DeepInfo, FifteenCommandsAndTheF9Key) {
    std::vector<std::string> names;
    for (TZrCommand* c : context->commands->list)
        names.push_back(std::to_string(c->CommandID()) + " " + c->CommandName());
    // Id and name are compared in the order of registration, so a command that is added, dropped
    // or moved shows up here.
    const std::vector<std::string> expected = {"1400 F9",          "1401 F9STOCK",   "3401 F9BOND",
                                               "2401 F9FUND",      "2402 F_BASE",    "6201 F9INDEXFUTURE",
                                               "6202 F9COMMODITY", "4201 F9INDEX",   "5201 F9HKSTOCK",
                                               "5202 F9HKWARRANT", "5203 F9TWSTOCK", "4202 F9MSCIINDEX",
                                               "2964 F9YHLC",      "2965 F9JHLC",    "2966 F9ZQXL"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(context->commands->GetCommandByID(2402)->CommandDesc(), "FACTSHEET");
    EXPECT_EQ(context->commands->GetCommandByID(1400)->CommandAliases(), (TStringList{"F9", "深度资料", "09"}));
    EXPECT_EQ(context->keyCommands, std::vector<std::uint32_t>{1400});
}

TEST_F(DeepInfo, F9RunsTheKindsCommandUnderItsRight) {
    // No current security: 600000.SH.
    context->commands->DoCommand(1400, nullptr);
    EXPECT_EQ(context->current, "600000.SH");
    EXPECT_EQ(context->commands->ran, (std::vector<std::string>{"1400", "1401"}));
    ASSERT_TRUE(page());
    // A fund without its right: 2401 refused, the page keeps its tree.
    settle();
    // Kept as an address: the same pointer after the refusal shows that no new tree was loaded,
    // which the subjects' names alone could not tell.
    const TZrSubject* before = page()->RootSubject();
    context->current = "500001.SH";
    EXPECT_THROW(context->commands->DoCommand(1400, nullptr), EAuthorizationException);
    EXPECT_EQ(context->commands->ran.back(), "2401");
    EXPECT_EQ(page()->RootSubject(), before);
    // Role S7 opens it without a command-level check (and is logged).
    context->user->role = "S7";
    // Emptied so that the next comparison sees this run alone. "1400" without a "2401" behind it
    // shows that the fund was opened directly and not by its own command.
    context->commands->ran.clear();
    context->commands->DoCommand(1400, nullptr);
    EXPECT_EQ(context->commands->ran, std::vector<std::string>{"1400"});
    EXPECT_EQ(page()->SecType(), stFund);
    // Index futures open under their own command and right.
    context->user->role = "S";
    context->current = "IF0701.CFF";
    context->commands->ran.clear();
    context->commands->DoCommand(1400, nullptr);
    EXPECT_EQ(context->commands->ran, (std::vector<std::string>{"1400", "6201"}));
    // The Hong Kong command takes the four-digit sample the cache knows.
    context->commands->DoCommand(5201, nullptr);
    // The current security was an index future, which the Hong Kong command cannot show, so its
    // sample replaced it.
    EXPECT_EQ(context->current, "0001.HK");
    // An unknown security: shown as an error, nothing raised.
    context->current = "999999.XX";
    context->user->role = "S7";
    context->commands->DoCommand(1400, nullptr);
    // The whole list is compared, so this also shows that the refusal further up was raised
    // without being reported here.
    EXPECT_EQ(context->errors, std::vector<std::string>{"该品种暂无深度资料!"});
}

TEST_F(DeepInfo, TwoMasterPagesGetTwoPages) {
    context->current = "600000.SH";
    context->commands->DoCommand(1401, nullptr);
    TfrmF9SecInfo* first = page();
    QWidget second;
    context->master = reinterpret_cast<ZrHandle>(&second);
    context->commands->DoCommand(1401, nullptr);
    // The manager keeps one page per master. The first page lives on beside the second, and
    // returning to its master finds the same object again.
    EXPECT_NE(page(), first);
    context->master = reinterpret_cast<ZrHandle>(host.get());
    context->commands->DoCommand(1401, nullptr);
    EXPECT_EQ(page(), first);
    // Done here and not left to TearDown: the second master is a local widget that is gone when
    // this body ends, and the pages are to go before it.
    TZrF9Manager::FreeInstance();
}

TEST_F(DeepInfo, ThePageAsksForTheDefaultSubjectAndShowsItsGrid) {
    context->current = "600000.SH";
    context->commands->DoCommand(1401, nullptr);
    settle();
    TfrmF9SecInfo* p = page();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->CurrentSubject());
    // "个股资料\公司资料\公司概况": the last part, at any depth.
    EXPECT_EQ(p->CurrentSubject()->Name(), "公司概况");
    EXPECT_EQ(p->Tree()->currentItem()->text(0).toStdString(), "公司概况");
    ASSERT_EQ(context->publisher->subscribed.size(), 1u);
    const TZrDataReq req = context->publisher->subscribed.back();
    // The path "stock/profile" is escaped in the query, its slash turning into %2F, while the code
    // with its dot goes in as it is.
    EXPECT_EQ(req.FAction, "/pelmo/getf9file.aspx?mid=stock%2Fprofile&w=600000.SH");
    EXPECT_EQ(req.FServerAlias, "pelmodataserver");
    EXPECT_TRUE(req.FCompressed && req.FEncrypted);
    answer();
    const std::vector<std::string> texts = gridTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "浦发银行"), texts.end()) << texts.size();
    // An answer ends its request: one subscription, and one withdrawal with the same action.
    EXPECT_EQ(context->publisher->withdrawn, std::vector<std::string>{req.FAction});
    // Another security of the kind reshows the subject without a new tree.
    const TZrSubject* root = p->RootSubject();
    EXPECT_TRUE(p->DoSecurityCommand("600036.SH"));
    settle();
    // The same address means that the tree was kept. Both codes are stocks, so just the request
    // changes, from 600000.SH to 600036.SH.
    EXPECT_EQ(p->RootSubject(), root);
    EXPECT_EQ(context->publisher->subscribed.back().FAction, "/pelmo/getf9file.aspx?mid=stock%2Fprofile&w=600036.SH");
    // A failed answer is withdrawn too and changes nothing.
    answer(rsFailed);
    // One withdrawal for the first answer and one for the failed one; a failure does not leave its
    // request open.
    EXPECT_EQ(context->publisher->withdrawn.size(), 2u);
    // A Hong Kong stock loads its own tree and asks with its code.
    EXPECT_TRUE(p->DoSecurityCommand("0005.HK"));
    settle();
    EXPECT_EQ(p->SecType(), stHKStock);
    // The kind changed from stock to Hong Kong stock, and with it the subject file, so here the
    // address has to differ.
    EXPECT_NE(p->RootSubject(), root);
    EXPECT_NE(context->publisher->subscribed.back().FAction.find("&w=0005.HK"), std::string::npos);
    answer();
    EXPECT_FALSE(p->View()->Grids().empty());
    TZrF9Manager::FreeInstance();
}

// A subject file a server pushed never replaces the installation's tree,
// and one that does not read (the user's own copy, say: no XML, another
// root, nested past the tree depth) leaves the page on the tree it shows.
TEST_F(DeepInfo, ASubjectFileThatDoesNotReadKeepsTheTreeShown) {
    context->current = "600000.SH";
    context->commands->DoCommand(1401, nullptr);
    settle();
    TfrmF9SecInfo* p = page();
    ASSERT_TRUE(p && p->RootSubject());
    dir.write("user/pushed/F9/CHINAOVERSEASTOCKsubjects.xml", "<subject><unclosed>");
    EXPECT_TRUE(p->DoSecurityCommand("0005.HK"));
    settle();
    EXPECT_EQ(p->SecType(), stHKStock);
    ASSERT_TRUE(p->RootSubject());
    // The pushed file holds broken XML, so a tree with subjects in it can come only from the
    // installation's file.
    EXPECT_GT(p->RootSubject()->SubSubjectCount(), 0);
    const TZrSubject* shown = p->RootSubject();
    const int items = p->Tree()->topLevelItemCount();
    ASSERT_GT(items, 0);
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "<subject name=\"s\">";
    for (const std::string& bytes : {std::string("<subject><unclosed>"), std::string("<other name=\"x\"/>"), deep}) {
        dir.write("user/etc/F9/stocksubjects.xml", bytes);
        // The new tree is read before the page gives up the old one. The checks below look at
        // tree, kind and item count together, as a page that switched its kind but kept the old
        // tree would ask for the wrong subjects.
        EXPECT_THROW(p->SetSecType(stStock), EConfigurationError);
        settle();
        EXPECT_EQ(p->RootSubject(), shown);
        EXPECT_EQ(p->SecType(), stHKStock);
        EXPECT_EQ(p->Tree()->topLevelItemCount(), items);
    }
    TZrF9Manager::FreeInstance();
}

// The tree holds every subject of the file, marked visible or not, and
// each node the default subject's name matches is selected in turn: the
// last one is shown, asked for once.
TEST_F(DeepInfo, TheTreeHoldsEverySubjectAndStepsThroughTheNodesTheNameMatches) {
    // The default's last part, "利润表", occurs twice here, under "合并报表" and under "母公司报表". The
    // selection passes through the first and ends on the second, whose path is
    // "stock/parentincome". The middle part "财务报表" names no node at all and does not hinder the
    // match.
    dir.write("user/etc/F9/stocksubjects.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<subject name="个股资料" defaultSubject="个股资料\财务报表\利润表" visible="true">
  <subject name="合并报表" visible="true"><subject name="利润表" path="stock/income" visible="true"/></subject>
  <subject name="母公司报表">
    <subject name="利润表" path="stock/parentincome"/>
    <subject name="现金流量表" path="stock/parentcash" visible="false"/>
  </subject>
</subject>)");
    context->current = "600000.SH";
    context->commands->DoCommand(1401, nullptr);
    settle();
    TfrmF9SecInfo* p = page();
    ASSERT_TRUE(p && p->CurrentSubject());
    // The root subject has no node of its own; its two children are the top level.
    ASSERT_EQ(p->Tree()->topLevelItemCount(), 2);
    EXPECT_EQ(p->Tree()->topLevelItem(1)->text(0).toStdString(), "母公司报表");
    // Two although "现金流量表" is marked visible="false": the mark does not keep a subject out of the
    // tree.
    EXPECT_EQ(p->Tree()->topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(p->CurrentSubject()->FPath, "stock/parentincome");
    // Both nodes bear the same text, so it takes the parent to tell which one is current.
    EXPECT_EQ(p->Tree()->currentItem()->parent(), p->Tree()->topLevelItem(1));
    // Passing over the first match must not send a request for "stock/income"; the subject the
    // selection ends on is the one asked for.
    ASSERT_EQ(context->publisher->subscribed.size(), 1u);
    EXPECT_EQ(context->publisher->subscribed.back().FMid, "stock/parentincome");
    TZrF9Manager::FreeInstance();
}

// The caption names the conditions a subject starts with, and "还原" brings
// them back after the user changed them.
TEST_F(DeepInfo, TheCaptionNamesTheSubjectsDefaultConditions) {
    context->current = "600000.SH";
    context->commands->DoCommand(1401, nullptr);
    settle();
    TfrmF9SecInfo* p = page();
    ASSERT_TRUE(p);
    // MatchRecursive alone still compares the whole text, as MatchExactly is zero in Qt; it only
    // adds the nodes below the top level.
    const QList<QTreeWidgetItem*> found = p->Tree()->findItems("利润表", Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    p->Tree()->setCurrentItem(found.front());
    settle();
    answer();
    const std::string defaults = "利润表(年报 和 中报 和 一季报 和 三季报)";
    EXPECT_EQ(p->View()->SubjectCaption(), defaults);
    // The annual reports only, as the filter dialog's OK leaves it.
    TZrCondition* period = p->CurrentSubject()->FConditions.Items(0);
    ASSERT_TRUE(period);
    // Starts at 1 to leave the first item, the annual report, ticked. With the three others
    // cleared the caption shrinks to "利润表(年报)".
    for (int i = 1; i < period->ItemCount(); ++i)
        period->Objects(i)->FSelected = false;
    // The dialog is not run in this test, so its work is done by hand: the items' ticks are
    // changed, the view is given the new text, and Refresh brings it into the caption.
    p->View()->ConditionText = p->CurrentSubject()->GetDefaultConditionText(true);
    p->View()->Refresh();
    EXPECT_EQ(p->View()->SubjectCaption(), "利润表(年报)");
    // The same subject for another security keeps the choice.
    EXPECT_TRUE(p->DoSecurityCommand("600036.SH"));
    settle();
    EXPECT_EQ(p->View()->SubjectCaption(), "利润表(年报)");
    QAction* reset = nullptr;
    for (QAction* a : p->findChild<QToolBar*>("Toolbar1")->actions())
        if (a->text() == QString::fromUtf8("还原"))
            reset = a;
    ASSERT_TRUE(reset && reset->isVisible());
    reset->trigger();
    EXPECT_EQ(p->View()->SubjectCaption(), defaults);
    // The pointer taken before the reset is still good, as the ticks are restored in the same
    // condition and no new one is made.
    EXPECT_EQ(period->SelCount(), 4);
    TZrF9Manager::FreeInstance();
}

TEST_F(DeepInfo, TheFilterButtonRunsTheConditionsDialog) {
    context->current = "600000.SH";
    context->commands->DoCommand(1401, nullptr);
    settle();
    TfrmF9SecInfo* p = page();
    ASSERT_TRUE(p && p->CurrentSubject());
    answer();
    // Pins the day, so the range offered by the dialog is known. The end date below is never set,
    // and "20240531" comes from here.
    p->Today = [] { return QDate(2024, 5, 31); };
    // Cancel changes nothing.
    p->ShowFilterDialog();
    // ShowFilterDialog has already returned with its dialog open, so the test can find it among
    // the page's children and work it without a nested loop.
    TdlgSecConditions* dialog = shownChild<TdlgSecConditions>(p);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "筛选条件");
    dialog->reject();
    settle();
    EXPECT_TRUE(p->View()->IsCustomTimeCondition());
    EXPECT_EQ(p->View()->ConditionText, "");
    // A date range confirmed reaches the view and its caption.
    p->ShowFilterDialog();
    dialog = shownChild<TdlgSecConditions>(p);
    ASSERT_TRUE(dialog);
    dialog->SetActiveTab(2);
    dialog->dtpBegin->setDate(QDate(2021, 1, 1));
    // The same path as the OK button. The begin date alone was changed; the view receives it
    // together with the untouched end date.
    dialog->actOKExecute();
    settle();
    EXPECT_FALSE(shownChild<TdlgSecConditions>(p));
    // True after Cancel and false now: a confirmed range takes over from the subject's own time
    // condition.
    EXPECT_FALSE(p->View()->IsCustomTimeCondition());
    ASSERT_TRUE(p->View()->CustomTimeCondition());
    EXPECT_EQ(p->View()->CustomTimeCondition()->FBegin, "20210101");
    EXPECT_EQ(p->View()->CustomTimeCondition()->FEnd, "20240531");
    EXPECT_NE(p->View()->SubjectCaption().find("(从 2021-01-01 到 2024-05-31"), std::string::npos)
        << p->View()->SubjectCaption();
    TZrF9Manager::FreeInstance();
}

TEST_F(DeepInfo, AnAnswerNoReaderReadsClearsTheView) {
    context->current = "600000.SH";
    context->commands->DoCommand(1401, nullptr);
    settle();
    const TZrDataReq req = context->publisher->subscribed.back();
    // The status says success, so it is the text that fails. The view ends up without data and
    // without grids, unlike after a failed status, which leaves it as it was.
    page()->DoDataReceive(&req, rsSuccess, "<not xml");
    ASSERT_TRUE(read());
    EXPECT_EQ(page()->View()->Data(), nullptr);
    EXPECT_TRUE(page()->View()->Grids().empty());
    TZrF9Manager::FreeInstance();
}

// An answer is read off the user-interface thread: the page answers at once
// and shows the tables when they are read; of two answers the later one is
// shown however their reads end; a page freed while it reads takes nothing.
TEST_F(DeepInfo, AnswersAreReadOnAWorkerAndTheLatestIsShown) {
    context->current = "600000.SH";
    context->commands->DoCommand(1401, nullptr);
    settle();
    const TZrDataReq req = context->publisher->subscribed.back();
    const std::string good = document(req);
    page()->DoDataReceive(&req, rsSuccess, good);
    // No events have been processed since the call, so even a worker that is already done cannot
    // have had its result shown.
    EXPECT_TRUE(page()->IsReading());
    EXPECT_EQ(page()->View()->Data(), nullptr) << "nothing shown before it is read";
    ASSERT_TRUE(read());
    EXPECT_NE(page()->View()->Data(), nullptr);

    // The two orders of one good and one unreadable answer. Bad then good must show the tables,
    // good then bad must leave none. No events run between the two calls, so both reads are under
    // way before either result can be taken up.
    for (const auto& [first, second, shown] :
         {std::tuple{std::string("<not xml"), good, true}, std::tuple{good, std::string("<not xml"), false}}) {
        page()->DoDataReceive(&req, rsSuccess, first);
        page()->DoDataReceive(&req, rsSuccess, second);
        ASSERT_TRUE(read());
        EXPECT_EQ(page()->View()->Data() != nullptr, shown);
    }

    // A QPointer turns null when its widget is destroyed, which lets the test ask about the page
    // after it was freed.
    const QPointer<TfrmF9SecInfo> reading = page();
    reading->DoDataReceive(&req, rsSuccess, good);
    TZrF9Manager::FreeInstance();
    EXPECT_FALSE(reading);
    // Gives a result that arrives after the page is gone its chance to be delivered; the test
    // passes when nothing comes of it.
    QCoreApplication::processEvents();
}

TEST_F(DeepInfo, UnitAndCurrencyBoxes) {
    context->current = "600000.SH";
    context->commands->DoCommand(1401, nullptr);
    settle();
    page()->SelectUnit("万元");
    // The chosen text is taken apart: "万元" sets the divisor 10000, and the description keeps "万"
    // without the "元". "USD: 0.1400" likewise yields the code before the colon and the factor
    // behind it.
    EXPECT_EQ(page()->View()->CurrencySetting.FUnit, 10000);
    EXPECT_EQ(page()->View()->CurrencySetting.FUnitDesc, "万");
    page()->SelectCurrency("USD: 0.1400");
    EXPECT_EQ(page()->View()->CurrencySetting.FDesCurrencyCode, "USD");
    EXPECT_DOUBLE_EQ(page()->View()->CurrencySetting.FFactor, 0.14);
    TZrF9Manager::FreeInstance();
}

TEST_F(DeepInfo, AWebSubjectAndItsLinks) {
    context->session = zrMake<zrfakes::Session>();
    context->session->servers = {{"F9SERVER", "127.0.0.1:9"}};
    auto pagr = zrMake<zrfakes::EmbeddingPagr>();
    context->pagr = pagr;
    // The fact sheet belongs to a fund, and the fixture grants no right to funds.
    rights->rights.push_back("F_F9FUND");
    // FACTSHEET: the sample fund at its fact sheet, a web subject.
    context->current = "600000.SH";
    context->commands->DoCommand(2402, nullptr);
    settle();
    EXPECT_EQ(context->current, "000001.OF");
    ASSERT_TRUE(page() && page()->CurrentSubject());
    EXPECT_EQ(page()->CurrentSubject()->Name(), "FactSheet");
    ASSERT_EQ(pagr->embedded.size(), 1u);
    // Server address, the subject's path and the full code with its suffix, joined in that order.
    EXPECT_EQ(pagr->embedded.front()->navigated,
              std::vector<std::string>{"http://127.0.0.1:9/F9/FactSheet.aspx?code=000001.OF"});
    // A "!" link of the page runs its command through the command manager
    // and stays; a plain link is followed.
    context->commands->ran.clear();
    // The part after the last slash is "!F9STOCK", which names command 1401 by its registered
    // name.
    std::string url = "http://127.0.0.1:9/F9/!F9STOCK";
    bool cancel = false;
    // Both arguments are passed by reference; cancel set to true tells the browser to stay on its
    // page, and it has to be reset before the next call.
    page()->DoBeforeUserNavigate(url, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(context->commands->ran, std::vector<std::string>{"1401"});
    url = "http://127.0.0.1:9/!PAGE(a,b)/next.htm";
    cancel = false;
    page()->DoBeforeUserNavigate(url, cancel);
    // "!PAGE(a,b)" stands in the middle of the address. The last part is "next.htm", so the link
    // is followed like any other.
    EXPECT_FALSE(cancel);
    // A command the user has no right to is refused by the manager.
    url = "http://127.0.0.1:9/!F9BOND";
    EXPECT_THROW(page()->DoBeforeUserNavigate(url, cancel), EAuthorizationException);
    TZrF9Manager::FreeInstance();
}

TEST_F(DeepInfo, AttachmentsAreSavedByTheirLastNameAndOnlyDocumentsAsked) {
    context->current = "600000.SH";
    context->commands->DoCommand(1401, nullptr);
    settle();
    // The page has already asked for its default subject, so the attachment's requests are counted
    // from here.
    const std::size_t before = context->publisher->subscribed.size();
    page()->ShowAttachment("a\\b\\report.pdf.zip");
    ASSERT_EQ(context->publisher->subscribed.size(), before + 1);
    const TZrDataReq req = context->publisher->subscribed.back();
    EXPECT_EQ(req.FReqID, "ATTACHMENT");
    // The address keeps the ".zip" and has its backslashes turned into slashes; the local name
    // beneath has lost the ".zip".
    EXPECT_EQ(req.FAction, "/ZelmNET/a/b/report.pdf.zip");
    EXPECT_EQ(std::filesystem::path(req.FLocalFile).filename(), "report.pdf");
    EXPECT_EQ(std::filesystem::path(req.FLocalFile).parent_path().filename(), "financeinfo2");
    // Three ways to be refused: "setup.exe" has no document extension, "run.sh.zip" is judged as
    // "run.sh" once its ".zip" is gone, and ".." leaves no name at all. None of them may add a
    // request.
    for (const char* refused : {"a\\setup.exe", "x/run.sh.zip", "a/.."})
        page()->ShowAttachment(refused);
    EXPECT_EQ(context->publisher->subscribed.size(), before + 1);
    TZrF9Manager::FreeInstance();
}

// The data view's clicks reach the page: an announcement's PDF is asked of
// the news server by its own path, a news text runs the news add-in's
// command with the security, a linked code shows that security.
TEST_F(DeepInfo, TheGridsClicksReachThePage) {
    context->current = "600000.SH";
    context->commands->DoCommand(1401, nullptr);
    settle();
    TfrmF9SecInfo* p = page();
    ASSERT_TRUE(p);
    TZrDataSet set("s");
    TZrDataTable* t = set.AddDataTable("公告00001");
    t->AddColumn("标题");
    t->AddColumn("全文")->FDataType = dtPDF;
    TZrDataRow* row = t->AddRow();
    row->SetValue(0, std::string("年度报告"));
    row->SetValue(1, std::string("pdf"));
    // The link sits on the cell and not on its text: the cell reads "pdf", while the attribute
    // holds the path on the server.
    row->CellAt(1)->FAttributes.Add("link", "F9Notice\\600000.SH\\20261201-1.pdf.zip");
    p->View()->DoAttachmentClick(*t->Columns(1), *row);
    const TZrDataReq req = context->publisher->subscribed.back();
    EXPECT_EQ(req.FReqID, "ATTACHMENT");
    EXPECT_EQ(req.FServerAlias, "NEWSSERVER");
    EXPECT_EQ(req.FAction, "/ZelmNET/F9Notice/600000.SH/20261201-1.pdf.zip");
    EXPECT_EQ(std::filesystem::path(req.FLocalFile).filename(), "20261201-1.pdf");

    // A news text: command 8510 with the row's caption and the security.
    struct News : TZrCommand {
        using TZrCommand::TZrCommand;
        // Filled during Execute with copies of the parameters, so they can be compared after the
        // call has returned.
        std::map<std::string, std::string> got;
        void Execute(TZrParamInfo* AParams) override {
            for (const char* k : {"table", "textid", "caption", "stockcode", "stockname", "infotype", "ismht"})
                got[k] = AParams->GetParam(k);
        }
    };
    // The command list does not own its entries, so this one is removed from the list and deleted
    // by hand further down.
    auto* news = new News(8510, "SHOWCONTENT", "F_BASE");
    context->commands->RegisterCommand(news);
    row->CellAt(0)->FAttributes.Add("link", "WebService:778:tb_object_1136");
    p->View()->DoLinkClick(*t->Columns(0), *row);
    // "WebService:778:tb_object_1136" is split at its colons into the text id 778 and the table,
    // which arrives in capitals. The caption is the text of the clicked cell; code and name are
    // those of the security on the page.
    EXPECT_EQ(news->got, (std::map<std::string, std::string>{{"table", "TB_OBJECT_1136"},
                                                             {"textid", "778"},
                                                             {"caption", "年度报告"},
                                                             {"stockcode", "600000.SH"},
                                                             {"stockname", "浦发银行"},
                                                             {"infotype", "2"},
                                                             {"ismht", "false"}}));
    // Taken out of the list before the delete, since a later lookup would otherwise read a freed
    // command.
    context->commands->RemoveCommand(news);
    delete news;
    // A linked security's file: that security, same kind, same tree.
    const TZrSubject* root = p->RootSubject();
    // Removes the news link first, so that the cell carries a single "link" for the next click.
    row->CellAt(0)->FAttributes.Clear();
    row->CellAt(0)->FAttributes.Add("link", "stock\\600036.SH.xml");
    p->View()->DoLinkClick(*t->Columns(0), *row);
    // "stock\600036.SH.xml" loses its folder and ".xml", and what remains is the code to show.
    EXPECT_EQ(context->current, "600036.SH");
    EXPECT_EQ(p->RootSubject(), root);
    TZrF9Manager::FreeInstance();
}

// "全部产品": the system sectors, a member's double click; the page shows it.
TEST_F(DeepInfo, TheSectorPickerChoosesTheSecurity) {
    struct SectorCache : fakes::Cache {
        ZrPtr<fakes::Sector> root = ZrPtr<fakes::Sector>(new fakes::Sector("root"));
        ZrPtr<IZrSector> GetSystemSectorRoot() override { return root; }
    };
    auto cache = zrMake<SectorCache>();
    cache->security("600000.SH", "浦发银行", "A");
    cache->security("600036.SH", "招商银行", "A");
    cache->security("0005.HK", "汇丰控股", "X");
    cache->root->add(ZrPtr<fakes::Sector>(cache->sector("银行", {"600036.SH", "0005.HK"})));
    // Replaced before the first command, so that both the page and the picker see the cache with
    // the sectors.
    context->cache = cache;
    context->current = "600000.SH";
    context->commands->DoCommand(1401, nullptr);
    settle();
    TfrmF9SecInfo* p = page();
    ASSERT_TRUE(p);
    p->ShowSectorPicker();
    TfrmF9Select* picker = shownChild<TfrmF9Select>(p);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->windowTitle().toStdString(), "Zelm资讯 :: All 所有品种");
    EXPECT_EQ(picker->lblMembers->text().toStdString(), "包含成份[总数=0]");
    // No member chosen: a double click does nothing.
    picker->lstSectorMembersDblClick();
    // Zero is the result of a dialog that has not been accepted; the check below adds that it is
    // still open.
    EXPECT_EQ(picker->result(), 0);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->tvwSystemSectors->topLevelItemCount(), 1);
    picker->tvwSystemSectors->setCurrentItem(picker->tvwSystemSectors->topLevelItem(0));
    EXPECT_EQ(picker->lblMembers->text().toStdString(), "包含成分[总数:2]");
    EXPECT_EQ(picker->lstSectorMembers->count(), 2);
    // Row 1 is the sector's second member, 0005.HK. Choosing it moves the page from a stock to a
    // Hong Kong stock, and so to another tree.
    picker->lstSectorMembers->setCurrentRow(1);
    picker->lstSectorMembersDblClick();
    settle();
    EXPECT_EQ(context->current, "0005.HK");
    EXPECT_EQ(p->SecType(), stHKStock);
    TZrF9Manager::FreeInstance();
}

// The security's name the headers show comes from the servers: plain text.
TEST_F(DeepInfo, TheHeadersShowTheSecuritysNameAsPlainText) {
    context->cache->security("600016.SH", "<b>民生</b>银行", "A");
    context->current = "600016.SH";
    context->commands->DoCommand(1401, nullptr);
    settle();
    TfrmF9SecInfo* p = page();
    ASSERT_TRUE(p && p->CurrentSubject());
    for (const char* name : {"Label1", "F9TreeHeader"}) {
        auto* label = p->findChild<QLabel*>(name);
        ASSERT_TRUE(label) << name;
        // A QLabel guesses the format by default and would draw the tags as bold type; set to
        // plain text, it shows them as the characters they are.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
        EXPECT_NE(label->text().toStdString().find("<b>民生</b>银行"), std::string::npos) << name;
    }
    TZrF9Manager::FreeInstance();
}

// Runs AStep for each modal window that comes up (the active modal widget)
// while it returns true. The next window is watched while the step runs, as
// a step may run a loop of its own.
struct TModalSteps {
    // Called once for each new modal window; returning false ends the watch.
    std::function<bool(QWidget*)> Step;
    // The window handled last, so that a poll does not run the step for it again while it is still
    // up. It turns null when the window is destroyed.
    QPointer<QWidget> Last;
    // Shared by all timers of one watch: whichever set it, the timer still polling removes itself
    // at its next tick.
    bool Done = false;
};
// Polls, because a modal window may hold its opener in an event loop where no line of the test
// gets to run. The steps are shared between the timers, and each window that comes up hands the
// watch from one timer to a new one.
void watchModal(QObject* AOwner, const std::shared_ptr<TModalSteps>& ASteps) {
    auto* poll = new QTimer(AOwner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, AOwner, ASteps] {
        if (ASteps->Done) {
            poll->deleteLater();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == ASteps->Last)
            return;
        // The order matters, since the step may open a further window and not return until that
        // one is closed. The current window is noted, this timer is stopped and its successor is
        // running before the step begins; otherwise nobody would see the inner window.
        ASteps->Last = modal;
        poll->stop();
        watchModal(AOwner, ASteps);
        ASteps->Done = !ASteps->Step(modal);
        // Not deleted directly, as this code runs inside the timer's own signal.
        poll->deleteLater();
    });
    poll->start(5);
}
// Returns at once, so it has to be called before the action that opens the window. The owner must
// outlive the whole watch; the tests pass the host widget and not the page they free.
void whileModal(QObject* AOwner, std::function<bool(QWidget*)> AStep) {
    watchModal(AOwner, std::make_shared<TModalSteps>(TModalSteps{std::move(AStep), {}, false}));
}

// A cache whose system sectors hold a bank and a fund.
struct SectorCache : fakes::Cache {
    ZrPtr<fakes::Sector> root = ZrPtr<fakes::Sector>(new fakes::Sector("root"));
    ZrPtr<IZrSector> GetSystemSectorRoot() override { return root; }
};

// Starts with a stock's page that shows one grid, whose second column opens a detail window when
// clicked. The tests then close or free windows from within one another's event loops, and watch
// the outcome through pointers that turn null with their widgets.
class DeepInfoWindows : public DeepInfo {
protected:
    void SetUp() override {
        DeepInfo::SetUp();
        auto cache = zrMake<SectorCache>();
        cache->security("600000.SH", "浦发银行", "A");
        cache->security("000001.OF", "华夏成长", "OF");
        cache->root->add(ZrPtr<fakes::Sector>(cache->sector("基金", {"000001.OF"})));
        // Put in before the first command, so that the page is made with the sectors in place.
        context->cache = cache;
        rights->rights.push_back("F_F9FUND");
        context->current = "600000.SH";
        context->commands->DoCommand(1401, nullptr);
        settle();
        p = page();
        ASSERT_TRUE(p && p->CurrentSubject());
        host->show();
        // A statement whose second column holds a nested table per row,
        // laid out with records as rows.
        auto set = std::make_unique<TZrDataSet>("s");
        TZrDataTable* t = set->AddDataTable("十大股东00000");
        t->AddColumn("报告期")->FDataType = dtQuarter;
        t->AddColumn("十大股东")->FDataType = dtTable;
        TZrDataTable* holders = set->AddDataTable("十大股东00001");
        holders->AddColumn("股东名称");
        for (const char* name : {"甲公司", "乙基金"})
            holders->AddRow()->SetValue(0, std::string(name));
        TZrDataRow* row = t->AddRow();
        row->SetValue(0, std::string("20241231"));
        // The cell refers to the other table of the same set. Both go to the view together when
        // the set is moved there, so the reference stays good.
        row->SetValue(1, TZrDataSet::RefOf(*holders));
        p->View()->SetData(std::move(set));
        p->View()->IsPivot = true;
        // Pivoted and not split, the statement makes one grid; the tests take the front one and
        // rely on its being the only one.
        p->View()->IsSplit = false;
        p->View()->Refresh();
        settle();
        ASSERT_EQ(p->View()->Grids().size(), 1u);
    }
    // Clicks the nested table's cell as the user does.
    void clickNestedTable() {
        widgets::TZrF9DataGridView* view = p->View()->Grids().front();
        view->paintNow();
        const gfx::Rect cell = view->grid().CellRect(1, 1);
        // Aimed at the middle of the cell's rectangle, so the click lands inside it whatever its
        // size.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left + cell.width() / 2, cell.top + cell.height() / 2));
    }
    // Windows open, close and are deleted by way of the event loop, so the condition is tested
    // again after each round of events. False means that the wait ran out.
    static bool pumpUntil(const std::function<bool()>& ADone) {
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return ADone();
        });
    }
    // Not owned, and not cleared when the page is freed; tests that delete the page follow it
    // through a QPointer instead.
    TfrmF9SecInfo* p = nullptr;
};

// The plain path: a nested table's cell, the detail window's "全部产品" and
// a fund. The page lays the fund's tree out, and with it frees the grid
// whose click opened the window: nothing of that grid is touched after.
TEST_F(DeepInfoWindows, AFundChosenInTheDetailWindowOfAGridsClick) {
    // Two windows are expected. The detail window's step triggers its first action and returns
    // true to keep the watch going; the picker that follows has its only member chosen, and false
    // ends the watch.
    whileModal(host.get(), [](QWidget* AModal) {
        if (auto* detail = dynamic_cast<TfrmDetailView*>(AModal)) {
            EXPECT_EQ(detail->GridContainer()->Grids().size(), 1u);
            detail->ToolBar()->actions().front()->trigger();  // 全部产品
            return true;
        }
        if (auto* picker = dynamic_cast<TfrmF9Select*>(AModal)) {
            picker->tvwSystemSectors->setCurrentItem(picker->tvwSystemSectors->topLevelItem(0));
            picker->lstSectorMembers->setCurrentRow(0);
            picker->lstSectorMembersDblClick();
        }
        return false;
    });
    clickNestedTable();
    // The window's own loop may have run inside the click or may run now; waiting for the page's
    // kind covers both.
    ASSERT_TRUE(pumpUntil([&] { return p->SecType() == stFund; }));
    EXPECT_EQ(context->current, "000001.OF");
    EXPECT_FALSE(QApplication::activeModalWidget());
    TZrF9Manager::FreeInstance();
}

// Each window's modal child up while its owner goes: the child goes with
// it, once, and nothing runs for it after. The sector picker's notice (a
// sector without a name) and the picker:
TEST_F(DeepInfoWindows, ASectorPickerFreedWhileItsNoticeIsUp) {
    // A child of the page, yet deleted by the test while its notice is up, so just the guarded
    // pointer is used afterwards.
    QPointer<TfrmF9Select> picker(new TfrmF9Select(context->cache.get(), p));
    picker->show();
    auto* unnamed = new QTreeWidgetItem(picker->tvwSystemSectors);
    unnamed->setText(0, " ");
    QPointer<QWidget> notice;
    whileModal(host.get(), [&](QWidget* AModal) {
        notice = AModal;
        // Runs inside the notice's event loop. The picker goes first, and the notice, being its
        // child, has to go with it and not be deleted a second time when that loop ends.
        delete picker.data();
        return false;
    });
    // Selecting the sector with the blank name is what raises the notice, so the watch was set up
    // beforehand.
    picker->tvwSystemSectors->setCurrentItem(unnamed);
    EXPECT_TRUE(pumpUntil([&] { return picker.isNull() && notice.isNull() && !QApplication::activeModalWidget(); }));
}

// The detail window's "全部产品" picker and the window.
TEST_F(DeepInfoWindows, ADetailWindowFreedWhileItsPickerIsUp) {
    QPointer<QWidget> detail, picker;
    whileModal(host.get(), [&](QWidget* AModal) {
        if (auto* d = dynamic_cast<TfrmDetailView*>(AModal)) {
            detail = d;
            d->ToolBar()->actions().front()->trigger();
            return true;
        }
        picker = AModal;
        // The second window is the picker; deleting the detail window that opened it has to take
        // the picker along.
        delete detail.data();
        return false;
    });
    clickNestedTable();
    EXPECT_TRUE(pumpUntil([&] { return picker.isNull() && detail.isNull() && !QApplication::activeModalWidget(); }));
    // No security was chosen, so the page is still there with its stock.
    EXPECT_EQ(p->SecType(), stStock);
    TZrF9Manager::FreeInstance();
}

// The data view's detail window and the page that holds the view.
TEST_F(DeepInfoWindows, APageFreedWhileADetailWindowIsUp) {
    const QPointer<TfrmF9SecInfo> page(p);
    QPointer<QWidget> detail;
    whileModal(host.get(), [&](QWidget* AModal) {
        detail = AModal;
        // The page owns the view, and the view opened the window: one delete has to bring down all
        // three while the click is still being handled.
        delete page.data();
        return false;
    });
    clickNestedTable();
    EXPECT_TRUE(pumpUntil([&] { return page.isNull() && detail.isNull() && !QApplication::activeModalWidget(); }));
    TZrF9Manager::FreeInstance();
}

// The page's own dialogs up while the page goes.
TEST_F(DeepInfoWindows, APageFreedWhileItsDialogIsUp) {
    // Both dialogs go through the same steps by way of member pointers. The first pass frees the
    // page, so the second finds none and opens a new one by command.
    for (void (TfrmF9SecInfo::*open)() : {&TfrmF9SecInfo::ShowFilterDialog, &TfrmF9SecInfo::ShowSectorPicker}) {
        if (!page()) {
            context->commands->DoCommand(1401, nullptr);
            settle();
        }
        QPointer<TfrmF9SecInfo> owner(page());
        ASSERT_TRUE(owner && owner->CurrentSubject());
        QPointer<QWidget> dialog;
        whileModal(host.get(), [&](QWidget* AModal) {
            dialog = AModal;
            delete owner.data();
            return false;
        });
        (owner.data()->*open)();
        // Page and dialog both have to be gone before the next pass, which installs a watch of its
        // own on the same host.
        EXPECT_TRUE(pumpUntil([&] { return owner.isNull() && dialog.isNull(); }));
    }
    TZrF9Manager::FreeInstance();
}

// A Hong Kong statement: the report-type box offers the subject's types,
// and a choice keeps only the rows of that type.
TEST_F(DeepInfo, TheHongKongReportTypeBoxFiltersTheStatement) {
    context->current = "0005.HK";
    context->commands->DoCommand(5201, nullptr);
    settle();
    TfrmF9SecInfo* p = page();
    ASSERT_TRUE(p);
    const QList<QTreeWidgetItem*> found = p->Tree()->findItems("综合损益表", Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    p->Tree()->setCurrentItem(found.front());
    settle();
    answer();
    auto* box = p->findChild<QComboBox*>("cbHKReportType");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->currentText().toStdString(), "全部");
    EXPECT_TRUE(p->View()->IsHKStock);
    // Applies the row filter to the view's tables with the report style now chosen, and collects
    // the types of the rows that pass. The filter is checked in this way apart from the drawn
    // grid, whose row count is compared further down.
    const auto types = [&] {
        std::set<std::string> out;
        for (const TZrDataTable* t : p->View()->GridTables())
            for (int r = 0; r < t->RowCount(); ++r)
                if (F9IsConditionMatch(
                        *t, *t->Rows(r),
                        data::F9ConditionList(*p->CurrentSubject(), true, nullptr, true, p->View()->HKReportStyle,
                                              std::chrono::system_clock::now())))
                    out.insert(ValueToText(t->Rows(r)->ValueByName("报告类型")));
        return out;
    };
    EXPECT_EQ(types(), (std::set<std::string>{"年报", "中报"}));
    p->SelectHKReportType("中报");
    EXPECT_EQ(p->View()->HKReportStyle, rtHkMiddleReport);
    EXPECT_EQ(p->View()->ConditionText, "中报");
    EXPECT_EQ(types(), std::set<std::string>{"中报"});
    // Counted while the interim reports alone are shown; with all types back the grid must have
    // more rows than this.
    const std::size_t shown = p->View()->Grids().front()->grid().Nodes().Count();
    p->SelectHKReportType("全部");
    // The box says "全部", while the text for the caption reads "累计报".
    EXPECT_EQ(p->View()->ConditionText, "累计报");
    EXPECT_GT(std::size_t(p->View()->Grids().front()->grid().Nodes().Count()), shown);
    TZrF9Manager::FreeInstance();
}

TEST(F9CellText, TextsByType) {
    TZrDataSet set("s");
    TZrDataTable* t = set.AddDataTable("t00001");
    TZrDataColumn* money = t->AddColumn("营业收入");
    money->FDataType = dtCurrency;
    TZrDataColumn* day = t->AddColumn("日期");
    day->FDataType = dtDate;
    TZrDataColumn* site = t->AddColumn("公司网站");
    TZrCurrencySetting setting;
    setting.FFactor = 1;
    setting.FUnit = 10000;
    TZrDataCell amount(12345678.0);
    // 12345678 times the factor 1, divided by the unit 10000, is 1234.5678: rounded to two places
    // and grouped by thousands.
    EXPECT_EQ(F9DrawnText(&amount, dtCurrency, setting, rpNormal), "1,234.57");
    TZrDataCell none;
    // A cell without a value is drawn as "--" and not as a zero amount.
    EXPECT_EQ(F9DrawnText(&none, dtCurrency, setting, rpNormal), "--");
    TZrDataCell empty(std::string("1900-01-01"));
    // The date 1900-01-01 counts as no date. The node's text and the drawn text differ for it: "-
    // -" in the first, nothing in the second.
    EXPECT_EQ(F9NodeText(empty, *day), "- -");
    EXPECT_EQ(F9DrawnText(&empty, dtDate, setting, rpNormal), "");
    TZrDataCell www(std::string("www.example.com"));
    F9NodeText(www, *site);
    EXPECT_EQ(www.FAttributes.ValueByName("link"), "HTTP://www.example.com");
    EXPECT_EQ(F9UnitFactor("亿元"), 1e8);
    // An unknown unit gives 1, which leaves amounts as they are.
    EXPECT_EQ(F9UnitFactor("斤"), 1);
}

}  // namespace
}  // namespace deepinfo::ui
