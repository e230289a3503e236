// The list widgets that draw and click their own cells, on a real page
// frame: the analyst-rating list (local sort by the server's keys, rating
// colours and arrows, rank icons, the analyst hint), the recommendation
// list's page icons and the F7 list's links and page placement.

#include "core/sector/tests/SectorFakes.h"
#include "core/url/UrlMgr.h"
#include "platform/gfx/RecordingCanvas.h"
#include "quotedata/IF7DataMgr.h"
#include "quotes/reports/QuoteReportsStartup.h"
#include "quotes/special/CelvisReportServer.h"
#include "quotes/special/CloudReport.h"
#include "quotes/special/SpecialListWidgets.h"
#include "quotes/special/SpecialStartup.h"
#include "quotes/special/tests/SpecialKit.h"
#include "testkit/Paths.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

#include <fstream>
#include <iterator>

namespace quotes::special::test {
namespace {

// One definition file with four lists, picked by report name: analysts, sorted by Researcher
// downwards with two columns the widget draws itself; recommendations; holdings, whose columns
// read a cloud view through the CLOUD: prefix; and quotes, with the link columns that the F7 tests
// click. The names in the tests have to match the names here.
constexpr const char* kDefinitions = R"(<reports>
  <report name="分析师" caption="分析师" sortcolname="Researcher" sorttype="sdDesc">
    <col name="StockCode" caption="代码" mapname="STOCKCODE" showstate="stDefShow" islocal="true" width="76"/>
    <col name="Rating" caption="评级" showstate="stShow" islocal="true" isownerdraw="true" width="80"/>
    <col name="Researcher" caption="分析师" showstate="stShow" islocal="true" isownerdraw="true" width="90"/>
  </report>
  <report name="荐股" caption="荐股">
    <col name="StockCode" caption="代码" mapname="STOCKCODE" showstate="stDefShow" islocal="true" width="76"/>
    <col name="RecommendStock" caption="荐股" showstate="stShow" islocal="true" width="40"/>
    <col name="Price" caption="价格" showstate="stShow" islocal="true" width="40"/>
  </report>
  <report name="持股" caption="持股">
    <col name="StockCode" caption="代码" mapname="STOCKCODE" showstate="stDefShow" islocal="true" width="76"/>
    <col name="StrongHolder" caption="机构" mapname="CLOUD:STRONGHOLDER" showstate="stShow" islocal="true" width="80"/>
    <col name="NowHold" caption="持有" mapname="CLOUD:NOWHOLD" datatype="rpSingle" showstate="stShow" islocal="true" width="60"/>
  </report>
  <report name="报价" caption="报价">
    <col name="StockCode" caption="代码" mapname="STOCKCODE" showstate="stDefShow" islocal="true" width="76"/>
    <col name="CustomList" caption="持仓" showstate="stShow" islocal="true" width="40"/>
    <col name="TargetPrice" caption="目标价" showstate="stShow" islocal="true" width="80"/>
  </report>
</reports>)";

class ListWidgetsFrame : public ::widgets::TGraphicsFrameEx {
public:
    // Widgets are removed while the overrides below still exist, since removing them may call the
    // frame.
    ~ListWidgetsFrame() override { RemoveAllGraphics(); }
    // Hint text and visibility are recorded apart, because a hidden hint may still have its last
    // text.
    void SetHintText(const std::string& t) override { hint = t; }
    void SetShowHint(bool s) override { hintShown = s; }
    std::string hint;
    bool hintShown = false;
};

// One call of the OpenPage service: the address and the window's place and size in pixels.
struct Opened {
    std::string url;
    int left, top, width, height;
};

// The common board of these tests: one list widget of the given class filling a page on a real
// frame, with its definitions read from files in a temporary folder. Derived fixtures call this
// SetUp first and then name the report, initialise it and feed it.
template <class Report>
class ListBoard : public SpecialFixture {
protected:
    void SetUp() override {
        SpecialFixture::SetUp();
        registerStartupWidgets();
        registerStartupQuoteReports();
        registerStartupQuoteSpecial();
        // Maps the configuration names LIST and SECTOR_0 to the definition file. The files are
        // written before the frame gets their folder, as attaching the frame already reads the
        // field collection.
        layer.dir.write("sa/ReportFile.XML",
                        R"(<map><group name="Special.xml"><r name="LIST"/><r name="SECTOR_0"/></group></map>)");
        layer.dir.write("sa/Special.xml", kDefinitions);
        layer.dir.write("sa/FieldCollection.XML", "<fields/>");
        // The only sector the lookups know; other names give null.
        sectors["F7甲"] = ZrPtr<::fakes::Sector>(new ::fakes::Sector("F7甲", {"600000.SH", "600001.SH"}));
        TSpecialServices& s = SpecialServices();
        // The monitor begins at x = 100, so a window placed without regard to the monitor's own
        // left edge would be noticed.
        s.FrameMonitor = [](int& l, int& t, int& w, int& h) { l = 100, t = 0, w = 1920, h = 1080; };
        // Pages are recorded, not opened, so the tests read address and placement from the vector.
        s.OpenPage = [this](const std::string& url, int l, int t, int w, int h) {
            opened.push_back({url, l, t, w, h});
        };
        frame.m_colorMgr = &scheme;
        frame.FSectorAnalysisPath = (layer.dir / "sa").string() + "/";
        frame.SetFrameConfigPath((layer.dir / "user").string() + "/");
        frame.ReportLoaderFactory = [this] {
            // Each loader shares the same tables, so definitions loaded by one are there for the
            // next; one fixture below uses this to exchange the field collection.
            return std::make_unique<quotedata::reports::TzrLoadReport>(tables, nullptr);
        };
        frame.SectorByName = [this](const std::string& n) -> ZrPtr<IZrSector> {
            auto it = sectors.find(n);
            return it == sectors.end() ? nullptr : ZrPtr<IZrSector>(it->second);
        };
        frame.AttachHost(&host);
        page->SetID(1);
        page->SetAlign(::widgets::TAlign::alClient);
        page->SetVisible(true);
        report->SetID(2);
        report->SetAlign(::widgets::TAlign::alClient);
        report->SetVisible(true);
        report->SetServices(&layer.services);
        page->AddChild(report, false);
        frame.AddGraphics(page);
        frame.SetCurPage(page);
        frame.WMSize();
    }
    void TearDown() override {
        // The widgets point to services that the base fixture owns, so they go first.
        frame.RemoveAllGraphics();
        SpecialFixture::TearDown();
    }
    // The cell of a row by field name.
    ::widgets::PGridItem Cell(int row, const char* name) {
        // The row is the one on display, after sorting, while the column is found by its id and
        // not by its position.
        return report->Grid()->GetItem(row, report->FindColumnByName(name, report->ReportInfo()));
    }
    // Turns a field name into the column's position on display, which drawing and clicks take, or
    // -1 when the grid does not have the column.
    int Order(const char* name) {
        const int id = report->FindColumnByName(name, report->ReportInfo());
        for (int o = 0; o < report->Grid()->ColumnCount(); ++o)
            if (report->Grid()->ColumnIDAt(o) == id)
                return o;
        return -1;
    }
    // Stock codes from top to bottom as displayed, which makes the result of a sort visible.
    std::vector<std::string> Codes() {
        std::vector<std::string> out;
        for (int r = 0; r < report->Grid()->Count(); ++r)
            out.push_back(Cell(r, "StockCode")->strData);
        return out;
    }

