#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtTest/QTest>

#include "research/trade/ui/uZrBmpButton.h"

namespace research::trade::ui {
namespace {

QPixmap solid(const QColor& AColor) {
    QPixmap p(16, 16);
    p.fill(AColor);
    return p;
}

TEST(BmpButton, PictureCaptionAndGradientWhereTheyBelong) {
    TZrBmpButton button;
    button.setGeometry(0, 0, 75, 20);
    button.SetCaption("");
    button.SetImages({solid(Qt::blue), solid(Qt::red)});
    button.SetImageIndex(0);
    EXPECT_EQ(button.ImageRect(), (TZrRect{57, 2, 73, 18}));
    button.SetGradientColorFrom(0xFFFFFF);
    button.SetGradientColorTo(0x000000);
    const QImage image = button.grab().toImage();
    // The picture at (57, 2); the border black at the edge.
    EXPECT_EQ(image.pixelColor(57, 2), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(72, 17), QColor(Qt::blue));
    EXPECT_NE(image.pixelColor(56, 2), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(0, 10), QColor(Qt::black));
    // Band 8 of 64 over 20 rows starts at row round(2.5) = 2 with 255 - 8 * 255 / 64 = 223.125 -> 223;
    EXPECT_EQ(image.pixelColor(20, 2).red(), 223);
    // Row 19 is the border; row 18 is band 59's (round(18.4375) = 18): 255 - 235.08 = 19.92 -> 20.
    EXPECT_EQ(image.pixelColor(20, 19).red(), 0);
    EXPECT_EQ(image.pixelColor(20, 18).red(), 20);
}

TEST(BmpButton, ClicksOnTheLeftPressOnlyAndThePictureFollowsTheMouse) {
    TZrBmpButton button;
    button.setGeometry(0, 0, 75, 20);
    button.SetImages({solid(Qt::blue), solid(Qt::red)});
    button.SetImageIndex(0);
    button.SetImageIndexMouseOver(1);
    int clicks = 0;
    button.OnClick = [&](TZrBmpButton* AButton) {
        EXPECT_EQ(AButton, &button);
        ++clicks;
    };
    button.show();
    QTest::mousePress(&button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 0);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);  // on the press, before any release
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
    QTest::mouseMove(&button, QPoint(60, 10));
    EXPECT_TRUE(button.MouseInImage());
    EXPECT_EQ(button.grab().toImage().pixelColor(60, 10), QColor(Qt::red));
    // Without a picture for the mouse, it stays.
    button.SetImageIndexMouseOver(-1);
    EXPECT_EQ(button.grab().toImage().pixelColor(60, 10), QColor(Qt::blue));
}

TEST(BmpButton, ACentredCaptionSitsLeftOfThePicture) {
    TZrBmpButton button;
    button.setGeometry(0, 0, 75, 20);
    button.SetUseGradientColor(false);
    button.SetColor(0xFFFFFF);
    button.SetShowBorder(false);
    button.SetCaption("W");
    const QImage image = button.grab().toImage();
    int left = 75, right = -1;
    for (int x = 0; x < 75; ++x)
        for (int y = 0; y < 20; ++y)
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    // Centred in the 59 pixels left of the picture, give or take the glyph's bearing.
    EXPECT_NEAR((left + right) / 2.0, 59 / 2.0, 3.0);
}

}  // namespace
}  // namespace research::trade::ui
