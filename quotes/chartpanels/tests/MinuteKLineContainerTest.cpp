// The intraday/K-line switching container on a test frame: Space in an A/H
// pair, securities without intraday data and the arrow keys.

#include "core/sector/tests/SectorFakes.h"
#include "outside/Bindoka/Bindoka.h"
#include "quotes/chartpanels/MinuteKLineContainer.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/menus/GPContextMenu.h"

#include <gtest/gtest.h>

#include <map>

namespace quotes::chartpanels {
namespace {

// A chart stand-in of a widget type that counts its keys.
class Chart : public widgets::THQBaseWidget {
public:
    explicit Chart(int type) : type_(type) {}
    int GetWidgetType() const override { return type_; }
    // Counts before reporting the key as taken, so a test can tell from `keys` which of two charts
    // a container passed a key to.
    bool OnKeyDown(std::uint16_t, std::int32_t) override {
        ++keys;
        return true;
    }
    int keys = 0;

private:
    int type_;
};

// Replaces the container's two outside lookups with prepared answers: `chosen` is what the smart
// input returns, and `vars` holds stock type variables under "code/name", such as
// "600000.SH/HaveMinuteData".
class Container : public TGPMinuteKLineContainer {
public:
    std::map<std::string, std::string> vars;
    std::string chosen;
    int inputs = 0;

protected:
    std::string SmartInput(gfx::Point, std::uint16_t) override {
        // Counted even when `chosen` is a code the frame does not know, so `inputs` tells how
        // often the input opened, not how often a code was accepted.
        ++inputs;
        return chosen;
    }
    std::string StockTypeVariable(const std::string& code, const std::string& name) const override {
        const auto it = vars.find(code + "/" + name);
        // A variable without an entry reads as an empty string; the tests rely on this counting as
        // having intraday data.
        return it == vars.end() ? std::string() : it->second;
    }
};

// Knows one security.
class MinuteKLineContainerFrame : public widgets::test::TestFrame {
public:
    ZrPtr<IZrSecurity> GetSecurityByCode(const std::string& code) const override {
        return code == "600036.SH" ? zrMake<fakes::Security>(code, "招商银行", "A") : nullptr;
    }
};

// Counts the menus it shows.
class MinuteKLineContainerMenuHost : public widgets::test::TestHost {
public:
    using TestHost::TestHost;
    int PopupMenu(const std::vector<widgets::TMenuItem>&, gfx::Point) override {
        ++menus;
        return 0;
    }
    int menus = 0;
};

struct Switching : ::testing::Test {
    // Declared before the frame, which is given its address in SetUp, so the host is destroyed
    // after the frame.
    MinuteKLineContainerMenuHost host{400, 200, true};
    MinuteKLineContainerFrame frame;
    widgets::TContainerObject* page = nullptr;
    std::uint32_t nextId = 1;
    void SetUp() override {
        registerStartupWidgets();
        frame.AttachHost(&host);
        page = new widgets::TContainerObject;
        page->SetID(nextId++);
        page->SetVisible(true);
        frame.AddGraphics(page);
    }
    struct Pair {
        Container* c;
        Chart* minute;
        Chart* kline;
        widgets::TContainerObject* minuteBox;
        widgets::TContainerObject* klineBox;
    };
    // Builds a container with two boxes of one chart each, starting on the intraday side. Both
    // charts are visible themselves, so the visibility of their boxes alone decides which one
    // shows. IDs run on from the page's 1: the first call uses 2 to 6, the second 7 to 11.
    Pair Make(bool ah) {
        auto* c = new Container;
        c->SetID(nextId++);
        c->SetVisible(true);
        c->SetIsAHContainer(ah);
        auto* minuteBox = new widgets::TContainerObject;
        minuteBox->SetID(nextId++);
        minuteBox->SetVisible(true);
        auto* klineBox = new widgets::TContainerObject;
        klineBox->SetID(nextId++);
        klineBox->SetVisible(false);
        auto* minute = new Chart(10005);
        minute->SetID(nextId++);
        minute->SetVisible(true);
        auto* kline = new Chart(10003);
        kline->SetID(nextId++);
        kline->SetVisible(true);
        minuteBox->AddChild(minute, false);
        klineBox->AddChild(kline, false);
        c->AddChild(minuteBox, false);
        c->AddChild(klineBox, false);
        // The container joins the page last, when its boxes and charts are already in place.
        page->AddChild(c, true);
        return {c, minute, kline, minuteBox, klineBox};
    }
    static void SetCode(Container* c, const char* code) {
        quotedata::CodeData d{};
        d.t = 1;
        d.SetZelmCode(code);
        c->FireSetCode(d, false);
    }
};

TEST_F(Switching, SpaceSwitchesBothOfAnAHPair) {
    Pair a = Make(true), h = Make(true);
    // Both containers are on the page before either gets this pass, so each has a partner to find.
    a.c->OnGlyphChange();
    h.c->OnGlyphChange();
    EXPECT_EQ(a.c->Partner(), h.c);
    EXPECT_EQ(h.c->Partner(), a.c);
    EXPECT_TRUE(a.c->OnKeyDown(' ', 0));
    EXPECT_FALSE(a.minuteBox->SelfVisible());
    EXPECT_TRUE(a.klineBox->SelfVisible());
    EXPECT_FALSE(h.minuteBox->SelfVisible());
    EXPECT_TRUE(h.c->IsKLineShow());
    // Arrow keys reach only the chart shown.
    a.c->OnKeyDown(38, 0);
    // Exactly 1: the Space before it switched the view and was not passed on to the chart.
    EXPECT_EQ(a.kline->keys, 1);
    EXPECT_EQ(a.minute->keys, 0);
    // The other member leads this time, and both go back to the intraday chart.
    EXPECT_TRUE(h.c->OnKeyDown(' ', 0));
    EXPECT_TRUE(a.minuteBox->SelfVisible());
    EXPECT_TRUE(h.minuteBox->SelfVisible());
}

TEST_F(Switching, ASecurityWithoutIntradayDataShowsTheKLine) {
    Pair p = Make(false);
    p.c->OnGlyphChange();
    EXPECT_EQ(p.c->Partner(), nullptr);
    // Set before the code arrives, because the code change itself must switch the view without a
    // key.
    p.c->vars["600000.SH/HaveMinuteData"] = "False";
    SetCode(p.c, "600000.SH");
    EXPECT_FALSE(p.c->HaveMinuteData());
    EXPECT_TRUE(p.c->IsKLineShow());
    EXPECT_FALSE(p.c->OnKeyDown(' ', 0));  // Space no longer switches
    EXPECT_TRUE(p.c->IsKLineShow());
    SetCode(p.c, "000001.SH");  // a security with intraday data
    // `vars` has no entry for this code, so the empty answer is enough to allow switching again.
    EXPECT_TRUE(p.c->HaveMinuteData());
    EXPECT_TRUE(p.c->OnKeyDown(' ', 0));
    // One Space ends on the intraday chart, so the change of security alone had left the K-line
    // showing.
    EXPECT_FALSE(p.c->IsKLineShow());
}

TEST_F(Switching, EnterChoosesASecurityExceptInAnAHPair) {
    // Only one A/H container is on this page: its flag, not the presence of a second member, makes
    // it refuse Enter.
    Pair p = Make(false), a = Make(true);
    p.c->OnGlyphChange();
    a.c->OnGlyphChange();
    p.c->chosen = a.c->chosen = "600036.SH";
    EXPECT_FALSE(a.c->OnKeyDown(13, 0));  // a pair member keeps its code
    EXPECT_EQ(a.c->inputs, 0);
    EXPECT_TRUE(p.c->OnKeyDown(13, 0));
    EXPECT_EQ(p.c->Code().GetZelmCode(), "600036.SH");
    p.c->chosen = "unknown";
    // The frame returns null for this code, so the key is reported as not taken and the earlier
    // code stays.
    EXPECT_FALSE(p.c->OnKeyDown(13, 0));
    EXPECT_EQ(p.c->Code().GetZelmCode(), "600036.SH");
    // Writing UserSetCode opens the smart input as Enter does.
    p.c->SetUserSetCode(true);
    // Two presses of Enter, one of them with the unknown code, and this write make three.
    EXPECT_EQ(p.c->inputs, 3);
    // Without a K-line chart of its class the adjustment mode reads 0.
    p.c->SetAuthority(2);
    EXPECT_EQ(p.c->Authority(), 0);
}

TEST_F(Switching, ARightClickInsideOpensTheContextMenu) {
    Pair p = Make(false);
    bindoka::TBinDocument doc;
    ASSERT_TRUE(doc.LoadText(R"(<ContextMenu><MenuItem caption="a"/></ContextMenu>)"));
    p.c->NewContextMenu().ParserMenu(doc.Root());
    p.c->OnInitialize();
    // Sets known bounds for the two points: 50,50 lies within 200 x 100, while 300,150 is past
    // both edges yet still on the 400 x 200 host.
    p.c->SetControlRect({0, 0, 200, 100}, false);
    gfx::Point inside{50, 50}, outside{300, 150};
    p.c->OnRButtonDown(0, outside);
    EXPECT_EQ(host.menus, 0);
    p.c->OnRButtonDown(0, inside);
    EXPECT_EQ(host.menus, 1);
}

}  // namespace
}  // namespace quotes::chartpanels
