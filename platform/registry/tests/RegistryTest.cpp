#include "platform/registry/Registry.h"

#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reg = platform::registry;
using reg::Root;

namespace {

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        reg::setStoreDir(tmp.path() / "store");
        reg::setAutostartDir(Root::CurrentUser, tmp.path() / "user-autostart");
        reg::setAutostartDir(Root::LocalMachine, tmp.path() / "machine-autostart");
    }
    void TearDown() override {
        reg::setStoreDir({});
        reg::setAutostartDir(Root::CurrentUser, {});
        reg::setAutostartDir(Root::LocalMachine, {});
    }
    testkit::TempDir tmp{"registry"};
};

TEST_F(Registry, ValuesRoundTripExactlyPerRootAndKeyPath) {
    // Blanks and quotes at the ends survive (the ini reader trims them).
    ASSERT_TRUE(reg::writeString(Root::CurrentUser, "Software\\Zelm\\Update", "Path", " \"/opt/a b\" "));
    ASSERT_TRUE(reg::writeString(Root::LocalMachine, "Software\\Zelm\\Update", "Path", "machine"));
    // Key paths ignore ASCII case and take '/' for '\'.
    EXPECT_EQ(reg::readString(Root::CurrentUser, "software/ZELM/update", "Path"), " \"/opt/a b\" ");
    EXPECT_EQ(reg::readString(Root::LocalMachine, "Software\\Zelm\\Update\\", "Path"), "machine");
    EXPECT_TRUE(reg::valueExists(Root::CurrentUser, "Software\\Zelm\\Update", "Path"));
    EXPECT_FALSE(reg::valueExists(Root::CurrentUser, "Software\\Zelm\\Update", "Other"));
    EXPECT_FALSE(reg::valueExists(Root::CurrentUser, "Software\\Zelm", "Path"));

    ASSERT_TRUE(reg::writeString(Root::CurrentUser, "Software\\Zelm\\Update", "Empty", ""));
    EXPECT_EQ(reg::readString(Root::CurrentUser, "Software\\Zelm\\Update", "Empty"), "");

    EXPECT_TRUE(reg::deleteValue(Root::CurrentUser, "Software\\Zelm\\Update", "Path"));
    EXPECT_FALSE(reg::valueExists(Root::CurrentUser, "Software\\Zelm\\Update", "Path"));
    EXPECT_FALSE(reg::deleteValue(Root::CurrentUser, "Software\\Zelm\\Update", "Path"));
    EXPECT_TRUE(reg::valueExists(Root::LocalMachine, "Software\\Zelm\\Update", "Path"));
}

TEST_F(Registry, RefusesWhatTheStoreCannotHold) {
    struct Case {
        const char* subKey;
        const char* name;
        const char* value;
    };
    for (const Case& c : std::vector<Case>{{"", "n", "v"},
                                           {"\\", "n", "v"},
                                           {"A]B", "n", "v"},
                                           {"A\nB", "n", "v"},
                                           {"A", "", "v"},
                                           {"A", "n=m", "v"},
                                           {"A", "n", "line\nbreak"}}) {
        SCOPED_TRACE(std::string(c.subKey) + "|" + c.name + "|" + c.value);
        EXPECT_FALSE(reg::writeString(Root::CurrentUser, c.subKey, c.name, c.value));
    }
    EXPECT_FALSE(std::filesystem::exists(reg::storeDir() / "HKEY_CURRENT_USER.ini"));
}

TEST(DesktopExec, QuotesReservedCharactersAndEscapesTwice) {
    struct Case {
        std::vector<std::string> argv;
        std::optional<std::string> exec;
    };
    const std::vector<Case> cases = {
        {{"/opt/t/bin/ZelmUpdate", "/STARTFROMRUNKEY"}, "/opt/t/bin/ZelmUpdate /STARTFROMRUNKEY"},
        {{"/opt/my term/bin/Tarsk", "/autologin"}, "\"/opt/my term/bin/Tarsk\" /autologin"},
        {{"/bin/x", "a\"b", "$HOME", "`id`"}, "/bin/x \"a\\\\\"b\" \"\\\\$HOME\" \"\\\\`id\\\\`\""},
        // A backslash is escaped inside the quotes and again as a string.
        {{"/bin/x", "a\\b"}, "/bin/x \"a\\\\\\\\b\""},
        {{"/bin/x", "100%"}, "/bin/x 100%%"},
        {{"/bin/x", ""}, "/bin/x \"\""},
        {{}, std::nullopt},
        {{""}, std::nullopt},
        {{"/bin/a=b"}, std::nullopt},
        {{"/bin/x", "new\nline"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.empty() ? std::string("(none)") : c.argv.back());
        EXPECT_EQ(reg::desktopExec(c.argv), c.exec);
    }
}

TEST_F(Registry, AutostartEntriesLiveInTheRootsFolder) {
    const std::vector<std::string> command = {"/opt/t/bin/ZelmUpdate", "/STARTFROMRUNKEY"};
    ASSERT_TRUE(reg::writeAutostart(Root::CurrentUser, "ZelmUpdate", command));
    EXPECT_TRUE(reg::autostartExists(Root::CurrentUser, "ZelmUpdate"));
    EXPECT_FALSE(reg::autostartExists(Root::LocalMachine, "ZelmUpdate"));
    EXPECT_EQ(tmp.read("user-autostart/ZelmUpdate.desktop"),
              "[Desktop Entry]\nType=Application\nName=ZelmUpdate\n"
              "Exec=/opt/t/bin/ZelmUpdate /STARTFROMRUNKEY\n");
    // A value name never leaves the folder.
    ASSERT_TRUE(reg::writeAutostart(Root::CurrentUser, "../evil", command));
    EXPECT_EQ(reg::autostartFile(Root::CurrentUser, "../evil").parent_path(), tmp.path() / "user-autostart");
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "evil.desktop"));

    EXPECT_TRUE(reg::removeAutostart(Root::CurrentUser, "ZelmUpdate"));
    EXPECT_FALSE(reg::autostartExists(Root::CurrentUser, "ZelmUpdate"));
    EXPECT_FALSE(reg::writeAutostart(Root::CurrentUser, "Empty", {}));
    EXPECT_FALSE(reg::autostartExists(Root::CurrentUser, "Empty"));
}

TEST_F(Registry, DesktopEntryCarriesIconAndEscapedName) {
    const auto file = tmp.path() / "menu" / "Term.desktop";
    ASSERT_TRUE(reg::writeDesktopEntry(file, {"Term\\Pro", {"/opt/t/bin/Tarsk"}, "/opt/t/res/t.png"}));
    EXPECT_EQ(tmp.read("menu/Term.desktop"),
              "[Desktop Entry]\nType=Application\nName=Term\\\\Pro\nExec=/opt/t/bin/Tarsk\nIcon=/opt/t/res/t.png\n");
    EXPECT_FALSE(reg::writeDesktopEntry(tmp.path() / "x.desktop", {"", {"/bin/x"}, ""}));
    EXPECT_FALSE(reg::writeDesktopEntry(tmp.path() / "x.desktop", {"x", {"/bin/x"}, "a\nb"}));
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "x.desktop"));
}

}  // namespace
