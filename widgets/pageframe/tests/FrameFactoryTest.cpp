// The frame factory over a temporary installation and user folder: refused
// component names, the default widget properties, the focused frame's code,
// the colour style across a restart and the broadcasts.

#include "core/contracts/tests/ContractFakes.h"
#include "core/log/AppLogs.h"
#include "outside/Skrivo/Skrivo.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/indicators/uMACfgMgr.h"
#include "quotedata/reports/uZrLoadReport.h"
#include "quotedata/uAlertEventManager.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/pageframe/UGraphicsFrameFactory.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <set>

namespace widgets::test {
namespace {

// Puts a real script engine behind the library interface, so that variables saved by one engine
// can be read back in another. DeSpt hands out null, which leaves FreeSpt nothing to release.
class FrameFactoryEngine : public quotedata::IQuoteScriptLibrary {
public:
    skrivo::TEngine engine;
    std::string HQEvalStr(const std::string& s) override { return engine.Eval(s).text; }
    const char* DeSpt(const std::string&) override { return nullptr; }
    void FreeSpt(const char*) override {}
};

// Counts the two notifications and passes each on to CodeProbe, so the probe's own behaviour stays
// in place.
class Counting : public CodeProbe {
public:
    using CodeProbe::CodeProbe;
    void OnDataUpdate(bool self) override {
        ++data;
        CodeProbe::OnDataUpdate(self);
    }
    void OnCleanData() override {
        ++clean;
        CodeProbe::OnCleanData();
    }
    int data = 0, clean = 0;
};

// The folders and the colour manager belong to the fixture, while factories are locals of the test
// bodies. The colour manager therefore outlives every factory that borrows it, and two factories
// made in one test share its current style.
struct Factory : ::testing::Test {
    testkit::TempDir etc{"etc"};
    testkit::TempDir user{"user"};
    TColorMgrEx colors;
    void SetUp() override {
        registerStartupWidgets();
        AppLog::SetFolder(user / "log");
    }
    // Runs before the fixture's members are destroyed, so the log stops pointing into the user
    // folder while that folder's object still exists.
    void TearDown() override { AppLog::SetFolder({}); }

