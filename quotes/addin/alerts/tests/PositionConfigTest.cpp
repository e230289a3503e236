/*
 * Checks the window positions, named switches and zelm info kept in ini files, against a temporary
 * installation and user folder. The order within a test matters, since one set of variables runs
 * through failed and successful loads. A failed load must leave them as they were.
 */
#include <gtest/gtest.h>

#include "platform/paths/Paths.h"
#include "quotes/addin/alerts/ZrPositionConfig.h"
#include "quotes/addin/alerts/ZrZelmInfo.h"
#include "testkit/TempDir.h"

namespace quotes::addin::alerts::test {
namespace {

class PositionConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::paths::setInstallRoot(dir / "install");
        platform::paths::setUserDir(dir / "user");
    }
    void TearDown() override {
        // Taken back before dir is destroyed, so no later test finds its paths in this folder.
        platform::paths::setUserDir({});
        platform::paths::setInstallRoot({});
    }
    testkit::TempDir dir;
};

TEST_F(PositionConfigTest, PositionsAndSwitchesKeepTheirValues) {
    std::int32_t l = -1, t = -1, w = -1, h = -1;
    EXPECT_FALSE(TZrPositionConfig::LoadPosition("HINT", l, t, w, h));
    EXPECT_EQ(l, -1);
    std::string sound = "untouched";
    EXPECT_FALSE(TZrPositionConfig::LoadPositionForName("HINT", "Sound", sound));
    EXPECT_EQ(sound, "untouched");

    // The negative top must come back as it is; it is not treated as missing.
    TZrPositionConfig::SavePosition("HINT", 10, -20, 300, 180);
    TZrPositionConfig::SavePositionForName("HINT", "Sound", "1");
    ASSERT_TRUE(TZrPositionConfig::LoadPosition("hint", l, t, w, h));
    EXPECT_EQ((std::array{l, t, w, h}), (std::array{10, -20, 300, 180}));
    ASSERT_TRUE(TZrPositionConfig::LoadPositionForName("HINT", "Sound", sound));
    EXPECT_EQ(sound, "1");
    EXPECT_EQ(TZrPositionConfig::FileName(), dir / "user/Position.ini");

    // A position with a part missing or not a number is no position.
    dir.write("user/Position.ini", "[HINT]\r\nLeft=1\r\nTop=2\r\nWidth=x\r\nHeight=4\r\n[OTHER]\r\nLeft=1\r\n");
    EXPECT_FALSE(TZrPositionConfig::LoadPosition("HINT", l, t, w, h));
    EXPECT_FALSE(TZrPositionConfig::LoadPosition("OTHER", l, t, w, h));
    // Still the 10 loaded above, not the file's 1: nothing is handed out unless all four parts can
    // be read.
    EXPECT_EQ(l, 10);
}

TEST_F(PositionConfigTest, ZelmInfoReadsTheUsersCopyFirst) {
    EXPECT_EQ(GetZelmInfo("EMail"), "");
    dir.write("install/etc/zelminfo.ini", "[ZelmInfo]\r\nEMail=service@example.com\r\nVersion=7.1\r\n");
    EXPECT_EQ(GetZelmInfo("EMail"), "service@example.com");
    EXPECT_EQ(GetZelmInfo("WebAddress"), "");
    // Both files now hold a Version; the 7.2 here wins over the 7.1 of the installation.
    dir.write("user/etc/ZelmInfo.ini", "[ZelmInfo]\r\nVersion=7.2\r\n");
    EXPECT_EQ(TZrZelmInfo::GetZelmInfo("Version"), "7.2");
}

}  // namespace
}  // namespace quotes::addin::alerts::test
