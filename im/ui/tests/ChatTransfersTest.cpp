// Two chat windows of two users, each with its transfer manager over the
// loopback IM server and the file relay: a pasted picture and a file go
// from one to the other, with their frames and notices (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "im/common/IMCommon.h"
#include "im/common/uIMSetOption.h"
#include "im/protocol/uIMClient.h"
#include "im/tests/IMTestSupport.h"
#include "im/ui/tests/TransferPairRig.h"
#include "im/ui/uIMChatTransfers.h"
#include "im/ui/ufrmIMChatBase.h"
#include "im/ui/ufrmIMFileFrames.h"
#include "im/user/IMMessages.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/ImFileServer.h"

using namespace im;
using namespace im::ui;

namespace {

// The folder the view's last "(接收成功)" link opens when clicked (empty
// when it opens none).
std::filesystem::path FolderOfReceivedLink(TIMChatBaseForm& AForm) {
    const QString body = QString::fromStdString(AForm.HtmlSender().BodyHtml());
    const QRegularExpression link(QStringLiteral("href=[\"']([^\"']*!!\\(01\\)[^\"']*)[\"']"),
                                  QRegularExpression::CaseInsensitiveOption);
    QString href;
    for (auto it = link.globalMatch(body); it.hasNext();)
        href = it.next().captured(1);
    std::filesystem::path opened;
    const auto open = AForm.OpenFolder;
    AForm.OpenFolder = [&](const std::filesystem::path& p) { opened = p; };
    Q_EMIT AForm.HtmlSender().anchorClicked(QUrl(href));
    AForm.OpenFolder = open;
    return opened;
}

}  // namespace
namespace fs = std::filesystem;
using imtest::kUserA;
using imtest::kUserB;

namespace {

std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ChatSide {
    std::unique_ptr<TIMClient> client;
    TIMChatTransfers transfers;
    std::unique_ptr<TIMFileManager> manager;
    std::unique_ptr<TIMChatBaseForm> form;
};

struct TransferChatRig : imtest::TransferPairRig {
    ChatSide A, B;

