// The research add-in over doubles of the context: its registration, the
// eight commands' flags, and what the K-line and page commands ask of the
// quotes module.
#include <gtest/gtest.h>

#include "core/commands/ZrCommand.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/sector/tests/SectorFakes.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "research/data/uZrIQVDataCenterImpl.h"
#include "research/ui/uZrQVAddInBase.h"
#include "research/ui/uZrQVModuleCommands.h"
#include "shell/uZrLoadStaticAddIns.h"
#include "widgets/pages/ufrmChildPageBase.h"

#include <map>

namespace research::ui::test {
namespace {

// Keeps the registered commands as plain pointers in registration order, without owning them. A
// command must therefore be removed from the list before its owner destroys it.
class Commands : public zrfakes::RecordingCommands {
public:
    std::vector<TZrCommand*> list;
    void RegisterCommand(TZrCommand* c) override { list.push_back(c); }
    void RemoveCommand(TZrCommand* c) override { std::erase(list, c); }
    // Returns the first match, or null when no command has the id.
    TZrCommand* GetCommandByID(std::uint32_t id) override {
        for (TZrCommand* c : list)
            if (c->CommandID() == id)
                return c;
        return nullptr;
    }
};

// The fixture fills the inherited members, while the page list and master page handle live here so
// that a test can read or change them between two commands.
class Context
    : public zrfakes::BasicContext<fakes::Cache, zrfakes::Session, zrfakes::User, zrfakes::Configuration, Commands> {
public:
    ZrPtr<zrfakes::Pages> pages = zrMake<zrfakes::Pages>();
    // An arbitrary starting handle. The page test switches it to 8 to stand for a second master
    // page.
    ZrHandle masterPage = 7;
    ZrPtr<IZrPage> GetPages() override { return pages; }
    ZrHandle GetMasterPageHandle() override { return masterPage; }
};

// Records the quotes module's calls.
class HQ : public TZrRefCounted, public IHQGlobalCommand {
public:
    std::vector<std::string> calls;
    bool IsHQFormCreated() override { return true; }
    // Logged like a command, so the expected lists also show that the form is requested first,
    // even though IsHQFormCreated already answers true.
    bool CreateHQForm() override {
        calls.push_back("CreateHQForm");
        return true;
    }
    // Flattens a command and its parameters into one comparable line: HQCMD_TECHANALYZE with the
    // strings 600000.SH and KLine becomes "HQCMD_TECHANALYZE 600000.SH KLine". Strings and 64-bit
    // integers are appended after a space; a value of another type leaves no trace in the line.
    void DoHQCommand(const std::string& c, const std::vector<ZrVariant>& params) override {
        std::string line = c;
        for (const ZrVariant& v : params) {
            if (const auto* s = std::get_if<std::string>(&v))
                line += " " + *s;
            else if (const auto* i = std::get_if<std::int64_t>(&v))
                line += " " + std::to_string(*i);
        }
        calls.push_back(line);
    }
    ZrVariant GetHQInfo(const std::string&, const std::vector<ZrVariant>&) override { return {}; }
};

// Stock types by code.
class Securities : public TZrRefCounted, public quotedata::IZrHQSecurityManager {
public:
    // The stock type is the one answer a test can vary; the rest are fixed neutral values, and the
    // setters discard what they get.
    class Info : public TZrRefCounted, public quotedata::IZrHQSecurityInfo {
    public:
        explicit Info(std::string t) : type(std::move(t)) {}
        std::string type;
        std::string GetZelmCode() override { return {}; }
        std::string GetStockCode() override { return {}; }
        std::string GetStockName() override { return {}; }
        std::string GetStockType() override { return type; }
        char16_t GetListStatus() override { return u'L'; }
        std::string GetExchange() override { return {}; }
        std::string GetHQType() override { return {}; }
        std::int32_t GetHQTypeID() override { return 0; }
        std::string GetIndexCode() override { return {}; }
        std::string GetdefaultSector() override { return {}; }
        std::int32_t GetMarketClean() override { return 0; }
        std::int32_t GetMarketOpen() override { return 0; }
        std::int32_t GetMarketClose() override { return 0; }
        std::string GetHisDir() override { return {}; }
        void SetHisDir(const std::string&) override {}
        std::string GetCity() override { return {}; }
        void SetCity(const std::string&) override {}
        hqcalc::TArrayMarketTimeSep GetMarketTimeSep() override { return {}; }
        void SetMarketTimeSep(const hqcalc::TArrayMarketTimeSep&) override {}
        bool GetUseOwnMarketTimeSep() override { return false; }
        void SetUseOwnMarketTimeSep(bool) override {}
        hqcalc::TArrayDateTime GetMarketTimeSepDateTime() override { return {}; }
        void SetKLineHisVolumeDiv(double) override {}
        double GetKLineHisVolumeDiv() override { return 1; }
        void SetKLineRealTimeVolumeDiv(double) override {}
        double GetKLineRealTimeVolumeDiv() override { return 1; }
    };
    std::map<std::string, std::string> types;
    // Never returns null: a code missing from the map gets type "A". So 600000.SH, which the
    // fixture doesn't list, is an "A", while 000001.SZ is entered as "S". Each call makes a new
    // object, so later changes to the map don't reach one already handed out.
    ZrPtr<quotedata::IZrHQSecurityInfo> GetSecurityInfo(const std::string& code) override {
        const auto it = types.find(code);
        return zrMake<Info>(it == types.end() ? std::string("A") : it->second);
    }
    std::string GetHQTypeByID(std::int32_t) override { return {}; }
    std::int32_t GetHQTypeIDByName(const std::string&) override { return 0; }
    std::int32_t GetHQMarketOpenByID(std::int32_t) override { return 0; }
    std::int32_t GetHQMarketCleanByID(std::int32_t) override { return 0; }
    std::int32_t GetHQMarketCloseByID(std::int32_t) override { return 0; }
};

// Keeps the assess requests in order and counts the two settings windows. Radar hints are dropped.
struct Windows : IOrvaneWindows {
    std::vector<TAssess> assess;
    int radar = 0, mobile = 0;
    void ShowAssess(const TAssess& a) override { assess.push_back(a); }
    void ShowRadarHint(const std::string&, const std::string&) override {}
    void ShowRadarSettings() override { ++radar; }
    void ShowMobileSettings() override { ++mobile; }
};

// Reports the master page handle it was made with. The child page is a member, so the pointer from
// ChildPage is valid just as long as this form lives.
struct Page : TOrvanePageForm {
    ZrHandle parent;
    explicit Page(ZrHandle p) : parent(p) {}
    ZrHandle GetParentWindow() const override { return parent; }
    IZrChildPage* ChildPage() override { return &page; }
    widgets::TfrmChildPageBase page;
};

// The doubles are members, created anew for each test and still alive during TearDown, when the
// add-in gives up its commands.
class AddIn : public ::testing::Test {
protected:
    void SetUp() override {
        context->commands = zrMake<Commands>();
        context->cache = zrMake<fakes::Cache>();
        context->session = zrMake<zrfakes::Session>();
        context->principal = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_BASE", "F_ORVANE"});
        // The current security has type "S", which is what makes the K-line commands 21761 and
        // 21763 turn to the sample share.
        context->current = "000001.SZ";
        securities->types["000001.SZ"] = "S";
        // The cast picks the interface base of the double before the pointer is stored as
        // IZrUnknown under the name by which it is looked up.
        context->cache->SetObject("IHQGlobalCommand", ZrPtr<IZrUnknown>(static_cast<IHQGlobalCommand*>(hq.get())));
        context->cache->SetObject("IZrHQSecurityManager",
                                  ZrPtr<IZrUnknown>(static_cast<quotedata::IZrHQSecurityManager*>(securities.get())));
        // The order matters: the add-in must exist before it gets the context, and the context
        // must already hold the command list that RegisterCommands fills.
        CreateOrvaneAddIn();
        OrvaneAddIn()->SetContext(context.get());
        OrvaneAddIn()->RegisterCommands();
        OrvaneAddIn()->OrvaneImpl()->SetWindows(windows);
    }
    void TearDown() override {
        // Unregistering comes before the add-in is freed, because the command list holds plain
        // pointers.
        OrvaneAddIn()->UnRegisterCommands();
        FreeOrvaneAddIn();
        // The page test's maker captures a local counter by reference, and that local is gone by
        // now. The empty function replaces it so that no later test can call it.
        SetOrvanePageMaker({});
    }
    // The id must be registered, since the lookup result is used without a null check.
    void Run(std::uint32_t id) { context->commands->GetCommandByID(id)->Execute(nullptr); }

