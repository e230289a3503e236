/*
 * Checks how the updater reads and writes its configuration: the upgrade ini, the user, general
 * and product config files, and its own settings. The fixture points the user and install folders
 * into a temporary directory; a test drops a file there, calls a reader and compares the fields
 * left in an UpdateContext. Those readers return 1 or -1, while ReadUpdaterSettings takes a folder
 * and returns a struct. Problems go to a run log that the tests read back as text. Two tests let
 * the session library write the file first, which ties its output format to the updater's readers.
 */
#include "updater/LevelLog.h"
#include "updater/UpdateContext.h"
#include "updater/UpdaterSettings.h"
#include "updater/UpgradeIni.h"
#include "updater/UserConfig.h"

#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "session/AutoUpdateHelper.h"
#include "session/ZrUserConfig.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace updater;

namespace {

// A fixed moment makes the failure counting predictable: the day of the month, 12, is the part
// that ends up in ctx.today and FailedDay.
constexpr LocalTime kAug12{2011, 8, 12, 9, 5, 30};

// A user folder, an installation and a run log of their own.
class Config : public ::testing::Test {
protected:
    // The folders must be set before a test touches a path, because UpgradeIniPath() and the
    // readers take no folder argument. The log comes next, since its id is needed for SetRunLogId.
    // A failed assertion here is fatal, so GoogleTest skips the test body instead of running it
    // without a log.
    void SetUp() override {
        platform::paths::setUserDir(tmp.path() / "user");
        platform::paths::setInstallRoot(tmp.path() / "install");
        runLog = log.LogOpen(tmp.path() / "log", false, LOG_TRACE, "run.log");
        ASSERT_GE(runLog, 0);
        log.SetRunLogId(runLog);
        ResetUpdateContext(ctx, clock, kLangEnglishUS);
    }
    // The folders are set through free functions and outlive the fixture object, so they are
    // emptied here to keep one test's paths from reaching the next.
    void TearDown() override {
        platform::paths::setUserDir({});
        platform::paths::setInstallRoot({});
    }
    std::string runLogText() const { return tmp.read("log/run.log"); }
    // The path relative to tmp has to match what UpgradeIniPath() builds from the user folder. A
    // mismatch would go unnoticed by the return value alone, because ReadUpgradeIni also returns 1
    // when the file is missing.
    std::filesystem::path writeUpgradeIni(const std::string& text) const {
        return tmp.write("user/upgrade/upgrade.ini", text);
    }
    // proxyAttributes goes inside the proxySettings tag, and rest follows as sibling elements, so
    // a test can leave out the client element or break one attribute without repeating the whole
    // document.
    void writeUserConfig(const std::string& proxyAttributes, const std::string& rest = "") const {
        tmp.write("user/etc/User.Config",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<configuration>\n"
                  "<proxySettings " +
                      proxyAttributes + "/>\n" + rest + "</configuration>\n");
    }

