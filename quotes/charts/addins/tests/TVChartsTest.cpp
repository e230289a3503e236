#include "quotes/charts/KLineDialogs.h"
#include "quotes/charts/addins/TVCharts.h"
#include "quotes/charts/addins/tests/AddinTestKit.h"
#include "quotes/charts/minute/tests/MinuteWidgetKit.h"
#include "widgets/frame/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace quotes::charts::addins::test {
namespace {

// Ctrl held or not; no forms.
struct CtrlDialogs : IKLineDialogs {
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

TEST(TVCharts, TheTagsMakeTheVariants) {
    registerStartupChartAddins();
    std::unique_ptr<widgets::THQBaseWidget> k(widgets::WidgetRegistry().CreateWidgetByTag("KLINETV"));
    std::unique_ptr<widgets::THQBaseWidget> m(widgets::WidgetRegistry().CreateWidgetByTag("MINUTETV"));
    EXPECT_NE(dynamic_cast<TGPKLineTV*>(k.get()), nullptr);
    EXPECT_NE(dynamic_cast<TGPMinuteTV*>(m.get()), nullptr);
}

TEST(TVCharts, TheKLineShowsNoInfoLineAndCtrlOneFlipsTheIndexOverlay) {
    kit::Chart c(800, 600);
    c.Load(200);
    TGPKLineTV tv;
    tv.InitLayoutMetrics();
    EXPECT_EQ(tv.RightIndent(), 120);
    tv.SetSource(&c.src);
    c.price->UpdateInfoText(-1, false);
    ASSERT_FALSE(c.price->InfoPieces().empty());
    tv.UpdateInfoText(-1, false);
    EXPECT_TRUE(tv.InfoPieces().empty());

    CtrlDialogs dialogs;
    tv.UI().Dialogs = &dialogs;
    EXPECT_FALSE(tv.OnKeyDown('1', 0));
    EXPECT_TRUE(tv.UI().AttachIndex);
    EXPECT_FALSE(tv.OnKeyDown('1', 0));
    EXPECT_FALSE(tv.UI().AttachIndex);
    dialogs.down = false;
    tv.OnKeyDown('1', 0);
    EXPECT_FALSE(tv.UI().AttachIndex);
}

struct MinuteTV : ::testing::Test {
    void SetUp() override {
        frame.m_colorMgr = &scheme;
        frame.AttachHost(&host);
        tv = new TGPMinuteTV();
        tv->SetID(1);
        tv->SetVisible(true);
        frame.AddGraphics(tv);
        tv->SetSource(&src);
        tv->ControlDown = [this] { return ctrl; };
        tv->OnIndexCode = [this](const std::string& code) { pointed.push_back(code); };
        tv->OnFuturesIndex = [this](bool on) { futures.push_back(on); };
    }
    widgets::TColorMgrEx scheme;
    kit::VectorMinuteSource src;
    widgets::test::TestHost host{600, 400, false};
    kit::NamingFrame frame;
    TGPMinuteTV* tv = nullptr;
    bool ctrl = true;
    std::vector<std::string> pointed;
    std::vector<bool> futures;
};

TEST_F(MinuteTV, OnAnAShareCtrlKeysSwitchOneIndexOverlayAtATime) {
    frame.names["600000.SH"] = "浦发银行";  // the frame's securities are of type "A"
    tv->OnKeyDown('1', 0);
    EXPECT_TRUE(tv->IsJoinIndex300());
    EXPECT_TRUE(tv->IsJoinIndex());
    tv->OnKeyDown('2', 0);
    EXPECT_TRUE(tv->IsJoinIndexSH());
    EXPECT_FALSE(tv->IsJoinIndex300());
    EXPECT_EQ(pointed, (std::vector<std::string>{"000300.SH", "000001.SH"}));
    tv->OnKeyDown('4', 0);
    EXPECT_FALSE(tv->IsJoinIndexSH() || tv->IsJoinIndex300() || tv->IsJoinIndexSZ());
    EXPECT_FALSE(tv->IsJoinIndex());
    // Without Ctrl nothing changes.
    ctrl = false;
    tv->OnKeyDown('3', 0);
    EXPECT_FALSE(tv->IsJoinIndexSZ());
}

TEST_F(MinuteTV, OnAFutureOneAloneTogglesTheIndexLineAndAStockCodeTurnsItOff) {
    src.code = "IF2401.CFE";
    ctrl = false;
    tv->OnKeyDown('1', 0);
    EXPECT_TRUE(tv->IsJoinIndex300InCFE());
    tv->OnKeyDown('1', 0);
    EXPECT_FALSE(tv->IsJoinIndex300InCFE());
    tv->OnKeyDown('1', 0);
    src.code = "600000.SH";
    tv->OnChangeCode();
    EXPECT_FALSE(tv->IsJoinIndex300InCFE());
    EXPECT_EQ(futures, (std::vector<bool>{true, false, true, false}));
    // Another suffix: nothing.
    src.code = "IF2401.SHF";
    tv->OnKeyDown('1', 0);
    EXPECT_FALSE(tv->IsJoinIndex300InCFE());
}

}  // namespace
}  // namespace quotes::charts::addins::test
