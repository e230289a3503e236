// The person and stranger chat windows, offscreen: captions and tools by
// the rights, typing notices on a manual clock, the peer's state lines,
// held stranger messages, and, between two windows of two users over the
// loopback messaging server and the file relay, typed lines, typing
// notices, files with the window's limits and cancelled offers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "im/addin/IMForms.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMSetOption.h"
#include "im/data/IMLocalData.h"
#include "im/data/uIMPerson.h"
#include "im/protocol/uIMClient.h"
#include "im/tests/IMTestSupport.h"
#include "im/ui/tests/ModalRig.h"
#include "im/ui/tests/TransferPairRig.h"
#include "im/ui/uIMChatTransfers.h"
#include "im/ui/ufrmIMFileFrames.h"
#include "im/ui/ufrmIMPersonChat.h"
#include "im/user/IMMessages.h"
#include "platform/time/Clock.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/ImChatPeer.h"
#include "testkit/standin/ImFileServer.h"

using namespace im;
using namespace im::ui;
namespace fs = std::filesystem;
using imtest::kUserA;
using imtest::kUserB;

namespace {

constexpr const char* kPersonRights = "F_IM,F_IM_USER_QUERY,F_IM_GROUP_QUERY,F_IM_GROUP_MANAGE";

void grantRights(const char* ARights) {
    SetRightFlag({}, false);
    IMInitPrincipals(true, ARights);
}

void keyText(QWidget* w, const char* text) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(text));
    QApplication::sendEvent(w, &e);
}

TIMPeerInfo peerInfo(std::uint32_t AId, const char* AName, bool AAvailable = true) {
    TIMPeerInfo p;
    p.UserId = AId;
    p.Name = AName;
    p.Sign = "日常交流";
    p.Available = AAvailable;
    p.State = AAvailable ? 1 : 6;
    return p;
}

std::vector<std::string> hintsOf(TPageToolButton& AStrip) {
    std::vector<std::string> out;
    for (int i = 0; i < AStrip.ButtonCount(); ++i)
        out.push_back(AStrip.Button(i).Info.Hint);
    return out;
}

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(IMPersonChat, CaptionsAndTheToolsTheRightsAllow) {
    imtest::IMFolder folder;
    grantRights(kPersonRights);
    TfrmIMPersonChat friendChat(TChatInfo{20002, 0, ctPerson, "张三", ""});
    friendChat.SetPersonData(peerInfo(20002, "张三"));
    EXPECT_EQ(friendChat.Title(), "与张三聊天");
    EXPECT_EQ(friendChat.windowTitle(), QString::fromUtf8("与张三聊天"));
    EXPECT_EQ(hintsOf(friendChat.Header().ToolStrip()),
              (std::vector<std::string>{"查看资料", "发送文件", "邀请多人聊天"}));
    EXPECT_EQ(hintsOf(friendChat.ToolStrip()),
              (std::vector<std::string>{"字体", "表情", "图片发送", "消息记录", "清屏", "截屏"}));
    // The shipped skin draws every tool.
    for (int i = 0; i < friendChat.Header().ToolStrip().ButtonCount(); ++i)
        EXPECT_TRUE(friendChat.Header().ToolStrip().Button(i).Info.FirstImage()) << i;
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(friendChat.ToolStrip().Button(i).Info.FirstImage()) << i;
    // 截屏 asks the capture for this chat.
    std::vector<std::uint32_t> cuts;
    friendChat.OnScreenCut = [&](std::uint32_t id) { cuts.push_back(id); };
    friendChat.ToolStrip().ClickButton(5);
    EXPECT_EQ(cuts, (std::vector<std::uint32_t>{20002}));

    TIMStrangerChat stranger(TChatInfo{20007, 0, ctNone, "临时会话", ""});
    auto person = std::make_unique<TIMPerson>(20007, ptNone);
    person->PersonBaseInfo().CRMUserID = 20007;
    person->PersonBaseInfo().IMUserName = "张三";
    stranger.UpdateInfo(std::move(person));
    EXPECT_EQ(stranger.Title(), "临时会话-张三");

    struct Case {
        const char* rights;
        std::vector<std::string> tools;
    };
    for (const Case& c :
         {Case{"F_IM,F_IM_GROUP_QUERY,F_IM_GROUP_MANAGE", {"发送文件", "邀请多人聊天"}},
          Case{"F_IM,F_IM_USER_QUERY,F_IM_GROUP_QUERY", {"查看资料", "发送文件"}}, Case{"F_IM", {"发送文件"}}}) {
        grantRights(c.rights);
        TfrmIMPersonChat w(TChatInfo{20002, 0, ctPerson, "张三", ""});
        EXPECT_EQ(hintsOf(w.Header().ToolStrip()), c.tools) << c.rights;
    }
    SetRightFlag({}, false);
}

