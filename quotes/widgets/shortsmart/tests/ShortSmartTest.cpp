// The short-term alert window's caption (buttons, hit codes, hints, follow
// flag, Esc) over a plain widget as its base, and the rules of the alert
// texts and list geometry.

#include "quotedata/uAlertEventManager.h"
#include "quotes/widgets/shortsmart/ShortSmartRules.h"
#include "quotes/widgets/shortsmart/ShortSmartWindow.h"
#include "testkit/Paths.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quotes::widgets::shortsmart {
namespace {

using Window = TfrmShortSmartBase<QWidget>;

// Shows a real window 280 wide, so that mouse events and visibility can be tested. Each frame
// command is recorded as "command:argument", in the order sent.
struct AlertWindow : ::testing::Test {
    Window w;
    std::vector<std::string> commands;
    void SetUp() override {
        w.resize(280, 453);
        w.FrameCommand = [this](const std::string& c, const std::string& a) { commands.push_back(c + ":" + a); };
        w.show();
    }
    // Centre of a caption button.
    static QPoint at(const gfx::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // The caption strip as the rect functions expect it, taken from the current width so that
    // clicks follow a resize.
    gfx::Rect W() const { return {0, 0, w.width(), 23}; }
};

// One place on the strip serves two buttons: it answers kHitStat while Flag() is true and
// kHitDetail after the switch.
TEST_F(AlertWindow, ThirdButtonSwitchesToStatisticsAndBack) {
    EXPECT_EQ(w.HitTest(at(GetStatBtnRect(W()))), kHitStat);
    QTest::mouseClick(&w, Qt::LeftButton, {}, at(GetStatBtnRect(W())));
    EXPECT_FALSE(w.Flag());
    EXPECT_EQ(w.HitTest(at(GetStatBtnRect(W()))), kHitDetail);
    QTest::mouseClick(&w, Qt::LeftButton, {}, at(GetDetailBtnRect(W())));
    EXPECT_TRUE(w.Flag());
    QTest::mouseClick(&w, Qt::LeftButton, {}, at(GetOptionBtnRect(W())));
    // The option command has no argument, hence its trailing colon. Comparing the whole list also
    // catches a command sent twice or out of order.
    EXPECT_EQ(commands, (std::vector<std::string>{"HQCMD_SWITCHALERT:Stat", "HQCMD_SWITCHALERT:Alert",
                                                  "HQCMD_SHORTSMARTOPTION:"}));
}

// Probes the edges: column 1 and row 1 hit nothing, and row 23 is already outside, as a strip 23
// high ends at row 22.
TEST_F(AlertWindow, HitCodesOfTheStrip) {
    struct Case {
        QPoint p;
        int code;
    } cases[] = {{{100, 10}, kHitCaption}, {{1, 10}, kHitNone},     {{100, 1}, kHitNone},
                 {{100, 23}, kHitNone},    {{243, 10}, kHitOption}, {{230, 10}, kHitStat}};
    for (const Case& c : cases)
        EXPECT_EQ(w.HitTest(c.p), c.code) << c.p.x() << "," << c.p.y();
}

TEST_F(AlertWindow, DoubleClickOnTheStripDoesNothing) {
    // Compared with the state before the double click, so a window that maximises or minimises
    // itself would fail.
    const Qt::WindowStates before = w.windowState();
    QTest::mouseDClick(&w, Qt::LeftButton, {}, {100, 10});
    EXPECT_EQ(w.windowState(), before);
    EXPECT_TRUE(w.isVisible());
}

// The moves build on each other: the hint raised by the first one must outlast both moves on the
// next button and go only on the bare caption.
TEST_F(AlertWindow, FirstHintStaysWhileMovingToTheNextButtonAndLeavingHidesIt) {
    w.NcMouseMove(kHitOption);
    EXPECT_EQ(w.HintText().toStdString(), kHintOption);
    w.NcMouseMove(kHitStat);  // a hint is up: the second is not shown
    EXPECT_EQ(w.HintText().toStdString(), kHintOption);
    EXPECT_EQ(w.Hint().State(), TMousePosState::mpsStataic);
    w.NcMouseMove(kHitStat);  // nor later while on the same button
    EXPECT_EQ(w.HintText().toStdString(), kHintOption);
    w.NcMouseMove(kHitCaption);
    EXPECT_TRUE(w.HintText().isEmpty());
    EXPECT_FALSE(w.Hint().Shown());
    EXPECT_EQ(w.Hint().State(), TMousePosState::mpsNull);
}

// Three rounds on one window: hidden and restored, closed before the minimise, and closed between
// minimise and restore.
TEST_F(AlertWindow, GoesAndComesBackWithTheApplication) {
    w.AppMinimized();
    EXPECT_FALSE(w.isVisible());
    w.AppRestored();
    EXPECT_TRUE(w.isVisible());

    // Closed by its button, it stays closed on the next restore.
    QTest::mouseClick(&w, Qt::LeftButton, {}, at(GetCloseBtnRect(W())));
    EXPECT_FALSE(w.isVisible());
    // The window is hidden already, so minimising must not mark it for the next restore.
    w.AppMinimized();
    w.AppRestored();
    EXPECT_FALSE(w.isVisible());

    // Open, minimised, then closed by the user before the restore: the
    // close button clears the follow flag.
    w.show();
    w.AppMinimized();
    // Shown without AppRestored, so the mark set by AppMinimized is still there when the close
    // button is pressed.
    w.show();
    QTest::mouseClick(&w, Qt::LeftButton, {}, at(GetCloseBtnRect(W())));
    EXPECT_FALSE(w.FollowWindow());
}

TEST_F(AlertWindow, EscClosesAndTheWindowIsAFramelessTool) {
    EXPECT_TRUE(w.windowFlags() & Qt::Tool);
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    w.SetTopMost(true);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a window when its flags change, so staying visible means that SetTopMost showed it
    // again.
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AlertWindow, ScreenshotOfTheCaption) {
    // Renders the widget itself, so other windows on the screen cannot get into the picture.
    const QImage img = w.grab().toImage();
    const std::filesystem::path file = testkit::binDir().parent_path() / "quotes_widgets_alert_window.png";
    ASSERT_TRUE(img.save(QString::fromStdString(file.string())));
    // The strip is dark, the glyph of the close button white somewhere.
    EXPECT_EQ(img.pixelColor(100, 2), QColor(48, 48, 48));
}

// ---- rules ---------------------------------------------------------------------------

TEST(ShortSmartRules, TheShippedEventsDefineEveryIdOfTheDefaultFilter) {
    // Ties the event file to the default filter in both directions: equal counts leave no event
    // over, and each id must be found.
    quotedata::TAlertEventManager events;
    events.AnalysisInfo(testkit::sourceDir() / "etc/HQ/AlertEvent.xml");
    std::vector<std::string> ids;
    std::stringstream list(kDefaultAlertFilter);
    for (std::string id; std::getline(list, id, ',');)
        ids.push_back(id);
    // An assertion and not an expectation, because the loop uses the filter's positions as event
    // indexes.
    ASSERT_EQ(events.GetCount(), static_cast<std::int32_t>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        // An entry that is no number makes stoi throw, which fails the test as well.
        const quotedata::TAlertEvent* e = events.GetEventByID(std::stoi(ids[i]));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(events.GetEventByIndex(static_cast<std::int32_t>(i)), e);  // in the filter's order
        EXPECT_FALSE(e->FInfo.empty());
        EXPECT_FALSE(SignGlyph(e->FSignID).empty());
    }
}

// Times are HHMMSS numbers: 93005 is 09:30:05 and loses its seconds. Midnight keeps its zeros, and
// a negative time reads like its positive value.
TEST(ShortSmartRules, AlertTimeText) {
    struct Case {
        std::int32_t time;
        const char* text;
    } cases[] = {{93005, "09:30"}, {143000, "14:30"}, {0, "00:00"}, {-93005, "09:30"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatAlertTime(c.time), c.text) << c.time;
}

// FParam counts from 1, so 2 picks 2.5. The percent format turns 0.0123 into 1.23 while another
// format leaves it alone, and 5 lies past the four parameters and gives no value.
TEST(ShortSmartRules, ValueByParamAndPercent) {
    quotedata::TAlertEvent e;
    const std::array<double, 4> p{1.5, 2.5, 3.5, 0.0123};
    e.FParam = 2;
    EXPECT_EQ(AlertValue(&e, p), 2.5);
    e.FParam = 4;
    e.FFormat = "ChangeRangeByPercent";
    EXPECT_DOUBLE_EQ(*AlertValue(&e, p), 1.23);
    e.FFormat = "NewPrice";
    EXPECT_DOUBLE_EQ(*AlertValue(&e, p), 0.0123);
    e.FParam = 5;
    EXPECT_FALSE(AlertValue(&e, p));
    EXPECT_FALSE(AlertValue(nullptr, p));
}

// The two rules part on an unknown direction such as 7: the ticker gets no key at all, the lists
// fall back to a colour key of their own.
TEST(ShortSmartRules, DirectionColours) {
    quotedata::TAlertEvent e;
    e.FDirection = 2;
    EXPECT_EQ(TickerDirectionKey(&e), "HQC_PRICEDOWN");
    e.FDirection = 7;
    EXPECT_FALSE(TickerDirectionKey(&e));  // black in the ticker
    EXPECT_EQ(ListDirectionKey(&e), "HQC_VOLUMEVALUE");
    EXPECT_FALSE(TickerDirectionKey(nullptr));
    EXPECT_EQ(SignGlyph(0), "");
    EXPECT_FALSE(SignGlyph(0xE9).empty());
}

// A position of (0,0) counts as not placed yet: x is the ticker's left 500 and y is 700 - 453 =
// 247. One coordinate other than zero, as in (40,0), is enough to keep the place.
TEST(ShortSmartRules, PopupAboveTheTickerFirstThenWhereLeft) {
    const gfx::Rect ticker{500, 700, 800, 720};
    EXPECT_EQ(PopupPlace({0, 0}, 453, ticker), (gfx::Point{500, 247}));
    EXPECT_EQ(PopupPlace({40, 0}, 453, ticker), (gfx::Point{40, 0}));
}

TEST(ShortSmartRules, StatisticsSplitAndHeight) {
    // Five types: left gets the first, third and fifth.
    int left = 0, right = 0;
    std::string sides;
    for (int i = 0; i < 5; ++i) {
        // Asked before the count is raised, as the widget does before it appends a row.
        const bool l = StatGoesLeft(left, right);
        sides += l ? 'L' : 'R';
        (l ? left : right)++;
    }
    EXPECT_EQ(sides, "LRLRL");
    // The longer side decides: three rows on the left give 3 * 18 + 10 = 64, the height used for
    // the layout below. Forty rows would need 730 and are cut to 400.
    EXPECT_EQ(StatHeight(left, right, 400), 3 * 18 + 10);
    EXPECT_EQ(StatHeight(40, 39, 400), 400);  // capped at the widget's height

    const TStatLayout l = StatLayout({0, 0, 280, 400}, 64);
    EXPECT_EQ(l.left, (gfx::Rect{1, 2, 140, 66}));
    EXPECT_EQ(l.right, (gfx::Rect{141, 2, 279, 66}));
    // Starts 2 below the upper lists and ends at 268, 11 short of the right list's edge at 279.
    EXPECT_EQ(l.bottom, (gfx::Rect{1, 68, 268, 399}));
    EXPECT_EQ(l.leftColumns[0] + l.leftColumns[1] + l.leftColumns[2], l.left.width());
    // 267 is the width of the lower list above, 268 - 1.
    const auto cols = AlertListColumns(267);
    EXPECT_EQ(cols[0] + cols[1] + cols[2] + cols[3] + cols[4], 267);
    // Whole-number division: 211 / 3 is 70 with 1 left over. The sum check above makes sure that
    // this pixel is not lost in another column.
    EXPECT_EQ(cols[2], (267 - 56) / 3);
}

}  // namespace
}  // namespace quotes::widgets::shortsmart
