/*
 * Checks how TZrConfiguration loads, defaults, saves and announces its settings, using a temporary
 * installation folder and a temporary user folder. Tests put files under inst/etc, call
 * LoadEnvironmentSettings, then look at the getters or at user/etc/global.ini, where saving goes.
 * The locale prompt and the change notification are driven through lambdas that record what they
 * were given.
 */
#include <gtest/gtest.h>

#include "outside/tools/Tools.h"
#include "platform/ini/IniFile.h"
#include "shell/uConfiguration.h"
#include "testkit/TempDir.h"

namespace {

class ConfigurationTest : public ::testing::Test {
protected:
    // Runs after cfg is constructed, so the folders only have to be set before the first load or
    // save.
    void SetUp() override { tools::Configure({dir / "inst", dir / "user"}); }
    std::string userIni() const { return dir.read("user/etc/global.ini"); }

    testkit::TempDir dir{"shellcfg"};
    TZrConfiguration cfg{nullptr};
};

TEST_F(ConfigurationTest, MissingFilesGiveDefaultsAndSavingCreatesTheUsersFile) {
    cfg.LoadEnvironmentSettings();
    EXPECT_EQ(cfg.GetLocale(), "CHS");
    EXPECT_TRUE(cfg.IsRemindMe());
    EXPECT_FALSE(cfg.IsLocalTime());
    EXPECT_FALSE(cfg.GetIsFullScreen());
    EXPECT_EQ(cfg.GetLayoutSetting(), nullptr);
    EXPECT_EQ(cfg.GetStyleSetting(), nullptr);

    cfg.SetLocale("ENU");
    cfg.SetIsRemindMe(false);
    cfg.SaveEnvironmentSettings();
    EXPECT_EQ(userIni(), "[LOCALESETTING]\r\nLOCALE=ENU\r\nREMIND=0\r\n");

    // A second object has none of cfg's state, so its values must come from the saved file.
    TZrConfiguration next(nullptr);
    next.LoadEnvironmentSettings();
    EXPECT_EQ(next.GetLocale(), "ENU");
    EXPECT_FALSE(next.IsRemindMe());
    EXPECT_EQ(shell::ResourceLanguageOf(next.GetLocale()), 1033);
    EXPECT_EQ(shell::ResourceLanguageOf("CHS"), 2052);
}

TEST_F(ConfigurationTest, InstalledFileIsReadAndItsOtherSectionsSurviveTheUsersCopy) {
    dir.write("inst/etc/global.ini", "; shipped\r\n[LOCALESETTING]\r\nLOCALE=ENU\r\nREMIND=x\r\n[MENU]\r\nA=1\r\n");
    cfg.LoadEnvironmentSettings();
    EXPECT_EQ(cfg.GetLocale(), "ENU");
    EXPECT_TRUE(cfg.IsRemindMe());  // not a number: the default
    cfg.SaveEnvironmentSettings();
    platform::IniFile saved(dir / "user/etc/global.ini");
    // MENU reaches the user's copy although no setter touched it, while the unreadable REMIND=x is
    // saved as the default, 1.
    EXPECT_EQ(saved.readString("MENU", "A"), "1");
    EXPECT_EQ(saved.readString("LOCALESETTING", "REMIND"), "1");
    // The installation's copy is never written.
    EXPECT_NE(dir.read("inst/etc/global.ini").find("REMIND=x"), std::string::npos);
}

TEST_F(ConfigurationTest, LocalTimeSwitch) {
    // With the file present, only 0 and FALSE switch local time off; an empty, absent or unknown
    // value counts as on. With no file at all it is off, as the first test shows.
    struct Case {
        const char* file;
        bool expected;
    } cases[] = {
        {"[Time]\r\nIsLocalTime=0\r\n", false},     {"[Time]\r\nIsLocalTime=5\r\n", true},
        {"[Time]\r\nIsLocalTime=FALSE\r\n", false}, {"[Time]\r\nIsLocalTime=True\r\n", true},
        {"[Time]\r\nIsLocalTime=\r\n", true},       {"[Time]\r\nOther=0\r\n", true},
        {"[Time]\r\nIsLocalTime=maybe\r\n", true},
    };
    // One cfg loads every row, so a load must replace the flag left by the row before.
    for (const Case& c : cases) {
        dir.write("inst/etc/Base/LocalTime.ini", c.file);
        cfg.LoadEnvironmentSettings();
        EXPECT_EQ(cfg.IsLocalTime(), c.expected) << c.file;
    }
}

TEST_F(ConfigurationTest, SelectLocaleAsksOnlyWhenRemindedAndWritesAPositiveAnswer) {
    int asked = 0;
    std::string preselected;
    auto english = [&](const std::string& current, shell::TZrLocaleChoice& choice) {
        ++asked;
        preselected = current;
        choice = {"ENU", false};
        return true;
    };
    auto cancel = [&](const std::string&, shell::TZrLocaleChoice&) {
        ++asked;
        return false;
    };
    cfg.LoadEnvironmentSettings();
    // Cancelling leaves the reminder on, which is why the next call asks again.
    cfg.SelectLocale(cancel);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cfg.GetLocale(), "CHS");
    EXPECT_EQ(userIni(), "");  // nothing written

    cfg.SelectLocale(english);
    EXPECT_EQ(preselected, "CHS");
    EXPECT_EQ(userIni(), "[LOCALESETTING]\r\nLOCALE=ENU\r\nREMIND=0\r\n");

    cfg.SelectLocale(english);  // never prompt again
    EXPECT_EQ(asked, 2);
}

TEST_F(ConfigurationTest, SettingsChangedNotifiesWithTheSet) {
    TZrConfigTypeSet seen = 0;
    TZrConfiguration* sender = nullptr;
    cfg.SetOnGlobalSettingChanged([&](TZrConfiguration* s, TZrConfigTypeSet set) {
        sender = s;
        seen = set;
    });
    // The set holds one bit per setting type; the expected 1 is 1u << 0, so ctProxy must stay 0.
    cfg.DoGlobalSettingChanged(1u << ctProxy);
    EXPECT_EQ(sender, &cfg);
    EXPECT_EQ(seen, 1);
}

}  // namespace