// The file dialog the program shows, if any.
QFileDialog* ShownFileDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

bool PumpUntil(const std::function<bool()>& ACondition) {
    return testkit::waitFor([&] {
        QApplication::processEvents();
        return ACondition();
    });
}

// A window whose button (AOpen) put a file dialog up closes and is freed
// from the loop while the dialog is up, as the chat manager frees a closed
// window: the dialog goes with it.
void TheDialogGoesWithAWindowFreedWhileItIsUp(const std::function<void(TfrmIMPersonChat&)>& AOpen) {
    auto closing = std::make_unique<TfrmIMPersonChat>(TChatInfo{20002, 0, ctPerson, "张三", ""});
    closing->show();
    QPointer<TfrmIMPersonChat> gone = closing.get();
    closing->OnCloseForm = [&] { QTimer::singleShot(0, [&] { closing.reset(); }); };
    bool done = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PumpUntil([&] { return ShownFileDialog() != nullptr; }));
        closing->CloseChat();
        // Back in the loop that shows the dialog; a moment later the user
        // gives up if the dialog is still there.
        QTimer::singleShot(100, [&] {
            if (QFileDialog* d = ShownFileDialog())
                d->reject();
            done = true;
        });
    });
    AOpen(*closing);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(closing);
    EXPECT_EQ(ShownFileDialog(), nullptr);
}

// A picture is chosen while the chat goes on: the window may close and be
// freed (the friend was deleted, the log-off closed the chats) while the file
// dialog is up, and the dialog goes with it; a picture chosen for a window
// still there lands in its input.
TEST(IMPersonChat, ThePictureDialogGoesWithAWindowFreedWhileItIsUpAndInsertsOtherwise) {
    imtest::IMFolder folder;
    grantRights(kPersonRights);
    constexpr int kSendPicture = 2;

    TheDialogGoesWithAWindowFreedWhileItIsUp(
        [](TfrmIMPersonChat& AWindow) { AWindow.ToolStrip().ClickButton(kSendPicture); });

    const std::filesystem::path picture = std::filesystem::path(folder.dir().path()) / "chart.png";
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
    TfrmIMPersonChat open(TChatInfo{20003, 0, ctPerson, "李静", ""});
    open.show();
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PumpUntil([&] { return ShownFileDialog() != nullptr; }));
        // The list shows pictures: the filter's patterns are blank separated.
        const QString filter = ShownFileDialog()->selectedNameFilter();
        const QStringList patterns = filter.mid(filter.indexOf('(') + 1).chopped(1).split(' ');
        EXPECT_TRUE(QDir::match(patterns, QStringLiteral("chart.png"))) << filter.toStdString();
        EXPECT_TRUE(QDir::match(patterns, QStringLiteral("SHOT.JPG"))) << filter.toStdString();
        // Typed into the dialog's name box, as a user would.
        auto* name = ShownFileDialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QString::fromStdString(picture.string()));
        static_cast<QDialog*>(ShownFileDialog())->accept();
    });
    open.ToolStrip().ClickButton(kSendPicture);
    EXPECT_TRUE(PumpUntil([&] { return open.HtmlWriter().InnerHtml().find("chart.png") != std::string::npos; }))
        << open.HtmlWriter().InnerHtml();
    SetRightFlag({}, false);
}

// The same for the file to send ("发送文件"): a window freed while the open
// dialog is up takes it along; a file chosen for a window still there goes
// to be sent (a name without a dot as well).
TEST(IMPersonChat, TheSendFileDialogGoesWithAWindowFreedWhileItIsUpAndSendsOtherwise) {
    imtest::IMFolder folder;
    grantRights(kPersonRights);
    constexpr int kSendFile = 1;

    TheDialogGoesWithAWindowFreedWhileItIsUp(
        [](TfrmIMPersonChat& AWindow) { AWindow.Header().ToolStrip().ClickButton(kSendFile); });

    const std::filesystem::path file = std::filesystem::path(folder.dir().path()) / "README";
    std::ofstream(file) << "x";
    TfrmIMPersonChat open(TChatInfo{20003, 0, ctPerson, "李静", ""});
    open.SetIsConnect(true);
    std::vector<std::filesystem::path> sent;
    open.OnDropFile = [&](const std::filesystem::path& AFile) { sent.push_back(AFile); };
    open.show();
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PumpUntil([&] { return ShownFileDialog() != nullptr; }));
        const QString filter = ShownFileDialog()->selectedNameFilter();
        const QStringList patterns = filter.mid(filter.indexOf('(') + 1).chopped(1).split(' ');
        EXPECT_TRUE(QDir::match(patterns, QStringLiteral("README"))) << filter.toStdString();
        auto* name = ShownFileDialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QString::fromStdString(file.string()));
        static_cast<QDialog*>(ShownFileDialog())->accept();
    });
    open.Header().ToolStrip().ClickButton(kSendFile);
    EXPECT_TRUE(PumpUntil([&] { return sent == std::vector<std::filesystem::path>{file}; }));
    SetRightFlag({}, false);
}