    std::shared_ptr<quotedata::reports::TzrReportTables> tables =
        std::make_shared<quotedata::reports::TzrReportTables>();
    std::map<std::string, ZrPtr<::fakes::Sector>> sectors;
    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host{560, 420, true};
    // Declared after the host and the colour scheme it points to, and so destroyed before them.
    ListWidgetsFrame frame;
    ::widgets::TGPPage* page = new ::widgets::TGPPage;
    Report* report = new Report;
    std::vector<Opened> opened;
};

// ---- the analyst-rating list ----

class CelvisListTest : public ListBoard<TGPCelvisReport> {
protected:
    void SetUp() override {
        ListBoard::SetUp();
        // Analysts of rank 2, 1 and none; the server's sort keys are 10 - rank + name.
        cloudMgr->View("CELVIS").rows = {
            {{"STOCKCODE", "600000.SH"}, {"RESEARCHER", "王"}, {"ORDEROFCAST", "2"}, {"STANDARDRATING", "3"}},
            {{"STOCKCODE", "600001.SH"},
             {"RESEARCHER", "李"},
             {"ORDEROFCAST", "1"},
             {"STANDARDRATING", "1"},
             {"RATEDIRECTION", "调高"}},
            {{"STOCKCODE", "600002.SH"}, {"RESEARCHER", "张"}, {"STANDARDRATING", "5"}, {"RATEDIRECTION", "维持"}},
        };
        report->SetConfigName("LIST");
        report->SetReportName("分析师");
        report->OnInitialize();
        report->OnSizeChange();
        // A list that has not been shown asks for nothing; its ranking opens with the first show,
        // and only then is the download completed.
        EXPECT_EQ(report->Server()->GetRankStatus(), reports::rsClose);
        report->OnFirstShow();
        ASSERT_EQ(report->Server()->GetRankStatus(), reports::rsOpen);
        cloudMgr->requests["CELVIS"]->Complete(true);
    }
};

TEST_F(CelvisListTest, SortsLocallyByTheServersKeysRankOneFirst) {
    ASSERT_EQ(report->Grid()->Count(), 3);
    // By 10 - rank, rank 1 gives a key with 9 and rank 2 one with 8, so sorting downwards puts
    // 600001.SH before 600000.SH. The analyst without a rank comes last.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"600001.SH", "600000.SH", "600002.SH"}));
    EXPECT_EQ(report->Grid()->ColSortType(), ::widgets::TColSortType::CsDesc);
}

TEST_F(CelvisListTest, RatingColourAndArrowResearcherIcon) {
    // The canvas records each drawing call with its state, so text and colour can be checked
    // without comparing pixels.
    gfx::RecordingCanvas dc(200, 40);
    struct Case {
        int row;
        std::uint32_t textColour;
        const char* arrow;  // nothing drawn after the text when empty
    } cases[] = {
        {0, kRise, " ↑"},  // 600001.SH: rating 1, raised
        {1, kLevel, ""},   // 600000.SH: rating 3, no direction
        {2, kFall, ""},    // 600002.SH: rating 5, a direction that is neither
    };
    for (const Case& c : cases) {
        // Clears the record, so each case sees only its own calls.
        dc.clear();
        gfx::Rect rc{0, 0, 80, 24};
        report->OwnerDrawItem(dc, rc, nullptr, Order("Rating"), c.row, Cell(c.row, "Rating"));
        const auto texts = dc.texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), Cell(c.row, "Rating")->strText);
        // The arrow is a text call of its own after the rating: two calls with an arrow, one
        // without.
        EXPECT_EQ(texts.size(), std::string(c.arrow).empty() ? 1u : 2u) << c.row;
        if (texts.size() == 2) {
            EXPECT_EQ(texts[1], c.arrow);
        }
        const auto colours = dc.opsOf(gfx::OpKind::TextOut);
        ASSERT_FALSE(colours.empty());
        EXPECT_EQ(colours.front().state.textColor, c.textColour) << c.row;
    }
}

