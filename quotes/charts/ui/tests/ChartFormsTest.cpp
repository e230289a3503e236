// The K-line chart's forms on Qt, driven offscreen: the picker, the text
// box, the range-statistics dates and the overlay list.

#include "core/commands/ZrCommand.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/tests/ContractFakes.h"
#include "platform/gfx/ImageList.h"
#include "quotedata/indicators/uMACfgMgr.h"
#include "quotes/charts/KLineDialogs.h"
#include "quotes/charts/ui/ChartForms.h"
#include "quotes/charts/ui/KLineDialogsQt.h"
#include "quotes/charts/ui/MinuteDialogsQt.h"
#include "quotes/charts/ui/UserDrawForms.h"
#include "widgets/dialogs/SettingsModels.h"

#include <QApplication>
#include <QDateEdit>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quotes::charts::ui {
namespace {

// Records the message boxes instead of showing them.
class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        // The message function is shared by the whole program, and the recorder captures this
        // fixture, so the old one is kept and put back in TearDown.
        saved_ = ChartsUiMessage();
        ChartsUiMessage() = [this](QWidget*, const std::string& text, const std::string& caption) {
            // Recorded with the caption first, the reverse of the parameter order.
            shown.push_back(caption + "|" + text);
        };
    }
    void TearDown() override { ChartsUiMessage() = saved_; }
    std::vector<std::string> shown;

private:
    TChartsUiMessageFn saved_;
};

// A pane as the picker sees it.
struct Pane : IKLineDrawToolTarget {
    std::vector<std::string> calls;
    // Starts outside the tool numbers, so that a reset to tool 0 can be told from no call at all;
    // draw starts true for the same reason.
    int tool = -1;
    bool draw = true;
    void SetUserDrawType(int n, bool notify) override {
        tool = n;
        // The calls share one list, so a test can check their order as well as their arguments.
        calls.push_back("type " + std::to_string(n) + (notify ? " notify" : ""));
    }
    void DeleteCurrentLine() override { calls.push_back("delete"); }
    void DeleteAllUserLine() override { calls.push_back("delete all"); }
    void SetUserDraw(bool v) override {
        draw = v;
        calls.push_back(v ? "draw on" : "draw off");
    }
};

// Counts the pressed buttons. The two delete buttons are not checkable and add nothing.
int DownButtons(const TfrmUserDrawTypeSelect& f) {
    int n = 0;
    for (int b = 0; b < TfrmUserDrawTypeSelect::kButtonCount; ++b)
        n += f.Button(static_cast<TfrmUserDrawTypeSelect::TButton>(b))->isChecked() ? 1 : 0;
    return n;
}

TEST(DrawToolPicker, LineTypePressesOneToolButtonOrNone) {
    TfrmUserDrawTypeSelect f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("绘图"));
    EXPECT_TRUE(f.Button(TfrmUserDrawTypeSelect::btnNormal)->isChecked());
    // Tool 5 belongs to btnText, although that button is the thirteenth in the grid.
    f.SetLineType(5);
    EXPECT_TRUE(f.Button(TfrmUserDrawTypeSelect::btnText)->isChecked());
    EXPECT_EQ(DownButtons(f), 1);
    // 13 is one past the last tool, so no button matches, but the value is still stored.
    f.SetLineType(13);
    EXPECT_EQ(DownButtons(f), 0);
    EXPECT_EQ(f.LineType(), 13);
    // Pictures from the frame's menu pictures, by the buttons' indexes.
    gfx::ImageList pictures(16, 16, 0xFF00FF);
    // 45 pictures cover the table's highest index, 44. Number 41 is blue and the others are filled
    // with the mask colour.
    for (int i = 0; i < 45; ++i)
        pictures.add(gfx::Bitmap(16, 16, i == 41 ? gfx::rgb(0, 0, 255) : 0xFF00FF));
    f.m_imglist = &pictures;
    f.InitFrame();
    // btnTropicLine shows picture 41, so its icon must be blue.
    const QImage line = f.Button(TfrmUserDrawTypeSelect::btnTropicLine)->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(line.pixelColor(5, 5), QColor(0, 0, 255));
    // btnBeeLine shows picture 31, which is all mask colour and so must come out transparent.
    const QImage beeline = f.Button(TfrmUserDrawTypeSelect::btnBeeLine)->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(beeline.pixelColor(5, 5).alpha(), 0);  // the mask colour is clear
    // The grid: third column, fifth row.
    EXPECT_EQ(f.Button(TfrmUserDrawTypeSelect::btnDeleteAll)->geometry(), QRect(60, 112, 20, 20));
    EXPECT_EQ(f.Button(TfrmUserDrawTypeSelect::btnTropicAlley)->toolTip(), QStringLiteral("线性回归通道"));
}