TEST(IMPersonChat, TypingNoticesGoStrictlyMoreThanTwoSecondsApart) {
    imtest::IMFolder folder;
    platform::ManualClock clock(50'000'000);
    TfrmIMPersonChat w(TChatInfo{20002, 0, ctPerson, "张三", ""}, nullptr, twSingle, &clock);
    std::vector<std::int64_t> sent;
    w.OnSendInputHint = [&](std::uint32_t id) {
        EXPECT_EQ(id, 20002u);
        sent.push_back(clock.nowMs() - 50'000'000);
    };
    w.show();
    // Changes of the input at t, t+1000, t+2000, t+2001, t+3500, t+4002.
    for (const std::int64_t at : {0, 1000, 2000, 2001, 3500, 4002}) {
        clock.set(50'000'000 + at);
        keyText(&w.HtmlWriter(), "a");
    }
    EXPECT_EQ(sent, (std::vector<std::int64_t>{2001, 4002}));
}

TEST(IMPersonChat, AReceivedNoticeShowsUntilTwoSecondsAfterTheFirstOfItsBurst) {
    imtest::IMFolder folder;
    platform::ManualClock clock(1'000'000);
    TfrmIMPersonChat w(TChatInfo{20002, 0, ctPerson, "张三", ""}, nullptr, twSingle, &clock);
    w.SetPersonData(peerInfo(20002, "张三"));
    w.show();
    QLabel& hint = w.InputHintLabel();
    EXPECT_TRUE(hint.isHidden());

    w.InputHint(0);
    QApplication::processEvents();
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.text(), QString::fromUtf8("张三 正在输入"));
    EXPECT_TRUE(w.FriendState().isHidden());
    // A second notice 1.5 s later keeps the first one's time.
    clock.advance(1500);
    w.InputHint(0);
    QApplication::processEvents();
    EXPECT_EQ(w.HintReceiver().RemainingMs(), 500);
    clock.advance(499);
    EXPECT_FALSE(w.HintReceiver().TimerTick());
    QApplication::processEvents();
    EXPECT_TRUE(hint.isVisible());
    clock.advance(1);
    EXPECT_TRUE(w.HintReceiver().TimerTick());
    QApplication::processEvents();
    EXPECT_TRUE(hint.isHidden());
    // The next notice shows it again; other parameters change nothing.
    w.InputHint(0);
    QApplication::processEvents();
    EXPECT_TRUE(hint.isVisible());
    for (const std::int64_t bad : {3, -1, 2051})
        w.InputHint(bad);
    EXPECT_TRUE(hint.isVisible());

    // On the steady clock the window's own timer hides it.
    TIMPersonChatSettings quick;
    quick.HintShowMs = 80;
    TfrmIMPersonChat live(TChatInfo{20002, 0, ctPerson, "张三", ""}, nullptr, twSingle, nullptr, quick);
    live.SetPersonData(peerInfo(20002, "张三"));
    live.show();
    live.InputHint(0);
    QApplication::processEvents();
    EXPECT_TRUE(live.InputHintLabel().isVisible());
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return live.InputHintLabel().isHidden();
    }));
}

TEST(IMPersonChat, OnLineAndOffLineAreAnnouncedOnceEach) {
    imtest::IMFolder folder;
    TIMPersonChatSettings s;
    s.FriendStateMs = 60'000;
    TfrmIMPersonChat w(TChatInfo{20002, 0, ctPerson, "张三", ""}, nullptr, twSingle, nullptr, s);
    w.show();
    QLabel& state = w.FriendState();
    std::vector<std::string> shown;
    auto step = [&](bool AAvailable) {
        state.clear();
        w.UpdatePersonState(peerInfo(20002, "张三", AAvailable));
        if (!state.text().isEmpty())
            shown.push_back(state.text().toStdString());
    };
    step(true);  // the first on-line state after opening
    step(true);
    step(false);
    step(false);
    step(true);
    step(true);
    EXPECT_EQ(shown, (std::vector<std::string>{"张三已经离线", "张三已经上线"}));
    EXPECT_TRUE(w.InputHintLabel().isHidden());
}