    testkit::TempDir tmp{"updater-config"};
    // Must stay declared before log. Members are initialised in declaration order, and log is
    // built from clock, so swapping the two would hand LevelLog an unconstructed function object.
    LocalClock clock = [] { return std::optional<LocalTime>(kAug12); };
    LevelLog log{clock};
    int runLog = -1;
    UpdateContext ctx;
};

// A round trip between two libraries: the session side saves the ini and the updater reads it. It
// fails when either side renames a key, moves the file or changes an encoding without the other.
TEST_F(Config, UpgradeIniWrittenByTheSessionLibraryReadsBack) {
    session::TZrUpgradeInfo info;
    info.LoginSucceeded = true;
    info.LoginServer = "login.example:80";
    info.RemoteUpgradeServer = "up.example:8080";
    info.UpdateStatusServer = "status.example";
    info.CompelUpdate = true;
    // The title is outside ASCII on purpose, so the round trip also proves that both sides agree
    // on UTF-8.
    info.AppTitle = "\xE7\xBB\x88\xE7\xAB\xAF";  // 终端
    info.RunimagePath = "img";
    session::TAutoUpdatehelper(info).SaveUpgradeFile();
    // Both sides compute the path on their own. This has to be asserted before reading, since a
    // missing file also gives 1 and the failure would show up later as a set of puzzling default
    // values.
    ASSERT_EQ(session::TAutoUpdatehelper::UpgradeFilePath(), UpgradeIniPath());

    ASSERT_EQ(ReadUpgradeIni(ctx), 1);
    EXPECT_EQ(ctx.RemoteUpgradeServer, "up.example:8080");
    EXPECT_EQ(ctx.LocalUpgradeServer, "");
    EXPECT_EQ(ctx.UpdateStatusServer, "status.example");
    EXPECT_FALSE(ctx.IsLocalUpgrade);
    EXPECT_TRUE(ctx.IsUpgrade);
    EXPECT_EQ(ctx.CompelUpdate, 1);
    EXPECT_EQ(ctx.UpgradeDlgName, info.AppTitle);
    // The reader puts "Zelmnet/" in front of the stored name, so "img" becomes "Zelmnet/img". A
    // missing name stays empty and gets no prefix, as the first case of the next test shows.
    EXPECT_EQ(ctx.RunImageName, "Zelmnet/img");
    EXPECT_EQ(ctx.MainAppName_EX, "updater_tests");
    EXPECT_EQ(ctx.MainApp_RUNParams, "/autologin");
    EXPECT_EQ(ctx.Status, 0);
    EXPECT_EQ(ctx.FailedCounts, 0);
}

// Each case pairs ini text with a check on the context it gives. Numbers follow the leading
// digits: "12x" gives 12, "x" gives 0, "0x10" stops at the x and gives 0, and " -3" skips the
// blank. For flags, 0 is false and 2 is true. Long strings are cut to 259 UTF-16 units, not bytes.
TEST_F(Config, UpgradeIniValuesReadAsPrivateProfilesReadThem) {
    // Separates a cut in units from a cut in bytes. 300 characters are 900 bytes of UTF-8 but 300
    // UTF-16 units, so the 259 that survive take 259 * 3 = 777 bytes. A byte limit of 259 would
    // keep only 86 whole characters.
    const std::string cjk300 = [] {
        std::string s;
        for (int i = 0; i < 300; ++i)
            s += "\xE4\xB8\xAD";  // one UTF-16 unit each
        return s;
    }();
    struct Case {
        std::string ini;
        std::function<void(const UpdateContext&)> check;
    };
    const std::vector<Case> cases = {
        {"[Servers]\r\nRemoteUpgradeServer=a\r\n",
         [](const UpdateContext& c) {
             EXPECT_EQ(c.Status, 0);
             EXPECT_EQ(c.FailedCounts, 0);
             EXPECT_EQ(c.FailedDay, 0);
             EXPECT_EQ(c.FailedReferenceNum, 0);
             EXPECT_EQ(c.IsPromptUpdateResult, 0);
             EXPECT_TRUE(c.IsUpgrade);
             EXPECT_EQ(c.RunImageName, "");
         }},
        {"[UpgradeInfo]\r\nIsUpgrade=0\r\nIsLocalUpgrade=2\r\n",
         [](const UpdateContext& c) {
             EXPECT_FALSE(c.IsUpgrade);
             EXPECT_TRUE(c.IsLocalUpgrade);
         }},
        {"[AppInfo]\r\nRunImageName=abc\r\n", [](const UpdateContext& c) { EXPECT_EQ(c.RunImageName, "Zelmnet/abc"); }},
        {"[UpgradeRecordInfo]\r\nStatus=12x\r\nFailedCounts=x\r\nFailedDay=0x10\r\nFailedReferenceNum= -3\r\n"
         "IsPromptUpdateResult=\r\n",
         [](const UpdateContext& c) {
             EXPECT_EQ(c.Status, 12);
             EXPECT_EQ(c.FailedCounts, 0);
             EXPECT_EQ(c.FailedDay, 0);
             EXPECT_EQ(c.FailedReferenceNum, -3);
             EXPECT_EQ(c.IsPromptUpdateResult, 0);
         }},
        {"[Servers]\r\nRemoteUpgradeServer=" + std::string(300, 'h') + "\r\nUpdateStatusServer=" + cjk300 + "\r\n",
         [cjk300](const UpdateContext& c) {
             EXPECT_EQ(c.RemoteUpgradeServer, std::string(259, 'h'));
             EXPECT_EQ(c.UpdateStatusServer, cjk300.substr(0, 259 * 3));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // The UTF-8 byte order mark comes first in the file, directly before the section header. A
        // reader that did not skip it would fail to recognise the first section, and the keys
        // under it would fall back to their defaults.
        writeUpgradeIni("\xEF\xBB\xBF" + c.ini);
        // The context is shared by the cases, so it is reset first. Otherwise a key that a case
        // leaves out could show the value of the case before it.
        ResetUpdateContext(ctx, clock, kLangEnglishUS);
        ASSERT_EQ(ReadUpgradeIni(ctx), 1);
        c.check(ctx);
    }
    // A missing file leaves every default.
    std::filesystem::remove(UpgradeIniPath());
    // The last case left long server names in ctx. The reset clears them, so the empty
    // RemoteUpgradeServer below comes from the defaults and not from a skipped read.
    ResetUpdateContext(ctx, clock, kLangEnglishUS);
    EXPECT_EQ(ReadUpgradeIni(ctx), 1);
    EXPECT_TRUE(ctx.IsUpgrade);
    EXPECT_EQ(ctx.RemoteUpgradeServer, "");
}

// Pins the two helpers directly. The fallback of 99 shows the difference between no number and a
// bad one: empty or blank text gives 99, while "x" and "$10" are present but unreadable and give
// 0. Leading blanks, tabs and a sign are accepted.
TEST_F(Config, ProfileNumbersAndCuts) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c : std::vector<Case>{
             {"12x", 12}, {"x", 0}, {"0x10", 0}, {"$10", 0}, {" \t-7", -7}, {"+5", 5}, {"", 99}, {"  ", 99}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProfileInt(c.text, 99), c.value);
    }
    // A character outside the basic plane is two units and is never split.
    EXPECT_EQ(CutUtf16Units("ab\xF0\x9F\x98\x80", 3), "ab");
    // "ab" is two units and the last character two more, four in all. A limit of 4 therefore keeps
    // the whole string, while the limit of 3 above drops the pair instead of leaving half of it.
    EXPECT_EQ(CutUtf16Units("ab\xF0\x9F\x98\x80", 4), "ab\xF0\x9F\x98\x80");
}

// Starts with FailedDay=3 while the clock says 12. The first count sees a new day, raises the
// counters to 1 and stores 12; the second sees the same day and changes nothing. The foreign
// section [Mine] checks that writes change single keys and do not rebuild the file.
TEST_F(Config, FailuresCountOncePerDayAndWritesKeepOtherKeys) {
    writeUpgradeIni("[UpgradeRecordInfo]\r\nFailedDay=3\r\n[Mine]\r\nKeep=1\r\n");
    ASSERT_EQ(ReadUpgradeIni(ctx), 1);
    ASSERT_EQ(ctx.today, 12);
    EXPECT_EQ(CountFailureDay(ctx, log), 1);
    EXPECT_EQ(CountFailureDay(ctx, log), 1);
    EXPECT_EQ(ctx.FailedCounts, 1);
    EXPECT_EQ(ctx.FailedReferenceNum, 1);
    EXPECT_EQ(ctx.FailedDay, 12);
    // Another program adds a key between two writes; it survives.
    platform::IniFile other(UpgradeIniPath());
    other.writeString("Mine", "Later", "2");
    other.save();
    // WriteUpgradeStatus gets no context, and the file has changed since CountFailureDay wrote it.
    // It must work from the file as it is now; saving from an older copy would drop the key
    // "Later".
    EXPECT_EQ(WriteUpgradeStatus(2, log), 1);

    platform::IniFile file(UpgradeIniPath());
    EXPECT_EQ(file.readString("UpgradeRecordInfo", "FailedCounts"), "1");
    EXPECT_EQ(file.readString("UpgradeRecordInfo", "FailedReferenceNum"), "1");
    EXPECT_EQ(file.readString("UpgradeRecordInfo", "FailedDay"), "12");
    EXPECT_EQ(file.readString("UpgradeRecordInfo", "Status"), "2");
    EXPECT_EQ(file.readString("Mine", "Keep"), "1");
    EXPECT_EQ(file.readString("Mine", "Later"), "2");

    // Takes only the log, so it can reach the file but not the context. Code that goes on using
    // ctx after this call still sees the old count.
    EXPECT_EQ(ResetFailureCounters(log), 1);
    EXPECT_EQ(ctx.FailedCounts, 1);  // the context keeps its value
    // The object still holds the text read before the reset. Without loading again, the checks
    // below would compare the old "1" values.
    file.load();
    EXPECT_EQ(file.readString("UpgradeRecordInfo", "FailedCounts"), "0");
    EXPECT_EQ(file.readString("UpgradeRecordInfo", "FailedReferenceNum"), "0");
}

// A folder with the file's name makes the write fail for any user, whereas a read-only permission
// would not stop a privileged one.
TEST_F(Config, AFailedWriteIsLoggedWithThePath) {
    std::filesystem::create_directories(UpgradeIniPath());  // a folder where the file should be
    EXPECT_EQ(WriteUpgradeStatus(1, log), -1);
    // The counter is raised before the write is attempted, so -1 means the count was not stored,
    // not that it was not made.
    EXPECT_EQ(CountFailureDay(ctx, log), -1);
    EXPECT_EQ(ctx.FailedCounts, 1);  // kept in memory
    const std::string text = runLogText();
    EXPECT_NE(text.find("WARN  ["), std::string::npos);
    EXPECT_NE(text.find("[ZelmUpdate] Can't Write the status to the file(" + UpgradeIniPath().string() + ")!"),
              std::string::npos);
    EXPECT_NE(text.find("Can't Write the failed count to the file("), std::string::npos);
}

// Covers both halves of the reset: which locale gives which language code, and which fields
// survive. Only 0x0804 gives code 11; zh_TW (0x0404) falls in with English at 1. The encoding
// suffix after the dot plays no part, and "C" counts as English.
TEST_F(Config, ResetSetsLanguageAndDayAndKeepsTheProxy) {
    struct Case {
        const char* locale;
        std::uint16_t id;
        int code;
    };
    for (const Case& c : std::vector<Case>{{"zh_CN.UTF-8", 0x0804, 11},
                                           {"zh_CN", 0x0804, 11},
                                           {"zh_TW.UTF-8", 0x0404, 1},
                                           {"en_US.UTF-8", 0x0409, 1},
                                           {"C", 0x0409, 1}}) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(LangIdFromLocaleName(c.locale), c.id);
        UpdateContext u;
        ResetUpdateContext(u, clock, LangIdFromLocaleName(c.locale));
        EXPECT_EQ(u.languageCode, c.code);
    }
    ctx.proxy.proxyHost = "kept";
    ctx.maxUpdateFailedCount = 3;
    ctx.IsUpgrade = false;
    ctx.Status = 2;
    ctx.serverFiles.push_back({});
    // A clock without a time leaves today at -1, which no day of the month can equal. The proxy
    // and maxUpdateFailedCount come from other files than the upgrade ini, and the reset keeps
    // them while it clears the status, the flags and the server file list.
    ResetUpdateContext(
        ctx, [] { return std::optional<LocalTime>(); }, kLangEnglishUS);
    EXPECT_EQ(ctx.today, -1);
    EXPECT_TRUE(ctx.IsUpgrade);
    EXPECT_EQ(ctx.Status, 0);
    EXPECT_TRUE(ctx.serverFiles.empty());
    EXPECT_EQ(ctx.proxy.proxyHost, "kept");
    EXPECT_EQ(ctx.maxUpdateFailedCount, 3);
}

