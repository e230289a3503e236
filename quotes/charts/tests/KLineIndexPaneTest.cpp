// The indicator panes under a K-line chart as a user works them: a page
// built by the page frame from a layout (the price pane over volume, MACD
// and W&R panes), the mouse and the keys through the frame, and what the
// window surface shows or the frame's window was asked for.

#include "core/base/ZrTrace.h"
#include "core/format/ZrFormat.h"
#include "core/rtti/PublishedClass.h"
#include "platform/gfx/RecordingCanvas.h"
#include "quotedata/indicators/UIndexCfgMgr.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/KLineDialogs.h"
#include "quotes/charts/KLineInteraction.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "testkit/Paths.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/chart/CoordinateRender.h"
#include "widgets/frame/GPButton.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/indicators/UIndexLines.h"
#include "widgets/indicators/UIndexMgr.h"
#include "widgets/layout/LayoutLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quotes::charts {
namespace {

using widgets::TMenuItem;

void RegisterOnce() {
    static const bool once = [] {
        registerStartupWidgets();
        registerStartupChartWidgets();
        registerStartupCharts();
        return true;
    }();
    (void)once;
}

// The layout of the page; `wr` holds further attributes of the W&R pane.
std::string Layout(const std::string& wr) {
    return R"(<Root><Layout name="Std">
  <Group name="A.SH" defaultpage="2"><PAGE ID="2" type="ptKLine" Align="alClient">
    <KLINECONTAINER ID="100" Align="alClient" Visible="True">
      <KLINE ID="101" Align="alClient" Visible="True" InitHeight="300" ShowGraduation="True"/>
      <KLINEINDEX ID="102" Align="alClient" Visible="True" InitHeight="100" IndexType="1"/>
      <KLINEINDEX ID="103" Align="alClient" Visible="True" InitHeight="100" IndexType="13"/>
      <KLINEINDEX ID="104" Align="alClient" Visible="True" InitHeight="100" IndexType="27" )" +
           wr + R"(/>
    </KLINECONTAINER>
  </PAGE></Group>
</Layout></Root>)";
}

// The kit's bars with W&R (line type 34) as a wave of whole numbers that
// reaches 0 and 100 every few weeks; and other securities by code.
struct PaneSource : kit::VectorSource {
    std::map<std::string, IKLineDataSource*> others;
    void Prepare(std::int32_t item, const std::vector<double>& params) override {
        kit::VectorSource::Prepare(item, params);
        if (item != 34)
            return;
        std::vector<double>& wr = data[34];
        wr.assign(data[kItemClose].size(), 0);
        for (std::size_t i = 0; i < wr.size(); ++i)
            wr[i] = std::round(50 + 50 * std::sin(static_cast<double>(i) / 5));
        starts[34] = 0;
    }
    IKLineDataSource* OtherSecurity(const std::string& code) override {
        const auto it = others.find(code);
        return it == others.end() ? nullptr : it->second;
    }
};

using kit::MenuHost;

// The forms as a record of what was asked.
struct Forms : IKLineDialogs {
    std::vector<std::int32_t> indicaAsked;
    int maAsked = 0;
    bool maForVolume = false;
    std::vector<std::string> help;
    bool AskAreaStatRange(gfx::Point, double, double&, double&) override { return false; }
    bool AskUserText(gfx::Point, const std::string&, std::string&) override { return false; }
    bool EditStockList(std::vector<std::string>&) override { return false; }
    void ShowPlayLog() override {}
    bool ControlKeyDown() const override { return false; }
    void ShowMASettings(indicators::TMACfgMgr&, widgets::IMAPreview&, bool isVol) override {
        ++maAsked;
        maForVolume = isVol;
    }
    void ShowIndicaSettings(indicators::TIndexCfgMgr&, widgets::IIndicatorPreview&, std::int32_t type) override {
        indicaAsked.push_back(type);
    }
    void ShowIndicaInfo(const std::string& name, const std::string& summary, const std::string&,
                        const std::string&) override {
        help.push_back(name + "|" + summary);
    }
    std::unique_ptr<IKLineDrawToolPicker> CreateDrawToolPicker(IKLineDrawToolTarget&, const gfx::ImageList*) override {
        return nullptr;
    }
};

constexpr gfx::Color kFocusStrip = 0x191919;  // HQC_AREASTATBG

