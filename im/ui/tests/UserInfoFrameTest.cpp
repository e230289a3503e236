// The own-user band: the signature caption cut to width, editing it (what
// is published and what is not), the 100-unit limit typed and pasted, the
// states through a disconnection, the portrait's buttons and its rounded
// corner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <vector>

#include "im/common/uIMConfiger.h"
#include "im/tests/IMTestSupport.h"
#include "im/ui/tests/DialogRig.h"
#include "im/ui/uIMHint.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/uIMUserInfoFrame.h"
#include "im/ui/ufrmIMPersonInfo.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/paths/Paths.h"
#include "testkit/Paths.h"

using namespace im;
using namespace im::ui;

namespace {

// Ten pixels a character.
int TenEach(std::string_view s) { return 10 * Utf8Length(s); }

// Packs the label's colour with red in the low byte, the layout of the constants compared below:
// 0xE1FFFF is red FF, green FF, blue E1.
std::uint32_t LabelColor(QLabel* l) {
    const QColor c = l->palette().color(QPalette::WindowText);
    return std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
}

// One call of OnSetStatus, kept in order. The tests use states to see which part of value was
// meant, Sign or UserState.
struct Published {
    TIMStates states;
    TStateValue value;
};

// A shown band that records what it publishes, on the plain frame or, with true, on the panel's
// one. folder comes first and so outlives the frame.
struct Band {
    imtest::IMFolder folder;
    std::vector<Published> published;
    std::unique_ptr<TIMUserInfoFrame> frame;
    explicit Band(bool ALumo = false) {
        frame = ALumo ? std::make_unique<TIMLumoUserInfo>() : std::make_unique<TIMUserInfoFrame>();
        // Connected before the frame is shown or filled, so nothing it publishes is missed. The
        // lambda holds this, so a Band must stay where it was built.
        frame->OnSetStatus = [this](TIMStates s, const TStateValue& v) { published.push_back({s, v}); };
        frame->show();
    }
    ~Band() {
        // The frame goes before the forms it may have opened, and before published, which its
        // callback writes to.
        frame.reset();
        FreePersonInfoForms();
    }
};

}  // namespace

TEST(IMUserInfoFrame, SignatureCaptionsCutToTheWidth) {
    struct Case {
        const char* text;
        // Text wider than this is cut to its shortest beginning that reaches the width less the
        // dots, and at least one character stays. For 39 that leaves 9, one character of 10
        // reaches it, and the caption comes to 40: it can be a little wider than asked.
        int available;
        const char* caption;
    };
    for (const Case& c : {
             Case{"今天看盘", 40, "今天看盘"},    // 40 fits 40
             Case{"今天看盘", 39, "今..."},       // "..." is 30: the first prefix reaching 9
             Case{"abcdefghij", 80, "abcde..."},  // 50 reaches 80 - 30
             Case{"a&b", 30, "a&b"},              // "&" stays as typed
             Case{"abc", 20, "a..."},             // narrower than the dots: one character
         })
        EXPECT_EQ(ElideSignCaption(c.text, c.available, TenEach), c.caption) << c.text << " " << c.available;
}

// Three rounds in one editor: Return without a change, Escape after typing, and Return after a
// change. The last one publishes.
TEST(IMUserInfoFrame, LeavingUnchangedOrWithEscPublishesNothing) {
    Band b;
    b.frame->InitInfo("张三", "今天看盘", 0, STONLINE);
    QLineEdit* e = b.frame->edtSubs();
    b.frame->lblSubsClick();
    ASSERT_TRUE(e->isVisible());
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_FALSE(e->isVisible());
    EXPECT_TRUE(b.frame->lblSubs()->isVisible());

    b.frame->lblSubsClick();
    QTest::keyClicks(e, "abc");
    QTest::keyClick(e, Qt::Key_Escape);
    // Escape puts the old text back into the editor too, so the next round starts from it and not
    // from the typed "abc".
    EXPECT_EQ(e->text().toStdString(), "今天看盘");
    // Covers both rounds so far, the unchanged Return and the Escape.
    EXPECT_TRUE(b.published.empty());
    EXPECT_EQ(b.frame->lblSubs()->text().toStdString(), "今天看盘");

    b.frame->lblSubsClick();
    // The result below is the old text with "!" behind it, so opening the editor must not leave
    // the text selected, or typing would replace it.
    QTest::keyClicks(e, "!");
    QTest::keyClick(e, Qt::Key_Return);
    ASSERT_EQ(b.published.size(), 1u);
    // Compared as a whole and not as a bit, so a state sent along with the signature would fail
    // here.
    EXPECT_EQ(b.published[0].states, unsigned(stSign));
    EXPECT_EQ(b.published[0].value.Sign, "今天看盘!");
    EXPECT_EQ(b.frame->lblSubs()->text().toStdString(), "今天看盘!");
}