    // The layout path is set by hand because the temporary folder differs from run to run. It is
    // the folder into which the tests write their layout file.
    std::unique_ptr<TGraphicsFrameFactory> make() {
        auto f = std::make_unique<TGraphicsFrameFactory>(etc.path(), user.path(), &colors);
        f->SetLayoutPath((etc / "HQ/Frame").string());
        return f;
    }
};

TEST_F(Factory, IncompleteOrUnsafeComponentNamesMakeNoFrame) {
    auto f = make();
    const TFreePadInfo good{"Std", "V", "P", "Quote", "g1"};
    // The fields are layout style, view, page, frame and GUID. Each entry spoils one of them: an
    // empty GUID, a parent folder as view, a slash in the page, a line break in the frame name and
    // a colon in the GUID.
    for (auto info : {TFreePadInfo{"Std", "V", "P", "Quote", ""}, TFreePadInfo{"Std", "..", "P", "Quote", "g"},
                      TFreePadInfo{"Std", "V", "a/b", "Quote", "g"}, TFreePadInfo{"Std", "V", "P", "Q\n", "g"},
                      TFreePadInfo{"Std", "V", "P", "Quote", "C:"}})
        EXPECT_EQ(f->CreateFrame(info), nullptr) << info.ViewName << info.PageName << info.FrameName << info.GUID;
    EXPECT_TRUE(f->Frames().empty());
    TGraphicsFrameEx* frame = f->CreateFrame(good);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(user / "Config/Views/V/P/Quote_g1"));
    // Two frames of one name share the loader.
    TGraphicsFrameEx* second = f->CreateFrame({"Std", "V", "P2", "Quote", "g2"});
    // Both frames are called Quote, so the pool is asked for Quote.xml twice and returns the same
    // loader; the differing page and GUID play no part.
    EXPECT_EQ(frame->m_LayoutLoader, second->m_LayoutLoader);
    f->FreeFrame(frame);
    EXPECT_EQ(f->Frames().size(), 1u);
}

// The pad's view sets as the factory sees them: names in two sets, a copy
// that may fail, and the saves asked for.
struct PadViews : IFramePadViews {
    std::set<std::string> sys, usr;
    bool copyWorks = true;
    int copies = 0, saves = 0;
    bool HasSysView(const std::string& n) override { return sys.count(n) > 0; }
    bool HasUsrView(const std::string& n) override { return usr.count(n) > 0; }
    // A successful copy puts the name into the user's set, as the interface promises. The factory
    // relies on that: the next frame of the view finds it there and asks for no second copy.
    bool MakeUsrViews(const TFreePadInfo& i) override {
        ++copies;
        if (copyWorks)
            usr.insert(i.ViewName);
        return copyWorks;
    }
    // The comma operator counts the call and then yields true.
    bool SaveUsrViews() override { return ++saves, true; }
};

TEST_F(Factory, ASystemViewIsCopiedForTheUserOnceAndAFailedCopyMakesNoFrame) {
    auto f = make();
    PadViews views;
    views.sys = {"Sys", "Both"};
    views.usr = {"Both"};
    f->SetCompositeWidgetsMgr(&views);
    EXPECT_TRUE(f->IsSysView({"S", "Sys", "P", "Q", "1"}));
    EXPECT_FALSE(f->IsUsrView({"S", "sys", "P", "Q", "1"}));  // names compare case-sensitively
    // A user view is used as it is, even when the system has one of that name.
    ASSERT_NE(f->CreateFrame({"S", "Both", "P", "Q", "1"}), nullptr);
    // IsUsrView is tested first and already answers true for Both, so the system set does not
    // matter.
    EXPECT_EQ(views.copies, 0);
    ASSERT_NE(f->CreateFrame({"S", "Sys", "P", "Q", "1"}), nullptr);
    ASSERT_NE(f->CreateFrame({"S", "Sys", "P", "Q", "2"}), nullptr);
    // Two frames but one copy: the first moved Sys into the user's set, where the second found it.
    EXPECT_EQ(views.copies, 1);
    // Neither set knows it: no copy, a frame all the same.
    ASSERT_NE(f->CreateFrame({"S", "Mine", "P", "Q", "1"}), nullptr);
    EXPECT_EQ(views.copies, 1);

    views.sys.insert("Broken");
    views.copyWorks = false;
    EXPECT_EQ(f->CreateFrame({"S", "Broken", "P", "Q", "1"}), nullptr);
    // One save in the whole test: the factory calls SaveUsrViews after a failed copy and not after
    // the successful one for Sys.
    EXPECT_EQ(views.saves, 1);
    // Both, Sys twice and Mine make four; the refused Broken adds none.
    EXPECT_EQ(f->Frames().size(), 4u);
    // The refusal returns before the frame's folder is created, so nothing is left on disk.
    EXPECT_FALSE(std::filesystem::exists(user / "Config/Views/Broken"));
}

TEST_F(Factory, FramesLoadTheirPagesFromTheInstallationsLayout) {
    // The names have to line up across the test: Std is the LayoutStyle passed to CreateFrame,
    // A.SH the market that SecurityInfo reports, and 7 the default page expected below.
    // CreateFrame asks the pool for Quote.xml, and the HasDocument check shows that this file
    // answers for it.
    etc.write("HQ/Frame/quote.hqc",
              R"(<Root><Layout name="Std"><Group name="A.SH" defaultpage="7"><PAGE ID="7"/></Group>
      </Layout></Root>)");
    auto f = make();
    // The hook has to be set before CreateFrame, which calls it once for each new frame. The
    // market it supplies is what leads SetCode to the group A.SH.
    f->OnFrameCreated = [](TGraphicsFrameEx& fr) {
        fr.SecurityInfo = [](const std::string&) { return std::optional(TFrameSecurityInfo{"A.SH", "A", ""}); };
    };
    TGraphicsFrameEx* frame = f->CreateFrame({"Std", "V", "P", "Quote", "a"});
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->m_LayoutLoader->HasDocument());
    frame->SetCode("600000.SH");
    ASSERT_NE(frame->CurPage(), nullptr);
    EXPECT_EQ(frame->CurPage()->ID(), 7u);
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "600000.SH");
    // A reload rebuilds the pages and keeps the page and its code.
    const std::size_t removed = frame->History().Entries().size();
    f->ReloadAllHQFrame();
    ASSERT_NE(frame->CurPage(), nullptr);
    EXPECT_GT(frame->History().Entries().size(), removed);  // the page left was recorded
    EXPECT_EQ(frame->CurPage()->ID(), 7u);
    EXPECT_EQ(frame->CurPage()->CurrentCode(), "600000.SH");
}