// The password takes a scrambled or encrypted form on its way through the file, so this checks
// that the session library's writer and the updater's reader are inverses, including for a
// character of three UTF-8 bytes.
TEST_F(Config, UserConfigSavedByTheSessionLibraryGivesTheProxy) {
    session::TZrUserConfig saved;
    saved.Proxy.Enabled = true;
    saved.Proxy.Host = "proxy.example";
    saved.Proxy.Port = 3128;
    saved.Proxy.UserName = "alice";
    saved.Proxy.Password = "s3cret\xE4\xB8\xAD";
    saved.Proxy.Domain = "CORP";
    saved.LastLoginUser = "bob";
    saved.Save();

    ASSERT_EQ(ReadUserConfig(ctx, log), 1);
    EXPECT_TRUE(ctx.proxyEnabled);
    EXPECT_EQ(ctx.proxy.proxyType, 0);
    EXPECT_EQ(ctx.proxy.proxyHost, "proxy.example");
    EXPECT_EQ(ctx.proxy.proxyPort, 3128);
    EXPECT_EQ(ctx.proxy.proxyUserName, "alice");
    EXPECT_EQ(ctx.proxy.proxyPassword, "s3cret\xE4\xB8\xAD");
    EXPECT_EQ(ctx.proxy.proxyDomain, "CORP");
    EXPECT_EQ(ctx.lastLoginUser, "bob");
    // The log has to mention the attribute while hiding its value. The first check proves that the
    // line was written, so the second cannot pass merely because nothing was logged.
    const std::string text = runLogText();
    EXPECT_NE(text.find("The proxyPasswordEncrypt attribute is ***"), std::string::npos);
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
}