// The page of the layout on a window surface, its chart loaded with 300 days.
struct Page {
    explicit Page(const std::string& wrAttributes = "", bool recording = false)
        : Page(Layout(wrAttributes), "Std", recording, {100, 101, 102, 103, 104}) {}
    // A page of another layout, its container, price pane and three panes by id.
    Page(const std::string& layout, const std::string& layoutName, bool recording,
         const std::array<std::uint32_t, 5>& ids)
        : host(recording) {
        RegisterOnce();
        dir.write("sys/MAParam.xml", kit::kMAParam);
        loader.LoadConfigText(layout);
        frame = std::make_unique<kit::NamingFrame>();
        frame->names["600000.SH"] = "浦发银行";
        frame->m_colorMgr = &scheme;
        frame->FSysConfigPath = (dir.path() / "sys").string();
        frame->SetFrameConfigPath((dir.path() / "user").string());
        frame->FInfo = {layoutName, "V", "P", "F", "g1"};
        frame->m_LayoutLoader = &loader;
        frame->SecurityInfo = [this](const std::string&) {
            return std::optional<widgets::TFrameSecurityInfo>(widgets::TFrameSecurityInfo{market, "A", "SHA"});
        };
        frame->NetAdapterFactory = [this] {
            auto a = std::make_unique<kit::KLineAdapter>();
            net = a.get();
            return a;
        };
        frame->m_oIndexCfgMgr = &indicaSettings;
        frame->AttachHost(&host);
        frame->SetCode("600000.SH");
        frame->WMSize();
        box = dynamic_cast<TGPKLineContainer*>(frame->GetGraphicsByID(ids[0]));
        price = dynamic_cast<TGPKLine*>(frame->GetGraphicsByID(ids[1]));
        vol = dynamic_cast<TGPKLineIndex*>(frame->GetGraphicsByID(ids[2]));
        macd = dynamic_cast<TGPKLineIndex*>(frame->GetGraphicsByID(ids[3]));
        wr = dynamic_cast<TGPKLineIndex*>(frame->GetGraphicsByID(ids[4]));
        if (!box || !price || !vol || !macd || !wr)
            return;
        price->UI().Dialogs = &forms;
        price->UI().OnPostMessage = [this](std::uint32_t m) { posted.push_back(m); };
    }
    ~Page() {
        frame->m_oIndexCfgMgr = nullptr;
        frame->m_oFormatManager = nullptr;
        frame->RemoveAllGraphics();
    }
    bool Built() const { return box && price && vol && macd && wr; }
    void Load(int bars = 300) {
        kit::MakeLocalDays(src, bars);
        kit::LoadChart(*box, *price, net, src);
    }
    void Paint() {
        frame->InvalidateRect(frame->ClientRect(), true);
        frame->UpdateWindow();
    }
    // A frame point in a pane's plot: `fx` of its width, `fy` of its height.
    static gfx::Point At(const widgets::TGraphicsObject* p, double fx, double fy) {
        const gfx::Rect r = p->GetControlRect();
        return {r.left + static_cast<int>((r.width() - 56) * fx), r.top + static_cast<int>(r.height() * fy)};
    }
    void Click(gfx::Point pt) {
        frame->WMLButtonDown(0, pt);
        frame->WMLButtonUp(0, pt);
    }
    // The texts a pane's background layer draws, on a recording canvas.
    static std::vector<std::string> PaintedTexts(widgets::TGraphicsObject& pane) {
        gfx::RecordingCanvas rc(pane.Width(), pane.Height());
        gfx::Rect r{0, 0, pane.Width(), pane.Height()};
        gfx::Rect inv = r;
        pane.PaintBkgnd(rc, r, inv);
        return rc.texts();
    }
    // Pixels of a colour in a pane's right strip (its focus strip).
    int StripPixels(const widgets::TGraphicsObject* p, gfx::Color colour) {
        const gfx::Rect r = p->GetControlRect();
        int n = 0;
        for (int y = r.top + 20; y < r.bottom - 2; ++y)
            for (int x = r.right - 55; x < r.right - 1; ++x)
                n += host.Surface()->pixel(x, y) == colour ? 1 : 0;
        return n;
    }

    // The frame's number formats from a FormatColumns file (the shipped one
    // when empty) for the page's market.
    void UseFormats(const std::string& text = {}) {
        const std::filesystem::path file =
            text.empty() ? testkit::sourceDir() / "etc/HQ/FormatColumns.xml" : dir.write("etc/FormatColumns.xml", text);
        formats = std::make_unique<quotedata::TZrHQFormatManager>(file, nullptr, nullptr, nullptr, nullptr);
        frame->m_oFormatManager = formats.get();
    }

    testkit::TempDir dir;
    widgets::TColorMgrEx scheme;
    std::unique_ptr<quotedata::TZrHQFormatManager> formats;
    MenuHost host;
    widgets::TzrLayoutLoaderNewArt loader;
    indicators::TIndexCfgMgr indicaSettings{"u1"};
    std::unique_ptr<kit::NamingFrame> frame;
    kit::KLineAdapter* net = nullptr;
    std::string market = "A.SH";
    PaneSource src;
    Forms forms;
    std::vector<std::uint32_t> posted;
    TGPKLineContainer* box = nullptr;
    TGPKLine* price = nullptr;
    TGPKLineIndex *vol = nullptr, *macd = nullptr, *wr = nullptr;
};

