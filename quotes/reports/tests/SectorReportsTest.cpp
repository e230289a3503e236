// The sector-linked reports: period buttons that switch the index list's
// definition, retargeting the associated reports to an index's constituent
// sector, and the report over a fixed list of codes.

#include "quotes/reports/UGPSectorReports.h"

#include "quotes/navigation/tests/NavKit.h"
#include "quotes/reports/tests/BoardKit.h"
#include "widgets/frame/GPButton.h"

#include <gtest/gtest.h>

namespace quotes::reports::test {
namespace {

using quotes::navigation::test::NavFrame;

class RecordingSectorReport : public TGPSectorReport {
public:
    void RefreshReport(const std::string& r) override { loads.push_back(r); }
    std::vector<std::string> loads;
};

class RecordingConfigReport : public TGPConfigDynamicReport {
public:
    void SetSectorAndReport(const std::string& s, const std::string& c) override { calls.push_back(s + "|" + c); }
    void RefreshReport(const std::string& r) override { calls.push_back("refresh " + r); }
    std::vector<std::string> calls;
};

class Page : public widgets::TContainerObject {
public:
    int GetWidgetType() const override { return widgets::kWidgetTypePage; }
};

struct Linked : ::testing::Test {
    widgets::test::TestHost host{600, 300, true};
    NavFrame frame;
    void SetUp() override {
        registerStartupWidgets();
        frame.AttachHost(&host);
    }
};

TEST_F(Linked, PeriodButtonsLoadTheirDefinitionOnce) {
    auto* box = new TGPMFNReportContainer;
    box->SetID(1);
    box->SetTitleHeight(20);
    box->SetParamList("1,5,20");
    auto* report = new RecordingSectorReport;
    report->SetID(2);
    box->AddChild(report, false);
    frame.AddGraphics(box);
    box->OnGlyphChange();
    ASSERT_EQ(box->SectorReport(), report);
    box->OnInitialize();
    ASSERT_EQ(box->ParamButtons().size(), 3u);
    EXPECT_EQ(box->ParamButtons()[2]->Text, "20日");
    EXPECT_TRUE(box->ParamButtons()[0]->IsClicked);
    EXPECT_EQ(report->loads, (std::vector<std::string>{"MFN1"}));
    box->OnParamClick(box->ParamButtons()[1]);
    box->OnParamClick(box->ParamButtons()[1]);
    EXPECT_EQ(report->loads, (std::vector<std::string>{"MFN1", "MFN5"}));
    EXPECT_FALSE(box->ParamButtons()[0]->IsClicked);
    EXPECT_TRUE(box->ParamButtons()[1]->IsClicked);
    EXPECT_EQ(box->CurrentParam(), "5");
}

TEST_F(Linked, TheTVVariantLoadsItsOwnDefinitions) {
    auto* box = new TGPMFNReportContainerTV;
    box->SetID(1);
    box->SetParamList("3");
    auto* report = new RecordingSectorReport;
    report->SetID(2);
    box->AddChild(report, false);
    frame.AddGraphics(box);
    box->OnGlyphChange();
    box->OnInitialize();
    EXPECT_EQ(report->loads, (std::vector<std::string>{"MFN_CCTV3"}));
    EXPECT_EQ(box->ParamButtons()[0]->ControlRect().width(), 48);
}

TEST_F(Linked, AnIndexRowRetargetsTheAssociatedReportsOnce) {
    auto* page = new Page;
    page->SetID(1);
    auto* sectorReport = new TGPSectorReport;
    sectorReport->SetID(2);
    sectorReport->SetAssocWidgetList("TTitleBarContainer, TGPConfigDynamicReport");
    TReportServices services;
    std::vector<std::string> asked;
    services.IndexSector = [&](const std::string& code) {
        asked.push_back(code);
        return code == "000001.SH" ? std::string("上证指数成分") : std::string();
    };
    sectorReport->SetServices(&services);
    auto* title = new widgets::TTitleBarContainer;
    title->SetID(3);
    auto* linked = new RecordingConfigReport;
    linked->SetID(4);
    linked->SetConfigName("CFG");
    page->AddChild(sectorReport, false);
    page->AddChild(title, false);
    page->AddChild(linked, false);
    frame.AddGraphics(page);
    sectorReport->OnGlyphChange();
    sectorReport->NotifyOtherReport("600000.sh");  // no index: nothing
    sectorReport->NotifyOtherReport("");
    EXPECT_TRUE(linked->calls.empty());
    EXPECT_EQ(title->Caption(), "");
    sectorReport->NotifyOtherReport("000001.sh");
    EXPECT_EQ(asked, (std::vector<std::string>{"600000.SH", "000001.SH"}));
    EXPECT_EQ(title->Caption(), "上证指数成分板块成分股资金流向");
    EXPECT_EQ(linked->SectorName(), "上证指数成分");
    const std::size_t n = linked->calls.size();
    EXPECT_EQ(linked->calls, (std::vector<std::string>{"上证指数成分|CFG", "refresh "}));
    sectorReport->NotifyOtherReport("000001.SH");  // the same sector and report: no reload
    EXPECT_EQ(linked->calls.size(), n);
}

TEST(SectorReport, SelectingAnIndexRowRetargetsTheLinkedReportOnce) {
    Board b;
    b.q.services.IndexSector = [&](const std::string& code) {
        return code == b.members[1] ? std::string("成份板块") : std::string();
    };
    b.sectors["成份板块"] = ZrPtr<fakes::Sector>(new fakes::Sector("成份板块", {b.members[5], b.members[6]}));
    auto* indexes = new TGPSectorReport;
    indexes->SetID(9);
    indexes->SetVisible(true);
    indexes->SetAlign(::widgets::TAlign::alTop);
    indexes->SetServices(&b.q.services);
    indexes->SetAssocWidgetList("TGPConfigDynamicReport");
    indexes->SetSectorName("全部A股");
    indexes->SetReportName("报价");
    auto* linked = new RecordingConfigReport;
    linked->SetID(10);
    linked->SetConfigName("CFG");
    b.page->AddChild(indexes, true);
    b.page->AddChild(linked, true);
    indexes->OnInitialize();
    indexes->OnSizeChange();
    indexes->OnFirstShow();
    ASSERT_GT(indexes->Grid()->Count(), 2);
    // Row 0 is no index with a constituent sector: nothing changes.
    EXPECT_TRUE(linked->calls.empty());
    indexes->Grid()->SetCurSel(1);
    indexes->Grid()->OnEndSelChange(indexes->Grid());
    EXPECT_EQ(linked->calls, (std::vector<std::string>{"成份板块|CFG", "refresh 报价"}));
    indexes->Grid()->OnEndSelChange(indexes->Grid());
    EXPECT_EQ(linked->calls.size(), 2u);
}

TEST(FixReport, ABlankCodeListShowsAnEmptyList) {
    Board b;
    auto* fix = new TGPFixDynamicReport;
    fix->SetID(9);
    fix->SetVisible(true);
    fix->SetServices(&b.q.services);
    fix->SetConfigName("FIXLIST");
    fix->SetReportName("报价");
    fix->SetCodeListStr(" ");
    b.page->AddChild(fix, true);
    fix->OnInitialize();
    fix->OnSizeChange();
    fix->OnFirstShow();
    ASSERT_NE(fix->Grid(), nullptr);
    EXPECT_EQ(fix->Grid()->Count(), 0);
    fix->SetCodeListStr(b.members[1] + "," + b.members[0]);
    fix->OnFirstShow();
    EXPECT_EQ(fix->Grid()->Count(), 2);
}

}  // namespace
}  // namespace quotes::reports::test
