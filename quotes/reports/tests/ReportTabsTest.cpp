// The report tab containers over a recording report: TABDATA tabs, the
// user's editable list and its text, user-sector tabs and the global view's
// stock file.

#include "quotes/reports/UGPReportTabs.h"

#include "outside/Bindoka/Bindoka.h"
#include "quotes/navigation/SectorTree.h"
#include "quotes/navigation/tests/NavKit.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

namespace quotes::reports::test {
namespace {

using quotes::navigation::test::NavFrame;
using quotes::navigation::test::TestHost;

class RecordingReport : public TGPSubTitleDynamicReport {
public:
    std::string_view ClassName() const override { return "TGPDynamicReport"; }
    void SetSectorAndReport(const std::string& s, const std::string& c) override { calls.push_back(s + "|" + c); }
    void RefreshReport(const std::string& r) override { calls.push_back("refresh " + r); }
    std::vector<std::string> calls;
};

const char* kLayout = R"(<CUSTOMREPORTTAB>
  <TABDATA caption="沪A" sectorname="上证A股" configname="SECTOR_0" reportname="报价"/>
  <tabdata caption="深A" sectorname="深证A股" configname="SECTOR_0" reportname="报价"/>
  <OTHER caption="x"/>
</CUSTOMREPORTTAB>)";

struct Tabs : ::testing::Test {
    TestHost host{600, 300, true};
    NavFrame frame;
    bindoka::TBinDocument doc;
    void SetUp() override {
        registerStartupWidgets();
        frame.AttachHost(&host);
        for (const char* s : {"上证A股", "深证A股", "创业板", "中小板"})
            frame.Add(frame.System(), s);
        ASSERT_TRUE(doc.LoadText(kLayout));
    }
    template <class C>
    C* container(RecordingReport*& report) {
        auto* c = new C;
        c->SetID(1);
        c->SetVisible(true);
        report = new RecordingReport;
        report->SetID(2);
        c->AddChild(report, false);
        frame.AddGraphics(c);
        c->LoadConfig(doc.Root());
        c->OnGlyphChange();
        return c;
    }
    static std::vector<std::string> captions(const widgets::TCustomTabContainer& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.Count(); ++i)
            out.push_back(std::to_string(c.GetPageByOrder(i)->dwID) + ":" + c.GetPageByOrder(i)->strName);
        return out;
    }
};

TEST(CustomList, TextReadsFourFieldEntriesAndWritesThemBack) {
    const auto list = ParseCustomList("a,b,c,d|bad,entry| e ,f,,h|x,y,z,w,v");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].FCaption, " e ");
    EXPECT_EQ(list[1].FConfigName, "");
    EXPECT_EQ(JoinCustomList(list), "a,b,c,d| e ,f,,h");
    EXPECT_TRUE(ParseCustomList("  ").empty());
    EXPECT_FALSE(CustomListCanHold("a,b"));
    EXPECT_FALSE(CustomListCanHold("a|b"));
    EXPECT_TRUE(CustomListCanHold("上证A股"));
}

TEST_F(Tabs, TheZHPContainerMakesATabPerTABDATAAndSelectsTheFirst) {
    RecordingReport* report = nullptr;
    auto* c = container<TGPZHPReportTabContainer>(report);
    c->OnFirstShow();
    EXPECT_EQ(captions(*c), (std::vector<std::string>{"0:沪A", "1:深A"}));
    EXPECT_EQ(c->CurPageId(), 0);
    EXPECT_EQ(report->calls, (std::vector<std::string>{"上证A股|SECTOR_0", "refresh 报价"}));
}