TEST_F(CelvisListTest, HintOverTheResearcherColumnOnly) {
    // The hint carries the analyst's name and rank, here rank 1 in the top row.
    report->OnCelvisHover(Order("Researcher"), 0, Cell(0, "Researcher"));
    EXPECT_TRUE(frame.hintShown);
    EXPECT_NE(frame.hint.find("李"), std::string::npos);
    EXPECT_NE(frame.hint.find("第1名"), std::string::npos);
    // Moving to another column has to hide the hint that the first call showed.
    report->OnCelvisHover(Order("Rating"), 0, Cell(0, "Rating"));
    EXPECT_FALSE(frame.hintShown);
}

// The shipped definition over the shipped field collection: its target-price
// column shares the field that the F7 list draws with a link icon, and a
// cell drawn by the base painter shows the row's number instead.
class ShippedCelvisListTest : public ListBoard<TGPCelvisReport> {
protected:
    // Reads the file byte for byte: binary mode keeps line ends and encoding as they are. A file
    // that cannot be opened gives an empty text.
    static std::string Shipped(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void SetUp() override {
        ListBoard::SetUp();
        const auto shipped = testkit::sourceDir() / "etc" / "SECTORANALYSIS";
        // Written under the name that LIST already maps to, so the real definition takes the place
        // of the test's without another mapping.
        layer.dir.write("sa/Special.xml", Shipped(shipped / "Celvis.XML"));
        layer.dir.write("sa/FieldCollection.XML", Shipped(shipped / "FieldCollection.XML"));
        // The frame read the fixture's empty collection when it was attached.
        tables->FieldCollection.reset();
        quotedata::reports::TzrLoadReport(tables, nullptr).LoadFieldCollection(layer.dir / "sa", "FieldCollection.XML");
        // The three rows cover a full range with an earlier lowest price, a highest price alone,
        // and no price at all.
        cloudMgr->View("CELVIS").rows = {
            {{"STOCKCODE", "600000.SH"},
             {"RESEARCHER", "王"},
             {"ORDEROFCAST", "1"},
             {"LOWESTTARGETPRICE", "12.5"},
             {"HIGHESTTARGETPRICE", "15"},
             {"LASTLOWESTTARGETPRICE", "11"}},
            {{"STOCKCODE", "600001.SH"}, {"RESEARCHER", "李"}, {"ORDEROFCAST", "2"}, {"HIGHESTTARGETPRICE", "8.4"}},
            {{"STOCKCODE", "600002.SH"}, {"RESEARCHER", "张"}, {"ORDEROFCAST", "3"}},
        };
        report->SetConfigName("LIST");
        report->SetReportName("分析师评级");
        report->OnInitialize();
        report->OnSizeChange();
        report->OnFirstShow();
        cloudMgr->requests["CELVIS"]->Complete(true);
    }
};

TEST_F(ShippedCelvisListTest, TheTargetPriceColumnShowsEachRowsPriceRange) {
    ASSERT_EQ(report->Grid()->Count(), 3);
    // Order gives -1 for a column the grid lacks; stopping here keeps that index out of the
    // drawing call below.
    ASSERT_GE(Order("TARGETPRICE"), 0);
    // Both prices are joined by a tilde, a single one stands alone, and a row without prices says
    // 无. The row whose lowest price is 12.5 after an earlier 11 has an arrow after its range.
    const std::map<std::string, std::string> expected = {
        {"600000.SH", "12.5~15 ↑"}, {"600001.SH", "8.4"}, {"600002.SH", "无"}};
    for (int row = 0; row < 3; ++row) {
        // The expected text is found by the row's code, so the test does not depend on the sort
        // order.
        const std::string code = Cell(row, "STOCKCODE")->strData;
        ::widgets::PGridItem cell = Cell(row, "TARGETPRICE");
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->strText, expected.at(code)) << code;
        // What the grid paints is the cell's text, not the row's number.
        gfx::RecordingCanvas dc(200, 40);
        gfx::Rect rc{0, 0, 110, 22};
        // Drawn through the grid and not through the widget's own drawing method, because it is
        // the grid's choice of painter that is being checked.
        report->Grid()->DrawItem(dc, rc, cell, row, Order("TARGETPRICE"), nullptr);
        const auto texts = dc.texts();
        // Exactly one text: the range and its arrow are a single cell text here, unlike the rating
        // column, which draws its arrow apart.
        ASSERT_EQ(texts.size(), 1u) << code;
        EXPECT_EQ(texts.front(), expected.at(code)) << code;
    }
}

