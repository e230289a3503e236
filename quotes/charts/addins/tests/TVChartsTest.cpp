// The television variants on pages the real page frame builds from layouts:
// no info line, no visible grid, the on-air data window, cross-hair boxes,
// the keyboard overlays of the intraday chart and the futures index line
// with its subscription.

#include "core/rtti/PublishedClass.h"
#include "quotedata/IZrHQSecurityNew.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/KLineDialogs.h"
#include "quotes/charts/addins/TVCharts.h"
#include "quotes/charts/addins/tests/AddinTestKit.h"
#include "quotes/charts/lines/IndexTabContainer.h"
#include "quotes/charts/minute/MinuteStartup.h"
#include "quotes/charts/minute/tests/MinuteScene.h"
#include "quotes/charts/minute/tests/MinuteWidgetKit.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/layout/LayoutLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quotes::charts::addins::test {
namespace {

// Runs once per fixture, and the grid test below builds two fixtures in one process, so each of
// these registration calls has to stand being repeated.
void RegisterAll() {
    registerStartupWidgets();
    registerStartupChartWidgets();
    registerStartupCharts();
    registerStartupMinuteCharts();
    registerStartupChartsLines();
    registerStartupChartAddins();
}

// Ctrl held or not; no forms.
struct CtrlDialogs : IKLineDialogs {
    // Read anew at each ControlKeyDown, so a test can let go of Ctrl between two key presses.
    bool down = true;
    bool AskAreaStatRange(gfx::Point, double, double&, double&) override { return false; }
    bool AskUserText(gfx::Point, const std::string&, std::string&) override { return false; }
    bool EditStockList(std::vector<std::string>&) override { return false; }
    void ShowPlayLog() override {}
    bool ControlKeyDown() const override { return down; }
    void ShowMASettings(indicators::TMACfgMgr&, widgets::IMAPreview&, bool) override {}
    void ShowIndicaSettings(indicators::TIndexCfgMgr&, widgets::IIndicatorPreview&, std::int32_t) override {}
    std::unique_ptr<IKLineDrawToolPicker> CreateDrawToolPicker(IKLineDrawToolTarget&, const gfx::ImageList*) override {
        return nullptr;
    }
};

// Creates each widget from its layout tag alone, the way a layout names it, and checks the class
// that comes out. The unique_ptr deletes the widget after each case.
TEST(TVCharts, TheTagsMakeTheVariants) {
    RegisterAll();
    struct Case {
        const char* tag;
        const char* cls;
        const char* base;  // published, when the base class is
    } cases[] = {{"KLINETV", "TGPKLineTV", "TGPKLine"},
                 {"KLINECONTAINERTV", "TGPKLineContainerTV", "TGPKLineContainer"},
                 {"KLINEINDEXTV", "TGPKLineIndexTV", "TGPKLineIndex"},
                 {"KLINEINFOTV", "TGPKLineInfoObjectTV", "TGPKLineInfoObject"},
                 {"MINUTETV", "TGPMinuteTV", "TGPMinute"},
                 {"MINUTEMAINTV", "TGPMinuteMainTV", nullptr}};
    for (const Case& c : cases) {
        std::unique_ptr<widgets::THQBaseWidget> w(widgets::WidgetRegistry().CreateWidgetByTag(c.tag));
        ASSERT_NE(w, nullptr) << c.tag;
        EXPECT_EQ(w->ClassName(), c.cls);
        // base serves only as a switch: when it is set, cls has to be found among the published
        // classes. The intraday container has null here and skips the lookup.
        if (c.base) {
            EXPECT_NE(core::rtti::PublishedClasses().Find(c.cls), nullptr) << c.cls;
        }
    }
}

// The doubled word shows that a single occurrence is removed, while a name holding both the
// regulator mark and the index word loses both. A name with neither, and the empty name, come back
// unchanged.
TEST(TVCharts, NamesLoseTheFirstIndexWordAndRegulatorMark) {
    for (const auto& [in, out] : std::vector<std::pair<const char*, const char*>>{{"上证指数", "上证"},
                                                                                  {"银行(证监会)指数", "银行"},
                                                                                  {"指数指数", "指数"},
                                                                                  {"浦发银行", "浦发银行"},
                                                                                  {"", ""}})
        EXPECT_EQ(TVSecurityName(in), out) << in;
}

TEST(TVCharts, CrossHairBoxesOnAir) {
    // Track rectangle 100..700 x 50..450; the K-line chart's bottom at 480.
    const gfx::Rect track{100, 50, 700, 450}, chart{100, 0, 700, 480};
    struct Case {
        const TInfoBoxMetrics* m;
        gfx::Point pt;
        bool graduation;
        gfx::Rect left, right, bottom;
    } cases[] = {
        // The K-line's: 120-wide sides spanning y - 31 .. y + 1, a 250 x 32 bottom box.
        {&kKLineTVBoxes, {300, 200}, false, {100, 169, 220, 201}, {580, 169, 700, 201}, {300, 450, 550, 482}},
        // Near the top the sides move down; near the right edge the bottom box moves left.
        {&kKLineTVBoxes, {600, 60}, false, {100, 50, 220, 82}, {580, 50, 700, 82}, {451, 450, 701, 482}},
        // With the date strip the bottom box is the chart's last 32 rows.
        {&kKLineTVBoxes, {300, 200}, true, {100, 169, 220, 201}, {580, 169, 700, 201}, {300, 448, 550, 480}},
        // The intraday container's: 115 left, 100 right, 100 x 32 bottom.
        {&kMinuteTVBoxes, {650, 200}, false, {100, 169, 215, 201}, {600, 169, 700, 201}, {601, 450, 701, 482}},
    };
    // A bottom box that would cross the right edge ends one pixel past track.right: 600 + 250 =
    // 850 exceeds 700, so it becomes 451..701. Without the date strip its top is track.bottom, and
    // 450 + 32 = 482 reaches below the chart's 480; with the strip it ends at 480 exactly.
    for (const Case& c : cases) {
        const TMinuteInfoBoxes b = ReCalcInfoBoxRect(track, c.pt, c.graduation, chart, *c.m);
        EXPECT_EQ(b.Left, c.left) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(b.Right, c.right) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(b.Bottom, c.bottom) << c.pt.x << "," << c.pt.y;
    }
}

// ---- the K-line page ----

constexpr const char* kFormats = R"(<formats>
  <group name="A.SH">
    <column name="NewPrice" format="0.00" compareto="PrevClose" gtcolor="PRICEUP" ltcolor="PRICEDOWN" eqcolor="PRICESAME"/>
    <column name="MinuteChangeRange" format="0.00" gtcolor="PRICEUP" ltcolor="PRICEDOWN" eqcolor="PRICESAME"/>
    <column name="KLineVolume" format="[ROUNDUNITC:2]"/>
  </group>
</formats>)";