TEST_F(Tabs, AnUnknownFirstEntryGivesOneTabWithID1AndTheNextAddedGets2) {
    RecordingReport* report = nullptr;
    auto* c = container<TGPCustomReportTabContainer>(report);
    c->SetDefConfigName("SECTOR_0");
    c->SetDefReportName("报价");
    c->SetCustomListString("无,无此板块,SECTOR_0,报价|创,创业板,SECTOR_0,报价");
    EXPECT_EQ(captions(*c), (std::vector<std::string>{"1:创"}));
    c->OnFirstShow();
    EXPECT_EQ(c->CurPageId(), 1);
    c->AddSectorTab("中小板");
    EXPECT_EQ(captions(*c), (std::vector<std::string>{"1:创", "2:中小板"}));
    EXPECT_EQ(c->CurPageId(), 2);
    // The entry without a tab stays in the text.
    EXPECT_EQ(c->CustomListString(), "无,无此板块,SECTOR_0,报价|创,创业板,SECTOR_0,报价|中小板,中小板,SECTOR_0,报价");
    // A caption in other letter case selects that tab; an unknown name adds nothing.
    c->AddSectorTab("no such");
    EXPECT_EQ(c->Count(), 2);
}

TEST_F(Tabs, AListSetBeforeTheContainerJoinsItsFrameGetsItsTabsAtFirstShow) {
    auto* c = new TGPCustomReportTabContainer;
    c->SetID(1);
    c->SetCustomListString("创,创业板,SECTOR_0,报价|中,中小板,SECTOR_0,报价");
    EXPECT_EQ(c->Count(), 0);  // no frame yet: no sector is known
    frame.AddGraphics(c);
    c->LoadConfig(doc.Root());
    c->OnFirstShow();
    EXPECT_EQ(captions(*c), (std::vector<std::string>{"0:创", "1:中"}));
    EXPECT_EQ(c->CustomListString(), "创,创业板,SECTOR_0,报价|中,中小板,SECTOR_0,报价");
}

TEST_F(Tabs, ANameTheListTextCannotHoldIsRefused) {
    frame.Add(frame.System(), "半导体,芯片");
    frame.Add(frame.System(), "A|B");
    RecordingReport* report = nullptr;
    auto* c = container<TGPCustomReportTabContainer>(report);
    c->OnFirstShow();
    const std::string before = c->CustomListString();
    c->AddSectorTab("半导体,芯片");
    c->AcceptDrop("A|B");
    EXPECT_EQ(c->CustomListString(), before);
    EXPECT_EQ(c->Count(), 2);
    // What was stored reads back the same.
    EXPECT_EQ(ParseCustomList(c->CustomListString()).size(), 2u);
}

TEST_F(Tabs, RestoringTheDefaultsGivesTheTABDATATabsFromIDZero) {
    RecordingReport* report = nullptr;
    auto* c = container<TGPCustomReportTabContainer>(report);
    c->OnFirstShow();
    EXPECT_EQ(c->MenuItems().size(), 4u);
    EXPECT_EQ(c->MenuItems()[3].Caption, "恢复默认(&R)");
    c->AddSectorTab("创业板");
    c->AddSectorTab("中小板");
    c->MenuClick(2);  // closes the current tab (中小板)
    EXPECT_EQ(captions(*c), (std::vector<std::string>{"0:沪A", "1:深A", "2:创业板"}));
    c->MenuClick(3);
    EXPECT_EQ(captions(*c), (std::vector<std::string>{"0:沪A", "1:深A"}));
    EXPECT_EQ(c->CurPageId(), 0);
    EXPECT_EQ(c->CustomListString(), "沪A,上证A股,SECTOR_0,报价|深A,深证A股,SECTOR_0,报价");
    // Closing needs two entries at least.
    c->SetCustomListString("创,创业板,SECTOR_0,报价");
    c->MenuClick(2);
    EXPECT_EQ(c->Count(), 1);
}

TEST_F(Tabs, AddingThroughTheDialogTakesTheChosenSector) {
    int shown = 0;
    quotes::navigation::SetSectorSelectRunner(
        [&](widgets::TGraphicsFrame*, std::shared_ptr<void>& dialog) -> std::optional<std::string> {
            if (!dialog)
                dialog = std::make_shared<int>(0);
            ++*static_cast<int*>(dialog.get());
            ++shown;
            return shown == 1 ? std::optional<std::string>("创业板") : std::nullopt;
        });
    RecordingReport* report = nullptr;
    auto* c = container<TGPCustomReportTabContainer>(report);
    c->OnFirstShow();
    c->MenuClick(1);
    c->MenuClick(1);  // cancelled
    quotes::navigation::SetSectorSelectRunner(nullptr);
    EXPECT_EQ(captions(*c), (std::vector<std::string>{"0:沪A", "1:深A", "2:创业板"}));
    EXPECT_EQ(report->calls.back(), "refresh ");
}

