/*
 * Checks how the upgrader reads its settings: the update ini, the user's XML configuration, the
 * message file and the program settings. The tests build an UpgradeRig, put input files into its
 * folder and then call the reader, so a file must be written before the Load or Read that is meant
 * to see it. Where the session library writes the input, the test ties the reader to the format
 * which that writer really produces.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "session/ZrUserConfig.h"
#include "updater/UserConfig.h"
#include "upgrader/UpgradeConfig.h"
#include "upgrader/tests/UpgradeRig.h"

namespace fs = std::filesystem;
using namespace upgrader;
using upgrader::testing::UpgradeRig;

// With MainAppName_IsSame=1 the one name given, here under MainAppName_RUN, is copied into the two
// fields that the ini leaves out. With 0 nothing is copied, so MainAppName stays empty although
// the RUN name is there.
TEST(Config, SameNameFillsAllThreeFromTheFirstGiven) {
    UpgradeRig rig;
    rig.Write("u.ini", "[AppInfo]\r\nMainAppName_IsSame=1\r\nMainAppName_RUN=Run.bin\r\n");
    TZrUpdateIniItem item = TZrUpdateIniHelper::ReadUpdateIni(rig.Root() / "u.ini");
    EXPECT_EQ(item.MainAppName, "Run.bin");
    EXPECT_EQ(item.MainAppName_EX, "Run.bin");
    EXPECT_EQ(item.MainAppName_RUN, "Run.bin");
    rig.Write("u.ini", "[AppInfo]\r\nMainAppName_IsSame=0\r\nMainAppName_RUN=Run.bin\r\n");
    item = TZrUpdateIniHelper::ReadUpdateIni(rig.Root() / "u.ini");
    EXPECT_EQ(item.MainAppName, "");
    // What the session library writes after a login reads back.
    rig.WriteUpgradeIni({{"UpgradeInfo/UserID", "u 1"}});
    // Called without a path, the helper finds the ini by itself. The test passes just the UserID,
    // so the other values expected below come from what WriteUpgradeIni fills in.
    item = TZrUpdateIniHelper::ReadUpdateIni();
    EXPECT_TRUE(item.IsForceUpgrade);
    EXPECT_TRUE(item.MainAppName_IsSame);
    EXPECT_EQ(item.MainAppName, "Tarsk");
    EXPECT_EQ(item.MainApp_RUNParams, "/autologin");
    EXPECT_EQ(item.RunImageName, "img");
    EXPECT_EQ(item.UserID, "u 1");
}

TEST(Config, UserConfigDefaultsAndElements) {
    UpgradeRig rig;
    // No User.Config has been written by this test yet, so Load has to leave the defaults in
    // place.
    TZrConfigManager none;
    none.Load();
    EXPECT_TRUE(none.UpgradeSetting.dontAskAgain);
    EXPECT_TRUE(none.UpgradeSetting.localUpgrade);
    EXPECT_FALSE(none.UpgradeSetting.doNotSystemUpgrade);
    EXPECT_FALSE(none.ProxySetting.proxyEnable);

    // doNotSystemUpgrade is left out on purpose and must keep its default of false while its
    // neighbours are read. The domain is a single blank, which counts as none: GetUserName gives
    // "u" without a domain prefix.
    rig.Write("etc/User.Config",
              "<configuration><upgradeSettings dontAskAgain=\"no\" localUpgrade=\"yes\"/>"
              "<proxySettings proxyEnable=\"True\" proxyType=\"4\" proxyHost=\"p\" proxyPort=\"8080\" "
              "domainName=\" \" proxyUserName=\"u\" proxyPassword=\"\"/></configuration>");
    TZrConfigManager some;
    some.Load();
    EXPECT_FALSE(some.UpgradeSetting.dontAskAgain);
    EXPECT_TRUE(some.UpgradeSetting.localUpgrade);
    EXPECT_FALSE(some.UpgradeSetting.doNotSystemUpgrade);
    EXPECT_TRUE(some.ProxySetting.proxyEnable);
    EXPECT_EQ(some.ProxySetting.proxyType, 4);
    EXPECT_EQ(some.ProxySetting.GetProxyAddress(), "p:8080");
    EXPECT_EQ(some.ProxySetting.GetUserName(), "u");
    EXPECT_EQ(some.ProxySetting.GetPassword(), "");

    // The XML breaks off inside a tag. Load must not throw; it logs the format error and
    // dontAskAgain keeps its default of true.
    rig.Write("etc/User.Config", "<configuration><broken");
    TZrConfigManager broken;
    broken.Load();
    EXPECT_TRUE(broken.UpgradeSetting.dontAskAgain);
    EXPECT_NE(rig.Log().find("格式错误，请重新更新文件！"), std::string::npos);
}

TEST(Config, PasswordTheSessionLibrarySavedReadsBackAndNeverShows) {
    UpgradeRig rig;
    session::TZrUserConfig c;
    c.Proxy.Enabled = true;
    c.Proxy.Host = "127.0.0.1";
    c.Proxy.Port = 3128;
    c.Proxy.UserName = "alice";
    c.Proxy.Password = "s3cret pw";
    c.Proxy.Domain = "CORP";
    c.Save();
    TZrConfigManager m;
    m.Load();
    EXPECT_EQ(m.ProxySetting.GetPassword(), "s3cret pw");
    // Domain and user name are joined with one backslash, the form in which a Windows domain
    // account is written.
    EXPECT_EQ(m.ProxySetting.GetUserName(), "CORP\\alice");
    const std::string xml = m.ProxySetting.ToXml();
    EXPECT_EQ(xml.find("s3cret"), std::string::npos);
    // The encrypted form can be decoded again, so ToXml has to mask it just like the plain
    // password.
    EXPECT_EQ(xml.find(m.ProxySetting.proxyPasswordEncrypt), std::string::npos);
    EXPECT_NE(xml.find("proxyPasswordEncrypt=\"***\"\r\n"), std::string::npos);
    // The 17 characters are 14 for the tag, one blank and the CRLF.
    EXPECT_EQ(xml.substr(0, 17), "<proxySettings \r\n");
    EXPECT_NE(xml.find("proxyEnable=\"True\"\r\napplyToIE=\"False\"\r\n"), std::string::npos);

    // The group form wins over the DES-hex one.
    pugi::xml_document doc;
    doc.load_string(("<p proxyPasswordEncrypt=\"" + updater::EncodePasswordGroups("other") +
                     "\" proxyPassword=\"0011223344556677\"/>")
                        .c_str());
    TZrProxySetting p;
    p.ReadFromXml(doc.child("p"));
    EXPECT_EQ(p.GetPassword(), "other");
}

TEST(Config, MessagesFallBackWhenZelmInfoIsMissing) {
    UpgradeRig rig;
    EXPECT_EQ(TZrZelmInfoHelper::GetInfoFile().Message("DownLoadError3"), "文件HASH值不一致");
    EXPECT_TRUE(TZrZelmInfoHelper::GetInfoFile().ShowUser());
    rig.Write("etc/zelminfo.ini",
              "[Messages]\r\nDownLoadError3=hash differs\r\n[ZelmInfo]\r\nblnShowUser=0\r\nCompanyName=Acme\r\n");
    // GetInfoFile was already called above, before the ini existed. Reset makes the next call read
    // the new file.
    TZrZelmInfoHelper::Reset();
    const TZrZelmInfo& info = TZrZelmInfoHelper::GetInfoFile();
    EXPECT_EQ(info.Message("DownLoadError3"), "hash differs");
    // The fallback works per message: the file has DownLoadError3 but not DownLoadError2, which
    // therefore keeps its built-in text.
    EXPECT_EQ(info.Message("DownLoadError2"), "文件不一致");
    EXPECT_FALSE(info.ShowUser());
    // Section and key are found whatever their case.
    EXPECT_EQ(info.Read("zelminfo", "companyname"), "Acme");
    EXPECT_EQ(FillMessage("下载文件%s失败：%s", {"a", "b"}), "下载文件a失败：b");
    // A placeholder without a value becomes empty text and does not stay in the message.
    EXPECT_EQ(FillMessage("%s and %s", {"one"}), "one and ");
}

TEST(Config, ProgramSettingsFromTheInstallation) {
    UpgradeRig rig;
    const UpgraderSettings s = rig.Settings();
    EXPECT_EQ(s.caFile, rig.Ca().caFile());
    EXPECT_EQ(s.keyFile, rig.Root() / "etc" / "UpdateKey.pem");
    EXPECT_EQ(s.probeLimit, std::chrono::milliseconds(3000));
    EXPECT_EQ(s.moduleName, "ZelmUpgradeService");
    // A folder without settings is no error; the limit is then 10100 ms and not the 3000 ms of the
    // rig's installation.
    const UpgraderSettings d = ReadUpgraderSettings(rig.Root() / "none");
    EXPECT_EQ(d.probeLimit, std::chrono::milliseconds(10100));
}