// The suffix has to go on the closing container tag as well as the opening one, or the XML is not
// well formed. IDs, heights and add-ins are the same for both pages, so they differ only in widget
// classes. The IDs are those KPage looks up, and "Std" and "A.SH" are the names it gives the
// frame.
std::string KLineLayout(bool tv) {
    const std::string s = tv ? "TV" : "";
    return R"(<Root><Layout name="Std"><Group name="A.SH" defaultpage="2"><PAGE ID="2" type="ptKLine" Align="alClient">
    <KLINECONTAINER)" +
           s + R"( ID="100" Align="alClient" Visible="True">
      <KLINEINFO)" +
           s + R"( ID="105" Align="alTop" Height="40" Visible="True"/>
      <KLINE)" +
           s + R"( ID="101" Align="alClient" Visible="True" InitHeight="300"
        Addins="TKLineOrvaneTargetPriceAddin,TKLineOrvaneLightAddin"/>
      <KLINEINDEX)" +
           s + R"( ID="102" Align="alClient" Visible="True" InitHeight="100" IndexType="1"/>
    </KLINECONTAINER)" +
           s + R"(>
  </PAGE></Group></Layout></Root>)";
}

// Lets the format manager take its colours from the widgets' scheme. Only a reference is kept, so
// the scheme has to outlive this object.
struct SchemeColors : quotedata::IQuoteColorManager {
    explicit SchemeColors(widgets::TColorMgrEx& s) : scheme(s) {}
    std::uint32_t GetColor(const std::string& key) override { return scheme.GetColor(key); }
    widgets::TColorMgrEx& scheme;
};

