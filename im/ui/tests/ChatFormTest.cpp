// The chat window base, offscreen: keys, sending through the encoder, the
// send rate, received texts and notices in the view, two windows talking.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "im/common/IMCommon.h"
#include "im/tests/IMTestSupport.h"
#include "im/ui/uIMMsgDisplayer.h"
#include "im/ui/ufrmIMChatBase.h"
#include "im/ui/ufrmIMFileFrames.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"

using namespace im;
using namespace im::ui;

namespace {

// Sends one key press with key code 0 that carries the whole string as its text, so Chinese
// characters arrive in a single event. sendEvent is synchronous: the text is in the input when
// this returns.
void typeText(QWidget* w, const char* text) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(text));
    QApplication::sendEvent(w, &e);
}

// One call of OnSendChatMsg as the form made it; the callback's fourth argument is not kept.
struct Sent {
    std::uint32_t to = 0;
    std::string stamp, text;
};

// A chat form wired to record instead of send. The callbacks capture this, so a Window has to stay
// where it was built: the tests hold it as a local or behind a unique_ptr.
struct Window {
    TIMChatBaseForm form;
    std::vector<Sent> sent;
    int closed = 0;
    // The form's clock in milliseconds. It stands still until a test moves it, so the send rate
    // depends on the test's own steps and not on the speed of the machine.
    std::int64_t now = 1'000'000;
    // The form is built before the counters and the clock get their values, so the callbacks that
    // use them are set in the body, when all the members exist.
    Window(std::uint32_t AChatId, const std::string& AOwn) : form(TChatInfo{AChatId, 0, ctPerson, "peer", ""}) {
        form.OwnName = [AOwn] { return AOwn; };
        form.Now = [this] { return now; };
        form.OnSendChatMsg = [this](std::uint32_t to, const std::string& st, const std::string& t, std::uint32_t) {
            sent.push_back({to, st, t});
        };
        form.OnCloseForm = [this] { ++closed; };
        form.show();
    }
    QWidget* editor() { return &form.HtmlWriter(); }
};

}  // namespace