TEST_F(Factory, DefaultWidgetPropertiesAreCopiedOnlyWhenTheUserHasNone) {
    etc.write("HQ/Frame/Quote_SerializeProp.xml", "<default/>");
    // The folder name ends in the GUID, so this file belongs to the frame kept and exists before
    // that frame is made. The frame fresh starts without one and receives the installation's
    // default.
    user.write("Config/Views/V/P/Quote_kept/SerializeProp.xml", "<mine/>");
    auto f = make();
    ASSERT_NE(f->CreateFrame({"Std", "V", "P", "Quote", "fresh"}), nullptr);
    ASSERT_NE(f->CreateFrame({"Std", "V", "P", "Quote", "kept"}), nullptr);
    EXPECT_EQ(user.read("Config/Views/V/P/Quote_fresh/SerializeProp.xml"), "<default/>");
    EXPECT_EQ(user.read("Config/Views/V/P/Quote_kept/SerializeProp.xml"), "<mine/>");
}

TEST_F(Factory, CurrentCodeIsTheFocusedFramesAndTheColourStyleSurvivesARestart) {
    // Declared outside the inner block, so the windows outlive the frames attached to them.
    TestHost h1{100, 100, true}, h2{100, 100, true};
    {
        auto f = make();
        TGraphicsFrameEx* a = f->CreateFrame({"Std", "V", "P", "Quote", "a"});
        TGraphicsFrameEx* b = f->CreateFrame({"Std", "V", "P", "Quote", "b"});
        a->AttachHost(&h1);
        b->AttachHost(&h2);
        for (auto [frame, code] : {std::pair{a, "600000.SH"}, std::pair{b, "000001.SZ"}}) {
            auto* page = new TGPPage;
            page->SetID(frame == a ? 1 : 2);
            page->SetCurrentCode(code);
            frame->AddGraphics(page);
            frame->SetCurPage(page);
        }
        // Both frames have a page at this point, so the empty answer can come only from the
        // missing focus.
        h1.focus = h2.focus = false;
        EXPECT_EQ(f->GetCurrentCode(), "");
        // The frame a comes first in the list but has no focus, so the search goes on to b.
        h2.focus = true;
        EXPECT_EQ(f->GetCurrentCode(), "000001.SZ");
        f->SetColorStyle("ZelmWhite");
    }
    // The first factory is gone by now and has written its file. Changing the style of the shared
    // colour manager makes sure that the value checked below was restored by the new factory and
    // is not simply left over.
    colors.SetCurStyleName("DuskStyle");
    auto again = make();
    EXPECT_EQ(colors.CurStyleName(), "ZelmWhite");
}

TEST_F(Factory, DataUpdatesReachRequestMastersOfTheCodeAndCleanDataMatchesTheGUID) {
    auto f = make();
    NetAdapterDouble* net = nullptr;
    std::vector<THQBaseWidget*> visible;
    // Holds a pointer to the test's list instead of a copy, because the widgets are added to that
    // list after the adapter has been made.
    struct Adapter : NetAdapterDouble {
        std::vector<THQBaseWidget*>* list;
        std::vector<THQBaseWidget*> GetLastVisibleObjects() override { return *list; }
    };
    f->OnFrameCreated = [&](TGraphicsFrameEx& fr) {
        fr.NetAdapterFactory = [&] {
            auto a = std::make_unique<Adapter>();
            a->list = &visible;
            net = a.get();
            return a;
        };
        // Called right after the factory function is set, so the adapter exists before any widget
        // is added; the check of net below confirms it.
        fr.CreateHQNetAdapter();
    };
    TGraphicsFrameEx* frame = f->CreateFrame({"Std", "V", "P", "Quote", "a"});
    ASSERT_NE(net, nullptr);
    auto* master = new Counting(5);
    auto* other = new Counting(6);
    master->SetRequestMaster(true);
    other->SetRequestMaster(true);
    master->StoreCode(codeOf("600000.SH"));
    other->StoreCode(codeOf("000001.SZ"));
    frame->AddGraphics(master);
    frame->AddGraphics(other);
    // Both widgets are visible request masters, which leaves the code as the difference that
    // decides who gets the update.
    visible = {master, other};
    DataObjectDouble data;
    master->SetDataObject(&data);
    f->StartFireDataUpdate("600000.SH", {1}, {10});
    EXPECT_EQ(master->data, 1);
    EXPECT_EQ(other->data, 0);
    // The first call uses a GUID that the data double does not have and the second uses its own.
    // The widget other has no data object, so FireCleanData passes over it.
    f->FireCleanData("other-guid");
    EXPECT_EQ(master->clean, 0);
    f->FireCleanData("guid");
    EXPECT_EQ(master->clean, 1);
    // The local data was declared after the factory and is destroyed before it, so the widget has
    // to let go of it while it still exists.
    master->SetDataObject(nullptr);
}