TEST(CellTextLeft, AlignmentsLeaveRoomForWhatFollows) {
    // Arguments are the alignment, the cell's left and right edges, the text's width and the room
    // kept free after it. Alignment 0 starts at the left edge whatever the other widths are.
    EXPECT_EQ(CellTextLeft(0, 10, 110, 30, 18), 10);
    EXPECT_EQ(CellTextLeft(1, 10, 110, 30, 4), 43);  // 10 + (100 - 30 - 4) / 2
    EXPECT_EQ(CellTextLeft(1, 10, 110, 31, 4), 43);  // 32.5 rounds away from zero
    // Alignment 2 counts back from the right edge: 110 - 30 - 18 = 62.
    EXPECT_EQ(CellTextLeft(2, 10, 110, 30, 18), 62);
}

// ---- the cloud list's hint ----

class CloudListTest : public ListBoard<TGPCloudReport> {};

TEST_F(CloudListTest, HolderHintOverTheHolderColumnOnly) {
    // The NOWHOLD value only fills the second column, which is there to show that hovering
    // elsewhere hides the hint.
    cloudMgr->View("STRONGHOLDER").rows = {
        {{"STOCKCODE", "600000.SH"}, {"STRONGHOLDER", "社保"}, {"NOWHOLD", "1.5"}, {"HINT", "A,12.5;B,3"}}};
    report->SetConfigName("LIST");
    report->SetReportName("持股");
    // Names the cloud view the widget's server reads; it is the same name under which the request
    // is completed below.
    report->ViewName = "STRONGHOLDER";
    report->OnInitialize();
    report->OnSizeChange();
    EXPECT_EQ(report->Server()->GetRankStatus(), reports::rsClose);
    report->OnFirstShow();
    cloudMgr->requests["STRONGHOLDER"]->Complete(true);
    ASSERT_EQ(report->Grid()->Count(), 1);
    // The column is recognised although its name is written in mixed case and the view's in
    // capitals.
    report->OnCloudHover(Order("StrongHolder"), 0, Cell(0, "StrongHolder"));
    EXPECT_TRUE(frame.hintShown);
    EXPECT_EQ(frame.hint, "【社保】\nA   持有12.50%\nB   持有3.00%\n");
    report->OnCloudHover(Order("NowHold"), 0, Cell(0, "NowHold"));
    EXPECT_FALSE(frame.hintShown);
}