TEST(IMPersonChat, AStrangersEarlyMessageShowsWhenHisDetailsCome) {
    imtest::IMFolder folder;
    TIMStrangerChat w(TChatInfo{20505, 0, ctNone, "临时会话", ""});
    w.show();
    auto rec = std::make_unique<TIMSendMsgInfoRec>();
    rec->MsgSendId = 20505;
    rec->MsgSendTime = "20240105 093000";
    rec->MsgInfo = "你好，我是孙悦";
    w.ReceiveMsg(std::move(rec));
    w.DealAllCommonMsg();  // still nobody to name
    EXPECT_EQ(w.PendingCount(), 1u);
    EXPECT_FALSE(w.HtmlSender().toPlainText().contains(QString::fromUtf8("孙悦")));
    w.AddACommonMsg(nullptr);
    w.ReceiveMsg(nullptr);

    auto person = std::make_unique<TIMPerson>(20505, ptNone);
    person->PersonBaseInfo().CRMUserID = 20505;
    person->PersonBaseInfo().IMUserName = "孙悦";
    w.UpdateInfo(std::move(person));
    QApplication::processEvents();
    EXPECT_EQ(w.PendingCount(), 0u);
    const QString shown = w.HtmlSender().toPlainText();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("孙悦"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("你好，我是孙悦"))) << shown.toStdString();
    EXPECT_EQ(w.Title(), "临时会话-孙悦");
    w.UpdateInfo(nullptr);  // nothing changes
    EXPECT_EQ(w.Title(), "临时会话-孙悦");
}

// --- two windows of two users over the server ------------------------------------------------

namespace {

struct PersonSide {
    std::unique_ptr<TIMClient> client;
    TIMChatTransfers transfers;
    std::unique_ptr<TIMFileManager> manager;
    std::unique_ptr<TfrmIMPersonChat> form;
    TIMHandlerTokens heard;
    std::vector<std::pair<std::string, std::string>> boxes;
    int asked = 0;
    bool answer = false;
};

struct PersonChatRig : imtest::TransferPairRig {
    platform::ManualClock clockA{10'000'000}, clockB{10'000'000};
    PersonSide A, B;

    PersonChatRig() {
        if (!a || !b)
            return;
        make(A, a, kUserA, kUserB, "李静", "张三", clockA);
        make(B, b, kUserB, kUserA, "张三", "李静", clockB);
    }
    ~PersonChatRig() {
        A.form.reset();
        B.form.reset();
        A.manager.reset();
        B.manager.reset();
    }
    void make(PersonSide& s, ZrPtr<IBaseNimraClient> c, std::uint32_t self, std::uint32_t other, const char* peerName,
              const char* ownName, platform::ManualClock& clock) {
        WireTransfers(s, c, self, other);
        s.form = std::make_unique<TfrmIMPersonChat>(TChatInfo{other, 0, ctPerson, peerName, "日常交流"}, nullptr,
                                                    twSingle, &clock);
        s.form->SetPersonData(peerInfo(other, peerName));
        const std::string own = ownName;
        s.form->OwnName = [own] { return own; };
        s.form->SelfId = self;
        s.form->ShowMessageBox = [&s](const std::string& t, const std::string& c) { s.boxes.emplace_back(t, c); };
        s.form->AskCancelTransfers = [&s] {
            ++s.asked;
            return s.answer;
        };
        s.transfers.Register(s.form.get());
        // What the chat manager does: lines, typing notices to and from the client.
        TIMClient* client = s.client.get();
        TfrmIMPersonChat* form = s.form.get();
        form->OnSendChatMsg = [client](std::uint32_t to, const std::string& st, const std::string& t, std::uint32_t) {
            client->BroadCastMsg(to, {st, t, 0});
        };
        form->OnSendInputHint = [client](std::uint32_t to) { client->SendInputHint(to, 1); };
        s.heard.push_back(client->SetOnRecvBroadCastChatEvent(
            [form](std::uint32_t from, const std::string& st, const std::string& t, std::uint32_t) {
                auto rec = std::make_unique<TIMSendMsgInfoRec>();
                rec->MsgSendId = from;
                rec->MsgSendTime = st;
                rec->MsgInfo = t;
                form->ReceiveMsg(std::move(rec));
            }));
        s.heard.push_back(client->SetOnRecInputMsgEvent([form](std::uint32_t, std::uint8_t) { form->InputHint(0); }));
        s.form->show();
    }
    fs::path file(const std::string& name, std::size_t size) {
        const fs::path p = fs::path(folder.dir().path()) / name;
        std::ofstream out(p, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i)
            out.put(char((i * 31 + 7) & 0xFF));
        return p;
    }
};

}  // namespace