struct Security : TZrRefCounted, IZrSecurity {
    Security(std::string c, std::string n, std::string t)
        : code(std::move(c)), name(std::move(n)), type(std::move(t)) {}
    std::string GetZelmCode() override { return code; }
    // The part before the dot: "600000.SH" gives "600000". Without a dot find returns npos and
    // substr hands back the whole code.
    std::string GetStockCode() override { return code.substr(0, code.find('.')); }
    std::string GetStockName() override { return name; }
    std::string GetStockType() override { return type; }
    std::string code, name, type;
};

// The frame's securities: a share, an index and a future.
struct Frame : widgets::TGraphicsFrameEx {
    // Makes a new object on each call. A code outside the list gives null, which the title test
    // uses with "X.SH" to get an empty title.
    ZrPtr<IZrSecurity> GetSecurityByCode(const std::string& code) const override {
        if (code == "600000.SH")
            return zrMake<Security>(code, "浦发银行", "a");
        if (code == "000001.SH")
            return zrMake<Security>(code, "上证指数", "I");
        // Matches by suffix, so that IF2401 and IF2402 are both futures and a test can change from
        // one to the other.
        if (code.ends_with(".CFE"))
            return zrMake<Security>(code, "沪深300指数期货", "F");
        return nullptr;
    }
};

using InfoSource = kit::InfoWindowSource;

struct KPage {
    // Builds a whole page. The colour manager, formats, paths, layout loader and factories are in
    // place before SetCode and WMSize, and the charts are looked up by ID only after these two
    // calls.
    explicit KPage(bool tv) {
        RegisterAll();
        dir.write("sys/MAParam.xml", kit::kMAParam);
        dir.write("etc/FormatColumns.xml", kFormats);
        formats = std::make_unique<quotedata::TZrHQFormatManager>(dir.path() / "etc/FormatColumns.xml", &colors,
                                                                  nullptr, nullptr, nullptr);
        loader.LoadConfigText(KLineLayout(tv));
        frame = std::make_unique<Frame>();
        frame->m_colorMgr = &scheme;
        frame->m_oFormatManager = formats.get();
        frame->FSysConfigPath = (dir.path() / "sys").string();
        frame->SetFrameConfigPath((dir.path() / "user").string());
        frame->FInfo = {"Std", "V", "P", "F", "g1"};
        frame->m_LayoutLoader = &loader;
        // Answers the same for any code, so the page always comes from the layout's A.SH group.
        frame->SecurityInfo = [](const std::string&) {
            return std::optional<widgets::TFrameSecurityInfo>(widgets::TFrameSecurityInfo{"A.SH", "A", "SHA"});
        };
        frame->NetAdapterFactory = [] { return std::make_unique<kit::KLineAdapter>(); };
        frame->AttachHost(&host);
        frame->SetCode("600000.SH");
        frame->WMSize();
        // The casts go to the ordinary base classes, so one fixture serves both the plain and the
        // on-air page; a test that needs the variant casts further.
        box = dynamic_cast<TGPKLineContainer*>(frame->GetGraphicsByID(100));
        price = dynamic_cast<TGPKLine*>(frame->GetGraphicsByID(101));
        index = dynamic_cast<TGPKLineIndex*>(frame->GetGraphicsByID(102));
        info = dynamic_cast<lines::TGPKLineInfoObject*>(frame->GetGraphicsByID(105));
        // gtest's ASSERT macros cannot be used in a constructor, so a layout that gave no chart is
        // reported by an exception, before a test can use a null pointer.
        if (!box || !price || !index || !info)
            throw std::logic_error("the layout made no chart");
    }
    // src is declared after frame and so is destroyed before it. Removing the graphics here takes
    // the charts, which were given &src, off the frame while src still exists.
    ~KPage() { frame->RemoveAllGraphics(); }
    // Plays the events of a code change by hand: the source is filled and attached first, then the
    // chart is told that the change ended and that data came. The repaint at the end puts the
    // result on the host's surface, where Count reads it.
    void Load() {
        src.Make();
        box->SetSource(&src);
        price->OnEndChangeCode();
        price->OnDataUpdate(false);
        frame->InvalidateRect(frame->ClientRect(), true);
        frame->UpdateWindow();
    }
    // Pixels of a colour inside an object's rectangle (frame coordinates).
    int Count(const gfx::Rect& r, const char* key) {
        const gfx::Color c = scheme.GetColor(key);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += host.Surface()->pixel(x, y) == c ? 1 : 0;
        return n;
    }