TEST(KLineIndexPane, AClickFocusesThePaneAndKeysAndSettingsFollow) {
    Page p;
    ASSERT_TRUE(p.Built());
    p.Load();
    // The first indicator that is no volume pane has the focus at first.
    EXPECT_EQ(p.box->FocusedKLineIndexID(), p.macd->ID());
    p.Paint();
    EXPECT_GT(p.StripPixels(p.macd, kFocusStrip), 100);
    EXPECT_EQ(p.StripPixels(p.wr, kFocusStrip), 0);

    // A click on the W&R pane moves the focus there, with its strip.
    p.Click(Page::At(p.wr, 0.5, 0.5));
    EXPECT_EQ(p.box->FocusedKLineIndexID(), p.wr->ID());
    p.Paint();
    EXPECT_GT(p.StripPixels(p.wr, kFocusStrip), 100);
    EXPECT_EQ(p.StripPixels(p.macd, kFocusStrip), 0);
    // The keys go on to the price pane: Up zooms in.
    EXPECT_EQ(p.frame->FocusedControlID(), p.price->ID());
    const int before = p.price->GetVCKLine().CycleCount();
    p.frame->WMKeyDown(38, 0);
    EXPECT_LT(p.price->GetVCKLine().CycleCount(), before);
    // The indicator settings and the frame's indicator commands act on it.
    p.price->IndexConfigDlg();
    EXPECT_EQ(p.forms.indicaAsked, (std::vector<std::int32_t>{27}));
    widgets::IIndicatorPane* focused = p.box->FocusedIndexPane();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->IndexType(), 27);

    // A volume pane never takes it.
    p.Click(Page::At(p.vol, 0.5, 0.5));
    EXPECT_EQ(p.box->FocusedKLineIndexID(), p.wr->ID());
}

