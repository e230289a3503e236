// The relative container: relation kinds, the menu of related codes, the
// chosen code into the chart shown and the intraday switch.

#include "core/sector/tests/SectorFakes.h"
#include "quotes/chartpanels/RelativeContainer.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/report/UGPComboBox.h"

#include <gtest/gtest.h>

#include <map>

namespace quotes::chartpanels {
namespace {

class Relative : public TGPRelativeContainer {
public:
    widgets::THQBaseWidget* minute = nullptr;
    widgets::THQBaseWidget* kline = nullptr;
    std::map<int, std::vector<std::string>> related;
    std::string haveMinute;
    std::string chosen;
    std::vector<std::pair<gfx::Point, std::uint16_t>> inputs;

protected:
    std::string SmartInput(gfx::Point screen, std::uint16_t key) override {
        inputs.emplace_back(screen, key);
        return chosen;
    }
    std::vector<std::string> RelatedSymbols(const std::string& primary, int type) const override {
        const auto it = related.find(type);
        return primary == "600028.SH" && it != related.end() ? it->second : std::vector<std::string>{};
    }
    std::string StockTypeVariable(const std::string&, const std::string&) const override { return haveMinute; }
    void FindCharts() override {
        m_minute = minute;
        m_kline = kline;
    }
};

// Knows one security.
class RelativeContainerFrame : public widgets::test::TestFrame {
public:
    ZrPtr<IZrSecurity> GetSecurityByCode(const std::string& code) const override {
        return code == "600036.SH" ? zrMake<fakes::Security>(code, "招商银行", "A") : nullptr;
    }
};

struct RelativeBox : ::testing::Test {
    widgets::test::TestHost host{400, 200, true};
    RelativeContainerFrame frame;
    std::uint32_t nextId = 1;
    Relative* c = nullptr;
    widgets::TGPComBoBox* combo = nullptr;
    widgets::TContainerObject *minuteBox = nullptr, *klineBox = nullptr;
    widgets::THQBaseWidget *minute = nullptr, *kline = nullptr;
    void SetUp() override {
        registerStartupWidgets();
        frame.AttachHost(&host);
        c = new Relative;
        c->SetID(nextId++);
        c->SetVisible(true);
        combo = new widgets::TGPComBoBox;
        combo->SetID(nextId++);
        combo->SetVisible(true);
        minuteBox = Box(true, minute);
        klineBox = Box(false, kline);
        c->AddChild(combo, false);
        c->AddChild(minuteBox, false);
        c->AddChild(klineBox, false);
        frame.AddGraphics(c);
        c->minute = minute;
        c->kline = kline;
        c->OnInitialize();
        c->OnGlyphChange();
    }
    widgets::TContainerObject* Box(bool visible, widgets::THQBaseWidget*& chart) {
        auto* box = new widgets::TContainerObject;
        box->SetID(nextId++);
        box->SetVisible(visible);
        chart = new widgets::THQBaseWidget;
        chart->SetID(nextId++);
        chart->SetVisible(true);
        box->AddChild(chart, false);
        return box;
    }
};

TEST_F(RelativeBox, KindsWithCodesFillTheMenuAndAChoiceGoesToTheChartShown) {
    c->SetRelativeTypes("AH:1,group:x,bare");
    ASSERT_EQ(c->Items().size(), 2u);
    EXPECT_EQ(c->Items()[1].type, 3);
    c->related[1] = {"00386.HK"};
    c->SetPrimaryCode("600028.SH");
    EXPECT_EQ(combo->beforeText, "关联类型选择：");
    const auto& items = combo->Box()->Items();
    ASSERT_EQ(items.size(), 2u);  // the kind without codes is left out
    EXPECT_EQ(items[0].Caption, "AH");
    EXPECT_EQ(items[1].StringData, "00386.HK");
    combo->Box()->OnSelItem(items[1]);
    EXPECT_EQ(minute->Code().GetZelmCode(), "00386.HK");
    EXPECT_NE(kline->Code().GetZelmCode(), "00386.HK");
}

TEST_F(RelativeBox, SpaceSwapsOnlyWithIntradayData) {
    EXPECT_FALSE(c->OnKeyDown(' ', 0));  // no code with intraday data yet
    quotedata::CodeData d{};
    d.t = 1;
    d.SetZelmCode("600028.SH");
    c->FireSetCode(d, false);
    EXPECT_TRUE(c->HaveMinuteData());
    EXPECT_TRUE(c->OnKeyDown(' ', 0));
    EXPECT_TRUE(klineBox->SelfVisible());
    EXPECT_TRUE(c->OnKeyDown(' ', 0));
    c->haveMinute = "FALSE";
    d.SetZelmCode("000001.SH");
    c->FireSetCode(d, false);
    EXPECT_FALSE(c->HaveMinuteData());
    EXPECT_TRUE(klineBox->SelfVisible());
    EXPECT_FALSE(c->OnKeyDown(' ', 0));
}

TEST_F(RelativeBox, EnterTakesAKnownSecurityFromTheSmartInputAndStaysUnhandled) {
    c->SetControlRect({10, 20, 110, 70}, false);
    c->chosen = "999999.SH";  // unknown to the frame: nothing changes
    EXPECT_FALSE(c->OnKeyDown(13, 0));
    EXPECT_EQ(c->Code().GetZelmCode(), "");
    c->chosen = "600036.SH";
    EXPECT_FALSE(c->OnKeyDown(13, 0));
    EXPECT_EQ(c->Code().GetZelmCode(), "600036.SH");
    ASSERT_EQ(c->inputs.size(), 2u);
    // The bottom-right corner on the screen (the test host adds 1000).
    EXPECT_EQ(c->inputs[0].first, (gfx::Point{1110, 1070}));
    EXPECT_EQ(c->inputs[0].second, 13);
}

}  // namespace
}  // namespace quotes::chartpanels
