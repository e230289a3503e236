// The report tab and sector containers over a real report loader reading
// definition files from a temporary installation, with report doubles.

#include "widgets/reporttabs/ReportTabContainers.h"

#include <gtest/gtest.h>

#include "core/sector/tests/SectorFakes.h"
#include "quotedata/reports/uZrLoadReport.h"
#include "testkit/TempDir.h"
#include "widgets/frame/tests/FrameTestKit.h"

namespace widgets::test {
namespace {

namespace reports = quotedata::reports;

// Types 1 and 2 share a.xml, type 3 uses b.xml, and type 4 is left out so that a known sector can
// be without a file.
const char* kFileMap = R"xml(<map>
  <group name="a.xml"><r name="SECTOR_1"/><r name="SECTOR_2"/></group>
  <group name="b.xml"><r name="SECTOR_3"/></group>
</map>)xml";
// Only "CCTV" names its container types, so the ordinary container makes three tabs of these four
// reports and the large-screen one makes four.
const char* kA = R"xml(<reports>
  <report name="报价" caption="行情"/>
  <report name="CCTV" caption="央视" containertypes="ctCCTV"/>
  <report name="综合排名" caption="排名"/>
  <report name="机构推荐" caption="评级"/>
</reports>)xml";
// "多股同列" selects the multi container. "评级" is not a name KindOfReport lists, so as a report name
// it leads to the static report.
const char* kB = R"xml(<reports>
  <report name="多股同列" caption="多股"/>
  <report name="评级" caption="推荐"/>
</reports>)xml";

// A sector whose type the test picks, since the type alone decides which definition file is used.
class TypedSector : public fakes::Sector {
public:
    TypedSector(std::string name, int type, TStringList members = {})
        : fakes::Sector(std::move(name), std::move(members)), type_(type) {}
    std::int32_t GetSectorType() override { return type_; }
    int type_;
};

// Being both a widget and an IReportWidget, it passes the container's dynamic_cast. Each call is
// logged as text, so tests can check order and arguments together.
class ReportDouble : public Probe, public IReportWidget {
public:
    // The class name is a parameter because the container finds its pages by it; one double can
    // then stand for any report, large-screen or not.
    ReportDouble(std::uint32_t id, std::string cls) : Probe(id), className(std::move(cls)) {}
    std::string_view ClassName() const override { return className; }
    std::string className;
    std::vector<std::string> calls;
    void ClearReport() override { calls.push_back("clear"); }
    void SetReportSelCode(const quotedata::CodeData* c) override { calls.push_back(c ? "sel" : "sel nil"); }
    void SetSectorAndReport(const std::string& s, const std::string& r) override {
        calls.push_back("sector " + s + "|" + r);
    }
    void RefreshReport(const std::string& r) override { calls.push_back("refresh " + r); }
    bool SetCode(const quotedata::CodeData& c, bool) override {
        calls.push_back("code " + c.GetZelmCode());
        return true;
    }
};

// Answers to the class name of the multi slot while keeping the real sector container's behaviour
// underneath.
class SectorBox : public TGPReportSectorContainer {
public:
    std::string_view ClassName() const override { return "TGPMultiContainer"; }
    SectorBox() {
        // Defined in b.xml only, so sector "B" shows the box's data and "银行" does not.
        m_strReportName = "多股同列";
        m_strCaption = "抱歉，该板块当前不提供多股同列数据。";
    }
    std::vector<std::string> sectors;
    void SetSector(const std::string& s) override {
        // Logged before the base class runs, so calls that return early on an unchanged file are
        // counted as well.
        sectors.push_back(s);
        TGPReportSectorContainer::SetSector(s);
    }
};

class ReportPage : public TContainerObject {
public:
    int GetWidgetType() const override { return kWidgetTypePage; }
};

