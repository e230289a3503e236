/*
 * Checks the files the session library keeps on disk: User.Config, the general config title, the
 * remembered-login token and the upgrade.ini written when a login ends. A test puts its input in
 * the fixture's temporary directory, runs a load, a save or a login, then looks at the result
 * through a fresh load or as raw file content. The raw look matters because a Load after a Save
 * would agree with itself even on a form another program can't read. Where a new run of the
 * program is needed, lib.reset() drops the library and library() gives the next one.
 */
#include <sys/stat.h>

#include "core/des/Des.h"
#include "platform/ini/IniFile.h"
#include "platform/ipc/Ipc.h"
#include "session/AutoUpdateHelper.h"
#include "session/ZrUserConfig.h"
#include "session/tests/SessionFixture.h"

using namespace sessiontest;
using session::TZrUserConfig;

TEST_F(SessionFixture, UserConfigKeepsWhatItDoesNotOwnAndTheUpdatersPasswordForm) {
    dir.write("user/etc/User.Config",
              "<?xml version=\"1.0\"?><configuration><other keep=\"1\"/>"
              "<proxySettings proxyType=\"2\" proxyEnable=\"false\"/></configuration>");
    TZrUserConfig c = TZrUserConfig::Load();
    EXPECT_FALSE(c.Proxy.Enabled);
    // The values go in by position, so the order of Proxy's members is part of this line: 3128,
    // "s3cret" and "DOM" must come back below as Port, Password and Domain.
    c.Proxy = {true, "proxy.example", 3128, "bob", "s3cret", "DOM"};
    c.LastLoginUser = "alice";
    c.Save();

    const std::string text = dir.read("user/etc/User.Config");
    EXPECT_NE(text.find("<other keep=\"1\""), std::string::npos);
    // proxyType sits on the very element Save rewrites, so Save has to change single attributes
    // there; replacing the whole element would lose it.
    EXPECT_NE(text.find("proxyType=\"2\""), std::string::npos);
    EXPECT_EQ(text.find("s3cret"), std::string::npos);  // never in the clear
    // The updater's form: lower-case hex of single DES over the zero-padded text.
    const std::string hex = platform::text::asciiLower(core::TDes::EncryStrHex("s3cret", session::ProxyPasswordKey()));
    // "s3cret" is 6 bytes, padded to one 8-byte DES block, and two hex digits per byte give 16. A
    // 9-character password would need two blocks and give 32.
    EXPECT_EQ(hex.size(), 16u);
    EXPECT_NE(text.find("proxyPassword=\"" + hex + "\""), std::string::npos);

    const TZrUserConfig back = TZrUserConfig::Load();
    EXPECT_TRUE(back.Proxy.Enabled);
    EXPECT_EQ(back.Proxy.Port, 3128);
    EXPECT_EQ(back.Proxy.Password, "s3cret");
    EXPECT_EQ(back.Proxy.Domain, "DOM");
    EXPECT_EQ(back.LastLoginUser, "alice");

    // A damaged password form reads as none; a damaged file as defaults.
    dir.write("user/etc/User.Config", "<configuration><proxySettings proxyEnable=\"TRUE\" proxyPassword=\"zz\"/>");
    // "zz" holds no hex digits, and the text also lacks its closing configuration tag; Load still
    // has to return normally with an empty password.
    EXPECT_EQ(TZrUserConfig::Load().Proxy.Password, "");
}

TEST_F(SessionFixture, LoginWritesLastUserGeneralConfigAndAPrivateToken) {
    ASSERT_EQ(login("alice", "p&ss=word", true).Status, lsSuccess);
    EXPECT_EQ(TZrUserConfig::Load().LastLoginUser, "alice");
    EXPECT_EQ(session::GeneralConfigAppTitle(), "Zelm资讯");
    const auto token = dir.read("user/AutoLogin");
    // This is the percent-encoded form the password has in a login body, so the check would notice
    // a saved copy of that request.
    EXPECT_EQ(token.find("p%26ss"), std::string::npos);
    EXPECT_NE(token.find("token="), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "user/AutoLogin").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries; what stays must be read and
    // write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Logging in without asking to be remembered forgets the token.
    ASSERT_EQ(login("alice", "p&ss=word").Status, lsSuccess);
    EXPECT_FALSE(std::filesystem::exists(dir / "user/AutoLogin"));
}

