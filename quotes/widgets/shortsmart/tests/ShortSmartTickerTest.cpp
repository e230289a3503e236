// The alert ticker: binding the alert security, the default filter, the
// painted line (nothing without an alert, black for an unknown event),
// opening and closing the floating window, and sharing its data object with
// the window's alert list and statistics.

#include "quotedata/uAlertEventManager.h"
#include "quotes/widgets/shortsmart/ShortSmartRules.h"
#include "quotes/widgets/shortsmart/ShortSmartSource.h"
#include "quotes/widgets/shortsmart/ShortSmartWindow.h"
#include "quotes/widgets/shortsmart/UGPShortSmart.h"
#include "quotes/widgets/shortsmart/UGPShortSmartTotal.h"
#include "quotes/widgets/shortsmart/UGPStatisticShortSmart.h"
#include "testkit/TempDir.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/tabs/GPPage.h"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

namespace quotes::widgets::shortsmart {
namespace {

// A feed held in memory: tests fill items and read back the filters. It never reports a reset and
// counts 0 for each type, so only the ticker's own path is exercised.
class ShortSmartTickerSourceDouble : public IShortSmartSource {
public:
    void Prepare() override {}
    std::int32_t Length() override { return std::int32_t(items.size()); }
    // at() throws on a bad index, so a read past the last alert fails the test instead of
    // returning rubbish.
    hqcalc::TZrShortSmartItem Item(std::int32_t i) override { return items.at(std::size_t(i)); }
    bool IsResetData() override { return false; }
    void SetIsResetData(bool) override {}
    // Keeps each call, so a test can tell one filter setting from several.
    void SetFilter(const std::string& ids) override { filters.push_back(ids); }
    std::int32_t CountOfID(std::int32_t) override { return 0; }
    hqcalc::TZrShortSmartItem ItemOfID(std::int32_t, std::int32_t) override { return {}; }
    std::vector<hqcalc::TZrShortSmartItem> items;
    std::vector<std::string> filters;
};

// Remembers what the ticker asked for without opening a window. Close leaves the position alone,
// and the next opening can find the place where the popup was left.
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
    ShortSmartTickerSourceDouble source;
    PopupDouble popup;
    quotedata::TAlertEventManager events;
    testkit::TempDir dir;

    // Everything is handed to the ticker before OnInitialize, which binds the security and sets
    // the filter on the source it finds.
    void SetUp() override {
        ::registerStartupWidgets();
        // The unnamed stream closes at the end of this statement, so the file is complete when
        // AnalysisInfo reads it.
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
        // Knows a single code and answers empty for others, which the test of an unknown code
        // relies on.
        ticker->SecurityName = [](const std::string& c) { return c == "600000.SH" ? "浦发银行" : ""; };
        ticker->OnInitialize();
    }
    // Paints into a recording canvas of the ticker's own size, 300 by 20, and returns the texts in
    // drawing order.
    std::vector<std::string> paint() {
        gfx::RecordingCanvas dc(300, 20);
        gfx::Rect r{0, 0, 300, 20};
        ticker->PaintBkgnd(dc, r, r);
        return dc.texts();
    }
};

TEST_F(Ticker, BindsTheAlertSecurityWithTheDefaultFilter) {
    EXPECT_EQ(data.code, kAlertSecurity);
    // OnInitialize already ran in SetUp; exactly one entry shows that the filter was set once.
    ASSERT_EQ(source.filters.size(), 1u);
    EXPECT_EQ(source.filters[0], kDefaultAlertFilter);
    const auto& log = frame.net.log;
    // The entry ends in 9, the id given to the ticker in SetUp.
    EXPECT_NE(std::find(log.begin(), log.end(), "subdata:9"), log.end());
}

TEST_F(Ticker, PaintsTheLatestAlertOrOnlyTheBackground) {
    // The source is still empty, so even the glyph must not be drawn.
    ticker->OnDataUpdate(true);
    EXPECT_TRUE(paint().empty());

    hqcalc::TZrShortSmartItem a;
    a.FEventID = 15;
    a.FZelmCode = "600000.SH";
    source.items = {a};
    ticker->OnDataUpdate(true);
    const auto texts = paint();
    // The glyph is a text of its own and comes first; the second one joins name and kind, each
    // after a space.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], " 浦发银行 火箭发射");

    // An event without a definition: an empty glyph, drawn in black; an
    // unknown code: no name.
    a.FEventID = 77;
    a.FZelmCode = "999999.SH";
    // Appended behind the first alert: the ticker shows the last item of the source.
    source.items.push_back(a);
    ticker->OnDataUpdate(true);
    gfx::RecordingCanvas dc(300, 20);
    gfx::Rect r{0, 0, 300, 20};
    ticker->PaintBkgnd(dc, r, r);
    const auto ops = dc.opsOf(gfx::OpKind::TextOut);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].text, "");
    // Name and kind are both empty, which leaves just their two leading spaces.
    EXPECT_EQ(ops[1].text, "  ");
    EXPECT_EQ(ops[1].state.textColor, 0u);
}