// Frame and services in one object, as ServicesOf reaches the services by casting the parent
// frame.
class ReportFrame : public TestFrame, public IReportFrameServices {
public:
    std::map<std::string, ZrPtr<IZrSector>> sectors;
    reports::TzrLoadReport* loader = nullptr;
    std::string path, current, contextSector;
    ZrPtr<IZrSector> GetSectorByName(const std::string& n) override {
        auto it = sectors.find(n);
        return it == sectors.end() ? nullptr : it->second;
    }
    reports::TzrLoadReport* ReportLoader() override { return loader; }
    std::string SectorAnalysisPath() override { return path; }
    void SetCurrentSector(const std::string& n) override { current = n; }
    void SetContextSectorName(const std::string& n) override { contextSector = n; }
};

struct ReportTabs : ::testing::Test {
    // The large-screen container finds the large-screen reports.
    explicit ReportTabs(bool large = false) : tv(large) {}
    // Must stay the first member: the initialisers of the widgets below read it, directly or
    // through Cls.
    const bool tv;
    std::string Cls(const std::string& name) const { return tv ? name + "TV" : name; }
    testkit::TempDir dir{"reporttabs"};
    std::shared_ptr<reports::TzrReportTables> tables = std::make_shared<reports::TzrReportTables>();
    std::unique_ptr<reports::TzrLoadReport> loader;
    // Members are destroyed in reverse order, so the frame goes before the host and the loader
    // whose addresses it was given.
    TestHost host{400, 300, true};
    ReportFrame frame;
    TContainerObject* page = new ReportPage;
    TGPReportTabContainer* tabs = tv ? new TGPReportTabContainerTV : new TGPReportTabContainer;
    ReportDouble* stat = new ReportDouble(11, Cls("TGPStaticReport"));
    ReportDouble* dyn = new ReportDouble(12, Cls("TGPDynamicReport"));
    ReportDouble* rating = new ReportDouble(13, Cls("TGPStockRatingReport"));
    SectorBox* multi = new SectorBox;
    // On the large screen's page also a plain dynamic report, which its container leaves alone.
    ReportDouble* plain = tv ? new ReportDouble(15, "TGPDynamicReport") : nullptr;

    void SetUp() override {
        dir.write("SA/ReportFile.XML", kFileMap);
        dir.write("SA/a.xml", kA);
        dir.write("SA/b.xml", kB);
        loader = std::make_unique<reports::TzrLoadReport>(tables, [](const std::string&) { return true; });
        loader->LoadReportFileConfig(dir / "SA", "ReportFile.XML");
        frame.loader = loader.get();
        frame.path = (dir / "SA").string();
        // The only sector with elements, which lets a test see the frame's element list being
        // filled. It shares a.xml with "银行".
        frame.sectors["全部A股"] = new TypedSector("全部A股", 1, {"600000.SH", "000001.SZ"});
        frame.sectors["银行"] = new TypedSector("银行", 2);
        frame.sectors["B"] = new TypedSector("B", 3);
        frame.sectors["none"] = new TypedSector("none", 4);
        frame.AttachHost(&host);
        page->SetID(1);
        tabs->SetID(10);
        multi->SetID(14);
        // No top-8 container is listed or put on the page, so selecting "综合排名" would find no
        // widget here.
        tabs->SetAssocWidgetList(Cls("TGPStaticReport") + "," + Cls("TGPDynamicReport") + "," +
                                 Cls("TGPStockRatingReport") + ",TGPMultiContainer" + (tv ? ",TGPDynamicReport" : ""));
        for (TGraphicsObject* o : std::initializer_list<TGraphicsObject*>{tabs, stat, dyn, rating, multi, plain}) {
            if (!o)
                continue;
            o->SetVisible(true);
            page->AddChild(o, false);
        }
        page->SetVisible(true);
        ASSERT_TRUE(frame.AddGraphics(page));
        tabs->OnInitialize();
        // Comes after the children are on the page, because this call looks up the associated
        // widgets that the tabs will switch between.
        tabs->OnGlyphChange();
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (int i = 0; i < tabs->Count(); ++i)
            out.push_back(tabs->GetPageByOrder(i)->strName);
        return out;
    }
};