TEST_F(Factory, FramesShareThePicturesTheSchemesColoursAndTheContext) {
    etc.write("HQ/AlertEvent.xml", R"(<events><event id="7" description="Seven"/><event id="8" sign="x"/></events>)");
    auto f = make();
    EXPECT_EQ(f->AlertEvents().GetCount(), 1);  // the bad second event ends the reading
    const gfx::ImageList* arrows = f->Pictures().Get("m_imlHQ");
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->width(), 10);
    EXPECT_EQ(arrows->count(), 2);  // up and down
    EXPECT_EQ(f->Pictures().Get("m_imgCheckBox"), nullptr);
    ASSERT_NE(f->GetToolBarImageList("idb_toolbar_help"), nullptr);  // letter case ignored
    EXPECT_EQ(f->GetToolBarImageList("idb_toolbar_help")->width(), 15);
    EXPECT_EQ(f->GetToolBarImageList("IDB_TOOLBAR_NONE"), nullptr);
    // Made before any context is set, to show that SetContext also reaches frames that are already
    // running.
    TGraphicsFrameEx* early = f->CreateFrame({"Std", "V", "P", "Quote", "early"});
    EXPECT_FALSE(early->ContextCurrentCode);
    auto ctx = zrMake<zrfakes::Context>();
    ctx->current = "600000.SH";
    f->SetContext(ctx);
    EXPECT_EQ(early->UserID, "u1");  // the running frame takes the context too
    TGraphicsFrameEx* frame = f->CreateFrame({"Std", "V", "P", "Quote", "a"});
    ASSERT_NE(frame, nullptr);
    // Comparing addresses shows that frames use the factory's one picture list rather than a copy;
    // the alert events and toolbar pictures are checked the same way.
    EXPECT_EQ(frame->GetImageList("m_imlHQ"), arrows);
    EXPECT_EQ(frame->m_mgrShortSmartInfo, &f->AlertEvents());
    EXPECT_EQ(frame->GetToolBarImageList("IDB_TOOLBAR_DAY"), f->GetToolBarImageList("IDB_TOOLBAR_DAY"));
    EXPECT_EQ(frame->m_brushBkgnd, colors.brush("HQC_BACKGD"));
    EXPECT_EQ(frame->m_crNormalText, colors.GetColor("HQC_TEXT"));
    EXPECT_EQ(frame->UserID, "u1");
    ASSERT_TRUE(frame->ContextCurrentCode);
    EXPECT_EQ(frame->ContextCurrentCode(), "600000.SH");
    // The link works in both directions: the code set through the frame arrives in the context.
    frame->SetContextCurrentCode("000001.SZ");
    EXPECT_EQ(ctx->current, "000001.SZ");
}

TEST_F(Factory, FramesFormatFieldsByTheMarketOfTheCode) {
    // One group serves both markets in its comma-separated name. HSI is left out on purpose of the
    // checks below, which expect no format for it.
    etc.write("HQ/FormatColumns.xml", R"(<formats><group name="A.SH,A.SZ">
        <column name="NewPrice" format="0.00" gtcolor="PRICEUP"/>
        <column name="MinuteChangeRange" format="[CALCUNIT:100:2:3:3]"/></group></formats>)");
    auto f = make();
    TGraphicsFrameEx* frame = f->CreateFrame({"Std", "V", "P", "Quote", "a"});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_oFormatManager, f->FormatManager());
    // Covers three cases: a market with a format group, a market without one, and a code that is
    // not known at all.
    frame->SecurityInfo = [](const std::string& code) -> std::optional<TFrameSecurityInfo> {
        if (code == "600000.SH")
            return TFrameSecurityInfo{"A.SH", "A", {}};
        if (code == "HSI.HK")
            return TFrameSecurityInfo{"HSI", "S", {}};
        return std::nullopt;
    };
    // The column is declared as NewPrice and asked for in lower case, so the lookup must ignore
    // letter case.
    const quotedata::TZrHQFormatItem* price = frame->GetFormatItem("600000.SH", "newprice");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->CalcAndFormat(7.1), "7.10");
    EXPECT_EQ(price->FHtColor, colors.GetColor("PRICEUP"));
    // A fraction of the day's change shows as its percentage.
    EXPECT_EQ(frame->GetFormatItem("600000.SH", "MinuteChangeRange")->CalcAndFormat(0.0198), "1.98");
    EXPECT_EQ(frame->GetFormatItem("HSI.HK", "NewPrice"), nullptr);  // no group for that market
    EXPECT_EQ(frame->GetFormatItem("unknown", "NewPrice"), nullptr);
    EXPECT_EQ(frame->GetFormatItem("", "NewPrice"), nullptr);
}

