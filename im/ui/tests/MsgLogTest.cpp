// The history frame, offscreen: the query's day range, showing a result,
// and searching it with the find button following the matches.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <string>

#include "im/common/IMGlobals.h"
#include "im/tests/IMTestSupport.h"
#include "im/ui/tests/ModalRig.h"
#include "im/ui/uIMMsgDisplayer.h"
#include "im/ui/ufrmIMMsgLog.h"

using namespace im::ui;

// The page opens on the servers' day (UTC+8), whatever the machine's zone:
// at 17:00 UTC on 31 December it is already 1 January there.
TEST(IMMsgLogFrame, ItOpensOnTheServersDay) {
    imtest::IMFolder folder;
    SetIMWallClock([] { return std::chrono::sys_days{std::chrono::year{2026} / 12 / 31} + std::chrono::hours{17}; });
    TIMMsgLogFrame frame;
    SetIMWallClock({});
    std::string b, e;
    frame.GetQueryCondition(b, e);
    EXPECT_EQ(b, "20270101 000000");
    EXPECT_EQ(e, "20270101 235959");
}

TEST(IMMsgLogFrame, QueriesWholeDaysAsPickedAndDisablesWhileAsked) {
    imtest::IMFolder folder;
    TIMMsgLogFrame frame;
    struct Case {
        QDate begin, end;
        const char *from, *to;
    };
    for (const Case& c : {Case{QDate(2024, 1, 5), QDate(2024, 1, 5), "20240105 000000", "20240105 235959"},
                          Case{QDate(2023, 12, 31), QDate(2024, 1, 2), "20231231 000000", "20240102 235959"},
                          // An end before the begin goes as it is.
                          Case{QDate(2024, 3, 9), QDate(2024, 3, 1), "20240309 000000", "20240301 235959"}}) {
        frame.SetDates(c.begin, c.end);
        std::string b = "x", e = "y";
        frame.GetQueryCondition(b, e);
        EXPECT_EQ(b, c.from);
        EXPECT_EQ(e, c.to);
    }
    int queries = 0;
    frame.OnQuery = [&] { ++queries; };
    QTest::mouseClick(&frame.QueryButton(), Qt::LeftButton);
    EXPECT_EQ(queries, 1);
    frame.ResetQuery(false);
    QTest::mouseClick(&frame.QueryButton(), Qt::LeftButton);
    EXPECT_EQ(queries, 1);
    frame.ResetQuery(true);
    EXPECT_TRUE(frame.QueryButton().isEnabled());
}

TEST(IMMsgLogFrame, TheFindButtonFollowsTheMatchesToTheEnd) {
    imtest::IMFolder folder;
    TIMMsgLogFrame frame;
    frame.show();
    frame.DisplayMsg(
        "<font color=\"#c0c0c0\">2024-01-05 09:30:00</font> 李静 周报 Report<br>"
        "<font color=\"#c0c0c0\">2024-01-05 09:31:00</font> 张三 周报收到 report<br>");
    EXPECT_EQ(frame.View().palette().color(QPalette::Base), QColor(248, 248, 248));
    frame.DisplayMsg("");  // an empty result leaves the view
    EXPECT_TRUE(frame.View().toPlainText().contains(QString::fromUtf8("周报收到")));
    int ends = 0;
    frame.ShowEndOfHistory = [&] { ++ends; };

    QLineEdit& find = frame.FindEdit();
    // Typed as an input method hands over its text.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("周报"));
    QApplication::sendEvent(&find, &typed);
    EXPECT_TRUE(frame.FindButton().isEnabled());
    QTest::mouseClick(&frame.FindButton(), Qt::LeftButton);  // the second match
    EXPECT_TRUE(frame.FindButton().isEnabled());
    EXPECT_EQ(ends, 0);
    QTest::mouseClick(&frame.FindButton(), Qt::LeftButton);  // past the last
    EXPECT_FALSE(frame.FindButton().isEnabled());
    EXPECT_EQ(ends, 1);

    // No match disables it; so does an empty box.
    find.setText(QString::fromUtf8("季报"));
    EXPECT_FALSE(frame.FindButton().isEnabled());
    find.setText(QString::fromUtf8("周报"));
    EXPECT_TRUE(frame.FindButton().isEnabled());
    find.clear();
    EXPECT_FALSE(frame.FindButton().isEnabled());

    // The options: case and whole words.
    frame.MatchCase().setChecked(true);
    find.setText("REPORT");
    EXPECT_FALSE(frame.FindButton().isEnabled());
    find.setText("Report");
    EXPECT_TRUE(frame.FindButton().isEnabled());
    frame.MatchCase().setChecked(false);
    frame.WholeWords().setChecked(true);
    find.setText("Repo");
    EXPECT_FALSE(frame.FindButton().isEnabled());
    find.setText("report");
    EXPECT_TRUE(frame.FindButton().isEnabled());
}

// "已经到达聊天记录的尾部。" is told without a nested loop: the chat and its
// history page may go while the box is up, and take it along.
TEST(IMMsgLogFrame, TheEndOfTheHistoryIsToldInABoxThatGoesWithTheFrame) {
    imtest::IMFolder folder;
    auto* frame = new TIMMsgLogFrame;
    frame->show();
    const QPointer<TIMMsgLogFrame> alive = frame;
    QPointer<QWidget> box;
    imtest::WhenModalUp up([&](QWidget* AModal) {
        box = AModal;
        delete alive.data();
    });
    frame->ShowEndOfHistory();
    for (int i = 0; i < 100 && !up.Ran(); ++i)
        QApplication::processEvents();
    EXPECT_TRUE(up.Ran());
    EXPECT_FALSE(alive);
    EXPECT_FALSE(box);
}
