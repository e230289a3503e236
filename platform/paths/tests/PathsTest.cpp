#include "platform/paths/Paths.h"

#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;
using namespace platform::paths;
using namespace std::literals;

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

// A pushed copy replaces only what the table lets servers keep current, and
// only once it parses; the installation's command table, subject trees,
// addresses and keys stay whatever a server sends.
TEST_F(PathsTest, PushedCopiesReplaceOnlyListedDataFilesThatParse) {
    struct Case {
        const char* rel;
        const char* installed;  // under install/etc
        const char* pushed;     // under user/pushed, with its bytes
        std::string_view bytes;
        const char* expected;  // relative to tmp_
    } cases[] = {
        // Listed data files: the pushed copy once it parses.
        {"currency.dat", "Currency.dat", "CURRENCY.DAT", "USD,美元,7.1\r\n", "user/pushed/CURRENCY.DAT"},
        {"CNTRADEDATES.DAT", "CNTRADEDATES.DAT", "cntradedates.dat", "dates\0binary"sv, "install/etc/CNTRADEDATES.DAT"},
        {"SysConfig.ini", "SysConfig.ini", "SysConfig.ini", "[Number]\r\nFileNum=1\r\n", "user/pushed/SysConfig.ini"},
        {"SysConfig.ini", "SysConfig.ini", "SYSCONFIG.INI", "no section", "install/etc/SysConfig.ini"},
        {"fundCompare\\FundCompare.xml", "fundCompare/FundCompare.xml", "fundCompare/FundCompare.xml", "<Root/>",
         "user/pushed/fundCompare/FundCompare.xml"},
        {"fundCompare/BrokerCompare.xml", "fundCompare/BrokerCompare.xml", "FUNDCOMPARE/BROKERCOMPARE.XML",
         "<Root><unclosed>", "install/etc/fundCompare/BrokerCompare.xml"},
        // Tables, trees, addresses and keys the installation ships.
        {"HQ\\COMMANDS.xml", "HQ/COMMANDS.xml", "HQ/COMMANDS.XML", "<commands/>", "install/etc/HQ/COMMANDS.xml"},
        {"F9/stocksubjects.xml", "F9/stocksubjects.xml", "F9/STOCKSUBJECTS.XML", "<subject/>",
         "install/etc/F9/stocksubjects.xml"},
        {"UrlInfo.xml", "UrlInfo.xml", "UrlInfo.xml", "<urls/>", "install/etc/UrlInfo.xml"},
        {"fundCompare/FundCompare.ini", "fundCompare/FundCompare.ini", "fundCompare/FundCompare.ini", "[Recommend]",
         "install/etc/fundCompare/FundCompare.ini"},
        {"Plain.ini", "Plain.ini", "PLAIN.INI", "[A]", "install/etc/Plain.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rel);
        tmp_.write(std::string("install/etc/") + c.installed, "<installed/>\n[Installed]");
        const fs::path pushed = tmp_.write(std::string("user/pushed/") + c.pushed, std::string(c.bytes));
        EXPECT_EQ(findEtcFile(c.rel), tmp_ / c.expected);
        fs::remove(pushed);
    }
    // A caller's own check decides as well: a copy it refuses is not read.
    tmp_.write("user/pushed/CURRENCY.DAT", "USD,美元,7.1\r\n");
    EXPECT_EQ(findEtcFile("currency.dat", [](const fs::path&) { return false; }), tmp_ / "install/etc/Currency.dat");
    // The user's own copy still wins over both.
    tmp_.write("user/etc/Currency.dat", "user's");
    EXPECT_EQ(findEtcFile("CURRENCY.DAT"), tmp_ / "user/etc/Currency.dat");
    // Trust anchors never consult the pushed folder at all.
    tmp_.write("install/etc/ServerKey.pem", "installed");
    tmp_.write("user/pushed/ServerKey.pem", "pushed");
    EXPECT_EQ(pushedDir(), tmp_ / "user/pushed");
    EXPECT_EQ(findTrustedEtcFile("ServerKey.pem"), tmp_ / "install/etc/ServerKey.pem");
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