TEST_F(Factory, WithoutAFormatFileFramesHaveNoFormats) {
    auto f = make();
    TGraphicsFrameEx* frame = f->CreateFrame({"Std", "V", "P", "Quote", "a"});
    ASSERT_NE(frame, nullptr);
    frame->SecurityInfo = [](const std::string&) {
        return std::optional<TFrameSecurityInfo>(TFrameSecurityInfo{"A.SH", "A", {}});
    };
    EXPECT_EQ(frame->GetFormatItem("600000.SH", "NewPrice"), nullptr);
}

// What the installation ships: prices with two decimals, ratios that arrive
// as fractions shown as percentages, volumes in ten thousands so the side
// strip of the intraday chart holds them, and moving averages to draw.
TEST_F(Factory, TheShippedFormatsAndMovingAveragesFitTheCharts) {
    // Uses the etc folder of the source tree instead of the temporary one, so an edit to the
    // shipped files can break this test. User files still go to the temporary folder.
    TGraphicsFrameFactory f(testkit::sourceDir() / "etc", user.path(), &colors);
    TGraphicsFrameEx* frame = f.CreateFrame({"Std", "V", "P", "Quote", "a"});
    ASSERT_NE(frame, nullptr);
    frame->SecurityInfo = [](const std::string&) {
        return std::optional<TFrameSecurityInfo>(TFrameSecurityInfo{"A.SH", "A", {}});
    };
    struct Case {
        const char* column;
        double value;
        const char* text;
    };
    // Traced by hand: 204771.43 / 10000 = 20.477, shown as 20.48万, and 123456789 / 100000000 =
    // 1.2346, shown as 1.23亿. The ratio 0.0198 times 100 gives 1.98.
    for (const Case& c : {Case{"NewPrice", 7.1, "7.10"}, Case{"NewPriceScale", 6.984, "6.98"},
                          Case{"MinuteChangeRange", 0.0198, "1.98"}, Case{"MinuteVolume", 204771.43, "20.48万"},
                          Case{"Amount", 123456789, "1.23亿"}}) {
        const quotedata::TZrHQFormatItem* item = frame->GetFormatItem("600000.SH", c.column);
        ASSERT_NE(item, nullptr) << c.column;
        EXPECT_EQ(item->CalcAndFormat(c.value), c.text) << c.column;
    }
    EXPECT_EQ(frame->GetFormatItem("600000.SH", "NewPrice")->FHtColor, colors.GetColor("PRICEUP"));

    indicators::TMACfgMgr ma;
    // Nothing in this test has written MAParam.xml to that folder, so the averages come from the
    // shipped default file.
    ma.SetUserPath(user / "ma");
    ma.SetUserFileName("MAParam.xml");
    ma.SetFileDef(testkit::sourceDir() / "etc/HQ/MAParam.xml");
    ma.LoadParamSet();
    indicators::TMACfgParam set;
    ASSERT_TRUE(ma.GetParam(0, set));
    EXPECT_EQ(set.Data[0].Value, 5);
    EXPECT_TRUE(set.Data[2].Visible);
    EXPECT_EQ(set.Data[2].Value, 20);
}

TEST_F(Factory, VisitedSectorsAreKeptInTheComponentsFolder) {
    TestHost host{100, 100, true};
    {
        auto f = make();
        TGraphicsFrameEx* frame = f->CreateFrame({"Std", "V", "P", "Quote", "a"});
        EXPECT_EQ(frame->UserHistoryRecord(), nullptr);  // no window yet
        frame->AttachHost(&host);
        ASSERT_NE(frame->UserHistoryRecord(), nullptr);
        frame->UserHistoryRecord()->AddSector("SHA");
        // Freeing the frame ends its life before the file is looked for, so the visited sectors
        // must have reached the disk by then.
        f->FreeFrame(frame);
    }
    EXPECT_TRUE(std::filesystem::exists(user / "Config/Views/V/P/Quote_a/HistorySectors.dat"));
    auto f = make();
    // The same view, page, frame name and GUID lead to the same folder, which is how the new frame
    // finds the sector of the old one.
    TGraphicsFrameEx* frame = f->CreateFrame({"Std", "V", "P", "Quote", "a"});
    frame->AttachHost(&host);
    std::vector<std::string> sectors;
    frame->UserHistoryRecord()->GetHistorySector(sectors);
    EXPECT_EQ(sectors, (std::vector<std::string>{"SHA"}));
}