TEST(IMPersonChat, ALineItsTypingNoticeAndAHundredByteFileReachTheOtherWindow) {
    PersonChatRig rig;
    ASSERT_TRUE(rig.A.form && rig.B.form);
    // The first key only arms the notice; one 2.1 s later sends it.
    keyText(&rig.A.form->HtmlWriter(), "周");
    rig.clockA.advance(2100);
    keyText(&rig.A.form->HtmlWriter(), "报收到了吗？");
    ASSERT_TRUE(rig.pump([&] { return rig.B.form->InputHintLabel().isVisible(); }));
    EXPECT_EQ(rig.B.form->InputHintLabel().text(), QString::fromUtf8("张三 正在输入"));
    QTest::keyClick(&rig.A.form->HtmlWriter(), Qt::Key_Return);
    ASSERT_TRUE(
        rig.pump([&] { return rig.B.form->HtmlSender().toPlainText().contains(QString::fromUtf8("周报收到了吗？")); }));
    EXPECT_TRUE(rig.B.form->HtmlSender().toPlainText().contains(QString::fromUtf8("张三")));

    const fs::path sent = rig.file("a.txt", 100);
    EXPECT_TRUE(rig.A.form->SendAFile(sent));
    ASSERT_TRUE(rig.pump([&] { return rig.B.form->TransferFrameCount() == 1; }));
    TIMFileReceiverFrame* frame = nullptr;
    for (QWidget* w : rig.B.form->findChildren<QWidget*>())
        if (auto* f = dynamic_cast<TIMFileReceiverFrame*>(w))
            frame = f;
    ASSERT_TRUE(frame);
    frame->Accept();
    ASSERT_TRUE(
        rig.pump([&] { return rig.B.form->TransferFrameCount() == 0 && rig.A.form->TransferFrameCount() == 0; }));
    EXPECT_EQ(bytesOf(rig.B.transfers.ReceiveFolder / "a.txt"), bytesOf(sent));
}

TEST(IMPersonChat, TheWindowsFileLimitsAndClosingWithATransfer) {
    PersonChatRig rig;
    ASSERT_TRUE(rig.A.form && rig.B.form);
    PersonSide& A = rig.A;
    using Box = std::pair<std::string, std::string>;

    // Exactly 200 MiB (sparse) is offered; one byte more is refused.
    const fs::path big = fs::path(rig.folder.dir().path()) / "big.bin";
    std::ofstream(big).close();
    fs::resize_file(big, 209'715'200);
    const fs::path bigger = fs::path(rig.folder.dir().path()) / "bigger.bin";
    std::ofstream(bigger).close();
    fs::resize_file(bigger, 209'715'201);
    // Past 4 GiB the size does not wrap into a small one.
    const fs::path huge = fs::path(rig.folder.dir().path()) / "huge.bin";
    std::ofstream(huge).close();
    fs::resize_file(huge, (std::uint64_t{1} << 32) + 10);
    EXPECT_TRUE(A.form->SendAFile(big));
    EXPECT_FALSE(A.form->SendAFile(bigger));
    EXPECT_FALSE(A.form->SendAFile(huge));
    EXPECT_FALSE(A.form->SendAFile(fs::path(rig.folder.dir().path()) / "none.txt"));
    EXPECT_EQ(A.boxes, (std::vector<Box>{{"最大支持传输200M的文件", "提示"},
                                         {"最大支持传输200M的文件", "提示"},
                                         {"文件不存在", "文件不存在"}}));
    A.boxes.clear();

    // Three sent and one received: a fifth is refused until one ends.
    EXPECT_TRUE(A.form->SendAFile(rig.file("b.txt", 10)));
    EXPECT_TRUE(A.form->SendAFile(rig.file("c.txt", 10)));
    EXPECT_TRUE(rig.B.form->SendAFile(rig.file("d.txt", 10)));
    ASSERT_TRUE(rig.pump([&] { return A.form->TransferFrameCount() == 4; }));
    // The window for the eye: the header's tools, the strip, four frames.
    QApplication::processEvents();
    A.form->grab().toImage().save(
        QString::fromStdString((testkit::binDir().parent_path() / "im-person-chat.png").string()));
    const fs::path fifth = rig.file("e.txt", 10);
    EXPECT_FALSE(A.form->SendAFile(fifth));
    EXPECT_EQ(A.boxes, (std::vector<Box>{{"窗口已经有超过4个文件同时传输，请先结束掉其他传输", "提示"}}));
    // An end for a transfer nobody knows changes nothing.
    A.transfers.Events().OnFileEnded(kUserB, NewGuidString());
    A.transfers.Events().OnFileEnded(kUserB, "");
    rig.pump([] { return true; });
    EXPECT_EQ(A.form->TransferFrameCount(), 4);

    // Closing asks while transfers run; Cancel keeps the window and them.
    A.form->CloseChat();
    EXPECT_EQ(A.asked, 1);
    EXPECT_TRUE(A.form->isVisible());
    EXPECT_EQ(A.form->TransferFrameCount(), 4);

    // One ends (the big one, cancelled): the fifth goes.
    TIMFileSendFrame* first = nullptr;
    for (QWidget* w : A.form->findChildren<QWidget*>())
        if (auto* f = dynamic_cast<TIMFileSendFrame*>(w); f && !first)
            first = f;
    ASSERT_TRUE(first);
    first->Cancel();
    ASSERT_TRUE(rig.pump([&] { return A.form->TransferFrameCount() == 3; }));
    EXPECT_TRUE(A.form->SendAFile(fifth));
    EXPECT_EQ(A.form->TransferFrameCount(), 4);

    // Off line nothing is offered.
    A.form->SetIsConnect(false);
    A.boxes.clear();
    EXPECT_FALSE(A.form->SendAFile(fifth));
    EXPECT_EQ(A.boxes, (std::vector<Box>{{"与服务器断开连接。", "提示"}}));
    A.form->SetIsConnect(true);

    // OK closes; the window going cancels what it still had, and the peer hears of it.
    A.answer = true;
    A.form->CloseChat();
    EXPECT_EQ(A.asked, 2);
    EXPECT_FALSE(A.form->isVisible());
    A.form.reset();
    ASSERT_TRUE(rig.pump([&] { return rig.B.form->TransferFrameCount() == 0 && A.manager->Count() == 0; }));
}

