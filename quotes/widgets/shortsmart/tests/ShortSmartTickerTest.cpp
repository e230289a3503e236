// The alert ticker: binding the alert security, the default filter, the
// painted line (nothing without an alert, black for an unknown event), and
// opening and closing the floating window.

#include "quotes/data/uAlertEventManager.h"
#include "quotes/widgets/shortsmart/ShortSmartRules.h"
#include "quotes/widgets/shortsmart/ShortSmartSource.h"
#include "quotes/widgets/shortsmart/UGPShortSmart.h"
#include "testkit/TempDir.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

namespace quotes::widgets::shortsmart {
namespace {

class SourceDouble : public IShortSmartSource {
public:
    void Prepare() override {}
    std::int32_t Length() override { return std::int32_t(items.size()); }
    hqcalc::TZrShortSmartItem Item(std::int32_t i) override { return items.at(std::size_t(i)); }
    bool IsResetData() override { return false; }
    void SetIsResetData(bool) override {}
    void SetFilter(const std::string& ids) override { filters.push_back(ids); }
    std::int32_t CountOfID(std::int32_t) override { return 0; }
    hqcalc::TZrShortSmartItem ItemOfID(std::int32_t, std::int32_t) override { return {}; }
    std::vector<hqcalc::TZrShortSmartItem> items;
    std::vector<std::string> filters;
};

class PopupDouble : public IShortSmartPopup {
public:
    bool Showing() const override { return showing; }
    gfx::Point Position() const override { return pos; }
    int Height() const override { return 453; }
    void ShowAt(gfx::Point p, bool top) override {
        pos = p;
        showing = true;
        topMost = top;
    }
    void Close() override { showing = false; }
    void SetTopMost(bool top) override { topMost = top; }
    bool showing = false;
    bool topMost = false;
    gfx::Point pos;
};

struct Ticker : ::testing::Test {
    ::widgets::test::TestHost host{600, 600, true};
    ::widgets::test::PageFrame frame;
    ::widgets::test::DataObjectDouble data;
    TGPShortSmart* ticker = nullptr;
    SourceDouble source;
    PopupDouble popup;
    quotes::data::TAlertEventManager events;
    testkit::TempDir dir;

    void SetUp() override {
        ::registerStartupWidgets();
        std::ofstream(dir.path() / "AlertEvent.xml")
            << R"(<root><event id="15" description="火箭发射" sign="233" direction="1"/></root>)";
        events.AnalysisInfo(dir.path() / "AlertEvent.xml");
        frame.AttachHost(&host);
        ticker = new TGPShortSmart();
        ticker->SetID(9);
        ticker->SetVisible(true);
        frame.AddGraphics(ticker);
        ticker->SetControlRect({100, 500, 400, 520}, false);
        ticker->SetDataObject(&data);
        ticker->SetSource(&source);
        ticker->SetAlertManager(&events);
        ticker->SetPopForm(&popup);
        ticker->SecurityName = [](const std::string& c) { return c == "600000.SH" ? "浦发银行" : ""; };
        ticker->OnInitialize();
    }
    std::vector<std::string> paint() {
        gfx::RecordingCanvas dc(300, 20);
        gfx::Rect r{0, 0, 300, 20};
        ticker->PaintBkgnd(dc, r, r);
        return dc.texts();
    }
};

TEST_F(Ticker, BindsTheAlertSecurityWithTheDefaultFilter) {
    EXPECT_EQ(data.code, kAlertSecurity);
    ASSERT_EQ(source.filters.size(), 1u);
    EXPECT_EQ(source.filters[0], kDefaultAlertFilter);
    const auto& log = frame.net.log;
    EXPECT_NE(std::find(log.begin(), log.end(), "subdata:9"), log.end());
}

TEST_F(Ticker, PaintsTheLatestAlertOrOnlyTheBackground) {
    ticker->OnDataUpdate(true);
    EXPECT_TRUE(paint().empty());

    hqcalc::TZrShortSmartItem a;
    a.FEventID = 15;
    a.FZelmCode = "600000.SH";
    source.items = {a};
    ticker->OnDataUpdate(true);
    const auto texts = paint();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], " 浦发银行 火箭发射");

    // An event without a definition: an empty glyph, drawn in black; an
    // unknown code: no name.
    a.FEventID = 77;
    a.FZelmCode = "999999.SH";
    source.items.push_back(a);
    ticker->OnDataUpdate(true);
    gfx::RecordingCanvas dc(300, 20);
    gfx::Rect r{0, 0, 300, 20};
    ticker->PaintBkgnd(dc, r, r);
    const auto ops = dc.opsOf(gfx::OpKind::TextOut);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].text, "");
    EXPECT_EQ(ops[1].text, "  ");
    EXPECT_EQ(ops[1].state.textColor, 0u);
}

TEST_F(Ticker, FirstPressOpensAboveTheTickerThenWhereLeftAndASecondCloses) {
    gfx::Point p{150, 510};
    ticker->OnLButtonDown(0, p);
    ASSERT_TRUE(popup.showing);
    EXPECT_TRUE(popup.topMost);
    // The test host's screen is the client moved by (1000, 1000).
    EXPECT_EQ(popup.pos, (gfx::Point{1100, 1500 - 453}));
    ticker->OnLButtonDown(0, p);
    EXPECT_FALSE(popup.showing);

    popup.pos = {20, 30};  // the user moved it
    ticker->OnLButtonDown(0, p);
    EXPECT_EQ(popup.pos, (gfx::Point{20, 30}));

    ticker->SetPopModalLevel(false);
    EXPECT_FALSE(popup.topMost);
    ticker->SetPopModalLevel(true);
    EXPECT_TRUE(popup.topMost);
}

}  // namespace
}  // namespace quotes::widgets::shortsmart