// "报价" is the first accepted definition and maps to the dynamic report, so widget 12 must be
// visible, refreshed and focused.
TEST_F(ReportTabs, ASectorBuildsTabsOfAcceptedDefinitionsAndShowsTheFirst) {
    ASSERT_EQ(tabs->GetAssocPage("TGPDynamicReport"), dyn) << "associations resolved";
    tabs->SetSector("银行");
    EXPECT_EQ(captions(), (std::vector<std::string>{"行情", "排名", "评级"}));
    // "报价" gets 0, "综合排名" 1 and "机构推荐" 2; the rejected "CCTV" between them uses up no id.
    EXPECT_EQ(tabs->GetPageByOrder(2)->dwID, 2u);  // IDs consecutive over accepted definitions
    EXPECT_EQ(tabs->CurPageId(), 0);
    EXPECT_TRUE(dyn->Visible());
    EXPECT_FALSE(stat->Visible());
    EXPECT_FALSE(rating->Visible());
    EXPECT_EQ(dyn->calls.back(), "refresh 报价");
    EXPECT_EQ(frame.FocusedControlID(), 12u);
    EXPECT_EQ(frame.current, "银行");
    EXPECT_EQ(frame.contextSector, "银行");
    // One entry only: the multi container hears of the sector change, but its tab is not the
    // selected one.
    EXPECT_EQ(multi->sectors, (std::vector<std::string>{"银行"}));
}

TEST_F(ReportTabs, TheSameSectorTwiceOnlyClearsSelectedCodes) {
    tabs->SetSector("银行");
    tabs->SelPageByName("评级");
    EXPECT_TRUE(rating->Visible());
    // The first selection has already logged calls; emptying the logs lets the comparison below
    // prove that nothing but the clearing follows.
    dyn->calls.clear();
    rating->calls.clear();
    tabs->SetSector("银行");
    EXPECT_EQ(dyn->calls, (std::vector<std::string>{"sel nil"}));
    EXPECT_EQ(rating->calls, (std::vector<std::string>{"sel nil"}));
    EXPECT_TRUE(rating->Visible());
    EXPECT_EQ(tabs->CurPageId(), 2);
}

TEST_F(ReportTabs, SameTypeKeepsTabsAndANewFileKeepsTheTabByName) {
    tabs->SetSector("银行");
    tabs->SelPageByName("评级");
    // Types 2 and 1 both lead to a.xml, so page 2 survives although the sector differs.
    tabs->SetSector("全部A股");  // same file: tabs kept, the selected one refreshed
    EXPECT_EQ(tabs->CurPageId(), 2);
    EXPECT_EQ(rating->calls.back(), "refresh 机构推荐");
    EXPECT_EQ(frame.m_lsCurSectorElement, (std::vector<std::string>{"600000.SH", "000001.SZ"}));
    // Another file: the tab whose report name is the old tab's caption is kept.
    tabs->SetSector("B");
    EXPECT_EQ(captions(), (std::vector<std::string>{"多股", "推荐"}));
    EXPECT_EQ(tabs->CurPageId(), 1);
    // Selecting the tab hands "B" to the box again. Its file is unchanged, so it returns early and
    // keeps the data state it reached during the sector change.
    tabs->SelPageByName("多股");
    EXPECT_TRUE(multi->Visible());
    EXPECT_TRUE(multi->ShowData());
    EXPECT_FALSE(rating->Visible());
}

TEST_F(ReportTabs, NoFileOrUnknownSectorEmptiesTheTabs) {
    tabs->SetSector("银行");
    // The sector exists but type 4 has no file, so the reports are cleared and the static one is
    // left showing.
    tabs->SetSector("none");
    EXPECT_EQ(tabs->Count(), 0);
    EXPECT_EQ(tabs->CurPageId(), -1);
    EXPECT_EQ(stat->calls.back(), "clear");
    EXPECT_TRUE(stat->Visible());
    EXPECT_FALSE(dyn->Visible());
    EXPECT_FALSE(multi->ShowData());

    // An unknown name falls back to the default sector.
    tabs->SetSector("nosuch");
    EXPECT_EQ(tabs->SectorName(), "全部A股");
    // The previous step emptied the stored file name, so a.xml is loaded afresh and gives its
    // three tabs again.
    EXPECT_EQ(tabs->Count(), 3);
    // Not even the default is known: the tabs empty, nothing fails.
    frame.sectors.clear();
    tabs->SetSector("nosuch");
    EXPECT_EQ(tabs->Count(), 0);
    EXPECT_EQ(tabs->CurPageId(), -1);
    EXPECT_TRUE(stat->Visible());
}