// The question before closing over a running transfer runs a loop (a box):
// a window freed meanwhile (its peer's group gone, the log-off) is not
// touched when the question returns.
TEST(IMPersonChat, AWindowFreedWhileItAsksAboutItsTransfersIsLeftAlone) {
    PersonChatRig rig;
    ASSERT_TRUE(rig.A.form && rig.B.form);
    PersonSide& A = rig.A;
    ASSERT_TRUE(A.form->SendAFile(rig.file("a.txt", 10)));
    ASSERT_TRUE(rig.pump([&] { return A.form->TransferFrameCount() == 1; }));
    QPointer<TfrmIMPersonChat> gone = A.form.get();
    A.form->AskCancelTransfers = [&A] {
        QEventLoop loop;
        QTimer::singleShot(0, [&] {
            A.form.reset();
            loop.quit();
        });
        loop.exec();
        return true;
    };
    gone->CloseChat();
    EXPECT_FALSE(gone);
    rig.pump([] { return true; });
}

// A line sent while disconnected is told in a box ("与服务器断开连接。"). A
// host whose box waits runs a loop, in which the window can go: it is not
// touched after the send. The IM's own box does not wait at all.
TEST(IMPersonChat, AWindowFreedWhileItsSendIsToldDisconnectedIsLeftAlone) {
    imtest::IMFolder folder;
    auto window = std::make_unique<TfrmIMPersonChat>(TChatInfo{20002, 0, ctPerson, "张三", ""});
    window->show();
    const QPointer<TfrmIMPersonChat> gone = window.get();
    // What the chat manager does while disconnected.
    window->OnSendChatMsg = [](std::uint32_t, const std::string&, const std::string&, std::uint32_t) {
        TIMFormManager::Instance().ShowMessage("与服务器断开连接。");
    };
    TIMFormManager::Instance().SetMessageBox([&](const std::string&) {
        QEventLoop loop;
        QTimer::singleShot(0, [&] {
            window.reset();
            loop.quit();
        });
        loop.exec();
    });
    keyText(&window->HtmlWriter(), "ok");
    gone->DoSendMsg();
    EXPECT_FALSE(gone);

    window = std::make_unique<TfrmIMPersonChat>(TChatInfo{20002, 0, ctPerson, "张三", ""});
    window->OnSendChatMsg = [](std::uint32_t, const std::string&, const std::string&, std::uint32_t) {
        TIMFormManager::Instance().ShowMessage("与服务器断开连接。");
    };
    TIMFormManager::Instance().SetMessageBox(ShowIMMessageBox);
    keyText(&window->HtmlWriter(), "ok");
    window->DoSendMsg();
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(window->HtmlWriter().toPlainText().isEmpty());
    window.reset();
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    TIMFormManager::Instance().Clear();
}

// "邀请多人聊天" runs the invitation modally; the IM may end meanwhile and
// free its windows (as the engine window does when it goes): the chat and
// the form go once each.
TEST(IMPersonChat, TheIMsWindowsFreedWhileAnInvitationIsUpGoOnceEach) {
    imtest::IMFolder folder;
    grantRights(kPersonRights);
    auto window = std::make_unique<TfrmIMPersonChat>(TChatInfo{20002, 0, ctPerson, "张三", ""});
    window->show();
    const QPointer<TfrmIMPersonChat> gone = window.get();
    QPointer<QWidget> form;
    imtest::WhenModalUp up([&](QWidget* AModal) {
        form = AModal;
        (void)window.release();  // freed with the others
        std::vector<QPointer<TIMBaseForm>> forms;
        for (auto& [id, f] : GetIMFormList())
            forms.push_back(f);
        for (QPointer<TIMBaseForm>& f : forms)
            delete f.data();
    });
    const std::vector<std::string> hints = hintsOf(window->Header().ToolStrip());
    const auto invite = std::find(hints.begin(), hints.end(), "邀请多人聊天");
    ASSERT_NE(invite, hints.end());
    window->Header().ToolStrip().ClickButton(int(invite - hints.begin()));
    EXPECT_NE(up.Shown().find("TIMInvCreateTmpForm"), std::string::npos) << up.Shown();
    EXPECT_FALSE(gone);
    EXPECT_FALSE(form);
    SetRightFlag({}, false);
}