TEST_F(Factory, FramesReadTheInstallationsReportDefinitions) {
    // The boards find their reports through the frame's loader: the program's
    // frames have one, over tables the first frame reads and all share.
    etc.write("SECTORANALYSIS/ReportFile.XML",
              R"(<files><file name="Quote.XML"><r name="SECTOR_0"/><r name="SECTOR_1"/></file></files>)");
    etc.write("SECTORANALYSIS/FieldCollection.XML", R"(<fields><f name="NewPrice" caption="最新"/></fields>)");
    etc.write("SECTORANALYSIS/Quote.XML", R"(<reports><report name="报价"><c name="NewPrice"/></report></reports>)");
    TestHost host{100, 100, true};
    auto f = make();
    TGraphicsFrameEx* a = f->CreateFrame({"Std", "V", "P", "Quote", "a"});
    TGraphicsFrameEx* b = f->CreateFrame({"Std", "V", "P", "Quote", "b"});
    EXPECT_EQ(a->ReportLoader(), nullptr);  // no window yet
    a->AttachHost(&host);
    b->AttachHost(&host);
    ASSERT_NE(a->ReportLoader(), nullptr);
    ASSERT_NE(b->ReportLoader(), nullptr);
    // The map says SECTOR_1; the lower-case question must find it too.
    EXPECT_EQ(a->ReportLoader()->GetConfigFileName("sector_1"), "Quote.XML");
    EXPECT_EQ(b->ReportLoader()->GetConfigFileName("SECTOR_0"), "Quote.XML");
    std::vector<std::unique_ptr<quotedata::reports::TZrReportInfo>> reports;
    b->ReportLoader()->LoadReportConfig(a->SectorAnalysisPath(), "Quote.XML", reports);
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0]->FieldInfos.size(), 1u);
    // Quote.XML gives the column a name but no caption, so this text can come only from
    // FieldCollection.
    EXPECT_EQ(reports[0]->FieldInfos[0]->Caption, "最新");  // from the shared column templates
}

TEST_F(Factory, ScriptVariablesAndMovingAveragesLiveInTheComponentsFolder) {
    etc.write("HQ/MAParam.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration><defaultParams><param title="A" period="day" matype="pma"><item value="7" visible="true"/></param>
</defaultParams><defaultVolParams><item value="5" visible="true"/></defaultVolParams></configuration>)");
    {
        // Declared before the factory, so the engine is still there when the frame is freed and
        // its script variables are saved.
        FrameFactoryEngine first;
        auto f = make();
        // Has to be set before CreateFrame, which copies the pointer into the frame and loads the
        // script data only when there is a library.
        f->ScriptLibrary = &first;
        TGraphicsFrameEx* frame = f->CreateFrame({"Std", "V", "P", "Quote", "a"});
        TestHost host{100, 100, true};
        frame->AttachHost(&host);  // the window exists: the settings load
        ASSERT_NE(frame->MACfgMgr(), nullptr);
        indicators::TMACfgParam g;
        ASSERT_TRUE(frame->MACfgMgr()->GetParam(0, g));
        EXPECT_EQ(g.Data[0].Value, 7);
        // The script context carries the name of the component's folder, frame name plus GUID. The
        // last step returns to MAIN, so the engine is not left inside the component's context.
        first.HQEvalStr("(context 'Quote_a) (define kept 42) (context MAIN)");
        // Freed explicitly because host was declared after the factory and would otherwise be
        // destroyed before the frame attached to it.
        f->FreeFrame(frame);
    }
    EXPECT_TRUE(std::filesystem::exists(user / "Config/Views/V/P/Quote_a/ScriptData.dat"));
    // A fresh engine knows nothing of kept, so the 42 below must have come from ScriptData.dat.
    // CreateFrame loads it without a window being attached.
    FrameFactoryEngine second;
    auto f = make();
    f->ScriptLibrary = &second;
    ASSERT_NE(f->CreateFrame({"Std", "V", "P", "Quote", "a"}), nullptr);
    EXPECT_EQ(second.HQEvalStr("(context 'Quote_a) kept"), "42");
}

}  // namespace
}  // namespace widgets::test
