// The IM windows' drawing functions, image lists and skin pictures,
// offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <set>

#include "im/common/IMGlobals.h"
#include "im/common/uIMConfiger.h"
#include "im/protocol/uIMCommonType.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/IMHost.h"
#include "im/ui/IMSkinImages.h"
#include "im/ui/uIMDM.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/paths/Paths.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

using namespace im;
using namespace im::ui;

// At alpha 51 of 255, white over black gives 255 * 51 / 255 = 51 in each channel. The rectangle
// reaches to 10 on a 4 x 4 bitmap, so the fill has to be clipped.
TEST(IMDrawing, AlphaFillBlendsInsideTheBitmapOnly) {
    gfx::Bitmap b(4, 4, gfx::rgb(0, 0, 0));
    AlphaFillRect(b, {2, 2, 10, 10}, gfx::rgb(255, 255, 255), 51);
    EXPECT_EQ(b.pixel(3, 3), gfx::rgb(51, 51, 51));
    EXPECT_EQ(b.pixel(1, 1), gfx::rgb(0, 0, 0));
    // One pixel wide: nothing.
    AlphaFillRect(b, {0, 0, 1, 4}, gfx::rgb(255, 255, 255), 255);
    EXPECT_EQ(b.pixel(0, 0), gfx::rgb(0, 0, 0));
}

TEST(IMDrawing, GreyCountsRedAndGreenOnly) {
    gfx::Bitmap src(2, 1);
    src.setPixel(0, 0, gfx::rgb(100, 200, 50));
    src.setPixel(1, 0, gfx::rgb(0, 0, 255));
    // Starts empty; MakeGrayBitmap gives it the size of the source.
    gfx::Bitmap grey;
    MakeGrayBitmap(src, grey);
    ASSERT_EQ(grey.width(), 2);
    EXPECT_EQ(grey.pixel(0, 0), gfx::rgb(170, 170, 170));  // (30*100 + 70*200) / 100
    EXPECT_EQ(grey.pixel(1, 0), gfx::rgb(0, 0, 0));
}

TEST(IMDrawing, RectangleHelpers) {
    EXPECT_TRUE(RectsOverlap({0, 0, 10, 10}, {10, 10, 20, 20}));  // touching counts
    EXPECT_FALSE(RectsOverlap({0, 0, 10, 10}, {11, 0, 20, 10}));
    // MakeBoundsRect takes left, top, width and height. Two pixels each way is the smallest
    // drawable size here, and one pixel of width is too little however tall the rectangle is.
    EXPECT_TRUE(IsRectDrawable(MakeBoundsRect(5, 5, 2, 2)));
    EXPECT_FALSE(IsRectDrawable(MakeBoundsRect(5, 5, 1, 9)));
}

TEST(IMDrawing, IconsAndJpegs) {
    gfx::Bitmap b(8, 8, gfx::rgb(255, 0, 255));
    b.setPixel(0, 0, gfx::rgb(1, 2, 3));
    // The second argument is the colour that turns transparent, here the one filling all but the
    // top left pixel.
    const QIcon icon = BitmapToIcon(b, gfx::rgb(255, 0, 255));
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(24, 24).toImage();
    // QIcon may hand out a smaller pixmap than asked for, so this shows that the 8 x 8 bitmap
    // ended up in a 24 x 24 picture.
    EXPECT_EQ(image.size(), QSize(24, 24));
    EXPECT_EQ(qAlpha(image.pixel(23, 23)), 0);
    EXPECT_TRUE(BitmapToIcon(gfx::Bitmap(), 0).isNull());
    EXPECT_EQ(MakeBlankIcon().pixmap(24, 24).toImage().pixel(5, 5), qRgb(255, 255, 255));

    testkit::TempDir dir("im-ui");
    EXPECT_TRUE(SaveBitmapAsJpeg(b, dir / "shot.jpg"));
    // JPEG is lossy, so the size is compared and not the colours.
    EXPECT_EQ(QImage(QString::fromStdString((dir / "shot.jpg").string())).size(), QSize(8, 8));
    // A missing folder is not created; saving just answers false.
    EXPECT_FALSE(SaveBitmapAsJpeg(b, dir / "no" / "folder.jpg"));
}

TEST(IMDrawing, ACoveredWindowAndTheBackgroundUnderAControl) {
    QWidget parent;
    parent.resize(40, 40);
    parent.setAutoFillBackground(true);
    QPalette p = parent.palette();
    p.setColor(QPalette::Window, QColor(10, 20, 30));
    parent.setPalette(p);
    QWidget control(&parent);
    control.setGeometry(10, 10, 8, 8);
    // A window that has not been shown yet counts as covered.
    EXPECT_TRUE(IsWindowCovered(parent));
    parent.show();
    EXPECT_FALSE(IsWindowCovered(parent));

    QImage under(8, 8, QImage::Format_RGB32);
    // White differs from the parent's colour, so the pixel read below proves that something was
    // painted.
    under.fill(Qt::white);
    QPainter painter(&under);
    DrawParentBackground(control, painter);
    // The painter has to finish before the image is read.
    painter.end();
    EXPECT_EQ(under.pixel(4, 4), qRgb(10, 20, 30));
    EXPECT_FALSE(IsKeyDown(0x41));
}