    // The order of the members matters, as they are destroyed in reverse: colors refers to scheme,
    // formats was given &colors, and frame holds plain pointers to scheme, formats, loader and
    // host. All of these therefore stand before frame.
    testkit::TempDir dir;
    widgets::TColorMgrEx scheme;
    SchemeColors colors{scheme};
    std::unique_ptr<quotedata::TZrHQFormatManager> formats;
    widgets::test::TestHost host{1000, 700, false};
    widgets::TzrLayoutLoaderNewArt loader;
    std::unique_ptr<Frame> frame;
    InfoSource src;
    TGPKLineContainer* box = nullptr;
    TGPKLine* price = nullptr;
    TGPKLineIndex* index = nullptr;
    lines::TGPKLineInfoObject* info = nullptr;
};

TEST(TVCharts, TheKLineShowsNoInfoLineNoGridAndNoResearchMarkers) {
    // The plain page is the control: its grid count above 100 proves that counting HQC_DOTLINE
    // pixels finds a grid, so the 0 on air means something.
    for (const bool tv : {false, true}) {
        KPage t(tv);
        t.Load();
        EXPECT_EQ(dynamic_cast<TGPKLineTV*>(t.price) != nullptr, tv);
        EXPECT_EQ(t.price->InfoPieces().empty(), tv) << tv;
        EXPECT_EQ(t.index->TitleText().empty(), tv) << tv;
        // The grid lines are drawn in the background's colour on air.
        const int grid =
            t.Count(t.price->GetControlRect(), "HQC_DOTLINE") + t.Count(t.index->GetControlRect(), "HQC_DOTLINE");
        if (tv) {
            EXPECT_EQ(grid, 0);
            SavePng(*t.host.Surface(), "tv-kline.png");
        } else {
            EXPECT_GT(grid, 100);
        }
        // The research markers are off on air.
        for (const char* name : {"TKLineOrvaneTargetPriceAddin", "KLineOrvaneLightAddin"}) {
            // The add-ins must exist on both pages, since the layout names them for both; on air
            // they are merely disabled.
            const TKLineAddin* a = t.price->GetAddinByName(name);
            ASSERT_NE(a, nullptr) << name;
            EXPECT_EQ(a->Enabled(), !tv) << name;
        }
    }
}

TEST(TVCharts, TheContainerAndTheTrackRangeLeaveRoomOnAir) {
    KPage t(true);
    t.Load();
    const gfx::Rect control = t.box->GetControlRect();
    t.box->ShowBottomTrackBar = true;
    EXPECT_EQ(t.box->GetClientRect(), (gfx::Rect{control.left, control.top, control.right, control.bottom - 35}));
    t.box->ShowBottomTrackBar = false;
    EXPECT_EQ(t.box->GetClientRect(), control);
    // Taken after the track bar was switched off, so this is the full control rectangle less 120
    // on the right. That is the right indent of both charts and also the width of the K-line's
    // side boxes in the cross-hair test.
    gfx::Rect track = t.box->GetClientRect();
    track.right -= 120;
    EXPECT_EQ(t.price->GetValidMouseTrackBoxRange(), track);
    EXPECT_EQ(t.price->RightIndent(), 120);
    EXPECT_EQ(t.index->RightIndent(), 120);
}