    TransferChatRig() {
        if (!a || !b)
            return;
        make(A, a, kUserA, kUserB, "李静", "张三");
        make(B, b, kUserB, kUserA, "张三", "李静");
        // Chat texts travel as the chat manager would pass them on.
        A.form->OnSendChatMsg = [this](std::uint32_t, const std::string& st, const std::string& t, std::uint32_t) {
            deliver(*B.form, st, t, "张三");
        };
        B.form->OnSendChatMsg = [this](std::uint32_t, const std::string& st, const std::string& t, std::uint32_t) {
            deliver(*A.form, st, t, "李静");
        };
    }
    ~TransferChatRig() {
        A.manager.reset();
        B.manager.reset();
    }
    void make(ChatSide& s, ZrPtr<IBaseNimraClient> c, std::uint32_t self, std::uint32_t peer, const char* peerName,
              const char* ownName) {
        WireTransfers(s, c, self, peer);
        s.form = std::make_unique<TIMChatBaseForm>(TChatInfo{peer, 0, ctPerson, peerName, "日常交流"});
        const std::string own = ownName;
        s.form->OwnName = [own] { return own; };
        s.form->SelfId = self;
        s.transfers.Register(s.form.get());
        s.form->show();
    }
    static void deliver(TIMChatBaseForm& to, const std::string& stamp, const std::string& text, const char* from) {
        auto rec = std::make_unique<TIMSendMsgInfoRec>();
        rec->MsgSendTime = stamp;
        rec->MsgInfo = text;
        rec->MsgSendName = from;
        to.DisplayAMsg(std::move(rec), true);
    }
};

void typeInto(QWidget* w, const char* text) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(text));
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(IMChatTransfers, APastedPictureAndAFileGoFromOneWindowToTheOther) {
    TransferChatRig rig;
    ASSERT_TRUE(rig.A.manager && rig.B.manager);

    // A pastes a bitmap and sends it with a line: B waits, then shows it.
    QImage bitmap(90, 60, QImage::Format_RGB32);
    bitmap.fill(QColor(40, 120, 200));
    auto* mime = new QMimeData;
    mime->setImageData(bitmap);
    QApplication::clipboard()->setMimeData(mime);
    typeInto(&rig.A.form->HtmlWriter(), "图在这里");
    QTest::keyClick(&rig.A.form->HtmlWriter(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&rig.A.form->HtmlWriter(), Qt::Key_Return);
    EXPECT_NE(rig.B.form->HtmlSender().BodyHtml().find("wait.gif"), std::string::npos);
    ASSERT_TRUE(rig.pump([&] { return rig.A.form->PictureTransfers() == 1; }));
    ASSERT_TRUE(rig.pump([&] { return rig.B.form->PictureTransfers() == 0 && rig.A.form->PictureTransfers() == 0; }));
    EXPECT_EQ(rig.B.form->HtmlSender().BodyHtml().find("wait.gif"), std::string::npos);
    typeInto(&rig.B.form->HtmlWriter(), "收到，周报呢？");
    QTest::keyClick(&rig.B.form->HtmlWriter(), Qt::Key_Return);

    // A sends a file: B's window gets a receive frame on its side page.
    const fs::path file = fs::path(rig.folder.dir().path()) / "行业周报.pdf";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 100 * 1024; ++i)
            out.put(char(i * 7));
    }
    // Dropped on the input, as a user drags it from the file manager.
    auto* drop = new QMimeData;
    drop->setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    EXPECT_TRUE(rig.A.form->DropFiles(drop, true));
    delete drop;
    QMimeData words;  // text and folders are no files to send
    words.setText("x");
    words.setUrls({QUrl::fromLocalFile(QString::fromStdString(rig.folder.dir().path().string()))});
    EXPECT_FALSE(rig.A.form->DropFiles(&words, true));
    EXPECT_EQ(rig.A.transfers.FrameCount(), 1u);
    ASSERT_TRUE(rig.pump([&] { return rig.B.transfers.FrameCount() == 1; }));
    EXPECT_EQ(rig.B.form->SidePages().tabText(0), QString::fromUtf8("文件传送"));
    EXPECT_EQ(rig.B.form->width(), 905);
    TIMFileReceiverFrame* frame = nullptr;
    for (QWidget* w : rig.B.form->findChildren<QWidget*>())
        if (auto* f = dynamic_cast<TIMFileReceiverFrame*>(w))
            frame = f;
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->CancelCaption(), QString::fromUtf8("拒接"));

    // The window for the eye: header, both titles, the picture, the frame.
    QApplication::processEvents();
    const QImage shot = rig.B.form->grab().toImage();
    shot.save(QString::fromStdString((testkit::binDir().parent_path() / "im-chat-window.png").string()));

    frame->Accept();
    ASSERT_TRUE(rig.pump([&] { return rig.B.transfers.FrameCount() == 0 && rig.A.transfers.FrameCount() == 0; }));
    const fs::path got = rig.B.transfers.ReceiveFolder / "行业周报.pdf";
    EXPECT_EQ(fileBytes(got), fileBytes(file));
    EXPECT_TRUE(rig.B.form->HtmlSender().toPlainText().contains(QString::fromUtf8("行业周报.pdf(接收成功)")));
    // Its link opens the folder the file went to ("RecvFilePath").
    EXPECT_EQ(FolderOfReceivedLink(*rig.B.form), fs::canonical(rig.B.transfers.ReceiveFolder));
    EXPECT_TRUE(rig.A.form->HtmlSender().toPlainText().contains(QString::fromUtf8("行业周报.pdf————传送成功")));
    EXPECT_TRUE(rig.B.form->SidePane().isHidden());  // the last page went
    EXPECT_EQ(rig.B.form->width(), 630);
}