TEST(IMPersonChat, AnOfferItsSenderCancelledShowsItsNameAsTypedInRed) {
    PersonChatRig rig;
    ASSERT_TRUE(rig.A.form && rig.B.form);
    // Both cancels reach B before the first offer does.
    const std::string first = NewGuidString(), second = NewGuidString();
    rig.A.client->SendCancelToReveiver(kUserB, first, 2);
    rig.A.client->SendCancelToReveiver(kUserB, second, 2);
    rig.A.client->SendFileNotify(kUserB, first, "a.txt", 100, 1);
    const auto shows = [&](const std::string& ALine) {
        return rig.B.form->HtmlSender().toPlainText().contains(QString::fromStdString(ALine));
    };
    ASSERT_TRUE(rig.pump([&] { return shows("文件传输(a.txt)————对方已取消"); }))
        << rig.B.form->HtmlSender().toPlainText().toStdString();
    // A name no file system would give, as a peer may send it.
    TFileMsgSendFile offer;
    offer.TaskTag = second;
    offer.FileName = "<b>x</b>.txt";
    offer.FileSize = 100;
    offer.SendUserId = kUserA;
    EXPECT_EQ(rig.B.manager->ApplyAFileReceiver(offer, rig.B.transfers.ReceiveFolder),
              TIMFileManager::TApply::PeerCancelled);
    rig.pump([] { return true; });
    EXPECT_TRUE(shows("文件传输(<b>x</b>.txt)————对方已取消")) << rig.B.form->HtmlSender().toPlainText().toStdString();
    EXPECT_EQ(rig.B.form->TransferFrameCount(), 0);
    const std::string html = rig.B.form->HtmlSender().BodyHtml();
    EXPECT_EQ(html.find("<b>x</b>"), std::string::npos) << html;
    EXPECT_NE(html.find("#ff0000"), std::string::npos) << html;
}

TEST(IMPersonChat, TheStandInPeerTypesBeforeSheAnswers) {
    imtest::IMFolder folder;
    testkit::standin::ImFileServer relay;
    imtest::IMServer server;
    const fs::path journal = fs::path(folder.dir().path()) / "im-requests.txt";
    std::unique_ptr<testkit::standin::ImChatPeer> her;
    server.answer([&](const testkit::NimraRequest& r) { return her ? her->answer(r) : std::nullopt; });
    ZrPtr<IBaseNimraClient> a = server.connect("A");
    ASSERT_TRUE(a);
    her = std::make_unique<testkit::standin::ImChatPeer>(
        kUserA, server.server(), relay, journal, std::stoi(GetNowStamp().substr(0, 8)), std::chrono::milliseconds(600));
    platform::MsgTarget main;
    TIMClient client(a, main.handle());
    TfrmIMPersonChat w(TChatInfo{kUserB, 0, ctPerson, "李静", ""});
    w.SetPersonData(peerInfo(kUserB, "李静"));
    w.OwnName = [] { return std::string("王明"); };
    w.SelfId = kUserA;
    w.OnSendChatMsg = [&](std::uint32_t to, const std::string& st, const std::string& t, std::uint32_t) {
        client.BroadCastMsg(to, {st, t, 0});
    };
    const TIMHandlerToken heard = client.SetOnRecvBroadCastChatEvent(
        [&](std::uint32_t from, const std::string& st, const std::string& t, std::uint32_t) {
            auto rec = std::make_unique<TIMSendMsgInfoRec>();
            rec->MsgSendId = from;
            rec->MsgSendTime = st;
            rec->MsgInfo = t;
            w.ReceiveMsg(std::move(rec));
        });
    const TIMHandlerToken typed = client.SetOnRecInputMsgEvent([&](std::uint32_t from, std::uint8_t) {
        if (from == kUserB)
            w.InputHint(0);
    });
    w.show();
    const auto pump = [&](const std::function<bool()>& c) {
        return testkit::waitFor(
            [&] {
                main.pump();
                QApplication::processEvents();
                return c();
            },
            std::chrono::seconds(10));
    };
    keyText(&w.HtmlWriter(), "周报收到了吗？");
    QTest::keyClick(&w.HtmlWriter(), Qt::Key_Return);
    ASSERT_TRUE(pump([&] { return w.InputHintLabel().isVisible(); }));
    EXPECT_EQ(w.InputHintLabel().text(), QString::fromUtf8("李静 正在输入"));
    // The answer comes while she is still shown typing.
    ASSERT_TRUE(pump([&] { return w.HtmlSender().toPlainText().contains(QString::fromUtf8("周报在这里")); }));
    her->stop();
    EXPECT_NE(bytesOf(journal).find("1517 " + std::to_string(kUserA) + " "), std::string::npos);
}