TEST_F(SessionFixture, UpgradeFileAndSignalWhenTheLoginEnds) {
    auto runtime = dir / "run";
    std::filesystem::create_directories(runtime);
    // permissions() replaces the mode by default, so the directory ends at 0700 whatever the umask
    // gave it.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    platform::ipc::setRuntimeDir(runtime);
    platform::ipc::NamedEvent event(session::TAutoUpdatehelper::EventName());
    EXPECT_EQ(session::TAutoUpdatehelper::EventName().find('/'), std::string::npos);

    // Set before the login because the answer carries it; it shows up below as CompelUpdate "1".
    service.minVersion = "2.1";  // above the terminal's 2.0
    ASSERT_EQ(login("alice", "p&ss=word", true).Status, lsSuccess);
    lib.reset();
    // The first login left a token and its library is gone, so this one logs in from the file
    // alone, without a prompter.
    ASSERT_EQ(library().Login(true), lsSuccess);
    EXPECT_TRUE(event.wait(std::chrono::seconds(5)));

    const auto path = session::TAutoUpdatehelper::UpgradeFilePath();
    {
        // Kept in its own block: the check after the failed login must load the file again, not
        // see values held by this object.
        platform::IniFile ini(path);
        ini.load();
        EXPECT_EQ(ini.readString("Servers", "RemoteUpgradeServer"), "up.example:80");
        EXPECT_EQ(ini.readString("Servers", "UpdateStatusServer"), "status.example");
        EXPECT_EQ(ini.readString("Servers", "LoginServer"), server.url("/"));
        EXPECT_EQ(ini.readString("UpgradeInfo", "CompelUpdate"), "1");
        EXPECT_EQ(ini.readString("UpgradeInfo", "IsForceUpgrade"), "-1");
        EXPECT_EQ(ini.readString("UpgradeInfo", "IsUpgrade"), "1");
        EXPECT_EQ(ini.readString("UpgradeInfo", "UpgradeDlgName"), "Zelm资讯");
        EXPECT_EQ(ini.readString("AppInfo", "MainApp_RUNParams"), "/autologin");
        EXPECT_EQ(ini.readString("AppInfo", "MainApp_ClassName"), "TMasterForm");
        EXPECT_EQ(ini.readString("LandInfo", "IsLandSuccessed"), "1");
    }

    // A failed login: only the failure keys change, the rest stays.
    session::TZrAutoLogin::Clear();
    lib.reset();
    // The file is empty, so it can only act by being there.
    dir.write("inst/bin/NoAutoUpdate", "");
    EXPECT_EQ(library().Login(true), lsFailed);
    platform::IniFile ini(path);
    ini.load();
    EXPECT_EQ(ini.readString("LandInfo", "IsLandSuccessed"), "0");
    EXPECT_EQ(ini.readString("AppInfo", "MainApp_ClassName"), "TfrmLogin");
    EXPECT_EQ(ini.readString("UpgradeInfo", "IsUpgrade"), "0");
    // The failed login received no server list, so this value can only be left from the successful
    // one; the file is updated, not rebuilt.
    EXPECT_EQ(ini.readString("Servers", "RemoteUpgradeServer"), "up.example:80");
    EXPECT_TRUE(event.wait(std::chrono::seconds(5)));
    // The runtime directory is process-wide, so it is reset before the next test runs.
    platform::ipc::setRuntimeDir({});
}

// User.Config chooses the proxy that sees every request and gets the proxy
// credentials: a pushed file never decides it. Nor does a pushed copy
// replace general.config, which the installation ships.
TEST_F(SessionFixture, APushedUserConfigNeverChoosesTheProxy) {
    const auto proxyAt = [](const std::string& host) {
        return "<configuration><proxySettings proxyEnable=\"TRUE\" proxyHost=\"" + host +
               "\" proxyPort=\"8080\"/></configuration>";
    };
    dir.write("user/pushed/User.Config", proxyAt("pushed.example"));
    EXPECT_FALSE(TZrUserConfig::Load().Proxy.Enabled);
    dir.write("inst/etc/User.Config", proxyAt("shipped.example"));
    // Both files exist now and differ only in the host, so the host tells which one was read.
    EXPECT_EQ(TZrUserConfig::Load().Proxy.Host, "shipped.example");
    TZrUserConfig c = TZrUserConfig::Load();
    c.LastLoginUser = "alice";
    c.Save();
    // Only LastLoginUser was changed, yet Save writes the loaded proxy too. The user's copy
    // therefore has to repeat the shipped host, or creating it would switch the proxy off.
    EXPECT_NE(dir.read("user/etc/User.Config").find("shipped.example"), std::string::npos);
    EXPECT_EQ(TZrUserConfig::Load().Proxy.Host, "shipped.example");

    dir.write("inst/etc/general.config",
              "<configuration><OemInfo><oem name=\"APPTITLE\" value=\"Shipped\"/></OemInfo></configuration>");
    dir.write("user/pushed/general.config",
              "<configuration><OemInfo><oem name=\"APPTITLE\" value=\"Pushed\"/></OemInfo></configuration>");
    EXPECT_EQ(session::GeneralConfigAppTitle(), "Shipped");
}