TEST(TVCharts, TheDataWindowShowsTheNameAndTheItemsAsked) {
    KPage t(true);
    t.Load();
    // The window's values end in a space, so the expected date needs one too.
    const std::string date = std::to_string(t.src.dates.back()) + " ";
    struct Case {
        const char* config;
        std::vector<std::pair<std::string, std::string>> items;
    };
    // Item names are matched without regard to case, and the window keeps its own order:
    // "CLOSE,Volume,change" shows the change before the volume. The security's name comes first
    // whatever is asked, even for "null", which selects no item.
    const Case cases[] = {
        {"date,close", {{"股票名称", "浦发银行  "}, {"日期", date}, {"收盘价标题", "收"}, {"收盘价值", "10.25 "}}},
        {"CLOSE,Volume,change",
         {{"股票名称", "浦发银行  "},
          {"收盘价标题", "收"},
          {"收盘价值", "10.25 "},
          {"涨跌和涨跌幅标题", "幅"},
          {"涨跌和涨跌幅的值", "2.50% "},
          {"成交量的标题", "量"},
          {"成交量的值", "12.35万 "}}},
        {"null", {{"股票名称", "浦发银行  "}}},
    };
    for (const Case& c : cases) {
        t.info->SetShowItemConfig(c.config);
        // With -1 the window is expected to show the last bar, whose date is dates.back().
        t.price->UpdateInfoText(-1, false);
        std::vector<std::pair<std::string, std::string>> got;
        for (const lines::TInfoPiece& p : t.info->Pieces())
            got.emplace_back(p.Name, p.Value);
        EXPECT_EQ(got, c.items) << c.config;
    }
    // A piece carries either a scheme key or a ready colour, and the key wins when it is not
    // empty. A piece that is not there gives a fixed colour, so its absence appears as a mismatch.
    const auto colourOf = [&](const char* name) {
        for (const lines::TInfoPiece& p : t.info->Pieces())
            if (p.Name == name)
                return p.ColorKey.empty() ? p.Color : t.scheme.GetColor(p.ColorKey);
        return gfx::Color{0x123456};
    };
    t.info->SetShowItemConfig("close");
    t.price->UpdateInfoText(-1, false);
    // The bar is up 2.50 % in the cases above, so the format's gtcolor applies to the close.
    EXPECT_EQ(colourOf("收盘价值"), t.scheme.GetColor("HQC_PRICEUP"));
    // A bar some item has not reached keeps what is shown.
    t.src.data[104].pop_back();
    t.info->SetShowItemConfig("date");
    t.info->UpdateInfoText(t.src.BarCount() - 1, false);
    // Three pieces are the name plus title and value of the close, left from the "close" setting.
    // Had the date been taken over, there would be two pieces and the second would be the date.
    ASSERT_EQ(t.info->Pieces().size(), 3u);
    EXPECT_EQ(t.info->Pieces()[1].Name, "收盘价标题");
}

TEST(TVCharts, CtrlOneFlipsTheIndexOverlayOfTheKLine) {
    KPage t(true);
    t.Load();
    CtrlDialogs dialogs;
    t.price->UI().Dialogs = &dialogs;
    // Stands in for the lookup from a security to its index; the code returned here is the one
    // AttachCodes must report once the overlay is on.
    t.price->Attachments().SecurityIndexCode = [](const std::string&) { return std::string("000001.SH"); };
    // The key reports false although it flips the overlay, so the result of OnKeyDown does not
    // tell whether the key had an effect.
    EXPECT_FALSE(t.price->OnKeyDown('1', 0));
    EXPECT_TRUE(t.price->Attachments().AttachIndex());
    EXPECT_EQ(t.price->AttachCodes(), "000001.SH");  // the security's index is attached
    EXPECT_FALSE(t.price->OnKeyDown('1', 0));
    EXPECT_FALSE(t.price->Attachments().AttachIndex());
    EXPECT_EQ(t.price->AttachCodes(), "");
    dialogs.down = false;
    t.price->OnKeyDown('1', 0);
    EXPECT_FALSE(t.price->Attachments().AttachIndex());
}

// ---- the intraday chart ----

// Records what the chart subscribes.
struct Net : kit::KLineAdapter {
    struct Call {
        bool subscribe;
        const widgets::IZrHQSecurityNew* data;
        std::vector<std::int32_t> items;
        std::uint32_t id;
        // The hold flag as it was at the moment of the call, since the chart may set it back
        // before the test can look.
        bool disabledDuring;
    };
    std::vector<Call> calls;
    // Starts held, as a page does while it gathers its requests. A subscription has to lift the
    // hold for its own call and put it back afterwards.
    bool disabled = true;
    int subRequests = 0;
    void SubscribeData(widgets::IZrHQSecurityNew* d, const std::vector<std::int32_t>& items,
                       std::uint32_t id) override {
        calls.push_back({true, d, items, id, disabled});
    }
    // Recorded with no items and id 0, so that subscribing and leaving share one list and their
    // order can be checked.
    void UnSubscribeData(widgets::IZrHQSecurityNew* d) override { calls.push_back({false, d, {}, 0, disabled}); }
    void ProcessSubObjRequest(widgets::THQBaseWidget*) override { ++subRequests; }
    bool Disable() const override { return disabled; }
    void SetDisable(bool v) override { disabled = v; }
};