// ---- the recommendation list ----

class RecommendListTest : public ListBoard<TGPRecommendReport> {
protected:
    void SetUp() override {
        ListBoard::SetUp();
        // Gives the server's alias an address that the test knows in advance.
        aliases["RECOMMENDSERVER"] = "127.0.0.1:9";
        report->SetConfigName("LIST");
        report->SetReportName("荐股");
        report->OnInitialize();
        report->OnSizeChange();
        report->OnFirstShow();
        // The codes are handed to the widget directly, so no answer from a server is needed to
        // fill the two rows.
        report->OnRefreshList({"600000.SH", "600001.SH"});
        ASSERT_EQ(report->Grid()->Count(), 2);
        // The inherited click makes the row's code the page's.
        report->ShouldClickChangeCode = true;
    }
};

TEST_F(RecommendListTest, AnAddressOpensAnEmptyCellClicksAsInheritedOthersNothing) {
    ::widgets::PGridItem cell = Cell(0, "RecommendStock");
    // The cell's text is the address itself; it is written here by hand, as no server has filled
    // it.
    cell->strText = "http://127.0.0.1:9/rec?600000";
    report->Grid()->SetCurSel(0);
    // False although a page opens: the click ends here and the page's code is not changed.
    EXPECT_FALSE(report->OnClickedItem(Order("RecommendStock"), 0, cell));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].url, "http://127.0.0.1:9/rec?600000");
    // The large window: the monitor's width from its top + 90.
    EXPECT_EQ(opened[0].left, 100);
    EXPECT_EQ(opened[0].top, 90);
    EXPECT_EQ(opened[0].width, 1920);
    // The monitor's height less 120: 1080 - 120 = 960.
    EXPECT_EQ(opened[0].height, 960);

    // An address that is not http(s) is refused and logged.
    cell->strText = "file:///etc/passwd";
    report->OnClickedItem(Order("RecommendStock"), 0, cell);
    // Still the one page from before, so the second click opened nothing.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(logs["ReportPage"].empty());

    ::widgets::PGridItem empty = Cell(1, "RecommendStock");
    empty->strText.clear();
    report->Grid()->SetCurSel(1);
    // Checked beforehand, so that the equality after the click really comes from the click.
    EXPECT_NE(page->CurrentCode(), "600001.SH");
    // With no address in the cell, the inherited handler takes the click, answers true and makes
    // the row's code current.
    EXPECT_TRUE(report->OnClickedItem(Order("RecommendStock"), 1, empty));
    EXPECT_EQ(page->CurrentCode(), "600001.SH");

    report->Grid()->SetCurSel(0);
    // A click in another column neither opens a page nor reaches the inherited handler: row 0 is
    // selected, yet the code stays that of row 1.
    EXPECT_FALSE(report->OnClickedItem(Order("Price"), 0, Cell(0, "Price")));
    EXPECT_EQ(page->CurrentCode(), "600001.SH");
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(RecommendListTest, ShowCustomAttentionFalseOpensNothing) {
    // Writing false to this property is no command; only the absence of a page can be seen.
    report->SetShowCustomAttention(false);
    EXPECT_TRUE(opened.empty());
}