TEST(IMUserInfoFrame, TheEditorHoldsAHundredUnitsTypedOrPasted) {
    Band b;
    b.frame->InitInfo("张三", "", 0, STONLINE);
    QLineEdit* e = b.frame->edtSubs();
    b.frame->lblSubsClick();
    QTest::keyClicks(e, QString(120, QChar('x')));
    EXPECT_EQ(e->text().size(), 100);
    // Emptied so that the paste has the full hundred units to fill.
    e->clear();
    // 60 and 60 make 120 units. A paste cut at 100 keeps all 60 of the first character and 40 of
    // the second, so the last one shows that the end was dropped, not the start or the whole
    // paste.
    QApplication::clipboard()->setText(QString(60, QChar(0x770B)) + QString(60, QChar(0x76D8)));
    e->paste();
    EXPECT_EQ(e->text().size(), 100);
    EXPECT_EQ(e->text().right(1), QString(QChar(0x76D8)));
}

// The prompt has the same words in both bands but its own colour in each.
TEST(IMUserInfoFrame, AnEmptySignatureAsksForOneInTheBandsColour) {
    {
        Band b;
        b.frame->InitInfo("张三", "", 0, STONLINE);
        EXPECT_EQ(b.frame->lblSubs()->text().toStdString(), "编辑我的签名");
        // 8421504 is 0x808080, a middle gray.
        EXPECT_EQ(LabelColor(b.frame->lblSubs()), 8421504u);
    }
    {
        Band b(true);
        b.frame->InitInfo("张三", "", 0, STONLINE);
        EXPECT_EQ(b.frame->lblSubs()->text().toStdString(), "编辑我的签名");
        EXPECT_EQ(LabelColor(b.frame->lblSubs()), 0xE1FFFFu);  // clInfoBk
        // Filling the same band again with a real signature has to change the colour as well as
        // the text.
        b.frame->InitInfo("张三", "今天看盘", 0, STONLINE);
        EXPECT_EQ(LabelColor(b.frame->lblSubs()), 0xFFFFFFu);
    }
}

TEST(IMUserInfoFrame, OffLineKeepsTheLastStatusAndReconnectionPublishesIt) {
    Band b;
    b.frame->InitInfo("张三", "", 0, STONLINE);
    // Setting the status this way publishes nothing: the two entries counted below come from the
    // disconnection and the reconnection.
    b.frame->UpdateStatus(STBUSY);
    EXPECT_EQ(b.frame->lblState()->text().toStdString(), "[忙碌]");
    EXPECT_EQ(b.frame->HeadControl().StateImgIndex(), 2);
    b.frame->Disconnect();
    EXPECT_EQ(b.frame->lblState()->text().toStdString(), "");
    EXPECT_EQ(b.frame->HeadControl().StateImgIndex(), 5);
    // Disconnecting changes what is shown and published, not the remembered status, which the
    // reconnection needs.
    EXPECT_EQ(b.frame->LastStatus(), STBUSY);
    EXPECT_FALSE(b.frame->pnlSubs()->isEnabled());
    b.frame->AutoReConnected();
    // First offline, then the remembered busy state.
    ASSERT_EQ(b.published.size(), 2u);
    EXPECT_EQ(b.published[0].value.UserState, STOFFLINE);
    EXPECT_EQ(b.published[1].states, unsigned(stState));
    EXPECT_EQ(b.published[1].value.UserState, STBUSY);
    EXPECT_EQ(b.frame->lblState()->text().toStdString(), "[忙碌]");

    // Actions are found by position, so a change in the menu's order changes what this triggers.
    b.frame->mnuPopupState()->actions()[1]->trigger();  // "隐身"
    EXPECT_EQ(b.published.back().value.UserState, STHIDE);
    EXPECT_EQ(b.frame->lblState()->text().toStdString(), "[隐身]");
}

