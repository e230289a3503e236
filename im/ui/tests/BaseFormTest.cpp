// The skinned base window and frame: the registry's ids, close and show,
// the resize borders, maximising, the round frame, the yes/no question.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "im/common/uIMConfiger.h"
#include "im/ui/uIMHint.h"
#include "im/ui/ufrmIMBaseForm.h"
#include "platform/paths/Paths.h"
#include "testkit/Paths.h"

using namespace im::ui;

TEST(IMBaseForm, IdsCountUpAndTheRegistryFollowsTheWindows) {
    auto a = std::make_unique<TIMBaseForm>();
    auto b = std::make_unique<TIMBaseForm>();
    auto c = std::make_unique<TIMBaseForm>();
    EXPECT_EQ(b->FormId(), a->FormId() + 1);
    EXPECT_EQ(c->FormId(), a->FormId() + 2);
    EXPECT_EQ(GetIMFormList().at(b->FormId()).data(), b.get());
    const auto bid = b->FormId();
    b.reset();
    EXPECT_EQ(GetIMFormList().count(bid), 0u);
    TIMBaseForm d;
    EXPECT_EQ(d.FormId(), c->FormId() + 1);  // never reused
    EXPECT_EQ(d.windowTitle(), "iZelm");
    d.SetFormCaption("<b>张三</b>");
    EXPECT_EQ(d.lblFormCaption()->text(), "<b>张三</b>");
    EXPECT_EQ(d.lblFormCaption()->textFormat(), Qt::PlainText);
    EXPECT_EQ(d.windowTitle(), "<b>张三</b>");
}

TEST(IMBaseForm, CloseHidesANonModalWindowAndEndsAModalRun) {
    TIMBaseForm f;
    f.show();
    f.btnClose()->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.IsHiden());
    EXPECT_EQ(GetIMFormList().count(f.FormId()), 1u);
    f.ShowNormal();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.IsHiden());

    TIMDialogBaseForm d;
    QTimer::singleShot(0, &d, [&] { d.btnOK()->click(); });
    EXPECT_TRUE(d.ShowOut());
    QTimer::singleShot(0, &d, [&] { d.btnClose()->click(); });
    EXPECT_FALSE(d.ShowOut());
    EXPECT_FALSE(d.IsHiden());

    // A dialog shows centred on the screen, where it stays (no jump after
    // it appeared); one its owner placed keeps its place.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QPoint placed : {QPoint(0, 0), QPoint(40, 30)}) {
        TIMDialogBaseForm dialog;
        if (!placed.isNull())
            dialog.move(placed);
        QPoint shownAt;
        QTimer::singleShot(0, &dialog, [&] {
            shownAt = dialog.pos();
            dialog.btnClose()->click();
        });
        dialog.ShowOut();
        EXPECT_EQ(shownAt, placed.isNull() ? screen.center() - dialog.rect().center() : placed);
    }
}

TEST(IMBaseForm, BordersAreSixteenPixelsDeepCornersFirst) {
    const QRect w(100, 100, 300, 200);  // right 399, bottom 299
    const struct {
        QPoint at;
        Qt::Edges edges;
    } cases[] = {
        {{115, 115}, Qt::TopEdge | Qt::LeftEdge},
        {{116, 116}, {}},
        {{116, 115}, Qt::TopEdge},
        {{115, 116}, Qt::LeftEdge},
        {{384, 100}, Qt::TopEdge | Qt::RightEdge},
        {{383, 200}, {}},
        {{384, 200}, Qt::RightEdge},
        {{100, 299}, Qt::BottomEdge | Qt::LeftEdge},
        {{399, 299}, Qt::BottomEdge | Qt::RightEdge},
        {{250, 284}, Qt::BottomEdge},
        {{250, 283}, {}},
        {{99, 150}, {}},  // outside
    };
    for (const auto& c : cases)
        EXPECT_EQ(BorderHitTest(w, c.at, false), c.edges) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(BorderHitTest(w, {115, 115}, true), Qt::Edges{});
    // A tiny window: the corners still win.
    EXPECT_EQ(BorderHitTest(QRect(0, 0, 20, 20), {10, 10}, false), Qt::TopEdge | Qt::LeftEdge);
}

TEST(IMBaseForm, MaximisedLosesBordersAndDragAndIsEightLessOnThePrimaryScreen) {
    const QRect avail(0, 0, 1920, 1040);
    EXPECT_EQ(MaximisedGeometry(avail, true), QRect(0, 0, 1920, 1032));
    EXPECT_EQ(MaximisedGeometry(QRect(1920, 0, 1280, 1024), false), QRect(1920, 0, 1280, 1024));

    TIMBaseForm f;
    f.setGeometry(200, 200, 400, 300);
    f.show();
    QApplication::processEvents();
    const QRect normal = f.geometry();
    const QPoint corner = f.frameGeometry().topLeft() + QPoint(3, 3);
    EXPECT_EQ(f.SizingEdgesAt(corner), Qt::TopEdge | Qt::LeftEdge);
    f.btnRestore()->click();
    EXPECT_TRUE(f.IsFormMaximised());
    QScreen* screen = f.screen();
    EXPECT_EQ(f.geometry().height(), screen->availableGeometry().height() - 8);
    EXPECT_EQ(f.SizingEdgesAt(f.frameGeometry().topLeft() + QPoint(3, 3)), Qt::Edges{});
    f.btnRestore()->click();
    EXPECT_FALSE(f.IsFormMaximised());
    EXPECT_EQ(f.geometry(), normal);

    // A dialog hides its restore button: a double click on the title changes nothing.
    TIMDialogBaseForm d;
    d.show();
    const QRect before = d.geometry();
    d.btnRestoreClick();
    EXPECT_FALSE(d.IsFormMaximised());
    EXPECT_EQ(d.geometry(), before);
}

