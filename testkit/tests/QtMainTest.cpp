#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/thread/ThreadAffinity.h"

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

TEST(QtMain, ACallOffItsObjectsThreadFailsTheTest) {
    platform::ThreadAffinity affinity;
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([&] { affinity.check(); }).join(), "ThreadAffinity");
}
