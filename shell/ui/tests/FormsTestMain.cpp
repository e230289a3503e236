// The main() of the master-form tests: one QApplication on the offscreen
// platform with two screens side by side (1600 x 900 primary, 1280 x 1024 to
// its right), so that placing forms on monitors is tested against real
// QScreens.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "testkit/TempDir.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testkit::TempDir dir("forms-screens");
    const std::string config = (dir / "screens.json").string();
    std::ofstream(config) << R"({
  "synchronousWindowSystemEvents": true,
  "windowFrameMargins": false,
  "screens": [
    {"name": "primary", "x": 0, "y": 0, "width": 1600, "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "second", "x": 1600, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
  ]
})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