TEST_F(ReportTabs, CodesGoToTheVisibleReportsAndSectorFlagsOnlyChangeTheSector) {
    tabs->SetSector("银行");
    tabs->SelPageByName("评级");
    // Selecting the rating tab hid the dynamic report. It is shown by hand so that one code has to
    // reach both.
    dyn->SetVisible(true);
    quotedata::CodeData code{};
    code.t = 1;
    code.SetZelmCode("600000.SH");
    tabs->SetCode(code, false);
    EXPECT_EQ(dyn->calls.back(), "code 600000.SH");
    EXPECT_EQ(rating->calls.back(), "code 600000.SH");
    // 3 carries the code bit and the sector bit. SetCode forwards codes only for exactly 1, so
    // here only the sector changes.
    code.t = 3;
    code.SetSectorName("B");
    dyn->calls.clear();
    rating->calls.clear();
    tabs->SetCode(code, false);
    // rfind with position 0 tests the prefix: entries from the sector change are allowed, those
    // starting with "code" are not.
    for (const auto& c : dyn->calls)
        EXPECT_NE(c.rfind("code", 0), 0u) << c;
    EXPECT_EQ(tabs->SectorName(), "B");
}

// Drives the box directly: a.xml lacks its report, b.xml has it, and "none" has no file, which
// also empties the stored name.
TEST_F(ReportTabs, SectorContainerShowsItsCaptionBoxWithoutItsReport) {
    multi->SetSector("银行");
    EXPECT_FALSE(multi->ShowData());
    EXPECT_EQ(multi->GetClientRect().height(), 0);
    multi->SetSector("B");
    EXPECT_TRUE(multi->ShowData());
    multi->SetSector("none");
    EXPECT_FALSE(multi->ShowData());
    EXPECT_EQ(multi->m_strFileName, "");
}

struct ReportTabsTV : ReportTabs {
    ReportTabsTV() : ReportTabs(true) {}
};

TEST_F(ReportTabsTV, TheLargeScreenContainerShowsItsOwnPagesAndDefinitions) {
    tabs->SetSector("银行");
    // Definitions meant for the large screen: "CCTV" only there, the others (no types given) on both.
    EXPECT_EQ(captions(), (std::vector<std::string>{"行情", "央视", "排名", "评级"}));
    EXPECT_TRUE(dyn->Visible());
    EXPECT_EQ(dyn->calls.back(), "refresh 报价");
    tabs->SelPageByName("评级");
    EXPECT_TRUE(rating->Visible());
    EXPECT_EQ(rating->calls.back(), "refresh 机构推荐");
    // The report behind this tab is named "CCTV", which has no kind of its own and so falls to the
    // static page.
    tabs->SelPageByName("央视");
    EXPECT_TRUE(stat->Visible());
    EXPECT_EQ(stat->calls.back(), "refresh CCTV");
    // Its class is in the association list, but the dynamic slot is looked up under the TV name,
    // so this widget is never called.
    EXPECT_TRUE(plain->calls.empty());
}

TEST(ReportKinds, ByReportName) {
    using T = TGPReportTabContainer;
    EXPECT_EQ(T::KindOfReport("机构推荐"), T::rkRating);
    EXPECT_EQ(T::KindOfReport("报价"), T::rkDynamic);
    EXPECT_EQ(T::KindOfReport("CCTV报价"), T::rkDynamic);
    EXPECT_EQ(T::KindOfReport("多股同列"), T::rkMulti);
    EXPECT_EQ(T::KindOfReport("综合排名"), T::rkTop8);
    // An unlisted name checks the static fallback.
    EXPECT_EQ(T::KindOfReport("其他"), T::rkStatic);
}

}  // namespace
}  // namespace widgets::test