// The receive frame's save-as choice is asked while transfers go on: the
// offer may end (the sender cancels) while the folder dialog is up, and the
// frame goes with it; a folder chosen for a frame still there is used.
TEST(IMChatTransfers, SaveAsWhileTheSenderCancelsAndSaveAsIntoAChosenFolder) {
    TransferChatRig rig;
    ASSERT_TRUE(rig.A.manager && rig.B.manager);
    const auto offer = [&](const char* AName) -> TIMFileReceiverFrame* {
        const fs::path file = fs::path(rig.folder.dir().path()) / AName;
        {
            std::ofstream out(file, std::ios::binary);
            out << std::string(20 * 1024, 'x');
        }
        const std::size_t before = rig.B.transfers.FrameCount();
        if (!rig.A.transfers.SendFile(kUserB, file) ||
            !rig.pump([&] { return rig.B.transfers.FrameCount() == before + 1; }))
            return nullptr;
        TIMFileReceiverFrame* frame = nullptr;
        for (QWidget* w : rig.B.form->findChildren<QWidget*>())  // the frames have no meta-object
            if (auto* f = dynamic_cast<TIMFileReceiverFrame*>(w); f && f->isVisible())
                frame = f;
        return frame;
    };
    const auto saveAs = [](TIMFileReceiverFrame* AFrame) {
        for (QPushButton* b : AFrame->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8("另存为"))
                return b;
        return static_cast<QPushButton*>(nullptr);
    };
    const auto folderDialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                return d;
        return static_cast<QFileDialog*>(nullptr);
    };

    // The sender cancels while the dialog is up: the frame and its dialog go
    // (the window's loop frees the frame while the user still looks at the
    // dialog), and nothing is accepted afterwards.
    TIMFileReceiverFrame* first = offer("撤回的周报.txt");
    ASSERT_TRUE(first);
    QPointer<TIMFileReceiverFrame> gone = first;
    bool ended = false, done = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(rig.pump([&] { return folderDialog() != nullptr; }));
        for (QWidget* w : rig.A.form->findChildren<QWidget*>())
            if (auto* f = dynamic_cast<TIMFileSendFrame*>(w); f && f->isVisible())
                f->Cancel();
        ended = rig.pump([&] { return rig.B.transfers.FrameCount() == 0; });
        // Back in the loop that shows the dialog; a moment later the user
        // picks a folder if the dialog is still there.
        QTimer::singleShot(100, [&] {
            if (QFileDialog* dialog = folderDialog()) {
                dialog->setDirectory(QString::fromStdString(rig.folder.dir().path().string()));
                static_cast<QDialog*>(dialog)->accept();
            }
            done = true;
        });
    });
    QPushButton* button = saveAs(first);
    ASSERT_TRUE(button);
    button->click();
    ASSERT_TRUE(rig.pump([&] { return done; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(gone);
    EXPECT_EQ(folderDialog(), nullptr);
    EXPECT_TRUE(rig.pump([&] { return rig.A.transfers.FrameCount() == 0; }));

    // A folder chosen for a frame still there receives the file.
    TIMFileReceiverFrame* second = offer("另存的周报.txt");
    ASSERT_TRUE(second);
    const fs::path chosen = fs::path(rig.folder.dir().path()) / "另存";
    fs::create_directories(chosen);
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(rig.pump([&] { return folderDialog() != nullptr; }));
        folderDialog()->setDirectory(QString::fromStdString(chosen.string()));
        static_cast<QDialog*>(folderDialog())->accept();
    });
    button = saveAs(second);
    ASSERT_TRUE(button);
    button->click();
    ASSERT_TRUE(rig.pump([&] { return rig.B.transfers.FrameCount() == 0 && rig.A.transfers.FrameCount() == 0; }));
    EXPECT_EQ(fileBytes(chosen / "另存的周报.txt"), std::string(20 * 1024, 'x'));
    // The link opens the folder chosen.
    ASSERT_TRUE(rig.pump([&] {
        return rig.B.form->HtmlSender().toPlainText().contains(QString::fromUtf8("另存的周报.txt(接收成功)"));
    }));
    EXPECT_EQ(FolderOfReceivedLink(*rig.B.form), fs::canonical(chosen));
}

// A file's name is the peer's text: both frames show it as it is, never as
// markup (a name may hold anything but a slash).
TEST(IMChatTransfers, AFileNameThatLooksLikeMarkupShowsAsText) {
    TransferChatRig rig;
    ASSERT_TRUE(rig.A.manager && rig.B.manager);
    const std::string name = "<font size=7 color=red><b>周报<img src=x.png width=900>.txt";
    const fs::path file = fs::path(rig.folder.dir().path()) / name;
    {
        std::ofstream out(file, std::ios::binary);
        out << "x";
    }
    ASSERT_TRUE(rig.A.transfers.SendFile(kUserB, file));
    ASSERT_TRUE(rig.pump([&] { return rig.B.transfers.FrameCount() == 1; }));
    for (TIMChatBaseForm* form : {rig.A.form.get(), rig.B.form.get()}) {
        const QLabel* shown = nullptr;
        for (const QLabel* l : form->findChildren<QLabel*>())
            if (l->text() == QString::fromStdString(name))
                shown = l;
        ASSERT_TRUE(shown) << (form == rig.A.form.get() ? "sender" : "receiver");
        EXPECT_EQ(shown->textFormat(), Qt::PlainText);
    }
}