// Alerts that came while the ticker's page was hidden show when it is shown
// again, also when the page changed its security meanwhile.
TEST_F(Ticker, AnUpdateMissedWhileHiddenSurvivesAChangeOfCode) {
    hqcalc::TZrShortSmartItem a;
    a.FEventID = 15;
    a.FZelmCode = "600000.SH";
    source.items = {a};
    // Hidden before the update comes in, so the ticker may only note it; the paint below proves
    // that nothing was taken over yet.
    ticker->SetVisible(false);
    const std::uint8_t alerts[] = {30};
    ticker->StartFireDataUpdate(alerts, {});
    EXPECT_TRUE(paint().empty());
    // The step under test: a change of code must not drop the noted update.
    ticker->OnChangeCode();
    ticker->SetVisible(true);
    // Called by hand after SetVisible, as this is where the missed update has to be caught up.
    ticker->OnShow();
    const auto texts = paint();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], " 浦发银行 火箭发射");
}

TEST_F(Ticker, FirstPressOpensAboveTheTickerThenWhereLeftAndASecondCloses) {
    // Inside the ticker's rectangle, 100 to 400 by 500 to 520.
    gfx::Point p{150, 510};
    ticker->OnLButtonDown(0, p);
    ASSERT_TRUE(popup.showing);
    // Opened by the ticker as top-most, which SetPopModalLevel takes back and restores further
    // down.
    EXPECT_TRUE(popup.topMost);
    // The test host's screen is the client moved by (1000, 1000).
    EXPECT_EQ(popup.pos, (gfx::Point{1100, 1500 - 453}));
    ticker->OnLButtonDown(0, p);
    EXPECT_FALSE(popup.showing);

    popup.pos = {20, 30};  // the user moved it
    // The third press opens again. The popup now has a place of its own, so it must not jump back
    // above the ticker.
    ticker->OnLButtonDown(0, p);
    EXPECT_EQ(popup.pos, (gfx::Point{20, 30}));

    ticker->SetPopModalLevel(false);
    EXPECT_FALSE(popup.topMost);
    ticker->SetPopModalLevel(true);
    EXPECT_TRUE(popup.topMost);
}

// The list counts the updates the ticker hands on.
class CountingList : public TGPShortSmartTotal {
public:
    // Counts first and then runs the real update, so the list behaves as it does in the program.
    void OnDataUpdate(bool bSelfUpdate) override {
        ++updates;
        TGPShortSmartTotal::OnDataUpdate(bSelfUpdate);
    }
    int updates = 0;
};

// The window's page frame: its current page holds the list and, inside the
// statistics container, the statistics widget.
class WindowFrame : public ::widgets::test::PageFrame {
public:
    ::widgets::TGraphicsObject* GetCurPage() const override { return page; }
    ::widgets::TGraphicsObject* page = nullptr;
};

// Adds the page frame to the popup, the way by which the ticker reaches the list and the
// statistics widget.
class WindowPopup : public PopupDouble {
public:
    ::widgets::TGraphicsFrame* PageFrame() const override { return frame; }
    ::widgets::TGraphicsFrame* frame = nullptr;
};

TEST(TickerWindow, TheWindowsListAndStatisticsShareTheTickersObjectWhileItLives) {
    ::registerStartupWidgets();
    ::widgets::test::TestHost windowHost{280, 453, true};
    WindowFrame window;
    window.AttachHost(&windowHost);
    auto* page = new ::widgets::TGPPage;
    auto* list = new CountingList;
    auto* box = new TGPStatisticShortSmartContainer;
    auto* stat = new TGPStatisticShortSmart;
    page->SetID(1);
    list->SetID(2);
    box->SetID(3);
    stat->SetID(4);
    page->AddChild(list, false);
    page->AddChild(box, false);
    // The statistics widget sits one level deeper than the list, so the ticker's search has to go
    // into the container.
    box->AddChild(stat, false);
    window.AddGraphics(page);
    window.page = page;
    ::widgets::test::DataObjectDouble listOwn, statOwn, tickerData;
    // Each widget starts with a data object of its own. The different addresses show later whether
    // an object is shared or given back.
    list->SetDataObject(&listOwn);
    stat->SetDataObject(&statOwn);
    WindowPopup popup;
    popup.frame = &window;

    ::widgets::test::TestHost host{600, 600, true};
    ::widgets::test::PageFrame frame;
    frame.AttachHost(&host);
    auto* ticker = new TGPShortSmart();
    ticker->SetID(9);
    frame.AddGraphics(ticker);
    ticker->SetDataObject(&tickerData);
    ticker->SetAlertIDs("15,16");
    // The program's window, found by a ticker that was handed none.
    ShortSmartWindow() = &popup;
    // Finds both widgets through the window, replaces their data objects with the ticker's and
    // makes itself the main widget of the statistics.
    ticker->OnInitialize();
    EXPECT_EQ(ticker->SmartTotal(), list);
    EXPECT_EQ(ticker->Statistic(), stat);
    EXPECT_EQ(list->DataObject(), &tickerData);
    EXPECT_EQ(stat->DataObject(), &tickerData);
    EXPECT_EQ(stat->MainWidget(), ticker);
    ticker->OnDataUpdate(true);
    // One update of the ticker must reach the list exactly once.
    EXPECT_EQ(list->updates, 1);

    // The window gone: the ticker opens nothing and hands nothing on.
    ShortSmartWindow() = nullptr;
    gfx::Point p{1, 1};
    ticker->SetControlRect({0, 0, 100, 20}, false);
    // With no window the press opens nothing. By the checks that follow, the link is undone and
    // the list has its own object back.
    ticker->OnLButtonDown(0, p);
    EXPECT_FALSE(popup.showing);
    EXPECT_EQ(ticker->SmartTotal(), nullptr);
    EXPECT_EQ(list->DataObject(), &listOwn);

    // Linked again, then the ticker goes: the widgets get their own objects
    // back and no main widget.
    ShortSmartWindow() = &popup;
    // A press links the widgets anew before the window opens, so no second OnInitialize is needed.
    ticker->OnLButtonDown(0, p);
    EXPECT_TRUE(popup.showing);
    EXPECT_EQ(stat->DataObject(), &tickerData);
    // Takes the ticker away while the window lives on; the widgets must not keep pointing at its
    // data object or at the ticker.
    frame.RemoveAllGraphics();
    EXPECT_EQ(list->DataObject(), &listOwn);
    EXPECT_EQ(stat->DataObject(), &statOwn);
    EXPECT_EQ(stat->MainWidget(), nullptr);
    // popup is a local object, and the program-wide pointer would outlive it and reach into later
    // tests.
    ShortSmartWindow() = nullptr;
    // The data objects were declared after the window and die before it, so the widgets are
    // removed while those still exist.
    window.RemoveAllGraphics();
}

