#include "platform/paths/Paths.h"

#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;
using namespace platform::paths;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setInstallRoot(tmp_ / "install");
        setUserDir(tmp_ / "user");
        tmp_.write("install/bin/Tarsk", "");
        tmp_.write("install/etc/Tavro.ini", "installed");
        tmp_.write("install/etc/Currency.dat", "cur");
        tmp_.write("install/etc/Config/TavroConnectionInfo.ini", "conn");
        tmp_.write("install/etc/Only.ini", "only");
        tmp_.write("user/etc/Tavro.ini", "user's");
    }
    testkit::TempDir tmp_{"paths"};
};

TEST_F(PathsTest, FoldersFollowTheRoots) {
    EXPECT_EQ(binDir(), tmp_ / "install/bin");
    EXPECT_EQ(etcDir(), tmp_ / "install/etc");
    EXPECT_EQ(userEtcDir(), tmp_ / "user/etc");
    EXPECT_EQ(userIdDir("u1"), tmp_ / "user/Users/u1");
    // An id never climbs out of the users' folder, and ids that differ keep apart.
    EXPECT_EQ(userIdDir("..").parent_path(), tmp_ / "user/Users");
    EXPECT_EQ(userIdDir("a/../../b").parent_path(), tmp_ / "user/Users");
    EXPECT_NE(userIdDir("a/b"), userIdDir("a_b"));
}

TEST_F(PathsTest, EtcFilesPreferTheUsersCopyAndIgnoreCase) {
    EXPECT_EQ(findEtcFile("Tavro.ini"), tmp_ / "user/etc/Tavro.ini");
    EXPECT_EQ(findEtcFile("TAVRO.INI"), tmp_ / "user/etc/Tavro.ini");
    EXPECT_EQ(findEtcFile("CURRENCY.DAT"), tmp_ / "install/etc/Currency.dat");
    EXPECT_EQ(findEtcFile("config\\TAVROCONNECTIONINFO.INI"), tmp_ / "install/etc/Config/TavroConnectionInfo.ini");
    EXPECT_EQ(findEtcFile("Missing.ini"), std::nullopt);
}

TEST_F(PathsTest, PushedFilesOverlayOrdinarySettingsButNeverTrustAnchors) {
    tmp_.write("install/etc/Plain.ini", "installed");
    tmp_.write("install/etc/ServerKey.pem", "installed");
    tmp_.write("user/pushed/PLAIN.INI", "pushed");
    tmp_.write("user/pushed/ServerKey.pem", "pushed");
    tmp_.write("user/pushed/Tavro.ini", "pushed");
    EXPECT_EQ(pushedDir(), tmp_ / "user/pushed");
    EXPECT_EQ(findEtcFile("plain.ini"), tmp_ / "user/pushed/PLAIN.INI");
    EXPECT_EQ(findEtcFile("Tavro.ini"), tmp_ / "user/etc/Tavro.ini");  // the user's own copy still wins
    EXPECT_EQ(findEtcFile("Config\\PLAIN.INI"), std::nullopt);         // pushed names are bare
    EXPECT_EQ(findTrustedEtcFile("ServerKey.pem"), tmp_ / "install/etc/ServerKey.pem");
    EXPECT_EQ(findTrustedEtcFile("Plain.ini"), tmp_ / "install/etc/Plain.ini");
}

TEST_F(PathsTest, ConfigurationPathsResolveFromTheirBase) {
    struct Case {
        const char* path;
        fs::path base;
        std::optional<fs::path> expected;
    } cases[] = {
        {"..\\etc\\Tavro.ini", {}, tmp_ / "user/etc/Tavro.ini"},
        {"..\\ETC\\only.INI", {}, tmp_ / "install/etc/Only.ini"},
        {"Config\\TavroConnectionInfo.Ini", tmp_ / "install/etc", tmp_ / "install/etc/Config/TavroConnectionInfo.ini"},
        {"..\\etc\\Nothing.ini", {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveConfigPath(c.path, c.base), c.expected) << c.path;
    fs::path outside = tmp_.write("elsewhere/A.txt", "");
    EXPECT_EQ(resolveConfigPath((tmp_ / "ELSEWHERE/a.txt").string()), outside);
}

TEST_F(PathsTest, ExactNameWinsOverCaseFoldedOnes) {
    tmp_.write("install/etc/CURRENCY.DAT", "upper");
    EXPECT_EQ(findNoCase(tmp_ / "install/etc/CURRENCY.DAT"), tmp_ / "install/etc/CURRENCY.DAT");
    EXPECT_EQ(findNoCase(tmp_ / "install/etc/Currency.dat"), tmp_ / "install/etc/Currency.dat");
}

TEST_F(PathsTest, UserCopyOfMapsOnlyInstallationPaths) {
    EXPECT_EQ(userCopyOf(tmp_ / "install/etc/x.ini"), tmp_ / "user/etc/x.ini");
    EXPECT_EQ(userCopyOf(tmp_ / "install/bin/../etc/x.ini"), tmp_ / "user/etc/x.ini");
    EXPECT_EQ(userCopyOf(tmp_ / "installer/etc/x.ini"), std::nullopt);
}

TEST(PathsDefaults, FoldersDefaultToTheProgramsPlaceAndXdgDataHome) {
    // Only the defaults are checked here; every other test sets the folders.
    setInstallRoot({});
    setUserDir({});
    // The test program lives in build/tests, beside build/bin.
    EXPECT_EQ(binDir(), fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin");
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(userDir(), fs::path("/xdg/data/Tarsk"));
    setUserDir({});
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(userDir(), fs::path("/home/someone/.local/share/Tarsk"));
}

}  // namespace
