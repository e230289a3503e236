// The static and rating reports on a page frame over the report engine:
// rows from a sector-analysis file and the rating file, "-" for what a file
// lacks, hints that open pages and texts, "-" sorted as -9.

#include <gtest/gtest.h>

#include "quotedata/reports/uZrLoadReport.h"
#include "quotes/filedata/StaticDataManager.h"
#include "quotes/filedata/StaticReports.h"
#include "quotes/filedata/tests/RatingBytes.h"
#include "quotes/filedata/tests/WidgetKit.h"
#include "quotes/reports/tests/ReportKit.h"
#include "widgets/report/UGPReport.h"

namespace quotes::filedata::test {
namespace {

constexpr const char* kDefinitions = R"(<reports>
  <report name="近期表现" caption="近期表现" mapname="SA04.xml">
    <col name="SerialID" caption="序号" mapname="SERIALID" showstate="stShow" islocal="true" isownerdraw="true" width="40"/>
    <col name="StockCode" caption="代码" mapname="STOCKCODE" showstate="stDefShow" islocal="true" width="76"/>
    <col name="StockName" caption="名称" mapname="STOCKNAME" showstate="stShow" islocal="true" width="80"/>
    <col name="FE" caption="份额" mapname="fe" showstate="stShow" islocal="true" width="60"/>
    <col name="None" caption="无" mapname="NOSUCH" showstate="stShow" islocal="true" width="40"/>
  </report>
  <report name="机构推荐" caption="机构推荐" sortcolname="Rating" sorttype="sdAsc">
    <col name="StockCode" caption="代码" mapname="STOCKCODE" showstate="stDefShow" islocal="true" width="76"/>
    <col name="Rating" caption="平均评级" mapname="PJPJ" datatype="rpSingle" showstate="stShow" islocal="true" width="60"/>
    <col name="Change30" caption="30日" mapname="PJTZD30" showstate="stShow" islocal="true" width="60"/>
  </report>
</reports>)";

struct ReportBoard : WidgetBoard {
    reports::test::QuoteLayer layer;
    std::shared_ptr<quotedata::reports::TzrReportTables> tables =
        std::make_shared<quotedata::reports::TzrReportTables>();