// Remembers the code it was given, which lets a test see which index the chart asked for.
struct IndexData : widgets::IZrHQSecurityNew {
    std::string code;
    std::string GetSecurityID() override { return code; }
    void SetSecurityID(const std::string& c) override { code = c; }
    std::string GetGUID() override { return "g"; }
};

struct MinutePage {
    // Puts the container and the chart together by hand instead of from a layout, so the setup
    // calls a page needs are made here one by one, the container before the chart.
    MinutePage() {
        RegisterAll();
        frame.m_colorMgr = &scheme;
        // The frame owns the adapter; net only looks at it. It stays null until the frame calls
        // this factory and is valid as long as the frame keeps the adapter.
        frame.NetAdapterFactory = [this] {
            auto n = std::make_unique<Net>();
            net = n.get();
            return n;
        };
        // Hands out the fixture's own object, so the test can inspect the one the chart subscribes
        // with.
        frame.DataObjectFactory = [this] { return indexData; };
        box = new TGPMinuteMainTV();
        box->SetID(100);
        box->SetAlign(widgets::TAlign::alClient);
        box->SetVisible(true);
        chart = new TGPMinuteTV();
        chart->SetID(1);
        chart->SetAlign(widgets::TAlign::alClient);
        chart->SetVisible(true);
        // Reads ctrl at each key press, so a test can change it after the page is built.
        chart->ControlDown = [this] { return ctrl; };
        chart->OnIndexCode = [this](const std::string& code) { pointed.push_back(code); };
        // Attached while still empty; tests fill index.days later and the chart sees it through
        // this pointer.
        chart->SetIndex300Source(&index);
        box->AddChild(chart, false);
        frame.AttachHost(&host);
        frame.AddGraphics(box);
        box->OnInitialize();
        chart->OnInitialize();
        box->OnGlyphChange();
        chart->OnGlyphChange();
        frame.WMSize();
        scene::MinuteScene data(10, 10, 1);
        src.days = data.data;
        ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
        // The trading day as the axis has it: eight marks of 30 minutes, four from 09:30 and four
        // from 13:00, make 240 minutes, and the closing mark at 15:00 spans none.
        analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH">
        <M name="09:30" value="09:30" span="30" type="StartScale"/><M name="10:00" value="10:00" span="30" type="NormalScale"/>
        <M name="10:30" value="10:30" span="30" type="NormalScale"/><M name="11:00" value="11:00" span="30" type="NormalScale"/>
        <M name="13:00" value="13:01" span="30" type="MiddleScale"/><M name="13:30" value="13:30" span="30" type="NormalScale"/>
        <M name="14:00" value="14:00" span="30" type="NormalScale"/><M name="14:30" value="14:30" span="30" type="NormalScale"/>
        <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
        chart->SetAnalyzer(analyzer);
        chart->SetSource(&src);
    }
    // The events carry no code, so the source must have the new one before OnChangeCode is sent.
    void SetCode(const std::string& code) {
        src.code = code;
        chart->OnChangeCode();
        chart->OnDataUpdate(true);
    }
    void Paint() {
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
    }
    int Count(const char* key) { return Count(scheme.GetColor(key)); }
    // Looks only at the plot, so title and side scales do not count. GlyphRect is relative to the
    // chart while the surface is the whole window's, hence the conversion.
    int Count(gfx::Color c) {
        const gfx::Rect r = chart->ClientRect2WindowRect(chart->GlyphRect());
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += host.Surface()->pixel(x, y) == c ? 1 : 0;
        return n;
    }

    // The sources, the index data and the host stand before frame, so they are still there when
    // the frame and its widgets are destroyed.
    widgets::TColorMgrEx scheme;
    kit::VectorMinuteSource src;
    kit::VectorMinuteSource index;
    std::shared_ptr<IndexData> indexData = std::make_shared<IndexData>();
    widgets::test::TestHost host{1000, 600, false};
    Frame frame;
    Net* net = nullptr;
    TGPMinuteMainTV* box = nullptr;
    TGPMinuteTV* chart = nullptr;
    bool ctrl = true;
    std::vector<std::string> pointed;
};