TEST(IMChatForm, KeysSendBreakAndClose) {
    imtest::IMFolder folder;
    Window w(20002, "张三");
    // The window's keys come to the active window.
    QApplication::setActiveWindow(&w.form);
    typeText(w.editor(), "你好");
    // Enters the input as <BR> between the two typed pieces, which the InnerHtml check below
    // shows.
    QTest::keyClick(w.editor(), Qt::Key_Return, Qt::ControlModifier);  // a line break, no send
    typeText(w.editor(), "b");
    EXPECT_TRUE(w.sent.empty());
    EXPECT_EQ(w.form.HtmlWriter().InnerHtml(), "你好<BR>b");
    QTest::keyClick(w.editor(), Qt::Key_Return);
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(w.sent[0].to, 20002u);
    // The stamp has the form "20240105 093001": eight digits of date, a space and six of time make
    // 15 characters.
    EXPECT_EQ(w.sent[0].stamp.size(), 15u);
    EXPECT_NE(w.sent[0].text.find("你好<BR>b"), std::string::npos) << w.sent[0].text;
    EXPECT_EQ(w.form.HtmlWriter().toPlainText(), "");
    // The sender's own title in the view is blue; a peer's is red, as the two-window test checks.
    EXPECT_NE(w.form.HtmlSender().BodyHtml().find("<font color='#0000ff' size='2' face='Tahoma'>张三</font>"),
              std::string::npos);

    typeText(w.editor(), "x");
    // Five seconds on, so the second send cannot run into the send rate.
    w.now += 5000;
    QTest::keyClick(w.editor(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(w.sent.size(), 2u);
    // Alt+S has just sent the "x" and emptied the input, so this Return finds nothing to send.
    QTest::keyClick(w.editor(), Qt::Key_Return);  // empty: a notice, nothing sent
    EXPECT_EQ(w.sent.size(), 2u);
    EXPECT_NE(w.form.HtmlSender().BodyHtml().find("[发送内容不能为空!]"), std::string::npos);

    QTest::keyClick(w.editor(), Qt::Key_Escape);
    EXPECT_EQ(w.closed, 1);
    EXPECT_FALSE(w.form.isVisible());
    // Closing hides the form and calls OnCloseForm, which here just counts, so the same form can
    // be shown and closed again.
    w.form.show();
    QApplication::setActiveWindow(&w.form);
    QTest::keyClick(w.editor(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(w.closed, 2);
}

// Esc, Alt+C and Alt+S are the window's: they act with the focus on the
// font bar, the tool strip or a transfer's frame as in the input.
TEST(IMChatForm, EscAltCAndAltSActWhereverTheFocusIsInTheWindow) {
    imtest::IMFolder folder;
    Window w(20002, "张三");
    QApplication::setActiveWindow(&w.form);
    // Opens the bar with the font boxes: a hidden widget cannot take the focus, and the hasFocus
    // check in the loop would fail.
    w.form.ToggleFontBar();
    auto* frame = new TIMFileSendFrame(100, "a.txt");
    w.form.AddTransferFrame(frame);
    // Lets the form lay out and show the new frame before its button is asked to take the focus.
    QApplication::processEvents();
    QPushButton* cancel = frame->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    QWidget* const places[] = {&w.form.FontSizes(), &w.form.FontNames(), cancel, &w.form.SendButton()};
    for (QWidget* place : places) {
        typeText(w.editor(), "x");
        // Each round sends one message. The step of 5000 ms keeps the four rounds apart, so none
        // is refused for its rate.
        w.now += 5000;
        place->setFocus();
        ASSERT_TRUE(place->hasFocus()) << place->metaObject()->className();
        // The counts are taken afresh in each round, so a failure names the widget at fault and
        // does not carry over into the next round.
        const std::size_t before = w.sent.size();
        QTest::keyClick(place, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(w.sent.size(), before + 1) << place->metaObject()->className();
        const int closed = w.closed;
        QTest::keyClick(place, Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(w.closed, closed + 1) << place->metaObject()->className();
        // Alt+C has hidden the form and the focus went with it. Showing, activating and focusing
        // again puts Esc to the same test; both keys together make closed + 2.
        w.form.show();
        QApplication::setActiveWindow(&w.form);
        place->setFocus();
        QTest::keyClick(place, Qt::Key_Escape);
        EXPECT_EQ(w.closed, closed + 2) << place->metaObject()->className();
        w.form.show();
        QApplication::setActiveWindow(&w.form);
    }
    // The frame is taken out of the form first and then deleted here, so the form is not left with
    // a pointer to a freed frame.
    w.form.RemoveTransferFrame(frame);
    delete frame;
}

TEST(IMChatForm, TheSixthSendWithinASecondIsRefusedAndTheInputCleared) {
    imtest::IMFolder folder;
    Window w(7, "我");
    for (int i = 0; i < 6; ++i) {
        typeText(w.editor(), "m");
        // The sends come at 10, 20 up to 60 ms after the start, all well within one second: five
        // go out and the sixth gets the notice.
        w.now += 10;
        QTest::keyClick(w.editor(), Qt::Key_Return);
    }
    EXPECT_EQ(w.sent.size(), 5u);
    EXPECT_NE(w.form.HtmlSender().BodyHtml().find("[发送太快，请休息一下！]"), std::string::npos);
    // The refused text is dropped and does not stay in the input for another try.
    EXPECT_EQ(w.form.HtmlWriter().toPlainText(), "");
}

TEST(IMChatForm, OneWindowsBoldRedTextShowsInTheOtherUnderItsTitle) {
    imtest::IMFolder folder;
    Window a(20002, "张三"), b(20001, "李静");
    a.form.Font().Font_Bold = true;
    // The low byte is red: 0x0000FF here comes out as color=#FF0000 in the other window's body.
    a.form.Font().Font_Color = 0x0000FF;
    typeText(a.editor(), "看<看>");
    QTest::keyClick(a.editor(), Qt::Key_Return);
    ASSERT_EQ(a.sent.size(), 1u);

    // Plays the transport between the windows: the stamp and text that a handed to its send
    // callback go unchanged into a record for b.
    auto rec = std::make_unique<TIMSendMsgInfoRec>();
    rec->MsgSendTime = a.sent[0].stamp;
    rec->MsgInfo = a.sent[0].text;
    rec->MsgSendId = 20001;
    rec->MsgSendName = "张三";
    // The record is moved in, so the form owns it from here on.
    b.form.DisplayAMsg(std::move(rec), true);
    const std::string body = b.form.HtmlSender().BodyHtml();
    EXPECT_NE(body.find("<font color='#ff0000' size='2' face='Tahoma'>张三</font>"), std::string::npos) << body;
    // The typed angle brackets travel as entities and stay text; the bold flag becomes STRONG.
    EXPECT_NE(body.find("color=#FF0000 size=3><STRONG>看&lt;看&gt;</STRONG>"), std::string::npos) << body;
    // Read back as plain text, the message is again what was typed.
    EXPECT_TRUE(b.form.HtmlSender().toPlainText().contains(QString::fromUtf8("看<看>")));
}

TEST(IMChatForm, ReceivedTextsAndNamesAreFilteredNoticesRedWithTheirTime) {
    imtest::IMFolder folder;
    Window w(5, "我");
    // Just id 5 has a name, and the record below sets neither a sender name nor an id. The name in
    // the title shows that the form asked for its own chat id.
    w.form.GetUserName = [](std::uint32_t id) { return id == 5 ? std::string("<i>无名</i>") : std::string{}; };
    auto rec = std::make_unique<TIMSendMsgInfoRec>();
    rec->MsgSendTime = "20240105 093001";
    // Three things to be filtered around a plain "hi": a script, an about: link in the style of
    // the view's own folder links, and a picture path that climbs out of its folder with "..".
    rec->MsgInfo = "<script>e()</script><A href=\"about:blank!!(01)/etc\">x</A><IMG src=\"IM-TE\\..\\y\">hi";
    w.form.DisplayAMsg(std::move(rec), true);
    auto notice = std::make_unique<TIMSendMsgInfoRec>();
    notice->MsgSendTime = "20240105 100000";
    notice->MsgSendName = "f<1>.txt";
    notice->MsgInfo = "已拒绝";
    notice->MsgAtraInfo = 2038;
    w.form.DisplayAMsg(std::move(notice), true);
    const std::string body = w.form.HtmlSender().BodyHtml();
    // None of these may be left in the body as raw text; the names are still there, but with their
    // brackets escaped.
    for (const char* gone : {"script", "about:", "<i>", "IM-TE\\..", "f<1>"})
        EXPECT_EQ(body.find(gone), std::string::npos) << gone << " in " << body;
    EXPECT_NE(body.find("&lt;i&gt;无名"), std::string::npos) << body;
    // The picture with the climbing path is replaced by the unknown picture, not just dropped.
    EXPECT_NE(body.find(EmotionFileUrl("unKnown.png")), std::string::npos);
    // The time half of the stamp, 100000, is written 10:00:00 and stands directly before the
    // escaped name; the whole notice is in red.
    EXPECT_NE(body.find("<font color='#ff0000' size='2' face='Tahoma'>10:00:00f&lt;1&gt;.txt 已拒绝</font>"),
              std::string::npos)
        << body;
}

// A peer's flood is held to the view's cap as the own messages are: a
// message with its title over the cap clears the conversation to the notice.
TEST(IMChatForm, AFloodOfReceivedMessagesClearsTheViewPastItsCap) {
    imtest::IMFolder folder;
    Window w(5, "我");
    w.form.GetUserName = [](std::uint32_t) { return std::string("李静"); };
    for (int i = 0; i < 1000; ++i) {
        auto rec = std::make_unique<TIMSendMsgInfoRec>();
        rec->MsgSendTime = "20240105 093001";
        // The number in each text tells later which messages outlived the clearing.
        rec->MsgInfo = WrapChatText("第" + std::to_string(i) + "条：今天的行情怎么样？看看这只股票的走势");
        w.form.DisplayAMsg(std::move(rec), true);
        // Checked after each message, since a look at the end alone would miss a body that had
        // grown far too large in between. Twice the cap leaves room for the message that goes over
        // it.
        ASSERT_LT(w.form.HtmlSender().BodyHtml().size(), 2 * kMaxViewBody) << i;
    }
    const std::string body = w.form.HtmlSender().BodyHtml();
    EXPECT_NE(body.find("屏幕被清理了"), std::string::npos);
    EXPECT_NE(body.find("第999条"), std::string::npos);
    // "第0条" cannot match inside "第10条", as 第 stands directly before the number, so this looks for
    // the very first message alone.
    EXPECT_EQ(body.find("第0条"), std::string::npos);
}

// A picture of a conversation for the eye: both titles, styled text and a
// received picture from the temporary folder (build/im-chat-view.png).
TEST(IMChatForm, AConversationPicture) {
    imtest::IMFolder folder;
    Window w(20001, "张三");
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    // The file name is the one in the record's IMG src below; without the file the view would have
    // no picture to draw.
    ASSERT_TRUE(picture.save(QString::fromStdString((IMTempDir() / "{PIC}.png").string())));
    w.form.Font().Font_Color = 0x0000FF;
    w.form.Font().Font_Bold = true;
    typeText(w.editor(), "你好，周报发我一份");
    QTest::keyClick(w.editor(), Qt::Key_Return);
    auto rec = std::make_unique<TIMSendMsgInfoRec>();
    rec->MsgSendName = "李静";
    rec->MsgInfo =
        "<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\">&nbsp;&nbsp;&nbsp;<FONT face=Arial color=#008000 "
        "size=3><EM>好的，图在这里</EM><IMG src=\"IM-TE\\{PIC}.png\"></FONT></DIV>";
    w.form.DisplayAMsg(std::move(rec), true);
    EXPECT_TRUE(w.form.HtmlSender().RefreshTempImage("{PIC}.png"));
    const QImage shot = w.form.grab().toImage();
    // The received picture is drawn: some of its blue shows.
    bool blue = false;
    // Looks at every second pixel both ways and stops at the first hit. At full size the 120 by 60
    // picture covers 60 by 30 such points, so it cannot slip through.
    for (int y = 0; y < shot.height() && !blue; y += 2)
        for (int x = 0; x < shot.width() && !blue; x += 2)
            blue = shot.pixelColor(x, y) == QColor(40, 120, 200);
    EXPECT_TRUE(blue);
    shot.save(QString::fromStdString((testkit::binDir().parent_path() / "im-chat-view.png").string()));
}

// --- the transfer frames -----------------------------------------------------------------

TEST(IMFileFrames, RateBarStallAndTheReceiveButtons) {
    std::int64_t now = 1'000'000;
    // 20u << 20 is 20 MiB, shown below as 20.000M.
    TIMFileReceiverFrame r(20u << 20, "C:\\docs\\行业周报.pdf", "/tmp/recv");
    r.Now = [&] { return now; };
    std::vector<int> answers;
    r.OnReceiveEvent = [&](std::uint8_t a) { answers.push_back(a); };
    EXPECT_EQ(r.CancelCaption(), QString::fromUtf8("拒接"));
    r.CancelOrRefuse();  // before accepting: a refusal
    r.Accept();
    EXPECT_EQ(r.CancelCaption(), QString::fromUtf8("取消"));
    r.CancelOrRefuse();  // after: a cancel
    // The codes in the order of the calls: 1 for the refusal, 0 for accepting, 2 for the cancel.
    // The same button call gives 1 or 2 depending on whether Accept came before.
    EXPECT_EQ(answers, (std::vector<int>{1, 0, 2}));

    r.Progress(0);  // starts the meter
    now += 1000;
    // 1 MiB in 1000 ms is 1024 KB in a second, hence "1,024.0KB/s".
    r.Progress(1u << 20);
    EXPECT_EQ(r.RateText(), "1,024.0KB/s");
    EXPECT_EQ(r.RateColor(), QColor(0, 0, 255));  // blue above 80
    now += 300;
    r.Progress(2u << 20);  // under 500 ms: the bar moves, not the rate
    // The bar counts in KB: 2 MiB is 2048.
    EXPECT_EQ(r.Position(), 2048);
    EXPECT_EQ(r.RateText(), "1,024.0KB/s");
    EXPECT_EQ(r.SizeText(), "2.000M / 20.000M");
    now += 2500;
    // No progress has come for 2500 ms, so the tick sets the rate to zero and red; without a tick
    // the last rate would stay on show.
    r.TimerTick();  // a stall over 2 s
    EXPECT_EQ(r.RateText(), "0.0KB/s");
    EXPECT_EQ(r.RateColor(), QColor(255, 0, 0));

    // A status longer than its designed width shows whole; the size moves right.
    r.Status("等待对方确认");
    const auto* status = r.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(status, nullptr);
    EXPECT_GE(status->width(), status->fontMetrics().horizontalAdvance(status->text()));
    // Goes over the labels on the status's line to its right: each must start past the status's
    // right edge, or the longer text would run into it.
    for (const QLabel* l : r.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l != status && l->y() == status->y() && l->x() > status->x()) {
            EXPECT_GT(l->x(), status->geometry().right()) << l->text().toStdString();
        }

    TIMFileSendFrame s(100, "/home/u/a.txt");
    int cancelled = 0;
    s.OnCancelEvent = [&] { ++cancelled; };
    // Shown first, so that the isVisible check below proves that Cancel hid it.
    s.show();
    s.Cancel();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(s.isVisible());
}

TEST(IMChatForm, OwnFolderLinksOpenOnlyReceiveFolders) {
    imtest::IMFolder folder;
    Window w(5, "我");
    std::vector<std::filesystem::path> opened;
    // Records the folder instead of opening it; a refused link leaves no entry.
    w.form.OpenFolder = [&](const std::filesystem::path& p) { opened.push_back(p); };
    // The folder must exist, as canonical throws on a missing path.
    std::filesystem::create_directories(IMReceiveDir() / "李静");
    Q_EMIT w.form.HtmlSender().anchorClicked(
        QUrl(QString::fromStdString("about:!!(01)" + (IMReceiveDir() / "李静").string())));
    // Two links that must open nothing: one has the (01) mark but points to /etc, outside the
    // receive folder, the other has no mark at all.
    Q_EMIT w.form.HtmlSender().anchorClicked(QUrl("about:blank!!(01)/etc"));
    Q_EMIT w.form.HtmlSender().anchorClicked(QUrl("about:!!nothing"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::filesystem::canonical(IMReceiveDir() / "李静"));
}

// The font colour is chosen while the chat goes on: the window may close and
// be freed (its group went, the log-off closed the chats) while the colour
// dialog is up, and the dialog goes with it; a colour chosen for a window
// still there colours its input.
TEST(IMChatForm, TheColourDialogGoesWithAWindowFreedWhileItIsUpAndColoursTheInputOtherwise) {
    imtest::IMFolder folder;
    // The dialog is looked up anew at each use and never kept, as it may be freed between two
    // turns of the loop.
    const auto colourDialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QColorDialog*>(w); d && d->isVisible())
                return d;
        return static_cast<QColorDialog*>(nullptr);
    };
    const auto colourButton = [](TIMChatBaseForm& AForm) {
        for (QToolButton* b : AForm.findChildren<QToolButton*>())
            if (b->toolTip() == QString::fromUtf8("字体颜色"))
                return b;
        return static_cast<QToolButton*>(nullptr);
    };

    auto closing = std::make_unique<Window>(20002, "张三");
    // Turns null by itself when the form is destroyed, so it can be read after the window is gone.
    QPointer<TIMChatBaseForm> gone = &closing->form;
    // Its owner frees a closed window from the loop, as the chat manager does.
    closing->form.OnCloseForm = [&] { QTimer::singleShot(0, [&] { closing.reset(); }); };
    bool done = false;
    // Queued before the click, because the click may run the dialog's own loop; the steps then
    // happen inside it.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(testkit::waitFor([&] {
            QApplication::processEvents();
            return colourDialog() != nullptr;
        }));
        closing->form.CloseChat();
        // Back in the loop that shows the dialog; a moment later the user
        // picks a colour if the dialog is still there.
        QTimer::singleShot(100, [&] {
            if (QColorDialog* d = colourDialog()) {
                d->setCurrentColor(Qt::red);
                static_cast<QDialog*>(d)->accept();
            }
            done = true;
        });
    });
    QToolButton* button = colourButton(closing->form);
    ASSERT_TRUE(button);
    button->click();
    // Needed whether the click returned at once or after the dialog: the checks must not run
    // before the delayed step has set done.
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return done;
    }));
    // processEvents alone can leave deleteLater objects waiting, so they are delivered here before
    // the checks on what was freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(closing);
    EXPECT_EQ(colourDialog(), nullptr);

    Window open(20003, "张三");
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(testkit::waitFor([&] {
            QApplication::processEvents();
            return colourDialog() != nullptr;
        }));
        colourDialog()->setCurrentColor(QColor(0, 128, 0));
        static_cast<QDialog*>(colourDialog())->accept();
    });
    button = colourButton(open.form);
    ASSERT_TRUE(button);
    button->click();
    // Polls, as the colour may reach the input some turns of the loop after the click has
    // returned.
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return open.form.HtmlWriter().currentCharFormat().foreground().color() == QColor(0, 128, 0);
    }));
}