TEST(IMPersonChat, TheChatManagersFormRunsItsMessagesFromTheLoop) {
    imtest::IMFolder folder;
    EXPECT_EQ(CreatePersonChatForm({300001, ctGroup, "价值投资交流群", ""}), nullptr);
    std::unique_ptr<IIMChatForm> form = CreatePersonChatForm({20002, ctPerson, "张三", "日常交流"});
    ASSERT_TRUE(form);
    auto* window = static_cast<TIMPersonChatForm&>(*form).Form();
    ASSERT_TRUE(window);
    window->SetPersonData(peerInfo(20002, "张三"));
    EXPECT_EQ(window->Title(), "与张三聊天");
    form->ShowFront();
    TIMSendMsgInfoRec rec;
    rec.MsgSendId = 20002;
    rec.MsgSendTime = "20240105 093000";
    rec.MsgInfo = "<b>早</b>上好";
    form->PostMessage(MakeIMMessage(WM_IM_CHAT_SHOW, 0, 0, rec));
    form->PostMessage(MakeIMMessage(2051));
    form->PostMessage(MakeIMMessage(WM_IM_CHAT_SHOW));  // no record
    form->PostMessage(MakeIMMessage(2051, 9));
    // Posted: nothing runs inside the caller's step.
    EXPECT_FALSE(window->HtmlSender().toPlainText().contains(QString::fromUtf8("早上好")));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(window->HtmlSender().toPlainText().contains(QString::fromUtf8("早上好")));
    // A plain text (an offline line) starts below its title.
    EXPECT_TRUE(window->HtmlSender().toPlainText().contains(QString::fromUtf8("张三 09:30:00\n早上好")))
        << window->HtmlSender().toPlainText().toStdString();
    EXPECT_TRUE(window->InputHintLabel().isVisible());
    // A line sent goes under the own user's name from the log-on, not the
    // terminal's account.
    TIMLocalData::CreateInstance().LocalUserInfo().IMUserName = "王明";
    keyText(&window->HtmlWriter(), "ok");
    window->DoSendMsg();
    EXPECT_TRUE(window->HtmlSender().toPlainText().contains(QString::fromUtf8("王明 ")))
        << window->HtmlSender().toPlainText().toStdString();
    EXPECT_FALSE(window->HtmlSender().toPlainText().contains(QString::fromStdString(IMUserName())));
    TIMLocalData::FreeInstance();
    // A stranger's window is the stranger chat; what is posted after it goes is dropped.
    std::unique_ptr<IIMChatForm> stranger = CreatePersonChatForm({20505, ctNone, "临时会话", ""});
    ASSERT_TRUE(dynamic_cast<TIMStrangerChat*>(static_cast<TIMPersonChatForm&>(*stranger).Form()));
    stranger->PostMessage(MakeIMMessage(WM_IM_CHAT_SHOW, 0, 0, rec));
    stranger.reset();
    QApplication::processEvents();
}

TEST(IMPersonChat, ACaptureGoesIntoTheInputAndAnEmptyChoiceSendsNothing) {
    imtest::IMFolder folder;
    TfrmIMPersonChat w(TChatInfo{20002, 0, ctPerson, "张三", ""});
    w.show();
    QImage shot(201, 151, QImage::Format_RGB32);
    shot.fill(QColor(30, 90, 160));
    w.DealScreenCutData(QImage());  // no picture: nothing
    EXPECT_EQ(w.HtmlWriter().InnerHtml().find(".jpg"), std::string::npos);
    w.DealScreenCutData(shot);
    const std::string html = w.HtmlWriter().InnerHtml();
    const std::size_t at = html.find(".jpg");
    ASSERT_NE(at, std::string::npos) << html;
    int jpegs = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(IMTempDir()))
        if (e.path().extension() == ".jpg") {
            ++jpegs;
            EXPECT_EQ(QImage(QString::fromStdString(e.path().string())).size(), QSize(201, 151));
        }
    EXPECT_EQ(jpegs, 1);

    // The open dialog cancelled: no box, no transfer.
    int boxes = 0, sends = 0;
    w.ShowMessageBox = [&](const std::string&, const std::string&) { ++boxes; };
    w.OnDropFile = [&](const fs::path&) { ++sends; };
    w.ChooseFile = [] { return std::optional<fs::path>{}; };
    w.DoSendFile();
    EXPECT_EQ(boxes + sends, 0);
    w.ChooseFile = [&] { return std::optional<fs::path>(fs::path(folder.dir().path())); };  // a folder
    w.DoSendFile();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(sends, 0);
}