TEST(TVMinute, OnAShareCtrlKeysSwitchOneIndexOverlayAtATime) {
    MinutePage p;
    p.SetCode("600000.SH");  // type "a": compared without case
    p.chart->OnKeyDown('1', 0);
    EXPECT_TRUE(p.chart->IsJoinIndex300());
    EXPECT_TRUE(p.chart->IsJoinIndex());
    // Switching on the second overlay has to clear the first; the chart reports each index it
    // turns to through OnIndexCode, in the order of the keys.
    p.chart->OnKeyDown('2', 0);
    EXPECT_TRUE(p.chart->IsJoinIndexSH());
    EXPECT_FALSE(p.chart->IsJoinIndex300());
    EXPECT_EQ(p.pointed, (std::vector<std::string>{"000300.SH", "000001.SH"}));
    // "4" turns all three overlays off, and with them the summary flag IsJoinIndex.
    p.chart->OnKeyDown('4', 0);
    EXPECT_FALSE(p.chart->IsJoinIndexSH() || p.chart->IsJoinIndex300() || p.chart->IsJoinIndexSZ());
    EXPECT_FALSE(p.chart->IsJoinIndex());
    // Without Ctrl nothing changes, nor does "1" alone toggle the futures line.
    p.ctrl = false;
    p.chart->OnKeyDown('3', 0);
    p.chart->OnKeyDown('1', 0);
    EXPECT_FALSE(p.chart->IsJoinIndexSZ() || p.chart->IsJoinIndex300InCFE());
}

TEST(TVMinute, TheTitleIsTheNameForSharesAndNameAndCodeForOthers) {
    MinutePage p;
    // The name goes through the same shortening as TVSecurityName, so 沪深300指数期货 loses its index
    // word in the middle. The code in brackets is the part before the dot.
    for (const auto& [code, title] :
         std::vector<std::pair<const char*, const char*>>{{"600000.SH", "浦发银行"},
                                                          {"000001.SH", "上证(000001)"},
                                                          {"IF2401.CFE", "沪深300期货(IF2401)"},
                                                          {"X.SH", ""}}) {
        p.SetCode(code);
        EXPECT_EQ(p.chart->TitleText(), title) << code;
    }
}

TEST(TVMinute, OneOnAFutureDrawsTheIndexLineAfterFifteenEmptyPoints) {
    MinutePage p;
    p.ctrl = false;
    p.SetCode("IF2401.CFE");
    // The index is already set on the data object when the future is chosen, before the line is
    // switched on.
    EXPECT_EQ(p.indexData->code, "000300.SH");
    // 200 points of the index, the sixth 1 % above the future's high.
    double high = 0;
    for (double v : p.src.days[0].Price)
        high = std::max(high, v);
    // Built with the same arguments as the page's own data, so the raised sixth point is the one
    // place where the index goes above the future's high.
    p.index.days = scene::MinuteScene(10, 10, 1).data;
    p.index.days[0].Price.resize(200);
    p.index.days[0].Price[5] = high * 1.01;
    // Painted once with the line off: the pen exists already, but its colour must not be in the
    // plot. That makes the count after the key press meaningful.
    p.Paint();
    ASSERT_TRUE(p.chart->Index300Line().Pen);
    const gfx::Color indexColour = p.chart->Index300Line().Pen->color;
    EXPECT_EQ(p.chart->Index300Line().Pen->width, 5);
    EXPECT_EQ(p.Count(indexColour), 0);
    EXPECT_EQ(p.Count("HQC_DOTLINE"), 0);  // no grid on air

    p.chart->OnKeyDown('1', 0);
    ASSERT_TRUE(p.chart->IsJoinIndex300InCFE());
    // Subscribed under the chart's id with items 1-10, 59 and 95 while the
    // page's requests were held, which they still are.
    ASSERT_EQ(p.net->calls.size(), 1u);
    const Net::Call& sub = p.net->calls[0];
    EXPECT_TRUE(sub.subscribe);
    EXPECT_EQ(sub.data, p.indexData.get());
    EXPECT_EQ(sub.items, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 59, 95}));
    EXPECT_EQ(sub.id, 1u);
    EXPECT_FALSE(sub.disabledDuring);
    EXPECT_TRUE(p.net->disabled);
    EXPECT_EQ(p.net->subRequests, 1);

    const widgets::TMinuteLine& line = p.chart->Index300Line();
    // 15 empty points and 200 of the index give 215, so the index's point 5 lies at 15 + 5 = 20.
    ASSERT_EQ(line.m_nLength, 215);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(line.m_data[static_cast<std::size_t>(i)], 0) << i;
    EXPECT_EQ(line.m_data[20], high * 1.01);
    // The vertical axis has to stretch to the index's peak, or the line would leave the plot. The
    // small tolerance allows for rounding.
    EXPECT_GE(p.chart->Scale().Days[0].vcMinute.LogicYMax(), high * 1.01 - 1e-9);
    p.Paint();
    EXPECT_GT(p.Count(indexColour), 500);
    SavePng(*p.host.Surface(), "tv-minute.png");

    // A future to a future: still on, subscribed again; to a share: off.
    p.SetCode("IF2402.CFE");
    EXPECT_TRUE(p.chart->IsJoinIndex300InCFE());
    p.SetCode("600000.SH");
    EXPECT_FALSE(p.chart->IsJoinIndex300InCFE());
    std::vector<bool> order;
    for (const Net::Call& c : p.net->calls)
        order.push_back(c.subscribe);
    // On by the key, off and on again for the second future, off for the share. Each subscription
    // is thus released before the next one.
    EXPECT_EQ(order, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(p.chart->Index300Line().m_nLength, 0);
    // Another suffix: "1" does nothing.
    p.SetCode("CU2401.SHF");
    p.chart->OnKeyDown('1', 0);
    EXPECT_FALSE(p.chart->IsJoinIndex300InCFE());
}