// The left button on the portrait opens the own-information window,
// modally, on the last status; what it saves and chooses comes back to the
// band. The right button opens the status menu; off line the portrait
// takes no clicks and the window is read-only.
TEST(IMUserInfoFrame, LeftOpensTheOwnInformationRightTheStatusMenu) {
    // Declared before the band, so the session is still there while the band and its forms are
    // destroyed.
    dialogstest::DialogRig rig;
    ASSERT_TRUE(rig.logOn());
    Band b;
    b.frame->InitInfo("王明", "专注价值投资", 3, STBUSY);
    TIMControlHost* head = b.frame->HeadHost();
    QTest::mouseClick(head, Qt::LeftButton, {}, {10, 10});
    ASSERT_TRUE(TIMSetInfoForm::Exists());
    TIMSetInfoForm& form = TIMSetInfoForm::Instance();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(form.windowTitle(), "设置个人信息");
    // The window starts from the band's last status, handed over when the portrait is clicked.
    EXPECT_EQ(form.btnState()->property("state").toInt(), int(STBUSY));
    EXPECT_FALSE(b.frame->mnuPopupState()->isVisible());
    // The province comes with an answer that arrives later, so events are run until it is in the
    // field.
    ASSERT_TRUE(rig.pump([&] { return form.Edit("edtProvince")->text() == "上海"; })) << rig.journalText();
    // A portrait chosen there shows in the band; a signature saved there too,
    // and goes to the server.
    const gfx::Bitmap* portrait = TIMPortrait::CreatePortraitFrame().GetPortrait(7);
    form.PortraitChosen(7);
    EXPECT_EQ(b.frame->HeadControl().HeadImg(), portrait);
    form.mmoSig()->setPlainText("今天看盘");
    form.btnOK()->click();
    EXPECT_FALSE(form.isVisible());
    // The band changes at once; the journal of the server is waited for after it.
    EXPECT_EQ(b.frame->lblSubs()->text().toStdString(), "今天看盘");
    ASSERT_TRUE(rig.pump([&] {
        return rig.journalText().find("1536 " + std::to_string(imtest::kUserA)) != std::string::npos &&
               rig.journalText().find("signature=今天看盘") != std::string::npos;
    })) << rig.journalText();
    // A state chosen in the window is the band's.
    form.mnuPopupState()->actions()[4]->trigger();  // "离开"
    EXPECT_EQ(b.frame->lblState()->text().toStdString(), "[离开]");
    EXPECT_EQ(b.published.back().value.UserState, STAWAY);

    // The right button opens the menu; after the left one above it had to stay closed.
    QTest::mouseClick(head, Qt::RightButton, {}, {10, 10});
    EXPECT_TRUE(b.frame->mnuPopupState()->isVisible());
    b.frame->mnuPopupState()->hide();
    // Closed first, so that finding it still closed after the next left click proves that the
    // click was ignored. The form itself lives on and follows the connection while hidden.
    form.hide();
    // Off line the window is read-only and the portrait takes no clicks;
    // back on line it is editable again.
    b.frame->Disconnect();
    EXPECT_TRUE(form.InfoReadOnly());
    // isHidden is asked because the form is closed: isVisible would be false for any child of a
    // hidden window.
    EXPECT_FALSE(form.lblConnectInfo()->isHidden());
    QTest::mouseClick(head, Qt::LeftButton, {}, {10, 10});
    EXPECT_FALSE(form.isVisible());
    b.frame->AutoReConnected();
    EXPECT_FALSE(form.InfoReadOnly());
    EXPECT_TRUE(form.lblConnectInfo()->isHidden());
    TIMHintWindow::FreeHintWindow();
}