// ---- the F7 list ----

class F7Item : public TZrRefCounted, public quotedata::IF7SectorItem {
public:
    void PrepareData() override {}
    std::int32_t GetElementCount() override { return 0; }
    std::string GetElementByIndex(std::int32_t, const std::string&) override { return {}; }
    std::string GetElementByZelmCode(const std::string& code, const std::string& name) override {
        // Only 600001.SH has a target-price address, so one row of the list can open a page and
        // the other cannot.
        return code == "600001.SH" && name == "TARGETPRICEURL" ? "http://127.0.0.1:9/tp?600001" : std::string();
    }
};

class F7Request : public TZrRefCounted, public quotedata::IF7SectorRequest {
public:
    // The callback is dropped and a request does nothing, so this sector's data never updates; the
    // tests need only what the item answers at once.
    void SetOnDataUpdate(quotedata::TOnDataUpdate) override {}
    void FireRequest(std::uint32_t) override {}
};

class F7Mgr : public TZrRefCounted, public quotedata::IF7DataMgr {
public:
    // Items and requests have no state, so a new one for each call is as good as a shared one.
    ZrPtr<quotedata::IF7SectorItem> GetSectorItem(const std::string&) override { return zrMake<F7Item>(); }
    ZrPtr<quotedata::IF7SectorRequest> GetSectorRequest(const std::string&) override { return zrMake<F7Request>(); }
    ZrPtr<quotedata::IF7SectorListRequest> GetSectorListRequest() override { return nullptr; }
};

class F7ListTest : public ListBoard<TGPF7DynamicReport> {
protected:
    std::unique_ptr<core::TURLMgr> urls;
    // Read inside SetUp, so a derived fixture has to set it before calling that.
    bool shippedUrls = false;  // the installation's address file in place of the test's
    void SetUp() override {
        ListBoard::SetUp();
        aliases["RECOMMENDSERVER"] = "127.0.0.1:9";
        SpecialServices().F7DataMgr = zrMake<F7Mgr>();
        layer.dir.write("etc/UrlFactory.xml", R"(<Root>
          <UrlItem name="F7_NEWRECOMMEND"><URL>/f7/new</URL><Params><Param name="role"/></Params></UrlItem>
          <UrlItem name="F7_CUSTOMHOLDSET"><URL>/f7/hold</URL><Params><Param name="role"/></Params></UrlItem>
        </Root>)");
        // The fixture owns the address manager, and the services hold a bare pointer to it. The
        // test's file is written either way; the flag only chooses which file is read.
        urls = std::make_unique<core::TURLMgr>(shippedUrls ? testkit::sourceDir() / "etc/HQ/UrlFactory.xml"
                                                           : layer.dir / "etc/UrlFactory.xml");
        SpecialServices().UrlMgr = urls.get();
        // The role is filled into the address parameter of the same name and so appears as
        // role=VIP in the opened pages.
        layer.services.UserRole = [] { return std::string("VIP"); };
        // Only F7甲 is known here, as on the frame; for another name the list has no sector to read
        // codes from.
        SpecialServices().ContextSector = [this](const std::string& n) -> ZrPtr<IZrSector> {
            auto it = sectors.find(n);
            return it == sectors.end() ? nullptr : ZrPtr<IZrSector>(it->second);
        };
        report->OnInitialize();
        report->OnSizeChange();
        report->OnFirstShow();
        // Choosing the sector is what fills the grid, with the two codes that F7甲 holds.
        report->SetF7SectorName("F7甲");
        ASSERT_EQ(report->Grid()->Count(), 2);
    }
};

