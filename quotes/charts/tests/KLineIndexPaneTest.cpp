// The indicator panes under a K-line chart as a user works them: a page
// built by the page frame from a layout (the price pane over volume, MACD
// and W&R panes), the mouse and the keys through the frame, and what the
// window surface shows or the frame's window was asked for.

#include "core/rtti/PublishedClass.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/KLineDialogs.h"
#include "quotes/charts/KLineInteraction.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "quotes/data/uZrHQFormatUtils.h"
#include "quotes/indicators/UIndexCfgMgr.h"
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
#include <cmath>
#include <cstdio>
#include <map>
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

// The frame's window: records the menus it pops up and answers a tag.
struct MenuHost : widgets::test::TestHost {
    MenuHost() : TestHost(1200, 800, false) {}
    std::vector<std::vector<TMenuItem>> menus;
    std::vector<int> answers;
    int PopupMenu(const std::vector<TMenuItem>& items, gfx::Point) override {
        menus.push_back(items);
        if (answers.empty())
            return 0;
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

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
    explicit Page(const std::string& wrAttributes = "") {
        RegisterOnce();
        dir.write("sys/MAParam.xml", kit::kMAParam);
        loader.LoadConfigText(Layout(wrAttributes));
        frame = std::make_unique<kit::NamingFrame>();
        frame->names["600000.SH"] = "浦发银行";
        frame->m_colorMgr = &scheme;
        frame->FSysConfigPath = (dir.path() / "sys").string();
        frame->SetFrameConfigPath((dir.path() / "user").string());
        frame->FInfo = {"Std", "V", "P", "F", "g1"};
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
        box = dynamic_cast<TGPKLineContainer*>(frame->GetGraphicsByID(100));
        price = dynamic_cast<TGPKLine*>(frame->GetGraphicsByID(101));
        vol = dynamic_cast<TGPKLineIndex*>(frame->GetGraphicsByID(102));
        macd = dynamic_cast<TGPKLineIndex*>(frame->GetGraphicsByID(103));
        wr = dynamic_cast<TGPKLineIndex*>(frame->GetGraphicsByID(104));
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
        src.MakeDays(bars);
        src.localStart = std::to_string(src.dates.front());
        src.localEnd = std::to_string(src.dates.back());
        box->SetSource(&src);
        price->OnEndChangeCode();
        price->FireRequest();
        if (net && !net->requests.empty())
            price->NotifyHisDataReceive(net->requests.back().id);
        price->OnDataUpdate(true);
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
    // Pixels of a colour in a pane's right strip (its focus strip).
    int StripPixels(const widgets::TGraphicsObject* p, gfx::Color colour) {
        const gfx::Rect r = p->GetControlRect();
        int n = 0;
        for (int y = r.top + 20; y < r.bottom - 2; ++y)
            for (int x = r.right - 55; x < r.right - 1; ++x)
                n += host.Surface()->pixel(x, y) == colour ? 1 : 0;
        return n;
    }

    testkit::TempDir dir;
    widgets::TColorMgrEx scheme;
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

}  // namespace
}  // namespace quotes::charts