TEST(DrawToolPicker, ButtonsWorkOnThePaneAndTheCloseBoxEndsDrawing) {
    Pane pane;
    TfrmUserDrawTypeSelect f;
    f.m_pBase = &pane;
    f.show();
    QTest::mouseClick(f.Button(TfrmUserDrawTypeSelect::btnGannsLine), Qt::LeftButton);
    EXPECT_EQ(pane.tool, 3);
    EXPECT_TRUE(f.Button(TfrmUserDrawTypeSelect::btnGannsLine)->isChecked());
    EXPECT_EQ(DownButtons(f), 1);
    QTest::mouseClick(f.Button(TfrmUserDrawTypeSelect::btnRemove), Qt::LeftButton);
    QTest::mouseClick(f.Button(TfrmUserDrawTypeSelect::btnDeleteAll), Qt::LeftButton);
    // The tool click passes no notify, while both delete buttons delete first and then return to
    // tool 0 with it.
    EXPECT_EQ(pane.calls,
              (std::vector<std::string>{"type 3", "delete", "type 0 notify", "delete all", "type 0 notify"}));
    // Cleared so that the next check sees just what the close itself sends.
    pane.calls.clear();
    f.close();
    EXPECT_EQ(pane.calls, (std::vector<std::string>{"type 0 notify", "draw off"}));
    EXPECT_EQ(pane.tool, 0);
    EXPECT_FALSE(pane.draw);
}

