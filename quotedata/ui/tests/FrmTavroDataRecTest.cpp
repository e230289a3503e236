/*
 * Drives the recorder form through real key events and checks its rows against the codes attached
 * to a fake ITavro. Clock, smart input and message box are all injected, so the results do not
 * depend on the real time or on a dialog. The first test walks one row through add, stop, restart
 * and delete; the second builds the form without an ITavro.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "quotedata/QuoteDataHost.h"
#include "quotedata/tests/FakeTavro.h"
#include "quotedata/ui/FrmTavroDataRec.h"

namespace quotedata::test {
namespace {

struct Box final : IQuoteMessageBox {
    TMsgResult ShowMessageBox(const std::string& t, const std::string&, TMsgIcon, TMsgButtons) override {
        shown.push_back(t);
        return TMsgResult::Ok;
    }
    std::vector<std::string> shown;
};

// 2026-12-17 10:00:00 and later, as date-times.
constexpr double kTen = 46373 + 10.0 / 24;

TEST(FrmTavroDataRec, TypedCodesRecordAndKeysToggle) {
    ZrPtr<FakeTavro> tavro = zrMake<FakeTavro>();
    Box box;
    double now = kTen;
    std::string typed;
    {
        // The form lives in its own block so that its destructor runs before the last check on
        // tavro.
        FrmTavroDataRec form(
            tavro.get(), [&] { return now; },
            [&](int, int, const std::string& text) {
                typed = text;
                return std::string("600000.SH");
            },
            &box);
        EXPECT_TRUE(box.shown.empty());
        QTest::keyClick(&form, Qt::Key_6);
        EXPECT_EQ(typed, "6");
        ASSERT_EQ(form.Tree()->topLevelItemCount(), 1);
        // This pointer is used again after the tick and the toggle, so the form has to update the
        // row in place rather than rebuild it.
        QTreeWidgetItem* row = form.Tree()->topLevelItem(0);
        EXPECT_EQ(row->text(0).toStdString(), "600000.SH");
        EXPECT_EQ(row->text(1).toStdString(), "2026-12-17 10:00:00");
        EXPECT_EQ(row->text(4).toStdString(), "停止");
        EXPECT_EQ(tavro->attached.size(), 1u);
        QTest::keyClick(&form, Qt::Key_6);  // the same code again: still one row
        EXPECT_EQ(form.Tree()->topLevelItemCount(), 1);

        // 3600 + 120 + 3 = 3723 seconds, divided by 86400 to make a fraction of a day; column 3
        // then reads 1 h 2 min 3 s.
        now = kTen + (3600 + 2 * 60 + 3) / 86400.0;
        form.RefreshTimerTick();
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_EQ(row->text(3).toStdString(), "1时2分3秒");
        EXPECT_EQ(row->text(4).toStdString(), "开始");
        EXPECT_TRUE(tavro->attached.empty());
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_EQ(tavro->attached.size(), 1u);
        QTest::keyClick(&form, Qt::Key_Delete);
        EXPECT_EQ(form.Tree()->topLevelItemCount(), 0);
        EXPECT_TRUE(tavro->attached.empty());
        // Leaves one code recording on purpose, so that closing has something to detach.
        form.AddRecCode("000001.SZ");
    }
    EXPECT_TRUE(tavro->attached.empty());  // closing stops every row
}

TEST(FrmTavroDataRec, WithoutTheInterfaceObjectItSaysSoOnceAndAttachesNothing) {
    Box box;
    FrmTavroDataRec form(
        nullptr, [] { return kTen; }, [](int, int, const std::string&) { return std::string("X"); }, &box);
    // The message comes from the constructor: no key has been pressed yet.
    EXPECT_EQ(box.shown, std::vector<std::string>{"Get ITavro from Addin failed!"});
    QTest::keyClick(&form, Qt::Key_A);
    EXPECT_EQ(form.Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(box.shown.size(), 1u);
}

}  // namespace
}  // namespace quotedata::test
