// The main() of Qt test binaries (tarsk_test(... QT)): one QApplication on
// the offscreen platform, then GoogleTest.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#include "testkit/AffinityFailure.h"

int main(int argc, char** argv) {
    // Tests never need a display; an explicit setting still wins.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    testkit::InstallAffinityFailure();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