TEST(KLineIndexPane, TheShippedKLinePageShowsMACDAndWRAndAClickFocusesWR) {
    std::ifstream in(testkit::sourceDir() / "etc/HQ/Frame/FP0001.hqc", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Page p(text.str(), "ZelmDefault", false, {20, 21, 22, 23, 24});
    p.frame->SetCurPage(p.frame->GetPageByMarketAndType("A.SH", widgets::PageTypes::ptKLine));
    p.frame->WMSize();
    ASSERT_TRUE(p.Built());
    EXPECT_EQ(p.vol->IndexType(), 1);
    EXPECT_EQ(p.macd->IndexType(), 13);
    EXPECT_EQ(p.wr->IndexType(), 27);
    p.Load();
    p.Click(Page::At(p.wr, 0.5, 0.5));
    EXPECT_EQ(p.box->FocusedKLineIndexID(), p.wr->ID());
}

TEST(KLineIndexPane, TheCloseButtonClosesThePaneAndTheNeighbourTakesTheFocus) {
    Page p;
    ASSERT_TRUE(p.Built());
    p.Load();
    p.Click(Page::At(p.wr, 0.5, 0.5));
    ASSERT_EQ(p.box->FocusedKLineIndexID(), p.wr->ID());
    ASSERT_NE(p.wr->CloseButton(), nullptr);
    const int panes = p.price->IndexGlyphCount();
    const int macdHeight = p.macd->GetControlRect().height();
    // The close box: the top right corner of the pane.
    const gfx::Rect r = p.wr->GetControlRect();
    p.Click({r.right - 6, r.top + 6});
    EXPECT_FALSE(p.wr->GetVisible());
    EXPECT_EQ(p.price->IndexGlyphCount(), panes - 1);
    EXPECT_EQ(p.box->FocusedKLineIndexID(), p.macd->ID());
    // The container laid the shown panes out again over the freed rows.
    EXPECT_GT(p.macd->GetControlRect().height(), macdHeight);
    p.Paint();
    EXPECT_GT(p.StripPixels(p.macd, kFocusStrip), 100);

    // A volume pane closes without touching the count or the focus; a
    // locked indicator pane does not close.
    p.Click({p.vol->GetControlRect().right - 6, p.vol->GetControlRect().top + 6});
    EXPECT_FALSE(p.vol->GetVisible());
    EXPECT_EQ(p.price->IndexGlyphCount(), panes - 1);
    p.macd->SetLockIndex(true);
    p.Click({p.macd->GetControlRect().right - 6, p.macd->GetControlRect().top + 6});
    EXPECT_TRUE(p.macd->GetVisible());
}

TEST(KLineIndexPane, RightAndDoubleClicksDoWhatThePricePaneDoes) {
    Page p;
    ASSERT_TRUE(p.Built());
    p.Load();
    // Right click beside the lines: the chart's context menu, whose items
    // act on the chart.
    p.host.answers = {1121};
    p.frame->WMRButtonDown(0, Page::At(p.wr, 0.5, 0.12));
    ASSERT_EQ(p.host.menus.size(), 1u);
    EXPECT_NE(FindMenuItem(p.host.menus[0], kTagAreaStat), nullptr);
    EXPECT_EQ(p.price->CycleType(), 1121);

    // Double clicks switch the page as OnDbClickSwitchPage says, only with
    // IsDoF5Action; "kline2" is the price pane's own.
    const gfx::Point plot = Page::At(p.macd, 0.5, 0.12);
    struct Case {
        const char* target;
        bool f5;
        std::vector<std::uint32_t> posted;
    } cases[] = {{"default", true, {2094}}, {"minute", true, {2044}}, {"kline", true, {2045}},
                 {"kline2", true, {}},      {"kline", false, {}},     {"report", true, {}}};
    for (const Case& c : cases) {
        p.posted.clear();
        p.macd->SetOnDbClickSwitchPage(c.target);
        p.macd->SetIsDoF5Action(c.f5);
        p.frame->WMLButtonDblClk(0, plot);
        EXPECT_EQ(p.posted, c.posted) << c.target << " " << c.f5;
    }
    // On the right axis strip the double click opens the indicator's settings
    // (the volume pane's: its averages'), not the page.
    p.posted.clear();
    const gfx::Rect m = p.macd->GetControlRect();
    p.frame->WMLButtonDblClk(0, {m.right - 20, (m.top + m.bottom) / 2});
    EXPECT_EQ(p.forms.indicaAsked, (std::vector<std::int32_t>{13}));
    const gfx::Rect v = p.vol->GetControlRect();
    p.frame->WMLButtonDblClk(0, {v.right - 20, (v.top + v.bottom) / 2});
    EXPECT_EQ(p.forms.maAsked, 1);
    EXPECT_TRUE(p.forms.maForVolume);
    EXPECT_TRUE(p.posted.empty());
    // With ClickShowDialog off the strip opens nothing.
    p.macd->SetClickShowDialog(false);
    p.frame->WMLButtonDblClk(0, {m.right - 20, (m.top + m.bottom) / 2});
    EXPECT_EQ(p.forms.indicaAsked.size(), 1u);
}

TEST(KLineIndexPane, ALineHitOffersItsEditAndTheRubberBandZoomsThePricePane) {
    Page p;
    ASSERT_TRUE(p.Built());
    p.Load();
    // A right click on the MACD pane's DIF line offers "编辑(&E)", which
    // opens the indicator settings.
    const widgets::TIndexKLine* dif = p.macd->Item()->Line(0);
    const int d = static_cast<int>(p.price->KLineData().size()) / 2;
    const gfx::Point onLine =
        p.macd->ClientPoint2WindowPoint({p.price->KLineData()[static_cast<std::size_t>(d)].XPos, dif->m_data[d]});
    p.host.answers = {TGPKLineBase::kTagIndexEdit};
    p.frame->WMRButtonDown(0, onLine);
    ASSERT_EQ(p.host.menus.size(), 1u);
    ASSERT_EQ(p.host.menus[0].size(), 1u);
    EXPECT_EQ(p.host.menus[0][0].Caption, "编辑(&E)");
    EXPECT_EQ(p.forms.indicaAsked, (std::vector<std::int32_t>{13}));

    // The rubber band over the W&R pane zooms the price pane to its bars.
    const int before = p.price->GetVCKLine().CycleCount();
    const gfx::Point a = Page::At(p.wr, 0.4, 0.3), b = Page::At(p.wr, 0.6, 0.7);
    p.host.answers.clear();
    p.frame->WMLButtonDown(0, a);
    p.frame->WMMouseMove(widgets::MK_LBUTTON, b);
    p.frame->WMLButtonUp(0, b);
    EXPECT_LT(p.price->GetVCKLine().CycleCount(), before);
    EXPECT_GE(p.price->GetVCKLine().CycleCount(), 10);
}

TEST(KLineIndexPane, TheRightBoxFollowsTheCrossHairAndTheHelpButtonShowsTheHelp) {
    Page p;
    ASSERT_TRUE(p.Built());
    p.Load();
    // W&R is drawn downward: its top row is 0, its bottom 100.
    const gfx::Rect r = p.wr->GetControlRect();
    ASSERT_EQ(p.wr->LowestValue(), 0);
    ASSERT_EQ(p.wr->HighestValue(), 100);
    const int pct = p.wr->Item()->m_Percent;
    p.frame->WMMouseMove(0, {r.left + 300, r.top + p.wr->Item()->HighestTopOffest});
    EXPECT_EQ(p.box->RightBoxContent(), widgets::TVolumeCoordinateRender::FormateAmount(0, pct));
    p.frame->WMMouseMove(0, {r.left + 300, r.bottom - p.wr->Item()->LowestBottomOffest});
    EXPECT_EQ(p.box->RightBoxContent(), widgets::TVolumeCoordinateRender::FormateAmount(100, pct));
    EXPECT_NE(p.wr->CloseButton(), nullptr);

    // The help button left of the strip shows the indicator's help.
    widgets::TUGPBitmapButton* help = p.wr->HelpButton();
    ASSERT_NE(help, nullptr);
    const gfx::Rect h = p.wr->ClientRect2WindowRect(p.wr->GetIndicaInfoButtonRect());
    p.Click({(h.left + h.right) / 2, (h.top + h.bottom) / 2});
    ASSERT_EQ(p.forms.help.size(), 1u);
    EXPECT_EQ(p.forms.help[0].substr(0, 4), "W&R|");
    // The volume pane (kind 1) has none unless asked.
    EXPECT_EQ(p.vol->HelpButton(), nullptr);
}

TEST(KLineIndexPane, ReversedIndicatorsReadTheRightWayUp) {
    Page p;
    ASSERT_TRUE(p.Built());
    p.Load();
    const widgets::TIndexKLine* line = p.wr->Item()->Line(0);
    ASSERT_NE(line, nullptr);
    const std::span<const double> values = p.src.Series(34);
    const int start = p.price->GetVCKLine().StartCycle();
    // The bar of the largest W&R value in view lies lowest, of the smallest highest.
    int hi = 0, lo = 0;
    for (int d = 0; d < line->m_data.Count(); ++d) {
        if (values[static_cast<std::size_t>(start + d)] > values[static_cast<std::size_t>(start + hi)])
            hi = d;
        if (values[static_cast<std::size_t>(start + d)] < values[static_cast<std::size_t>(start + lo)])
            lo = d;
    }
    ASSERT_NE(values[static_cast<std::size_t>(start + hi)], values[static_cast<std::size_t>(start + lo)]);
    EXPECT_GT(line->m_data[hi], line->m_data[lo]);
    // Its reference line 20 lies above 80, and the axis labels them so.
    p.Paint();
    const gfx::Rect r = p.wr->GetControlRect();
    const int top = p.wr->VC().Logic2Window({0, 20}).y, bottom = p.wr->VC().Logic2Window({0, 80}).y;
    EXPECT_LT(top, bottom);
    EXPECT_GE(top, p.wr->Item()->HighestTopOffest);
    EXPECT_LE(bottom, r.height());
}

TEST(KLineIndexPane, LinesOfAnotherSecurityShowThatSecurityByDate) {
    Page p;
    ASSERT_TRUE(p.Built());
    // The market breadth "881001.ZL": its bars start five trading days after
    // the share's, its limit-up counts are 1000 + its bar number. The share
    // itself holds an item of that number too, which must not show.
    PaneSource breadth;
    breadth.code = "881001.ZL";
    breadth.MakeDays(295, 5);
    for (std::size_t j = 0; j < breadth.dates.size(); ++j) {
        breadth.data[146].push_back(1000 + static_cast<double>(j));
        breadth.data[147].push_back(-static_cast<double>(j % 7));
    }
    p.src.others["881001.ZL"] = &breadth;
    p.Load();
    p.src.data[146].assign(p.src.dates.size(), 5);
    p.wr->SetIndexType(41);
    p.price->Refresh(false);
    const widgets::TIndexKLine* up = p.wr->Item()->Line(0);
    ASSERT_NE(up, nullptr);
    ASSERT_GT(up->m_macdbar.Count(), 10);
    const int start = p.price->GetVCKLine().StartCycle();
    for (int d : {0, 7, up->m_macdbar.Count() - 1}) {
        const int bar = start + d;
        const double expected = bar >= 5 ? 1000 + bar - 5 : 0;  // main bar b is breadth bar b - 5
        EXPECT_EQ(up->m_macdbar[d].Value, expected) << d;
    }
    EXPECT_GE(p.wr->HighestValue(), 1000);
    // Its history is asked for, under the pane's id.
    ASSERT_NE(p.net, nullptr);
    const auto asked = std::find_if(p.net->secondary.begin(), p.net->secondary.end(),
                                    [&](const kit::KLineAdapter::Request& r) { return r.code == "881001.ZL"; });
    ASSERT_NE(asked, p.net->secondary.end());
    EXPECT_EQ(asked->widget, p.wr->ID());
    // For the share's days it lacks: the five before its first bar (the
    // price pane's own range names only the days the share lacks).
    EXPECT_EQ(asked->start, std::to_string(p.src.dates.front()));
    EXPECT_EQ(asked->end, std::to_string(breadth.dates.front()));

    // A security nobody holds: the pane keeps its title and draws nothing
    // of the share's own item 142.
    p.src.data[142].assign(p.src.dates.size(), 3);
    p.wr->SetIndexType(43);
    p.price->Refresh(false);
    const widgets::TIndexKLine* basis = p.wr->Item()->Line(0);
    ASSERT_NE(basis, nullptr);
    for (int d = 0; d < basis->m_data.Count(); ++d)
        ASSERT_EQ(basis->m_data[d], 0) << d;
    EXPECT_EQ(p.wr->TitleText().rfind("基差多空策略(1分钟) 参数", 0), 0u) << p.wr->TitleText();
}

// One-minute bars over two days, the other security's as a data object
// keeps them: its moments are days with the time as fraction, so the bar
// "at or before" a day is the previous day's last one (no bar opens at
// midnight). Today's bars once read 0 whenever an earlier day was held.
TEST(KLineIndexPane, AnotherSecuritysMinuteBarsShowOnEveryDayHeld) {
    Page p;
    ASSERT_TRUE(p.Built());
    PaneSource basis;
    basis.code = "IFJC1.ZL";
    basis.dataObjectLookup = true;
    // Yesterday's whole session and today's first half hour, both securities
    // alike; the basis (item 142) is 10 plus the bar number.
    basis.MakeMinuteDays({{20260303, 241}, {20260304, 30}});
    for (std::size_t j = 0; j < basis.dates.size(); ++j)
        basis.data[142].push_back(10 + static_cast<double>(j));
    p.src.others["IFJC1.ZL"] = &basis;
    p.src.MakeMinuteDays({{20260303, 241}, {20260304, 30}});
    kit::LoadChart(*p.box, *p.price, p.net, p.src);
    p.wr->SetIndexType(43);
    p.price->Refresh(false);
    const widgets::TIndexKLine* line = p.wr->Item()->Line(0);
    ASSERT_NE(line, nullptr);
    ASSERT_GT(line->m_data.Count(), 40);
    const int start = p.price->GetVCKLine().StartCycle();
    ASSERT_LT(start, 241);  // yesterday's last bars are in view, then today's
    // Each bar's basis is one more than the bar's before: drawn no lower,
    // across the change of day too; the title reads the last bar's.
    for (int d = 1; d < line->m_data.Count(); ++d)
        ASSERT_LE(line->m_data[d], line->m_data[d - 1]) << "bar " << start + d;
    EXPECT_NE(p.wr->TitleText().find("基差:280.00"), std::string::npos) << p.wr->TitleText();
}

// The other security's bars and basis are asked for once the kind is
// chosen, and their answers come to the pane itself, later: each answer
// shows at once, with nothing from the price pane (a quiet market sends no
// quote that would refresh it).
TEST(KLineIndexPane, AnswersToThePaneShowWithoutAnUpdateOfThePricePane) {
    Page p;
    ASSERT_TRUE(p.Built());
    PaneSource basis;  // nothing yet
    basis.code = "IFJC1.ZL";
    basis.dataObjectLookup = true;
    p.src.others["IFJC1.ZL"] = &basis;
    p.src.MakeMinuteDays({{20260303, 241}, {20260304, 30}});
    kit::LoadChart(*p.box, *p.price, p.net, p.src);
    p.wr->SetIndexType(43);
    const widgets::TIndexKLine* line = p.wr->Item()->Line(0);
    ASSERT_NE(line, nullptr);
    for (int d = 0; d < line->m_data.Count(); ++d)
        ASSERT_EQ(line->m_data[d], 0) << d;
    const auto shown = [&] { return p.wr->TitleText().find("基差:280.00") != std::string::npos; };
    ASSERT_FALSE(shown()) << p.wr->TitleText();

    // The answers in the order they come: the basis rows (its history kind
    // 34) over bars the security does not hold yet, then its bars (kind 2);
    // the basis is 10 plus the bar number, as above.
    const auto answer = [&](std::uint8_t AKind) {
        const std::uint8_t kinds[] = {AKind};
        p.wr->StartFireDataUpdate(kinds, {});
    };
    answer(34);
    EXPECT_FALSE(shown()) << p.wr->TitleText();
    basis.MakeMinuteDays({{20260303, 241}, {20260304, 30}});
    for (std::size_t j = 0; j < basis.dates.size(); ++j)
        basis.data[142].push_back(10 + static_cast<double>(j));
    answer(2);
    EXPECT_TRUE(shown()) << p.wr->TitleText();
    EXPECT_GT(line->m_data.Count(), 40);
    for (int d = 1; d < line->m_data.Count(); ++d)
        ASSERT_LE(line->m_data[d], line->m_data[d - 1]) << "bar " << p.price->GetVCKLine().StartCycle() + d;
}

// The rising-shares ratio (kind 42) keeps its fixed scale from 0 to 100 %
// before its security has sent a bar: its three labels lie apart, 0 at the
// bottom. The rank of the 28th share (kind 44) keeps -10 to 10 likewise.
TEST(KLineIndexPane, AFixedScaleHoldsWithoutValues) {
    Page p;
    ASSERT_TRUE(p.Built());
    PaneSource breadth;  // no bars yet
    breadth.code = "881001.ZL";
    p.src.others["881001.ZL"] = &breadth;
    p.Load();
    const struct {
        std::int32_t kind;
        std::vector<std::string> labels;  // bottom to top
    } cases[] = {{42, {"0.00%", "50.00%", "100.00%"}}, {44, {"-10.00%", "0.00%", "10.00%"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        p.wr->SetIndexType(c.kind);
        p.price->Refresh(false);
        gfx::RecordingCanvas rc(p.wr->Width(), p.wr->Height());
        gfx::Rect r{0, 0, p.wr->Width(), p.wr->Height()};
        gfx::Rect inv = r;
        p.wr->PaintBkgnd(rc, r, inv);
        std::vector<int> rows;
        for (const std::string& label : c.labels) {
            int y = -1;
            for (const gfx::RecordedOp& op : rc.ops())
                if ((op.kind == gfx::OpKind::TextOut || op.kind == gfx::OpKind::DrawText) && op.text == label)
                    y = op.kind == gfx::OpKind::TextOut ? op.points.at(0).y : op.rect.top;
            ASSERT_GE(y, 0) << label;
            rows.push_back(y);
        }
        EXPECT_GT(rows[0] - rows[1], 12);
        EXPECT_GT(rows[1] - rows[2], 12);
    }
    // Holding no bar, the breadth is asked for every day of the share's up
    // to today.
    const auto asked = std::find_if(p.net->secondary.begin(), p.net->secondary.end(),
                                    [&](const kit::KLineAdapter::Request& r) { return r.code == "881001.ZL"; });
    ASSERT_NE(asked, p.net->secondary.end());
    EXPECT_EQ(asked->start, std::to_string(p.src.dates.front()));
    EXPECT_EQ(asked->end, "0");
}

TEST(KLineIndexPane, PricesTakeTheMarketsFormatInTheLabelsAndTheCrossHair) {
    Page p;
    ASSERT_TRUE(p.Built());
    p.market = "F.SH";  // a fund: prices to the tenth of a cent
    p.UseFormats();
    p.src.MakeDays(300);
    for (std::int32_t item : {kItemOpen, kItemHigh, kItemLow, kItemClose, kItemPrevClose})
        for (double& v : p.src.data[item])
            v *= 0.04;
    const std::size_t top = p.src.dates.size() - 30;
    p.src.data[kItemHigh][top] = 1.2344;
    p.src.localStart = std::to_string(p.src.dates.front());
    p.src.localEnd = std::to_string(p.src.dates.back());
    p.box->SetSource(&p.src);
    p.price->OnEndChangeCode();
    p.price->OnDataUpdate(true);
    const std::vector<std::string> texts = Page::PaintedTexts(*p.price);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1.234"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "1.23"), texts.end());
    // The cross-hair's price box over the price pane.
    p.frame->WMMouseMove(0, Page::At(p.price, 0.5, 0.5));
    const std::string box = p.box->RightBoxContent();
    ASSERT_NE(box.find('.'), std::string::npos) << box;
    EXPECT_EQ(box.size() - box.find('.') - 1, 3u) << box;
}

TEST(KLineIndexPane, FuturesCandlesRiseAgainstThePreviousSettlement) {
    Page p;
    ASSERT_TRUE(p.Built());
    p.market = "F.CFE";
    p.UseFormats(R"(<f><group name="F.CFE"><column name="NewPrice" format="0.0" compareto="PrevSettle"/></group></f>)");
    p.src.MakeDays(300);
    // The newest bar closes above the previous close but below the previous
    // settlement; the one before it has no settlement (0).
    const std::size_t n = p.src.dates.size();
    p.src.data[kItemPrevSettle].assign(n, 0);
    p.src.data[kItemClose][n - 1] = 20;
    p.src.data[kItemPrevClose][n - 1] = 19;
    p.src.data[kItemPrevSettle][n - 1] = 21;
    p.src.data[kItemClose][n - 2] = 20;
    p.src.data[kItemPrevClose][n - 2] = 19;
    p.src.localStart = std::to_string(p.src.dates.front());
    p.src.localEnd = std::to_string(p.src.dates.back());
    p.box->SetSource(&p.src);
    p.price->OnEndChangeCode();
    p.price->OnDataUpdate(true);
    const widgets::KDataArray& bars = p.price->KLineData();
    ASSERT_GE(bars.size(), 2u);
    EXPECT_FALSE(bars.back().bRise);
    EXPECT_TRUE(bars[bars.size() - 2].bRise);  // the previous close stands in
    // A share on the same bars compares with the previous close.
    p.market = "A.SH";
    p.UseFormats();
    p.price->Refresh(false);
    EXPECT_TRUE(p.price->KLineData().back().bRise);
}

TEST(KLineIndexPane, APressOnAMovingAverageSelectsIt) {
    Page p;
    ASSERT_TRUE(p.Built());
    p.Load();
    // A point of the 120-day average far from every candle.
    const widgets::TPointBuffer& ma = p.price->MAPolyline(5);
    ASSERT_GT(ma.Count(), 10);
    widgets::TKLine* candles = p.price->CandleLine();
    gfx::Point pt{};
    for (int i = ma.Count() / 2; i < ma.Count(); ++i)
        if (!candles->InSelectRange(ma.At(i))) {
            pt = ma.At(i);
            break;
        }
    ASSERT_NE(pt.x, 0);
    p.Click(p.price->ClientPoint2WindowPoint(pt));
    int selected = 0;
    for (const auto& l : p.box->AllChildLines())
        if (l.Line->Selected) {
            ++selected;
            EXPECT_EQ(l.Owner, p.price->ID());
            EXPECT_NE(l.Line, candles);
        }
    EXPECT_EQ(selected, 1);
}

TEST(KLineIndexPane, EveryAttributeWorksByNameFromTheLayout) {
    std::vector<std::string> traces;
    core::SetZrTraceSink([&traces](const std::string& l) { traces.push_back(l); });
    Page p(R"(HighestValue="55.5" LowestValue="low" AttachKLine="000300.SH" IsDoF5Action="False" )"
           R"(IsShowHelpBtn="True" NoUse="kept")");
    core::SetZrTraceSink(nullptr);
    ASSERT_TRUE(p.Built());
    core::rtti::TPublishedRegistry& reg = core::rtti::PublishedClasses();
    auto get = [&](const char* name) { return *reg.GetProp(*p.wr, name); };
    EXPECT_EQ(std::get<double>(get("HighestValue")), 55.5);
    EXPECT_EQ(std::get<double>(get("LowestValue")), 0);  // "low" is no number
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                            [](const std::string& t) { return t.find("LowestValue") != std::string::npos; }),
              1);
    EXPECT_EQ(std::get<std::string>(get("AttachKLine")), "000300.SH");
    EXPECT_EQ(std::get<std::int64_t>(get("IsDoF5Action")), 0);
    EXPECT_EQ(std::get<std::int64_t>(get("IsShowHelpBtn")), 1);
    EXPECT_EQ(std::get<std::string>(get("NoUse")), "kept");
    // The dates are the price pane's download dates, and only read.
    EXPECT_EQ(std::get<std::string>(get("StartDate")), p.price->DownloadStartDate());
    EXPECT_EQ(std::get<std::string>(get("EndDate")), p.price->DownloadEndDate());
    EXPECT_FALSE(reg.SetProp(*p.wr, "StartDate", std::string("20200101")));
    ASSERT_TRUE(reg.SetProp(*p.wr, "IsDoF5Action", std::int64_t{1}));
    EXPECT_TRUE(p.wr->IsDoF5Action());
    ASSERT_TRUE(reg.SetProp(*p.wr, "LowestValue", -3.5));
    EXPECT_EQ(p.wr->LowestValue(), -3.5);
    // Without a price pane the dates read "0".
    TGPKLineIndex alone;
    EXPECT_EQ(std::get<std::string>(*reg.GetProp(alone, "StartDate")), "0");
}

TEST(KLineIndexPane, ThePaintingStepsOfTheCatalogue) {
    Page p;
    ASSERT_TRUE(p.Built());
    p.Load();
    // Percent labels where the catalogue asks for them (kind 42).
    p.wr->SetIndexType(42);
    p.price->Refresh(false);
    std::vector<std::string> texts = Page::PaintedTexts(*p.wr);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "50.00%"), texts.end());
    // Kind 37 labels its 0 between its steps.
    p.src.data[138].clear();
    for (std::size_t i = 0; i < p.src.dates.size(); ++i)
        p.src.data[138].push_back(static_cast<double>(i % 7) - 3);
    p.wr->SetIndexType(37);
    p.price->Refresh(false);
    texts = Page::PaintedTexts(*p.wr);
    const widgets::TIndexItem* it = p.wr->Item();
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), core::format::FormatFixed(0, it->m_Percent)), 1);
}

