/*
 * Checks how the boss key's text is read, where it comes from, and how a TZrBossKey holds and
 * reports its grab. The grabbing tests count presses and collect the reported lines through two
 * callbacks, once without a display and once with a fake grabber handed in.
 */
#include "shell/ui/uBossKey.h"

#include <gtest/gtest.h>

#include "core/ui/tests/FakeKeyGrabber.h"
#include "outside/tools/Tools.h"
#include "platform/paths/Paths.h"
#include "testkit/TempDir.h"

namespace {

using shell::kHotKeyAlt;
using shell::kHotKeyControl;
using shell::kHotKeyShift;

// Modifiers combine in any order and letter case, and a letter key comes out in lower case. A
// missing key, two letters, an unknown modifier or an empty text give nullopt.
TEST(BossKey, ReadsTheKeyTextsOfThePersonalSettings) {
    struct Case {
        const char* text;
        std::optional<shell::TZrHotKey> key;
    } cases[] = {
        {"ALT+Z", shell::TZrHotKey{kHotKeyAlt, 'z'}},
        {"CTRL+ALT+Z", shell::TZrHotKey{kHotKeyControl | kHotKeyAlt, 'z'}},
        {"shift+ctrl+f12", shell::TZrHotKey{kHotKeyShift | kHotKeyControl, 0xffc9}},
        {"SHIFT+NUM 5", shell::TZrHotKey{kHotKeyShift, 0xffb5}},
        {"CTRL+SPACEBAR", shell::TZrHotKey{kHotKeyControl, ' '}},
        {"F1", shell::TZrHotKey{0, 0xffbe}},
        {"CTRL+", std::nullopt},
        {"ALT+ZZ", std::nullopt},
        {"META+Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::ParseBossKeyText(c.text), c.key) << c.text;
}

TEST(BossKey, TheUsersKeyFileOrAltZ) {
    testkit::TempDir tmp("bosskey");
    platform::paths::setUserDir(tmp.path());
    EXPECT_EQ(shell::BossKeyText("u1"), "ALT+Z");
    // TempDir takes a path relative to its root, so the root and the separator after it are cut
    // off the user's path.
    tmp.write(tools::GetUserPath("u1").substr(tmp.path().string().size() + 1) + "Config/CustBossKey.txt",
              "CTRL+ALT+B\r\nignored\r\n");
    EXPECT_EQ(shell::BossKeyText("u1"), "CTRL+ALT+B");
    // The user folder is a global setting; left as it is, later tests would look in this test's
    // folder.
    platform::paths::setUserDir({});
}

TEST(BossKey, WithoutAnX11DisplayItSaysSoOnceAndStaysUnset) {
    // The tests run offscreen.
    std::vector<std::string> lines;
    int pressed = 0;
    TZrBossKey key([&] { ++pressed; }, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(key.Grab("ALT+Z"));
    EXPECT_FALSE(key.Grabbed());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no X11 display"), std::string::npos) << lines[0];
    // Each failed attempt adds its own line, hence two lines now.
    EXPECT_FALSE(key.Grab("ALT+WHATEVER"));
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(pressed, 0);
}

TEST(BossKey, HoldsOneGrabAndAPressSwitches) {
    auto owned = std::make_unique<coretest::FakeKeyGrabber>();
    // Ownership moves into the key below, so this reference is good only while the key lives.
    coretest::FakeKeyGrabber& grabber = *owned;
    std::vector<std::string> lines;
    int pressed = 0;
    TZrBossKey key([&] { ++pressed; }, [&](const std::string& l) { lines.push_back(l); }, std::move(owned));
    ASSERT_TRUE(key.Grab("CTRL+ALT+B"));
    EXPECT_TRUE(grabber.Press({kHotKeyControl | kHotKeyAlt, 'b'}));
    EXPECT_EQ(pressed, 1);
    // Another key takes the place of the first.
    ASSERT_TRUE(key.Grab("ALT+Z"));
    EXPECT_EQ(grabber.Grabs.size(), 1u);
    EXPECT_FALSE(grabber.Press({kHotKeyControl | kHotKeyAlt, 'b'}));
    // A key another program holds leaves none grabbed, saying so.
    grabber.Refused = {{kHotKeyAlt, 'x'}};
    // The refused attempt also gives up ALT+Z, which was held until now.
    EXPECT_FALSE(key.Grab("ALT+X"));
    EXPECT_FALSE(key.Grabbed());
    EXPECT_TRUE(grabber.Grabs.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "The boss key ALT+X is not set: another program holds it");
    EXPECT_EQ(pressed, 1);
}

}  // namespace