    ZrPtr<Context> context = zrMake<Context>();
    ZrPtr<HQ> hq = zrMake<HQ>();
    ZrPtr<Securities> securities = zrMake<Securities>();
    std::shared_ptr<Windows> windows = std::make_shared<Windows>();
};

TEST_F(AddIn, RegistersOnceItsEightCommandsAndTheDataCentre) {
    TZrSampleAddIn* first = OrvaneAddIn();
    // A second creation must keep the existing instance, so the pointer taken before it still
    // compares equal.
    CreateOrvaneAddIn();
    EXPECT_EQ(OrvaneAddIn(), first);
    EXPECT_EQ(first->GetDescription(), "Orvane");
    registerStartupResearch();
    ASSERT_NE(shell::CompiledInAddIns().Find("orvane.dll"), nullptr);
    EXPECT_EQ(shell::CompiledInAddIns().Find("orvane.dll")->GetAddIn().get(), static_cast<IZrAddIn*>(first));

    std::vector<std::uint32_t> ids;
    for (TZrCommand* c : context->commands->list) {
        ids.push_back(c->CommandID());
        EXPECT_EQ(c->FunctionID(), "F_BASE");
        EXPECT_FALSE(c->IsShowInSmartInput()) << c->CommandID();
        // Of the eight, the two page commands 21764 and 21765 are the ones allowed during
        // playback.
        EXPECT_EQ(c->IsCanPlayback(), c->CommandID() == 21764 || c->CommandID() == 21765) << c->CommandID();
        EXPECT_EQ(c->SourceAddinDescription(), "Orvane");
    }
    // The comparison depends on order: 21763 is registered last, after 21770.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{21761, 21762, 21764, 21765, 21766, 21767, 21770, 21763}));
    EXPECT_EQ(context->commands->GetCommandByID(21762)->CommandName(), "QVMAINFORCE");
    EXPECT_EQ(context->commands->GetCommandByID(21762)->CommandDesc(), "Orvane主力攻略");
    const ZrPtr<quotedata::IZrOrvaneService> held =
        zrCacheGet<quotedata::IZrOrvaneService>(context->cache.get(), "IOrvaneManager");
    ASSERT_NE(held, nullptr);
    // The service in the cache must lead to the same object that received the windows in SetUp;
    // the counts below rely on it.
    EXPECT_EQ(held->Manager(), OrvaneAddIn()->OrvaneImpl());
    // The settings windows go through the data centre.
    Run(21766);
    Run(21767);
    EXPECT_EQ(windows->radar, 1);
    EXPECT_EQ(windows->mobile, 1);
}

TEST_F(AddIn, KLineCommandsShowTheSampleShareForOtherKinds) {
    Run(21761);
    // The type "S" of 000001.SZ makes the command show 600000.SH instead, yet the context's
    // current security stays as it was.
    EXPECT_EQ(hq->calls,
              (std::vector<std::string>{"CreateHQForm", "HQCMD_TECHANALYZE 600000.SH KLine", "HQCMD_CLEANUNDOHIS"}));
    EXPECT_EQ(context->current, "000001.SZ");
    ASSERT_EQ(windows->assess.size(), 1u);
    EXPECT_EQ(windows->assess[0].ZelmCode, "600000.SH");
    EXPECT_EQ(windows->assess[0].Mode, quotedata::dtAssess);

    // Only the call log is cleared. The assess list keeps growing, from one entry to two after
    // 21763.
    hq->calls.clear();
    Run(21763);
    // Unlike 21761, this command also moves the context to the sample share.
    EXPECT_EQ(context->current, "600000.SH");
    EXPECT_EQ(hq->calls, (std::vector<std::string>{"CreateHQForm", "HQCMD_TECHANALYZE 600000.SH KLine",
                                                   "HQCMD_SHOWCURTARGETPRICE 1", "HQCMD_CLEANUNDOHIS"}));
    EXPECT_EQ(windows->assess.back().Mode, quotedata::dtTargetPrice);

    hq->calls.clear();
    // Back to the "S" security, to show that 21770 keeps the current code instead of replacing it.
    context->current = "000001.SZ";
    Run(21770);
    EXPECT_EQ(hq->calls, (std::vector<std::string>{"CreateHQForm", "HQCMD_TECHANALYZE 000001.SZ KLine",
                                                   "HQCMD_SHOWCURYBHLD 1", "HQCMD_CLEANUNDOHIS"}));
    // Still two entries, so 21770 opened no assess window.
    EXPECT_EQ(windows->assess.size(), 2u);

    // Without the quotes module's command service nothing happens at all.
    context->cache->SetObject("IHQGlobalCommand", nullptr);
    hq->calls.clear();
    for (std::uint32_t id : {21761u, 21763u, 21770u})
        Run(id);
    EXPECT_TRUE(hq->calls.empty());
    EXPECT_EQ(windows->assess.size(), 2u);
    // 21763 would have moved this to 600000.SH, as it did above, so the command stops before
    // touching the context.
    EXPECT_EQ(context->current, "000001.SZ");
}

TEST_F(AddIn, APageCommandMakesOnePagePerMasterPage) {
    // The pages go with the commands, before the context's page list.
    context->pages->holdActive = false;
    int made = 0;
    SetOrvanePageMaker([&](std::uint32_t id, ZrHandle parent) -> std::unique_ptr<TOrvanePageForm> {
        EXPECT_EQ(id, 21764u);
        ++made;
        return std::make_unique<Page>(parent);
    });
    Run(21764);
    Run(21764);
    // The second run reuses the page for master page 7 but activates it again, hence one page made
    // and two activations.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(context->pages->activated.size(), 2u);
    // A new master page handle has no page yet, so the next run calls the maker a second time.
    context->masterPage = 8;
    Run(21764);
    EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace research::ui::test
