#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

TEST(QtMain, ShowsAWidgetOnTheOffscreenPlatform) {
    ASSERT_NE(QApplication::instance(), nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
    QLabel label("hello");
    label.resize(120, 40);
    label.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&label));
    QImage shot = label.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(120, 40) * label.devicePixelRatio());
}
