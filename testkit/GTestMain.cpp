// The main() of the other test binaries (tarsk_test without QT): GoogleTest,
// with a call off an object's thread failing its test. The process takes the
// environment's locale as a Qt program does (QCoreApplication sets it), so
// the C library reads and writes numbers by the user's locale here too and a
// run under a decimal-comma locale (scripts/test-locale) finds what follows it.
#include <gtest/gtest.h>

#include <clocale>

#include "testkit/AffinityFailure.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    testkit::InstallAffinityFailure();
    return RUN_ALL_TESTS();
}
