#include "updater/ListTrust.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "testkit/TempDir.h"
#include "updater/tests/UpdaterRig.h"

using namespace updater;
namespace fs = std::filesystem;

namespace {

TEST(ListTrust, ServersAreHttpsHostsAndPortsOnly) {
    struct Case {
        const char* value;
        std::optional<std::string> server;
    };
    const Case cases[] = {
        {"up.example", "up.example"},
        {"up.example:8443", "up.example:8443"},
        {"https://up.example:8443", "up.example:8443"},
        {"HTTPS://127.0.0.1:1", "127.0.0.1:1"},
        {"[::1]:443", "[::1]:443"},
        {"http://up.example", std::nullopt},
        {"ftp://up.example", std::nullopt},
        {"up.example/path", std::nullopt},
        {"https://up.example/", std::nullopt},
        {"user@up.example", std::nullopt},
        {"up.example:", std::nullopt},
        {"up.example:0", std::nullopt},
        {"up.example:65536", std::nullopt},
        {"up.example:80x", std::nullopt},
        {"up example", std::nullopt},
        {"", std::nullopt},
        {"https://", std::nullopt},
        {"-up.example", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeServer(c.value), c.server) << c.value;
}

TEST(ListTrust, UrlPathsAreEncodedSegmentBySegment) {
    EXPECT_EQ(EncodeUrlPath("Zelmnet/img"), "Zelmnet/img");
    EXPECT_EQ(EncodeUrlPath("bin/a b#1?.dll.bz2"), "bin/a%20b%231%3F.dll.bz2");
    EXPECT_EQ(EncodeUrlPath("bin\\a.dll"), "bin/a.dll");
    for (const char* refused : {"", "a//b", "a/../b", "./a", "a/", ".."})
        EXPECT_EQ(EncodeUrlPath(refused), std::nullopt) << refused;
}

TEST(ListTrust, ListPathsStayRelativeAndOutOfTheUpdatersFolders) {
    struct Case {
        const char* path;
        bool accepted;
    };
    const Case cases[] = {
        {"bin\\a.dll", true},
        {"bin/sub/a.dll", true},
        {"a..b", true},
        {"upgrades\\x", true},
        {"bin\\log", true},
        {"..\\..\\x", false},
        {"bin\\..\\..\\x", false},
        {".\\x", false},
        {"/etc/x", false},
        {"\\x", false},
        {"C:\\x", false},
        {"bin\\a.dll:stream", false},
        {"upgrade\\upgrade.ini", false},
        {"UPGRADE/x", false},
        {"Log\\ZelmUpdate\\x", false},
        {"bin\\\\a.dll", false},
        {"bin\\", false},
        {"bin\\a\x01.dll", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitListPath(c.path).has_value(), c.accepted) << c.path;
}

TEST(ListTrust, ShortcutNamesAreOneFileName) {
    for (const char* ok : {"Term.lnk", "终端.lnk", "a b"})
        EXPECT_TRUE(IsOneFileName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "C:x", "a\nb"})
        EXPECT_FALSE(IsOneFileName(bad)) << bad;
}

TEST(ListTrust, ResolvingTakesTheInstallationsSpellingAndNoLink) {
    testkit::TempDir tmp("list-trust");
    const fs::path root = tmp.path() / "inst";
    tmp.write("inst/Bin/A.DLL", "a");
    tmp.write("outside/x", "x");
    fs::create_directory_symlink(tmp.path() / "outside", root / "linked");
    fs::create_symlink(tmp.path() / "outside" / "x", root / "Bin" / "link.dll");

    EXPECT_EQ(ResolveListPath(root, "bin\\a.dll"), root / "Bin" / "A.DLL");
    EXPECT_EQ(ResolveListPath(root, "bin\\new\\b.dll"), root / "Bin" / "new" / "b.dll");
    EXPECT_EQ(ResolveListPath(root, "etc\\c.ini"), root / "etc" / "c.ini");
    EXPECT_EQ(ResolveListPath(root, "linked\\x"), std::nullopt);
    EXPECT_EQ(ResolveListPath(root, "LINKED\\x"), std::nullopt);
    EXPECT_EQ(ResolveListPath(root, "bin\\link.dll"), std::nullopt);
    EXPECT_EQ(ResolveListPath(root, "..\\outside\\x"), std::nullopt);
}

TEST(ListTrust, SameListPathIgnoresCaseAndSeparators) {
    EXPECT_TRUE(SameListPath("BIN\\A.DLL", "bin\\a.dll"));
    EXPECT_TRUE(SameListPath("bin/a.dll", "bin\\a.dll"));
    EXPECT_FALSE(SameListPath("bin\\a.dll", "bin\\a.dl"));
    EXPECT_FALSE(SameListPath("bin\\a.dll", "a.dll"));
}

TEST(ListTrust, OnlyTheInstallationsKeyVerifiesAList) {
    testkit::TempDir tmp("list-key");
    updater::testing::SigningKey key;
    updater::testing::SigningKey other;
    key.WritePublicPem(tmp.path() / "key.pem");
    // A key of another kind under the same name proves nothing.
    tmp.write("rsa.pem", "-----BEGIN PUBLIC KEY-----\nnot a key\n-----END PUBLIC KEY-----\n");
    const std::string list = "<fileList serial=\"1\"/>";
    const std::string good = key.Sign(list);
    std::string flipped = good;
    flipped[10] ^= 1;
    struct Case {
        const char* name;
        std::string data;
        std::string signature;
        fs::path key;
        bool verifies;
    };
    const Case cases[] = {
        {"good", list, good, tmp.path() / "key.pem", true},
        {"other bytes", list + " ", good, tmp.path() / "key.pem", false},
        {"flipped bit", list, flipped, tmp.path() / "key.pem", false},
        {"foreign key", list, other.Sign(list), tmp.path() / "key.pem", false},
        {"short", list, good.substr(0, 63), tmp.path() / "key.pem", false},
        {"long", list, good + "x", tmp.path() / "key.pem", false},
        {"no key file", list, good, tmp.path() / "missing.pem", false},
        {"not a key", list, good, tmp.path() / "rsa.pem", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerifyListSignature(c.data, c.signature, c.key), c.verifies) << c.name;
}

TEST(ListTrust, SerialsAreDecimalOnly) {
    EXPECT_EQ(ParseSerial("0"), 0u);
    EXPECT_EQ(ParseSerial("9999999999999999999"), 9999999999999999999ull);
    for (const char* bad : {"", " 1", "1 ", "+1", "-1", "0x10", "1e3", "10000000000000000000"})
        EXPECT_EQ(ParseSerial(bad), std::nullopt) << bad;
}

}  // namespace
