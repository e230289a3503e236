#include <gtest/gtest.h>

#include <filesystem>

#include "quotes/addin/personal/BossKey.h"
#include "quotes/addin/personal/tests/PersonalFixture.h"

namespace fs = std::filesystem;
using namespace quotes::addin::personal;

namespace {

TEST(BossKeyTables, HoldTheNamesBothWays) {
    EXPECT_EQ(BossKeyTable().size(), 116u);
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0x08, "BACKSPACE"},  {0x09, "TAB"},    {0x1F, "IME mode change request"},
        {0x30, "0"},          {0x5A, "Z"},      {0x5D, "Applications Naturalboard"},
        {0x69, "Num 9"},      {0x6F, "Divide"}, {0x87, "F24"},
        {0xA5, "Right MENU"}, {0xFE, "Clear"}};
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(BossKeyNameOfCode(code), name) << int(code);
        EXPECT_EQ(BossKeyCodeOfName(name), name == std::string("Clear") ? 0x0C : code) << name;
    }
    EXPECT_EQ(BossKeyNameOfCode(0x11), std::nullopt);  // Ctrl alone has no name
    EXPECT_EQ(BossKeyCodeOfName("NOKEY"), std::nullopt);
}

TEST(BossKeyText, KeyDownsBuildTheText) {
    struct Case {
        const char* previous;
        std::uint16_t code;
        bool shift, alt, ctrl;
        const char* expected;
    } cases[] = {
        {"ALT+Z", 0x5A, false, true, true, "CTRL+ALT+Z"},
        {"ALT+Z", 0x09, true, false, false, "SHIFT+TAB"},
        {"ALT+Z", 0x11, false, false, true, "CTRL+ALT+Z"},  // Ctrl alone keeps the key
        {"CTRL+Z", 0x12, false, true, true, "CTRL+ALT+Z"},  // earlier copies are moved, not doubled
        {"ALT+Z", 0x70, false, false, false, "F1"},
        {"SHIFT+ALT+CTRL+Q", 0x41, true, true, true, "CTRL+ALT+SHIFT+A"},
        {"F5", 0x07, false, false, false, "F5"},  // no name: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(BossKeyTextAfterKeyDown(c.previous, c.code, c.shift, c.alt, c.ctrl), c.expected) << c.expected;
}

TEST(BossKeyText, GivesTheHotKeyModifiersAndCode) {
    EXPECT_EQ(BossKeyOfText("CTRL+ALT+Z"), (TZrBossKeyCode{3, 0x5A}));
    EXPECT_EQ(BossKeyOfText("SHIFT+TAB"), (TZrBossKeyCode{4, 0x09}));
    EXPECT_EQ(BossKeyOfText("CTRL+ALT+SHIFT+PAGE DOWN"), (TZrBossKeyCode{7, 0x22}));
    EXPECT_EQ(BossKeyOfText("ALT+Num 5"), (TZrBossKeyCode{1, 0x65}));
    EXPECT_EQ(BossKeyOfText("ALT+NOKEY"), std::nullopt);
    EXPECT_EQ(BossKeyOfText(""), std::nullopt);
}

class BossKeyFileTest : public PersonalFixture {};

TEST_F(BossKeyFileTest, AUserWithoutAFileGetsAltZAndAFile) {
    const fs::path file = BossKeyFilePath("u1");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(LoadBossKeyText("u1"), "ALT+Z");
    EXPECT_EQ(dir.read(fs::relative(file, dir.path()).string()), "ALT+Z\r\n");

    SaveBossKeyText("u1", "CTRL+ALT+Z");
    EXPECT_EQ(LoadBossKeyText("u1"), "CTRL+ALT+Z");
    EXPECT_EQ(file, fs::path(tools::GetUserPath("u1")) / "Config" / "CustBossKey.txt");
}

}  // namespace