TEST(IMUserInfoFrame, ThePanelsBandShowsTheShippedLogo) {
    platform::paths::setInstallRoot(testkit::binDir().parent_path());
    TConfigerData::FreeConfigData();
    {
        Band b(true);
        // The cast holds because Band(true) creates this class.
        auto* band = static_cast<TIMLumoUserInfo*>(b.frame.get());
        EXPECT_FALSE(band->imgLogo()->pixmap().isNull());
        b.frame->InitInfo("张三", "今天看盘 & 复盘", 3, STBUSY);
        // Lets pending layout and paint events run before visibility is read and the band is
        // grabbed.
        QApplication::processEvents();
        EXPECT_EQ(b.frame->lblSubs()->text().toStdString(), "今天看盘 & 复盘");
        EXPECT_FALSE(b.frame->lblState()->isVisible());  // the panel's band shows no state text
        // The band, twice enlarged, goes into the build folder.
        const std::filesystem::path shot = testkit::binDir().parent_path() / "im" / "user-band.png";
        std::filesystem::create_directories(shot.parent_path());
        EXPECT_TRUE(b.frame->grab().scaled(b.frame->size() * 2).save(QString::fromStdString(shot.string())));
    }
    // The band went with the block above, so the shared portraits and the configuration are
    // dropped after their last use.
    TIMPortrait::SetPortraitFrame(nullptr);
    TIMPortraitGray::FreePortraitGrayFrame();
    TConfigerData::FreeConfigData();
    platform::paths::setInstallRoot({});
}

TEST(IMUserInfoFrame, ThePortraitLeavesItsRoundedCornerUntouched) {
    THeadControl h;
    h.SetBounds(36, 36);
    // With an edge of 1 the portrait covers 1 to 34 in both directions of the 36.
    h.SetEdge(1);
    // Face and ground differ in colour, so each pixel read below shows whether the portrait
    // covered it.
    gfx::Bitmap face(36, 36, 0x0000FF);
    h.AssignHeadImg(&face);
    gfx::Bitmap out(36, 36, 0x00FF00);
    {
        gfx::ImageCanvas c(out);
        h.Paint(c);
    }
    EXPECT_EQ(out.pixel(0, 0), 0x00FF00u);  // outside Edge
    EXPECT_EQ(out.pixel(1, 1), 0x00FF00u);  // cut by the 4 x 4 corner
    EXPECT_EQ(out.pixel(18, 18), 0x0000FFu);
    // The first column inside the edge, at mid height, is covered: the rounding takes the corner
    // and not the whole side.
    EXPECT_EQ(out.pixel(1, 18), 0x0000FFu);
}

// The displayer passes calls on to a band that a parent widget may own and destroy, so it has to
// notice when the band is gone.
TEST(IMUserInfoFrame, TheDisplayerDrivesItsBandUntilTheParentTakesItAway) {
    imtest::IMFolder folder;
    std::vector<TIMUserState> published;
    TIMSingleInfoDisplayer d([&](TIMStates, const TStateValue& v) { published.push_back(v.UserState); }, tfmInplace);
    ASSERT_NE(dynamic_cast<TIMLumoUserInfo*>(d.Frame()), nullptr);
    d.InitInfo("张三", "", 0, STONLINE);
    d.UpdateUserStatus(STAWAY);
    d.Disconnect();
    d.AutoReConnected();
    // UpdateUserStatus adds nothing here; the entries are the disconnection and then the
    // remembered away state.
    EXPECT_EQ(published, (std::vector<TIMUserState>{STOFFLINE, STAWAY}));
    {
        QWidget panel;
        panel.resize(800, 300);
        // The band becomes a child of the panel, as wide as the panel and 44 high. Qt deletes
        // children with their parent, so the end of this block destroys the band.
        d.SetParent(&panel);
        EXPECT_EQ(d.Frame()->parentWidget(), &panel);
        EXPECT_EQ(d.Frame()->geometry(), QRect(0, 0, 800, 44));
    }
    EXPECT_EQ(d.Frame(), nullptr);  // gone with the panel: the calls do nothing
    d.InitInfo("张三", "", 0, STONLINE);
    d.UndoSubs();
}
