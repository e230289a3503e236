/*
 * Checks saving and loading window positions and reading the information file against real ini
 * files in a temporary folder. Each test runs with the install and user folders pointed into that
 * folder. The tests both go through the save calls and write raw ini text, so missing keys, bad
 * numbers, file permissions and the choice between two copies can be tried.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "core/infofiles/uZrPositionUtils.h"
#include "core/infofiles/uZrZelmInfo.h"
#include "platform/paths/Paths.h"
#include "testkit/TempDir.h"

namespace core::test {
namespace {

class InfoFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::paths::setInstallRoot(dir / "install");
        platform::paths::setUserDir(dir / "user");
    }
    // The folders and the user id source are process-wide, so they are reset here; otherwise a
    // later test would still use U7 or a folder that has been deleted.
    void TearDown() override {
        TZrPositionConfig::SetUserIdSource({});
        platform::paths::setUserDir({});
        platform::paths::setInstallRoot({});
    }
    testkit::TempDir dir;
};

TEST_F(InfoFilesTest, PositionsAndSwitchesKeepTheirValues) {
    std::int32_t l = -1, t = -1, w = -1, h = -1;
    EXPECT_FALSE(TZrPositionConfig::LoadPosition("HINT", l, t, w, h));
    EXPECT_EQ(l, -1);
    std::string sound = "untouched";
    EXPECT_FALSE(TZrPositionConfig::LoadPositionForName("HINT", "Sound", sound));
    EXPECT_EQ(sound, "untouched");

    TZrPositionConfig::SavePosition("HINT", 10, -20, 300, 180);
    TZrPositionConfig::SavePositionForName("HINT", "Sound", "1");
    // Saved as HINT and looked up as hint: section names match without regard to case.
    ASSERT_TRUE(TZrPositionConfig::LoadPosition("hint", l, t, w, h));
    EXPECT_EQ((std::array{l, t, w, h}), (std::array{10, -20, 300, 180}));
    ASSERT_TRUE(TZrPositionConfig::LoadPositionForName("HINT", "Sound", sound));
    EXPECT_EQ(sound, "1");
    EXPECT_EQ(TZrPositionConfig::FileName(), dir / "user/position.ini");

    // A part missing or not a number keeps its default; the others are read.
    dir.write("user/position.ini", "[HINT]\r\nLeft=1\r\nTop=2\r\nWidth=x\r\nHeight=4\r\n[OTHER]\r\nLeft=7\r\n");
    EXPECT_FALSE(TZrPositionConfig::LoadPosition("HINT", l, t, w, h));
    // Width=x is no number, so w keeps the 300 from the load above, while Height after it is still
    // read as 4.
    EXPECT_EQ((std::array{l, t, w, h}), (std::array{1, 2, 300, 4}));
    std::int32_t ol = -1, ot = -2, ow = -3, oh = -4;
    EXPECT_FALSE(TZrPositionConfig::LoadPosition("OTHER", ol, ot, ow, oh));
    EXPECT_EQ((std::array{ol, ot, ow, oh}), (std::array{7, -2, -3, -4}));
}

// The signed-in user's own file; a read-only mark does not stop a save.
TEST_F(InfoFilesTest, TheUsersFileIsWrittenEvenWhenReadOnly) {
    TZrPositionConfig::SetUserIdSource([] { return std::string("U7"); });
    const std::filesystem::path file = platform::paths::userIdDir("U7") / "position.ini";
    EXPECT_EQ(TZrPositionConfig::FileName(), file);
    dir.write(std::filesystem::relative(file, dir.path()).string(), "[RADAR]\r\nHisRadar=1\r\n");
    // Takes the owner's write permission away, so the saves below have to put it back first.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    TZrPositionConfig::SavePositionForName("RADAR", "HisRadar", "0");
    TZrPositionConfig::SavePosition("RADAR", 1, 2, 3, 4);
    std::string on;
    ASSERT_TRUE(TZrPositionConfig::LoadPositionForName("radar", "HisRadar", on));
    EXPECT_EQ(on, "0");
    std::int32_t l = 0, t = 0, w = 0, h = 0;
    EXPECT_TRUE(TZrPositionConfig::LoadPosition("RADAR", l, t, w, h));
    EXPECT_EQ(h, 4);
}

TEST_F(InfoFilesTest, ZelmInfoReadsTheUsersCopyFirstAndBreaksMessageLines) {
    EXPECT_EQ(GetZelmInfo("EMail"), "");
    EXPECT_EQ(TZrZelmInfo::GetMessage("Two"), "");
    dir.write("install/etc/zelminfo.ini",
              "[ZelmInfo]\r\nEMail=service@example.com\r\nVersion=7.1\r\n[Messages]\r\nTwo=a#13#10b\r\n");
    EXPECT_EQ(GetZelmInfo("EMail"), "service@example.com");
    EXPECT_EQ(GetZelmInfo("WebAddress"), "");
    EXPECT_EQ(TZrZelmInfo::GetMessage("Two"), "a\r\nb");
    // EMail exists, but in the other section, so a message lookup does not find it.
    EXPECT_EQ(TZrZelmInfo::GetMessage("EMail"), "");
    dir.write("user/etc/ZelmInfo.ini", "[ZelmInfo]\r\nVersion=7.2\r\n");
    // 7.2 comes from the user's copy, which now hides the installed 7.1.
    EXPECT_EQ(TZrZelmInfo::GetZelmInfo("Version"), "7.2");
}

}  // namespace
}  // namespace core::test