TEST(KLineIndexPane, SARsAxisShowsItsFixedCountOfEvenSteps) {
    Page p;
    ASSERT_TRUE(p.Built());
    p.Load();
    // SAR half a point under each close.
    std::vector<double>& sar = p.src.data[77];
    sar.clear();
    for (const double c : p.src.data[kItemClose])
        sar.push_back(c - 0.5);
    p.wr->SetIndexType(21);
    p.price->Refresh(false);
    const widgets::TIndexItem* it = p.wr->Item();
    ASSERT_NE(it, nullptr);
    ASSERT_EQ(it->m_LineCount, 2);
    // Two steps over the range: its top, its middle and its bottom are
    // labelled, nothing else of the axis.
    const widgets::TVirtualCoordinate& vc = p.wr->VC();
    const double top = vc.LogicYMax(), bottom = vc.LogicYMin();
    ASSERT_GT(top, bottom);
    const std::vector<std::string> texts = Page::PaintedTexts(*p.wr);
    for (const double v : {top, top - (top - bottom) / 2, bottom})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), core::format::FormatFixed(v, it->m_Percent)), 1) << v;
    const double quarter = top - (top - bottom) / 4;
    EXPECT_EQ(std::count(texts.begin(), texts.end(), core::format::FormatFixed(quarter, it->m_Percent)), 0);
}

