// The main() of the other test binaries (tarsk_test without QT): GoogleTest,
// with a call off an object's thread failing its test.
#include <gtest/gtest.h>

#include "testkit/AffinityFailure.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testkit::InstallAffinityFailure();
    return RUN_ALL_TESTS();
}