TEST_F(Tabs, UserSectorTabsFollowTheTABDATATabs) {
    frame.Add(frame.User(), "我的自选股", 0);
    frame.Add(frame.User(), "港股自选", 15);
    frame.Add(frame.User(), "债券", 12);
    RecordingReport* report = nullptr;
    auto* c = container<TGPUserSectorReportTabContainer>(report);
    c->OnInitialize();
    c->OnFirstShow();
    EXPECT_EQ(c->Count(), 5);
    ASSERT_EQ(c->TabReportList().size(), 5u);
    EXPECT_EQ(c->TabReportList()[3]->FConfigName, "SECTOR_15");
    EXPECT_EQ(c->TabReportList()[4]->FReportName, "报价");
    c->OnSelPage(4);
    EXPECT_EQ(report->calls[report->calls.size() - 2], "债券|SECTOR_12");
}

TEST_F(Tabs, TheGlobalViewReadsItsTwoMarketStockFileOnce) {
    testkit::TempDir dir{"globalview"};
    dir.write("etc/Global.xml", R"(<root>
      <m Name="hk"><s NAME="h1"><c ZelmCode="00001.HK"/><c zelmcode="00002.HK"/></s><s name=""><c ZELMCODE="x"/></s></m>
      <m NAME="us"><s Name="Tech"><c ZELMCODE="AAPL"/></s><s name="empty"/></m>
    </root>)");
    bindoka::TBinDocument layout;
    ASSERT_TRUE(layout.LoadText(R"(<GLOBALVIEWTAB>
      <STOCKLIST filename="global"/>
      <TABDATA caption="港美" sectorname="H1,TECH" configname="G" reportname="R" subtitlename="港,美" marketname="HK"/>
      <TABDATA caption="沪" sectorname="上证A股" configname="G" reportname="R"/>
    </GLOBALVIEWTAB>)"));
    auto* c = new TGPGlobalViewTabContainer;
    c->SetID(1);
    auto* report = new RecordingReport;
    report->SetID(2);
    c->AddChild(report, false);
    frame.AddGraphics(c);
    c->SysConfigPath = dir / "etc";
    c->LoadConfig(layout.Root());
    c->OnGlyphChange();
    c->OnFirstShow();
    EXPECT_TRUE(c->LoadedStockList());
    EXPECT_TRUE(report->LoadFromFile());
    ASSERT_NE(c->Markets(), nullptr);
    const TStockFileMarkets& m = *c->Markets();
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.at("HK").at("H1"), (std::vector<std::string>{"00001.HK", "00002.HK"}));
    EXPECT_EQ(m.at("HK").size(), 1u);  // the unnamed sector is dropped
    EXPECT_TRUE(m.at("US").at("EMPTY").empty());
    c->OnSelPage(1);
    c->OnSelPage(0);
    EXPECT_EQ(c->StockFileReads(), 1);
    EXPECT_EQ(c->CurPageId(), 0);
}

TEST_F(Tabs, AMissingStockFileCountsAsReadAndAPathIsRefused) {
    bindoka::TBinDocument layout;
    ASSERT_TRUE(layout.LoadText(R"(<G><STOCKLIST filename="../../outside"/>
      <TABDATA caption="a" sectorname="X,Y"/></G>)"));
    auto* c = new TGPGlobalViewTabContainer;
    c->SetID(1);
    frame.AddGraphics(c);
    c->SysConfigPath = "/nonexistent";
    c->LoadConfig(layout.Root());
    c->OnFirstShow();
    EXPECT_TRUE(c->LoadedStockList());
    ASSERT_NE(c->Markets(), nullptr);
    EXPECT_TRUE(c->Markets()->empty());
    c->OnSelPage(0);
    EXPECT_EQ(c->StockFileReads(), 1);
}

}  // namespace
}  // namespace quotes::reports::test