TEST(KLineIndexPane, TheZeroLineAndTheMonthGridOnThePixels) {
    Page p;
    ASSERT_TRUE(p.Built());
    p.Load();
    p.Paint();
    // MACD's dotted zero line: every other pixel of its row in HQC_PRICEDOWN.
    const gfx::Rect m = p.macd->GetControlRect();
    const int zero = m.top + p.macd->VC().Logic2Window({0, 0}).y;
    int dots = 0, gaps = 0;
    for (int x = m.left + 300; x < m.left + 400; ++x) {
        const bool on = p.host.Surface()->pixel(x, zero) == 0x52FF52;
        dots += on ? 1 : 0;
        gaps += on && p.host.Surface()->pixel(x + 1, zero) == 0x52FF52 ? 1 : 0;
    }
    EXPECT_GE(dots, 30);
    EXPECT_LE(gaps, 5);
    // The price pane's month lines run through the W&R pane too.
    int lines[widgets::TCoordinateRenderBase::kMaxVLines] = {};
    int count = 0;
    p.price->CalcVGrad(lines, count, widgets::TCoordinateRenderBase::kMaxVLines);
    ASSERT_GE(count, 3);
    const gfx::Rect w = p.wr->GetControlRect();
    const int x = p.price->GetControlRect().left + lines[2];
    int grid = 0;
    for (int y = w.top + 20; y < w.bottom - 8; ++y)
        grid += p.host.Surface()->pixel(x, y) == 0x050528 ? 1 : 0;
    EXPECT_GE(grid, 10);
}

}  // namespace
}  // namespace quotes::charts