// "abc" as the upgrade program scrambles it: the bytes 03 61 62 63 61 62 63
// 61 62 63 (length, password, filler) as little-endian words 0x6103 0x6362
// 0x6261 0x6163 0x6362, each minus the offset 53191 modulo 65536:
// 37180 37787 37530 37276 37787.
constexpr const char* kAbcGroups = "3718037787375303727637787";

// Result, proxy and user name are judged apart: a missing proxyEnable gives -1 yet lastLogin is
// still read. The flag ignores case. With the proxy off, the host is left alone; with it on, a
// missing host becomes empty and a long one is cut to 31 characters. An undecodable password is
// logged and left empty, but the result stays 1. When both password attributes stand there,
// proxyPasswordEncrypt is the one used.
TEST_F(Config, UserConfigCases) {
    struct Case {
        std::string proxy;
        std::string rest;
        int result;
        bool enabled;
        std::string host;
        std::string password;
        std::string user;
        std::string logged;  // a line the run log must hold
    };
    const std::string client = "<client><lastLogin name=\"n\"/></client>";
    // The bad groups, worked out: 645 digits are 129 groups, one past the 128 that fit in 640
    // characters. 12473 + 53191 - 65536 = 128, a byte of 0x80, which is negative as a signed char.
    // 12350 + 53191 - 65536 = 5, a length of five when a single group yields only two bytes.
    const std::vector<Case> cases = {
        {"proxyEnable=\"true\" proxyHost=\"h\"", client, 1, true, "h", "", "n",
         "Can't find the proxyPasswordEncrypt and proxyPassword attribute"},
        {"proxyHost=\"h\"", client, -1, false, "before", "", "n",
         "Can't understand the content() of the proxyEnable attribute"},
        {"proxyEnable=\"FALSE\" proxyHost=\"h\"", client, 1, false, "before", "", "n", ""},
        {"proxyEnable=\"TRUE\" proxyPasswordEncrypt=\"" + std::string(kAbcGroups) +
             "\" proxyPassword=\"0011223344556677\"",
         client, 1, true, "", "abc", "n", ""},
        // Over 640 characters, a negative length byte, a length past the bytes decoded.
        {"proxyEnable=\"TRUE\" proxyPasswordEncrypt=\"" + std::string(645, '1') + "\"", client, 1, true, "", "", "n",
         "Can't decode the proxyPasswordEncrypt attribute"},
        {"proxyEnable=\"TRUE\" proxyPasswordEncrypt=\"12473\"", client, 1, true, "", "", "n",
         "Can't decode the proxyPasswordEncrypt attribute"},
        {"proxyEnable=\"TRUE\" proxyPasswordEncrypt=\"12350\"", client, 1, true, "", "", "n",
         "Can't decode the proxyPasswordEncrypt attribute"},
        {"proxyEnable=\"TRUE\" proxyPassword=\"00112233\"", client, 1, true, "", "", "n",
         "DecryStrHex proxy Password(***) error"},
        {"proxyEnable=\"TRUE\" proxyHost=\"" + std::string(40, 'x') + "\"", client, 1, true, std::string(31, 'x'), "",
         "n", ""},
        {"proxyEnable=\"FALSE\"", "<client><lastLogin lastLoginUser=\"old\"/></client>", 1, false, "before", "", "old",
         ""},
        {"proxyEnable=\"FALSE\"", "<client><lastLogin/></client>", 1, false, "before", "", "",
         "Can't find the name or lastLoginUser attribute int the lastLogin label !"},
        {"proxyEnable=\"FALSE\"", "<client/>", -1, false, "before", "", "", "Can't find the lastLogin label!"},
        {"proxyEnable=\"FALSE\"", "", -1, false, "before", "", "", "Can't find the client label!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proxy + c.rest);
        // Emptied for each case, because the messages repeat from case to case and an older line
        // would satisfy the search.
        std::filesystem::resize_file(tmp.path() / "log/run.log", 0);
        writeUserConfig(c.proxy, c.rest);
        UpdateContext u;
        // A marker that no case writes, so a host that was never touched can be told from one that
        // was set to empty.
        u.proxy.proxyHost = "before";
        EXPECT_EQ(ReadUserConfig(u, log), c.result);
        EXPECT_EQ(u.proxyEnabled, c.enabled);
        EXPECT_EQ(u.proxy.proxyHost, c.enabled ? c.host : std::string("before"));
        EXPECT_EQ(u.proxy.proxyPassword, c.password);
        EXPECT_EQ(u.lastLoginUser, c.user);
        const std::string logged = runLogText();
        if (!c.logged.empty()) {
            EXPECT_NE(logged.find(c.logged), std::string::npos);
        }
        // Neither form of a password reaches the log.
        EXPECT_EQ(logged.find("00112233"), std::string::npos);
        EXPECT_EQ(logged.find(kAbcGroups), std::string::npos);
    }
}

// The second file says proxyEnable="TRUE" but its elements are not closed. The flag must still be
// false afterwards, so nothing may be taken from the file until it has parsed as a whole.
TEST_F(Config, UnreadableUserConfigLeavesTheProxyOff) {
    UpdateContext u;
    EXPECT_EQ(ReadUserConfig(u, log), -1);  // missing
    tmp.write("user/etc/User.Config", "<configuration><proxySettings proxyEnable=\"TRUE\">");
    EXPECT_EQ(ReadUserConfig(u, log), -1);  // ill-formed
    EXPECT_FALSE(u.proxyEnabled);
    EXPECT_NE(runLogText().find("ERROR ["), std::string::npos);
    EXPECT_NE(runLogText().find("Load file failed!"), std::string::npos);
}

// The second title differs from the first only in the case of its name and must not replace it.
// When no title is found the result is -1 and appTitle keeps what it had, so a caller's default
// survives.
TEST_F(Config, GeneralConfigTitle) {
    struct Case {
        std::string body;
        int result;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"<OemInfo><oem name=\"x\" value=\"1\"/><oem name=\"AppTitle\" value=\"T1\"/>"
         "<oem name=\"APPTITLE\" value=\"T2\"/></OemInfo>",
         1, "T1"},
        {"<OemInfo><oem name=\"x\" value=\"1\"/></OemInfo>", -1, "unchanged"},
        {"<Other/>", -1, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        tmp.write("install/etc/general.config", "<configuration>" + c.body + "</configuration>");
        UpdateContext u;
        u.appTitle = "unchanged";
        EXPECT_EQ(ReadGeneralConfig(u, log), c.result);
        EXPECT_EQ(u.appTitle, c.title);
    }
}

// The reader looks for its elements in a fixed order, and each search starts where the last one
// ended. An element standing earlier than expected is therefore passed over and its field stays
// empty, without a change in the result. A missing file gives -1 and leaves the limit at 7.
TEST_F(Config, ProductInfoIsReadInOneForwardPass) {
    EXPECT_EQ(ReadProductInfo(ctx), -1);
    EXPECT_EQ(ctx.maxUpdateFailedCount, 7);
    tmp.write("install/etc/productInfo.xml",
              "<product><www>w</www><name>N</name><type>Plovan</type><email>e</email><hotline>h</hotline>"
              "<maxUpdateFailedCount>3 days</maxUpdateFailedCount></product>");
    EXPECT_EQ(ReadProductInfo(ctx), 1);
    EXPECT_EQ(ctx.productName, "N");
    EXPECT_EQ(ctx.productType, "Plovan");
    EXPECT_EQ(ctx.productWww, "");  // stands before name
    EXPECT_EQ(ctx.productHotline, "h");
    EXPECT_EQ(ctx.productEmail, "");  // stands before hotline
    // Read by its leading digits: "3 days" gives 3.
    EXPECT_EQ(ctx.maxUpdateFailedCount, 3);
}

// The shipped settings say what the defaults say, so a missing file and the
// shipped one behave alike.
TEST_F(Config, TheShippedUpdaterSettingsAreTheDefaults) {
    const std::filesystem::path etc = testkit::sourceDir() / "etc";
    const UpdaterSettings shipped = ReadUpdaterSettings(etc);
    // This folder does not exist. Reading it still gives usable settings, with the key path formed
    // under the folder that was asked for.
    const UpdaterSettings none = ReadUpdaterSettings(tmp.path() / "no-etc");
    EXPECT_EQ(shipped.caFile, std::filesystem::path());
    EXPECT_EQ(shipped.keyFile, etc / "UpdateKey.pem");
    EXPECT_EQ(none.keyFile, tmp.path() / "no-etc" / "UpdateKey.pem");
    // What ships is the public half only: the signing key never lives in the tree.
    std::ifstream keyFile(shipped.keyFile, std::ios::binary);
    const std::string key{std::istreambuf_iterator<char>(keyFile), {}};
    EXPECT_TRUE(key.starts_with("-----BEGIN PUBLIC KEY-----\n")) << key;
    EXPECT_EQ(key.find("PRIVATE"), std::string::npos);
    // Both results are compared with a default-built struct, so a default changed in the code but
    // not in the shipped ini, or the other way round, fails here.
    const UpdaterSettings d;
    for (const UpdaterSettings* s : {&shipped, &none}) {
        EXPECT_EQ(s->maxListBytes, d.maxListBytes);
        EXPECT_EQ(s->maxFileBytes, d.maxFileBytes);
        EXPECT_EQ(s->connectTimeout, d.connectTimeout);
        EXPECT_EQ(s->idleTimeout, d.idleTimeout);
        EXPECT_EQ(s->retryInterval, d.retryInterval);
        EXPECT_EQ(s->foregroundListRetry, d.foregroundListRetry);
        EXPECT_EQ(s->resumeWait, d.resumeWait);
        EXPECT_EQ(s->foregroundResumeWait, d.foregroundResumeWait);
        EXPECT_EQ(s->foregroundStartDelay, d.foregroundStartDelay);
        EXPECT_EQ(s->spreadsheetPoll, d.spreadsheetPoll);
        EXPECT_EQ(s->spreadsheetWaitLimit, d.spreadsheetWaitLimit);
        EXPECT_EQ(s->reportTimeout, d.reportTimeout);
        EXPECT_EQ(s->reportNamespace, d.reportNamespace);
    }
    // A relative path is resolved against the settings folder and its backslash becomes a
    // separator, while an absolute path is taken as it stands. ResumeWait=50 is read as 50
    // milliseconds.
    tmp.write("etc2/zelmupdate.ini",
              "[Security]\r\nCAFile=ca\\ca.pem\r\nUpdateKeyFile=/keys/k.pem\r\n"
              "[Intervals]\r\nResumeWait=50\r\nIdleTimeout=-1\r\n");
    const UpdaterSettings set = ReadUpdaterSettings(tmp.path() / "etc2");
    EXPECT_EQ(set.caFile, tmp.path() / "etc2" / "ca" / "ca.pem");
    EXPECT_EQ(set.keyFile, "/keys/k.pem");
    EXPECT_EQ(set.resumeWait, std::chrono::milliseconds(50));
    EXPECT_EQ(set.idleTimeout, d.idleTimeout);  // a negative interval keeps the default
}

}  // namespace
