// Two chat windows of two users, each with its transfer manager over the
// loopback IM server and the file relay: a pasted picture and a file go
// from one to the other, with their frames and notices (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>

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
    EXPECT_TRUE(rig.A.form->HtmlSender().toPlainText().contains(QString::fromUtf8("行业周报.pdf————传送成功")));
    EXPECT_TRUE(rig.B.form->SidePane().isHidden());  // the last page went
    EXPECT_EQ(rig.B.form->width(), 630);
}