TEST(TVMinute, TheIndexLineNeverReadsPastTheIndexNorTheLine) {
    MinutePage p;
    p.ctrl = false;
    p.SetCode("IF2401.CFE");
    p.index.days = scene::MinuteScene(10, 10, 1).data;
    p.chart->OnKeyDown('1', 0);
    // The length is the index's points plus 15, but at most 1441: no points give 15, one gives 16,
    // and 1441 + 15 = 1456 is cut to 1441.
    for (const auto& [points, length] : std::vector<std::pair<std::size_t, int>>{{0, 15}, {1, 16}, {1441, 1441}}) {
        p.index.days[0].Price.assign(points, 3000);
        p.chart->OnDataUpdate(true);
        EXPECT_EQ(p.chart->Index300Line().m_nLength, length) << points;
    }
    // Leaving the page unsubscribes.
    p.chart->PreDestroy();
    // back() on an empty vector is undefined, so the list is checked first. The adapter belongs to
    // the frame and outlasts the chart's PreDestroy.
    ASSERT_FALSE(p.net->calls.empty());
    EXPECT_FALSE(p.net->calls.back().subscribe);
    EXPECT_FALSE(p.chart->IsJoinIndex300InCFE());
}

TEST(TVMinute, TheContainerLeavesRoomForTheTrackBar) {
    MinutePage p;
    const gfx::Rect control = p.box->GetControlRect();
    p.box->ShowBottomTrackBar = true;
    EXPECT_EQ(p.box->GetClientRect().bottom, control.bottom - 35);
    p.box->ShowBottomTrackBar = false;
    EXPECT_EQ(p.box->GetClientRect(), control);
    // The plot inside the on-air margins.
    p.SetCode("600000.SH");
    const gfx::Rect plot = p.chart->GlyphRect();
    // The side margins equal the widths of the intraday side boxes in the cross-hair test, 115
    // left and 100 right, so those boxes fit beside the plot.
    EXPECT_EQ(plot.left, 115);
    EXPECT_EQ(plot.top, 40);
    EXPECT_EQ(plot.right, p.chart->Width() - 100);
    p.chart->SetShowGraduation(true);
    // The plot is measured again after a data update; the date strip then takes the bottom 35
    // rows.
    p.chart->OnDataUpdate(true);
    EXPECT_EQ(p.chart->GlyphRect().bottom, p.chart->Height() - 35);
}

}  // namespace
}  // namespace quotes::charts::addins::test