TEST(IMBaseForm, RoundCornersClipTheWindowAndDrawAGreyFrame) {
    struct Round : TIMBaseForm {
        unsigned RunStyle() const override { return rslRoundCorner | rslSizable; }
    } round;
    round.resize(300, 200);
    round.show();
    QApplication::processEvents();
    const QImage shot = round.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(150, 0)), QColor(128, 128, 128));
    EXPECT_EQ(QColor(shot.pixel(0, 100)), QColor(128, 128, 128));
    EXPECT_FALSE(round.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(round.mask().contains(QPoint(150, 0)));
    TIMBaseForm plain;
    plain.show();
    EXPECT_TRUE(plain.mask().isEmpty());
}

TEST(IMBaseForm, ToolButtonsShowTheirHintInTheSharedHintWindow) {
    struct Form : TIMBaseForm {
        Form() { FinishCreate(); }
    } f;
    f.show();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.btnClose(), &enter);
    ASSERT_TRUE(TIMHintWindow::Exists());
    EXPECT_EQ(TIMHintWindow::CreateHintWindow().CurrentHint(), "关闭");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.btnClose(), &leave);
    EXPECT_EQ(TIMHintWindow::CreateHintWindow().CurrentHint(), "");
    TIMHintWindow::FreeHintWindow();
}

TEST(IMBaseFrame, KeepsRightsAndTheConnectionFlag) {
    TfrmIMBaseFrame frame;
    EXPECT_TRUE(frame.IsConnect());
    frame.SetIsConnect(false);
    EXPECT_FALSE(frame.IsConnect());
    frame.AddPrincipal("F_IM");
    EXPECT_EQ(frame.Principals(), std::vector<std::string>{"F_IM"});
    EXPECT_EQ(frame.size(), QSize(320, 240));
}

TEST(IMConfirmForm, AsksAPlainQuestion) {
    TIMConfirmForm form("<i>确定要删除该成员吗？</i>");
    EXPECT_EQ(form.lblInfo()->textFormat(), Qt::PlainText);
    EXPECT_EQ(form.windowTitle(), "iZelm");
    QTimer::singleShot(0, &form, [&] { form.btnOK()->click(); });
    EXPECT_TRUE(form.ShowOut());
    QTimer::singleShot(0, &form, [&] { form.btnCancel()->click(); });
    EXPECT_FALSE(form.ShowOut());
}

TEST(IMBaseForm, TitleButtonsShowTheSkinsPicturesAndTheRestoreGlyphFollowsTheState) {
    const auto glyphAt = [](const QWidget& AForm, const QWidget* AButton, QPoint AAt) {
        return QColor(const_cast<QWidget&>(AForm).grab().toImage().pixel(AButton->mapTo(&AForm, AAt)));
    };
    const QColor ink(64, 64, 64);
    {
        // The shipped skin: pictures, no glyph texts drawn.
        platform::paths::setInstallRoot(testkit::binDir().parent_path());
        TConfigerData::FreeConfigData();
        TIMBaseForm f;
        f.setGeometry(100, 100, 400, 300);
        f.show();
        QApplication::processEvents();
        EXPECT_EQ(glyphAt(f, f.btnMin(), {12, 11}), ink);    // the minimise bar
        EXPECT_EQ(glyphAt(f, f.btnClose(), {18, 8}), ink);   // the cross's middle
        EXPECT_EQ(glyphAt(f, f.btnRestore(), {9, 4}), ink);  // the maximise square's corner
        // The strip's right end, four times enlarged, goes into the build folder.
        const QRect strip(f.btnMin()->mapTo(&f, QPoint(0, 0)), QSize(26 + 26 + 38, 17));
        const std::filesystem::path shot = testkit::binDir().parent_path() / "im" / "title-buttons.png";
        std::filesystem::create_directories(shot.parent_path());
        EXPECT_TRUE(f.grab(strip).scaled(strip.size() * 4).save(QString::fromStdString(shot.string())));
        f.btnRestore()->click();
        QApplication::processEvents();
        EXPECT_NE(glyphAt(f, f.btnRestore(), {9, 4}), ink);   // the restore glyph leaves it empty
        EXPECT_EQ(glyphAt(f, f.btnRestore(), {9, 12}), ink);  // its front window's corner
        // Fuchsia is transparent: the title's gradient shows through.
        EXPECT_NE(glyphAt(f, f.btnMin(), {2, 2}), QColor(255, 0, 255));
        f.btnRestore()->click();
        TConfigerData::FreeConfigData();
        platform::paths::setInstallRoot({});
    }
}