    void SetUp() override {
        WidgetBoard::SetUp();
        layer.dir.write("sa/ReportFile.XML", R"(<map><group name="Static.xml"><r name="LIST"/></group></map>)");
        layer.dir.write("sa/Static.xml", kDefinitions);
        // The hint of a field comes with its entry in the field collection.
        layer.dir.write("sa/FieldCollection.XML", R"(<fields>
  <field name="FE" mapname="fe" hintwidth="300" hintheight="200">
    <p type="ptUrl" value="fund.aspx"/><p type="ptZelmCode" name="code"/><p type="ptParam" name="k" value="a b"/>
  </field></fields>)");
        frame.FSectorAnalysisPath = (layer.dir / "sa").string() + "/";
        frame.SetFrameConfigPath((layer.dir / "user").string() + "/");
        frame.ReportLoaderFactory = [this] {
            return std::make_unique<quotedata::reports::TzrLoadReport>(tables, nullptr);
        };
        for (const auto& [code, name] : std::vector<std::pair<std::string, std::string>>{
                 {"600000.SH", "浦发银行"}, {"600001.SH", "邯郸钢铁"}, {"600002.SH", "齐鲁石化"}})
            layer.AddSecurity(code, name);
    }
    template <class R>
    R* Show(R* report, const std::string& name) {
        report->SetID(2);
        report->SetVisible(true);
        report->SetServices(&layer.services);
        page->AddChild(report, false);
        Place(600, 240);
        frame.WMSize();
        report->SetControlRect({0, 0, 600, 240}, false);
        report->OnInitialize();
        report->OnSizeChange();
        report->SetStockListAndReport({"600000.SH", "600001.SH", "NOPE.SH", "600002.SH"}, "LIST");
        report->RefreshReport(name);
        return report;
    }
    static std::string Text(reports::TGPBaseReport* r, int row, int col) {
        ::widgets::PGridItem item = r->Grid()->GetItem(row, col);
        return item ? item->strText : "<none>";
    }
};

TEST_F(ReportBoard, StaticReportShowsTheFilesValuesAndHints) {
    dir.write("user/data/SECTORANALYSIS/SA04.xml",
              "<d><r><JYDM>600000.SH</JYDM><FE>12.5</FE></r><r><FE>3</FE><JYDM>600002.sh</JYDM></r></d>");
    auto* report = new TGPStaticReport;
    report->SetStaticDataManager(ZrPtr<IStaticDataManager>(new TZrStaticDataManager(TFileServerSettings{})));
    report->FInfoServer = "http://info.example/";
    Show(report, "近期表现");
    ASSERT_EQ(report->Grid()->Count(), 3);  // the unknown security is skipped
    EXPECT_EQ(Text(report, 0, 3), "12.5");
    EXPECT_EQ(Text(report, 0, 4), "-");  // mapped to no file column
    EXPECT_EQ(Text(report, 1, 3), "-");  // the file lacks 600001.SH
    EXPECT_EQ(report->Grid()->GetItem(1, 3)->strData, "-999999999");
    EXPECT_EQ(report->HintOf(1, 3), nullptr);
    EXPECT_EQ(Text(report, 2, 3), "3");
    const TZrStaticHintInfo* hint = report->HintOf(2, 3);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->HintUrl, "http://info.example/fund.aspx?&code=600002.SH&k=a%20b");
    // A click on the hint cell opens its page; a click elsewhere closes it.
    report->Grid()->OnClickedItemEvent(3, 2, report->Grid()->GetItem(2, 3));
    ASSERT_EQ(hints.shown.size(), 1u);
    EXPECT_EQ(hints.shown[0], hint->HintUrl);
    EXPECT_TRUE(hints.pages[0]);
    EXPECT_EQ(hints.bounds[0].width(), 300);
    report->Grid()->OnClickedItemEvent(1, 2, report->Grid()->GetItem(2, 1));
    EXPECT_FALSE(hints.visible);
}

TEST_F(ReportBoard, RatingReportSortsUnratedFirstAscending) {
    RatingBytes b;
    b.Rating("600000.SH", 1, 0, 4.5f, 0, 0, -6.0f, "", "", 80, 1, 0, "", "");
    b.Rating("600002.SH", 2, 0, 2.0f, 0, 0, 0.5f, "", "", 80, 2, 0, "", "");
    b.Hints({{"600000.SH", "买入", 3}});
    b.Notes({{"600002.SH", 236, "三十日上调"}});
    dir.write("user/data/SECTORANALYSIS/STOCKRATING_ALL.DAT", b.bytes());
    auto* report = new TGPStockRatingReport;
    report->SetRatingManager(ZrPtr<IStockRatingManager>(new TZrStockRatingManager(TFileServerSettings{})));
    Show(report, "机构推荐");
    ASSERT_EQ(report->Grid()->Count(), 3);
    // "-" counts as -9: the unrated 600001 comes first, then 2.0, then 4.5.
    EXPECT_EQ(report->Grid()->GetItem(0, 0)->strData, "600001.SH");
    EXPECT_EQ(Text(report, 0, 1), "-");
    EXPECT_EQ(Text(report, 1, 1), "2.0");
    EXPECT_EQ(Text(report, 2, 1), "4.5");
    EXPECT_EQ(Text(report, 2, 2), "-");  // "-6.0", no note
    // The rating's hint text, then the 30-day note.
    report->Grid()->OnClickedItemEvent(1, 2, report->Grid()->GetItem(2, 1));
    ASSERT_EQ(hints.shown.size(), 1u);
    EXPECT_EQ(hints.shown[0], ";买入　　　　3家");
    report->Grid()->OnClickedItemEvent(2, 1, report->Grid()->GetItem(1, 2));
    EXPECT_EQ(hints.shown.back(), ";三十日上调");
    // The code column never hints.
    report->Grid()->OnClickedItemEvent(0, 1, report->Grid()->GetItem(1, 0));
    EXPECT_FALSE(hints.visible);
}

}  // namespace
}  // namespace quotes::filedata::test