TEST_F(Messages, TextBoxTrimsRefusesBlanksAndHoldsTwentyUnits) {
    {
        TfrmUserDrawTextInput d;
        EXPECT_EQ(d.edtText->maxLength(), 20);
        d.edtText->setText(QStringLiteral("   "));
        // exec() blocks, so the click is queued beforehand and runs inside the dialog's own event
        // loop. The other modal tests here work the same way.
        QTimer::singleShot(0, &d, [&] { QTest::mouseClick(d.btnOK, Qt::LeftButton); });
        // Three blanks trim to nothing: the message is recorded, the dialog rejects and the text
        // stays empty.
        EXPECT_EQ(d.exec(), QDialog::Rejected);
        EXPECT_EQ(shown, (std::vector<std::string>{"提示|请输入有效的信息"}));
        EXPECT_EQ(d.EditingText(), "");
    }
    TfrmUserDrawTextInput d;
    QTimer::singleShot(0, &d, [&] {
        d.edtText->setText(QStringLiteral("  支撑位 "));
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(d.EditingText(), "支撑位");
    // Typing past 20 UTF-16 units keeps 20.
    d.edtText->clear();
    // Sent as key presses, so the limit is tested on typing: 25 letters go in and 20 stay.
    QTest::keyClicks(d.edtText, QString(25, QChar(u'a')));
    EXPECT_EQ(d.edtText->text().size(), 20);
}

TEST(AreaStatForm, StartsThreeMonthsBackAndRefusesAStartNotBeforeTheEnd) {
    // 2024-05-31 12:00 as a date-time: 45443.5.
    TFormAreaStat f(45443.5);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("区间统计设置"));
    // Three months before 31 May would be 31 February, which is cut back to the 29th in the leap
    // year 2024.
    EXPECT_EQ(f.dtpickStartDate->date(), QDate(2024, 2, 29));
    EXPECT_EQ(f.dtpickEndDate->date(), QDate(2024, 5, 31));
    QTimer::singleShot(0, &f, [&] { QTest::mouseClick(f.btnOk, Qt::LeftButton); });
    EXPECT_EQ(f.exec(), QDialog::Accepted);
    // 29 February lies 92 days before 31 May: 45443.5 - 92 = 45351.5. The half is noon, the time
    // of day taken from the clock value.
    EXPECT_DOUBLE_EQ(f.StartDate(), 45351.5);
    EXPECT_DOUBLE_EQ(f.EndDate(), 45443.5);
    // Start and end are now the same day and time. The start must lie strictly before the end, so
    // both getters answer 0.
    f.dtpickStartDate->setDate(QDate(2024, 5, 31));
    f.btnOkClick();
    EXPECT_EQ(f.StartDate(), 0);
    EXPECT_EQ(f.EndDate(), 0);
}

// The master page's smart input answers the next command of a list.
struct SmartInput : zrfakes::MasterPage {
    // Handed out from the front, one per call; an empty list answers null, as if nothing had been
    // chosen.
    std::vector<TZrCommand*> answers;
    std::vector<char32_t> typed;
    // Runs inside the smart input, as a close of the owner would.
    std::function<void()> during;
    TZrCommand* ShowSmartInput(std::int32_t, std::int32_t, char32_t c, bool) override {
        typed.push_back(c);
        // Runs after the key is recorded and before the answer is taken, while the form is still
        // inside its key handler.
        if (during)
            during();
        if (answers.empty())
            return nullptr;
        TZrCommand* r = answers.front();
        answers.erase(answers.begin());
        return r;
    }
};

TZrCommand* Security(const std::string& code, const std::string& desc) {
    // Owns the commands for the rest of the program. The vector holds pointers, so its growth does
    // not move a command that was already handed out.
    static std::vector<std::unique_ptr<TZrCommand>> owned;
    owned.push_back(std::make_unique<TZrCommand>(1, code, ""));
    owned.back()->SetCommandDesc(desc);
    return owned.back().get();
}

// The list freed while the smart input is up is not touched after it.
TEST_F(Messages, TheOverlayListFreedDuringTheSmartInputIsNotTouchedAfter) {
    SmartInput page;
    page.answers = {Security("000001.SZ", "000001.SZ 平安银行")};
    // On the heap because the test deletes it in the middle of a call; the QPointer turns null
    // when that happens.
    QPointer<TFormUserStock> f = new TFormUserStock;
    f->MasterPage = &page;
    page.during = [&] { delete f.data(); };
    // The smart input still answers a security after the form is gone, so the handler has to
    // notice the deletion before it adds an item.
    f->edtSecurityIDKeyPress(U'0');
    EXPECT_FALSE(f);
}

TEST_F(Messages, OverlayListSkipsUnknownCodesAndRefusesADuplicate) {
    // A code longer than 19 characters travels whole.
    const std::string longCode = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.HK";
    // One known code, one the look-up refuses, and a known one of 39 characters.
    std::vector<std::string> caller{"600000.SH", "NOPE.SH", longCode};
    SmartInput page;
    // The same security twice: the first answer is added, the second must be refused as a
    // duplicate.
    page.answers = {Security("000001.SZ", "000001.SZ 平安银行"), Security("000001.SZ", "000001.SZ 平安银行")};
    TFormUserStock f;
    // Set before SetStockList, which asks it for every name; nullopt keeps "NOPE.SH" out of the
    // list.
    f.ParentFrame = [&](const std::string& code) -> std::optional<std::string> {
        if (code == "600000.SH")
            return "浦发银行";
        if (code == longCode)
            return "长代码";
        return std::nullopt;
    };
    f.MasterPage = &page;
    f.SetStockList(&caller);
    EXPECT_EQ(f.lstSelectedMembers->count(), 2);
    EXPECT_EQ(f.lblSelectedTotal->text(), QStringLiteral("叠加总数[2]"));
    EXPECT_EQ(f.lstSelectedMembers->item(0)->text(), QStringLiteral("600000.SH 浦发银行"));
    // Only reading the list back changes the caller's.
    EXPECT_EQ(caller.size(), 3u);

    QTimer::singleShot(0, &f, [&] {
        QTest::keyClick(f.edtSecurityID, Qt::Key_0, Qt::NoModifier);
        QTest::keyClick(f.edtSecurityID, Qt::Key_0, Qt::NoModifier);
        QTest::keyClick(f.edtSecurityID, Qt::Key_Minus, Qt::NoModifier);  // not a code character
        // With nothing selected the delete button must remove nothing, so the total checked below
        // is still 3.
        f.lstSelectedMembers->clearSelection();
        QTest::mouseClick(f.rzbitbtnDeleteOne, Qt::LeftButton);  // nothing selected
        QTest::mouseClick(f.rzbitbtnSave, Qt::LeftButton);
    });
    EXPECT_EQ(f.exec(), QDialog::Accepted);
    // Two entries for three keys: the minus sign did not open the smart input.
    EXPECT_EQ(page.typed, (std::vector<char32_t>{U'0', U'0'}));
    EXPECT_EQ(shown, (std::vector<std::string>{"错误|该股票已经加入到列表中。"}));
    // The typed character goes to the smart input and does not stay in the edit.
    EXPECT_TRUE(f.edtSecurityID->text().isEmpty());
    // Two codes from the caller plus one added; the duplicate does not count.
    EXPECT_EQ(f.lblSelectedTotal->text(), QStringLiteral("叠加总数[3]"));
    // Reading the list back rewrites the caller's vector, so the unknown code is gone from it and
    // the new one stands last.
    EXPECT_EQ(*f.GetStockList(), (std::vector<std::string>{"600000.SH", longCode, "000001.SZ"}));

    // Selects the first and the last of three items, so a delete must handle several rows at once
    // and leave the middle one.
    f.lstSelectedMembers->item(0)->setSelected(true);
    f.lstSelectedMembers->item(2)->setSelected(true);
    f.rzbitbtnDeleteOneClick();
    EXPECT_EQ(f.Codes(), (std::vector<std::string>{longCode}));
    EXPECT_EQ(f.lblSelectedTotal->text(), QStringLiteral("叠加总数[1]"));
}

TEST(KLineDialogsQt, PickerFollowsThePaneAndTheFormsAnswerThroughOneInterface) {
    TKLineDialogsQt d;
    Pane pane;
    // Without pictures InitFrame returns at once, and the picker still works with plain buttons.
    std::unique_ptr<IKLineDrawToolPicker> picker = d.CreateDrawToolPicker(pane, nullptr);
    picker->SetPickerVisible(true);
    EXPECT_TRUE(picker->PickerVisible());
    picker->SetLineType(12);
    EXPECT_EQ(picker->LineType(), 12);
    picker->SetPickerVisible(false);
    EXPECT_FALSE(picker->PickerVisible());

    std::string text;
    // Fires inside the modal loop that AskUserText starts below, where the box is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* edit = box->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("old"));
        edit->setText(QStringLiteral(" new "));
        // The first button is OK, since the box creates it before Cancel.
        box->findChildren<QPushButton*>().front()->click();
    });
    EXPECT_TRUE(d.AskUserText({10, 10}, "old", text));
    // The blanks set around the text are trimmed on OK.
    EXPECT_EQ(text, "new");

    // Preset to 1 so that a cancelled call can be seen to leave the start alone.
    double s = 1, e = 1;
    // Closing a QDialog rejects it, which takes the same path as a cancel.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(d.AskAreaStatRange({300, 300}, 45443.5, s, e));
    EXPECT_EQ(s, 1);
}

