// The intraday/K-line switching container on a test frame: Space in an A/H
// pair, securities without intraday data and the arrow keys.

#include "quotes/chartpanels/MinuteKLineContainer.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include <gtest/gtest.h>

#include <map>

namespace quotes::chartpanels {
namespace {

// A chart stand-in of a widget type that counts its keys.
class Chart : public widgets::THQBaseWidget {
public:
    explicit Chart(int type) : type_(type) {}
    int GetWidgetType() const override { return type_; }
    bool OnKeyDown(std::uint16_t, std::int32_t) override {
        ++keys;
        return true;
    }
    int keys = 0;

private:
    int type_;
};

class Container : public TGPMinuteKLineContainer {
public:
    std::map<std::string, std::string> vars;

protected:
    std::string StockTypeVariable(const std::string& code, const std::string& name) const override {
        const auto it = vars.find(code + "/" + name);
        return it == vars.end() ? std::string() : it->second;
    }
};

struct Switching : ::testing::Test {
    widgets::test::TestHost host{400, 200, true};
    widgets::test::TestFrame frame;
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
        page->AddChild(c, true);
        return {c, minute, kline, minuteBox, klineBox};
    }
    static void SetCode(Container* c, const char* code) {
        quotes::data::CodeData d{};
        d.t = 1;
        d.SetZelmCode(code);
        c->FireSetCode(d, false);
    }
};

TEST_F(Switching, SpaceSwitchesBothOfAnAHPair) {
    Pair a = Make(true), h = Make(true);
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
    EXPECT_EQ(a.kline->keys, 1);
    EXPECT_EQ(a.minute->keys, 0);
    EXPECT_TRUE(h.c->OnKeyDown(' ', 0));
    EXPECT_TRUE(a.minuteBox->SelfVisible());
    EXPECT_TRUE(h.minuteBox->SelfVisible());
}

TEST_F(Switching, ASecurityWithoutIntradayDataShowsTheKLine) {
    Pair p = Make(false);
    p.c->OnGlyphChange();
    EXPECT_EQ(p.c->Partner(), nullptr);
    p.c->vars["600000.SH/HaveMinuteData"] = "False";
    SetCode(p.c, "600000.SH");
    EXPECT_FALSE(p.c->HaveMinuteData());
    EXPECT_TRUE(p.c->IsKLineShow());
    EXPECT_FALSE(p.c->OnKeyDown(' ', 0));  // Space no longer switches
    EXPECT_TRUE(p.c->IsKLineShow());
    SetCode(p.c, "000001.SH");  // a security with intraday data
    EXPECT_TRUE(p.c->HaveMinuteData());
    EXPECT_TRUE(p.c->OnKeyDown(' ', 0));
    EXPECT_FALSE(p.c->IsKLineShow());
}

}  // namespace
}  // namespace quotes::chartpanels