TEST_F(F7ListTest, AChosenListBecomesTheContextsCurrentSector) {
    std::vector<std::string> named;
    frame.OnContextSectorName = [&](const std::string& s) { named.push_back(s); };
    // This sector is not among the known ones, so the name becomes current even when the lookup
    // finds nothing.
    report->SetF7SectorName("F7乙");
    EXPECT_EQ(frame.CurrentSector(), "F7乙");
    EXPECT_EQ(named, std::vector<std::string>{"F7乙"});
    report->SetF7SectorName("F7乙");  // the same list again changes nothing
    // The callback fires on a change only, so setting the same name twice leaves one entry.
    EXPECT_EQ(named.size(), 1u);
}

TEST_F(F7ListTest, TargetPriceOpensTheSmallWindowCentredCustomListToo) {
    ::widgets::PGridItem cell = Cell(0, "CustomList");
    // The address comes from the cell's text in this column, whereas the target price takes its
    // address from the F7 item.
    cell->strText = "https://127.0.0.1:9/hold";
    report->OnClickedItem(Order("CustomList"), 0, cell);
    ASSERT_EQ(opened.size(), 1u);
    // 780 x 600 centred on the monitor (100, 0, 1920 x 1080).
    EXPECT_EQ(opened[0].left, 100 + 570);
    // Centred on both axes: (1920 - 780) / 2 = 570 from the monitor's left edge and (1080 - 600) /
    // 2 = 240 from its top.
    EXPECT_EQ(opened[0].top, 240);
    EXPECT_EQ(opened[0].width, 780);
    EXPECT_EQ(opened[0].height, 600);
    // Following a link leaves the chosen sector as it was.
    EXPECT_EQ(report->F7SectorName(), "F7甲");

    // A target price opens the server's address of the row's code, small.
    const int row = Codes()[0] == "600001.SH" ? 0 : 1;
    report->OnClickedItem(Order("TargetPrice"), row, Cell(row, "TargetPrice"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].url, "http://127.0.0.1:9/tp?600001");
    EXPECT_EQ(opened[1].width, 780);
    EXPECT_EQ(opened[1].left, 670);
    // The other row has no address: nothing opens.
    report->OnClickedItem(Order("TargetPrice"), 1 - row, Cell(1 - row, "TargetPrice"));
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(F7ListTest, WritingTrueOpensThePageOverTheMonitorFalseNothing) {
    // The two properties act as commands: writing true opens a page, writing false does nothing.
    report->SetNewRecommend(false);
    report->SetCustomHoldStock(false);
    EXPECT_TRUE(opened.empty());
    report->SetNewRecommend(true);
    report->SetCustomHoldStock(true);
    ASSERT_EQ(opened.size(), 2u);
    // The address is put together from the server's alias, the path under the entry's name in the
    // address file, and the user's role.
    EXPECT_EQ(opened[0].url, "http://127.0.0.1:9/f7/new?role=VIP");
    EXPECT_EQ(opened[1].url, "http://127.0.0.1:9/f7/hold?role=VIP");
    // The monitor's width from its top + 90, 120 pixels shorter.
    EXPECT_EQ(opened[0].left, 100);
    EXPECT_EQ(opened[0].top, 90);
    EXPECT_EQ(opened[0].width, 1920);
    EXPECT_EQ(opened[0].height, 960);
}

// The installation's addresses: the pages of the F7 server's paths.
class F7ShippedUrlsTest : public F7ListTest {
protected:
    void SetUp() override {
        // The flag comes first, because the base SetUp makes the address manager from it.
        shippedUrls = true;
        F7ListTest::SetUp();
    }
};

TEST_F(F7ShippedUrlsTest, TheNewestPicksAndTheCustomersHoldingsOpenTheirPages) {
    report->SetNewRecommend(true);
    report->SetCustomHoldStock(true);
    ASSERT_EQ(opened.size(), 2u);
    // The same two commands as in the test above; only the paths differ, as they now come from the
    // installation's file.
    EXPECT_EQ(opened[0].url, "http://127.0.0.1:9/F7/NewRecommend.aspx?role=VIP");
    EXPECT_EQ(opened[1].url, "http://127.0.0.1:9/F7/CustomHold.aspx?role=VIP");
}

}  // namespace
}  // namespace quotes::special::test