// The MA form's preview as the chart takes it.
struct MAPreview : widgets::IMAPreview {
    std::vector<indicators::TMACfgParam> groups;
    void AfterParamEdited(const indicators::TMACfgParam& p) override { groups.push_back(p); }
    void SetMAGroup(std::int32_t) override {}
    void AfterLineEdited(std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool) override {}
};

TEST(KLineDialogsQt, TheSettingsAndTheExplanationOpenModallyWithTheirCaptions) {
    TKLineDialogsQt d;
    indicators::TMACfgMgr mgr;
    MAPreview preview;
    QString caption;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        // Read before the close, while the window is certain to exist.
        caption = w->windowTitle();
        w->close();
    });
    d.ShowMASettings(mgr, preview, false);
    EXPECT_EQ(caption, QStringLiteral("均线设置"));

    TMinuteDialogsQt minute;
    QString text;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        caption = w->windowTitle();
        // If the form had no such edit, the text would stay empty and the check on it below would
        // fail.
        if (auto* edit = w->findChild<QPlainTextEdit*>())
            text = edit->toPlainText();
        w->close();
    });
    minute.ShowIndicaInfo("量比", "比较", "今日", "放大");
    // The first argument, the name, must show in the caption, and the second, the summary, in the
    // body.
    EXPECT_TRUE(caption.contains(QStringLiteral("量比"))) << caption.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("比较"))) << text.toStdString();
}

}  // namespace
}  // namespace quotes::charts::ui
