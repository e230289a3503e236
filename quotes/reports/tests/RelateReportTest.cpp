// The related-securities panel on a real page frame: its combo entries for
// a code, what each choice shows, and the report loaded only on a change.

#include "quotes/reports/UGPRelateReport.h"
#include "quotes/reports/tests/BoardKit.h"
#include "widgets/report/UGPComboBox.h"

#include <gtest/gtest.h>

namespace quotes::reports::test {
namespace {

// The intraday chart as the panel sees it: a widget of type 10005.
class Chart : public ::widgets::THQBaseWidget {
public:
    int GetWidgetType() const override { return kWidgetTypeMinuteChart; }
    // Every code is recorded before the base class runs, repeats included, so codes.back() tells
    // which security the panel handed to the chart last.
    bool SetCode(const quotedata::CodeData& c, bool notifyOnly) override {
        codes.push_back(c.GetZelmCode());
        return THQBaseWidget::SetCode(c, notifyOnly);
    }
    std::vector<std::string> codes;
};

class CountingReport : public TGPRelateReport {
public:
    // The real refresh still runs after the count, so a test can count loads and also read the
    // sector that was loaded.
    void RefreshReport(const std::string& name) override {
        ++refreshes;
        TGPRelateReport::RefreshReport(name);
    }
    int refreshes = 0;
};

struct Panel {
    Panel() {
        // The board brings its own report as a child of the page. It is taken out of the page
        // before it is deleted, so the page keeps no pointer to a freed widget. The counting
        // report below takes its place inside the panel.
        b.page->TakeChild(b.report);
        delete b.report;
        b.report = nullptr;
        b.sectors["银行"] = ZrPtr<fakes::Sector>(new fakes::Sector("银行", {b.members[0], b.members[1]}));
        // Only this one of the two related symbols below is added here. UNKNOWN.X is there to be
        // dropped from the entries.
        b.q.AddSecurity("00998.HK", "中信银行H");
        b.q.services.BelongSectors = [](const std::string&) { return std::vector<std::string>{"银行", "上证50"}; };
        b.q.services.RelatedSymbols = [](const std::string&) {
            return std::vector<std::string>{"00998.HK", "UNKNOWN.X"};
        };
        // Only 000001.SH has a constituent sector. Other codes get an empty string, and the panel
        // then goes on to the belonging sectors and related symbols.
        b.q.services.IndexSector = [](const std::string& code) {
            return code == "000001.SH" ? std::string("上证指数成份") : std::string();
        };
        panel->SetID(20);
        panel->SetVisible(true);
        panel->SetServices(&b.q.services);
        b.page->AddChild(panel, true);
        combo->SetID(21);
        chart->SetID(22);
        report->SetID(23);
        for (auto* w : std::initializer_list<::widgets::THQBaseWidget*>{combo, chart, report}) {
            w->SetVisible(true);
            panel->AddChild(w, true);
        }
        report->SetServices(&b.q.services);
        report->SetControlRect({0, 30, 400, 300}, false);
        // The children are already in the panel and are initialized before it, because the panel
        // looks for its combo, chart and report among them.
        combo->OnInitialize();
        report->OnInitialize();
        panel->OnInitialize();
        panel->OnGlyphChange();
    }
    // OnChangeCode takes no argument and works from the stored code, so StoreCode has to come
    // first.
    void Code(const std::string& code) {
        quotedata::CodeData c{};
        c.Clear();
        c.t = 1;
        c.SetZelmCode(code);
        panel->StoreCode(c);
        panel->OnChangeCode();
    }
    // Captions come in list order and include the heading lines, which are ordinary items of the
    // box.
    std::vector<std::string> Entries() {
        std::vector<std::string> out;
        for (const auto& i : combo->Box()->Items())
            out.push_back(i.Caption);
        return out;
    }
    // The board is declared first, so it exists before the widgets. They are raw pointers handed
    // over through AddChild, and the fixture never deletes them itself.
    Board b;
    TGPRelateReportContainer* panel = new TGPRelateReportContainer;
    ::widgets::TGPComBoBox* combo = new ::widgets::TGPComBoBox;
    Chart* chart = new Chart;
    CountingReport* report = new CountingReport;
};

TEST(RelateReport, TheDefaultShowsThreeIndexSectorsAndSelectsTheFirst) {
    Panel p;
    // The fixture names no roles when it adds the children, so these checks show that the panel
    // told the three apart itself.
    ASSERT_EQ(p.panel->Combo(), p.combo);
    ASSERT_EQ(p.panel->Report(), p.report);
    ASSERT_EQ(p.panel->Chart(), p.chart);
    EXPECT_EQ(p.combo->beforeText, "选择相关");
    // The chart asks for its own quote items, as the request master.
    EXPECT_TRUE(p.chart->RequestMaster());
    EXPECT_EQ(p.chart->DataIDs(),
              (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 59, 75, 79, 80, 81, 95, 146}));
    EXPECT_TRUE(p.chart->HasDataID(146));
    for (const char* code : {"600000.SH", "000001.SZ"}) {
        p.Code(code);
        EXPECT_EQ(p.Entries(), (std::vector<std::string>{"Zelm中国行业指数", "Zelm概念指数", "上证重点指数"}));
        EXPECT_EQ(p.combo->OutText(), "Zelm中国行业指数");
        EXPECT_TRUE(p.report->SelfVisible());
        EXPECT_FALSE(p.chart->SelfVisible());
    }
    // The sector already shown is not loaded again.
    EXPECT_EQ(p.report->refreshes, 1);
}

TEST(RelateReport, SectorsThenKnownSecuritiesOrSecuritiesFirst) {
    Panel p;
    p.panel->SetIsDefalutRelate(false);
    p.Code("600000.SH");
    // The headings are entries too, but the selection passes over them to 银行, the first real
    // choice. The known symbol is listed by its name, not its code.
    EXPECT_EQ(p.Entries(), (std::vector<std::string>{"------相关板块-------", "银行", "上证50", "------相关证券-------",
                                                     "中信银行H"}));
    EXPECT_TRUE(p.panel->IsRelateSector());
    EXPECT_EQ(p.combo->OutText(), "银行");
    EXPECT_EQ(p.report->SectorName(), "银行");

    // With securities first, the first real entry is 中信银行H. The choice is then a security, so the
    // chart replaces the report and receives 00998.HK.
    p.panel->SectorBefSecurity = false;
    p.Code("600001.SH");
    EXPECT_EQ(p.Entries().front(), "------相关证券-------");
    EXPECT_FALSE(p.panel->IsRelateSector());
    EXPECT_TRUE(p.chart->SelfVisible());
    EXPECT_FALSE(p.report->SelfVisible());
    EXPECT_EQ(p.chart->codes.back(), "00998.HK");
    EXPECT_EQ(p.combo->OutText(), "中信银行H");

    // An index with a constituent sector lists only that.
    p.Code("000001.SH");
    // SectorBefSecurity is still false and RelatedSymbols would answer for this code as well, yet
    // no securities heading appears.
    EXPECT_EQ(p.Entries(), (std::vector<std::string>{"------相关板块-------", "上证指数成份"}));
}

TEST(RelateReport, NothingRelatedShowsThePlaceholder) {
    Panel p;
    p.panel->SetIsDefalutRelate(false);
    // Calling an empty std::function throws, so the panel has to test both services before using
    // them. IndexSector stays set but returns nothing for 600000.SH.
    p.b.q.services.BelongSectors = nullptr;
    p.b.q.services.RelatedSymbols = nullptr;
    p.Code("600000.SH");
    EXPECT_TRUE(p.Entries().empty());
    EXPECT_EQ(p.combo->OutText(), "");
    ASSERT_NE(p.panel->Holder(), nullptr);
    EXPECT_TRUE(p.panel->Holder()->SelfVisible());
    EXPECT_FALSE(p.report->SelfVisible());
    EXPECT_FALSE(p.chart->SelfVisible());
}

}  // namespace
}  // namespace quotes::reports::test