// On the program's page frame the ticker names the alert kinds with the
// frame's event definitions (those the factory loads), handed none itself.
TEST(TickerWindow, TheTickerNamesAlertsWithItsPageFramesEvents) {
    ::registerStartupWidgets();
    testkit::TempDir dir;
    std::ofstream(dir.path() / "AlertEvent.xml")
        << R"(<root><event id="15" description="快速拉升" direction="1"/></root>)";
    quotedata::TAlertEventManager events;
    events.AnalysisInfo(dir.path() / "AlertEvent.xml");
    ShortSmartTickerSourceDouble source;
    PopupDouble popup;
    ::widgets::test::TestHost host{600, 600, true};
    ::widgets::TGraphicsFrameEx frame;
    // Set on the frame before the ticker is initialised; the ticker gets no SetAlertManager call
    // in this test.
    frame.m_mgrShortSmartInfo = &events;
    frame.AttachHost(&host);
    auto* ticker = new TGPShortSmart();
    ticker->SetID(9);
    ticker->SetVisible(true);
    frame.AddGraphics(ticker);
    ticker->SetControlRect({100, 500, 400, 520}, false);
    ticker->SetSource(&source);
    ticker->SetPopForm(&popup);
    // Names every code alike, since only the kind's text matters here.
    ticker->SecurityName = [](const std::string&) { return std::string("浦发银行"); };
    ticker->OnInitialize();
    hqcalc::TZrShortSmartItem a;
    a.FEventID = 15;
    a.FZelmCode = "600000.SH";
    source.items = {a};
    ticker->OnDataUpdate(true);
    gfx::RecordingCanvas dc(300, 20);
    gfx::Rect r{0, 0, 300, 20};
    ticker->PaintBkgnd(dc, r, r);
    const std::vector<std::string> texts = dc.texts();
    ASSERT_EQ(texts.size(), 2u);
    // The kind can only come from the frame's definitions, as its text stands nowhere but in the
    // file written above.
    EXPECT_EQ(texts[1], " 浦发银行 快速拉升");
    EXPECT_EQ(FrameAlertEvents(*ticker), &events);
    frame.RemoveAllGraphics();
}

TEST(TickerWindow, TheAlertWindowIsTheProgramsWhileItLivesAndFindsItsPageFrame) {
    ::widgets::test::TestFrame frame;
    {
        TfrmShortSmartBase<QWidget> w;
        // Registered by its constructor alone; the window has not been shown yet.
        EXPECT_EQ(ShortSmartWindow(), &w);
        // There is no page frame until a frame window is placed inside; the next lines add one and
        // look again.
        EXPECT_EQ(w.PageFrame(), nullptr);
        auto* inner = new ::widgets::TFrameWindow(frame, &w);
        EXPECT_EQ(w.PageFrame(), &inner->Frame());
        // Driven through the interface, as the ticker does it, and not through the widget's own
        // methods.
        IShortSmartPopup& popup = w;
        popup.ShowAt({40, 50}, true);
        EXPECT_TRUE(popup.Showing());
        popup.Close();
        EXPECT_FALSE(popup.Showing());
    }
    // The inner block ended the window's life, and its destructor must have cleared the
    // program-wide pointer.
    EXPECT_EQ(ShortSmartWindow(), nullptr);
}

}  // namespace
}  // namespace quotes::widgets::shortsmart