TEST(IMDataModule, EveryListHoldsItsPicturesAtItsSize) {
    const TIMDM& dm = TIMDM::GetIMDM();
    // Pictures are indexed by state number, so the list must reach the last state, STUNKNOWN, and
    // hold one more than its value.
    EXPECT_EQ(dm.ImageListState().count(), STUNKNOWN + 1);
    EXPECT_EQ(dm.ImageListState9().count(), STUNKNOWN + 1);
    EXPECT_EQ(dm.ImageListState9().width(), 9);
    EXPECT_EQ(dm.ImageListState().width(), 12);
    EXPECT_GT(dm.ImageListICO().count(), icoAdmin);
    EXPECT_GT(dm.ImageListTrayIcon().count(), traySystem);
    EXPECT_GT(dm.imgScreenBuilt().count(), stDone);
    // The marks of the four available states differ in colour.
    std::set<gfx::Color> centres;
    // The set drops equal colours, so a size of 4 means that no two marks share one.
    for (int s = STONLINE; s <= STAWAY; ++s)
        centres.insert(dm.ImageListState9().image(s)->pixel(2, 2));
    EXPECT_EQ(centres.size(), 4u);
    EXPECT_EQ(dm.ImageListState9().image(STONLINE)->pixel(0, 0), kIMImageKey);
    // Comes last because dm still refers to the shared module.
    TIMDM::FreeIMDM();
}

TEST(IMSkinImages, PicturesLoadThroughQtAndBadOnesAreNone) {
    testkit::TempDir dir("im-skin");
    // The roots are global to the process. They are cleared at the end so that later tests do not
    // look into this temporary folder.
    platform::paths::setInstallRoot(dir.path());
    platform::paths::setUserDir(dir / "user");
    QImage picture(6, 3, QImage::Format_RGB32);
    picture.fill(QColor(1, 2, 3));
    // QImage does not create folders when saving. The skin's path "\Picture\bg.png" resolves to
    // this folder, below etc/IM of the install root.
    std::filesystem::create_directories(dir / "etc/IM/Picture");
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / "etc/IM/Picture/bg.png").string())));
    dir.write("etc/IM/Picture/broken.png", "no picture");
    TConfigerData skin(R"(<configer><TIMChatContainer>
        <img_body_bg path="\Picture\bg.png" width="120" height="30"/>
        <img_broken path="\Picture\broken.png" width="1" height="1"/>
      </TIMChatContainer><cursor><crScreenCut path="\Picture\bg.png"/></cursor></configer>)");
    const std::optional<TIMSkinImage> bg = GetConfigImage(skin, "TIMChatContainer", "img_body_bg");
    ASSERT_TRUE(bg);
    // Width comes from the skin's attribute, while the picture keeps its own 6 x 3 pixels; neither
    // is scaled to the other.
    EXPECT_EQ(bg->Width, 120);
    EXPECT_EQ(bg->Picture.width(), 6);
    EXPECT_EQ(bg->Picture.pixel(2, 1), gfx::rgb(1, 2, 3));
    EXPECT_FALSE(GetConfigImage(skin, "TIMChatContainer", "img_broken"));
    const std::optional<QCursor> cursor = GetCursor(skin, "crScreenCut");
    ASSERT_TRUE(cursor);
    // The hot spot is the middle in whole numbers: 6 / 2 = 3 and 3 / 2 = 1.
    EXPECT_EQ(cursor->hotSpot(), QPoint(3, 1));
    EXPECT_FALSE(GetCursor(skin, "crNone"));
    platform::paths::setInstallRoot({});
    platform::paths::setUserDir({});
}

TEST(IMSkinImages, TheShippedCursorLoads) {
    platform::paths::setInstallRoot(testkit::binDir().parent_path());
    // This GetCursor takes no configuration of its own, so the shared one is dropped after the
    // root changes and again before the root is cleared. Otherwise data read under one root could
    // serve another.
    TConfigerData::FreeConfigData();
    const std::optional<QCursor> cursor = GetCursor("crScreenCut");
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32));
    TConfigerData::FreeConfigData();
    platform::paths::setInstallRoot({});
}

TEST(IMHost, TheMainTargetIsDrainedByTheQtLoop) {
    AttachIMMainTargetToQtLoop();
    bool ran = false;
    IMMainTarget().post([&] { ran = true; });
    // No event loop runs inside a test, so the condition itself processes Qt's events until the
    // posted function has run. The function writes to a local, so it must have run before the test
    // ends.
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return ran;
    }));
    FreeIMMainTarget();
}
